#pragma once
// frmProcedure: the procedure builder. The developer declares one Sub or
// Function (name, target module, accessibility, Static, return type,
// description, arguments) and the pieces generated around it (error handler,
// header, busy cursor, name constants, return line, one argument a line).
//
// Two modes, chosen by init:
// - standalone ("Procedure Builder"): the menu's shared instance (the form
//   opener calls init by member name) or the code explorer's own instance;
//   OK writes the procedure into a module of the active project;
// - class mode ("Method Builder"): the class builder opens it for a new
//   method or its SelectedMethod; OK hands the method to the class model
//   (Class.Methods) and refreshes the class builder's list. The class builder
//   is reached by name: its default instance through basGlobal's formMake
//   ("frmClass"), members SelectedMethod, Class, MethodsList, and its controls
//   txtClassName and lvMethods.
//
// Each argument is made in the argument builder (frmArgument), one instance
// kept from the first "new argument" until this dialog unloads. It reads
// Procedure and calls ArgumentsList by member name, as a child of the parent
// form protocol (src/model/ParentForm.h).
//
// While the dialog selects list entries itself the loading flag is up, so the
// lists' Click handlers leave those selections alone. The ticks of "Add
// Return Statement" and "Arguments on Separate Line" are remembered only when
// the developer changes them with the mouse (a MouseDown before the Click):
// ticks set by the dialog, or by the space bar, do not count.

#include <memory>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace quorvix {

class clsProcedure;
class clsComboExpand;
class clsHtmlHelpForForm;
class frmArgument;

class frmProcedure : public ui::Form {
public:
    frmProcedure();
    ~frmProcedure() override;

    // The procedure (or method) being built; a new one at every init.
    std::shared_ptr<clsProcedure> Procedure;
    // Class mode.
    bool mfIsMethod = false;

    // Set by a caller before init (the code explorer): the procedure goes
    // after the module's last line instead of before its first procedure.
    void AddProcedureToEndOfModule(bool v) { m_toEndOfModule = v; }
    // The caret into the new procedure afterwards (no caller sets it).
    void SetCursorToProcedure(bool v) { m_setCursor = v; }
    bool HasErrorHandler() const { return m_hasErrorHandler; }
    void HasErrorHandler(bool v);
    bool IsStatic() const { return m_isStatic; }
    void IsStatic(bool v);
    // 0 none, 1 Public, 2 Private, 3 Friend. Let selects the entry only; the
    // model's AccessibleType is left as it is.
    long Accessibility() const { return m_accessibility; }
    void Accessibility(long v);

    // Prepares one opening; a failing step is reported and the next one runs.
    void init(bool fIsMethod = false);
    // Lists the model's arguments in Number order and selects entry lngIndex
    // (0-based) when the list has that many.
    void ArgumentsList(long lngIndex);
    // The option defaults of the mode from the settings, onto the controls.
    void GetOptions();
    // The builder's answer to a chosen target module (accessibility list and
    // the module-constant box); the type-ahead calls it by name.
    void cboModule_Click();

    // How often init ran.
    int initCalls = 0;
    // The argument builder while it exists (between the first new argument
    // and the unload).
    const std::shared_ptr<frmArgument>& argumentDialog() const { return m_argumentForm; }

