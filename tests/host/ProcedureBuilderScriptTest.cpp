// The procedure builder through vbehost: "Add Procedure" clicked on the menu,
// the dialog and its argument builder answered as a user does, the modules
// printed. A function with a ByVal, an Optional argument whose default is a
// project constant and an Optional one moved up and down, with header, error
// handler, name constants and return line; a Sub into a new module; a Static
// Private Sub; a function with a ParamArray.

#include <gtest/gtest.h>

#include <string>

#include "tests/host/VbehostProcess.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/Golden.h"

namespace {

class ProcedureBuilderScript : public qvtest::RegisteredAddin {
protected:
    // The printed module that starts with `firstLine`, up to the next blank
    // line printed after the module (the script prints one module last).
    static std::string printedFrom(const std::string& out, const std::string& marker) {
        const auto at = out.find(marker);
        return at == std::string::npos ? std::string() : out.substr(at);
    }
};

const char* kFunctionSession =
    "open examples/Orders\n"
    "caret basOrders 42 1\n"
    "dialog frmProcedure\n"
    "  set txtName OrdersReport\n"
    "  choose cboReturnValueType Long\n"
    "  set txtDescription \"Prints the report for one customer\"\n"
    "  tick chkAddReturnStatement 1\n"
    "  key txtName Ctrl+Alt+A\n"
    "  form\n"
    "  click cmdUpArg\n"
    "  click cmdDownArg\n"
    "  click cmdUpArg\n"
    "  click cmdOK\n"
    "dialog frmArgument\n"
    "  set txtName Customer\n"
    "  choose cboDataType String\n"
    "  click optByVal(0)\n"
    "  click cmdOKAndNew\n"
    "  set txtName Copies\n"
    "  choose cboDataType Long\n"
    "  tick chkOptional 1\n"
    "  click cmdOKAndNew\n"
    "  set txtName Title\n"
    "  choose cboDataType String\n"
    "  tick chkOptional 1\n"
    "  choose cboDefaultValue APP_NAME\n"
    "  form\n"
    "  click cmdOK\n"
    "click \"Quorvan/Add P&rocedure...\"\n"
    "clipboard\n"
    "print basOrders\n";

TEST_F(ProcedureBuilderScript, FunctionWithArgumentsMadeInTheArgumentBuilder) {
    const auto r = runScript(std::string(kFirstStart) + kFunctionSession);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             // the argument builder as the third argument is typed: its default
             // from the project's String constant, no array boxes with Optional
             "  chkOptional CheckBox \"&Optional\" value 1\n"
             "  lblDefaultValue Label \"&Default Value\"\n"
             "  cboDefaultValue ComboBox \"APP_NAME\" list \"<New Constant>\" | \"APP_NAME\"\n"
             "  chkArray CheckBox \"&Array\" value 0 disabled\n"
             "  chkParamArray CheckBox \"&ParamArray\" value 0 disabled\n",
             // the list before the moves, the new argument selected
             "lstArguments ListBox list \"ByVal Customer As String\" | \"Optional Copies As Long\" | "
             "*\"Optional Title As String = APP_NAME\"\n",
             "    chkAddReturnStatement CheckBox \"Add Ret&urn Statement\" value 1\n",
             "\nOrdersReport\nOption Explicit\n",  // the clipboard, then the module
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
    const std::string module = printedFrom(r.out, "Option Explicit\n");
    qvtest::expectGolden(module, "tests/golden/host/proc17_function_session.expected.bas");
    qvtest::expectBlocksClosed(module);
}

TEST_F(ProcedureBuilderScript, SubIntoANewModuleStaticPrivateSubAndParamArray) {
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "caret basOrders 42 1\n"
                             "dialog frmProcedure\n"
                             "  set txtName ResetAll\n"
                             "  choose cboProcType Sub\n"
                             "  choose cboModule \"<New Module>\"\n"
                             "  form\n"
                             "  click cmdOK\n"
                             "answer inputbox basTools\n"
                             "click \"Quorvan/Add P&rocedure...\"\n"
                             "caret basText 6 5\n"
                             "dialog frmProcedure\n"
                             "  set txtName Tidy\n"
                             "  choose cboAccessibility Private\n"
                             "  choose cboStatic Static\n"
                             "  choose cboProcType Sub\n"
                             "  choose cboAddErrorHandler \"\"\n"
                             "  tick chkAddHeader 0\n"
                             "  tick chkAddProcedureConstant 0\n"
                             "  tick chkAddModuleConstant 0\n"
                             "  click cmdOK\n"
                             "click \"Quorvan/Add P&rocedure...\"\n"
                             "dialog frmProcedure\n"
                             "  set txtName Total\n"
                             "  choose cboAccessibility Public\n"
                             "  choose cboReturnValueType Currency\n"
                             "  tick chkAddModuleConstant 0\n"
                             "  click cmdNewArg\n"
                             "  click cmdOK\n"
                             "dialog frmArgument\n"
                             "  set txtName Rate\n"
                             "  choose cboDataType Double\n"
                             "  click optByVal(0)\n"
                             "  click cmdOKAndNew\n"
                             "  set txtName Amounts\n"
                             "  tick chkParamArray 1\n"
                             "  form\n"
                             "  click cmdOK\n"
                             "click \"Quorvan/Add P&rocedure...\"\n"
                             "modules\n"
                             "print basTools\n"
                             "print basText\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             // "<New Module>" offers no Friend; a Sub has no return type
             "  cboAccessibility ComboBox \"\" list \"\" | \"Public\" | \"Private\"\n",
             "  lblReturnValueType Label \"&Return Value Type\" disabled\n",
             // ParamArray ticks and locks Array, forces ByRef, locks Optional
             "      optByVal(0) OptionButton \"By&Val\" value 0 disabled\n"
             "      optByVal(1) OptionButton \"By&Ref\" value 1 disabled\n"
             "  chkOptional CheckBox \"&Optional\" value 0 disabled\n",
             "  chkArray CheckBox \"&Array\" value 1 disabled\n  chkParamArray CheckBox \"&ParamArray\" value 1\n",
             "basTools\t1\t",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
    const std::string modules = printedFrom(r.out, "Private Const cstrModule As String = \"basTools\"\n");
    qvtest::expectGolden(modules, "tests/golden/host/proc17_sub_static_paramarray.expected.bas");
    // basTools, then basText.
    const size_t basText = modules.find("\nOption Explicit\n");
    ASSERT_NE(basText, std::string::npos);
    qvtest::expectBlocksClosed(modules.substr(0, basText + 1));
    qvtest::expectBlocksClosed(modules.substr(basText + 1));
}

// An argument named like a library name the procedure's own code uses (Err,
// beside its handler's Err.Number) would hide it there: said, and nothing is
// written.
TEST_F(ProcedureBuilderScript, AnArgumentHidingANameItsCodeUsesIsSaid) {
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "caret basOrders 42 1\n"
                             "dialog frmProcedure\n"
                             "  set txtName Checked\n"
                             "  click cmdNewArg\n"
                             "  click cmdOK\n"
                             "  click cmdCancel\n"
                             "dialog frmArgument\n"
                             "  set txtName Err\n"
                             "  choose cboDataType String\n"
                             "  click cmdOK\n"
                             "answer msgbox ok \"The code would declare Err, which hides VBA's Err\"\n"
                             "click \"Quorvan/Add P&rocedure...\"\n"
                             "print basOrders\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find("Sub Checked("), std::string::npos) << r.out;
}

}  // namespace
