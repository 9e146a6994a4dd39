// The code explorer through vbehost: its tree for the sample project alone and
// beside a second project, and the commands of its pop-up menu run on nodes
// named by their paths, as a right-click and a click run them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/VbehostProcess.h"
#include "tests/support/Golden.h"

namespace {

class CodeExplorerScript : public qvtest::VbehostProcess {
protected:
    void SetUp() override {
        qvtest::VbehostProcess::SetUp();
        ASSERT_EQ(run(std::string("register '") + QV_BIN_DIR + "/Quorvix.so'").code, 0);
        // A second project: one module with a property pair.
        const auto tools = m_dir / "Tools";
        std::filesystem::create_directories(tools);
        std::ofstream(tools / "Tools.vbp") << "Type=Exe\r\nModule=basTools; basTools.bas\r\nName=\"Tools\"\r\n";
        std::ofstream(tools / "basTools.bas") << "Attribute VB_Name = \"basTools\"\r\n"
                                                 "Option Explicit\r\n"
                                                 "Private mName As String\r\n"
                                                 "Public Property Get Name() As String\r\n"
                                                 "    Name = mName\r\n"
                                                 "End Property\r\n"
                                                 "Public Property Let Name(ByVal v As String)\r\n"
                                                 "    mName = v\r\n"
                                                 "End Property\r\n";
    }
    // The first run in the test's home answers the first start.
    std::string openBoth(bool first = false) const {
        return std::string(first ? kFirstStart : "") + "open examples/Orders\nopen \"" + (m_dir / "Tools").string() +
               "\"\nadvance 600\n";
    }
    // The projects' files show as the editor shows them, Windows paths on
    // drives mapped for their folders; a Linux path would show as <source>
    // or <test>.
    std::string placed(std::string text) const {
        for (auto [from, to] : {std::pair<std::string, std::string>{QV_SOURCE_DIR, "<source>"},
                                std::pair<std::string, std::string>{m_dir.string(), "<test>"}})
            for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at))
                text.replace(at, from.size(), to);
        return text;
    }
};

TEST_F(CodeExplorerScript, TreeOfTheSampleProjectAndASecondOne) {
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "advance 600\n"
                             "explorer\n"
                             "explorer Orders/basOrders \"View &Code\"\n"
                             "explorer\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    qvtest::expectGolden(placed(r.out), "tests/golden/host/explorer_orders.txt");

    const auto both = runScript(openBoth() + "explorer Tools/basTools \"View &Code\"\nexplorer\n");
    ASSERT_EQ(both.code, 0) << both.err;
    qvtest::expectGolden(placed(both.out), "tests/golden/host/explorer_two_projects.txt");
}

// Each command of the menu once, from the tree.
TEST_F(CodeExplorerScript, EveryCommandFromTheTree) {
    const auto r = runScript(openBoth(true) +
                             "explorer Orders/basOrders \"View &Code\"\n"
                             "explorer Orders \"Orders Prop&erties...\"\n"
                             "explorer Orders/basText \"basText Prop&erties\"\n"
                             "answer open cancel\n"
                             "explorer Orders/basText \"&Import File\"\n"
                             "answer save cancel\n"
                             "explorer Orders/basText \"E&xport File\"\n"
                             "explorer Orders/basText \"&Print...\"\n"
                             "explorer Orders/clsOrders Insert/Module\n"
                             "explorer Orders/clsOrders Insert/UserForm\n"
                             "advance 300\n"
                             "explorer Orders/UserForm1 \"View O&bject\"\n"
                             "answer msgbox ok \"Remove the code of \"\"Name (Property Let)\"\"?\"\n"
                             "explorer \"Tools/basTools/Name (Property Let)\" \"&Remove Name (Property Let)\"\n"
                             "answer msgbox no \"Do you want to export Module1 before removing it?\"\n"
                             "explorer Orders/Module1 \"&Remove Module1...\"\n"
                             "advance 100\n"
                             "explorer\n"
                             "explorer Tools/basTools \"View &Code\"\n"
                             "print basTools\n"
                             "explorer Orders/basText &Hide\n");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(r.err, "");
    qvtest::expectGolden(placed(r.out), "tests/golden/host/explorer_commands.txt");
    // The HTML view writes the module's page into the user's temporary folder.
    const auto html = runScript(openBoth() +
                                "explorer Orders/basText \"Con&vert to HTML\"\n"
                                "cat C:\\Users\\User\\AppData\\Local\\Temp\\vb2html.htm\n");
    ASSERT_EQ(html.code, 0) << html.err;
    EXPECT_NE(html.out.find("<title>basText</title>"), std::string::npos) << html.out;
    // A node that is not there, and an item that is disabled, are the script's errors.
    const auto wrong = runScript(openBoth() + "explorer Orders/basNone \"View &Code\"\n");
    EXPECT_EQ(wrong.code, 1);
    EXPECT_NE(wrong.err.find("no node Orders/basNone in the code explorer (its nodes' texts are joined by \"/\"); "
                             "there are \""),
              std::string::npos)
        << wrong.err;
    // A path written with a dialog tree's "\" is told the separator this command takes.
    const auto backslash = runScript(openBoth() + "explorer Orders\\basText \"View &Code\"\n");
    EXPECT_EQ(backslash.code, 1);
    EXPECT_NE(backslash.err.find("no node Orders\\basText in the code explorer (its nodes' texts are joined by "
                                 "\"/\"); there are \""),
              std::string::npos)
        << backslash.err;
    const auto disabled = runScript(openBoth() + "explorer Orders \"E&xport File\"\n");
    EXPECT_EQ(disabled.code, 1);
    EXPECT_NE(disabled.err.find("E&xport File"), std::string::npos) << disabled.err;
}

// Remove on a procedure that follows an #If block, through the script: the
// block keeps its #End If.
TEST_F(CodeExplorerScript, RemoveKeepsTheEndIfOfTheBlockAbove) {
    const auto api = m_dir / "Api";
    std::filesystem::create_directories(api);
    std::ofstream(api / "Api.vbp") << "Type=Exe\r\nModule=basApi; basApi.bas\r\nName=\"Api\"\r\n";
    std::ofstream(api / "basApi.bas") << "Attribute VB_Name = \"basApi\"\r\n"
                                         "Option Explicit\r\n"
                                         "#If Mac Then\r\n"
                                         "Private Sub Sep()\r\n"
                                         "End Sub\r\n"
                                         "#Else\r\n"
                                         "Private Sub Sep2()\r\n"
                                         "End Sub\r\n"
                                         "#End If\r\n"
                                         "Public Sub Later()\r\n"
                                         "End Sub\r\n";
    const auto r = runScript(std::string(kFirstStart) + "open \"" + api.string() +
                             "\"\nadvance 600\n"
                             "explorer Api/basApi \"View &Code\"\n"
                             "answer msgbox ok \"Remove the code of \"\"Later\"\"?\"\n"
                             "explorer Api/basApi/Later \"&Remove Later\"\n"
                             "print basApi\n");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("Private Sub Sep2()\nEnd Sub\n#End If\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Later()"), std::string::npos) << r.out;
}

}  // namespace
