// The controls of an Access form or report in the picker's list: an object the
// user has open is read where it is and left open as it was, also when one of
// its subform controls shows nothing; one that is not open is opened hidden in
// design view for the listing and closed again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/office/Application.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/picker/frmObjectName.h"
#include "tests/picker/PickerTestSupport.h"
#include "tests/support/AccessFixture.h"

namespace {

using namespace quorvix;

// A form whose first subform control shows a form the database lacks, then
// one that shows OrderLines.
const char* const kOrders =
    "Begin Form\n"
    "  Begin Section\n"
    "    Begin\n"
    "      Begin Subform\n"
    "        Name =\"Broken\"\n"
    "        SourceObject =\"Form.Missing\"\n"
    "      End\n"
    "      Begin TextBox\n"
    "        Name =\"txtID\"\n"
    "      End\n"
    "      Begin Subform\n"
    "        Name =\"Lines\"\n"
    "        SourceObject =\"Form.OrderLines\"\n"
    "      End\n"
    "    End\n"
    "  End\n"
    "End\n";

const char* const kOrderLines =
    "Begin Form\n"
    "  Begin Section\n"
    "    Begin\n"
    "      Begin ComboBox\n"
    "        Name =\"cboProduct\"\n"
    "      End\n"
    "    End\n"
    "  End\n"
    "End\n";

class AccessPicker : public ::testing::Test {
protected:
    void SetUp() override {
        auto forms = access->CurrentProject()->AllForms();
        forms->put("Orders", kOrders);
        forms->put("OrderLines", kOrderLines);
        forms->add("Customers", {"txtName", "txtCity"});
        access->CurrentProject()->AllReports()->add("Sales", {"txtTotal"});
        basGlobal::globals().HostAccessApp = access;
        // No database is open: the table and query sections report that
        // CurrentDb is Nothing, as Access's would.
        ui::Load(*picker);
        basErrHandler::reportLogClear();
        picker->lvNames.ListItems().Clear();  // the first node's names
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (auto& item : picker->lvNames.ListItems()) out.push_back(item.Text());
        return out;
    }

    platform::Machine machine;
    std::shared_ptr<office::Application> access = std::make_shared<office::Application>(office::OfficeHost::Access);
    std::shared_ptr<frmObjectName> picker = std::make_shared<frmObjectName>();
};

TEST_F(AccessPicker, AFormTheUserHasOpenStaysOpenAndUnchanged) {
    auto forms = access->CurrentProject()->AllForms();
    forms->load("Orders", 1);  // form view, as the user opened it
    auto before = forms->open("Orders");

    // The open forms are all found, past the subform control that shows none.
    auto open = picker->GetOpenForms();
    EXPECT_TRUE(open.contains("Orders"));
    EXPECT_TRUE(open.contains("OrderLines"));

    picker->GetFormControls("Orders");
    EXPECT_EQ(names(), (std::vector<std::string>{"Broken", "txtID", "Lines"}));
    ASSERT_TRUE(forms->Item("Orders")->IsLoaded());
    EXPECT_EQ(forms->open("Orders"), before);
    EXPECT_EQ(before->CurrentView(), 1);
    EXPECT_TRUE(before->Visible());

    // The form shown in its subform control is read there, not opened.
    picker->lvNames.ListItems().Clear();
    picker->GetFormControls("OrderLines");
    EXPECT_EQ(names(), std::vector<std::string>{"cboProduct"});
    EXPECT_FALSE(forms->Item("OrderLines")->IsLoaded());
    EXPECT_EQ(forms->open("Orders"), before);
    EXPECT_TRUE(basErrHandler::reportLog().empty());
}

TEST_F(AccessPicker, AClosedFormOrReportIsOpenedForTheListingAndClosed) {
    picker->GetFormControls("Customers");
    EXPECT_EQ(names(), (std::vector<std::string>{"txtName", "txtCity"}));
    EXPECT_FALSE(access->CurrentProject()->AllForms()->Item("Customers")->IsLoaded());

    picker->lvNames.ListItems().Clear();
    picker->GetReportControls("Sales");
    EXPECT_EQ(names(), std::vector<std::string>{"txtTotal"});
    EXPECT_FALSE(access->CurrentProject()->AllReports()->Item("Sales")->IsLoaded());

    // A name the database lacks lists nothing and reports nothing.
    picker->lvNames.ListItems().Clear();
    picker->GetFormControls("Nowhere");
    picker->GetFormControls("");
    EXPECT_TRUE(names().empty());
    EXPECT_TRUE(basErrHandler::reportLog().empty());
}

TEST_F(AccessPicker, AFormOpenInDesignViewIsReadInPlace) {
    auto forms = access->CurrentProject()->AllForms();
    forms->load("Customers", 0, false);  // hidden, in design view
    auto before = forms->open("Customers");
    picker->GetFormControls("Customers");
    EXPECT_EQ(names(), (std::vector<std::string>{"txtName", "txtCity"}));
    EXPECT_EQ(forms->open("Customers"), before);
}

// A form as Access exports it: every control is listed, those on the tab
// control's pages, in the option group and the attached labels too; the form
// its subform control shows is found among the open forms and listed there.
TEST_F(AccessPicker, EveryControlOfAnExportedForm) {
    auto forms = access->CurrentProject()->AllForms();
    forms->put("frmOrderEntry", qvtest::accessFixture("frmOrderEntry.txt"));
    forms->put("sfrmOrderLines", qvtest::accessFixture("sfrmOrderLines.txt"));
    picker->GetFormControls("frmOrderEntry");
    EXPECT_EQ(names(), qvtest::orderEntryControlNames());
    EXPECT_FALSE(forms->Item("frmOrderEntry")->IsLoaded());

    forms->load("frmOrderEntry", 1);
    EXPECT_TRUE(picker->GetOpenForms().contains("sfrmOrderLines"));
    picker->lvNames.ListItems().Clear();
    picker->GetFormControls("sfrmOrderLines");
    EXPECT_EQ(names(), (std::vector<std::string>{"txtProductID", "txtQuantity"}));
    EXPECT_TRUE(basErrHandler::reportLog().empty());
}

}  // namespace
