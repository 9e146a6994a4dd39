// Declaration insertion: where a builder's declaration line goes (a line the
// caller chose, the procedure at the caret, a module's declarations section,
// a new module), the module-name constant, new modules with their header,
// and a name typed in at the caret. Every module text written here goes
// through the block check.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Machine.h"
#include "platform/vb/App.h"
#include "platform/vb/Interaction.h"
#include "platform/vbide/VBE.h"
#include "src/base/basGlobal.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/editor/basGlobal_decl.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/Golden.h"
#include "tests/support/TestVbe.h"
#include "tests/support/ui/ScriptedUser.h"

using namespace quorvix;

namespace {

const std::string kAddin = "C:\\Program Files\\Quorvix";
// A module header template of the kind users keep (each line of a template
// file ends with a line break).
const std::string kModuleHeader =
    "'---------------------------------------------------------------\r\n"
    "' Module    : {MODULENAME}\r\n"
    "' Author    : {AUTHOR}\r\n"
    "' Purpose   : {DESCRIPTION}\r\n"
    "'---------------------------------------------------------------\r\n";

class DeclInsert : public ::testing::Test {
protected:
    void SetUp() override {
        vb::App().Path = kAddin;
        modIniVarsQuorvan::SettingsDefaultsSet();
        g().gSettings[0] = vb::Variant("A. Developer");
        const auto header = machine.home() / "C" / "Program Files" / "Quorvix" / "vbcode" / "Fragments" /
                            "Headers And Comments" / "ModuleHeader.bas";
        std::filesystem::create_directories(header.parent_path());
        std::ofstream(header, std::ios::binary) << kModuleHeader;
    }
    void TearDown() override { g().gVBE.reset(); }

    static basGlobal::Globals& g() { return basGlobal::globals(); }
    // An editor of its own for each case of a table (the Machine's running
    // editor would keep the earlier case's project as the active one).
    static qvtest::TestVbe fresh() {
        g().gVBE.reset();
        vbide::stopVBE();
        return qvtest::TestVbe();
    }
    void connect(const qvtest::TestVbe& t) { g().gVBE = t.vbe(); }
    // What the error reporter has logged (pasted into the Immediate window or still waiting).
    static std::string reports(const qvtest::TestVbe& t) { return t.vbe()->immediateText() + g().gImmediateLog; }
    // Puts the caret at the end of the first line of the module holding `text`.
    static void caretOn(const qvtest::TestVbe& t, const std::string& moduleName, const std::string& text) {
        auto module = t.module(moduleName);
        for (long line = 1; line <= module->CountOfLines(); ++line) {
            const std::string l = module->Lines(line, 1);
            if (l.find(text) != std::string::npos) {
                const long column = static_cast<long>(l.size()) + 1;
                t.pane(moduleName)->Show();
                t.pane(moduleName)->SetSelection(line, column, line, column);
                return;
            }
        }
        FAIL() << "no line holds " << text;
    }
    static bool add(std::string declaration, std::string moduleName, bool moduleLevel, bool useProcAdd = false,
                    const std::string& replaceable = {}, long insertLine = 0, bool atTop = false) {
        return basGlobal::VarConstCodeAdd(declaration, moduleName, moduleLevel, useProcAdd, replaceable, insertLine,
                                          atTop);
    }

