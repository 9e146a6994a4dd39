// vbehost as a user runs it: a process with a home folder, a project and a
// script; what it prints, its exit code, and what it leaves in its home.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/host/VbehostProcess.h"
#include "tests/support/FileSizeLimit.h"

namespace fs = std::filesystem;

namespace {

class Vbehost : public qvtest::VbehostProcess {
protected:
    std::string registryText() { return fileText(m_home / "registry.reg"); }
};

TEST_F(Vbehost, ReportsTheSampleProject) {
    auto r = run("-e 'open examples/Orders' -e modules -e 'procs clsOrder' -e 'decl basOrders'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "basOrders\t1\t51\nbasText\t1\t24\nclsOrder\t2\t30\nclsOrders\t2\t27\n"
              "Customer\t3\t6\t8\t5\nCustomer\t1\t11\t12\t4\nAmount\t3\t15\t16\t4\nAmount\t1\t19\t20\t4\n"
              "State\t3\t23\t24\t4\nState\t1\t27\t28\t4\n"
              "17\n");
}

TEST_F(Vbehost, SavesModulesAsTheyWereRead) {
    auto out = m_dir / "saved";
    auto r = run("--project examples/Orders -e 'caret basText 6 5' -e 'save \"" + out.string() + "\"'");
    ASSERT_EQ(r.code, 0) << r.err;
    for (auto& e : fs::directory_iterator(fs::path(QV_SOURCE_DIR) / "examples/Orders")) {
        std::ifstream a(e.path(), std::ios::binary), b(out / e.path().filename(), std::ios::binary);
        std::stringstream sa, sb;
        sa << a.rdbuf();
        sb << b.rdbuf();
        EXPECT_EQ(sa.str(), sb.str()) << e.path().filename();
    }
}

TEST_F(Vbehost, BadLinesStopWithTheirLineNumberAndWriteNothing) {
    struct Case {
        std::string script;
        const char* message;
    } cases[] = {
        {"open examples/Orders\nmodules\nfrobnicate\n", "script.vbh:3: unknown command 'frobnicate'"},
        // A NUL in a line is shown, and the message goes on after it.
        {std::string("modules\nfrob\0nicate x\n", 22), "script.vbh:2: unknown command 'frob<NUL>nicate'\n"},
        {"open examples/Orders\n\n# comment\nprint NoSuchModule\n", "script.vbh:4: unknown module 'NoSuchModule'"},
        {"open examples/NoSuchFolder\n", "script.vbh:1: no folder examples/NoSuchFolder"},
        {"open examples/Orders\ncaret basText x 1\n", "script.vbh:2: 'x' is not a whole number"},
        {"open examples/Orders\nanswer msgbox maybe\n", "script.vbh:2: unknown message box button 'maybe'"},
        {"open examples/Orders\nanswer msgbox ok\n", "script.vbh:2: message box answer never asked for"},
        {"answer folder C:\\Code\n", "script.vbh:1: folder browser answer never asked for"},
        {"answer save a.bas b.bas\n",
         "script.vbh:1: answer msgbox BUTTON [TEXT], inputbox TEXT|cancel, open PATH...|cancel"},
        {"answer open\n", "script.vbh:1: 'answer' takes at least 2 argument(s)"},
        {"dialog frmX\n  wave cmdOK\n", "script.vbh:2: unknown dialog action 'wave'"},
        {"modules extra\n", "script.vbh:1: 'modules' takes 0 argument(s)"},
        {"open examples/Orders\nexplorer Orders/basText\n", "script.vbh:2: usage: explorer [NODE CAPTION]"},
        {"open examples/Orders\nclik \"Quorvan/Hel&p/&Settings...\"\n",
         "script.vbh:2: unknown command 'clik'; did you mean 'click'?\n"},
        {"open examples/Orders\nPrint basText\n", "script.vbh:2: unknown command 'Print'; did you mean 'print'?\n"},
        {"frobnicate\n", "script.vbh:1: unknown command 'frobnicate'\n"},  // nothing near
    };
    for (auto& c : cases) {
        fs::remove_all(m_home);
        auto r = run("--script '" + writeScript(c.script).string() + "'");
        EXPECT_EQ(r.code, 1) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << "\n" << r.err;
        EXPECT_FALSE(fs::exists(m_home / "registry.reg")) << c.script;
    }
    // A syntax error later in the script stops it before the first line runs.
    auto r = run("--script '" + writeScript("open examples/Orders\nmodules\nbogus\n").string() + "'");
    EXPECT_EQ(r.out, "");
}

// vbehost with nothing to run says how it is used, and makes no home.
TEST_F(Vbehost, NothingToRunPrintsTheUsageAndMakesNoHome) {
    for (const char* args : {"", "--clock '2026-01-05 09:00:00'"}) {
        const auto r = run(args);
        EXPECT_EQ(r.code, 1) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_EQ(r.err.rfind("usage: vbehost [--home DIR]", 0), 0u) << args << "\n" << r.err;
        EXPECT_NE(r.err.find("vbehost --help"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(m_home)) << args;
    }
}

TEST_F(Vbehost, TheScriptAnswersTheSaveDialog) {
    // The editor offers to export a module it removes: Cancel in the Save As
    // dialog keeps the module; a name exports it there and removes it.
    auto r = runScript(
        "open examples/Orders\n"
        "caret basText 1 1\n"
        "answer msgbox yes\n"
        "answer save cancel\n"
        "click \"Menu Bar/File/Remove basText...\"\n"
        "modules\n"
        "answer msgbox yes\n"
        "answer save \"C:\\Exported Text.bas\"\n"
        "click \"Menu Bar/File/Remove basText...\"\n"
        "modules\n"
        "ls C:\\\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "basOrders\t1\t51\nbasText\t1\t24\nclsOrder\t2\t30\nclsOrders\t2\t27\n"
              "basOrders\t1\t51\nclsOrder\t2\t30\nclsOrders\t2\t27\n"
              "Exported Text.bas\n");
    // An Open answer never answers a Save As dialog.
    r = runScript(
        "open examples/Orders\ncaret basText 1 1\nanswer msgbox yes\nanswer open C:\\x.bas\n"
        "click \"Menu Bar/File/Remove basText...\"\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("script.vbh:5: the save dialog \"Export File\" came up; "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("script.vbh:4 answers an open dialog"), std::string::npos) << r.err;
}

TEST_F(Vbehost, ABadClockStopsBeforeTheSessionStarts) {
    const struct {
        const char* clock;
        const char* message;
    } cases[] = {
        {"2026-02-30 09:00:00", "vbehost: --clock '2026-02-30 09:00:00': no day 30 in February 2026\n"},
        {"tomorrow", "vbehost: --clock takes \"YYYY-MM-DD HH:MM:SS\", not 'tomorrow'\n"},
    };
    for (const auto& c : cases) {
        m_clock = c.clock;
        const auto r = run("-e 'open examples/Orders' -e modules");
        EXPECT_EQ(r.code, 1) << c.clock;
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(m_home)) << c.clock;
    }
}

TEST_F(Vbehost, AFormWithoutItsFrxOpensAndIsReportedOnStandardError) {
    const auto folder = m_dir / "Broken";
    fs::create_directories(folder);
    std::ofstream(folder / "basMain.bas", std::ios::binary)
        << "Attribute VB_Name = \"basMain\"\r\nSub Main()\r\nEnd Sub\r\n";
    std::ofstream(folder / "frmAsk.frm", std::ios::binary)
        << "VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} frmAsk \r\n"
           "   OleObjectBlob   =   \"frmAsk.frx\":0000\r\nEnd\r\nAttribute VB_Name = \"frmAsk\"\r\n";
    auto r = run("-e 'open \"" + folder.string() + "\"' -e modules");
    EXPECT_EQ(r.code, 2) << r.err;  // a failure reported on the way
    EXPECT_EQ(r.out, "basMain\t1\t2\nfrmAsk\t3\t0\n");
    // Named by the Windows path of the drive the folder is reached through.
    EXPECT_NE(r.err.find("vbehost: D:\\Broken\\frmAsk.frm: opened without its binary properties: error 53: File not "
                         "found: 'D:\\Broken\\frmAsk.frx'"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("frmAsk.frx"), std::string::npos) << r.err;
}

// A form whose .frx cannot be read (a folder of its name, a file that is not
// there) is said as it opens, and is no whole form to save: changed, its
// save fails naming that .frx and its files stay as they were; nobody
// changed it, it is not written and stops no other module's save; and the
// other modules are saved, into its own folder and into another, whose copy
// then opens cleanly.
TEST_F(Vbehost, AFormWhoseFrxCannotBeReadIsNotSavedAsIfWhole) {
    const std::string form =
        "VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} frmAsk \r\n"
        "   OleObjectBlob   =   \"frmAsk.frx\":0000\r\nEnd\r\nAttribute VB_Name = \"frmAsk\"\r\n";
    const std::string vbp = "Type=Exe\r\nModule=basMain; basMain.bas\r\nForm=frmAsk.frm\r\nName=\"Asks\"\r\n";
    const struct {
        const char* folder;
        bool frxFolder;
        const char* error;
    } cases[] = {
        {"FrxFolder", true, "error 75: Path/File access error: 'D:\\FrxFolder\\frmAsk.frx'"},
        {"FrxGone", false, "error 53: File not found: 'D:\\FrxGone\\frmAsk.frx'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const auto folder = m_dir / c.folder;
        fs::create_directories(folder);
        std::ofstream(folder / "basMain.bas", std::ios::binary) << "Attribute VB_Name = \"basMain\"\r\n";
        std::ofstream(folder / "frmAsk.frm", std::ios::binary) << form;
        std::ofstream(folder / "Asks.vbp", std::ios::binary) << vbp;
        if (c.frxFolder) fs::create_directories(folder / "frmAsk.frx");
        const auto copy = m_dir / (std::string(c.folder) + "Copy");
        auto r = runScript("open \"" + folder.string() + "\"\nrename frmAsk frmTell\nsave\n");
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(std::string("vbehost: D:\\") + c.folder +
                             "\\frmAsk.frm: opened without its binary properties: " + c.error + "\n"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find(std::string("script.vbh:3: ") + c.error), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("is not saved, as it opened without that file's binary properties\n"), std::string::npos)
            << r.err;
        EXPECT_EQ(fileText(folder / "frmAsk.frm"), form);
        EXPECT_EQ(fs::is_directory(folder / "frmAsk.frx"), c.frxFolder);
        EXPECT_EQ(fileText(folder / "Asks.vbp"), vbp);

        // Nobody changed the form: basMain is saved, keeping its file, and
        // the project file says so.
        r = runScript("open \"" + folder.string() + "\"\nrename basMain basFirst\nsave\n");
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_EQ(r.err.find("is not saved"), std::string::npos) << r.err;
        EXPECT_EQ(fileText(folder / "frmAsk.frm"), form);
        EXPECT_EQ(fs::is_directory(folder / "frmAsk.frx"), c.frxFolder);
        EXPECT_EQ(fileText(folder / "basMain.bas"), "Attribute VB_Name = \"basFirst\"\r\n");
        EXPECT_FALSE(fs::exists(folder / "basFirst.bas"));
        EXPECT_EQ(fileText(folder / "Asks.vbp"),
                  "Type=Exe\r\nModule=basFirst; basMain.bas\r\nForm=frmAsk.frm\r\nName=\"Asks\"\r\n");

        r = runScript("open \"" + folder.string() + "\"\nsave \"" + copy.string() + "\"\n");
        EXPECT_EQ(r.code, 1);
        EXPECT_FALSE(fs::exists(copy / "frmAsk.frm"));
        r = run("-e 'open \"" + copy.string() + "\"' -e modules");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "basFirst\t1\t0\n");
    }
}

TEST_F(Vbehost, RegistersLibrariesAndConnectsTheirAddinsAtStartUp) {
    auto lib = std::string(QV_BIN_DIR) + "/qvtestlib.so";
    auto r = run("register '" + lib + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "registered C:\\Program Files\\Quorvix\\qvtestlib.so\n");
    // Installed beside the add-in's other files on drive C: and registered there.
    EXPECT_TRUE(fs::exists(m_home / "C/Program Files/Quorvix/qvtestlib.so"));
    auto reg = registryText();
    EXPECT_NE(reg.find("[HKEY_CLASSES_ROOT\\QvTest.Thing\\CLSID]"), std::string::npos) << reg;
    EXPECT_NE(reg.find("[HKEY_CURRENT_USER\\Software\\Microsoft\\VBA\\VBE\\6.0\\Addins\\QvTest.Addin]"),
              std::string::npos);

    // The registered add-in connects at start-up and disconnects at exit, quietly.
    r = run("-e 'open examples/Orders' -e modules");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");

    r = run("unregister '" + lib + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    reg = registryText();
    EXPECT_EQ(reg.find("QvTest"), std::string::npos) << reg;

    r = run("register /no/such/library.so");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no library /no/such/library.so"), std::string::npos) << r.err;
}

// A file that is no library (a README, a copy cut short) is not installed:
// register refuses it before copying it, and the product folder is left as
// it was. A damaged installed copy is named by its Windows path, never by the
// Linux folder drive C: stands on.
TEST_F(Vbehost, OnlyALibraryIsInstalledAndMessagesNameItsWindowsPath) {
    const auto folder = m_home / "C/Program Files/Quorvix";
    const auto readme = fs::path(QV_SOURCE_DIR) / "README.md";
    auto r = run("register '" + readme.string() + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("vbehost: not registered: '" + readme.string() + "' is not a library (no ELF header)"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(folder / "README.md"));

    const std::string whole = fileText(std::string(QV_BIN_DIR) + "/qvtestlib.so");
    std::ofstream(m_dir / "qvtestlib.so", std::ios::binary) << whole.substr(0, whole.size() / 2);
    r = run("register '" + (m_dir / "qvtestlib.so").string() + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("is cut short"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(folder / "qvtestlib.so"));

    const auto lib = std::string(QV_BIN_DIR) + "/qvtestlib.so";
    ASSERT_EQ(run("register '" + lib + "'").code, 0);
    std::ofstream(folder / "qvtestlib.so", std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2);
    r = run("unregister '" + lib + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("'C:\\Program Files\\Quorvix\\qvtestlib.so' is cut short"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(m_home.string()), std::string::npos) << r.err;
}

// `register` installs a library whole or leaves what was there: a copy that
// fails part-way (a full disk; here a file-size limit on vbehost) leaves no
// copy, or the one installed before, whole, so that the add-in still
// connects; the message names the installed file and the cause. An installed
// copy marked read-only or hidden is not written over, as CopyFile writes
// over none.
TEST_F(Vbehost, RegisterInstallsAWholeLibraryOrLeavesWhatWasThere) {
    const auto folder = m_home / "C/Program Files/Quorvix";
    const std::string addin = std::string(QV_BIN_DIR) + "/Quorvix.so";
    const std::string cutShort =
        "vbehost: not registered: error 61: Disk full: 'C:\\Program Files\\Quorvix\\Quorvix.so'\n";
    auto registerUnder = [&](rlim_t limit) {
        return qvtest::underFileSizeLimit(limit, [&] {
            const auto r = run("register '" + addin + "'");
            if (r.code != 0) throw std::runtime_error(r.err);
        });
    };
    auto listing = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    };
    const auto whole = fileText(addin);
    for (const rlim_t limit : {rlim_t{3 * 1024}, rlim_t{whole.size() / 3}}) {
        EXPECT_EQ(registerUnder(limit), "exception: " + cutShort) << limit;
        EXPECT_EQ(listing(), std::set<std::string>{}) << limit;
    }
    ASSERT_EQ(run("register '" + addin + "'").code, 0);
    const auto installed = listing();
    EXPECT_EQ(registerUnder(3 * 1024), "exception: " + cutShort);
    EXPECT_EQ(listing(), installed);
    EXPECT_TRUE(fileText(folder / "Quorvix.so") == whole);
    auto r = runScript(std::string(kFirstStart) + "open examples/Orders\nmodules\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");

    const std::string library = std::string(QV_BIN_DIR) + "/qvtestlib.so";
    for (const char* attribute : {"1", "2"}) {
        std::ofstream(folder / "qvtestlib.so", std::ios::binary) << "the installed copy";
        std::ofstream(m_home / "attributes.txt") << attribute << '\t' << (folder / "qvtestlib.so").string() << '\n';
        r = run("register '" + library + "'");
        EXPECT_EQ(r.code, 1) << attribute;
        EXPECT_EQ(r.err,
                  "vbehost: not registered: error 75: Path/File access error: "
                  "'C:\\Program Files\\Quorvix\\qvtestlib.so'\n")
            << attribute;
        EXPECT_EQ(fileText(folder / "qvtestlib.so"), "the installed copy") << attribute;
    }
}

// `register` registers all or nothing: with the registry's file read-only
// (or hidden) nothing is installed, an older install stays byte for byte and
// the registry as it was; the message names the library by its Windows path,
// as DllRegisterServer's failure is said on Windows, never a Linux path.
TEST_F(Vbehost, RegisterIsAllOrNothingWhenTheRegistryCannotBeWritten) {
    const auto folder = m_home / "C/Program Files/Quorvix";
    const std::string addin = std::string(QV_BIN_DIR) + "/Quorvix.so";
    auto listing = [&] {
        std::map<std::string, std::string> files;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            files[e.path().filename().string()] = fileText(e.path());
        return files;
    };
    const std::string said =
        "vbehost: DllRegisterServer in C:\\Program Files\\Quorvix\\Quorvix.so failed: 0x80070005 Access is denied: "
        "the registry cannot be written\n";
    // A registry with another library in it; then an older install of the add-in.
    ASSERT_EQ(run("register '" + std::string(QV_BIN_DIR) + "/qvtestlib.so'").code, 0);
    for (const bool olderInstall : {false, true}) {
        SCOPED_TRACE(olderInstall ? "an older install" : "no install");
        fs::remove(m_home / "attributes.txt");
        if (olderInstall) {
            ASSERT_EQ(run("register '" + addin + "'").code, 0);
            for (const char* name : {"Quorvix.so", "Tabrimel.so", "Dravelin.so"})
                std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << "the older " << name;
        }
        const auto installed = listing();
        const auto registry = registryText();
        for (const char* attribute : {"1", "2"}) {
            std::ofstream(m_home / "attributes.txt") << attribute << '\t' << (m_home / "registry.reg").string() << '\n';
            const auto r = run("register '" + addin + "'");
            EXPECT_EQ(r.code, 1) << attribute;
            EXPECT_EQ(r.err, said) << attribute;
            EXPECT_EQ(r.out, "") << attribute;
            EXPECT_TRUE(listing() == installed) << attribute;  // byte for byte
            EXPECT_EQ(registryText(), registry) << attribute;
        }
    }
    // Writable again, the registration goes through.
    fs::remove(m_home / "attributes.txt");
    const auto r = run("register '" + addin + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "registered C:\\Program Files\\Quorvix\\Quorvix.so\nregistered C:\\Program Files\\Quorvix\\Tabrimel.so\n"
              "registered C:\\Program Files\\Quorvix\\Dravelin.so\n");
    EXPECT_TRUE(fileText(folder / "Quorvix.so") == fileText(addin));
}

// A program is no library, though a position-independent one is ET_DYN as a
// library is: `register` refuses it before anything is copied, in its own
// words, and so it does an enumerator library beside the add-in that is one.
TEST_F(Vbehost, RegisterRefusesAProgram) {
    const auto folder = m_home / "C/Program Files/Quorvix";
    const std::string program = std::string(QV_BIN_DIR) + "/vbehost";
    auto r = run("register '" + program + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "vbehost: not registered: '" + program + "' is a program, not a shared library\n");
    EXPECT_FALSE(fs::exists(folder / "vbehost"));

    const auto setup = m_dir / "setup";
    fs::create_directories(setup);
    fs::create_symlink(std::string(QV_BIN_DIR) + "/Quorvix.so", setup / "Quorvix.so");
    fs::create_symlink(program, setup / "Tabrimel.so");
    r = run("register '" + (setup / "Quorvix.so").string() + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "vbehost: not registered: '" + (setup / "Tabrimel.so").string() +
                         "' is a program, not a shared library\n");
    EXPECT_FALSE(fs::exists(folder / "Quorvix.so"));
    EXPECT_EQ(registryText().find("Quorvix"), std::string::npos);
}

// A failure vbehost reports and goes on after (a module that did not open,
// an add-in that did not connect) ends the run with exit code 2 once the
// script has run, so that a script that checks the exit status hears of it;
// the message is on standard error.
TEST_F(Vbehost, ReportedFailuresEndTheRunWithExitCodeTwo) {
    // A module that does not open: a form nested twenty thousand levels deep
    // (deeper than any form, and deeper than its reader could follow).
    const auto folder = m_dir / "Deep";
    fs::create_directories(folder);
    std::ofstream(folder / "basMain.bas", std::ios::binary) << "Attribute VB_Name = \"basMain\"\r\n' main\r\n";
    {
        std::ofstream form(folder / "frmDeep.frm", std::ios::binary);
        form << "VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} frmDeep \r\n";
        for (int i = 0; i < 20000; ++i) form << "Begin Forms.Frame.1 Frame" << i << " \r\n";
        for (int i = 0; i <= 20000; ++i) form << "End\r\n";
        form << "Attribute VB_Name = \"frmDeep\"\r\n";
    }
    auto r = run("-e 'open \"" + folder.string() + "\"' -e modules");
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_EQ(r.out, "basMain\t1\t1\n");
    EXPECT_EQ(r.err,
              "vbehost: D:\\Deep\\frmDeep.frm: not opened: error 321: Invalid file format: nested more than 64 levels "
              "deep ('D:\\Deep\\frmDeep.frm')\n");

    // An add-in that does not connect: its library is not there.
    fs::create_directories(m_home);
    std::ofstream(m_home / "registry.reg", std::ios::binary)
        << "Windows Registry Editor Version 5.00\r\n\r\n"
           "[HKEY_CURRENT_USER\\Software\\Microsoft\\VBA\\VBE\\6.0\\Addins\\Missing.Addin]\r\n"
           "\"FriendlyName\"=\"Missing\"\r\n\"LoadBehavior\"=dword:00000003\r\n";
    r = run("-e 'open examples/Orders' -e modules");
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_EQ(r.out.rfind("basOrders\t1\t51\n", 0), 0u) << r.out;
    EXPECT_EQ(r.err.rfind("vbehost: add-in Missing.Addin failed in ", 0), 0u) << r.err;

    // Without a failure the run ends with 0.
    fs::remove(m_home / "registry.reg");
    EXPECT_EQ(run("-e 'open examples/Orders' -e modules").code, 0);
}

// vbehost's save writes a module that did not change back as it was, and
// one that changed in its file's encoding and line ends.
TEST_F(Vbehost, SaveKeepsTheFilesAsTheyWere) {
    const auto folder = m_dir / "Mixed";
    fs::create_directories(folder);
    const std::string lf = "Attribute VB_Name = \"basLf\"\n' caf\xC3\xA9\n";
    const std::string ansi = "Attribute VB_Name = \"basAnsi\"\r\n' caf\xE9\r\n";
    const std::string accident = "Attribute VB_Name = \"basAccident\"\r\n' \xC3\xA9t\xC3\xA9\r\n";
    std::ofstream(folder / "basLf.bas", std::ios::binary) << lf;
    std::ofstream(folder / "basAnsi.bas", std::ios::binary) << ansi;
    std::ofstream(folder / "basAccident.bas", std::ios::binary) << accident;
    auto r = run("-e 'open \"" + folder.string() + "\"' -e save");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(fileText(folder / "basLf.bas"), lf);
    EXPECT_EQ(fileText(folder / "basAnsi.bas"), ansi);
    EXPECT_EQ(fileText(folder / "basAccident.bas"), accident);

    // The add-in writes a procedure with a description into two of them:
    // each is saved in its own file's encoding. A character no module holds
    // (VBA keeps Windows-1252 text) is refused as the Procedure Builder
    // refuses it, before anything is written.
    ASSERT_NO_FATAL_FAILURE(registerAddin());
    r = runScript(
        std::string(kFirstStart) + "open \"" + folder.string() +
        "\"\n"
        "build procedure ModuleName=basLf Name=Greet IncludeComment=True Description=\"\xC3\xA9 and \xC3\xBC\"\n"
        "build procedure ModuleName=basAnsi Name=Greet IncludeComment=True Description=\"\xC3\xA9 and "
        "\xC3\xBC\"\n"
        "save\n"
        "build procedure ModuleName=basAnsi Name=Omega IncludeComment=True Description=\"\xCE\xA9\"\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("script.vbh:9: The character \"\xCE\xA9\" (U+03A9) cannot be written into a module"),
              std::string::npos)
        << r.err;
    const auto savedAnsi = fileText(folder / "basAnsi.bas");
    EXPECT_EQ(savedAnsi.rfind(ansi, 0), 0u) << savedAnsi;
    EXPECT_NE(savedAnsi.find("\xE9 and \xFC\r\n"), std::string::npos) << savedAnsi;
    EXPECT_EQ(savedAnsi.find("Omega"), std::string::npos) << savedAnsi;
    const auto saved = fileText(folder / "basLf.bas");
    EXPECT_EQ(saved.rfind(lf, 0), 0u) << saved;
    EXPECT_NE(saved.find("\xC3\xA9 and \xC3\xBC\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find('\r'), std::string::npos) << saved;
}

// A form whose OleObjectBlob names its .frx at a damaged offset (the editor
// writes hexadecimal digits: "frmAsk.frx":0000, "frmAsk.frx":01A4) is said
// as the folder opens, as a .frx that cannot be read is; the .frx is still
// the form's: saved into another folder, the form goes with it, byte for
// byte, and its own folder keeps both.
TEST_F(Vbehost, AFormWhoseFrxOffsetIsDamagedIsSaidAndSavedWithItsFrx) {
    const std::string frx("FRX\0\x01\xA4", 6);
    const std::string vbp = "Type=Exe\r\nModule=basMain; basMain.bas\r\nForm=frmAsk.frm\r\nName=\"Asks\"\r\n";
    const struct {
        const char* folder;
        const char* offset;
        bool said;
    } cases[] = {
        {"Minus", "-001", true},     {"Letters", "ZZZZ", true}, {"None", "", true},
        {"Junk", "0000 junk", true}, {"Hex", "0004", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const auto folder = m_dir / c.folder;
        const auto copy = m_dir / (std::string(c.folder) + "Copy");
        fs::create_directories(folder);
        const std::string blob = std::string("OleObjectBlob   =   \"frmAsk.frx\":") + c.offset;
        const std::string form =
            "VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} frmAsk \r\n   " + blob +
            "\r\nEnd\r\nAttribute VB_Name = \"frmAsk\"\r\nPrivate Sub UserForm_Click()\r\nEnd Sub\r\n";
        std::ofstream(folder / "basMain.bas", std::ios::binary) << "Attribute VB_Name = \"basMain\"\r\n";
        std::ofstream(folder / "frmAsk.frm", std::ios::binary) << form;
        std::ofstream(folder / "frmAsk.frx", std::ios::binary) << frx;
        std::ofstream(folder / "Asks.vbp", std::ios::binary) << vbp;
        const auto r = runScript("open \"" + folder.string() + "\"\nsave\nsave \"" + copy.string() + "\"\nmodules\n");
        EXPECT_EQ(r.out, "basMain\t1\t0\nfrmAsk\t3\t2\n");
        const std::string said = std::string("vbehost: D:\\") + c.folder +
                                 "\\frmAsk.frm: opened without its binary properties: error 321: Invalid file format: "
                                 "the property OleObjectBlob names \"frmAsk.frx\" at an offset that is no hexadecimal "
                                 "number (line 3: '" +
                                 blob + "')\n";
        if (c.said) {
            EXPECT_EQ(r.code, 2) << r.err;
            EXPECT_EQ(r.err, said);
        } else {
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(r.err, "");
        }
        for (const auto& saved : {folder, copy}) {
            EXPECT_EQ(fileText(saved / "frmAsk.frm"), form);
            EXPECT_EQ(fileText(saved / "frmAsk.frx"), frx);
        }
    }
}
// A form carries the .frx its lines name in every form a line takes: its own
// blob without an offset, a text too long for its line kept in the .frx
// ($"frmLong.frx":0000), a name without quotes. A blob without an offset and
// an offset past the .frx's end are said as the folder opens; each form
// opens, is saved into another folder with its .frx, and goes with it
// through the add-in's Import File and Export File. (A line that names no
// file leaves the form without its .frx: FormFrxScript.)
TEST_F(Vbehost, AFormCarriesTheFrxItsLinesNameInEveryForm) {
    const std::string frx("FRX\0\x01\xA4", 6);
    const auto folder = m_dir / "Forms";
    const auto copy = m_dir / "FormsCopy";
    fs::create_directories(folder);
    const auto form = [](const std::string& name, const std::vector<std::string>& lines) {
        std::string text = "VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} " + name + " \r\n";
        for (const auto& line : lines) text += "   " + line + "\r\n";
        return text + "End\r\nAttribute VB_Name = \"" + name + "\"\r\nPrivate Sub UserForm_Click()\r\nEnd Sub\r\n";
    };
    const std::map<std::string, std::string> forms = {
        {"frmBare", form("frmBare", {"OleObjectBlob   =   \"frmBare.frx\""})},
        {"frmLong",
         form("frmLong", {"Caption         =   $\"frmLong.frx\":0000", "OleObjectBlob   =   \"frmLong.frx\":0004"})},
        {"frmPlain", form("frmPlain", {"OleObjectBlob   =   frmPlain.frx:0000"})},
        {"frmPast", form("frmPast", {"OleObjectBlob   =   \"frmPast.frx\":FFFF"})},
    };
    for (const auto& [name, text] : forms) {
        std::ofstream(folder / (name + ".frm"), std::ios::binary) << text;
        std::ofstream(folder / (name + ".frx"), std::ios::binary) << frx;
    }
    auto r = runScript("open \"" + folder.string() + "\"\nsave \"" + copy.string() + "\"\nmodules\n");
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_EQ(r.out, "frmBare\t3\t2\nfrmLong\t3\t2\nfrmPast\t3\t2\nfrmPlain\t3\t2\n");
    EXPECT_EQ(r.err,
              "vbehost: D:\\Forms\\frmBare.frm: opened without its binary properties: error 321: Invalid file format: "
              "the property OleObjectBlob names \"frmBare.frx\" without an offset into it (line 3: 'OleObjectBlob   "
              "=   \"frmBare.frx\"')\n"
              "vbehost: D:\\Forms\\frmPast.frm: opened without its binary properties: error 321: Invalid file format: "
              "the property OleObjectBlob names \"frmPast.frx\" at offset FFFF, past the end of its 6 bytes (line 3: "
              "'OleObjectBlob   =   \"frmPast.frx\":FFFF')\n");
    for (const auto& [name, text] : forms) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fileText(copy / (name + ".frm")), text);
        EXPECT_EQ(fileText(copy / (name + ".frx")), frx);
    }

    // Through the add-in's Import File and Export File, under another name.
    ASSERT_NO_FATAL_FAILURE(registerAddin());
    fs::create_directories(m_home / "C/In");
    fs::create_directories(m_home / "C/Out");
    for (const char* name : {"frmLong", "frmBare", "frmPlain"}) {
        SCOPED_TRACE(name);
        std::ofstream(m_home / "C/In" / (std::string(name) + ".frm"), std::ios::binary) << forms.at(name);
        std::ofstream(m_home / "C/In" / (std::string(name) + ".frx"), std::ios::binary) << frx;
        const std::string start = std::string(name) == "frmLong" ? kFirstStart : "";
        r = runScript(start + "open examples/Orders\nanswer open C:\\In\\" + name +
                      ".frm\nclick \"Quorvan/&Quorvan/I&mport File...\"\ncaret " + name +
                      " 1 1\nanswer save C:\\Out\\Copy.frm\nclick \"Quorvan/&Quorvan/Export File...\"\n");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(fileText(m_home / "C/Out/Copy.frx"), frx);
        const auto exported = fileText(m_home / "C/Out/Copy.frm");
        EXPECT_NE(exported.find("Copy.frx"), std::string::npos) << exported;
        EXPECT_EQ(exported.find(std::string(name) + ".frx"), std::string::npos) << exported;
        fs::remove(m_home / "C/Out/Copy.frx");
        fs::remove(m_home / "C/Out/Copy.frm");
    }
}
}  // namespace

namespace {

class VbehostMessages : public qvtest::VbehostProcess {};

// A project given by its session path: every message of a module that did
// not open (or opened without its .frx) names the file by its Windows path,
// never by the Linux folder of the session's home; so does a form whose
// layout is damaged (stray End lines after its designer block), which is
// refused in words, named by its attribute, rather than opened as UserForm1
// with the layout's lines as code.
TEST_F(VbehostMessages, ModulesThatDidNotOpenAreNamedByTheirWindowsPaths) {
    const auto folder = m_home / "C" / "hp";
    fs::create_directories(folder);
    std::ofstream(folder / "hp.vbp", std::ios::binary)
        << "Type=Exe\r\nModule=basMain; basMain.bas\r\nModule=gone; gone.bas\r\nForm=frmAsk.frm\r\n"
           "Form=frmForm20.frm\r\nName=\"hp\"\r\n";
    std::ofstream(folder / "basMain.bas", std::ios::binary) << "Attribute VB_Name = \"basMain\"\r\n";
    std::ofstream(folder / "frmAsk.frm", std::ios::binary)
        << "VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} frmAsk \r\n"
           "   OleObjectBlob   =   \"frmAsk.frx\":0000\r\nEnd\r\nAttribute VB_Name = \"frmAsk\"\r\n";
    const std::string damaged =
        "VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} frmForm20 \r\n"
        "   Caption         =   \"Twenty\"\r\n   OleObjectBlob   =   \"frmForm20.frx\":0000\r\nEnd\r\nEnd\r\nEnd\r\n"
        "Attribute VB_Name = \"frmForm20\"\r\nAttribute VB_PredeclaredId = True\r\nPrivate Sub UserForm_Click()\r\n"
        "End Sub\r\n";
    std::ofstream(folder / "frmForm20.frm", std::ios::binary) << damaged;
    std::ofstream(folder / "frmForm20.frx", std::ios::binary) << "FRX";
    const auto r = run("--project 'C:\\hp' -e modules");
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_EQ(r.out, "basMain\t1\t0\nfrmAsk\t3\t0\n");
    EXPECT_EQ(r.err.find(m_home.string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("vbehost: C:\\hp\\gone.bas: not opened: error 53: File not found: 'C:\\hp\\gone.bas'\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("vbehost: C:\\hp\\frmAsk.frm: opened without its binary properties: error 53: File not "
                         "found: 'C:\\hp\\frmAsk.frx'\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("vbehost: C:\\hp\\frmForm20.frm: not opened: error 321: Invalid file format: the designer "
                         "block of the form frmForm20 is followed by a line of no block (line 6: 'End'); the form's "
                         "attributes belong there ('C:\\hp\\frmForm20.frm')\n"),
              std::string::npos)
        << r.err;
    // The form that did not open keeps its file and its line; the form
    // without its .frx, changed, is not saved, and the save names that
    // .frx by its Windows path.
    const auto saved = run("--project 'C:\\hp' -e 'rename frmAsk frmTell' -e save");
    EXPECT_EQ(saved.code, 1);
    EXPECT_NE(saved.err.find("error 53: File not found: 'C:\\hp\\frmAsk.frx': frmTell is not saved"), std::string::npos)
        << saved.err;
    EXPECT_EQ(saved.err.find(m_home.string()), std::string::npos) << saved.err;
    EXPECT_EQ(fileText(folder / "frmForm20.frm"), damaged);
    EXPECT_NE(fileText(folder / "hp.vbp").find("Form=frmForm20.frm\r\n"), std::string::npos);
}

// A project opened by its Linux path opens the files its lines lead to by
// "..", on the drive that stands on the folder holding them all, and names
// a missing one by that drive, never by the Linux folder it lies in. A
// server's share or a full path climbing past its drive's root is named as
// the line writes it: no drive is made up for it, and no file outside the
// drive is read.
TEST_F(VbehostMessages, AProjectFilesLineLeadingOutOfItsDriveIsNamedAsWritten) {
    const auto folder = m_dir / "a" / "proj";
    fs::create_directories(folder);
    fs::create_directories(m_dir / "b");
    fs::create_directories(m_dir / "a" / "outside");
    std::ofstream(folder / "proj.vbp", std::ios::binary)
        << "Type=Exe\r\nModule=basMain; basMain.bas\r\nModule=Far; ..\\..\\b\\Far.bas\r\n"
           "Module=Gone; ..\\..\\b\\Gone.bas\r\nModule=Share; \\\\server\\share\\victim.bas\r\n"
           "Module=Up; C:\\..\\..\\outside\\victim.bas\r\nName=\"proj\"\r\n";
    std::ofstream(folder / "basMain.bas", std::ios::binary) << "Attribute VB_Name = \"basMain\"\r\n";
    std::ofstream(m_dir / "b" / "Far.bas", std::ios::binary) << "Attribute VB_Name = \"Far\"\r\n";
    std::ofstream(m_dir / "a" / "outside" / "victim.bas", std::ios::binary) << "Attribute VB_Name = \"Victim\"\r\n";
    const auto r = run("--project '" + folder.string() + "' -e modules");
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_EQ(r.out, "basMain\t1\t0\nFar\t1\t0\n");
    EXPECT_EQ(r.err.find(m_dir.string()), std::string::npos) << r.err;
    for (const char* expected : {
             "vbehost: D:\\b\\Gone.bas: not opened: error 53: File not found: 'D:\\b\\Gone.bas'\n",
             "vbehost: \\\\server\\share\\victim.bas: not opened: error 53: File not found: "
             "'\\\\server\\share\\victim.bas'\n",
             "vbehost: C:\\..\\..\\outside\\victim.bas: not opened: error 53: File not found: "
             "'C:\\..\\..\\outside\\victim.bas'\n",
         })
        EXPECT_NE(r.err.find(expected), std::string::npos) << expected << "\n" << r.err;
}

}  // namespace
