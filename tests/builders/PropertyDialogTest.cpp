// The property builder driven as a user drives it: opened from the menu over
// a code window (standalone) or by a class builder (class mode, here a test
// parent that offers what the class builder offers by member name). Each
// property type gets the procedures it needs: Get and Let for a value (an
// enumeration and a user-defined type included), Get and Set for an object,
// all three for a Variant. Every generated text passes the block check.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/vb/Object.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/Clipboard.h"
#include "src/base/basGlobal.h"
#include "src/builders/declarations/frmProperty.h"
#include "src/buildmodels/clsClass.h"
#include "src/buildmodels/clsProperty.h"
#include "src/buildmodels/colProperties.h"
#include "src/model/basGlobal_tables.h"
#include "tests/commands/QuorvanFixture.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/Golden.h"

using namespace quorvix;

namespace {

// What the class builder offers the property builder: its class name box,
// the class model, the property chosen for a change, and its list refresh.
class PropertyTestParent : public ui::Form {
public:
    PropertyTestParent() : ui::Form("frmPropertyTestParent") {
        RegisterMember(
            "Class", vb::VbGet, [this](std::vector<vb::Variant>&) { return vb::Variant(model); }, 0, 0);
        RegisterMember(
            "SelectedProperty", vb::VbGet,
            [this](std::vector<vb::Variant>&) {
                return selected ? vb::Variant(std::static_pointer_cast<vb::Object>(selected)) : vb::Variant(nullptr);
            },
            0, 0);
        RegisterSub("PropertiesList", [this] { ++listRefreshes; });
    }
    ui::TextBox& txtClassName = add<ui::TextBox>("txtClassName");
    std::shared_ptr<clsClass> model = std::make_shared<clsClass>();
    std::shared_ptr<clsProperty> selected;
    int listRefreshes = 0;
};

const char* const kPropertyModules[][2] = {
    {"basTypes",
     "Option Explicit\r\n\r\nPublic Enum OrderState\r\n    osOpen = 0\r\n    osShipped = 1\r\nEnd Enum\r\n\r\n"
     "Public Type tPoint\r\n    X As Long\r\n    Y As Long\r\nEnd Type\r\n\r\nPublic Sub Main()\r\nEnd Sub"},
    {"basOther", "Option Explicit\r\n\r\nPublic Sub Other()\r\nEnd Sub"},
};

class PropertyDialog : public quorvantest::QuorvanTest {
protected:
    // The project, with the caret on the blank line of the class module.
    void startWith(const std::string& classCode = "Option Explicit\r\n|\r\n") {
        auto vbe = qvtest::TestVbe();
        for (const auto& m : kPropertyModules) vbe.withStdModule(m[0], m[1], false);
        vbe.withClassModule("clsShape", classCode);
        start(std::move(vbe));
    }
    // One property typed into the dialog.
    static void describe(frmProperty& f, ui::UserActions& u, const std::string& name, const std::string& type) {
        u.setText(f.txtName, name);
        u.choose(f.cboDataType, type);
    }
    static std::string entries(const ui::ComboBox& list) {
        std::string all;
        for (int i = 0; i < list.ListCount(); ++i) all += (i ? "," : "") + std::string("'") + list.List(i) + "'";
        return all;
    }
};

// The procedures each kind of type gets.
struct PropertyKindCase {
    const char* name;
    const char* type;
    bool let;
    bool set;
};

const PropertyKindCase kPropertyKinds[] = {
    {"Count", "Long", true, false}, {"Title", "String", true, false},     {"Items", "Collection", false, true},
    {"Tag", "Variant", true, true}, {"State", "OrderState", true, false}, {"Origin", "tPoint", true, false},
};

void expectProcedures(const std::string& code, const PropertyKindCase& c) {
    SCOPED_TRACE(c.name);
    const std::string n = c.name;
    EXPECT_NE(code.find("Property Get " + n + "()"), std::string::npos) << code;
    EXPECT_EQ(code.find("Property Let " + n + "(") != std::string::npos, c.let) << code;
    EXPECT_EQ(code.find("Property Set " + n + "(") != std::string::npos, c.set) << code;
    // A value is handed out by assignment, never with Set.
    if (!c.set) {
        EXPECT_EQ(code.find("Set " + n + " = "), std::string::npos) << code;
    }
}

TEST_F(PropertyDialog, StandaloneWritesEachKindOfTypeWithOkAndNew) {
    startWith();
    vb::Clipboard().SetText("before");
    user.onForm<frmProperty>("frmProperty", [&](frmProperty& f, ui::UserActions& u) {
        EXPECT_EQ(f.Caption(), "Property Builder");
        EXPECT_EQ(f.cboModule.Text(), "clsShape");  // the active code pane's module
        EXPECT_TRUE(f.cboModule.Enabled());
        EXPECT_EQ(f.cboDataType.Text(), "String");
        EXPECT_EQ(f.txtName.Text(), "");
        EXPECT_EQ(f.ActiveControl(), &f.txtName);
        const std::size_t last = std::size(kPropertyKinds) - 1;
        for (std::size_t i = 0; i < last; ++i) {
            describe(f, u, kPropertyKinds[i].name, kPropertyKinds[i].type);
            u.click(f.cmdOKAndNew);
            EXPECT_TRUE(f.isShown());
            EXPECT_EQ(f.txtName.Text(), "");
            EXPECT_EQ(f.ActiveControl(), &f.txtName);
            EXPECT_EQ(f.cboModule.Text(), "clsShape");
        }
        describe(f, u, kPropertyKinds[last].name, kPropertyKinds[last].type);
        u.click(f.cmdOK);
    });
    click("mnuhAddProperty");
    EXPECT_FALSE(ui::defaultInstance<frmProperty>().isLoaded());
    const std::string code = t->code("clsShape");
    for (const auto& c : kPropertyKinds) expectProcedures(code, c);
    qvtest::expectBlocksClosed(code);
    qvtest::expectGolden(code + "\r\n", "tests/golden/builders/property_each_type.expected.cls");
    EXPECT_EQ(vb::Clipboard().GetText(), "Origin");
    EXPECT_EQ(reported(), "");
}

// A word selected in the code: the name box proposes it behind the type's
// prefix, a new type swaps the prefix, and OK types the property's name over
// the selection.
TEST_F(PropertyDialog, TheSelectedWordBecomesThePrefixedName) {
    auto vbe = qvtest::TestVbe();
    vbe.withClassModule("clsShape", "Option Explicit\r\n", false);
    vbe.withStdModule("basMain", "Option Explicit\r\n\r\nPublic Sub Main()\r\n    Debug.Print [[Customer]]\r\nEnd Sub");
    start(std::move(vbe));
    user.onForm<frmProperty>("frmProperty", [&](frmProperty& f, ui::UserActions& u) {
        EXPECT_EQ(f.txtName.Text(), "strCustomer");
        u.choose(f.cboDataType, "Long");
        EXPECT_EQ(f.txtName.Text(), "lngCustomer");
        u.choose(f.cboModule, "clsShape");
        u.click(f.cmdOK);
    });
    click("mnuhAddProperty");
    // Written under the name the box shows once the type changed its prefix.
    const std::string code = t->code("clsShape");
    EXPECT_NE(code.find("Private mlngCustomer As Long"), std::string::npos) << code;
    EXPECT_NE(code.find("Property Let lngCustomer(rData As Long)"), std::string::npos) << code;
    EXPECT_NE(t->code("basMain").find("    Debug.Print lngCustomer \r\n"), std::string::npos) << t->code("basMain");
    EXPECT_EQ(vb::Clipboard().GetText(), "lngCustomer");
    EXPECT_EQ(reported(), "");
}

// The name box's type-ahead compares the name with its head as text: a "["
// typed (or "?", "*", "#") is a character, never a pattern, and no error is
// reported at the keys after it.
TEST_F(PropertyDialog, PatternCharactersTypedIntoTheNameAreText) {
    startWith();
    user.onForm<frmProperty>("frmProperty", [&](frmProperty& f, ui::UserActions& u) {
        for (const char* typed : {"ab[cdefg", "ab?cdefg", "a*b#cdef"}) {
            u.setText(f.txtName, "");
            u.type(f.txtName, typed);
            EXPECT_EQ(f.txtName.Text(), typed);
        }
        u.click(f.cmdCancel);
    });
    click("mnuhAddProperty");
    EXPECT_EQ(reported(), "");
}

// The name is checked against the module the property goes into, not the
// component selected in the editor: a property the class has is not written
// twice, a procedure of the selected module is no obstacle.
TEST_F(PropertyDialog, TheNameIsCheckedInTheTargetModule) {
    startWith(
        "Option Explicit\r\n|\r\nPrivate mlngCount As Long\r\n\r\n"
        "Public Property Get Count() As Long\r\n    Count = mlngCount\r\nEnd Property\r\n");
    t->vbe()->selectComponent(t->component("basOther"));
    user.onForm<frmProperty>("frmProperty", [&](frmProperty& f, ui::UserActions& u) {
        u.choose(f.cboModule, "clsShape");
        describe(f, u, "Count", "Long");
        u.click(f.cmdOK);
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(f.ActiveControl(), &f.txtName);
        describe(f, u, "Other", "Long");
        u.click(f.cmdOK);
    });
    // No question whose Yes would write it twice: the name is refused.
    user.expectMsgBox("Name Count is already used in module clsShape.\r\nPlease choose another name.");
    click("mnuhAddProperty");
    EXPECT_FALSE(ui::defaultInstance<frmProperty>().isLoaded());
    const std::string code = t->code("clsShape");
    EXPECT_EQ(code.find("Property Get Count("), code.rfind("Property Get Count(")) << code;
    EXPECT_NE(code.find("Property Get Other() As Long"), std::string::npos) << code;
    qvtest::expectBlocksClosed(code);
    EXPECT_EQ(reported(), "");
}

// The names a property makes in its module must be free there: a member
// variable the module has as a variable of another type, or the name of the
// procedure the error handlers call, keeps the dialog open with the name; a
// member variable of the property's type serves and is not declared again.
TEST_F(PropertyDialog, TheNamesItMakesAreFreeInTheModuleOrServe) {
    startWith("Option Explicit\r\nPrivate mlngCount As Long\r\nPrivate mstrTitle As Long\r\n|\r\n");
    user.onForm<frmProperty>("frmProperty", [&](frmProperty& f, ui::UserActions& u) {
        u.choose(f.cboModule, "clsShape");
        for (const auto& [name, type] : {std::pair{"Title", "String"}, std::pair{"ErrorHandle", "Long"}}) {
            describe(f, u, name, type);
            u.click(f.cmdOK);
            EXPECT_TRUE(f.isShown()) << name;
            EXPECT_EQ(f.ActiveControl(), &f.txtName) << name;
            EXPECT_EQ(f.txtName.Text(), name);
        }
        describe(f, u, "Count", "Long");
        u.click(f.cmdOK);
    });
    user.expectMsgBox(
            "The member variable mstrTitle of property Title is declared in module clsShape already, as a "
            "Long variable.")
        .expectMsgBox(
            "ErrorHandle is the name of the procedure the error handlers call (module basErrorHandle): "
            "every error handler of module clsShape would call this one instead.");
    click("mnuhAddProperty");
    EXPECT_FALSE(ui::defaultInstance<frmProperty>().isLoaded());
    const std::string code = t->code("clsShape");
    EXPECT_EQ(code.find("mlngCount As Long"), code.rfind("mlngCount As Long")) << code;
    EXPECT_NE(code.find("    Count = mlngCount\r\n"), std::string::npos) << code;
    EXPECT_EQ(code.find("Title()"), std::string::npos) << code;
    qvtest::expectBlocksClosed(code);
    EXPECT_EQ(reported(), "");
}

// The module-name constant is added on every standalone OK, ticked or not.
TEST_F(PropertyDialog, AddsTheModuleNameConstantEvenWhenItsBoxIsClear) {
    startWith();
    user.onForm<frmProperty>("frmProperty", [&](frmProperty& f, ui::UserActions& u) {
        u.tick(f.chkAddModuleConstant, 0);
        u.choose(f.cboModule, "basOther");
        describe(f, u, "Limit", "Integer");
        u.click(f.cmdOK);
    });
    click("mnuhAddProperty");
    const std::string code = t->code("basOther");
    EXPECT_NE(code.find("Private Const cstrModule As String = \"basOther\""), std::string::npos) << code;
    EXPECT_NE(code.find("Public Property Get Limit() As Integer"), std::string::npos) << code;
    qvtest::expectBlocksClosed(code);
    EXPECT_EQ(reported(), "");
}

// A target that is not there: "<New Class Module>" asks for a name, a typed
// name asks whether to create it; declining writes nothing and keeps the
// dialog open.
TEST_F(PropertyDialog, MakesTheClassModuleItIsAskedFor) {
    startWith();
    user.onForm<frmProperty>("frmProperty", [&](frmProperty& f, ui::UserActions& u) {
        describe(f, u, "Size", "Long");
        u.choose(f.cboModule, "<New Class Module>");
        u.click(f.cmdOK);  // empty answer: nothing
        EXPECT_TRUE(f.isShown());
        u.setText(f.cboModule, "clsLater");
        u.click(f.cmdOK);  // Cancel: nothing
        EXPECT_TRUE(f.isShown());
        u.choose(f.cboModule, "<New Class Module>");
        u.click(f.cmdOK);
    });
    user.expectInputBox("", "Name of Class Module")
        .expectMsgBox("Create class module clsLater?", vb::vbCancel)
        .expectInputBox("clsBox", "Name of Class Module");
    click("mnuhAddProperty");
    EXPECT_FALSE(basGlobal::ComponentExists("clsLater"));
    const std::string code = t->code("clsBox");
    EXPECT_NE(code.find("Private Const cstrModule As String = \"clsBox\""), std::string::npos) << code;
    EXPECT_NE(code.find("Property Let Size(rData As Long)"), std::string::npos) << code;
    qvtest::expectBlocksClosed(code);
    EXPECT_EQ(reported(), "");
}

// The accessibility list by target kind and current module, reselected by
// position: the same position may then show another word.
TEST_F(PropertyDialog, AccessibilityDependsOnTheTargetAndKeepsItsPosition) {
    startWith();
    t->pane("basTypes")->Show();
    user.onForm<frmProperty>("frmProperty", [&](frmProperty& f, ui::UserActions& u) {
        const struct {
            const char* module;
            bool typed;
            const char* list;
        } rows[] = {
            {"basTypes", false, "'','Public','Private'"},        // standard, the current module
            {"basOther", false, "'Public'"},                     // standard, another module
            {"clsShape", false, "'Public','Friend'"},            // a class, another module
            {"<New Class Module>", false, "'Public','Friend'"},  // one to be made
            {"clsNotYet", true, "'Public','Friend'"},            // a name typed in
        };
        for (const auto& r : rows) {
            SCOPED_TRACE(r.module);
            if (r.typed)
                u.setText(f.cboModule, r.module);
            else
                u.choose(f.cboModule, r.module);
            EXPECT_EQ(entries(f.cboAccessibility), r.list);
        }
        u.choose(f.cboModule, "basTypes");
        u.choose(f.cboAccessibility, "Public");  // position 1
        u.choose(f.cboModule, "clsShape");
        EXPECT_EQ(f.cboAccessibility.Text(), "Friend");  // position 1 again
        EXPECT_EQ(f.Property()->AccessibleType(), "Friend");
        u.choose(f.cboModule, "basOther");
        EXPECT_EQ(f.cboAccessibility.Text(), "Public");  // outside the list: the first
        u.click(f.cmdCancel);
    });
    click("mnuhAddProperty");

    // A class that is the current module offers everything.
    t->pane("clsShape")->Show();
    user.onForm<frmProperty>("frmProperty", [&](frmProperty& f, ui::UserActions& u) {
        EXPECT_EQ(entries(f.cboAccessibility), "'','Public','Private','Friend'");
        u.click(f.cmdCancel);
    });
    click("mnuhAddProperty");
    EXPECT_EQ(reported(), "");
}

// OK && New shows the accessibility and Static choices again and they apply
// to the next property.
TEST_F(PropertyDialog, OkAndNewKeepsTheChoicesForTheNextProperty) {
    startWith();
    user.onForm<frmProperty>("frmProperty", [&](frmProperty& f, ui::UserActions& u) {
        describe(f, u, "Width", "Double");
        u.choose(f.cboAccessibility, "Private");
        u.choose(f.cboStatic, "Static");
        u.click(f.cmdOKAndNew);
        EXPECT_EQ(f.cboAccessibility.Text(), "Private");
        EXPECT_EQ(f.cboStatic.Text(), "Static");
        EXPECT_EQ(f.txtName.Text(), "");
        describe(f, u, "Height", "Double");
        u.click(f.cmdOK);
    });
    click("mnuhAddProperty");
    const std::string code = t->code("clsShape");
    // (The generator writes the scope, then " Static ": the editor closes
    // the double blank up as it takes the line.)
    for (const char* name : {"Width", "Height"}) {
        EXPECT_NE(code.find(std::string("Private  Static Property Get ") + name + "() As Double"), std::string::npos)
            << code;
    }
    qvtest::expectBlocksClosed(code);
    EXPECT_EQ(reported(), "");
}

// Class mode: the properties go into the parent's class model; nothing is
// written into the project. A change copies back into the property chosen;
// OK && New after a change starts a new property, leaving that edit alone.
TEST_F(PropertyDialog, ClassModeFillsTheClassModelThroughItsParent) {
    startWith();
    const std::string before = t->code("clsShape");
    auto parent = std::make_shared<PropertyTestParent>();
    parent->txtClassName.Text("clsPart");
    auto& dialog = ui::defaultInstance<frmProperty>();
    // The class builder opens through the form opener, which brings the
    // symbol tables up to date: the type list then holds the enumerations.
    basGlobal::ProjectRefresh(true);
    auto open = [&] {
        vb::CallByName(dialog.shared_from_this(), "init", vb::VbMethod,
                       {vb::Variant(std::static_pointer_cast<vb::Object>(parent)), std::string("clsPart")});
        dialog.Show(vb::vbModal);
    };

    user.onForm<frmProperty>("frmProperty", [&](frmProperty& f, ui::UserActions& u) {
        EXPECT_EQ(f.cboModule.Text(), "clsPart");
        EXPECT_FALSE(f.cboModule.Enabled());
        EXPECT_EQ(entries(f.cboAccessibility), "'','Public','Private','Friend'");
        for (const auto& c : kPropertyKinds) {
            describe(f, u, c.name, c.type);
            u.click(f.cmdOKAndNew);
        }
        u.click(f.cmdCancel);
    });
    open();
    auto properties = parent->model->Properties();
    ASSERT_EQ(properties->Count(), static_cast<long>(std::size(kPropertyKinds)));
    EXPECT_EQ(parent->listRefreshes, static_cast<int>(std::size(kPropertyKinds)));
    EXPECT_EQ(properties->Item("State")->DataType2(), 10003);
    EXPECT_EQ(properties->Item("Origin")->DataType2(), 10004);
    EXPECT_EQ(properties->Item("Count")->DataType2(), 3);
    for (const auto& c : kPropertyKinds) {
        auto p = properties->Item(c.name);
        const std::string code = p->PropertyProceduresCodeCreate(p->GetPart(), p->SetPart());
        expectProcedures(code, c);
        qvtest::expectBlocksClosed(code);
    }

    // Change "Count" into the enumeration-typed "Status"; then OK && New
    // adds "Depth" as a new property.
    parent->selected = properties->Item("Count");
    user.onForm<frmProperty>("frmProperty", [&](frmProperty& f, ui::UserActions& u) {
        EXPECT_EQ(f.txtName.Text(), "Count");
        EXPECT_EQ(f.cboDataType.Text(), "Long");
        describe(f, u, "Status", "OrderState");
        u.click(f.cmdOKAndNew);
        EXPECT_EQ(f.txtName.Text(), "");
        EXPECT_EQ(f.cboDataType.Text(), "String");
        describe(f, u, "Depth", "Long");
        u.click(f.cmdOK);
    });
    open();
    EXPECT_EQ(properties->Count(), static_cast<long>(std::size(kPropertyKinds)) + 1);
    // Filed under its new name, in its place: the old name is free again.
    EXPECT_FALSE(properties->Items().contains("Count"));
    auto changed = properties->Item("Status");
    EXPECT_EQ(changed->ID(), "Status");
    EXPECT_EQ(changed, properties->Item(1));
    EXPECT_EQ(changed->Name(), "Status");
    EXPECT_EQ(changed->datatype(), "OrderState");
    EXPECT_EQ(changed->DataType2(), 10003);
    EXPECT_EQ(properties->Item("Depth")->datatype(), "Long");
    const std::string status = changed->PropertyProceduresCodeCreate(true, true);
    expectProcedures(status, {"Status", "OrderState", true, false});
    EXPECT_EQ(t->code("clsShape"), before);
    EXPECT_EQ(reported(), "");
}

}  // namespace
