// The class builder driven from the menu as a user does: the class page with
// its collection name, properties and methods added through the property and
// procedure builders in class mode, one changed, one deleted, OK; the class
// and its collection class pinned by golden files. Then the closing question,
// the name checks on OK (also from the other pages), the double-click, the
// captions, columns and keys, Change and Delete without a selection, the
// reports of a failing handler and the run mode that writes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/CommonControls.h"
#include "platform/ui/Controls.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "src/builders/classes/frmClass.h"
#include "src/builders/declarations/frmProperty.h"
#include "src/buildmodels/clsClass.h"
#include "src/buildmodels/clsProcedure.h"
#include "src/buildmodels/clsProperty.h"
#include "src/buildmodels/colProcedures.h"
#include "src/buildmodels/colProperties.h"
#include "tests/builders/ProcedureBuilderFixture.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/CompileCheck.h"
#include "tests/support/Golden.h"

using namespace quorvix;

namespace {

using ClassScript = std::function<void(frmClass&, ui::UserActions&)>;
using PropertyScript = std::function<void(frmProperty&, ui::UserActions&)>;

class ClassDialog : public proctest::ProcedureBuilderTest {
protected:
    void TearDown() override {
        if (auto* form = ui::Forms().find("frmClass")) ui::Unload(*form);
        proctest::ProcedureBuilderTest::TearDown();
    }
    void openShop() {
        open(qvtest::TestVbe().withStdModule("basMain", "Option Explicit\r\n\r\nPublic Sub Main()\r\n|End Sub\r\n"));
    }
    void onClass(ClassScript script) { user.onForm<frmClass>("frmClass", std::move(script)); }
    void onProperty(PropertyScript script) { user.onForm<frmProperty>("frmProperty", std::move(script)); }
    // "Quorvan / Add Class..." on the menu.
    void addClass() { click("mnuhAddClass"); }
    // A property as the user types it in the property builder.
    void propertyTyped(const std::string& name, const std::string& type, const std::string& access = {}) {
        onProperty([=](frmProperty& f, ui::UserActions& u) {
            u.setText(f.txtName, name);
            u.choose(f.cboDataType, type);
            if (!access.empty()) u.choose(f.cboAccessibility, access);
            u.click(f.cmdOK);
        });
    }
    // Each row as "text|sub-item 1|sub-item 2...".
    static std::vector<std::string> rows(ui::ListView& list) {
        std::vector<std::string> out;
        for (auto& item : list.ListItems()) {
            std::string row = item.Text();
            for (long c = 2; c <= list.ColumnHeaders().Count(); ++c)
                row += "|" + item.SubItems(static_cast<int>(c - 1));
            out.push_back(row);
        }
        return out;
    }
    static std::string selectedText(ui::ListView& list) {
        for (auto& item : list.ListItems())
            if (item.Selected()) return item.Text();
        return "";
    }
    // The columns as "text width|...".
    static std::string columns(ui::ListView& list) {
        std::string out;
        for (auto& column : list.ColumnHeaders())
            out += (out.empty() ? "" : "|") + column.Text() + " " + std::to_string(static_cast<long>(column.Width()));
        return out;
    }
    static std::string captionOf(ui::Control* c) {
        if (auto* label = dynamic_cast<ui::Label*>(c)) return label->Caption();
        if (auto* button = dynamic_cast<ui::CommandButton*>(c)) return button->Caption();
        if (auto* box = dynamic_cast<ui::CheckBox*>(c)) return box->Caption();
        return "?";
    }
    static std::string focused(frmClass& f) { return f.ActiveControl() ? f.ActiveControl()->Name() : ""; }
    // A property Title and a method Charge put into the model as a builder
    // would, listed; nothing counts as input yet.
    static void membersListed(frmClass& f) {
        auto property = std::make_shared<clsProperty>();
        property->Name("Title");
        property->datatype("String");
        f.Class()->Properties()->Add(property);
        auto method = std::make_shared<clsProcedure>();
        method->Name("Charge");
        f.Class()->Methods()->Add(method);
        f.PropertiesList();
        f.MethodsList();
    }
};

TEST_F(ClassDialog, TwoPropertiesAndAMethodChangedDeletedAndWritten) {
    openShop();
    onClass([&](frmClass& f, ui::UserActions& u) {
        EXPECT_EQ(f.Caption(), "Class Builder");
        EXPECT_TRUE(f.fraMain(0).Visible());
        EXPECT_FALSE(f.fraMain(1).Visible());
        EXPECT_FALSE(f.txtColClassName.Enabled());
        EXPECT_FALSE(f.cmdFromTable.Enabled());  // not inside Access
        u.setText(f.txtClassName, " Customer ");
        u.tick(f.chkMakeColClass, 1);
        EXPECT_TRUE(f.lblColClassName.Enabled());
        EXPECT_EQ(f.txtColClassName.Text(), "Customers");
        // The user's own collection name is overwritten by the next change of
        // the class name.
        u.setText(f.txtColClassName, "CustomerList");
        u.setText(f.txtClassName, "Client");
        EXPECT_EQ(f.txtColClassName.Text(), "Clients");
        u.tick(f.chkMakeColClass, 0);
        EXPECT_EQ(f.txtColClassName.Text(), "");
        EXPECT_FALSE(f.txtColClassName.Enabled());
        u.tick(f.chkMakeColClass, 1);
        EXPECT_EQ(f.txtColClassName.Text(), "Clients");
        u.setText(f.txtDescription, "A customer of the shop.");

        u.pickTab(f.TabMain, "&Properties");
        EXPECT_FALSE(f.fraMain(0).Visible());
        EXPECT_TRUE(f.fraMain(1).Visible());
        u.click(f.cmdNewProp);
        u.click(f.cmdNewProp);
        EXPECT_EQ(rows(f.lvProperties), (std::vector<std::string>{"Title|String|Public", "Balance|Long|"}));
        EXPECT_EQ(f.lvProperties.ColumnHeaders().Item(1).Width(), 1600);

        u.pickTab(f.TabMain, "&Methods");
        u.click(f.cmdNewMethod);
        ASSERT_EQ(f.lvMethods.ListItems().Count(), 1);
        EXPECT_EQ(rows(f.lvMethods), (std::vector<std::string>{"Charge|Boolean|Public|"}));
        // The method's key carries a number after its name.
        EXPECT_NE(vb::CStr(f.lvMethods.ListItems().Item(1).Tag()), "Charge");

        u.pickTab(f.TabMain, "&Properties");
        u.pickItem(f.lvProperties, "Balance");
        u.click(f.cmdEditProp);
        EXPECT_EQ(rows(f.lvProperties), (std::vector<std::string>{"Title|String|Public", "Balance|Currency|"}));
        // The rebuilt list keeps the chosen position.
        EXPECT_EQ(selectedText(f.lvProperties), "Balance");

        u.pickItem(f.lvProperties, "Title");
        u.click(f.cmdDelProp);  // No
        EXPECT_EQ(f.lvProperties.ListItems().Count(), 2);
        u.click(f.cmdDelProp);  // Yes
        EXPECT_EQ(rows(f.lvProperties), (std::vector<std::string>{"Balance|Currency|"}));
        EXPECT_EQ(selectedText(f.lvProperties), "Balance");
        u.click(f.cmdCreate);
    });
    // The builders the class builder opens, in the order the user meets them.
    propertyTyped("Title", "String", "Public");
    propertyTyped("Balance", "Long");
    proctest::ProcedureBuilderTest::onProcedure([&](frmProcedure& f, ui::UserActions& u) {
        EXPECT_EQ(f.Caption(), "Method Builder");
        u.setText(f.txtName, "Charge");
        u.choose(f.cboProcType, "Function");
        u.choose(f.cboReturnValueType, "Boolean");
        u.choose(f.cboAccessibility, "Public");
        u.click(f.cmdOK);
    });
    onProperty([&](frmProperty& f, ui::UserActions& u) {
        // The change opens on the property chosen in the list.
        EXPECT_EQ(f.txtName.Text(), "Balance");
        u.choose(f.cboDataType, "Currency");
        u.click(f.cmdOK);
    });
    user.expectMsgBox("Delete 'Title'?", vb::vbNo).expectMsgBox("Delete 'Title'?", vb::vbYes);
    addClass();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reported(), "");
    const std::string code = t->code("Client");
    qvtest::expectGolden(code, "tests/golden/builders/class21_client.expected.cls");
    qvtest::expectBlocksClosed(code);
    const std::string collection = t->code("Clients");
    qvtest::expectGolden(collection, "tests/golden/builders/class21_clients.expected.cls");
    qvtest::expectBlocksClosed(collection);
}

