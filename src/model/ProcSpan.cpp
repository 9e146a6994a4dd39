#include "src/model/ProcSpan.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/vbide/CodeModule.h"
#include "src/model/modelText.h"

namespace quorvix::procSpan {

namespace {

enum class SpanLine {
    Blank,
    Comment,
    Code,
    IfLine,          // #If
    ElseLine,        // #ElseIf, #Else
    EndIfLine,       // #End If
    OtherDirective,  // #Const and the like
};

bool spanIsDirective(SpanLine c) {
    return c == SpanLine::IfLine || c == SpanLine::ElseLine || c == SpanLine::EndIfLine ||
           c == SpanLine::OtherDirective;
}

std::string_view spanTrimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// What a line that starts a statement is.
SpanLine spanClassify(std::string_view line) {
    std::string_view t = spanTrimmed(line);
    if (t.empty()) return SpanLine::Blank;
    if (t.front() == '\'') return SpanLine::Comment;
    if (modelText::startsWithNoCase(t, "Rem") && (t.size() == 3 || !modelText::isNameByte(t[3])))
        return SpanLine::Comment;
    if (t.front() != '#') return SpanLine::Code;
    t.remove_prefix(1);
    t = spanTrimmed(t);
    std::size_t n = 0;
    while (n < t.size() && modelText::isNameByte(t[n])) ++n;
    const std::string_view word = t.substr(0, n);
    if (modelText::equalsNoCase(word, "If")) return SpanLine::IfLine;
    if (modelText::equalsNoCase(word, "ElseIf") || modelText::equalsNoCase(word, "Else")) return SpanLine::ElseLine;
    if (modelText::equalsNoCase(word, "End") || modelText::equalsNoCase(word, "EndIf")) return SpanLine::EndIfLine;
    return SpanLine::OtherDirective;
}

// The lines from `from` to `to` (1-based) of a module, each with what it is;
// a continuation line is what the line that starts its statement is.
class SpanLines {
public:
    SpanLines(const vbide::CodeModule& module, long from, long to) : m_from(from) {
        const long count = std::max(0L, to - from + 1);
        if (count == 0) return;
        const auto& lines = module.lineVector();
        bool continued = false;
        for (long i = 0; i < count; ++i) {
            const std::string_view line = lines.at(static_cast<std::size_t>(from - 1 + i));
            m_classes.push_back(continued && !m_classes.empty() ? m_classes.back() : spanClassify(line));
            m_continues.push_back(continued);
            continued = modelText::endsInContinuation(line);
        }
    }
    SpanLine at(long line) const { return m_classes[static_cast<std::size_t>(line - m_from)]; }
    // Whether the line goes on from the one above (a statement's second or later line).
    bool continuation(long line) const { return m_continues[static_cast<std::size_t>(line - m_from)]; }
    // The last line of the statement that starts at `line`, not past `last`.
    long statementEnd(long line, long last) const {
        while (line < last && continuation(line + 1)) ++line;
        return line;
    }
    long from() const { return m_from; }
    long to() const { return m_from + static_cast<long>(m_classes.size()) - 1; }

private:
    long m_from;
    std::vector<SpanLine> m_classes;
    std::vector<bool> m_continues;
};

// The runs of the lines from first to last that go, the last run first: all
// but the conditional-compilation lines outside a whole #If block among them.
// withConsts: a "#Const" goes in any case (what a page shows of the code).
std::vector<LineRun> spanOwnedRuns(const SpanLines& lines, long first, long last, bool withConsts = false) {
    if (last < first) return {};
    const std::size_t n = static_cast<std::size_t>(last - first + 1);
    std::vector<bool> goes(n, true);
    // Each directive line under the innermost #If open at it (or none); a
    // block's lines go only once its #End If closes it among these lines.
    // A directive continued over lines ("#If VBA7 _" / "Then") goes or stays whole.
    struct Directive {
        std::size_t from, to;
    };
    auto mark = [&](const Directive& d, bool go) {
        for (std::size_t k = d.from; k <= d.to; ++k) goes[k] = go;
    };
    struct Open {
        std::vector<Directive> directives;  // its #If, #Else lines and the #Const lines inside it
    };
    std::vector<Open> open;
    for (long line = first; line <= last; ++line) {
        const SpanLine c = lines.at(line);
        if (!spanIsDirective(c) || lines.continuation(line)) continue;
        const Directive d{static_cast<std::size_t>(line - first),
                          static_cast<std::size_t>(lines.statementEnd(line, last) - first)};
        mark(d, false);
        if (c == SpanLine::IfLine) {
            open.push_back({{d}});
        } else if (c == SpanLine::EndIfLine) {
            if (open.empty()) continue;  // closes a block opened above: stays
            mark(d, true);
            for (const Directive& each : open.back().directives) mark(each, true);
            open.pop_back();
        } else if (withConsts && c == SpanLine::OtherDirective) {
            mark(d, true);
        } else if (!open.empty()) {
            open.back().directives.push_back(d);
        }
    }
    std::vector<LineRun> runs;
    for (std::size_t k = 0; k < n;) {
        if (!goes[k]) {
            ++k;
            continue;
        }
        std::size_t e = k;
        while (e < n && goes[e]) ++e;
        runs.push_back({first + static_cast<long>(k), static_cast<long>(e - k)});
        k = e;
    }
    std::reverse(runs.begin(), runs.end());
    return runs;
}

// Up over the blank and comment lines directly above `line`, not above `top`.
long spanCommentsAbove(const SpanLines& lines, long line, long top) {
    while (line - 1 >= top) {
        const SpanLine c = lines.at(line - 1);
        if (c != SpanLine::Blank && c != SpanLine::Comment) break;
        --line;
    }
    return line;
}

// withCommentsAbove: the comment and blank lines directly above the header
// (or above the #If block that holds its headers) go too, as Remove takes
// them; a page of the procedure's code begins at its declaration.
std::vector<LineRun> procLines(const vbide::CodeModule& module, const std::string& procName, long procKind,
                               bool withConsts, bool withCommentsAbove = true) {
    const long spanStart = module.ProcStartLine(procName, procKind);
    const long spanEnd = spanStart + module.ProcCountLines(procName, procKind) - 1;
    const long body = module.ProcBodyLine(procName, procKind);
    const SpanLines lines(module, spanStart, spanEnd);

    // The End line: the last line of the span that is no blank, comment or
    // directive (the last procedure's span runs to the end of the module).
    long last = spanEnd;
    while (last > body && (lines.at(last) == SpanLine::Blank || lines.at(last) == SpanLine::Comment ||
                           spanIsDirective(lines.at(last))))
        --last;

    long first = withCommentsAbove ? spanCommentsAbove(lines, body, spanStart) : body;
    // An #If above the header whose block ends inside the procedure holds its
    // headers (one declared in each branch): the block is the procedure's.
    std::vector<long> open;
    long wrapping = first;
    for (long line = spanStart; line <= last; ++line) {
        if (lines.continuation(line)) continue;
        const SpanLine c = lines.at(line);
        if (c == SpanLine::IfLine) {
            open.push_back(line);
        } else if (c == SpanLine::EndIfLine && !open.empty()) {
            if (open.back() < first && line >= first) wrapping = std::min(wrapping, open.back());
            open.pop_back();
        }
    }
    if (wrapping < first) first = withCommentsAbove ? spanCommentsAbove(lines, wrapping, spanStart) : wrapping;
    return spanOwnedRuns(lines, first, last, withConsts);
}

}  // namespace

std::vector<LineRun> procOwnLines(const vbide::CodeModule& module, const std::string& procName, long procKind) {
    return procLines(module, procName, procKind, false);
}

std::vector<LineRun> linesOwned(const vbide::CodeModule& module, long first, long last) {
    if (last < first) return {};
    return spanOwnedRuns(SpanLines(module, first, last), first, last);
}

std::vector<LineRun> itemOwnLines(const vbide::CodeModule& module, const std::string& procName, long procKind) {
    return procName.empty() ? linesOwned(module, 1, module.CountOfDeclarationLines())
                            : procOwnLines(module, procName, procKind);
}

std::vector<LineRun> itemShownLines(const vbide::CodeModule& module, const std::string& procName, long procKind) {
    if (!procName.empty()) return procLines(module, procName, procKind, true, false);
    // The declarations run down to the first procedure's own lines: the
    // editor ends them at their last declaration, but "#Const" lines below it
    // (and the blank and comment lines between) are theirs too, and no
    // procedure's. Without a procedure, the module's lines are all theirs.
    long last = module.CountOfDeclarationLines();
    const long count = module.CountOfLines();
    if (last < count) {
        long kind = 0;
        const std::string first = module.ProcOfLine(last + 1, kind);
        if (first.empty()) {
            last = count;
        } else {
            const auto own = procLines(module, first, kind, true);
            if (!own.empty()) last = std::max(last, own.back().start - 1);
        }
    }
    if (last < 1) return {};
    // Every one of them, from line 1: an "#If FEAT Then" whose "#End If"
    // stands below them (around the procedures too) is what makes the
    // declarations below it conditional, and stays on their page.
    return {LineRun{1, last}};
}

void linesDelete(vbide::CodeModule& module, const std::vector<LineRun>& runs) {
    for (const LineRun& run : runs) module.DeleteLines(run.start, run.count);
}

std::string runsText(const vbide::CodeModule& module, const std::vector<LineRun>& runs) {
    std::string text;
    bool any = false;  // a first run of one blank line is "" and still a line
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        if (run->count < 1) continue;
        if (any) text += "\r\n";
        text += module.Lines(run->start, run->count);
        any = true;
    }
    return text;
}

}  // namespace quorvix::procSpan
