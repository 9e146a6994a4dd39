#include "src/editor/basGlobal_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/tli/Tli.h"
#include "platform/ui/Controls.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/ReservedWords.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/Enums.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/basGlobal_text.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_templates.h"
#include "src/model/StatementPlace.h"
#include "src/model/basGlobal_area.h"
#include "src/model/basGlobal_literal.h"
#include "src/model/basGlobal_parse.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/colEnums.h"
#include "src/model/modelText.h"

namespace quorvix::basGlobal {

namespace {

// VBA's type names among its reserved words: the only reserved words a
// declaration's type may be.
constexpr const char* kChecksReservedTypes[] = {"Boolean", "Byte",     "Currency", "Date",   "Double", "Integer",
                                                "Long",    "LongLong", "LongPtr",  "Single", "String", "Variant"};

constexpr int kChecksMaxDimensions = 60;
constexpr long kChecksMaxStringLength = 65526;

// Whether a word passes the project's name check: the syntax (letters of the
// code page, at most 255 characters) and, when asked, the reserved words (a
// keyword VBA takes as a name, Collection or Object, is a name here).
bool checksIsName(const std::string& word, bool reservedAllowed) {
    try {
        NameSyntaxCheck(word);
        return reservedAllowed || !vb::isReservedWord(word);
    } catch (const vb::Error&) {
        return false;
    }
}

bool checksIsReservedType(const std::string& word) {
    for (const char* type : kChecksReservedTypes)
        if (vb::textEquals(word, type)) return true;
    return false;
}

// ---- the constant-expression reader --------------------------------------------------

// One token of a constant expression: a number (its type character, if any,
// apart), a word (a name or To, Mod, Not, And ...), or one of the marks
// , ( ) + - * / \ ^ = < > <= >= <> and ".". A string or the & that joins
// strings is no part of one.
struct BoundsToken {
    enum Kind { number, word, mark, end } kind = end;
    std::string text;
    char typeChar = 0;  // % & ! # @ after a number's digits
};

// Splits the text into tokens; false for a character that no bound holds.
bool boundsTokens(std::string_view text, std::vector<BoundsToken>& out) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < n) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (digit(c) || (c == '.' && i + 1 < n && digit(text[i + 1]))) {
            // Digits, one "." and an exponent: IsNumberLiteral judges the run.
            std::size_t j = i;
            while (j < n && (digit(text[j]) || text[j] == '.')) ++j;
            if (j < n && (text[j] == 'E' || text[j] == 'e' || text[j] == 'D' || text[j] == 'd')) {
                std::size_t k = j + 1;
                if (k < n && (text[k] == '+' || text[k] == '-')) ++k;
                if (k < n && digit(text[k])) {
                    while (k < n && digit(text[k])) ++k;
                    j = k;
                }
            }
            BoundsToken token{BoundsToken::number, std::string(text.substr(i, j - i))};
            // A type character right after the digits (10&) gives the number its type.
            if (j < n && std::string_view("%&!#@").find(text[j]) != std::string_view::npos &&
                !(text[j] == '&' && j + 1 < n && std::string_view("HhOo").find(text[j + 1]) != std::string_view::npos))
                token.typeChar = text[j++];
            out.push_back(std::move(token));
            i = j;
        } else if (c == '&' && i + 1 < n && std::string_view("HhOo").find(text[i + 1]) != std::string_view::npos) {
            std::size_t j = i + 2;
            while (j < n && modelText::isNameByte(text[j])) ++j;
            BoundsToken token{BoundsToken::number, std::string(text.substr(i, j - i))};
            if (j < n && (text[j] == '&' || text[j] == '%')) token.typeChar = text[j++];
            out.push_back(std::move(token));
            i = j;
        } else if (modelText::isNameByte(c)) {
            std::size_t j = i;
            while (j < n && modelText::isNameByte(text[j])) ++j;
            BoundsToken token{BoundsToken::word, std::string(text.substr(i, j - i))};
            // A name's type character ("cI%") is the name's.
            if (j < n && std::string_view("%&!#@").find(text[j]) != std::string_view::npos &&
                (j + 1 == n || !modelText::isNameByte(text[j + 1])))
                token.typeChar = text[j++];
            out.push_back(std::move(token));
            i = j;
        } else if (c == '[') {
            // A name in square brackets, as code may write a name: of the
            // characters of names and blanks.
            std::size_t close = i + 1;
            while (close < n && (modelText::isNameByte(text[close]) || text[close] == ' ')) ++close;
            if (close >= n || text[close] != ']' || close == i + 1) return false;
            out.push_back({BoundsToken::word, std::string(text.substr(i, close + 1 - i))});
            i = close + 1;
        } else if (c == '<' || c == '>') {
            // < > <= >= <>
            std::size_t j = i + 1;
            if (j < n && (text[j] == '=' || (c == '<' && text[j] == '>'))) ++j;
            out.push_back({BoundsToken::mark, std::string(text.substr(i, j - i))});
            i = j;
        } else if (std::string_view(",()+-*/\\^.=").find(c) != std::string_view::npos) {
            out.push_back({BoundsToken::mark, std::string(1, c)});
            ++i;
        } else {
            return false;
        }
    }
    out.push_back({BoundsToken::end, {}});
    return true;
}

constexpr double kChecksLongMin = -2147483648.0;
// How deep brackets, signs and Not may nest in one expression the reader
// reads: far past what code writes, and short of what a thread's stack
// holds for a reader that calls itself at each level.
constexpr int kChecksMaxNesting = 100;
constexpr double kChecksLongMax = 2147483647.0;

bool checksFitsLong(double whole) {
    return whole >= kChecksLongMin && whole <= kChecksLongMax;
}

// Reads constant expressions by VBA's precedence (^, unary minus, * and /,
// \, Mod, + and -, the comparisons, Not, And, Or, Xor, Eqv, Imp) and works
// their values out as VBA does where they are made of numbers (and of
// constants whose values are given): a whole number a Long holds is a Long,
// and + - * of two Longs is a Long, which overflows past a Long as VBA's does
// ("65536 * 65536"); one from -32768 to 32767 an Integer, whose arithmetic
// with another Integer overflows past an Integer ("200 * 200"); a number
// with a decimal point, an exponent, ! # @, or past a Long is a Double, and
// so is what / and ^ give; \, Mod and the logical operators round their
// operands to Longs; a comparison, True and False are Booleans (-1 and 0),
// which count as Integers. A part that names a constant of no given value
// has none (nullopt), nor has what it takes part in.
class BoundsReader {
public:
    enum class Fault {
        none,
        syntax,
        unknownName,
        overflow,
        integerOverflow,
        byteOverflow,
        divisionByZero,
        stringConstant,
        tooComplex
    };

    BoundsReader(std::vector<BoundsToken> tokens, const BoundsConstantKnown& constantKnown,
                 const ConstantLongOf& constantValue = {})
        : m_tokens(std::move(tokens)), m_constantKnown(constantKnown), m_constantValue(constantValue) {}

    // The first name read that is no known constant ("" when none was).
    const std::string& unknownName() const { return m_unknownName; }
    Fault fault() const { return m_fault; }
    // Whether readLong's value was a Double's (a decimal, a quotient), rounded.
    bool wasDouble() const { return m_double; }

    // Array bounds: 1 to 60 dimensions separated by commas.
    bool read() {
        for (int dimensions = 1; dimensions <= kChecksMaxDimensions; ++dimensions) {
            Value lower;
            Value upper = expression();
            const bool ranged = isWord("To");
            if (ranged) {
                ++m_at;
                lower = upper;
                upper = expression();
            }
            if (!m_ok || !rangeHasValues(ranged, lower, upper)) return false;
            if (!isMark(",")) return peek().kind == BoundsToken::end;
            ++m_at;
        }
        return false;  // more dimensions than VBA takes
    }

