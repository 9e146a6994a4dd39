#include "src/builders/declarations/frmConst.h"

#include "platform/core/ScopeGuard.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/PropertyMembers.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/Clipboard.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/clsHtmlHelpForForm.h"
#include "src/builders/declarations/initArguments.h"
#include "src/commands/basQuorvan.h"
#include "src/commands/basQuorvan_declare.h"
#include "src/commands/basQuorvan_enum.h"
#include "src/commands/basQuorvan_insert.h"
#include "src/editor/basGlobal_checks.h"
#include "src/editor/basGlobal_decl.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_prefix.h"
#include "src/editor/basGlobal_typelists.h"
#include "src/editor/clsComboExpand.h"
#include "src/model/Vx_ProcDefs.h"
#include "src/model/basGlobal_literal.h"
#include "src/model/basGlobal_procs.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsScanModule.h"
#include "src/model/clsScanProc.h"
#include "src/picker/frmObjectName.h"

namespace quorvix {

namespace {

std::string frmConstSource(const std::string& procedure) {
    return "frmConst." + procedure;
}

// The accessibility codes of the entries: the empty entry means "Const"
// without a word (module level, or local inside a procedure).
constexpr long kFrmConstPublic = 1;
constexpr long kFrmConstPrivate = 2;

// The scope codes NameWithPrefix takes.
constexpr long kFrmConstScopePublic = 1;
constexpr long kFrmConstScopeModule = 2;
constexpr long kFrmConstScopeProcedure = 3;

// The name check's "No" and its "no name" error: the user wants to edit the name.
constexpr long kFrmConstAnswerNo = vb::vbNo;
constexpr long kFrmConstAnswerCancel = vb::vbCancel;

// VB's "Object was unloaded": a form that unloaded itself while loading.
constexpr long kFrmConstObjectUnloaded = 364;

vb::Ref<vbide::VBComponent> frmConstSelectedComponent() {
    const auto& vbe = basGlobal::globals().gVBE;
    return vbe ? vbe->SelectedVBComponent() : nullptr;
}

}  // namespace

frmConst::frmConst() : ui::Form("frmConst") {
    designForm([this] {
        Caption("Constant Builder");
        Width(6660);
        Height(3180);
    });
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    Unload.connect([this](int&) { Form_Unload(); });
    txtName.Change.connect([this] { txtName_Change(); });
    txtName.GotFocus.connect([this] { txtName_GotFocus(); });
    cboDataType.Click.connect([this] { cboDataType_Click(); });
    cboDataType.Change.connect([this] { cboDataType_Click(); });
    cboDataType.GotFocus.connect([this] { cboDataType_GotFocus(); });
    cboModule.Click.connect([this] { cboModule_Change(); });
    cboModule.Change.connect([this] { cboModule_Change(); });
    cboModule.GotFocus.connect([this] { cboModule_GotFocus(); });
    cboAccessibility.Click.connect([this] { cboAccessibility_Click(); });
    cmdObjectName.Click.connect([this] { cmdObjectName_Click(); });
    cmdOK.Click.connect([this] { cmdOK_Click(); });
    cmdOKAndPaste.Click.connect([this] { cmdOKAndPaste_Click(); });
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });
    registerMembers();
}

frmConst::~frmConst() = default;

void frmConst::registerMembers() {
    RegisterMember(
        "init", vb::VbMethod,
        [this](std::vector<vb::Variant>& a) {
            init(optionalText(a[0]), optionalBool(a[1]), optionalText(a[2]), optionalText(a[3]));
            return vb::Variant();
        },
        0, 4);
    registerParentForm(*this, m_parent);
    // The object name picker knows the flag as PasteAtCaret.
    vb::registerProperty(*this, "mfInsertConstInstance", mfInsertConstInstance);
    vb::registerProperty(*this, "PasteAtCaret", mfInsertConstInstance);
    vb::registerGet(*this, "VarLevel", [this] { return VarLevel(); });
    vb::registerGet(*this, "Accessibility", [this] { return Accessibility(); });
    vb::registerLet<long>(*this, "Accessibility", [this](long v) { Accessibility(v); });
    RegisterMember(
        "ArgInsert", vb::VbMethod,
        [this](std::vector<vb::Variant>& a) {
            ArgInsert(vb::CStr(a[0]), optionalText(a[1]));
            return vb::Variant();
        },
        1, 4);
    RegisterSub("cboDataType_Click", [this] { cboDataType_Click(); });
    RegisterSub("cboModule_Click", [this] { cboModule_Click(); });
}

