// The fragment library on disk: shortcut files (made, read, re-rooted when
// the library moved), the names the lists show, and the default library a
// fresh install gets.

#include <gtest/gtest.h>

#include <string>

#include "platform/win/WshShell.h"
#include "src/base/DefaultFiles.h"
#include "src/base/basErrHandler.h"
#include "src/base/modCodeFolders.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/fragments/FragmentFiles.h"
#include "src/resources/Resources.h"
#include "tests/base/ShellTestSupport.h"

using namespace quorvix;

namespace {

class FragmentFilesTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        resources::install();
        modIniVarsQuorvan::SettingsDefaultsSet();
        basErrHandler::reportLogClear();
        root = modCodeFolders::FragmentsFolder();
    }
    std::string linkTarget(const std::string& link) {
        win::WshShell shell;
        return shell.CreateShortcut(link)->TargetPath();
    }
    void linkTo(const std::string& link, const std::string& target) {
        std::filesystem::create_directories(linux(link).parent_path());
        win::WshShell shell;
        auto s = shell.CreateShortcut(link);
        s->TargetPath(target);
        s->Save();
    }
    std::string root;
};

TEST_F(FragmentFilesTest, ShortcutIsNamedAfterItsTargetAndReadBack) {
    put(root + "\\Strings\\Trim.bas", "x = Trim(x)\r\n");
    put(root + "\\Favourites\\keep.txt", "");
    bool done = false;
    FragmentFiles::CreateShortCut(root + "\\Strings\\Trim.bas", root + "\\Favourites", done);
    EXPECT_TRUE(done);
    const std::string link = root + "\\Favourites\\Trim.bas.lnk";
    ASSERT_TRUE(exists(link));
    EXPECT_EQ(FragmentFiles::ShortCutTargetPath(link), root + "\\Strings\\Trim.bas");
    // Made again: the link is replaced, not doubled.
    FragmentFiles::CreateShortCut(root + "\\Strings\\Trim.bas", root + "\\Favourites\\", done);
    EXPECT_TRUE(done);
    EXPECT_EQ(FragmentFiles::ShortCutTargetPath(link), root + "\\Strings\\Trim.bas");

    // A missing target or folder makes nothing and reports nothing.
    FragmentFiles::CreateShortCut(root + "\\Strings\\Gone.bas", root + "\\Favourites", done);
    EXPECT_FALSE(done);
    FragmentFiles::CreateShortCut(root + "\\Strings\\Trim.bas", root + "\\NoSuchFolder", done);
    EXPECT_FALSE(done);
    EXPECT_FALSE(exists(root + "\\NoSuchFolder"));
    EXPECT_FALSE(exists(root + "\\Favourites\\Gone.bas.lnk"));
    EXPECT_EQ(FragmentFiles::ShortCutTargetPath(root + "\\Favourites\\Gone.bas.lnk"), "");
    EXPECT_TRUE(basErrHandler::reportLog().empty());
}

TEST_F(FragmentFilesTest, TargetsOfAMovedLibraryAreReRootedOnDisk) {
    struct Case {
        const char* stored;
        std::string expected;
        bool rewritten;
    };
    const Case cases[] = {
        // Another drive's library: the part after the last "\Fragments\" kept.
        {"D:\\Old\\vbcode\\Fragments\\Errors\\Trap.bas", root + "\\Errors\\Trap.bas", true},
        {"D:\\Fragments\\x\\FRAGMENTS\\Loops\\Up.bas", root + "\\Loops\\Up.bas", true},
        // No "\Fragments\" in the path: returned as it is, the link untouched.
        {"D:\\Elsewhere\\Trap.bas", "D:\\Elsewhere\\Trap.bas", false},
        // A plain prefix test: "FragmentsOld" begins with the fragments folder.
        {"C:\\Program Files\\Quorvix\\vbcode\\FragmentsOld\\Fragments\\A.bas",
         "C:\\Program Files\\Quorvix\\vbcode\\FragmentsOld\\Fragments\\A.bas", false},
        // Already in the library, letters in another case: left alone.
        {"c:\\program files\\quorvix\\vbcode\\fragments\\A.bas", "c:\\program files\\quorvix\\vbcode\\fragments\\A.bas",
         false},
    };
    for (const Case& c : cases) {
        const std::string link = root + "\\Links\\A.bas.lnk";
        linkTo(link, c.stored);
        EXPECT_EQ(FragmentFiles::ShortCutTargetPath(link), c.expected) << c.stored;
        EXPECT_EQ(linkTarget(link), c.rewritten ? c.expected : std::string(c.stored)) << c.stored;
    }
}

