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
// The point size of the editor's code font ("FontHeight" as above, 10 when it
// is not set); one that is no font size is said once in the session
// (StoredValueSay, as from source) and 10 used. The connection reads it as it
// starts, so that a damaged option is said then and the dialogs open without
// a word.
int EditorFontSize(const std::string& source);

// Why a text read from a template or fragment file is no text a code module
// can hold ("" when it is one): a module holds Windows-1252 text, lines of
// characters without control characters other than the tab. So a file saved
// as UTF-16 (its byte order mark read as "\xFF\xFE" or "\xFE\xFF", a NUL
// beside every letter), a NUL or another control character, a byte the code
// page leaves undefined, a character outside the code page, and a file that
// mixes UTF-8 with bytes that are no UTF-8 (read as Windows-1252 throughout,
// its UTF-8 letters would come out as two or three characters each) are
// refused, with the line where it happens ("line 2 holds ..."), or with
// `subject` in its place for a text that is no file ("its text holds ...").
std::string ModuleTextRefusal(const std::string& text, const std::string& subject = {});

// Gives the text box the focus with its line `line` (0-based, lines ended by
// CRLF) selected: where a dialog refuses one line of what was typed, that
// line is what the user sees first. A line past the end selects nothing.
void TextBoxLineSelect(ui::TextBox& box, long line);

}  // namespace quorvix::basGlobal
