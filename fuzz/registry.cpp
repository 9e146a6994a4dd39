// Registry text (.reg files): the registry vbehost keeps in its home, merged
// with importText (the file's text) and read by load (the file's bytes:
// UTF-8, Windows-1252, or UTF-16LE with its BOM).
//
// Invariants:
//  - text that does not import changes nothing (all or nothing);
//  - a registry read from text, written out and read again is the same tree:
//    the second export is byte for byte the first;
//  - load of the same bytes gives that tree too.

#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/win/Registry.h"

namespace {

using qvfuzz::check;

// A key that is always there, so that "nothing changed" has something to keep.
const char* kKeep = "HKEY_CURRENT_USER\\Software\\Quorvix\\Fuzz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::machine();
    const std::string input = qvfuzz::bytes(data, size);
    // importText takes the project's UTF-8 text, as the file's bytes read.
    const std::string text = vb::decodeText(input);
    auto& reg = win::registry();
    reg.clear();
    reg.setValue(kKeep, "Kept", win::RegValue::sz("yes"));
    const std::string before = reg.exportText();
    bool imports = true;
    try {
        reg.importText(text);
    } catch (const vb::Error&) {
        imports = false;
        check(reg.exportText() == before, "registry text that does not import changes nothing");
    }

    // load reads the bytes as a file (UTF-16 too); one it refuses leaves the
    // registry as it was.
    const auto file = qvfuzz::scratchFolder() / "registry.reg";
    qvfuzz::writeFile(file, input);
    reg.clear();
    reg.setValue(kKeep, "Kept", win::RegValue::sz("yes"));
    try {
        reg.load(file);
    } catch (const vb::Error&) {
        check(reg.exportText() == before, "a registry file that does not load changes nothing");
    }
    if (!imports) return 0;

    reg.clear();
    reg.importText(text);
    const std::string first = reg.exportText();
    reg.clear();
    try {
        reg.importText(first);
    } catch (const vb::Error& e) {
        qvfuzz::violated("exported registry text imports", e.Description() + "\n" + first);
    }
    const std::string second = reg.exportText();
    check(second == first, "registry text read, written and read gives the same tree", first + "\n----\n" + second);

    // save and load go through a file the same way.
    reg.save(file);
    reg.clear();
    try {
        reg.load(file);
    } catch (const vb::Error& e) {
        qvfuzz::violated("a saved registry loads", e.Description());
    }
    check(reg.exportText() == first, "a saved registry loads as the same tree");
    return 0;
}
