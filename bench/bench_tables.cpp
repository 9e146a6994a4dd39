// links: Quorvix
// Costs of the symbol-table build and refresh on a large project: 200
// standard modules of 500 lines each, every declaration form, plus the VBA
// library; a refresh with nothing changed and with one module edited.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Machine.h"
#include "platform/vb/App.h"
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

}  // namespace
