// Which lines VBA compiles: #If conditions as VBA evaluates them with the
// module's #Const lines and the host's compile constants, and a branch the
// reader cannot decide left undecided, never taken for off.

#include "src/model/CompiledLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quorvix::CompiledLinesRead;
using quorvix::CompiledText;
using quorvix::ConditionIs;
using quorvix::ConditionRead;
using quorvix::LineCompiled;
using quorvix::UndecidedChoicesRead;
using quorvix::UndecidedLines;

struct Condition {
    const char* text;
    ConditionIs is;
    std::vector<std::string> defines = {};
};

TEST(CompiledLines, ConditionsReadAsVbaReadsThem) {
    const ConditionIs T = ConditionIs::isTrue, F = ConditionIs::isFalse, U = ConditionIs::undecided;
    const Condition cases[] = {
        // The host the session assumes: 64-bit VBA 7 on Windows.
        {"VBA7", T},
        {"vba7", T},
        {"Win64", T},
        {"Win32", T},
        {"VBA6", T},
        {"Mac", F},
        {"Win16", F},
        {"Not Mac", T},
        {"VBA7 And Not Mac", T},
        {"Mac Or Win16", F},
        {"Win64 = True", T},
        {"Win64 = -1", T},
        // Literals and operators.
        {"False", F},
        {"True", T},
        {"0", F},
        {"1", T},
        {"(1 + 2) * 3 = 9", T},
        {"7 \\ 2 = 3", T},
        {"7 Mod 4 = 3", T},
        {"2 ^ 3 = 8", T},
        {"1 / 0", U},
        {"&HFFFF = -1", T},
        {"&HFFFF& = 65535", T},
        {"&O17 = 15", T},
        {"\"a\" & \"b\" = \"ab\"", T},
        {"\"a\" = \"a\"", T},
        {"\"a\" = \"A\"", U},   // Option Compare decides it
        {"\"\\\" > \"}\"", U},  // and the locale: a Japanese Windows's yen sign
        {"\"1\" = 1", U},
        {"1 Xor 1", F},
        {"True Eqv True", T},
        {"False Imp False", T},
        {"True Imp False", F},
        {"Empty", F},
        {"Not Empty", T},
        // A name neither the module's nor the host's: a project's argument, VBA's to know.
        {"DEBUG_BUILD", U},
        {"Not DEBUG_BUILD", U},
        {"DEBUG_BUILD And Mac", F},  // off whatever the argument holds
        {"DEBUG_BUILD Or VBA7", T},
        // The module's #Const names, one naming another.
        {"Verbose", T, {"Verbose = 1"}},
        {"Level > 2", F, {"Base = 1", "Level = Base + 1"}},
        {"Tracing", F, {"Tracing = False"}},
        {"Twice", U, {"Twice = 1", "Twice = 0"}},  // defined twice: which one a line sees is VBA's
        {"Win64", U, {"Win64 = False"}},
        // Text the reader cannot read.
        {"", U},
        {"Len(\"a\") = 1", U},
        {"x Like \"a*\"", U},
        {"#1/1/2000# = 1", U},
        {"(1", U},
        {"1 +", U},
        {"Win64%", U},
        {"\"abc", U},
        // Comparisons of a value the reader cannot know: true or false
        // whatever it is (Empty, any number) where a comparison meets its
        // negation.
        {"X = 1 Or X <> 1", T},
        {"X <> 1 And X = 1", F},
        {"x = 1 Or 1 <> X", T},
        {"X < 2 Or X >= 2", T},
        {"X > 2 Or X <= 2", T},
        {"X > 2 Or 2 >= X", T},
        {"Not (X = 1) Or X = 1", T},
        {"(X = 1) Xor (X = 1)", F},
        {"X = 1 Or X = 2", U},
        {"X = 1 Or Y <> 1", U},
        {"X < 2 Or X > 2", U},  // X = 2
        {"X Or Not X", U},      // Or and Not of a number are bitwise: left to VBA
        {"X + 1 = 1 Or X + 1 <> 1", T},
        {"X = 1 = True Or X <> 1", U},
        {"Len(X) = 1 Or Len(X) <> 1", U},
    };
    for (const Condition& c : cases) EXPECT_EQ(ConditionRead(c.text, c.defines), c.is) << c.text;
}

