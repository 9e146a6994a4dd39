#include "src/commands/basCommands.h"

#include <vector>

#include "platform/core/ScopeGuard.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Nothing.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/vbide/Window.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Shell.h"
#include "platform/win/System.h"
#include "src/base/ComDlg.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/clsFolder.h"
#include "src/base/modCodeFolders.h"
#include "src/commands/modNumbering.h"
#include "src/editor/basGlobal_checks.h"
#include "src/model/basGlobal_tables.h"

namespace quorvix::basCommands {

namespace {

// VB's "Object was unloaded": the dialog closed itself in its init or its
// Load handler (it had nothing to offer), so showing it failed.
constexpr long kObjectUnloaded = 364;

// An init argument counts as given when its text form has characters: left
// out, "", Empty and Null count as nothing; False ("False") and 0 ("0") are
// given.
bool formOpenArgIsEmpty(const vb::Variant& v) {
    return v.isEmpty() || v.isNull() || vb::IsMissing(v) || (v.isString() && v.str().empty());
}

vb::Ref<vbide::VBE> editorOrRaise() {
    return vb::notNothing(basGlobal::globals().gVBE);
}

// The editor's active project. With none open there is nothing for the
// command to act on: the user is told so in words ("No project is open. Open
// the project " and `then`) and Nothing comes back, so that the command ends
// before a dialog or a file choice is made in vain.
vb::Ref<vbide::VBProject> commandProjectOrSay(const std::string& then) {
    auto project = editorOrRaise()->ActiveVBProject();
    if (!project) vb::MsgBox("No project is open. Open the project " + then, vb::vbExclamation | vb::vbOKOnly);
    return project;
}

}  // namespace

bool ProjectLockedSaid(const std::shared_ptr<vbide::VBProject>& project) {
    std::shared_ptr<vbide::VBProject> target = project;
    std::string name;
    bool locked = false;
    vb::trapSilent([&] {
        if (!target) target = editorOrRaise()->ActiveVBProject();
        if (!target || target->Protection() != vbide::vbext_pp_locked) return;
        locked = true;
        name = target->Name();
    });
    if (!locked) return false;
    vb::MsgBox((name.empty() ? std::string("The project") : "The project " + name) +
                   " is locked for viewing. Unlock it to change its code.",
               vb::vbExclamation | vb::vbOKOnly);
    return true;
}

namespace {

// The filter pair and default extension of a component type's module file;
// false for the types that have none to offer here (property pages, user
// controls, resource files ...).
bool exportFileKind(vbide::vbext_ComponentType type, std::string& filterPair, std::string& extension) {
    switch (type) {
        case vbide::vbext_ct_StdModule:
            filterPair = "Basic Files (*.bas)|*.bas";
            extension = "bas";
            return true;
        case vbide::vbext_ct_ClassModule:
        case vbide::vbext_ct_Document:
            filterPair = "Class Files (*.cls)|*.cls";
            extension = "cls";
            return true;
        case vbide::vbext_ct_MSForm:
        case vbide::vbext_ct_VBForm:
        case vbide::vbext_ct_VBMDIForm:
            filterPair = "Form Files (*.frm)|*.frm";
            extension = "frm";
            return true;
        case vbide::vbext_ct_ActiveXDesigner:
            filterPair = "Designer Files (*.dsr)|*.dsr";
            extension = "dsr";
            return true;
        default:
            return false;
    }
}

// A new folder for an export of the file fileTitle (its .frx, named after it,
// as long), whose files inside keep within MAX_PATH: in the target's folder,
// or, where the scratch name would make the path too long there, in the
// nearest folder above it that leaves room. Its name no file or folder held
// ("~qv<n>"). "" when no folder on the way up takes one, or the target's own
// path is too long.
std::string exportScratchFolder(const std::string& folder, const std::string& fileTitle) {
    // A target Windows takes no file by is left to the editor's export, which
    // refuses it in words that name it.
    if (vb::Len(folder) + vb::Len(fileTitle) > clsFolder::kMaxPath) return {};
    for (std::string base = folder; !base.empty();) {
        for (int n = 1;; ++n) {
            const std::string candidate = base + "~qv" + std::to_string(n);
            if (vb::Len(candidate) + 1 + vb::Len(fileTitle) > clsFolder::kMaxPath) break;
            if (win::PathFileExistsA(candidate)) continue;
            if (vb::trapSilent([&] { vb::MkDir(candidate); })) return candidate;
            // Made by another meanwhile: the next name; else no folder can
            // be made here.
            if (!win::PathFileExistsA(candidate)) break;
        }
        const auto up = base.find_last_of('\\', base.size() >= 2 ? base.size() - 2 : 0);
        if (up == std::string::npos || up + 1 >= base.size()) break;
        base = base.substr(0, up + 1);
    }
    return {};
}

// Writes the component's module file to target without ever leaving the
// user without the file that was there. The editor writes the file in place
// (and a form's binary part beside it, named after the file), so a failing
// export would otherwise leave a half-written or missing file. The export
// goes into a scratch folder instead (exportScratchFolder), under the
// target's own name (a .frm names its .frx by the file's name, so the name
// must not change); only once it is complete do its files replace those in
// the target's folder. The scratch folder goes however the call ends. A
// target so long that no folder on its way up leaves room for a scratch
// folder is written in place, as the editor writes it.
void exportReplacing(vbide::VBComponent& component, const std::string& target) {
    const auto cut = target.find_last_of('\\');
    const std::string folder = cut == std::string::npos ? std::string() : target.substr(0, cut + 1);
    const std::string fileTitle = target.substr(folder.size());
    // A name Windows makes no file of, or a file it writes no new one over,
    // is refused naming the file before anything is written.
    basGlobal::FileToWriteCheck(target);

    const std::string scratch = exportScratchFolder(folder, fileTitle);
    if (scratch.empty()) {
        component.Export(target);
        return;
    }
    platform::ScopeGuard scratchRemoved([&] {
        vb::trapSilent([&] { vb::Kill(scratch + "\\*.*"); });
        vb::trapSilent([&] { vb::RmDir(scratch); });
    });

    try {
        component.Export(scratch + "\\" + fileTitle);
    } catch (const vb::Error& err) {
        // The editor's own text, naming the file the user chose (the editor
        // spells the folder as it lies on the disk, not as it was typed).
        throw vb::Error(err.Number(), vb::Replace(err.Description(), scratch + "\\", folder, 1, -1, vb::vbTextCompare),
                        err.Source());
    }

    std::vector<std::string> written;
    for (auto name = vb::Dir(scratch + "\\*.*"); !name.empty(); name = vb::Dir()) written.push_back(name);
    // Every file to be replaced (a form's .frx too) must be replaceable
    // before the first one goes.
    for (const auto& name : written) basGlobal::FileToWriteCheck(folder + name);
    for (const auto& name : written) {
        const std::string destination = folder + name;
        if (win::PathFileExistsA(destination)) vb::Kill(destination);
        vb::Name(scratch + "\\" + name, destination);
    }
}

}  // namespace

void FormOpen(const std::shared_ptr<ui::Form>& form, bool needCodeWindow, bool callInit, const vb::Variant& initArg1,
              bool refreshSymbols, const vb::Variant& initArg2, bool reloadFolderItems, int showStyle) {
    vb::trapReport("basCommands.FormOpen", basErrHandler::reporter(), [&] {
        try {
            if (needCodeWindow && !basGlobal::CodeWindowIsActive()) return;
            if (refreshSymbols) basGlobal::ProjectRefresh(reloadFolderItems);
            if (!form) throw vb::Error(91);
            if (callInit) {
                if (formOpenArgIsEmpty(initArg1))
                    vb::CallByName(form, "init", vb::VbMethod);
                else if (formOpenArgIsEmpty(initArg2))
                    vb::CallByName(form, "init", vb::VbMethod, {initArg1});
                else
                    vb::CallByName(form, "init", vb::VbMethod, {initArg1, initArg2});
            }
            form->Show(showStyle == -1 ? basGlobal::globals().gFormShowStyle : showStyle);
        } catch (const vb::Error& err) {
            if (err.Number() == kObjectUnloaded) return;
            throw;
        }
        // A modal dialog has closed by now, a modeless one is still open: in
        // both cases its "<cursor>" markers go and the caret stays put.
        long startLine = 1;
        basGlobal::SetCursor(startLine, true, nullptr);
    });
}

void ControlsAddFormOpen() {
    vb::trapReport("basCommands.ControlsAddFormOpen", basErrHandler::reporter(), [] {
        auto& g = basGlobal::globals();
        // Outside Access the builder works on the forms of the active
        // project (inside Access on the database's forms).
        if (g.gHostName != "Access" && !commandProjectOrSay("the form is in, then add the control.")) return;
        // Always a new instance: each opening starts from the designer chosen now.
        auto builder = g.formMake ? g.formMake("frmControlBuilder", false) : nullptr;
        if (!builder) throw vb::Error(429, "frmControlBuilder is not available");
        auto vbe = editorOrRaise();
        auto component = vbe->SelectedVBComponent();
        if (component && component->Designer()) {
            auto* combo = dynamic_cast<ui::ComboBox*>(builder->findControl("cboForm"));
            if (!combo) throw vb::Error(438);
            combo->Text(component->Name());
            vb::CallByName(builder, "cboForm_Click", vb::VbMethod);
            auto active = vbe->ActiveWindow();
            if (!active || active->Type() != vbide::vbext_wt_Designer) {
                auto window = component->DesignerWindow();
                window->Visible(true);
                window->SetFocus();
            }
        }
        builder->Show(g.gFormShowStyle);
    });
}

void WebPageOpen(const std::string& url) {
    vb::trapSilent([&] { ShellOpen(url); });
}

void ShellOpen(const std::string& target) {
    win::ShellExecuteA(0, nullptr, target.c_str(), nullptr, nullptr, 1);
}

bool ImportFile() {
    bool imported = false;
    vb::trapReport("basCommands.ImportFile", basErrHandler::reporter(), [&] {
        // Nothing to import into: said before a file is chosen in vain.
        auto project = commandProjectOrSay("the file goes into, then import it.");
        if (!project) return;
        ComDlg dialog;
        dialog.Directory(modCodeFolders::LibraryFolder());
        dialog.Filter(
            "VB Files (*.bas, *.frm, *.cls)|*.bas;*.frm;*.cls|Basic Files (*.bas)|*.bas|Form Files (*.frm)|*.frm|"
            "Class Files (*.cls)|*.cls|All Files (*.*)|*.*");
        dialog.DialogTitle("Import File");
        if (!dialog.ShowOpen() || dialog.FileName().empty()) return;
        const std::string fileName = dialog.FileName();
        try {
            project->VBComponents()->Import(fileName);
        } catch (const vb::Error& e) {
            // A form comes in two files: its code and design in the .frm,
            // its controls' binary data in the .frx the editor writes beside
            // it. The editor's "File not found" names neither the form nor
            // what the file is for.
            if (e.Number() != 53 || !vb::textEquals(vb::Right(fileName, 4), ".frm") || !basGlobal::FileExists(fileName))
                throw;
            vb::MsgBox("The form \"" + fileName +
                           "\" cannot be imported: the .frx file with the data of its controls, which the "
                           "editor exports beside the form, is missing. Put it back in the same folder, then "
                           "import the form again.",
                       vb::vbExclamation | vb::vbOKOnly);
            return;
        }
        imported = true;
    });
    return imported;
}

bool ExportFile() {
    bool written = false;
    vb::trapReport("basCommands.ExportFile", basErrHandler::reporter(), [&] {
        ComDlg dialog;
        auto component = editorOrRaise()->SelectedVBComponent();
        if (!component) return;
        std::string filterPair, extension;
        if (!exportFileKind(component->Type(), filterPair, extension)) return;
        dialog.Extension(extension);
        dialog.Directory(modCodeFolders::LibraryFolder());
        dialog.Filter(filterPair + "|All Files (*.*)|*.*");
        dialog.DialogTitle("Export File");
        dialog.FileName(component->Name());
        // The dialog's FileName keeps the component's name after a Cancel:
        // only its answer tells a choice from a Cancel.
        if (!dialog.ShowSave() || dialog.FileName().empty()) return;
        exportReplacing(*component, dialog.FileName());
        written = true;
    });
    return written;
}

void LineNumbers(long mode) {
    vb::trapReport("basCommands.LineNumbers", basErrHandler::reporter(), [&] {
        if (!basGlobal::activeCodePane()) return;
        // A number in front of a line near VBA's limit would make it too
        // long: then no line gets one.
        basGlobal::CodeLinesGuarded([&] {
            if (mode == 0) {
                long start = 0;
                modNumbering::ReplaceLines(start);
            } else if (mode == 1) {
                modNumbering::UnReplaceLines();
            }
        });
    });
}

}  // namespace quorvix::basCommands
