/*
 * Checks CodeModule, which keeps the source of a VBA module as lines numbered from 1 and tells
 * which procedure each line belongs to. Most tests build a module, with moduleOf or from text, run
 * a table row on it and compare the lines, a span or the error number that errorOf gives back. The
 * span table fixes where procedures begin and end; the editing tests check the text and the change
 * events; the last two check that spans stay right when lines are edited under an index already in
 * use. The fixture keeps a Machine alive around each test.
 */
#include "platform/vbide/CodeModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/vb/Error.h"
#include "tests/support/ErrorOf.h"

using vbide::CodeModule;
using vbide::vbext_pk_Get;
using vbide::vbext_pk_Let;
using vbide::vbext_pk_Proc;
using vbide::vbext_pk_Set;

namespace {

// Breaks go between lines and not after the last, so an empty last line shows up as a final break:
// {"a", ""} becomes a and one CRLF.
std::string join(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\r\n" : "") + lines[i];
    return out;
}

// A module whose lines are exactly `lines` (an empty last line included).
std::shared_ptr<CodeModule> moduleOf(const std::vector<std::string>& lines) {
    // The text goes in through InsertLines because the constructor takes a final break as the end
    // of the last line, while InsertLines makes an empty line of it. A row that ends in "" would
    // otherwise lose its last line.
    auto m = std::make_shared<CodeModule>();
    // Inserting empty text adds one empty line, so an empty list must skip the call to give a
    // module with no lines.
    if (!lines.empty()) m->InsertLines(1, join(lines));
    return m;
}

using qvtest::errorOf;

class CodeModuleTest : public ::testing::Test {
protected:
    platform::Machine machine;
};

// ---- procedure spans ---------------------------------------------------------------------------

struct Proc {
    std::string name;
    // Part of a procedure's identity: Property Get, Let and Set may share one name and are then
    // told apart by kind alone.
    long kind;
    long start, body, count;
};

struct SpanCase {
    const char* what;
    std::vector<std::string> code;
    // The leading lines that belong to no procedure. When a row has procedures, the first one
    // starts on the next line; without any, comments and blanks after the last declaration are not
    // counted.
    long declarationLines;
    std::vector<Proc> procs;  // in line order
};

const std::vector<SpanCase> kSpanCases = {
    {"comments and blanks above a procedure belong to its span",
     {"Option Explicit",                                                          // 1
      "Dim mCount As Long",                                                       // 2
      "",                                                                         // 3
      "' Adds one.",                                                              // 4
      "Public Sub AddOne()",                                                      // 5
      "    mCount = mCount + 1", "End Sub",                                       // 6-7
      "",                                                                         // 8
      "Rem the total",                                                            // 9
      "Private Function Total() As Long", "    Total = mCount", "End Function"},  // 10-12
     2,
     {{"AddOne", vbext_pk_Proc, 3, 5, 5}, {"Total", vbext_pk_Proc, 8, 10, 5}}},

    {"Property Get, Let and Set of one name are three procedures",
     {"Private mName As String", "Private mObj As Object", "",                             // 1-3
      "Public Property Get Name() As String", "    Name = mName", "End Property", "",      // 4-7
      "Public Property Let Name(ByVal v As String)", "    mName = v", "End Property",      // 8-10
      "Public Property Set Name(ByVal v As Object)", "    Set mObj = v", "End Property"},  // 11-13
     2,
     {{"Name", vbext_pk_Get, 3, 4, 4}, {"Name", vbext_pk_Let, 7, 8, 4}, {"Name", vbext_pk_Set, 11, 11, 3}}},

    {"the last procedure's span runs to the end of the module",
     {"Sub A()", "End Sub", "' trailing comment", "", ""},
     0,
     {{"A", vbext_pk_Proc, 1, 1, 5}}},

    {"a continued declaration belongs to its first line",
     {"Option Explicit",                                  // 1
      "Private Declare PtrSafe Function GetTickCount _",  // 2
      "    Lib \"kernel32\" () As Long",                  // 3
      "Dim a As Long, _",                                 // 4
      "    b As Long",                                    // 5
      "' about Sum",                                      // 6
      "Public Function Sum(ByVal x As Long, _",           // 7
      "                    ByVal y As Long) _",           // 8
      "                    As Long",                      // 9
      "    Sum = x + y", "End Function"},                 // 10-11
     5,
     {{"Sum", vbext_pk_Proc, 6, 7, 6}}},

    {"a declaration keyword on the first line and the name on the next",
     {"Public Sub _", "    Split()", "End Sub"},
     0,
     {{"Split", vbext_pk_Proc, 1, 1, 3}}},

    {"declarations: Type, Enum, Event, Implements, Def, Const; Sub in strings and comments is none",
     {"Implements IThing",                                      // 1
      "DefLng A-Z",                                             // 2
      "Public Event Changed(ByVal what As String)",             // 3
      "Private Type TPoint", "    X As Long", "End Type",       // 4-6
      "Enum Colour", "    Red", "End Enum",                     // 7-9
      "Const HELP = \"Sub Foo()\"",                             // 10
      "' Sub Commented()",                                      // 11
      "Friend Static Function Make() As Long",                  // 12
      "    s = \"End Sub\" ' End Sub", "End Function ' done"},  // 13-14
     10,
     {{"Make", vbext_pk_Proc, 11, 12, 4}}},

    {"line numbers and labels before statements; End with a comment; one-line procedures",
     {"Sub A()",           // 1
      "10  x = 1",         // 2
      "Retry: x = 2",      // 3
      "20 End Sub 'A",     // 4
      "Sub B(): End Sub",  // 5
      "Sub C()",           // 6
      "End Sub"},          // 7
     0,
     {{"A", vbext_pk_Proc, 1, 1, 4}, {"B", vbext_pk_Proc, 5, 5, 1}, {"C", vbext_pk_Proc, 6, 6, 2}}},

    {"#End If ends the declarations; #Const and #If above a procedure belong to it",
     {"#If VBA7 Then",                                                          // 1
      "Private Declare PtrSafe Sub Sleep Lib \"kernel32\" (ByVal ms As Long)",  // 2
      "#Else",                                                                  // 3
      "Private Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)",          // 4
      "#End If",                                                                // 5
      "#Const DEBUGGING = 1",                                                   // 6
      "Sub Wait()", "End Sub"},                                                 // 7-8
     5,
     {{"Wait", vbext_pk_Proc, 6, 7, 3}}},

    {"a header in both branches of an #If is one procedure; #If around Declares is declarations",
     {"Option Explicit",                                                               // 1
      "#If VBA7 Then",                                                                 // 2
      "Private Declare PtrSafe Function GetTickCount Lib \"kernel32\" () As LongPtr",  // 3
      "#Else",                                                                         // 4
      "Private Declare Function GetTickCount Lib \"kernel32\" () As Long",             // 5
      "#End If",                                                                       // 6
      "",                                                                              // 7
      "' The form's window.",                                                          // 8
      "#If VBA7 Then",                                                                 // 9
      "Public Function FormHandle(ByVal f As Object) As LongPtr",                      // 10
      "#Else",                                                                         // 11
      "Public Function FormHandle(ByVal f As Object) As Long",                         // 12
      "#End If",                                                                       // 13
      "    FormHandle = f.hWnd",                                                       // 14
      "End Function",                                                                  // 15
      "",                                                                              // 16
      "#If Win64 Then",                                                                // 17
      "Property Get Handle() As LongLong",                                             // 18
      "#ElseIf VBA7 Then",                                                             // 19
      "Property Get Handle() As LongPtr",                                              // 20
      "#Else",                                                                         // 21
      "Property Get Handle() As Long",                                                 // 22
      "#End If",                                                                       // 23
      "End Property",                                                                  // 24
      "#If VBA7 Then",                                                                 // 25
      "Property Let Handle(ByVal v As LongPtr)",                                       // 26
      "#Else",                                                                         // 27
      "Property Let Handle(ByVal v As Long)",                                          // 28
      "#End If",                                                                       // 29
      "End Property"},                                                                 // 30
     6,
     {{"FormHandle", vbext_pk_Proc, 7, 10, 9},
      {"Handle", vbext_pk_Get, 16, 18, 9},
      {"Handle", vbext_pk_Let, 25, 26, 6}}},

    {"members of Type and Enum blocks are no procedures, whatever they look like",
     {"Option Explicit",                            // 1
      "Private Type QSStack",                       // 2
      "    sUB As Long",                            // 3
      "    Function As String",                     // 4
      "    Property As Long",                       // 5
      "    Type As Integer",                        // 6
      "    ' a slip while typing stays a member",   // 7
      "    Sub Total As Long",                      // 8
      "End Type",                                   // 9
      "Public Enum Moves",                          // 10
      "    Sub",                                    // 11
      "    Function = 2",                           // 12
      "End Enum",                                   // 13
      "Public Function Pop(s As QSStack) As Long",  // 14
      "    Pop = s.sUB",                            // 15
      "End Function"},                              // 16
     13,
     {{"Pop", vbext_pk_Proc, 14, 14, 3}}},

    {"a Type without its End (code being typed) stops at the first procedure, named by no keyword",
     {"Private Type TPoint",     // 1
      "    X As Long",           // 2
      "    Function As String",  // 3
      "' draws",                 // 4
      "Sub Draw()",              // 5
      "End Sub",                 // 6
      "Enum Open",               // 7
      "Sub Late()"},             // 8
     3,
     {{"Draw", vbext_pk_Proc, 4, 5, 3}, {"Late", vbext_pk_Proc, 7, 8, 2}}},

    {"a module without procedures", {"Option Explicit", "Public gCount As Integer", "' the end", ""}, 2, {}},

    {"an empty module", {}, 0, {}},

    {"a procedure without its End stops where the next one starts",
     {"Sub Typing()", "    x = 1", "' about Done", "Sub Done()", "End Sub"},
     0,
     {{"Typing", vbext_pk_Proc, 1, 1, 3}, {"Done", vbext_pk_Proc, 4, 4, 2}}},
};

TEST_F(CodeModuleTest, ProcedureSpans) {
    for (const SpanCase& c : kSpanCases) {
        SCOPED_TRACE(c.what);
        auto m = moduleOf(c.code);
        ASSERT_EQ(m->CountOfLines(), static_cast<long>(c.code.size()));
        EXPECT_EQ(m->CountOfDeclarationLines(), c.declarationLines);
        for (const Proc& p : c.procs) {
            SCOPED_TRACE(p.name);
            EXPECT_EQ(m->ProcStartLine(p.name, p.kind), p.start);
            EXPECT_EQ(m->ProcBodyLine(p.name, p.kind), p.body);
            EXPECT_EQ(m->ProcCountLines(p.name, p.kind), p.count);
        }
        // Every line: the declarations section has no procedure; the spans tile the rest.
        for (long line = 1; line <= m->CountOfLines(); ++line) {
            std::string want;
            // A line outside the spans expects an empty name together with vbext_pk_Proc:
            // ProcOfLine sets the kind even when it finds no procedure.
            long wantKind = vbext_pk_Proc;
            for (const Proc& p : c.procs)
                if (line >= p.start && line < p.start + p.count) {
                    want = p.name;
                    wantKind = p.kind;
                }
            // No row expects this value, so a call that leaves the argument untouched fails the
            // check below.
            long kind = -7;
            EXPECT_EQ(m->ProcOfLine(line, kind), want) << "line " << line;
            EXPECT_EQ(kind, wantKind) << "line " << line;
        }
    }
}

// Lookup by name ignores case, yet a name alone is not enough: Value exists here as a Get, and
// asking for its Let or for a Sub of that name fails like a name that is not there.
TEST_F(CodeModuleTest, ProcedureNamesIgnoreCaseButKindsMustMatch) {
    auto m = moduleOf({"Property Get Value() As Long", "End Property", "Function Calc$()", "End Function"});
    EXPECT_EQ(m->ProcBodyLine("VALUE", vbext_pk_Get), 1);
    EXPECT_EQ(m->ProcBodyLine("calc", vbext_pk_Proc), 3);  // the type character is not part of the name
    long kind = -1;
    EXPECT_EQ(m->ProcOfLine(3, kind), "Calc");

    // An empty name and a kind outside the enumeration are treated as unknown procedures too, with
    // no error number of their own.
    const struct {
        const char* name;
        long kind;
    } unknown[] = {{"Value", vbext_pk_Let}, {"Value", vbext_pk_Proc}, {"Calc", vbext_pk_Get},
                   {"Nope", vbext_pk_Proc}, {"", vbext_pk_Proc},      {"Value", 7}};
    for (const auto& u : unknown) {
        SCOPED_TRACE(std::string(u.name) + "/" + std::to_string(u.kind));
        EXPECT_EQ(errorOf([&] { m->ProcStartLine(u.name, u.kind); }), 35);
        EXPECT_EQ(errorOf([&] { m->ProcBodyLine(u.name, u.kind); }), 35);
        EXPECT_EQ(errorOf([&] { m->ProcCountLines(u.name, u.kind); }), 35);
    }
}

// The index takes a word for a keyword exactly when the language reserves it: a procedure of a
// real class may be named by a word of the language that is not reserved.
TEST_F(CodeModuleTest, OnlyReservedWordsNameNoProcedure) {
    const struct {
        const char* declaration;
        const char* name;  // "" when the line declares no procedure
        // Compared only when a name is expected; for the reserved words it just records what the
        // line looks like.
        long kind;
    } cases[] = {
        {"Public Property Get Step() As Long", "Step", vbext_pk_Get},
        {"Private Sub Time()", "Time", vbext_pk_Proc},
        {"Friend Function Object() As Object", "Object", vbext_pk_Proc},
        {"Sub Binary()", "Binary", vbext_pk_Proc},
        {"Sub Mid()", "Mid", vbext_pk_Proc},
        // Reserved words: a Type member the editor left as typed, never a procedure.
        {"Sub Do()", "", vbext_pk_Proc},
        {"Function Not() As Long", "", vbext_pk_Proc},
        {"Sub call()", "", vbext_pk_Proc},
        {"Property Get Mod() As Long", "", vbext_pk_Get},
        {"Sub GoSub()", "", vbext_pk_Proc},
        {"Sub Open()", "", vbext_pk_Proc},
        {"Function Currency() As Long", "", vbext_pk_Proc},
        {"Public Function Property() As Long", "", vbext_pk_Proc},
        // Error is the Error statement only where a statement begins with it:
        // real code names a Sub, a Property and a Function so.
        {"Public Property Let Error(ByVal v As Long)", "Error", vbext_pk_Let},
        {"Public Sub Error(eLevel As Long, ByVal s As String)", "Error", vbext_pk_Proc},
        {"Function error() As String", "error", vbext_pk_Proc},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declaration);
        auto m = moduleOf({"Option Explicit", c.declaration, "End Sub"});
        long kind = -7;
        EXPECT_EQ(m->ProcOfLine(2, kind), c.name);
        if (*c.name) {
            EXPECT_EQ(kind, c.kind);
            EXPECT_EQ(m->ProcBodyLine(c.name, c.kind), 2);
        }
    }
}

