#include "src/windows/mVB2HTML.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/vb/Encoding.h"
#include "platform/vb/Lexer.h"
#include "src/fragments/Colorize.h"

namespace quorvix::mVB2HTML {

namespace {

constexpr std::string_view kVB2HTMLFunctionFont = "<font color=#000000>";
constexpr std::string_view kVB2HTMLKeywordFont = "<font color=#000080>";
constexpr std::string_view kVB2HTMLCommentFont = "<font color=#008000>";

// Appends a piece of the code with "&", "<" and ">" written as entities
// ("&" first, so that code holding an entity shows it as written), and each
// blank as "&nbsp;" where `blanks` (outside string literals and comments,
// whose text stands as written).
void vb2htmlAppend(std::string& out, std::string_view piece, bool blanks) {
    for (char c : piece) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case ' ':
                if (blanks)
                    out += "&nbsp;";
                else
                    out += c;
                break;
            default:
                out += c;
        }
    }
}

// The code read by VBA's lexer, token by token: a name the language or
// VBA's library lists is coloured (its type character is not), a comment is
// green to its line's end (on over the lines its " _" continues), a string
// literal and a name in square brackets are one token each (nothing in them
// is a keyword, a string or a comment), a carriage return is "<br>" (a line
// feed writes nothing), a blank outside literals and comments "&nbsp;".
class VB2HTMLScanner {
public:
    explicit VB2HTMLScanner(const std::string& s) : m_s(s) { m_out.reserve(s.size() * 2); }

    std::string run() {
        using vb::lex::Kind;
        std::size_t from = 0;  // where the text not yet written begins
        vb::lex::Lexer lx(m_s);
        bool afterComment = false;
        for (vb::lex::Token t = lx.next(); t.kind != Kind::End; t = lx.next()) {
            vb2htmlAppend(m_out, std::string_view(m_s).substr(from, t.at - from), true);
            from = t.end();
            const std::string_view text = t.text(m_s);
            switch (t.kind) {
                case Kind::Word:
                    wordWrite(t, {});
                    break;
                case Kind::Comment:
                    commentWrite(text);
                    break;
                case Kind::String:
                    vb2htmlAppend(m_out, text, false);
                    break;
                case Kind::Bracketed:
                    if (t.unclosed) {
                        // Without its "]" on the line a "[" is a character
                        // like any other: the line is read on behind it.
                        m_out += '[';
                        from = t.at + 1;
                        lx = vb::lex::Lexer(m_s, from);
                    } else {
                        vb2htmlAppend(m_out, text, true);
                    }
                    break;
                case Kind::LineBreak:
                case Kind::Continuation:
                    breakWrite(text, afterComment);
                    break;
                default:
                    // A directive's "#" is looked up with its word ("#If").
                    if (t.isMark(m_s, "#")) {
                        const vb::lex::Token word = lx.peek();
                        if (word.kind == Kind::Word && word.at == t.end()) {
                            wordWrite(lx.next(), "#");
                            from = word.end();
                            break;
                        }
                    }
                    vb2htmlAppend(m_out, text, true);
            }
            afterComment = t.kind == Kind::Comment;
        }
        vb2htmlAppend(m_out, std::string_view(m_s).substr(from), true);
        return std::move(m_out);
    }

private:
    // A name: coloured when the language or VBA's library lists it (with
    // the "#" before it, when `hash`), its type character as it is.
    void wordWrite(const vb::lex::Token& t, std::string_view hash) {
        const std::string_view name = vb::lex::nameOf(m_s, t);
        const std::string_view looked = std::string_view(m_s).substr(t.at - hash.size(), name.size() + hash.size());
        if (!Colorize::FunctionListed(looked).empty()) {
            m_out += kVB2HTMLFunctionFont;
            vb2htmlAppend(m_out, looked, true);
            m_out += "</font>";
        } else if (!Colorize::KeywordListed(looked).empty()) {
            m_out += kVB2HTMLKeywordFont;
            vb2htmlAppend(m_out, looked, true);
            m_out += "</font>";
        } else {
            vb2htmlAppend(m_out, looked, true);
        }
        if (t.typeChar != 0) vb2htmlAppend(m_out, std::string_view(&m_s[t.end() - 1], 1), true);
    }

    // A comment, green, each of its lines followed by a line break.
    void commentWrite(std::string_view text) {
        for (;;) {
            const std::size_t cut = text.find_first_of("\r\n");
            m_out += kVB2HTMLCommentFont;
            vb2htmlAppend(m_out, text.substr(0, cut), false);
            m_out += "</font><br>";
            if (cut == std::string_view::npos) return;
            std::size_t next = cut + 1;
            if (text[cut] == '\r' && next < text.size() && text[next] == '\n') ++next;
            text.remove_prefix(next);
        }
    }

    // A line break, or a " _" with the line break it continues over: "<br>"
    // for its carriage return, nothing for a line feed; the comment before
    // a line break wrote its own.
    void breakWrite(std::string_view text, bool afterComment) {
        for (const char c : text) {
            if (c == '\r') {
                if (!afterComment) m_out += "<br>";
            } else if (c != '\n') {
                vb2htmlAppend(m_out, std::string_view(&c, 1), true);
            }
        }
    }

    const std::string& m_s;
    std::string m_out;
};

}  // namespace

std::string CharacterReferences(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    if (i == text.size()) return text;
    std::string out(text, 0, i);
    out.reserve(text.size() + text.size() / 2);
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            out += text[i++];
            continue;
        }
        // A run of bytes above 0x7F holds whole characters: every byte of a
        // UTF-8 sequence is one. A byte that starts no valid sequence is its
        // Windows-1252 character, as everywhere in the editor's text.
        std::size_t end = i;
        while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) ++end;
        for (char32_t c : vb::toU32(std::string_view(text).substr(i, end - i))) {
            out += "&#";
            out += std::to_string(static_cast<unsigned long>(c));
            out += ';';
        }
        i = end;
    }
    return out;
}

std::string CodeToHTML(const std::string& code) {
    // The tags and entities are ASCII: every character above it is the code's.
    return CharacterReferences(VB2HTMLScanner(code).run());
}

}  // namespace quorvix::mVB2HTML
