// The Shortcuts and Search window through vbehost: the shortcut list at the
// caret's context level and the search's result rows for the sample project.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/VbehostProcess.h"

namespace {

class DirectAccessScript : public qvtest::RegisteredAddin {
protected:
    void shortcutFile(const std::string& text) const {
        std::ofstream(m_home / "C" / "Program Files" / "Quorvix" / "DirectAccess.txt", std::ios::binary) << text;
    }
    static constexpr const char* kOpen = "open examples/Orders\nadvance 600\n";
};

TEST_F(DirectAccessScript, ShortcutsFollowTheCaretAndSearchListsRows) {
    shortcutFile(
        "; shortcuts of the sample\r\n"
        "Builders\r\n"
        "Variable,procOpenBuilder,Variable\r\n"
        "Class,procOpenBuilder,Class\r\n"
        "Dim a string,procQuorvan,Dim\r\n"
        "Folder name,procQuorvan,Folder\r\n");
    const auto r = runScript(std::string(kFirstStart) + kOpen +
                             "caret basOrders 43 5\n"
                             "shortcuts\n"
                             "caret basOrders 1 1\n"
                             "shortcuts\n"
                             "search \"order add\"\n"
                             "search \"join current\"\n"
                             "search \"\"\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              // Inside OrdersPrint: level 2.
              "Builders\nVariable\nClass\nDim a string\nFolder name\n\n"
              // In the declarations: level 1.
              "Builders\nVariable\nClass\nFolder name\n\n"
              "OrderAdd (Current Project)\n"
              "NamesJoin (Current Project)\n");
}

TEST_F(DirectAccessScript, WithoutAShortcutFileTheWindowHidesItself) {
    // A folder where the file would be: no list is read, and none is written
    // over it; the window says so as it hides itself.
    std::filesystem::create_directories(m_home / "C" / "Program Files" / "Quorvix" / "DirectAccess.txt");
    const auto r = runScript(std::string(kFirstStart) + kOpen +
                             "answer msgbox ok \"DirectAccess.txt is a folder, not a file\"\nshortcuts\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no DirectAccess.txt beside the add-in"), std::string::npos) << r.err;
}

// A fresh install gets a shortcut list of its own at the first start, so the
// window shows and searches; each entry is listed where it can run: inside
// Access also the picker's Access nodes and Insert Objectname.
TEST_F(DirectAccessScript, AFreshInstallGetsItsOwnShortcutList) {
    const std::string script = std::string(kFirstStart) + kOpen +
                               "caret basOrders 43 5\n"
                               "shortcuts\n"
                               "search \"order add\"\n";
    const std::string common =
        "Builders\nVariable\nConstant\nProperty\nProcedure\nClass\n----\nCode\nDim\nConst\nSelect Case\n"
        "For Each ... Next\nOn Error GoTo\nError Handling\nComment Lines Add\nComment Lines Remove\nFolder\n";
    const auto alone = runScript(script);
    ASSERT_EQ(alone.code, 0) << alone.err;
    EXPECT_EQ(alone.err, "");
    EXPECT_EQ(alone.out, common +
                             "----\nFragments\nLoops\nStrings\nFiles\n----\nObject names\n\n"
                             "OrderAdd (Current Project)\n");

    std::filesystem::remove_all(m_home);
    ASSERT_NO_FATAL_FAILURE(registerAddin());
    const auto shop = m_dir / "Shop.sqlite";
    std::filesystem::copy_file(std::filesystem::path(QV_SOURCE_DIR) / "examples" / "Shop.sqlite", shop);
    const auto access = run("--host access '" + shop.string() + "' --script '" + writeScript(script).string() + "'");
    ASSERT_EQ(access.code, 0) << access.err;
    EXPECT_EQ(access.err, "");
    EXPECT_EQ(access.out, common +
                              "Insert Objectname\n----\nFragments\nLoops\nStrings\nFiles\n----\nObject names\n"
                              "Environment Variables\nCommand Bars\nTables\nQueries\nForms\nReports\n\n"
                              "OrderAdd (Current Project)\n");
}

}  // namespace
