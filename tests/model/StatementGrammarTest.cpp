// VBA's statement grammar over its tokens: every statement form taken with
// its parts, and refused with a part it needs missing or doubled.

#include "src/model/StatementGrammar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quorvix::basGlobal::LineGrammarRefusal;

// Each statement form as VBA takes it, beside the same with a part it needs
// missing, and with one doubled or put where the form has no place for it.
TEST(StatementGrammar, TakesEachFormAndRefusesItWithAPartMissingOrDoubled) {
    const struct {
        const char* taken;
        const char* missing;
        const char* doubled;
    } forms[] = {
        {"Dim i As Long, s$, a(1 To 3, 5) As New Collection", "Dim", "Dim i As As Long"},
        {"Static n As Integer", "Static", "Static n n"},
        {"Const x As Long = 1, y = x + 1", "Const x", "Const x = = 1"},
        {"ReDim Preserve a(1 To n) As String", "ReDim", "ReDim a(1) As As Long"},
        {"ReDim a(5), b(2)", "ReDim a", "ReDim a(5),"},
        {"Erase a, b", "Erase", "Erase a b"},
        {"Set o = New Collection", "Set i", "Set o = New New Collection"},
        {"Set o = Nothing", "Set i = New", "Set o = = Nothing"},
        {"Let i = 1", "Let i", "Let i = 1 1"},
        {"LSet s = t", "LSet s =", "LSet s = = t"},
        {"RSet s = t", "RSet", "RSet s t"},
        {"Call f(1, , x:=2)", "Call", "Call Call f"},
        {"Call o.m", "Call (1)", "Call f(1)(2) 3"},
        {"If a = 1 Then", "If Then i = 1", "If a Then Then"},
        {"If a Then b = 1 Else b = 2: c = 3", "If a Then b = Else c", "If a Then b = 1 Else Else b = 2"},
        {"If a Then 10 Else 20", "If a b = 1", "If a Then 10 20"},
        {"ElseIf a > 1 Then", "ElseIf Then", "ElseIf a Then Then"},
        {"Else", "", ""},
        {"End If", "", "End If If"},
        {"End", "", "End 1"},
        {"Select Case UCase$(s)", "Select Case", "Select Case Case s"},
        {"Case 1, 2 To 5, Is > 9, \"a\"", "Case", "Case 1 2"},
        {"Case Else", "Case Is", "Case Else Else"},
        {"For i = 1 To 10 Step -2", "For i = 1", "For i = 1 To 2 To 3"},
        {"For Each v In c", "For Each v", "For Each v In In c"},
        {"Next i, j", "Next i,", "Next i j"},
        {"Do While i < 2", "Do While", "Do While While i"},
        {"Loop Until EOF(1)", "Loop Until", "Loop Until x y"},
        {"While i < 3", "While", "While i i"},
        {"Wend", "", "Wend 1"},
        {"With Me.Controls(\"a\")", "With", "With a b"},
        {"Exit Sub", "Exit", "Exit Select"},
        {"Exit Do", "Exit", "Exit For For"},
        {"GoTo Done", "GoTo", "GoTo Done Done"},
        {"GoSub 100", "GoSub", "GoSub 100, 200"},
        {"Return", "", "Return 1"},
        {"On Error GoTo HandleError", "On Error GoTo", "On Error GoTo 0 0"},
        {"On Error Resume Next", "On Error Resume", "On Error Resume Next Next"},
        {"On Error GoTo -1", "On Error", "On Error GoTo - 1 1"},
        {"On n GoTo 10, 20, L3", "On n GoTo", "On n GoTo 10 20"},
        {"Resume Next", "", "Resume Next Next"},
        {"Resume Retry", "", "Resume Retry 1"},
        {"Error 5", "Error", "Error 5 5"},
        {"Stop", "", "Stop 1"},
        {"RaiseEvent Changed(1, \"a\")", "RaiseEvent", "RaiseEvent Changed(1) 2"},
        {"Mid$(s, 2, 1) = \"x\"", "Mid$(s, 2, 1) =", "Mid$(s, 2, 1) = = \"x\""},
        {"Open f For Binary Access Read As #1 Len = 10", "Open f For Input", "Open f For Input As #1 #2"},
        {"Close #1, #2", "Close #1,", "Close #1 #2"},
        {"Reset", "", "Reset 1"},
        {"Print #1, a; b, Spc(2); Tab(3); c;", "Print #", "Print #1 a"},
        {"Write #f, \"a\", #1/1/2000#", "Write #", "Write #f #g"},
        {"Input #1, a, b", "Input #1", "Input #1, a b"},
        {"Line Input #1, s", "Line Input #1,", "Line Input #1, s s"},
        {"Get #1, , rec", "Get #1,", "Get #1, , , rec"},
        {"Put #1, 5, rec", "Put #1", "Put #1, 5, rec rec"},
        {"Seek #1, 10", "Seek #1", "Seek #1, 10 10"},
        {"Lock #1, 1 To 5", "Lock", "Lock #1, 1 To To 5"},
        {"Unlock #1", "Unlock", "Unlock #1 #1"},
        {"Width #1, 80", "Width #1,", "Width #1, 80 80"},
        {"Name a As b", "Name a As", "Name a As As b"},
        {"i = (a + b) * -c ^ 2 Mod 3 & \"x\" Like \"*\"", "i =", "i = 1 2"},
        {"x = Not a And TypeOf o Is Collection Or b Is Nothing", "x = a Or", "x = a Or Or b"},
        {"d = #6/15/2024 2:30:00 PM#", "d = #", "d = #1/1/2000# #1/2/2000#"},
        {"v = [A1:B2].Count + rs!Field + .Item(1)!x", "v = .", "v = [A1] [B2]"},
        {"h = &HFF& + &O17 + 1.5E+3 + 2#", "h = &H", "h = 1.2.3"},
        {"Debug.Print \"a\"; b, (1) + 2", "Debug.", "Debug.Print (1"},
        {"MsgBox (s) & t, vbOKOnly, Title:=\"x\"", "MsgBox s,", "MsgBox s t"},
        {"Beep", "", "Beep Beep Beep"},
        {"obj.Method 1, , 3", "obj.Method 1, , ", "obj.Method 1 3"},
        {"Me.Line (0, 0)-(10, 10), vbRed, BF", "", ""},
        {"L1: i = 1", "L1: i =", "L1: i = 1 1"},
        {"10 Beep: Rem a: b", "10 i =", "10 Stop Stop"},
        {"s = \"it's \"\"x\"\"\" ' it's", "s = \"it's", "s = \"a\" \"b\""},
    };
    for (const auto& f : forms) {
        EXPECT_EQ(LineGrammarRefusal(f.taken), "") << f.taken;
        if (*f.missing) {
            EXPECT_NE(LineGrammarRefusal(f.missing), "") << f.missing;
        }
        if (*f.doubled) {
            EXPECT_NE(LineGrammarRefusal(f.doubled), "") << f.doubled;
        }
    }
}

