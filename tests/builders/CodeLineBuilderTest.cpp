// The line-of-code builder driven as the user drives it: a group and a
// procedure picked, the slots filled from the value list, by typing, through
// a nested builder and through child builders, the statement inserted at the
// caret; the help button's round trip through the user's module; and the
// faults it must not repeat.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vb/Interaction.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBE.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/clsPrefix.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/builders/classes/frmCodeLineTLI.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_prefix.h"
#include "src/editor/frmTextInput.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsVariable.h"
#include "src/resources/Resources.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/Golden.h"
#include "tests/support/TestVbe.h"

using namespace quorvix;

namespace {

// A child builder as the real variable and constant builders answer their
// parent: it is opened by name, learns its parent, its type and its proposed
// name, declares (here: only hands back) the new name and fills the slot.
class frmChildStandIn : public ui::Form {
public:
    explicit frmChildStandIn(const std::string& name) : ui::Form(name) {
        RegisterMember(
            "ParentForm", vb::VbSet,
            [this](std::vector<vb::Variant>& a) {
                if (!parent) parent = a[0].object();
                return vb::Variant();
            },
            1, 1);
        RegisterMember(
            "init", vb::VbMethod,
            [this](std::vector<vb::Variant>& a) {
                typeName = a.empty() ? std::string() : vb::CStr(a[0]);
                return vb::Variant();
            },
            0, 4);
    }
    ui::TextBox& txtName = add<ui::TextBox>("txtName");
    vb::ObjectPtr parent;
    std::string typeName;
};

class CodeLineBuilderTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        resources::install();
        modIniVarsQuorvan::SettingsDefaultsSet();
        auto& table = basGlobal::prefixGlobals().gTypePrefixes;
        table.Clear();
        table.AddRow({"String", "str", "s", "", ""});
        table.AddRow({"Long", "lng", "", "", ""});
        table.AddRow({"Currency", "cur", "", "", ""});
        table.AddRow({"Boolean", "bln", "", "", ""});
        table.AddRow({"Variant", "var", "", "", ""});
        basGlobal::PrefixesCollectionsCreate();
        basGlobal::KeywordsInit();
        basErrHandler::reportLogClear();
        basGlobal::symbolTables() = {};
        g().gFormShowStyle = 1;
        g().gSettings[36] = false;
    }
    void TearDown() override {
        ui::Unload(ui::defaultInstance<frmCodeLineTLI>());
        g().gVBE = nullptr;
        g().formMake = nullptr;
    }
    void editor(const std::string& code, const std::string& more = {}) {
        auto vbe = qvtest::TestVbe();
        if (!more.empty()) vbe.withStdModule("basMore", more, false);
        t = std::make_unique<qvtest::TestVbe>(std::move(vbe.withStdModule("Module1", code)));
        g().gVBE = t->vbe();
        basGlobal::ProjectInitialize(true);
    }
    // Opened as from the menu: init, then shown (modeless, so the test goes on).
    frmCodeLineTLI& open() {
        auto& f = ui::defaultInstance<frmCodeLineTLI>();
        basGlobal::ProjectRefresh(false);
        f.init();
        f.Show(vb::vbModeless);
        return f;
    }
    void pick(frmCodeLineTLI& f, const std::string& group, const std::string& proc) {
        u().choose(f.lstGroups, group);
        u().choose(f.lstProcs, proc);
    }
    // A click into the statement box that puts the caret inside `slot` (its
    // first occurrence from `from` on).
    void clickInto(frmCodeLineTLI& f, const std::string& slot, std::size_t from = 0) {
        const auto at = f.txtProcLine.Text().find(slot, from);
        ASSERT_NE(at, std::string::npos) << slot << " in " << f.txtProcLine.Text();
        u().focus(f.txtProcLine);
        f.txtProcLine.SelStart(static_cast<long>(at) + 1);
        f.txtProcLine.SelLength(0);
        u().mouseDown(f.txtProcLine, 1, 0, 0, 0);
        u().mouseUp(f.txtProcLine, 1, 0, 0, 0);
    }
    std::vector<std::string> listed(const ui::ListBox& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.ListCount(); ++i) out.push_back(list.List(i));
        return out;
    }
    // Chooses an entry of the open value list and presses Enter.
    void enter(frmCodeLineTLI& f, const std::string& entry) {
        ASSERT_TRUE(f.lstVars.Visible()) << "no value list for " << entry;
        u().choose(f.lstVars, entry);
        u().pressKey(f.lstVars, "Enter");
    }
    // "<Start Typing>" and the text typed into the pop-up.
    void typeIn(frmCodeLineTLI& f, const std::string& text) {
        user.onForm<frmTextInput>("frmTextInput", [text](frmTextInput& input, ui::UserActions& a) {
            a.type(input.txtInput, text);
            a.pressKey(input.txtInput, "Enter");
        });
        enter(f, "<Start Typing>");
    }
    void tab(frmCodeLineTLI& f) { u().pressKey(f.txtProcLine, "Tab"); }
    std::string code() { return t->code("Module1"); }
    std::string marked() { return t->codeWithSelection("Module1"); }
    ui::UserActions& u() { return user.actions(); }

    ScriptedUser user;
    std::unique_ptr<qvtest::TestVbe> t;
};

