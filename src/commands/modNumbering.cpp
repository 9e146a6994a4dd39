#include "src/commands/modNumbering.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Lexer.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/basGlobal_shell.h"
#include "src/model/StatementPlace.h"
#include "src/model/modelText.h"

namespace quorvix::modNumbering {

namespace {

// The words that keep a line unnumbered: block ends and middles (a number
// there reads badly in a listing and would be a jump target nobody wants),
// declarations, and the jumps themselves. Compared over the word's length
// only, as the command always has: "EndDate = 1" starts with "End".
constexpr std::array<std::string_view, 18> kNumberingSkipWords{
    "Dim",  "Const", "Static", "Case",   "Else", "End If", "End Select", "End With", "Wend",
    "Next", "Exit",  "End",    "Resume", "GoTo", "GoSub",  "Return",     "With",     "Doevents",
};

// VBA's continuation mark: a blank (or nothing) and "_" ending the line.
bool numberingContinues(std::string_view line) {
    std::size_t end = line.size();
    while (end > 0 && line[end - 1] == ' ') --end;
    if (end == 0 || line[end - 1] != '_') return false;
    return end == 1 || line[end - 2] == ' ' || line[end - 2] == '\t';
}

bool numberingEndsWithUnderscore(std::string_view line) {
    std::size_t end = line.size();
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    return end > 0 && line[end - 1] == '_';
}

bool numberingBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Which procedure (numbered from 1 in the module's order; 0 for none) each
// line of the module belongs to: the editor's procedure index for the span,
// the placement rule's frame for the declaration (its continuation lines,
// twin #If declarations), its End statement found as VBA reads it ("20 End
// Sub" and "Done: End Sub" end the procedure too). Index 0 is unused.
//   body:  below the declaration (its continuation lines and the #End If of
//          twin #If declarations) and above the End line: the lines that may
//          take a number.
//   owner: the body and the End line. A label on the End line ("20 End
//          Sub") is one of the procedure's own, which its jumps may name: it
//          takes no new number of its own, but one a jump names it keeps,
//          and renumbered it takes its line's number with the jumps.
struct NumberingLines {
    std::vector<int> body, owner;
    // owner, and the lines below the declaration of a procedure without its
    // End: no body VBA compiles, yet a jump there names its labels, which
    // taking the numbers away keeps.
    std::vector<int> span;
};

NumberingLines numberingBodyLines(vbide::CodeModule& module) {
    const long count = module.CountOfLines();
    NumberingLines lines;
    lines.body.assign(static_cast<std::size_t>(count) + 2, 0);
    lines.owner.assign(static_cast<std::size_t>(count) + 2, 0);
    lines.span.assign(static_cast<std::size_t>(count) + 2, 0);
    const std::vector<std::string>& text = module.lineVector();
    int procedure = 0;
    for (long l = 1; l <= count;) {
        // The procedure by its lines: the second of one name (one in each
        // branch of an #If) is numbered as its own.
        const ProcLines p = procLinesAt(module, l);
        if (p.name.empty()) {
            ++l;
            continue;
        }
        const long spanEnd = std::min(count, p.end);
        const ProcFrame frame = procFrameRead(text, p.body, spanEnd);
        ++procedure;
        // The End line: the span's last line holding the End statement, also
        // behind a number, a label or a statement, or on a line continued
        // from above ("1: End Sub"). A span without one below the declaration
        // (a procedure on one line, or the index's next header standing
        // before the End) has no body VBA compiles: nothing of it is numbered.
        long endLine = spanEnd;
        while (endLine > frame.headerEnd &&
               procEndStatementAt(text[static_cast<std::size_t>(endLine - 1)]) == std::string_view::npos)
            --endLine;
        if (frame.header > 0 && endLine > frame.headerEnd) {
            for (long b = frame.headerEnd + 1; b < endLine; ++b) {
                lines.body[static_cast<std::size_t>(b)] = procedure;
                lines.owner[static_cast<std::size_t>(b)] = procedure;
                lines.span[static_cast<std::size_t>(b)] = procedure;
            }
            lines.owner[static_cast<std::size_t>(endLine)] = procedure;
            lines.span[static_cast<std::size_t>(endLine)] = procedure;
        } else if (frame.header > 0) {
            for (long b = frame.headerEnd + 1; b <= spanEnd; ++b) lines.span[static_cast<std::size_t>(b)] = procedure;
        }
        l = std::max(spanEnd, l) + 1;
    }
    return lines;
}

// A word, a number or a mark of a line's code: its line (0-based) and byte.
struct NumberingToken {
    std::size_t line = 0, at = 0;
    std::string_view text;
};

// Appends the tokens of a line's code, as VBA's lexer reads them: names,
// numbers and marks ("<>", "<=" and ">=" as their two characters); string
// and date literals and bracketed names are passed over, a comment (an
// apostrophe, or Rem as a statement) ends the line: then true.
bool numberingTokens(std::string_view line, std::size_t index, std::vector<NumberingToken>& out) {
    vb::lex::Lexer lexer(line);
    for (vb::lex::Token token = lexer.next();; token = lexer.next()) {
        using vb::lex::Kind;
        const std::string_view text = token.text(line);
        switch (token.kind) {
            case Kind::End:
            case Kind::LineBreak:
                return false;
            case Kind::Comment:
                return true;
            case Kind::String:
            case Kind::Date:
            case Kind::Bracketed:
            case Kind::Continuation:
                break;
            case Kind::Operator:
                if (text == "<>" || text == "<=" || text == ">=") {
                    out.push_back({index, token.at, text.substr(0, 1)});
                    out.push_back({index, token.at + 1u, text.substr(1)});
                    break;
                }
                [[fallthrough]];
            default:
                out.push_back({index, token.at, text});
        }
    }
}

// Whether a line may hold a jump to a line number or a comparison of Erl,
// or open or close a Select Case: it holds one of the words they need
// (letter case ignored, in a string or a comment too). Most lines hold
// none and need no closer reading.
bool numberingMayName(std::string_view line) {
    const auto at = [&](std::size_t i, std::string_view word) {
        if (i + word.size() > line.size()) return false;
        for (std::size_t k = 1; k < word.size(); ++k)
            if ((line[i + k] | 0x20) != word[k]) return false;
        return true;
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        switch (line[i] | 0x20) {
            case 'g':
                if (at(i, "goto") || at(i, "gosub")) return true;
                break;
            case 'r':
                if (at(i, "resume")) return true;
                break;
            case 't':
                if (at(i, "then")) return true;
                break;
            case 'e':
                if (at(i, "else") || at(i, "erl")) return true;
                break;
            case 'c':
                if (at(i, "case")) return true;
                break;
            case 's':
                if (at(i, "select")) return true;
                break;
            default:
                break;
        }
    }
    return false;
}

// A line number a jump may name: digits only, and not 0 ("On Error GoTo 0"
// switches error handling off and "Resume 0" resumes at the failing
// statement: neither names a line).
bool numberingIsLineNumber(std::string_view token) {
    if (token.empty() || token.find_first_not_of("0123456789") != std::string_view::npos) return false;
    return token.find_first_not_of('0') != std::string_view::npos;
}

bool numberingIsDigits(std::string_view token) {
    return !token.empty() && token.find_first_not_of("0123456789") == std::string_view::npos;
}

// The number a label or a jump names, without leading zeros (10 and 010 are
// one line number).
std::string numberingKey(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string() : std::string(digits.substr(first));
}

// A run of digits as a number (a line number past what any line carries
// stands as a very large one).
long long numberingValue(std::string_view digits) {
    long long v = 0;
    for (char c : digits) {
        if (v > 100000000000000LL) return std::numeric_limits<long long>::max() / 4;
        v = v * 10 + (c - '0');
    }
    return v;
}

// The jumps of a statement's tokens to line numbers: GoTo, GoSub, On Error
// GoTo, Resume, the lists of On ... GoTo and On ... GoSub, and a bare number
// after Then or Else of a single-line If.
template <typename Take>
void numberingJumps(const std::vector<NumberingToken>& tokens, Take&& take) {
    const auto word = [&](std::size_t i, std::string_view w) {
        // "x.GoTo" would be a member of an object, not the statement.
        return i < tokens.size() && vb::textEquals(tokens[i].text, w) && (i == 0 || tokens[i - 1].text != ".");
    };
    const auto number = [&](std::size_t i) { return i < tokens.size() && numberingIsLineNumber(tokens[i].text); };
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (word(i, "GoTo") || word(i, "GoSub")) {
            // GoTo 100; On Error GoTo 100; On n GoTo 100, 200, 300.
            for (std::size_t j = i + 1; number(j); j += 2) {
                take(tokens[j]);
                if (j + 1 >= tokens.size() || tokens[j + 1].text != ",") break;
            }
        } else if (word(i, "Resume")) {
            if (number(i + 1)) take(tokens[i + 1]);
        } else if (word(i, "Then") || word(i, "Else")) {
            // "If x Then 100 Else 200": a bare line number is a GoTo.
            const std::size_t after = i + 2;
            if (number(i + 1) && (after >= tokens.size() || tokens[after].text == ":" || word(after, "Else")))
                take(tokens[i + 1]);
        }
    }
}

// A comparison of Erl with a number: the answer it gives for a value of Erl,
// and where its numbers stand (the second only for a range "a To b").
struct ErlComparison {
    enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Range } op = Op::Eq;
    long long a = 0, b = 0;
    NumberedJump first, second;
    std::size_t line = 0, secondLine = 0;  // 0-based lines of the numbers

