#include "src/windows/docDirectAccess.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/ScopeGuard.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Like.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/Shell.h"
#include "platform/win/WindowManager.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/clsFolder.h"
#include "src/base/modCodeFolders.h"
#include "src/commands/basCommands.h"
#include "src/commands/basQuorvan.h"
#include "src/editor/basGlobal_fragment.h"
#include "src/model/SharedModuleReads.h"
#include "src/model/StatementPlace.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/basGlobal_procs.h"
#include "src/model/basGlobal_tables.h"
#include "src/picker/frmObjectName.h"

namespace quorvix {

namespace {

constexpr const char* kDirectAccessCaption = "Shortcuts and Search";
constexpr const char* kDirectAccessFile = "DirectAccess.txt";
constexpr long kDirectAccessTick = 100;

std::string directAccessSource(const std::string& procedure) {
    return "docDirectAccess." + procedure;
}

bool directAccessHostAttached() {
    const auto& g = basGlobal::globals();
    return g.HostAccessApp || g.HostWordApp || g.HostExcelApp;
}

// Count of a host collection reached by member names ("CurrentData", "AllTables").
long directAccessHostCount(const char* owner, const char* collection) {
    auto app = basGlobal::globals().HostAccessApp;
    auto parent = vb::CallByName(app, owner, vb::VbGet).object();
    auto items = vb::CallByName(parent, collection, vb::VbGet).object();
    return vb::CLng(vb::CallByName(items, "Count", vb::VbGet));
}

// Every occurrence of what removed, letter case ignored.
std::string directAccessRemoved(const std::string& text, const std::string& what) {
    if (what.empty()) return text;
    return vb::Replace(text, what, "", 1, -1, vb::vbTextCompare);
}

// Where a standard module declares a procedure of a name, and of which kinds:
// for each kind the line of its first declaration of that name (the editor's
// ProcBodyLine), 0 where it declares none.
struct ModuleProcedureLines {
    std::size_t module = 0;  // index into ProjectProcedureIndex::modules
    std::array<long, 4> body{};
};

// The procedures of a project's standard modules by name (folded), each
// module read once: a search looks a name up here rather than asking every
// module for it.
struct ProjectProcedureIndex {
    std::vector<std::pair<std::string, vb::Ref<vbide::CodeModule>>> modules;  // name, code
    std::unordered_map<std::string, std::vector<ModuleProcedureLines>> byName;
};

constexpr std::array<long, 4> kSearchedKinds = {vbide::vbext_pk_Proc, vbide::vbext_pk_Get, vbide::vbext_pk_Let,
                                                vbide::vbext_pk_Set};

ProjectProcedureIndex projectProcedureIndex(vbide::VBProject& project) {
    ProjectProcedureIndex index;
    vb::trapSilent([&] {
        for (const auto& component : *project.VBComponents()) {
            if (component->Type() != vbide::vbext_ct_StdModule) continue;
            const auto module = component->CodeModule();
            const std::size_t at = index.modules.size();
            index.modules.emplace_back(component->Name(), module);
            // A module that cannot be read lists none of its procedures.
            vb::trapSilent([&] {
                const long count = module->CountOfLines();
                for (long line = module->CountOfDeclarationLines() + 1; line <= count;) {
                    const ProcLines p = procLinesAt(*module, line);
                    line = std::max(p.end, line) + 1;
                    if (p.name.empty()) continue;
                    const auto kind = std::find(kSearchedKinds.begin(), kSearchedKinds.end(), p.kind);
                    if (kind == kSearchedKinds.end()) continue;
                    auto& entries = index.byName[vb::textFold(p.name)];
                    if (entries.empty() || entries.back().module != at) entries.push_back({at, {}});
                    long& body = entries.back().body[static_cast<std::size_t>(kind - kSearchedKinds.begin())];
                    if (body == 0) body = module->ProcBodyLine(p.name, p.kind);
                }
            });
        }
    });
    return index;
}

// The project's public procedures as the search lists them: each entry of
// the table, and beside it every other standard module's public procedure of
// its name that VBA compiles. The table keeps one procedure of a name; two
// modules' procedures of one name are two hits.
std::vector<std::shared_ptr<Vx_ProcDef>> projectProceduresSearched(const ProcDefList& table) {
    std::vector<std::shared_ptr<Vx_ProcDef>> procedures;
    vb::Ref<vbide::VBProject> project;
    vb::trapSilent([&] { project = basGlobal::globals().gVBE->ActiveVBProject(); });
    std::optional<ProjectProcedureIndex> index;
    for (long i = 1; i <= table.Count(); ++i) {
        const auto& def = table.Item(i);
        procedures.push_back(def);
        // A declared procedure's key holds its project's name.
        if (!project || !vb::textEquals(table.KeyOf(i), def->Name())) continue;
        if (!index) index = projectProcedureIndex(*project);
        const auto found = index->byName.find(vb::textFold(def->Name()));
        if (found == index->byName.end()) continue;
        for (const auto& entry : found->second) {
            const auto& module = index->modules[entry.module].second;
            if (vb::textEquals(index->modules[entry.module].first, def->ModuleName())) continue;
            vb::trapSilent([&] {
                for (std::size_t k = 0; k < kSearchedKinds.size(); ++k) {
                    if (entry.body[k] == 0) continue;
                    auto other = std::make_shared<Vx_ProcDef>();
                    other->init(project->Name(), module, def->Name(), kSearchedKinds[k]);
                    if (other->ProcIsPublic() &&
                        basGlobal::ProcDeclarationCompiled(module->lineVector(),
                                                           *basGlobal::ModuleCompiledStates(*module), entry.body[k]))
                        procedures.push_back(other);
                    break;
                }
            });
        }
    }
    return procedures;
}

}  // namespace

docDirectAccess::docDirectAccess() : ui::Form("docDirectAccess") {
    designForm([this] { Caption(kDirectAccessCaption); });
    Load.connect([this] { UserDocument_Initialize(); });
    tabMode.Click.connect([this] { tabMode_Click(); });
    timer1.Timer.connect([this] { timer1_Timer(); });
    lstDirectAccess.DblClick.connect([this] { lstDirectAccess_DblClick(); });
    lstDirectAccess.KeyPress.connect([this](int& key) { keyPressed(lstDirectAccess, key); });
    cboSearchData.KeyPress.connect([this](int& key) { keyPressed(cboSearchData, key); });
    lstSearchResult.KeyPress.connect([this](int& key) { keyPressed(lstSearchResult, key); });
    lstSearchResult.Click.connect([this] { lstSearchResult_Click(); });
    lstSearchResult.DblClick.connect([this] { lstSearchResult_DblClick(); });
    cmdSearch.Click.connect([this] { cmdSearch_Click(); });
    cmdShowInfo.Click.connect([this] { cmdShowInfo_Click(); });
    RegisterSub("InfoGet", [this] { InfoGet(); });
}

void docDirectAccess::keyPressed(ui::Control& control, int keyAscii) {
    if (keyAscii != 13) return;
    if (&control == &cboSearchData) {
        cmdSearch_Click();
    } else if (&control == &lstDirectAccess) {
        lstDirectAccess_DblClick();
    } else if (&control == &lstSearchResult) {
        lstSearchResult_DblClick();
    }
}

// ---- the document ---------------------------------------------------------------------

void docDirectAccess::UserDocument_Initialize() {
    UserDocument_Resize();
    tabMode_Click();
}

void docDirectAccess::tabMode_Click() {
    vb::trapReport(directAccessSource("tabMode_Click"), basErrHandler::reporter(), [&] {
        vb::Ptr<const ui::Tab> selected = tabMode.SelectedItem();
        const long current = selected ? selected->Index() : 0;
        for (long i = 1; i <= tabMode.Tabs().Count(); ++i) fraMode(static_cast<int>(i - 1)).Visible(i == current);
    });
}

void docDirectAccess::UserDocument_Resize() {
    if (!isLoaded()) ui::Load(*this);
    if (!hostWindow()) return;
    const double w = vbide::ToolWindowDocument::ScaleWidth();
    const double h = vbide::ToolWindowDocument::ScaleHeight();
    const double m = tabMode.Left();
    // A window too small for a step keeps that control's last size; the next
    // step still runs.
    vb::trapSilent([&] {
        tabMode.Width(w - 2 * tabMode.Left());
        tabMode.Height(h - 2 * tabMode.Top());
    });
    vb::trapSilent([&] {
        fraMode0.Width(w - 2 * fraMode0.Left());
        fraMode0.Height(h - fraMode0.Top() - fraMode0.Left());
        fraMode1.Width(fraMode0.Width());
        fraMode1.Height(fraMode0.Height());
    });
    vb::trapSilent([&] {
        lstDirectAccess.Width(fraMode0.Width());
        lstDirectAccess.Height(fraMode0.Height());
    });
    vb::trapSilent([&] {
        lstSearchResult.Width(fraMode1.Width());
        lstSearchResult.Height(fraMode1.Height() - lstSearchResult.Top() - cmdShowInfo.Height() - 2 * m);
    });
    vb::trapSilent([&] { cmdSearch.Left(fraMode1.Width() - cmdSearch.Width()); });
    vb::trapSilent([&] { cboSearchData.Width(lstSearchResult.Width() - cmdSearch.Width() - 2 * m); });
    vb::trapSilent([&] {
        cmdShowInfo.Left(lstSearchResult.Width() - cmdShowInfo.Width());
        cmdShowInfo.Top(lstSearchResult.Top() + lstSearchResult.Height() + m);
    });
    vb::trapSilent([&] {
        txtInfo.Top(cmdShowInfo.Top());
        txtInfo.Width(lstSearchResult.Width() - cmdShowInfo.Width() - 2 * m);
    });
}

void docDirectAccess::UserDocument_Show() {
    if (!isLoaded()) ui::Load(*this);
    vb::trapReport(directAccessSource("UserDocument_Show"), basErrHandler::reporter(), [&] {
        ContextLevel = 100;
        const int loaded = ShortcutsLoad();
        if (loaded < 0) {
            // No list to show: a file that is not there hides the window; a
            // folder in its place (or a file in place of a folder above it)
            // is the user's news.
            const std::string path = modCodeFolders::PathCombine({modCodeFolders::AppFolder(), kDirectAccessFile});
            if (const std::string why = basGlobal::FilePathRefusal(path); vb::InStr(why, " is a f") > 0)
                vb::MsgBox("The shortcut list cannot be read: " + why + ".", vb::vbExclamation | vb::vbOKOnly,
                           kDirectAccessCaption);
            if (auto& window = basGlobal::globals().gSearchWindow) window->Visible(false);
        } else if (loaded > 0) {
            timer1.Interval(kDirectAccessTick);
        }
    });
    WindowActive = true;
}

void docDirectAccess::UserDocument_Hide() {
    if (!isLoaded()) ui::Load(*this);
    // Hidden by the tick itself (WindowActive already cleared), the timer goes
    // on, so that the window can come back with a usable project.
    if (WindowActive) timer1.Interval(0);
}

void docDirectAccess::timer1_Timer() {
    long level = 0;
    bool refill = true;
    vb::trapReport(directAccessSource("Timer1_Timer"), basErrHandler::reporter(), [&] {
        auto& g = basGlobal::globals();
        if (!g.gVBE) {
            timer1.Interval(0);
            return;
        }
        auto hideForNow = [&] {
            WindowActive = false;
            if (g.gSearchWindow && g.gSearchWindow->Visible()) g.gSearchWindow->Visible(false);
            refill = false;
        };
        if (g.gVBE->VBProjects()->Count() == 0) return hideForNow();
        const win::HWND main = g.gVBE->MainWindow()->hWnd();
        const win::HWND front = win::GetForegroundWindow();
        if (front != main && win::GetParent(front) != main) return;
        auto project = g.gVBE->ActiveVBProject();
        if (!project) return;
        if (project->Protection() == vbide::vbext_pp_locked) return hideForNow();
        if (!WindowActive && g.gSearchWindow && !g.gSearchWindow->Visible()) g.gSearchWindow->Visible(true);
        WindowActive = true;
        level = ContextLevelGet();
    });
    if (!refill) return;
    vb::trapSilent([&] {
        if (level == ContextLevel) return;
        ContextLevel = level;
        ShortcutsListFill(level);
    });
}

long docDirectAccess::ContextLevelGet() const {
    auto& vbe = basGlobal::globals().gVBE;
    if (!vbe || vbe->CodePanes()->Count() == 0) return 0;
    auto pane = vbe->ActiveCodePane();
    if (!pane || !pane->Window()->Visible()) return 0;
    // A click into this window keeps the level of the code window behind it.
    auto active = vbe->ActiveWindow();
    const bool ownWindow = active && active->Caption() == kDirectAccessCaption;
    if (!ownWindow && !basGlobal::CodeWindowIsActive()) return 0;
    std::string name;
    long bodyLine = 0, kind = 0;
    bool onDeclaration = false;
    return basGlobal::CursorProcGet(true, name, bodyLine, onDeclaration, kind) ? 2 : 1;
}

// ---- shortcuts ----------------------------------------------------------------------

int docDirectAccess::ShortcutsLoad() {
    const std::string path = modCodeFolders::PathCombine({modCodeFolders::AppFolder(), kDirectAccessFile});
    if (!basGlobal::FileExists(path)) return -1;
    Shortcuts = vb::Collection<std::shared_ptr<clsDirectAccess>>();
    lstDirectAccess.Clear();
    clsFile file;
    file.FullName(path);
    const std::string text = file.Contents();
    if (text.empty()) return 0;
    // clsFile ends every line with CRLF, the last one too: the last piece is
    // always empty and gives the list's last, empty row.
    for (const std::string& line : vb::Split(text, "\r\n")) {
        if (!line.empty() && line[0] == ';') continue;
        vb::trapSilent([&] {
            auto record = std::make_shared<clsDirectAccess>();
            const auto pieces = vb::Split(line, ",");
            if (pieces.size() > 0) record->Caption = vb::Trim(pieces[0]);
            if (pieces.size() > 1) record->Procedure = vb::Trim(pieces[1]);
            if (pieces.size() > 2) record->Argument = vb::Trim(pieces[2]);
            // Only a record that can run is keyed; a caption already taken
            // drops the later record (457).
            Shortcuts.Add(record, record->Procedure.empty() ? std::string() : record->Caption);
        });
    }
    return 1;
}

void docDirectAccess::ShortcutsListFill(long level) {
    lstDirectAccess.Clear();
    // The fragments' references file, read once for the whole list (the
    // timer refills it whenever the caret changes level).
    std::optional<std::shared_ptr<ItemList>> fragmentRefs;
    for (long i = 1; i <= Shortcuts.Count(); ++i) {
        vb::trapSilent([&] {
            auto& record = *Shortcuts.Item(i);
            const std::string& proc = record.Procedure;
            const std::string& arg = record.Argument;
            // The keywords are matched ignoring case here, but "Class" and the
            // procQuorvan arguments exactly: a shortcut spelt "class" is
            // listed from level 1 though it opens the class builder.
            if (vb::textEquals(proc, "procFragmentBuilder")) {
                std::string path = modCodeFolders::PathCombine({modCodeFolders::FragmentsFolder(), arg});
                if (!fragmentRefs) {
                    fragmentRefs.emplace();
                    vb::trapSilent([&] { *fragmentRefs = basGlobal::FragmentReferencesGet(); });
                }
                record.Visibility = basGlobal::FragmentPathReferencesPresent(path, *fragmentRefs) ? 2 : 3;
            } else if (vb::textEquals(proc, "procCodeLine")) {
                record.Visibility = 2;
            } else if (vb::textEquals(proc, "procOpenBuilder")) {
                record.Visibility = arg == "Class" ? 0 : 1;
            } else if (vb::textEquals(proc, "procQuorvan")) {
                const bool everywhere =
                    arg == "Comment Lines Remove" || arg == "Comment Lines Add" || arg == "Folder" || arg == "Filename";
                record.Visibility = everywhere ? 1 : 2;
            } else if (vb::textEquals(proc, "procObjectName")) {
                record.Visibility = !directAccessHostAttached() ? 3 : (ObjectNameNodeAvailable(record) ? 1 : 3);
            }
            if (vb::textEquals(arg, "Insert Objectname")) record.Visibility = directAccessHostAttached() ? 1 : 3;
            if (record.Visibility <= level) lstDirectAccess.AddItem(record.Caption);
        });
    }
}

bool docDirectAccess::ObjectNameNodeAvailable(const clsDirectAccess& record) const {
    bool available = false;
    vb::trapSilent([&] {
        const std::string& arg = record.Argument;
        if (vb::textEquals(arg, "Environ") || vb::textEquals(arg, "CommandBars")) {
            available = true;
            return;
        }
        const std::string& host = basGlobal::globals().gHostName;
        if (vb::textEquals(host, "Access")) {
            if (vb::textEquals(arg, "AllTables")) {
                available = directAccessHostCount("CurrentData", "AllTables") > 0;
            } else if (vb::textEquals(arg, "AllQueries")) {
                available = directAccessHostCount("CurrentData", "AllQueries") > 0;
            } else if (vb::textEquals(arg, "AllForms")) {
                available = directAccessHostCount("CurrentProject", "AllForms") > 0;
            } else if (vb::textEquals(arg, "AllReports")) {
                available = directAccessHostCount("CurrentProject", "AllReports") > 0;
            }
        } else if (vb::textEquals(host, "Word") && vb::textEquals(arg, "Dialogs")) {
            available = true;
        }
    });
    return available;
}

void docDirectAccess::lstDirectAccess_DblClick() {
    vb::trapSilent([&] {
        const std::string text = lstDirectAccess.Text();
        if (vb::Trim(text).empty() || vb::Like(text, "----*")) return;
        // A row without a key (a heading, an empty line) is not found: nothing runs.
        const auto record = Shortcuts.Item(text);
        // Every row works on the active project's code.
        if (basCommands::ProjectLockedSaid()) return;
        if (record->Visibility != 0)
            basGlobal::notNothing(basGlobal::globals().gVBE->ActiveCodePane())->Window()->SetFocus();
        shortcutRun(*record);
    });
}

void docDirectAccess::builderOpen(const std::string& name, bool needCodeWindow, const std::string& arg1,
                                  const std::string& arg2, const std::string& source) {
    auto& make = basGlobal::globals().formMake;
    auto form = make ? make(name, true) : nullptr;
    if (!form) {
        basErrHandler::ErrorReport(vb::Error(429, name + " is not available"), 0, directAccessSource(source));
        return;
    }
    basCommands::FormOpen(form, needCodeWindow, true, vb::Variant(arg1), true, vb::Variant(arg2), false, -1);
}

void docDirectAccess::shortcutRun(const clsDirectAccess& record) {
    const std::string& proc = record.Procedure;
    const std::string& arg = record.Argument;
    const std::string source = "lstDirectAccess_DblClick";
    if (proc == "procFragmentBuilder") {
        builderOpen("frmFragments", true, modCodeFolders::PathCombine({modCodeFolders::FragmentsFolder(), arg}), "",
                    source);
    } else if (proc == "procCodeLine") {
        auto& make = basGlobal::globals().formMake;
        auto form = make ? make("frmCodeLineTLI", true) : nullptr;
        if (!form) {
            basErrHandler::ErrorReport(vb::Error(429, "frmCodeLineTLI is not available"), 0,
                                       directAccessSource(source));
            return;
        }
        vb::CallByName(form, "OpenedFromShortcutWindow", vb::VbLet, {vb::Variant(true)});
        basCommands::FormOpen(form, true, true, vb::Variant(arg), true, vb::Variant(false), false, -1);
    } else if (proc == "procOpenBuilder") {
        static const struct {
            const char* argument;
            const char* form;
            bool needCodeWindow;
        } kBuilders[] = {{"Variable", "frmVar", true},
                         {"Constant", "frmConst", true},
                         {"Property", "frmProperty", true},
                         {"Procedure", "frmProcedure", true},
                         {"Class", "frmClass", false}};
        for (const auto& builder : kBuilders) {
            if (vb::textEquals(arg, builder.argument)) {
                builderOpen(builder.form, builder.needCodeWindow, "", "", source);
                return;
            }
        }
    } else if (proc == "procQuorvan") {
        std::string dataType;
        basQuorvan::QuorvanHandle(arg, dataType);
    } else if (proc == "procObjectName") {
        SetObjectName(arg, "");
    }
}

frmObjectName* docDirectAccess::ObjectNameFormGet(const std::string& formName) {
    for (ui::Form& form : ui::Forms()) {
        if (vb::textEquals(form.Name(), formName))
            if (auto* picker = dynamic_cast<frmObjectName*>(&form)) return picker;
    }
    auto& make = basGlobal::globals().formMake;
    m_picker = make ? make("frmObjectName", false) : nullptr;
    auto* picker = dynamic_cast<frmObjectName*>(m_picker.get());
    if (!picker) throw vb::Error(429, "frmObjectName is not available");
    picker->Show(vb::vbModeless);
    return picker;
}

void docDirectAccess::SetObjectName(const std::string& nodeKey, const std::string& itemKey) {
    vb::trapReport(directAccessSource("SetObjectName"), basErrHandler::reporter(), [&] {
        frmObjectName* picker = ObjectNameFormGet("frmObjectName");
        vb::Ptr<ui::Node> node = picker->tvObjects.Nodes().find(nodeKey);
        if (!node) throw vb::Error(35601, "Element not found");
        picker->tvObjects.SelectedItem(node);
        node->EnsureVisible();
        picker->tvObjects_NodeClick(node);
        vb::DoEvents();
        if (!itemKey.empty()) {
            vb::Ptr<ui::ListItem> item = picker->lvNames.ListItems().find(itemKey);
            if (!item) throw vb::Error(35601, "Element not found");
            item->Selected(true);
            item->EnsureVisible();
            picker->lvNames.SetFocus();
        }
        basGlobal::globals().gVBE->MainWindow()->SetFocus();
        picker->SetFocus();
    });
}

// ---- search ------------------------------------------------------------------------

docDirectAccess::SearchWords docDirectAccess::searchWordsSplit(const std::string& text) {
    SearchWords words;
    // Split at every single blank: two blanks give an empty word, which
    // every non-empty text holds. An empty box has no word at all.
    if (text.empty()) return words;
    for (const std::string& word : vb::Split(text, " ")) words.push_back(vb::toLowerText(vb::Trim(word)));
    return words;
}

bool docDirectAccess::searchWordsMatch(const SearchWords& lowered, const std::string& text) {
    if (lowered.empty() || text.empty()) return false;
    const std::string hay = vb::toLowerText(text);
    for (const std::string& word : lowered)
        if (hay.find(word) == std::string::npos) return false;
    return true;
}

long docDirectAccess::hitKind(long number) {
    if (number < kLibraryBase) return 0;
    if (number < kProjectBase) return kLibraryBase;
    if (number < kFragmentBase) return kProjectBase;
    if (number < kObjectNameBase) return kFragmentBase;
    if (number < kNoHitBase) return kObjectNameBase;
    return 0;
}

void docDirectAccess::cmdSearch_Click() {
    if (Searching) return;
    Searching = true;
    const int pointer = ui::Screen().MousePointer();
    platform::ScopeGuard done([&] {
        ui::Screen().MousePointer(pointer);
        Searching = false;
    });
    vb::trapReport(directAccessSource("cmdSearch_Click"), basErrHandler::reporter(), [&] {
        SearchHistoryAdd();
        ui::Screen().MousePointer(ui::vbHourglass);
        lstSearchResult.Clear();
        txtInfo.Text("");
        basGlobal::ProjectRefresh(false);
        const SearchWords words = searchWordsSplit(cboSearchData.Text());
        ProcedureHits = std::make_shared<Vx_ProcDefs>();
        m_procedureHitPositions.clear();
        std::vector<SearchRow> rows;
        // Rows found before a source fails stay listed, whatever happens next.
        platform::ScopeGuard listed([&] { searchRowsList(rows); });
        const auto& tables = basGlobal::symbolTables();
        std::vector<std::shared_ptr<Vx_ProcDef>> procedures;
        if (tables.gLibProcs)
            for (const auto& def : *tables.gLibProcs->Items()) procedures.push_back(def);
        SearchInCollection(procedures, words, false, rows);
        procedures.clear();
        if (tables.gProjProcs) procedures = projectProceduresSearched(*tables.gProjProcs);
        SearchInCollection(procedures, words, true, rows);
        SearchInFragments(words, rows);
        if (directAccessHostAttached()) SearchInObjectNames(words, rows);
    });
    cmdShowInfo.Enabled(!lstSearchResult.Text().empty());
}

void docDirectAccess::searchRowsList(std::vector<SearchRow>& rows) {
    // The list sorts itself, one entry at a time and from its top; the rows
    // come sorted the same way (letter case ignored, equal texts in the
    // order found) and are added at the end, which leaves the same list.
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) keys.emplace_back(vb::toLowerText(rows[i].text), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, i] : keys) {
        lstSearchResult.AddItem(rows[i].text, lstSearchResult.ListCount());
        lstSearchResult.ItemData(lstSearchResult.NewIndex(), rows[i].number);
    }
    rows.clear();
}

