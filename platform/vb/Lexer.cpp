#include "platform/vb/Lexer.h"

#include <initializer_list>

#include "platform/vb/Encoding.h"

namespace vb::lex {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLetter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool isBreak(char c) {
    return c == '\r' || c == '\n';
}

// ASCII letters without regard to case (keywords are ASCII: a word with
// another character is none of them).
bool keywordIs(std::string_view word, std::string_view keyword) {
    if (word.size() != keyword.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        char k = keyword[i];
        if (k >= 'A' && k <= 'Z') k = static_cast<char>(k - 'A' + 'a');
        if (c != k) return false;
    }
    return true;
}

// The keywords after which a value is expected: a "#" there opens a date
// literal ("Case #1/1/2000#"), where after any other name it is a file
// number's ("Print #1, x") or a type character. Looked up by the first
// letter: the lexer asks of every name.
bool opensValue(std::string_view word) {
    if (word.size() < 2 || word.size() > 6) return false;
    char first = word[0];
    if (first >= 'A' && first <= 'Z') first = static_cast<char>(first - 'A' + 'a');
    const auto any = [&](std::initializer_list<std::string_view> keywords) {
        for (std::string_view k : keywords)
            if (keywordIs(word, k)) return true;
        return false;
    };
    switch (first) {
        case 'a':
            return any({"And"});
        case 'c':
            return any({"Case"});
        case 'e':
            return any({"Else", "ElseIf", "Eqv"});
        case 'i':
            return any({"If", "Is", "Imp"});
        case 'l':
            return any({"Like"});
        case 'm':
            return any({"Mod"});
        case 'n':
            return any({"Not"});
        case 'o':
            return any({"Or"});
        case 'r':
            return any({"Return"});
        case 's':
            return any({"Step"});
        case 't':
            return any({"To", "Then"});
        case 'u':
            return any({"Until"});
        case 'w':
            return any({"While"});
        case 'x':
            return any({"Xor"});
        default:
            return false;
    }
}

}  // namespace

Token Lexer::make(Kind kind, std::size_t at, std::size_t end) {
    Token t;
    t.kind = kind;
    t.at = static_cast<std::uint32_t>(at);
    t.length = static_cast<std::uint32_t>(end - at);
    m_p = end;
    return t;
}

// The end of the logical line the byte `from` lies on: the end of its last
// physical line (before the line break), continued lines included.
std::size_t Lexer::logicalLineEnd(std::size_t from) const {
    std::size_t p = from;
    for (;;) {
        std::size_t e = p;
        while (e < m_s.size() && !isBreak(m_s[e])) ++e;
        std::size_t k = e;
        while (k > p && isBlank(m_s[k - 1])) --k;
        const bool continued = k > p && m_s[k - 1] == '_' && (k - 1 == 0 || isBlank(m_s[k - 2]) || isBreak(m_s[k - 2]));
        if (!continued || e >= m_s.size()) return e;
        p = e + (m_s[e] == '\r' && e + 1 < m_s.size() && m_s[e + 1] == '\n' ? 2 : 1);
    }
}

Token Lexer::word(std::size_t at) {
    std::size_t p = at;
    while (p < m_s.size() && isNameByte(m_s[p])) ++p;
    char suffix = 0;
    if (p < m_s.size()) {
        const char c = m_s[p];
        const char after = p + 1 < m_s.size() ? m_s[p + 1] : '\0';
        const bool nameAfter = isNameByte(after);
        switch (c) {
            case '$':
            case '%':
            case '@':
                suffix = c;
                break;
            case '&':
                if (!nameAfter && after != '"') suffix = c;
                break;
            case '#':
                if (!nameAfter) suffix = c;
                break;
            case '!':
                if (!nameAfter && after != '[' && after != '(') suffix = c;
                break;
            case '^':
                if (!nameAfter && after != '(' && after != '.') suffix = c;
                break;
            default:
                break;
        }
    }
    Token t = make(Kind::Word, at, p + (suffix ? 1 : 0));
    t.typeChar = suffix;
    return t;
}

