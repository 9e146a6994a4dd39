#include "src/builders/declarations/frmVar.h"

#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Lexer.h"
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
#include "src/base/basGlobal_shell.h"
#include "src/base/clsHtmlHelp.h"
#include "src/base/clsHtmlHelpForForm.h"
#include "src/base/frmTip.h"
#include "src/builders/declarations/initArguments.h"
#include "src/buildmodels/clsArgument.h"
#include "src/commands/basQuorvan.h"
#include "src/commands/basQuorvan_insert.h"
#include "src/editor/basGlobal_checks.h"
#include "src/editor/basGlobal_decl.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_prefix.h"
#include "src/editor/basGlobal_typelists.h"
#include "src/editor/clsComboExpand.h"
#include "src/model/ProcFixed.h"
#include "src/model/StatementPlace.h"
#include "src/model/Vx_ProcArgument.h"
#include "src/model/Vx_ProcArguments.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/Vx_ProcDefs.h"
#include "src/model/basGlobal_literal.h"
#include "src/model/basGlobal_procs.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsScanModule.h"
#include "src/model/clsScanProc.h"
#include "src/model/clsVariable.h"
#include "src/model/modelText.h"
#include "src/picker/frmObjectName.h"

namespace quorvix {

namespace {

// Item data of the accessibility entries.
constexpr long kVarDimModule = 1, kVarDimProcedure = 2, kVarInterface = 3, kVarPublic = 4, kVarPrivate = 5,
               kVarStatic = 6;

// 1-based positions in a declaration text, VB style; 0 when not found.
// matchingClose: the ")" that closes the "(" at open, skipping string
// literals and nested pairs.
long frmVarMatchingClose(const std::string& def, long open) {
    if (open < 1) return 0;
    int depth = 0;
    vb::lex::Lexer lx(def, static_cast<std::size_t>(open - 1));
    for (vb::lex::Token t = lx.next(); t.kind != vb::lex::Kind::End; t = lx.next()) {
        if (t.isMark(def, "(")) {
            ++depth;
        } else if (t.isMark(def, ")")) {
            if (--depth == 0) return static_cast<long>(t.at) + 1;
        }
    }
    return 0;
}

// The next ", " at or after from that separates two arguments: at depth 1
// inside the list that opens at open, outside literals and bracketed names.
long frmVarNextSeparator(const std::string& def, long open, long from) {
    if (open < 1) return 0;
    int depth = 0;
    vb::lex::Lexer lx(def, static_cast<std::size_t>(open - 1));
    for (vb::lex::Token t = lx.next(); t.kind != vb::lex::Kind::End; t = lx.next()) {
        if (t.isMark(def, "(")) {
            ++depth;
        } else if (t.isMark(def, ")")) {
            if (--depth == 0) return 0;
        } else if (t.isMark(def, ",") && depth == 1) {
            const long i = static_cast<long>(t.at) + 1;
            if (i >= from && t.end() < def.size() && def[t.end()] == ' ') return i;
        }
    }
    return 0;
}

bool frmVarIsForm(const vb::ObjectPtr& object, const std::string& name) {
    if (!object) return false;
    std::string formName = object->TypeName();
    if (auto form = std::dynamic_pointer_cast<ui::Form>(object)) formName = form->Name();
    return vb::textEquals(formName, name);
}

// Whether a type name is a user-defined type of the project: the type
// list's entry says so, or a Type block of one of its modules (a Private one
// of another module too) has that name.
bool frmVarTypeIsUserDefined(const ui::ComboBox& typeBox, const std::string& typeName,
                             const std::shared_ptr<TypeList>& moduleTypes) {
    if (typeName.empty()) return false;
    if (const long entry = basGlobal::ListFindString(typeBox, typeName);
        entry >= 0 && typeBox.ItemData(static_cast<int>(entry)) == basGlobal::kTypeItem)
        return true;
    if (basGlobal::TypeFind(typeName, moduleTypes.get())) return true;
    bool found = false;
    vb::trapSilent([&] {
        const auto& vbe = basGlobal::globals().gVBE;
        auto project = vbe ? vbe->ActiveVBProject() : nullptr;
        if (!project) return;
        for (const auto& component : *project->VBComponents()) {
            if (found || !component) continue;
            clsScanModule scan;
            scan.init(component->Name());
            found = scan.ModuleTypes && scan.ModuleTypes->contains(typeName);
        }
    });
    return found;
}

}  // namespace

std::string frmVarArgumentPlace(const std::string& def, const std::string& argument, long position, bool hasArguments,
                                bool eachOnNewLine, long& lines) {
    const std::string crlf = "\r\n";
    // The blanks of the second line: how a continued declaration is indented.
    std::string indent;
    if (const auto br = def.find(crlf); br != std::string::npos) {
        std::size_t i = br + 2;
        while (i < def.size() && def[i] == ' ') ++i;
        indent = def.substr(br + 2, i - br - 2);
    }
    const long open = vb::InStr(def, "(");
    if (open == 0) throw vb::Error(5, "The declaration has no argument list");
    // A declaration of one line goes on lined up under its first argument.
    const std::string continuation =
        def.find(crlf) != std::string::npos ? indent : std::string(static_cast<std::size_t>(open), ' ');
    // breakLine: the new argument's line would be longer than VBA takes, so
    // a line break goes in beside it.
    auto place = [&](bool breakLine, long& added) {
        long p = 0;
        std::string t;
        if (position <= 0) {
            if (hasArguments) {
                if ((def.find(crlf) != std::string::npos && eachOnNewLine) || breakLine) {
                    t = ", _" + crlf + continuation + argument;
                    ++added;
                } else {
                    t = ", " + argument;
                }
                const long close = frmVarMatchingClose(def, open);
                if (close == 0) throw vb::Error(5, "The argument list is not closed");
                p = close - 1;
            } else {
                t = argument;
                p = open;
            }
        } else {
            t = argument + ", ";
            p = open;
            for (long n = 1; n < position; ++n) {
                const long comma = frmVarNextSeparator(def, open, p);
                if (comma == 0) throw vb::Error(5, "The procedure has fewer arguments");
                p = comma + 1;
            }
            if (p < static_cast<long>(def.size()) && def[static_cast<std::size_t>(p)] == '_') {
                // The argument chosen begins a continuation line: the new one
                // gets a line of its own before it.
                ++p;
                ++added;
                t = crlf + indent + argument + ", " + "_";
            } else if (breakLine) {
                // The argument chosen goes on to a line of its own.
                ++added;
                t = argument + ", _" + crlf + continuation;
            }
        }
        return def.substr(0, static_cast<std::size_t>(p)) + t + def.substr(static_cast<std::size_t>(p));
    };
    long added = 0;
    std::string placed = place(false, added);
    if (modelText::lineOverLimits(placed) != std::string::npos) {
        added = 0;
        placed = place(true, added);
        // Still too long (an argument longer than a line), or one
        // continuation more than VBA takes in a statement.
        if (modelText::lineOverLimits(placed) != std::string::npos) return {};
    }
    lines += added;
    return placed;
}

frmVar::frmVar() : ui::Form("frmVar") {
    designForm([this] {
        Caption("Variable Builder");
        HelpContextID(basHTMLHelp::HelpContextOf("frmVar"));
        BorderStyle(ui::vbFixedDialog);
        Width(7305);
        Height(5205);
    });
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    Unload.connect([this](int&) { Form_Unload(); });
    cboAccessibility.Click.connect([this] { cboAccessibility_Click(); });
    cboDataType.Click.connect([this] { cboDataType_Click(); });
    cboDataType.Change.connect([this] { cboDataType_Change(); });
    cboDataType.Validate.connect([this](bool&) { SetControlsState(); });
    cboDataType.GotFocus.connect([this] {
        if (m_comboExpand) m_comboExpand->init(cboDataType);
    });
    cboModule.GotFocus.connect([this] {
        if (m_comboExpand) m_comboExpand->init(cboModule);
    });
    cboModule.Change.connect([this] { cboModule_Change(); });
    cboModule.Click.connect([this] { cboModule_Click(); });
    chkArray.Click.connect([this] { chkArray_Click(); });
    chkByVal.Click.connect([this] { chkByVal_Click(); });
    chkOptional.Click.connect([this] { chkOptional_Click(); });
    chkParamArray.Click.connect([this] { chkParamArray_Click(); });
    cboArgument.Click.connect([this] { cboArgument_Click(); });
    txtName.Change.connect([this] { txtName_Change(); });
    txtName.GotFocus.connect([this] { txtName_GotFocus(); });
    cmdOK.Click.connect([this] { cmdOK_Click(); });
    cmdOKAndPaste.Click.connect([this] { cmdOKAndPaste_Click(); });
    cmdCancel.Click.connect([this] { ui::Unload(*this); });
    cmdObjectName.Click.connect([this] { cmdObjectName_Click(); });

    RegisterMember(
        "init", vb::VbMethod,
        [this](std::vector<vb::Variant>& a) {
            init(optionalText(a[0]), optionalBool(a[1]), optionalBool(a[2]), optionalBool(a[3]));
            return vb::Variant();
        },
        0, 4);
    registerParentForm(*this, m_parent);
    RegisterMember(
        "ArgInsert", vb::VbMethod,
        [this](std::vector<vb::Variant>& a) {
            ArgInsert(vb::CStr(a[0]));
            return vb::Variant();
        },
        1, 4);
    vb::registerGet(*this, "VarLevel", [this] { return VarLevel(); });
    vb::registerGet(*this, "Accessibility", [this] { return Accessibility(); });
    vb::registerLet<long>(*this, "Accessibility", [this](long v) { Accessibility(v); });
    vb::registerGet(*this, "IsStatic", [this] { return IsStatic(); });
    RegisterSub("cboDataType_Click", [this] { cboDataType_Click(); });
    RegisterSub("cboModule_Click", [this] { cboModule_Click(); });
}

frmVar::~frmVar() = default;

// ---------------------------------------------------------------- loading

void frmVar::Form_Load() {
    vb::ResumeNext next;
    next([&] {
        m_help = std::make_shared<clsHtmlHelpForForm>();
        m_help->init(*this, &cmdHelp, "");
    });
    m_prefixApplied = false;
    m_focusPending = true;
    m_comboExpand = std::make_shared<clsComboExpand>();
    next([&] {
        const auto& g = basGlobal::globals();
        // The picker lists the objects of an Office document: without a host
        // there is nothing to pick, and the name box takes the button's room.
        if (!g.HostAccessApp && !g.HostExcelApp && !g.HostWordApp) {
            cmdObjectName.Visible(false);
            txtName.Width(txtDescription.Width());
        }
    });
    m_typeChosen = false;
}

void frmVar::Form_Activate() {
    vb::trapReport("frmVar.Form_Activate", basErrHandler::reporter(), [&] {
        ui::defaultInstance<frmTip>().init(1, false);
        if (m_focusPending) {
            m_focusPending = false;
            txtName.SetFocus();
        }
    });
}

void frmVar::Form_Unload() {
    vb::ResumeNext next;
    m_comboExpand.reset();
    ModuleVars.reset();
    ModuleConsts.reset();
    ModuleProcs.reset();
    ModuleEnums.reset();
    ModuleTypes.reset();
    ProcVars.reset();
    ProcConsts.reset();
    m_scanProc.reset();
    m_currentProc.reset();
    // A modeless child (test mode) hands the focus back to the dialog that
    // opened it before letting go of it.
    next([&] {
        if (!basGlobal::globals().gTestMode) return;
        if (auto parent = std::dynamic_pointer_cast<ui::Form>(m_parent.get()); parent && parent->isShown())
            parent->SetFocus();
    });
    m_parent.release();
}

void frmVar::init(const std::string& typeName, bool onlyTheseTypes, bool forWith, bool insertInstance) {
    ++initCalls;
    vb::ResumeReporting step("frmVar.Init", basErrHandler::reporter());
    m_initialising = true;
    m_insertInstance = insertInstance;
    m_optionalByRule = false;
    step(2, [&] { basGlobal::FormListsClear(*this); });
    step(3, [&] { NameCollectionsGet(); });
    step(4, [&] { LoadCombos(); });
    step(5, [&] { cmdOKAndPaste.Enabled(!m_parent && !m_insertInstance); });
    step(6, [&] {
        if (forWith)
            basGlobal::DataTypeList(cboDataType, false, "Object", false, true, false);
        else if (typeName.empty())
            basGlobal::DataTypeList(cboDataType, false, "String", false, false, false);
        else if (onlyTheseTypes)
            basGlobal::AddTypeItem(cboDataType, typeName);
        else
            basGlobal::DataTypeList(cboDataType, false, typeName, false, false, false);
    });
    step(7, [&] { basGlobal::qrnModulesList(&cboModule, 1, "", true, false); });
    step(8, [&] { SetControlsState(); });
    step(9, [&] {
        // On the declaration line the new name is an argument's: a selected
        // word there is the procedure's text, not a proposal.
        if (m_onDeclarationLine) {
            m_pickedWord.clear();
            Accessibility(kVarInterface);
        }
    });
    long scope = 0;
    std::string prefixFound;
    step(10, [&] { basGlobal::NameWithPrefix(m_pickedWord, "", &cboDataType, scope, false, prefixFound); });
    step(11, [&] {
        if (!prefixFound.empty()) return;
        scope = entryScope();
        m_pickedWord = basGlobal::NameWithPrefix(m_pickedWord, cboDataType.Text(), nullptr, scope, false);
        m_prefixApplied = true;
    });
    step(12, [&] { accessibilityByScope(scope); });
    step(13, [&] {
        m_writingName = true;
        txtName.Text(m_pickedWord);
        m_writingName = false;
        m_nameHead = basGlobal::NameHead(m_pickedWord);
    });
    step(14, [&] { cboDataType.Enabled(!onlyTheseTypes); });
    m_writingName = false;
    m_initialising = false;
}

void frmVar::NameCollectionsGet() {
    long bodyLine = 0, kind = 0;
    m_currentProcName.clear();
    m_onDeclarationLine = false;
    m_insideProc = basGlobal::CursorProcGet(true, m_currentProcName, bodyLine, m_onDeclarationLine, kind);
    m_currentProcKind = m_insideProc ? kind : 0;
    m_currentProc.reset();
    m_scanProc.reset();
    m_foundInProjectTable = false;
    m_pickedWord.clear();
    ModuleEnums.reset();
    ModuleTypes.reset();
    ProcVars.reset();
    ProcConsts.reset();
    if (const auto& parent = m_parent.get()) {
        ModuleVars = parentList<VariableList>(parent, "ModuleVars");
        ModuleConsts = parentList<ConstantList>(parent, "ModuleConsts");
        ProcVars = parentList<VariableList>(parent, "ProcVars");
        ProcConsts = parentList<ConstantList>(parent, "ProcConsts");
        ModuleProcs = parentList<ProcDefList>(parent, "ModuleProcs");
        return;
    }
    clsScanModule scan;
    scan.init("");
    ModuleVars = scan.ModuleVars;
    ModuleConsts = scan.ModuleConsts;
    ModuleProcs = scan.ModuleProcs;
    ModuleEnums = scan.ModuleEnums;
    ModuleTypes = scan.ModuleTypes;
    m_scanProc = std::make_shared<clsScanProc>();
    if (m_insideProc) {
        // The procedure's arguments are names of it too: a local of the
        // same name would not compile.
        m_scanProc->init(true);
        ProcVars = m_scanProc->ProcVars;
        ProcConsts = m_scanProc->ProcConsts;
        CurrentProcArgGet();
    }
    std::string selected;
    m_pickedWord = basGlobal::CurrentWordGet(selected);
}

void frmVar::LoadCombos() {
    vb::trapReport("frmVar.LoadCombos", basErrHandler::reporter(), [&] {
        AccessibilityComboBoxFill();
        ListIndexSet(cboAccessibility, 0);
    });
}

std::vector<std::string> frmVar::AccessibilityItem() {
    return {"",
            std::string("Dim") + " - " + "Module",
            std::string("Dim") + " - " + "Procedure",
            "Interface",
            "Public",
            "Private",
            "Static"};
}

void frmVar::AccessibilityComboBoxFill() {
    vb::trapReport("frmVar.AccessibilityComboBoxFill", basErrHandler::reporter(), [&] {
        const int remembered = cboAccessibility.ListIndex();
        cboAccessibility.Clear();
        const auto items = AccessibilityItem();
        // Inside a procedure a local Dim is the likeliest wish and comes first.
        const std::vector<long> order = m_insideProc ? std::vector<long>{kVarDimProcedure, kVarDimModule, kVarInterface,
                                                                         kVarPublic,       kVarPrivate,   kVarStatic}
                                                     : std::vector<long>{kVarDimModule, kVarPublic, kVarPrivate};
        for (long index : order) {
            cboAccessibility.AddItem(items[static_cast<std::size_t>(index)]);
            cboAccessibility.ItemData(cboAccessibility.NewIndex(), index);
        }
        ListIndexSet(cboAccessibility, remembered >= 0 && remembered < cboAccessibility.ListCount() ? remembered : 0);
    });
}

void frmVar::ListIndexSet(ui::ComboBox& combo, int index) {
    const bool raised = !m_initialising;
    if (raised) m_initialising = true;
    vb::trapSilent([&] { combo.ListIndex(index); });
    if (raised) m_initialising = false;
}

void frmVar::CurrentProcArgGet() {
    bool looked = false;
    vb::trapReport("frmVar.CurrentProcArgGet", basErrHandler::reporter(), [&] {
        if (!m_insideProc) return;
        m_foundInProjectTable = false;
        looked = true;
    });
    if (!looked) return;
    // Errors from here on are passed over.
    vb::ResumeNext next;
    std::shared_ptr<Vx_ProcDef> def;
    next([&] {
        // The procedure at the caret itself: the module's lists hold one
        // record per name, the first of a property's accessors (a Let's
        // arguments are not its Get's).
        def = basGlobal::CaretProcDefGet();
        if (def && vb::textEquals(def->Name(), m_currentProcName)) return;
        def.reset();
        if (basGlobal::KeyedItemGet(m_currentProcName, ModuleProcs, def)) return;
        if (basGlobal::KeyedItemGet(m_currentProcName, basGlobal::symbolTables().gProjProcs, def))
            m_foundInProjectTable = true;
    });
    if (!def) return;
    m_currentProc = def;
    next([&] { cboArgument.Clear(); });
    next([&] { cboArgument.AddItem(""); });
    next([&] {
        for (const auto& argument : *def->ProcArguments()->Items()) cboArgument.AddItem(argument->Name());
    });
}

// ---------------------------------------------------------------- properties

long frmVar::VarLevel() {
    long level = 0;
    vb::trapReport("frmVar.VarLevel", basErrHandler::reporter(), [&] {
        const int i = cboAccessibility.ListIndex();
        if (i < 0) return;
        switch (cboAccessibility.ItemData(i)) {
            case kVarDimProcedure:
            case kVarStatic:
                level = 1;
                break;
            case kVarInterface:
                level = 2;
                break;
            default:
                level = 0;
        }
    });
    return level;
}

long frmVar::Accessibility() {
    long code = 0;
    vb::trapReport("frmVar.Accessibility", basErrHandler::reporter(), [&] {
        const int i = cboAccessibility.ListIndex();
        if (i < 0) return;
        switch (cboAccessibility.ItemData(i)) {
            case kVarPublic:
                code = 1;
                break;
            case kVarPrivate:
                code = 2;
                break;
            case kVarStatic:
                code = 4;
                break;
            default:
                code = 0;
        }
    });
    return code;
}

void frmVar::Accessibility(long entry) {
    vb::trapReport("frmVar.Accessibility", basErrHandler::reporter(), [&] {
        if (entry >= 1 && entry <= 6) {
            // An entry the list lacks (an argument's prefix with the caret
            // outside a procedure) leaves the choice as it is.
            const long i =
                basGlobal::ListFindString(cboAccessibility, AccessibilityItem()[static_cast<std::size_t>(entry)]);
            if (i >= 0)
                cboAccessibility.ListIndex(static_cast<int>(i));
            else if (cboAccessibility.ListIndex() < 0 && cboAccessibility.ListCount() > 0)
                ListIndexSet(cboAccessibility, 0);
        } else if (entry == 0) {
            ListIndexSet(cboAccessibility, 0);
        }
    });
}

bool frmVar::IsStatic() {
    return Accessibility() == 4;
}

// The scope code the naming convention gets for the chosen entry.
long frmVar::entryScope() {
    const int i = cboAccessibility.ListIndex();
    if (i < 0) return 0;
    switch (cboAccessibility.ItemData(i)) {
        case kVarPublic:
            return 1;
        case kVarDimModule:
        case kVarPrivate:
            return 2;
        case kVarDimProcedure:
        case kVarStatic:
            return 3;
        case kVarInterface:
            return chkByVal.Value() == 1 ? 5 : 4;
        default:
            return 0;
    }
}

void frmVar::accessibilityByScope(long scope) {
    switch (scope) {
        case 1:
            Accessibility(kVarPublic);
            break;
        case 2:
            Accessibility(kVarDimModule);
            break;
        case 4:
        case 5:
            Accessibility(kVarInterface);
            chkByVal.Value(scope == 5 ? 1 : 0);
            break;
        default:
            Accessibility(0);
    }
}

// ---------------------------------------------------------------- control rules

void frmVar::SetControlsState() {
    vb::ResumeReporting step("frmVar.SetControlsState", basErrHandler::reporter());
    m_inControlStates = true;
    const long level = VarLevel();
    ArgumentRules rules;
    if (level == 2) {
        // The argument's place decides what it may be; Optional is set here,
        // so choosing "Interface" already shows it ticked where it must be.
        OptionalSet();
        rules = argumentRules();
    }
    // Ticked because an Optional argument comes before: it stays, locked.
    const bool optionalLocked = level == 2 && rules.optionalRequired && rules.optionalAllowed;
    auto textIs = [](const std::string& text, const char* word) { return vb::textEquals(text, word); };
    step(1, [&] {
        if (chkArray.Value() != 1) txtDimensions.Text("");
    });
    step(2, [&] { fraInterface.Enabled(level == 2); });
    step(3, [&] { chkByVal.Enabled(fraInterface.Enabled() && chkParamArray.Value() != 1); });
    step(4, [&] {
        chkOptional.Enabled(fraInterface.Enabled() && !m_beforeArgumentRequired && chkParamArray.Value() == 0 &&
                            chkArray.Value() == 0 && rules.optionalAllowed && !optionalLocked);
    });
    step(5, [&] {
        chkParamArray.Enabled(fraInterface.Enabled() && cboArgument.Text().empty() && chkOptional.Value() == 0 &&
                              chkArray.Value() == 0 && chkByVal.Value() != 1 && rules.paramArrayAllowed);
    });
    step(6, [&] { cboArgument.Enabled(fraInterface.Enabled() && chkParamArray.Value() == 0); });
    step(7, [&] { txtDefault.Enabled(fraInterface.Enabled() && chkOptional.Value() == 1); });
    step(8, [&] { lblBefore.Enabled(cboArgument.Enabled()); });
    step(9, [&] {
        if (!chkByVal.Enabled()) chkByVal.Value(0);
    });
    step(10, [&] {
        if (!chkOptional.Enabled() && chkOptional.Value() == 1 && !optionalLocked) chkOptional.Value(0);
    });
    step(11, [&] {
        if (!chkParamArray.Enabled()) chkParamArray.Value(0);
    });
    step(12, [&] {
        if (!cboArgument.Enabled()) cboArgument.ListIndex(-1);
    });
    step(13, [&] {
        if (!txtDefault.Enabled()) txtDefault.Text("");
    });
    step(14, [&] { chkArray.Enabled(chkOptional.Value() == 0 && chkParamArray.Value() == 0); });
    step(15, [&] { txtDimensions.Enabled(chkArray.Value() != 0 && level != 2); });
    step(16, [&] { lblDimensions.Enabled(txtDimensions.Enabled()); });
    step(17, [&] {
        if (level == 0 || !m_insideProc) {
            cboModule.Enabled(true);
            lblModule.Enabled(true);
        } else {
            // A local declaration or an argument goes where the caret is.
            if (basGlobal::activeCodePane()) cboModule.Text(basGlobal::activeModuleName());
            cboModule.Enabled(false);
            lblModule.Enabled(false);
        }
    });
    step(18, [&] { txtLength.Enabled(textIs(cboDataType.Text(), "String") && level != 2); });
    step(19, [&] { lblLength.Enabled(txtLength.Enabled()); });
    step(20, [&] {
        if (!txtLength.Enabled()) txtLength.Text("");
    });
    step(21, [&] {
        if (!txtDimensions.Enabled()) txtDimensions.Text("");
    });
    bool objectAllowed = false;
    step(22, [&] {
        objectAllowed = basGlobal::TypeIsObject(cboDataType.Text(), ModuleEnums.get(), ModuleTypes.get()) &&
                        level != 2 && m_insideProc;
    });
    // "Object" itself cannot be made with New: the boxes stay enabled in a
    // disabled frame, out of reach.
    step(23, [&] { fraObject.Enabled(!textIs(cboDataType.Text(), "Object") && objectAllowed); });
    step(24, [&] {
        chkNew.Enabled(objectAllowed);
        chkNothing.Enabled(objectAllowed);
        chkWith.Enabled(objectAllowed);
    });
    step(25, [&] {
        for (ui::CheckBox* box : {&chkNew, &chkNothing, &chkWith})
            if (!box->Enabled()) box->Value(0);
    });
    m_inControlStates = false;
}

void frmVar::NamePrefixRefresh() {
    if (!m_prefixApplied) return;
    m_writingName = true;
    vb::trapSilent([&] {
        const long level = VarLevel();
        long scope = 0;
        if (level == 0)
            scope = Accessibility() == 1 ? 1 : 2;
        else if (level == 1)
            scope = 3;
        else
            scope = chkByVal.Value() == 1 ? 5 : 4;
        txtName.Text(basGlobal::NameWithPrefix(vb::Trim(txtName.Text()), cboDataType.Text(), nullptr, scope, false));
    });
    m_writingName = false;
}

ArgumentRules frmVar::argumentRules() {
    if (!m_currentProc) return {};
    std::vector<ArgumentShape> arguments;
    for (const auto& argument : *m_currentProc->ProcArguments()->Items())
        arguments.push_back({argument->IsOptional(), argument->IsParamArray()});
    // Position k of the list (the empty first entry is 0) goes before the
    // k-th argument; the empty entry, or none, appends.
    const int k = cboArgument.ListIndex();
    const std::size_t place =
        k >= 1 && !cboArgument.Text().empty() ? static_cast<std::size_t>(k - 1) : arguments.size();
    return argumentRulesAt(arguments, place);
}

void frmVar::OptionalSet() {
    vb::trapReport("frmVar.OptionalSet", basErrHandler::reporter(), [&] {
        if (!m_currentProc || VarLevel() != 2) return;
        const ArgumentRules rules = argumentRules();
        if (rules.optionalRequired && rules.optionalAllowed) {
            // After an Optional argument VBA wants the next ones Optional,
            // and an Optional argument is no array.
            if (chkArray.Value() == 1) chkArray.Value(0);
            if (chkOptional.Value() == 0) {
                m_optionalByRule = true;
                chkOptional.Value(1);
            }
        } else if (chkOptional.Value() == 1 && (!rules.optionalAllowed || m_optionalByRule)) {
            // Not allowed here, or ticked only for the place chosen before.
            m_optionalByRule = false;
            chkOptional.Value(0);
        } else {
            m_optionalByRule = false;
        }
    });
}

// ---------------------------------------------------------------- events

void frmVar::cboAccessibility_Click() {
    SetControlsState();
    if (!m_initialising) NamePrefixRefresh();
}

void frmVar::cboDataType_Click() {
    if (ui::Screen().ActiveControl() == &cboDataType) m_typeChosen = true;
    SetControlsState();
    if (!m_initialising) NamePrefixRefresh();
}

void frmVar::cboDataType_Change() {
    cboDataType_Click();
}

void frmVar::cboModule_Change() {
    if (!m_inControlStates) SetControlsState();
}

void frmVar::cboModule_Click() {
    if (!m_initialising) SetControlsState();
}

void frmVar::chkArray_Click() {
    if (!m_inControlStates) SetControlsState();
}

void frmVar::chkByVal_Click() {
    if (m_inControlStates) return;
    SetControlsState();
    if (!m_initialising) NamePrefixRefresh();
}

void frmVar::chkOptional_Click() {
    if (m_inControlStates) return;
    if (VarLevel() == 2) OptionalSet();
    SetControlsState();
}

void frmVar::chkParamArray_Click() {
    if (!m_inControlStates) SetControlsState();
}

void frmVar::cboArgument_Click() {
    vb::ResumeNext next;
    next([&] {
        m_beforeArgumentRequired = false;
        const std::string chosen = cboArgument.Text();
        if (chosen.empty() || !m_currentProc) return;
        m_beforeArgumentRequired = !m_currentProc->ProcArguments()->Items()->Item(chosen)->IsOptional();
    });
    if (m_inControlStates) return;
    next([&] { OptionalSet(); });
    next([&] { SetControlsState(); });
}

void frmVar::txtName_Change() {
    if (m_writingName) {
        m_nameHead.clear();
        return;
    }
    vb::trapReport("frmVar.txtName_Change", basErrHandler::reporter(), [&] {
        // Typing in the box makes the name the developer's own.
        if (ActiveControl() == &txtName) m_prefixApplied = false;
        const std::string name = vb::Trim(txtName.Text());
        if (!basGlobal::NameHeadKept(name, m_nameHead) && !m_typeChosen) {
            long scope = 0;
            std::string prefixFound;
            basGlobal::NameWithPrefix(name, "", &cboDataType, scope, false, prefixFound);
            // A prefix of the procedure's scope, or none, leaves the choice as it is.
            if (scope == 1 || scope == 2 || scope == 4 || scope == 5) accessibilityByScope(scope);
        }
        m_nameHead = basGlobal::NameHead(name);
    });
}

void frmVar::txtName_GotFocus() {
    txtName.SelStart(static_cast<long>(vb::Len(txtName.Text())));
}

void frmVar::cmdOK_Click() {
    bool done = false;
    vb::trapReport("frmVar.cmdOk_Click", basErrHandler::reporter(), [&] { done = PressOK(false); });
    if (done) ui::Unload(*this);
}

void frmVar::cmdOKAndPaste_Click() {
    bool done = false;
    vb::trapReport("frmVar.cmdOKAndPaste_Click", basErrHandler::reporter(), [&] { done = PressOK(true); });
    if (done) ui::Unload(*this);
}

void frmVar::cmdObjectName_Click() {
    vb::trapReport("frmVar.cmdObjectName_Click", basErrHandler::reporter(), [&] {
        auto picker = std::make_shared<frmObjectName>();
        picker->ParentForm(shared_from_this());
        picker->cmdConstant.Enabled(false);
        picker->Show(basGlobal::globals().gFormShowStyle);
    });
}

void frmVar::ArgInsert(const std::string& vstrArg) {
    vb::trapReport("frmVar.ArgInsert", basErrHandler::reporter(), [&] {
        txtName.Text(vstrArg);
        NamePrefixRefresh();
    });
}

// ---------------------------------------------------------------- confirmation

bool frmVar::parentIsSelectFromList() const {
    return frmVarIsForm(m_parent.get(), "frmSelectFromList");
}

bool frmVar::PressOK(bool paste) {
    bool ok = false;
    vb::trapReport("frmVar.PressOK", basErrHandler::reporter(), [&] {
        const std::string name = vb::Trim(txtName.Text());
        std::string module = vb::Trim(cboModule.Text());
        const auto& tables = basGlobal::symbolTables();
        const auto& vbe = basGlobal::globals().gVBE;
        const bool argument = VarLevel() == 2;
        // A variable (no argument) declared with the caret in a Type block of
        // the target module is a member of that block.
        std::string blockName;
        long typeLine = 0;
        if (!argument) {
            typeLine = basQuorvan::EnumOrTypeBlockFind(false, blockName);
            auto selected = vbe ? vbe->SelectedVBComponent() : nullptr;
            if (typeLine < 1 || !selected || !vb::textEquals(selected->Name(), module)) typeLine = 0;
        }
        // The new name's own scope: the Type block's, the target module's
        // level, or the procedure's (a local, an argument: its locals and
        // arguments).
        const basGlobal::NameScope scope =
            basQuorvan::NewNameScope(typeLine > 0, VarLevel() != 0, {ProcVars, ProcConsts}, module);
        const long answer = basGlobal::CheckNewNameIsOK(
            name, false, false,
            {tables.gLibProcs, tables.gProjProcs, tables.gProjVariables, tables.gProjConstants, ModuleProcs, ModuleVars,
             ModuleConsts, ProcVars, ProcConsts},
            scope);
        if (answer == basGlobal::kNameMissing || answer == vb::vbNo) {
            txtName.SetFocus();
            return;
        }
        if (answer == vb::vbCancel) {
            ui::Unload(*this);
            return;
        }
        // What VBA would refuse in the line: a type that is no type name,
        // bounds it cannot read, a String length that is no length.
        if (std::string typeName; !basGlobal::TypeBoxRead(cboDataType, typeName)) {
            vb::resumeNext({[&] { cboDataType.SetFocus(); }});
            return;
        }
        if (chkArray.Value() == 1) {
            // A name in the bounds is a constant the declaration sees: its
            // module's (the target module's at module level), for a local
            // also its procedure's, the project's public ones, the libraries'.
            const ConstantList* procConsts = VarLevel() == 0 ? nullptr : ProcConsts.get();
            // Their values as VBA works them out: "cI * 200" overflows as
            // "200 * 200" does; a String constant or a variable is refused.
            // A name the lookup gives no value is VBA's to know.
            // The procedure's locals and arguments are no constants.
            const basGlobal::ConstantLongOf values =
                basGlobal::ModuleConstantsSeen(module, procConsts, VarLevel() == 0 ? nullptr : ProcVars.get());
            const basGlobal::BoundsConstantKnown known = [](const std::string&) { return true; };
            if (!basGlobal::ArrayBoundsAreValid(txtDimensions.Text(), known, values)) {
                vb::MsgBox(basGlobal::ArrayBoundsRefusal(txtDimensions.Text(), known, values),
                           vb::vbExclamation + vb::vbOKOnly);
                vb::resumeNext({[&] { txtDimensions.SetFocus(); }});
                return;
            }
        }
        // A String's length: a number, or a constant the declaration sees
        // (MAX_PATH); a name of none of its constants and of no library the
        // add-in knows is refused as every door of a constant's value does.
        if (!txtLength.Text().empty()) {
            const ConstantList* procConsts = VarLevel() == 0 ? nullptr : ProcConsts.get();
            const basGlobal::BoundsConstantKnown known = [&](const std::string& each) {
                return basGlobal::ConstantIsKnown(each, ModuleConsts.get(), procConsts);
            };
            if (const std::string why = basGlobal::StringLengthRefusalOf(
                    txtLength.Text(),
                    basGlobal::ModuleConstantsSeen(module, procConsts, VarLevel() == 0 ? nullptr : ProcVars.get()),
                    known);
                !why.empty()) {
                vb::MsgBox(why, vb::vbExclamation + vb::vbOKOnly);
                vb::resumeNext({[&] { txtLength.SetFocus(); }});
                return;
            }
        }
        // A Public member of a class or form: VBA takes no fixed-length
        // String, array or user-defined type there (the Constant Builder's
        // rule, basGlobal::PublicMemberRefusal). Read at OK: the module may
        // have been switched after Public was chosen.
        if (!argument && typeLine == 0 && VarLevel() == 0 && Accessibility() == 1) {
            long componentType = vbide::vbext_ct_StdModule;
            vb::trapSilent([&] {
                if (auto component = basGlobal::ComponentFind(module)) componentType = component->Type();
            });
            const basGlobal::PublicMemberShape shape{
                .fixedLengthString = !modelText::trim(txtLength.Text()).empty(),
                .array = chkArray.Value() == 1,
                .userDefinedType =
                    frmVarTypeIsUserDefined(cboDataType, basGlobal::TypeBoxText(cboDataType), ModuleTypes)};
            if (const std::string why = basGlobal::PublicMemberRefusal(componentType, shape); !why.empty()) {
                vb::MsgBox(why, vb::vbExclamation + vb::vbOKOnly);
                vb::resumeNext({[&] { cboAccessibility.SetFocus(); }});
                return;
            }
        }
        if (argument) {
            // The procedure may be known only now (a parent opened the
            // dialog): its order rules applied to the boxes once more.
            // An event handler and an interface member's implementation are
            // declared as VBA says: a new argument would stop the build
            // ("Procedure declaration does not match description of event or
            // procedure having the same name").
            if (m_insideProc) {
                auto pane = basGlobal::activeCodePane();
                const std::string fixedBy =
                    pane ? ProcDeclarationFixedBy(pane->CodeModule()->Parent(), m_currentProcName) : std::string();
                if (!fixedBy.empty()) {
                    vb::MsgBox("No argument was added: \"" + m_currentProcName + "\" " + fixedBy +
                                   ", and VBA fixes its declaration. Declare the variable in the procedure or the "
                                   "module instead.",
                               vb::vbExclamation | vb::vbOKOnly);
                    return;
                }
            }
            if (!m_currentProc && m_insideProc) CurrentProcArgGet();
            SetControlsState();
            if (argumentRules().afterParamArray) {
                // VBA takes nothing after a ParamArray argument.
                vb::MsgBox(
                    "ParamArray argument is used only as the last argument.\r\n"
                    "Please choose in Before the argument the new one precedes.",
                    vb::vbExclamation + vb::vbOKOnly);
                vb::resumeNext({[&] { cboArgument.SetFocus(); }});
                return;
            }
            // A default the type cannot hold would be written as typed (or
            // dropped, a Date that is none), and VBA would refuse it.
            if (chkOptional.Value() == 1 &&
                !basGlobal::DefaultValueFits(txtDefault.Text(), cboDataType.Text(), defaultValueCode(),
                                             ModuleConsts.get(), ProcConsts.get())) {
                vb::MsgBox(basGlobal::kArgumentDefaultIncorrect, vb::vbExclamation + vb::vbOKOnly);
                vb::resumeNext({[&] { txtDefault.SetFocus(); }});
                return;
            }
            // An argument: written into the declaration, nobody else told. When
            // none could be written the dialog stays open with its input.
            if (!ArgumentAdd()) return;
        } else {
            std::string body;
            std::string line = BuildCodeLine(body);
            long insertLine = typeLine;
            if (insertLine > 0) line = body;  // a member of the Type block carries no keyword
            if (!basGlobal::VarConstCodeAdd(line, module, VarLevel() == 0, true, name, insertLine, false)) return;
            if (insertLine == 0) {
                auto variable = std::make_shared<clsVariable>();
                variable->init(vb::Trim(body));
                variable->ModuleName(module);
                bool inProjectTable = false;
                if (Accessibility() == 1) {
                    auto project = vbe ? vbe->ActiveVBProject() : nullptr;
                    vb::trapSilent([&] {
                        if (project && project->VBComponents()->Item(module)->Type() == vbide::vbext_ct_StdModule)
                            inProjectTable = true;
                    });
                }
                auto& parent = m_parent.get();
                if (inProjectTable) {
                    auto& projectVariables = basGlobal::symbolTables().gProjVariables;
                    if (!projectVariables) projectVariables = std::make_shared<VariableList>();
                    addSkippingDuplicate(*projectVariables, variable, variable->Name());
                } else if (parent && !parentIsSelectFromList()) {
                    vb::CallByName(parent, "AddNewVar", vb::VbMethod,
                                   {vb::Variant(variable), vb::Variant(VarLevel() == 0)});
                }
                if (parent) {
                    if (parentIsSelectFromList()) {
                        const long i = basGlobal::ListFindString(cboDataType, cboDataType.Text());
                        if (i >= 0)
                            vb::CallByName(parent, "NewVariable", vb::VbMethod,
                                           {vb::Variant(variable->Name()),
                                            vb::Variant(cboDataType.ItemData(static_cast<int>(i)))});
                    } else {
                        vb::CallByName(parent, "ArgInsert", vb::VbMethod,
                                       {vb::Variant(variable->Name()), vb::Variant(variable->Type_())});
                    }
                }
            }
        }
        ObjectLinesAdd(name, chkNew.Value() == 1, chkNothing.Value() == 1, chkWith.Value() == 1);
        if (!name.empty()) {
            vb::Clipboard().Clear();
            vb::Clipboard().SetText(name);
        }
        auto pane = basGlobal::activeCodePane();
        if (argument) {
            // The caret stood in the declaration the argument went into (or
            // in a line that moved with it): nothing is typed.
        } else if (m_insertInstance) {
            std::string typed = name + " ";
            basGlobal::NameAtCaretType(pane, typed, true);
        } else if (paste) {
            std::string typed = name;
            basGlobal::NameAtCaretType(pane, typed, true);
        } else if (!m_parent && !m_pickedWord.empty()) {
            std::string typed = name;
            basGlobal::NameAtCaretType(pane, typed, false);
        }
        ok = true;
    });
    return ok;
}

std::string frmVar::BuildCodeLine(std::string& body) {
    std::string keyword;
    std::string line;
    vb::trapReport("frmVar.BuildCodeLine", basErrHandler::reporter(), [&] {
        if (VarLevel() != 0) {
            keyword = std::string(IsStatic() ? "Static" : "Dim") + " ";
        } else {
            const long access = Accessibility();
            keyword = access == 1 ? "Public " : access == 2 ? "Private " : std::string("Dim") + " ";
        }
        body = vb::Trim(txtName.Text());
        if (chkArray.Value() == 1) body += "(" + txtDimensions.Text() + ")";
        if (const std::string typeName = basGlobal::TypeBoxText(cboDataType); !typeName.empty())
            body += " As " + typeName;
        if (!txtLength.Text().empty()) body += " * " + modelText::trim(txtLength.Text());
        if (!txtDescription.Text().empty()) body += basGlobal::IndentUnitGet() + "'" + txtDescription.Text();
        line = keyword + body;
    });
    return line;
}

bool frmVar::ArgumentAdd() {
    bool written = false;
    vb::trapReport("frmVar.ArgumentAdd", basErrHandler::reporter(), [&] {
        // The accessors of a property share their arguments (a Let or Set
        // has the value last): one accessor given another argument alone no
        // longer compiles, so none is changed here.
        if (m_insideProc && m_currentProcKind != vbide::vbext_pk_Proc) {
            vb::MsgBox("No argument was added: the procedures of property \"" + m_currentProcName +
                           "\" must keep matching arguments. Add it to each of them by hand.",
                       vb::vbExclamation | vb::vbOKOnly);
            return;
        }
        if (!m_currentProc && m_insideProc) CurrentProcArgGet();
        if (!m_currentProc) {
            vb::MsgBox("No argument was added: the declaration of the procedure at the caret was not found.",
                       vb::vbExclamation | vb::vbOKOnly);
            return;
        }
        long lines = m_currentProc->ProcDefCountOfLines();
        clsArgument argument;
        argument.Name(vb::Trim(txtName.Text()));
        argument.ValueType(basGlobal::TypeBoxText(cboDataType));
        argument.IsArray(chkArray.Value() == 1);
        argument.IsByVal(chkByVal.Value() == 1);
        argument.IsOptional(chkOptional.Value() == 1);
        argument.IsParamArray(chkParamArray.Value() == 1);
        argument.DefaultValue(defaultValueCode());
        const bool eachOnNewLine = basGlobal::BoolFromText(vb::CStr(basGlobal::globals().gSettings[39])) != 0;
        const long position = cboArgument.ListIndex() > 0 && !cboArgument.Text().empty() ? cboArgument.ListIndex() : 0;
        const bool hasArguments = m_currentProc->ProcArguments()->Count() > 0;
        auto pane = basGlobal::activeCodePane();
        if (!pane) return;
        auto code = pane->CodeModule();
        const long start = m_currentProc->ProcDefStartLine();
        // The declaration gets the argument; what follows it on its line (":
        // mCount = 1: End Sub", a comment) stays behind it as it was.
        const auto placedWithRest = [&](const std::string& asWritten, long& lineCount) {
            const auto [declaration, rest] = statementAndRest(asWritten);
            std::string placed = frmVarArgumentPlace(declaration, argument.ArgumentString(), position, hasArguments,
                                                     eachOnNewLine, lineCount);
            if (placed.empty()) return placed;
            placed += rest;
            return modelText::lineOverLimits(placed) == std::string::npos ? placed : std::string();
        };
        const std::string newDef = placedWithRest(code->Lines(start, lines), lines);
        const auto tooLong = [&] {
            vb::MsgBox("No argument was added: the declaration of \"" + m_currentProcName +
                           "\" would be longer than VBA takes (1023 characters on a line, 24 line continuations).",
                       vb::vbExclamation | vb::vbOKOnly);
        };
        if (newDef.empty()) return tooLong();
        const std::string description = vb::Trim(txtDescription.Text());
        const std::string comment = description.empty() ? std::string() : "'" + argument.Name() + ": " + description;
        if (!basGlobal::CodeLinesFit(comment)) return;
        // A declaration in #If branches ("#If VBA7 Then / Function F() As
        // LongPtr / #Else / Function F() As Long / #End If") takes the
        // argument in every branch: each build compiles one of them.
        struct Twin {
            long line, count;
            std::string text;
        };
        std::vector<Twin> twins;
        // Every line is read before the first one is changed.
        const std::vector<std::string>& moduleLines = code->lineVector();
        const auto declarations = procHeaderDeclarations(moduleLines, static_cast<std::size_t>(start - 1),
                                                         moduleLines.empty() ? 0 : moduleLines.size() - 1);
        for (std::size_t d = 1; d < declarations.size(); ++d) {
            const long line = static_cast<long>(declarations[d].first) + 1;
            const long count = static_cast<long>(declarations[d].second - declarations[d].first + 1);
            long placedCount = count;
            const std::string placed = placedWithRest(code->Lines(line, count), placedCount);
            if (placed.empty()) return tooLong();
            twins.push_back({line, count, placed});
        }
        for (auto twin = twins.rbegin(); twin != twins.rend(); ++twin) {
            code->DeleteLines(twin->line, twin->count);
            code->InsertLines(twin->line, twin->text);
        }
        code->DeleteLines(start, m_currentProc->ProcDefCountOfLines());
        code->InsertLines(start, newDef);
        if (!comment.empty()) code->InsertLines(start + lines, comment);
        auto record = std::make_shared<Vx_ProcArgument>();
        record->Name(argument.Name());
        record->Type_(argument.ValueType());
        record->DefaultValue(argument.DefaultValue());
        record->IsOptional(argument.IsOptional());
        record->IsParamArray(argument.IsParamArray());
        record->IsPassedByVal(argument.IsByVal());
        m_currentProc->ProcArguments()->Add(record);
        written = true;
    });
    return written;
}

std::string frmVar::defaultValueCode() {
    const long i = basGlobal::ListFindString(cboDataType, cboDataType.Text());
    long typeCode = i >= 0 ? cboDataType.ItemData(static_cast<int>(i)) : 0;
    vb::Variant value(txtDefault.Text());
    return basGlobal::DefaultValueCode(value, typeCode, ModuleConsts.get(), nullptr);
}

void frmVar::ObjectLinesAdd(const std::string& name, bool newLine, bool nothingLine, bool withBlock) {
    if (!newLine && !nothingLine && !withBlock) return;
    vb::ResumeNext next;
    auto scan = std::make_shared<clsScanProc>();
    next([&] { scan->init(false); });
    long start = 0;
    next([&] {
        if (vb::CLng(scan->ProcDeclAreaLineCount()) > 0)
            start = vb::CLng(scan->ProcDeclAreaEndLine()) + 1;
        else
            start = vb::CLng(scan->ProcDefLineCount()) + scan->ProcRealStartLine();
    });
    long added = 0;
    vb::Ref<vbide::CodeModule> code;
    next([&] { code = basGlobal::notNothing(basGlobal::activeCodePane())->CodeModule(); });
    if (!code) return;
    std::string indent;
    next([&] { indent = basGlobal::IndentUnitGet(); });
    if (newLine) {
        next([&] {
            code->InsertLines(start, indent + "Set " + name + " = New " + basGlobal::TypeBoxText(cboDataType));
        });
        added = 1;
    }
    if (withBlock) {
        next([&] {
            code->InsertLines(start + added, indent + "With" + " " + name + "\r\n" + indent + indent + "<cursor>" +
                                                 "\r\n" + indent + "End With");
        });
        added += 3;
        next([&] {
            long from = 1;
            basGlobal::SetCursor(from, false);
        });
    }
    if (nothingLine)
        next([&] { code->InsertLines(scan->ProcExitLine() + added, indent + "Set " + name + " = Nothing"); });
}

}  // namespace quorvix
