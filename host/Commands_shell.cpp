// vbehost command for looking at the session's drives:
//   ls PATH     one entry a line of the folder PATH (a Windows path such as
//               "C:\Program Files\Quorvix"), in the order the folder lists
//               them; a sub-folder ends with "\". Hidden and system entries
//               are listed too, as "dir /a" would.

#include <ostream>

#include "host/Host.h"
#include "platform/vb/Error.h"
#include "platform/win/FileSystem.h"

namespace vbehost {

namespace {

void list(Host& host, const ScriptLine& line) {
    std::string folder = line.words[1];
    int attributes = 0;
    try {
        attributes = vb::GetAttr(folder);
    } catch (const vb::Error&) {
        throw ScriptError(line.where, "no folder " + folder);
    }
    if (!(attributes & vb::vbDirectory)) throw ScriptError(line.where, "no folder " + folder);
    if (folder.back() != '\\') folder += '\\';
    const int all = vb::vbDirectory | vb::vbHidden | vb::vbSystem;
    for (std::string name = vb::Dir(folder, all); !name.empty(); name = vb::Dir()) {
        if (name == "." || name == "..") continue;
        bool isFolder = (vb::GetAttr(folder + name) & vb::vbDirectory) != 0;
        host.out() << name << (isFolder ? "\\" : "") << '\n';
    }
}

const HostCommand ls({"ls PATH", "lists a folder of the session's drives in Dir order (sub-folders end in \\)", 1, 1,
                      false, list});

}  // namespace

}  // namespace vbehost
