// The Control Builder on an Access form of a test database, driven as a user
// drives it: a new form named in the dialog, a text box with its label at
// the left, a check box below it (its label at its right, as Access places
// a check box's), and a command button on a page of a new tab control; the
// form saved in the database and exported in its text form. Also: a name
// Access refuses leaves no form behind, and a form the dialog opened hidden
// is closed and saved with the dialog.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/office/AccessText.h"
#include "platform/office/Application.h"
#include "platform/ui/UserActions.h"
#include "platform/vb/App.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/controls/clsFormBuilderVBA.h"
#include "src/controls/frmControlBuilder.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/platform/office/AccessFolderTest.h"
#include "tests/support/AccessFixture.h"
#include "tests/support/Golden.h"
#include "tests/support/TestVbe.h"
#include "tests/support/ui/ScriptedUser.h"

using namespace quorvix;
using controlstest::boxes;

namespace {

const char* const kCustomers =
    "Version =20\r\n"
    "VersionRequired =20\r\n"
    "Begin Form\r\n"
    "    Caption =\"Customers\"\r\n"
    "    Begin Section\r\n"
    "        Name =\"Detail\"\r\n"
    "        Begin\r\n"
    "            Begin TextBox\r\n"
    "                Left =1800\r\n"
    "                Top =60\r\n"
    "                Width =1701\r\n"
    "                Height =240\r\n"
    "                Name =\"txtName\"\r\n"
    "            End\r\n"
    "        End\r\n"
    "    End\r\n"
    "End\r\n";

class AccessBuild : public office_test::AccessFolderTest {
protected:
    void SetUp() override {
        AccessFolderTest::SetUp();
        m_database = makeDatabase("shop.sqlite", "CREATE TABLE Orders (ID INTEGER PRIMARY KEY, Paid YESNO)");
        access = std::make_shared<office::Application>(office::OfficeHost::Access);
        access->OpenCurrentDatabase(m_database);
        access->LoadFromText(2, "frmCustomers", writeFile("customers.txt", kCustomers));
        editor.emplace(qvtest::TestVbe().hostedIn("Access").withStdModule("Module1", ""));
        auto& g = basGlobal::globals();
        g.gVBE = editor->vbe();
        g.HostAccessApp = access;
        g.gHostName = "Access";
        g.gFormShowStyle = 0;
        basErrHandler::reportLogClear();
    }
    void TearDown() override {
        if (dialog && dialog->isLoaded()) ui::Unload(*dialog);
        dialog.reset();
        AccessFolderTest::TearDown();
    }
    std::shared_ptr<frmControlBuilder> open() {
        dialog = std::make_shared<frmControlBuilder>();
        dialog->Show(basGlobal::globals().gFormShowStyle);
        return dialog;
    }
    ui::UserActions& u() { return user.actions(); }
    std::string stored(const std::string& form) { return access->CurrentProject()->AllForms()->Item(form)->text(); }

