#include "host/Host.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "host/AddinLibrary.h"
#include "host/DialogActions.h"
#include "host/OfficeHost.h"
#include "platform/com/AddinRegistration.h"
#include "platform/com/Com.h"
#include "platform/com/LibraryCheck.h"
#include "platform/core/ScopeGuard.h"
#include "platform/office/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/UserActions.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vbide/Addins.h"
#include "platform/vbide/Enums.h"
#include "platform/vbide/ModuleFiles.h"
#include "platform/vbide/ProjectFileText.h"
#include "platform/vbide/ProjectFolder.h"
#include "platform/vbide/ProjectGroup.h"
#include "platform/vbide/VBE.h"
#include "platform/win/Clipboard.h"
#include "platform/win/FileCheck.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Registry.h"
#include "platform/win/WindowManager.h"

namespace vbehost {

namespace {
// Where `vbehost register` installs a library that lies outside the session's
// drives, as the product's setup would: the add-in keeps its settings files
// beside its library.
const char* const kInstallFolder = "C:\\Program Files\\Quorvix";
// The add-in's setup installs and registers the enumerator libraries of its
// object-name picker with it: registering the add-in registers those found
// beside it.
const char* const kAddinLibrary = "Quorvix";
const char* const kShippedWithAddin[] = {"Tabrimel", "Dravelin"};

std::string describe(const vb::Error& e) {
    return "error " + std::to_string(e.Number()) + ": " + e.Description();
}

// Whether the session has reported a failure it went on after.
struct ReportedFailures {
    bool any = false;
};
}  // namespace

void reportFailure(const std::string& message) {
    std::cerr << "vbehost: " << message << "\n";
    platform::Machine::current().state<ReportedFailures>().any = true;
}

long parseNumber(const std::string& word, const std::string& where) {
    try {
        size_t used = 0;
        long v = std::stol(word, &used);
        if (used == word.size()) return v;
    } catch (const std::exception&) {
    }
    throw ScriptError(where, "'" + word + "' is not a whole number");
}

Host::Host(const std::filesystem::path& home, std::ostream& out) : m_machine(home), m_out(out) {
    // The session's registry, kept in a file of its home. One there that
    // cannot be read (no registry's text, a folder in its place) is kept as
    // it is: the session knows no registry, and writes none over it.
    std::error_code ec;
    if (std::filesystem::exists(registryFile(), ec)) {
        try {
            if (!std::filesystem::is_regular_file(registryFile(), ec))
                throw vb::Error(75, "Path/File access error: the registry cannot be read");
            win::registry().load(registryFile());
        } catch (const vb::Error& e) {
            m_registryUnread = e;
        }
    }
    m_registryBase = std::make_unique<win::Registry>();
    m_registryBase->importText(win::registry().exportText());
    platform::setCurrentUser(&m_user);
    m_user.setOutput(&m_out);
}

Host::~Host() {
    if (m_vbe) {
        // A run that stopped on an error: let go of everything without the
        // add-ins writing their settings.
        m_vbe->Addins()->releaseAll();
        if (m_hostApp)
            if (auto addins = vbide::officeAddinsOf(m_hostKind->hostName)) addins->releaseAll();
        vbide::stopVBE();
    }
    platform::setCurrentUser(nullptr);
}

void Host::setOfficeHost(const std::string& kind, std::vector<std::string> files) {
    m_hostKind = findOfficeHostKind(kind);
    if (!m_hostKind) {
        std::string known;
        for (const auto& name : officeHostKindNames()) known += (known.empty() ? "" : ", ") + name;
        throw std::runtime_error("unknown host '" + kind + "' (known: " + known + ")");
    }
    m_hostFiles.clear();
    for (const auto& file : files) m_hostFiles.push_back(sessionPathOf(file));
}

void Host::saveRegistry() {
    if (m_registryUnread) throw *m_registryUnread;
    const std::string changes = win::registry().changesFrom(*m_registryBase);
    // One session at a time reads the file, adds its changes and writes it:
    // the lock is the home folder's own, which every session shares.
    const int fd = ::open(m_machine.home().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw vb::Error(75, "Cannot write the registry file " + registryFile().string());
    platform::ScopeGuard closeFd([fd] { ::close(fd); });
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) throw vb::Error(75, "Cannot write the registry file " + registryFile().string());
    win::Registry stored;
    std::error_code ec;
    if (std::filesystem::exists(registryFile(), ec)) {
        if (!std::filesystem::is_regular_file(registryFile(), ec))
            throw vb::Error(75, "Path/File access error: the registry cannot be read");
        stored.load(registryFile());
    }
    stored.importText(changes);
    stored.save(registryFile());
    m_registryBase->clear();
    m_registryBase->importText(win::registry().exportText());
}

std::string Host::registryUnusable() const {
    if (m_registryUnread) return "the registry cannot be read";
    try {
        vb::checkFileToWrite(registryFile());
    } catch (const std::exception&) {
        return "the registry cannot be written";
    }
    return {};
}

int Host::registerLibrary(const std::string& library, bool doRegister) {
    std::filesystem::path file = std::filesystem::absolute(library);
    std::vector<std::filesystem::path> libraries{file};
    // Unregistering undoes what registering did: the libraries registered
    // with the add-in go with it. Each is looked for where registering put it
    // (beside the add-in, or installed beside its installed copy).
    if (vb::textEquals(file.stem().string(), kAddinLibrary)) {
        for (const char* name : kShippedWithAddin) {
            auto shipped = file.parent_path() / (name + file.extension().string());
            std::error_code ec;
            const bool there = std::filesystem::exists(shipped, ec) ||
                               (!doRegister && m_machine.toWindowsPath(file).empty() &&
                                std::filesystem::exists(*m_machine.resolve(kInstallFolder) / shipped.filename(), ec));
            if (there) libraries.push_back(shipped);
        }
    }
    // Where each library is registered, by its Windows path: where it lies
    // on the session's drives, else its installed copy.
    const auto registeredAs = [&](const std::filesystem::path& one) {
        const std::string path = m_machine.toWindowsPath(one);
        return path.empty() ? m_machine.toWindowsPath(installedCopyOf(one)) : path;
    };
    // The registry is read, and written once when every library is done:
    // one that cannot be (its file unreadable, read-only, hidden, a folder
    // in its place, a link off the drives) is found before anything is
    // installed or unregistered, as Dll(Un)RegisterServer finds it on
    // Windows (access denied), and said naming the library by its Windows
    // path, never a path of the Linux machine; nothing changes.
    const auto registryRefused = [&] {
        const auto why = registryUnusable();
        if (why.empty()) return false;
        std::cerr << "vbehost: " << (doRegister ? "DllRegisterServer" : "DllUnregisterServer") << " in "
                  << registeredAs(file) << " failed: 0x80070005 Access is denied: " << why << "\n";
        return true;
    };
    // A file that is no library (a README, a program, a copy cut short) is
    // not installed, nor anything registered with it: the product folder
    // keeps only what can be loaded.
    if (doRegister) {
        for (const auto& one : libraries) {
            if (!m_machine.toWindowsPath(one).empty()) continue;  // registered where it lies
            std::error_code ec;
            if (!std::filesystem::exists(one, ec)) {
                std::cerr << "vbehost: no library " << (one == file ? library : one.string()) << "\n";
                return 1;
            }
            if (const auto fault = com::unloadableLibrary(one); !fault.empty()) {
                std::cerr << "vbehost: not registered: " << fault << "\n";
                return 1;
            }
        }
        // Registered all or nothing. A failure after the install puts the
        // product folder back as it was (an older install byte for byte, the
        // new copies removed) and leaves the registry as it was.
        if (registryRefused()) return 1;
        struct Held {
            std::filesystem::path installed;
            std::optional<std::string> bytes;  // none: not there before
        };
        std::vector<Held> before;
        for (const auto& one : libraries) {
            if (!m_machine.toWindowsPath(one).empty()) continue;
            const auto installed = installedCopyOf(one);
            std::error_code ec;
            if (!std::filesystem::is_regular_file(installed, ec)) {
                before.push_back({installed, std::nullopt});
                continue;
            }
            std::ifstream in(installed, std::ios::binary);
            std::string bytes(std::filesystem::file_size(installed), '\0');
            if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
                std::cerr << "vbehost: not registered: the installed " << m_machine.toWindowsPath(installed)
                          << " cannot be read to be kept\n";
                return 1;
            }
            before.push_back({installed, std::move(bytes)});
        }
        const std::string registryBefore = win::registry().exportText();
        std::vector<std::filesystem::path> madeCopies;
        if (!installLibraries(libraries, madeCopies)) return 1;
        const auto undo = [&] {
            win::registry().clear();
            win::registry().importText(registryBefore);
            try {
                vb::WholeFiles back;
                for (const auto& held : before)
                    if (held.bytes) back.write(held.installed, *held.bytes);
                back.commit();
                for (const auto& held : before)
                    if (!held.bytes) vb::removeFile(held.installed);
            } catch (const std::exception& e) {
                std::cerr << "vbehost: the install could not be put back as it was: " << describe(vb::errorOf(e))
                          << "\n";
            }
        };
        std::vector<std::string> registered;
        for (const auto& one : libraries) {
            if (const int code = registerOne(one, true, false); code != 0) {
                undo();
                return code;
            }
            registered.push_back(registeredAs(one));
        }
        try {
            saveRegistry();
        } catch (const std::exception&) {
            // Not refused by the write rule, yet not written (a full disk):
            // the registry file was left as it was.
            undo();
            std::cerr << "vbehost: not registered: the registry could not be written; " << registeredAs(file)
                      << " and the libraries registered with it are installed and registered as before\n";
            return 1;
        }
        for (const auto& path : registered) m_out << "registered " << path << "\n";
        return 0;
    }
    // Unregistering goes through every library, each said when it is not
    // there to be unregistered: one missing keeps none of the others
    // registered.
    if (registryRefused()) return 1;
    int code = 0;
    std::vector<std::string> unregistered;
    for (const auto& one : libraries) {
        if (const int failed = registerOne(one, false, false); failed != 0)
            code = failed;
        else
            unregistered.push_back(registeredAs(one));
    }
    if (unregistered.empty()) return code;
    try {
        saveRegistry();
    } catch (const std::exception&) {
        // Not refused beforehand, yet not written (a full disk): the
        // registry file was left as it was.
        std::cerr << "vbehost: not unregistered: the registry could not be written; " << registeredAs(file)
                  << " and the libraries registered with it stay registered\n";
        return 1;
    }
    for (const auto& path : unregistered) m_out << "unregistered " << path << "\n";
    return code;
}