// ---- lines ------------------------------------------------------------------------------------

TEST_F(CodeModuleTest, LinesJoinWithCrLfAndClipAtTheEnd) {
    auto m = std::make_shared<CodeModule>("a\r\nb\r\nc\r\n");
    EXPECT_EQ(m->CountOfLines(), 3);
    EXPECT_EQ(m->Lines(1, 3), "a\r\nb\r\nc");
    EXPECT_EQ(m->Lines(2, 1), "b");
    EXPECT_EQ(m->Lines(2, 99), "b\r\nc");
    EXPECT_EQ(m->Lines(1, 0), "");
    EXPECT_EQ(std::make_shared<CodeModule>()->Lines(1, 0), "");  // Lines(1, CountOfLines) of an empty module
}

// Text with n breaks makes n + 1 lines, which explains the edge rows: empty text is one empty
// line, and x with a break after it is x and an empty line. The same holds for ReplaceLine, so
// replacing with empty text blanks a line and does not remove it; DeleteLines is the way to do
// that.
TEST_F(CodeModuleTest, InsertAndReplaceSplitTextAtEveryLineBreak) {
    const struct {
        const char* what;
        std::function<void(CodeModule&)> edit;
        std::vector<std::string> after;
    } cases[] = {
        {"CRLF makes several lines", [](CodeModule& m) { m.InsertLines(2, "x\r\ny"); }, {"a", "x", "y", "b", "c"}},
        {"lone LF and lone CR too", [](CodeModule& m) { m.InsertLines(1, "x\ny\rz"); }, {"x", "y", "z", "a", "b", "c"}},
        {"a break at the end adds an empty line",
         [](CodeModule& m) { m.InsertLines(1, "x\r\n"); },
         {"x", "", "a", "b", "c"}},
        {"empty text inserts one empty line", [](CodeModule& m) { m.InsertLines(3, ""); }, {"a", "b", "", "c"}},
        {"CountOfLines + 1 appends", [](CodeModule& m) { m.InsertLines(4, "d"); }, {"a", "b", "c", "d"}},
        {"ReplaceLine with CRLF yields several lines",
         [](CodeModule& m) { m.ReplaceLine(2, "x\r\ny\r\nz"); },
         {"a", "x", "y", "z", "c"}},
        {"ReplaceLine with empty text blanks the line", [](CodeModule& m) { m.ReplaceLine(1, ""); }, {"", "b", "c"}},
        {"DeleteLines", [](CodeModule& m) { m.DeleteLines(1, 2); }, {"c"}},
        {"DeleteLines with the default count", [](CodeModule& m) { m.DeleteLines(2); }, {"a", "c"}},
        {"DeleteLines past the end stops at the end", [](CodeModule& m) { m.DeleteLines(2, 50); }, {"a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CodeModule m("a\r\nb\r\nc");
        c.edit(m);
        EXPECT_EQ(m.lineVector(), c.after);
    }
}

TEST_F(CodeModuleTest, EditsCountAndRaiseTheChangeEvent) {
    CodeModule m("a\r\nb");
    std::vector<std::tuple<long, long, long>> seen;
    // An event names the first line touched and how many lines went and came; a replaced line is
    // one of each.
    m.changed().connect([&](const vbide::LineChange& c) { seen.emplace_back(c.line, c.removed, c.inserted); });
    // Read after construction, so that the check does not depend on whether the constructor's text
    // counts as a change.
    const uint64_t before = m.changeCount();
    m.InsertLines(2, "x\r\ny");
    m.ReplaceLine(1, "a");  // same text: still an edit
    m.DeleteLines(3, 2);
    m.AddFromString("z");
    EXPECT_EQ(m.changeCount(), before + 4);
    // Traced: a, b becomes a, x, y, b by the insertion at 2; the replacement leaves it equal; the
    // deletion at 3 takes y and b; z arrives at 3. Line numbers are those valid at the time of
    // each edit.
    const std::vector<std::tuple<long, long, long>> want = {{2, 0, 2}, {1, 1, 1}, {3, 2, 0}, {3, 0, 1}};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(m.text(), "a\r\nx\r\nz");
}

TEST_F(CodeModuleTest, AddFromStringGoesBeforeTheFirstProcedureOrAtTheEnd) {
    const struct {
        const char* what;
        std::vector<std::string> code;
        std::vector<std::string> after;
    } cases[] = {
        {"after the declarations, above the first procedure's comments",
         {"Option Explicit", "", "' first", "Sub A()", "End Sub"},
         {"Option Explicit", "Dim n", "Sub B()", "End Sub", "", "' first", "Sub A()", "End Sub"}},
        {"at the top when the module starts with a procedure",
         {"Sub A()", "End Sub"},
         {"Dim n", "Sub B()", "End Sub", "Sub A()", "End Sub"}},
        {"appended when the module has no procedure",
         {"Option Explicit", "' notes"},
         {"Option Explicit", "' notes", "Dim n", "Sub B()", "End Sub"}},
        {"into an empty module", {}, {"Dim n", "Sub B()", "End Sub"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = moduleOf(c.code);
        m->AddFromString("Dim n\r\nSub B()\r\nEnd Sub");
        EXPECT_EQ(m->lineVector(), c.after);
    }
}

TEST_F(CodeModuleTest, BoundsErrors) {
    CodeModule m("a\r\nb\r\nc");
    long k = 0;
    const struct {
        const char* what;
        // The calls hold m by reference and run on the same module in turn, which lets one look at
        // the text after the loop cover them all.
        std::function<void()> call;
        long number;
    } cases[] = {
        {"Lines(0, 1)", [&] { m.Lines(0, 1); }, 9},
        {"Lines(4, 1)", [&] { m.Lines(4, 1); }, 9},
        {"Lines(1, -1)", [&] { m.Lines(1, -1); }, 5},
        {"InsertLines(0)", [&] { m.InsertLines(0, "x"); }, 9},
        {"InsertLines(5)", [&] { m.InsertLines(5, "x"); }, 9},
        {"ReplaceLine(0)", [&] { m.ReplaceLine(0, "x"); }, 9},
        {"ReplaceLine(4)", [&] { m.ReplaceLine(4, "x"); }, 9},
        {"DeleteLines(0)", [&] { m.DeleteLines(0); }, 9},
        {"DeleteLines(4)", [&] { m.DeleteLines(4); }, 9},
        {"DeleteLines(1, -1)", [&] { m.DeleteLines(1, -1); }, 5},
        {"ProcOfLine(0)", [&] { m.ProcOfLine(0, k); }, 9},
        {"ProcOfLine(4)", [&] { m.ProcOfLine(4, k); }, 9},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.call), c.number) << c.what;
    EXPECT_EQ(m.text(), "a\r\nb\r\nc");  // a failed call changes nothing
}

TEST_F(CodeModuleTest, ALockedModuleCannotBeReadOrChanged) {
    CodeModule m("Sub A()\r\nEnd Sub");
    m.setLocked(true);
    long k = 0, a = 1, b = 1, c = 1, d = -1;
    const std::vector<std::function<void()>> calls = {
        [&] { m.CountOfLines(); },       [&] { m.CountOfDeclarationLines(); },
        [&] { m.Lines(1, 1); },          [&] { m.InsertLines(1, "x"); },
        [&] { m.DeleteLines(1); },       [&] { m.ReplaceLine(1, "x"); },
        [&] { m.AddFromString("x"); },   [&] { m.Find("A", a, b, c, d); },
        [&] { m.ProcOfLine(1, k); },     [&] { m.ProcStartLine("A", 0); },
        [&] { m.ProcBodyLine("A", 0); }, [&] { m.ProcCountLines("A", 0); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(errorOf(calls[i]), 50289) << "call " << i;
    m.setLocked(false);
    // Still two lines: InsertLines, DeleteLines and AddFromString each change the count when they
    // go through.
    EXPECT_EQ(m.CountOfLines(), 2);
}

// ---- Find -------------------------------------------------------------------------------------

TEST_F(CodeModuleTest, Find) {
    const std::vector<std::string> code = {
        "Dim total As Long",       // 1
        "Dim Subtotal As Long",    // 2
        "' the TOTAL of line 10",  // 3
        "x = \"größe\" & total",   // 4
    };
    const struct {
        const char* what;
        const char* target;
        long sl, sc, el, ec;
        bool wholeWord, matchCase, pattern;
        bool found;
        // The range found. Its end column is one past the match, unlike the one passed in: total
        // at 5 to 9 gives 10.
        long fsl, fsc, fel, fec;
    } cases[] = {
        {"plain, letter case ignored", "TOTAL", 1, 1, 4, -1, false, false, false, true, 1, 5, 1, 10},
        {"match case skips other cases", "TOTAL", 1, 1, 4, -1, false, true, false, true, 3, 7, 3, 12},
        {"the search starts at the start column", "total", 1, 6, 4, -1, false, false, false, true, 2, 8, 2, 13},
        {"whole word skips a part of a word", "total", 2, 1, 4, -1, true, false, false, true, 3, 7, 3, 12},
        {"end column -1 reaches the end of the last line", "total", 4, 1, 4, -1, false, false, false, true, 4, 15, 4,
         20},
        {"a match must end by the end column", "total", 4, 1, 4, 18, false, false, false, false, 0, 0, 0, 0},
        {"the end column's character is searched", "total", 4, 1, 4, 19, false, false, false, true, 4, 15, 4, 20},
        {"the end line bounds the search", "line", 1, 1, 2, -1, false, false, false, false, 0, 0, 0, 0},
        {"columns count characters, not bytes", "e\"", 4, 1, 4, -1, false, false, false, true, 4, 10, 4, 12},
        {"non-ASCII letters fold", "GRÖßE", 4, 1, 4, -1, false, false, false, true, 4, 6, 4, 11},
        {"pattern: * takes the longest run", "Dim * As", 1, 1, 4, -1, false, false, true, true, 1, 1, 1, 13},
        {"pattern: # is a digit", "line ##", 1, 1, 4, -1, false, false, true, true, 3, 16, 3, 23},
        {"pattern: ? and a list", "[st]?b", 1, 1, 4, -1, false, false, true, true, 2, 5, 2, 8},
        {"pattern: a negated list", "[!d ]im", 1, 1, 4, -1, false, false, true, false, 0, 0, 0, 0},
        {"pattern: [*] is a literal star", "[*]", 1, 1, 4, -1, false, false, true, false, 0, 0, 0, 0},
        {"pattern with whole word", "tot*", 1, 1, 4, -1, true, false, true, true, 1, 5, 1, 18},
        {"not found", "nothing", 1, 1, 4, -1, false, false, false, false, 0, 0, 0, 0},
        {"a line break in the target never matches", "Long\r\nDim", 1, 1, 4, -1, false, false, false, false, 0, 0, 0,
         0},
    };
    auto m = moduleOf(code);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Copies, because Find overwrites the range it is given with the place of the hit.
        long sl = c.sl, sc = c.sc, el = c.el, ec = c.ec;
        bool found = m->Find(c.target, sl, sc, el, ec, c.wholeWord, c.matchCase, c.pattern);
        EXPECT_EQ(found, c.found);
        if (c.found) {
            EXPECT_EQ(std::vector<long>({sl, sc, el, ec}), std::vector<long>({c.fsl, c.fsc, c.fel, c.fec}));
        } else {
            // A miss must leave the caller's range as it was, so the four values are compared with
            // the ones passed in.
            EXPECT_EQ(std::vector<long>({sl, sc, el, ec}), std::vector<long>({c.sl, c.sc, c.el, c.ec}));
        }
    }
    long sl = 1, sc = 1, el = 4, ec = -1;
    // An unclosed list and a range that runs backwards are bad patterns and raise 93; neither is
    // taken as plain text or as a miss.
    EXPECT_EQ(errorOf([&] { m->Find("[a-", sl, sc, el, ec, false, false, true); }), 93);
    EXPECT_EQ(errorOf([&] { m->Find("[z-a]", sl, sc, el, ec, false, false, true); }), 93);
}

TEST_F(CodeModuleTest, FindResumesAfterAHitAsCallersLoopIt) {
    // Remove every marker, as a caller does: find, replace the line, search on from the hit.
    CodeModule m("a <cursor>b<CURSOR>\r\nc\r\n<Cursor>");
    long sl = 1, sc = 1, el = m.CountOfLines(), ec = -1;
    std::vector<std::pair<long, long>> hits;
    while (m.Find("<cursor>", sl, sc, el, ec)) {
        hits.emplace_back(sl, sc);
        std::string line = m.Lines(sl, 1);
        // Columns count characters from 1, which equals the byte offset plus 1 as the text is
        // ASCII. ec is one past the hit: 11 - 3 removes the 8 characters of the marker.
        line.erase(static_cast<std::size_t>(sc - 1), static_cast<std::size_t>(ec - sc));
        m.ReplaceLine(sl, line);
        el = m.CountOfLines();
        ec = -1;
    }
    const std::vector<std::pair<long, long>> want = {{1, 3}, {1, 4}, {3, 1}};
    EXPECT_EQ(hits, want);
    EXPECT_EQ(m.text(), "a b\r\nc\r\n");
}

// ---- the index stays right across edits ---------------------------------------------------------

// Random edits of a module full of procedures, continued lines and comments; after each one the
// index kept up to date by the edits must agree with an index built from the text afresh.
TEST_F(CodeModuleTest, IncrementalIndexMatchesAFreshOne) {
    // Many pieces mean little alone: headers whose name comes on the next line, blocks without an
    // end, a bare underscore. Placed next to each other at random, they let an edit of one line
    // change what its neighbours mean, which is where an index updated in part can go wrong.
    const std::vector<std::string> pieces = {"Option Explicit",
                                             "Dim a As Long, _",
                                             "    b As Long",
                                             "' note",
                                             "",
                                             "Sub P1()",
                                             "    x = 1 _",
                                             "      + 2",
                                             "End Sub",
                                             "Public Function F1( _",
                                             "    ByVal y As Long) As Long",
                                             "End Function",
                                             "Property Get V() As Long",
                                             "End Property",
                                             "Property Let V(ByVal n As Long)",
                                             "End Property",
                                             "Private Type T",
                                             "    m As Long",
                                             "End Type",
                                             "Sub P2(): End Sub",
                                             "#End If",
                                             "#If X Then",
                                             "_",
                                             "' c _",
                                             "Public Function _",
                                             "Property Get _",
                                             "    Q()",
                                             "Sub P3() _",
                                             "Declare Function GetTickCount Lib \"kernel32\" () As Long",
                                             "#Else",
                                             "Public Function F1() As LongPtr",
                                             "Private Enum E",
                                             "    Function As String",
                                             "End Enum"};
    // The fixed seed repeats the same edits on each run of a build, so a failing step can be
    // reached again.
    std::mt19937 rng(20240611);
    // Gives 0 to n - 1. n must not be 0, since n - 1 would wrap to the largest size_t; the guards
    // on the line count below see to that.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    auto piece = [&] {
        std::string t = pieces[pick(pieces.size())];
        if (pick(4) == 0) t += "\r\n" + pieces[pick(pieces.size())];
        return t;
    };

    CodeModule m;
    for (int i = 0; i < 30; ++i) m.InsertLines(m.CountOfLines() + 1, pieces[pick(pieces.size())]);
    // One draw a statement: the order in which a call's arguments are evaluated is the compiler's
    // choice, and every compiler must run the same edits.
    for (int step = 0; step < 400; ++step) {
        const long n = m.CountOfLines();
        switch (pick(3)) {
            case 0: {
                // 1 to n + 1, so appending is possible, and so is inserting into a module that
                // deletions have emptied.
                const long at = static_cast<long>(pick(static_cast<std::size_t>(n) + 1)) + 1;
                m.InsertLines(at, piece());
                break;
            }
            case 1:
                if (n > 1) {
                    const long at = static_cast<long>(pick(static_cast<std::size_t>(n))) + 1;
                    m.DeleteLines(at, 1 + static_cast<long>(pick(3)));
                }
                break;
            default:
                if (n > 0) {
                    const long at = static_cast<long>(pick(static_cast<std::size_t>(n))) + 1;
                    m.ReplaceLine(at, piece());
                }
                break;
        }
        // Checks run at steps 0, 3, 6 and so on to 399, so up to three edits have to be taken in
        // at once.
        if (step % 3 != 0) continue;  // let some edits pile up between queries
        auto fresh = moduleOf(m.lineVector());
        ASSERT_EQ(m.CountOfDeclarationLines(), fresh->CountOfDeclarationLines()) << "step " << step;
        for (long line = 1; line <= m.CountOfLines(); ++line) {
            // Different start values, so a kind left unset by both calls does not pass as equal.
            long k1 = -1, k2 = -2;
            ASSERT_EQ(m.ProcOfLine(line, k1), fresh->ProcOfLine(line, k2)) << "step " << step << " line " << line;
            ASSERT_EQ(k1, k2);
        }
    }
}

// A deletion that brings another declaration's continued line under a continued first line: the
// declaration is read again, with the name its new second line gives.
TEST_F(CodeModuleTest, ContinuationBroughtUnderAnotherLineIsReadAgain) {
    CodeModule m(
        "Public Function _\r\n    First(a As Long) As Long\r\nEnd Function\r\n"
        "Public Function _\r\n    Second() As Long\r\nEnd Function");
    long kind = -1;
    ASSERT_EQ(m.ProcOfLine(2, kind), "First");
    m.DeleteLines(2, 3);
    EXPECT_EQ(m.ProcOfLine(2, kind), "Second");
    EXPECT_EQ(m.ProcStartLine("Second", vbext_pk_Proc), 1);
    EXPECT_EQ(m.ProcCountLines("Second", vbext_pk_Proc), 3);
}

}  // namespace
