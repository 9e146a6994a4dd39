#pragma once
// The binary files a designed component's file goes with: the one set that
// opening, saving (in place or into another folder), Import and Export read
// and write.
//
// A form, a user control, a property page, a user document or a designer
// keeps what its text cannot hold in binary files beside it. Its designer
// block names each by a property whose value is a file and an offset into
// it ("Form1.frx":0442): the form's own OleObjectBlob, an icon, a picture, a
// list's items, whatever the file's extension ("icons.bin":0000) and
// wherever the name leads ("..\res\Tip.frx"). A designer (.dsr) keeps its
// cache (.dca) beside it under its file's name, which no line names.
//
// Written into the folder the component was read from, each binary keeps
// the name its line gives. Written anywhere else (saved into another
// folder, exported), each goes beside the component's file named after that
// file (Form1.frm's Form1.frx, as the editor names them), the lines naming
// it rewritten to that name and the rest of each line kept byte for byte;
// a name another component's binary or file has there is never taken.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vbide/Enums.h"

namespace vbide {

// The designer block among a module file's lines, where the module file's
// reader finds it (after a VERSION line that is no class's and the
// "Object = ..." lines): from its "Begin" line to the "End" that closes it
// (to the last line when none does); nothing for a file without one. Code
// never names a binary, whatever it holds.
std::vector<std::string> designerBlockOf(const std::vector<std::string>& fileLines);

// The binaries a designer block's lines name, each once (a name in other
// letter case is the same name), in the order the lines first name them.
std::vector<std::string> binariesNamedIn(const std::vector<std::string>& blockLines);

// The cache a component of that type keeps beside its file under the file's
// name, no line naming it: a designer's "<file>.dca"; "" for other types.
std::string designerCacheName(vbext_ComponentType type, std::string_view fileStem);

// Every binary a module file's bytes name (its designer block's, each once)
// and, for a designer's file, its cache when it lies beside it: as the
// file's lines (or the cache's file) name them, from the file's folder.
std::vector<std::string> binariesOfModuleFile(std::string_view moduleBytes, const std::filesystem::path& file);

// The name a binary takes written beside a component's file outside the
// folder it was read from: "<file>.<its extension, in small letters>",
// "<file>.2.<ext>"...
// for a second binary of that extension, skipping a name `taken` says
// another component has there. One namer per component written: the same
// name (in any letter case) gets the same new name.
class BinaryNamer {
public:
    BinaryNamer(std::string fileStem, std::function<bool(const std::string&)> taken);
    // The file name (no folder) the binary named `name` takes.
    std::string nameFor(const std::string& name);

private:
    std::string m_stem;
    std::function<bool(const std::string&)> m_taken;
    std::vector<std::pair<std::string, std::string>> m_given;  // name as first met, name given
};

}  // namespace vbide