// ---- opening -----------------------------------------------------------------------------

void frmConst::init(const std::string& predeterminedTypes, bool onlyPredeterminedTypes,
                    const std::string& predefinedName, const std::string& predefinedValue) {
    // Each step is reported on its own and the opening goes on with the next.
    vb::ResumeReporting step(frmConstSource("Init"), basErrHandler::reporter());
    std::string name;
    step(10, [&] {
        m_focusPending = true;
        txtValue.Text("");
        basGlobal::FormListsClear(*this);
    });
    step(20, [&] { basGlobal::qrnModulesList(&cboModule, 1, std::string(), true, false); });
    step(30, [&] {
        AccessibilityComboBoxFill();
        Accessibility(0);
    });
    step(40, [&] {
        if (predeterminedTypes.empty()) {
            // Inside an Enum block a constant is most likely one of its members.
            std::string blockName;
            const bool inEnum = basQuorvan::EnumOrTypeBlockFind(true, blockName) > 0;
            basGlobal::DataTypeList(cboDataType, false, inEnum ? "Long" : "String", true, false, true);
        } else if (onlyPredeterminedTypes) {
            basGlobal::AddTypeItem(cboDataType, predeterminedTypes);
        } else {
            basGlobal::DataTypeList(cboDataType, false, predeterminedTypes, true, false, true);
        }
    });
    const bool withParent = static_cast<bool>(ParentForm());
    step(50, [&] {
        m_moduleScan.reset();
        m_procScan.reset();
        m_procVars.reset();
        m_procConsts.reset();
        m_initialName.clear();
        m_initialValue.clear();
        if (withParent) {
            // The parent's very lists: what it adds later is seen by its next child.
            const auto& parent = ParentForm();
            m_moduleVars = parentList<VariableList>(parent, "ModuleVars");
            m_moduleConsts = parentList<ConstantList>(parent, "ModuleConsts");
            m_procVars = parentList<VariableList>(parent, "ProcVars");
            m_procConsts = parentList<ConstantList>(parent, "ProcConsts");
            m_moduleProcs = parentList<ProcDefList>(parent, "ModuleProcs");
            return;
        }
        // The scan reads the active code pane and does not ask whether there is one.
        basGlobal::notNothing(basGlobal::activeCodePane());
        m_moduleScan = std::make_shared<clsScanModule>();
        m_moduleScan->PublicRefresh(std::string());
        m_moduleScan->init(std::string());
        m_moduleVars = m_moduleScan->ModuleVars;
        m_moduleConsts = m_moduleScan->ModuleConsts;
        m_moduleProcs = m_moduleScan->ModuleProcs;
    });
    if (!withParent) {
        step(51, [&] {
            std::string procName;
            long bodyLine = 0, procKind = 0;
            bool onDeclaration = false;
            if (!basGlobal::CursorProcGet(true, procName, bodyLine, onDeclaration, procKind)) return;
            m_procScan = std::make_shared<clsScanProc>();
            m_procScan->init(true);
            m_procVars = m_procScan->ProcVars;
            m_procConsts = m_procScan->ProcConsts;
        });
        step(52, [&] {
            if (!predefinedName.empty()) {
                m_initialName = predefinedName;
                m_initialValue = predefinedValue;
            } else {
                std::string selected;
                m_initialName = basGlobal::CurrentWordGet(selected);
                m_initialValue = selected;
            }
        });
    }
    step(60, [&] {
        // A prefix typed (or selected) with the name picks its type; without
        // one the dialog gives the name the prefix of the type and scope, and
        // from then on keeps it in step with them.
        name = m_initialName;
        long scope = 0;
        std::string prefixFound;
        basGlobal::NameWithPrefix(name, std::string(), &cboDataType, scope, true, prefixFound);
        if (prefixFound.empty()) {
            const long access = Accessibility();
            if (access == kFrmConstPublic)
                scope = kFrmConstScopePublic;
            else if (access == kFrmConstPrivate)
                scope = kFrmConstScopeModule;
            else
                scope = VarLevel() == 0 ? kFrmConstScopeModule : kFrmConstScopeProcedure;
            name = basGlobal::NameWithPrefix(name, cboDataType.Text(), nullptr, scope, true);
            m_prefixApplied = true;
        }
        if (scope == kFrmConstScopePublic) Accessibility(kFrmConstPublic);
    });
    step(70, [&] {
        m_nameStart = basGlobal::NameHead(name);
        m_busy = true;
        txtName.Text(name);
        m_busy = false;
    });
    step(80, [&] {
        if (m_initialValue.empty()) return;
        const std::string typeText = cboDataType.Text();
        if (typeText.empty() || basGlobal::ValueTypeCheck(m_initialValue, typeText)) txtValue.Text(m_initialValue);
    });
    m_busy = false;
}

