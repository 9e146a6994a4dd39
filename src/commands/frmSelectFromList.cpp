/*
 * Drives one list dialog that serves several insert commands, told apart by the mode text given to
 * init. init resets the layout and reshapes it for the mode, GetCollections supplies the symbol
 * lists used to look up types, and cmdOK_Click branches on the mode to write code. When ParentForm
 * is set, the variable and Select Case modes hand the chosen text back to that form instead of
 * writing it. Child builders are opened modally and return their result through NewVariable or
 * ArgInsert, which store it in mVarName.
 */
#include "src/commands/frmSelectFromList.h"

#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/PropertyMembers.h"
#include "platform/vb/Resources.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/clsHtmlHelp.h"
#include "src/base/clsHtmlHelpForForm.h"
#include "src/commands/basQuorvan_insert.h"
#include "src/commands/basQuorvan_select.h"
#include "src/commands/modNumbering.h"
#include "src/editor/basGlobal_decl.h"
#include "src/editor/basGlobal_names.h"
#include "src/model/ParentForm.h"
#include "src/model/StatementPlace.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsScanProc.h"
#include "src/model/clsVariable.h"
#include "src/model/modelText.h"

namespace quorvix {

namespace {

// The width of "Select Case ": continued arguments of a nested expression
// line up under the expression.
constexpr long kSelectFromListCaseWidth = 12;

constexpr long kSelectFromListIconNames = 109;
constexpr long kSelectFromListIconLabel = 110;
constexpr long kSelectFromListIconVariable = 182;

bool selectFromListSetting(size_t item) {
    return basGlobal::BoolFromText(vb::CStr(basGlobal::globals().gSettings[item]), true) == 1;
}

// Turns both an unset factory and a factory that yields nothing into error 429, so a caller gets
// either a usable form or an exception. The callers here run it inside a skipped step and then
// test their pointer.
std::shared_ptr<ui::Form> selectFromListChild(const std::string& className, bool defaultInstance) {
    const auto& make = basGlobal::globals().formMake;
    auto form = make ? make(className, defaultInstance) : nullptr;
    if (!form) throw vb::Error(429, className + " is not available");
    return form;
}

}  // namespace

frmSelectFromList::frmSelectFromList() : ui::Form("frmSelectFromList") {
    designForm([this] {
        Caption("Select Case from Enum Builder");
        HelpContextID(basHTMLHelp::HelpContextOf("frmSelectFromList"));
        Width(kWidth);
        Height(kHeight);
        BorderStyle(ui::vbFixedDialog);
    });
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](int& cancel) { Form_Unload(cancel); });
    lstList.Click.connect([this] { lstList_Click(); });
    // A double click on an entry takes the same path as OK, including the checks that keep the
    // dialog open.
    lstList.DblClick.connect([this] { cmdOK_Click(); });
    cboVarlist.Click.connect([this] { cboVarlist_Click(); });
    chkAddCaseElse.Click.connect([this] { chkAddCaseElse_Click(); });
    chkReturnValues.Click.connect([this] { chkReturnValues_Click(); });
    chkSingleCase.Click.connect([this] { chkSingleCase_Click(); });
    cmdOk.Click.connect([this] { cmdOK_Click(); });
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });

    // What the builders it opens read and call by name.
    offerList(*this, "ModuleVars", ModuleVars);
    offerList(*this, "ModuleConsts", ModuleConsts);
    offerList(*this, "ModuleProcs", ModuleProcs);
    offerList(*this, "ProcVars", ProcVars);
    offerList(*this, "ProcConsts", ProcConsts);
    vb::registerProperty(*this, "ExpectedType", ExpectedType);
    RegisterMember(
        "ParentForm", vb::VbGet,
        [this](std::vector<vb::Variant>&) { return ParentForm ? vb::Variant(ParentForm) : vb::Variant(nullptr); }, 0,
        0);
    RegisterMember(
        "ParentForm", vb::VbSet,
        [this](std::vector<vb::Variant>& a) {
            // A value that is no object clears the parent, which switches cmdOK_Click from handing
            // text back to writing code.
            ParentForm = a[0].isObject() ? a[0].object() : nullptr;
            return vb::Variant();
        },
        1, 1);
    // Gives a form that opened this dialog access to the text left behind when the dialog hides
    // itself.
    vb::registerGet(*this, "VarName", [this] { return mVarName; });
    RegisterMember(
        "init", vb::VbMethod,
        [this](std::vector<vb::Variant>& a) {
            init(vb::CStr(a[0]));
            return vb::Variant();
        },
        1, 1);
    RegisterMember(
        "NewVariable", vb::VbMethod,
        [this](std::vector<vb::Variant>& a) {
            // An omitted item data counts as 0.
            NewVariable(vb::CStr(a[0]), vb::IsMissing(a[1]) ? 0 : vb::CLng(a[1]));
            return vb::Variant();
        },
        1, 2);
    // Children call it with one to four arguments (text, type, continuation
    // column, quoting); this dialog uses the text and the column.
    RegisterMember(
        "ArgInsert", vb::VbMethod,
        [this](std::vector<vb::Variant>& a) {
            const std::string type = vb::IsMissing(a[1]) ? std::string() : vb::CStr(a[1]);
            const long column = vb::IsMissing(a[2]) ? 0 : vb::CLng(a[2]);
            ArgInsert(vb::CStr(a[0]), type, column);
            return vb::Variant();
        },
        1, 4);
    RegisterSub("cmdOK_Click", [this] { cmdOK_Click(); });
}

