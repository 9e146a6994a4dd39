#pragma once
// Starting a program and waiting for it: Windows' CreateProcessA,
// WaitForSingleObject, GetExitCodeProcess and CloseHandle over the programs
// the session knows. A program is named by its full path (the application
// name); nothing goes through a shell and nothing is searched on a PATH, so
// the command line cannot choose what runs.
//
// The session knows one program of its own: regsvr32 in the system folder
// ("C:\Windows\System32\regsvr32.exe"), which registers (or, with /u,
// unregisters) the library its command line names, as com::registerServer
// does; /s keeps it silent. Its exit code is 0 on success, 3 when the
// library will not load, 4 when it lacks the entry point and 5 when the entry
// point failed.
//
// A started program runs when it is waited for (WaitForSingleObject or
// GetExitCodeProcess), or when its handle is closed: code that does not wait
// sees the work not done yet, as with a real process that has only just
// started. Tests register programs of their own, one that never ends among
// them (the wait then times out).
//
// These live here, beside COM, because the one program the stand-in runs
// registers COM servers.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/System.h"  // DWORD, BOOL

namespace win {

using HANDLE = std::intptr_t;

constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD STILL_ACTIVE = 259;
constexpr DWORD INFINITE = 0xFFFFFFFFu;

struct PROCESS_INFORMATION {
    HANDLE hProcess = 0;
    HANDLE hThread = 0;
    DWORD dwProcessId = 0;
    DWORD dwThreadId = 0;
};

// Starts the program at applicationName (a full Windows path; compared
// without regard to case) with the command line. showWindow is the
// STARTUPINFO's wShowWindow (0 hidden). False, with Err.LastDllError 2, for a
// program the session does not know.
BOOL CreateProcessA(const std::string& applicationName, const std::string& commandLine, int showWindow,
                    PROCESS_INFORMATION& info);
// WAIT_OBJECT_0 once the process has ended, WAIT_TIMEOUT while it runs on,
// WAIT_FAILED for a handle that is not a process's.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// The exit code, or STILL_ACTIVE while it runs.
BOOL GetExitCodeProcess(HANDLE handle, DWORD* exitCode);
BOOL CloseHandle(HANDLE handle);

// ---- ours ---------------------------------------------------------------------------
// A program of the session: given the command line, it does its work and
// returns its exit code, or nothing while it has not ended (it is asked again
// at the next wait).
using Program = std::function<std::optional<DWORD>(const std::string& commandLine)>;
void registerProgram(const std::string& path, Program program);
// The command lines started so far, in order ("<application name>|<command line>").
const std::vector<std::string>& startedProcesses();

}  // namespace win
