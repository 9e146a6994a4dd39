// The builders' checks of what the user types beside a name (basGlobal_checks):
// a type name, the bounds of an array, a constant expression held in a Long,
// a String's length, and the code against VBA's limits on lines; and the
// Enum builders' checks of a member line and of a members box
// (basQuorvan_enum), which read their values with the same reader and the
// constants the module sees.
//
// Input: the typed text (its first line; all of it for the line limits and
// as the members box).
//
// Invariants:
//  - none of them raises;
//  - a type name taken is one name, or names joined by ".", each a name the
//    project's name check takes; the first of them no reserved word but
//    where it stands alone as one of VBA's own types;
//  - bounds taken hold no string literal, no line break, and brackets that
//    pair up; the declaration they make reads as one item with the bounds
//    between its brackets; one more dimension of a plain number is taken too
//    (below sixty), and the bounds in brackets are taken as one dimension
//    when they are one; each name the reader asks about (as a constant the
//    declaration would see) is a name, or names joined by ".";
//  - a constant expression whose Long value is worked out is an upper bound
//    the bounds reader takes exactly when that value is not below 0;
//  - a text nested past what VBA reads (a hundred brackets, signs or Nots
//    deep) or longer than a line is refused, never read into the stack's
//    end; the Enum checks of a member line and a members box raise nothing;
//  - a length taken is digits alone (blanks around them aside), from 1 to
//    65526; with a module's constants, digits or a constant's name;
//  - a constant's value of any type: a Variant takes what any type takes, a
//    Double what a Single takes, and a plain number taken for a Single, a
//    Currency or a Date is within what the type holds;
//  - code the line check passes has no line longer than 1023 characters and
//    no statement of more than 24 continuations; laid over continuation
//    lines at its commas (modelText::fittedAtCommas), a line of the input is
//    either refused ("") or keeps within both limits and is the line again
//    when the breaks are taken out.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzAddin.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/ReservedWords.h"
#include "src/commands/basQuorvan_enum.h"
#include "src/editor/basGlobal_checks.h"
#include "src/editor/basGlobal_names.h"
#include "src/model/basGlobal_literal.h"
#include "src/model/modelText.h"

