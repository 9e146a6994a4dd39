#pragma once
// One vbehost session: the Machine with its home, the running editor, the
// script's user, and the commands a script line can give.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/HostUser.h"
#include "host/Script.h"
#include "platform/core/Machine.h"
#include "platform/vb/Error.h"
#include "platform/win/Registry.h"

namespace office {
class Application;
}

namespace vbide {
class VBE;
class VBProject;
class VBComponent;
}  // namespace vbide

namespace vbehost {

struct OfficeHostKind;

class Host {
public:
    Host(const std::filesystem::path& home, std::ostream& out);
    ~Host();

    // `vbehost register|unregister LIBRARY`; returns the exit code.
    // Registering the add-in also registers the libraries that ship with it
    // found beside it, as its setup does; unregistering it unregisters them.
    int registerLibrary(const std::string& library, bool doRegister);
    // Opens the projects, then runs the script; returns the exit code: 0, or
    // 2 when a failure was reported on the way (reportFailure; what the add-ins
    // report while they connect is one). A bad line is
    // reported before anything runs; a failing one stops the run (exit code 1
    // from main), and the session's registry is then left as it was.
    int run(const std::vector<std::string>& projects, const std::vector<ScriptLine>& script);

    // Starts the editor inside that Office host (host/OfficeHost.h) with the
    // files open; run() opens them. An unknown kind throws std::runtime_error.
    void setOfficeHost(const std::string& kind, std::vector<std::string> files);
    const OfficeHostKind* officeHostKind() const { return m_hostKind; }
    // The Office host's Application while run() runs (null without --host).
    const std::shared_ptr<office::Application>& officeHost() const { return m_hostApp; }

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
    // Takes the command of that word away again (a test's own command, once
    // its run is over).
    static void removeCommand(const std::string& word);
    // Every command's usage and what it does, in the order of their names.
    static std::vector<std::pair<std::string, std::string>> commandHelp();

    // For commands: the session's parts.
    std::ostream& out() { return m_out; }
    platform::Machine& machine() { return m_machine; }
    const std::shared_ptr<vbide::VBE>& vbe() const { return m_vbe; }
    std::shared_ptr<vbide::VBProject> activeProject(const ScriptLine& line) const;
    // The active project's component by name (ScriptError when there is none).
    std::shared_ptr<vbide::VBComponent> component(const ScriptLine& line, const std::string& name) const;
    // Forgets the folder a project came from, before the project goes.
    void projectClosed(const vbide::VBProject* project) { m_folders.erase(project); }
    // The script's user (tests watch the forms it is shown).
    HostUser& user() { return m_user; }

private:
    static std::map<std::string, Command>& commands();

    void execute(const ScriptLine& line);
    void runLine(const ScriptLine& line);
    // Prints the add-ins that failed to connect or disconnect, and forgets them.
    void reportAddinFailures();
    // Stops the run when a question went unanswered at start-up and the
    // script answers or acts on a dialog after its first command (the line at
    // firstCommand): the answer meant for it came too late.
    void requireStartUpAnswers(const std::vector<ScriptLine>& script, size_t firstCommand) const;
    void open(const ScriptLine& line);
    void modules(const ScriptLine& line);
    void procs(const ScriptLine& line);
    void decl(const ScriptLine& line);
    void print(const ScriptLine& line);
    void caret(const ScriptLine& line);
    void select(const ScriptLine& line);
    void save(const ScriptLine& line);
    void answer(const ScriptLine& line);
    void dialog(const ScriptLine& line);
    void advance(const ScriptLine& line);
    void clipboard(const ScriptLine& line);
    void pause(const ScriptLine& line);
    void immediate(const ScriptLine& line);

    // Opens a project folder, a project file (.vbp) or the projects of a
    // group file (.vbg), named as the user names it.
    void openProject(const std::string& folder, const std::string& where);
    // Opens one project: a folder or a project file, as a Linux path.
    void openOneProject(const std::filesystem::path& path, const std::string& where);
    // The Linux folder `open`, `--project` and `save` name: a Linux path, or
    // a Windows path ("C:\out", "\out" on C:) of the session's drives. A
    // path with a backslash is a Windows one, never a Linux folder named so.
    // A path Windows refuses (a device name, past MAX_PATH) is "no folder
    // FOLDER (error 52: ...)", with " can be made" when `save` is to make it.
    // A Linux folder so named is one the session writes in, though it lies
    // on no drive (Machine::addUserFolder).
    std::filesystem::path projectFolderOf(const std::string& folder, const std::string& where, bool toBeMade = false);
    // The libraries that lie outside the drives installed into the product
    // folder, all or none; madeCopies: the installed copies that were not
    // there before. False (said on standard error) when none was installed.
    bool installLibraries(const std::vector<std::filesystem::path>& libraries,
                          std::vector<std::filesystem::path>& madeCopies);
    std::filesystem::path installedCopyOf(const std::filesystem::path& file) const;
    // save: write the registry file and say the library registered (false:
    // the caller does both once every library has registered).
    int registerOne(const std::filesystem::path& file, bool doRegister, bool save = true);
    std::filesystem::path registryFile() const { return m_machine.home() / "registry.reg"; }
    // Writes into the registry file the keys and values this session changed
    // since it read the file or last wrote it, one session at a time, so
    // that what other sessions on the home wrote meanwhile stays; the file
    // is written whole (raises what its reading raised when it could not be
    // read: none is written over it).
    void saveRegistry();
    // Why the registry cannot take a registration: "the registry cannot be
    // read" (its file was there and could not be read) or "... written"
    // (the write rule refuses its file); "" when it can.
    std::string registryUnusable() const;
    // What reading the registry file raised, when it was there and could not be read.
    std::optional<vb::Error> m_registryUnread;
    // The registry as the session read it or last wrote it: what it changed
    // is the difference.
    std::unique_ptr<win::Registry> m_registryBase;

    platform::Machine m_machine;
    std::ostream& m_out;
    HostUser m_user;
    std::shared_ptr<vbide::VBE> m_vbe;
    std::map<const vbide::VBProject*, std::filesystem::path> m_folders;
    const OfficeHostKind* m_hostKind = nullptr;
    std::vector<std::string> m_hostFiles;
    std::shared_ptr<office::Application> m_hostApp;
};

// Registers a command of another file:
// `const HostCommand cmd({"scan MODULE", "what the scanner finds", 1, 1, false, fn});`
struct HostCommand {
    explicit HostCommand(Host::Command command) { Host::addCommand(std::move(command)); }
};

// Prints a failure the session goes on after ("vbehost: MESSAGE" on standard
// error: an add-in that did not connect, a module that did not open), and
// makes the run end with exit code 2 (Host::run) once the script has run.
void reportFailure(const std::string& message);

// A whole number of a script line (ScriptError otherwise).
long parseNumber(const std::string& word, const std::string& where);

}  // namespace vbehost
