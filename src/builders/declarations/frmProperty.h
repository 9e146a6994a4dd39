#pragma once
// frmProperty: the property builder ("Property Builder"). The dialog keeps one
// clsProperty record equal to what its controls show and works in two modes:
//
// - standalone (no parent form): OK writes the member variable and the
//   property procedures into a module of the active project
//   (basGlobal::BuildPropCodeLines), creating a class module first when
//   asked to, and always makes sure that module declares its module-name
//   constant;
// - class mode (the class builder as parent form): OK adds the record to the
//   parent's class model (Class.Properties) or copies it into the property
//   the parent had selected for a change (SelectedProperty), then asks the
//   parent to refresh its list (PropertiesList). Nothing is written into the
//   project.
//
// Callers reach it by member name: the form opener calls init with no
// argument, the class builder with itself and its class name; the type-ahead
// calls cboDataType_Click and cboModule_Click after a completion.
//
// Writing a control from code raises its Click/Change at once, as in VB; the
// flags busy, writing name and filling keep those events from re-entering the
// name and prefix logic while the dialog itself writes.

#include <memory>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "src/model/ModelLists.h"
#include "src/model/ParentForm.h"

namespace quorvix {

class clsComboExpand;
class clsHtmlHelpForForm;
class clsProperty;

class frmProperty : public ui::Form {
public:
    frmProperty();
    ~frmProperty() override;

    // Fills the dialog. parentForm: the class builder (class mode) or null
    // (standalone); moduleName: the only module offered (the class builder
    // passes its class name), "" for every module of the project. Errors are
    // reported ("frmProperty.Init"), step by step; 383 is passed over.
    void init(const vb::ObjectPtr& parentForm = nullptr, const std::string& moduleName = {});

    // The parent form; a second Set while one is held is ignored.
    const vb::ObjectPtr& ParentForm() const { return m_parent.get(); }
    void ParentForm(const vb::ObjectPtr& parent) { m_parent.set(parent); }
    // True: the procedures go to the end of the target module. Kept across
    // openings (the code explorer sets it on an instance of its own).
    void AddProcedureToEndOfModule(bool v) { m_addProcedureToEndOfModule = v; }
    bool HasErrorHandler() const { return m_hasErrorHandler; }
    void HasErrorHandler(bool v);
    bool IsStatic() const { return m_isStatic; }
    void IsStatic(bool v);
    // 1 "Public", 2 "Private", 3 "Friend", 0 other: selects that position of
    // the accessibility list (positions, not texts).
    long Accessibility() const { return m_accessibility; }
    void Accessibility(long v);

    // Public event handlers (the type-ahead calls them by name).
    void cboDataType_Change();
    void cboDataType_Click();
    void cboModule_Click();

    // The record the dialog keeps (ours: what the controls show).
    const std::shared_ptr<clsProperty>& Property() const { return m_property; }

