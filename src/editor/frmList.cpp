/*
 * Shows a borderless pop-up list and leaves the user's choice in the Return fields. Form_Activate
 * clears these fields and captures the mouse; the key handlers fill them and hide the form. A
 * double click takes the path of Enter, and a press outside the list that of Esc. ReturnValue
 * stays empty until an entry is taken.
 */
#include "src/editor/frmList.h"

#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Strings.h"
#include "platform/win/WindowManager.h"
#include "src/base/basErrHandler.h"

namespace quorvix {

frmList::frmList() : ui::Form("frmList") {
    designForm([this] {
        BorderStyle(ui::vbBSNone);
        StartUpPosition(ui::vbStartUpManual);
    });
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    Deactivate.connect([this] { Form_Deactivate(); });
    lstList.KeyDown.connect([this](int& keyCode, int shift) { lstList_KeyDown(keyCode, shift); });
    lstList.KeyPress.connect([this](int& keyAscii) { lstList_KeyPress(keyAscii); });
    lstList.DblClick.connect([this] {
        // The handler takes its key by reference, so the 13 of Enter needs a variable.
        int enter = 13;
        lstList_KeyPress(enter);
    });
    lstList.MouseDown.connect([this](int, int, double x, double y) { lstList_MouseDown(x, y); });
    lstList.MouseUp.connect([this](int, int, double, double) { lstList_MouseUp(); });
    lstList.LostFocus.connect([this] { lstList_LostFocus(); });
}

void frmList::Form_Load() {
    // The list is all there is of the form.
    Width(lstList.Width());
    Height(lstList.Height());
}

void frmList::Form_Activate() {
    // Each step runs even when one before it fails. The fields are cleared because the form is
    // only hidden between uses, and the capture brings presses outside the list to
    // lstList_MouseDown.
    vb::resumeNext({
        [&] {
            ReturnValue.clear();
            ReturnItemData = 0;
            ReturnKeyCode = 0;
            ReturnShift = 0;
        },
        [&] {
            if (lstList.ListCount() > 0) lstList.ListIndex(0);
        },
        [&] { lstList.SetFocus(); },
        [&] { win::SetCapture(lstList.hWnd()); },
        [&] { ui::Screen().MousePointer(ui::vbArrow); },
    });
}

void frmList::Form_Deactivate() {
    vb::trapReport("frmList.Form_Deactivate", basErrHandler::reporter(), [&] {
        win::ReleaseCapture();
        // After close() the form is hidden already, so Hide is not called again.
        if (Visible()) Hide();
        ui::Screen().MousePointer(ui::vbDefault);
    });
}

void frmList::close() {
    ui::Screen().MousePointer(ui::vbDefault);
    win::ReleaseCapture();
    Hide();
}

void frmList::lstList_KeyDown(int& keyCode, int shift) {
    vb::trapReport("frmList.lstList_KeyDown", basErrHandler::reporter(), [&] {
        // Stored before keyCode is zeroed below, so the caller still sees Tab or Esc while the
        // list box gets no key.
        ReturnKeyCode = keyCode;
        ReturnShift = shift;
        if (keyCode == ui::vbKeyTab || keyCode == ui::vbKeyEscape) {
            keyCode = 0;
            close();
        }
    });
}

void frmList::lstList_KeyPress(int& keyAscii) {
    vb::trapReport("frmList.lstList_KeyPress", basErrHandler::reporter(), [&] {
        if (keyAscii != ui::vbKeyReturn && keyAscii != ui::vbKeySpace) return;
        // With no entry selected (an empty list) there is nothing to take: the
        // key does nothing and the list stays up for Esc or a click outside.
        const int index = lstList.ListIndex();
        if (index < 0) return;
        ReturnValue = vb::Trim(lstList.Text());
        ReturnItemData = static_cast<std::int32_t>(lstList.ItemData(index));
        // Space is told as Enter too, replacing the code lstList_KeyDown stored; ReturnShift is
        // left as it was.
        ReturnKeyCode = ui::vbKeyReturn;
        close();
    });
}

void frmList::lstList_MouseDown(double x, double y) {
    // A press lets the capture go, so that a click inside the list selects as
    // usual; the capture comes back when the button is released.
    win::ReleaseCapture();
    // Form_Load made the form as large as the list, so the form's size bounds the list's
    // coordinates. A point right on the edge counts as inside.
    if (x < 0 || y < 0 || x > Width() || y > Height()) {
        int esc = ui::vbKeyEscape;
        lstList_KeyDown(esc, 0);
        close();
    }
}

void frmList::lstList_MouseUp() {
    // The second press of a double click hides the form before the button comes up; a hidden list
    // must not take the mouse again.
    if (isShown()) win::SetCapture(lstList.hWnd());
}

void frmList::lstList_LostFocus() {
    // Losing the focus takes nothing: the list goes away and the Return fields keep what they
    // hold.
    vb::trapReport("frmList.lstList_LostFocus", basErrHandler::reporter(), [&] {
        ui::Screen().MousePointer(ui::vbDefault);
        if (Visible()) Hide();
    });
}

}  // namespace quorvix
