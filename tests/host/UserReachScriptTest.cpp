// What a user does beyond buttons and boxes, through vbehost: a pop-up menu
// of a control inside a dialog, a label edited, a double-click on a list's
// entry, a click into a text; the Shortcuts and Search window acted on as a
// dialog; the editor's own rename, project removal and lock, its run mode,
// its minimised main window and a closed code window; and test mode.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/VbehostProcess.h"

namespace {

class UserReachScript : public qvtest::VbehostProcess {
protected:
    void SetUp() override {
        qvtest::VbehostProcess::SetUp();
        freshHome();
    }
    // An empty home with the add-in registered in it: where each case of a
    // table that changes the user's files starts.
    void freshHome() {
        std::filesystem::remove_all(m_home);
        ASSERT_NO_FATAL_FAILURE(registerAddin());
    }
    std::filesystem::path addinFolder() const { return m_home / "C" / "Program Files" / "Quorvix"; }
    void shortcutFile(const std::string& text) const {
        std::ofstream(addinFolder() / "DirectAccess.txt", std::ios::binary) << text;
    }
    static bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    static constexpr const char* kOpen = "open examples/Orders\nadvance 600\n";
    // The bar follows the caret at its next poll, twice a second.
    static constexpr const char* kCaret = "caret basOrders 44 5\nadvance 600\n";
};

// A fragment renamed by its pop-up menu's Rename and its label: the label and
// the file take the new name. A name the folder has already (in another
// letter case) is refused in words, and so is a device's name, of which
// Windows makes no file; the label and the file keep the old name.
TEST_F(UserReachScript, FragmentRenamedThroughItsPopUpMenu) {
    static const std::string kLongName(215, 'n');
    static constexpr const char* kRefused =
        "answer msgbox ok \"keeps its name: the file could not be renamed (Bad file name or number)\"\n";
    const struct {
        const char* what;
        const char* answers;  // the script's answers before the dialog
        const char* newName;  // what the label is edited to
        std::vector<const char*> held;
        std::vector<const char*> absent;
    } cases[] = {
        {"a new name",
         "",
         "Text Contained",
         {"    *\"Text Contained\"\n", "\nText Contained.bas\n"},
         {"\nContains Text.bas\n"}},
        {"a name the folder has already",
         "answer msgbox ok \"keeps its name: this folder holds a file named\"\n",
         "split lines",
         {"    *\"Contains Text\"\n", "\nContains Text.bas\nSplit Lines.bas\n"},
         {}},
        // Devices' names, which Windows makes no file of.
        {"a device's name", kRefused, "CON", {"    *\"Contains Text\"\n", "\nContains Text.bas\n"}, {}},
        {"a device's name in lower case", kRefused, "nul", {"    *\"Contains Text\"\n", "\nContains Text.bas\n"}, {}},
        {"a port's name", kRefused, "COM1", {"    *\"Contains Text\"\n", "\nContains Text.bas\n"}, {}},
        // A full path past MAX_PATH, which Windows opens no file by.
        {"a name too long", kRefused, kLongName.c_str(), {"    *\"Contains Text\"\n", "\nContains Text.bas\n"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(freshHome());
        const auto r = runScript(std::string(kFirstStart) + kOpen + kCaret + c.answers +
                                 "dialog frmFragments\n"
                                 "  set tvFiles Fragments\\Strings\n"
                                 "  popup lvList \"Contains Text\" Rename\n"
                                 "  label lvList \"Contains Text\" \"" +
                                 c.newName +
                                 "\"\n"
                                 "  form\n"
                                 "  close\n"
                                 "click \"Quorvan/Insert Fragme&nt...\"\n"
                                 "ls \"C:\\Program Files\\Quorvix\\vbcode\\Fragments\\Strings\"\n");
        ASSERT_EQ(r.code, 0) << r.err;
        for (const char* part : c.held) EXPECT_TRUE(holds(r.out, part)) << r.out;
        for (const char* part : c.absent) EXPECT_FALSE(holds(r.out, part)) << r.out;
    }
}

TEST_F(UserReachScript, PopUpMistakesNameTheLineAndWhatIsThere) {
    const struct {
        const char* action;
        const char* says;
    } cases[] = {
        {"popup lvList \"Contains Text\" Renam", "the pop-up menu has no item \"Renam\" (it has \"Copy for Shortcut\""},
        {"popup lvList \"No Such Fragment\" Rename",
         "it has no item \"No Such Fragment\"; there are \"Contains Text\""},
        // A tree's path joins its nodes' texts by "\", a menu's by "/": the
        // step where the path stops names the nodes there.
        {"set tvFiles Fragments/Strings",
         "it has no node \"Fragments/Strings\" (its nodes' texts are joined by \"\\\"); there are \"Fragments\""},
        {"popup cmdNew x Rename", "it has no nodes or items to right-click"},
        {"label cmdNew x y", "it has no labels to edit"},
        {"clickat rtxtContent \"not in it\"", "its text holds no \"not in it\""},
        {"drag imgSplitter x 0", "'x' is not a whole number"},
    };
    for (const auto& c : cases) {
        const auto r = runScript(std::string(kFirstStart) + kOpen + kCaret +
                                 "dialog frmFragments\n"
                                 "  set tvFiles Fragments\\Strings\n"
                                 "  set lvList \"Contains Text\"\n" +
                                 "  " + c.action + "\n" + "click \"Quorvan/Insert Fragme&nt...\"\n");
        EXPECT_EQ(r.code, 1) << c.action;
        EXPECT_TRUE(holds(r.err, c.says)) << c.action << "\n" << r.err;
        EXPECT_TRUE(holds(r.err, "script.vbh:")) << r.err;
    }
}

TEST_F(UserReachScript, FragmentTextShowsItsColoursAndAClickFindsTheField) {
    const auto r = runScript(std::string(kFirstStart) + kOpen + kCaret +
                             "dialog frmFragments\n"
                             "  set tvFiles Fragments\\Strings\n"
                             "  set lvList \"Contains Text\"\n"
                             "  form\n"
                             "  clickat rtxtContent {STRING:\n"
                             "  close\n"
                             "dialog frmList\n"
                             "  form\n"
                             "  key lstList Esc\n"
                             "click \"Quorvan/Insert Fragme&nt...\"\n");
    ASSERT_EQ(r.code, 0) << r.err;
    // The fragment's text on the rich text box's line, then its keywords by colour.
    EXPECT_TRUE(holds(r.out, "rtxtContent RichTextBox \"")) << r.out;
    EXPECT_TRUE(holds(r.out, "colour &H")) << r.out;
    EXPECT_TRUE(holds(r.out, "\"If\"")) << r.out;
    // The click on the field brought its pick list up.
    EXPECT_TRUE(holds(r.out, "\"<Start Typing>\"")) << r.out;
}

TEST_F(UserReachScript, ShortcutsAndSearchWindowRunsAShortcutAndOpensAHit) {
    shortcutFile("Builders\r\nVariable,procOpenBuilder,Variable\r\n");
    const auto r = runScript(std::string(kFirstStart) + kOpen +
                             "caret basOrders 1 1\n"
                             "advance 600\n"
                             "dialog frmVar\n"
                             "  click cmdCancel\n"
                             "dialog docDirectAccess\n"
                             "  form\n"
                             "  dblclick lstDirectAccess Variable\n"
                             "dialog frmCodeLineTLI\n"
                             "  click cmdCancel\n"
                             "dialog docDirectAccess\n"
                             "  set tabMode Search\n"
                             "  set cboSearchData \"order add\"\n"
                             "  key cboSearchData Enter\n"
                             "  choose lstSearchResult \"OrderAdd (Current Project)\"\n"
                             "  click cmdShowInfo\n"
                             "  dblclick lstSearchResult \"OrderAdd (Current Project)\"\n"
                             "  form\n"
                             "advance 600\n"
                             "explorer\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(holds(r.out, "lstDirectAccess ListBox list \"Builders\" | \"Variable\" | \"\"")) << r.out;
    // The search box keeps its words in its history.
    EXPECT_TRUE(holds(r.out, "tabMode TabStrip tab 2 \" Sea&rch \"")) << r.out;
    EXPECT_TRUE(holds(r.out, "cboSearchData ComboBox \"order add\" list \"order add\"")) << r.out;
    EXPECT_TRUE(holds(r.out, "*\"OrderAdd (Current Project)\"")) << r.out;
    // Show Info went to the procedure: the explorer follows the caret into it.
    EXPECT_TRUE(holds(r.out, "*OrderAdd  [")) << r.out;
}

TEST_F(UserReachScript, ShortcutsWindowThatHidesItselfCannotBeUsed) {
    // A folder where the shortcut list would be: none is read, none written.
    std::filesystem::create_directories(addinFolder() / "DirectAccess.txt");
    for (const char* line : {"search order", "dialog docDirectAccess\n  form"}) {
        const auto r = runScript(std::string(kFirstStart) + kOpen +
                                 "answer msgbox ok \"DirectAccess.txt is a folder, not a file\"\n" + line + "\n");
        EXPECT_EQ(r.code, 1) << line;
        EXPECT_TRUE(holds(r.err, "hid itself")) << line << "\n" << r.err;
    }
}

TEST_F(UserReachScript, ExplorerFollowsARenameAndDropsAClosedProject) {
    const auto r = runScript(std::string(kFirstStart) + kOpen +
                             "caret basOrders 44 5\n"
                             "advance 600\n"
                             "rename basText basStrings\n"
                             "advance 200\n"
                             "advance 200\n"
                             "explorer\n"
                             "modules\n"
                             "project close Orders\n"
                             "advance 600\n"
                             "explorer\n");
    ASSERT_EQ(r.code, 0) << r.err;
    // The tree (its lines hold no tabs) shows the new name only.
    const std::string tree = r.out.substr(0, r.out.find('\t'));
    EXPECT_TRUE(holds(tree, " basStrings  [")) << r.out;
    EXPECT_FALSE(holds(tree, "basText")) << r.out;
    EXPECT_TRUE(holds(r.out, "\nbasStrings\t1\t")) << r.out;
    // After the project closed, the tree is empty: nothing follows the modules' lines.
    EXPECT_EQ(r.out.substr(r.out.find('\n', r.out.rfind('\t')) + 1), "") << r.out;
}

TEST_F(UserReachScript, LockedProjectHidesItsComponentsUntilUnlocked) {
    const auto locked = runScript(std::string(kFirstStart) + kOpen + "project lock\nmodules\n");
    EXPECT_EQ(locked.code, 1);
    EXPECT_TRUE(holds(locked.err, "error 50289")) << locked.err;
    const auto unlocked = runScript(std::string(kOpen) + "project lock\nproject unlock\nmodules\n");
    ASSERT_EQ(unlocked.code, 0) << unlocked.err;
    EXPECT_TRUE(holds(unlocked.out, "basText\t1\t")) << unlocked.out;
}

TEST_F(UserReachScript, EditorCommandsRefuseWhatTheEditorRefuses) {
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"rename basText basOrders", "error 32813"},  // the name is taken
        {"rename basText \"bad name\"", "error 380"},
        {"rename basNone x", "unknown module 'basNone'"},
        {"project close NoSuch", "no project NoSuch is open"},
        {"project open", "'project' takes close|lock|unlock, not 'open'"},
        {"mode fast", "'mode' takes run|break|design, not 'fast'"},
    };
    for (const auto& c : cases) {
        // A failing run leaves the session's registry as it was: each is a first start.
        const auto r = runScript(std::string(kFirstStart) + kOpen + c.line + "\n");
        EXPECT_EQ(r.code, 1) << c.line;
        EXPECT_TRUE(holds(r.err, c.says)) << c.line << "\n" << r.err;
    }
}