    bool holds(long long v) const {
        switch (op) {
            case Op::Eq:
                return v == a;
            case Op::Ne:
                return v != a;
            case Op::Lt:
                return v < a;
            case Op::Gt:
                return v > a;
            case Op::Le:
                return v <= a;
            case Op::Ge:
                return v >= a;
            case Op::Range:
                return v >= a && v <= b;
        }
        return false;
    }
    // "=" and "<>" (a Case item of one number too) name one value of Erl.
    bool single() const { return op == Op::Eq || op == Op::Ne; }
};

// What a module's lines name as lines.
struct NumberingRead {
    // In the lines' order, with their lines (0-based): the targets of the
    // jumps, and the numbers of Erl's comparisons that may name a line.
    struct Named {
        std::size_t line = 0;
        NumberedJump number;
    };
    std::vector<Named> jumps, erlNumbers;
    // Every comparison of Erl with a number, in the module's order.
    std::vector<ErlComparison> comparisons;
};

// The comparisons of Erl of one statement's tokens (a line and the lines it
// continues on), Select Case Erl and its Case lists among them: `selects`
// holds, per open Select Case, whether it tests Erl.
void numberingErlComparisons(const std::vector<NumberingToken>& tokens, std::vector<char>& selects,
                             std::vector<ErlComparison>& out) {
    const auto is = [&](std::size_t i, std::string_view w) {
        return i < tokens.size() && vb::textEquals(tokens[i].text, w);
    };
    // Erl (or VBA.Erl) at i, the function and not a member of another object.
    const auto erlAt = [&](std::size_t i) {
        if (!is(i, "Erl") || is(i + 1, "(") || is(i + 1, ".")) return false;
        return i == 0 || tokens[i - 1].text != "." ||
               (i >= 2 && is(i - 2, "VBA") && (i == 2 || tokens[i - 3].text != "."));
    };
    using Op = ErlComparison::Op;
    // The comparison operator that begins at i ("=", "<>", "<", ">", "<=",
    // ">="): its op and its token count (0 for none).
    const auto opAt = [&](std::size_t i, Op& op) -> std::size_t {
        if (is(i, "=")) {
            op = Op::Eq;
            return 1;
        }
        if (is(i, "<")) {
            op = is(i + 1, ">") ? Op::Ne : is(i + 1, "=") ? Op::Le : Op::Lt;
            return op == Op::Lt ? 1 : 2;
        }
        if (is(i, ">")) {
            op = is(i + 1, "=") ? Op::Ge : Op::Gt;
            return op == Op::Gt ? 1 : 2;
        }
        return 0;
    };
    // A number that stands as a value of its own: the next token joins
    // it to nothing ("Erl = 10 Then", "Erl = 10)", not "Erl = 10 + 5").
    const auto plainAfter = [&](std::size_t i) {
        if (i + 1 >= tokens.size()) return true;
        const std::string_view next = tokens[i + 1].text;
        return next == ":" || next == ")" || next == "," || modelText::isNameByte(next[0]);
    };
    const auto plainBefore = [&](std::size_t i) {
        // The number a line begins with is its label, not a value.
        if (i == 0) return false;
        const std::string_view before = tokens[i - 1].text;
        return before == "(" || before == "," || before == ":" ||
               (modelText::isNameByte(before[0]) && !numberingIsDigits(before));
    };
    const auto flipped = [](Op op) {
        switch (op) {
            case Op::Lt:
                return Op::Gt;
            case Op::Gt:
                return Op::Lt;
            case Op::Le:
                return Op::Ge;
            case Op::Ge:
                return Op::Le;
            default:
                return op;
        }
    };
    const auto take = [&](std::size_t i, Op op, std::size_t second = 0) {
        ErlComparison c;
        c.op = op;
        c.a = numberingValue(tokens[i].text);
        c.first = {tokens[i].at, std::string(tokens[i].text)};
        c.line = tokens[i].line;
        if (op == Op::Range) {
            c.b = numberingValue(tokens[second].text);
            c.second = {tokens[second].at, std::string(tokens[second].text)};
            c.secondLine = tokens[second].line;
        }
        out.push_back(std::move(c));
    };
    // "Erl = 10", "10 = Erl".
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!erlAt(i)) continue;
        Op op{};
        if (const std::size_t n = opAt(i + 1, op); n > 0) {
            const std::size_t at = i + 1 + n;
            if (at < tokens.size() && numberingIsDigits(tokens[at].text) && plainAfter(at)) take(at, op);
        }
        const std::size_t erlStart = i >= 2 && tokens[i - 1].text == "." ? i - 2 : i;
        for (std::size_t n = 1; n <= 2 && erlStart >= n + 1; ++n) {
            const std::size_t at = erlStart - n - 1;
            if (opAt(at + 1, op) != n || !numberingIsDigits(tokens[at].text) || !plainBefore(at)) continue;
            take(at, flipped(op));
            break;
        }
    }
    // The statements of the line: Select Case Erl, its Case lists.
    for (std::size_t from = 0; from < tokens.size();) {
        std::size_t to = from;
        while (to < tokens.size() && tokens[to].text != ":") ++to;
        std::size_t s = from;
        if (s < to && numberingIsDigits(tokens[s].text)) ++s;  // a line number before it
        if (is(s, "Select") && is(s + 1, "Case")) {
            const std::size_t e = s + 2;
            const bool erl =
                (erlAt(e) && e + 1 == to) || (is(e, "VBA") && is(e + 1, ".") && erlAt(e + 2) && e + 3 == to);
            // Outside every Select Case Erl a Select of another test names
            // nothing: only one inside one is counted, for its End Select.
            if (erl || !selects.empty()) selects.push_back(erl ? 1 : 0);
        } else if (is(s, "End") && is(s + 1, "Select")) {
            if (!selects.empty()) selects.pop_back();
        } else if (is(s, "Case") && !is(s + 1, "Else") && !selects.empty() && selects.back()) {
            // Each item of the list, split at its commas.
            for (std::size_t item = s + 1; item < to;) {
                std::size_t end = item;
                long depth = 0;
                while (end < to && (depth > 0 || tokens[end].text != ",")) {
                    if (tokens[end].text == "(") ++depth;
                    if (tokens[end].text == ")") --depth;
                    ++end;
                }
                const std::size_t count = end - item;
                const auto digits = [&](std::size_t i) { return numberingIsDigits(tokens[i].text); };
                Op op{};
                if (count == 1 && digits(item)) {
                    take(item, Op::Eq);
                } else if (count == 3 && digits(item) && is(item + 1, "To") && digits(item + 2)) {
                    take(item, Op::Range, item + 2);
                } else {
                    const std::size_t opFrom = is(item, "Is") ? item + 1 : item;
                    const std::size_t n = opAt(opFrom, op);
                    if (n > 0 && opFrom + n + 1 == end && digits(opFrom + n)) take(opFrom + n, op);
                }
                item = end + 1;
            }
        }
        from = to + 1;
    }
}

