#pragma once
// basGlobal: helpers the files of the builders' checks (basGlobal_checks_*)
// share; no caller outside them.

#include <string>

namespace quorvix::basGlobal {

// Whether a word passes the project's name check: the syntax (letters of the
// code page, at most 255 characters) and, when asked, the reserved words (a
// keyword VBA takes as a name, Collection or Object, is a name here).
bool checksIsName(const std::string& word, bool reservedAllowed);

// The start of a line of code for a message: its first characters.
std::string checksLineShown(const std::string& line);

}  // namespace quorvix::basGlobal
