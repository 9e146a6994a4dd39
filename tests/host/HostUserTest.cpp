// The script's user: queued answers for message and input boxes, and dialog
// blocks acted out on a form the next time it is shown.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "host/DialogActions.h"
#include "host/HostUser.h"
#include "platform/com/AddinRegistration.h"
#include "platform/com/Com.h"
#include "platform/core/Machine.h"
#include "platform/office/Application.h"
#include "platform/office/CommandBarUser.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vb/Interaction.h"
#include "platform/vbide/Addins.h"
#include "platform/vbide/VBE.h"
#include "platform/win/CommonDialog.h"
#include "platform/win/WindowManager.h"

namespace {

class frmName : public ui::Form {
public:
    frmName() : ui::Form("frmName") {
        txtName.Change.connect([this] { changes++; });
        cmdOK.Click.connect([this] {
            answer = txtName.Text() + (chkArray.Value() ? "()" : "");
            Hide();
        });
        cmdCancel.Click.connect([this] {
            answer = "<cancel>";
            Hide();
        });
    }
    ui::TextBox& txtName = add<ui::TextBox>("txtName");
    ui::CheckBox& chkArray = add<ui::CheckBox>("chkArray");
    ui::ComboBox& cboType = add<ui::ComboBox>("cboType", [](ui::ComboBox& c) { c.Style(2); });
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK", [](auto& c) { c.Default(true); });
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", [](auto& c) {
        c.Cancel(true);
        c.Enabled(false);
    });
    std::string answer;
    int changes = 0;
};

struct HostUserTest : ::testing::Test {
    platform::Machine machine;
    vbehost::HostUser user;
    HostUserTest() { platform::setCurrentUser(&user); }
    ~HostUserTest() override { platform::setCurrentUser(nullptr); }

    void queueDialog(const std::string& text) {
        auto lines = vbehost::parseScript(text, "t.vbh", false);
        ASSERT_EQ(lines.size(), 1u);
        vbehost::checkDialogActions(lines[0]);
        user.queueDialog(lines[0].words[1], lines[0]);
    }
};

TEST_F(HostUserTest, AnswersBoxesInOrderAndTellsCancelFromEmpty) {
    user.queueMsgBox({"t:1", vbehost::parseButton("yes", "t:1")});
    user.queueInputBox({"t:2", std::string("")});
    user.queueInputBox({"t:3", std::nullopt});
    EXPECT_EQ(vb::MsgBox("Save?", vb::vbYesNo), vb::vbYes);
    EXPECT_EQ(vb::InputBoxEx("Name?"), std::optional<std::string>(""));
    EXPECT_EQ(vb::InputBoxEx("Name?"), std::nullopt);
    EXPECT_TRUE(user.unused().empty());

    user.setCurrentLine("t.vbh:7");
    try {
        vb::MsgBox("Nobody answers this");
        FAIL();
    } catch (const vbehost::ScriptError& e) {
        EXPECT_STREQ(e.what(), "t.vbh:7: unanswered message box \"Nobody answers this\" (add: answer msgbox BUTTON)");
    }
}

TEST_F(HostUserTest, DialogBlockActsOnTheFormWhenItIsShown) {
    queueDialog(
        "dialog frmName\n"
        "  set txtName Total\n"
        "  tick chkArray 1\n"
        "  choose cboType Long\n"
        "  key txtName Enter\n");
    auto form = std::make_shared<frmName>();
    form->cboType.AddItem("String");
    form->cboType.AddItem("Long");
    form->Show(vb::vbModal);
    EXPECT_EQ(form->answer, "Total()");
    EXPECT_EQ(form->cboType.Text(), "Long");
    EXPECT_GT(form->changes, 0);
    EXPECT_TRUE(user.unused().empty());

    // Shown again with nothing queued: the script never said what to do.
    user.setCurrentLine("t.vbh:9");
    EXPECT_THROW(form->Show(vb::vbModal), vbehost::ScriptError);
}

TEST_F(HostUserTest, CloseUsesTheControlBox) {
    queueDialog("dialog frmName\n  close\n");
    auto form = std::make_shared<frmName>();
    int modes = -1;
    form->QueryUnload.connect([&](int&, int mode) { modes = mode; });
    form->Show(vb::vbModal);
    EXPECT_EQ(modes, ui::vbFormControlMenu);
    EXPECT_EQ(form->answer, "");
    EXPECT_FALSE(form->Visible());
}

