// The picker's Access tree from a database and from a project on a database
// server (golden listings), and the names its table, query, form and report
// nodes list, in and out of hidden mode.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/office/AccessAdo.h"
#include "platform/office/Application.h"
#include "platform/vb/Interaction.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/picker/frmObjectName.h"
#include "tests/picker/PickerTestSupport.h"
#include "tests/support/Golden.h"
#include "tests/support/TestVbe.h"
#include "tests/support/ui/ScriptedUser.h"

namespace {

using namespace quorvix;

const char* const kShop = R"(
CREATE TABLE Customers (ID INTEGER PRIMARY KEY, Name TEXT(50), City TEXT(30));
CREATE TABLE Orders (OrderID COUNTER, CustomerID LONG, Total REAL);
CREATE TABLE MSysNotes (Note TEXT);
CREATE TABLE "~TMPCLP4711" (X TEXT);
CREATE TABLE msysLower (Y TEXT);
CREATE VIEW ActiveCustomers AS SELECT ID, Name FROM Customers;
CREATE VIEW "~sq_fOrders" AS SELECT OrderID FROM Orders;
)";

class AccessTree : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qvpicker-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // more: statements run after the shop's.
    void open(const std::string& fileName, const std::string& more = "") {
        const std::string path = (dir / fileName).string();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, (kShop + more).c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        access->OpenCurrentDatabase(path);
        auto project = access->CurrentProject();
        project->AllForms()->add("Orders", {"txtOrderID", "txtTotal"});
        project->AllForms()->add("~TMPCLP1", {"x"});
        project->AllReports()->add("Sales", {"txtSum"});
        basGlobal::globals().HostAccessApp = access;
    }
    std::vector<std::string> listAfterClick(const std::string& key) {
        ui::Node& n = picker->tvObjects.Nodes().Item(key);
        picker->tvObjects.SelectedItem(&n);
        picker->tvObjects_NodeClick(&n);
        std::vector<std::string> out;
        for (auto& item : picker->lvNames.ListItems()) out.push_back(item.Text());
        return out;
    }
    using Names = std::vector<std::string>;

    std::filesystem::path dir;
    platform::Machine machine;
    std::shared_ptr<office::Application> access = std::make_shared<office::Application>(office::OfficeHost::Access);
    std::shared_ptr<frmObjectName> picker = std::make_shared<frmObjectName>();
};

TEST_F(AccessTree, DatabaseTreeAndItsLists) {
    open("shop.accdb");
    ui::Load(*picker);
    qvtest::expectGolden(pickertest::treeListing(picker->tvObjects), "tests/golden/picker/access_tree.txt");
    // The first node is selected, listed and left collapsed.
    ASSERT_TRUE(picker->tvObjects.SelectedItem());
    EXPECT_EQ(picker->tvObjects.SelectedItem()->Key(), "AllTables");
    EXPECT_FALSE(picker->tvObjects.SelectedItem()->Expanded());
    EXPECT_EQ(pickertest::listItems(picker->lvNames),
              (Names{"Customers = Table.Name: Customers", "Orders = Table.Name: Orders",
                     "msysLower = Table.Name: msysLower"}));

    EXPECT_EQ(listAfterClick("AllTables_Customers"), (Names{"ID", "Name", "City"}));
    EXPECT_EQ(listAfterClick("AllQueries_ActiveCustomers"), (Names{"ID", "Name"}));
    EXPECT_EQ(listAfterClick("AllForms_Orders"), (Names{"txtOrderID", "txtTotal"}));
    EXPECT_EQ(listAfterClick("AllReports_Sales"), (Names{"txtSum"}));
    EXPECT_EQ(listAfterClick("AllForms"), (Names{"Orders"}));
    // The "Controls" marker keeps the report's list.
    ui::Node* marker = picker->tvObjects.Nodes().Item("AllReports_Sales").Child();
    ASSERT_TRUE(marker);
    picker->tvObjects.SelectedItem(marker);
    picker->tvObjects_NodeClick(marker);
    EXPECT_EQ(picker->lvNames.ListItems().Count(), 1);

    // Serving a search, the picker opens no form, report or query; a table
    // still lists its fields.
    picker->HiddenMode = true;
    EXPECT_TRUE(listAfterClick("AllForms_Orders").empty());
    EXPECT_TRUE(listAfterClick("AllReports_Sales").empty());
    EXPECT_TRUE(listAfterClick("AllQueries_ActiveCustomers").empty());
    EXPECT_EQ(listAfterClick("AllTables_Orders"), (Names{"OrderID", "CustomerID", "Total"}));
    EXPECT_TRUE(basErrHandler::reportLog().empty()) << basErrHandler::reportLog().front();
}

