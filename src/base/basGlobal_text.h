#pragma once
// basGlobal: small helpers the dialogs and the code-pane services share:
// stripping characters from a text, giving a control the editor's code font,
// and showing the user one line of a multi-line text box.

#include <string>

namespace ui {
class Control;
class TextBox;
}  // namespace ui

namespace quorvix::basGlobal {

// The text without any character that occurs in chars. Characters are
// compared by their code, so letter case counts ("A" in chars leaves "a").
std::string CharsRemove(const std::string& text, const std::string& chars);

// Gives the control the font the editor shows code in: its options "FontFace"
// and "FontHeight" (HKEY_CURRENT_USER\Software\Microsoft\VBA\6.0\Common),
// "Courier New" and 10 when they are not set. The editor writes the face of
// its Courier as "Courier New" followed by a script name, which no control
// would find, so any face that begins with "Courier New" is taken as that.
// A failing step is reported and the next one still runs (a "FontHeight"
// that is no number leaves the size as it was).
void SetFont(ui::Control& control);

// Gives the text box the focus with its line `line` (0-based, lines ended by
// CRLF) selected: where a dialog refuses one line of what was typed, that
// line is what the user sees first. A line past the end selects nothing.
void TextBoxLineSelect(ui::TextBox& box, long line);

}  // namespace quorvix::basGlobal