void docDirectAccess::SearchHistoryAdd() {
    const std::string text = cboSearchData.Text();
    if (vb::Trim(text).empty()) return;
    if (basGlobal::ListFindString(cboSearchData, text) < 0) cboSearchData.AddItem(text, 0);
    while (cboSearchData.ListCount() > kHistoryMax) cboSearchData.RemoveItem(kHistoryMax);
}

void docDirectAccess::SearchInCollection(const std::vector<std::shared_ptr<Vx_ProcDef>>& procedures,
                                         const SearchWords& words, bool currentProject, std::vector<SearchRow>& rows) {
    vb::trapReport(directAccessSource("SearchInCollection"), basErrHandler::reporter(), [&] {
        const long base = currentProject ? kProjectBase : kLibraryBase;
        for (const auto& def : procedures) {
            const std::string row =
                def->Name() + " (" + (currentProject ? std::string("Current Project") : def->GroupName()) + ")";
            if (!searchWordsMatch(words, row)) continue;
            // A row text stored before (a property's Get and Let, two modules'
            // procedures of one name) points to the first hit of that text.
            auto [at, added] = m_procedureHitPositions.try_emplace(vb::toLowerText(row), 0);
            if (added) {
                ProcedureHits->AddProc(def, row);
                at->second = ProcedureHits->Count();
            }
            rows.push_back({row, base + at->second});
        }
    });
}

