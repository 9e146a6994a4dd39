// The readers of a line of VBA read it by VBA's lexer (platform/vb/Lexer.h):
// a quote, an apostrophe, a colon, a comma or a bracket inside a string
// literal (with "" in it), a date literal or a bracketed name is text of that
// token, a comment ends the code, and a " _" continues the line. One case
// per lexical class for each reader whose result the hand-written scans it
// had before got wrong.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Machine.h"
#include "src/builders/classes/CodeLineText.h"
#include "src/editor/basGlobal_errcode.h"
#include "src/model/StatementPlace.h"
#include "src/model/Vx_ProcArgument.h"
#include "src/model/Vx_ProcArguments.h"
#include "src/model/clsConstant.h"

using namespace quorvix;

namespace {

class LexerReaders : public ::testing::Test {
protected:
    platform::Machine machine;
};

TEST_F(LexerReaders, AConstantsValueEndsAtItsLiteralOrItsComment) {
    const struct {
        const char* declaration;
        const char* value;
    } cases[] = {
        {"S As String = \"say \"\"hi\"\" ' not yet\" ' a comment", "\"say \"\"hi\"\" ' not yet\""},
        {"Q3 As String = \"it's\" ' a comment", "\"it's\""},
        {"D As Date = #1/1/2000 12:30:00 PM# ' noon", "#1/1/2000 12:30:00 PM#"},
        {"B = [it's \"x\"] ' a name", "[it's \"x\"]"},
        {"N As Long = 5 ' five", "5"},
    };
    for (const auto& c : cases) {
        clsConstant constant;
        constant.init(c.declaration);
        EXPECT_EQ(constant.Value(), c.value) << c.declaration;
    }
}

TEST_F(LexerReaders, AStatementsBracketsAndLiteralsPairAsVbaReadsThem) {
    const struct {
        const char* statement;
        const char* fault;  // a piece of what is said, "" for none
    } cases[] = {
        {"s = \"a\"\"(b\"", ""},         {"d = DateAdd(\"d\", 1, #1/1/2000 1:00:00 PM#)", ""},
        {"x.[a \" b(] = 1", ""},         {"Foo (1) ' (note", ""},
        {"s = \"open", "is not closed"}, {"Foo (1", "do not pair"},
        {"x = 1 _\r\n    + (2)", ""},
    };
    for (const auto& c : cases) {
        const std::string why = codeLineText::statementFault(c.statement, true);
        if (*c.fault == '\0')
            EXPECT_EQ(why, "") << c.statement;
        else
            EXPECT_NE(why.find(c.fault), std::string::npos) << c.statement << ": " << why;
    }
}

TEST_F(LexerReaders, ATokenIsLiveCodeBehindLiteralsAndNamesThatHoldMarks) {
    const struct {
        const char* code;
        bool live;
    } cases[] = {
        {"s = \"a\"\"'b\": On Error GoTo 0", true},  {"d = #1/1/2000 1:00:00 PM#: On Error GoTo 0", true},
        {"x.[it's]: On Error GoTo 0", true},         {"Premium = 1: On Error GoTo 0", true},
        {"x = 1 ' On Error GoTo 0", false},          {"s = \"On Error\"", false},
        {"x = 1 _\r\n    ' On Error GoTo 0", false},
    };
    for (const auto& c : cases) EXPECT_EQ(basGlobal::CodeHasToken(c.code, "On Error"), c.live) << c.code;
}

TEST_F(LexerReaders, TheStatementAtTheCaretBeginsBehindTheColonThatSeparates) {
    const std::vector<std::string> lines = {
        "    d = #6/15/2024 2:30:00 PM#: x = ",
        "    v = [A1:B2].Count: y = ",
        "    w = [it's] + ",
        "    s = \"a:\"\"b\": z = ",
        "    t = 1: _",
        "    u = ",
    };
    const struct {
        long line, column;
        const char* before;
    } cases[] = {
        {1, 37, "x = "}, {2, 28, "y = "}, {3, 18, "w = [it's] + "}, {4, 22, "z = "}, {6, 9, "u = "},
    };
    for (const auto& c : cases) {
        const CaretCode code = caretCodeRead(lines, c.line, c.column);
        EXPECT_FALSE(code.inComment) << c.line;
        EXPECT_FALSE(code.inLiteral) << c.line;
        EXPECT_EQ(code.before, c.before) << c.line;
    }
    // In a date literal or a bracketed name the caret stands in no comment.
    EXPECT_FALSE(caretCodeRead({"    v = [it's]"}, 1, 12).inComment);
}

TEST_F(LexerReaders, AProceduresArgumentsSplitAtTheCommasOfTheCode) {
    Vx_ProcArguments arguments;
    arguments.init(
        "Sub A(Optional d As Date = #January 1, 2000#, Optional s As String = \"a, (b\", x As Long) ' (a, b)");
    ASSERT_EQ(arguments.Count(), 3);
    EXPECT_EQ(arguments.ShortStringOfArguments, "[d], [s], x");
}

}  // namespace
