#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/com/AddinRegistration.h"
#include "platform/com/Com.h"
#include "platform/com/LibraryCheck.h"
#include "platform/core/Machine.h"
#include "platform/vb/Error.h"
#include "platform/win/Registry.h"
#include "tests/support/ErrorOf.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kThingClsid = "{0F1E2D3C-4B5A-4968-8776-A5B4C3D2E1F0}";
constexpr const char* kAddinClsid = "{1A2B3C4D-5E6F-4A7B-8C9D-0E1F2A3B4C5D}";

fs::path binDir() {
    return fs::path(QV_BIN_DIR).lexically_normal();
}

// A built library of this tree; the test fails plainly when it was not built.
std::string library(const std::string& file) {
    fs::path p = binDir() / file;
    EXPECT_TRUE(fs::exists(p)) << p << " was not built";
    return p.string();
}

std::string text(const std::string& key, const std::string& name = "") {
    auto v = win::registry().getValue(key, name);
    return v ? v->text : "<missing>";
}

using qvtest::errorOf;

class Com : public ::testing::Test {
protected:
    platform::Machine machine;
};

TEST_F(Com, SelfRegistrationWritesTheClassTableAsWindowsKeepsIt) {
    const std::string lib = library("qvtestlib.so");
    ASSERT_EQ(com::registerServer(lib), com::S_OK);

    const std::string cls = std::string("HKEY_CLASSES_ROOT\\CLSID\\") + kThingClsid;
    EXPECT_EQ(text("HKEY_CLASSES_ROOT\\QvTest.Thing\\CLSID"), kThingClsid);
    EXPECT_EQ(text(cls + "\\ProgID"), "QvTest.Thing");
    EXPECT_EQ(text(cls + "\\InprocServer32"), lib);  // under no drive: the Linux path
    EXPECT_EQ(text(cls + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(com::clsidFromProgId("qvtest.addin"), kAddinClsid);

    // The editor add-in the library registers beside its classes.
    const std::string addin = "HKEY_CURRENT_USER\\Software\\Microsoft\\VBA\\VBE\\6.0\\Addins\\QvTest.Addin";
    EXPECT_EQ(text(addin, "FriendlyName"), "QvTest Add-in");
    auto lb = win::registry().getValue(addin, "LoadBehavior");
    ASSERT_TRUE(lb);
    EXPECT_EQ(lb->type, win::REG_DWORD);
    EXPECT_EQ(lb->number, 1u);

    // Created by ProgID (any letter case) through dlopen and DllGetClassObject;
    // the library's App object is its own while its code runs.
    auto thing = com::CreateObject("qvtest.THING");
    ASSERT_TRUE(thing);
    EXPECT_EQ(com::TypeName(thing), "Thing");
    EXPECT_EQ(vb::CallByName(thing, "Name", vb::VbGet).str(), "thing");
    EXPECT_EQ(vb::CallByName(thing, "AppTitle", vb::VbGet).str(), "QvTest");
    EXPECT_EQ(vb::CallByName(thing, "AppEXEName", vb::VbGet).str(), "qvtestlib");
    EXPECT_EQ(vb::CallByName(thing, "AppPath", vb::VbGet).str(), binDir().string());

    ASSERT_EQ(com::unregisterServer(lib), com::S_OK);
    EXPECT_FALSE(win::registry().keyExists("HKEY_CLASSES_ROOT\\QvTest.Thing"));
    EXPECT_FALSE(win::registry().keyExists(cls));
    EXPECT_FALSE(win::registry().keyExists(addin));
    EXPECT_TRUE(com::editorAddins().empty());
    EXPECT_EQ(errorOf([] { com::CreateObject("QvTest.Thing"); }), 429);
}

TEST_F(Com, ALibraryUnderADriveIsRegisteredAndFoundByItsWindowsPath) {
    machine.mapDrive('Q', binDir().parent_path());
    const std::string winFolder = "Q:\\" + binDir().filename().string();
    ASSERT_EQ(com::registerServer(winFolder + "\\QVTESTLIB.SO"), com::S_OK);
    EXPECT_EQ(com::inprocServerPath(kThingClsid), winFolder + "\\qvtestlib.so");

    auto thing = com::CreateObject("QvTest.Thing");
    EXPECT_EQ(vb::CallByName(thing, "AppPath", vb::VbGet).str(), winFolder);
}

TEST_F(Com, CreateObjectRaises429WhenNoObjectCanBeMade) {
    const std::string testlib = library("qvtestlib.so");
    const std::string noEntryPoint = library("libqvplatform.so");
    struct Case {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"unknown ProgID", [] {}},
        {"ProgID without a class key",
         [] {
             win::registry().setValue("HKEY_CLASSES_ROOT\\Qv.Case\\CLSID", "",
                                      win::RegValue::sz("{00000000-0000-0000-0000-0000000000AA}"));
         }},
        {"missing library file",
         [&] { com::registerClass("Qv.Case", "{00000000-0000-0000-0000-0000000000AB}", testlib + ".gone"); }},
        {"library without DllGetClassObject",
         [&] { com::registerClass("Qv.Case", "{00000000-0000-0000-0000-0000000000AC}", noEntryPoint); }},
        {"class the library does not know",
         [&] { com::registerClass("Qv.Case", "{00000000-0000-0000-0000-0000000000AD}", testlib); }},
    };
    for (auto& c : cases) {
        platform::Machine fresh;
        c.arrange();
        EXPECT_EQ(errorOf([] { com::CreateObject("Qv.Case"); }), 429) << c.what;
    }
    EXPECT_EQ(errorOf([] { com::CreateObject(""); }), 429);
}

TEST_F(Com, RegistrationProgramReportsLoadFailures) {
    std::string message;
    EXPECT_EQ(com::registerServer(library("qvtestlib.so") + ".gone", &message), com::HRESULT_MOD_NOT_FOUND);
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(com::registerServer(library("libqvplatform.so"), &message), com::HRESULT_PROC_NOT_FOUND);
    EXPECT_NE(message.find("DllRegisterServer"), std::string::npos);
}

TEST_F(Com, ClassTableChecksItsInputAndKeepsAnotherLibrarysProgId) {
    EXPECT_EQ(errorOf([] { com::registerClass("Qv.X", "0F1E2D3C-4B5A-4968-8776-A5B4C3D2E1F0", "/x.so"); }), 5);
    EXPECT_EQ(errorOf([] { com::registerClass("", kThingClsid, "/x.so"); }), 5);
    EXPECT_EQ(errorOf([] { com::registerClass("..\\Qv", kThingClsid, "/x.so"); }), 5);

    // Version 2 of a library took over the ProgID; removing version 1's class
    // leaves the ProgID to version 2.
    const std::string v1 = "{11111111-1111-1111-1111-111111111111}";
    const std::string v2 = "{22222222-2222-2222-2222-222222222222}";
    com::registerClass("Qv.X", v1, "/old.so");
    com::registerClass("Qv.X", v2, "/new.so");
    com::unregisterClass("Qv.X", v1);
    EXPECT_EQ(com::clsidFromProgId("Qv.X"), v2);
    EXPECT_EQ(com::inprocServerPath(v1), "");
    com::unregisterClass("Qv.X", v2);
    EXPECT_FALSE(win::registry().keyExists("HKEY_CLASSES_ROOT\\Qv.X"));
}

TEST_F(Com, InProcessClassesComeFirstAndBelongToTheirMachine) {
    struct Doc : vb::Object {
        std::string TypeName() const override { return "docThing"; }
    };
    ASSERT_EQ(com::registerServer(library("qvtestlib.so")), com::S_OK);
    com::registerInProcClass("QvTest.Thing", [] { return std::make_shared<Doc>(); });
    EXPECT_EQ(com::TypeName(com::CreateObject("qvtest.thing")), "docThing");
    com::unregisterInProcClass("QVTEST.THING");
    EXPECT_EQ(com::TypeName(com::CreateObject("QvTest.Thing")), "Thing");

    com::registerInProcClass("Qv.Doc", [] { return std::make_shared<Doc>(); });
    {
        platform::Machine other;
        EXPECT_EQ(errorOf([] { com::CreateObject("Qv.Doc"); }), 429);
    }
    EXPECT_EQ(com::TypeName(nullptr), "Nothing");
}

TEST_F(Com, CanUnloadNowOnlyWhenNoObjectOfTheLibraryIsAlive) {
    const std::string lib = library("qvtestlib.so");
    ASSERT_EQ(com::registerServer(lib), com::S_OK);
    void* handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_NOLOAD);  // loaded by registration
    ASSERT_TRUE(handle);
    auto canUnloadNow = reinterpret_cast<com::DllCanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
    ASSERT_TRUE(canUnloadNow);

    EXPECT_EQ(canUnloadNow(), com::S_OK);
    auto a = com::CreateObject("QvTest.Thing");
    auto b = com::CreateObject("QvTest.Addin");
    EXPECT_EQ(canUnloadNow(), com::S_FALSE);
    a.reset();
    EXPECT_EQ(canUnloadNow(), com::S_FALSE);
    b.reset();
    EXPECT_EQ(canUnloadNow(), com::S_OK);

    // The class factory's own answers.
    auto getClassObject = reinterpret_cast<com::DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
    void* factory = &handle;
    EXPECT_EQ(getClassObject("{00000000-0000-0000-0000-000000000000}", com::IID_IClassFactory, &factory),
              com::CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory, nullptr);
    EXPECT_EQ(getClassObject(kThingClsid, "{00000000-0000-0000-C000-000000000046}", &factory), com::E_NOINTERFACE);
    dlclose(handle);
}

