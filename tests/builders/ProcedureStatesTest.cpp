// The procedure builder's controls between opening and OK: the remembered
// ticks (only a mouse click counts), the accessibility list by target
// module, the module-constant and hourglass boxes, the argument list's
// buttons and keys at their edges, the checks on OK, and class mode with a
// class builder of the test's own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CommonControls.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Variant.h"
#include "platform/win/Clipboard.h"
#include "src/buildmodels/clsArgument.h"
#include "src/buildmodels/clsClass.h"
#include "src/buildmodels/clsProcedure.h"
#include "src/buildmodels/clsProperty.h"
#include "src/buildmodels/colArguments.h"
#include "src/buildmodels/colProcedures.h"
#include "src/buildmodels/colProperties.h"
#include "tests/builders/ProcedureBuilderFixture.h"
#include "tests/support/BlockCheck.h"

using namespace quorvix;
using proctest::typeArgument;

namespace {

const char* const kMain =
    "Option Explicit\r\n"
    "\r\n"
    "Public Sub Main()\r\n"
    "    [[OrderTotal]] = 1\r\n"
    "End Sub\r\n";

const char* const kWithConstant =
    "Option Explicit\r\n"
    "Private Const cstrModule As String = \"basDone\"\r\n"
    "\r\n"
    "Public Sub Done()\r\n"
    "End Sub\r\n";

class ProcedureStates : public proctest::ProcedureBuilderTest {
protected:
    // The builder from the menu, modeless (test mode), driven step by step.
    frmProcedure& openBuilder(const std::string& host = "") {
        auto vbe = qvtest::TestVbe()
                       .withStdModule("basDone", kWithConstant, false)
                       .withClassModule("clsOrder", "")
                       .withStdModule("basMain", kMain);
        open(std::move(vbe));
        g().gHostName = host;
        g().gFormShowStyle = 0;
        addProcedure();
        return ui::defaultInstance<frmProcedure>();
    }
    ui::UserActions& u() { return user.actions(); }
    static std::vector<std::string> comboEntries(const ui::ComboBox& combo) {
        std::vector<std::string> out;
        for (int i = 0; i < combo.ListCount(); ++i) out.push_back(combo.List(i));
        return out;
    }
    // Three arguments a, b, c put straight into the model and listed.
    static void threeArguments(frmProcedure& f) {
        long number = 0;
        for (const char* name : {"a", "b", "c"})
            f.Procedure->Arguments()->Add(name, "Long", false, "", false, false, ++number);
        f.ArgumentsList(0);
    }
};

TEST_F(ProcedureStates, OpensOnTheSelectedWordAndTheActiveModule) {
    auto& f = openBuilder();
    EXPECT_TRUE(f.isShown());
    EXPECT_EQ(f.txtName.Text(), "OrderTotal");
    EXPECT_EQ(f.cboModule.Text(), "basMain");
    EXPECT_EQ(comboEntries(f.cboModule),
              (std::vector<std::string>{"<New Module>", "<New Class Module>", "basDone", "clsOrder", "basMain"}));
    EXPECT_EQ(comboEntries(f.cboProcType), (std::vector<std::string>{"Function", "Sub"}));
    EXPECT_EQ(comboEntries(f.cboStatic), (std::vector<std::string>{"", "Static"}));
    EXPECT_EQ(f.cboAccessibility.ListIndex(), 0);
    EXPECT_EQ(f.Accessibility(), 0);
    EXPECT_EQ(f.Procedure->AccessibleType(), "");
    EXPECT_EQ(f.cboReturnValueType.List(0), "(none)");
    EXPECT_EQ(f.ActiveControl(), &f.txtName);
}

TEST_F(ProcedureStates, RememberedTicksComeOnlyFromTheMouse) {
    auto& f = openBuilder();
    // Sub: no return type, no return line; Function again: the mouse's tick back.
    u().tick(f.chkAddReturnStatement, 1);
    u().choose(f.cboProcType, "Sub");
    EXPECT_FALSE(f.cboReturnValueType.Enabled());
    EXPECT_FALSE(f.lblReturnValueType.Enabled());
    EXPECT_FALSE(f.chkAddReturnStatement.Enabled());
    EXPECT_EQ(f.chkAddReturnStatement.Value(), 0);
    u().choose(f.cboProcType, "Function");
    EXPECT_TRUE(f.chkAddReturnStatement.Enabled());
    EXPECT_EQ(f.chkAddReturnStatement.Value(), 1);
    // The space bar clears it, without a MouseDown: not remembered.
    u().pressKey(f.chkAddReturnStatement, "Space");
    EXPECT_EQ(f.chkAddReturnStatement.Value(), 0);
    u().choose(f.cboProcType, "Sub");
    u().choose(f.cboProcType, "Function");
    EXPECT_EQ(f.chkAddReturnStatement.Value(), 1);

    // One argument a line: disabled with tick 0 while the list is empty.
    u().focus(f.lstArguments);
    EXPECT_FALSE(f.chkArgumentsOnSeparateLine.Enabled());
    EXPECT_EQ(f.chkArgumentsOnSeparateLine.Value(), 0);
    threeArguments(f);
    u().focus(f.txtName);
    u().focus(f.lstArguments);
    EXPECT_TRUE(f.chkArgumentsOnSeparateLine.Enabled());
    EXPECT_EQ(f.chkArgumentsOnSeparateLine.Value(), 0);  // setting 39 is off
    u().tick(f.chkArgumentsOnSeparateLine, 1);
    u().focus(f.txtName);
    u().focus(f.lstArguments);
    EXPECT_EQ(f.chkArgumentsOnSeparateLine.Value(), 1);
}

TEST_F(ProcedureStates, AccessibilityFollowsTheTargetModule) {
    auto& f = openBuilder();
    const std::vector<std::string> withFriend = {"", "Public", "Private", "Friend"};
    const std::vector<std::string> withoutFriend = {"", "Public", "Private"};
    EXPECT_EQ(comboEntries(f.cboAccessibility), withoutFriend);
    u().choose(f.cboModule, "clsOrder");
    EXPECT_EQ(comboEntries(f.cboAccessibility), withFriend);
    u().choose(f.cboAccessibility, "Friend");
    EXPECT_EQ(f.Procedure->AccessibleType(), "Friend");
    // A standard module: no Friend, the empty entry chosen, no scope.
    u().choose(f.cboModule, "basDone");
    EXPECT_EQ(comboEntries(f.cboAccessibility), withoutFriend);
    EXPECT_EQ(f.cboAccessibility.ListIndex(), 0);
    EXPECT_EQ(f.Procedure->AccessibleType(), "");
    u().choose(f.cboModule, "<New Class Module>");
    EXPECT_EQ(comboEntries(f.cboAccessibility), withFriend);
    // A name typed that is no component: a new standard module.
    u().setText(f.cboModule, "basLater");
    EXPECT_EQ(comboEntries(f.cboAccessibility), withoutFriend);
    u().choose(f.cboAccessibility, "Private");
    EXPECT_EQ(f.Procedure->AccessibleType(), "Private");
    EXPECT_EQ(f.Accessibility(), 0);  // the click leaves the code alone
}

TEST_F(ProcedureStates, ModuleConstantAndHourglassBoxes) {
    auto& f = openBuilder();
    // basMain lacks the constant: enabled, ticked by the settings.
    EXPECT_TRUE(f.chkAddModuleConstant.Enabled());
    u().tick(f.chkAddModuleConstant, 0);
    // basDone has it: only the enabling changes on a module choice.
    u().choose(f.cboModule, "basDone");
    EXPECT_FALSE(f.chkAddModuleConstant.Enabled());
    EXPECT_EQ(f.chkAddModuleConstant.Value(), 0);
    u().click(f.cmdCancel);
    EXPECT_FALSE(f.isLoaded());

    // Opened on a module that has it: disabled and ticked.
    g().gFormShowStyle = 0;
    t->pane("basDone")->Show();
    addProcedure();
    EXPECT_EQ(f.cboModule.Text(), "basDone");
    EXPECT_FALSE(f.chkAddModuleConstant.Enabled());
    EXPECT_EQ(f.chkAddModuleConstant.Value(), 1);
    u().click(f.cmdCancel);

    for (const auto& [host, enabled] : std::vector<std::pair<std::string, bool>>{
             {"Access", true}, {"Excel", true}, {"Word", true}, {"VBRUN", true}, {"Outlook", false}}) {
        SCOPED_TRACE(host);
        g().gHostName = host;
        addProcedure();
        EXPECT_EQ(f.chkAddHourglass.Enabled(), enabled);
        u().click(f.cmdCancel);
    }
    // No host known yet (the timer has not looked at the project): no busy
    // cursor statements to write.
    g().gHostName.clear();
    vb::CallByName(f.shared_from_this(), "init", vb::VbMethod);
    EXPECT_FALSE(f.chkAddHourglass.Enabled());
}

TEST_F(ProcedureStates, ErrorHandlerFromTheSettings) {
    // A default name that no template has: the empty entry, no handler.
    open(qvtest::TestVbe().withStdModule("basMain", kMain));
    g().gSettings[29] = vb::Variant(std::string("No Such Handler"));
    g().gFormShowStyle = 0;
    addProcedure();
    auto& f = ui::defaultInstance<frmProcedure>();
    EXPECT_EQ(f.cboAddErrorHandler.ListIndex(), 0);
    EXPECT_FALSE(f.HasErrorHandler());
    EXPECT_GT(f.cboAddErrorHandler.findEntry("On Error GoTo HandleError", true), 0);
    u().choose(f.cboAddErrorHandler, "On Error GoTo ExitLabel");
    EXPECT_TRUE(f.HasErrorHandler());
    u().choose(f.cboAddErrorHandler, "");
    EXPECT_FALSE(f.HasErrorHandler());
}

TEST_F(ProcedureStates, ArgumentButtonsAndKeys) {
    auto& f = openBuilder();
    // Nothing to do on an empty list.
    for (auto* button : {&f.cmdDelArg, &f.cmdUpArg, &f.cmdDownArg}) u().click(*button);
    threeArguments(f);
    auto order = [&] {
        std::string s;
        for (int i = 0; i < f.lstArguments.ListCount(); ++i) s += f.lstArguments.List(i).substr(0, 1);
        return s + ":" + std::to_string(f.lstArguments.ListIndex());
    };
    EXPECT_EQ(order(), "abc:0");
    u().click(f.cmdUpArg);  // the first one: nothing
    EXPECT_EQ(order(), "abc:0");
    u().chooseIndex(f.lstArguments, 2);
    u().click(f.cmdDownArg);  // the last one: nothing
    EXPECT_EQ(order(), "abc:2");
    u().pressKey(f.lstArguments, "Ctrl+Alt+T");
    EXPECT_EQ(order(), "acb:1");
    u().pressKey(f.lstArguments, "Ctrl+Alt+T");
    EXPECT_EQ(order(), "cab:0");
    u().pressKey(f.lstArguments, "Ctrl+Alt+B");
    EXPECT_EQ(order(), "acb:1");
    // Delete asks; No keeps the argument.
    user.expectMsgBox("Delete 'c As Long'?", vb::vbNo).expectMsgBox("Delete 'c As Long'?", vb::vbYes);
    u().pressKey(f.lstArguments, "Ctrl+Alt+D");
    EXPECT_EQ(order(), "acb:1");
    u().click(f.cmdDelArg);
    EXPECT_EQ(order(), "ab:0");
    EXPECT_EQ(f.Procedure->GetArgString(0), "a As Long, b As Long");
    EXPECT_EQ(user.msgBoxes().back().buttons & 0xF, vb::vbYesNo);
    // Ctrl+Alt+A, also with Shift: the argument builder.
    u().pressKey(f.txtName, "Ctrl+Alt+Shift+A");
    ASSERT_TRUE(f.argumentDialog());
    EXPECT_TRUE(f.argumentDialog()->isShown());
    EXPECT_EQ(f.argumentDialog()->owner(), &f);
    EXPECT_EQ(user.pending(), 0u);
}

TEST_F(ProcedureStates, ChecksOnOK) {
    auto& f = openBuilder();
    u().setText(f.txtName, "");
    user.expectMsgBox("Name is missing.");
    u().click(f.cmdOK);
    EXPECT_TRUE(f.isShown());
    EXPECT_EQ(f.ActiveControl(), &f.txtName);

    // Arguments a, Optional b, c: the optional message; nothing is written.
    u().setText(f.txtName, "Check");
    f.Procedure->Arguments()->Add("a", "", false, "", false, false, 1);
    f.Procedure->Arguments()->Add("b", "", true, "", false, false, 2);
    f.Procedure->Arguments()->Add("c", "", false, "", false, false, 3);
    f.ArgumentsList(0);
    const std::string before = t->code("basMain");
    user.expectMsgBox(
        "After the optional argument all subsequent arguments must also be optional.\r\n"
        "Please reorder the arguments list.");
    u().click(f.cmdOK);
    EXPECT_TRUE(f.isShown());
    // ParamArray p followed by another argument.
    f.Procedure->Arguments()->Item("b")->IsOptional(false);
    f.Procedure->Arguments()->Item("b")->IsParamArray(true);
    user.expectMsgBox("ParamArray argument is used only as the last argument.\r\nPlease reorder the arguments list.");
    u().click(f.cmdOK);
    EXPECT_EQ(t->code("basMain"), before);
    EXPECT_EQ(user.msgBoxes().back().buttons, vb::vbExclamation + vb::vbOKOnly);

    // A Function's name is its return value's: an argument of that name is
    // a second declaration in its scope, also when the name comes after it.
    f.Procedure->Arguments()->Item("b")->IsParamArray(false);
    f.Procedure->Arguments()->Add("QvF", "Long", false, "", false, false, 4);
    f.ArgumentsList(0);
    u().choose(f.cboProcType, "Function");
    u().setText(f.txtName, "qvf");
    user.expectMsgBox("Name qvf is already declared in procedure qvf.");
    u().click(f.cmdOK);
    EXPECT_TRUE(f.isShown());
    EXPECT_EQ(f.ActiveControl(), &f.txtName);
    EXPECT_EQ(t->code("basMain"), before);
    EXPECT_EQ(user.pending(), 0u);
}

TEST_F(ProcedureStates, NameUsedAlreadyAndModuleTypedNew) {
    auto& f = openBuilder();
    t->module("clsOrder")
        ->AddFromString(
            "Public Property Get Total() As Long\r\nEnd Property\r\n\r\n"
            "Public Property Let Total(ByVal lngTotal As Long)\r\nEnd Property\r\n");
    t->module("basMain")->InsertLines(1,
                                      "Private mstrTitle As String\r\nConst MAX_ROWS As Long = 5\r\n"
                                      "Private Enum eColour\r\n    ecRed\r\nEnd Enum\r\n"
                                      "Private Declare PtrSafe Function GetTick Lib \"kernel32\" () As Long");
    t->module("clsOrder")->InsertLines(1, "Public Event Changed()");
    const std::string mainBefore = t->code("basMain");
    const std::string orderBefore = t->code("clsOrder");
    // A name the target module has already, whatever the kinds (VBA finds
    // the name ambiguous) or the letter case: refused, the dialog stays.
    const struct {
        const char* name;
        const char* kind;
        const char* module;
    } taken[] = {{"Main", "Sub", "basMain"},          {"MAIN", "Function", "basMain"},
                 {"max_rows", "Function", "basMain"},  // a module-level constant
                 {"mstrTitle", "Sub", "basMain"},      // and variable
                 {"ECRED", "Function", "basMain"},     // an Enum's member
                 {"GetTick", "Sub", "basMain"},        // a Declare
                 {"changed", "Sub", "clsOrder"},       // an Event
                 {"total", "Sub", "clsOrder"}};
    for (const auto& c : taken) {
        SCOPED_TRACE(c.name);
        u().choose(f.cboModule, c.module);
        u().setText(f.txtName, c.name);
        u().choose(f.cboProcType, c.kind);
        user.expectMsgBox(std::string("Name ") + c.name + " is already used in module " + c.module +
                          ".\r\nPlease choose another name.");
        u().click(f.cmdOK);
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(f.ActiveControl(), &f.txtName);
        EXPECT_EQ(user.msgBoxes().back().buttons, vb::vbExclamation + vb::vbOKOnly);
    }
    EXPECT_EQ(t->code("basMain"), mainBefore);
    EXPECT_EQ(t->code("clsOrder"), orderBefore);
    // Another module's procedure name is free here.
    u().choose(f.cboModule, "basMain");
    u().setText(f.txtName, "Done");
    u().click(f.cmdOK);
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(reported(), "");
    EXPECT_NE(t->code("basMain").find("Sub Done()\r\n"), std::string::npos);

    // A module name typed that does not exist: asked, and made on OK.
    g().gFormShowStyle = 0;
    t->pane("basMain")->Show();
    addProcedure();
    u().setText(f.txtName, "Later");
    u().setText(f.cboModule, "basLater");
    user.expectMsgBox("Create module basLater?", vb::vbCancel).expectMsgBox("Create module basLater?", vb::vbOK);
    u().click(f.cmdOK);
    EXPECT_TRUE(f.isShown());
    EXPECT_EQ(user.msgBoxes().back().buttons, vb::vbOKCancel + vb::vbQuestion);
    u().click(f.cmdOK);
    EXPECT_FALSE(f.isLoaded());
    const std::string code = t->code("basLater");
    EXPECT_NE(code.find("Function Later()"), std::string::npos) << code;
    qvtest::expectBlocksClosed(code);
}

// ---- class mode --------------------------------------------------------------------------------

// The class builder as the procedure builder sees it: a form named frmClass
// with the class model, the method being changed, the method list and its
// refresh, reached by member name.
class ClassBuilderStandIn : public ui::Form {
public:
    ClassBuilderStandIn() : ui::Form("frmClass") {
        RegisterMember(
            "Class", vb::VbGet,
            [this](std::vector<vb::Variant>&) { return vb::Variant(std::static_pointer_cast<vb::Object>(model)); }, 0,
            0);
        RegisterMember(
            "SelectedMethod", vb::VbGet,
            [this](std::vector<vb::Variant>&) {
                return selected ? vb::Variant(std::static_pointer_cast<vb::Object>(selected)) : vb::Variant(nullptr);
            },
            0, 0);
        RegisterSub("MethodsList", [this] {
            ++listed;
            lvMethods.ListItems().Clear();
            for (const auto& m : *model->Methods()) lvMethods.ListItems().Add({}, m->ID(), m->Name());
        });
    }
    ui::TextBox& txtClassName = add<ui::TextBox>("txtClassName", [](ui::TextBox& c) { c.Text("clsInvoice"); });
    ui::ListView& lvMethods = add<ui::ListView>("lvMethods");
    std::shared_ptr<clsClass> model = std::make_shared<clsClass>();
    std::shared_ptr<clsProcedure> selected;
    int listed = 0;
};

class ProcedureClassMode : public ProcedureStates {
protected:
    void SetUp() override {
        ProcedureStates::SetUp();
        open(qvtest::TestVbe().withStdModule("basMain", kMain));
        auto previous = g().formMake;
        g().formMake = [previous, this](const std::string& name, bool defaultInstance) -> std::shared_ptr<ui::Form> {
            if (vb::textEquals(name, "frmClass")) return parent;
            return previous ? previous(name, defaultInstance) : nullptr;
        };
        parent->Show();
    }
    // What the class builder does for a new or a changed method.
    frmProcedure& openMethodBuilder() {
        auto& f = ui::defaultInstance<frmProcedure>();
        vb::CallByName(f.shared_from_this(), "init", vb::VbMethod, {vb::Variant(true)});
        f.Show(0, parent.get());
        return f;
    }
    std::shared_ptr<ClassBuilderStandIn> parent = std::make_shared<ClassBuilderStandIn>();
};

TEST_F(ProcedureClassMode, NewMethodGoesToTheClassModel) {
    auto& f = openMethodBuilder();
    EXPECT_EQ(f.Caption(), "Method Builder");
    EXPECT_TRUE(f.mfIsMethod);
    EXPECT_EQ(comboEntries(f.cboModule), (std::vector<std::string>{"clsInvoice"}));
    EXPECT_FALSE(f.cboModule.Enabled());
    EXPECT_EQ(f.txtName.Text(), "");  // the caret's word is not taken
    EXPECT_EQ(comboEntries(f.cboAccessibility), (std::vector<std::string>{"", "Public", "Private", "Friend"}));
    u().setText(f.txtName, "Recalc");
    u().choose(f.cboAccessibility, "Friend");
    u().choose(f.cboReturnValueType, "Currency");
    const std::string before = t->code("basMain");
    u().click(f.cmdOK);
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(reported(), "");
    EXPECT_EQ(t->code("basMain"), before);  // nothing written
    ASSERT_EQ(parent->model->Methods()->Count(), 1);
    auto method = parent->model->Methods()->Item(1);
    EXPECT_EQ(method->Name(), "Recalc");
    EXPECT_EQ(method->AccessibleType(), "Friend");
    EXPECT_EQ(method->ReturnValueType(), "Currency");
    EXPECT_EQ(method->ModuleName(), "clsInvoice");
    EXPECT_TRUE(parent->model->ModuleNameConstant());  // setting 27 ticks it
    EXPECT_EQ(parent->listed, 1);
    ASSERT_NE(parent->lvMethods.SelectedItem(), nullptr);
    EXPECT_EQ(parent->lvMethods.SelectedItem()->Text(), "Recalc");
    EXPECT_EQ(vb::Clipboard().GetText(), "Recalc");
}

// The class being designed is the module here: another method or a property
// of the name is refused; the changed method keeps its own name.
TEST_F(ProcedureClassMode, NameOfTheClassRefusedTwice) {
    auto method = std::make_shared<clsProcedure>();
    method->Name("Recalc");
    method->ProcType("Sub");
    parent->model->Methods()->Add(method);
    auto property = std::make_shared<clsProperty>();
    property->Name("Total");
    parent->model->Properties()->Add(property);

    auto& f = openMethodBuilder();
    for (const char* name : {"recalc", "Total"}) {
        u().setText(f.txtName, name);
        user.expectMsgBox(std::string("Name ") + name + " is already used in module clsInvoice.");
        u().click(f.cmdOK);
        EXPECT_TRUE(f.isShown());
    }
    EXPECT_EQ(parent->model->Methods()->Count(), 1);
    u().click(f.cmdCancel);

    parent->selected = method;
    auto& changed = openMethodBuilder();
    u().choose(changed.cboProcType, "Function");
    u().click(changed.cmdOK);
    EXPECT_FALSE(changed.isLoaded());
    EXPECT_EQ(method->ProcType(), "Function");
    EXPECT_EQ(reported(), "");
}

TEST_F(ProcedureClassMode, ChangedMethodKeepsItsKey) {
    auto method = std::make_shared<clsProcedure>();
    method->Name("Recalc");
    method->ProcType("Sub");
    method->AccessibleType("Private");
    method->IsStatic(true);
    method->IncludeErrorHandler(true);
    method->ErrorHandlerFile("On Error GoTo ExitLabel");
    method->AddReturnStatement(true);
    method->Arguments()->Add("Rate", "Double", false, "", false, false, 1, true);
    parent->model->Methods()->Add(method);
    const std::string key = method->ID();
    parent->selected = method;

    auto& f = openMethodBuilder();
    EXPECT_EQ(f.txtName.Text(), "Recalc");
    EXPECT_EQ(f.cboProcType.Text(), "Sub");
    EXPECT_FALSE(f.cboReturnValueType.Enabled());
    EXPECT_EQ(f.cboAccessibility.Text(), "Private");
    EXPECT_EQ(f.Accessibility(), 2);
    EXPECT_EQ(f.cboStatic.Text(), "Static");
    EXPECT_EQ(f.cboAddErrorHandler.Text(), "On Error GoTo ExitLabel");
    EXPECT_EQ(f.lstArguments.List(0), "ByVal Rate As Double");
    // A new handler brings its template's code along.
    u().choose(f.cboAddErrorHandler, "On Error GoTo HandleError");
    u().setText(f.txtName, "Recompute");
    u().click(f.cmdOK);
    EXPECT_EQ(reported(), "");
    ASSERT_EQ(parent->model->Methods()->Count(), 1);
    EXPECT_EQ(method->ID(), key);
    EXPECT_EQ(method->Name(), "Recompute");
    EXPECT_EQ(method->ErrorHandlerFile(), "On Error GoTo HandleError");
    EXPECT_NE(method->ErrorHandler().find("{HANDLEERRORLABEL}"), std::string::npos);
    EXPECT_EQ(method->Arguments()->Count(), 1);
    EXPECT_FALSE(parent->model->ModuleNameConstant());  // untouched on a change

    // Standalone again afterwards: no edited method, whatever class mode had.
    parent->selected = nullptr;
    g().gFormShowStyle = 0;
    addProcedure();
    EXPECT_EQ(f.Caption(), "Procedure Builder");
    EXPECT_TRUE(f.cboModule.Enabled());
    EXPECT_EQ(f.lstArguments.ListCount(), 0);
}

}  // namespace
