// CodeModule::Find: the search behind the editor's Find dialog, as the object model offers it.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/TextUtil.h"

namespace vbide {
namespace {

constexpr long errBadPattern = 93;

struct Token {
    enum Kind { Literal, AnyChar, Digit, AnyRun, Set } kind = Literal;
    char32_t ch = 0;
    bool negated = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;
};

// The wildcards of pattern search, as VB's Like has them: * any run of characters, ? one
// character, # one digit, [list] one character of the list (ranges a-z; [!list] one not in it).
// "[*]" and the like stand for the character itself. An unclosed "[" or a backward range is
// error 93, as Like raises it.
std::vector<Token> compilePattern(const std::u32string& pat, bool matchCase) {
    std::vector<Token> out;
    for (std::size_t i = 0; i < pat.size(); ++i) {
        char32_t c = pat[i];
        Token t;
        if (c == '*') {
            t.kind = Token::AnyRun;
        } else if (c == '?') {
            t.kind = Token::AnyChar;
        } else if (c == '#') {
            t.kind = Token::Digit;
        } else if (c == '[') {
            std::size_t j = i + 1;
            t.kind = Token::Set;
            if (j < pat.size() && pat[j] == '!') {
                t.negated = true;
                ++j;
            }
            bool closed = false;
            for (; j < pat.size(); ++j) {
                if (pat[j] == ']') {
                    closed = true;
                    break;
                }
                char32_t lo = pat[j], hi = pat[j];
                if (j + 2 < pat.size() && pat[j + 1] == '-' && pat[j + 2] != ']') {
                    hi = pat[j + 2];
                    j += 2;
                    if (hi < lo) throw vb::Error(errBadPattern);
                }
                t.ranges.emplace_back(lo, hi);
            }
            if (!closed) throw vb::Error(errBadPattern);
            i = j;
            if (t.ranges.empty() && !t.negated) continue;  // "[]" matches nothing at all: no token
        } else {
            t.ch = matchCase ? c : vb::toLowerChar(c);
        }
        out.push_back(std::move(t));
    }
    return out;
}

bool inSet(const Token& t, char32_t c, bool matchCase) {
    auto has = [&](char32_t x) {
        return std::any_of(t.ranges.begin(), t.ranges.end(),
                           [x](const auto& r) { return x >= r.first && x <= r.second; });
    };
    bool found = has(c) || (!matchCase && (has(vb::toLowerChar(c)) || has(vb::toUpperChar(c))));
    return found != t.negated;
}

// The line as searched: with matchCase off, letters folded; `raw` keeps the original for sets.
struct Subject {
    std::u32string raw;
    std::u32string folded;
};

bool wordBounded(const std::u32string& s, std::size_t b, std::size_t e) {
    return (b == 0 || !text::isWordChar(s[b - 1]) || !text::isWordChar(s[b])) &&
           (e == s.size() || !text::isWordChar(s[e]) || !text::isWordChar(s[e - 1]));
}

// The longest match of the tokens that starts at `b` and ends by `hi` (and keeps to word
// boundaries when asked); 0 when there is none. Returns the end (exclusive).
std::size_t matchAt(const std::vector<Token>& toks, const Subject& sub, std::size_t b, std::size_t hi, bool matchCase,
                    bool wholeWord) {
    const std::u32string& s = sub.folded;
    std::vector<std::size_t> cur{b}, next;
    for (const Token& t : toks) {
        next.clear();
        if (t.kind == Token::AnyRun) {
            for (std::size_t q = cur.front(); q <= hi; ++q) next.push_back(q);
        } else {
            for (std::size_t p : cur) {
                if (p >= hi) continue;
                bool ok = false;
                switch (t.kind) {
                    case Token::Literal:
                        ok = s[p] == t.ch;
                        break;
                    case Token::AnyChar:
                        ok = true;
                        break;
                    case Token::Digit:
                        ok = s[p] >= '0' && s[p] <= '9';
                        break;
                    case Token::Set:
                        ok = inSet(t, sub.raw[p], matchCase);
                        break;
                    case Token::AnyRun:
                        break;
                }
                if (ok) next.push_back(p + 1);
            }
        }
        cur.swap(next);
        if (cur.empty()) return 0;
    }
    for (auto it = cur.rbegin(); it != cur.rend(); ++it) {
        if (*it == b) break;  // an empty match is no match
        if (!wholeWord || wordBounded(s, b, *it)) return *it;
    }
    return 0;
}

}  // namespace

bool CodeModule::Find(const std::string& target, long& startLine, long& startColumn, long& endLine, long& endColumn,
                      bool wholeWord, bool matchCase, bool patternSearch) const {
    checkAccess();
    // The editor searches within lines: a target with a line break never matches.
    if (target.empty() || target.find_first_of("\r\n") != std::string::npos) return false;

    std::u32string pat = vb::toU32(target);
    std::vector<Token> toks;
    if (patternSearch) {
        toks = compilePattern(pat, matchCase);
        if (toks.empty()) return false;
    } else if (!matchCase) {
        for (char32_t& c : pat) c = vb::toLowerChar(c);
    }

    const long count = static_cast<long>(m_lines.size());
    const long firstLine = std::max(startLine, 1L);
    const long lastLine = std::min(endLine, count);
    Subject sub;
    for (long line = firstLine; line <= lastLine; ++line) {
        sub.raw = vb::toU32(m_lines[static_cast<std::size_t>(line - 1)]);
        sub.folded = sub.raw;
        if (!matchCase)
            for (char32_t& c : sub.folded) c = vb::toLowerChar(c);
        const std::size_t len = sub.folded.size();

        // Columns are 1-based; the start column's character is the first searched and the end
        // column's the last. An end column of -1 (or any other below 1, or past the line) means
        // the end of the line.
        std::size_t lo = 0;
        if (line == startLine && startColumn > 1) lo = static_cast<std::size_t>(startColumn - 1);
        std::size_t hi = len;
        if (line == endLine && endColumn >= 1 && static_cast<std::size_t>(endColumn) < len)
            hi = static_cast<std::size_t>(endColumn);
        if (lo >= hi) continue;

        for (std::size_t b = lo; b < hi; ++b) {
            std::size_t e = 0;
            if (patternSearch) {
                e = matchAt(toks, sub, b, hi, matchCase, wholeWord);
            } else if (b + pat.size() <= hi &&
                       std::u32string_view(sub.folded).substr(b, pat.size()) == std::u32string_view(pat) &&
                       (!wholeWord || wordBounded(sub.folded, b, b + pat.size()))) {
                e = b + pat.size();
            }
            if (e == 0) continue;
            // The match: its first character's column, and the column just after its last one.
            startLine = line;
            endLine = line;
            startColumn = static_cast<long>(b) + 1;
            endColumn = static_cast<long>(e) + 1;
            return true;
        }
    }
    return false;
}

}  // namespace vbide
