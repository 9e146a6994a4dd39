// Two declarations of one name conflict exactly where VBA compiles both: a
// user writing the other build's line into the #Else of an #If the session
// decides gets it written, at every naming door; a name every path of nested
// or multi-way #If blocks declares is refused outside them; and a project
// file's conditional compilation arguments decide its #If lines as VBA
// decides them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/VbehostProcess.h"

namespace {

class DeclarationsTogetherScript : public qvtest::RegisteredAddin {
protected:
    // A project file (with `condComp` as its CondComp line when given) and
    // one module basW of `code`.
    std::string project(const std::string& code, const std::string& condComp = {}) {
        const auto dir = m_dir / "W";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "W.vbp") << "Type=Exe\r\nModule=basW; basW.bas\r\nName=\"W\"\r\n"
                                     << (condComp.empty() ? "" : "CondComp=\"" + condComp + "\"\r\n");
        std::ofstream(dir / "basW.bas") << "Attribute VB_Name = \"basW\"\r\nOption Explicit\r\n" << code;
        return dir.string();
    }

    static std::string constBuilder(int line, const std::string& name, const std::string& value,
                                    const std::string& refusal = {}) {
        return (refusal.empty() ? "" : "answer msgbox ok \"" + refusal + "\"\n") + "caret basW " +
               std::to_string(line) +
               " 1\n"
               "dialog frmConst\n"
               "  set txtName " +
               name + "\n  set txtValue " + value + "\n  click cmdOK\n" +
               (refusal.empty() ? "" : "  click cmdCancel\n") + "click \"Quorvan/&Add Constant...\"\n";
    }

    static std::string declared(const std::string& name) {
        return "Name " + name + " is already declared in module basW.";
    }
};

// The other build's line in the #Else of "#If Win64": the Constant Builder,
// the quick Long dialog, a member of an Enum and New Enum all write it
// there; the same name below the block, which VBA compiles with the Win64
// branch, is still refused.
TEST_F(DeclarationsTogetherScript, TheOtherBranchOfADecidedIfTakesTheName) {
    const std::string code =
        "#If Win64 Then\r\n"  // 2
        "    Private Const PTR_SIZE As Long = 8\r\n"
        "    Private Const PTR_LEN As Long = 8\r\n"
        "    Private Const PTR_ENUM As Long = 8\r\n"
        "#Else\r\n"              // 6
        "\r\n"                   // 7
        "\r\n"                   // 8
        "\r\n"                   // 9
        "#End If\r\n"            // 10
        "Public Enum eSize\r\n"  // 11
        "#If Win64 Then\r\n"     // 12
        "    esPtr = 8\r\n"
        "#Else\r\n"     // 14
        "\r\n"          // 15
        "#End If\r\n"   // 16
        "End Enum\r\n"  // 17
        "\r\n"          // 18, 20 once New Enum wrote its block at line 8
        "Public Sub Main()\r\n"
        "End Sub\r\n";
    const std::string script = std::string(kFirstStart) + "open \"" + project(code) + "\"\n" +
                               constBuilder(7, "PTR_SIZE", "4") +
                               "caret basW 9 1\n"
                               "dialog frmInputBox\n"
                               "  set txtName PTR_LEN\n"
                               "  set txtValue 4\n"
                               "  click cmdOK\n"
                               "click \"Quorvan/&Quorvan/&Constant/&Long...\"\n"
                               "caret basW 15 1\n"
                               "dialog frmInputBox\n"
                               "  set txtName esPtr\n"
                               "  set txtValue 4\n"
                               "  click cmdOK\n"
                               "click \"Quorvan/&Quorvan/&Constant/&Long...\"\n"
                               "caret basW 8 1\n"
                               "dialog frmEnumOrType\n"
                               "  set txtName eOther\n"
                               "  set txtItems \"PTR_ENUM = 4\"\n"
                               "  click cmdOK\n"
                               "click \"Quorvan/&Quorvan/&Constant/New &Enum...\"\n" +
                               constBuilder(20, "PTR_SIZE", "2", declared("PTR_SIZE")) + "print basW\n";
    const auto r = run("--script '" + writeScript(script).string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             "#Else\nPrivate Const PTR_SIZE As String = \"4\"\n",
             "Const PTR_LEN As Long = 4\n",
             "#Else\n    esPtr = 4\n#End If\nEnd Enum\n",
             "Enum eOther\n    PTR_ENUM = 4\nEnd Enum\n",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
    EXPECT_EQ(r.out.find("PTR_SIZE As String = \"2\""), std::string::npos) << r.out;
}

// A name every path of nested, multi-way or paired #If blocks declares (the
// project's arguments unset) is declared whichever way they go; one that a
// choice of them compiles with the new line conflicts too; a branch VBA
// never compiles declares nothing.
TEST_F(DeclarationsTogetherScript, ANameSomeChoiceCompilesWithTheNewLineIsRefused) {
    const std::string code =
        "#If P Then\r\n"
        "#If Q Then\r\n"
        "    Private Const cB = 1\r\n"
        "#Else\r\n"
        "    Private Const cB = 2\r\n"
        "#End If\r\n"
        "#Else\r\n"
        "    Private Const cB = 3\r\n"
        "#End If\r\n"
        "#If X > 1 Then\r\n"
        "    Private Const cM = 1\r\n"
        "#ElseIf X < 1 Then\r\n"
        "    Private Const cM = 2\r\n"
        "#ElseIf X = 1 Then\r\n"
        "    Private Const cM = 3\r\n"
        "#End If\r\n"
        "#If X = 1 Then\r\n"
        "    Private Const cT = 1\r\n"
        "#End If\r\n"
        "#If X <> 1 Then\r\n"
        "    Private Const cT = 2\r\n"
        "#End If\r\n"
        "#If False Then\r\n"
        "    Private Const cDead = 2\r\n"
        "#End If\r\n"
        "\r\n"  // 27
        "Public Sub Main()\r\n"
        "End Sub\r\n";
    // A folder without a project file: its arguments are the project's, unknown here.
    const auto dir = m_dir / "N";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "basW.bas") << "Attribute VB_Name = \"basW\"\r\nOption Explicit\r\n" << code;
    const std::string script =
        std::string(kFirstStart) + "open \"" + dir.string() + "\"\n" + constBuilder(27, "cB", "4", declared("cB")) +
        constBuilder(27, "cM", "4", declared("cM")) + constBuilder(27, "cT", "4", declared("cT")) +
        constBuilder(27, "cDead", "4") + "print basW\n";
    const auto r = run("--script '" + writeScript(script).string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* name : {"cB", "cM", "cT"})
        EXPECT_EQ(r.out.find(std::string("Const ") + name + " As String"), std::string::npos) << name << r.out;
    EXPECT_NE(r.out.find("Const cDead As "), std::string::npos) << r.out;
}