TEST_F(FragmentFilesTest, RerootNeedsAFragmentsFolderInThePath) {
    std::string path = "D:\\Other\\Trap.bas";
    bool done = true;
    FragmentFiles::FragmentsPathReroot(path, done);
    EXPECT_FALSE(done);
    EXPECT_EQ(path, "D:\\Other\\Trap.bas");
    path = "\\\\server\\share\\Fragments\\Trap.bas";
    FragmentFiles::FragmentsPathReroot(path, done);
    EXPECT_TRUE(done);
    EXPECT_EQ(path, root + "\\Trap.bas");
}

TEST_F(FragmentFilesTest, ListNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"Trim.bas", "Trim"},       {"Trim.bas.lnk", "Trim"},       {"Trim.BAS.LNK", "Trim"},
        {"Read.Me.bas", "Read.Me"}, {"Notes.txt.lnk", "Notes.txt"}, {"NoExtension", "NoExtension"},
    };
    for (auto [file, name] : cases) EXPECT_EQ(FragmentFiles::ListName(file), name) << file;
    EXPECT_TRUE(FragmentFiles::IsShortcutName("a.bas.LNK"));
    EXPECT_FALSE(FragmentFiles::IsShortcutName("a.bas"));
}

TEST_F(FragmentFilesTest, FreshInstallGetsALibraryAndKeepsTheUsersFiles) {
    ASSERT_TRUE(modCodeFolders::CodeFoldersCreate());
    for (const auto& [name, text] : DefaultFiles::defaultFragments()) {
        const std::string path = root + "\\" + name;
        ASSERT_TRUE(exists(path)) << name;
        EXPECT_EQ(get(path), text) << name;
    }
    // The user edits a fragment, deletes one, renames one, deletes a folder
    // of them and the collection-class template: the next starts leave all
    // of it as the user left it.
    put(root + "\\Files\\Read Lines.bas", "' mine\r\n");
    std::filesystem::remove(linux(root + "\\Strings\\Split Lines.bas"));
    std::filesystem::rename(linux(root + "\\Strings\\Contains Text.bas"), linux(root + "\\Strings\\Has Text.bas"));
    std::filesystem::remove_all(linux(root + "\\Loops"));
    std::filesystem::remove(linux(modCodeFolders::CollectionClassTemplateFile()));
    for (int start = 0; start < 2; ++start) ASSERT_TRUE(modCodeFolders::CodeFoldersCreate());
    EXPECT_EQ(get(root + "\\Files\\Read Lines.bas"), "' mine\r\n");
    EXPECT_FALSE(exists(root + "\\Strings\\Split Lines.bas"));
    EXPECT_FALSE(exists(root + "\\Strings\\Contains Text.bas"));
    EXPECT_TRUE(exists(root + "\\Strings\\Has Text.bas"));
    EXPECT_FALSE(exists(root + "\\Loops"));
    EXPECT_FALSE(exists(modCodeFolders::CollectionClassTemplateFile()));
    // A base folder named anew is a library first made: it gets the defaults.
    g().gSettings[57] = "\\code2\\";
    ASSERT_TRUE(modCodeFolders::CodeFoldersCreate());
    EXPECT_TRUE(exists(modCodeFolders::PathCombine({modCodeFolders::FragmentsFolder(), "Strings\\Split Lines.bas"})));
}

}  // namespace