TEST_F(UserReachScript, ClassBuilderWritesNothingOutsideDesignMode) {
    const auto r = runScript(std::string(kFirstStart) + kOpen +
                             "mode run\n"
                             "answer msgbox ok \"only in design mode\"\n"
                             "dialog frmClass\n"
                             "  set txtClassName Customer\n"
                             "  click cmdCreate\n"
                             "  form\n"
                             "  click cmdCancel\n"
                             "answer msgbox yes \"without saving\"\n"
                             "click \"Quorvan/Add Cl&ass...\"\n"
                             "modules\n"
                             "mode design\n");
    // The dialog says why and keeps its input; Cancel then closes it.
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(holds(r.out, "Customer\t")) << r.out;
    EXPECT_TRUE(holds(r.out, "txtClassName TextBox \"Customer\"")) << r.out;
}

TEST_F(UserReachScript, TestModeFileIsWrittenBeforeTheAddInConnects) {
    const auto on = runScript(std::string("testmode on\n") + kFirstStart + "bar Quorvan\n");
    ASSERT_EQ(on.code, 0) << on.err;
    EXPECT_TRUE(std::filesystem::exists(addinFolder() / "testing.txt"));
    EXPECT_TRUE(holds(on.out, "Add C&ontrol...")) << on.out;
    const auto off = runScript("testmode off\n");
    ASSERT_EQ(off.code, 0) << off.err;
    EXPECT_FALSE(std::filesystem::exists(addinFolder() / "testing.txt"));
}

TEST_F(UserReachScript, PickerShowsTheBalloonTipOfItsUseBox) {
    const auto shop = m_dir / "Shop.sqlite";
    std::filesystem::copy_file(std::filesystem::path(QV_SOURCE_DIR) / "examples" / "Shop.sqlite", shop);
    const std::string script = std::string(kFirstStart) + kOpen +
                               "caret basOrders 31 5\n"
                               "advance 600\n"
                               "dialog frmObjectName\n"
                               "  form\n"
                               "  close\n"
                               "click \"Quorvan/&Quorvan/Insert &Objectname...\"\n";
    const auto r = run("--host access '" + shop.string() + "' --script '" + writeScript(script).string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(holds(r.out, "\n  tip \"Use:\\n")) << r.out;
}

TEST_F(UserReachScript, MinimisedEditorAndClosedCodeWindow) {
    const auto r = runScript(std::string(kFirstStart) + kOpen + kCaret +
                             "closepane basOrders\n"
                             "editor minimize\n"
                             "editor restore\n");
    ASSERT_EQ(r.code, 0) << r.err;
}

}  // namespace
