// The constant builder through vbehost: the menu command clicked with the
// caret placed, the dialog answered as a user answers it, the module printed.
// A Public Long constant with a comment in the declarations (and in the
// project's constant table afterwards), a member of the Enum block at the
// caret, a local String constant whose name "OK && Paste" types at the caret,
// and a value the type refuses.

#include <gtest/gtest.h>

#include <string>

#include "tests/host/VbehostProcess.h"

namespace {

class ConstBuilderScript : public qvtest::RegisteredAddin {};

const char* kConstantSession =
    "open examples/Orders\n"
    "caret basOrders 7 1\n"
    "dialog frmConst\n"
    "  form\n"
    "  set txtName MaxOrders\n"
    "  choose cboDataType Long\n"
    "  choose cboAccessibility Public\n"
    "  set txtValue 500\n"
    "  set txtDescription \"orders kept at most\"\n"
    "  click cmdOK\n"
    "click \"Quorvan/&Add Constant...\"\n"
    "clipboard\n"
    "caret basOrders 11 20\n"
    "dialog frmConst\n"
    "  set txtName osArchived\n"
    "  set txtValue 3\n"
    "  click cmdOK\n"
    "click \"Quorvan/&Add Constant...\"\n"
    "caret basOrders 32 5\n"
    "dialog frmConst\n"
    "  set txtName cstrNegative\n"
    "  set txtValue \"Amount must not be negative\"\n"
    "  click cmdOKAndPaste\n"
    "click \"Quorvan/&Add Constant...\"\n"
    "answer msgbox ok \"Missing or incorrect value of Constant.\"\n"
    "dialog frmConst\n"
    "  set txtName Limit\n"
    "  choose cboDataType Integer\n"
    "  click cmdOK\n"
    "  click cmdCancel\n"
    "click \"Quorvan/&Add Constant...\"\n"
    "print basOrders\n"
    "tables\n";

TEST_F(ConstBuilderScript, ConstantsFromTheMenuLandWhereTheCaretSays) {
    const auto r = runScript(std::string(kFirstStart) + kConstantSession);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             // the dialog as it opened: the automatic prefix, the module's
             // entries, the accessibility the prefix stands for
             "Constant Builder\n  lblName Label \"&Name\"\n  txtName TextBox \"mcstr\"\n",
             "  cboModule ComboBox \"basOrders\" list \"<New Module>\" | \"basOrders\" | \"basText\"\n"
             "  lblAccess Label \"&Accessibility\"\n"
             "  cboAccessibility ComboBox \"Private\" list \"\" | \"Private\" | \"Public\"\n",
             "gclngMaxOrders\n",  // the clipboard
             "Private Declare Function GetTickCount Lib \"kernel32\" () As Long\n"
             "Public Const gclngMaxOrders As Long = 500    'orders kept at most\n"
             "Public Enum OrderState\n",
             "    osCancelled = 2\n    osArchived = 3\nEnd Enum\n",
             "As clsOrder\n"
             "    Const cstrNegative As String = \"Amount must not be negative\"\n"
             "    Dim o As clsOrder\n"
             " cstrNegative \n"
             "    If Amount < 0",
             "gProjConstants gclngMaxOrders\n",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
    // The refused value wrote nothing.
    EXPECT_EQ(r.out.find("Limit"), std::string::npos) << r.out;
}

}  // namespace