frmSelectFromList::~frmSelectFromList() = default;

void frmSelectFromList::layoutReset() {
    // The shared instance may still be loaded from an earlier mode: every
    // mode starts from the design layout.
    lblList.Visible(true);
    lblList.Top(120);
    lstList.Top(kListTop);
    lstList.Height(kListHeight);
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &lblVarlist, &cboVarlist, &chkAddCaseElse, &chkReturnValues, &chkCompact, &chkSingleCase, &txtCaseElse})
        c->Visible(true);
    // Buttons and form height are reset together because init measures the space below the buttons
    // from them.
    for (ui::CommandButton* b : {&cmdOk, &cmdCancel, &cmdHelp}) b->Top(kButtonsTop);
    Height(kHeight);
}

// Each step runs in its own skip, so a failure such as a missing icon does not stop the steps
// after it. A return inside a step leaves that step only.
void frmSelectFromList::init(const std::string& mode) {
    vb::ResumeNext skip;
    skip([&] {
        mMode = mode;
        mVarName.clear();
        mVarItemData = 0;
        mTestType.clear();
        // Only the dispatcher's "Select Case UCase" sets it, after init: no
        // later mode inherits the String limit.
        ExpectedType.clear();
        Caption(mode);
    });
    // The lists are emptied here, so they have to be filled after init.
    skip([&] {
        lstList.Clear();
        cboVarlist.Clear();
    });
    skip([&] { layoutReset(); });
    long margin = 0;
    // Measures the space below the OK button in the design layout, to be kept when the buttons
    // move up. If the form were 5000 high and the button ended at 4575, the margin would be 425.
    skip([&] { margin = vb::CLng(vb::Variant(Height() - (cmdOk.Top() + cmdOk.Height()))); });
    skip([&] {
        if (mode == "Select From Enum")
            lblList.Caption("E&num");
        else if (mode == "With" || mode == "Debug.Print ")
            lblList.Caption("&Variables");
        else
            lblList.Caption("&Label");
    });
    // This mode keeps the full design layout and leaves early; the steps below shrink the dialog
    // for the other modes.
    if (mode == "Select From Enum") {
        skip([&] { Icon(vb::LoadResPicture(kSelectFromListIconNames, vb::vbResIcon)); });
        skip([&] { chkAddCaseElse.Value(selectFromListSetting(40) ? 1 : 0); });
        // The boxes' texts follow their check boxes also when the value did
        // not change (no Click then).
        skip([&] { chkAddCaseElse_Click(); });
        skip([&] { chkReturnValues_Click(); });
        return;
    }
    skip([&] {
        if (mode == "With")
            Icon(vb::LoadResPicture(kSelectFromListIconNames, vb::vbResIcon));
        else if (mode == "Select Case" || mode == "Insert Variable" || mode == "Select Case Else" ||
                 mode == "Select Case UCase")
            Icon(vb::LoadResPicture(kSelectFromListIconVariable, vb::vbResIcon));
        else if (mode == "Explicit Argument" || mode == "Debug.Print ")
            Icon(nullptr);
        else
            Icon(vb::LoadResPicture(kSelectFromListIconLabel, vb::vbResIcon));
    });
    skip([&] {
        for (ui::Control* c : std::initializer_list<ui::Control*>{&lblVarlist, &cboVarlist, &chkAddCaseElse,
                                                                  &chkReturnValues, &chkCompact, &chkSingleCase})
            c->Visible(false);
    });
    // The buttons take over the row of the hidden variable box. The height and the list size below
    // are worked out from their new position, so this has to come first.
    skip([&] {
        for (ui::CommandButton* b : {&cmdCancel, &cmdHelp, &cmdOk}) b->Top(cboVarlist.Top());
    });
    // Continuing with a margin of 425, a button that now ends at 3375 gives a form height of 3800.
    skip([&] { Height(cmdOk.Top() + cmdOk.Height() + margin); });
    skip([&] {
        if (mode == "Explicit Argument" || mode == "Insert Variable" || basQuorvan::IsSelectCaseMode(mode)) {
            lblList.Visible(false);
            // Without its label the list moves up to twice the label's top, 2 * 120 = 240.
            lstList.Top(2 * lblList.Top());
            // Subtracting twice the list's top leaves equal gaps: from 240, a height of the button
            // top less 480 ends the list 240 above the buttons.
            lstList.Height(cmdOk.Top() - 2 * lstList.Top());
        } else {
            // With the label shown the list keeps its top and ends 120, the label's own top, above
            // the buttons.
            lstList.Height(cmdOk.Top() - lstList.Top() - lblList.Top());
        }
    });
    skip([&] { txtCaseElse.Visible(false); });
}

