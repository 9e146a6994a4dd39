// The Settings dialog in a vbehost script, as a user drives it: the first
// start's dialog filled on three tabs and applied, the INI files it wrote,
// the dialog opened again from the menu showing what was stored, and the
// `form` and `cat` commands that show them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/VbehostProcess.h"
#include "tests/support/Golden.h"

namespace fs = std::filesystem;

namespace {

class SettingsScript : public qvtest::VbehostProcess {
protected:
    void SetUp() override {
        VbehostProcess::SetUp();
        const auto r = run(std::string("register '") + QV_BIN_DIR + "/Quorvix.so'");
        ASSERT_EQ(r.code, 0) << r.err;
    }
};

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

// A settings file replaced by a link to a file outside the session's drives
// is not written through: Settings OK fails to save each of its sections as
// for a path that is not there (the system's error 3), and the file outside
// keeps its bytes.
TEST_F(SettingsScript, ASettingsFileLinkedOffTheDrivesIsNotWrittenThrough) {
    ASSERT_EQ(runScript(kFirstStart).code, 0);
    const auto file = m_home / "C/Program Files/Quorvix/qrnusr.ini";
    const auto outside = m_dir / "outside.ini";
    fs::copy_file(file, outside);
    fs::remove(file);
    fs::create_symlink(outside, file);
    const auto before = fileText(outside);
    const auto r = runScript(
        "dialog frmSettings\n"
        "  set txtDeveloper Other\n"
        "  click cmdOK\n"
        "click \"Quorvan/Hel&p/&Settings...\"\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("script.vbh:3: the add-in reported 3: Unable to save INI file section 'Developer' | "
                         "Vx_IniFileSection.Save"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(fileText(outside), before);
    EXPECT_TRUE(fs::is_symlink(file));
}

}  // namespace
