#include "src/model/basGlobal_area.h"
#include "src/base/basGlobal_lists.h"

#include <tuple>
#include <utility>
#include <vector>

#include "platform/vb/Lexer.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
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

// The code of a line: string literals, date literals and bracketed names
// blanked (their marks kept), the comment cut off; every offset stays the
// line's.
std::string codeOfLine(const std::string& line) {
    std::string code = line;
    vb::lex::Lexer lx(line);
    for (vb::lex::Token t = lx.next(); t.kind != vb::lex::Kind::End; t = lx.next()) {
        if (t.kind == vb::lex::Kind::Comment) {
            code.resize(t.at);
            break;
        }
        if (t.kind != vb::lex::Kind::String && t.kind != vb::lex::Kind::Date && t.kind != vb::lex::Kind::Bracketed)
            continue;
        const std::size_t last = t.unclosed ? t.end() : t.end() - 1;
        for (std::size_t k = t.at + 1; k < last; ++k) code[k] = ' ';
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

// Where the keyword stands in the code as a whole word, from `from` on
// (npos for none): "Then" of "If a Then b", not of "Thence".
std::size_t findKeyword(const std::string& code, std::string_view word, std::size_t from = 0) {
    for (std::size_t at = findNoCase(code, word, from); at != std::string::npos; at = findNoCase(code, word, at + 1)) {
        if (at > 0 && isNameByte(code[at - 1])) continue;
        if (keywordLength(std::string_view(code).substr(at), word) > 0) return at;
    }
    return std::string::npos;
}

// The name that stands at `at` of a statement's code (a loop's control
// variable), without its type character; "" when none does.
std::string loopVariableAt(const std::string& code, std::size_t at) {
    while (at < code.size() && (code[at] == ' ' || code[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < code.size() && isNameByte(code[end])) ++end;
    return code.substr(at, end - at);
}

// What one statement does to the blocks, read alone. lastOnLine: nothing
// stands behind it on its line, so "If a Then" opens a block If; anywhere
// else (even "If a Then: b") it begins a one-line If, whose statements
// behind Then and Else are read for their blocks.
void statementBlocksRead(const std::string& statement, bool lastOnLine, LineStatement& into) {
    if (beginsWithWord(statement, "If")) {
        const std::string code = codeOfLine(statement);
        const std::size_t then = findKeyword(code, "Then");
        if (then == std::string::npos) return;
        const std::size_t bodyAt = then + keywordLength(std::string_view(code).substr(then), "Then");
        if (blankTrimmed(code.substr(bodyAt)).empty()) {
            if (lastOnLine) into.opens = BlockKind::If;
            return;
        }
        // "If a Then x Else y": the statements behind Then and Else, the
        // blocks of the first read before the second's.
        const std::size_t elseAt = findKeyword(code, "Else", bodyAt);
        const std::size_t elseEnd = elseAt == std::string::npos
                                        ? elseAt
                                        : elseAt + keywordLength(std::string_view(code).substr(elseAt), "Else");
        std::vector<std::pair<BlockKind, std::string>> own;
        for (const std::string& part :
             {statement.substr(bodyAt, elseAt == std::string::npos ? std::string::npos : elseAt - bodyAt),
              elseEnd == std::string::npos ? std::string() : statement.substr(elseEnd)}) {
            const std::string t = blankTrimmed(part);
            if (t.empty()) continue;
            LineStatement inner;
            statementBlocksRead(t, false, inner);
            for (std::size_t c = 0; c < inner.closes.size(); ++c) {
                if (!own.empty() && own.back().first == inner.closes[c]) {
                    own.pop_back();
                } else {
                    into.closes.push_back(inner.closes[c]);
                    into.closesNames.push_back(inner.closesNames[c]);
                }
            }
            if (inner.opens != BlockKind::None) own.emplace_back(inner.opens, inner.opensName);
        }
        if (!own.empty()) std::tie(into.opens, into.opensName) = own.back();
        return;
    }
    if (beginsWithWord(statement, "ElseIf") || beginsWithWord(statement, "Else")) {
        into.within = BlockKind::If;
        return;
    }
    if (beginsWithWord(statement, "Case")) {
        into.within = BlockKind::Select;
        return;
    }
    static constexpr std::pair<std::string_view, BlockKind> opening[] = {{"Select", BlockKind::Select},
                                                                         {"For", BlockKind::For},
                                                                         {"Do", BlockKind::Do},
                                                                         {"While", BlockKind::While},
                                                                         {"With", BlockKind::With}};
    for (const auto& [word, kind] : opening)
        if (beginsWithWord(statement, word)) {
            into.opens = kind;
            if (kind == BlockKind::For) {
                // "For i = ...", "For Each v In c".
                const std::string code = codeOfLine(statement);
                std::size_t at = keywordLength(code, "For");
                std::size_t next = at;
                while (next < code.size() && (code[next] == ' ' || code[next] == '\t')) ++next;
                if (const std::size_t each = keywordLength(std::string_view(code).substr(next), "Each"))
                    at = next + each;
                into.opensName = loopVariableAt(code, at);
            }
            return;
        }
    static constexpr std::pair<std::string_view, BlockKind> closing[] = {{"End If", BlockKind::If},
                                                                         {"End Select", BlockKind::Select},
                                                                         {"End With", BlockKind::With},
                                                                         {"Loop", BlockKind::Do},
                                                                         {"Wend", BlockKind::While}};
    for (const auto& [word, kind] : closing)
        if (beginsWithWord(statement, word)) {
            into.closes.push_back(kind);
            into.closesNames.emplace_back();
            return;
        }
    if (beginsWithWord(statement, "Next")) {
        // "Next", "Next i", "Next j, i": a For closed per name, innermost first.
        const std::string code = codeOfLine(statement);
        for (std::size_t at = keywordLength(code, "Next");; ++at) {
            into.closes.push_back(BlockKind::For);
            into.closesNames.push_back(loopVariableAt(code, at));
            at = code.find(',', at);
            if (at == std::string::npos) break;
        }
    }
}

// How a statement changes the depth of blocks: +1 for a statement that
// opens a block (block If, Select Case, For, Do, While, With), -1 for each
// block it closes (End If, End Select, End With, Loop, Wend, Next; "Next a,
// b" closes two), 0 otherwise (ElseIf, Else and Case stay inside).
long blockStep(const std::string& statement) {
    LineStatement read;
    statementBlocksRead(statement, true, read);
    return (read.opens != BlockKind::None ? 1 : 0) - static_cast<long>(read.closes.size());
}

// A logical line joined from its physical lines first..last (0-based, each
// continued one's "_" made a blank, and a blank for its line break): each
// line's offsets are the text's from where it begins.
struct JoinedLine {
    std::string text;
    std::vector<std::size_t> starts;
    // The physical line (counted from the first joined) and column of an
    // offset of the text.
    std::pair<std::size_t, std::size_t> placeOf(std::size_t at) const {
        std::size_t k = 0;
        while (k + 1 < starts.size() && starts[k + 1] <= at) ++k;
        return {k, at - starts[k]};
    }
};

JoinedLine joinLines(const std::vector<std::string>& lines, std::size_t first, std::size_t last) {
    JoinedLine joined;
    for (std::size_t k = first; k <= last && k < lines.size(); ++k) {
        joined.starts.push_back(joined.text.size());
        std::string part = lines[k];
        if (k < last) {
            const std::size_t mark = part.find_last_of('_');
            if (mark != std::string::npos) part[mark] = ' ';
            part += ' ';
        }
        joined.text += part;
    }
    return joined;
}

// The last line (0-based) of the logical line that begins at `first`, no
// further than `limit`.
std::size_t logicalLast(const std::vector<std::string>& lines, std::size_t first, std::size_t limit) {
    std::size_t last = first;
    while (last < limit && last + 1 < lines.size() && endsInContinuation(lines[last])) ++last;
    return last;
}

// Whether lines[i] may stand in a declaration area: a blank line, a line
// continuing the one above, or a Const, Dim or Static statement (any case,
// followed by a blank) with nothing but such statements on its logical line.
// Code behind a declaration ("Dim s As String: s = \"x\": Exit Sub", "Const
// c = 1: Exit Sub") runs: what goes below the declarations (a handler's On
// Error, a fragment's top part) would run after it, or never.
bool LineIsDeclaration(const std::vector<std::string>& lines, std::size_t i) {
    const std::string t = blankTrimmed(lines[i]);
    if (t.empty() || (i > 0 && endsWith(lines[i - 1], " _"))) return true;
    if (!startsWithNoCase(t, "Const ") && !startsWithNoCase(t, "Dim ") && !startsWithNoCase(t, "Static ")) return false;
    const JoinedLine joined = joinLines(lines, i, logicalLast(lines, i, lines.size() - 1));
    for (const LineStatement& statement : LineStatementsRead(joined.text))
        if (!beginsWithAnyKeyword(statement.text, {"Const", "Dim", "Static"})) return false;
    return true;
}

// The procedure's last Exit of its kind as VBA reads its lines (index 0 the
// declaration, the last index the End line): where its statement begins
// (the physical line's index and column), whether it leaves from the
// procedure's own level as a statement of its own (no block, no one-line If,
// no #If branch holds it), and whether code (a statement, a label, a line
// number) stands before it on its logical line, whose first line is given.
struct ExitFound {
    bool found = false;
    std::size_t index = 0;
    std::size_t column = 0;
    bool own = false;
    bool shares = false;
    std::size_t logicalFirst = 0;
};

ExitFound lastExitOf(const std::vector<std::string>& lines, const std::string& kindWord) {
    ExitFound result;
    if (lines.size() < 2) return result;
    const std::size_t endIndex = lines.size() - 1;
    // The declaration statement and its continuation lines (and the #If
    // branches it may stand in).
    const std::size_t first = std::min(procHeaderLastIndex(lines, 0, endIndex), endIndex);
    long depth = 0;
    for (std::size_t i = first + 1; i < endIndex;) {
        const std::size_t last = logicalLast(lines, i, endIndex - 1);
        const JoinedLine joined = joinLines(lines, i, last);
        for (const LineStatement& statement : LineStatementsRead(joined.text)) {
            for (const auto& [at, word] : StatementExits(statement.text)) {
                if (!equalsNoCase(word, kindWord)) continue;
                const auto [part, column] = joined.placeOf(statement.at + at);
                result.found = true;
                result.index = i + part;
                result.column = column;
                result.own = at == 0 && !statement.inLineIf && depth == 0;
                result.shares = !blankTrimmed(joined.text.substr(0, statement.at)).empty();
                result.logicalFirst = i;
            }
            for (std::size_t c = 0; c < statement.closes.size(); ++c)
                if (depth > 0) --depth;
            if (statement.opens != BlockKind::None) ++depth;
        }
        i = last + 1;
    }
    // Labels put before an Exit inside an #If branch would be missing from
    // the other branch's build ("Label not defined").
    if (result.own && directiveDepthAt(lines, first + 1, result.logicalFirst) > 0) result.own = false;
    return result;
}

// Gives the statement that begins at `column` of module line `line` a line
// of its own, at `indent`: the code before it keeps its line, without the
// ":" that joined it (a label alone at the logical line's start, "L1:",
// keeps its own); where nothing but blanks and ":" stood before it, the
// statement takes the line, and a line above that continued onto it ends
// where it did. logicalFirst: the line its logical line begins on. True
// when the module changed.
bool statementLineOwn(vbide::CodeModule& module, long line, std::size_t column, long logicalFirst,
                      const std::string& indent) {
    const std::string text = module.Lines(line, 1);
    std::string before = text.substr(0, std::min(column, text.size()));
    while (!before.empty() && (before.back() == ' ' || before.back() == '\t')) before.pop_back();
    if (before.empty() && line == logicalFirst) return false;
    const std::string statement = indent + text.substr(std::min(column, text.size()));
    if (!before.empty() && before.back() == ':') {
        const std::string label = line == logicalFirst ? lineLabel(before) : std::string();
        if (label.empty() || blankTrimmed(before) != label + ":") {
            before.pop_back();
            while (!before.empty() && (before.back() == ' ' || before.back() == '\t')) before.pop_back();
        }
    }
    if (before.find_first_not_of(" \t:") == std::string::npos) {
        if (line > logicalFirst) {
            // "Debug.Print 1 _" / ": End Sub": the statement above ends on
            // its own line now.
            std::string above = module.Lines(line - 1, 1);
            while (!above.empty() && (above.back() == ' ' || above.back() == '\t')) above.pop_back();
            if (!above.empty() && above.back() == '_') above.pop_back();
            while (!above.empty() && (above.back() == ' ' || above.back() == '\t')) above.pop_back();
            module.ReplaceLine(line - 1, above);
        }
        module.ReplaceLine(line, statement);
    } else {
        module.ReplaceLine(line, before);
        module.InsertLines(line + 1, statement);
    }
    return true;
}

// The blanks a line begins with.
std::string indentOf(const std::string& line) {
    return line.substr(0, line.find_first_not_of(" \t") == std::string::npos ? 0 : line.find_first_not_of(" \t"));
}

}  // namespace

std::vector<LineStatement> LineStatementsRead(const std::string& line) {
    // The statements are cut from the line itself, their literals as
    // written; VBA's lexer finds the ":" between them and the comment.
    std::vector<LineStatement> statements;
    for (const vb::lex::Span& span : vb::lex::statementSpans(line)) {
        const std::string raw = line.substr(span.at, span.length);
        LineStatement statement;
        statement.text = withoutLineNumber(raw);
        statement.at = span.at + raw.size() - std::min(raw.size(), statement.text.size());
        statements.push_back(std::move(statement));
    }
    // Behind a one-line If every statement of the line is its own.
    bool inLineIf = false;
    for (std::size_t k = 0; k < statements.size(); ++k) {
        LineStatement& statement = statements[k];
        statement.inLineIf = inLineIf;
        statementBlocksRead(statement.text, k + 1 == statements.size(), statement);
        if (beginsWithWord(statement.text, "If") && statement.opens != BlockKind::If) inLineIf = true;
    }
    return statements;
}

std::vector<std::string> LineStatements(const std::string& line) {
    std::vector<std::string> texts;
    for (LineStatement& statement : LineStatementsRead(line)) texts.push_back(std::move(statement.text));
    return texts;
}

long StatementBlockStep(const std::string& statement) {
    return blockStep(statement);
}

std::vector<BlockKind> BlocksOpenAt(const std::vector<std::string>& lines, std::size_t from, std::size_t to,
                                    std::vector<std::string>* names) {
    std::vector<BlockKind> open;
    std::vector<std::string> openNames;
    to = std::min(to, lines.size());
    for (std::size_t i = from; i < to;) {
        const std::size_t last = std::min(logicalLast(lines, i, lines.size() - 1), to - 1);
        for (const LineStatement& statement : LineStatementsRead(joinLines(lines, i, last).text)) {
            // A close of another block than the innermost (a block each
            // #If branch opens) closes the innermost all the same.
            for (std::size_t c = 0; c < statement.closes.size() && !open.empty(); ++c) {
                open.pop_back();
                openNames.pop_back();
            }
            if (statement.opens != BlockKind::None) {
                open.push_back(statement.opens);
                openNames.push_back(statement.opens == BlockKind::For ? statement.opensName : std::string());
            }
        }
        i = last + 1;
    }
    if (names) *names = std::move(openNames);
    return open;
}

std::vector<std::pair<std::size_t, std::string>> StatementExits(const std::string& statement) {
    std::vector<std::pair<std::size_t, std::string>> exits;
    const std::string code = codeOfLine(statement);
    for (std::size_t at = findKeyword(code, "Exit"); at != std::string::npos; at = findKeyword(code, "Exit", at + 1)) {
        std::size_t word = at + 4;
        while (word < code.size() && (code[word] == ' ' || code[word] == '\t')) ++word;
        std::size_t end = word;
        while (end < code.size() && isNameByte(code[end])) ++end;
        if (end > word && word > at + 4) exits.emplace_back(at, code.substr(word, end - word));
    }
    return exits;
}

void ProcDeclAreaGet(long& areaStart, long& areaEnd, long bodyLine, long& declLineCount, bool includeOnError,
                     std::string& procText) {
    try {
        long lineCount = 0;
        if (bodyLine >= 1) {
            auto module = notNothing(globals().gVBE->ActiveCodePane())->CodeModule();
            const ProcLines at = procLinesAt(*module, bodyLine);
            lineCount = at.end - at.body + 1;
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

        while (i < n && LineIsDeclaration(lines, static_cast<std::size_t>(i))) ++i;
        areaEnd = bodyLine + i - 1;

        if (i < n && startsWithNoCase(blankTrimmed(at(i)), "On error ")) {
            if (includeOnError) areaEnd = bodyLine + i;
            long j = i + 1, blanksInRow = 0, nonBlank = 0;
            while (j < n && LineIsDeclaration(lines, static_cast<std::size_t>(j))) {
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

        // The last Exit of the kind, read as VBA reads the statements: one in
        // a string literal or a comment is none. Code goes above it only
        // where it stands at the procedure's level on a line of its own:
        // above "x = 10: Exit Sub" the code would run before x = 10, which
        // would then never run (ProcExitLineOwn gives such an Exit its
        // line); above "C = a: If a = 0 Then Exit Function" or "Do: Exit Sub:
        // Loop" before the statements that may go on. The End line takes it
        // then.
        const ExitFound found = lastExitOf(lines, kindWord);
        if (!found.found || found.shares || (checkIf && !found.own)) return result;
        const long i = static_cast<long>(found.index);
        // An Exit on the text's first line is not taken.
        if (i > 0) result = startLine > 0 ? startLine + i : i + 1;
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "basGlobal.ProcExitLineGet");
    }
    return result;
}

bool ProcExitLineOwn(long startLine, long endLine, const std::string& kindWord) {
    bool changed = false;
    try {
        if (startLine < 1 || endLine <= startLine) return false;
        auto module = notNothing(globals().gVBE->ActiveCodePane())->CodeModule();
        const std::vector<std::string> lines = splitLines(module->Lines(startLine, endLine - startLine + 1));
        const ExitFound found = lastExitOf(lines, kindWord);
        if (!found.found || !found.own || !found.shares) return false;
        changed =
            statementLineOwn(*module, startLine + static_cast<long>(found.index), found.column,
                             startLine + static_cast<long>(found.logicalFirst), indentOf(lines[found.logicalFirst]));
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "basGlobal.ProcExitLineOwn");
    }
    return changed;
}

bool ProcEndLineOwn(long endLine) {
    bool changed = false;
    try {
        if (endLine < 1) return false;
        auto module = notNothing(globals().gVBE->ActiveCodePane())->CodeModule();
        // The End's logical line begins on endLine; it may go on over
        // continued lines ("Debug.Print 1, _" / "2: End Sub").
        std::vector<std::string> lines{module->Lines(endLine, 1)};
        const long count = module->CountOfLines();
        for (long n = endLine + 1; n <= count && endsInContinuation(lines.back()); ++n)
            lines.push_back(module->Lines(n, 1));
        const JoinedLine joined = joinLines(lines, 0, lines.size() - 1);
        const std::size_t at = procEndStatementAt(joined.text);
        if (at == std::string::npos) return false;
        const auto [part, column] = joined.placeOf(at);
        changed = statementLineOwn(*module, endLine + static_cast<long>(part), column, endLine, std::string());
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "basGlobal.ProcEndLineOwn");
    }
    return changed;
}

std::string ProcedureTypeGet(const std::string& declarationLine) {
    // The word behind the scope words, whatever follows the name: a name
    // with a type character ("Function G$(a)", "Property Get P$()") names a
    // Function or a Property all the same.
    std::string_view rest = trimView(declarationLine);
    for (bool skipped = true; skipped;) {
        skipped = false;
        for (std::string_view scope : {"Public", "Private", "Friend", "Global", "Static"}) {
            if (const std::size_t n = keywordLength(rest, scope)) {
                rest = trimView(rest.substr(n));
                skipped = true;
            }
        }
    }
    if (startsWithKeyword(rest, "Function")) return "Function";
    if (startsWithKeyword(rest, "Property")) return "Property";
    return "Sub";
}

}  // namespace quorvix::basGlobal