// Where an installed copy of a library outside the drives lies.
std::filesystem::path Host::installedCopyOf(const std::filesystem::path& file) const {
    return *m_machine.resolve(kInstallFolder) / file.filename();
}

bool Host::installLibraries(const std::vector<std::filesystem::path>& libraries,
                            std::vector<std::filesystem::path>& madeCopies) {
    // Installed all or none, by the rule every file the session writes
    // meets: every installed copy is checked and written beside its place
    // before any is put there, so that an installed copy that may not be
    // written over (read-only or hidden, as CopyFile writes over none, a link
    // off the drives, a library in use) leaves every installed library as it
    // was, and a copy that fails part-way (a full disk) leaves the install
    // that was there whole; the message names the installed file.
    try {
        vb::WholeFiles copies;
        std::vector<std::filesystem::path> made;
        for (const auto& one : libraries) {
            if (!m_machine.toWindowsPath(one).empty()) continue;  // registered where it lies
            const auto installed = installedCopyOf(one);
            vb::checkFileToWrite(installed);
        }
        for (const auto& one : libraries) {
            if (!m_machine.toWindowsPath(one).empty()) continue;
            const auto installed = installedCopyOf(one);
            vb::makeFolders(installed.parent_path());
            // Read in one go: a library is large (hundreds of MB in a
            // sanitized build), and a read that stops short is no copy of it.
            std::ifstream in(one, std::ios::binary);
            std::string bytes(std::filesystem::file_size(one), '\0');
            if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
                in.peek() != std::ifstream::traits_type::eof())
                throw vb::fileError(std::make_error_code(std::errc::io_error), one);
            std::error_code ec;
            if (!std::filesystem::exists(installed, ec)) made.push_back(installed);
            copies.write(installed, bytes);
        }
        copies.commit();
        madeCopies = std::move(made);
        return true;
    } catch (const std::exception& e) {
        std::cerr << "vbehost: not registered: " << describe(vb::errorOf(e)) << "\n";
        return false;
    }
}