// Reads the module's lines statement by statement: a line and the lines its
// " _" continues it on are read as one.
NumberingRead numberingRead(const std::vector<std::string>& lines) {
    NumberingRead read;
    std::vector<char> selects;  // per open Select Case: whether it tests Erl
    std::vector<NumberingToken> tokens;
    for (std::size_t l = 0; l < lines.size();) {
        std::size_t last = l;
        while (last + 1 < lines.size() && numberingContinues(lines[last])) ++last;
        if (!selects.empty() && IsProcedureHeader(lines[l])) selects.clear();
        bool mayName = false;
        for (std::size_t k = l; k <= last && !mayName; ++k) mayName = numberingMayName(lines[k]);
        if (!mayName) {
            l = last + 1;
            continue;
        }
        tokens.clear();
        for (std::size_t k = l; k <= last; ++k) {
            // A comment ends the statement: the lines it continues on are
            // the comment's.
            if (numberingTokens(lines[k], k, tokens)) break;
            if (k < last && !tokens.empty() && tokens.back().text == "_" && tokens.back().line == k) tokens.pop_back();
        }
        numberingJumps(tokens, [&](const NumberingToken& t) {
            read.jumps.push_back({t.line, {t.at, std::string(t.text)}});
        });
        const std::size_t from = read.comparisons.size();
        numberingErlComparisons(tokens, selects, read.comparisons);
        for (std::size_t c = from; c < read.comparisons.size(); ++c) {
            const ErlComparison& comparison = read.comparisons[c];
            if (numberingIsLineNumber(comparison.first.target))
                read.erlNumbers.push_back({comparison.line, comparison.first});
            if (comparison.op == ErlComparison::Op::Range && numberingIsLineNumber(comparison.second.target))
                read.erlNumbers.push_back({comparison.secondLine, comparison.second});
        }
        l = last + 1;
    }
    return read;
}

