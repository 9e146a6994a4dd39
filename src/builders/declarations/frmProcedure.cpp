#include "src/builders/declarations/frmProcedure.h"

#include <algorithm>
#include <vector>

#include "platform/core/ScopeGuard.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/PropertyMembers.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/clsHtmlHelp.h"
#include "src/base/clsHtmlHelpForForm.h"
#include "src/base/frmTip.h"
#include "src/builders/declarations/frmArgument.h"
#include "src/buildmodels/clsArgument.h"
#include "src/buildmodels/clsProcedure.h"
#include "src/buildmodels/colArguments.h"
#include "src/editor/basGlobal_decl.h"
#include "src/editor/basGlobal_errcode.h"
#include "src/editor/basGlobal_typelists.h"
#include "src/editor/clsComboExpand.h"

namespace quorvix {

namespace {

// The accessibility entries by code (0 the empty entry).
const char* const kProcedureScopes[] = {"", "Public", "Private", "Friend"};

std::string frmProcedureScopeText(long code) {
    return code >= 1 && code <= 3 ? kProcedureScopes[code] : "";
}

long frmProcedureScopeCode(const std::string& scope) {
    for (long code = 1; code <= 3; ++code)
        if (scope == kProcedureScopes[code]) return code;
    return 0;
}

// The arguments in the order of their Number.
std::vector<std::shared_ptr<clsArgument>> frmProcedureArgumentsInOrder(clsProcedure& procedure) {
    std::vector<std::shared_ptr<clsArgument>> list;
    for (const auto& argument : *procedure.Arguments()) list.push_back(argument);
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->Number() < b->Number(); });
    return list;
}

}  // namespace

frmProcedure::frmProcedure() : ui::Form("frmProcedure") {
    designForm([this] {
        Caption("Procedure Builder");
        HelpContextID(basHTMLHelp::HelpContextOf("frmProcedure"));
        Width(5535);
        Height(7200);
        BorderStyle(ui::vbFixedDialog);
        KeyPreview(true);
    });
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    Unload.connect([this](int&) { Form_Unload(); });
    KeyDown.connect([this](int& keyCode, int shift) { Form_KeyDown(keyCode, shift); });
    cboModule.Click.connect([this] { cboModule_Click(); });
    cboModule.Change.connect([this] { cboModule_Click(); });
    cboModule.GotFocus.connect([this] {
        if (m_comboExpand) m_comboExpand->init(cboModule);
    });
    cboReturnValueType.GotFocus.connect([this] {
        if (m_comboExpand) m_comboExpand->init(cboReturnValueType);
    });
    cboAccessibility.Click.connect([this] { cboAccessibility_Click(); });
    cboProcType.Click.connect([this] { cboProcType_Click(); });
    cboStatic.Click.connect([this] { cboStatic_Click(); });
    cboAddErrorHandler.Click.connect([this] { cboAddErrorHandler_Click(); });
    lstArguments.GotFocus.connect([this] { SetControlsState(); });
    chkAddReturnStatement.MouseDown.connect([this](int, int, double, double) { m_mouseDown = true; });
    chkArgumentsOnSeparateLine.MouseDown.connect([this](int, int, double, double) { m_mouseDown = true; });
    chkAddReturnStatement.Click.connect([this] { returnOrSeparateClick(chkAddReturnStatement, m_returnTick); });
    chkArgumentsOnSeparateLine.Click.connect(
        [this] { returnOrSeparateClick(chkArgumentsOnSeparateLine, m_separateTick); });
    cmdNewArg.Click.connect([this] { cmdNewArg_Click(); });
    cmdDelArg.Click.connect([this] { cmdDelArg_Click(); });
    cmdUpArg.Click.connect([this] { cmdUpArg_Click(); });
    cmdDownArg.Click.connect([this] { cmdDownArg_Click(); });
    cmdOK.Click.connect([this] { cmdOK_Click(); });
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });
    registerMembers();
}

frmProcedure::~frmProcedure() = default;

