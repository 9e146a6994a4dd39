#pragma once
// docDirectAccess: the document of the "Shortcuts and Search" tool window (the
// connection keeps it in gSearchDoc). Two tabs:
// - "&Shortcuts": one-click entries read from "DirectAccess.txt" beside the
//   add-in each time the window is shown. Each line is Caption, Procedure,
//   Argument (split at commas, no quoting; ";" in the first column is a
//   comment). An entry is listed while the editor's context level (0 no code
//   window in use, 1 a code window, 2 the caret inside a procedure) reaches
//   its visibility; a double-click or Enter runs it.
// - " Sea&rch ": the words of the search box (split at single blanks, all
//   needed, letter case ignored) over the referenced libraries' members, the
//   project's procedures, the fragment files and the host's object names.
//   A row's item number tells its kind and its hit (1e6 library, 2e6 project,
//   3e6 fragment, 4e6 object name, plus the hit's position).
// A 100 ms timer hides the window while no usable project is open, shows it
// again when there is one, and refills the shortcut list when the context
// level changes. The builders are opened by class name (formMake) and called
// by member name.

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ui/CommonControls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vb/Collection.h"
#include "platform/vbide/Window.h"
#include "src/base/clsFile.h"
#include "src/model/Vx_ProcDefs.h"

namespace quorvix {

class clsFolder;
class frmObjectName;

// One line of the shortcut file. Visibility (0-3) is computed at each fill.
class clsDirectAccess : public vb::Object {
public:
    std::string TypeName() const override { return "clsDirectAccess"; }
    std::string Caption;
    std::string Procedure;
    std::string Argument;
    long Visibility = 0;
};

class docDirectAccess : public ui::Form, public vbide::ToolWindowDocument {
public:
    docDirectAccess();

    // Row numbers of the search's hit kinds.
    static constexpr long kLibraryBase = 1000000;
    static constexpr long kProjectBase = 2000000;
    static constexpr long kFragmentBase = 3000000;
    static constexpr long kObjectNameBase = 4000000;
    static constexpr long kNoHitBase = 7000000;
    static constexpr int kHistoryMax = 10;

    ui::TabStrip& tabMode = add<ui::TabStrip>("tabMode", [](ui::TabStrip& c) {
        c.Left(30);
        c.Top(30);
        c.Width(3315);
        c.Height(4755);
        c.Tabs().Add({}, "Shortcuts", "&Shortcuts");
        c.Tabs().Add({}, "Search", " Sea&rch ");
    });
    ui::Frame& fraMode0 = add<ui::Frame>("fraMode0", [](ui::Frame& c) { fraModeDesign(c); });
    ui::ListBox& lstDirectAccess = add<ui::ListBox>(fraMode0, "lstDirectAccess", [](ui::ListBox& c) {
        c.Left(0);
        c.Top(0);
        c.Width(3135);
        c.Height(4275);
    });
    ui::Frame& fraMode1 = add<ui::Frame>("fraMode1", [](ui::Frame& c) { fraModeDesign(c); });
    ui::ComboBox& cboSearchData = add<ui::ComboBox>(fraMode1, "cboSearchData", [](ui::ComboBox& c) {
        c.Left(0);
        c.Top(0);
        c.Width(2835);
        c.Height(315);
    });
    ui::CommandButton& cmdSearch = add<ui::CommandButton>(fraMode1, "cmdSearch", [](ui::CommandButton& c) {
        c.Left(2880);
        c.Top(0);
        c.Width(315);
        c.Height(315);
        c.ToolTipText("Start search");
    });
    ui::ListBox& lstSearchResult = add<ui::ListBox>(fraMode1, "lstSearchResult", [](ui::ListBox& c) {
        c.Left(0);
        c.Top(450);
        c.Width(3165);
        c.Height(3435);
        c.Sorted(true);
    });
    ui::TextBox& txtInfo = add<ui::TextBox>(fraMode1, "txtInfo", [](ui::TextBox& c) {
        c.Left(0);
        c.Top(3930);
        c.Width(2775);
        c.Height(360);
        c.BackColor(ui::vbButtonFace);
    });
    ui::CommandButton& cmdShowInfo = add<ui::CommandButton>(fraMode1, "cmdShowInfo", [](ui::CommandButton& c) {
        c.Left(2790);
        c.Top(3930);
        c.Width(360);
        c.Height(360);
        c.Caption("&?");
        c.ToolTipText("Show Info");
    });
    ui::Timer& timer1 = add<ui::Timer>("timer1", [](ui::Timer& t) { t.Interval(0); });

