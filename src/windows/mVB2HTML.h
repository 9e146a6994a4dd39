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
//
// Every character beyond ASCII is written as a numeric character reference
// ("&#26085;", one for a character outside the Basic Multilingual Plane
// too): the page file is written in the ANSI code page, which holds few of
// them, and the page declares the browser's default character set, which
// need not be that code page. Only ASCII reads the same in all of them, so
// the page shows the module's own text whichever set it is read in.

#include <string>

namespace quorvix::mVB2HTML {

// The HTML body for code whose lines are joined by CRLF. No failure of its
// own; linear in the length of the code.
std::string CodeToHTML(const std::string& code);

// The text with each character beyond ASCII written as its numeric character
// reference ("&#8364;"); ASCII stays as it is. For text that goes into the
// page beside the code (the module's and the procedure's names).
std::string CharacterReferences(const std::string& text);

}  // namespace quorvix::mVB2HTML
