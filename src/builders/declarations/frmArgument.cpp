#include "src/builders/declarations/frmArgument.h"

#include <set>
#include <utility>
#include <vector>

#include "platform/core/ScopeGuard.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/PropertyMembers.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/clsHtmlHelp.h"
#include "src/base/clsHtmlHelpForForm.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/buildmodels/ArgumentRules.h"
#include "src/buildmodels/clsArgument.h"
#include "src/buildmodels/clsProcedure.h"
#include "src/buildmodels/colArguments.h"
#include "src/commands/basQuorvan_declare.h"
#include "src/editor/basGlobal_checks.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_prefix.h"
#include "src/editor/clsComboExpand.h"
#include "src/model/ParentForm.h"
#include "src/model/basGlobal_literal.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsScanModule.h"
#include "src/model/clsScanProc.h"

namespace quorvix {

namespace {

// The scope codes of the naming convention for an argument.
constexpr long kArgumentScopeByRef = 4;
constexpr long kArgumentScopeByVal = 5;

// The types whose constants may serve as a default value, each only its own.
const char* const kArgumentSimpleTypes[] = {"Byte",   "Boolean", "Integer", "Long", "Currency",
                                            "Single", "Double",  "Decimal", "Date", "String"};

// Runs a statement with a flag raised, lowering it also when it throws.
template <class F>
void frmArgumentWithFlag(bool& flag, F&& statement) {
    flag = true;
    platform::ScopeGuard lowered([&] { flag = false; });
    statement();
}

}  // namespace

frmArgument::frmArgument() : ui::Form("frmArgument") {
    designForm([this] {
        Caption("Argument Builder");
        HelpContextID(basHTMLHelp::HelpContextOf("frmArgument"));
        Width(4635);
        Height(3720);
        BorderStyle(ui::vbFixedDialog);
    });
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    QueryUnload.connect([this](int& cancel, int mode) { Form_QueryUnload(cancel, mode); });
    Unload.connect([this](int&) { Form_Unload(); });
    txtName.Change.connect([this] { txtName_Change(); });
    txtName.GotFocus.connect([this] { txtName_GotFocus(); });
    cboDataType.Change.connect([this] { cboDataType_Change(); });
    cboDataType.Click.connect([this] { cboDataType_Click(); });
    cboDataType.GotFocus.connect([this] {
        if (m_comboExpand) m_comboExpand->init(cboDataType);
    });
    optByVal.on(&ui::OptionButton::Click, [this](int index) { optByVal_Click(index); });
    chkOptional.Click.connect([this] { chkOptional_Click(); });
    chkArray.Click.connect([this] { chkArray_Click(); });
    chkParamArray.Click.connect([this] { chkParamArray_Click(); });
    cboDefaultValue.Click.connect([this] { cboDefaultValue_Click(); });
    cboDefaultValue.DropDown.connect([this] { cboDefaultValue_DropDown(); });
    cmdOK.Click.connect([this] { cmdOK_Click(); });
    cmdOKAndNew.Click.connect([this] { cmdOKAndNew_Click(); });
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });
    registerMembers();
}

frmArgument::~frmArgument() = default;

void frmArgument::registerMembers() {
    auto parentGet = [this](std::vector<vb::Variant>&) {
        return ParentForm ? vb::Variant(ParentForm) : vb::Variant(nullptr);
    };
    auto parentSet = [this](std::vector<vb::Variant>& a) {
        ParentForm = a.back().isObject() ? a.back().object() : nullptr;
        return vb::Variant();
    };
    RegisterMember("ParentForm", vb::VbGet, parentGet, 0, 0);
    RegisterMember("ParentForm", vb::VbSet, parentSet, 1, 1);
    RegisterMember("ParentForm", vb::VbLet, parentSet, 1, 1);
    offerList(*this, "ModuleVars", ModuleVars);
    offerList(*this, "ModuleConsts", ModuleConsts);
    offerList(*this, "ModuleProcs", ModuleProcs);
    offerList(*this, "ProcVars", ProcVars);
    offerList(*this, "ProcConsts", ProcConsts);
    RegisterMember(
        "ArgInsert", vb::VbMethod,
        [this](std::vector<vb::Variant>& a) {
            ArgInsert(vb::CStr(a[0]));
            return vb::Variant();
        },
        1, 1);
    // The constant builder tells every parent about its constant; the
    // argument builder keeps no list of its own to add it to.
    RegisterMember(
        "AddNewConst", vb::VbMethod, [](std::vector<vb::Variant>&) { return vb::Variant(); }, 0, 2);
    vb::registerGet(*this, "chkByVal", [this] { return chkByVal(); });
    vb::registerLet<bool>(*this, "chkByVal", [this](bool v) { chkByVal(v); });
    vb::registerLet<bool>(*this, "chkByVal_Enabled", [this](bool v) { chkByVal_Enabled(v); });
    RegisterSub("cboDataType_Click", [this] { cboDataType_Click(); });
}