    ui::Label& lblName = add<ui::Label>("lblName", [](ui::Label& c) {
        c.Caption("&Name");
        c.Move(120, 120, 1500, 255);
    });
    ui::TextBox& txtName = add<ui::TextBox>("txtName", [](ui::TextBox& c) { c.Move(1680, 120, 3615, 315); });
    ui::Label& lblModule = add<ui::Label>("lblModule", [](ui::Label& c) {
        c.Caption("&Module");
        c.Move(120, 540, 1500, 255);
    });
    ui::ComboBox& cboModule = add<ui::ComboBox>("cboModule", [](ui::ComboBox& c) { c.Move(1680, 540, 3615, 315); });
    ui::Label& lblAccess = add<ui::Label>("lblAccess", [](ui::Label& c) {
        c.Caption("&Accessibility");
        c.Move(120, 960, 1500, 255);
    });
    ui::ComboBox& cboAccessibility = add<ui::ComboBox>("cboAccessibility", [](ui::ComboBox& c) {
        c.Style(ui::vbComboDropdownList);
        c.Move(1680, 960, 1575, 315);
    });
    ui::Label& lblStatic = add<ui::Label>("lblStatic", [](ui::Label& c) {
        c.Caption("&Static");
        c.Move(3360, 960, 600, 255);
    });
    ui::ComboBox& cboStatic = add<ui::ComboBox>("cboStatic", [](ui::ComboBox& c) {
        c.Style(ui::vbComboDropdownList);
        c.Move(4020, 960, 1275, 315);
    });
    ui::Label& lblType = add<ui::Label>("lblType", [](ui::Label& c) {
        c.Caption("&Type");
        c.Move(120, 1380, 1500, 255);
    });
    ui::ComboBox& cboProcType = add<ui::ComboBox>("cboProcType", [](ui::ComboBox& c) {
        c.Style(ui::vbComboDropdownList);
        c.Move(1680, 1380, 1575, 315);
    });
    ui::Label& lblReturnValueType = add<ui::Label>("lblReturnValueType", [](ui::Label& c) {
        c.Caption("&Return Value Type");
        c.Move(120, 1800, 1500, 255);
    });
    ui::ComboBox& cboReturnValueType =
        add<ui::ComboBox>("cboReturnValueType", [](ui::ComboBox& c) { c.Move(1680, 1800, 3615, 315); });
    ui::Label& lblDescription = add<ui::Label>("lblDescription", [](ui::Label& c) {
        c.Caption("&Description");
        c.Move(120, 2220, 1500, 255);
    });
    ui::TextBox& txtDescription =
        add<ui::TextBox>("txtDescription", [](ui::TextBox& c) { c.Move(1680, 2220, 3615, 315); });
    ui::Label& lblArguments = add<ui::Label>("lblArguments", [](ui::Label& c) {
        c.Caption("&Procedure Arguments");
        c.Move(120, 2640, 3000, 255);
    });
    ui::ListBox& lstArguments = add<ui::ListBox>("lstArguments", [](ui::ListBox& c) { c.Move(120, 2910, 4695, 1230); });
    ui::CommandButton& cmdNewArg = add<ui::CommandButton>("cmdNewArg", [](ui::CommandButton& c) {
        c.Caption("&+");
        c.ToolTipText("Add a new argument");
        c.Move(4920, 2910, 375, 300);
    });
    ui::CommandButton& cmdDelArg = add<ui::CommandButton>("cmdDelArg", [](ui::CommandButton& c) {
        c.Caption("&-");
        c.ToolTipText("Delete selected argument");
        c.Move(4920, 3220, 375, 300);
    });
    // The arrows are characters of the Wingdings font.
    ui::CommandButton& cmdUpArg = add<ui::CommandButton>("cmdUpArg", [](ui::CommandButton& c) {
        c.Caption("\u00E1");
        c.Font().Name = "Wingdings";
        c.ToolTipText("Move selected argument up");
        c.Move(4920, 3530, 375, 300);
    });
    ui::CommandButton& cmdDownArg = add<ui::CommandButton>("cmdDownArg", [](ui::CommandButton& c) {
        c.Caption("\u00E2");
        c.Font().Name = "Wingdings";
        c.ToolTipText("Move selected argument down");
        c.Move(4920, 3840, 375, 300);
    });
    ui::Frame& fraFeatures = add<ui::Frame>("fraFeatures", [](ui::Frame& c) {
        c.Caption("Options");
        c.Move(120, 4260, 5175, 1935);
    });
    ui::Label& lblAddErrorHandler = add<ui::Label>(fraFeatures, "lblAddErrorHandler", [](ui::Label& c) {
        c.Caption("&Error Handler");
        c.Move(120, 300, 1400, 255);
    });
    ui::ComboBox& cboAddErrorHandler = add<ui::ComboBox>(fraFeatures, "cboAddErrorHandler", [](ui::ComboBox& c) {
        c.Style(ui::vbComboDropdownList);
        c.Move(1560, 270, 3495, 315);
    });
    ui::CheckBox& chkAddHeader = add<ui::CheckBox>(fraFeatures, "chkAddHeader", [](ui::CheckBox& c) {
        c.Caption("&Header");
        c.Move(120, 690, 2400, 255);
    });
    ui::CheckBox& chkAddHourglass = add<ui::CheckBox>(fraFeatures, "chkAddHourglass", [](ui::CheckBox& c) {
        c.Caption("Hour&glass");
        c.Move(2640, 690, 2400, 255);
    });
    ui::CheckBox& chkAddProcedureConstant =
        add<ui::CheckBox>(fraFeatures, "chkAddProcedureConstant", [](ui::CheckBox& c) {
            c.Caption("Pro&cedure Constant");
            c.Move(120, 1000, 2400, 255);
        });
    ui::CheckBox& chkAddModuleConstant = add<ui::CheckBox>(fraFeatures, "chkAddModuleConstant", [](ui::CheckBox& c) {
        c.Caption("M&odule Constant");
        c.Move(2640, 1000, 2400, 255);
    });
    ui::CheckBox& chkAddReturnStatement = add<ui::CheckBox>(fraFeatures, "chkAddReturnStatement", [](ui::CheckBox& c) {
        c.Caption("Add Ret&urn Statement");
        c.Move(120, 1310, 2400, 255);
    });
    ui::CheckBox& chkArgumentsOnSeparateLine =
        add<ui::CheckBox>(fraFeatures, "chkArgumentsOnSeparateLine", [](ui::CheckBox& c) {
            c.Caption("Arguments on Separate &Line");
            c.Move(2640, 1310, 2400, 255);
        });
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK", [](ui::CommandButton& c) {
        c.Caption("OK");
        c.Default(true);
        c.Move(1800, 6315, 1095, 375);
    });
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", [](ui::CommandButton& c) {
        c.Caption("Cancel");
        c.Cancel(true);
        c.Move(3000, 6315, 1095, 375);
    });
    ui::CommandButton& cmdHelp = add<ui::CommandButton>("cmdHelp", [](ui::CommandButton& c) {
        c.Caption("Help");
        c.Move(4200, 6315, 1095, 375);
    });