    // One expression held in a Long: its value, nullopt when it has none
    // (or the text is no expression: fault() tells).
    std::optional<ConstantNumber> readLong() {
        const Value v = expression();
        if (m_ok && peek().kind != BoundsToken::end) fail(Fault::syntax);
        if (!m_ok || !v) return std::nullopt;
        const double whole = v->isLong ? v->value : std::nearbyint(v->value);  // VBA rounds half to even
        if (!checksFitsLong(whole)) {
            fail(Fault::overflow);
            return std::nullopt;
        }
        m_double = !v->isLong;
        if (v->isByte) return ConstantNumber::byteOf(static_cast<long>(whole));
        return ConstantNumber(static_cast<long>(whole), v->isInteger);
    }

private:
    // isLong: a whole number (an Integer or a Long); isInteger: an Integer,
    // which VBA makes of a literal from -32768 to 32767 without a type
    // character, and of + - * \ Mod between two Integers: "200 * 200"
    // overflows as VBA's Integer arithmetic does, though a Long holds 40000.
    // isByte: a Byte (a constant declared As Byte), which + - * \ Mod with
    // another Byte keep a Byte that overflows past 255; with an Integer it
    // is an Integer.
    struct Number {
        double value = 0;
        bool isLong = false;
        bool isInteger = false;
        bool isByte = false;
    };
    using Value = std::optional<Number>;

    static Value longOf(double whole) { return Number{whole, true, false}; }
    static Value integerOf(double whole) { return Number{whole, true, true}; }
    static Value byteOf(double whole) { return Number{whole, true, true, true}; }
    static Value doubleOf(double value) { return Number{value, false, false}; }
    static bool fitsInteger(double whole) { return whole >= -32768.0 && whole <= 32767.0; }

    const BoundsToken& peek() const { return m_tokens[m_at]; }
    bool isMark(const char* mark) const { return peek().kind == BoundsToken::mark && peek().text == mark; }
    bool isWord(const char* word) const {
        return peek().kind == BoundsToken::word && vb::textEquals(peek().text, word);
    }
    Value fail(Fault why = Fault::syntax) {
        if (m_ok) m_fault = why;
        m_ok = false;
        return std::nullopt;
    }
    // A Long result: past a Long it overflows.
    Value longResult(double whole) { return checksFitsLong(whole) ? longOf(whole) : fail(Fault::overflow); }
    // The whole result of two operands: an Integer where both are, which
    // overflows past an Integer; else a Long.
    Value wholeResult(const Number& a, const Number& b, double whole) {
        if (a.isByte && b.isByte) return whole >= 0 && whole <= 255 ? byteOf(whole) : fail(Fault::byteOverflow);
        if (!(a.isInteger && b.isInteger)) return longResult(whole);
        return fitsInteger(whole) ? integerOf(whole) : fail(Fault::integerOverflow);
    }
    // A Double result: one past what a Double holds overflows.
    Value doubleResult(double value) { return std::isfinite(value) ? doubleOf(value) : fail(Fault::overflow); }
    // An operand of \ and Mod: rounded to a Long.
    std::optional<double> asLong(const Number& n) {
        const double whole = n.isLong ? n.value : std::nearbyint(n.value);
        if (checksFitsLong(whole)) return whole;
        fail(Fault::overflow);
        return std::nullopt;
    }

    // Whole numbers a Long holds, and a range with values: a lower bound not
    // above the upper one; an upper bound alone not below the base of 0.
    static bool rangeHasValues(bool ranged, const Value& lower, const Value& upper) {
        auto wholeOf = [](const Value& v, double& whole) {
            if (!v) return true;
            whole = std::nearbyint(v->value);  // VBA rounds a bound half to even
            return checksFitsLong(whole);
        };
        double low = 0, high = 0;
        if (!wholeOf(lower, low) || !wholeOf(upper, high)) return false;
        if (ranged) return !lower || !upper || low <= high;
        return !upper || high >= 0;
    }

    // Each level combines the operands of the level below it.
    template <class Operand, class Combine>
    Value binary(Operand operand, const std::vector<const char*>& operators, Combine combine) {
        Value left = operand();
        for (;;) {
            const char* chosen = nullptr;
            for (const char* op : operators)
                if (isMark(op) || isWord(op)) chosen = op;
            if (!chosen || !m_ok) return left;
            ++m_at;
            const Value right = operand();
            if (!m_ok) return std::nullopt;
            // A constant divided by zero does not compile, whatever the other side.
            const bool divides = *chosen == '/' || *chosen == '\\' || *chosen == 'M';
            if (divides && right && std::nearbyint(right->value) == 0 && (*chosen != '/' || right->value == 0))
                return fail(Fault::divisionByZero);
            left = left && right ? combine(chosen, *left, *right) : std::nullopt;
        }
    }

