// Context help: the viewer's commands the add-in issues, F1 and the Help
// button of a dialog, and which help windows close with what.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/win/HtmlHelp.h"
#include "platform/win/WindowManager.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/clsHtmlHelp.h"
#include "src/base/clsHtmlHelpForForm.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/support/ui/ScriptedUser.h"

using namespace quorvix;

namespace {

// A dialog as the add-in's dialogs attach their help: in the load handler,
// with their own Help button and the add-in's help file.
class frmHelped : public ui::Form {
public:
    explicit frmHelped(const std::string& name) : ui::Form(name) {
        designForm([this] { HelpContextID(basHTMLHelp::HelpContextOf(Name())); });
        Load.connect([this] {
            help = std::make_unique<clsHtmlHelpForForm>();
            help->CustomOpenHelp.connect([this](long, const std::string&, long& context, bool& cancel) {
                if (changeContextTo) context = changeContextTo;
                cancel = cancelHelp;
            });
            help->init(*this, &cmdHelp, "");
        });
        txtName.KeyDown.connect([this](int& keyCode, int) { keysAtTextBox.push_back(keyCode); });
        QueryUnload.connect([this](int& cancel, int) { cancel = refuseClose ? 1 : 0; });
    }
    ui::TextBox& txtName = add<ui::TextBox>("txtName");
    ui::CommandButton& cmdHelp = add<ui::CommandButton>("cmdHelp");
    std::unique_ptr<clsHtmlHelpForForm> help;
    std::vector<int> keysAtTextBox;
    long changeContextTo = 0;
    bool cancelHelp = false;
    bool refuseClose = false;
};

struct Call {
    win::UINT command;
    win::DWORD_PTR number;
    bool operator==(const Call&) const = default;
};

class HtmlHelp : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        put(basGlobal::HelpFilePathGet(), "");
    }
    // The display commands issued since the last look, with their numbers.
    std::vector<Call> shown() {
        std::vector<Call> out;
        auto& calls = win::htmlHelpCalls();
        for (; seen < calls.size(); ++seen)
            if (calls[seen].command != win::HH_INITIALIZE) out.push_back({calls[seen].command, calls[seen].number});
        return out;
    }
    std::shared_ptr<frmHelped> dialog(const std::string& name) {
        auto f = std::make_shared<frmHelped>(name);
        f->Show();
        return f;
    }
    ScriptedUser user;
    std::size_t seen = 0;
};

TEST_F(HtmlHelp, F1AndTheHelpButtonOpenTheDialogsTopic) {
    auto var = dialog("frmVar");
    user.actions().pressKey(var->txtName, "F1");
    // The key stops at the form: the text box never sees it.
    EXPECT_TRUE(var->keysAtTextBox.empty());
    const auto& call = win::htmlHelpCalls().back();
    EXPECT_EQ(call.caller, var->hWnd());
    EXPECT_EQ(call.file, basGlobal::HelpFilePathGet());
    ASSERT_NE(call.result, 0);
    EXPECT_TRUE(win::windowManager().topmost(call.result));
    user.actions().pressKey(var->txtName, "F2");
    EXPECT_EQ(var->keysAtTextBox, std::vector<int>{113});

    auto tables = dialog("frmSelectTableAndFields");  // no topic of its own
    user.actions().click(tables->cmdHelp);
    EXPECT_EQ(shown(), (std::vector<Call>{{win::HH_HELP_CONTEXT, 210}, {win::HH_DISPLAY_TOC, 0}}));

    var->changeContextTo = 3190;
    user.actions().click(var->cmdHelp);
    EXPECT_EQ(shown(), (std::vector<Call>{{win::HH_HELP_CONTEXT, 3190}}));
    var->cancelHelp = true;
    user.actions().pressKey(var->txtName, "F1");
    user.actions().click(var->cmdHelp);
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(var->keysAtTextBox.size() == 1);  // a cancelled F1 is still the form's

    // OpenHelpEx raises no event: the cancelling handler is not asked.
    var->help->OpenHelpEx(-1);
    var->help->OpenHelpEx(50);
    EXPECT_EQ(shown(), (std::vector<Call>{{win::HH_HELP_CONTEXT, 210}, {win::HH_HELP_CONTEXT, 50}}));
    ui::Unload(*var);
    ui::Unload(*tables);
}

