// Line numbers over a module of arbitrary text (modNumbering): the command
// over a selection of the active code pane (ReplaceLines, UnReplaceLines),
// the same over a range of a module without a pane (numberLines,
// unnumberLines), and the line tests it decides with (GetLineWithoutNumber,
// BeginComment, LabelOf, IsLabelLine, IsProcedureHeader, FindISFunction).
//
// Input: the module's code, then (after a NUL) steering bytes: the module's
// type, the selection's first and last line, the start number for the
// module's own numbering.
//
// The numbering is compared with a twin of the module whose range only had
// its numbers taken away (unnumberLines: the text the numbering starts from).
//
// Invariants:
//  - the commands report nothing, keep the selection and the line count;
//  - a line the command changed lies in the selection and reads as its own
//    line number, a 0, one space and the twin's line; it lies in a
//    procedure's body below its declaration, is no directive or comment and
//    continues no line above it;
//  - numbering moves no line to another procedure;
//  - numbering twice equals numbering once (for a range whose lines start
//    with no digits of the user's own);
//  - taking the numbers away again gives a numbered line back as the twin has
//    it, and any other line as taking the number away from the twin's line
//    gives it;
//  - adding and taking away over a range none of whose lines begins with a
//    digit gives the module's text back byte for byte, blank lines and the
//    lines between procedures included; so does the same over the whole
//    module when no line of it begins with a digit;
//  - numbering the module from a start number numbers the same lines, from
//    that number on, but for a line whose number (either one) a line outside
//    the range carries as its label in its procedure's body, which neither numbering
//    gives again (a module with two procedures of one name, which VBA refuses,
//    is left out of this comparison);
//  - a line without its number is a tail of the line, the whole line when it
//    starts with no digit; a comment starts with an apostrophe; a label is
//    the start of the line's text and a colon follows it;
//  - a jump to a line number that stands as a label of its procedure, and a
//    number Erl is compared with that does ("If Erl = 10", "Case 10 To 20"
//    of a "Select Case Erl"), still finds its label after numbering and
//    after taking the numbers away.
// A module with such jumps or comparisons changes more lines than the
// numbered ones (the targets follow their labels): the line-by-line
// comparisons with the twin are made for modules without them.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzAddin.h"
#include "platform/vb/Strings.h"
#include "src/commands/modNumbering.h"
#include "src/model/StatementPlace.h"

