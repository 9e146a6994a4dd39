// Code fragments over arbitrary text: a fill-in field read alone
// (FragmentVarParse), a fragment spliced into a procedure's text
// (FragmentToTextOfProcedureAdd), indented (IndentAddToFragment), and written
// into the procedure at the caret of a module (FragmentToProcedureAdd, which
// declares its fields).
//
// Input: the fragment, then (after a NUL) the module's code or procedure text,
// then (after a further NUL) steering bytes: the caret's line, the indent.
//
// Invariants: a field reads as the text between its braces; a splice leaves
// the procedure's text as it was (on an error, or with an empty part) or
// with every line ended by CRLF; indenting puts the indent before every line
// and leaves no line break at the end; writing a fragment keeps the module's
// lines before the procedure; a field left unfilled is one of the fragment's
// "{...}", said with why, and a fragment with one writes nothing; text a
// module holds is Windows-1252 text.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz/FuzzAddin.h"
#include "platform/vb/Encoding.h"
#include "src/base/basGlobal_text.h"
#include "src/editor/basGlobal_fragment.h"
#include "src/model/clsScanProc.h"

namespace {

using qvfuzz::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto in = qvfuzz::splitAtNul(data, size);
    const std::string fragment = in.text;
    auto rest = qvfuzz::splitAtNul(reinterpret_cast<const uint8_t*>(in.steering.data()), in.steering.size());
    const std::string code = rest.text;
    FuzzedDataProvider steer(reinterpret_cast<const uint8_t*>(rest.steering.data()), rest.steering.size());
    auto project = qvfuzz::beginInput();
    namespace g = quorvix::basGlobal;

    // Each "{...}" of the fragment as a field of its own.
    for (std::size_t open = fragment.find('{'), fields = 0; open != std::string::npos && fields < 16; ++fields) {
        std::size_t close = fragment.find('}', open + 1);
        if (close == std::string::npos) break;
        std::string field = fragment.substr(open, close - open + 1);
        std::string type, name = "given", value;
        std::string inner = g::FragmentVarParse(field, type, name, value, fields % 2 == 0, fields % 3 == 0);
        check(inner == field.substr(1, field.size() - 2), "a field reads as the text between its braces", field);
        open = fragment.find('{', close + 1);
    }

    // The field left unfilled, and the text a module holds.
    std::string why;
    const std::string left = g::FragmentFieldLeft(fragment, why);
    check(left.empty() == why.empty(), "a field left comes with why", left);
    check(left.empty() || (left[0] == '{' && fragment.find(left) != std::string::npos),
          "a field left is a \"{...\" of the fragment", left);
    const std::string templateLeft = g::TemplateFieldLeft(fragment, why);
    check(left.empty() || !templateLeft.empty(), "a field a fragment leaves a template leaves too", fragment);
    if (g::ModuleTextRefusal(fragment).empty()) {
        bool lossless = false;
        vb::toCp1252(fragment, &lossless);
        check(lossless, "text a module holds is Windows-1252 text", fragment);
    }

    // Spliced into a procedure's text.
    for (const char* kind : {"Sub", "Function", "Property"}) {
        std::string frag = fragment, procText = code;
        g::FragmentToTextOfProcedureAdd(frag, procText, kind);
        if (fragment.empty() || code.empty())
            check(procText == code, "an empty part leaves the procedure's text as it was");
        else if (procText != code)
            check(procText.size() >= 2 && procText.compare(procText.size() - 2, 2, "\r\n") == 0,
                  "a spliced procedure's lines end with CRLF", procText);
    }

    // Indented.
    {
        std::string text = fragment;
        const short width = static_cast<short>(steer.ConsumeIntegralInRange<int>(0, 12));
        g::IndentAddToFragment(text, width);
        check(text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0,
              "an indented fragment ends without a line break");
        // Lines break at CRLF in fragments.
        std::string indent(static_cast<std::size_t>(width), ' ');
        for (std::size_t b = 0; b < text.size();) {
            check(text.compare(b, indent.size(), indent) == 0, "every indented line starts with the indent", text);
            auto e = text.find("\r\n", b);
            if (e == std::string::npos) break;
            b = e + 2;
        }
    }

    // Written into the procedure at the caret, fields declared.
    auto c = qvfuzz::moduleWithCaret(project, vbide::vbext_ct_StdModule, "FuzzModule", code, 1, 1);
    auto module = c->codeModule();
    const long lines = module->CountOfLines();
    if (lines == 0) return 0;
    const long caret = steer.ConsumeIntegralInRange<long>(1, lines);
    c->codePane(true)->SetSelection(caret, 1, caret, 1);
    auto scanner = std::make_shared<quorvix::clsScanProc>();
    scanner->init(true);
    if (scanner->ProcName().empty()) return 0;
    const long start = scanner->ProcStartLine();
    const std::string above = start > 1 ? module->Lines(1, start - 1) : std::string();
    const std::string whole = module->Lines(1, lines);
    std::string frag = fragment;
    g::FragmentToProcedureAdd(frag, scanner);
    check((start > 1 ? module->Lines(1, start - 1) : std::string()) == above,
          "writing a fragment keeps the lines above its procedure");
    if (!left.empty())
        check(module->Lines(1, module->CountOfLines()) == whole, "a fragment with a field left writes nothing", left);
    return 0;
}
