// The declaration area and the exit line of a procedure, in text mode and
// in line mode.

#include <gtest/gtest.h>

#include "platform/core/Machine.h"
#include "src/model/basGlobal_area.h"
#include "tests/model/ModelTestSupport.h"

using namespace quorvix;

namespace {

// Builds procedure text the way the editor's modules hold it: CRLF between the lines and none
// after the last. The break depends on what has been gathered so far, so an empty first line adds
// nothing, while "" further down gives a blank line. The row that needs leading breaks therefore
// puts them in front by hand.
std::string joined(std::initializer_list<const char*> lines) {
    std::string s;
    // The std::string around l makes the + a string concatenation; two plain char pointers cannot
    // be added.
    for (const char* l : lines) s += (s.empty() ? "" : "\r\n") + std::string(l);
    return s;
}

TEST(ProcDeclAreaGet, TextMode) {
    // Declared before anything else in the test, so it is destroyed last and outlives every object
    // made below it.
    platform::Machine m;
    const struct {
        const char* what;
        std::string text;
        bool includeOnError;
        long start, end, declLines;
    } cases[] = {
        {"comment, two Dims, blank, statement",
         joined({"Sub A()", "    ' does things", "    Dim a As Long", "    Dim b As Long", "", "    a = 1", "End Sub"}),
         true, 3, 4, 1},
        {"declaration over three lines",
         joined({"Sub A(x As Long, _", "      y As Long, _", "      z As Long)", "    Dim a", "    a = 1", "End Sub"}),
         true, 4, 4, 3},
        {"no declarations: end before start", joined({"Sub A()", "    a = 1", "End Sub"}), true, 2, 1, 1},
        {"On Error taken", joined({"Sub A()", "    Dim a", "", "    On Error GoTo Fail", "    a = 1", "End Sub"}), true,
         2, 4, 1},
        {"On Error left out", joined({"Sub A()", "    Dim a", "", "    On Error GoTo Fail", "    a = 1", "End Sub"}),
         false, 2, 2, 1},
        {"Dim, On Error, Dim: either flag",
         joined({"Sub A()", "    Dim a", "    On Error Resume Next", "    Dim b", "", "    a = 1", "End Sub"}), false,
         2, 4, 1},
        {"comment between Dims ends the area",
         joined({"Sub A()", "    Dim a", "    ' note", "    Dim b", "    a = 1", "End Sub"}), true, 2, 2, 1},
        {"Const, Static, lower case, continued Dim",
         joined({"Function F()", "    const C = 1", "    STATIC s", "    Dim x As Long, _", "        y As Long",
                 "    F = 1", "End Function"}),
         true, 2, 5, 1},
        {"Rem line is not an opening comment", joined({"Sub A()", "    Rem note", "    Dim a", "    a = 1", "End Sub"}),
         true, 2, 1, 1},
        {"text ending with its declarations", joined({"Sub A()", "    Dim a"}), true, 2, 2, 1},
        {"declaration only", "Sub A()", true, 2, 1, 1},
        // A declaration in #If branches: the area begins below their #End If.
        {"twin #If headers",
         joined({"Public Function Ptr() As LongPtr", "#Else", "Public Function Ptr() As Long", "#End If", "    Dim a",
                 "    Ptr = 0", "End Function"}),
         true, 5, 5, 4},
        {"twin #If headers, no declarations",
         joined({"Public Function Ptr() As LongPtr", "' 64-bit", "#ElseIf Win32 Then", "Public Function Ptr() As Long",
                 "#else", "Public Function Ptr() As Integer", "#end if", "    Ptr = 0", "End Function"}),
         true, 8, 7, 7},
        {"an #If in the body is no header's", joined({"Sub A()", "#If DEBUG_ Then", "    Dim a", "#End If", "End Sub"}),
         true, 2, 1, 1},
        // Code behind a declaration runs: the area ends above its line.
        {"an Exit behind a Dim", joined({"Sub A()", "    Dim s As String: s = \"x\": Exit Sub", "End Sub"}), true, 2, 1,
         1},
        {"an Exit behind a Const", joined({"Sub A()", "    Dim a", "    Const c = 1: Exit Sub", "End Sub"}), true, 2, 2,
         1},
        {"an Exit behind a continued Dim",
         joined({"Sub A()", "    Dim a As Long, _", "        b As Long: Exit Sub", "End Sub"}), true, 2, 1, 1},
        {"declarations only on a line",
         joined({"Sub A()", "    Dim a: Static b: const c = \"a: b\" ' x: y", "    a = 1", "End Sub"}), true, 2, 2, 1},
    };
    for (const auto& c : cases) {
        // The text goes in by reference and line mode writes to it, so each row hands over a copy
        // of its const string.
        std::string text = c.text;
        // No row expects -1, so a result the call leaves unset fails its comparison instead of
        // passing by chance.
        long start = -1, end = -1, declLines = -1;
        // Results and inputs are mixed in the argument list: start and end come first, then the
        // header's line as input, then declLines as a result again.
        basGlobal::ProcDeclAreaGet(start, end, 0, declLines, c.includeOnError, text);
        // EXPECT rather than ASSERT: a wrong row still reports all three values, and the rows
        // after it still run.
        EXPECT_EQ(start, c.start) << c.what;
        EXPECT_EQ(end, c.end) << c.what;
        EXPECT_EQ(declLines, c.declLines) << c.what;
    }
    // Stands after the loop, so it covers all the rows together and a failure here does not name
    // the row behind it.
    qvtest::expectNoReport();
}

// The same area found from a module line instead of a text. start and end are now module lines, 5
// and 6, where the procedure's own text would give 2 and 3; declLines stays a count, 1.
TEST(ProcDeclAreaGet, LineModeReadsTheModule) {
    platform::Machine m;
    // The bar behind "a = 1" is a mark for the test editor and no part of the module: the text
    // expected below comes back without it.
    auto t = qvtest::TestVbe().withStdModule("Module1",
                                             "Option Explicit\r\n"
                                             "\r\n"
                                             "' header\r\n"
                                             "Sub A()\r\n"            // 4
                                             "    Dim a As Long\r\n"  // 5
                                             "    Static n\r\n"       // 6
                                             "    a = 1|\r\n"
                                             "End Sub");
    // Has to come before the call, which is given only a line number and an empty text and so can
    // reach the module only through the connected editor.
    qvtest::connect(t);
    long start = 0, end = 0, declLines = 0;
    std::string text;
    basGlobal::ProcDeclAreaGet(start, end, 4, declLines, true, text);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, 6);
    EXPECT_EQ(declLines, 1);
    // The text handed back starts at the header, not at the comment above it, and ends with End
    // Sub without a closing break.
    EXPECT_EQ(text, "Sub A()\r\n    Dim a As Long\r\n    Static n\r\n    a = 1\r\nEnd Sub");
}

