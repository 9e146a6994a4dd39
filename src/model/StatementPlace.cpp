#include "src/model/StatementPlace.h"

#include <algorithm>
#include <string_view>

#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Lexer.h"
#include "platform/vb/ReservedWords.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "src/base/basGlobal_pane.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/Vx_ProcDefs.h"
#include "src/model/basGlobal_parse.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/modelText.h"

namespace quorvix {

namespace {

constexpr std::size_t kPlaceNone = std::string::npos;

bool placeIsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool placeBlankText(std::string_view s) {
    return std::all_of(s.begin(), s.end(), placeIsBlank);
}

// Where the continuation mark "_" of a line stands, npos when the line does
// not continue: the line ends (trailing blanks aside) in a blank and "_", or
// is the mark alone.
std::size_t placeMarkAt(std::string_view line) {
    std::size_t n = line.size();
    while (n > 0 && placeIsBlank(line[n - 1])) --n;
    if (n == 0 || line[n - 1] != '_') return kPlaceNone;
    if (n > 1 && !placeIsBlank(line[n - 2])) return kPlaceNone;
    return n - 1;
}

std::size_t placeLeadingWidth(std::string_view line) {
    std::size_t n = 0;
    while (n < line.size() && placeIsBlank(line[n])) ++n;
    return n;
}

// The byte where the editor's column (characters, from 1) stands in a line;
// past the line's end its length.
std::size_t placeByteOfColumn(std::string_view line, long column) {
    return vb::byteOffsetOfChar(line, static_cast<std::size_t>(std::max(column, 1L) - 1));
}

// The word (letters, digits, "_") that ends right before `end`, and where it starts.
std::string_view placeWordBefore(std::string_view s, std::size_t end, std::size_t& start) {
    start = end;
    while (start > 0 && modelText::isNameByte(s[start - 1])) --start;
    return s.substr(start, end - start);
}

std::string_view placeWordAt(std::string_view s, std::size_t at) {
    std::size_t end = at;
    while (end < s.size() && modelText::isNameByte(s[end])) ++end;
    return s.substr(at, end - at);
}

std::size_t placeSkipBlanks(std::string_view s, std::size_t at) {
    while (at < s.size() && placeIsBlank(s[at])) ++at;
    return at;
}

bool placeWordIn(std::string_view word, std::initializer_list<std::string_view> words) {
    for (auto w : words)
        if (modelText::equalsNoCase(word, w)) return true;
    return false;
}

// The word after "#" of a directive line ("If", "Else", "ElseIf", "End",
// "Const"), "" for any other line.
std::string_view placeDirectiveWord(std::string_view line) {
    std::size_t at = placeSkipBlanks(line, 0);
    if (at >= line.size() || line[at] != '#') return {};
    return placeWordAt(line, placeSkipBlanks(line, at + 1));
}

bool placeCommentLine(std::string_view line) {
    const std::size_t at = placeSkipBlanks(line, 0);
    if (at < line.size() && line[at] == '\'') return true;
    const std::string_view word = placeWordAt(line, at);
    return modelText::equalsNoCase(word, "Rem");
}

// A logical line: physical lines first..last joined, each continued one
// without its mark (the blank before it kept).
struct PlaceJoined {
    long first = 0, last = 0;
    std::string text;
    std::vector<std::size_t> partAt;   // where each physical line starts in text
    std::vector<std::size_t> skipped;  // leading blanks left out of each part (trimmed joins)
};

PlaceJoined placeJoin(const std::vector<std::string>& lines, long first, long last, bool trimParts) {
    PlaceJoined j;
    j.first = first;
    j.last = last;
    for (long n = first; n <= last; ++n) {
        std::string_view part = lines[static_cast<std::size_t>(n - 1)];
        if (n < last) {
            const std::size_t mark = placeMarkAt(part);
            if (mark != kPlaceNone) part = part.substr(0, mark);
        }
        std::size_t skip = 0;
        if (trimParts) {
            skip = placeLeadingWidth(part);
            part.remove_prefix(skip);
        }
        j.partAt.push_back(j.text.size());
        j.skipped.push_back(skip);
        j.text.append(part);
    }
    return j;
}

// The last physical line of the logical line that starts at `first` (not
// past `limit`).
long placeLogicalEnd(const std::vector<std::string>& lines, long first, long limit) {
    long e = first;
    while (e < limit && modelText::endsInContinuation(lines[static_cast<std::size_t>(e - 1)])) ++e;
    return e;
}

// A logical line's code as VBA's lexer reads it: string literals, date
// literals and bracketed names blanked inside their marks, the comment (' or
// Rem) cut off, and whether each caret offset stands in a literal.
struct PlaceCode {
    std::string code;
    std::size_t commentAt = kPlaceNone;
    std::vector<bool> inLiteral;  // per caret offset 0..size
    std::vector<bool> midQuote;   // per caret offset: between the two quotes of a doubled "" (empty: none is)
    std::vector<bool> inMark;     // per caret offset: inside a date literal or a bracketed name (empty: none is)
};

// Where the statement that begins at `at` has its first word: blanks and a
// line number passed over.
std::size_t placeStatementWordAt(std::string_view code, std::size_t at) {
    at = placeSkipBlanks(code, at);
    std::size_t digits = at;
    while (digits < code.size() && code[digits] >= '0' && code[digits] <= '9') ++digits;
    if (digits > at && (digits == code.size() || placeIsBlank(code[digits]))) at = placeSkipBlanks(code, digits);
    return at;
}

PlaceCode placeCodeOf(const std::string& text) {
    PlaceCode c;
    c.code = text;
    c.inLiteral.assign(text.size() + 1, false);
    vb::lex::Lexer lx(text);
    for (vb::lex::Token t = lx.next(); t.kind != vb::lex::Kind::End; t = lx.next()) {
        if (t.kind == vb::lex::Kind::Comment) {
            c.commentAt = t.at;
            c.code.resize(t.at);
            // The rest of the inLiteral vector stays false: the comment is no literal.
            break;
        }
        const std::size_t last = t.unclosed ? t.end() : t.end() - 1;  // the closing mark, or the text's end
        if (t.kind == vb::lex::Kind::String) {
            for (std::size_t i = t.at + 1; i <= last; ++i) c.inLiteral[i] = true;
            for (std::size_t i = t.at + 1; i < last; ++i) {
                if (text[i] == '"') {
                    // A doubled quote is one double quote of the literal's
                    // text: the caret between its two halves stands in the
                    // literal (what went in there would end the literal early).
                    if (c.midQuote.empty()) c.midQuote.assign(text.size() + 1, false);
                    c.midQuote[++i] = true;
                    continue;
                }
                c.code[i] = ' ';
            }
        } else if (t.kind == vb::lex::Kind::Date || t.kind == vb::lex::Kind::Bracketed) {
            // A date or a bracketed name is one token: no ":" or quote
            // inside it is a mark of the code.
            if (c.inMark.empty()) c.inMark.assign(text.size() + 1, false);
            for (std::size_t i = t.at + 1; i < last; ++i) {
                c.inMark[i] = true;
                c.code[i] = ' ';
            }
            c.inMark[last] = true;
        }
    }
    return c;
}

// The offsets where the statements of a code text begin: 0 and after every
// ":" that names no argument (":=").
std::vector<std::size_t> placeStatementStarts(std::string_view code) {
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < code.size(); ++i)
        if (code[i] == ':' && (i + 1 >= code.size() || code[i + 1] != '=')) starts.push_back(i + 1);
    return starts;
}

// The statement's first word and the one after it.
void placeFirstWords(std::string_view statement, std::string_view& first, std::string_view& second) {
    const std::size_t at = placeStatementWordAt(statement, 0);
    first = placeWordAt(statement, at);
    second = placeWordAt(statement, placeSkipBlanks(statement, at + first.size()));
}

// Whether a Select Case still waits for its first Case after the statements
// of code[0, end).
void placeSelectPendingApply(std::string_view code, std::size_t end, bool& pending) {
    code = code.substr(0, std::min(end, code.size()));
    const auto starts = placeStatementStarts(code);
    for (std::size_t s = 0; s < starts.size(); ++s) {
        const std::size_t to = s + 1 < starts.size() ? starts[s + 1] - 1 : code.size();
        std::string_view first, second;
        placeFirstWords(code.substr(starts[s], to - starts[s]), first, second);
        if (modelText::equalsNoCase(first, "Select") && modelText::equalsNoCase(second, "Case"))
            pending = true;
        else if (modelText::equalsNoCase(first, "Case"))
            pending = false;
        else if (modelText::equalsNoCase(first, "End") && modelText::equalsNoCase(second, "Select"))
            pending = false;
    }
}

// Whether a Select Case waits for its first Case at the start of line
// `before`: the body's statements above it read.
bool placeSelectPendingBefore(const std::vector<std::string>& lines, const ProcFrame& frame, long before) {
    bool pending = false;
    for (long s = frame.headerEnd + 1; s < before;) {
        const long e = placeLogicalEnd(lines, s, before - 1);
        const PlaceCode code = placeCodeOf(placeJoin(lines, s, e, false).text);
        placeSelectPendingApply(code.code, code.code.size(), pending);
        s = e + 1;
    }
    return pending;
}

// Where the Then of a one-line If stands in a logical line's code (an If
// statement with code after its Then), npos when the line holds none.
std::size_t placeOneLineIfThen(std::string_view code) {
    for (std::size_t start : placeStatementStarts(code)) {
        const std::size_t at = placeStatementWordAt(code, start);
        if (!modelText::equalsNoCase(placeWordAt(code, at), "If")) continue;
        for (std::size_t i = at + 2; i < code.size(); ++i) {
            if (modelText::isNameByte(code[i - 1]) || !modelText::equalsNoCase(placeWordAt(code, i), "Then")) continue;
            return placeBlankText(code.substr(i + 4)) ? kPlaceNone : i;
        }
        return kPlaceNone;
    }
    return kPlaceNone;
}

// Where VBA takes a statement in the line: behind a ":" or behind the Else
// of a one-line If.
bool placeStatementSpot(std::string_view code, std::size_t off) {
    std::string_view left = code.substr(0, off);
    while (!left.empty() && placeIsBlank(left.back())) left.remove_suffix(1);
    if (left.empty()) return false;
    if (left.back() == ':') return true;
    std::size_t start = 0;
    const std::string_view word = placeWordBefore(left, left.size(), start);
    if (!placeWordIn(word, {"Else", "Then"}) || (start > 0 && left[start - 1] == '.')) return false;
    const std::size_t then = placeOneLineIfThen(code);
    return then != kPlaceNone && start >= then;
}

// Where a call may continue the statement as an expression: behind an
// operator, "(", "," or a word that an expression follows, and before the
// end, a closing bracket, an operator or such a word.
bool placeExpressionSpot(std::string_view code, std::size_t off) {
    std::string_view left = code.substr(0, off);
    while (!left.empty() && placeIsBlank(left.back())) left.remove_suffix(1);
    if (left.empty()) return false;
    bool leftOk = std::string_view("=&+-*/\\^(,<>").find(left.back()) != std::string_view::npos;
    if (!leftOk && left.size() < off) {  // a word, with a blank between it and the caret
        std::size_t start = 0;
        const std::string_view word = placeWordBefore(left, left.size(), start);
        leftOk = (start == 0 || left[start - 1] != '.') &&
                 placeWordIn(word, {"And", "Or", "Not", "Xor", "Eqv", "Imp", "Mod", "Is", "Like", "To", "Step", "If",
                                    "ElseIf", "Case", "While", "Until", "In"});
    }
    if (!leftOk) return false;
    const std::size_t at = placeSkipBlanks(code, off);
    if (at >= code.size()) return true;
    if (std::string_view(")=,:&+-*/\\^<>").find(code[at]) != std::string_view::npos) return true;
    return placeWordIn(placeWordAt(code, at),
                       {"Then", "Else", "To", "Step", "And", "Or", "Xor", "Eqv", "Imp", "Mod", "Is", "Like"});
}

// Where a call's first argument goes: the statement so far is a name (a
// procedure's, or a member's with its object: "MsgBox ", "Debug.Print ") and
// a blank, with nothing behind the caret but a further argument.
bool placeArgumentSpot(std::string_view code, std::size_t off) {
    std::size_t start = 0;
    for (std::size_t s : placeStatementStarts(code.substr(0, off))) start = s;
    std::string_view left = code.substr(start, off - start);
    left.remove_prefix(std::min(left.size(), placeSkipBlanks(left, 0)));
    std::size_t end = 0;
    while (end < left.size() && (modelText::isNameByte(left[end]) || left[end] == '.')) ++end;
    if (end == 0 || end == left.size() || !placeBlankText(left.substr(end))) return false;
    const std::string_view name = left.substr(0, end);
    // A member of the With block's object (".Add ") counts as well; a line
    // number does not.
    if (name.front() >= '0' && name.front() <= '9') return false;
    if (name.find('.') == std::string_view::npos && vb::isReservedWord(name)) return false;
    const std::size_t at = placeSkipBlanks(code, off);
    return at >= code.size() || code[at] == ',';
}

// Whether the logical line's code holds a procedure's End statement (also
// behind a label or another statement: "Done: End Sub").
bool placeIsProcEnd(std::string_view code) {
    const auto starts = placeStatementStarts(code);
    for (std::size_t s = 0; s < starts.size(); ++s) {
        const std::size_t to = s + 1 < starts.size() ? starts[s + 1] - 1 : code.size();
        std::string_view first, second;
        placeFirstWords(code.substr(starts[s], to - starts[s]), first, second);
        if (modelText::equalsNoCase(first, "End") && placeWordIn(second, {"Sub", "Function", "Property"})) return true;
    }
    return false;
}

// The indent for code written on a blank line: the caret's column or the
// line above's indent, whichever is further right; one step rather than none.
std::string placeBlankIndent(const std::vector<std::string>& lines, long line, long column, long stepWidth) {
    long width = 0;
    if (line > 1) {
        const std::string& above = lines[static_cast<std::size_t>(line - 2)];
        if (!placeBlankText(above))
            while (width < static_cast<long>(above.size()) && above[static_cast<std::size_t>(width)] == ' ') ++width;
    }
    width = std::max(width, column - 1);
    if (width == 0) width = stepWidth;
    return std::string(static_cast<std::size_t>(std::max(width, 0L)), ' ');
}

StatementPlace placeRefusedFor(PlaceRefusal why) {
    StatementPlace place;
    place.refusal = why;
    return place;
}

}  // namespace

