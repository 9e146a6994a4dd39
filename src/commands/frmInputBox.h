#pragma once
// frmInputBox: the name dialog of the quick declaration commands ("Dim",
// "Const" and "Property" with a data type). It proposes a name (the selected
// word with the naming convention's prefixes), asks for a value when a
// constant is declared, checks the name (basQuorvan::NewNameIsOK) and, once
// it has closed, writes the declaration (basQuorvan::VarConstCodeInsert).
//
// The dispatcher calls init on the default instance and shows it with the
// global show style. On a failed name check the dialog stays open when the
// developer answers No (or gave no name) and closes without writing on
// Cancel.

#include <memory>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace quorvix {

class clsHtmlHelpForForm;

class frmInputBox : public ui::Form {
public:
    frmInputBox();
    ~frmInputBox() override;

    // Prepares the dialog for an item kind (basQuorvan::kItemVariable,
    // kItemConstant or kItemProperty) and a data type ("" for none). name is
    // the proposed name and receives it with the prefixes the naming
    // convention adds; value (a constant's) goes into the value box when it
    // fits the data type. Errors are passed over statement by statement.
    void init(long kind, std::string& name, const std::string& dataType, const std::string& value);

    // The layout in twips: the form's height as a constant's dialog (name and
    // value rows) and as a variable's or property's (the value row hidden,
    // the buttons moved up into its place).
    static constexpr double kConstantHeight = 2420;
    static constexpr double kNameOnlyHeight = 1720;
    static constexpr double kButtonsTop = 1560;
    static constexpr double kValueRowHeight = 670;

    ui::Label& lblName = add<ui::Label>("lblName", [](ui::Label& c) {
        c.Caption("&Name");
        c.Move(120, 120, 4335, 255);
    });
    ui::TextBox& txtName = add<ui::TextBox>("txtName", [](ui::TextBox& c) { c.Move(120, 390, 4335, 315); });
    ui::Label& lblValue = add<ui::Label>("lblValue", [](ui::Label& c) {
        c.Caption("&Value");
        c.Move(120, 810, 4335, 255);
    });
    ui::TextBox& txtValue = add<ui::TextBox>("txtValue", [](ui::TextBox& c) { c.Move(120, 1080, 4335, 315); });
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK", [](ui::CommandButton& c) {
        c.Caption("OK");
        c.Default(true);
        c.Move(960, kButtonsTop, 1095, 375);
    });
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", [](ui::CommandButton& c) {
        c.Caption("Cancel");
        c.Cancel(true);
        c.Move(2160, kButtonsTop, 1095, 375);
    });
    ui::CommandButton& cmdHelp = add<ui::CommandButton>("cmdHelp", [](ui::CommandButton& c) {
        c.Caption("Help");
        c.Move(3360, kButtonsTop, 1095, 375);
    });

    // What init was given (kept across Unload, as a form's variables are).
    long itemKind() const { return m_kind; }
    const std::string& dataType() const { return m_dataType; }

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void Form_Load();
    void Form_Activate();
    void txtName_GotFocus();

    std::string constantValueRefusal(const std::string& name, const std::string& value, const std::string& dataType);
    std::string enumMemberRefusal(const std::string& name, const std::string& value, const std::string& dataType,
                                  long kind);

    long m_kind = 0;
    std::string m_dataType;
    std::shared_ptr<clsHtmlHelpForForm> m_help;
};

}  // namespace quorvix