// Closing asks only when input was made and nothing was created. Choosing a
// page is no input; opening a builder is, even when it is cancelled.
TEST_F(ClassDialog, CancelAsksOnlyAfterInput) {
    openShop();
    struct Case {
        const char* what;
        std::function<void(frmClass&, ui::UserActions&)> input;
        const char* builder;  // the builder the input opens, cancelled there
        bool asks;
    };
    const Case cases[] = {
        {"nothing", [](frmClass&, ui::UserActions&) {}, "", false},
        {"a page", [](frmClass& f, ui::UserActions& u) { u.pickTab(f.TabMain, "&Methods"); }, "", false},
        {"description", [](frmClass& f, ui::UserActions& u) { u.setText(f.txtDescription, "x"); }, "", true},
        {"collection box", [](frmClass& f, ui::UserActions& u) { u.tick(f.chkMakeColClass, 1); }, "", true},
        {"new property",
         [](frmClass& f, ui::UserActions& u) {
             u.pickTab(f.TabMain, "&Properties");
             u.click(f.cmdNewProp);
         },
         "frmProperty", true},
        {"new method",
         [](frmClass& f, ui::UserActions& u) {
             u.pickTab(f.TabMain, "&Methods");
             u.click(f.cmdNewMethod);
         },
         "frmProcedure", true},
    };
    for (const auto& c : cases) {
        onClass([&](frmClass& f, ui::UserActions& u) {
            c.input(f, u);
            u.click(f.cmdCancel);
        });
        if (*c.builder)
            user.onForm(c.builder,
                        [](ui::Form& builder, ui::UserActions& u) { u.click(u.control(builder, "cmdCancel")); });
        if (c.asks) user.expectMsgBox("Would you like to close the form without saving changes?", vb::vbYes);
        addClass();
        EXPECT_EQ(user.pending(), 0u) << c.what;
        EXPECT_FALSE(ui::Forms().find("frmClass")) << c.what;
    }
    EXPECT_EQ(reported(), "");

    onClass([&](frmClass& f, ui::UserActions& u) {
        u.setText(f.txtClassName, "Order");
        u.click(f.cmdCancel);  // No: stays open
        EXPECT_TRUE(f.isShown());
        u.click(f.cmdCancel);
    });
    user.expectMsgBox("Would you like to close the form without saving changes?", vb::vbNo)
        .expectMsgBox("Would you like to close the form without saving changes?", vb::vbYes);
    addClass();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_ANY_THROW(t->component("Order"));
}

