#pragma once
// clsComboExpand: type-ahead for the combo boxes of the builder dialogs.
// After each character typed, the first entry that begins with the text is
// selected and the rest of it shown selected, so that the next character
// types over it and leaving the combo keeps the whole entry. Backspace looks
// for an entry equal to what is left, so that backing over a completed tail
// does not complete it again.
//
// A dialog keeps one object and hands it each type-ahead combo as that combo
// gets the focus (init); the object then follows the key presses of that one
// combo. After every key but Enter and Tab it asks the dialog, by member name,
// to run the combo's Click handler ("cboDataType" -> "cboDataType_Click",
// likewise cboModule, cboReturnValueType and cboList), so the dialog hears of
// the new choice; a dialog without that public member just does not hear.
// The call comes before a key the object passes on reaches the combo.

#include <memory>
#include <string>

#include "platform/ui/Controls.h"

namespace quorvix {

class clsComboExpand {
public:
    clsComboExpand() = default;
    ~clsComboExpand();
    clsComboExpand(const clsComboExpand&) = delete;
    clsComboExpand& operator=(const clsComboExpand&) = delete;

    // Follows this combo from now on, and no longer the one before.
    void init(ui::ComboBox& combo);

private:
    void mobjCombo_KeyPress(ui::ComboBox& combo, int& keyAscii);
    // Looks for an entry for text (CB_FINDSTRINGEXACT or CB_FINDSTRING) and
    // selects it with the completed part selected; true when the key is used
    // up by that.
    bool EntryFind(ui::ComboBox& combo, const std::string& text, unsigned message);
    long ComboSendMessage(ui::ComboBox& combo, const std::string& text, long startIndex, unsigned message);
    // The combo's text once the key has done its edit.
    static std::string TextAfterKey(const ui::ComboBox& combo, int keyAscii);
    void disconnect();

    std::weak_ptr<ui::ComboBox> mobjCombo;
    int m_connection = 0;
};

}  // namespace quorvix