    std::string m_database;
    std::shared_ptr<office::Application> access;
    std::optional<qvtest::TestVbe> editor;
    std::shared_ptr<frmControlBuilder> dialog;
    ScriptedUser user;
};

TEST_F(AccessBuild, TextBoxWithLabelCheckBoxBelowAndButtonOnANewTabPage) {
    auto f = open();
    EXPECT_EQ(f->hostMode(), 200);
    // No form is active: the list holds the database's forms, and no
    // report comes of Access's 2475.
    EXPECT_EQ(f->cboForm.ListCount(), 1);
    EXPECT_EQ(f->cboForm.Text(), "NewForm");
    EXPECT_EQ(f->targetForm(), nullptr);
    EXPECT_EQ(f->cboTab.Text(), "NewTabControl");
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
    // Access's 60-twip grid: room at the left for a 1701-twip label.
    EXPECT_EQ(boxes(*f), "1800 60 1701 240");

    u().setText(f->cboForm, "frmOrders");
    u().type(f->txtName, "CustomerID");
    u().setText(f->txtALCaption, "Customer:");
    u().choose(f->cboALPosition, "Left side");
    u().click(f->cmdAdd);
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
    EXPECT_TRUE(access->echo());
    EXPECT_EQ(f->cboForm.Text(), "frmOrders");
    EXPECT_EQ(f->cboLastCtrlName.Text(), "txtCustomerID");
    EXPECT_EQ(f->cboPosition.Text(), "Below ...");
    EXPECT_EQ(boxes(*f), "1800 360 1701 240");

    // A check box in Access has its label at its right, 30 twips up and in.
    u().pickItem(f->lvwCtrlTypes, "CheckBox");
    EXPECT_EQ(f->chkAttachedLabel.Value(), 1);
    EXPECT_TRUE(f->txtALCaption.Enabled());
    EXPECT_EQ(boxes(*f), "1800 360 260 240");
    u().type(f->txtName, "Paid");
    u().click(f->cmdAdd);
    EXPECT_EQ(f->cboLastCtrlName.Text(), "chkPaid");

    u().pickItem(f->lvwCtrlTypes, "CommandButton");
    u().tick(f->chkOnTab, 1);
    u().setText(f->cboTab, "tabMain");
    u().setText(f->cboPage, "Actions");
    u().type(f->txtName, "Save");
    EXPECT_EQ(boxes(*f), "60 60 1701 283");  // the page's top left corner
    u().click(f->cmdOK);
    EXPECT_FALSE(f->isLoaded());
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});

    // The form the dialog made stays open for the user; saved, it is in the
    // database, and its text is what Access exports.
    auto form = access->Forms("frmOrders");
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->CurrentView(), 0);
    EXPECT_TRUE(form->Controls()->Item("cmdSave")->InSelection());
    access->DoCmd()->Close(2, "frmOrders", office::ac::acSaveYes);
    {
        office::Application other(office::OfficeHost::Access);
        other.OpenCurrentDatabase(m_database);
        EXPECT_NE(other.CurrentProject()->AllForms()->find("frmOrders"), nullptr);
    }
    const std::string exported = (m_dir / "frmOrders.txt").string();
    access->SaveAsText(2, "frmOrders", exported);
    qvtest::expectGolden(office::decodeAccessTextFile(readFile(exported)), "tests/golden/controls/access_built.txt");
}

// A page added to a tab control the dialog made a moment before, in the
// same session: the tab control was renamed after Access made it, and its
// pages know it by its new name.
TEST_F(AccessBuild, APageGoesOnATabControlMadeInTheSameSession) {
    auto f = open();
    u().setText(f->cboForm, "frmOrders");
    u().tick(f->chkOnTab, 1);
    u().setText(f->cboTab, "TabCtl1");
    u().setText(f->cboPage, "First");
    u().type(f->txtName, "City");
    u().click(f->cmdAdd);
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
    EXPECT_EQ(f->cboLastCtrlName.Text(), "txtCity");

    u().pickItem(f->lvwCtrlTypes, "Page");
    u().setText(f->cboTab, "TabCtl1");
    u().setText(f->txtName, "Extra");
    const std::size_t shown = user.msgBoxes().size();
    u().click(f->cmdOK);
    EXPECT_EQ(user.msgBoxes().size(), shown) << user.msgBoxes().back().prompt;
    EXPECT_FALSE(f->isLoaded());
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
    auto tab = access->Forms("frmOrders")->Controls()->Item("TabCtl1");
    std::vector<std::string> pages;
    for (const auto& page : *tab->Pages()) pages.push_back(page->Name() + ":" + page->Caption());
    EXPECT_EQ(pages, (std::vector<std::string>{"First:First", "pgExtra:Extra"}));
}

// Access refuses the new name (another form has it in other letters): the
// form Access made first is deleted again, and nothing else is left.
TEST_F(AccessBuild, ANameAccessRefusesLeavesNoFormBehind) {
    clsFormBuilderVBA builder;
    long status = 0;
    EXPECT_EQ(builder.Create("FRMCUSTOMERS", "x", status), nullptr);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(access->CurrentProject()->AllForms()->Count(), 1);
    EXPECT_TRUE(access->echo());
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});

    // A control name against Access's rules, or one the form has: no control
    // is left, and the status tells the dialog.
    access->DoCmd()->OpenForm("frmCustomers", office::ac::acDesign);
    ASSERT_NE(builder.Create("frmCustomers", "", status = 0), nullptr);
    for (const char* name : {"Na.me", "Name"}) {
        SCOPED_TRACE(name);
        status = 0;
        EXPECT_EQ(builder.CreateControl(name, 10, 60, 600, 1701, 240, "", "", "Name", 0, "txt", 0, status), nullptr);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(access->Forms("frmCustomers")->Controls()->Count(), 1);
    }
}