// ---- the protocol ---------------------------------------------------------------------

void frmArgument::ArgInsert(const std::string& vstrArg) {
    cboDefaultValue.Text(vstrArg);
    m_constInserted = true;
}

bool frmArgument::chkByVal() const {
    return optByVal(0).Value();
}

void frmArgument::chkByVal(bool v) {
    optByVal(v ? 0 : 1).Value(true);
}

void frmArgument::chkByVal_Enabled(bool v) {
    optByVal(0).Enabled(v);
    optByVal(1).Enabled(v);
}

std::shared_ptr<clsProcedure> frmArgument::parentProcedure() const {
    if (!ParentForm) return nullptr;
    const vb::Variant value = vb::CallByName(ParentForm, "Procedure", vb::VbGet);
    return value.isObject() ? std::dynamic_pointer_cast<clsProcedure>(value.object()) : nullptr;
}

// ---- loading and closing ------------------------------------------------------------------

void frmArgument::Form_Load() {
    vb::trapReport("frmArgument.Form_Load", basErrHandler::reporter(), [&] {
        m_help = std::make_shared<clsHtmlHelpForForm>();
        m_help->init(*this, &cmdHelp, "");
        m_autoPrefix = true;
        m_firstActivation = true;
        basGlobal::FormListsClear(*this);
        m_comboExpand = std::make_shared<clsComboExpand>();
        InitVariables();
        DefaultValuesFill("");
        ArgumentStateCheck();
        NamePrefixApply();
        m_typeChosen = false;
    });
}

void frmArgument::InitVariables() {
    vb::trapReport("frmArgument.InitVariables", basErrHandler::reporter(), [&] {
        auto module = std::make_shared<clsScanModule>();
        module->init("");
        ModuleVars = module->ModuleVars;
        ModuleConsts = module->ModuleConsts;
        ModuleProcs = module->ModuleProcs;
        auto procedure = std::make_shared<clsScanProc>();
        procedure->init(true);
        ProcVars = procedure->ProcVars;
        ProcConsts = procedure->ProcConsts;
    });
}

void frmArgument::Form_Activate() {
    // The procedure builder may have deleted arguments while this was hidden.
    vb::resumeNext({[&] { LimitsRenew(); }});
    if (!m_firstActivation) return;
    m_firstActivation = false;
    vb::resumeNext({[&] { txtName.SetFocus(); }});
}

void frmArgument::txtName_GotFocus() {
    vb::resumeNext({[&] { txtName.SelLength(static_cast<long>(vb::Len(txtName.Text()))); }});
}

void frmArgument::Form_QueryUnload(int& cancel, int unloadMode) {
    // Closing a shown dialog only resets and hides it: the procedure builder
    // shows it again for its next argument. The builder hides it before it
    // unloads it, and its own unload (this dialog's owner, also while this is
    // shown modeless in test mode) lets it go.
    if (unloadMode == ui::vbFormOwner || !Visible()) return;
    cancel = 1;
    ControlsReset();
    Hide();
}

void frmArgument::Form_Unload() {
    ReferencesRelease();
}

void frmArgument::ReferencesRelease() {
    ParentForm.reset();
    ModuleVars.reset();
    ModuleConsts.reset();
    ModuleProcs.reset();
    ProcVars.reset();
    ProcConsts.reset();
    m_comboExpand.reset();
}

// ---- the rules against the other arguments and between the boxes --------------------------------

void frmArgument::ArgumentStateCheck() {
    auto procedure = parentProcedure();
    if (!procedure) return;
    std::vector<ArgumentShape> arguments;
    for (const auto& argument : *procedure->Arguments())
        arguments.push_back({argument->IsOptional(), argument->IsParamArray()});
    // The new argument goes last; the procedure builder checks the order of
    // the whole list when it is confirmed, as the developer may reorder it.
    const ArgumentRules rules = argumentRulesAt(arguments, arguments.size());
    if (!rules.optionalAllowed) {
        chkOptional.Enabled(false);
        cboDefaultValue.Enabled(false);
        lblDefaultValue.Enabled(false);
    }
    if (!rules.paramArrayAllowed) chkParamArray.Enabled(false);
}