namespace {

using qvfuzz::check;
namespace bg = quorvix::basGlobal;
namespace mt = quorvix::modelText;

bool typedTextIsName(const std::string& part) {
    try {
        bg::NameSyntaxCheck(part);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

std::vector<std::string> typedTextParts(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// The bounds reader asks about each name it reads: a name, or names joined by
// dots, each maybe in square brackets ("[my max]", "Size.[_First]"). Every
// such name is taken as a constant here, so that the reading of the rest is
// what is tried.
const bg::BoundsConstantKnown typedTextAnyConstant = [](const std::string& name) {
    for (const auto& part : typedTextParts(name, '.')) {
        if (part.size() > 2 && part.front() == '[' && part.back() == ']') {
            check(part.find_first_of("[]", 1) == part.size() - 1 && part.find_first_of(",()") == std::string::npos,
                  "a name in brackets holds no bracket or comma", name);
            continue;
        }
        check(typedTextIsName(part), "a bound names constants", name);
    }
    return true;
};

// The dimensions of bounds: commas outside brackets, plus one.
std::size_t typedTextDimensions(const std::string& bounds) {
    std::size_t count = 1;
    int depth = 0;
    for (char c : bounds) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) ++count;
    }
    return count;
}

void typedTextTypeName(const std::string& text) {
    if (!bg::TypeNameIsValid(text) || text.empty()) return;
    const auto parts = typedTextParts(text, '.');
    for (const auto& part : parts) check(typedTextIsName(part), "each part of a type name is a name", text);
    static const char* const types[] = {"Boolean", "Byte",     "Currency", "Date",   "Double", "Integer",
                                        "Long",    "LongLong", "LongPtr",  "Single", "String", "Variant"};
    bool ownType = false;
    for (const char* t : types) ownType = ownType || mt::equalsNoCase(parts[0], t);
    check(!vb::isReservedWord(parts[0]) || (parts.size() == 1 && ownType),
          "a type name starts with no reserved word but VBA's own types", text);
}

void typedTextBounds(const std::string& text) {
    if (!bg::ArrayBoundsAreValid(text, typedTextAnyConstant)) return;
    check(text.find('"') == std::string::npos && text.find('\r') == std::string::npos &&
              text.find('\n') == std::string::npos,
          "bounds hold no literal and no line break", text);
    int depth = 0;
    for (char c : text) {
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        check(depth >= 0, "the bounds' brackets pair up", text);
    }
    check(depth == 0, "the bounds' brackets are all closed", text);
    const auto items = mt::declarationItems("a(" + text + ") As Long, b As Long");
    check(items.size() == 2 && items[0] == "a(" + text + ") As Long", "the declaration reads as its items", text);
    if (mt::trimView(text).empty()) return;
    const std::size_t dimensions = typedTextDimensions(text);
    check(dimensions <= 60, "at most sixty dimensions", text);
    if (dimensions < 60)
        check(bg::ArrayBoundsAreValid(text + ", 1", typedTextAnyConstant), "one dimension more is taken", text);
    if (dimensions == 1 && mt::findNoCase(text, "to") == std::string::npos)
        check(bg::ArrayBoundsAreValid("(" + text + ")", typedTextAnyConstant), "a bound in brackets is the bound",
              text);
}

// A constant expression held in a Long (an Enum member's value): one whose
// value is worked out is the upper bound of an array the bounds reader takes
// exactly when the value is not below 0, as the two read it alike.
void typedTextConstantLong(const std::string& text) {
    const bg::ConstantLong worked = bg::ConstantExpressionLong(text);
    if (worked.state != bg::ConstantLong::State::value) return;
    check(bg::ArrayBoundsAreValid(text, typedTextAnyConstant) == (worked.value >= 0),
          "a Long worked out is the bound the bounds reader reads", text);
}

// A constant's value of each whole-number type: taken only where the Long
// worked out fits the type, and an Enum member's value (a Long) as a Long
// constant's.
void typedTextConstantValue(const std::string& text) {
    const bg::ConstantLong worked = bg::ConstantExpressionLong(text);
    const struct {
        const char* type;
        long lowest, highest;
    } types[] = {{"Long", -2147483647L - 1, 2147483647L}, {"Integer", -32768, 32767}, {"Byte", 0, 255}};
    for (const auto& type : types) {
        const bool taken = bg::ConstantValueRefusal("kFuzz", text, type.type, {}, false).empty();
        if (taken && worked.state == bg::ConstantLong::State::value)
            check(worked.value >= type.lowest && worked.value <= type.highest, "a value taken fits its type", text);
    }
    check(bg::ConstantValueRefusal("kFuzz", text, "Long", {}, true).empty() ==
              bg::ConstantValueRefusal("kFuzz", text, "Long", {}, false).empty(),
          "an Enum member's value is taken as a Long constant's", text);
}

// A constant's value of every other type of VBA's own, read as VBA types a
// constant expression: a Variant takes whatever any type takes (it holds
// every value), a Double whatever a Single takes; a plain number taken for a
// Single, a Currency or a Date is within what the type holds; a text taken
// for a number holds no function call's bracket after a name.
void typedTextConstantOfEveryType(const std::string& text) {
    static const char* const types[] = {"Long",     "Integer", "Byte",    "Single", "Double",  "Currency",
                                        "LongLong", "LongPtr", "Decimal", "Date",   "Boolean", "String"};
    const bool variant = bg::ConstantValueRefusal("kFuzz", text, "Variant", {}, false).empty();
    for (const char* type : types) {
        const bool taken = bg::ConstantValueRefusal("kFuzz", text, type, {}, false).empty();
        if (taken && !mt::trimView(text).empty())
            check(variant, "a Variant takes what any type takes", std::string(type) + ": " + text);
    }
    if (bg::ConstantValueRefusal("kFuzz", text, "Single", {}, false).empty())
        check(bg::ConstantValueRefusal("kFuzz", text, "Double", {}, false).empty(), "a Double takes a Single's value",
              text);
    const std::string plain = mt::trim(text);
    if (!plain.empty() && plain.find_first_not_of("0123456789.-+Ee") == std::string::npos &&
        quorvix::basGlobal::IsNumberLiteral(plain)) {
        const double value = std::strtod(plain.c_str(), nullptr);
        const struct {
            const char* type;
            double highest;
        } ranges[] = {{"Single", 3.4028234663852886e38}, {"Currency", 922337203685477.5807}, {"Date", 2958466.0}};
        for (const auto& range : ranges)
            if (bg::ConstantValueRefusal("kFuzz", plain, range.type, {}, false).empty())
                check(std::fabs(value) <= range.highest, "a plain number taken is within its type", plain);
    }
}

// A String's length taken without the constants of a module is digits, or a
// constant's name (qualified or not), never an expression.
void typedTextLengthOfConstant(const std::string& text) {
    if (!bg::StringLengthRefusalOf(text, {}).empty()) return;
    const std::string length = mt::trim(text);
    check(bg::StringLengthIsValid(text) || length.find_first_of(" \t+-*/\\()&\"#") == std::string::npos,
          "a length is a number or a constant's name", text);
}

// Nested past what VBA reads, or longer than a line: refused unread.
void typedTextNesting(const std::string& text) {
    std::string nots;
    for (int i = 0; i < 60; ++i) nots += "(Not ";
    for (const std::string& deep : {std::string(150, '(') + text + std::string(150, ')'), std::string(150, '-') + text,
                                    nots + text + std::string(60, ')')}) {
        check(!bg::ArrayBoundsAreValid(deep, typedTextAnyConstant), "bounds nested past VBA's reading are refused",
              deep.substr(0, 200));
        const bg::ConstantLong worked = bg::ConstantExpressionLong(deep);
        check(worked.state != bg::ConstantLong::State::value, "a value nested past VBA's reading is refused",
              deep.substr(0, 200));
    }
}

// The Enum builders' checks raise nothing, whatever the text: a member line,
// a members box, the values of a block; with the constants of the session's
// project (ModuleConstantsSeen) too.
void typedTextEnumMembers(const std::string& first, const std::string& all) {
    std::string name;
    (void)quorvix::basQuorvan::MemberLineRefusal(first, true, name);
    (void)quorvix::basQuorvan::MemberLineRefusal(first, false, name);
    const bg::ConstantLongOf seen = bg::ModuleConstantsSeen("Module1");
    (void)quorvix::basQuorvan::MemberLineRefusal(first, true, name, {}, seen);
    long refused = -1;
    // The box's lines end in CRLF, as a text box's do.
    std::string box;
    bool firstLine = true;
    for (std::string line : typedTextParts(all, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        box += (firstLine ? "" : "\r\n") + line;
        firstLine = false;
    }
    (void)quorvix::basQuorvan::BlockItemsRefusal(box, "cl", true, refused, {}, {}, seen);
    check(refused >= -1, "the refused line is a line or none", box.substr(0, 200));
    (void)quorvix::basQuorvan::EnumValuesRefusal(typedTextParts(all, '\n'), refused, seen);
}

void typedTextLength(const std::string& text) {
    if (!bg::StringLengthIsValid(text)) return;
    const std::string digits = mt::trim(text);
    check(!digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }),
          "a length is digits", text);
    const long length = std::stol(digits);
    check(length >= 1 && length <= 65526, "a length is from 1 to 65526", text);
}

void typedTextLines(const std::string& code) {
    const std::size_t over = mt::lineOverLimits(code);
    std::size_t continued = 0;
    const auto lines = typedTextParts(code, '\n');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const bool breaks = vb::charCount(line) > mt::kMaxLineChars || continued > mt::kMaxContinuations;
        if (breaks) {
            check(over == i, "the first line over VBA's limits is the one found", code.substr(0, 200));
            return;
        }
        continued = mt::endsInContinuation(line) ? continued + 1 : 0;
    }
    check(over == std::string::npos, "code within VBA's limits is let through", code.substr(0, 200));
}

