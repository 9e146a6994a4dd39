#include "src/builders/declarations/frmProperty.h"

#include "platform/core/ScopeGuard.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Like.h"
#include "platform/vb/Nothing.h"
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
#include "src/base/clsHtmlHelpForForm.h"
#include "src/buildmodels/basGlobal_propcode.h"
#include "src/buildmodels/clsClass.h"
#include "src/buildmodels/clsProcedure.h"
#include "src/buildmodels/clsProperty.h"
#include "src/buildmodels/colProcedures.h"
#include "src/buildmodels/colProperties.h"
#include "src/editor/basGlobal_checks.h"
#include "src/editor/basGlobal_decl.h"
#include "src/editor/basGlobal_errcode.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_prefix.h"
#include "src/editor/basGlobal_templates.h"
#include "src/editor/basGlobal_typelists.h"
#include "src/editor/clsComboExpand.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/basGlobal_procs.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsScanModule.h"
#include "src/model/clsVariable.h"

namespace quorvix {

namespace {

// The answer of the name check for an empty name (vbObjectError + 17303).
constexpr long kPropertyNameMissing = -2147204201;

// Selecting a position outside a list is passed over silently.
void propertyListIndexSet(ui::ComboBox& list, int index) {
    vb::trapSilent([&] { list.ListIndex(index); });
}

// The error sources that report and leave.
bool propertyTrap(const std::string& source, const std::function<void()>& fn) {
    return vb::trapReport(source, basErrHandler::reporter(), fn);
}

// The text of a text box of the parent form (the class builder's
// txtClassName). 91 without a parent, 730 when it has no such control.
std::string propertyParentText(const vb::ObjectPtr& parent, const std::string& control) {
    auto* form = dynamic_cast<ui::Form*>(parent.get());
    if (!form) throw vb::Error(91);
    auto* box = dynamic_cast<ui::TextBox*>(&form->Controls().Item(control));
    if (!box) throw vb::Error(13);
    return box->Text();
}

}  // namespace

frmProperty::frmProperty() : ui::Form("frmProperty") {
    designForm([this] {
        Caption("Property Builder");
        Width(4935);
        Height(5340);
        BorderStyle(ui::vbFixedDialog);
    });
    Initialize.connect([this] { Form_Initialize(); });
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    Unload.connect([this](int&) { Form_Unload(); });
    txtName.Change.connect([this] { txtName_Change(); });
    cboDataType.Change.connect([this] { cboDataType_Change(); });
    cboDataType.Click.connect([this] { cboDataType_Click(); });
    cboDataType.GotFocus.connect([this] {
        if (m_comboExpand) m_comboExpand->init(cboDataType);
    });
    cboModule.Click.connect([this] { cboModule_Click(); });
    cboModule.Change.connect([this] { cboModule_Click(); });
    cboAccessibility.Click.connect([this] { cboAccessibility_Click(); });
    cboStatic.Click.connect([this] { cboStatic_Click(); });
    cboAddErrorHandler.Click.connect([this] { cboAddErrorHandler_Click(); });
    chkGet.Click.connect(
        [this] { propertyTrap("chkGet_Click", [&] { m_property->GetPart(chkGet.Value() == ui::vbChecked); }); });
    chkSet.Click.connect(
        [this] { propertyTrap("chkSet_Click", [&] { m_property->SetPart(chkSet.Value() == ui::vbChecked); }); });
    chkAddHeader.Click.connect([this] { m_property->IncludeHeader(chkAddHeader.Value() == ui::vbChecked); });
    chkAddHourglass.Click.connect([this] { m_property->IncludeHourglass(chkAddHourglass.Value() == ui::vbChecked); });
    chkAddModuleConstant.Click.connect(
        [this] { m_property->ModuleNameConstant(chkAddModuleConstant.Value() == ui::vbChecked); });
    chkAddProcedureConstant.Click.connect(
        [this] { m_property->ProcedureNameConstant(chkAddProcedureConstant.Value() == ui::vbChecked); });
    txtDescription.Change.connect([this] { m_property->Description(txtDescription.Text()); });
    cmdOK.Click.connect([this] { cmdOK_Click(); });
    cmdOKAndNew.Click.connect([this] { cmdOKAndNew_Click(); });
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });

    m_property = std::make_shared<clsProperty>();

    RegisterMember(
        "init", vb::VbMethod,
        [this](std::vector<vb::Variant>& a) {
            vb::ObjectPtr parent;
            if (!a.empty() && !vb::IsMissing(a[0]) && a[0].isObject()) parent = a[0].object();
            init(parent, a.size() < 2 || vb::IsMissing(a[1]) ? std::string() : vb::CStr(a[1]));
            return vb::Variant();
        },
        0, 2);
    registerParentForm(*this, m_parent);
    vb::registerLet<bool>(*this, "AddProcedureToEndOfModule", [this](bool v) { AddProcedureToEndOfModule(v); });
    vb::registerGet(*this, "HasErrorHandler", [this] { return HasErrorHandler(); });
    vb::registerLet<bool>(*this, "HasErrorHandler", [this](bool v) { HasErrorHandler(v); });
    vb::registerGet(*this, "IsStatic", [this] { return IsStatic(); });
    vb::registerLet<bool>(*this, "IsStatic", [this](bool v) { IsStatic(v); });
    vb::registerGet(*this, "Accessibility", [this] { return Accessibility(); });
    vb::registerLet<long>(*this, "Accessibility", [this](long v) { Accessibility(v); });
    RegisterSub("cboDataType_Change", [this] { cboDataType_Change(); });
    RegisterSub("cboDataType_Click", [this] { cboDataType_Click(); });
    RegisterSub("cboModule_Click", [this] { cboModule_Click(); });
}