// A method added on the Methods page (its error handler calls the
// error-handling procedure) and the builder then closed without saving, by
// Cancel or by the close box, leaves the project as it was: what a method
// calls comes into the project when the class is written, never before.
TEST_F(ClassDialog, ClosedWithoutSavingLeavesTheProjectAsItWas) {
    openShop();
    const auto componentNames = [&] {
        std::vector<std::string> names;
        const auto components = t->project()->VBComponents();
        for (long i = 1; i <= components->Count(); ++i) names.push_back(components->Item(i)->Name());
        return names;
    };
    const std::vector<std::string> before = componentNames();
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        onClass([&](frmClass& f, ui::UserActions& u) {
            u.pickTab(f.TabMain, "&Methods");
            u.click(f.cmdNewMethod);
            EXPECT_EQ(f.lvMethods.ListItems().Count(), 1);
            if (closeBox)
                u.close(f);
            else
                u.click(f.cmdCancel);
        });
        proctest::ProcedureBuilderTest::onProcedure([&](frmProcedure& f, ui::UserActions& u) {
            u.setText(f.txtName, "Charge");
            u.choose(f.cboAddErrorHandler, "On Error GoTo HandleError");
            u.click(f.cmdOK);
        });
        user.expectMsgBox("Would you like to close the form without saving changes?", vb::vbYes);
        addClass();
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_FALSE(ui::Forms().find("frmClass"));
        EXPECT_EQ(componentNames(), before);
    }
    // Written, the class brings the module its method's handler calls.
    onClass([&](frmClass& f, ui::UserActions& u) {
        u.setText(f.txtClassName, "Ledger");
        u.pickTab(f.TabMain, "&Methods");
        u.click(f.cmdNewMethod);
        u.click(f.cmdCreate);
    });
    proctest::ProcedureBuilderTest::onProcedure([&](frmProcedure& f, ui::UserActions& u) {
        u.setText(f.txtName, "Charge");
        u.choose(f.cboAddErrorHandler, "On Error GoTo HandleError");
        u.click(f.cmdOK);
    });
    addClass();
    EXPECT_EQ(user.pending(), 0u);
    std::vector<std::string> after = before;
    after.push_back("basErrorHandle");
    after.push_back("Ledger");
    std::vector<std::string> now = componentNames();
    std::sort(now.begin(), now.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(now, after);
    EXPECT_NE(t->code("Ledger").find("ErrorHandle Err.Number"), std::string::npos) << t->code("Ledger");
    EXPECT_EQ(reported(), "");
}

// The names on OK: a missing name keeps the dialog open with nothing
// created; a used component name is refused without a question (the editor
// would refuse it after a Yes), and Cancel closes (asking first).
TEST_F(ClassDialog, NamesCheckedOnOk) {
    openShop();
    onClass([&](frmClass& f, ui::UserActions& u) {
        u.click(f.cmdCreate);
        EXPECT_TRUE(f.isShown());
        u.setText(f.txtClassName, "basMain");
        u.click(f.cmdCreate);
        EXPECT_TRUE(f.isShown());
        u.click(f.cmdCancel);
    });
    user.expectMsgBox("Name is missing.");
    user.expectMsgBox("Name is already used.\r\nThe editor does not take \"basMain\" as the name of a module");
    user.expectMsgBox("Would you like to close the form without saving changes?", vb::vbYes);
    addClass();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reported(), "");
}

// A collection class named like the class itself is refused (the editor
// compares without regard to case): the dialog goes back to the collection
// name, and a second name writes both modules.
TEST_F(ClassDialog, CollectionNamedLikeTheClassIsRefused) {
    openShop();
    onClass([&](frmClass& f, ui::UserActions& u) {
        u.setText(f.txtClassName, "Stock");
        u.tick(f.chkMakeColClass, 1);
        u.setText(f.txtColClassName, "stock");
        u.click(f.cmdCreate);
        EXPECT_TRUE(f.isShown());
        u.setText(f.txtColClassName, "Stocks");
        u.click(f.cmdCreate);
    });
    user.expectMsgBox("The editor does not take \"stock\" as the name of a module");
    addClass();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reported(), "");
    EXPECT_NE(t->code("Stock").find("' Module : Stock"), std::string::npos);
    EXPECT_NE(t->code("Stocks").find("Collection Class for Stock"), std::string::npos);
}

