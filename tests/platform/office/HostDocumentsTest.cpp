// What the add-in reads of a host's document: an Excel workbook's names and
// an Access database's forms and reports, open or closed.

#include <gtest/gtest.h>

#include <memory>

#include "OfficeTestSupport.h"
#include "platform/core/Machine.h"
#include "platform/office/Application.h"

namespace {

using office_test::errorOf;

TEST(HostDocumentsTest, ExcelWorkbookNames) {
    platform::Machine machine;
    office::Application excel(office::OfficeHost::Excel);
    EXPECT_FALSE(excel.ActiveWorkbook());
    EXPECT_EQ(errorOf([&] { excel.Names(); }), 1004);

    auto book = excel.openWorkbook("Book1.xls", "");
    EXPECT_EQ(book->FullName(), "Book1.xls");  // never saved
    EXPECT_EQ(excel.openWorkbook("Book2.xls", "C:\\Data\\Book2.xls")->FullName(), "C:\\Data\\Book2.xls");
    excel.Names()->Add("Total", "=Sheet1!$A$1");
    excel.Names()->Add("TOTAL", "=Sheet1!$A$2");  // the same name
    ASSERT_EQ(excel.Names()->Count(), 1);
    EXPECT_EQ(excel.Names()->Item(1)->Name(), "Total");
    EXPECT_EQ(excel.Names()->Item(1)->RefersTo(), "=Sheet1!$A$2");
    EXPECT_EQ(errorOf([&] { excel.Names()->Item(2); }), 1004);
    EXPECT_EQ(errorOf([&] { excel.CurrentProject(); }), 438);
}

TEST(HostDocumentsTest, AccessFormsOpenWhenTheirModuleIsEdited) {
    platform::Machine machine;
    office::Application access(office::OfficeHost::Access);
    auto project = access.CurrentProject();
    project->AllForms()->add("Orders", {"txtID", "cboCustomer"});
    project->AllReports()->add("Sales", {});

    auto orders = project->AllForms()->Item("ORDERS");
    EXPECT_FALSE(orders->IsLoaded());
    EXPECT_EQ(errorOf([&] { access.Forms("Orders"); }), 2450);
    EXPECT_EQ(errorOf([&] { access.Reports("Sales"); }), 2451);
    EXPECT_EQ(errorOf([&] { project->AllForms()->Item("Missing"); }), 2467);

    // Only a form's or report's own module opens it.
    for (const char* other : {"Module1", "Orders", "Form_Missing", "Report_Orders"}) access.documentModuleEdited(other);
    EXPECT_FALSE(orders->IsLoaded());
    access.documentModuleEdited("Form_Orders");
    ASSERT_TRUE(orders->IsLoaded());
    auto controls = access.Forms("orders")->Controls();
    ASSERT_EQ(controls->Count(), 2);
    EXPECT_EQ(controls->Item(0)->Name(), "txtID");
    EXPECT_EQ(controls->Item(1)->Name(), "cboCustomer");
    EXPECT_EQ(errorOf([&] { controls->Item(2); }), 2456);

    project->AllForms()->close("Orders");
    EXPECT_FALSE(orders->IsLoaded());
    EXPECT_EQ(errorOf([&] { office::Application(office::OfficeHost::Word).ActiveWorkbook(); }), 438);
}

}  // namespace
