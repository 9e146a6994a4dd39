#pragma once

// Internal to the code module: how a line of VBA is classified for the procedure index, and the
// index itself. Not for use outside CodeModule*.cpp.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vbide/CodeModule.h"

namespace vbide::detail {

// What a logical line (a statement line with its " _" continuations joined) means to the index.
enum class LineClass : uint8_t {
    Trivia,       // blank, comment, Rem, #If/#Else/#ElseIf/#Const: goes with the procedure below it
    Declaration,  // any other statement (Option, Dim, Declare, #End If ...; code inside procedures)
    ProcStart,    // Sub / Function / Property Get|Let|Set, named by a word that is no keyword
    ProcEnd,      // End Sub / End Function / End Property
    BlockStart,   // Type / Enum: its members follow, up to its End
    BlockEnd,     // End Type / End Enum
};

struct Statement {
    LineClass cls = LineClass::Trivia;
    long kind = vbext_pk_Proc;
    bool endsOnSameLine = false;  // "Sub A(): End Sub"
    std::size_t nameAt = 0;       // a procedure's name: where it stands in the text
    std::size_t nameLength = 0;
};

// True when the line ends with the continuation mark: a space (or the line's start) and "_".
bool endsWithContinuation(std::string_view line);
// Classifies one logical line (continuations already joined).
Statement classifyStatement(std::string_view text);

}  // namespace vbide::detail

namespace vbide {

struct CodeModule::ProcEntry {
    long kind = vbext_pk_Proc;
    long start = 0;  // first line of the span
    long body = 0;   // the declaration line
    long end = 0;    // last line of the span
    // Where the name stands: 0-based line (the body line, or one of its continuations) and bytes.
    uint32_t nameLine = 0;
    uint32_t nameAt = 0;
    uint32_t nameLength = 0;
};

// The procedure index of one module. Each physical line keeps its classification (computed for
// the logical line that starts on it), so an edit only reclassifies the lines it touched; the
// span list is then rebuilt from the cached classes in one pass over them. Names are not copied:
// each entry points into the module's lines. Lookups by name use a table built on the first such
// lookup after a rebuild.
struct CodeModule::ProcIndex {
    enum class State : uint8_t {
        Unclassified,  // new or edited: classify when the index is next needed
        Start,         // classified as the first line of a logical line of `lines` physical lines
        Continuation,  // was a continuation line at the last rebuild
    };
    struct LineInfo {
        State state = State::Unclassified;
        bool cont = false;  // ends with " _"
        detail::LineClass cls = detail::LineClass::Trivia;
        bool endsOnSameLine = false;
        uint8_t kind = 0;
        uint8_t nameLine = 0;  // ProcStart: the name's line, counted from this one
        uint16_t nameLength = 0;
        uint32_t nameAt = 0;
        uint32_t lines = 1;
    };

    explicit ProcIndex(const std::vector<std::string>& moduleLines) : lines(moduleLines) {}

    const std::vector<std::string>& lines;  // the module's
    std::vector<LineInfo> info;             // parallel to them
    bool dirty = true;
    long declarationLines = 0;
    std::vector<ProcEntry> procs;  // in line order

    // Keeps `info` in step with an edit of the lines: `removed` lines at index `at` (0-based) were
    // replaced by `inserted` ones.
    void splice(std::size_t at, std::size_t removed, std::size_t inserted);
    void rebuild();
    // The procedure of that name (without regard to case) and kind, or null.
    const ProcEntry* find(std::string_view name, long kind);
    // Index into procs of the span holding 1-based `line`, or -1 for the declarations section.
    long procOfLine(long line) const;
    std::string_view nameOf(const ProcEntry& p) const {
        return std::string_view(lines[p.nameLine]).substr(p.nameAt, p.nameLength);
    }

private:
    // Classifies every logical line that is not classified as it stands.
    void classify();
    // Where the Type or Enum block whose statement is the logical line at `at` (0-based) ends
    // (exclusive).
    std::size_t blockEnd(std::size_t at) const;

    std::vector<int32_t> m_table;  // open addressing: procs index + 1, 0 = empty
    bool m_tableValid = false;
};

}  // namespace vbide
