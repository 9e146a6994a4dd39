// An error the add-in reports while a script line runs fails that line: the
// add-in traps it, reports it and carries on, as it does for its user, but a
// script must not pass over it. vbehost prints each report with the line and
// exits with 1; the lines after it never run. What the add-in reports while it
// connects is said and the session goes on, as the editor does: exit code 2.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/VbehostProcess.h"

namespace fs = std::filesystem;

namespace {

class AddinReports : public qvtest::VbehostProcess {
protected:
    void SetUp() override {
        VbehostProcess::SetUp();
        freshInstall();
    }
    // A fresh home where the add-in is installed and registered: it connects
    // at the next start-up, its first.
    void freshInstall() {
        fs::remove_all(m_home);
        ASSERT_NO_FATAL_FAILURE(registerAddin());
    }
};

TEST_F(AddinReports, AnEditorServiceFailingDuringABuildFailsItsLine) {
    // The session's temp folder is a file: the error-handling module, which
    // the procedure's error handler calls, cannot be written out for the
    // editor to import. The editor service traps that and reports it.
    const auto temp = m_home / "C/Users/User/AppData/Local/Temp";
    fs::create_directories(temp.parent_path());
    fs::remove_all(temp);
    std::ofstream(temp) << "not a folder";

    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "build procedure ModuleName=basOrders Name=OrderCount ProcType=Function "
                             "IncludeErrorHandler=True\n"
                             "modules\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(
        r.err.find("script.vbh:6: the add-in reported 75: Path/File access error | basGlobal.ErrorHandleModuleAdd\n"),
        std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");  // "modules" never ran
}

TEST_F(AddinReports, ACommandThatReportsFailsItsClick) {
    // Inside Access with no project open, the object inventory finds no
    // project to write to and says so through the reporter.
    const auto r = run("--host access examples/Shop.sqlite -e '" + std::string(kFirstStart) +
                       "' -e 'click \"Quorvan/&Quorvan/&Constant/Object In&ventory\"' -e modules");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("vbehost: -e #2: the add-in reported 5: No project of the editor is the database "
                         "D:\\Shop.sqlite. | basQuorvan.AccessObjectInventory\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");

    // A command that reports nothing passes.
    freshInstall();
    const auto ok = runScript(std::string(kFirstStart) +
                              "open examples/Orders\n"
                              "dialog frmSettings\n"
                              "  close\n"
                              "click \"Quorvan/Hel&p/&Settings...\"\n");
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_EQ(ok.err, "");
}

TEST_F(AddinReports, ReportsWhileConnectingAreSaidAndTheSessionGoesOn) {
    // The user settings file is a folder: the add-in can read no settings
    // and save none. It says so once, naming the file and what stands there,
    // asks none of a first start's questions, whose answers it could not
    // keep, and the session goes on to run the script (exit code 2 at its end).
    fs::create_directories(m_home / "C/Program Files/Quorvix/qrnusr.ini");
    const std::string script = "-e 'open examples/Orders' -e modules";
    const std::string said =
        "vbehost: start-up: the add-in reported 75: The INI file cannot be read or written: C:\\Program "
        "Files\\Quorvix\\qrnusr.ini is a folder, not a file. Its settings keep their defaults. | Vx_IniFile.ReadData\n";
    auto r = run(script);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, said);
    EXPECT_NE(r.out.find("basOrders"), std::string::npos) << r.out;
    // The folder is the user's: it stays, and the next start says so again.
    EXPECT_TRUE(fs::is_directory(m_home / "C/Program Files/Quorvix/qrnusr.ini"));
    r = run(script);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, said);
}

}  // namespace
