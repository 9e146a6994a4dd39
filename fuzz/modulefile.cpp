// Module files (.bas, .cls, .frm with its designer block) imported into a
// project and exported again, as the editor's Import and Export do, and saved
// again as the project's save does.
//
// Invariants:
//  - the code the editor shows is every line of the file that is not an
//    attribute, header or designer line, in order;
//  - the binaries a file names are the same read from its lines as from its
//    parsed designer block (one reader for opening, saving and removing);
//  - a module saved without a change (its file's name kept) writes its file's
//    bytes again, byte for byte, whatever its encoding and line ends, and the
//    .frx it names with it, where each binary it names is named after its
//    file ("Form.frx"); saved into another folder every binary it names goes
//    beside it named after its file; so does one the editor named otherwise than its
//    file does (a file without a valid VB_Name); a form is never saved
//    without the .frx it names, whatever the offset after the name, quoted
//    or not, as a long text ($"Form.frx":0000) or its own blob without an
//    offset;
//  - a file the editor wrote reads back and writes out byte for byte the same
//    (export, import, export gives the first export again), when the bytes
//    can only be read one way (Windows-1252 text that is also valid UTF-8
//    reads as UTF-8);
//  - a form whose designer changed writes a block that reads back and writes
//    out the same.
// Each writing goes to a folder of its own under the same file name, so that a
// form's own .frx keeps its name.

#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/FuzzEditor.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vbide/ComponentBinaries.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/ModuleFiles.h"
#include "platform/vbide/TextUtil.h"
#include "platform/win/FileCheck.h"

namespace {

using qvfuzz::check;

bool readsOneWay(const std::string& cp1252Bytes) {
    return vb::decodeText(cp1252Bytes) == vb::fromCp1252(cp1252Bytes);
}

// A folder of the scratch folder, made on first use.
std::filesystem::path folder(const char* name) {
    auto f = qvfuzz::scratchFolder() / name;
    std::filesystem::create_directories(f);
    return f;
}

// Imports the file into the fresh project and exports it into `out`; the
// bytes written.
std::string importExport(const std::filesystem::path& in, const std::filesystem::path& out, bool designerChanged) {
    auto project = qvfuzz::freshProject();
    auto c = project->components()->importFrom(in);
    if (designerChanged && c->Designer()) c->Designer()->markChanged();
    const auto file = out / in.filename();
    c->exportTo(file);
    return qvfuzz::readFile(file);
}

bool fileMissing(const vb::Error& e) {
    // A designer block naming a binary part that is not there, or a line
    // naming none ("":0000): the form is refused whole.
    return e.Number() == 53 || e.Number() == 75 || e.Number() == 76 ||
           (e.Number() == 321 && e.Description().find(" names no file (line ") != std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::emptyScratchFolder();
    const std::string input = qvfuzz::bytes(data, size);
    const auto in = folder("in");
    // A form's binary part, for a designer block that names "Form.frx".
    qvfuzz::writeFile(in / "Form.frx", "FRX");
    qvfuzz::writeFile(in / "Form.frm", input);

    // The parse itself, and the code lines the editor gets from it.
    vbide::ModuleFileData parsed;
    try {
        parsed = vbide::parseModuleText(vbide::decodeModuleBytes(input));
    } catch (const vb::Error&) {
        return 0;  // not a module file: Import raises the same
    }

    const auto named = vbide::binariesNamedIn(parsed.designerBlock);
    check(vbide::binariesNamedIn(vbide::designerBlockOf(vbide::splitModuleLines(vbide::decodeModuleBytes(input)))) ==
              named,
          "a file's lines name the binaries its designer block names");
    const bool namedAfterFile = std::all_of(named.begin(), named.end(),
                                            [](const std::string& n) { return vbide::text::iequals(n, "Form.frx"); });

    std::string first;
    try {
        auto project = qvfuzz::freshProject();
        auto c = project->components()->importFrom(in / "Form.frm");
        check(c->codeModule()->lineVector() == parsed.code, "the imported code is the file's code lines");
        const auto saved = folder("saved");
        {
            vb::WholeFiles files;
            c->saveTo(saved / "Form.frm", files);
            files.commit();
        }
        // An unchanged module saved to a file of the name it was read from
        // is that file again, byte for byte: one the editor named otherwise
        // (no name line, a name taken) reopens there under the same name.
        if (namedAfterFile)
            check(qvfuzz::readFile(saved / "Form.frm") == input, "an unchanged module saves byte for byte",
                  qvfuzz::difference(input, qvfuzz::readFile(saved / "Form.frm")));
        // Whatever it names, each binary goes beside it, named after its file.
        for (const auto& n : vbide::binariesOfModuleFile(qvfuzz::readFile(saved / "Form.frm"), saved / "Form.frm"))
            check(vbide::text::startsWithNoCase(n, "Form") && !vbide::frxNamedByPath(n) &&
                      std::filesystem::exists(saved / n),
                  "a form saved elsewhere names each binary beside it, after its file", n);
        // Under another name, one the editor named is written as it now is.
        if (c->name() != parsed.name) {
            {
                vb::WholeFiles files;
                c->saveTo(saved / "Other.frm", files);
                files.commit();
            }
            const auto other = vbide::parseModuleText(vbide::decodeModuleBytes(qvfuzz::readFile(saved / "Other.frm")));
            check(other.name == c->name(), "a module the editor named is saved under its name to another file");
        }
        bool namesFrx = false;
        vbide::forEachFrxName(parsed.designerBlock, [&](std::size_t, const vbide::FrxNamePlace&,
                                                        const std::string& name) { namesFrx |= name == "Form.frx"; });
        if (namesFrx) check(std::filesystem::exists(saved / "Form.frx"), "a form is saved with the .frx it names");
        if (std::filesystem::exists(saved / "Form.frx"))
            check(qvfuzz::readFile(saved / "Form.frx") == "FRX", "the .frx a form names goes with it");
        c->exportTo(folder("first") / "Form.frm");
        first = qvfuzz::readFile(folder("first") / "Form.frm");
    } catch (const vb::Error& e) {
        if (fileMissing(e)) return 0;
        // Export writes Windows-1252: text that holds other characters is
        // refused, never written with '?'.
        if (e.Number() == 5 && e.Description().find("cannot be written in Windows-1252") != std::string::npos) return 0;
        qvfuzz::violated("a file that parses imports, saves and exports", e.Description());
    }

    if (readsOneWay(first)) {
        std::string second;
        try {
            second = importExport(folder("first") / "Form.frm", folder("second"), false);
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
        rewritten = importExport(folder("first") / "Form.frm", folder("rewritten"), true);
        if (!readsOneWay(rewritten)) return 0;
        again = importExport(folder("rewritten") / "Form.frm", folder("again"), true);
    } catch (const vb::Error& e) {
        qvfuzz::violated("a designer block the editor wrote imports again", e.Description());
    }
    check(again == rewritten, "a rewritten designer block reads back the same", qvfuzz::difference(rewritten, again));
    return 0;
}
