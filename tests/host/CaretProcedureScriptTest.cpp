// The procedure a command acts on, as a user reaches it through vbehost: the
// one whose lines hold the caret, also the second of two of one name (one in
// each branch of an #If), read as the kind its declaration says (a Function
// whose name bears a type character is a Function); and the project's
// procedures of one name in two modules, each a row of the search.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/host/VbehostProcess.h"

namespace fs = std::filesystem;

namespace {

class CaretProcedureScript : public qvtest::RegisteredAddin {
protected:
    // A folder project of standard modules, each given as name and code
    // (lines joined by "\n", written with CRLF).
    std::string project(const std::vector<std::pair<std::string, std::string>>& modules) {
        const auto folder = m_dir / "Caret";
        fs::create_directories(folder);
        for (const auto& [name, code] : modules) {
            std::string crlf = "Attribute VB_Name = \"" + name + "\"\r\n";
            for (char c : code) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
            std::ofstream(folder / (name + ".bas"), std::ios::binary) << crlf;
        }
        return folder.string();
    }
};

std::size_t timesIn(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++n;
    return n;
}

// Each command on the second copy of a procedure declared in both branches
// of an #If: it works on that copy, the caret's, and leaves the first alone.
TEST_F(CaretProcedureScript, EveryCommandTakesTheCopyTheCaretIsIn) {
    const std::string code =
        "Option Explicit\n"                                // 1
        "\n"                                               // 2
        "Public Enum eSide\n"                              // 3
        "    sideLeft\n"                                   // 4
        "    sideRight\n"                                  // 5
        "End Enum\n"                                       // 6
        "\n"                                               // 7
        "#If Win64 Then\n"                                 // 8
        "Public Function Twin(ByVal n As Long) As Long\n"  // 9
        "    Twin = n\n"                                   // 10
        "End Function\n"                                   // 11
        "#Else\n"                                          // 12
        "Public Function Twin(ByVal n As Long) As Long\n"  // 13
        "    Dim s As eSide\n"                             // 14
        "    Twin = n + 1\n"                               // 15
        "\n"                                               // 16
        "End Function\n"                                   // 17
        "#End If\n";                                       // 18
    struct Step {
        const char* name;
        const char* click;  // the command, with its answers
        const char* written;
    } steps[] = {
        {"Add Error Handling", "click \"Quorvan/&Quorvan/&Error/&Add Error Handling\" \"On Error GoTo HandleError\"",
         "On Error GoTo HandleError"},
        {"If Then", "click \"Quorvan/&Quorvan/&If/&Then\"", "    If "},
        {"On Error Resume Next", "click \"Quorvan/&Quorvan/&Error/On Error Resume &Next\"", "On Error Resume Next"},
        {"Exit Procedure", "click \"Quorvan/&Quorvan/E&xit Procedure\"", "Exit Function"},
        {"Select From Enum",
         "dialog frmSelectFromList\n  choose cboVarlist s\n  click cmdOk\n"
         "click \"Quorvan/&Quorvan/&Select/&From Enum...\"",
         "Case sideLeft"},
    };
    const std::string dir = project({{"basTwin", code}});
    // The first start; each command then in a session of its own.
    ASSERT_EQ(runScript(kFirstStart).code, 0);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const auto r = runScript("open \"" + dir + "\"\ncaret basTwin 16 1\n" + step.click + "\nprint basTwin\n");
        ASSERT_EQ(r.code, 0) << r.err << r.out;
        EXPECT_EQ(r.err, "");
        const std::size_t second = r.out.find("#Else");
        ASSERT_NE(second, std::string::npos) << r.out;
        const std::size_t at = r.out.find(step.written, second);
        EXPECT_NE(at, std::string::npos) << r.out;
        EXPECT_LT(at, r.out.find("#End If")) << r.out;
        EXPECT_EQ(r.out.substr(0, second).find(step.written), std::string::npos) << r.out;
    }
}

// A Function or Property whose name bears a type character: Exit Procedure
// and the error handler write its Exit, the scan reads its kind.
TEST_F(CaretProcedureScript, ANameWithATypeCharacterKeepsItsKind) {
    const std::string code =
        "Option Explicit\n"                                   // 1
        "\n"                                                  // 2
        "Private Function RefToIID$(ByVal sIID As String)\n"  // 3
        "    RefToIID = sIID\n"                               // 4
        "\n"                                                  // 5
        "End Function\n"                                      // 6
        "\n"                                                  // 7
        "Public Property Get P$()\n"                          // 8
        "    P = \"p\"\n"                                     // 9
        "\n"                                                  // 10
        "End Property\n";                                     // 11
    const std::string dir = project({{"basChars", code}});
    const auto r = runScript(std::string(kFirstStart) + "open \"" + dir +
                             "\"\n"
                             "caret basChars 10 1\nscanproc\n"
                             "click \"Quorvan/&Quorvan/E&xit Procedure\"\n"
                             "caret basChars 3 1\n"
                             "click \"Quorvan/&Quorvan/&Error/&Add Error Handling\" \"On Error GoTo HandleError\"\n"
                             "caret basChars 4 1\nscanproc\n"
                             "print basChars\n");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("ProcName P\nProcTypeStr Property\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ProcName RefToIID\nProcTypeStr Function\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Exit Sub"), std::string::npos) << r.out;
    EXPECT_EQ(timesIn(r.out, "Exit Function"), 1u) << r.out;
    EXPECT_EQ(timesIn(r.out, "Exit Property"), 1u) << r.out;
}

// Two standard modules with a public procedure of one name: the search gives
// a row for each.
TEST_F(CaretProcedureScript, TwoModulesProceduresOfOneNameAreTwoSearchRows) {
    const std::string dir =
        project({{"basA", "Option Explicit\n\nPublic Sub SharedWork()\n    Debug.Print 1\nEnd Sub\n"},
                 {"basB", "Option Explicit\n\nPublic Sub SharedWork()\n    Debug.Print 2\nEnd Sub\n"}});
    const auto r = runScript(std::string(kFirstStart) + "open \"" + dir + "\"\nadvance 600\nsearch SharedWork\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(timesIn(r.out, "SharedWork (Current Project)\n"), 2u) << r.out;
}

}  // namespace
