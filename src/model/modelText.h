#pragma once
// Small text tests shared by the code model's parsers. The marks the parsers
// look for (quotes, apostrophe, colon, comma, brackets) are ASCII, and a UTF-8
// continuation byte never equals an ASCII byte, so these work on bytes and
// still agree with VB's character-based functions. Without regard to case
// they are VB's text compare (platform/vb/Encoding.h), for keywords and names
// alike; offsets are bytes, and a letter and its other case have the same
// length in UTF-8.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/Encoding.h"
#include "platform/vb/Lexer.h"
#include "platform/vb/ReservedWords.h"
#include "platform/vb/Strings.h"

namespace quorvix::modelText {

// Exact comparison of the leading characters (VB's Left$(s, n) = p).
inline bool startsWith(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(0, p.size()) == p;
}

// The same without regard to case (VB's text compare).
inline bool startsWithNoCase(std::string_view s, std::string_view p) {
    return vb::textStartsWith(s, p);
}

inline bool equalsNoCase(std::string_view a, std::string_view b) {
    return vb::textEquals(a, b);
}

inline bool endsWith(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

// A byte that may stand in a VBA name: a letter, a digit, "_", or a byte of
// a character beyond ASCII (the letters there are taken as letters).
inline bool isNameByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether a byte continues a UTF-8 character (a match never starts there).
inline bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// VBA's keywords as every reader of the user's code tests them. The real
// editor shows keywords in its own case, but a module opened here, or a file
// of the code library, keeps the case it was written in ("end sub", "if x
// then", "Paramarray v() as variant"): a keyword is therefore compared without
// regard to case, and as a whole word. The code the add-in writes keeps its
// own casing.
//
// The bytes of the keyword at the start of the text (0 when it does not begin
// with it): the keyword's words in any letter case, a run of blanks (spaces or
// tabs) where the keyword has one blank ("End  Sub"), and no name character
// after it, so "Endless", "Sub1" and "Optionality" begin with no keyword.
inline std::size_t keywordLength(std::string_view text, std::string_view keyword) {
    std::size_t at = 0;
    while (!keyword.empty()) {
        const std::size_t blank = keyword.find(' ');
        const std::string_view word = keyword.substr(0, blank);
        if (!vb::textStartsWith(text.substr(at), word)) return 0;
        at += word.size();
        if (blank == std::string_view::npos) break;
        keyword.remove_prefix(blank + 1);
        const std::size_t from = at;
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        if (at == from) return 0;
    }
    if (at < text.size() && isNameByte(text[at])) return 0;
    return at;
}

inline bool startsWithKeyword(std::string_view text, std::string_view keyword) {
    return keywordLength(text, keyword) > 0;
}

// Whether the text, its leading blanks (spaces or tabs) passed over, begins
// with one of the keywords.
inline bool beginsWithAnyKeyword(std::string_view text, std::initializer_list<std::string_view> keywords) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    for (std::string_view keyword : keywords)
        if (startsWithKeyword(text, keyword)) return true;
    return false;
}

// A procedure's End line: "End Sub", "End Function" or "End Property" after
// the line's blanks.
inline bool isProcedureEndLine(std::string_view line) {
    return beginsWithAnyKeyword(line, {"End Sub", "End Function", "End Property"});
}

// A type name read from the user's code, VBA's own types written as the editor
// writes them ("as string" declares a String, "as long()" returns a Long()),
// so that the records read the same from any module; "New" before a class
// likewise. Any other name (a class, an enumeration, "Excel.Range") is the
// user's and stays as written.
inline std::string typeNameCased(std::string_view type) {
    static constexpr std::string_view kVbaTypes[] = {
        "Any",     "Boolean", "Byte",     "Collection", "Currency", "Date",   "Decimal", "Double",
        "Integer", "Long",    "LongLong", "LongPtr",    "Object",   "Single", "String",  "Variant",
    };
    std::string out;
    if (const std::size_t n = keywordLength(type, "New")) {
        out = "New ";
        type.remove_prefix(n);
        while (!type.empty() && type.front() == ' ') type.remove_prefix(1);
    }
    std::size_t end = 0;
    while (end < type.size() && isNameByte(type[end])) ++end;
    const std::string_view word = type.substr(0, end);
    for (std::string_view known : kVbaTypes) {
        if (vb::textEquals(word, known)) {
            out += known;
            out += type.substr(end);
            return out;
        }
    }
    out += type;
    return out;
}

// Byte offset of the first occurrence of a text without regard to case, from
// `from` on; npos when none.
inline std::size_t findNoCase(std::string_view s, std::string_view p, std::size_t from = 0) {
    if (p.empty()) return from <= s.size() ? from : std::string_view::npos;
    for (std::size_t i = from; i + p.size() <= s.size(); ++i)
        if (!isContinuationByte(s[i]) && startsWithNoCase(s.substr(i), p)) return i;
    return std::string_view::npos;
}

// The same searching from the end (VB's InStrRev with text compare).
inline std::size_t rfindNoCase(std::string_view s, std::string_view p) {
    if (p.size() > s.size()) return std::string_view::npos;
    for (std::size_t i = s.size() - p.size() + 1; i-- > 0;)
        if (!isContinuationByte(s[i]) && startsWithNoCase(s.substr(i), p)) return i;
    return std::string_view::npos;
}

// VB's Trim: spaces only, never tabs.
inline std::string trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return std::string(s.substr(b, e - b));
}