int Host::registerOne(const std::filesystem::path& file, bool doRegister, bool save) {
    std::string path = m_machine.toWindowsPath(file);
    std::filesystem::path installed = file;
    if (path.empty()) {
        // Outside the session's drives: the library was installed into the
        // product folder of drive C: (registering), or is looked for there.
        installed = installedCopyOf(file);
        path = m_machine.toWindowsPath(installed);
    }
    std::error_code ec;
    if (!doRegister && !std::filesystem::exists(installed, ec)) {
        std::cerr << "vbehost: not unregistered: no library " << path << "\n";
        return 1;
    }
    std::string message;
    auto hr = doRegister ? com::registerServer(path, &message) : com::unregisterServer(path, &message);
    if (com::FAILED(hr)) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
        std::cerr << "vbehost: " << (doRegister ? "DllRegisterServer" : "DllUnregisterServer") << " in " << path
                  << " failed: " << code << (message.empty() ? "" : " " + message) << "\n";
        return 1;
    }
    if (!save) return 0;
    saveRegistry();
    m_out << (doRegister ? "registered " : "unregistered ") << path << "\n";
    return 0;
}

std::map<std::string, Host::Command>& Host::commands() {
    auto method = [](void (Host::*m)(const ScriptLine&)) {
        return [m](Host& h, const ScriptLine& line) { (h.*m)(line); };
    };
    static std::map<std::string, Command> table = [&] {
        const Command own[] = {
            {"open PATH",
             "opens a project: a folder of module files, a project file (.vbp: what it lists, wherever its lines "
             "name the files) or a group file (.vbg: its projects together); a Linux path or one of the session's "
             "drives (C:\\...); the first one opened is active",
             1, 1, false, method(&Host::open)},
            {"modules", "one line per component: name, type number, count of lines", 0, 0, false,
             method(&Host::modules)},
            {"procs MODULE", "one line per procedure: name, kind (0-3), start line, body line, count of lines", 1, 1,
             false, method(&Host::procs)},
            {"decl MODULE", "the count of the module's declaration lines", 1, 1, false, method(&Host::decl)},
            {"print MODULE", "the module's code, line by line", 1, 1, false, method(&Host::print)},
            {"caret MODULE LINE COL", "shows the module's code pane with the caret at LINE, COL", 3, 3, false,
             method(&Host::caret)},
            {"select MODULE LINE1 COL1 LINE2 COL2",
             "shows the module's code pane with the text from LINE1, COL1 to LINE2, COL2 selected", 5, 5, false,
             method(&Host::select)},
            {"save [FOLDER]",
             "writes the project to FOLDER, made when missing, named as open names it (default: the folder the project "
             "came from)",
             0, 1, false, method(&Host::save)},
            {"answer KIND WHAT...",
             "answers the next msgbox (ok, cancel, yes ... [TEXT its message holds]), inputbox (TEXT|cancel), open "
             "(PATH... one or more "
             "files|cancel), save (PATH|cancel) or folder dialog (PATH|cancel)",
             2, std::numeric_limits<size_t>::max(), false, method(&Host::answer)},
            {"dialog FORM", "acts on FORM the next time it is shown, by the dialog actions indented below", 1, 1, true,
             method(&Host::dialog)},
            {"advance MS", "moves the clock on by MS milliseconds, running the timers that come due", 1, 1, false,
             method(&Host::advance)},
            {"clipboard", "prints the clipboard's text", 0, 0, false, method(&Host::clipboard)},
            {"immediate", "prints the Immediate window", 0, 0, false, method(&Host::immediate)},
            {"pause",
             "prints \"paused\" and waits for a line on standard input: a program that runs two sessions at once "
             "orders them through the pipe",
             0, 0, false, method(&Host::pause)},
        };
        std::map<std::string, Command> t;
        for (const auto& c : own) t[c.usage.substr(0, c.usage.find(' '))] = c;
        return t;
    }();
    return table;
}