    Value expression() {
        return binary([this] { return logicalTerm(0); }, {"Imp"},
                      [this](const char* op, Number a, Number b) { return logical(op, a, b); });
    }
    // Eqv, Xor, Or and And, each binding closer than the one before.
    Value logicalTerm(std::size_t level) {
        static const char* const kLogical[] = {"Eqv", "Xor", "Or", "And"};
        if (level >= std::size(kLogical)) return comparison();
        return binary([this, level] { return logicalTerm(level + 1); }, {kLogical[level]},
                      [this](const char* op, Number a, Number b) { return logical(op, a, b); });
    }
    // The bitwise operators of VBA: on two Integers an Integer, else on Longs.
    Value logical(const char* op, const Number& a, const Number& b) {
        const auto x = asLong(a);
        const auto y = asLong(b);
        if (!x || !y) return std::nullopt;
        const auto l = static_cast<std::int32_t>(*x);
        const auto r = static_cast<std::int32_t>(*y);
        const std::string_view word(op);
        const std::int32_t bits = word == "And"   ? (l & r)
                                  : word == "Or"  ? (l | r)
                                  : word == "Xor" ? (l ^ r)
                                  : word == "Eqv" ? ~(l ^ r)
                                                  : (~l | r);
        return a.isInteger && b.isInteger ? integerOf(bits) : longOf(bits);
    }
    // A comparison is a Boolean: True -1, False 0.
    Value comparison() {
        return binary([this] { return sum(); }, {"=", "<>", "<", ">", "<=", ">="},
                      [](const char* op, Number a, Number b) -> Value {
                          const std::string_view mark(op);
                          const bool holds = mark == "="    ? a.value == b.value
                                             : mark == "<>" ? a.value != b.value
                                             : mark == "<"  ? a.value < b.value
                                             : mark == ">"  ? a.value > b.value
                                             : mark == "<=" ? a.value <= b.value
                                                            : a.value >= b.value;
                          return integerOf(holds ? -1 : 0);
                      });
    }
    // Not takes what follows up to a lower operator ("Not 1 = 2" is Not of
    // the comparison).
    Value notOf() {
        const Value v = comparison();
        if (!v) return v;
        const auto x = asLong(*v);
        if (!x) return std::nullopt;
        const std::int32_t bits = ~static_cast<std::int32_t>(*x);
        return v->isInteger ? integerOf(bits) : longOf(bits);
    }
    Value sum() {
        return binary([this] { return modTerm(); }, {"+", "-"},
                      [this](const char* op, Number a, Number b) {
                          const double sum = *op == '+' ? a.value + b.value : a.value - b.value;
                          return a.isLong && b.isLong ? wholeResult(a, b, sum) : doubleResult(sum);
                      });
    }
    Value modTerm() {
        return binary([this] { return integerDivision(); }, {"Mod"},
                      [this](const char*, Number a, Number b) { return wholeDivision(a, b, true); });
    }
    Value integerDivision() {
        return binary([this] { return product(); }, {"\\"},
                      [this](const char*, Number a, Number b) { return wholeDivision(a, b, false); });
    }
    Value product() {
        return binary([this] { return unary(); }, {"*", "/"},
                      [this](const char* op, Number a, Number b) -> Value {
                          if (*op == '*') {
                              const double product = a.value * b.value;
                              return a.isLong && b.isLong ? wholeResult(a, b, product) : doubleResult(product);
                          }
                          if (b.value == 0)
                              return fail(Fault::divisionByZero);  // a constant divided by zero does not compile
                          return doubleResult(a.value / b.value);
                      });
    }
    Value wholeDivision(const Number& a, const Number& b, bool remainder) {
        const auto x = asLong(a);
        const auto y = asLong(b);
        if (!x || !y) return std::nullopt;
        if (*y == 0) return fail(Fault::divisionByZero);
        return wholeResult(a, b, remainder ? std::fmod(*x, *y) : std::trunc(*x / *y));
    }
    // Every level of nesting passes here (a bracket's expression, a sign,
    // Not): past kChecksMaxNesting the text is refused, not read on.
    Value unary() {
        if (m_depth >= kChecksMaxNesting) return fail(Fault::tooComplex);
        ++m_depth;
        const Value v = signed_();
        --m_depth;
        return v;
    }
    Value signed_() {
        if (isMark("-") || isMark("+")) {
            const bool minus = isMark("-");
            ++m_at;
            const Value v = unary();
            if (!v || !minus) return v;
            if (!v->isLong) return doubleOf(-v->value);
            // A Byte's negation is an Integer.
            if (v->isByte) return integerOf(-v->value);
            return v->isInteger ? wholeResult(*v, *v, -v->value) : longResult(-v->value);
        }
        return power();
    }
    Value power() {
        Value base = atom();
        while (m_ok && isMark("^")) {
            ++m_at;
            bool minus = false;
            for (; isMark("-") || isMark("+"); ++m_at)
                if (isMark("-")) minus = !minus;
            Value exponent = atom();
            if (exponent && minus) exponent->value = -exponent->value;
            base = base && exponent ? doubleResult(std::pow(base->value, exponent->value)) : std::nullopt;
        }
        if (base && !std::isfinite(base->value)) return fail(Fault::overflow);
        return base;
    }
    // &H and &O: an Integer when the digits fit 16 bits and no & follows,
    // else a Long; either wraps to a negative value past its highest
    // positive one (&HFFFF is -1, &HFFFF& 65535). Past 32 bits VBA overflows.
    Value radixNumber(const BoundsToken& token) {
        const bool hex = token.text[1] == 'H' || token.text[1] == 'h';
        const std::string digits = token.text.substr(2);
        if (digits.empty()) return fail();
        unsigned long long value = 0;
        for (char c : digits) {
            int d = -1;
            if (c >= '0' && c <= '9') d = c - '0';
            if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
            if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
            if (d < 0 || d >= (hex ? 16 : 8)) return fail();
            value = value * (hex ? 16 : 8) + static_cast<unsigned long long>(d);
            if (value > 0xFFFFFFFFULL) return fail(Fault::overflow);
        }
        if (token.typeChar != '&' && value <= 0xFFFFULL)
            return integerOf(static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value))));
        return longOf(static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value))));
    }
    Value atom() {
        const BoundsToken token = peek();
        if (token.kind == BoundsToken::number) {
            ++m_at;
            if (token.text[0] == '&') return radixNumber(token);
            if (!IsNumberLiteral(token.text)) return fail();
            std::string decimal = token.text;
            bool whole = true;
            for (char& c : decimal) {
                if (c == 'D' || c == 'd') c = 'E';
                if (c == '.' || c == 'E' || c == 'e') whole = false;
            }
            const double value = std::strtod(decimal.c_str(), nullptr);
            if (!std::isfinite(value)) return fail(Fault::overflow);
            // 40000% is past an Integer, which the % makes it.
            if (token.typeChar == '%')
                return !whole               ? fail(Fault::overflow)
                       : fitsInteger(value) ? integerOf(value)
                                            : fail(Fault::integerOverflow);
            if (token.typeChar == '&') return whole && checksFitsLong(value) ? longOf(value) : fail(Fault::overflow);
            if (whole && token.typeChar == 0 && fitsInteger(value)) return integerOf(value);
            if (whole && token.typeChar == 0 && checksFitsLong(value)) return longOf(value);
            return doubleOf(value);
        }
        if (token.kind == BoundsToken::word) {
            // A constant, its module's name in front when given.
            ++m_at;
            if (vb::textEquals(token.text, "True")) return integerOf(-1);
            if (vb::textEquals(token.text, "False")) return integerOf(0);
            if (vb::textEquals(token.text, "Not")) return notOf();
            if (token.text[0] != '[' && !checksIsName(token.text, false)) return fail();
            std::string name = token.text;
            // A qualified name: a module's, an Enum's or a library's, each
            // part a name or a name in brackets ("Size.[_First]").
            while (isMark(".")) {
                ++m_at;
                if (peek().kind != BoundsToken::word || (peek().text[0] != '[' && !checksIsName(peek().text, true)))
                    return fail();
                name += "." + peek().text;
                ++m_at;
            }
            if (isMark("(")) return fail();  // a function call: not a constant
            if (m_constantValue)
                if (const auto number = m_constantValue(name)) {
                    using Is = ConstantNumber::Is;
                    if (number->is == Is::string) {
                        if (m_unknownName.empty()) m_unknownName = name;
                        return fail(Fault::stringConstant);
                    }
                    if (number->is == Is::noConstant) {
                        if (m_unknownName.empty()) m_unknownName = name;
                        return fail(Fault::unknownName);
                    }
                    const auto v = static_cast<double>(number->value);
                    if (number->isByte && v >= 0 && v <= 255) return byteOf(v);
                    return number->isInteger && fitsInteger(v) ? integerOf(v) : longOf(v);
                }
            if (!m_constantKnown || !m_constantKnown(name)) {
                if (m_unknownName.empty()) m_unknownName = name;
                return fail(Fault::unknownName);
            }
            return std::nullopt;
        }
        if (isMark("(")) {
            ++m_at;
            const Value v = expression();
            if (!isMark(")")) return fail();
            ++m_at;
            return v;
        }
        return fail();
    }

    std::vector<BoundsToken> m_tokens;
    const BoundsConstantKnown& m_constantKnown;
    ConstantLongOf m_constantValue;
    std::string m_unknownName;
    std::size_t m_at = 0;
    int m_depth = 0;
    bool m_double = false;
    bool m_ok = true;
    Fault m_fault = Fault::none;
};

// The start of a line of code for a message: its first characters.
std::string checksLineShown(const std::string& line) {
    constexpr long kShown = 60;
    return TextCut(vb::Trim(line), kShown);
}

// A text longer than a line of code holds is no expression of a line: it is
// refused before it is read.
bool checksTooLongToRead(const std::string& text) {
    return text.size() > modelText::kMaxLineChars && vb::charCount(text) > modelText::kMaxLineChars;
}

// The first character of text the editor's code page, Windows-1252, has no
// byte for (an emoji, a CJK ideograph ...): a module holds its code in that
// code page, and its save or export refuses the whole module over one such
// character. npos when there is none; else its byte offset.
std::size_t unwritableAt(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            ++i;
            continue;
        }
        const std::string_view one = vb::nthChar(text.substr(i), 0);
        const std::u32string chars = vb::toU32(one);
        if (!chars.empty() && vb::cp1252FromCodePoint(chars.front()) < 0) return i;
        i += std::max<std::size_t>(one.size(), 1);
    }
    return std::string_view::npos;
}

}  // namespace

