#pragma once
// basGlobal, connection services: the start-up routine, the release of the
// shared globals at disconnection and the command bar's creation and removal.

#include <memory>
#include <string>

namespace vb {
class Object;
}
namespace office {
class CommandBars;
}

namespace quorvix::basGlobal {

// At every connection: settings, type prefixes, keyword table, code folders;
// each failing step is reported and the next one runs.
void AddInInitialize();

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

}  // namespace quorvix::basGlobal
