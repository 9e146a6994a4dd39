#include "src/commands/frmAbout.h"

#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/clsHtmlHelp.h"
#include "src/base/clsHtmlHelpForForm.h"
#include "src/commands/basCommands.h"

namespace quorvix {

frmAbout::frmAbout() : ui::Form("frmAbout") {
    designForm([this] {
        Caption("About...");
        HelpContextID(basHTMLHelp::HelpContextOf("frmAbout"));
        Width(5040);
        Height(3480);
        BorderStyle(ui::vbFixedDialog);
    });
    Load.connect([this] { Form_Load(); });
    cmdOK.Click.connect([this] { ui::Unload(*this); });
    lblQuorvanCom.Click.connect([this] { lblQuorvanCom_Click(); });
}

frmAbout::~frmAbout() = default;

void frmAbout::Form_Load() {
    vb::trapReport(
        "",
        [](const vb::Error& err, long line, const std::string&) {
            basErrHandler::ErrorReport(err, line, "", "Form_Load", "frmAbout");
        },
        [&] {
            // A fresh help object at each load; the earlier one lets go.
            m_help = std::make_shared<clsHtmlHelpForForm>();
            m_help->init(*this, &cmdHelp, "");
            Caption("About " + basGlobal::AppTitleGet());
            lblTitle.Caption(basGlobal::AppTitleVersionGet());
        });
}

void frmAbout::lblQuorvanCom_Click() {
    // Only a shell that cannot be called at all lands here; what the shell
    // makes of the address is not looked at.
    vb::trapReport(
        "frmAbout.lblQuorvanCom_Click",
        [](const vb::Error&, long, const std::string&) {
            vb::MsgBox(std::string("Please open your browser to :") + WebMainPage, vb::vbOKOnly | vb::vbExclamation,
                       basGlobal::AppTitleGet());
        },
        [] { basCommands::ShellOpen(WebMainPage); });
}

}  // namespace quorvix
