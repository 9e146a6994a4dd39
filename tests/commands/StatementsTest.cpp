// Statements written at the caret: the short statements and names that go
// into the caret line or onto a new line by their kind, the With, If and loop
// blocks with the caret left in their header, and the lookup of the Enum or
// Type block the caret stands in. Every module text written here goes
// through the block check.

#include <gtest/gtest.h>

#include "platform/core/Machine.h"
#include "platform/office/CommandBars.h"
#include "platform/vb/Error.h"
#include "platform/vbide/VBE.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/commands/basQuorvan_insert.h"
#include "src/resources/Resources.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/TestVbe.h"
#include "tests/support/ui/ScriptedUser.h"

using namespace quorvix;
namespace bq = quorvix::basQuorvan;

namespace {

class Statements : public ::testing::Test {
protected:
    void SetUp() override {
        resources::install();
        basErrHandler::reportLogClear();
    }
    void TearDown() override { g().gVBE.reset(); }

    static basGlobal::Globals& g() { return basGlobal::globals(); }
    // An editor of its own for each case of a table (the running editor
    // would keep the earlier case's project as the active one).
    qvtest::TestVbe fresh(const std::string& code) {
        g().gVBE.reset();
        vbide::stopVBE();
        auto t = qvtest::TestVbe().withStdModule("Module1", code);
        g().gVBE = t.vbe();
        return t;
    }
    static const std::vector<std::string>& reports() { return basErrHandler::reportLog(); }

