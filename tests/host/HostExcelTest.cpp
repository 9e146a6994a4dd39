// vbehost --host excel FILE...: the editor inside Excel with workbooks open,
// `host` printing what Excel holds, and the errors of a bad start.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/VbehostProcess.h"
#include "tests/support/WorkbookFixture.h"

namespace {

class VbehostExcel : public qvtest::VbehostProcess {};

TEST_F(VbehostExcel, HostPrintsTheOpenWorkbooks) {
    qvtest::writeZip(m_dir / "Sales.xlsm", qvtest::workbookParts());
    const auto r = run("--host excel '" + (m_dir / "Sales.xlsm").string() + "' -e host");
    ASSERT_EQ(r.code, 0) << r.err;
    // The file lies outside the session's drives: it is reached through D:.
    const std::string expected =
        "Microsoft Excel\n"
        "  ActiveWorkbook: Sales.xlsm\n"
        "  Workbooks: 1\n"
        "    Sales.xlsm (D:\\Sales.xlsm, CodeName ThisWorkbook)\n"
        "      Worksheets: 2\n"
        "        Data (CodeName Sheet1, Type -4167)\n"
        "          Names: 1\n"
        "            Data!Print_Area =Data!$A$1:$C$9\n"
        "          Shapes: 2\n"
        "            Logo\n"
        "            Chart 1\n"
        "          ChartObjects: 1\n"
        "            Chart 1\n"
        "          Hyperlinks: 2\n"
        "            Our site -> https://example.com/\n"
        "            Hidden!B2 -> Hidden!B2\n"
        "          QueryTables: 1\n"
        "            OrdersQuery\n"
        "          ListObjects: 1\n"
        "            Orders\n"
        "          CustomProperties: 1\n"
        "            Owner\n"
        "          Comments: 1\n"
        "            B3 Ann: Check this\n"
        "        Hidden (CodeName Sheet3, Type -4167, hidden)\n"
        "          Names: 1\n"
        "            Hidden!Rate =Hidden!$B$2\n"
        "          Shapes: 0\n"
        "          ChartObjects: 0\n"
        "          Hyperlinks: 0\n"
        "          QueryTables: 0\n"
        "          ListObjects: 0\n"
        "          CustomProperties: 0\n"
        "          Comments: 0\n"
        "      Charts: 1\n"
        "        Sales Chart (CodeName Chart1, Type -4109)\n"
        "          Shapes: 1\n"
        "            Chart 2\n"
        "          Hyperlinks: 0\n"
        "      DialogSheets: 0\n"
        "      Sheets: 3\n"
        "        Data (Worksheet)\n"
        "        Sales Chart (Chart)\n"
        "        Hidden (Worksheet)\n"
        "      Names: 4\n"
        "        Data!Print_Area =Data!$A$1:$C$9\n"
        "        Hidden!Rate =Hidden!$B$2\n"
        "        Total =Data!$C$10\n"
        "        Secret =Hidden!$A$1\n"
        "      Styles: 3\n"
        "        Normal\n"
        "        Comma\n"
        "        Heading Blue\n"
        "      CustomViews: 1\n"
        "        Print view\n"
        "      BuiltinDocumentProperties: 30\n"
        "        Title = Quarterly sales\n"
        "        Author = Ann\n"
        "        Application Name = Microsoft Excel\n"
        "        Company = Northwind\n"
        "      CustomDocumentProperties: 1\n"
        "        Region = West\n"
        "  AddIns: 0\n"
        "  RecentFiles: 0\n";
    EXPECT_EQ(r.out.substr(0, expected.size()), expected);
    EXPECT_NE(r.out.find("  CommandBars: "), std::string::npos);
}

// examples/Sales.xlsm, which the README's example opens, is the fixture
// above; QV_UPDATE_GOLDEN=1 writes it again from the fixture.
TEST_F(VbehostExcel, TheExampleWorkbookIsTheFixture) {
    const auto example = std::filesystem::path(QV_SOURCE_DIR) / "examples" / "Sales.xlsm";
    if (const char* update = std::getenv("QV_UPDATE_GOLDEN"); update && std::string(update) == "1")
        qvtest::writeZip(example, qvtest::workbookParts());
    qvtest::writeZip(m_dir / "Sales.xlsm", qvtest::workbookParts());
    const auto fromFixture = run("--host excel '" + (m_dir / "Sales.xlsm").string() + "' -e host");
    const auto fromExample = run("--host excel examples/Sales.xlsm -e host");
    ASSERT_EQ(fromExample.code, 0) << fromExample.err;
    EXPECT_EQ(fromExample.out, fromFixture.out);
}

// A workbook Excel cannot open is reported, naming it, and the session goes
// on (exit code 2 at its end); a bad command line stops it.
TEST_F(VbehostExcel, BadStartsSayWhy) {
    std::ofstream(m_dir / "Notes.xlsx") << "not a workbook";
    struct Case {
        std::string args;
        std::string says;
        int code;
    } cases[] = {
        {"--host excel '" + (m_dir / "Notes.xlsx").string() + "'",
         "vbehost: D:\\Notes.xlsx: not opened: error 1004: Excel cannot open the file 'D:\\Notes.xlsx'", 2},
        {"--host excel 'C:\\Missing.xlsx'", "error 1004: 'C:\\Missing.xlsx' could not be found", 2},
        {"--host lotus x.wk1", "unknown host 'lotus'", 1},
        {"-e host", "no Office host: start with --host", 1},
    };
    for (const auto& c : cases) {
        const auto r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
    }
}

// One damaged workbook among several: Excel says what is wrong with it in
// its words ("the file format or file extension is not valid", what is wrong
// in ours, never the zip or XML library's text) and opens the others.
TEST_F(VbehostExcel, ADamagedWorkbookAmongSeveralIsReportedAndTheOthersOpen) {
    qvtest::writeZip(m_dir / "Sales.xlsm", qvtest::workbookParts());
    std::ofstream(m_dir / "Notes.xlsx") << "not a workbook";
    auto parts = qvtest::workbookParts("Budget");
    for (auto& [name, text] : parts)
        if (name == "xl/workbook.xml") text.insert(text.find("<sheets>"), "<bookViews x=\"1\" y></bookViews>");
    qvtest::writeZip(m_dir / "Budget.xlsm", parts);
    const auto r = run("--host excel '" + (m_dir / "Notes.xlsx").string() + "' '" + (m_dir / "Sales.xlsm").string() +
                       "' '" + (m_dir / "Budget.xlsm").string() + "' -e host");
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.out.find("  Workbooks: 1\n    Sales.xlsm (D:\\Sales.xlsm, CodeName ThisWorkbook)\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(
        r.err.rfind("vbehost: D:\\Notes.xlsx: not opened: error 1004: Excel cannot open the file 'D:\\Notes.xlsx' "
                    "because the file format or file extension is not valid. Verify that the file has not been "
                    "corrupted and that the file extension matches the format of the file. (the file is not an "
                    "Open XML package: it is not a zip archive)\n"
                    "vbehost: D:\\Budget.xlsm: not opened: error 1004: Excel cannot open the file "
                    "'D:\\Budget.xlsm' because the file format or file extension is not valid. Verify that the "
                    "file has not been corrupted and that the file extension matches the format of the file. "
                    "(part 'xl/workbook.xml': the part is not well-formed XML: an attribute of an element is "
                    "malformed (at byte ",
                    0),
        0u)
        << r.err;
}

// Excel opens a workbook under the name of one: a sound workbook renamed
// .docx is refused as Excel refuses it, naming the file, as the Word host
// refuses a workbook renamed .docx; a Word document renamed .xlsx is no
// workbook either. The others open, and the session ends with exit code 2.
TEST_F(VbehostExcel, AFileUnderAnotherKindsNameIsNotOpened) {
    qvtest::writeZip(m_dir / "Sales.xlsm", qvtest::workbookParts());
    qvtest::writeZip(m_dir / "Book.docx", qvtest::workbookParts("Book"));
    qvtest::writeZip(
        m_dir / "Memo.xlsx",
        {{"_rels/.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/)"
                         R"(2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)"},
         {"word/document.xml",
          R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body/>)"
          R"(</w:document>)"}});
    const auto r = run("--host excel '" + (m_dir / "Book.docx").string() + "' '" + (m_dir / "Memo.xlsx").string() +
                       "' '" + (m_dir / "Sales.xlsm").string() + "' -e host");
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.out.find("  Workbooks: 1\n    Sales.xlsm (D:\\Sales.xlsm, CodeName ThisWorkbook)\n"), std::string::npos)
        << r.out;
    const std::string cannot =
        "' because the file format or file extension is not valid. Verify that the file has not been corrupted and "
        "that the file extension matches the format of the file. (";
    EXPECT_EQ(r.err, "vbehost: D:\\Book.docx: not opened: error 1004: Excel cannot open the file 'D:\\Book.docx" +
                         cannot +
                         "'.docx' is no extension of an Excel workbook)\n"
                         "vbehost: D:\\Memo.xlsx: not opened: error 1004: Excel cannot open the file 'D:\\Memo.xlsx" +
                         cannot + "part 'word/document.xml': the main part is not a workbook)\n");
}

