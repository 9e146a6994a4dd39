#include "src/editor/clsComboExpand.h"

#include <algorithm>

#include "platform/ui/EditField.h"
#include "platform/ui/Form.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Object.h"
#include "platform/vb/Strings.h"
#include "platform/win/WindowManager.h"

namespace quorvix {

namespace {

// The Click handler a dialog makes public for each type-ahead combo, by the
// combo's name (as written: the names are the dialogs' own).
const char* clickHandlerOf(const std::string& comboName) {
    if (comboName == "cboDataType") return "cboDataType_Click";
    if (comboName == "cboModule") return "cboModule_Click";
    if (comboName == "cboReturnValueType") return "cboReturnValueType_Click";
    if (comboName == "cboList") return "cboList_Click";
    return nullptr;
}

}  // namespace

clsComboExpand::~clsComboExpand() {
    disconnect();
}

void clsComboExpand::disconnect() {
    if (auto combo = mobjCombo.lock(); combo && m_connection) combo->KeyPress.disconnect(m_connection);
    mobjCombo.reset();
    m_connection = 0;
}

void clsComboExpand::init(ui::ComboBox& combo) {
    vb::trapSilent([&] {
        disconnect();
        mobjCombo = std::static_pointer_cast<ui::ComboBox>(combo.shared_from_this());
        m_connection = combo.KeyPress.connect([this, &combo](int& keyAscii) { mobjCombo_KeyPress(combo, keyAscii); });
    });
}

std::string clsComboExpand::TextAfterKey(const ui::ComboBox& combo, int keyAscii) {
    // The combo's own edit field does the edit: Backspace takes the selection
    // or the character before the caret, any other character replaces the
    // selection.
    ui::EditField field;
    field.setText(combo.Text());
    field.select(combo.SelStart(), combo.SelStart() + combo.SelLength());
    if (keyAscii == ui::vbKeyBack) {
        if (auto edit = field.keyPress(keyAscii, {})) field.apply(*edit);
    } else {
        field.apply(field.replacement(keyAscii > 255 ? vb::ChrW(keyAscii) : vb::Chr(keyAscii)));
    }
    return field.text();
}

long clsComboExpand::ComboSendMessage(ui::ComboBox& combo, const std::string& text, long startIndex, unsigned message) {
    return static_cast<long>(win::SendMessageA(combo.hWnd(), message, static_cast<win::WPARAM>(startIndex), text));
}

bool clsComboExpand::EntryFind(ui::ComboBox& combo, const std::string& text, unsigned message) {
    const int selected = combo.ListIndex();
    if (text.empty()) {
        win::SendMessageA(combo.hWnd(), win::CB_SETCURSEL, static_cast<win::WPARAM>(-1), 0);
        return selected >= 1;
    }
    // From the entry before the selected one, so the selected entry is tried first.
    const long found = ComboSendMessage(combo, text, std::max(selected - 1, -1), message);
    if (found < 0) return false;
    win::SendMessageA(combo.hWnd(), win::CB_SETCURSEL, static_cast<win::WPARAM>(found), 0);
    const long typed = vb::Len(text);
    combo.SelStart(typed);
    combo.SelLength(vb::Len(combo.Text()) - typed);
    return true;
}

void clsComboExpand::mobjCombo_KeyPress(ui::ComboBox& combo, int& keyAscii) {
    if (keyAscii == ui::vbKeyReturn || keyAscii == ui::vbKeyTab) return;
    vb::ResumeNext skip;
    std::string text;
    bool found = false;
    skip([&] { text = TextAfterKey(combo, keyAscii); });
    skip([&] {
        found = EntryFind(combo, text, keyAscii == ui::vbKeyBack ? win::CB_FINDSTRINGEXACT : win::CB_FINDSTRING);
    });
    if (found) keyAscii = 0;
    skip([&] {
        if (const char* handler = clickHandlerOf(combo.Name()))
            vb::CallByName(combo.Parent().shared_from_this(), handler, vb::VbMethod);
    });
}

}  // namespace quorvix
