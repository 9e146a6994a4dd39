#include "src/model/CompiledLines.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/vb/Lexer.h"
#include "src/model/modelText.h"

namespace quorvix {

namespace {

constexpr HostCompileConstant kHostConstants[] = {
    {"VBA7", true}, {"VBA6", true}, {"Win64", true}, {"Win32", true}, {"Win16", false}, {"Mac", false},
};

// Keys no name can be, kept among the constants a reader is given: with the
// first, a name neither the module's #Const nor the host's nor the
// project's arguments set is Empty (the project's arguments are known);
// with the second, the host's constants are no values but atoms (the
// hosts VBA runs on, for a place the session's host does not compile).
constexpr std::string_view kUnsetIsEmptyKey = "\x01unset";
constexpr std::string_view kHostAtomsKey = "\x01host";

bool isHostName(std::string_view lowerName) {
    for (const HostCompileConstant& each : kHostConstants)
        if (modelText::equalsNoCase(each.name, lowerName)) return true;
    return false;
}

// ---- values -------------------------------------------------------------------------

// A Boolean the reader cannot decide, as the truth table of the comparisons
// it is made of (`Atoms`): bit k is its value when atom i is bit i of k.
// Six atoms at most, so that a table fits 64 bits.
using TruthTable = std::uint64_t;
constexpr std::size_t kMostAtoms = 6;
constexpr TruthTable kAlways = ~TruthTable{0};

// A value of conditional compilation: Empty (a name nothing set), a Boolean
// (-1 or 0), a number, a string, or a Boolean known only as a function of
// comparisons the reader cannot decide (`formula`, its `table`).
struct CcValue {
    enum class Kind { empty, boolean, number, string, formula } kind = Kind::empty;
    double number = 0;  // a Boolean's too: True -1, False 0
    std::string text;
    TruthTable table = 0;

    static CcValue boolean(bool b) { return {Kind::boolean, b ? -1.0 : 0.0, {}, 0}; }
    static CcValue of(double n) { return {Kind::number, n, {}, 0}; }
    // A formula that is always or never true is that Boolean.
    static CcValue formula(TruthTable t) {
        if (t == kAlways || t == 0) return boolean(t == kAlways);
        return {Kind::formula, 0, {}, t};
    }
    bool numeric() const { return kind != Kind::string && kind != Kind::formula; }
    // A Boolean's truth table (a known one always or never true); none for
    // any other value.
    std::optional<TruthTable> tableOf() const {
        if (kind == Kind::formula) return table;
        if (kind == Kind::boolean) return number != 0 ? kAlways : 0;
        return std::nullopt;
    }
};
using Maybe = std::optional<CcValue>;  // nullopt: undecided

constexpr double kLongMin = -2147483648.0;
constexpr double kLongMax = 2147483647.0;

// A number VBA holds: past a Long's range the reader does not follow the
// types VBA would give it.
Maybe numberOf(double n) {
    if (!std::isfinite(n) || n < kLongMin || n > kLongMax) return std::nullopt;
    return CcValue::of(n);
}

// A number as a Long for the bitwise operators, rounded half to even as VBA
// rounds.
std::optional<std::int32_t> longOf(const CcValue& v) {
    if (!v.numeric()) return std::nullopt;
    const double whole = std::nearbyint(v.number);
    if (whole < kLongMin || whole > kLongMax) return std::nullopt;
    return static_cast<std::int32_t>(whole);
}

// The truth of a condition: Empty false, a number true unless 0; a string
// is VBA's to convert.
ConditionIs truthOf(const Maybe& v) {
    if (!v || v->kind == CcValue::Kind::string || v->kind == CcValue::Kind::formula) return ConditionIs::undecided;
    return v->number != 0 ? ConditionIs::isTrue : ConditionIs::isFalse;
}

// ---- the expression reader ------------------------------------------------------------

using Constants = std::unordered_map<std::string, Maybe>;  // lower-case name -> value (nullopt: undecided)

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The comparisons the conditions of one #If block make that the reader
// cannot decide, each the same value in every condition of the block (a
// condition is read only while the ones above it are false, with the same
// names). `X = 1` and `X <> 1` are one atom and its negation, as are `<`
// and `>=`, `>` and `<=`: whatever X is (Empty, a number), exactly one of
// each pair is true.
class Atoms {
public:
    // The truth table of the comparison `left op right` (texts as written):
    // none past kMostAtoms atoms.
    std::optional<TruthTable> comparison(std::string_view left, std::string_view op, std::string_view right) {
        std::string a = normal(left), b = normal(right);
        bool negate = false;
        std::string base(op);
        if (op == "<>") base = "=", negate = true;
        if (op == ">=") base = "<", negate = true;
        if (op == ">") base = "<", std::swap(a, b);
        if (op == "<=") base = "<", std::swap(a, b), negate = true;
        if (base == "=" && b < a) std::swap(a, b);
        const auto t = atom(a + '\n' + base + '\n' + b);
        if (!t) return std::nullopt;
        return negate ? ~*t : *t;
    }

    // The truth of a whole condition that is one name ("X"): a value the
    // reader cannot know, true when it is not 0.
    std::optional<TruthTable> truth(std::string_view name) { return atom("\n" + normal(name)); }

    // The truth of a name already made an atom, none otherwise.
    std::optional<TruthTable> existing(std::string_view name) const {
        const std::string key = "\n" + normal(name);
        for (std::size_t at = 0; at < m_keys.size(); ++at)
            if (m_keys[at] == key) return tableOf(at);
        return std::nullopt;
    }

    // Whether a comparison went past kMostAtoms atoms and was left undecided.
    bool overflowed() const { return m_overflowed; }

private:
    static TruthTable tableOf(std::size_t at) {
        TruthTable t = 0;
        for (unsigned k = 0; k < 64; ++k)
            if ((k >> at) & 1U) t |= TruthTable{1} << k;
        return t;
    }

