#pragma once
// frmControlBuilder: the Control Builder. It adds one control at a time to a
// form in design: a UserForm of the editor's active project, or a form of the
// current Access database (Access mode, fixed at loading by the host name).
// The developer picks the kind of control, the target form (an existing one,
// or a new one by typing its name), optionally a tab control and its page,
// the control's name (its type prefix shown apart), an attached label with
// its caption and place, and where the control goes relative to a reference
// control, with its size. The dialog collects and checks these and keeps its
// lists in step with the designer; the form builder (clsFormBuilderVBA)
// makes the form and the control. "OK" creates and closes; "OK && New"
// creates and stays, with the new control as the next reference.
//
// Its handlers also run when its own code changes a control (a list index, a
// check box's value, a text), as VB's do, and the lists and the position
// boxes are worked out through those chains: the target form fills the tab
// list, which fills the page list, which fills the reference list, which
// chooses the position option, whose selection works out the four boxes.
//
// Opened only by basCommands.ControlsAddFormOpen, a new instance each time,
// which may call cboForm_Click by name after putting a form's name into
// cboForm.
//
// The four boxes are read as whole numbers before anything is created: a
// box left with a text that is no number (Enter pressed without leaving it,
// so that its own check never ran) stops the command with an error report
// before a new form is made for nothing. Only Cancel, Esc and the control
// box close it without creating: a stray click on the dialog's background
// would otherwise throw away everything entered.

#include <array>
#include <memory>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace vb {
class Object;
}

namespace quorvix {

class clsFormBuilderVBA;
class clsHtmlHelpForForm;

class frmControlBuilder : public ui::Form {
public:
    frmControlBuilder();
    ~frmControlBuilder() override;

    // The selection in cboForm (also called by name by the opener): finds
    // the form named there and, when found, refreshes the dependent lists.
    void cboForm_Click();
    // The form list and the target form (editor: the project's UserForms and
    // VB forms; Access: the database's forms).
    void FillFormList();
    // Finds the form named in cboForm and brings its designer forward; True
    // when found (then it is the target form).
    bool FormActivate();
    bool AccessFormActivate();

