#pragma once
// frmSettings: the Settings dialog. The settings model shows it at a first
// start with FirstUse set. Its tabs, controls and their binding to the
// settings (modIniVarsQuorvan.Form_Load_Settings / Form_Save_Settings by
// control name) come with the dialog itself; until then it is a bare form and
// showing it only records the request.

#include "platform/ui/Form.h"

namespace quorvix {

class frmSettings : public ui::Form {
public:
    frmSettings() : ui::Form("frmSettings") {
        designForm([this] { Caption("Settings"); });
    }
    // Set by the settings model before a first-start show; the dialog clears
    // it once it has shown its first-start message.
    bool FirstUse = false;
    // How often the dialog was asked for (modally).
    int showRequests = 0;

    // Shows the dialog modally.
    void showModal() { ++showRequests; }
};

}  // namespace quorvix