frmProperty::~frmProperty() = default;

// ---- opening ---------------------------------------------------------------------

void frmProperty::init(const vb::ObjectPtr& parentForm, const std::string& moduleName) {
    initFill(parentForm, moduleName, false);
}

void frmProperty::initFill(const vb::ObjectPtr& parentForm, const std::string& moduleName, bool ignoreSelected) {
    // A text that a drop-down list does not hold (383) is passed over
    // without a word: an edited property's template may have gone.
    vb::ResumeReporting step("frmProperty.Init", [](const vb::Error& err, long line, const std::string& source) {
        if (err.Number() != 383) basErrHandler::reporter()(err, line, source);
    });
    step(1, [&] {
        m_moduleName = moduleName;
        m_property = std::make_shared<clsProperty>();
        m_edited.reset();
        m_moduleProcs.reset();
        m_moduleVars.reset();
        m_moduleConsts.reset();
        m_initialName.clear();
        m_nameStart.clear();
        m_busy = m_writingName = m_filling = false;
        m_defaultHandler = 0;
        ParentForm(parentForm);
        basGlobal::FormListsClear(*this);
        m_focusPending = true;
    });
    step(2, [&] { FormLoad(); });
    step(3, [&] { GetOptions(); });
    step(4, [&] { LoadCombos(); });
    const auto& parent = ParentForm();
    if (!parent) {
        step(5, [&] {
            std::string selected;
            m_initialName = basGlobal::CurrentWordGet(selected);
        });
        step(6, [&] {
            if (m_initialName.empty() || cboDataType.Text().empty()) return;
            long scope = 0;
            std::string prefixFound;
            std::string name = basGlobal::NameWithPrefix(m_initialName, "", &cboDataType, scope, false, prefixFound);
            if (prefixFound.empty()) {
                name = basGlobal::NameWithPrefix(name, cboDataType.Text(), nullptr, 0, false);
                m_prefixApplied = true;
            }
            m_nameStart = basGlobal::NameHead(name);
            txtName.Text(name);
        });
        step(7, [&] { Accessibility(0); });
    } else {
        step(8, [&] {
            if (ignoreSelected) return;
            const vb::Variant selected = vb::CallByName(parent, "SelectedProperty", vb::VbGet);
            if (selected.isObject()) m_edited = std::dynamic_pointer_cast<clsProperty>(selected.object());
        });
        if (!m_edited) {
            step(9, [&] { Accessibility(0); });
        } else {
            const auto& e = m_edited;
            auto& p = *m_property;
            step(10, [&] {
                m_filling = true;
                p.Name(e->Name());
                p.datatype(e->datatype());
                p.AccessibleType(e->AccessibleType());
                p.GetPart(e->GetPart());
                p.SetPart(e->SetPart());
                p.IncludeErrorHandler(e->IncludeErrorHandler());
                p.ProcedureNameConstant(e->ProcedureNameConstant());
                p.ModuleNameConstant(e->ModuleNameConstant());
                if (e->IncludeErrorHandler()) p.ErrorHandlerFile(e->ErrorHandlerFile());
                p.Description(e->Description());
                p.IncludeHourglass(e->IncludeHourglass());
                p.IncludeHeader(e->IncludeHeader());
                p.IsStatic(e->IsStatic());
            });
            step(11, [&] { chkAddHeader.Value(p.IncludeHeader() ? ui::vbChecked : ui::vbUnchecked); });
            step(12, [&] { chkAddHourglass.Value(p.IncludeHourglass() ? ui::vbChecked : ui::vbUnchecked); });
            step(13, [&] { txtDescription.Text(p.Description()); });
            step(14, [&] { HasErrorHandler(p.IncludeErrorHandler()); });
            step(15, [&] {
                if (p.IncludeErrorHandler())
                    cboAddErrorHandler.Text(p.ErrorHandlerFile());
                else
                    propertyListIndexSet(cboAddErrorHandler, 0);
            });
            step(16, [&] { IsStatic(p.IsStatic()); });
            step(17, [&] { txtName.Text(p.Name()); });
            step(18, [&] { cboDataType.Text(p.datatype()); });
            step(19, [&] { chkGet.Value(p.GetPart() ? ui::vbChecked : ui::vbUnchecked); });
            step(20, [&] { chkSet.Value(p.SetPart() ? ui::vbChecked : ui::vbUnchecked); });
            step(21,
                 [&] { chkAddProcedureConstant.Value(p.ProcedureNameConstant() ? ui::vbChecked : ui::vbUnchecked); });
            step(22, [&] { chkAddModuleConstant.Value(p.ModuleNameConstant() ? ui::vbChecked : ui::vbUnchecked); });
            step(23, [&] {
                m_filling = false;
                const std::string scope = p.AccessibleType();
                Accessibility(scope == "Public" ? 1 : scope == "Private" ? 2 : scope == "Friend" ? 3 : 0);
            });
        }
    }
    step(24, [&] { cboModule.Enabled(!ParentForm()); });
    step(25, [&] {
        if (!ParentForm()) {
            basGlobal::qrnModulesList(&cboModule, 0, m_moduleName, false, true);
        } else {
            const std::string className = propertyParentText(ParentForm(), "txtClassName");
            cboModule.AddItem(className);
            cboModule.Text(className);
        }
    });
}