    platform::Machine machine;
    ScriptedUser user;
};

// ---- CodeInsert ------------------------------------------------------------

// What each caller passes: the dispatcher's "On Error Resume Next" and "Exit",
// the list dialog's label statements and Debug.Print lines, the object-name
// picker's names.
struct Kind {
    const char* code;
    const char* kind;
    bool allowInline;
};
const Kind kResumeNext{"On Error Resume Next", "", false};
const Kind kExit{"Exit Sub", "Exit", true};
const Kind kGoTo{"GoTo HandleError", "GoTo", true};
const Kind kResume{"Resume ExitHere", "Resume", true};  // no inline rule of its own
const Kind kPrintTyped{"Debug.Print ", "Debug.Print ", true};
const Kind kPrintName{"Debug.Print strName", "", false};
const Kind kObjectName{"Me.txtName", "Insert Objectname", true};

// Each kind with the caret on a blank indented line, in the middle of a
// statement, behind its last token, behind a colon, at column 1 of a
// statement, and at the end of a declaration outside any procedure. A
// statement goes below the statement the caret stands in, at its indent;
// into the line only behind a colon (the kinds VBA takes there); above it
// from its leading blanks; nowhere outside a body. The object-name picker's
// names go in at the caret wherever it stands.
TEST_F(Statements, CodeInsertByKindAndCaret) {
    const std::string proc = "Sub A()\r\n";
    const std::string end = "\r\nEnd Sub";
    const std::string decl = "Option Explicit\r\nDim mlngCount As Long";
    const std::string declEnd = "\r\n\r\nSub A()\r\nEnd Sub";
    const std::string refused = "";  // the module stays as it was, the caller is told
    struct Case {
        Kind kind;
        std::string before, after;
    };
    const Case cases[] = {
        // A blank line takes the code at the caret's column, whatever the kind.
        {kResumeNext, proc + "        |" + end, proc + "        On Error Resume Next|" + end},
        {kExit, proc + "        |" + end, proc + "        Exit Sub|" + end},
        {kGoTo, proc + "        |" + end, proc + "        GoTo HandleError|" + end},
        {kResume, proc + "        |" + end, proc + "        Resume ExitHere|" + end},
        {kPrintTyped, proc + "        |" + end, proc + "        Debug.Print |" + end},
        {kPrintName, proc + "        |" + end, proc + "        Debug.Print strName|" + end},
        {kObjectName, proc + "        |" + end, proc + "        Me.txtName|" + end},

        // Mid-line: a statement goes below, at the statement's indent; a name
        // into the line, the rest of the line a word of its own.
        {kResumeNext, proc + "        x = |1" + end, proc + "        x = 1\r\n        On Error Resume Next|" + end},
        {kExit, proc + "        x = |1" + end, proc + "        x = 1\r\n        Exit Sub|" + end},
        {kGoTo, proc + "        x = |1" + end, proc + "        x = 1\r\n        GoTo HandleError|" + end},
        {kResume, proc + "        x = |1" + end, proc + "        x = 1\r\n        Resume ExitHere|" + end},
        {kPrintTyped, proc + "        x = |1" + end, proc + "        x = 1\r\n        Debug.Print |" + end},
        {kPrintName, proc + "        x = |1" + end, proc + "        x = 1\r\n        Debug.Print strName|" + end},
        {kObjectName, proc + "        x = |1" + end, proc + "        x = Me.txtName| 1" + end},

        // Behind the last token: below ("x = 1 Exit Sub" is no statement).
        {kResumeNext, proc + "    x = 1|" + end, proc + "    x = 1\r\n    On Error Resume Next|" + end},
        {kExit, proc + "    x = 1|" + end, proc + "    x = 1\r\n    Exit Sub|" + end},
        {kGoTo, proc + "    x = 1|" + end, proc + "    x = 1\r\n    GoTo HandleError|" + end},
        {kResume, proc + "    x = 1|" + end, proc + "    x = 1\r\n    Resume ExitHere|" + end},
        {kPrintTyped, proc + "    x = 1|" + end, proc + "    x = 1\r\n    Debug.Print |" + end},
        {kPrintName, proc + "    x = 1|" + end, proc + "    x = 1\r\n    Debug.Print strName|" + end},
        {kObjectName, proc + "    x = 1|" + end, proc + "    x = 1 Me.txtName|" + end},

        // Behind a colon the kinds that may go inline join the line.
        {kResumeNext, proc + "    x = 1:|" + end, proc + "    x = 1:\r\n    On Error Resume Next|" + end},
        {kExit, proc + "    x = 1:|" + end, proc + "    x = 1: Exit Sub|" + end},
        {kGoTo, proc + "    x = 1:|" + end, proc + "    x = 1: GoTo HandleError|" + end},
        {kResume, proc + "    x = 1: |" + end, proc + "    x = 1: \r\n    Resume ExitHere|" + end},
        {kPrintTyped, proc + "    x = 1:|" + end, proc + "    x = 1: Debug.Print |" + end},
        {kPrintTyped, proc + "    x = 1: |" + end, proc + "    x = 1: Debug.Print |" + end},
        {kPrintName, proc + "    x = 1:|" + end, proc + "    x = 1:\r\n    Debug.Print strName|" + end},
        {kObjectName, proc + "    x = 1:|" + end, proc + "    x = 1: Me.txtName|" + end},

        // Column 1 of a statement: its leading blanks, so above it.
        {kResumeNext, proc + "|x = 1" + end, proc + "On Error Resume Next|\r\nx = 1" + end},
        {kExit, proc + "|x = 1" + end, proc + "Exit Sub|\r\nx = 1" + end},
        {kGoTo, proc + "|x = 1" + end, proc + "GoTo HandleError|\r\nx = 1" + end},
        {kResume, proc + "|x = 1" + end, proc + "Resume ExitHere|\r\nx = 1" + end},
        {kPrintTyped, proc + "|x = 1" + end, proc + "Debug.Print |\r\nx = 1" + end},
        {kPrintName, proc + "|x = 1" + end, proc + "Debug.Print strName|\r\nx = 1" + end},
        {kObjectName, proc + "|x = 1" + end, proc + " Me.txtName| x = 1" + end},

        // Outside any procedure a statement does not go in; a name does.
        {kResumeNext, decl + "|" + declEnd, refused},
        {kExit, decl + "|" + declEnd, refused},
        {kGoTo, decl + "|" + declEnd, refused},
        {kResume, decl + "|" + declEnd, refused},
        {kPrintTyped, decl + "|" + declEnd, refused},
        {kPrintName, decl + "|" + declEnd, refused},
        {kObjectName, decl + "|" + declEnd, decl + " Me.txtName|" + declEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind.code) + " into:\n" + c.before);
        auto t = fresh(c.before);
        if (c.after.empty()) user.expectMsgBox("A statement goes into the body of a procedure");
        EXPECT_EQ(bq::CodeInsert(c.kind.code, c.kind.kind, c.kind.allowInline, true), !c.after.empty());
        EXPECT_EQ(t.codeWithSelection("Module1"), c.after.empty() ? c.before : c.after);
        // One statement where the caret is (the labels it names are the user's to
        // write, and the caret may stand outside a procedure): the blocks only.
        EXPECT_EQ(qvtest::blockCheck(t.code("Module1")), "");
        EXPECT_EQ(t.vbe()->commandLog(),
                  c.after.empty() ? std::vector<std::string>{} : std::vector<std::string>{"Reset"});
    }
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// The faults of the text at the caret, each written once where the one rule
// puts it: no statement glued behind another, none lost in a comment, no
// assignment turned into a printed comparison, no word split, no block If
// made a one-line If, nothing between a continued statement's lines, between
// Select Case and its first Case or between twin #If headers; into the line
// only behind a one-line If's Else or a colon.
TEST_F(Statements, OneRuleForWhereAStatementGoes) {
    const std::string proc = "Sub A()\r\n";
    const std::string end = "\r\nEnd Sub";
    const std::string selectCase = "A statement cannot go between Select Case and its first Case";
    const std::string outside = "A statement goes into the body of a procedure";
    struct Case {
        const char* what;
        Kind kind;
        std::string before, after;  // after "" : refused with the message
        std::string message;
    };
    const Case cases[] = {
        {"behind the last token", kExit, proc + "    x = 1|" + end, proc + "    x = 1\r\n    Exit Sub|" + end, ""},
        {"in a comment line", kExit, proc + "    ' note|" + end, proc + "    ' note\r\n    Exit Sub|" + end, ""},
        {"in a comment behind code", kGoTo, proc + "    x = 1 ' no|te" + end,
         proc + "    x = 1 ' note\r\n    GoTo HandleError|" + end, ""},
        {"behind another jump", kPrintTyped, proc + "    GoTo Done|" + end,
         proc + "    GoTo Done\r\n    Debug.Print |" + end, ""},
        {"in an assignment's leading blanks", kPrintTyped, proc + "    |total = 0" + end,
         proc + "    Debug.Print |\r\n    total = 0" + end, ""},
        {"in a Dim's leading blanks", kPrintTyped, proc + "  |  Dim x As Long" + end,
         proc + "    Debug.Print |\r\n    Dim x As Long" + end, ""},
        {"in a word", kGoTo, proc + "    To|tal = 0" + end, proc + "    Total = 0\r\n    GoTo HandleError|" + end, ""},
        {"behind Case Else", kGoTo, proc + "    Select Case x\r\n    Case Else|\r\n    End Select" + end,
         proc + "    Select Case x\r\n    Case Else\r\n    GoTo HandleError|\r\n    End Select" + end, ""},
        {"behind a block If's header", kGoTo, proc + "    If x Then|\r\n    End If" + end,
         proc + "    If x Then\r\n    GoTo HandleError|\r\n    End If" + end, ""},
        {"behind a one-line If's Else", kExit, proc + "    If x Then y = 1 Else |" + end,
         proc + "    If x Then y = 1 Else Exit Sub|" + end, ""},
        {"behind a one-line If's last token", kExit, proc + "    If x Then y = 1|" + end,
         proc + "    If x Then y = 1\r\n    Exit Sub|" + end, ""},
        {"in a label's line, behind its colon", kExit, proc + "Done:|" + end, proc + "Done: Exit Sub|" + end, ""},
        {"on a continued statement's first line", kResumeNext,
         proc + "    msg = \"a\" & _|\r\n        \"b\" & _\r\n        \"c\"" + end,
         proc + "    msg = \"a\" & _\r\n        \"b\" & _\r\n        \"c\"\r\n    On Error Resume Next|" + end, ""},
        {"on a continued statement's middle line", kExit,
         proc + "    msg = \"a\" & _\r\n  |      \"b\" & _\r\n        \"c\"" + end,
         proc + "    msg = \"a\" & _\r\n        \"b\" & _\r\n        \"c\"\r\n    Exit Sub|" + end, ""},
        {"on a continued statement's first line, behind a colon", kExit,
         proc + "    x = 1: msg = \"a\" & _|\r\n        \"b\"" + end,
         proc + "    x = 1: msg = \"a\" & _\r\n        \"b\"\r\n    Exit Sub|" + end, ""},
        {"in a literal with a colon", kExit, proc + "    msg = \"a:| b\"" + end,
         proc + "    msg = \"a: b\"\r\n    Exit Sub|" + end, ""},
        {"behind Select Case", kExit, proc + "    Select Case x|\r\n    Case 1\r\n    End Select" + end, "",
         selectCase},
        {"on a blank line before the first Case", kResumeNext,
         proc + "    Select Case x\r\n\r\n    |\r\n    Case 1\r\n    End Select" + end, "", selectCase},
        {"in the first Case's leading blanks", kResumeNext,
         proc + "    Select Case x\r\n    |Case 1\r\n    End Select" + end, "", selectCase},
        {"in a comment before the first Case", kResumeNext,
         proc + "    select case x ' which|\r\n    case 1\r\n    end select" + end, "", selectCase},
        {"behind a colon after Select Case", kExit, proc + "    Select Case x:|\r\n    Case 1\r\n    End Select" + end,
         "", selectCase},
        {"behind the first Case", kResumeNext, proc + "    Select Case x\r\n    Case 1|\r\n    End Select" + end,
         proc + "    Select Case x\r\n    Case 1\r\n    On Error Resume Next|\r\n    End Select" + end, ""},
        {"in Select Case's leading blanks", kResumeNext,
         proc + "    |Select Case x\r\n    Case 1\r\n    End Select" + end,
         proc + "    On Error Resume Next|\r\n    Select Case x\r\n    Case 1\r\n    End Select" + end, ""},
        {"between twin #If headers", kExit,
         "#If VBA7 Then\r\nPublic Function Ptr() As LongPtr\r\n#Else|\r\nPublic Function Ptr() As Long\r\n#End If\r\n"
         "    Ptr = 0\r\nEnd Function",
         "", outside},
        {"on the second twin header", kResumeNext,
         "#If VBA7 Then\r\nPublic Function Ptr() As LongPtr\r\n#Else\r\nPublic Function Ptr() As Long|\r\n#End If\r\n"
         "    Ptr = 0\r\nEnd Function",
         "", outside},
        {"on the twin headers' #End If", kResumeNext,
         "#If VBA7 Then\r\nPublic Function Ptr() As LongPtr\r\n#Else\r\nPublic Function Ptr() As Long\r\n#End If|\r\n"
         "    Ptr = 0\r\nEnd Function",
         "", outside},
        {"in the body below twin headers", kResumeNext,
         "#If VBA7 Then\r\nPublic Function Ptr() As LongPtr\r\n#Else\r\nPublic Function Ptr() As Long\r\n#End If\r\n"
         "    |Ptr = 0\r\nEnd Function",
         "#If VBA7 Then\r\nPublic Function Ptr() As LongPtr\r\n#Else\r\nPublic Function Ptr() As Long\r\n#End If\r\n"
         "    On Error Resume Next|\r\n    Ptr = 0\r\nEnd Function",
         ""},
        {"in the End line's leading blanks", kExit, proc + "    x = 1\r\n|End Sub",
         proc + "    x = 1\r\nExit Sub|\r\nEnd Sub", ""},
        {"behind the End line", kExit, proc + "    x = 1\r\nEnd Sub|", "", outside},
        {"in a lower-case End line", kExit, proc + "    x = 1\r\nend s|ub", "", outside},
        {"on the declaration", kExit, "Sub A(|)\r\n    x = 1\r\nEnd Sub", "", outside},
        {"on a comment below the End line", kExit, proc + "    x = 1\r\nEnd Sub\r\n' tail|", "", outside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ":\n" + c.before);
        auto t = fresh(c.before);
        if (!c.message.empty()) user.expectMsgBox(c.message);
        EXPECT_EQ(bq::CodeInsert(c.kind.code, c.kind.kind, c.kind.allowInline, true), !c.after.empty());
        EXPECT_EQ(t.codeWithSelection("Module1"), c.after.empty() ? c.before : c.after);
        EXPECT_EQ(qvtest::blockCheck(t.code("Module1")), "");
        EXPECT_EQ(user.pending(), 0u);
    }
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// Inline code never gets a blank added when the caller says not to, and a
// selection is not replaced: the code goes in at its start.
TEST_F(Statements, CodeInsertWithoutBlankAndWithASelection) {
    auto t = fresh("Sub A()\r\n    x = 1|\r\nEnd Sub");
    EXPECT_TRUE(bq::CodeInsert("Me.txtName", "Insert Objectname", true, false));
    EXPECT_EQ(t.codeWithSelection("Module1"), "Sub A()\r\n    x = 1Me.txtName|\r\nEnd Sub");

    auto s = fresh("Sub A()\r\n    MsgBox [[strText]]\r\nEnd Sub");
    EXPECT_TRUE(bq::CodeInsert("Me.txtName", "Insert Objectname", true, true));
    EXPECT_EQ(s.codeWithSelection("Module1"), "Sub A()\r\n    MsgBox Me.txtName| strText\r\nEnd Sub");
    // One statement where the caret is (the labels it names are the user's to
    // write, and the caret may stand outside a procedure): the blocks only.
    EXPECT_EQ(qvtest::blockCheck(s.code("Module1")), "");
}

// An empty module holds no procedure: a statement is refused, a name takes
// its first line.
TEST_F(Statements, CodeInsertIntoAnEmptyModule) {
    auto t = fresh("|");
    ASSERT_EQ(t.module("Module1")->CountOfLines(), 0);
    user.expectMsgBox("A statement goes into the body of a procedure");
    EXPECT_FALSE(bq::CodeInsert("On Error GoTo 0", "", false, true));
    EXPECT_EQ(t.module("Module1")->CountOfLines(), 0);
    EXPECT_TRUE(bq::CodeInsert("Me.txtName", "Insert Objectname", true, true));
    EXPECT_EQ(t.codeWithSelection("Module1"), "Me.txtName|");
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// A missing Reset control does not stop the insertion; an error of the code
// module is reported, except the one for a caret position that is gone.
TEST_F(Statements, CodeInsertFailures) {
    auto t = fresh("Sub A()\r\n    |\r\nEnd Sub");
    t.vbe()->CommandBars()->Item("Run")->Controls()->Item("Reset")->Delete();
    EXPECT_TRUE(bq::CodeInsert("On Error Resume Next", "", false, true));
    EXPECT_EQ(t.code("Module1"), "Sub A()\r\n    On Error Resume Next\r\nEnd Sub");
    EXPECT_EQ(reports(), std::vector<std::string>{});

    long failWith = 57017;
    t.module("Module1")->changed().connect([&](const vbide::LineChange&) { throw vb::Error(failWith); });
    t.pane("Module1")->SetSelection(2, 1, 2, 1);
    EXPECT_FALSE(bq::CodeInsert("Exit Sub", "Exit", true, true));
    EXPECT_EQ(reports(), std::vector<std::string>{});
    failWith = 7;
    EXPECT_FALSE(bq::CodeInsert("Exit Sub", "Exit", true, true));
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_NE(reports()[0].find("basQuorvan.CodeInsert"), std::string::npos);

    g().gVBE.reset();
    EXPECT_FALSE(bq::CodeInsert("Exit Sub", "Exit", true, true));
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(reports()[1].rfind("91: ", 0), 0u);
}

// ---- WithCodeInsert --------------------------------------------------------

TEST_F(Statements, WithBlock) {
    struct Case {
        std::string before, after;
    };
    const Case cases[] = {
        // A blank caret line takes the block; the caret goes into its middle line.
        {"Sub A()\r\n        |\r\nEnd Sub",
         "Sub A()\r\n        With rst\r\n            |\r\n        End With\r\nEnd Sub"},
        // Below a statement; the caret ends on the With line.
        {"Sub A()\r\n    x = |1\r\nEnd Sub",
         "Sub A()\r\n    x = 1\r\n    With rst|\r\n        \r\n    End With\r\nEnd Sub"},
        // Below a continued statement's last line, at its indent.
        {"Sub A()\r\n      x = 1 + _|\r\n          2\r\nEnd Sub",
         "Sub A()\r\n      x = 1 + _\r\n          2\r\n      With rst|\r\n          \r\n      End With\r\nEnd Sub"},
        // Above a statement from its leading blanks.
        {"Sub A()\r\n  |  x = 1\r\nEnd Sub",
         "Sub A()\r\n    With rst|\r\n        \r\n    End With\r\n    x = 1\r\nEnd Sub"},
        // An empty module holds no procedure: refused.
        {"|", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        auto t = fresh(c.before);
        if (c.after.empty()) user.expectMsgBox("A statement goes into the body of a procedure");
        EXPECT_EQ(bq::WithCodeInsert("rst"), !c.after.empty());
        EXPECT_EQ(t.codeWithSelection("Module1"), c.after.empty() ? c.before : c.after);
        // One statement where the caret is (the labels it names are the user's to
        // write, and the caret may stand outside a procedure): the blocks only.
        EXPECT_EQ(qvtest::blockCheck(t.code("Module1")), "");
    }
    auto t = fresh("Sub A()\r\n    |\r\nEnd Sub");
    EXPECT_FALSE(bq::WithCodeInsert(""));
    EXPECT_EQ(t.codeWithSelection("Module1"), "Sub A()\r\n    |\r\nEnd Sub");
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// ---- IfCodeInsert ----------------------------------------------------------

// The caret stands between two blanks after "If", where the condition goes.
TEST_F(Statements, IfBlocks) {
    struct Case {
        const char* command;
        std::optional<std::string> answer;  // to "Number of 'ElseIf'"; nullopt: Cancel
        std::string before, after;
    };
    const std::string proc = "Sub A()\r\n";
    const std::string end = "\r\nEnd Sub";
    const Case cases[] = {
        {"If Then", {}, proc + "    |" + end, proc + "    If | Then\r\n        \r\n    End If" + end},
        {"If Then Else",
         {},
         proc + "    |" + end,
         proc + "    If | Then\r\n        \r\n    Else\r\n        \r\n    End If" + end},
        {"If Then Else If", "0", proc + "    |" + end, proc + "    If | Then\r\n        \r\n    End If" + end},
        {"If Then Else If", "2", proc + "    |" + end,
         proc +
             "    If | Then\r\n        \r\n    ElseIf Then\r\n        \r\n    ElseIf Then\r\n        \r\n    End If" +
             end},
        {"If Then ElseIf Else", "2", proc + "    |" + end,
         proc +
             "    If | Then\r\n        \r\n    ElseIf Then\r\n        \r\n    ElseIf Then\r\n        \r\n"
             "    Else\r\n        \r\n    End If" +
             end},
        // An empty answer: no ElseIf.
        {"If Then ElseIf Else", "", proc + "    |" + end,
         proc + "    If | Then\r\n        \r\n    Else\r\n        \r\n    End If" + end},
        {"If Then Else If", " 1 ", proc + "    |" + end,
         proc + "    If | Then\r\n        \r\n    ElseIf Then\r\n        \r\n    End If" + end},
        // Cancel writes nothing.
        {"If Then ElseIf Else", std::nullopt, proc + "    x = 1|" + end, proc + "    x = 1|" + end},
        // Below a statement, at its indentation.
        {"If Then",
         {},
         proc + "        x = 1|" + end,
         proc + "        x = 1\r\n        If | Then\r\n            \r\n        End If" + end},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " into:\n" + c.before);
        auto t = fresh(c.before);
        const std::string command = c.command;
        if (command == "If Then Else If" || command == "If Then ElseIf Else") {
            if (c.answer)
                user.expectInputBox(*c.answer, "Number of 'ElseIf'");
            else
                user.expectInputBoxCancel("Number of 'ElseIf'");
        }
        bq::IfCodeInsert(c.command);
        EXPECT_EQ(t.codeWithSelection("Module1"), c.after);
        // One statement where the caret is (the labels it names are the user's to
        // write, and the caret may stand outside a procedure): the blocks only.
        EXPECT_EQ(qvtest::blockCheck(t.code("Module1")), "");
    }
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// The count of ElseIf branches is the number the answer begins with, as
// VBA's Val reads it, rounded to a whole number (halves to the even one):
// text without a number, a negative count and an empty answer ask for none.
// Only a count whose block no module could hold (65,534 lines) is refused
// with a message and asked for again with what was typed; nothing at all is
// written on Cancel.
TEST_F(Statements, ElseIfCountIsTheNumberTheAnswerBeginsWith) {
    const std::string blank = "Sub A()\r\n    |\r\nEnd Sub";
    const struct {
        const char* answer;
        long branches;
    } taken[] = {
        {"abc", 0}, {"", 0},    {"-1", 0},  {"0.5", 0},    {"1.5 branches", 2},
        {"2.5", 2}, {" 3 ", 3}, {"51", 51}, {"1e3", 1000},
    };
    for (const auto& c : taken) {
        SCOPED_TRACE(c.answer);
        auto t = fresh(blank);
        user.expectInputBox(c.answer, "Number of 'ElseIf'");
        bq::IfCodeInsert("If Then Else If");
        EXPECT_EQ(user.pending(), 0u);
        const std::string code = t.code("Module1");
        long branches = 0;
        for (auto at = code.find("ElseIf Then"); at != std::string::npos; at = code.find("ElseIf Then", at + 1))
            ++branches;
        EXPECT_EQ(branches, c.branches);
        EXPECT_EQ(qvtest::blockCheck(code), "");
    }
    for (const char* answer : {"32766", "40000", "1e300"}) {
        SCOPED_TRACE(answer);
        auto t = fresh(blank);
        user.expectInputBox(answer, "Number of 'ElseIf'")
            .expectMsgBox("VBA holds at most 65,534 lines in a module")
            .expectInputBoxCancel("Number of 'ElseIf'");
        const std::size_t asked = user.inputBoxes().size();
        bq::IfCodeInsert("If Then Else If");
        EXPECT_EQ(user.pending(), 0u);
        ASSERT_EQ(user.inputBoxes().size(), asked + 2);
        // Asked again with the answer as it was typed.
        EXPECT_EQ(user.inputBoxes().back().defaultText, answer);
        EXPECT_EQ(t.codeWithSelection("Module1"), blank);
    }
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// The blocks take their place by the one rule too: refused outside a body
// and between Select Case and its first Case, before the count is asked.
TEST_F(Statements, BlocksAreRefusedWhereNoStatementGoes) {
    struct Case {
        std::string code;
        const char* message;
    };
    const Case cases[] = {
        {"|", "A statement goes into the body of a procedure"},
        {"Option Explicit|\r\nSub A()\r\nEnd Sub", "A statement goes into the body of a procedure"},
        {"Sub A()\r\n    Select Case x\r\n    |\r\n    Case 1\r\n    End Select\r\nEnd Sub",
         "A statement cannot go between Select Case and its first Case"},
    };
    for (const auto& c : cases) {
        for (const char* command : {"If Then ElseIf Else", "ForNext", "While"}) {
            SCOPED_TRACE(c.code + " / " + command);
            auto t = fresh(c.code);
            user.expectMsgBox(c.message);
            if (std::string(command).rfind("If", 0) == 0)
                bq::IfCodeInsert(command);
            else
                bq::LoopCodeInsert(command);
            EXPECT_EQ(user.pending(), 0u);
            EXPECT_EQ(t.codeWithSelection("Module1"), c.code);
        }
    }
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// ---- LoopCodeInsert --------------------------------------------------------

// The caret stands after "Do While", "Do Until" and "While" and a blank,
// between "For Each" and "In", and between "For" and "To".
TEST_F(Statements, LoopBlocks) {
    struct Case {
        const char* command;
        std::string before, after;
    };
    const std::string proc = "Sub A()\r\n";
    const std::string end = "\r\nEnd Sub";
    const Case cases[] = {
        {"IfDoLoopWhile", proc + "    |" + end, proc + "    Do While |\r\n        \r\n    Loop" + end},
        {"IfDoLoopUntil", proc + "    |" + end, proc + "    Do Until |\r\n        \r\n    Loop" + end},
        {"ForEachNext", proc + "    |" + end, proc + "    For Each | In\r\n        \r\n    Next" + end},
        {"ForNext", proc + "    |" + end, proc + "    For | To\r\n        \r\n    Next" + end},
        {"While", proc + "    |" + end, proc + "    While |\r\n        \r\n    Wend" + end},
        // Deeper, below a statement.
        {"ForNext", proc + "        x = 1|" + end,
         proc + "        x = 1\r\n        For | To\r\n            \r\n        Next" + end},
        {"ForEachNext", proc + "            |" + end,
         proc + "            For Each | In\r\n                \r\n            Next" + end},
        // Below a continued statement, at its indent.
        {"While", proc + "    x = 1 + _|\r\n        2" + end,
         proc + "    x = 1 + _\r\n        2\r\n    While |\r\n        \r\n    Wend" + end},
        // Not a loop command: nothing.
        {"fornext", proc + "    |" + end, proc + "    |" + end},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " into:\n" + c.before);
        auto t = fresh(c.before);
        bq::LoopCodeInsert(c.command);
        EXPECT_EQ(t.codeWithSelection("Module1"), c.after);
        // One statement where the caret is (the labels it names are the user's to
        // write, and the caret may stand outside a procedure): the blocks only.
        EXPECT_EQ(qvtest::blockCheck(t.code("Module1")), "");
    }
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// ---- EnumOrTypeBlockFind ---------------------------------------------------

const char* kBlocks =
    "Option Explicit\r\n"            // 1
    "Private TypeCount As Long\r\n"  // 2
    "\r\n"                           // 3
    "Public Enum eColor\r\n"         // 4
    "    ecRed = 1\r\n"              // 5
    "\r\n"                           // 6
    "    ecGreen = 2\r\n"            // 7
    "End Enum\r\n"                   // 8
    "\r\n"                           // 9
    "Private Type tPoint\r\n"        // 10
    "    X As Long\r\n"              // 11
    "    Y As Long\r\n"              // 12
    "End Type\r\n"                   // 13
    "    Type tLoose\r\n"            // 14
    "        Z As Long\r\n"          // 15
    "    End Type\r\n"               // 16
    "Dim mlngLast As Long\r\n"       // 17
    "\r\n"                           // 18
    "Sub A()\r\n"                    // 19
    "    Dim x As Long\r\n"          // 20
    "\r\n"                           // 21
    "End Sub";                       // 22

TEST_F(Statements, EnumOrTypeBlockAtTheCaret) {
    struct Case {
        const char* where;
        bool isEnum;
        long startLine, endLine;  // the selection (column 1 of both lines)
        long line;                // what the lookup gives
        const char* name;
    };
    const Case cases[] = {
        {"on a member", true, 5, 5, 7, "eColor"},
        {"alone on a blank line in the block", true, 6, 6, 6, "eColor"},
        {"a selection from the blank line on", true, 6, 7, 7, "eColor"},
        {"on the header", true, 4, 4, 7, "eColor"},
        {"on the End line", true, 8, 8, 7, "eColor"},
        {"below the End line", true, 9, 9, 0, ""},
        {"in the Type, asking for an Enum", true, 11, 11, 0, ""},
        {"on a Type member", false, 11, 11, 12, "tPoint"},
        {"in the Enum, asking for a Type", false, 5, 5, 0, ""},
        {"under a variable whose name starts with Type", false, 3, 3, 0, ""},
        {"in a block whose header is indented", false, 15, 15, 0, ""},
        {"below every block", false, 17, 17, 0, ""},
        {"in a procedure", false, 20, 20, 0, ""},
        {"on a blank line in a procedure", true, 21, 21, 0, ""},
        {"on the first line", true, 1, 1, 0, ""},
    };
    auto t = fresh(kBlocks);
    t.pane("Module1")->Show();
    ASSERT_EQ(t.module("Module1")->CountOfDeclarationLines(), 17);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        t.pane("Module1")->SetSelection(c.startLine, 1, c.endLine, 1);
        std::string name;
        EXPECT_EQ(bq::EnumOrTypeBlockFind(c.isEnum, name), c.line);
        EXPECT_EQ(name, c.name);
    }
}

// A header met on the way up names the block even when the block gives no
// line (its End is not in the declarations section); no code pane: 0.
TEST_F(Statements, EnumOrTypeBlockNameWithoutALine) {
    auto t = fresh(
        "Enum eOpen\r\n"
        "    eoFirst = 1\r\n"
        "Dim x As Long|\r\n"
        "\r\n"
        "Sub A()\r\n"
        "End Sub");
    std::string name;
    EXPECT_EQ(bq::EnumOrTypeBlockFind(true, name), 0);
    EXPECT_EQ(name, "eOpen");

    g().gVBE.reset();
    name.clear();
    EXPECT_EQ(bq::EnumOrTypeBlockFind(true, name), 0);
    EXPECT_EQ(name, "");
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

}  // namespace
