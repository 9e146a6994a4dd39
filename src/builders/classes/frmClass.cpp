#include "src/builders/classes/frmClass.h"

#include <vector>

#include "platform/vb/Collection.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/PropertyMembers.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/clsHtmlHelpForForm.h"
#include "src/builders/declarations/frmProcedure.h"
#include "src/builders/declarations/frmProperty.h"
#include "src/buildmodels/clsClass.h"
#include "src/buildmodels/clsProcedure.h"
#include "src/buildmodels/clsProperty.h"
#include "src/buildmodels/colProcedures.h"
#include "src/buildmodels/colProperties.h"
#include "src/editor/basGlobal_checks.h"
#include "src/editor/basGlobal_errcode.h"
#include "src/editor/basGlobal_names.h"
#include "src/model/StatementPlace.h"

namespace quorvix {

namespace {

// Errors of the handlers are reported with the handler's name alone; the
// dialog stays open with the state reached so far.
bool frmClassTrap(const std::string& source, const std::function<void()>& fn) {
    return vb::trapReport(source, basErrHandler::reporter(), fn);
}

// The selected row's position (1-based), 0 when none is selected.
long frmClassSelectedPosition(ui::ListView& list) {
    for (auto& item : list.ListItems())
        if (item.Selected()) return item.Index();
    return 0;
}

// The selected row, or nullptr.
vb::Ptr<ui::ListItem> frmClassSelectedRow(ui::ListView& list) {
    const long position = frmClassSelectedPosition(list);
    return position ? &list.ListItems().Item(position) : nullptr;
}

void frmClassColumnsSet(ui::ListView& list, const std::vector<std::pair<const char*, double>>& columns) {
    list.ListItems().Clear();
    list.ColumnHeaders().Clear();
    for (const auto& [text, width] : columns) list.ColumnHeaders().Add({}, {}, text, width);
}

// Selects the row at a remembered position when it still exists.
void frmClassReselect(ui::ListView& list, long position) {
    if (position >= 1 && position <= list.ListItems().Count()) list.ListItems().Item(position).Selected(true);
}

}  // namespace

frmClass::frmClass() : ui::Form("frmClass") {
    designForm([this] {
        Caption("Class Builder");
        Width(6615);
        Height(5250);
        BorderStyle(ui::vbFixedDialog);
    });
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](int& cancel) { Form_Unload(cancel); });
    TabMain.Click.connect([this] { TabMain_Click(); });
    txtClassName.Change.connect([this] { txtClassName_Change(); });
    txtColClassName.Change.connect([this] { txtColClassName_Change(); });
    txtDescription.Change.connect([this] { txtDescription_Change(); });
    // Enter in the description starts a new line instead of pressing OK.
    txtDescription.GotFocus.connect([this] { cmdCreate.Default(false); });
    txtDescription.LostFocus.connect([this] { cmdCreate.Default(true); });
    chkMakeColClass.Click.connect([this] { chkMakeColClass_Click(); });
    cmdFromTable.Click.connect([this] { cmdFromTable_Click(); });
    cmdNewProp.Click.connect([this] { cmdNewProp_Click(); });
    cmdEditProp.Click.connect([this] { cmdEditProp_Click(); });
    cmdDelProp.Click.connect([this] { cmdDelProp_Click(); });
    cmdNewMethod.Click.connect([this] { cmdNewMethod_Click(); });
    cmdEditMethod.Click.connect([this] { cmdEditMethod_Click(); });
    cmdDelMethod.Click.connect([this] { cmdDelMethod_Click(); });
    cmdCreate.Click.connect([this] { cmdCreate_Click(); });
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });
    // A click on a row comes as ItemClick before the list's Click; a click on
    // the empty area only as Click. The double-click that follows decides
    // between Change and New by it.
    for (auto* list : {&lvProperties, &lvMethods}) {
        list->ItemClick.connect([this](ui::ListItem&) { m_itemHit = true; });
        list->Click.connect([this] {
            m_clickOnItem = m_itemHit;
            m_itemHit = false;
        });
    }
    lvProperties.DblClick.connect([this] { lvProperties_DblClick(); });
    lvMethods.DblClick.connect([this] { lvMethods_DblClick(); });

    // What the property and procedure builders read and call by name.
    vb::registerGet(*this, "Class", [this] { return vb::ObjectPtr(Class()); });
    vb::registerGet(*this, "SelectedProperty", [this] {
        return m_selectedProperty ? vb::Variant(vb::ObjectPtr(m_selectedProperty)) : vb::Variant(nullptr);
    });
    vb::registerGet(*this, "SelectedMethod", [this] {
        return m_selectedMethod ? vb::Variant(vb::ObjectPtr(m_selectedMethod)) : vb::Variant(nullptr);
    });
    RegisterMember(
        "init", vb::VbMethod,
        [this](std::vector<vb::Variant>&) {
            init();
            return vb::Variant();
        },
        0, 1);
    RegisterSub("PropertiesList", [this] { PropertiesList(); });
    RegisterSub("MethodsList", [this] { MethodsList(); });
}