void frmProperty::FormLoad() {
    propertyTrap("FormLoad", [&] {
        m_comboExpand = std::make_unique<clsComboExpand>();
        basGlobal::DataTypeList(cboDataType, false, "String", false, false, true);
    });
}

void frmProperty::GetOptions() {
    auto& settings = basGlobal::globals().gSettings;
    m_handlerSetting = vb::CStr(settings[18]);
    HasErrorHandler(!m_handlerSetting.empty());
    chkAddProcedureConstant.Value(basGlobal::BoolFromText(vb::CStr(settings[19]), true));
    chkAddModuleConstant.Enabled(true);
    chkAddModuleConstant.Value(basGlobal::BoolFromText(vb::CStr(settings[20]), true));
    m_property->ProcedureNameConstant(chkAddProcedureConstant.Value() == ui::vbChecked);
    m_property->ModuleNameConstant(chkAddModuleConstant.Value() == ui::vbChecked);
}

void frmProperty::LoadCombos() {
    propertyTrap("LoadCombos", [&] {
        SetControlsState();
        propertyListIndexSet(cboAccessibility, 0);
        cboStatic.AddItem("");
        cboStatic.AddItem("Static");
        cboAddErrorHandler.AddItem("");
        m_defaultHandler = 0;
        for (const auto& name : basGlobal::ErrorHandlersList()) {
            cboAddErrorHandler.AddItem(name);
            if (m_defaultHandler == 0 && vb::textEquals(name, m_handlerSetting))
                m_defaultHandler = cboAddErrorHandler.NewIndex();
        }
        propertyListIndexSet(cboAddErrorHandler, m_hasErrorHandler ? m_defaultHandler : 0);
    });
}

