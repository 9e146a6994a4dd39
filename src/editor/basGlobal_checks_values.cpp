#include "src/editor/basGlobal_checks_values.h"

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

#include "src/editor/basGlobal_checks_shared.h"

namespace quorvix::basGlobal {

namespace {

constexpr int kChecksMaxDimensions = 60;

// ---- the constant-expression reader --------------------------------------------------

// One token of a constant expression: a number (its type character, if any,
// apart), a word (a name or To, Mod, Not, And ...), or one of the marks
// , ( ) + - * / \ ^ = < > <= >= <> and ".". A string or the & that joins
// strings is no part of one.
// A constant of any type also holds strings ("a" & "b", their text between
// the quotes, inner quotes doubled), dates between number signs (#1/1/2000#,
// the text between them) and the & that joins strings.
struct BoundsToken {
    enum Kind { number, word, mark, string, date, end } kind = end;
    std::string text;
    char typeChar = 0;  // % & ! # @ ^ after a number's digits
};

// Whether the ^ right after a number's digits at `at` is the LongLong's type
// character ("0^", "&H7F7F7F7F7F7F7F7F^") rather than the power operator
// ("2^3", "10^-3"): nothing that could be an operand follows it, only the
// end, a closing bracket, a comma, or (after blanks) an operator.
bool boundsLongLongMark(std::string_view text, std::size_t at) {
    std::size_t next = at + 1;
    if (next == text.size()) return true;
    if (text[next] == ')' || text[next] == ',') return true;
    if (text[next] != ' ' && text[next] != '\t') return false;
    while (next < text.size() && (text[next] == ' ' || text[next] == '\t')) ++next;
    if (next == text.size()) return true;
    if (std::string_view("+-*/\\=<>&^),'").find(text[next]) != std::string_view::npos) return true;
    std::size_t end = next;
    while (end < text.size() && modelText::isNameByte(text[end])) ++end;
    const std::string word(text.substr(next, end - next));
    for (const char* op : {"Mod", "And", "Or", "Xor", "Eqv", "Imp", "Like", "Is", "To"})
        if (vb::textEquals(word, op)) return true;
    return false;
}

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
            else if (j < n && text[j] == '^' && boundsLongLongMark(text, j))
                token.typeChar = text[j++];
            out.push_back(std::move(token));
            i = j;
        } else if (c == '&' && i + 1 < n && std::string_view("HhOo").find(text[i + 1]) != std::string_view::npos) {
            std::size_t j = i + 2;
            while (j < n && modelText::isNameByte(text[j])) ++j;
            BoundsToken token{BoundsToken::number, std::string(text.substr(i, j - i))};
            if (j < n && (text[j] == '&' || text[j] == '%' || (text[j] == '^' && boundsLongLongMark(text, j))))
                token.typeChar = text[j++];
            out.push_back(std::move(token));
            i = j;
        } else if (c == '"') {
            // A string: up to the quote that ends it, a doubled one inside.
            std::string inner;
            std::size_t j = i + 1;
            for (;; ++j) {
                if (j >= n) return false;
                if (text[j] != '"') {
                    inner += text[j];
                } else if (j + 1 < n && text[j + 1] == '"') {
                    inner += '"';
                    ++j;
                } else {
                    break;
                }
            }
            out.push_back({BoundsToken::string, std::move(inner)});
            i = j + 1;
        } else if (c == '#') {
            // A date between number signs.
            const std::size_t close = text.find('#', i + 1);
            if (close == std::string_view::npos) return false;
            out.push_back({BoundsToken::date, std::string(text.substr(i + 1, close - i - 1))});
            i = close + 1;
        } else if (c == '&') {
            out.push_back({BoundsToken::mark, "&"});
            ++i;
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
        ambiguousName,
        tooComplex
    };

    // typed: the value of a constant of any type, which may also be a
    // String (a string, a String constant, what & joins), a Date (a date
    // between number signs), Null or Empty; the reader otherwise reads
    // numbers only, as a bound or an Enum member's value is.
    BoundsReader(std::vector<BoundsToken> tokens, const BoundsConstantKnown& constantKnown,
                 const ConstantLongOf& constantValue = {}, bool typed = false)
        : m_tokens(std::move(tokens)), m_constantKnown(constantKnown), m_constantValue(constantValue), m_typed(typed) {}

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

