// Paths, folder tokens and the code folders; clsFile and clsFolder.

#include <gtest/gtest.h>

#include "platform/win/FileSystem.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/clsFile.h"
#include "src/base/clsFolder.h"
#include "src/base/modCodeFolders.h"
#include "src/base/modIniVarsQuorvan.h"
#include "tests/base/ShellTestSupport.h"

using namespace quorvix;
using namespace quorvix::modCodeFolders;

namespace {

class Folders : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        vb::App().Path = "C:\\Add";
        std::filesystem::create_directories(linux("C:\\Add"));
        modIniVarsQuorvan::SettingsDefaultsSet();
    }
    void setting(int n, const std::string& v) { g().gSettings[static_cast<size_t>(n)] = v; }
};

TEST_F(Folders, PathCombine) {
    struct Case {
        std::vector<std::string> parts;
        const char* result;
    } cases[] = {
        {{"C:\\Add", "\\vbcode\\"}, "C:\\Add\\vbcode\\"},
        {{"C:\\Add\\", "Fragments"}, "C:\\Add\\Fragments"},
        {{"", "\\x"}, "x"},
        {{"C:\\a", "\\\\b", "c\\"}, "C:\\a\\b\\c\\"},
        {{"C:\\a"}, "C:\\a\\"},
        {{""}, ""},
    };
    for (auto& c : cases) EXPECT_EQ(PathCombine(c.parts), c.result) << c.result;
}

TEST_F(Folders, TokensResolveAndRelativePaths) {
    struct Case {
        const char* path;
        const char* expanded;
    } expand[] = {
        {"<fragments>\\Loops\\ForEach.bas", "C:\\Add\\vbcode\\Fragments\\Loops\\ForEach.bas"},
        {"<root>\\x;<code>", "C:\\Add\\x;\\C:\\Add\\vbcode\\"},
        {"<code>\\a<code>", "C:\\Add\\vbcode\\a<code>"},
        {"<Code>\\a", "<Code>\\a"},
        {"<errorhandlers>", "C:\\Add\\vbcode\\Fragments\\ErrorHandlers\\"},
    };
    for (auto& c : expand) EXPECT_EQ(PathTokensExpand(c.path), c.expanded) << c.path;

    struct Resolve {
        const char* path;
        const char* base;
        const char* result;
    } resolve[] = {
        {"\\qrntp.ini", "", "C:\\Add\\qrntp.ini"},
        {"<code>\\Templates\\x.cls", "", "C:\\Add\\vbcode\\Templates\\x.cls"},
        {"c:\\add\\y.ini", "", "c:\\add\\y.ini"},
        {"D:\\z.ini", "", "D:\\z.ini"},
        {"\\\\srv\\share\\z.ini", "", "\\\\srv\\share\\z.ini"},
        {"", "", "C:\\Add\\"},
        {"q.bas", "E:\\Base", "E:\\Base\\q.bas"},
    };
    for (auto& c : resolve) EXPECT_EQ(PathResolve(c.path, c.base), c.result) << c.path;

    EXPECT_EQ(PathAppRelative("C:\\add\\vbcode\\"), "\\vbcode\\");
    EXPECT_EQ(PathAppRelative("D:\\Other\\x"), "D:\\Other\\x");
    EXPECT_EQ(PathFolderPart("C:\\a\\b.ini"), "C:\\a\\");
    EXPECT_EQ(FolderTokenPath(7), "");
    EXPECT_EQ(FolderTokenPath(-1), "");
    EXPECT_EQ(vb::UBound(FolderTokens()), 6);
}

TEST_F(Folders, SettingsNameTheFolders) {
    EXPECT_EQ(CodeFolder(), "C:\\Add\\vbcode\\");
    EXPECT_EQ(LibraryFolder(), "C:\\Add\\vbcode\\Library\\");
    EXPECT_EQ(PrefixStandardsFile(), "C:\\Add\\qrntp.ini");
    setting(57, "D:\\Code");
    EXPECT_EQ(CodeFolder(), "D:\\Code");
    EXPECT_EQ(FragmentsFolder(), "D:\\Code\\Fragments");
    setting(56, "<code>\\Lib");
    EXPECT_EQ(LibraryFolder(), "D:\\Code\\Lib");
    setting(57, "\\\\srv\\share\\code");
    EXPECT_EQ(CodeFolder(), "\\\\srv\\share\\code");
    // A share at the very start of a token keeps its leading "\\".
    EXPECT_EQ(LibraryFolder(), "\\\\srv\\share\\code\\Lib");
    // The library setting cannot name itself: its own token stays as written
    // instead of resolving for ever; other settings still expand it.
    setting(57, "\\vbcode\\");
    setting(56, "<library>\\Lib");
    EXPECT_EQ(LibraryFolder(), "C:\\Add\\<library>\\Lib");
    setting(55, "<library>\\qrntp.ini");
    EXPECT_EQ(PrefixStandardsFile(), "C:\\Add\\<library>\\Lib\\qrntp.ini");
    EXPECT_EQ(PathTokensExpand("<library>"), "C:\\Add\\<library>\\Lib\\");
}

TEST_F(Folders, CodeFoldersCreateMakesTheMissingOnes) {
    std::filesystem::create_directories(linux("C:\\Add\\vbcode"));
    EXPECT_TRUE(CodeFoldersCreate());
    for (auto* f : {"vbcode\\Library", "vbcode\\Fragments", "vbcode\\Classes", "vbcode\\Templates",
                    "vbcode\\Fragments\\ErrorHandlers"})
        EXPECT_TRUE(exists(std::string("C:\\Add\\") + f)) << f;
    setting(57, "C:\\Nowhere\\code\\");
    EXPECT_FALSE(CodeFoldersCreate());
    EXPECT_FALSE(exists("C:\\Nowhere"));
}