std::size_t procHeaderLastIndex(const std::vector<std::string>& lines, std::size_t header, std::size_t limit) {
    if (header >= lines.size()) return header;
    limit = std::min(limit, lines.size() - 1);
    // placeLogicalEnd numbers lines from 1.
    const long lastLine = placeLogicalEnd(lines, static_cast<long>(header) + 1, static_cast<long>(limit) + 1);
    const std::size_t i = static_cast<std::size_t>(lastLine - 1);
    std::size_t j = i + 1;
    while (j <= limit && (placeBlankText(lines[j]) || placeCommentLine(lines[j]))) ++j;
    if (j > limit || !placeWordIn(placeDirectiveWord(lines[j]), {"Else", "ElseIf", "End"})) return i;
    // The declaration stands in a branch of an #If above it: the other
    // branches declare it again, and its body begins below their #End If.
    long depth = 1;
    for (std::size_t k = j; k <= limit; ++k) {
        const std::string_view word = placeDirectiveWord(lines[k]);
        if (modelText::equalsNoCase(word, "If")) {
            ++depth;
        } else if (modelText::equalsNoCase(word, "End") && --depth == 0) {
            return k;
        }
    }
    return i;
}

std::vector<std::pair<std::size_t, std::size_t>> procHeaderDeclarations(const std::vector<std::string>& lines,
                                                                        std::size_t header, std::size_t limit) {
    std::vector<std::pair<std::size_t, std::size_t>> declarations;
    if (header >= lines.size()) return declarations;
    const std::size_t end = procHeaderLastIndex(lines, header, limit);
    for (std::size_t i = header; i <= end && i < lines.size();) {
        if (placeBlankText(lines[i]) || placeCommentLine(lines[i]) || !placeDirectiveWord(lines[i]).empty()) {
            ++i;
            continue;
        }
        const std::size_t last =
            static_cast<std::size_t>(placeLogicalEnd(lines, static_cast<long>(i) + 1, static_cast<long>(end) + 1)) - 1;
        declarations.emplace_back(i, last);
        i = last + 1;
    }
    return declarations;
}