// Keeps the symbol lists that cboVarlist_Click looks types up in. It also reads the visibility of
// chkReturnValues, which init sets for the mode, so init has to run before it.
void frmSelectFromList::GetCollections(const std::shared_ptr<ProcDefList>& moduleProcs,
                                       const std::shared_ptr<VariableList>& moduleVars,
                                       const std::shared_ptr<ConstantList>& moduleConsts,
                                       const std::shared_ptr<VariableList>& procVars,
                                       const std::shared_ptr<ConstantList>& procConsts,
                                       const std::shared_ptr<clsScanProc>& scanProc) {
    ModuleProcs = moduleProcs;
    ModuleVars = moduleVars;
    ModuleConsts = moduleConsts;
    ProcVars = procVars;
    ProcConsts = procConsts;
    mScanProc = scanProc;
    // Without a scanned procedure the box is disabled, just as it is in a Sub.
    chkReturnValues.Enabled(scanProc && vb::textEquals(scanProc->ProcTypeStr(), "Function"));
    // Outside a Function the box is disabled and stays clear, whatever the
    // setting says: return values would assign to a Sub's name.
    if (chkReturnValues.Visible() && chkReturnValues.Enabled())
        chkReturnValues.Value(selectFromListSetting(41) ? 1 : 0);
    else
        chkReturnValues.Value(0);
}

void frmSelectFromList::Form_Load() {
    // Unlike the steps wrapped in skip, a failure while setting up help goes to the error
    // reporter.
    vb::trapReport("frmSelectFromList.Form_Load", basErrHandler::reporter(), [&] {
        mHelp = std::make_shared<clsHtmlHelpForForm>();
        mHelp->init(*this, &cmdHelp, "");
    });
}

// Drops the parent so that the next use of the same instance does not hand its text to a form from
// an earlier one. Hiding the dialog does not come through here, so the parent stays set then.
void frmSelectFromList::Form_Unload(int&) {
    ParentForm.reset();
}

void frmSelectFromList::cmdCancel_Click() {
    ui::Unload(*this);
}

// Keeps the test variable in step with the enumeration: choosing a different type moves cboVarlist
// to the new variable entry. The early returns leave only the first step, so mTestType is updated
// in every case.
void frmSelectFromList::lstList_Click() {
    vb::ResumeNext skip;
    skip([&] {
        if (!cboVarlist.Visible()) return;
        if (vb::textEquals(lstList.Text(), mTestType)) return;
        const int index = cboVarlist.ListIndex();
        // The chosen enumeration no longer matches the test variable's type.
        if (index >= 0 && cboVarlist.ItemData(index) > 1000) {
            // If the list has no such entry, the same text is put into the box, where cmdOK_Click
            // recognises it as a typed entry.
            const int fresh = cboVarlist.findEntry("<New Variable>", true);
            if (fresh >= 0)
                cboVarlist.ListIndex(fresh);
            else
                cboVarlist.Text("<New Variable>");
        }
    });
    // Stored last, because changing the entry of cboVarlist can run cboVarlist_Click, which clears
    // mTestType.
    skip([&] { mTestType = lstList.Text(); });
}

