// frmObjectName's window: loading (which host, binding the enumerator
// library, building the tree), the members callers reach by name, and the
// timer that makes the window follow the editor.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/com/Com.h"
#include "platform/com/Process.h"
#include "platform/office/AccessAdo.h"
#include "platform/office/Application.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/vbide/Window.h"
#include "platform/win/System.h"
#include "platform/win/WindowManager.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/clsHtmlHelp.h"
#include "src/base/clsHtmlHelpForForm.h"
#include "src/base/modCodeFolders.h"
#include "src/picker/frmObjectName.h"
#include "src/picker/modToolTipTextExt.h"

namespace quorvix {

namespace {

using picker::kHourglass;

// The VB runtime raises 429 when an ActiveX component cannot be created. BindEnumerator takes it
// as a sign that the library may only need registering, and no other number leads to a retry.
constexpr long kCannotCreate = 429;
// The VB runtime raises 430 when a class does not support Automation or the expected interface.
// Form_Load also throws it itself when the Access host object does not cast to
// office::Application, so both cases end in the same message and an unload.
constexpr long kNoAutomation = 430;

// Thrown out of the load once its message has been shown: the window unloads.
struct LoadAbandoned {};

}  // namespace

// The design is applied first, then the handlers are connected, and the members that callers reach
// by name are registered last. The handlers capture this, so they are valid only as long as the
// form is.
frmObjectName::frmObjectName() : ui::Form("frmObjectName") {
    designForm([this] {
        Caption("Insert Objectname");
        // Help and F1 open the picker's own topic, not the table of contents.
        HelpContextID(basHTMLHelp::HelpContextOf("frmObjectName"));
    });
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](int&) { Form_Unload(); });
    tvObjects.NodeClick.connect([this](ui::Node& node) { tvObjects_NodeClick(&node); });
    // A click with a node selected runs the node handler again, even if that node was selected
    // before. With no selection only the state of the constant button is brought up to date.
    tvObjects.Click.connect([this] {
        vb::trapSilent([&] {
            if (auto node = tvObjects.SelectedItem())
                tvObjects_NodeClick(node);
            else
                SetConstantButtonEnabled();
        });
    });
    lvNames.Click.connect([this] { vb::trapSilent([&] { SetConstantButtonEnabled(); }); });
    cmdCancel.Click.connect([this] { ui::Unload(*this); });
    tmrPopUpWindow.Timer.connect([this] { tmrPopUpWindow_Timer(); });
    tmrIntelleSense.Timer.connect([this] { tmrIntelleSense_Timer(); });
    // A double click counts as OK only when something is selected, so one on the empty part of the
    // tree does nothing. The names list follows the same rule.
    tvObjects.DblClick.connect([this] {
        vb::trapSilent([&] {
            if (tvObjects.SelectedItem()) cmdOK_Click();
        });
    });
    lvNames.DblClick.connect([this] {
        vb::trapSilent([&] {
            if (lvNames.SelectedItem()) cmdOK_Click();
        });
    });
    txtUse.Validate.connect([this](bool& cancel) { txtUse_Validate(cancel); });
    cmdOK.Click.connect([this] { cmdOK_Click(); });
    cmdConstant.Click.connect([this] { cmdConstant_Click(); });
    registerMembers();
}