// Lines a user typed as VBA's parser refuses them, each said with what is wrong.
TEST(StatementGrammar, RefusesWhatVbaRefusesSayingWhy) {
    const struct {
        const char* line;
        const char* said;
    } cases[] = {
        {"i = 1 2", "\"2\" has no place there"},
        {"i == 1", "VBA expects an expression where \"=\" stands"},
        {"i = = 1", "VBA expects an expression where \"=\" stands"},
        {"i += 1", "expects an expression where \"=\" stands"},
        {"i = 1 Then", "\"Then\" has no place there"},
        {"i = 1,", "\",\" has no place there"},
        {"i = ()", "expects an expression where \")\" stands"},
        {"i = i + * 2", "expects an expression where \"*\" stands"},
        {"i = &H", "VBA reads \"&H\" as no word"},
        {"i = 1.2.3", "has no place there"},
        {"t = \"a\" \"b\"", "\"\"b\"\" has no place there"},
        {"Call", "the name of the procedure to call"},
        {"Call (1)", "the name of the procedure to call"},
        {"Set i", "expects \"=\""},
        {"Set i = New", "expects a type"},
        {"ReDim", "expects an expression"},
        {"Erase", "expects an expression"},
        {"Dim", "expects a name"},
        {"Const x", "\"=\" and the constant's value"},
        {"Exit", "Sub, Function, Property, For or Do"},
        {"Exit Select", "Sub, Function, Property, For or Do where \"Select\" stands"},
        {"Continue For", "expects an expression where \"For\" stands"},
        {"If Then i = 1", "expects an expression where \"Then\" stands"},
        {"GoTo", "a label or line number"},
        {"Stop 1", "\"1\" has no place there"},
        {"i = ", "\"i =\" ends in \"=\" with no value behind it"},
        {"x = a And", "ends in \"And\" with no value behind it"},
        {"Debug.Print (1", "\"Debug.Print (1\" opens a bracket it does not close"},
        {"Beep: i = 1)", "\"i = 1)\" closes a bracket it did not open"},
        {"x = ?", "VBA reads \"?\" as no word"},
    };
    for (const auto& c : cases) {
        const std::string why = LineGrammarRefusal(c.line);
        EXPECT_NE(why.find(c.said), std::string::npos) << c.line << " -> " << why;
    }
}

}  // namespace
