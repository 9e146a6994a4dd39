#pragma once
// frmConst: the constant builder ("Constant Builder"). The user gives a name,
// a type, a value, a comment, the target module and the accessibility; OK
// checks the name, writes
//   [Public |Private ]Const name[ As Type] = value[<indent>'comment]
// into the declarations of the module (or of the procedure at the caret),
// registers the constant, puts its name on the clipboard and, where asked,
// types it at the caret. With the caret inside an Enum block of the current
// module and the type Long, it writes an enumeration member instead.
//
// Opened from the menu (init by member name, no arguments, on the shared
// default instance) it scans the active module and the procedure at the caret
// itself. Opened by another builder (the parent, ParentForm) it reads the
// parent's name lists instead and answers it by member name: AddNewConst with
// the new constant, then ArgInsert with its name. The object name picker
// opens it with a type, a name and a value; the dialog opens the picker in
// turn for a String value and takes its answer through ArgInsert.
//
// Writing a control from code raises its events at once, so the handlers are
// kept apart by flags: busy (init writing the name, txtName_Change choosing an
// accessibility), writing name (NamePrefixRefresh writing the name box).

#include <memory>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "src/model/ModelLists.h"
#include "src/model/ParentForm.h"

namespace quorvix {

class clsComboExpand;
class clsHtmlHelpForForm;
class clsScanModule;
class clsScanProc;

class frmConst : public ui::Form {
public:
    frmConst();
    ~frmConst() override;

    // predeterminedTypes: the type(s) to offer; onlyPredeterminedTypes: offer
    // no other; predefinedName / predefinedValue: the name and value to start
    // with (without a parent only).
    void init(const std::string& predeterminedTypes = {}, bool onlyPredeterminedTypes = false,
              const std::string& predefinedName = {}, const std::string& predefinedValue = {});

    // The builder that receives the result; only the first Set counts, and
    // the dialog lets go of it when it unloads.
    const vb::ObjectPtr& ParentForm() const { return m_parent.get(); }
    void ParentForm(const vb::ObjectPtr& parent) { m_parent.set(parent); }

    // Type the name at the caret even without a selection (the object name
    // picker sets it); cleared after each confirmation.
    bool mfInsertConstInstance = false;

    // 1 (procedure level) when the caret was in a procedure at opening and
    // the empty accessibility entry is chosen; else 0 (module level).
    long VarLevel() const;
    // 1 "Public", 2 "Private", 0 the empty entry (or none).
    long Accessibility() const;
    void Accessibility(long value);

    // The object name picker's answer: the value, and a name box that holds
    // a bare constant prefix is completed with it. The type is not used.
    void ArgInsert(const std::string& vstrArg, const std::string& vType = {});

    // Public so that the type-ahead (clsComboExpand) can call them by name.
    void cboDataType_Click();
    void cboModule_Click();

    // The declaration line; nameLine receives it without its leading words.
    std::string BuildCodeLine(std::string& nameLine, long enumLine, const std::string& valueCode);
    // Checks, writes and registers the constant; true when it was written.
    bool PressOK(bool paste);

