#pragma once
// frmSelectFromList: the small list dialog of the statement commands. One
// form serves eleven modes; the mode string is also its caption:
//
//   "On Error GoTo", "GoTo", "Resume"   pick or type a label, write the statement
//   "With"                              pick an object variable, write a With block
//   "Insert Variable"                   type a variable's name at the caret
//   "Debug.Print "                      write a Debug.Print line (trailing blank kept)
//   "Select Case", "Select Case Else",
//   "Select Case UCase"                 hand the test expression back to the dispatcher
//   "Select From Enum"                  write a Select Case block over an enumeration
//   "Explicit Argument"                 type "name:= " at the caret
//
// The dispatcher (basQuorvan) calls init, fills the lists for the mode
// (SelectListsFill), hands over its scan results (GetCollections) and shows
// the default instance. The dialog is a parent in the builders' sense: it
// opens the variable builder and a nested line-of-code builder by class name
// and takes their result back through NewVariable and ArgInsert, called by
// member name. It offers ModuleVars, ModuleConsts, ModuleProcs, ProcVars and
// ProcConsts to them by member name.
//
// ParentForm is a plain field (a second assignment replaces the first), as
// the dispatcher sets it to the timer form in the Select Case modes; it is
// released when the dialog unloads.

#include <memory>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vb/Object.h"
#include "src/model/ModelLists.h"

namespace quorvix {

class clsHtmlHelpForForm;
class clsScanProc;

class frmSelectFromList : public ui::Form {
public:
    frmSelectFromList();
    ~frmSelectFromList() override;

    // The design layout in twips.
    static constexpr double kWidth = 4815;
    static constexpr double kHeight = 5235;
    static constexpr double kListTop = 390;
    static constexpr double kListHeight = 2010;
    static constexpr double kVarlistTop = 2760;
    static constexpr double kButtonsTop = 4260;

    ui::Label& lblList = add<ui::Label>("lblList", [](ui::Label& c) {
        c.Caption("&Label");
        c.Move(120, 120, 4455, 255);
    });
    ui::ListBox& lstList =
        add<ui::ListBox>("lstList", [](ui::ListBox& c) { c.Move(120, kListTop, 4455, kListHeight); });
    ui::Label& lblVarlist = add<ui::Label>("lblVarlist", [](ui::Label& c) {
        c.Caption("&Test expression is");
        c.Move(120, 2490, 4455, 255);
    });
    ui::ComboBox& cboVarlist =
        add<ui::ComboBox>("cboVarlist", [](ui::ComboBox& c) { c.Move(120, kVarlistTop, 4455, 315); });
    ui::CheckBox& chkAddCaseElse = add<ui::CheckBox>("chkAddCaseElse", [](ui::CheckBox& c) {
        c.Caption("Add Case &Else");
        c.Move(120, 3180, 2115, 255);
    });
    ui::CheckBox& chkReturnValues = add<ui::CheckBox>("chkReturnValues", [](ui::CheckBox& c) {
        c.Caption("&Return values");
        c.Move(2400, 3180, 2175, 255);
    });
    ui::CheckBox& chkCompact = add<ui::CheckBox>("chkCompact", [](ui::CheckBox& c) {
        c.Caption("&Compact");
        c.Move(120, 3480, 2115, 255);
        c.Enabled(false);  // only with return values
    });
    ui::CheckBox& chkSingleCase = add<ui::CheckBox>("chkSingleCase", [](ui::CheckBox& c) {
        c.Caption("&Single Case");
        c.Move(2400, 3480, 2175, 255);
    });
    ui::TextBox& txtCaseElse = add<ui::TextBox>("txtCaseElse", [](ui::TextBox& c) {
        c.ToolTipText("Expression for Case Else");
        c.Move(120, 3780, 4455, 315);
        c.Enabled(false);  // only with "Add Case Else"
    });
    ui::CommandButton& cmdOk = add<ui::CommandButton>("cmdOk", [](ui::CommandButton& c) {
        c.Caption("OK");
        c.Default(true);
        c.Move(1080, kButtonsTop, 1095, 375);
    });
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", [](ui::CommandButton& c) {
        c.Caption("Cancel");
        c.Cancel(true);
        c.Move(2280, kButtonsTop, 1095, 375);
    });
    ui::CommandButton& cmdHelp = add<ui::CommandButton>("cmdHelp", [](ui::CommandButton& c) {
        c.Caption("Help");
        c.Move(3480, kButtonsTop, 1095, 375);
    });

    // The collections the dispatcher hands over; a child reads them by name.
    std::shared_ptr<ProcDefList> ModuleProcs;
    std::shared_ptr<VariableList> ModuleVars;
    std::shared_ptr<ConstantList> ModuleConsts;
    std::shared_ptr<VariableList> ProcVars;
    std::shared_ptr<ConstantList> ProcConsts;
    // The type a new variable or expression must have ("String" in the mode
    // "Select Case UCase"); init clears it.
    std::string ExpectedType;
    // The form that receives the result; released at unload.
    vb::ObjectPtr ParentForm;

    // Prepares the dialog for a mode: caption, icon, which controls show and
    // the layout; empties the lists. Errors are passed over.
    void init(const std::string& mode);
    // Takes the dispatcher's collections and caret-procedure scan; "Return
    // values" is enabled only in a Function.
    void GetCollections(const std::shared_ptr<ProcDefList>& moduleProcs,
                        const std::shared_ptr<VariableList>& moduleVars,
                        const std::shared_ptr<ConstantList>& moduleConsts,
                        const std::shared_ptr<VariableList>& procVars, const std::shared_ptr<ConstantList>& procConsts,
                        const std::shared_ptr<clsScanProc>& scanProc);
    // The chosen or built name or expression.
    const std::string& VarName() const { return mVarName; }
    const std::string& Mode() const { return mMode; }

    // Callbacks of the builders it opens.
    void NewVariable(const std::string& name, long itemData);
    void ArgInsert(const std::string& text, const std::string& typeName, long column);

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void lstList_Click();
    void cboVarlist_Click();
    void chkAddCaseElse_Click();
    void chkReturnValues_Click();
    void chkSingleCase_Click();
    void layoutReset();
    // Opens the variable builder (default instance) modally with this dialog
    // as its parent; the name it declared, "" when none.
    std::string newVariableGet(const std::string& typeName, bool fixedType, bool objectOnly);
    void OpenNewCodeLineInstance(const std::string& name, const std::string& returnTypes);
    // "<New Label>": asks for the label; "" when cancelled or refused (with
    // a message saying why): a line number is digits, a name passes the
    // name check (basGlobal::NameRefusal), and neither is a label the
    // procedure at the caret has already.
    bool labelAsk(std::string& label);
    // Whether the procedure at the caret has that label: a label line of the
    // name (letter case ignored) or a line led by the number.
    bool labelTaken(const std::string& label);
    // Writes the new label's line above the End line of the procedure at the
    // caret.
    void labelLineAdd(const std::string& label);

    std::string mMode;
    std::string mTestType;
    std::string mVarName;
    long mVarItemData = 0;
    std::shared_ptr<clsScanProc> mScanProc;
    std::shared_ptr<clsHtmlHelpForForm> mHelp;
};

}  // namespace quorvix
