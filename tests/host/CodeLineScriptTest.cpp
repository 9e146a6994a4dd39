// The line-of-code builder through vbehost, from the menu: VBA's Left with
// its slots filled from the value list, and a project function called with
// explicit names, its optional argument left out and its required one
// declared as a new local variable; and the code library's procedures
// offered when the builder is the first dialog of the session.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/VbehostProcess.h"

namespace {

class CodeLineScript : public qvtest::RegisteredAddin {
protected:
    // The printed module from its first line to the line that starts with `end`.
    static std::string section(const std::string& out, const std::string& from, const std::string& end) {
        const auto a = out.rfind(from);
        if (a == std::string::npos) return {};
        const auto b = out.find(end, a);
        return out.substr(a, b == std::string::npos ? std::string::npos : b + end.size() - a);
    }
};

TEST_F(CodeLineScript, LeftFilledFromTheValueListAndWrittenAtTheCaret) {
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "caret basText 18 5\n"
                             "dialog frmCodeLineTLI\n"
                             "  choose lstGroups Strings\n"
                             "  choose lstProcs Left\n"
                             // the return slot: the variable s from the list
                             "  key txtProcLine Right\n"
                             "  choose lstVars s\n"
                             "  key lstVars Enter\n"
                             // Tab to the text, s again; Tab to the length, typed
                             "  key txtProcLine Tab\n"
                             "  choose lstVars s\n"
                             "  key lstVars Enter\n"
                             "  key txtProcLine Tab\n"
                             "  choose lstVars \"<Start Typing>\"\n"
                             "  key lstVars Enter\n"
                             "  form\n"
                             "  click cmdOK\n"
                             "dialog frmTextInput\n"
                             "  set txtInput 3\n"
                             "  key txtInput Enter\n"
                             "click \"Quorvan/Insert &Line Of Code...\"\n"
                             "print basText\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("Line of Code Builder\n"), std::string::npos) << r.out;
    EXPECT_EQ(section(r.out, "Public Function NamesJoin", "End Function"),
              "Public Function NamesJoin(Names() As String) As String\n"
              "    Dim i As Long\n"
              "    Dim s As String\n"
              "    s = Left(s, 3)\n"
              "    For i = LBound(Names) To UBound(Names)\n"
              "        If i > LBound(Names) Then s = s & \", \"\n"
              "        s = s & Names(i)\n"
              "    Next i\n"
              "    NamesJoin = s\n"
              "End Function")
        << r.out;
}

TEST_F(CodeLineScript, ExplicitNamesOptionalLeftOutRequiredDeclared) {
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "caret basOrders 44 5\n"
                             "dialog frmCodeLineTLI\n"
                             "  choose lstGroups \"<Current Project>\"\n"
                             "  choose lstProcs OrderAdd\n"
                             "  tick chkExplicit 1\n"
                             "  key txtProcLine Tab\n"
                             "  key txtProcLine Tab\n"
                             "  choose lstVars APP_NAME\n"
                             "  key lstVars Enter\n"
                             "  form\n"
                             "  click cmdOK\n"
                             "click \"Quorvan/Insert &Line Of Code...\"\n"
                             "print basOrders\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string printed = section(r.out, "Public Sub OrdersPrint()", "End Sub");
    // Amount was left: a new local of its type, passed by name after the
    // named Customer; the optional State is left out; Ret declared.
    EXPECT_NE(printed.find("    Set Ret = OrderAdd(Customer:=APP_NAME, Amount:=curAmount)\n"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("    Dim curAmount As Currency\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("    Dim Ret\n"), std::string::npos) << printed;
}

// The builder opened from the menu before the editor poll has ticked (a
// script's clock stands still until `advance`) lists the code library's
// module and procedure, and the symbol tables keep them after it closes.
TEST_F(CodeLineScript, CodeLibraryProceduresOfferedInTheFirstDialog) {
    const auto library = m_home / "C" / "Program Files" / "Quorvix" / "vbcode" / "Library";
    std::filesystem::create_directories(library);
    std::ofstream(library / "basLib.bas", std::ios::binary) << "Attribute VB_Name = \"basLib\"\r\n"
                                                               "Public Function Twice(n As Long) As Long\r\n"
                                                               "    Twice = 2 * n\r\n"
                                                               "End Function\r\n";
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "caret basText 18 5\n"
                             "dialog frmCodeLineTLI\n"
                             "  choose lstGroups basLib\n"
                             "  choose lstProcs Twice\n"
                             "  click cmdCancel\n"
                             "click \"Quorvan/Insert &Line Of Code...\"\n"
                             "tables\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("gLibItems Library.basLib\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("gFolderProcs Library.Twice\n"), std::string::npos) << r.out;
}

// A Sub named Error, called from the builder: "Error s" would be VBA's Error
// statement (raising error s), so the call goes in as "Call Error(s)", as the
// template shows it. Explicit Argument on a statement that begins with
// "Error " says why it names no argument there, and writes nothing.
TEST_F(CodeLineScript, ASubNamedErrorIsCalledWithCall) {
    const auto project = m_dir / "Errors";
    std::filesystem::create_directories(project);
    std::ofstream(project / "basMain.bas", std::ios::binary) << "Attribute VB_Name = \"basMain\"\r\n"
                                                                "Option Explicit\r\n"
                                                                "\r\n"
                                                                "Public Sub Error(ByVal s As String)\r\n"
                                                                "    Debug.Print s\r\n"
                                                                "End Sub\r\n"
                                                                "\r\n"
                                                                "Public Sub Work()\r\n"
                                                                "    Dim s As String\r\n"
                                                                "    \r\n"
                                                                "    Error \r\n"
                                                                "End Sub\r\n";
    const auto r = runScript(std::string(kFirstStart) + "open " + project.string() +
                             "\n"
                             "caret basMain 9 5\n"
                             "dialog frmCodeLineTLI\n"
                             "  choose lstGroups \"<Current Project>\"\n"
                             "  choose lstProcs Error\n"
                             "  key txtProcLine Tab\n"
                             "  choose lstVars s\n"
                             "  key lstVars Enter\n"
                             "  form\n"
                             "  click cmdOK\n"
                             "click \"Quorvan/Insert &Line Of Code...\"\n"
                             "caret basMain 10 11\n"
                             "answer msgbox ok \"VBA reads Error at the start of a statement as its Error statement, "
                             "which takes no argument names\"\n"
                             "click \"Quorvan/&Quorvan/Explicit Arg&ument...\"\n"
                             "print basMain\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("  txtProcLine RichTextBox \"Call Error(s)\"\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Public Sub Work()\n"
                         "    Dim s As String\n"
                         "    Call Error(s)\n"
                         "    Error \n"
                         "End Sub\n"),
              std::string::npos)
        << r.out;
}

}  // namespace
