// links: Quorvix SQLite::SQLite3
// The HTML view of a 10,000-line module (CodeToHTML), and a keystroke of the
// Shortcuts and Search window's search over N library and project
// procedures (half of them library members, half the project's own
// procedures in modules of 40). Beside each, the floor: reading the same
// modules' text from their files once. And a search that finds nothing with
// an Access database of N tables open: the object names are read through the
// hidden picker, whose time grows with the tables, no faster.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/office/Application.h"
#include "platform/office/HostDocuments.h"
#include "platform/vb/App.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "src/base/basGlobal.h"
#include "src/base/modCodeFolders.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/Vx_ProcDefs.h"
#include "src/model/basGlobal_tables.h"
#include "src/picker/frmObjectName.h"
#include "src/windows/docDirectAccess.h"
#include "src/windows/mVB2HTML.h"

namespace {

constexpr int kHtmlBenchProcsPerModule = 40;

// About `lines` lines of ordinary code: declarations, procedures with
// comments, strings, comparisons and an ampersand now and then.
std::string htmlBenchModule(int lines, int salt = 0) {
    std::string out = "Option Explicit\r\nPrivate mTotal As Currency ' running total\r\n\r\n";
    int written = 3;
    for (int p = 0; written < lines; ++p) {
        const std::string n = std::to_string(salt) + "_" + std::to_string(p);
        out += "' Adds the amount when it is below the limit <" + n + ">.\r\n";
        out += "Public Function Calc" + n + "(ByVal amount As Currency) As Boolean\r\n";
        out += "    If amount < 100 And amount > 0 Then mTotal = mTotal + amount\r\n";
        out += "    Debug.Print \"Total: \" & Format$(mTotal, \"0.00\") & \" & more\"\r\n";
        out += "    Calc" + n + " = (mTotal <= 1000)\r\n";
        out += "End Function\r\n\r\n";
        written += 7;
    }
    return out;
}

std::string htmlBenchReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::filesystem::path htmlBenchFolder(const char* what) {
    auto folder =
        std::filesystem::temp_directory_path() / (std::string("qvbench-") + what + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

void BM_HtmlReadModuleFloor(benchmark::State& state) {
    const auto folder = htmlBenchFolder("html");
    const auto file = folder / "Module1.bas";
    std::ofstream(file, std::ios::binary) << htmlBenchModule(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(htmlBenchReadFile(file).size());
    state.SetItemsProcessed(state.iterations() * state.range(0));  // lines per second
    std::filesystem::remove_all(folder);
}

void BM_HtmlCodeToHTML(benchmark::State& state) {
    const std::string code = htmlBenchModule(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(quorvix::mVB2HTML::CodeToHTML(code).size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A session with a project of N/2 procedures (its module files on disk) and
// N/2 library members in the symbol tables, and the search window.
struct SearchBenchSession {
    explicit SearchBenchSession(long procedures) {
        folder = htmlBenchFolder("search");
        // The search looks through the fragments as well: the add-in's
        // fragments folder, empty as a new installation's (without one, each
        // search would say so in a message box).
        vb::App().Path = "C:\\Program Files\\Quorvix";
        if (auto fragments = machine.resolve(quorvix::modCodeFolders::FragmentsFolder()))
            std::filesystem::create_directories(*fragments);
        vbe = vbide::startVBE();
        auto project = vbe->VBProjects()->addProject("Bench", "");
        const long modules = procedures / 2 / kHtmlBenchProcsPerModule;
        for (long m = 0; m < modules; ++m) {
            std::string code = "Option Explicit\r\n";
            for (int p = 0; p < kHtmlBenchProcsPerModule; ++p) {
                const std::string n = std::to_string(m) + "_" + std::to_string(p);
                code += "Public Function Calc" + n + "(ByVal a As Long) As Long\r\n    Calc" + n +
                        " = a + 1\r\nEnd Function\r\n";
            }
            auto file = folder / ("Module" + std::to_string(m) + ".bas");
            std::ofstream(file, std::ios::binary) << code;
            files.push_back(file);
            auto component = project->VBComponents()->Add(vbide::vbext_ct_StdModule);
            component->Name("Module" + std::to_string(m));
            component->CodeModule()->AddFromString(code);
        }
        quorvix::basGlobal::globals().gVBE = vbe;
        quorvix::basGlobal::ProjectRefresh(false);
        auto& tables = quorvix::basGlobal::symbolTables();
        if (!tables.gLibProcs) tables.gLibProcs = std::make_shared<quorvix::Vx_ProcDefs>();
        for (long i = 0; i < procedures / 2; ++i) {
            auto def = std::make_shared<quorvix::Vx_ProcDef>();
            def->Name("Member" + std::to_string(i));
            def->GroupName("Class" + std::to_string(i / 25));
            tables.gLibProcs->AddProc(def, "Lib.Member" + std::to_string(i));
        }
        doc = std::make_shared<quorvix::docDirectAccess>();
        ui::Load(*doc);
    }
    ~SearchBenchSession() {
        ui::Unload(*doc);
        doc.reset();
        quorvix::basGlobal::globals().gVBE.reset();
        vbe.reset();
        vbide::stopVBE();
        std::filesystem::remove_all(folder);
    }
    platform::Machine machine;
    std::filesystem::path folder;
    std::vector<std::filesystem::path> files;
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<quorvix::docDirectAccess> doc;
};

void BM_SearchReadModulesFloor(benchmark::State& state) {
    SearchBenchSession s(state.range(0));
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const auto& file : s.files) bytes += htmlBenchReadFile(file).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One keystroke: the text so far, then Enter. "calc 7" finds thousands of
// project procedures (more, the more modules there are), "class1 member" a
// few hundred library members.
void searchBenchKeystrokes(benchmark::State& state, std::initializer_list<const char*> texts) {
    SearchBenchSession s(state.range(0));
    long rows = 0;
    for (auto _ : state) {
        for (const char* text : texts) {
            s.doc->cboSearchData.Text(text);
            s.doc->cmdSearch_Click();
            rows += s.doc->lstSearchResult.ListCount();
        }
    }
    const auto n = static_cast<double>(texts.size());
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations()) / n;
    state.SetItemsProcessed(state.iterations() * state.range(0) * static_cast<long>(texts.size()));
}

void BM_SearchKeystroke(benchmark::State& state) {
    searchBenchKeystrokes(state, {"calc 7", "class1 member"});
}

// A keystroke that matches nothing: the scan of every row text alone.
void BM_SearchKeystrokeNoRows(benchmark::State& state) {
    searchBenchKeystrokes(state, {"zq"});
}

// A search that finds nothing with an Access database of N tables of five
// fields open: every table's node of the hidden picker is listed.
void BM_SearchAccessTables(benchmark::State& state) {
    SearchBenchSession s(2);
    const auto file = s.folder / "Shop.accdb";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    std::string sql = "BEGIN;";
    for (long t = 0; t < state.range(0); ++t)
        sql += "CREATE TABLE Table" + std::to_string(t) +
               " (ID COUNTER, Name TEXT, Price CURRENCY, Made DATETIME, Note MEMO);";
    sqlite3_exec(db, (sql + "COMMIT;").c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    auto access = std::make_shared<office::Application>(office::OfficeHost::Access);
    access->OpenCurrentDatabase(file.string());
    auto& g = quorvix::basGlobal::globals();
    g.HostAccessApp = access;
    g.gHostName = "Access";
    g.formMake = [](const std::string& name, bool) -> std::shared_ptr<ui::Form> {
        if (name == "frmObjectName") return std::make_shared<quorvix::frmObjectName>();
        return nullptr;
    };
    long rows = 0;
    for (auto _ : state) {
        s.doc->cboSearchData.Text("zq");
        s.doc->cmdSearch_Click();
        rows += s.doc->lstSearchResult.ListCount();
    }
    if (rows != 0) state.SkipWithError("a search for nothing found rows");
    g.formMake = nullptr;
    g.gHostName.clear();
    g.HostAccessApp.reset();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_HtmlReadModuleFloor)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HtmlCodeToHTML)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchReadModulesFloor)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystroke)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystrokeNoRows)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchAccessTables)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
