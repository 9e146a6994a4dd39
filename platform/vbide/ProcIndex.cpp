#include "platform/vbide/ProcIndex.h"

#include <algorithm>

#include "platform/vb/Encoding.h"
#include "platform/vb/ReservedWords.h"
#include "platform/vbide/VBProject.h"

namespace vbide::detail {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

// Identifier characters. Bytes of multi-byte UTF-8 characters count as letters: VBA accepts the
// letters of the code page in names.
bool isIdentChar(char c) {
    auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u >= 0x80;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool iequals(std::string_view a, std::string_view b) {
    return vb::textEquals(a, b);
}

// A cursor over one logical line.
struct Lexer {
    std::string_view s;
    std::size_t p = 0;

    bool atEnd() const { return p >= s.size(); }
    char peek(std::size_t ahead = 0) const { return p + ahead < s.size() ? s[p + ahead] : '\0'; }
    void skipSpace() {
        while (p < s.size() && isSpace(s[p])) ++p;
    }
    // The identifier at the cursor ("" when there is none); the cursor moves past it.
    std::string_view word() {
        std::size_t b = p;
        if (p < s.size() && s[p] == '[') {  // [Escaped Name]
            std::size_t close = s.find(']', p + 1);
            if (close == std::string_view::npos) return {};
            p = close + 1;
            return s.substr(b + 1, close - b - 1);
        }
        while (p < s.size() && isIdentChar(s[p])) ++p;
        return s.substr(b, p - b);
    }
    std::string_view nextWord() {
        skipSpace();
        return word();
    }
    // At the start of a comment: ' or Rem as a word of its own.
    bool atComment() const {
        if (peek() == '\'') return true;
        if (s.size() - p >= 3 && iequals(s.substr(p, 3), "rem")) {
            char after = p + 3 < s.size() ? s[p + 3] : '\0';
            return after == '\0' || isSpace(after) || after == ':';
        }
        return false;
    }
};

// What an "End" statement at the cursor closes: the word after it ("Sub", "Type" ...), or ""
// when the cursor is at no such statement.
std::string_view endOf(Lexer& lx) {
    if (!iequals(lx.nextWord(), "End")) return {};
    if (!isSpace(lx.peek())) return {};
    std::string_view what = lx.nextWord();
    return isIdentChar(lx.peek()) ? std::string_view() : what;
}

// "End Sub", "End Function" or "End Property" at the cursor.
bool atProcEnd(Lexer& lx) {
    std::string_view what = endOf(lx);
    return iequals(what, "Sub") || iequals(what, "Function") || iequals(what, "Property");
}

// Skips a line number or a label ("10 ", "Retry: ") at the start of a statement.
void skipLabel(Lexer& lx) {
    lx.skipSpace();
    if (isDigit(lx.peek())) {
        std::size_t q = lx.p;
        while (q < lx.s.size() && isDigit(lx.s[q])) ++q;
        if (q == lx.s.size() || isSpace(lx.s[q]) || lx.s[q] == ':') {
            lx.p = q;
            if (lx.peek() == ':' && lx.peek(1) != '=') ++lx.p;
            lx.skipSpace();
        }
        return;
    }
    std::size_t save = lx.p;
    std::string_view w = lx.word();
    if (!w.empty() && lx.peek() == ':' && lx.peek(1) != '=') {
        ++lx.p;
        lx.skipSpace();
        return;
    }
    lx.p = save;
}

// Whether a later statement of the line (after a ':' separator) is the procedure's End.
bool hasInlineEnd(Lexer lx) {
    bool inString = false;
    while (!lx.atEnd()) {
        char c = lx.s[lx.p];
        if (inString) {
            if (c == '"') inString = false;
            ++lx.p;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '\'') {
            return false;
        } else if (c == ':' && lx.peek(1) != '=') {
            ++lx.p;
            lx.skipSpace();
            if (lx.atComment()) return false;
            Lexer probe = lx;
            if (atProcEnd(probe)) return true;
            continue;
        }
        ++lx.p;
    }
    return false;
}

}  // namespace

bool endsWithContinuation(std::string_view line) {
    std::size_t n = line.size();
    while (n > 0 && isSpace(line[n - 1])) --n;
    if (n == 0 || line[n - 1] != '_') return false;
    return n == 1 || isSpace(line[n - 2]);
}

Statement classifyStatement(std::string_view text) {
    Statement st;
    Lexer lx{text};
    lx.skipSpace();
    if (lx.atEnd() || lx.atComment()) return st;  // blank or comment

    if (lx.peek() == '#') {
        // Conditional compilation. "#Const" and an opening "#If" directly above a procedure go
        // with it, as its leading comments do; "#End If" closes a block and so ends whatever it
        // wraps (in the declarations section, the declarations).
        ++lx.p;
        std::string_view w = lx.nextWord();
        if (iequals(w, "End")) st.cls = LineClass::Declaration;
        return st;
    }

    skipLabel(lx);
    st.cls = LineClass::Declaration;
    if (lx.atEnd() || lx.atComment()) return st;  // a label alone

    std::size_t statementStart = lx.p;
    std::string_view w = lx.word();
    bool modified = false;
    while (iequals(w, "Public") || iequals(w, "Private") || iequals(w, "Friend") || iequals(w, "Global") ||
           iequals(w, "Static")) {
        modified = true;
        w = lx.nextWord();
    }

    long kind = -1;
    if (iequals(w, "Sub") || iequals(w, "Function")) {
        kind = vbext_pk_Proc;
    } else if (iequals(w, "Property")) {
        std::string_view acc = lx.nextWord();
        if (iequals(acc, "Get"))
            kind = vbext_pk_Get;
        else if (iequals(acc, "Let"))
            kind = vbext_pk_Let;
        else if (iequals(acc, "Set"))
            kind = vbext_pk_Set;
    } else if (!modified && iequals(w, "End")) {
        Lexer probe{text, statementStart};
        std::string_view what = endOf(probe);
        if (iequals(what, "Sub") || iequals(what, "Function") || iequals(what, "Property"))
            st.cls = LineClass::ProcEnd;
        else if (iequals(what, "Type") || iequals(what, "Enum"))
            st.cls = LineClass::BlockEnd;
        return st;
    } else if (iequals(w, "Type") || iequals(w, "Enum")) {
        // A member named like the statement ("Type As String" in a Type) opens nothing.
        if (isSpace(lx.peek())) {
            std::string_view name = lx.nextWord();
            if (!name.empty() && !vb::isReservedWord(name)) st.cls = LineClass::BlockStart;
        }
        return st;
    }
    if (kind < 0 || !isSpace(lx.peek())) return st;

    // A keyword names no procedure: "sUB As Long" and "Function As String" are members of a Type
    // that the editor left in the case they were typed in.
    std::string_view name = lx.nextWord();
    if (name.empty() || vb::isReservedWord(name)) return st;
    st.cls = LineClass::ProcStart;
    st.kind = kind;
    st.nameAt = static_cast<std::size_t>(name.data() - text.data());
    st.nameLength = name.size();
    st.endsOnSameLine = hasInlineEnd(lx);
    return st;
}

}  // namespace vbide::detail