void docDirectAccess::SearchInFragments(const SearchWords& words, std::vector<SearchRow>& rows) {
    clsFolder root;
    if (!root.InitFolder(modCodeFolders::FragmentsFolder(), "*.bas")) {
        // The other sources were searched: the fragments' absence is said.
        vb::MsgBox(
            "The fragments were not searched: " + basGlobal::FolderPathRefusal(modCodeFolders::FragmentsFolder()) +
                ". Check the Base Folder in the Settings.",
            vb::vbExclamation | vb::vbOKOnly, kDirectAccessCaption);
        return;
    }
    FragmentHits = vb::Collection<std::shared_ptr<clsFile>>();
    FragmentsGet(root, words, rows);
}

void docDirectAccess::FragmentsGet(const clsFolder& folder, const SearchWords& words, std::vector<SearchRow>& rows) {
    vb::trapReport(directAccessSource("FragmentsGet"), basErrHandler::reporter(), [&] {
        const std::string fragments = modCodeFolders::FragmentsFolder();
        if (auto subFolders = folder.Folders()) {
            for (const auto& sub : *subFolders) {
                std::string path = sub->FullPath();
                if (basGlobal::FragmentPathReferencesPresent(path)) FragmentsGet(*sub, words, rows);
            }
        }
        auto files = folder.Files();
        if (!files) return;
        for (const auto& file : *files) {
            if (!searchWordsMatch(words, directAccessRemoved(file->FullName(), fragments))) continue;
            // A fragment right in the fragments folder keeps the whole path as
            // its folder text, blanks for backslashes.
            std::string folderText = directAccessRemoved(file->Path(), fragments + "\\");
            folderText = vb::Replace(folderText, "\\", " ");
            FragmentHits.Add(file, file->FullName());
            rows.push_back({file->Name() + " (" + folderText + ")", kFragmentBase + FragmentHits.Count()});
        }
    });
}