// The line numbers the jumps and Erl's comparisons of each procedure name
// (sorted), and its comparisons, by procedure.
struct NumberingTargets {
    std::vector<std::vector<std::string>> keys;
    std::vector<std::vector<const ErlComparison*>> comparisons;
};

NumberingTargets numberingTargets(const NumberingRead& read, const std::vector<int>& body) {
    NumberingTargets targets;
    const auto procedureOf = [&](std::size_t line) {
        return line + 1 < body.size() ? static_cast<std::size_t>(body[line + 1]) : 0;
    };
    const auto grow = [&](std::size_t procedure) {
        if (targets.keys.size() <= procedure) {
            targets.keys.resize(procedure + 1);
            targets.comparisons.resize(procedure + 1);
        }
    };
    for (const auto* named : {&read.jumps, &read.erlNumbers})
        for (const auto& [line, number] : *named) {
            const std::size_t procedure = procedureOf(line);
            if (procedure == 0) continue;
            grow(procedure);
            targets.keys[procedure].push_back(numberingKey(number.target));
        }
    for (const ErlComparison& c : read.comparisons) {
        const std::size_t procedure = procedureOf(c.line);
        if (procedure == 0) continue;
        grow(procedure);
        // "Erl <> 0", "Erl > 0" ask whether the error came from a numbered
        // line at all, what adding and taking the numbers away are asked to
        // change: they keep no number and take no other.
        if (c.a != 0 || c.b != 0) targets.comparisons[procedure].push_back(&c);
    }
    for (auto& keys : targets.keys) {
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    }
    return targets;
}

bool numberingTargeted(const NumberingTargets& targets, int procedure, const std::string& key) {
    if (procedure <= 0 || static_cast<std::size_t>(procedure) >= targets.keys.size()) return false;
    const auto& list = targets.keys[static_cast<std::size_t>(procedure)];
    return std::binary_search(list.begin(), list.end(), key);
}

// The line number leading a line, as GetLineWithoutNumber takes it away.
std::string_view numberingLeadingNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return text.substr(0, at);
}

bool numberingBeginsWithSkipWord(std::string_view trimmed) {
    for (auto word : kNumberingSkipWords)
        if (modelText::startsWithNoCase(trimmed, word)) return true;
    return false;
}

// The value Erl gives for an error on each line (index: the line) of the
// procedures' lines: the number of the last numbered line above it or on
// it, 0 above the first; 0 outside every procedure.
std::vector<long long> numberingErl(const std::vector<std::string>& text, const std::vector<int>& body) {
    std::vector<long long> erl(text.size() + 2, 0);
    int procedure = 0;
    long long current = 0;
    bool continued = false;
    for (std::size_t l = 1; l <= text.size() && l < body.size(); ++l) {
        const std::string& line = text[l - 1];
        const bool previousContinued = continued;
        continued = numberingContinues(line);
        const int owner = body[l];
        if (owner != procedure) {
            procedure = owner;
            current = 0;
        }
        if (owner != 0 && !previousContinued) {
            const std::string_view number = numberingLeadingNumber(line);
            if (!number.empty()) current = numberingValue(number);
        }
        erl[l] = owner != 0 ? current : 0;
    }
    return erl;
}

// Which lines keep their leading number (index: the line) when the lines
// first..last lose theirs: a number a jump or a comparison of Erl of its
// procedure names, and one whose line, without it, would give one of the
// procedure's comparisons of Erl another answer (Erl then gives the number
// of the last numbered line above it, 0 above the first). Lines outside
// first..last keep theirs. Read down each procedure with the value Erl
// gives at each line.
std::vector<char> numberingKeeps(const std::vector<std::string>& text, const std::vector<int>& body,
                                 const NumberingTargets& targets, long first, long last) {
    const long count = static_cast<long>(text.size());
    std::vector<char> keeps(static_cast<std::size_t>(count) + 2, 0);
    int procedure = 0;
    long long current = 0;
    bool continued = false;
    for (long l = 1; l <= count && l < static_cast<long>(body.size()); ++l) {
        const std::string& line = text[static_cast<std::size_t>(l - 1)];
        const bool previousContinued = continued;
        continued = numberingContinues(line);
        const int owner = body[static_cast<std::size_t>(l)];
        if (owner != procedure) {
            procedure = owner;
            current = 0;
        }
        if (owner == 0 || previousContinued) continue;
        const std::string_view number = numberingLeadingNumber(line);
        if (number.empty()) continue;
        const long long value = numberingValue(number);
        bool keep = l < first || l > last || numberingTargeted(targets, owner, numberingKey(number));
        if (!keep && static_cast<std::size_t>(owner) < targets.comparisons.size())
            for (const ErlComparison* c : targets.comparisons[static_cast<std::size_t>(owner)])
                if (c->holds(value) != c->holds(current)) keep = true;
        if (!keep) continue;
        keeps[static_cast<std::size_t>(l)] = 1;
        current = value;
    }
    return keeps;
}

// Takes the numbers away from lines first..last of `text`: a line that
// begins with a number loses it, unless its procedure's code needs it
// (numberingKeeps); a line without one stays as it is.
void numberingRemove(std::vector<std::string>& text, const std::vector<int>& span, const NumberingRead& read,
                     long first, long last) {
    last = std::min(last, static_cast<long>(text.size()));
    if (first < 1 || first > last) return;
    // A number that a jump of its procedure names is a label the code needs
    // (in a procedure whose End is missing too).
    const auto targets = numberingTargets(read, span);
    const std::vector<char> keeps = numberingKeeps(text, span, targets, first, last);
    bool continued = first > 1 && numberingContinues(text[static_cast<std::size_t>(first - 2)]);
    for (long l = first; l <= last; ++l) {
        std::string& line = text[static_cast<std::size_t>(l - 1)];
        const bool previousContinued = continued;
        continued = numberingContinues(line);
        // A continued expression may go on with a number ("x = a + _" then
        // "1"): that digit is the user's, not a line number.
        if (previousContinued) continue;
        // A line without a number has nothing to take away and stays as it
        // is, a blank line too: Add then Remove gives the text back exactly.
        if (numberingLeadingNumber(line).empty()) continue;
        if (keeps[static_cast<std::size_t>(l)]) continue;
        std::string bare = GetLineWithoutNumber(line);
        line = bare.empty() ? std::string(" ") : std::move(bare);
    }
}