// The reverse direction of lstList_Click: finds the type of the chosen variable or function and
// selects the enumeration of that name. The item data tells which collection holds the name.
void frmSelectFromList::cboVarlist_Click() {
    vb::ResumeNext skip;
    // Cleared before the lookup, so an entry without a known type, or a lookup that fails, leaves
    // the enumeration list as it is.
    mTestType.clear();
    const auto& t = basGlobal::symbolTables();
    skip([&] {
        const int index = cboVarlist.ListIndex();
        if (index < 0) return;
        const long itemData = cboVarlist.ItemData(index);
        const std::string text = cboVarlist.List(index);
        switch (itemData) {
            case basQuorvan::kExprProjectVariable:
                mTestType = t.gProjVariables->Item(text)->Type_();
                break;
            case basQuorvan::kExprModuleVariable:
                mTestType = ModuleVars->Item(text)->Type_();
                break;
            case basQuorvan::kExprProcVariable:
                mTestType = ProcVars->Item(text)->Type_();
                break;
            case basQuorvan::kExprProjectProcedure:
                mTestType = t.gProjProcs->Item(text)->ProcReturnType();
                break;
            case basQuorvan::kExprModuleProcedure:
                mTestType = ModuleProcs->Item(text)->ProcReturnType();
                break;
            case basQuorvan::kExprLibraryFunction:
                mTestType = basQuorvan::FunctionReturnTypeGet(text);
                break;
            default:
                break;
        }
    });
    skip([&] {
        if (mTestType.empty()) return;
        // While the selection below runs lstList_Click, mTestType already equals the new list
        // text, so that handler returns early and does not replace the variable just chosen.
        const std::string type = mTestType;
        lstList.Text(type);
        // Selecting the enumeration ran lstList_Click, which keeps the type.
        mTestType = type;
    });
}

// Each run refills or empties the text box from the setting, so text typed there is lost when the
// box is clicked.
void frmSelectFromList::chkAddCaseElse_Click() {
    const bool checked = chkAddCaseElse.Value() == 1;
    txtCaseElse.Enabled(checked);
    txtCaseElse.Text(chkAddCaseElse.Value() != 0 ? vb::CStr(basGlobal::globals().gSettings[42]) : std::string());
}

// Ticking return values forces a Case Else and clears the single Case. Unticking only disables the
// compact box and leaves the other two as they are.
void frmSelectFromList::chkReturnValues_Click() {
    const bool checked = chkReturnValues.Value() == 1;
    if (checked) {
        chkAddCaseElse.Value(1);
        chkSingleCase.Value(0);
    }
    chkCompact.Enabled(checked);
}

// Reacts to ticking only. When chkReturnValues_Click clears this box, the handler does nothing, so
// the two handlers cannot keep triggering each other.
void frmSelectFromList::chkSingleCase_Click() {
    // Return values and a single Case exclude each other.
    if (chkSingleCase.Value() == 1) chkReturnValues.Value(0);
}

// A child builder calls this by name to deliver its variable; newVariableGet picks it up once the
// modal Show has returned.
void frmSelectFromList::NewVariable(const std::string& name, long itemData) {
    mVarName = name;
    mVarItemData = itemData;
}

void frmSelectFromList::ArgInsert(const std::string& text, const std::string&, long column) {
    std::string item = text;
    // The column counts from the start of the expression, and the width of "Select Case " is added
    // to it: column 5 puts continued arguments at 17. A column of 0 leaves the text unbroken.
    if (column > 0)
        item = modelText::continuedAtCommas(text, static_cast<std::size_t>(kSelectFromListCaseWidth + column));
    mVarName = item;
    // Hiding ends the dialog without running Form_Unload, so ParentForm stays set and mVarName
    // holds the result.
    Hide();
}

