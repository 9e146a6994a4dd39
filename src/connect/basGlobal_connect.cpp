#include "src/connect/basGlobal_connect.h"

#include "platform/office/Application.h"
#include "platform/office/CommandBars.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vbide/VBE.h"
#include "platform/win/VbSettings.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/basGlobal_text.h"
#include "src/base/clsPrefix.h"
#include "src/base/frmTip.h"
#include "src/base/modCodeFolders.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_prefix.h"
#include "src/model/basGlobal_tables.h"

namespace quorvix::basGlobal {

void AddInInitialize() {
    vb::ResumeReporting step("basGlobal.AddInInitialize", basErrHandler::reporter());
    step(0, [] {
        bool ask = true;
        modIniVarsQuorvan::InitializeGlobalVars(ask);
    });
    step(0, [] { TypePrefixFromIniFile(); });
    step(0, [] { KeywordsInit(); });
    step(0, [] { modCodeFolders::CodeFoldersCreate(); });
    // The stored values the session reads later (the builders' tip option,
    // the editor's code font for the dialogs) are read once now: what the
    // add-in cannot use is said while it starts, the tip option is mended in
    // its store, and the first builder opens without a word.
    step(0, [] { tipsetting::StoredOption(tipsetting::kAtBuilderOpen, "basGlobal.AddInInitialize"); });
    step(0, [] { EditorFontSize("basGlobal.AddInInitialize"); });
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
// A VB Long.
constexpr long kLongMax = 2147483647L;
constexpr long kLongMin = -2147483647L - 1;
}  // namespace

void ToolBarCreate(const std::shared_ptr<vb::Object>& app, const std::string& suffix) {
    auto bars = commandBarsOf(app);
    if (!bars) throw vb::Error(438);
    // The saved place is whatever the store holds: a value that is no place
    // for a bar (a pop-up's 5, a text, a number past a Long) is said and the
    // bar goes where a fresh install puts it, so that it is always made.
    auto stored = [&](const char* stem, long fallback, long low, long high, const char* meaning) {
        return StoredNumberGet(kSettingsApp, kSettingsSection, stem + suffix, fallback, low, high, meaning,
                               "basGlobal.ToolBarCreate");
    };
    const long position =
        stored("ToolbarPos", office::msoBarTop, office::msoBarLeft, office::msoBarFloating, "command-bar position");
    const long rowIndex = stored("ToolbarIndex", 0, office::msoBarRowLast, kLongMax, "command-bar row");
    const long left = stored("ToolbarLeft", 0, kLongMin, kLongMax, "command-bar left edge");
    const long top = stored("ToolbarTop", 0, kLongMin, kLongMax, "command-bar top edge");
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
