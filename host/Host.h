#pragma once
// One vbehost session: the Machine with its home, the running editor, the
// script's user, and the commands a script line can give.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/HostUser.h"
#include "host/Script.h"
#include "platform/core/Machine.h"

namespace office {
class Application;
}  // namespace office

namespace vbide {
class VBE;
class VBProject;
class VBComponent;
}  // namespace vbide

namespace vbehost {

class Host {
public:
    Host(const std::filesystem::path& home, std::ostream& out);
    ~Host();

    // `vbehost register|unregister LIBRARY`; returns the exit code.
    int registerLibrary(const std::string& library, bool doRegister);
    // Opens the projects, then runs the script; returns the exit code. A bad
    // line is reported before anything runs; a failing one stops the run, and
    // the session's registry is then left as it was.
    int run(const std::vector<std::string>& projects, const std::vector<ScriptLine>& script);

    // An Office application the editor can run inside (`--host KIND FILE...`),
    // registered by its own file with a HostKindRegistration.
    struct HostKind {
        std::string name;  // the command line's KIND: "word"
        std::string host;  // the host whose add-ins connect: "Word"
        // Starts the application with the files (paths of the command line) open.
        std::function<std::shared_ptr<office::Application>(Host&, const std::vector<std::string>& files)> start;
        // The `host` command: what the application holds, one item a line.
        std::function<void(Host&, office::Application&)> print;
    };
    static void addHostKind(HostKind kind);
    // Chooses the application the next run starts (std::runtime_error for an
    // unknown KIND, naming the known ones).
    void setHostApplication(const std::string& kind, std::vector<std::string> files);
    // The running application (nullptr when the editor runs on its own).
    const std::shared_ptr<office::Application>& application() const { return m_application; }
    const HostKind* hostKind() const { return m_hostKind; }
    // A file named on the command line as a Windows path of the session: a
    // file outside the session's drives gets its folder mapped onto the next
    // free drive letter (D: on), as a network drive would show it.
    std::string sessionPath(const std::string& file);

    // Checks every line (command known, argument count and form) without running any.
    static void check(const std::vector<ScriptLine>& script);

    // A script command. Commands of other files register themselves with a
    // HostCommand object at namespace scope.
    struct Command {
        std::string usage;  // the command word, then its arguments: "caret MODULE LINE COL"
        std::string does;   // one line for --help and the documentation
        size_t minArgs;
        size_t maxArgs;
        bool takesBlock;
        std::function<void(Host&, const ScriptLine&)> run;
        // Checks the arguments before anything runs (optional).
        std::function<void(const ScriptLine&)> check = {};
    };
    // Registers the command under the first word of its usage.
    static void addCommand(Command command);
    // Every command's usage and what it does, in the order of their names.
    static std::vector<std::pair<std::string, std::string>> commandHelp();

    // For commands: the session's parts.
    std::ostream& out() { return m_out; }
    platform::Machine& machine() { return m_machine; }
    const std::shared_ptr<vbide::VBE>& vbe() const { return m_vbe; }
    std::shared_ptr<vbide::VBProject> activeProject(const ScriptLine& line) const;
    // The active project's component by name (ScriptError when there is none).
    std::shared_ptr<vbide::VBComponent> component(const ScriptLine& line, const std::string& name) const;

private:
    static std::map<std::string, Command>& commands();
    static std::map<std::string, HostKind>& hostKinds();
    void startApplication();
    void stopApplication();

    void execute(const ScriptLine& line);
    void runLine(const ScriptLine& line);
    // Prints the add-ins that failed to connect or disconnect, and forgets them.
    void reportAddinFailures();
    void open(const ScriptLine& line);
    void modules(const ScriptLine& line);
    void procs(const ScriptLine& line);
    void decl(const ScriptLine& line);
    void print(const ScriptLine& line);
    void caret(const ScriptLine& line);
    void save(const ScriptLine& line);
    void answer(const ScriptLine& line);
    void dialog(const ScriptLine& line);
    void advance(const ScriptLine& line);
    void clipboard(const ScriptLine& line);
    void immediate(const ScriptLine& line);

    void openProject(const std::string& folder, const std::string& where);
    std::filesystem::path registryFile() const { return m_machine.home() / "registry.reg"; }
    void saveRegistry() const;

    platform::Machine m_machine;
    std::ostream& m_out;
    HostUser m_user;
    std::shared_ptr<vbide::VBE> m_vbe;
    std::map<const vbide::VBProject*, std::filesystem::path> m_folders;
    const HostKind* m_hostKind = nullptr;
    std::vector<std::string> m_hostFiles;
    std::shared_ptr<office::Application> m_application;
};

// Registers a command of another file:
// `const HostCommand cmd({"scan MODULE", "what the scanner finds", 1, 1, false, fn});`
struct HostCommand {
    explicit HostCommand(Host::Command command) { Host::addCommand(std::move(command)); }
};

// Registers an Office application kind of another file (host/HostWord.cpp ...).
struct HostKindRegistration {
    explicit HostKindRegistration(Host::HostKind kind) { Host::addHostKind(std::move(kind)); }
};

// A whole number of a script line (ScriptError otherwise).
long parseNumber(const std::string& word, const std::string& where);

}  // namespace vbehost