// A name the Access form has already (prefix included, in any letter case)
// is said as on a UserForm, and the focus goes back into the name box with
// the name as typed; nothing is made.
TEST_F(AccessBuild, ANameTheFormHasIsSaidAsOnAUserForm) {
    auto f = open();
    u().choose(f->cboForm, "frmCustomers");
    ASSERT_NE(f->targetForm(), nullptr);
    u().type(f->txtName, "Cancel");
    u().pickItem(f->lvwCtrlTypes, "CommandButton");
    u().click(f->cmdAdd);
    ASSERT_EQ(access->Forms("frmCustomers")->Controls()->Count(), 2);
    struct Case {
        const char* type;
        const char* name;
        const char* message;
    } cases[] = {
        {"CommandButton", "Cancel", "Control cmdCancel already exist"},
        {"TextBox", "NAME", "Control txtNAME already exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        u().pickItem(f->lvwCtrlTypes, c.type);
        u().setText(f->txtName, c.name);
        user.expectMsgBox(c.message);
        u().click(f->cmdAdd);
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_TRUE(f->isLoaded());
        EXPECT_EQ(f->txtName.Text(), c.name);
        ASSERT_NE(f->ActiveControl(), nullptr);
        EXPECT_EQ(f->ActiveControl()->Name(), "txtName");
        EXPECT_EQ(access->Forms("frmCustomers")->Controls()->Count(), 2);
    }
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
}

// The same name twice in one session on a form the dialog makes: the
// second is said as on a UserForm, and the form keeps what it has. Also while
// the host's name is not known yet (the dialog then looks for UserForms, the
// builder makes the form in the database): the name is checked on the form
// the control goes on.
TEST_F(AccessBuild, ANameTakenOnANewFormIsSaid) {
    for (const std::string host : {"Access", ""}) {
        SCOPED_TRACE("host name '" + host + "'");
        basGlobal::globals().gHostName = host;
        const std::string form = "frmNew" + std::to_string(host.size());
        auto f = open();
        u().setText(f->cboForm, form);
        u().type(f->txtName, "Amount");
        u().click(f->cmdAdd);
        ASSERT_TRUE(access->Forms(form));
        const long count = access->Forms(form)->Controls()->Count();
        u().type(f->txtName, "Amount");
        user.expectMsgBox("Control txtAmount already exist");
        u().click(f->cmdOK);
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_TRUE(f->isLoaded());
        EXPECT_EQ(access->Forms(form)->Controls()->Count(), count);
        ui::Unload(*f);
    }
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
}

// The user has the form open in Form view, where Access makes no control: a
// check box, an option button and a control on a new tab control are each
// skipped (nothing is made, the dialog stays), and nothing is reported.
TEST_F(AccessBuild, AControlAccessRefusesIsSkipped) {
    access->DoCmd()->OpenForm("frmCustomers");
    auto f = open();
    u().choose(f->cboForm, "frmCustomers");
    ASSERT_NE(f->targetForm(), nullptr);
    struct Case {
        const char* type;
        bool onTab;
    } cases[] = {{"CheckBox", false}, {"OptionButton", false}, {"CommandButton", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        u().pickItem(f->lvwCtrlTypes, c.type);
        u().tick(f->chkOnTab, c.onTab ? 1 : 0);
        u().type(f->txtName, "Paid");
        if (f->txtALCaption.Enabled()) u().setText(f->txtALCaption, "Paid");
        u().click(f->cmdOK);
        EXPECT_TRUE(f->isLoaded());
        EXPECT_EQ(access->Forms("frmCustomers")->Controls()->Count(), 1);
    }
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
}

// A form the user picks is opened hidden in design view and closed (saved)
// with the dialog; creating a control on it shows it, as the form builder
// makes its form visible, and it stays open for the user to save. One the
// user has open is taken as it is.
TEST_F(AccessBuild, AFormOpenedHiddenIsClosedWithTheDialog) {
    auto f = open();
    u().choose(f->cboForm, "frmCustomers");
    ASSERT_NE(f->targetForm(), nullptr);
    EXPECT_TRUE(access->CurrentProject()->AllForms()->Item("frmCustomers")->IsLoaded());
    EXPECT_FALSE(access->Forms("frmCustomers")->Visible());
    EXPECT_EQ(access->Forms("frmCustomers")->CurrentView(), 0);
    u().click(f->cmdCancel);
    EXPECT_FALSE(f->isLoaded());
    EXPECT_FALSE(access->CurrentProject()->AllForms()->Item("frmCustomers")->IsLoaded());

    f = open();
    u().choose(f->cboForm, "frmCustomers");
    EXPECT_EQ(f->cboLastCtrlName.Text(), "txtName");
    EXPECT_EQ(boxes(*f), "1800 360 1701 240");
    u().pickItem(f->lvwCtrlTypes, "Frame");
    // An option group's label sits on its border: no place to choose.
    EXPECT_EQ(f->cboALPosition.Text(), "Default");
    EXPECT_FALSE(f->cboALPosition.Enabled());
    EXPECT_EQ(boxes(*f), "1800 360 1701 1701");
    u().type(f->txtName, "Kind");
    u().click(f->cmdOK);
    EXPECT_FALSE(f->isLoaded());
    auto form = access->Forms("frmCustomers");
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->Caption(), "frmCustomers");  // the name is passed as the caption
    auto label = form->Controls()->Item("lblKind");
    EXPECT_EQ(label->Top(), 240);
    EXPECT_EQ(label->Left(), 1920);
    EXPECT_EQ(label->Caption(), "Kind");
    access->DoCmd()->Close(2, "frmCustomers", office::ac::acSaveYes);
    const std::string text = stored("frmCustomers");
    EXPECT_NE(text.find("Name =\"fraKind\""), std::string::npos) << text;
    EXPECT_NE(text.find("BackColor =-2147483633"), std::string::npos) << text;

    // Open in the user's own design view: taken as it is, left open.
    access->DoCmd()->OpenForm("frmCustomers", office::ac::acDesign);
    f = open();
    EXPECT_EQ(f->cboForm.Text(), "frmCustomers");  // the active form in design view
    ASSERT_NE(f->targetForm(), nullptr);
    u().click(f->cmdCancel);
    EXPECT_TRUE(access->CurrentProject()->AllForms()->Item("frmCustomers")->IsLoaded());
    EXPECT_TRUE(access->Forms("frmCustomers")->Visible());
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
}

// A form as Access exports it: its tab control and pages are offered, and
// every control is a possible reference, those on the pages, in the option
// group and the attached labels too; with "Place on Tab" the page's own
// controls.
TEST_F(AccessBuild, EveryControlOfAnExportedFormIsAReference) {
    access->LoadFromText(2, "frmOrderEntry", writeFile("entry.txt", qvtest::accessFixture("frmOrderEntry.txt")));
    access->LoadFromText(2, "sfrmOrderLines", writeFile("lines.txt", qvtest::accessFixture("sfrmOrderLines.txt")));
    auto f = open();
    u().choose(f->cboForm, "frmOrderEntry");
    ASSERT_NE(f->targetForm(), nullptr);
    const auto entries = [](const ui::ComboBox& c) {
        std::vector<std::string> out;
        for (int i = 0; i < c.ListCount(); ++i) out.push_back(c.List(i));
        return out;
    };
    EXPECT_EQ(entries(f->cboLastCtrlName), qvtest::orderEntryControlNames());
    EXPECT_EQ(entries(f->cboTab), std::vector<std::string>{"tabDetails"});
    EXPECT_EQ(entries(f->cboPage), (std::vector<std::string>{"Customer", "Shipping"}));
    u().tick(f->chkOnTab, 1);
    u().choose(f->cboPage, "Shipping");
    EXPECT_EQ(entries(f->cboLastCtrlName), std::vector<std::string>{"grpShipVia"});
    u().click(f->cmdCancel);
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
}

}  // namespace
