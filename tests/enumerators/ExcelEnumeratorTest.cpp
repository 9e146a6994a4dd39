// The Excel enumerator as the picker uses it: Tabrimel registered as a
// server, CExcel made by its ProgID and every member called by name on the
// objects of a workbook read from a file written here as zip parts.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "platform/core/Machine.h"
#include "platform/office/Application.h"
#include "platform/office/ExcelObjects.h"
#include "platform/win/Registry.h"
#include "tests/enumerators/EnumeratorTestSupport.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/WorkbookFixture.h"

namespace {

using enumerator_test::Foreign;
using enumerator_test::outcome;

// Checks the server's class through late-bound calls on one parsed workbook, so a call passes
// registration, creation by ProgID, member lookup and argument conversion before its result is
// compared. The fixture's constructor writes and opens the file and keeps the book, a worksheet
// and a chart sheet for the test body. The body gets its object from enumerator(), which registers
// the library first, and the destructor unregisters it. The tables hold expected results as text,
// because outcome() turns a thrown vb::Error into "error N" and a failing call can then be
// compared like a returned value.
class ExcelEnumerator : public ::testing::Test {
protected:
    // The order matters: the folder, then the zip, then the open, then the objects taken from the
    // book. The smart tag goes in last but before a test body runs, so the tables can count on one
    // smart tag on the Data sheet.
    ExcelEnumerator() {
        // The machine maps the Windows path to a file of the host. The zip is written through the
        // mapped path, while the workbook is opened below by its Windows path, which is the
        // spelling the full-name rows expect back.
        auto path = machine.resolve("C:\\Data\\Sales.xlsm");
        std::filesystem::create_directories(path->parent_path());
        qvtest::writeZip(*path, qvtest::workbookParts());
        book = excel->openWorkbookFile("C:\\Data\\Sales.xlsm");
        data = book->Worksheets()->Item("Data");
        // Collections count from 1, so this is the first chart sheet.
        chart = book->Charts()->Item(1);
        // The reader keeps no smart tags; the sheet gets one here.
        data->SmartTags()->add(std::make_shared<office::ExcelItem>("SmartTag", "Tag1"));
    }
    // Runs after the test body, when the body's own enumerator pointer is already gone, and before
    // the members are destroyed, so the machine still exists. The result is ignored because the
    // registration test has by then unregistered the library itself.
    ~ExcelEnumerator() override { com::unregisterServer(enumerator_test::library("Tabrimel.so")); }

    // Registration has to come first, since creation finds the class through its registered
    // ProgID; without it CreateObject gives error 429. The check is an EXPECT because gtest's
    // ASSERT macros cannot be used in a function that returns a value.
    vb::ObjectPtr enumerator() {
        EXPECT_EQ(com::registerServer(enumerator_test::library("Tabrimel.so")), com::S_OK);
        return com::CreateObject("Tabrimel.CExcel");
    }

