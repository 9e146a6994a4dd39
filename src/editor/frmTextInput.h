#pragma once
// frmTextInput: the one-line input box that pops up under the caret of a text
// box to ask for a name or a value. One shared instance
// (ui::defaultInstance<frmTextInput>()) serves the add-in; it stays loaded
// between uses: init resets it, the caller puts the proposed text into
// txtInput and shows it with basGlobal::ShowPopUpForm.
//
// Enter confirms, Esc or a click outside the box cancels. While it is up the
// box holds the mouse capture, so that a click anywhere on the screen comes
// to it.

#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace quorvix {

class frmTextInput : public ui::Form {
public:
    frmTextInput();

    ui::TextBox& txtInput = add<ui::TextBox>("txtInput", [](ui::TextBox& c) { c.Move(0, 0, 3525, 320); });

    // The text typed, when Enter confirmed it; "" otherwise.
    std::string ReturnValue;
    // The character code of the last key typed in the box: 13 confirmed, 27
    // cancelled.
    int ReturnKey = 0;

    // Empties the box and the results.
    void init();

private:
    void Form_Activate();
    void txtInput_GotFocus();
    void txtInput_KeyPress(int& keyAscii);
    void txtInput_MouseDown(double x, double y);
    // The capture to the text box's window (from the form's, or back after a
    // button press let it go).
    void captureToBox();
};

}  // namespace quorvix