void frmArgument::chkOptional_Click() {
    const bool ticked = chkOptional.Value() == 1;
    chkArray.Enabled(!ticked);
    chkParamArray.Enabled(!ticked);
    cboDefaultValue.Text("");
    cboDefaultValue.Enabled(ticked);
    lblDefaultValue.Enabled(ticked);
    // Unticking enabled ParamArray again: the other arguments may forbid it
    // (VBA refuses Optional and ParamArray in one declaration).
    ArgumentStateCheck();
}

void frmArgument::chkArray_Click() {
    const bool ticked = chkArray.Value() == 1;
    chkByVal(false);
    chkByVal_Enabled(!ticked);
    chkOptional.Value(0);
    chkOptional.Enabled(!ticked);
    cboDefaultValue.Text("");
    cboDefaultValue.Enabled(!ticked);
    lblDefaultValue.Enabled(!ticked);
    chkParamArray.Enabled(!ticked);  // a ParamArray keeps its tick
    ArgumentStateCheck();
}

void frmArgument::chkParamArray_Click() {
    const bool ticked = chkParamArray.Value() == 1;
    chkOptional.Value(0);
    chkOptional.Enabled(!ticked);
    cboDefaultValue.Text("");
    cboDefaultValue.Enabled(!ticked);
    lblDefaultValue.Enabled(!ticked);
    chkArray.Enabled(!ticked);
    chkArray.Value(ticked ? 1 : 0);  // runs the Array box's handling here
    chkByVal(false);
    chkByVal_Enabled(!ticked);
    chkParamArray.Enabled(true);
    ArgumentStateCheck();
}

// ---- default values ---------------------------------------------------------------------

void frmArgument::DefaultValuesFill(const std::string& selectText) {
    vb::ResumeNext skip;
    skip([&] { cboDefaultValue.Clear(); });
    const std::string typeName = cboDataType.Text();
    const bool anyType = typeName.empty() || typeName == "Variant" || typeName == "(none)";
    bool simple = false;
    for (const char* t : kArgumentSimpleTypes) simple = simple || typeName == t;
    // Objects, classes, enumerations and user-defined types have no constants.
    if (!anyType && !simple) return;
    skip([&] { cboDefaultValue.AddItem("<New Constant>"); });
    // The first constant of a name wins: the project's hide the module's,
    // and those the procedure's.
    std::vector<std::shared_ptr<clsConstant>> collected;
    std::set<std::string> names;
    const ConstantList* lists[] = {basGlobal::symbolTables().gProjConstants.get(), ModuleConsts.get(),
                                   ProcConsts.get()};
    for (const ConstantList* list : lists) {
        if (!list) continue;
        for (const auto& constant : *list)
            if (constant && names.insert(vb::textFold(constant->Name())).second) collected.push_back(constant);
    }
    for (const auto& constant : collected)
        if (anyType || vb::textEquals(constant->Type_(), typeName))
            skip([&] { cboDefaultValue.AddItem(constant->Name()); });
    if (!selectText.empty()) skip([&] { cboDefaultValue.Text(selectText); });
}

void frmArgument::cboDefaultValue_Click() {
    vb::trapReport("frmArgument.cboDefaultValue", basErrHandler::reporter(), [&] {
        if (!vb::textEquals(cboDefaultValue.Text(), "<New Constant>")) return;
        std::string typeName = cboDataType.Text();
        if (vb::textEquals(typeName, "(none)")) typeName.clear();
        const auto& g = basGlobal::globals();
        auto builder = g.formMake ? g.formMake("frmConst", false) : nullptr;
        if (!builder) throw vb::Error(429, "frmConst is not available");
        vb::CallByName(builder, "ParentForm", vb::VbSet, {vb::Variant(shared_from_this())});
        // Its name goes into the default value here, not at the caret.
        if (auto* paste = builder->findControl("cmdOKAndPaste")) paste->Enabled(false);
        vb::CallByName(
            builder, "init", vb::VbMethod,
            {vb::Variant(typeName), vb::Variant(false), vb::Variant(std::string()), vb::Variant(std::string())});
        builder->Show(g.gFormShowStyle);
        // Cancelled: the pseudo entry does not stay as a value.
        if (vb::textEquals(cboDefaultValue.Text(), "<New Constant>")) cboDefaultValue.Text("");
    });
}