namespace vbide {

using detail::LineClass;

namespace {

// Names as VBA matches them: VB's text compare, so "Ändern" and "ändern" are one procedure.
// (The seed is the one the index has always used: ASCII names keep their places in the table.)
uint64_t hashName(std::string_view name, long kind) {
    return vb::textHash(name, 1469598103934665603ull ^ static_cast<uint64_t>(kind));
}

bool sameName(std::string_view a, std::string_view b) {
    return vb::textEquals(a, b);
}

}  // namespace

void CodeModule::ProcIndex::splice(std::size_t at, std::size_t removed, std::size_t inserted) {
    const auto pos = info.begin() + static_cast<std::ptrdiff_t>(at);
    if (removed == inserted) {
        std::fill(pos, pos + static_cast<std::ptrdiff_t>(inserted), LineInfo{});
    } else {
        info.erase(pos, pos + static_cast<std::ptrdiff_t>(removed));
        info.insert(info.begin() + static_cast<std::ptrdiff_t>(at), inserted, LineInfo{});
    }
    // Lines around the edit keep their classes: rebuild() notices a logical line whose extent or
    // continuation lines changed. The line after the edit follows another line now; were it a
    // continuation line, it could come under a first line that keeps its old extent (a deletion
    // that brings one declaration's second line under another's first), so it is read again.
    for (std::size_t i = at; i < at + inserted; ++i) info[i].cont = detail::endsWithContinuation(lines[i]);
    if (at + inserted < info.size()) info[at + inserted].state = State::Unclassified;
    dirty = true;
}

void CodeModule::ProcIndex::classify() {
    const std::size_t n = lines.size();
    std::string joined;
    std::vector<std::size_t> partAt;  // where each physical line starts in `joined`
    for (std::size_t s = 0; s < n;) {
        std::size_t e = s;
        while (e + 1 < n && info[e].cont) ++e;
        const uint32_t count = static_cast<uint32_t>(e - s + 1);

        // Classify again unless this logical line was classified as it stands: first line and
        // continuation lines unchanged since (an edit leaves its new lines Unclassified, and a line
        // that moves into or out of a continuation changes state or the line count).
        LineInfo& li = info[s];
        bool fresh = li.state != State::Start || li.lines != count;
        for (std::size_t i = s + 1; !fresh && i <= e; ++i) fresh = info[i].state != State::Continuation;
        if (fresh) {
            detail::Statement st;
            std::size_t nameLine = 0, nameAt = 0;
            if (count == 1) {
                st = detail::classifyStatement(lines[s]);
                nameAt = st.nameAt;
            } else {
                // Join the continued physical lines, each without its " _" mark.
                joined.clear();
                partAt.clear();
                for (std::size_t i = s; i <= e; ++i) {
                    std::string_view part = lines[i];
                    if (i < e) {
                        std::size_t k = part.size();
                        while (k > 0 && (part[k - 1] == ' ' || part[k - 1] == '\t')) --k;
                        part = part.substr(0, k - 1);
                    }
                    partAt.push_back(joined.size());
                    joined.append(part);
                    if (i < e) joined.push_back(' ');
                }
                st = detail::classifyStatement(joined);
                // A name never spans a line break, so it lies within one part.
                while (nameLine + 1 < partAt.size() && partAt[nameLine + 1] <= st.nameAt) ++nameLine;
                nameAt = st.nameAt - partAt[nameLine];
            }
            li.state = State::Start;
            li.lines = count;
            li.cls = st.cls;
            li.kind = static_cast<uint8_t>(st.kind);
            li.endsOnSameLine = st.endsOnSameLine;
            // VBA allows 24 continuations, so a name more than 255 lines down is no declaration's.
            if (st.cls == LineClass::ProcStart && nameLine > 255) li.cls = LineClass::Declaration;
            li.nameLine = static_cast<uint8_t>(nameLine);
            li.nameAt = static_cast<uint32_t>(nameAt);
            li.nameLength = static_cast<uint16_t>(std::min<std::size_t>(st.nameLength, 0xFFFF));
            for (std::size_t i = s + 1; i <= e; ++i) info[i].state = State::Continuation;
        }
        s = e + 1;
    }
}

std::size_t CodeModule::ProcIndex::blockEnd(std::size_t at) const {
    // A Type or Enum runs to its End; what lies between are its members, whatever they look like.
    // A block without its End (code being typed) stops before the first procedure in it or,
    // without one, before the next End of a procedure or the next block: those are no members.
    std::size_t firstHeader = 0;
    std::size_t s = at + info[at].lines;
    for (; s < lines.size(); s += info[s].lines) {
        const LineClass cls = info[s].cls;
        if (cls == LineClass::BlockEnd) return s + info[s].lines;
        if (cls == LineClass::ProcEnd || cls == LineClass::BlockStart) break;
        if (cls == LineClass::ProcStart && firstHeader == 0) firstHeader = s;
    }
    return firstHeader ? firstHeader : s;
}

void CodeModule::ProcIndex::rebuild() {
    classify();
    const std::size_t n = lines.size();
    procs.clear();
    m_tableValid = false;
    declarationLines = 0;

    long open = -1;             // procs index of a procedure whose End has not been seen yet
    std::size_t inBlockTo = 0;  // lines before it are members of a Type or Enum block
    for (std::size_t s = 0; s < n; s += info[s].lines) {
        const LineInfo& li = info[s];
        LineClass cls = li.cls;
        if (s < inBlockTo) {
            if (cls != LineClass::Trivia) cls = LineClass::Declaration;
        } else if (cls == LineClass::BlockStart) {
            inBlockTo = blockEnd(s);
            cls = LineClass::Declaration;
        } else if (cls == LineClass::BlockEnd) {
            cls = LineClass::Declaration;
        }

        const long first = static_cast<long>(s) + 1;  // 1-based
        const long last = first + static_cast<long>(li.lines) - 1;
        switch (cls) {
            case LineClass::Trivia:
            case LineClass::BlockStart:
            case LineClass::BlockEnd:
                break;
            case LineClass::Declaration:
                if (procs.empty()) declarationLines = last;
                break;
            case LineClass::ProcStart: {
                const auto nameLine = static_cast<uint32_t>(s) + li.nameLine;
                if (open >= 0) {
                    ProcEntry& o = procs[static_cast<std::size_t>(open)];
                    std::string_view name = std::string_view(lines[nameLine]).substr(li.nameAt, li.nameLength);
                    if (o.kind == li.kind && sameName(nameOf(o), name)) {
                        // The same procedure declared again before its End: the branches of an
                        // "#If VBA7 Then ... #Else ... #End If" around its header. One procedure,
                        // named by its first declaration.
                        o.end = last;
                        if (li.endsOnSameLine) open = -1;
                        break;
                    }
                    // A procedure without its End (code being typed) ends where the next one starts.
                    o.end = first - 1;
                }
                ProcEntry entry;
                entry.kind = li.kind;
                entry.body = first;
                entry.start = procs.empty() ? declarationLines + 1 : procs.back().end + 1;
                entry.end = last;
                entry.nameLine = nameLine;
                entry.nameAt = li.nameAt;
                entry.nameLength = li.nameLength;
                procs.push_back(entry);
                open = li.endsOnSameLine ? -1 : static_cast<long>(procs.size()) - 1;
                break;
            }
            case LineClass::ProcEnd:
                if (open >= 0) {
                    procs[static_cast<std::size_t>(open)].end = last;
                    open = -1;
                }
                break;
        }
    }
    // The last procedure's span runs to the end of the module.
    if (!procs.empty()) procs.back().end = static_cast<long>(n);
    dirty = false;
}

const CodeModule::ProcEntry* CodeModule::ProcIndex::find(std::string_view name, long kind) {
    if (kind < vbext_pk_Proc || kind > vbext_pk_Get || procs.empty()) return nullptr;
    const std::size_t mask = [&] {
        std::size_t size = 16;
        while (size < procs.size() * 2) size *= 2;
        return size - 1;
    }();
    if (!m_tableValid) {
        // Duplicates (code being typed) keep the first procedure of the name.
        m_table.assign(mask + 1, 0);
        for (std::size_t i = 0; i < procs.size(); ++i) {
            std::size_t slot = hashName(nameOf(procs[i]), procs[i].kind) & mask;
            for (;; slot = (slot + 1) & mask) {
                int32_t at = m_table[slot];
                if (at == 0) {
                    m_table[slot] = static_cast<int32_t>(i) + 1;
                    break;
                }
                const ProcEntry& other = procs[static_cast<std::size_t>(at - 1)];
                if (other.kind == procs[i].kind && sameName(nameOf(other), nameOf(procs[i]))) break;
            }
        }
        m_tableValid = true;
    }
    for (std::size_t slot = hashName(name, kind) & mask;; slot = (slot + 1) & mask) {
        int32_t at = m_table[slot];
        if (at == 0) return nullptr;
        const ProcEntry& p = procs[static_cast<std::size_t>(at - 1)];
        if (p.kind == kind && sameName(nameOf(p), name)) return &p;
    }
}

long CodeModule::ProcIndex::procOfLine(long line) const {
    if (procs.empty() || line < procs.front().start) return -1;
    auto it =
        std::upper_bound(procs.begin(), procs.end(), line, [](long l, const ProcEntry& p) { return l < p.start; });
    return static_cast<long>(it - procs.begin()) - 1;
}

}  // namespace vbide