void Host::addCommand(Command command) {
    std::string name = command.usage.substr(0, command.usage.find(' '));
    commands()[name] = std::move(command);
}

void Host::removeCommand(const std::string& word) {
    commands().erase(word);
}

std::vector<std::pair<std::string, std::string>> Host::commandHelp() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [name, c] : commands()) out.emplace_back(c.usage, c.does);
    return out;
}

void Host::check(const std::vector<ScriptLine>& script) {
    for (auto& line : script) {
        auto it = commands().find(line.words[0]);
        if (it == commands().end()) {
            // A dialog action written as a command: the indent that puts it
            // under its "dialog FORM" line is missing.
            if (isDialogAction(line.words[0]))
                throw ScriptError(line.where, "'" + line.words[0] + "' is a dialog action: " + dialogActionHint(line));
            std::vector<std::string> known;
            for (const auto& entry : commands()) known.push_back(entry.first);
            const std::string nearest = nearestWord(line.words[0], known);
            throw ScriptError(line.where, "unknown command '" + line.words[0] + "'" +
                                              (nearest.empty() ? "" : "; did you mean '" + nearest + "'?"));
        }
        auto& c = it->second;
        size_t n = line.words.size() - 1;
        if (n < c.minArgs || n > c.maxArgs)
            throw ScriptError(line.where, "'" + line.words[0] + "' takes " +
                                              (c.minArgs == c.maxArgs ? std::to_string(c.minArgs)
                                               : c.maxArgs == std::numeric_limits<size_t>::max()
                                                   ? "at least " + std::to_string(c.minArgs)
                                                   : std::to_string(c.minArgs) + " to " + std::to_string(c.maxArgs)) +
                                              " argument(s)");
        if (!c.takesBlock && !line.block.empty())
            throw ScriptError(line.block.front().where, "indented line under '" + line.words[0] + "'");
        if (line.words[0] == "caret" || line.words[0] == "select") {
            for (size_t w = 2; w < line.words.size(); ++w) parseNumber(line.words[w], line.where);
        } else if (line.words[0] == "advance") {
            if (parseNumber(line.words[1], line.where) < 0) throw ScriptError(line.where, "time runs forward only");
        } else if (line.words[0] == "answer") {
            HostUser::checkAnswer(line);
        } else if (line.words[0] == "dialog") {
            checkDialogActions(line);
        }
        if (c.check) c.check(line);
    }
}

