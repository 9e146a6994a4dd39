#pragma once
// frmList: the pick list that pops up under the caret of a text box, so that
// the developer fills a field without leaving the keyboard. One shared
// instance (ui::defaultInstance<frmList>()) serves the add-in: the caller
// fills lstList, shows it with basGlobal::ShowListForm, reads the Return...
// members and unloads it.
//
// Enter, Space or a double-click takes the selected entry; Esc, Tab or a
// click outside the list leaves it. While it is up the list holds the mouse
// capture, so that a click anywhere on the screen comes to it and a click
// outside can close it; every way of closing lets the capture go.

#include <cstdint>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vb/Variant.h"

namespace quorvix {

class frmList : public ui::Form {
public:
    frmList();

    ui::ListBox& lstList = add<ui::ListBox>("lstList", [](ui::ListBox& c) { c.Move(0, 0, 2865, 2430); });

    // Whatever the caller wants to keep with the list; the form never reads it.
    vb::Variant Parent;
    // The chosen entry's text, trimmed ("" when nothing was chosen), and its
    // item data (0 then).
    std::string ReturnValue;
    std::int32_t ReturnItemData = 0;
    // The key that closed the list: 13 an entry was chosen, 27 cancelled, 9
    // Tab; 0 until a key is pressed.
    int ReturnKeyCode = 0;
    // The shift state of the last key pressed in the list (0 after a click
    // outside).
    int ReturnShift = 0;

private:
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void lstList_KeyDown(int& keyCode, int shift);
    void lstList_KeyPress(int& keyAscii);
    void lstList_MouseDown(double x, double y);
    void lstList_MouseUp();
    void lstList_LostFocus();
    // The pointer back to the default, the capture let go, the form hidden:
    // the modal show that popped the list up returns.
    void close();
};

}  // namespace quorvix