namespace {

// procHeaderFirstIndex with the declaration's last line (procHeaderLastIndex)
// known: `end`, an index of lines.
std::size_t procHeaderFirstIndexTo(const std::vector<std::string>& lines, std::size_t header, std::size_t end) {
    if (!modelText::equalsNoCase(placeDirectiveWord(lines[end]), "End")) return header;
    for (std::size_t k = header; k-- > 0;) {
        const std::string_view word = placeDirectiveWord(lines[k]);
        if (modelText::equalsNoCase(word, "If")) return k;
        // A #Const in the first branch, above its header, is the block's too.
        if (modelText::equalsNoCase(word, "Const")) continue;
        if (!placeBlankText(lines[k]) && !placeCommentLine(lines[k])) break;
    }
    return header;
}

}  // namespace

std::size_t procHeaderFirstIndex(const std::vector<std::string>& lines, std::size_t header, std::size_t limit) {
    if (header >= lines.size()) return header;
    return procHeaderFirstIndexTo(lines, header, procHeaderLastIndex(lines, header, limit));
}

long directiveDepthAt(const std::vector<std::string>& lines, std::size_t from, std::size_t index) {
    long depth = 0;
    for (std::size_t i = from; i < index && i < lines.size(); ++i) {
        const std::string_view word = placeDirectiveWord(lines[i]);
        if (modelText::equalsNoCase(word, "If"))
            ++depth;
        else if (modelText::equalsNoCase(word, "End") && depth > 0)
            --depth;
    }
    return depth;
}

ProcFrame procFrameRead(const std::vector<std::string>& lines, long header, long spanEnd) {
    ProcFrame frame;
    const long count = static_cast<long>(lines.size());
    if (header < 1 || header > count) return frame;
    spanEnd = std::clamp(spanEnd, header, count);
    frame.header = header;
    frame.spanEnd = spanEnd;
    frame.headerEnd = static_cast<long>(procHeaderLastIndex(lines, static_cast<std::size_t>(header - 1),
                                                            static_cast<std::size_t>(spanEnd - 1))) +
                      1;
    // "Private Sub A_Click(): Beep: End Sub": the End behind a ":" of the
    // declaration's own line closes the procedure there.
    const long declarationEnd = placeLogicalEnd(lines, header, frame.headerEnd);
    if (placeIsProcEnd(placeCodeOf(placeJoin(lines, header, declarationEnd, false).text).code)) {
        frame.endLine = declarationEnd;
        return frame;
    }
    for (long s = frame.headerEnd + 1; s <= spanEnd;) {
        const long e = placeLogicalEnd(lines, s, spanEnd);
        if (placeIsProcEnd(placeCodeOf(placeJoin(lines, s, e, false).text).code)) {
            frame.endLine = s;
            break;
        }
        s = e + 1;
    }
    return frame;
}

std::size_t procEndStatementAt(std::string_view line) {
    const std::string code = placeCodeOf(std::string(line)).code;
    const auto starts = placeStatementStarts(code);
    for (std::size_t s = 0; s < starts.size(); ++s) {
        const std::size_t to = s + 1 < starts.size() ? starts[s + 1] - 1 : code.size();
        const std::string_view statement = std::string_view(code).substr(starts[s], to - starts[s]);
        std::string_view first, second;
        placeFirstWords(statement, first, second);
        if (modelText::equalsNoCase(first, "End") && placeWordIn(second, {"Sub", "Function", "Property"}))
            return starts[s] + placeStatementWordAt(statement, 0);
    }
    return std::string_view::npos;
}