frmClass::~frmClass() = default;

// ---- loading ----------------------------------------------------------------------

void frmClass::Form_Load() {
    m_selectedProperty.reset();
    m_selectedMethod.reset();
    m_itemHit = m_clickOnItem = m_isChanged = m_isCreated = false;
    m_table = {};
    frmClassTrap("Form_Load", [&] {
        cmdFromTable.Enabled(basGlobal::globals().HostAccessApp != nullptr);
        m_help = std::make_shared<clsHtmlHelpForForm>();
        m_help->init(*this, &cmdHelp, "");
        m_class = std::make_shared<clsClass>();
        TabMain_Click();
        lvSetUp();
    });
}

void frmClass::lvSetUp() {
    frmClassTrap("lvSetUp", [&] {
        frmClassColumnsSet(lvProperties, {{"Name", 1600}, {"Data Type", 1600}, {"Accessibility", 1600}});
        frmClassColumnsSet(lvMethods,
                           {{"Name", 1250}, {"ReturnType", 1300}, {"Accessibility", 1200}, {"Arguments", 1200}});
    });
}

void frmClass::TabMain_Click() {
    frmClassTrap("TabMain_Click", [&] {
        vb::Ptr<const ui::Tab> selected = TabMain.SelectedItem();
        const long chosen = selected ? selected->Index() : 0;
        for (long i = 1; i <= TabMain.Tabs().Count(); ++i) fraMain(static_cast<int>(i - 1)).Visible(i == chosen);
    });
}

// ---- typing -----------------------------------------------------------------------

void frmClass::txtClassName_Change() {
    const std::string name = vb::Trim(txtClassName.Text());
    if (m_class) m_class->Name(name);
    // Every change of the class name proposes the collection name again,
    // also over the user's own edit of it.
    if (txtColClassName.Enabled()) txtColClassName.Text(name + "s");
    markChanged();
}

void frmClass::txtColClassName_Change() {
    if (m_class) m_class->CollectionClassName(vb::Trim(txtColClassName.Text()));
    markChanged();
}

void frmClass::txtDescription_Change() {
    if (m_class) m_class->Description(txtDescription.Text());
    markChanged();
}

void frmClass::chkMakeColClass_Click() {
    const bool ticked = chkMakeColClass.Value() == ui::vbChecked;
    txtColClassName.Enabled(ticked);
    lblColClassName.Enabled(ticked);
    txtColClassName.Text(ticked ? vb::Trim(txtClassName.Text()) + "s" : std::string());
    if (m_class) m_class->MakeCollectionClass(ticked);
    markChanged();
}

// ---- members ----------------------------------------------------------------------

void frmClass::cmdFromTable_Click() {
    if (!m_class) return;
    // The copy does not count as input of the user's own: closing right
    // after it asks nothing. A copy that stopped on a name the class has
    // already keeps what it added, so the list is rebuilt either way.
    frmClassFromTable::cmdFromTable_Click(*m_class, m_table, this);
    PropertiesList();
}

void frmClass::propertyBuilderOpen(bool owned) {
    auto& builder = ui::defaultInstance<frmProperty>();
    builder.init(shared_from_this(), vb::Trim(txtClassName.Text()));
    builder.Show(basGlobal::globals().gFormShowStyle, owned ? this : nullptr);
}

void frmClass::methodBuilderOpen() {
    auto& builder = ui::defaultInstance<frmProcedure>();
    builder.init(true);
    builder.Show(basGlobal::globals().gFormShowStyle, this);
}

void frmClass::cmdNewProp_Click() {
    frmClassTrap("cmdNewProp_Click", [&] {
        m_selectedProperty.reset();
        propertyBuilderOpen(true);
        markChanged();
    });
}

void frmClass::cmdEditProp_Click() {
    frmClassTrap("cmdEditProp_Click", [&] {
        if (lvProperties.ListItems().Count() == 0) return;
        if (vb::Ptr<ui::ListItem> row = frmClassSelectedRow(lvProperties)) {
            m_selectedProperty = m_class->Properties()->Item(vb::CStr(row->Tag()));
            propertyBuilderOpen(false);
        }
        markChanged();
    });
}