    // What a constant of any type holds (typed): its value where it is
    // worked out, else nullopt with fault() telling whether the text is no
    // constant expression or only of a value not known here.
    struct Typed {
        enum class Kind { number, string, date } kind = Kind::number;
        double value = 0;
    };
    std::optional<Typed> readTyped() {
        const Value v = expression();
        if (m_ok && peek().kind != BoundsToken::end) fail(Fault::syntax);
        if (!m_ok || !v) return std::nullopt;
        Typed typed;
        typed.kind = v->isString ? Typed::Kind::string : v->isDate ? Typed::Kind::date : Typed::Kind::number;
        typed.value = v->value;
        return typed;
    }

private:
    // isLong: a whole number (an Integer or a Long); isInteger: an Integer,
    // which VBA makes of a literal from -32768 to 32767 without a type
    // character, and of + - * \ Mod between two Integers: "200 * 200"
    // overflows as VBA's Integer arithmetic does, though a Long holds 40000.
    // isByte: a Byte (a constant declared As Byte), which + - * \ Mod with
    // another Byte keep a Byte that overflows past 255; with an Integer it
    // is an Integer.
    // isLongLong: a LongLong (0^, &H7FFFFFFFFFFFFFFF^), of no Long
    // arithmetic here; isString, isDate: a String or a Date (typed only),
    // which no arithmetic here works out.
    struct Number {
        double value = 0;
        bool isLong = false;
        bool isInteger = false;
        bool isByte = false;
        bool isLongLong = false;
        bool isString = false;
        bool isDate = false;
        bool isNumber() const { return !isString && !isDate; }
    };
    using Value = std::optional<Number>;

