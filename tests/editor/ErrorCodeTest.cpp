// Error-handler code: the template list and texts, a template turned into the
// code of one procedure (names written as the name constants), and the small
// code-text tests (occurrences, inside a string, a token in live code).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vb/Strings.h"
#include "src/base/DefaultFiles.h"
#include "src/base/basGlobal.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/editor/basGlobal_errcode.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/basGlobal_tables.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/Golden.h"

using namespace quorvix;

namespace {

class ErrorCode : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        modIniVarsQuorvan::SettingsDefaultsSet();
        // The project already has its error-handling procedure: filling
        // {ERRORHANDLEPROCEDURE} adds nothing.
        auto& procs = basGlobal::symbolTables().gProjProcs;
        procs = std::make_shared<ProcDefList>();
        auto def = std::make_shared<Vx_ProcDef>();
        def->Name("ErrorHandle");
        procs->Add(def, "ErrorHandle");
    }
    void TearDown() override { basGlobal::symbolTables().gProjProcs.reset(); }
    std::string handlers(const std::string& name) { return inAddin("vbcode\\Fragments\\ErrorHandlers\\" + name); }
    static std::string normalized(std::string code, const std::string& module, const std::string& proc,
                                  const std::string& type, bool moduleConst, bool procConst) {
        basGlobal::NormalizeErrorHandlerCode(code, module, proc, type, moduleConst, procConst);
        // Pieces of a procedure, not a module: their blocks only.
        EXPECT_EQ(qvtest::blockCheck(code), "") << code;
        return code;
    }
};

TEST_F(ErrorCode, TemplatesAreListedAndReadByName) {
    EXPECT_TRUE(basGlobal::ErrorHandlersList().empty());  // no folder yet
    put(handlers("Standard.bas"), "    On Error GoTo {HANDLEERRORLABEL}\r\n");
    put(handlers("Simple.BAS"), "simple\r\n");
    put(handlers("notes.txt"), "");
    EXPECT_EQ(basGlobal::ErrorHandlersList(), (std::vector<std::string>{"Simple", "Standard"}));
    EXPECT_EQ(basGlobal::ErrorHandlerTextGet("Standard"), "    On Error GoTo {HANDLEERRORLABEL}\r\n");
    EXPECT_EQ(basGlobal::ErrorHandlerTextGet("Standard.BAS"), basGlobal::ErrorHandlerTextGet("Standard"));
    EXPECT_EQ(basGlobal::ErrorHandlerTextGet("simple"), "simple\r\n");
    EXPECT_EQ(basGlobal::ErrorHandlerTextGet("Missing"), "");
}

