#pragma once
// The editor's extensibility object model: VBE at the top, with its projects,
// windows, code panes, command bars, events and add-ins. One in-memory
// implementation, kept per Machine: vbide::startVBE() starts the Machine's
// editor and runningVBE() finds it, so the platform's functions reach it.
//
//   auto vbe = vbide::startVBE();
//   auto project = vbe->VBProjects()->addProject("Orders", "Excel");
//   auto module = project->VBComponents()->Add(vbide::vbext_ct_StdModule);
//   module->CodeModule()->AddFromString("Sub Main()\r\nEnd Sub");
//   module->CodeModule()->CodePane()->Show();
//
// Windows (code windows, designers, the Immediate window and the other
// built-in ones, add-in tool windows) each have an hWnd in the Machine's window
// manager. Keys typed while an editor window has the focus (SendKeys, the
// user) are handled as the editor handles them: typing and moving the caret
// in code windows, pasting into the Immediate window, F1 asking for help on
// the word at the caret.

#include <memory>
#include <string>
#include <vector>

#include "platform/vb/Nothing.h"
#include "platform/vb/Object.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/Enums.h"
#include "platform/vbide/Events.h"
#include "platform/vbide/SessionFiles.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBProject.h"
#include "platform/vbide/Window.h"

namespace office {
class CommandBars;
}

namespace vbide {

class Addins;

class VBE : public vb::Object {
public:
    std::string TypeName() const override { return "VBE"; }
    ~VBE() override;

    std::string Version() const { return "6.00"; }
    std::shared_ptr<vbide::VBProjects> VBProjects() const { return m_projects; }
    // Nothing when no project is open.
    vb::Ref<VBProject> ActiveVBProject() const;
    // A project of this editor (else 5).
    void ActiveVBProject(const std::shared_ptr<VBProject>& project);
    // Nothing when no code window was activated (or the active one closed).
    vb::Ref<CodePane> ActiveCodePane() const;
    // Shows the pane (CodePane.Show).
    void ActiveCodePane(const std::shared_ptr<CodePane>& pane);
    // The editor window that has (or last had) the focus; Nothing when none.
    vb::Ref<Window> ActiveWindow() const;
    // The component selected in the project window (Nothing when none).
    vb::Ref<VBComponent> SelectedVBComponent() const;
    std::shared_ptr<Window> MainWindow() const { return m_mainWindow; }
    std::shared_ptr<vbide::Windows> Windows() const { return m_windows; }
    std::shared_ptr<vbide::CodePanes> CodePanes() const { return m_codePanes; }
    std::shared_ptr<office::CommandBars> CommandBars() const { return m_commandBars; }
    std::shared_ptr<vbide::Events> Events() const { return m_events; }
    std::shared_ptr<vbide::Addins> Addins();

    // ---- ours ----
    // A new editor on the current Machine (not registered as its running
    // editor: startVBE does that). Makes its windows and command bars.
    static std::shared_ptr<VBE> create();
    // The text of the Immediate window.
    std::string immediateText() const;
    void clearImmediate();
    std::shared_ptr<Window> immediateWindow() const;
    // Selects a component in the project window (nullptr clears).
    void selectComponent(const std::shared_ptr<VBComponent>& component);
    // The words F1 asked help for, in order (the editor's context help).
    const std::vector<std::string>& contextHelpLog() const { return m_contextHelp; }
    // The editor's commands run that only show the editor's own dialogs and
    // windows ("Project Properties", "View Object", "Properties Window",
    // "Print" ...), in order.
    const std::vector<std::string>& commandLog() const { return m_commandLog; }
    // The editor option "Require Variable Declaration": new modules start with
    // "Option Explicit".
    bool requireVariableDeclaration() const { return m_requireDeclaration; }
    void setRequireVariableDeclaration(bool v) { m_requireDeclaration = v; }
    // The main window's caption: "VBA Editor - <active project's document>".
    void setDocumentName(const std::string& name);
    std::string mainCaption() const;
    // F1 in a code window.
    void contextHelp(const std::string& word);
    // What the session read from and last wrote to its projects' files: the
    // one record the project's save asks before it replaces or removes one.
    SessionFiles& sessionFiles() { return m_sessionFiles; }
    // Closes every window and releases the add-ins (the editor quitting).
    void shutdown();

    // Internal plumbing of the object model.
    void windowActivated(const std::shared_ptr<Window>& window);
    void paneActivated(const std::shared_ptr<CodePane>& pane);
    void windowClosed(const Window* window);
    void componentRemoved(const VBComponent* component);
    void projectRemoved(const VBProject* project);
    void refreshCaptions();
    void runCommand(long id);

private:
    VBE() = default;
    void init();
    void addBuiltInWindow(vbext_WindowType type, const std::string& caption, bool visible);

    std::shared_ptr<vbide::VBProjects> m_projects;
    std::shared_ptr<vbide::Windows> m_windows;
    std::shared_ptr<vbide::CodePanes> m_codePanes;
    std::shared_ptr<Window> m_mainWindow;
    std::shared_ptr<Window> m_immediate;
    std::shared_ptr<office::CommandBars> m_commandBars;
    std::shared_ptr<vbide::Events> m_events;
    std::shared_ptr<vbide::Addins> m_addins;
    std::weak_ptr<VBProject> m_activeProject;
    std::weak_ptr<CodePane> m_activePane;
    mutable std::weak_ptr<Window> m_activeWindow;
    std::weak_ptr<VBComponent> m_selected;
    std::vector<std::string> m_contextHelp;
    std::vector<std::string> m_commandLog;
    std::string m_documentName;
    bool m_requireDeclaration = false;
    bool m_shutDown = false;
    SessionFiles m_sessionFiles;
};

// The editor running on the current Machine (nullptr when none was started).
std::shared_ptr<VBE> runningVBE();
// Starts the current Machine's editor, or returns the one already running.
std::shared_ptr<VBE> startVBE();
// Shuts the running editor down and forgets it.
void stopVBE();

}  // namespace vbide