// Brackets, signs and Not nested past what anyone writes are read so deep
// only, never until the stack ends.
TEST(CompiledLines, DeepNestingIsUndecidedNotRead) {
    const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
    EXPECT_EQ(ConditionRead(deep), ConditionIs::undecided);
    EXPECT_EQ(ConditionRead(std::string(100000, '-') + "1"), ConditionIs::undecided);
    std::string nots;
    for (int i = 0; i < 50000; ++i) nots += "Not ";
    EXPECT_EQ(ConditionRead(nots + "True"), ConditionIs::undecided);
}

struct Module {
    const char* name;
    std::vector<std::string> lines;
    std::vector<LineCompiled> states;
};

TEST(CompiledLines, BranchesOfAModule) {
    const LineCompiled Y = LineCompiled::yes, N = LineCompiled::no, U = LineCompiled::undecided,
                       D = LineCompiled::directive;
    const Module modules[] = {
        {"the idiom that keeps an Enum member's case",
         {"Enum Shade", "shLight = 1", "End Enum", "#If False Then", "Const shLight = 1, shDark = 2", "#End If"},
         {Y, Y, Y, D, N, D}},
        {"VBA7 and its #Else",
         {"#If VBA7 Then", "Declare PtrSafe Sub A Lib \"k\" ()", "#Else", "Declare Sub A Lib \"k\" ()", "#End If"},
         {D, Y, D, N, D}},
        {"#ElseIf after a branch that compiles",
         {"#If Win64 Then", "a", "#ElseIf Win32 Then", "b", "#Else", "c", "#End If"},
         {D, Y, D, N, D, N, D}},
        {"#ElseIf after a branch that is off",
         {"#If Mac Then", "a", "#ElseIf Win32 Then", "b", "#Else", "c", "#End If"},
         {D, N, D, Y, D, N, D}},
        {"a project's argument",
         {"#If DEBUG_BUILD Then", "a", "#ElseIf VBA7 Then", "b", "#ElseIf Mac Then", "c", "#Else", "d", "#End If", "e"},
         {D, U, D, U, D, N, D, N, D, Y}},
        {"nested in a branch that is off",
         {"#If False Then", "#If True Then", "a", "#End If", "#End If", "b"},
         {D, D, N, D, D, Y}},
        {"nested in an undecided branch",
         {"#If Debugging Then", "#If True Then", "a", "#Else", "b", "#End If", "#End If"},
         {D, D, U, D, N, D, D}},
        {"the module's #Const",
         {"#Const Tracing = 0", "#If Tracing Then", "a", "#Else", "b", "#End If"},
         {D, D, N, D, Y, D}},
        {"a #Const in a branch that is off defines nothing",
         {"#If False Then", "#Const Tracing = 1", "#End If", "#If Tracing Then", "a", "#End If"},
         {D, D, D, D, U, D}},
        {"a #Const in an undecided branch",
         {"#If Debugging Then", "#Const Tracing = 1", "#End If", "#If Tracing Then", "a", "#End If"},
         {D, D, D, D, U, D}},
        {"a directive continued over lines", {"#If Mac _", "Then", "a", "#End If"}, {D, D, N, D}},
        {"a continued statement's line that begins with #",
         {"d = _", "#1/1/2000#", "#If Mac Then", "a", "#End If"},
         {Y, Y, D, N, D}},
        {"a comment behind Then", {"#If Mac Then ' the other build", "a", "#End If"}, {D, N, D}},
        {"unpaired directives change nothing", {"#End If", "a", "#Else", "b"}, {D, Y, D, Y}},
        {"an #If left open", {"#If Mac Then", "a"}, {D, N}},
    };
    for (const Module& m : modules) EXPECT_EQ(CompiledLinesRead(m.lines), m.states) << m.name;
}