TEST(ProcExitLineGet, LastRealExitOrEndLine) {
    platform::Machine m;
    const struct {
        const char* what;
        std::string text;
        // The word behind Exit, matched without regard to case. An Exit of another kind does not
        // count: Exit Sub in a Function leaves the End Function line, 3.
        const char* kind;
        bool checkIf;
        // Counted from 1 after breaks around the text are trimmed: with two breaks in front of
        // "Sub A()", the Exit on the fourth raw line is expected as 2.
        long line;
    } cases[] = {
        {"two Exits: the lower",
         joined({"Sub A()", "    Exit Sub", "    x = 1", "    exit sub", "    y = 2", "End Sub"}), "Sub", false, 4},
        {"commented Exit passed over", joined({"Sub A()", "    Exit Sub", "    ' Exit Sub", "End Sub"}), "Sub", false,
         2},
        {"Rem before it", joined({"Sub A()", "    Exit Sub", "    Rem Exit Sub", "End Sub"}), "Sub", false, 2},
        // "Rem" inside a word is no comment: the Exit behind it is the last,
        // and it shares its line with a statement, which code put above
        // the line would stop from running: the End line is the place.
        {"Rem inside a word", joined({"Sub A()", "    Exit Sub", "    bRemove = 1: Exit Sub", "End Sub"}), "Sub", false,
         4},
        {"single-line If, checked", joined({"Sub A()", "    x = 1", "    If x Then Exit Sub", "    y = 1", "End Sub"}),
         "Sub", true, 5},
        {"single-line If, unchecked", joined({"Sub A()", "    If x Then Exit Sub", "    y = 1", "End Sub"}), "Sub",
         false, 2},
        {"Exit after a statement on the line", joined({"Sub A()", "    x = 1: Exit Sub", "End Sub"}), "Sub", true, 3},
        {"Exit after a label", joined({"Sub A()", "L9: Exit Sub", "End Sub"}), "Sub", true, 3},
        {"single-line If behind a statement",
         joined({"Function F()", "    F = a: If a = 0 Then Exit Function", "    F = 2", "End Function"}), "Function",
         true, 4},
        {"single-line If behind a label", joined({"Sub A()", "L9: If a Then Exit Sub", "    y = 1", "End Sub"}), "Sub",
         true, 4},
        {"single-line If holding the rest of the line",
         joined({"Sub A()", "    If a Then y = 1: Exit Sub", "    y = 2", "End Sub"}), "Sub", true, 4},
        {"blocks on the Exit's line",
         joined({"Sub A()", "    Do: Exit Sub: Loop", "    Select Case a: Case 1: Exit Sub: End Select", "End Sub"}),
         "Sub", true, 4},
        {"Exit in a literal", joined({"Sub A()", "    Exit Sub", "    MsgBox \"Exit Sub now\"", "End Sub"}), "Sub",
         true, 2},
        // An Exit inside a block: code put before it would land inside the
        // block, so the End line is the place (with the check only).
        {"If block, checked",
         joined({"Function G(ByVal a As Boolean) As Boolean", "    If a Then", "        G = False",
                 "        Exit Function", "    End If", "    G = True", "End Function"}),
         "Function", true, 7},
        {"If block, unchecked",
         joined({"Function G(ByVal a As Boolean) As Boolean", "    If a Then", "        G = False",
                 "        Exit Function", "    End If", "    G = True", "End Function"}),
         "Function", false, 4},
        {"Else part of an If block",
         joined({"Sub A()", "    If x Then", "    Else", "        Exit Sub", "    End If", "End Sub"}), "Sub", true, 6},
        {"Select Case",
         joined({"Sub A()", "    Select Case x", "        Case 1: Exit Sub", "    End Select", "End Sub"}), "Sub", true,
         5},
        {"loops and With",
         joined({"Sub A()", "    For i = 1 To 2", "        Do While x", "            With y",
                 "                Exit Sub", "            End With", "        Loop", "    Next", "End Sub"}),
         "Sub", true, 9},
        {"blocks closed above the Exit",
         joined({"Sub A()", "    If x Then", "        y = 1", "    End If", "    For i = 1 To 2: For j = 1 To 2",
                 "    Next j, i", "    Do: Loop", "    DoEvents", "    Exit Sub", "End Sub"}),
         "Sub", true, 9},
        {"a single-line If opens no block",
         joined({"Sub A()", "    If x Then y = 1 Else y = 2", "    If x Then y = 1 ' Then", "    Exit Sub", "End Sub"}),
         "Sub", true, 4},
        {"block words in literals, comments and Rem",
         joined({"Sub A()", "    s = \"a: Do\": t = \"With\"", "    ' For i = 1 To 2", "    Rem note: Do it",
                 "    Exit Sub", "End Sub"}),
         "Sub", true, 5},
        {"a continued If and a numbered line",
         joined({"Sub A()", "    If x And _", "       y Then", "10      Exit Sub", "    End If", "End Sub"}), "Sub",
         true, 6},
        {"a continued header",
         joined({"Sub A(ByVal x As Long, _", "      ByVal y As Long)", "    Exit Sub", "End Sub"}), "Sub", true, 3},
        {"Exit of another kind", joined({"Function F()", "    Exit Sub", "End Function"}), "Function", false, 3},
        {"fifth line", joined({"Function F()", "  a", "  b", "  c", "  Exit Function", "  d", "End Function"}),
         "Function", false, 5},
        {"none", joined({"Function F()", "  a", "End Function"}), "Function", false, 3},
        // Labels put before an Exit in an #If branch would be missing from
        // the other build: the End line is the place.
        {"Exit in an #If branch",
         joined({"Sub A()", "    #If DEBUG_ Then", "    Exit Sub", "    #Else", "    x = 1", "    #End If", "End Sub"}),
         "Sub", true, 7},
        {"Exit below a closed #If",
         joined({"Sub A()", "    #If DEBUG_ Then", "    x = 1", "    #End If", "    Exit Sub", "End Sub"}), "Sub", true,
         5},
        {"twin #If headers above the Exit",
         joined({"Function Ptr() As LongPtr", "#Else", "Function Ptr() As Long", "#End If", "    Exit Function",
                 "End Function"}),
         "Function", true, 5},
        {"leading and trailing breaks trimmed", "\r\n\r\n" + joined({"Sub A()", "  Exit Sub", "End Sub"}) + "\r\n",
         "Sub", false, 2},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        // Both line arguments are 0 here, which leaves the text as the source; the next test
        // passes the first and last module line instead.
        EXPECT_EQ(basGlobal::ProcExitLineGet(0, 0, c.kind, text, c.checkIf), c.line) << c.what;
    }
}

TEST(ProcExitLineGet, LineModeAndTheFirstLine) {
    platform::Machine m;
    auto t = qvtest::TestVbe().withStdModule("Module1",
                                             "Option Explicit\r\n"
                                             "Property Get P() As Long: Exit Property\r\n"  // 2
                                             "    P = 1|\r\n"
                                             "End Property\r\n"  // 4
                                             "Sub B()\r\n"       // 5
                                             "    Exit Sub\r\n"  // 6
                                             "End Sub");
    qvtest::connect(t);
    std::string text;
    // An Exit on the first line of the text is not taken.
    EXPECT_EQ(basGlobal::ProcExitLineGet(2, 4, "Property", text, false), 4);
    EXPECT_EQ(text, "Property Get P() As Long: Exit Property\r\n    P = 1\r\nEnd Property");
    EXPECT_EQ(basGlobal::ProcExitLineGet(5, 7, "Sub", text, true), 6);
}

}  // namespace
