#pragma once
// frmItemAdd: adds one member to an Enum or Type block chosen from a list
// ("Add const to enum", "Add Item to User-Defined Data Type"). The member is
// the name box as typed ("Red = 1", "Count As Long"), with its description as
// a comment after one indent unit; it goes into the block through
// basQuorvan::EnumItemAdd. A member VBA would refuse there
// (basQuorvan::MemberLineRefusal) is refused with a message and the dialog
// keeps what was typed. "OK && Ne&w" keeps the dialog open for the next
// member.

#include <memory>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace quorvix {

class clsComboExpand;
class clsHtmlHelpForForm;

class frmItemAdd : public ui::Form {
public:
    frmItemAdd();
    ~frmItemAdd() override;

    // kind: basQuorvan::kItemEnum or kItemType. The dispatcher fills cboList
    // (basQuorvan::ItemsAdd) afterwards.
    void init(long kind);

    ui::Label& lblList = add<ui::Label>("lblList", [](ui::Label& c) { c.Move(120, 120, 3375, 255); });
    ui::ComboBox& cboList = add<ui::ComboBox>("cboList", [](ui::ComboBox& c) { c.Move(120, 390, 3375, 315); });
    ui::Label& lblName = add<ui::Label>("lblName", [](ui::Label& c) {
        c.Caption("&Name");
        c.Move(120, 810, 3375, 255);
    });
    ui::TextBox& txtName = add<ui::TextBox>("txtName", [](ui::TextBox& c) { c.Move(120, 1080, 3375, 315); });
    ui::Label& lblDescription = add<ui::Label>("lblDescription", [](ui::Label& c) {
        c.Caption("&Description");
        c.Move(120, 1500, 3375, 255);
    });
    ui::TextBox& txtDescription =
        add<ui::TextBox>("txtDescription", [](ui::TextBox& c) { c.Move(120, 1770, 3375, 315); });
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK", [](ui::CommandButton& c) {
        c.Caption("OK");
        c.Default(true);
        c.Move(3600, 390, 1215, 375);
    });
    ui::CommandButton& cmdNext = add<ui::CommandButton>("cmdNext", [](ui::CommandButton& c) {
        c.Caption("OK && Ne&w");
        c.Move(3600, 870, 1215, 375);
    });
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", [](ui::CommandButton& c) {
        c.Caption("Cancel");
        c.Cancel(true);
        c.Move(3600, 1350, 1215, 375);
    });
    ui::CommandButton& cmdHelp = add<ui::CommandButton>("cmdHelp", [](ui::CommandButton& c) {
        c.Caption("Help");
        c.Move(3600, 1830, 1215, 375);
    });

private:
    void Form_Load();
    void Form_Unload();
    // OK (closeAfterwards) and OK && New: checks the name and adds the
    // member. Errors are passed over.
    void ItemAddPress(bool closeAfterwards);

    bool m_isEnum = false;
    std::unique_ptr<clsComboExpand> m_comboExpand;
    std::shared_ptr<clsHtmlHelpForForm> m_help;
};

}  // namespace quorvix
