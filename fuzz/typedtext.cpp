// The builders' checks of what the user types beside a name (basGlobal_checks):
// a type name, the bounds of an array, a constant expression held in a Long,
// a String's length, and the code against VBA's limits on lines.
//
// Input: the typed text (its first line; all of it for the line limits).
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
//  - a length taken is digits alone (blanks around them aside), from 1 to
//    65526;
//  - code the line check passes has no line longer than 1023 characters and
//    no statement of more than 24 continuations; laid over continuation
//    lines at its commas (modelText::fittedAtCommas), a line of the input is
//    either refused ("") or keeps within both limits and is the line again
//    when the breaks are taken out.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzAddin.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/ReservedWords.h"
#include "src/editor/basGlobal_checks.h"
#include "src/editor/basGlobal_names.h"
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
// dots, the first one maybe in square brackets ("[my max]"). Every such name
// is taken as a constant here, so that the reading of the rest is what is
// tried.
const bg::BoundsConstantKnown typedTextAnyConstant = [](const std::string& name) {
    if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
        check(name.find_first_of("[]", 1) == name.size() - 1 && name.find_first_of(".,()") == std::string::npos,
              "a name in brackets holds no bracket, dot or comma", name);
        return true;
    }
    for (const auto& part : typedTextParts(name, '.')) check(typedTextIsName(part), "a bound names constants", name);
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
    typedTextLength(first);
    typedTextLines(all);
    // Long statements from short inputs: the line repeated.
    std::string line = first;
    const std::size_t times = size % 40;
    for (std::size_t i = 0; i < times && line.size() < 4000; ++i) line += ", " + first;
    typedTextFitted(line, size % 13, 0);
    typedTextFitted(line, size % 7, 1 + size % 5);
    return 0;
}