TEST_F(HostUserTest, OutsideClicksTheScreenAwayFromAPopUp) {
    // A pop-up that holds the mouse for its box and goes when a click lands
    // outside it, as the add-in's pick list and input box do.
    class frmPop : public ui::Form {
    public:
        frmPop() : ui::Form("frmPop") {
            Activate.connect([this] { win::SetCapture(txtValue.hWnd()); });
            txtValue.MouseDown.connect([this](int, int, double x, double y) {
                where = {x, y};
                if (x < 0 || y < 0) Hide();
            });
        }
        ui::TextBox& txtValue = add<ui::TextBox>("txtValue", [](ui::TextBox& c) { c.Move(150, 150, 1500, 300); });
        std::pair<double, double> where{};
    };
    queueDialog("dialog frmPop\n  outside\n");
    auto form = std::make_shared<frmPop>();
    form->Move(3000, 3000, 2000, 600);
    form->Show(vb::vbModal);
    EXPECT_FALSE(form->Visible());
    // 10 pixels above and left of the form, which is 10 pixels above and left of the box.
    EXPECT_EQ(form->where, std::make_pair(-300.0, -300.0));
    ui::Unload(*form);
}

TEST_F(HostUserTest, ADisabledControlCannotBeUsed) {
    queueDialog("dialog frmName\n  click cmdCancel\n");
    auto form = std::make_shared<frmName>();
    try {
        form->Show(vb::vbModal);
        FAIL();
    } catch (const vbehost::ScriptError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("t.vbh:2: ", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("cmdCancel"), std::string::npos) << e.what();
    }
    ui::Unload(*form);
}

TEST_F(HostUserTest, AnActionDuringWhichTheAddinReportsFailsWithItsLine) {
    // The add-in installed, registered and connected as vbehost does it,
    // inside Access with a database open and no project.
    const auto folder = *machine.resolve("C:\\Program Files\\Quorvix");
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(QV_BIN_DIR "/Quorvix.so", folder / "Quorvix.so");
    std::string message;
    ASSERT_FALSE(com::FAILED(com::registerServer("C:\\Program Files\\Quorvix\\Quorvix.so", &message))) << message;
    const auto database = *machine.resolve("C:\\Data\\Shop.accdb");
    std::filesystem::create_directories(database.parent_path());
    std::filesystem::copy_file(QV_SOURCE_DIR "/examples/Shop.sqlite", database);
    auto vbe = vbide::startVBE();
    auto access = std::make_shared<office::Application>(office::OfficeHost::Access);
    access->OpenCurrentDatabase(database.string());
    access->setVBE(vbe);
    vbide::connectOfficeAddins("Access", access);
    // Its first start asks for the user's personal data: this user cancels.
    user.queueMsgBox({"t.vbh:1", 1});
    queueDialog("dialog frmSettings\n  click cmdCancel\n");
    vbide::connectStartupAddins(*vbe);
    ASSERT_TRUE(com::addinFailures().empty()) << com::addinFailures().front().description;

    // A name typed into the form clicks a command of the add-in that cannot
    // do its work (no project of the editor is the database's), which the
    // add-in reports.
    queueDialog(
        "dialog frmName\n"
        "  tick chkArray 1\n"
        "  set txtName Customer\n"
        "  click cmdOK\n");
    auto form = std::make_shared<frmName>();
    form->txtName.Change.connect([&] {
        if (form->txtName.Text() == "Customer")
            office::clickByPath(*vbe->CommandBars(), "Quorvan/&Quorvan/&Constant/Object In&ventory");
    });
    try {
        form->Show(vb::vbModal);
        FAIL() << "no report seen";
    } catch (const vbehost::ScriptError& e) {
        EXPECT_STREQ(e.what(),
                     "t.vbh:3: the add-in reported 5: No project of the editor is the database "
                     "C:\\Data\\Shop.accdb. | basQuorvan.AccessObjectInventory");
    }
    // The action that reported was the last one carried out.
    EXPECT_EQ(form->chkArray.Value(), 1);
    EXPECT_EQ(form->answer, "");
    ui::Unload(*form);
    vbide::disconnectAll(*vbe);
    vbide::disconnectOfficeAddins("Access");
    vbide::stopVBE();
}

