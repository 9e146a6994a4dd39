// The line-of-code builder's text work on its own: the slots of a call
// template, the optional arguments left out, the brackets of a filled
// optional slot, whole words and the variable a caret line assigns to.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/builders/classes/CodeLineText.h"

using namespace quorvix::codeLineText;

namespace {

TEST(CodeLineText, RemoveOptionalDropsUnfilledOptionalArguments) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        // both optional slots left: nothing of them stays
        {"Ret = Foo(1, [b], [c])", "Ret = Foo(1)"},
        // only c filled: the empty position stays without explicit names
        {"Ret = Foo(1, [b], 5)", "Ret = Foo(1, , 5)"},
        {"Ret = Foo(a:=1, [b], c:=5)", "Ret = Foo(a:=1, , c:=5)"},
        // a Sub loses its trailing commas
        {"Report \"Q1\", [lngCopies]", "Report \"Q1\""},
        {"Foo [a], [b]", "Foo"},
        {"Ret = Now()", "Ret = Now()"},
        // brackets in a string literal are the user's text
        {"Ret = Replace(s, \"[x]\", \"]\", [Start])", "Ret = Replace(s, \"[x]\", \"]\")"},
        // nested brackets are one group; the character after its "]" is
        // taken unexamined, so a second group right behind it is not seen
        {"Ret = F([a, [b]], c)", "Ret = F(, c)"},
        {"Foo [a][b]", "Foo [b]"},
        // an unclosed bracket drops the rest
        {"Ret = F(1, [b", "Ret = F(1"},
        {"  Foo 1,  ", "Foo 1"},
        // a call among a Sub's arguments: the trailing comma gone, its own
        // empty optional argument goes too
        {"Report Format(x, [fmt]), [lngCopies]", "Report Format(x)"},
        // a ",)" in a string literal is the user's text
        {"Ret = Foo(\"a,)\", [b], [c])", "Ret = Foo(\"a,)\")"},
        {"Ret = Foo(\"a, )\", [b],)", "Ret = Foo(\"a, )\")"},
    };
    for (const auto& c : cases) EXPECT_EQ(RemoveOptional(c.in), c.out) << c.in;
}

TEST(CodeLineText, SlotsAreFoundByTextAfterTheProcedureName) {
    const std::string text = "Ret = Left(String, Length)";
    const auto slots = slotsOf(text, "Left", "Ret", true, {"string", "Length"});
    ASSERT_TRUE(slots.returnSlot.found);
    EXPECT_EQ(slots.returnSlot.start, 0);
    EXPECT_EQ(slots.returnSlot.end, 3);
    ASSERT_EQ(slots.arguments.size(), 2u);
    EXPECT_EQ(slots.arguments[0].start, 11);  // letter case ignored
    EXPECT_EQ(slots.arguments[0].end, 17);
    EXPECT_EQ(slots.arguments[1].start, 19);
    const struct {
        long caret;
        long at;      // start of slotAt, -1 none
        long after;   // start of slotAfter
        long before;  // start of slotBefore
    } cases[] = {
        {0, 0, 11, -1},  {3, 0, 11, -1},   {4, -1, 11, 0},   {11, 11, 19, 0},
        {17, 11, 19, 0}, {18, -1, 19, 11}, {25, 19, -1, 11}, {26, -1, -1, 19},
    };
    auto startOf = [](const Slot& s) { return s.found ? s.start : -1; };
    for (const auto& c : cases) {
        EXPECT_EQ(startOf(slotAt(slots, c.caret)), c.at) << c.caret;
        EXPECT_EQ(startOf(slotAfter(slots, c.caret)), c.after) << c.caret;
        EXPECT_EQ(startOf(slotBefore(slots, c.caret)), c.before) << c.caret;
    }
    // A Sub has no return slot, even when its name holds the variable's;
    // the return variable named like an argument stays the first occurrence.
    const auto sub = slotsOf("Ret x, Ret", "Ret", "Ret", false, {"x", "Ret"});
    EXPECT_FALSE(sub.returnSlot.found);
    EXPECT_EQ(sub.arguments[1].start, 7);
    const auto same = slotsOf("String = UCase$(String)", "UCase$", "String", true, {"String"});
    EXPECT_EQ(same.returnSlot.start, 0);
    EXPECT_EQ(same.arguments[0].start, 16);
    // Two slots of one text resolve to the first of them; a text that is
    // gone gives no slot.
    const auto twice = slotsOf("Foo x, x", "Foo", "Ret", false, {"x", "x", "gone"});
    EXPECT_EQ(twice.arguments[1].start, 4);
    EXPECT_FALSE(twice.arguments[2].found);
}

TEST(CodeLineText, RemoveSquareBracketsUnwrapsTheFilledOptionalSlot) {
    const struct {
        const char* text;
        long caret;
        bool removed;
        const char* after;
        long caretAfter;
    } cases[] = {
        {"Ret = Mid(s, 1, [5])", 18, true, "Ret = Mid(s, 1, 5)", 17},
        {"Foo a:=1, [Index:=2]", 19, true, "Foo a:=1, Index:=2", 18},
        // the next "]" belongs to a later slot: a "[" stands between
        {"Foo 1, [b], [c]", 5, false, "Foo 1, [b], [c]", 5},
        // a "]" follows, but no "[" precedes
        {"Foo 1]", 5, false, "Foo 1]", 5},
        {"Foo 1", 5, false, "Foo 1", 5},
        {"", 0, false, "", 0},
        // a value with brackets of its own keeps them: the slot's "]" pairs
        // with the slot's "["
        {"Ret = Mid(s, 1, [Me![Name]])", 26, true, "Ret = Mid(s, 1, Me![Name])", 25},
        // a "]" right before the caret does not follow it (the caret would
        // end up past the text)
        {"Foo [x]", 7, false, "Foo [x]", 7},
        {"Foo [x] 1", 7, false, "Foo [x] 1", 7},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        long caret = c.caret;
        EXPECT_EQ(RemoveSquareBrackets(text, caret), c.removed) << c.text;
        EXPECT_EQ(text, c.after) << c.text;
        EXPECT_EQ(caret, c.caretAfter) << c.text;
    }
}