void docDirectAccess::SearchInObjectNames(const SearchWords& words, std::vector<SearchRow>& rows) {
    vb::trapReport(directAccessSource("SearchInObjectNames"), basErrHandler::reporter(), [&] {
        ObjectNameHits.clear();
        auto& make = basGlobal::globals().formMake;
        auto form = make ? make("frmObjectName", false) : nullptr;
        auto* picker = dynamic_cast<frmObjectName*>(form.get());
        if (!picker) throw vb::Error(429, "frmObjectName is not available");
        picker->HiddenMode = true;
        platform::ScopeGuard unloaded([&] { vb::trapSilent([&] { ui::Unload(*picker); }); });
        ui::Load(*picker);
        auto& nodes = picker->tvObjects.Nodes();
        for (int i = 1; i <= nodes.Count(); ++i) {
            vb::Ptr<ui::Node> node = &nodes.Item(i);
            if (node->ForeColor() != frmObjectName::CollectionForeColor) continue;
            // A table's or form's Fields and Controls carry no key: their
            // owner lists the same names.
            if (vb::textEquals(node->Text(), "Fields") || vb::textEquals(node->Text(), "Controls")) {
                node = node->Parent();
                if (!node) continue;
            }
            picker->tvObjects.SelectedItem(node);
            picker->tvObjects_NodeClick(node);
            vb::DoEvents();
            auto& items = picker->lvNames.ListItems();
            for (int k = 1; k <= items.Count(); ++k) {
                ui::ListItem& item = items.Item(k);
                if (!searchWordsMatch(words, item.Text())) continue;
                ObjectNameHits.emplace_back(item.Key(), node->Key());
                rows.push_back({item.Text() + " (" + node->Text() + ")",
                                kObjectNameBase + static_cast<long>(ObjectNameHits.size())});
            }
        }
    });
}

