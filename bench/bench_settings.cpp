// links: Quorvix
// Reading INI files: the profile functions as the settings model calls them
// (the section names, then each section's lines), the settings model reading
// a whole file, and the add-in's connection at the editor's start-up with a
// settings file of about 1 MB. Each with files of growing size: the time per
// byte ("bytes_per_second") should stay level, the file being read once,
// however its bytes are spread over sections and keys. Beside them, the
// floor: reading the same file's bytes once. And writing them: the Settings
// dialog's OK and a first start with a settings file holding many sections
// of other tools, each writing the file once: the time grows with the
// file's size, never with its square.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/Extensibility.h"
#include "platform/core/Machine.h"
#include "platform/vb/App.h"
#include "platform/vbide/VBE.h"
#include "platform/win/Profile.h"
#include "src/base/Vx_IniFile.h"
#include "src/base/basGlobal.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/commands/frmSettings.h"
#include "src/connect/Connect.h"

namespace {

const std::string kAddinFolder = "C:\\Program Files\\Quorvix";

// `sections` sections of `keys` keys each, as a user's settings file holds
// them.
std::string settingsBenchText(long sections, long keys) {
    std::string out;
    for (long s = 0; s < sections; ++s) {
        out += "[Section " + std::to_string(s) + "]\r\n";
        for (long k = 0; k < keys; ++k) out += "Key " + std::to_string(k) + "=Value " + std::to_string(s) + "\r\n";
        out += "\r\n";
    }
    return out;
}

std::filesystem::path settingsBenchPut(const platform::Machine& machine, const std::string& winPath,
                                       const std::string& bytes, bool append = false) {
    auto native = machine.resolve(winPath);
    std::filesystem::create_directories(native->parent_path());
    std::ofstream(*native, std::ios::binary | (append ? std::ios::app : std::ios::trunc)) << bytes;
    return *native;
}

std::string settingsBenchRead(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A list through the profile functions' buffer contract, as the settings
// model asks: from 1024 bytes, twice the count while it comes back cut.
template <class Call>
std::size_t settingsBenchList(Call call) {
    win::DWORD size = 1024;
    for (;;) {
        std::string buffer(size, '\0');
        const win::DWORD count = call(buffer.data(), size);
        if (count != size - 2) return count;
        size = count * 2;
    }
}

// Arguments: sections, keys per section.
void settingsBenchArgs(benchmark::internal::Benchmark* b) {
    for (long sections : {2500L, 10000L, 40000L}) b->Args({sections, 1});
    for (long keys : {25000L, 100000L, 400000L}) b->Args({1, keys});
}

void BM_SettingsReadFloor(benchmark::State& state) {
    platform::Machine machine;
    const std::string text = settingsBenchText(state.range(0), state.range(1));
    const auto file = settingsBenchPut(machine, "C:\\Bench\\settings.ini", text);
    for (auto _ : state) benchmark::DoNotOptimize(settingsBenchRead(file).size());
    state.SetBytesProcessed(state.iterations() * static_cast<long>(text.size()));
}

// The section names, then every section's lines, each through its own call.
void BM_SettingsProfileFunctions(benchmark::State& state) {
    platform::Machine machine;
    const std::string file = "C:\\Bench\\settings.ini";
    const std::string text = settingsBenchText(state.range(0), state.range(1));
    settingsBenchPut(machine, file, text);
    for (auto _ : state) {
        std::string names(1, '\0');
        const auto count = settingsBenchList([&](char* buffer, win::DWORD size) {
            const auto n = win::GetPrivateProfileSectionNamesA(buffer, size, file);
            if (n != size - 2) names.assign(buffer, n);
            return n;
        });
        std::size_t lines = 0;
        for (std::size_t at = 0; at < count;) {
            const std::string section = names.c_str() + at;
            at += section.size() + 1;
            lines += settingsBenchList([&](char* buffer, win::DWORD size) {
                return win::GetPrivateProfileSectionA(section, buffer, size, file);
            });
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(text.size()));
}

// The settings model reading the whole file (Vx_IniFile.Name).
void BM_SettingsIniFileModel(benchmark::State& state) {
    platform::Machine machine;
    const std::string file = "C:\\Bench\\settings.ini";
    const std::string text = settingsBenchText(state.range(0), state.range(1));
    settingsBenchPut(machine, file, text);
    for (auto _ : state) {
        auto ini = std::make_shared<quorvix::Vx_IniFile>();
        ini->Name(file);
        benchmark::DoNotOptimize(ini->Count());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(text.size()));
}

// The add-in connected at the editor's start-up and disconnected, with its
// settings file complete (no start-up question) and grown by other sections
// to about `range(0)` KB.
void BM_SettingsStartWithLargeFile(benchmark::State& state) {
    platform::Machine machine;
    vb::App().Path = kAddinFolder;
    std::filesystem::create_directories(*machine.resolve(kAddinFolder));
    auto& g = quorvix::basGlobal::globals();
    g.settingsDialogShow = [] {};
    // A first load writes every setting with its default; a developer's name
    // makes a later start ask nothing.
    bool ask = false;
    quorvix::modIniVarsQuorvan::InitializeGlobalVars(ask);
    const std::string settings = kAddinFolder + "\\qrnusr.ini";
    win::WritePrivateProfileStringA("Developer", "Developer", "Bench", settings);
    const auto file = *machine.resolve(settings);
    const long target = state.range(0) * 1024;
    std::string more;
    for (long s = 0; static_cast<long>(std::filesystem::file_size(file) + more.size()) < target; ++s)
        more += "[Tool " + std::to_string(s) + "]\r\nWindow=1\r\nPosition=10,20,300,400\r\n";
    settingsBenchPut(machine, settings, more, true);
    const std::string before = settingsBenchRead(file);

    auto vbe = vbide::startVBE();
    for (auto _ : state) {
        auto addin = std::make_shared<quorvix::Connect>();
        std::vector<vb::Variant> custom;
        addin->OnConnection(vbe, com::ext_cm_Startup, nullptr, custom);
        addin->OnDisconnection(com::ext_dm_HostShutdown, custom);
    }
    if (settingsBenchRead(file) != before) state.SkipWithError("the start changed the settings file");
    state.SetBytesProcessed(state.iterations() * static_cast<long>(before.size()));
    vbe.reset();
    vbide::stopVBE();
}

// A settings file of the add-in's holding, beside its own sections,
// `sections` sections of other tools (the add-in reads and writes them back
// as they are).
std::string settingsBenchOthers(long sections) {
    std::string more;
    for (long s = 0; s < sections; ++s)
        more += "[Tool " + std::to_string(s) + "]\r\nWindow=1\r\nPosition=10,20,300,400\r\n";
    return more;
}

// The Settings dialog's OK: every setting stored from the dialog's
// controls, then the settings read again; the settings file holds range(0)
// sections of other tools. The file is written once, whatever it holds.
void BM_SettingsOkWithOtherSections(benchmark::State& state) {
    platform::Machine machine;
    vb::App().Path = kAddinFolder;
    std::filesystem::create_directories(*machine.resolve(kAddinFolder));
    quorvix::basGlobal::globals().settingsDialogShow = [] {};
    bool ask = false;
    quorvix::modIniVarsQuorvan::InitializeGlobalVars(ask);
    const std::string settings = kAddinFolder + "\\qrnusr.ini";
    settingsBenchPut(machine, settings, settingsBenchOthers(state.range(0)), true);
    const auto file = *machine.resolve(settings);
    auto form = std::make_shared<quorvix::frmSettings>();
    quorvix::modIniVarsQuorvan::Form_Load_Settings(*form);
    long n = 0;
    for (auto _ : state) {
        form->txtOrganization.Text("Org " + std::to_string(++n));
        quorvix::modIniVarsQuorvan::Form_Save_Settings(*form);
    }
    if (settingsBenchRead(file).find("Organization=Org " + std::to_string(n) + "\r\n") == std::string::npos)
        state.SkipWithError("the setting was not stored");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A first start: the settings file holds only range(0) sections of other
// tools, and every setting of the add-in is written into it with its
// default. The file is written once.
void BM_SettingsFirstStartWithOtherSections(benchmark::State& state) {
    platform::Machine machine;
    vb::App().Path = kAddinFolder;
    std::filesystem::create_directories(*machine.resolve(kAddinFolder));
    quorvix::basGlobal::globals().settingsDialogShow = [] {};
    const std::string settings = kAddinFolder + "\\qrnusr.ini";
    const std::string others = settingsBenchOthers(state.range(0));
    std::filesystem::path file;
    for (auto _ : state) {
        state.PauseTiming();
        file = settingsBenchPut(machine, settings, others);
        state.ResumeTiming();
        bool ask = false;
        quorvix::modIniVarsQuorvan::InitializeGlobalVars(ask);
    }
    if (settingsBenchRead(file).find("\r\nBase Folder=") == std::string::npos)
        state.SkipWithError("the settings were not written");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_SettingsOkWithOtherSections)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsFirstStartWithOtherSections)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsReadFloor)->Apply(settingsBenchArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsProfileFunctions)->Apply(settingsBenchArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsIniFileModel)->Apply(settingsBenchArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsStartWithLargeFile)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