void frmProcedure::registerMembers() {
    RegisterMember(
        "init", vb::VbMethod,
        [this](std::vector<vb::Variant>& a) {
            init(!vb::IsMissing(a[0]) && vb::CBool(a[0]));
            return vb::Variant();
        },
        0, 1);
    RegisterMember(
        "Procedure", vb::VbGet,
        [this](std::vector<vb::Variant>&) {
            return Procedure ? vb::Variant(std::static_pointer_cast<vb::Object>(Procedure)) : vb::Variant(nullptr);
        },
        0, 0);
    RegisterMember(
        "ArgumentsList", vb::VbMethod,
        [this](std::vector<vb::Variant>& a) {
            ArgumentsList(vb::CLng(a[0]));
            return vb::Variant();
        },
        1, 1);
    RegisterSub("GetOptions", [this] { GetOptions(); });
    RegisterSub("cboModule_Click", [this] { cboModule_Click(); });
    vb::registerLet<bool>(*this, "AddProcedureToEndOfModule", [this](bool v) { AddProcedureToEndOfModule(v); });
    vb::registerLet<bool>(*this, "SetCursorToProcedure", [this](bool v) { SetCursorToProcedure(v); });
    vb::registerGet(*this, "mfIsMethod", [this] { return mfIsMethod; });
}

// ---- opening ----------------------------------------------------------------------------

void frmProcedure::init(bool fIsMethod) {
    auto& g = basGlobal::globals();
    vb::ResumeReporting step("frmProcedure.Init", basErrHandler::reporter());
    ++initCalls;
    step(1, [&] {
        mfIsMethod = fIsMethod;
        m_editedMethod.reset();
        m_defaultErrorHandlerIndex = 0;
        m_errorHandlerChosen = false;
        Procedure = std::make_shared<clsProcedure>();
        m_comboExpand = std::make_shared<clsComboExpand>();
    });
    step(2, [&] { GetOptions(); });
    step(3, [&] { basGlobal::FormListsClear(*this); });
    step(4, [&] { LoadCombos(); });
    step(5, [&] { basGlobal::DataTypeList(cboReturnValueType, true, "(none)", false, false, true); });
    std::shared_ptr<ui::Form> parent;
    if (mfIsMethod) {
        step(61, [&] {
            Caption("Method Builder");
            parent = classBuilder();
            if (!parent) throw vb::Error(429, "frmClass is not available");
        });
        step(62, [&] {
            if (!parent) return;
            const vb::Variant selected = vb::CallByName(parent, "SelectedMethod", vb::VbGet);
            if (selected.isObject()) m_editedMethod = std::dynamic_pointer_cast<clsProcedure>(selected.object());
        });
        if (m_editedMethod) {
            const auto& m = *m_editedMethod;
            step(63, [&] {
                Procedure->Name(m.Name());
                Procedure->ProcType(m.ProcType());
                Procedure->PropertyType(m.PropertyType());
                Procedure->ReturnValueType(m.ReturnValueType());
                Procedure->AccessibleType(m.AccessibleType());
                for (const auto& a : *m_editedMethod->Arguments())
                    Procedure->Arguments()->Add(a->Name(), a->ValueType(), a->IsOptional(), a->DefaultValue(),
                                                a->IsArray(), a->IsParamArray(), a->Number(), a->IsByVal());
                ArgumentsList(0);
                Procedure->Description(m.Description());
                Procedure->IncludeComment(m.IncludeComment());
                Procedure->IncludeErrorHandler(m.IncludeErrorHandler());
                if (m.IncludeErrorHandler()) Procedure->ErrorHandlerFile(m.ErrorHandlerFile());
                Procedure->IncludeHourglass(m.IncludeHourglass());
                Procedure->ProcedureNameConstant(m.ProcedureNameConstant());
                Procedure->IsStatic(m.IsStatic());
                Procedure->ModuleNameConstant(m.ModuleNameConstant());
                Procedure->ArgumentsOnSeparateLine(m.ArgumentsOnSeparateLine());
                Procedure->AddReturnStatement(m.AddReturnStatement());
            });
            step(64, [&] { txtName.Text(m.Name()); });
            step(65, [&] { cboProcType.Text(m.ProcType()); });
            step(66, [&] {
                if (cboReturnValueType.Enabled())
                    cboReturnValueType.Text(m.ReturnValueType().empty() ? "(none)" : m.ReturnValueType());
            });
            step(67, [&] {
                txtDescription.Text(m.Description());
                chkAddHeader.Value(m.IncludeComment() ? 1 : 0);
                chkAddHourglass.Value(m.IncludeHourglass() ? 1 : 0);
                chkAddProcedureConstant.Value(m.ProcedureNameConstant() ? 1 : 0);
                chkAddModuleConstant.Value(m.ModuleNameConstant() ? 1 : 0);
            });
            step(68, [&] {
                HasErrorHandler(m.IncludeErrorHandler());
                if (m.IncludeErrorHandler())
                    cboAddErrorHandler.Text(m.ErrorHandlerFile());
                else
                    ComboIndexSet(cboAddErrorHandler, 0);
            });
            step(69, [&] { IsStatic(m.IsStatic()); });
            step(70, [&] {
                m_separateTick = m.ArgumentsOnSeparateLine() ? 1 : 0;
                m_returnTick = m.AddReturnStatement() ? 1 : 0;
                chkArgumentsOnSeparateLine.Value(m_separateTick);
                chkAddReturnStatement.Value(m_returnTick);
            });
        }
        step(71, [&] {
            std::string className;
            if (parent)
                if (auto* box = dynamic_cast<ui::TextBox*>(parent->findControl("txtClassName")))
                    className = box->Text();
            cboModule.Clear();
            cboModule.AddItem(className);
            ComboIndexSet(cboModule, 0);
        });
    } else {
        step(7, [&] {
            Caption("Procedure Builder");
            m_loading = true;
            basGlobal::qrnModulesList(&cboModule, 0, "", true, true);
        });
    }
    step(8, [&] {
        m_loading = false;
        m_moduleConstExists = !moduleConstMissing();
        if (m_moduleConstExists) {
            chkAddModuleConstant.Enabled(false);
            chkAddModuleConstant.Value(1);
        } else {
            chkAddModuleConstant.Enabled(true);
        }
    });
    step(9, [&] { SetControlsState(); });
    step(10, [&] {
        // Only for a host with busy-cursor statements. An empty name (the
        // host not learned yet) would "occur" in any text, and the generator
        // has no statements for it.
        chkAddHourglass.Enabled(!g.gHostName.empty() &&
                                vb::InStr("VBRUN,Access,Excel,Word", g.gHostName, vb::vbTextCompare) > 0);
    });
    step(11, [&] { Accessibility(m_editedMethod ? frmProcedureScopeCode(m_editedMethod->AccessibleType()) : 0); });
    step(12, [&] { cboModule.Enabled(!mfIsMethod); });
    step(13, [&] {
        if (!m_editedMethod) ScopeSet(0);
    });
    step(14, [&] { AccessibilitySet(); });
    if (!mfIsMethod) {
        step(15, [&] {
            std::string selected;
            const std::string word = basGlobal::CurrentWordGet(selected);
            if (!word.empty()) txtName.Text(word);
        });
    }
}

