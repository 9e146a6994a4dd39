// Starting the registration program and waiting for it: regsvr32 of the
// system folder registers and unregisters a library, its exit code tells how
// it went, and it has done nothing until it is waited for. Programs are named
// by their full path only.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/com/Com.h"
#include "platform/com/Process.h"
#include "platform/core/Machine.h"
#include "platform/vb/ErrorTrap.h"
#include "tests/platform/com/TestLibrary.h"

namespace {

constexpr const char* kRegsvr32 = "C:\\Windows\\System32\\regsvr32.exe";

using qvtest::testLibrary;

win::DWORD run(const std::string& commandLine, bool waitFirst = true) {
    win::PROCESS_INFORMATION info;
    EXPECT_TRUE(win::CreateProcessA(kRegsvr32, commandLine, 0, info));
    win::DWORD code = 0;
    if (waitFirst) {
        EXPECT_EQ(win::WaitForSingleObject(info.hProcess, 30000), win::WAIT_OBJECT_0);
    }
    EXPECT_TRUE(win::GetExitCodeProcess(info.hProcess, &code));
    win::CloseHandle(info.hThread);
    win::CloseHandle(info.hProcess);
    return code;
}

TEST(Process, Regsvr32RegistersWhenItRuns) {
    platform::Machine machine;
    const std::string lib = testLibrary();
    win::PROCESS_INFORMATION info;
    ASSERT_TRUE(win::CreateProcessA("c:\\windows\\system32\\REGSVR32.EXE", "regsvr32 /s \"" + lib + "\"", 0, info));
    // Only started: nothing is registered yet.
    EXPECT_EQ(com::clsidFromProgId("QvTest.Thing"), "");
    EXPECT_EQ(win::WaitForSingleObject(info.hProcess, 30000), win::WAIT_OBJECT_0);
    EXPECT_NE(com::clsidFromProgId("QvTest.Thing"), "");
    win::DWORD code = 99;
    EXPECT_TRUE(win::GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(win::CloseHandle(info.hProcess));
    EXPECT_FALSE(win::CloseHandle(info.hProcess));

    EXPECT_EQ(run("regsvr32 /u /s \"" + lib + "\""), 0u);
    EXPECT_EQ(com::clsidFromProgId("QvTest.Thing"), "");
    EXPECT_EQ(run("regsvr32 /s \"C:\\No\\Such.dll\""), 3u);
}

TEST(Process, OnlyKnownProgramsByTheirFullPathStart) {
    platform::Machine machine;
    win::PROCESS_INFORMATION info;
    for (const char* name : {"regsvr32.exe", "regsvr32", "C:\\Temp\\regsvr32.exe", "cmd.exe"}) {
        EXPECT_FALSE(win::CreateProcessA(name, std::string(name) + " /s x.dll", 0, info)) << name;
        EXPECT_EQ(vb::Err().LastDllError(), 2) << name;
    }
    EXPECT_TRUE(win::startedProcesses().empty());
    EXPECT_EQ(win::WaitForSingleObject(12345, 0), win::WAIT_FAILED);

    // A program that does not end: the wait times out, the exit code says so.
    win::registerProgram("C:\\Tools\\slow.exe", [](const std::string&) { return std::optional<win::DWORD>(); });
    ASSERT_TRUE(win::CreateProcessA("C:\\Tools\\slow.exe", "slow", 0, info));
    EXPECT_EQ(win::WaitForSingleObject(info.hProcess, 100), win::WAIT_TIMEOUT);
    win::DWORD code = 0;
    EXPECT_TRUE(win::GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, win::STILL_ACTIVE);
}

}  // namespace
