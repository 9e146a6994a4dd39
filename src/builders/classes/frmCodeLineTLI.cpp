/*
 * Runs the dialog that builds one line of code: the user picks a group, then a procedure, and
 * fills the argument slots of a call template in the statement box. FormLoad collects the symbol
 * lists, Form_Activate picks the first group, and the clicks of the two lists lead on to the
 * template and its parallel argument lists. CurrentWord finds the slot at the caret and opens a
 * value list under it, and ArgInsert puts the chosen value in the slot's place. cmdOK_Click turns
 * the box's text into the final statement and either writes it at the caret of the active code
 * pane or hands the expression to the parent form. Parent form, return types and current variable
 * must be set before the first activation, which reads them.
 */
#include "src/builders/classes/frmCodeLineTLI.h"

#include <algorithm>

#include "platform/core/ScopeGuard.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/PropertyMembers.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "platform/win/WindowManager.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/clsHtmlHelp.h"
#include "src/base/clsHtmlHelpForForm.h"
#include "src/base/clsPrefix.h"
#include "src/base/frmTip.h"
#include "src/builders/classes/CodeLineText.h"
#include "src/builders/declarations/initArguments.h"
#include "src/editor/basGlobal_checks.h"
#include "src/editor/basGlobal_decl.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_popup.h"
#include "src/editor/basGlobal_prefix.h"
#include "src/editor/basGlobal_typelists.h"
#include "src/editor/frmTextInput.h"
#include "src/model/StatementPlace.h"
#include "src/model/Vx_ProcArgument.h"
#include "src/model/Vx_ProcArguments.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/Vx_ProcDefs.h"
#include "src/model/basGlobal_literal.h"
#include "src/model/basGlobal_procs.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/clsScanModule.h"
#include "src/model/clsScanProc.h"
#include "src/model/clsVariable.h"
#include "src/model/colEnums.h"
#include "src/model/modelText.h"

