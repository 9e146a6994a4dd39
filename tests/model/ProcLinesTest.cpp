// The procedure at a line, found by its lines (procLinesAt), and a line cut
// behind its first statement (statementAndRest): over small modules that
// show each case and over real code that compiles.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/core/Machine.h"
#include "platform/vb/Encoding.h"
#include "platform/vbide/CodeModule.h"
#include "src/model/StatementPlace.h"
#include "src/model/basGlobal_area.h"
#include "src/model/basGlobal_parse.h"
#include "src/model/modelText.h"
#include "tests/support/RealCode.h"

using namespace quorvix;

namespace {

using qvtest::realCodeRoot;

template <class Each>
void forEachRealModule(Each each) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::recursive_directory_iterator(realCodeRoot())) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".bas" && ext != ".cls" && ext != ".frm" && ext != ".ctl")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        each(entry.path(), std::make_shared<vbide::CodeModule>(
                               std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())));
    }
}

// What holds for every line of a module: the procedure found holds the line
// in its span, its declaration lies in the span and declares a procedure of
// the name the editor gives, the spans follow one another without a gap, and
// a procedure of a name no other bears has the editor's own span.
void expectSpansHold(const vbide::CodeModule& module, const std::string& where) {
    const auto& lines = module.lineVector();
    const long count = module.CountOfLines();
    long previousEnd = 0, previousStart = 0;
    for (long line = 1; line <= count; ++line) {
        const ProcLines p = procLinesAt(module, line);
        if (p.name.empty()) continue;
        ASSERT_LE(p.start, line) << where << " line " << line;
        ASSERT_GE(p.end, line) << where << " line " << line;
        ASSERT_GE(p.body, p.start) << where << " line " << line;
        ASSERT_LE(p.body, p.end) << where << " line " << line;
        ASSERT_NE(modelText::findNoCase(lines[static_cast<std::size_t>(p.body - 1)], p.name), std::string::npos)
            << where << " line " << line;
        if (p.start != previousStart) {
            if (previousEnd > 0) {
                EXPECT_EQ(p.start, previousEnd + 1) << where << " line " << line;
            }
            previousStart = p.start;
        }
        previousEnd = p.end;
        // The first of the name is the editor's.
        if (module.ProcBodyLine(p.name, p.kind) == p.body) {
            EXPECT_EQ(p.start, module.ProcStartLine(p.name, p.kind)) << where << " line " << line;
            EXPECT_EQ(p.end - p.start + 1, module.ProcCountLines(p.name, p.kind)) << where << " line " << line;
        }
    }
}

