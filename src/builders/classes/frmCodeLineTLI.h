#pragma once
// frmCodeLineTLI, the "Line of Code Builder": composes one call of any
// catalogued procedure (a member of a referenced type library, a procedure of
// the code library folder, a public procedure of the project, any procedure
// of the module at the caret). The user picks a group, then a procedure; the
// statement box shows the call as a template whose return variable and
// arguments are slots. Clicking into a slot (or Tab / Shift+Tab) selects it
// and pops up the value list under the caret: variables and constants of the
// slot's type in scope, enumeration members, True/False, host object names,
// and the entries that open a text pop-up, the variable builder, the
// constant builder, the object-name picker or a nested builder of this kind
// for an expression. Insert writes the finished statement at the caret of
// the active code pane (unfilled optional arguments left out, unfilled
// required ones declared as new local variables), or hands it as an
// expression back to the dialog that opened this one.
//
// Openers: the menu (default instance, through basCommands::FormOpen, which
// calls init by name), the timer form's deferred opening (init with the
// procedure to preselect, locked), the shortcuts window
// (OpenedFromShortcutWindow, then init), and as a nested builder (a new
// instance with ParentForm set; FormLoad instead of init).
//
// As a parent of the builders it opens, it offers ModuleVars, ModuleConsts,
// ModuleProcs, ProcVars, ProcConsts, ModuleTypes and ModuleEnums by member
// name (offerList), and takes AddNewVar, AddNewConst and ArgInsert back.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/RichTextBox.h"
#include "platform/vb/Variant.h"
#include "src/model/ModelLists.h"
#include "src/model/ParentForm.h"

namespace quorvix {

class Vx_ProcDef;
class Vx_ProcDefs;
class clsHtmlHelpForForm;

class frmCodeLineTLI : public ui::Form {
public:
    frmCodeLineTLI();
    ~frmCodeLineTLI() override;

    ui::ListBox& lstGroups = add<ui::ListBox>("lstGroups", [](ui::ListBox& c) {
        c.Move(60, 60, 2655, 3015);
        c.Sorted(true);
        c.Font().Name = "Arial";
        c.BackColor(0xE0E0E0);
    });
    ui::ListBox& lstProcs = add<ui::ListBox>("lstProcs", [](ui::ListBox& c) {
        c.Move(2775, 60, 2655, 3015);
        c.Sorted(true);
        c.Font().Name = "Arial";
        c.BackColor(0xE0E0E0);
    });
    ui::TextBox& txtInfoProc = add<ui::TextBox>("txtInfoProc", [](ui::TextBox& c) {
        c.Move(5490, 60, 3675, 2415);
        c.MultiLine(true);
        c.Locked(true);
        c.TabStop(false);
    });
    ui::Label& lblInfo = add<ui::Label>("lblInfo", [](ui::Label& c) { c.Move(5490, 2535, 3675, 540); });
    ui::RichTextBox& txtProcLine = add<ui::RichTextBox>("txtProcLine", [](ui::RichTextBox& c) {
        c.Move(60, 3135, 9105, 855);
        c.Font().Name = "Courier New";
        c.Font().Size = 10;
        c.BackColor(0xE0E0E0);
    });
    ui::CheckBox& chkExplicit = add<ui::CheckBox>("chkExplicit", [](ui::CheckBox& c) {
        c.Caption("&Explicit arguments");
        c.Move(60, 4050, 2175, 255);
    });
    ui::CheckBox& chkEachArgumentNewLine = add<ui::CheckBox>("chkEachArgumentNewLine", [](ui::CheckBox& c) {
        c.Caption("Each argument on a &new line");
        c.Move(2295, 4050, 2655, 255);
    });
    ui::CheckBox& chkCallFunctionAsSub = add<ui::CheckBox>("chkCallFunctionAsSub", [](ui::CheckBox& c) {
        c.Caption("Call Function as &Sub");
        c.Move(5010, 4050, 2175, 255);
    });
    ui::CheckBox& chkComment = add<ui::CheckBox>("chkComment", [](ui::CheckBox& c) {
        c.Caption("&Add Comment");
        c.Move(7245, 4050, 1920, 255);
    });
    ui::CommandButton& cmdHelpFile = add<ui::CommandButton>("cmdHelpFile", [](ui::CommandButton& c) {
        c.Caption("&?");
        c.Move(60, 4425, 495, 375);
    });
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK", [](ui::CommandButton& c) {
        c.Caption("&Insert");
        c.Move(5700, 4425, 1095, 375);
    });
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", [](ui::CommandButton& c) {
        c.Caption("Cancel");
        c.Cancel(true);
        c.Move(6885, 4425, 1095, 375);
    });
    ui::CommandButton& cmdHelp = add<ui::CommandButton>("cmdHelp", [](ui::CommandButton& c) {
        c.Caption("Help");
        c.Move(8070, 4425, 1095, 375);
    });
    // The pop-up value list; hidden until a slot asks for it.
    ui::ListBox& lstVars = add<ui::ListBox>("lstVars", [](ui::ListBox& c) {
        c.Move(60, 3400, 2895, 1620);
        c.Sorted(true);
        c.Visible(false);
    });

    // The parent side of the child builders: the names in scope at the caret.
    std::shared_ptr<ProcDefList> ModuleProcs;
    std::shared_ptr<VariableList> ModuleVars;
    std::shared_ptr<ConstantList> ModuleConsts;
    std::shared_ptr<TypeList> ModuleTypes;
    std::shared_ptr<EnumList> ModuleEnums;
    std::shared_ptr<VariableList> ProcVars;    // nullptr outside a procedure
    std::shared_ptr<ConstantList> ProcConsts;  // nullptr outside a procedure
    std::string mstrCurVar;                    // receives a function's result in the template ("Ret" by default)
    std::string mstrSourceVar;                 // what an expression is for, set by an opener that asks for one

    void OpenedFromShortcutWindow(bool v) { m_openedFromShortcutWindow = v; }
    // Set takes effect only while no parent is held.
    const vb::ObjectPtr& ParentForm() const { return m_parent.get(); }
    void ParentForm(const vb::ObjectPtr& parent) { m_parent.set(parent); }
    // The return-type filter of the procedure list ("", "NotObject", "Object",
    // "Variant" or type names); Let takes effect only while it is empty.
    const std::string& ReturnTypes() const { return m_returnTypes; }
    void ReturnTypes(const std::string& v) {
        if (m_returnTypes.empty()) m_returnTypes = v;
    }

    // Scans the module and procedure at the caret and fills the lists.
    void FormLoad();
    // FormLoad, then keeps the group or procedure to select when the dialog
    // is first activated; with fixed the preselected lists are locked.
    void init(const std::string& name = {}, bool fixed = false);
    // The child builders' call-backs.
    void AddNewVar(const std::shared_ptr<clsVariable>& var, bool isModuleLevel);
    void AddNewConst(const std::shared_ptr<clsConstant>& con, bool isModuleLevel);
    // Puts text into the selected slot: a String literal when asked
    // (asLiteral with typeName "String"), "name:=" in front with explicit
    // arguments, an expression of several lines continued at its commas
    // (column >= 1).
    void ArgInsert(const std::string& text, const std::string& typeName = {}, long column = 0, bool asLiteral = false);

    // Ours, for the menu's tests: how often init ran.
    int initCalls = 0;