void frmProcedure::GetOptions() {
    vb::trapReport("frmProcedure.GetOptions", basErrHandler::reporter(), [&] {
        const auto& s = basGlobal::globals().gSettings;
        const int first = mfIsMethod ? 24 : 29;
        auto tick = [&](int index) { return basGlobal::BoolFromText(vb::CStr(s[index]), true); };
        m_defaultErrorHandler = vb::CStr(s[first]);
        m_headerTick = tick(first + 1);
        m_procConstTick = tick(first + 2);
        m_moduleConstTick = tick(first + 3);
        m_hourglassTick = tick(first + 4);
        m_returnTick = tick(35);
        m_separateTick = tick(39);
        HasErrorHandler(!m_defaultErrorHandler.empty());
        chkAddHeader.Value(m_headerTick);
        chkAddProcedureConstant.Value(m_procConstTick);
        chkAddModuleConstant.Enabled(true);
        chkAddModuleConstant.Value(m_moduleConstTick);
        chkAddHourglass.Value(m_hourglassTick);
        chkAddReturnStatement.Value(m_returnTick);
        chkArgumentsOnSeparateLine.Value(m_separateTick);
    });
}

void frmProcedure::LoadCombos() {
    vb::trapReport("frmProcedure.LoadCombos", basErrHandler::reporter(), [&] {
        AccessibilityComboBoxFill(true);
        cboStatic.Clear();
        cboStatic.AddItem("");
        cboStatic.AddItem("Static");
        ComboIndexSet(cboStatic, 0);
        cboProcType.Clear();
        cboProcType.AddItem("Function");
        cboProcType.AddItem("Sub");
        ComboIndexSet(cboProcType, 0);
        cboAddErrorHandler.Clear();
        cboAddErrorHandler.AddItem("");
        m_defaultErrorHandlerIndex = 0;
        for (const auto& name : basGlobal::ErrorHandlersList()) {
            cboAddErrorHandler.AddItem(name);
            if (m_defaultErrorHandlerIndex == 0 && vb::textEquals(name, m_defaultErrorHandler))
                m_defaultErrorHandlerIndex = cboAddErrorHandler.NewIndex();
        }
        ComboIndexSet(cboAddErrorHandler, m_hasErrorHandler ? m_defaultErrorHandlerIndex : 0);
        if (cboAddErrorHandler.ListIndex() <= 0) m_hasErrorHandler = false;
    });
}