// Whether the last non-blank line above `line` (1-based) ends with "_".
bool numberingContinuedFromAbove(const std::vector<std::string>& text, long line) {
    for (long l = line - 1; l >= 1; --l) {
        const std::string& above = text[static_cast<std::size_t>(l - 1)];
        if (!numberingBlank(above)) return numberingEndsWithUnderscore(above);
    }
    return false;
}

// Whether an error may come from a line: it holds a statement, not only
// blanks, a comment, a label or a line number, and is no directive.
bool numberingRaises(const std::string& line) {
    std::string_view rest = line;
    rest.remove_prefix(std::min(rest.size(), numberingLeadingNumber(rest).size()));
    const std::string label = modelText::lineLabel(rest);
    if (!label.empty()) rest.remove_prefix(rest.find(':') + 1);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == ':')) rest.remove_prefix(1);
    if (rest.empty() || rest.front() == '\'' || rest.front() == '#') return false;
    return !(modelText::startsWithNoCase(rest, "Rem") && (rest.size() == 3 || rest[3] == ' ' || rest[3] == '\t'));
}

// A number of a line to write: where it stands (0-based line and byte) and
// how many bytes it takes there.
struct NumberingEdit {
    std::size_t line = 0, at = 0, size = 0;
    std::string text;
};

void numberingEditsApply(std::vector<std::string>& text, std::vector<NumberingEdit>& edits) {
    std::sort(edits.begin(), edits.end(),
              [](const auto& a, const auto& b) { return a.line != b.line ? a.line < b.line : a.at > b.at; });
    for (const auto& edit : edits) text[edit.line].replace(edit.at, edit.size, edit.text);
}

// For an error on each line of a procedure: the value of Erl before the
// command and after it.
struct ErlValues {
    long long before = 0, after = 0;
};

constexpr long long kErlNone = std::numeric_limits<long long>::max() / 2;

// The value a number of Erl's comparisons takes under the new numbering:
// a number a line had goes where that line's number went; one between the
// numbers of two lines, between where they went, in proportion; one past
// the last, as far past the last new one.
long long numberingErlMapped(const std::vector<ErlValues>& lines, long long v) {
    // Per value before: the least and the greatest value after.
    long long below = -1, belowAfter = 0, above = kErlNone, aboveAfter = 0;
    bool exact = false;
    long long exactAfter = kErlNone;
    for (const ErlValues& e : lines) {
        if (e.before == v) {
            exact = true;
            exactAfter = std::min(exactAfter, e.after);
        } else if (e.before < v) {
            if (e.before > below) {
                below = e.before;
                belowAfter = e.after;
            } else if (e.before == below) {
                belowAfter = std::max(belowAfter, e.after);
            }
        } else if (e.before < above) {
            above = e.before;
            aboveAfter = e.after;
        } else if (e.before == above) {
            aboveAfter = std::min(aboveAfter, e.after);
        }
    }
    if (exact) return exactAfter;
    if (below < 0) {
        below = 0;
        belowAfter = 0;
    }
    if (above == kErlNone) return belowAfter + (v - below);
    const long double share = static_cast<long double>(v - below) / static_cast<long double>(above - below);
    return belowAfter + static_cast<long long>(share * static_cast<long double>(aboveAfter - belowAfter) + 0.5L);
}

// Picks a number within lo..hi for the number v of a comparison: where the
// line it names went, else v itself, else the mapped value moved into the
// range (the mapped value where the range is empty).
long long numberingErlPick(const std::vector<ErlValues>& lines, long long v, long long lo, long long hi) {
    const long long mapped = numberingErlMapped(lines, v);
    // No number keeps every answer: the mapped one, whose first line of
    // another answer is the one to say.
    if (lo > hi) return mapped;
    const bool names = std::any_of(lines.begin(), lines.end(), [&](const ErlValues& e) { return e.before == v; });
    if (names && mapped >= lo && mapped <= hi) return mapped;
    if (v >= lo && v <= hi) return v;
    return std::max(lo, std::min(hi, mapped));
}