// ---- the accessibility list -------------------------------------------------------

void frmProperty::SetControlsState() {
    vb::ResumeReporting step("frmProperty.SetControlsState", basErrHandler::reporter());
    step(1, [&] { AccessibilityComboBoxFill(); });
}

void frmProperty::AccessibilityComboBoxFill() {
    propertyTrap("frmProperty.AccessibilityComboBoxFill", [&] {
        // The target's kind: 1 a standard module; anything else (a class,
        // a form, a document, a class module still to be made, or nothing
        // chosen yet) can have Friend members.
        bool standard = false;
        bool current = false;
        bool hasPane = false;
        const std::string text = cboModule.Text();
        const auto& vbe = basGlobal::globals().gVBE;
        hasPane = static_cast<bool>(basGlobal::activeCodePane());
        if (!ParentForm() && !text.empty() && !vb::Like(text, "<New*") &&
            basGlobal::ListFindString(cboModule, text) >= 0) {
            const auto project = vb::notNothing(vbe ? vbe->ActiveVBProject() : nullptr);
            standard = project->VBComponents()->Item(text)->Type() == vbide::vbext_ct_StdModule;
        }
        if (hasPane) current = vb::textEquals(text, basGlobal::activeModuleName());

        bool withEmpty = false, withPublic = true, withPrivate = false, withFriend = false;
        if (ParentForm()) {
            withEmpty = withPrivate = withFriend = true;
        } else if (standard) {
            withEmpty = withPrivate = hasPane && current;
        } else {
            withFriend = true;
            withEmpty = withPrivate = hasPane && current;
        }
        // Reselection goes by position: the same position may now show
        // another word, and the record's scope follows what is shown.
        const int position = cboAccessibility.ListIndex();
        cboAccessibility.Clear();
        if (withEmpty) cboAccessibility.AddItem("");
        if (withPublic) cboAccessibility.AddItem("Public");
        if (withPrivate) cboAccessibility.AddItem("Private");
        if (withFriend) cboAccessibility.AddItem("Friend");
        propertyListIndexSet(cboAccessibility, position >= 0 && position < cboAccessibility.ListCount() ? position : 0);
    });
}

// ---- the controls into the record ---------------------------------------------------

void frmProperty::cboModule_Click() {
    if (m_busy) return;
    if (!ParentForm()) ModuleProcsGet();
    SetControlsState();
}

void frmProperty::ModuleProcsGet() {
    propertyTrap("frmProperty.ModuleProcsGet", [&] {
        auto scan = std::make_shared<clsScanModule>();
        scan->init(cboModule.Text());
        m_moduleVars = scan->ModuleVars;
        m_moduleConsts = scan->ModuleConsts;
        // The procedures are those of the module the property goes into (a
        // module still to be made has none), so that a name it already has
        // is not written a second time.
        m_moduleProcs = std::make_shared<ProcDefList>();
        const auto& vbe = basGlobal::globals().gVBE;
        if (!vbe) throw vb::Error(91);
        const std::string module = vb::Trim(cboModule.Text());
        if (module.empty() || !basGlobal::ComponentExists(module)) return;
        auto component = vbe->ActiveVBProject()->VBComponents()->Item(module);
        m_moduleProcs = basGlobal::ModuleProperProcsGet(component, true);
    });
}

