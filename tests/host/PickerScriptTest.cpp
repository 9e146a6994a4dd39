// The object-name picker through vbehost inside Excel: the menu command opens
// it on the open workbook (the Excel enumerator library registered), the user
// picks the workbook's worksheets and one sheet's name in the list and
// presses Insert, and the name lands at the
// caret. Inside Access, the application's command bars and the database's
// properties are listed without a report.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/vb/Strings.h"
#include "tests/host/VbehostProcess.h"
#include "tests/support/WorkbookFixture.h"

namespace {

class PickerScript : public qvtest::VbehostProcess {
protected:
    void SetUp() override {
        qvtest::VbehostProcess::SetUp();
        // The add-in alone: its setup brings the enumerator libraries.
        ASSERT_EQ(run(std::string("register '") + QV_BIN_DIR + "/Quorvix.so'").code, 0);
    }
    // The picker opened inside Excel on a workbook, its worksheets listed.
    Result pickInExcel() {
        qvtest::writeZip(m_dir / "Sales.xlsm", qvtest::workbookParts());
        const std::string script = std::string(kFirstStart) +
                                   "open examples/Orders\n"
                                   "caret basOrders 31 5\n"
                                   "dialog frmObjectName\n"
                                   "  set tvObjects \"D:\\Sales.xlsm_Worksheets\"\n"
                                   "  set lvNames Data\n"
                                   "  form\n"
                                   "  click cmdOK\n"
                                   "click \"Quorvan/&Quorvan/Insert &Objectname...\"\n"
                                   "print basOrders\n";
        return run("--host excel '" + (m_dir / "Sales.xlsm").string() + "' --script '" + writeScript(script).string() +
                   "'");
    }
};

class PickerLibraries : public qvtest::VbehostProcess {};

TEST_F(PickerLibraries, RegisteringTheAddinRegistersTheLibrariesShippedWithIt) {
    const auto r = run(std::string("register '") + QV_BIN_DIR + "/Quorvix.so'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "registered C:\\Program Files\\Quorvix\\Quorvix.so\n"
              "registered C:\\Program Files\\Quorvix\\Tabrimel.so\n"
              "registered C:\\Program Files\\Quorvix\\Dravelin.so\n");
}

// The enumerator library unregistered but beside the add-in: the picker
// registers it silently under its Windows name and tries again, and works.
TEST_F(PickerScript, AnUnregisteredEnumeratorIsRegisteredSilentlyAndRetried) {
    ASSERT_EQ(run(std::string("unregister '") + QV_BIN_DIR + "/Tabrimel.so'").code, 0);
    const auto r = pickInExcel();
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("    Dim o As clsOrder\nData\n    If Amount < 0"), std::string::npos) << r.out;
}

TEST_F(PickerScript, ASheetsNamePickedInExcelIsInsertedAtTheCaret) {
    const auto r = pickInExcel();
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The picker as it stood: the workbook's tree (its collections in their
    // own colour) and the sheet's names.
    EXPECT_NE(r.out.find("Insert Objectname\n  tvObjects TreeView\n    - \"Workbooks\" colour &H00161616&\n"
                         "      - \"Sales.xlsm\"\n        +*\"Worksheets\" colour &H00161616&\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  lvNames ListView\n    *\"Data\"\n     \"Hidden\"\n"), std::string::npos) << r.out;
    // The caret stood on the empty line 31 (its column 1, as the line is empty).
    EXPECT_NE(r.out.find("    Dim o As clsOrder\nData\n    If Amount < 0"), std::string::npos) << r.out;
}

// After an insert the picker is hidden, not closed: the bar's command shows
// it again, and it works as it did the first time, as often as it is asked.
TEST_F(PickerScript, ThePickerOpensAgainFromTheBarAfterAnInsert) {
    qvtest::writeZip(m_dir / "Sales.xlsm", qvtest::workbookParts());
    const std::string open = "click \"Quorvan/&Quorvan/Insert &Objectname...\"\n";
    const std::string script = std::string(kFirstStart) +
                               "open examples/Orders\n"
                               "caret basOrders 31 5\n"
                               "dialog frmObjectName\n"
                               "  set tvObjects \"D:\\Sales.xlsm_Worksheets\"\n"
                               "  set lvNames Data\n"
                               "  click cmdOK\n" +
                               open +
                               "dialog frmObjectName\n"
                               "  set lvNames Hidden\n"
                               "  click cmdOK\n" +
                               open + open + "print basOrders\n";
    const auto r =
        run("--host excel '" + (m_dir / "Sales.xlsm").string() + "' --script '" + writeScript(script).string() + "'");
    // A report would stop the script with the add-in's error.
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("    Dim o As clsOrder\nData Hidden\n    If Amount < 0"), std::string::npos) << r.out;
}

