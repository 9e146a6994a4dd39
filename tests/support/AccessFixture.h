#pragma once
// The Access form exports of tests/fixtures/access, as Application.SaveAsText
// writes them (UTF-8 here, CRLF line ends): frmOrderEntry, with a form
// header, a tab control whose pages hold a text box (with an empty layout
// cell beside it) and an option group of two option buttons, a subform
// showing sfrmOrderLines, attached labels and the module behind the form; and
// sfrmOrderLines, a form of two text boxes.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qvtest {

// The bytes of the fixture file of that name ("frmOrderEntry.txt").
inline std::string accessFixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(QV_SOURCE_DIR) / "tests" / "fixtures" / "access" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// frmOrderEntry's controls in the order of its text (Access's Controls).
inline const std::vector<std::string>& orderEntryControlNames() {
    static const std::vector<std::string> names = {"lblTitle",   "txtOrderID",    "lblOrderID",    "tabDetails",
                                                   "pgCustomer", "txtCustomerID", "lblCustomerID", "pgShipping",
                                                   "grpShipVia", "lblShipVia",    "optGround",     "lblGround",
                                                   "optAir",     "lblAir",        "sfrmLines",     "cmdSave"};
    return names;
}

}  // namespace qvtest