void frmProperty::txtName_Change() {
    if (m_writingName || m_filling) return;
    propertyTrap("txtName_Change", [&] {
        const std::string text = vb::Trim(txtName.Text());
        m_property->Name(text);
        if (!basGlobal::NameHeadKept(text, m_nameStart)) {
            m_busy = true;
            platform::ScopeGuard notBusy([&] { m_busy = false; });
            if (!m_typeChosen) {
                long scope = 0;
                std::string prefixFound;
                basGlobal::NameWithPrefix(text, "", &cboDataType, scope, false, prefixFound);
            }
        }
        m_nameStart = basGlobal::NameHead(text);
    });
}

void frmProperty::cboDataType_Click() {
    cboDataType_Change();
}

void frmProperty::cboDataType_Change() {
    propertyTrap("cboDataType_Change", [&] {
        if (ui::Screen().ActiveControl() == &cboDataType) m_typeChosen = true;
        m_property->datatype(cboDataType.Text());
        if (m_busy || m_focusPending || !m_prefixApplied) return;
        m_writingName = true;
        platform::ScopeGuard written([&] { m_writingName = false; });
        txtName.Text(basGlobal::NameWithPrefix(txtName.Text(), cboDataType.Text(), nullptr, 0, false));
        // The guard keeps the name's prefix from being read again; the
        // record still takes the name the box now shows, or the property
        // would be written under the old prefix.
        m_property->Name(vb::Trim(txtName.Text()));
    });
}

void frmProperty::cboAccessibility_Click() {
    propertyTrap("frmProperty.cboAccessibility_Click", [&] {
        const std::string shown = cboAccessibility.Text();
        m_property->AccessibleType(shown == "Public" || shown == "Private" || shown == "Friend" ? shown : "");
    });
}

void frmProperty::cboStatic_Click() {
    propertyTrap("frmProperty.cboStatic_Click", [&] {
        m_isStatic = cboStatic.ListIndex() > 0;
        m_property->IsStatic(m_isStatic);
    });
}

void frmProperty::cboAddErrorHandler_Click() {
    propertyTrap("frmProperty.cboAddErrorHandler_Click", [&] {
        m_hasErrorHandler = cboAddErrorHandler.ListIndex() > 0;
        m_property->IncludeErrorHandler(m_hasErrorHandler);
    });
}

void frmProperty::HasErrorHandler(bool v) {
    propertyTrap("frmProperty.HasErrorHandler", [&] {
        m_hasErrorHandler = v;
        if (v && cboAddErrorHandler.ListCount() > 1) propertyListIndexSet(cboAddErrorHandler, m_defaultHandler);
    });
}

void frmProperty::IsStatic(bool v) {
    propertyTrap("frmProperty.IsStatic", [&] {
        m_isStatic = v;
        propertyListIndexSet(cboStatic, v ? 1 : 0);
    });
}

void frmProperty::Accessibility(long v) {
    propertyTrap("frmProperty.Accessibility", [&] {
        m_accessibility = v;
        propertyListIndexSet(cboAccessibility, v >= 1 && v <= 3 ? static_cast<int>(v) : 0);
    });
}

// ---- confirmation -----------------------------------------------------------------

long frmProperty::dataType2Of(const std::string& dataType) const {
    if (dataType.empty()) return 0;
    const long index = basGlobal::ListFindString(cboDataType, dataType);
    return index < 0 ? 0 : cboDataType.ItemData(static_cast<int>(index));
}

void frmProperty::ErrorHandlerGet() {
    propertyTrap("frmProperty.ErrorHandlerGet", [&] {
        if (!m_hasErrorHandler) return;
        const std::string shown = cboAddErrorHandler.Text();
        m_property->ErrorHandler(basGlobal::ErrorHandlerTextGet(shown));
        m_property->ErrorHandlerFile(shown);
    });
}

