// Keywords typed as names through vbehost, as a user meets them: a reserved
// word (Next) is refused by the Procedure Builder; a keyword VBA takes as a
// name (Step, Time, Error) gets the question whether to keep it, in the
// Procedure Builder and in New Enum alike, and Yes writes it. Property, which
// real code passes as an argument, names no procedure: the Procedure Builder
// refuses it as it refuses Next. The Settings dialog takes a statement's
// word as the procedure the error handler calls (its call is written with
// Call). Among a Type's members, a reserved word beyond the table is no
// question.

#include <gtest/gtest.h>

#include <string>

#include "tests/host/VbehostProcess.h"

namespace {

class KeywordNamesScript : public qvtest::RegisteredAddin {};

TEST_F(KeywordNamesScript, BuildersAskAboutErrorPropertyAndTheOtherKeywordsVbaTakes) {
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "caret basOrders 42 1\n"
                             "answer msgbox ok \"Name coincides with VB keyword. VBA takes no reserved word\"\n"
                             "answer msgbox no \"Name coincides with VB keyword. Using it again\"\n"
                             "answer msgbox ok \"Name coincides with VB keyword. VBA takes no reserved word\"\n"
                             "answer msgbox yes \"Name coincides with VB keyword. Using it again\"\n"
                             "dialog frmProcedure\n"
                             "  set txtName Next\n"
                             "  click cmdOK\n"
                             "  set txtName Time\n"
                             "  click cmdOK\n"
                             "  set txtName Property\n"
                             "  click cmdOK\n"
                             "  form\n"
                             "  set txtName Error\n"
                             "  click cmdOK\n"
                             "click \"Quorvan/Add P&rocedure...\"\n"
                             "caret basOrders 13 1\n"
                             "answer msgbox no \"Name coincides with VB keyword. Using it again\"\n"
                             "dialog frmEnumOrType\n"
                             "  set txtName Error\n"
                             "  set txtItems Low\n"
                             "  click cmdOK\n"
                             "  form\n"
                             "  set txtName Levels\n"
                             "  click cmdOK\n"
                             "click \"Quorvan/&Quorvan/&Constant/New &Enum...\"\n"
                             "print basOrders\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             "  txtName TextBox \"Property\"\n",
             "  txtName TextBox \"Error\"\n",
             "Function Error()",
             "Enum Levels\n    Low\nEnd Enum\n",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
    for (const char* part : {"Function Next(", "Function Time(", "Function Property(", "Enum Error"})
        EXPECT_EQ(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
}

// The Settings dialog stores a word VBA reads as its own statement at a
// statement's start (Reset) as the procedure the error handler calls: the
// handler writes its call with Call ("Call Reset(Err.Number, ...)"). Error
// as the module-name constant and the error-handling module, names VBA
// takes, is stored as typed.
TEST_F(KeywordNamesScript, SettingsTakeAStatementsWordAsTheProcedureTheHandlerCalls) {
    const auto r = runScript(
        "answer msgbox ok\n"
        "dialog frmSettings\n"
        "  set txtDeveloper Tester\n"
        "  set tabOptions 1\n"
        "  set txtErrorHandleProcedure Reset\n"
        "  set txtErrorHandleModule ERROR\n"
        "  set tabOptions 5\n"
        "  set txtModuleNameConstant Error\n"
        "  click cmdOK\n"
        "cat \"C:\\Program Files\\Quorvix\\qrnusr.ini\"\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {"=Reset\n", "=ERROR\n", "=Error\n"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
}

// A reserved word beyond the keyword table that VBA takes as a Type's member
// ("UBound As Long", as compiled code declares) goes in without a question;
// Type, a word of the table, is asked about and Yes writes it. The Class
// Builder refuses Property as a class's name plainly: the editor takes no
// reserved word as a module's name, so no Yes is offered.
TEST_F(KeywordNamesScript, TypeMembersAskOnlyAboutTheTablesWordsAndTheClassBuilderOffersNoYesItRefuses) {
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "caret basOrders 21 1\n"
                             "dialog frmItemAdd\n"
                             "  choose cboList OrderTotals\n"
                             "  set txtName \"UBound As Long\"\n"
                             "  click cmdNext\n"
                             "  set txtName \"Type As Long\"\n"
                             "  click cmdOK\n"
                             "answer msgbox yes \"Name coincides with VB keyword. Using it again\"\n"
                             "click \"Quorvan/&Quorvan/&Variable/Add Item to User-Defined Data Ty&pe...\"\n"
                             "answer msgbox ok \"Name coincides with VB keyword. VBA takes no reserved word\"\n"
                             "dialog frmClass\n"
                             "  set txtClassName Property\n"
                             "  click cmdCreate\n"
                             "  form\n"
                             "  click cmdCancel\n"
                             "answer msgbox yes \"Would you like to close the form without saving changes?\"\n"
                             "click \"Quorvan/Add Cl&ass...\"\n"
                             "modules\n"
                             "print basOrders\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("Private Type OrderTotals\n"
                         "    Count As Long\n"
                         "    Amount As Currency\n"
                         "    UBound As Long\n"
                         "    Type As Long\n"
                         "End Type\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("    txtClassName TextBox \"Property\"\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Property 2"), std::string::npos) << r.out;
}

}  // namespace
