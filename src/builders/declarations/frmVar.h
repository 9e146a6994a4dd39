#pragma once
// frmVar, the "Variable Builder": declares one variable (name, type, array
// bounds, fixed string length, description, target module, accessibility)
// or, with the caret inside a procedure, a new argument of that procedure.
//
// It is opened three ways: from the menu, the code explorer and the
// shortcuts window through basCommands::FormOpen (the shared instance, init
// without arguments); by the timer form after a Select Case insertion (the
// shared instance, the name typed at the caret afterwards); and by another
// builder that wants a new variable for a field it fills (a new instance,
// or the shared one for the list dialog), with ParentForm set. With a parent
// the dialog takes the parent's name lists instead of scanning the code, and
// hands the new name back by member name (AddNewVar, then NewVariable for the
// list dialog or ArgInsert for any other parent).
//
// The naming convention follows the developer: the name proposed on opening
// carries the prefixes of its type and scope, and changing the type, the
// accessibility or ByVal rebuilds them until the developer types in the name
// box; typing a name that starts with a known prefix selects its type and
// accessibility until the type was chosen by hand.
//
// Every control event also fires when the dialog itself sets a value, inside
// that write; three flags (initialising, in control states, writing name)
// keep those echoes from running the rules again.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "src/buildmodels/ArgumentRules.h"
#include "src/model/ModelLists.h"
#include "src/model/ParentForm.h"

namespace quorvix {

class clsComboExpand;
class clsHtmlHelpForForm;
class clsScanProc;

// Where a new argument goes into a procedure's declaration text (its lines
// joined by CRLF). position 0 appends after the last argument; k >= 1 puts
// the argument before the k-th one. hasArguments: the procedure declares
// arguments; eachOnNewLine: setting 39 (an appended argument of a continued
// declaration gets a line of its own). lines is the declaration's line count
// and grows by the lines added. The list's parentheses are matched from the
// first "(" and its commas counted outside nested parentheses and string
// literals, so a Function returning an array, a comment holding ")" or a
// default value holding ", " do not mislead it. Where the new argument would
// make its line longer than VBA takes, a line continuation goes in beside it
// (the declaration's continuation lines are indented like its second line,
// a declaration of one line goes on lined up under its first argument); ""
// when even so the declaration would break VBA's limits on lines.
std::string frmVarArgumentPlace(const std::string& def, const std::string& argument, long position, bool hasArguments,
                                bool eachOnNewLine, long& lines);

class frmVar : public ui::Form {
public:
    frmVar();
    ~frmVar() override;

