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

// The script lines that write a new fragment through the Fragment Editor's
// Save As, its dialogs answered by `answers`.
std::string fragmentSavedAs(const std::string& answers) {
    return "caret basOrders 44 5\n"
           "dialog frmFragments\n"
           "  click cmdNew\n"
           "  close\n"
           "dialog frmFragmentEditor\n"
           "  set txtContent \"' a fragment\"\n"
           "  click cmdSave\n"
           "  close\n" +
           answers + "click \"Quorvan/Insert Fragme&nt...\"\n";
}

TEST_F(DriveBoundsScript, TheAddinWritesNothingOutsideTheDrive) {
    ASSERT_NO_FATAL_FAILURE(registerAddin());
    // Export File: the Save As dialog finds no such folder and says so, as
    // Windows' does; the module goes nowhere.
    auto r = runScript(std::string(kFirstStart) +
                       "open examples/Orders\n"
                       "caret basText 1 1\n"
                       "answer save \"C:\\...\\...\\exported.bas\"\n"
                       "answer msgbox ok \"Path does not exist.\"\n"
                       "answer save cancel\n"
                       "click \"Quorvan/&Quorvan/Export File...\"\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(beside(), "");

    // The Fragment Editor's Save As of a new fragment.
    r = runScript("open examples/Orders\n" + fragmentSavedAs("answer save \"C:\\....\\.. .\\fragment.bas\"\n"
                                                             "answer msgbox ok \"Path does not exist.\"\n"
                                                             "answer save cancel\n"));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(beside(), "");

    // A Linux path answered to the Fragment Editor's Save As is refused
    // naming the dialog by the title it shows, Windows' own "Save As".
    r = runScript("open examples/Orders\n" + fragmentSavedAs("answer save /tmp/fragment.bas\n"));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("the save dialog \"Save As\" takes a Windows path of the session, not /tmp/fragment.bas"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(beside(), "");
}

// Windows makes no file or folder of a device's name (with an extension or
// without) and none past MAX_PATH: Export File, the Fragment Editor's Save
// As and `save` refuse them in words and make nothing. (A name past MAX_PATH
// does not fit the Save As dialog's buffer: the dialog fails before it.)
TEST_F(DriveBoundsScript, NamesWindowsRefusesAreRefusedInWords) {
    ASSERT_NO_FATAL_FAILURE(registerAddin());
    const std::string deep = "C:\\" + std::string(120, 'd') + "\\" + std::string(120, 'e');
    const struct {
        const char* what;
        std::string script;
        std::string says;
    } cases[] = {
        {"Export File to a printer port",
         "caret basText 1 1\nanswer save C:\\lpt1\nclick \"Quorvan/&Quorvan/Export File...\"\n",
         "the add-in reported 52: Bad file name or number: 'C:\\lpt1.bas' | basCommands.ExportFile"},
        {"Export File to the console with an extension",
         "caret clsOrder 1 1\nanswer save C:\\CON.cls\nclick \"Quorvan/&Quorvan/Export File...\"\n",
         "the add-in reported 52: Bad file name or number: 'C:\\CON.cls' | basCommands.ExportFile"},
        {"the Fragment Editor's Save As",
         "caret basOrders 44 5\n"
         "dialog frmFragments\n"
         "  set tvFiles Fragments\\Strings\n"
         "  click cmdNew\n"
         "  close\n"
         "dialog frmFragmentEditor\n"
         "  set txtContent \"' a fragment\"\n"
         "  click cmdSave\n"
         "  close\n"
         "answer save aux\n"
         "click \"Quorvan/Insert Fragme&nt...\"\n",
         "the add-in reported 52: Bad file name or number: 'C:\\Program Files\\Quorvix\\vbcode\\Fragments\\Strings\\"
         "aux.bas' | frmFragmentEditor.cmdSave_Click"},
        {"save", "save C:\\NUL\\x\n", "no folder C:\\NUL\\x can be made (error 52: Bad file name or number)"},
        {"save past MAX_PATH", "save \"" + deep + "\\" + std::string(30, 'f') + "\"\n",
         "no folder " + deep + "\\" + std::string(30, 'f') + " can be made (error 52: Bad file name or number)"},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = runScript(std::string(first ? kFirstStart : "") + "open examples/Orders\n" + c.script);
        first = false;
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // Nothing of the refused names was made on drive C:.
        for (const auto& e : fs::recursive_directory_iterator(m_home / "C")) {
            const std::string name = e.path().filename().string();
            const std::string stem = name.substr(0, name.find('.'));
            for (const char* device : {"lpt1", "CON", "aux", "NUL"}) EXPECT_NE(stem, device) << e.path();
            EXPECT_LE(e.path().lexically_relative(m_home / "C").string().size(), 256u) << e.path();
        }
    }
}

// Every path Windows takes (up to 259 characters) is taken by Export File and
// the Fragment Editor's Save As: the scratch files they write through never
// make a path too long that the user's own is not. A path of 260 characters
// is refused in words that name it whole.
TEST_F(DriveBoundsScript, PathsUpToMaxPathAreWrittenAndLongerOnesRefusedWhole) {
    ASSERT_NO_FATAL_FAILURE(registerAddin());
    const std::string d(120, 'd'), e(100, 'e');
    fs::create_directories(m_home / "C" / d / e);
    const std::string folder = "C:\\" + d + "\\" + e + "\\";  // 225 characters
    const auto pathOf = [&](std::size_t length, char fill) {
        return folder + std::string(length - folder.size() - 4, fill) + ".bas";
    };
    const auto onDisk = [&](const std::string& path) { return m_home / "C" / d / e / path.substr(folder.size()); };
    bool first = true;
    for (std::size_t length = 249; length <= 260; ++length) {
        SCOPED_TRACE(length);
        const std::string exported = pathOf(length, 'x');
        const std::string saved = pathOf(length, 'y');
        const auto r = runScript(std::string(first ? kFirstStart : "") +
                                 "open examples/Orders\n"
                                 "caret basText 1 1\n"
                                 "answer save \"" +
                                 exported +
                                 "\"\n"
                                 "click \"Quorvan/&Quorvan/Export File...\"\n" +
                                 fragmentSavedAs("answer save \"" + saved + "\"\n"));
        first = false;
        if (length <= 259) {
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_TRUE(fs::exists(onDisk(exported)));
            EXPECT_TRUE(fs::exists(onDisk(saved)));
        } else {
            EXPECT_EQ(r.code, 1);
            EXPECT_NE(r.err.find("the add-in reported 52: Bad file name or number: '" + exported +
                                 "' | basCommands.ExportFile"),
                      std::string::npos)
                << r.err;
        }
        // Nothing but the files asked for: no scratch file or folder stays.
        for (const auto& entry : fs::directory_iterator(m_home / "C" / d / e)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name.find_first_not_of('x') == name.size() - 4 ||
                        name.find_first_not_of('y') == name.size() - 4)
                << name;
        }
    }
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