// The text as each question reads it: what surely compiles, or that and the
// undecided branches with their directives.
TEST(CompiledLines, UndecidedLinesDroppedOrKept) {
    const std::vector<std::string> lines = {"Const a = 1", "#If False Then", "Const b = 2", "#End If", "#If Dbg Then",
                                            "Const c = 3", "#Else",          "Const c = 4", "#End If", "#Const X = 1"};
    EXPECT_EQ(CompiledText(lines, UndecidedLines::dropped),
              (std::vector<std::string>{"Const a = 1", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(CompiledText(lines, UndecidedLines::kept),
              (std::vector<std::string>{"Const a = 1", "", "", "", "#If Dbg Then", "Const c = 3", "#Else",
                                        "Const c = 4", "#End If", ""}));
}

// The blocks of which VBA compiles exactly one undecided branch, each branch
// the numbers of its own lines, not a nested block's.
TEST(CompiledLines, UndecidedChoicesAreBlocksOneOfWhoseBranchesSurelyCompiles) {
    using Lines = std::vector<std::string>;
    using Numbers = std::vector<std::size_t>;
    const struct {
        const char* what;
        Lines lines;
        std::vector<std::vector<Numbers>> choices;
    } cases[] = {
        {"#Else", {"#If Dbg Then", "a", "#Else", "b", "#End If"}, {{{1}, {3}}}},
        {"no #Else: maybe none compiles", {"#If Dbg Then", "a", "#End If"}, {}},
        {"#ElseIf True", {"#If Dbg Then", "a", "#ElseIf True Then", "b", "#Else", "c", "#End If"}, {{{1}, {3}}}},
        {"a branch that is off",
         {"#If Dbg Then", "a", "#ElseIf False Then", "x", "#Else", "b", "#End If"},
         {{{1}, {5}}}},
        {"decided", {"#If VBA7 Then", "a", "#Else", "b", "#End If"}, {}},
        {"a nested block's lines are left out",
         {"#If Dbg Then", "a", "#If Win64 Then", "n", "#End If", "#Else", "b", "#End If"},
         {{{1}, {6}}}},
        {"inside a branch that is off",
         {"#If False Then", "#If Dbg Then", "a", "#Else", "b", "#End If", "#End If"},
         {}},
        {"inside an undecided branch", {"#If Dbg Then", "#If Trc Then", "a", "#Else", "b", "#End If", "#End If"}, {}},
        {"continued lines stay with their branch",
         {"#If Dbg Then", "Const a = _", "  1", "#Else", "Const a = 2", "#End If"},
         {{{1, 2}, {4}}}},
        // Conditions that between them are true whatever a project's
        // argument holds (VBA reads one nobody set as Empty).
        {"X = 1, X <> 1", {"#If X = 1 Then", "a", "#ElseIf X <> 1 Then", "b", "#End If"}, {{{1}, {3}}}},
        {"X <> 1, then X = 1", {"#If X <> 1 Then", "a", "#ElseIf 1 = X Then", "b", "#End If"}, {{{1}, {3}}}},
        // Between them true as well, but past the pairs the reader knows: it
        // takes no choice it cannot show.
        {"X < 2, X > 2, X = 2",
         {"#If X < 2 Then", "a", "#ElseIf X > 2 Then", "b", "#ElseIf X = 2 Then", "c", "#End If"},
         {}},
        {"a name, then its Not", {"#If DEBUGX Then", "a", "#ElseIf Not DEBUGX Then", "b", "#End If"}, {{{1}, {3}}}},
        {"a condition, then its Not",
         {"#If X > 1 Then", "a", "#ElseIf Not (X > 1) Then", "b", "#End If"},
         {{{1}, {3}}}},
        {"a branch past them never compiles",
         {"#If X = 1 Then", "a", "#ElseIf X <> 1 Then", "b", "#Else", "c", "#End If"},
         {{{1}, {3}}}},
        {"X = 1, X = 2: maybe neither", {"#If X = 1 Then", "a", "#ElseIf X = 2 Then", "b", "#End If"}, {}},
        {"X = 1, Y <> 1: maybe neither", {"#If X = 1 Then", "a", "#ElseIf Y <> 1 Then", "b", "#End If"}, {}},
        {"X, Not Y", {"#If X Then", "a", "#ElseIf Not Y Then", "b", "#End If"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<Numbers>> got;
        for (const auto& choice : UndecidedChoicesRead(c.lines)) {
            got.push_back(choice.branches);
            EXPECT_EQ(choice.endIfLine, c.lines.size() - 1);
        }
        EXPECT_EQ(got, c.choices);
    }
    // Past a choice whose conditions cover every value, a branch is off.
    const auto states = CompiledLinesRead({"#If X = 1 Then", "a", "#ElseIf X <> 1 Then", "b", "#Else", "c", "#End If"});
    EXPECT_EQ(states[5], LineCompiled::no);
    EXPECT_EQ(states[1], LineCompiled::undecided);
}

}  // namespace