// ---- properties ---------------------------------------------------------------------------

void frmProcedure::HasErrorHandler(bool v) {
    m_hasErrorHandler = v;
    if (v && cboAddErrorHandler.ListCount() > 1) ComboIndexSet(cboAddErrorHandler, m_defaultErrorHandlerIndex);
}

void frmProcedure::IsStatic(bool v) {
    m_isStatic = v;
    ComboIndexSet(cboStatic, v ? 1 : 0);
}

void frmProcedure::Accessibility(long v) {
    m_accessibility = v;
    ComboIndexSet(cboAccessibility, v >= 1 && v <= 3 ? static_cast<int>(v) : 0);
}

void frmProcedure::ComboIndexSet(ui::ComboBox& combo, int index) {
    const bool was = m_loading;
    m_loading = true;
    platform::ScopeGuard restored([&] { m_loading = was; });
    combo.ListIndex(index);
}

// ---- accessibility ---------------------------------------------------------------------------

void frmProcedure::AccessibilityComboBoxFill(bool withFriend) {
    vb::trapReport("frmProcedure.AccessibilityComboBoxFill", basErrHandler::reporter(), [&] {
        int position = cboAccessibility.ListIndex();
        cboAccessibility.Clear();
        for (int code = 0; code <= (withFriend ? 3 : 2); ++code) cboAccessibility.AddItem(kProcedureScopes[code]);
        if (position < 0 || position >= cboAccessibility.ListCount()) position = 0;
        ComboIndexSet(cboAccessibility, position);
    });
}

void frmProcedure::AccessibilitySet() {
    vb::trapReport("frmProcedure.AccessibilitySet", basErrHandler::reporter(), [&] {
        bool classLike = mfIsMethod;
        if (!classLike) {
            const std::string text = vb::Trim(cboModule.Text());
            if (vb::textEquals(text, "<New Class Module>")) {
                classLike = true;
            } else if (vb::textEquals(text, "<New Module>") || vb::CBool(basGlobal::ListLacksText(text, cboModule))) {
                classLike = false;
            } else {
                auto project = basGlobal::globals().gVBE->ActiveVBProject();
                if (!project) throw vb::Error(91);
                classLike = project->VBComponents()->Item(text)->Type() != vbide::vbext_ct_StdModule;
            }
        }
        const bool friendChosen = cboAccessibility.ListIndex() == 3;
        AccessibilityComboBoxFill(classLike);
        if (!classLike && friendChosen) {
            ComboIndexSet(cboAccessibility, 0);
            m_accessibility = 0;
            Procedure->AccessibleType("");
        }
    });
}

void frmProcedure::ScopeSet(long code) {
    vb::trapReport("frmProcedure.ScopeSet", basErrHandler::reporter(), [&] {
        Procedure->AccessibleType(frmProcedureScopeText(code));
        ComboIndexSet(cboAccessibility, code >= 1 && code <= 3 ? static_cast<int>(code) : 0);
    });
}

void frmProcedure::cboAccessibility_Click() {
    if (m_loading) return;
    vb::trapReport("frmProcedure.cboAccessibility_Click", basErrHandler::reporter(), [&] {
        const std::string text = cboAccessibility.Text();
        Procedure->AccessibleType(frmProcedureScopeCode(text) ? text : std::string());
    });
}

