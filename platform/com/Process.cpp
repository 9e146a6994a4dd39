#include "platform/com/Process.h"

#include <map>
#include <memory>
#include <vector>

#include "platform/com/Com.h"
#include "platform/core/Machine.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Strings.h"
#include "platform/win/Registry.h"  // ERROR_FILE_NOT_FOUND
#include "platform/win/System.h"

namespace win {

namespace {

struct Process {
    std::string commandLine;
    Program program;
    std::optional<DWORD> exitCode;
};

struct ProcessState {
    std::map<std::string, Program> programs;  // by upper-case path
    std::map<HANDLE, std::shared_ptr<Process>> handles;
    std::vector<std::string> started;
    HANDLE nextHandle = 0x4000;
    DWORD nextId = 1000;
};

ProcessState& state() {
    return platform::Machine::current().state<ProcessState>();
}

// The words of a command line, quotes taken off ("a b" is one word).
std::vector<std::string> words(const std::string& commandLine) {
    std::vector<std::string> out;
    std::string word;
    bool quoted = false, any = false;
    for (char c : commandLine) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) out.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) out.push_back(word);
    return out;
}

std::optional<DWORD> regsvr32(const std::string& commandLine) {
    auto args = words(commandLine);
    bool unregister = false;
    std::string library;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string upper = vb::UCase(args[i]);
        if (upper == "/U" || upper == "-U")
            unregister = true;
        else if (upper == "/S" || upper == "-S")
            continue;
        else if (library.empty())
            library = args[i];
    }
    if (library.empty()) return 1;  // nothing to register
    const auto hr = unregister ? com::unregisterServer(library) : com::registerServer(library);
    if (hr == com::HRESULT_MOD_NOT_FOUND) return 3;
    if (hr == com::HRESULT_PROC_NOT_FOUND) return 4;
    return com::FAILED(hr) ? 5 : 0;
}

Program* programAt(const std::string& path) {
    auto& s = state();
    const std::string key = vb::UCase(path);
    if (auto it = s.programs.find(key); it != s.programs.end()) return &it->second;
    if (key == vb::UCase(systemFolder() + "\\regsvr32.exe")) {
        s.programs[key] = regsvr32;
        return &s.programs[key];
    }
    return nullptr;
}

Process* processOf(HANDLE handle) {
    auto& s = state();
    auto it = s.handles.find(handle);
    return it == s.handles.end() ? nullptr : it->second.get();
}

void runOn(Process& p) {
    if (!p.exitCode) p.exitCode = p.program(p.commandLine);
}

}  // namespace

BOOL CreateProcessA(const std::string& applicationName, const std::string& commandLine, int /*showWindow*/,
                    PROCESS_INFORMATION& info) {
    Program* program = programAt(applicationName);
    if (!program) {
        vb::Err().LastDllError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    auto& s = state();
    s.started.push_back(applicationName + "|" + commandLine);
    auto process = std::make_shared<Process>(Process{commandLine, *program, std::nullopt});
    info = {};
    info.hProcess = s.nextHandle++;
    info.hThread = s.nextHandle++;
    info.dwProcessId = s.nextId++;
    info.dwThreadId = s.nextId++;
    s.handles[info.hProcess] = process;
    s.handles[info.hThread] = process;
    return 1;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD /*milliseconds*/) {
    Process* p = processOf(handle);
    if (!p) return WAIT_FAILED;
    runOn(*p);
    return p->exitCode ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL GetExitCodeProcess(HANDLE handle, DWORD* exitCode) {
    Process* p = processOf(handle);
    if (!p || !exitCode) return 0;
    runOn(*p);
    *exitCode = p->exitCode ? *p->exitCode : STILL_ACTIVE;
    return 1;
}

BOOL CloseHandle(HANDLE handle) {
    auto& s = state();
    auto it = s.handles.find(handle);
    if (it == s.handles.end()) return 0;
    auto process = it->second;
    s.handles.erase(it);
    // The program goes on without its handle and ends on its own.
    runOn(*process);
    return 1;
}

void registerProgram(const std::string& path, Program program) {
    state().programs[vb::UCase(path)] = std::move(program);
}

const std::vector<std::string>& startedProcesses() {
    return state().started;
}

}  // namespace win
