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
// statement, at its end, after a statement and its colon, at column 1 of a
// statement, and at the end of a declaration outside any procedure.
TEST_F(Statements, CodeInsertByKindAndCaret) {
    const std::string proc = "Sub A()\r\n";
    const std::string end = "\r\nEnd Sub";
    const std::string decl = "Option Explicit\r\nDim mlngCount As Long";
    const std::string declEnd = "\r\n\r\nSub A()\r\nEnd Sub";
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

        // Mid-line: only the kinds that are always inline go into the line;
        // the rest of the line stays a word of its own.
        {kResumeNext, proc + "        x = |1" + end, proc + "        x = 1\r\n    On Error Resume Next|" + end},
        {kExit, proc + "        x = |1" + end, proc + "        x = 1\r\n    Exit Sub|" + end},
        {kGoTo, proc + "        x = |1" + end, proc + "        x = GoTo HandleError| 1" + end},
        {kResume, proc + "        x = |1" + end, proc + "        x = 1\r\n    Resume ExitHere|" + end},
        {kPrintTyped, proc + "        x = |1" + end, proc + "        x = 1\r\n    Debug.Print |" + end},
        {kPrintName, proc + "        x = |1" + end, proc + "        x = 1\r\n    Debug.Print strName|" + end},
        {kObjectName, proc + "        x = |1" + end, proc + "        x = Me.txtName| 1" + end},

        // End of a line: Exit joins the line too, after a blank.
        {kResumeNext, proc + "    x = 1|" + end, proc + "    x = 1\r\n    On Error Resume Next|" + end},
        {kExit, proc + "    x = 1|" + end, proc + "    x = 1 Exit Sub|" + end},
        {kGoTo, proc + "    x = 1|" + end, proc + "    x = 1 GoTo HandleError|" + end},
        {kResume, proc + "    x = 1|" + end, proc + "    x = 1\r\n    Resume ExitHere|" + end},
        {kPrintTyped, proc + "    x = 1|" + end, proc + "    x = 1\r\n    Debug.Print |" + end},
        {kPrintName, proc + "    x = 1|" + end, proc + "    x = 1\r\n    Debug.Print strName|" + end},
        {kObjectName, proc + "    x = 1|" + end, proc + "    x = 1 Me.txtName|" + end},

        // After a colon a typed Debug.Print joins the line as well.
        {kResumeNext, proc + "    x = 1:|" + end, proc + "    x = 1:\r\n    On Error Resume Next|" + end},
        {kExit, proc + "    x = 1:|" + end, proc + "    x = 1: Exit Sub|" + end},
        {kGoTo, proc + "    x = 1:|" + end, proc + "    x = 1: GoTo HandleError|" + end},
        {kResume, proc + "    x = 1: |" + end, proc + "    x = 1: \r\n    Resume ExitHere|" + end},
        {kPrintTyped, proc + "    x = 1:|" + end, proc + "    x = 1: Debug.Print |" + end},
        {kPrintTyped, proc + "    x = 1: |" + end, proc + "    x = 1: Debug.Print |" + end},
        {kPrintName, proc + "    x = 1:|" + end, proc + "    x = 1:\r\n    Debug.Print strName|" + end},
        {kObjectName, proc + "    x = 1:|" + end, proc + "    x = 1: Me.txtName|" + end},

        // Column 1 of a statement: a blank before inline code (nothing is
        // left of the caret) and one after it, so "x" stays apart.
        {kResumeNext, proc + "|x = 1" + end, proc + "x = 1\r\n    On Error Resume Next|" + end},
        {kExit, proc + "|x = 1" + end, proc + "x = 1\r\n    Exit Sub|" + end},
        {kGoTo, proc + "|x = 1" + end, proc + " GoTo HandleError| x = 1" + end},
        {kResume, proc + "|x = 1" + end, proc + "x = 1\r\n    Resume ExitHere|" + end},
        {kPrintTyped, proc + "|x = 1" + end, proc + " Debug.Print |x = 1" + end},
        {kPrintName, proc + "|x = 1" + end, proc + "x = 1\r\n    Debug.Print strName|" + end},
        {kObjectName, proc + "|x = 1" + end, proc + " Me.txtName| x = 1" + end},

        // Outside any procedure the rules are the same.
        {kResumeNext, decl + "|" + declEnd, decl + "\r\n    On Error Resume Next|" + declEnd},
        {kExit, decl + "|" + declEnd, decl + " Exit Sub|" + declEnd},
        {kGoTo, decl + "|" + declEnd, decl + " GoTo HandleError|" + declEnd},
        {kResume, decl + "|" + declEnd, decl + "\r\n    Resume ExitHere|" + declEnd},
        {kPrintTyped, decl + "|" + declEnd, decl + "\r\n    Debug.Print |" + declEnd},
        {kPrintName, decl + "|" + declEnd, decl + "\r\n    Debug.Print strName|" + declEnd},
        {kObjectName, decl + "|" + declEnd, decl + " Me.txtName|" + declEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind.code) + " into:\n" + c.before);
        auto t = fresh(c.before);
        EXPECT_TRUE(bq::CodeInsert(c.kind.code, c.kind.kind, c.kind.allowInline, true));
        EXPECT_EQ(t.codeWithSelection("Module1"), c.after);
        // One statement where the caret is (the labels it names are the user's to
        // write, and the caret may stand outside a procedure): the blocks only.
        EXPECT_EQ(qvtest::blockCheck(t.code("Module1")), "");
        EXPECT_EQ(t.vbe()->commandLog(), std::vector<std::string>{"Reset"});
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