    // ---- controls (captions as the dialog shows them) -------------------------------
    ui::Label& lblName = add<ui::Label>("lblName", [](ui::Label& c) {
        c.Caption("&Name");
        c.Move(120, 120, 1000, 255);
    });
    ui::TextBox& txtName = add<ui::TextBox>("txtName", [](ui::TextBox& c) { c.Move(1200, 120, 3975, 315); });
    ui::CommandButton& cmdObjectName = add<ui::CommandButton>("cmdObjectName", [](ui::CommandButton& c) {
        c.Caption("...");
        c.ToolTipText("Open Object Name Dialog");
        c.Move(5220, 120, 375, 315);
    });
    ui::Label& lblDataType = add<ui::Label>("lblDataType", [](ui::Label& c) {
        c.Caption("&Type");
        c.Move(120, 540, 1000, 255);
    });
    ui::ComboBox& cboDataType = add<ui::ComboBox>("cboDataType", [](ui::ComboBox& c) { c.Move(1200, 540, 2400, 315); });
    ui::CheckBox& chkArray = add<ui::CheckBox>("chkArray", [](ui::CheckBox& c) {
        c.Caption("&Is Array");
        c.Move(3720, 540, 1875, 315);
    });
    ui::Label& lblDimensions = add<ui::Label>("lblDimensions", [](ui::Label& c) {
        c.Caption("Arra&y Dimensions");
        c.Move(120, 960, 1000, 255);
    });
    ui::TextBox& txtDimensions =
        add<ui::TextBox>("txtDimensions", [](ui::TextBox& c) { c.Move(1200, 960, 2400, 315); });
    ui::Label& lblLength = add<ui::Label>("lblLength", [](ui::Label& c) {
        c.Caption("Lengt&h");
        c.Move(3720, 960, 700, 255);
    });
    ui::TextBox& txtLength = add<ui::TextBox>("txtLength", [](ui::TextBox& c) { c.Move(4440, 960, 1155, 315); });
    ui::Label& lblDescription = add<ui::Label>("lblDescription", [](ui::Label& c) {
        c.Caption("&Description");
        c.Move(120, 1380, 1000, 255);
    });
    ui::TextBox& txtDescription =
        add<ui::TextBox>("txtDescription", [](ui::TextBox& c) { c.Move(1200, 1380, 4395, 315); });
    ui::Label& lblModule = add<ui::Label>("lblModule", [](ui::Label& c) {
        c.Caption("&Module");
        c.Move(120, 1800, 1000, 255);
    });
    ui::ComboBox& cboModule = add<ui::ComboBox>("cboModule", [](ui::ComboBox& c) { c.Move(1200, 1800, 4395, 315); });
    ui::Label& lblAccess = add<ui::Label>("lblAccess", [](ui::Label& c) {
        c.Caption("&Accessibility");
        c.Move(120, 2220, 1000, 255);
    });
    ui::ComboBox& cboAccessibility = add<ui::ComboBox>("cboAccessibility", [](ui::ComboBox& c) {
        c.Style(ui::vbComboDropdownList);
        c.Move(1200, 2220, 4395, 315);
    });
    ui::Frame& fraInterface = add<ui::Frame>("fraInterface", [](ui::Frame& c) {
        c.Caption("Interface");
        c.Move(120, 2640, 5475, 1335);
    });
    ui::Label& lblBefore = add<ui::Label>(fraInterface, "lblBefore", [](ui::Label& c) {
        c.Caption("Be&fore");
        c.Move(120, 270, 700, 255);
    });
    ui::ComboBox& cboArgument = add<ui::ComboBox>(fraInterface, "cboArgument", [](ui::ComboBox& c) {
        c.Style(ui::vbComboDropdownList);
        c.Move(900, 270, 2400, 315);
    });
    ui::CheckBox& chkByVal = add<ui::CheckBox>(fraInterface, "chkByVal", [](ui::CheckBox& c) {
        c.Caption("B&yVal");
        c.Move(3420, 270, 1935, 255);
    });
    ui::CheckBox& chkOptional = add<ui::CheckBox>(fraInterface, "chkOptional", [](ui::CheckBox& c) {
        c.Caption("&Optional");
        c.Move(120, 690, 1200, 255);
    });
    ui::CheckBox& chkParamArray = add<ui::CheckBox>(fraInterface, "chkParamArray", [](ui::CheckBox& c) {
        c.Caption("Pa&ramArray");
        c.Move(3420, 690, 1935, 255);
    });
    ui::TextBox& txtDefault =
        add<ui::TextBox>(fraInterface, "txtDefault", [](ui::TextBox& c) { c.Move(1320, 690, 1980, 315); });
    ui::Frame& fraObject = add<ui::Frame>("fraObject", [](ui::Frame& c) {
        c.Caption("Object");
        c.Move(120, 4080, 5475, 615);
    });
    ui::CheckBox& chkNew = add<ui::CheckBox>(fraObject, "chkNew", [](ui::CheckBox& c) {
        c.Caption("Set = N&ew");
        c.Move(120, 270, 1695, 255);
    });
    ui::CheckBox& chkNothing = add<ui::CheckBox>(fraObject, "chkNothing", [](ui::CheckBox& c) {
        c.Caption("Set = Nothin&g");
        c.Move(1860, 270, 1695, 255);
    });
    ui::CheckBox& chkWith = add<ui::CheckBox>(fraObject, "chkWith", [](ui::CheckBox& c) {
        c.Caption("With &...");
        c.Move(3600, 270, 1695, 255);
    });
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK", [](ui::CommandButton& c) {
        c.Caption("OK");
        c.Default(true);
        c.Move(5760, 120, 1335, 375);
    });
    ui::CommandButton& cmdOKAndPaste = add<ui::CommandButton>("cmdOKAndPaste", [](ui::CommandButton& c) {
        c.Caption("OK && &Paste");
        c.Move(5760, 570, 1335, 375);
    });
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", [](ui::CommandButton& c) {
        c.Caption("Cancel");
        c.Cancel(true);
        c.Move(5760, 1020, 1335, 375);
    });
    ui::CommandButton& cmdHelp = add<ui::CommandButton>("cmdHelp", [](ui::CommandButton& c) {
        c.Caption("Help");
        c.Move(5760, 1470, 1335, 375);
    });

    // ---- public members (also reachable by name) --------------------------------------
    // typeName: the type(s) offered or preselected ("(Long, Integer)" or
    // "Long"); onlyTheseTypes: offer those alone and lock the type; forWith:
    // object types only, "Object" chosen; insertInstance: type the name and a
    // blank at the caret after confirming. Steps that fail are reported
    // ("frmVar.Init") and the next one runs.
    void init(const std::string& typeName = {}, bool onlyTheseTypes = false, bool forWith = false,
              bool insertInstance = false);
    // The opener; the first assignment wins while one is held.
    const vb::ObjectPtr& ParentForm() const { return m_parent.get(); }
    void ParentForm(const vb::ObjectPtr& parent) { m_parent.set(parent); }
    // The entry texts by item data 1 to 6 (element 0 unused).
    static std::vector<std::string> AccessibilityItem();
    // 0 module, 1 procedure, 2 argument.
    long VarLevel();
    // Get: 1 Public, 2 Private, 4 Static, else 0. Let: an entry index 1 to 6
    // (the entry of that text, when the list has it), 0 the first entry.
    long Accessibility();
    void Accessibility(long entry);
    bool IsStatic();
    // The object-name picker's answer: the text becomes the name.
    void ArgInsert(const std::string& vstrArg);
    // Public so that the type-ahead can raise them by name.
    void cboDataType_Click();
    void cboModule_Click();

    // ---- ours ---------------------------------------------------------------------------
    // How often init ran.
    int initCalls = 0;
    bool insertInstance() const { return m_insertInstance; }
    bool prefixApplied() const { return m_prefixApplied; }
    bool typeChosen() const { return m_typeChosen; }
    const std::string& nameHead() const { return m_nameHead; }

    // The name lists in use (the parent's, or the dialog's own scans).
    std::shared_ptr<VariableList> ModuleVars;
    std::shared_ptr<ConstantList> ModuleConsts;
    std::shared_ptr<ProcDefList> ModuleProcs;
    std::shared_ptr<EnumList> ModuleEnums;
    std::shared_ptr<TypeList> ModuleTypes;
    std::shared_ptr<VariableList> ProcVars;
    std::shared_ptr<ConstantList> ProcConsts;

