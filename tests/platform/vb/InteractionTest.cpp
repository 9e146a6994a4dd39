#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>

#include "platform/core/Machine.h"
#include "platform/core/User.h"
#include "platform/vb/App.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Picture.h"
#include "platform/vb/Resources.h"
#include "tests/support/ErrorOf.h"

using namespace vb;

namespace {
using qvtest::errorOf;

// A user who answers from a queue and keeps what was shown.
class FakeUser : public platform::User {
public:
    std::deque<int> buttons;
    std::deque<std::optional<std::string>> inputs;
    std::vector<platform::MsgBoxRequest> boxes;
    std::vector<platform::InputBoxRequest> inputBoxes;

    int msgBox(const platform::MsgBoxRequest& r) override {
        boxes.push_back(r);
        int b = buttons.front();
        buttons.pop_front();
        return b;
    }
    std::optional<std::string> inputBox(const platform::InputBoxRequest& r) override {
        inputBoxes.push_back(r);
        auto a = inputs.front();
        inputs.pop_front();
        return a;
    }
    void modalForm(ui::Form&) override {}
    void modelessForm(ui::Form&) override {}
    std::optional<platform::FileDialogResult> fileDialog(const platform::FileDialogRequest&) override { return {}; }
    std::optional<std::string> folderDialog(const platform::FolderDialogRequest&) override { return {}; }
};

// Counts how often the Machine lets timers run.
class TickCounter : public platform::TimerSource {
public:
    int fired = 0;
    std::optional<int64_t> nextDue() const override { return std::nullopt; }
    void fireDue(int64_t) override { ++fired; }
};
}  // namespace

TEST(Interaction, MsgBoxAndInputBoxGoToTheUser) {
    platform::Machine m;
    EXPECT_THROW(MsgBox("nobody there"), std::logic_error);
    FakeUser user;
    platform::setCurrentUser(&user);
    TickCounter ticks;
    m.addTimerSource(&ticks);

    user.buttons = {vbYes, vbOK};
    EXPECT_EQ(MsgBox("Delete 'x'?", vbYesNo + vbQuestion), vbYes);
    EXPECT_EQ(MsgBox("Name is missing.", vbExclamation, "Builder"), vbOK);
    ASSERT_EQ(user.boxes.size(), 2u);
    EXPECT_EQ(user.boxes[0].title, "Quorvix");  // App.Title when none is given
    EXPECT_EQ(user.boxes[0].buttons, 36);
    EXPECT_EQ(user.boxes[1].title, "Builder");
    EXPECT_EQ(ticks.fired, 2);  // each box ran a message loop

    user.inputs = {std::nullopt, std::string(), std::nullopt, std::string("Module2")};
    EXPECT_EQ(InputBoxEx("Number of 'ElseIf'", "If"), std::nullopt);
    EXPECT_EQ(InputBoxEx("Number of 'ElseIf'", "If"), std::string());
    EXPECT_EQ(InputBox("Name of Module", "Quorvan"), "");  // Cancel, as VB gives it
    EXPECT_EQ(InputBox("Name of Module", "", "Module1"), "Module2");
    EXPECT_EQ(user.inputBoxes[3].title, "Quorvix");
    EXPECT_EQ(user.inputBoxes[3].defaultText, "Module1");
    m.removeTimerSource(&ticks);
}

