// links: Quorvix
// Templates whose includes fan out: the procedure header template checked
// and filled as a builder asks for it before it writes (HeaderTemplateRefusal,
// then HeaderTemplateGet). A fan-out of `levels` files, each including the
// next ten times, ends in a one-line file: three levels make a header of
// 1,000 lines, six would make a million, far past the 65,534 lines a module
// holds, and are refused as soon as the bound is passed, no slower than a
// header that fits. Beside them a header of 54,934 lines just within the
// bound (30 x 30 includes of 61 lines), filled whole.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Machine.h"
#include "platform/vb/App.h"
#include "src/base/modCodeFolders.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/editor/basGlobal_templates.h"
#include "src/resources/Resources.h"

namespace {

struct TemplateBenchSession {
    TemplateBenchSession() {
        vb::App().Path = "C:\\Program Files\\Quorvix";
        quorvix::resources::install();
        quorvix::modIniVarsQuorvan::SettingsDefaultsSet();
    }
    void put(const std::string& winPath, const std::string& text) {
        const std::filesystem::path file = machine.resolve(winPath).value();
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string inAddin(const std::string& name) const { return std::string("C:\\Program Files\\Quorvix\\") + name; }
    platform::Machine machine;
};

void templateBenchRun(benchmark::State& state, TemplateBenchSession& s, bool refused) {
    s.put(quorvix::modCodeFolders::ProcedureHeaderFile(), "' header\r\n{INCLUDE inc\\F0.txt}\r\n");
    for (auto _ : state) {
        const bool said = !quorvix::basGlobal::HeaderTemplateRefusal(quorvix::basGlobal::kItemKindProcedure).empty();
        if (said != refused) state.SkipWithError(refused ? "the header was not refused" : "the header was refused");
        const std::string header =
            quorvix::basGlobal::HeaderTemplateGet(quorvix::basGlobal::kItemKindProcedure, "Calc", "");
        benchmark::DoNotOptimize(header.size());
    }
}

// Ten includes a level, `levels` levels.
void BM_TemplateIncludeFanOut(benchmark::State& state) {
    TemplateBenchSession s;
    const int levels = static_cast<int>(state.range(0));
    for (int i = 0; i < levels; ++i) {
        std::string text;
        for (int k = 0; k < 10; ++k) text += "{INCLUDE inc\\F" + std::to_string(i + 1) + ".txt}";
        s.put(s.inAddin("inc\\F" + std::to_string(i) + ".txt"), text);
    }
    s.put(s.inAddin("inc\\F" + std::to_string(levels) + ".txt"), "' leaf line");
    templateBenchRun(state, s, levels > 4);
}

// 30 x 30 includes of a file of 61 lines: 54,934 lines with the header's own.
void BM_TemplateHeaderNearTheBound(benchmark::State& state) {
    TemplateBenchSession s;
    std::string g0, g1, g2;
    for (int i = 0; i < 30; ++i) g0 += "{INCLUDE inc\\F1.txt}", g1 += "{INCLUDE inc\\F2.txt}";
    for (int i = 0; i < 61; ++i) g2 += "' g\r\n";
    s.put(s.inAddin("inc\\F0.txt"), g0);
    s.put(s.inAddin("inc\\F1.txt"), g1);
    s.put(s.inAddin("inc\\F2.txt"), g2);
    templateBenchRun(state, s, false);
}

}  // namespace

BENCHMARK(BM_TemplateIncludeFanOut)->Arg(3)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TemplateHeaderNearTheBound)->Unit(benchmark::kMillisecond);