private:
    // 6.110 frame.
    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int& keyCode, int shift);
    void Form_Unload();
    void AddToGroups();
    void CurProjProcsAdd();
    void GroupsList();
    void lstGroups_Click();
    void ProcsList(const std::string& groupName);
    bool returnTypeFits(const Vx_ProcDef& proc) const;
    void cmdHelpFile_Click();
    std::string activeProjectName() const;
    // 6.111 slots and the value list.
    std::shared_ptr<Vx_ProcDef> chosenProc() const;
    void lstProcs_Click();
    std::string boxText() const;
    bool slotsFind(long& start, long& end, int direction);
    std::string CurrentWord(int keyCode);
    void ListVars(bool isReturnSlot, const std::string& slotText);
    template <class List>
    void additem(std::string typeName, const List* names, vb::Collection<std::string>& target);
    void lstVars_Enter();
    void OpenNewCodeLineInstance(const std::string& slotText);
    void listHide();
    std::shared_ptr<ui::Form> childMake(const std::string& name);
    void txtProcLine_KeyDown(int& keyCode, int shift);
    void txtProcLine_LostFocus();
    void lstVars_KeyDown(int& keyCode, int shift);
    void lstVars_GotFocus();
    void lstVars_LostFocus();
    void RemoveSquareBrackets();
    // Finishing: the options, Insert, and the new locals of unfilled slots
    // (an array argument gets an array of its element type).
    void OptionsRestore();
    void cmdOK_Click();
    std::string GenerateVarName(const std::string& argName, const std::string& argType, bool isByVal,
                                bool isArray = false);
    void ValidateVariableForReturnValue();
    void libraryProcedureCopy(const Vx_ProcDef& proc);

    ParentFormSlot m_parent;
    std::string m_returnTypes;
    bool m_openedFromShortcutWindow = false;
    std::shared_ptr<Vx_ProcDefs> mAllProcs;
    std::shared_ptr<Vx_ProcDefs> mShownProcs;
    std::string mValueTypeList;
    std::string mPreselectName;
    bool mPreselectFixed = false;
    bool mActivated = false;
    bool mInserted = false;
    std::string mHelpFile;
    long mHelpContext = 0;
    std::shared_ptr<clsHtmlHelpForForm> mHelp;
    // The chosen procedure's slots: the current text of each argument slot,
    // the argument's declared type, and whether a value came back for it (a
    // child may hand back the argument's own name as the new variable's).
    std::vector<std::string> mArgNames;
    std::vector<std::string> mArgTypes;
    std::vector<bool> mArgFilled;
    std::string mSlotType;
    bool mSlotIsEnum = false;
    bool mIsReturnSlot = false;
    bool mListShown = false;
    bool mChildOpen = false;
    bool mKeySel = false;
    bool mMouseDown = false;
    bool mLoading = false;
    // The option boxes' remembered choices while the dialog's data lives.
    bool mExplicitTouched = false, mEachLineTouched = false, mAsSubTouched = false;
    int mExplicitValue = 0, mEachLineValue = 0, mAsSubValue = 0;
};

}  // namespace quorvix