private:
    void registerMembers();
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void Form_KeyDown(int& keyCode, int shift);

    void LoadCombos();
    void AccessibilityComboBoxFill(bool withFriend);
    void AccessibilitySet();
    void ScopeSet(long code);
    void ComboIndexSet(ui::ComboBox& combo, int index);
    void SetControlsState();
    void ErrorHandlerGet();
    // The class builder's default instance (class mode), or null.
    std::shared_ptr<ui::Form> classBuilder() const;
    // Whether the chosen module lacks the module-name constant.
    bool moduleConstMissing() const;

    void cboAccessibility_Click();
    void cboProcType_Click();
    void cboStatic_Click();
    void cboAddErrorHandler_Click();
    void returnOrSeparateClick(ui::CheckBox& box, int& remembered);

    void cmdNewArg_Click();
    void cmdDelArg_Click();
    void cmdUpArg_Click();
    void cmdDownArg_Click();
    // Swaps the Numbers of the arguments at positions p and q (1-based).
    void argumentsSwap(long p, long q);
    void cmdOK_Click();
    void cmdCancel_Click();

    // The building and insertion on OK (frmProcedure_build.cpp).
    bool PressOk();
    bool ProcBuild();
    // Class mode: the method into the class model.
    void methodToClass();
    // Whether the procedure handles an event of its module's own object whose
    // declaration it does not keep (a Function, or other arguments); says so.
    bool eventDeclarationRefused();
    // Whether the module the procedure goes into already has a procedure of
    // that name (any kind, a property's procedures counting as one), or in
    // class mode the class another method or a property of it.
    bool memberNameTaken(const std::string& name);

    // The edited method of the class builder (class mode), or null.
    std::shared_ptr<clsProcedure> m_editedMethod;
    bool m_toEndOfModule = false;
    bool m_setCursor = false;
    bool m_hasErrorHandler = false;
    bool m_isStatic = false;
    long m_accessibility = 0;
    std::string m_defaultErrorHandler;
    int m_defaultErrorHandlerIndex = 0;
    // Whether the developer chose an entry of the error-handler list.
    bool m_errorHandlerChosen = false;
    int m_headerTick = 0, m_hourglassTick = 0, m_procConstTick = 0, m_moduleConstTick = 0;
    int m_returnTick = 0, m_separateTick = 0;  // the remembered ticks
    bool m_mouseDown = false;
    bool m_moduleConstExists = false;
    bool m_loading = false;
    bool m_firstActivation = false;
    std::string m_code;
    std::shared_ptr<frmArgument> m_argumentForm;
    std::shared_ptr<clsComboExpand> m_comboExpand;
    std::shared_ptr<clsHtmlHelpForForm> m_help;
};

}  // namespace quorvix
