// The Control Builder's checks and their messages, the boxes read before
// anything is made, the type table's effect on the dialog, and the
// position boxes: the proposal for each place and the grid snapping when a
// box is left.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "src/base/basErrHandler.h"
#include "tests/controls/UserFormFixture.h"

using namespace quorvix;
using controlstest::boxes;
using controlstest::UserFormBuild;

namespace {

using Dialog = frmControlBuilder;

std::vector<std::string> controlNames(const vbide::Designer& designer) {
    std::vector<std::string> out;
    for (const auto& c : designer.allControls()) out.push_back(c->Name());
    return out;
}

TEST_F(UserFormBuild, EachCheckSaysWhatIsMissingAndCreatesNothing) {
    auto city = designer()->Controls()->Add("Forms.TextBox.1", "txtCity", true);
    auto tabs = designer()->Controls()->Add("Forms.MultiPage.1", "mpgMain", true);
    tabs->Pages()->Remove(1);
    tabs->Pages()->Item(0L)->Name("pgOne");
    const auto before = controlNames(*designer());
    const auto forms = t->project()->VBComponents()->Count();

    struct Case {
        const char* what;
        std::function<void(Dialog&, ui::UserActions&)> input;
        const char* message;
        const char* focus;  // the control that has the focus afterwards: the name box, or still the button
    };
    const std::vector<Case> cases = {
        {"blank form name", [](Dialog& f, ui::UserActions& u) { u.setText(f.cboForm, "   "); }, "Give form name.",
         "cmdAdd"},
        {"blank control name", [](Dialog& f, ui::UserActions& u) { u.setText(f.txtName, "  "); }, "Give control name.",
         "txtName"},
        {"a name the form has, prefix included", [](Dialog& f, ui::UserActions& u) { u.setText(f.txtName, "City"); },
         "Control txtCity already exist", "txtName"},
        {"no tab control",
         [](Dialog& f, ui::UserActions& u) {
             u.setText(f.txtName, "Street");
             u.tick(f.chkOnTab, 1);
             u.setText(f.cboTab, " ");
         },
         "Give Tab Control name.", "cmdAdd"},
        {"a page text of characters a name cannot hold",
         [](Dialog& f, ui::UserActions& u) {
             u.setText(f.txtName, "Street");
             u.tick(f.chkOnTab, 1);
             u.setText(f.cboTab, "mpgMain");
             u.setText(f.cboPage, "( ).");
         },
         "Give Page name.", "cmdAdd"},
        {"a page the tab control has",
         [](Dialog& f, ui::UserActions& u) {
             u.pickItem(f.lvwCtrlTypes, "Page");
             u.setText(f.cboTab, "mpgMain");
             u.setText(f.txtName, "One");
         },
         "Page pgOne already exist", "cmdAdd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = openOn("UserForm1");
        ASSERT_TRUE(f);
        c.input(*f, u());
        const std::string name = f->txtName.Text();
        user.expectMsgBox(c.message);
        u().click(f->cmdAdd);
        ASSERT_FALSE(user.msgBoxes().empty());
        EXPECT_EQ(user.msgBoxes().back().prompt, c.message);
        EXPECT_EQ(user.msgBoxes().back().title, "Error");
        EXPECT_EQ(user.msgBoxes().back().buttons, vb::vbCritical);
        ASSERT_NE(f->ActiveControl(), nullptr);
        EXPECT_EQ(f->ActiveControl()->Name(), c.focus);
        EXPECT_EQ(f->txtName.Text(), name);  // the input stays
        EXPECT_TRUE(f->isLoaded());
        ui::Unload(*f);
    }
    EXPECT_EQ(controlNames(*designer()), before);
    EXPECT_EQ(t->project()->VBComponents()->Count(), forms);
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
    EXPECT_TRUE(city->Name() == "txtCity");
}

// A form's names and captions are kept in Windows-1252 like its code: text
// with a character that code page lacks is refused in words, with the box
// that holds it focused, and nothing is made (the form could no longer be
// saved or exported).
TEST_F(UserFormBuild, TextOutsideTheCodePageIsRefusedInEveryBox) {
    auto tabs = designer()->Controls()->Add("Forms.MultiPage.1", "mpgMain", true);
    const auto before = controlNames(*designer());
    const auto forms = t->project()->VBComponents()->Count();
    const std::string cjk = "\xE5\x90\x8D\xE5\x89\x8D";  // two CJK letters
    const std::string emoji = "\xF0\x9F\x98\x80";
    struct Case {
        const char* what;
        std::function<void(Dialog&, ui::UserActions&)> input;
        std::string character;
        const char* focus;
    };
    const std::vector<Case> cases = {
        {"a label's caption",
         [&](Dialog& f, ui::UserActions& u) {
             u.pickItem(f.lvwCtrlTypes, "Label");
             u.setText(f.txtName, "Title");
             u.setText(f.txtALCaption, cjk);
         },
         "\xE5\x90\x8D", "txtALCaption"},
        {"an attached label's caption",
         [&](Dialog& f, ui::UserActions& u) {
             u.setText(f.txtName, "City");
             u.setText(f.txtALCaption, "Stadt " + emoji);
         },
         emoji, "txtALCaption"},
        {"the control's name", [&](Dialog& f, ui::UserActions& u) { u.setText(f.txtName, "City" + cjk); },
         "\xE5\x90\x8D", "txtName"},
        {"the prefix",
         [&](Dialog& f, ui::UserActions& u) {
             u.setText(f.txtName, "City");
             u.setText(f.txtPrefix, emoji);
         },
         emoji, "txtPrefix"},
        {"a new form's name",
         [&](Dialog& f, ui::UserActions& u) {
             u.setText(f.cboForm, "frm" + cjk);
             u.setText(f.txtName, "City");
         },
         "\xE5\x90\x8D", "cboForm"},
        {"a page's text",
         [&](Dialog& f, ui::UserActions& u) {
             u.setText(f.txtName, "City");
             u.tick(f.chkOnTab, 1);
             u.setText(f.cboTab, "mpgMain");
             u.setText(f.cboPage, "Seite " + emoji);
         },
         emoji, "cboPage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = openOn("UserForm1");
        ASSERT_TRUE(f);
        c.input(*f, u());
        const std::string name = f->txtName.Text();
        user.expectMsgBox("The character \"" + c.character + "\"");
        u().click(f->cmdAdd);
        EXPECT_EQ(user.pending(), 0u);
        ASSERT_FALSE(user.msgBoxes().empty());
        EXPECT_NE(user.msgBoxes().back().prompt.find("Nothing was added."), std::string::npos);
        EXPECT_EQ(user.msgBoxes().back().title, "Error");
        ASSERT_NE(f->ActiveControl(), nullptr);
        EXPECT_EQ(f->ActiveControl()->Name(), c.focus);
        EXPECT_EQ(f->txtName.Text(), name);
        EXPECT_TRUE(f->isLoaded());
        ui::Unload(*f);
    }
    EXPECT_EQ(controlNames(*designer()), before);
    EXPECT_EQ(t->project()->VBComponents()->Count(), forms);
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
    EXPECT_EQ(tabs->Name(), "mpgMain");
}

// A box left with a text that is no number (Enter pressed in it, so that it
// never checked itself) stops the command before the new form is made: the
// box is checked as any typed number is, and says so.
TEST_F(UserFormBuild, ABoxThatIsNoNumberStopsBeforeANewFormIsMade) {
    auto f = openOn("UserForm1");
    ASSERT_TRUE(f);
    u().setText(f->cboForm, "frmNew");
    u().setText(f->txtName, "Street");
    u().setText(f->txtPS(1), "top");
    user.expectMsgBox("The Top box must hold a number from -2147483648 to 2147483647.");
    u().pressKey(f->txtPS(1), "Enter");
    ASSERT_FALSE(user.msgBoxes().empty());
    EXPECT_EQ(user.msgBoxes().back().prompt, "The Top box must hold a number from -2147483648 to 2147483647.");
    EXPECT_EQ(user.msgBoxes().back().title, "Error");
    EXPECT_EQ(user.msgBoxes().back().buttons, vb::vbCritical);
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
    for (const auto& component : *t->project()->VBComponents()) EXPECT_NE(component->Name(), "frmNew");
    EXPECT_EQ(t->project()->VBComponents()->Count(), 2);
    EXPECT_TRUE(f->isLoaded());
    EXPECT_EQ(f->txtPS(1).Text(), "top");

    // Left as a user leaves it, the box reads as the number it starts with.
    leave(*f);
    EXPECT_EQ(f->txtPS(1).Text(), "0");
    u().pressKey(f->txtName, "Enter");
    EXPECT_FALSE(f->isLoaded());
    EXPECT_EQ(controlNames(*t->component("frmNew")->Designer()), (std::vector<std::string>{"txtStreet", "lblStreet"}));
}

// A number too large for a position, or none at all, in any of the four
// boxes: said, nothing made, the dialog open with the input and the focus in
// that box.
TEST_F(UserFormBuild, APositionIsCheckedAsAnyTypedNumberIs) {
    struct Case {
        int box;
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {0, "99999999999", "The Left box must hold a number from -2147483648 to 2147483647."},
        {1, "2147483648", "The Top box must hold a number from -2147483648 to 2147483647."},
        {2, "1E+300", "The Width box must hold a number from -2147483648 to 2147483647."},
        {3, "", "The Height box must hold a number from -2147483648 to 2147483647."},
        {3, "12 pt", "The Height box must hold a number from -2147483648 to 2147483647."},
        {0, "1E+400", "The Left box must hold a number from -2147483648 to 2147483647."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto f = openOn("UserForm1");
        ASSERT_TRUE(f);
        u().setText(f->txtName, "Street");
        u().setText(f->txtPS(c.box), c.text);
        user.expectMsgBox(c.message);
        u().pressKey(f->txtPS(c.box), "Enter");
        ASSERT_FALSE(user.msgBoxes().empty());
        EXPECT_EQ(user.msgBoxes().back().prompt, c.message);
        EXPECT_TRUE(f->isLoaded());
        EXPECT_EQ(f->txtPS(c.box).Text(), c.text);
        EXPECT_EQ(f->ActiveControl(), &f->txtPS(c.box));
        ui::Unload(*f);
    }
    EXPECT_TRUE(designer()->allControls().empty());
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});

    // A fraction is a number too: rounded, halves to even.
    auto f = openOn("UserForm1");
    u().setText(f->txtName, "Street");
    u().setText(f->txtPS(0), "24.5");
    u().pressKey(f->txtPS(0), "Enter");
    EXPECT_FALSE(f->isLoaded());
    EXPECT_EQ(designer()->Controls()->Item("txtStreet")->Left(), 24);
}

// A page goes on its tab control, made on the way when missing; "OK && New"
// keeps the dialog for the next page, and the page it made is no reference
// for a place. A page the builder cannot add is refused with a message, and
// nothing changes.
TEST_F(UserFormBuild, APageIsAddedOrRefusedWithAMessage) {
    designer()->Controls()->Add("Forms.TextBox.1", "txtCity", true);
    auto f = openOn("UserForm1");
    ASSERT_TRUE(f);
    u().pickItem(f->lvwCtrlTypes, "Page");
    u().setText(f->cboTab, "mpgMain");
    u().setText(f->txtName, "One");
    u().click(f->cmdAdd);
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
    EXPECT_TRUE(f->isLoaded());
    EXPECT_EQ(f->txtName.Text(), "");
    u().setText(f->txtName, "Two");
    u().click(f->cmdOK);
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
    EXPECT_FALSE(f->isLoaded());
    auto pages = designer()->Controls()->Item("mpgMain")->Pages();
    ASSERT_EQ(pages->Count(), 2);
    EXPECT_EQ(pages->Item(0L)->Name(), "pgOne");
    EXPECT_EQ(pages->Item(1L)->Name(), "pgTwo");

    const auto before = controlNames(*designer());
    struct Case {
        const char* tab;
        const char* name;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"txtCity", "Three",
         "A page goes on a MultiPage, and txtCity is none. Choose a MultiPage, or type a new name to make one."},
        {"mpgMain", "Three Four", "The page pgThree Four could not be added to mpgMain."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        f = openOn("UserForm1");
        u().pickItem(f->lvwCtrlTypes, "Page");
        u().setText(f->cboTab, c.tab);
        u().setText(f->txtName, c.name);
        user.expectMsgBox(c.message);
        u().click(f->cmdOK);
        ASSERT_FALSE(user.msgBoxes().empty());
        EXPECT_EQ(user.msgBoxes().back().prompt, c.message);
        EXPECT_EQ(user.msgBoxes().back().title, "Error");
        EXPECT_TRUE(f->isLoaded());
        EXPECT_EQ(f->txtName.Text(), c.name);
        ui::Unload(*f);
    }
    EXPECT_EQ(controlNames(*designer()), before);
    EXPECT_EQ(designer()->Controls()->Item("mpgMain")->Pages()->Count(), 2);
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
}

// A button released over the dialog's background does not close it: what
// was entered stays for the next click.
TEST_F(UserFormBuild, AClickOnTheBackgroundKeepsTheDialogAndItsInput) {
    auto f = openOn("UserForm1");
    ASSERT_TRUE(f);
    u().setText(f->txtName, "Street");
    u().clickForm(*f);
    EXPECT_TRUE(f->isShown());
    EXPECT_EQ(f->txtName.Text(), "Street");
    EXPECT_EQ(f->txtALCaption.Text(), "Street");
    u().click(f->cmdCancel);
    EXPECT_FALSE(f->isLoaded());
    EXPECT_TRUE(designer()->allControls().empty());
}

TEST_F(UserFormBuild, TheTypeDecidesPrefixLabelCaptionTabAndPosition) {
    auto f = openOn("UserForm1");
    ASSERT_TRUE(f);
    struct Row {
        const char* item;
        const char* prefix;
        int label;  // the attached-label box
        bool labelEnabled;
        bool captionEnabled;
        bool onTab;  // ticked
        bool onTabEnabled;
        bool positionEnabled;  // the frame
        const char* sizes;     // Width Height
    };
    const Row rows[] = {
        {"CheckBox", "chk", 0, false, true, false, true, true, "108 18"},
        {"CommandButton", "cmd", 0, false, true, false, true, true, "47 18"},
        {"ComboBox", "cbo", 1, true, true, false, true, true, "47 18"},
        {"ListBox", "lst", 1, true, true, false, true, true, "90 90"},
        {"Frame", "fra", 0, false, true, false, true, true, "90 90"},
        {"Image", "img", 0, false, false, false, true, true, "54 54"},
        {"Label", "lbl", 0, false, true, false, true, true, "47 18"},
        {"MultiPage", "tab", 0, false, false, false, false, true, "126 126"},
        {"Page", "pg", 0, false, true, true, false, false, "126 126"},
        {"TextBox", "txt", 1, true, true, false, true, true, "47 18"},
        {"OptionButton", "opt", 0, false, true, false, true, true, "108 18"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        u().pickItem(f->lvwCtrlTypes, row.item);
        EXPECT_EQ(f->txtPrefix.Text(), row.prefix);
        EXPECT_EQ(f->chkAttachedLabel.Value(), row.label);
        EXPECT_EQ(f->chkAttachedLabel.Enabled(), row.labelEnabled);
        EXPECT_EQ(f->txtALCaption.Enabled(), row.captionEnabled);
        EXPECT_EQ(f->lblALCaption.Enabled(), row.captionEnabled);
        EXPECT_EQ(f->cboALPosition.Enabled(), row.label == 1);
        EXPECT_EQ(f->chkOnTab.Value(), row.onTab ? 1 : 0);
        EXPECT_EQ(f->chkOnTab.Enabled(), row.onTabEnabled);
        EXPECT_EQ(f->cboTab.Enabled(), row.onTab);
        EXPECT_FALSE(f->cboPage.Enabled());
        EXPECT_EQ(f->fraPosition.Enabled(), row.positionEnabled);
        EXPECT_EQ(f->txtPS(0).Enabled(), row.positionEnabled);
        EXPECT_EQ(f->txtPS(2).Text() + " " + f->txtPS(3).Text(), row.sizes);
    }
    // A command button keeps its caption box: a name typed into the box
    // entered with an empty caption fills it.
    u().pickItem(f->lvwCtrlTypes, "CommandButton");
    u().type(f->txtName, "Go");
    EXPECT_EQ(f->txtALCaption.Text(), "Go");
}

// The proposal beside a reference control at Left 12, Top 24, 47 x 18 (a
// grid of 6 points), for a text box.
TEST_F(UserFormBuild, ThePlaceBesideTheReference) {
    auto ref = designer()->Controls()->Add("Forms.TextBox.1", "txtRef", true);
    ref->Left(12);
    ref->Top(24);
    ref->Width(47);
    ref->Height(18);
    auto f = openOn("UserForm1");
    ASSERT_TRUE(f);
    // The form's first control is the reference, alone selected in the designer.
    EXPECT_EQ(f->cboLastCtrlName.Text(), "txtRef");
    EXPECT_TRUE(ref->InSelection());
    EXPECT_EQ(f->cboPosition.Text(), "Below ...");
    EXPECT_TRUE(f->cboPosition.Enabled());
    EXPECT_EQ(boxes(*f), "12 48 47 18");

    struct Place {
        const char* option;
        const char* labelPosition;
        const char* expected;
    };
    const Place places[] = {
        {"Left side of ...", "Default", "-41 24 47 18"},
        {"Right side of ...", "Default", "65 24 47 18"},
        {"Below ...", "Default", "12 48 47 18"},
        {"Above ...", "Default", "12 0 47 18"},
        // The top left corner leaves room for the label: left of it
        // round((12 + 47) / 6) steps, above it round((12 + 18) / 6) steps.
        {"Top Left", "Default", "60 6 47 18"},
        {"Top Left", "Left side", "60 6 47 18"},
        {"Top Left", "Above", "6 30 47 18"},
        {"Top Left", "Right side", "6 6 47 18"},
        {"Top Left", "Below", "6 6 47 18"},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(std::string(p.option) + " / " + p.labelPosition);
        u().choose(f->cboPosition, p.option);
        u().choose(f->cboALPosition, p.labelPosition);
        EXPECT_EQ(boxes(*f), p.expected);
        EXPECT_EQ(f->cboLastCtrlName.Enabled(), std::string(p.option) != "Top Left");
    }
    // Without a label no room is kept.
    u().tick(f->chkAttachedLabel, 0);
    EXPECT_EQ(boxes(*f), "6 6 47 18");
    u().tick(f->chkAttachedLabel, 1);

    // "Left side of ..." takes the Width box, "Above ..." the type's own
    // height whatever the Height box holds; a cleared box comes back.
    u().choose(f->cboPosition, "Left side of ...");
    u().setText(f->txtPS(2), "100");
    u().setText(f->txtPS(3), "30");
    u().setText(f->txtPS(0), "");
    leave(*f);
    EXPECT_EQ(boxes(*f), "-94 24 100 30");
    u().choose(f->cboPosition, "Above ...");  // the sizes back to the type's
    EXPECT_EQ(boxes(*f), "12 0 47 18");
    u().setText(f->txtPS(3), "30");
    u().setText(f->txtPS(1), "");
    leave(*f);
    EXPECT_EQ(boxes(*f), "12 0 47 30");
    u().setText(f->txtPS(3), "");
    leave(*f);
    EXPECT_EQ(boxes(*f), "12 0 47 18");

    // A reference with fractions gives fractions.
    ref->Left(12.75);
    u().choose(f->cboPosition, "Right side of ...");
    EXPECT_EQ(boxes(*f), "65.75 24 47 18");

    // A Width past a Double's range gives "Left side of ..." nothing to
    // subtract: the Left box keeps its default, and nothing is reported.
    u().choose(f->cboPosition, "Left side of ...");
    u().setText(f->txtPS(2), "1E+400");
    leave(*f);
    u().setText(f->txtPS(0), "");
    leave(*f);
    EXPECT_EQ(boxes(*f), "6 24 1E+400 18");
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
}

// Leaving a box: Left and Top to the nearest grid step (an exact half to the
// even one), the text as the number it starts with; an empty box gets its
// default back, a negative one is kept unless the reference recomputes it.
TEST_F(UserFormBuild, LeavingABoxSnapsLeftAndTopToTheGrid) {
    auto f = openOn("UserForm1");
    ASSERT_TRUE(f);
    ASSERT_EQ(f->cboPosition.Text(), "Top Left");
    struct Leave {
        int box;
        const char* typed;
        const char* shown;
    };
    const Leave cases[] = {
        {0, "9", "12"},
        {0, "15", "12"},
        {0, "21", "24"},
        {0, "3", "0"},
        {0, "14", "12"},
        {0, "16", "18"},
        {0, "12abc", "12"},
        {0, " 7 ", "6"},
        {0, "abc", "0"},
        {1, "-5", "-5"},
        {0, "", "60"},
        {1, "9", "12"},
        {1, "15", "12"},
        {1, "2.9", "0"},
        {1, "", "6"},
        {2, "9.5", "9.5"},
        {2, "-5", "-5"},
        {2, "", "47"},
        {2, "0", "0"},
        {3, "7", "7"},
        {3, "1e2", "100"},
        {3, "", "18"},
        {0, "65535", "65532"},
        // Past a Double's range: no value to write back, kept as typed for OK to refuse.
        {0, "1E+400", "1E+400"},
        {2, "-1e999", "-1e999"},
        {3, "", "18"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.box) + " \"" + c.typed + "\"");
        u().setText(f->txtPS(c.box), c.typed);
        leave(*f);
        EXPECT_EQ(f->txtPS(c.box).Text(), c.shown);
    }
    // Past the 16 bits of VB's rounding the value stays as typed.
    u().setText(f->txtPS(0), "400000");
    leave(*f);
    EXPECT_EQ(f->txtPS(0).Text(), "400000");
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
}

}  // namespace
