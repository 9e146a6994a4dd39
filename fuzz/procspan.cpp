// The lines a whole procedure takes when it is removed (procOwnLines, for the
// Code Explorer's Remove and the HTML page) and the declarations section's own
// lines (linesOwned), over a module of arbitrary text.
//
// Input: the module's code.
//
// Invariants, for each procedure of the module's index (and the declarations
// section):
//  - the runs lie within the editor's span of the procedure (ProcStartLine to
//    ProcStartLine + ProcCountLines - 1), are not empty, do not overlap and
//    come the last run first;
//  - deleting them (linesDelete, as Remove does) takes those lines and no
//    other, and runsText is their text;
//  - a procedure's header (its declaration line with its continuation lines)
//    is deleted: a procedure whose name and kind the module held once is gone;
//  - no statement continued over several lines is cut;
//  - an #If, #ElseIf, #Else or #End If line goes only with the whole block
//    from its #If to its #End If, so the directives that pair no other are
//    the same before and after.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vbide/CodeModule.h"
#include "src/model/ProcSpan.h"
#include "src/model/modelText.h"

namespace {

using quorvix::procSpan::LineRun;
using qvfuzz::check;

enum class PsDirective { None, If, Else, EndIf };

// The statements of a module's lines: where each line's statement starts
// (a line continued from the one above belongs to that one's statement), and
// which conditional-compilation directive the statement is. "#End If",
// "#EndIf" and "# If" are read alike; a comment or code line is none.
struct PsStatements {
    std::vector<long> startOf;  // 0-based index of the statement's first line, per line
    std::vector<PsDirective> directive;

    explicit PsStatements(const std::vector<std::string>& lines) {
        bool continued = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (continued) {
                startOf.push_back(startOf.back());
                directive.push_back(directive.back());
            } else {
                startOf.push_back(static_cast<long>(i));
                directive.push_back(directiveOf(lines[i]));
            }
            continued = quorvix::modelText::endsInContinuation(lines[i]);
        }
    }

    static PsDirective directiveOf(std::string_view line) {
        std::string t = quorvix::modelText::blankTrimmed(line);
        if (t.empty() || t.front() != '#') return PsDirective::None;
        const std::string word = quorvix::modelText::blankTrimmed(std::string_view(t).substr(1));
        std::string_view w = word;
        std::size_t n = 0;
        while (n < w.size() && quorvix::modelText::isNameByte(w[n])) ++n;
        w = w.substr(0, n);
        using quorvix::modelText::equalsNoCase;
        if (equalsNoCase(w, "If")) return PsDirective::If;
        if (equalsNoCase(w, "ElseIf") || equalsNoCase(w, "Else")) return PsDirective::Else;
        if (equalsNoCase(w, "EndIf") || equalsNoCase(w, "End")) return PsDirective::EndIf;
        return PsDirective::None;
    }
};

// The directive statements of the module paired the way VBA nests them: for
// each directive statement (by its first line) the #If that opens its block
// and that block's #End If, or -1 when it pairs with none (an #End If or
// #Else of no open #If, an #If never closed).
struct PsBlocks {
    std::vector<long> opener, closer;  // per line, for the first line of a directive statement
    long unpaired = 0;

    PsBlocks(const PsStatements& st, const std::vector<bool>& present) {
        const std::size_t n = st.startOf.size();
        opener.assign(n, -1);
        closer.assign(n, -1);
        struct Open {
            long ifLine;
            std::vector<long> members;
        };
        std::vector<Open> open;
        for (std::size_t i = 0; i < n; ++i) {
            if (!present[i] || st.startOf[i] != static_cast<long>(i)) continue;
            const long line = static_cast<long>(i);
            switch (st.directive[i]) {
                case PsDirective::None:
                    break;
                case PsDirective::If:
                    open.push_back({line, {line}});
                    break;
                case PsDirective::Else:
                    if (open.empty()) {
                        ++unpaired;
                    } else {
                        open.back().members.push_back(line);
                    }
                    break;
                case PsDirective::EndIf:
                    if (open.empty()) {
                        ++unpaired;
                        break;
                    }
                    open.back().members.push_back(line);
                    for (long m : open.back().members) {
                        opener[static_cast<std::size_t>(m)] = open.back().ifLine;
                        closer[static_cast<std::size_t>(m)] = line;
                    }
                    open.pop_back();
                    break;
            }
        }
        unpaired += static_cast<long>(open.size());
    }
};