namespace {

bool placeIsProcHeader(std::string_view statement);

// Whether the logical line from `first` to `last` declares a procedure.
bool placeOpensProcedure(const std::vector<std::string>& lines, long first, long last) {
    const std::string code = placeCodeOf(placeJoin(lines, first, last, false).text).code;
    const auto starts = placeStatementStarts(code);
    if (starts.empty()) return false;
    const std::size_t to = starts.size() > 1 ? starts[1] - 1 : code.size();
    return placeIsProcHeader(std::string_view(code).substr(starts[0], to - starts[0]));
}

// The first line from `from` on that begins a logical line declaring a
// procedure; 0 without one.
long placeNextProcHeader(const std::vector<std::string>& lines, long from) {
    const long count = static_cast<long>(lines.size());
    for (long s = std::max(1L, from); s <= count;) {
        const long e = placeLogicalEnd(lines, s, count);
        if (placeOpensProcedure(lines, s, e)) return s;
        s = e + 1;
    }
    return 0;
}

}  // namespace

ProcLines procLinesAt(const vbide::CodeModule& module, long line) {
    ProcLines p;
    const long count = module.CountOfLines();
    if (line < 1 || line > count) return p;
    p.name = module.ProcOfLine(line, p.kind);
    if (p.name.empty()) return p;
    p.start = module.ProcStartLine(p.name, p.kind);
    p.body = module.ProcBodyLine(p.name, p.kind);
    p.end = p.start + module.ProcCountLines(p.name, p.kind) - 1;
    if (p.start <= line && line <= p.end) return p;
    // A procedure of a name declared above it once more: the spans below the
    // first of that name are walked, each from the line below the one above.
    // A span the editor finds by its name is its; the others run from their
    // declaration to their End (to the line above the next declaration while
    // the End is missing), and the last one to the module's end, as the
    // editor's spans do.
    const auto& lines = module.lineVector();
    for (long from = p.end + 1; from <= line;) {
        ProcLines span;
        span.name = module.ProcOfLine(from, span.kind);
        if (span.name.empty()) break;
        span.start = from;
        if (module.ProcStartLine(span.name, span.kind) == from) {
            span.body = module.ProcBodyLine(span.name, span.kind);
            span.end = from + module.ProcCountLines(span.name, span.kind) - 1;
        } else {
            span.body = placeNextProcHeader(lines, from);
            if (span.body == 0) break;
            const ProcFrame frame = procFrameRead(lines, span.body, count);
            const long next = placeNextProcHeader(lines, (frame.endLine > 0 ? frame.endLine : frame.headerEnd) + 1);
            span.end = next > 0 ? (frame.endLine > 0 ? placeLogicalEnd(lines, frame.endLine, count) : next - 1) : count;
        }
        if (span.end < from) break;
        if (line <= span.end) return span;
        from = span.end + 1;
    }
    return p;
}

std::pair<std::string, std::string> statementAndRest(const std::string& written) {
    const PlaceCode code = placeCodeOf(written);
    const auto starts = placeStatementStarts(code.code);
    std::size_t end = starts.size() > 1 ? starts[1] - 1 : code.code.size();
    while (end > 0 && placeIsBlank(code.code[end - 1])) --end;
    std::string rest = written.substr(end);
    if (placeBlankText(rest)) rest.clear();
    return {written.substr(0, end), rest};
}

ProcFrame procFrameOf(vbide::CodeModule& module, long line) {
    try {
        const ProcLines p = procLinesAt(module, line);
        if (p.name.empty()) return {};
        return procFrameRead(module.lineVector(), p.body, p.end);
    } catch (const vb::Error&) {
        return {};
    }
}

bool procFrameHoldsLine(const std::vector<std::string>& lines, const ProcFrame& frame, long line) {
    const long count = static_cast<long>(lines.size());
    if (frame.header < 1 || frame.header > count || line < 1 || line > count) return false;
    // The End line with the lines it is continued onto: "Debug.Print s, _" /
    // "1: End Sub" ends the procedure on its second line.
    long last = frame.endLine > 0 ? frame.endLine : frame.spanEnd;
    if (frame.endLine > 0 && frame.endLine <= count)
        last = placeLogicalEnd(lines, frame.endLine, std::max(frame.endLine, std::min(frame.spanEnd, count)));
    if (line > last) return false;
    // The frame was read from these lines: headerEnd is the declaration's
    // last line, which procHeaderFirstIndex would look for again.
    if (frame.headerEnd < frame.header || frame.headerEnd > count) return false;
    const std::size_t top = procHeaderFirstIndexTo(lines, static_cast<std::size_t>(frame.header - 1),
                                                   static_cast<std::size_t>(frame.headerEnd - 1));
    return line >= static_cast<long>(top) + 1;
}

namespace {

// The code of the logical line first..last: its literals blanked, its
// comment cut off, trimmed.
std::string placeLogicalCode(const std::vector<std::string>& lines, long first, long last) {
    return modelText::blankTrimmed(placeCodeOf(placeJoin(lines, first, last, false).text).code);
}

// A statement's words after the modifiers a module-level declaration or a
// procedure's declaration may begin with.
std::string_view placeWithoutModifiers(std::string_view statement) {
    for (bool stripped = true; stripped;) {
        stripped = false;
        const std::size_t at = placeSkipBlanks(statement, 0);
        const std::string_view word = placeWordAt(statement, at);
        if (placeWordIn(word, {"Public", "Private", "Friend", "Global", "Static"})) {
            statement = statement.substr(placeSkipBlanks(statement, at + word.size()));
            stripped = true;
        }
    }
    return statement.substr(placeSkipBlanks(statement, 0));
}

bool placeIsProcHeader(std::string_view statement) {
    return placeWordIn(placeWordAt(placeWithoutModifiers(statement), 0), {"Sub", "Function", "Property"});
}

// An Enum or Type block's header ("Private Enum Colour", "Type Point"); "Private TypeCount As Long" declares a
// variable.
bool placeIsBlockHeader(std::string_view statement) {
    std::string_view first, second;
    placeFirstWords(placeWithoutModifiers(statement), first, second);
    return placeWordIn(first, {"Enum", "Type"}) && !second.empty() && !modelText::equalsNoCase(second, "As");
}

bool placeIsBlockEnd(std::string_view statement) {
    std::string_view first, second;
    placeFirstWords(statement, first, second);
    return modelText::equalsNoCase(first, "End") && placeWordIn(second, {"Enum", "Type"});
}

// The statements VBA takes outside a procedure besides a procedure's and a
// block's: declarations, the Option and Def statements, Attribute lines.
bool placeIsModuleStatement(std::string_view statement) {
    std::string_view first, second;
    placeFirstWords(statement, first, second);
    if (placeWordIn(first,
                    {"Dim",    "Private",   "Public",  "Global",  "Const",   "Declare", "Event",     "Implements",
                     "Option", "Attribute", "DefBool", "DefByte", "DefInt",  "DefLng",  "DefLngLng", "DefLngPtr",
                     "DefCur", "DefSng",    "DefDbl",  "DefDec",  "DefDate", "DefStr",  "DefObj",    "DefVar"}))
        return true;
    return false;
}

}  // namespace