// The comparison with its numbers chosen so that it gives, for the value
// after, the answer the comparison as written gave for the value before, on
// every line it can (the caller checks every line).
ErlComparison numberingErlChosen(const ErlComparison& c, const std::vector<ErlValues>& lines) {
    using Op = ErlComparison::Op;
    ErlComparison chosen = c;
    bool anyTrue = false, anyFalse = false;
    long long minTrue = kErlNone, maxTrue = -1, minFalse = kErlNone, maxFalse = -1, maxAll = 0;
    for (const ErlValues& e : lines) {
        maxAll = std::max(maxAll, e.after);
        if (c.holds(e.before)) {
            anyTrue = true;
            minTrue = std::min(minTrue, e.after);
            maxTrue = std::max(maxTrue, e.after);
        } else {
            anyFalse = true;
            minFalse = std::min(minFalse, e.after);
            maxFalse = std::max(maxFalse, e.after);
        }
    }
    const auto clear = [&](long long from, long long to) {
        return std::none_of(lines.begin(), lines.end(),
                            [&](const ErlValues& e) { return e.after >= from && e.after <= to; });
    };
    switch (c.op) {
        case Op::Lt:
            chosen.a = numberingErlPick(lines, c.a, anyTrue ? maxTrue + 1 : 0, anyFalse ? minFalse : kErlNone);
            break;
        case Op::Le:
            chosen.a = numberingErlPick(lines, c.a, anyTrue ? maxTrue : 0, anyFalse ? minFalse - 1 : kErlNone);
            break;
        case Op::Gt:
            chosen.a = numberingErlPick(lines, c.a, anyFalse ? maxFalse : 0, anyTrue ? minTrue - 1 : kErlNone);
            break;
        case Op::Ge:
            chosen.a = numberingErlPick(lines, c.a, anyFalse ? maxFalse + 1 : 0, anyTrue ? minTrue : kErlNone);
            break;
        case Op::Eq:
        case Op::Ne: {
            // The lines "=" is true for (or "<>" false for) share one value.
            const bool eq = c.op == Op::Eq;
            if (eq ? anyTrue : anyFalse) {
                chosen.a = eq ? minTrue : minFalse;
            } else {
                // True for no line: as written while it stays so.
                chosen.a = maxAll + 1;
                for (long long v : {c.a, numberingErlMapped(lines, c.a)})
                    if (clear(v, v)) {
                        chosen.a = v;
                        break;
                    }
            }
            break;
        }
        case Op::Range:
            if (anyTrue) {
                long long belowTrue = -1, aboveTrue = kErlNone;
                for (const ErlValues& e : lines) {
                    if (c.holds(e.before)) continue;
                    if (e.after < minTrue) belowTrue = std::max(belowTrue, e.after);
                    if (e.after > maxTrue) aboveTrue = std::min(aboveTrue, e.after);
                }
                chosen.a = numberingErlPick(lines, c.a, belowTrue + 1, minTrue);
                chosen.b = numberingErlPick(lines, c.b, maxTrue, aboveTrue - 1);
            } else {
                chosen.a = chosen.b = maxAll + 1;
                const long long ma = numberingErlMapped(lines, c.a), mb = numberingErlMapped(lines, c.b);
                for (auto [x, y] : {std::pair{c.a, c.b}, std::pair{ma, mb}})
                    if (x > y || clear(x, y)) {
                        chosen.a = x;
                        chosen.b = y;
                        break;
                    }
            }
            break;
    }
    return chosen;
}

// The comparison as the user reads it in a message: its line's statement.
std::string numberingErlSaid(const std::vector<std::string>& text, const ErlComparison& c) {
    return "\"" + modelText::blankTrimmed(GetLineWithoutNumber(text[c.line])) + "\" (line " +
           std::to_string(c.line + 1) + ")";
}

