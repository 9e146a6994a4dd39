// The commands that edit around the caret, run through the dispatcher as the
// menu runs them: comment lines over a table of selections, error handling
// for a Sub, a Function and a Property (once only), and file and folder names
// from their dialogs.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/vb/Encoding.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBProject.h"
#include "src/base/DefaultFiles.h"
#include "src/base/modCodeFolders.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/commands/basQuorvan.h"
#include "tests/commands/QuorvanFixture.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/CompileCheck.h"
#include "tests/support/Golden.h"

using namespace quorvix;

namespace {

class Edits : public quorvantest::QuorvanTest {
protected:
    // Puts marked code into basMain and shows its pane with that selection.
    void reset(const std::string& marked) {
        std::string text = marked;
        qvtest::TestVbe::Selection sel;
        qvtest::TestVbe::takeMarkers(text, sel);
        auto module = t->module("basMain");
        if (module->CountOfLines() > 0) module->DeleteLines(1, module->CountOfLines());
        if (!text.empty()) module->InsertLines(1, text);
        t->pane("basMain")->Show();
        t->pane("basMain")->SetSelection(sel.startLine, sel.startColumn, sel.endLine, sel.endColumn);
    }
    void run(const std::string& command, std::string dataType = "") { basQuorvan::QuorvanHandle(command, dataType); }
    long components() { return t->project()->VBComponents()->Count(); }
};

// ---- comment lines -------------------------------------------------------------

TEST_F(Edits, CommentLinesGoInAndOutOverTheSelection) {
    start(qvtest::TestVbe().withStdModule("basMain", "Sub Run()\r\nEnd Sub"));
    struct Case {
        const char* what;
        const char* before;   // with "|" or "[[...]]"
        const char* added;    // after "Comment Lines Add"
        const char* removed;  // after "Comment Lines Remove" on that
    } cases[] = {
        {"part of one line", "Sub Run()\r\n    [[x = 1]]\r\n    y = 2\r\nEnd Sub",
         "Sub Run()\r\n'   [[ x = 1]]\r\n    y = 2\r\nEnd Sub", "Sub Run()\r\n    [[x = 1]]\r\n    y = 2\r\nEnd Sub"},
        {"several lines", "Sub Run()\r\n[[    x = 1\r\n    y = 2]]\r\nEnd Sub",
         "Sub Run()\r\n[['    x = 1\r\n'    y = 2]]\r\nEnd Sub", "Sub Run()\r\n[[    x = 1\r\n    y = 2]]\r\nEnd Sub"},
        {"ending before a line", "Sub Run()\r\n[[    x = 1\r\n    y = 2\r\n]]End Sub",
         "Sub Run()\r\n[['    x = 1\r\n'    y = 2\r\n]]End Sub", "Sub Run()\r\n[[    x = 1\r\n    y = 2\r\n]]End Sub"},
        {"a bare caret keeps its column", "Sub Run()\r\n    x =| 1\r\nEnd Sub", "Sub Run()\r\n'    x |= 1\r\nEnd Sub",
         "Sub Run()\r\n    x =| 1\r\nEnd Sub"},
        {"an empty line", "Sub Run()\r\n|\r\nEnd Sub", "Sub Run()\r\n|'\r\nEnd Sub", "Sub Run()\r\n|\r\nEnd Sub"},
        {"a comment line is commented twice", "Sub Run()\r\n[[    ' note\r\n]]End Sub",
         "Sub Run()\r\n[['    ' note\r\n]]End Sub", "Sub Run()\r\n[[    ' note\r\n]]End Sub"},
        // A statement continued over lines goes whole, wherever the selection
        // begins or ends in it.
        {"the second line of a continued statement", "Sub Run()\r\n    x = 1 + _\r\n[[        2]]\r\nEnd Sub",
         "Sub Run()\r\n[['    x = 1 + _\r\n'        2\r\n]]End Sub",
         "Sub Run()\r\n[[    x = 1 + _\r\n        2\r\n]]End Sub"},
        {"a caret on the first line of a continued statement",
         "Sub Run()\r\n    x = |1 + _\r\n        2\r\n    y = 3\r\nEnd Sub",
         "Sub Run()\r\n[['    x = 1 + _\r\n'        2\r\n]]    y = 3\r\nEnd Sub",
         "Sub Run()\r\n[[    x = 1 + _\r\n        2\r\n]]    y = 3\r\nEnd Sub"},
        {"a selection ending inside a continued statement",
         "Sub Run()\r\n[[    y = 3\r\n    MsgBox _\r\n        \"a\"]], _\r\n        \"b\"\r\nEnd Sub",
         "Sub Run()\r\n[['    y = 3\r\n'    MsgBox _\r\n'        \"a\", _\r\n'        \"b\"\r\n]]End Sub",
         "Sub Run()\r\n[[    y = 3\r\n    MsgBox _\r\n        \"a\", _\r\n        \"b\"\r\n]]End Sub"},
        {"a continued statement ending the module", "    x = 1 + _\r\n        |2", "[['    x = 1 + _\r\n'        2]]",
         "[[    x = 1 + _\r\n        2]]"},
        {"a line below a continued one is no part of it",
         "Sub Run()\r\n    x = 1 + _\r\n        2\r\n    [[y = 3]]\r\nEnd Sub",
         "Sub Run()\r\n    x = 1 + _\r\n        2\r\n'   [[ y = 3]]\r\nEnd Sub",
         "Sub Run()\r\n    x = 1 + _\r\n        2\r\n    [[y = 3]]\r\nEnd Sub"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset(c.before);
        run("Comment Lines Add");
        EXPECT_EQ(code("basMain"), c.added);
        run("Comment Lines Remove");
        EXPECT_EQ(code("basMain"), c.removed);
    }
    EXPECT_EQ(reported(), "");
}

TEST_F(Edits, RemovingTakesOnlyALeadingApostrophe) {
    start(qvtest::TestVbe().withStdModule("basMain", "Sub Run()\r\nEnd Sub"));
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        // The indentation before the mark stays; a second mark stays.
        {"[[    ' note\r\n'' twice\r\n]]End Sub", "[[     note\r\n' twice\r\n]]End Sub"},
        // A trailing comment, a Rem and plain code are not comment marks here.
        {"[[    x = 1 ' why\r\nRem old\r\n    y = 2]]", "[[    x = 1 ' why\r\nRem old\r\n    y = 2]]"},
        // The last line loses its mark: the selection's end moves left with it.
        {"[[' x = 1]]", "[[ x = 1]]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        reset(c.before);
        run("Comment Lines Remove");
        EXPECT_EQ(code("basMain"), c.after);
    }
    EXPECT_EQ(reported(), "");
}

// ---- error handling --------------------------------------------------------------

const char* kEditsSub =
    "Option Explicit\r\n"
    "\r\n"
    "Public Sub Save()\r\n"
    "    Dim x As Long\r\n"
    "    x = 1|\r\n"
    "End Sub\r\n"
    "\r\n"
    "Public Function Calc(ByVal a As Long) As Long\r\n"
    "    Calc = a * 2\r\n"
    "End Function\r\n"
    "\r\n"
    "Public Property Get Name() As String\r\n"
    "    Name = \"x\"\r\n"
    "End Property\r\n"
    "\r\n"
    "Public Sub Handled()\r\n"
    "    On Error GoTo handleerror\r\n"
    "    x = 2\r\n"
    "    Exit Sub\r\n"
    "HandleError:\r\n"
    "    Resume Next\r\n"
    "End Sub";

TEST_F(Edits, ErrorHandlingWrapsEachProcedureOnce) {
    start(qvtest::TestVbe().withStdModule("basMain", kEditsSub));
    const long before = components();
    auto caretIn = [&](const std::string& procedure) {
        auto module = t->module("basMain");
        long kind = procedure == "Name" ? 3 : 0;
        const long body = module->ProcBodyLine(procedure, kind);
        t->pane("basMain")->SetSelection(body + 1, 5, body + 1, 5);
    };
    for (const char* procedure : {"Save", "Calc", "Name"}) {
        SCOPED_TRACE(procedure);
        caretIn(procedure);
        run("ErrorHandling", "");
        const std::string once = t->code("basMain");
        caretIn(procedure);
        user.expectMsgBox(std::string("The procedure \"") + procedure +
                          "\" has its error handler already (the label \"HandleError:\").");
        run("ErrorHandling", "");
        EXPECT_EQ(t->code("basMain"), once);
    }
    caretIn("Handled");
    const std::string handled = t->code("basMain");
    user.expectMsgBox("The procedure \"Handled\" has its error handler already");
    run("ErrorHandling", "");
    EXPECT_EQ(t->code("basMain"), handled);
    EXPECT_EQ(reported(), "");
    // The error-handling module came in once.
    EXPECT_EQ(components(), before + 1);
    const std::string text = t->code("basMain");
    qvtest::expectBlocksClosed(text);
    qvtest::expectGolden(text, "tests/golden/commands/error_handling_sub_function_property.expected.bas");
}

// A procedure with a handler of its own (an On Error GoTo to a label it has)
// has its handler already: the add-in's On Error line below the user's would
// take over and the user's handler would never run again. Refused in words,
// the module as it was. "On Error Resume Next", "On Error GoTo 0", and a jump
// that stands in a comment or a string, are no handler: the handler goes in.
TEST_F(Edits, AProceduresOwnHandlerIsKept) {
    const struct {
        const char* body;
        const char* label;  // "" when the handler is added
    } cases[] = {
        {"    On Error GoTo Oops\r\n    Beep\r\n    Exit Sub\r\nOops:\r\n    Resume Next\r\n", "Oops:"},
        {"    on error goto OOPS\r\n    Beep\r\n    Exit Sub\r\noops: Resume Next\r\n", "oops:"},
        {"    If True Then On Error GoTo CouldNotStart\r\n    Beep\r\nCouldNotStart:\r\n", "CouldNotStart:"},
        {"    Dim x As Long: On Error GoTo 100\r\n    Beep\r\n    Exit Sub\r\n100 Resume Next\r\n", "100"},
        {"    On Error Resume Next\r\n    Beep\r\n", ""},
        {"    On Error GoTo 0\r\n    Beep\r\n", ""},
        {"    ' On Error GoTo Oops\r\n    Debug.Print \"On Error GoTo Oops\"\r\nOops:\r\n    Beep\r\n", ""},
    };
    std::string module = "Option Explicit\r\n";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        module += "\r\nPublic Sub P" + std::to_string(i) + "()\r\n" + cases[i].body + "End Sub\r\n";
    start(qvtest::TestVbe().withStdModule("basMain", module));
    t->pane("basMain")->Show();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.body);
        const std::string name = "P" + std::to_string(i);
        const long header = t->module("basMain")->ProcBodyLine(name, 0);
        t->pane("basMain")->SetSelection(header, 1, header, 1);
        const std::string before = t->code("basMain");
        if (*c.label)
            user.expectMsgBox("The procedure \"" + name + "\" has its error handler already (the label \"" + c.label +
                              "\").");
        run("ErrorHandling", "");
        EXPECT_EQ(user.pending(), 0u);
        auto procedure = t->module("basMain");
        const std::string text = procedure->Lines(procedure->ProcBodyLine(name, 0), procedure->ProcCountLines(name, 0));
        if (*c.label)
            EXPECT_EQ(t->code("basMain"), before);
        else
            EXPECT_NE(text.find("On Error GoTo HandleError"), std::string::npos) << text;
    }
    qvtest::expectBlocksClosed(t->code("basMain"));
    EXPECT_EQ(reported(), "");
}

