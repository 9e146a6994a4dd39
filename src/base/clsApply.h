#pragma once
// clsApply: watches one field of a dialog and enables the dialog's Apply
// button as soon as the field changes (a combo box's Click or Change, a text
// box's Change, a check box's Click). The Settings dialog makes one per text
// box, combo box and check box and keeps them until it closes; a control of
// any other kind is not watched. Values set from code raise the same events,
// so they enable the button too. Nothing here disables it again.

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Controls.h"

namespace quorvix {

class clsApply {
public:
    clsApply() = default;
    ~clsApply();
    clsApply(const clsApply&) = delete;
    clsApply& operator=(const clsApply&) = delete;

    // Watches control (when it is a combo box, a text box or a check box) for
    // applyButton. A second init lets go of what the first one watched.
    void init(ui::Control& control, ui::CommandButton& applyButton);

private:
    void mobjCombo_Click();
    void mobjCombo_Change();
    void mobjTextBox_Change();
    void mobjCheckBox_Click();
    void unhook();

    std::shared_ptr<ui::CommandButton> m_cmdApply;
    std::shared_ptr<ui::ComboBox> mobjCombo;
    std::shared_ptr<ui::TextBox> mobjTextBox;
    std::shared_ptr<ui::CheckBox> mobjCheckBox;
    std::vector<std::function<void()>> m_unhook;  // disconnects each event handler
};

}  // namespace quorvix
