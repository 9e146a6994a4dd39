// vbehost as a new user meets it: the README's examples after its demo, a
// script saved by an editor that marks UTF-8, -e lines that form one script,
// dialog answers in Linux terms, a closed Code Explorer, and the add-in's
// installed library registered, damaged and unregistered again.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/host/VbehostProcess.h"

namespace fs = std::filesystem;

namespace {

class NewcomerScript : public qvtest::VbehostProcess {
protected:
    // Registers the add-in in the test's home and answers its first start.
    void install() {
        ASSERT_NO_FATAL_FAILURE(registerAddin());
        ASSERT_EQ(runScript(kFirstStart).code, 0);
    }
    fs::path installed() const { return m_home / "C" / "Program Files" / "Quorvix"; }
};

// Every example of the README runs as written once the README's demo has
// run: the demo's home is the one the examples name. Here the demo's
// registration and first start are made in a home of the test's, and each
// example runs with that home for the demo's, in a user's environment whose
// own default home is empty.
TEST_F(NewcomerScript, EveryReadmeExampleRunsAfterTheDemo) {
    install();
    const auto readme = fileText(std::string(QV_SOURCE_DIR) + "/README.md");
    const std::regex example("```\\n(build/default/bin/vbehost [^\\n]*)\\n```");
    std::vector<std::string> commands;
    for (std::sregex_iterator it(readme.begin(), readme.end(), example), end; it != end; ++it)
        commands.push_back((*it)[1]);
    ASSERT_GE(commands.size(), 4u) << readme;
    const auto userHome = m_dir / "user";
    fs::create_directories(userHome);
    for (auto command : commands) {
        command.replace(0, std::string("build/default/bin/vbehost").size(),
                        std::string("'") + QV_BIN_DIR + "/vbehost'");
        for (auto at = command.find("build/demo-home"); at != std::string::npos; at = command.find("build/demo-home"))
            command.replace(at, std::string("build/demo-home").size(), "'" + m_home.string() + "'");
        const auto err = m_dir / "err.txt";
        const std::string shell = "cd '" + std::string(QV_SOURCE_DIR) + "' && env -u XDG_DATA_HOME HOME='" +
                                  userHome.string() + "' " + command + " >/dev/null 2>'" + err.string() + "'";
        const int status = std::system(shell.c_str());
        EXPECT_EQ(status, 0) << command << "\n" << fileText(err);
    }
    EXPECT_TRUE(fs::is_empty(userHome));
}

// A script an editor saved as "UTF-8 with BOM" runs: the mark is no part of
// its first command.
TEST_F(NewcomerScript, AScriptWithAByteOrderMarkRuns) {
    const auto r = runScript("\xEF\xBB\xBFopen examples/Orders\nmodules\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("basOrders\t1\t51\n", 0), 0u) << r.out;
}

// The -e and --script lines are one script in the order given: an indented
// -e line goes under the command of the -e before it.
TEST_F(NewcomerScript, AnIndentedExpressionLineBelongsToTheCommandBeforeIt) {
    install();
    const auto r =
        run("--project examples/Orders -e 'caret basText 6 5' -e 'dialog frmInputBox' "
            "-e '  set txtName x' -e '  click cmdCancel' -e 'click \"Quorvan/&Declare/&Variable...\"'");
    EXPECT_EQ(r.err.find("indented line without a command above it"), std::string::npos) << r.err;
    // Alone, an indented line has still nothing to belong to.
    const auto alone = run("-e '  set txtName x'");
    EXPECT_EQ(alone.code, 1);
    EXPECT_NE(alone.err.find("-e #1: indented line without a command above it"), std::string::npos) << alone.err;
}

// A file dialog takes what a Windows user types: a Linux path is refused in
// words that name the drive the project's folder stands on.
TEST_F(NewcomerScript, AFileDialogRefusesALinuxPathInWords) {
    install();
    const auto r = runScript(
        "open examples/Orders\n"
        "caret clsOrder 1 1\n"
        "answer save /home/me/x.cls\n"
        "click \"Quorvan/&Quorvan/Export File...\"\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(
        r.err.find("script.vbh:3: the save dialog \"Export File\" takes a Windows path of the session, not "
                   "/home/me/x.cls (the session's drives: C: D:; the project Orders on D: (D:\\Orders\\Orders.vbp))"),
        std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(installed() / "home"));
}

// The slips of a newcomer's first hour are answered with what to do: a
// dialog action without its indent, the add-in's bar in a session where no
// add-in is registered, a Linux path given to cat or ls, a locked project,
// a module or a dialog's control that is not there.
TEST_F(NewcomerScript, ASlipIsAnsweredWithWhatToDo) {
    const std::string registers = "; no add-in is registered in this session: build/default/bin/vbehost --home " +
                                  m_home.string() + " register build/default/bin/Quorvix.so registers the add-in";
    const std::string linuxPath = (fs::path(QV_SOURCE_DIR) / "examples/Orders/basText.bas").string();
    const struct {
        bool installed;
        std::string script;
        std::string says;
    } cases[] = {
        {false, "open examples/Orders\nset txtName Average\n",
         "script.vbh:2: 'set' is a dialog action: dialog actions go indented under \"dialog FORM\": \"dialog FORM\", "
         "then \"  set txtName Average\" on the next line\n"},
        {true, "open examples/Orders\nclick cmdCancel\n",
         "script.vbh:2: no command bar control at \"cmdCancel\"; there is no command bar \"cmdCancel\"; a dialog's "
         "control is clicked by a dialog action: dialog actions go indented under \"dialog FORM\": \"dialog FORM\", "
         "then \"  click cmdCancel\" on the next line\n"},
        {false, "open examples/Orders\nbar Quorvan\n", "script.vbh:2: no command bar Quorvan" + registers},
        {false, "open examples/Orders\nclick \"Quorvan/Hel&p/&Settings...\"\n",
         "script.vbh:2: no command bar control at \"Quorvan/Hel&p/&Settings...\"; there is no command bar \"Quorvan\"" +
             registers},
        {false, "cat ../proj/MyProj/modMain.bas\n",
         "script.vbh:1: cat takes a Windows path of the session, not ../proj/MyProj/modMain.bas (the session's "
         "drives: C:)\n"},
        {false, "ls /home/me\n",
         "script.vbh:1: ls takes a Windows path of the session, not /home/me (the session's "
         "drives: C:)\n"},
        {false, "open examples/Orders\ncat \"" + linuxPath + "\"\n",
         "script.vbh:2: cat takes a Windows path of the session, not " + linuxPath +
             " (write it D:\\Orders\\basText.bas)\n"},
        {false, "open examples/Orders\nproject lock\nmodules\n",
         "script.vbh:3: error 50289: the project Orders is locked for viewing (project unlock unlocks it)\n"},
        {false, "open examples/Orders\nprint modMian\n",
         "script.vbh:2: unknown module 'modMian'; there are \"basOrders\", \"basText\", \"clsOrder\", \"clsOrders\"\n"},
        {true,
         "open examples/Orders\ncaret basText 6 5\ndialog frmInputBox\n  set txtNme x\n"
         "click \"Quorvan/&Quorvan/&Variable/&String...\"\n",
         "script.vbh:4: the user cannot use frmInputBox.txtNme: the form has no such control; there are \"lblName\", "
         "\"txtName\", \"lblValue\", \"txtValue\", \"cmdOK\", \"cmdCancel\", \"cmdHelp\"\n"},
    };
    for (const auto& c : cases) {
        fs::remove_all(m_home);
        if (c.installed) install();
        const auto r = runScript(c.script);
        EXPECT_EQ(r.code, 1) << c.script;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.script << "\n" << r.err;
    }
    // After unregister the session has no add-in again, and says so.
    fs::remove_all(m_home);
    install();
    ASSERT_EQ(run(std::string("unregister '") + QV_BIN_DIR + "/Quorvix.so'").code, 0);
    const auto gone = run("-e 'bar Quorvan'");
    EXPECT_EQ(gone.code, 1);
    EXPECT_NE(gone.err.find("-e #1: no command bar Quorvan" + registers), std::string::npos) << gone.err;
}

// What the add-in asks at its first start is answered before the first
// command: an answer placed after one is said in one message, never as an
// unanswered box, an Automation error and an answer nobody asked for.
TEST_F(NewcomerScript, StartUpAnswersComeBeforeTheFirstCommand) {
    ASSERT_NO_FATAL_FAILURE(registerAddin());
    const auto late = runScript(std::string("open examples/Orders\n") + kFirstStart + "modules\n");
    EXPECT_EQ(late.code, 1);
    const std::string script = (m_dir / "script.vbh").string();
    EXPECT_EQ(late.err, "vbehost: " + script + ":2: answers to start-up questions come before the first command (" +
                            script + ":1); at start-up: unanswered message box \"Please enter your personal data\"\n");
    EXPECT_EQ(late.out, "");
    // Without an answer anywhere, the run goes on without the add-in and says why.
    const auto none = runScript("open examples/Orders\nmodules\n");
    EXPECT_EQ(none.code, 2);
    EXPECT_EQ(none.err,
              "vbehost: start-up: unanswered message box \"Please enter your personal data\" (answers to start-up "
              "questions come before the first command: answer msgbox BUTTON); the add-in Quorvix.Connect did not "
              "connect\n");
    // In their place the same answers are taken (in a fresh session: the
    // add-in's first start went on to its next question above).
    fs::remove_all(m_home);
    ASSERT_NO_FATAL_FAILURE(registerAddin());
    const auto first = runScript(std::string(kFirstStart) + "open examples/Orders\nmodules\n");
    EXPECT_EQ(first.code, 0) << first.err;
}

// `explorer` with the Code Explorer closed says so.
TEST_F(NewcomerScript, TheExplorerCommandSaysTheCodeExplorerIsNotOpen) {
    install();
    const auto r = runScript("open examples/Orders\nexplorer\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("script.vbh:2: the Code Explorer is not open"), std::string::npos) << r.err;
}

// Unregistering the add-in undoes its registering: the enumerator libraries
// registered with it are unregistered with it.
TEST_F(NewcomerScript, UnregisterUndoesWhatRegisterDid) {
    const auto registry = m_home / "registry.reg";
    const std::string library = std::string(QV_BIN_DIR) + "/Quorvix.so";
    ASSERT_EQ(run("--help").code, 0);
    auto r = run("register '" + library + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Tabrimel"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Dravelin"), std::string::npos) << r.out;
    r = run("unregister '" + library + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* name : {"Quorvix.so", "Tabrimel.so", "Dravelin.so"})
        EXPECT_NE(r.out.find(std::string("unregistered C:\\Program Files\\Quorvix\\") + name), std::string::npos)
            << r.out;
    const auto left = fileText(registry);
    for (const char* name : {"Quorvix", "Tabrimel", "Dravelin"})
        EXPECT_EQ(left.find(std::string("Program Files\\\\Quorvix\\\\") + name), std::string::npos) << name << "\n"
                                                                                                    << left;
}

// An installed library cut short, as a failed copy leaves it, is said as an
// empty one is: the add-in does not connect, and nothing crashes.
TEST_F(NewcomerScript, ADamagedInstalledLibraryIsSaidNeverACrash) {
    install();
    const auto file = installed() / "Quorvix.so";
    const auto whole = fileText(file);
    for (const std::string& damaged :
         {whole.substr(0, whole.size() / 2), whole.substr(0, 4096), std::string(), std::string("not a library\n")}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
        const auto r = run("--project examples/Orders -e modules");
        EXPECT_EQ(r.code, 2) << damaged.size() << "\n" << r.err;
        EXPECT_NE(r.err.find("add-in Quorvix.Connect failed in OnConnection: error 429"), std::string::npos) << r.err;
        const auto u = run("unregister '" + file.string() + "'");
        EXPECT_EQ(u.code, 1) << damaged.size() << "\n" << u.err;
        EXPECT_NE(u.err.find("DllUnregisterServer"), std::string::npos) << u.err;
    }
}

}  // namespace
