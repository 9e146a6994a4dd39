// Error handlers and the texts the add-in fills, through vbehost as a user
// meets them: a handler wraps a procedure whose End shares its line with a
// statement or a label; a handler, include or Case Else line that would not
// compile where it goes is refused in words before anything is written; the
// build commands write what the builders write and refuse what they refuse;
// a message names what really stands in the way.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/VbehostProcess.h"
#include "tests/support/BlockCheck.h"

namespace fs = std::filesystem;

namespace {

class HandlerPlacementScript : public qvtest::RegisteredAddin {
protected:
    fs::path addinFolder() const { return m_home / "C/Program Files/Quorvix"; }
    fs::path handlersFolder() const { return addinFolder() / "vbcode/Fragments/ErrorHandlers"; }

    // A text file as the user saves it: CRLF line breaks.
    static void writeCrLf(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::string crlf;
        for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        std::ofstream(file, std::ios::binary) << crlf;
    }

    // A project of one standard module holding `code`, in the test's folder.
    std::string project(const std::string& code) {
        const auto folder = m_dir / "Shapes";
        writeCrLf(folder / "Shapes.vbp", "Type=Exe\nModule=basShapes; basShapes.bas\nName=\"Shapes\"\n");
        writeCrLf(folder / "basShapes.bas", "Attribute VB_Name = \"basShapes\"\n" + code);
        return folder.string();
    }

    // The add-in's first start in this home (it writes the default
    // templates); the scripts after it run as later sessions.
    void firstStart() {
        const auto r = runScript(std::string(kFirstStart) + "open examples/Orders\nmodules\n");
        ASSERT_EQ(r.code, 0) << r.err;
    }
};

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++n;
    return n;
}