// A double-click on an empty area opens the builder for a new member, on a
// row for that member; afterwards no row stays selected.
// The builders opened for a new member and for a method are owned by the
// class builder, the one changing a property is not.
TEST_F(ClassDialog, DoubleClickNewOrChange) {
    openShop();
    ui::Form* classForm = nullptr;
    onClass([&](frmClass& f, ui::UserActions& u) {
        classForm = &f;
        u.setText(f.txtClassName, "Item");
        u.pickTab(f.TabMain, "&Properties");
        // On the empty area the double-click means New (the stand-in's user
        // double-clicks only rows: the click, then the list's handler).
        u.click(f.lvProperties);
        f.lvProperties_DblClick();
        ASSERT_EQ(f.lvProperties.ListItems().Count(), 1);
        EXPECT_EQ(selectedText(f.lvProperties), "");
        u.doubleClickItem(f.lvProperties, f.lvProperties.ListItems().Item(1));
        EXPECT_EQ(selectedText(f.lvProperties), "");
        u.pickTab(f.TabMain, "&Methods");
        u.click(f.lvMethods);
        f.lvMethods_DblClick();
        // The procedure builder selected the new method's row; the
        // double-click leaves none selected.
        ASSERT_EQ(f.lvMethods.ListItems().Count(), 1);
        EXPECT_EQ(selectedText(f.lvMethods), "");
        u.doubleClickItem(f.lvMethods, f.lvMethods.ListItems().Item(1));
        EXPECT_EQ(selectedText(f.lvMethods), "");
        u.click(f.cmdCreate);
    });
    onProperty([&](frmProperty& f, ui::UserActions& u) {
        EXPECT_EQ(f.owner(), classForm);
        u.setText(f.txtName, "Title");
        u.choose(f.cboDataType, "String");
        u.click(f.cmdOK);
    });
    onProperty([&](frmProperty& f, ui::UserActions& u) {
        EXPECT_EQ(f.txtName.Text(), "Title");
        EXPECT_EQ(f.owner(), nullptr);
        u.click(f.cmdCancel);
    });
    proctest::ProcedureBuilderTest::onProcedure([&](frmProcedure& f, ui::UserActions& u) {
        EXPECT_EQ(f.owner(), classForm);
        EXPECT_EQ(f.txtName.Text(), "");
        u.setText(f.txtName, "Post");
        u.click(f.cmdOK);
    });
    proctest::ProcedureBuilderTest::onProcedure([&](frmProcedure& f, ui::UserActions& u) {
        EXPECT_EQ(f.owner(), classForm);
        EXPECT_EQ(f.txtName.Text(), "Post");
        u.click(f.cmdCancel);
    });
    addClass();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reported(), "");
    EXPECT_NE(t->code("Item").find("Property Get Title"), std::string::npos);
    EXPECT_NE(t->code("Item").find("Function Post()"), std::string::npos);
}

// A new property named like a property or a method the class has (letter
// case aside) would not compile, and the class's list would drop it: the
// property builder says the name is used, as the method builder does, and
// stays open with the name for another one. Nothing goes to the error log.
TEST_F(ClassDialog, PropertyNamedLikeAnotherStaysInItsBuilder) {
    openShop();
    onClass([&](frmClass& f, ui::UserActions& u) {
        u.setText(f.txtClassName, "Book");
        u.pickTab(f.TabMain, "&Methods");
        u.click(f.cmdNewMethod);
        u.pickTab(f.TabMain, "&Properties");
        u.click(f.cmdNewProp);
        u.click(f.cmdNewProp);
        EXPECT_EQ(rows(f.lvProperties), (std::vector<std::string>{"Title|String|", "Subtitle|String|"}));
        u.click(f.cmdCreate);
    });
    proctest::ProcedureBuilderTest::onProcedure([&](frmProcedure& f, ui::UserActions& u) {
        u.setText(f.txtName, "Lend");
        u.click(f.cmdOK);
    });
    propertyTyped("Title", "String");
    const char* const taken[] = {"title", "LEND"};
    onProperty([&](frmProperty& f, ui::UserActions& u) {
        for (const char* name : taken) {
            u.setText(f.txtName, name);
            u.choose(f.cboDataType, "String");
            u.click(f.cmdOK);
            EXPECT_TRUE(f.isShown());
            EXPECT_EQ(f.txtName.Text(), name);
            EXPECT_EQ(f.ActiveControl(), &f.txtName);
        }
        u.setText(f.txtName, "Subtitle");
        u.click(f.cmdOK);
    });
    for (const char* name : taken)
        user.expectMsgBox("Name " + std::string(name) +
                          " is already used in module Book.\r\nPlease choose another name.");
    addClass();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reported(), "");
}