// Numbers lines first to last of the module's text `before` (1-based; its
// numbers taken away first), as the module's procedures `lines` read from it
// lie: `text` (a copy of `before`) becomes the text after, or a refusal in
// words is given and `text` stays as it was.
//
// Lines that kept a number when the numbers were taken away (a jump of
// their procedure names it, or an Erl comparison needs it) take their new
// number like the others, also where the rules would leave them without one
// (the jump needs its label), and every jump of the procedure that named the
// old number names the new one. Each comparison of Erl with a number takes
// the numbers that give, for an error on every line of its procedure, the
// answer it gave before; a line below one "Erl = n" names stays without a
// number of its own, as an error there gives Erl n still. Where no numbers
// do, nothing is numbered and the comparison is said.
std::string numberingAdd(const std::vector<std::string>& before, std::vector<std::string>& text,
                         const NumberingLines& lines, long first, long last, long start) {
    const NumberingRead read = numberingRead(before);
    numberingRemove(text, lines.span, read, first, last);
    const std::vector<std::string>& work = text;
    const long count = static_cast<long>(work.size());
    last = std::min(last, count);
    if (first < 1 || first > last) return {};
    const std::vector<int>& body = lines.owner;
    // The number a selected line kept when the numbers were taken away: one
    // that its procedure's code needs. Digits left on a line no jump names
    // ("100 10 x = 1" loses its 100 only) are the user's text.
    const auto targets = numberingTargets(read, body);
    const std::vector<char> keeps = numberingKeeps(work, body, targets, first, last);
    const auto keptLabel = [&](long line) {
        return keeps[static_cast<std::size_t>(line)] ? numberingLeadingNumber(work[static_cast<std::size_t>(line - 1)])
                                                     : std::string_view();
    };
    // The numbers its lines outside the selection carry, by procedure: VBA
    // refuses a label twice in a procedure, so a new number that one of them
    // has is not given (a numbered line keeps the number it had, another
    // line stays without one).
    std::vector<std::vector<std::string>> outside;
    for (long l = 1; l <= count && l < static_cast<long>(body.size()); ++l) {
        if (l >= first && l <= last) continue;
        const int procedure = body[static_cast<std::size_t>(l)];
        if (procedure == 0) continue;
        const std::string_view kept = numberingLeadingNumber(work[static_cast<std::size_t>(l - 1)]);
        if (kept.empty()) continue;
        if (outside.size() <= static_cast<std::size_t>(procedure))
            outside.resize(static_cast<std::size_t>(procedure) + 1);
        outside[static_cast<std::size_t>(procedure)].push_back(numberingKey(kept));
    }
    const auto takenOutside = [&](int procedure, std::string_view number) {
        if (static_cast<std::size_t>(procedure) >= outside.size()) return false;
        const auto& keys = outside[static_cast<std::size_t>(procedure)];
        return std::find(keys.begin(), keys.end(), numberingKey(number)) != keys.end();
    };
    const auto numberOf = [&](long line) { return std::to_string(start + (line - first)) + "0"; };
    // A jump's label of the selection whose new number is taken keeps its old
    // one, which no other line of the selection may then take either.
    for (bool added = !outside.empty(); added;) {
        added = false;
        bool joined = numberingContinuedFromAbove(work, first);
        for (long l = first; l <= last; ++l) {
            const std::string& line = work[static_cast<std::size_t>(l - 1)];
            const bool blank = numberingBlank(line);
            const bool previousContinued = joined;
            if (!blank) joined = numberingEndsWithUnderscore(line);
            if (previousContinued && !blank) continue;
            const int procedure = body[static_cast<std::size_t>(l)];
            const std::string_view kept = keptLabel(l);
            if (procedure == 0 || kept.empty() || !takenOutside(procedure, numberOf(l)) ||
                takenOutside(procedure, kept))
                continue;
            outside[static_cast<std::size_t>(procedure)].push_back(numberingKey(kept));
            added = true;
        }
    }
    // Which number each line of the selection takes ("" none), and whether
    // it is the new number of a label the line kept.
    std::vector<std::string> given(static_cast<std::size_t>(count) + 2);
    std::vector<char> relabelled(static_cast<std::size_t>(count) + 2, 0);
    // Old number -> new number, by procedure.
    std::vector<std::vector<std::pair<std::string, std::string>>> renumbered;
    // A selection that begins inside a continued statement begins with its
    // continuation lines: they take no number either.
    bool continued = numberingContinuedFromAbove(work, first);
    for (long l = first; l <= last; ++l) {
        const std::string& line = work[static_cast<std::size_t>(l - 1)];
        const bool blank = numberingBlank(line);
        const bool previousContinued = continued;
        if (!blank) continued = numberingEndsWithUnderscore(line);
        if (previousContinued && !blank) continue;
        const int procedure = body[static_cast<std::size_t>(l)];
        std::string number = numberOf(l);
        const std::string_view kept = keptLabel(l);
        if (procedure != 0 && takenOutside(procedure, number)) continue;
        if (procedure != 0 && !kept.empty()) {
            if (renumbered.size() <= static_cast<std::size_t>(procedure))
                renumbered.resize(static_cast<std::size_t>(procedure) + 1);
            renumbered[static_cast<std::size_t>(procedure)].emplace_back(numberingKey(kept), number);
            given[static_cast<std::size_t>(l)] = std::move(number);
            relabelled[static_cast<std::size_t>(l)] = 1;
            continue;
        }
        if (blank) continue;
        if (!lines.body[static_cast<std::size_t>(l)]) continue;
        const std::string trimmed = modelText::blankTrimmed(line);
        if (trimmed.front() == '#') continue;  // #If, #Else, #Const: directives take no number
        if (numberingBeginsWithSkipWord(trimmed)) continue;
        if (IsLabelLine(line)) continue;
        if (l < count && IsProcedureHeader(work[static_cast<std::size_t>(l)])) continue;
        if (IsProcedureHeader(line) || BeginComment(trimmed) == 1) continue;
        given[static_cast<std::size_t>(l)] = std::move(number);
    }
    // Erl as it was, and the lines an error may come from, by procedure.
    const std::vector<long long> erlBefore = numberingErl(before, body);
    std::vector<std::vector<long>> procedureLines;
    {
        bool joinedAbove = false;
        for (long l = 1; l <= count && l < static_cast<long>(body.size()); ++l) {
            const std::string& line = before[static_cast<std::size_t>(l - 1)];
            const bool previousContinued = joinedAbove;
            joinedAbove = numberingContinues(line);
            const int procedure = body[static_cast<std::size_t>(l)];
            if (procedure == 0 || previousContinued || !numberingRaises(line)) continue;
            if (procedureLines.size() <= static_cast<std::size_t>(procedure))
                procedureLines.resize(static_cast<std::size_t>(procedure) + 1);
            procedureLines[static_cast<std::size_t>(procedure)].push_back(l);
        }
    }
    const auto linesOf = [&](int procedure) -> const std::vector<long>& {
        static const std::vector<long> none;
        return static_cast<std::size_t>(procedure) < procedureLines.size()
                   ? procedureLines[static_cast<std::size_t>(procedure)]
                   : none;
    };
    // "Erl = 10" is true for an error on line 10 and on the lines below it
    // that carry no number: they stay without one.
    for (std::size_t procedure = 1; procedure < targets.comparisons.size(); ++procedure)
        for (const ErlComparison* c : targets.comparisons[procedure]) {
            if (!c->single()) continue;
            for (long l : linesOf(static_cast<int>(procedure)))
                if (erlBefore[static_cast<std::size_t>(l)] == c->a &&
                    numberingLeadingNumber(before[static_cast<std::size_t>(l - 1)]).empty() &&
                    !relabelled[static_cast<std::size_t>(l)])
                    given[static_cast<std::size_t>(l)].clear();
        }
    // The text numbered, in place: a kept label gives way to its new number.
    std::vector<std::string>& after = text;
    for (long l = first; l <= last; ++l) {
        const std::string& number = given[static_cast<std::size_t>(l)];
        if (number.empty()) continue;
        std::string& line = after[static_cast<std::size_t>(l - 1)];
        line =
            relabelled[static_cast<std::size_t>(l)] ? number + " " + GetLineWithoutNumber(line) : number + " " + line;
    }
    // Jumps and Erl's numbers stand where they stood, behind the line's new
    // number: the byte they moved by on each line.
    const auto moved = [&](std::size_t line, std::size_t at) { return at + after[line].size() - before[line].size(); };
    std::vector<NumberingEdit> edits;
    if (!renumbered.empty())
        for (const auto& [l, jump] : read.jumps) {
            const int procedure = l + 1 < body.size() ? body[l + 1] : 0;
            if (procedure == 0 || static_cast<std::size_t>(procedure) >= renumbered.size()) continue;
            const auto& map = renumbered[static_cast<std::size_t>(procedure)];
            const std::string key = numberingKey(jump.target);
            const auto hit =
                std::find_if(map.begin(), map.end(), [&](const auto& entry) { return entry.first == key; });
            if (hit != map.end()) edits.push_back({l, moved(l, jump.at), jump.target.size(), hit->second});
        }
    const std::vector<long long> erlAfter = numberingErl(after, body);
    std::vector<ErlValues> values;
    for (std::size_t procedure = 1; procedure < targets.comparisons.size(); ++procedure) {
        if (targets.comparisons[procedure].empty()) continue;
        values.clear();
        for (long l : linesOf(static_cast<int>(procedure)))
            values.push_back({erlBefore[static_cast<std::size_t>(l)], erlAfter[static_cast<std::size_t>(l)]});
        for (const ErlComparison* c : targets.comparisons[procedure]) {
            const ErlComparison chosen = numberingErlChosen(*c, values);
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (c->holds(values[i].before) == chosen.holds(values[i].after)) continue;
                text = before;
                return "Line numbers were not added: with them the comparison of Erl in " +
                       numberingErlSaid(before, *c) + " would give another answer for an error in line " +
                       std::to_string(linesOf(static_cast<int>(procedure))[i]) +
                       " than it gives now. Nothing was written.";
            }
            if (chosen.a != c->a)
                edits.push_back(
                    {c->line, moved(c->line, c->first.at), c->first.target.size(), std::to_string(chosen.a)});
            if (c->op == ErlComparison::Op::Range && chosen.b != c->b)
                edits.push_back({c->secondLine, moved(c->secondLine, c->second.at), c->second.target.size(),
                                 std::to_string(chosen.b)});
        }
    }
    numberingEditsApply(after, edits);
    return {};
}

