// The code explorer through vbehost: its tree for the sample project alone and
// beside a second project, and the commands of its pop-up menu run on nodes
// named by their paths, as a right-click and a click run them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/host/VbehostProcess.h"
#include "tests/support/Golden.h"

namespace {

class CodeExplorerScript : public qvtest::VbehostProcess {
protected:
    void SetUp() override {
        qvtest::VbehostProcess::SetUp();
        registerAddin();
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

// Remove on a module, then save: the folder opens again as the project was
// saved. With a project file the removed module's line goes and its file
// stays, whether the user declined to export it, exported a copy elsewhere
// or over its own file, or the file is read-only. A module whose save is refused moves
// nothing: one imported under a name a read-only stray file of the folder
// holds (that file opens as Module1) leaves Module1 in its file.
TEST_F(CodeExplorerScript, ARemovedModuleStaysRemovedOnceSaved) {
    const auto orders = m_dir / "Orders";
    const auto lib = m_home / "C" / "Lib";
    const std::string asRead = fileText(std::string(QV_SOURCE_DIR) + "/examples/Orders/Orders.vbp");
    std::string withoutBasText = asRead;
    withoutBasText.erase(withoutBasText.find("Module=basText"), std::string("Module=basText; basText.bas\r\n").size());
    // The stray module keeps its file; the import goes to a numbered file of its name.
    std::string withStray = asRead;
    withStray.insert(withStray.find("Class=clsOrder;"), "Module=Module1; basNew.bas\r\n");
    std::string withBasNew1 = withStray;
    withBasNew1.insert(withBasNew1.find("Class=clsOrder;"), "Module=basNew; basNew1.bas\r\n");
    const std::string remove =
        "answer msgbox no \"Do you want to export basText before removing it?\"\n"
        "explorer Orders/basText \"&Remove basText...\"\n";
    const struct {
        const char* what;
        std::map<std::string, std::string> more;  // files put into the folder first
        const char* readOnly;                     // a file of the folder marked read-only ("": none)
        std::string script;                       // after the project opens
        int code;
        std::string says;  // on standard error
        std::string vbp;   // the project file after the save
        const char* gone;  // the file the save removed ("": none)
        const char* modules;
    } cases[] = {
        {"declined to export", {}, "", remove + "save\n", 0, "", withoutBasText, "", "basOrders clsOrder clsOrders"},
        {"exported elsewhere",
         {},
         "",
         "answer msgbox yes\nanswer save C:\\Lib\\basText.bas\nexplorer Orders/basText \"&Remove basText...\"\nsave\n",
         0,
         "",
         withoutBasText,
         "",
         "basOrders clsOrder clsOrders"},
        {"exported over its own file",
         {},
         "",
         "answer msgbox yes\nanswer save D:\\Orders\\basText.bas\nanswer msgbox yes \"already exists\"\n"
         "explorer Orders/basText \"&Remove basText...\"\nsave\n",
         0,
         "",
         withoutBasText,
         "",
         "basOrders clsOrder clsOrders"},
        {"its file read-only",
         {},
         "basText.bas",
         remove + "save\n",
         0,
         "",
         withoutBasText,
         "",
         "basOrders clsOrder clsOrders"},
        {"an import whose file a stray module lives in",
         {{"basNew.bas", "' a module without a name\r\n"}, {"Orders.vbp", withStray}},
         "basNew.bas",
         "answer open C:\\Lib\\basNew.bas\nexplorer Orders/basText \"&Import File\"\nsave\n",
         0,
         "",
         withBasNew1,
         "",
         "basOrders basText Module1 basNew clsOrder clsOrders"},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(orders);
        std::filesystem::copy(std::string(QV_SOURCE_DIR) + "/examples/Orders", orders);
        std::filesystem::remove_all(lib);
        std::filesystem::create_directories(lib);
        std::ofstream(lib / "basNew.bas", std::ios::binary)
            << "Attribute VB_Name = \"basNew\"\r\nSub N()\r\nEnd Sub\r\n";
        for (const auto& [name, bytes] : c.more) std::ofstream(orders / name, std::ios::binary) << bytes;
        std::ofstream(m_home / "attributes.txt")
            << (*c.readOnly ? "1\t" + (orders / c.readOnly).string() + "\n" : std::string());
        std::map<std::string, std::string> before;
        for (const auto& e : std::filesystem::directory_iterator(orders))
            before[e.path().filename().string()] = fileText(e.path());
        // The first run answers the first start's questions.
        const auto r = runScript(std::string(first ? kFirstStart : "") + "open \"" + orders.string() +
                                 "\"\nadvance 600\n" + c.script);
        first = false;
        EXPECT_EQ(r.code, c.code) << r.err;
        if (c.says.empty())
            EXPECT_EQ(r.err, "");
        else
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(fileText(orders / "Orders.vbp"), c.vbp);
        for (const auto& [name, bytes] : before) {
            if (name == "Orders.vbp") continue;
            if (name == c.gone)
                EXPECT_FALSE(std::filesystem::exists(orders / name)) << name;
            else
                EXPECT_EQ(fileText(orders / name), bytes) << name;
        }
        std::ofstream(m_home / "attributes.txt").close();
        const auto again = run("-e 'open \"" + orders.string() + "\"' -e modules");
        std::string names;
        for (std::size_t at = 0; at < again.out.size(); at = again.out.find('\n', at) + 1)
            names += (names.empty() ? "" : " ") + again.out.substr(at, again.out.find('\t', at) - at);
        EXPECT_EQ(names, c.modules);
    }
}

}  // namespace
