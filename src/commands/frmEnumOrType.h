#pragma once
// frmEnumOrType: the builder of a new Enum or Type block ("New enum", "New
// User-Defined Data Type"): its name, a name prefix (enumerations), the module
// that receives it, its accessibility and the members typed one a line. OK
// checks the prefixed name (basQuorvan::NewNameIsOK) and writes the block
// (basQuorvan::TypeEnumCodeInsert).
//
// Typing a space after " As" in the members box pops the shared type list
// (frmList) up under the caret; the type chosen there is typed in. While the
// members box has the focus Enter starts a new line instead of pressing OK.
// A Type in a class, form or document module can only be Private.
//
// The module box is read when a module is chosen from its list and at OK,
// not while a name is typed into it. At OK "<New Module>" asks for the new
// module's name and a name that is no module of the project is made after a
// question, as the other builders make theirs (the editor's rule for the name
// checked first). A block name or member VBA would refuse, members of one
// name, or no member at all are refused with a message, the line at fault
// selected; these and a block that could not be written keep the dialog open
// with what was typed.

#include <memory>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace vbide {
class VBComponent;
}

namespace quorvix {

class clsHtmlHelpForForm;

class frmEnumOrType : public ui::Form {
public:
    frmEnumOrType();
    ~frmEnumOrType() override;

    // kind: basQuorvan::kItemEnum or kItemType.
    void init(long kind);
    long itemKind() const { return m_kind; }

    ui::Label& lblName = add<ui::Label>("lblName", [](ui::Label& c) {
        c.Caption("&Name");
        c.Move(120, 120, 2175, 255);
    });
    ui::TextBox& txtName = add<ui::TextBox>("txtName", [](ui::TextBox& c) { c.Move(120, 390, 2175, 315); });
    ui::Label& lblPrefix = add<ui::Label>("lblPrefix", [](ui::Label& c) {
        c.Caption("&Prefix");
        c.Move(2400, 120, 1095, 255);
    });
    ui::TextBox& txtPrefix = add<ui::TextBox>("txtPrefix", [](ui::TextBox& c) { c.Move(2400, 390, 1095, 315); });
    ui::Label& lblModule = add<ui::Label>("lblModule", [](ui::Label& c) {
        c.Caption("&Module");
        c.Move(120, 810, 3375, 255);
    });
    ui::ComboBox& cboModule = add<ui::ComboBox>("cboModule", [](ui::ComboBox& c) { c.Move(120, 1080, 3375, 315); });
    ui::Label& lblItems = add<ui::Label>("lblItems", [](ui::Label& c) {
        c.Caption("&Items");
        c.Move(120, 1500, 3375, 255);
    });
    ui::TextBox& txtItems = add<ui::TextBox>("txtItems", [](ui::TextBox& c) {
        c.MultiLine(true);
        c.Move(120, 1770, 3375, 1935);
    });
    ui::Frame& fraAccessibility = add<ui::Frame>("fraAccessibility", [](ui::Frame& c) {
        c.Caption("Accessibility");
        c.Move(3600, 120, 1455, 1275);
    });
    ui::ControlArray<ui::OptionButton>& optAccessibility =
        addArray<ui::OptionButton>(fraAccessibility, "optAccessibility", {0, 1, 2}, [](ui::OptionButton& c, int i) {
            static const char* const captions[] = {"De&fault", "Pu&blic", "Pri&vate"};
            c.Caption(captions[i]);
            if (i == 0) c.ToolTipText("Default is Public");
            c.Move(120, 240 + 330 * i, 1215, 255);
        });
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK", [](ui::CommandButton& c) {
        c.Caption("OK");
        c.Default(true);
        c.Move(3720, 1770, 1215, 375);
    });
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", [](ui::CommandButton& c) {
        c.Caption("Cancel");
        c.Cancel(true);
        c.Move(3720, 2250, 1215, 375);
    });
    ui::CommandButton& cmdHelp = add<ui::CommandButton>("cmdHelp", [](ui::CommandButton& c) {
        c.Caption("Help");
        c.Move(3720, 2730, 1215, 375);
    });

    void cmdOK_Click();
    void cmdCancel_Click();
    void cboModule_Click();

private:
    void Form_Load();
    void txtItems_KeyPress(int& keyAscii);
    // Pops the type list up under the caret of the members box and types the
    // chosen type there.
    void ShowList();
    // The rule of the module box for a module found: a Type may be Public
    // only in a standard module.
    void accessibilityRule(const vbide::VBComponent& component);
    // The module of the box, made when it is new; nullptr when there is none
    // (the user was told why).
    std::shared_ptr<vbide::VBComponent> targetModule();
    // Asks about each member of a Type named by a keyword
    // (basGlobal::CheckNewNameIsOK for a Type's members): false, with the
    // member's line selected (No) or the dialog closed (Cancel), when the
    // user declines one.
    bool typeMembersKept();

    long m_kind = 0;
    bool m_isEnum = false;
    double m_nameLeft = 0;
    double m_nameWidth = 0;
    std::shared_ptr<clsHtmlHelpForForm> m_help;
};

}  // namespace quorvix