// A line's code without the blanks around it, spaces and tabs alike, as VBA
// reads a line (a module may be indented with tabs).
inline std::string blankTrimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

// The label a line begins with ("HandleError" of "HandleError:", of "  Done:
// s = 1" and of "Done: ' the end"), "" when it begins with none: a name (no
// digit or "_" first, no reserved word: "Else: x = 1" is an Else) followed
// by ":" that names no argument (":="). VBA takes a name and a colon at a
// line's start for a label, whatever follows.
inline std::string lineLabel(std::string_view line) {
    const std::string trimmed = blankTrimmed(line);
    if (trimmed.empty() || !isNameByte(trimmed[0]) || (trimmed[0] >= '0' && trimmed[0] <= '9') || trimmed[0] == '_')
        return {};
    std::size_t at = 0;
    while (at < trimmed.size() && isNameByte(trimmed[at])) ++at;
    if (at < trimmed.size() && trimmed[at] == ':' && (at + 1 == trimmed.size() || trimmed[at + 1] != '=') &&
        !vb::isReservedWord(std::string_view(trimmed).substr(0, at)))
        return trimmed.substr(0, at);
    return {};
}

// The same without a copy.
inline std::string_view trimView(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Text from a byte offset on (Mid$ from the character there); "" past the end.
inline std::string from(std::string_view s, std::size_t at) {
    return at >= s.size() ? std::string() : std::string(s.substr(at));
}

// The type-declaration characters a VBA name may end with.
inline bool isTypeChar(char c) {
    return c == '!' || c == '#' || c == '$' || c == '%' || c == '&' || c == '@';
}

// The first step of every declaration parser: the name runs from the first
// character up to the first "(", blank, tab, carriage return or line feed and
// is trimmed; the rest is the text from that character on, trimmed ("" when
// the name took the whole text).
inline void nameAndRest(std::string_view text, std::string& name, std::string& rest) {
    const std::size_t stop = text.find_first_of("( \t\r\n");
    name = trim(text.substr(0, stop));
    rest = (stop == std::string_view::npos || name.size() >= text.size()) ? std::string() : trim(text.substr(stop));
}

// The items of a declaration list ("a As Long, grid(1 To 3, 1 To 4) As Double"),
// trimmed: split at commas outside double quotes and outside brackets, so
// that the bounds of an array of several dimensions stay with their name.
// Empty items are left out.
inline std::vector<std::string> declarationItems(std::string_view list) {
    std::vector<std::string> items;
    int depth = 0;
    std::size_t from = 0;
    vb::lex::Lexer lx(list);
    for (vb::lex::Token t = lx.next(); t.kind != vb::lex::Kind::End; t = lx.next()) {
        if (t.isMark(list, "("))
            ++depth;
        else if (t.isMark(list, ")") && depth > 0)
            --depth;
        else if (depth == 0 && t.isMark(list, ",")) {
            if (auto item = trim(list.substr(from, t.at - from)); !item.empty()) items.push_back(item);
            from = t.end();
        }
    }
    if (auto item = trim(list.substr(from)); !item.empty()) items.push_back(item);
    return items;
}

// Where the ", " of a statement stand that VBA's lexer reads as a comma
// (none inside a string literal, a date or a bracketed name): each comma's
// byte offset.
inline std::vector<std::size_t> commaBlanksOf(std::string_view text) {
    std::vector<std::size_t> at;
    vb::lex::Lexer lx(text);
    for (vb::lex::Token t = lx.next(); t.kind != vb::lex::Kind::End; t = lx.next())
        if (t.isMark(text, ",") && t.end() < text.size() && text[t.end()] == ' ') at.push_back(t.at);
    return at;
}

// An argument list laid over several lines: every ", " outside double-quoted
// literals becomes ", _", a line break and `blanks` spaces. A ", " inside a
// string literal stays as it is: a line continuation there would end up
// inside the literal and break the code.
inline std::string continuedAtCommas(std::string_view text, std::size_t blanks) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (const std::size_t comma : commaBlanksOf(text)) {
        out.append(text.substr(from, comma - from));
        out += ", _\r\n";
        out.append(blanks, ' ');
        from = comma + 2;
    }
    out.append(text.substr(from));
    return out;
}