// The entries the target module allows: the current module the empty entry
// (a local constant inside a procedure, a bare "Const" elsewhere) and
// "Private"; "Public" where VBA takes a Public constant, a standard module
// (basGlobal::PublicMemberRefusal, the Variable Builder's rule too). Another
// class or form module offers none, and the constant is written without a
// word.
void frmConst::AccessibilityComboBoxFill() {
    vb::trapReport(frmConstSource("AccessibilityComboBoxFill"), basErrHandler::reporter(), [&] {
        const std::string target = cboModule.Text();
        bool publicTaken = false;
        bool current = false;
        if (!target.empty()) {
            if (vb::textEquals(target, basGlobal::kNewModuleEntry) ||
                basGlobal::ListFindString(cboModule, target) < 0) {
                // A module still to be made is always a standard module.
                publicTaken = true;
            } else {
                const auto& vbe = basGlobal::notNothing(basGlobal::globals().gVBE);
                const auto component = basGlobal::notNothing(vbe->ActiveVBProject())->VBComponents()->Item(target);
                publicTaken = basGlobal::PublicMemberRefusal(component->Type(), {.constant = true}).empty();
                const auto selected = frmConstSelectedComponent();
                current = selected && vb::textEquals(component->Name(), selected->Name());
            }
        }
        const int remembered = cboAccessibility.ListIndex();
        cboAccessibility.Clear();
        if (current) {
            cboAccessibility.AddItem("");
            cboAccessibility.AddItem("Private");
        }
        if (publicTaken) cboAccessibility.AddItem("Public");
        // Reselected by position; an empty list has nothing to select.
        vb::trapSilent([&] {
            cboAccessibility.ListIndex(remembered >= 0 && remembered < cboAccessibility.ListCount() ? remembered : 0);
        });
    });
}

// ---- properties ----------------------------------------------------------------------------

long frmConst::VarLevel() const {
    long level = 0;
    vb::trapReport(frmConstSource("VarLevel"), basErrHandler::reporter(),
                   [&] { level = (m_procScan && Accessibility() == 0) ? 1 : 0; });
    return level;
}

long frmConst::Accessibility() const {
    long code = 0;
    vb::trapReport(frmConstSource("Accessibility"), basErrHandler::reporter(), [&] {
        const std::string text = cboAccessibility.Text();
        if (text == "Public")
            code = kFrmConstPublic;
        else if (text == "Private")
            code = kFrmConstPrivate;
    });
    return code;
}

void frmConst::Accessibility(long value) {
    vb::trapReport(frmConstSource("Accessibility"), basErrHandler::reporter(), [&] {
        if (value == kFrmConstPublic || value == kFrmConstPrivate) {
            const std::string entry = value == kFrmConstPublic ? "Public" : "Private";
            cboAccessibility.ListIndex(static_cast<int>(basGlobal::ListFindString(cboAccessibility, entry)));
            return;
        }
        vb::trapSilent([&] { cboAccessibility.ListIndex(0); });
    });
}

// ---- the name and its prefix --------------------------------------------------------------

