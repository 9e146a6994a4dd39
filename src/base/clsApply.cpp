#include "src/base/clsApply.h"

namespace quorvix {

namespace {

template <class T>
std::shared_ptr<T> sharedAs(ui::Control& control) {
    auto* typed = dynamic_cast<T*>(&control);
    return typed ? std::static_pointer_cast<T>(typed->shared_from_this()) : nullptr;
}

// Connects handler to event and returns what disconnects it again.
std::function<void()> hook(vb::Event<>& event, std::function<void()> handler) {
    const int id = event.connect(std::move(handler));
    return [&event, id] { event.disconnect(id); };
}

}  // namespace

clsApply::~clsApply() {
    unhook();
}

void clsApply::unhook() {
    for (auto& off : m_unhook) off();
    m_unhook.clear();
    mobjCombo.reset();
    mobjTextBox.reset();
    mobjCheckBox.reset();
}

void clsApply::init(ui::Control& control, ui::CommandButton& applyButton) {
    unhook();
    m_cmdApply = std::static_pointer_cast<ui::CommandButton>(applyButton.shared_from_this());
    if ((mobjCombo = sharedAs<ui::ComboBox>(control))) {
        m_unhook.push_back(hook(mobjCombo->Click, [this] { mobjCombo_Click(); }));
        m_unhook.push_back(hook(mobjCombo->Change, [this] { mobjCombo_Change(); }));
    } else if ((mobjTextBox = sharedAs<ui::TextBox>(control))) {
        m_unhook.push_back(hook(mobjTextBox->Change, [this] { mobjTextBox_Change(); }));
    } else if ((mobjCheckBox = sharedAs<ui::CheckBox>(control))) {
        m_unhook.push_back(hook(mobjCheckBox->Click, [this] { mobjCheckBox_Click(); }));
    }
}

void clsApply::mobjCombo_Click() {
    m_cmdApply->Enabled(true);
}

void clsApply::mobjCombo_Change() {
    m_cmdApply->Enabled(true);
}

void clsApply::mobjTextBox_Change() {
    m_cmdApply->Enabled(true);
}

void clsApply::mobjCheckBox_Click() {
    m_cmdApply->Enabled(true);
}

}  // namespace quorvix