// Real modules leave a procedure from inside blocks: the handler's exit and
// error lines go after the body, before the End line, and never between an
// Exit and its End If, Next or End Select. A top-level Exit still takes the
// handler's lines before it. A procedure named B keeps "basMain" whole in
// the handler's message (the module constant is off here).
TEST_F(Edits, ErrorHandlingGoesAfterTheBodyWhateverBlocksHoldAnExit) {
    start(qvtest::TestVbe().withStdModule("basMain",
                                          "Option Explicit\r\n"
                                          "\r\n"
                                          "Public Function G(ByVal a As Boolean) As Boolean\r\n"
                                          "    If a Then\r\n"
                                          "        G = False\r\n"
                                          "        Exit Function\r\n"
                                          "    End If\r\n"
                                          "    G = True\r\n"
                                          "End Function\r\n"
                                          "\r\n"
                                          "Public Sub Scan(ByVal n As Long)\r\n"
                                          "    Dim i As Long\r\n"
                                          "    For i = 1 To n\r\n"
                                          "        Select Case i\r\n"
                                          "            Case 3: Exit Sub\r\n"
                                          "        End Select\r\n"
                                          "    Next i\r\n"
                                          "End Sub\r\n"
                                          "\r\n"
                                          "Public Sub B(ByVal a As Boolean)\r\n"
                                          "    If a Then\r\n"
                                          "        Beep\r\n"
                                          "    End If\r\n"
                                          "    Exit Sub\r\n"
                                          "End Sub"));
    g().gSettings[10] = vb::Variant(false);
    for (const char* procedure : {"G", "Scan", "B"}) {
        long kind = 0;
        const long body = t->module("basMain")->ProcBodyLine(procedure, kind);
        t->pane("basMain")->Show();
        t->pane("basMain")->SetSelection(body + 1, 5, body + 1, 5);
        run("ErrorHandling", "");
    }
    const std::string text = t->code("basMain");
    qvtest::expectBlocksClosed(text);
    qvtest::expectGolden(text, "tests/golden/commands/error_handling_exit_in_blocks.expected.bas");
    EXPECT_EQ(reported(), "");
}