Token Lexer::number(std::size_t at) {
    std::size_t p = at;
    if (m_s[p] == '&') {
        ++p;
        const bool hex = p < m_s.size() && (m_s[p] == 'H' || m_s[p] == 'h');
        if (p < m_s.size() && (hex || m_s[p] == 'O' || m_s[p] == 'o')) ++p;
        const std::size_t digits = p;
        while (p < m_s.size() && (hex ? isHexDigit(m_s[p]) : (m_s[p] >= '0' && m_s[p] <= '7'))) ++p;
        if (p == digits || (p < m_s.size() && isNameByte(m_s[p]) && !hex)) {
            while (p < m_s.size() && isNameByte(m_s[p])) ++p;
            return make(Kind::Invalid, at, p);
        }
        char suffix = 0;
        if (p < m_s.size() && (m_s[p] == '&' || m_s[p] == '%' || m_s[p] == '^') &&
            (p + 1 >= m_s.size() || !isNameByte(m_s[p + 1])))
            suffix = m_s[p];
        Token t = make(Kind::Number, at, p + (suffix ? 1 : 0));
        t.typeChar = suffix;
        return t;
    }
    while (p < m_s.size() && isDigit(m_s[p])) ++p;
    if (p < m_s.size() && m_s[p] == '.') {
        ++p;
        while (p < m_s.size() && isDigit(m_s[p])) ++p;
    }
    if (p < m_s.size() && (m_s[p] == 'E' || m_s[p] == 'e' || m_s[p] == 'D' || m_s[p] == 'd')) {
        std::size_t q = p + 1;
        if (q < m_s.size() && (m_s[q] == '+' || m_s[q] == '-')) ++q;
        if (q < m_s.size() && isDigit(m_s[q])) {
            while (q < m_s.size() && isDigit(m_s[q])) ++q;
            p = q;
        }
    }
    char suffix = 0;
    if (p < m_s.size()) {
        const char c = m_s[p];
        const char after = p + 1 < m_s.size() ? m_s[p + 1] : '\0';
        if ((c == '%' || c == '&' || c == '^' || c == '@' || c == '!' || c == '#') && !isNameByte(after) &&
            (c != '&' || after != '"') && (c != '^' || after != '('))
            suffix = c;
    }
    // Letters straight behind the digits make no number VBA reads ("1abc").
    if (!suffix && p < m_s.size() && isNameByte(m_s[p])) {
        while (p < m_s.size() && isNameByte(m_s[p])) ++p;
        return make(Kind::Invalid, at, p);
    }
    Token t = make(Kind::Number, at, p + (suffix ? 1 : 0));
    t.typeChar = suffix;
    return t;
}

