// The picker's tree and list model over an Excel workbook: the tree the Excel
// collector builds (pinned by a golden listing), the names a node kind lists,
// the list's key rules, node clicks and the environment branch.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "platform/core/Machine.h"
#include "platform/office/Application.h"
#include "platform/vb/Interaction.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/picker/frmObjectName.h"
#include "tests/picker/PickerTestSupport.h"
#include "tests/support/Golden.h"
#include "tests/support/WorkbookFixture.h"

namespace {

using quorvix::frmObjectName;
using namespace quorvix;

class ExcelPicker : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(*machine.resolve("C:\\Data"));
        qvtest::writeZip(*machine.resolve("C:\\Data\\Sales.xlsm"), qvtest::workbookParts());
        excel->openWorkbookFile("C:\\Data\\Sales.xlsm");
        basGlobal::globals().HostExcelApp = excel;
        com::registerInProcClass("Tabrimel.CExcel", [this] { return enumerator; });
    }
    ui::Node& node(const std::string& key) { return picker->tvObjects.Nodes().Item(key); }
    std::vector<std::string> listAfterClick(const std::string& key) {
        ui::Node& n = node(key);
        picker->tvObjects.SelectedItem(&n);
        picker->tvObjects_NodeClick(&n);
        return pickertest::listItems(picker->lvNames);
    }

    platform::Machine machine;
    std::shared_ptr<office::Application> excel = std::make_shared<office::Application>(office::OfficeHost::Excel);
    std::shared_ptr<pickertest::FakeExcelEnumerator> enumerator = std::make_shared<pickertest::FakeExcelEnumerator>();
    std::shared_ptr<frmObjectName> picker = std::make_shared<frmObjectName>();
};

TEST_F(ExcelPicker, TreeOfTheOpenWorkbook) {
    ui::Load(*picker);
    qvtest::expectGolden(pickertest::treeListing(picker->tvObjects), "tests/golden/picker/excel_tree.txt");
    // The active workbook is selected, expanded and listed: its full name and
    // code name first, then its collections.
    ui::Node* selected = picker->tvObjects.SelectedItem();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->Key(), "C:\\Data\\Sales.xlsm");
    EXPECT_TRUE(selected->Expanded());
    auto items = pickertest::listItems(picker->lvNames);
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0], "C:\\Data\\Sales.xlsm = FullName: C:\\Data\\Sales.xlsm");
    EXPECT_EQ(items[1], "ThisWorkbook = CodeName: ThisWorkbook");
    EXPECT_EQ(items[2], "Data = Worksheet.Name: Data");
    EXPECT_TRUE(basErrHandler::reportLog().empty());
}

TEST_F(ExcelPicker, NameListsOfNodeKinds) {
    ui::Load(*picker);
    const std::string book = "C:\\Data\\Sales.xlsm";
    struct Case {
        std::string key;
        std::vector<std::string> listed;
    };
    const std::vector<Case> cases = {
        {book + "_Worksheets", {"Data = Worksheet.Name: Data", "Hidden = Worksheet.Name: Hidden"}},
        {book + "_Charts", {"Sales Chart = Chart.Name: Sales Chart"}},
        {book + "_CustomViews", {"Print view = CustomView.Name: Print view"}},
        // A chart sheet's shapes come from the chart itself.
        {book + "_Charts_Sales Chart_Shapes", {"Chart 2 = Shape.Name: Chart 2"}},
        {book + "_Charts_Sales Chart", {"Chart1 = CodeName: Chart1", "Chart 2 = Shape.Name: Chart 2"}},
    };
    for (const auto& c : cases) EXPECT_EQ(listAfterClick(c.key), c.listed) << c.key;
    // The application's command bars, by the enumerator's names.
    std::vector<std::string> bars;
    for (const auto& bar : *excel->CommandBars()) bars.push_back(bar->Name() + " = CommandBar.Name: " + bar->Name());
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(listAfterClick("CommandBars"), bars);
    // A worksheet lists its code name first.
    auto sheet = listAfterClick(book + "_Worksheets_Data");
    ASSERT_FALSE(sheet.empty());
    EXPECT_EQ(sheet[0], "Sheet1 = CodeName: Sheet1");
    // Query tables list nothing of their own.
    ASSERT_TRUE(picker->tvObjects.Nodes().find(book + "_Worksheets_Data_QueryTables"));
    EXPECT_TRUE(listAfterClick(book + "_Worksheets_Data_QueryTables").empty());
    EXPECT_TRUE(basErrHandler::reportLog().empty()) << basErrHandler::reportLog().front();
}

TEST_F(ExcelPicker, ClickingTheListedNodeOnlyTakesTheSelectionOff) {
    ui::Load(*picker);
    const std::string sheets = "C:\\Data\\Sales.xlsm_Worksheets";
    listAfterClick(sheets);
    auto& first = picker->lvNames.ListItems().Item(1);
    picker->lvNames.SelectedItem(&first);
    ASSERT_TRUE(first.Selected());
    picker->lvNames.ListItems().Add({}, "key:extra", "extra");  // would go on a refill
    picker->tvObjects_NodeClick(&node(sheets));
    EXPECT_FALSE(first.Selected());
    EXPECT_EQ(picker->lvNames.ListItems().Count(), 3);
}