    // ---- controls ------------------------------------------------------------------
    ui::ImageList& imlCtrlTypes = add<ui::ImageList>("imlCtrlTypes", [](ui::ImageList& l) { designImages(l); });
    ui::Frame& fraCtrlTypes = add<ui::Frame>("fraCtrlTypes", [](ui::Frame& f) {
        f.Caption(" &Select Control ");
        f.Move(120, 120, 2280, 4800);
    });
    ui::ListView& lvwCtrlTypes = add<ui::ListView>(fraCtrlTypes, "lvwCtrlTypes", [this](ui::ListView& l) {
        l.View(ui::lvwSmallIcon);
        l.Icons(&imlCtrlTypes);
        l.SmallIcons(&imlCtrlTypes);
        l.HideSelection(false);
        l.Move(120, 300, 2040, 4380);
    });
    ui::Label& lblForm = add<ui::Label>("lblForm", [](ui::Label& c) {
        c.Caption("Select &Form...");
        c.Move(2520, 120, 2400, 255);
    });
    ui::ComboBox& cboForm = add<ui::ComboBox>("cboForm", [](ui::ComboBox& c) { c.Move(2520, 375, 2400, 315); });
    ui::Label& lblPrefix = add<ui::Label>("lblPrefix", [](ui::Label& c) {
        c.Caption("Prefi&x");
        c.Move(5040, 120, 720, 255);
    });
    ui::TextBox& txtPrefix = add<ui::TextBox>("txtPrefix", [](ui::TextBox& c) { c.Move(5040, 375, 720, 315); });
    ui::Label& lblName = add<ui::Label>("lblName", [](ui::Label& c) {
        c.Caption("&Name");
        c.Move(5880, 120, 1800, 255);
    });
    ui::TextBox& txtName = add<ui::TextBox>("txtName", [](ui::TextBox& c) { c.Move(5880, 375, 1800, 315); });
    ui::CheckBox& chkAttachedLabel = add<ui::CheckBox>("chkAttachedLabel", [](ui::CheckBox& c) {
        c.Caption("Attached &Label");
        c.Move(2520, 840, 2400, 255);
    });
    ui::Frame& fraAttachedLabel = add<ui::Frame>("fraAttachedLabel", [](ui::Frame& f) {
        f.Caption("");
        f.Move(2520, 1080, 5160, 780);
    });
    ui::Label& lblALPosition = add<ui::Label>(fraAttachedLabel, "lblALPosition", [](ui::Label& c) {
        c.Caption("Position");
        c.Move(120, 120, 1800, 255);
    });
    ui::ComboBox& cboALPosition = add<ui::ComboBox>(fraAttachedLabel, "cboALPosition", [](ui::ComboBox& c) {
        c.Style(ui::vbComboDropdownList);
        for (const char* item : {"Default", "Left side", "Right side", "Below", "Above"}) c.AddItem(item);
        c.Move(120, 375, 1800, 315);
    });
    ui::Label& lblALCaption = add<ui::Label>(fraAttachedLabel, "lblALCaption", [](ui::Label& c) {
        c.Caption("&Caption");
        c.Move(2040, 120, 3000, 255);
    });
    ui::TextBox& txtALCaption =
        add<ui::TextBox>(fraAttachedLabel, "txtALCaption", [](ui::TextBox& c) { c.Move(2040, 375, 3000, 315); });
    ui::CheckBox& chkOnTab = add<ui::CheckBox>("chkOnTab", [](ui::CheckBox& c) {
        c.Caption("Place on &Tab");
        c.Move(2520, 1980, 2400, 255);
    });
    ui::Frame& fraTab = add<ui::Frame>("fraTab", [](ui::Frame& f) {
        f.Caption("");
        f.Move(2520, 2220, 5160, 780);
    });
    ui::Label& lblTab = add<ui::Label>(fraTab, "lblTab", [](ui::Label& c) {
        c.Caption("Tab Control");
        c.Enabled(false);
        c.Move(120, 120, 2400, 255);
    });
    ui::ComboBox& cboTab = add<ui::ComboBox>(fraTab, "cboTab", [](ui::ComboBox& c) {
        c.Enabled(false);
        c.Move(120, 375, 2400, 315);
    });
    ui::Label& lblPage = add<ui::Label>(fraTab, "lblPage", [](ui::Label& c) {
        c.Caption("Page");
        c.Enabled(false);
        c.Move(2640, 120, 2400, 255);
    });
    ui::ComboBox& cboPage = add<ui::ComboBox>(fraTab, "cboPage", [](ui::ComboBox& c) {
        c.Text("NewPage");
        c.Enabled(false);
        c.Move(2640, 375, 2400, 315);
    });
    ui::Frame& fraPosition = add<ui::Frame>("fraPosition", [](ui::Frame& f) {
        f.Caption(" &Position && Sizes ");
        f.Move(2520, 3120, 5160, 1800);
    });
    ui::ComboBox& cboLastCtrlName = add<ui::ComboBox>(fraPosition, "cboLastCtrlName", [](ui::ComboBox& c) {
        c.Style(ui::vbComboDropdownList);
        c.Move(120, 300, 2400, 315);
    });
    ui::ComboBox& cboPosition = add<ui::ComboBox>(fraPosition, "cboPosition", [](ui::ComboBox& c) {
        c.Style(ui::vbComboDropdownList);
        for (const char* item : {"Left side of ...", "Right side of ...", "Below ...", "Above ...", "Top Left"})
            c.AddItem(item);
        c.Move(2640, 300, 2400, 315);
    });
    ui::Label& lblLeft = add<ui::Label>(fraPosition, "lblLeft", [](ui::Label& c) {
        c.Caption("Left");
        c.Move(120, 780, 1140, 255);
    });
    ui::Label& lblTop = add<ui::Label>(fraPosition, "lblTop", [](ui::Label& c) {
        c.Caption("Top");
        c.Move(1380, 780, 1140, 255);
    });
    ui::Label& lblWidth = add<ui::Label>(fraPosition, "lblWidth", [](ui::Label& c) {
        c.Caption("Width");
        c.Move(2640, 780, 1140, 255);
    });
    ui::Label& lblHeight = add<ui::Label>(fraPosition, "lblHeight", [](ui::Label& c) {
        c.Caption("Height");
        c.Move(3900, 780, 1140, 255);
    });
    // Left, Top, Width, Height.
    ui::ControlArray<ui::TextBox>& txtPS = addArray<ui::TextBox>(
        fraPosition, "txtPS", {0, 1, 2, 3}, [](ui::TextBox& c, int i) { c.Move(120 + 1260.0 * i, 1035, 1140, 315); });
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK", [](ui::CommandButton& b) {
        b.Caption("OK");
        b.Default(true);
        b.Move(2520, 5160, 1140, 375);
    });
    ui::CommandButton& cmdAdd = add<ui::CommandButton>("cmdAdd", [](ui::CommandButton& b) {
        b.Caption("OK && Ne&w");
        b.Move(3780, 5160, 1140, 375);
    });
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", [](ui::CommandButton& b) {
        b.Caption("Cancel");
        b.Cancel(true);
        b.Move(5040, 5160, 1140, 375);
    });
    ui::CommandButton& cmdHelp = add<ui::CommandButton>("cmdHelp", [](ui::CommandButton& b) {
        b.Caption("Help");
        b.Move(6300, 5160, 1140, 375);
    });
    ui::Line& Line1 = add<ui::Line>("Line1", [](ui::Line& l) {
        l.X1(120);
        l.X2(7680);
        l.Y1(5040);
        l.Y2(5040);
    });

    // ---- ours: the dialog's state, for tests ---------------------------------------
    long ctrlType() const { return CtrlType; }
    long hostMode() const { return HostMode; }
    const std::shared_ptr<vb::Object>& targetForm() const { return TargetForm; }
    const std::shared_ptr<vb::Object>& refCtrl() const { return RefCtrl; }
    const std::string& lastCtrlName() const { return LastCtrlName; }
    const std::shared_ptr<clsFormBuilderVBA>& formBuilder() const { return FormBuilder; }
    // The prefix of a control type ("" outside 1 to 11).
    static std::string CtrlTypePrefix(long type);

