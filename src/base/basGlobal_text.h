#pragma once
// basGlobal: two small helpers the dialogs and the code-pane services share:
// stripping characters from a text, and giving a control the editor's code
// font.

#include <string>

namespace ui {
class Control;
}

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

}  // namespace quorvix::basGlobal
