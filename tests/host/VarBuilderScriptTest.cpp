// The variable builder through vbehost: "&Add Variable..." clicked with the
// caret placed, the dialog answered, the module printed after each
// declaration: a local String with a description, a module-level Collection
// with its object lines, a Public variable, an optional argument of a
// continued declaration and a member of a Type block.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/VbehostProcess.h"
#include "tests/support/BlockCheck.h"

namespace {

class VarBuilderScript : public qvtest::RegisteredAddin {};

const char* const kVarSession =
    "open examples/Orders\n"
    "caret basOrders 46 5\n"
    "dialog frmVar\n"
    "  form\n"
    "  set txtName strLine\n"
    "  set txtDescription \"the printed line\"\n"
    "  click cmdOK\n"
    "click \"Quorvan/&Add Variable...\"\n"
    "print basOrders\n"
    "caret basOrders 47 5\n"
    "dialog frmVar\n"
    "  set cboAccessibility Private\n"
    "  set cboDataType Collection\n"
    "  set txtName mcolSeen\n"
    "  set chkNew 1\n"
    "  set chkWith 1\n"
    "  set chkNothing 1\n"
    "  click cmdOK\n"
    "click \"Quorvan/&Add Variable...\"\n"
    "print basOrders\n"
    "caret basOrders 2 1\n"
    "dialog frmVar\n"
    "  set txtName gstrUser\n"
    "  click cmdOK\n"
    "click \"Quorvan/&Add Variable...\"\n"
    "print basOrders\n"
    "clipboard\n"
    "caret basOrders 28 10\n"
    "dialog frmVar\n"
    "  form\n"
    "  set cboDataType Boolean\n"
    "  set txtName rblnRush\n"
    "  set txtDefault False\n"
    "  set txtDescription \"ship first\"\n"
    "  click cmdOK\n"
    "click \"Quorvan/&Add Variable...\"\n"
    "print basOrders\n"
    "caret basOrders 16 23\n"
    "dialog frmVar\n"
    "  set cboDataType Date\n"
    "  set txtName Shipped\n"
    "  click cmdOK\n"
    "click \"Quorvan/&Add Variable...\"\n"
    "print basOrders\n";

TEST_F(VarBuilderScript, DeclaresWhatTheDialogSaysWhereTheCaretIs) {
    const auto r = runScript(std::string(kFirstStart) + kVarSession);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             // the dialog as it opened in a procedure: a local String proposed
             "Variable Builder\n  lblName Label \"&Name\"\n  txtName TextBox \"str\"\n",
             "  cboAccessibility ComboBox \"Dim - Procedure\" list \"Dim - Procedure\" | \"Dim - Module\" | "
             "\"Interface\" | \"Public\" | \"Private\" | \"Static\"\n",
             "    Dim t As OrderTotals\n    Dim strLine As String    'the printed line\n\n    For Each o",
             // the Collection: declared with the module, its lines in the procedure
             "End Type\nPrivate mcolSeen As Collection\n",
             "    Dim strLine As String    'the printed line\n    Set mcolSeen = New Collection\n"
             "    With mcolSeen\n        \n    End With\n\n    For Each o",
             "    Set mcolSeen = Nothing\nEnd Sub\n",
             // the Public variable on the blank line, its name on the clipboard
             "Option Explicit\nPublic gstrUser As String\n' Orders kept",
             "\ngstrUser\n",
             // on the declaration: the argument frame with the procedure's arguments
             "  cboAccessibility ComboBox \"Interface\"",
             "    cboArgument ComboBox \"\" list \"\" | \"Customer\" | \"Amount\" | \"State\"\n",
             "                         Optional ByVal State As OrderState = osOpen, Optional rblnRush As Boolean = "
             "False) As clsOrder\n'rblnRush: ship first\n    Dim o As clsOrder\n",
             // the member of the Type block
             "    Amount As Currency\n    Shipped As Date\nEnd Type\n",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
    // Every module printed, each up to the next print or dialog, or to the
    // clipboard printed after the second one.
    int printed = 0;
    for (auto at = r.out.find("Option Explicit\n"); at != std::string::npos; ++printed) {
        const auto next = r.out.find("Option Explicit\n", at + 1);
        const auto dialog = r.out.find("Variable Builder\n", at);
        const auto clipboard = r.out.find("\ngstrUser\n", at);
        const auto end = std::min({next, dialog, clipboard == std::string::npos ? clipboard : clipboard + 1});
        qvtest::expectBlocksClosed(r.out.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = next;
    }
    EXPECT_EQ(printed, 5);
}

// "OK && Paste" with the caret in a word writes the declaration and types
// nothing into the word; the quick name dialog refuses a local's name that
// the procedure declares already, the dialog open, and writes nothing.
TEST_F(VarBuilderScript, NamesGoOnlyWhereTheyFitAndOnceInAScope) {
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "caret basOrders 48 12\n"
                             "dialog frmVar\n"
                             "  set cboDataType Long\n"
                             "  set txtName lngRows\n"
                             "  click cmdOKAndPaste\n"
                             "click \"Quorvan/&Add Variable...\"\n"
                             "answer msgbox ok \"Name o is already declared in procedure OrdersPrint.\"\n"
                             "caret basOrders 50 5\n"
                             "dialog frmInputBox\n"
                             "  set txtName o\n"
                             "  click cmdOK\n"
                             "  form\n"
                             "  click cmdCancel\n"
                             "click \"Quorvan/&Quorvan/&Variable/&String...\"\n"
                             "print basOrders\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             "  txtName TextBox \"o\"\n",
             "    Dim t As OrderTotals\n    Dim lngRows As Long\n\n    For Each o In Orders\n"
             "        Debug.Print o.Customer, Format$(o.Amount, \"#,##0.00\")\n"
             "        t.Count = t.Count + 1\n        t.Amount = t.Amount + o.Amount\n    Next o\n",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
    EXPECT_EQ(r.out.find("Dim o As String"), std::string::npos) << r.out;
}

// An argument added to a declaration that shares its line with statements
// (a procedure on one line, an interface's stub, a statement behind the
// header): the declaration gets the argument, every statement behind it
// stays; an array argument goes in without ByVal, which VBA refuses there.
TEST_F(VarBuilderScript, AnArgumentAddedKeepsEveryStatementOfTheLine) {
    const auto folder = m_dir / "Stubs";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "basStubs.bas", std::ios::binary)
        << "Attribute VB_Name = \"basStubs\"\r\n"
           "Option Explicit\r\n"                                                          // 1
           "Private mCount As Long\r\n"                                                   // 2
           "\r\n"                                                                         // 3
           "Public Sub OneLine(): mCount = 1: End Sub\r\n"                                // 4
           "\r\n"                                                                         // 5
           "Public Function RunEx(ByVal params As Variant) As Variant: End Function\r\n"  // 6
           "\r\n"                                                                         // 7
           "Public Function A(ByVal x As Long) As Long: mCount = x ' kept\r\n"            // 8
           "End Function\r\n"                                                             // 9
           "\r\n"                                                                         // 10
           "Public Sub Arr()\r\n"                                                         // 11
           "End Sub\r\n";                                                                 // 12
    struct Case {
        int line;
        const char* settings;
        const char* written;
    } cases[] = {
        {4, "", "Public Sub OneLine(zNew As String): mCount = 1: End Sub\n"},
        {6, "", "Public Function RunEx(ByVal params As Variant, zNew As String) As Variant: End Function\n"},
        {8, "", "Public Function A(ByVal x As Long, zNew As String) As Long: mCount = x ' kept\n"},
        {11, "  set chkArray 1\n  set chkByVal 1\n", "Public Sub Arr(zNew() As String)\n"},
    };
    std::string script = std::string(kFirstStart) + "open \"" + folder.string() + "\"\n";
    for (const Case& c : cases)
        script += "caret basStubs " + std::to_string(c.line) +
                  " 5\n"
                  "dialog frmVar\n"
                  "  set cboAccessibility Interface\n"
                  "  set cboDataType String\n"
                  "  set txtName zNew\n" +
                  c.settings +
                  "  click cmdOK\n"
                  "click \"Quorvan/&Add Variable...\"\n";
    script += "print basStubs\n";
    const auto r = runScript(script);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const Case& c : cases) EXPECT_NE(r.out.find(c.written), std::string::npos) << c.written << "\n---\n" << r.out;
    EXPECT_EQ(r.out.find("ByVal zNew"), std::string::npos) << r.out;
}

// Inside Access the "..." button opens the object-name picker with the
// builder as its parent: the name picked comes back into the name box, with
// the prefixes the builder proposed, and the picker's Constant button is off.
TEST_F(VarBuilderScript, AnObjectNamePickedInAccessBecomesTheName) {
    std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/Shop.sqlite", m_dir / "Shop.sqlite");
    const std::string script = std::string(kFirstStart) +
                               "caret basOrders 46 5\n"
                               "dialog frmVar\n"
                               "  click cmdObjectName\n"
                               "  form\n"
                               "  click cmdOK\n"
                               "dialog frmObjectName\n"
                               "  form\n"
                               "  set lvNames Customers\n"
                               "  click cmdOK\n"
                               "click \"Quorvan/&Add Variable...\"\n"
                               "print basOrders\n";
    const auto r = run("--host access '" + (m_dir / "Shop.sqlite").string() + "' --project '" + QV_SOURCE_DIR +
                       "/examples/Orders' --script '" + writeScript(script).string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             "  cmdConstant CommandButton \"Constant\" disabled\n",
             "  txtName TextBox \"strCustomers\"\n  cmdObjectName CommandButton \"...\"\n",
             "    Dim t As OrderTotals\n    Dim strCustomers As String\n",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
}

}  // namespace