namespace quorvix {

namespace {

constexpr ui::OLE_COLOR kCodeLineFocused = 0xFFFFFF;
constexpr ui::OLE_COLOR kCodeLineUnfocused = 0xE0E0E0;
// The commas at both ends let returnTypeFits look for ",Long," and so match whole names: ",Int,"
// is not found although "Integer" is in the list. Names appended to a copy of this text must end
// with a comma too, as Form_Activate does for the enums.
constexpr const char* kCodeLineValueTypes = ",Byte,Boolean,Integer,Long,Single,Double,Currency,Date,String,Variant,";

// The procedure name is captured by value, since the reporter may run after the caller's temporary
// string is gone. The text passed as the third parameter is dropped; the report carries the error,
// the line and the name under "frmCodeLineTLI.".
vb::Reporter codeLineReportAs(const std::string& procedure) {
    return [procedure](const vb::Error& err, long line, const std::string&) {
        basErrHandler::ErrorReport(err, line, "frmCodeLineTLI." + procedure, "", "");
    };
}

bool codeLineSetting(int item) {
    return basGlobal::BoolFromText(vb::CStr(basGlobal::globals().gSettings[static_cast<size_t>(item)])) != 0;
}

// Counts occurrences that do not overlap, going on behind the one just found. The part must not be
// empty: an empty text is found again at the same position, and the loop would not end.
// cmdOK_Click counts line breaks with it to find the line the caret ends on.
long codeLineCount(std::string_view text, std::string_view part) {
    long n = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// Whether the text begins with the word Ret ("Ret = ...", not "RetVal = ...").
bool codeLineStartsWithRet(std::string_view text) {
    // A text that is just "Ret" needs no further test. Otherwise a blank is put in front, so that
    // the word test at position 1 with length 3 has a character on both sides of the word to look
    // at.
    const std::string_view t = modelText::trimView(text);
    return modelText::startsWithNoCase(t, "Ret") &&
           (t.size() == 3 || codeLineText::standsAsWord(" " + std::string(t), 1, 3));
}

// Whether a written statement assigns to Ret, with Set for an object too:
// "Set Ret = OrderAdd(...)" needs its Ret declared as much as "Ret = Len(s)".
bool codeLineAssignsRet(std::string_view text) {
    std::string_view t = modelText::trimView(text);
    // The blank belongs to the word looked for: "Set Ret = x" loses its first four characters,
    // while "Settings = x" stays whole.
    if (modelText::startsWithNoCase(t, "Set ")) t = modelText::trimView(t.substr(4));
    return codeLineStartsWithRet(t);
}

// Moves the continuation lines of a statement by `delta` columns (a nested
// builder's expression, laid out in the statement box, keeps its alignment
// when the statement lands further right or left in the module).
std::string codeLineShifted(const std::string& text, long delta) {
    // The first line is copied unchanged, because it starts wherever the caller puts it; the lines
    // behind a line break get a new number of leading blanks. With delta 4, a continuation line
    // that starts with 2 blanks starts with 6 afterwards.
    if (delta == 0) return text;
    std::string out;
    std::size_t at = 0;
    for (std::size_t brk = text.find("\r\n"); brk != std::string::npos; brk = text.find("\r\n", at)) {
        out.append(text, at, brk + 2 - at);
        at = brk + 2;
        std::size_t blanks = 0;
        while (at + blanks < text.size() && text[at + blanks] == ' ') ++blanks;
        // Held at zero, as a shift to the left can exceed the blanks there are: 2 blanks and delta
        // -5 give 0, not a negative count that the cast to an unsigned size would turn into a huge
        // one.
        const long now = std::max(0L, static_cast<long>(blanks) + delta);
        out.append(static_cast<std::size_t>(now), ' ');
        at += blanks;
    }
    out.append(text, at, std::string::npos);
    return out;
}

// The arguments on continuation lines, unless the statement is laid out
// over lines already (an expression from a nested builder): splitting
// its ", _" again would leave lines holding only a "_".
std::string codeLineContinued(const std::string& text, long blanks) {
    if (text.find(" _\r\n") != std::string::npos) return text;
    // The number of blanks can arrive negative, because cmdOK_Click takes the removed assignment
    // off its column; it is raised to 0 before the unsigned cast.
    return modelText::continuedAtCommas(text, static_cast<std::size_t>(std::max(0L, blanks)));
}

}  // namespace

// Lays out the controls, connects their events to the handlers and registers the members that
// other forms reach by name. The by-name members are the contract with parent and child forms:
// renaming one here breaks callers that the compiler does not check.
frmCodeLineTLI::frmCodeLineTLI() : ui::Form("frmCodeLineTLI") {
    designForm([this] {
        Caption("Line of Code Builder");
        HelpContextID(basHTMLHelp::HelpContextOf("frmCodeLineTLI"));
        KeyPreview(true);
        Width(9345);
        Height(5310);
        lstGroups.TabIndex(0);
        lstProcs.TabIndex(1);
        txtProcLine.TabIndex(2);
        chkExplicit.TabIndex(3);
        chkEachArgumentNewLine.TabIndex(4);
        chkCallFunctionAsSub.TabIndex(5);
        chkComment.TabIndex(6);
        cmdHelpFile.TabIndex(7);
        cmdOK.TabIndex(8);
        cmdCancel.TabIndex(9);
        // Last in the tab order, as the value list is a pop-up over the statement box.
        // lstVars_KeyDown gives it another index for a moment and lstVars_LostFocus puts it back
        // to 10, so the three places must agree.
        lstVars.TabIndex(10);
    });
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    KeyDown.connect([this](int& keyCode, int shift) { Form_KeyDown(keyCode, shift); });
    Unload.connect([this](int&) { Form_Unload(); });
    lstGroups.Click.connect([this] { lstGroups_Click(); });
    lstProcs.Click.connect([this] { lstProcs_Click(); });
    // F1 on the procedure list does what the help button does, and obeys the same condition: while
    // the button is disabled the key is left alone.
    lstProcs.KeyDown.connect([this](int& keyCode, int) {
        if (keyCode == ui::vbKeyF1 && cmdHelpFile.Enabled()) cmdHelpFile_Click();
    });
    // The handlers capture the pointer by value; a reference to the loop variable would dangle
    // once the loop has ended.
    for (ui::ListBox* list : {&lstGroups, &lstProcs}) {
        list->GotFocus.connect([list] { list->BackColor(kCodeLineFocused); });
        list->LostFocus.connect([list] { list->BackColor(kCodeLineUnfocused); });
    }
    cmdHelpFile.Click.connect([this] { cmdHelpFile_Click(); });
    cmdOK.Click.connect([this] { cmdOK_Click(); });
    cmdCancel.Click.connect([this] { ui::Unload(*this); });
    // A click on an option box counts as the user's choice and is remembered across procedures,
    // where OptionsRestore brings it back. Code that sets the box itself does so under mLoading,
    // so that a value from the settings is not mistaken for a choice. The two boxes below follow
    // the same rule.
    chkExplicit.Click.connect([this] {
        if (mLoading) return;
        mExplicitTouched = true;
        mExplicitValue = chkExplicit.Value();
    });
    chkEachArgumentNewLine.Click.connect([this] {
        if (mLoading) return;
        mEachLineTouched = true;
        mEachLineValue = chkEachArgumentNewLine.Value();
    });
    chkCallFunctionAsSub.Click.connect([this] {
        if (mLoading) return;
        mAsSubTouched = true;
        mAsSubValue = chkCallFunctionAsSub.Value();
    });
    txtProcLine.KeyDown.connect([this](int& keyCode, int shift) { txtProcLine_KeyDown(keyCode, shift); });
    // The caret is where the key has moved it by the time of the release, which is why the slot is
    // looked up here and not just on the way down.
    txtProcLine.KeyUp.connect([this](int& keyCode, int) { CurrentWord(keyCode); });
    // Press and release are paired: a release whose press went to another control finds mMouseDown
    // false and opens no list.
    txtProcLine.MouseDown.connect([this](int, int, double, double) { mMouseDown = true; });
    txtProcLine.MouseUp.connect([this](int, int, double, double) {
        if (!mMouseDown) return;
        mMouseDown = false;
        CurrentWord(0);
    });
    txtProcLine.GotFocus.connect([this] { txtProcLine.BackColor(kCodeLineFocused); });
    txtProcLine.LostFocus.connect([this] { txtProcLine_LostFocus(); });
    lstVars.KeyDown.connect([this](int& keyCode, int shift) { lstVars_KeyDown(keyCode, shift); });
    lstVars.KeyPress.connect([this](int& keyAscii) {
        if (keyAscii != ui::vbKeyReturn) return;
        // The Return is used up here, so that the list does not handle it a second time after the
        // choice has been taken.
        keyAscii = 0;
        lstVars_Enter();
    });
    lstVars.DblClick.connect([this] { lstVars_Enter(); });
    lstVars.GotFocus.connect([this] { lstVars_GotFocus(); });
    lstVars.LostFocus.connect([this] { lstVars_LostFocus(); });

    // The parent-form protocol: the seven lists and the call-backs by name.
    offerList(*this, "ModuleProcs", ModuleProcs);
    offerList(*this, "ModuleVars", ModuleVars);
    offerList(*this, "ModuleConsts", ModuleConsts);
    offerList(*this, "ModuleTypes", ModuleTypes);
    offerList(*this, "ModuleEnums", ModuleEnums);
    offerList(*this, "ProcVars", ProcVars);
    offerList(*this, "ProcConsts", ProcConsts);
    RegisterMember(
        "init", vb::VbMethod,
        [this](std::vector<vb::Variant>& a) {
            init(a.empty() ? std::string() : optionalText(a[0]), a.size() > 1 && optionalBool(a[1]));
            return vb::Variant();
        },
        0, 2);
    RegisterSub("FormLoad", [this] { FormLoad(); });
    // Child forms hand their value back through this member. Only the text is required; a missing
    // type becomes "", a missing column 0, which means no splitting over lines, and a missing last
    // argument false, so the text is not made into a literal.
    RegisterMember(
        "ArgInsert", vb::VbMethod,
        [this](std::vector<vb::Variant>& a) {
            const long column = a.size() > 2 && !vb::IsMissing(a[2]) ? vb::CLng(a[2]) : 0;
            ArgInsert(vb::CStr(a[0]), a.size() > 1 ? optionalText(a[1]) : std::string(), column,
                      a.size() > 3 && optionalBool(a[3]));
            return vb::Variant();
        },
        1, 4);
    registerAddNew(*this);
    vb::registerGet(*this, "ParentForm", [this] { return m_parent.get(); });
    RegisterMember(
        "ParentForm", vb::VbSet,
        [this](std::vector<vb::Variant>& a) {
            ParentForm(a[0].object());
            return vb::Variant();
        },
        1, 1);
    vb::registerGet(*this, "ReturnTypes", [this] { return m_returnTypes; });
    vb::registerLet<std::string>(*this, "ReturnTypes", [this](const std::string& v) { ReturnTypes(v); });
    vb::registerLet<bool>(*this, "OpenedFromShortcutWindow", [this](bool v) { OpenedFromShortcutWindow(v); });
    vb::registerProperty(*this, "mstrCurVar", mstrCurVar);
    vb::registerProperty(*this, "mstrSourceVar", mstrSourceVar);
}

frmCodeLineTLI::~frmCodeLineTLI() = default;

// ---------------------------------------------------------------- the frame

void frmCodeLineTLI::Form_Load() {
    // The two steps are trapped apart, so a failure to set up the help does not keep the check box
    // from getting its setting.
    vb::ResumeNext next;
    next([&] {
        mHelp = std::make_shared<clsHtmlHelpForForm>();
        mHelp->init(*this, &cmdHelp, "");
    });
    next([&] {
        // Set while the box gets its value, so that the Click handler does not record it as
        // touched. The guard clears the flag also when reading the setting raises an error.
        mLoading = true;
        platform::ScopeGuard loaded([&] { mLoading = false; });
        chkEachArgumentNewLine.Value(codeLineSetting(39) ? ui::vbChecked : ui::vbUnchecked);
    });
}

void frmCodeLineTLI::FormLoad() {
    vb::trapReport("frmCodeLineTLI.FormLoad", codeLineReportAs("FormLoad"), [&] {
        // Makes the next activation count as the first one again, so that group and procedure are
        // selected anew for the lists filled below. FormLoad is a method of its own, apart from
        // the form's Load event, and is called by init and by OpenNewCodeLineInstance before the
        // form is shown.
        mActivated = false;
        mInserted = false;
        lblInfo.Visible(basGlobal::globals().gTestMode);
        // The order matters from here on: the pseudo groups must be in the table before GroupsList
        // shows it, and ModuleProcs must hold the new scan before CurProjProcsAdd merges it into
        // mAllProcs.
        AddToGroups();
        clsScanModule scan;
        scan.init("");
        ModuleVars = scan.ModuleVars;
        ModuleConsts = scan.ModuleConsts;
        ModuleProcs = scan.ModuleProcs;
        CurProjProcsAdd();
        GroupsList();
        ModuleTypes = scan.ModuleTypes;
        ModuleEnums = scan.ModuleEnums;
        // Emptied first, because they are filled again only when the caret stands in a procedure.
        // Without this, the locals of a procedure visited earlier would still be offered as values
        // and counted as used names.
        ProcVars.reset();
        ProcConsts.reset();
        std::string procName;
        long bodyLine = 0, kind = 0;
        bool onDeclaration = false;
        if (basGlobal::CursorProcGet(false, procName, bodyLine, onDeclaration, kind) && !procName.empty()) {
            clsScanProc proc;
            proc.init(true);
            ProcVars = proc.ProcVars;
            ProcConsts = proc.ProcConsts;
        }
    });
}

void frmCodeLineTLI::init(const std::string& name, bool fixed) {
    // Loads the lists and notes which group or procedure to select. The name is not looked up
    // here: Form_Activate does that once the form is shown, trying the groups first and the
    // procedures second. With fixed set, the user cannot change that selection.
    ++initCalls;
    vb::ResumeReporting step("frmCodeLineTLI.Init", codeLineReportAs("Init"));
    step(1, [&] { FormLoad(); });
    step(2, [&] {
        mPreselectName = name;
        mPreselectFixed = fixed;
    });
}

// Gives "" when there is no editor or no active project. ProcsList treats an empty group name as
// matching nothing, so "<Current Project>" then shows an empty list instead of procedures that
// belong to no group.
std::string frmCodeLineTLI::activeProjectName() const {
    const auto& vbe = basGlobal::globals().gVBE;
    if (!vbe || !vbe->ActiveVBProject()) return {};
    return vbe->ActiveVBProject()->Name();
}

void frmCodeLineTLI::AddToGroups() {
    // The group table is shared through symbolTables and outlives this dialog, so opening the
    // dialog again meets the entries of the last time; these are skipped as duplicates. The table
    // is created here if nothing has filled it yet.
    auto& tables = basGlobal::symbolTables();
    if (!tables.gLibItems) tables.gLibItems = std::make_shared<GroupList>();
    const struct {
        const char* name;
        const char* help;
        bool current;
    } pseudo[] = {{"<All>", "Show All Procedures", false},
                  {"<Current Project>", "Show Procedures From Current Project", true}};
    for (const auto& p : pseudo) {
        vb::trapReport("frmCodeLineTLI.AddToGroups", codeLineReportAs("AddToGroups"), [&] {
            auto group = std::make_shared<clsGroup>();
            group->Name = p.name;
            group->HelpStr = p.help;
            if (p.current) group->Project = activeProjectName();
            addSkippingDuplicate(*tables.gLibItems, group, p.name);
        });
    }
}

void frmCodeLineTLI::CurProjProcsAdd() {
    vb::trapReport("frmCodeLineTLI.CurProjProcsAdd", codeLineReportAs("CurProjProcsAdd"), [&] {
        // Built afresh on each call, so that procedures removed from the module since the last
        // scan disappear. Library, folder, project and module procedures go in one after the
        // other, and a source that is not loaded is passed over.
        mAllProcs = std::make_shared<Vx_ProcDefs>();
        const auto& tables = basGlobal::symbolTables();
        auto addAll = [&](const ProcDefList* list) {
            if (!list) return;
            // The key joins project and name, so procedures of one name in two projects, such as
            // "A.Init" and "B.Init", have different keys.
            for (const auto& proc : *list) mAllProcs->AddProc(proc, proc->Project() + "." + proc->Name());
        };
        addAll(tables.gLibProcs ? tables.gLibProcs->Items().get() : nullptr);
        addAll(tables.gFolderProcs ? tables.gFolderProcs->Items().get() : nullptr);
        addAll(tables.gProjProcs.get());
        addAll(ModuleProcs.get());
    });
}

void frmCodeLineTLI::GroupsList() {
    vb::trapReport("frmCodeLineTLI.GroupsList", codeLineReportAs("GroupsList"), [&] {
        lstProcs.Clear();
        txtProcLine.Text("");
        txtInfoProc.Text("");
        lstGroups.Clear();
        const auto& groups = basGlobal::symbolTables().gLibItems;
        if (!groups) return;
        long count = 0;
        for (const auto& group : *groups) {
            // Counted for skipped duplicates too, because ItemData holds the group's position in
            // gLibItems, counted from 1, and not its row. With groups A, A, B the list has two
            // rows and B carries 3, which lstGroups_Click needs to fetch the right group.
            ++count;
            if (basGlobal::ListFindString(lstGroups, group->Name) >= 0) continue;
            lstGroups.AddItem(group->Name);
            lstGroups.ItemData(lstGroups.NewIndex(), count);
        }
    });
}

void frmCodeLineTLI::Form_Activate() {
    vb::trapReport("frmCodeLineTLI.Form_Activate", codeLineReportAs("Form_Activate"), [&] {
        // The tip is an extra: an error in it is dropped without a report and the activation goes
        // on.
        vb::trapSilent([] { ui::defaultInstance<frmTip>().init(2, false); });
        // Activation happens again when the user comes back from a child form or another window.
        // The selection is made the first time only, as choosing a group again would clear the
        // statement being built.
        if (!mActivated) {
            if (!m_parent) {
                // Without a parent the result goes into the module, so the target variable is
                // taken from the code line, from the text left of the caret. When that names none,
                // "Ret" is used below and cmdOK_Click sees to its declaration.
                long line = 0, column = 0;
                const std::string text = basGlobal::SelectionLineGet(line, column, false);
                mstrCurVar = codeLineText::assignedVariable(vb::Left(text, column));
            } else {
                mValueTypeList.clear();
                if (!m_returnTypes.empty()) {
                    // A caller that asks for certain return types needs a value, so dropping the
                    // result is not offered.
                    chkCallFunctionAsSub.Visible(false);
                    if (modelText::equalsNoCase(m_returnTypes, "Object") ||
                        modelText::equalsNoCase(m_returnTypes, "NotObject")) {
                        // "Object" and "NotObject" are judged by one list of value types: a type
                        // in it is no object. Enum names are added, as an enum value is a number.
                        mValueTypeList = kCodeLineValueTypes;
                        if (const auto& enums = basGlobal::symbolTables().gLibEnums)
                            for (const auto& e : *enums) mValueTypeList += e->Name() + ",";
                    }
                }
            }
            if (mstrCurVar.empty()) mstrCurVar = "Ret";
            // Index 0 stands for all procedures and index 1 for the current project. A preselected
            // name forces index 0, because it may be a procedure of some other group and is
            // searched for in the procedure list, which must then hold them all.
            if (lstGroups.ListCount() > 0) lstGroups.ListIndex(codeLineSetting(36) && mPreselectName.empty() ? 1 : 0);
            if (!mPreselectName.empty()) {
                if (const long group = basGlobal::ListFindString(lstGroups, mPreselectName); group >= 0) {
                    lstGroups.ListIndex(static_cast<int>(group));
                    if (mPreselectFixed) lstGroups.Enabled(false);
                    lstProcs.SetFocus();
                } else if (const long proc = basGlobal::ListFindString(lstProcs, mPreselectName); proc >= 0) {
                    lstProcs.ListIndex(static_cast<int>(proc));
                    if (mPreselectFixed) {
                        lstProcs.Enabled(false);
                        lstGroups.Enabled(false);
                    }
                    txtProcLine.SetFocus();
                    // The release of this key reaches the statement box, where CurrentWord looks
                    // for a slot at the caret and opens its value list, as if the user had moved
                    // there by hand.
                    if (!mPreselectFixed) vb::SendKeys("{Right}");
                }
            }
        } else {
            txtProcLine.SetFocus();
        }
        if (mInserted) txtProcLine.SetFocus();
        mActivated = true;
    });
}

void frmCodeLineTLI::lstGroups_Click() {
    vb::trapReport("frmCodeLineTLI.lstGroups_Click", codeLineReportAs("lstGroups_Click"), [&] {
        lblInfo.Caption("");
        txtInfoProc.Text("");
        const int index = lstGroups.ListIndex();
        if (index < 0) return;
        // ItemData is the position in the group table, counted from 1, which can differ from the
        // row; see GroupsList.
        const auto group = basGlobal::symbolTables().gLibItems->Item(lstGroups.ItemData(index));
        std::string info;
        if (!group->TypeKindStr.empty()) info = group->TypeKindStr + " ";
        info += group->Name;
        if (!group->Project.empty()) info += "\r\nMember of " + group->Project;
        if (!group->HelpStr.empty()) info += "\r\n" + group->HelpStr;
        lblInfo.Caption(info);
        ProcsList(lstGroups.List(index));
        lstGroups.ToolTipText(lstGroups.List(index));
        // The statement belonged to a procedure of the group left behind. It is cleared before row
        // 0 is selected, as that selection writes the new template into the box; clearing
        // afterwards would wipe it out. A group without procedures leaves the box empty.
        txtProcLine.Text("");
        txtInfoProc.Text("");
        if (lstProcs.ListCount() > 0) {
            lstProcs.ListIndex(0);
            const auto proc = chosenProc();
            cmdHelpFile.Enabled(proc && !proc->IsLibraryProcedure() && proc->Project() != activeProjectName());
        } else {
            cmdHelpFile.Enabled(false);
        }
    });
}

// Tells whether a procedure may be offered for the type the caller wants; an empty request lets
// everything through. "NotObject" and "Object" look for the type as a whole word in
// mValueTypeList, "Variant" takes any function, and otherwise the return type must occur within
// the requested text.
bool frmCodeLineTLI::returnTypeFits(const Vx_ProcDef& proc) const {
    const std::string rt = proc.ProcReturnType();
    if (m_returnTypes.empty()) return true;
    if (modelText::equalsNoCase(m_returnTypes, "NotObject"))
        return modelText::findNoCase(mValueTypeList, "," + rt + ",") != std::string::npos;
    if (modelText::equalsNoCase(m_returnTypes, "Object"))
        return modelText::findNoCase(mValueTypeList, "," + rt + ",") == std::string::npos;
    if (modelText::equalsNoCase(m_returnTypes, "Variant")) return proc.ProcIsFunction();
    // The test for an empty type comes first: a Sub has none, and an empty text would be found in
    // whatever was requested, so Subs would be offered as values.
    return !rt.empty() && modelText::findNoCase(m_returnTypes, rt) != std::string::npos;
}

void frmCodeLineTLI::ProcsList(const std::string& groupNameIn) {
    vb::trapReport("frmCodeLineTLI.ProcsList", codeLineReportAs("ProcsList"), [&] {
        // A new list is made here instead of emptying the old one, because the old one may be
        // mAllProcs itself, which the last branch shares without copying. Code that changes
        // mShownProcs in place would change the full list with it.
        mShownProcs = std::make_shared<Vx_ProcDefs>();
        std::string groupName = groupNameIn;
        if (modelText::equalsNoCase(groupName, "<Current Project>")) groupName = activeProjectName();
        if (mAllProcs) {
            // Three cases: a group other than the first filters by group and return type, the
            // first row with a wanted type filters by type alone, and the first row without one
            // shows the full list.
            if (lstGroups.ListIndex() != 0) {
                for (const auto& proc : *mAllProcs->Items()) {
                    if (groupName.empty() || !modelText::equalsNoCase(proc->GroupName(), groupName)) continue;
                    if (returnTypeFits(*proc)) mShownProcs->AddProc(proc, proc->Project() + "." + proc->Name());
                }
            } else if (!m_returnTypes.empty()) {
                for (const auto& proc : *mAllProcs->Items())
                    if (returnTypeFits(*proc)) mShownProcs->AddProc(proc, proc->Project() + "." + proc->Name());
            } else {
                mShownProcs = mAllProcs;
            }
        }
        lstProcs.Clear();
        long position = 0;
        for (const auto& proc : *mShownProcs->Items()) {
            lstProcs.AddItem(proc->Name());
            // The position in mShownProcs, counted from 1, travels with the row, so chosenProc
            // finds the procedure whatever order the list box shows the rows in.
            lstProcs.ItemData(lstProcs.NewIndex(), ++position);
        }
    });
}

void frmCodeLineTLI::cmdHelpFile_Click() {
    vb::trapReport("frmCodeLineTLI.cmdHelpFile_Click", codeLineReportAs("cmdHelpFile_Click"), [&] {
        const int index = lstProcs.ListIndex();
        if (index < 0) return;
        const std::string name = lstProcs.List(index);
        if (name.empty()) return;
        auto& g = basGlobal::globals();
        auto pane = basGlobal::activeCodePane();
        if (!pane) return;
        auto module = pane->CodeModule();
        long line = 0, column = 0;
        basGlobal::SelectionLineGet(line, column, true);
        if (line < 1) line = 1;
        // The editor's context help answers only for a word in a code window,
        // so the name goes into the user's module for a moment. Whatever
        // happens from here on, the line comes out again (only while it still
        // is ours), the caret goes back and the dialog comes back.
        module->InsertLines(line, name);
        // Created right after the insertion, so it takes the line out on every way of leaving the
        // function, and is not there at all when the insertion itself failed. Its three parts are
        // trapped apart: a caret that cannot be put back does not keep the dialog hidden.
        platform::ScopeGuard restore([&] {
            vb::trapSilent([&] {
                if (line <= module->CountOfLines() && module->Lines(line, 1) == name) module->DeleteLines(line, 1);
            });
            vb::trapSilent([&] { pane->SetSelection(line, column, line, column); });
            vb::trapSilent([&] {
                // Shown again only while the form is still loaded and hidden, since events are
                // handled in between and the user may have closed it meanwhile.
                if (isLoaded() && !Visible()) Show(g.gFormShowStyle);
            });
        });
        pane->SetSelection(line, 1, line, 2);
        Hide();
        if (g.gVBE && g.gVBE->MainWindow()) g.gVBE->MainWindow()->SetFocus();
        vb::DoEvents();
        if (auto window = pane->Window()) {
            window->Visible(true);
            window->SetFocus();
        }
        // Waits until the key has been processed. Without waiting, the function could end and the
        // guard remove the word before the editor had looked it up.
        vb::SendKeys("{F1}", true);
        vb::DoEvents();
    });
}

void frmCodeLineTLI::Form_KeyDown(int& keyCode, int) {
    // The form previews keys, so Esc comes here first: in the value list it closes just the list,
    // elsewhere it closes the dialog.
    if (keyCode == ui::vbKeyEscape) {
        keyCode = 0;
        if (ActiveControl() == &lstVars) {
            txtProcLine.SetFocus();
            lstVars.Visible(false);
        } else {
            ui::Unload(*this);
        }
    } else if (keyCode == ui::vbKeyReturn) {
        // Return works as OK except in the two controls that need it themselves: the statement
        // box, and the value list, whose KeyPress takes the chosen entry.
        if (ActiveControl() != &txtProcLine && ActiveControl() != &lstVars) {
            keyCode = 0;
            cmdOK_Click();
        }
    }
}

void frmCodeLineTLI::Form_Unload() {
    // What belongs to one use of the form is dropped, so that showing it again does not select an
    // old name. Releasing the parent matters most: cmdOK_Click asks for m_parent to decide between
    // handing the call back and writing it into the module.
    mPreselectName.clear();
    m_openedFromShortcutWindow = false;
    m_parent.release();
}

void frmCodeLineTLI::AddNewVar(const std::shared_ptr<clsVariable>& var, bool isModuleLevel) {
    if (!var) return;
    // A reference, so that a list created below is stored in the member and not in a local copy. A
    // variable without an object is ignored, and a name already listed keeps its first entry.
    auto& list = isModuleLevel ? ModuleVars : ProcVars;
    if (!list) list = std::make_shared<VariableList>();
    // Under its name, so that the next child's name check finds it.
    addSkippingDuplicate(*list, var, var->Name());
}

void frmCodeLineTLI::AddNewConst(const std::shared_ptr<clsConstant>& con, bool isModuleLevel) {
    // Works as AddNewVar does, with the constant lists.
    if (!con) return;
    auto& list = isModuleLevel ? ModuleConsts : ProcConsts;
    if (!list) list = std::make_shared<ConstantList>();
    addSkippingDuplicate(*list, con, con->Name());
}

// ---------------------------------------------------------------- slots and the value list

std::string frmCodeLineTLI::boxText() const {
    // One byte a character, so that positions in it are the box's.
    return vb::toCp1252(txtProcLine.Text());
}

// Returns the procedure of the selected row, or null when no row is selected, nothing has been
// listed yet or the stored position lies outside the list. Callers must test for null.
std::shared_ptr<Vx_ProcDef> frmCodeLineTLI::chosenProc() const {
    const int index = lstProcs.ListIndex();
    if (index < 0 || !mShownProcs) return nullptr;
    const long position = lstProcs.ItemData(index);
    if (position < 1 || position > mShownProcs->Count()) return nullptr;
    return mShownProcs->Items()->Item(position);
}

void frmCodeLineTLI::lstProcs_Click() {
    vb::trapReport("frmCodeLineTLI.lstProcs_Click", codeLineReportAs("lstProcs_Click"), [&] {
        // Options are set from code further down, which must not count as the user's clicks.
        // OptionsRestore is called with this flag already up and leaves it up.
        mLoading = true;
        platform::ScopeGuard loaded([&] { mLoading = false; });
        txtInfoProc.Text("");
        // These three lists run in parallel, one entry for each argument, and an index found in
        // one is used in the others. They are cleared before the procedure is tested, so a
        // selection that yields none leaves no slots of the previous one.
        mArgNames.clear();
        mArgTypes.clear();
        mArgFilled.clear();
        const auto proc = chosenProc();
        if (!proc) return;
        const auto& args = proc->ProcArguments();
        if (!proc->ModuleName().empty()) {
            const std::string shortArgs = args ? args->ShortStringOfArguments : std::string();
            std::string text;
            // A function becomes an assignment to the current variable, such as "Ret =
            // OrderCount(...)", with "Set " in front when its type is an object; a Sub becomes a
            // plain call. The module's own enums and types are passed along, so that their names
            // are not taken for objects.
            if (proc->ProcIsFunction()) {
                text = mstrCurVar + " = " + proc->Name() + "(" + shortArgs + ")";
                if (basGlobal::TypeIsObject(proc->ProcReturnType(), ModuleEnums.get(), ModuleTypes.get()))
                    text = "Set " + text;
            } else {
                // A Sub named by a word that starts one of VBA's statements
                // (Error) is called with Call: the box shows what is written.
                text = basGlobal::CallStatementWritten(proc->Name() + " " + shortArgs, proc->Name());
            }
            txtProcLine.Text(text);
            if (args)
                for (const auto& arg : *args->Items()) {
                    mArgNames.push_back(arg->Name());
                    // An argument declared without a type is a Variant in VBA, and the value list
                    // must be filled for that type.
                    mArgTypes.push_back(arg->Type_().empty() ? std::string("Variant") : arg->Type_());
                    mArgFilled.push_back(false);
                }
            chkComment.Enabled(false);
        }
        cmdHelpFile.Enabled(!proc->HelpFile().empty());
        mHelpFile = proc->HelpFile();
        mHelpContext = proc->HelpContext();
        const long count = args ? args->Count() : 0;
        // Explicit names make sense from two arguments on and a line for each argument from three
        // on. This has to come before OptionsRestore, which unchecks the boxes disabled here.
        chkExplicit.Enabled(count > 1);
        chkEachArgumentNewLine.Enabled(count > 2);
        chkCallFunctionAsSub.Enabled(proc->ProcIsFunction());
        OptionsRestore();
        lstProcs.ToolTipText(proc->Name());
    });
}

bool frmCodeLineTLI::slotsFind(long& start, long& end, int direction) {
    // Finds the slot at the caret for direction 0, the next one for a positive and the previous
    // one for a negative direction. Start counts from 0 and end is exclusive, so end - start is
    // the selection length. Both stay 0 when nothing is found.
    start = end = 0;
    const auto proc = chosenProc();
    if (!proc) return false;
    // Slots are worked out anew from the text at each call, as the user may have edited it. That
    // works because ArgInsert stores an inserted value in mArgNames or mstrCurVar, so filled slots
    // are found under their present text.
    const std::string text = boxText();
    const auto slots = codeLineText::slotsOf(text, proc->Name(), mstrCurVar, proc->ProcIsFunction(), mArgNames);
    const long caret = txtProcLine.SelStart();
    const codeLineText::Slot s = direction == 0  ? codeLineText::slotAt(slots, caret)
                                 : direction > 0 ? codeLineText::slotAfter(slots, caret)
                                                 : codeLineText::slotBefore(slots, caret);
    start = s.start;
    end = s.end;
    return s.found;
}

// Selects the slot at the caret, fills the value list for it and opens it; returns the slot's
// text, or "" when there is nothing new to offer. It is called for key and mouse events alike, so
// the early returns decide whether the list pops up.
std::string frmCodeLineTLI::CurrentWord(int keyCode) {
    std::string result;
    vb::ResumeReporting step("frmCodeLineTLI.CurrentWord", codeLineReportAs("CurrentWord"));
    if (boxText().empty()) return result;
    if (keyCode == ui::vbKeyTab) mInserted = false;
    // The first event after an insertion is swallowed: it may be the release of the very Return
    // that chose the value, and would open the list again at once. Tab clears the mark, as it asks
    // for another slot on purpose.
    if (mInserted) {
        mInserted = false;
        return result;
    }
    // An arrow key pressed while text is selected just takes the selection away.
    // txtProcLine_KeyDown noted that state, which is gone by the time the key is released.
    if ((keyCode == ui::vbKeyLeft || keyCode == ui::vbKeyRight) && mKeySel) return result;
    const std::string old = modelText::trim(vb::toCp1252(txtProcLine.SelText()));
    const long caret = txtProcLine.SelStart();
    long start = 0, end = 0;
    if (!slotsFind(start, end, 0)) return result;
    txtProcLine.SelStart(start);
    txtProcLine.SelLength(end - start);
    // An empty slot that starts at the procedure's name offers nothing to replace, so the caret
    // goes back to where the user had it and no list opens.
    if (end == start) {
        const auto proc = chosenProc();
        const auto at = proc ? modelText::findNoCase(boxText(), proc->Name()) : std::string::npos;
        if (at != std::string::npos && static_cast<long>(at) == start) {
            txtProcLine.SelStart(caret);
            txtProcLine.SelLength(0);
            return result;
        }
    }
    const std::string now = modelText::trim(vb::toCp1252(txtProcLine.SelText()));
    // The slot was selected already before this event, so its list has been offered and is not
    // opened a second time.
    if (now.empty() || modelText::equalsNoCase(now, old)) return result;
    if (!modelText::equalsNoCase(now, mstrCurVar)) {
        mIsReturnSlot = false;
        step(8, [&] { ListVars(false, now); });
    } else {
        mIsReturnSlot = true;
        // For a preselected procedure the target slot stays selected but opens no list, unless the
        // dialog came from the shortcut window.
        if (!mPreselectName.empty() && !m_openedFromShortcutWindow) return now;
        step(8, [&] { ListVars(true, ""); });
    }
    step(9, [&] {
        // The list goes right under the slot's first character.
        const long length = txtProcLine.SelLength();
        // The selection is dropped for a moment, so that the system caret stands at the slot's
        // start when its position is read, and is then restored. The position comes in pixels; 16
        // are added to get below the text line, and the sum is converted to the form's twips.
        txtProcLine.SelLength(0);
        win::POINT caretPos{};
        win::GetCaretPos(&caretPos);
        txtProcLine.SelLength(length);
        lstVars.Move(txtProcLine.Left() + ScaleX(caretPos.x, ui::vbPixels, ui::vbTwips),
                     txtProcLine.Top() + ScaleY(caretPos.y + 16, ui::vbPixels, ui::vbTwips));
    });
    step(10, [&] {
        lstVars.Visible(true);
        // Set before the focus moves: the statement box loses the focus on the next line, and its
        // handler would otherwise reset the selection that ArgInsert is to replace.
        mListShown = true;
        lstVars.SetFocus();
        if (lstVars.ListCount() > 0) lstVars.ListIndex(0);
    });
    return now;
}

template <class List>
void frmCodeLineTLI::additem(std::string typeName, const List* names, vb::Collection<std::string>& target) {
    vb::trapReport("frmCodeLineTLI.additem", codeLineReportAs("additem"), [&] {
        const auto& table = basGlobal::prefixGlobals().gTypePrefixes;
        // The type is looked up only while it is still the slot's type. Clearing mSlotType lasts
        // for the later calls of the same ListVars, which then list names of every type, instead
        // of leaving the user with an empty list for an unknown type.
        if (modelText::equalsNoCase(typeName, mSlotType) && table.LastRow() >= 1) {
            bool listed = false;
            for (long row = 1; row <= table.LastRow() && !listed; ++row) listed = table.Cell(row, 1) == typeName;
            // A type the prefix table does not know switches the type test
            // off for the rest of this fill.
            if (!listed) {
                mSlotType.clear();
                typeName.clear();
            }
        }
        if (!names) return;
        // A name is left out only when both types are known and the slot does not take a Variant,
        // which can hold a value of any type.
        const bool filtered =
            !typeName.empty() && !mSlotType.empty() && modelText::findNoCase(mSlotType, "Variant") == std::string::npos;
        for (const auto& item : *names) {
            if (filtered && modelText::findNoCase(mSlotType, item->Type_()) == std::string::npos) continue;
            // The name is its own key, so a variable found in several lists appears once.
            addSkippingDuplicate(target, item->Name(), item->Name());
        }
    });
}

void frmCodeLineTLI::ListVars(bool isReturnSlot, const std::string& slotText) {
    vb::trapReport("frmCodeLineTLI.ListVars", codeLineReportAs("ListVars"), [&] {
        vb::Collection<std::string> names;
        mSlotType.clear();
        mSlotIsEnum = false;
        lstVars.Clear();
        const auto& tables = basGlobal::symbolTables();
        const auto& g = basGlobal::globals();
        // Added at the end of the list as it stands, so these commands keep the order they are
        // written in and come before the names filled in later.
        auto pseudo = [&](const char* entry) { lstVars.AddItem(entry, lstVars.ListCount()); };
        std::string funcName, funcType;
        // Taken from the procedure at the caret in the code pane, not from the one being called:
        // its arguments can be used as values, and its name, if it is a function, can receive the
        // result.
        const auto caretArgs = basGlobal::qrnCurProcArgsGet(funcName, funcType);
        std::string t;
        if (isReturnSlot) {
            const auto proc = chosenProc();
            t = proc ? proc->ProcReturnType() : std::string();
            mSlotType = t;
            pseudo("<Start Typing>");
            pseudo("<New Variable>");
            // Only variables are offered for the target, from the project down to the arguments;
            // constants are left out, as nothing can be assigned to them.
            additem(t, tables.gProjVariables.get(), names);
            additem(t, ModuleVars.get(), names);
            additem(t, ProcVars.get(), names);
            additem(t, caretArgs.get(), names);
            // A function's own name can receive the result.
            if (!funcName.empty() &&
                (funcType.empty() || modelText::findNoCase(mSlotType, funcType) != std::string::npos))
                lstVars.AddItem(funcName);
        } else {
            for (const char* entry : {"<Start Typing>", "<New Variable>", "<New Constant>", "<Expression>"})
                pseudo(entry);
            const auto found = std::find_if(mArgNames.begin(), mArgNames.end(),
                                            [&](const std::string& a) { return modelText::equalsNoCase(a, slotText); });
            // A slot already filled is found as well, because mArgNames then holds the inserted
            // text, and its type comes from the same index. A text that matches no argument leaves
            // the type empty, and names are listed without a filter.
            if (found != mArgNames.end()) {
                t = mArgTypes[static_cast<std::size_t>(found - mArgNames.begin())];
                if ((g.HostAccessApp || g.HostExcelApp || g.HostWordApp) && (t == "String" || t == "Variant"))
                    pseudo("<Object Name>");
            }
            mSlotType = t;
            long where = 0;
            // For an enum argument the list holds the commands and the enum's members, and the
            // function ends here: variables and host objects are not added. The flag stays set for
            // "<New Constant>", which then asks for a Long.
            if (!t.empty() && basGlobal::EnumFind(t, ModuleEnums.get(), where)) {
                mSlotIsEnum = true;
                if (const auto e = basGlobal::EnumGet(t, ModuleEnums.get()))
                    for (const auto& member : e->Items()) lstVars.AddItem(member->Name());
                return;
            }
            if (t == "Boolean") {
                lstVars.AddItem("True");
                lstVars.AddItem("False");
            }
            additem(t, tables.gProjVariables.get(), names);
            additem(t, tables.gProjConstants.get(), names);
            additem(t, ModuleVars.get(), names);
            additem(t, ModuleConsts.get(), names);
            additem(t, ProcVars.get(), names);
            additem(t, ProcConsts.get(), names);
            additem(t, caretArgs.get(), names);
        }
        basGlobal::ListFillSorted(names, lstVars, 0, false, false, 1);
        if (!isReturnSlot) basGlobal::HostObjectsList(lstVars, t);
    });
}

std::shared_ptr<ui::Form> frmCodeLineTLI::childMake(const std::string& name) {
    // Raises an error instead of returning null when no form factory is set or it makes nothing,
    // so callers can use the result untested; lstVars_Enter reports the error.
    const auto& make = basGlobal::globals().formMake;
    auto form = make ? make(name, false) : nullptr;
    if (!form) throw vb::Error(429, name + " is not available");
    return form;
}

void frmCodeLineTLI::listHide() {
    vb::trapSilent([&] {
        if (lstVars.Visible()) lstVars.Visible(false);
    });
}

void frmCodeLineTLI::lstVars_Enter() {
    vb::trapReport("frmCodeLineTLI.lstVars_KeyPress", codeLineReportAs("lstVars_KeyPress"), [&] {
        const int index = lstVars.ListIndex();
        if (index < 0) return;
        const std::string choice = lstVars.List(index);
        if (choice.empty()) return;
        // Read before the focus moves or the list closes, as it is passed to the children as a
        // proposed name or as the source of a nested expression.
        const std::string slotText = modelText::trim(vb::toCp1252(txtProcLine.SelText()));
        const int style = basGlobal::globals().gFormShowStyle;
        // Needs a form that is owned by a shared pointer; the children receive it as their parent
        // and call back into it.
        auto self = shared_from_this();
        // A child takes the focus: the statement box keeps its selected slot
        // for the value that comes back, and the list goes.
        auto childOpening = [&] {
            // Raised before the child appears. txtProcLine_LostFocus reads and clears it; without
            // it the selection would go back to the start, and the returned value would land there
            // instead of in the slot.
            mChildOpen = true;
            txtProcLine.SetFocus();
            listHide();
        };
        if (choice == "<Start Typing>") {
            listHide();
            txtProcLine.SetFocus();
            mChildOpen = true;
            auto& input = ui::defaultInstance<frmTextInput>();
            input.init();
            basGlobal::ShowPopUpForm(input, *this, txtProcLine);
            txtProcLine.SetFocus();
            // An empty answer, as after giving up the input, leaves the slot as it was.
            if (!input.ReturnValue.empty()) ArgInsert(input.ReturnValue);
        } else if (choice == "<Expression>") {
            childOpening();
            OpenNewCodeLineInstance(slotText);
        } else if (choice == "<New Variable>") {
            childOpening();
            auto child = childMake("frmVar");
            vb::CallByName(child, "ParentForm", vb::VbSet, {vb::Variant(self)});
            vb::CallByName(child, "init", vb::VbMethod, {vb::Variant(mSlotType)});
            if (auto* txt = dynamic_cast<ui::TextBox*>(child->findControl("txtName"))) txt->Text(slotText);
            child->Show(style);
        } else if (choice == "<New Constant>") {
            childOpening();
            auto child = childMake("frmConst");
            vb::CallByName(child, "ParentForm", vb::VbSet, {vb::Variant(self)});
            // A constant meant for an enum argument is declared as Long, the type behind a VBA
            // enum, because mSlotType then holds the enum's name.
            vb::CallByName(child, "init", vb::VbMethod, {vb::Variant(mSlotIsEnum ? std::string("Long") : mSlotType)});
            if (auto* txt = dynamic_cast<ui::TextBox*>(child->findControl("txtName"))) txt->Text(slotText);
            child->Show(style);
        } else if (choice == "<Object Name>") {
            childOpening();
            auto child = childMake("frmObjectName");
            vb::CallByName(child, "ParentForm", vb::VbSet, {vb::Variant(self)});
            if (auto* constant = child->findControl("cmdConstant")) constant->Enabled(false);
            child->Show(style);
        } else {
            // The box kept the slot selected while the list had the focus, so ArgInsert can
            // replace the selection straight away.
            txtProcLine.SetFocus();
            ArgInsert(choice);
            listHide();
        }
    });
}

void frmCodeLineTLI::OpenNewCodeLineInstance(const std::string& slotText) {
    vb::trapReport("frmCodeLineTLI.OpenNewCodeLineInstance", codeLineReportAs("OpenNewCodeLineInstance"), [&] {
        // Opens a second builder whose result fills the slot of this one. Parent and wanted types
        // are set before it is shown, because its first activation reads them to filter the
        // procedures.
        auto child = std::make_shared<frmCodeLineTLI>();
        child->Caption("CodeLine <New Expression>");
        child->ParentForm(shared_from_this());
        child->ReturnTypes(mSlotType);
        // Both names are the slot's text: the child's template reads "slot = Func(...)", and a
        // source variable that is not empty tells its OK to cut that assignment off and return the
        // call alone.
        child->mstrSourceVar = slotText;
        child->mstrCurVar = slotText;
        child->Move(Left() + Width() / 10, Top() + Height() / 10);
        child->FormLoad();
        child->Show(basGlobal::globals().gFormShowStyle);
    });
}

void frmCodeLineTLI::ArgInsert(const std::string& textIn, const std::string& typeName, long column, bool asLiteral) {
    vb::trapReport("frmCodeLineTLI.ArgInsert", codeLineReportAs("ArgInsert"), [&] {
        std::string text = textIn;
        // Only a String marked as a literal is turned into one; variables, constants and
        // expressions must go in as they are.
        if (typeName == "String" && asLiteral) text = basGlobal::LiteralFormat(text, "String");
        const std::string sel = vb::toCp1252(txtProcLine.SelText());
        bool optional = false;
        // The selected text decides what is being filled: the current variable means the target of
        // the assignment, otherwise the text is looked up among the arguments. A text that is
        // neither is still replaced in the box, but no slot is recorded for it.
        if (!modelText::equalsNoCase(sel, mstrCurVar)) {
            const auto found = std::find_if(mArgNames.begin(), mArgNames.end(),
                                            [&](const std::string& a) { return modelText::equalsNoCase(a, sel); });
            if (found != mArgNames.end()) {
                const auto i = static_cast<long>(found - mArgNames.begin());
                // The collection counts from 1: slot i is argument i + 1.
                std::shared_ptr<Vx_ProcArgument> arg;
                if (const auto proc = chosenProc(); proc && proc->ProcArguments())
                    arg = proc->ProcArguments()->Items()->Item(i + 1);
                if (arg) {
                    optional = arg->IsOptional();
                    if (chkExplicit.Value() == ui::vbChecked) text = arg->Name() + ":=" + text;
                }
                *found = text;
                if (static_cast<std::size_t>(i) < mArgFilled.size()) mArgFilled[static_cast<std::size_t>(i)] = true;
            }
        } else {
            // Without this the target slot could no longer be found, as slotsFind searches for the
            // current variable.
            mstrCurVar = text;
        }
        // Done before the text goes in, while the caret still marks the slot's start. The caret's
        // offset in its own line is added to the column: with the caret at 20 and a line break at
        // 10, the line starts at 12, the offset is 8, and a column of 4 gives 12 blanks.
        if (column >= 1) {
            const std::string box = boxText();
            const long caret = txtProcLine.SelStart();
            const auto lineStart = box.rfind("\r\n", static_cast<std::size_t>(std::max(caret - 1, 0L)));
            const long c = lineStart == std::string::npos || static_cast<long>(lineStart) >= caret
                               ? caret
                               : caret - static_cast<long>(lineStart) - 2;
            text = modelText::continuedAtCommas(text, static_cast<std::size_t>(c + column));
        }
        txtProcLine.SelText(text);
        // Must follow the replacement: brackets are removed from the text with the new value in
        // it, and the caret is corrected for the characters taken out.
        if (optional) RemoveSquareBrackets();
        mInserted = true;
    });
}

void frmCodeLineTLI::RemoveSquareBrackets() {
    vb::trapReport("frmCodeLineTLI.RemoveSquareBrackets", codeLineReportAs("RemoveSquareBrackets"), [&] {
        // Works on a copy of text and caret and writes them back only if something was removed.
        // The caret is set after the text, since replacing the text does not keep it.
        std::string text = boxText();
        long caret = txtProcLine.SelStart();
        if (!codeLineText::RemoveSquareBrackets(text, caret)) return;
        txtProcLine.Text(text);
        txtProcLine.SelStart(caret);
    });
}

void frmCodeLineTLI::txtProcLine_KeyDown(int& keyCode, int shift) {
    // Noted for the release of the key: by then an arrow key has already dropped the selection and
    // CurrentWord could not tell.
    mKeySel = txtProcLine.SelLength() >= 1;
    if (keyCode == ui::vbKeyTab) {
        long start = 0, end = 0;
        // Shift+Tab goes to the previous slot, Tab to the next. The key is swallowed and its
        // release opens the list there. With no slot left in that direction the key is passed on
        // and moves the focus out of the box.
        if (slotsFind(start, end, (shift & ui::vbShiftMask) != 0 ? -1 : 1)) {
            txtProcLine.SelStart(start);
            txtProcLine.SelLength(0);
            keyCode = 0;
        }
        return;
    }
    if (keyCode != ui::vbKeyLeft && keyCode != ui::vbKeyRight && keyCode != ui::vbKeyReturn &&
        keyCode != ui::vbKeyEscape)
        CurrentWord(keyCode);
}

void frmCodeLineTLI::txtProcLine_LostFocus() {
    // The selection is kept when the focus goes to the value list or a child form, because the
    // value that comes back replaces it. Both marks hold for one loss of focus and are cleared
    // below, so a later move to another control resets the box.
    if (!mListShown && !mChildOpen) {
        txtProcLine.SelStart(0);
        txtProcLine.SelLength(0);
        txtProcLine.BackColor(kCodeLineUnfocused);
    }
    mListShown = false;
    mChildOpen = false;
}

void frmCodeLineTLI::lstVars_KeyDown(int& keyCode, int shift) {
    if (keyCode == ui::vbKeyEscape) {
        txtProcLine.SetFocus();
        listHide();
        keyCode = 0;
        return;
    }
    if (keyCode != ui::vbKeyTab) return;
    const bool back = (shift & ui::vbShiftMask) != 0;
    // The box gets the focus before the list is hidden, so that the focus does not fall to some
    // other control and the key's release arrives in the box.
    txtProcLine.SetFocus();
    listHide();
    long start = 0, end = 0;
    if (slotsFind(start, end, back ? -1 : 1)) {
        txtProcLine.SelStart(start);
        txtProcLine.SelLength(0);
        keyCode = 0;
        // The key's release reaches the statement box, whose KeyUp opens the
        // list of the slot the caret went to.
        return;
    }
    keyCode = 0;
    lstVars.TabIndex(back ? 3 : 4);
    // No slot is left in this direction. The tab stops switched off while the list was open must
    // be back before the key is sent again, or the focus would have nowhere to go.
    basGlobal::TabStopSet(*this, true);
    vb::SendKeys(back ? "+{Tab}" : "{Tab}");
}

void frmCodeLineTLI::lstVars_GotFocus() {
    // Esc and Tab must reach the list while it is open.
    basGlobal::TabStopSet(*this, false);
    cmdCancel.Cancel(false);
}

void frmCodeLineTLI::lstVars_LostFocus() {
    // Undoes what opening the list changed, also when the user leaves it by the mouse: tab order,
    // tab stops and the Cancel button's hold on Esc.
    mListShown = false;
    lstVars.TabIndex(10);
    basGlobal::TabStopSet(*this, true);
    listHide();
    cmdCancel.Cancel(true);
}

// ---------------------------------------------------------------- finishing

void frmCodeLineTLI::OptionsRestore() {
    // One row for each option box, with setting 0 meaning that no setting stands behind it. A
    // disabled box is unchecked, a box the user has clicked gets that choice back, and otherwise
    // the setting decides. A box with neither keeps its present value.
    struct Box {
        ui::CheckBox* box;
        bool touched;
        int value;
        int setting;
    };
    const Box boxes[] = {{&chkExplicit, mExplicitTouched, mExplicitValue, 38},
                         {&chkEachArgumentNewLine, mEachLineTouched, mEachLineValue, 39},
                         {&chkCallFunctionAsSub, mAsSubTouched, mAsSubValue, 0},
                         {&chkComment, false, 0, 0}};
    // The old state is restored instead of simply false, as lstProcs_Click calls this while it is
    // loading itself and still relies on the flag.
    const bool loading = mLoading;
    mLoading = true;
    for (const auto& b : boxes) {
        vb::trapSilent([&] {
            if (!b.box->Enabled())
                b.box->Value(ui::vbUnchecked);
            else if (b.touched)
                b.box->Value(b.value);
            else if (b.setting != 0)
                b.box->Value(codeLineSetting(b.setting) ? ui::vbChecked : ui::vbUnchecked);
        });
    }
    mLoading = loading;
}

std::string frmCodeLineTLI::GenerateVarName(const std::string& argName, const std::string& argType, bool isByVal,
                                            bool isArray) {
    // Makes a local variable for a required argument left open, writes its Dim and returns its
    // name. The argument's own name is the fallback, which is returned when an error stops the
    // work before a better name is found.
    std::string name = argName;
    vb::trapReport("frmCodeLineTLI.GenerateVarName", codeLineReportAs("GenerateVarName"), [&] {
        std::string dataType, prefix, rest;
        long scope = isByVal ? 5 : 4;
        basGlobal::PrefixesCheck(argName, dataType, scope, prefix, false, rest);
        // When the check splits off neither a prefix nor a remainder, the whole argument name is
        // taken as the base for the new prefix.
        if (prefix.empty() && rest.empty()) rest = argName;
        name = basGlobal::NameWithPrefix(rest, argType, nullptr, 3);
        if (name.empty()) name = argName;
        const auto& tables = basGlobal::symbolTables();
        // Compared with the project, module and procedure names alike. ProcVars is among them, so
        // the locals added below for earlier arguments of the same statement count too.
        basGlobal::ValidateVarName(name, true,
                                   {tables.gProjProcs, tables.gProjVariables, tables.gProjConstants, ModuleProcs,
                                    ModuleVars, ModuleConsts, ProcVars, ProcConsts});
        // An array argument takes only an array: a dynamic one of the element type.
        const std::string declared =
            name + (isArray ? "()" : "") + (argType.empty() ? std::string() : " As " + argType);
        std::string declaration = "Dim " + declared;
        std::string moduleName;
        if (basGlobal::VarConstCodeAdd(declaration, moduleName, false, true)) {
            // The new local counts as used for the next one.
            auto var = std::make_shared<clsVariable>();
            var->init(declared);
            if (!ProcVars) ProcVars = std::make_shared<VariableList>();
            addSkippingDuplicate(*ProcVars, var, name);
        }
    });
    return name;
}

void frmCodeLineTLI::ValidateVariableForReturnValue() {
    vb::trapReport("frmCodeLineTLI.ValidateVariableForReturnValue", codeLineReportAs("ValidateVariableForReturnValue"),
                   [&] {
                       // The check reports a name in use by raising an error, which here is the
                       // good case: Ret exists and needs no second Dim.
                       try {
                           basGlobal::NameIsUsedCheck("Ret", false, false,
                                                      {basGlobal::symbolTables().gProjVariables, ModuleVars, ProcVars});
                       } catch (const vb::Error&) {
                           return;  // declared already
                       }
                       // Declared without a type and so a Variant, which takes the result of any
                       // function, an object assigned with Set included.
                       std::string declaration = "Dim Ret";
                       std::string moduleName;
                       if (basGlobal::VarConstCodeAdd(declaration, moduleName, false, true)) {
                           auto var = std::make_shared<clsVariable>();
                           var->init("Ret");
                           if (!ProcVars) ProcVars = std::make_shared<VariableList>();
                           addSkippingDuplicate(*ProcVars, var, "Ret");
                       }
                   });
}

void frmCodeLineTLI::libraryProcedureCopy(const Vx_ProcDef& proc) {
    const std::string name = lstProcs.List(lstProcs.ListIndex());
    const auto& projProcs = basGlobal::symbolTables().gProjProcs;
    // A procedure of this name in the project or the module is taken as the one to call; a second
    // copy is not added.
    if ((projProcs && projProcs->contains(name)) || (ModuleProcs && ModuleProcs->contains(name))) return;
    std::string target = proc.ModuleName();
    // The module is created under the library's module name if it is missing. An empty name coming
    // back means there is nowhere to put the code, and the copy is dropped.
    if (!basGlobal::ComponentExists(target)) target = basGlobal::ModuleCreate(target, 1, true);
    if (target.empty()) return;
    auto project = basGlobal::globals().gVBE->ActiveVBProject();
    project->VBComponents()->Item(target)->CodeModule()->AddFromString("\r\n" + proc.ProcCode());
}

void frmCodeLineTLI::cmdOK_Click() {
    vb::trapReport("frmCodeLineTLI.cmdOk_Click", codeLineReportAs("cmdOk_Click"), [&] {
        const auto p = chosenProc();
        if (!p) return;
        // What the box holds goes into the code as it stands: a statement VBA
        // would refuse is not written, the dialog stays with it. Its target
        // is written only into the module, and not for a function called as
        // a Sub; a nested builder hands back the call alone.
        const bool targetWritten = !m_parent && chkCallFunctionAsSub.Value() != ui::vbChecked;
        // Read before the box's text goes into the code page: a character
        // it lacks would come out as '?'.
        std::string fault = basGlobal::UnwritableCharacterRefusal(txtProcLine.Text());
        if (!fault.empty())
            fault += vb::vbCrLf + std::string("Nothing was written. Please leave it out of the statement.");
        // Asked only when the first test found nothing, so the user gets one message and the more
        // basic fault comes first.
        if (fault.empty()) fault = codeLineText::statementFault(boxText(), targetWritten);
        if (!fault.empty()) {
            vb::MsgBox(fault, vb::vbExclamation | vb::vbOKOnly);
            vb::resumeNext({[&] { txtProcLine.SetFocus(); }});
            return;
        }
        // The statement and its new locals belong to one procedure's body,
        // where the placement rule finds it a place: in the declarations
        // section, between procedures or on a declaration or End line they
        // would not compile, and the locals would go into whatever procedure
        // was scanned last. Asked before the locals are declared.
        if (!m_parent &&
            statementPlaceRefused(statementPlaceAtCaret(PlaceKind::Expression), "A line of code", "press Insert again"))
            return;
        // The call written into the caret line may make it longer than VBA
        // takes: then it and its locals go out again, the dialog open.
        std::optional<basGlobal::CodeLinesGuard> guard;
        if (!m_parent) guard.emplace();
        const bool explicitNames = chkExplicit.Value() == ui::vbChecked;
        const bool eachLine = chkEachArgumentNewLine.Value() == ui::vbChecked;
        // The box shows optional arguments in brackets; those left unfilled are taken out before
        // the required ones are looked at.
        std::string line = codeLineText::RemoveOptional(boxText());

        // Required arguments left as they came become new local variables.
        // Each slot is looked for after the one before it, so a filled value
        // that happens to equal another argument's name is left alone; with
        // explicit names the variable goes in by name, as VBA takes no
        // positional argument after a named one.
        const auto& args = p->ProcArguments();
        if (!p->ModuleName().empty() && args && args->Count() > 0) {
            const auto nameAt = modelText::findNoCase(line, p->Name());
            // The search starts behind the procedure's name, so the target is not taken for an
            // argument: in "ID = NameGet(ID)" the first ID is skipped.
            std::size_t from = nameAt == std::string::npos ? 0 : nameAt + p->Name().size();
            long i = 0;
            for (const auto& arg : *args->Items()) {
                // VBA puts optional arguments after the required ones, so the first optional one
                // ends the work.
                if (arg->IsOptional() || static_cast<std::size_t>(i) >= mArgNames.size()) break;
                const auto index = static_cast<std::size_t>(i++);
                const std::string slot = mArgNames[index];
                const std::size_t at = codeLineText::findWord(line, slot, from);
                if (at == std::string::npos) continue;
                // A slot that got a value is filled, also when the value is
                // the argument's own name (a new variable named like it).
                if (slot != arg->Name() || (index < mArgFilled.size() && mArgFilled[index])) {
                    from = at + slot.size();
                    continue;
                }
                const std::string var =
                    GenerateVarName(arg->Name(), arg->Type_(), arg->IsPassedByVal(), arg->IsArray());
                const std::string value = explicitNames ? arg->Name() + ":=" + var : var;
                line.replace(at, slot.size(), value);
                // Goes behind the inserted variable, so that a later argument's name is not found
                // inside it.
                from = at + value.size();
            }
        }
        if (explicitNames) {
            // With named arguments the empty places left by omitted ones can go: "F(a:=1, , c:=3)"
            // becomes "F(a:=1, c:=3)" and "F(, b:=2)" becomes "F(b:=2)". In a positional call
            // those commas count the places and must stay, hence the condition.
            for (auto at = line.find(" ,"); at != std::string::npos; at = line.find(" ,", at)) line.erase(at, 2);
            for (auto at = line.find("(, "); at != std::string::npos; at = line.find("(, ", at)) line.erase(at + 1, 2);
        }
        long column = 0;
        long removedFront = 0;  // characters taken off the front of the box's text
        if (eachLine) {
            // The column is the number of characters up to the first argument. In "x = Foo(a, b)"
            // the text " = Foo" stands at 1 and is 6 long, which gives 1 + 1 + 6 = 8, the length
            // of "x = Foo(". Without an assignment, "Foo a, b" gives 0 + 1 + 3 = 4.
            const std::string called = " = " + p->Name();
            if (const auto at = modelText::findNoCase(line, called); at != std::string::npos)
                column = static_cast<long>(at + 1 + called.size());
            else if (const auto atName = modelText::findNoCase(line, p->Name()); atName != std::string::npos)
                column = static_cast<long>(atName + 1 + p->Name().size());
        }
        if (chkCallFunctionAsSub.Value() == ui::vbChecked && line.find(" = ") != std::string::npos) {
            const auto before = line.size();
            // "x = Foo(a, b)" is cut to "Foo(a, b)", from 13 characters to 9, so the column drops
            // from 8 to 4 and 4 characters are noted as removed. Then the first bracket becomes a
            // blank and the last character goes, which leaves "Foo a, b". A leading "Set"
            // disappears with the target.
            line = modelText::trim(line.substr(line.find(" = ") + 3));
            column -= static_cast<long>(before - line.size());
            removedFront += static_cast<long>(before - line.size());
            if (const auto open = line.find('('); open != std::string::npos) line[open] = ' ';
            if (!line.empty()) line.pop_back();
            line = modelText::trim(line);
        }

        // A call that VBA would read as one of its own statements ("Error s"
        // from a Sub's template edited, or a Function called as a Sub) goes
        // in with Call: the arguments, continuation lines among them, move
        // right by the "Call " in front.
        if (!m_parent) {
            const std::string called = basGlobal::CallStatementWritten(line, p->Name());
            if (called != line) {
                const long moved = static_cast<long>(modelText::findNoCase(called, p->Name())) -
                                   static_cast<long>(modelText::findNoCase(line, p->Name()));
                column += moved;
                // Characters added in front count against those removed, so this number can become
                // negative; the shift worked out from it later is then larger.
                removedFront -= moved;
                line = called;
            }
        }

        std::string inserted;
        if (m_parent) {
            Hide();
            std::string expression = modelText::trim(line);
            const auto assign = line.find(" = ");
            if (assign != std::string::npos && (codeLineStartsWithRet(line) || !mstrSourceVar.empty())) {
                // The value of the call, without what it was assigned to.
                expression = modelText::trim(line.substr(assign + 3));
                // Continuation lines line up under the first argument, as
                // they do when the statement is written into the module.
                column -= static_cast<long>(assign + 1 + 2);
            }
            // A column of 0 tells the parent's ArgInsert to leave the text on one line.
            if (!eachLine) column = 0;
            inserted = expression;
            // Called by name, so any form that registers ArgInsert can be the parent. The column
            // counts from the start of the expression; the parent adds the position of its own
            // slot. No literal mark is passed, as the text is code.
            vb::CallByName(m_parent.get(), "ArgInsert", vb::VbMethod,
                           {vb::Variant(expression), vb::Variant(p->ProcReturnType()), vb::Variant(column)});
        } else {
            auto pane = basGlobal::activeCodePane();
            if (!pane) throw vb::Error(91);
            auto module = pane->CodeModule();
            // Asked again: the new locals moved the lines.
            const StatementPlace place = statementPlaceAtCaret(PlaceKind::Expression);
            if (statementPlaceRefused(place, "A line of code", "press Insert again")) return;
            std::string before, statement, after;
            long caretLine = place.line;
            if (place.where == PlaceWhere::Inline) {
                // The call continues the statement at the caret as an
                // expression: behind "=" or "&" only its value goes in.
                const std::string lineText = vb::toCp1252(module->Lines(caretLine, 1));
                const std::size_t c = static_cast<std::size_t>(std::max(place.column - 1, 0L));
                // The caret can stand beyond the end of the line's text; the length is capped, and
                // the rest is then empty, instead of substr raising an exception.
                const std::string head = lineText.substr(0, std::min(c, lineText.size()));
                const std::string tail = c < lineText.size() ? lineText.substr(c) : std::string();
                const std::string left = modelText::trim(head);
                const char last = left.empty() ? '\0' : left.back();
                const auto assign = line.find(" = ");
                if ((last == '&' || last == '=' || !mPreselectName.empty() || codeLineStartsWithRet(line)) &&
                    assign != std::string::npos) {
                    // Behind "y = " the box's "Ret = Foo(a, b)" must add just "Foo(a, b)". The
                    // three characters of " = " and what precedes them are taken off the column,
                    // here 10 - 6 = 4, and added to the removed ones.
                    line = line.substr(assign + 3);
                    column -= static_cast<long>(assign + 1 + 2);
                    removedFront += static_cast<long>(assign + 3);
                }
                if (eachLine) {
                    // The caret line's own indent stays in front.
                    std::string pre = head;
                    while (!pre.empty() && pre.back() == ' ') pre.pop_back();
                    pre += " ";
                    before = pre;
                    // Continuation lines already in the text were aligned for the box. If "Ret = "
                    // (6) was removed and "y = " (4) stands in front now, they move by 4 - 6 = -2,
                    // from 10 blanks to 8, under the first argument again.
                    line = codeLineShifted(line, static_cast<long>(before.size()) - removedFront);
                    statement = codeLineContinued(line, static_cast<long>(pre.size()) + column);
                    after = modelText::trim(tail);
                    if (!after.empty()) after = " " + after;
                } else {
                    before = head;
                    statement = codeLineShifted(line, static_cast<long>(before.size()) - removedFront);
                    after = tail;
                }
                module->ReplaceLine(caretLine, vb::fromCp1252(before + statement + after));
            } else {
                // A statement of its own: on the blank caret line, above the
                // statement whose leading blanks the caret stands in, or below
                // the statement (its last continued line) anywhere else in it.
                before = vb::toCp1252(place.indent);
                line = codeLineShifted(line, static_cast<long>(before.size()) - removedFront);
                statement = eachLine ? codeLineContinued(line, static_cast<long>(before.size()) + column) : line;
                // The line is taken from the call's result, because the statement may go above or
                // below the caret line, and the caret is placed from it below.
                caretLine = statementPlaceWrite(*module, place, vb::fromCp1252(before + statement));
            }
            inserted = before + statement + after;
            // The caret goes right after the statement, on its last line.
            const std::string upToCaret = before + statement;
            const long lineOfCaret = caretLine + codeLineCount(upToCaret, "\r\n");
            const auto lastBreak = upToCaret.rfind("\r\n");
            // Columns count from 1: a one-line text of 10 characters puts the caret in column 11.
            // With continuation lines only the characters behind the last line break count, the 2
            // being the break itself.
            long column1 = static_cast<long>(lastBreak == std::string::npos ? upToCaret.size()
                                                                            : upToCaret.size() - lastBreak - 2) +
                           1;
            column1 = std::max(column1, 1L);
            pane->SetSelection(std::max(lineOfCaret, 1L), column1, std::max(lineOfCaret, 1L), column1);
        }
        // Comes before Ret is declared and library code copied, so a statement that is refused
        // brings neither of them into the project, and the dialog stays open.
        if (guard && !guard->check()) return;
        // Judged by the text as written, not by the box: an inserted value has lost its target,
        // while a call added behind "Ret = " on the caret line assigns to Ret after all.
        if (codeLineAssignsRet(inserted)) ValidateVariableForReturnValue();
        if (p->IsLibraryProcedure()) libraryProcedureCopy(*p);
        // Last, because unloading releases the parent and clears the state the steps above depend
        // on.
        ui::Unload(*this);
    });
}

}  // namespace quorvix