    std::optional<TruthTable> atom(const std::string& key) {
        std::size_t at = 0;
        while (at < m_keys.size() && m_keys[at] != key) ++at;
        if (at == m_keys.size()) {
            if (at == kMostAtoms) {
                m_overflowed = true;
                return std::nullopt;
            }
            m_keys.push_back(key);
        }
        TruthTable t = 0;
        for (unsigned k = 0; k < 64; ++k)
            if ((k >> at) & 1U) t |= TruthTable{1} << k;
        return t;
    }

    // A text as its value goes: blanks out, case folded outside strings.
    static std::string normal(std::string_view text) {
        std::string out;
        bool inString = false;
        for (char c : text) {
            if (c == '"') inString = !inString;
            if (!inString && (c == ' ' || c == '\t')) continue;
            out += !inString && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        return out;
    }

    std::vector<std::string> m_keys;
    bool m_overflowed = false;
};

// Reads one expression by VBA's precedence, lowest first: Imp, Eqv, Xor,
// Or, And, Not, comparisons, &, + -, Mod, \, * /, unary -, ^. A text it
// cannot read makes the whole expression undecided (`broken`).
class ExpressionReader {
public:
    // With `atoms`, a comparison the reader cannot decide is read as an atom
    // of them, and Not, And, Or, Xor, Eqv and Imp of such Booleans as their
    // truth table.
    ExpressionReader(std::string_view text, const Constants& constants, Atoms* atoms = nullptr)
        : m_text(text), m_constants(constants), m_atoms(atoms) {}

    Maybe read() {
        Maybe v = binary(0);
        skipBlanks();
        if (m_broken || m_at != m_text.size()) return std::nullopt;
        return v;
    }

private:
    // Nested brackets, signs and Not: read so deep only, as a thread's stack
    // holds no deeper a reader that calls itself.
    static constexpr int kDeepest = 100;

    void skipBlanks() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t')) ++m_at;
    }

    // The word at the reading place (letters, digits, "_"), not taken.
    std::string_view wordAhead() {
        skipBlanks();
        std::size_t end = m_at;
        while (end < m_text.size() && modelText::isNameByte(m_text[end])) ++end;
        return m_text.substr(m_at, end - m_at);
    }

    bool takeWord(std::string_view word) {
        const std::string_view ahead = wordAhead();
        if (ahead.empty() || !modelText::equalsNoCase(ahead, word)) return false;
        m_at += ahead.size();
        return true;
    }

    bool takeSymbol(std::string_view symbol) {
        skipBlanks();
        if (m_text.substr(m_at, symbol.size()) != symbol) return false;
        m_at += symbol.size();
        return true;
    }

    // Levels of binary operators, lowest first; level 5 is Not, 6 the
    // comparisons, 7 &, 8 + -, 9 Mod, 10 \, 11 * /.
    Maybe binary(int level) {
        if (m_broken) return std::nullopt;
        static constexpr std::string_view kWords[] = {"Imp", "Eqv", "Xor", "Or", "And"};
        if (level < 5) {
            Maybe left = binary(level + 1);
            while (!m_broken && takeWord(kWords[level])) left = logical(kWords[level], left, binary(level + 1));
            return left;
        }
        if (level == 5) {
            if (takeWord("Not")) {
                if (++m_depth > kDeepest) return broken();
                Maybe v = binary(5);
                --m_depth;
                if (v && v->kind == CcValue::Kind::formula) return CcValue::formula(~v->table);
                if (!v || v->kind == CcValue::Kind::string) return std::nullopt;
                if (v->kind == CcValue::Kind::boolean) return CcValue::boolean(v->number == 0);
                const auto n = longOf(*v);
                if (!n) return std::nullopt;
                return CcValue::of(static_cast<double>(~*n));
            }
            return binary(6);
        }
        if (level == 6) {
            skipBlanks();
            const std::size_t leftStart = m_at;
            Maybe left = binary(7);
            const std::size_t leftEnd = m_at;
            for (bool first = true;; first = false) {
                if (takeWord("Like") || takeWord("Is")) return broken();
                std::string_view op;
                for (std::string_view each : {"<>", "<=", ">=", "=", "<", ">"})
                    if (takeSymbol(each)) {
                        op = each;
                        break;
                    }
                if (op.empty()) return left;
                skipBlanks();
                const std::size_t rightStart = m_at;
                const Maybe right = binary(7);
                const bool knownSides = left && right;
                const bool formulaSide = isFormula(left) || isFormula(right);
                left = compared(op, left, right);
                // Two values of which one the reader cannot know (a
                // project's argument): an atom, the same in every condition
                // of the block. ("a = b = c" compares a Boolean: no atom.)
                if (!left && !knownSides && !formulaSide && first && !m_broken && m_atoms) {
                    if (const auto t = m_atoms->comparison(m_text.substr(leftStart, leftEnd - leftStart), op,
                                                           m_text.substr(rightStart, m_at - rightStart)))
                        left = CcValue::formula(*t);
                }
            }
        }
        if (level == 7) {
            Maybe left = binary(8);
            // "&" followed by H or O is a number's start, never concatenation here.
            while (!m_broken && peekAmpersandOperator() && takeSymbol("&")) left = joined(left, binary(8));
            return left;
        }
        if (level == 8) {
            Maybe left = binary(9);
            for (;;) {
                if (takeSymbol("+"))
                    left = arithmetic('+', left, binary(9));
                else if (takeSymbol("-"))
                    left = arithmetic('-', left, binary(9));
                else
                    return left;
            }
        }
        if (level == 9) {
            Maybe left = binary(10);
            while (!m_broken && takeWord("Mod")) left = arithmetic('m', left, binary(10));
            return left;
        }
        if (level == 10) {
            Maybe left = binary(11);
            while (!m_broken && takeSymbol("\\")) left = arithmetic('\\', left, binary(11));
            return left;
        }
        Maybe left = unary();
        for (;;) {
            if (takeSymbol("*"))
                left = arithmetic('*', left, unary());
            else if (takeSymbol("/"))
                left = arithmetic('/', left, unary());
            else
                return left;
        }
    }

