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
};

NumberingLines numberingBodyLines(vbide::CodeModule& module) {
    const long count = module.CountOfLines();
    NumberingLines lines;
    lines.body.assign(static_cast<std::size_t>(count) + 2, 0);
    lines.owner.assign(static_cast<std::size_t>(count) + 2, 0);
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
            }
            lines.owner[static_cast<std::size_t>(endLine)] = procedure;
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

// The line numbers the jumps of each procedure name, keyed by procedure.
std::vector<std::vector<std::string>> numberingTargets(vbide::CodeModule& module, const std::vector<int>& body) {
    std::vector<std::vector<std::string>> targets;
    for (long l = 1; l < static_cast<long>(body.size()) && l <= module.CountOfLines(); ++l) {
        const int procedure = body[static_cast<std::size_t>(l)];
        if (procedure == 0) continue;
        if (targets.size() <= static_cast<std::size_t>(procedure))
            targets.resize(static_cast<std::size_t>(procedure) + 1);
        for (const auto& jump : NumberedJumps(module.Lines(l, 1)))
            targets[static_cast<std::size_t>(procedure)].push_back(numberingKey(jump.target));
    }
    return targets;
}

bool numberingTargeted(const std::vector<std::vector<std::string>>& targets, int procedure, const std::string& key) {
    if (procedure <= 0 || static_cast<std::size_t>(procedure) >= targets.size()) return false;
    const auto& list = targets[static_cast<std::size_t>(procedure)];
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
    const auto keptLabel = [&](const std::string& text, int procedure) {
        const std::string number = numberingLeadingNumber(text);
        return numberingTargeted(targets, procedure, numberingKey(number)) ? number : std::string();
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
            const std::string kept = keptLabel(text, procedure);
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
        const std::string kept = keptLabel(text, procedure);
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
    for (long l = 1; l <= module.CountOfLines() && l < static_cast<long>(body.size()); ++l) {
        const int procedure = body[static_cast<std::size_t>(l)];
        if (procedure == 0 || static_cast<std::size_t>(procedure) >= renumbered.size()) continue;
        const auto& map = renumbered[static_cast<std::size_t>(procedure)];
        if (map.empty()) continue;
        std::string text = module.Lines(l, 1);
        const auto jumps = NumberedJumps(text);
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
    // A number that a jump of its procedure names is a label the code needs.
    const std::vector<int> body = numberingBodyLines(module).owner;
    const auto targets = numberingTargets(module, body);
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
        if (numberingTargeted(targets, body[static_cast<std::size_t>(l)], numberingKey(number))) continue;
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
