// The Shortcuts and Search window through vbehost: the shortcut list at the
// caret's context level and the search's result rows for the sample project.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/VbehostProcess.h"

namespace {

class DirectAccessScript : public qvtest::VbehostProcess {
protected:
    void SetUp() override {
        qvtest::VbehostProcess::SetUp();
        ASSERT_EQ(run(std::string("register '") + QV_BIN_DIR + "/Quorvix.so'").code, 0);
    }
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
    const auto r = runScript(std::string(kFirstStart) + kOpen + "shortcuts\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no DirectAccess.txt beside the add-in"), std::string::npos) << r.err;
}

}  // namespace