    static bool isFormula(const Maybe& v) { return v && v->kind == CcValue::Kind::formula; }

    bool peekAmpersandOperator() {
        skipBlanks();
        if (m_at >= m_text.size() || m_text[m_at] != '&') return false;
        if (m_at + 1 < m_text.size()) {
            const char next = m_text[m_at + 1];
            if (next == 'H' || next == 'h' || next == 'O' || next == 'o') {
                // "a &H10" is no VBA: read it as a number that follows nothing.
                return false;
            }
        }
        return true;
    }

    Maybe unary() {
        if (takeSymbol("-") || takeSymbol("+")) {
            const bool negate = m_text[m_at - 1] == '-';
            if (++m_depth > kDeepest) return broken();
            Maybe v = unary();
            --m_depth;
            if (!v || !v->numeric()) return std::nullopt;
            return numberOf(negate ? -v->number : v->number);
        }
        Maybe base = primary();
        while (!m_broken && takeSymbol("^")) {
            Maybe power = primaryOrSigned();
            if (!base || !power || !base->numeric() || !power->numeric()) {
                base = std::nullopt;
                continue;
            }
            base = numberOf(std::pow(base->number, power->number));
        }
        return base;
    }

    // A power's exponent may carry a sign ("2 ^ -1").
    Maybe primaryOrSigned() {
        if (takeSymbol("-")) {
            Maybe v = primary();
            if (!v || !v->numeric()) return std::nullopt;
            return numberOf(-v->number);
        }
        return primary();
    }

    Maybe broken() {
        m_broken = true;
        return std::nullopt;
    }

    Maybe primary() {
        skipBlanks();
        if (m_at >= m_text.size()) return broken();
        const char c = m_text[m_at];
        if (c == '(') {
            ++m_at;
            if (++m_depth > kDeepest) return broken();
            Maybe v = binary(0);
            --m_depth;
            if (!takeSymbol(")")) return broken();
            return v;
        }
        if (c == '"') return stringLiteral();
        if ((c >= '0' && c <= '9') || c == '.') return decimalLiteral();
        if (c == '&') return radixLiteral();
        if (c == '[') {
            const std::size_t close = m_text.find(']', m_at);
            if (close == std::string_view::npos) return broken();
            const std::string_view name = m_text.substr(m_at + 1, close - m_at - 1);
            m_at = close + 1;
            return named(name);
        }
        const std::string_view word = wordAhead();
        if (word.empty() ||
            !(static_cast<unsigned char>(word[0]) >= 0x80 || std::isalpha(static_cast<unsigned char>(word[0]))))
            return broken();
        m_at += word.size();
        // A type character after a name ("Win64%"), or a call: no name VBA's
        // conditional compilation reads as it stands.
        if (m_at < m_text.size() && (modelText::isTypeChar(m_text[m_at]) || m_text[m_at] == '(')) return broken();
        if (modelText::equalsNoCase(word, "True")) return CcValue::boolean(true);
        if (modelText::equalsNoCase(word, "False")) return CcValue::boolean(false);
        if (modelText::equalsNoCase(word, "Empty")) return CcValue{};
        for (std::string_view reserved :
             {"Null", "Nothing", "Not", "And", "Or", "Xor", "Eqv", "Imp", "Mod", "Like", "Is", "Then"})
            if (modelText::equalsNoCase(word, reserved)) return broken();
        return named(word);
    }

    Maybe named(std::string_view name) {
        const std::string key = lower(name);
        const auto found = m_constants.find(key);
        if (found != m_constants.end()) return found->second;
        // The host's constants as what they are on each host VBA runs on:
        // Booleans the reader follows as atoms.
        if (m_atoms && m_constants.count(std::string(kHostAtomsKey)) > 0 && isHostName(key)) {
            const auto t = m_atoms->truth(name);
            if (!t) return std::nullopt;
            return CcValue::formula(*t);
        }
        // With the project's arguments known, a name nothing sets is Empty,
        // as VBA reads it; otherwise a project's argument: VBA's to know.
        if (m_constants.count(std::string(kUnsetIsEmptyKey)) > 0) return CcValue{};
        return std::nullopt;
    }

    Maybe stringLiteral() {
        std::string text;
        for (++m_at; m_at < m_text.size(); ++m_at) {
            if (m_text[m_at] != '"') {
                text += m_text[m_at];
                continue;
            }
            if (m_at + 1 < m_text.size() && m_text[m_at + 1] == '"') {
                text += '"';
                ++m_at;
                continue;
            }
            ++m_at;
            return CcValue{CcValue::Kind::string, 0, std::move(text), 0};
        }
        return broken();  // no closing quote
    }

    Maybe decimalLiteral() {
        const std::size_t start = m_at;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') ++m_at;
        if (m_at < m_text.size() && m_text[m_at] == '.') {
            ++m_at;
            while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') ++m_at;
        }
        if (m_at < m_text.size() &&
            (m_text[m_at] == 'E' || m_text[m_at] == 'e' || m_text[m_at] == 'D' || m_text[m_at] == 'd')) {
            std::size_t e = m_at + 1;
            if (e < m_text.size() && (m_text[e] == '+' || m_text[e] == '-')) ++e;
            if (e < m_text.size() && m_text[e] >= '0' && m_text[e] <= '9') {
                m_at = e;
                while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') ++m_at;
            }
        }
        std::string digits(m_text.substr(start, m_at - start));
        for (char& ch : digits)
            if (ch == 'D' || ch == 'd') ch = 'E';
        if (digits == ".") return broken();
        if (m_at < m_text.size() && (modelText::isTypeChar(m_text[m_at]) || m_text[m_at] == '^')) ++m_at;
        if (m_at < m_text.size() && modelText::isNameByte(m_text[m_at])) return broken();  // "1a"
        if (digits.size() > 40) return std::nullopt;  // past any number VBA holds as written
        char* end = nullptr;
        const double value = std::strtod(digits.c_str(), &end);
        return numberOf(value);
    }