TEST_F(ExcelPicker, MarkerNodesKeepThePreviousList) {
    ui::Load(*picker);
    auto before = listAfterClick("C:\\Data\\Sales.xlsm_Worksheets");
    for (long kind : {static_cast<long>(nkFields), static_cast<long>(nkControls)}) {
        ui::Node* marker = picker->AddCollectionNode("Marker" + std::to_string(kind), kind, nullptr);
        ASSERT_TRUE(marker);
        picker->tvObjects.SelectedItem(marker);
        picker->tvObjects_NodeClick(marker);
        EXPECT_EQ(pickertest::listItems(picker->lvNames), before);
    }
}

// Sheet "Data" has a sheet-level name, so its "Names" node has the key a
// sheet named "Data_Names" would have: that sheet takes the key with one more
// delimiter, and it and the sheets after it are all listed, without a report.
TEST_F(ExcelPicker, ASheetNamedLikeAnotherSheetsCollectionIsListed) {
    auto parts = qvtest::workbookParts();
    for (auto& [name, text] : parts) {
        if (name == "xl/workbook.xml")
            text.replace(text.find("</sheets>"), 9,
                         "<sheet name=\"Data_Names\" sheetId=\"4\" r:id=\"rId8\"/>"
                         "<sheet name=\"Later\" sheetId=\"5\" r:id=\"rId9\"/></sheets>");
        if (name == "xl/_rels/workbook.xml.rels")
            text.replace(text.find("</Relationships>"), 16,
                         "<Relationship Id=\"rId8\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                         "relationships/worksheet\" Target=\"worksheets/sheet8.xml\"/>"
                         "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                         "relationships/worksheet\" Target=\"worksheets/sheet9.xml\"/></Relationships>");
    }
    const std::string sheet = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>";
    parts =
        qvtest::withPart(qvtest::withPart(parts, "xl/worksheets/sheet8.xml", sheet), "xl/worksheets/sheet9.xml", sheet);
    qvtest::writeZip(*machine.resolve("C:\\Data\\Names.xlsx"), parts);
    excel->openWorkbookFile("C:\\Data\\Names.xlsx");
    ui::Load(*picker);
    const std::string sheets = "C:\\Data\\Names.xlsx_Worksheets";
    EXPECT_EQ(node(sheets + "_Data_Names").Text(), "Names");
    EXPECT_EQ(node(sheets + "_Data_Names").Parent()->Key(), sheets + "_Data");
    EXPECT_EQ(node(sheets + "_Data_Names_").Text(), "Data_Names");
    EXPECT_EQ(node(sheets + "_Later").Text(), "Later");
    // The node finds its sheet: its own items are listed.
    EXPECT_FALSE(listAfterClick(sheets + "_Data_Names_").empty());
    EXPECT_TRUE(basErrHandler::reportLog().empty());
}

TEST_F(ExcelPicker, CollectionNodesAreMarkedByColourAndKeyedByName) {
    ui::Load(*picker);
    picker->tvObjects.Nodes().Clear();
    ui::Node* root = picker->AddCollectionNode("References", nkReferences, nullptr);
    ASSERT_TRUE(root);
    ui::Node* child = picker->AddCollectionNode("AllTables", nkAllTables, root);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->Parent(), root);
    EXPECT_EQ(child->Key(), "AllTables");
    EXPECT_EQ(child->ForeColor(), frmObjectName::CollectionForeColor);
    EXPECT_EQ(vb::CLng(child->Tag()), nkAllTables);
    // A key already in the tree gives no node and no report.
    EXPECT_EQ(picker->AddCollectionNode("References", nkReferences, nullptr), nullptr);
    EXPECT_TRUE(basErrHandler::reportLog().empty());
}

// The list's rules on plain names (as Access's name lists hold them).
TEST_F(ExcelPicker, ListObjectsKeepsOneEntryAName) {
    picker->mHostMode = hostAccess;
    const std::vector<vb::Variant> names = {vb::Variant("Orders"), vb::Variant("~TMPCLP1234"), vb::Variant(""),
                                            vb::Variant("Orders"), vb::Variant("Customers")};
    picker->ListObjects(names, "Table", true, maskName);
    EXPECT_EQ(pickertest::listItems(picker->lvNames),
              (std::vector<std::string>{"Orders = Table.Name: Orders", "Customers = Table.Name: Customers"}));
    EXPECT_EQ(picker->lvNames.ListItems().Item("key:Orders").Text(), "Orders");
    // A full name is listed even for a clipboard object, right after its name.
    picker->ListObjects(std::vector<vb::Variant>{vb::Variant("~TMPCLP9"), vb::Variant("Items")}, "StyleSheet", true,
                        maskName | maskFullName);
    EXPECT_EQ(pickertest::listItems(picker->lvNames),
              (std::vector<std::string>{"~TMPCLP9 = StyleSheet.FullName: ~TMPCLP9", "Items = StyleSheet.Name: Items"}));
    EXPECT_TRUE(basErrHandler::reportLog().empty());
}

TEST_F(ExcelPicker, EnvironmentNodeListsTheSessionEnvironment) {
    vb::setEnviron("QV_PICKER_TEST", "a=b");
    ui::Load(*picker);
    ui::Node& environ = node("Environ");
    EXPECT_EQ(vb::CLng(environ.Tag()), nkEnviron);
    EXPECT_TRUE(frmObjectName::IsCollectionNode(environ));
    picker->tvObjects.SelectedItem(&environ);
    picker->tvObjects_NodeClick(&environ);
    auto& item = picker->lvNames.ListItems().Item("key:QV_PICKER_TEST");
    EXPECT_EQ(item.ToolTipText(), "QV_PICKER_TEST=a=b");
}

}  // namespace
