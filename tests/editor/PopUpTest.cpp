// The pick list and the input box that pop up under the caret of a text box:
// where they go, and what each way of closing them leaves for the caller.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/win/WindowManager.h"
#include "src/base/basErrHandler.h"
#include "src/editor/basGlobal_popup.h"
#include "src/editor/frmList.h"
#include "src/editor/frmTextInput.h"
#include "tests/support/ui/ScriptedUser.h"

using namespace quorvix;

namespace {

// A dialog with a text box the developer types into, 10 pixels from the left
// and 20 from the top of the form.
class frmOwner : public ui::Form {
public:
    frmOwner() : ui::Form("frmOwner") {
        designForm([this] { Move(100 * 15, 200 * 15, 6000, 4000); });
    }
    ui::TextBox& txtCode = add<ui::TextBox>("txtCode", [](ui::TextBox& c) {
        c.Move(10 * 15, 20 * 15, 4000, 400);
        c.Font().Size = 14;
    });
};

class PopUp : public ::testing::Test {
protected:
    void SetUp() override {
        owner = std::make_shared<frmOwner>();
        owner->Show();
        user.actions().setText(owner->txtCode, "Dim strName");
        // "str" selected: the pop-up belongs where the selection starts.
        owner->txtCode.SelStart(4);
        owner->txtCode.SelLength(3);
    }
    // The pop-up's corner on the screen, in pixels, while it is up.
    static std::pair<int, int> corner(ui::Form& f) {
        win::RECT r;
        win::GetWindowRect(f.hWnd(), &r);
        return {r.left, r.top};
    }
    // What every way of closing a pop-up leaves behind: the mouse free, the
    // pointer back to the default, the selection of the text box as it was.
    void expectClosedCleanly() {
        EXPECT_EQ(win::GetCapture(), 0);
        EXPECT_EQ(ui::Screen().MousePointer(), ui::vbDefault);
        EXPECT_EQ(owner->txtCode.SelStart(), 4);
        EXPECT_EQ(owner->txtCode.SelLength(), 3);
        EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
    }

