// Templates over arbitrary text: placeholders and "{INCLUDE file}" fields
// (Substitute, FileSubstitute), header templates (HeaderTemplateGet) and
// descriptions wrapped as comments (WrapText).
//
// Input: pieces separated by NULs: the code text, then the texts of the
// files t1.txt to t4.txt in the add-in's folder (which the code and each
// other may include); the first file is also the procedure header template.
//
// Invariants: substitution ends (an include chain that comes back to a file
// stops there); a header ends with its indent line, and a template with text
// that gives none is one the builders say why of; wrapped text is comment
// lines ended by CRLF; a Case Else line of more than one line is refused; the
// edge check and the naming of the templates a write used end.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzAddin.h"
#include "src/base/modCodeFolders.h"
#include "src/editor/basGlobal_checks.h"
#include "src/editor/basGlobal_fragment.h"
#include "src/editor/basGlobal_templates.h"

namespace {

using qvfuzz::check;

std::vector<std::string> pieces(const std::string& all) {
    std::vector<std::string> out;
    std::size_t b = 0;
    for (;;) {
        auto e = all.find('\0', b);
        out.push_back(all.substr(b, e == std::string::npos ? std::string::npos : e - b));
        if (e == std::string::npos) break;
        b = e + 1;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto project = qvfuzz::beginInput();
    namespace g = quorvix::basGlobal;
    auto parts = pieces(qvfuzz::bytes(data, size));
    const std::string code = parts[0];
    for (int i = 1; i <= 4; ++i) {
        const auto file = qvfuzz::addinFolder() / ("t" + std::to_string(i) + ".txt");
        std::error_code ec;
        std::filesystem::remove(file, ec);
        if (static_cast<std::size_t>(i) < parts.size()) qvfuzz::writeFile(file, parts[static_cast<std::size_t>(i)]);
    }
    // The active code pane a text without names takes them from.
    qvfuzz::moduleWithCaret(project, vbide::vbext_ct_StdModule, "FuzzModule",
                            "Sub FuzzProc()\r\n    Dim x As Long\r\nEnd Sub", 2, 5);

    // Names given, and names taken from the pane.
    for (bool given : {true, false}) {
        std::string text = code;
        std::string moduleName = given ? "Orders" : "", procName = given ? "Total" : "", procType = given ? "Sub" : "";
        g::Substitute(text, moduleName, procName, procType);
        text = code;
        g::FileSubstitute(text, moduleName, procName, procType);
    }

    // A header template with the text as its description.
    if (parts.size() > 1) {
        if (auto path = qvfuzz::machine().resolve(quorvix::modCodeFolders::ProcedureHeaderFile())) {
            std::filesystem::create_directories(path->parent_path());
            qvfuzz::writeFile(*path, parts[1]);
            std::string header = g::HeaderTemplateGet(g::kItemKindProcedure, "Total", code);
            check(header.empty() || header.compare(header.size() - 2, 2, "\r\n") == 0,
                  "a header ends with its indent line");
            // A template with text gives a header, or the builders say why not.
            if (!parts[1].empty())
                check(header.empty() != g::HeaderTemplateRefusal(g::kItemKindProcedure).empty(),
                      "a header left out is said", parts[1]);
        }
    }

    // The checks of a text where it is written: a part ending in a line
    // continuation, a Case Else line, the templates a write used.
    const std::string edge = g::FragmentEdgeRefusal(code);
    check(edge.empty() || code.find('_') != std::string::npos, "only a continuation is refused at an edge", code);
    if (code.find_first_of("\r\n") != std::string::npos)
        check(!g::BodyLineRefusal(code).empty(), "a Case Else line of two lines is refused", code);
    else
        g::BodyLineRefusal(code);
    // Read where it goes: in a Function, inside a loop, behind "Case Else:".
    g::BodyLinePlace place;
    place.known = true;
    place.kindWord = "Function";
    place.blocks = {g::BlockKind::For, g::BlockKind::Select};
    place.labels = {"Done", "10"};
    place.behindColon = code.size() % 2 == 0;
    const std::string placed = g::BodyLineRefusal(code, place);
    check(g::BodyLineRefusal(code).empty() || !placed.empty(), "what no body takes is refused at any place", code);
    g::TemplateLinesSaid(1, code);

    std::string wrapped = g::WrapText(code);
    if (!code.empty() && !wrapped.empty()) {
        check(wrapped.compare(wrapped.size() - 2, 2, "\r\n") == 0, "wrapped text ends with CRLF");
        for (std::size_t b = 0; b < wrapped.size();) {
            check(wrapped.compare(b, 4, "'   ") == 0, "every wrapped line is a comment", wrapped);
            auto e = wrapped.find("\r\n", b);
            b = e + 2;
        }
    }
    return 0;
}