long moduleDeclarationsFirstLine(const std::vector<std::string>& lines, long declarationLines) {
    const long count = static_cast<long>(lines.size());
    const long section = std::min(declarationLines, count);
    long first = 1;
    for (long line = 1; line <= section;) {
        const long end = placeLogicalEnd(lines, line, count);
        if (modelText::startsWithKeyword(modelText::blankTrimmed(lines[static_cast<std::size_t>(line - 1)]), "Option"))
            first = end + 1;
        line = end + 1;
    }
    return first;
}

long moduleDeclarationsTopLine(const std::vector<std::string>& lines, long declarationLines) {
    const long count = static_cast<long>(lines.size());
    const long section = std::min(declarationLines, count);
    if (section < 1) return 1;
    long line = moduleDeclarationsFirstLine(lines, section);
    while (line <= section && placeCommentLine(lines[static_cast<std::size_t>(line - 1)]))
        line = placeLogicalEnd(lines, line, count) + 1;
    return line;
}

bool moduleDeclarationFitsAt(const std::vector<std::string>& lines, long declarationLines, long line) {
    const long count = static_cast<long>(lines.size());
    if (line < moduleDeclarationsFirstLine(lines, declarationLines)) return false;
    if (line > 1 && line - 1 <= count && modelText::endsInContinuation(lines[static_cast<std::size_t>(line - 2)]))
        return false;
    for (long at = std::min(line - 1, count); at >= 1; --at) {
        const std::string code = placeLogicalCode(lines, at, at);
        if (placeIsBlockEnd(code)) return true;
        if (placeIsBlockHeader(code)) return false;
    }
    return true;
}

CodeTextKind codeTextKind(const std::string& text) {
    const std::vector<std::string> lines = vb::Split(vb::Replace(text, "\r\n", "\n"), "\n");
    const long count = static_cast<long>(lines.size());
    bool declarations = false, procedures = false;
    bool inProcedure = false, inBlock = false;
    for (long line = 1; line <= count;) {
        const long end = placeLogicalEnd(lines, line, count);
        const std::string code = placeLogicalCode(lines, line, end);
        line = end + 1;
        if (code.empty() || code.front() == '#') continue;
        if (inProcedure) {
            inProcedure = !placeIsProcEnd(code);
        } else if (inBlock) {
            inBlock = !placeIsBlockEnd(code);
        } else if (placeIsProcHeader(code)) {
            procedures = true;
            inProcedure = !placeIsProcEnd(code);
        } else if (placeIsBlockHeader(code)) {
            declarations = true;
            inBlock = true;
        } else if (placeIsModuleStatement(code)) {
            declarations = true;
        } else {
            return CodeTextKind::Statements;
        }
    }
    return procedures ? CodeTextKind::Procedures : declarations ? CodeTextKind::Declarations : CodeTextKind::Nothing;
}

std::string codeTextModuleOnly(const std::string& text) {
    const std::vector<std::string> lines = vb::Split(vb::Replace(text, "\r\n", "\n"), "\n");
    const long count = static_cast<long>(lines.size());
    for (long line = 1; line <= count;) {
        const long start = line;
        const long end = placeLogicalEnd(lines, line, count);
        const std::string code = placeLogicalCode(lines, line, end);
        line = end + 1;
        if (code.empty() || code.front() == '#') continue;
        std::string_view first, second;
        placeFirstWords(code, first, second);
        // Dim and Const declare in a body too; a scope word, Declare, Event,
        // Implements, Option and the Def statements only above the
        // procedures.
        if (placeIsProcHeader(code) || placeIsBlockHeader(code) || placeWordIn(first, {"Friend"}) ||
            (!placeWordIn(first, {"Dim", "Const", "Attribute"}) && placeIsModuleStatement(code))) {
            // As written: its literals kept, its comment cut off.
            const PlaceJoined joined = placeJoin(lines, start, end, true);
            const PlaceCode read = placeCodeOf(joined.text);
            return modelText::blankTrimmed(joined.text.substr(0, read.commentAt));
        }
    }
    return {};
}

std::vector<std::string> codeLabels(const std::vector<std::string>& lines) {
    std::vector<std::string> labels;
    const long count = static_cast<long>(lines.size());
    for (long line = 1; line <= count;) {
        const long end = placeLogicalEnd(lines, line, count);
        const std::string& text = lines[static_cast<std::size_t>(line - 1)];
        line = end + 1;
        // A line number ("10 Beep", "20") is a label too, and a named label
        // may follow it ("30 Done:").
        std::size_t at = placeSkipBlanks(text, 0);
        std::size_t digits = at;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
        if (digits > at && (digits == text.size() || placeIsBlank(text[digits]) || text[digits] == ':')) {
            labels.push_back(text.substr(at, digits - at));
            at = digits + (digits < text.size() && text[digits] == ':' ? 1 : 0);
        }
        if (std::string label = modelText::lineLabel(std::string_view(text).substr(at)); !label.empty())
            labels.push_back(std::move(label));
    }
    return labels;
}

namespace {

// Calls `read` with the code of each logical line of `lines` (continued lines
// joined, strings and comments blanked).
template <typename Read>
void forEachLogicalCode(const std::vector<std::string>& lines, Read read) {
    const long count = static_cast<long>(lines.size());
    for (long line = 1; line <= count;) {
        const long end = placeLogicalEnd(lines, line, count);
        read(placeCodeOf(placeJoin(lines, line, end, false).text).code);
        line = end + 1;
    }
}

}  // namespace