void typedTextFitted(const std::string& line, std::size_t blanks, std::size_t perLine) {
    const std::string laid = mt::fittedAtCommas(line, blanks, perLine);
    if (laid.empty()) return;
    check(mt::lineOverLimits(laid) == std::string::npos, "a laid statement keeps within VBA's limits", laid);
    // The breaks taken out again: ", _" CRLF and the blanks become ", ".
    std::string joined;
    const std::string indent(blanks, ' ');
    for (std::size_t from = 0;;) {
        const std::size_t br = laid.find(", _\r\n", from);
        if (br == std::string::npos) {
            joined += laid.substr(from);
            break;
        }
        joined += laid.substr(from, br - from) + ", ";
        from = br + 5;
        check(laid.compare(from, indent.size(), indent) == 0, "a continued line starts with its blanks", laid);
        from += indent.size();
    }
    check(joined == line, "the laid statement is the statement", line.substr(0, 200));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::addinReady();
    const std::string all = qvfuzz::bytes(data, size);
    const std::string first = all.substr(0, all.find_first_of("\r\n"));
    typedTextTypeName(first);
    typedTextBounds(first);
    typedTextConstantLong(first);
    typedTextConstantValue(first);
    typedTextConstantOfEveryType(first);
    typedTextNesting(first);
    typedTextEnumMembers(first, all);
    typedTextLength(first);
    typedTextLengthOfConstant(first);
    typedTextLines(all);
    // Long statements from short inputs: the line repeated.
    std::string line = first;
    const std::size_t times = size % 40;
    for (std::size_t i = 0; i < times && line.size() < 4000; ++i) line += ", " + first;
    typedTextFitted(line, size % 13, 0);
    typedTextFitted(line, size % 7, 1 + size % 5);
    return 0;
}
