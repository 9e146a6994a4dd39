/*
 * Checks the forms layer by driving a test form in two ways, setting properties as code would and
 * going through ui::UserActions as the user would, and comparing what the form logged. takeEvents
 * returns the log and empties it, so an expected list covers what happened since the call before.
 * A modal Show does not return until the dialog is gone, so those tests register a script with the
 * ScriptedUser first. Errors raised by a call are compared by number through errorOf.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Machine.h"
#include "platform/ui/UserActions.h"
#include "platform/vb/Error.h"
#include "platform/win/WindowManager.h"
#include "tests/platform/ui/TestForms.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ui/ScriptedUser.h"

namespace {

using Events = std::vector<std::string>;
using qvtest::errorOf;

class FormsTest : public ::testing::Test {
protected:
    // Declared first, so it is built before the scripted user and the forms a test makes, and
    // destroyed after them.
    platform::Machine machine;
    ScriptedUser user;
    ui::UserActions u;

    std::shared_ptr<frmTest> shownForm() {
        auto f = std::make_shared<frmTest>();
        f->Show();
        // Drops the events of loading and showing, so that a test's first expected list starts
        // with its own actions.
        f->takeEvents();
        return f;
    }
};

TEST_F(FormsTest, CodeThatSetsAValueRaisesTheControlsEventOnlyWhenTheValueChanges) {
    auto f = std::make_shared<frmTest>();
    ui::Load(*f);
    f->takeEvents();
    struct Case {
        const char* what;
        std::function<void(frmTest&)> act;
        Events expected;
    };
    // The rows share one form and run in order, so each starts from what the row before left:
    // "same Text" expects nothing because the row above set the same text, and "SelText" finds
    // "abc" with the caret at the front and logs "xabc". Reordering them changes the expected
    // events.
    const Case cases[] = {
        {"Text", [](frmTest& t) { t.txtName.Text("abc"); }, {"txtName_Change abc"}},
        {"same Text", [](frmTest& t) { t.txtName.Text("abc"); }, {}},
        {"SelText", [](frmTest& t) { t.txtName.SelText("x"); }, {"txtName_Change xabc"}},
        {"ListIndex", [](frmTest& t) { t.cboKind.ListIndex(1); }, {"cboKind_Click Function"}},
        {"same ListIndex", [](frmTest& t) { t.cboKind.ListIndex(1); }, {}},
        {"drop-down list Text", [](frmTest& t) { t.cboKind.Text("property"); }, {"cboKind_Click Property"}},
        {"combo Text", [](frmTest& t) { t.cboType.Text("Str"); }, {"cboType_Change Str"}},
        {"combo ListIndex", [](frmTest& t) { t.cboType.ListIndex(0); }, {"cboType_Click Byte"}},
        {"check box Value", [](frmTest& t) { t.chkTips.Value(1); }, {"chkTips_Click 1"}},
        {"same check box Value", [](frmTest& t) { t.chkTips.Value(1); }, {}},
        {"option Value", [](frmTest& t) { t.optScope(2).Value(true); }, {"optScope_Click 2"}},
        {"option Value False", [](frmTest& t) { t.optScope(2).Value(false); }, {}},
        {"list ListIndex", [](frmTest& t) { t.lstItems.ListIndex(1); }, {"lstItems_Click 1"}},
        {"list Text", [](frmTest& t) { t.lstItems.Text("ALPHA"); }, {"lstItems_Click 0"}},
        {"button Value", [](frmTest& t) { t.cmdOK.Value(true); }, {"cmdOK_Click"}},
    };
    for (const auto& c : cases) {
        c.act(*f);
        EXPECT_EQ(f->takeEvents(), c.expected) << c.what;
    }
    EXPECT_EQ(f->cboKind.Text(), "Property");
    EXPECT_EQ(f->cboType.ListIndex(), 0);
    // Setting a drop-down list's Text to a text it does not list fails.
    EXPECT_EQ(errorOf([&] { f->cboKind.Text("Event"); }), 383);
    EXPECT_EQ(f->cboKind.Text(), "Property");
    EXPECT_EQ(errorOf([&] { f->cboKind.ListIndex(3); }), 380);
}

TEST_F(FormsTest, OptionButtonsFormOneGroupPerContainer) {
    auto f = std::make_shared<frmTest>();
    ui::Load(*f);
    EXPECT_TRUE(f->optScope(0).Value());
    EXPECT_TRUE(f->optOther.Value());  // alone on the form itself
    f->optScope(1).Value(true);
    EXPECT_FALSE(f->optScope(0).Value());
    EXPECT_TRUE(f->optScope(1).Value());
    EXPECT_TRUE(f->optOther.Value());
    EXPECT_EQ(f->optScope(2).Index(), 2);
    EXPECT_EQ(errorOf([&] { (void)f->optOther.Index(); }), 343);
}

TEST_F(FormsTest, TheUserGoesThroughTheSameEventsAsAPerson) {
    auto f = shownForm();
    ASSERT_EQ(ui::Screen().ActiveControl(), &f->txtName);  // first in the tab order

    // The old text is gone at the first key: Change reports "a", not the design text with an a
    // added. KeyDown has the code of the key, 65 for A, and KeyPress the character, 97 for a.
    u.setText(f->txtName, "ab");
    EXPECT_EQ(f->takeEvents(), (Events{"txtName_KeyDown 65", "txtName_KeyPress 97", "txtName_Change a",
                                       "txtName_KeyDown 66", "txtName_KeyPress 98", "txtName_Change ab"}));
    u.type(f->txtName, "!");  // the handler swallows it
    EXPECT_EQ(f->takeEvents(), (Events{"txtName_KeyDown 49", "txtName_KeyPress 33"}));
    EXPECT_EQ(f->txtName.Text(), "ab");

    // The entry is matched without regard to case. The focus has to leave the text box first, so
    // its Validate and LostFocus come before the list drops down.
    u.choose(f->cboType, "boolean");
    EXPECT_EQ(f->takeEvents(),
              (Events{"txtName_Validate", "txtName_LostFocus", "cboType_DropDown", "cboType_Click Boolean"}));
    u.tick(f->chkTips, 1);
    u.tick(f->chkTips, 1);  // already ticked: no click
    u.click(f->optScope(1));
    u.choose(f->lstItems, "beta");
    EXPECT_EQ(f->takeEvents(), (Events{"chkTips_Click 1", "optScope_Click 1", "lstItems_Click 1"}));
    EXPECT_EQ(u.control(*f, "OPTSCOPE(1)").Name(), "optScope");
    EXPECT_THROW(u.choose(f->cboType, "Variant"), ui::UserActionError);
}

TEST_F(FormsTest, ValidateCancelledKeepsTheFocusAndTheClickNeverHappens) {
    auto f = shownForm();
    u.setText(f->txtName, "");
    f->takeEvents();
    // A click first moves the focus, and Validate refuses to let go of an empty name. That stops
    // the action before LostFocus and before the button's Click.
    u.click(f->cmdOK);
    EXPECT_EQ(f->takeEvents(), (Events{"txtName_Validate"}));
    EXPECT_EQ(f->ActiveControl(), &f->txtName);
    EXPECT_TRUE(f->isShown());
}

TEST_F(FormsTest, EnterClicksTheDefaultButtonAndEscapeTheCancelButton) {
    struct Case {
        const char* key;
        bool keyPreview;
        Events expected;
        bool loadedAfter;
    };
    const Case cases[] = {
        {"Enter", false, {"cmdOK_Click"}, true},
        {"Escape", false, {"cmdCancel_Click", "Form_QueryUnload 1", "Form_Unload"}, false},
        // The dialog keys never reach KeyDown, not even the form's.
        {"Enter", true, {"cmdOK_Click"}, true},
        {"a", true, {"Form_KeyDown 65", "txtName_KeyDown 65", "txtName_KeyPress 97", "txtName_Change designa"}, true},
    };
    for (const auto& c : cases) {
        auto f = shownForm();
        f->KeyPreview(c.keyPreview);
        // Puts the caret after "design", so that the a is added at the end and Change reports
        // "designa".
        f->txtName.SelStart(6);
        u.pressKey(f->txtName, c.key);
        EXPECT_EQ(f->takeEvents(), c.expected) << c.key;
        EXPECT_EQ(f->isLoaded(), c.loadedAfter) << c.key;
        // The next round shows a form of its own, so this one has to go. After Escape it is
        // unloaded already, and the call must cope with that.
        ui::Unload(*f);
    }
}

TEST_F(FormsTest, KeyPreviewLetsTheFormSwallowAKey) {
    auto f = shownForm();
    f->KeyPreview(true);
    f->swallowKey = ui::vbKeyF1;
    u.pressKey(f->txtName, "F1");
    EXPECT_EQ(f->takeEvents(), (Events{"Form_KeyDown 112"}));
}

TEST_F(FormsTest, AModalShowReturnsOnceTheDialogIsHidden) {
    auto f = std::make_shared<frmTest>();
    // Has to be registered before Show, which does not come back until the script has closed the
    // dialog.
    user.onForm<frmTest>("frmTest", [](frmTest& t, ui::UserActions& act) {
        EXPECT_TRUE(t.isModal());
        act.setText(t.txtName, "x");
        act.pressKey(t.txtName, "Enter");
    });
    f->Show(vb::vbModal);
    // OK hides the dialog and keeps it loaded, so the text typed into it can still be read;
    // touching a control of an unloaded form would load it again with its design text.
    EXPECT_TRUE(f->isLoaded());
    EXPECT_FALSE(f->isShown());
    EXPECT_FALSE(f->isModal());
    EXPECT_EQ(f->txtName.Text(), "x");
    EXPECT_EQ(f->events.front(), "Form_Initialize");
    EXPECT_EQ(f->events.back(), "cmdOK_Click");
    EXPECT_EQ(user.log(), (std::vector<std::string>{"Form: frmTest (modal)"}));
}

TEST_F(FormsTest, AModalDialogBlocksTheFormsBehindIt) {
    auto owner = shownForm();
    auto dialog = std::make_shared<frmTest>();
    user.onForm("frmTest", [&](ui::Form&, ui::UserActions& act) {
        EXPECT_THROW(act.click(owner->cmdOK), ui::UserActionError);
        act.click(dialog->cmdCancel);
    });
    dialog->Show(vb::vbModal, owner.get());
    EXPECT_FALSE(dialog->isLoaded());
    EXPECT_TRUE(owner->isShown());
    EXPECT_EQ(ui::Screen().ActiveForm(), owner.get());
}

TEST_F(FormsTest, AScriptThatLeavesAModalDialogOpenFailsTheTest) {
    auto f = std::make_shared<frmTest>();
    user.onForm("frmTest", [](ui::Form&, ui::UserActions&) {});
    // The macro passes when the statement produces one non-fatal failure whose message contains
    // the text. Show still returns and the form is down afterwards, so a script that leaves a
    // dialog open does not hang the run.
    EXPECT_NONFATAL_FAILURE(f->Show(vb::vbModal), "still shown");
    EXPECT_FALSE(f->isShown());
}

TEST_F(FormsTest, QueryUnloadAndUnloadCanCancel) {
    auto f = shownForm();
    f->refuseQueryUnload = true;
    // A refusal at QueryUnload ends the attempt, so Unload is not raised. The 0 stands for a close
    // by the user; ui::Unload below gives 1, for code.
    EXPECT_FALSE(u.close(*f));
    EXPECT_EQ(f->takeEvents(), (Events{"Form_QueryUnload 0"}));
    EXPECT_TRUE(f->isShown());

    f->refuseQueryUnload = false;
    f->refuseUnload = true;
    EXPECT_FALSE(ui::Unload(*f));
    EXPECT_EQ(f->takeEvents(), (Events{"Form_QueryUnload 1", "Form_Unload"}));
    EXPECT_TRUE(f->isShown());

    f->refuseUnload = false;
    // Read before the close, since the old handle is needed afterwards to show that the window is
    // gone.
    win::HWND hwnd = f->windowHandle();
    ASSERT_TRUE(win::IsWindow(hwnd));
    win::SendMessageA(hwnd, win::WM_CLOSE, 0, 0);  // as the control box does
    EXPECT_EQ(f->takeEvents(), (Events{"Form_QueryUnload 0", "Form_Unload"}));
    EXPECT_FALSE(f->isLoaded());
    EXPECT_FALSE(win::IsWindow(hwnd));
    EXPECT_EQ(ui::Forms().Count(), 0);
}

TEST_F(FormsTest, EveryLoadRestoresTheDesignValuesWhileOtherMembersSurviveUnload) {
    auto f = std::make_shared<frmTest>();
    ui::Load(*f);
    f->txtName.Text("changed");
    f->cboKind.ListIndex(2);
    f->chkTips.Value(1);
    f->optScope(2).Value(true);
    f->Caption("Changed");
    f->member = "changed member";
    ui::Unload(*f);
    EXPECT_EQ(f->loads, 1);

    // Touching a control of the unloaded form loads it again, as in VB.
    EXPECT_EQ(f->txtName.Text(), "design");
    EXPECT_EQ(f->loads, 2);
    EXPECT_EQ(f->cboKind.ListIndex(), -1);
    // Still three: the entries of the first load are not kept beside those of the second, which
    // would make six.
    EXPECT_EQ(f->cboKind.ListCount(), 3);
    EXPECT_EQ(f->chkTips.Value(), 0);
    EXPECT_TRUE(f->optScope(0).Value());
    EXPECT_EQ(f->Caption(), "Test dialog");
    EXPECT_EQ(f->member, "changed member");
    EXPECT_EQ(std::count(f->events.begin(), f->events.end(), "Form_Initialize"), 1);
    // Design values are set without events.
    EXPECT_EQ(std::count(f->events.begin(), f->events.end(), "txtName_Change design"), 0);
}

TEST_F(FormsTest, AFormThatUnloadsItselfWhileLoadingCannotBeShown) {
    auto f = std::make_shared<frmTest>();
    f->Load.connect([&] { ui::Unload(*f); });
    // Show loads the form, the handler unloads it again, and with nothing left to display Show
    // raises 364.
    EXPECT_EQ(errorOf([&] { f->Show(); }), 364);
    EXPECT_FALSE(f->isLoaded());
}

TEST_F(FormsTest, ControlsUnusableByTheUser) {
    struct Case {
        const char* what;
        std::function<void(frmTest&)> arrange;
        const char* reason;
    };
    const Case cases[] = {
        {"disabled", [](frmTest& t) { t.optScope(1).Enabled(false); }, "it is disabled"},
        {"invisible", [](frmTest& t) { t.optScope(1).Visible(false); }, "it is invisible"},
        {"disabled frame", [](frmTest& t) { t.fraScope.Enabled(false); }, "its container fraScope is disabled"},
        {"hidden frame", [](frmTest& t) { t.fraScope.Visible(false); }, "its container fraScope is invisible"},
        {"hidden form", [](frmTest& t) { t.Hide(); }, "its form is not shown"},
    };
    for (const auto& c : cases) {
        auto f = shownForm();
        c.arrange(*f);
        // Drops whatever arranging logged, so that the check after the click sees just what the
        // click caused.
        f->takeEvents();
        // Caught by hand and not with EXPECT_THROW because the form, control and reason in the
        // exception are checked as well.
        try {
            u.click(f->optScope(1));
            ADD_FAILURE() << c.what << ": the click went through";
        } catch (const ui::UserActionError& e) {
            EXPECT_EQ(e.form(), "frmTest");
            EXPECT_EQ(e.control(), "optScope(1)");
            EXPECT_EQ(e.reason(), c.reason) << c.what;
        }
        EXPECT_EQ(f->takeEvents(), Events{}) << c.what;
        // The frame's controls keep their own Enabled and Visible.
        if (std::string(c.what).find("frame") != std::string::npos) {
            EXPECT_TRUE(f->optScope(1).Enabled());
            EXPECT_TRUE(f->optScope(1).Visible());
        }
        ui::Unload(*f);
    }
}

TEST_F(FormsTest, SetFocusNeedsAShownUsableControl) {
    auto f = std::make_shared<frmTest>();
    ui::Load(*f);
    EXPECT_EQ(errorOf([&] { f->txtName.SetFocus(); }), 5);  // the form is not shown
    f->Show();
    f->txtName.Enabled(false);
    EXPECT_EQ(errorOf([&] { f->txtName.SetFocus(); }), 5);
    // A label cannot take the focus at all, so this is 438 and not the 5 of a control that cannot
    // take it at the moment.
    EXPECT_EQ(errorOf([&] { f->lblInfo.SetFocus(); }), 438);
    f->cboType.SetFocus();
    EXPECT_EQ(f->ActiveControl(), &f->cboType);
    EXPECT_EQ(win::GetFocus(), f->cboType.hWnd());
}

TEST_F(FormsTest, FormsListsTheLoadedFormsAndTheDefaultInstanceIsShared) {
    auto& d = ui::defaultInstance<frmTest>();
    // Getting the instance does not load it, so the count below is 0 until Caption is read.
    EXPECT_EQ(&d, &ui::defaultInstance<frmTest>());
    EXPECT_EQ(ui::Forms().Count(), 0);
    (void)d.Caption();  // using it loads it
    auto other = std::make_shared<frmTest>();
    ui::Load(*other);
    ASSERT_EQ(ui::Forms().Count(), 2);
    EXPECT_EQ(&ui::Forms().Item(0), &d);
    EXPECT_EQ(&ui::Forms().Item(1), other.get());
    EXPECT_EQ(ui::Forms().find("FRMTEST"), &d);
    // The form after it moves down one place, so other becomes item 0 and index 1 is past the end.
    ui::Unload(d);
    ASSERT_EQ(ui::Forms().Count(), 1);
    EXPECT_EQ(&ui::Forms().Item(0), other.get());
    EXPECT_EQ(errorOf([] { ui::Forms().Item(1); }), 9);
}

TEST_F(FormsTest, TheControlsCollectionKeepsCreationOrder) {
    auto f = std::make_shared<frmTest>();
    auto controls = f->Controls();
    std::vector<std::string> names;
    for (auto& c : controls) names.push_back(c.isArrayElement() ? c.Name() + std::to_string(c.Index()) : c.Name());
    EXPECT_EQ(names, (std::vector<std::string>{"txtName", "cboKind", "cboType", "chkTips", "fraScope", "optScope0",
                                               "optScope1", "optScope2", "optOther", "lstItems", "lblInfo", "cmdOK",
                                               "cmdCancel", "tmrPoll"}));
    EXPECT_EQ(&controls.Item("CMDOK"), &f->cmdOK);
    EXPECT_EQ(&controls.Item("optScope", 2), &f->optScope(2));
    EXPECT_EQ(controls.Item(0).TypeName(), "TextBox");
    EXPECT_EQ(errorOf([&] { controls.Item("cmdNone"); }), 730);
    EXPECT_EQ(errorOf([&] { controls.Item("optScope"); }), 343);
    // Tab indexes follow creation order from 0, with the frame and the label counted too, so
    // cmdCancel, the thirteenth control, has 12. Moving it to 0 pushes txtName from 0 to 1.
    EXPECT_EQ(f->cmdCancel.TabIndex(), 12);
    f->cmdCancel.TabIndex(0);
    EXPECT_EQ(f->txtName.TabIndex(), 1);
    EXPECT_EQ(errorOf([&] { (void)f->tmrPoll.TabIndex(); }), 438);
}

TEST_F(FormsTest, ActivationMovesBetweenForms) {
    auto a = shownForm();
    auto b = shownForm();
    EXPECT_EQ(ui::Screen().ActiveForm(), b.get());
    EXPECT_EQ(a->takeEvents(), (Events{"Form_Deactivate"}));
    // The click activates the form before it reaches the control, so Form_Activate comes ahead of
    // the check box's Click.
    u.click(a->chkTips);
    EXPECT_EQ(b->takeEvents(), (Events{"Form_Deactivate"}));
    EXPECT_EQ(a->takeEvents(), (Events{"Form_Activate", "chkTips_Click 1"}));
    EXPECT_EQ(ui::Screen().ActiveForm(), a.get());
    EXPECT_EQ(ui::Screen().ActiveControl(), &a->chkTips);
    a->Hide();
    EXPECT_EQ(ui::Screen().ActiveForm(), b.get());
    EXPECT_EQ(b->takeEvents(), (Events{"Form_Activate"}));
}

TEST_F(FormsTest, ScaleModeSetsTheUnitsOfControlGeometry) {
    auto f = std::make_shared<frmTest>();
    // Given in twips, 15 to the pixel: 150 reads as 10 and 1500 as 100 once the scale is pixels.
    // The control does not move; just its numbers change.
    f->txtName.Move(150, 300, 1500, 285);
    f->ScaleMode(ui::vbPixels);
    EXPECT_DOUBLE_EQ(f->txtName.Left(), 10);
    EXPECT_DOUBLE_EQ(f->txtName.Width(), 100);
    EXPECT_DOUBLE_EQ(f->ScaleWidth(), 4800.0 / 15);
    EXPECT_DOUBLE_EQ(f->Width(), 4800);  // the form itself stays in twips
    EXPECT_DOUBLE_EQ(f->ScaleX(1440, ui::vbTwips, ui::vbInches), 1);
    // A move through the window (SetWindowPos in pixels) shows in the control.
    win::SetWindowPos(f->txtName.hWnd(), 0, 20, 30, 0, 0, win::SWP_NOSIZE | win::SWP_NOZORDER);
    EXPECT_DOUBLE_EQ(f->txtName.Left(), 20);
    EXPECT_DOUBLE_EQ(f->txtName.Top(), 30);
}

TEST_F(FormsTest, KeysSentAsWindowMessagesTakeTheUsersRoute) {
    // SendKeys reaches a control as WM_KEYDOWN / WM_CHAR / WM_KEYUP.
    auto f = shownForm();
    auto h = f->txtName.hWnd();
    f->txtName.SelStart(6);
    win::SendMessageA(h, win::WM_KEYDOWN, 'X', 0);
    win::SendMessageA(h, win::WM_CHAR, 'x', 0);
    win::SendMessageA(h, win::WM_KEYUP, 'X', 0);
    EXPECT_EQ(f->takeEvents(), (Events{"txtName_KeyDown 88", "txtName_KeyPress 120", "txtName_Change designx"}));
    // Shift held: Shift+Tab goes back in the tab order (to the last control).
    win::SendMessageA(h, win::WM_KEYDOWN, ui::vbKeyShift, 0);
    // The Tab message itself says nothing of Shift; the state comes from the Shift key sent down
    // before it and not yet released. txtName is first in the order, so going back wraps round to
    // cmdCancel.
    win::SendMessageA(h, win::WM_KEYDOWN, ui::vbKeyTab, 0);
    win::SendMessageA(h, win::WM_CHAR, ui::vbKeyTab, 0);
    win::SendMessageA(h, win::WM_KEYUP, ui::vbKeyShift, 0);
    EXPECT_EQ(f->ActiveControl(), &f->cmdCancel);
}

TEST_F(FormsTest, KeyNamesForScripts) {
    // The inner pair is key code and shift mask. A single digit names its key, so "5" is 53, while
    // a longer number is taken as the code itself, so "113" is 113.
    const std::pair<const char*, std::pair<int, int>> cases[] = {
        {"Enter", {13, 0}},
        {"esc", {27, 0}},
        {"Shift+Tab", {9, ui::vbShiftMask}},
        {"Ctrl+Alt+a", {65, ui::vbCtrlMask | ui::vbAltMask}},
        {"F1", {112, 0}},
        {"down", {40, 0}},
        {"5", {53, 0}},
        {";", {186, 0}},
        {"113", {113, 0}},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(ui::parseKey(name), expected) << name;
    EXPECT_THROW(ui::parseKey("Hyper+X"), std::invalid_argument);
}

TEST_F(FormsTest, StartUpPositionCentresTheFormWhenItFirstShows) {
    auto owner = shownForm();
    owner->Move(1500, 1500, 6000, 6000);
    auto f = std::make_shared<frmTest>();
    // Set before Show because the position is worked out when the form first appears. The form is
    // 4800 by 3600, so it lands at 1500 + 600 = 2100 across and 1500 + 1200 = 2700 down.
    f->StartUpPosition(ui::vbStartUpOwner);
    f->Show(vb::vbModeless, owner.get());
    EXPECT_DOUBLE_EQ(f->Left(), 1500 + (6000 - 4800) / 2);
    EXPECT_DOUBLE_EQ(f->Top(), 1500 + (6000 - 3600) / 2);
    EXPECT_EQ(f->owner(), owner.get());
    // Unloading the owner unloads the forms it owns first.
    ui::Unload(*owner);
    EXPECT_FALSE(f->isLoaded());
}

}  // namespace
