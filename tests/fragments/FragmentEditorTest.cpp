// The Fragment Editor driven as the user drives it: a new fragment written
// with typed fields and saved through the save dialog, an existing one edited
// and saved in place (the file checked byte for byte), the files it must not
// touch, and the size it remembers.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/win/FileSystem.h"
#include "src/base/basErrHandler.h"
#include "src/base/modCodeFolders.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/editor/frmList.h"
#include "src/fragments/frmFragmentEditor.h"
#include "src/model/basGlobal_tables.h"
#include "src/resources/Resources.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/support/TestVbe.h"

using namespace quorvix;

namespace {

class FragmentEditorTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        resources::install();
        modIniVarsQuorvan::SettingsDefaultsSet();
        basErrHandler::reportLogClear();
        basGlobal::symbolTables() = {};
        t = std::make_unique<qvtest::TestVbe>(qvtest::TestVbe().withStdModule("Module1", ""));
        g().gVBE = t->vbe();
        folder = modCodeFolders::FragmentsFolder() + "\\Loops";
        std::filesystem::create_directories(linux(folder));
    }
    void TearDown() override {
        ui::Unload(ui::defaultInstance<frmFragmentEditor>());
        g().gVBE = nullptr;
    }
    frmFragmentEditor& open(const std::string& file) {
        auto& f = ui::defaultInstance<frmFragmentEditor>();
        ui::Load(f);
        f.init(folder, file);
        f.Show(vb::vbModeless);
        return f;
    }
    // Insert with a list item; the type list answered with `type` ("" = Esc).
    // then: what the user is asked after the list (the name prompt).
    void insertItem(frmFragmentEditor& f, const std::string& item, const std::string& type,
                    const std::function<void()>& then = {}) {
        if (item == "{VARIABLE}" || item == "{VARIABLE (NAMED)}") {
            user.onForm<frmList>("frmList", [type](frmList& l, ui::UserActions& u) {
                if (type.empty()) {
                    u.pressKey(l.lstList, "Esc");
                } else {
                    u.doubleClickEntry(l.lstList, type);
                }
            });
        }
        if (then) then();
        u().choose(f.lstList, item);
        u().click(f.cmdInsert);
    }
    ui::UserActions& u() { return user.actions(); }
    static std::vector<std::string> reports() { return basErrHandler::reportLog(); }

    ScriptedUser user;
    std::unique_ptr<qvtest::TestVbe> t;
    std::string folder;
};