    platform::Machine machine;
    ScriptedUser user;
    std::shared_ptr<frmOwner> owner;
};

TEST_F(PopUp, GoesUnderTheCaretAtTheSelectionsStart) {
    // The caret at column 4 of a 14-point face stands 37 pixels right and 1
    // down in the box; the owner has no frame, so the box's inside starts at
    // the owner's corner plus the box's place (100 + 10, 200 + 20). The input
    // box goes 4 right and 16 below the caret, the list 4 right and the
    // font's size plus 8 below it. A pop-up near the screen's edge is put
    // there all the same.
    struct Case {
        double ownerLeft;
        bool list;
        int x, y;
    } cases[] = {
        {100, false, 151, 237},
        {100, true, 151, 243},
        {1900, false, 1951, 237},
    };
    for (const auto& c : cases) {
        owner->Left(c.ownerLeft * 15);
        std::pair<int, int> at;
        std::pair<double, double> size;
        bool captured = false;
        int pointer = -1;
        auto script = [&](ui::Form& f, ui::UserActions& u) {
            at = corner(f);
            size = {f.Width(), f.Height()};
            captured = win::GetCapture() != 0;
            pointer = ui::Screen().MousePointer();
            u.pressKey(*f.ActiveControl(), "Esc");
        };
        if (c.list) {
            ui::defaultInstance<frmList>().lstList.AddItem("Long");
            user.onForm("frmList", script);
            basGlobal::ShowListForm(*owner, owner->txtCode);
            ui::Unload(ui::defaultInstance<frmList>());
        } else {
            auto& input = ui::defaultInstance<frmTextInput>();
            input.init();
            user.onForm("frmTextInput", script);
            basGlobal::ShowPopUpForm(input, *owner, owner->txtCode);
        }
        EXPECT_EQ(at, std::make_pair(c.x, c.y)) << c.ownerLeft << (c.list ? " list" : " input");
        // The list is all there is of its form; the input box is the box.
        EXPECT_EQ(size, c.list ? std::make_pair(2865.0, 2430.0) : std::make_pair(3525.0, 315.0));
        EXPECT_TRUE(captured);
        EXPECT_EQ(pointer, c.list ? ui::vbArrow : ui::vbDefault);
        expectClosedCleanly();
        EXPECT_EQ(owner->ScaleMode(), ui::vbPixels);  // the owner's scale stays in pixels
    }
}

TEST_F(PopUp, ListChosenOrCancelled) {
    using Act = std::function<void(frmList&, ui::UserActions&)>;
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, long>> entries;
        Act act;
        std::string value;
        long itemData;
        int keyCode, shift;
    } cases[] = {
        {"Enter on the second entry",
         {{"Integer", 1}, {"Long", 7}},
         [](frmList& f, ui::UserActions& u) {
             u.pressKey(f.lstList, "Down");
             u.pressKey(f.lstList, "Enter");
         },
         "Long",
         7,
         13,
         0},
        {"Space on an entry with blanks around it",
         {{"  Variant  ", 3}},
         [](frmList& f, ui::UserActions& u) { u.pressKey(f.lstList, "Space"); },
         "Variant",
         3,
         13,
         0},
        {"a double-click",
         {{"Integer", 1}, {"Long", 7}},
         [](frmList& f, ui::UserActions& u) { u.doubleClickEntry(f.lstList, "Integer"); },
         "Integer",
         1,
         13,
         0},
        {"a click chooses, Enter takes it",
         {{"Integer", 1}, {"Long", 7}},
         [](frmList& f, ui::UserActions& u) {
             u.choose(f.lstList, "Long");
             EXPECT_TRUE(f.isShown());
             EXPECT_EQ(win::GetCapture(), f.lstList.hWnd());  // the button's release took the mouse back
             u.pressKey(f.lstList, "Enter");
         },
         "Long",
         7,
         13,
         0},
        {"Esc", {{"Long", 7}}, [](frmList& f, ui::UserActions& u) { u.pressKey(f.lstList, "Esc"); }, "", 0, 27, 0},
        {"Tab", {{"Long", 7}}, [](frmList& f, ui::UserActions& u) { u.pressKey(f.lstList, "Tab"); }, "", 0, 9, 0},
        {"Shift+Tab",
         {{"Long", 7}},
         [](frmList& f, ui::UserActions& u) { u.pressKey(f.lstList, "Shift+Tab"); },
         "",
         0,
         9,
         ui::vbShiftMask},
        {"a click outside after Shift+Down",
         {{"Long", 7}},
         [](frmList& f, ui::UserActions& u) {
             u.pressKey(f.lstList, "Shift+Down");
             u.clickOutside(f);
         },
         "",
         0,
         27,
         0},
        {"Enter and Space in an empty list do nothing; Esc still closes it",
         {},
         [](frmList& f, ui::UserActions& u) {
             u.pressKey(f.lstList, "Enter");
             u.pressKey(f.lstList, "Space");
             EXPECT_TRUE(f.isShown());
             EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
             u.pressKey(f.lstList, "Esc");
         },
         "",
         0,
         27,
         0},
        {"a click outside an empty list", {}, [](frmList& f, ui::UserActions& u) { u.clickOutside(f); }, "", 0, 27, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& list = ui::defaultInstance<frmList>();
        for (const auto& [text, data] : c.entries) {
            list.lstList.AddItem(text);
            list.lstList.ItemData(list.lstList.NewIndex(), data);
        }
        user.onForm<frmList>("frmList", c.act);
        basGlobal::ShowListForm(*owner, owner->txtCode);
        EXPECT_FALSE(list.isShown());
        EXPECT_EQ(list.ReturnValue, c.value);
        EXPECT_EQ(list.ReturnItemData, c.itemData);
        EXPECT_EQ(list.ReturnKeyCode, c.keyCode);
        EXPECT_EQ(list.ReturnShift, c.shift);
        expectClosedCleanly();
        ui::Unload(list);
    }
}

TEST_F(PopUp, InputConfirmedOrCancelled) {
    using Act = std::function<void(frmTextInput&, ui::UserActions&)>;
    struct Case {
        const char* what;
        Act act;
        std::string value;
        int key;
    } cases[] = {
        {"the proposed text taken with Enter",
         [](frmTextInput& f, ui::UserActions& u) { u.pressKey(f.txtInput, "Enter"); }, "strProposed", 13},
        {"a name typed over it", [](frmTextInput& f, ui::UserActions& u) { u.setText(f.txtInput, "lngCount\n"); },
         "lngCount", 13},
        {"a click inside, then Enter",
         [](frmTextInput& f, ui::UserActions& u) {
             u.mouseDown(f.txtInput, ui::vbLeftButton, 0, 30, 30);
             EXPECT_TRUE(f.isShown());
             EXPECT_EQ(win::GetCapture(), f.txtInput.hWnd());
             u.pressKey(f.txtInput, "Enter");
         },
         "strProposed", 13},
        {"Esc",
         [](frmTextInput& f, ui::UserActions& u) {
             u.type(f.txtInput, "x");
             u.pressKey(f.txtInput, "Esc");
         },
         "", 27},
        {"a click outside",
         [](frmTextInput& f, ui::UserActions& u) {
             u.type(f.txtInput, "x");
             u.clickOutside(f);
         },
         "", 27},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& input = ui::defaultInstance<frmTextInput>();
        input.init();
        EXPECT_EQ(input.ReturnKey, 0);
        input.txtInput.Text("strProposed");
        user.onForm<frmTextInput>("frmTextInput", c.act);
        basGlobal::ShowPopUpForm(input, *owner, owner->txtCode);
        EXPECT_FALSE(input.isShown());
        EXPECT_TRUE(input.isLoaded());  // kept for the next use
        EXPECT_EQ(input.ReturnValue, c.value);
        EXPECT_EQ(input.ReturnKey, c.key);
        expectClosedCleanly();
    }
}

TEST_F(PopUp, ATextControlOfAnotherKindIsReported) {
    ui::defaultInstance<frmList>().lstList.AddItem("Long");
    basGlobal::ShowListForm(*owner, ui::defaultInstance<frmList>().lstList);
    EXPECT_EQ(basErrHandler::reportLog(),
              std::vector<std::string>{"438: Object doesn't support this property or method | basGlobal.ShowListForm"});
    EXPECT_FALSE(ui::defaultInstance<frmList>().isShown());
}

}  // namespace