// Handlers that read a[0] do so without checking the size of the vector. They are the ones
// registered with 1, 1, while those that ignore their arguments have 0, 0; keep the numbers and
// the handler body in step.
void frmObjectName::registerMembers() {
    RegisterMember(
        "ParentForm", vb::CallType::Get, [this](std::vector<vb::Variant>&) { return vb::Variant(mParentForm); }, 0, 0);
    RegisterMember(
        "ParentForm", vb::CallType::Set,
        [this](std::vector<vb::Variant>& a) {
            ParentForm(a[0].object());
            return vb::Variant();
        },
        1, 1);
    RegisterMember(
        "HiddenMode", vb::CallType::Let,
        [this](std::vector<vb::Variant>& a) {
            HiddenMode = vb::CBool(a[0]);
            return vb::Variant();
        },
        1, 1);
    RegisterMember(
        "KeyDelimiter", vb::CallType::Get, [](std::vector<vb::Variant>&) { return vb::Variant(KeyDelimiter); }, 0, 0);
    RegisterMember(
        "CollectionForeColor", vb::CallType::Get,
        [](std::vector<vb::Variant>&) { return vb::Variant(CollectionForeColor); }, 0, 0);
    RegisterMember(
        "tvObjects_NodeClick", vb::CallType::Method,
        [this](std::vector<vb::Variant>& a) {
            // An argument that is not a ui::Node becomes a null pointer here and is passed on as
            // such. FormatCollectionNode below takes a reference, so there the cast has to be
            // tested before the call.
            tvObjects_NodeClick(dynamic_cast<ui::Node*>(a[0].object().get()));
            return vb::Variant();
        },
        1, 1);
    RegisterMember(
        "FormatCollectionNode", vb::CallType::Method,
        [this](std::vector<vb::Variant>& a) {
            if (auto* node = dynamic_cast<ui::Node*>(a[0].object().get())) FormatCollectionNode(*node);
            return vb::Variant();
        },
        1, 1);
}

std::string frmObjectName::UseTipText() {
    const std::string q = "\"";
    const std::string lines[] = {"Use:",
                                 "( > (x)",
                                 "[ > [x]",
                                 q + "[ > " + q + "[x]" + q,
                                 "(" + q + " > (" + q + "x" + q + ")",
                                 "&" + q + " > & " + q + "x" + q,
                                 "' > 'x'",
                                 ",' > ,'x'",
                                 ".[ > .[x]",
                                 ". > .x",
                                 "! > !x",
                                 "![ > ![x]"};
    std::string text;
    // The line break goes in front of each line but the first, because text is empty only then.
    // The tip therefore starts with "Use:" and has no trailing break.
    for (const auto& line : lines) text += (text.empty() ? "" : "\r\n") + line;
    return text;
}

// Picks the host, builds its tree, then adds what all hosts share: environment variables, help and
// the tip. LoadAbandoned and error 430 only set a flag, and the unload waits until the pointer is
// restored. Any other vb::Error is reported and the window stays open with whatever was built
// before it.
void frmObjectName::Form_Load() {
    ui::Screen().MousePointer(kHourglass);
    bool abandoned = false;
    try {
        // The single names column takes nine tenths of the list's width; a list 3000 wide gets a
        // column of 2700.
        lvNames.ColumnHeaders().Item(1).Width(lvNames.Width() * 9 / 10);
        const auto& g = basGlobal::globals();
        if (g.HostAccessApp) {
            // Each branch sets the host mode before anything in it can throw. Form_Unload chooses
            // what to release by this value, so it must be right even when the load is given up
            // halfway.
            mHostMode = hostAccess;
            auto access = std::dynamic_pointer_cast<office::Application>(g.HostAccessApp);
            if (!access) throw vb::Error(kNoAutomation);
            auto project = access->CurrentProject();
            mCurrentProject = project;
            mIsADP = project->ProjectType() == 1;
            if (mIsADP) {
                // Only an ADP gets a catalog, opened on the project's own connection. This has to
                // come before getAccessObjects, which builds the tree.
                auto catalog = std::make_shared<office::AdoxCatalog>();
                catalog->ActiveConnection(project->Connection());
                mCatalog = catalog;
            }
            getAccessObjects();
        } else if (g.HostExcelApp) {
            mHostMode = hostExcel;
            if (!BindEnumerator("Tabrimel.CExcel", "Tabrimel.dll", "Excel")) throw LoadAbandoned{};
            GetExcelTree();
        } else if (g.HostWordApp) {
            mHostMode = hostWord;
            if (!BindEnumerator("Dravelin.CWord", "Dravelin.dll", "Word")) throw LoadAbandoned{};
            GetWordTree();
        } else {
            mHostMode = hostNone;
            throw LoadAbandoned{};
        }
        AddEnvironmentVariablesNode();
        mHelp = std::make_shared<clsHtmlHelpForForm>();
        mHelp->init(*this, &cmdHelp, "");
        modToolTipTextExt::ToolTipCreate(txtUse.hWnd(), UseTipText(), 0);
        mIntelleSenseArmed = false;
    } catch (const LoadAbandoned&) {
        abandoned = true;
    } catch (const vb::Error& e) {
        if (e.Number() == kNoAutomation) {
            vb::MsgBox(
                "It was not possible to collect ObjectNames\r\nMake sure your project compiles and then\r\nclose and "
                "reopen the project",
                vb::vbOKOnly);
            abandoned = true;
        } else {
            basErrHandler::ErrorReport(e, 0, "frmObjectName.Form_Load");
        }
    }
    ui::Screen().MousePointer(0);
    if (abandoned) ui::Unload(*this);
}

