#include "src/editor/frmTextInput.h"

#include "platform/vb/ErrorTrap.h"
#include "platform/win/WindowManager.h"
#include "src/base/basErrHandler.h"

namespace quorvix {

frmTextInput::frmTextInput() : ui::Form("frmTextInput") {
    designForm([this] {
        BorderStyle(ui::vbBSNone);
        StartUpPosition(ui::vbStartUpManual);
        Width(3525);
        Height(315);
    });
    Activate.connect([this] { Form_Activate(); });
    txtInput.GotFocus.connect([this] { txtInput_GotFocus(); });
    txtInput.KeyPress.connect([this](int& keyAscii) { txtInput_KeyPress(keyAscii); });
    txtInput.MouseDown.connect([this](int, int, double x, double y) { txtInput_MouseDown(x, y); });
    txtInput.MouseUp.connect([this](int, int, double, double) { captureToBox(); });
}

void frmTextInput::init() {
    vb::trapReport("frmTextInput.init", basErrHandler::reporter(), [&] {
        ReturnValue.clear();
        txtInput.Text("");
        ReturnKey = 0;
    });
}

void frmTextInput::Form_Activate() {
    // The box holds the capture while the form is up. Its GotFocus takes it
    // there, but a box that had the focus when the form was last hidden gets
    // it back without a GotFocus, so the capture is moved here as well.
    win::SetCapture(hWnd());
    txtInput.SetFocus();
    captureToBox();
}

void frmTextInput::captureToBox() {
    if (!isShown()) return;
    win::ReleaseCapture();
    win::SetCapture(txtInput.hWnd());
}

void frmTextInput::txtInput_GotFocus() {
    captureToBox();
}

void frmTextInput::txtInput_KeyPress(int& keyAscii) {
    ReturnKey = keyAscii;
    if (keyAscii != ui::vbKeyReturn && keyAscii != ui::vbKeyEscape) return;
    ReturnValue = keyAscii == ui::vbKeyReturn ? txtInput.Text() : std::string();
    win::ReleaseCapture();
    Hide();
    keyAscii = 0;
}

void frmTextInput::txtInput_MouseDown(double x, double y) {
    if (x < 0 || y < 0 || x > Width() || y > Height()) {
        int esc = ui::vbKeyEscape;
        txtInput_KeyPress(esc);
    } else {
        captureToBox();
    }
}

}  // namespace quorvix