std::string UnwritableCharacterRefusal(const std::string& text) {
    const std::size_t at = unwritableAt(text);
    if (at == std::string::npos) return {};
    const std::string one(vb::nthChar(std::string_view(text).substr(at), 0));
    const std::u32string chars = vb::toU32(one);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(chars.empty() ? 0 : chars.front()));
    return "The character \"" + one + "\" (" + code +
           ") cannot be written into a module: VBA keeps its code in the Windows-1252 code page, which has no such "
           "character.";
}

std::string BodyLineRefusal(const std::string& line, const BodyLinePlace& place) {
    if (line.find_first_of("\r\n") != std::string::npos)
        return "it holds more than one line, and it goes into the code as one line.";
    if (const std::string why = ModuleTextRefusal(line); !why.empty()) return why + ".";
    if (modelText::lineOverLimits(line) != std::string_view::npos || modelText::endsInContinuation(line))
        return "it is longer than VBA takes on a line (" + std::to_string(modelText::kMaxLineChars) +
               " characters), or it ends in a line continuation (\" _\") that would join the line below it.";
    // The statements of the line, its comment left out, with their blocks.
    const std::vector<LineStatement> statements = LineStatementsRead(line);
    std::size_t quotes = 0;
    for (const LineStatement& statement : statements)
        quotes += std::count(statement.text.begin(), statement.text.end(), '"');
    if (quotes % 2 != 0) return "a string literal of it is not closed: VBA takes no line without its closing quote.";
    // A " _" inside the line continues nothing: VBA takes it only at a
    // line's end.
    for (const LineStatement& statement : statements) {
        bool inString = false;
        const std::string& text = statement.text;
        for (std::size_t c = 0; c < text.size(); ++c) {
            if (text[c] == '"') inString = !inString;
            if (inString || text[c] != '_') continue;
            if ((c == 0 || text[c - 1] == ' ' || text[c - 1] == '\t') &&
                (c + 1 == text.size() || !modelText::isNameByte(text[c + 1])))
                return "its \" _\" stands inside the line, and VBA takes a line continuation only at a line's end.";
        }
    }
    if (const std::string statement = codeTextModuleOnly(line); !statement.empty())
        return "\"" + statement + "\" stands only outside every procedure, and the line goes into a procedure's body.";
    // The line's own blocks pair on the line ("For i = 1 To 2: Next",
    // "Select Case a: Case 1: End Select"): a block it opens it closes, and
    // it closes none it did not open; Case stands only in its Select, Else
    // and ElseIf only in their If.
    std::vector<std::pair<BlockKind, std::string>> open;
    std::vector<std::string> openNames;  // each open block's For variable (LineStatement::opensName)
    const auto unpaired = [](const std::string& statement, bool ends) {
        return "\"" + statement + "\" " + (ends ? "ends" : "opens") +
               " a block or the procedure, and VBA would find the blocks around the line unpaired.";
    };
    const auto blockOpen = [&](BlockKind kind) {
        return std::any_of(open.begin(), open.end(), [kind](const auto& b) { return b.first == kind; }) ||
               std::find(place.blocks.begin(), place.blocks.end(), kind) != place.blocks.end();
    };
    for (const LineStatement& statement : statements) {
        const std::string& text = statement.text;
        // A directive pairs with the module's other directives and stands
        // only at a line's start: "#End If" or "#Else" written into a Select
        // block closes or splits whatever #If the lines around it stand in.
        if (!text.empty() && text.front() == '#')
            return "\"" + text + "\" is a directive of conditional compilation, which is no statement of a Case Else.";
        // "End" alone is the End statement; with a word behind it that
        // closes no block, it ends the procedure (End Sub) or a module's
        // block (End Type).
        const bool endsProcedure = statement.closes.empty() && modelText::startsWithKeyword(text, "End") &&
                                   text.size() > 3 && modelText::isNameByte(modelText::blankTrimmed(text.substr(3))[0]);
        const bool opensProcedure = modelText::beginsWithAnyKeyword(text, {"Sub", "Function", "Property"});
        if (endsProcedure || opensProcedure) return unpaired(text, endsProcedure);
        if (statement.within != BlockKind::None && (open.empty() || open.back().first != statement.within))
            return unpaired(text, true);
        if (place.known) {
            for (const auto& [at, word] : StatementExits(text)) {
                const std::string exit = "Exit " + word;
                if (modelText::equalsNoCase(word, "Sub") || modelText::equalsNoCase(word, "Function") ||
                    modelText::equalsNoCase(word, "Property")) {
                    if (!modelText::equalsNoCase(word, place.kindWord))
                        return "\"" + exit + "\" leaves a " + word + ", and the line goes into a " + place.kindWord +
                               ": VBA takes only \"Exit " + place.kindWord + "\" there.";
                } else if (modelText::equalsNoCase(word, "For") || modelText::equalsNoCase(word, "Do")) {
                    if (!blockOpen(modelText::equalsNoCase(word, "For") ? BlockKind::For : BlockKind::Do))
                        return "\"" + exit + "\" leaves a " + (modelText::equalsNoCase(word, "For") ? "For" : "Do") +
                               " loop, and the line goes into none: VBA takes it only inside one.";
                }
            }
        }
        for (std::size_t c = 0; c < statement.closes.size(); ++c) {
            if (open.empty() || open.back().first != statement.closes[c]) return unpaired(text, true);
            // "For i = 1 To 2: Next j": a Next names the loop it closes.
            const std::string& named = statement.closesNames[c];
            if (!named.empty() && !openNames.back().empty() && !modelText::equalsNoCase(named, openNames.back()))
                return "\"" + text + "\" names " + named + ", and the loop it closes counts with " + openNames.back() +
                       ": VBA takes no Next of another loop's variable.";
            open.pop_back();
            openNames.pop_back();
        }
        if (statement.opens != BlockKind::None) {
            open.emplace_back(statement.opens, text);
            openNames.push_back(statement.opensName);
        }
    }
    if (!open.empty()) return unpaired(open.back().second, false);
    if (!place.known) return {};
    // The labels of the line and those its jumps go to.
    const std::vector<std::string> lineLabels = codeLabels({line});
    if (place.behindColon && !lineLabels.empty())
        return "\"" + lineLabels.front() +
               "\" stands behind \"Case Else:\", and VBA takes a line number or label only "
               "at a line's start.";
    for (const std::string& label : lineLabels)
        for (const std::string& own : place.labels)
            if (codeLabelEquals(label, own))
                return "the procedure has the label \"" + own + "\" already, and VBA takes a label once a procedure.";
    const auto labelKnown = [&](const std::string& target) {
        const auto equal = [&](const std::string& label) { return codeLabelEquals(target, label); };
        return std::any_of(place.labels.begin(), place.labels.end(), equal) ||
               std::any_of(lineLabels.begin(), lineLabels.end(), equal);
    };
    for (const std::string& target : codeJumpTargets({line}))
        if (!labelKnown(target)) return "it jumps to \"" + target + "\", a label the procedure does not have.";
    return {};
}

bool TypeNameIsValid(const std::string& text) {
    if (text.empty()) return true;
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t dot; (dot = text.find('.', from)) != std::string::npos; from = dot + 1)
        parts.push_back(text.substr(from, dot - from));
    parts.push_back(text.substr(from));
    if (parts.size() == 1) return checksIsName(parts[0], checksIsReservedType(parts[0]));
    if (!checksIsName(parts[0], false)) return false;
    for (std::size_t i = 1; i < parts.size(); ++i)
        if (!checksIsName(parts[i], true)) return false;
    return true;
}

bool ArrayBoundsAreValid(const std::string& text, const BoundsConstantKnown& constantKnown,
                         const ConstantLongOf& constantValue) {
    if (modelText::trimView(text).empty()) return true;
    if (checksTooLongToRead(text)) return false;
    std::vector<BoundsToken> tokens;
    if (!boundsTokens(text, tokens)) return false;
    return BoundsReader(std::move(tokens), constantKnown, constantValue).read();
}

