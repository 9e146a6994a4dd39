// Module files (.bas, .cls, .frm with its designer block) imported into a
// project and exported again, as the editor's Import and Export do.
//
// Invariants:
//  - the code the editor shows is every line of the file that is not an
//    attribute, header or designer line, in order;
//  - a file the editor wrote reads back and writes out byte for byte the same
//    (export, import, export gives the first export again), when the bytes
//    can only be read one way (Windows-1252 text that is also valid UTF-8
//    reads as UTF-8);
//  - a form whose designer changed writes a block that reads back and writes
//    out the same.

#include <cstdint>
#include <string>

#include "fuzz/FuzzEditor.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/ModuleFiles.h"

namespace {

using qvfuzz::check;

bool readsOneWay(const std::string& cp1252Bytes) {
    return vb::decodeText(cp1252Bytes) == vb::fromCp1252(cp1252Bytes);
}

// Imports the file into the fresh project and exports it to `out`; the bytes
// written.
std::string importExport(const std::filesystem::path& in, const std::filesystem::path& out, bool designerChanged) {
    auto project = qvfuzz::freshProject();
    auto c = project->components()->importFrom(in);
    if (designerChanged && c->Designer()) c->Designer()->markChanged();
    c->exportTo(out);
    return qvfuzz::readFile(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& dir = qvfuzz::scratchFolder();
    qvfuzz::emptyScratchFolder();
    const std::string input = qvfuzz::bytes(data, size);
    // A form's binary part, for a designer block that names "Form.frx".
    qvfuzz::writeFile(dir / "Form.frx", "FRX");
    qvfuzz::writeFile(dir / "in.frm", input);

    // The parse itself, and the code lines the editor gets from it.
    vbide::ModuleFileData parsed;
    try {
        parsed = vbide::parseModuleText(vbide::decodeModuleBytes(input));
    } catch (const vb::Error&) {
        return 0;  // not a module file: Import raises the same
    }

    std::string first;
    try {
        auto project = qvfuzz::freshProject();
        auto c = project->components()->importFrom(dir / "in.frm");
        check(c->codeModule()->lineVector() == parsed.code, "the imported code is the file's code lines");
        c->exportTo(dir / "first.frm");
        first = qvfuzz::readFile(dir / "first.frm");
    } catch (const vb::Error& e) {
        // A designer block naming a binary part that is not there.
        if (e.Number() == 53 || e.Number() == 75 || e.Number() == 76) return 0;
        qvfuzz::violated("a file that parses imports", e.Description());
    }

    if (readsOneWay(first)) {
        std::string second;
        try {
            second = importExport(dir / "first.frm", dir / "second.frm", false);
        } catch (const vb::Error& e) {
            qvfuzz::violated("a file the editor wrote imports again", e.Description());
        }
        check(second == first, "an exported module file imports and exports byte for byte",
              qvfuzz::difference(first, second));
    }

    // A changed designer writes its block from what it holds; that block must
    // read back to the same designer.
    if (vbide::parseModuleText(vbide::decodeModuleBytes(first)).designerBlock.empty()) return 0;
    std::string rewritten, again;
    try {
        rewritten = importExport(dir / "first.frm", dir / "rewritten.frm", true);
        if (!readsOneWay(rewritten)) return 0;
        again = importExport(dir / "rewritten.frm", dir / "again.frm", true);
    } catch (const vb::Error& e) {
        qvfuzz::violated("a designer block the editor wrote imports again", e.Description());
    }
    check(again == rewritten, "a rewritten designer block reads back the same", qvfuzz::difference(rewritten, again));
    return 0;
}
