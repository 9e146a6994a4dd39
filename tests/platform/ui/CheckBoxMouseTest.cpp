// A check box tells a mouse click from a tick by the keyboard or by code:
// only the mouse raises MouseDown (and MouseUp) before its Click. Dialogs
// that remember what the user ticked with the mouse rely on that order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/ui/UserActions.h"
#include "tests/support/ui/ScriptedUser.h"

namespace {

class frmCheckMouse : public ui::Form {
public:
    frmCheckMouse() : ui::Form("frmCheckMouse") {
        chkOption.MouseDown.connect(
            [this](int button, int, double, double) { events.push_back("MouseDown " + std::to_string(button)); });
        chkOption.MouseUp.connect([this](int, int, double, double) { events.push_back("MouseUp"); });
        chkOption.Click.connect([this] { events.push_back("Click " + std::to_string(chkOption.Value())); });
    }
    ui::TextBox& txtOther = add<ui::TextBox>("txtOther");
    ui::CheckBox& chkOption = add<ui::CheckBox>("chkOption", [](ui::CheckBox& c) { c.Caption("&Option"); });
    std::vector<std::string> events;
};

TEST(CheckBoxMouse, OnlyTheMouseGoesDownBeforeTheClick) {
    platform::Machine machine;
    ScriptedUser user;
    ui::UserActions u;
    auto f = std::make_shared<frmCheckMouse>();
    f->Show();
    using Events = std::vector<std::string>;

    u.click(f->chkOption);
    EXPECT_EQ(f->events, (Events{"MouseDown 1", "MouseUp", "Click 1"}));
    f->events.clear();
    u.tick(f->chkOption, 0);  // a tick by the user is a click
    EXPECT_EQ(f->events, (Events{"MouseDown 1", "MouseUp", "Click 0"}));
    f->events.clear();
    u.tick(f->chkOption, 0);  // already clear: nothing
    EXPECT_TRUE(f->events.empty());

    u.pressKey(f->chkOption, "Space");  // the keyboard: no mouse events
    EXPECT_EQ(f->events, (Events{"Click 1"}));
    f->events.clear();
    f->chkOption.Value(0);  // code: the Click alone
    EXPECT_EQ(f->events, (Events{"Click 0"}));
    f->events.clear();

    // The right button goes down and up on the box but does not tick it.
    u.click(f->chkOption, ui::vbRightButton);
    EXPECT_EQ(f->events, (Events{"MouseDown 2", "MouseUp"}));
    EXPECT_EQ(f->chkOption.Value(), 0);
}

}  // namespace