TEST_F(HtmlHelp, ClosingADialogClosesOnlyItsHelpWindows) {
    auto& help = basHTMLHelp::HtmlHelpGet();
    EXPECT_EQ(&help, &basHTMLHelp::HtmlHelpGet());
    help.OpenTOC(basGlobal::HelpFilePathGet(), 0);  // from the menu
    auto var = dialog("frmVar");
    auto cls = dialog("frmClass");
    user.actions().pressKey(var->txtName, "F1");
    user.actions().click(var->cmdHelp);
    user.actions().click(cls->cmdHelp);
    ASSERT_EQ(help.helpWindows().size(), 4u);
    const win::HWND menuHelp = win::htmlHelpCalls()[1].result;
    const win::HWND varHelp = win::htmlHelpCalls()[2].result;
    const win::HWND classHelp = win::htmlHelpCalls().back().result;
    EXPECT_EQ(help.helpWindows()[1], std::to_string(var->hWnd()) + "_" + std::to_string(varHelp));

    ui::Unload(*var);
    EXPECT_FALSE(win::IsWindow(varHelp));
    EXPECT_TRUE(win::IsWindow(menuHelp));
    EXPECT_TRUE(win::IsWindow(classHelp));
    EXPECT_EQ(help.helpWindows().size(), 2u);
    // A cancelled close keeps the dialog and its help.
    cls->refuseClose = true;
    EXPECT_FALSE(ui::Unload(*cls));
    EXPECT_TRUE(win::IsWindow(classHelp));
    EXPECT_EQ(help.helpWindows().size(), 2u);
    cls->refuseClose = false;
    ui::Unload(*cls);
    EXPECT_EQ(help.helpWindows().size(), 1u);
}

TEST_F(HtmlHelp, HelpWindowsCloseLastOpenedFirst) {
    auto& wm = win::windowManager();
    const win::HWND a = wm.create("ThunderRT6FormDC", "A", 0), b = wm.create("ThunderRT6FormDC", "B", 0);
    put("C:\\Help\\one.chm", "");
    put("C:\\Help\\two.chm", "");
    clsHtmlHelp help;
    help.SetFile("C:\\Help\\one.chm");
    help.OpenContext(60, "", a);
    help.OpenTopic("html/class.htm", "", b);
    help.OpenIndex("C:\\Help\\two.chm", a);
    help.OpenSearch("C:\\Help\\no such file.chm", a);  // opens nothing, records nothing
    ASSERT_EQ(help.helpWindows().size(), 3u);
    const auto& calls = win::htmlHelpCalls();
    EXPECT_EQ(calls[2].topic, "html/class.htm");
    EXPECT_EQ(calls[4].command, win::HH_DISPLAY_SEARCH);
    EXPECT_EQ(calls[4].searchExecute, 1);

    std::vector<win::HWND> closed;
    for (const auto* c : {&calls[1], &calls[2], &calls[3]}) {
        const win::HWND h = c->result;
        wm.setProc(h, [&closed, h](win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
            if (msg == win::WM_CLOSE) closed.push_back(h);
            return win::DefWindowProcA(h, msg, wp, lp);
        });
    }
    const win::HWND aOne = calls[1].result, bOne = calls[2].result, aTwo = calls[3].result;
    help.CloseHelpWindows(a);
    EXPECT_EQ(closed, (std::vector<win::HWND>{aTwo, aOne}));
    EXPECT_EQ(help.helpWindows(), std::vector<std::string>{std::to_string(b) + "_" + std::to_string(bOne)});
    // A window the user closed already is only forgotten.
    win::DestroyWindow(bOne);
    help.CloseAll();
    EXPECT_EQ(closed.size(), 2u);
    EXPECT_TRUE(help.helpWindows().empty());
}

TEST_F(HtmlHelp, TheViewerIsInitialisedForTheObjectsLife) {
    put("C:\\Help\\one.chm", "");
    win::HWND opened = 0;
    {
        clsHtmlHelp help;
        help.OpenTOC("C:\\Help\\one.chm", 0);
        opened = win::htmlHelpCalls().back().result;
    }
    const auto& calls = win::htmlHelpCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].command, win::HH_INITIALIZE);
    EXPECT_EQ(calls[0].file, "0");
    EXPECT_NE(calls[0].number, 0u);
    EXPECT_FALSE(win::IsWindow(opened));
    EXPECT_EQ(calls[2].command, win::HH_UNINITIALIZE);
    EXPECT_EQ(calls[2].number, calls[0].number);  // the cookie given back
}

}  // namespace