TEST_F(CodeLineBuilderTest, LeftFilledWithAVariableAndATypedLiteral) {
    editor(
        "Sub Work()\r\n    Dim strName As String\r\n    Dim s As String\r\n    Dim lngN As Long\r\n    s = |\r\nEnd "
        "Sub");
    auto& f = open();
    EXPECT_EQ(f.Caption(), "Line of Code Builder");
    const auto groups = listed(f.lstGroups);
    ASSERT_GE(groups.size(), 3u);
    EXPECT_EQ(groups[0], "<All>");
    EXPECT_EQ(groups[1], "<Current Project>");
    EXPECT_EQ(f.lstGroups.ListIndex(), 0);
    pick(f, "Strings", "Left");
    // The caret line "s = " gives the variable that receives the result.
    EXPECT_EQ(f.txtProcLine.Text(), "s = Left(String, Length)");
    clickInto(f, "String");
    EXPECT_EQ(f.txtProcLine.SelText(), "String");
    // Pseudo-entries first in their order, then the variables in scope,
    // sorted: Left's text is a Variant, which takes any of them.
    EXPECT_EQ(listed(f.lstVars), (std::vector<std::string>{"<Start Typing>", "<New Variable>", "<New Constant>",
                                                           "<Expression>", "lngN", "s", "strName"}));
    enter(f, "strName");
    EXPECT_EQ(f.txtProcLine.Text(), "s = Left(strName, Length)");
    EXPECT_FALSE(f.lstVars.Visible());
    // Tab goes on to the next slot and opens its list (Long: lngN).
    tab(f);
    EXPECT_EQ(f.txtProcLine.SelText(), "Length");
    EXPECT_EQ(listed(f.lstVars).back(), "lngN");
    typeIn(f, "3");
    EXPECT_EQ(f.txtProcLine.Text(), "s = Left(strName, 3)");
    u().click(f.cmdOK);
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(marked(),
              "Sub Work()\r\n    Dim strName As String\r\n    Dim s As String\r\n    Dim lngN As Long\r\n"
              "    s = Left(strName, 3)|\r\nEnd Sub");
    qvtest::expectBlocksClosed(code());
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
}

TEST_F(CodeLineBuilderTest, SubCallWithTheOptionalArgumentLeftOut) {
    editor("Sub Work()\r\n    |\r\nEnd Sub",
           "Public Sub Report(ByVal strTitle As String, Optional ByVal lngCopies As Long = 1)\r\nEnd Sub");
    auto& f = open();
    pick(f, "<Current Project>", "Report");
    EXPECT_EQ(f.txtProcLine.Text(), "Report strTitle, [lngCopies]");
    EXPECT_FALSE(f.chkCallFunctionAsSub.Enabled());
    clickInto(f, "strTitle");
    typeIn(f, "\"North, South\"");
    u().click(f.cmdOK);
    EXPECT_EQ(marked(), "Sub Work()\r\n    Report \"North, South\"|\r\nEnd Sub");
    qvtest::expectBlocksClosed(code());
}

TEST_F(CodeLineBuilderTest, FilledOptionalSlotLosesItsBracketsAndEachArgumentGoesOnItsOwnLine) {
    editor("Sub Work()\r\n    Dim s As String\r\n    |\r\nEnd Sub");
    auto& f = open();
    pick(f, "Strings", "Mid$");
    EXPECT_EQ(f.txtProcLine.Text(), "Ret = Mid$(String, Start, [Length])");
    clickInto(f, "Length");
    typeIn(f, "4");
    EXPECT_EQ(f.txtProcLine.Text(), "Ret = Mid$(String, Start, 4)");
    clickInto(f, "String", 10);
    typeIn(f, "\"North, South\"");
    tab(f);
    typeIn(f, "2");
    u().tick(f.chkEachArgumentNewLine, 1);
    u().click(f.cmdOK);
    // On the blank line: one indent step, the arguments aligned under the
    // first (the ", " inside the literal stays), the caret after the
    // statement on its last line, Ret declared.
    EXPECT_EQ(marked(),
              "Sub Work()\r\n    Dim s As String\r\n    Dim Ret\r\n"
              "    Ret = Mid$(\"North, South\", _\r\n"
              "               2, _\r\n"
              "               4)|\r\nEnd Sub");
    qvtest::expectBlocksClosed(code());
}

