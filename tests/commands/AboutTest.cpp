// The About box: its captions, the link to the web site (opened by the shell,
// or named in a message when the shell cannot be called), and the keys that
// close it.

#include <gtest/gtest.h>

#include "platform/win/HtmlHelp.h"
#include "platform/win/Shell.h"
#include "src/base/basGlobal_shell.h"
#include "src/commands/frmAbout.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/support/ui/ScriptedUser.h"

using namespace quorvix;

namespace {

class About : public shelltest::ShellTest {
protected:
    void show(std::function<void(frmAbout&, ui::UserActions&)> script) {
        user.onForm<frmAbout>("frmAbout", std::move(script));
        ui::defaultInstance<frmAbout>().Show(vb::vbModal);
        EXPECT_FALSE(ui::defaultInstance<frmAbout>().isLoaded());
    }
    ScriptedUser user;
};

TEST_F(About, NamesTheAddinWithItsVersionAndClosesOnEnterOrEsc) {
    for (const char* key : {"Enter", "Escape"}) {
        show([&](frmAbout& f, ui::UserActions& u) {
            EXPECT_EQ(f.Caption(), "About Quorvix");
            EXPECT_EQ(f.lblTitle.Caption(), basGlobal::AppTitleVersionGet());
            EXPECT_EQ(f.lblTitle.Caption().rfind("Quorvix v.", 0), 0u);
            EXPECT_EQ(f.lblQuorvanCom.Caption(), "www.quorvix.example");
            u.pressKey(f, ui::parseKey(key).first);
        });
    }
}

TEST_F(About, HelpShowsTopic30EachTimeItOpens) {
    for (int showing = 0; showing < 2; ++showing)
        show([](frmAbout& f, ui::UserActions& u) {
            u.click(f.cmdHelp);
            u.pressKey(f.cmdOK, "F1");
            u.click(f.cmdOK);
        });
    std::vector<win::DWORD_PTR> contexts;
    for (const auto& call : win::htmlHelpCalls())
        if (call.command == win::HH_HELP_CONTEXT) contexts.push_back(call.number);
    EXPECT_EQ(contexts, (std::vector<win::DWORD_PTR>{30, 30, 30, 30}));
}

TEST_F(About, TheLinkOpensTheSiteOrSaysWhereToGo) {
    show([](frmAbout& f, ui::UserActions& u) {
        u.click(f.lblQuorvanCom);
        u.click(f.cmdOK);
    });
    ASSERT_EQ(win::shellExecuteCalls().size(), 1u);
    EXPECT_EQ(win::shellExecuteCalls()[0].file, "http://www.quorvix.example");
    EXPECT_EQ(win::shellExecuteCalls()[0].verb, "");

    // A shell that cannot be called at all.
    win::setShellExecuteObserver([](const win::ShellExecuteCall&) { throw vb::Error(453); });
    user.onForm<frmAbout>("frmAbout",
                          [](frmAbout& f, ui::UserActions& u) {
                              u.click(f.lblQuorvanCom);
                              u.click(f.cmdOK);
                          })
        .expectMsgBox("Please open your browser to :http://www.quorvix.example");
    ui::defaultInstance<frmAbout>().Show(vb::vbModal);
    win::setShellExecuteObserver({});
    ASSERT_EQ(user.msgBoxes().size(), 1u);
    EXPECT_EQ(user.msgBoxes()[0].prompt, "Please open your browser to :http://www.quorvix.example");
    EXPECT_EQ(user.msgBoxes()[0].buttons, 48);
    EXPECT_EQ(user.msgBoxes()[0].title, "Quorvix");
}

}  // namespace