private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void NameCollectionsGet();
    void LoadCombos();
    void AccessibilityComboBoxFill();
    void ListIndexSet(ui::ComboBox& combo, int index);
    void SetControlsState();
    void NamePrefixRefresh();
    void CurrentProcArgGet();
    // At the "Interface" level: Optional ticked (and Array cleared) where the
    // argument follows an Optional one, cleared where it may not be Optional.
    void OptionalSet();
    // VBA's order rules for the new argument at the place chosen in
    // cboArgument (all allowed while the procedure is not known).
    ArgumentRules argumentRules();
    long entryScope();
    void accessibilityByScope(long scope);

    void cboAccessibility_Click();
    void cboDataType_Change();
    void cboModule_Change();
    void chkArray_Click();
    void chkByVal_Click();
    void chkOptional_Click();
    void chkParamArray_Click();
    void cboArgument_Click();
    void txtName_Change();
    void txtName_GotFocus();
    void cmdOK_Click();
    void cmdOKAndPaste_Click();
    void cmdObjectName_Click();

    // Confirmation and writing.
    bool PressOK(bool paste);
    std::string BuildCodeLine(std::string& body);
    // Writes the argument into the declaration of the procedure at the caret;
    // False, after saying why, when nothing was written (a property's
    // accessors, a declaration VBA fixes: ProcDeclarationFixedBy).
    bool ArgumentAdd();
    // The default value's code for the argument (DefaultValueCode of
    // txtDefault with the chosen type's code).
    std::string defaultValueCode();
    void ObjectLinesAdd(const std::string& name, bool newLine, bool nothingLine, bool withBlock);
    bool parentIsSelectFromList() const;

    ParentFormSlot m_parent;
    std::shared_ptr<clsScanProc> m_scanProc;
    std::shared_ptr<Vx_ProcDef> m_currentProc;
    bool m_foundInProjectTable = false;
    bool m_insideProc = false;
    std::string m_currentProcName;
    long m_currentProcKind = 0;  // of the procedure at the caret (0 Sub/Function, else a property)
    bool m_onDeclarationLine = false;
    std::string m_pickedWord;
    std::string m_nameHead;
    bool m_insertInstance = false;
    bool m_initialising = false;
    bool m_inControlStates = false;
    bool m_writingName = false;
    bool m_prefixApplied = false;
    bool m_typeChosen = false;
    bool m_focusPending = false;
    bool m_beforeArgumentRequired = false;
    // Optional was ticked by the order rule, not by the developer.
    bool m_optionalByRule = false;
    std::shared_ptr<clsHtmlHelpForForm> m_help;
    std::shared_ptr<clsComboExpand> m_comboExpand;
};

}  // namespace quorvix