void docDirectAccess::lstSearchResult_Click() {
    vb::trapSilent([&] {
        cmdShowInfo.Enabled(!lstSearchResult.Text().empty());
        txtInfo.Text("");
        const int index = lstSearchResult.ListIndex();
        if (index < 0) return;
        const long number = lstSearchResult.ItemData(index);
        if (hitKind(number) == kLibraryBase)
            txtInfo.Text(ProcedureHits->Items()->Item(number - kLibraryBase)->HelpStr());
    });
}

void docDirectAccess::lstSearchResult_DblClick() {
    if (Searching) return;
    vb::trapReport(directAccessSource("lstSearchResult_DblClick"), basErrHandler::reporter(), [&] {
        const int index = lstSearchResult.ListIndex();
        if (index < 0) return;
        const long number = lstSearchResult.ItemData(index);
        const long kind = hitKind(number);
        // Every hit works on the active project's code.
        if (basCommands::ProjectLockedSaid()) return;
        auto& g = basGlobal::globals();
        if (kind == kLibraryBase || kind == kProjectBase) {
            const std::string name = ProcedureHits->Items()->Item(number - kind)->Name();
            if (auto pane = g.gVBE->ActiveCodePane()) pane->Window()->SetFocus();
            auto form = g.formMake ? g.formMake("frmCodeLineTLI", true) : nullptr;
            if (!form) throw vb::Error(429, "frmCodeLineTLI is not available");
            vb::CallByName(form, "OpenedFromShortcutWindow", vb::VbLet, {vb::Variant(true)});
            basCommands::FormOpen(form, true, true, vb::Variant(vb::Trim(name)), true, vb::Variant(false), false, -1);
        } else if (kind == kFragmentBase) {
            const auto file = FragmentHits.Item(number - kind);
            auto pane = g.gVBE->ActiveCodePane();
            if (!pane) throw vb::Error(91);
            pane->Window()->SetFocus();
            builderOpen("frmFragments", true, file->Path(), file->FullName(), "lstSearchResult_DblClick");
        } else if (kind == kObjectNameBase) {
            const auto& hit = ObjectNameHits.at(static_cast<std::size_t>(number - kind - 1));
            SetObjectName(hit.second, hit.first);
        }
    });
}