TEST_F(Com, ProductLibrariesRegisterAndCreateTheirClasses) {
    struct Case {
        const char* file;
        const char* progId;
        const char* typeName;
    } cases[] = {{"Dravelin.so", "Dravelin.CWord", "CWord"}, {"Tabrimel.so", "Tabrimel.CExcel", "CExcel"}};
    for (auto& c : cases) {
        const std::string lib = library(c.file);
        ASSERT_EQ(com::registerServer(lib), com::S_OK) << c.file;
        EXPECT_EQ(com::inprocServerPath(com::clsidFromProgId(c.progId)), lib);
        EXPECT_EQ(com::TypeName(com::CreateObject(c.progId)), c.typeName);
        ASSERT_EQ(com::unregisterServer(lib), com::S_OK);
        EXPECT_EQ(errorOf([&] { com::CreateObject(c.progId); }), 429) << c.progId;
    }
    // The add-in library's entry points answer, with nothing to register yet.
    EXPECT_EQ(com::registerServer(library("Quorvix.so")), com::S_OK);
    EXPECT_EQ(com::unregisterServer(library("Quorvix.so")), com::S_OK);
}

// A server library is loaded and unloaded once a session, many times in one
// test program. Thread-local storage in such a library takes a slot of the
// dynamic thread vector each time, and LeakSanitizer's tracer crashed reading
// it at the program's exit: the servers hold none (nothing runs on a thread
// of its own here).
TEST(ComServerLibraries, HoldNoThreadLocalStorage) {
    for (const char* file : {"Quorvix.so", "Tabrimel.so", "Dravelin.so", "qvtestlib.so"}) {
        std::ifstream in(library(file), std::ios::binary);
        Elf64_Ehdr header{};
        ASSERT_TRUE(in.read(reinterpret_cast<char*>(&header), sizeof header)) << file;
        ASSERT_EQ(std::memcmp(header.e_ident, ELFMAG, SELFMAG), 0) << file;
        for (int i = 0; i < header.e_phnum; ++i) {
            Elf64_Phdr segment{};
            in.seekg(static_cast<std::streamoff>(header.e_phoff + static_cast<std::uint64_t>(i) * header.e_phentsize));
            ASSERT_TRUE(in.read(reinterpret_cast<char*>(&segment), sizeof segment)) << file;
            EXPECT_NE(segment.p_type, static_cast<std::uint32_t>(PT_TLS)) << file << " has thread-local storage";
        }
    }
}

// The loader is given only a shared library: a position-independent program
// is ET_DYN too, but names the interpreter that starts it (and the linker
// marks it DF_1_PIE); it is said as a program before anything is loaded or
// installed. Each built library passes.
TEST_F(Com, AProgramIsNoLibrary) {
    for (const char* file : {"Quorvix.so", "Tabrimel.so", "Dravelin.so", "qvtestlib.so"})
        EXPECT_EQ(com::unloadableLibrary(library(file)), "") << file;
    for (const auto& program : {binDir() / "vbehost", fs::read_symlink("/proc/self/exe")})
        EXPECT_EQ(com::unloadableLibrary(program), "'" + program.string() + "' is a program, not a shared library")
            << program;
    // Registering one fails with those words, and loads nothing.
    std::string message;
    EXPECT_EQ(com::registerServer((binDir() / "vbehost").string(), &message), com::HRESULT_MOD_NOT_FOUND);
    EXPECT_EQ(message, "'" + (binDir() / "vbehost").string() + "' is a program, not a shared library");
}

}  // namespace