void frmArgument::cboDefaultValue_DropDown() {
    if (!m_constInserted) return;
    // The list again from the scans, the inserted constant's name kept.
    DefaultValuesFill(cboDefaultValue.Text());
    m_constInserted = false;
}

// ---- type, passing mode and name -----------------------------------------------------------------

void frmArgument::cboDataType_Click() {
    cboDataType_Change();
}

void frmArgument::cboDataType_Change() {
    if (ui::Screen().ActiveControl() == &cboDataType) m_typeChosen = true;
    DefaultValuesFill("");
    if (!m_settingByVal) NamePrefixApply();
}

void frmArgument::optByVal_Click(int) {
    if (!m_settingByVal) NamePrefixApply();
}

void frmArgument::NamePrefixApply() {
    if (!m_autoPrefix) return;
    const long scope = chkByVal() ? kArgumentScopeByVal : kArgumentScopeByRef;
    const std::string name = basGlobal::NameWithPrefix(vb::Trim(txtName.Text()), cboDataType.Text(), nullptr, scope);
    frmArgumentWithFlag(m_prefixBusy, [&] { txtName.Text(name); });
}

void frmArgument::txtName_Change() {
    if (m_prefixBusy) {
        // The dialog wrote the name: the developer's next change is analysed.
        m_nameHead.clear();
        return;
    }
    vb::trapReport("frmArgument.txtName_Change", basErrHandler::reporter(), [&] {
        if (ActiveControl() == &txtName) m_autoPrefix = false;
        const std::string name = vb::Trim(txtName.Text());
        if (!basGlobal::NameHeadKept(name, m_nameHead)) {
            long scope = 0;
            if (!m_typeChosen) {
                std::string prefixFound;
                basGlobal::NameWithPrefix(name, "", &cboDataType, scope, false, prefixFound);
            }
            frmArgumentWithFlag(m_settingByVal, [&] { chkByVal(scope == kArgumentScopeByVal); });
        }
        m_nameHead = basGlobal::NameHead(name);
    });
}

// ---- confirming ------------------------------------------------------------------------------