TEST_F(AccessTree, ProjectTreeReadsTheServerCatalogue) {
    open("shop.adp");
    ui::Load(*picker);
    ASSERT_TRUE(picker->mIsADP);
    qvtest::expectGolden(pickertest::treeListing(picker->tvObjects), "tests/golden/picker/access_project_tree.txt");
    // A view is keyed by its id and lists its columns by it.
    ui::Node& queries = picker->tvObjects.Nodes().Item("AllQueries");
    ASSERT_TRUE(queries.Child());
    EXPECT_EQ(listAfterClick(queries.Child()->Key()), (Names{"ID", "Name"}));
    EXPECT_EQ(listAfterClick("AllTables_Orders"), (Names{"OrderID", "CustomerID", "Total"}));
    EXPECT_TRUE(basErrHandler::reportLog().empty()) << basErrHandler::reportLog().front();
}

// A query whose SQL names a table that is not there does not open: it is
// listed with the others and lists no fields, and every other query, form
// and report is listed and lists its names, in a database and in a project
// on a database server alike.
class AccessTreeWithLostQuery : public AccessTree {
protected:
    void expectTheRestListed(const std::string& file) {
        open(file,
             "CREATE VIEW LostOrders AS SELECT OrderID FROM OldOrders;\n"
             "CREATE VIEW CityNames AS SELECT City FROM Customers;\n");
        ui::Load(*picker);
        auto keyOf = [&](const std::string& query) {
            for (auto node = picker->tvObjects.Nodes().Item("AllQueries").Child(); node; node = node->Next())
                if (node->Text() == query) return node->Key();
            return std::string();
        };
        ASSERT_NE(keyOf("LostOrders"), "");
        ASSERT_NE(keyOf("CityNames"), "");
        EXPECT_TRUE(listAfterClick(keyOf("LostOrders")).empty());
        EXPECT_EQ(listAfterClick(keyOf("CityNames")), (Names{"City"}));
        EXPECT_EQ(listAfterClick(keyOf("ActiveCustomers")), (Names{"ID", "Name"}));
        EXPECT_EQ(listAfterClick("AllForms_Orders"), (Names{"txtOrderID", "txtTotal"}));
        EXPECT_EQ(listAfterClick("AllReports_Sales"), (Names{"txtSum"}));
        EXPECT_TRUE(basErrHandler::reportLog().empty()) << basErrHandler::reportLog().front();
    }
};

TEST_F(AccessTreeWithLostQuery, InADatabase) {
    expectTheRestListed("lost.accdb");
}

TEST_F(AccessTreeWithLostQuery, InADataProject) {
    expectTheRestListed("lost.adp");
}

// A form or table inserted from the tree, then one of its controls or fields
// from the list: the bracketed reference Access code uses.
TEST_F(AccessTree, ChainingAFormOrTableAndItsNames) {
    auto t = qvtest::TestVbe().hostedIn("Access").withStdModule("Module1", "Sub A()\r\n    x = |\r\nEnd Sub");
    basGlobal::globals().gVBE = t.vbe();
    vb::setSendKeysHandler([](const std::string&, bool) {});
    open("shop.accdb");
    ui::Load(*picker);
    struct Case {
        std::string node, item, line;
    };
    for (const Case& c : {Case{"AllForms_Orders", "txtTotal", "    x = Forms![Orders]![txtTotal]"},
                          Case{"AllTables_Customers", "City", "    x = [Customers].[City]"},
                          Case{"AllForms", "Orders", "    x = AllForms(\"Orders\")"}}) {
        t.module("Module1")->ReplaceLine(2, "    x = ");
        t.pane("Module1")->SetSelection(2, 9, 2, 9);
        picker->tmrIntelleSense_Timer();
        listAfterClick(c.node);
        picker->cmdOK_Click();
        auto& item = picker->lvNames.ListItems().Item("key:" + c.item);
        picker->lvNames.SelectedItem(&item);
        picker->cmdOK_Click();
        EXPECT_EQ(t.module("Module1")->Lines(2, 1), c.line) << c.node;
    }
}

