#include "src/model/basGlobal_area.h"
#include "src/base/basGlobal_lists.h"

#include <vector>

#include "platform/vb/Like.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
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
    const std::string t = trim(line);
    return startsWithNoCase(t, "Const ") || startsWithNoCase(t, "Dim ") || startsWithNoCase(t, "Static ") ||
           t.empty() || endsWith(lineAbove, " _");
}

// Whether the Exit statement on lines[index] counts as inside an If. Only a
// single-line If ("If x Then Exit Sub") is recognised; an Exit inside an If
// block counts as a real exit line.
bool ExitIsInsideIf(const std::vector<std::string>& lines, std::size_t index) {
    return vb::Like(trim(lines[index]), "If *");
}

}  // namespace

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

        long i = 0;
        while (i < n && endsWith(trim(at(i)), "_")) ++i;
        ++i;
        declLineCount = i;
        areaStart = bodyLine + i;
        areaEnd = bodyLine;
        if (i >= lineCount || i >= n) return;

        while (i < n && (trim(at(i)).empty() || startsWith(trim(at(i)), "'"))) ++i;
        areaStart = bodyLine + i;

        while (i < n && LineIsDeclaration(at(i), at(i - 1))) ++i;
        areaEnd = bodyLine + i - 1;

        if (i < n && startsWithNoCase(trim(at(i)), "On error ")) {
            if (includeOnError) areaEnd = bodyLine + i;
            long j = i + 1, blanksInRow = 0, nonBlank = 0;
            while (j < n && LineIsDeclaration(at(j), at(j - 1))) {
                if (trim(at(j)).empty()) {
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
               trim(at(areaEnd - bodyLine)).empty())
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
            if (before.find('\'') != std::string::npos || before.find("Rem") != std::string::npos) continue;
            // An Exit on the text's first line is not taken.
            if (i > 0) result = startLine > 0 ? startLine + i : i + 1;
            break;
        }
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "basGlobal.ProcExitLineGet");
    }
    return result;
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
