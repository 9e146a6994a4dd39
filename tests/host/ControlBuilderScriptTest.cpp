// The Control Builder in a vbehost script: in test mode the menu has its
// command, the dialog opens modeless and the script's dialog block drives
// it; the new form, exported, shows the control and its label.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/VbehostProcess.h"
#include "tests/support/Golden.h"

namespace fs = std::filesystem;

namespace {

class ControlBuilderScript : public qvtest::RegisteredAddin {};

TEST_F(ControlBuilderScript, ATextBoxWithItsLabelOnANewForm) {
    fs::create_directories(m_home / "C/Program Files/Quorvix");
    std::ofstream(m_home / "C/Program Files/Quorvix/testing.txt");
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "dialog frmControlBuilder\n"
                             "  set cboForm frmCity\n"
                             "  set txtName City\n"
                             "  set txtALCaption \"City:\"\n"
                             "  form\n"
                             "  click cmdOK\n"
                             "click \"Quorvan/&Quorvan/Add C&ontrol...\"\n"
                             "modules\n"
                             "caret frmCity 1 1\n"
                             "answer save frmCity\n"
                             "click \"Quorvan/&Quorvan/Export File...\"\n"
                             "cat \"C:\\Program Files\\Quorvix\\vbcode\\Library\\frmCity.frm\"\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The dialog as the script filled it, the new form among the modules,
    // and its file with the text box and the label at its left.
    qvtest::expectGolden(r.out, "tests/golden/host/control_builder.expected.txt");
}

// "OK && New" on a form the dialog made, then a text box whose label's name
// a Label of the first step has taken: the label is skipped, the text box
// is made below the first control (the dialog still knows its form), and
// the session goes on.
TEST_F(ControlBuilderScript, ATakenLabelNameIsSkippedAfterOkAndNew) {
    fs::create_directories(m_home / "C/Program Files/Quorvix");
    std::ofstream(m_home / "C/Program Files/Quorvix/testing.txt");
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "dialog frmControlBuilder\n"
                             "  set cboForm frmCity\n"
                             "  set lvwCtrlTypes Label\n"
                             "  set txtName City\n"
                             "  set txtALCaption City\n"
                             "  click cmdAdd\n"
                             "  set lvwCtrlTypes TextBox\n"
                             "  set txtName City\n"
                             "  set txtALCaption \"City:\"\n"
                             "  form\n"
                             "  click cmdOK\n"
                             "click \"Quorvan/&Quorvan/Add C&ontrol...\"\n"
                             "caret frmCity 1 1\n"
                             "answer save frmCity\n"
                             "click \"Quorvan/&Quorvan/Export File...\"\n"
                             "cat \"C:\\Program Files\\Quorvix\\vbcode\\Library\\frmCity.frm\"\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The dialog before the second OK (the label as reference, the text box
    // below it) and the form: the Label and the text box, no second label.
    qvtest::expectGolden(r.out, "tests/golden/host/control_builder_taken_label.expected.txt");
}

// A form named in another letter case is the form of that name: the second
// control goes onto it, as VBA finds names, with no form made anew and no
// word that the name is no legal one.
TEST_F(ControlBuilderScript, AFormNamedInAnotherLetterCaseIsFound) {
    fs::create_directories(m_home / "C/Program Files/Quorvix");
    std::ofstream(m_home / "C/Program Files/Quorvix/testing.txt");
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "dialog frmControlBuilder\n"
                             "  set cboForm frmCity\n"
                             "  set txtName City\n"
                             "  click cmdOK\n"
                             "click \"Quorvan/&Quorvan/Add C&ontrol...\"\n"
                             "dialog frmControlBuilder\n"
                             "  set cboForm FRMCITY\n"
                             "  set txtName Street\n"
                             "  click cmdOK\n"
                             "click \"Quorvan/&Quorvan/Add C&ontrol...\"\n"
                             "modules\n"
                             "caret frmCity 1 1\n"
                             "answer save frmCity\n"
                             "click \"Quorvan/&Quorvan/Export File...\"\n"
                             "cat \"C:\\Program Files\\Quorvix\\vbcode\\Library\\frmCity.frm\"\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find("Not a legal form name"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("txtCity"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("txtStreet"), std::string::npos) << r.out;
}

class ControlBuilderInAccess : public ControlBuilderScript {
protected:
    void SetUp() override {
        ControlBuilderScript::SetUp();
        fs::create_directories(m_home / "C/Program Files/Quorvix");
        std::ofstream(m_home / "C/Program Files/Quorvix/testing.txt");
        fs::copy_file(fs::path(QV_SOURCE_DIR) / "examples" / "Shop.sqlite", m_dir / "Shop.sqlite");
        // The database's own project: a module, and no project file that
        // would make it a stand-alone one.
        fs::create_directories(m_dir / "Db");
        std::ofstream(m_dir / "Db" / "Module1.bas") << "Attribute VB_Name = \"Module1\"\r\nOption Compare Database\r\n";
    }
    // The session inside Access on the database, with its project open and
    // the add-in's first tick run (it learns its host there); the first
    // session answers the add-in's first start.
    Result access(const std::string& script, bool firstStart = true) {
        const std::string start =
            std::string(firstStart ? kFirstStart : "") + "open \"" + (m_dir / "Db").string() + "\"\nadvance 2000\n";
        return run("--host access '" + (m_dir / "Shop.sqlite").string() + "' --script '" +
                   writeScript(start + script).string() + "'");
    }
};

// A form whose design has no detail section: Access makes no control on it.
// A check box (whose width follows its height once made) and a command button
// on a new tab control (whose second page goes once made) are skipped, the
// dialog stays as it was, and the session goes on.
TEST_F(ControlBuilderInAccess, AControlAccessRefusesIsSkipped) {
    std::ofstream(m_dir / "bare.txt") << "Version =20\r\nVersionRequired =20\r\nBegin Form\r\n"
                                         "    Caption =\"Bare\"\r\nEnd\r\n";
    const auto r = access(
        "loadfromtext form frmBare D:\\bare.txt\n"
        "dialog frmControlBuilder\n"
        "  choose cboForm frmBare\n"
        "  set lvwCtrlTypes CheckBox\n"
        "  set txtName Paid\n"
        "  set txtALCaption Paid\n"
        "  click cmdOK\n"
        "  set lvwCtrlTypes OptionButton\n"
        "  click cmdOK\n"
        "  set lvwCtrlTypes CommandButton\n"
        "  set txtName Save\n"
        "  tick chkOnTab 1\n"
        "  click cmdOK\n"
        "  form\n"
        "  click cmdCancel\n"
        "click \"Quorvan/&Quorvan/Add C&ontrol...\"\n"
        "saveastext form frmBare D:\\out.txt\n"
        "cat D:\\out.txt\n"
        "answer msgbox no \"design of form 'frmBare'\"\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    qvtest::expectGolden(r.out, "tests/golden/host/control_builder_access_refused.expected.txt");
}

// The same name twice on a new form in one session, "OK && New" then "OK":
// the second is said as on a UserForm, also when the dialog opens before the
// add-in's first tick has told it that its host is Access (the form is then
// still made in the database, the name checked there); the dialog stays.
TEST_F(ControlBuilderInAccess, ANameTakenOnANewFormIsSaid) {
    const std::string dialog =
        "dialog frmControlBuilder\n"
        "  set cboForm frmNew\n"
        "  set txtName Amount\n"
        "  click cmdAdd\n"
        "  set txtName Amount\n"
        "  click cmdOK\n"
        "  form\n"
        "  click cmdCancel\n"
        "answer msgbox ok \"Control txtAmount already exist\"\n"
        "click \"Quorvan/&Quorvan/Add C&ontrol...\"\n"
        "answer msgbox no \"design of form 'frmNew'\"\n";
    for (const bool ticked : {true, false}) {
        SCOPED_TRACE(ticked ? "after the first tick" : "before the first tick");
        fs::remove_all(m_home);
        fs::copy_file(fs::path(QV_SOURCE_DIR) / "examples" / "Shop.sqlite", m_dir / "Shop.sqlite",
                      fs::copy_options::overwrite_existing);
        ASSERT_NO_FATAL_FAILURE(registerAddin());
        fs::create_directories(m_home / "C/Program Files/Quorvix");
        std::ofstream(m_home / "C/Program Files/Quorvix/testing.txt");
        const std::string start =
            std::string(kFirstStart) + "open \"" + (m_dir / "Db").string() + "\"\n" + (ticked ? "advance 2000\n" : "");
        const auto r = run("--host access '" + (m_dir / "Shop.sqlite").string() + "' --script '" +
                           writeScript(start + dialog).string() + "'");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find("  txtName TextBox \"Amount\"\n"), std::string::npos) << r.out;
    }
}

// A control made on a form the dialog opened leaves the form open with its
// design changed: the end of the session asks, as Access does when it
// closes, and Yes keeps the control in the database for the next session.
TEST_F(ControlBuilderInAccess, TheChangedFormIsSavedAtTheEndOnYes) {
    const auto r = access(
        "dialog frmControlBuilder\n"
        "  choose cboForm frmOrders\n"
        "  set txtName Note\n"
        "  click cmdOK\n"
        "click \"Quorvan/&Quorvan/Add C&ontrol...\"\n"
        "answer msgbox yes \"Do you want to save changes to the design of form 'frmOrders'?\"\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto again = run("--host access '" + (m_dir / "Shop.sqlite").string() + "' -e host");
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_NE(again.out.find("      txtNote (TextBox 109, section 0)\n"), std::string::npos) << again.out;

    // Without an answer the script is told what was asked.
    const auto unanswered = access(
        "dialog frmControlBuilder\n"
        "  choose cboForm frmOrders\n"
        "  set txtName Other\n"
        "  click cmdOK\n"
        "click \"Quorvan/&Quorvan/Add C&ontrol...\"\n",
        false);
    EXPECT_NE(unanswered.code, 0);
    EXPECT_NE(unanswered.err.find("unanswered message box \"Do you want to save changes to the design of form "
                                  "'frmOrders'?\""),
              std::string::npos)
        << unanswered.err;
}

}  // namespace
