// The editor's windows: hWnds, focus, the Immediate window, tool windows and
// the editor's own commands.

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "platform/com/Com.h"
#include "platform/core/User.h"
#include "platform/office/CommandBars.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vbide/VBE.h"
#include "platform/win/Clipboard.h"
#include "tests/platform/vbide/VbideTestSupport.h"
#include "tests/support/TestVbe.h"

using namespace vbide;
using vbidetest::errorOf;

namespace {

TEST(Windows, EveryWindowHasAnHwndInsideTheMainWindow) {
    auto t = qvtest::TestVbe().named("Orders").withStdModule("Module1", "|");
    auto vbe = t.vbe();
    auto main = vbe->MainWindow();
    EXPECT_EQ(main->Type(), vbext_wt_MainWindow);
    EXPECT_EQ(main->Caption(), "VBA Editor - Orders");
    EXPECT_EQ(win::GetParent(main->hWnd()), 0);
    std::vector<std::pair<long, std::string>> seen;
    for (const auto& w : *vbe->Windows()) {
        seen.emplace_back(w->Type(), w->Caption());
        EXPECT_TRUE(win::IsWindow(w->hWnd()));
        EXPECT_EQ(win::GetParent(w->hWnd()), main->hWnd());
        char buf[256];
        int n = win::GetWindowTextA(w->hWnd(), buf, sizeof buf);
        EXPECT_EQ(std::string(buf, static_cast<std::size_t>(n)), w->Caption());
    }
    EXPECT_EQ(seen, (std::vector<std::pair<long, std::string>>{{vbext_wt_ProjectWindow, "Project - Orders"},
                                                               {vbext_wt_PropertyWindow, "Properties - Module1"},
                                                               {vbext_wt_Immediate, "Immediate"},
                                                               {vbext_wt_Locals, "Locals"},
                                                               {vbext_wt_Watch, "Watches"},
                                                               {vbext_wt_CodeWindow, "Orders - Module1 (Code)"}}));
    // Renaming shows in the captions.
    t.component("Module1")->Name("basMain");
    EXPECT_EQ(vbe->ActiveWindow()->Caption(), "Orders - basMain (Code)");
    EXPECT_EQ(vbe->Windows()->Item("Properties - basMain")->Type(), vbext_wt_PropertyWindow);
}

TEST(Windows, ImmediateWindowTakesPastedTextOnlyWithTheFocus) {
    auto t = qvtest::TestVbe().withStdModule("Module1", "|");
    auto vbe = t.vbe();
    auto imm = vbe->Windows()->Item(3);
    ASSERT_EQ(imm->Type(), vbext_wt_Immediate);
    EXPECT_FALSE(imm->Visible());
    win::setClipboardText("first\r\n");

    // The code window has the focus: Ctrl+V goes into the code.
    vb::SendKeys("^v", true);
    EXPECT_EQ(vbe->immediateText(), "");
    EXPECT_EQ(t.code("Module1"), "first\r\n");

    imm->Visible(true);
    imm->SetFocus();
    EXPECT_EQ(win::GetFocus(), imm->hWnd());
    EXPECT_EQ(vbe->ActiveWindow()->Type(), vbext_wt_Immediate);
    vb::SendKeys("^v", true);
    win::setClipboardText("second\r\n");
    vb::SendKeys("^v", true);
    EXPECT_EQ(vbe->immediateText(), "first\r\nsecond\r\n");

    // A modal dialog keeps the editor from taking the focus.
    auto code = t.pane("Module1")->Window();
    code->SetFocus();
    win::EnableWindow(vbe->MainWindow()->hWnd(), false);
    imm->SetFocus();
    EXPECT_NE(win::GetFocus(), imm->hWnd());
    EXPECT_FALSE(imm->paste("third"));
    win::EnableWindow(vbe->MainWindow()->hWnd(), true);
    imm->SetFocus();
    EXPECT_TRUE(imm->paste("third"));
    EXPECT_EQ(vbe->immediateText(), "first\r\nsecond\r\nthird");
}

class Doc : public vb::Object, public ToolWindowDocument {
public:
    std::string TypeName() const override { return "docTest"; }
    void UserDocument_Show() override {
        log.push_back("Show");
        if (hideOnShow) hostWindow()->Visible(false);
    }
    void UserDocument_Hide() override { log.push_back("Hide"); }
    std::vector<std::string> log;
    bool hideOnShow = false;
};

TEST(Windows, CreateToolWindowMakesTheDocumentByProgId) {
    auto t = qvtest::TestVbe();
    auto vbe = t.vbe();
    com::registerInProcClass("QvTest.docSearch", [] { return std::make_shared<Doc>(); });
    auto addin = std::make_shared<vb::Object>();
    std::shared_ptr<vb::Object> docObj;
    auto w = vbe->Windows()->CreateToolWindow(addin, "QvTest.docSearch", "Shortcuts and Search", "SearchQv", docObj);
    auto doc = std::dynamic_pointer_cast<Doc>(docObj);
    ASSERT_TRUE(doc);
    EXPECT_EQ(w->Type(), vbext_wt_ToolWindow);
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(vbe->Windows()->Item(vbe->Windows()->Count()), w);

    w->Visible(true);
    w->SetFocus();
    EXPECT_EQ(vbe->ActiveWindow()->Caption(), "Shortcuts and Search");
    w->Visible(false);
    doc->hideOnShow = true;  // a Show that hides its window again
    w->Visible(true);
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(doc->log, (std::vector<std::string>{"Show", "Hide", "Show", "Hide"}));
    w->Close();  // a tool window only hides
    EXPECT_EQ(vbe->Windows()->Item(vbe->Windows()->Count()), w);

    std::shared_ptr<vb::Object> other;
    EXPECT_EQ(errorOf([&] { vbe->Windows()->CreateToolWindow(addin, "QvTest.docSearch", "x", "SearchQv", other); }),
              errInvalidCall);
    EXPECT_EQ(errorOf([&] { vbe->Windows()->CreateToolWindow(addin, "QvTest.Missing", "x", "Other", other); }), 429);
    EXPECT_EQ(errorOf([&] { vbe->Windows()->CreateToolWindow(nullptr, "QvTest.docSearch", "x", "Other", other); }),
              errInvalidCall);
    EXPECT_EQ(other, nullptr);
}

// Answers the editor's own questions from a queue.
class Answers : public platform::User {
public:
    std::deque<int> buttons;
    std::vector<std::string> prompts;
    int msgBox(const platform::MsgBoxRequest& r) override {
        prompts.push_back(r.prompt);
        int b = buttons.front();
        buttons.pop_front();
        return b;
    }
    std::optional<std::string> inputBox(const platform::InputBoxRequest&) override { return std::nullopt; }
    void modalForm(ui::Form&) override {}
    void modelessForm(ui::Form&) override {}
    std::optional<platform::FileDialogResult> fileDialog(const platform::FileDialogRequest& r) override {
        return platform::FileDialogResult{{"C:\\" + r.fileName}, 1};
    }
    std::optional<std::string> folderDialog(const platform::FolderDialogRequest&) override { return std::nullopt; }
};

// Closing the last code window leaves the editor with no active window and no
// active code pane, as the real one does. Every member that may give Nothing
// gives a reference through which a member call raises 91, as in VBA, so an
// error trap catches it; a null dereference would end the editor.
TEST(Windows, MembersThatMayBeNothingRaise91WhenCalledThroughNothing) {
    auto t = qvtest::TestVbe().withStdModule("Module1", "Sub A()\r\n|End Sub");
    auto vbe = t.vbe();
    auto pane = t.pane("Module1");
    pane->Show();
    ASSERT_TRUE(vbe->ActiveWindow());
    pane->Window()->Close();

    struct Case {
        const char* member;
        std::function<bool()> isNothing;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"ActiveWindow", [&] { return !vbe->ActiveWindow(); }, [&] { vbe->ActiveWindow()->Type(); }},
        {"ActiveCodePane", [&] { return vbe->ActiveCodePane() == nullptr; },
         [&] { vbe->ActiveCodePane()->CodeModule(); }},
        {"CodePanes.Current", [&] { return !vbe->CodePanes()->Current(); },
         [&] { (*vbe->CodePanes()->Current()).TopLine(); }},
        {"CodePane.Window of a closed window", [&] { return !pane->Window(); }, [&] { pane->Window()->Caption(); }},
        {"VBComponent.Designer of a module", [&] { return !t.component("Module1")->Designer(); },
         [&] { t.component("Module1")->Designer()->Controls(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        EXPECT_TRUE(c.isNothing());
        EXPECT_EQ(errorOf(c.call), 91);
        // On Error Resume Next goes on after it.
        vb::ResumeNext skip;
        bool after = false;
        skip(c.call);
        skip([&] { after = true; });
        EXPECT_TRUE(after);
    }

    // With no project: no active project, no selected component.
    vbe->VBProjects()->Remove(t.project());
    EXPECT_FALSE(vbe->ActiveVBProject());
    EXPECT_EQ(errorOf([&] { vbe->ActiveVBProject()->Name(); }), 91);
    EXPECT_FALSE(vbe->SelectedVBComponent());
    EXPECT_EQ(errorOf([&] { vbe->SelectedVBComponent()->Name(); }), 91);
}

TEST(Windows, TheEditorsOwnCommands) {
    auto t = qvtest::TestVbe().withStdModule("Module1", "Sub A()\r\nEnd Sub|");
    auto vbe = t.vbe();
    auto bars = vbe->CommandBars();
    Answers user;
    platform::setCurrentUser(&user);

    bars->FindControl(std::nullopt, office::editorId::InsertModule)->Execute();
    EXPECT_EQ(vbe->SelectedVBComponent()->Name(), "Module2");
    EXPECT_EQ(vbe->ActiveCodePane()->CodeModule()->Name(), "Module2");

    bars->FindControl(std::nullopt, office::editorId::InsertUserForm)->Execute();
    EXPECT_EQ(vbe->SelectedVBComponent()->Name(), "UserForm1");
    EXPECT_EQ(vbe->ActiveWindow()->Type(), vbext_wt_Designer);
    EXPECT_TRUE(vbe->SelectedVBComponent()->HasOpenDesigner());

    // Remove asks whether to export first: Cancel keeps it, Yes exports and removes.
    auto remove = bars->Item("Project Window")->Controls()->Item("&Remove UserForm1...");
    user.buttons = {vb::vbCancel, vb::vbYes};
    remove->Execute();
    EXPECT_EQ(t.project()->VBComponents()->Count(), 3);
    remove->Execute();
    EXPECT_EQ(t.project()->VBComponents()->Count(), 2);
    EXPECT_TRUE(std::filesystem::exists(vbidetest::driveC() / "UserForm1.frm"));
    EXPECT_EQ(user.prompts.front(), "Do you want to export UserForm1 before removing it?");
    EXPECT_EQ(remove->Caption(), "&Remove");

    t.component("Module1")->Activate();
    vb::SendKeys("{UP}{HOME}", true);
    bars->FindControl(std::nullopt, office::editorId::ContextHelp)->Execute();
    bars->FindControl(std::nullopt, office::editorId::ProjectProperties)->Execute();
    EXPECT_EQ(vbe->contextHelpLog(), std::vector<std::string>{"Sub"});
    EXPECT_EQ(vbe->commandLog(), std::vector<std::string>{"Project Properties"});
    platform::setCurrentUser(nullptr);
}

}  // namespace