    // &H and &O: four digits or fewer an Integer (&HFFFF is -1), more a Long
    // (&HFFFFFFFF is -1); "&" after them a Long.
    Maybe radixLiteral() {
        if (m_at + 1 >= m_text.size()) return broken();
        const char kind = m_text[m_at + 1];
        const bool hex = kind == 'H' || kind == 'h';
        if (!hex && kind != 'O' && kind != 'o') return broken();
        m_at += 2;
        const std::size_t start = m_at;
        std::uint64_t value = 0;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            int digit = -1;
            if (c >= '0' && c <= '7')
                digit = c - '0';
            else if (hex && (c == '8' || c == '9'))
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0) break;
            value = value * (hex ? 16 : 8) + static_cast<std::uint64_t>(digit);
            if (value > 0xFFFFFFFFull) return broken();
            ++m_at;
        }
        if (m_at == start) return broken();
        bool asLong = false;
        if (m_at < m_text.size() && (m_text[m_at] == '&' || m_text[m_at] == '%')) asLong = m_text[m_at++] == '&';
        if (m_at < m_text.size() && modelText::isNameByte(m_text[m_at])) return broken();
        if (!asLong && value <= 0xFFFF) return CcValue::of(static_cast<double>(static_cast<std::int16_t>(value)));
        return CcValue::of(static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value))));
    }

    // And ... Imp: Booleans give a Boolean, numbers (Empty 0) the bitwise
    // Long. A side known false makes And false whatever the other (and a
    // side known true Or true).
    static Maybe logical(std::string_view op, const Maybe& a, const Maybe& b) {
        const bool isAnd = op == "And", isOr = op == "Or";
        // Booleans, one at least a formula: their truth tables.
        if (a && b && (isFormula(a) || isFormula(b))) {
            const auto x = a->tableOf(), y = b->tableOf();
            if (x && y) {
                if (isAnd) return CcValue::formula(*x & *y);
                if (isOr) return CcValue::formula(*x | *y);
                if (op == "Xor") return CcValue::formula(*x ^ *y);
                if (op == "Eqv") return CcValue::formula(~(*x ^ *y));
                return CcValue::formula(~*x | *y);  // Imp
            }
        }
        for (const Maybe* known : {&a, &b}) {
            if (!*known || !(*known)->numeric()) continue;
            if (isAnd && (*known)->number == 0) return CcValue::boolean(false);
            if (isOr && (*known)->number == -1) return CcValue::boolean(true);
        }
        if (!a || !b || !a->numeric() || !b->numeric()) return std::nullopt;
        const auto x = longOf(*a), y = longOf(*b);
        if (!x || !y) return std::nullopt;
        std::int32_t r = 0;
        if (isAnd)
            r = *x & *y;
        else if (isOr)
            r = *x | *y;
        else if (op == "Xor")
            r = *x ^ *y;
        else if (op == "Eqv")
            r = ~(*x ^ *y);
        else
            r = ~*x | *y;  // Imp
        if (a->kind == CcValue::Kind::boolean && b->kind == CcValue::Kind::boolean) return CcValue::boolean(r != 0);
        return CcValue::of(static_cast<double>(r));
    }

    static Maybe compared(std::string_view op, const Maybe& a, const Maybe& b) {
        if (!a || !b || isFormula(a) || isFormula(b)) return std::nullopt;
        int order = 0;
        const bool aText = a->kind == CcValue::Kind::string, bText = b->kind == CcValue::Kind::string;
        if (aText || bText) {
            // Empty reads as "" beside a string; a string beside a number is
            // VBA's to convert.
            if ((!aText && a->kind != CcValue::Kind::empty) || (!bText && b->kind != CcValue::Kind::empty))
                return std::nullopt;
            const std::string x = aText ? a->text : std::string(), y = bText ? b->text : std::string();
            // Two texts are equal when their characters are; otherwise their
            // order is Option Compare's and, comparing as text, the user's
            // locale's (code tells a Japanese Windows by "\" > "}"), which
            // the session does not know.
            if (x != y) return std::nullopt;
            order = 0;
        } else {
            order = a->number < b->number ? -1 : a->number > b->number ? 1 : 0;
        }
        bool r = false;
        if (op == "=")
            r = order == 0;
        else if (op == "<>")
            r = order != 0;
        else if (op == "<")
            r = order < 0;
        else if (op == ">")
            r = order > 0;
        else if (op == "<=")
            r = order <= 0;
        else
            r = order >= 0;
        return CcValue::boolean(r);
    }

    static Maybe joined(const Maybe& a, const Maybe& b) {
        if (!a || !b) return std::nullopt;
        const auto asText = [](const CcValue& v) -> std::optional<std::string> {
            switch (v.kind) {
                case CcValue::Kind::formula:
                    return std::nullopt;
                case CcValue::Kind::empty:
                    return std::string();
                case CcValue::Kind::string:
                    return v.text;
                case CcValue::Kind::boolean:
                    return std::string(v.number != 0 ? "True" : "False");
                case CcValue::Kind::number:
                    if (v.number != std::trunc(v.number)) return std::nullopt;  // VBA's formatting of a fraction
                    return std::to_string(static_cast<long long>(v.number));
            }
            return std::nullopt;
        };
        const auto x = asText(*a), y = asText(*b);
        if (!x || !y) return std::nullopt;
        return CcValue{CcValue::Kind::string, 0, *x + *y, 0};
    }

    static Maybe arithmetic(char op, const Maybe& a, const Maybe& b) {
        if (!a || !b) return std::nullopt;
        if (op == '+' && a->kind == CcValue::Kind::string && b->kind == CcValue::Kind::string)
            return CcValue{CcValue::Kind::string, 0, a->text + b->text, 0};
        if (!a->numeric() || !b->numeric()) return std::nullopt;
        const double x = a->number, y = b->number;
        switch (op) {
            case '+':
                return numberOf(x + y);
            case '-':
                return numberOf(x - y);
            case '*':
                return numberOf(x * y);
            case '/':
                if (y == 0) return std::nullopt;
                return numberOf(x / y);
            default: {
                // \ and Mod round both sides to whole numbers first.
                const auto p = longOf(*a), q = longOf(*b);
                if (!p || !q || *q == 0) return std::nullopt;
                const auto wide = static_cast<std::int64_t>(*p), by = static_cast<std::int64_t>(*q);
                return numberOf(static_cast<double>(op == '\\' ? wide / by : wide % by));
            }
        }
    }

    std::string_view m_text;
    const Constants& m_constants;
    Atoms* m_atoms;
    std::size_t m_at = 0;
    int m_depth = 0;
    bool m_broken = false;
};