    // Declared first, so it is built before the application and destroyed after the application,
    // the book and the sheets. Moving it down would change both orders.
    platform::Machine machine;
    std::shared_ptr<office::Application> excel = std::make_shared<office::Application>(office::OfficeHost::Excel);
    std::shared_ptr<office::Workbook> book;
    std::shared_ptr<office::Sheet> data, chart;
};

// The third argument differs from the ProgID in letter case alone, and must still create an object
// whose TypeName is CExcel.
TEST_F(ExcelEnumerator, RegistersAndUnregistersItsClass) {
    enumerator_test::expectRegistersAndUnregisters("Tabrimel.so", "Tabrimel.CExcel", "TABRIMEL.CEXCEL", "CExcel");
}

// Every member by name: what it gives; on a failure the host's error, or
// for the ten trapped members "", 0 or Nothing; 13 for an argument of the
// wrong class.
TEST_F(ExcelEnumerator, EveryMemberByName) {
    // A null enumerator ends the test here, before the table makes its calls on it.
    const auto cexcel = enumerator();
    ASSERT_TRUE(cexcel);
    // A Variant around a null pointer still counts as an object, so it passes the class check and
    // reaches the read: WorkbookName then gives error 91. The empty Variant() used further down is
    // no object and gives error 13.
    const vb::Variant b(book), ws(data), ch(chart), nothing(nullptr);
    const vb::Variant shape(data->Shapes()->Item("Logo")), chartObject(data->ChartObjects()->Item(1));
    const vb::Variant hyperlink(data->Hyperlinks()->Item(1)), name(book->Names()->Item("Total"));
    const vb::Variant queryTable(data->QueryTables()->Item(1)), style(book->Styles()->Item(1));
    const vb::Variant view(book->CustomViews()->Item(1)), customProperty(data->CustomProperties()->Item(1));
    const vb::Variant smartTag(data->SmartTags()->Item(1));
    const vb::Variant builtIn(book->BuiltinDocumentProperties()->Item(1));
    const vb::Variant custom(book->CustomDocumentProperties()->Item(1));
    // Calls itself a SmartTag but has no "Name", so the read fails inside the member. It also
    // serves the BuiltinDocumentPropertyName row, whose argument may be an object of another class
    // but not a string.
    const vb::Variant nameless(std::make_shared<Foreign>("SmartTag", nullptr));

    // One member with three calls: one that works, one whose read fails, and one refused for its
    // argument. The expected texts follow describe(): a string is quoted ('Data'), a number is
    // bare (2), and a collection is its class and count (Sheets 2).
    struct Row {
        const char* member;
        vb::Variant arg;
        std::string gives;
        vb::Variant failing;
        std::string failGives;
        vb::Variant wrongClass;  // gives error 13
    };
    // For WorkbookName the book gives 'Sales.xlsm', a null object gives error 91 and a worksheet
    // gives error 13. WorksheetSmartTagsCount accepts the chart and answers 0, while
    // WorksheetSmartTags refuses the same chart with 13, so the two differ in what they take as an
    // argument. Counts and collections have to agree: WorksheetsCount 2 goes with "Sheets 2". A
    // change to the workbook parts must be carried into both rows.
    const Row rows[] = {
        {"Worksheet", ws, "Worksheet Data", nothing, "Nothing", ch},
        {"Workbook", b, "Workbook Sales.xlsm", nothing, "Nothing", ws},
        {"Chart", ch, "Chart Sales Chart", nothing, "Nothing", ws},
        {"Objectname", shape, "'Logo'", std::make_shared<Foreign>("Thing", nullptr), "error 438", "Logo"},
        {"ObjectFullName", b, "'C:\\Data\\Sales.xlsm'", ws, "error 438", 1},
        {"WorkbookName", b, "'Sales.xlsm'", nothing, "error 91", ws},
        {"WorkbookFullname", b, "'C:\\Data\\Sales.xlsm'", nothing, "error 91", ws},
        {"WorkbookCodeName", b, "'ThisWorkbook'", nothing, "error 91", ch},
        {"WorksheetName", ws, "'Data'", nothing, "error 91", ch},
        {"WorksheetCodeName", ws, "'Sheet1'", nothing, "error 91", b},
        {"ChartName", ch, "'Sales Chart'", nothing, "error 91", ws},
        {"ChartCodeName", ch, "'Chart1'", nothing, "error 91", ws},
        {"ShapeName", shape, "'Logo'", nothing, "error 91", chartObject},
        {"ChartObjectName", chartObject, "'Chart 1'", nothing, "error 91", shape},
        {"HyperlinkName", hyperlink, "'Our site'", nothing, "error 91", shape},
        {"NameName", name, "'Total'", nothing, "error 91", shape},
        {"QueryTableName", queryTable, "'OrdersQuery'", nothing, "error 91", name},
        {"SmartTagName", smartTag, "'Tag1'", nameless, "''", "Tag1"},
        {"CustomPropertyName", customProperty, "'Owner'", nothing, "''", 2},
        {"StyleName", style, "'Normal'", nothing, "error 91", view},
        {"CustomDocumentPropertyName", custom, "'Region'", nothing, "''", vb::Variant()},
        {"BuiltinDocumentPropertyName", builtIn, "'Title'", nameless, "''", "Title"},
        {"CustomViewName", view, "'Print view'", nothing, "error 91", style},
        {"WorksheetsCount", b, "2", nothing, "error 91", ws},
        {"ChartsCount", b, "1", nothing, "error 91", ws},
        {"NamesCount", b, "4", nothing, "error 91", ws},
        {"StylesCount", b, "3", nothing, "error 91", ws},
        {"BuiltinDocumentPropertiesCount", b, "30", nothing, "error 91", ws},
        {"CustomDocumentPropertiesCount", b, "1", nothing, "error 91", ws},
        {"CustomViewsCount", b, "1", nothing, "error 91", ws},
        {"WorksheetNamesCount", ws, "1", nothing, "error 91", ch},
        {"WorksheetShapesCount", ws, "2", nothing, "error 91", ch},
        {"WorksheetChartObjectsCount", ws, "1", nothing, "error 91", ch},
        {"WorksheetQueryTablesCount", ws, "1", nothing, "error 91", ch},
        {"WorksheetHyperlinksCount", ws, "2", nothing, "error 91", ch},
        {"WorksheetCustomPropertiesCount", ws, "1", ch, "0", "Data"},
        {"WorksheetSmartTagsCount", ws, "1", ch, "0", "Data"},
        {"ChartShapesCount", ch, "1", nothing, "error 91", ws},
        {"ChartHyperlinksCount", ch, "0", nothing, "error 91", ws},
        {"WorksheetType", ws, "-4167", nothing, "error 91", ch},
        {"WorksheetNames", ws, "Names 1", nothing, "error 91", ch},
        {"WorksheetShapes", ws, "Shapes 2", nothing, "error 91", ch},
        {"WorksheetHyperlinks", ws, "Hyperlinks 2", nothing, "error 91", ch},
        {"WorksheetChartObjects", ws, "ChartObjects 1", nothing, "error 91", ch},
        {"WorksheetQueryTables", ws, "QueryTables 1", nothing, "error 91", ch},
        {"WorksheetCustomProperties", ws, "CustomProperties 1", nothing, "Nothing", ch},
        {"WorksheetSmartTags", ws, "SmartTags 1", nothing, "Nothing", ch},
        {"ChartShapes", ch, "Shapes 1", nothing, "error 91", ws},
        {"ChartHyperlinks", ch, "Hyperlinks 0", nothing, "error 91", ws},
        {"WorkbookWorksheets", b, "Sheets 2", nothing, "error 91", ws},
        {"WorkbookCharts", b, "Sheets 1", nothing, "error 91", ch},
        {"WorkbookNames", b, "Names 4", nothing, "error 91", ws},
        {"WorkbookStyles", b, "Styles 3", nothing, "error 91", ws},
        {"WorkbookCustomViews", b, "CustomViews 1", nothing, "error 91", ws},
        {"WorkbookBuiltinDocumentProperties", b, "DocumentProperties 30", nothing, "Nothing", ws},
        {"WorkbookCustomDocumentProperties", b, "DocumentProperties 1", nothing, "Nothing", ws},
    };
    // Adding or removing a row means changing this number too. A mismatch is reported but does not
    // stop the loop.
    EXPECT_EQ(std::size(rows), 56u);
    for (const auto& row : rows) {
        // The rows share the three checks below, so a failure would not say which member it was
        // without this trace.
        SCOPED_TRACE(row.member);
        EXPECT_EQ(outcome(cexcel, row.member, {row.arg}), row.gives);
        // Only vb::Error becomes text in outcome(); another exception would leave the loop and
        // fail the whole test.
        EXPECT_EQ(outcome(cexcel, row.member, {row.failing}), row.failGives);
        // Holds for the trapped members as well: SmartTagName gives "" for a nameless object but
        // still 13 for the string "Tag1", so the trap does not cover the conversion of the
        // argument.
        EXPECT_EQ(outcome(cexcel, row.member, {row.wrongClass}), "error 13");
    }
}

// ObjectName hands the object to the member for its class (typed, or
// trapped by name), and reads any other class's "Name" by name; there is no
// second try. ObjectFullName reads a workbook's typed, the rest by name.
TEST_F(ExcelEnumerator, ObjectNameByTheObjectsClass) {
    const auto cexcel = enumerator();
    // The Foreign "Shape" shows the choice by TypeName: it has a readable name, "Fake", yet its
    // class name sends it to the shape member, which gives 13. The Foreign "Thing" matches no
    // member, so its missing "Name" is read by name and gives 438.
    struct Case {
        const char* member;
        vb::Variant obj;
        const char* gives;
    } cases[] = {
        {"ObjectName", vb::Variant(book), "'Sales.xlsm'"},
        {"ObjectName", vb::Variant(data), "'Data'"},
        {"ObjectName", vb::Variant(chart), "'Sales Chart'"},
        {"ObjectName", vb::Variant(data->ChartObjects()->Item(1)), "'Chart 1'"},
        {"ObjectName", vb::Variant(book->Names()->Item(1)), "'Data!Print_Area'"},
        {"ObjectName", vb::Variant(data->QueryTables()->Item(1)), "'OrdersQuery'"},
        {"ObjectName", vb::Variant(data->Hyperlinks()->Item(2)), "'Hidden!B2'"},
        {"ObjectName", vb::Variant(book->Styles()->Item(3)), "'Heading Blue'"},
        {"ObjectName", vb::Variant(book->CustomViews()->Item(1)), "'Print view'"},
        {"ObjectName", vb::Variant(data->CustomProperties()->Item(1)), "'Owner'"},
        {"ObjectName", vb::Variant(data->SmartTags()->Item(1)), "'Tag1'"},
        // Outside the table: "Name" by name.
        {"ObjectName", vb::Variant(data->ListObjects()->Item(1)), "'Orders'"},
        {"ObjectName", vb::Variant(book->CustomDocumentProperties()->Item(1)), "'Region'"},
        // A smart tag without a name: its trapped member gives "".
        {"ObjectName", vb::Variant(std::make_shared<Foreign>("SmartTag", nullptr)), "''"},
        {"ObjectName", vb::Variant(std::make_shared<Foreign>("CustomProperty", nullptr)), "''"},
        // Claims a class it does not support: the typed member refuses it.
        {"ObjectName", vb::Variant(std::make_shared<Foreign>("Shape", "Fake")), "error 13"},
        {"ObjectName", vb::Variant(std::make_shared<Foreign>("Thing", nullptr)), "error 438"},
        {"ObjectName", vb::Variant(nullptr), "error 91"},
        {"ObjectFullName", vb::Variant(book), "'C:\\Data\\Sales.xlsm'"},
        {"ObjectFullName", vb::Variant(data), "error 438"},
    };
    for (const auto& c : cases) {
        // Most cases call the same member, so the trace adds the object's class, as in "ObjectName
        // of Workbook".
        SCOPED_TRACE(std::string(c.member) + " of " + vb::TypeName(c.obj));
        EXPECT_EQ(outcome(cexcel, c.member, {c.obj}), c.gives);
    }
}

// The sheet's type as Excel numbers it, passed on unchanged; the trapped
// counts on a sheet without those collections.
TEST_F(ExcelEnumerator, SheetTypeAndMissingCollections) {
    const auto cexcel = enumerator();
    // Made directly, outside a workbook, and still accepted as a Worksheet. Its type is 3, unlike
    // the -4167 of the Data sheet, so a member with a fixed answer would fail one of the two
    // checks.
    const vb::Variant macroSheet(std::make_shared<office::Sheet>("Macro1", "Macro1", office::xlExcel4MacroSheet));
    EXPECT_EQ(outcome(cexcel, "WorksheetType", {macroSheet}), "3");
    // The 0 here is a real count of an empty collection. This member does not trap its errors: the
    // table above has it give 91 for a null object.
    const vb::Variant hidden(book->Worksheets()->Item("Hidden"));
    EXPECT_EQ(outcome(cexcel, "WorksheetChartObjectsCount", {hidden}), "0");
    // Has the TypeName of a worksheet but just a "Name". The two counts look for their collections
    // on it, fail and give 0, while the last call refuses it, since the class check does not go by
    // the TypeName text.
    const vb::Variant noSheet(std::make_shared<Foreign>("Worksheet", "Data"));
    EXPECT_EQ(outcome(cexcel, "WorksheetSmartTagsCount", {noSheet}), "0");
    EXPECT_EQ(outcome(cexcel, "WorksheetCustomPropertiesCount", {noSheet}), "0");
    EXPECT_EQ(outcome(cexcel, "WorksheetSmartTags", {noSheet}), "error 13");  // declared As Worksheet
}

}  // namespace