std::string LibraryNameHiddenRefusal(const std::string& code, const std::vector<std::string>& declared) {
    const std::vector<std::string> lines = vb::Split(vb::Replace(code, "\r\n", "\n"), "\n");
    // The names the code declares: its procedures' and properties', and the
    // ones given.
    std::vector<std::string> names = declared;
    forEachLogicalCode(lines, [&](const std::string& statement) {
        const auto starts = placeStatementStarts(statement);
        const std::size_t to = starts.size() > 1 ? starts[1] - 1 : statement.size();
        const std::string opened = basGlobal::ProcedureOpenedBy(modelText::trim(statement.substr(0, to)));
        if (!opened.empty()) names.push_back(opened);
    });
    const auto& t = basGlobal::symbolTables();
    const auto isLibraryName = [&](std::string_view name) {
        if (!t.gLibProcs) return false;
        for (const auto& def : *t.gLibProcs->Items())
            if (vb::textEquals(def->Name(), name)) return true;
        return false;
    };
    std::vector<std::string> hidden;
    for (const std::string& name : names)
        if (!name.empty() && isLibraryName(name)) hidden.push_back(name);
    if (hidden.empty()) return {};
    std::string why;
    forEachLogicalCode(lines, [&](const std::string& logical) {
        if (!why.empty()) return;
        const auto starts = placeStatementStarts(logical);
        for (std::size_t s = 0; s < starts.size() && why.empty(); ++s) {
            const std::size_t to = s + 1 < starts.size() ? starts[s + 1] - 1 : logical.size();
            const std::string_view statement = std::string_view(logical).substr(starts[s], to - starts[s]);
            // A declaration names what it declares.
            std::string_view first, second;
            placeFirstWords(statement, first, second);
            if (placeIsProcHeader(statement) ||
                placeWordIn(first, {"Dim", "Private", "Public", "Global", "Static", "Const", "Declare", "Friend",
                                    "ReDim", "Event", "Type", "Enum", "End"}))
                continue;
            for (const std::string& name : hidden) {
                for (std::size_t at = modelText::findNoCase(statement, name); at != std::string::npos;
                     at = modelText::findNoCase(statement, name, at + 1)) {
                    const std::size_t after = at + name.size();
                    if (at > 0 && (modelText::isNameByte(statement[at - 1]) || statement[at - 1] == '.')) continue;
                    if (after < statement.size() && modelText::isNameByte(statement[after])) continue;
                    const std::size_t next = placeSkipBlanks(statement, after);
                    if (next >= statement.size() ||
                        (statement[next] != '.' && statement[next] != '!' && statement[next] != '('))
                        continue;
                    why = "The code would declare " + name + ", which hides VBA's " + name +
                          " (or a referenced library's) from the code written with it: \"" +
                          modelText::trim(std::string(statement)) + "\" would no longer reach it. Please choose " +
                          "another name than " + name + ".";
                    return;
                }
            }
        }
    });
    return why;
}

std::vector<std::string> codeErrorJumpLabels(const std::vector<std::string>& lines) {
    std::vector<std::string> targets;
    forEachLogicalCode(lines, [&](const std::string& code) {
        // "On Error GoTo target" wherever a statement may stand: first on
        // the line, behind a ":" or a one-line If's Then or Else.
        for (std::size_t at = modelText::findNoCase(code, "On"); at != std::string::npos;
             at = modelText::findNoCase(code, "On", at + 1)) {
            if (at > 0 && modelText::isNameByte(code[at - 1])) continue;
            std::size_t next = at;
            bool matched = true;
            for (const char* word : {"On", "Error", "GoTo"}) {
                next = placeSkipBlanks(code, next);
                if (!modelText::equalsNoCase(placeWordAt(code, next), word)) {
                    matched = false;
                    break;
                }
                next += std::string_view(word).size();
            }
            if (!matched) continue;
            const std::string_view target = placeWordAt(code, placeSkipBlanks(code, next));
            if (!target.empty() && target != "0") targets.emplace_back(target);
        }
    });
    return targets;
}

std::vector<std::string> codeJumpTargets(const std::vector<std::string>& lines) {
    std::vector<std::string> targets;
    forEachLogicalCode(lines, [&](const std::string& code) {
        for (const std::string_view word : {"GoTo", "GoSub", "Resume"}) {
            for (std::size_t at = modelText::findNoCase(code, word); at != std::string::npos;
                 at = modelText::findNoCase(code, word, at + 1)) {
                if ((at > 0 && modelText::isNameByte(code[at - 1])) ||
                    !modelText::equalsNoCase(placeWordAt(code, at), word))
                    continue;
                // An object's method ("Application.GoTo", "Selection.GoTo").
                std::size_t before = at;
                while (before > 0 && placeIsBlank(code[before - 1])) --before;
                if (before > 0 && code[before - 1] == '.') continue;
                // "On i GoTo 10, 20, Done" jumps to each; Resume to one.
                std::size_t next = at + word.size();
                for (;;) {
                    next = placeSkipBlanks(code, next);
                    const std::string_view target = placeWordAt(code, next);
                    if (target.empty()) break;
                    // "GoTo 0" and "Resume 0" of error handling, "Resume Next".
                    if (target != "0" && !modelText::equalsNoCase(target, "Next")) targets.emplace_back(target);
                    next = placeSkipBlanks(code, next + target.size());
                    if (word == "Resume" || next >= code.size() || code[next] != ',') break;
                    ++next;
                }
            }
        }
        // "If i Then 30 Else 40": a line number alone behind a one-line If's
        // Then or Else is VBA's GoTo to it (a name there is a call).
        for (const std::string_view word : {"Then", "Else"}) {
            for (std::size_t at = modelText::findNoCase(code, word); at != std::string::npos;
                 at = modelText::findNoCase(code, word, at + 1)) {
                if ((at > 0 && modelText::isNameByte(code[at - 1])) ||
                    !modelText::equalsNoCase(placeWordAt(code, at), word))
                    continue;
                const std::size_t next = placeSkipBlanks(code, at + word.size());
                const std::string_view target = placeWordAt(code, next);
                if (target.empty() || target.find_first_not_of("0123456789") != std::string_view::npos) continue;
                const std::size_t after = placeSkipBlanks(code, next + target.size());
                if (after < code.size() && code[after] != ':' &&
                    !modelText::equalsNoCase(placeWordAt(code, after), "Else"))
                    continue;
                targets.emplace_back(target);
            }
        }
    });
    return targets;
}

