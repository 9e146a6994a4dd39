// Error-handler code: the template list and texts, a template turned into the
// code of one procedure (names written as the name constants), and the small
// code-text tests (occurrences, inside a string, a token in live code).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vb/Strings.h"
#include "src/base/DefaultFiles.h"
#include "src/base/basErrHandler.h"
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

// A handler template that would not give a procedure that compiles is
// refused before anything is written, in one message that names the file and
// the field or what else is wrong; the stock templates go through.
TEST_F(ErrorCode, DamagedTemplatesAreRefusedWithTheirReason) {
    std::string stock;
    for (const auto& [name, text] : DefaultFiles::errorHandlerTemplates()) {
        put(handlers(name), text);
        EXPECT_EQ(basGlobal::ErrorHandlerRefusal(vb::Left(name, vb::Len(name) - 4)), "") << name;
        if (name == "On Error GoTo HandleError.bas") stock = text;
    }
    ASSERT_FALSE(stock.empty());
    auto replaced = [&](const std::string& what, const std::string& with) { return vb::Replace(stock, what, with); };
    put(inAddin("loop.bas"), "{INCLUDE loop.bas}\r\n");
    put(inAddin("wide.bas"), std::string("\xFF\xFE'\0 \0x\0", 8));
    // A line as an include brings it is held to VBA's limits as the
    // template's own are.
    put(inAddin("longline.txt"), "' " + std::string(5000, 'y') + "\r\n");
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> said;
    } cases[] = {
        {"an unknown placeholder",
         replaced("Err.Number,", "Err.Number, {UNKNOWNFIELD},"),
         {"its field {UNKNOWNFIELD} cannot be filled: it is none of the placeholders the add-in fills"}},
        {"a placeholder without its brace",
         replaced("GoTo {HANDLEERRORLABEL}", "GoTo {HANDLEERRORLABEL"),
         {"its field {HANDLEERRORLABEL cannot be filled: it has no closing brace on its line"}},
        {"an include of no file",
         "{INCLUDE nothere.bas}\r\n" + stock,
         {"{INCLUDE nothere.bas}", "there is no file C:\\Program Files\\Quorvix\\nothere.bas"}},
        {"an include that includes itself",
         "{INCLUDE loop.bas}\r\n" + stock,
         {"{INCLUDE loop.bas}", "loop.bas includes itself"}},
        {"an include of UTF-16 text", "{INCLUDE wide.bas}\r\n" + stock, {"{INCLUDE wide.bas}", "wide.bas: ", "UTF-16"}},
        {"an include of a line of 5,002 characters",
         "{INCLUDE longline.txt}\r\n" + stock,
         {"its line 1 holds 5002 characters, and VBA takes at most 1023 on a line"}},
        {"a line of its own of 1,100 characters",
         "' " + std::string(1098, 'z') + "\r\n" + stock,
         {"its line 1 holds 1100 characters"}},
        {"no label for its own On Error GoTo",
         replaced("{HANDLEERRORLABEL}:", "' no label"),
         {"its line \"On Error GoTo HandleError\" jumps to a label the handler does not have"}},
        {"a NUL byte",
         replaced("Exit {PROCEDURETYPE}", std::string("Exit \0Sub", 9)),
         {"line 5 holds a NUL character"}},
        {"UTF-16 with its byte order mark", std::string("\xFF\xFE O\0n\0", 7), {"UTF-16"}},
        {"UTF-8 with a byte that is no UTF-8", "' caf\xC3\xA9 \xFF\r\n" + stock, {"mixes UTF-8"}},
        {"a control character", "\x1A" + stock, {"line 1 holds the control character U+001A"}},
        {"a character outside Windows-1252", "' \xE2\x86\x92\r\n" + stock, {"line 1 holds the character \xE2\x86\x92"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put(handlers("Damaged.bas"), c.bytes);
        const std::string why = basGlobal::ErrorHandlerRefusal("Damaged");
        EXPECT_EQ(why.rfind("The error handler \"Damaged\" (C:\\Program Files\\Quorvix\\vbcode\\Fragments\\"
                            "ErrorHandlers\\Damaged.bas) cannot be used: ",
                            0),
                  0u)
            << why;
        for (const auto& part : c.said) EXPECT_NE(why.find(part), std::string::npos) << why;
    }
    // Missing or empty: the words Add Error Handling has always said.
    put(handlers("Empty.bas"), "\r\n");
    for (const char* name : {"Missing", "Empty"})
        EXPECT_EQ(basGlobal::ErrorHandlerRefusal(name), basGlobal::ErrorHandlerMissingMessage(name));
    EXPECT_EQ(basGlobal::ErrorHandlerMissingMessage("X"),
              "The error handler \"X\" is missing or empty: there is nothing to add. Choose another one.");
    EXPECT_TRUE(basErrHandler::reportLog().empty());
}

// A library folder a file has taken the place of is said as such.
TEST_F(ErrorCode, AFileInPlaceOfTheLibraryFolderIsSaid) {
    put(inAddin("vbcode\\Fragments"), "not a folder");
    EXPECT_TRUE(basGlobal::ErrorHandlersList().empty());
    const std::string why = basGlobal::ErrorHandlerRefusal("On Error GoTo HandleError");
    EXPECT_NE(why.find("C:\\Program Files\\Quorvix\\vbcode\\Fragments is a file, not a folder"), std::string::npos)
        << why;
    EXPECT_TRUE(basErrHandler::reportLog().empty()) << basErrHandler::reportLog().front();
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
        {"Premium = 1: On Error Resume Next", true},  // "rem" inside a name is no comment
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

namespace {

// A handler's call of the error-handling procedure that VBA would read as
// its own statement calls nothing: a template that calls Mid (the Settings'
// procedure) with its arguments in brackets right behind the name writes the
// Mid statement. Said before anything is written; the call with a blank, or
// with Call, goes in.
TEST_F(ErrorCode, AHandlersCallVbaReadsAsItsOwnStatementIsRefused) {
    g().gSettings[modIniVarsQuorvan::kSettingErrorHandleProcedure] = vb::Variant(std::string("Mid"));
    // The project has its error-handling procedure Mid.
    auto def = std::make_shared<Vx_ProcDef>();
    def->Name("Mid");
    basGlobal::symbolTables().gProjProcs->Add(def, "Mid");
    EXPECT_NE(basGlobal::ErrorHandleCallRefusal("HandleError:\r\n    Mid(Err.Number)\r\n", "basMain")
                  .find("VBA reads \"Mid(Err.Number)\" as its own Mid statement"),
              std::string::npos);
    for (const char* call : {"    Mid Err.Number, Err.Description\r\n", "    Call Mid(Err.Number)\r\n"})
        EXPECT_EQ(basGlobal::ErrorHandleCallRefusal(call, "basMain"), "") << call;
    g().gSettings[modIniVarsQuorvan::kSettingErrorHandleProcedure] = vb::Variant(std::string("ErrorHandle"));
}

}  // namespace
