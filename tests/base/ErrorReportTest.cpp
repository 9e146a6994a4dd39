// The error reporter's texts, its log of reports, and the Immediate-window
// log: pasted through the clipboard while the window has the focus, kept and
// retried while it will not take it, with the user's clipboard and focus put
// back.

#include <gtest/gtest.h>

#include "platform/vb/ErrorTrap.h"
#include "platform/vbide/VBE.h"
#include "platform/win/Clipboard.h"
#include "platform/win/WindowManager.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal_shell.h"
#include "src/connect/frmTimer.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/support/ui/ScriptedUser.h"

using namespace quorvix;

namespace {

const std::string kHeader = "[please report to support@quorvix.example]\r\nVersion: 1.0.0\r\n";

class ErrorReport : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        vbe = vbide::startVBE();
        g().gVBE = vbe;
        g().gTimerForm = std::make_shared<frmTimer>();
        ui::Load(*g().gTimerForm);
    }
    void TearDown() override {
        ui::Unload(*g().gTimerForm);
        g().gVBE.reset();
        vbide::stopVBE();
    }
    std::shared_ptr<vbide::VBE> vbe;
};

TEST_F(ErrorReport, MessageLayout) {
    struct Case {
        long line;
        const char* source;
        const char* d1;
        const char* d2;
        const char* command;
        const char* title;
        const char* message;
    } cases[] = {
        {0, "basGlobal.VarConstCodeAdd", "", "", "", "Quorvix. Error", "91: D\r\nbasGlobal.VarConstCodeAdd"},
        {120, "m.p", "", "", "Dim.String", "Quorvix.Dim.String Error", "91: D\r\nin  line 120\r\nm.p"},
        {0, "m.p", "Form_Load", "", "", "Quorvix. Error", "91: D\r\nin Form_Load\r\nm.p"},
        {7, "", "a", "b", "", "Quorvix. Error", "91: D\r\nin ab line 7"},
        {0, "", "", "", "", "Quorvix. Error", "91: D"},
        {-3, "", "", "", "", "Quorvix. Error", "91: D"},
    };
    for (auto& c : cases) {
        g().gCurrentCommand = c.command;
        EXPECT_EQ(basErrHandler::errorTitle(), c.title);
        EXPECT_EQ(basErrHandler::errorMessage(vb::Error(91, "D"), c.line, c.source, c.d1, c.d2), c.message)
            << c.line << " " << c.source;
    }
}

TEST_F(ErrorReport, EachPastedBatchStartsWithTheHeaderAndKeepsClipboardAndFocus) {
    win::setClipboardText("the user's text");
    auto pane = vbe->Windows()->Item(1);
    win::HWND before = win::GetFocus();
    basErrHandler::ErrorReport(vb::Error(5, "Bad call"), 0, "basGlobal.Here");
    EXPECT_EQ(vbe->immediateText(), kHeader + "Quorvix. Error - 5: Bad call\r\nbasGlobal.Here\r\n");
    basErrHandler::ErrorReport(vb::Error(9, "Out"), 0, "");
    EXPECT_EQ(vbe->immediateText(),
              kHeader + "Quorvix. Error - 5: Bad call\r\nbasGlobal.Here\r\n" + kHeader + "Quorvix. Error - 9: Out\r\n");
    EXPECT_EQ(win::clipboardText(), "the user's text");
    EXPECT_EQ(win::GetFocus(), before);
    EXPECT_FALSE(g().gImmediateBusy);
    EXPECT_NE(g().gImmediateHwnd, 0);
    (void)pane;
}

TEST_F(ErrorReport, WhileTheWindowRefusesTheFocusEntriesWaitAndTheTimerRetries) {
    // A hidden Immediate window is shown by the report; a modal dialog
    // (the editor's main window disabled) keeps it from taking the focus.
    g().gImmediateHwnd = basGlobal::ImmediateWindowHwndGet();
    ASSERT_NE(g().gImmediateHwnd, 0);
    vbe->immediateWindow()->Visible(false);
    win::HWND main = vbe->MainWindow()->hWnd();
    win::EnableWindow(main, false);
    basErrHandler::ErrorReport(vb::Error(5, "One"), 0, "");
    basErrHandler::ErrorReport(vb::Error(6, "Two"), 0, "");
    EXPECT_TRUE(vbe->immediateWindow()->Visible());
    EXPECT_EQ(vbe->immediateText(), "");
    EXPECT_EQ(g().gImmediateLog, kHeader + "Quorvix. Error - 5: One\r\nQuorvix. Error - 6: Two\r\n");

    EXPECT_EQ(g().gTimerForm->Timer3.Interval(), 1000);
    win::EnableWindow(main, true);
    machine.advance(1000);
    EXPECT_EQ(vbe->immediateText(), kHeader + "Quorvix. Error - 5: One\r\nQuorvix. Error - 6: Two\r\n");
    EXPECT_EQ(g().gImmediateLog, "");
    EXPECT_EQ(g().gTimerForm->Timer3.Interval(), 0);
}

TEST_F(ErrorReport, EveryReportIsLoggedWhoeverMadeIt) {
    basErrHandler::reportLogClear();
    basErrHandler::ErrorReport(vb::Error(91, "D"), 3, "m.p", "Form_Load");
    // A trap helper's report, as the editor services and the model make them.
    vb::trapReport("basGlobal.SetCursor", basErrHandler::reporter(), [] { throw vb::Error(9); });
    vb::ResumeReporting steps("AddinInstance_OnConnection", basErrHandler::reporter());
    steps(240, [] { throw vb::Error(5, "Bad\r\ncall"); });
    EXPECT_EQ(basErrHandler::reportLog(), (std::vector<std::string>{
                                              "91: D | in Form_Load line 3 | m.p",
                                              "9: Subscript out of range | basGlobal.SetCursor",
                                              "5: Bad | call | in  line 240 | AddinInstance_OnConnection",
                                          }));
    basErrHandler::reportLogClear();
    EXPECT_TRUE(basErrHandler::reportLog().empty());
}

TEST_F(ErrorReport, TestModeAlsoShowsAWarningBox) {
    ScriptedUser user;
    user.expectMsgBox("91: D");
    g().gTestMode = true;
    basErrHandler::ErrorReport(vb::Error(91, "D"), 0, "x.y");
    ASSERT_EQ(user.msgBoxes().size(), 1u);
    EXPECT_EQ(user.msgBoxes()[0].buttons, 48);
    EXPECT_EQ(user.msgBoxes()[0].title, "Quorvix. Error");
    EXPECT_NE(vbe->immediateText().find("91: D"), std::string::npos);
}

}  // namespace
