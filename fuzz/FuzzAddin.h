#pragma once
// The add-in for the fuzz programs of its readers: installed in
// "C:\Program Files\Quorvix" with its resources, default settings, the usual
// data-type prefixes and the keyword table, and given the editor as a
// connection gives it (gVBE). Set up once; beginInput() clears what an input
// leaves behind in the session (the reports, the Immediate window, the
// project's symbol tables).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/FuzzEditor.h"
#include "platform/vb/App.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/clsPrefix.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_prefix.h"
#include "src/model/Vx_ProcDefs.h"
#include "src/model/basGlobal_tables.h"
#include "src/resources/Resources.h"

namespace qvfuzz {

inline const std::string kAddinFolder = "C:\\Program Files\\Quorvix";

// The Linux path of the add-in's folder.
inline std::filesystem::path addinFolder() {
    return machine().home() / "C" / "Program Files" / "Quorvix";
}

inline void addinReady() {
    static const bool ready = [] {
        vbe();
        vb::App().Path = kAddinFolder;
        std::filesystem::create_directories(addinFolder());
        quorvix::resources::install();
        quorvix::modIniVarsQuorvan::SettingsDefaultsSet();
        auto& table = quorvix::basGlobal::prefixGlobals().gTypePrefixes;
        table.Clear();
        table.AddRow({"String", "str", "s", "", ""});
        table.AddRow({"Long", "lng", "", "", ""});
        table.AddRow({"Currency", "cur", "", "", ""});
        table.AddRow({"Integer", "int", "", "", ""});
        quorvix::basGlobal::PrefixesCollectionsCreate();
        quorvix::basGlobal::KeywordsInit();
        quorvix::basGlobal::globals().gVBE = vbe();
        return true;
    }();
    (void)ready;
}

// With QVFUZZ_REPORTS set in the environment, the error reports of each
// input are printed (an input replayed alone shows what the add-in reported).
inline void printReports() {
    static const bool wanted = std::getenv("QVFUZZ_REPORTS") != nullptr;
    if (!wanted) return;
    for (const auto& r : quorvix::basErrHandler::reportLog()) std::fprintf(stderr, "report: %s\n", r.c_str());
    const std::string text = quorvix::basGlobal::globals().gImmediateLog + vbe()->immediateText();
    if (!text.empty()) std::fprintf(stderr, "immediate: %s\n", text.c_str());
}

// A fresh project (see freshProject) with empty project tables, nothing
// reported yet and an empty Immediate window.
inline std::shared_ptr<vbide::VBProject> beginInput(const std::string& host = "") {
    addinReady();
    static const bool printAtExit = (std::atexit(printReports), true);
    (void)printAtExit;
    printReports();
    auto project = freshProject(host);
    auto& t = quorvix::basGlobal::symbolTables();
    t.gProjProcs = std::make_shared<quorvix::ProcDefList>();
    t.gProjVariables = std::make_shared<quorvix::VariableList>();
    t.gProjConstants = std::make_shared<quorvix::ConstantList>();
    t.gProjEnums = std::make_shared<quorvix::EnumList>();
    t.gProjTypes = std::make_shared<quorvix::TypeList>();
    t.lengthMemo.clear();
    quorvix::basErrHandler::reportLogClear();
    quorvix::basGlobal::globals().gImmediateLog.clear();
    vbe()->clearImmediate();
    return project;
}

}  // namespace qvfuzz