    // Controls, in tab order.
    ui::Label& lblName = add<ui::Label>("lblName", [](ui::Label& c) {
        c.Caption("&Name");
        c.Move(120, 120, 1400, 255);
    });
    ui::TextBox& txtName = add<ui::TextBox>("txtName", [](ui::TextBox& c) { c.Move(1560, 120, 3135, 315); });
    ui::Label& lblDataType = add<ui::Label>("lblDataType", [](ui::Label& c) {
        c.Caption("&Value Type");
        c.Move(120, 540, 1400, 255);
    });
    ui::ComboBox& cboDataType = add<ui::ComboBox>("cboDataType", [](ui::ComboBox& c) { c.Move(1560, 540, 3135, 315); });
    ui::Label& lblModule = add<ui::Label>("lblModule", [](ui::Label& c) {
        c.Caption("&Module");
        c.Move(120, 960, 1400, 255);
    });
    ui::ComboBox& cboModule = add<ui::ComboBox>("cboModule", [](ui::ComboBox& c) { c.Move(1560, 960, 3135, 315); });
    ui::Label& lblAccess = add<ui::Label>("lblAccess", [](ui::Label& c) {
        c.Caption("&Accessibility");
        c.Move(120, 1380, 1400, 255);
    });
    ui::ComboBox& cboAccessibility = add<ui::ComboBox>("cboAccessibility", [](ui::ComboBox& c) {
        c.Style(ui::vbComboDropdownList);
        c.Move(1560, 1380, 1455, 315);
    });
    ui::Label& lblStatic = add<ui::Label>("lblStatic", [](ui::Label& c) {
        c.Caption("&Static");
        c.Move(3120, 1380, 600, 255);
    });
    ui::ComboBox& cboStatic = add<ui::ComboBox>("cboStatic", [](ui::ComboBox& c) {
        c.Style(ui::vbComboDropdownList);
        c.Move(3720, 1380, 975, 315);
    });
    ui::Frame& fraProp = add<ui::Frame>("fraProp", [](ui::Frame& c) {
        c.Caption("Property");
        c.Move(120, 1800, 1800, 1095);
    });
    ui::CheckBox& chkGet = add<ui::CheckBox>(fraProp, "chkGet", [](ui::CheckBox& c) {
        c.Caption("Ge&t");
        c.Value(ui::vbChecked);
        c.Move(120, 300, 1500, 255);
    });
    ui::CheckBox& chkSet = add<ui::CheckBox>(fraProp, "chkSet", [](ui::CheckBox& c) {
        c.Caption("&Let/Set");
        c.Value(ui::vbChecked);
        c.Move(120, 660, 1500, 255);
    });
    ui::Frame& fraFeatures = add<ui::Frame>("fraFeatures", [](ui::Frame& c) {
        c.Caption("Options");
        c.Move(2040, 1800, 2655, 1575);
    });
    ui::CheckBox& chkAddModuleConstant = add<ui::CheckBox>(fraFeatures, "chkAddModuleConstant", [](ui::CheckBox& c) {
        c.Caption("Mod&ule Constant");
        c.Move(120, 300, 2400, 255);
    });
    ui::CheckBox& chkAddProcedureConstant =
        add<ui::CheckBox>(fraFeatures, "chkAddProcedureConstant", [](ui::CheckBox& c) {
            c.Caption("Pro&cedure Constant");
            c.Move(120, 600, 2400, 255);
        });
    ui::CheckBox& chkAddHourglass = add<ui::CheckBox>(fraFeatures, "chkAddHourglass", [](ui::CheckBox& c) {
        c.Caption("Hour&glass");
        c.Value(ui::vbUnchecked);
        c.Move(120, 900, 2400, 255);
    });
    ui::CheckBox& chkAddHeader = add<ui::CheckBox>(fraFeatures, "chkAddHeader", [](ui::CheckBox& c) {
        c.Caption("&Header");
        c.Value(ui::vbUnchecked);
        c.Move(120, 1200, 2400, 255);
    });
    ui::Label& lblAddErrorHandler = add<ui::Label>("lblAddErrorHandler", [](ui::Label& c) {
        c.Caption("&Error Handler");
        c.Move(120, 3480, 1400, 255);
    });
    ui::ComboBox& cboAddErrorHandler = add<ui::ComboBox>("cboAddErrorHandler", [](ui::ComboBox& c) {
        c.Style(ui::vbComboDropdownList);
        c.Move(1560, 3480, 3135, 315);
    });
    ui::Label& lblDescription = add<ui::Label>("lblDescription", [](ui::Label& c) {
        c.Caption("&Description");
        c.Move(120, 3900, 1400, 255);
    });
    ui::TextBox& txtDescription =
        add<ui::TextBox>("txtDescription", [](ui::TextBox& c) { c.Move(1560, 3900, 3135, 315); });
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK", [](ui::CommandButton& c) {
        c.Caption("OK");
        c.Default(true);
        c.Move(120, 4440, 1095, 375);
    });
    ui::CommandButton& cmdOKAndNew = add<ui::CommandButton>("cmdOKAndNew", [](ui::CommandButton& c) {
        c.Caption("OK && Ne&w");
        c.Move(1290, 4440, 1095, 375);
    });
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", [](ui::CommandButton& c) {
        c.Caption("Cancel");
        c.Cancel(true);
        c.Move(2460, 4440, 1095, 375);
    });
    ui::CommandButton& cmdHelp = add<ui::CommandButton>("cmdHelp", [](ui::CommandButton& c) {
        c.Caption("Help");
        c.Move(3600, 4440, 1095, 375);
    });

    void cmdOK_Click();
    void cmdOKAndNew_Click();
    void cmdCancel_Click();

private:
    void Form_Initialize();
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void FormLoad();
    void GetOptions();
    void LoadCombos();
    void SetControlsState();
    void AccessibilityComboBoxFill();
    void ModuleProcsGet();
    void ErrorHandlerGet();
    bool PressOK();
    // In class mode: a property (other than the one being changed) or a
    // method of the class has the name.
    bool classMemberNamed(const std::string& name);
    // The module that receives the property ("" when there is none: the
    // developer declined or gave no name).
    std::string TargetModuleGet();
    // The type list entry's category for the record's data type (0 when the
    // list holds no such entry).
    long dataType2Of(const std::string& dataType) const;
    void txtName_Change();
    void cboAccessibility_Click();
    void cboStatic_Click();
    void cboAddErrorHandler_Click();
    void initFill(const vb::ObjectPtr& parentForm, const std::string& moduleName, bool ignoreSelected);

    ParentFormSlot m_parent;
    std::string m_moduleName;
    bool m_addProcedureToEndOfModule = false;
    std::shared_ptr<clsProperty> m_property;
    std::shared_ptr<clsProperty> m_edited;
    std::shared_ptr<ProcDefList> m_moduleProcs;
    std::shared_ptr<VariableList> m_moduleVars;
    std::shared_ptr<ConstantList> m_moduleConsts;
    std::string m_initialName;
    std::string m_nameStart;
    bool m_focusPending = false;
    bool m_busy = false;
    bool m_writingName = false;
    bool m_filling = false;
    bool m_prefixApplied = false;
    bool m_typeChosen = false;
    long m_accessibility = 0;
    std::string m_handlerSetting;
    int m_defaultHandler = 0;
    bool m_hasErrorHandler = false;
    bool m_isStatic = false;
    int m_rememberedAccessibility = -1;
    int m_rememberedStatic = -1;
    int m_rememberedHandler = -1;
    std::unique_ptr<clsComboExpand> m_comboExpand;
    std::shared_ptr<clsHtmlHelpForForm> m_help;
};

}  // namespace quorvix