    static Value longOf(double whole) { return Number{whole, true, false}; }
    static Value integerOf(double whole) { return Number{whole, true, true}; }
    static Value byteOf(double whole) { return Number{whole, true, true, true}; }
    static Value doubleOf(double value) { return Number{value, false, false}; }
    static Value longLongOf(double whole) { return Number{whole, false, false, false, true}; }
    static Value stringOf() { return Number{0, false, false, false, false, true}; }
    static Value dateOf() { return Number{0, false, false, false, false, false, true}; }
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
        if (n.isLongLong || !n.isNumber()) return std::nullopt;  // VBA's to work out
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
            // A String or a Date takes part: + of two Strings joins them;
            // what else VBA makes of them is its own to work out.
            if ((left && !left->isNumber()) || (right && !right->isNumber())) {
                left = *chosen == '+' && left && right && left->isString && right->isString ? stringOf() : std::nullopt;
                continue;
            }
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
        // Like compares Strings: no bound and no Enum member's value holds one.
        static const std::vector<const char*> kNumbers = {"=", "<>", "<", ">", "<=", ">="};
        static const std::vector<const char*> kTyped = {"=", "<>", "<", ">", "<=", ">=", "Like"};
        return binary([this] { return concatenation(); }, m_typed ? kTyped : kNumbers,
                      [](const char* op, Number a, Number b) -> Value {
                          const std::string_view mark(op);
                          if (mark == "Like") return std::nullopt;  // of Strings: VBA's to work out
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
        if (!v || !v->isNumber()) return std::nullopt;
        const auto x = asLong(*v);
        if (!x) return std::nullopt;
        const std::int32_t bits = ~static_cast<std::int32_t>(*x);
        return v->isInteger ? integerOf(bits) : longOf(bits);
    }
    // & joins its operands as Strings (1 & 2 is "12"), between + - and the
    // comparisons; no bound and no Enum member's value holds one.
    Value concatenation() {
        Value left = sum();
        while (m_ok && isMark("&")) {
            if (!m_typed) return fail();
            ++m_at;
            (void)sum();
            if (!m_ok) return std::nullopt;
            left = stringOf();
        }
        return left;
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
            if (!v->isNumber()) return std::nullopt;
            if (v->isLongLong) return longLongOf(-v->value);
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
            if ((base && !base->isNumber()) || (exponent && !exponent->isNumber())) base = exponent = std::nullopt;
            if (exponent && minus) exponent->value = -exponent->value;
            base = base && exponent ? doubleResult(std::pow(base->value, exponent->value)) : std::nullopt;
        }
        if (base && !std::isfinite(base->value)) return fail(Fault::overflow);
        return base;
    }
    // &H and &O: an Integer when the digits fit 16 bits and no & follows,
    // else a Long; either wraps to a negative value past its highest
    // positive one (&HFFFF is -1, &HFFFF& 65535). Past 32 bits VBA overflows.
    // A ^ after the digits makes a LongLong of up to 64 bits, wrapping
    // likewise (&H8000000000000000^ is the lowest).
    Value radixNumber(const BoundsToken& token) {
        const bool hex = token.text[1] == 'H' || token.text[1] == 'h';
        const std::string digits = token.text.substr(2);
        if (digits.empty()) return fail();
        const bool longLong = token.typeChar == '^';
        unsigned long long value = 0;
        for (char c : digits) {
            int d = -1;
            if (c >= '0' && c <= '9') d = c - '0';
            if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
            if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
            if (d < 0 || d >= (hex ? 16 : 8)) return fail();
            const unsigned long long base = hex ? 16 : 8;
            if (value > (~0ULL - static_cast<unsigned long long>(d)) / base) return fail(Fault::overflow);
            value = value * base + static_cast<unsigned long long>(d);
            if (!longLong && value > 0xFFFFFFFFULL) return fail(Fault::overflow);
        }
        if (longLong) return longLongOf(static_cast<double>(static_cast<std::int64_t>(value)));
        if (token.typeChar != '&' && value <= 0xFFFFULL)
            return integerOf(static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value))));
        return longOf(static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value))));
    }
    Value atom() {
        const BoundsToken token = peek();
        if (token.kind == BoundsToken::string) {
            ++m_at;
            return m_typed ? stringOf() : fail();
        }
        if (token.kind == BoundsToken::date) {
            // A date as VBA's date literals write one (#1/1/2000#,
            // #12:30:00 PM#).
            ++m_at;
            return m_typed && ValueTypeCheck(token.text, "Date") ? dateOf() : fail();
        }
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
            // A LongLong (0^), a Single (1!) and a Currency (1@) overflow
            // past what their type holds, as the literal is read.
            if (token.typeChar == '^')
                return whole && std::fabs(value) <= 9223372036854775807.0 ? longLongOf(value) : fail(Fault::overflow);
            if (token.typeChar == '!' && std::fabs(value) > 3.4028234663852886e38) return fail(Fault::overflow);
            if (token.typeChar == '@' && std::fabs(value) > 922337203685477.5807) return fail(Fault::overflow);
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
            // Null and Empty: a Variant's, of no value worked out here.
            if (m_typed && (vb::textEquals(token.text, "Null") || vb::textEquals(token.text, "Empty")))
                return std::nullopt;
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
                    if (number->is == Is::string && m_typed) return stringOf();
                    if (number->is == Is::string) {
                        if (m_unknownName.empty()) m_unknownName = name;
                        return fail(Fault::stringConstant);
                    }
                    if (number->is == Is::noConstant) {
                        if (m_unknownName.empty()) m_unknownName = name;
                        return fail(Fault::unknownName);
                    }
                    if (number->is == Is::ambiguous) {
                        if (m_unknownName.empty()) m_unknownName = name;
                        return fail(Fault::ambiguousName);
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
    bool m_typed = false;
    bool m_double = false;
    bool m_ok = true;
    Fault m_fault = Fault::none;
};

// A text longer than a line of code holds is no expression of a line: it is
// refused before it is read.
bool checksTooLongToRead(const std::string& text) {
    return text.size() > modelText::kMaxLineChars && vb::charCount(text) > modelText::kMaxLineChars;
}

}  // namespace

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
    } else if (reader.fault() == Fault::ambiguousName) {
        result.state = ConstantLong::State::ambiguous;
    } else if (reader.fault() == Fault::tooComplex) {
        result.state = ConstantLong::State::tooComplex;
    }
    result.name = reader.unknownName();
    return result;
}