TEST_F(ErrorCode, NamesInStringLiteralsBecomeTheNameConstants) {
    struct Case {
        const char* code;
        const char* module;
        const char* proc;
        bool moduleConst;
        bool procConst;
        const char* result;
    } cases[] = {
        // Both flags off: the placeholders are filled, nothing more.
        {"Src = \"{MODULENAME}.{PROCEDURENAME}\"", "basMain", "Calc", false, false, "Src = \"basMain.Calc\""},
        {"Src = \"{MODULENAME}.{PROCEDURENAME}\"", "basMain", "Calc", true, true,
         "Src = cstrModule & \".\" & cstrProcedure"},
        {"Src = \"basMain\"", "basMain", "Calc", true, true, "Src = cstrModule"},
        {"Src = \"in BASMAIN\"", "basMain", "Calc", true, false, "Src = \"in \" & cstrModule"},
        {"Src = \"{MODULENAME}.{PROCEDURENAME}\"", "basMain", "Calc", false, true,
         "Src = \"basMain.\" & cstrProcedure"},
        // Only whole names are taken: a name that begins or ends a longer
        // word of a literal is part of that word.
        {"Msg = \"Calculate\"", "Calc", "Run", true, false, "Msg = \"Calculate\""},
        {"Src = \"basMain.B\"", "basMain", "B", false, true, "Src = \"basMain.\" & cstrProcedure"},
        {"Src = \"{MODULENAME}.{PROCEDURENAME}\"", "basMain", "B", true, true,
         "Src = cstrModule & \".\" & cstrProcedure"},
        {"Src = \"Sub {PROCEDURENAME}\" & \"{PROCEDURENAME}x\"", "basMain", "Run", false, true,
         "Src = \"Sub \" & cstrProcedure & \"Runx\""},
        {"Msg = \"job_Run\" & \"Run\"", "basMain", "Run", false, true, "Msg = \"job_Run\" & cstrProcedure"},
        // No module name: there is nothing to look for (every quote would match).
        {"Src = \"x\" & \"y\"", "", "Calc", true, false, "Src = \"x\" & \"y\""},
        // Outside string literals nothing changes.
        {"basMain.Calc 1", "basMain", "Calc", true, true, "basMain.Calc 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalized(c.code, c.module, c.proc, "Sub", c.moduleConst, c.procConst), c.result) << c.code;
}

TEST_F(ErrorCode, DefaultErrorHandlerTemplateForOneProcedure) {
    for (const auto& [name, text] : DefaultFiles::errorHandlerTemplates()) {
        std::string code = text;
        basGlobal::NormalizeErrorHandlerCode(code, "basMain", "Calc", "Function", true, true);
        EXPECT_EQ(code.find('{'), std::string::npos) << name << ": a placeholder is left\n" << code;
        // Put into a procedure as the fragment markers say, it closes its blocks.
        const std::string bottomMarker = "<begin_of_bottom>";
        const auto top = code.find("<end_of_top>");
        const auto bottom = code.find(bottomMarker);
        ASSERT_NE(top, std::string::npos) << name;
        ASSERT_NE(bottom, std::string::npos) << name;
        const std::string procedure = "Public Function Calc() As Long\r\n" + code.substr(0, top) + "    Calc = 1\r\n" +
                                      code.substr(bottom + bottomMarker.size()) + "End Function\r\n";
        qvtest::expectBlocksClosed(procedure);
        if (name == "On Error GoTo HandleError.bas")
            qvtest::expectGolden(code, "tests/golden/editor/errcode_handle_error_basMain_Calc.expected.bas");
    }
}

TEST_F(ErrorCode, OccurrenceCountAndInsideString) {
    struct Count {
        const char* text;
        const char* part;
        long result;
    } counts[] = {
        {"", "a", 0}, {"abc", "x", 0}, {"a.b.c", ".", 2}, {"aaaa", "aa", 2}, {"Abc abc", "abc", 1}, {"abc", "", 0},
    };
    for (const auto& c : counts) EXPECT_EQ(basGlobal::OccurrenceCount(c.text, c.part), c.result) << c.text;

    struct Inside {
        const char* line;
        long position;
        bool result;
    } inside[] = {
        {"x = \"a b\"", 7, true},        // the space
        {"x = \"a b\"", 1, false},       // the x
        {"x = \"a b\"", 0, false},       //
        {"x = \"a b\"", 5, true},        // the opening quote
        {"x = \"a b\"", 9, false},       // the closing quote
        {"x = \"a b\" & y", 12, false},  // after the literal
        {"x = \"open", 7, false},        // no quote closes it
        {"s = \"é ü\"", 7, true},        // characters, not bytes
    };
    for (const auto& c : inside)
        EXPECT_EQ(basGlobal::IsInsideString(c.line, c.position), c.result) << c.line << " @" << c.position;
}

TEST_F(ErrorCode, TokenInLiveCode) {
    struct Case {
        const char* code;
        bool result;
    } cases[] = {
        {"", false},
        {"x = 1", false},
        {"' On Error GoTo 0", false},
        {"Debug.Print \"On Error\"", false},
        {"    On Error GoTo HandleError", true},
        {"    on error resume next", true},
        {"Premium = 1: On Error Resume Next", false},  // "rem" inside a word
        {"REM On Error", false},
        {"x = \"a\" & \"b\": On Error GoTo 0", true},  // literals closed before it
        {"x = 1 ' note: On Error", false},
        {"s = \"é\": On Error GoTo 0", true},
        // Only the first occurrence on a line counts.
        {"Debug.Print \"On Error\": On Error GoTo 0", false},
        // A literal left open ends with its line.
        {"x = \"open\r\nOn Error GoTo 0", true},
        {"' On Error\r\nDebug.Print \"On Error\"\r\n    On Error GoTo HandleError", true},
    };
    for (const auto& c : cases) EXPECT_EQ(basGlobal::CodeHasToken(c.code, "On Error"), c.result) << c.code;
}

}  // namespace
