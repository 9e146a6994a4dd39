// The explicit argument names of a call over a module of arbitrary text: the
// statement read at the caret (caretCodeRead: continued lines joined, up to
// the caret and on behind it), its identifiers (ExplicitArgumentIdentifiers),
// the arguments behind the caret (ExplicitArgumentsBehind), whether the caret
// stands where an argument's name goes (ExplicitArgumentStartAtCaret, over
// the call's text behind each identifier as the command cuts it, whether or
// not the module declares such a procedure), and the command
// that offers the called procedure's argument names at the caret ("Explicit
// Argument" through QuorvanHandle; the user backs out of its list).
//
// Input: the module's code, then (after a NUL) steering bytes: the module's
// type, the caret's line and column.
//
// Invariants:
//  - the statement before and behind the caret is no longer than the lines
//    it reads; a caret off the module, in a comment or in a literal reads
//    nothing; behind the caret no comment is read;
//  - an identifier is a word of letters, digits and "_" of the code page that
//    starts with a letter;
//  - a name given behind the caret is a part of what stands there;
//  - text before the caret that is not blank and holds no comma, bracket or
//    quote is an argument typed already: no name goes there;
//  - the command reports nothing and, backed out of, leaves the code as it
//    was.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzAddin.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Strings.h"
#include "platform/win/System.h"
#include "src/commands/basQuorvan.h"
#include "src/commands/basQuorvan_select.h"
#include "src/model/StatementPlace.h"

namespace {

using qvfuzz::check;
namespace quorvan = quorvix::basQuorvan;

std::string explicitArgFuzzReports() {
    std::string all;
    for (const auto& r : quorvix::basErrHandler::reportLog()) all += r + "\n";
    return all;
}

void explicitArgFuzzStatement(const std::vector<std::string>& lines, long line, long column) {
    const quorvix::CaretCode code = quorvix::caretCodeRead(lines, line, column);
    if (line < 1 || line > static_cast<long>(lines.size()) || code.inComment || code.inLiteral) {
        check(code.before.empty() && code.after.empty(), "off the module, in a comment or a literal nothing is read",
              code.before + "|" + code.after);
        return;
    }
    std::size_t read = 0;
    for (const auto& l : lines) read += l.size();
    check(code.before.size() + code.after.size() <= read, "the statement is no longer than its lines",
          code.before + "|" + code.after);
    bool inString = false;
    for (char ch : code.after) {
        if (ch == '"') inString = !inString;
        check(inString || ch != '\'', "behind the caret no comment is read", code.after);
    }

    const auto startAtCaret = [&](const std::string& rest) {
        const bool start = quorvan::ExplicitArgumentStartAtCaret(rest, code.after);
        if (!vb::Trim(rest).empty() && rest.find_first_of(",()\"") == std::string::npos)
            check(!start, "behind an argument typed already no name goes", rest + "|" + code.after);
    };
    startAtCaret(code.before);
    for (const auto& identifier : quorvan::ExplicitArgumentIdentifiers(code.before)) {
        const long at = vb::InStrRev(code.before, identifier, -1, vb::vbTextCompare);
        startAtCaret(vb::Mid(code.before, at + vb::Len(identifier) + 1));
        const std::string bytes = vb::toCp1252(identifier);
        check(!bytes.empty() && win::IsCharAlphaA(static_cast<unsigned char>(bytes[0])),
              "an identifier starts with a letter", identifier);
        for (char ch : bytes) {
            const auto u = static_cast<unsigned char>(ch);
            check(u == '_' || win::IsCharAlphaNumericA(u), "an identifier holds letters, digits and _", identifier);
        }
    }
    std::vector<std::string> named;
    quorvan::ExplicitArgumentsBehind(code.after, named);
    for (const auto& name : named)
        check(code.after.find(name) != std::string::npos, "a name given behind the caret stands there", name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto in = qvfuzz::splitAtNul(data, size);
    FuzzedDataProvider steer(reinterpret_cast<const uint8_t*>(in.steering.data()), in.steering.size());
    const bool classModule = steer.ConsumeBool();
    auto project = qvfuzz::beginInput();
    auto c = qvfuzz::moduleWithCaret(project, classModule ? vbide::vbext_ct_ClassModule : vbide::vbext_ct_StdModule,
                                     "FuzzModule", in.text, 0, 0);
    auto module = c->codeModule();
    const long count = module->CountOfLines();
    std::vector<std::string> lines;
    for (long l = 1; l <= count; ++l) lines.push_back(module->Lines(l, 1));

    // The statement at any caret, on the module and off it.
    const long line = steer.ConsumeIntegralInRange<long>(-1, count + 1);
    const long column = steer.ConsumeIntegralInRange<long>(1, 300);
    explicitArgFuzzStatement(lines, line, column);
    if (count == 0) return 0;

    // The command at a caret in the module.
    const long caretLine = std::max(1L, std::min(line, count));
    const long caretColumn =
        std::max(1L, std::min(column, static_cast<long>(lines[static_cast<std::size_t>(caretLine - 1)].size()) + 1));
    c->codePane(true)->SetSelection(caretLine, caretColumn, caretLine, caretColumn);
    explicitArgFuzzStatement(lines, caretLine, caretColumn);
    const std::string before = module->Lines(1, count);
    quorvix::basGlobal::globals().gFormShowStyle = 1;
    std::string dataType;
    quorvan::QuorvanHandle("Explicit Argument", dataType);
    check(explicitArgFuzzReports().empty(), "the command reports nothing", explicitArgFuzzReports());
    check(module->CountOfLines() == count && module->Lines(1, count) == before,
          "the command backed out of leaves the code as it was");
    return 0;
}
