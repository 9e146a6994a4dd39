// The class builder driven from the menu as a user does: the class page with
// its collection name, properties and methods added through the property and
// procedure builders in class mode, one changed, one deleted, OK; the class
// and its collection class pinned by golden files. Then the closing question,
// the name checks on OK, the double-click and the run mode that writes
// nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/CommonControls.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "src/builders/classes/frmClass.h"
#include "src/builders/declarations/frmProperty.h"
#include "src/buildmodels/clsClass.h"
#include "src/buildmodels/colProcedures.h"
#include "src/buildmodels/colProperties.h"
#include "tests/builders/ProcedureBuilderFixture.h"
#include "tests/support/BlockCheck.h"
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

// Closing asks only when input was made and nothing was created.
TEST_F(ClassDialog, CancelAsksOnlyAfterInput) {
    openShop();
    onClass([&](frmClass& f, ui::UserActions& u) { u.click(f.cmdCancel); });
    addClass();
    EXPECT_FALSE(ui::Forms().find("frmClass"));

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

// The names on OK: a missing name keeps the dialog open with nothing
// created; a used component name asks, and Cancel closes (asking first).
TEST_F(ClassDialog, NamesCheckedOnOk) {
    openShop();
    onClass([&](frmClass& f, ui::UserActions& u) {
        u.click(f.cmdCreate);
        EXPECT_TRUE(f.isShown());
        u.setText(f.txtClassName, "basMain");
        u.click(f.cmdCreate);  // No
        EXPECT_TRUE(f.isShown());
        u.click(f.cmdCreate);  // Cancel
    });
    user.expectMsgBox("Name is missing.");
    user.expectMsgBox("Name is already used", vb::vbNo).expectMsgBox("Name is already used", vb::vbCancel);
    user.expectMsgBox("Would you like to close the form without saving changes?", vb::vbYes);
    addClass();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reported(), "");
}

// A collection class named like the class itself is asked about: No goes
// back to the collection name, and a second name writes both modules.
TEST_F(ClassDialog, CollectionNamedLikeTheClassIsAskedAbout) {
    openShop();
    onClass([&](frmClass& f, ui::UserActions& u) {
        u.setText(f.txtClassName, "Stock");
        u.tick(f.chkMakeColClass, 1);
        u.setText(f.txtColClassName, "stock");
        u.click(f.cmdCreate);  // No
        EXPECT_TRUE(f.isShown());
        u.setText(f.txtColClassName, "Stocks");
        u.click(f.cmdCreate);
    });
    user.expectMsgBox("Name is already used", vb::vbNo);
    addClass();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reported(), "");
    EXPECT_NE(t->code("Stock").find("' Module : Stock"), std::string::npos);
    EXPECT_NE(t->code("Stocks").find("Collection Class for Stock"), std::string::npos);
}

// A double-click on an empty area opens the builder for a new member, on a
// row for that member; afterwards no row stays selected.
TEST_F(ClassDialog, DoubleClickNewOrChange) {
    openShop();
    onClass([&](frmClass& f, ui::UserActions& u) {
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
        u.click(f.cmdCreate);
    });
    propertyTyped("Title", "String");
    onProperty([&](frmProperty& f, ui::UserActions& u) {
        EXPECT_EQ(f.txtName.Text(), "Title");
        u.click(f.cmdCancel);
    });
    addClass();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reported(), "");
    EXPECT_NE(t->code("Item").find("Property Get Title"), std::string::npos);
}

// Outside design mode the class writes nothing, and the dialog closes all
// the same without a question.
TEST_F(ClassDialog, RunModeWritesNothingAndCloses) {
    openShop();
    t->vbe()->ActiveVBProject()->setMode(vbide::vbext_vm_Run);
    onClass([&](frmClass& f, ui::UserActions& u) {
        u.setText(f.txtClassName, "Ledger");
        u.click(f.cmdCreate);
    });
    addClass();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_FALSE(ui::Forms().find("frmClass"));
    EXPECT_ANY_THROW(t->component("Ledger"));
}

}  // namespace