// The End behind a statement, a label, an Exit or a lone ":" gets its own
// line, and the handler's bottom part goes above it: inside the procedure,
// below the user's last statement. Before, the bottom part landed above the
// procedure's declaration, among the module's declarations.
TEST_F(HandlerPlacementScript, TheHandlerGoesAboveAnEndThatSharesItsLine) {
    firstStart();
    const std::string dir = project(
        "Option Explicit\n"              // 1
        "\n"                             // 2
        "Public Sub A()\n"               // 3
        "    Debug.Print 0\n"            // 4
        "    Debug.Print 1: End Sub\n"   // 5
        "\n"                             // 6
        "Public Function B() As Long\n"  // 7
        "    B = 2\n"                    // 8
        "L1: End Function\n"             // 9
        "\n"                             // 10
        "Public Sub C()\n"               // 11
        "    Debug.Print 3\n"            // 12
        "    Exit Sub: End Sub\n"        // 13
        "\n"                             // 14
        "Public Function D() As Long\n"  // 15
        "    D = 4\n"                    // 16
        ": End Function\n");             // 17
    // One session each (the project is not saved between them), the caret
    // on the procedure's declaration.
    struct Case {
        int line;
        const char* declaration;
        const char* expected;
        const char* ending;
    } cases[] = {
        {3, "Public Sub A()",
         "Public Sub A()\n    Const cstrProcedure = \"A\"\n    On Error GoTo HandleError\n    Debug.Print 0\n"
         "    Debug.Print 1\nHandleExit:\n    Exit Sub\n",
         "    Resume HandleExit\nEnd Sub\n"},
        {7, "Public Function B() As Long", "    B = 2\nL1:\nHandleExit:\n    Exit Function\n",
         "    Resume HandleExit\nEnd Function\n"},
        {11, "Public Sub C()", "    Debug.Print 3\nHandleExit:\n", "    Resume HandleExit\n    Exit Sub\nEnd Sub\n"},
        {15, "Public Function D() As Long", "    D = 4\nHandleExit:\n    Exit Function\n",
         "    Resume HandleExit\nEnd Function\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declaration);
        const auto r = runScript("open \"" + dir + "\"\ncaret basShapes " + std::to_string(c.line) +
                                 " 1\n"
                                 "click \"Quorvan/&Quorvan/&Error/&Add Error Handling\" \"On Error GoTo "
                                 "HandleError\"\n"
                                 "print basShapes\n");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
        // One handler, below the declaration, and every End on a line of its own.
        EXPECT_EQ(countOf(r.out, "HandleExit:\n"), 1u) << r.out;
        EXPECT_LT(r.out.find(c.declaration), r.out.find("HandleExit:")) << r.out;
        EXPECT_EQ(countOf(r.out, ": End "), 3u) << r.out;  // the other three
        EXPECT_NE(r.out.find(c.ending), std::string::npos) << r.out;
    }
}

// The bottom part goes above the procedure's last Exit only where that
// Exit stands alone at the procedure's level: an Exit behind a statement, a
// label or a line number gets its own line first (the statement keeps its
// line and runs before the handler's exit); one inside a one-line If, a
// block written on its line or a string literal leaves the End line as the
// place; an End behind a line continued from above gets its own line, the
// statement before it staying whole above the handler. Before, the handler
// went above the whole line, and its statements (and the line below) never
// ran.
TEST_F(HandlerPlacementScript, EveryStatementStillRunsBelowTheHandlersExit) {
    firstStart();
    const struct Case {
        const char* body;      // the procedure's body and End line
        const char* expected;  // what stands from the user's last statement down
    } cases[] = {
        {"    Debug.Print 0\n    x = 10: Exit Sub\nEnd Sub\n",
         "    x = 10\nHandleExit:\n    Exit Sub\n\nHandleError:\n"},
        {"    Debug.Print 0\nL9: Exit Sub\nEnd Sub\n", "    Debug.Print 0\nL9:\nHandleExit:\n    Exit Sub\n"},
        {"    Debug.Print 0\n10 Exit Sub\nEnd Sub\n", "    Debug.Print 0\n10\nHandleExit:\n    Exit Sub\n"},
        {"    C = a: If a = 0 Then Exit Sub\n    Debug.Print 1\nEnd Sub\n",
         "    C = a: If a = 0 Then Exit Sub\n    Debug.Print 1\nHandleExit:\n"},
        {"10 If a Then Exit Sub\n    Debug.Print 1\nEnd Sub\n",
         "10 If a Then Exit Sub\n    Debug.Print 1\nHandleExit:\n"},
        {"L9: If a Then Exit Sub\n    Debug.Print 1\nEnd Sub\n",
         "L9: If a Then Exit Sub\n    Debug.Print 1\nHandleExit:\n"},
        {"    If a Then Debug.Print 0: Exit Sub\n    Debug.Print 1\nEnd Sub\n",
         "    If a Then Debug.Print 0: Exit Sub\n    Debug.Print 1\nHandleExit:\n"},
        {"    Select Case a: Case 1: Exit Sub: End Select\n    Debug.Print 1\nEnd Sub\n",
         "    Select Case a: Case 1: Exit Sub: End Select\n    Debug.Print 1\nHandleExit:\n"},
        {"    Do: Exit Sub: Loop\n    Debug.Print 1\nEnd Sub\n",
         "    Do: Exit Sub: Loop\n    Debug.Print 1\nHandleExit:\n"},
        {"    MsgBox \"Exit Sub now\"\n    Debug.Print 1\nEnd Sub\n",
         "    MsgBox \"Exit Sub now\"\n    Debug.Print 1\nHandleExit:\n"},
        {"    Debug.Print 1 ' Exit Sub\n    Debug.Print 2\nEnd Sub\n", "    Debug.Print 2\nHandleExit:\n"},
        {"    Debug.Print 1, _\n        2: End Sub\n", "    Debug.Print 1, _\n        2\nHandleExit:\n"},
        {"    Debug.Print 1 _\n    : End Sub\n", "    Debug.Print 1\nHandleExit:\n"},
        {"    Debug.Print 0\n    Debug.Print 1, _\n        2: Exit Sub\nEnd Sub\n",
         "    Debug.Print 1, _\n        2\nHandleExit:\n    Exit Sub\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const std::string dir = project("Option Explicit\n\nPublic Sub A()\n" + std::string(c.body));
        const auto r = runScript("open \"" + dir +
                                 "\"\ncaret basShapes 3 1\n"
                                 "click \"Quorvan/&Quorvan/&Error/&Add Error Handling\" \"On Error GoTo "
                                 "HandleError\"\n"
                                 "print basShapes\n");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
        EXPECT_EQ(countOf(r.out, "HandleExit:\n"), 1u) << r.out;
        EXPECT_NE(r.out.find("    Resume HandleExit\n"), std::string::npos) << r.out;
        // Nothing of the user's below the handler but an Exit of its own.
        const std::string tail = r.out.substr(r.out.find("    Resume HandleExit\n") + 22);
        EXPECT_TRUE(tail.rfind("End Sub\n", 0) == 0 || tail.rfind("    Exit Sub\nEnd Sub\n", 0) == 0 ||
                    tail.rfind("Exit Sub\nEnd Sub\n", 0) == 0)
            << r.out;
    }
}

// Insert Fragment writes a wrapping fragment's bottom part by the same rule.
TEST_F(HandlerPlacementScript, AFragmentsBottomPartGoesAboveAnEndThatSharesItsLine) {
    firstStart();
    writeCrLf(addinFolder() / "vbcode/Fragments/Wrap/Around.bas",
              "    Debug.Print \"in\"\n<end_of_top>\n<begin_of_bottom>\n    Debug.Print \"out\"\n");
    const struct Case {
        const char* body;
        const char* expected;
    } cases[] = {
        {"    Debug.Print 0\n    Debug.Print 1: End Sub\n",
         "    Debug.Print 1\n        Debug.Print \"out\"\nEnd Sub\n"},
        // The statement before the last Exit runs before the bottom part.
        {"    Debug.Print 0\n    x = 10: Exit Sub\nEnd Sub\n",
         "    x = 10\n        Debug.Print \"out\"\n    Exit Sub\nEnd Sub\n"},
        {"    Debug.Print 0\n    Debug.Print 1 _\n    : End Sub\n",
         "    Debug.Print 1\n        Debug.Print \"out\"\nEnd Sub\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const std::string dir = project("Option Explicit\n\nPublic Sub A()\n" + std::string(c.body));
        const auto r = runScript("open \"" + dir +
                                 "\"\n"
                                 "caret basShapes 4 5\n"
                                 "dialog frmFragments\n"
                                 "  set tvFiles Fragments\\Wrap\n"
                                 "  set lvList Around\n"
                                 "  click cmdOK\n"
                                 "click \"Quorvan/Insert Fragme&nt...\"\n"
                                 "print basShapes\n");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find("Public Sub A()\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
        EXPECT_LT(r.out.find("Public Sub A()"), r.out.find("Debug.Print \"out\"")) << r.out;
    }
}

// Code behind a declaration on its line runs ("Dim s As String: s = \"x\":
// Exit Sub", "Const c = 1: Exit Sub"): the handler's On Error and a
// fragment's top part go above that line, where they run first, not below
// it, which the Exit split off that line would leave them behind. A line of
// declarations only keeps them below it.
TEST_F(HandlerPlacementScript, TheTopPartGoesAboveCodeBehindADeclaration) {
    firstStart();
    writeCrLf(addinFolder() / "vbcode/Fragments/Wrap/Around.bas",
              "    Debug.Print \"in\"\n<end_of_top>\n<begin_of_bottom>\n    Debug.Print \"out\"\n");
    const struct Case {
        bool fragment;         // Insert Fragment, else Add Error Handling
        const char* body;      // the procedure's body and End line
        const char* expected;  // from the declaration on
    } cases[] = {
        {false, "    Dim s As String: s = \"x\": Exit Sub\nEnd Sub\n",
         "Public Sub A()\n    Const cstrProcedure = \"A\"\n    On Error GoTo HandleError\n"
         "    Dim s As String: s = \"x\"\nHandleExit:\n    Exit Sub\n"},
        {false, "    Const c = 1: Exit Sub\nEnd Sub\n",
         "Public Sub A()\n    Const cstrProcedure = \"A\"\n    On Error GoTo HandleError\n    Const c = 1\n"
         "HandleExit:\n    Exit Sub\n"},
        {false, "    Dim a As Long, _\n        b As Long: Exit Sub\nEnd Sub\n",
         "Public Sub A()\n    Const cstrProcedure = \"A\"\n    On Error GoTo HandleError\n    Dim a As Long, _\n"
         "        b As Long\nHandleExit:\n    Exit Sub\n"},
        {false, "    Static n As Long: n = n + 1\n    Debug.Print n\nEnd Sub\n",
         "Public Sub A()\n    Const cstrProcedure = \"A\"\n    On Error GoTo HandleError\n"
         "    Static n As Long: n = n + 1\n    Debug.Print n\nHandleExit:\n"},
        {false, "    Dim s As String: Dim t As String\n    s = t\nEnd Sub\n",
         "Public Sub A()\n    Const cstrProcedure = \"A\"\n    Dim s As String: Dim t As String\n"
         "    On Error GoTo HandleError\n    s = t\nHandleExit:\n"},
        {true, "    Dim s As String: s = \"x\": Exit Sub\nEnd Sub\n",
         "Public Sub A()\n        Debug.Print \"in\"\n    Dim s As String: s = \"x\"\n        Debug.Print \"out\"\n"
         "    Exit Sub\nEnd Sub\n"},
        {true, "    Const c = 1: Exit Sub\nEnd Sub\n",
         "Public Sub A()\n        Debug.Print \"in\"\n    Const c = 1\n        Debug.Print \"out\"\n    Exit Sub\n"
         "End Sub\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fragment ? "fragment: " : "handler: ") + c.body);
        const std::string dir = project("Option Explicit\n\nPublic Sub A()\n" + std::string(c.body));
        const std::string command = c.fragment ? "caret basShapes 4 5\n"
                                                 "dialog frmFragments\n"
                                                 "  set tvFiles Fragments\\Wrap\n"
                                                 "  set lvList Around\n"
                                                 "  click cmdOK\n"
                                                 "click \"Quorvan/Insert Fragme&nt...\"\n"
                                               : "caret basShapes 3 1\n"
                                                 "click \"Quorvan/&Quorvan/&Error/&Add Error Handling\" \"On Error "
                                                 "GoTo HandleError\"\n";
        const auto r = runScript("open \"" + dir + "\"\n" + command + "print basShapes\n");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
    }
}

// The caret on an End line continued from the line above ("Debug.Print s,
// _" / "1: End Sub") stands on the procedure's End line: Add Error Handling
// wraps that procedure, the End taking a line of its own below the
// statement. Below the End line the caret names no procedure.
TEST_F(HandlerPlacementScript, AnEndContinuedFromAboveNamesItsProcedure) {
    firstStart();
    const std::string dir = project(
        "Option Explicit\n"                  // 1
        "\n"                                 // 2
        "Public Sub A(ByVal s As String)\n"  // 3
        "    Debug.Print s, _\n"             // 4
        "1: End Sub\n"                       // 5
        "\n"                                 // 6
        "' the end\n");                      // 7
    const auto added = runScript("open \"" + dir +
                                 "\"\ncaret basShapes 5 3\n"
                                 "click \"Quorvan/&Quorvan/&Error/&Add Error Handling\" \"On Error GoTo "
                                 "HandleError\"\n"
                                 "print basShapes\n");
    ASSERT_EQ(added.code, 0) << added.err;
    EXPECT_EQ(added.err, "");
    EXPECT_NE(added.out.find("    On Error GoTo HandleError\n    Debug.Print s, _\n1\nHandleExit:\n    Exit Sub\n"),
              std::string::npos)
        << added.out;
    EXPECT_NE(added.out.find("    Resume HandleExit\nEnd Sub\n"), std::string::npos) << added.out;
    const auto below = runScript("open \"" + dir +
                                 "\"\ncaret basShapes 6 1\n"
                                 "answer msgbox ok \"place the caret on a procedure, from its declaration to its End "
                                 "line\"\n"
                                 "click \"Quorvan/&Quorvan/&Error/&Add Error Handling\" \"On Error GoTo "
                                 "HandleError\"\n"
                                 "print basShapes\n");
    ASSERT_EQ(below.code, 0) << below.err;
    EXPECT_EQ(below.err, "");
    EXPECT_EQ(below.out.find("HandleExit"), std::string::npos) << below.out;
}

// A handler whose part ends in a line continuation would join the line
// below it: its last line "' last _" turns End Function into comment text,
// an On Error line " _" the procedure's first statement; so would an include
// that ends the handler so, and one inside a part that the template's next
// line of code follows, whose last line takes the label below it into its
// comment. Each is refused naming the file, the include too, and the module
// keeps its text.
TEST_F(HandlerPlacementScript, AHandlerPartEndingInAContinuationIsRefused) {
    firstStart();
    writeCrLf(handlersFolder() / "Tail.bas",
              "    On Error GoTo {HANDLEERRORLABEL}\n<end_of_top>\n<begin_of_bottom>\n{HANDLEEXITLABEL}:\n"
              "    Exit {PROCEDURETYPE}\n{HANDLEERRORLABEL}:\n    Resume {HANDLEEXITLABEL}\n' last _\n");
    writeCrLf(handlersFolder() / "Top.bas",
              "    On Error GoTo {HANDLEERRORLABEL} _\n<end_of_top>\n<begin_of_bottom>\n{HANDLEEXITLABEL}:\n"
              "    Exit {PROCEDURETYPE}\n{HANDLEERRORLABEL}:\n    Resume {HANDLEEXITLABEL}\n");
    writeCrLf(handlersFolder() / "Included.bas",
              "    On Error GoTo {HANDLEERRORLABEL}\n<end_of_top>\n<begin_of_bottom>\n{HANDLEEXITLABEL}:\n"
              "    Exit {PROCEDURETYPE}\n{HANDLEERRORLABEL}:\n    Resume {HANDLEEXITLABEL}\n{INCLUDE Note.bas}\n");
    writeCrLf(addinFolder() / "Note.bas", "' see the log _\n");
    // Inside a part: the label below the include becomes comment text, and
    // "Resume HandleExit" names no label.
    writeCrLf(handlersFolder() / "Noted.bas",
              "    On Error GoTo {HANDLEERRORLABEL}\n<end_of_top>\n<begin_of_bottom>\n{INCLUDE See.bas}"
              "{HANDLEEXITLABEL}:\n    Exit {PROCEDURETYPE}\n{HANDLEERRORLABEL}:\n    Resume {HANDLEEXITLABEL}\n");
    writeCrLf(addinFolder() / "See.bas", "' see _");
    const std::string code =
        "Option Explicit\n"
        "\n"
        "Public Function F() As Long\n"
        "    F = 1\n"
        "End Function\n";
    const std::string dir = project(code);
    const struct Case {
        const char* name;
        const char* said;
    } cases[] = {
        {"Tail", "Tail.bas) cannot be used: its line \"\"' last _\"\" ends in a line continuation"},
        {"Top", "Top.bas) cannot be used: its line \"\"On Error GoTo HandleError _\"\" ends"},
        {"Included", "Included.bas) cannot be used: its line \"\"' see the log _\"\" ends in a line continuation"},
        {"Noted", "Noted.bas) cannot be used: its line \"\"' see _\"\", the last of "},
        {"Noted",
         "Quorvix\\See.bas it includes, ends in a line continuation (\"\" _\"\"), so VBA would read the "
         "template's next line of code as part of that line"},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        SCOPED_TRACE(name);
        const auto r = runScript("open \"" + dir + "\"\ncaret basShapes 4 5\nanswer msgbox ok \"" + c.said +
                                 "\"\n"
                                 "click \"Quorvan/&Quorvan/&Error/&Add Error Handling\" " +
                                 name + "\nprint basShapes\nmodules\n");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find(code), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("basErrorHandle"), std::string::npos) << r.out;
    }
}

// The Case Else line is the user's text: one VBA would refuse in a Select
// Case is refused in words, the dialog stays open, the module keeps its text.
TEST_F(HandlerPlacementScript, ACaseElseLineVbaRefusesIsRefused) {
    firstStart();
    const auto before = runScript("open examples/Orders\nprint basOrders\n");
    ASSERT_EQ(before.code, 0) << before.err;
    const auto r = runScript(
        "open examples/Orders\n"
        "caret basOrders 31 5\n"
        "answer msgbox ok \"The Case Else line \"\"End Sub\"\" cannot go into the code: \"\"End Sub\"\" ends\"\n"
        "answer msgbox ok \"a string literal of it is not closed\"\n"
        "dialog frmSelectFromList\n"
        "  choose cboVarlist State\n"
        "  tick chkAddCaseElse 1\n"
        "  set txtCaseElse \"End Sub\"\n"
        "  click cmdOk\n"
        "  set txtCaseElse \"MsgBox \"\"Missing\"\n"
        "  click cmdOk\n"
        "  click cmdCancel\n"
        "click \"Quorvan/&Quorvan/&Select/&From Enum...\"\n"
        "print basOrders\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, before.out);
}

// The Case Else line is read as VBA reads it where it goes: a block opened
// and closed on the line is VBA's and goes in; an Exit of another kind of
// procedure, an Exit For or Exit Do outside a loop, a jump to a label the
// procedure lacks, a " _" inside the line, a directive ("#End If"), a Next
// naming another loop's variable, a For of a variable a loop around it counts
// with, brackets that do not pair, an expression cut short, a jump to a line
// number the procedure lacks ("If i Then 30") and, behind "Case Else:", a
// label or line number are refused in words, the dialog staying open.
TEST_F(HandlerPlacementScript, TheCaseElseLineIsReadWhereItGoes) {
    firstStart();
    const std::string code =
        "Option Explicit\n"                                 // 1
        "\n"                                                // 2
        "Public Enum Shade\n"                               // 3
        "    shRed = 1\n"                                   // 4
        "    shBlue = 2\n"                                  // 5
        "End Enum\n"                                        // 6
        "\n"                                                // 7
        "Public Function Pick(ByVal s As Shade) As Long\n"  // 8
        "    Dim i As Long\n"                               // 9
        "\n"                                                // 10
        "Done:\n"                                           // 11
        "End Function\n"                                    // 12
        "\n"                                                // 13
        "Public Sub Walk(ByVal s As Shade)\n"               // 14
        "    Dim i As Long\n"                               // 15
        "    Do\n"                                          // 16
        "        For i = 1 To 2\n"                          // 17
        "\n"                                                // 18
        "        Next\n"                                    // 19
        "    Loop\n"                                        // 20
        "End Sub\n";                                        // 21
    const std::string dir = project(code);
    // Taken: each goes in below "Case Else".
    const struct Taken {
        int line;
        int column;
        const char* caseElse;
    } taken[] = {
        {10, 5, "For i = 1 To 2: Next"},
        {10, 5, "Do: Loop While False"},
        {10, 5, "With Err: End With"},
        {10, 5, "Select Case 1: Case 1: End Select"},
        {10, 5, "Do While i < 2: i = i + 1: Loop"},
        {10, 5, "If i = 0 Then For i = 1 To 2: Next"},
        {10, 5, "Exit Function"},
        {10, 5, "GoTo Done"},
        {18, 13, "Exit For"},
        {18, 13, "Exit Do"},
        {18, 13, "Exit Sub"},
        {10, 5, "For i = 1 To 2: Next i"},
        // The statement grammar takes what pairs and what ends in a value.
        {10, 5, "Debug.Print (i + 1) * 2"},
        // Read by VBA's lexer: a colon in a date or a bracketed name, an
        // apostrophe or "#" in a bracketed name, split nothing.
        {10, 5, "strIso = ConvertToIsoTime(#6/15/2024 2:30:00 PM#)"},
        {10, 5, "i = [A1:B2].Count"},
        {10, 5, "sb.[symbols like ' # :]"},
        {10, 5, "If i Then i = 1: Beep Else i = 2"},
        {10, 5, "Beep: SendKeys i, True: Randomize"},
        {10, 5, "Call Beep: Randomize 1: DoEvents"},
    };
    for (const Taken& c : taken) {
        SCOPED_TRACE(c.caseElse);
        const auto r = runScript("open \"" + dir + "\"\ncaret basShapes " + std::to_string(c.line) + " " +
                                 std::to_string(c.column) +
                                 "\n"
                                 "dialog frmSelectFromList\n"
                                 "  choose cboVarlist s\n"
                                 "  tick chkAddCaseElse 1\n"
                                 "  set txtCaseElse \"" +
                                 c.caseElse +
                                 "\"\n"
                                 "  click cmdOk\n"
                                 "click \"Quorvan/&Quorvan/&Select/&From Enum...\"\n"
                                 "print basShapes\n");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find("Case Else\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(std::string(c.caseElse) + "\n"), std::string::npos) << r.out;
    }
    // Refused, one after the other in the dialog that stays open.
    const struct RefusedLine {
        int line;
        int column;
        bool compact;
        const char* caseElse;
        const char* said;
    } refused[] = {
        {10, 5, false, "Exit Sub", "\"\"Exit Sub\"\" leaves a Sub, and the line goes into a Function"},
        {10, 5, false, "Exit Property", "\"\"Exit Property\"\" leaves a Property"},
        {10, 5, false, "Exit For", "\"\"Exit For\"\" leaves a For loop, and the line goes into none"},
        {10, 5, false, "If i = 0 Then Exit Do", "\"\"Exit Do\"\" leaves a Do loop"},
        {10, 5, false, "GoTo Nowhere", "it jumps to \"\"Nowhere\"\", a label the procedure does not have"},
        {10, 5, false, "On Error GoTo 20", "it jumps to \"\"20\"\""},
        {10, 5, false, "Done: Beep", "the procedure has the label \"\"Done\"\" already"},
        {10, 5, false, "i = 1 _ + 2", "\"\" _\"\" stands inside the line"},
        {10, 5, false, "If i = 0 Then: End If", "\"\"End If\"\" ends a block"},
        {10, 5, true, "L1: Beep", "\"\"L1\"\" stands behind \"\"Case Else:\"\""},
        {10, 5, true, "10 Beep", "\"\"10\"\" stands behind \"\"Case Else:\"\""},
        {18, 13, false, "Exit Function", "\"\"Exit Function\"\" leaves a Function, and the line goes into a Sub"},
        {10, 5, false, "#End If", "\"\"#End If\"\" is a directive of conditional compilation"},
        {10, 5, false, "#Else", "\"\"#Else\"\" is a directive of conditional compilation"},
        {10, 5, false, "For i = 1 To 2: Next j", "\"\"Next j\"\" names j, and the loop it closes counts with i"},
        // Read by the statement grammar, as VBA's parser reads the line.
        {18, 13, false, "For i = 1 To 2: Next i", "a For loop around it counts with it already"},
        {18, 13, false, "If i = 0 Then For i = 1 To 2: Next", "a For loop around it counts with it already"},
        {10, 5, false, "For i = 1 To 2: For I = 1 To 3: Next: Next", "a For loop around it counts with it already"},
        {10, 5, false, "Debug.Print (1", "\"\"Debug.Print (1\"\" opens a bracket it does not close"},
        {10, 5, false, "i = 1)", "\"\"i = 1)\"\" closes a bracket it did not open"},
        {10, 5, false, "i =", "\"\"i =\"\" ends in \"\"=\"\" with no value behind it"},
        {10, 5, false, "i = i &", "ends in \"\"&\"\" with no value behind it"},
        {10, 5, false, "i = i And", "ends in \"\"And\"\" with no value behind it"},
        {10, 5, false, "If i Then 30", "it jumps to \"\"30\"\", a label the procedure does not have"},
        {10, 5, false, "If i Then Beep Else 40", "it jumps to \"\"40\"\""},
        // Statement forms with a part missing or one they have no place for.
        {10, 5, false, "i = 1 2", "\"\"2\"\" has no place there"},
        {10, 5, false, "i += 1", "expects an expression where \"\"=\"\" stands"},
        {10, 5, false, "Set i", "VBA expects \"\"=\"\""},
        {10, 5, false, "Exit Select", "Sub, Function, Property, For or Do where \"\"Select\"\" stands"},
        {10, 5, false, "Continue For", "an expression where \"\"For\"\" stands"},
        {10, 5, false, "Stop 1", "\"\"1\"\" has no place there"},
        // A procedure of VBA's library that takes no argument is given none.
        {10, 5, false, "Beep Beep", "calls Beep of VBA's library with arguments, and Beep takes none"},
        {10, 5, false, "Call Beep(1)", "Beep takes none (\"\"Wrong number of arguments"},
        {10, 5, false, "i = &H", "VBA reads \"\"&H\"\" as no word"},
        {10, 5, false, "Dim i As Long", "it declares i, a name the procedure declares already"},
    };
    for (const RefusedLine& c : refused) {
        SCOPED_TRACE(c.caseElse);
        const auto r = runScript("open \"" + dir + "\"\ncaret basShapes " + std::to_string(c.line) + " " +
                                 std::to_string(c.column) + "\nanswer msgbox ok \"" + c.said +
                                 "\"\n"
                                 "dialog frmSelectFromList\n"
                                 "  choose cboVarlist s\n"
                                 "  tick chkAddCaseElse 1\n" +
                                 // The compact form writes each Case's return value behind it.
                                 (c.compact ? "  tick chkReturnValues 1\n  tick chkCompact 1\n" : "") +
                                 "  set txtCaseElse \"" + c.caseElse +
                                 "\"\n"
                                 "  click cmdOk\n"
                                 "  click cmdCancel\n"
                                 "click \"Quorvan/&Quorvan/&Select/&From Enum...\"\n"
                                 "print basShapes\n");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find(code), std::string::npos) << r.out;
    }
}

// Three doors on places their rules had refused: a Select Case block with
// the caret on the procedure's declaration goes below it, into the top of
// the body; a fragment with the caret on the End line goes above the End
// line, the body's last place; an ElseIf count that is no number asks for no
// ElseIf. Each result is code VBA takes.
TEST_F(HandlerPlacementScript, DoorsWriteWhereTheCaretLineLeadsInsteadOfRefusing) {
    firstStart();
    const std::string code =
        "Option Explicit\n"                                // 1
        "\n"                                               // 2
        "Public Enum Shade\n"                              // 3
        "    shRed = 1\n"                                  // 4
        "    shBlue = 2\n"                                 // 5
        "End Enum\n"                                       // 6
        "\n"                                               // 7
        "Public Function Pick(ByVal s As Shade, _\n"       // 8
        "                     ByVal n As Long) As Long\n"  // 9
        "    Dim i As Long\n"                              // 10
        "    i = n\n"                                      // 11
        "End Function\n"                                   // 12
        "\n"                                               // 13
        "Public Sub Walk(ByVal s As Shade)\n"              // 14
        "    Beep\n"                                       // 15
        "End Sub\n";                                       // 16
    const std::string dir = project(code);
    const std::string enumSelect =
        "dialog frmSelectFromList\n"
        "  set cboVarlist s\n"
        "  click cmdOk\n"
        "click \"Quorvan/&Quorvan/&Select/&From Enum...\"\n";
    const std::string fragment =
        "dialog frmFragments\n  set rtxtContent \"Debug.Print i\"\n  click cmdOK\n"
        "click \"Quorvan/Insert Fragme&nt...\"\n";
    const struct Door {
        const char* what;
        std::string script;  // caret placed, the door run
        std::string written;
    } doors[] = {
        {"Select From Enum on the declaration", "caret basShapes 14 10\n" + enumSelect,
         "Public Sub Walk(ByVal s As Shade)\n    Select Case s\n    Case shRed\n        \n    Case shBlue\n        \n"
         "    Case Else\n        Msgbox \"Missing Case\"\n    End Select\n    Beep\nEnd Sub\n"},
        {"Select From Enum on a declaration's continued line", "caret basShapes 9 30\n" + enumSelect,
         "ByVal n As Long) As Long\n    Dim i As Long\n    Select Case s\n    Case shRed\n        \n    Case shBlue\n"
         "        \n    Case Else\n        Msgbox \"Missing Case\"\n    End Select\n    i = n\n"},
        {"a fragment behind the End line", "caret basShapes 16 8\n" + fragment,
         "    Beep\n    Debug.Print i\nEnd Sub\n"},
        {"a fragment inside the End line's words", "caret basShapes 12 5\n" + fragment,
         "    i = n\n    Debug.Print i\nEnd Function\n"},
        {"If Then ElseIf Else answered abc",
         "caret basShapes 11 10\nanswer inputbox abc\n"
         "click \"Quorvan/&Quorvan/&If/Then ElseIf El&se...\"\n",
         "    i = n\n    If  Then\n        \n    Else\n        \n    End If\nEnd Function\n"},
        {"If Then Else If answered 2.5 branches",
         "caret basShapes 11 10\nanswer inputbox \"2.5 branches\"\n"
         "click \"Quorvan/&Quorvan/&If/Then Else&If...\"\n",
         "    i = n\n    If  Then\n        \n    ElseIf Then\n        \n    ElseIf Then\n        \n    End If\n"},
    };
    for (const Door& d : doors) {
        SCOPED_TRACE(d.what);
        const auto r = runScript("open \"" + dir + "\"\n" + d.script + "print basShapes\n");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find(d.written), std::string::npos) << r.out;
        const std::size_t at = r.out.find("Option Explicit\n");
        ASSERT_NE(at, std::string::npos) << r.out;
        qvtest::expectBlocksClosed(r.out.substr(at));
    }
    // A count whose block no module could hold is asked for again.
    const auto r = runScript("open \"" + dir +
                             "\"\ncaret basShapes 11 10\n"
                             "answer inputbox 40000\n"
                             "answer msgbox ok \"VBA holds at most 65,534 lines in a module\"\n"
                             "answer inputbox 1\n"
                             "click \"Quorvan/&Quorvan/&If/Then Else&If...\"\n"
                             "print basShapes\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("    If  Then\n        \n    ElseIf Then\n        \n    End If\nEnd Function\n"),
              std::string::npos)
        << r.out;
}

// build procedure and build property write the module-name constant their
// handler names, as the builders do, and hold a header line of a long
// description to VBA's 1,023 characters.
TEST_F(HandlerPlacementScript, BuildWritesTheModuleConstantAndRefusesALongHeaderLine) {
    firstStart();
    auto r = runScript(
        "open examples/Orders\n"
        "build procedure ModuleName=basOrders Name=Tally IncludeErrorHandler=True ModuleNameConstant=True\n"
        "print basOrders\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("cstrModule & \".Tally\""), std::string::npos) << r.out;
    EXPECT_EQ(countOf(r.out, "Private Const cstrModule As String = \"basOrders\"\n"), 1u) << r.out;

    r = runScript(
        "open examples/Orders\nbuild procedure ModuleName=basOrders Name=Tally IncludeComment=True "
        "Description=" +
        std::string(1100, 'w') + "\nprint basOrders\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("VBA takes at most 1023 characters on a line"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

// Messages that name what stands in the way: at a module's last lines the
// handler that was chosen, not the largest one; an include larger than a
// module as such, with no error report beside the refusal; what stays when
// a write is put back.
TEST_F(HandlerPlacementScript, RefusalsNameWhatStandsInTheWay) {
    firstStart();
    // 65,533 lines: two more pass what a module holds.
    std::string code = "Option Explicit\n\nPublic Sub A()\n    Debug.Print 1\nEnd Sub\n";
    for (int i = 5; i < 65533; ++i) code += "' line\n";
    const std::string dir = project(code);
    auto r = runScript("open \"" + dir +
                       "\"\n"
                       "caret basShapes 4 5\n"
                       "answer msgbox ok \"The error handler \"\"On Error GoTo ExitLabel\"\" makes\"\n"
                       "click \"Quorvan/&Quorvan/&Error/&Add Error Handling\" \"On Error GoTo ExitLabel\"\n"
                       "modules\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("basShapes\t1\t65533\n"), std::string::npos) << r.out;

    // The default handler brings the error-handling module first: it stays,
    // and the message says so.
    r = runScript("open \"" + dir +
                  "\"\n"
                  "caret basShapes 4 5\n"
                  "answer msgbox ok \"Nothing was written into module basShapes, which keeps the text it had; the "
                  "module basErrorHandle the command added stays in the project.\"\n"
                  "click \"Quorvan/&Quorvan/&Error/&Add Error Handling\" \"On Error GoTo HandleError\"\n"
                  "modules\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("basShapes\t1\t65533\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("basErrorHandle\t"), std::string::npos) << r.out;

    // An include larger than a module.
    std::string big;
    for (int i = 0; i < 70000; ++i) big += "' big\r\n";
    std::ofstream(addinFolder() / "Big.txt", std::ios::binary) << big;
    writeCrLf(handlersFolder() / "Big.bas",
              "    On Error GoTo {HANDLEERRORLABEL}\n<end_of_top>\n<begin_of_bottom>\n{HANDLEEXITLABEL}:\n"
              "    Exit {PROCEDURETYPE}\n{HANDLEERRORLABEL}:\n    Resume {HANDLEEXITLABEL}\n{INCLUDE Big.txt}\n");
    const std::string small = project("Option Explicit\n\nPublic Sub A()\n    Debug.Print 1\nEnd Sub\n");
    r = runScript("open \"" + small +
                  "\"\n"
                  "caret basShapes 4 5\n"
                  "answer msgbox ok \"Big.txt, with the files it includes, is larger than a module holds\"\n"
                  "click \"Quorvan/&Quorvan/&Error/&Add Error Handling\" Big\n"
                  "immediate\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find("Error"), std::string::npos) << r.out;
}

// A kept Copyright too long for the module header's line is named as the
// setting at fault: the class is made without the header, and the user is
// told which setting to mend (before, every class was refused asking for
// shorter names).
TEST_F(HandlerPlacementScript, ACopyrightTooLongForTheHeaderIsNamed) {
    auto r = runScript(
        "answer msgbox ok\n"
        "dialog frmSettings\n"
        "  set txtDeveloper Tester\n"
        "  set txtCopyright " +
        std::string(1100, 'c') +
        "\n"
        "  click cmdOK\n"
        "open examples/Orders\n");
    ASSERT_EQ(r.code, 0) << r.err;
    r = runScript(
        "open examples/Orders\n"
        "answer msgbox ok \"The setting Copyright (Settings, Developer) cannot be used: its text (1100 "
        "characters) is too long for a line of the module header template\"\n"
        "build class Name=clsCustomer\n"
        "modules\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("clsCustomer\t2\t"), std::string::npos) << r.out;
}

}  // namespace
