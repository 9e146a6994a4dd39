#include "src/shell/basGlobal_shell.h"

#include "platform/office/Application.h"
#include "platform/office/CommandBars.h"
#include "platform/vb/App.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Registry.h"
#include "platform/win/VbSettings.h"
#include "platform/win/WindowManager.h"
#include "src/editor/clsPrefix.h"
#include "src/model/basGlobal_tables.h"
#include "src/shell/basErrHandler.h"
#include "src/shell/basGlobal.h"
#include "src/shell/modCodeFolders.h"
#include "src/shell/modIniVarsQuorvan.h"

namespace quorvix::basGlobal {

std::string AppTitleGet() {
    return vb::App().Title;
}

std::string AppVersionGet() {
    auto& app = vb::App();
    return std::to_string(app.Major) + "." + std::to_string(app.Minor) + "." + std::to_string(app.Revision);
}

std::string AppTitleVersionGet() {
    return AppTitleGet() + " v." + AppVersionGet();
}

std::string HelpFileNameGet() {
    return vb::App().EXEName + ".chm";
}

std::string HelpFilePathGet() {
    return modCodeFolders::PathCombine({modCodeFolders::AppFolder(), HelpFileNameGet()});
}

void AddInInitialize() {
    vb::ResumeReporting step("basGlobal.AddInInitialize", basErrHandler::reporter());
    step(0, [] {
        bool ask = true;
        modIniVarsQuorvan::InitializeGlobalVars(ask);
    });
    step(0, [] { TypePrefixFromIniFile(); });
    step(0, [] { KeywordsInit(); });
    step(0, [] { modCodeFolders::CodeFoldersCreate(); });
}

int BoolFromText(const std::string& text, bool checkBoxMode) {
    std::string t = vb::LCase(text);
    if (t == "true" || t == "yes" || t == "-1" || t == "1") return checkBoxMode ? 1 : -1;
    return 0;
}

std::string PathWithBackslash(const std::string& path) {
    std::string p = vb::Trim(path);
    if (vb::Right(p, 1) != "\\") p += "\\";
    return p;
}

bool FileExists(const std::string& path) {
    bool exists = false;
    vb::trapSilent([&] {
        if (vb::GetAttr(path) & vb::vbDirectory) return;
        exists = vb::FileLen(path) >= 0;
    });
    return exists;
}

bool VBEMainWindowIsActive() {
    bool active = false;
    vb::trapSilent([&] {
        auto vbe = globals().gVBE;
        if (!vbe) throw vb::Error(91);
        win::HWND hwnd = win::GetActiveWindow();
        if (vbe->MainWindow()->hWnd() == hwnd) {
            active = true;
            return;
        }
        std::string title(255, '\0');
        int n = win::GetWindowTextA(hwnd, title.data(), 255);
        title.resize(static_cast<size_t>(n));
        if (auto nul = title.find('\0'); nul != std::string::npos) title.resize(nul);
        for (auto& w : *vbe->Windows()) {
            if (w->Visible() && w->Caption() == title) {
                active = true;
                return;
            }
        }
    });
    return active;
}

void OutlookWindowMinimize() {
    if (globals().gHostName != "Outlook") return;
    vb::ResumeNext skip;
    win::HWND outlook = 0;
    skip([&] { outlook = win::FindWindowA("rctrl_renwnd32", ""); });
    skip([&] { win::CloseWindow(outlook); });
    skip([&] { globals().gVBE->Windows()->Item(1)->SetFocus(); });
}

long ImmediateWindowHwndGet() {
    win::HWND focused = win::GetFocus();
    long result = 0;
    vb::ResumeNext skip;
    std::shared_ptr<vbide::Window> immediate;
    skip([&] {
        for (auto& w : *globals().gVBE->Windows())
            if (w->Type() == vbide::vbext_wt_Immediate) {
                immediate = w;
                break;
            }
    });
    if (immediate) {
        skip([&] {
            if (!immediate->Visible()) immediate->Visible(true);
        });
        skip([&] { immediate->SetFocus(); });
        skip([&] {
            auto active = globals().gVBE->ActiveWindow();
            if (active && active->Type() == vbide::vbext_wt_Immediate) result = static_cast<long>(win::GetFocus());
        });
    }
    skip([&] { win::SetFocus(focused); });
    return result;
}

void GlobalsRelease() {
    auto& t = symbolTables();
    t.gProjProcs.reset();
    t.gProjVariables.reset();
    t.gProjConstants.reset();
    t.gProjEnums.reset();
    t.gProjTypes.reset();
    t.gLibProcs.reset();
    t.gLibItems.reset();
    t.gLibEnums.reset();
    t.gLibClasses.reset();
    t.gStdModules.reset();
    t.gLibRefs.reset();
    t.gFolderItems.reset();
    t.gFolderProcs.reset();
    t.lengthMemo.clear();
    auto& g = globals();
    g.gConnect.reset();
    auto& prefixes = prefixGlobals();
    prefixes.gVarPrefixMap.reset();
    prefixes.gConstPrefixMap.reset();
    g.gVBE.reset();
    g.gSearchWindow.reset();
    g.gSearchDoc.reset();
    g.gExplorerWindow.reset();
    g.gExplorerDoc.reset();
}

std::shared_ptr<office::CommandBars> commandBarsOf(const std::shared_ptr<vb::Object>& app) {
    if (auto vbe = std::dynamic_pointer_cast<vbide::VBE>(app)) return vbe->CommandBars();
    if (auto office = std::dynamic_pointer_cast<office::Application>(app)) return office->CommandBars();
    return nullptr;
}

namespace {
constexpr const char* kSettingsApp = "Quorvan";
constexpr const char* kSettingsSection = "Quorvix";
constexpr const char* kBarName = "Quorvan";
}  // namespace

void ToolBarCreate(const std::shared_ptr<vb::Object>& app, const std::string& suffix) {
    auto bars = commandBarsOf(app);
    if (!bars) throw vb::Error(438);
    long position = vb::CLng(vb::GetSetting(kSettingsApp, kSettingsSection, "ToolbarPos" + suffix, "1"));
    long rowIndex = vb::CLng(vb::GetSetting(kSettingsApp, kSettingsSection, "ToolbarIndex" + suffix, "0"));
    long left = vb::CLng(vb::GetSetting(kSettingsApp, kSettingsSection, "ToolbarLeft" + suffix, "0"));
    long top = vb::CLng(vb::GetSetting(kSettingsApp, kSettingsSection, "ToolbarTop" + suffix, "0"));
    std::string name;
    vb::ResumeNext skip;
    skip([&] { name = bars->Item(kBarName)->Name(); });
    vb::Err().Clear();
    if (name.empty()) bars->Add(std::string(kBarName), position, std::nullopt, true);
    auto bar = bars->Item(kBarName);
    bar->Position(position);
    switch (position) {
        case 0:
        case 2:
            bar->RowIndex(rowIndex);
            bar->Top(top);
            break;
        case 1:
        case 3:
            bar->RowIndex(rowIndex);
            bar->Left(left);
            break;
        default:
            bar->Top(top);
            bar->Left(left);
            break;
    }
    bar->Visible(true);
}

void ToolBarRemove(const std::shared_ptr<vb::Object>& app, const std::string& suffix) {
    vb::ResumeNext skip;
    std::shared_ptr<office::CommandBars> bars;
    skip([&] { bars = commandBarsOf(app); });
    if (!bars) return;
    auto save = [&](const std::string& stem, auto get) {
        skip([&] {
            vb::SaveSetting(kSettingsApp, kSettingsSection, stem + suffix, std::to_string(get(*bars->Item(kBarName))));
        });
    };
    save("ToolbarPos", [](office::CommandBar& b) { return b.Position(); });
    save("ToolbarIndex", [](office::CommandBar& b) { return b.RowIndex(); });
    save("ToolbarLeft", [](office::CommandBar& b) { return b.Left(); });
    save("ToolbarTop", [](office::CommandBar& b) { return b.Top(); });
    skip([&] { bars->Item(kBarName)->Visible(false); });
    skip([&] { bars->Item(kBarName)->Delete(); });
    skip([&] { bars->Item("CodeExplorerPopUp")->Delete(); });
}

}  // namespace quorvix::basGlobal
