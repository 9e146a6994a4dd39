#pragma once
// basCommands: what the menu handlers, the code explorer and the shortcuts
// window call directly rather than through the dispatcher, and FormOpen, the
// one routine every dialog of the add-in is opened through. None of them
// keeps state between calls; each traps its own errors and hands them to the
// error reporter with "basCommands.<procedure>" (ShellOpen has no trap, and
// WebPageOpen swallows everything).

#include <memory>
#include <string>

#include "platform/vb/Variant.h"

namespace ui {
class Form;
}
namespace vbide {
class VBProject;
}

namespace quorvix::basCommands {

// Whether the project a command works on (Nothing: the editor's active
// project) is locked for viewing (Protection 1); when it is, the user has
// been told so in words. The editor refuses every reading and change of a
// locked project's code (50289), so a command on one ends before it starts:
// it writes nothing and reports nothing. It is asked once where a command
// starts (the click of a bar's command, an item of the code explorer's
// pop-up menu or toolbar, a row or search hit of the shortcuts window), not
// by each command; the commands that leave the project alone (help, tips,
// settings, the web site, the tool windows) do not ask. With no project, or
// one whose protection cannot be read, false.
bool ProjectLockedSaid(const std::shared_ptr<vbide::VBProject>& project = nullptr);

// Opens a dialog:
// - needCodeWindow: nothing at all happens unless a code window is active;
// - refreshSymbols: the project's symbol tables are brought up to date first
//   (reloadFolderItems: the named item lists of the variables INI file too);
// - callInit: the dialog's public "init" is called by name, with as many
//   arguments as are not empty. An argument is empty when its text form has
//   no characters (left out, "", Empty, Null); False is not empty. An empty
//   initArg1 means no arguments at all, whatever initArg2 holds.
// - showStyle: 1 modal, 0 modeless, -1 the global gFormShowStyle.
// Afterwards the "<cursor>" markers left in the active module are removed,
// the caret staying where it is. A dialog that unloaded itself (in init or
// while loading: error 364) ends the call silently, markers left alone.
void FormOpen(const std::shared_ptr<ui::Form>& form, bool needCodeWindow = false, bool callInit = false,
              const vb::Variant& initArg1 = vb::Variant(""), bool refreshSymbols = true,
              const vb::Variant& initArg2 = vb::Variant(""), bool reloadFolderItems = false, int showStyle = -1);

// A new control builder ("frmControlBuilder", made through
// basGlobal::globals().formMake) on the designer selected in the editor,
// shown with gFormShowStyle; 429 reported when the builder does not exist.
// Outside Access, with no project open, the user is told so and nothing opens.
void ControlsAddFormOpen();

// Hands an address to the shell; every error is ignored.
void WebPageOpen(const std::string& url);
// The shell's default action on an address or file (ShellExecuteA, normal
// window). Untrapped.
void ShellOpen(const std::string& target);

// Imports a module file chosen in the Open dialog (starting in the library
// folder) into the active project. True when a file was imported.
bool ImportFile();
// Exports the selected component to a file chosen in the Save As dialog
// (the library folder, the component's name, the extension of its type).
// The file is written beside the target first and replaces it only once the
// export has succeeded, so a failed export leaves an existing file as it was.
// True when a file was written.
bool ExportFile();

// mode 0 numbers the selected lines, 1 removes the numbers; any other value
// does nothing, and so does a call without an active code pane.
void LineNumbers(long mode);

}  // namespace quorvix::basCommands