std::string AmbiguousMemberSaid(const std::string& name) {
    return "\"" + name +
           "\" is a member of more than one Enum of the module: VBA finds the name alone ambiguous and takes it "
           "qualified by its Enum (Enum.Member).";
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
                   "VBA says \"Constant expression required\": it takes only whole numbers and constants (Const, "
                   "members of an Enum) in the bounds of a Dim, no variable and no argument.";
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

std::vector<std::string> ConstantValueNames(const std::string& value) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < value.size();) {
        const char c = value[i];
        if (c == '"') {
            const std::size_t close = value.find('"', i + 1);
            i = close == std::string::npos ? value.size() : close + 1;
        } else if (c == '[') {
            const std::size_t close = value.find(']', i + 1);
            const std::size_t end = close == std::string::npos ? value.size() : close + 1;
            names.push_back(value.substr(i, end - i));
            i = end;
        } else if ((c >= '0' && c <= '9') || c == '&') {
            ++i;
            while (i < value.size() && (modelText::isNameByte(value[i]) || value[i] == '.')) ++i;
        } else if (modelText::isNameByte(c)) {
            const std::size_t from = i;
            while (i < value.size() && (modelText::isNameByte(value[i]) || value[i] == '.')) ++i;
            names.push_back(value.substr(from, i - from));
        } else {
            ++i;
        }
    }
    return names;
}

std::string ConstantNameBare(const std::string& name) {
    std::string last = name.substr(name.rfind('.') == std::string::npos ? 0 : name.rfind('.') + 1);
    if (last.size() >= 2 && last.front() == '[' && last.back() == ']') last = last.substr(1, last.size() - 2);
    return last;
}

namespace {

// A whole-number type of constants: its name as VBA spells it and the
// values it holds.
struct WholeType {
    const char* name;
    long lowest;
    long highest;
};
constexpr WholeType kWholeTypes[] = {
    {"Long", -2147483647L - 1, 2147483647L}, {"Integer", -32768L, 32767L}, {"Byte", 0L, 255L}};

const WholeType* wholeTypeOf(const std::string& typeName) {
    for (const WholeType& type : kWholeTypes)
        if (vb::textEquals(typeName, type.name)) return &type;
    return nullptr;
}

// What the messages call the value: an Enum member's, or a constant's of
// its type.
std::string valueSubject(const std::string& typeName, bool enumMember) {
    if (enumMember) return "an Enum member's value";
    const WholeType* type = wholeTypeOf(typeName);
    return std::string("the value of a constant declared As ") + (type ? type->name : typeName.c_str());
}

}  // namespace

