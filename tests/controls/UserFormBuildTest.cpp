// The Control Builder on a UserForm, driven as a user drives it: opened by
// the test-mode menu command on the selected form, a text box with its label
// at the left, a check box below it, and a command button on a page of a new
// MultiPage; the designer's controls and the grown form are the outcome.

#include <gtest/gtest.h>

#include "platform/ui/UserActions.h"
#include "platform/vbide/VBE.h"
#include "src/base/basErrHandler.h"
#include "src/controls/clsFormBuilderVBA.h"
#include "src/controls/frmControlBuilder.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/UserFormFixture.h"
#include "tests/support/Golden.h"

using namespace quorvix;
using controlstest::boxes;

namespace {

using controlstest::UserFormBuild;

TEST_F(UserFormBuild, TextBoxWithLabelCheckBoxBelowAndButtonOnANewPage) {
    auto f = openOn("UserForm1");
    ASSERT_TRUE(f);
    // Opened on the selected form, whose designer came up.
    EXPECT_EQ(f->Caption(), "Control Builder");
    EXPECT_EQ(f->cboForm.Text(), "UserForm1");
    EXPECT_EQ(f->targetForm(), t->component("UserForm1"));
    EXPECT_TRUE(t->component("UserForm1")->DesignerWindow()->Visible());
    EXPECT_EQ(f->ctrlType(), 10);
    EXPECT_EQ(f->lvwCtrlTypes.SelectedItem()->Text(), "TextBox");
    EXPECT_EQ(f->txtPrefix.Text(), "txt");
    EXPECT_EQ(f->chkAttachedLabel.Value(), 1);
    EXPECT_TRUE(f->chkAttachedLabel.Enabled());
    EXPECT_EQ(f->cboTab.Text(), "NewMultiPage");
    EXPECT_EQ(f->cboPage.Text(), "NewPage");
    // An empty form: the top left corner, room left for the label (the
    // editor's 6-point grid: (12 + 47) / 6 rounds to 10 steps).
    EXPECT_EQ(f->cboPosition.Text(), "Top Left");
    EXPECT_FALSE(f->cboPosition.Enabled());
    EXPECT_FALSE(f->cboLastCtrlName.Enabled());
    EXPECT_EQ(boxes(*f), "60 6 47 18");

    // The text box: its name fills the caption, which the user then edits.
    u().type(f->txtName, "CustomerName");
    EXPECT_EQ(f->txtALCaption.Text(), "CustomerName");
    u().setText(f->txtALCaption, "Customer:");
    u().choose(f->cboALPosition, "Left side");
    EXPECT_EQ(boxes(*f), "60 6 47 18");
    u().click(f->cmdAdd);
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
    // Ready for the next one, below the new control.
    EXPECT_EQ(f->txtName.Text(), "");
    EXPECT_EQ(f->txtALCaption.Text(), "");
    EXPECT_EQ(f->cboLastCtrlName.Text(), "txtCustomerName");
    EXPECT_EQ(f->cboPosition.Text(), "Below ...");
    EXPECT_EQ(f->lastCtrlName(), "txtCustomerName");
    EXPECT_EQ(f->cboForm.Text(), "UserForm1");
    EXPECT_EQ(boxes(*f), "60 30 47 18");

    // The check box: no attached label in a UserForm, its caption its own.
    u().pickItem(f->lvwCtrlTypes, "CheckBox");
    EXPECT_EQ(f->txtPrefix.Text(), "chk");
    EXPECT_EQ(f->chkAttachedLabel.Value(), 0);
    EXPECT_FALSE(f->chkAttachedLabel.Enabled());
    EXPECT_TRUE(f->txtALCaption.Enabled());
    EXPECT_EQ(boxes(*f), "60 30 108 18");
    u().type(f->txtName, "Paid");
    EXPECT_EQ(f->txtALCaption.Text(), "Paid");
    u().click(f->cmdAdd);
    EXPECT_EQ(f->cboLastCtrlName.Text(), "chkPaid");

    // The button on the page "Actions" of a MultiPage that does not exist yet.
    u().pickItem(f->lvwCtrlTypes, "CommandButton");
    u().tick(f->chkOnTab, 1);
    EXPECT_TRUE(f->cboTab.Enabled());
    EXPECT_TRUE(f->cboPage.Enabled());
    u().setText(f->cboTab, "mpgMain");
    u().setText(f->cboPage, "Actions");
    u().type(f->txtName, "Save");
    // Nothing on that page yet: its top left corner.
    EXPECT_EQ(f->cboPosition.Text(), "Top Left");
    EXPECT_EQ(boxes(*f), "6 6 47 18");
    u().click(f->cmdOK);
    EXPECT_FALSE(f->isLoaded());
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});

    // The MultiPage went one grid step below the lowest control, its one page
    // named after the caption; the form grew to hold it and no wider.
    qvtest::expectGolden(controlstest::designerListing(*t->component("UserForm1")),
                         "tests/golden/controls/userform_built.txt");
    EXPECT_EQ(t->vbe()->ActiveWindow(), t->component("UserForm1")->DesignerWindow());
}

}  // namespace
