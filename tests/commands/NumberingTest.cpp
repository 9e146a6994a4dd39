// Line numbers: which lines of a module take a number and which keep none,
// adding over a selection (twice is once, the selection stays), removing,
// and a round trip over a module with every statement form that gives the
// text back and keeps its blocks closed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/ModuleFiles.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/commands/basCommands.h"
#include "src/commands/modNumbering.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/RealCode.h"
#include "tests/support/TestVbe.h"

using namespace quorvix;

namespace {

std::string numberingFixture(const std::string& relative) {
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
    return text;
}

std::string numberingJoined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += (out.empty() ? "" : "\r\n") + line;
    return out;
}

class Numbering : public shelltest::ShellTest {
protected:
    void TearDown() override { g().gVBE.reset(); }
    void start(qvtest::TestVbe vbe) {
        t.emplace(std::move(vbe));
        g().gVBE = t->vbe();
        basErrHandler::reportLogClear();
    }
    void select(const std::string& module, long l1, long c1, long l2, long c2) {
        t->pane(module)->Show();
        t->pane(module)->SetSelection(l1, c1, l2, c2);
    }
    std::string reports() {
        std::string all;
        for (const auto& r : basErrHandler::reportLog()) all += r + "\n";
        return all;
    }
    std::optional<qvtest::TestVbe> t;
};

// One line of the table: its text, and whether it takes a number (its own
// line number and a 0) when the whole module is numbered.
struct NumberedLine {
    const char* text;
    bool numbered;
    const char* why;
};

const NumberedLine kNumberingTable[] = {
    {"Option Explicit", false, "declarations take no number"},
    {"Private mCount As Long", false, "a module variable"},
    {"Public Enum eState", false, "declarations"},
    {"    esOpen", false, "an Enum member"},
    {"End Enum", false, "declarations"},
    {"Private Type tPair", false, "declarations"},
    {"    A As Long", false, "a Type member"},
    {"End Type", false, "declarations"},
    {"", false, "blank"},
    {"' Runs the table.", false, "a comment, and the line above a header"},
    {"Public Sub Run()", false, "a header"},
    {"    Dim x As Long", false, "Dim"},
    {"    Const cMax = 3", false, "Const"},
    {"    Static n As Long", false, "Static"},
    {"    x = 1", true, "a statement"},
    {"    EndDate = Now", false, "begins with End"},
    {"    NextRow = 2", false, "begins with Next"},
    {"    Caseload = 3", false, "begins with Case"},
    {"    Withdraw = 4", false, "begins with With"},
    {"    If x > 0 Then", true, "If"},
    {"        x = 2", true, "a statement in a block"},
    {"    ElseIf x < 0 Then", false, "begins with Else"},
    {"    Else", false, "Else"},
    {"    End If", false, "End If"},
    {"    Select Case x", true, "Select Case"},
    {"        Case 1", false, "Case"},
    {"            x = 3", true, "a statement under Case"},
    {"        Case Else", false, "Case"},
    {"    End Select", false, "End Select"},
    {"    For x = 1 To 3", true, "For"},
    {"    Next x", false, "Next"},
    {"    Do While x > 0", true, "Do"},
    {"        x = x - 1", true, "a statement"},
    {"    Loop", true, "Loop"},
    {"    With New Collection", false, "With"},
    {"        .Add 1", true, "a statement in With"},
    {"    End With", false, "End With"},
    // A module indented with tabs reads the same.
    {"\tSelect Case x", true, "a statement behind a tab"},
    {"\tCase 1", false, "Case behind a tab"},
    {"\t\tx = 4", true, "a statement behind tabs"},
    {"\tEnd Select", false, "End Select behind a tab"},
    {"\t", false, "a tab alone"},
    {"\t' a comment", false, "a comment behind a tab"},
    {"\tTabbed:", false, "a label behind a tab"},
    {"\t#If Win64 Then", false, "a directive behind a tab"},
    {"\t#End If", false, "a directive behind a tab"},
    {"\tDim y As Long", false, "Dim behind a tab"},
    {"    s = \"it's\" & _", true, "the first line of a continued statement"},
    {"        \"here\"", false, "a continuation line"},
    {"    ' a comment", false, "a comment"},
    {"    x = 1 ' trailing", true, "a statement with a trailing comment"},
    {"    s = \"a 'quoted' mark\"", true, "an apostrophe in a string"},
    {"    Rem a remark", true, "Rem is a statement"},
    {"Again:", false, "a label"},
    {"    Retry:", false, "an indented label"},
    {"    Later: x = 2", false, "a label with a statement"},
    {"    #If VBA7 Then", false, "a directive"},
    {"    x = 7", true, "a statement between directives"},
    {"    #End If", false, "a directive"},
    {"    x = 8", false, "the line above a line that reads like a header"},
    {"    Subtotal = 5", false, "reads like a header (Sub...)"},
    {"    GoTo Again", false, "GoTo"},
    {"    Call Beep", true, "Call"},
    {"    Exit Sub", false, "Exit"},
    {"End Sub", false, "End"},
    {"Public Static Function Count() As Long", false, "a Static header"},
    {"    Count = 1", true, "a statement"},
    {"End Function", false, "End"},
    {"Friend Sub Tick(ByVal a As Long, _", false, "a Friend header"},
    {"                ByVal b As Long)", false, "the header's continuation"},
    {"    DoEvents", false, "Doevents"},
    {"    Beep", true, "a statement"},
    {"End Sub", false, "End"},
    {"Private Static Sub Tock(): Beep: End Sub", false, "a header holding its body"},
    {"#If VBA7 Then", false, "a directive"},
    {"Private Sub Twin()", false, "a header"},
    {"    Beep", true, "a statement"},
    {"End Sub", false, "End"},
    {"#Else", false, "a directive"},
    {"Private Sub Twin()", false, "the header of the other branch's procedure of that name"},
    {"    Count = 2: Beep", true, "a statement of the second procedure of one name"},
    {"End Sub", false, "End"},
    {"#End If", false, "a directive"},
    {"' After the last procedure.", false, "outside every procedure"},
};

