// The variable builder opened by another dialog for one value: it reads the
// opener's name lists instead of scanning, declares as usual and calls the
// opener back by member name (AddNewVar, then ArgInsert, or NewVariable for
// the list dialog). The opener here is a test form that offers the lists and
// records the calls.

#include <gtest/gtest.h>

#include "platform/vb/Strings.h"
#include "src/base/basGlobal.h"
#include "src/builders/declarations/frmVar.h"
#include "src/builders/declarations/initArguments.h"
#include "src/fragments/frmFragments.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/clsConstant.h"
#include "src/model/clsVariable.h"
#include "tests/commands/QuorvanFixture.h"

using namespace quorvix;

namespace {

class frmVarTestParent : public ui::Form {
public:
    explicit frmVarTestParent(const std::string& name) : ui::Form(name) {
        offerList(*this, "ModuleVars", ModuleVars);
        offerList(*this, "ModuleConsts", ModuleConsts);
        offerList(*this, "ProcVars", ProcVars);
        offerList(*this, "ProcConsts", ProcConsts);
        RegisterMember(
            "AddNewVar", vb::VbMethod,
            [this](std::vector<vb::Variant>& a) {
                auto v = std::dynamic_pointer_cast<clsVariable>(a[0].object());
                const bool moduleLevel = vb::CBool(a[1]);
                calls.push_back("AddNewVar " + v->Name() + (moduleLevel ? " module" : " procedure"));
                // Under its name, so that the next child's name check finds it.
                addSkippingDuplicate(*(moduleLevel ? ModuleVars : ProcVars), v, v->Name());
                return vb::Variant();
            },
            2, 2);
        RegisterMember(
            "ArgInsert", vb::VbMethod,
            [this](std::vector<vb::Variant>& a) {
                calls.push_back("ArgInsert " + vb::CStr(a[0]) + " " + optionalText(a[1]));
                return vb::Variant();
            },
            1, 4);
        RegisterMember(
            "NewVariable", vb::VbMethod,
            [this](std::vector<vb::Variant>& a) {
                calls.push_back("NewVariable " + vb::CStr(a[0]) + " " + vb::CStr(a[1]));
                return vb::Variant();
            },
            2, 2);
    }
    ui::TextBox& txtField = add<ui::TextBox>("txtField");

