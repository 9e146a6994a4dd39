#pragma once
// VBA's tokens: the one lexer every reader of VBA's text goes through (the
// procedure index, the code model's scanners, the checks of a line the
// user keeps). It reads a logical line (one physical line, or several
// joined by " _" and a line break, CRLF or LF) or a whole module's text and
// gives its tokens with their kinds and places; it never allocates.
//
// What a token is follows VBA's lexical rules: a string literal runs to
// the next lone double quote ("" stands for one inside it) and never past
// its physical line; a date literal is "#" ... "#" where a value is
// expected; a name in square brackets holds any character but "]"; a
// comment is "'" or Rem at a statement's start, running to the logical
// line's end (a comment's " _" continues it); a name or number may end in a
// type character (% & ^ @ ! # $); hexadecimal and octal numbers begin with
// &H and &O (or "&" and a digit).

#include <cstdint>
#include <string_view>
#include <vector>

namespace vb::lex {

enum class Kind : std::uint8_t {
    End,           // past the text's end
    Word,          // a name or keyword, with its type character ("Dim", "i", "s$", "Debug")
    Bracketed,     // a name in square brackets ("[A1:B2]", "[_Last]"), brackets included
    Number,        // 12, 1.5, 1E+3, .5, &HFF, &O17, 10#, 3@
    String,        // "text", "" standing for a quote inside
    Date,          // #6/15/2024 2:30:00 PM#
    Operator,      // = <> < > <= >= + - * / \ ^ & and ":=" (a named argument)
    Punct,         // ( ) , . ! ; and "#" of a file number or a directive
    Separator,     // ":" between two statements of a line
    Continuation,  // " _" at a physical line's end, with its line break
    LineBreak,     // a line break no continuation stands before: the logical line ends
    Comment,       // ' or Rem up to the logical line's end
    Invalid,       // a character VBA reads as no token, or a number cut short ("&H")
};

struct Token {
    Kind kind = Kind::End;
    std::uint32_t at = 0;      // its first byte in the text
    std::uint32_t length = 0;  // its bytes
    char typeChar = 0;         // of a Word or Number: its type character, 0 for none
    bool unclosed = false;     // a String, Date or Bracketed whose closing mark is missing on its line

    std::string_view text(std::string_view source) const { return source.substr(at, length); }
    std::uint32_t end() const { return at + length; }
    bool is(Kind k) const { return kind == k; }
    // Punct or Operator of exactly this text.
    bool isMark(std::string_view source, std::string_view mark) const {
        return (kind == Kind::Punct || kind == Kind::Operator || kind == Kind::Separator) && text(source) == mark;
    }
};

// Reads the tokens of a text one by one. Blanks (spaces, tabs) between
// tokens are skipped; every other byte belongs to a token.
class Lexer {
public:
    explicit Lexer(std::string_view text, std::size_t from = 0) : m_s(text), m_p(from) {}
    // The next token; Kind::End at the text's end (and ever after).
    Token next();
    // The next token without moving past it.
    Token peek() const {
        Lexer copy = *this;
        return copy.next();
    }
    std::size_t position() const { return m_p; }
    std::string_view source() const { return m_s; }

private:
    Token make(Kind kind, std::size_t at, std::size_t end);
    Token word(std::size_t at);
    Token number(std::size_t at);
    bool dateAhead(std::size_t at, std::size_t& close) const;
    std::size_t logicalLineEnd(std::size_t from) const;

    std::string_view m_s;
    std::size_t m_p = 0;
    Kind m_last = Kind::End;       // the last token that was no continuation
    bool m_lastOpensValue = true;  // a value may follow the last token (start, operator, "(", ",", keyword)
    bool m_statementStart = true;  // the next token begins a statement
    bool m_lineStart = true;       // the next token is the first of a physical line
};

// Every token of the text, in order (End left out).
std::vector<Token> tokenize(std::string_view text);

// Whether a byte may stand in a name: a letter, a digit, "_", or a byte of
// a character beyond ASCII (VBA takes the code page's letters in names).
inline bool isNameByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Where the comment of a line (or of a logical line) begins: its "'" or
// its Rem; npos for a line without one. A "'" inside a string literal, a
// date literal or a bracketed name is text.
std::size_t commentStart(std::string_view line);

// The line up to its comment, without the blanks before it.
std::string_view codeOf(std::string_view line);

// One statement of a line: its bytes from its first token through its last.
struct Span {
    std::size_t at = 0;
    std::size_t length = 0;
    std::size_t end() const { return at + length; }
};

// The statements of a (logical) line: split at each ":" between statements
// and at each line break no " _" continues, the comment left out. A label
// ("L1" of "L1: x = 1") is a statement of its own; an empty statement
// ("::") gives none.
std::vector<Span> statementSpans(std::string_view line);

// Whether the byte at `offset` lies inside a string literal, a date
// literal, a bracketed name or a comment (not at its first byte).
bool insideText(std::string_view line, std::size_t offset);

// The name of a Word token without its type character.
inline std::string_view nameOf(std::string_view source, const Token& token) {
    std::string_view t = token.text(source);
    if (token.typeChar != 0 && !t.empty()) t.remove_suffix(1);
    return t;
}

}  // namespace vb::lex
