#pragma once
// frmArgument: the argument builder, the child of the procedure builder that
// declares one argument of the procedure being built: name, type, ByVal or
// ByRef, Optional with a default value, Array, ParamArray. On OK it adds the
// argument to ParentForm.Procedure.Arguments and asks the parent to list its
// arguments again (ArgumentsList); it writes no code. Both are reached by
// member name on the parent (src/model/ParentForm.h).
//
// The procedure builder makes one instance at its first "new argument" and
// keeps it while it is open: between arguments the dialog is hidden, never
// unloaded. Closing it (Cancel, Esc, the control box) is turned into a reset
// and a hide, so its scans and its type list survive; only the parent's
// unload, which hides it first, lets it go.
//
// The check boxes keep VBA's rules for an argument (an Optional one is no
// array, a ParamArray is a ByRef array without a default ...). Their handlers
// run on every change of a tick, also a tick another handler sets, so they
// chain: ticking ParamArray ticks Array, which runs Array's handling first.
//
// As a parent itself it offers the scans of the active module and of the
// procedure at the caret (ModuleVars ... ProcConsts) to the constant builder
// it opens for "<New Constant>", and takes that builder's ArgInsert (one
// argument: the constant's name becomes the default value) and AddNewConst
// (accepted and ignored).

#include <memory>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vb/Object.h"
#include "src/model/ModelLists.h"

namespace quorvix {

class clsProcedure;
class clsComboExpand;
class clsHtmlHelpForForm;

class frmArgument : public ui::Form {
public:
    frmArgument();
    ~frmArgument() override;

    // The procedure builder (a plain variable: every assignment counts). Set
    // before the dialog loads.
    vb::ObjectPtr ParentForm;
    // The scans of the active module and of the procedure at the caret.
    std::shared_ptr<VariableList> ModuleVars;
    std::shared_ptr<ConstantList> ModuleConsts;
    std::shared_ptr<ProcDefList> ModuleProcs;
    std::shared_ptr<VariableList> ProcVars;
    std::shared_ptr<ConstantList> ProcConsts;

    // The constant builder's answer: the default value becomes the text.
    void ArgInsert(const std::string& vstrArg);
    // True when "By&Val" is chosen; Let chooses ByVal or ByRef (the option's
    // click handling runs).
    bool chkByVal() const;
    void chkByVal(bool v);
    // Enables or disables both option buttons.
    void chkByVal_Enabled(bool v);
    // The builder's answer to a chosen data type (the same as typing it).
    void cboDataType_Click();

    ui::Label& lblName = add<ui::Label>("lblName", [](ui::Label& c) {
        c.Caption("&Name");
        c.Move(120, 120, 1200, 255);
    });
    ui::TextBox& txtName = add<ui::TextBox>("txtName", [](ui::TextBox& c) { c.Move(1380, 120, 3015, 315); });
    ui::Label& lblDataType = add<ui::Label>("lblDataType", [](ui::Label& c) {
        c.Caption("&Type");
        c.Move(120, 540, 1200, 255);
    });
    ui::ComboBox& cboDataType = add<ui::ComboBox>("cboDataType", [](ui::ComboBox& c) { c.Move(1380, 540, 3015, 315); });
    ui::Frame& fraByValByRef = add<ui::Frame>("fraByValByRef", [](ui::Frame& c) {
        c.Caption("");
        c.Move(120, 960, 4275, 495);
    });
    ui::PictureBox& picByValByRef =
        add<ui::PictureBox>(fraByValByRef, "picByValByRef", [](ui::PictureBox& c) { c.Move(60, 150, 4095, 300); });
    ui::ControlArray<ui::OptionButton>& optByVal =
        addArray<ui::OptionButton>(picByValByRef, "optByVal", {0, 1}, [](ui::OptionButton& c, int index) {
            c.Caption(index == 0 ? "By&Val" : "By&Ref");
            c.Value(index == 1);
            c.Move(index == 0 ? 0 : 1500, 0, 1300, 255);
        });
    ui::CheckBox& chkOptional = add<ui::CheckBox>("chkOptional", [](ui::CheckBox& c) {
        c.Caption("&Optional");
        c.Move(120, 1560, 1500, 255);
    });
    ui::Label& lblDefaultValue = add<ui::Label>("lblDefaultValue", [](ui::Label& c) {
        c.Caption("&Default Value");
        c.Enabled(false);
        c.Move(120, 1920, 1200, 255);
    });
    ui::ComboBox& cboDefaultValue = add<ui::ComboBox>("cboDefaultValue", [](ui::ComboBox& c) {
        c.Enabled(false);
        c.Move(1380, 1920, 3015, 315);
    });
    ui::CheckBox& chkArray = add<ui::CheckBox>("chkArray", [](ui::CheckBox& c) {
        c.Caption("&Array");
        c.Move(120, 2340, 1500, 255);
    });
    ui::CheckBox& chkParamArray = add<ui::CheckBox>("chkParamArray", [](ui::CheckBox& c) {
        c.Caption("&ParamArray");
        c.Move(1740, 2340, 1500, 255);
    });
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK", [](ui::CommandButton& c) {
        c.Caption("OK");
        c.Default(true);
        c.Move(120, 2820, 1000, 375);
    });
    ui::CommandButton& cmdOKAndNew = add<ui::CommandButton>("cmdOKAndNew", [](ui::CommandButton& c) {
        c.Caption("OK && Ne&w");
        c.Move(1200, 2820, 1200, 375);
    });
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", [](ui::CommandButton& c) {
        c.Caption("Cancel");
        c.Cancel(true);
        c.Move(2480, 2820, 1000, 375);
    });
    ui::CommandButton& cmdHelp = add<ui::CommandButton>("cmdHelp", [](ui::CommandButton& c) {
        c.Caption("Help");
        c.Move(3560, 2820, 835, 375);
    });

private:
    void registerMembers();
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_Unload();

    void InitVariables();
    bool PressOK();
    void ControlsReset();
    void ArgumentStateCheck();
    // With nothing ticked: the boxes enabled as at loading, then the limits
    // of the procedure's other arguments applied again.
    void LimitsRenew();
    void DefaultValuesFill(const std::string& selectText);
    void NamePrefixApply();
    void ReferencesRelease();
    // The parent's model, read by name (null when there is none).
    std::shared_ptr<clsProcedure> parentProcedure() const;

    void txtName_Change();
    void txtName_GotFocus();
    void cboDataType_Change();
    void optByVal_Click(int index);
    void chkOptional_Click();
    void chkArray_Click();
    void chkParamArray_Click();
    void cboDefaultValue_Click();
    void cboDefaultValue_DropDown();
    void cmdOK_Click();
    void cmdOKAndNew_Click();
    void cmdCancel_Click();

    bool m_autoPrefix = true;
    bool m_typeChosen = false;
    std::string m_nameHead;
    bool m_prefixBusy = false;
    bool m_settingByVal = false;
    bool m_constInserted = false;
    bool m_firstActivation = false;
    std::shared_ptr<clsComboExpand> m_comboExpand;
    std::shared_ptr<clsHtmlHelpForForm> m_help;
};

}  // namespace quorvix