// Whether the "#" at `at` opens a date literal: a closing "#" on its line
// with only a date's or time's characters between, a digit among them and
// a mark of a date or time (/ - : or a month's or AM/PM's letters).
bool Lexer::dateAhead(std::size_t at, std::size_t& close) const {
    bool digit = false, mark = false;
    for (std::size_t p = at + 1; p < m_s.size() && !isBreak(m_s[p]); ++p) {
        const char c = m_s[p];
        if (c == '#') {
            close = p;
            return digit && mark;
        }
        if (isDigit(c))
            digit = true;
        else if (c == '/' || c == '-' || c == ':' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            mark = true;
        else if (!isBlank(c) && c != ',' && c != '.')
            return false;
    }
    return false;
}

Token Lexer::next() {
    while (m_p < m_s.size() && isBlank(m_s[m_p])) ++m_p;
    if (m_p >= m_s.size()) return make(Kind::End, m_s.size(), m_s.size());
    const std::size_t at = m_p;
    const char c = m_s[at];
    const char after = at + 1 < m_s.size() ? m_s[at + 1] : '\0';
    const bool wasStatementStart = m_statementStart;
    const bool wasLineStart = m_lineStart;
    m_statementStart = false;
    m_lineStart = false;
    Token t;

    if (isBreak(c)) {
        t = make(Kind::LineBreak, at, at + (c == '\r' && after == '\n' ? 2 : 1));
        m_statementStart = m_lineStart = true;
        m_lastOpensValue = true;
        m_last = t.kind;
        return t;
    }
    if (c == '_') {
        std::size_t p = at + 1;
        while (p < m_s.size() && isBlank(m_s[p])) ++p;
        const bool blankBefore = at == 0 || isBlank(m_s[at - 1]) || isBreak(m_s[at - 1]);
        if (blankBefore && (p >= m_s.size() || isBreak(m_s[p]))) {
            if (p < m_s.size()) p += m_s[p] == '\r' && p + 1 < m_s.size() && m_s[p + 1] == '\n' ? 2 : 1;
            t = make(Kind::Continuation, at, p);
            // A continuation keeps the statement where it was.
            m_statementStart = wasStatementStart;
            m_lineStart = wasLineStart;
            return t;
        }
        std::size_t q = at + 1;
        while (q < m_s.size() && isNameByte(m_s[q])) ++q;
        t = make(Kind::Invalid, at, q);
    } else if (c == '\'' ||
               (wasStatementStart && (c == 'R' || c == 'r') && m_s.size() - at >= 3 &&
                keywordIs(m_s.substr(at, 3), "Rem") && (at + 3 >= m_s.size() || !isNameByte(m_s[at + 3])))) {
        t = make(Kind::Comment, at, logicalLineEnd(at));
    } else if (c == '"') {
        std::size_t p = at + 1;
        bool closed = false;
        while (p < m_s.size() && !isBreak(m_s[p])) {
            if (m_s[p] == '"') {
                if (p + 1 < m_s.size() && m_s[p + 1] == '"') {
                    p += 2;
                    continue;
                }
                ++p;
                closed = true;
                break;
            }
            ++p;
        }
        t = make(Kind::String, at, p);
        t.unclosed = !closed;
    } else if (c == '[') {
        std::size_t p = at + 1;
        while (p < m_s.size() && m_s[p] != ']' && !isBreak(m_s[p])) ++p;
        const bool closed = p < m_s.size() && m_s[p] == ']';
        t = make(Kind::Bracketed, at, closed ? p + 1 : p);
        t.unclosed = !closed;
    } else if (c == '#') {
        std::size_t close = 0;
        if (!(wasStatementStart && isLetter(after)) && m_lastOpensValue && dateAhead(at, close)) {
            t = make(Kind::Date, at, close + 1);
        } else {
            t = make(Kind::Punct, at, at + 1);
            m_statementStart = wasStatementStart;  // "#If": the directive's word begins it
        }
    } else if (isLetter(c)) {
        t = word(at);
    } else if (isDigit(c) || (c == '.' && isDigit(after) && m_lastOpensValue) ||
               (c == '&' && (isDigit(after) || after == 'H' || after == 'h' || after == 'O' || after == 'o'))) {
        t = number(at);
    } else if (c == ':') {
        if (after == '=') {
            t = make(Kind::Operator, at, at + 2);
        } else {
            t = make(Kind::Separator, at, at + 1);
            m_statementStart = true;
        }
    } else if (c == '<' && (after == '=' || after == '>')) {
        t = make(Kind::Operator, at, at + 2);
    } else if (c == '>' && after == '=') {
        t = make(Kind::Operator, at, at + 2);
    } else if (c == '=' || c == '<' || c == '>' || c == '+' || c == '-' || c == '*' || c == '/' || c == '\\' ||
               c == '^' || c == '&') {
        t = make(Kind::Operator, at, at + 1);
    } else if (c == '(' || c == ')' || c == ',' || c == '.' || c == '!' || c == ';') {
        t = make(Kind::Punct, at, at + 1);
    } else {
        // One character VBA reads as no token (a character beyond ASCII is
        // a letter and never comes here).
        t = make(Kind::Invalid, at, at + 1);
    }

    switch (t.kind) {
        case Kind::Operator:
            m_lastOpensValue = true;
            break;
        case Kind::Separator:
            m_lastOpensValue = true;
            break;
        case Kind::Punct: {
            const char p = m_s[t.at];
            m_lastOpensValue = p == '(' || p == ',' || p == ';' || p == '#';
            break;
        }
        case Kind::Word: {
            const std::string_view w = nameOf(m_s, t);
            m_lastOpensValue = opensValue(w) || (m_last == Kind::Punct && m_s[at - 1] == '.' && keywordIs(w, "Print"));
            // Behind a one-line If's Then or Else a statement begins.
            if (keywordIs(w, "Then") || keywordIs(w, "Else")) m_statementStart = true;
            break;
        }
        case Kind::Number:
            // A line number: the statement begins behind it.
            m_lastOpensValue = false;
            if (wasLineStart && wasStatementStart) m_statementStart = true;
            break;
        default:
            m_lastOpensValue = false;
            break;
    }
    m_last = t.kind;
    return t;
}

std::vector<Token> tokenize(std::string_view text) {
    std::vector<Token> out;
    Lexer lx(text);
    for (Token t = lx.next(); t.kind != Kind::End; t = lx.next()) out.push_back(t);
    return out;
}

std::size_t commentStart(std::string_view line) {
    Lexer lx(line);
    for (Token t = lx.next(); t.kind != Kind::End; t = lx.next())
        if (t.kind == Kind::Comment) return t.at;
    return std::string_view::npos;
}

std::string_view codeOf(std::string_view line) {
    const std::size_t at = commentStart(line);
    std::string_view code = at == std::string_view::npos ? line : line.substr(0, at);
    while (!code.empty() && isBlank(code.back())) code.remove_suffix(1);
    return code;
}

std::vector<Span> statementSpans(std::string_view line) {
    std::vector<Span> out;
    Lexer lx(line);
    std::size_t first = std::string_view::npos, last = 0;
    const auto close = [&] {
        if (first != std::string_view::npos) out.push_back({first, last - first});
        first = std::string_view::npos;
    };
    for (Token t = lx.next();; t = lx.next()) {
        if (t.kind == Kind::End || t.kind == Kind::Comment) break;
        if (t.kind == Kind::Continuation) continue;
        if (t.kind == Kind::Separator || t.kind == Kind::LineBreak) {
            close();
            continue;
        }
        if (first == std::string_view::npos) first = t.at;
        last = t.end();
    }
    close();
    return out;
}

bool insideText(std::string_view line, std::size_t offset) {
    Lexer lx(line);
    for (Token t = lx.next(); t.kind != Kind::End && t.at < offset; t = lx.next()) {
        if ((t.kind == Kind::String || t.kind == Kind::Date || t.kind == Kind::Bracketed || t.kind == Kind::Comment) &&
            offset > t.at && offset < t.end())
            return true;
    }
    return false;
}

bool insideLiteral(std::string_view text, std::size_t offset) {
    Lexer lx(text);
    for (Token t = lx.next(); t.kind != Kind::End && t.at < offset; t = lx.next()) {
        if ((t.kind == Kind::String || t.kind == Kind::Date || t.kind == Kind::Bracketed) && offset > t.at &&
            offset < t.end())
            return true;
    }
    return false;
}

}  // namespace vb::lex
