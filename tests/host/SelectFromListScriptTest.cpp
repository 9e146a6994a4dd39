// The list dialog through vbehost: each of its eleven modes opened once from
// the menu with the caret placed, answered as a user does, and the module
// printed. The jumps write "On Error GoTo" with a new label (put on the
// clipboard) and refuse an invalid one with a message; Debug.Print, With and
// the four Select Case commands write their statements; Insert Variable shows
// what it offers; Explicit Argument, with the caret before the positional
// arguments of Format$, says that no name may stand in front of them.

#include <gtest/gtest.h>

#include <string>

#include "tests/host/VbehostProcess.h"
#include "tests/support/BlockCheck.h"

namespace {

class SelectFromListScript : public qvtest::RegisteredAddin {};

const char* kEveryMode =
    "open examples/Orders\n"
    "caret basOrders 44 5\n"
    "dialog frmSelectFromList\n"
    "  choose lstList o\n"
    "  click cmdOk\n"
    "click \"Quorvan/&Quorvan/&Error/&Debug.Print... \"\n"
    "caret basOrders 46 41\n"
    "answer msgbox ok \"A named argument cannot go in front of positional ones\"\n"
    "click \"Quorvan/&Quorvan/Explicit Arg&ument...\"\n"
    "dialog frmSelectFromList\n"
    "  form\n"
    "  click cmdCancel\n"
    "click \"Quorvan/&Quorvan/Insert Varia&ble...\"\n"
    "caret basOrders 31 5\n"
    "dialog frmSelectFromList\n"
    "  form\n"
    "  choose cboVarlist State\n"
    "  tick chkAddCaseElse 1\n"
    "  set txtCaseElse \"Debug.Assert False\"\n"
    "  form\n"
    "  click cmdOk\n"
    "click \"Quorvan/&Quorvan/&Select/&From Enum...\"\n"
    "caret basOrders 30 22\n"
    "dialog frmSelectFromList\n"
    "  form\n"
    "  choose lstList Customer\n"
    "  click cmdOk\n"
    "answer inputbox ann\n"
    "answer inputbox \"\"\n"
    "click \"Quorvan/&Quorvan/&Select/Case &UCase...\"\n"
    "caret basOrders 30 22\n"
    "dialog frmSelectFromList\n"
    "  choose lstList Amount\n"
    "  click cmdOk\n"
    "answer inputbox 0\n"
    "answer inputbox \"\"\n"
    "click \"Quorvan/&Quorvan/&Select/Case &Else...\"\n"
    "advance 100\n"
    "caret basOrders 30 22\n"
    "dialog frmSelectFromList\n"
    "  choose lstList Amount\n"
    "  click cmdOk\n"
    "answer inputbox 100\n"
    "answer inputbox \"\"\n"
    "click \"Quorvan/&Quorvan/&Select/Ca&se...\"\n"
    "advance 100\n"
    "caret basOrders 30 22\n"
    "dialog frmSelectFromList\n"
    "  choose lstList o\n"
    "  click cmdOk\n"
    "click \"Quorvan/&Quorvan/&With...\"\n"
    "caret basOrders 30 22\n"
    "dialog frmSelectFromList\n"
    "  choose lstList \"<New Label>\"\n"
    "  click cmdOk\n"
    "answer inputbox ExitHere\n"
    "click \"Quorvan/&Quorvan/&Error/On &Error GoTo...\"\n"
    "caret basOrders 32 5\n"
    "answer inputbox 1st\n"
    "answer msgbox ok \"Name is invalid.\"\n"
    "dialog frmSelectFromList\n"
    "  choose lstList \"<New Label>\"\n"
    "  click cmdOk\n"
    "  form\n"
    "  click cmdCancel\n"
    "click \"Quorvan/&Quorvan/&GoTo...\"\n"
    "dialog frmSelectFromList\n"
    "  form\n"
    "  click cmdCancel\n"
    "click \"Quorvan/&Quorvan/&Error/&Resume...\"\n"
    "print basOrders\n";

TEST_F(SelectFromListScript, EveryModeFromTheMenu) {
    const auto r = runScript(std::string(kFirstStart) + kEveryMode);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             // what the dialogs offered
             "Insert Variable\n  lstList ListBox list *\"<New Variable>\" | \"mOrders\" | \"o\" | \"t\"\n",
             "Select Case UCase\n  lstList ListBox list *\"<Start Typing>\" | \"<New Variable>\" | \"<Expression>\" | "
             "\"Customer\"\n",
             "  cboVarlist ComboBox \"State\" list \"<New Variable>\" | \"State\"",
             // the refused label left the dialog open; the label written
             // before is offered
             "GoTo\n  lblList Label \"&Label\"\n  lstList ListBox list *\"<New Label>\" | \"ExitHere\"\n",
             "Resume\n  lblList Label \"&Label\"\n",
             // what was written
             "    Dim o As clsOrder\n"
             "    On Error GoTo ExitHere\n"
             "    With o\n        \n    End With\n"
             "    Select Case Amount\n    Case 100\n        \n    End Select\n"
             "    Select Case Amount\n    Case 0\n        \n    Case Else\n\n    End Select\n"
             "    Select Case UCase(Customer)\n    Case \"ANN\"\n        \n    End Select\n"
             "    Select Case State\n    Case osOpen\n        \n    Case osShipped\n        \n    Case osCancelled\n"
             "        \n    Case Else\n        Debug.Assert False\n    End Select\n"
             "    If Amount < 0 Then",
             // on the blank line, at the indent of the line above it
             "    Dim t As OrderTotals\n    Debug.Print  o\n    For Each o In Orders\n",
             // the new label, above the End line
             "    Set OrderAdd = o\nExitHere:\nEnd Function\n",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
    const std::size_t code = r.out.find("Option Explicit\n");
    ASSERT_NE(code, std::string::npos);
    qvtest::expectBlocksClosed(r.out.substr(code));
}

}  // namespace

namespace {

// Select Case moves the caret down to the first Case's body with keys it
// sends. The editor types them as soon as the command returns, so they reach
// the code pane and not a dialog the user opens next, however quickly: the
// Long variable declared at once is typed on that body line.
TEST_F(SelectFromListScript, KeysTheCommandSentReachTheCodeBeforeTheNextDialog) {
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "caret basOrders 30 22\n"
                             "dialog frmSelectFromList\n"
                             "  choose lstList Amount\n"
                             "  click cmdOk\n"
                             "answer inputbox 100\n"
                             "answer inputbox \"\"\n"
                             "click \"Quorvan/&Quorvan/&Select/Ca&se...\"\n"
                             "dialog frmInputBox\n"
                             "  set txtName lngCount\n"
                             "  click cmdOK\n"
                             "click \"Quorvan/&Quorvan/&Variable/&Long...\"\n"
                             "print basOrders\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("    Select Case Amount\n    Case 100\n        lngCount \n    End Select\n"),
              std::string::npos)
        << r.out;
}

}  // namespace