// Opens the variable builder and waits for it. The result is empty when the builder is not
// available or closes without calling NewVariable.
std::string frmSelectFromList::newVariableGet(const std::string& typeName, bool fixedType, bool objectOnly) {
    // Cleared first, so that a cancelled builder cannot return the name from an earlier call.
    mVarName.clear();
    mVarItemData = 0;
    vb::ResumeNext skip;
    std::shared_ptr<ui::Form> child;
    skip([&] { child = selectFromListChild("frmVar", true); });
    if (!child) return {};
    // The child needs this link to call NewVariable. shared_from_this requires that a shared_ptr
    // already owns this dialog.
    skip([&] { vb::CallByName(child, "ParentForm", vb::VbSet, {vb::Variant(shared_from_this())}); });
    // objectOnly takes precedence over a type name. With neither, init is called without arguments
    // and the builder uses its own defaults.
    skip([&] {
        if (objectOnly)
            vb::CallByName(child, "init", vb::VbMethod, {vb::Variant(""), vb::Variant(false), vb::Variant(true)});
        else if (!typeName.empty())
            vb::CallByName(child, "init", vb::VbMethod, {vb::Variant(typeName), vb::Variant(fixedType)});
        else
            vb::CallByName(child, "init", vb::VbMethod);
    });
    skip([&] { child->Show(vb::vbModal); });
    return mVarName;
}

// Opens an instance of its own of the expression builder, not the default one. Nothing is returned
// here: the text arrives through ArgInsert, which the child calls on this dialog.
void frmSelectFromList::OpenNewCodeLineInstance(const std::string& name, const std::string& returnTypes) {
    vb::ResumeNext skip;
    std::shared_ptr<ui::Form> child;
    skip([&] { child = selectFromListChild("frmCodeLineTLI", false); });
    if (!child) return;
    skip([&] { vb::CallByName(child, "init", vb::VbMethod, {vb::Variant(""), vb::Variant(true)}); });
    skip([&] { child->Caption("CodeLine <New Expression>"); });
    skip([&] { vb::CallByName(child, "ParentForm", vb::VbSet, {vb::Variant(shared_from_this())}); });
    // With no expected type the builder is limited by the word "NotObject" instead of a type name.
    skip([&] {
        vb::CallByName(child, "ReturnTypes", vb::VbLet,
                       {vb::Variant(returnTypes.empty() ? std::string("NotObject") : returnTypes)});
    });
    skip([&] { vb::CallByName(child, "mstrCurVar", vb::VbLet, {vb::Variant(name)}); });
    skip([&] { vb::CallByName(child, "mstrSourceVar", vb::VbLet, {vb::Variant(name)}); });
    skip([&] { child->Move(Left(), Top()); });
    skip([&] { child->Show(vb::vbModal); });
}

// Finds the procedure from the current selection, so it has to run after the jump was inserted and
// before the selection moves elsewhere.
void frmSelectFromList::labelLineAdd(const std::string& label) {
    auto pane = basGlobal::activeCodePane();
    // The caller skips this error: the jump already written stays, only the label line is left
    // out.
    if (!pane) throw vb::Error(91);
    auto module = pane->CodeModule();
    long line = 0, column = 0;
    basGlobal::SelectionLineGet(line, column, false);
    // Above the End line of the procedure the jump went into: never inside
    // an #If branch, which the other build would miss.
    const ProcFrame frame = procFrameOf(*module, line);
    if (frame.endLine < 1) return;
    // A line number stands alone; a name takes its colon.
    const bool lineNumber = label.find_first_not_of("0123456789") == std::string::npos;
    // Inserting at the End line's number pushes End down by one. "Done" is written as "Done:",
    // while "100" stays "100".
    module->InsertLines(frame.endLine, lineNumber ? label : label + ":");
}

// Looks only at the procedure around the selection. Without an active pane or outside a procedure
// nothing counts as taken.
bool frmSelectFromList::labelTaken(const std::string& label) {
    auto pane = basGlobal::activeCodePane();
    if (!pane) return false;
    auto module = pane->CodeModule();
    long line = 0, column = 0;
    basGlobal::SelectionLineGet(line, column, false);
    const ProcFrame frame = procFrameOf(*module, line);
    if (frame.header < 1 || frame.endLine < 1) return false;
    // A label is one per procedure in VBA ("Duplicate label"): a name of a
    // label line ("Done:", "Done: Beep"), a line number leading a line.
    std::vector<std::string> body;
    for (long l = frame.headerEnd + 1; l < frame.endLine; ++l) body.push_back(module->Lines(l, 1));
    for (const std::string& own : codeLabels(body))
        if (codeLabelEquals(own, modelText::trim(label))) return true;
    return false;
}

