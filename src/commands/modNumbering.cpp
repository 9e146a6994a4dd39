#include "src/commands/modNumbering.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal_pane.h"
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

bool numberingIsIdentifierChar(char c) {
    return modelText::isNameByte(c);
}

// VBA's continuation mark: a blank (or nothing) and "_" ending the line.
bool numberingContinues(std::string_view line) {
    const std::string trimmed = vb::RTrim(line);
    if (trimmed.empty() || trimmed.back() != '_') return false;
    return trimmed.size() == 1 || trimmed[trimmed.size() - 2] == ' ' || trimmed[trimmed.size() - 2] == '\t';
}

bool numberingEndsWithUnderscore(const std::string& trimmed) {
    return !trimmed.empty() && trimmed.back() == '_';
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
        long kind = 0;
        const std::string name = module.ProcOfLine(l, kind);
        if (name.empty()) {
            ++l;
            continue;
        }
        const long spanEnd = std::min(count, module.ProcStartLine(name, kind) + module.ProcCountLines(name, kind) - 1);
        const ProcFrame frame = procFrameRead(text, module.ProcBodyLine(name, kind), spanEnd);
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

// A word, a number or a mark of a line's code, at byte `at`.
struct NumberingToken {
    std::size_t at = 0;
    std::string text;
};

// The tokens of a line's code: names and numbers (runs of name characters),
// and single marks; string literals are passed over and a comment (an
// apostrophe, or Rem as a statement) ends the line.
std::vector<NumberingToken> numberingTokens(const std::string& line) {
    std::vector<NumberingToken> tokens;
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (c == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) break;
            i = close + 1;
        } else if (c == '\'') {
            break;
        } else if (numberingIsIdentifierChar(c)) {
            std::size_t end = i;
            while (end < line.size() && numberingIsIdentifierChar(line[end])) ++end;
            std::string word = line.substr(i, end - i);
            const bool statementStart = tokens.empty() || tokens.back().text == ":";
            if (statementStart && vb::textEquals(word, "Rem")) break;
            tokens.push_back({i, std::move(word)});
            i = end;
        } else {
            if (c != ' ' && c != '\t') tokens.push_back({i, std::string(1, c)});
            ++i;
        }
    }
    return tokens;
}

// A line number a jump may name: digits only, and not 0 ("On Error GoTo 0"
// switches error handling off and "Resume 0" resumes at the failing
// statement: neither names a line).
bool numberingIsLineNumber(const std::string& token) {
    if (token.empty() || token.find_first_not_of("0123456789") != std::string::npos) return false;
    return token.find_first_not_of('0') != std::string::npos;
}

// The number a label or a jump names, without leading zeros (10 and 010 are
// one line number).
std::string numberingKey(const std::string& digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
}

}  // namespace

std::vector<NumberedJump> NumberedJumps(const std::string& line) {
    std::vector<NumberedJump> jumps;
    const auto tokens = numberingTokens(line);
    const auto word = [&](std::size_t i, std::string_view w) {
        // "x.GoTo" would be a member of an object, not the statement.
        return i < tokens.size() && vb::textEquals(tokens[i].text, w) && (i == 0 || tokens[i - 1].text != ".");
    };
    const auto number = [&](std::size_t i) { return i < tokens.size() && numberingIsLineNumber(tokens[i].text); };
    const auto take = [&](std::size_t i) { jumps.push_back({tokens[i].at, tokens[i].text}); };
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (word(i, "GoTo") || word(i, "GoSub")) {
            // GoTo 100; On Error GoTo 100; On n GoTo 100, 200, 300.
            for (std::size_t j = i + 1; number(j); j += 2) {
                take(j);
                if (j + 1 >= tokens.size() || tokens[j + 1].text != ",") break;
            }
        } else if (word(i, "Resume")) {
            if (number(i + 1)) take(i + 1);
        } else if (word(i, "Then") || word(i, "Else")) {
            // "If x Then 100 Else 200": a bare line number is a GoTo.
            const std::size_t after = i + 2;
            if (number(i + 1) && (after >= tokens.size() || tokens[after].text == ":" || word(after, "Else")))
                take(i + 1);
        }
    }
    return jumps;
}

namespace {

// A comparison of Erl with a number: the answer it gives for a value of Erl.
struct ErlComparison {
    enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Range } op = Op::Eq;
    unsigned long long a = 0, b = 0;