    // ---- controls ------------------------------------------------------------------
    ui::Label& lblName = add<ui::Label>("lblName", [](ui::Label& c) {
        c.Caption("&Name");
        c.Move(120, 150, 1100, 255);
    });
    ui::TextBox& txtName = add<ui::TextBox>("txtName", [](ui::TextBox& c) { c.Move(1300, 120, 3600, 315); });
    ui::Label& lblDataType = add<ui::Label>("lblDataType", [](ui::Label& c) {
        c.Caption("&Type");
        c.Move(120, 570, 1100, 255);
    });
    ui::ComboBox& cboDataType = add<ui::ComboBox>("cboDataType", [](ui::ComboBox& c) { c.Move(1300, 540, 3600, 315); });
    ui::Label& lblValue = add<ui::Label>("lblValue", [](ui::Label& c) {
        c.Caption("&Value");
        c.Move(120, 990, 1100, 255);
    });
    ui::TextBox& txtValue = add<ui::TextBox>("txtValue", [](ui::TextBox& c) { c.Move(1300, 960, 3180, 315); });
    ui::CommandButton& cmdObjectName = add<ui::CommandButton>("cmdObjectName", [](ui::CommandButton& c) {
        c.Caption("...");
        c.ToolTipText("Open Object Name Dialog");
        c.Move(4540, 960, 360, 315);
    });
    ui::Label& lblDescription = add<ui::Label>("lblDescription", [](ui::Label& c) {
        c.Caption("&Description");
        c.Move(120, 1410, 1100, 255);
    });
    ui::TextBox& txtDescription =
        add<ui::TextBox>("txtDescription", [](ui::TextBox& c) { c.Move(1300, 1380, 3600, 315); });
    ui::Label& lblModule = add<ui::Label>("lblModule", [](ui::Label& c) {
        c.Caption("&Module");
        c.Move(120, 1830, 1100, 255);
    });
    ui::ComboBox& cboModule = add<ui::ComboBox>("cboModule", [](ui::ComboBox& c) { c.Move(1300, 1800, 3600, 315); });
    ui::Label& lblAccess = add<ui::Label>("lblAccess", [](ui::Label& c) {
        c.Caption("&Accessibility");
        c.Move(120, 2250, 1100, 255);
    });
    ui::ComboBox& cboAccessibility = add<ui::ComboBox>("cboAccessibility", [](ui::ComboBox& c) {
        c.Style(ui::vbComboDropdownList);
        c.Move(1300, 2220, 3600, 315);
    });
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK", [](ui::CommandButton& c) {
        c.Caption("OK");
        c.Default(true);
        c.Move(5100, 120, 1335, 375);
    });
    ui::CommandButton& cmdOKAndPaste = add<ui::CommandButton>("cmdOKAndPaste", [](ui::CommandButton& c) {
        c.Caption("OK && &Paste");
        c.Move(5100, 600, 1335, 375);
    });
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", [](ui::CommandButton& c) {
        c.Caption("Cancel");
        c.Cancel(true);
        c.Move(5100, 1080, 1335, 375);
    });
    ui::CommandButton& cmdHelp = add<ui::CommandButton>("cmdHelp", [](ui::CommandButton& c) {
        c.Caption("Help");
        c.Move(5100, 1560, 1335, 375);
    });

    // ---- handlers ------------------------------------------------------------------
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void txtName_Change();
    void txtName_GotFocus();
    void cboDataType_GotFocus();
    void cboModule_GotFocus();
    void cboModule_Change();
    void cboAccessibility_Click();
    void cmdObjectName_Click();
    void cmdOK_Click();
    void cmdOKAndPaste_Click();
    void cmdCancel_Click();

private:
    // The accessibility entries the target module allows (see the .cpp).
    void AccessibilityComboBoxFill();
    // Puts the prefix for the chosen type and scope in front of the name,
    // when the dialog gave the name its prefix itself.
    void NamePrefixRefresh();
    void registerMembers();

    ParentFormSlot m_parent;
    // The name lists the name check and the value's constants are read from:
    // the module scan's, or the parent's.
    std::shared_ptr<ProcDefList> m_moduleProcs;
    std::shared_ptr<VariableList> m_moduleVars;
    std::shared_ptr<ConstantList> m_moduleConsts;
    std::shared_ptr<VariableList> m_procVars;
    std::shared_ptr<ConstantList> m_procConsts;
    std::shared_ptr<clsScanModule> m_moduleScan;
    // Present only when opened without a parent with the caret in a
    // procedure: it alone decides whether the constant may be local.
    std::shared_ptr<clsScanProc> m_procScan;
    std::unique_ptr<clsComboExpand> m_comboExpand;
    std::shared_ptr<clsHtmlHelpForForm> m_help;
    std::string m_initialName;
    std::string m_initialValue;
    std::string m_nameStart;
    bool m_focusPending = false;
    bool m_busy = false;
    bool m_writingName = false;
    bool m_prefixApplied = false;
    bool m_typeChosen = false;
};

}  // namespace quorvix
