// The placement rule over a module of arbitrary text: the procedure's frame
// (procFrameOf: its declaration with the #If branches it stands in, its End
// line), the place of each kind of code at any caret (statementPlaceAtCaret),
// a statement written there (statementPlaceWrite), and the statement at the
// caret (caretCodeRead, and what VBA takes there: caretTakes), whether a name fits at the caret or over a
// selection (nameFitsAt), the lines that name the procedure
// (procFrameHoldsLine) and its declarations (procHeaderDeclarations).
//
// Input: the module's code, then (after a NUL) steering bytes: the caret's
// line and column, the kind of code, the selection's end column.
//
// Invariants:
//  - a frame's lines are in order: its declaration, the declaration's last
//    line, its End line, its span's end;
//  - the procedure's own lines run from its first line (procHeaderFirstIndex,
//    at or above the declaration) to its End line, the body among them;
//  - its declarations are in order, each within the declaration's lines, the
//    first at the declaration line;
//  - a name fits only in the body, never in the declaration;
//  - a place is refused exactly when the caret stands outside the frame's
//    body (or before a Select Case's first Case); an inline place is the
//    caret's own line and column, and only for a kind that may go there;
//  - a line written at a place stands in the same procedure's body, below
//    its declaration and above its End line, and never under a line that
//    continues onto the next;
//  - nothing else of the module changes;
//  - a module-level declaration's line (moduleDeclarationsFirstLine,
//    moduleDeclarationsTopLine, moduleDeclarationFitsAt) lies below every
//    Option statement of the declarations section, and the module-name
//    constant the add-in writes (ModuleNameConstEnsure) lands there;
//  - a fragment of declarations only the module level takes (one line, or
//    Declares in #If branches) goes there from any caret
//    (FragmentDeclarationsAdd): below every Option statement of the
//    declarations section, in no procedure's own lines, every line of the
//    module kept in its order (a blank caret line may take it); and
//    FragmentToProcedureAdd writes none of it into the procedure at the
//    caret.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzAddin.h"
#include "src/editor/basGlobal_decl.h"
#include "src/editor/basGlobal_fragment.h"
#include "src/model/StatementPlace.h"
#include "src/model/basGlobal_area.h"
#include "src/model/clsScanProc.h"
#include "src/model/modelText.h"