// A form and a control whose names the bracketed reference cannot hold (an
// emoji, CJK letters), picked with the quote notation: the rewrite is refused
// in words and nothing is written, neither the reference nor the second name
// beside the first.
TEST_F(AccessTree, AChainedReferenceAModuleCannotHoldWritesNothing) {
    ScriptedUser user;
    auto t = qvtest::TestVbe().hostedIn("Access").withStdModule("Module1", "Sub A()\r\n    x = |\r\nEnd Sub");
    basGlobal::globals().gVBE = t.vbe();
    vb::setSendKeysHandler([](const std::string&, bool) {});
    open("shop.accdb");
    const std::string form = "frm\xC3\x89t\xC3\xA9 \xC3\x9Cn\xC3\xAF";
    const std::string control = "lbl\xF0\x9F\x98\x80\xE5\x90\x8D";
    access->CurrentProject()->AllForms()->add(form, {control});
    ui::Load(*picker);
    picker->txtUse.Text("\"");
    bool cancel = false;
    picker->txtUse_Validate(cancel);
    t.pane("Module1")->SetSelection(2, 9, 2, 9);
    listAfterClick("AllForms_" + form);
    picker->cmdOK_Click();
    const std::string first = "    x = \"" + form + "\"";
    ASSERT_EQ(t.module("Module1")->Lines(2, 1), first);
    auto& item = picker->lvNames.ListItems().Item("key:" + control);
    picker->lvNames.SelectedItem(&item);
    user.expectMsgBox("Forms![" + form + "]![" + control + "]");
    picker->cmdOK_Click();
    EXPECT_EQ(user.pending(), 0u);
    ASSERT_FALSE(user.msgBoxes().empty());
    EXPECT_NE(user.msgBoxes().back().prompt.find("Nothing was written."), std::string::npos);
    EXPECT_EQ(t.module("Module1")->Lines(2, 1), first);
    EXPECT_TRUE(picker->Visible());
    EXPECT_TRUE(basErrHandler::reportLog().empty());
}

// The application's collections and those of Access and DAO that count from
// 0 list every item, each by its Name read by member name, without a report.
TEST_F(AccessTree, CommandBarsPropertiesAndProjectListsListEveryItem) {
    open("shop.accdb");
    auto project = access->CurrentProject();
    project->AllModules()->put("basMain", "");
    project->AllModules()->put("basTools", "");
    project->AllMacros()->put("AutoExec", "");
    ui::Load(*picker);

    Names bars;
    for (const auto& bar : *access->CommandBars()) bars.push_back(bar->Name());
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(listAfterClick("CommandBars"), bars);
    EXPECT_EQ(listAfterClick("CurrentDb.Properties"),
              (Names{"Name", "Connect", "Transactions", "Updatable", "CollatingOrder", "QueryTimeout", "Version",
                     "RecordsAffected"}));
    EXPECT_EQ(listAfterClick("AllModules"), (Names{"basMain", "basTools"}));
    EXPECT_EQ(listAfterClick("AllMacros"), (Names{"AutoExec"}));
    Names references;
    for (long i = 1; i <= access->References()->Count(); ++i)
        references.push_back(access->References()->Item(i)->Name());
    EXPECT_EQ(listAfterClick("References"), references);
    EXPECT_TRUE(basErrHandler::reportLog().empty()) << basErrHandler::reportLog().front();
}

}  // namespace