ConstantLong ConstantExpressionLong(const std::string& text, const ConstantLongOf& constantValue) {
    ConstantLong result;
    if (modelText::trimView(text).empty()) return result;
    if (checksTooLongToRead(text)) {
        result.state = ConstantLong::State::tooComplex;
        return result;
    }
    std::vector<BoundsToken> tokens;
    if (!boundsTokens(text, tokens)) {
        result.state = ConstantLong::State::unreadable;
        return result;
    }
    // Names of no given value leave the value unknown; whether they are
    // constants at all is the caller's check.
    const BoundsConstantKnown anyName = [](const std::string&) { return true; };
    BoundsReader reader(std::move(tokens), anyName, constantValue);
    using Fault = BoundsReader::Fault;
    if (const auto number = reader.readLong()) {
        result.state = ConstantLong::State::value;
        result.value = number->value;
        result.isInteger = number->isInteger;
        result.isByte = number->isByte;
        result.isDouble = reader.wasDouble();
    } else if (reader.fault() == Fault::overflow) {
        result.state = ConstantLong::State::overflow;
    } else if (reader.fault() == Fault::integerOverflow) {
        result.state = ConstantLong::State::integerOverflow;
    } else if (reader.fault() == Fault::byteOverflow) {
        result.state = ConstantLong::State::byteOverflow;
    } else if (reader.fault() == Fault::divisionByZero) {
        result.state = ConstantLong::State::divisionByZero;
    } else if (reader.fault() == Fault::syntax) {
        result.state = ConstantLong::State::unreadable;
    } else if (reader.fault() == Fault::stringConstant) {
        result.state = ConstantLong::State::stringConstant;
    } else if (reader.fault() == Fault::unknownName) {
        result.state = ConstantLong::State::noConstant;
    } else if (reader.fault() == Fault::tooComplex) {
        result.state = ConstantLong::State::tooComplex;
    }
    result.name = reader.unknownName();
    return result;
}

std::string ByteOverflowSaid() {
    return "VBA holds a constant declared As Byte as a whole number from 0 to 255, and works out + - * \\ Mod of two "
           "Bytes as a Byte, which overflows past 255.";
}

std::string IntegerOverflowSaid() {
    return "VBA holds a whole number from -32768 to 32767 as an Integer (and so a constant declared without a type "
           "from one), and works out + - * \\ Mod of two Integers as an Integer, which overflows past 32767. A & "
           "after a number makes it a Long: 200& * 200.";
}

namespace {

// ---- the constants a module sees ------------------------------------------------------

// A name as a key: without square brackets and a type character, in lower
// case (VBA compares names without regard to case).
std::string seenKey(std::string name) {
    name = modelText::blankTrimmed(name);
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    if (!name.empty() && std::string_view("%&!#@$").find(name.back()) != std::string_view::npos) name.pop_back();
    return vb::LCase(name);
}

// One constant some module declares: a Const (of any accessibility) or an
// Enum's member, with what its value is worked out of.
struct SeenConstant {
    std::string module;  // key of the declaring module
    bool isPublic = false;
    bool enumMember = false;
    std::string type;           // as declared ("" without one)
    std::string value;          // as written; "" for a member one more than the member above
    long above = -1;            // a member's: the member above it in its block, -1 for the first
    bool afterUnknown = false;  // a member below a directive: its value is VBA's to know
    int declarations = 1;       // more than one: #If branches, of no one value here
    int work = 0;               // 0 to do, 1 working, 2 done
    std::optional<ConstantNumber> result;
};

struct SeenEnum {
    std::string module;
    bool isPublic = true;
    std::unordered_map<std::string, std::size_t> members;
};

// The constants of the active project, read from its modules'
// declarations sections.
class ConstantsSeen {
public:
    ConstantsSeen(const std::string& module, const ConstantList* narrower)
        : m_module(seenKey(module)), m_narrower(narrower) {
        vb::trapSilent([&] { read(); });
    }

