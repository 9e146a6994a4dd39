// Shortcut files (WScript.Shell's CreateShortcut): Windows' shell links
// (".lnk", read by liblnk, written by our writer), the text form earlier
// versions wrote for a ".lnk", and Internet shortcuts (".url").
//
// Input: the file's bytes; a file that starts with "[InternetShortcut]" is
// read as a ".url", any other as a ".lnk".
//
// Invariants: a shell link or Internet shortcut read and saved reads back
// with the same properties (one of the earlier text form reads back as its
// properties saved as a shell link: what the format cannot hold dropped), a
// saved shortcut reads, and saves again byte for byte.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/vb/Error.h"
#include "platform/win/ShellLink.h"
#include "platform/win/WshShell.h"

namespace {

using qvfuzz::check;

std::vector<std::string> propertiesOf(const win::WshShortcut& s) {
    return {s.TargetPath(),   s.Arguments(), s.WorkingDirectory(),           s.Description(),
            s.IconLocation(), s.Hotkey(),    std::to_string(s.WindowStyle())};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::machine();
    const std::string input = qvfuzz::bytes(data, size);
    const bool url = input.rfind("[InternetShortcut]", 0) == 0;
    const std::string ext = url ? ".url" : ".lnk";
    const auto file = qvfuzz::scratchFolder() / ("link" + ext);
    const std::string winName = "C:\\fuzz\\link" + ext;
    qvfuzz::writeFile(file, input);

    win::WshShell shell;
    std::shared_ptr<win::WshShortcut> link;
    try {
        link = shell.CreateShortcut(winName);
    } catch (const vb::Error&) {
        return 0;  // not a shortcut
    }
    const auto properties = propertiesOf(*link);
    try {
        link->Save();
    } catch (const vb::Error&) {
        // a text too long for a shell link's strings
        check(!url && !win::looksLikeShellLink(input), "a shell link read saves", input);
        return 0;
    }
    const std::string saved = qvfuzz::readFile(file);
    std::shared_ptr<win::WshShortcut> again;
    try {
        again = shell.CreateShortcut(winName);
    } catch (const vb::Error& e) {
        qvfuzz::violated("a saved shortcut reads", e.Description() + "\n" + saved);
    }
    if (url || win::looksLikeShellLink(input))
        check(propertiesOf(*again) == properties, "a shortcut read and saved reads back the same", saved);
    again->Save();
    check(qvfuzz::readFile(file) == saved, "a shortcut saves again byte for byte", saved);
    return 0;
}