TEST_F(HostUserTest, AnswersFileDialogsAndTheFolderBrowser) {
    auto queue = [&](const std::string& line) {
        auto lines = vbehost::parseScript(line, "t.vbh", false);
        user.queueAnswer(lines.at(0));
    };
    auto ask = [](bool save, long flags) {
        return platform::currentUser().fileDialog({save, "Files", "All|*.*", 2, "C:\\Code", "", "", flags});
    };
    const long multi = static_cast<long>(win::OFN_ALLOWMULTISELECT);
    queue("answer open \"C:\\My Files\\a.bas\" b.bas");
    queue("answer open cancel");
    queue("answer open \"cancel\"");
    queue("answer save C:\\out.bas");
    queue("answer folder \"C:\\My Code\"");
    queue("answer folder cancel");

    // Several files where the dialog allows them; a bare name is taken in the
    // folder the dialog shows, and the filter stays the one offered.
    auto chosen = ask(false, multi);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->files, (std::vector<std::string>{"C:\\My Files\\a.bas", "C:\\Code\\b.bas"}));
    EXPECT_EQ(chosen->filterIndex, 2);
    EXPECT_EQ(ask(false, 0), std::nullopt);
    EXPECT_EQ(ask(false, 0)->files, std::vector<std::string>{"C:\\Code\\cancel"});
    EXPECT_EQ(ask(true, 0)->files, std::vector<std::string>{"C:\\out.bas"});
    EXPECT_EQ(platform::currentUser().folderDialog({"Folder", "C:\\"}), std::optional<std::string>("C:\\My Code"));
    EXPECT_EQ(platform::currentUser().folderDialog({"Folder", "C:\\"}), std::nullopt);
    EXPECT_TRUE(user.unused().empty());

    // What the user could not have done is the script's error, at its line.
    struct Case {
        const char* answer;
        bool save;
        long flags;
        const char* message;
    } cases[] = {
        {"answer open a.bas", true, 0, "t.vbh:9: the save dialog \"Files\" came up; t.vbh:1 answers an open dialog"},
        {"answer save a.bas", false, 0, "t.vbh:9: the open dialog \"Files\" came up; t.vbh:1 answers a save dialog"},
        {"answer open a.bas b.bas", false, 0, "t.vbh:1: the open dialog \"Files\" takes one file"},
        // A drive the session does not have is no path a user could choose.
        {"answer save D:\\out.bas", true, 0,
         "t.vbh:1: the save dialog \"Files\" takes a Windows path of the session, not D:\\out.bas (the session's "
         "drives: C:)"},
        {nullptr, false, 0, "t.vbh:9: unanswered open dialog \"Files\" (add: answer open PATH...|cancel)"},
    };
    for (const auto& c : cases) {
        if (c.answer) queue(c.answer);
        user.setCurrentLine("t.vbh:9");
        try {
            ask(c.save, c.flags);
            ADD_FAILURE() << c.message;
        } catch (const vbehost::ScriptError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    user.setCurrentLine("t.vbh:9");
    EXPECT_THROW(platform::currentUser().folderDialog({"Folder", ""}), vbehost::ScriptError);
}

TEST(AnswerCheck, RejectsBadAnswersBeforeAnythingRuns) {
    for (const char* line : {"answer fax x", "answer save", "answer save a b", "answer folder a b", "answer open",
                             "answer inputbox a b", "answer msgbox no a b"}) {
        auto lines = vbehost::parseScript(line, "t.vbh", false);
        try {
            vbehost::HostUser::checkAnswer(lines.at(0));
            ADD_FAILURE() << line;
        } catch (const vbehost::ScriptError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("t.vbh:1: answer msgbox BUTTON [TEXT], ", 0), 0u) << e.what();
        }
    }
}

TEST(DialogActionsCheck, RejectsBadActionsBeforeAnythingRuns) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"dialog f\n  tick chk 2\n", "t.vbh:2: tick takes 0 or 1"},
        {"dialog f\n  key txt NoSuchKey\n", "t.vbh:2: unknown key 'NoSuchKey'"},
        {"dialog f\n  click\n", "t.vbh:2: 'click' takes 1 argument(s)"},
        {"dialog f\n  outside txtName\n", "t.vbh:2: 'outside' takes 0 argument(s)"},
    };
    for (auto& c : cases) {
        try {
            auto lines = vbehost::parseScript(c.text, "t.vbh", false);
            vbehost::checkDialogActions(lines.at(0));
            ADD_FAILURE() << c.text;
        } catch (const vbehost::ScriptError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