TEST_F(CodeLineBuilderTest, UnfilledRequiredArgumentBecomesANewLocalVariable) {
    const std::string total =
        "Public Function Total(ByVal lngQty As Long, ByVal curPrice As Currency, Optional ByVal blnTax As Boolean) "
        "As Currency\r\nEnd Function";
    for (const bool explicitNames : {false, true}) {
        SCOPED_TRACE(explicitNames ? "explicit names" : "by position");
        editor("Sub Work()\r\n    Dim curPrice As Currency\r\n    Dim curSum As Currency\r\n    curSum = |\r\nEnd Sub",
               total);
        auto& f = open();
        pick(f, "<Current Project>", "Total");
        EXPECT_EQ(f.txtProcLine.Text(), "curSum = Total(lngQty, curPrice, [blnTax])");
        if (explicitNames) u().tick(f.chkExplicit, 1);
        // The first slot gets a value that is the second argument's name.
        clickInto(f, "lngQty");
        typeIn(f, "curPrice");
        u().click(f.cmdOK);
        // The variable goes into the second slot, not over the value of the
        // first; with explicit names by name, as VBA wants no positional
        // argument after a named one. curPrice is taken: curPrice1.
        const std::string call =
            explicitNames ? "Total(lngQty:=curPrice, curPrice:=curPrice1)" : "Total(curPrice, curPrice1)";
        EXPECT_EQ(marked(),
                  "Sub Work()\r\n    Dim curPrice As Currency\r\n    Dim curSum As Currency\r\n"
                  "    Dim curPrice1 As Currency\r\n    curSum = " +
                      call + "|\r\nEnd Sub");
        qvtest::expectBlocksClosed(code());
        EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
        qvtest::expectGolden(code(), explicitNames ? "tests/golden/builders/codeline_new_local_explicit.bas"
                                                   : "tests/golden/builders/codeline_new_local.bas");
    }
}

TEST_F(CodeLineBuilderTest, NestedExpressionComesBackContinuedUnderItsSlot) {
    editor("Sub Work()\r\n    Dim strName As String\r\n    Dim s As String\r\n    s = |\r\nEnd Sub");
    auto& f = open();
    pick(f, "Strings", "Left$");
    clickInto(f, "String");
    // The nested builder: a new instance, filtered to the slot's type, whose
    // statement assigns to the slot's text; it hands back the bare call.
    user.onForm<frmCodeLineTLI>("frmCodeLineTLI", [&](frmCodeLineTLI& n, ui::UserActions& a) {
        EXPECT_NE(&n, &f);
        EXPECT_EQ(n.Caption(), "CodeLine <New Expression>");
        EXPECT_EQ(n.ReturnTypes(), "String");
        EXPECT_EQ(n.ParentForm().get(), static_cast<vb::Object*>(&f));
        EXPECT_FALSE(n.chkCallFunctionAsSub.Visible());
        a.choose(n.lstGroups, "Strings");
        // Only what returns a String is offered: Mid$, not Mid.
        EXPECT_GE(n.lstProcs.findEntry("Mid$", true), 0);
        EXPECT_LT(n.lstProcs.findEntry("Mid", true), 0);
        a.choose(n.lstProcs, "Mid$");
        EXPECT_EQ(n.txtProcLine.Text(), "String = Mid$(String, Start, [Length])");
        const auto at = n.txtProcLine.Text().find("(String") + 2;
        a.focus(n.txtProcLine);
        n.txtProcLine.SelStart(static_cast<long>(at));
        a.mouseDown(n.txtProcLine, 1, 0, 0, 0);
        a.mouseUp(n.txtProcLine, 1, 0, 0, 0);
        a.choose(n.lstVars, "strName");
        a.pressKey(n.lstVars, "Enter");
        a.pressKey(n.txtProcLine, "Tab");
        a.choose(n.lstVars, "<Start Typing>");
        user.onForm<frmTextInput>("frmTextInput", [](frmTextInput& input, ui::UserActions& b) {
            b.type(input.txtInput, "2");
            b.pressKey(input.txtInput, "Enter");
        });
        a.pressKey(n.lstVars, "Enter");
        a.tick(n.chkEachArgumentNewLine, 1);
        a.click(n.cmdOK);
    });
    enter(f, "<Expression>");
    // Aligned under the nested call's first argument.
    EXPECT_EQ(f.txtProcLine.Text(), "s = Left$(Mid$(strName, _\r\n               2), Length)");
    tab(f);
    EXPECT_EQ(f.txtProcLine.SelText(), "Length");
    typeIn(f, "1");
    u().click(f.cmdOK);
    EXPECT_EQ(marked(),
              "Sub Work()\r\n    Dim strName As String\r\n    Dim s As String\r\n"
              "    s = Left$(Mid$(strName, _\r\n                   2), 1)|\r\nEnd Sub");
    qvtest::expectBlocksClosed(code());
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
}