// The names the class makes must be its own: a property whose member
// variable another has ("Name" and "strName" both make mstrName) stays in its
// builder, a method named as the procedure the error handlers call stays in
// the procedure builder, and OK refuses a class whose model holds such a
// clash (its Change and the table copy check on the way in), keeping it.
TEST_F(ClassDialog, NamesTheClassMakesAreItsOwn) {
    openShop();
    std::shared_ptr<clsProperty> added;
    onClass([&](frmClass& f, ui::UserActions& u) {
        u.setText(f.txtClassName, "Book");
        u.pickTab(f.TabMain, "&Properties");
        u.click(f.cmdNewProp);
        u.click(f.cmdNewProp);
        EXPECT_EQ(rows(f.lvProperties), (std::vector<std::string>{"Name|String|", "Title|String|"}));
        u.pickTab(f.TabMain, "&Methods");
        u.click(f.cmdNewMethod);
        added = std::make_shared<clsProperty>();
        added->Name("strName");
        added->datatype("String");
        f.Class()->Properties()->Add(added);
        f.PropertiesList();
        u.click(f.cmdCreate);
        EXPECT_TRUE(f.isShown());
        added->Name("Subtitle");
        u.click(f.cmdCreate);
    });
    propertyTyped("Name", "String");
    onProperty([&](frmProperty& f, ui::UserActions& u) {
        u.setText(f.txtName, "strName");
        u.choose(f.cboDataType, "String");
        u.click(f.cmdOK);
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(f.ActiveControl(), &f.txtName);
        u.setText(f.txtName, "Title");
        u.click(f.cmdOK);
    });
    user.expectMsgBox(
        "mstrName is the member variable of property Name and the member variable of property strName.\r\n"
        "Please choose another name.");
    proctest::ProcedureBuilderTest::onProcedure([&](frmProcedure& f, ui::UserActions& u) {
        u.setText(f.txtName, "errorhandle");
        u.click(f.cmdOK);
        EXPECT_TRUE(f.isShown());
        u.setText(f.txtName, "Lend");
        u.click(f.cmdOK);
    });
    user.expectMsgBox(
            "errorhandle is the name of the procedure the error handlers call (module basErrorHandle): "
            "every error handler of module Book would call this one instead.")
        .expectMsgBox(
            "mstrName is the member variable of property Name and the member variable of property strName."
            "\r\nPlease change one of them.");
    addClass();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reported(), "");
    const std::string code = t->code("Book");
    EXPECT_NE(code.find("Private mstrName As String\r\n"), std::string::npos) << code;
    EXPECT_NE(code.find("Private mstrSubtitle As String\r\n"), std::string::npos) << code;
    EXPECT_EQ(qvtest::describe(qvtest::compileCheck(code)), "");
}

// In class mode too a property needs its Get or its Let/Set, and the class
// as written keeps within VBA's limits on lines: a description of one word
// too long for a comment line keeps the dialog open with it.
TEST_F(ClassDialog, APropertyWithoutProceduresAndAnOverlongLineAreRefused) {
    openShop();
    const std::string word(1100, 'w');
    onClass([&](frmClass& f, ui::UserActions& u) {
        u.setText(f.txtClassName, "Book");
        u.setText(f.txtDescription, word);
        u.pickTab(f.TabMain, "&Properties");
        u.click(f.cmdNewProp);
        EXPECT_EQ(rows(f.lvProperties), (std::vector<std::string>{"Title|String|"}));
        EXPECT_EQ(f.Class()->Properties()->Item(1)->GetPart(), true);
        u.click(f.cmdCreate);
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(f.txtDescription.Text(), word);
        u.pickTab(f.TabMain, "Class &Info");
        u.setText(f.txtDescription, "A book of the shop.");
        u.click(f.cmdCreate);
    });
    onProperty([&](frmProperty& f, ui::UserActions& u) {
        u.setText(f.txtName, "Title");
        u.tick(f.chkGet, 0);
        u.tick(f.chkSet, 0);
        u.click(f.cmdOK);
        EXPECT_TRUE(f.isShown());
        u.tick(f.chkGet, 1);
        u.click(f.cmdOK);
    });
    user.expectMsgBox("A property needs its procedures: please tick Get, Let/Set or both.");
    user.expectMsgBox("VBA takes at most 1023 characters on a line");
    addClass();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reported(), "");
    const std::string code = t->code("Book");
    EXPECT_NE(code.find("Property Get Title() As String"), std::string::npos) << code;
    EXPECT_EQ(code.find(word), std::string::npos);
    EXPECT_EQ(qvtest::describe(qvtest::compileCheck(code)), "");
}