// Nothing below the caret: an empty module gets its first line, and the
// statement takes it.
TEST_F(Statements, CodeInsertIntoAnEmptyModule) {
    auto t = fresh("|");
    ASSERT_EQ(t.module("Module1")->CountOfLines(), 0);
    EXPECT_TRUE(bq::CodeInsert("On Error GoTo 0", "", false, true));
    EXPECT_EQ(t.codeWithSelection("Module1"), "On Error GoTo 0|");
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
        // An empty module: one indent step, as everywhere outside a procedure.
        {"|", "    With rst\r\n        |\r\n    End With"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        auto t = fresh(c.before);
        EXPECT_TRUE(bq::WithCodeInsert("rst"));
        EXPECT_EQ(t.codeWithSelection("Module1"), c.after);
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
        // No number in the answer, or an empty one: no ElseIf; a fraction
        // rounds half to even.
        {"If Then ElseIf Else", "abc", proc + "    |" + end,
         proc + "    If | Then\r\n        \r\n    Else\r\n        \r\n    End If" + end},
        {"If Then ElseIf Else", "", proc + "    |" + end,
         proc + "    If | Then\r\n        \r\n    Else\r\n        \r\n    End If" + end},
        {"If Then Else If", "0.5", proc + "    |" + end, proc + "    If | Then\r\n        \r\n    End If" + end},
        {"If Then Else If", "1.5 branches", proc + "    |" + end,
         proc +
             "    If | Then\r\n        \r\n    ElseIf Then\r\n        \r\n    ElseIf Then\r\n        \r\n    End If" +
             end},
        // Cancel writes nothing.
        {"If Then ElseIf Else", std::nullopt, proc + "    x = 1|" + end, proc + "    x = 1|" + end},
        // Below a statement, at its indentation.
        {"If Then",
         {},
         proc + "        x = 1|" + end,
         proc + "        x = 1\r\n        If | Then\r\n            \r\n        End If" + end},
        // An empty module: one indent step, as everywhere outside a procedure.
        {"If Then", {}, "|", "    If | Then\r\n        \r\n    End If"},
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

// More ElseIf branches than an Integer holds is an overflow, reported; nothing is written.
TEST_F(Statements, IfBlockWithTooManyBranches) {
    auto t = fresh("Sub A()\r\n    |\r\nEnd Sub");
    user.expectInputBox("40000");
    bq::IfCodeInsert("If Then Else If");
    EXPECT_EQ(t.code("Module1"), "Sub A()\r\n    \r\nEnd Sub");
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].rfind("6: ", 0), 0u);
    EXPECT_NE(reports()[0].find("basQuorvan.IfCodeInsert"), std::string::npos);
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
        // An empty module.
        {"While", "|", "    While |\r\n        \r\n    Wend"},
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
