#include "host/Help.h"

#include <algorithm>
#include <sstream>
#include <utility>
#include <vector>

#include "host/DialogActions.h"
#include "host/Host.h"
#include "host/OfficeHost.h"

namespace vbehost {

namespace {

using Table = std::vector<std::pair<std::string, std::string>>;

// The Office hosts --host knows, as "access, excel" (each registers itself).
std::string hostKinds() {
    std::string out;
    for (const auto& name : officeHostKindNames()) out += (out.empty() ? "" : ", ") + name;
    return out;
}

const Table& options() {
    static const Table table = {
        {"--home DIR",
         "the folder of the session's drive C: and registry (default: $XDG_DATA_HOME/vbehost, else "
         "~/.local/share/vbehost)"},
        {"--clock DATETIME", "starts the clock at \"YYYY-MM-DD HH:MM:SS\" (default: the local date and time)"},
        {"--host KIND FILE...",
         "starts the editor inside an Office host (" + hostKinds() + ") with those documents open"},
        {"--project PATH",
         "opens a project once the add-ins are connected: a folder, a project file (.vbp) or a group file (.vbg)"},
        {"-e LINE", "a script line; -e and --script lines run in the order given"},
        {"--script FILE", "the script lines of FILE"},
        {"register LIBRARY", "installs LIBRARY in \"C:\\Program Files\\Quorvix\" and calls its DllRegisterServer"},
        {"unregister LIBRARY",
         "calls DllUnregisterServer of the installed copy and of the libraries registered with it"},
        {"-h, --help", "prints this help"},
    };
    return table;
}

void section(std::ostream& out, const std::string& title, const Table& rows, size_t width) {
    out << "\n" << title << "\n";
    for (const auto& [usage, does] : rows)
        out << "  " << usage << std::string(width - usage.size(), ' ') << does << "\n";
}

}  // namespace

std::string usageText() {
    return "usage: vbehost [--home DIR] [--clock DATETIME] [--host KIND FILE...] [--project PATH]... [-e LINE]...\n"
           "               [--script FILE]\n"
           "       vbehost [--home DIR] register LIBRARY\n"
           "       vbehost [--home DIR] unregister LIBRARY\n";
}

std::string helpText() {
    const Table commands = Host::commandHelp();
    const Table actions = dialogActionHelp();
    size_t width = 0;
    for (const Table* t : {&options(), &commands, &actions})
        for (const auto& row : *t) width = std::max(width, row.first.size() + 2);
    std::ostringstream out;
    out << usageText() << "\n"
        << "The stand-in VBA editor: starts with the add-ins registered in the session, opens\n"
        << "the projects, runs the script and disconnects the add-ins at its end.\n";
    section(out, "options:", options(), width);
    section(out,
            "script commands (one a line; '#' starts a comment; \"...\" groups words with blanks;\n"
            "the whole script is checked before it runs; a failing line stops it with FILE:LINE):",
            commands, width);
    section(out, "dialog actions (lines indented under \"dialog FORM\"):", actions, width);
    return out.str();
}

}  // namespace vbehost