TEST(ProcLines, EachLineFindsTheProcedureWhoseLinesHoldIt) {
    platform::Machine m;
    struct Case {
        const char* text;
        long line;
        long body;  // the declaration found
        long end;
    } cases[] = {
        // One procedure in each branch of an #If: the second is the second's.
        {"Option Explicit\r\n#If Win64 Then\r\nSub A()\r\n    x = 1\r\nEnd Sub\r\n#Else\r\nSub A()\r\n    x = 2\r\n"
         "End Sub\r\n#End If\r\nSub B()\r\nEnd Sub",
         8, 7, 9},
        {"Option Explicit\r\n#If Win64 Then\r\nSub A()\r\n    x = 1\r\nEnd Sub\r\n#Else\r\nSub A()\r\n    x = 2\r\n"
         "End Sub\r\n#End If\r\nSub B()\r\nEnd Sub",
         4, 3, 5},
        // The second the last of the module: its span runs to the end.
        {"#If Win64 Then\r\nFunction F() As Long\r\nEnd Function\r\n#Else\r\nFunction F() As Long\r\n    F = 1\r\n"
         "End Function\r\n#End If\r\n' tail",
         9, 5, 9},
        // A third copy, and one on a line of its own.
        {"#If A Then\r\nSub C(): End Sub\r\n#ElseIf B Then\r\nSub C(): End Sub\r\n#Else\r\nSub C()\r\n    Beep\r\n"
         "End Sub\r\n#End If",
         7, 6, 9},
        // Twin declarations of one procedure stay one procedure.
        {"#If VBA7 Then\r\nSub T(ByVal p As LongPtr)\r\n#Else\r\nSub T(ByVal p As Long)\r\n#End If\r\n    Beep\r\n"
         "End Sub\r\nSub U()\r\nEnd Sub",
         6, 2, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const vbide::CodeModule module(c.text);
        const ProcLines p = procLinesAt(module, c.line);
        EXPECT_EQ(p.body, c.body);
        EXPECT_EQ(p.end, c.end);
        expectSpansHold(module, c.text);
    }
}

TEST(ProcLines, EachLineOfRealCodeFindsTheProcedureWhoseLinesHoldIt) {
    if (realCodeRoot().empty()) GTEST_SKIP() << "no ../shared/realcode beside " << QV_SOURCE_DIR;
    platform::Machine m;
    std::size_t modules = 0;
    forEachRealModule([&](const std::filesystem::path& path, const std::shared_ptr<vbide::CodeModule>& module) {
        expectSpansHold(*module, path.string());
        ++modules;
    });
    EXPECT_GT(modules, 0U);
}

TEST(StatementAndRest, TheRestOfALineStaysAsWritten) {
    struct Case {
        const char* written;
        const char* first;
        const char* rest;
    } cases[] = {
        {"Public Sub OneLine(): mCount = 1: End Sub", "Public Sub OneLine()", ": mCount = 1: End Sub"},
        {"Public Function RunEx(ByVal params As Variant) As Variant: End Function",
         "Public Function RunEx(ByVal params As Variant) As Variant", ": End Function"},
        {"Sub A(Optional s As String = \"a: b\") ' it's: noted", "Sub A(Optional s As String = \"a: b\")",
         " ' it's: noted"},
        {"Sub A(x, _\r\n      y): Beep", "Sub A(x, _\r\n      y)", ": Beep"},
        {"Sub A(x)   ", "Sub A(x)", ""},
    };
    for (const Case& c : cases) {
        const auto [first, rest] = statementAndRest(c.written);
        EXPECT_EQ(first, c.first) << c.written;
        EXPECT_EQ(rest, c.rest) << c.written;
    }
}

// Every procedure declaration of real code: what follows it on its line is
// nothing, a statement behind a ":" or a comment; the declaration is read as
// the procedure the editor names, of the kind its word says (a name with a
// type character included).
TEST(StatementAndRest, EveryRealDeclarationKeepsItsLine) {
    if (realCodeRoot().empty()) GTEST_SKIP() << "no ../shared/realcode beside " << QV_SOURCE_DIR;
    platform::Machine m;
    std::size_t declarations = 0, withRest = 0, typeCharacters = 0;
    forEachRealModule([&](const std::filesystem::path& path, const std::shared_ptr<vbide::CodeModule>& module) {
        const auto& lines = module->lineVector();
        const long count = module->CountOfLines();
        for (long line = 1; line <= count;) {
            const ProcLines p = procLinesAt(*module, line);
            if (p.name.empty()) {
                ++line;
                continue;
            }
            std::string written = lines[static_cast<std::size_t>(p.body - 1)];
            for (long l = p.body; l < count && modelText::endsInContinuation(lines[static_cast<std::size_t>(l - 1)]);
                 ++l)
                written += "\r\n" + lines[static_cast<std::size_t>(l)];
            const auto [first, rest] = statementAndRest(written);
            EXPECT_EQ(first + rest, written) << path;
            const std::string restCode = modelText::trim(rest);
            EXPECT_TRUE(restCode.empty() || restCode.front() == ':' || restCode.front() == '\'')
                << path << ": " << rest;
            std::string oneLine = first;
            for (std::size_t at; (at = oneLine.find(" _\r\n")) != std::string::npos;) oneLine.replace(at, 4, " ");
            EXPECT_TRUE(vb::textEquals(basGlobal::ProcedureOpenedBy(oneLine), p.name)) << path << ": " << first;
            const std::string kind = basGlobal::ProcedureTypeGet(first);
            if (p.kind != 0) {
                EXPECT_EQ(kind, "Property") << path << ": " << first;
            }
            const std::size_t nameEnd = modelText::findNoCase(first, p.name) + p.name.size();
            if (nameEnd < first.size() && std::string("$%&#!@").find(first[nameEnd]) != std::string::npos) {
                ++typeCharacters;
                EXPECT_NE(kind, "Sub") << path << ": " << first;
            }
            ++declarations;
            if (!rest.empty()) ++withRest;
            line = p.end + 1;
        }
    });
    EXPECT_GT(declarations, 0U);
    std::cout << declarations << " declarations, " << withRest << " with code or a comment behind them, "
              << typeCharacters << " named with a type character\n";
}

}  // namespace
