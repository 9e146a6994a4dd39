#pragma once
// frmAbout: the About box of the Help menu. It names the add-in with its
// version, links to the maker's web site (opened with the system shell; when
// the shell cannot be called, the user is told the address to open), and
// shows the copyright notice and a legal warning. OK, Enter and Esc close it.

#include <memory>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace quorvix {

class clsHtmlHelpForForm;

// The main page of the maker's web site; the link shows it without "http://".
inline constexpr const char* WebMainPage = "http://www.quorvix.example";

class frmAbout : public ui::Form {
public:
    frmAbout();
    ~frmAbout() override;

    ui::PictureBox& picHelp = add<ui::PictureBox>("picHelp", [](ui::PictureBox& c) { c.Move(120, 120, 480, 480); });
    ui::Label& lblTitle = add<ui::Label>("lblTitle", [](ui::Label& c) {
        c.Caption("Application Title");
        c.Move(840, 120, 3960, 315);
    });
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK", [](ui::CommandButton& c) {
        c.Caption("OK");
        c.Default(true);
        c.Cancel(true);
        c.Move(3720, 2640, 1095, 375);
    });
    ui::CommandButton& cmdHelp = add<ui::CommandButton>("cmdHelp", [](ui::CommandButton& c) {
        c.Caption("Help");
        c.Move(2520, 2640, 1095, 375);
    });
    ui::Label& lblQuorvanCom = add<ui::Label>("lblQuorvanCom", [](ui::Label& c) {
        c.Caption(std::string(WebMainPage).substr(7));
        c.ForeColor(0xFF0000);  // blue (OLE colours are &HBBGGRR)
        c.MousePointer(ui::vbCustom);
        c.Move(840, 480, 3960, 255);
    });
    ui::Label& lblCopyright = add<ui::Label>("lblCopyright", [](ui::Label& c) {
        c.Caption("Copyright (c) the makers of Quorvix. All rights reserved.");
        c.Move(840, 960, 3960, 255);
    });
    ui::Label& lblDisclaimer = add<ui::Label>("lblDisclaimer", [](ui::Label& c) {
        c.Caption(
            "Warning: this program is protected by copyright law and international treaties. Copying or "
            "distributing it, or any part of it, without permission may be prosecuted.");
        c.WordWrap(true);
        c.Move(120, 1440, 4680, 960);
    });

private:
    void Form_Load();
    void lblQuorvanCom_Click();

    // The help attachment of the dialog, made afresh at each load.
    std::shared_ptr<clsHtmlHelpForForm> m_help;
};

}  // namespace quorvix