int Host::run(const std::vector<std::string>& projects, const std::vector<ScriptLine>& script) {
    check(script);
    // A session without its registry would lose the one it has at its end.
    if (m_registryUnread) throw *m_registryUnread;
    // The answers and dialogs a script gives before its first other command
    // are queued before the add-ins connect: a first start asks its questions
    // while connecting. A test-mode file written there is found as they connect.
    size_t next = 0;
    for (; next < script.size() && (script[next].words[0] == "answer" || script[next].words[0] == "dialog" ||
                                    script[next].words[0] == "testmode");
         ++next)
        runLine(script[next]);
    m_user.setCurrentLine(HostUser::kStartUp);
    m_vbe = vbide::startVBE();
    ReportWatch startUp;
    // Inside an Office host, the host starts first with its documents and
    // connects its own add-ins; the editor's come after.
    if (m_hostKind) {
        m_hostApp = m_hostKind->open(m_hostFiles);
        m_hostApp->setVBE(m_vbe);
        vbide::connectOfficeAddins(m_hostKind->hostName, m_hostApp);
        requireStartUpAnswers(script, next);
        reportAddinFailures();
    }
    vbide::connectStartupAddins(*m_vbe);
    requireStartUpAnswers(script, next);
    reportAddinFailures();
    // What the add-in says as it connects goes to its log and the editor goes
    // on, as for its user: each report is said, and the session runs on.
    for (const auto& report : startUp.reports()) reportFailure("start-up: the add-in reported " + report);
    for (auto& p : projects) openProject(p, "--project " + p);
    for (; next < script.size(); ++next) runLine(script[next]);
    m_user.setCurrentLine("shut-down");
    // The host closes first, as when the user closes it: the script's last
    // answers are for what it asks then.
    if (m_hostKind && m_hostKind->sessionEnd && m_hostApp) {
        ReportWatch hostEnd;
        try {
            m_hostKind->sessionEnd(*m_hostApp);
        } catch (const vb::Error& e) {
            throw ScriptError("shut-down", describe(e));
        }
        hostEnd.check("shut-down");
    }
    auto unused = m_user.unused();
    if (!unused.empty())
        throw ScriptError(unused.front().substr(0, unused.front().find(": ")),
                          unused.front().substr(unused.front().find(": ") + 2));
    ReportWatch shutDown;
    vbide::disconnectAll(*m_vbe);
    if (m_hostKind) vbide::disconnectOfficeAddins(m_hostKind->hostName);
    reportAddinFailures();
    shutDown.check("shut-down");
    vbide::stopVBE();
    m_vbe.reset();
    m_hostApp.reset();
    saveRegistry();
    // A script that checks the exit code hears of what went wrong on the way.
    return m_machine.state<ReportedFailures>().any ? 2 : 0;
}

void Host::runLine(const ScriptLine& line) {
    m_user.setCurrentLine(line.where);
    // Whatever the command runs of the add-in (a click, a build, a timer, an
    // editor event it listens to) may report an error.
    ReportWatch watch;
    try {
        // The editor's message loop types the keys the last command sent
        // before it takes the user's next action.
        vb::deliverSentKeys();
        execute(line);
    } catch (const ScriptError&) {
        throw;
    } catch (const std::exception& e) {
        // Whatever escaped the line is said as VB says it (a failure of the
        // C++ library's file functions as VB's file errors, with the file's
        // Windows path), never with the Linux folders the drives stand on.
        const auto error = vb::errorOf(e);
        // The editor's 50289 says only that the operation was refused: name
        // the lock and the way out of it, as the add-in tells its user.
        if (error.Number() == vbide::errProjectLocked) {
            auto project = m_vbe ? m_vbe->ActiveVBProject() : nullptr;
            const bool named = project && project->Protection() == vbide::vbext_pp_locked;
            throw ScriptError(line.where, "error " + std::to_string(error.Number()) + ": the project " +
                                              (named ? project->Name() + " " : "") +
                                              "is locked for viewing (project unlock unlocks it)");
        }
        throw ScriptError(line.where, describe(error));
    }
    watch.check(line.where);
}

void Host::requireStartUpAnswers(const std::vector<ScriptLine>& script, size_t firstCommand) const {
    const auto& question = m_user.startUpQuestion();
    if (question.error.empty() || firstCommand >= script.size()) return;
    // An answer or dialog placed after the first command is queued only once
    // the add-ins have connected: too late for what they ask as they do.
    for (size_t i = firstCommand; i < script.size(); ++i)
        if (script[i].words[0] == "answer" || script[i].words[0] == "dialog")
            throw ScriptError(script[i].where, "answers to start-up questions come before the first command (" +
                                                   script[firstCommand].where + "); at start-up: " + question.what);
}