// An add-in workbook (.xlam: Open XML with macros) is a workbook Excel opens.
TEST_F(VbehostExcel, AnAddInWorkbookOpens) {
    // Its workbook part of the content type Excel gives an add-in's.
    auto parts = qvtest::workbookParts("Tools");
    for (auto& [name, text] : parts)
        if (name == "[Content_Types].xml")
            text.replace(text.find("sheet.macroEnabled.main+xml"), std::string("sheet").size(), "addin");
    qvtest::writeZip(m_dir / "Tools.xlam", parts);
    const auto r = run("--host excel '" + (m_dir / "Tools.xlam").string() + "' -e host");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(
        r.out.find("  ActiveWorkbook: Tools.xlam\n  Workbooks: 1\n    Tools.xlam (D:\\Tools.xlam, CodeName Tools)\n"),
        std::string::npos)
        << r.out;
}

// A data workbook of 330,000 rows of ten numbers (some 23 MB; its sheet's
// part unpacks to some 120 MB) opens for its sheets, names and objects,
// its cells read past: the objects after its rows are all there.
TEST_F(VbehostExcel, ADataWorkbookOfManyRowsOpensWithWhatItLists) {
    qvtest::writeZip(m_dir / "Data.xlsx", qvtest::dataWorkbookParts(330'000));
    qvtest::writeZip(m_dir / "Sales.xlsm", qvtest::workbookParts());
    const auto size = std::filesystem::file_size(m_dir / "Data.xlsx");
    EXPECT_GT(size, 9'000'000u);
    const auto data = run("--host excel '" + (m_dir / "Data.xlsx").string() + "' -e host");
    ASSERT_EQ(data.code, 0) << data.err;
    EXPECT_EQ(data.err, "");
    const auto sales = run("--host excel '" + (m_dir / "Sales.xlsm").string() + "' -e host");
    ASSERT_EQ(sales.code, 0) << sales.err;
    // What it lists is the small workbook's, name for name.
    auto named = [](std::string text, const std::string& file) {
        for (auto at = text.find(file); at != std::string::npos; at = text.find(file))
            text.replace(at, file.size(), "X");
        return text;
    };
    EXPECT_EQ(named(data.out, "Data.xlsx"), named(sales.out, "Sales.xlsm"));
}

// A workbook of some hundred kilobytes whose sheet part unpacks to 24
// million empty rows (a zip bomb: more than 140 MB, which take more than a
// little while to read past however little of them is kept): Excel refuses
// it for want of resources, naming the file and the part, not as a file of
// a wrong format; the other workbook opens.
TEST_F(VbehostExcel, AWorkbookThatUnpacksToTooMuchIsRefusedForItsSize) {
    auto parts = qvtest::workbookParts();
    std::string rows;
    rows.reserve(24'000'000u * 6);
    for (int i = 0; i < 24'000'000; ++i) rows += "<row/>";
    for (auto& [name, text] : parts)
        if (name == "xl/worksheets/sheet2.xml")
            text = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + rows +
                   "</sheetData></worksheet>";
    qvtest::writeZip(m_dir / "Rows.xlsx", parts);
    qvtest::writeZip(m_dir / "Sales.xlsm", qvtest::workbookParts());
    ASSERT_LT(std::filesystem::file_size(m_dir / "Rows.xlsx"), 400'000u);
    const auto r =
        run("--host excel '" + (m_dir / "Rows.xlsx").string() + "' '" + (m_dir / "Sales.xlsm").string() + "' -e host");
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.out.find("  Workbooks: 1\n    Sales.xlsm (D:\\Sales.xlsm, CodeName ThisWorkbook)\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.err.rfind("vbehost: D:\\Rows.xlsx: not opened: error 1004: Excel cannot open the file 'D:\\Rows.xlsx' "
                          "with available resources. Choose less data or close other applications. (part "
                          "'xl/worksheets/sheet2.xml': the part unpacks to more than ",
                          0),
              0u)
        << r.err;
    EXPECT_NE(r.err.find(" bytes in the file allow)"), std::string::npos) << r.err;
}

// A workbook of a few tens of kilobytes whose twenty thousand <sheet> entries
// all name one part (each a sheet of its own, with all the part holds):
// reading it would take far more memory than its parts unpack to, and Excel
// refuses it for want of resources, naming the file; the other workbook opens.
TEST_F(VbehostExcel, AWorkbookWhoseSheetsAllNameOnePartIsRefusedForWhatItWouldTake) {
    auto parts = qvtest::workbookParts();
    std::string entries;
    for (int i = 0; i < 20'000; ++i)
        entries += "<sheet name=\"Data" + std::to_string(i) + "\" sheetId=\"1\" r:id=\"rId1\"/>";
    for (auto& [name, text] : parts)
        if (name == "xl/workbook.xml") {
            const auto from = text.find("<sheets>") + 8;
            text.replace(from, text.find("</sheets>") - from, entries);
        }
    qvtest::writeZip(m_dir / "Sheets.xlsx", parts);
    qvtest::writeZip(m_dir / "Sales.xlsm", qvtest::workbookParts());
    ASSERT_LT(std::filesystem::file_size(m_dir / "Sheets.xlsx"), 200'000u);
    const auto r = run("--host excel '" + (m_dir / "Sheets.xlsx").string() + "' '" + (m_dir / "Sales.xlsm").string() +
                       "' -e host");
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.out.find("  Workbooks: 1\n    Sales.xlsm (D:\\Sales.xlsm, CodeName ThisWorkbook)\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.err.rfind("vbehost: D:\\Sheets.xlsx: not opened: error 1004: Excel cannot open the file "
                          "'D:\\Sheets.xlsx' with available resources. Choose less data or close other applications. "
                          "(part 'xl/workbook.xml': reading the document takes more than ",
                          0),
              0u)
        << r.err;
    EXPECT_NE(r.err.find(" bytes its parts read so far unpack to allow)"), std::string::npos) << r.err;
}

// The session's first project plays the active workbook's: Excel gives it the
// workbook's module and one for each worksheet and chart sheet, by code name,
// before the folder's own modules; the project's file shows as a Windows path.
TEST_F(VbehostExcel, TheProjectHasTheWorkbooksDocumentModules) {
    qvtest::writeZip(m_dir / "Sales.xlsm", qvtest::workbookParts());
    const auto r = run("--host excel '" + (m_dir / "Sales.xlsm").string() + "' -e 'open examples/Orders' -e modules");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "ThisWorkbook\t100\t0\nSheet1\t100\t0\nChart1\t100\t0\nSheet3\t100\t0\n"
              "basOrders\t1\t51\nbasText\t1\t24\nclsOrder\t2\t30\nclsOrders\t2\t27\n");
}

}  // namespace
