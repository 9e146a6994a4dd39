// A path whose components are dots climbs nowhere: a file named beside the
// session's home folder through "C:\...\...\x" (or "....", ".. .", ". .") is
// neither written nor read by the users of paths a script reaches: the
// add-in's Export File, the Fragment Editor's Save As, `saveastext` and `cat`.
// Drive C: is <home>/C, and <home> lies in the test's folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/host/VbehostProcess.h"

namespace fs = std::filesystem;

namespace {

class DriveBoundsScript : public qvtest::VbehostProcess {
protected:
    // What lies in the test's folder beside the home folder (which a path
    // climbing two levels above drive C: would name).
    std::string beside() {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir))
            if (e.path() != m_home && e.path().extension() != ".vbh" && e.path().filename() != "stderr.txt")
                names.insert(e.path().filename().string());
        std::string out;
        for (const auto& n : names) out += n + "\n";
        return out;
    }
};

TEST_F(DriveBoundsScript, TheAddinWritesNothingOutsideTheDrive) {
    ASSERT_EQ(run(std::string("register '") + QV_BIN_DIR + "/Quorvix.so'").code, 0);
    // Export File: the module goes nowhere, and the add-in says why.
    auto r = runScript(std::string(kFirstStart) +
                       "open examples/Orders\n"
                       "caret basText 1 1\n"
                       "answer save \"C:\\...\\...\\exported.bas\"\n"
                       "click \"Quorvan/&Quorvan/Export File...\"\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("the add-in reported 76: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("basCommands.ExportFile"), std::string::npos) << r.err;
    EXPECT_EQ(beside(), "");

    // The Fragment Editor's Save As of a new fragment.
    r = runScript(
        "open examples/Orders\n"
        "caret basOrders 44 5\n"
        "dialog frmFragments\n"
        "  click cmdNew\n"
        "  close\n"
        "dialog frmFragmentEditor\n"
        "  set txtContent \"' a fragment\"\n"
        "  click cmdSave\n"
        "  close\n"
        "answer save \"C:\\....\\.. .\\fragment.bas\"\n"
        "click \"Quorvan/Insert Fragme&nt...\"\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("frmFragmentEditor.cmdSave_Click"), std::string::npos) << r.err;
    EXPECT_EQ(beside(), "");
}

TEST_F(DriveBoundsScript, TheScriptReadsAndWritesNothingOutsideTheDrive) {
    std::ofstream(m_dir / "secret.txt") << "secret\n";
    // cat
    for (const char* path : {"C:\\...\\...\\secret.txt", "C:\\. .\\....\\....\\secret.txt"}) {
        const auto r = run(std::string("-e 'cat \"") + path + "\"'");
        EXPECT_EQ(r.code, 1) << path;
        EXPECT_EQ(r.out, "") << path;
        EXPECT_NE(r.err.find(std::string("no file ") + path), std::string::npos) << r.err;
    }
    // saveastext, Access's SaveAsText of a form
    fs::copy_file(fs::path(QV_SOURCE_DIR) / "examples" / "Shop.sqlite", m_dir / "Shop.sqlite");
    const auto r = run("--host access '" + (m_dir / "Shop.sqlite").string() +
                       "' -e 'saveastext form frmOrders \"C:\\.. .\\...\\frmOrders.txt\"'");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("frmOrders.txt"), std::string::npos) << r.err;
    EXPECT_EQ(beside(), "Shop.sqlite\nsecret.txt\n");
}

}  // namespace