// What the user sees and the keys: Enter presses OK, except in the
// description, where it starts a new line.
TEST_F(ClassDialog, CaptionsColumnsAndKeys) {
    openShop();
    onClass([&](frmClass& f, ui::UserActions& u) {
        const std::vector<std::pair<std::string, std::string>> captions = {
            {"lblClassName", "Class &Name"},
            {"lblDescription", "Class &Description"},
            {"chkMakeColClass", "&Also make Collection Class"},
            {"lblColClassName", "Collection Cla&ss Name"},
            {"cmdFromTable", "Copy from &table"},
            {"cmdNewProp", "&New"},
            {"cmdEditProp", "Chan&ge"},
            {"cmdDelProp", "&Delete"},
            {"cmdNewMethod", "&New"},
            {"cmdEditMethod", "Chan&ge"},
            {"cmdDelMethod", "&Delete"},
            {"cmdHelp", "Help"},
            {"cmdCancel", "Cancel"},
            {"cmdCreate", "OK"}};
        for (const auto& [name, caption] : captions) EXPECT_EQ(captionOf(f.findControl(name)), caption) << name;
        std::vector<std::string> tabs;
        for (auto& tab : f.TabMain.Tabs()) tabs.push_back(tab.Caption());
        EXPECT_EQ(tabs, (std::vector<std::string>{"Class &Info", "&Properties", "&Methods"}));
        EXPECT_EQ(columns(f.lvProperties), "Name 1600|Data Type 1600|Accessibility 1600");
        EXPECT_EQ(columns(f.lvMethods), "Name 1250|ReturnType 1300|Accessibility 1200|Arguments 1200");
        EXPECT_EQ(f.lvMethods.View(), ui::lvwReport);
        EXPECT_EQ(f.chkMakeColClass.Value(), ui::vbUnchecked);
        EXPECT_FALSE(f.lblColClassName.Enabled());
        u.setText(f.txtClassName, "Note");
        u.type(f.txtDescription, "One\nTwo");
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(f.Class()->Description(), f.txtDescription.Text());
        EXPECT_NE(f.txtDescription.Text().find("One\r\nTwo"), std::string::npos);
        u.pressKey(f.txtClassName, "Enter");
    });
    addClass();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_FALSE(ui::Forms().find("frmClass"));
    EXPECT_NE(t->code("Note").find("One"), std::string::npos);
}

// OK is on every page: a refused name brings the class page forward with the
// focus in the box of that name, and nothing is reported.
TEST_F(ClassDialog, RefusedNameFromAnotherPageFocusesItsBox) {
    openShop();
    struct Case {
        const char* page;
        const char* className;
        const char* collectionName;  // "" leaves the box clear
        const char* message;
        int answer;
        const char* focused;
    };
    const Case cases[] = {
        {"&Properties", "", "", "Name is missing.", vb::vbOK, "txtClassName"},
        {"&Methods", "basMain", "", "Name is already used", vb::vbOK, "txtClassName"},
        {"&Properties", "Ledger", "basMain", "Name is already used", vb::vbOK, "txtColClassName"},
    };
    onClass([&](frmClass& f, ui::UserActions& u) {
        for (const auto& c : cases) {
            u.setText(f.txtClassName, c.className);
            if (*c.collectionName) {
                u.tick(f.chkMakeColClass, 1);
                u.setText(f.txtColClassName, c.collectionName);
            }
            u.pickTab(f.TabMain, c.page);
            u.click(f.cmdCreate);
            EXPECT_TRUE(f.isShown());
            EXPECT_TRUE(f.fraMain(0).Visible()) << c.className;
            EXPECT_FALSE(f.fraMain(1).Visible()) << c.className;
            EXPECT_FALSE(f.fraMain(2).Visible()) << c.className;
            EXPECT_EQ(focused(f), c.focused) << c.className;
        }
        u.click(f.cmdCancel);
    });
    for (const auto& c : cases) user.expectMsgBox(c.message, c.answer);
    user.expectMsgBox("Would you like to close the form without saving changes?", vb::vbYes);
    addClass();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reported(), "");
    EXPECT_ANY_THROW(t->component("Ledger"));
}

// Change and Delete act only on a list with rows. With rows and none
// selected they change nothing and still count as input (closing asks); a
// Delete answered No counts as none.
TEST_F(ClassDialog, ChangeAndDeleteCountAsInputOnlyWithRows) {
    openShop();
    struct Case {
        const char* button;
        bool rows;
        bool select;
        int answer;  // to "Delete '...'?", 0 when not asked
        long rowsAfter;
        bool asks;
    };
    const Case cases[] = {
        {"cmdEditProp", false, false, 0, 0, false},       {"cmdDelMethod", false, false, 0, 0, false},
        {"cmdEditMethod", true, false, 0, 1, true},       {"cmdDelProp", true, false, 0, 1, true},
        {"cmdDelMethod", true, true, vb::vbNo, 1, false}, {"cmdDelProp", true, true, vb::vbYes, 0, true},
    };
    for (const auto& c : cases) {
        const bool properties = std::string(c.button).ends_with("Prop");
        onClass([&](frmClass& f, ui::UserActions& u) {
            if (c.rows) membersListed(f);
            ui::ListView& list = properties ? f.lvProperties : f.lvMethods;
            u.pickTab(f.TabMain, properties ? "&Properties" : "&Methods");
            if (c.select) u.pickItem(list, list.ListItems().Item(1));
            u.click(u.control(f, c.button));
            EXPECT_EQ(list.ListItems().Count(), c.rowsAfter) << c.button;
            u.click(f.cmdCancel);
            EXPECT_FALSE(ui::Forms().find("frmClass")) << c.button;
        });
        if (c.answer) user.expectMsgBox(properties ? "Delete 'Title'?" : "Delete 'Charge'?", c.answer);
        if (c.asks) user.expectMsgBox("Would you like to close the form without saving changes?", vb::vbYes);
        addClass();
        EXPECT_EQ(user.pending(), 0u) << c.button;
        EXPECT_EQ(reported(), "") << c.button;
    }
}