void Host::reportAddinFailures() {
    for (auto& f : com::addinFailures()) {
        // A question the script left unanswered at start-up stopped the
        // add-in's connecting: say it in its own words, not as the
        // Automation error it came back as.
        if (!m_user.startUpQuestion().error.empty() && f.description == m_user.startUpQuestion().error)
            reportFailure(f.description + "; the add-in " + f.progId + " did not connect");
        else
            reportFailure("add-in " + f.progId + " failed in " + f.stage + ": error " + std::to_string(f.number) +
                          ": " + f.description);
    }
    com::addinFailures().clear();
}

void Host::execute(const ScriptLine& line) {
    commands().at(line.words[0]).run(*this, line);
}

std::shared_ptr<vbide::VBProject> Host::activeProject(const ScriptLine& line) const {
    auto p = m_vbe->ActiveVBProject();
    if (!p) throw ScriptError(line.where, "no project is open");
    return p;
}

std::shared_ptr<vbide::VBComponent> Host::component(const ScriptLine& line, const std::string& name) const {
    auto project = activeProject(line);
    std::vector<std::string> names;
    for (auto& c : *project->VBComponents()) {
        if (vb::textEquals(c->Name(), name)) return c;
        names.push_back(c->Name());
    }
    throw ScriptError(line.where, "unknown module '" + name + "'; " + ui::thereAre(names));
}

std::filesystem::path Host::projectFolderOf(const std::string& folder, const std::string& where, bool toBeMade) {
    const bool drive = folder.size() >= 2 && folder[1] == ':' && std::isalpha(static_cast<unsigned char>(folder[0]));
    const bool windows = drive || folder.rfind('\\', 0) == 0;
    if (!windows && folder.find('\\') == std::string::npos) {
        // The user's own folder: saved to or opened, it may lie anywhere.
        // A link in it still leads nowhere off it and the drives.
        auto named = std::filesystem::absolute(folder);
        m_machine.addUserFolder(named);
        return named;
    }
    // A Windows path is one of the session's drives, as cat and ls read
    // them; a folder beside vbehost named "C:\out" or "out\sub" is never
    // what it means.
    if (drive && !m_machine.driveRoot(folder[0]))
        throw ScriptError(where, "no drive " + folder.substr(0, 2) + " in the session: " + folder);
    // A device name, a character Windows takes in no name or a path past
    // MAX_PATH: Windows makes no such folder.
    const bool refusedCharacter = windows && std::any_of(folder.begin() + (drive ? 2 : 0), folder.end(), [](char c) {
                                      return c != '\\' && platform::Machine::refusedInNames(c);
                                  });
    if (windows && (refusedCharacter || platform::Machine::refusedPath(folder) != platform::Machine::PathRefusal::None))
        throw ScriptError(
            where, "no folder " + folder + (toBeMade ? " can be made" : "") + " (" + describe(vb::Error(52)) + ")");
    auto native = windows ? m_machine.resolve(folder) : std::nullopt;
    if (!native)
        throw ScriptError(where, "not a folder of the session's drives: " + folder +
                                     " (a Windows path names its drive and the whole way, as C:\\out)");
    return *native;
}