// Writes the lines of `text` that differ from the module's.
void numberingWrite(vbide::CodeModule& module, const std::vector<std::string>& text) {
    for (std::size_t l = 0; l < text.size(); ++l)
        if (module.lineVector()[l] != text[l]) module.ReplaceLine(static_cast<long>(l) + 1, text[l]);
}

struct NumberingSelection {
    vb::Ref<vbide::CodePane> pane;
    long startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
};

NumberingSelection numberingSelection() {
    NumberingSelection s;
    s.pane = basGlobal::activeCodePane();
    if (!s.pane) throw vb::Error(91);
    s.pane->GetSelection(s.startLine, s.startColumn, s.endLine, s.endColumn);
    return s;
}

}  // namespace

std::vector<NumberedJump> NumberedJumps(const std::string& line) {
    std::vector<NumberedJump> jumps;
    std::vector<NumberingToken> tokens;
    numberingTokens(line, 0, tokens);
    numberingJumps(tokens, [&](const NumberingToken& t) { jumps.push_back({t.at, std::string(t.text)}); });
    return jumps;
}

std::string numberLines(vbide::CodeModule& module, long first, long last, long start) {
    std::vector<std::string> text = module.lineVector();
    const std::string refused =
        numberingAdd(module.lineVector(), text, numberingBodyLines(module), first, last, start == 0 ? first : start);
    if (refused.empty()) numberingWrite(module, text);
    return refused;
}

void unnumberLines(vbide::CodeModule& module, long first, long last) {
    std::vector<std::string> text = module.lineVector();
    numberingRemove(text, numberingBodyLines(module).span, numberingRead(text), first, last);
    numberingWrite(module, text);
}

void ReplaceLines(long& start) {
    vb::trapReport("modNumbering.ReplaceLines", basErrHandler::reporter(), [&] {
        const auto s = numberingSelection();
        if (start == 0) start = s.startLine;
        const std::string refused = numberLines(*s.pane->CodeModule(), s.startLine, s.endLine, start);
        if (!refused.empty()) vb::MsgBox(refused, vb::vbExclamation | vb::vbOKOnly, basGlobal::AppTitleGet());
        s.pane->SetSelection(s.startLine, s.startColumn, s.endLine, s.endColumn);
    });
}

void UnReplaceLines() {
    vb::trapReport("modNumbering.UnReplaceLines", basErrHandler::reporter(), [&] {
        const auto s = numberingSelection();
        unnumberLines(*s.pane->CodeModule(), s.startLine, s.endLine);
        s.pane->SetSelection(s.startLine, s.startColumn, s.endLine, s.endColumn);
    });
}

std::vector<std::vector<NumberedJump>> NumberedTargets(const std::vector<std::string>& lines) {
    const NumberingRead read = numberingRead(lines);
    std::vector<std::vector<NumberedJump>> named(lines.size());
    for (const auto* numbers : {&read.jumps, &read.erlNumbers})
        for (const auto& [line, number] : *numbers) named[line].push_back(number);
    for (auto& targets : named) {
        std::sort(targets.begin(), targets.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
        targets.erase(
            std::unique(targets.begin(), targets.end(), [](const auto& a, const auto& b) { return a.at == b.at; }),
            targets.end());
    }
    return named;
}

std::string GetLineWithoutNumber(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == 0) return text;
    if (at < text.size() && text[at] == ':') ++at;
    if (at < text.size() && text[at] == ' ') ++at;
    return text.substr(at);
}

long BeginComment(const std::string& text) {
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            inString = !inString;
        else if (text[i] == '\'' && !inString)
            return static_cast<long>(i) + 1;
    }
    return 0;
}

long FindISFunction(const std::string& text, long scope) {
    const std::string upper = vb::Trim(vb::UCase(text));
    std::string_view word;
    if (scope == 1 || scope == 4)
        word = "PRIVATE ";
    else if (scope == 2)
        word = "GLOBAL ";
    else if (scope == 3)
        word = "PUBLIC ";
    if (word.empty() ? upper.empty() : upper.find(word) == std::string::npos) return 2;
    long result = word.empty() ? 2 : 1;
    for (std::string_view kind : {"FUNCTION", "PROPERTY", "SUB"})
        if (modelText::startsWith(upper, std::string(word) + std::string(kind))) return 0;
    return result;
}

bool IsProcedureHeader(const std::string& text) {
    // The scope words in any run ("Public Static Function", "Friend Sub"),
    // then the procedure word.
    std::string rest = vb::Trim(vb::UCase(text));
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (std::string_view modifier : {"PUBLIC ", "PRIVATE ", "FRIEND ", "GLOBAL ", "STATIC "}) {
            if (modelText::startsWith(rest, modifier)) {
                rest = vb::LTrim(rest.substr(modifier.size()));
                stripped = true;
            }
        }
    }
    return FindISFunction(rest, 0) == 0;
}

std::string LabelOf(const std::string& text) {
    return modelText::lineLabel(text);
}

bool IsLabelLine(const std::string& text) {
    // What the command always took for a label: one word ending in ":".
    if (!text.empty() && text.back() == ':' && text.find(' ') == std::string::npos) return true;
    // A label may be indented and may have a statement or a comment after
    // it; a number in front of it would leave the label a call of a
    // procedure of that name.
    return !LabelOf(text).empty();
}

}  // namespace quorvix::modNumbering
