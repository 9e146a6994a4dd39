// The builders' refusals through vbehost, as a user meets them: the variable
// builder's dimensions and String length, the line-of-code builder with its
// statement box cleared and the property builder with neither Get nor
// Let/Set ticked each say why, keep the dialog open with what was typed, and
// write only what the user then mends.

#include <gtest/gtest.h>

#include <string>

#include "tests/host/VbehostProcess.h"

namespace {

class InputChecksScript : public qvtest::RegisteredAddin {};

TEST_F(InputChecksScript, RefusedInputStaysInTheDialogUntilMended) {
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "caret basOrders 46 5\n"
                             "answer msgbox ok \"are not array dimensions VBA takes.\"\n"
                             "answer msgbox ok \"is not the length of a String.\"\n"
                             "dialog frmVar\n"
                             "  set txtName strRows\n"
                             "  set chkArray 1\n"
                             "  set txtDimensions \"(((\"\n"
                             "  set txtLength -1\n"
                             "  click cmdOK\n"
                             "  form\n"
                             "  set txtDimensions \"1 To 12\"\n"
                             "  click cmdOK\n"
                             "  set txtLength 40\n"
                             "  click cmdOK\n"
                             "click \"Quorvan/&Add Variable...\"\n"
                             "caret basText 18 5\n"
                             "answer msgbox ok \"The statement gives its value to no variable\"\n"
                             "dialog frmCodeLineTLI\n"
                             "  choose lstGroups Strings\n"
                             "  choose lstProcs Left\n"
                             "  set txtProcLine \"\"\n"
                             "  click cmdOK\n"
                             "  form\n"
                             "  click cmdCancel\n"
                             "click \"Quorvan/Insert &Line Of Code...\"\n"
                             "caret clsOrders 1 1\n"
                             "answer msgbox ok \"A property needs its procedures\"\n"
                             "dialog frmProperty\n"
                             "  choose cboModule clsOrders\n"
                             "  set txtName Locked\n"
                             "  choose cboDataType Boolean\n"
                             "  tick chkGet 0\n"
                             "  tick chkSet 0\n"
                             "  click cmdOK\n"
                             "  tick chkGet 1\n"
                             "  click cmdOK\n"
                             "click \"Quorvan/&Add Property...\"\n"
                             "print basOrders\n"
                             "print basText\n"
                             "print clsOrders\n"
                             "immediate\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             // the variable builder after its first OK: the input kept
             "  txtName TextBox \"strRows\"\n",
             "  txtDimensions TextBox \"(((\"\n",
             "  txtLength TextBox \"-1\"\n",
             // and what it wrote once mended
             "    Dim t As OrderTotals\n    Dim strRows(1 To 12) As String * 40\n\n",
             // the line-of-code builder kept the cleared statement, wrote nothing
             "  txtProcLine RichTextBox \" = Left(String, Length)\"\n",
             "    Dim s As String\n\n    For i = LBound(Names) To UBound(Names)\n",
             // the property with its Get alone
             "Private mblnLocked As Boolean\nProperty Get Locked() As Boolean\n",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
    EXPECT_EQ(r.out.find("Property Let Locked"), std::string::npos) << r.out;
    const auto modules = r.out.find("Option Explicit\n");
    ASSERT_NE(modules, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("= Left(", modules), std::string::npos) << r.out;
}

}  // namespace