Constants hostConstants(const CompileArguments& arguments = {}) {
    Constants constants;
    for (const HostCompileConstant& each : kHostConstants) constants[lower(each.name)] = CcValue::boolean(each.value);
    if (arguments.known) constants[std::string(kUnsetIsEmptyKey)] = CcValue{};
    for (const auto& [name, value] : arguments.values) {
        const std::string key = lower(name);
        // One of the host's set again, or a name set twice: VBA's to choose.
        const bool twice = constants.count(key) > 0;
        constants[key] = twice ? Maybe{} : value ? Maybe{CcValue::of(*value)} : Maybe{};
    }
    return constants;
}

// The code of a directive's text up to its comment (VBA's lexer finds it),
// blanks trimmed.
std::string_view codeOf(std::string_view text) {
    return modelText::trimView(vb::lex::codeOf(text));
}

// A condition read: its truth, and the values of the block's atoms for which
// it is surely true (`cover`: all of them for a condition surely true, none
// for one surely false or one the reader cannot follow).
struct ConditionRead_ {
    ConditionIs is = ConditionIs::undecided;
    TruthTable cover = 0;
    bool exact = false;  // `cover` is the condition's whole truth: decided, or a formula of the atoms
};

// A name alone, as a whole condition ("X", "[X]").
bool isNameAlone(std::string_view text) {
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
        return text.substr(1, text.size() - 2).find_first_of("[]") == std::string_view::npos;
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (char c : text)
        if (!modelText::isNameByte(c)) return false;
    return true;
}

ConditionRead_ conditionWith(std::string_view condition, const Constants& constants, Atoms* atoms = nullptr) {
    if (condition.empty()) return {};
    const Maybe value = ExpressionReader(condition, constants, atoms).read();
    ConditionRead_ out{truthOf(value), 0, false};
    if (out.is == ConditionIs::isTrue) out.cover = kAlways;
    out.exact = out.is != ConditionIs::undecided;
    if (value && value->kind == CcValue::Kind::formula) out.cover = value->table, out.exact = true;
    // A name the reader cannot know, alone or behind one Not: true when it
    // is not 0, and "Not X" surely true when X is 0 (Not of a number is
    // bitwise: also true for most other values, which only widens it).
    if (!value && atoms && out.is == ConditionIs::undecided) {
        std::string_view name = condition;
        bool negated = false;
        if (const std::size_t length = modelText::keywordLength(name, "Not"); length > 0) {
            name = modelText::trimView(name.substr(length));
            negated = true;
        }
        if (isNameAlone(name) && !ExpressionReader(name, constants).read())
            if (const auto t = atoms->truth(name.front() == '[' ? name.substr(1, name.size() - 2) : name))
                out.cover = negated ? ~*t : *t, out.exact = true;
    }
    return out;
}

// The condition of "#If ... Then" or "#ElseIf ... Then", given the text after
// the keyword: the code up to its last word Then.
ConditionRead_ directiveCondition(std::string_view rest, const Constants& constants, Atoms* atoms) {
    const std::string_view code = codeOf(rest);
    if (code.size() < 4) return {};
    const std::string_view last = code.substr(code.size() - 4);
    if (!modelText::equalsNoCase(last, "Then") || (code.size() > 4 && modelText::isNameByte(code[code.size() - 5])))
        return {};
    return conditionWith(modelText::trimView(code.substr(0, code.size() - 4)), constants, atoms);
}

// "#Const name = expression": defines (or, where the reader cannot tell,
// makes undecided) the name in `constants`.
void constDefine(std::string_view rest, Constants& constants, bool undecidedHere) {
    const std::string_view code = codeOf(rest);
    std::size_t end = 0;
    while (end < code.size() && modelText::isNameByte(code[end])) ++end;
    if (end == 0) return;
    const std::string name = lower(code.substr(0, end));
    std::string_view after = modelText::trimView(code.substr(end));
    Maybe value;
    if (!undecidedHere && !after.empty() && after[0] == '=') {
        value = ExpressionReader(modelText::trimView(after.substr(1)), constants).read();
    }
    // A name defined twice, or one of the host's: which value a line sees is
    // VBA's to know.
    if (constants.count(name) > 0) value = std::nullopt;
    constants[name] = undecidedHere ? std::nullopt : value;
}

enum class Directive { none, ifLine, elseIfLine, elseLine, endIfLine, constLine };

