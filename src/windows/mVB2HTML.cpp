#include "src/windows/mVB2HTML.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/vb/Encoding.h"
#include "src/fragments/Colorize.h"

namespace quorvix::mVB2HTML {

namespace {

// The forward scans of a string literal or a comment end at the latest after
// this many characters, as the colouring's scans do.
constexpr std::size_t kVB2HTMLScanLimit = 9999999;

constexpr std::string_view kVB2HTMLFunctionFont = "<font color=#000000>";
constexpr std::string_view kVB2HTMLKeywordFont = "<font color=#000080>";
constexpr std::string_view kVB2HTMLCommentFont = "<font color=#008000>";

bool vb2htmlWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '#';
}

// The code with "&", "<" and ">" written as entities, "&" first so that the
// other two entities stay as they are.
std::string vb2htmlEscaped(const std::string& code) {
    std::string out;
    out.reserve(code.size() + code.size() / 8);
    for (char c : code) {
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
            default:
                out += c;
        }
    }
    return out;
}

// The byte index `limit` characters after `from` (UTF-8: continuation bytes
// are no characters of their own), or the end of s.
std::size_t vb2htmlAfterChars(const std::string& s, std::size_t from, std::size_t limit) {
    std::size_t i = from;
    std::size_t chars = 0;
    while (i < s.size() && chars < limit) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        ++chars;
    }
    return i;
}

class VB2HTMLScanner {
public:
    explicit VB2HTMLScanner(const std::string& s) : m_s(s) { m_out.reserve(s.size() * 2); }

    std::string run() {
        const std::size_t n = m_s.size();
        std::size_t i = 0;
        while (i < n) {
            const char c = m_s[i];
            if (vb2htmlWordChar(c)) {
                if (m_wordLength == 0) m_wordStart = i;
                ++m_wordLength;
                ++i;
                continue;
            }
            if (m_wordLength > 0) {
                // A "Rem" comment takes in the character that ended its word.
                if (const std::size_t resume = wordWrite(); resume != std::string::npos) {
                    i = resume;
                    continue;
                }
            }
            switch (c) {
                case '"':
                    i = literalWrite(i);
                    break;
                case '\'':
                    i = commentWrite(i);
                    break;
                case '[':
                    i = bracketedNameWrite(i);
                    break;
                case '\r':
                    m_out += "<br>";
                    ++i;
                    break;
                case '\n':
                    ++i;
                    break;
                case ' ':
                    m_out += "&nbsp;";
                    ++i;
                    break;
                default:
                    m_out += c;
                    ++i;
            }
        }
        if (m_wordLength > 0) wordWrite();
        return std::move(m_out);
    }

private:
    // Writes the pending word. Returns where the scan goes on when the word
    // opened a comment, else npos.
    std::size_t wordWrite() {
        const std::string_view word = std::string_view(m_s).substr(m_wordStart, m_wordLength);
        m_wordLength = 0;
        if (!Colorize::FunctionListed(word).empty()) {
            m_out += kVB2HTMLFunctionFont;
            m_out += word;
            m_out += "</font>";
        } else if (!Colorize::KeywordListed(word).empty()) {
            m_out += kVB2HTMLKeywordFont;
            m_out += word;
            m_out += "</font>";
        } else if (word.size() == 3 && vb::textEquals(word, "rem")) {
            return commentWrite(m_wordStart);
        } else {
            m_out += word;
        }
        return std::string::npos;
    }

    // A string literal from the quote at `from` to the next quote (line ends
    // included) or to the end of the text, unchanged. Returns the index after it.
    std::size_t literalWrite(std::size_t from) {
        const std::size_t close = m_s.find('"', from + 1);
        std::size_t end = close == std::string::npos ? m_s.size() : close + 1;
        end = std::min(end, capped(from, end));
        m_out.append(m_s, from, end - from);
        return end;
    }

    // A name in square brackets (rs![Order Date], x.[a " b]) is one token up
    // to its "]" on the same line: nothing in it is a keyword, a string or a
    // comment, and its blanks are blanks of the code. Without a "]" on its
    // line the "[" is a character like any other. Returns the index after it.
    std::size_t bracketedNameWrite(std::size_t from) {
        // A "[" before the line end found last has no "]" either: the search
        // is not made again for each one.
        const std::size_t close = from < m_openBracketsTo ? std::string::npos : m_s.find_first_of("]\r", from + 1);
        if (close == std::string::npos || m_s[close] != ']') {
            if (from >= m_openBracketsTo) m_openBracketsTo = close == std::string::npos ? m_s.size() : close;
            m_out += '[';
            return from + 1;
        }
        for (std::size_t k = from; k <= close; ++k) {
            if (m_s[k] == ' ')
                m_out += "&nbsp;";
            else
                m_out += m_s[k];
        }
        return close + 1;
    }

    // A comment from `from` up to the next CR LF (or the end of the text),
    // green and followed by a line break. The CR is passed over; the LF,
    // which writes nothing, is scanned next.
    std::size_t commentWrite(std::size_t from) {
        std::size_t end = m_s.find("\r\n", from);
        if (end == std::string::npos) end = m_s.size();
        end = std::min(end, capped(from, end));
        m_out += kVB2HTMLCommentFont;
        m_out.append(m_s, from, end - from);
        m_out += "</font><br>";
        // Only a CR is passed over: a comment cut by the scan limit loses nothing.
        return (end < m_s.size() && m_s[end] == '\r') ? end + 1 : end;
    }

    // Where a forward scan from `from` stops at the latest: `end` when the
    // scan limit lies beyond it. Only a run longer than the limit in bytes
    // can hold that many characters, so the characters are counted only
    // then, and never further than the run itself: the scan stays linear.
    std::size_t capped(std::size_t from, std::size_t end) const {
        if (end - from <= kVB2HTMLScanLimit) return end;
        return vb2htmlAfterChars(m_s, from, kVB2HTMLScanLimit);
    }

    const std::string& m_s;
    std::string m_out;
    std::size_t m_wordStart = 0;
    std::size_t m_wordLength = 0;
    std::size_t m_openBracketsTo = 0;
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
    const std::string s = vb2htmlEscaped(code);
    // The tags and entities are ASCII: every character above it is the code's.
    return CharacterReferences(VB2HTMLScanner(s).run());
}

}  // namespace quorvix::mVB2HTML