// The project file's CondComp line decides: DEBUGX is 1, so its branch
// compiles and a second cP is refused; NODEF is set by nothing, so VBA reads
// it as Empty and its branch declares nothing.
TEST_F(DeclarationsTogetherScript, TheProjectsConditionalArgumentsDecide) {
    const std::string code =
        "#If DEBUGX Then\r\n"
        "    Private Const cP = 1\r\n"
        "#End If\r\n"
        "#If NODEF Then\r\n"
        "    Private Const cN = 1\r\n"
        "#End If\r\n"
        "#If DEBUGX = 0 Then\r\n"
        "    Private Const cZ = 1\r\n"
        "#End If\r\n"
        "\r\n"  // 11
        "Public Sub Main()\r\n"
        "End Sub\r\n";
    const std::string script = std::string(kFirstStart) + "open \"" + project(code, "DEBUGX = 1 : FEATURE = -1") +
                               "\"\n" + constBuilder(11, "cP", "2", declared("cP")) + constBuilder(11, "cN", "2") +
                               constBuilder(11, "cZ", "2") + "print basW\n";
    const auto r = run("--script '" + writeScript(script).string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find("Const cP As String"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Const cN As "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Const cZ As "), std::string::npos) << r.out;
}

// Lists of what exists hold what some choice of the conditions compiles:
// Search lists Alpha (FEATURE is 1 in the project file) and RelOnly (DEBUGX
// is set by nothing, so its #Else compiles) and leaves out DbgOnly, which
// VBA never compiles; the HTML page of the declarations keeps the #If a
// declaration stands under though its #End If lies below.
TEST_F(DeclarationsTogetherScript, ListsHoldWhatSomeChoiceCompiles) {
    const std::string code =
        "#If FEATURE Then\r\n"
        "Public gX As String\r\n"
        "Public Sub Alpha()\r\n"
        "End Sub\r\n"
        "#End If\r\n"
        "#If DEBUGX Then\r\n"
        "Public Sub DbgOnly()\r\n"
        "End Sub\r\n"
        "#Else\r\n"
        "Public Sub RelOnly()\r\n"
        "End Sub\r\n"
        "#End If\r\n"
        "#If UNSET_HERE Or FEATURE Then\r\n"
        "Public Sub Either()\r\n"
        "End Sub\r\n"
        "#End If\r\n";
    const std::string script = std::string(kFirstStart) + "open \"" + project(code, "FEATURE = 1") +
                               "\"\nadvance 600\n"
                               "search \"alpha\"\n"
                               "search \"relonly\"\n"
                               "search \"dbgonly\"\n"
                               "search \"either\"\n"
                               "explorer\n"
                               "explorer \"W/basW/(Declaration)\" \"Con&vert to HTML\"\n"
                               "cat C:\\Users\\User\\AppData\\Local\\Temp\\vb2html.htm\n";
    const auto r = run("--script '" + writeScript(script).string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {"Alpha (Current Project)\n", "RelOnly (Current Project)\n", "Either (Current Project)\n",
                             ">#If</font>&nbsp;FEATURE&nbsp;"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
    EXPECT_EQ(r.out.find("DbgOnly"), std::string::npos) << r.out;
}

}  // namespace
