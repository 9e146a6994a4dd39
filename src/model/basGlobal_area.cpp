#include "src/model/basGlobal_area.h"
#include "src/base/basGlobal_lists.h"

#include <vector>

#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/model/StatementPlace.h"
#include "src/model/modelText.h"

namespace quorvix::basGlobal {

using namespace modelText;

namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t next = text.find("\r\n", pos);
        lines.push_back(text.substr(pos, next == std::string::npos ? std::string::npos : next - pos));
        if (next == std::string::npos) break;
        pos = next + 2;
    }
    return lines;
}

// The text without line breaks at its start and end.
std::string lineBreaksTrim(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (e - b >= 2 && text.compare(b, 2, "\r\n") == 0) b += 2;
    while (e - b >= 2 && text.compare(e - 2, 2, "\r\n") == 0) e -= 2;
    return text.substr(b, e - b);
}

// A line that may stand in a declaration area: Const, Dim or Static (any
// case, followed by a blank), a blank line, or a line continuing the one above.
bool LineIsDeclaration(const std::string& line, const std::string& lineAbove) {
    const std::string t = blankTrimmed(line);
    return startsWithNoCase(t, "Const ") || startsWithNoCase(t, "Dim ") || startsWithNoCase(t, "Static ") ||
           t.empty() || endsWith(lineAbove, " _");
}

// The code of a line: string literals blanked (their quotes kept), the
// comment cut off.
std::string codeOfLine(const std::string& line) {
    std::string code;
    bool inString = false;
    for (char c : line) {
        if (c == '"') {
            inString = !inString;
            code += c;
        } else if (inString) {
            code += ' ';
        } else if (c == '\'') {
            break;
        } else {
            code += c;
        }
    }
    return code;
}

// Whether the statement begins with the keyword, in any letter case, as a
// whole word: "Do" begins "do While x" but not "DoEvents".
bool beginsWithWord(const std::string& statement, std::string_view word) {
    return startsWithKeyword(statement, word);
}

// The statement without a leading line number ("10 x = 1"); a label before
// a colon is a statement of its own here.
std::string withoutLineNumber(const std::string& statement) {
    std::size_t at = 0;
    while (at < statement.size() && statement[at] >= '0' && statement[at] <= '9') ++at;
    return at > 0 ? trim(statement.substr(at)) : statement;
}

// How a statement changes the depth of blocks: +1 for a statement that
// opens a block (block If, Select Case, For, Do, While, With), -1 for each
// block it closes (End If, End Select, End With, Loop, Wend, Next; "Next a,
// b" closes two), 0 otherwise (ElseIf, Else and Case stay inside).
long blockStep(const std::string& statement) {
    if (beginsWithWord(statement, "If")) {
        const std::string t = trim(statement);
        return t.size() >= 5 && equalsNoCase(std::string_view(t).substr(t.size() - 5), " Then") ? 1 : 0;
    }
    for (std::string_view word : {"Select", "For", "Do", "While", "With"})
        if (beginsWithWord(statement, word)) return 1;
    for (std::string_view word : {"End If", "End Select", "End With", "Loop", "Wend"})
        if (beginsWithWord(statement, word)) return -1;
    if (beginsWithWord(statement, "Next")) {
        long closed = 1;
        for (char c : statement)
            if (c == ',') ++closed;
        return -closed;
    }
    return 0;
}

// Whether the Exit statement on lines[index] leaves the procedure from
// inside a block: on a single-line If ("If x Then Exit Sub"), or on a line
// that stands inside an If block, a loop, a Select Case or a With. Code put
// before such an Exit would land inside that block (the bottom part of a
// wrapping fragment between "Exit Function" and its "End If"); the
// procedure's last line is the place then. The lines from the one after
// the declaration statement down to the Exit line are walked; continued
// lines are joined and statements split at colons.
bool ExitIsInsideIf(const std::vector<std::string>& lines, std::size_t index) {
    if (beginsWithWord(blankTrimmed(lines[index]), "If")) return true;
    // The declaration statement and its continuation lines (and the #If
    // branches it may stand in).
    const std::size_t first = std::min(procHeaderLastIndex(lines, 0, index), index);
    // Labels put before an Exit inside an #If branch would be missing from
    // the other branch's build ("Label not defined").
    if (directiveDepthAt(lines, first + 1, index) > 0) return true;
    long depth = 0;
    std::string pending;
    for (std::size_t i = first + 1; i < index; ++i) {
        const std::string code = codeOfLine(lines[i]);
        const std::string t = blankTrimmed(code);
        if (endsWith(t, " _") || t == "_") {
            pending += t.substr(0, t.size() - 1) + " ";
            continue;
        }
        for (const std::string& statement : LineStatements(pending + code)) depth += blockStep(statement);
        pending.clear();
    }
    return depth > 0;
}

}  // namespace

std::vector<std::string> LineStatements(const std::string& line) {
    // The code keeps every offset of the line up to its comment: the
    // statements are cut from the line itself, their literals as written.
    const std::string code = codeOfLine(line);
    std::vector<std::string> statements;
    std::size_t from = 0;
    bool inString = false;
    for (std::size_t c = 0; c <= code.size(); ++c) {
        if (c < code.size() && code[c] == '"') inString = !inString;
        if (c < code.size() && (code[c] != ':' || inString)) continue;
        // ":=" names an argument; it ends no statement.
        if (c + 1 < code.size() && code[c] == ':' && code[c + 1] == '=') continue;
        std::string statement = withoutLineNumber(blankTrimmed(line.substr(from, c - from)));
        // A Rem comment runs to the line's end, colons included.
        if (beginsWithWord(statement, "Rem")) break;
        statements.push_back(std::move(statement));
        from = c + 1;
    }
    return statements;
}

