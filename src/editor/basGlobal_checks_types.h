#pragma once
// basGlobal: the checks of a type typed into a builder's type box and of a
// fixed-length String's length. VBA refuses a declaration of a type it does
// not read, or a length it does not hold, as the editor reads the line.

#include <string>

#include "src/editor/basGlobal_checks_values.h"

namespace ui {
class ComboBox;
}

namespace quorvix::basGlobal {

// Whether the text names a type as an "As" clause takes it: a name (Long,
// clsOrder) or names joined by "." (Excel.Range, ADODB.Recordset), each
// passing NameSyntaxCheck. A reserved word stands alone only where it is one
// of VBA's type names (Long, String, Variant ...; not Any, which only a
// Declare takes, nor Decimal, which no variable is declared as), and never
// first of joined names. "" (no type) passes.
bool TypeNameIsValid(const std::string& text);

// Whether the text is the length of a fixed-length String: a whole number from
// 1 to 65,526 in digits (blanks around them aside).
bool StringLengthIsValid(const std::string& text);

// What the builders say when one of the above refuses the user's text.
std::string TypeNameRefusal(const std::string& text);
std::string StringLengthRefusal(const std::string& text);

// Why VBA would refuse the text as a fixed-length String's length where a
// declaration of `seen`'s module stands ("s As String * MAX_PATH"), "" when
// it takes it: what StringLengthIsValid takes, or the name of a constant
// (qualified or not: basApi.MAX_PATH) whose value, where seen works it out,
// is a whole number from 1 to 65526. A name seen says is a String constant
// or no constant (a variable) is refused, and so is one of no value worked
// out that `known` (where given) does not take; else it is VBA's to know (a
// library's constant the platform does not describe). No expression: VBA
// reads a number or a constant's name there, nothing else.
std::string StringLengthRefusalOf(const std::string& text, const ConstantLongOf& seen,
                                  const BoundsConstantKnown& known = {});

// The type in a builder's type box as it is written: the trimmed text, an
// entry of the list in the list's own spelling.
std::string TypeBoxText(const ui::ComboBox& box);

// The type in a builder's type box, read before anything is written: an
// entry of its list in the list's own spelling (typed "long" gives "Long":
// the builders tell VBA's own types by their spelling), else the trimmed text
// when TypeNameIsValid takes it. False, after saying so in a message box, for
// text that names no type; the caller keeps the dialog open with its input.
bool TypeBoxRead(const ui::ComboBox& box, std::string& typeName);

}  // namespace quorvix::basGlobal