bool codeLabelEquals(std::string_view a, std::string_view b) {
    const auto isNumber = [](std::string_view s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (isNumber(a) && isNumber(b)) {
        // Leading zeros aside: "010" is line 10.
        const auto value = [](std::string_view s) {
            const std::size_t at = s.find_first_not_of('0');
            return at == std::string_view::npos ? std::string_view("0") : s.substr(at);
        };
        return value(a) == value(b);
    }
    return modelText::equalsNoCase(a, b);
}

StatementPlace statementPlaceIn(const std::vector<std::string>& lines, const ProcFrame& frame, long line, long column,
                                PlaceKind kind, long stepWidth) {
    if (frame.header < 1 || line < frame.header || line > frame.spanEnd || line > static_cast<long>(lines.size()))
        return placeRefusedFor(PlaceRefusal::OutsideProcedure);
    if (frame.oneLine() && line <= frame.endLine) return placeRefusedFor(PlaceRefusal::OneLineProcedure);
    if (line <= frame.headerEnd) return placeRefusedFor(PlaceRefusal::ProcedureLine);
    const long last = frame.endLine > 0 ? frame.endLine : frame.spanEnd;
    if (line > last) return placeRefusedFor(PlaceRefusal::OutsideProcedure);

    long first = frame.headerEnd + 1;
    long end = first;
    for (;;) {
        end = placeLogicalEnd(lines, first, last);
        if (line <= end) break;
        first = end + 1;
    }

    const std::string& caretLine = lines[static_cast<std::size_t>(line - 1)];
    const std::size_t caretByte = placeByteOfColumn(caretLine, column);
    const bool leading = line == first && placeBlankText(std::string_view(caretLine).substr(0, caretByte));

    StatementPlace place;
    place.refusal = PlaceRefusal::None;
    place.column = column;
    place.statement = first;
    place.indent = lines[static_cast<std::size_t>(first - 1)].substr(
        0, placeLeadingWidth(lines[static_cast<std::size_t>(first - 1)]));
    // Checks the gap the code goes into: nothing between Select Case and its
    // first Case.
    const auto gapChecked = [&](PlaceWhere where, long at, bool pendingThere) {
        if (pendingThere) return placeRefusedFor(PlaceRefusal::BeforeFirstCase);
        place.where = where;
        place.line = at;
        return place;
    };

    if (frame.endLine > 0 && first == frame.endLine) {
        if (!leading) return placeRefusedFor(PlaceRefusal::ProcedureLine);
        return gapChecked(PlaceWhere::Above, first, placeSelectPendingBefore(lines, frame, first));
    }
    if (first == end && placeBlankText(caretLine)) {
        place.indent = placeBlankIndent(lines, line, column, stepWidth);
        return gapChecked(PlaceWhere::BlankLine, line, placeSelectPendingBefore(lines, frame, line));
    }
    if (leading) return gapChecked(PlaceWhere::Above, first, placeSelectPendingBefore(lines, frame, first));

    const PlaceJoined joined = placeJoin(lines, first, end, false);
    const std::size_t part = static_cast<std::size_t>(line - first);
    const std::size_t mark = line < end ? placeMarkAt(caretLine) : kPlaceNone;
    const bool onMark = mark != kPlaceNone && caretByte >= mark;
    const std::size_t partLength =
        (part + 1 < joined.partAt.size() ? joined.partAt[part + 1] : joined.text.size()) - joined.partAt[part];
    const std::size_t off = joined.partAt[part] + std::min(caretByte, partLength);
    const PlaceCode code = placeCodeOf(joined.text);
    const bool inComment = code.commentAt != kPlaceNone && off > code.commentAt;

    const auto below = [&] {
        return gapChecked(PlaceWhere::Below, end, placeSelectPendingBefore(lines, frame, end + 1));
    };
    if (inComment || onMark || code.inLiteral[off] || (!code.inMark.empty() && code.inMark[off])) return below();
    if (kind != PlaceKind::Line && placeBlankText(std::string_view(joined.text).substr(off)) &&
        placeStatementSpot(code.code, off)) {
        bool pending = placeSelectPendingBefore(lines, frame, first);
        placeSelectPendingApply(code.code, off, pending);
        return gapChecked(PlaceWhere::Inline, line, pending);
    }
    if ((kind == PlaceKind::Expression || kind == PlaceKind::Name) && placeExpressionSpot(code.code, off)) {
        place.where = PlaceWhere::Inline;
        place.line = line;
        return place;
    }
    if (kind == PlaceKind::Name && placeArgumentSpot(code.code, off)) {
        place.where = PlaceWhere::Inline;
        place.line = line;
        return place;
    }
    return below();
}

StatementPlace statementPlaceAtCaret(PlaceKind kind) {
    auto pane = basGlobal::activeCodePane();
    if (!pane) return {};
    long sl = 0, sc = 0, el = 0, ec = 0;
    pane->GetSelection(sl, sc, el, ec);
    auto module = pane->CodeModule();
    const ProcFrame frame = procFrameOf(*module, sl);
    StatementPlace place =
        statementPlaceIn(module->lineVector(), frame, sl, sc, kind, vb::Len(basGlobal::IndentUnitGet()));
    if (!place.refused() && el != sl) {
        // A selection over several lines stays in the body: it may end at the
        // start of the End line (whole lines selected), not in it.
        const bool inBody =
            frame.endLine > 0 ? el < frame.endLine || (el == frame.endLine && ec == 1) : el <= frame.spanEnd;
        if (!inBody)
            place = placeRefusedFor(el <= frame.spanEnd ? PlaceRefusal::ProcedureLine : PlaceRefusal::OutsideProcedure);
    }
    return place;
}

StatementPlace statementPlaceBelowDeclarationAtCaret(PlaceKind kind) {
    StatementPlace place = statementPlaceAtCaret(kind);
    if (!place.refused() || place.refusal != PlaceRefusal::ProcedureLine) return place;
    auto pane = basGlobal::activeCodePane();
    if (!pane) return place;
    long sl = 0, sc = 0, el = 0, ec = 0;
    pane->GetSelection(sl, sc, el, ec);
    auto module = pane->CodeModule();
    const ProcFrame frame = procFrameOf(*module, sl);
    // On the declaration, its continuation lines or its twin #If
    // declarations, with a body below them to go into.
    if (frame.header < 1 || frame.oneLine() || frame.endLine <= frame.headerEnd || sl < frame.header ||
        el > frame.headerEnd)
        return place;
    const std::vector<std::string>& lines = module->lineVector();
    // Below the local declarations at the body's top too: the block may
    // name them, and VBA takes no use of a local above its Dim.
    long last = frame.headerEnd;
    for (long l = frame.headerEnd + 1; l < frame.endLine;) {
        const long end = placeLogicalEnd(lines, l, frame.endLine - 1);
        const std::string text = modelText::blankTrimmed(lines[static_cast<std::size_t>(l - 1)]);
        if (!text.empty() && text.front() != '\'') {
            if (!modelText::beginsWithAnyKeyword(text, {"Dim", "Const", "Static"})) break;
            last = end;
        }
        l = end + 1;
    }
    StatementPlace below;
    below.where = PlaceWhere::Below;
    below.refusal = PlaceRefusal::None;
    below.line = last;
    below.statement = last + 1;
    // One step in from the declaration, as the body's statements stand.
    const std::string& header = lines[static_cast<std::size_t>(frame.header - 1)];
    below.indent = header.substr(0, placeLeadingWidth(header)) + basGlobal::IndentUnitGet();
    return below;
}

bool nameFitsAt(const std::vector<std::string>& lines, const ProcFrame& frame, long line, long column, long endColumn,
                long stepWidth) {
    if (line < 1 || line > static_cast<long>(lines.size())) return false;
    if (endColumn <= column) {
        const StatementPlace place = statementPlaceIn(lines, frame, line, column, PlaceKind::Name, stepWidth);
        return place.where == PlaceWhere::Inline || place.where == PlaceWhere::BlankLine;
    }
    // The line as it reads once the name replaced the selection, the name
    // still left out.
    std::vector<std::string> cut = lines;
    std::string& text = cut[static_cast<std::size_t>(line - 1)];
    const std::size_t from = placeByteOfColumn(text, column);
    const std::size_t to = std::max(from, placeByteOfColumn(text, endColumn));
    text.erase(from, to - from);
    const StatementPlace place = statementPlaceIn(cut, frame, line, column, PlaceKind::Name, stepWidth);
    if (place.where == PlaceWhere::Inline || place.where == PlaceWhere::BlankLine) return true;
    if (place.refused()) return false;
    // The selected word was an assignment's target: the new name takes its
    // place, the statement stays an assignment.
    const CaretCode code = caretCodeRead(cut, line, column);
    if (code.inComment || code.inLiteral) return false;
    const std::string_view before = modelText::trimView(code.before);
    if (!before.empty() && !modelText::equalsNoCase(before, "Set") && !modelText::equalsNoCase(before, "Let"))
        return false;
    const std::size_t at = placeSkipBlanks(code.after, 0);
    return at < code.after.size() && code.after[at] == '=';
}

StatementPlace statementPlaceRefusal(PlaceRefusal why) {
    return placeRefusedFor(why);
}

bool statementPlaceRefused(const StatementPlace& place, const std::string& subject, const std::string& retry) {
    if (!place.refused()) return false;
    std::string text;
    if (place.refusal == PlaceRefusal::BeforeFirstCase)
        text =
            subject + " cannot go between Select Case and its first Case: place the caret in a Case and " + retry + ".";
    else if (place.refusal == PlaceRefusal::OneLineProcedure)
        text = subject +
               " goes into the body of a procedure, and this procedure is written on one line, with no line of "
               "body: give its statements lines of their own, place the caret in its body and " +
               retry + ".";
    else
        text = subject + " goes into the body of a procedure: place the caret there and " + retry + ".";
    vb::MsgBox(text, vb::vbExclamation | vb::vbOKOnly);
    return true;
}

long statementPlaceWrite(vbide::CodeModule& module, const StatementPlace& place, const std::string& text) {
    switch (place.where) {
        case PlaceWhere::BlankLine:
            module.ReplaceLine(place.line, text);
            return place.line;
        case PlaceWhere::Above:
            module.InsertLines(place.line, text);
            return place.line;
        case PlaceWhere::Below:
            module.InsertLines(place.line + 1, text);
            return place.line + 1;
        default:
            throw vb::Error(5);
    }
}

CaretCode caretCodeRead(const std::vector<std::string>& lines, long line, long column) {
    CaretCode result;
    const long count = static_cast<long>(lines.size());
    if (line < 1 || line > count) return result;
    long first = line;
    while (first > 1 && modelText::endsInContinuation(lines[static_cast<std::size_t>(first - 2)])) --first;
    const long last = placeLogicalEnd(lines, line, count);
    const PlaceJoined joined = placeJoin(lines, first, last, true);

    const std::size_t part = static_cast<std::size_t>(line - first);
    const std::string& caretLine = lines[static_cast<std::size_t>(line - 1)];
    const std::size_t partLength =
        (part + 1 < joined.partAt.size() ? joined.partAt[part + 1] : joined.text.size()) - joined.partAt[part];
    std::size_t byte = placeByteOfColumn(caretLine, column);
    byte = byte > joined.skipped[part] ? byte - joined.skipped[part] : 0;
    const std::size_t off = joined.partAt[part] + std::min(byte, partLength);

    const PlaceCode code = placeCodeOf(joined.text);
    if (code.commentAt != kPlaceNone && off > code.commentAt) {
        result.inComment = true;
        return result;
    }
    // In a literal the statement is read up to the literal's opening quote.
    std::size_t at = off;
    if (code.inLiteral[off]) {
        result.inLiteral = true;
        result.inDoubledQuote = !code.midQuote.empty() && code.midQuote[off];
        while (at > 0 && code.inLiteral[at]) --at;
    }
    // An Enum's members stand between its header and its End Enum, where no
    // procedure begins or ends.
    for (long above = first - 1; above >= 1; --above) {
        const std::string statement = placeLogicalCode(lines, above, above);
        if (placeIsBlockEnd(statement) || placeIsProcHeader(statement) || placeIsProcEnd(statement)) break;
        if (placeIsBlockHeader(statement)) {
            result.inEnum = modelText::equalsNoCase(placeWordAt(placeWithoutModifiers(statement), 0), "Enum");
            break;
        }
    }
    std::size_t start = 0, stop = code.code.size();
    for (std::size_t s : placeStatementStarts(code.code)) {
        if (s <= at)
            start = s;
        else {
            stop = s - 1;
            break;
        }
    }
    std::string before = joined.text.substr(start, at - start);
    before.erase(0, placeLeadingWidth(before));
    if (result.inLiteral) {
        result.beforeLiteral = std::move(before);
        return result;
    }
    result.before = std::move(before);
    result.after = joined.text.substr(off, stop - off);
    return result;
}

CaretTakes caretTakes(const CaretCode& code) {
    if (code.inComment) return CaretTakes::Expression;
    std::string_view text = modelText::trimView(code.inLiteral ? code.beforeLiteral : code.before);
    // The scope words in front of a declaration.
    for (bool more = true; more;) {
        more = false;
        for (std::string_view word : {"Public", "Private", "Global", "Friend", "Static"}) {
            if (const std::size_t length = modelText::keywordLength(text, word); length > 0) {
                text = modelText::trimView(text.substr(length));
                more = true;
            }
        }
    }
    const bool behindEquals = text.find('=') != std::string_view::npos;
    // An Enum member's value is a Long: no string is joined there.
    if (code.inEnum) return behindEquals ? CaretTakes::Literal : CaretTakes::Expression;
    if (modelText::startsWithKeyword(text, "Const"))
        return behindEquals ? CaretTakes::Constant : CaretTakes::Expression;
    // Conditional compilation knows literals, its own #Const names and
    // operators: VBA's vbTab is no name there (an unknown name is Empty).
    if (modelText::startsWithKeyword(text, "#Const"))
        return behindEquals ? CaretTakes::Literal : CaretTakes::Expression;
    if (modelText::startsWithKeyword(text, "#If") || modelText::startsWithKeyword(text, "#ElseIf"))
        return CaretTakes::Literal;
    if (!modelText::beginsWithAnyKeyword(text, {"Sub", "Function", "Property", "Declare", "Event"}))
        return CaretTakes::Expression;
    // In a declaration: behind the "=" of the argument the caret is in. Before
    // a Declare's argument list stand its Lib and Alias names.
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos)
        return modelText::startsWithKeyword(text, "Declare") ? CaretTakes::Literal : CaretTakes::Expression;
    int depth = 0;
    std::size_t argumentStart = open + 1;
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth == 0) return CaretTakes::Expression;  // the argument list closed before the caret
            --depth;
        } else if (c == ',' && depth == 0) {
            argumentStart = i + 1;
        }
    }
    return text.find('=', argumentStart) != std::string_view::npos ? CaretTakes::Constant : CaretTakes::Expression;
}

bool caretWantsConstant(const CaretCode& code) {
    return caretTakes(code) != CaretTakes::Expression;
}

}  // namespace quorvix