long StatementBlockStep(const std::string& statement) {
    return blockStep(statement);
}

void ProcDeclAreaGet(long& areaStart, long& areaEnd, long bodyLine, long& declLineCount, bool includeOnError,
                     std::string& procText) {
    try {
        long lineCount = 0;
        if (bodyLine >= 1) {
            auto module = notNothing(globals().gVBE->ActiveCodePane())->CodeModule();
            long kind = 0;
            const std::string name = module->ProcOfLine(bodyLine, kind);
            lineCount = module->ProcCountLines(name, kind) -
                        (module->ProcBodyLine(name, kind) - module->ProcStartLine(name, kind));
            procText = module->Lines(bodyLine, lineCount);
        } else {
            bodyLine = 1;
            lineCount = static_cast<long>(splitLines(procText).size());
        }

        const std::vector<std::string> lines = splitLines(procText);
        const long n = std::min(lineCount, static_cast<long>(lines.size()));
        // The walks below stop at the end of the text as at a line that ends
        // them: a text that has nothing after its declarations has its area
        // run to its last line.
        auto at = [&](long i) -> const std::string& { return lines[static_cast<std::size_t>(i)]; };

        // The declaration with its continuation lines, and the #If branches
        // it may stand in: the area begins below their #End If.
        long i = n > 0 ? static_cast<long>(procHeaderLastIndex(lines, 0, static_cast<std::size_t>(n - 1))) + 1 : 1;
        declLineCount = i;
        areaStart = bodyLine + i;
        areaEnd = bodyLine;
        if (i >= lineCount || i >= n) return;

        while (i < n && (blankTrimmed(at(i)).empty() || startsWith(blankTrimmed(at(i)), "'"))) ++i;
        areaStart = bodyLine + i;

        while (i < n && LineIsDeclaration(at(i), at(i - 1))) ++i;
        areaEnd = bodyLine + i - 1;

        if (i < n && startsWithNoCase(blankTrimmed(at(i)), "On error ")) {
            if (includeOnError) areaEnd = bodyLine + i;
            long j = i + 1, blanksInRow = 0, nonBlank = 0;
            while (j < n && LineIsDeclaration(at(j), at(j - 1))) {
                if (blankTrimmed(at(j)).empty()) {
                    ++blanksInRow;
                } else {
                    blanksInRow = 0;
                    ++nonBlank;
                }
                ++j;
            }
            if (nonBlank > 0) areaEnd = bodyLine + j - 1 - blanksInRow;
        }

        while (areaEnd >= 1 && areaEnd - bodyLine >= 0 && areaEnd - bodyLine < n &&
               blankTrimmed(at(areaEnd - bodyLine)).empty())
            --areaEnd;
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "basGlobal.ProcDeclAreaGet");
    }
}

long ProcExitLineGet(long startLine, long endLine, const std::string& kindWord, std::string& procText, bool checkIf) {
    long result = 0;
    try {
        if (startLine > 0) {
            auto module = notNothing(globals().gVBE->ActiveCodePane())->CodeModule();
            procText = module->Lines(startLine, endLine - startLine + 1);
        }
        procText = lineBreaksTrim(procText);
        const std::vector<std::string> lines = splitLines(procText);
        const long last = static_cast<long>(lines.size()) - 1;
        result = startLine > 0 ? startLine + last : 1 + last;

        const std::string target = "Exit " + kindWord;
        for (long i = last - 1; i >= 0; --i) {
            const std::string& line = lines[static_cast<std::size_t>(i)];
            const std::size_t at = findNoCase(line, target);
            if (at == std::string::npos) continue;
            if (checkIf && ExitIsInsideIf(lines, static_cast<std::size_t>(i))) break;
            const std::string before = line.substr(0, at);
            if (before.find('\'') != std::string::npos || findNoCase(before, "Rem") != std::string::npos) continue;
            // An Exit on the text's first line is not taken.
            if (i > 0) result = startLine > 0 ? startLine + i : i + 1;
            break;
        }
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "basGlobal.ProcExitLineGet");
    }
    return result;
}

bool ProcEndLineOwn(long endLine) {
    bool changed = false;
    try {
        if (endLine < 1) return false;
        auto module = notNothing(globals().gVBE->ActiveCodePane())->CodeModule();
        const std::string line = module->Lines(endLine, 1);
        const std::size_t at = procEndStatementAt(line);
        if (at == std::string::npos || at == 0) return false;
        std::string before = line.substr(0, at);
        while (!before.empty() && (before.back() == ' ' || before.back() == '\t')) before.pop_back();
        if (before.empty()) return false;
        const std::string end = line.substr(at);
        // The ":" that joined the End goes with it ("    Debug.Print 1"),
        // but a label keeps its own ("L1:").
        if (before.back() == ':') {
            const std::string label = lineLabel(before);
            if (label.empty() || blankTrimmed(before) != label + ":") {
                before.pop_back();
                while (!before.empty() && (before.back() == ' ' || before.back() == '\t')) before.pop_back();
            }
        }
        if (before.find_first_not_of(" \t:") == std::string::npos) {
            module->ReplaceLine(endLine, end);
        } else {
            module->ReplaceLine(endLine, before);
            module->InsertLines(endLine + 1, end);
        }
        changed = true;
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "basGlobal.ProcEndLineOwn");
    }
    return changed;
}

std::string ProcedureTypeGet(const std::string& procName, const std::string& declarationLine) {
    const std::size_t at = findNoCase(declarationLine, procName + "(");
    if (at == std::string::npos) return "Sub";
    const std::string head = declarationLine.substr(0, at + 1);
    if (findNoCase(head, "Function") != std::string::npos) return "Function";
    if (findNoCase(head, "Property") != std::string::npos) return "Property";
    return "Sub";
}

}  // namespace quorvix::basGlobal