void docDirectAccess::cmdShowInfo_Click() {
    vb::trapSilent([&] {
        const int index = lstSearchResult.ListIndex();
        if (index < 0) return;
        const long number = lstSearchResult.ItemData(index);
        const long kind = hitKind(number);
        if (kind == kLibraryBase) {
            InfoGet();
        } else if (kind == kProjectBase) {
            const auto hit = ProcedureHits->Items()->Item(number - kind);
            auto component = basGlobal::notNothing(basGlobal::globals().gVBE->ActiveVBProject())
                                 ->VBComponents()
                                 ->Item(hit->ModuleName());
            auto module = component->CodeModule();
            auto pane = module->CodePane();
            pane->Show();
            const long line = module->ProcBodyLine(hit->Name(), hit->ProcKind());
            pane->SetSelection(line, 1, line, 1);
        } else if (kind == kFragmentBase) {
            FragmentInfoGet();
        }
    });
}

void docDirectAccess::InfoGet() {
    const std::string text = lstSearchResult.Text();
    if (text.empty()) return;
    auto& g = basGlobal::globals();
    std::shared_ptr<vbide::VBComponents> components;
    vb::Ref<vbide::VBComponent> scratch;
    // The scratch module goes again and the window comes back, however the
    // help request ends.
    platform::ScopeGuard restored([&] {
        vb::trapSilent([&] {
            if (scratch) components->Remove(scratch);
        });
        vb::trapSilent([&] { g.gSearchWindow->Visible(true); });
    });
    vb::trapSilent([&] {
        components = basGlobal::notNothing(g.gVBE->ActiveVBProject())->VBComponents();
        scratch = components->Add(vbide::vbext_ct_StdModule);
        auto module = scratch->CodeModule();
        module->InsertLines(module->CountOfLines() + 1, text);
        const long line = module->CountOfLines();
        module->CodePane()->SetSelection(line, 1, line, 1);
        g.gSearchWindow->Visible(false);
        vb::SendKeys("{F1}", true);
        g.gVBE->MainWindow()->SetFocus();
        vb::DoEvents();
        module->CodePane()->Window()->SetFocus();
        vb::SendKeys("{F1}", true);
        vb::DoEvents();
    });
}

void docDirectAccess::FragmentInfoGet() {
    vb::trapReport(directAccessSource("FragmentInfoGet"), basErrHandler::reporter(), [&] {
        const long number = lstSearchResult.ItemData(lstSearchResult.ListIndex());
        const auto file = FragmentHits.Item(number - kFragmentBase);
        std::string page =
            directAccessRemoved(file->Path(), modCodeFolders::PathBackslashEnsure(modCodeFolders::FragmentsFolder()));
        page = vb::Replace(vb::Replace(page, "\\", "_"), " ", "_");
        page = modCodeFolders::PathBackslashEnsure(modCodeFolders::CodeFolder()) + "Help\\Fragments\\" + page + ".htm";
        win::ShellExecuteA(0, "open", page.c_str(), nullptr, nullptr, 1);
    });
}

}  // namespace quorvix
