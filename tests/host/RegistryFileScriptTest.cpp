// `register` and `unregister` against a registry file they cannot use.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/host/VbehostProcess.h"

namespace fs = std::filesystem;

namespace {

class RegistryFileScript : public qvtest::VbehostProcess {};

// Whatever keeps the registry from a registration (its file read-only or
// hidden, a folder in its place, a file that holds no registry's text),
// `register` and `unregister` alike change nothing and say so in one way,
// naming the library by its Windows path as Dll(Un)RegisterServer's failure
// is said on Windows; no message names a path of the Linux machine, and the
// registry file stays as it was.
TEST_F(RegistryFileScript, EveryRegistrationNamesTheWindowsPathWhateverKeepsTheRegistryFromIt) {
    const std::string addin = std::string(QV_BIN_DIR) + "/Quorvix.so";
    const auto registry = m_home / "registry.reg";
    const auto folder = m_home / "C/Program Files/Quorvix";
    ASSERT_EQ(run("register '" + addin + "'").code, 0);
    const std::string registered = fileText(registry);
    const auto marked = [&](const char* attribute) {
        std::ofstream(m_home / "attributes.txt") << attribute << '\t' << registry.string() << '\n';
    };
    const struct {
        const char* what;
        std::function<void()> make;
        const char* cannot;
    } cases[] = {
        {"read-only", [&] { marked("1"); }, "written"},
        {"hidden", [&] { marked("2"); }, "written"},
        {"a folder in its place",
         [&] {
             fs::remove(registry);
             fs::create_directories(registry / "sub");
         },
         "read"},
        {"no registry's text", [&] { std::ofstream(registry, std::ios::binary) << "not a registry\r\n"; }, "read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(m_home / "attributes.txt");
        fs::remove_all(registry);
        std::ofstream(registry, std::ios::binary) << registered;
        c.make();
        const std::string before = fs::is_regular_file(registry) ? fileText(registry) : "";
        for (const bool doRegister : {false, true}) {
            SCOPED_TRACE(doRegister ? "register" : "unregister");
            const auto r = run(std::string(doRegister ? "register '" : "unregister '") + addin + "'");
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, std::string("vbehost: ") + (doRegister ? "DllRegisterServer" : "DllUnregisterServer") +
                                 " in C:\\Program Files\\Quorvix\\Quorvix.so failed: 0x80070005 Access is denied: the "
                                 "registry cannot be " +
                                 c.cannot + "\n");
            if (before.empty()) {
                EXPECT_TRUE(fs::is_directory(registry / "sub"));
            } else {
                EXPECT_EQ(fileText(registry), before);
            }
            for (const char* name : {"Quorvix.so", "Tabrimel.so", "Dravelin.so"})
                EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
        }
    }

    // The registry as it was, unregistering goes through every library.
    fs::remove(m_home / "attributes.txt");
    fs::remove_all(registry);
    std::ofstream(registry, std::ios::binary) << registered;
    const auto r = run("unregister '" + addin + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "unregistered C:\\Program Files\\Quorvix\\Quorvix.so\nunregistered C:\\Program Files\\Quorvix\\"
              "Tabrimel.so\nunregistered C:\\Program Files\\Quorvix\\Dravelin.so\n");
    EXPECT_EQ(fileText(registry).find("Quorvix.Connect"), std::string::npos);
}

}  // namespace
