#pragma once
// The add-in for the fuzz programs of its readers: installed in
// "C:\Program Files\Quorvix" with its resources, default settings, the usual
// data-type prefixes and the keyword table, and given the editor as a
// connection gives it (gVBE). Set up once; beginInput() clears what an input
// leaves behind in the session (the reports, the Immediate window, the
// project's symbol tables).

#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/FuzzEditor.h"
#include "platform/vb/App.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_prefix.h"
#include "src/editor/clsPrefix.h"
#include "src/model/Vx_ProcDefs.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/modelReport.h"
#include "src/resources/Resources.h"
#include "src/shell/basGlobal.h"
#include "src/shell/modIniVarsQuorvan.h"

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

// A fresh project (see freshProject) with empty project tables, nothing
// reported yet and an empty Immediate window.
inline std::shared_ptr<vbide::VBProject> beginInput(const std::string& host = "") {
    addinReady();
    auto project = freshProject(host);
    auto& t = quorvix::basGlobal::symbolTables();
    t.gProjProcs = std::make_shared<quorvix::ProcDefList>();
    t.gProjVariables = std::make_shared<quorvix::VariableList>();
    t.gProjConstants = std::make_shared<quorvix::ConstantList>();
    t.gProjEnums = std::make_shared<quorvix::EnumList>();
    t.gProjTypes = std::make_shared<quorvix::TypeList>();
    t.lengthMemo.clear();
    quorvix::model::reportLogClear();
    quorvix::basGlobal::globals().gImmediateLog.clear();
    vbe()->clearImmediate();
    return project;
}

}  // namespace qvfuzz
