#pragma once
// The texts the string expressions of a line of code hold, read as VBA reads
// them: a literal ("a""b" holds a"b), joined with & to further literals, to
// ChrW(n), Chr$(n) or Chr(n), or to one of VBA's string constants (vbTab,
// vbCrLf ...). Each run of such operands joined by & is one expression; the
// rest of the code between them is passed over, the comment is not read.
//
//   stringExpressionsOf("x = \"a\" & ChrW(931) & \"b\": y = \"c\"")  gives  {"aΣb", "c"}
//
// A literal that ends the line without its closing quote gives no text:
// "<unclosed>". For the tests that check that code written into a literal
// reads back as the text meant (and that no stray quote split it).

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/Encoding.h"

namespace qvtest {

namespace stringexpression {

inline std::size_t skipBlanks(std::string_view code, std::size_t at) {
    while (at < code.size() && (code[at] == ' ' || code[at] == '\t')) ++at;
    return at;
}

// The literal at `at` (its opening quote) as UTF-16LE bytes; `at` moves past
// it. False when it has no closing quote.
inline bool readLiteral(std::string_view code, std::size_t& at, std::string& utf16) {
    std::string text;
    for (std::size_t i = at + 1; i < code.size(); ++i) {
        if (code[i] != '"') {
            text += code[i];
            continue;
        }
        if (i + 1 < code.size() && code[i + 1] == '"') {
            text += '"';
            ++i;
            continue;
        }
        at = i + 1;
        utf16 += vb::toUtf16Le(text);
        return true;
    }
    return false;
}

inline void addUnit(std::string& utf16, long unit) {
    utf16 += static_cast<char>(unit & 0xFF);
    utf16 += static_cast<char>((unit >> 8) & 0xFF);
}

// An operand after an &: a call of ChrW, Chr$ or Chr with a number, or one of
// VBA's string constants; `at` moves past it. False for any other code.
inline bool readOperand(std::string_view code, std::size_t& at, std::string& utf16) {
    std::size_t end = at;
    while (end < code.size() && (std::isalnum(static_cast<unsigned char>(code[end])) || code[end] == '$')) ++end;
    const std::string_view word = code.substr(at, end - at);
    const struct {
        std::string_view name;
        std::string_view text;
    } constants[] = {{"vbTab", "\t"},      {"vbCr", "\r"},          {"vbLf", "\n"},
                     {"vbCrLf", "\r\n"},   {"vbNewLine", "\r\n"},   {"vbBack", "\b"},
                     {"vbFormFeed", "\f"}, {"vbVerticalTab", "\v"}, {"vbNullChar", std::string_view("\0", 1)},
                     {"vbNullString", ""}};
    for (const auto& c : constants) {
        if (word == c.name) {
            for (const char ch : c.text) addUnit(utf16, static_cast<unsigned char>(ch));
            at = end;
            return true;
        }
    }
    if (word != "ChrW" && word != "Chr$" && word != "Chr") return false;
    std::size_t i = skipBlanks(code, end);
    if (i >= code.size() || code[i] != '(') return false;
    i = skipBlanks(code, i + 1);
    std::size_t digits = i;
    while (digits < code.size() && std::isdigit(static_cast<unsigned char>(code[digits]))) ++digits;
    if (digits == i) return false;
    const long unit = std::strtol(std::string(code.substr(i, digits - i)).c_str(), nullptr, 10);
    i = skipBlanks(code, digits);
    if (i >= code.size() || code[i] != ')') return false;
    addUnit(utf16, unit);
    at = i + 1;
    return true;
}

}  // namespace stringexpression

inline std::vector<std::string> stringExpressionsOf(std::string_view code) {
    using namespace stringexpression;
    const auto nameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::vector<std::string> texts;
    std::size_t at = 0;
    while (at < code.size()) {
        if (code[at] == '\'') break;
        // An expression opens with a literal or a ChrW / Chr$ call.
        std::string utf16;
        std::size_t next = at;
        if (code[at] == '"') {
            if (!readLiteral(code, next, utf16)) {
                texts.push_back("<unclosed>");
                break;
            }
        } else if ((at > 0 && nameChar(code[at - 1])) || code.substr(at, 3) != "Chr" ||
                   !readOperand(code, next, utf16)) {
            ++at;
            continue;
        }
        // Operands joined on with &.
        for (;;) {
            const std::size_t amp = skipBlanks(code, next);
            if (amp >= code.size() || code[amp] != '&') break;
            std::size_t operand = skipBlanks(code, amp + 1);
            std::string more;
            if (operand < code.size() && code[operand] == '"') {
                if (!readLiteral(code, operand, more)) {
                    texts.push_back("<unclosed>");
                    return texts;
                }
            } else if (!readOperand(code, operand, more)) {
                break;
            }
            utf16 += more;
            next = operand;
        }
        texts.push_back(vb::fromUtf16Le(utf16));
        at = next;
    }
    return texts;
}

}  // namespace qvtest
