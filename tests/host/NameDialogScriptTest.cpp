// The name dialog through vbehost: the menu command clicked with the caret
// placed, the dialog answered, the module printed. A Dim goes into the
// procedure at the caret, a constant onto a blank declarations line, a Long
// constant into the Enum block and a member into the Type block; a name is
// refused by each check in turn.

#include <gtest/gtest.h>

#include <string>

#include "tests/host/VbehostProcess.h"

namespace {

class NameDialogScript : public qvtest::RegisteredAddin {};

const char* kDeclarations =
    "open examples/Orders\n"
    "caret basOrders 31 5\n"
    "dialog frmInputBox\n"
    "  form\n"
    "  set txtName lngCount\n"
    "  click cmdOK\n"
    "click \"Quorvan/&Quorvan/&Variable/&Long...\"\n"
    "clipboard\n"
    "caret basOrders 7 1\n"
    "dialog frmInputBox\n"
    "  set txtName gcstrTitle\n"
    "  set txtValue \"Order list\"\n"
    "  click cmdOK\n"
    "click \"Quorvan/&Quorvan/&Constant/&String...\"\n"
    "caret basOrders 12 19\n"
    "dialog frmInputBox\n"
    "  set txtName osArchived\n"
    "  set txtValue 3\n"
    "  click cmdOK\n"
    "click \"Quorvan/&Quorvan/&Constant/&Long...\"\n"
    "caret basOrders 17 23\n"
    "dialog frmInputBox\n"
    "  set txtName Lines\n"
    "  click cmdOK\n"
    "click \"Quorvan/&Quorvan/&Variable/&Long...\"\n"
    "print basOrders\n";

TEST_F(NameDialogScript, DeclarationsLandAtTheCaretAndInTheBlocks) {
    const auto r = runScript(std::string(kFirstStart) + kDeclarations);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             // the dialog as it opened: a variable's, the type's prefix proposed
             "Variable (Long)\n  lblName Label \"&Name\"\n  txtName TextBox \"lng\"\n",
             "lngCount\n",  // the clipboard
             "Private Declare Function GetTickCount Lib \"kernel32\" () As Long\n"
             "Public Const gcstrTitle As String = \"Order list\"\n"
             "Public Enum OrderState\n",
             "    osCancelled = 2\n    osArchived = 3\nEnd Enum\n",
             "    Amount As Currency\n    Lines As Long\nEnd Type\n",
             "    Dim o As clsOrder\n    Dim lngCount As Long\n lngCount \n    If Amount < 0",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
}

TEST_F(NameDialogScript, EachCheckRefusesTheNameAndTheDialogStaysOpen) {
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "caret basOrders 31 5\n"
                             "answer msgbox ok \"Name is invalid.\"\n"
                             "answer msgbox ok \"Name coincides with VB keyword.\"\n"
                             "answer msgbox no \"Name is already used.\"\n"
                             "dialog frmInputBox\n"
                             "  set txtName 1st\n"
                             "  click cmdOK\n"
                             "  set txtName Next\n"
                             "  click cmdOK\n"
                             "  set txtName APP_NAME\n"
                             "  click cmdOK\n"
                             "  form\n"
                             "  click cmdCancel\n"
                             "click \"Quorvan/&Quorvan/&Variable/&String...\"\n"
                             "print basOrders\n");
    ASSERT_EQ(r.code, 0) << r.err;
    // Still open after the third refusal, with the refused name.
    EXPECT_EQ(r.out.rfind("Variable (String)\n  lblName Label \"&Name\"\n  txtName TextBox \"APP_NAME\"\n", 0), 0u)
        << r.out;
    // Nothing was written.
    EXPECT_NE(r.out.find("    Dim o As clsOrder\n\n    If Amount < 0"), std::string::npos) << r.out;

    // A message other than the one the script expects stops it at that line.
    const auto wrong = runScript(
        "open examples/Orders\n"
        "caret basOrders 31 5\n"
        "answer msgbox no \"Name is already used.\"\n"
        "dialog frmInputBox\n"
        "  set txtName Next\n"
        "  click cmdOK\n"
        "  click cmdCancel\n"
        "click \"Quorvan/&Quorvan/&Variable/&String...\"\n");
    EXPECT_EQ(wrong.code, 1);
    EXPECT_NE(wrong.err.find("script.vbh:8: the message box says \"Name coincides with VB keyword. VBA takes no "
                             "reserved word as a name."),
              std::string::npos)
        << wrong.err;
    EXPECT_NE(wrong.err.find("script.vbh:3 expects \"Name is already used.\""), std::string::npos) << wrong.err;
}

}  // namespace