    // fraMode(index), as the control array reads.
    ui::Frame& fraMode(int index) { return index == 0 ? fraMode0 : fraMode1; }

    // ---- the document ------------------------------------------------------------
    void UserDocument_Initialize();
    void UserDocument_Show() override;
    void UserDocument_Hide() override;
    void UserDocument_Resize() override;
    void tabMode_Click();
    void timer1_Timer();

    // ---- shortcuts ---------------------------------------------------------------
    // Reads "DirectAccess.txt" into Shortcuts.
    // -1 when the file is missing, 0 when it is empty, 1 when records were read.
    int ShortcutsLoad();
    void ShortcutsListFill(long level);
    // The context level the tick computes once the editor is in front with an
    // unlocked active project: 0, 1 or 2.
    long ContextLevelGet() const;
    void lstDirectAccess_DblClick();
    bool ObjectNameNodeAvailable(const clsDirectAccess& record) const;
    frmObjectName* ObjectNameFormGet(const std::string& formName);
    void SetObjectName(const std::string& nodeKey, const std::string& itemKey);

    // ---- search ------------------------------------------------------------------
    void cmdSearch_Click();
    void SearchHistoryAdd();
    void lstSearchResult_Click();
    void lstSearchResult_DblClick();
    void cmdShowInfo_Click();
    void InfoGet();
    void FragmentInfoGet();

    // ---- state -------------------------------------------------------------------
    vb::Collection<std::shared_ptr<clsDirectAccess>> Shortcuts;
    long ContextLevel = 100;
    bool WindowActive = false;
    bool Searching = false;
    std::shared_ptr<Vx_ProcDefs> ProcedureHits = std::make_shared<Vx_ProcDefs>();
    vb::Collection<std::shared_ptr<clsFile>> FragmentHits;
    std::vector<std::pair<std::string, std::string>> ObjectNameHits;  // (item key, node key)

private:
    static void fraModeDesign(ui::Frame& c) {
        c.Left(90);
        c.Top(420);
        c.Width(3135);
        c.Height(4275);
        c.BorderStyle(0);
    }
    // One found row before it goes into the sorted list.
    struct SearchRow {
        std::string text;
        long number;
    };
    using SearchWords = std::vector<std::string>;
    static SearchWords searchWordsSplit(const std::string& text);
    static bool searchWordsMatch(const SearchWords& lowered, const std::string& text);
    void SearchInCollection(const std::vector<std::shared_ptr<Vx_ProcDef>>& procedures, const SearchWords& words,
                            bool currentProject, std::vector<SearchRow>& rows);
    void SearchInFragments(const SearchWords& words, std::vector<SearchRow>& rows);
    void FragmentsGet(const clsFolder& folder, const SearchWords& words, std::vector<SearchRow>& rows);
    void SearchInObjectNames(const SearchWords& words, std::vector<SearchRow>& rows);
    void searchRowsList(std::vector<SearchRow>& rows);
    // The kind base of a row's item number; 0 for no hit.
    static long hitKind(long number);
    void shortcutRun(const clsDirectAccess& record);
    // Opens a builder by class name through FormOpen; 429 when it is not there.
    void builderOpen(const std::string& name, bool needCodeWindow, const std::string& arg1, const std::string& arg2,
                     const std::string& source);
    void keyPressed(ui::Control& control, int keyAscii);

    std::unordered_map<std::string, long> m_procedureHitPositions;  // lowered row text -> position
    std::shared_ptr<ui::Form> m_picker;                             // the picker ObjectNameFormGet made
};

}  // namespace quorvix