TEST(Interaction, SendKeysBeepDoEventsAndEnviron) {
    platform::Machine m;
    TickCounter ticks;
    m.addTimerSource(&ticks);
    EXPECT_EQ(DoEvents(), 0);
    EXPECT_EQ(ticks.fired, 1);

    EXPECT_EQ(errorOf([] { SendKeys("{F1}"); }), 5);  // no window to type into
    std::vector<std::pair<std::string, bool>> sent;
    setSendKeysHandler([&](const std::string& k, bool w) { sent.push_back({k, w}); });
    SendKeys(" {BACKSPACE}");
    SendKeys("^v", true);
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, bool>>{{" {BACKSPACE}", false}, {"^v", true}}));
    // The session keeps every string as given, the one nobody could take too.
    EXPECT_EQ(sendKeysLog(), (std::vector<std::string>{"{F1}", " {BACKSPACE}", "^v"}));
    EXPECT_EQ(ticks.fired, 2);  // only the waiting SendKeys let events run

    int beeps = 0;
    Beep();
    setBeepHandler([&] { ++beeps; });
    Beep();
    EXPECT_EQ(beepCount(), 2);
    EXPECT_EQ(beeps, 1);

    EXPECT_EQ(Environ("os"), "Windows_NT");
    EXPECT_EQ(Environ("NOT_SET"), "");
    setEnviron("Quorvix_Home", "C:\\Q");
    std::vector<std::string> all;
    for (long i = 1; !Environ(i).empty(); ++i) all.push_back(Environ(i));
    EXPECT_EQ(all, (std::vector<std::string>{"COMPUTERNAME=WORKSTATION", "OS=Windows_NT", "Quorvix_Home=C:\\Q",
                                             "USERNAME=User", "windir=C:\\Windows"}));
    setEnviron("QUORVIX_HOME", "");
    EXPECT_EQ(Environ("Quorvix_Home"), "");
    EXPECT_EQ(errorOf([] { Environ(0L); }), 5);
    m.removeTimerSource(&ticks);
}

TEST(App, EachMachineStartsWithTheDefaults) {
    {
        platform::Machine m;
        EXPECT_EQ(App().Title, "Quorvix");
        EXPECT_EQ(App().EXEName, "Quorvix");
        EXPECT_EQ(App().Path, "");
        App().Path = "C:\\Program Files\\Quorvix";
        App().Major = 2;
        EXPECT_EQ(App().Major, 2);
    }
    platform::Machine fresh;
    EXPECT_EQ(App().Path, "");
    EXPECT_EQ(App().Major, 1);
}

TEST(Resources, StringsAndPicturesFromTheProvider) {
    platform::Machine m;
    EXPECT_EQ(errorOf([] { LoadResString(101); }), 326);
    auto table = std::make_shared<ResourceTable>();
    table->addString(101, "&Declarations");
    auto face = std::make_shared<StdPicture>(vbPicTypeBitmap, 2, 1, std::vector<uint32_t>{0xFF000000, 0xFFFFFFFF});
    table->addPicture(104, vbResBitmap, face);
    table->addPicture("3001m", vbResBitmap, face);
    table->addPicture(109, vbResIcon, face);
    setResourceProvider(table);

    EXPECT_EQ(LoadResString(101), "&Declarations");
    try {
        LoadResString(7);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), 326);
        EXPECT_EQ(e.Description(), "Resource with identifier '7' not found");
    }
    auto a = LoadResPicture(104, vbResBitmap);
    auto b = LoadResPicture("3001M", vbResBitmap);  // names ignore letter case
    auto c = LoadResPicture("3001m", vbResBitmap);
    EXPECT_TRUE(a->samePicture(*face));
    EXPECT_TRUE(b->samePicture(*c));
    EXPECT_NE(b->Handle(), c->Handle());  // each load is a picture of its own
    EXPECT_EQ(LoadResPicture(109, vbResIcon)->Type(), vbPicTypeIcon);
    EXPECT_EQ(errorOf([] { LoadResPicture(109, vbResBitmap); }), 326);
    EXPECT_EQ(errorOf([] { LoadResPicture("104", vbResBitmap); }), 326);  // a name is not a number
}

TEST(Picture, VbsMembersAndOurPixels) {
    platform::Machine m;
    auto none = StdPicture::empty();
    EXPECT_EQ(none->Type(), vbPicTypeNone);
    EXPECT_EQ(none->Handle(), 0);
    EXPECT_EQ(TypeName(Variant(ObjectPtr(none))), "Picture");

    auto pic = std::make_shared<StdPicture>(vbPicTypeBitmap, 16, 16, std::vector<uint32_t>(256, 0xFFFF0000));
    EXPECT_EQ(pic->Width(), 423);  // 16 pixels at 96 dpi in HIMETRIC
    EXPECT_EQ(pic->pixel(15, 15), 0xFFFF0000u);
    EXPECT_NE(pic->Handle(), 0);
    EXPECT_EQ(CLng(CallByName(pic, "Height", VbGet)), 423);
    EXPECT_EQ(CInt(CallByName(pic, "type", VbGet)), vbPicTypeBitmap);
    EXPECT_EQ(errorOf([] { StdPicture(vbPicTypeBitmap, 2, 2, std::vector<uint32_t>(3)); }), 481);
}
