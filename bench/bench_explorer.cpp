// links: Quorvix
// The code explorer's tree of one large project: N standard modules of 40
// procedures each (500 modules: 20,000 procedures, a quarter of them property
// procedures), built as a rebuild builds it (components with their
// placeholders), and built with every component opened, so that every line's
// procedure is asked for and every item has its node. Beside them, the floor:
// reading the same modules' text from their files once.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "src/base/basGlobal.h"
#include "src/windows/docCodeExplorer.h"

namespace {

constexpr int kProcsPerModule = 40;

std::string explorerBenchModule(int m) {
    const std::string s = std::to_string(m);
    std::string out = "Option Explicit\r\nPrivate mValue" + s + " As Long\r\n\r\n";
    for (int i = 0; i < kProcsPerModule; ++i) {
        const std::string n = s + "_" + std::to_string(i);
        switch (i % 4) {
            case 0:
                out += "' Works on item " + n + ".\r\nPublic Sub Work" + n +
                       "(ByVal a As Long)\r\n    Dim t As Long\r\n    t = a * 2\r\nEnd Sub\r\n\r\n";
                break;
            case 1:
                out += "Public Function Calc" + n + "(a As Long) As Long\r\n    Calc" + n +
                       " = a + 1\r\nEnd Function\r\n\r\n";
                break;
            case 2:
                out += "Public Property Get Value" + n + "() As Long\r\n    Value" + n + " = mValue" + s +
                       "\r\nEnd Property\r\n\r\n";
                break;
            default:
                out += "Public Property Let Value" + s + "_" + std::to_string(i - 1) +
                       "(ByVal v As Long)\r\n    mValue" + s + " = v\r\nEnd Property\r\n\r\n";
                break;
        }
    }
    return out;
}

// A session with the project open and its module files on disk.
struct ExplorerBenchProject {
    explicit ExplorerBenchProject(int modules) {
        folder = std::filesystem::temp_directory_path() / ("qvbench-explorer-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        vbe = vbide::startVBE();
        auto project = vbe->VBProjects()->addProject("Bench", "");
        for (int m = 0; m < modules; ++m) {
            const std::string code = explorerBenchModule(m);
            auto file = folder / ("Module" + std::to_string(m) + ".bas");
            std::ofstream(file, std::ios::binary) << code;
            files.push_back(file);
            auto component = project->VBComponents()->Add(vbide::vbext_ct_StdModule);
            component->Name("Module" + std::to_string(m));
            component->CodeModule()->AddFromString(code);
        }
        quorvix::basGlobal::globals().gVBE = vbe;
    }
    ~ExplorerBenchProject() {
        quorvix::basGlobal::globals().gVBE.reset();
        vbe.reset();
        vbide::stopVBE();
        std::filesystem::remove_all(folder);
    }
    platform::Machine machine;
    std::filesystem::path folder;
    std::vector<std::filesystem::path> files;
    std::shared_ptr<vbide::VBE> vbe;
};

void explorerBenchCounters(benchmark::State& state) {
    state.counters["procedures"] = static_cast<double>(state.range(0) * kProcsPerModule);
    state.SetItemsProcessed(state.iterations() * state.range(0));  // modules per second
}

void BM_ExplorerReadModulesFloor(benchmark::State& state) {
    ExplorerBenchProject p(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const auto& file : p.files) {
            std::ifstream in(file, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            bytes += text.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    explorerBenchCounters(state);
}

void BM_ExplorerBuildTree(benchmark::State& state) {
    ExplorerBenchProject p(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto explorer = std::make_shared<quorvix::docCodeExplorer>();
        explorer->Initialize(true);
        benchmark::DoNotOptimize(explorer->tvProject.Nodes().Count());
        state.PauseTiming();
        ui::Unload(*explorer);
        explorer.reset();
        state.ResumeTiming();
    }
    explorerBenchCounters(state);
}

void BM_ExplorerBuildTreeAllItems(benchmark::State& state) {
    ExplorerBenchProject p(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto explorer = std::make_shared<quorvix::docCodeExplorer>();
        explorer->Initialize(true);
        std::vector<ui::Node*> components;
        for (auto& node : explorer->tvProject.Nodes())
            if (!node.Tag().isEmpty() && vb::CStr(node.Tag()) == "CodeModule") components.push_back(&node);
        for (ui::Node* node : components) node->Expanded(true);
        if (explorer->tvProject.Nodes().Count() < state.range(0) * kProcsPerModule * 3 / 4)
            state.SkipWithError("the items are missing");
        state.PauseTiming();
        ui::Unload(*explorer);
        explorer.reset();
        state.ResumeTiming();
    }
    explorerBenchCounters(state);
}

}  // namespace

BENCHMARK(BM_ExplorerReadModulesFloor)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExplorerBuildTree)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExplorerBuildTreeAllItems)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);