namespace {

// ConstantWorkedOutRefusal for a value of the type.
std::string constantWorkedOutRefusal(const std::string& value, const ConstantLong& worked, const std::string& typeName,
                                     bool enumMember) {
    using State = ConstantLong::State;
    const std::string subject = valueSubject(typeName, enumMember);
    if (worked.state == State::overflow) return ConstantPastTypeSaid(value, typeName, enumMember);
    if (worked.state == State::integerOverflow) return value + " overflows: " + IntegerOverflowSaid();
    if (worked.state == State::byteOverflow) return value + " overflows: " + ByteOverflowSaid();
    if (worked.state == State::stringConstant)
        return "\"" + worked.name + "\" is a String constant: " + subject + " is a whole number.";
    if (worked.state == State::noConstant)
        return "\"" + worked.name + "\" is no constant the module sees: " + subject +
               (enumMember ? " is a whole number or a constant." : " is made of whole numbers and constants.");
    if (worked.state == State::ambiguous) return AmbiguousMemberSaid(worked.name);
    if (worked.state == State::tooComplex)
        return "\"" + TextCut(value, 60) + "\" is longer or nested deeper than VBA reads in " + subject + ".";
    if (worked.state == State::divisionByZero)
        return value + " divides by zero: VBA works " + subject + " out as it compiles the module.";
    if (worked.state == State::unreadable)
        return value + " is no value VBA reads for " +
               (enumMember ? std::string("an Enum member") : "a constant declared As " + typeName) +
               ": a value is made of whole numbers, True and False, "
               "constants, brackets and the operators + - * / \\ Mod ^, = <> < > <= >=, Not, And, Or, Xor, Eqv "
               "and Imp; no string, no function call.";
    return {};
}

// VBA's own types of a constant that are no whole number of a Long, with
// what they hold: a number from -highest to highest (Boolean, String and
// Variant: any; a Date: its days from the year 100 to 9999). A LongPtr is
// a LongLong where Office is 64-bit: which, the add-in cannot tell, so it
// holds a LongLong's range. Decimal is read as VBA's Variant subtype holds it.
struct TypedType {
    const char* name;
    enum class Holds { number, date, boolean, string, any } holds;
    double lowest;
    double highest;
};
constexpr double kTypedHuge = 1.7976931348623157e308;
constexpr TypedType kTypedTypes[] = {
    {"Single", TypedType::Holds::number, -3.4028234663852886e38, 3.4028234663852886e38},
    {"Double", TypedType::Holds::number, -kTypedHuge, kTypedHuge},
    {"Currency", TypedType::Holds::number, -922337203685477.5808, 922337203685477.5807},
    {"LongLong", TypedType::Holds::number, -9223372036854775808.0, 9223372036854775807.0},
    {"LongPtr", TypedType::Holds::number, -9223372036854775808.0, 9223372036854775807.0},
    {"Decimal", TypedType::Holds::number, -79228162514264337593543950335.0, 79228162514264337593543950335.0},
    {"Date", TypedType::Holds::date, -657434.0, 2958465.99999},
    {"Boolean", TypedType::Holds::boolean, -kTypedHuge, kTypedHuge},
    {"String", TypedType::Holds::string, -kTypedHuge, kTypedHuge},
    {"Variant", TypedType::Holds::any, -kTypedHuge, kTypedHuge},
};

const TypedType* typedTypeOf(const std::string& typeName) {
    for (const TypedType& type : kTypedTypes)
        if (vb::textEquals(typeName, type.name)) return &type;
    return nullptr;
}

// What a constant of the type is made of, as the messages say it.
std::string typedMadeOf(const TypedType& type) {
    switch (type.holds) {
        case TypedType::Holds::number:
            return "a number";
        case TypedType::Holds::date:
            return "a date (#1/31/2026#) or a number";
        case TypedType::Holds::boolean:
            return "True, False or a number";
        default:
            return "a value";
    }
}

std::string typedNumberText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15G", value);
    return text;
}

// The one check for a type of kTypedTypes: the value read as VBA reads a
// constant expression of any type (numbers with their type characters,
// strings, dates, constants, every operator but Is), and what it holds
// where it is worked out against what the type holds.
std::string typedValueRefusal(const std::string& value, const TypedType& type, const ConstantLongOf& seen) {
    const std::string subject = std::string("the value of a constant declared As ") + type.name;
    const std::string readable =
        value + " is no value VBA reads for a constant declared As " + type.name +
        ": a constant's value is made of numbers, strings, dates between # signs, True and False, constants, "
        "brackets and the operators + - * / \\ Mod ^ &, = <> < > <= >= Like, Not, And, Or, Xor, Eqv and Imp; no "
        "function call, no variable.";
    if (checksTooLongToRead(value))
        return "\"" + TextCut(value, 60) + "\" is longer or nested deeper than VBA reads in " + subject + ".";
    std::vector<BoundsToken> tokens;
    if (!boundsTokens(value, tokens)) return readable;
    const BoundsConstantKnown anyName = [](const std::string&) { return true; };
    BoundsReader reader(std::move(tokens), anyName, seen, true);
    using Fault = BoundsReader::Fault;
    const auto worked = reader.readTyped();
    switch (reader.fault()) {
        case Fault::none:
            break;
        case Fault::overflow:
            return value + " overflows: VBA works " + subject +
                   " out as it compiles the module, past what its "
                   "types hold.";
        case Fault::integerOverflow:
            return value + " overflows: " + IntegerOverflowSaid();
        case Fault::byteOverflow:
            return value + " overflows: " + ByteOverflowSaid();
        case Fault::divisionByZero:
            return value + " divides by zero: VBA works " + subject + " out as it compiles the module.";
        case Fault::unknownName:
            return "\"" + reader.unknownName() + "\" is no constant the module sees: " + subject +
                   " is made of values and constants.";
        case Fault::ambiguousName:
            return AmbiguousMemberSaid(reader.unknownName());
        case Fault::tooComplex:
            return "\"" + TextCut(value, 60) + "\" is longer or nested deeper than VBA reads in " + subject + ".";
        default:
            return readable;
    }
    if (!worked) return {};
    using Kind = BoundsReader::Typed::Kind;
    const bool takesString = type.holds == TypedType::Holds::string || type.holds == TypedType::Holds::any;
    if (worked->kind == Kind::string && !takesString)
        return value + " is a String: " + subject + " is " + typedMadeOf(type) + ".";
    if (worked->kind == Kind::number && (worked->value < type.lowest || worked->value > type.highest))
        return value + " is no " + type.name + ": " + subject + " is " + typedMadeOf(type) + " from " +
               typedNumberText(type.lowest) + " to " + typedNumberText(type.highest) + ".";
    return {};
}

}  // namespace

