// links: qv_office
// The Office hosts reading what they open, as vbehost's `host` lists it: an
// Access database of N tables of 200 columns, every table's fields through
// DAO; an Excel workbook of N sheet entries, all pointing at one sheet part
// (a damaged or crafted file); a Word document of N bookmarks; a workbook of
// N rows of data, opened for its sheets. The time per table, entry, bookmark
// or row ("items_per_second") should stay level as N grows; what the
// workbook's reading keeps ("charged_kb", the package's count) stays that of
// what it lists, whatever the rows ("max_rss_mb" is the process's peak).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/office/AccessDatabase.h"
#include "platform/office/ExcelObjects.h"
#include "platform/office/OpcPackage.h"
#include "platform/office/WordFile.h"
#include "tests/support/WorkbookFixture.h"
#include "tests/support/ZipFixture.h"

namespace {

constexpr int kOfficeBenchColumns = 200;

std::filesystem::path officeBenchDatabase(long tables) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("qvbench-access-" + std::to_string(::getpid()) + "-" + std::to_string(tables) + ".sqlite");
    std::filesystem::remove(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    std::string sql = "BEGIN;";
    for (long t = 0; t < tables; ++t) {
        sql += "CREATE TABLE Table" + std::to_string(t) + " (ID COUNTER PRIMARY KEY";
        for (int c = 0; c < kOfficeBenchColumns; ++c) sql += ", Field" + std::to_string(c) + " TEXT(50)";
        sql += ");";
    }
    sql += "COMMIT;";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return file;
}

void BM_AccessEveryTablesFields(benchmark::State& state) {
    platform::Machine machine;
    const auto file = officeBenchDatabase(state.range(0));
    for (auto _ : state) {
        office::DaoDatabase db(office::DatabaseFile::open(file.string()));
        long fields = 0;
        const auto tables = db.TableDefs();
        for (const auto& table : *tables) fields += table->Fields()->Count();
        if (fields != state.range(0) * (kOfficeBenchColumns + 1)) state.SkipWithError("fields missing");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove(file);
}

// A workbook whose N sheet entries all point at one worksheet part.
std::string officeBenchWorkbook(long entries) {
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    std::string sheets;
    for (long i = 0; i < entries; ++i)
        sheets += "<sheet name=\"Sheet" + std::to_string(i) + "\" sheetId=\"1\" r:id=\"rId1\"/>";
    return qvtest::zipBytes({
        {"_rels/.rels", rels + "<Relationship Id=\"rId1\" Type=\"" + rel +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" +
                                rel + "\"><sheets>" + sheets + "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", rels + "<Relationship Id=\"rId1\" Type=\"" + rel +
                                           "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetPr "
         "codeName=\"Sheet1\"/><sheetData/></worksheet>"},
    });
}

// Past the memory its parts allow (a few thousand entries here) the workbook
// is refused for want of resources, which takes no longer than reading it.
void BM_ExcelSheetEntriesOfOnePart(benchmark::State& state) {
    platform::Machine machine;
    const std::string bytes = officeBenchWorkbook(state.range(0));
    for (auto _ : state) {
        try {
            auto book = office::readWorkbookBytes(bytes, "C:\\Bench.xlsx");
            benchmark::DoNotOptimize(book->Worksheets()->Count());
        } catch (const vb::Error& e) {
            if (e.Number() != 1004) state.SkipWithError("not read, nor refused as too large");
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A data workbook of N rows of ten numbers (330,000 rows: some 23 MB), read
// from its file for its sheets, names and objects: the cells are streamed
// past, so time and memory grow with the file, and what is kept with what
// is listed.
void BM_ExcelDataRows(benchmark::State& state) {
    platform::Machine machine;
    const auto file = std::filesystem::temp_directory_path() /
                      ("qvbench-data-" + std::to_string(::getpid()) + "-" + std::to_string(state.range(0)) + ".xlsx");
    qvtest::writeZip(file, qvtest::dataWorkbookParts(state.range(0)));
    std::uint64_t charged = 0;
    for (auto _ : state) {
        auto package = office::OpcPackage::openFile(file.string(), "C:\\Data.xlsx");
        auto book = office::readWorkbookPackage(*package, "C:\\Data.xlsx");
        if (book->Worksheets()->Count() != 2) state.SkipWithError("sheets missing");
        charged = package->memoryCharged();
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    state.counters["charged_kb"] = static_cast<double>(charged) / 1024.0;
    state.counters["max_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::filesystem::remove(file);
}

// A document of N paragraphs, each holding one bookmark (every tenth named
// again in other letter case, which Word keeps once).
void BM_WordBookmarks(benchmark::State& state) {
    platform::Machine machine;
    const std::string w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    std::string body;
    for (long i = 0; i < state.range(0); ++i) {
        const std::string name = i % 10 == 9 ? "MARK" + std::to_string(i - 1) : "Mark" + std::to_string(i);
        body += "<w:p><w:bookmarkStart w:id=\"" + std::to_string(i) + "\" w:name=\"" + name +
                "\"/><w:r><w:t>x</w:t></w:r><w:bookmarkEnd w:id=\"" + std::to_string(i) + "\"/></w:p>";
    }
    const auto folder = machine.home() / "C";
    std::filesystem::create_directories(folder);
    qvtest::writeZip(
        folder / "Bench.docx",
        {{"_rels/.rels",
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
          "relationships\"><Relationship Id=\"rId1\" Type=\"http://"
          "schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
          "Target=\"word/document.xml\"/></Relationships>"},
         {"word/document.xml", "<w:document xmlns:w=\"" + w + "\"><w:body>" + body + "</w:body></w:document>"}});
    for (auto _ : state) {
        const auto file = office::readWordFile("C:\\Bench.docx");
        long bookmarks = 0;
        for (const auto& item : file.items) bookmarks += item.first == "Bookmarks" ? 1 : 0;
        if (bookmarks != state.range(0) - state.range(0) / 10) state.SkipWithError("bookmarks missing");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A document of N custom properties (every tenth named again in other letter
// case, which Word keeps once, its value the last one given), read and put
// into a document's CustomDocumentProperties as opening it does.
void BM_WordCustomProperties(benchmark::State& state) {
    platform::Machine machine;
    const std::string w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::string custom =
        "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties\" "
        "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">";
    for (long i = 0; i < state.range(0); ++i) {
        const std::string name = i % 10 == 9 ? "PROPERTY" + std::to_string(i - 1) : "Property" + std::to_string(i);
        custom += "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"" + std::to_string(i + 2) +
                  "\" name=\"" + name + "\"><vt:i4>" + std::to_string(i) + "</vt:i4></property>";
    }
    custom += "</Properties>";
    const auto folder = machine.home() / "C";
    std::filesystem::create_directories(folder);
    qvtest::writeZip(folder / "Bench.docx",
                     {{"_rels/.rels",
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rId1\" Type=\"" +
                           rel + "/officeDocument\" Target=\"word/document.xml\"/><Relationship Id=\"rId2\" Type=\"" +
                           rel + "/custom-properties\" Target=\"docProps/custom.xml\"/></Relationships>"},
                      {"word/document.xml", "<w:document xmlns:w=\"" + w + "\"><w:body/></w:document>"},
                      {"docProps/custom.xml", custom}});
    const long expected = state.range(0) - state.range(0) / 10;
    for (auto _ : state) {
        const auto file = office::readWordFile("C:\\Bench.docx");
        office::WordDocument doc("Bench.docx", "C:\\Bench.docx", nullptr);
        office::fillDocument(doc, file);
        if (doc.CustomDocumentProperties()->Count() != expected) state.SkipWithError("custom properties missing");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_AccessEveryTablesFields)->Arg(100)->Arg(300)->Arg(900)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExcelSheetEntriesOfOnePart)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExcelDataRows)->Arg(41250)->Arg(82500)->Arg(165000)->Arg(330000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordBookmarks)->Arg(15000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordCustomProperties)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