// Sheet names picked into string literals of the code: a name holding
// quotes has them doubled, so the literal still ends where it did; one whose
// letters the code page lacks is joined on with ChrW where VBA takes an
// expression, and refused in words in a Const's literal, which is left as it
// was.
TEST_F(PickerScript, NamesPickedIntoAStringLiteralAreTextOfIt) {
    auto parts = qvtest::workbookParts();
    for (auto& [name, text] : parts)
        if (name == "xl/workbook.xml")
            text = vb::Replace(vb::Replace(text, "name=\"Data\"", "name=\"Bob's &quot;Q1&quot;\""), "name=\"Hidden\"",
                               "name=\"\xE5\x90\x8D\xE5\x89\x8D\xE8\xA1\xA8\"");
    qvtest::writeZip(m_dir / "Sales.xlsm", parts);
    const std::string open = "click \"Quorvan/&Quorvan/Insert &Objectname...\"\n";
    const auto pick = [](const std::string& sheet) {
        return "dialog frmObjectName\n"
               "  set tvObjects \"D:\\Sales.xlsm_Worksheets\"\n"
               "  set lvNames \"" +
               sheet + "\"\n  click cmdOK\n";
    };
    const std::string cjk = "\xE5\x90\x8D\xE5\x89\x8D\xE8\xA1\xA8";
    const std::string script = std::string(kFirstStart) + "open examples/Orders\n" +
                               // In the message of Err.Raise, before "must".
                               "caret basOrders 32 67\n" + pick("Bob's \"\"Q1\"\"") + open +
                               // At the end of that message, the name now in it.
                               "caret basOrders 32 99\n" + pick(cjk) + open +
                               // In the Const's value, between "Ord" and "ers".
                               "caret basOrders 5 39\n" + pick(cjk) +
                               "answer msgbox ok \"cannot be written here: VBA takes only a constant expression\"\n" +
                               open + "print basOrders\n";
    const auto r =
        run("--host excel '" + (m_dir / "Sales.xlsm").string() + "' --script '" + writeScript(script).string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("\nPublic Const APP_NAME As String = \"Orders\"\n"), std::string::npos) << r.out;
    EXPECT_NE(
        r.out.find("    If Amount < 0 Then Err.Raise 5, \"basOrders.OrderAdd\", \"Amount Bob's \"\"Q1\"\"must not "
                   "be negative \" & ChrW(21517) & ChrW(21069) & ChrW(34920) & \"\"\n"),
        std::string::npos)
        << r.out;
}

TEST_F(PickerScript, AccessCommandBarsAndDatabasePropertiesAreListed) {
    const auto shop = m_dir / "Shop.sqlite";
    std::filesystem::copy_file(std::filesystem::path(QV_SOURCE_DIR) / "examples" / "Shop.sqlite", shop);
    const std::string script = std::string(kFirstStart) +
                               "open examples/Orders\n"
                               "caret basOrders 31 5\n"
                               "dialog frmObjectName\n"
                               "  set tvObjects CommandBars\n"
                               "  form\n"
                               "  set tvObjects CurrentDb.Properties\n"
                               "  form\n"
                               "  close\n"
                               "click \"Quorvan/&Quorvan/Insert &Objectname...\"\n";
    const auto r = run("--host access '" + shop.string() + "' --script '" + writeScript(script).string() + "'");
    // A report would stop the script with the add-in's error.
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("  lvNames ListView\n     \"Menu Bar\"\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  lvNames ListView\n     \"Name\"\n     \"Connect\"\n     \"Transactions\"\n"),
              std::string::npos)
        << r.out;
}

}  // namespace