private:
    static void designImages(ui::ImageList& list);

    void Form_Load();
    void Form_Unload();
    void Init();
    void FillCtrlTypes();
    void FrameEnable(ui::Frame& frame, bool enabled);
    void lvwCtrlTypes_ItemClick(ui::ListItem& item);
    void chkAttachedLabel_Click();
    void chkOnTab_Click();
    void txtName_GotFocus();
    void txtName_Change();
    void txtName_LostFocus();
    void cboForm_LostFocus();
    void cboTab_Click();
    void cboPage_Click();
    void cboPage_Change();
    void cboLastCtrlName_Click();
    void cboPosition_Click();
    void cboALPosition_Click();
    void cmdOK_Click();
    void cmdAdd_Click();
    void cmdCancel_Click();
    // The two creating commands: andNew for "OK && New".
    void CreateRun(bool andNew);

    // The checks: false (after their message) when the input will not do.
    bool FormNameCheck();
    bool TextsWritable();
    bool NameValidate();
    bool TabPageNameCheck();
    bool PageTabCheck(const std::string& tabName);
    bool PositionsCheck(std::array<long, 4>& box);

    // The target form and the designer lists.
    bool GetActiveForm();
    void FillTabList();
    void FillPageList();
    void FillLastCtrlList();
    void GetActiveCtrl();
    void ClearSelection();

    // The position boxes.
    void CalculateControlPosition(bool KeepEntries);
    void PositionDefaultSet();
    void txtPS_GotFocus(int index);
    void txtPS_Validate(int index, bool& cancel);

    // Ours: "MultiPage" in the editor, "TabControl" in Access.
    std::string tabTypeWord() const;
    // Whether a control of the form is of that kind.
    bool isTabControl(const std::shared_ptr<vb::Object>& control) const;
    bool accessMode() const { return HostMode == 200; }

    std::shared_ptr<clsFormBuilderVBA> FormBuilder;
    long CtrlType = 0;
    std::shared_ptr<vb::Object> TargetForm;
    std::shared_ptr<vb::Object> RefCtrl;
    std::string LastCtrlName;
    long HostMode = 3;
    std::shared_ptr<clsHtmlHelpForForm> HelpLink;
    bool CaptionWasEmpty = false;
};

}  // namespace quorvix