void Host::openProject(const std::string& folder, const std::string& where) {
    std::filesystem::path path = projectFolderOf(folder, where);
    std::error_code ec;
    const auto ext = vb::toLowerText(path.extension().string());
    const bool file = (ext == ".vbp" || ext == ".vbg") && !std::filesystem::is_directory(path, ec);
    if (file) {
        if (!std::filesystem::is_regular_file(path, ec))
            throw ScriptError(
                where, "no project file " + folder +
                           (ec ? " (" + describe(vb::fileError(ec)) + ")" : " (" + describe(vb::Error(53)) + ")"));
        // A file of the user's own folder: the folder it lies in is theirs.
        if (!m_machine.withinReach(path.parent_path())) m_machine.addUserFolder(path.parent_path());
    } else if (!std::filesystem::is_directory(path, ec)) {
        throw ScriptError(where, "no folder " + folder + (ec ? " (" + describe(vb::fileError(ec)) + ")" : ""));
    }
    bool group = ext == ".vbg" && file;
    if (!file) {
        const auto all = vbide::projectFilesIn(path);
        if (all.size() > 1) {
            // A folder of several project files opens the first by name, and says so.
            std::string others;
            for (std::size_t i = 1; i < all.size(); ++i) others += (i > 1 ? ", " : "") + all[i].filename().string();
            std::cerr << "vbehost: " << m_machine.windowsNameOf(path) << ": holds " << all.size()
                      << " project files: opened " << all.front().filename().string() << ", not " << others
                      << " (open PROJECTFILE opens another)\n";
        } else if (all.empty()) {
            // A folder whose one group file names its projects opens as the group.
            std::vector<std::filesystem::path> groups;
            for (const auto& entry : std::filesystem::directory_iterator(path, ec))
                if (vbide::isGroupFile(entry.path()) && entry.path().filename().string().front() != '.')
                    groups.push_back(entry.path());
            if (groups.size() == 1) {
                path = groups.front();
                group = true;
            }
        }
    }
    if (group) {
        // A group file names its projects ("StartupProject=Project3.vbp",
        // "Project=..\dll\WinsockTls.vbp"), each a way from the group's
        // folder, a drive path, in any letter case: they open together, in
        // the order it lists them. One that is missing or no project file
        // is said, as a missing component is, and the others open.
        vbide::ProjectGroup projects;
        try {
            projects = vbide::readGroupFile(path);
        } catch (const vb::Error& e) {
            throw ScriptError(where, describe(e));
        }
        for (const auto& p : projects.problems) reportFailure(p.message());
        if (projects.projects.empty())
            throw ScriptError(where, "the group file " + m_machine.windowsNameOf(path) + " opens no project");
        for (const auto& project : projects.projects) openOneProject(project, where);
        return;
    }
    openOneProject(path, where);
}

void Host::openOneProject(const std::filesystem::path& path, const std::string& where) {
    std::error_code ec;
    const bool projectFile = vbide::isProjectFile(path);
    if (projectFile && !std::filesystem::is_regular_file(path, ec))
        throw ScriptError(where, "no project file " + m_machine.windowsNameOf(path) + " (" +
                                     describe(ec ? vb::fileError(ec) : vb::Error(53)) + ")");
    bool first = m_vbe->VBProjects()->Count() == 0;
    std::shared_ptr<vbide::VBProject> project;
    std::vector<vbide::FolderProblem> problems;
    try {
        project = vbide::openProjectFolder(*m_vbe, path, m_hostKind ? m_hostKind->hostName : "", &problems);
    } catch (const vb::Error& e) {
        throw ScriptError(where, describe(e));
    }
    // A bad file leaves the rest of the project usable: say what was lost and go on.
    for (const auto& p : problems) reportFailure(p.message());
    if (m_hostKind && m_hostKind->projectOpened && m_hostApp) {
        m_hostKind->projectOpened(*m_hostApp, *project, first);
        // What the host gave the project is as it was opened, not a change.
        project->markSaved();
    }
    // A save without a folder writes where the project came from.
    m_folders[project.get()] = projectFile ? path.parent_path() : path;
    // The first project opened is the active one.
    if (first) m_vbe->ActiveVBProject(project);
}

void Host::open(const ScriptLine& line) {
    openProject(line.words[1], line.where);
}

void Host::modules(const ScriptLine& line) {
    for (auto& c : *activeProject(line)->VBComponents())
        m_out << c->Name() << '\t' << static_cast<long>(c->Type()) << '\t' << c->CodeModule()->CountOfLines() << '\n';
}

void Host::procs(const ScriptLine& line) {
    auto code = component(line, line.words[1])->CodeModule();
    std::string last;
    long lastKind = -1;
    for (long i = 1; i <= code->CountOfLines(); ++i) {
        long kind = 0;
        auto name = code->ProcOfLine(i, kind);
        if (name.empty() || (name == last && kind == lastKind)) continue;
        last = name;
        lastKind = kind;
        m_out << name << '\t' << kind << '\t' << code->ProcStartLine(name, kind) << '\t'
              << code->ProcBodyLine(name, kind) << '\t' << code->ProcCountLines(name, kind) << '\n';
    }
}

void Host::decl(const ScriptLine& line) {
    m_out << component(line, line.words[1])->CodeModule()->CountOfDeclarationLines() << '\n';
}

void Host::print(const ScriptLine& line) {
    auto code = component(line, line.words[1])->CodeModule();
    for (long i = 1; i <= code->CountOfLines(); ++i) m_out << code->Lines(i, 1) << '\n';
}

void Host::caret(const ScriptLine& line) {
    auto c = component(line, line.words[1]);
    long ln = parseNumber(line.words[2], line.where), col = parseNumber(line.words[3], line.where);
    auto code = c->CodeModule();
    if (ln < 1 || ln > std::max(1L, code->CountOfLines()))
        throw ScriptError(line.where, "line " + line.words[2] + " is outside " + c->Name());
    auto pane = code->CodePane();
    pane->Show();
    pane->SetSelection(ln, col, ln, col);
}

