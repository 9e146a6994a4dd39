// Excel's workbooks read from their files: sheets, chart sheets, names,
// hyperlinks, the rest of the per-sheet collections and the document
// properties, through the typed members and through late-bound calls; the
// application's workbooks, add-ins and recent files; and the error a broken
// file gives.

#include <gtest/gtest.h>

#include <malloc.h>

#include <filesystem>
#include <string>
#include <vector>

#include "OfficeTestSupport.h"
#include "platform/core/Machine.h"
#include "platform/office/Application.h"
#include "platform/office/ExcelObjects.h"
#include "platform/office/OpcPackage.h"
#include "platform/vb/Strings.h"
#include "platform/win/FileCheck.h"
#include "platform/win/Registry.h"
#include "tests/support/WorkbookFixture.h"

namespace {

using office_test::errorOf;
using vb::CallByName;
using vb::VbGet;

template <class C>
std::vector<std::string> namesOf(const C& collection) {
    std::vector<std::string> out;
    for (const auto& item : *collection) out.push_back(item->Name());
    return out;
}

std::string byName(const vb::ObjectPtr& object, const std::string& member) {
    return vb::CStr(CallByName(object, member, VbGet));
}

TEST(ExcelWorkbookTest, SheetsNamesAndWorkbookMembers) {
    platform::Machine machine;
    auto book = office::readWorkbookBytes(qvtest::zipBytes(qvtest::workbookParts()), "C:\\Data\\Sales.xlsm");
    EXPECT_EQ(book->Name(), "Sales.xlsm");
    EXPECT_EQ(book->FullName(), "C:\\Data\\Sales.xlsm");
    EXPECT_EQ(book->CodeName(), "ThisWorkbook");
    EXPECT_FALSE(book->hidden());

    EXPECT_EQ(namesOf(book->Worksheets()), (std::vector<std::string>{"Data", "Hidden"}));
    EXPECT_EQ(namesOf(book->Charts()), (std::vector<std::string>{"Sales Chart"}));
    auto data = book->Worksheets()->Item("DATA");  // any letter case
    EXPECT_EQ(data->CodeName(), "Sheet1");
    EXPECT_EQ(data->Type(), office::xlWorksheet);
    EXPECT_EQ(data->Visible(), -1);
    EXPECT_EQ(book->Worksheets()->Item(2)->Visible(), 0);
    auto chart = book->Charts()->Item(1);
    EXPECT_EQ(chart->TypeName(), "Chart");
    EXPECT_EQ(chart->CodeName(), "Chart1");
    EXPECT_EQ(namesOf(chart->Shapes()), (std::vector<std::string>{"Chart 2"}));
    EXPECT_EQ(chart->Hyperlinks()->Count(), 0);
    EXPECT_EQ(errorOf([&] { chart->Names(); }), 438);  // a chart sheet has no Names

    // The workbook's Names hold every name; a sheet's only its own.
    EXPECT_EQ(namesOf(book->Names()), (std::vector<std::string>{"Data!Print_Area", "Hidden!Rate", "Total", "Secret"}));
    EXPECT_EQ(book->Names()->Item("total")->RefersTo(), "=Data!$C$10");
    EXPECT_FALSE(book->Names()->Item("Secret")->Visible());
    EXPECT_EQ(namesOf(data->Names()), (std::vector<std::string>{"Data!Print_Area"}));
    EXPECT_EQ(namesOf(book->Worksheets()->Item(2)->Names()), (std::vector<std::string>{"Hidden!Rate"}));

    EXPECT_EQ(namesOf(book->Styles()), (std::vector<std::string>{"Normal", "Comma", "Heading Blue"}));
    EXPECT_EQ(namesOf(book->CustomViews()), (std::vector<std::string>{"Print view"}));
}

// A name scoped to a sheet is named with the sheet in front as Excel writes
// it: a plain name as it is, any other between apostrophes with its own
// apostrophes doubled, also one Excel would read as a cell.
TEST(ExcelWorkbookTest, ASheetLevelNameHasItsSheetQuotedAsExcelQuotesIt) {
    platform::Machine machine;
    const struct {
        const char* sheet;  // as the workbook part holds it
        const char* name;   // the name of its print area
    } cases[] = {
        {"Data", "Data!Print_Area"},
        {"Sheet_1", "Sheet_1!Print_Area"},
        {"\xC3\x9C"
         "bersicht",
         "\xC3\x9C"
         "bersicht!Print_Area"},
        {"Bob's &quot;Q1&quot;", "'Bob''s \"Q1\"'!Print_Area"},
        {"A&amp;B", "'A&B'!Print_Area"},
        {"Sales 2024", "'Sales 2024'!Print_Area"},
        {"Q1-Q2", "'Q1-Q2'!Print_Area"},
        {"2024", "'2024'!Print_Area"},
        {"A1", "'A1'!Print_Area"},
        {"xfd99", "'xfd99'!Print_Area"},
        {"R1C1", "'R1C1'!Print_Area"},
        {"rc", "'rc'!Print_Area"},
        {"C3", "'C3'!Print_Area"},
        {"Rate1C", "Rate1C!Print_Area"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        auto parts = qvtest::workbookParts();
        for (auto& [part, text] : parts)
            if (part == "xl/workbook.xml")
                text = vb::Replace(text, "<sheet name=\"Data\"", std::string("<sheet name=\"") + c.sheet + "\"");
        auto book = office::readWorkbookBytes(qvtest::zipBytes(parts), "C:\\Data\\Sales.xlsm");
        EXPECT_EQ(book->Names()->Item(1)->Name(), c.name);
        EXPECT_EQ(namesOf(book->Worksheets()->Item(1)->Names()), (std::vector<std::string>{c.name}));
    }
}

TEST(ExcelWorkbookTest, PerSheetCollections) {
    platform::Machine machine;
    auto book = office::readWorkbookBytes(qvtest::zipBytes(qvtest::workbookParts()), "C:\\Sales.xlsx");
    auto data = book->Worksheets()->Item(1);
    EXPECT_EQ(namesOf(data->Shapes()), (std::vector<std::string>{"Logo", "Chart 1"}));
    EXPECT_EQ(namesOf(data->ChartObjects()), (std::vector<std::string>{"Chart 1"}));
    EXPECT_EQ(namesOf(data->ListObjects()), (std::vector<std::string>{"Orders"}));
    EXPECT_EQ(namesOf(data->QueryTables()), (std::vector<std::string>{"OrdersQuery"}));
    EXPECT_EQ(namesOf(data->CustomProperties()), (std::vector<std::string>{"Owner"}));
    EXPECT_EQ(vb::CStr(data->CustomProperties()->Item(1)->property("Value")), "Finance");

    ASSERT_EQ(data->Hyperlinks()->Count(), 2);
    auto web = data->Hyperlinks()->Item(1);
    EXPECT_EQ(web->Name(), "Our site");
    EXPECT_EQ(vb::CStr(web->property("Address")), "https://example.com/");
    EXPECT_EQ(vb::CStr(web->property("ScreenTip")), "Open");
    auto inside = data->Hyperlinks()->Item(2);
    EXPECT_EQ(inside->Name(), "Hidden!B2");  // no text shown: named by where it goes
    EXPECT_EQ(vb::CStr(inside->property("SubAddress")), "Hidden!B2");

    ASSERT_EQ(data->Comments()->Count(), 1);
    EXPECT_EQ(vb::CStr(data->Comments()->Item(1)->property("Author")), "Ann");
    EXPECT_EQ(vb::CStr(data->Comments()->Item(1)->property("Text")), "Check this");
    EXPECT_EQ(data->SmartTags()->Count(), 0);

    // What a missing item raises, per collection.
    struct Case {
        const char* what;
        std::function<void()> fn;
        long error;
    } cases[] = {
        {"worksheet index", [&] { book->Worksheets()->Item(3); }, 9},
        {"worksheet name", [&] { book->Worksheets()->Item("Sales Chart"); }, 9},
        {"chart", [&] { book->Charts()->Item(0); }, 9},
        {"name", [&] { book->Names()->Item("Nope"); }, 1004},
        {"shape", [&] { data->Shapes()->Item("Nope"); }, -2147024809},
        {"hyperlink", [&] { data->Hyperlinks()->Item(3); }, 9},
        {"property", [&] { book->CustomDocumentProperties()->Item("Nope"); }, 5},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.fn), c.error) << c.what;
}

// Every shape at the top of a drawing as Excel lists it: form controls,
// slicers, timelines and ink written as Markup Compatibility choices are read
// from the choice Excel takes, a choice of a namespace no Excel here knows
// from its fallback, and a group is one shape.
TEST(ExcelWorkbookTest, EveryShapeOfADrawingAsExcelWritesIt) {
    platform::Machine machine;
    auto parts = qvtest::withPart(qvtest::workbookParts(), "xl/drawings/drawing1.xml", qvtest::excelDrawingXml());
    auto book = office::readWorkbookBytes(qvtest::zipBytes(parts), "C:\\Sales.xlsx");
    auto data = book->Worksheets()->Item(1);
    std::vector<std::string> expected = {"Rectangle 1", "Picture 2", "Straight Connector 3", "Chart 4", "Group 5"};
    for (int i = 1; i <= 20; ++i) expected.push_back((i % 2 ? "Button " : "Check Box ") + std::to_string(i));
    for (const char* name :
         {"Region", "Product", "Customer", "Order Date", "Ship Date", "Ink 60", "Hologram 1 (picture)", "Spinner 72"})
        expected.emplace_back(name);
    EXPECT_EQ(data->Shapes()->Count(), 33);
    EXPECT_EQ(namesOf(data->Shapes()), expected);
    EXPECT_EQ(namesOf(data->ChartObjects()), (std::vector<std::string>{"Chart 4"}));
    EXPECT_EQ(byName(data->Shapes()->Item("Order Date"), "Name"), "Order Date");
}

TEST(ExcelWorkbookTest, DocumentProperties) {
    platform::Machine machine;
    auto book = office::readWorkbookBytes(qvtest::zipBytes(qvtest::workbookParts()), "C:\\Sales.xlsx");
    auto builtIn = book->BuiltinDocumentProperties();
    EXPECT_EQ(builtIn->Count(), 30);  // Office lists every built-in property, set or not
    EXPECT_EQ(builtIn->Item(1)->Name(), "Title");
    EXPECT_EQ(builtIn->Item("Title")->Value(), "Quarterly sales");
    EXPECT_EQ(builtIn->Item("author")->Value(), "Ann");
    EXPECT_EQ(builtIn->Item("Company")->Value(), "Northwind");
    EXPECT_EQ(errorOf([&] { builtIn->Item("Subject")->Value(); }), -2147467259);  // not set
    ASSERT_EQ(book->CustomDocumentProperties()->Count(), 1);
    EXPECT_EQ(book->CustomDocumentProperties()->Item(1)->Name(), "Region");
    EXPECT_EQ(book->CustomDocumentProperties()->Item(1)->Value(), "West");
}

// Excel holds an open workbook's file open while it runs: no other writer
// writes, replaces or removes it (vb::fileInUse).
TEST(ExcelWorkbookTest, AnOpenWorkbookIsInUseWhileExcelRuns) {
    platform::Machine machine;
    auto path = machine.resolve("C:\\Sales.xlsm");
    ASSERT_TRUE(path);
    qvtest::writeZip(*path, qvtest::workbookParts());
    auto excel = std::make_shared<office::Application>(office::OfficeHost::Excel);
    EXPECT_FALSE(vb::fileInUse(*path));
    excel->openWorkbookFile("c:\\SALES.xlsm");
    EXPECT_TRUE(vb::fileInUse(*path));
    excel.reset();
    EXPECT_FALSE(vb::fileInUse(*path));
}

// The add-in reaches Excel's objects late-bound: by member name.
TEST(ExcelWorkbookTest, LateBoundMembers) {
    platform::Machine machine;
    auto path = machine.resolve("C:\\Sales.xlsm");
    ASSERT_TRUE(path);
    qvtest::writeZip(*path, qvtest::workbookParts());
    auto excel = std::make_shared<office::Application>(office::OfficeHost::Excel);
    excel->openWorkbookFile("c:\\SALES.xlsm");
    vb::ObjectPtr app = excel;

    auto books = CallByName(app, "Workbooks", VbGet).object();
    EXPECT_EQ(vb::CLng(CallByName(books, "Count", VbGet)), 1);
    auto book = CallByName(app, "ActiveWorkbook", VbGet).object();
    EXPECT_EQ(byName(book, "Name"), "Sales.xlsm");
    EXPECT_EQ(byName(book, "FullName"), "C:\\Sales.xlsm");  // the file's own spelling
    EXPECT_EQ(byName(book, "CodeName"), "ThisWorkbook");
    auto sheets = CallByName(book, "Worksheets", VbGet).object();
    auto sheet = CallByName(sheets, "Item", VbGet, {vb::Variant(1)}).object();
    EXPECT_EQ(vb::CLng(CallByName(sheet, "Type", VbGet)), -4167);
    auto chartObjects = CallByName(sheet, "ChartObjects", vb::VbMethod).object();  // no index
    EXPECT_EQ(vb::CLng(CallByName(chartObjects, "Count", VbGet)), 1);
    auto smartTags = CallByName(sheet, "SmartTags", VbGet).object();
    EXPECT_EQ(vb::CLng(CallByName(smartTags, "Count", VbGet)), 0);
    auto custom = CallByName(CallByName(sheet, "CustomProperties", VbGet).object(), "Item", VbGet, {vb::Variant(1)});
    EXPECT_EQ(byName(custom.object(), "Name"), "Owner");
    auto props = CallByName(book, "BuiltinDocumentProperties", VbGet).object();
    EXPECT_EQ(byName(CallByName(props, "Item", VbGet, {vb::Variant("Author")}).object(), "Value"), "Ann");
    auto chart = CallByName(CallByName(book, "Charts", VbGet).object(), "Item", VbGet, {vb::Variant("sales chart")});
    EXPECT_EQ(byName(chart.object(), "CodeName"), "Chart1");
    EXPECT_EQ(errorOf([&] { CallByName(chart.object(), "QueryTables", VbGet); }), 438);
    EXPECT_TRUE(CallByName(app, "CommandBars", VbGet).isObject());
}

TEST(ExcelWorkbookTest, SheetsInTheirOrderAndDialogSheets) {
    platform::Machine machine;
    // The example workbook with an Excel 5 dialog sheet at the end of its list.
    auto parts = qvtest::workbookParts();
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    for (auto& [name, text] : parts) {
        if (name == "xl/workbook.xml")
            text.replace(text.find("</sheets>"), 0, "<sheet name=\"Dialog1\" sheetId=\"4\" r:id=\"rId9\"/>");
        if (name == "xl/_rels/workbook.xml.rels")
            text.replace(
                text.find("</Relationships>"), 0,
                "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                "dialogsheet\" Target=\"dialogsheets/sheet1.xml\"/>");
    }
    parts.emplace_back("xl/dialogsheets/sheet1.xml",
                       "<dialogsheet xmlns=\"" + main + "\"><sheetPr codeName=\"Dialog1\"/></dialogsheet>");
    auto book = office::readWorkbookBytes(qvtest::zipBytes(parts), "C:\\Data\\Sales.xlsm");

    EXPECT_EQ(namesOf(book->Sheets()), (std::vector<std::string>{"Data", "Sales Chart", "Hidden", "Dialog1"}));
    EXPECT_EQ(namesOf(book->Worksheets()), (std::vector<std::string>{"Data", "Hidden"}));
    EXPECT_EQ(namesOf(book->DialogSheets()), (std::vector<std::string>{"Dialog1"}));
    auto dialog = book->DialogSheets()->Item("dialog1");
    EXPECT_EQ(dialog->TypeName(), "DialogSheet");
    EXPECT_EQ(dialog->CodeName(), "Dialog1");
    EXPECT_EQ(errorOf([&] { dialog->QueryTables(); }), 438);

    // By name, as the add-in reads them: Sheets(2) is the chart sheet.
    vb::ObjectPtr byIndex =
        CallByName(CallByName(book, "Sheets", VbGet).object(), "Item", VbGet, {vb::Variant(2)}).object();
    EXPECT_EQ(vb::TypeName(vb::Variant(byIndex)), "Chart");
    EXPECT_EQ(vb::CLng(CallByName(CallByName(book, "DialogSheets", VbGet).object(), "Count", VbGet)), 1);
    EXPECT_EQ(errorOf([&] { CallByName(CallByName(book, "Sheets", VbGet).object(), "Item", VbGet, {vb::Variant(5)}); }),
              9);
    // Without dialog sheets the list is empty.
    auto plain = office::readWorkbookBytes(qvtest::zipBytes(qvtest::workbookParts()), "C:\\Data\\Sales.xlsm");
    EXPECT_EQ(plain->DialogSheets()->Count(), 0);
    EXPECT_EQ(plain->Sheets()->Count(), 3);
}

// A workbook whose <sheet> entries point many times at one part (a damaged
// or crafted file) reads that part, and the parts it leads to, once: each
// entry is a sheet with what the part holds, read no more often than for one
// entry.
TEST(ExcelWorkbookTest, EachPartIsReadOnceHoweverManySheetsPointAtIt) {
    platform::Machine machine;
    auto withEntries = [](int data, int charts) {
        auto parts = qvtest::workbookParts();
        std::string entries;
        for (int i = 0; i < data; ++i)
            entries += "<sheet name=\"Data" + std::to_string(i) + "\" sheetId=\"1\" r:id=\"rId1\"/>";
        for (int i = 0; i < charts; ++i)
            entries += "<sheet name=\"Chart" + std::to_string(i) + "\" sheetId=\"2\" r:id=\"rId2\"/>";
        for (auto& [name, text] : parts)
            if (name == "xl/workbook.xml") {
                const auto from = text.find("<sheets>") + 8;
                text.replace(from, text.find("</sheets>") - from, entries);
            }
        return office::OpcPackage::openBytes(qvtest::zipBytes(parts), "C:\\Many.xlsx");
    };
    const auto one = withEntries(1, 1);
    office::readWorkbookPackage(*one, "C:\\Many.xlsx");
    const auto many = withEntries(1000, 1000);
    auto book = office::readWorkbookPackage(*many, "C:\\Many.xlsx");
    EXPECT_EQ(many->partsRead(), one->partsRead());

    ASSERT_EQ(book->Worksheets()->Count(), 1000);
    ASSERT_EQ(book->Charts()->Count(), 1000);
    auto last = book->Worksheets()->Item(1000);
    EXPECT_EQ(last->Name(), "Data999");
    EXPECT_EQ(last->CodeName(), "Sheet1");
    EXPECT_EQ(namesOf(last->Shapes()), (std::vector<std::string>{"Logo", "Chart 1"}));
    EXPECT_EQ(namesOf(last->ListObjects()), (std::vector<std::string>{"Orders"}));
    EXPECT_EQ(namesOf(last->QueryTables()), (std::vector<std::string>{"OrdersQuery"}));
    EXPECT_EQ(last->Hyperlinks()->Count(), 2);
    EXPECT_EQ(last->Comments()->Count(), 1);
    EXPECT_EQ(namesOf(book->Charts()->Item(1000)->Shapes()), (std::vector<std::string>{"Chart 2"}));
}

// The heap a reading holds, as the C library counts it (0 where a sanitizer
// keeps the heap instead).
std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

std::size_t unpackedSize(const qvtest::ZipParts& parts) {
    std::size_t bytes = 0;
    for (const auto& [name, text] : parts) bytes += text.size();
    return bytes;
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Whatever its shape, a workbook takes no more memory than a small multiple
// of what its parts unpack to, as its package counts it: a few bytes of the
// file that would become much memory (many <sheet> entries naming one part,
// one large part named again and again, one long address given to many
// links, namespace declarations copied to many children) make Excel refuse
// the file for want of resources, before it takes more than that.
TEST(ExcelWorkbookTest, AWorkbookTakesNoMoreMemoryThanItsPartsAllowWhateverItsShape) {
    platform::Machine machine;
    const std::string ns =
        " xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\""
        " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const std::string rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    const std::string relType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    std::string entries;
    for (int i = 0; i < 100'000; ++i)
        entries += "<sheet name=\"Data" + std::to_string(i) + "\" sheetId=\"1\" r:id=\"rId1\"/>";
    std::string declarations;
    for (int i = 0; i < 100; ++i)
        declarations += " xmlns:n" + std::to_string(i) + "=\"urn:n" + std::to_string(i) + "\"";
    const struct {
        const char* shape;
        qvtest::ZipParts parts;
        const char* part;  // where the reading stops
    } cases[] = {
        {"sheet entries naming one part",
         qvtest::withPart(qvtest::workbookParts(), "xl/workbook.xml",
                          "<workbook" + ns + "><sheets>" + entries + "</sheets></workbook>"),
         "xl/workbook.xml"},
        {"custom properties naming one large part",
         qvtest::withPart(
             qvtest::withPart(qvtest::workbookParts(), "xl/customProperty1.bin", std::string(1 << 20, 'x')),
             "xl/worksheets/sheet1.xml",
             "<worksheet" + ns + "><customProperties>" + repeated("<customPr name=\"Owner\" r:id=\"rId2\"/>", 32) +
                 "</customProperties></worksheet>"),
         "xl/customProperty1.bin"},
        {"links naming one long address",
         qvtest::withPart(qvtest::withPart(qvtest::workbookParts(), "xl/worksheets/_rels/sheet1.xml.rels",
                                           rels + "<Relationship Id=\"rId1\" Type=\"" + relType +
                                               "hyperlink\" Target=\"https://example.com/" + std::string(4096, 'a') +
                                               "\" TargetMode=\"External\"/></Relationships>"),
                          "xl/worksheets/sheet1.xml",
                          "<worksheet" + ns + "><hyperlinks>" +
                              repeated("<hyperlink ref=\"A1\" r:id=\"rId1\"/>", 5000) + "</hyperlinks></worksheet>"),
         "xl/worksheets/sheet1.xml"},
        {"declarations copied to many children",
         qvtest::withPart(
             qvtest::workbookParts(), "xl/drawings/drawing1.xml",
             "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\">"
             "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
             "<mc:Choice xmlns:a14=\"http://schemas.microsoft.com/office/drawing/2010/main\"" +
                 declarations + " Requires=\"a14\">" + repeated("<xdr:twoCellAnchor/>", 5000) +
                 "</mc:Choice></mc:AlternateContent></xdr:wsDr>"),
         "xl/drawings/drawing1.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const auto bytes = qvtest::zipBytes(c.parts);
        ASSERT_LT(bytes.size(), 600'000u);
        const auto package = office::OpcPackage::openBytes(bytes, "C:\\Shape.xlsx");
        try {
            office::readWorkbookPackage(*package, "C:\\Shape.xlsx");
            ADD_FAILURE() << "read";
        } catch (const office::PackageError& e) {
            EXPECT_TRUE(e.tooLarge()) << e.what();
            EXPECT_EQ(e.detail().rfind(std::string("part '") + c.part + "': reading the document takes more than ", 0),
                      0u)
                << e.detail();
        }
        // Refused once past what the parts allow, which is no more than the
        // multiple of all they unpack to.
        EXPECT_GT(package->memoryCharged(), package->memoryAllowed());
        EXPECT_LE(package->memoryAllowed(), office::OpcPackage::kMemoryFloor +
                                                office::OpcPackage::kMemoryPerUnpackedByte * unpackedSize(c.parts));
        // And so Excel says it.
        std::string text;
        EXPECT_EQ(errorOf([&] { office::readWorkbookBytes(bytes, "C:\\Shape.xlsx"); }, &text), 1004);
        EXPECT_NE(text.find("' with available resources."), std::string::npos) << text;
    }
}

// What a package counts is no less than what reading a workbook holds, and
// the workbooks of the layout Excel writes are read as they were, well within
// the multiple of their parts (without the floor small files get); so is a
// workbook of a few thousand entries naming one part.
TEST(ExcelWorkbookTest, TheCountIsNoLessThanWhatReadingHolds) {
    platform::Machine machine;
    std::string entries;
    for (int i = 0; i < 2000; ++i)
        entries += "<sheet name=\"Data" + std::to_string(i) + "\" sheetId=\"1\" r:id=\"rId1\"/>";
    auto many = qvtest::workbookParts();
    for (auto& [name, text] : many)
        if (name == "xl/workbook.xml") {
            const auto from = text.find("<sheets>") + 8;
            text.replace(from, text.find("</sheets>") - from, entries);
        }
    const struct {
        const char* what;
        qvtest::ZipParts parts;
        bool asExcelWrites;
    } cases[] = {
        {"the workbook", qvtest::workbookParts(), true},
        {"every shape of a drawing",
         qvtest::withPart(qvtest::workbookParts(), "xl/drawings/drawing1.xml", qvtest::excelDrawingXml()), true},
        {"entries naming one part", many, false},
        {"a sheet of 20,000 rows of data", qvtest::dataWorkbookParts(20'000), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto package = office::OpcPackage::openBytes(qvtest::zipBytes(c.parts), "C:\\Sales.xlsx");
        const auto before = heapInUse();
        const auto book = office::readWorkbookPackage(*package, "C:\\Sales.xlsx");
        const auto after = heapInUse();
        EXPECT_LE(after > before ? after - before : 0, package->memoryCharged());
        EXPECT_LE(package->memoryCharged(), package->memoryAllowed());
        if (c.asExcelWrites) {
            EXPECT_LE(package->memoryCharged(), office::OpcPackage::kMemoryPerUnpackedByte * package->unpackedBytes());
        }
        EXPECT_GT(book->Worksheets()->Count(), 0);
    }
}

// A sheet's rows are read past, never kept: a workbook of data costs what
// it lists (its sheets, names and objects), as much with 8,000 rows as with
// 4,000, while its damaged rows are still refused as a damaged file.
TEST(ExcelWorkbookTest, ASheetsRowsCostNothingKept) {
    platform::Machine machine;
    auto charged = [](const qvtest::ZipParts& parts) {
        const auto package = office::OpcPackage::openBytes(qvtest::zipBytes(parts), "C:\\Data.xlsx");
        const auto book = office::readWorkbookPackage(*package, "C:\\Data.xlsx");
        EXPECT_EQ(book->Worksheets()->Item(1)->Hyperlinks()->Count(), 2);
        EXPECT_EQ(book->Worksheets()->Item(1)->ListObjects()->Count(), 1);
        return package->memoryCharged();
    };
    EXPECT_EQ(charged(qvtest::dataWorkbookParts(8'000)), charged(qvtest::dataWorkbookParts(4'000)));

    const std::string broken[] = {"<row r=\"1\"><c r=\"A1\"><v>1</v></row>",
                                  "<row r=\"1\"><c r=\"A1\" r=\"B1\"/></row>", "<row>&nosuch;</row>",
                                  "<row>\x01</row>"};
    for (const auto& rows : broken) {
        SCOPED_TRACE(rows);
        auto parts = qvtest::withPart(qvtest::workbookParts(), "xl/worksheets/sheet2.xml",
                                      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                      "<sheetData>" +
                                          rows + "</sheetData></worksheet>");
        try {
            office::readWorkbookPackage(*office::OpcPackage::openBytes(qvtest::zipBytes(parts), "C:\\Bad.xlsx"),
                                        "C:\\Bad.xlsx");
            ADD_FAILURE() << "read";
        } catch (const office::PackageError& e) {
            EXPECT_FALSE(e.tooLarge());
            EXPECT_EQ(e.detail().rfind("part 'xl/worksheets/sheet2.xml': the part is not well-formed XML: ", 0), 0u)
                << e.detail();
        }
    }
}

TEST(ExcelWorkbookTest, ApplicationWorkbooksAddInsAndRecentFiles) {
    platform::Machine machine;
    auto excel = std::make_shared<office::Application>(office::OfficeHost::Excel);
    // A hidden workbook is open but never the active one.
    auto hidden = qvtest::withPart(
        qvtest::workbookParts("Personal"), "xl/workbook.xml",
        "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<workbookPr codeName=\"Personal\"/><bookViews><workbookView visibility=\"hidden\"/></bookViews>"
        "<sheets><sheet name=\"Macros\" sheetId=\"1\" r:id=\"rId3\"/></sheets></workbook>");
    qvtest::writeZip(*machine.resolve("C:\\PERSONAL.xlsm"), hidden);
    qvtest::writeZip(*machine.resolve("C:\\Sales.xlsx"), qvtest::workbookParts());
    excel->openWorkbookFile("C:\\PERSONAL.xlsm");
    EXPECT_EQ(excel->Workbooks()->Count(), 1);
    EXPECT_FALSE(excel->ActiveWorkbook());
    EXPECT_EQ(errorOf([&] { excel->Names(); }), 1004);
    auto sales = excel->openWorkbookFile("C:\\Sales.xlsx");
    EXPECT_EQ(excel->ActiveWorkbook(), sales);
    EXPECT_EQ(excel->openWorkbookFile("C:\\Sales.xlsx"), sales);  // already open
    EXPECT_EQ(excel->Workbooks()->Count(), 2);
    EXPECT_EQ(excel->Workbooks()->Item("personal.xlsm")->CodeName(), "Personal");

    std::filesystem::create_directories(*machine.resolve("C:\\Other"));
    qvtest::writeZip(*machine.resolve("C:\\Other\\Sales.xlsx"), qvtest::workbookParts());
    std::string text;
    EXPECT_EQ(errorOf([&] { excel->openWorkbookFile("C:\\Other\\Sales.xlsx"); }, &text), 1004);
    EXPECT_NE(text.find("'Sales.xlsx' is already open"), std::string::npos);
    EXPECT_EQ(errorOf([&] { office::Application(office::OfficeHost::Word).Workbooks(); }), 438);

    const std::string key = "HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\11.0\\Excel\\";
    win::registry().setValue(key + "Options", "OPEN", win::RegValue::sz("/R \"C:\\Lib\\Tools.xla\""));
    win::registry().setValue(key + "Options", "OPEN1", win::RegValue::sz("C:\\Lib\\Solver.xla"));
    win::registry().setValue(key + "Options", "OPENX", win::RegValue::sz("C:\\Lib\\NotAnAddIn.xla"));
    win::registry().setValue(key + "Add-in Manager", "C:\\Lib\\Lookup.xla", win::RegValue::sz(""));
    win::registry().setValue(key + "Add-in Manager", "C:\\Other\\Tools.xla", win::RegValue::sz(""));  // listed once
    auto addIns = excel->AddIns();
    EXPECT_EQ(namesOf(addIns), (std::vector<std::string>{"Tools.xla", "Solver.xla", "Lookup.xla"}));
    EXPECT_EQ(vb::CStr(addIns->Item(1)->property("FullName")), "C:\\Lib\\Tools.xla");
    EXPECT_TRUE(vb::CBool(addIns->Item(2)->property("Installed")));
    EXPECT_FALSE(vb::CBool(addIns->Item(3)->property("Installed")));

    win::registry().setValue(key + "Recent Files", "File2", win::RegValue::sz("C:\\Old.xls"));
    win::registry().setValue(key + "Recent Files", "File1", win::RegValue::sz("C:\\Data\\New.xlsx"));
    win::registry().setValue(key + "Recent Files", "File4", win::RegValue::sz("C:\\AfterAGap.xls"));
    EXPECT_EQ(namesOf(excel->RecentFiles()), (std::vector<std::string>{"C:\\Data\\New.xlsx", "C:\\Old.xls"}));
    EXPECT_EQ(vb::CStr(excel->RecentFiles()->Item(1)->property("Path")), "C:\\Data");
}

// A file Excel cannot read raises 1004 naming the file, and nothing crashes.
TEST(ExcelWorkbookTest, BrokenFilesRaise1004NamingTheFile) {
    platform::Machine machine;
    auto parts = qvtest::workbookParts();
    struct Case {
        const char* what;
        std::string bytes;
        const char* mentions;
    } cases[] = {
        {"not a zip", "ID;PWXL;N;E\r\nC;Y1;X1;K\"text\"\r\n", "not an Open XML package"},
        {"empty", "", "not an Open XML package"},
        {"cut short", qvtest::zipBytes(parts).substr(0, 700), "not an Open XML package"},
        {"no main part", qvtest::zipBytes(qvtest::withoutPart(parts, "_rels/.rels")), "names no main document"},
        {"broken workbook XML", qvtest::zipBytes(qvtest::withPart(parts, "xl/workbook.xml", "<workbook><sheets>")),
         "part 'xl/workbook.xml': the part is not well-formed XML"},
        {"missing sheet part", qvtest::zipBytes(qvtest::withoutPart(parts, "xl/worksheets/sheet1.xml")),
         "part 'xl/worksheets/sheet1.xml': the part is missing"},
        {"broken drawing", qvtest::zipBytes(qvtest::withPart(parts, "xl/drawings/drawing1.xml", "<a><b></a>")),
         "part 'xl/drawings/drawing1.xml'"},
        {"broken relationships",
         qvtest::zipBytes(qvtest::withPart(parts, "xl/_rels/workbook.xml.rels", "<Relationships><Rel")),
         "part 'xl/_rels/workbook.xml.rels'"},
        {"a sheet without a relationship",
         qvtest::zipBytes(qvtest::withPart(parts, "xl/_rels/workbook.xml.rels", "<Relationships/>")),
         "the sheet 'Data' has no part"},
        {"a document that is not a workbook",
         qvtest::zipBytes(qvtest::withPart(parts, "xl/workbook.xml", "<document/>")),
         "the main part is not a workbook"},
    };
    for (const auto& c : cases) {
        std::string text;
        EXPECT_EQ(errorOf([&] { office::readWorkbookBytes(c.bytes, "C:\\Data\\Bad.xlsx"); }, &text), 1004) << c.what;
        EXPECT_NE(text.find("'C:\\Data\\Bad.xlsx'"), std::string::npos) << c.what << ": " << text;
        EXPECT_NE(text.find(c.mentions), std::string::npos) << c.what << ": " << text;
    }

    // Through the application: a missing file, and a broken one that leaves
    // the open workbooks as they were.
    office::Application excel(office::OfficeHost::Excel);
    std::string text;
    EXPECT_EQ(errorOf([&] { excel.openWorkbookFile("C:\\Missing.xlsx"); }, &text), 1004);
    EXPECT_NE(text.find("'C:\\Missing.xlsx' could not be found"), std::string::npos);
    std::ofstream(*machine.resolve("C:\\Notes.xlsx")) << "plain text";
    EXPECT_EQ(errorOf([&] { excel.openWorkbookFile("C:\\Notes.xlsx"); }, &text), 1004);
    EXPECT_NE(text.find("'C:\\Notes.xlsx'"), std::string::npos);
    EXPECT_EQ(excel.Workbooks()->Count(), 0);
    EXPECT_FALSE(excel.ActiveWorkbook());
}

// Reading a workbook leaves its file as it was.
TEST(ExcelWorkbookTest, ReadingWritesNothing) {
    platform::Machine machine;
    auto path = *machine.resolve("C:\\Sales.xlsx");
    qvtest::writeZip(path, qvtest::workbookParts());
    auto before = std::filesystem::last_write_time(path);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    office::Application excel(office::OfficeHost::Excel);
    excel.openWorkbookFile("C:\\Sales.xlsx");
    std::ifstream again(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
}

}  // namespace
