/*
 * Holds a module's code as a list of lines and carries out reads, edits and procedure queries on
 * it. Edits check the lock and the line range, split their text at line breaks and all go through
 * one splice, which changes the list, tells the procedure index, bumps the change count and raises
 * the event. Procedure queries go through the index, which is rebuilt on demand when marked dirty.
 */
#include "platform/vbide/CodeModule.h"

#include <algorithm>
#include <iterator>

#include "platform/vb/Error.h"
#include "platform/vbide/Enums.h"
#include "platform/vbide/ProcIndex.h"

namespace vbide {
namespace {

// Splits at CRLF, a lone CR or a lone LF; every break starts a new line, so "a\r\n" is two lines
// ("a" and ""), as the editor's InsertLines makes them.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t b = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\r' && c != '\n') continue;
        out.emplace_back(text, b, i - b);
        // Steps over the LF of a CRLF pair, so the pair counts as one break.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        b = i + 1;
    }
    // The tail is added even when empty, so the result has at least one line: "" gives one empty
    // line.
    out.emplace_back(text, b);
    return out;
}

}  // namespace

// m_lines is declared before m_index, so it is already constructed when the index receives it.
CodeModule::CodeModule() : m_index(std::make_unique<ProcIndex>(m_lines)) {}

CodeModule::CodeModule(const std::string& text) : CodeModule() {
    if (text.empty()) return;
    m_lines = splitLines(text);
    // Module text read whole ends its last line with a break; that break does not start a line.
    if (m_lines.size() > 1 && m_lines.back().empty()) m_lines.pop_back();
    // Tells the index directly instead of going through splice(), so loading leaves the change
    // count at 0 and raises no event.
    m_index->splice(0, 0, m_lines.size());
}

// Defined here because the header only forward-declares ProcIndex, and unique_ptr needs the
// complete type to delete it.
CodeModule::~CodeModule() = default;

void CodeModule::checkAccess() const {
    if (m_locked) throw vb::Error(errProjectProtected, "Can't perform operation since the project is protected.");
}

// The caller picks the upper bound. With last 0, as in an empty module, every line raises 9.
void CodeModule::checkLine(long line, long last) const {
    if (line < 1 || line > last) throw vb::Error(errSubscript);
}

void CodeModule::splice(long line, long removed, std::vector<std::string> inserted) {
    const auto at = static_cast<std::size_t>(line - 1);
    const std::size_t added = inserted.size();
    auto first = m_lines.begin() + static_cast<std::ptrdiff_t>(at);
    // One line for one line is assigned in place, so the lines after it need not shift.
    if (removed == 1 && added == 1) {
        *first = std::move(inserted.front());
    } else {
        m_lines.erase(first, first + removed);
        // The position is computed afresh because erase invalidated first.
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(inserted.begin()),
                       std::make_move_iterator(inserted.end()));
    }
    m_index->splice(at, static_cast<std::size_t>(removed), added);
    ++m_changeCount;
    // Raised last, so a handler that reads the module sees the new lines and count.
    m_changed.raise(LineChange{line, removed, static_cast<long>(added)});
}

// Can rebuild from a const method because constness does not pass through the unique_ptr.
CodeModule::ProcIndex& CodeModule::index() const {
    if (m_index->dirty) m_index->rebuild();
    return *m_index;
}

const CodeModule::ProcEntry& CodeModule::findProc(const std::string& procName, long procKind) const {
    checkAccess();
    const ProcEntry* p = index().find(procName, procKind);
    if (!p) throw vb::Error(errProcNotDefined);
    return *p;
}

long CodeModule::CountOfLines() const {
    checkAccess();
    return static_cast<long>(m_lines.size());
}

long CodeModule::CountOfDeclarationLines() const {
    checkAccess();
    return index().declarationLines;
}

std::string CodeModule::Lines(long startLine, long count) const {
    checkAccess();
    if (count < 0) throw vb::Error(errInvalidCall);
    if (startLine < 1) throw vb::Error(errSubscript);
    // Returns before the upper bound is checked: Lines(1, 0) on an empty module gives "", while
    // Lines(0, 0) raises 9.
    if (count == 0) return {};
    checkLine(startLine, CountOfLines());
    const long last = std::min(startLine + count - 1, CountOfLines());
    std::string out;
    for (long i = startLine; i <= last; ++i) {
        if (i > startLine) out += "\r\n";
        out += m_lines[static_cast<std::size_t>(i - 1)];
    }
    return out;
}

void CodeModule::InsertLines(long line, const std::string& text) {
    checkAccess();
    checkLine(line, CountOfLines() + 1);
    splice(line, 0, splitLines(text));
}

void CodeModule::DeleteLines(long startLine, long count) {
    checkAccess();
    if (count < 0) throw vb::Error(errInvalidCall);
    checkLine(startLine, CountOfLines());
    // With 10 lines, startLine 9 and count 5, this gives min(5, 2) = 2.
    count = std::min(count, CountOfLines() - startLine + 1);
    if (count == 0) return;
    splice(startLine, count, {});
}

void CodeModule::ReplaceLine(long line, const std::string& text) {
    checkAccess();
    checkLine(line, CountOfLines());
    splice(line, 1, splitLines(text));
}

void CodeModule::AddFromString(const std::string& text) {
    checkAccess();
    const ProcIndex& ix = index();
    long at = ix.procs.empty() ? CountOfLines() + 1 : ix.procs.front().start;
    splice(at, 0, splitLines(text));
}

std::string CodeModule::ProcOfLine(long line, long& procKind) const {
    checkAccess();
    checkLine(line, CountOfLines());
    const ProcIndex& ix = index();
    long i = ix.procOfLine(line);
    if (i < 0) {
        procKind = vbext_pk_Proc;
        return {};
    }
    const ProcEntry& p = ix.procs[static_cast<std::size_t>(i)];
    procKind = p.kind;
    return std::string(ix.nameOf(p));
}

long CodeModule::ProcStartLine(const std::string& procName, long procKind) const {
    return findProc(procName, procKind).start;
}

long CodeModule::ProcBodyLine(const std::string& procName, long procKind) const {
    return findProc(procName, procKind).body;
}

long CodeModule::ProcCountLines(const std::string& procName, long procKind) const {
    const ProcEntry& p = findProc(procName, procKind);
    // Both ends belong to the span: start 4 and end 9 make 6 lines.
    return p.end - p.start + 1;
}

// Breaks go only between lines, so an empty module and one holding a single empty line both give
// "".
std::string CodeModule::text() const {
    std::string out;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (i) out += "\r\n";
        out += m_lines[i];
    }
    return out;
}

}  // namespace vbide