TEST_F(Numbering, EachLineOfAModuleIsNumberedOrNotByItsKind) {
    std::vector<std::string> plain, numbered;
    long line = 0;
    for (const auto& row : kNumberingTable) {
        ++line;
        plain.emplace_back(row.text);
        numbered.push_back(row.numbered ? std::to_string(line) + "0 " + row.text : row.text);
    }
    start(qvtest::TestVbe().withClassModule("clsTable", numberingJoined(plain), false));
    select("clsTable", 1, 1, line, 1);
    long startValue = 0;
    modNumbering::ReplaceLines(startValue);
    EXPECT_EQ(reports(), "");
    EXPECT_EQ(startValue, 1);
    auto module = t->module("clsTable");
    for (long l = 1; l <= line; ++l) {
        const auto& row = kNumberingTable[l - 1];
        EXPECT_EQ(module->Lines(l, 1), numbered[static_cast<std::size_t>(l - 1)]) << "line " << l << ": " << row.why;
    }
    qvtest::expectBlocksClosed(t->code("clsTable"));

    // The selection stays; numbering again changes nothing; removing gives
    // the text back byte for byte, the empty line too.
    long l1 = 0, c1 = 0, l2 = 0, c2 = 0;
    t->pane("clsTable")->GetSelection(l1, c1, l2, c2);
    EXPECT_EQ((std::vector<long>{l1, c1, l2, c2}), (std::vector<long>{1, 1, line, 1}));
    const std::string once = t->code("clsTable");
    startValue = 0;
    modNumbering::ReplaceLines(startValue);
    EXPECT_EQ(t->code("clsTable"), once);
    modNumbering::UnReplaceLines();
    EXPECT_EQ(t->code("clsTable"), numberingJoined(plain));
    EXPECT_EQ(reports(), "");
}

