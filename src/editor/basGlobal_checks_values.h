#pragma once
// basGlobal: the one reader of constant expressions: an array's bounds, an
// Enum member's value, a constant's value, worked out as VBA works them out
// as it compiles (its operators, its typing of Integer, Long and Byte
// arithmetic, its overflows).

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvix::basGlobal {

// Whether a name (as written, qualified or not) is a constant the
// declaration sees; the builders answer with basGlobal::ConstantIsKnown.
using BoundsConstantKnown = std::function<bool(const std::string& name)>;

// A named constant's value where it is known: the whole number and whether
// VBA holds it as an Integer (declared As Integer, or without a type from an
// Integer's value: "Const cI = 200"), whose arithmetic with another Integer
// overflows past 32767 as a literal's does ("cI * 200"), or as a Byte
// ("Const cB As Byte = 200": "cB + cB" overflows past 255). A name may also
// be known to be no number VBA takes in a constant expression: a String
// constant (vbCrLf, "Const cText = \"x\""), or no constant at all (a
// variable, a procedure, a Private constant of another module, a name no
// one declares): `is` says which.
struct ConstantNumber {
    // ambiguous: a bare name two Enums of the module declare, which VBA
    // reads only qualified by its Enum ("Ambiguous name detected").
    enum class Is { number, string, noConstant, ambiguous };
    ConstantNumber(long v = 0, bool integer = false) : value(v), isInteger(integer) {}
    static ConstantNumber byteOf(long v) {
        ConstantNumber n(v, true);
        n.isByte = true;
        return n;
    }
    static ConstantNumber of(Is what) {
        ConstantNumber n;
        n.is = what;
        return n;
    }
    long value;
    bool isInteger;
    bool isByte = false;
    Is is = Is::number;
};
// The value of a named constant where it is known (nullopt where it is a
// constant of no value worked out here, which VBA is left to work out).
using ConstantLongOf = std::function<std::optional<ConstantNumber>(const std::string& name)>;

// Whether the text reads as what stands between a declared array's
// parentheses: "" (a dynamic array), or 1 to 60 dimensions separated by
// commas, each an upper bound or "lower To upper"; a bound is an expression of
// numbers as code writes them, True and False, names of constants (kMax,
// basMain.kMax) that constantKnown takes (VBA wants a constant expression:
// "Dim a(x)" with x no constant it can see does not compile), brackets and
// the operators ^ - * / \ Mod + - = <> < > <= >= Not And Or Xor Eqv Imp (no
// function call, no string). Where a dimension's bounds are worked out (of
// numbers, and of the constants constantValue gives values for: "cI * 200"
// overflows as "200 * 200" does), both are whole numbers a Long holds once
// rounded, the lower is not above the upper, and an upper bound alone is not
// below 0: VBA refuses a range without values.
bool ArrayBoundsAreValid(const std::string& text, const BoundsConstantKnown& constantKnown,
                         const ConstantLongOf& constantValue = {});

// What VBA makes of a constant expression it holds in a Long (an Enum
// member's value), read as ArrayBoundsAreValid reads a bound: its value where
// it is made of numbers and of names constantValue gives values for
// (isInteger: VBA holds it as an Integer); Overflow where VBA's arithmetic
// goes past a Long ("65536 * 65536": + - * of Longs is a Long) or the result
// does (2147483648, "4294967296 / 2"); Integer overflow past an Integer
// ("200 * 200": a literal up to 32767 is an Integer, and so is + - * \ Mod of
// two); Division by zero where it divides by zero; unreadable where the text
// is no constant expression of numbers, constants and operators ("(1",
// "1 +", "\"x\"", "CLng(5)", "Len(\"x\")"). A name of no given value leaves the
// value unknown.
// A name constantValue says is a String (stringConstant) or no constant
// (noConstant) makes the text no expression VBA takes there; name holds it.
// A text longer than a line of code, or nested deeper than VBA reads
// (tooComplex), is not read at all.
struct ConstantLong {
    enum class State {
        unknown,
        value,
        overflow,
        integerOverflow,
        byteOverflow,
        divisionByZero,
        unreadable,
        stringConstant,
        noConstant,
        ambiguous,
        tooComplex
    } state = State::unknown;
    long value = 0;
    bool isInteger = false;
    bool isByte = false;
    bool isDouble = false;  // worked out as a Double and rounded to the Long
    std::string name;
};
ConstantLong ConstantExpressionLong(const std::string& text, const ConstantLongOf& constantValue = {});
// What is said of an expression that overflows an Integer (after its text):
// VBA's Integer arithmetic, and the & that makes a Long.
std::string IntegerOverflowSaid();
// The same for a Byte's arithmetic ("cB + cB" of a Byte constant).
// Why a name two Enums of the module declare is no value alone.
std::string AmbiguousMemberSaid(const std::string& name);
std::string ByteOverflowSaid();

// For bounds: names the first name that is no constant the declaration
// sees, where that is why they are refused, and says an Integer's overflow.
std::string ArrayBoundsRefusal(const std::string& text, const BoundsConstantKnown& constantKnown,
                               const ConstantLongOf& constantValue = {});

// ---- the value of a constant -------------------------------------------------------

// The names a constant's value reads (outside its string literals, not the
// digits of a number nor the letters after "&" of a hexadecimal or octal
// one), in order; a qualified name ("basMain.kMax") is one name, a name in
// square brackets keeps them.
std::vector<std::string> ConstantValueNames(const std::string& value);
// The last part of a qualified name, without square brackets
// ("Size.[_First]" gives "_First").
std::string ConstantNameBare(const std::string& name);

// The whole-number types whose constants the reader below works out: Long,
// Integer and Byte (any letter case), as VBA holds them. An Enum's member
// is a Long.
bool ConstantTypeIsWhole(const std::string& typeName);
// The types of VBA's own whose constants the one check below reads: the
// whole-number ones, and Single, Double, Currency, LongLong, LongPtr,
// Decimal, Date, Boolean, String and Variant (any letter case). A class, an
// Enum's or a Type's name is none.
bool ConstantTypeIsChecked(const std::string& typeName);

// What is said of a value `what` (as typed, or the value a member without
// one takes) past what the type holds: "... is no Long: an Enum member's
// value is a whole number from -2147483648 to 2147483647."
std::string ConstantPastTypeSaid(const std::string& what, const std::string& typeName, bool enumMember);

// Why VBA refuses a value as the reader worked it out (past a Long,
// Integer or Byte arithmetic overflowing, Division by zero, a String
// constant or no constant named, no constant expression at all, too long
// or nested too deep), "" when it takes it or the value is not known.
std::string ConstantWorkedOutRefusal(const std::string& value, const ConstantLong& worked, bool enumMember);

// The one check of the value of a constant of a whole-number type
// (ConstantTypeIsWhole): an Enum's member, which is a Long, and a Const
// declared As Long, Integer or Byte, whichever door writes it (New Enum,
// Add Constant to Enum, the Constant Builder, the quick Constant dialog).
// Why VBA would refuse `value` for the constant `name`, "" when it takes it:
// a value that names the constant itself; what ConstantWorkedOutRefusal
// says of the value read (numbers too, as VBA types them) with the constants
// `seen` gives (ModuleConstantsSeen: "cI * 200" overflows, "cText" is a
// String, "mV" no constant); a worked-out value past the type ("40000 * 2"
// as an Integer); and, with `known`, a value of one name it does not take.
// A name no one can say more of is VBA's to know.
// A constant of any other type ConstantTypeIsChecked names is read as VBA
// types a constant expression: numbers with their type characters (1!,
// 1@, 0^ a LongLong, &H7FFFFFFFFFFFFFFF^), strings, dates between number
// signs, constants (with `seen`), brackets and every operator but Is (& and
// Like among them), no function call (VBA takes none in a Const, not even
// Chr). Refused: what VBA cannot read, a name seen to be no constant, an
// overflow or a division by zero as it works the value out, a String for a
// number, a Date or a Boolean, and a value worked out past what the type
// holds ("1E39" as a Single); with `known`, a value of one name it does not
// take. A String's and a Variant's value may be of any type.
std::string ConstantValueRefusal(const std::string& name, const std::string& value, const std::string& typeName,
                                 const ConstantLongOf& seen, bool enumMember, const BoundsConstantKnown& known = {});

}  // namespace quorvix::basGlobal