    std::shared_ptr<VariableList> ModuleVars = std::make_shared<VariableList>();
    std::shared_ptr<ConstantList> ModuleConsts = std::make_shared<ConstantList>();
    std::shared_ptr<VariableList> ProcVars = std::make_shared<VariableList>();
    std::shared_ptr<ConstantList> ProcConsts;  // Nothing: no ModuleProcs offered either
    std::vector<std::string> calls;
};

class VarChild : public quorvantest::QuorvanTest {
protected:
    void SetUp() override {
        quorvantest::QuorvanTest::SetUp();
        start(qvtest::TestVbe().withStdModule(
            "basMain",
            "Private mstrTitle As String\r\n\r\nPublic Sub Calc()\r\n    Dim lngLocal As Long\r\n    |\r\nEnd "
            "Sub"));
    }
    // The opener's side: a new instance, its parent set, init by name, shown
    // with the global style.
    std::shared_ptr<frmVar> open(const std::shared_ptr<frmVarTestParent>& parent, const std::string& type) {
        auto child = std::make_shared<frmVar>();
        vb::CallByName(child, "ParentForm", vb::VbSet, {vb::Variant(parent)});
        vb::CallByName(child, "init", vb::VbMethod, {vb::Variant(type)});
        child->Show(g().gFormShowStyle);
        return child;
    }
};

TEST_F(VarChild, ReadsTheParentsListsAndCallsItBack) {
    auto parent = std::make_shared<frmVarTestParent>("frmCodeLineTLI");
    auto known = std::make_shared<clsVariable>();
    known->init("lngKnown As Long");
    parent->ModuleVars->Add(known, known->Name());

    std::shared_ptr<frmVar> child;
    user.onForm<frmVar>("frmVar", [&](frmVar& f, ui::UserActions& u) {
        EXPECT_FALSE(f.cmdOKAndPaste.Enabled());  // the answer goes to the parent
        EXPECT_EQ(f.cboDataType.Text(), "Long");
        EXPECT_EQ(f.txtName.Text(), "lng");  // no word taken from the code pane
        // A second opener does not take the child over.
        auto other = std::make_shared<frmVarTestParent>("frmOther");
        vb::CallByName(f.shared_from_this(), "ParentForm", vb::VbSet, {vb::Variant(other)});
        EXPECT_EQ(f.ParentForm(), parent);
        u.setText(f.txtName, "lngKnown");  // the parent's module variable: a local shadows it
        u.click(f.cmdOK);
        EXPECT_TRUE(f.isShown());
        u.setText(f.txtName, "lngLocal");  // the code's local, which the parent's lists lack
        u.click(f.cmdOK);
        EXPECT_TRUE(f.isShown());
        u.setText(f.txtName, "lngCount");
        u.click(f.cmdOK);
    });
    user.expectMsgBox("Name is already used.", vb::vbNo)
        .expectMsgBox("Name lngLocal is already declared in procedure Calc.", vb::vbOK);
    child = open(parent, "Long");
    EXPECT_FALSE(child->isLoaded());
    EXPECT_EQ(parent->calls, (std::vector<std::string>{"AddNewVar lngCount procedure", "ArgInsert lngCount Long"}));
    EXPECT_FALSE(vb::CallByName(child, "ParentForm", vb::VbGet).object());  // released at unload
    EXPECT_NE(t->code("basMain").find("    Dim lngLocal As Long\r\n    Dim lngCount As Long\r\n"), std::string::npos);

    // The next child of the same parent sees what the first added.
    user.onForm<frmVar>("frmVar", [&](frmVar& f, ui::UserActions& u) {
        u.setText(f.txtName, "lngCount");
        u.click(f.cmdOK);
        u.click(f.cmdCancel);
    });
    user.expectMsgBox("Name lngCount is already declared in procedure Calc.", vb::vbOK);
    open(parent, "Long");
    EXPECT_EQ(parent->calls.size(), 2u);
    EXPECT_EQ(reported(), "");
}

TEST_F(VarChild, TheListDialogGetsTheTypeCodeAndNoVariable) {
    auto parent = std::make_shared<frmVarTestParent>("frmSelectFromList");
    user.onForm<frmVar>("frmVar", [&](frmVar& f, ui::UserActions& u) {
        u.choose(f.cboAccessibility, "Private");
        u.setText(f.txtName, "mlngRows");
        u.click(f.cmdOK);
    });
    open(parent, "Long");
    EXPECT_EQ(parent->calls, (std::vector<std::string>{"NewVariable mlngRows 3"}));  // vbLong

    // A type the list lacks: nothing is called back.
    parent->calls.clear();
    user.onForm<frmVar>("frmVar", [&](frmVar& f, ui::UserActions& u) {
        u.setText(f.cboDataType, "NoSuchType");
        u.setText(f.txtName, "lngOther");
        u.click(f.cmdOK);
    });
    open(parent, "Long");
    EXPECT_TRUE(parent->calls.empty());
    EXPECT_EQ(reported(), "");
}

// In test mode both dialogs are modeless: the parent gets the focus back
// before the child lets go of it.
TEST_F(VarChild, InTestModeTheFocusGoesBackToTheParent) {
    g().gFormShowStyle = 0;
    g().gTestMode = true;
    auto parent = std::make_shared<frmVarTestParent>("frmFragments");
    parent->Show(0);
    auto child = open(parent, "String");
    auto& u = user.actions();
    u.setText(child->txtName, "strNote");
    EXPECT_EQ(ui::Screen().ActiveForm(), child.get());
    u.click(child->cmdOK);
    EXPECT_FALSE(child->isLoaded());
    EXPECT_EQ(ui::Screen().ActiveForm(), parent.get());
    EXPECT_EQ(parent->calls, (std::vector<std::string>{"AddNewVar strNote procedure", "ArgInsert strNote String"}));
    ui::Unload(*parent);
}

// The object-name picker answers through ArgInsert: the text becomes the
// name, unquoted, with the convention's prefixes while the dialog still owns
// the name, as it is once the developer typed in the box.
TEST_F(VarChild, ThePickersAnswerBecomesTheName) {
    auto& var = ui::defaultInstance<frmVar>();
    var.init();
    ASSERT_TRUE(var.prefixApplied());
    const auto insert = [&](const char* text) {
        vb::CallByName(var.shared_from_this(), "ArgInsert", vb::VbMethod,
                       {vb::Variant(text), vb::Variant("String"), vb::Missing(), vb::Variant(true)});
    };
    insert("Customer");
    EXPECT_EQ(var.txtName.Text(), "strCustomer");
    g().gFormShowStyle = 0;
    var.Show(0);
    user.actions().setText(var.txtName, "strName");
    insert("Forms!frmOrders");
    EXPECT_EQ(var.txtName.Text(), "Forms!frmOrders");
    ui::Unload(var);
    EXPECT_EQ(reported(), "");
}

// The Fragment Builder offers the lists it keeps by name, the very ones.
TEST_F(VarChild, TheFragmentBuilderOffersItsLists) {
    auto fragments = std::make_shared<frmFragments>();
    fragments->ModuleVars = std::make_shared<VariableList>();
    fragments->ProcConsts = std::make_shared<ConstantList>();
    fragments->ModuleTypes = std::make_shared<TypeList>();
    EXPECT_EQ(parentList<VariableList>(fragments, "ModuleVars"), fragments->ModuleVars);
    EXPECT_EQ(parentList<ConstantList>(fragments, "ProcConsts"), fragments->ProcConsts);
    EXPECT_EQ(parentList<TypeList>(fragments, "ModuleTypes"), fragments->ModuleTypes);
    EXPECT_FALSE(parentList<VariableList>(fragments, "ProcVars"));    // Nothing outside a procedure
    EXPECT_FALSE(parentList<ProcDefList>(fragments, "ModuleProcs"));  // not kept there
}

}  // namespace