// Five statements selected on lines 10 to 14 take 100 to 140; a start value
// counts from the first selected line instead; only the selected lines
// change, and the selection is as it was.
// VBA takes at most 1,023 characters on a line: a number that would make a
// line of the selection longer leaves every line unnumbered, said in words;
// one that makes it a line of 1,023 goes in. Removing, which only shortens
// lines, is never stopped.
TEST_F(Numbering, ANumberThatMakesALineTooLongIsNotWritten) {
    const struct {
        std::size_t length;  // of line 2, which takes "20 "
        bool numbered;
    } cases[] = {{1020, true}, {1021, false}, {1023, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string wide = "    Debug.Print \"" + std::string(c.length - 18, 'x') + "\"";
        ASSERT_EQ(wide.size(), c.length);
        const std::string text = "Sub Run()\r\n" + wide + "\r\n    Beep\r\nEnd Sub";
        start(qvtest::TestVbe().withStdModule("basMain", text, false));
        ScriptedUser user;
        if (!c.numbered)
            user.expectMsgBox("VBA takes at most 1023 characters on a line; this line would hold " +
                              std::to_string(c.length + 3));
        select("basMain", 1, 1, 4, 8);
        basCommands::LineNumbers(0);
        const std::string numbered = "Sub Run()\r\n20 " + wide + "\r\n30     Beep\r\nEnd Sub";
        EXPECT_EQ(t->code("basMain"), c.numbered ? numbered : text);
        long l1 = 0, c1 = 0, l2 = 0, c2 = 0;
        t->pane("basMain")->GetSelection(l1, c1, l2, c2);
        EXPECT_EQ((std::vector<long>{l1, c1, l2, c2}), (std::vector<long>{1, 1, 4, 8}));
        EXPECT_EQ(reports(), "");
        EXPECT_EQ(user.pending(), 0u);
    }
}

TEST_F(Numbering, ASelectionIsNumberedFromItsOwnLines) {
    std::vector<std::string> lines = {"Option Explicit", "", "Public Sub Run()"};
    for (int i = 4; i <= 16; ++i) lines.push_back("    x" + std::to_string(i) + " = " + std::to_string(i));
    lines.push_back("End Sub");
    const std::string plain = numberingJoined(lines);
    start(qvtest::TestVbe().withStdModule("basRun", plain, false));
    auto module = t->module("basRun");

    select("basRun", 10, 3, 14, 6);
    long startValue = 0;
    modNumbering::ReplaceLines(startValue);
    EXPECT_EQ(startValue, 10);
    for (long l = 4; l <= 16; ++l) {
        const std::string bare = "    x" + std::to_string(l) + " = " + std::to_string(l);
        EXPECT_EQ(module->Lines(l, 1), l >= 10 && l <= 14 ? std::to_string(l) + "0 " + bare : bare) << l;
    }
    long l1 = 0, c1 = 0, l2 = 0, c2 = 0;
    t->pane("basRun")->GetSelection(l1, c1, l2, c2);
    EXPECT_EQ((std::vector<long>{l1, c1, l2, c2}), (std::vector<long>{10, 3, 14, 6}));

    startValue = 1;
    modNumbering::ReplaceLines(startValue);
    EXPECT_EQ(module->Lines(10, 1), "10     x10 = 10");
    EXPECT_EQ(module->Lines(14, 1), "50     x14 = 14");

    modNumbering::UnReplaceLines();
    EXPECT_EQ(t->code("basRun"), plain);
    EXPECT_EQ(reports(), "");
}

// A selection that begins on the second line of a continued statement: that
// line keeps no number (a number there would end the statement above).
TEST_F(Numbering, ASelectionInsideAContinuedStatementLeavesItsLinesAlone) {
    const std::string plain =
        "Sub Run()\r\n"
        "    s = \"a\" & _\r\n"
        "        \"b\" & _\r\n"
        "        \"c\"\r\n"
        "    x = 1\r\n"
        "End Sub";
    start(qvtest::TestVbe().withStdModule("basRun", plain, false));
    select("basRun", 3, 1, 5, 1);
    long startValue = 0;
    modNumbering::ReplaceLines(startValue);
    EXPECT_EQ(t->code("basRun"),
              "Sub Run()\r\n"
              "    s = \"a\" & _\r\n"
              "        \"b\" & _\r\n"
              "        \"c\"\r\n"
              "50     x = 1\r\n"
              "End Sub");
}

// Removing: digits, one colon and one space go; the rest of the line stays;
// a line that held only its number becomes one space, and a line without a
// number (an empty one too) stays as it is; a continuation line that begins
// with a digit is the user's expression and stays whole.
TEST_F(Numbering, RemovingTakesTheNumberAndNothingElse) {
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        {"10:x = 1", "x = 1"},
        {"10: x = 1", "x = 1"},
        {"120     x = 1", "    x = 1"},
        {"    x = 1", "    x = 1"},
        {"x = 10", "x = 10"},
        {"", ""},
        {"10", " "},
        {"   ", "   "},
        {"  20 x = 1", "  20 x = 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modNumbering::GetLineWithoutNumber(c.before), c.after == std::string(" ") ? "" : c.after) << c.before;

    std::string text = "Sub Run()";
    for (const auto& c : cases) text += std::string("\r\n") + c.before;
    text += "\r\n    y = 1 + _\r\n2 + _\r\n3\r\nEnd Sub";
    start(qvtest::TestVbe().withStdModule("basRun", text, false));
    const long last = t->module("basRun")->CountOfLines();
    select("basRun", 1, 1, last, 1);
    basCommands::LineNumbers(1);
    std::string expected = "Sub Run()";
    for (const auto& c : cases) expected += std::string("\r\n") + c.after;
    expected += "\r\n    y = 1 + _\r\n2 + _\r\n3\r\nEnd Sub";
    EXPECT_EQ(t->code("basRun"), expected);
    EXPECT_EQ(reports(), "");
}

// A module of every statement form: numbered, its blocks still close and
// nothing outside the procedure bodies carries a number; removed, the text
// is back byte for byte.
TEST_F(Numbering, EveryStatementFormRoundTrips) {
    const std::string plain = numberingFixture("tests/fixtures/commands/StatementForms.cls");
    start(qvtest::TestVbe().withClassModule("clsForms", plain, false));
    auto module = t->module("clsForms");
    const long last = module->CountOfLines();
    ASSERT_GT(last, 150);
    select("clsForms", 1, 1, last, 1);
    basCommands::LineNumbers(0);
    EXPECT_EQ(reports(), "");
    const std::string numbered = t->code("clsForms");
    qvtest::expectBlocksClosed(numbered);

    long count = 0;
    for (long l = 1; l <= last; ++l) {
        const std::string line = module->Lines(l, 1);
        // A continued expression may go on with a digit of its own.
        const bool continuation = l > 1 && vb::Trim(module->Lines(l - 1, 1)).ends_with(" _");
        if (continuation || line.empty() || line[0] < '0' || line[0] > '9') continue;
        ++count;
        EXPECT_EQ(line.rfind(std::to_string(l) + "0 ", 0), 0u) << line;
        long kind = 0;
        EXPECT_NE(module->ProcOfLine(l, kind), "") << line;
        const std::string bare = vb::Trim(modNumbering::GetLineWithoutNumber(line));
        for (const char* never : {"Dim ",  "Case",    "End",    "Next",    "Else",   "#",    "Again:",     "Retry:",
                                  "Exit ", "Resume ", "Return", "GoSub",   "GoTo",   "With", "Wend",       "Static",
                                  "Const", "'",       "Friend", "Private", "Public", "\"",   "1 + mCount", "Row &"})
            EXPECT_NE(bare.rfind(never, 0), 0u) << line;
    }
    EXPECT_GT(count, 45);
    for (const char* statement :
         {"    Calls = Calls + 1", "    Total = Subtotal", "    Select Case Kind", "    Do", "    Loop Until n <= 0",
          "    While n < 3", "    Open Path For Input As #FileNumber", "    Stop", "    Parts(0) = \"Row \" & _"})
        EXPECT_NE(numbered.find("0 " + std::string(statement) + "\r\n"), std::string::npos) << statement;

    basCommands::LineNumbers(1);
    EXPECT_EQ(t->code("clsForms"), plain);
    EXPECT_EQ(reports(), "");
}

// Add then Remove over any selection of a module without numbers of its own
// gives the text back byte for byte: its blank lines, the lines between its
// procedures and its declarations included. Selections from every line, of
// one line and of a few lines, and from every fifth line to the module's end.
TEST_F(Numbering, AddThenRemoveGivesTheTextBackOnAnySelection) {
    const std::string plain = numberingFixture("tests/fixtures/commands/StatementForms.cls");
    start(qvtest::TestVbe().withClassModule("clsForms", plain, false));
    const long last = t->module("clsForms")->CountOfLines();
    for (long first = 1; first <= last; ++first) {
        std::vector<long> ends = {first, std::min(first + 6, last)};
        if (first % 5 == 1) ends.push_back(last);
        for (const long end : ends) {
            select("clsForms", first, 1, end, 1);
            basCommands::LineNumbers(0);
            basCommands::LineNumbers(1);
            ASSERT_EQ(t->code("clsForms"), plain) << "lines " << first << " to " << end;
        }
    }
    EXPECT_EQ(reports(), "");
}

// A line that begins with two numbers loses the first when the numbers are
// taken away; the second, which no jump names, is the user's text from then
// on: adding puts the new number in front of it (a fuzz program's find).
TEST_F(Numbering, DigitsNoJumpNamesAreTheUsersText) {
    start(qvtest::TestVbe().withStdModule("basRun", "Sub Main()\r\n100 10  Call Total(1)\r\nEnd Sub", false));
    select("basRun", 1, 1, 3, 1);
    basCommands::LineNumbers(0);
    EXPECT_EQ(t->code("basRun"), "Sub Main()\r\n20 10  Call Total(1)\r\nEnd Sub");
    basCommands::LineNumbers(0);
    EXPECT_EQ(t->code("basRun"), "Sub Main()\r\n20 10  Call Total(1)\r\nEnd Sub");
    basCommands::LineNumbers(1);
    EXPECT_EQ(t->code("basRun"), "Sub Main()\r\n10  Call Total(1)\r\nEnd Sub");
    EXPECT_EQ(reports(), "");
}

// A procedure that jumps to its own line numbers: adding renumbers each
// label together with every jump that names it (also jumps outside the
// selection), removing keeps the numbers that jumps name. Line numbers of
// another procedure are its own; "GoTo 0" and "Resume Next" name no line.
const char* const kJumpingModule =
    "Option Explicit\r\n"                      // 1
    "\r\n"                                     // 2
    "Public Sub Run(ByVal x As Long)\r\n"      // 3
    "    On Error GoTo 100\r\n"                // 4
    "    x = 1\r\n"                            // 5
    "    If x > 1 Then GoTo 200 Else 300\r\n"  // 6
    "    GoSub 300\r\n"                        // 7
    "    On x GoTo 100, 200, 300\r\n"          // 8
    "    On x GoSub 300\r\n"                   // 9
    "    Exit Sub\r\n"                         // 10
    "100 Debug.Print \"GoTo 100\"\r\n"         // 11
    "    Resume 200\r\n"                       // 12
    "200:\r\n"                                 // 13
    "    x = 2\r\n"                            // 14
    "300 Return\r\n"                           // 15
    "    On Error GoTo 0\r\n"                  // 16
    "    Resume Next\r\n"                      // 17
    "End Sub\r\n"                              // 18
    "\r\n"                                     // 19
    "Public Sub Other()\r\n"                   // 20
    "100 x = 1\r\n"                            // 21
    "    GoTo Again\r\n"                       // 22
    "Again:\r\n"                               // 23
    "End Sub";                                 // 24

TEST_F(Numbering, JumpsFollowTheirLabels) {
    start(qvtest::TestVbe().withStdModule("basRun", kJumpingModule, false));
    select("basRun", 1, 1, 24, 1);
    long startValue = 0;
    modNumbering::ReplaceLines(startValue);
    const std::string numbered =
        "Option Explicit\r\n"
        "\r\n"
        "Public Sub Run(ByVal x As Long)\r\n"
        "40     On Error GoTo 110\r\n"
        "50     x = 1\r\n"
        "60     If x > 1 Then GoTo 130 Else 150\r\n"
        "    GoSub 150\r\n"
        "80     On x GoTo 110, 130, 150\r\n"
        "90     On x GoSub 150\r\n"
        "    Exit Sub\r\n"
        "110 Debug.Print \"GoTo 100\"\r\n"
        "    Resume 130\r\n"
        "130 \r\n"
        "140     x = 2\r\n"
        "150 Return\r\n"
        "160     On Error GoTo 0\r\n"
        "    Resume Next\r\n"
        "End Sub\r\n"
        "\r\n"
        "Public Sub Other()\r\n"
        "210 x = 1\r\n"
        "    GoTo Again\r\n"
        "Again:\r\n"
        "End Sub";
    EXPECT_EQ(t->code("basRun"), numbered);
    qvtest::expectBlocksClosed(t->code("basRun"));
    // Twice is once.
    modNumbering::ReplaceLines(startValue = 0);
    EXPECT_EQ(t->code("basRun"), numbered);

    modNumbering::UnReplaceLines();
    EXPECT_EQ(t->code("basRun"),
              "Option Explicit\r\n"
              "\r\n"
              "Public Sub Run(ByVal x As Long)\r\n"
              "    On Error GoTo 110\r\n"
              "    x = 1\r\n"
              "    If x > 1 Then GoTo 130 Else 150\r\n"
              "    GoSub 150\r\n"
              "    On x GoTo 110, 130, 150\r\n"
              "    On x GoSub 150\r\n"
              "    Exit Sub\r\n"
              "110 Debug.Print \"GoTo 100\"\r\n"
              "    Resume 130\r\n"
              "130 \r\n"
              "    x = 2\r\n"
              "150 Return\r\n"
              "    On Error GoTo 0\r\n"
              "    Resume Next\r\n"
              "End Sub\r\n"
              "\r\n"
              "Public Sub Other()\r\n"
              "x = 1\r\n"
              "    GoTo Again\r\n"
              "Again:\r\n"
              "End Sub");
    EXPECT_EQ(reports(), "");
}

// Numbering only the lines that hold the labels: the jumps above, outside
// the selection, follow them.
TEST_F(Numbering, JumpsOutsideTheSelectionFollowTheirLabels) {
    start(qvtest::TestVbe().withStdModule("basRun", kJumpingModule, false));
    select("basRun", 11, 1, 15, 1);
    long startValue = 0;
    modNumbering::ReplaceLines(startValue);
    const std::string code = t->code("basRun");
    for (const char* line :
         {"\r\n    On Error GoTo 110\r\n", "\r\n    If x > 1 Then GoTo 130 Else 150\r\n", "\r\n    GoSub 150\r\n",
          "\r\n    On x GoTo 110, 130, 150\r\n", "\r\n    On x GoSub 150\r\n", "\r\n110 Debug.Print \"GoTo 100\"\r\n",
          "\r\n    Resume 130\r\n", "\r\n130 \r\n", "\r\n140     x = 2\r\n", "\r\n150 Return\r\n",
          "\r\n    On Error GoTo 0\r\n", "\r\n100 x = 1\r\n"})
        EXPECT_NE(code.find(line), std::string::npos) << line << code;
    EXPECT_EQ(reports(), "");
}

TEST(NumberingRules, JumpsToLineNumbers) {
    const struct {
        const char* line;
        std::vector<std::string> targets;
    } cases[] = {
        {"    On Error GoTo 100", {"100"}},
        {"    GoTo 200 ' GoTo 300", {"200"}},
        {"    gosub 300", {"300"}},
        {"    Resume 100", {"100"}},
        {"    On n GoTo 10, 20,30", {"10", "20", "30"}},
        {"    On n GoSub 10, 20", {"10", "20"}},
        {"    If x Then GoTo 10 Else GoTo 20", {"10", "20"}},
        {"    If x Then 10 Else 20", {"10", "20"}},
        {"    If x Then 10: y = 1", {"10"}},
        {"40     On Error GoTo 110", {"110"}},
        {"    On Error GoTo 0", {}},
        {"    Resume 0", {}},
        {"    Resume Next", {}},
        {"    On Error GoTo HandleError", {}},
        {"    On Error GoTo -1", {}},
        {"    MsgBox \"GoTo 100\"", {}},
        {"    Rem GoTo 100", {}},
        {"    x = 1: Rem GoTo 100", {}},
        {"    Set r = ws.GoTo 100", {}},
        {"    If x Then y = 10", {}},
        {"    GoTo 100x", {}},
        {"    If d = #1/2/2000# Then GoTo 10", {"10"}},
        {"    x = [GoTo 10]", {}},
        {"    GoTo 10&", {}},
        {"    If x = \"a\" Then 10 Else 20 ' GoTo 30", {"10", "20"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> targets;
        for (const auto& jump : modNumbering::NumberedJumps(c.line)) {
            targets.push_back(jump.target);
            EXPECT_EQ(std::string(c.line).substr(jump.at, jump.target.size()), jump.target) << c.line;
        }
        EXPECT_EQ(targets, c.targets) << c.line;
    }
}

TEST(NumberingRules, HeadersLabelsAndComments) {
    struct Header {
        const char* text;
        bool header;
    } headers[] = {
        {"Sub Run()", true},
        {"  public function Calc() As Long", true},
        {"Private Property Get Name() As String", true},
        {"Global Sub Old()", true},
        {"Friend Function Total() As Double", true},
        {"Public Static Sub Tick()", true},
        {"Private Static Function Pick() As String", true},
        {"Static Sub Count()", true},
        {"Friend Static Property Let Value(ByVal v As Long)", true},
        {"Subtotal = 1", true},  // any word beginning with Sub
        {"Private mSub As Long", false},
        {"Public Const Sub1 = 1", false},
        {"x = 1", false},
        {"", false},
    };
    for (const auto& h : headers) EXPECT_EQ(modNumbering::IsProcedureHeader(h.text), h.header) << h.text;

    EXPECT_EQ(modNumbering::FindISFunction("Private Sub A()", 1), 0);
    EXPECT_EQ(modNumbering::FindISFunction("Private Sub A()", 3), 2);
    EXPECT_EQ(modNumbering::FindISFunction("Dim x As Private_", 1), 2);
    EXPECT_EQ(modNumbering::FindISFunction("x = \"Public \"", 3), 1);
    EXPECT_EQ(modNumbering::FindISFunction("Function A()", 0), 0);
    EXPECT_EQ(modNumbering::FindISFunction("x = 1", 0), 2);

    struct Label {
        const char* text;
        bool label;
    } labels[] = {
        {"HandleError:", true},
        {"  HandleError:", true},
        {"Again: x = 1", true},
        {"Again: ' why", true},
        {"x = 1", false},
        {"Call A(b:=1)", false},
        {"Msg b:=1", false},
        {"\"a:\"", false},
        {"x=a:", true},
        {"10 x = 1", false},
        {"", false},
    };
    for (const auto& l : labels) EXPECT_EQ(modNumbering::IsLabelLine(l.text), l.label) << l.text;

    EXPECT_EQ(modNumbering::BeginComment("x = 1 ' note"), 7);
    EXPECT_EQ(modNumbering::BeginComment("s = \"it's\" ' note"), 12);
    EXPECT_EQ(modNumbering::BeginComment("s = \"it's\""), 0);
    EXPECT_EQ(modNumbering::BeginComment("' all"), 1);
}

}  // namespace

// A selection numbered from a start value that gives a number a line outside
// it already carries: VBA refuses a label twice in a procedure, so that line
// of the selection takes no number and the others theirs.
TEST_F(Numbering, ANumberALineOutsideTheSelectionHasIsNotGivenTwice) {
    const std::string plain = numberingJoined(
        {"Option Explicit", "", "Public Sub Run()", "20      x = 1", "    x = 2", "    x = 3", "    x = 4", "End Sub"});
    start(qvtest::TestVbe().withStdModule("basRun", plain, false));
    select("basRun", 5, 1, 7, 1);
    long startValue = 1;
    modNumbering::ReplaceLines(startValue);
    EXPECT_EQ(t->code("basRun"), numberingJoined({"Option Explicit", "", "Public Sub Run()", "20      x = 1",
                                                  "10     x = 2", "    x = 3", "30     x = 4", "End Sub"}));
    qvtest::expectBlocksClosed(t->code("basRun"));
    EXPECT_EQ(reports(), "");
}

// A jump's label in the selection whose new number a line outside carries
// keeps its own number, and no other selected line takes that one.
TEST_F(Numbering, AJumpsLabelWhoseNewNumberIsTakenKeepsItsOwn) {
    const std::string plain = numberingJoined({"Option Explicit", "", "Public Sub Run()", "40      x = 1",
                                               "    GoTo 50", "50      x = 3", "    x = 2", "    x = 4", "End Sub"});
    start(qvtest::TestVbe().withStdModule("basRun", plain, false));
    select("basRun", 6, 1, 8, 1);
    long startValue = 4;
    modNumbering::ReplaceLines(startValue);
    EXPECT_EQ(t->code("basRun"),
              numberingJoined({"Option Explicit", "", "Public Sub Run()", "40      x = 1", "    GoTo 50",
                               "50      x = 3", "    x = 2", "60     x = 4", "End Sub"}));
    qvtest::expectBlocksClosed(t->code("basRun"));
    EXPECT_EQ(reports(), "");
}

namespace {

// For each jump to a line number of the module, in order: the line its label
// stands on in the jump's procedure (a number leading a line that continues
// no line above), 0 when none does.
std::vector<long> numberingJumpLines(vbide::CodeModule& module) {
    std::vector<long> found;
    const long count = module.CountOfLines();
    const auto procedureOf = [&](long line) {
        long kind = 0;
        const std::string name = module.ProcOfLine(line, kind);
        return name + "/" + std::to_string(kind);
    };
    const auto numberOf = [&](long line) {
        if (line > 1 && vb::RTrim(module.Lines(line - 1, 1)).ends_with(" _")) return std::string();
        const std::string text = module.Lines(line, 1);
        std::size_t at = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        const std::size_t nonZero = text.find_first_not_of('0');
        return at == 0 ? std::string() : text.substr(nonZero < at ? nonZero : at, at - std::min(nonZero, at));
    };
    for (long l = 1; l <= count; ++l) {
        for (const auto& jump : modNumbering::NumberedJumps(module.Lines(l, 1))) {
            const std::string wanted =
                jump.target.substr(std::min(jump.target.find_first_not_of('0'), jump.target.size()));
            long target = 0;
            for (long m = 1; m <= count && target == 0; ++m)
                if (procedureOf(m) == procedureOf(l) && numberOf(m) == wanted) target = m;
            found.push_back(target);
        }
    }
    return found;
}

}  // namespace

// A jump to a number on a procedure's Exit or End line ("10 Exit Sub", "20
// End Sub", "30 x = 2: End Sub", an End continued from the line above) keeps
// its line through Add and Remove: a numbered End line still ends the
// procedure, removing keeps a number a jump names, adding renumbers such a
// line with every jump to it, and no new number is one a jump names
// elsewhere ("20 If x = 0 Then GoTo 20" would loop for ever).
TEST_F(Numbering, JumpsToTheExitAndEndLinesKeepTheirLines) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::string numbered;  // the procedure after Add over the whole module
    } cases[] = {
        {"the Exit and the End line",
         {"Sub A()", "    If x = 1 Then GoTo 10", "    x = 1", "10 Exit Sub", "20 End Sub"},
         "Sub A()\r\n40     If x = 1 Then GoTo 60\r\n50     x = 1\r\n60 Exit Sub\r\nEnd Sub"},
        {"the End line",
         {"Sub A()", "    If x = 0 Then GoTo 20", "20 End Sub"},
         "Sub A()\r\n40     If x = 0 Then GoTo 50\r\n50 End Sub"},
        {"in lower case",
         {"sub a()", "    if x = 0 then goto 20", "20 end sub"},
         "sub a()\r\n40     if x = 0 then goto 50\r\n50 end sub"},
        {"an End behind a statement",
         {"Function F() As Long", "    On Error GoTo 30", "    F = 1", "30 F = 2: End Function"},
         "Function F() As Long\r\n40     On Error GoTo 60\r\n50     F = 1\r\n60 F = 2: End Function"},
        {"an End continued from the line above",
         {"Sub A()", "    GoSub 10", "10 Debug.Print x, _", "1: End Sub"},
         "Sub A()\r\n    GoSub 50\r\n50 Debug.Print x, _\r\n1: End Sub"},
        {"a Resume and a label on the End line",
         {"Property Get P() As Long", "    On Error GoTo 10", "    P = 1", "    Exit Property", "10 Resume 20",
          "20 Done: End Property"},
         "Property Get P() As Long\r\n40     On Error GoTo 70\r\n50     P = 1\r\n    Exit Property\r\n"
         "70 Resume 80\r\n80 Done: End Property"},
        {"a number no jump names",
         {"Sub A()", "    x = 1", "10 Exit Sub", "20 End Sub"},
         "Sub A()\r\n40     x = 1\r\nExit Sub\r\nEnd Sub"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = {"Option Explicit", "Dim x As Long"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        start(qvtest::TestVbe().withStdModule("basRun", numberingJoined(lines), false));
        auto module = t->module("basRun");
        const long count = module->CountOfLines();
        const std::vector<long> targets = numberingJumpLines(*module);
        for (const long target : targets) EXPECT_GT(target, 0);
        select("basRun", 1, 1, count, 1);
        basCommands::LineNumbers(0);
        EXPECT_EQ(t->code("basRun"), "Option Explicit\r\nDim x As Long\r\n" + c.numbered);
        EXPECT_EQ(numberingJumpLines(*module), targets);
        qvtest::expectBlocksClosed(t->code("basRun"));
        const std::string numbered = t->code("basRun");
        basCommands::LineNumbers(0);
        EXPECT_EQ(t->code("basRun"), numbered) << "twice is once";
        basCommands::LineNumbers(1);
        EXPECT_EQ(numberingJumpLines(*module), targets);
        qvtest::expectBlocksClosed(t->code("basRun"));
        // Only the End line selected: its number follows, and the jump above
        // with it, or it keeps its own where a jump needs it.
        basCommands::LineNumbers(1);
        select("basRun", count, 1, count, 1);
        basCommands::LineNumbers(0);
        EXPECT_EQ(numberingJumpLines(*module), targets);
        qvtest::expectBlocksClosed(t->code("basRun"));
        EXPECT_EQ(reports(), "");
    }
}

// A procedure whose span ends before any End line (the editor's index reads
// "r:Function B()" as the next header) is none VBA compiles: adding numbers
// none of its lines, as taking the numbers away takes the one no jump names
// (a fuzz program's find), and keeps the one a jump there names (another).
TEST_F(Numbering, AProcedureWithoutItsEndLineIsLeftAlone) {
    const std::string plain = numberingJoined({"Sub A()", "    x = 1", "20 y = 2", "r:Function B()", "End Function"});
    start(qvtest::TestVbe().withStdModule("basRun", plain, false));
    select("basRun", 1, 1, 5, 1);
    long startValue = 0;
    modNumbering::ReplaceLines(startValue);
    EXPECT_EQ(t->module("basRun")->Lines(1, 3), numberingJoined({"Sub A()", "    x = 1", "y = 2"}));
    EXPECT_EQ(reports(), "");
    // A number a jump there names stays: the jump still finds its label.
    const std::string jumping =
        numberingJoined({"Sub A()", "10      x = 1", "    If x = 1 Then GoTo 10", "r:Function B()", "End Function"});
    start(qvtest::TestVbe().withStdModule("basJump", jumping, false));
    select("basJump", 1, 1, 5, 1);
    startValue = 0;
    modNumbering::ReplaceLines(startValue);
    EXPECT_EQ(t->module("basJump")->Lines(1, 3),
              numberingJoined({"Sub A()", "10      x = 1", "    If x = 1 Then GoTo 10"}));
    EXPECT_EQ(reports(), "");
}

// What an Erl comparison answers, read by the test on its own from the
// forms the generated modules hold: "If Erl <op> n Then", and the Case
// items of a "Select Case Erl" ("Case n", "Case a To b", "Case Is <op> n").
struct ErlAsked {
    std::string op;
    long long a = 0, b = 0;
    bool holds(long long v) const {
        if (op == "=") return v == a;
        if (op == "<>") return v != a;
        if (op == "<") return v < a;
        if (op == ">") return v > a;
        if (op == "<=") return v <= a;
        if (op == ">=") return v >= a;
        return v >= a && v <= b;  // "To"
    }
};

// Per procedure: the value of Erl for an error on each of its statement
// lines (the number of the last numbered line above or on it, 0 above the
// first), and its comparisons in order.
struct ErlProcedure {
    std::vector<long long> erl;
    std::vector<ErlAsked> asked;
};

std::vector<ErlProcedure> erlRead(const std::vector<std::string>& lines) {
    std::vector<ErlProcedure> out;
    long long current = 0;
    bool inside = false, erlSelect = false;
    for (const std::string& line : lines) {
        if (line.rfind("Sub ", 0) == 0) {
            out.emplace_back();
            inside = true;
            current = 0;
            continue;
        }
        if (!inside) continue;
        if (line == "End Sub") {
            inside = false;
            continue;
        }
        std::size_t at = 0;
        while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) ++at;
        if (at > 0) current = std::stoll(line.substr(0, at));
        std::istringstream words(line.substr(at));
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty() || w[0] == "Fail:") continue;
        out.back().erl.push_back(current);
        if (w.size() >= 5 && w[0] == "If" && w[1] == "Erl") out.back().asked.push_back({w[2], std::stoll(w[3])});
        if (w.size() == 3 && w[0] == "Select" && w[2] == "Erl") erlSelect = true;
        if (w.size() == 2 && w[0] == "End" && w[1] == "Select") erlSelect = false;
        if (!erlSelect || w[0] != "Case") continue;
        if (w.size() == 2) out.back().asked.push_back({"=", std::stoll(w[1])});
        if (w.size() == 4 && w[2] == "To") out.back().asked.push_back({"To", std::stoll(w[1]), std::stoll(w[3])});
        if (w.size() == 4 && w[1] == "Is") out.back().asked.push_back({w[2], std::stoll(w[3])});
    }
    return out;
}

// Every comparison answers for an error on every line what it answered.
void expectErlAnswersKept(const std::vector<std::string>& before, const std::vector<std::string>& after,
                          const std::string& what) {
    const auto was = erlRead(before), now = erlRead(after);
    ASSERT_EQ(was.size(), now.size()) << what;
    for (std::size_t p = 0; p < was.size(); ++p) {
        ASSERT_EQ(was[p].erl.size(), now[p].erl.size()) << what;
        ASSERT_EQ(was[p].asked.size(), now[p].asked.size()) << what;
        for (std::size_t c = 0; c < was[p].asked.size(); ++c)
            for (std::size_t l = 0; l < was[p].erl.size(); ++l)
                ASSERT_EQ(was[p].asked[c].holds(was[p].erl[l]), now[p].asked[c].holds(now[p].erl[l]))
                    << what << "\nprocedure " << p + 1 << ", comparison " << c + 1 << ", statement " << l + 1
                    << "\nbefore:\n"
                    << numberingJoined(before) << "\nafter:\n"
                    << numberingJoined(after);
    }
}

// Modules made at random of procedures with an error handler that compares
// Erl: numbered lines in order (now and then out of order), unnumbered ones
// between, comparisons with the numbers, with numbers between and past them.
// Add (the whole module or a range) and Remove keep every comparison's
// answer for an error on every line; Add over a module whose numbers stand
// in order always numbers, and where it refuses it writes nothing.
TEST(NumberingErl, EveryComparisonAnswersAsBeforeForEveryLine) {
    std::mt19937 random(81);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    long refused = 0, numbered = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<std::string> lines{"Option Explicit", "Dim x As Long", ""};
        const bool inOrder = pick(4) != 0;
        for (int p = 1, procedures = 1 + pick(3); p <= procedures; ++p) {
            lines.push_back("Sub P" + std::to_string(p) + "()");
            lines.push_back("    On Error GoTo Fail");
            std::vector<long long> numbers;
            long long next = 10 * (1 + pick(3));
            for (int s = 0, statements = 2 + pick(7); s < statements; ++s) {
                const std::string statement = "x = " + std::to_string(s);
                if (pick(2) == 0) {
                    lines.push_back("    " + statement);
                    continue;
                }
                long long number = next;
                if (!inOrder && pick(3) == 0) number = 5 + pick(static_cast<int>(next));
                if (std::find(numbers.begin(), numbers.end(), number) != numbers.end()) number = next + 1;
                numbers.push_back(number);
                next = std::max(next, number) + 10 * (1 + pick(3));
                lines.push_back(std::to_string(number) + "  " + statement);
            }
            lines.push_back("    Exit Sub");
            lines.push_back("Fail:");
            // A number of a line, one between two, past the last, or small.
            const auto value = [&]() -> long long {
                switch (pick(4)) {
                    case 0:
                        if (!numbers.empty())
                            return numbers[static_cast<std::size_t>(pick(static_cast<int>(numbers.size())))];
                        [[fallthrough]];
                    case 1:
                        return 1 + pick(static_cast<int>(next));
                    case 2:
                        return next + pick(50);
                    default:
                        return 1 + pick(9);
                }
            };
            const char* ops[] = {"=", "<>", "<", ">", "<=", ">="};
            for (int c = 0, count = 1 + pick(3); c < count; ++c)
                lines.push_back("    If Erl " + std::string(ops[pick(6)]) + " " + std::to_string(value()) +
                                " Then x = " + std::to_string(c));
            if (pick(2) == 0) {
                lines.push_back("    Select Case Erl");
                for (int c = 0, count = 1 + pick(3); c < count; ++c) {
                    long long a = value(), b = value();
                    if (a > b) std::swap(a, b);
                    switch (pick(3)) {
                        case 0:
                            lines.push_back("    Case " + std::to_string(a));
                            break;
                        case 1:
                            lines.push_back("    Case " + std::to_string(a) + " To " + std::to_string(b));
                            break;
                        default:
                            lines.push_back("    Case Is " + std::string(ops[2 + pick(4)]) + " " + std::to_string(a));
                    }
                    lines.push_back("        x = " + std::to_string(c));
                }
                lines.push_back("    End Select");
            }
            lines.push_back("End Sub");
            lines.push_back("");
        }
        lines.pop_back();
        const long count = static_cast<long>(lines.size());
        const bool whole = pick(2) == 0;
        long first = whole ? 1 : 1 + pick(static_cast<int>(count)),
             last = whole ? count : 1 + pick(static_cast<int>(count));
        if (first > last) std::swap(first, last);
        vbide::CodeModule module(numberingJoined(lines));
        const std::string what =
            "round " + std::to_string(round) + ", lines " + std::to_string(first) + " to " + std::to_string(last);
        // A range of no lines, or past the module's end, numbers nothing.
        EXPECT_EQ(modNumbering::numberLines(module, last + 1, last), "");
        EXPECT_EQ(modNumbering::numberLines(module, count + 1, count + 3), "");
        modNumbering::unnumberLines(module, count + 1, count + 3);
        ASSERT_EQ(module.lineVector(), lines) << what;
        const std::string refusal = modNumbering::numberLines(module, first, last);
        const std::vector<std::string> added = module.lineVector();
        if (!refusal.empty()) {
            ++refused;
            EXPECT_EQ(added, lines) << what << ": a refused Add writes nothing";
            EXPECT_NE(refusal.find("comparison of Erl"), std::string::npos) << refusal;
            EXPECT_FALSE(inOrder && whole) << what << ": " << refusal << "\n" << numberingJoined(lines);
            continue;
        }
        ++numbered;
        expectErlAnswersKept(lines, added, what + ", Add");
        modNumbering::unnumberLines(module, first, last);
        expectErlAnswersKept(added, module.lineVector(), what + ", Remove");
    }
    EXPECT_GT(numbered, 300);
    EXPECT_GT(refused, 0);
}