Directive directiveOf(std::string_view code, std::string_view& rest) {
    if (code.empty() || code[0] != '#') return Directive::none;
    std::string_view text = modelText::trimView(code.substr(1));
    const auto take = [&](std::string_view word) {
        const std::size_t length = modelText::keywordLength(text, word);
        if (length == 0) return false;
        rest = text.substr(length);
        return true;
    };
    if (take("If")) return Directive::ifLine;
    if (take("ElseIf")) return Directive::elseIfLine;
    if (take("Else")) return Directive::elseLine;
    if (take("End If") || take("EndIf")) return Directive::endIfLine;
    if (take("Const")) return Directive::constLine;
    return Directive::none;
}

// One #If block being read.
struct OpenBlock {
    LineCompiled outer;       // the state of the lines around the block
    LineCompiled branch;      // the state of the branch being read
    bool taken = false;       // a branch above surely compiles: the others are off
    bool maybeTaken = false;  // a branch above may compile
    bool undecided = false;   // some branch of the block is undecided
    std::vector<std::size_t> directiveLines;
    // The comparisons its conditions make that the reader cannot decide, and
    // the values of them for which a condition read so far is true: when
    // every value is covered (X = 1, then X <> 1), one branch surely
    // compiles.
    Atoms atoms;
    TruthTable covered = 0;
    std::size_t branchStart = 0;  // the first line of the branch being read
    // The lines [first, end) of each undecided branch read so far.
    std::vector<std::pair<std::size_t, std::size_t>> undecidedBranches;

    // The branch being read ends before line `end`.
    void branchEnds(std::size_t end) {
        if (branch == LineCompiled::undecided) undecidedBranches.emplace_back(branchStart, end);
    }
};

}  // namespace

std::span<const HostCompileConstant> HostCompileConstants() {
    return kHostConstants;
}

CompileArguments CompileArgumentsParse(std::string_view text) {
    CompileArguments out;
    out.known = true;
    const Constants none;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find(':', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = modelText::trimView(text.substr(start, end - start));
        start = end + 1;
        const std::size_t equals = piece.find('=');
        const std::string_view name = modelText::trimView(piece.substr(0, equals));
        if (name.empty()) continue;
        std::optional<double> value;
        if (equals != std::string_view::npos) {
            const Maybe read = ExpressionReader(modelText::trimView(piece.substr(equals + 1)), none).read();
            if (read && read->numeric()) value = read->number;
        }
        out.values.emplace_back(std::string(name), value);
    }
    return out;
}

// The blocks over each line: each branch of each block, the block with its
// conditions ("#If"'s and "#ElseIf"'s texts after the keyword, none for
// "#Else") and the constants they are read with.
struct CompiledPlaces::Data {
    struct Branch {
        std::size_t block = 0;
        std::size_t index = 0;  // its place among the block's branches
    };
    struct Block {
        long parent = -1;  // the branch that holds the block; -1 for none
        std::vector<std::optional<std::string>> conditions;
        std::shared_ptr<const Constants> constants;
    };
    std::vector<Branch> branches;
    std::vector<Block> blocks;
    std::vector<long> lineBranch;        // each line's innermost branch, -1 outside every block
    std::vector<long> afterBranch;       // the branch a line written right below the line stands in
    std::vector<std::string> arguments;  // the project's arguments' names, in lower case
};

ConditionIs ConditionRead(std::string_view condition, const std::vector<std::string>& defines) {
    Constants constants = hostConstants();
    for (const std::string& define : defines) constDefine(define, constants, false);
    Atoms atoms;
    return conditionWith(modelText::trimView(condition), constants, &atoms).is;
}