    bool holds(unsigned long long v) const {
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
};

// A run of digits as a number (a line number past what any line carries
// stands as the largest).
unsigned long long numberingValue(const std::string& digits) {
    unsigned long long v = 0;
    for (char c : digits) {
        if (v > 1000000000000000ULL) return ~0ULL;
        v = v * 10 + static_cast<unsigned long long>(c - '0');
    }
    return v;
}

bool numberingIsDigits(const std::string& token) {
    return !token.empty() && token.find_first_not_of("0123456789") == std::string::npos;
}

// What a module's lines name as lines, line by line.
struct NumberingRead {
    std::vector<std::vector<NumberedJump>> targets;
    std::vector<std::vector<ErlComparison>> comparisons;
};

NumberingRead numberingRead(const std::vector<std::string>& lines) {
    NumberingRead read;
    read.targets.resize(lines.size());
    read.comparisons.resize(lines.size());
    std::vector<char> selects;  // per open Select Case: whether it tests Erl
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (IsProcedureHeader(lines[l])) selects.clear();
        read.targets[l] = NumberedJumps(lines[l]);
        const auto tokens = numberingTokens(lines[l]);
        auto& targets = read.targets[l];
        auto& comparisons = read.comparisons[l];
        const auto is = [&](std::size_t i, std::string_view w) {
            return i < tokens.size() && vb::textEquals(tokens[i].text, w);
        };
        // Erl (or VBA.Erl) at i, the function and not a member of another object.
        const auto erlAt = [&](std::size_t i) {
            if (!is(i, "Erl") || is(i + 1, "(") || is(i + 1, ".")) return false;
            return i == 0 || tokens[i - 1].text != "." ||
                   (i >= 2 && is(i - 2, "VBA") && (i == 2 || tokens[i - 3].text != "."));
        };
        // The comparison operator that begins at i ("=", "<>", "<", ">", "<=",
        // ">="): its op and its token count (0 for none).
        const auto opAt = [&](std::size_t i, ErlComparison::Op& op) -> std::size_t {
            using Op = ErlComparison::Op;
            std::size_t n = 0;
            if (is(i, "=")) {
                op = Op::Eq;
                n = 1;
            } else if (is(i, "<")) {
                op = is(i + 1, ">") ? Op::Ne : is(i + 1, "=") ? Op::Le : Op::Lt;
                n = op == Op::Lt ? 1 : 2;
            } else if (is(i, ">")) {
                op = is(i + 1, "=") ? Op::Ge : Op::Gt;
                n = op == Op::Gt ? 1 : 2;
            }
            return n;
        };
        // A number that stands as a value of its own: the next token joins
        // it to nothing ("Erl = 10 Then", "Erl = 10)", not "Erl = 10 + 5").
        const auto plainAfter = [&](std::size_t i) {
            if (i + 1 >= tokens.size()) return true;
            const std::string& next = tokens[i + 1].text;
            return next == ":" || next == ")" || next == "," || modelText::isNameByte(next[0]);
        };
        const auto plainBefore = [&](std::size_t i) {
            if (i == 0) return true;
            const std::string& before = tokens[i - 1].text;
            return before == "(" || before == "," || before == ":" ||
                   (modelText::isNameByte(before[0]) && !numberingIsDigits(before));
        };
        const auto flipped = [](ErlComparison::Op op) {
            using Op = ErlComparison::Op;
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
        const auto take = [&](std::size_t i, ErlComparison::Op op, unsigned long long b = 0) {
            ErlComparison c;
            c.op = op;
            c.a = numberingValue(tokens[i].text);
            c.b = b;
            // "Erl <> 0", "Erl > 0" ask whether the error came from a
            // numbered line at all, what taking the numbers away is asked to
            // change: they keep no number.
            if (c.a != 0 || c.b != 0) comparisons.push_back(c);
            if (numberingIsLineNumber(tokens[i].text)) targets.push_back({tokens[i].at, tokens[i].text});
        };
        // "Erl = 10", "10 = Erl".
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (!erlAt(i)) continue;
            ErlComparison::Op op{};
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
                selects.push_back(erl ? 1 : 0);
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
                    ErlComparison::Op op{};
                    if (count == 1 && digits(item)) {
                        take(item, ErlComparison::Op::Eq);
                    } else if (count == 3 && digits(item) && is(item + 1, "To") && digits(item + 2)) {
                        take(item, ErlComparison::Op::Range, numberingValue(tokens[item + 2].text));
                        if (numberingIsLineNumber(tokens[item + 2].text))
                            targets.push_back({tokens[item + 2].at, tokens[item + 2].text});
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
        std::sort(targets.begin(), targets.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
        targets.erase(
            std::unique(targets.begin(), targets.end(), [](const auto& a, const auto& b) { return a.at == b.at; }),
            targets.end());
    }
    return read;
}

// The line numbers the jumps and Erl's comparisons of each procedure name,
// and its comparisons, keyed by procedure.
struct NumberingTargets {
    std::vector<std::vector<std::string>> keys;
    std::vector<std::vector<ErlComparison>> comparisons;
};

NumberingTargets numberingTargets(vbide::CodeModule& module, const std::vector<int>& body) {
    NumberingTargets targets;
    const NumberingRead read = numberingRead(module.lineVector());
    for (long l = 1; l < static_cast<long>(body.size()) && l <= static_cast<long>(read.targets.size()); ++l) {
        const auto procedure = static_cast<std::size_t>(body[static_cast<std::size_t>(l)]);
        if (procedure == 0) continue;
        if (targets.keys.size() <= procedure) {
            targets.keys.resize(procedure + 1);
            targets.comparisons.resize(procedure + 1);
        }
        for (const auto& jump : read.targets[static_cast<std::size_t>(l - 1)])
            targets.keys[procedure].push_back(numberingKey(jump.target));
        for (const auto& c : read.comparisons[static_cast<std::size_t>(l - 1)])
            targets.comparisons[procedure].push_back(c);
    }
    return targets;
}

bool numberingTargeted(const NumberingTargets& targets, int procedure, const std::string& key) {
    if (procedure <= 0 || static_cast<std::size_t>(procedure) >= targets.keys.size()) return false;
    const auto& list = targets.keys[static_cast<std::size_t>(procedure)];
    return std::find(list.begin(), list.end(), key) != list.end();
}

// The line number leading a line, as GetLineWithoutNumber takes it away.
std::string numberingLeadingNumber(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return text.substr(0, at);
}

bool numberingBeginsWithSkipWord(const std::string& trimmed) {
    for (auto word : kNumberingSkipWords)
        if (modelText::startsWithNoCase(trimmed, word)) return true;
    return false;
}

bool numberingIsNotNumberable(const std::string& text) {
    const std::string trimmed = modelText::blankTrimmed(text);
    return IsProcedureHeader(text) || trimmed.empty() || BeginComment(trimmed) == 1;
}

std::string numberingLine(vbide::CodeModule& module, long line) {
    if (line < 1 || line > module.CountOfLines()) return {};
    std::string text;
    vb::trapSilent([&] { text = module.Lines(line, 1); });
    return text;
}

// Whether the last non-blank line above `line` ends with "_".
bool numberingContinuedFromAbove(vbide::CodeModule& module, long line) {
    for (long l = line - 1; l >= 1; --l) {
        const std::string trimmed = modelText::blankTrimmed(module.Lines(l, 1));
        if (!trimmed.empty()) return numberingEndsWithUnderscore(trimmed);
    }
    return false;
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

// Which lines keep their leading number (index: the line) when the lines
// first..last lose theirs: a number a jump or a comparison of Erl of its
// procedure names, and one whose line, without it, would give one of the
// procedure's comparisons of Erl another answer (Erl then gives the number
// of the last numbered line above it, 0 above the first). Lines outside
// first..last keep theirs. Read down each procedure with the value Erl
// gives at each line.
std::vector<char> numberingKeeps(vbide::CodeModule& module, const std::vector<int>& body,
                                 const NumberingTargets& targets, long first, long last) {
    const long count = module.CountOfLines();
    std::vector<char> keeps(static_cast<std::size_t>(count) + 2, 0);
    int procedure = 0;
    unsigned long long current = 0;
    bool continued = false;
    for (long l = 1; l <= count && l < static_cast<long>(body.size()); ++l) {
        const std::string& text = module.lineVector()[static_cast<std::size_t>(l - 1)];
        const bool previousContinued = continued;
        continued = numberingContinues(text);
        const int owner = body[static_cast<std::size_t>(l)];
        if (owner != procedure) {
            procedure = owner;
            current = 0;
        }
        if (owner == 0 || previousContinued) continue;
        const std::string number = numberingLeadingNumber(text);
        if (number.empty()) continue;
        const unsigned long long value = numberingValue(number);
        bool keep = l < first || l > last || numberingTargeted(targets, owner, numberingKey(number));
        if (!keep && static_cast<std::size_t>(owner) < targets.comparisons.size())
            for (const ErlComparison& c : targets.comparisons[static_cast<std::size_t>(owner)])
                if (c.holds(value) != c.holds(current)) keep = true;
        if (!keep) continue;
        keeps[static_cast<std::size_t>(l)] = 1;
        current = value;
    }
    return keeps;
}

// Numbers lines first to last. They carry no numbers but those that a jump
// of their procedure names (removing kept them): such a line takes its new
// number like the others, also where the rules would leave it without one
// (the jump needs its label), and every jump of the procedure that named
// the old number names the new one.
void numberingApply(vbide::CodeModule& module, long first, long last, long start) {
    last = std::min(last, module.CountOfLines());
    const NumberingLines lines = numberingBodyLines(module);
    const std::vector<int>& body = lines.owner;
    // The number a selected line kept when the numbers were taken away: one
    // that a jump of its procedure names. Digits left on a line no jump
    // names ("100 10 x = 1" loses its 100 only) are the user's text.
    const auto targets = numberingTargets(module, body);
    const std::vector<char> keeps = numberingKeeps(module, body, targets, first, last);
    const auto keptLabel = [&](const std::string& text, long line) {
        return keeps[static_cast<std::size_t>(line)] ? numberingLeadingNumber(text) : std::string();
    };
    // Old number -> new number, by procedure.
    std::vector<std::vector<std::pair<std::string, std::string>>> renumbered;
    // The numbers its lines outside the selection carry, by procedure: VBA
    // refuses a label twice in a procedure, so a new number that one of them
    // has is not given (a numbered line keeps the number it had, another
    // line stays without one).
    std::vector<std::vector<std::string>> outside;
    for (long l = 1; l <= module.CountOfLines() && l < static_cast<long>(body.size()); ++l) {
        if (l >= first && l <= last) continue;
        const int procedure = body[static_cast<std::size_t>(l)];
        if (procedure == 0) continue;
        const std::string kept = numberingLeadingNumber(module.Lines(l, 1));
        if (kept.empty()) continue;
        if (outside.size() <= static_cast<std::size_t>(procedure))
            outside.resize(static_cast<std::size_t>(procedure) + 1);
        outside[static_cast<std::size_t>(procedure)].push_back(numberingKey(kept));
    }
    const auto takenOutside = [&](int procedure, const std::string& number) {
        if (static_cast<std::size_t>(procedure) >= outside.size()) return false;
        const auto& keys = outside[static_cast<std::size_t>(procedure)];
        return std::find(keys.begin(), keys.end(), numberingKey(number)) != keys.end();
    };
    // A jump's label of the selection whose new number is taken keeps its old
    // one, which no other line of the selection may then take either.
    for (bool added = true; added;) {
        added = false;
        bool joined = numberingContinuedFromAbove(module, first);
        for (long l = first; l <= last; ++l) {
            const std::string text = module.Lines(l, 1);
            const std::string trimmed = modelText::blankTrimmed(text);
            const bool previousContinued = joined;
            if (!trimmed.empty()) joined = numberingEndsWithUnderscore(trimmed);
            if (previousContinued && !trimmed.empty()) continue;
            const int procedure = body[static_cast<std::size_t>(l)];
            const std::string kept = keptLabel(text, l);
            const std::string number = std::to_string(start + (l - first)) + "0";
            if (procedure == 0 || kept.empty() || !takenOutside(procedure, number) || takenOutside(procedure, kept))
                continue;
            outside[static_cast<std::size_t>(procedure)].push_back(numberingKey(kept));
            added = true;
        }
    }
    // A selection that begins inside a continued statement begins with its
    // continuation lines: they take no number either.
    bool continued = numberingContinuedFromAbove(module, first);
    for (long l = first; l <= last; ++l) {
        std::string text = module.Lines(l, 1);
        const std::string trimmed = modelText::blankTrimmed(text);
        const bool previousContinued = continued;
        if (!trimmed.empty()) continued = numberingEndsWithUnderscore(trimmed);
        if (previousContinued && !trimmed.empty()) continue;
        const int procedure = body[static_cast<std::size_t>(l)];
        const std::string number = std::to_string(start + (l - first)) + "0";
        const std::string kept = keptLabel(text, l);
        if (procedure != 0 && takenOutside(procedure, number)) continue;
        if (procedure != 0 && !kept.empty()) {
            if (renumbered.size() <= static_cast<std::size_t>(procedure))
                renumbered.resize(static_cast<std::size_t>(procedure) + 1);
            renumbered[static_cast<std::size_t>(procedure)].emplace_back(numberingKey(kept), number);
            module.ReplaceLine(l, number + " " + GetLineWithoutNumber(text));
            continue;
        }
        if (trimmed.empty()) continue;
        if (!lines.body[static_cast<std::size_t>(l)]) continue;
        if (trimmed.front() == '#') continue;  // #If, #Else, #Const: directives take no number
        if (numberingBeginsWithSkipWord(trimmed)) continue;
        if (IsLabelLine(text)) continue;
        if (IsProcedureHeader(numberingLine(module, l + 1))) continue;
        if (numberingIsNotNumberable(text)) continue;
        module.ReplaceLine(l, number + " " + text);
    }
    if (renumbered.empty()) return;
    const NumberingRead named = numberingRead(module.lineVector());
    for (long l = 1; l <= module.CountOfLines() && l < static_cast<long>(body.size()); ++l) {
        const int procedure = body[static_cast<std::size_t>(l)];
        if (procedure == 0 || static_cast<std::size_t>(procedure) >= renumbered.size()) continue;
        const auto& map = renumbered[static_cast<std::size_t>(procedure)];
        if (map.empty()) continue;
        std::string text = module.Lines(l, 1);
        const auto& jumps = named.targets[static_cast<std::size_t>(l - 1)];
        bool changed = false;
        for (auto jump = jumps.rbegin(); jump != jumps.rend(); ++jump) {
            const std::string key = numberingKey(jump->target);
            const auto hit =
                std::find_if(map.begin(), map.end(), [&](const auto& entry) { return entry.first == key; });
            if (hit == map.end()) continue;
            text.replace(jump->at, jump->target.size(), hit->second);
            changed = true;
        }
        if (changed) module.ReplaceLine(l, text);
    }
}

}  // namespace

void numberLines(vbide::CodeModule& module, long first, long last, long start) {
    unnumberLines(module, first, last);
    numberingApply(module, first, last, start == 0 ? first : start);
}

void unnumberLines(vbide::CodeModule& module, long first, long last) {
    last = std::min(last, module.CountOfLines());
    // A number that a jump of its procedure names is a label the code needs
    // (in a procedure whose End is missing too).
    const std::vector<int> body = numberingBodyLines(module).span;
    const auto targets = numberingTargets(module, body);
    const std::vector<char> keeps = numberingKeeps(module, body, targets, first, last);
    bool continued = first > 1 && numberingContinues(module.Lines(first - 1, 1));
    for (long l = first; l <= last; ++l) {
        const std::string text = module.Lines(l, 1);
        const bool previousContinued = continued;
        continued = numberingContinues(text);
        // A continued expression may go on with a number ("x = a + _" then
        // "1"): that digit is the user's, not a line number.
        if (previousContinued) continue;
        // A line without a number has nothing to take away and stays as it
        // is, a blank line too: Add then Remove gives the text back exactly.
        const std::string number = numberingLeadingNumber(text);
        if (number.empty()) continue;
        if (keeps[static_cast<std::size_t>(l)]) continue;
        const std::string bare = GetLineWithoutNumber(text);
        module.ReplaceLine(l, bare.empty() ? std::string(" ") : bare);
    }
}

void ReplaceLines(long& start) {
    vb::trapReport("modNumbering.ReplaceLines", basErrHandler::reporter(), [&] {
        UnReplaceLines();
        const auto s = numberingSelection();
        if (start == 0) start = s.startLine;
        numberingApply(*s.pane->CodeModule(), s.startLine, s.endLine, start);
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
    return numberingRead(lines).targets;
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
