// The one rule for where code written at the caret goes: a procedure's frame
// (its declaration with the #If branches it stands in, its End line), the
// place of each kind of code for each kind of caret, and the statement at the
// caret as the explicit argument names read it.

#include <gtest/gtest.h>

#include "platform/core/Machine.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "src/base/basGlobal.h"
#include "src/model/StatementPlace.h"
#include "tests/model/ModelTestSupport.h"

using namespace quorvix;

namespace {

std::vector<std::string> placeLines(std::initializer_list<const char*> lines) {
    return {lines.begin(), lines.end()};
}

// A declaration in #If branches begins at its #If, also over a #Const of the
// first branch: without the #If its #Else and #End If stand alone.
TEST(StatementPlace, TwinHeadersBeginAtTheirIf) {
    const auto lines = placeLines({"' F.", "#If Win64 Then", "#Const Wide = 1", "Function F() As LongPtr", "#Else",
                                   "Function F() As Long", "#End If", "End Function"});
    EXPECT_EQ(procHeaderFirstIndex(lines, 3, lines.size() - 1), 1u);
}

// A module-level declaration goes below the last Option statement, however
// many comment and blank lines a module's header puts above it: VBA takes
// the Option statements only before every declaration.
TEST(StatementPlace, ModuleDeclarationsGoBelowTheOptions) {
    const struct {
        const char* what;
        std::vector<std::string> lines;
        long declarationLines;  // the editor's CountOfDeclarationLines
        long first, top;
        std::vector<long> fits;  // the lines a declaration may take
    } cases[] = {
        {"a header comment and a blank line",
         placeLines({"' header comment", "", "Option Explicit", "Sub A()"}),
         3,
         4,
         4,
         {4}},
        {"two Options, comments and blank lines",
         placeLines({"'---", "' basMain", "'---", "", "", "Option Explicit", "", "Option Compare Text", "' vars",
                     "Dim a As Long"}),
         10,
         9,
         10,
         {9, 10, 11}},
        {"lower case, a continued Option",
         placeLines({"' h", "option _", "  explicit", "", "dim a"}),
         5,
         4,
         4,
         {4, 5, 6}},
        {"no Option: below the leading comments",
         placeLines({"' header", "", "Dim a", "Sub A()"}),
         3,
         1,
         2,
         {1, 2, 3, 4}},
        {"no declarations", placeLines({"' header", "", "Sub A()"}), 0, 1, 1, {1}},
        {"an Enum block and a continued Dim",
         placeLines({"Option Explicit", "Enum E", "    Red", "End Enum", "Dim a, _", "    b"}),
         6,
         2,
         2,
         {2, 5, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(moduleDeclarationsFirstLine(c.lines, c.declarationLines), c.first);
        EXPECT_EQ(moduleDeclarationsTopLine(c.lines, c.declarationLines), c.top);
        std::vector<long> fits;
        for (long line = 1; line <= static_cast<long>(c.lines.size()) + 1; ++line)
            if (moduleDeclarationFitsAt(c.lines, c.declarationLines, line)) fits.push_back(line);
        // Past the section the caller asks the procedure index.
        std::erase_if(fits, [&](long line) { return line > c.declarationLines + 1 && line > c.first; });
        EXPECT_EQ(fits, c.fits);
    }
}

// What a text holds read as module text: statements go into a procedure's
// body only.
TEST(StatementPlace, CodeTextKinds) {
    const struct {
        const char* text;
        CodeTextKind kind;
    } cases[] = {
        {"", CodeTextKind::Nothing},
        {"' a comment\r\n\r\nRem another\r\n#Const DEV = 1", CodeTextKind::Nothing},
        {"Private mlngCount As Long\r\nPublic Const cMax As Long = 10 ' ten\r\nDim a, _\r\n    b",
         CodeTextKind::Declarations},
        {"Private Declare PtrSafe Function F Lib \"k\" () As Long\r\nOption Explicit\r\nDefLng A-Z",
         CodeTextKind::Declarations},
        {"Private Type Point\r\n    X As Long\r\n    Beep As Long\r\nEnd Type\r\nEnum E\r\n    Red\r\nEnd Enum",
         CodeTextKind::Declarations},
        {"Private WithEvents mApp As Application\r\n\r\nPrivate Sub mApp_Quit()\r\n    Beep\r\nEnd Sub",
         CodeTextKind::Procedures},
        {"Public Static Function F() As Long: F = 1: End Function", CodeTextKind::Procedures},
        {"For lngCount = 1 To clngCOUNT\r\n    \r\nNext", CodeTextKind::Statements},
        {"Beep", CodeTextKind::Statements},
        {"Static n As Long", CodeTextKind::Statements},
        {"Done:", CodeTextKind::Statements},
        {"Dim a As Long\r\na = 1", CodeTextKind::Statements},
        {"Private TypeCount As Long", CodeTextKind::Declarations},
        {"Sub A()\r\nEnd Sub\r\nBeep", CodeTextKind::Statements},
    };
    for (const auto& c : cases) EXPECT_EQ(codeTextKind(c.text), c.kind) << c.text;
}

// The statements of a text that only the module level takes, as a fragment
// written from a caret in a procedure asks: Dim, Static and Const lines
// declare in a body too.
TEST(StatementPlace, ModuleOnlyStatements) {
    const struct {
        const char* text;
        const char* found;
    } cases[] = {
        {"", ""},
        {"Dim a As Long\r\nStatic b As Long\r\nConst c = 1\r\nDone:\r\n#Const DEV = 1\r\n' Private x", ""},
        {"Private mlngCount As Long ' the count", "Private mlngCount As Long"},
        {"#If VBA7 Then\r\nPrivate Declare PtrSafe Function F Lib \"k\" () As Long\r\n#Else\r\n#End If",
         "Private Declare PtrSafe Function F Lib \"k\" () As Long"},
        {"Declare Function F Lib \"k\" () As Long", "Declare Function F Lib \"k\" () As Long"},
        {"Beep\r\nGlobal gA As Long", "Global gA As Long"},
        {"Public Const cMax As Long = _\r\n    10", "Public Const cMax As Long = 10"},
        {"Enum eA\r\n    One\r\nEnd Enum", "Enum eA"},
        {"Type tA\r\n    a As Long\r\nEnd Type", "Type tA"},
        {"Friend Function F() As Long\r\nEnd Function", "Friend Function F() As Long"},
        {"Sub A()\r\nEnd Sub", "Sub A()"},
        {"Option Explicit", "Option Explicit"},
        {"DefLng A-Z", "DefLng A-Z"},
        {"Implements IOrder", "Implements IOrder"},
        {"Event Changed()", "Event Changed()"},
        {"10 Private x As Long", "10 Private x As Long"},
        // Words that only begin like one.
        {"PrivateCount = 1\r\nTypeName x\r\nOptionValue = 2", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(codeTextModuleOnly(c.text), c.found) << c.text;
}

// The labels lines define, as VBA reads them, and when two are one.
TEST(StatementPlace, CodeLabels) {
    const std::vector<std::string> lines = {
        "HandleExit:",
        "    Done: Beep",
        "10 Beep",
        "20",
        "030 Again:",
        "    MsgBox Prompt:=\"a\"",
        "    ' Note: no",
        "    x = \"Note: no\"",
        "    Debug.Print 1, _",
        "Later: 2",
        "Else: Beep",
        "40: Beep",
    };
    EXPECT_EQ(codeLabels(lines), (std::vector<std::string>{"HandleExit", "Done", "10", "20", "030", "Again", "40"}));
    EXPECT_TRUE(codeLabelEquals("HandleExit", "handleexit"));
    EXPECT_TRUE(codeLabelEquals("030", "30"));
    EXPECT_TRUE(codeLabelEquals("0", "000"));
    EXPECT_FALSE(codeLabelEquals("30", "300"));
    EXPECT_FALSE(codeLabelEquals("Done", "Done1"));
}

TEST(StatementPlace, ProcedureFrames) {
    const struct {
        const char* what;
        std::vector<std::string> lines;
        long header, spanEnd;
        long headerEnd, endLine;
    } cases[] = {
        {"one line each", placeLines({"Sub A()", "    x = 1", "End Sub"}), 1, 3, 1, 3},
        {"a continued declaration",
         placeLines({"Sub A(ByVal a As Long, _", "      ByVal b As Long)", "    x = 1", "End Sub"}), 1, 4, 2, 4},
        {"twin #If headers",
         placeLines({"#If VBA7 Then", "Public Function Ptr() As LongPtr", "#Else", "Public Function Ptr() As Long",
                     "#End If", "    Ptr = 0", "End Function"}),
         2, 7, 5, 7},
        {"a nested #If between twin headers",
         placeLines({"Function P() As LongPtr", "#Else", "#If Mac Then", "Function P() As Integer", "#Else",
                     "Function P() As Long", "#End If", "#End If", "End Function"}),
         1, 9, 8, 9},
        {"one branch only", placeLines({"#If DEBUG_ Then", "Sub A()", "#End If", "    x = 1", "End Sub"}), 2, 5, 3, 5},
        {"an #If in the body", placeLines({"Sub A()", "#If DEBUG_ Then", "    x = 1", "#End If", "End Sub"}), 1, 5, 1,
         5},
        {"End in another case, with a comment",
         placeLines({"function F()", "    F = 1", "END FUNCTION ' done", "' tail"}), 1, 4, 1, 3},
        {"End Select and End are no End lines",
         placeLines({"Sub A()", "    Select Case x", "    End Select", "    End", "End Property"}), 1, 5, 1, 5},
        {"an End line behind a label", placeLines({"Sub A()", "    x = 1", "Done: End Sub"}), 1, 3, 1, 3},
        {"no End line yet", placeLines({"Sub A()", "    x = 1"}), 1, 2, 1, 0},
        {"an End line continued onto", placeLines({"Sub A()", "    x = 1 + _", "    End Sub"}), 1, 3, 1, 0},
        // The End on the declaration's own line closes the procedure there.
        {"a procedure on one line", placeLines({"Private Sub A_Click(): Debug.Print 1: End Sub"}), 1, 1, 1, 1},
        {"a procedure on one continued line", placeLines({"Sub A(ByVal a As Long, _", "  b): Beep: end sub"}), 1, 2, 2,
         2},
        {"an End in the declaration's comment", placeLines({"Sub A() ' Beep: End Sub", "    x = 1", "End Sub"}), 1, 3,
         1, 3},
        {"an End in the declaration's literal",
         placeLines({"Sub A(Optional s = \": End Sub\")", "    x = 1", "End Sub"}), 1, 3, 1, 3},
    };
    for (const auto& c : cases) {
        const ProcFrame frame = procFrameRead(c.lines, c.header, c.spanEnd);
        EXPECT_EQ(frame.header, c.header) << c.what;
        EXPECT_EQ(frame.headerEnd, c.headerEnd) << c.what;
        EXPECT_EQ(frame.endLine, c.endLine) << c.what;
        EXPECT_EQ(frame.oneLine(), c.endLine > 0 && c.endLine == c.headerEnd) << c.what;
    }
    EXPECT_EQ(procFrameRead({}, 1, 1).header, 0);

    // A procedure's own lines run from its declaration to its End line, the
    // lines the End line is continued onto included ("1: End Sub" ends the
    // procedure there).
    const auto continued =
        placeLines({"' note", "Sub A(ByVal s As String)", "    Debug.Print s, _", "1: End Sub", "", "' tail"});
    const ProcFrame frame = procFrameRead(continued, 2, 6);
    EXPECT_EQ(frame.endLine, 3);
    const bool holds[] = {false, true, true, true, false, false};
    for (long line = 1; line <= 6; ++line)
        EXPECT_EQ(procFrameHoldsLine(continued, frame, line), holds[line - 1]) << line;

    const auto nested = placeLines({"Sub A()", "  #If X Then", "  #If Y Then", "  #Else", "  #End If", "  #End If"});
    const long depths[] = {0, 0, 1, 2, 2, 1, 0};
    for (std::size_t i = 0; i <= nested.size(); ++i) EXPECT_EQ(directiveDepthAt(nested, 0, i), depths[i]) << i;
}

class Placing : public ::testing::Test {
protected:
    void TearDown() override { basGlobal::globals().gVBE.reset(); }
    // The place for code of `kind` at the caret "|" of the module.
    StatementPlace at(const std::string& code, PlaceKind kind) {
        basGlobal::globals().gVBE.reset();
        vbide::stopVBE();
        t.emplace(qvtest::TestVbe().withStdModule("Module1", code));
        qvtest::connect(*t);
        return statementPlaceAtCaret(kind);
    }
    platform::Machine machine;
    std::optional<qvtest::TestVbe> t;
};

const char* whereName(PlaceWhere w) {
    switch (w) {
        case PlaceWhere::Refused:
            return "refused";
        case PlaceWhere::Inline:
            return "inline";
        case PlaceWhere::BlankLine:
            return "blank";
        case PlaceWhere::Above:
            return "above";
        case PlaceWhere::Below:
            return "below";
    }
    return "?";
}

const char* refusalName(PlaceRefusal r) {
    switch (r) {
        case PlaceRefusal::None:
            return "";
        case PlaceRefusal::OutsideProcedure:
            return "outside";
        case PlaceRefusal::ProcedureLine:
            return "procedure line";
        case PlaceRefusal::BeforeFirstCase:
            return "before Case";
        case PlaceRefusal::OneLineProcedure:
            return "one line";
    }
    return "?";
}

// Each caret with the place of a statement that stands on a line of its own
// (Line), one that VBA also takes in a line (Statement), and a call (Expression):
// "below 3", "inline 2", "above 2", "blank 2", or the refusal's name.
TEST_F(Placing, EachCaretAndKind) {
    const std::string sub = "Sub A()\r\n";
    const std::string end = "\r\nEnd Sub";
    const struct {
        std::string code;
        const char *line, *statement, *expression;
        const char* indent;  // of the Line kind's place
    } cases[] = {
        {sub + "    x = 1|" + end, "below 2", "below 2", "below 2", "    "},
        {sub + "    x = |" + end, "below 2", "below 2", "inline 2", "    "},
        {sub + "    x = | + 1" + end, "below 2", "below 2", "inline 2", "    "},
        {sub + "    x = |y" + end, "below 2", "below 2", "below 2", "    "},
        {sub + "    x =| 1" + end, "below 2", "below 2", "below 2", "    "},
        {sub + "    x = Len(|)" + end, "below 2", "below 2", "inline 2", "    "},
        {sub + "    x = Mid(s, |, 2)" + end, "below 2", "below 2", "inline 2", "    "},
        {sub + "    If a = | Then" + end, "below 2", "below 2", "inline 2", "    "},
        {sub + "    If a And | Then" + end, "below 2", "below 2", "inline 2", "    "},
        {sub + "    If a An|d b Then" + end, "below 2", "below 2", "below 2", "    "},
        {sub + "    For i = 1 to |" + end, "below 2", "below 2", "inline 2", "    "},
        {sub + "    select case |" + end, "before Case", "before Case", "inline 2", "    "},
        {sub + "    Debug.Print |" + end, "below 2", "below 2", "below 2", "    "},
        {sub + "    obj.|" + end, "below 2", "below 2", "below 2", "    "},
        {sub + "    x = 1: |" + end, "below 2", "inline 2", "inline 2", "    "},
        {sub + "    x = 1: | y = 2" + end, "below 2", "below 2", "below 2", "    "},
        {sub + "    x = 1: |' note" + end, "below 2", "below 2", "below 2", "    "},
        {sub + "    If a Then b = 1 Else |" + end, "below 2", "inline 2", "inline 2", "    "},
        {sub + "    If a Then b = 1: c = 2 else |" + end, "below 2", "inline 2", "inline 2", "    "},
        {sub + "    If a Then |" + end, "below 2", "below 2", "below 2", "    "},
        {sub + "    Else |" + end, "below 2", "below 2", "below 2", "    "},
        {sub + "    x = \"a: | b\"" + end, "below 2", "below 2", "below 2", "    "},
        {sub + "    x = 1 ' a: |" + end, "below 2", "below 2", "below 2", "    "},
        {sub + "    x = 1: Rem a: |" + end, "below 2", "below 2", "below 2", "    "},
        {sub + "  |  x = 1" + end, "above 2", "above 2", "above 2", "    "},
        {sub + "|x = 1" + end, "above 2", "above 2", "above 2", ""},
        {sub + "  |  ' note" + end, "above 2", "above 2", "above 2", "    "},
        {sub + "\t|x = 1" + end, "above 2", "above 2", "above 2", "\t"},
        {sub + "      |" + end, "blank 2", "blank 2", "blank 2", "      "},
        {sub + "    x = 1\r\n|" + end, "blank 3", "blank 3", "blank 3", "    "},
        {sub + "|" + end, "blank 2", "blank 2", "blank 2", "    "},
        // A continued statement is one: below its last line, from anywhere
        // in it but its first line's leading blanks.
        {sub + "    x = 1 + _|\r\n        2" + end, "below 3", "below 3", "below 3", "    "},
        {sub + "    x = 1 + |_\r\n        2" + end, "below 3", "below 3", "below 3", "    "},
        {sub + "    x = 1 + | _\r\n        2" + end, "below 3", "below 3", "below 3", "    "},
        {sub + "    x = 1 + | _\r\n        - 2" + end, "below 3", "below 3", "inline 2", "    "},
        {sub + "    x = 1 + _\r\n  |      2" + end, "below 3", "below 3", "below 3", "    "},
        {sub + "    x = 1: _\r\n        |" + end, "below 3", "inline 3", "inline 3", "    "},
        {sub + "    ' a note _|\r\n      going on\r\n    x = 1" + end, "below 3", "below 3", "below 3", "    "},
        // Nothing between Select Case and its first Case.
        {sub + "    Select Case x|\r\n    Case 1\r\n    End Select" + end, "before Case", "before Case", "before Case",
         ""},
        {sub + "    Select Case x\r\n  |\r\n    Case 1\r\n    End Select" + end, "before Case", "before Case",
         "before Case", ""},
        {sub + "    Select Case x\r\n    |Case 1\r\n    End Select" + end, "before Case", "before Case", "before Case",
         ""},
        {sub + "    Select Case x\r\n    Case 1|\r\n    End Select" + end, "below 3", "below 3", "below 3", "    "},
        {sub + "    Select Case x: Case 1|\r\n    End Select" + end, "below 2", "below 2", "below 2", "    "},
        {sub + "    Select Case x:|\r\n    Case 1\r\n    End Select" + end, "before Case", "before Case", "before Case",
         ""},
        {sub + "    Select Case x\r\n    End Select|" + end, "below 3", "below 3", "below 3", "    "},
        {sub + "10  Select Case x\r\n|" + end, "before Case", "before Case", "before Case", ""},
        // The frame: the declaration, its #If branches and the End line are
        // no place; the End line's leading blanks are the body's last place.
        {"Sub A(|)" + end, "procedure line", "procedure line", "procedure line", ""},
        {"|Sub A()" + end, "procedure line", "procedure line", "procedure line", ""},
        {"Function Ptr() As LongPtr\r\n#Else|\r\nFunction Ptr() As Long\r\n#End If\r\nEnd Function", "procedure line",
         "procedure line", "procedure line", ""},
        {"Function Ptr() As LongPtr\r\n#Else\r\nFunction Ptr() As Long\r\n#End If\r\n|End Function", "above 5",
         "above 5", "above 5", ""},
        {sub + "    x = 1\r\n  |End Sub", "above 3", "above 3", "above 3", "  "},
        {sub + "    x = 1\r\nEnd |Sub", "procedure line", "procedure line", "procedure line", ""},
        {sub + "    x = 1\r\nEnd Sub|", "procedure line", "procedure line", "procedure line", ""},
        {sub + "    x = 1\r\nEnd Sub\r\n|", "outside", "outside", "outside", ""},
        {sub + "    x = 1\r\nDone: End Sub|", "procedure line", "procedure line", "procedure line", ""},
        // A procedure written on one line has no line of body.
        {"Private Sub B_Click(): Debug.Print 1:| End Sub\r\n" + sub + end, "one line", "one line", "one line", ""},
        {"Sub B(): Beep: End Sub|\r\n" + sub + end, "one line", "one line", "one line", ""},
        {"|Sub B(): Beep: End Sub\r\n" + sub + end, "one line", "one line", "one line", ""},
        {"Sub A(a, _\r\n  b|): Beep: End Sub", "one line", "one line", "one line", ""},
        {"Sub B(): Beep: End Sub\r\n" + sub + "    x = 1|" + end, "below 3", "below 3", "below 3", "    "},
        {"Option Explicit|\r\n" + sub + end, "outside", "outside", "outside", ""},
        {"|", "outside", "outside", "outside", ""},
        // A selection over lines: from its start, if it ends in the body (or
        // at the start of the End line).
        {sub + "    [[x = 1\r\n    y = 2]]" + end, "above 2", "above 2", "above 2", "    "},
        {sub + "    x = 1[[\r\n]]End Sub", "below 2", "below 2", "below 2", "    "},
        {sub + "    x = 1[[\r\nEnd]] Sub", "procedure line", "procedure line", "procedure line", ""},
        {"Option Explicit[[\r\nSub A()\r\n    x]] = 1" + end, "outside", "outside", "outside", ""},
    };
    const auto describe = [](const StatementPlace& p) {
        if (p.refused()) return std::string(refusalName(p.refusal));
        return std::string(whereName(p.where)) + " " + std::to_string(p.line);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const StatementPlace line = at(c.code, PlaceKind::Line);
        EXPECT_EQ(describe(line), c.line);
        if (!line.refused()) {
            EXPECT_EQ(line.indent, c.indent);
        }
        EXPECT_EQ(describe(at(c.code, PlaceKind::Statement)), c.statement);
        EXPECT_EQ(describe(at(c.code, PlaceKind::Expression)), c.expression);
    }
}

// A name typed at the caret fits where a call does, and as a call's first
// argument: behind a procedure's or a member's name and a blank. A name a
// builder types over the selection the developer made: the selection is read
// as taken out, so the name replaces a word where an expression goes or an
// assignment's target, never a piece of a word, a keyword of the statement, a
// comment or anything outside a body. Without a selection the place at the
// caret says the same.
TEST_F(Placing, Names) {
    const std::string sub = "Sub A()\r\n";
    const std::string end = "\r\nEnd Sub";
    const struct {
        std::string code;
        bool fits;
    } cases[] = {
        {sub + "    MsgBox |" + end, true},
        {sub + "    Debug.Print |" + end, true},
        {sub + "    x = 1: rst.Find |, 2" + end, true},
        {sub + "    x = |" + end, true},
        {sub + "    |" + end, true},
        {sub + "    x = 1:|" + end, true},
        {sub + "    MsgBox| " + end, false},
        {sub + "    MsgBox | s" + end, false},
        {sub + "    x = 1 |" + end, false},
        {sub + "    Loop |" + end, false},
        {sub + "    If x Then|" + end, false},
        {sub + "    10 |" + end, false},
        {sub + "    .Add |" + end, true},
        {sub + "|End Sub", false},
        {sub + "    Select Case x\r\n|\r\n    Case 1\r\n    End Select" + end, false},
        {sub + "    tot|al = 1" + end, false},
        {"option explicit|\r\n" + sub + end, false},
        {sub + "    x = [[total]] + 1" + end, true},
        {sub + "    If [[total]] > 1 Then" + end, true},
        {sub + "    MsgBox [[s]]" + end, true},
        {sub + "    [[total]] = 0" + end, true},
        {sub + "    Set [[col]] = New Collection" + end, true},
        {sub + "    x = 1: [[total]] = 2" + end, true},
        {sub + "    [[total = 0]]" + end, true},
        {sub + "    select case [[total]]\r\n    case 1\r\n    end select" + end, true},
        {sub + "    x = to[[ta]]l + 1" + end, false},
        {sub + "    [[If]] x Then" + end, false},
        {sub + "    x = 1 ' [[total]]" + end, false},
        {sub + "    x = \"[[total]]\"" + end, false},
        {sub + "    [[Call]] Run" + end, false},
        {sub + "    Call [[Run]]" + end, false},
        {"Private [[mlngCount]] As Long\r\n" + sub + end, false},
        {"Sub A([[x]] As Long)" + end, false},
        {sub + "    x = 1[[\r\n    y]] = 2" + end, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const StatementPlace place = at(c.code, PlaceKind::Name);
        auto pane = t->pane("Module1");
        long sl = 0, sc = 0, el = 0, ec = 0;
        pane->GetSelection(sl, sc, el, ec);
        if (sl == el && sc == ec) {
            EXPECT_EQ(place.where == PlaceWhere::Inline || place.where == PlaceWhere::BlankLine, c.fits);
        }
        auto module = pane->CodeModule();
        const bool fits = sl == el && nameFitsAt(module->lineVector(), procFrameOf(*module, sl), sl, sc, ec, 4);
        EXPECT_EQ(fits, c.fits);
    }
}

// Written at each kind of place: the new lines take the blank line's place,
// or go above or below the statement; the number of their first line.
TEST_F(Placing, Writing) {
    const std::string code = "Sub A()\r\n    x = 1\r\n\r\nEnd Sub";
    const struct {
        PlaceWhere where;
        long line;
        long first;
        const char* result;
    } cases[] = {
        {PlaceWhere::BlankLine, 3, 3, "Sub A()\r\n    x = 1\r\n    a\r\n    b\r\nEnd Sub"},
        {PlaceWhere::Above, 2, 2, "Sub A()\r\n    a\r\n    b\r\n    x = 1\r\n\r\nEnd Sub"},
        {PlaceWhere::Below, 2, 3, "Sub A()\r\n    x = 1\r\n    a\r\n    b\r\n\r\nEnd Sub"},
    };
    for (const auto& c : cases) {
        at(code, PlaceKind::Line);
        StatementPlace place;
        place.where = c.where;
        place.refusal = PlaceRefusal::None;
        place.line = c.line;
        EXPECT_EQ(statementPlaceWrite(*t->module("Module1"), place, "    a\r\n    b"), c.first);
        EXPECT_EQ(t->code("Module1"), c.result);
    }
    StatementPlace inlinePlace;
    inlinePlace.where = PlaceWhere::Inline;
    EXPECT_THROW(statementPlaceWrite(*t->module("Module1"), inlinePlace, "a"), vb::Error);
}

}  // namespace