// A handler that fails reports the error with its own name alone and stops
// there: the dialog stays open, nothing counts as input. Here the rows'
// members have gone from the model behind the lists' backs.
TEST_F(ClassDialog, FailingHandlerReportsItsNameAlone) {
    openShop();
    struct Case {
        const char* button;
        int answer;  // to "Delete '...'?", 0 when not asked
    };
    const Case cases[] = {
        {"cmdEditProp", 0}, {"cmdEditMethod", 0}, {"cmdDelProp", vb::vbYes}, {"cmdDelMethod", vb::vbYes}};
    for (const auto& c : cases) {
        const bool properties = std::string(c.button).ends_with("Prop");
        onClass([&](frmClass& f, ui::UserActions& u) {
            membersListed(f);
            f.Class()->Properties()->Remove(1);
            f.Class()->Methods()->Remove(1);
            ui::ListView& list = properties ? f.lvProperties : f.lvMethods;
            u.pickTab(f.TabMain, properties ? "&Properties" : "&Methods");
            u.pickItem(list, list.ListItems().Item(1));
            u.click(u.control(f, c.button));
            EXPECT_TRUE(f.isShown());
            EXPECT_EQ(list.ListItems().Count(), 1) << c.button;
            u.click(f.cmdCancel);
        });
        if (c.answer) user.expectMsgBox(properties ? "Delete 'Title'?" : "Delete 'Charge'?", c.answer);
        addClass();
        EXPECT_EQ(user.pending(), 0u) << c.button;
        const std::string report = reported();
        EXPECT_NE(report.find(" | " + std::string(c.button) + "_Click\n"), std::string::npos) << report;
        EXPECT_EQ(report.find("frmClass."), std::string::npos) << report;
        clearReports();
    }
}

// Outside design mode nothing can be written: OK says so and the dialog
// stays open with what was typed; once the code has stopped, OK writes.
TEST_F(ClassDialog, RunModeIsSaidAndKeepsTheDialog) {
    openShop();
    auto project = t->vbe()->ActiveVBProject();
    project->setMode(vbide::vbext_vm_Run);
    onClass([&](frmClass& f, ui::UserActions& u) {
        u.setText(f.txtClassName, "Ledger");
        u.click(f.cmdCreate);
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(f.txtClassName.Text(), "Ledger");
        EXPECT_ANY_THROW(t->component("Ledger"));
        project->setMode(vbide::vbext_vm_Break);
        u.click(f.cmdCreate);
        EXPECT_TRUE(f.isShown());
        project->setMode(vbide::vbext_vm_Design);
        u.click(f.cmdCreate);
    });
    user.expectMsgBox("only in design mode", vb::vbOK).expectMsgBox("only in design mode", vb::vbOK);
    addClass();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reported(), "");
    EXPECT_FALSE(ui::Forms().find("frmClass"));
    EXPECT_NE(t->code("Ledger").find("' Module : Ledger"), std::string::npos);
}

// The menu opens the builder without a project (it needs no code window):
// OK says that no project is open and keeps the dialog with what was typed;
// once a project is open again, the same OK writes the class.
TEST_F(ClassDialog, NoProjectIsSaidAndKeepsTheDialog) {
    openShop();
    auto vbe = t->vbe();
    vbe->VBProjects()->Remove(t->project());
    std::shared_ptr<vbide::VBProject> opened;
    onClass([&](frmClass& f, ui::UserActions& u) {
        u.setText(f.txtClassName, "Ledger");
        u.click(f.cmdCreate);
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(f.txtClassName.Text(), "Ledger");
        opened = vbe->VBProjects()->Add(vbide::vbext_pt_StandAlone);
        u.click(f.cmdCreate);
    });
    user.expectMsgBox("No project is open. Open the project the class goes into, then press OK again.", vb::vbOK);
    addClass();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reported(), "");
    EXPECT_FALSE(ui::Forms().find("frmClass"));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->VBComponents()->Item("Ledger")->Type(), vbide::vbext_ct_ClassModule);
}

