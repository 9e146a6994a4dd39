// The lines a whole procedure owns when a command removes it: its header to
// its End line with the comments above, never a conditional-compilation line
// that pairs with code left standing. Each case removes one procedure (or the
// declarations) and the module that is left must still compile.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/vbide/CodeModule.h"
#include "src/model/ProcSpan.h"
#include "tests/support/CompileCheck.h"

using namespace quorvix;

namespace {

struct SpanCase {
    const char* what;
    const char* code;
    const char* proc;  // "" for the declarations section
    long kind;
    const char* left;  // the module after the removal
};

TEST(ProcSpan, ARemovedProcedureTakesNoDirectiveThatPairsWithOtherCode) {
    platform::Machine machine;
    const SpanCase cases[] = {
        {"the Sub after an #If block keeps the block's #End If",
         "Option Explicit\r\n#If Mac Then\r\nPrivate Sub Sep()\r\nEnd Sub\r\n#Else\r\nPrivate Sub Sep2()\r\nEnd Sub\r\n"
         "#End If\r\n\r\n' Works.\r\nPublic Sub Work()\r\n    Sep2\r\nEnd Sub\r\n",
         "Work", 0,
         "Option Explicit\r\n#If Mac Then\r\nPrivate Sub Sep()\r\nEnd Sub\r\n#Else\r\nPrivate Sub Sep2()\r\nEnd Sub\r\n"
         "#End If\r\n"},
        {"the first of twin Functions leaves the #If and its #Else",
         "Option Explicit\r\n#If Win64 Then\r\nPrivate Function Handle() As LongPtr\r\n    Handle = 1\r\nEnd "
         "Function\r\n"
         "#Else\r\nPrivate Function Handle() As Long\r\n    Handle = 2\r\nEnd Function\r\n#End If\r\n",
         "Handle", 0,
         "Option Explicit\r\n#If Win64 Then\r\n#Else\r\nPrivate Function Handle() As Long\r\n    Handle = 2\r\n"
         "End Function\r\n#End If\r\n"},
        {"the first procedure of a branch, with another after it in that branch",
         "#If Mac Then\r\n' One.\r\nSub One()\r\nEnd Sub\r\nSub Two()\r\nEnd Sub\r\n#End If\r\nSub Three()\r\nEnd "
         "Sub\r\n",
         "One", 0, "#If Mac Then\r\nSub Two()\r\nEnd Sub\r\n#End If\r\nSub Three()\r\nEnd Sub\r\n"},
        {"the last procedure of the module, in an #Else branch",
         "Option Explicit\r\n#If Mac Then\r\nSub A()\r\nEnd Sub\r\n#Else\r\n' B.\r\nSub B()\r\nEnd Sub\r\n#End If\r\n"
         "' the end\r\n",
         "B", 0, "Option Explicit\r\n#If Mac Then\r\nSub A()\r\nEnd Sub\r\n#Else\r\n#End If\r\n' the end\r\n"},
        {"a header declared in each branch takes the block around the headers",
         "Option Explicit\r\n' The window's handle.\r\n#If VBA7 Then\r\nPublic Function Handle() As "
         "LongPtr\r\n#Else\r\n"
         "Public Function Handle() As Long\r\n#End If\r\n    Handle = 0\r\nEnd Function\r\n\r\nPublic Sub After()\r\n"
         "End Sub\r\n",
         "Handle", 0, "Option Explicit\r\n\r\nPublic Sub After()\r\nEnd Sub\r\n"},
        {"a block inside the procedure goes with it; a lone #Const stays",
         "Sub A()\r\nEnd Sub\r\nSub B()\r\n#Const TRACE = 1\r\n#If TRACE Then\r\n    Debug.Print 1\r\n#ElseIf DEV "
         "Then\r\n"
         "    Debug.Print 2\r\n#End If\r\nEnd Sub\r\nSub C()\r\nEnd Sub\r\n",
         "B", 0, "Sub A()\r\nEnd Sub\r\n#Const TRACE = 1\r\nSub C()\r\nEnd Sub\r\n"},
        {"a property's Let only, its Get stays",
         "Property Get P() As Long\r\nEnd Property\r\n#If DEV Then\r\n' set it\r\nProperty Let P(ByVal v As Long)\r\n"
         "End Property\r\n#End If\r\n",
         "P", 1, "Property Get P() As Long\r\nEnd Property\r\n#If DEV Then\r\n#End If\r\n"},
        {"a header continued over two lines",
         "Sub A()\r\nEnd Sub\r\n#If X Then\r\n#End If\r\nSub B(ByVal a As Long, _\r\n      ByVal b As Long)\r\n"
         "End Sub\r\n",
         "B", 0, "Sub A()\r\nEnd Sub\r\n#If X Then\r\n#End If\r\n"},
        {"the declarations keep an #If whose block goes on below them",
         "#If Mac Then\r\nPrivate Const SEP = \"/\"\r\nSub A()\r\nEnd Sub\r\n#End If\r\n", "", 0,
         "#If Mac Then\r\nSub A()\r\nEnd Sub\r\n#End If\r\n"},
        {"the declarations take a whole block among them",
         "Option Explicit\r\n#If VBA7 Then\r\nPrivate Declare PtrSafe Function F Lib \"k\" () As LongPtr\r\n#Else\r\n"
         "Private Declare Function F Lib \"k\" () As Long\r\n#End If\r\nSub A()\r\nEnd Sub\r\n",
         "", 0, "Sub A()\r\nEnd Sub\r\n"},
        {"an #If continued over two lines around twin headers goes whole",
         "#If VBA7 _\r\n    Then\r\nFunction F() As LongPtr\r\n#Else\r\nFunction F() As Long\r\n#End If\r\n"
         "    F = 0\r\nEnd Function\r\n\r\nSub G()\r\nEnd Sub\r\n",
         "F", 0, "\r\nSub G()\r\nEnd Sub\r\n"},
    };
    for (const SpanCase& c : cases) {
        ASSERT_TRUE(qvtest::compileCheck(c.code).empty()) << c.what << "\n"
                                                          << qvtest::describe(qvtest::compileCheck(c.code));
        vbide::CodeModule module(c.code);
        const auto runs = procSpan::itemOwnLines(module, c.proc, c.kind);
        procSpan::linesDelete(module, runs);
        const std::string left = module.CountOfLines() ? module.Lines(1, module.CountOfLines()) + "\r\n" : "";
        EXPECT_EQ(left, c.left) << c.what;
        EXPECT_EQ(qvtest::describe(qvtest::compileCheck(left)), "") << c.what << "\n" << left;
    }
}

// What Remove takes as text (the HTML page shows it): a first line that is
// blank is one line of it.
TEST(ProcSpan, TheTextOfTheRunsKeepsALeadingBlankLine) {
    platform::Machine machine;
    vbide::CodeModule module("\r\n#If A Then\r\nDim x As Long\r\n");
    const auto runs = procSpan::linesOwned(module, 1, 3);
    EXPECT_EQ(procSpan::runsText(module, runs), "\r\nDim x As Long");
}

// What a page of a code item shows: every line of its code, its "#Const"
// lines among them (Remove leaves those standing, for the code that reads
// them); never a directive that pairs with code around it, nor the comments
// above a procedure's declaration.
TEST(ProcSpan, APageShowsTheItemsConstDirectives) {
    platform::Machine machine;
    const struct {
        const char* what;
        const char* proc;  // "" for the declarations
        const char* shown;
    } cases[] = {
        {"the declarations", "", "#Const DEV = 1\r\nOption Explicit\r\n#Const TRACE = DEV\r\nPrivate mlngRows As Long"},
        {"a procedure", "Work", "Sub Work()\r\n#Const LOCAL_TRACE = 1\r\n    Beep\r\nEnd Sub"},
        {"a procedure in an #If block", "Mac", "Sub Mac()\r\nEnd Sub"},
    };
    const char* code =
        "#Const DEV = 1\r\nOption Explicit\r\n#Const TRACE = DEV\r\nPrivate mlngRows As Long\r\n' Works.\r\n"
        "Sub Work()\r\n#Const LOCAL_TRACE = 1\r\n    Beep\r\nEnd Sub\r\n#If DEV Then\r\nSub Mac()\r\nEnd Sub\r\n#End "
        "If\r\n";
    ASSERT_EQ(qvtest::describe(qvtest::compileCheck(code)), "");
    for (const auto& c : cases) {
        vbide::CodeModule module(code);
        EXPECT_EQ(procSpan::runsText(module, procSpan::itemShownLines(module, c.proc, 0)), c.shown) << c.what;
    }
}

}  // namespace