// Returns true only with a label that passed the checks. A refused label is reported and cleared,
// and false makes cmdOK_Click return with the dialog still open.
bool frmSelectFromList::labelAsk(std::string& label) {
    const std::optional<std::string> answer = vb::InputBoxEx("Label", "Quorvan");
    if (!answer) return false;
    label = vb::Trim(*answer);
    // Writing "GoTo " without a label leaves a statement that does not
    // compile: an empty answer writes nothing, the dialog stays open.
    if (label.empty()) return false;
    // A line number is a label as it stands: digits only ("1,000", "-5" or
    // "1.5" are none). Any other label is a name VBA takes, no reserved word
    // ("GoTo Next" does not compile).
    const bool lineNumber = label.find_first_not_of("0123456789") == std::string::npos;
    std::string why;
    // Digits skip the name rules, which a number could not meet, but still go through the
    // duplicate check below.
    if (!lineNumber) {
        try {
            why = basGlobal::NameRefusal(label);
        } catch (const vb::Error& err) {
            // An error from the name check becomes a refusal, so a label that could not be checked
            // is not accepted. The resource text stands in when the error has no description,
            // since an empty reason would count as approval.
            why = err.Description().empty() ? vb::LoadResString(1001) : err.Description();
        }
    }
    // A second label of one name in a procedure does not compile either:
    // the procedure's own label is picked from the list.
    if (why.empty() && labelTaken(label)) why = "The procedure has this label already: choose it from the list.";
    if (!why.empty()) {
        vb::MsgBox("\"" + label + "\": " + why, vb::vbExclamation, "Label");
        label.clear();
        return false;
    }
    return true;
}