void frmClass::cmdNewMethod_Click() {
    frmClassTrap("cmdNewMethod_Click", [&] {
        m_selectedMethod.reset();
        methodBuilderOpen();
        markChanged();
    });
}

void frmClass::cmdEditMethod_Click() {
    frmClassTrap("cmdEditMethod_Click", [&] {
        if (lvMethods.ListItems().Count() == 0) return;
        if (vb::Ptr<ui::ListItem> row = frmClassSelectedRow(lvMethods)) {
            m_selectedMethod = m_class->Methods()->Item(vb::CStr(row->Tag()));
            methodBuilderOpen();
        }
        markChanged();
    });
}

bool frmClass::memberDelete(ui::ListView& list, bool properties) {
    if (list.ListItems().Count() == 0) return false;
    if (vb::Ptr<ui::ListItem> row = frmClassSelectedRow(list)) {
        if (vb::MsgBox("Delete '" + row->Text() + "'?", vb::vbYesNo | vb::vbQuestion) == vb::vbNo) return false;
        const std::string key = vb::CStr(row->Tag());
        if (properties)
            m_class->Properties()->Remove(key);
        else
            m_class->Methods()->Remove(key);
    }
    return true;
}

void frmClass::cmdDelProp_Click() {
    frmClassTrap("cmdDelProp_Click", [&] {
        if (!memberDelete(lvProperties, true)) return;
        PropertiesList();
        markChanged();
    });
}

void frmClass::cmdDelMethod_Click() {
    frmClassTrap("cmdDelMethod_Click", [&] {
        if (!memberDelete(lvMethods, false)) return;
        MethodsList();
        markChanged();
    });
}

void frmClass::lvProperties_DblClick() {
    frmClassTrap("lvProperties_DblClick", [&] {
        if (m_clickOnItem)
            cmdEditProp_Click();
        else
            cmdNewProp_Click();
        if (vb::Ptr<ui::ListItem> row = frmClassSelectedRow(lvProperties)) row->Selected(false);
        m_clickOnItem = false;
    });
}

void frmClass::lvMethods_DblClick() {
    frmClassTrap("lvMethods_DblClick", [&] {
        if (m_clickOnItem)
            cmdEditMethod_Click();
        else
            cmdNewMethod_Click();
        if (vb::Ptr<ui::ListItem> row = frmClassSelectedRow(lvMethods)) row->Selected(false);
        m_clickOnItem = false;
    });
}

// ---- lists ------------------------------------------------------------------------

void frmClass::PropertiesList() {
    frmClassTrap("PropertiesList", [&] {
        const long position = frmClassSelectedPosition(lvProperties);
        lvProperties.ListItems().Clear();
        if (!m_class) return;
        for (const auto& property : *m_class->Properties()) {
            auto& row = lvProperties.ListItems().Add({}, {}, property->Name());
            row.SubItems(1, property->datatype());
            row.SubItems(2, property->AccessibleType());
            row.Tag(vb::Variant(property->ID()));
        }
        frmClassReselect(lvProperties, position);
    });
}

void frmClass::MethodsList() {
    frmClassTrap("MethodsList", [&] {
        const long position = frmClassSelectedPosition(lvMethods);
        lvMethods.ListItems().Clear();
        if (!m_class) return;
        for (const auto& method : *m_class->Methods()) {
            auto& row = lvMethods.ListItems().Add({}, {}, method->Name());
            row.SubItems(1, method->ReturnValueType());
            row.SubItems(2, method->AccessibleType());
            row.SubItems(3, method->GetArgString(0));
            row.Tag(vb::Variant(method->ID()));
        }
        frmClassReselect(lvMethods, position);
    });
}

// ---- OK and closing ---------------------------------------------------------------

void frmClass::nameBoxFocus(ui::TextBox& box) {
    // OK is on every page but the names are on the first: a box on a hidden
    // page cannot take the focus, so that page comes forward.
    if (!fraMain(0).Visible()) TabMain.SelectedItem(&TabMain.Tabs().Item(1));
    box.SetFocus();
}

