// Templates and placeholders: the fill order, names taken from the caret,
// included files (nested, missing, including themselves), header templates,
// description comments, the error-handling module added through a private
// temporary file, and the default template files of a fresh install.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/vb/Encoding.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/Registry.h"
#include "platform/win/System.h"
#include "src/base/DefaultFiles.h"
#include "src/base/basGlobal.h"
#include "src/base/modCodeFolders.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/editor/basGlobal_errcode.h"
#include "src/editor/basGlobal_templates.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/basGlobal_area.h"
#include "src/model/basGlobal_tables.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/Golden.h"
#include "tests/support/TestVbe.h"
#include "tests/support/ui/ScriptedUser.h"

using namespace quorvix;

namespace {

// The add-in with its default settings and a developer filled in. The
// Machine's clock reads Monday 2026-01-05 09:00:00.
class Templates : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        modIniVarsQuorvan::SettingsDefaultsSet();
        setting(0, "Ada Lovelace");
        setting(1, "AL");
        setting(2, "Engines Ltd");
        setting(3, "(c) 2026");
    }
    void TearDown() override {
        g().gVBE.reset();
        basGlobal::symbolTables().gProjProcs.reset();
    }
    void setting(int slot, const vb::Variant& v) { g().gSettings[static_cast<size_t>(slot)] = v; }
    void tabWidth(int width) {
        win::registry().setValue("HKEY_CURRENT_USER\\Software\\Microsoft\\VBA\\6.0\\Common", "TabWidth",
                                 win::RegValue::dword(static_cast<uint32_t>(width)));
    }
    // The editor with one module, handed to the add-in.
    qvtest::TestVbe editor(const std::string& moduleName, const std::string& code) {
        auto t = qvtest::TestVbe().withStdModule(moduleName, code);
        g().gVBE = t.vbe();
        return t;
    }
    std::string reports(const qvtest::TestVbe* t = nullptr) {
        return (t ? t->vbe()->immediateText() : std::string()) + g().gImmediateLog;
    }
    // The files in the user's temporary folder.
    std::vector<std::string> tempFiles() {
        std::vector<std::string> names;
        auto folder = *machine.resolve(win::tempFolder());
        for (auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
        return names;
    }
    std::string filled(std::string code, std::string module = "", std::string proc = "", std::string type = "") {
        EXPECT_TRUE(basGlobal::Substitute(code, module, proc, type)) << code;
        // Pieces of templates, not modules: their blocks only.
        EXPECT_EQ(qvtest::blockCheck(code), "") << code;
        return code;
    }
};

TEST_F(Templates, PlaceholdersAreFilledInTheirOrder) {
    tabWidth(2);
    // A value is text: whatever placeholder it holds stays as it is.
    setting(0, "Ada {INITIALS}");
    setting(1, "{AUTHOR}");
    setting(8, "Exit_{HANDLEERRORLABEL}");
    struct Case {
        const char* code;
        const char* module;
        const char* proc;
        const char* type;
        const char* result;
    } cases[] = {
        {"' {author} / {Initials} / {COMPANYNAME} / {copyright}", "", "", "",
         "' Ada {INITIALS} / {AUTHOR} / Engines Ltd / (c) 2026"},
        {"' {DATE} {TIME}{DESCRIPTION}.", "", "", "", "' 1/5/2026 9:00:00 AM."},
        {"GoTo {HANDLEEXITLABEL}", "", "", "", "GoTo Exit_{HANDLEERRORLABEL}"},
        {"{HandleErrorLabel}:", "", "", "", "HandleError:"},
        {"\"{MODULENAME}.{PROCEDURENAME}\" ' {PROCEDURETYPE}", "basMain", "Calc", "Function",
         "\"basMain.Calc\" ' Function"},
        {"{MODULENAME}", "x{PROCEDURENAME}", "Calc", "", "x{PROCEDURENAME}"},
        {"{PROCEDURENAME}", "", "{MODULENAME}", "", "{MODULENAME}"},
        // Four spaces are one indent unit; markers and fields pass untouched.
        {"        x = 1\r\n    <cursor>{LONG:n}<end_of_top>", "", "", "",
         "    x = 1\r\n  <cursor>{LONG:n}<end_of_top>"},
        {"   {AUTHOR}", "", "", "", "   Ada {INITIALS}"},
    };
    for (const auto& c : cases) EXPECT_EQ(filled(c.code, c.module, c.proc, c.type), c.result) << c.code;
}

TEST_F(Templates, NamesNotGivenComeFromTheCaret) {
    auto t = editor("basMain",
                    "Option Explicit\r\n\r\nPublic Function Calc() As Long\r\n    Calc = 1|\r\nEnd Function\r\n\r\n"
                    "Property Get Total() As Long\r\n    Total = 2\r\nEnd Property");
    std::string code = "{MODULENAME}.{PROCEDURENAME} {PROCEDURETYPE}";
    std::string module, proc, type;
    EXPECT_TRUE(basGlobal::Substitute(code, module, proc, type));
    EXPECT_EQ(code, "basMain.Calc Function");
    // The names found stay filled for the caller.
    EXPECT_EQ(module + " " + proc + " " + type, "basMain Calc Function");

    // The type alone: the caret's procedure, read with the caret's kind.
    t.pane("basMain")->SetSelection(8, 5, 8, 5);
    module.clear(), proc.clear(), type.clear();
    code = "{PROCEDURETYPE}";
    EXPECT_TRUE(basGlobal::Substitute(code, module, proc, type));
    EXPECT_EQ(code, "Property");
    EXPECT_EQ(proc, "Total");

    // Outside a procedure the name is empty.
    t.pane("basMain")->SetSelection(1, 1, 1, 1);
    EXPECT_EQ(filled("[{PROCEDURENAME}]"), "[]");
    EXPECT_EQ(reports(&t), "");

    // A name given by the caller is looked up as a Sub or Function: a
    // property's name fails, is reported, and leaves what was filled so far.
    code = "{AUTHOR} {PROCEDURETYPE}";
    module.clear(), type.clear();
    proc = "Total";
    EXPECT_FALSE(basGlobal::Substitute(code, module, proc, type));
    EXPECT_EQ(code, "Ada Lovelace {PROCEDURETYPE}");
    EXPECT_NE(reports(&t).find("basGlobal.Substitute"), std::string::npos) << reports(&t);
}