    std::optional<ConstantNumber> lookup(const std::string& name, const std::string& from, int depth) {
        using Is = ConstantNumber::Is;
        std::vector<std::string> parts;
        for (std::size_t start = 0;;) {
            const std::size_t dot = name.find('.', start);
            parts.push_back(seenKey(name.substr(start, dot == std::string::npos ? std::string::npos : dot - start)));
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        if (parts.size() > 1 && parts.front() == m_project) parts.erase(parts.begin());
        const std::string& last = parts.back();
        if (parts.size() == 2) {
            const std::string& qualifier = parts.front();
            if (const auto module = m_modules.find(qualifier); module != m_modules.end()) {
                if (const auto found = module->second.find(last); found != module->second.end()) {
                    SeenConstant& constant = m_all[found->second];
                    if (qualifier == from || constant.isPublic) return valueOf(found->second, depth);
                }
                return notFound();
            }
            if (const auto en = m_enums.find(qualifier); en != m_enums.end()) {
                if (en->second.module != from && !en->second.isPublic) return notFound();
                const auto member = en->second.members.find(last);
                return member == en->second.members.end() ? notFound() : valueOf(member->second, depth);
            }
            // A library's or a library enumeration's member: by its name below.
        }
        if (parts.size() == 1 && m_narrower && from == m_module) {
            std::shared_ptr<clsConstant> local;
            vb::trapSilent([&] {
                for (const auto& each : *m_narrower)
                    if (each && seenKey(each->Name()) == last) local = each;
            });
            if (local) {
                SeenConstant constant;
                constant.module = m_module;
                constant.type = local->TypeDeclared() ? local->Type_() : std::string();
                constant.value = local->Value();
                return workedOut(constant, depth);
            }
        }
        if (const auto module = m_modules.find(from); module != m_modules.end())
            if (const auto found = module->second.find(last); found != module->second.end())
                return valueOf(found->second, depth);
        if (const auto found = m_public.find(last); found != m_public.end()) {
            // Two modules' Public constants of one name: VBA's to choose.
            if (found->second.size() > 1) return std::nullopt;
            return valueOf(found->second.front(), depth);
        }
        if (last == "vbobjecterror") return ConstantNumber(-2147221504L, false);
        if (VbaStringConstant(last)) return ConstantNumber::of(Is::string);
        if (std::optional<ConstantNumber> library; libraryValue(last, library)) return library;
        return notFound();
    }

private:
    // A name found nowhere: no constant, unless a library the add-in cannot
    // read is referenced, whose names it cannot look up.
    std::optional<ConstantNumber> notFound() const {
        if (m_indescribable) return std::nullopt;
        return ConstantNumber::of(ConstantNumber::Is::noConstant);
    }

    // A referenced library's enumeration member: true when one has that
    // name, value its value where it reads as a whole number.
    static bool libraryValue(const std::string& key, std::optional<ConstantNumber>& value) {
        bool found = false;
        vb::trapSilent([&] {
            const auto& enums = symbolTables().gLibEnums;
            if (!enums) return;
            for (const auto& item : *enums) {
                if (!item) continue;
                for (const auto& member : item->Items()) {
                    if (!member || vb::LCase(member->Name()) != key) continue;
                    const ConstantLong worked = ConstantExpressionLong(member->Value());
                    if (worked.state == ConstantLong::State::value) value = ConstantNumber(worked.value, false);
                    found = true;
                    return;
                }
            }
        });
        return found;
    }

    std::optional<ConstantNumber> valueOf(std::size_t index, int depth) {
        SeenConstant& constant = m_all[index];
        if (constant.work == 2) return constant.result;
        if (constant.work == 1) return std::nullopt;  // names that come back to themselves: VBA says so
        constant.work = 1;
        constant.result = workedOut(constant, depth);
        constant.work = 2;
        return constant.result;
    }

    // A constant's value as VBA types it.
    std::optional<ConstantNumber> workedOut(const SeenConstant& constant, int depth) {
        using Is = ConstantNumber::Is;
        constexpr int kDeepest = 64;  // constants named by constants named by ...: VBA's to work out
        if (constant.declarations > 1 || depth > kDeepest) return std::nullopt;
        const std::string type = vb::LCase(constant.type);
        if (type == "string") return ConstantNumber::of(Is::string);
        if (constant.enumMember && constant.value.empty()) {
            if (constant.afterUnknown) return std::nullopt;
            if (constant.above < 0) return ConstantNumber(0, false);
            const auto above = valueOf(static_cast<std::size_t>(constant.above), depth + 1);
            if (!above || above->is != Is::number || above->value == 2147483647L) return std::nullopt;
            return ConstantNumber(above->value + 1, false);
        }
        if (constant.value.find('"') != std::string::npos)
            return constant.enumMember || !(type.empty() || type == "variant")
                       ? std::nullopt
                       : std::optional(ConstantNumber::of(Is::string));
        const std::string module = constant.module;
        const ConstantLong worked = ConstantExpressionLong(
            constant.value, [this, module, depth](const std::string& name) { return lookup(name, module, depth + 1); });
        if (worked.state == ConstantLong::State::stringConstant && !constant.enumMember &&
            (type.empty() || type == "variant"))
            return ConstantNumber::of(Is::string);
        if (worked.state != ConstantLong::State::value || worked.isDouble) return std::nullopt;
        if (constant.enumMember || type == "long") return ConstantNumber(worked.value, false);
        if (type == "integer") return ConstantNumber(worked.value, true);
        if (type == "byte") return ConstantNumber::byteOf(worked.value);
        if (type == "boolean") return ConstantNumber(worked.value != 0 ? -1 : 0, true);
        if (type.empty() || type == "variant") return ConstantNumber(worked.value, worked.isInteger);
        return std::nullopt;  // a Double, a Currency, a LongPtr ...: of no whole value here
    }

    void add(SeenConstant constant, const std::string& name,
             std::unordered_map<std::string, std::size_t>* enumMembers) {
        const std::string key = seenKey(name);
        if (key.empty()) return;
        auto& own = m_modules[constant.module];
        if (const auto there = own.find(key); there != own.end()) {
            ++m_all[there->second].declarations;
            return;
        }
        const std::size_t index = m_all.size();
        const bool isPublic = constant.isPublic;
        m_all.push_back(std::move(constant));
        own[key] = index;
        if (enumMembers) (*enumMembers)[key] = index;
        if (isPublic) m_public[key].push_back(index);
    }

    void read() {
        const auto& vbe = globals().gVBE;
        const auto project = vbe ? vbe->ActiveVBProject() : nullptr;
        if (!project) return;
        m_project = vb::LCase(project->Name());
        // A library the platform has no description of, or another project:
        // names the add-in cannot look up.
        vb::trapSilent([&] {
            for (const auto& reference : *project->References()) {
                if (!reference || reference->Type() == vbide::vbext_rk_Project || reference->IsBroken()) {
                    m_indescribable = true;
                    continue;
                }
                try {
                    tli::TLIApplication().TypeLibInfoFromFile(reference->FullPath());
                } catch (const vb::Error&) {
                    m_indescribable = true;
                }
            }
        });
        for (const auto& component : *project->VBComponents()) {
            vb::trapSilent([&] { readModule(*component); });
        }
    }

    // The statements of a module's lines as VBA reads them: continued lines
    // joined, comments cut, split at colons.
    static std::vector<std::string> moduleLevelStatements(const std::vector<std::string>& lines) {
        std::vector<std::string> statements;
        std::string logical;
        for (const std::string& line : lines) {
            if (modelText::endsInContinuation(line)) {
                const std::string kept = modelText::blankTrimmed(line);
                logical += kept.substr(0, kept.size() - 1) + " ";
                continue;
            }
            logical += line;
            for (std::string& statement : LineStatements(logical))
                if (!statement.empty()) statements.push_back(std::move(statement));
            logical.clear();
        }
        return statements;
    }

    // Whether a statement begins a procedure: Sub, Function or Property,
    // after a scope word and Static.
    static bool seenProcedureStarts(std::string statement) {
        for (;;) {
            if (!modelText::beginsWithAnyKeyword(statement, {"Public", "Private", "Friend", "Static", "Global"})) break;
            const std::size_t blank = statement.find_first_of(" \t");
            if (blank == std::string::npos) return false;
            statement = modelText::blankTrimmed(statement.substr(blank));
        }
        return modelText::beginsWithAnyKeyword(statement, {"Sub", "Function", "Property"});
    }

    void readModule(vbide::VBComponent& component) {
        const std::string module = vb::LCase(component.Name());
        m_modules[module];
        const bool standard = component.Type() == vbide::vbext_ct_StdModule;
        SeenEnum* en = nullptr;
        long above = -1;
        bool afterUnknown = false;
        bool inProcedure = false;
        for (std::string statement : moduleLevelStatements(component.CodeModule()->lineVector())) {
            // What a procedure declares is its own; the module's level may go
            // on below one (an #If branch of placeholder procedures).
            if (inProcedure) {
                inProcedure = !modelText::beginsWithAnyKeyword(statement, {"End Sub", "End Function", "End Property"});
                continue;
            }
            if (!en && seenProcedureStarts(statement)) {
                inProcedure = true;
                continue;
            }
            if (en) {
                if (modelText::startsWithKeyword(statement, "End Enum")) {
                    en = nullptr;
                    continue;
                }
                if (!statement.empty() && statement[0] == '#') {
                    afterUnknown = true;
                    continue;
                }
                std::string name, rest;
                if (!EnumMemberRead(statement, name) || !BlockMemberSplit(statement, name, rest)) continue;
                SeenConstant member;
                member.module = module;
                member.isPublic = en->isPublic;
                member.enumMember = true;
                member.type = "Long";
                if (!rest.empty() && rest[0] == '=') member.value = modelText::blankTrimmed(rest.substr(1));
                member.above = above;
                member.afterUnknown = afterUnknown;
                above = static_cast<long>(m_all.size());
                const std::size_t before = m_all.size();
                add(std::move(member), name, &en->members);
                if (m_all.size() == before)
                    above = -1, afterUnknown = true;  // a member twice: #If branches
                else
                    afterUnknown = false;
                continue;
            }
            bool isPublic = false, isPrivate = false;
            for (;;) {
                if (modelText::startsWithKeyword(statement, "Public") ||
                    modelText::startsWithKeyword(statement, "Global"))
                    isPublic = true;
                else if (modelText::startsWithKeyword(statement, "Private"))
                    isPrivate = true;
                else
                    break;
                statement = modelText::blankTrimmed(statement.substr(statement.find_first_of(" \t")));
            }
            if (modelText::startsWithKeyword(statement, "Enum")) {
                const std::string name = seenKey(modelText::blankTrimmed(statement.substr(4)));
                en = &m_enums[name];
                en->module = module;
                en->isPublic = !isPrivate;
                above = -1;
                afterUnknown = false;
                continue;
            }
            if (!modelText::startsWithKeyword(statement, "Const")) continue;
            for (const std::string& item : modelText::declarationItems(statement.substr(5))) {
                clsConstant record;
                record.init(item);
                SeenConstant constant;
                constant.module = module;
                constant.isPublic = isPublic && standard;
                constant.type = record.TypeDeclared() ? record.Type_() : std::string();
                constant.value = record.Value();
                add(std::move(constant), record.Name(), nullptr);
            }
        }
    }

    std::string m_module;
    const ConstantList* m_narrower;
    std::string m_project;
    bool m_indescribable = false;
    std::vector<SeenConstant> m_all;
    std::unordered_map<std::string, std::unordered_map<std::string, std::size_t>> m_modules;
    std::unordered_map<std::string, std::vector<std::size_t>> m_public;
    std::unordered_map<std::string, SeenEnum> m_enums;
};

}  // namespace

ConstantLongOf ModuleConstantsSeen(const std::string& module, const ConstantList* narrower) {
    auto seen = std::make_shared<ConstantsSeen>(module, narrower);
    const std::string from = seenKey(module);
    return [seen, from](const std::string& name) { return seen->lookup(name, from, 0); };
}

bool StringLengthIsValid(const std::string& text) {
    const std::string digits = modelText::trim(text);
    if (digits.empty() || digits.size() > 5) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    const long length = std::strtol(digits.c_str(), nullptr, 10);
    return length >= 1 && length <= kChecksMaxStringLength;
}

std::string TypeNameRefusal(const std::string& text) {
    return "\"" + text + "\" is not a type name." + vb::vbCrLf +
           "A type is one name, as Long or clsOrder, or names joined by dots, as Excel.Range.";
}

std::string ArrayBoundsRefusal(const std::string& text, const BoundsConstantKnown& constantKnown,
                               const ConstantLongOf& constantValue) {
    std::vector<BoundsToken> tokens;
    if (checksTooLongToRead(text))
        return "\"" + checksLineShown(text) + "...\" is longer than a line of code VBA takes (" +
               std::to_string(modelText::kMaxLineChars) + " characters).";
    if (boundsTokens(text, tokens)) {
        BoundsReader reader(std::move(tokens), constantKnown, constantValue);
        const bool read = reader.read();
        using Fault = BoundsReader::Fault;
        if (!read && reader.fault() == Fault::stringConstant)
            return "\"" + reader.unknownName() + "\" in the array dimensions is a String constant." + vb::vbCrLf +
                   "VBA takes only whole numbers and constants of numbers in the bounds of a Dim.";
        if (!read && !reader.unknownName().empty())
            return "\"" + reader.unknownName() + "\" in the array dimensions is no constant this declaration sees." +
                   vb::vbCrLf +
                   "VBA takes only whole numbers and constants (Const, members of an Enum) in the bounds of a Dim.";
        if (!read && reader.fault() == Fault::integerOverflow)
            return "\"" + text + "\" overflows: " + IntegerOverflowSaid();
        if (!read && reader.fault() == Fault::byteOverflow) return "\"" + text + "\" overflows: " + ByteOverflowSaid();
        if (!read && reader.fault() == Fault::tooComplex)
            return "\"" + checksLineShown(text) + "\" nests brackets, signs or Not deeper than VBA reads (" +
                   std::to_string(kChecksMaxNesting) + " levels).";
    }
    return "\"" + text + "\" are not array dimensions VBA takes." + vb::vbCrLf +
           "Dimensions are separated by commas; each is an upper bound, or a lower and an upper bound "
           "joined by To (10, or 1 To 12), made of whole numbers and constants.";
}

std::string StringLengthRefusal(const std::string& text) {
    return "\"" + text + "\" is not the length of a String." + vb::vbCrLf +
           "The length is a whole number from 1 to 65526.";
}

std::string PublicMemberRefusal(long componentType, const PublicMemberShape& member) {
    if (componentType == vbide::vbext_ct_StdModule) return {};
    const char* what = member.constant            ? "a constant"
                       : member.declare           ? "a Declare statement"
                       : member.fixedLengthString ? "a fixed-length String"
                       : member.array             ? "an array"
                       : member.userDefinedType   ? "a user-defined type"
                                                  : nullptr;
    if (!what) return {};
    return std::string("VBA takes ") + what +
           " as a Public member of a standard module only: constants, fixed-length strings, arrays, user-defined "
           "types and Declare statements are not allowed as Public members of object modules (classes, forms)." +
           vb::vbCrLf + "Please make it Private, or declare it in a standard module.";
}

std::string TypeBoxText(const ui::ComboBox& box) {
    const std::string typed = vb::Trim(box.Text());
    const long entry = ListFindString(box, typed);
    return entry >= 0 ? box.List(static_cast<int>(entry)) : typed;
}

bool TypeBoxRead(const ui::ComboBox& box, std::string& typeName) {
    const std::string typed = vb::Trim(box.Text());
    if (ListFindString(box, typed) >= 0) {
        typeName = TypeBoxText(box);
        return true;
    }
    if (!TypeNameIsValid(typed)) {
        vb::MsgBox(TypeNameRefusal(typed), vb::vbExclamation | vb::vbOKOnly, AppTitleGet());
        return false;
    }
    typeName = typed;
    return true;
}

std::string ModuleLinesRefusal(const std::string& moduleName, std::size_t moduleLines, std::size_t addedLines,
                               const std::string& written) {
    const std::size_t total = moduleLines + addedLines;
    if (total <= modelText::kMaxModuleLines) return {};
    const std::string module = moduleName.empty() ? std::string("The module") : "Module " + moduleName;
    return module + " would hold " + std::to_string(total) + " lines, and VBA holds at most 65,534 lines in a module." +
           TemplateLinesSaid(total - modelText::kMaxModuleLines, written);
}

std::string CodeLinesRefusal(const std::string& code, const std::string& advice, const std::string& intoModule) {
    // The bound first: a text past it is not worth reading line by line.
    std::size_t moduleLines = 0;
    if (!intoModule.empty())
        vb::trapSilent([&] {
            if (const auto component = ComponentFind(intoModule))
                moduleLines = static_cast<std::size_t>(component->CodeModule()->CountOfLines());
        });
    if (std::string why = ModuleLinesRefusal(intoModule, moduleLines, modelText::lineCount(code), code); !why.empty())
        return why + vb::vbCrLf + (advice.empty() ? std::string("Nothing was written.") : advice);
    auto lines = vb::Split(code, "\n");
    for (auto& each : lines)
        if (!each.empty() && each.back() == '\r') each.pop_back();
    for (const auto& each : lines) {
        const std::string why = UnwritableCharacterRefusal(each);
        if (why.empty()) continue;
        return why + " This line would hold it:" + vb::vbCrLf + checksLineShown(each) + vb::vbCrLf +
               (advice.empty() ? std::string("Please leave that character out of the text.") : advice);
    }
    const std::size_t number = modelText::lineOverLimits(code);
    if (number == std::string::npos) return {};
    std::string line = number < lines.size() ? lines[number] : std::string();
    std::string message;
    std::string cause = advice;
    if (vb::charCount(line) > modelText::kMaxLineChars) {
        message = "VBA takes at most 1023 characters on a line; this line would hold " +
                  std::to_string(vb::charCount(line)) + ":";
        // Indented by a tab width far past the usual, the line would fit at
        // four spaces a level: the names are not what is too long.
        constexpr std::size_t kUsualUnit = 4;
        const std::size_t unit = static_cast<std::size_t>(vb::Len(IndentUnitGet()));
        const std::size_t blanks =
            line.find_first_not_of(' ') == std::string::npos ? line.size() : line.find_first_not_of(' ');
        if (unit > kUsualUnit && blanks >= unit &&
            vb::charCount(line) - blanks + blanks / unit * kUsualUnit <= modelText::kMaxLineChars)
            cause = "The editor's tab width, " + std::to_string(unit) + ", puts " + std::to_string(blanks) +
                    " spaces in front of it. Please set a smaller tab width in the editor's options.";
    } else {
        // The statement's first line names it.
        std::size_t first = number;
        while (first > 0 && modelText::endsInContinuation(lines[first - 1])) --first;
        line = lines[first];
        message = "VBA takes at most 24 line continuations in one statement; this statement would need more:";
    }
    return message + vb::vbCrLf + checksLineShown(line) + vb::vbCrLf +
           (cause.empty() ? std::string("Please make the names, types or texts that go into it shorter.") : cause);
}

bool CodeLinesFit(const std::string& code, const std::string& advice, const std::string& intoModule) {
    const std::string why = CodeLinesRefusal(code, advice, intoModule);
    if (why.empty()) return true;
    vb::MsgBox(why, vb::vbExclamation | vb::vbOKOnly, AppTitleGet());
    return false;
}

CodeLinesGuard::CodeLinesGuard() {
    std::shared_ptr<vbide::CodePane> pane;
    try {
        pane = activeCodePane();
        if (pane) watch(pane->CodeModule());
    } catch (const vb::Error&) {
        // No pane to read: nothing is watched, and nothing held back.
    }
}

CodeLinesGuard::CodeLinesGuard(std::shared_ptr<vbide::CodeModule> module) {
    try {
        if (module) watch(std::move(module));
    } catch (const vb::Error&) {
    }
}

CodeLinesGuard::~CodeLinesGuard() {
    stop();
}

namespace {

// The names of the active project's modules.
std::vector<std::string> guardComponents() {
    std::vector<std::string> names;
    vb::trapSilent([&] {
        const auto& vbe = globals().gVBE;
        const auto project = vbe ? vbe->ActiveVBProject() : nullptr;
        if (!project) return;
        for (const auto& component : *project->VBComponents()) names.push_back(component->Name());
    });
    return names;
}

}  // namespace

void CodeLinesGuard::watch(std::shared_ptr<vbide::CodeModule> module) {
    m_components = guardComponents();
    m_before = module->lineVector();
    m_written.assign(m_before.size(), 0);
    m_module = std::move(module);
    m_shadow = m_before;
    m_connection = m_module->changed().connect([this](const vbide::LineChange& change) {
        // The lines as they were before this edit are the shadow's; a line
        // put back as it was (a range rewritten whole) counts as unwritten.
        const std::size_t at =
            static_cast<std::size_t>(std::clamp<long>(change.line - 1, 0, static_cast<long>(m_shadow.size())));
        const std::size_t removed = std::min<std::size_t>(std::max(change.removed, 0L), m_shadow.size() - at);
        const std::size_t inserted = static_cast<std::size_t>(std::max(change.inserted, 0L));
        const std::vector<std::string>& now = m_module->lineVector();
        const std::size_t arrived = at < now.size() ? std::min(inserted, now.size() - at) : 0;
        // A line replaced by one is changed where it stands: a command that
        // rewrites every line of a long module one by one takes no longer
        // for each line than for the first.
        const std::size_t replaced = std::min(removed, arrived);
        for (std::size_t k = 0; k < replaced; ++k) {
            if (m_shadow[at + k] == now[at + k]) continue;
            m_shadow[at + k] = now[at + k];
            m_written[at + k] = 1;
        }
        const auto from = static_cast<long>(at + replaced);
        m_shadow.erase(m_shadow.begin() + from, m_shadow.begin() + static_cast<long>(at + removed));
        m_written.erase(m_written.begin() + from, m_written.begin() + static_cast<long>(at + removed));
        m_shadow.insert(m_shadow.begin() + from, now.begin() + from, now.begin() + static_cast<long>(at + arrived));
        m_written.insert(m_written.begin() + from, arrived - replaced, char{1});
    });
    if (auto pane = activeCodePane(); pane && pane->CodeModule() == m_module) {
        m_pane = pane;
        pane->GetSelection(m_selection[0], m_selection[1], m_selection[2], m_selection[3]);
    }
}

void CodeLinesGuard::stop() {
    if (m_module && m_connection) m_module->changed().disconnect(m_connection);
    m_connection = 0;
}

bool CodeLinesGuard::check() {
    if (!m_module || !m_connection) return true;
    stop();
    // Each statement that holds a written line, read whole: a line written
    // behind a " _" may be the 25th of its statement.
    const std::vector<std::string> after = m_module->lineVector();
    const std::size_t count = std::min(after.size(), m_written.size());
    std::string fault;
    // A module grown past what VBA holds: the whole write goes back.
    std::string tooMany;
    if (after.size() > m_before.size()) {
        // The lines written name the templates that made them.
        std::string written;
        for (std::size_t i = 0; i < count; ++i)
            if (m_written[i]) written += after[i] + "\r\n";
        tooMany = ModuleLinesRefusal(m_module->Name(), m_before.size(), after.size() - m_before.size(),
                                     written.empty() ? std::string("\r\n") : written);
    }
    for (std::size_t i = 0, checkedTo = 0; i < count && fault.empty() && tooMany.empty(); ++i) {
        if (!m_written[i] || i < checkedTo) continue;
        std::size_t first = i, last = i;
        while (first > 0 && modelText::endsInContinuation(after[first - 1])) --first;
        while (last + 1 < after.size() && modelText::endsInContinuation(after[last])) ++last;
        std::string statement;
        for (std::size_t l = first; l <= last; ++l) statement += (l > first ? "\r\n" : "") + after[l];
        if (modelText::lineOverLimits(statement) != std::string::npos) fault = statement;
        // A character the code page lacks, unless the module held it before
        // (a line of the user's own moved or commented).
        for (std::size_t l = first; l <= last && fault.empty(); ++l) {
            const std::size_t at = unwritableAt(after[l]);
            if (at == std::string::npos) continue;
            const std::string_view one = vb::nthChar(std::string_view(after[l]).substr(at), 0);
            const bool heldBefore = std::any_of(m_before.begin(), m_before.end(), [&](const std::string& old) {
                return old.find(one) != std::string::npos;
            });
            if (!heldBefore) fault = statement;
        }
        checkedTo = last + 1;
    }
    if (fault.empty() && tooMany.empty()) return true;
    // Back to the text it had: only the lines between the unchanged head
    // and tail are put back.
    std::size_t head = 0;
    while (head < after.size() && head < m_before.size() && after[head] == m_before[head]) ++head;
    std::size_t tail = 0;
    while (tail < after.size() - head && tail < m_before.size() - head &&
           after[after.size() - 1 - tail] == m_before[m_before.size() - 1 - tail])
        ++tail;
    const long line = static_cast<long>(head) + 1;
    if (after.size() > head + tail) m_module->DeleteLines(line, static_cast<long>(after.size() - head - tail));
    if (m_before.size() > head + tail) {
        std::string text;
        for (std::size_t l = head; l < m_before.size() - tail; ++l) text += (l > head ? "\r\n" : "") + m_before[l];
        m_module->InsertLines(line, text);
    }
    if (m_pane) m_pane->SetSelection(m_selection[0], m_selection[1], m_selection[2], m_selection[3]);
    // Only this module's lines go back: a module the command added to the
    // project before it wrote here (the error-handling module) stays, and
    // is said to stay.
    std::string added;
    for (const std::string& name : guardComponents())
        if (std::none_of(m_components.begin(), m_components.end(),
                         [&](const std::string& had) { return vb::textEquals(had, name); }))
            added += (added.empty() ? "" : ", ") + name;
    const std::string nothing =
        added.empty()
            ? std::string("Nothing was written.")
            : "Nothing was written into module " + m_module->Name() + ", which keeps the text it had; " +
                  (added.find(',') == std::string::npos ? "the module " + added + " the command added stays"
                                                        : "the modules " + added + " the command added stay") +
                  " in the project.";
    if (!tooMany.empty()) {
        vb::MsgBox(tooMany + vb::vbCrLf + nothing, vb::vbExclamation | vb::vbOKOnly, AppTitleGet());
        return false;
    }
    CodeLinesFit(fault, UnwritableCharacterRefusal(fault).empty() && added.empty()
                            ? "Nothing was written: the command would make the line longer than VBA takes."
                            : nothing);
    return false;
}

bool CodeLinesGuarded(const std::function<void()>& write) {
    CodeLinesGuard guard;
    write();
    return guard.check();
}

}  // namespace quorvix::basGlobal
