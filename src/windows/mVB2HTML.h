#pragma once
// mVB2HTML: VBA code as the body of an HTML page, keywords dark blue and
// comments green, with blanks and line breaks kept for the browser. The word
// rules and the two word lists are those of the rich-text colouring
// (src/fragments/Colorize.h), except that "#" is a word character here
// ("#If" is one word), letter case is never changed, and fragments' fill-in
// fields and markers mean nothing. A name in square brackets (x.[a " b]) is
// one token up to its "]", as it is there.
//
// "&", "<" and ">" are written as entities ("&" first), so whatever the code
// holds, "&lt;" in a string included, the browser shows the code's own text:
// the page's text with its tags removed ("<br>" read as a line break) and
// its entities decoded is the code again.

#include <string>

namespace quorvix::mVB2HTML {

// The HTML body for code whose lines are joined by CRLF. No failure of its
// own; linear in the length of the code.
std::string CodeToHTML(const std::string& code);

}  // namespace quorvix::mVB2HTML
