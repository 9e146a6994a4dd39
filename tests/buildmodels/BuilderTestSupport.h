#pragma once
// Shared by the procedure and property builder tests: a Machine with the
// add-in in "C:\Program Files\Quorvix", its default settings, a procedure
// header template of the tests' own wording at the place the settings name,
// a type-prefix table, and an error-handler text with the usual markers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Machine.h"
#include "platform/vb/App.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/clsPrefix.h"
#include "src/base/modCodeFolders.h"
#include "src/base/modIniVarsQuorvan.h"

namespace qvtest {

// An error handler as a template holds it: the part before
// "<begin_of_bottom>" goes to the top of the body, the rest before the exit.
inline const std::string kErrorHandler =
    "    On Error GoTo {HANDLEERRORLABEL}\r\n"
    "<begin_of_bottom>\r\n"
    "{HANDLEEXITLABEL}:\r\n"
    "    Exit {PROCEDURETYPE}\r\n"
    "{HANDLEERRORLABEL}:\r\n"
    "    MsgBox Err.Description, vbCritical, \"{MODULENAME}.{PROCEDURENAME}\"\r\n"
    "    Resume {HANDLEEXITLABEL}\r\n";

class BuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        vb::App().Path = "C:\\Program Files\\Quorvix";
        quorvix::modIniVarsQuorvan::SettingsDefaultsSet();
        quorvix::basGlobal::globals().gSettings[0] = vb::Variant(std::string("Pat Doe"));
        put(quorvix::modCodeFolders::ProcedureHeaderFile(),
            "'------------------------------------------------------------\r\n"
            "' Procedure : {PROCEDURENAME}\r\n"
            "' Author    : {AUTHOR}\r\n"
            "' Purpose   : {DESCRIPTION}\r\n"
            "'------------------------------------------------------------\r\n");
        auto& table = quorvix::basGlobal::prefixGlobals().gTypePrefixes;
        table.Clear();
        table.AddRow({"String", "str", "s", "", ""});
        table.AddRow({"Long", "lng", "", "", ""});
        table.AddRow({"Collection", "col", "", "", ""});
        quorvix::basErrHandler::reportLogClear();
    }

    // Writes a file on the Machine's drives (folders made as needed).
    void put(const std::string& winPath, const std::string& bytes) const {
        const auto path = machine.resolve(winPath);
        ASSERT_TRUE(path) << winPath;
        std::filesystem::create_directories(path->parent_path());
        std::ofstream(*path, std::ios::binary) << bytes;
    }

    static void host(const std::string& name) { quorvix::basGlobal::globals().gHostName = name; }

    platform::Machine machine;
};

}  // namespace qvtest