TEST_F(CodeLineBuilderTest, CodeLibraryProcedureIsCopiedIntoTheProjectOnce) {
    put(inAddin("vbcode\\Library\\basLib.bas"),
        "Attribute VB_Name = \"basLib\"\r\nPublic Function Twice(ByVal lngValue As Long) As Long\r\n"
        "    Twice = lngValue * 2\r\nEnd Function\r\n");
    editor("Sub Work()\r\n    |\r\nEnd Sub");
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 2) {
            // The user goes on on a new line below.
            t->module("Module1")->InsertLines(4, "    ");
            t->pane("Module1")->SetSelection(4, 5, 4, 5);
        }
        auto& f = open();
        const auto group = f.lstGroups.findEntry("basLib", false);
        ASSERT_GE(group, 0) << ::testing::PrintToString(listed(f.lstGroups));
        u().chooseIndex(f.lstGroups, group);
        u().choose(f.lstProcs, "Twice");
        clickInto(f, "lngValue");
        typeIn(f, std::to_string(round));
        u().click(f.cmdOK);
    }
    auto lib = t->vbe()->ActiveVBProject()->VBComponents()->Item("basLib")->CodeModule();
    const std::string text = lib->Lines(1, lib->CountOfLines());
    EXPECT_NE(text.find("Public Function Twice(ByVal lngValue As Long) As Long\r\n    Twice = lngValue * 2\r\n"
                        "End Function"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Twice("), text.rfind("Twice("));  // once
    qvtest::expectGolden(text, "tests/golden/builders/codeline_library_copy.bas");
    EXPECT_EQ(marked(), "Sub Work()\r\n    Dim Ret\r\n    Ret = Twice(1)\r\n    Ret = Twice(2)|\r\nEnd Sub");
    qvtest::expectBlocksClosed(text);
    qvtest::expectBlocksClosed(code());
}

TEST_F(CodeLineBuilderTest, ChildBuildersOpenByNameAndAnswerThroughTheParentProtocol) {
    editor("Sub Work()\r\n    Dim s As String\r\n    |\r\nEnd Sub");
    std::vector<std::shared_ptr<frmChildStandIn>> children;
    g().formMake = [&](const std::string& name, bool defaultInstance) -> std::shared_ptr<ui::Form> {
        if (defaultInstance || (name != "frmVar" && name != "frmConst")) return nullptr;
        children.push_back(std::make_shared<frmChildStandIn>(name));
        return children.back();
    };
    auto& f = open();
    pick(f, "Strings", "Left$");
    clickInto(f, "String");
    // "<New Variable>": its parent is the builder, its type the slot's, its
    // name the slot's text; it reads the lists by name and answers.
    user.onForm<frmChildStandIn>("frmVar", [&](frmChildStandIn& child, ui::UserActions&) {
        EXPECT_EQ(child.parent.get(), static_cast<vb::Object*>(&f));
        EXPECT_EQ(child.typeName, "String");
        EXPECT_EQ(child.txtName.Text(), "String");
        auto procVars = parentList<VariableList>(child.parent, "ProcVars");
        ASSERT_NE(procVars, nullptr);
        EXPECT_TRUE(procVars->contains("s"));
        for (const char* list :
             {"ModuleVars", "ModuleConsts", "ModuleProcs", "ProcConsts", "ModuleTypes", "ModuleEnums"})
            EXPECT_TRUE(child.parent->HasMember(list, vb::VbGet)) << list;
        auto var = std::make_shared<clsVariable>();
        var->init("strText As String");
        vb::CallByName(child.parent, "AddNewVar", vb::VbMethod, {vb::Variant(var), vb::Variant(false)});
        vb::CallByName(child.parent, "ArgInsert", vb::VbMethod, {vb::Variant("strText"), vb::Variant("String")});
        ui::Unload(child);
    });
    enter(f, "<New Variable>");
    EXPECT_EQ(f.txtProcLine.Text(), "Ret = Left$(strText, Length)");
    EXPECT_TRUE(f.ProcVars->contains("strText"));
    // The new variable is offered the next time, as the next child sees it.
    clickInto(f, "strText");
    EXPECT_GE(f.lstVars.findEntry("strText", true), 0);
    u().pressKey(f.lstVars, "Escape");
    EXPECT_FALSE(f.lstVars.Visible());

    // An enumeration slot lists its members and no variables; "<New
    // Constant>" opens the constant builder for a Long.
    ui::Unload(f);
    auto& m = open();
    pick(m, "Interaction", "MsgBox");
    clickInto(m, "Buttons");
    EXPECT_GE(m.lstVars.findEntry("vbYesNo", true), 0);
    EXPECT_LT(m.lstVars.findEntry("s", true), 0);
    user.onForm<frmChildStandIn>("frmConst", [&](frmChildStandIn& child, ui::UserActions&) {
        EXPECT_EQ(child.typeName, "Long");
        EXPECT_EQ(child.txtName.Text(), "Buttons");
        auto con = std::make_shared<clsConstant>();
        con->init("ASK_STYLE As Long = 36");
        vb::CallByName(child.parent, "AddNewConst", vb::VbMethod, {vb::Variant(con), vb::Variant(true)});
        vb::CallByName(child.parent, "ArgInsert", vb::VbMethod, {vb::Variant("ASK_STYLE")});
        ui::Unload(child);
    });
    enter(m, "<New Constant>");
    EXPECT_NE(m.txtProcLine.Text().find(", ASK_STYLE, "), std::string::npos) << m.txtProcLine.Text();
    EXPECT_TRUE(m.ModuleConsts->contains("ASK_STYLE"));
    // A second parent assignment is ignored.
    auto nested = std::make_shared<frmCodeLineTLI>();
    auto first = std::make_shared<frmChildStandIn>("frmFirst");
    vb::CallByName(nested, "ParentForm", vb::VbSet, {vb::Variant(first)});
    vb::CallByName(nested, "ParentForm", vb::VbSet, {vb::Variant(std::make_shared<frmChildStandIn>("frmOther"))});
    EXPECT_EQ(nested->ParentForm().get(), static_cast<vb::Object*>(first.get()));
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
}

// With the caret where the statement begins (only blanks before it) the call
// goes on a line of its own above, at that statement's indent; the
// statement itself stays as it was.
TEST_F(CodeLineBuilderTest, CaretAtAStatementsStartPutsTheCallAboveIt) {
    const std::string twice = "Public Sub Twice(ByVal lngN As Long)\r\nEnd Sub";
    const struct {
        const char* what;
        std::string before;  // the module, "|" the caret
        std::string after;
    } cases[] = {
        {"before the first word", "Sub Work()\r\n    |Dim n As Long\r\nEnd Sub",
         "Sub Work()\r\n    Twice 3|\r\n    Dim n As Long\r\nEnd Sub"},
        {"in the indent", "Sub Work()\r\n|        n = 1\r\nEnd Sub",
         "Sub Work()\r\n        Twice 3|\r\n        n = 1\r\nEnd Sub"},
        {"before End Sub", "Sub Work()\r\n    n = 1\r\n|End Sub", "Sub Work()\r\n    n = 1\r\nTwice 3|\r\nEnd Sub"},
        // Right behind a statement's last token the call would change it
        // (`n = 1Twice 3`): it goes on a line of its own below.
        {"behind a number", "Sub Work()\r\n    n = 1|\r\nEnd Sub",
         "Sub Work()\r\n    n = 1\r\n    Twice 3|\r\nEnd Sub"},
        {"behind a word", "Sub Work()\r\n    Debug.Print|\r\nEnd Sub",
         "Sub Work()\r\n    Debug.Print\r\n    Twice 3|\r\nEnd Sub"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        editor(c.before, twice);
        auto& f = open();
        pick(f, "<Current Project>", "Twice");
        clickInto(f, "lngN");
        typeIn(f, "3");
        u().click(f.cmdOK);
        EXPECT_FALSE(f.isLoaded());
        EXPECT_EQ(marked(), c.after);
        EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
        ui::Unload(f);
    }
}

// Outside a procedure's body a line of code would not compile, and its new
// locals would go into some other procedure: Insert says so, writes nothing
// and the dialog stays open.
TEST_F(CodeLineBuilderTest, CaretOutsideAProcedureIsRefused) {
    const std::string twice = "Public Sub Twice(ByVal lngN As Long)\r\nEnd Sub";
    const struct {
        const char* what;
        std::string code;
    } cases[] = {
        {"declarations section", "Option Explicit\r\n|\r\nSub Work()\r\n    Dim n As Long\r\nEnd Sub"},
        {"empty module", "|"},
        {"between procedures", "Sub Work()\r\nEnd Sub\r\n|\r\nSub Other()\r\nEnd Sub"},
        {"declaration line", "Sub Work(|)\r\n    Dim n As Long\r\nEnd Sub"},
        {"behind End Sub", "Sub Work()\r\n    Dim n As Long\r\nEnd Sub|"},
        {"inside End Function", "Function Work()\r\nEnd Fun|ction"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        editor(c.code, twice);
        const std::string before = marked();
        auto& f = open();
        pick(f, "<Current Project>", "Twice");  // lngN stays unfilled
        user.expectMsgBox("A line of code goes into the body of a procedure");
        u().click(f.cmdOK);
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_TRUE(f.isLoaded());
        EXPECT_EQ(f.txtProcLine.Text(), "Twice lngN");
        EXPECT_EQ(marked(), before);
        EXPECT_EQ(t->code("basMore"), twice);
        EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
        ui::Unload(f);
    }
}

// The statement box cleared or left half edited holds no statement VBA
// takes: Insert says what is wrong, writes nothing, and the dialog stays
// with the text. Clearing the box leaves the call without its return slot.
TEST_F(CodeLineBuilderTest, AStatementVbaWouldRefuseIsNotInserted) {
    editor("Sub Work()\r\n    Dim Ret As String\r\n    |\r\nEnd Sub");
    const std::string before = marked();
    const struct {
        const char* what;
        std::function<void(frmCodeLineTLI&)> edit;
        const char* left;  // what the box holds then
        const char* message;
    } cases[] = {
        {"cleared", [&](frmCodeLineTLI& f) { u().setText(f.txtProcLine, ""); }, " = Left(String, Length)",
         "The statement gives its value to no variable"},
        {"the call deleted",
         [&](frmCodeLineTLI& f) {
             u().focus(f.txtProcLine);
             f.txtProcLine.SelStart(static_cast<long>(f.txtProcLine.Text().find("Left")));
             f.txtProcLine.SelLength(20);
             u().pressKey(f.txtProcLine, "Delete");
         },
         "Ret = ", "The statement gives its variable no value"},
        {"a quote typed",
         [&](frmCodeLineTLI& f) {
             clickInto(f, "Length");
             typeIn(f, "\"3");
         },
         "Ret = Left(String, \"3)", "A string literal of the statement is not closed"},
        {"a bracket typed",
         [&](frmCodeLineTLI& f) {
             clickInto(f, "Length");
             typeIn(f, "(3");
         },
         "Ret = Left(String, (3)", "The brackets of the statement do not pair up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& f = open();
        pick(f, "Strings", "Left");
        c.edit(f);
        EXPECT_EQ(f.txtProcLine.Text(), c.left);
        user.expectMsgBox(c.message);
        u().click(f.cmdOK);
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(f.txtProcLine.Text(), c.left);
        EXPECT_EQ(marked(), before);
        EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
        ui::Unload(f);
    }
}

// Text the module's code page lacks, typed into the statement box, is
// refused in words: never written with "?" in its place. Letters of the code
// page outside ASCII are the user's statement as typed.
// A letter no key of the keyboard makes comes with a key of its own as any
// other: typed over the statement it fills the slot the first key chose, as
// a letter of the keyboard does, never the whole statement.
TEST_F(CodeLineBuilderTest, ALetterNoKeyMakesIsTypedAsAnyOther) {
    editor("Sub Work()\r\n    Dim Ret As String\r\n    |\r\nEnd Sub");
    auto typedOver = [&](const std::string& text) {
        auto& f = open();
        pick(f, "Strings", "Left");
        u().setText(f.txtProcLine, text);
        std::string box = f.txtProcLine.Text();
        ui::Unload(f);
        return box;
    };
    const std::string plain = typedOver("U");
    ASSERT_NE(plain, "U");
    for (const std::string accented : {"\xC3\xA9", "\xC3\x9Cnd"}) {
        SCOPED_TRACE(accented);
        EXPECT_EQ(vb::Replace(vb::Replace(typedOver(accented), "\xC3\x9C", "U"), "\xC3\xA9", "U"), plain);
    }
}

TEST_F(CodeLineBuilderTest, TextOutsideTheCodePageIsRefusedInWords) {
    editor("Sub Work()\r\n    Dim Ret As String\r\n    |\r\nEnd Sub");
    const std::string before = marked();
    const struct {
        const char* what;
        std::string typed;
        std::string character;
        bool keyByKey;  // typed over the statement, else put in whole (pasted)
    } cases[] = {
        {"CJK letters typed", "\xE5\x90\x8D\xE5\x89\x8D", "\xE5\x90\x8D", true},
        {"an emoji typed", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", true},
        {"CJK in a literal", "Ret = Left(\"\xE5\x90\x8D\xE5\x89\x8D\", 1)", "\xE5\x90\x8D", false},
        {"an emoji after an accented letter", "Ret = \"\xC3\x9Cnd \xF0\x9F\x98\x80\"", "\xF0\x9F\x98\x80", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& f = open();
        pick(f, "Strings", "Left");
        if (c.keyByKey) {
            u().setText(f.txtProcLine, c.typed);
        } else {
            u().focus(f.txtProcLine);
            f.txtProcLine.Text(c.typed);
        }
        const std::string box = f.txtProcLine.Text();
        user.expectMsgBox("The character \"" + c.character + "\"");
        u().click(f.cmdOK);
        EXPECT_EQ(user.pending(), 0u);
        ASSERT_FALSE(user.msgBoxes().empty());
        EXPECT_NE(user.msgBoxes().back().prompt.find("Nothing was written."), std::string::npos);
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(f.txtProcLine.Text(), box);
        EXPECT_NE(box.find(c.keyByKey ? c.character : c.typed), std::string::npos) << box;
        EXPECT_EQ(marked(), before);
        EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
        ui::Unload(f);
    }
    // Letters of the code page go in as typed.
    auto& f = open();
    pick(f, "Strings", "Left");
    u().focus(f.txtProcLine);
    f.txtProcLine.Text("Ret = Left(\"K\xC3\xA4se \xE2\x82\xAC\", 2)");
    u().click(f.cmdOK);
    EXPECT_FALSE(f.isShown());
    EXPECT_EQ(code(),
              "Sub Work()\r\n    Dim Ret As String\r\n    Ret = Left(\"K\xC3\xA4se \xE2\x82\xAC\", 2)\r\nEnd Sub");
}

// An unfilled array argument becomes a local array of the element type: a
// scalar would not be taken for it.
TEST_F(CodeLineBuilderTest, UnfilledArrayArgumentBecomesALocalArray) {
    editor("Sub Work()\r\n    |\r\nEnd Sub", "Public Sub Fill(Names() As String, ByVal lngCount As Long)\r\nEnd Sub");
    auto& f = open();
    pick(f, "<Current Project>", "Fill");
    u().click(f.cmdOK);
    EXPECT_EQ(marked(),
              "Sub Work()\r\n    Dim strNames() As String\r\n    Dim lngCount As Long\r\n"
              "    Fill strNames, lngCount|\r\nEnd Sub");
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
}

// A child builder whose proposed name (the argument's own) is taken as it is
// fills the slot all the same: no second variable, the constant used.
TEST_F(CodeLineBuilderTest, ChildAnswerNamedLikeTheArgumentFillsTheSlot) {
    const std::string total =
        "Public Function Total(ByVal lngQty As Long, ByVal curPrice As Currency) As Currency\r\nEnd Function";
    for (const char* childName : {"frmVar", "frmConst"}) {
        SCOPED_TRACE(childName);
        editor("Sub Work()\r\n    Dim curSum As Currency\r\n    curSum = |\r\nEnd Sub", total);
        std::vector<std::shared_ptr<frmChildStandIn>> children;
        g().formMake = [&](const std::string& name, bool defaultInstance) -> std::shared_ptr<ui::Form> {
            if (defaultInstance || name != childName) return nullptr;
            children.push_back(std::make_shared<frmChildStandIn>(name));
            return children.back();
        };
        auto& f = open();
        pick(f, "<Current Project>", "Total");
        clickInto(f, "lngQty");
        user.onForm<frmChildStandIn>(childName, [&](frmChildStandIn& child, ui::UserActions&) {
            EXPECT_EQ(child.txtName.Text(), "lngQty");
            // The child declares the name as proposed and hands it back.
            if (std::string(childName) == "frmVar") {
                t->module("Module1")->InsertLines(3, "    Dim lngQty As Long");
                auto var = std::make_shared<clsVariable>();
                var->init("lngQty As Long");
                vb::CallByName(child.parent, "AddNewVar", vb::VbMethod, {vb::Variant(var), vb::Variant(false)});
            } else {
                t->module("Module1")->InsertLines(3, "    Const lngQty As Long = 12");
                auto con = std::make_shared<clsConstant>();
                con->init("lngQty As Long = 12");
                vb::CallByName(child.parent, "AddNewConst", vb::VbMethod, {vb::Variant(con), vb::Variant(false)});
            }
            vb::CallByName(child.parent, "ArgInsert", vb::VbMethod, {vb::Variant("lngQty"), vb::Variant("Long")});
            ui::Unload(child);
        });
        enter(f, std::string(childName) == "frmVar" ? "<New Variable>" : "<New Constant>");
        EXPECT_EQ(f.txtProcLine.Text(), "curSum = Total(lngQty, curPrice)");
        u().click(f.cmdOK);
        const std::string written = code();
        EXPECT_NE(written.find("    curSum = Total(lngQty, curPrice)"), std::string::npos) << written;
        EXPECT_NE(written.find("    Dim curPrice As Currency"), std::string::npos) << written;
        EXPECT_EQ(written.find("lngQty1"), std::string::npos) << written;
        EXPECT_EQ(written.find("Dim lngQty As Long\r\n    Dim lngQty"), std::string::npos) << written;
        EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
        ui::Unload(f);
        g().formMake = nullptr;
    }
}

TEST_F(CodeLineBuilderTest, HelpButtonTakesItsTemporaryLineOutWhateverHappens) {
    editor("Sub Work()\r\n    x = 1\r\n    |\r\nEnd Sub");
    const std::string before = marked();
    g().gFormShowStyle = 0;
    auto& f = open();
    pick(f, "Strings", "Left");
    ASSERT_TRUE(f.cmdHelpFile.Enabled());
    // The help key goes astray: the line still comes out, the caret and the
    // dialog come back.
    std::vector<std::string> seen;
    vb::setSendKeysHandler([&](const std::string& keys, bool) {
        if (keys != "{F1}") return;
        seen.push_back(t->module("Module1")->Lines(3, 1));
        throw vb::Error(5, "no window");
    });
    u().click(f.cmdHelpFile);
    EXPECT_EQ(seen, std::vector<std::string>{"Left"});
    const auto& sent = vb::sendKeysLog();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "{F1}"), sent.end());
    EXPECT_EQ(marked(), before);
    EXPECT_TRUE(f.Visible());
    ASSERT_EQ(basErrHandler::reportLog().size(), 1u);
    EXPECT_NE(basErrHandler::reportLog()[0].find("frmCodeLineTLI.cmdHelpFile_Click"), std::string::npos);
    // Help that worked, but the user typed over the line meanwhile: the line
    // is theirs now and stays.
    vb::setSendKeysHandler([&](const std::string& keys, bool) {
        if (keys == "{F1}") t->module("Module1")->ReplaceLine(3, "Left(s, 1)");
    });
    u().click(f.cmdHelpFile);
    EXPECT_EQ(t->module("Module1")->Lines(3, 1), "Left(s, 1)");
    EXPECT_TRUE(f.Visible());
}

TEST_F(CodeLineBuilderTest, GroupsAndTheReturnTypeFilter) {
    editor(
        "Sub Work()\r\n    |\r\nEnd Sub\r\nPublic Function Here() As Long\r\nEnd Function\r\n"
        "Public Function Items() As Collection\r\nEnd Function");
    g().gSettings[36] = true;
    auto& f = open();
    // Open on the current project: its public procedures, the module's one once.
    EXPECT_EQ(f.lstGroups.ListIndex(), 1);
    EXPECT_EQ(f.lstProcs.findEntry("Here", true), f.lstProcs.ListIndex());
    int here = 0;
    for (const auto& entry : listed(f.lstProcs)) here += entry == "Here";
    EXPECT_EQ(here, 1);
    EXPECT_FALSE(f.cmdHelpFile.Enabled());  // a procedure of the project
    ui::Unload(f);
    // Opened again: no second pseudo-group.
    auto& again = open();
    int all = 0;
    for (const auto& entry : listed(again.lstGroups)) all += entry == "<All>";
    EXPECT_EQ(all, 1);
    ui::Unload(again);

    // Nested builders filtered by what their slot takes, on all procedures.
    g().gSettings[36] = false;
    const struct {
        const char* filter;
        const char* kept;
        const char* dropped;
    } cases[] = {{"NotObject", "Len", "Items"},
                 {"Object", "Items", "Len"},
                 {"Variant", "Len", "Beep"},
                 {"String", "Left$", "Len"}};
    for (const auto& c : cases) {
        auto n = std::make_shared<frmCodeLineTLI>();
        n->ParentForm(std::static_pointer_cast<ui::Form>(ui::defaultInstance<frmCodeLineTLI>().shared_from_this()));
        n->ReturnTypes(c.filter);
        n->ReturnTypes("Long");  // the first filter stays
        n->FormLoad();
        n->Show(vb::vbModeless);
        EXPECT_EQ(n->lstGroups.ListIndex(), 0) << c.filter;
        EXPECT_GE(n->lstProcs.findEntry(c.kept, true), 0) << c.filter;
        EXPECT_LT(n->lstProcs.findEntry(c.dropped, true), 0) << c.filter;
        ui::Unload(*n);
    }
}

}  // namespace

namespace {

// A call of a procedure named by a word that starts one of VBA's own
// statements is written so that VBA reads it as the call: "Error s" would
// raise error s. Each such name VBA takes for a procedure, as a Sub of its
// template (the box shows the form written) and as a Function called as a
// Sub; an ordinary name stays as it is, and so does Mid, whose statement
// needs a bracket right behind it. The arguments on continuation lines keep
// their place under the first one.
TEST_F(CodeLineBuilderTest, ACallVbaWouldReadAsItsOwnStatementIsWrittenWithCall) {
    struct Case {
        const char* name;
        const char* firstArg;  // a value typed into the first slot
        const char* template_;
        const char* written;
    };
    for (const Case& c : {
             Case{"Error", "s", "Call Error(a, [b])", "    Call Error(s)|"},
             Case{"Width", "#1", "Width a, [b]", "    Call Width(#1)|"},
             Case{"Line", "Input(1, #1)", "Line a, [b]", "    Call Line(Input(1, #1))|"},
             Case{"Mid", "(s)", "Mid a, [b]", "    Call Mid((s))|"},
             Case{"MidB", "s", "MidB a, [b]", "    MidB s|"},
             Case{"Report", "s", "Report a, [b]", "    Report s|"},
         }) {
        SCOPED_TRACE(c.name);
        for (const bool asSub : {false, true}) {
            SCOPED_TRACE(asSub ? "a Function called as a Sub" : "a Sub");
            const std::string kind = asSub ? "Function" : "Sub";
            editor("Sub Work()\r\n    Dim s As String\r\n    |\r\nEnd Sub",
                   "Public " + kind + " " + c.name + "(a, Optional b)\r\nEnd " + kind);
            auto& f = open();
            pick(f, "<Current Project>", c.name);
            if (!asSub) {
                EXPECT_EQ(f.txtProcLine.Text(), c.template_);
            }
            if (asSub) u().tick(f.chkCallFunctionAsSub, 1);
            clickInto(f, "a", f.txtProcLine.Text().find(c.name) + 1);
            typeIn(f, c.firstArg);
            u().click(f.cmdOK);
            EXPECT_EQ(marked(), "Sub Work()\r\n    Dim s As String\r\n" + std::string(c.written) + "\r\nEnd Sub");
            EXPECT_EQ(basErrHandler::reportLog().size(), 0u);
            ui::Unload(ui::defaultInstance<frmCodeLineTLI>());
        }
    }
    // Each argument on a line of its own: aligned under the first behind
    // "Call Error(".
    editor("Sub Work()\r\n    Dim s As String\r\n    |\r\nEnd Sub", "Public Sub Error(a, b, c)\r\nEnd Sub");
    auto& f = open();
    pick(f, "<Current Project>", "Error");
    clickInto(f, "a", f.txtProcLine.Text().find("Error") + 1);
    typeIn(f, "s");
    tab(f);
    typeIn(f, "1");
    tab(f);
    typeIn(f, "2");
    u().tick(f.chkEachArgumentNewLine, 1);
    u().click(f.cmdOK);
    EXPECT_NE(code().find("    Call Error(s, _\r\n               1, _\r\n               2)\r\n"), std::string::npos)
        << code();
}

}  // namespace
