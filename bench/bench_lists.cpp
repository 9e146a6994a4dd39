// links: Quorvix
// The lists that grow with the user's code, each at two sizes four times
// apart: their time grows with the code, no faster.
//   - Insert Variable and Select Case, as the menu runs them, over N module
//     variables in one module, over N spread over 400 modules (the project's
//     public variables), and over N local Dims of the caret's procedure: the
//     dialog's list filled with every name once.
//   - The Line of Code Builder, as the menu opens it, over a module of N
//     procedures: its sorted procedure list filled.
//   - Opening a project folder whose .vbp names N modules: N lines naming
//     files that are not there, and N real module files.
//   - Opening a project file naming 540 components in four subfolders
//     (modules, classes, forms, user controls with their .ctx), 420,000
//     lines of code in all, as large projects keep their trees: under 1 s.
//   - Opening and saving (in place, one module changed) a folder of N
//     modules as users' folders hold them: besides the N files, a copy of
//     every fourth ("M4 - Copy.bas"), a symbolic link to every fourth and a
//     hard link to every eighth.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/core/User.h"
#include "platform/ui/Form.h"
#include "platform/vb/App.h"
#include "platform/vb/Error.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/ProjectFolder.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "src/base/basGlobal.h"
#include "src/builders/classes/frmCodeLineTLI.h"
#include "src/commands/basCommands.h"
#include "src/commands/basQuorvan.h"
#include "src/commands/frmSelectFromList.h"
#include "src/connect/frmTimer.h"