// Real code declares a procedure in #If branches (VBA7's LongPtr) and
// leaves it from inside one: the name constant and the On Error line go
// below the branches' #End If, where both builds run them, and the handler's
// labels after the body, where both builds have them ("Label not defined"
// otherwise).
TEST_F(Edits, ErrorHandlingStaysOutOfIfBranches) {
    start(qvtest::TestVbe().withStdModule("basMain",
                                          "Option Explicit\r\n"
                                          "\r\n"
                                          "#If VBA7 Then\r\n"
                                          "Public Function Ptr() As LongPtr\r\n"
                                          "#Else\r\n"
                                          "Public Function Ptr() As Long\r\n"
                                          "#End If\r\n"
                                          "    Ptr = 0\r\n"
                                          "End Function\r\n"
                                          "\r\n"
                                          "Public Sub Run(ByVal a As Boolean)\r\n"
                                          "    #If DEBUG_ Then\r\n"
                                          "    If a Then Beep\r\n"
                                          "    Exit Sub\r\n"
                                          "    #End If\r\n"
                                          "    Beep\r\n"
                                          "End Sub"));
    for (const char* procedure : {"Ptr", "Run"}) {
        long kind = 0;
        const long body = t->module("basMain")->ProcBodyLine(procedure, kind);
        t->pane("basMain")->Show();
        // Ptr: the caret on its body's first line, below the branches.
        const long line = std::string(procedure) == "Ptr" ? body + 4 : body + 1;
        t->pane("basMain")->SetSelection(line, 5, line, 5);
        run("ErrorHandling", "");
    }
    const std::string text = t->code("basMain");
    EXPECT_NE(text.find("#End If\r\n    Const cstrProcedure = \"Ptr\"\r\n    On Error GoTo HandleError\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("    #End If\r\n    Beep\r\nHandleExit:"), std::string::npos) << text;
    EXPECT_EQ(qvtest::describe(qvtest::compileCheck(text)), "");
    qvtest::expectGolden(text, "tests/golden/commands/error_handling_if_branches.expected.bas");
    EXPECT_EQ(reported(), "");
}

// The caret on a procedure's own lines names it: its declaration, a
// continued declaration's line, the #If, #Else and second declaration of
// twin headers and its End line give what the caret in its body gives. The
// comments above a declaration, between two procedures, and the
// declarations section name none: that is said, and nothing is written.
TEST_F(Edits, ErrorHandlingTakesTheProcedureOfItsDeclarationAndEndLines) {
    const std::string module =
        "Option Explicit\r\n"                                   // 1
        "\r\n"                                                  // 2
        "' Pads a text.\r\n"                                    // 3
        "Public Function PadRight(ByVal Text As String, _\r\n"  // 4
        "        ByVal Width As Integer) As String\r\n"         // 5
        "    PadRight = Left$(Text, Width)\r\n"                 // 6
        "End Function\r\n"                                      // 7
        "\r\n"                                                  // 8
        "' A pointer.\r\n"                                      // 9
        "#If VBA7 Then\r\n"                                     // 10
        "Public Function Ptr() As LongPtr\r\n"                  // 11
        "#Else\r\n"                                             // 12
        "Public Function Ptr() As Long\r\n"                     // 13
        "#End If\r\n"                                           // 14
        "    Ptr = 0\r\n"                                       // 15
        "End Function";                                         // 16
    start(qvtest::TestVbe().withStdModule("basMain", module));
    auto handled = [&](long line, long column) {
        reset(module);
        t->pane("basMain")->SetSelection(line, column, line, column);
        run("ErrorHandling", "");
        return t->code("basMain");
    };
    // What the caret in each body gives.
    const std::string padRight = handled(6, 5);
    const std::string ptr = handled(15, 5);
    ASSERT_NE(padRight.find("Const cstrProcedure = \"PadRight\""), std::string::npos) << padRight;
    ASSERT_NE(ptr.find("Const cstrProcedure = \"Ptr\""), std::string::npos) << ptr;
    EXPECT_EQ(qvtest::describe(qvtest::compileCheck(padRight)), "");
    EXPECT_EQ(qvtest::describe(qvtest::compileCheck(ptr)), "");
    const struct {
        const char* what;
        long line, column;
        const std::string* expected;  // nullptr: refused
    } cases[] = {
        {"the declaration line", 4, 12, &padRight},
        {"the declaration's start", 4, 1, &padRight},
        {"a continued declaration's line", 5, 20, &padRight},
        {"the End line", 7, 5, &padRight},
        {"the End line's start", 7, 1, &padRight},
        {"the #If of twin declarations", 10, 3, &ptr},
        {"the first twin declaration", 11, 20, &ptr},
        {"their #Else", 12, 1, &ptr},
        {"the second twin declaration", 13, 20, &ptr},
        {"their #End If", 14, 4, &ptr},
        {"Ptr's End line", 16, 3, &ptr},
        {"the comment above a declaration", 3, 5, nullptr},
        {"the blank line between two procedures", 8, 1, nullptr},
        {"the comment above twin declarations", 9, 5, nullptr},
        {"the declarations section", 1, 3, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.expected)
            user.expectMsgBox(
                "Error handling is added to the procedure at the caret: place the caret on a procedure, from its "
                "declaration to its End line, and run the command again.");
        const std::string text = handled(c.line, c.column);
        EXPECT_EQ(user.pending(), 0u);
        const std::string expected = c.expected ? *c.expected : std::string(module);
        EXPECT_EQ(text, expected);
    }
    EXPECT_EQ(reported(), "");
}

// A module written outside the editor keeps its keywords' case: the End line
// is "end sub" in any case, and the handler goes before it, not before the
// last "End With" in mid-body (the statements after it would no longer run).
TEST_F(Edits, ErrorHandlingFindsAnEndLineInAnyCase) {
    start(qvtest::TestVbe().withStdModule("basMain",
                                          "Public Sub Work()\r\n"
                                          "    With New Collection\r\n"
                                          "        .Add 1\r\n"
                                          "    End With\r\n"
                                          "    Beep\r\n"
                                          "end sub"));
    g().gSettings[10] = vb::Variant(false);
    t->pane("basMain")->Show();
    t->pane("basMain")->SetSelection(3, 9, 3, 9);
    run("ErrorHandling", "");
    const std::string text = t->code("basMain");
    EXPECT_NE(text.find("    End With\r\n    Beep\r\nHandleExit:\r\n    Exit Sub\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    Resume HandleExit\r\nend sub"), std::string::npos) << text;
    qvtest::expectBlocksClosed(text);
    EXPECT_EQ(reported(), "");
}

// The procedure-name constant is not declared twice (a commented-out one does
// not count); without the module-constant setting no module constant comes
// in; a template that jumps to its exit label only goes in once too (its On
// Error GoTo to a label of the procedure is a handler).
TEST_F(Edits, ErrorHandlingAddsOnlyWhatIsMissing) {
    start(qvtest::TestVbe().withStdModule("basMain",
                                          "Public Sub Alpha()\r\n"
                                          "    Const cstrProcedure = \"Alpha\"\r\n"
                                          "    x = 1\r\n"
                                          "End Sub\r\n"
                                          "\r\n"
                                          "Public Sub Beta()\r\n"
                                          "    ' Const cstrProcedure = \"Beta\"\r\n"
                                          "    x = 2\r\n"
                                          "End Sub\r\n"
                                          "\r\n"
                                          "Public Sub Gamma()\r\n"
                                          "    x = 3\r\n"
                                          "End Sub"));
    g().gSettings[10] = vb::Variant(false);
    auto count = [](const std::string& text, const std::string& part) {
        long n = 0;
        for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++n;
        return n;
    };
    auto caretIn = [&](const std::string& procedure) {
        long kind = 0;
        const long body = t->module("basMain")->ProcBodyLine(procedure, kind);
        t->pane("basMain")->Show();
        t->pane("basMain")->SetSelection(body + 1, 5, body + 1, 5);
    };
    caretIn("Alpha");
    run("ErrorHandling", "");
    caretIn("Beta");
    run("ErrorHandling", "");
    std::string text = t->code("basMain");
    EXPECT_EQ(count(text, "    Const cstrProcedure = \"Alpha\""), 1) << text;
    EXPECT_EQ(count(text, "\r\n    Const cstrProcedure = \"Beta\""), 1) << text;
    EXPECT_EQ(count(text, "cstrModule As String"), 0) << text;
    EXPECT_EQ(count(text, "ErrorHandle Err.Number, Err.Description, \"basMain.\" & cstrProcedure"), 2) << text;

    for (int round = 0; round < 2; ++round) {
        caretIn("Gamma");
        if (round == 1)
            user.expectMsgBox("The procedure \"Gamma\" has its error handler already (the label \"HandleExit:\").");
        run("ErrorHandling", "On Error GoTo ExitLabel");
    }
    text = t->code("basMain");
    EXPECT_EQ(count(text, "HandleExit:"), 3) << text;
    EXPECT_EQ(count(text, "On Error GoTo HandleExit"), 1) << text;
    qvtest::expectBlocksClosed(text);
    EXPECT_EQ(reported(), "");
}

// A handler template that would leave the procedure not compiling (a field
// nothing fills, an include not read, no label for its own On Error GoTo,
// bytes no module holds) writes nothing and says which file and why; the
// stock handlers go in as ever.
TEST_F(Edits, ErrorHandlingFromADamagedTemplateWritesNothing) {
    start(qvtest::TestVbe().withStdModule("basMain", "Sub Run()\r\n    x = 1|\r\nEnd Sub"));
    const std::string folder = modCodeFolders::ErrorHandlersFolder();
    const std::string stock = DefaultFiles::errorHandlerTemplates().front().second;
    const struct {
        const char* what;
        std::string bytes;
        const char* said;
    } cases[] = {
        {"an unknown placeholder", vb::Replace(stock, "Resume {HANDLEEXITLABEL}", "Resume {UNKNOWNFIELD}"),
         "its field {UNKNOWNFIELD} cannot be filled"},
        {"a placeholder without its brace", vb::Replace(stock, "GoTo {HANDLEERRORLABEL}", "GoTo {HANDLEERRORLABEL"),
         "its field {HANDLEERRORLABEL cannot be filled: it has no closing brace on its line"},
        {"an include of no file", "{INCLUDE nothere.bas}\r\n" + stock,
         "its field {INCLUDE nothere.bas} cannot be filled"},
        {"no label for its own On Error GoTo", vb::Replace(stock, "{HANDLEERRORLABEL}:", ""),
         "\"On Error GoTo HandleError\" jumps to a label the handler does not have"},
        {"UTF-16", "\xFF\xFE" + vb::toUtf16Le(stock), "UTF-16"},
        {"a NUL byte", vb::Replace(stock, "Exit {PROCEDURETYPE}", std::string("Exit {PROCEDURETYPE}\0", 21)),
         "holds a NUL character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put(folder + "\\Damaged.bas", c.bytes);
        user.expectMsgBox("The error handler \"Damaged\" (" + folder + "\\Damaged.bas) cannot be used: ");
        run("ErrorHandling", "Damaged");
        EXPECT_EQ(code("basMain"), "Sub Run()\r\n    x = 1|\r\nEnd Sub");
        EXPECT_NE(user.prompts().back().find(c.said), std::string::npos) << user.prompts().back();
        EXPECT_EQ(t->project()->VBComponents()->Count(), 1);
    }
    EXPECT_EQ(user.pending(), 0u);
    for (const auto& [name, text] : DefaultFiles::errorHandlerTemplates()) {
        SCOPED_TRACE(name);
        reset("Sub Run()\r\n    x = 1|\r\nEnd Sub");
        run("ErrorHandling", vb::Left(name, vb::Len(name) - 4));
        qvtest::expectBlocksClosed(t->code("basMain"));
        EXPECT_EQ(t->code("basMain").find('{'), std::string::npos) << t->code("basMain");
    }
    EXPECT_EQ(reported(), "");
}

// A stored error-handling procedure named Err (VBA's own object, which it
// would hide) is refused as the settings are read: the default is used, so
// the "Message Box" handler, whose Err.Number and Err.Description call no
// procedure, brings in no module. (Error is a name a procedure may bear: the
// handler calls it with Call.)
TEST_F(Edits, MessageBoxHandlerImportsNoModuleForErr) {
    start(qvtest::TestVbe().withStdModule("basMain", "Sub Run()\r\n    x = 1|\r\nEnd Sub"));
    const std::string usr = get(inAddin("qrnusr.ini"));
    for (const char* name : {"Err"}) {
        SCOPED_TRACE(name);
        std::string text = usr;
        const auto at = text.find("\r\nErrorHandle Procedure=");
        text.replace(at, text.find("\r\n", at + 2) - at, std::string("\r\nErrorHandle Procedure=") + name);
        put(inAddin("qrnusr.ini"), text);
        clearReports();
        bool ask = false;
        modIniVarsQuorvan::InitializeGlobalVars(ask);
        EXPECT_NE(reported().find("\"ErrorHandle Procedure\""), std::string::npos) << reported();
        EXPECT_EQ(modIniVarsQuorvan::settingText(modIniVarsQuorvan::kSettingErrorHandleProcedure), "ErrorHandle");
        reset("Sub Run()\r\n    x = 1|\r\nEnd Sub");
        run("ErrorHandling", "Message Box");
        EXPECT_NE(t->code("basMain").find("MsgBox \"Error \" & Err.Number"), std::string::npos) << t->code("basMain");
        EXPECT_EQ(components(), 1);
    }
}

// The name constants the handler uses are declared only where their names
// are free: an argument or a local of the procedure-name constant's name, a
// module variable of the module-name constant's name (each then declared a
// second time) is said, and nothing is written. A constant of that name
// already there serves.
TEST_F(Edits, ErrorHandlingDeclaresNoNameConstantTwice) {
    start(qvtest::TestVbe()
              .withStdModule("basMain",
                             "Option Explicit\r\n\r\n"
                             "Public Sub Alpha(ByVal cstrProcedure As String)\r\n    x = 1\r\nEnd Sub\r\n\r\n"
                             "Public Sub Beta()\r\n    Dim CSTRPROCEDURE As Long\r\n    x = 2\r\nEnd Sub\r\n\r\n"
                             "Public Sub Gamma()\r\n    Const cstrProcedure As String = \"Gamma\"\r\n    x = 3\r\n"
                             "End Sub")
              .withStdModule("basVars",
                             "Option Explicit\r\nPrivate cstrModule As String\r\n\r\n"
                             "Public Sub Delta()\r\n    x = 4\r\nEnd Sub"));
    const struct {
        const char* module;
        const char* procedure;
        const char* message;  // "" when the handler goes in
    } cases[] = {
        {"basMain", "Alpha",
         "The procedure \"Alpha\" declares cstrProcedure already, as an argument or a variable: the procedure-name "
         "constant cstrProcedure (Settings, Procedure Name Constant) cannot be declared there."},
        {"basMain", "Beta", "The procedure \"Beta\" declares cstrProcedure already"},
        {"basVars", "Delta",
         "Module basVars declares cstrModule already, as a variable: the module-name constant cstrModule (Settings, "
         "Module Name Constant) cannot be declared there."},
        {"basMain", "Gamma", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.procedure);
        long kind = 0;
        const long body = t->module(c.module)->ProcBodyLine(c.procedure, kind);
        t->pane(c.module)->Show();
        t->pane(c.module)->SetSelection(body + 1, 5, body + 1, 5);
        const std::string before = t->code(c.module);
        if (!std::string(c.message).empty()) user.expectMsgBox(c.message);
        run("ErrorHandling", "");
        EXPECT_EQ(user.pending(), 0u);
        const std::string text = t->code(c.module);
        if (!std::string(c.message).empty()) {
            EXPECT_EQ(text, before);
        } else {
            EXPECT_EQ(text.find("Const cstrProcedure"), text.rfind("Const cstrProcedure")) << text;
            EXPECT_NE(text.find("HandleError:"), std::string::npos) << text;
            qvtest::expectBlocksClosed(text);
        }
    }
    EXPECT_EQ(reported(), "");
}

// The handler calls the error-handling procedure by its bare name: a name
// the procedure, its module or another standard module declares (publicly)
// is what the call would reach. Each is said, and nothing is written; a
// private one of another module is no obstacle.
TEST_F(Edits, ErrorHandlingRefusesWhereItsCallReachesAnotherProcedure) {
    start(qvtest::TestVbe()
              .withStdModule("basSub",
                             "Option Explicit\r\n\r\nPrivate Sub ErrorHandle()\r\nEnd Sub\r\n\r\n"
                             "Public Sub Run()\r\n    x = 1\r\nEnd Sub")
              .withStdModule("basVar",
                             "Option Explicit\r\nPrivate ErrorHandle As Long\r\n\r\n"
                             "Public Sub Run()\r\n    x = 1\r\nEnd Sub")
              .withStdModule("basArg",
                             "Option Explicit\r\n\r\n"
                             "Public Sub Run(ByVal errorhandle As Long)\r\n    x = 1\r\nEnd Sub")
              .withStdModule("basMath",
                             "Option Explicit\r\n\r\n"
                             "Public Function Total(ByVal a As Long, ByVal b As Long) As Long\r\n"
                             "    Total = a + b\r\nEnd Function")
              .withStdModule("basMain", "Option Explicit\r\n\r\nPublic Sub Run()\r\n    x = 1\r\nEnd Sub"));
    const struct {
        const char* procedureSetting;  // the Settings' ErrorHandle Procedure
        const char* module;
        const char* message;  // "" when the handler goes in
    } cases[] = {
        {"ErrorHandle", "basSub",
         "The error handler calls ErrorHandle (Settings, ErrorHandle Procedure) of module basErrorHandle, but module "
         "basSub declares ErrorHandle itself, as a procedure or another declaration: the call would not reach the "
         "error-handling procedure. Rename that one, or name another procedure in the Settings."},
        {"ErrorHandle", "basVar", "but module basVar declares ErrorHandle itself, as a variable"},
        {"ErrorHandle", "basArg", "but the procedure declares ErrorHandle itself, as an argument or a variable"},
        {"Total", "basMain", "but module basMath has a Public Total of its own, as a procedure or another declaration"},
        // basSub's private one does not reach basMain.
        {"ErrorHandle", "basMain", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.procedureSetting) + " " + c.module);
        g().gSettings[5] = vb::Variant(std::string(c.procedureSetting));
        long kind = 0;
        const long body = t->module(c.module)->ProcBodyLine("Run", kind);
        t->pane(c.module)->Show();
        t->pane(c.module)->SetSelection(body + 1, 5, body + 1, 5);
        const auto before = components();
        const std::string text = t->code(c.module);
        if (!std::string(c.message).empty()) user.expectMsgBox(c.message);
        run("ErrorHandling", "");
        EXPECT_EQ(user.pending(), 0u);
        if (!std::string(c.message).empty()) {
            EXPECT_EQ(t->code(c.module), text);
            EXPECT_EQ(components(), before);
        } else {
            EXPECT_NE(t->code(c.module).find(std::string("    ") + c.procedureSetting + " Err.Number"),
                      std::string::npos)
                << t->code(c.module);
        }
    }
    g().gSettings[5] = vb::Variant(std::string("ErrorHandle"));
    EXPECT_EQ(reported(), "");
}

// The handler calls the error-handling procedure, which comes with its module
// from the template when the project lacks it. Where the module cannot come
// (its template gone, empty, a folder, a line VBA refuses, or a module of its
// name the project has already, which the editor would import beside as
// "basText1"), no call is written: it is said why, each time, and the
// project stays as it was.
TEST_F(Edits, ErrorHandlingWritesNoCallOfAProcedureThatCannotCome) {
    start(qvtest::TestVbe()
              .withStdModule("basMain", "Option Explicit\r\n\r\nPublic Sub Run()\r\n    x = 1\r\nEnd Sub")
              .withStdModule("basText", "Option Explicit\r\n\r\nPublic Sub Show()\r\nEnd Sub"));
    const std::string file = modCodeFolders::ErrorHandleFile();
    const std::string stock = DefaultFiles::errorHandleModuleText();
    const std::string said = "The error handler calls ErrorHandle (Settings, ErrorHandle Procedure) of module ";
    const struct {
        const char* what;
        std::function<void()> arrange;
        const char* why;
    } cases[] = {
        {"template deleted", [&] { std::filesystem::remove(linux(file)); },
         "basErrorHandle, which the project does not have, and the error-handling module cannot be added: its "
         "template cannot be read: there is no file"},
        {"template empty", [&] { put(file, ""); }, " is empty"},
        {"template a folder",
         [&] {
             std::filesystem::remove(linux(file));
             std::filesystem::create_directories(linux(file));
         },
         "is a folder, not a file"},
        {"a line past 1,023 characters", [&] { put(file, stock + "' " + std::string(1100, 'x') + "\r\n"); },
         "holds 1102 characters, and VBA takes at most 1023 on a line"},
        {"a module of its name there already",
         [&] { g().gSettings[modIniVarsQuorvan::kSettingErrorHandleModule] = vb::Variant(std::string("basText")); },
         "the project has a module basText of its own"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(linux(file));
        put(file, stock);
        g().gSettings[modIniVarsQuorvan::kSettingErrorHandleModule] = vb::Variant(std::string("basErrorHandle"));
        c.arrange();
        // Said at every try, the second as the first.
        for (int attempt = 0; attempt < 2; ++attempt) {
            long kind = 0;
            const long body = t->module("basMain")->ProcBodyLine("Run", kind);
            t->pane("basMain")->Show();
            t->pane("basMain")->SetSelection(body + 1, 5, body + 1, 5);
            const std::string before = t->code("basMain");
            user.expectMsgBox(said);
            run("ErrorHandling", "");
            EXPECT_EQ(user.pending(), 0u);
            ASSERT_FALSE(user.prompts().empty());
            EXPECT_NE(user.prompts().back().find(c.why), std::string::npos) << user.prompts().back();
            EXPECT_EQ(t->code("basMain"), before);
            EXPECT_EQ(components(), 2);
        }
    }
    // With its template back the module comes, under its own name.
    std::filesystem::remove_all(linux(file));
    put(file, stock);
    g().gSettings[modIniVarsQuorvan::kSettingErrorHandleModule] = vb::Variant(std::string("basErrorHandle"));
    run("ErrorHandling", "");
    EXPECT_EQ(components(), 3);
    EXPECT_NE(t->code("basMain").find("    ErrorHandle Err.Number"), std::string::npos) << t->code("basMain");
    EXPECT_EQ(t->project()->VBComponents()->Item(3)->Name(), "basErrorHandle");
    EXPECT_EQ(reported(), "");
}

// The module-name constant goes below the module's Option statements, however
// many comment and blank lines its header puts above them (a real header's
// shape): above Option Explicit the module would not compile.
TEST_F(Edits, ErrorHandlingDeclaresTheModuleConstantBelowTheOptions) {
    start(qvtest::TestVbe().withStdModule("basMain", ""));
    const std::string body = "\r\nPublic Sub Calc()\r\n    Beep|\r\nEnd Sub";
    const std::string constant = "Private Const cstrModule As String = \"basMain\"";
    const struct {
        const char* header;
        const char* expected;  // the header with the constant (#) and the blank line above Calc
    } cases[] = {
        {"' header comment\r\n\r\nOption Explicit\r\n", "' header comment\r\n\r\nOption Explicit\r\n#\r\n\r\n"},
        {"' header comment\r\n\r\nOption Explicit\r\nOption Compare Text\r\n",
         "' header comment\r\n\r\nOption Explicit\r\nOption Compare Text\r\n#\r\n\r\n"},
        {"'---\r\n' basMain\r\n'---\r\n\r\n\r\nOption Compare Text\r\n\r\noption explicit\r\n\r\n"
         "Private mlngRows As Long\r\n",
         "'---\r\n' basMain\r\n'---\r\n\r\n\r\nOption Compare Text\r\n\r\noption explicit\r\n#\r\n\r\n"
         "Private mlngRows As Long\r\n\r\n"},
        // Without declarations the module's first line, as ever.
        {"' header comment\r\n\r\n", "#\r\n' header comment\r\n\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        reset(c.header + body);
        run("ErrorHandling", "");
        const std::string text = t->code("basMain");
        EXPECT_EQ(text.substr(0, text.find("Public Sub Calc()")), vb::Replace(c.expected, "#", constant)) << text;
        EXPECT_EQ(qvtest::describe(qvtest::compileCheck(text)), "") << text;
    }
    EXPECT_EQ(reported(), "");
}

// ---- file and folder names -------------------------------------------------------

TEST_F(Edits, FileAndFolderNamesGoInAsStringLiterals) {
    start(qvtest::TestVbe().withStdModule("basMain", "Sub Run()\r\nEnd Sub"));
    reset("Sub Run()\r\n    Open | For Input As #1\r\nEnd Sub");
    user.expectFileDialog("C:\\Data\\orders.txt");
    run("Filename");
    EXPECT_EQ(code("basMain"), "Sub Run()\r\n    Open \"C:\\Data\\orders.txt\"| For Input As #1\r\nEnd Sub");
    ASSERT_EQ(user.fileDialogs().size(), 1u);
    EXPECT_EQ(user.fileDialogs().back().title, "Select File");

    // A selection over several lines goes as a whole; a drive's root keeps
    // its backslash.
    reset("Sub Run()\r\n    ChDir [[\"x\"\r\n    y = 1]]\r\nEnd Sub");
    user.expectFolderDialog("C:\\");
    run("Folder");
    EXPECT_EQ(code("basMain"), "Sub Run()\r\n    ChDir \"C:\\\"|\r\nEnd Sub");

    // Cancel changes nothing.
    const std::string before = code("basMain");
    user.expectFileDialogCancel();
    run("Filename");
    user.expectFolderDialogCancel();
    run("Folder");
    EXPECT_EQ(code("basMain"), before);
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reported(), "");
}

}  // namespace