// Reads the selection and then runs the one branch that fits the mode. A branch that returns
// without Unload or Hide leaves the dialog open for another try.
void frmSelectFromList::cmdOK_Click() {
    vb::ResumeNext skip;
    std::string item;
    long itemData = 0;
    // With nothing selected item stays empty and itemData 0, and the branches decide what that
    // means for them.
    skip([&] {
        const int index = lstList.ListIndex();
        if (index < 0) return;
        item = lstList.List(index);
        itemData = lstList.ItemData(index);
    });
    // A copy, so the branches below keep testing one mode even if init runs on this instance while
    // a child dialog is open.
    const std::string mode = mMode;

    if (mode == "On Error GoTo" || mode == "GoTo" || mode == "Resume") {
        bool newLabel = false;
        if (vb::textEquals(item, "<New Label>")) {
            std::string label;
            if (!labelAsk(label)) return;
            item = label;
            newLabel = true;
        }
        // Nothing chosen: no statement without its label.
        if (item.empty()) return;
        // Mode "On Error GoTo" with item "Done" gives the statement "On Error GoTo Done". If it is
        // not written, the label line is not added either.
        if (!basQuorvan::CodeInsert(mode + " " + item, mode, true, true)) return;
        // A jump to a label the procedure lacks does not compile: the new
        // label goes on a line of its own above the End line, from where the
        // developer moves it to its place.
        if (newLabel) skip([&] { labelLineAdd(item); });
        ui::Unload(*this);
        return;
    }

    if (mode == "With") {
        // A With block works on an object or a user-defined type, so the builder is opened with
        // objectOnly set.
        if (item == "<New Variable>") item = newVariableGet("", false, true);
        if (basQuorvan::WithCodeInsert(item)) ui::Unload(*this);
        return;
    }

    if (mode == "Insert Variable" || mode == "Debug.Print " || basQuorvan::IsSelectCaseMode(mode)) {
        // Compares the end of the entry, so an entry with text in front of the marker is
        // recognised too.
        if (modelText::endsWith(item, "<New Variable>")) {
            // An expected type is passed as fixed; without one the developer is free to choose.
            item = newVariableGet(ExpectedType, !ExpectedType.empty(), false);
            itemData = mVarItemData;
            // The builder was cancelled: nothing to insert or hand back.
            if (item.empty()) return;
        } else if (modelText::endsWith(item, "<Expression>")) {
            // The nested builder's ArgInsert completes the choice.
            OpenNewCodeLineInstance("TestExpession", ExpectedType);
            return;
        } else if (item == "<Start Typing>" && mode != "Debug.Print ") {
            // The typed text replaces the marker, and a cancelled prompt leaves the item empty.
            // Debug.Print keeps the marker and handles it further down.
            skip([&] { item = vb::InputBox("Type Expression", mode); });
        }
        // Opened from another form, the dialog writes no code itself. The choice has to be
        // delivered before Unload, because Form_Unload drops the parent.
        if (ParentForm) {
            auto parent = std::dynamic_pointer_cast<ui::Form>(ParentForm);
            // This parent gets no ArgInsert call; the text is left in mVarName, which it can read
            // as VarName. Any other parent receives the text directly.
            if (parent && vb::textEquals(parent->Name(), "frmTimer")) {
                mVarName = item;
                Hide();
                return;
            }
            skip([&] { vb::CallByName(ParentForm, "ArgInsert", vb::VbMethod, {vb::Variant(item)}); });
            ui::Unload(*this);
            return;
        }
        if (mode != "Insert Variable") {
            bool written = false;
            // For Debug.Print this inserts the bare statement, to be completed in the code. An
            // empty item writes nothing and keeps the dialog open.
            if (item == "<Start Typing>")
                written = basQuorvan::CodeInsert(mode, "Debug.Print ", true, true);
            else if (!item.empty())
                written = basQuorvan::CodeInsert(mode + " " + item, "", false, true);
            if (written) ui::Unload(*this);
            return;
        }
        if (item.empty()) return;
        skip([&] { basGlobal::InstanceAdd(basGlobal::activeCodePane(), item, true, false); });
        ui::Unload(*this);
        return;
    }

    if (mode == "Explicit Argument") {
        // No name chosen: ":= " alone would only be junk in the call.
        if (item.empty()) return;
        // For the argument "Title" the text is "Title:= ", ready for the value to be typed after
        // it.
        std::string text = item + ":= ";
        skip([&] { basGlobal::InstanceAdd(basGlobal::activeCodePane(), text, true, true); });
        ui::Unload(*this);
        return;
    }

    // Settles what to select on before writing: the text of the expression and, in expressionData,
    // the kind of source it came from, with 0 for free text.
    if (mode == "Select From Enum") {
        std::string expression;
        long expressionData = 0;
        bool pseudoEntryTyped = false;
        skip([&] {
            expression = cboVarlist.Text();
            int index = cboVarlist.ListIndex();
            // The index can still point at an entry after its text was edited, so the texts are
            // compared. With "Color" chosen and changed to "Color + 1", the expression counts as
            // typed and carries no source.
            if (index < 0 || cboVarlist.List(index) != expression) {
                // A typed expression carries no source; "<New Variable>" typed
                // in full (in any letter case) is the entry, never code:
                // "Select Case <New Variable>" would not compile.
                const std::string typed = vb::Trim(expression);
                index = -1;
                if (modelText::startsWith(typed, "<") && modelText::endsWith(typed, ">")) {
                    pseudoEntryTyped = true;
                    index = static_cast<int>(basGlobal::ListFindString(cboVarlist, typed));
                }
            }
            // An entry found by its typed text is replaced by the list's own spelling and gets its
            // item data, as if it had been picked.
            if (index >= 0) {
                expression = cboVarlist.List(index);
                expressionData = cboVarlist.ItemData(index);
            }
        });
        // Text in angle brackets that is no entry is no expression VBA takes.
        if (pseudoEntryTyped && expressionData == 0) {
            // Item data 0 is taken to mean that no entry was found, so entries in angle brackets
            // need a value other than 0 to be accepted.
            vb::MsgBox("\"" + vb::Trim(expression) + "\" is no entry of the list and no expression VBA takes." +
                           vb::vbCrLf + "Please choose an entry or type the expression to select on.",
                       vb::vbExclamation | vb::vbOKOnly);
            skip([&] { cboVarlist.SetFocus(); });
            return;
        }
        const bool written = basQuorvan::SelectCodeInsert(
            mode, item, itemData, expression, expressionData, chkAddCaseElse.Value() == 1, chkReturnValues.Value() == 1,
            chkCompact.Value() == 1, chkSingleCase.Value() == 1, txtCaseElse.Text());
        // The dialog closes only after a successful write; otherwise the choices stay as they are.
        if (written) ui::Unload(*this);
    }
}

}  // namespace quorvix
