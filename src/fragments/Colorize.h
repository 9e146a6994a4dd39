#pragma once
// Colorize: VBA code in a rich-text box coloured in place. Keywords dark
// blue, comments green, a fragment's fill-in fields ("{TYPE:name}") dark red,
// the rest black; every listed word is rewritten in its listed letter case
// ("dim" becomes "Dim"), and the three code markers "<cursor>",
// "<end_of_top>" and "<begin_of_bottom>" get a character attribute of their
// own (the protected flag) so the box can tell them from the code.
//
// A word here is letters and "_" only: digits end a word (Str2 is Str and
// 2), and "#If" is "#" and If. String literals are left as they are and hide
// what is in them (an apostrophe, a brace); so does a name in square
// brackets (x.[a " b], rs![Line Count]), one token up to its "]", in which
// only fields and markers count. A comment's text is never
// changed, a "Rem" comment included: the box's text is what the Fragment
// Builder inserts into the user's code.
//
// The two word lists are shared with the conversion of code to HTML.

#include <string>
#include <string_view>

#include "platform/ui/Constants.h"

namespace ui {
class RichTextBox;
}

namespace quorvix::Colorize {

inline constexpr ui::OLE_COLOR kBlack = 0x000000;
inline constexpr ui::OLE_COLOR kKeywordColor = 0x7F0000;  // RGB(0, 0, 127)
inline constexpr ui::OLE_COLOR kCommentColor = 0x007F00;  // RGB(0, 127, 0)
inline constexpr ui::OLE_COLOR kFieldColor = 0x000080;    // RGB(128, 0, 0)

// The function words and the keywords, each word followed by "*" and the
// whole begun with "*" ("*Abs*Add*...*Year*").
const std::string& ColorFunctionList();
const std::string& ColorKeywordList();

// The listed form of a word ("dim" gives "Dim") in each of the two lists,
// without regard to letter case, looked up by the word's folded form (the
// cost of a word does not grow with the list); an empty view when the word
// is not listed.
std::string_view FunctionListed(std::string_view word);
std::string_view KeywordListed(std::string_view word);

// Colours the whole text of the box; afterwards nothing is selected and the
// caret is at 0. The caller switches the box's redrawing off around it.
// Linear in the length of the text: when listed words change their letter
// case, the box's text is replaced once (every character then takes the first
// one's attributes; a text just put into the box has one format), and the
// colours are laid on after. Failures of the box are not caught here.
void ColorizeCode(ui::RichTextBox& box);

}  // namespace quorvix::Colorize