// ---- control states ---------------------------------------------------------------------------

void frmProcedure::SetControlsState() {
    vb::ResumeReporting step("SetControlsState", basErrHandler::reporter());
    bool isFunction = false;
    step(1, [&] {
        isFunction = cboProcType.Text() == "Function";
        cboReturnValueType.Enabled(isFunction);
        lblReturnValueType.Enabled(isFunction);
    });
    step(2, [&] {
        chkAddReturnStatement.Enabled(isFunction);
        chkAddReturnStatement.Value(isFunction ? m_returnTick : 0);
    });
    step(3, [&] {
        const bool hasArguments = lstArguments.ListCount() > 0;
        chkArgumentsOnSeparateLine.Enabled(hasArguments);
        chkArgumentsOnSeparateLine.Value(hasArguments ? m_separateTick : 0);
    });
}

void frmProcedure::returnOrSeparateClick(ui::CheckBox& box, int& remembered) {
    // Only a tick the developer gave with the mouse is remembered: the ticks
    // the dialog sets, and the space bar's, come without a MouseDown.
    if (!m_mouseDown) return;
    m_mouseDown = false;
    remembered = box.Value();
}

bool frmProcedure::moduleConstMissing() const {
    return !basGlobal::ModuleNameConstEnsure(vb::Trim(cboModule.Text()), true);
}

void frmProcedure::cboModule_Click() {
    if (m_loading) return;
    vb::trapReport("frmProcedure.cboModule_Click", basErrHandler::reporter(), [&] {
        AccessibilitySet();
        chkAddModuleConstant.Enabled(moduleConstMissing());
    });
}

void frmProcedure::cboProcType_Click() {
    if (m_loading) return;
    SetControlsState();
}

void frmProcedure::cboStatic_Click() {
    if (m_loading) return;
    m_isStatic = cboStatic.ListIndex() > 0;
}

void frmProcedure::cboAddErrorHandler_Click() {
    if (m_loading) return;
    m_hasErrorHandler = cboAddErrorHandler.ListIndex() > 0;
    m_errorHandlerChosen = true;
}

void frmProcedure::ErrorHandlerGet() {
    if (!m_hasErrorHandler) return;
    const std::string name = cboAddErrorHandler.Text();
    Procedure->ErrorHandler(basGlobal::ErrorHandlerTextGet(name));
    Procedure->ErrorHandlerFile(name);
}

std::shared_ptr<ui::Form> frmProcedure::classBuilder() const {
    const auto& make = basGlobal::globals().formMake;
    return make ? make("frmClass", true) : nullptr;
}

// ---- arguments ---------------------------------------------------------------------------

void frmProcedure::ArgumentsList(long lngIndex) {
    vb::trapReport("frmProcedure.ArgumentsList", basErrHandler::reporter(), [&] {
        lstArguments.Clear();
        for (const auto& argument : frmProcedureArgumentsInOrder(*Procedure))
            lstArguments.AddItem(argument->ArgumentString());
        if (lngIndex < lstArguments.ListCount()) lstArguments.ListIndex(static_cast<int>(lngIndex));
    });
}

void frmProcedure::cmdNewArg_Click() {
    vb::trapReport("frmProcedure.cmdNewArg_Click", basErrHandler::reporter(), [&] {
        if (!m_argumentForm) {
            auto dialog = std::make_shared<frmArgument>();
            m_argumentForm = dialog;
            // The parent first: the argument builder reads Procedure as it loads.
            vb::CallByName(dialog, "ParentForm", vb::VbSet, {vb::Variant(shared_from_this())});
            for (int i = 0; i < cboReturnValueType.ListCount(); ++i)
                basGlobal::ListItemsAdd(dialog->cboDataType, cboReturnValueType.List(i),
                                        cboReturnValueType.ItemData(i));
            dialog->cboDataType.Text("String");
        }
        auto keep = m_argumentForm;
        keep->Show(basGlobal::globals().gFormShowStyle, this);
        if (isShown()) vb::resumeNext({[&] { lstArguments.SetFocus(); }});
    });
}