// Makes at most two attempts to create the enumerator. True means mEnumerator is set; false means
// the user has already seen the message, so the caller only has to abandon the load.
bool frmObjectName::BindEnumerator(const std::string& progId, const std::string& libraryFile,
                                   const std::string& hostWord) {
    bool retried = false;
    for (;;) {
        try {
            mEnumerator = com::CreateObject(progId);
            return true;
        } catch (const vb::Error& e) {
            // Registering again would not help here, so the error goes on to Form_Load, which has
            // its own message for it.
            if (e.Number() == kNoAutomation) throw;
            // The library is not registered: register it once, silently, and
            // try again once the registration has ended.
            if (e.Number() == kCannotCreate && !retried && RegisterDll(libraryFile)) {
                retried = true;
                continue;
            }
        }
        // Reached when the error was not 429, when the registration failed, or when the second
        // attempt failed too.
        vb::MsgBox("It was not possible to collect Microsoft " + hostWord + " ObjectNames.\r\nThe file \"" +
                       libraryFile + "\" is missing or corrupted.",
                   vb::vbCritical);
        return false;
    }
}

std::string frmObjectName::SystemFolderGet() {
    char buffer[256] = {};
    const auto length = win::GetSystemDirectoryA(buffer, 255);
    // On success the length excludes the terminating null, for example 19 for
    // "C:\Windows\System32". Zero means failure, and a value above the 255 passed in is the size
    // that would have been needed, with nothing usable in the buffer. Both give an empty string,
    // which RegisterDll treats as a reason to stop.
    if (length == 0 || length > 255) return {};
    return std::string(buffer, length);
}

// The result is set in the last statement of the trapped block, so every early return or error on
// the way leaves it false.
bool frmObjectName::RegisterDll(const std::string& fileName) {
    bool registered = false;
    vb::trapSilent([&] {
        const std::string path = basGlobal::PathWithBackslash(modCodeFolders::AppFolder()) + fileName;
        // Looked for as regsvr32 will load it: the Windows name of the
        // library finds the installed one.
        const auto library = com::resolveLibraryPath(path);
        std::error_code there;
        if (!library || !std::filesystem::is_regular_file(*library, there)) return;
        const std::string folder = SystemFolderGet();
        if (folder.empty()) return;
        // The registration program by its full path, with the library's path
        // quoted as one argument; no shell reads the command line.
        const std::string program = folder + "\\regsvr32.exe";
        win::PROCESS_INFORMATION info;
        if (!win::CreateProcessA(program, "\"" + program + "\" /s \"" + path + "\"", 0, info)) return;
        // The retry only makes sense once the registration has ended, and
        // ended well.
        win::DWORD exitCode = win::STILL_ACTIVE;
        // The exit code starts as STILL_ACTIVE, which is not zero, so a wait that times out counts
        // as a failed registration. The process is not ended in that case; only the handles to it
        // are closed.
        if (win::WaitForSingleObject(info.hProcess, kRegistrationWaitMs) == win::WAIT_OBJECT_0)
            win::GetExitCodeProcess(info.hProcess, &exitCode);
        win::CloseHandle(info.hThread);
        win::CloseHandle(info.hProcess);
        registered = exitCode == 0;
    });
    return registered;
}