std::string frmProperty::TargetModuleGet() {
    const std::string text = vb::Trim(cboModule.Text());
    if (vb::textEquals(text, "<New Class Module>")) {
        const std::string name = vb::Trim(vb::InputBox("Name of Class Module", "Quorvan"));
        if (name.empty()) return {};
        return basGlobal::ModuleCreate(name, 2, true);
    }
    if (!basGlobal::ComponentExists(text)) {
        if (vb::MsgBox("Create class module " + text + "?", vb::vbOKCancel | vb::vbQuestion) == vb::vbCancel) return {};
        return basGlobal::ModuleCreate(text, 2, true);
    }
    return text;
}

bool frmProperty::PressOK() {
    bool written = false;
    propertyTrap("PressOK", [&] {
        const std::string name = vb::Trim(txtName.Text());
        if (!ParentForm()) {
            // A name the target module has already would be written a second
            // time, which VBA refuses whatever the user answers to the
            // question below: refused here, the dialog stays open.
            ModuleProcsGet();
            std::vector<NameList> moduleNames = basGlobal::ModuleLevelScope(vb::Trim(cboModule.Text())).lists;
            moduleNames.insert(moduleNames.end(), {m_moduleProcs, m_moduleVars, m_moduleConsts});
            if (NameList(moduleNames).holds(name)) {
                basGlobal::NameUsedInModuleSay(name, vb::Trim(cboModule.Text()));
                txtName.SetFocus();
                return;
            }
        } else if (classMemberNamed(name)) {
            // Two members of one name would not compile, and the class's
            // list would keep the first property of a name and drop this one.
            basGlobal::NameUsedInModuleSay(name, vb::Trim(cboModule.Text()));
            vb::resumeNext({[&] { txtName.SetFocus(); }});
            return;
        }
        basGlobal::NameScope procedure;
        procedure.procedureOrBlock = true;
        const long answer =
            basGlobal::CheckNewNameIsOK(name, false, false, {m_moduleProcs, m_moduleVars, m_moduleConsts}, procedure);
        if (answer == vb::vbNo || answer == kPropertyNameMissing) {
            txtName.SetFocus();
            return;
        }
        if (answer == vb::vbCancel) {
            ui::Unload(*this);
            return;
        }
        if (basGlobal::ErrorHandleNameRefused(name, vb::Trim(cboModule.Text()))) {
            vb::resumeNext({[&] { txtName.SetFocus(); }});
            return;
        }
        // A type typed by hand is a type name; one of the list is taken in
        // the list's spelling, by which the procedures tell VBA's own types.
        std::string typeName;
        if (!basGlobal::TypeBoxRead(cboDataType, typeName)) {
            vb::resumeNext({[&] { cboDataType.SetFocus(); }});
            return;
        }
        m_property->datatype(typeName);
        // Without its procedures a property is its member variable alone. (A
        // property that came so, as the table copy's "Loaded", may stay so.)
        if (!m_property->GetPart() && !m_property->SetPart() &&
            !(m_edited && !m_edited->GetPart() && !m_edited->SetPart())) {
            vb::MsgBox("A property needs its procedures: please tick Get, Let/Set or both.",
                       vb::vbExclamation | vb::vbOKOnly);
            vb::resumeNext({[&] { chkGet.SetFocus(); }});
            return;
        }
        // The member variable's name is the property's with prefixes in
        // front: it too must be a name VBA takes.
        const std::string member = m_property->PrivPropVarName(typeName, m_property->Name());
        try {
            basGlobal::NameSyntaxCheck(member);
        } catch (const vb::Error&) {
            vb::MsgBox("The member variable " + member + " made from the name is " +
                           (vb::Len(member) > 255 ? "longer than the 255 characters VBA takes in a name"
                                                  : "not a name VBA takes") +
                           ".\r\nPlease choose a shorter name.",
                       vb::vbExclamation | vb::vbOKOnly);
            vb::resumeNext({[&] { txtName.SetFocus(); }});
            return;
        }
        const auto parent = ParentForm();
        // In the class the member variable must differ from every other name
        // the class declares ("Name" and "strName" both make mstrName).
        if (parent) {
            const vb::Variant model = vb::CallByName(parent, "Class", vb::VbGet);
            auto theClass = model.isObject() ? std::dynamic_pointer_cast<clsClass>(model.object()) : nullptr;
            if (const std::string clash = theClass ? theClass->LevelNameClash(m_property.get(), m_edited.get()) : "";
                !clash.empty()) {
                vb::MsgBox(clash + vb::vbCrLf + "Please choose another name.", vb::vbExclamation | vb::vbOKOnly);
                vb::resumeNext({[&] { txtName.SetFocus(); }});
                return;
            }
        }
        // The type list's category of the chosen type: an enumeration or a
        // user-defined type is passed by value (Get and Let), never with Set.
        m_property->DataType2(dataType2Of(m_property->datatype()));
        // The handler and the header come from the user's templates: one
        // that cannot go into code is said before anything is written.
        if (m_hasErrorHandler) {
            if (const std::string why = basGlobal::ErrorHandlerRefusal(cboAddErrorHandler.Text()); !why.empty()) {
                vb::MsgBox(why, vb::vbExclamation | vb::vbOKOnly);
                return;
            }
        }
        if (m_property->IncludeHeader() && basGlobal::HeaderTemplateRefused(basGlobal::kItemKindProcedure)) return;
        ErrorHandlerGet();
        // The code as it will be written keeps within VBA's limits on lines.
        m_property->ModuleName(vb::Trim(cboModule.Text()));
        if (!basGlobal::CodeLinesFit(
                basGlobal::PropMemberDeclaration(*m_property) + "\r\n" +
                    m_property->PropertyProceduresCodeCreate(m_property->GetPart(), m_property->SetPart()),
                {}, parent ? std::string() : vb::Trim(cboModule.Text())))
            return;
        // The handler's call of the error-handling procedure reaches it from
        // the module of the box (a class still being designed has no other
        // names yet).
        if (basGlobal::ErrorHandleCallRefused(
                m_property->PropertyProceduresCodeCreate(m_property->GetPart(), m_property->SetPart()),
                parent ? std::string() : vb::Trim(cboModule.Text()))) {
            vb::resumeNext({[&] { txtName.SetFocus(); }});
            return;
        }
        if (!parent) {
            if (cboModule.Text().empty()) {
                vb::MsgBox("Missing Class Module Name.", vb::vbExclamation | vb::vbOKOnly);
                return;
            }
            // The member variable the module has already serves when it is
            // a variable of the property's type; as anything else it would
            // be a second declaration of its name.
            if (basGlobal::PropMemberRefused(*m_property, vb::Trim(cboModule.Text())) ||
                basGlobal::ModuleNameConstRefused(vb::Trim(cboModule.Text()))) {
                vb::resumeNext({[&] { txtName.SetFocus(); }});
                return;
            }
            const std::string module = TargetModuleGet();
            if (module.empty()) return;
            m_property->ModuleName(module);
            // Every standalone property makes sure its module names itself,
            // whether or not "Module Constant" is ticked.
            basGlobal::ModuleNameConstEnsure(module, false);
            basGlobal::BuildPropCodeLines(m_property, m_addProcedureToEndOfModule);
        } else {
            const vb::Variant model = vb::CallByName(parent, "Class", vb::VbGet);
            auto theClass = model.isObject() ? std::dynamic_pointer_cast<clsClass>(model.object()) : nullptr;
            if (!theClass) throw vb::Error(91);
            if (!m_edited) {
                theClass->Properties()->Add(m_property);
            } else {
                const auto& p = *m_property;
                auto& e = *m_edited;
                const auto properties = theClass->Properties();
                e.Name(p.Name());
                e.AccessibleType(p.AccessibleType());
                e.datatype(p.datatype());
                e.DataType2(p.DataType2());
                e.GetPart(p.GetPart());
                e.SetPart(p.SetPart());
                e.ProcedureNameConstant(p.ProcedureNameConstant());
                e.ModuleNameConstant(p.ModuleNameConstant());
                e.IncludeErrorHandler(p.IncludeErrorHandler());
                e.ErrorHandlerFile(p.ErrorHandlerFile());
                e.ErrorHandler(p.ErrorHandler());
                e.IncludeHeader(p.IncludeHeader());
                e.IncludeHourglass(p.IncludeHourglass());
                e.Description(p.Description());
                e.IsStatic(p.IsStatic());
                // The class's list and its rows find the property by its key:
                // from now on that is the new name.
                if (properties->Items().contains(m_edited->ID())) properties->Rekey(m_edited);
            }
            vb::CallByName(parent, "PropertiesList", vb::VbMethod);
        }
        if (!name.empty()) {
            vb::Clipboard().Clear();
            vb::Clipboard().SetText(name);
        }
        if (!parent && !m_initialName.empty()) {
            const auto& vbe = basGlobal::globals().gVBE;
            std::string typed = name;
            basGlobal::NameAtCaretType(vbe ? vbe->ActiveCodePane() : nullptr, typed, false);
        }
        written = true;
    });
    return written;
}