void frmProcedure::cmdDelArg_Click() {
    vb::trapReport("cmdDelArg_Click", basErrHandler::reporter(), [&] {
        const int index = lstArguments.ListIndex();
        if (lstArguments.ListCount() == 0 || index < 0) return;
        if (vb::MsgBox("Delete '" + lstArguments.List(index) + "'?", vb::vbYesNo + vb::vbQuestion) == vb::vbNo) return;
        const long number = index + 1;
        for (const auto& argument : *Procedure->Arguments()) {
            if (argument->Number() != number) continue;
            Procedure->Arguments()->Remove(argument->ID());
            Procedure->ArgumentsRenumber(number);
            break;
        }
        ArgumentsList(0);
        vb::resumeNext({[&] { lstArguments.SetFocus(); }});
    });
}

void frmProcedure::argumentsSwap(long p, long q) {
    std::shared_ptr<clsArgument> atP, atQ;
    for (const auto& argument : *Procedure->Arguments()) {
        if (argument->Number() == p && !atP)
            atP = argument;
        else if (argument->Number() == q && !atQ)
            atQ = argument;
    }
    if (atP) atP->Number(q);
    if (atQ) atQ->Number(p);
}

void frmProcedure::cmdUpArg_Click() {
    vb::trapReport("cmdUpArg_Click", basErrHandler::reporter(), [&] {
        const int index = lstArguments.ListIndex();
        if (lstArguments.ListCount() == 0 || index <= 0) return;
        const long p = index + 1;
        argumentsSwap(p, p - 1);
        ArgumentsList(0);
        lstArguments.ListIndex(static_cast<int>(p - 2));
        vb::resumeNext({[&] { lstArguments.SetFocus(); }});
    });
}

void frmProcedure::cmdDownArg_Click() {
    vb::trapReport("cmdDownArg_Click", basErrHandler::reporter(), [&] {
        const int index = lstArguments.ListIndex();
        if (lstArguments.ListCount() == 0 || index < 0 || index >= lstArguments.ListCount() - 1) return;
        const long p = index + 1;
        argumentsSwap(p, p + 1);
        ArgumentsList(0);
        lstArguments.ListIndex(static_cast<int>(p));
        vb::resumeNext({[&] { lstArguments.SetFocus(); }});
    });
}

// ---- the form ---------------------------------------------------------------------------

void frmProcedure::Form_KeyDown(int& keyCode, int shift) {
    // Ctrl+Alt (Shift may be held too) with A, D, T, B: the argument buttons.
    if ((shift & (ui::vbCtrlMask | ui::vbAltMask)) != (ui::vbCtrlMask | ui::vbAltMask)) return;
    switch (keyCode) {
        case 'A':
            keyCode = 0;
            cmdNewArg_Click();
            break;
        case 'D':
            keyCode = 0;
            cmdDelArg_Click();
            break;
        case 'T':
            keyCode = 0;
            cmdUpArg_Click();
            break;
        case 'B':
            keyCode = 0;
            cmdDownArg_Click();
            break;
        default:
            break;
    }
}

void frmProcedure::Form_Load() {
    vb::trapReport("frmProcedure.Form_Load", basErrHandler::reporter(), [&] {
        m_help = std::make_shared<clsHtmlHelpForForm>();
        m_help->init(*this, &cmdHelp, "");
        m_firstActivation = true;
        m_isStatic = false;
    });
}

void frmProcedure::Form_Activate() {
    vb::trapReport("frmProcedure.Form_Activate", basErrHandler::reporter(), [&] {
        ui::defaultInstance<frmTip>().init(4, false);
        if (!m_firstActivation) return;
        m_firstActivation = false;
        if (isShown()) txtName.SetFocus();
    });
}

void frmProcedure::Form_Unload() {
    vb::trapSilent([&] {
        m_comboExpand.reset();
        if (auto dialog = std::exchange(m_argumentForm, nullptr)) {
            // Hidden first, so that its close-means-hide rule lets it go.
            if (dialog->isShown()) dialog->Hide();
            ui::Unload(*dialog);
        }
    });
}

void frmProcedure::cmdOK_Click() {
    if (PressOk()) ui::Unload(*this);
}

void frmProcedure::cmdCancel_Click() {
    ui::Unload(*this);
}

}  // namespace quorvix