// Real code that compiles (../shared/realcode beside the repository; skipped
// without it): every module numbered whole, and in three ranges, is numbered
// and given back byte for byte when the numbers are taken away.
TEST(NumberingErl, RealModulesComeBackByteForByte) {
    namespace fs = std::filesystem;
    const fs::path root = qvtest::realCodeRoot();
    if (root.empty()) GTEST_SKIP() << "no ../shared/realcode beside " << QV_SOURCE_DIR;
    long modules = 0, changed = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".bas" && ext != ".cls" && ext != ".frm" && ext != ".ctl")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::vector<std::string> code = vbide::parseModuleText(vbide::decodeModuleBytes(bytes)).code;
        if (code.empty()) continue;
        ++modules;
        const long count = static_cast<long>(code.size());
        for (const auto& [first, last] : {std::pair{1L, count}, std::pair{1L, count / 3}, std::pair{count / 3, count},
                                          std::pair{count / 4 + 1, count / 2 + 1}}) {
            if (first < 1 || last < first) continue;
            vbide::CodeModule module(numberingJoined(code));
            const std::vector<std::string> original = module.lineVector();
            EXPECT_EQ(modNumbering::numberLines(module, first, last), "") << entry.path();
            if (module.lineVector() != original) ++changed;
            const std::vector<std::string> numbered = module.lineVector();
            modNumbering::unnumberLines(module, first, last);
            const std::vector<std::string>& back = module.lineVector();
            ASSERT_EQ(back.size(), original.size());
            for (std::size_t l = 0; l < original.size(); ++l)
                ASSERT_EQ(back[l], original[l]) << entry.path() << " lines " << first << " to " << last << ", line "
                                                << l + 1 << " numbered: " << numbered[l];
        }
    }
    EXPECT_GT(modules, 50);
    EXPECT_GT(changed, modules / 2);
}
