// The module and project scanners: a fixture module with every declaration
// form against a golden listing, the edge cases of each table row, and whole
// projects that must scan without an error report.

#include <gtest/gtest.h>

#include "platform/core/Machine.h"
#include "platform/vbide/ProjectFolder.h"
#include "src/hostentry/ScanListing.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/clsScanModule.h"
#include "src/model/clsScanProc.h"
#include "src/model/clsScanProject.h"
#include "src/model/clsType.h"
#include "tests/model/ModelTestSupport.h"
#include "tests/support/Golden.h"

using namespace quorvix;

namespace {

std::string keyLines(const std::string& listing, const std::string& list) {
    std::string out;
    std::size_t pos = 0;
    while (pos < listing.size()) {
        const std::size_t next = listing.find('\n', pos);
        const std::string line = listing.substr(pos, next - pos);
        if (line.rfind(list + " ", 0) == 0) out += line.substr(list.size() + 1) + " ";
        pos = next + 1;
    }
    return out;
}

std::string moduleScan(const std::string& name) {
    clsScanModule s;
    s.init(name);
    return scanModuleListing(s, false);
}

TEST(ScanModule, FixtureWithEveryDeclarationForm) {
    platform::Machine m;
    auto t = qvtest::TestVbe()
                 .named("Fixture")
                 .withStdModule("AllForms", qvtest::fixtureText("tests/fixtures/model/AllForms.bas"), false)
                 .withClassModule("clsAllForms", qvtest::fixtureText("tests/fixtures/model/AllForms.cls"), false);
    qvtest::connect(t);
    basGlobal::symbolTables().gProjProcs = std::make_shared<ProcDefList>();
    std::string listing;
    for (const char* module : {"AllForms", "clsAllForms"}) {
        clsScanModule s;
        s.init(module);
        listing += std::string("[") + module + "]\n" + scanModuleListing(s, true);
    }
    listing += "[project tables]\n" + projectTablesListing(true);
    qvtest::expectGolden(listing, "tests/golden/model/scan_all_forms.expected.txt");
    qvtest::expectNoReport();
}

TEST(ScanModule, WhatEachStatementAdds) {
    const struct {
        const char* what;
        bool classModule;
        std::string code;
        const char* list;
        std::string keys;
    } cases[] = {
        {"Private pair", false, "Private a As Long, b As String", "ModuleVars", "a b "},
        {"Dim", false, "Dim c", "ModuleVars", "c "},
        {"array of two dimensions", false, "Dim grid(1 To 3, 1 To 4) As Double, n", "ModuleVars", "grid n "},
        {"WithEvents", true, "Private WithEvents src As Collection", "ModuleVars", "src "},
        {"Public variable", false, "Public d As Long", "ModuleVars", ""},
        {"two constants", false, "Const E = 1, F = 2", "ModuleConsts", "E F "},
        {"Private Const", false, "Private Const G = 3", "ModuleConsts", "G "},
        {"Public Enum in a class", true, "Public Enum Color\r\n    Red\r\n    Green\r\nEnd Enum", "ModuleEnums",
         "Color "},
        {"its members", true, "Public Enum Color\r\n    Red\r\n    Green\r\nEnd Enum", "ModuleConsts", "Red Green "},
        {"Public Enum in a standard module", false, "Public Enum Color\r\n    Red\r\nEnd Enum", "ModuleEnums", ""},
        {"Private Type", false, "Private Type Point\r\n    X As Long\r\nEnd Type", "ModuleTypes", "Point "},
        {"unqualified Type", false, "Type Point\r\n    X As Long\r\nEnd Type", "ModuleTypes", ""},
        {"Private Declare", false, "Private Declare Function GetTickCount Lib \"kernel32\" () As Long", "ModuleProcs",
         "VBAProject.GetTickCount "},
        {"unqualified Declare", false, "Declare Function GetTickCount Lib \"kernel32\" () As Long", "ModuleProcs", ""},
        {"Declare of a type character alone", false, "Private Declare Function $ Lib \"kernel32\" () As String",
         "ModuleProcs", ""},
        // Only member lines are members: the idiom that keeps the members'
        // letter case ("#If False Then / Dim Red, Green / #End If"), blank
        // and comment lines are none; a value and a comment are no part of
        // a member's name.
        {"members of an Enum only", true,
         "Public Enum Color\r\n#If False Then\r\n    Dim Red, Green\r\n#End If\r\n\r\n    ' the colours\r\n"
         "    Red = 1 ' first\r\n    Green\r\n    [Light Blue] = 3\r\nEnd Enum",
         "ModuleConsts", "Red Green [Light Blue] "},
        {"enum member named like a constant", true, "Const Red = 9\r\nPrivate Enum Color\r\n    Red\r\nEnd Enum",
         "ModuleConsts", "Red "},
        {"statement it cannot read", false, "Private (x) As Long\r\nPrivate y", "ModuleVars", "y "},
    };
    for (const auto& c : cases) {
        platform::Machine m;
        auto t = c.classModule ? qvtest::TestVbe().withClassModule("Mod1", c.code + "\r\nSub Z()\r\nEnd Sub", false)
                               : qvtest::TestVbe().withStdModule("Mod1", c.code + "\r\nSub Z()\r\nEnd Sub", false);
        qvtest::connect(t);
        EXPECT_EQ(keyLines(moduleScan("Mod1"), c.list), c.keys) << c.what;
        qvtest::expectNoReport();
    }
}

TEST(ScanModule, NothingToScan) {
    platform::Machine m;
    {
        auto t = qvtest::TestVbe().withStdModule("Mod1", "Dim a\r\nSub Z()\r\nEnd Sub").locked();
        qvtest::connect(t);
        clsScanModule s;
        s.init("Mod1");
        EXPECT_EQ(s.ModuleVars->Count(), 0);
        EXPECT_FALSE(s.ModuleProcs);
    }
    {
        auto t = qvtest::TestVbe().withStdModule("Mod1", "Dim a");
        qvtest::connect(t);
        clsScanModule s;
        s.init("NoSuchModule");
        EXPECT_EQ(s.ModuleVars->Count(), 0);
        EXPECT_FALSE(s.ModuleProcs);
    }
    {
        // The active pane's module, with its procedures.
        auto t = qvtest::TestVbe()
                     .withStdModule("Other", "Dim o")
                     .withStdModule("Mod1", "Dim a\r\nPrivate Sub Z()\r\n|End Sub");
        qvtest::connect(t);
        clsScanModule s;
        s.init("");
        EXPECT_EQ(s.ModuleVars->KeyOf(1), "a");
        EXPECT_EQ(s.ModuleProcs->KeyOf(1), "Z");
    }
    qvtest::expectNoReport();
}

TEST(ScanProject, TablesOfTheProject) {
    // ("Shared" would be no procedure: it is a reserved word of the language.)
    platform::Machine m;
    auto t =
        qvtest::TestVbe()
            .named("Proj")
            .withStdModule("ModA",
                           "Public Const MAX_ROWS = 10, MAX_COLS = 5\r\nGlobal g As Long\r\nPublic Const X = 1\r\n"
                           "Public Type Point\r\n  X As Long\r\nEnd Type\r\n"
                           "Declare Function GetFocus Lib \"user32\" () As Long\r\n"
                           "Public Sub Common()\r\nEnd Sub",
                           false)
            .withStdModule(
                "ModB", "Public Const X = 2\r\nPublic Sub Common()\r\nEnd Sub\r\nPrivate Sub Own()\r\nEnd Sub", false)
            .withClassModule("Cls",
                             "Global h As Long\r\nPublic Enum Mode\r\n  mdOne\r\nEnd Enum\r\n"
                             "Public Type Hidden\r\n  A As Long\r\nEnd Type",
                             false)
            .withStdModule("basEmpty", "", false);
    qvtest::connect(t);
    basGlobal::symbolTables().gProjProcs = std::make_shared<ProcDefList>();
    clsScanProject scanner;
    scanner.init("", true);
    const std::string listing = projectTablesListing(false);
    EXPECT_EQ(keyLines(listing, "gProjConstants"), "MAX_ROWS MAX_COLS X mdOne ");
    EXPECT_EQ(keyLines(listing, "gProjVariables"), "g ");
    EXPECT_EQ(keyLines(listing, "gProjEnums"), "Mode ");
    EXPECT_EQ(keyLines(listing, "gProjTypes"), "Point ");
    EXPECT_EQ(keyLines(listing, "gProjProcs"), "Proj.GetFocus Common ");
    const auto& tables = basGlobal::symbolTables();
    EXPECT_EQ(tables.gProjConstants->Item("X")->ModuleName(), "ModA");   // the first module scanned
    EXPECT_EQ(tables.gProjProcs->Item("Common")->ModuleName(), "ModB");  // the last module scanned
    EXPECT_FALSE(tables.gProjEnums->Item("Mode")->IsPrivate());
    EXPECT_EQ(tables.gProjTypes->Item("Point")->Count(), 0);
    qvtest::expectNoReport();

    // A name the project lacks is reported.
    scanner.init("Missing", false);
    EXPECT_EQ(basErrHandler::reportLog().size(), 1u);
}

TEST(ScanProject, SampleProjectScansWithoutAReport) {
    platform::Machine m;
    qvtest::TestVbe t;
    qvtest::connect(t);
    auto project = vbide::openProjectFolder(*t.vbe(), std::string(QV_SOURCE_DIR) + "/examples/Orders");
    t.vbe()->ActiveVBProject(project);
    basGlobal::symbolTables().gProjProcs = std::make_shared<ProcDefList>();
    for (const auto& component : *project->VBComponents()) {
        auto module = component->CodeModule();
        clsScanModule s;
        s.init(component->Name());
        ASSERT_TRUE(s.ModuleProcs) << component->Name();
        // The procedure scanner at every procedure's body line.
        for (long line = 1; line <= module->CountOfLines(); ++line) {
            long kind = 0;
            const std::string name = module->ProcOfLine(line, kind);
            if (name.empty() || module->ProcBodyLine(name, kind) != line) continue;
            module->CodePane()->SetSelection(line + 1, 1, line + 1, 1);
            module->CodePane()->Show();
            clsScanProc p;
            p.init(true);
            EXPECT_EQ(p.ProcName(), name);
        }
    }
    EXPECT_GT(basGlobal::symbolTables().gProjProcs->Count(), 0);
    qvtest::expectNoReport();
}

// A module of real-world shape: a long declarations section and many
// procedures with line numbers, labels, error handlers, long lines, strings
// holding colons, quotes and apostrophes, and continued statements.
std::string largeModule() {
    std::string code = "Option Explicit\r\nOption Compare Text\r\n\r\n";
    for (int i = 0; i < 150; ++i) {
        const std::string n = std::to_string(i);
        code += "Private m" + n + " As Long, s" + n + "$ ' member " + n + ", see: notes\r\n";
        code += "Public Const K" + n + " As String = \"k: '" + n + "\"\"\"\r\n";
        if (i % 10 == 0)
            code += "Private Type T" + n + "\r\n    A As Long\r\n    B(1 To 3) As String * 4\r\nEnd Type\r\n";
        if (i % 15 == 0) code += "Public Enum E" + n + "\r\n    e" + n + "a = 1\r\n    e" + n + "b\r\nEnd Enum\r\n";
        if (i % 20 == 0)
            code += "Private Declare PtrSafe Function Api" + n + " Lib \"user32\" Alias \"Api" + n +
                    "A\" (ByVal h As LongPtr, _\r\n    ByVal s As String) As Long\r\n";
    }
    code += "\r\n";
    for (int i = 0; i < 400; ++i) {
        const std::string n = std::to_string(i);
        code += "' Procedure " + n + ": does things.\r\n";
        switch (i % 4) {
            case 0:
                code += "Public Function F" + n + "(ByVal a As Long, Optional ByRef b As String = \"x, y: z\", _\r\n" +
                        "    ParamArray rest() As Variant) As String()\r\n";
                break;
            case 1:
                code += "Private Sub S" + n + "(arr() As Double, Optional n% = 3)\r\n";
                break;
            case 2:
                code += "Public Property Get P" + n + "() As Long\r\n";
                break;
            default:
                code += "Static Sub Q" + n + "() ' (a, b)\r\n";
                break;
        }
        code += "10      Dim i As Long, j As Long ' loop counters, both\r\n";
        code += "20      Static calls As Long\r\n";
        code += "        Const NAME_ As String = \"it's: \"\"quoted\"\"\"\r\n";
        code += "30      On Error GoTo Fail\r\n";
        code += "        s = \"" + std::string(300, 'a') + ": '\" & \":\": i = 1: Dim late As Long\r\n";
        code += "        If i = 0 Then Exit " +
                std::string(i % 4 == 0   ? "Function"
                            : i % 4 == 2 ? "Property"
                                         : "Sub") +
                "\r\n";
        code += "        GoSub Helper\r\n";
        code += "Done:\r\n        Exit " +
                std::string(i % 4 == 0   ? "Function"
                            : i % 4 == 2 ? "Property"
                                         : "Sub") +
                "\r\n";
        code += "Helper:\r\n        j = j + 1\r\n        Return\r\n";
        code += "Fail:\r\n        Resume Done\r\n";
        code += std::string(i % 4 == 0 ? "End Function" : i % 4 == 2 ? "End Property" : "End Sub") + "\r\n\r\n";
    }
    return code;
}

// A word ending in "_" (in a comment here) continues no line: only a blank
// and "_" at a line's end do.
TEST(ScanModule, AnUnderscoreEndingAWordContinuesNoLine) {
    platform::Machine m;
    auto t = qvtest::TestVbe().withStdModule(
        "Module1", "Sub A()\r\n    Dim a As Long 'rows_\r\n    Dim b As Long ' _\r\n    Dim c As Long\r\nEnd Sub",
        false);
    qvtest::connect(t);
    basGlobal::symbolTables().gProjProcs = std::make_shared<ProcDefList>();
    clsScanProject project;
    project.init("", true);
    auto module = t.module("Module1");
    module->CodePane()->SetSelection(2, 5, 2, 5);
    module->CodePane()->Show();
    clsScanProc p;
    p.init(true);
    EXPECT_TRUE(p.ProcVars->contains("a"));
    EXPECT_TRUE(p.ProcVars->contains("b"));
    // A comment ending in " _" goes on over the next line, as VBA reads it.
    EXPECT_FALSE(p.ProcVars->contains("c"));
}

TEST(ScanModule, LargeModuleOfRealWorldShape) {
    platform::Machine m;
    auto t = qvtest::TestVbe()
                 .withStdModule("basLarge", largeModule(), false)
                 .withClassModule("clsLarge", largeModule(), false);
    qvtest::connect(t);
    basGlobal::symbolTables().gProjProcs = std::make_shared<ProcDefList>();
    clsScanProject project;
    project.init("", true);
    for (const char* name : {"basLarge", "clsLarge"}) {
        clsScanModule s;
        s.init(name);
        EXPECT_EQ(s.ModuleVars->Count(), 300) << name;
        EXPECT_EQ(s.ModuleTypes->Count(), 15) << name;
    }
    // The procedure scanner on a sample of procedures.
    auto module = t.module("clsLarge");
    for (long line = 1; line <= module->CountOfLines(); line += 397) {
        module->CodePane()->SetSelection(line, 1, line, 1);
        module->CodePane()->Show();
        clsScanProc p;
        p.init(true);
        if (p.ProcName().empty()) continue;
        EXPECT_TRUE(p.ProcVars->contains("i") && p.ProcVars->contains("late")) << p.ProcName();
        EXPECT_FALSE(p.ProcVars->contains("both")) << p.ProcName();
        EXPECT_EQ(p.ProcLabels->Count(), 3) << p.ProcName();
        EXPECT_TRUE(p.ProcLabels->Item("Helper")->HasReturn) << p.ProcName();
    }
    const auto& tables = basGlobal::symbolTables();
    // An apostrophe inside a string literal is the literal's text.
    EXPECT_EQ(tables.gProjConstants->Item("K7")->Value(), "\"k: '7\"\"\"");
    EXPECT_EQ(tables.gProjProcs->Item("F0")->ProcReturnType(), "String()");
    EXPECT_EQ(tables.gProjProcs->Item("F0")->ProcArguments()->ShortStringOfArguments, "a, [b], rest");
    EXPECT_TRUE(tables.gProjEnums->contains("E15"));
    qvtest::expectNoReport();
}

}  // namespace
