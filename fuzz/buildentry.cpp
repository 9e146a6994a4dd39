// The builders' key=value entry (vbehost's "build" command): declarations
// read as a procedure, a property or an argument, and whole models filled
// from pairs, checked and written into a project.
//
// Input: lines; the first names what to build (procedure, property, class),
// each further line is a pair "key=value" and also a declaration to read.
//
// Invariants: bad input is refused with a message, never with any other
// error; pairs that pass the check build or say why not; a built procedure
// or property stands in its module by its name, a built class is a module
// of the project.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzAddin.h"
#include "platform/vb/Encoding.h"
#include "src/buildmodels/clsProcedure.h"
#include "src/hostentry/BuildEntry.h"

namespace {

using qvfuzz::check;
namespace be = quorvix::buildEntry;

bool containsNoCase(const std::string& text, const std::string& part) {
    return vb::toLowerText(text).find(vb::toLowerText(part)) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto project = qvfuzz::beginInput();
    project->components()->addComponent(vbide::vbext_ct_StdModule, "basOrders",
                                        "Option Explicit\r\n\r\nSub Main()\r\nEnd Sub");
    project->components()->addComponent(vbide::vbext_ct_ClassModule, "clsOrder", "Option Explicit");
    // Pairs are the project's UTF-8 text, as a script's bytes read.
    auto lines = qvfuzz::splitLines(vb::decodeText(qvfuzz::bytes(data, size)));
    if (lines.empty()) return 0;
    const std::string what = lines[0];

    be::KeyValues pairs;
    for (std::size_t i = 1; i < lines.size() && i < 64; ++i) {
        const std::string& line = lines[i];
        auto eq = line.find('=');
        if (eq != std::string::npos) pairs.push_back({line.substr(0, eq), line.substr(eq + 1)});
        try {
            be::procedureFromDeclaration(line);
        } catch (const be::BuildInputError&) {
        }
        try {
            be::propertyFromDeclaration(line);
        } catch (const be::BuildInputError&) {
        }
        try {
            auto procedure = std::make_shared<quorvix::clsProcedure>();
            be::argumentAdd(*procedure, line, 1);
        } catch (const be::BuildInputError&) {
        }
        be::dataTypeCode(line);
    }

    const std::string bad = be::check(what, pairs);
    const std::string result = be::build(what, pairs);
    if (!bad.empty()) {
        check(result == bad, "build refuses what check refuses, with the same message");
        return 0;
    }
    if (!result.empty()) return 0;
    std::string name, module;
    for (const auto& kv : pairs) {
        if (vb::toLowerText(kv.key) == "name") name = kv.value;
        if (vb::toLowerText(kv.key) == "modulename") module = kv.value;
    }
    if (what == "class") {
        bool found = false;
        for (const auto& c : *project->components())
            found = found || vb::toLowerText(c->name()) == vb::toLowerText(name);
        check(found, "a built class is a module of the project", name);
    } else {
        for (const auto& c : *project->components())
            if (vb::toLowerText(c->name()) == vb::toLowerText(module))
                check(containsNoCase(c->codeModule()->text(), name), "a built member stands in its module by name",
                      name + "\n----\n" + c->codeModule()->text());
    }
    return 0;
}
