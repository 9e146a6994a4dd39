#pragma once

// The code of one module as the editor's extensibility model shows it: 1-based lines,
// procedures found by their spans, text search. Attribute lines never appear here; module
// files strip them on import and restore them on export.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/vb/Event.h"
#include "platform/vb/Nothing.h"
#include "platform/vb/Object.h"

namespace vbide {

class VBComponent;
class CodePane;

// vbext_ProcKind
enum vbext_ProcKind : long {
    vbext_pk_Proc = 0,  // Sub or Function
    vbext_pk_Let = 1,
    vbext_pk_Set = 2,
    vbext_pk_Get = 3,
};

// Errors the editor raises from a code module.
//  - A line outside the module (Lines, DeleteLines, ReplaceLine, ProcOfLine: 1..CountOfLines;
//    InsertLines: 1..CountOfLines + 1): 9 "Subscript out of range". A negative count: 5.
//  - A procedure name and kind that the module does not hold: 35 "Sub or Function not defined"
//    (names are matched without regard to case, as VBA's are; the kind must match too).
//  - Any member of a module whose project is locked for viewing: 50289 "Can't perform operation
//    since the project is protected."
//  - Find with a malformed pattern (an unclosed "[", a backward range): 93 "Invalid pattern string".
constexpr long errProcNotDefined = 35;
constexpr long errProjectProtected = 50289;

// One edit of the line list, as raised by CodeModule::changed(): `removed` lines starting at
// `line` were replaced by `inserted` new ones (InsertLines: removed 0; DeleteLines: inserted 0;
// ReplaceLine: removed 1). Panes use it to keep their carets on the same text.
struct LineChange {
    long line = 1;
    long removed = 0;
    long inserted = 0;
};

class CodeModule : public vb::Object {
public:
    CodeModule();
    // Starts with `text` split at CRLF, lone CR or lone LF (text as a module file holds it: a final
    // line break ends the last line and does not start another; "" is an empty module).
    explicit CodeModule(const std::string& text);
    ~CodeModule() override;
    CodeModule(const CodeModule&) = delete;
    CodeModule& operator=(const CodeModule&) = delete;

    std::string TypeName() const override { return "CodeModule"; }

    // ---- lines ----
    long CountOfLines() const;
    long CountOfDeclarationLines() const;
    // `count` lines from `startLine`, joined with CRLF. A count running past the end is cut at the
    // last line; count 0 gives "".
    std::string Lines(long startLine, long count) const;
    // Puts `text` before `line` (CountOfLines + 1 appends); CRLF, CR or LF in it make several lines,
    // a break at its end included ("a\r\n" inserts "a" and an empty line); "" inserts one empty line.
    void InsertLines(long line, const std::string& text);
    // A count running past the end deletes to the end.
    void DeleteLines(long startLine, long count = 1);
    // Replaces one line; a line break in `text` makes several lines.
    void ReplaceLine(long line, const std::string& text);
    // Inserts before the first procedure's span (after the declarations section), or appends
    // when the module has no procedure.
    void AddFromString(const std::string& text);

    // Searches from (startLine, startColumn) to (endLine, endColumn), both columns' characters
    // included; endColumn -1 (or any value below 1 or past the line's length) means the end of the
    // line. Matches lie within one line; the first one wins (for a pattern, the longest match at
    // the leftmost place). On success the four arguments are moved onto the match: startColumn is
    // the column of its first character, endColumn the column just after its last one, so
    // SetSelection(startLine, startColumn, endLine, endColumn) selects it. On failure they are left
    // as they were. Columns count characters, 1-based.
    // patternSearch uses the editor's wildcards: * ? # [abc] [a-z] [!...].
    bool Find(const std::string& target, long& startLine, long& startColumn, long& endLine, long& endColumn,
              bool wholeWord = false, bool matchCase = false, bool patternSearch = false) const;

    // ---- procedures ----
    // Name of the procedure whose span holds `line` ("" in the declarations section); procKind
    // receives its vbext_ProcKind (0 when "").
    std::string ProcOfLine(long line, long& procKind) const;
    // First line of the procedure's span (comments and blanks above its declaration included).
    long ProcStartLine(const std::string& procName, long procKind) const;
    // The line of its Sub/Function/Property statement.
    long ProcBodyLine(const std::string& procName, long procKind) const;
    // Lines in its span.
    long ProcCountLines(const std::string& procName, long procKind) const;

    // ---- members that need the owning component: DEFINED IN CodeModule_parent.cpp ----
    // Parent(), Name(), CodePane() are declared here and defined with the rest of the object model.
    vb::Ref<VBComponent> Parent() const;
    std::string Name() const;  // the component's name; "" for a stand-alone module
    vb::Ref<vbide::CodePane> CodePane() const;

    // ---- ours (the platform's own; none of them checks the lock) ----
    void attachParent(std::weak_ptr<VBComponent> parent) { m_parent = std::move(parent); }
    const std::weak_ptr<VBComponent>& parentRef() const { return m_parent; }

    // Set while the owning project is locked for viewing: every member above then raises 50289.
    void setLocked(bool locked) { m_locked = locked; }
    bool isLocked() const { return m_locked; }

    // Bumps on every edit (also edits that leave the text the same).
    uint64_t changeCount() const { return m_changeCount; }
    // The lines, read-only, for fast scans; valid until the next edit.
    const std::vector<std::string>& lineVector() const { return m_lines; }
    // Raised after every edit.
    vb::Event<const LineChange&>& changed() { return m_changed; }

    // The whole text joined with CRLF.
    std::string text() const;

private:
    struct ProcIndex;
    struct ProcEntry;

    // Raises 50289 with the editor's text while locked (for the members in CodeModule_parent.cpp too).
    void checkAccess() const;
    void checkLine(long line, long last) const;
    void splice(long line, long removed, std::vector<std::string> inserted);
    ProcIndex& index() const;  // brought up to date
    const ProcEntry& findProc(const std::string& procName, long procKind) const;

    std::vector<std::string> m_lines;
    std::weak_ptr<VBComponent> m_parent;
    bool m_locked = false;
    uint64_t m_changeCount = 0;
    vb::Event<const LineChange&> m_changed;
    std::unique_ptr<ProcIndex> m_index;
};

}  // namespace vbide
