#include "platform/vbide/VBE.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Machine.h"
#include "platform/core/User.h"
#include "platform/office/CommandBars.h"
#include "platform/vb/Error.h"
#include "platform/vb/Interaction.h"
#include "platform/vbide/Addins.h"
#include "platform/vbide/EditorState.h"
#include "platform/vbide/Keyboard.h"
#include "platform/vbide/TextUtil.h"
#include "platform/win/CommonDialog.h"
#include "platform/win/WindowManager.h"

namespace vbide {

// ---- the Machine's editor ----------------------------------------------------------------------------

EditorState::EditorState() = default;

EditorState::~EditorState() {
    // Add-ins and tool-window documents that keep the editor would keep it
    // alive for ever: the Machine ending is the editor quitting.
    if (running) running->shutdown();
}

EditorState& editorState() {
    auto& machine = platform::Machine::current();
    // The window manager first, so that it outlives the editor's windows.
    (void)win::windowManager();
    return machine.state<EditorState>();
}

std::shared_ptr<VBE> runningVBE() {
    auto* machine = platform::Machine::tryCurrent();
    if (!machine || !machine->hasState<EditorState>()) return nullptr;
    return machine->state<EditorState>().running;
}

std::shared_ptr<VBE> startVBE() {
    auto& state = editorState();
    if (!state.running) {
        state.running = VBE::create();
        installKeyboard();
    }
    return state.running;
}

void stopVBE() {
    auto* machine = platform::Machine::tryCurrent();
    if (!machine || !machine->hasState<EditorState>()) return;
    auto& state = machine->state<EditorState>();
    if (state.running) state.running->shutdown();
    state.running.reset();
}

// ---- VBE ----------------------------------------------------------------------------

std::shared_ptr<VBE> VBE::create() {
    std::shared_ptr<VBE> vbe(new VBE());
    vbe->init();
    return vbe;
}

VBE::~VBE() = default;

void VBE::init() {
    (void)editorState();
    auto self = std::static_pointer_cast<VBE>(shared_from_this());
    m_projects = std::make_shared<vbide::VBProjects>(self);
    m_windows = std::make_shared<vbide::Windows>(self);
    m_codePanes = std::make_shared<vbide::CodePanes>(self);
    m_events = std::make_shared<vbide::Events>(self);

    m_mainWindow = std::make_shared<Window>(self, vbext_wt_MainWindow, "");
    m_mainWindow->createHwnd(0, true);
    // The docked windows a new editor has: the project and properties windows
    // shown, the Immediate, Locals and Watches windows hidden until asked for.
    addBuiltInWindow(vbext_wt_ProjectWindow, "Project", true);
    addBuiltInWindow(vbext_wt_PropertyWindow, "Properties", true);
    addBuiltInWindow(vbext_wt_Immediate, "Immediate", false);
    addBuiltInWindow(vbext_wt_Locals, "Locals", false);
    addBuiltInWindow(vbext_wt_Watch, "Watches", false);
    m_immediate = m_windows->ofType(vbext_wt_Immediate);

    m_commandBars = office::makeEditorCommandBars();
    std::weak_ptr<VBE> weak = self;
    using namespace office::editorId;
    for (long id : {InsertUserForm,  ProjectProperties,
                    InsertModule,    InsertClassModule,
                    InsertProcedure, InsertFile,
                    ImportFile,      ExportFile,
                    RemoveComponent, Print,
                    ViewCode,        ViewObject,
                    ObjectBrowser,   ImmediateWindow,
                    LocalsWindow,    WatchWindow,
                    ProjectExplorer, PropertiesWindow,
                    Toolbox,         RunSub,
                    Break,           Reset,
                    DesignMode,      ContextHelp}) {
        m_commandBars->setBuiltInAction(id, [weak, id](office::CommandBarControl&) {
            if (auto vbe = weak.lock()) vbe->runCommand(id);
        });
    }
    refreshCaptions();
}

void VBE::addBuiltInWindow(vbext_WindowType type, const std::string& caption, bool visible) {
    auto w = std::make_shared<Window>(std::static_pointer_cast<VBE>(shared_from_this()), type, caption);
    w->createHwnd(m_mainWindow->hWnd(), visible);
    m_windows->add(w);
}

std::shared_ptr<vbide::Addins> VBE::Addins() {
    if (!m_addins) m_addins = std::make_shared<vbide::Addins>(weak_from_this(), "VBE");
    return m_addins;
}

vb::Ref<VBProject> VBE::ActiveVBProject() const {
    auto p = m_activeProject.lock();
    if (p) {
        for (const auto& q : *m_projects)
            if (q == p) return p;
    }
    return m_projects->Count() > 0 ? m_projects->Item(1) : nullptr;
}

void VBE::ActiveVBProject(const std::shared_ptr<VBProject>& project) {
    bool ours = false;
    for (const auto& q : *m_projects) ours = ours || q == project;
    if (!ours) throw vb::Error(errInvalidCall);
    m_activeProject = project;
    refreshCaptions();
}

vb::Ref<CodePane> VBE::ActiveCodePane() const {
    auto p = m_activePane.lock();
    return p && p->isOpen() ? p : nullptr;
}

void VBE::ActiveCodePane(const std::shared_ptr<CodePane>& pane) {
    if (!pane) throw vb::Error(91);
    pane->Show();
}

vb::Ref<Window> VBE::ActiveWindow() const {
    // The focus inside one of the editor's windows makes that one active.
    if (platform::Machine::tryCurrent()) {
        if (auto w = m_windows->fromHwnd(win::windowManager().focus())) m_activeWindow = w;
    }
    auto w = m_activeWindow.lock();
    return w && w->isOpen() ? w : nullptr;
}

vb::Ref<VBComponent> VBE::SelectedVBComponent() const {
    auto c = m_selected.lock();
    if (!c) return nullptr;
    // Only a component still in a project counts.
    auto coll = c->Collection();
    if (!coll) return nullptr;
    auto p = coll->Parent();
    if (!p) return nullptr;
    for (const auto& q : *m_projects)
        if (q == p) return c;
    return nullptr;
}

std::shared_ptr<Window> VBE::immediateWindow() const {
    return m_immediate;
}

std::string VBE::immediateText() const {
    return m_immediate ? m_immediate->text() : std::string();
}

void VBE::clearImmediate() {
    if (m_immediate) m_immediate->clearText();
}

void VBE::selectComponent(const std::shared_ptr<VBComponent>& component) {
    m_selected = component;
    if (component) {
        if (auto p = component->project()) m_activeProject = p;
    }
    refreshCaptions();
}

void VBE::windowActivated(const std::shared_ptr<Window>& window) {
    m_activeWindow = window;
    if (!window) return;
    if (auto pane = window->codePane()) {
        m_activePane = pane;
    }
    if (auto c = window->component()) selectComponent(c);
}

void VBE::paneActivated(const std::shared_ptr<CodePane>& pane) {
    m_activePane = pane;
    if (pane) {
        if (auto c = pane->component()) selectComponent(c);
    }
}

void VBE::windowClosed(const Window* window) {
    if (m_activeWindow.lock().get() == window) m_activeWindow.reset();
    auto active = m_activePane.lock();
    if (active && !active->isOpen()) {
        // The editor brings the code window behind it forward.
        m_activePane.reset();
        if (m_codePanes->Count() > 0) {
            auto next = m_codePanes->Item(m_codePanes->Count());
            m_activePane = next;
            if (!m_activeWindow.lock()) m_activeWindow = next->Window();
        }
    }
}

void VBE::componentRemoved(const VBComponent* component) {
    if (m_selected.lock().get() == component) m_selected.reset();
    refreshCaptions();
}

void VBE::projectRemoved(const VBProject* project) {
    if (m_activeProject.lock().get() == project) m_activeProject.reset();
    auto sel = m_selected.lock();
    if (sel && sel->project().get() == project) m_selected.reset();
    refreshCaptions();
}

void VBE::setDocumentName(const std::string& name) {
    m_documentName = name;
    refreshCaptions();
}

std::string VBE::mainCaption() const {
    std::string caption = "VBA Editor";
    std::string doc = m_documentName;
    if (doc.empty()) {
        if (auto p = ActiveVBProject()) doc = p->Name();
    }
    if (!doc.empty()) caption += " - " + doc;
    return caption;
}

void VBE::refreshCaptions() {
    if (m_shutDown || !m_windows) return;
    if (m_mainWindow) m_mainWindow->setCaption(mainCaption());
    auto project = ActiveVBProject();
    auto selected = SelectedVBComponent();
    for (const auto& w : *m_windows) {
        switch (w->Type()) {
            case vbext_wt_CodeWindow:
            case vbext_wt_Designer:
                if (auto c = w->component()) {
                    auto p = c->project();
                    w->setCaption((p ? p->Name() : "") + " - " + c->name() +
                                  (w->Type() == vbext_wt_CodeWindow ? " (Code)" : " (UserForm)"));
                }
                break;
            case vbext_wt_ProjectWindow:
                w->setCaption(project ? "Project - " + project->Name() : "Project");
                break;
            case vbext_wt_PropertyWindow:
                w->setCaption(selected ? "Properties - " + selected->name() : "Properties");
                break;
            default:
                break;
        }
    }
    // The project window's Remove command names the selected component.
    if (m_commandBars) {
        if (auto controls = m_commandBars->FindControls(std::nullopt, office::editorId::RemoveComponent)) {
            for (const auto& c : *controls) c->Caption(selected ? "&Remove " + selected->name() + "..." : "&Remove");
        }
    }
}

void VBE::contextHelp(const std::string& word) {
    m_contextHelp.push_back(word);
}

void VBE::runCommand(long id) {
    using namespace office::editorId;
    auto project = ActiveVBProject();
    auto selected = SelectedVBComponent();
    auto showWindow = [](const std::shared_ptr<Window>& w) {
        if (!w) return;
        w->Visible(true);
        w->SetFocus();
    };
    switch (id) {
        case InsertModule:
        case InsertClassModule:
        case InsertUserForm: {
            if (!project) return;
            auto type = id == InsertModule        ? vbext_ct_StdModule
                        : id == InsertClassModule ? vbext_ct_ClassModule
                                                  : vbext_ct_MSForm;
            auto c = project->VBComponents()->Add(type);
            c->Activate();
            return;
        }
        case RemoveComponent: {
            if (!selected || selected->Type() == vbext_ct_Document) return;
            // The editor offers to export the component first.
            platform::MsgBoxRequest ask;
            ask.prompt = "Do you want to export " + selected->name() + " before removing it?";
            ask.title = "VBA Editor";
            ask.buttons = vb::vbYesNoCancel | vb::vbExclamation;
            int answer = platform::currentUser().msgBox(ask);
            if (answer == vb::vbCancel) return;
            if (answer == vb::vbYes) {
                // The editor's Export File dialog: Windows' Save As, which asks
                // before it replaces a file that is there.
                const auto ext = moduleFileExtension(selected->Type());
                std::string filterText = "Files (*." + ext + ")|*." + ext + "|All Files (*.*)|*.*";
                std::replace(filterText.begin(), filterText.end(), '|', '\0');
                filterText += '\0';
                std::string buffer = selected->name() + "." + ext;
                buffer.resize(1024, '\0');
                win::OPENFILENAMEA save;
                save.lpstrFilter = filterText.c_str();
                save.nFilterIndex = 1;
                save.lpstrFile = buffer.data();
                save.nMaxFile = static_cast<win::DWORD>(buffer.size());
                save.lpstrTitle = "Export File";
                save.lpstrDefExt = ext.c_str();
                save.Flags = win::OFN_OVERWRITEPROMPT | win::OFN_PATHMUSTEXIST | win::OFN_HIDEREADONLY;
                if (!win::GetSaveFileNameA(&save)) return;
                const std::string chosen = buffer.c_str();
                try {
                    selected->Export(chosen);
                } catch (const vb::Error& e) {
                    // An export that fails is said, and the module stays: the
                    // user asked for its copy before it goes.
                    platform::MsgBoxRequest failed;
                    failed.prompt = e.Description();
                    failed.title = "VBA Editor";
                    failed.buttons = vb::vbOKOnly | vb::vbCritical;
                    platform::currentUser().msgBox(failed);
                    return;
                }
            }
            // A copy the user exported over the module's own file is theirs
            // (Export forgets it as the project's), and the project's save
            // leaves it.
            if (auto p = selected->project()) p->VBComponents()->Remove(selected);
            return;
        }
        case ViewCode:
            if (selected) {
                if (auto pane = selected->codePane(true)) pane->Show();
            }
            return;
        case ViewObject:
            m_commandLog.push_back("View Object");
            if (selected && selected->Designer()) selected->Activate();
            return;
        case ImmediateWindow:
            showWindow(m_immediate);
            return;
        case ProjectExplorer:
            showWindow(m_windows->ofType(vbext_wt_ProjectWindow));
            return;
        case PropertiesWindow:
            m_commandLog.push_back("Properties Window");
            showWindow(m_windows->ofType(vbext_wt_PropertyWindow));
            return;
        case LocalsWindow:
            showWindow(m_windows->ofType(vbext_wt_Locals));
            return;
        case WatchWindow:
            showWindow(m_windows->ofType(vbext_wt_Watch));
            return;
        case ContextHelp: {
            auto pane = ActiveCodePane();
            contextHelp(pane ? pane->wordAtCaret() : "");
            return;
        }
        case ProjectProperties:
            m_commandLog.push_back("Project Properties");
            return;
        case InsertProcedure:
            m_commandLog.push_back("Insert Procedure");
            return;
        case InsertFile:
            m_commandLog.push_back("Insert File");
            return;
        case ImportFile:
            m_commandLog.push_back("Import File");
            return;
        case ExportFile:
            m_commandLog.push_back("Export File");
            return;
        case Print:
            m_commandLog.push_back("Print");
            return;
        case ObjectBrowser:
            m_commandLog.push_back("Object Browser");
            return;
        case Toolbox:
            m_commandLog.push_back("Toolbox");
            return;
        case RunSub:
            m_commandLog.push_back("Run Sub");
            return;
        case Break:
            m_commandLog.push_back("Break");
            return;
        case Reset:
            m_commandLog.push_back("Reset");
            return;
        case DesignMode:
            m_commandLog.push_back("Design Mode");
            return;
        default:
            return;
    }
}

void VBE::shutdown() {
    if (m_shutDown) return;
    m_shutDown = true;
    if (m_addins) m_addins->releaseAll();
    for (const auto& w : *m_windows) w->setDocument(nullptr);
    for (const auto& p : *m_projects)
        for (const auto& c : *p->components()) c->closeWindows();
    if (m_mainWindow) m_mainWindow->destroyHwnd();
}

}  // namespace vbide