    platform::Machine machine;
    ScriptedUser user;
};

const char* kOrders =
    "Option Explicit\r\n"
    "\r\n"
    "Public Sub Calc()\r\n"
    "    ' Adds up the orders.\r\n"
    "    Dim lngTotal As Long\r\n"
    "    Dim lngCount As Long\r\n"
    "\r\n"
    "    lngTotal = lngCount\r\n"
    "End Sub\r\n"
    "\r\n"
    "Public Function Describe(ByVal lngId As Long) _\r\n"
    "        As String\r\n"
    "    ' Describes one order.\r\n"
    "    Describe = \"Order \" & lngId\r\n"
    "End Function";

// Local declarations go above the existing ones (below the opening comment),
// or right below the declaration statement of a procedure without any (above
// its comment); the "after the others" form goes below the last one.
TEST_F(DeclInsert, LocalDeclarationsIntoTheProcedureAtTheCaret) {
    auto t = qvtest::TestVbe().withStdModule("modOrders", kOrders, false);
    connect(t);

    caretOn(t, "modOrders", "lngTotal = lngCount");
    EXPECT_TRUE(add("Dim strName As String", "modOrders", false));
    EXPECT_TRUE(add("Dim blnDone As Boolean", "modOrders", false, true));
    caretOn(t, "modOrders", "Describe = ");
    EXPECT_TRUE(add("Dim strText As String", "modOrders", false));

    const std::string code = t.code("modOrders");
    qvtest::expectBlocksClosed(code);
    qvtest::expectGolden(code, "tests/golden/editor/decl_procedure.expected.bas");
    EXPECT_EQ(reports(t), "");
}

TEST_F(DeclInsert, LocalDeclarationIndentFollowsSetting43) {
    struct Case {
        vb::Variant setting;
        const char* line;
    } cases[] = {
        {vb::Variant(-1), "    Dim x As Long"},    {vb::Variant(true), "    Dim x As Long"},
        {vb::Variant("yes"), "    Dim x As Long"}, {vb::Variant(0), "Dim x As Long"},
        {vb::Variant(""), "Dim x As Long"},
    };
    for (const auto& c : cases) {
        auto t = fresh().withStdModule("Module1", "Sub A()\r\n    Beep|\r\nEnd Sub");
        connect(t);
        g().gSettings[43] = c.setting;
        EXPECT_TRUE(add("Dim x As Long", "Module1", false));
        EXPECT_EQ(t.module("Module1")->Lines(2, 1), c.line);
        qvtest::expectBlocksClosed(t.code("Module1"));
    }
}

TEST_F(DeclInsert, LocalDeclarationOutsideAnyProcedureWritesNothing) {
    auto t = qvtest::TestVbe().withStdModule("Module1", "Option Explicit|\r\n\r\nSub A()\r\nEnd Sub");
    connect(t);
    const std::string before = t.code("Module1");
    EXPECT_FALSE(add("Dim x As Long", "Module1", false));
    EXPECT_FALSE(add("Dim x As Long", "Module1", false, true));
    EXPECT_EQ(t.code("Module1"), before);
    EXPECT_EQ(reports(t), "");
}

// Into a module that is not the active one: the module-name constant and an
// at-top declaration after the Option and comment lines, a declaration
// after the whole section; a second ensure adds nothing.
TEST_F(DeclInsert, ModuleLevelDeclarationsIntoTheDeclarationsSection) {
    auto t = qvtest::TestVbe()
                 .withStdModule("modData",
                                "Option Explicit\r\n"
                                "' Data access.\r\n"
                                "Dim mlngRows As Long\r\n"
                                "\r\n"
                                "Public Sub Load()\r\n"
                                "    mlngRows = 0\r\n"
                                "End Sub",
                                false)
                 .withStdModule("Module1", "Sub A()\r\n    Beep|\r\nEnd Sub");
    connect(t);

    EXPECT_TRUE(add("Private mstrPath As String", "modData", true, false, "", 0, true));
    EXPECT_TRUE(add("Private mblnOpen As Boolean", "modData", true));
    EXPECT_TRUE(basGlobal::ModuleNameConstEnsure("modData", false));
    EXPECT_TRUE(basGlobal::ModuleNameConstEnsure("MODDATA", false));
    EXPECT_TRUE(basGlobal::ModuleNameConstEnsure("modData", true));

    const std::string code = t.code("modData");
    qvtest::expectBlocksClosed(code);
    qvtest::expectGolden(code, "tests/golden/editor/decl_module.expected.bas");
    EXPECT_EQ(t.code("Module1"), "Sub A()\r\n    Beep\r\nEnd Sub");
    EXPECT_EQ(user.log().size(), 0u);
}

TEST_F(DeclInsert, ModuleNameConstantFoundInAnyLetterCase) {
    auto t = qvtest::TestVbe().withStdModule("Module1",
                                             "private const CSTRMODULE as string = \"Module1\"\r\n"
                                             "Dim x As Long",
                                             false);
    connect(t);
    EXPECT_TRUE(basGlobal::ModuleNameConstEnsure("Module1", false));
    EXPECT_EQ(t.module("Module1")->CountOfLines(), 2);
    auto bare = fresh().withStdModule("Module2", "Dim x As Long", false);
    connect(bare);
    EXPECT_FALSE(basGlobal::ModuleNameConstEnsure("Module2", true));
    EXPECT_FALSE(basGlobal::ModuleNameConstEnsure("NoSuchModule", false));
}

// Where the at-top form lands, and the caret line of the active module taken
// over when it is free (blank, or the text the caller means to replace).
TEST_F(DeclInsert, ModuleLevelPlacement) {
    struct Case {
        const char* name;
        const char* code;  // Module1, the active module, with its caret
        bool atTop;
        const char* replaceable;
        const char* expected;
    } cases[] = {
        {"at top after Option, comment", "Option Explicit\r\n' c\r\nDim a\r\n\r\nSub S()\r\n|End Sub", true, "",
         "Option Explicit\r\n' c\r\nDIM\r\nDim a\r\n\r\nSub S()\r\nEnd Sub"},
        {"at top of a section of Options only", "Option Explicit\r\nOption Base 1\r\n\r\nSub S()\r\n|End Sub", true, "",
         "Option Explicit\r\nOption Base 1\r\nDIM\r\n\r\nSub S()\r\nEnd Sub"},
        {"at top of a module without declarations", "Sub S()\r\n|End Sub", true, "", "DIM\r\nSub S()\r\nEnd Sub"},
        {"after the section", "Option Explicit\r\nDim a\r\n\r\nSub S()\r\n|End Sub", false, "",
         "Option Explicit\r\nDim a\r\nDIM\r\n\r\nSub S()\r\nEnd Sub"},
        {"blank caret line taken", "Option Explicit\r\n|\r\nDim a\r\nSub S()\r\nEnd Sub", true, "",
         "Option Explicit\r\nDIM\r\nDim a\r\nSub S()\r\nEnd Sub"},
        {"replaceable caret line taken", "Option Explicit\r\n  'TODO|\r\nDim a\r\nSub S()\r\nEnd Sub", false, "'todo",
         "Option Explicit\r\nDIM\r\nDim a\r\nSub S()\r\nEnd Sub"},
        {"caret line with text kept", "Option Explicit\r\nDim a|\r\nSub S()\r\nEnd Sub", false, "",
         "Option Explicit\r\nDim a\r\nDIM\r\nSub S()\r\nEnd Sub"},
        {"blank line above a procedure is its own", "Option Explicit\r\nDim a\r\n|\r\nSub S()\r\nEnd Sub", false, "",
         "Option Explicit\r\nDim a\r\nDIM\r\n\r\nSub S()\r\nEnd Sub"},
        {"empty module", "|", false, "", "DIM"},
        // A module's header above its Option statements: the at-top form
        // goes below them, and a blank line of the header is no place.
        {"at top below a header and the Options",
         "' header comment\r\n\r\nOption Explicit\r\nOption Compare Text\r\n\r\nSub S()\r\n|End Sub", true, "",
         "' header comment\r\n\r\nOption Explicit\r\nOption Compare Text\r\nDIM\r\n\r\nSub S()\r\nEnd Sub"},
        {"at top below the Options and a blank line",
         "' header comment\r\n\r\nOption Explicit\r\n\r\nDim a\r\nSub S()\r\n|End Sub", true, "",
         "' header comment\r\n\r\nOption Explicit\r\nDIM\r\n\r\nDim a\r\nSub S()\r\nEnd Sub"},
        {"a header's blank line above the Options is not taken",
         "' header comment\r\n|\r\nOption Explicit\r\nDim a\r\nSub S()\r\nEnd Sub", true, "",
         "' header comment\r\n\r\nOption Explicit\r\nDIM\r\nDim a\r\nSub S()\r\nEnd Sub"},
        {"nor when the section's end is asked for",
         "' header comment\r\n|\r\nOption Explicit\r\nDim a\r\nSub S()\r\nEnd Sub", false, "",
         "' header comment\r\n\r\nOption Explicit\r\nDim a\r\nDIM\r\nSub S()\r\nEnd Sub"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = fresh().withStdModule("Module1", c.code);
        connect(t);
        EXPECT_TRUE(add("DIM", "module1", true, false, c.replaceable, 0, c.atTop));
        EXPECT_EQ(t.code("Module1"), c.expected);
        qvtest::expectBlocksClosed(t.code("Module1"));
    }
}

// "<New Module>": the user names the module, it is created with its header
// and hidden, and the declaration goes into it.
TEST_F(DeclInsert, DeclarationIntoANewModule) {
    auto t = qvtest::TestVbe().withStdModule("Module1", "Sub A()\r\n    Beep|\r\nEnd Sub");
    t.vbe()->setRequireVariableDeclaration(true);
    connect(t);
    user.expectInputBox("  modSession ", "Name of Module");

    std::string declaration = "Public gstrUser As String";
    std::string moduleName = basGlobal::kNewModuleEntry;
    EXPECT_TRUE(basGlobal::VarConstCodeAdd(declaration, moduleName, true, false, "", 0, false));
    EXPECT_EQ(moduleName, "modSession");
    EXPECT_EQ(declaration, "Public gstrUser As String");
    ASSERT_EQ(user.inputBoxes().size(), 1u);
    EXPECT_EQ(user.inputBoxes()[0].title, "Quorvan");

    const std::string code = t.code("modSession");
    qvtest::expectBlocksClosed(code);
    qvtest::expectGolden(code, "tests/golden/editor/decl_new_module.expected.bas");
    EXPECT_FALSE(t.component("modSession")->CodeModule()->CodePane()->Window()->Visible());
    EXPECT_EQ(t.vbe()->ActiveCodePane(), t.pane("Module1"));
}

TEST_F(DeclInsert, NewModuleQuestionsAndRefusedNames) {
    {
        // A module that is not there is created after OK ...
        auto t = fresh().withStdModule("Module1", "Sub A()\r\n|End Sub");
        connect(t);
        user.expectMsgBox("Create module modLog?", vb::vbOK);
        EXPECT_TRUE(add("Dim mlngLines As Long", "modLog", true));
        EXPECT_EQ(user.msgBoxes().back().buttons, vb::vbOKCancel | vb::vbQuestion);
        EXPECT_EQ(t.module("modLog")->Lines(1, 1), "Dim mlngLines As Long");
        qvtest::expectBlocksClosed(t.code("modLog"));
    }
    {
        // ... and Cancel writes nothing.
        auto t = fresh().withStdModule("Module1", "Sub A()\r\n|End Sub");
        connect(t);
        user.expectMsgBox("Create module modLog?", vb::vbCancel);
        std::string declaration = "Dim mlngLines As Long";
        std::string moduleName = "modLog";
        EXPECT_FALSE(basGlobal::VarConstCodeAdd(declaration, moduleName, true, false));
        EXPECT_EQ(moduleName, "modLog");
        EXPECT_EQ(t.project()->VBComponents()->Count(), 1);
    }
    {
        // Cancel (or a blank answer) in the name box ends it too.
        auto t = fresh().withStdModule("Module1", "Sub A()\r\n|End Sub");
        connect(t);
        user.expectInputBoxCancel().expectInputBox("   ");
        EXPECT_FALSE(add("Dim x", basGlobal::kNewModuleEntry, true));
        EXPECT_FALSE(add("Dim x", basGlobal::kNewModuleEntry, true));
        EXPECT_EQ(t.project()->VBComponents()->Count(), 1);
    }
    {
        // A name the editor refuses: the module keeps the editor's name, the
        // user is told, and the declaration goes into it.
        auto t = fresh().withStdModule("Module1", "Sub A()\r\n|End Sub");
        connect(t);
        user.expectInputBox("1st Data")
            .expectMsgBox("It is impossible to give the name '1st Data'.\r\nThe new module has a name 'Module2'.");
        std::string declaration = "Dim x As Long";
        std::string moduleName = basGlobal::kNewModuleEntry;
        EXPECT_TRUE(basGlobal::VarConstCodeAdd(declaration, moduleName, true, false));
        EXPECT_EQ(moduleName, "Module2");
        EXPECT_EQ(user.msgBoxes().back().buttons, vb::vbOKOnly);
        EXPECT_NE(t.code("Module2").find("' Module    : Module2\r\n"), std::string::npos);
        EXPECT_NE(t.code("Module2").find("Dim x As Long"), std::string::npos);
    }
}

TEST_F(DeclInsert, ModuleCreateGivesTheRealName) {
    auto t = qvtest::TestVbe().withStdModule("Module1", "");
    connect(t);
    user.expectMsgBox("It is impossible to give the name 'Module1'.");
    EXPECT_EQ(basGlobal::ModuleCreate("clsOrder", 2, false), "clsOrder");
    EXPECT_EQ(t.component("clsOrder")->Type(), vbide::vbext_ct_ClassModule);
    EXPECT_EQ(basGlobal::ModuleCreate("Module1", 1, false), "Module2");
    // The header's closing indent line is the first blank line: it goes (the
    // line its final line break opens stays).
    EXPECT_EQ(t.code("clsOrder"),
              "'---------------------------------------------------------------\r\n"
              "' Module    : clsOrder\r\n"
              "' Author    : A. Developer\r\n"
              "' Purpose   : \r\n"
              "'---------------------------------------------------------------\r\n");
    // Without an editor nothing can be added: reported, "".
    g().gVBE.reset();
    EXPECT_EQ(basGlobal::ModuleCreate("modX", 1, false), "");
    EXPECT_NE(reports(t).find("basGlobal.ModuleCreate"), std::string::npos);
}

// A module header template that cannot go into code (a field in code that
// nothing fills) gave a new module no header without a word: now the module
// is made without it and the user is told why.
TEST_F(DeclInsert, ANewModuleWithoutItsHeaderIsSaid) {
    auto t = qvtest::TestVbe().withStdModule("Module1", "");
    connect(t);
    const auto header = machine.home() / "C" / "Program Files" / "Quorvix" / "vbcode" / "Fragments" /
                        "Headers And Comments" / "ModuleHeader.bas";
    std::ofstream(header, std::ios::binary) << "' {MODULENAME} {NOTE}\r\nConst Version = {VERSION}\r\n";
    user.expectMsgBox(
        "its field {VERSION} cannot be filled: it is none of the placeholders the add-in fills. The "
        "module modData was made without a header");
    EXPECT_EQ(basGlobal::ModuleCreate("modData", 1, false), "modData");
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(t.code("modData").find("Version"), std::string::npos);
    // A field in a comment is text: the header goes in as written.
    std::ofstream(header, std::ios::binary) << "' {MODULENAME} {NOTE}\r\n";
    EXPECT_EQ(basGlobal::ModuleCreate("modMore", 1, false), "modMore");
    EXPECT_EQ(t.code("modMore"), "' modMore {NOTE}\r\n");
    EXPECT_EQ(user.pending(), 0u);
}

// A line chosen by the caller: replaced when blank or the replaceable text,
// else the declaration goes below it; always with one indent unit, and the
// caret goes to column 1 of that line.
TEST_F(DeclInsert, DeclarationAtAGivenLine) {
    struct Case {
        const char* code;
        long line;
        const char* replaceable;
        const char* expected;
    } cases[] = {
        {"Enum E\r\n    X = 1|\r\n   \r\nEnd Enum", 3, "", "Enum E\r\n    X = 1\r\n    DIM\r\nEnd Enum"},
        {"Enum E\r\n    X = 1|\r\n  <new>\r\nEnd Enum", 3, "<NEW>", "Enum E\r\n    X = 1\r\n    DIM\r\nEnd Enum"},
        {"Enum E\r\n    X = 1|\r\nEnd Enum", 2, "", "Enum E\r\n    X = 1\r\n    DIM\r\nEnd Enum"},
        {"Enum E\r\n    X = 1|\r\nEnd Enum", 4, "", "Enum E\r\n    X = 1\r\nEnd Enum\r\n    DIM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto t = fresh().withStdModule("Module1", c.code);
        connect(t);
        std::string declaration = "DIM";
        std::string moduleName = "Module1";
        EXPECT_TRUE(basGlobal::VarConstCodeAdd(declaration, moduleName, true, false, c.replaceable, c.line, false));
        EXPECT_EQ(declaration, "    DIM");
        EXPECT_EQ(t.code("Module1"), c.expected);
        // "DIM" stands in for a declaration's text: the blocks only.
        EXPECT_EQ(qvtest::blockCheck(t.code("Module1")), "");
        long sl = 0, sc = 0, el = 0, ec = 0;
        t.pane("Module1")->GetSelection(sl, sc, el, ec);
        EXPECT_EQ(el, c.line);
        EXPECT_EQ(ec, 1);
    }
}

// A write the editor refuses is reported and gives False, never True.
TEST_F(DeclInsert, AFailedWriteIsReportedAndGivesFalse) {
    {
        // A line far beyond the module's end.
        auto t = fresh().withStdModule("Module1", "Sub A()\r\n|End Sub");
        connect(t);
        EXPECT_FALSE(add("Dim x", "Module1", true, false, "", 9, false));
        EXPECT_NE(reports(t).find("basGlobal.VarConstCodeAdd"), std::string::npos);
        EXPECT_EQ(t.code("Module1"), "Sub A()\r\nEnd Sub");
    }
    {
        // A project locked for viewing while the builder was open.
        auto t = fresh().withStdModule("Module1", "Sub A()\r\n|End Sub").withStdModule("modData", "");
        connect(t);
        t.project()->setProtection(vbide::vbext_pp_locked);
        EXPECT_FALSE(add("Dim x", "modData", true));
        EXPECT_NE(reports(t).find("basGlobal.VarConstCodeAdd"), std::string::npos);
        EXPECT_FALSE(basGlobal::ModuleNameConstEnsure("modData", false));
        t.project()->setProtection(vbide::vbext_pp_none);
        EXPECT_EQ(t.code("modData"), "");
    }
    {
        // The project was closed: no module can be reached.
        auto t = fresh().withStdModule("Module1", "Sub A()\r\n|End Sub");
        connect(t);
        t.vbe()->VBProjects()->Remove(t.project());
        EXPECT_FALSE(add("Dim x", "Module1", true));
        EXPECT_NE(reports(t).find("basGlobal.VarConstCodeAdd"), std::string::npos);
    }
}

TEST_F(DeclInsert, InstanceAddSpacesTheNameFromTheWordsAround) {
    struct Case {
        const char* code;  // with the selection
        const char* name;
        bool withoutSelection;
        const char* expected;  // with the caret afterwards
        const char* nameOut;
    } cases[] = {
        {"    Call Show([[x]])", "frmMain", false, "    Call Show(frmMain|)", "frmMain"},
        {"    Set x =[[y]]Nothing", "frm", false, "    Set x = frm |Nothing", " frm "},
        {"    Set x = [[y]]", "frm", false, "    Set x = frm |", "frm "},
        {"[[x]]", "frm", false, " frm |", " frm "},
        {"    Call Show(|)", "frmMain", true, "    Call Show(frmMain|)", "frmMain"},
        {"    a|b", "(c)", true, "    a(c)|b", "(c)"},
        {"    x = |", "y", false, "    x = |", "y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto t = fresh().withStdModule("Module1", c.code);
        connect(t);
        std::string name = c.name;
        basGlobal::InstanceAdd(t.pane("Module1"), name, c.withoutSelection, false);
        EXPECT_EQ(t.codeWithSelection("Module1"), c.expected);
        EXPECT_EQ(name, c.nameOut);
    }
}

TEST_F(DeclInsert, InstanceAddOnAnEmptyModuleAndTheKeysSent) {
    auto t = qvtest::TestVbe().withStdModule("Module1", "Sub A()\r\nEnd Sub", false);
    connect(t);
    std::string name = "x";
    // A pane that is gone is reported.
    basGlobal::InstanceAdd(nullptr, name, true, true);
    EXPECT_NE(reports(t).find("basGlobal.InstanceAdd"), std::string::npos);

    std::vector<std::string> keys;
    vb::setSendKeysHandler([&](const std::string& k, bool wait) {
        EXPECT_FALSE(wait);
        keys.push_back(k);
    });
    auto empty = t.project()->VBComponents()->addComponent(vbide::vbext_ct_StdModule, "Module2");
    basGlobal::InstanceAdd(empty->CodeModule()->CodePane(), name, true, true);
    EXPECT_EQ(t.code("Module2"), " x ");
    EXPECT_EQ(keys, std::vector<std::string>{" {BACKSPACE}"});
}

}  // namespace
