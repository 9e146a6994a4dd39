// Keywords typed as names through vbehost, as a user meets them: Error, the
// reserved word of VBA's Error statement, is refused by the Procedure
// Builder, by New Enum and by the Settings dialog for every name the error
// handler's code uses; a keyword VBA takes as a name (Step, Time) gets the
// question whether to keep it, and Yes writes it.

#include <gtest/gtest.h>

#include <string>

#include "tests/host/VbehostProcess.h"

namespace {

class KeywordNamesScript : public qvtest::RegisteredAddin {};

TEST_F(KeywordNamesScript, BuildersRefuseErrorAndAskAboutTheOtherKeywords) {
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "caret basOrders 42 1\n"
                             "answer msgbox ok \"Name coincides with VB keyword. VBA takes no reserved word\"\n"
                             "answer msgbox no \"Name coincides with VB keyword. Using it again\"\n"
                             "answer msgbox yes \"Name coincides with VB keyword. Using it again\"\n"
                             "dialog frmProcedure\n"
                             "  set txtName Error\n"
                             "  click cmdOK\n"
                             "  set txtName Time\n"
                             "  click cmdOK\n"
                             "  form\n"
                             "  set txtName Step\n"
                             "  click cmdOK\n"
                             "click \"Quorvan/Add P&rocedure...\"\n"
                             "caret basOrders 13 1\n"
                             "answer msgbox ok \"\"\"Error\"\": Name coincides with VB keyword.\"\n"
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
             "  txtName TextBox \"Time\"\n",
             "  txtName TextBox \"Error\"\n",
             "Function Step()",
             "Enum Levels\n    Low\nEnd Enum\n",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
    for (const char* part : {"Function Error(", "Function Time(", "Enum Error"})
        EXPECT_EQ(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
}

// The Settings dialog stores no Error as a name the error handler's code
// uses (the module-name constant, the error label, the error-handling
// module): each is refused at OK on its tab, and the mended text is stored.
TEST_F(KeywordNamesScript, SettingsRefuseErrorAsANameOfTheErrorHandlersCode) {
    const auto r = runScript(
        "answer msgbox ok\n"
        "answer msgbox ok \"\"\"Error\"\": Error is a reserved word of VBA\"\n"
        "answer msgbox ok \"\"\"error\"\": Error is a reserved word of VBA\"\n"
        "answer msgbox ok \"\"\"ERROR\"\": Error is a reserved word of VBA\"\n"
        "dialog frmSettings\n"
        "  set txtDeveloper Tester\n"
        "  set tabOptions 5\n"
        "  set txtModuleNameConstant Error\n"
        "  click cmdOK\n"
        "  form\n"
        "  set txtModuleNameConstant Step\n"
        "  set tabOptions 1\n"
        "  set txtErrorHandler error\n"
        "  click cmdOK\n"
        "  set txtErrorHandler ErrorHandler\n"
        "  set txtErrorHandleModule ERROR\n"
        "  click cmdOK\n"
        "  set txtErrorHandleModule basErrors\n"
        "  click cmdOK\n"
        "cat \"C:\\Program Files\\Quorvix\\qrnusr.ini\"\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             "    txtModuleNameConstant TextBox \"Error\"\n",
             "=Step\n",
             "\nErrorHandler=ErrorHandler\n",
             "=basErrors\n",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
    EXPECT_EQ(r.out.find("=Error\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("=error\n"), std::string::npos) << r.out;
}

}  // namespace