namespace {

// The lines' states, and for each directive whether its block holds an
// undecided branch.
void linesRead(const std::vector<std::string>& lines, std::vector<LineCompiled>& states,
               std::vector<bool>& undecidedBlock, const CompileArguments& arguments,
               std::vector<UndecidedChoice>* choices = nullptr, CompiledPlaces::Data* places = nullptr) {
    states.assign(lines.size(), LineCompiled::yes);
    undecidedBlock.assign(lines.size(), false);
    // How many #If blocks hold each line that is no directive.
    std::vector<std::size_t> depth(choices ? lines.size() : 0, 0);
    Constants constants = hostConstants(arguments);
    // The places' record: the branch being read, the constants as they stand.
    long branchNow = -1;
    std::vector<long> openBlocks;
    std::shared_ptr<const Constants> constantsNow;
    if (places) {
        places->lineBranch.assign(lines.size(), -1);
        places->afterBranch.assign(lines.size(), -1);
        for (const auto& each : arguments.values) places->arguments.push_back(lower(each.first));
    }
    const auto branchOpen = [&](std::size_t block) {
        auto& record = places->blocks[block];
        places->branches.push_back({block, record.conditions.size() - 1});
        branchNow = static_cast<long>(places->branches.size() - 1);
    };
    std::vector<OpenBlock> open;
    LineCompiled current = LineCompiled::yes;
    bool continued = false;  // the line above ends in " _"
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view trimmed = modelText::trimView(lines[i]);
        const bool isDirective = !continued && !trimmed.empty() && trimmed[0] == '#';
        if (!isDirective) {
            states[i] = current;
            if (places) places->lineBranch[i] = places->afterBranch[i] = branchNow;
            if (choices) depth[i] = open.size();
            continued = modelText::endsInContinuation(lines[i]);
            continue;
        }
        // The directive with its continued lines, joined.
        std::string text(trimmed);
        std::size_t last = i;
        while (modelText::endsInContinuation(lines[last]) && last + 1 < lines.size()) {
            text = modelText::blankTrimmed(text);
            text.pop_back();
            text += ' ';
            text += modelText::blankTrimmed(lines[++last]);
        }
        for (std::size_t k = i; k <= last; ++k) states[k] = LineCompiled::directive;
        continued = false;
        std::string_view rest;
        const Directive kind = directiveOf(text, rest);
        const auto noteLines = [&](OpenBlock& block) {
            for (std::size_t k = i; k <= last; ++k) block.directiveLines.push_back(k);
        };
        if (places) {
            const bool opens = kind == Directive::ifLine;
            const bool turns = (kind == Directive::elseIfLine || kind == Directive::elseLine) && !openBlocks.empty();
            const bool closes = kind == Directive::endIfLine && !openBlocks.empty();
            if (opens) {
                if (!constantsNow) constantsNow = std::make_shared<const Constants>(constants);
                places->blocks.push_back({branchNow, {std::string(rest)}, constantsNow});
                openBlocks.push_back(static_cast<long>(places->blocks.size() - 1));
                branchOpen(places->blocks.size() - 1);
            } else if (turns) {
                auto& record = places->blocks[static_cast<std::size_t>(openBlocks.back())];
                record.conditions.push_back(kind == Directive::elseLine ? std::nullopt
                                                                        : std::optional<std::string>(rest));
                branchOpen(static_cast<std::size_t>(openBlocks.back()));
            } else if (closes) {
                branchNow = places->blocks[static_cast<std::size_t>(openBlocks.back())].parent;
                openBlocks.pop_back();
            } else if (kind == Directive::constLine) {
                constantsNow.reset();  // the constants change below
            }
            for (std::size_t k = i; k <= last; ++k) {
                places->lineBranch[k] = opens ? places->blocks.back().parent : branchNow;
                places->afterBranch[k] = branchNow;
            }
        }
        switch (kind) {
            case Directive::ifLine: {
                OpenBlock block;
                block.outer = current;
                const ConditionRead_ read = current == LineCompiled::no
                                                ? ConditionRead_{ConditionIs::isFalse, 0}
                                                : directiveCondition(rest, constants, &block.atoms);
                const ConditionIs is = read.is;
                block.covered = read.cover;
                block.branch = current == LineCompiled::no    ? LineCompiled::no
                               : is == ConditionIs::isFalse   ? LineCompiled::no
                               : is == ConditionIs::undecided ? LineCompiled::undecided
                                                              : current;
                block.taken = is == ConditionIs::isTrue || block.covered == kAlways;
                block.maybeTaken = is != ConditionIs::isFalse;
                block.undecided = block.branch == LineCompiled::undecided;
                block.branchStart = last + 1;
                noteLines(block);
                open.push_back(std::move(block));
                current = open.back().branch;
                break;
            }
            case Directive::elseIfLine:
            case Directive::elseLine: {
                if (open.empty()) break;
                OpenBlock& block = open.back();
                noteLines(block);
                block.branchEnds(i);
                block.branchStart = last + 1;
                ConditionIs is = ConditionIs::isTrue;
                if (kind == Directive::elseIfLine && block.outer != LineCompiled::no && !block.taken) {
                    const ConditionRead_ read = directiveCondition(rest, constants, &block.atoms);
                    is = read.is;
                    block.covered |= read.cover;
                }
                if (block.outer == LineCompiled::no || block.taken || is == ConditionIs::isFalse) {
                    block.branch = LineCompiled::no;
                } else if (block.maybeTaken || is == ConditionIs::undecided) {
                    block.branch = LineCompiled::undecided;
                } else {
                    block.branch = block.outer;
                }
                if (block.branch == LineCompiled::undecided) block.undecided = true;
                // Below a branch that surely compiles when its turn comes, none does.
                if (is == ConditionIs::isTrue || block.covered == kAlways) block.taken = true;
                if (is != ConditionIs::isFalse) block.maybeTaken = true;
                current = block.branch;
                break;
            }
            case Directive::endIfLine: {
                if (open.empty()) break;
                OpenBlock& block = open.back();
                noteLines(block);
                block.branchEnds(i);
                if (block.undecided)
                    for (std::size_t k : block.directiveLines) undecidedBlock[k] = true;
                // On lines VBA surely compiles, a block of which one branch
                // surely compiles (an #Else, or a condition surely true)
                // compiles exactly one of its undecided branches.
                if (choices && block.undecided && block.taken && block.outer == LineCompiled::yes &&
                    !block.undecidedBranches.empty()) {
                    UndecidedChoice choice;
                    choice.ifLine = block.directiveLines.front();
                    choice.endIfLine = block.directiveLines.back();
                    for (const auto& [first, end] : block.undecidedBranches) {
                        choice.spans.emplace_back(first, end);
                        auto& branchLines = choice.branches.emplace_back();
                        for (std::size_t k = first; k < end; ++k)
                            if (states[k] == LineCompiled::undecided && depth[k] == open.size())
                                branchLines.push_back(k);
                    }
                    choices->push_back(std::move(choice));
                }
                current = block.outer;
                open.pop_back();
                break;
            }
            case Directive::constLine:
                if (current != LineCompiled::no) constDefine(rest, constants, current == LineCompiled::undecided);
                break;
            case Directive::none:
                break;
        }
        i = last;
    }
    // An #If left open (code being typed): its directives are read as they stand.
    for (const OpenBlock& block : open)
        if (block.undecided)
            for (std::size_t k : block.directiveLines) undecidedBlock[k] = true;
}

}  // namespace

std::vector<LineCompiled> CompiledLinesRead(const std::vector<std::string>& lines, const CompileArguments& arguments) {
    std::vector<LineCompiled> states;
    std::vector<bool> undecidedBlock;
    linesRead(lines, states, undecidedBlock, arguments);
    return states;
}

std::vector<UndecidedChoice> UndecidedChoicesRead(const std::vector<std::string>& lines,
                                                  std::vector<LineCompiled>* states,
                                                  const CompileArguments& arguments) {
    std::vector<LineCompiled> own;
    std::vector<bool> undecidedBlock;
    std::vector<UndecidedChoice> choices;
    linesRead(lines, states ? *states : own, undecidedBlock, arguments, &choices);
    return choices;
}