bool ConstantTypeIsWhole(const std::string& typeName) {
    return wholeTypeOf(typeName) != nullptr;
}

bool ConstantTypeIsChecked(const std::string& typeName) {
    return ConstantTypeIsWhole(typeName) || typedTypeOf(typeName) != nullptr;
}

std::string ConstantPastTypeSaid(const std::string& what, const std::string& typeName, bool enumMember) {
    const WholeType& type = enumMember || !wholeTypeOf(typeName) ? kWholeTypes[0] : *wholeTypeOf(typeName);
    return what + " is no " + type.name + ": " + valueSubject(type.name, enumMember) + " is a whole number from " +
           std::to_string(type.lowest) + " to " + std::to_string(type.highest) + ".";
}

std::string ConstantWorkedOutRefusal(const std::string& value, const ConstantLong& worked, bool enumMember) {
    return constantWorkedOutRefusal(value, worked, "Long", enumMember);
}

std::string ConstantValueRefusal(const std::string& name, const std::string& value, const std::string& typeName,
                                 const ConstantLongOf& seen, bool enumMember, const BoundsConstantKnown& known) {
    const std::string own = ConstantNameBare(name);
    const auto names = ConstantValueNames(value);
    for (const auto& each : names)
        if (vb::textEquals(ConstantNameBare(each), own))
            return own + " cannot be its own value: VBA takes no " +
                   (enumMember ? "member whose value names the member itself."
                               : "constant whose value names the constant itself.");
    // Every other type of VBA's own: the value as VBA types it.
    if (const TypedType* typed = enumMember || ConstantTypeIsWhole(typeName) ? nullptr : typedTypeOf(typeName)) {
        if (std::string why = typedValueRefusal(value, *typed, seen); !why.empty()) return why;
        // True, False, Null and Empty are VBA's words, no names to look up.
        if (names.size() == 1 && names.front() == modelText::trim(value) && !vb::isReservedWord(names.front()) &&
            known && !known(ConstantNameBare(value)))
            return "\"" + modelText::trim(value) +
                   "\" is no constant the module sees: the value of a constant declared As " + typed->name +
                   " is made of values and constants.";
        return {};
    }
    // A number too is read as VBA reads it, not as the run time converts
    // text: "-&H80000000" negates the Long -2147483648, which overflows.
    const std::string type = enumMember ? std::string("Long") : typeName;
    const ConstantLong worked = ConstantExpressionLong(value, seen);
    if (std::string why = constantWorkedOutRefusal(value, worked, type, enumMember); !why.empty()) return why;
    if (worked.state == ConstantLong::State::value) {
        // Worked out in a Long, held in the type declared.
        const WholeType* whole = wholeTypeOf(type);
        if (whole && (worked.value < whole->lowest || worked.value > whole->highest))
            return ConstantPastTypeSaid(value, type, enumMember);
        return {};
    }
    // A value worked out names constants only (True, False among them).
    if (names.size() == 1 && names.front() == value && known && !known(ConstantNameBare(value)))
        return "\"" + value + "\" is no constant the module sees: " + valueSubject(type, enumMember) +
               (enumMember ? " is a whole number or a constant." : " is made of whole numbers and constants.");
    return {};
}

}  // namespace quorvix::basGlobal