bool frmProperty::classMemberNamed(const std::string& name) {
    const vb::Variant model = vb::CallByName(ParentForm(), "Class", vb::VbGet);
    auto theClass = model.isObject() ? std::dynamic_pointer_cast<clsClass>(model.object()) : nullptr;
    if (!theClass) return false;
    // Another member: the property being changed may keep its name.
    return theClass->MemberNamed(name, m_edited.get());
}

// ---- buttons and form events --------------------------------------------------------

void frmProperty::cmdOK_Click() {
    propertyTrap("cmdOk_Click", [&] {
        if (PressOK()) ui::Unload(*this);
    });
}

void frmProperty::cmdOKAndNew_Click() {
    vb::ResumeReporting step("frmProperty.cmdOkNew_Click", basErrHandler::reporter());
    step(1, [&] {
        m_rememberedAccessibility = cboAccessibility.ListIndex();
        m_rememberedStatic = cboStatic.ListIndex();
        m_rememberedHandler = cboAddErrorHandler.ListIndex();
    });
    if (!PressOK()) {
        m_rememberedAccessibility = m_rememberedStatic = m_rememberedHandler = -1;
        return;
    }
    // The next property is a new one: in class mode the property just
    // changed is not offered for a change again (its edit would be lost).
    step(2, [&] { initFill(ParentForm(), m_moduleName, true); });
    step(3, [&] {
        if (m_rememberedAccessibility != -1) propertyListIndexSet(cboAccessibility, m_rememberedAccessibility);
    });
    step(4, [&] {
        if (m_rememberedStatic != -1) propertyListIndexSet(cboStatic, m_rememberedStatic);
    });
    step(5, [&] {
        if (m_rememberedHandler != -1) propertyListIndexSet(cboAddErrorHandler, m_rememberedHandler);
    });
    m_rememberedAccessibility = m_rememberedStatic = m_rememberedHandler = -1;
    step(6, [&] { txtName.Text(""); });
    step(7, [&] { txtName.SetFocus(); });
}

void frmProperty::cmdCancel_Click() {
    ui::Unload(*this);
}

void frmProperty::Form_Initialize() {
    m_rememberedAccessibility = m_rememberedStatic = m_rememberedHandler = -1;
}

void frmProperty::Form_Load() {
    vb::trapSilent([&] {
        m_help = std::make_shared<clsHtmlHelpForForm>();
        m_help->init(*this, &cmdHelp, "");
    });
    m_prefixApplied = false;
    m_typeChosen = false;
}

void frmProperty::Form_Activate() {
    if (!m_focusPending) return;
    vb::trapSilent([&] { txtName.SetFocus(); });
    m_focusPending = false;
}

void frmProperty::Form_Unload() {
    m_comboExpand.reset();
    m_parent.release();
}

}  // namespace quorvix