// A class name the editor would refuse is refused before anything is
// written, and before any question whose Yes it would refuse: the editor compares
// names without regard to case, and a refused rename would leave "Class1"
// under a header naming the class. The dialog stays open on the name.
TEST_F(ClassDialog, NamesTheEditorRefusesWriteNothing) {
    openShop();
    const std::string project = t->vbe()->ActiveVBProject()->Name();
    struct Case {
        std::string className;
        const char* collectionName;  // "" leaves the box clear
        std::vector<std::pair<const char*, int>> messages;
        const char* focused;
    };
    const std::vector<Case> cases = {
        {"BASMAIN", "", {{"The editor does not take \"BASMAIN\"", vb::vbOK}}, "txtClassName"},
        {"basMain", "", {{"Name is already used.\r\nThe editor", vb::vbOK}}, "txtClassName"},
        {project, "", {{"The editor does not take", vb::vbOK}}, "txtClassName"},
        {"Do", "", {{"coincides with VB keyword", vb::vbOK}}, "txtClassName"},
        {"Ledger", "LEDGER", {{"The editor does not take \"LEDGER\"", vb::vbOK}}, "txtColClassName"},
        {"Ledger", "Close", {{"coincides with VB keyword", vb::vbOK}}, "txtColClassName"},
    };
    const long components = t->project()->VBComponents()->Count();
    onClass([&](frmClass& f, ui::UserActions& u) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.className + "/" + c.collectionName);
            u.tick(f.chkMakeColClass, 0);
            u.setText(f.txtClassName, c.className);
            if (*c.collectionName) {
                u.tick(f.chkMakeColClass, 1);
                u.setText(f.txtColClassName, c.collectionName);
            }
            u.click(f.cmdCreate);
            EXPECT_TRUE(f.isShown());
            EXPECT_EQ(focused(f), c.focused);
            EXPECT_EQ(t->project()->VBComponents()->Count(), components);
        }
        u.tick(f.chkMakeColClass, 0);
        u.setText(f.txtClassName, "Ledger");
        u.click(f.cmdCreate);
    });
    for (const auto& c : cases)
        for (const auto& [text, answer] : c.messages) user.expectMsgBox(text, answer);
    addClass();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reported(), "");
    EXPECT_EQ(t->project()->VBComponents()->Count(), components + 1);
    EXPECT_NE(t->code("Ledger").find("' Module : Ledger"), std::string::npos);
}

// Should the editor refuse the name all the same, the model takes its new
// module out again and reports the editor's error: no "Class1" is left.
TEST_F(ClassDialog, ModelRefusedByTheEditorLeavesNoModule) {
    openShop();
    const long components = t->project()->VBComponents()->Count();
    clsClass cls;
    cls.Name("basmain");
    EXPECT_FALSE(cls.Create(t->project()));
    EXPECT_NE(reported().find("clsClass.Create"), std::string::npos) << reported();
    clearReports();
    EXPECT_EQ(t->project()->VBComponents()->Count(), components);
    EXPECT_ANY_THROW(t->component("Class1"));
    cls.Name("Ledger");
    EXPECT_TRUE(cls.Create(t->project()));
    EXPECT_EQ(t->project()->VBComponents()->Count(), components + 1);
}

// A property renamed through Change is filed under its new name: a later
// property of that name is refused as a second one, the old name is free
// again, and the row finds the renamed property.
TEST_F(ClassDialog, RenamedPropertyIsKeyedByItsNewName) {
    openShop();
    onClass([&](frmClass& f, ui::UserActions& u) {
        u.setText(f.txtClassName, "Book");
        u.pickTab(f.TabMain, "&Properties");
        u.click(f.cmdNewProp);  // Title
        u.click(f.cmdNewProp);  // Pages
        u.pickItem(f.lvProperties, "Title");
        u.click(f.cmdEditProp);  // Title -> Caption
        EXPECT_EQ(rows(f.lvProperties), (std::vector<std::string>{"Caption|String|", "Pages|Long|"}));
        EXPECT_EQ(vb::CStr(f.lvProperties.ListItems().Item(1).Tag()), "Caption");
        u.click(f.cmdNewProp);  // caption: refused, then Title: the old name is free
        EXPECT_EQ(rows(f.lvProperties), (std::vector<std::string>{"Caption|String|", "Pages|Long|", "Title|String|"}));
        u.pickItem(f.lvProperties, "Pages");
        u.click(f.cmdEditProp);  // Pages -> caption: another property's name, refused
        EXPECT_EQ(rows(f.lvProperties), (std::vector<std::string>{"Caption|String|", "Pages|Long|", "Title|String|"}));
        u.pickItem(f.lvProperties, "Caption");
        u.click(f.cmdDelProp);
        EXPECT_EQ(rows(f.lvProperties), (std::vector<std::string>{"Pages|Long|", "Title|String|"}));
        u.click(f.cmdCreate);
    });
    propertyTyped("Title", "String");
    propertyTyped("Pages", "Long");
    onProperty([&](frmProperty& f, ui::UserActions& u) {
        EXPECT_EQ(f.txtName.Text(), "Title");
        u.setText(f.txtName, "Caption");
        u.click(f.cmdOK);
    });
    onProperty([&](frmProperty& f, ui::UserActions& u) {
        u.setText(f.txtName, "caption");
        u.choose(f.cboDataType, "String");
        u.click(f.cmdOK);
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(reported(), "");
        u.setText(f.txtName, "Title");
        u.click(f.cmdOK);
    });
    user.expectMsgBox("Name caption is already used in module Book.");
    onProperty([&](frmProperty& f, ui::UserActions& u) {
        EXPECT_EQ(f.txtName.Text(), "Pages");
        u.setText(f.txtName, "caption");
        u.click(f.cmdOK);
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(f.txtName.Text(), "caption");
        EXPECT_EQ(reported(), "");
        u.setText(f.txtName, "Pages");
        u.click(f.cmdOK);
    });
    user.expectMsgBox("Name caption is already used in module Book.");
    user.expectMsgBox("Delete 'Caption'?", vb::vbYes);
    addClass();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reported(), "");
    const std::string code = t->code("Book");
    EXPECT_EQ(code.find("Caption"), std::string::npos) << code;
    EXPECT_NE(code.find("Property Get Title()"), std::string::npos) << code;
}

}  // namespace
