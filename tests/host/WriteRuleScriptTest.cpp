// Every write, replace and remove of a session keeps the platform's one rule,
// whichever door it goes through: vbehost's own (`testmode`, `register`,
// `unregister`) as the add-in's and the stand-ins'. A file in use is written
// by none of its names (a link, a second hard link), a read-only file is
// read-only by whatever path reaches it, a library's Windows name is
// translated only where the library is loaded, and nothing is made or
// changed where a link off the drives leads.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "tests/host/VbehostProcess.h"

namespace fs = std::filesystem;

namespace {

class WriteRuleScript : public qvtest::AccessDatabaseSession {
protected:
    fs::path addinFolder() const { return m_home / "C" / "Program Files" / "Quorvix"; }
    // Marks files with attributes as SetAttr keeps them (1 read-only, 2 hidden).
    void attributes(const std::string& lines) { std::ofstream(m_home / "attributes.txt") << lines; }
    static std::string marked(int attribute, const fs::path& file) {
        return std::to_string(attribute) + "\t" + file.string() + "\n";
    }
    std::string registryText() { return fileText(m_home / "registry.reg"); }
};

// The script lines of the Fragment Editor's Save As of a new fragment to
// `file`, answering Yes where the dialog asks to replace one.
std::string fragmentSavedAs(const std::string& file, bool replacing) {
    return "caret basOrders 44 5\n"
           "dialog frmFragments\n"
           "  set tvFiles Fragments\\Strings\n"
           "  click cmdNew\n"
           "  close\n"
           "dialog frmFragmentEditor\n"
           "  set txtContent \"' mine\"\n"
           "  click cmdSave\n"
           "  close\n"
           "answer save \"" +
           file + "\"\n" + (replacing ? "answer msgbox yes \"already exists.\"\n" : "") +
           "click \"Quorvan/Insert Fragme&nt...\"\n";
}

// Export File of basText to `file`, answering Yes to the replace.
std::string exportedTo(const std::string& file) {
    return "caret basText 1 1\nanswer save \"" + file +
           "\"\nanswer msgbox yes \"already exists.\"\nclick \"Quorvan/&Quorvan/Export File...\"\n";
}

// `testmode on` writes testing.txt and `testmode off` removes it by the
// rule: through a link or a second hard link to the open database, or a link
// to the loaded library, the file in use keeps its bytes ("Permission
// denied", 70), and a read-only testing.txt is not removed (75).
TEST_F(WriteRuleScript, TestmodeWritesAndRemovesByTheRule) {
    ASSERT_NO_FATAL_FAILURE(install());
    const fs::path testing = addinFolder() / "testing.txt";
    const std::string access = "--host access 'C:\\db\\Shop.sqlite' ";
    const std::string inUse = "error 70: Permission denied: 'C:\\Program Files\\Quorvix\\testing.txt'";
    const struct {
        const char* what;
        std::function<void()> make;
        std::string host;
        fs::path kept;
    } cases[] = {
        {"a link to the open database", [&] { fs::create_symlink(database(), testing); }, access, database()},
        {"a second hard link of the open database", [&] { fs::create_hard_link(database(), testing); }, access,
         database()},
        {"a link to the loaded library", [&] { fs::create_symlink(addinFolder() / "Quorvix.so", testing); }, "",
         addinFolder() / "Quorvix.so"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(testing);
        c.make();
        const std::string before = fileText(c.kept);
        // After the first line the add-in is connected, its library loaded.
        const auto r = run(c.host + "--script '" + writeScript("open examples/Orders\ntestmode on\n").string() + "'");
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_NE(r.err.find(inUse), std::string::npos) << r.err;
        EXPECT_TRUE(fileText(c.kept) == before);  // byte for byte
    }
    // The add-in still starts, and the database opens as it was.
    fs::remove(testing);
    auto r = run(access + "-e host");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("  AllForms: 1\n    frmOrders (HasModule)\n"), std::string::npos) << r.out;

    // A read-only testing.txt is not removed.
    ASSERT_EQ(run("-e 'testmode on'").code, 0);
    ASSERT_TRUE(fs::is_regular_file(testing));
    attributes(marked(1, testing));
    r = run("-e 'testmode off'");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("error 75: Path/File access error: 'C:\\Program Files\\Quorvix\\testing.txt'"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(testing));
    attributes("");
    EXPECT_EQ(run("-e 'testmode off'").code, 0);
    EXPECT_FALSE(fs::exists(testing));
}

// A file named "<name>.dll" that is to be written is that file: SaveAsText
// and the Fragment Editor's Save As write it beside the library "<name>.so",
// which keeps its bytes. The library is still found by its Windows name
// where it is loaded: the Excel picker's enumerator, Tabrimel.dll.
TEST_F(WriteRuleScript, ALibrarysWindowsNameIsTranslatedOnlyWhereItIsLoaded) {
    ASSERT_NO_FATAL_FAILURE(install());
    fs::create_directories(m_home / "C" / "x");
    std::ofstream(m_home / "C" / "x" / "foo.so", std::ios::binary) << "a library";
    std::ofstream(m_home / "C" / "x" / "bar.so", std::ios::binary) << "a library";
    auto r = run("--host access 'C:\\db\\Shop.sqlite' -e 'saveastext form frmOrders \"C:\\x\\foo.dll\"'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(fileText(m_home / "C" / "x" / "foo.so"), "a library");
    EXPECT_GT(fs::file_size(m_home / "C" / "x" / "foo.dll"), 0u);

    r = runScript("open examples/Orders\n" + fragmentSavedAs("C:\\x\\bar.dll", false));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(fileText(m_home / "C" / "x" / "bar.so"), "a library");
    EXPECT_NE(fileText(m_home / "C" / "x" / "bar.dll").find("' mine"), std::string::npos);
    EXPECT_EQ(fileText(addinFolder() / "Tabrimel.so").substr(1, 3), "ELF");
}

// Through a link to a folder of the drives (C:\lk\up leads to C:\), a
// read-only file is as read-only as by its own path: `saveastext`, Export
// File, the Fragment Editor's Save As and `save` leave it as it was, and a
// read-only settings file reached through a link keeps its bytes.
TEST_F(WriteRuleScript, AttributesAreThoseOfTheFileALinkLeadsTo) {
    ASSERT_NO_FATAL_FAILURE(install());
    const fs::path c = m_home / "C";
    fs::create_directories(c / "lk");
    fs::create_directory_symlink(c, c / "lk" / "up");
    std::ofstream(c / "ro.bas", std::ios::binary) << "the user's own";
    // A project saved to C:\p, its module file read-only afterwards.
    ASSERT_EQ(run("-e 'open examples/Orders' -e 'save C:\\p'").code, 0);
    const fs::path module = c / "p" / "basText.bas";
    const std::string moduleText = fileText(module);
    attributes(marked(1, c / "ro.bas") + marked(1, module));
    const struct {
        const char* what;
        std::string host;
        std::string script;
        std::string says;
        int code = 1;  // the run's exit code
    } doors[] = {
        {"saveastext", "--host access 'C:\\db\\Shop.sqlite' ", "saveastext form frmOrders C:\\lk\\up\\ro.bas\n",
         "error 2302: Microsoft Access can't save the output data to the file you've selected. (Path/File access "
         "error: 'C:\\lk\\up\\ro.bas')"},
        {"Export File", "", "open examples/Orders\n" + exportedTo("C:\\lk\\up\\ro.bas"),
         "the add-in reported 75: Path/File access error: 'C:\\lk\\up\\ro.bas' is read-only | "
         "basCommands.ExportFile"},
        {"the Fragment Editor's Save As", "", "open examples/Orders\n" + fragmentSavedAs("C:\\lk\\up\\ro.bas", true),
         "the add-in reported 75: Path/File access error: 'C:\\lk\\up\\ro.bas' is read-only | "
         "frmFragmentEditor.cmdSave_Click"},
        // The project opened through the link: its module file written
        // over (a module renamed keeps its file).
        {"save", "", "open C:\\lk\\up\\p\nrename basText bastext\nsave\n",
         "error 75: Path/File access error: 'C:\\lk\\up\\p\\basText.bas'"},
        // (A module its read-only file cannot take is saved to a file of
        // its new name beside it: the save completes, saying which file it
        // left and why.)
        {"a rename", "", "open C:\\lk\\up\\p\nrename basText basOther\nsave\n",
         "saved, leaving Path/File access error: 'C:\\lk\\up\\p\\basText.bas': basOther is saved to "
         "'C:\\lk\\up\\p\\basOther.bas' beside it",
         0},
    };
    for (const auto& door : doors) {
        SCOPED_TRACE(door.what);
        const auto r = run(door.host + "--script '" + writeScript(door.script).string() + "'");
        EXPECT_EQ(r.code, door.code) << r.err;
        EXPECT_NE(r.err.find(door.says), std::string::npos) << r.err;
        EXPECT_EQ(fileText(c / "ro.bas"), "the user's own");
        EXPECT_EQ(fileText(module), moduleText);
    }

    // A read-only settings file reached through a link keeps its bytes.
    const fs::path tp = addinFolder() / "qrntp.ini";
    fs::create_directories(c / "kept");
    fs::rename(tp, c / "kept" / "qrntp.ini");
    fs::create_symlink(c / "kept" / "qrntp.ini", tp);
    attributes(marked(1, c / "kept" / "qrntp.ini"));
    const std::string prefixes = fileText(c / "kept" / "qrntp.ini");
    const auto r = runScript(
        "dialog frmSettings\n"
        "  set tabOptions 3\n"
        "  set txtPrefixModule mm\n"
        "  click cmdOK\n"
        "answer msgbox ok \"is read-only\"\n"
        "click \"Quorvan/Hel&p/&Settings...\"\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(fileText(c / "kept" / "qrntp.ini"), prefixes);
    EXPECT_TRUE(fs::is_symlink(tp));
}

// A read-only file is read-only by a second hard link of it too (C:\\h.bas
// linked to a read-only C:\\ro.bas): `saveastext` and Export File refuse
// it, and the file keeps its bytes by both names.
TEST_F(WriteRuleScript, AReadOnlyFileIsReadOnlyByASecondHardLink) {
    ASSERT_NO_FATAL_FAILURE(install());
    const fs::path c = m_home / "C";
    std::ofstream(c / "ro.bas", std::ios::binary) << "the user's own";
    fs::create_hard_link(c / "ro.bas", c / "h.bas");
    attributes(marked(1, c / "ro.bas"));
    const struct {
        const char* what;
        std::string host;
        std::string script;
        std::string says;
        int code = 1;  // the run's exit code
    } doors[] = {
        {"saveastext", "--host access 'C:\\db\\Shop.sqlite' ", "saveastext form frmOrders C:\\h.bas\n",
         "error 2302: Microsoft Access can't save the output data to the file you've selected. (Path/File access "
         "error: 'C:\\h.bas')"},
        {"Export File", "", "open examples/Orders\n" + exportedTo("C:\\h.bas"),
         "the add-in reported 75: Path/File access error: 'C:\\h.bas' is read-only | basCommands.ExportFile"},
    };
    for (const auto& door : doors) {
        SCOPED_TRACE(door.what);
        const auto r = run(door.host + "--script '" + writeScript(door.script).string() + "'");
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_NE(r.err.find(door.says), std::string::npos) << r.err;
        EXPECT_EQ(fileText(c / "h.bas"), "the user's own");
        EXPECT_TRUE(fs::equivalent(c / "h.bas", c / "ro.bas"));
    }
}

// The session's temporary folder a link off the drives: the HTML view and
// a class built with its collection class are refused naming the folder,
// and the folder the link leads to keeps its mode and gets no file.
TEST_F(WriteRuleScript, ATemporaryFolderLinkedOffTheDrivesIsRefused) {
    ASSERT_NO_FATAL_FAILURE(install());
    const fs::path outside = m_dir / "outside";
    fs::create_directories(outside);
    fs::permissions(outside, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    const fs::path temp = m_home / "C" / "Users" / "User" / "AppData" / "Local" / "Temp";
    fs::remove_all(temp);
    fs::create_directories(temp.parent_path());
    fs::create_directory_symlink(outside, temp);
    const struct {
        const char* what;
        std::string script;
    } doors[] = {
        {"the HTML view", "open examples/Orders\nadvance 600\nexplorer Orders/basText \"Con&vert to HTML\"\n"},
        {"a class with its collection class",
         "open examples/Orders\nbuild class Name=clsCustomer MakeCollectionClass=True "
         "CollectionClassName=clsCustomers\n"},
    };
    for (const auto& door : doors) {
        SCOPED_TRACE(door.what);
        const auto r = runScript(door.script);
        EXPECT_NE(r.code, 0) << r.err;
        EXPECT_NE(r.err.find("76: Path not found: 'C:\\Users\\User\\AppData\\Local\\Temp'"), std::string::npos)
            << r.err;
        EXPECT_EQ(fs::status(outside).permissions() & fs::perms::all,
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                      fs::perms::others_exec);
        EXPECT_TRUE(fs::is_empty(outside));
    }
}

// `register` checks every installed copy it is to write before it writes
// one: an enumerator's copy read-only, hidden or a link off the drives
// leaves the add-in and the other enumerator as they were installed, and
// registers nothing. `unregister` with one library missing unregisters the
// others and names the one it could not.
TEST_F(WriteRuleScript, RegisterInstallsAllOrNothingAndUnregisterGoesThroughEvery) {
    const std::string addin = std::string(QV_BIN_DIR) + "/Quorvix.so";
    ASSERT_EQ(run("register '" + addin + "'").code, 0);
    const fs::path folder = addinFolder();
    ASSERT_TRUE(fs::exists(folder / "Tabrimel.so"));
    ASSERT_TRUE(fs::exists(folder / "Dravelin.so"));
    const fs::path elsewhere = m_dir / "elsewhere.so";
    const struct {
        const char* what;
        std::function<void()> make;
        std::string says;
    } cases[] = {
        {"read-only", [&] { attributes(marked(1, folder / "Tabrimel.so")); },
         "error 75: Path/File access error: 'C:\\Program Files\\Quorvix\\Tabrimel.so'"},
        {"hidden", [&] { attributes(marked(2, folder / "Tabrimel.so")); },
         "error 75: Path/File access error: 'C:\\Program Files\\Quorvix\\Tabrimel.so'"},
        {"a link off the drives",
         [&] {
             attributes("");
             std::ofstream(elsewhere, std::ios::binary) << "elsewhere";
             fs::remove(folder / "Tabrimel.so");
             fs::create_symlink(elsewhere, folder / "Tabrimel.so");
         },
         "error 76: Path not found: 'C:\\Program Files\\Quorvix\\Tabrimel.so'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(folder / "Quorvix.so", std::ios::binary) << "the add-in as installed";
        std::ofstream(folder / "Dravelin.so", std::ios::binary) << "the enumerator as installed";
        c.make();
        const std::string registry = registryText();
        const auto r = run("register '" + addin + "'");
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "vbehost: not registered: " + c.says + "\n");
        EXPECT_EQ(fileText(folder / "Quorvix.so"), "the add-in as installed");
        EXPECT_EQ(fileText(folder / "Dravelin.so"), "the enumerator as installed");
        EXPECT_EQ(registryText(), registry);
    }
    EXPECT_EQ(fileText(elsewhere), "elsewhere");

    // Installed again whole; then one enumerator's copy goes missing.
    fs::remove(folder / "Tabrimel.so");
    ASSERT_EQ(run("register '" + addin + "'").code, 0);
    fs::remove(folder / "Tabrimel.so");
    const auto r = run("unregister '" + addin + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "vbehost: not unregistered: no library C:\\Program Files\\Quorvix\\Tabrimel.so\n");
    EXPECT_EQ(r.out,
              "unregistered C:\\Program Files\\Quorvix\\Quorvix.so\n"
              "unregistered C:\\Program Files\\Quorvix\\Dravelin.so\n");
    const std::string registry = registryText();
    EXPECT_EQ(registry.find("Dravelin"), std::string::npos) << registry;
    EXPECT_EQ(registry.find("Quorvix.Connect"), std::string::npos) << registry;
}

}  // namespace