CompiledPlaces::CompiledPlaces(const std::vector<std::string>& lines, const CompileArguments& arguments) {
    auto data = std::make_shared<Data>();
    std::vector<LineCompiled> states;
    std::vector<bool> undecidedBlock;
    linesRead(lines, states, undecidedBlock, arguments, nullptr, data.get());
    m_data = std::move(data);
}

namespace {

// The hosts VBA runs on, as their constants read (VBA7, VBA6, Win64, Win32,
// Win16, Mac): Windows with 64-bit and 32-bit Office and VBA 7, with VBA 6,
// and the Mac.
constexpr bool kHosts[][6] = {
    {true, true, true, true, false, false},
    {true, true, false, true, false, false},
    {false, true, false, true, false, false},
    {true, true, false, false, false, true},
};

// The branches from a line's innermost one outwards: of the line, or
// (`written`) of a new line that will have that number once written.
std::vector<std::size_t> branchesOver(const CompiledPlaces::Data& data, std::size_t line, bool written) {
    std::vector<std::size_t> out;
    long branch = -1;
    if (written && line != kPlaceOutsideBlocks && line > 0 && line - 1 < data.afterBranch.size())
        branch = data.afterBranch[line - 1];
    if (!written && line < data.lineBranch.size()) branch = data.lineBranch[line];
    while (branch >= 0) {
        out.push_back(static_cast<std::size_t>(branch));
        branch = data.blocks[data.branches[static_cast<std::size_t>(branch)].block].parent;
    }
    return out;
}

// The values of the atoms for which VBA compiles the branches: each taken
// when its condition is true and those above it in its block false. With
// `hosts`, the host's constants are atoms too. False where a condition
// cannot be followed (too many atoms).
bool takenWhen(const CompiledPlaces::Data& data, const std::vector<std::size_t>& branches, bool hosts, Atoms& atoms,
               TruthTable& taken) {
    taken = kAlways;
    for (std::size_t b : branches) {
        const auto& branch = data.branches[b];
        const auto& block = data.blocks[branch.block];
        Constants constants = block.constants ? *block.constants : Constants{};
        if (hosts) {
            // The host's constants are atoms, and so are the module's #Const
            // names (which may be made of them: "#Const Tracing = VBA7 And
            // Not Mac"); the project's arguments stay what they are.
            for (auto& [key, value] : constants) {
                const bool argument =
                    std::find(data.arguments.begin(), data.arguments.end(), key) != data.arguments.end();
                if (!argument && !key.empty() && key[0] != '\x01') value = std::nullopt;
            }
            for (const HostCompileConstant& each : kHostConstants) constants.erase(lower(each.name));
            constants[std::string(kHostAtomsKey)] = CcValue{};
        }
        for (std::size_t k = 0; k <= branch.index && k < block.conditions.size(); ++k) {
            TruthTable truth = kAlways;
            if (block.conditions[k]) {
                const ConditionRead_ read = directiveCondition(*block.conditions[k], constants, &atoms);
                if (read.exact) {
                    truth = read.cover;
                } else {
                    // A condition the reader cannot follow (a call, a date): a
                    // choice of its own, the same wherever its text is.
                    std::string_view code = modelText::trimView(codeOf(*block.conditions[k]));
                    bool negated = false;
                    if (const std::size_t length = modelText::keywordLength(code, "Not"); length > 0)
                        code = modelText::trimView(code.substr(length)), negated = true;
                    const auto t = atoms.truth("?" + std::string(code));
                    if (!t) return false;
                    truth = negated ? ~*t : *t;
                }
                if (atoms.overflowed()) return false;
            }
            taken &= k == branch.index ? truth : ~truth;
        }
    }
    return true;
}

}  // namespace

bool DeclarationsConflict(const CompiledPlaces& places, std::size_t place, std::size_t other) {
    const CompiledPlaces::Data* data = places.data();
    if (!data) return true;
    const auto placeBranches = branchesOver(*data, place, true);
    const auto otherBranches = branchesOver(*data, other, false);
    // Two branches of one block: never compiled together.
    for (std::size_t a : placeBranches)
        for (std::size_t b : otherBranches)
            if (data->branches[a].block == data->branches[b].block &&
                data->branches[a].index != data->branches[b].index)
                return false;
    for (bool hosts : {false, true}) {
        Atoms atoms;
        TruthTable placeTaken = 0, otherTaken = 0;
        if (!takenWhen(*data, placeBranches, hosts, atoms, placeTaken) ||
            !takenWhen(*data, otherBranches, hosts, atoms, otherTaken))
            return false;
        if (hosts) {
            // Only the hosts VBA runs on.
            TruthTable real = 0;
            for (const auto& host : kHosts) {
                TruthTable one = kAlways;
                for (std::size_t c = 0; c < std::size(kHostConstants); ++c)
                    if (const auto t = atoms.existing(kHostConstants[c].name)) one &= host[c] ? *t : ~*t;
                real |= one;
            }
            placeTaken &= real;
        }
        // The session's host compiles the place: what compiles with it there.
        if (placeTaken != 0) return (placeTaken & otherTaken) != 0;
    }
    return false;  // a place VBA never compiles ("#If False Then")
}

std::vector<std::string> CompiledText(const std::vector<std::string>& lines, UndecidedLines undecided,
                                      const CompileArguments& arguments) {
    std::vector<LineCompiled> states;
    std::vector<bool> undecidedBlock;
    linesRead(lines, states, undecidedBlock, arguments);
    std::vector<std::string> text(lines.size());
    const bool keep = undecided == UndecidedLines::kept;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool kept =
            states[i] == LineCompiled::yes || (keep && (states[i] == LineCompiled::undecided ||
                                                        (states[i] == LineCompiled::directive && undecidedBlock[i])));
        if (kept) text[i] = lines[i];
    }
    return text;
}

}  // namespace quorvix
