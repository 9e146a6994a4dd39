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

class ControlBuilderScript : public qvtest::VbehostProcess {
protected:
    void SetUp() override {
        VbehostProcess::SetUp();
        const auto r = run(std::string("register '") + QV_BIN_DIR + "/Quorvix.so'");
        ASSERT_EQ(r.code, 0) << r.err;
    }
};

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

}  // namespace