// VBA's limits on the code it takes: a physical line holds at most 1,023
// characters, and one statement goes on over at most 24 line continuations.
// (A name holds at most 255 characters: basGlobal::NameSyntaxCheck.)
inline constexpr std::size_t kMaxLineChars = 1023;
inline constexpr std::size_t kMaxContinuations = 24;
// A module holds at most 65,534 lines: the editor takes no line past them.
inline constexpr std::size_t kMaxModuleLines = 65534;

// The lines of a code text as a module holds them: its line breaks (CRLF or
// LF), and one more for a last line that has no break ("" holds none).
inline std::size_t lineCount(std::string_view code) {
    std::size_t breaks = 0;
    for (const char c : code) breaks += c == '\n' ? 1 : 0;
    return breaks + (!code.empty() && code.back() != '\n' ? 1 : 0);
}

// Whether a physical line goes on to the next: it ends in a blank (or tab)
// and "_", or is "_" alone. A comment line ending so goes on as well.
inline bool endsInContinuation(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line.empty() || line.back() != '_') return false;
    return line.size() == 1 || line[line.size() - 2] == ' ' || line[line.size() - 2] == '\t';
}

// The first physical line of a code text (lines end in CRLF or LF) that VBA
// would refuse: longer than kMaxLineChars, or the 25th continuation line of
// one statement. Its 0-based number; npos when the text keeps within both.
inline std::size_t lineOverLimits(std::string_view code) {
    std::size_t number = 0, continued = 0;
    for (std::size_t start = 0;; ++number) {
        const std::size_t end = code.find('\n', start);
        std::string_view line =
            code.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (vb::charCount(line) > kMaxLineChars || continued > kMaxContinuations) return number;
        continued = endsInContinuation(line) ? continued + 1 : 0;
        if (end == std::string_view::npos) return std::string_view::npos;
        start = end + 1;
    }
}

// A statement of one line laid over continuation lines where it is longer
// than VBA takes on a line: broken only at a ", " outside string literals
// (as continuedAtCommas breaks), with as many of its pieces on each line as
// fit, each line but the last ending in ", _" and each continuation line
// starting with `blanks` blanks; with `perLine`, at most that many pieces on
// a line, and the statement laid so even when it would fit on one. A
// statement that fits is returned as it is; "" when no such layout keeps
// within VBA's limits (a piece longer than a line, or more than 24
// continuations).
inline std::string fittedAtCommas(std::string_view statement, std::size_t blanks, std::size_t perLine = 0) {
    if (perLine == 0 && vb::charCount(statement) <= kMaxLineChars) return std::string(statement);
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    for (const std::size_t comma : commaBlanksOf(statement)) {
        pieces.push_back(statement.substr(from, comma - from));
        from = comma + 2;
    }
    pieces.push_back(statement.substr(from));
    const std::string indent(blanks, ' ');
    std::string out;
    std::string line(pieces.front());
    std::size_t continuations = 0, onLine = 1;
    for (std::size_t k = 1; k < pieces.size(); ++k) {
        const bool last = k + 1 == pieces.size();
        // A line that may still be broken after this piece keeps room for ", _".
        const std::size_t room = last ? kMaxLineChars : kMaxLineChars - 3;
        if ((perLine == 0 || onLine < perLine) && vb::charCount(line) + 2 + vb::charCount(pieces[k]) <= room) {
            line += ", ";
            line += pieces[k];
            ++onLine;
            continue;
        }
        onLine = 1;
        if (vb::charCount(line) + 3 > kMaxLineChars || ++continuations > kMaxContinuations) return {};
        out += line + ", _\r\n";
        line = indent;
        line += pieces[k];
    }
    if (vb::charCount(line) > kMaxLineChars) return {};
    return out + line;
}

}  // namespace quorvix::modelText
