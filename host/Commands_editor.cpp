// vbehost commands for what the user does in the editor itself, outside the
// add-in's windows, as the editor's own menus and windows do it:
//   rename MODULE NAME       the component's Name in the Properties window
//                            (the editor's checks: a valid name not taken).
//   project close|lock|unlock [PROJECT]
//                            removes the project from the editor (its
//                            document closed), or locks it for viewing
//                            (Protection 1, as a locked project opens) or
//                            unlocks it (its password given).
//   mode run|break|design    the editor running code, stopped at a
//                            breakpoint, or back in design mode: every open
//                            project's Mode.
//   editor minimize|restore  minimises or restores the editor's main window.
//   closepane MODULE         closes the module's code window.
//   testmode on|off          writes (or deletes) "testing.txt" beside the
//                            registered add-ins' libraries: an add-in that
//                            finds it at its connection runs in test mode. It
//                            may come before the add-ins connect.

#include <filesystem>
#include <set>

#include "host/Host.h"
#include "platform/com/AddinRegistration.h"
#include "platform/com/Com.h"
#include "platform/core/Machine.h"
#include "platform/vb/Encoding.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBE.h"
#include "platform/win/FileCheck.h"

namespace vbehost {

namespace {

void requireEditor(Host& host, const ScriptLine& line) {
    if (!host.vbe()) throw ScriptError(line.where, "no editor is running");
}

void rename(Host& host, const ScriptLine& line) {
    requireEditor(host, line);
    host.component(line, line.words[1])->Properties()->Item("Name")->Value(vb::Variant(line.words[2]));
}

void project(Host& host, const ScriptLine& line) {
    requireEditor(host, line);
    std::shared_ptr<vbide::VBProject> project;
    if (line.words.size() > 2) {
        for (const auto& p : *host.vbe()->VBProjects())
            if (vb::textEquals(p->Name(), line.words[2])) project = p;
        if (!project) throw ScriptError(line.where, "no project " + line.words[2] + " is open");
    } else {
        project = host.activeProject(line);
    }
    const std::string& what = line.words[1];
    if (what == "close") {
        host.projectClosed(project.get());
        host.vbe()->VBProjects()->Remove(project);
    } else {
        project->setProtection(what == "lock" ? vbide::vbext_pp_locked : vbide::vbext_pp_none);
    }
}

void mode(Host& host, const ScriptLine& line) {
    requireEditor(host, line);
    const std::string& m = line.words[1];
    const auto value = m == "run" ? vbide::vbext_vm_Run : m == "break" ? vbide::vbext_vm_Break : vbide::vbext_vm_Design;
    for (const auto& p : *host.vbe()->VBProjects()) p->setMode(value);
}

void editorWindow(Host& host, const ScriptLine& line) {
    requireEditor(host, line);
    host.vbe()->MainWindow()->WindowState(line.words[1] == "minimize" ? vbide::vbext_ws_Minimize
                                                                      : vbide::vbext_ws_Normal);
}

void closePane(Host& host, const ScriptLine& line) {
    requireEditor(host, line);
    auto pane = host.component(line, line.words[1])->CodeModule()->CodePane();
    auto window = pane ? pane->Window() : nullptr;
    if (!window || !window->Visible())
        throw ScriptError(line.where, "the code window of " + line.words[1] + " is not open");
    window->Close();
}

void testmode(Host& /*host*/, const ScriptLine& line) {
    std::set<std::filesystem::path> folders;
    for (const auto& addin : com::editorAddins()) {
        const std::string library = com::inprocServerPath(com::clsidFromProgId(addin.ProgId));
        if (library.empty()) continue;
        if (auto native = com::resolveLibraryPath(library)) folders.insert(native->parent_path());
    }
    if (folders.empty()) throw ScriptError(line.where, "no add-in of the editor is registered in the session");
    // Written and removed as every file of the session is: never through a
    // link to a file in use (the open database, the loaded library) or off
    // the drives, nor a read-only file removed.
    for (const auto& folder : folders) {
        const auto file = folder / "testing.txt";
        if (line.words[1] == "on")
            vb::writeFileWhole(file, "");
        else
            vb::removeFile(file);
    }
}

void checkChoice(const ScriptLine& line, size_t word, std::initializer_list<const char*> choices) {
    std::string known;
    for (const char* c : choices) {
        if (line.words[word] == c) return;
        known += (known.empty() ? "" : "|") + std::string(c);
    }
    throw ScriptError(line.where, "'" + line.words[0] + "' takes " + known + ", not '" + line.words[word] + "'");
}

const HostCommand renameCommand({"rename MODULE NAME",
                                 "gives the component a new name, as its Name in the Properties window does", 2, 2,
                                 false, rename});
const HostCommand projectCommand({"project close|lock|unlock [PROJECT]",
                                  "removes the project (default: the active one) from the editor, or locks it for "
                                  "viewing or unlocks it",
                                  1, 2, false, project, [](const ScriptLine& line) {
                                      checkChoice(line, 1, {"close", "lock", "unlock"});
                                  }});
const HostCommand modeCommand({"mode run|break|design",
                               "puts the editor in run, break or design mode (every open project's Mode)", 1, 1, false,
                               mode, [](const ScriptLine& line) {
                                   checkChoice(line, 1, {"run", "break", "design"});
                               }});
const HostCommand editorCommand({"editor minimize|restore", "minimises or restores the editor's main window", 1, 1,
                                 false, editorWindow, [](const ScriptLine& line) {
                                     checkChoice(line, 1, {"minimize", "restore"});
                                 }});
const HostCommand closePaneCommand({"closepane MODULE", "closes the module's code window", 1, 1, false, closePane});
const HostCommand testmodeCommand(
    {"testmode on|off",
     "writes or deletes \"testing.txt\" beside the registered add-ins: their test mode (with the control builder's "
     "\"Add C&ontrol...\") as they next connect, which a first line of the script comes before",
     1, 1, false, testmode, [](const ScriptLine& line) {
         checkChoice(line, 1, {"on", "off"});
     }});

}  // namespace

}  // namespace vbehost