bool frmArgument::PressOK() {
    bool added = false;
    vb::trapReport("frmArgument.PressOK", basErrHandler::reporter(), [&] {
        const std::string name = vb::Trim(txtName.Text());
        auto procedure = parentProcedure();
        if (!procedure) throw vb::Error(91);
        auto arguments = procedure->Arguments();
        // Two arguments of one name are a duplicate declaration, and so is
        // one named as the Function (or Property Get) it belongs to. The
        // procedure builder writes its name and kind into the model only at
        // its OK: until then they are what its boxes show.
        // The procedure-name constant the procedure declares (its box ticked)
        // is a name of that scope too.
        std::string procName = procedure->Name();
        bool returnsValue = procedure->ReturnsValue();
        bool nameConstant = procedure->ProcedureNameConstant();
        if (auto parent = std::dynamic_pointer_cast<ui::Form>(ParentForm)) {
            if (auto* box = dynamic_cast<ui::TextBox*>(parent->findControl("txtName"));
                box && !vb::Trim(box->Text()).empty())
                procName = vb::Trim(box->Text());
            if (auto* kind = dynamic_cast<ui::ComboBox*>(parent->findControl("cboProcType")))
                returnsValue = kind->Text() == "Function";
            if (auto* tick = dynamic_cast<ui::CheckBox*>(parent->findControl("chkAddProcedureConstant")))
                nameConstant = tick->Value() == ui::vbChecked;
        }
        std::vector<NameList> declared{NameList(arguments)};
        if (nameConstant)
            declared.push_back(
                NameList::matching([constName = modIniVarsQuorvan::settingText(45)](const std::string& each) {
                    return vb::textEquals(each, constName);
                }));
        const long answer = basGlobal::CheckNewNameIsOK(name, false, false, {},
                                                        basGlobal::ProcedureScope(procName, declared, returnsValue));
        if (answer == vb::vbCancel) {
            ui::Unload(*this);
            return;
        }
        if (answer == vb::vbNo || answer == basGlobal::kNameMissing) {
            vb::resumeNext({[&] { txtName.SetFocus(); }});
            return;
        }
        // A type typed by hand is a type name (VBA refuses the declaration
        // otherwise); one of the list is taken in the list's spelling.
        std::string typeName;
        if (!basGlobal::TypeBoxRead(cboDataType, typeName)) {
            vb::resumeNext({[&] { cboDataType.SetFocus(); }});
            return;
        }
        if (vb::textEquals(typeName, "(none)")) typeName.clear();
        const int chosen = cboDataType.ListIndex();
        long typeCode = chosen >= 0 ? cboDataType.ItemData(chosen) : 0;
        InitVariables();
        vb::Variant value(cboDefaultValue.Text());
        const std::string defaultCode =
            basGlobal::TypedValueCode(cboDefaultValue.Text(), typeName,
                                      basGlobal::DefaultValueCode(value, typeCode, ModuleConsts.get(), nullptr));
        // A default the type cannot hold would be written as typed (or
        // dropped, a Date that is none), and VBA would refuse it: it is a
        // constant expression of the argument's type, held to the check of
        // a constant's value, which the module's level sees; but for
        // Nothing, which VBA takes as the default of an object or a Variant.
        // Whatever the check finds, the dialog says it in its own words.
        if (chkOptional.Value() == 1) {
            const std::string typed = vb::Trim(cboDefaultValue.Text());
            bool refused = false;
            if (!typed.empty() && defaultCode.empty()) {
                refused = true;
            } else if (vb::textEquals(typed, "Nothing")) {
                refused = !(typeName.empty() || vb::textEquals(typeName, "Variant") ||
                            vb::textEquals(typeName, "Object") || basGlobal::TypeNameIsClass(typeName));
            } else if (!typed.empty()) {
                std::string module;
                vb::trapSilent([&] { module = basGlobal::activeModuleName(); });
                refused = !basQuorvan::ConstantValueRefusalAt(name, typed, typeName.empty() ? "Variant" : typeName,
                                                              module, nullptr, ModuleConsts.get(), nullptr)
                               .empty();
            }
            if (refused) {
                vb::MsgBox(basGlobal::kArgumentDefaultIncorrect, vb::vbExclamation | vb::vbOKOnly);
                vb::resumeNext({[&] { cboDefaultValue.SetFocus(); }});
                return;
            }
        }
        // The default goes into the declaration: refused here, where it was
        // typed, when the module cannot hold it.
        if (chkOptional.Value() == 1 && !basGlobal::CodeLinesFit(defaultCode)) {
            vb::resumeNext({[&] { cboDefaultValue.SetFocus(); }});
            return;
        }
        const long count = arguments->Count();
        arguments->Add(name, typeName, chkOptional.Value() == 1, defaultCode, chkArray.Value() == 1,
                       chkParamArray.Value() == 1, count + 1, chkByVal());
        vb::CallByName(ParentForm, "ArgumentsList", vb::VbMethod, {vb::Variant(count)});
        m_typeChosen = false;
        added = true;
    });
    return added;
}

void frmArgument::ControlsReset() {
    vb::ResumeNext skip;
    skip([&] { txtName.Text(""); });
    skip([&] {
        if (cboDataType.ListCount() > 0) cboDataType.Text("String");
    });
    skip([&] { chkArray.Value(0); });
    skip([&] { chkByVal(false); });
    skip([&] { chkParamArray.Value(0); });
    skip([&] { chkOptional.Value(0); });
    skip([&] { cboDefaultValue.Text(""); });
    skip([&] { txtName.SetFocus(); });
    m_autoPrefix = true;
    skip([&] { NamePrefixApply(); });
    skip([&] { LimitsRenew(); });
}

void frmArgument::LimitsRenew() {
    // Only a dialog with nothing ticked (as a reset leaves it) starts again
    // from the boxes' own rules.
    if (chkOptional.Value() || chkArray.Value() || chkParamArray.Value()) return;
    chkOptional.Enabled(true);
    chkArray.Enabled(true);
    chkParamArray.Enabled(true);
    chkByVal_Enabled(true);
    cboDefaultValue.Enabled(false);
    lblDefaultValue.Enabled(false);
    // The arguments the procedure has now limit the next one: after an
    // Optional argument no ParamArray, after a ParamArray nothing optional
    // (VBA refuses Optional and ParamArray in one declaration).
    ArgumentStateCheck();
}

void frmArgument::cmdOK_Click() {
    if (!PressOK()) return;
    ControlsReset();
    Hide();
}

void frmArgument::cmdOKAndNew_Click() {
    vb::trapReport("frmArgument.cmdOkAndNew_Click", basErrHandler::reporter(), [&] {
        if (PressOK()) ControlsReset();
    });
}

void frmArgument::cmdCancel_Click() {
    ui::Unload(*this);
}

}  // namespace quorvix