TEST(CodeLineText, WholeWordsAndTheAssignedVariable) {
    EXPECT_EQ(findWord("Total(curPrice, curPrice)", "curPrice", 0), 6u);
    EXPECT_EQ(findWord("Total(curPrice, curPrice)", "curPrice", 7), 16u);
    EXPECT_EQ(findWord("Total(lngB, b)", "b", 0), 12u);
    EXPECT_EQ(findWord("b = 1", "b", 0), std::string::npos);  // not at the very start
    EXPECT_EQ(findWord("F(b2)", "b", 0), std::string::npos);
    const struct {
        const char* line;
        const char* var;
    } cases[] = {
        {"    total =", "total"},
        {"total = ", "total"},
        {"  Me.lblX.Caption =", "Caption"},
        {"x = 1", ""},
        {"", ""},
        {"s=", "s"},
        {"lng_Count =", "lng_Count"},
    };
    for (const auto& c : cases) EXPECT_EQ(assignedVariable(c.line), c.var) << c.line;
}

}  // namespace

namespace {

// What the statement box may be left holding, and whether Insert takes it.
TEST(CodeLineText, StatementFaultNamesWhatVbaWouldRefuse) {
    const struct {
        const char* statement;
        const char* fault;  // the start of the message, "" when taken
    } cases[] = {
        {"s = Left(strName, 3)", ""},
        {"Report \"North, South\"", ""},
        {"Ret = Split(s, \"(\")", ""},                // a bracket in a literal is text
        {"Ret = Left(s, 3) ' the first (three", ""},  // and so in a comment
        {"x = Left(s, _\r\n         3)", ""},
        {"", "There is no statement"},
        {"   ", "There is no statement"},
        {"' only a comment", "There is no statement"},
        {" = Left(String, Length)", "The statement gives its value to no variable"},
        {"=Left(s, 3)", "The statement gives its value to no variable"},
        {"s = ", "The statement gives its variable no value"},
        {"s = Left(s, \"3)", "A string literal of the statement is not closed"},
        {"s = Left(s, 3", "The brackets of the statement do not pair up"},
        {"s = Left(s, 3))", "The brackets of the statement do not pair up"},
        {"s = Left)s, 3(", "The brackets of the statement do not pair up"},
        // The target of an assignment is a variable, never a literal, an
        // expression or a reserved word.
        {"3 = Left(s, 3)", "The statement gives its value to \"3\", which is no variable"},
        {"\"abc\" = Left(s, 3)", "The statement gives its value to \"\"abc\"\", which is no variable"},
        {"#1/1/2026# = Now()", "The statement gives its value to"},
        {"-x = Abs(y)", "The statement gives its value to"},
        {"(x) = Abs(y)", "The statement gives its value to"},
        {"x+1 = Abs(y)", "The statement gives its value to"},
        {"True = IsNull(v)", "The statement gives its value to \"True\""},
        {"Set 3 = CreateObject(s)", "The statement gives its value to \"3\""},
        {"Set x.y + 1 = CreateObject(s)", "The statement gives its value to"},
        // Variables VBA assigns to, with members, indexes and type characters.
        {"s$ = Left$(t, 3)", ""},
        {"grid(1, 2) = Abs(y)", ""},
        {"colItems(i).Name = Trim(s)", ""},
        {"Me!txtName = Trim(s)", ""},
        {"Me![Order Date] = Date()", ""},
        {".Value = Trim(s)", ""},
        {"[Some Name] = Trim(s)", ""},
        {"Set objApp = CreateObject(\"Excel.Application\")", ""},
        {"LSet s = Space(4)", ""},
        {"Mid(s, 1, 1) = UCase(t)", ""},
        {"Date = DateSerial(2026, 1, 1)", ""},  // VBA's Date statement
        // No assignment: a call whose argument compares, a named argument.
        {"Debug.Print x = Abs(y)", ""},
        {"Report x = 1, y", ""},
        {"MsgBox Prompt:=s, Title:=\"x = 1\"", ""},
        {"Call Report(x = 1)", ""},
    };
    // The target the statement is not written with (a nested builder's
    // slot text, a function called as a Sub) is not read.
    EXPECT_EQ(statementFault("String = Mid$(s, 2)", false), "");
    EXPECT_EQ(statementFault("3 = Left(s, 3)", false), "");
    const std::string longLiteral = "s = \"" + std::string(1020, 'x') + "\"";
    EXPECT_EQ(statementFault(longLiteral).rfind("The statement is longer than VBA takes", 0), 0u);
    EXPECT_EQ(statementFault(longLiteral.substr(0, 1022) + "\""), "");
    for (const auto& c : cases) {
        const std::string fault = statementFault(c.statement);
        if (*c.fault == '\0')
            EXPECT_EQ(fault, "") << c.statement;
        else
            EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << c.statement << " -> " << fault;
    }
}

}  // namespace
