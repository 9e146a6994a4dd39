// vbehost: the stand-in VBA editor. It keeps a home folder (drive C: and the
// registry file), registers libraries as regsvr32 does, opens projects kept as
// module files, connects the registered add-ins and runs a script of editor
// and user actions.

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <system_error>

#include "host/Clock.h"
#include "host/Help.h"
#include "host/Host.h"
#include "host/Script.h"
#include "platform/vb/Error.h"
#include "platform/win/FileSystem.h"

namespace {

std::filesystem::path defaultHome() {
    // A per-user folder, never a shared one.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "vbehost";
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/vbehost";
    throw std::runtime_error("no home folder: give --home DIR");
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path home;
    std::vector<std::string> projects;
    std::optional<std::string> hostKind;
    std::vector<std::string> hostFiles;
    std::vector<vbehost::ScriptLine> script;
    std::string verb, library;
    std::optional<vbehost::ClockStart> clock;
    int expressionCount = 0;
    try {
        for (int i = 1; i < argc; ++i) {
            std::string a = argv[i];
            auto next = [&]() -> std::string {
                if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
                return argv[++i];
            };
            if (a == "--home") {
                home = next();
            } else if (a == "--clock") {
                clock = vbehost::parseClock(next());
            } else if (a == "--project") {
                projects.push_back(next());
            } else if (a == "--host") {
                if (hostKind) throw std::runtime_error("--host given twice");
                hostKind = next();
                // The documents: every argument up to the next option.
                while (i + 1 < argc && argv[i + 1][0] != '-') hostFiles.push_back(argv[++i]);
            } else if (a == "-e") {
                vbehost::appendScript(script, next(), "-e", true, ++expressionCount);
            } else if (a == "--script") {
                std::string file = next();
                std::ifstream in(file, std::ios::binary);
                if (!in) throw std::runtime_error("cannot read script " + file);
                std::stringstream text;
                text << in.rdbuf();
                vbehost::appendScript(script, text.str(), file, false);
            } else if ((a == "register" || a == "unregister") && verb.empty() && i + 1 < argc) {
                verb = a;
                library = argv[++i];
            } else if (a == "-h" || a == "--help") {
                std::cout << vbehost::helpText();
                return 0;
            } else {
                throw std::runtime_error("unknown argument '" + a + "'\n" + vbehost::usageText() +
                                         "(vbehost --help lists the options and the script commands)");
            }
        }
        if (!verb.empty() && (!script.empty() || !projects.empty() || hostKind))
            throw std::runtime_error(verb + " takes no script, project or host");
        // Nothing to run (a first try of the bare command): say how it is
        // used, and make no home for a session that would do nothing.
        if (verb.empty() && script.empty() && projects.empty() && !hostKind) {
            std::cerr << vbehost::usageText() << "(vbehost --help lists the options and the script commands)\n";
            return 1;
        }
        if (home.empty()) home = defaultHome();

        vbehost::Host host(home, std::cout);
        // The session's clock runs from the machine's date and time, as the
        // editor's would, unless the command line fixes it.
        const auto start = clock ? *clock : vbehost::localClock();
        host.machine().setClock(start.year, start.month, start.day, start.hour, start.minute, start.second);
        if (hostKind) host.setOfficeHost(*hostKind, hostFiles);
        if (verb == "register") return host.registerLibrary(library, true);
        if (verb == "unregister") return host.registerLibrary(library, false);
        return host.run(projects, script);
    } catch (const vbehost::ScriptError& e) {
        std::cerr << "vbehost: " << e.what() << "\n";
    } catch (const vb::Error& e) {
        std::cerr << "vbehost: error " << e.Number() << ": " << e.Description() << "\n";
    } catch (const std::system_error& e) {
        // A file function's failure outside a script line (a --project
        // folder): VB's words and the file's Windows path.
        const auto error = vb::errorOf(e);
        std::cerr << "vbehost: error " << error.Number() << ": " << error.Description() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "vbehost: " << e.what() << "\n";
    }
    return 1;
}