void Host::select(const ScriptLine& line) {
    auto c = component(line, line.words[1]);
    auto code = c->CodeModule();
    long at[4];
    for (size_t i = 0; i < 4; ++i) at[i] = parseNumber(line.words[i + 2], line.where);
    const long last = std::max(1L, code->CountOfLines());
    for (size_t i : {0u, 2u})
        if (at[i] < 1 || at[i] > last)
            throw ScriptError(line.where, "line " + line.words[i + 2] + " is outside " + c->Name());
    if (at[2] < at[0] || (at[2] == at[0] && at[3] < at[1]))
        throw ScriptError(line.where, "the selection ends before it starts");
    auto pane = code->CodePane();
    pane->Show();
    pane->SetSelection(at[0], at[1], at[2], at[3]);
}

void Host::save(const ScriptLine& line) {
    auto project = activeProject(line);
    std::filesystem::path folder;
    if (line.words.size() > 1) {
        folder = projectFolderOf(line.words[1], line.where, true);
        // Windows makes no folder past 248 characters (CreateDirectory keeps
        // room for a file of an 8.3 name), though a file's path may be 259:
        // none of the way is made then.
        std::error_code there;
        if (const auto windows = m_machine.toWindowsPath(folder);
            !windows.empty() && !std::filesystem::exists(folder, there) &&
            platform::Machine::refusedFolder(windows) != platform::Machine::PathRefusal::None)
            throw ScriptError(line.where,
                              "no folder " + line.words[1] + " can be made (" + describe(vb::Error(52)) + ")");
        // A file the folder could not take is refused before the folder is made.
        vbide::checkProjectSave(*project, folder);
        // Made as every folder of the session is: never through a link that
        // leads off the drives.
        try {
            vb::makeFolders(folder);
        } catch (const vb::Error& e) {
            throw ScriptError(line.where,
                              "no folder " + line.words[1] + " can be made (" + describe(vb::Error(e.Number())) + ")");
        }
        if (!std::filesystem::is_directory(folder, there))
            throw ScriptError(line.where, "no folder " + line.words[1] + " can be made" +
                                              (there ? " (" + describe(vb::fileError(there)) + ")" : ""));
    } else {
        auto it = m_folders.find(project.get());
        if (it == m_folders.end()) throw ScriptError(line.where, "the project has no folder yet: save FOLDER");
        folder = it->second;
    }
    // What a completed save left as it was is information, not a failure.
    for (const auto& note : vbide::saveProjectFolder(*project, folder))
        std::cerr << "vbehost: " << line.where << ": saved, leaving " << note << "\n";
}

void Host::answer(const ScriptLine& line) {
    m_user.queueAnswer(line);
}

void Host::dialog(const ScriptLine& line) {
    // A tool window's document is acted on now, shown first as its menu
    // command shows it; any other form the next time it is shown.
    if (m_vbe) {
        for (const auto& window : *m_vbe->Windows()) {
            if (window->Type() != vbide::vbext_wt_ToolWindow) continue;
            auto form = std::dynamic_pointer_cast<ui::Form>(window->document());
            if (!form || !vb::textEquals(form->Name(), line.words[1])) continue;
            if (!window->Visible()) window->Visible(true);
            if (!window->Visible()) throw ScriptError(line.where, "the " + window->Caption() + " window hid itself");
            // Its timers take one look at the editor, as they would have by
            // the time a user looks at the window.
            for (ui::Control* c : form->controlList())
                if (auto* timer = dynamic_cast<ui::TimerControl*>(c); timer && timer->Interval() > 0)
                    timer->Timer.raise();
            // The document shows inside its window: the editor stays the
            // active window until the user clicks into it.
            if (!form->isShown()) win::ShowWindow(form->hWnd(), win::SW_SHOWNA);
            m_user.actNow(*form, line);
            // The window is docked in the editor's: a click into it left the
            // editor the active window, as the window's own timer expects.
            auto& wm = win::windowManager();
            if (form->isLoaded() && wm.active() == form->hWnd() && m_vbe->MainWindow()->hWnd())
                wm.setActive(m_vbe->MainWindow()->hWnd());
            return;
        }
    }
    m_user.queueDialog(line.words[1], line);
}

void Host::advance(const ScriptLine& line) {
    m_machine.advance(parseNumber(line.words[1], line.where));
}

void Host::clipboard(const ScriptLine&) {
    m_out << win::clipboardText() << '\n';
}

void Host::pause(const ScriptLine&) {
    // Said at once, so that the program on the other end of the pipe knows
    // the session has come this far.
    m_out << "paused" << std::endl;
    std::string line;
    std::getline(std::cin, line);
}

void Host::immediate(const ScriptLine&) {
    m_out << m_vbe->immediateText();
}

}  // namespace vbehost
