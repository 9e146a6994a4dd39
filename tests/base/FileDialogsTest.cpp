// The Open and Save As dialogs (ComDlg) and the folder browser: what the
// dialog is asked with, and how its answer is split into the results.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/win/CommonDialog.h"
#include "platform/win/FileSystem.h"
#include "src/base/ComDlg.h"
#include "src/base/basErrHandler.h"
#include "src/base/modFolderChoose.h"
#include "tests/support/ui/ScriptedUser.h"

using namespace quorvix;

namespace {

using Names = std::vector<std::string>;

struct FileDialogs : ::testing::Test {
    platform::Machine machine;
    ScriptedUser user;
};

TEST_F(FileDialogs, TheChoiceIsSplitIntoFolderNamesTitlesAndExtension) {
    struct Case {
        const char* what;
        bool multi;
        Names chosen;  // none: Cancel
        bool shown;
        std::string fileName, fileTitle, directory, extension;
        Names fileNames, fileTitles;
    } cases[] = {
        {"one file in a folder",
         false,
         {"C:\\Code\\Orders.Bas"},
         true,
         "C:\\Code\\Orders.Bas",
         "Orders.Bas",
         "C:\\Code",
         "Bas",
         {"C:\\Code\\Orders.Bas"},
         {"Orders.Bas"}},
        {"one file in a drive's root",
         false,
         {"D:\\x.bas"},
         true,
         "D:\\x.bas",
         "x.bas",
         "D:\\",
         "bas",
         {"D:\\x.bas"},
         {"x.bas"}},
        {"a name without an extension",
         false,
         {"C:\\Code\\README"},
         true,
         "C:\\Code\\README",
         "README",
         "C:\\Code",
         "",
         {"C:\\Code\\README"},
         {"README"}},
        {"several files",
         true,
         {"C:\\Code\\a.bas", "C:\\Code\\b.bas"},
         true,
         "",
         "",
         "C:\\Code",
         "",
         {"C:\\Code\\a.bas", "C:\\Code\\b.bas"},
         {"a.bas", "b.bas"}},
        {"several files in a drive's root",
         true,
         {"D:\\a.bas", "D:\\b.bas"},
         true,
         "",
         "",
         "D:\\",
         "",
         {"D:\\a.bas", "D:\\b.bas"},
         {"a.bas", "b.bas"}},
        {"several files, one from another folder",
         true,
         {"C:\\Code\\a.bas", "C:\\Old\\c.bas"},
         true,
         "",
         "",
         "C:\\Code",
         "",
         {"C:\\Code\\a.bas", "C:\\Old\\c.bas"},
         {"a.bas", "C:\\Old\\c.bas"}},
        {"one file where several were allowed",
         true,
         {"C:\\Code\\a.cls"},
         true,
         "C:\\Code\\a.cls",
         "a.cls",
         "C:\\Code",
         "cls",
         {"C:\\Code\\a.cls"},
         {"a.cls"}},
        {"cancelled", true, {}, false, "C:\\start.bas", "", "", "", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ComDlg dlg;
        dlg.AllowMultiSelect(c.multi);
        dlg.FileName("C:\\start.bas");
        if (c.chosen.empty())
            user.expectFileDialogCancel();
        else
            user.expectFileDialog(c.chosen);
        EXPECT_EQ(dlg.ShowOpen(), c.shown);
        EXPECT_EQ(dlg.FileName(), c.fileName);
        EXPECT_EQ(dlg.FileTitle(), c.fileTitle);
        EXPECT_EQ(dlg.Directory(), c.directory);
        EXPECT_EQ(dlg.Extension(), c.extension);
        EXPECT_EQ(dlg.FileNames(), c.fileNames);
        EXPECT_EQ(dlg.FileTitles(), c.fileTitles);
        EXPECT_EQ(user.fileDialogs().back().fileName, "C:\\start.bas");
    }
}

TEST_F(FileDialogs, TheDialogIsAskedWithTheSettings) {
    ComDlg dlg;
    // At creation: the read-only box hidden, explorer style, long names.
    EXPECT_EQ(dlg.flags(), 0x280004);
    dlg.DialogTitle("Import File");
    dlg.Filter("Modules (*.bas)|*.bas|Classes (*.cls)|*.cls");
    dlg.FilterIndex(1);
    dlg.Directory("C:\\Code");
    dlg.Extension(".Bas");
    EXPECT_EQ(dlg.defaultExtension(), "bas");
    dlg.Extension("text.file");
    EXPECT_EQ(dlg.defaultExtension(), "tex");
    dlg.Extension(".BAS");
    dlg.RestoreCurDir(true);
    dlg.ExistFlags(win::OFN_FILEMUSTEXIST);
    dlg.ExistFlags(0);  // adds nothing and takes nothing away
    dlg.CheckBoxSelected(true);
    dlg.FileName("Module1.bas");
    dlg.FileName(std::string(261, 'x'));  // would not fit the dialog's buffer: ignored
    user.expectFileDialog({"C:\\Code\\Classes\\Orders.cls"}, 2);
    ASSERT_TRUE(dlg.ShowOpen());

    const auto& asked = user.fileDialogs().at(0);
    EXPECT_FALSE(asked.save);
    EXPECT_EQ(asked.title, "Import File");
    EXPECT_EQ(asked.filter, "Modules (*.bas)|*.bas|Classes (*.cls)|*.cls");
    EXPECT_EQ(asked.filterIndex, 1);
    EXPECT_EQ(asked.initialDir, "C:\\Code");
    EXPECT_EQ(asked.defaultExt, "bas");
    EXPECT_EQ(asked.fileName, "Module1.bas");
    // A box that starts ticked is shown.
    EXPECT_EQ(asked.flags, static_cast<long>(win::OFN_READONLY | win::OFN_NOCHANGEDIR | win::OFN_FILEMUSTEXIST |
                                             win::OFN_EXPLORER | win::OFN_LONGNAMES));
    EXPECT_TRUE(dlg.CheckBoxSelected());
    EXPECT_EQ(dlg.FilterIndex(), 2);
    EXPECT_EQ(dlg.Filter(), "Classes (*.cls)|*.cls");

    // The next dialog of the object starts on the previous choice; a name of
    // 260 characters still fits.
    user.expectFileDialogCancel();
    EXPECT_FALSE(dlg.ShowOpen());
    EXPECT_EQ(user.fileDialogs().at(1).fileName, "C:\\Code\\Classes\\Orders.cls");
    const std::string longest = "C:\\" + std::string(253, 'n') + ".bas";
    ASSERT_EQ(longest.size(), 260u);
    dlg.FileName(longest);
    user.expectFileDialogCancel();
    dlg.ShowOpen();
    EXPECT_EQ(user.fileDialogs().at(2).fileName, longest);
    // Chosen, it fills the buffer to its one NUL, which is no part of it.
    user.expectFileDialog(longest);
    ASSERT_TRUE(dlg.ShowSave());
    EXPECT_EQ(dlg.FileName(), longest);
    EXPECT_EQ(dlg.FileTitle(), std::string(253, 'n') + ".bas");
}

TEST_F(FileDialogs, TheFilterReadsBackThePairChosen) {
    struct Case {
        std::function<void(ComDlg&)> set;
        long index;
        std::string read;
    } cases[] = {
        {[](ComDlg& d) { d.Filter("Modules (*.bas)|*.bas"); }, 1, "Modules (*.bas)|*.bas"},
        {[](ComDlg& d) {
             d.Filter(Names{"Text|*.txt", "All|*.*"});
         },
         2, "All|*.*"},
        {[](ComDlg& d) {
             d.Filter(Names{"Text", "*.txt"});
         },
         1, "Text|*.txt"},
        {[](ComDlg& d) { d.Filter("Text|*.txt"); }, 0, ""},
        {[](ComDlg& d) { d.Filter("Text|*.txt"); }, 2, ""},  // no such pair
        {[](ComDlg&) {}, 1, ""},
    };
    for (const auto& c : cases) {
        ComDlg dlg;
        c.set(dlg);
        dlg.FilterIndex(c.index);
        EXPECT_EQ(dlg.Filter(), c.read) << c.index;
    }
}

TEST_F(FileDialogs, SaveAsIsOneFileWithTheOverwritePrompt) {
    ComDlg dlg;
    dlg.AllowMultiSelect(true);
    dlg.Extension("bas");
    vb::MkDir("C:\\Out");  // the dialog saves only into a folder that is there
    user.expectFileDialog(std::string("C:\\Out\\basOrders"));
    ASSERT_TRUE(dlg.ShowSave());
    const auto& asked = user.fileDialogs().at(0);
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.flags & static_cast<long>(win::OFN_ALLOWMULTISELECT), 0);
    EXPECT_EQ(asked.flags & static_cast<long>(win::OFN_OVERWRITEPROMPT | win::OFN_PATHMUSTEXIST),
              static_cast<long>(win::OFN_OVERWRITEPROMPT | win::OFN_PATHMUSTEXIST));
    // The default extension goes onto a name typed without one.
    EXPECT_EQ(dlg.FileName(), "C:\\Out\\basOrders.bas");
    EXPECT_EQ(dlg.Extension(), "bas");
    EXPECT_EQ(dlg.Directory(), "C:\\Out");
}

TEST_F(FileDialogs, TheFolderBrowserOpensOnTheStartFolder) {
    vb::MkDir("C:\\Code");  // the browser chooses only a folder that is there
    vb::MkDir("C:\\Code\\Library");
    user.expectFolderDialog("C:\\Code\\Library");
    EXPECT_EQ(modFolderChoose::BrowseForFolder("Library folder", "C:\\Code", 0), "C:\\Code\\Library");
    user.expectFolderDialogCancel();
    EXPECT_EQ(modFolderChoose::BrowseForFolder("", "D:\\", 0), "");
    ASSERT_EQ(user.folderDialogs().size(), 2u);
    EXPECT_EQ(user.folderDialogs()[0].title, "Library folder");
    EXPECT_EQ(user.folderDialogs()[0].initialPath, "C:\\Code");
    EXPECT_EQ(user.folderDialogs()[1].initialPath, "D:\\");
    EXPECT_TRUE(basErrHandler::reportLog().empty());
}

}  // namespace
