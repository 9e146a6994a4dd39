#pragma once
// basGlobal: popping a small form up under the caret of a text box (a
// TextBox or RichTextBox of the owner form), where the developer is typing:
// the pick list frmList or the input box frmTextInput.
//
// The caret's point comes from Windows (GetCaretPos, pixels in the text
// box); the owner's position is in twips, so its scale goes to pixels (and
// stays so) to read the text box's place and the frame around its inside.
// The pop-up goes there with SetWindowPos and is shown modally; the call
// returns once it hides itself. Nothing keeps it on the screen: near an edge
// it may stand partly outside. A failure is reported and the pop-up may then
// not be shown.

namespace ui {
class Control;
class Form;
}  // namespace ui

namespace quorvix::basGlobal {

// Pops popUp up 4 pixels right of and 16 below the caret of textCtl.
void ShowPopUpForm(ui::Form& popUp, ui::Form& owner, ui::Control& textCtl);

// Pops the shared frmList (filled by the caller) up 4 pixels right of the
// caret of textCtl and below it by the text box's font size plus 8 pixels.
void ShowListForm(ui::Form& owner, ui::Control& textCtl);

}  // namespace quorvix::basGlobal
