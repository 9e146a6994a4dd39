#include "platform/vbide/ProcIndex.h"

#include <algorithm>

#include "platform/vb/Encoding.h"
#include "platform/vb/Lexer.h"
#include "platform/vb/ReservedWords.h"
#include "platform/vbide/VBProject.h"

namespace vbide::detail {
namespace {

using vb::lex::Kind;

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

bool iequals(std::string_view a, std::string_view b) {
    return vb::textEquals(a, b);
}

// A cursor over the tokens of one logical line (VBA's lexer), continuations passed over.
struct Cursor {
    std::string_view s;
    vb::lex::Lexer lx;
    vb::lex::Token t;

    explicit Cursor(std::string_view text) : s(text), lx(text) { advance(); }
    void advance() {
        do t = lx.next();
        while (t.kind == Kind::Continuation);
    }
    bool atEnd() const { return t.kind == Kind::End || t.kind == Kind::Comment || t.kind == Kind::LineBreak; }
    // Whether the token is this keyword (a whole word, any letter case, no type character).
    // Keywords are ASCII: a word holding any other character is none of them.
    bool is(std::string_view keyword) const {
        if (t.kind != Kind::Word || t.length != keyword.size()) return false;
        for (std::size_t i = 0; i < keyword.size(); ++i) {
            const char c = s[t.at + i], k = keyword[i];
            if (c != k && (c ^ 0x20) != k) return false;
        }
        return true;
    }
    // A name: a word without its type character, or a bracketed name's text; "" for any other token.
    std::string_view name() const {
        if (t.kind == Kind::Word) return vb::lex::nameOf(s, t);
        if (t.kind == Kind::Bracketed && !t.unclosed) return s.substr(t.at + 1, t.length - 2);
        return {};
    }
};

// What an "End" statement at the cursor closes: the word after it ("Sub", "Type" ...), or ""
// when the cursor is at no such statement. The cursor moves past both.
std::string_view endOf(Cursor& cur) {
    if (!cur.is("End")) return {};
    cur.advance();
    if (cur.t.kind != Kind::Word || cur.t.typeChar) return {};
    std::string_view what = cur.t.text(cur.s);
    cur.advance();
    return what;
}

bool isProcWord(std::string_view w) {
    return iequals(w, "Sub") || iequals(w, "Function") || iequals(w, "Property");
}

// Skips a line number or a label ("10 ", "Retry: ") at the start of a statement.
void skipLabel(Cursor& cur) {
    if (cur.t.kind == Kind::Number && !cur.t.typeChar && cur.s[cur.t.at] != '&' && cur.s[cur.t.at] != '.') {
        cur.advance();
        if (cur.t.kind == Kind::Separator) cur.advance();
        return;
    }
    // A name and straight behind it the ":" that is no ":=".
    const std::size_t after = cur.t.end();
    if (cur.t.kind == Kind::Word && !cur.t.typeChar && after < cur.s.size() && cur.s[after] == ':' &&
        (after + 1 >= cur.s.size() || cur.s[after + 1] != '=')) {
        cur.advance();
        cur.advance();
    }
}

// Whether a later statement of the line (after a ':' separator) is the procedure's End.
bool hasInlineEnd(Cursor cur) {
    while (!cur.atEnd()) {
        if (cur.t.kind == Kind::Separator) {
            cur.advance();
            if (isProcWord(endOf(cur))) return true;
            continue;
        }
        cur.advance();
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
    Cursor cur(text);
    if (cur.atEnd()) return st;  // blank or comment

    if (cur.t.kind == Kind::Punct && text[cur.t.at] == '#') {
        // Conditional compilation. "#Const" and an opening "#If" directly above a procedure go
        // with it, as its leading comments do; "#End If" closes a block and so ends whatever it
        // wraps (in the declarations section, the declarations).
        cur.advance();
        if (cur.is("End")) st.cls = LineClass::Declaration;
        return st;
    }

    skipLabel(cur);
    st.cls = LineClass::Declaration;
    if (cur.atEnd()) return st;  // a label alone

    bool modified = false;
    while (cur.is("Public") || cur.is("Private") || cur.is("Friend") || cur.is("Global") || cur.is("Static")) {
        modified = true;
        cur.advance();
    }

    long kind = -1;
    if (cur.is("Sub") || cur.is("Function")) {
        kind = vbext_pk_Proc;
    } else if (cur.is("Property")) {
        cur.advance();
        if (cur.is("Get"))
            kind = vbext_pk_Get;
        else if (cur.is("Let"))
            kind = vbext_pk_Let;
        else if (cur.is("Set"))
            kind = vbext_pk_Set;
    } else if (!modified && cur.is("End")) {
        std::string_view what = endOf(cur);
        if (isProcWord(what))
            st.cls = LineClass::ProcEnd;
        else if (iequals(what, "Type") || iequals(what, "Enum"))
            st.cls = LineClass::BlockEnd;
        return st;
    } else if (cur.is("Type") || cur.is("Enum")) {
        // A member named like the statement ("Type As String" in a Type) opens nothing.
        cur.advance();
        std::string_view name = cur.name();
        if (!name.empty() && !vb::isReservedWord(name)) st.cls = LineClass::BlockStart;
        return st;
    }
    if (kind < 0) return st;
    cur.advance();

    // A keyword names no procedure: "sUB As Long" and "Function As String" are members of a Type
    // that the editor left in the case they were typed in.
    std::string_view name = cur.name();
    if (name.empty() || vb::isReservedWord(name)) return st;
    st.cls = LineClass::ProcStart;
    st.kind = kind;
    st.nameAt = static_cast<std::size_t>(name.data() - text.data());
    st.nameLength = name.size();
    cur.advance();
    st.endsOnSameLine = hasInlineEnd(cur);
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