TEST_F(Folders, FileNamePartsAndWholeTexts) {
    struct Case {
        const char* full;
        const char* path;
        const char* nameExt;
        const char* name;
        const char* ext;
    } cases[] = {
        {"C:\\code\\Lib\\basText.bas", "C:\\code\\Lib", "basText.bas", "basText", "bas"},
        {"C:\\a.b\\readme", "C:\\a.b", "readme", "readme", ""},
        {"C:\\x\\a.b.c", "C:\\x", "a.b.c", "a.b", "c"},
        {"C:\\x\\.bas", "C:\\x", ".bas", "", "bas"},
    };
    for (auto& c : cases) {
        clsFile f;
        f.FullName(c.full);
        EXPECT_EQ(f.Path(), c.path);
        EXPECT_EQ(f.NameWithExtension(), c.nameExt);
        EXPECT_EQ(f.Name(), c.name);
        EXPECT_EQ(f.Extension(), c.ext);
    }

    clsFile f;
    f.FullName("C:\\Add\\t.txt");
    EXPECT_EQ(f.Contents(), "");
    EXPECT_EQ(f.Error(), 0);
    put("C:\\Add\\t.txt", "one\r\ntwo");
    EXPECT_EQ(f.Contents(), "one\r\ntwo\r\n");
    put("C:\\Add\\t.txt", "a much longer text than three bytes");
    f.Contents("abc");
    EXPECT_EQ(get("C:\\Add\\t.txt"), "abc");
    vb::SetAttr("C:\\Add\\t.txt", vb::vbHidden);
    EXPECT_EQ(f.Contents(), "");  // hidden files count as missing
    vb::SetAttr("C:\\Add\\t.txt", vb::vbNormal);

    // A write that fails (Windows writes over no read-only file) leaves the
    // old text in place. A folder or file beside it named as a scratch file
    // might be is the user's: it is in no write's way and stays.
    std::filesystem::create_directories(linux("C:\\Add\\t.txt.new"));
    vb::SetAttr("C:\\Add\\t.txt", vb::vbReadOnly);
    f.Silent(true);
    f.Contents("new text");
    EXPECT_NE(f.Error(), 0);
    EXPECT_EQ(get("C:\\Add\\t.txt"), "abc");
    vb::SetAttr("C:\\Add\\t.txt", vb::vbNormal);
    f.Contents("new text");
    EXPECT_EQ(f.Error(), 0);
    EXPECT_EQ(get("C:\\Add\\t.txt"), "new text");
    EXPECT_TRUE(std::filesystem::is_directory(linux("C:\\Add\\t.txt.new")));
    EXPECT_EQ(vb::Dir("C:\\Add\\*.tmp"), "");
    EXPECT_TRUE(f.Delete() == true);
    EXPECT_FALSE(f.Delete());
}

TEST_F(Folders, FolderTreesAreOrderedByName) {
    for (auto* f : {"Zeta.bas", "alpha.bas", "Beta.cls", "gamma.txt"}) put(std::string("C:\\Add\\lib\\") + f, "x");
    for (auto* f : {"b\\deep\\x.bas", "A\\y.bas", "c\\z.cls"}) put(std::string("C:\\Add\\lib\\") + f, "x");
    auto names = [](const clsFolder& folder) {
        std::string s;
        for (auto& f : *folder.Files()) s += f->NameWithExtension() + " ";
        return s;
    };
    clsFolder folder;
    ASSERT_TRUE(folder.InitFolder("C:\\Add\\lib\\", "*.bas; *.cls"));
    EXPECT_EQ(folder.FullPath(), "C:\\Add\\lib");
    EXPECT_EQ(folder.Name(), "lib");
    EXPECT_EQ(names(folder), "alpha.bas Beta.cls Zeta.bas ");
    std::string folders;
    for (auto& f : *folder.Folders()) folders += f->Name() + " ";
    EXPECT_EQ(folders, "A b c ");
    EXPECT_EQ(names(*folder.Folders()->Item("b")->Folders()->Item("deep")), "x.bas ");
    EXPECT_EQ(names(*folder.Folders()->Item("c")), "z.cls ");

    clsFolder each;
    each.InitFolder("C:\\Add\\lib", "*.bas;*.*");
    EXPECT_EQ(names(each), "alpha.bas Beta.cls gamma.txt Zeta.bas ");

    clsFolder none;
    EXPECT_FALSE(none.InitFolder("C:\\Add\\lib\\Zeta.bas", "*.*"));
    EXPECT_EQ(none.Files(), nullptr);
}

// A folder link back to an ancestor is passed by: what the loop holds is
// read once, where it is.
TEST_F(Folders, AFolderLinkBackToAnAncestorEnds) {
    put("C:\\Add\\loop\\a.bas", "x");
    put("C:\\Add\\loop\\inner\\b.bas", "y");
    std::filesystem::create_directory_symlink(linux("C:\\Add\\loop"), linux("C:\\Add\\loop\\inner\\back"));
    clsFolder folder;
    ASSERT_TRUE(folder.InitFolder("C:\\Add\\loop", "*.bas"));
    ASSERT_EQ(folder.Folders()->Count(), 1);
    EXPECT_EQ(folder.Folders()->Item(1)->Name(), "inner");
    EXPECT_EQ(folder.Folders()->Item(1)->Folders()->Count(), 0);
    EXPECT_EQ(folder.Files()->Count(), 1);
}

}  // namespace
