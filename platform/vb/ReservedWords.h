#pragma once
// The reserved identifiers of the VBA language: the words no variable,
// constant, procedure, argument, Enum member or module may be named (the
// editor answers "Expected: identifier" to them). A word of the language that
// is not reserved (Step, Time, Object, Binary, Mid, Error ...) is an ordinary
// identifier wherever the statement does not give it a meaning, and code uses
// it as one ("Public Property Get Step() As Long", "Public Sub Error(...)",
// "Optional error As Object", "Event Error(...)"): Error is the Error
// statement only where a statement begins with it ("Error 5"). Property is
// kept among the statement keywords: the editor reads it as the start of a
// property procedure's statement, so no procedure is named so and a name made
// from a text (a table's field "Property") is renamed rather than written as
// one; an argument or a variable may still be named Property ("ByVal Property
// As Object", read as "Property.Name"). A Type's member is the one name a
// reserved word may be ("Type As Long", "sUB As Long" in a Type block), but
// for the type names (Long, String ...) and Rem.
//
// The groups, in the order the list holds them: statement keywords, the Rem
// keyword, marker keywords, operators, special forms, reserved type names,
// reserved names, literal names, names reserved for the implementation (the
// Attribute lines and their VB_ attributes) and names reserved for the
// future. A word of two groups (Case, Else, New, Input, Date, String ...) is
// listed once.

#include <span>
#include <string_view>

namespace vb {

// The whole list, each word written as the editor writes it.
std::span<const std::string_view> reservedWords();

// Whether the word is reserved, compared without regard to letter case.
bool isReservedWord(std::string_view word);

// Whether VBA takes the reserved word as a name in some declaration all the
// same: Property, as an argument's or a variable's.
bool isReservedWordTakenAsName(std::string_view word);

// Whether VBA takes the word as the name of a member of a Type: any word but
// Rem, End and EndIf (the block's end) and the reserved type names (Boolean,
// Byte, Currency, Date, Double, Integer, Long, LongLong, LongPtr, Single,
// String, Variant), reserved or not ("Type As Long", "UBound As Long").
bool namesTypeMember(std::string_view word);

}  // namespace vb