namespace {

using qvfuzz::check;

// The last Option statement of the declarations section (0 for none).
long lastOptionLine(const std::vector<std::string>& lines, long section) {
    long lastOption = 0;
    for (long l = 1; l <= section; ++l) {
        const bool continued = l > 1 && quorvix::modelText::endsInContinuation(lines[static_cast<std::size_t>(l - 2)]);
        if (!continued && quorvix::modelText::startsWithKeyword(
                              quorvix::modelText::blankTrimmed(lines[static_cast<std::size_t>(l - 1)]), "Option"))
            lastOption = l;
    }
    return lastOption;
}

// The module's text put back as it was, the caret where it stood.
void moduleRestore(vbide::CodeModule& module, vbide::CodePane& pane, const std::vector<std::string>& lines, long line,
                   long column) {
    if (module.CountOfLines() > 0) module.DeleteLines(1, module.CountOfLines());
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    module.InsertLines(1, text);
    pane.SetSelection(line, column, line, column);
}

// A fragment of module-level declarations from the caret: where module-level
// declarations go, never into a procedure. The module is left as it was.
void moduleFragmentCheck(vbide::CodeModule& module, vbide::CodePane& pane, bool ifBlock, long line, long column) {
    const std::vector<std::string> lines = module.lineVector();
    const long section = std::min(module.CountOfDeclarationLines(), static_cast<long>(lines.size()));
    const long lastOption = lastOptionLine(lines, section);
    const std::string fragment = ifBlock
                                     ? "#If VBA7 Then\r\n"
                                       "Private Declare PtrSafe Function GetTickCount Lib \"kernel32\" () As Long\r\n"
                                       "#Else\r\n"
                                       "Private Declare Function GetTickCount Lib \"kernel32\" () As Long\r\n"
                                       "#End If\r\n"
                                     : "Private mlngHits As Long\r\n";
    namespace g = quorvix::basGlobal;
    check(g::FragmentTextKind(fragment) == quorvix::CodeTextKind::Declarations &&
              !g::FragmentModuleOnlyStatement(fragment).empty(),
          "a fragment of module-level declarations reads as one");
    const bool written = g::FragmentDeclarationsAdd(fragment);
    const std::vector<std::string> after = module.lineVector();
    if (!written) {
        check(after == lines, "a fragment not written leaves the module as it was");
    } else {
        std::size_t first = 0;
        while (first < lines.size() && first < after.size() && after[first] == lines[first]) ++first;
        check(first < after.size(), "a fragment written is in the module");
        const long at = static_cast<long>(first) + 1;
        check(at > lastOption, "a fragment of declarations goes below every Option statement");
        const quorvix::ProcFrame frame = quorvix::procFrameOf(module, at);
        check(!quorvix::procFrameHoldsLine(after, frame, at), "a fragment of declarations goes into no procedure");
        std::size_t kept = 0;
        for (const auto& l : after)
            if (kept < lines.size() && (l == lines[kept] || quorvix::modelText::blankTrimmed(lines[kept]).empty()))
                ++kept;
        check(kept == lines.size(), "every line of the module stays, in its order");
    }
    moduleRestore(module, pane, lines, line, column);
    check(module.lineVector() == lines, "the module is put back as it was");

    auto scanner = std::make_shared<quorvix::clsScanProc>();
    scanner->init(true);
    if (scanner->ProcName().empty()) return;
    std::string frag = fragment;
    check(!g::FragmentToProcedureAdd(frag, scanner) && module.lineVector() == lines,
          "a fragment of module-level declarations goes into no procedure");
    moduleRestore(module, pane, lines, line, column);
}

// The module-level rule: no declaration goes above or on an Option
// statement of the declarations section; the module-name constant lands
// below them. The module is left as it was.
void moduleDeclarationsCheck(vbide::CodeModule& module) {
    const std::vector<std::string> lines = module.lineVector();
    const long count = static_cast<long>(lines.size());
    const long section = std::min(module.CountOfDeclarationLines(), count);
    const long first = quorvix::moduleDeclarationsFirstLine(lines, section);
    const long top = quorvix::moduleDeclarationsTopLine(lines, section);
    check(first >= 1 && (section < 1 || first <= top), "the top of the declarations lies below the Options");
    const long lastOption = lastOptionLine(lines, section);
    check(first > lastOption, "the first line for a declaration lies below every Option statement");
    for (long l = 1; l <= count + 1; ++l)
        if (quorvix::moduleDeclarationFitsAt(lines, section, l))
            check(l > lastOption, "a declaration fits only below every Option statement");

    const std::size_t before = lines.size();
    quorvix::basGlobal::ModuleNameConstEnsure(module.Name(), false);
    const std::vector<std::string>& after = module.lineVector();
    if (after.size() != before + 1) return;
    std::size_t at = 0;
    while (at < before && after[at] == lines[at]) ++at;
    check(static_cast<long>(at) + 1 > lastOption, "the module-name constant goes below every Option statement");
    module.DeleteLines(static_cast<long>(at) + 1, 1);
}

// The End and the last Exit given lines of their own (ProcEndLineOwn,
// ProcExitLineOwn), as before a handler's bottom part: nothing of the code
// but blanks, line breaks and the ":" and " _" that joined them changes, the
// End then begins its line, and the module is put back.
void endAndExitOwnCheck(vbide::CodeModule& module, vbide::CodePane& pane, const quorvix::ProcFrame& frame, long line,
                        long column) {
    if (frame.header < 1 || frame.endLine < 1 || frame.oneLine()) return;
    const std::vector<std::string> lines = module.lineVector();
    const auto bare = [](const std::vector<std::string>& text) {
        std::string out;
        for (const std::string& l : text)
            for (char ch : l)
                if (ch != ' ' && ch != '\t' && ch != ':' && ch != '_') out += ch;
        return out;
    };
    quorvix::basGlobal::ProcEndLineOwn(frame.endLine);
    const quorvix::ProcFrame ended = quorvix::procFrameOf(module, frame.header);
    if (ended.endLine > 0) {
        const std::string& endText = module.lineVector()[static_cast<std::size_t>(ended.endLine - 1)];
        check(quorvix::procEndStatementAt(endText) == endText.find_first_not_of(" \t"), "the End begins its line",
              endText);
        quorvix::basGlobal::ProcExitLineOwn(ended.header, ended.endLine, "Sub");
        quorvix::basGlobal::ProcExitLineOwn(ended.header, ended.endLine, "Function");
    }
    check(bare(module.lineVector()) == bare(lines), "only blanks, line breaks and joiners change");
    check(module.CountOfLines() <= static_cast<long>(lines.size()) + 3, "a line or two more at most");
    moduleRestore(module, pane, lines, line, column);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto in = qvfuzz::splitAtNul(data, size);
    FuzzedDataProvider steer(reinterpret_cast<const uint8_t*>(in.steering.data()), in.steering.size());
    auto project = qvfuzz::beginInput();
    auto c = qvfuzz::moduleWithCaret(project, vbide::vbext_ct_StdModule, "FuzzModule", in.text, 0, 0);
    auto module = c->codeModule();
    const long count = module->CountOfLines();
    if (count == 0) return 0;
    const long line = steer.ConsumeIntegralInRange<long>(1, count);
    const std::vector<std::string> lines = module->lineVector();
    const long width = static_cast<long>(lines[static_cast<std::size_t>(line - 1)].size());
    const long column = steer.ConsumeIntegralInRange<long>(1, width + 1);
    const auto kind = static_cast<quorvix::PlaceKind>(steer.ConsumeIntegralInRange<int>(0, 3));
    const long endColumn = steer.ConsumeIntegralInRange<long>(column, width + 1);
    c->codePane(true)->SetSelection(line, column, line, column);

    const quorvix::ProcFrame frame = quorvix::procFrameOf(*module, line);
    if (frame.header > 0) {
        check(frame.header <= frame.headerEnd && frame.headerEnd <= frame.spanEnd && frame.spanEnd <= count,
              "the frame's lines are in order");
        // A procedure written on one line has its End on its declaration's
        // line (oneLine), any other one below the declaration.
        check(frame.endLine == 0 ||
                  ((frame.oneLine() ? frame.endLine >= frame.header : frame.endLine > frame.headerEnd) &&
                   frame.endLine <= frame.spanEnd),
              "the End line lies below the declaration, or on it, in the span");

        const std::size_t header = static_cast<std::size_t>(frame.header - 1);
        const std::size_t limit = static_cast<std::size_t>(frame.spanEnd - 1);
        const long top = static_cast<long>(quorvix::procHeaderFirstIndex(lines, header, limit)) + 1;
        check(top <= frame.header, "the procedure's first line is at or above its declaration");
        const long last = frame.endLine > 0 ? frame.endLine : frame.spanEnd;
        for (long l = 1; l <= count; ++l)
            check(quorvix::procFrameHoldsLine(lines, frame, l) == (l >= top && l <= last),
                  "the procedure's own lines run from its first line to its End line");

        const auto declarations = quorvix::procHeaderDeclarations(lines, header, limit);
        check(!declarations.empty() && declarations.front().first == header,
              "the first declaration is at the declaration line");
        std::size_t next = header;
        for (const auto& [first, end] : declarations) {
            check(first >= next && first <= end && end + 1 <= static_cast<std::size_t>(frame.headerEnd),
                  "the declarations are in order, within the declaration's lines");
            next = end + 1;
        }
    }
    if (quorvix::nameFitsAt(lines, frame, line, column, endColumn, 4))
        check(frame.header > 0 && line > frame.headerEnd && (frame.endLine == 0 || line <= frame.endLine),
              "a name fits only in a body");
    const quorvix::CaretCode caret = quorvix::caretCodeRead(lines, line, column);
    check(!caret.inDoubledQuote || caret.inLiteral, "a caret in a doubled quote stands in the literal");
    quorvix::caretTakes(caret);

    endAndExitOwnCheck(*module, *c->codePane(true), frame, line, column);
    moduleDeclarationsCheck(*module);
    moduleFragmentCheck(*module, *c->codePane(true), steer.ConsumeBool(), line, column);

    const quorvix::StatementPlace place = quorvix::statementPlaceAtCaret(kind);
    check(place.refused() == (place.where == quorvix::PlaceWhere::Refused), "a refused place is nowhere");
    if (place.refused()) {
        check(place.refusal != quorvix::PlaceRefusal::None, "a refused place says why");
        return 0;
    }
    check(frame.header > 0 && line > frame.headerEnd && (frame.endLine == 0 || line <= frame.endLine),
          "a place is found only in a body");
    if (place.where == quorvix::PlaceWhere::Inline) {
        check(kind != quorvix::PlaceKind::Line, "a line of its own never goes into a line");
        check(place.line == line && place.column == column, "inline is at the caret");
        return 0;
    }
    const long written = quorvix::statementPlaceWrite(*module, place, "    Beep");
    const std::vector<std::string>& after = module->lineVector();
    check(after[static_cast<std::size_t>(written - 1)] == "    Beep", "the line stands where it was written");
    check(written == 1 || !quorvix::modelText::endsInContinuation(after[static_cast<std::size_t>(written - 2)]),
          "nothing goes under a line that continues");
    long kindOfWritten = 0, kindOfCaret = 0;
    const std::string procOfWritten = module->ProcOfLine(written, kindOfWritten);
    const std::string procOfCaret = module->ProcOfLine(frame.header, kindOfCaret);
    check(procOfWritten == procOfCaret && kindOfWritten == kindOfCaret, "the line stands in the caret's procedure");
    const quorvix::ProcFrame now = quorvix::procFrameOf(*module, written);
    check(written > now.headerEnd && (now.endLine == 0 || written < now.endLine),
          "the line stands in the procedure's body");
    // The other lines are the module's as they were.
    const std::size_t replaced = place.where == quorvix::PlaceWhere::BlankLine ? 1 : 0;
    check(after.size() == lines.size() + 1 - replaced, "one line came in");
    for (long l = 1; l < written; ++l)
        check(after[static_cast<std::size_t>(l - 1)] == lines[static_cast<std::size_t>(l - 1)], "the lines above stay");
    for (std::size_t i = 1; i + static_cast<std::size_t>(written) + replaced <= lines.size() + 1; ++i)
        check(after[after.size() - i] == lines[lines.size() - i], "the lines below stay");
    return 0;
}
