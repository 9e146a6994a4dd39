#pragma once
// Letter case as en-US Windows has it, the one table for the whole platform:
// VB's LCase/UCase and text compare (platform/vb/Encoding.h) and the file
// system's matching of names in a folder (Machine::resolve) both fold by it,
// so a name the add-in calls equal is the name the disk calls equal.
//
// Windows' own case pairs, the same in every locale: ASCII, Latin-1 (À..Þ with
// à..þ, but not × and ÷), the Windows-1252 extras (Š Œ Ž Ÿ), Latin Extended-A,
// Greek and Cyrillic. Letters without a partner in the table (ß, µ, ƒ, ª, º)
// stay as they are; so do the Turkish dotted and dotless i. Upper and lower
// case pair the same letters, and a letter and its partner have the same
// length in UTF-8.

#include <string_view>

namespace platform {

char32_t lowerLetter(char32_t c);
char32_t upperLetter(char32_t c);

// Whether two names (UTF-8) are one name to Windows: character for character
// equal after lowerLetter ("Ünï ß.bas" and "ünï ß.BAS"; "ß" and "ss" are
// two). A byte that is no part of a valid UTF-8 character equals only itself.
bool namesEqualNoCase(std::string_view a, std::string_view b);

}  // namespace platform
