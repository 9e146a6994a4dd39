#pragma once
// basGlobal: values typed as plain text by the user, turned into VBA literals.
//
// A builder's value box holds text such as  12,  Hello,  1/31/2026  or
// vbCrLf. Before it is written into code it must become a literal of the
// right form: a quoted string (with its inner double quotes doubled), a date
// between number signs, a Boolean word, or the name of a constant that
// already holds the value. The checks and conversions follow the run time
// (IsNumeric, IsDate, CLng ...), whose locale is fixed; a date without a
// time is always written month/day/year, as VBA's date literals are.

#include <string>

#include "platform/vb/Variant.h"
#include "src/model/ModelLists.h"

namespace quorvix::basGlobal {

// The type codes the literal writer tells apart (the data-type lists'
// variant-type numbers); every other code is written as it stands.
inline constexpr long kTypeCodeDate = 7;
inline constexpr long kTypeCodeString = 8;
inline constexpr long kTypeCodeBoolean = 11;

// The literal of a value text for a type name (compared exactly):
//   "String"                 between double quotes, inner quotes doubled
//                            (text already between quotes stays as it is),
//                            also text that reads as a number ("007");
//   numeric text             as it is, for every other type;
//   "Date" and a date        between "#" (unless already so);
//   empty text, other type   "0";
//   anything else            as it is.
std::string LiteralFormat(const std::string& value, const std::string& typeName);

// The literal of a value for a type code (0: the value's own variant type,
// handed back in typeCode):
//   7 Date     a date as #mm/dd/yyyy# when it has no time (value receives the
//              reformatted text), else #as written#; "" for a non-date;
//   8 String   unquoted when it names a string constant: one of VBA's ten
//              (vbCrLf, vbNullString ...), a String constant of the project
//              (gProjConstants), or of `constants1`, then of `constants2`
//              (the first list that holds the name decides; without
//              constants1 the search ends at the project's); else quoted,
//              a number too ("007" stays text) when the caller gave the
//              type; text taken as String only by its own type (typeCode 0)
//              stays a number (trimmed) when it is one as code writes it
//              (IsNumberLiteral: "1,000" and "$5" are text);
//   11 Boolean the name of a constant that is no String (as ValueFitsType
//              finds it) as it is; else "True" or "False": Boolean values by
//              their meaning, the texts "True"/"False" in any letter case,
//              any other text by its leading number (not 0 is True);
//   others     the value's text.
// Errors end it quietly with "".
std::string DefaultValueCode(vb::Variant& value, long& typeCode, const ConstantList* constants1,
                             const ConstantList* constants2);

// What a door writes for the value `typed` of a constant or an argument's
// default of the type `typeName`, given DefaultValueCode's literal
// `valueCode` of it: that literal, but a Date or a Boolean that is no date,
// number or word of its own ("#1/1/2000#", "cD * 60", "cOn And cOff", a
// name) as typed, where the literal writer would drop it or make it True or
// False. The doors' one value check holds what is typed to what VBA takes.
std::string TypedValueCode(const std::string& typed, const std::string& typeName, const std::string& valueCode);

// Whether the text is a number as VBA code writes it: an optional sign, then
// digits with at most one "." (".5" too) and an exponent (E or D), or &H
// hexadecimal or &O octal digits with an optional "&" (Long) after them.
bool IsNumberLiteral(const std::string& text);

// Whether a value text fits a type name (any letter case): Byte, Currency,
// Date, Decimal, Double, Integer, Long, Single by converting it (an overflow
// or mismatch gives False); Boolean as a whole number or the words
// True/False; String and every other type always fit.
bool ValueTypeCheck(const std::string& value, const std::string& typeName);

// Whether a value typed for a constant, or for an argument's default value,
// can be written into code as a value of the type (any letter case), the one
// check the builders make before they write such a value:
//   Byte, Integer, Long, Currency, Single, Double, Decimal: a number that the
//              type holds (ValueTypeCheck) and that is written as VBA writes
//              a number: digits with at most one "." and an exponent, or &H
//              and &O, a sign in front (the run time also reads "1,5" as 15,
//              "$5" and "(5)", which no code takes); or the name of a
//              constant that is no String: the project's public ones (with the
//              members of its public enumerations), of `constants1`, of
//              `constants2`, or a member of a referenced library's
//              enumeration (vbYes);
//   Boolean    True, False (any case), such a number or constant, or no text
//              (written False);
//   Date       a date (ValueTypeCheck);
//   Variant    written as typed, so a constant expression by itself: a
//              number as code writes it, a string literal ("abc", inner
//              quotes doubled), a date literal (#1/2/2024#), True, False,
//              Null, Empty, or a constant code sees (ConstantIsKnown);
//   Object     Nothing, its only constant;
//   String and every other type: any text.
// Empty text fits no numeric type and no Date.
bool ValueFitsType(const std::string& value, const std::string& typeName, const ConstantList* constants1,
                   const ConstantList* constants2);

// Whether code sees a constant of that name (a name in a constant
// expression, such as an array's bounds): one of `constants1` or
// `constants2` (the caller's module's and procedure's, the members of the
// module's own enumerations among them), a Public constant of the project or
// a member of its public enumerations (gProjConstants), a member of a
// referenced library's enumeration (vbYes), or one of VBA's own constants,
// which the library tables do not hold (its String constants, vbObjectError).
// A qualified name (basMain.kMax, VbMsgBoxResult.vbYes) is read by its last
// part.
bool ConstantIsKnown(const std::string& name, const ConstantList* constants1, const ConstantList* constants2);

// Whether the name is one of VBA's own String constants (vbCrLf, vbTab,
// vbNullString ...), any letter case.
bool VbaStringConstant(const std::string& name);

// An Optional argument's default value: no text fits (the argument gets no
// default); else the written code (DefaultValueCode's result) must not be
// empty and the text must fit the type (ValueFitsType). What the builders say
// when it does not:
inline constexpr const char* kArgumentDefaultIncorrect = "Incorrect default value of Argument.";
bool DefaultValueFits(const std::string& value, const std::string& typeName, const std::string& valueCode,
                      const ConstantList* constants1, const ConstantList* constants2);

}  // namespace quorvix::basGlobal

namespace quorvix::basGlobal {

// Any text as a VBA string expression: between double quotes, each inner
// double quote doubled; a control character (a line break above all, which
// no literal may hold) is joined on as VBA's constant for it ("a" & vbCrLf &
// "b", vbTab, vbLf, vbCr, vbNullChar, vbBack, vbVerticalTab, vbFormFeed), or
// as Chr$(n) where VBA has none; a character the module's code page
// (Windows-1252) lacks, which the module could not be saved with, as ChrW of
// each of its UTF-16 code units ("F" & ChrW(55357) & ChrW(56397) for "F👍").
// Text without either gives the plain quoted form. For names read from
// outside (a database's tables and fields, a form's name), which must not end
// the literal early.
std::string StringLiteral(const std::string& text);

// Whether StringLiteral gives the text as a constant expression, one a Const
// may hold: no Chr$ or ChrW call, so no control character VBA has no
// constant for and no character the code page lacks.
bool StringLiteralIsConstant(const std::string& text);

// Whether StringLiteral gives the text as one literal, nothing joined on: no
// control character (not even a tab) and no character the code page lacks.
// Where VBA takes only a literal (a Declare's library name, an #If) no other
// form is written.
bool StringLiteralIsSingle(const std::string& text);

}  // namespace quorvix::basGlobal
