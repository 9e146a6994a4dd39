#pragma once
// basGlobal, shell services: what the add-in knows about itself, its start-up
// routine, small file and window helpers, the Immediate window's handle, the
// release of the shared globals at disconnection and the command bar's
// creation and removal.

#include <memory>
#include <string>

namespace vb {
class Object;
}
namespace office {
class CommandBars;
}

namespace quorvix::basGlobal {

// "Quorvix"
std::string AppTitleGet();
// "major.minor.revision" of the library's version.
std::string AppVersionGet();
// AppTitleGet & " v." & AppVersionGet
std::string AppTitleVersionGet();
// The library's file name without extension & ".chm".
std::string HelpFileNameGet();
// The add-in's folder joined with the help file's name.
std::string HelpFilePathGet();

// At every connection: settings, type prefixes, keyword table, code folders;
// each failing step is reported and the next one runs.
void AddInInitialize();

// -1 (1 in check-box mode) for "true", "yes", "-1" or "1" in any letter case; else 0.
int BoolFromText(const std::string& text, bool checkBoxMode = false);
// The trimmed path with one backslash added when it had none ("" gives "\").
std::string PathWithBackslash(const std::string& path);
// False for folders and for anything that cannot be read.
bool FileExists(const std::string& path);
// Whether the system's active window is the editor (its main window, or a
// window whose title is the caption of a visible editor window).
bool VBEMainWindowIsActive();
// In an Outlook host, minimises Outlook's main window and gives the focus to
// the editor's first window.
void OutlookWindowMinimize();

// The focus handle of the Immediate window while it is the editor's active
// window; 0 when it cannot be made active.
long ImmediateWindowHwndGet();

// Disconnection: sets the shared object globals to nothing.
void GlobalsRelease();

// The command bar "Quorvan" of the application's CommandBars (the editor, or
// the Access application for the test-mode bar), created when missing and
// placed at its saved position (per-user values "ToolbarPos" & suffix ...).
void ToolBarCreate(const std::shared_ptr<vb::Object>& app, const std::string& suffix);
// Saves the bar's position and deletes the bars "Quorvan" and "CodeExplorerPopUp".
void ToolBarRemove(const std::shared_ptr<vb::Object>& app, const std::string& suffix);
// The CommandBars of an application object (the editor or an Office
// application); nullptr for anything else.
std::shared_ptr<office::CommandBars> commandBarsOf(const std::shared_ptr<vb::Object>& app);

// The prefix and keyword tables of the editor services, loaded at start-up.
void TypePrefixFromIniFile();
void KeywordsInit();

}  // namespace quorvix::basGlobal