// No line of a module stands on two pages, and every line on one but the
// comment and blank lines above a procedure's declaration (no line of any
// code): the declarations' page takes the "#Const" lines below the last
// declaration, which the editor counts to no procedure's body and to no
// declaration.
TEST(ProcSpan, EveryLineStandsOnOnePage) {
    platform::Machine machine;
    const char* modules[] = {
        "Private Const A = 1\r\n#Const DEBUGGING = 1\r\n\r\nPublic Function F(ByVal x As Long) As Long\r\n    F = x\r\n"
        "End Function",
        "Option Explicit\r\nPrivate Const A = 1\r\n#Const DEBUGGING = 1\r\n#Const TRACE = 0\r\n' F doubles.\r\n"
        "Public Function F(ByVal x As Long) As Long\r\n    F = 2 * x\r\nEnd Function\r\n\r\nSub G()\r\nEnd Sub",
        "Option Explicit\r\n#Const DEBUGGING = 1\r\n' nothing below",
        "#Const DEBUGGING = 1\r\nSub G()\r\nEnd Sub",
    };
    for (const char* code : modules) {
        SCOPED_TRACE(code);
        ASSERT_EQ(qvtest::describe(qvtest::compileCheck(code)), "");
        vbide::CodeModule module(code);
        std::vector<int> pages(static_cast<std::size_t>(module.CountOfLines()) + 1, 0);
        const auto count = [&](const std::vector<procSpan::LineRun>& runs) {
            for (const auto& run : runs)
                for (long l = run.start; l < run.start + run.count; ++l) ++pages[static_cast<std::size_t>(l)];
        };
        count(procSpan::itemShownLines(module, "", 0));
        std::string previous;
        for (long line = 1; line <= module.CountOfLines(); ++line) {
            long kind = 0;
            const std::string proc = module.ProcOfLine(line, kind);
            if (proc.empty() || proc == previous) continue;
            previous = proc;
            count(procSpan::itemShownLines(module, proc, kind));
        }
        // The comment and blank lines right above each procedure's declaration.
        std::vector<bool> above(pages.size(), false);
        for (long line = 1; line <= module.CountOfLines(); ++line) {
            long kind = 0;
            const std::string proc = module.ProcOfLine(line, kind);
            if (proc.empty() || line != module.ProcBodyLine(proc, kind)) continue;
            for (long l = line - 1; l >= 1; --l) {
                const std::string text = module.Lines(l, 1);
                const std::size_t first = text.find_first_not_of(" \t");
                if (first != std::string::npos && text[first] != '\'') break;
                above[static_cast<std::size_t>(l)] = true;
            }
        }
        for (long line = 1; line <= module.CountOfLines(); ++line)
            EXPECT_EQ(pages[static_cast<std::size_t>(line)], above[static_cast<std::size_t>(line)] ? 0 : 1)
                << "line " << line << ": " << module.Lines(line, 1);
    }
}