void frmConst::txtName_Change() {
    std::string text;
    if (!m_writingName) {
        vb::trapReport(frmConstSource("txtName_Change"), basErrHandler::reporter(), [&] {
            text = vb::Trim(txtName.Text());
            // Typing on behind the first five characters changes nothing the
            // prefix says.
            if (basGlobal::NameHeadKept(text, m_nameStart)) return;
            m_busy = true;
            platform::ScopeGuard notBusy([&] { m_busy = false; });
            if (!m_typeChosen) {
                long scope = 0;
                std::string prefixFound;
                basGlobal::NameWithPrefix(text, std::string(), &cboDataType, scope, true, prefixFound);
                if (scope == kFrmConstScopePublic)
                    Accessibility(kFrmConstPublic);
                else if (scope == kFrmConstScopeModule)
                    Accessibility(kFrmConstPrivate);
            }
        });
    }
    m_nameStart = basGlobal::NameHead(text);
}

void frmConst::NamePrefixRefresh() {
    if (!m_prefixApplied) return;
    m_writingName = true;
    long scope = kFrmConstScopeProcedure;
    if (VarLevel() == 0) scope = Accessibility() == kFrmConstPublic ? kFrmConstScopePublic : kFrmConstScopeModule;
    const std::string name =
        basGlobal::NameWithPrefix(vb::Trim(txtName.Text()), cboDataType.Text(), nullptr, scope, true);
    txtName.Text(name);
    m_writingName = false;
}

void frmConst::cboDataType_Click() {
    if (ActiveControl() == &cboDataType) m_typeChosen = true;
    cmdObjectName.Enabled(vb::textEquals(cboDataType.Text(), "String"));
    if (!m_busy) NamePrefixRefresh();
}

void frmConst::cboModule_Click() {
    cboModule_Change();
}

void frmConst::cboModule_Change() {
    if (!m_busy) AccessibilityComboBoxFill();
}

void frmConst::cboAccessibility_Click() {
    if (!m_busy) NamePrefixRefresh();
}

// ---- the declaration -------------------------------------------------------------------------

std::string frmConst::BuildCodeLine(std::string& nameLine, long enumLine, const std::string& valueCode) {
    std::string line;
    vb::trapReport(frmConstSource("BuildCodeLine"), basErrHandler::reporter(), [&] {
        std::string words;
        if (VarLevel() == 0) {
            const long access = Accessibility();
            if (access == kFrmConstPublic)
                words = "Public ";
            else if (access == kFrmConstPrivate)
                words = "Private ";
        }
        words += "Const ";
        nameLine = vb::Trim(txtName.Text());
        const std::string typeText = cboDataType.Text();
        if (enumLine > 0 && vb::textEquals(typeText, "Long")) {
            // An Enum member: a value only when one was given.
            if (!txtValue.Text().empty()) nameLine += " = " + txtValue.Text();
            line = nameLine;
            return;
        }
        if (!typeText.empty()) nameLine += " As " + typeText;
        nameLine += " = " + valueCode;
        if (!txtDescription.Text().empty()) nameLine += basGlobal::IndentUnitGet() + "'" + txtDescription.Text();
        line = words + nameLine;
    });
    return line;
}

