// Conditional compilation over a module of arbitrary text: which lines VBA
// compiles (CompiledLinesRead, CompiledText) and one condition on its own
// (ConditionRead), the reader of #If conditions and #Const values that the
// name checks and the constants a module sees read a module through.
//
// Input: the module's code; its first line is also read as a condition.
//
// Invariants:
//  - the readers raise nothing, and give one state a line;
//  - a line VBA surely compiles is kept as it stands in both views; a line
//    of a branch that is off, and a #Const, in neither;
//  - the view that keeps undecided lines keeps every line the other keeps;
//  - a choice of undecided branches (UndecidedChoicesRead) has two branches
//    or more, each of undecided lines in order inside its span, the spans
//    between the choice's #If and #End If, no line in two branches of one
//    choice; the states it reads beside them are CompiledLinesRead's;
//  - a condition the host's constants decide alone is decided: "Not (" the
//    condition ") Or VBA7" is true whatever the condition, "(" it ") And Mac"
//    false, unless the text breaks the reading (undecided then); and one
//    that is "= 1" or "<> 1" whatever it is, never false (an atom and its
//    negation).

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "src/model/CompiledLines.h"

using quorvix::CompiledLinesRead;
using quorvix::CompiledText;
using quorvix::ConditionIs;
using quorvix::ConditionRead;
using quorvix::LineCompiled;
using quorvix::UndecidedChoicesRead;
using quorvix::UndecidedLines;
using qvfuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = qvfuzz::bytes(data, size);
    const std::vector<std::string> lines = qvfuzz::splitLines(text);
    const std::vector<LineCompiled> states = CompiledLinesRead(lines);
    check(states.size() == lines.size(), "one state a line");
    const std::vector<std::string> sure = CompiledText(lines, UndecidedLines::dropped);
    const std::vector<std::string> maybe = CompiledText(lines, UndecidedLines::kept);
    check(sure.size() == lines.size() && maybe.size() == lines.size(), "one line a line in each view");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (states[i] == LineCompiled::yes) check(sure[i] == lines[i] && maybe[i] == lines[i], "a compiled line kept");
        if (states[i] == LineCompiled::no) check(sure[i].empty() && maybe[i].empty(), "a line that is off dropped");
        if (states[i] != LineCompiled::yes) check(sure[i].empty(), "only compiled lines in the sure view");
        if (!sure[i].empty()) check(maybe[i] == sure[i], "the undecided view keeps the sure one's lines");
    }
    std::vector<LineCompiled> read;
    const auto choices = UndecidedChoicesRead(lines, &read);
    check(read == states, "the choices' reading gives the lines' states");
    for (const auto& choice : choices) {
        check(choice.branches.size() >= 2, "a choice of two branches or more");
        check(choice.branches.size() == choice.spans.size(), "a span a branch");
        check(choice.ifLine < choice.endIfLine && choice.endIfLine < lines.size() &&
                  states[choice.ifLine] == LineCompiled::directive &&
                  states[choice.endIfLine] == LineCompiled::directive,
              "a choice runs from its #If to its #End If");
        std::vector<bool> seen(lines.size(), false);
        for (std::size_t b = 0; b < choice.branches.size(); ++b) {
            const auto [first, end] = choice.spans[b];
            check(choice.ifLine < first && first <= end && end <= choice.endIfLine, "a span inside its choice");
            std::size_t last = first;
            for (std::size_t i : choice.branches[b]) {
                check(i >= last && i < end, "a branch's lines in order inside its span");
                last = i + 1;
                check(i < lines.size() && states[i] == LineCompiled::undecided, "a branch holds undecided lines");
                if (i >= lines.size()) continue;
                check(!seen[i], "no line in two branches");
                seen[i] = true;
            }
        }
    }
    const std::string condition = lines.empty() ? std::string() : lines.front();
    if (condition.find_first_of("()\"'[]") == std::string::npos) {
        const ConditionIs either = ConditionRead("Not (" + condition + ") Or VBA7");
        const ConditionIs neither = ConditionRead("(" + condition + ") And Mac");
        check(either != ConditionIs::isFalse, "a condition Or VBA7 is never false", condition);
        check(neither != ConditionIs::isTrue, "a condition And Mac is never true", condition);
        const ConditionIs oneOf = ConditionRead("(" + condition + ") = 1 Or (" + condition + ") <> 1");
        check(oneOf != ConditionIs::isFalse, "= 1 Or <> 1 is never false", condition);
    }
    return 0;
}