TEST_F(Templates, IncludedFilesAreFilledAndNeverIncludeThemselvesForever) {
    put(inAddin("part.bas"), "' by {AUTHOR}\r\n{INCLUDE Parts\\inner.bas}");
    put(inAddin("Parts\\inner.bas"), "' in {MODULENAME}\r\n");
    put(inAddin("empty.bas"), "");
    put(inAddin("self.bas"), "' A {INCLUDE self.bas}\r\n");
    put(inAddin("ping.bas"), "' ping\r\n{INCLUDE pong.bas}");
    put(inAddin("pong.bas"), "' pong\r\n{INCLUDE ping.bas}");
    put(inAddin("loop.bas"), "' loop\r\n{INCLUDE via.bas}{INCLUDE via.bas}");
    put(inAddin("via.bas"), "' via {INCLUDE LOOP.BAS}\r\n");
    struct Case {
        const char* code;
        const char* result;
    } cases[] = {
        // Nested: the included file's own placeholders and includes are filled.
        {"{INCLUDE part.bas}", "' by Ada Lovelace\r\n' in basMain\r\n\r\n"},
        {"x{include PART.BAS}y{INCLUDE part.bas}",
         "x' by Ada Lovelace\r\n' in basMain\r\n\r\ny' by Ada Lovelace\r\n' in basMain\r\n\r\n"},
        // Missing, empty, unclosed: the field stays.
        {"{INCLUDE missing.bas}", "{INCLUDE missing.bas}"},
        {"{INCLUDE empty.bas}", "{INCLUDE empty.bas}"},
        {"{INCLUDE part.bas", "{INCLUDE part.bas"},
        {"{INCLUDE }", "{INCLUDE }"},
        // A file on the way in is not read again: its field stays inside.
        {"{INCLUDE self.bas}", "' A {INCLUDE self.bas}\r\n"},
        {"{INCLUDE ping.bas}", "' ping\r\n' pong\r\n{INCLUDE ping.bas}\r\n\r\n"},
        {"{INCLUDE loop.bas}", "' loop\r\n' via {INCLUDE LOOP.BAS}\r\n' via {INCLUDE LOOP.BAS}\r\n\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(filled(c.code, "basMain"), c.result) << c.code;
    EXPECT_EQ(reports(), "");

    // FileSubstitute alone expands the includes and nothing else.
    std::string code = "{AUTHOR}{INCLUDE Parts\\inner.bas}";
    std::string module = "basX", proc, type;
    EXPECT_TRUE(basGlobal::FileSubstitute(code, module, proc, type));
    EXPECT_EQ(code, "{AUTHOR}' in basX\r\n");
}

// Each included file is filled by recursion: a chain of files that include
// the next one goes 64 files deep; the field of the 65th stays where it is,
// and the add-in says why.
TEST_F(Templates, IncludeChainsGoAtMost64FilesDeep) {
    for (int i = 1; i <= 70; ++i)
        put(inAddin("chain" + std::to_string(i) + ".bas"), "{INCLUDE chain" + std::to_string(i + 1) + ".bas}");
    put(inAddin("chain71.bas"), "end");
    put(inAddin("short1.bas"), "{INCLUDE chain9.bas}");
    std::string module = "basX", proc, type;
    std::string code = "{INCLUDE short1.bas}";
    // Each file read has its last line ended (clsFile): a line end a level.
    auto ends = [](int levels) {
        std::string out;
        for (int i = 0; i < levels; ++i) out += "\r\n";
        return out;
    };
    basGlobal::FileSubstitute(code, module, proc, type);
    EXPECT_EQ(code, "end" + ends(64));
    EXPECT_EQ(reports(), "");
    code = "{INCLUDE chain1.bas}";
    basGlobal::FileSubstitute(code, module, proc, type);
    EXPECT_EQ(code, "{INCLUDE chain65.bas}" + ends(64));
    EXPECT_NE(reports().find("Invalid file format: nested more than 64 levels deep: {INCLUDE chain65.bas}"),
              std::string::npos)
        << reports();
}

// A chain too deep is refused once a call: the levels above the refused
// field meet it again in the text they put in (a line of its own before each
// include here) and expand nothing more, rather than each going one level
// deeper and saying so again.
TEST_F(Templates, AnIncludeChainTooDeepIsRefusedOnce) {
    for (int i = 1; i <= 70; ++i)
        put(inAddin("deep" + std::to_string(i) + ".bas"),
            "' level " + std::to_string(i) + "\r\n{INCLUDE deep" + std::to_string(i + 1) + ".bas}");
    std::string module = "basX", proc, type;
    std::string code = "{INCLUDE deep1.bas}";
    basGlobal::FileSubstitute(code, module, proc, type);
    const std::string said = reports();
    const std::string refusal = "nested more than 64 levels deep: {INCLUDE deep65.bas}";
    EXPECT_NE(said.find(refusal), std::string::npos) << said;
    EXPECT_EQ(said.find("nested more than", said.find("nested more than") + 1), std::string::npos) << said;
    EXPECT_NE(code.find("' level 64\r\n{INCLUDE deep65.bas}"), std::string::npos) << code;
    EXPECT_EQ(code.find("' level 65"), std::string::npos) << code;
}

TEST_F(Templates, HeaderTemplates) {
    tabWidth(3);
    put(inAddin("vbcode\\Fragments\\Headers And Comments\\ProcedureHeader.bas"),
        "' {MODULENAME}/{PROCEDURENAME}: {DESCRIPTION}\r\n' {author}, {DATE}\r\n");
    put(inAddin("vbcode\\Fragments\\Headers And Comments\\ModuleHeader.bas"),
        "' Module {modulename} {Description}\r\n");
    struct Case {
        long kind;
        const char* name;
        const char* description;
        const char* result;
    } cases[] = {
        {10005, "Calc", "Adds up.", "' Calc/Calc: Adds up.\r\n' Ada Lovelace, 1/5/2026\r\n   \r\n"},
        {10008, "basMain", "", "' Module basMain \r\n   \r\n"},
        // The description is put in last: what it holds stays as it is.
        {10008, "basMain", "{AUTHOR}", "' Module basMain {AUTHOR}\r\n   \r\n"},
        {10006, "Calc", "", ""},
    };
    for (const auto& c : cases) {
        const std::string header = basGlobal::HeaderTemplateGet(c.kind, c.name, c.description);
        EXPECT_EQ(header, c.result);
        qvtest::expectBlocksClosed(header);
    }

    put(inAddin("vbcode\\Fragments\\Headers And Comments\\ModuleHeader.bas"), "");
    EXPECT_EQ(basGlobal::HeaderTemplateGet(10008, "basMain", ""), "");
    setting(53, "\\nowhere\\ProcedureHeader.bas");
    EXPECT_EQ(basGlobal::HeaderTemplateGet(10005, "Calc", ""), "");
    EXPECT_EQ(reports(), "");
}

// A header template that would write a field left unfilled, or bytes no
// module holds, gives no header; the builders ask why before they write.
TEST_F(Templates, DamagedHeaderTemplatesGiveNoHeaderAndSayWhy) {
    const std::string path = inAddin("vbcode\\Fragments\\Headers And Comments\\ProcedureHeader.bas");
    // An include's lines count as the template's own: as they are written.
    put(inAddin("inc\\big.txt"), "' " + std::string(5000, 'y') + "\r\n");
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> said;
    } cases[] = {
        {"an unknown placeholder in code",
         "' {PROCEDURENAME}\r\nConst Version = {UNKNOWNFIELD}\r\n",
         {"its field {UNKNOWNFIELD} cannot be filled: it is none of the placeholders the add-in fills"}},
        {"a placeholder without its brace in code",
         "' header\r\nConst Name = {PROCEDURENAME\r\n",
         {"its field {PROCEDURENAME cannot be filled"}},
        {"an include that is missing, in code",
         "' header\r\n{INCLUDE NoSuchPart.txt}\r\n",
         {"its field {INCLUDE NoSuchPart.txt} cannot be filled"}},
        {"a NUL byte", std::string("' a\0b\r\n", 7), {"line 1 holds a NUL character"}},
        {"UTF-16 with its byte order mark", std::string("\xFF\xFE'\0 \0", 6), {"UTF-16"}},
        {"a comment line of 1,100 characters",
         "' header\r\n' " + std::string(1098, 'z') + "\r\n",
         {"its line 2 holds 1100 characters, and VBA takes at most 1023 on a line"}},
        {"an include of a line of 5,002 characters",
         "' header\r\n{INCLUDE inc\\big.txt}\r\n",
         {"its line 2 holds 5002 characters, and VBA takes at most 1023 on a line"}},
        {"a statement continued 30 times",
         "' header\r\n" +
             [] {
                 std::string lines;
                 for (int i = 0; i < 30; ++i) lines += "' part _\r\n";
                 return lines;
             }() +
             "' end\r\n",
         {"continues a statement more often than the 24 times VBA takes"}},
        {"65,534 lines of its own and the indent line",
         [] {
             std::string lines;
             for (int i = 0; i < 65534; ++i) lines += "'\r\n";
             return lines;
         }(),
         {"it makes 65535 lines, and VBA holds at most 65,534 lines in a module"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put(path, c.bytes);
        EXPECT_EQ(basGlobal::HeaderTemplateGet(10005, "Calc", ""), "");
        const std::string why = basGlobal::HeaderTemplateRefusal(10005);
        EXPECT_EQ(why.rfind("The procedure header template", 0), 0u) << why;
        for (const auto& part : c.said) EXPECT_NE(why.find(part), std::string::npos) << why;
        EXPECT_NE(why.find("Nothing was written."), std::string::npos) << why;
    }
    // The description is the user's text: braces in it are no field of the
    // template.
    put(path, "' {PROCEDURENAME}: {DESCRIPTION}\r\n");
    EXPECT_EQ(basGlobal::HeaderTemplateRefusal(10005), "");
    EXPECT_EQ(basGlobal::HeaderTemplateGet(10005, "Calc", "{x}"), "' Calc: {x}\r\n    \r\n");
    EXPECT_EQ(reports(), "");
}

// A comment (or a string literal) takes any text: a field nothing fills
// stays there as written, and the header goes in. Only what would stand in
// code VBA refuses keeps the header out.
TEST_F(Templates, FieldsInCommentsAndStringsOfAHeaderStayAsWritten) {
    const std::string path = inAddin("vbcode\\Fragments\\Headers And Comments\\ProcedureHeader.bas");
    const struct {
        const char* what;
        const char* bytes;
        const char* header;
    } cases[] = {
        {"an unknown field in a comment", "' Version {VERSION}\r\n' {PROCEDURENAME}\r\n",
         "' Version {VERSION}\r\n' Calc\r\n    \r\n"},
        {"an include of no file in a comment", "'{INCLUDE Missing.bas}\r\n", "'{INCLUDE Missing.bas}\r\n    \r\n"},
        {"a brace without its end in a comment", "' see {PROCEDURENAME\r\n", "' see {PROCEDURENAME\r\n    \r\n"},
        {"a Rem comment, continued", "Rem {A} _\r\n    {B}\r\n", "Rem {A} _\r\n    {B}\r\n    \r\n"},
        {"a field in a string literal", "Const Tag = \"{TAG}\"\r\n", "Const Tag = \"{TAG}\"\r\n    \r\n"},
        {"a comment behind code", "Const Tag = 1 ' {TAG}\r\n", "Const Tag = 1 ' {TAG}\r\n    \r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put(path, c.bytes);
        EXPECT_EQ(basGlobal::HeaderTemplateRefusal(10005), "");
        EXPECT_EQ(basGlobal::HeaderTemplateGet(10005, "Calc", ""), c.header);
    }
    EXPECT_EQ(reports(), "");
}

// An include in a header template is filled as in any template: the file's
// text, itself filled.
TEST_F(Templates, IncludesOfAHeaderTemplateAreFilled) {
    put(inAddin("ok.txt"), "by {AUTHOR} for {PROCEDURENAME}");
    put(inAddin("vbcode\\Fragments\\Headers And Comments\\ProcedureHeader.bas"), "' X {INCLUDE ok.txt}\r\n");
    put(inAddin("vbcode\\Fragments\\Headers And Comments\\ModuleHeader.bas"),
        "' {MODULENAME}\r\n' {include OK.TXT}\r\n");
    EXPECT_EQ(basGlobal::HeaderTemplateRefusal(10005), "");
    EXPECT_EQ(basGlobal::HeaderTemplateGet(10005, "Calc", ""), "' X by Ada Lovelace for Calc\r\n\r\n    \r\n");
    EXPECT_EQ(basGlobal::HeaderTemplateGet(10008, "basMain", ""),
              "' basMain\r\n' by Ada Lovelace for basMain\r\n\r\n    \r\n");
    EXPECT_EQ(reports(), "");
}

// A value filled into a placeholder (a setting, a description) is text: a
// template is never blamed for the braces it holds, and no placeholder or
// include in it is filled again.
TEST_F(Templates, ValuesFilledInAreText) {
    put(inAddin("ok.txt"), "included");
    setting(0, "{NOSUCHFIELD}");
    setting(1, "{DATE} {INCLUDE ok.txt}");
    const std::string header = inAddin("vbcode\\Fragments\\Headers And Comments\\ProcedureHeader.bas");
    put(header, "' {PROCEDURENAME} by {AUTHOR} ({INITIALS})\r\n' {DESCRIPTION}\r\n");
    EXPECT_EQ(basGlobal::HeaderTemplateRefusal(10005), "");
    EXPECT_EQ(basGlobal::HeaderTemplateGet(10005, "Calc", "{TIME}"),
              "' Calc by {NOSUCHFIELD} ({DATE} {INCLUDE ok.txt})\r\n' {TIME}\r\n    \r\n");
    EXPECT_EQ(filled("' {AUTHOR}, {INITIALS}, {INCLUDE ok.txt}"),
              "' {NOSUCHFIELD}, {DATE} {INCLUDE ok.txt}, included\r\n");
    // The template's own field is still said, named as the template's.
    put(header, "' by {AUTHOR}\r\nConst Version = {VERSION}\r\n");
    const std::string why = basGlobal::HeaderTemplateRefusal(10005);
    EXPECT_NE(why.find("its field {VERSION} cannot be filled"), std::string::npos) << why;
    EXPECT_EQ(why.find("NOSUCHFIELD"), std::string::npos) << why;
    // The error-handling module's template alike.
    auto t = editor("basMain", "Sub Calc()\r\nEnd Sub");
    ASSERT_TRUE(modCodeFolders::CodeFoldersCreate());
    put(modCodeFolders::ErrorHandleFile(), DefaultFiles::errorHandleModuleText());
    put(header, "' {PROCEDURENAME} by {AUTHOR}\r\n");
    put(inAddin("vbcode\\Fragments\\Headers And Comments\\ModuleHeader.bas"), "' {MODULENAME} by {AUTHOR}\r\n");
    EXPECT_TRUE(basGlobal::ErrorHandleModuleAdd());
    EXPECT_EQ(reports(&t), "");
}

// The developer's settings fill the header as they are kept: one holding a
// control character, or too long for the template's line that holds it, is
// named as the setting at fault and gives no header, as a template holding
// them would; one the template does not use stops nothing.
TEST_F(Templates, DeveloperSettingsAreHeldAsTheTemplatesText) {
    const std::string header = inAddin("vbcode\\Fragments\\Headers And Comments\\ProcedureHeader.bas");
    put(header, "' {PROCEDURENAME} by {AUTHOR}\r\n' {COPYRIGHT}\r\n");
    const struct {
        int slot;
        std::string value;
        const char* said;  // "" where the header goes in
    } cases[] = {
        {3, "(c) 2026", ""},
        {3, "(c)\x07 2026",
         "The setting Copyright (Settings, Developer) cannot be used: its text holds the control "
         "character U+0007"},
        {0, std::string(1100, 'a'),
         "The setting Developer (Settings, Developer) cannot be used: its text (1100 "
         "characters) is too long for a line of the procedure header template"},
        {2, std::string(1100, 'o'), ""},  // {COMPANYNAME} is not in the template
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.substr(0, 12));
        modIniVarsQuorvan::SettingsDefaultsSet();
        setting(c.slot, c.value);
        const std::string why = basGlobal::HeaderTemplateRefusal(10005);
        if (*c.said == '\0') {
            EXPECT_EQ(why, "");
            EXPECT_NE(basGlobal::HeaderTemplateGet(10005, "Calc", ""), "");
        } else {
            EXPECT_NE(why.find(c.said), std::string::npos) << why;
            EXPECT_EQ(basGlobal::HeaderTemplateGet(10005, "Calc", ""), "");
        }
    }
}

// Includes are bounded in size as they are in depth: twelve files each
// including the next ten times would make a text of 10^11 copies. The text
// stops at what a module holds, the include stays as written, and the file
// is said once.
TEST_F(Templates, IncludesStopAtWhatAModuleHolds) {
    for (int i = 0; i < 12; ++i) {
        std::string text;
        for (int k = 0; k < 10; ++k) text += "{INCLUDE L" + std::to_string(i + 1) + ".txt}";
        put(inAddin("L" + std::to_string(i) + ".txt"), text);
    }
    put(inAddin("L12.txt"), "x");
    std::string code = "' a\r\n{INCLUDE L0.txt}\r\n' {AUTHOR}", module = "basX", proc, type;
    EXPECT_TRUE(basGlobal::Substitute(code, module, proc, type));
    EXPECT_EQ(code, "' a\r\n{INCLUDE L0.txt}\r\n' Ada Lovelace");
    const std::string said = reports();
    EXPECT_NE(said.find("The text included from " + inAddin("L0.txt")), std::string::npos) << said;
    EXPECT_NE(said.find("would be larger than a module holds"), std::string::npos) << said;
    EXPECT_EQ(said.find("larger", said.find("larger") + 1), std::string::npos) << said;
    // A header template holding it gives no header, with why.
    put(inAddin("vbcode\\Fragments\\Headers And Comments\\ProcedureHeader.bas"), "{INCLUDE L0.txt}\r\n");
    const std::string why = basGlobal::HeaderTemplateRefusal(10005);
    EXPECT_NE(why.find("{INCLUDE L0.txt} cannot be filled"), std::string::npos) << why;
    EXPECT_NE(why.find("larger than a module holds"), std::string::npos) << why;
}

// The bound is a module's lines, not only its characters: six files each
// including the next ten times make a million short lines (5 MB, well below
// the characters of a module), far more than the 65,534 lines a module
// holds. Filling stops as soon as the lines pass the bound.
TEST_F(Templates, IncludesStopAtTheLinesAModuleHolds) {
    for (int i = 0; i < 6; ++i) {
        std::string text;
        for (int k = 0; k < 10; ++k) text += "{INCLUDE F" + std::to_string(i + 1) + ".txt}";
        put(inAddin("F" + std::to_string(i) + ".txt"), text);
    }
    put(inAddin("F6.txt"), "' x");  // read with its line ended: "' x\r\n"
    std::string code = "' a\r\n{INCLUDE F0.txt}\r\n' {AUTHOR}", module = "basX", proc, type;
    EXPECT_TRUE(basGlobal::Substitute(code, module, proc, type));
    EXPECT_EQ(code, "' a\r\n{INCLUDE F0.txt}\r\n' Ada Lovelace");
    const std::string said = reports();
    EXPECT_NE(said.find("The text included from " + inAddin("F0.txt")), std::string::npos) << said;
    EXPECT_NE(said.find("larger than a module holds (65,534 lines"), std::string::npos) << said;
    // Just below the bound it goes in whole: five levels, 100,000 lines,
    // are too many; a file of 65,000 lines is not.
    std::string lines;
    for (int i = 0; i < 65000; ++i) lines += "' y\r\n";
    put(inAddin("fits.txt"), lines);
    code = "{INCLUDE fits.txt}";
    EXPECT_TRUE(basGlobal::Substitute(code, module, proc, type));
    EXPECT_EQ(code, lines);
    // A header template that includes the million lines gives no header,
    // with why; so does one that includes its own 65,534 lines and more.
    const std::string header = inAddin("vbcode\\Fragments\\Headers And Comments\\ProcedureHeader.bas");
    for (const char* text : {"' h\r\n{INCLUDE F0.txt}\r\n", "{INCLUDE fits.txt}{INCLUDE fits.txt}"}) {
        SCOPED_TRACE(text);
        put(header, text);
        EXPECT_EQ(basGlobal::HeaderTemplateGet(10005, "Calc", ""), "");
        const std::string why = basGlobal::HeaderTemplateRefusal(10005);
        EXPECT_NE(why.find("cannot be filled"), std::string::npos) << why;
        EXPECT_NE(why.find("larger than a module holds"), std::string::npos) << why;
        EXPECT_EQ(why.find("includes itself"), std::string::npos) << why;
    }
}

// The collection-class template is checked as every other template before
// anything is written: bytes no module holds, a field nothing fills, a line
// VBA refuses, more lines than a module holds, and a text the editor would
// import as a standard module are refused in words naming it. None named, a
// missing or an empty one gives no collection class and no refusal.
TEST_F(Templates, CollectionClassTemplatesAreCheckedAsEveryTemplate) {
    ASSERT_TRUE(modCodeFolders::CodeFoldersCreate());
    const std::string path = modCodeFolders::CollectionClassTemplateFile();
    const std::string stock = DefaultFiles::collectionClassText();
    auto replaced = [&](const std::string& what, const std::string& with) {
        EXPECT_NE(stock.find(what), std::string::npos) << what;
        return vb::Replace(stock, what, with);
    };
    std::string many;
    for (int i = 0; i < 65600; ++i) many += "'\r\n";
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> said;
    } cases[] = {
        {"UTF-16", "\xFF\xFE" + vb::toUtf16Le(stock), {"UTF-16"}},
        {"a NUL byte", replaced("Option Explicit", std::string("Option\0Explicit", 15)), {"holds a NUL character"}},
        {"garbage bytes", "\x01\x02\x7F\xFF garbage", {"the control character U+0001"}},
        {"an unknown field in code",
         replaced("Private mcolItems As Collection", "Private mcolItems As {NOSUCHFIELD}"),
         {"its field {NOSUCHFIELD} cannot be filled: it is none of the placeholders the add-in fills"}},
        {"a field of no collection class in code",
         replaced("Private mcolItems", "Private {PROCEDURENAME}"),
         {"its field {PROCEDURENAME} cannot be filled"}},
        {"an include, which no collection class fills",
         replaced("Option Explicit", "Option Explicit\r\n{INCLUDE x.bas}"),
         {"its field {INCLUDE x.bas} cannot be filled"}},
        {"a line of 1,100 characters",
         replaced("' The items", "' " + std::string(1090, 'z') + " The items"),
         {"its line 12 holds 1112 characters, and VBA takes at most 1023 on a line"}},
        {"more lines than a module holds",
         replaced("Option Explicit", "Option Explicit\r\n" + many),
         {"it would be larger than a module holds (65,534 lines"}},
        {"no VERSION header",
         stock.substr(stock.find("Attribute VB_Name")),
         {"it is no class module: it does not begin with \"VERSION 1.0 CLASS\""}},
        {"a header without its END", replaced("END\r\n", ""), {"is no module file"}},
        {"plain text", "These are the notes of the collection class.\r\n", {"it is no class module"}},
    };
    std::string what, why;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put(path, c.bytes);
        EXPECT_EQ(basGlobal::CollectionClassText("colOrders", "clsOrder", "", what, why), "");
        const std::string message = basGlobal::TextUnusableMessage(what, why);
        EXPECT_EQ(message.rfind("The collection-class template", 0), 0u) << message;
        for (const auto& part : c.said) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
    // None there, nothing in it: no collection class, and nothing to say.
    for (const std::string& bytes : {std::string(), std::string("\r\n\r\n")}) {
        put(path, bytes);
        EXPECT_EQ(basGlobal::CollectionClassText("colOrders", "clsOrder", "", what, why), "");
        EXPECT_EQ(why, "");
    }
    setting(52, "\\vbcode\\Templates\\NoSuch.cls");
    EXPECT_EQ(basGlobal::CollectionClassText("colOrders", "clsOrder", "", what, why), "");
    EXPECT_EQ(why, "");
    // The stock template, and fields in its comments, go in.
    setting(52, "\\vbcode\\Templates\\CollectionClass\\CollectionClass.cls");
    put(path, replaced("' The items", "' {VERSION} The items"));
    const std::string text = basGlobal::CollectionClassText("colOrders", "clsOrder", "", what, why);
    EXPECT_EQ(why, "");
    EXPECT_NE(text.find("' {VERSION} The items, each a clsOrder."), std::string::npos) << text;
    EXPECT_EQ(reports(), "");
}

// The error-handling module's template saved as UTF-16 was imported as a
// module of garbage under a name the editor made up: now it is said, and
// nothing comes into the project.
TEST_F(Templates, ErrorHandleModuleTemplateThatIsNoTextIsSaid) {
    auto t = editor("basMain", "Sub Calc()\r\nEnd Sub");
    ASSERT_TRUE(modCodeFolders::CodeFoldersCreate());
    ScriptedUser user;
    const std::string module = vb::toUtf16Le(DefaultFiles::errorHandleModuleText());
    put(inAddin("vbcode\\ErrorHandlers\\basErrorHandle.bas"), "\xFF\xFE" + module);
    user.expectMsgBox("the error-handling module cannot be added: its template ");
    EXPECT_FALSE(basGlobal::ErrorHandleModuleAdd());
    EXPECT_NE(user.prompts().back().find("UTF-16"), std::string::npos) << user.prompts().back();
    EXPECT_EQ(t.project()->VBComponents()->Count(), 1);
    put(inAddin("vbcode\\ErrorHandlers\\basErrorHandle.bas"),
        vb::Replace(DefaultFiles::errorHandleModuleText(), "Option Explicit", "Option Explicit {FOO}"));
    user.expectMsgBox("its field {FOO} cannot be filled");
    EXPECT_FALSE(basGlobal::ErrorHandleModuleAdd());
    EXPECT_EQ(t.project()->VBComponents()->Count(), 1);
    EXPECT_EQ(reports(&t), "");
}

TEST_F(Templates, WrapTextBreaksAtTheFirstSpaceFromColumnFifty) {
    const std::string word10 = "abcdefghij";
    std::string words;  // 11 words of ten letters: 120 characters
    for (int i = 0; i < 11; ++i) words += (i ? " " : "") + word10;
    const std::string sixty(60, 'x');
    std::string exactly50(50, 'y');
    exactly50[10] = ' ';
    struct Case {
        std::string text;
        std::string result;
    } cases[] = {
        {"", ""},
        {"Adds up.", "'   Adds up.\r\n"},
        {exactly50, "'   " + exactly50 + "\r\n"},
        {sixty, "'   " + sixty + "\r\n"},
        // Spaces at 55 and, in the rest, at 55 again: three lines.
        {words,
         "'   " + words.substr(0, 54) + "\r\n'   " + words.substr(55, 54) + "\r\n'   " + words.substr(110) + "\r\n"},
        {"one\r\ntwo\r\n", "'   one\r\n'   two\r\n'   \r\n"},
        // A space right at column 50 is where the break goes.
        {std::string(49, 'z') + " tail" + std::string(50, 'w'),
         "'   " + std::string(49, 'z') + "\r\n'   tail" + std::string(50, 'w') + "\r\n"},
    };
    for (const auto& c : cases) {
        const std::string comment = basGlobal::WrapText(c.text);
        EXPECT_EQ(comment, c.result) << c.text;
        qvtest::expectBlocksClosed(comment);
    }
    EXPECT_EQ(words.size(), 120u);
}

TEST_F(Templates, ProcedureTypeFromTheDeclarationLine) {
    struct Case {
        const char* line;
        const char* result;
    } cases[] = {
        {"Public Sub FunctionList()", "Sub"},
        {"Public Function calc(ByVal n As Long) As Long", "Function"},
        {"Property Get Total() As Long", "Property"},
        {"Friend Property Let TOTAL(ByVal v As Long) ' Function", "Property"},
        {"Private Sub PropertyName()", "Sub"},
        {"Sub Calc ()", "Sub"},
        {"Private Static Function Calc()", "Function"},
        // A name with a type character.
        {"Function G$(a)", "Function"},
        {"Public Function G%()", "Function"},
        {"Function H&(ByVal x As Long)", "Function"},
        {"Private Function J#()", "Function"},
        {"Private Function RefToIID$(ByVal sIID As String)", "Function"},
        {"Property Get P$()", "Property"},
    };
    for (const auto& c : cases) EXPECT_EQ(basGlobal::ProcedureTypeGet(c.line), c.result) << c.line;
}

TEST_F(Templates, ErrorHandleProcedureAddsTheModuleOnceThroughAPrivateFile) {
    auto t = editor("basMain", "Sub Calc()\r\n    |\r\nEnd Sub");
    g().gVBE = t.vbe();
    ASSERT_TRUE(modCodeFolders::CodeFoldersCreate());
    // Something another program left in the shared place, under the
    // template's own name: neither read nor touched.
    const std::string planted = win::tempFolder() + "basErrorHandle.bas";
    put(planted, "Attribute VB_Name = \"Planted\"\r\nSub Evil()\r\nEnd Sub\r\n");

    const std::string call = filled("    {ERRORHANDLEPROCEDURE} 1, \"x\", \"y\"");
    EXPECT_EQ(call, "    ErrorHandle 1, \"x\", \"y\"");
    EXPECT_EQ(filled("{ErrorHandleProcedure}"), "ErrorHandle");
    EXPECT_EQ(reports(&t), "");
    // Filled, the text brings nothing into the project (a builder may still
    // be cancelled); nor does code that does not call the procedure.
    auto components = t.project()->VBComponents();
    EXPECT_EQ(components->Count(), 1);
    basGlobal::ErrorHandleModuleEnsureFor("    ErrorHandler 1 ' ErrorHandleX\r\n    s = \"ErrorHandler\"");
    EXPECT_EQ(components->Count(), 1);
    // Code about to be written that calls it brings the module, once.
    basGlobal::ErrorHandleModuleEnsureFor(call);
    basGlobal::ErrorHandleModuleEnsureFor(call);
    ASSERT_EQ(components->Count(), 2);
    EXPECT_EQ(components->Item(2)->Name(), "basErrorHandle");
    const std::string code = t.code("basErrorHandle");
    qvtest::expectBlocksClosed(code);
    qvtest::expectGolden(code, "tests/golden/editor/templates_error_handle_module.expected.bas");
    // Recorded for the checks that come before the tables are rebuilt.
    auto def = basGlobal::symbolTables().gProjProcs->Item("errorhandle");
    EXPECT_EQ(def->Name(), "ErrorHandle");
    EXPECT_EQ(def->ModuleName(), "basErrorHandle");
    // The temporary file is gone; the planted one is as it was.
    EXPECT_EQ(tempFiles(), std::vector<std::string>{"basErrorHandle.bas"});
    EXPECT_EQ(get(planted), "Attribute VB_Name = \"Planted\"\r\nSub Evil()\r\nEnd Sub\r\n");
}

TEST_F(Templates, ErrorHandleModuleAddFailures) {
    auto t = editor("basMain", "Sub Calc()\r\nEnd Sub");
    // No template: False, and said (the calls of the procedure would call
    // nothing).
    ScriptedUser user;
    user.expectMsgBox("the error-handling module cannot be added: its template cannot be read: there is no file");
    EXPECT_FALSE(basGlobal::ErrorHandleModuleAdd());
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reports(&t), "");

    // The import fails (the project is locked): reported, False, and the
    // temporary file is deleted all the same.
    ASSERT_TRUE(modCodeFolders::CodeFoldersCreate());
    t.project()->setProtection(vbide::vbext_pp_locked);
    EXPECT_FALSE(basGlobal::ErrorHandleModuleAdd());
    EXPECT_NE(reports(&t).find("basGlobal.ErrorHandleModuleAdd"), std::string::npos);
    EXPECT_TRUE(tempFiles().empty());
    EXPECT_FALSE(basGlobal::symbolTables().gProjProcs);

    // Ensure leaves a project that has the procedure alone.
    t.project()->setProtection(vbide::vbext_pp_none);
    auto& procs = basGlobal::symbolTables().gProjProcs;
    procs = std::make_shared<ProcDefList>();
    auto def = std::make_shared<Vx_ProcDef>();
    def->Name("ErrorHandle");
    procs->Add(def, "ErrorHandle");
    basGlobal::ErrorHandleModuleEnsure();
    EXPECT_EQ(t.project()->VBComponents()->Count(), 1);
}

TEST_F(Templates, TempPathIsTheUsersOwnFolder) {
    EXPECT_EQ(basGlobal::TempPathGet(), "C:\\Users\\User\\AppData\\Local\\Temp\\");
}

TEST_F(Templates, DefaultFilesGoWhereTheSettingsLookAndNeverOverwrite) {
    ASSERT_TRUE(modCodeFolders::CodeFoldersCreate());
    for (const auto& file : DefaultFiles::defaultFiles()) EXPECT_TRUE(exists(file.path)) << file.path;
    // The user's own header stays the user's.
    put(inAddin("vbcode\\Fragments\\Headers And Comments\\ModuleHeader.bas"), "' mine\r\n");
    EXPECT_EQ(DefaultFiles::DefaultFilesInstall(), 0);
    EXPECT_EQ(get(inAddin("vbcode\\Fragments\\Headers And Comments\\ModuleHeader.bas")), "' mine\r\n");
    EXPECT_EQ(get(inAddin("vbcode\\ErrorHandlers\\basErrorHandle.bas")), DefaultFiles::errorHandleModuleText());
    EXPECT_EQ(basGlobal::ErrorHandlersList().size(), 3u);
    // A second run writes nothing; an edited default stays edited.
    put(inAddin("vbcode\\Templates\\CollectionClass\\CollectionClass.cls"), "edited\r\n");
    EXPECT_EQ(DefaultFiles::DefaultFilesInstall(), 0);
    EXPECT_EQ(get(inAddin("vbcode\\Templates\\CollectionClass\\CollectionClass.cls")), "edited\r\n");

    // A setting pointing outside the code folders: no folder is made there.
    setting(53, "D:\\Elsewhere\\Header.bas");
    setting(54, "C:\\Elsewhere\\Header.bas");
    EXPECT_EQ(DefaultFiles::DefaultFilesInstall(), 0);
    EXPECT_FALSE(exists("C:\\Elsewhere"));
}

TEST_F(Templates, DefaultTemplatesMakeSoundCode) {
    ASSERT_TRUE(modCodeFolders::CodeFoldersCreate());
    auto t = editor("basMain", "Sub Calc()\r\nEnd Sub");
    // The module header as a new module gets it.
    const std::string header = basGlobal::HeaderTemplateGet(10008, "basMain", "");
    qvtest::expectBlocksClosed(header);
    qvtest::expectGolden(header, "tests/golden/editor/templates_default_module_header.expected.bas");
    const std::string procHeader =
        "Sub Calc()\r\n" + basGlobal::HeaderTemplateGet(10005, "Calc", "Adds up.") + "End Sub\r\n";
    qvtest::expectBlocksClosed(procHeader);
    qvtest::expectGolden(procHeader, "tests/golden/editor/templates_default_procedure_header.expected.bas");

    // The collection class, filled as the class builder fills it, imports as
    // a class module.
    std::string cls = DefaultFiles::collectionClassText();
    cls = vb::Replace(cls, "{MODULENAME}", "colOrders", 1, -1, vb::vbTextCompare);
    cls = vb::Replace(cls, "{BASECLASSNAME}", "clsOrder", 1, -1, vb::vbTextCompare);
    cls = vb::Replace(cls, "{MODULEHEADER}",
                      basGlobal::HeaderTemplateGet(10008, "colOrders", "Collection Class for clsOrder"), 1, -1,
                      vb::vbTextCompare);
    auto component = basGlobal::moduleTextImport(*t.project()->VBComponents(), cls);
    EXPECT_EQ(component->Name(), "colOrders");
    EXPECT_EQ(component->Type(), vbide::vbext_ct_ClassModule);
    const std::string code = t.code("colOrders");
    qvtest::expectBlocksClosed(code);
    qvtest::expectGolden(code, "tests/golden/editor/templates_collection_class.expected.cls");
    EXPECT_TRUE(tempFiles().empty());
}

}  // namespace
