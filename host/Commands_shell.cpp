// vbehost commands for looking at the session's drives and forms:
//   ls PATH     one entry a line of the folder PATH (a Windows path such as
//               "C:\Program Files\Quorvix"), in the order the folder lists
//               them; a sub-folder ends with "\". Hidden and system entries
//               are listed too, as "dir /a" would.
//   cat PATH    the lines of a text file (what a dialog wrote, for example;
//               UTF-16 with its byte-order mark too).
//   form NAME   a loaded form as the user sees it (FormPrint.h).

#include <fstream>
#include <iterator>
#include <ostream>

#include "host/FormPrint.h"
#include "host/Host.h"
#include "host/HostUser.h"
#include "platform/core/Machine.h"
#include "platform/ui/Form.h"
#include "platform/vb/Encoding.h"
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
        requireSessionPath(folder, line.where, "ls", true);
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

void cat(Host& host, const ScriptLine& line) {
    std::string text;
    try {
        if (vb::GetAttr(line.words[1]) & vb::vbDirectory) throw ScriptError(line.where, line.words[1] + " is a folder");
        text = vb::readTextFile(line.words[1]);
    } catch (const vb::Error&) {
        // A Linux path is said as one: the files are those of the session's drives.
        requireSessionPath(line.words[1], line.where, "cat", true);
        throw ScriptError(line.where, "no file " + line.words[1]);
    }
    // A file in UTF-16 with its byte-order mark (what Access's SaveAsText
    // writes) is shown as its characters, as Notepad shows it.
    if (auto native = platform::Machine::current().resolve(line.words[1])) {
        std::ifstream in(*native, std::ios::binary);
        char mark[2] = {};
        if (in.read(mark, 2) && mark[0] == '\xFF' && mark[1] == '\xFE')
            text = vb::fromUtf16Le(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    // One line a line, whatever the file's line ends; a last line without
    // an end is printed too.
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            host.out() << current << '\n';
            current.clear();
        } else {
            current += text[i];
        }
    }
    if (!current.empty()) host.out() << current << '\n';
}

void form(Host& host, const ScriptLine& line) {
    ui::Form* f = ui::Forms().find(line.words[1]);
    if (!f) throw ScriptError(line.where, "no form " + line.words[1] + " is loaded");
    printForm(host.out(), *f);
}

const HostCommand catCommand({"cat PATH", "prints a text file of the session's drives, line by line", 1, 1, false,
                              cat});
const HostCommand formCommand({"form NAME",
                               "a loaded form as the user sees it: caption, then each visible control in tab order, "
                               "indented by container",
                               1, 1, false, form});
const HostCommand ls({"ls PATH", "lists a folder of the session's drives in Dir order (sub-folders end in \\)", 1, 1,
                      false, list});

}  // namespace

}  // namespace vbehost