namespace {

using qvfuzz::check;
namespace numbering = quorvix::modNumbering;

std::vector<std::string> numberingFuzzLines(const vbide::CodeModule& module) {
    std::vector<std::string> lines;
    for (long l = 1; l <= module.CountOfLines(); ++l) lines.push_back(module.Lines(l, 1));
    return lines;
}

std::string numberingFuzzReports() {
    std::string all;
    for (const auto& r : quorvix::basErrHandler::reportLog()) all += r + "\n";
    return all;
}

// VBA's continuation mark: the line ends (trailing blanks aside) in "_" after a
// blank or a tab, or is "_" alone.
bool numberingFuzzContinues(const std::string& line) {
    std::size_t end = line.find_last_not_of(' ');
    if (end == std::string::npos || line[end] != '_') return false;
    return end == 0 || line[end - 1] == ' ' || line[end - 1] == '\t';
}

bool numberingFuzzStartsWithDigit(const std::string& s) {
    return !s.empty() && s[0] >= '0' && s[0] <= '9';
}

// The line tests over one line.
void numberingFuzzLineTests(const std::string& text) {
    const std::string bare = numbering::GetLineWithoutNumber(text);
    check(bare.size() <= text.size() && text.compare(text.size() - bare.size(), bare.size(), bare) == 0,
          "a line without its number is a tail of the line", text);
    if (!numberingFuzzStartsWithDigit(text)) check(bare == text, "a line without a number stays as it is", text);

    const long comment = numbering::BeginComment(text);
    check(comment >= 0 && comment <= static_cast<long>(text.size()), "a comment starts in the line", text);
    if (comment > 0) check(text[static_cast<std::size_t>(comment - 1)] == '\'', "a comment starts with '", text);

    const std::string label = numbering::LabelOf(text);
    if (!label.empty()) {
        const std::string trimmed = vb::LTrim(text);
        check(trimmed.compare(0, label.size(), label) == 0 && trimmed.size() > label.size() &&
                  trimmed[label.size()] == ':',
              "a label starts the line's text and a colon follows it", text);
        check(numbering::IsLabelLine(text), "a line with a label is a label line", text);
    }
    (void)numbering::IsProcedureHeader(text);
    for (long scope = 0; scope <= 4; ++scope) {
        const long found = numbering::FindISFunction(text, scope);
        check(found >= 0 && found <= 2, "FindISFunction answers 0, 1 or 2", text);
    }
}

// A number without its leading zeros ("" for none but zeros).
std::string numberingFuzzBare(const std::string& digits) {
    const std::size_t nonZero = digits.find_first_not_of('0');
    return nonZero == std::string::npos ? std::string() : digits.substr(nonZero);
}

// The number a line starts with (after its blanks, when skipBlanks), without
// leading zeros; "" when it starts with none.
std::string numberingFuzzLeadingNumber(const std::string& text, bool skipBlanks) {
    std::size_t from = skipBlanks ? text.find_first_not_of(' ') : 0;
    if (from == std::string::npos) return "";
    std::size_t to = from;
    while (to < text.size() && text[to] >= '0' && text[to] <= '9') ++to;
    return numberingFuzzBare(text.substr(from, to - from));
}

// Every jump to a line number of the module, and every number Erl is
// compared with: whether the number stands as a label of its procedure.
std::vector<bool> numberingFuzzJumpsFound(const vbide::CodeModule& module) {
    std::vector<bool> found;
    const long count = module.CountOfLines();
    const auto targets = numbering::NumberedTargets(numberingFuzzLines(module));
    for (long l = 1; l <= count; ++l) {
        long kind = 0;
        const std::string proc = module.ProcOfLine(l, kind);
        for (const auto& jump : targets[static_cast<std::size_t>(l - 1)]) {
            bool label = false;
            // Labels stand in the body, below the header, and on the End
            // line ("20 End Sub"), the span's last line.
            const long bodyFrom = proc.empty() ? 0 : module.ProcBodyLine(proc, kind) + 1;
            const long bodyTo =
                proc.empty() ? 0 : module.ProcStartLine(proc, kind) + module.ProcCountLines(proc, kind) - 1;
            // A jump outside every procedure has no label to go to.
            for (long m = std::max(bodyFrom, 1L); !proc.empty() && m <= bodyTo && m <= count && !label; ++m) {
                const std::string number = numberingFuzzLeadingNumber(module.Lines(m, 1), false);
                label = !number.empty() && number == numberingFuzzBare(jump.target);
            }
            found.push_back(label);
        }
    }
    return found;
}

// The procedure a line lies in, by name and kind ("" outside every one).
std::string numberingFuzzProcedure(const vbide::CodeModule& module, long line) {
    long kind = 0;
    const std::string name = module.ProcOfLine(line, kind);
    return name.empty() ? name : name + "/" + std::to_string(kind);
}

// Whether two procedures of the module share a name and a kind (VBA refuses
// such a module: the name is ambiguous, and so is every lookup by it): a
// line of that name and kind lies outside the span the lookup gives.
bool numberingFuzzAmbiguous(const vbide::CodeModule& module) {
    for (long l = 1; l <= module.CountOfLines(); ++l) {
        long kind = 0;
        const std::string name = module.ProcOfLine(l, kind);
        if (name.empty()) continue;
        const long start = module.ProcStartLine(name, kind);
        if (l < start || l >= start + module.ProcCountLines(name, kind)) return true;
    }
    return false;
}

// Whether a line of a procedure lies outside its body: above its
// declaration, or below its End line (the last line of the procedure's lines
// that holds its End statement, behind a number, a label or a statement too:
// "20 End Sub", "x = 1: End Sub"). VBA takes only comments there, so no label
// of the procedure stands there; one on the End line is the procedure's.
bool numberingFuzzOutsideBody(const vbide::CodeModule& module, const std::vector<std::string>& lines, long line) {
    long kind = 0;
    const std::string name = module.ProcOfLine(line, kind);
    if (name.empty()) return false;
    if (line < module.ProcBodyLine(name, kind)) return true;
    for (long l = module.ProcStartLine(name, kind) + module.ProcCountLines(name, kind) - 1; l >= line; --l)
        if (l <= static_cast<long>(lines.size()) &&
            quorvix::procEndStatementAt(lines[static_cast<std::size_t>(l - 1)]) != std::string_view::npos)
            return false;
    return true;
}

// Whether a line outside the range first..last, in the body of the procedure
// of line `of`, starts with the label (a number: leading zeros and blanks
// before it do not count). VBA refuses a label twice in one procedure;
// another procedure's labels are its own.
bool numberingFuzzCarried(const vbide::CodeModule& module, const std::vector<std::string>& lines, long first, long last,
                          long of, const std::string& label) {
    const std::string wanted = numberingFuzzBare(label);
    const std::string procedure = numberingFuzzProcedure(module, of);
    for (long l = 1; l <= static_cast<long>(lines.size()); ++l) {
        if (l >= first && l <= last) continue;
        if (numberingFuzzProcedure(module, l) != procedure || numberingFuzzOutsideBody(module, lines, l)) continue;
        // A continuation line's digits go on the statement above.
        if (l > 1 && numberingFuzzContinues(lines[static_cast<std::size_t>(l - 2)])) continue;
        const std::string number = numberingFuzzLeadingNumber(lines[static_cast<std::size_t>(l - 1)], true);
        if (!number.empty() && number == wanted) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto in = qvfuzz::splitAtNul(data, size);
    FuzzedDataProvider steer(reinterpret_cast<const uint8_t*>(in.steering.data()), in.steering.size());
    const auto type = steer.ConsumeBool() ? vbide::vbext_ct_ClassModule : vbide::vbext_ct_StdModule;
    auto project = qvfuzz::beginInput();

    // The twin first, so that the numbered module's pane is the active one.
    auto twin = qvfuzz::moduleWithCaret(project, type, "FuzzTwin", in.text, 0, 0)->codeModule();
    auto c = qvfuzz::moduleWithCaret(project, type, "FuzzNumbered", in.text, 1, 1);
    auto module = c->codeModule();
    auto pane = c->codePane(true);
    const long count = module->CountOfLines();
    for (const auto& line : numberingFuzzLines(*module)) numberingFuzzLineTests(line);
    if (count == 0) return 0;

    long first = steer.ConsumeIntegralInRange<long>(1, count);
    long last = steer.ConsumeIntegralInRange<long>(1, count);
    if (first > last) std::swap(first, last);
    const long start = steer.ConsumeIntegralInRange<long>(0, 100000);
    pane->SetSelection(first, 1, last, 1);
    long l1 = 0, c1 = 0, l2 = 0, c2 = 0;
    pane->GetSelection(l1, c1, l2, c2);

    const std::vector<std::string> original = numberingFuzzLines(*module);
    const auto digitsIn = [&](long from, long to) {
        for (long l = from; l <= to; ++l)
            if (numberingFuzzStartsWithDigit(original[static_cast<std::size_t>(l - 1)])) return true;
        return false;
    };
    const std::vector<bool> jumpsBefore = numberingFuzzJumpsFound(*module);
    const bool jumps = !jumpsBefore.empty();
    numbering::unnumberLines(*twin, first, last);
    const std::vector<std::string> bare = numberingFuzzLines(*twin);

    // The command.
    long given = 0;
    numbering::ReplaceLines(given);
    check(numberingFuzzReports().empty(), "numbering reports nothing", numberingFuzzReports());
    check(given == first, "the start number is the selection's first line");
    const std::vector<std::string> numbered = numberingFuzzLines(*module);
    check(static_cast<long>(numbered.size()) == count, "numbering keeps the line count");
    long s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    pane->GetSelection(s1, s2, s3, s4);
    check(s1 == l1 && s2 == c1 && s3 == l2 && s4 == c2, "numbering keeps the selection");

    const auto jumpsKeepTheirLabels = [&](const char* when) {
        const std::vector<bool> after = numberingFuzzJumpsFound(*module);
        // Digits glued to a word ("10GoTo 20") make a jump only once taken
        // away: the jumps are compared when they are the same ones.
        if (after.size() != jumpsBefore.size()) return;
        for (std::size_t i = 0; i < after.size(); ++i)
            check(!jumpsBefore[i] || after[i], "a jump keeps its label", when);
    };
    jumpsKeepTheirLabels("numbered");

    // Digits of the user's own at the start of a line of the range (left
    // where a number was taken away, "100 1 x" giving "1 x"): read as a
    // number by the next numbering, with jumps in the module or not.
    bool ownDigits = false;
    for (long l = first; l <= last; ++l)
        if (numberingFuzzStartsWithDigit(bare[static_cast<std::size_t>(l - 1)])) ownDigits = true;
    for (long l = 1; l <= count && !jumps; ++l) {
        const auto i = static_cast<std::size_t>(l - 1);
        const std::string& was = bare[i];
        const std::string& now = numbered[i];
        long kindWas = 0, kindNow = 0;
        const std::string procWas = twin->ProcOfLine(l, kindWas);
        const std::string procNow = module->ProcOfLine(l, kindNow);
        check(procWas == procNow && kindWas == kindNow, "numbering moves no line to another procedure",
              "line " + std::to_string(l) + ": " + was + "\n" + now);
        if (now == was) continue;
        const std::string at = "line " + std::to_string(l) + ": " + was;
        check(l >= first && l <= last, "only selected lines are numbered", at);
        check(now == std::to_string(l) + "0 " + was, "a numbered line is its number, a 0, a blank and the line", now);
        check(!procWas.empty() && l > twin->ProcBodyLine(procWas, kindWas),
              "a numbered line lies in a procedure's body", at);
        const std::string trimmed = vb::Trim(was);
        check(!trimmed.empty() && trimmed[0] != '#' && trimmed[0] != '\'',
              "no blank line, directive or comment is numbered", at);
        check(l == 1 || !numberingFuzzContinues(bare[i - 1]), "no continuation line is numbered", at);
    }

    // Twice is once.
    if (!ownDigits) {
        long again = 0;
        numbering::ReplaceLines(again);
        check(numberingFuzzReports().empty(), "numbering again reports nothing", numberingFuzzReports());
        const std::vector<std::string> twice = numberingFuzzLines(*module);
        for (std::size_t i = 0; i < twice.size(); ++i)
            check(twice[i] == numbered[i], "numbering twice equals numbering once", twice[i] + "\n" + numbered[i]);
    }

    // Taken away again.
    numbering::UnReplaceLines();
    check(numberingFuzzReports().empty(), "taking the numbers away reports nothing", numberingFuzzReports());
    jumpsKeepTheirLabels("taken away");
    if (jumps) return 0;
    if (!digitsIn(first, last)) {
        const std::vector<std::string> back = numberingFuzzLines(*module);
        for (std::size_t i = 0; i < back.size(); ++i)
            check(back[i] == original[i], "adding and taking away gives the text back",
                  "line " + std::to_string(i + 1) + ": " + back[i] + "\n" + original[i]);
    }
    numbering::unnumberLines(*twin, first, last);
    const std::vector<std::string> removed = numberingFuzzLines(*module), twinRemoved = numberingFuzzLines(*twin);
    for (std::size_t i = 0; i < removed.size(); ++i) {
        const std::string& expected = numbered[i] != bare[i] ? bare[i] : twinRemoved[i];
        check(removed[i] == expected, "taking the numbers away undoes the numbering",
              "line " + std::to_string(i + 1) + ": " + removed[i] + "\n" + expected);
    }

    // The whole module, added and taken away.
    if (!digitsIn(1, count)) {
        auto whole = qvfuzz::moduleWithCaret(project, type, "FuzzWhole", in.text, 1, 1);
        whole->codePane(true)->SetSelection(1, 1, count, 1);
        long wholeStart = 0;
        numbering::ReplaceLines(wholeStart);
        numbering::UnReplaceLines();
        check(numberingFuzzReports().empty(), "the whole module reports nothing", numberingFuzzReports());
        const std::vector<std::string> back = numberingFuzzLines(*whole->codeModule());
        check(back == original, "adding and taking away over the whole module gives the text back");
    }

    // The module's own numbering from a start number: the same lines, from
    // that number on.
    if (numberingFuzzAmbiguous(*twin)) return 0;
    auto fresh = project->components()->addComponent(type, "FuzzFrom", in.text)->codeModule();
    numbering::numberLines(*fresh, first, last, start);
    const long from = start == 0 ? first : start;
    for (long l = 1; l <= count; ++l) {
        const auto i = static_cast<std::size_t>(l - 1);
        const std::string fromLabel = std::to_string(from + (l - first)) + "0";
        const std::string numberedFromStart = fromLabel + " " + bare[i];
        const std::string got = fresh->Lines(l, 1);
        if (numbered[i] != bare[i] && numberingFuzzCarried(*twin, bare, first, last, l, fromLabel)) {
            check(got == bare[i], "a number a line outside the range carries is not given", got);
            continue;
        }
        if (numbered[i] == bare[i] && numberingFuzzCarried(*twin, bare, first, last, l, std::to_string(l) + "0")) {
            check(got == bare[i] || got == numberedFromStart,
                  "a line the command left for its taken number is numbered or left", got);
            continue;
        }
        const std::string expected = numbered[i] == bare[i] ? bare[i] : numberedFromStart;
        check(got == expected, "numbering from a start number numbers the same lines", got + "\n" + expected);
    }
    return 0;
}
