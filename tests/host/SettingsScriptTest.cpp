// The Settings dialog in a vbehost script, as a user drives it: the first
// start's dialog filled on three tabs and applied, the INI files it wrote,
// the dialog opened again from the menu showing what was stored, and the
// `form` and `cat` commands that show them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/host/VbehostProcess.h"
#include "tests/support/Golden.h"

namespace fs = std::filesystem;

namespace {

class SettingsScript : public qvtest::RegisteredAddin {};

TEST_F(SettingsScript, AppliedAtTheFirstStartAndShownAgainFromTheMenu) {
    const auto r = runScript(
        "answer msgbox ok\n"
        "dialog frmSettings\n"
        "  set txtDeveloper \"Ann Smith\"\n"
        "  set tabOptions 1\n"
        "  set cboDefaultErrorHandle \"Message Box\"\n"
        "  set tabOptions 9\n"
        "  tick chkIncludeComment 1\n"
        "  set tabOptions 3\n"
        "  set txtPrefixModule M\n"
        "  form\n"
        "  click cmdApply\n"
        "  click cmdOK\n"
        "open examples/Orders\n"
        "cat \"C:\\Program Files\\Quorvix\\qrntp.ini\"\n"
        "dialog frmSettings\n"
        "  form\n"
        "  set tabOptions 9\n"
        "  form\n"
        "  click cmdCancel\n"
        "click \"Quorvan/Hel&p/&Settings...\"\n"
        "cat \"C:\\Program Files\\Quorvix\\qrnusr.ini\"\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    qvtest::expectGolden(r.out, "tests/golden/host/settings_dialog.expected.txt");
}

// A label the add-in would write as "On Error GoTo 1 bad", or a type-prefix
// line without "=", is refused at OK: a message says why, and the dialog
// stays open on the tab with the text, storing nothing until it is mended.
TEST_F(SettingsScript, WhatCannotBeWrittenKeepsTheDialogOpenOnItsTab) {
    const auto r = runScript(
        "answer msgbox ok\n"
        "answer msgbox ok \"ErrorHandler \"\n"
        "answer msgbox ok \"Type Prefixes, line 2\"\n"
        "dialog frmSettings\n"
        "  set txtDeveloper Tester\n"
        "  set tabOptions 1\n"
        "  set txtErrorHandler \"1 bad\"\n"
        "  set tabOptions 3\n"
        "  set txtTypePrefix \"String Prefix = str\"\n"
        "  key txtTypePrefix Enter\n"
        "  key txtTypePrefix x\n"
        "  set tabOptions 0\n"
        "  click cmdOK\n"
        "  form\n"
        "  set txtErrorHandler Fails\n"
        "  click cmdOK\n"
        "  form\n"
        "  set txtTypePrefix \"String Prefix = s\"\n"
        "  click cmdOK\n"
        "cat \"C:\\Program Files\\Quorvix\\qrnusr.ini\"\n"
        "cat \"C:\\Program Files\\Quorvix\\qrntp.ini\"\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             "Settings\n  tabOptions SSTab tab 1 \"Error Handling\"",
             "    txtErrorHandler TextBox \"1 bad\"\n",
             "Settings\n  tabOptions SSTab tab 3 \"Prefixes\"",
             "    txtTypePrefix TextBox \"String Prefix = str\\nx\"\n",
             "\nErrorHandler=Fails\n",
             "\n[Prefix]\nString Prefix=s\n",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
}

// The base and library folders may lie below the add-in's folder without a
// leading "\": the dialog stores them as typed, and a start makes the code
// folders there. A base folder stored where this machine cannot reach now
// (a share) is said at each start, naming the key and the file, and kept in
// the file; one past what Windows takes is said once and its default written
// back: the start after that is clean.
TEST_F(SettingsScript, TheBaseFolderIsTakenWhereverItCanBe) {
    const auto first = runScript(
        "answer msgbox ok\n"
        "dialog frmSettings\n"
        "  set txtDeveloper Tester\n"
        "  set tabOptions 2\n"
        "  set txtBaseFolder MyCode\n"
        "  set txtLibraryFolder MyCode\\Library\n"
        "  click cmdOK\n"
        "open examples/Orders\n");
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.err, "");
    const fs::path usr = m_home / "C/Program Files/Quorvix/qrnusr.ini";
    std::string text = fileText(usr);
    const auto at = text.find("\r\nBase Folder=MyCode\r\n");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_NE(text.find("\r\nLibrary Folder=MyCode\\Library\r\n"), std::string::npos) << text;
    // The next start makes the code folders there.
    const auto next = runScript("open examples/Orders\n");
    EXPECT_EQ(next.code, 0) << next.err;
    EXPECT_EQ(next.err, "");
    EXPECT_TRUE(fs::is_directory(m_home / "C/Program Files/Quorvix/MyCode/Fragments/ErrorHandlers"));

    text.replace(at, std::string("\r\nBase Folder=MyCode").size(), "\r\nBase Folder=\\\\srv\\share\\code\\");
    std::ofstream(usr, std::ios::binary) << text;
    const auto damaged = runScript("open examples/Orders\n");
    EXPECT_NE(damaged.code, 0);
    EXPECT_NE(damaged.err.find("The value \"Base Folder\" in section [File Locations] of C:\\Program "
                               "Files\\Quorvix\\qrnusr.ini holds \"\\\\srv\\share\\code\\\""),
              std::string::npos)
        << damaged.err;
    EXPECT_EQ(damaged.err.find("52:"), std::string::npos) << damaged.err;
    // A share away may be back another day: the file keeps it, and each
    // session goes with the default folder and says so once.
    EXPECT_EQ(fileText(usr), text);
    EXPECT_FALSE(fs::exists(m_home / "C/Program Files/Quorvix/qrnusr (damaged).ini"));
    const auto again = runScript("open examples/Orders\n");
    EXPECT_EQ(again.code, 2) << again.err;
    EXPECT_NE(again.err.find("holds \"\\\\srv\\share\\code\\\""), std::string::npos) << again.err;
    EXPECT_EQ(fileText(usr), text);

    // A path past what Windows takes can never be one: mended once.
    const std::string tooLong = "C:\\" + std::string(300, 'b') + "\\";
    const auto share = text.find("\r\nBase Folder=");
    text.replace(share, text.find("\r\n", share + 2) - share, "\r\nBase Folder=" + tooLong);
    std::ofstream(usr, std::ios::binary) << text;
    const auto mended = runScript("open examples/Orders\n");
    EXPECT_EQ(mended.code, 2) << mended.err;
    EXPECT_NE(fileText(usr).find("\r\nBase Folder=\\vbcode\\\r\n"), std::string::npos);
    const auto clean = runScript("open examples/Orders\n");
    EXPECT_EQ(clean.code, 0) << clean.err;
    EXPECT_EQ(clean.err, "");
}

TEST_F(SettingsScript, FormPrintsALoadedFormAndCatAFile) {
    // In test mode the Settings command opens the dialog modeless: it stays
    // loaded for `form` to print.
    std::ofstream(m_home / "C/Program Files/Quorvix/testing.txt");
    // With the developer's name given at the first start, later starts ask nothing.
    auto r = runScript(
        "answer msgbox ok\n"
        "dialog frmSettings\n"
        "  set txtDeveloper Ann\n"
        "  click cmdOK\n"
        "open examples/Orders\n"
        "click \"Quorvan/Hel&p/&Settings...\"\n"
        "form frmSettings\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(
        r.out.rfind("Settings\n  tabOptions SSTab tab 0 \"Developer\" of \"Developer\" | \"Error Handling\" | ", 0), 0u)
        << r.out;
    EXPECT_NE(r.out.find("\n    txtDeveloper TextBox \"Ann\"\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n  cmdApply CommandButton \"&Apply\" disabled\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("txtPrefixModule"), std::string::npos) << r.out;  // on another tab

    const struct {
        const char* script;
        const char* message;
    } bad[] = {
        {"form frmNothing\n", "script.vbh:1: no form frmNothing is loaded"},
        {"cat \"C:\\nothing.txt\"\n", "script.vbh:1: no file C:\\nothing.txt"},
        {"cat \"C:\\Program Files\"\n", "script.vbh:1: C:\\Program Files is a folder"},
        {"dialog frmSettings\n  form now\n", "script.vbh:2: 'form' takes 0 argument(s)"},
    };
    for (const auto& c : bad) {
        r = runScript(c.script);
        EXPECT_EQ(r.code, 1) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << "\n" << r.err;
    }
}

// A settings file marked read-only is read and never written: a value the
// add-in cannot take is said with the default it uses, the file is said
// once a session to be read-only (naming it and what is not stored), no
// copy of it is made, a key missing there asks no first-start question, and
// Apply says which file kept its old values while the other is stored.
TEST_F(SettingsScript, AReadOnlySettingsFileIsSaidOnceAndNeverCopied) {
    const auto first = runScript(kFirstStart);
    ASSERT_EQ(first.code, 0) << first.err;
    const fs::path folder = m_home / "C/Program Files/Quorvix";
    const fs::path usr = folder / "qrnusr.ini";
    const fs::path tp = folder / "qrntp.ini";
    const std::string original = fileText(usr);
    std::string text = original;
    const auto hourglass = text.find("Add Hourglass Method=0");
    ASSERT_NE(hourglass, std::string::npos) << text;
    text.replace(hourglass, std::string("Add Hourglass Method=0").size(), "Add Hourglass Method=abc");
    const auto comment = text.find("Include Comment=0\r\n");
    ASSERT_NE(comment, std::string::npos) << text;
    text.erase(comment, std::string("Include Comment=0\r\n").size());
    std::ofstream(usr, std::ios::binary) << text;
    std::ofstream(m_home / "attributes.txt") << "1\t" << usr.string() << "\n";

    // Two sessions of two starts each (the Settings dialog's Apply loads
    // again): each session says the file once; nothing is written or copied.
    for (int session = 0; session < 2; ++session) {
        const auto r = runScript(
            "open examples/Orders\n"
            "dialog frmSettings\n"
            "  set txtInitials TT\n"
            "  click cmdOK\n"
            "answer msgbox ok \"is read-only: Initials keeps its old value there\"\n"
            "click \"Quorvan/Hel&p/&Settings...\"\n");
        EXPECT_EQ(r.code, 2) << r.err;
        const std::string said =
            "The settings file C:\\Program Files\\Quorvix\\qrnusr.ini is read-only: the add-in "
            "writes nothing into it and keeps no copy of it. Not stored there, used in this "
            "session only: \"Add Hourglass Method\" of [Method Builder] (its default in place "
            "of \"abc\"); \"Include Comment\" of [Lines Of Code Builder] (not there: its "
            "default).";
        const auto at = r.err.find(said);
        EXPECT_NE(at, std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(said, at + 1), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("holds \"abc\", which is no yes/no value; its default \"0\" is used instead."),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.err.find("The default is written there"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("Unable to save"), std::string::npos) << r.err;
        EXPECT_EQ(fileText(usr), text);
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    }

    // Only the prefix standards file read-only: Apply stores the developer's
    // file and says which file kept its values.
    std::ofstream(usr, std::ios::binary) << original;
    std::ofstream(m_home / "attributes.txt") << "1\t" << tp.string() << "\n";
    const std::string prefixes = fileText(tp);
    const auto r = runScript(
        "dialog frmSettings\n"
        "  set txtOrganization Acme\n"
        "  set tabOptions 3\n"
        "  set txtPrefixModule mm\n"
        "  click cmdOK\n"
        "answer msgbox ok \"The settings file C:\\Program Files\\Quorvix\\qrntp.ini is read-only: Prefix Module "
        "keeps its old value there. Nothing was written into it.\"\n"
        "click \"Quorvan/Hel&p/&Settings...\"\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(fileText(tp), prefixes);
    EXPECT_NE(fileText(usr).find("\r\nOrganization=Acme\r\n"), std::string::npos) << fileText(usr);
}

// What start-up reads and takes without a word, keeps in the file while it
// goes without it, or mends, is stored again unchanged by an Apply of an
// unrelated change: a folder of characters the code page lacks, an error
// handler whose template is not there, type-prefix lines whose fifth prefix
// is never read, and the type-prefix line start-up mends.
TEST_F(SettingsScript, WhatStartUpTookKeptOrMendedPassesApply) {
    const auto first = runScript(kFirstStart);
    ASSERT_EQ(first.code, 0) << first.err;
    const fs::path folder = m_home / "C/Program Files/Quorvix";
    const fs::path usr = folder / "qrnusr.ini";
    const fs::path tp = folder / "qrntp.ini";
    const std::string original = fileText(usr);
    std::string text = original;
    const auto swap = [&](std::string& in, const std::string& from, const std::string& to) {
        const auto at = in.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        in.replace(at, from.size(), to);
    };
    swap(text, "Library Folder=\\vbcode\\Library\\", "Library Folder=D\xC3\xA1na \xE2\x9C\x93");
    swap(text, "Default Error Handle=On Error GoTo HandleError", "Default Error Handle=Gone Handler");
    std::ofstream(usr, std::ios::binary) << text;
    std::string prefixes = fileText(tp);
    swap(prefixes, "\r\nString Prefix=str\r\n", "\r\nString Prefix=str, s, t, u, v w\r\n=x\r\n");
    swap(prefixes, "\r\nLong Prefix=lng\r\n", "\r\nLong Prefix=1s, ,,,,,x y\r\n");
    std::ofstream(tp, std::ios::binary) << prefixes;

    const auto start = runScript("open examples/Orders\n");
    EXPECT_EQ(start.code, 2) << start.err;
    const std::string kept = fileText(usr);
    EXPECT_NE(kept.find("\r\nLibrary Folder=D\xC3\xA1na \xE2\x9C\x93\r\n"), std::string::npos) << kept;
    const std::string mended = fileText(tp);
    EXPECT_NE(mended.find("\r\nLong Prefix=, , , , , x y\r\n"), std::string::npos) << mended;
    EXPECT_EQ(mended.find("\r\n=x\r\n"), std::string::npos) << mended;
    EXPECT_NE(start.err.find("which stands on a line with no type before \"=\""), std::string::npos) << start.err;

    // In this session and the next, an unrelated change is applied.
    for (const char* organization : {"Acme", "Acme Two"}) {
        const auto r = runScript(std::string("dialog frmSettings\n"
                                             "  set txtOrganization \"") +
                                 organization +
                                 "\"\n"
                                 "  click cmdOK\n"
                                 "click \"Quorvan/Hel&p/&Settings...\"\n");
        EXPECT_EQ(r.code, 2) << r.err;  // the handler kept is said again
        EXPECT_EQ(r.err.find("cannot be written"), std::string::npos) << r.err;
        const std::string now = fileText(usr);
        EXPECT_NE(now.find(std::string("\r\nOrganization=") + organization + "\r\n"), std::string::npos) << now;
        EXPECT_NE(now.find("\r\nLibrary Folder=D\xC3\xA1na \xE2\x9C\x93\r\n"), std::string::npos) << now;
        EXPECT_NE(now.find("\r\nDefault Error Handle=Gone Handler\r\n"), std::string::npos) << now;
        const std::string types = fileText(tp);
        EXPECT_NE(types.find("\r\nString Prefix=str, s, t, u, v w\r\n"), std::string::npos) << types;
        EXPECT_NE(types.find("\r\nLong Prefix=, , , , , x y\r\n"), std::string::npos) << types;
    }
}

// Every settings file the platform's write rule refuses is treated as a
// read-only one: read and never written, no copy kept of it, said once a
// session naming the file and why, and at Apply said to keep its old values
// while the other file is stored. Two sessions of each: a developer's file
// start-up would mend (a value it cannot take, a key missing) hidden, a
// system file, a link off the drives, a link to the database Access holds
// open, or a folder in its place; and the prefix standards file a folder,
// which start-up goes without and which never keeps Apply from storing.
TEST_F(SettingsScript, ASettingsFileTheWriteRuleRefusesIsSaidOnceAndNeverCopied) {
    ASSERT_EQ(runScript(kFirstStart).code, 0);
    const fs::path folder = m_home / "C/Program Files/Quorvix";
    const fs::path usr = folder / "qrnusr.ini";
    const fs::path tp = folder / "qrntp.ini";
    const std::string original = fileText(usr);
    std::string text = original;
    const auto swap = [](std::string& in, const std::string& from, const std::string& to) {
        const auto at = in.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        in.replace(at, from.size(), to);
    };
    swap(text, "Add Hourglass Method=0", "Add Hourglass Method=abc");
    swap(text, "Include Comment=0\r\n", "");
    const std::string prefixes = fileText(tp);
    const fs::path database = m_home / "C/db/Shop.sqlite";
    fs::create_directories(database.parent_path());
    fs::copy_file(fs::path(QV_SOURCE_DIR) / "examples" / "Shop.sqlite", database);
    const fs::path outside = m_dir / "outside.ini";
    std::ofstream(outside, std::ios::binary) << text;

    const std::string usrName = "C:\\Program Files\\Quorvix\\qrnusr.ini";
    const std::string notStored =
        " the add-in writes nothing into it and keeps no copy of it. Not stored there, used in this session only: "
        "\"Add Hourglass Method\" of [Method Builder] (its default in place of \"abc\"); \"Include Comment\" of "
        "[Lines Of Code Builder] (not there: its default).";
    const auto marked = [&](int attribute) {
        return [&, attribute] {
            std::ofstream(m_home / "attributes.txt") << attribute << "\t" << usr.string() << "\n";
            return usr;
        };
    };
    const auto linkedTo = [&](const fs::path& target) {
        return [&, target] {
            fs::remove(usr);
            fs::create_symlink(target, usr);
            return target;
        };
    };
    const auto folderFor = [](const fs::path& file) {
        return [file] {
            fs::remove(file);
            fs::create_directory(file);
            return fs::path();
        };
    };
    const struct {
        const char* what;
        std::function<fs::path()> make;  // the file whose bytes must stay, if any
        std::string host;
        const char* file;
        const char* why;
        const char* key;   // the setting Apply cannot store
        std::string said;  // once in each session
    } cases[] = {
        {"hidden", marked(2), "", "qrnusr.ini", " is hidden", "Initials",
         "The settings file " + usrName + " is hidden:" + notStored},
        {"a system file", marked(4), "", "qrnusr.ini", " is a system file", "Initials",
         "The settings file " + usrName + " is a system file:" + notStored},
        {"read-only and hidden", marked(3), "", "qrnusr.ini", " is read-only", "Initials",
         "The settings file " + usrName + " is read-only:" + notStored},
        {"a link off the drives", linkedTo(outside), "", "qrnusr.ini", " leads off the session's drives through a link",
         "Initials", "The settings file " + usrName + " leads off the session's drives through a link:" + notStored},
        {"a link to the open database", linkedTo(database), "--host access 'C:\\db\\Shop.sqlite' ", "qrnusr.ini",
         " is in use", "Initials",
         "The INI file '" + usrName +
             "' is damaged: it holds NUL bytes, which are no text, and could not be mended: it is in use. It is "
             "left as it is; its settings keep their defaults."},
        {"a folder", folderFor(usr), "", "qrnusr.ini", " is a folder", "Initials",
         "The INI file cannot be read or written: " + usrName + " is a folder, not a file."},
        {"the prefix standards file a folder", folderFor(tp), "", "qrntp.ini", " is a folder", "Prefix Module",
         "holds \"\\qrntp.ini\", which the add-in cannot take: It names a folder, not a file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(m_home / "attributes.txt");
        for (const auto& file : {usr, tp}) fs::remove_all(file);
        // The developer's file asks to be mended only where it is the file refused.
        const bool usrKept = std::string(c.file) == "qrnusr.ini";
        std::ofstream(usr, std::ios::binary) << (usrKept ? text : original);
        std::ofstream(tp, std::ios::binary) << prefixes;
        const fs::path kept = c.make();
        const std::string before = kept.empty() ? "" : fileText(kept);
        for (int session = 0; session < 2; ++session) {
            const auto r = run(c.host + "--script '" +
                               writeScript("open examples/Orders\n"
                                           "dialog frmSettings\n"
                                           "  set txtInitials TT\n"
                                           "  set tabOptions 3\n"
                                           "  set txtPrefixModule mm\n"
                                           "  click cmdOK\n"
                                           "answer msgbox ok \"The settings file C:\\Program Files\\Quorvix\\" +
                                           std::string(c.file) + c.why + ": " + c.key +
                                           " keeps its old value there. Nothing was written into it.\"\n"
                                           "click \"Quorvan/Hel&p/&Settings...\"\n")
                                   .string() +
                               "'");
            EXPECT_EQ(r.code, 2) << r.err;
            const auto at = r.err.find(c.said);
            EXPECT_NE(at, std::string::npos) << r.err;
            EXPECT_EQ(r.err.find(c.said, at + 1), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find("The default is written there"), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find("Unable to save"), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find("script.vbh:"), std::string::npos) << r.err;
            if (!kept.empty()) {
                EXPECT_TRUE(fileText(kept) == before);  // byte for byte
            }
            for (const auto& entry : fs::directory_iterator(folder))
                EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
            // The other file takes the change.
            const fs::path stored = usrKept ? tp : usr;
            EXPECT_NE(fileText(stored).find(usrKept ? "\r\nPrefix Module=mm\r\n" : "\r\nInitials=TT\r\n"),
                      std::string::npos)
                << fileText(stored);
        }
        if (kept == outside || kept == database) {
            EXPECT_TRUE(fs::is_symlink(usr));
        }
    }
}

// A type prefix start-up could not take and could not mend ("Long Prefix=1s,
// x": no name starts with "1s") is said as each session starts, and never
// keeps Apply from storing the user's other changes: the dialog checks only
// the lines typed anew. So for the add-in's own prefix standards file
// hidden, a system file, read-only or a link off the drives, and for a
// team's own file the add-in never mends (Prefix Standards File naming it),
// writable or read-only; the prefix file stays byte for byte, and the
// developer's file takes the change. A line typed anew is still refused.
TEST_F(SettingsScript, ATypePrefixStartUpCouldNotMendNeverLocksApply) {
    ASSERT_EQ(runScript(kFirstStart).code, 0);
    const fs::path folder = m_home / "C/Program Files/Quorvix";
    const fs::path usr = folder / "qrnusr.ini";
    const fs::path tp = folder / "qrntp.ini";
    const fs::path team = m_home / "C/team/prefixes.ini";
    fs::create_directories(team.parent_path());
    const std::string original = fileText(usr);
    std::string prefixes = fileText(tp);
    const auto at = prefixes.find("\r\nLong Prefix=lng\r\n");
    ASSERT_NE(at, std::string::npos) << prefixes;
    prefixes.replace(at, std::string("\r\nLong Prefix=lng\r\n").size(), "\r\nLong Prefix=1s, x\r\n");
    const std::string teamPrefixes = "[Prefix]\r\nString Prefix=str\r\nLong Prefix=1s, x\r\n";
    const fs::path outside = m_dir / "outside.ini";

    const auto marked = [&](const fs::path& file, int attribute) {
        return [&, file, attribute] {
            std::ofstream(m_home / "attributes.txt") << attribute << "\t" << file.string() << "\n";
            return file;
        };
    };
    const auto linkedOff = [&] {
        std::ofstream(outside, std::ios::binary) << prefixes;
        fs::remove(tp);
        fs::create_symlink(outside, tp);
        return outside;
    };
    const auto teamFile = [&](int attribute) {
        return [&, attribute] {
            std::string text = original;
            const auto where = text.find("Prefix Standards File=\\qrntp.ini");
            EXPECT_NE(where, std::string::npos) << text;
            text.replace(where, std::string("Prefix Standards File=\\qrntp.ini").size(),
                         "Prefix Standards File=C:\\team\\prefixes.ini");
            std::ofstream(usr, std::ios::binary) << text;
            std::ofstream(team, std::ios::binary) << teamPrefixes;
            if (attribute != 0) std::ofstream(m_home / "attributes.txt") << attribute << "\t" << team.string() << "\n";
            return team;
        };
    };
    const std::string own = "C:\\Program Files\\Quorvix\\qrntp.ini";
    const struct {
        const char* what;
        std::function<fs::path()> make;  // the prefix file, which must stay as it is
        std::string named;               // how start-up names it
    } cases[] = {
        {"hidden", marked(tp, 2), own},
        {"a system file", marked(tp, 4), own},
        {"read-only", marked(tp, 1), own},
        {"a link off the drives", linkedOff, own},
        {"a team's file", teamFile(0), "C:\\team\\prefixes.ini"},
        {"a team's read-only file", teamFile(1), "C:\\team\\prefixes.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(m_home / "attributes.txt");
        fs::remove(tp);
        std::ofstream(usr, std::ios::binary) << original;
        std::ofstream(tp, std::ios::binary) << prefixes;
        const fs::path kept = c.make();
        const std::string before = fileText(kept);
        for (const char* initials : {"TT", "UU"}) {
            const auto r = runScript(std::string("open examples/Orders\n"
                                                 "dialog frmSettings\n"
                                                 "  set txtInitials ") +
                                     initials +
                                     "\n"
                                     "  click cmdOK\n"
                                     "click \"Quorvan/Hel&p/&Settings...\"\n");
            EXPECT_EQ(r.code, 2) << r.err;  // the prefix start-up could not take is said
            const std::string said = "The value \"Long Prefix\" in section [Prefix] of " + c.named +
                                     " holds \"1s, x\", whose prefix \"1s\" the add-in cannot take";
            const auto first = r.err.find(said);
            EXPECT_NE(first, std::string::npos) << r.err;
            EXPECT_EQ(r.err.find(said, first + 1), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find("script.vbh:"), std::string::npos) << r.err;
            EXPECT_TRUE(fileText(kept) == before);  // byte for byte
            EXPECT_NE(fileText(usr).find(std::string("\r\nInitials=") + initials + "\r\n"), std::string::npos)
                << fileText(usr);
        }
    }

    // A line typed anew is checked: refused, and nothing is stored.
    const std::string usrBefore = fileText(usr);
    const auto r = runScript(
        "answer msgbox ok \"Type Prefixes, line 2\"\n"
        "dialog frmSettings\n"
        "  set txtInitials VV\n"
        "  set tabOptions 3\n"
        "  set txtTypePrefix \"Long Prefix = 1s, x\"\n"
        "  key txtTypePrefix Enter\n"
        "  key txtTypePrefix x\n"
        "  key txtTypePrefix =\n"
        "  key txtTypePrefix 2\n"
        "  click cmdOK\n"
        "  click cmdCancel\n"
        "click \"Quorvan/Hel&p/&Settings...\"\n");
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_EQ(fileText(team), teamPrefixes);
    EXPECT_EQ(fileText(usr), usrBefore);
}

}  // namespace
