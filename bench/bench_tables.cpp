// links: Quorvix
// Costs of the symbol-table build and refresh on a large project: 200
// standard modules of 500 lines each, every declaration form, plus the VBA
// library; a refresh with nothing changed and with one module edited.
//
// QV_BENCH_PROJECT=FOLDER also measures a real project: the folder of module
// files is opened as vbehost opens it, and the same costs are timed on it,
// with the standard-module lines handled per second ("lines"); beside them,
// reading its files once, for scale.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/vb/App.h"
#include "platform/vb/Error.h"
#include "platform/vbide/ProjectFolder.h"
#include "platform/vbide/VBE.h"
#include "src/base/basGlobal.h"
#include "src/model/basGlobal_tables.h"

namespace {

constexpr int kModules = 200;
constexpr long kLines = 500;

std::string generateModule(int m) {
    const std::string s = std::to_string(m);
    std::string out =
        "Option Explicit\r\n"
        "Public Const MOD" +
        s + "_MAX As Long = 100, MOD" + s +
        "_NAME As String = \"Name\"\r\n"
        "Global gGlobal" +
        s +
        " As String\r\n"
        "Public gCount" +
        s + " As Long, gItems" + s +
        "() As Variant\r\n"
        "Private mValue As Long\r\n"
        "Dim mOther As String, _\r\n    mThird As Double\r\n"
        "Public Enum Kind" +
        s + "\r\n    kFirst" + s + " = 1\r\n    kSecond" + s +
        "\r\nEnd Enum\r\n"
        "Enum Plain" +
        s + "\r\n    pOne" + s +
        "\r\nEnd Enum\r\n"
        "Public Type Rec" +
        s +
        "\r\n    X As Long\r\n    Y As String\r\nEnd Type\r\n"
        "Private Type Hidden" +
        s +
        "\r\n    Z As Long\r\nEnd Type\r\n"
        "Public Declare PtrSafe Function Tick" +
        s +
        " Lib \"kernel32\" Alias \"GetTickCount\" () As Long\r\n"
        "Private Declare PtrSafe Sub Nap" +
        s + " Lib \"kernel32\" Alias \"Sleep\" (ByVal ms As Long)\r\n";
    long lines = 25;
    for (int i = 0; lines < kLines - 12; ++i) {
        const std::string n = s + "_" + std::to_string(i);
        switch (i % 4) {
            case 0:
                out += "' Works on item " + n + ".\r\nPublic Sub Work" + n +
                       "(ByVal a As Long, _\r\n        Optional b As String = \"x\")\r\n    Dim t As Long\r\n"
                       "    t = a * 2\r\n    Debug.Print t; b\r\nEnd Sub\r\n\r\n";
                lines += 9;
                break;
            case 1:
                out += "Public Function Calc" + n +
                       "(a As Long, ParamArray rest()) As Long\r\n    Const k As Long = 3\r\n"
                       "    Calc" +
                       n + " = a + k\r\nEnd Function\r\n\r\n";
                lines += 6;
                break;
            case 2:
                out +=
                    "Private Function Helper" + n + "(x) As Variant\r\n    Helper" + n + " = x\r\nEnd Function\r\n\r\n";
                lines += 4;
                break;
            default:
                out += "Public Property Get Value" + n + "() As Long\r\n    Value" + n +
                       " = mValue\r\nEnd Property\r\nPublic Property Let Value" + n +
                       "(ByVal v As Long)\r\n    mValue = v\r\nEnd Property\r\n\r\n";
                lines += 7;
                break;
        }
    }
    while (lines < kLines - 1) {
        out += "' filler\r\n";
        ++lines;
    }
    out += "' end";
    return out;
}

struct Project {
    platform::Machine machine;
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::CodeModule> first;
    Project() {
        vb::App().Path = "C:\\Program Files\\Quorvix";
        vbe = vbide::VBE::create();
        auto project = vbe->VBProjects()->addProject("Bench", "");
        for (int m = 0; m < kModules; ++m) {
            auto component = project->VBComponents()->Add(vbide::vbext_ct_StdModule);
            component->CodeModule()->AddFromString(generateModule(m));
            if (m == 0) first = component->CodeModule();
        }
        quorvix::basGlobal::globals().gVBE = vbe;
    }
};

void BM_ProjectInitialize(benchmark::State& state) {
    Project p;
    for (auto _ : state) quorvix::basGlobal::ProjectInitialize(true);
    state.counters["lines"] = static_cast<double>(kModules * kLines);
}
BENCHMARK(BM_ProjectInitialize)->Unit(benchmark::kMillisecond);

void BM_ProjectRefreshUnchanged(benchmark::State& state) {
    Project p;
    quorvix::basGlobal::ProjectInitialize(true);
    for (auto _ : state) quorvix::basGlobal::ProjectRefresh(false);
}
BENCHMARK(BM_ProjectRefreshUnchanged)->Unit(benchmark::kMillisecond);

void BM_ProjectRefreshOneModuleChanged(benchmark::State& state) {
    Project p;
    quorvix::basGlobal::ProjectInitialize(true);
    bool longer = false;
    for (auto _ : state) {
        // Alternate the last line's length so every refresh sees a change.
        longer = !longer;
        p.first->ReplaceLine(p.first->CountOfLines(), longer ? "' the end" : "' end");
        quorvix::basGlobal::ProjectRefresh(false);
    }
}
BENCHMARK(BM_ProjectRefreshOneModuleChanged)->Unit(benchmark::kMillisecond);

// ---- a real project (QV_BENCH_PROJECT) ----

bool isProjectFile(const std::filesystem::path& file) {
    auto ext = file.extension().string();
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == ".bas" || ext == ".cls" || ext == ".frm" || ext == ".frx" || ext == ".vbp";
}

struct RealProject {
    platform::Machine machine;
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::CodeModule> firstStd;
    long stdLines = 0;
    explicit RealProject(const std::filesystem::path& folder) {
        vb::App().Path = "C:\\Program Files\\Quorvix";
        vbe = vbide::VBE::create();
        std::vector<vbide::FolderProblem> problems;
        auto project = vbide::openProjectFolder(*vbe, folder, "", &problems);
        for (const auto& p : problems) std::cerr << "bench_tables: " << p.message() << "\n";
        for (const auto& c : *project->VBComponents()) {
            if (c->Type() != vbide::vbext_ct_StdModule) continue;
            stdLines += c->CodeModule()->CountOfLines();
            if (!firstStd) firstStd = c->CodeModule();
        }
        quorvix::basGlobal::globals().gVBE = vbe;
    }
};

// Runs `body` on the project of QV_BENCH_PROJECT, counting its standard-module lines per second.
template <typename Body>
void onRealProject(benchmark::State& state, const std::filesystem::path& folder, Body body) {
    std::unique_ptr<RealProject> p;
    try {
        p = std::make_unique<RealProject>(folder);
    } catch (const vb::Error& e) {
        const std::string why = folder.string() + ": error " + std::to_string(e.Number()) + ": " + e.Description();
        state.SkipWithError(why.c_str());
        return;
    }
    body(state, *p);
    state.counters["lines"] =
        benchmark::Counter(static_cast<double>(p->stdLines), benchmark::Counter::kIsIterationInvariantRate);
}

[[maybe_unused]] const bool kRealProjectRegistered = [] {
    const char* env = std::getenv("QV_BENCH_PROJECT");
    if (!env || !*env) return false;
    const std::filesystem::path folder = env;

    // Reading every file of the project once, as the open does (the page cache warm).
    benchmark::RegisterBenchmark("BM_RealProjectReadFiles", [folder](benchmark::State& state) {
        onRealProject(state, folder, [&](benchmark::State& st, RealProject&) {
            std::vector<std::filesystem::path> files;
            for (const auto& e : std::filesystem::directory_iterator(folder))
                if (e.is_regular_file() && isProjectFile(e.path())) files.push_back(e.path());
            for (auto _ : st) {
                std::size_t bytes = 0;
                for (const auto& f : files) {
                    std::ifstream in(f, std::ios::binary);
                    bytes += std::string(std::istreambuf_iterator<char>(in), {}).size();
                }
                benchmark::DoNotOptimize(bytes);
            }
        });
    })->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("BM_RealProjectInitialize", [folder](benchmark::State& state) {
        onRealProject(state, folder, [](benchmark::State& st, RealProject&) {
            for (auto _ : st) quorvix::basGlobal::ProjectInitialize(true);
        });
    })->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("BM_RealProjectRefreshUnchanged", [folder](benchmark::State& state) {
        onRealProject(state, folder, [](benchmark::State& st, RealProject&) {
            quorvix::basGlobal::ProjectInitialize(true);
            for (auto _ : st) quorvix::basGlobal::ProjectRefresh(false);
        });
    })->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("BM_RealProjectRefreshOneModuleChanged", [folder](benchmark::State& state) {
        onRealProject(state, folder, [](benchmark::State& st, RealProject& p) {
            if (!p.firstStd) {
                st.SkipWithError("no standard module");
                return;
            }
            // A comment line of our own at the end, whose length alternates so that every
            // refresh sees a change.
            p.firstStd->InsertLines(p.firstStd->CountOfLines() + 1, "' end");
            quorvix::basGlobal::ProjectInitialize(true);
            bool longer = false;
            for (auto _ : st) {
                longer = !longer;
                p.firstStd->ReplaceLine(p.firstStd->CountOfLines(), longer ? "' the end" : "' end");
                quorvix::basGlobal::ProjectRefresh(false);
            }
        });
    })->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