// Drops the references to host objects so that a closed picker does not keep them alive. Only the
// collections of the host chosen in Form_Load are emptied; with no host there is nothing to
// release.
void frmObjectName::Form_Unload() {
    mListedNode = nullptr;
    mHelp.reset();
    switch (mHostMode) {
        case hostAccess:
            mCurrentProject.reset();
            mCatalog.reset();
            mTableNames = {};
            mQueryNames = {};
            mFormNames = {};
            mReportNames = {};
            break;
        case hostExcel:
            mWorkbooks = {};
            mWorksheets = {};
            mCharts = {};
            mEnumerator.reset();
            break;
        case hostWord:
            mDocuments = {};
            mTemplates = {};
            mEnumerator.reset();
            break;
        default:
            break;
    }
}

// Each tick decides in turn whether the timer is still needed, whether the editor still has code
// to insert into, whether to show the window, and whether it should be topmost.
void frmObjectName::tmrPopUpWindow_Timer() {
    vb::trapSilent([&] {
        // A hidden picker is used through its members only, so it is put out of sight once and the
        // timer stops itself. A picker with a parent form stops the timer as well, but keeps its
        // visibility.
        if (HiddenMode) {
            if (Visible()) Visible(false);
            tmrPopUpWindow.Interval(0);
            return;
        }
        if (mParentForm) {
            tmrPopUpWindow.Interval(0);
            return;
        }
        const auto& g = basGlobal::globals();
        if (g.gImmediateBusy) return;
        const auto& vbe = g.gVBE;
        // The tests run from the outside in: editor, project, code pane, window. Each one guards
        // the next, so the order matters. A locked project counts as lost, since its code cannot
        // be reached.
        auto codeLost = [&] {
            if (!vbe || vbe->VBProjects()->Count() == 0) return true;
            const auto project = vbe->ActiveVBProject();
            if (!project || project->Protection() == vbide::vbext_pp_locked) return true;
            if (vbe->CodePanes()->Count() == 0) return true;
            const auto pane = vbe->ActiveCodePane();
            return !pane || !pane->Window()->Visible();
        };
        if (codeLost()) {
            ui::Unload(*this);
            // Nothing below may run after the unload, as it would go on working with the closed
            // window.
            return;
        }
        const win::HWND main = vbe->MainWindow()->hWnd();
        // GetActiveWindow sees only windows of the calling thread and gives null while another
        // program is in front. The picker then shows only if VBEMainWindowIsActive says so.
        const win::HWND active = win::GetActiveWindow();
        const bool show = !win::IsIconic(main) && (basGlobal::VBEMainWindowIsActive() || active == hWnd());
        if (Visible() != show) {
            Visible(show);
            // Showing the picker must not take the keyboard from the editor, so the focus goes
            // back to the main window. This happens only on the change from hidden to shown, not
            // on every tick.
            if (show) vbe->MainWindow()->SetFocus();
        }
        if (!show) mTopMost = false;
        // Above the editor while the editor is active, so that the picker
        // stays in sight; a normal window while the picker itself is active.
        const win::UINT flags = win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOACTIVATE;
        // The active window is asked for again instead of using the value from above, because
        // showing the picker and setting the focus may have changed it. mTopMost remembers the
        // last placement, so SetWindowPos is not called on every tick while the picker stays
        // shown.
        if (win::GetActiveWindow() != hWnd() && !mTopMost) {
            win::SetWindowPos(hWnd(), win::HWND_TOPMOST, 0, 0, 0, 0, flags);
            mTopMost = true;
        } else if (win::GetActiveWindow() == hWnd() && mTopMost) {
            win::SetWindowPos(hWnd(), win::HWND_NOTOPMOST, 0, 0, 0, 0, flags);
            mTopMost = false;
        }
    });
}

}  // namespace quorvix
