// Declaration text parsing: statements of a line, list items, type
// characters, names after keywords, and the statements of a declarations
// section.

#include <gtest/gtest.h>

#include "platform/core/Machine.h"
#include "src/model/basGlobal_parse.h"
#include "tests/model/ModelTestSupport.h"

using namespace quorvix;

namespace {

using Parts = std::vector<std::string>;

TEST(LineDisjunction, SplitsOnlyAtColonBlankOutsideStrings) {
    platform::Machine m;
    const struct {
        std::string line;
        Parts parts;
    } cases[] = {
        {"a = 1: b = 2", {"a = 1", "b = 2"}},
        {"a = 1:b = 2", {"a = 1:b = 2"}},
        {"s = \"x: y\": t = 1", {"s = \"x: y\"", "t = 1"}},
        {"x = 1: y = 2 ' note: z", {"x = 1", "y = 2"}},
        {"x = 1 ' note", {"x = 1 ' note"}},
        {"a: : b", {"a", "b"}},
        {"s = \"it's: here\": t = \"'\"", {"s = \"it's: here\"", "t = \"'\""}},
        {"F x:=1: y = 2", {"F x:=1", "y = 2"}},  // a named argument's ":=" separates nothing
        {"i = [A1:B2].Count: d = #6/15/2024 2:30:00 PM#", {"i = [A1:B2].Count", "d = #6/15/2024 2:30:00 PM#"}},
        {"' only: a comment", {}},
        {"", {""}},
    };
    for (const auto& c : cases) {
        Parts parts;
        const int n = basGlobal::LineDisjunction(c.line, parts);
        EXPECT_EQ(parts, c.parts) << c.line;
        EXPECT_EQ(n, static_cast<int>(c.parts.size())) << c.line;
    }
    qvtest::expectNoReport();
}

TEST(CommaSplit, QuotesProtectCommasBracketsDoNot) {
    platform::Machine m;
    const struct {
        std::string list;
        Parts parts;
    } cases[] = {
        {"x As Long, y As String", {"x As Long", "y As String"}},
        {"a = \"1, 2\", b", {"a = \"1, 2\"", "b"}},
        {"a(1, 2), b", {"a(1", "2)", "b"}},
        {"", {}},
        {"a,", {"a"}},
    };
    for (const auto& c : cases) {
        Parts parts;
        EXPECT_EQ(basGlobal::CommaSplit(c.list, parts), static_cast<int>(c.parts.size())) << c.list;
        EXPECT_EQ(parts, c.parts) << c.list;
    }
}

TEST(TypeCharTypeGet, MapsTheSixCharacters) {
    const std::pair<const char*, const char*> cases[] = {{"!", "Single"},  {"#", "Double"}, {"$", "String"},
                                                         {"%", "Integer"}, {"&", "Long"},   {"@", "Currency"},
                                                         {"&&", ""},       {"L", ""},       {"", ""}};
    for (const auto& [c, type] : cases) EXPECT_EQ(basGlobal::TypeCharTypeGet(c), type) << c;
}

TEST(KindNameGet, NameAfterKindWord) {
    platform::Machine m;
    const struct {
        const char *kind, *line, *name;
    } cases[] = {
        {"Const", "Private Const MAX_ROWS = 10", "MAX_ROWS"},
        {"Dim", "Private Const MAX_ROWS = 10", ""},
        {"Sub", "Public Sub Run_All()", "Run_All"},
        {"sub", "PUBLIC SUB Run()", "Run"},
        {"Variant", "Dim x As Variant", ""},
        {"Function", "Function (x)", ""},
        {"Dim", "Dim Größe As Long", "Größe"},
        {"Enum", "Public Enum Mode ' modes", "Mode"},
    };
    for (const auto& c : cases) EXPECT_EQ(basGlobal::KindNameGet(c.kind, c.line), c.name) << c.line;
}

// A line of an Enum block is a member only as VBA reads one: a name, alone
// or with "= value", a comment after either.
TEST(EnumMemberRead, OnlyMemberLinesAreMembers) {
    const struct {
        const char* line;
        const char* name;  // "" for no member
    } cases[] = {
        {"    Red", "Red"},
        {"Red = 1", "Red"},
        {"Red=1", "Red"},
        {"  Red = 1 ' the first", "Red"},
        {"\tGreen 'x", "Green"},
        {"[Light Blue] = 3", "[Light Blue]"},
        {"#If False Then", ""},
        {"#Else", ""},
        {"#End If", ""},
        {"    Dim Red, Green", ""},
        {"", ""},
        {"   ' a comment", ""},
        {"Rem a comment", ""},
        {"= 5", ""},
        {"1st = 2", ""},
    };
    for (const auto& c : cases) {
        std::string name = "before";
        EXPECT_EQ(basGlobal::EnumMemberRead(c.line, name), *c.name != '\0') << c.line;
        EXPECT_EQ(name, c.name) << c.line;
    }
}

TEST(DeclarationStatementsGet, CommentsCutContinuationsJoinedColonsSplit) {
    platform::Machine m;
    auto t = qvtest::TestVbe().withStdModule("Module1",
                                             "Option Explicit\r\n"
                                             "Private a As Long, _\r\n"
                                             "    b As String ' note\r\n"
                                             "\r\n"
                                             "' a comment line\r\n"
                                             "Const S = \"it's\"\r\n"
                                             "Dim c: Dim d ' two\r\n"
                                             "Sub X()\r\n"
                                             "End Sub",
                                             false);
    qvtest::connect(t);
    StatementList statements;
    basGlobal::DeclarationStatementsGet(t.module("Module1"), statements);
    Parts got;
    for (const auto& s : statements) got.push_back(s);
    // An apostrophe inside a string literal is its text.
    EXPECT_EQ(got,
              (Parts{"Option Explicit", "Private a As Long, b As String", "Const S = \"it's\"", "Dim c", "Dim d"}));
    qvtest::expectNoReport();
}

}  // namespace