int frmClass::nameCheck(ui::TextBox& box, const std::vector<NameList>& lists,
                        const std::vector<std::string>& alsoTaken) {
    const std::string name = vb::Trim(box.Text());
    // A module's name: a reserved word VBA takes elsewhere (Property, as an
    // argument's) names no module, and is refused without the question
    // whose Yes the editor would refuse.
    basGlobal::NameScope module;
    module.procedureOrBlock = true;
    // A name the editor would refuse for the module (one a module, the
    // project or a reference has, compared without regard to case) is
    // refused before any question: a Yes could not keep it.
    if (basGlobal::NameRefusal(name).empty() && basGlobal::ComponentNameRefused(name, alsoTaken)) {
        nameBoxFocus(box);
        return 1;
    }
    const long answer = basGlobal::CheckNewNameIsOK(name, false, true, lists, module);
    if (answer == vb::vbCancel) {
        ui::Unload(*this);
        return 2;
    }
    if (answer == vb::vbNo || answer == basGlobal::kNameMissing) {
        nameBoxFocus(box);
        return 1;
    }
    // Kept or passed: the editor has the last word on a module's name, and it
    // compares without regard to case ("clsorder" beside "clsOrder").
    if (basGlobal::ComponentNameRefused(name, alsoTaken)) {
        nameBoxFocus(box);
        return 1;
    }
    return 0;
}

void frmClass::cmdCreate_Click() {
    frmClassTrap("cmdCreate_Click", [&] {
        // The dialog opens without a project (it needs no code window); the
        // class has nowhere to go until one is open. What was typed stays.
        const auto project = basGlobal::globals().gVBE ? basGlobal::globals().gVBE->ActiveVBProject() : nullptr;
        if (!project) {
            vb::MsgBox("No project is open. Open the project the class goes into, then press OK again.",
                       vb::vbExclamation | vb::vbOKOnly);
            return;
        }
        // The table's methods are added once for one table choice, also when
        // OK is pressed again after a refused name.
        if (!m_table.TableProperties.empty() && !m_table.TableFields.empty()) {
            frmClassFromTable::MethodsFromTable(*m_class, m_table);
            m_table.TableFields.clear();
            m_table.TableProperties.clear();
            MethodsList();
        }
        if (nameCheck(txtClassName) != 0) return;
        if (chkMakeColClass.Value() == ui::vbChecked) {
            // The class about to be added is no component yet: a collection
            // named like it would be refused by the editor and keep the
            // editor's own name, so the check asks about it too.
            vb::Collection<std::shared_ptr<clsClass>> theClass;
            theClass.Add(m_class, m_class->Name());
            if (nameCheck(txtColClassName, {NameList(theClass)}, {m_class->Name()}) != 0) return;
        }
        // Every name the class declares is its own: two properties whose
        // member variables come out alike, say, would not compile.
        if (const std::string clash = m_class->LevelNameClash(); !clash.empty()) {
            vb::MsgBox(clash + vb::vbCrLf + "Please change one of them.", vb::vbExclamation | vb::vbOKOnly);
            return;
        }
        // The class as it will be written keeps within VBA's limits on lines
        // (a description of one long word in the header, say).
        if (!basGlobal::CodeLinesFit(m_class->GenerateCode())) return;
        // No method or property of the class hides a library's name its code
        // uses (a method Err beside a handler's Err.Number, a property Nz
        // beside Load's Nz(...)).
        if (const std::string why = LibraryNameHiddenRefusal(m_class->GenerateCode()); !why.empty()) {
            vb::MsgBox(why, vb::vbExclamation | vb::vbOKOnly);
            return;
        }
        // Its handlers' call of the error-handling procedure reaches it.
        if (basGlobal::ErrorHandleCallRefused(m_class->GenerateCode(), m_class->Name())) return;
        // Code goes in only while nothing runs: the dialog keeps what was
        // typed for an OK once the code has stopped.
        if (project->Mode() != vbide::vbext_vm_Design) {
            vb::MsgBox("A class can be added only in design mode. End the running code, then press OK again.",
                       vb::vbExclamation | vb::vbOKOnly);
            return;
        }
        // The model reports its own failures; the dialog stays open with the
        // input when nothing was written.
        if (!m_class->Create(project)) return;
        m_isCreated = true;
        ui::Unload(*this);
    });
}

void frmClass::cmdCancel_Click() {
    ui::Unload(*this);
}

void frmClass::Form_Unload(int& cancel) {
    if (m_isChanged && !m_isCreated &&
        vb::MsgBox("Would you like to close the form without saving changes?", vb::vbYesNo | vb::vbQuestion) ==
            vb::vbNo) {
        cancel = 1;
        return;
    }
    m_help.reset();
}

}  // namespace quorvix