// Checks the runs taken from the lines first..last of the module: in order,
// within those lines, deleted they take just their lines, and what they take
// cuts no statement and no #If block.
void psCheckRuns(const std::string& text, const vbide::CodeModule& module, const std::vector<LineRun>& runs, long first,
                 long last, const char* whose) {
    const std::vector<std::string>& lines = module.lineVector();
    const std::size_t n = lines.size();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const LineRun& r = runs[i];
        check(r.count >= 1, "a run holds a line", whose);
        check(r.start >= first && r.start + r.count - 1 <= last, "a run lies within the span", whose);
        if (i > 0) check(r.start + r.count <= runs[i - 1].start, "the runs come the last first, apart", whose);
    }
    std::vector<bool> deleted(n, false);
    for (const LineRun& r : runs)
        for (long l = r.start; l < r.start + r.count; ++l) deleted[static_cast<std::size_t>(l - 1)] = true;

    // Deleted as Remove deletes them, the runs take their lines and no other.
    vbide::CodeModule copy(text);
    quorvix::procSpan::linesDelete(copy, runs);
    std::vector<std::string> expected;
    std::string taken;
    bool anyTaken = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!deleted[i]) {
            expected.push_back(lines[i]);
            continue;
        }
        if (anyTaken) taken += "\r\n";
        taken += lines[i];
        anyTaken = true;
    }
    check(copy.lineVector() == expected, "deleting the runs takes their lines and no other", whose);
    const std::string shown = quorvix::procSpan::runsText(module, runs);
    if (shown != taken)
        qvfuzz::violated("runsText is the text of the runs",
                         std::string(whose) + "\n" + shown + "\n--- taken:\n" + taken);

    const PsStatements st(lines);
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (st.startOf[i + 1] == st.startOf[i])
            check(deleted[i] == deleted[i + 1], "a continued statement is taken whole or not at all", whose);

    const std::vector<bool> all(n, true);
    const PsBlocks before(st, all);
    for (std::size_t i = 0; i < n; ++i) {
        if (!deleted[i] || st.directive[i] == PsDirective::None) continue;
        const std::size_t s = static_cast<std::size_t>(st.startOf[i]);
        check(before.opener[s] >= 0, "a directive that pairs with none stays", whose);
        for (long l = before.opener[s]; l <= before.closer[s]; ++l)
            check(deleted[static_cast<std::size_t>(l)], "a directive goes only with its whole #If block", whose);
    }
    std::vector<bool> kept(n);
    for (std::size_t i = 0; i < n; ++i) kept[i] = !deleted[i];
    check(PsBlocks(st, kept).unpaired == before.unpaired, "the directives left pair as they did", whose);
}

struct PsProc {
    std::string name;
    long kind = 0;
    long start = 0, end = 0;  // its span
    bool twice = false;       // the index holds another procedure of the name and kind
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = qvfuzz::bytes(data, size);
    const vbide::CodeModule module(text);
    const long count = module.CountOfLines();

    // The procedures of the index, each name and kind once (a name given
    // twice finds its first procedure); a line of that name outside the
    // first one's span is in another procedure of the same name.
    std::vector<PsProc> procs;
    for (long line = 1; line <= count; ++line) {
        long kind = 0;
        const std::string name = module.ProcOfLine(line, kind);
        if (name.empty()) continue;
        PsProc* known = nullptr;
        for (PsProc& p : procs)
            if (p.kind == kind && vb::textEquals(p.name, name)) known = &p;
        if (known == nullptr) {
            const long start = module.ProcStartLine(name, kind);
            procs.push_back({name, kind, start, start + module.ProcCountLines(name, kind) - 1, false});
        } else if (line < known->start || line > known->end) {
            known->twice = true;
        }
    }

    const long declarations = module.CountOfDeclarationLines();
    psCheckRuns(text, module, quorvix::procSpan::linesOwned(module, 1, declarations), 1, declarations,
                "(declarations)");

    for (const PsProc& p : procs) {
        const long body = module.ProcBodyLine(p.name, p.kind);
        const std::vector<LineRun> runs = quorvix::procSpan::procOwnLines(module, p.name, p.kind);
        psCheckRuns(text, module, runs, p.start, p.end, p.name.c_str());

        // The header, its continuation lines included, goes.
        long headerEnd = body;
        while (headerEnd < count &&
               quorvix::modelText::endsInContinuation(module.lineVector()[static_cast<std::size_t>(headerEnd - 1)]))
            ++headerEnd;
        for (long l = body; l <= headerEnd; ++l) {
            bool taken = false;
            for (const LineRun& r : runs) taken = taken || (l >= r.start && l < r.start + r.count);
            check(taken, "the header goes", p.name);
        }
        if (p.twice) continue;
        vbide::CodeModule copy(text);
        quorvix::procSpan::linesDelete(copy, runs);
        bool gone = false;
        try {
            copy.ProcStartLine(p.name, p.kind);
        } catch (const vb::Error& e) {
            gone = e.Number() == vbide::errProcNotDefined;
        }
        check(gone, "the procedure is gone from the module", p.name);
    }
    return 0;
}
