#pragma once
// The reserved identifiers of the VBA language: the words no variable,
// constant, procedure, argument, member or module may be named (the editor
// answers "Expected: identifier" to them). A word of the language that is not
// reserved (Step, Time, Object, Binary, Mid ...) is an ordinary identifier
// wherever the statement does not give it a meaning, and code uses it as one
// ("Public Property Get Step() As Long"). Property is kept among the statement
// keywords: the editor reads it as the start of a property procedure's
// statement, so a name made from a text (a table's field "Property") is
// renamed rather than written as one.
//
// The groups, in the order the list holds them: statement keywords, the Rem
// keyword, marker keywords, operators, special forms, reserved type names,
// reserved names, literal names, names reserved for the implementation (the
// Attribute lines and their VB_ attributes), names reserved for the future,
// and Error, which the editor keeps as a keyword of its own. A word of two groups (Case, Else, New, Input, Date, String
// ...) is listed once.

#include <span>
#include <string_view>

namespace vb {

// The whole list, each word written as the editor writes it.
std::span<const std::string_view> reservedWords();

// Whether the word is reserved, compared without regard to letter case.
bool isReservedWord(std::string_view word);

}  // namespace vb
