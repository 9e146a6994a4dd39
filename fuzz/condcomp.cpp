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
//    or more, each one line a line, holding only undecided lines as they
//    stand, no line in two branches of one choice;
//  - a condition the host's constants decide alone is decided: "Not (" the
//    condition ") Or VBA7" is true whatever the condition, "(" it ") And Mac"
//    false, unless the text breaks the reading (undecided then).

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
    for (const auto& choice : UndecidedChoicesRead(lines)) {
        check(choice.branches.size() >= 2, "a choice of two branches or more");
        check(choice.ifLine < lines.size() && states[choice.ifLine] == LineCompiled::directive,
              "a choice starts at its #If");
        std::vector<bool> seen(lines.size(), false);
        for (const auto& branch : choice.branches) {
            check(branch.size() == lines.size(), "a branch is one line a line");
            for (std::size_t i = 0; i < branch.size() && i < lines.size(); ++i) {
                if (branch[i].empty()) continue;
                check(branch[i] == lines[i] && states[i] == LineCompiled::undecided,
                      "a branch holds its undecided lines");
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
    }
    return 0;
}