TEST_F(FragmentEditorTest, NewFragmentGetsTypedFieldsAndIsSavedAsChosen) {
    auto& f = open("");
    EXPECT_EQ(f.Caption(), "Fragment Editor");
    EXPECT_EQ(f.cmdSave.Caption(), "&Save As");
    ASSERT_EQ(f.lstList.ListCount(), 19);
    EXPECT_EQ(f.lstList.List(0), "{VARIABLE}");
    EXPECT_EQ(f.lstList.List(18), "<begin_of_bottom>");
    EXPECT_EQ(f.lstList.ListIndex(), -1);

    // An empty new fragment is not saved: no dialog comes up.
    u().click(f.cmdSave);

    u().type(f.txtContent, "For ");
    insertItem(f, "{VARIABLE}", "Long");
    u().type(f.txtContent, " = 1 To ");
    insertItem(f, "{VARIABLE (NAMED)}", "String", [&] { user.expectInputBox("strName", "Name of variable"); });
    // The type list dismissed, or the name prompt cancelled: nothing goes in.
    insertItem(f, "{VARIABLE}", "");
    insertItem(f, "{VARIABLE (NAMED)}", "Long", [&] { user.expectInputBoxCancel("Name of variable"); });
    // An empty name confirmed with OK is taken.
    insertItem(f, "{VARIABLE (NAMED)}", "Integer", [&] { user.expectInputBox("", "Name of variable"); });
    u().type(f.txtContent, "\r\n");
    insertItem(f, "<cursor>", "");
    EXPECT_EQ(f.txtContent.Text(), "For {LONG} = 1 To {STRING:strName}{INTEGER:}\r\n<cursor>");
    ASSERT_EQ(user.inputBoxes().size(), 3u);
    EXPECT_EQ(user.inputBoxes()[0].title, "Quorvan");

    const std::string target = folder + "\\Count.bas";
    user.expectFileDialog(target);
    u().click(f.cmdSave);
    EXPECT_EQ(get(target), "For {LONG} = 1 To {STRING:strName}{INTEGER:}\r\n<cursor>");
    ASSERT_FALSE(user.fileDialogs().empty());
    EXPECT_EQ(user.fileDialogs().back().initialDir, folder);
    // Still new: a further save asks again; cancelled, nothing is written.
    EXPECT_EQ(f.fullName(), "");
    u().type(f.txtContent, "x");
    user.expectFileDialogCancel();
    u().click(f.cmdSave);
    EXPECT_EQ(get(target), "For {LONG} = 1 To {STRING:strName}{INTEGER:}\r\n<cursor>");
    EXPECT_TRUE(f.Visible() || ui::Forms().find("frmFragmentEditor"));
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

TEST_F(FragmentEditorTest, InsertWithoutAnItemStillReplacesTheSelection) {
    auto& f = open("");
    f.txtContent.Text("keep THIS");
    f.txtContent.SelStart(5);
    f.txtContent.SelLength(4);
    u().click(f.cmdInsert);
    EXPECT_EQ(f.txtContent.Text(), "keep ");
}

TEST_F(FragmentEditorTest, ExistingFragmentIsSavedInPlaceByteForByte) {
    put(folder + "\\Loop.bas", "Do\r\n    x = x + 1\r\nLoop");
    auto& f = open("Loop.bas");
    EXPECT_EQ(f.Caption(), "Loop.bas (edit)");
    EXPECT_EQ(f.cmdSave.Caption(), "&Save");
    EXPECT_TRUE(f.cmdSave.Enabled());
    // Read line by line: the last line gets its CR LF too.
    EXPECT_EQ(f.txtContent.Text(), "Do\r\n    x = x + 1\r\nLoop\r\n");
    f.txtContent.SelStart(0);
    u().type(f.txtContent, "' counts\r\n");
    u().click(f.cmdSave);
    EXPECT_EQ(get(folder + "\\Loop.bas"), "' counts\r\nDo\r\n    x = x + 1\r\nLoop\r\n");
    // Saved again without a question; no file is left beside it.
    f.txtContent.SelStart(static_cast<long>(f.txtContent.Text().size()));
    u().type(f.txtContent, "' done");
    u().click(f.cmdSave);
    EXPECT_EQ(get(folder + "\\Loop.bas"), "' counts\r\nDo\r\n    x = x + 1\r\nLoop\r\n' done");
    EXPECT_FALSE(exists(folder + "\\Loop.bas.new"));
    EXPECT_EQ(user.fileDialogs().size(), 0u);
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// A character the file's encoding cannot hold is never written as '?': the
// save is refused in words and the file stays as it was. A new fragment is
// written in Windows-1252.
TEST_F(FragmentEditorTest, ACharacterTheFileCannotHoldIsRefusedInWords) {
    put(folder + "\\Cafe.bas", "' caf\xE9\r\nDebug.Print 1\r\n");
    auto& f = open("Cafe.bas");
    EXPECT_EQ(f.txtContent.Text(), "' caf\xC3\xA9\r\nDebug.Print 1\r\n");
    f.txtContent.SelStart(static_cast<long>(f.txtContent.Text().size()));
    u().type(f.txtContent, "' Omega \xCE\xA9");
    user.expectMsgBox(
        "The fragment \"Cafe\" was not saved: the character \"\xCE\xA9\" on line 3 cannot be written in "
        "Windows-1252, the file's encoding. Remove or replace that character.");
    u().click(f.cmdSave);
    EXPECT_EQ(get(folder + "\\Cafe.bas"), "' caf\xE9\r\nDebug.Print 1\r\n");
    EXPECT_FALSE(exists(folder + "\\Cafe.bas.new"));
    ASSERT_FALSE(user.msgBoxes().empty());
    EXPECT_EQ(user.msgBoxes().back().title, "Cafe.bas (edit)");
    ui::Unload(f);

    auto& fresh = open("");
    u().type(fresh.txtContent, "' \xE6\x97\xA5\xE6\x9C\xAC");
    user.expectFileDialog(folder + "\\Japan.bas");
    user.expectMsgBox("The fragment \"Japan\" was not saved: the character \"\xE6\x97\xA5\" on line 1");
    u().click(fresh.cmdSave);
    EXPECT_FALSE(exists(folder + "\\Japan.bas"));
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// A Linux folder may hold "Case.bas" beside "case.bas": the save replaces
// the one fragment and leaves the other.
TEST_F(FragmentEditorTest, SaveReplacesTheOneFragmentOfTwoSpellings) {
    put(folder + "\\Case.bas", "Select Case x\r\nEnd Select\r\n");
    put(folder + "\\case.bas", "' the other\r\n");
    auto& f = open("Case.bas");
    f.txtContent.SelStart(0);
    u().type(f.txtContent, "' cases\r\n");
    u().click(f.cmdSave);
    EXPECT_EQ(get(folder + "\\Case.bas"), "' cases\r\nSelect Case x\r\nEnd Select\r\n");
    EXPECT_EQ(get(folder + "\\case.bas"), "' the other\r\n");
    EXPECT_FALSE(exists(folder + "\\Case.bas.new"));
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

TEST_F(FragmentEditorTest, FailedSaveLeavesTheFragmentAsItWas) {
    put(folder + "\\Loop.bas", "Do\r\nLoop\r\n");
    auto& f = open("Loop.bas");
    // Windows writes over no read-only file: the save fails, the fragment
    // stays as it was and no scratch file stays behind.
    vb::SetAttr(folder + "\\Loop.bas", vb::vbReadOnly);
    u().type(f.txtContent, "changed");
    u().click(f.cmdSave);
    EXPECT_EQ(get(folder + "\\Loop.bas"), "Do\r\nLoop\r\n");
    EXPECT_EQ(vb::Dir(folder + "\\*.*"), "Loop.bas");
    EXPECT_EQ(vb::Dir(), "");
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_NE(reports()[0].find("frmFragmentEditor.cmdSave_Click"), std::string::npos) << reports()[0];
    EXPECT_NE(f.txtContent.Text().find("changed"), std::string::npos);  // the user's text is still there
}

// A target Windows writes no file at is refused as Export refuses it: in
// words naming the file, through the error reporter, with nothing written. A
// name Windows makes no file of (a device name, a character it takes in no
// name, a path past MAX_PATH) or a read-only, hidden or system file chosen in
// the Save As dialog, answered Yes to its Replace question; the same files
// saved in place. A system file keeps its bytes and its attribute.
TEST_F(FragmentEditorTest, ATargetWindowsWritesNoFileAtIsRefusedNamingIt) {
    const std::string longName = folder + "\\" + std::string(260 - folder.size() - 5, 'x') + ".bas";
    ASSERT_EQ(longName.size(), 260u);
    const struct {
        std::string target;
        int attribute;  // -1: no file there
        std::string says;
    } cases[] = {
        {folder + "\\aux.bas", -1, "52: Bad file name or number: '" + folder + "\\aux.bas'"},
        {folder + "\\Lo|op.bas", -1, "52: Bad file name or number: '" + folder + "\\Lo|op.bas'"},
        {longName, -1, "52: Bad file name or number: '" + longName + "'"},
        {folder + "\\Loop.bas", vb::vbReadOnly, "75: Path/File access error: '" + folder + "\\Loop.bas' is read-only"},
        {folder + "\\Loop.bas", vb::vbHidden, "75: Path/File access error: '" + folder + "\\Loop.bas' is hidden"},
        {folder + "\\Loop.bas", vb::vbSystem,
         "75: Path/File access error: '" + folder + "\\Loop.bas' is a system file"},
    };
    for (const bool saveAs : {true, false}) {
        for (const auto& c : cases) {
            if (!saveAs && c.attribute < 0) continue;  // only a file that is there is saved in place
            SCOPED_TRACE(c.target + (saveAs ? " (Save As)" : " (Save)"));
            basErrHandler::reportLogClear();
            if (c.attribute >= 0) put(c.target, "Do\r\nLoop\r\n");
            // Opened while it reads, then marked.
            auto& f = open(saveAs ? "" : "Loop.bas");
            if (c.attribute >= 0) vb::SetAttr(c.target, c.attribute);
            u().type(f.txtContent, "changed");
            if (saveAs) {
                user.expectFileDialog(c.target);
                if (c.attribute >= 0) user.expectMsgBox("already exists", vb::vbYes);
            }
            u().click(f.cmdSave);
            EXPECT_EQ(reports(), std::vector<std::string>{c.says + " | frmFragmentEditor.cmdSave_Click"});
            if (c.attribute >= 0) {
                EXPECT_EQ(get(c.target), "Do\r\nLoop\r\n");
                EXPECT_EQ(vb::GetAttr(c.target), c.attribute);
                vb::SetAttr(c.target, vb::vbNormal);
                vb::Kill(c.target);
            }
            EXPECT_EQ(vb::Dir(folder + "\\*.*", vb::vbHidden | vb::vbSystem), "");
            ui::Unload(f);
        }
    }
}

// A file beside the fragment named as a scratch file once was ("Loop.bas.new",
// the user's notes, hidden or not, even a folder) is the user's: the save
// writes through a scratch file of its own making and leaves it as it was.
TEST_F(FragmentEditorTest, AFileBesideTheFragmentIsNeverTakenForTheScratchFile) {
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        std::function<void(const std::string&)> check;
    } cases[] = {
        {"the user's notes", [&](const std::string& p) { put(p, "my notes"); },
         [&](const std::string& p) { EXPECT_EQ(get(p), "my notes"); }},
        {"hidden notes",
         [&](const std::string& p) {
             put(p, "hidden notes");
             vb::SetAttr(p, vb::vbHidden);
         },
         [&](const std::string& p) {
             EXPECT_EQ(get(p), "hidden notes");
             EXPECT_NE(vb::GetAttr(p) & vb::vbHidden, 0);
         }},
        {"a folder", [&](const std::string& p) { std::filesystem::create_directories(linux(p)); },
         [&](const std::string& p) { EXPECT_TRUE(std::filesystem::is_directory(linux(p))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put(folder + "\\Loop.bas", "Do\r\nLoop\r\n");
        c.make(folder + "\\Loop.bas.new");
        auto& f = open("Loop.bas");
        f.txtContent.SelStart(0);
        u().type(f.txtContent, "' counts\r\n");
        u().click(f.cmdSave);
        EXPECT_EQ(get(folder + "\\Loop.bas"), "' counts\r\nDo\r\nLoop\r\n");
        c.check(folder + "\\Loop.bas.new");
        EXPECT_EQ(vb::Dir(folder + "\\*.tmp"), "");
        ui::Unload(f);
        std::filesystem::remove_all(linux(folder + "\\Loop.bas.new"));
    }
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// A fragment that cannot be read (hidden, gone, a link to a file that is
// gone) is said to the user in plain words, as the Fragment Builder says it,
// not logged as a fault of the add-in; Save is not offered, so the empty box
// is never written over the user's file.
TEST_F(FragmentEditorTest, UnreadFragmentIsSaidAndNotOfferedForSaving) {
    put(folder + "\\Hidden.bas", "Do\r\nLoop\r\n");
    vb::SetAttr(folder + "\\Hidden.bas", vb::vbHidden);
    std::filesystem::create_symlink(linux(folder + "\\Nowhere\\Gone.bas"), linux(folder + "\\Lost.bas"));
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"Hidden.bas", "The fragment \"Hidden\" cannot be read (File not found)."},
        {"Gone.bas", "The fragment \"Gone\" cannot be read (File not found)."},
        {"Lost.bas", "The fragment \"Lost\" cannot be read (Path/File access error)."},
    };
    for (const auto& c : cases) {
        user.expectMsgBox(c.message);
        auto& f = open(c.file);
        EXPECT_EQ(user.pending(), 0u) << c.file;
        EXPECT_EQ(f.txtContent.Text(), "") << c.file;
        EXPECT_FALSE(f.cmdSave.Enabled()) << c.file;
        ui::Unload(f);
    }
    EXPECT_EQ(reports(), std::vector<std::string>{});
    vb::SetAttr(folder + "\\Hidden.bas", vb::vbNormal);
    EXPECT_EQ(get(folder + "\\Hidden.bas"), "Do\r\nLoop\r\n");
    EXPECT_FALSE(exists(folder + "\\Gone.bas"));
    // A readable fragment opened next has Save back.
    put(folder + "\\Loop.bas", "Do\r\nLoop\r\n");
    EXPECT_TRUE(open("Loop.bas").cmdSave.Enabled());
}

TEST_F(FragmentEditorTest, SizeAndSplitterAreRememberedAndTheWindowSnapsBack) {
    auto& f = open("");
    f.Width(12000);
    f.Height(6000);
    // The list is as wide as the room right of the strip; the buttons sit at
    // the bottom, Insert at the right.
    EXPECT_EQ(f.lstList.Width(), 12000 - (6540 + 50));
    EXPECT_EQ(f.lstList.Height(), 6000 - (4455 - 3960));
    EXPECT_EQ(f.imgSplitter.Height(), f.lstList.Height());
    EXPECT_EQ(f.ScaleHeight() - f.cmdClose.Top(), 4455 - 4080);
    EXPECT_EQ(f.cmdSave.Top(), f.cmdClose.Top());
    EXPECT_EQ(f.cmdInsert.Left(), 12000 - 1338);
    u().mouseDown(f.imgSplitter, 1, 0, 0, 0);
    u().mouseMove(f.imgSplitter, 1, 0, -2540, 0);
    u().mouseUp(f.imgSplitter, 1, 0, 0, 0);
    EXPECT_EQ(f.imgSplitter.Left(), 4000);
    EXPECT_EQ(f.txtContent.Width(), 4000);
    EXPECT_EQ(f.lstList.Left(), 4050);
    ui::Unload(f);

    auto& again = open("");
    EXPECT_EQ(again.Width(), 12000);
    EXPECT_EQ(again.Height(), 6000);
    EXPECT_EQ(again.imgSplitter.Left(), 4000);
    EXPECT_EQ(again.txtContent.Width(), 4000);

    // Too small for its buttons: back to 4.5 button widths and 4 heights.
    again.Width(1000);
    again.Height(500);
    EXPECT_GE(again.ScaleWidth(), 4.5 * 1125);
    EXPECT_EQ(again.Height(), 4 * 350);
}

}  // namespace
