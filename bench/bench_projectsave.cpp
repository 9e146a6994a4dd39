// A save of a large project nobody changed: the project file names 540
// components in four subfolders (420,000 lines in all), as a large project is
// kept. Opened once, then saved in place again and again: the save reads what
// each file holds, finds every file holding what it would write, and writes
// nothing (checked: no file is put in place anew). Target: under 0.3 s.

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Machine.h"
#include "platform/vb/Error.h"
#include "platform/vbide/ProjectFolder.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"

namespace {

namespace fs = std::filesystem;

constexpr long kComponents = 540;
constexpr long kLines = 420000;

struct BigProject {
    BigProject() {
        folder = fs::temp_directory_path() / ("qvbench-projectsave-" + std::to_string(::getpid()));
        const char* subfolders[] = {"Modules", "Classes", "Shared", "Forms Code"};
        for (const char* sub : subfolders) fs::create_directories(folder / sub);
        std::string vbp = "Type=Exe\r\n";
        const long body = kLines / kComponents;
        for (long i = 0; i < kComponents; ++i) {
            const bool cls = i % 3 == 1;
            const std::string name = (cls ? "cItem" : "basPart") + std::to_string(i);
            const std::string sub = subfolders[i % 4];
            const std::string file = sub + "\\" + name + (cls ? ".cls" : ".bas");
            vbp += (cls ? "Class=" : "Module=") + name + "; " + file + "\r\n";
            std::string text = cls ? "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n" : "";
            text += "Attribute VB_Name = \"" + name + "\"\r\nOption Explicit\r\n";
            for (long p = 0; p < body / 4; ++p)
                text += "Public Sub P" + std::to_string(p) + "()\r\n    Debug.Print \"" + name + "\", " +
                        std::to_string(p) + "\r\n    DoEvents\r\nEnd Sub\r\n";
            std::ofstream(folder / sub / (name + (cls ? ".cls" : ".bas")), std::ios::binary) << text;
        }
        vbp += "Name=\"Big\"\r\n";
        std::ofstream(folder / "Big.vbp", std::ios::binary) << vbp;
    }
    ~BigProject() { fs::remove_all(folder); }
    fs::path folder;
};

ino_t inodeOf(const fs::path& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_ino;
}

void BM_SaveLargeProjectUnchanged(benchmark::State& state) {
    platform::Machine machine;
    BigProject big;
    auto vbe = vbide::startVBE();
    auto project = vbide::openProjectFolder(*vbe, big.folder);
    if (project->VBComponents()->Count() != kComponents) state.SkipWithError("the project did not open whole");
    const auto vbp = inodeOf(big.folder / "Big.vbp");
    const auto first = inodeOf(big.folder / "Modules" / "basPart0.bas");
    for (auto _ : state) {
        try {
            vbide::saveProjectFolder(*project, big.folder);
        } catch (const vb::Error& e) {
            state.SkipWithError(e.Description().c_str());
            break;
        }
    }
    if (inodeOf(big.folder / "Big.vbp") != vbp || inodeOf(big.folder / "Modules" / "basPart0.bas") != first)
        state.SkipWithError("a save of nothing changed wrote a file");
    state.SetItemsProcessed(state.iterations() * kComponents);
    vbe->VBProjects()->Remove(project);
    project.reset();
    vbe.reset();
    vbide::stopVBE();
}

}  // namespace

BENCHMARK(BM_SaveLargeProjectUnchanged)->Unit(benchmark::kMillisecond);