namespace {

// The user looks at each dialog as it opens (`seen`) and closes it, and
// answers OK: what is timed is the dialog's making and filling.
class ListsBenchUser : public platform::User {
public:
    int msgBox(const platform::MsgBoxRequest&) override { return 1; }
    std::optional<std::string> inputBox(const platform::InputBoxRequest&) override { return std::nullopt; }
    void modalForm(ui::Form& form) override {
        if (seen) seen(form);
        ui::Unload(form);
    }
    void modelessForm(ui::Form& form) override {
        if (seen) seen(form);
        ui::Unload(form);
    }
    std::optional<platform::FileDialogResult> fileDialog(const platform::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> folderDialog(const platform::FolderDialogRequest&) override { return std::nullopt; }
    std::function<void(ui::Form&)> seen;
};

// A session with the given modules, the caret on the blank line in the body
// of the last module's last procedure.
struct ListsBenchSession {
    explicit ListsBenchSession(const std::vector<std::string>& modules) {
        platform::setCurrentUser(&user);
        vb::App().Path = "C:\\Program Files\\Quorvix";
        vbe = vbide::startVBE();
        auto project = vbe->VBProjects()->addProject("Bench", "");
        std::shared_ptr<vbide::VBComponent> last;
        for (std::size_t m = 0; m < modules.size(); ++m) {
            last = project->VBComponents()->Add(vbide::vbext_ct_StdModule);
            last->Name("basBench" + std::to_string(m));
            last->CodeModule()->AddFromString(modules[m]);
        }
        // The timer form the Select Case commands hand the dialog to; loaded
        // before the code pane shows, which keeps the editor active.
        timer = std::make_shared<quorvix::frmTimer>();
        ui::Load(*timer);
        module = last->CodeModule();
        pane = last->codePane(true);
        pane->Show();
        long caret = module->CountOfLines();
        while (caret > 1 && module->Lines(caret, 1) != "End Sub") --caret;
        --caret;
        pane->SetSelection(caret, 5, caret, 5);
        auto& g = quorvix::basGlobal::globals();
        g.gVBE = vbe;
    }
    ~ListsBenchSession() {
        ui::Unload(*timer);
        timer.reset();
        quorvix::basGlobal::globals().gVBE.reset();
        pane.reset();
        module.reset();
        vbe.reset();
        vbide::stopVBE();
        platform::setCurrentUser(nullptr);
    }
    platform::Machine machine;
    ListsBenchUser user;
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::CodeModule> module;
    std::shared_ptr<vbide::CodePane> pane;
    std::shared_ptr<quorvix::frmTimer> timer;
};

std::string listsBenchProcedure(const std::string& dims) {
    return "Public Sub Work()\r\n" + dims + "    Debug.Print 1\r\n\r\nEnd Sub\r\n";
}

// N module variables in one module, or spread over `modules` modules, or
// (local) N Dims in the caret's procedure.
std::vector<std::string> listsBenchVariables(long n, long modules, bool local) {
    std::vector<std::string> out;
    for (long m = 0; m < modules; ++m) {
        std::string code = "Option Explicit\r\n", dims;
        for (long i = 0; i < n / modules; ++i) {
            const std::string name = "v" + std::to_string(m) + "_" + std::to_string(i);
            if (local)
                dims += "    Dim " + name + " As Long\r\n";
            else
                code += "Public " + name + " As Long\r\n";
        }
        out.push_back(code + listsBenchProcedure(dims));
    }
    return out;
}

void listsBenchSelectList(benchmark::State& state, const char* command, long modules, bool local) {
    ListsBenchSession s(listsBenchVariables(state.range(0), modules, local));
    int listed = 0;
    s.user.seen = [&](ui::Form& form) {
        if (auto* dialog = dynamic_cast<quorvix::frmSelectFromList*>(&form)) listed = dialog->lstList.ListCount();
    };
    for (auto _ : state) {
        listed = 0;
        std::string dataType;
        quorvix::basQuorvan::QuorvanHandle(command, dataType);
        // Each name once, and the dialog's own entries.
        if (listed < state.range(0)) state.SkipWithError("the list is short");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_InsertVariableModuleVariables(benchmark::State& state) {
    listsBenchSelectList(state, "Insert Variable", 1, false);
}
void BM_InsertVariableSpreadOver400Modules(benchmark::State& state) {
    listsBenchSelectList(state, "Insert Variable", 400, false);
}
void BM_InsertVariableLocalDims(benchmark::State& state) {
    listsBenchSelectList(state, "Insert Variable", 1, true);
}
void BM_SelectCaseModuleVariables(benchmark::State& state) {
    listsBenchSelectList(state, "Select Case", 1, false);
}

void BM_CodeLineBuilderProcedures(benchmark::State& state) {
    std::string code = "Option Explicit\r\n";
    for (long i = 0; i < state.range(0); ++i) {
        const std::string name = "F" + std::to_string(i);
        code += "Public Function " + name + "(ByVal a As Long) As Long\r\n    " + name + " = a\r\nEnd Function\r\n";
    }
    ListsBenchSession s({code + listsBenchProcedure("")});
    auto& g = quorvix::basGlobal::globals();
    g.gSettings[36] = "True";  // the builder opens on the current project's procedures
    auto& builder = ui::defaultInstance<quorvix::frmCodeLineTLI>();
    int listed = 0;
    s.user.seen = [&](ui::Form& form) {
        if (auto* shown = dynamic_cast<quorvix::frmCodeLineTLI*>(&form)) listed = shown->lstProcs.ListCount();
    };
    for (auto _ : state) {
        listed = 0;
        quorvix::basCommands::FormOpen(std::static_pointer_cast<ui::Form>(builder.shared_from_this()), true, true,
                                       std::string(), true, std::string(), false, -1);
        if (listed < state.range(0)) state.SkipWithError("the procedure list is short");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A folder of N .vbp module lines; with files, each a module file of its own;
// with copies and links, those of some files beside them.
struct ListsBenchFolder {
    ListsBenchFolder(long n, bool files, bool copiesAndLinks = false) {
        folder = std::filesystem::temp_directory_path() /
                 ("qvbench-lists-" + std::to_string(::getpid()) + "-" + std::to_string(n));
        std::filesystem::create_directories(folder);
        std::string vbp = "Type=Exe\r\nName=\"Big\"\r\n";
        for (long i = 0; i < n; ++i) {
            const std::string name = "M" + std::to_string(i);
            vbp += "Module=" + name + "; " + name + ".bas\r\n";
            if (files)
                std::ofstream(folder / (name + ".bas"), std::ios::binary)
                    << "Attribute VB_Name = \"" << name << "\"\r\nOption Explicit\r\nPublic Sub S" << i
                    << "()\r\n    Debug.Print " << i << "\r\nEnd Sub\r\n";
        }
        std::ofstream(folder / "Big.vbp", std::ios::binary) << vbp;
        if (!copiesAndLinks) return;
        for (long i = 0; i < n; i += 4) {
            const auto file = folder / ("M" + std::to_string(i) + ".bas");
            std::filesystem::copy_file(file, folder / ("M" + std::to_string(i) + " - Copy.bas"));
            std::filesystem::create_symlink(file.filename(), folder / ("Link" + std::to_string(i) + ".bas"));
            if (i % 8 == 0) std::filesystem::create_hard_link(file, folder / ("Hard" + std::to_string(i) + ".bas"));
        }
    }
    ~ListsBenchFolder() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

void listsBenchOpen(benchmark::State& state, bool files) {
    platform::Machine machine;
    ListsBenchFolder f(state.range(0), files);
    auto vbe = vbide::startVBE();
    for (auto _ : state) {
        std::vector<vbide::FolderProblem> problems;
        auto project = vbide::openProjectFolder(*vbe, f.folder, "", &problems);
        const auto opened = static_cast<long>(project->VBComponents()->Count());
        if ((files ? opened : static_cast<long>(problems.size())) != state.range(0))
            state.SkipWithError("the project did not open as the folder holds it");
        vbe->VBProjects()->Remove(project);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    vbe.reset();
    vbide::stopVBE();
}

void BM_OpenProjectMissingFiles(benchmark::State& state) {
    listsBenchOpen(state, false);
}
void BM_OpenProjectModules(benchmark::State& state) {
    listsBenchOpen(state, true);
}

// Open, and save in place with one module changed, a folder of N modules
// with copies and links: each file read once, each module saved to a file of
// its own.
void BM_OpenProjectCopiesAndLinks(benchmark::State& state) {
    platform::Machine machine;
    ListsBenchFolder f(state.range(0), true, true);
    auto vbe = vbide::startVBE();
    for (auto _ : state) {
        auto project = vbide::openProjectFolder(*vbe, f.folder);
        if (project->VBComponents()->Count() < state.range(0))
            state.SkipWithError("the project did not open as the folder holds it");
        vbe->VBProjects()->Remove(project);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    vbe.reset();
    vbide::stopVBE();
}

void BM_SaveProjectCopiesAndLinks(benchmark::State& state) {
    platform::Machine machine;
    ListsBenchUser user;
    platform::setCurrentUser(&user);
    ListsBenchFolder f(state.range(0), true, true);
    auto vbe = vbide::startVBE();
    auto project = vbide::openProjectFolder(*vbe, f.folder);
    long edits = 0;
    for (auto _ : state) {
        project->VBComponents()->Item(1)->CodeModule()->InsertLines(1, "' edit " + std::to_string(++edits));
        try {
            vbide::saveProjectFolder(*project, f.folder);
        } catch (const vb::Error& e) {
            state.SkipWithError(e.Description().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    vbe->VBProjects()->Remove(project);
    project.reset();
    vbe.reset();
    vbide::stopVBE();
    platform::setCurrentUser(nullptr);
}

// 540 components of about 778 lines each, in Modules, Classes, Forms and
// Controls, named by the project file as "Modules\M0.bas" ...
struct ListsBenchTree {
    ListsBenchTree() {
        folder = std::filesystem::temp_directory_path() / ("qvbench-tree-" + std::to_string(::getpid()));
        std::string vbp = "Type=Exe\r\nName=\"Tree\"\r\n";
        std::string body;
        for (long p = 0; p < 112; ++p)  // 7 lines each: 784 lines a module
            body += "Public Function F" + std::to_string(p) +
                    "(ByVal a As Long) As Long\r\n    Dim b As Long\r\n"
                    "    b = a * 2\r\n    If b > 10 Then b = 10\r\n    F" +
                    std::to_string(p) + " = b\r\nEnd Function\r\n\r\n";
        for (long i = 0; i < 540; ++i) {
            const auto kind = i % 4;
            const std::string name = std::string(kind == 0   ? "M"
                                                 : kind == 1 ? "C"
                                                 : kind == 2 ? "F"
                                                             : "U") +
                                     std::to_string(i);
            const char* sub = kind == 0 ? "Modules" : kind == 1 ? "Classes" : kind == 2 ? "Forms" : "Controls";
            const char* ext = kind == 0 ? ".bas" : kind == 1 ? ".cls" : kind == 2 ? ".frm" : ".ctl";
            std::filesystem::create_directories(folder / sub);
            std::string text;
            if (kind == 1) text = "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n";
            if (kind >= 2)
                text = std::string("VERSION 5.00\r\nBegin ") + (kind == 2 ? "VB.Form " : "VB.UserControl ") + name +
                       " \r\n   ClientHeight    =   3000\r\n   ClientWidth     =   4000\r\n" +
                       (kind == 3 ? "   Picture         =   \"" + name + ".ctx\":0000\r\n" : std::string()) + "End\r\n";
            text += "Attribute VB_Name = \"" + name + "\"\r\nOption Explicit\r\n" + body;
            std::ofstream(folder / sub / (name + ext), std::ios::binary) << text;
            if (kind == 3) std::ofstream(folder / sub / (name + ".ctx"), std::ios::binary) << "lt\x01binary";
            vbp += std::string(kind == 0   ? "Module=" + name + "; "
                               : kind == 1 ? "Class=" + name + "; "
                               : kind == 2 ? "Form="
                                           : "UserControl=") +
                   sub + "\\" + name + ext + "\r\n";
        }
        std::ofstream(folder / "Tree.vbp", std::ios::binary) << vbp;
    }
    ~ListsBenchTree() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

void BM_OpenProjectFileTree(benchmark::State& state) {
    platform::Machine machine;
    ListsBenchTree tree;
    auto vbe = vbide::startVBE();
    long lines = 0;
    for (auto _ : state) {
        std::vector<vbide::FolderProblem> problems;
        auto project = vbide::openProjectFolder(*vbe, tree.folder / "Tree.vbp", "", &problems);
        if (project->VBComponents()->Count() != 540 || !problems.empty())
            state.SkipWithError("the project did not open as its project file names it");
        lines = 0;
        for (const auto& c : *project->VBComponents()) lines += c->CodeModule()->CountOfLines();
        vbe->VBProjects()->Remove(project);
    }
    if (lines < 420000) state.SkipWithError("the project holds fewer than 420,000 lines");
    state.counters["lines"] = static_cast<double>(lines);
    vbe.reset();
    vbide::stopVBE();
}

}  // namespace

BENCHMARK(BM_OpenProjectFileTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertVariableModuleVariables)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertVariableSpreadOver400Modules)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertVariableLocalDims)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectCaseModuleVariables)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodeLineBuilderProcedures)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProjectMissingFiles)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProjectModules)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProjectCopiesAndLinks)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProjectCopiesAndLinks)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond);
