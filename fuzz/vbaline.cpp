// VBA's lexer and statement grammar over an arbitrary logical line (or
// several lines of text).
//
// Invariants:
//  - the tokens come in order, each within the text and after the one
//    before; only blanks stand between them, and the last ends where the
//    text's last byte that is no blank does;
//  - a string literal begins with a quote and, closed, ends with one; a
//    bracketed name begins with "[" and, closed, ends with "]"; a date
//    literal begins and ends with "#"; a comment begins with "'" or Rem and
//    is the last token; a type character is the token's last byte;
//  - the statements (statementSpans) lie in the text in order, each from a
//    token's first byte to a token's last, none holding a ":" between
//    statements; the code (codeOf) is the text up to the comment;
//    insideText agrees with the tokens;
//  - the grammar answers (LineGrammarRefusal), the same way twice, and
//    takes the line with a comment added behind it exactly when it takes
//    the line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/vb/Lexer.h"
#include "src/model/StatementGrammar.h"

namespace {

using qvfuzz::check;
using vb::lex::Kind;

bool blank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<vb::lex::Token> tokens = vb::lex::tokenize(text);
    std::size_t at = 0;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const vb::lex::Token& t = tokens[k];
        check(t.at >= at && t.length > 0 && t.end() <= text.size(), "token out of order or place");
        for (std::size_t b = at; b < t.at; ++b) check(blank(text[b]), "no blank between two tokens");
        at = t.end();
        const std::string_view s = t.text(text);
        switch (t.kind) {
            case Kind::String:
                check(s.front() == '"' && (t.unclosed || (s.size() >= 2 && s.back() == '"')), "string literal", s);
                break;
            case Kind::Bracketed:
                check(s.front() == '[' && (t.unclosed || s.back() == ']'), "bracketed name", s);
                break;
            case Kind::Date:
                check(s.size() >= 2 && s.front() == '#' && s.back() == '#', "date literal", s);
                break;
            case Kind::Comment:
                check(k + 1 == tokens.size() || tokens[k + 1].kind == Kind::LineBreak, "comment not last", s);
                check(s.front() == '\'' || s.front() == 'R' || s.front() == 'r', "comment's start", s);
                break;
            default:
                break;
        }
        if (t.typeChar) check(s.back() == t.typeChar, "type character", s);
    }
    for (std::size_t b = at; b < text.size(); ++b) check(blank(text[b]), "text left behind the last token");

    std::size_t spanEnd = 0;
    for (const vb::lex::Span& span : vb::lex::statementSpans(text)) {
        check(span.at >= spanEnd && span.end() <= text.size() && span.length > 0, "statement out of place");
        spanEnd = span.end();
        for (const vb::lex::Token& t : tokens)
            if (t.at >= span.at && t.end() <= span.end())
                check(t.kind != Kind::Separator && t.kind != Kind::Comment, "a statement holds a separator");
    }
    const std::string_view code = vb::lex::codeOf(text);
    check(std::string_view(text).substr(0, code.size()) == code, "code is no prefix of the line");
    for (const vb::lex::Token& t : tokens) {
        if (t.kind != Kind::String && t.kind != Kind::Comment) continue;
        check(!vb::lex::insideText(text, t.at), "a literal's first byte read as inside");
        if (t.length > 1) check(vb::lex::insideText(text, t.at + 1), "a literal's byte read as outside");
    }

    const std::string why = quorvix::basGlobal::LineGrammarRefusal(text);
    check(why == quorvix::basGlobal::LineGrammarRefusal(text), "the grammar answers twice alike");
    if (text.find_first_of("\r\n") == std::string::npos && vb::lex::commentStart(text) == std::string::npos &&
        (tokens.empty() || tokens.back().kind != Kind::Continuation))
        check(why.empty() == quorvix::basGlobal::LineGrammarRefusal(text + " ' note").empty(),
              "a comment changes the grammar's answer", text);
    return 0;
}
