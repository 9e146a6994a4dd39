// The procedure index of a code module over arbitrary text, and kept up to
// date through edits.
//
// Input: module text, then (after a NUL) an edit script: each edit inserts,
// deletes or replaces lines with pieces of the text.
//
// Invariants, after the text is loaded and after every edit:
//  - the spans: the declarations section, then each procedure's span from its
//    start line to its last line, one after the other to the module's end;
//    a procedure's declaration line lies in its span and holds its name;
//  - ProcOfLine names, for every line, the procedure whose span holds it, and
//    that procedure is found by name with the same span;
//  - the index kept up to date through the edits is the index a module made
//    from the same text has.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vbide/CodeModule.h"

namespace {

using qvfuzz::check;

struct Span {
    std::string name;
    long kind = 0;
    long start = 0, body = 0, count = 0;
    bool operator==(const Span&) const = default;
};

struct Index {
    long declarationLines = 0;
    std::vector<Span> procs;  // in line order
    bool operator==(const Index&) const = default;
};

bool sameText(const std::string& a, const std::string& b) {
    return vb::toLowerText(a) == vb::toLowerText(b);
}

// Reads the index through the module's members, checking how the spans fit.
Index readIndex(const vbide::CodeModule& m) {
    Index ix;
    const long lines = m.CountOfLines();
    ix.declarationLines = m.CountOfDeclarationLines();
    check(ix.declarationLines >= 0 && ix.declarationLines <= lines, "the declarations section lies in the module");
    long expectedStart = ix.declarationLines + 1;
    for (long line = 1; line <= lines; ++line) {
        long kind = -1;
        std::string name = m.ProcOfLine(line, kind);
        if (name.empty()) {
            check(ix.procs.empty(), "no line after a procedure's span belongs to the declarations section");
            check(kind == vbide::vbext_pk_Proc, "the declarations section has kind 0");
            continue;
        }
        if (!ix.procs.empty() && ix.procs.back().name == name && ix.procs.back().kind == kind &&
            line < ix.procs.back().start + ix.procs.back().count)
            continue;  // still in the span
        check(line == expectedStart, "a procedure's span starts right after the one above it");
        check(kind >= vbide::vbext_pk_Proc && kind <= vbide::vbext_pk_Get, "a procedure's kind is a vbext_ProcKind");
        Span s;
        s.name = name;
        s.kind = kind;
        // A name given twice (code being typed) finds its first procedure.
        bool duplicate = false;
        for (const auto& p : ix.procs) duplicate = duplicate || (p.kind == kind && sameText(p.name, name));
        s.start = line;
        if (!duplicate) {
            check(m.ProcStartLine(name, kind) == line, "ProcStartLine is where ProcOfLine starts the span");
            s.body = m.ProcBodyLine(name, kind);
            s.count = m.ProcCountLines(name, kind);
            check(s.count >= 1 && s.start + s.count - 1 <= lines, "a span lies in the module");
            check(s.body >= s.start && s.body < s.start + s.count, "the declaration lies in its span");
            // The name stands on the declaration line or a continuation of it.
            bool found = false;
            for (long l = s.body; l < s.start + s.count && !found; ++l) {
                found = m.Lines(l, 1).find(name) != std::string::npos;
                if (!found && l > s.body + 255) break;
            }
            check(found, "the procedure's name stands in its declaration", name);
        } else {
            // Its span runs to where ProcOfLine leaves it.
            long end = line;
            long k = 0;
            while (end < lines && m.ProcOfLine(end + 1, k) == name && k == kind) ++end;
            s.count = end - line + 1;
        }
        expectedStart = s.start + s.count;
        ix.procs.push_back(s);
    }
    if (!ix.procs.empty()) check(expectedStart == lines + 1, "the last span runs to the module's end");
    return ix;
}

std::string shown(const Index& ix) {
    std::string out = "declarations " + std::to_string(ix.declarationLines) + "\n";
    for (const auto& p : ix.procs)
        out += p.name + " kind " + std::to_string(p.kind) + " start " + std::to_string(p.start) + " body " +
               std::to_string(p.body) + " lines " + std::to_string(p.count) + "\n";
    return out;
}

Index freshIndex(const vbide::CodeModule& m) {
    vbide::CodeModule fresh;
    if (m.CountOfLines() > 0) fresh.InsertLines(1, m.text());
    return readIndex(fresh);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto in = qvfuzz::splitAtNul(data, size);
    vbide::CodeModule m(in.text);
    Index before = readIndex(m);
    check(before == freshIndex(m), "the index of text loaded whole is the index of the same text inserted");

    // Each edit takes a piece of the text as its new lines.
    FuzzedDataProvider steer(reinterpret_cast<const uint8_t*>(in.steering.data()), in.steering.size());
    const std::string& text = in.text;
    for (int edits = 0; edits < 16 && steer.remaining_bytes() > 0; ++edits) {
        const long lines = m.CountOfLines();
        const int op = steer.ConsumeIntegralInRange(0, 3);
        const long line = steer.ConsumeIntegralInRange<long>(1, lines + 1);
        std::size_t from = text.empty() ? 0 : steer.ConsumeIntegralInRange<std::size_t>(0, text.size() - 1);
        std::size_t length = steer.ConsumeIntegralInRange<std::size_t>(0, 200);
        std::string piece = text.substr(from, length);
        if (std::getenv("QVFUZZ_TRACE"))
            std::fprintf(stderr, "edit %d at line %ld of %ld: [%s]\n", op, line, lines, piece.c_str());
        try {
            switch (op) {
                case 0:
                    m.InsertLines(line, piece);
                    break;
                case 1:
                    if (line <= lines) m.DeleteLines(line, steer.ConsumeIntegralInRange<long>(0, 8));
                    break;
                case 2:
                    if (line <= lines) m.ReplaceLine(line, piece);
                    break;
                default:
                    m.AddFromString(piece);
                    break;
            }
        } catch (const vb::Error& e) {
            qvfuzz::violated("an edit inside the module raised", e.Description());
        }
        Index now = readIndex(m);
        Index fresh = freshIndex(m);
        check(now == fresh, "the index kept through edits is the index of the text as it now is",
              m.text() + "\n---- kept:\n" + shown(now) + "---- made afresh:\n" + shown(fresh));
    }
    return 0;
}