bool frmConst::PressOK(bool paste) {
    bool written = false;
    auto keep = shared_from_this();
    vb::trapReport(frmConstSource("PressOK"), basErrHandler::reporter(), [&] {
        std::string blockName;
        long enumLine = basQuorvan::EnumOrTypeBlockFind(true, blockName);

        std::string name = vb::Trim(txtName.Text());
        if (vb::Len(name) > 255) {
            // VBA takes no longer identifier. The cut name is the one checked,
            // so it is the one written: put it back into the name box.
            name = vb::Left(name, 255);
            m_writingName = true;
            txtName.Text(name);
            m_writingName = false;
        }
        std::string moduleName = vb::Trim(cboModule.Text());

        const auto& tables = basGlobal::symbolTables();
        const std::shared_ptr<ProcDefList> libProcs = tables.gLibProcs ? tables.gLibProcs->Items() : nullptr;
        // The new name's own scope: the target module's level (a member of
        // the Enum block at the caret too: VBA reads it as a constant of the
        // module), or the procedure's for a local constant.
        const auto selectedComponent = frmConstSelectedComponent();
        const bool intoEnum = enumLine > 0 && selectedComponent &&
                              vb::textEquals(moduleName, selectedComponent->Name()) &&
                              vb::textEquals(cboDataType.Text(), "Long");
        const basGlobal::NameScope scope =
            basQuorvan::NewNameScope(false, VarLevel() != 0, {NameList(m_procVars), NameList(m_procConsts)}, moduleName,
                                     intoEnum ? blockName : std::string());
        const long answer = basGlobal::CheckNewNameIsOK(
            name, false, false,
            {NameList(libProcs), NameList(tables.gProjProcs), NameList(tables.gProjVariables),
             NameList(tables.gProjConstants), NameList(m_moduleProcs), NameList(m_moduleVars), NameList(m_moduleConsts),
             NameList(m_procVars), NameList(m_procConsts)},
            scope);
        if (answer == kFrmConstAnswerNo || answer == basGlobal::kNameMissing) {
            txtName.SetFocus();
            return;
        }
        if (answer == kFrmConstAnswerCancel) {
            ui::Unload(*this);
            return;
        }

        const std::string typeText = cboDataType.Text();
        std::string valueCode;
        const long typeIndex = basGlobal::ListFindString(cboDataType, typeText);
        if (typeIndex >= 0) {
            vb::Variant value(txtValue.Text());
            long typeCode = cboDataType.ItemData(static_cast<int>(typeIndex));
            valueCode = basGlobal::TypedValueCode(
                txtValue.Text(), typeText, basGlobal::DefaultValueCode(value, typeCode, m_moduleConsts.get(), nullptr));
        }

        if (!intoEnum) {
            enumLine = 0;
            // A value the type cannot hold ("12abc" as a Long, "1,5" as a
            // Currency) would be written as typed, and VBA would refuse it:
            // the one check of every door that writes a constant's value,
            // with what the target module (and a local's procedure) sees.
            const std::string why =
                valueCode.empty() ? std::string(basQuorvan::kConstantValueIncorrect)
                                  : basQuorvan::ConstantValueRefusalAt(name, txtValue.Text(), typeText, moduleName,
                                                                       VarLevel() != 0 ? m_procConsts.get() : nullptr,
                                                                       m_moduleConsts.get(), m_procVars.get());
            if (!why.empty()) {
                vb::MsgBox(why, vb::vbExclamation | vb::vbOKOnly);
                txtValue.SetFocus();
                return;
            }
        } else {
            // The one check of every door that writes an Enum member: its
            // value as VBA reads it with what the module sees, and the values
            // of the members below it where it goes.
            const std::string value = vb::Trim(txtValue.Text());
            const std::string memberLine = value.empty() ? name : name + " = " + value;
            std::string why;
            if (const auto pane = basGlobal::activeCodePane(); pane)
                why = basQuorvan::EnumMemberPlacedRefusal(pane->CodeModule()->lineVector(), enumLine, memberLine,
                                                          pane->CodeModule()->Name());
            if (!why.empty()) {
                vb::MsgBox(why, vb::vbExclamation | vb::vbOKOnly);
                txtValue.SetFocus();
                return;
            }
        }

        std::string nameLine;
        std::string line = BuildCodeLine(nameLine, enumLine, valueCode);
        const bool moduleLevel = VarLevel() == 0;
        if (!basGlobal::VarConstCodeAdd(line, moduleName, moduleLevel, false, name, enumLine, false)) return;

        auto constant = std::make_shared<clsConstant>();
        constant->init(nameLine);

        const auto parent = ParentForm();
        bool publicInStandardModule = false;
        if (Accessibility() == kFrmConstPublic) {
            const auto& vbe = basGlobal::notNothing(basGlobal::globals().gVBE);
            publicInStandardModule =
                vbe->ActiveVBProject()->VBComponents()->Item(moduleName)->Type() == vbide::vbext_ct_StdModule;
        }
        if (publicInStandardModule) {
            // A name already in the table stays as it is.
            basGlobal::CollectionAddSafe(constant, constant->Name(), basGlobal::symbolTables().gProjConstants);
        } else if (parent) {
            vb::CallByName(parent, "AddNewConst", vb::VbMethod, {vb::Variant(constant), vb::Variant(moduleLevel)});
        }
        if (parent) vb::CallByName(parent, "ArgInsert", vb::VbMethod, {vb::Variant(constant->Name())});

        if (!name.empty()) {
            vb::Clipboard().Clear();
            vb::Clipboard().SetText(name);
        }

        if (!parent && (!m_initialName.empty() || paste)) {
            if (paste) mfInsertConstInstance = true;
            // Only where a name fits: never outside a procedure's body.
            std::string typed = name;
            basGlobal::NameAtCaretType(basGlobal::activeCodePane(), typed, mfInsertConstInstance);
            mfInsertConstInstance = false;
        }
        written = true;
    });
    return written;
}

// ---- the object name picker ------------------------------------------------------------------

void frmConst::cmdObjectName_Click() {
    auto picker = std::make_shared<frmObjectName>();
    picker->ParentForm(shared_from_this());
    // A picker that could not read the host's objects has told the user and
    // unloaded itself while loading (touching its button loads it): there is
    // nothing to show, and VB would stop here with "Object was unloaded".
    picker->cmdConstant.Enabled(false);
    if (!picker->isLoaded()) return;
    try {
        picker->Show(basGlobal::globals().gFormShowStyle);
    } catch (const vb::Error& e) {
        if (e.Number() != kFrmConstObjectUnloaded) throw;
    }
}

void frmConst::ArgInsert(const std::string& vstrArg, const std::string&) {
    std::string dataType, prefix, rest;
    long scope = 0;
    basGlobal::PrefixesCheck(vb::Trim(txtName.Text()), dataType, scope, prefix, true, rest);
    if (!prefix.empty() && rest.empty()) txtName.Text(prefix + vstrArg);
    // The picked name is the value's text: written as its literal, since a
    // value in quotes counts as one typed as a literal already, which a name
    // such as "Q1" (quotes and all) would otherwise be taken for.
    txtValue.Text(basGlobal::StringLiteral(vstrArg));
}

// ---- the form --------------------------------------------------------------------------------

void frmConst::Form_Load() {
    m_help = std::make_shared<clsHtmlHelpForForm>();
    m_help->init(*this, &cmdHelp, "");
    m_prefixApplied = false;
    m_typeChosen = false;
    m_comboExpand = std::make_unique<clsComboExpand>();
    const auto& g = basGlobal::globals();
    if (!g.HostAccessApp && !g.HostWordApp && !g.HostExcelApp) {
        // No host document to pick an object name from.
        cmdObjectName.Visible(false);
        txtValue.Width(txtName.Width());
    }
}

void frmConst::Form_Activate() {
    if (!m_focusPending) return;
    txtName.SetFocus();
    m_focusPending = false;
}

void frmConst::txtName_GotFocus() {
    txtName.SelStart(static_cast<long>(vb::Len(txtName.Text())));
}

void frmConst::cboDataType_GotFocus() {
    if (m_comboExpand) m_comboExpand->init(cboDataType);
}

void frmConst::cboModule_GotFocus() {
    if (m_comboExpand) m_comboExpand->init(cboModule);
}

void frmConst::Form_Unload() {
    vb::ResumeNext next;
    next([&] {
        m_moduleProcs.reset();
        m_moduleVars.reset();
        m_moduleConsts.reset();
        m_procVars.reset();
        m_procConsts.reset();
        m_moduleScan.reset();
        m_procScan.reset();
        m_comboExpand.reset();
        m_help.reset();
        m_initialName.clear();
        m_initialValue.clear();
    });
    next([&] {
        // Modeless in test mode: the parent would otherwise stay behind
        // whatever window comes next.
        if (!basGlobal::globals().gTestMode) return;
        auto parent = std::dynamic_pointer_cast<ui::Form>(ParentForm());
        if (parent && parent->isShown()) parent->SetFocus();
    });
    m_parent.release();
}

void frmConst::cmdOK_Click() {
    auto keep = shared_from_this();
    vb::trapReport(frmConstSource("cmdOk_Click"), basErrHandler::reporter(), [&] {
        if (PressOK(false)) ui::Unload(*this);
    });
}

void frmConst::cmdOKAndPaste_Click() {
    auto keep = shared_from_this();
    vb::trapReport(frmConstSource("cmdOKAndPaste_Click"), basErrHandler::reporter(), [&] {
        if (PressOK(true)) ui::Unload(*this);
    });
}

void frmConst::cmdCancel_Click() {
    auto keep = shared_from_this();
    ui::Unload(*this);
}

}  // namespace quorvix
