// Bars and controls: adding, looking up, deleting, numbering, finding by Id,
// pop-ups, built-in bars.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/office/CommandBars.h"
#include "platform/vb/Error.h"
#include "platform/vb/Object.h"
#include "tests/platform/office/OfficeTestSupport.h"

using namespace office;
using office_test::E_FAIL;
using office_test::errorOf;

namespace {

class CommandBarsTest : public ::testing::Test {
protected:
    platform::Machine machine;
    CommandBarsPtr bars = makeEditorCommandBars();
};

TEST_F(CommandBarsTest, AddLooksUpAndDeletesBarsWithIndexesFollowing) {
    long before = bars->Count();
    auto a = bars->Add("Quorvan", msoBarTop, std::nullopt, true);
    auto b = bars->Add("CodeExplorerPopUp", msoBarPopup, std::nullopt, true);
    EXPECT_EQ(bars->Count(), before + 2);
    EXPECT_EQ(a->Index(), before + 1);
    EXPECT_EQ(b->Index(), before + 2);
    EXPECT_EQ(bars->Item("QUORVAN"), a);
    EXPECT_EQ(bars->Item(before + 2), b);
    EXPECT_EQ(a->Type(), msoBarTypeNormal);
    EXPECT_EQ(b->Type(), msoBarTypePopup);
    EXPECT_EQ(b->Position(), msoBarPopup);
    EXPECT_FALSE(a->Visible());  // a new bar is hidden until shown
    EXPECT_FALSE(a->BuiltIn());

    auto onA = a->Controls()->Add(msoControlButton);
    EXPECT_NO_THROW(onA->Execute());
    a->Delete();
    EXPECT_EQ(b->Index(), before + 1);
    EXPECT_EQ(errorOf([&] { onA->Execute(); }), E_FAIL);  // its bar is gone
    EXPECT_EQ(errorOf([&] { bars->Item("Quorvan"); }), 5);
    EXPECT_EQ(errorOf([&] { a->Delete(); }), E_FAIL);

    // Iteration is in collection order.
    long n = 0;
    for (const auto& bar : *bars) EXPECT_EQ(bar->Index(), ++n);
    EXPECT_EQ(n, bars->Count());
}

TEST_F(CommandBarsTest, RefusedBarOperations) {
    bars->Add("Mine");
    struct Case {
        const char* what;
        std::function<void()> fn;
        long number;
    };
    std::vector<Case> cases = {
        {"duplicate name, other case", [&] { bars->Add("MINE"); }, 5},
        {"duplicate of a built-in name", [&] { bars->Add("Code Window"); }, 5},
        {"missing name", [&] { bars->Item("Nope"); }, 5},
        {"index 0", [&] { bars->Item(0L); }, 5},
        {"index past the end", [&] { bars->Item(bars->Count() + 1); }, 5},
        {"Macintosh menu-bar position", [&] { bars->Add("X", msoBarMenuBar); }, 5},
        {"pop-up menu bar", [&] { bars->Add("X", msoBarPopup, true); }, 5},
        {"delete a built-in bar", [&] { bars->Item("Standard")->Delete(); }, E_FAIL},
        {"rename a built-in bar", [&] { bars->Item("Standard")->Name("Other"); }, E_FAIL},
        {"rename onto another name", [&] { bars->Item("Mine")->Name("standard"); }, 5},
        {"move a pop-up bar", [&] { bars->Item("Code Window")->Position(msoBarTop); }, E_FAIL},
        {"make a bar a pop-up", [&] { bars->Item("Mine")->Position(msoBarPopup); }, 5},
        {"show a pop-up bar by Visible", [&] { bars->Item("Code Window")->Visible(true); }, E_FAIL},
        {"ShowPopup on a toolbar", [&] { bars->Item("Mine")->ShowPopup(); }, E_FAIL},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.fn), c.number) << c.what;
}

TEST_F(CommandBarsTest, PositionRowAndPlaceAreKept) {
    auto bar = bars->Add("Quorvan", msoBarTop, std::nullopt, true);
    EXPECT_EQ(bar->Position(), msoBarTop);
    bar->Position(msoBarFloating);
    bar->Top(120);
    bar->Left(300);
    bar->RowIndex(3);
    bar->Visible(true);
    EXPECT_EQ(bar->Position(), msoBarFloating);
    EXPECT_EQ(bar->Top(), 120);
    EXPECT_EQ(bar->Left(), 300);
    EXPECT_EQ(bar->RowIndex(), 3);
    EXPECT_TRUE(bar->Visible());
    EXPECT_EQ(bars->Add("Default")->Position(), msoBarFloating);
    EXPECT_EQ(bars->Add()->Name(), "Custom 1");
}

TEST_F(CommandBarsTest, ControlsAddAtEndOrBeforeAndRenumber) {
    auto bar = bars->Add("Quorvan");
    auto c = bar->Controls();
    auto one = c->Add(msoControlButton);
    auto three = c->Add(msoControlButton);
    auto two = c->Add(msoControlButton, std::nullopt, std::nullopt, 2L);
    one->Caption("&One");
    two->Caption("&Two");
    three->Caption("T&hree");
    EXPECT_EQ(c->Count(), 3);
    EXPECT_EQ(one->Index(), 1);
    EXPECT_EQ(two->Index(), 2);
    EXPECT_EQ(three->Index(), 3);
    EXPECT_EQ(one->Id(), 1);  // every custom control has Id 1
    EXPECT_EQ(one->Parent(), bar);
    // Captions are found without regard to case and to the access-key "&".
    EXPECT_EQ(c->Item("three"), three);
    EXPECT_EQ(c->Item("&Two"), two);
    EXPECT_EQ(errorOf([&] { c->Item("Four"); }), 5);
    EXPECT_EQ(errorOf([&] { c->Item(4L); }), 5);
    EXPECT_EQ(errorOf([&] { c->Add(msoControlButton, std::nullopt, std::nullopt, 5L); }), 5);
    EXPECT_EQ(errorOf([&] { c->Add(6); }), 5);

    one->Delete();
    EXPECT_EQ(two->Index(), 1);
    EXPECT_EQ(three->Index(), 2);
    EXPECT_EQ(one->Parent(), nullptr);
    EXPECT_EQ(errorOf([&] { one->Execute(); }), E_FAIL);
    EXPECT_EQ(errorOf([&] { one->Delete(); }), E_FAIL);

    three->Move(bar, 1L);
    EXPECT_EQ(three->Index(), 1);
    EXPECT_EQ(two->Index(), 2);
    auto copy = two->Copy();
    EXPECT_EQ(copy->Index(), 3);
    EXPECT_EQ(copy->Caption(), "&Two");
}

TEST_F(CommandBarsTest, PopupsNestAndTheirItemsBelongToThePopupsBar) {
    auto bar = bars->Add("Quorvan");
    auto top = std::dynamic_pointer_cast<CommandBarPopup>(bar->Controls()->Add(msoControlPopup));
    ASSERT_TRUE(top);
    top->Caption("&Quorvan");
    auto sub = std::dynamic_pointer_cast<CommandBarPopup>(top->Controls()->Add(msoControlPopup));
    sub->Caption("&Variable");
    auto item = sub->Controls()->Add(msoControlButton);
    item->Caption("&String...");
    item->Tag("&Quorvan &Variable &String...");

    EXPECT_EQ(item->Parent(), sub->CommandBar());
    EXPECT_EQ(sub->CommandBar()->Type(), msoBarTypePopup);
    EXPECT_EQ(sub->CommandBar()->Index(), 0);  // a custom pop-up's bar is not in CommandBars
    EXPECT_EQ(bar->Controls()->Item("Quorvan"), top);
    EXPECT_EQ(top->Controls()->Item("variable")->Controls()->Item("String..."), item);

    EXPECT_EQ(bar->FindControl(std::nullopt, std::nullopt, item->Tag()), nullptr);
    EXPECT_EQ(bar->FindControl(std::nullopt, std::nullopt, item->Tag(), false, true), item);
    EXPECT_EQ(bars->FindControl(std::nullopt, std::nullopt, item->Tag()), item);

    // A control cannot go inside itself.
    EXPECT_EQ(errorOf([&] { top->Move(sub->CommandBar()); }), E_FAIL);
    // Kind-specific members on another kind are missing, as late binding sees.
    EXPECT_EQ(errorOf([&] { item->Controls(); }), 438);
    EXPECT_EQ(errorOf([&] { top->Style(3); }), 438);
    EXPECT_EQ(errorOf([&] { top->PasteFace(); }), 438);
}

TEST_F(CommandBarsTest, EditorBarsHoldWhatTheAddInReaches) {
    for (const char* name : {"Menu Bar", "Standard", "Edit", "Debug", "UserForm", "Code Window", "Project Window",
                             "Immediate Window", "Toolbox", "Run", "View", "File", "Insert"}) {
        EXPECT_NO_THROW(bars->Item(name)) << name;
    }
    EXPECT_EQ(bars->Item("Menu Bar")->Type(), msoBarTypeMenuBar);
    EXPECT_EQ(bars->ActiveMenuBar(), bars->Item("Menu Bar"));
    EXPECT_EQ(bars->Item("Edit")->Type(), msoBarTypeNormal);  // the toolbar comes before the menu's bar
    EXPECT_EQ(bars->Item("Code Window")->Type(), msoBarTypePopup);
    EXPECT_TRUE(bars->Item("Standard")->Visible());

    // Commands reached by caption.
    EXPECT_NO_THROW(bars->Item("Run")->Controls()->Item("Reset"));
    EXPECT_NO_THROW(bars->Item("View")->Controls()->Item("Properties Window"));
    EXPECT_NO_THROW(bars->Item("File")->Controls()->Item("Print..."));
    EXPECT_NO_THROW(bars->Item("Menu bar")->Controls()->Item("View")->Controls()->Item("Object"));
    EXPECT_EQ(errorOf([&] { bars->Item("Code Window")->Controls()->Item("Quorvan Insert"); }), 5);
    // A menu of the menu bar is the listed bar of the same name.
    auto view = std::dynamic_pointer_cast<CommandBarPopup>(bars->Item("Menu Bar")->Controls()->Item("View"));
    EXPECT_EQ(view->CommandBar(), bars->Item("View"));

    // Commands reached by Id, and their faces.
    for (long id : {editorId::InsertModule, editorId::InsertUserForm, editorId::ProjectProperties}) {
        auto c = bars->FindControl(std::nullopt, id);
        ASSERT_TRUE(c) << id;
        EXPECT_TRUE(c->BuiltIn());
        EXPECT_EQ(c->Id(), id);
        EXPECT_NE(c->FaceId(), 0) << id;
    }
    EXPECT_EQ(bars->FindControl(std::nullopt, 99999), nullptr);
    auto modules = bars->FindControls(std::nullopt, editorId::InsertModule);
    ASSERT_TRUE(modules);
    EXPECT_GE(modules->Count(), 2);  // the Insert menu and the project window's Insert
    EXPECT_EQ(bars->FindControls(std::nullopt, 99999), nullptr);
    // Visible: only bars on screen; the Insert menu is not open.
    EXPECT_EQ(bars->FindControl(std::nullopt, editorId::InsertModule, std::nullopt, true), nullptr);
}

TEST_F(CommandBarsTest, BuiltInCopiesResetAndTemporaryControls) {
    auto bar = bars->Add("Mine");
    auto copy = bar->Controls()->Add(msoControlButton, editorId::InsertModule);
    EXPECT_TRUE(copy->BuiltIn());
    EXPECT_EQ(copy->Id(), editorId::InsertModule);
    EXPECT_EQ(copy->Caption(), "&Module");
    EXPECT_EQ(errorOf([&] { bar->Controls()->Add(msoControlButton, 99999); }), 5);

    // Reset gives a built-in bar its controls back and drops custom ones.
    auto run = bars->Item("Run");
    long count = run->Controls()->Count();
    run->Controls()->Item("Reset")->Caption("Changed");
    run->Controls()->Add(msoControlButton);
    run->Controls()->Item(1L)->Delete();
    run->Reset();
    EXPECT_EQ(run->Controls()->Count(), count);
    EXPECT_EQ(run->Controls()->Item("Reset")->Caption(), "&Reset");

    // Control Reset restores a built-in control's caption.
    auto reset = run->Controls()->Item("Reset");
    reset->Caption("X");
    reset->Reset();
    EXPECT_EQ(reset->Caption(), "&Reset");

    // The host closing drops temporary bars and controls.
    auto temp = bars->Add("Temp", msoBarTop, std::nullopt, true);
    bar->Controls()->Add(msoControlButton, std::nullopt, std::nullopt, std::nullopt, true);
    bars->Item("Standard")->Controls()->Add(msoControlButton, std::nullopt, std::nullopt, std::nullopt, true);
    long standard = bars->Item("Standard")->Controls()->Count();
    bars->dropTemporary();
    EXPECT_EQ(errorOf([&] { bars->Item("Temp"); }), 5);
    EXPECT_EQ(bar->Controls()->Count(), 1);
    EXPECT_EQ(bars->Item("Standard")->Controls()->Count(), standard - 1);
}

TEST(OfficeCommandBars, EachHostHasItsOwnBars) {
    platform::Machine machine;
    struct Case {
        OfficeHost host;
        const char* menuBar;
        const char* other;
    };
    for (const auto& c :
         {Case{OfficeHost::Access, "Menu Bar", "Database"}, Case{OfficeHost::Word, "Menu Bar", "Formatting"},
          Case{OfficeHost::Excel, "Worksheet Menu Bar", "Formatting"}}) {
        auto bars = makeOfficeCommandBars(c.host);
        EXPECT_GT(bars->Count(), 2);
        EXPECT_EQ(bars->Item(1L)->Name(), c.menuBar);
        EXPECT_EQ(bars->ActiveMenuBar(), bars->Item(c.menuBar));
        EXPECT_NO_THROW(bars->Item(c.other));
        EXPECT_EQ(errorOf([&] { bars->Item("Code Window"); }), 5);
    }
}

// obj.Member(args...) read by name, as late-bound code and the object-name
// picker read the bars.
vb::Variant commandBarsByName(const vb::ObjectPtr& obj, const std::string& member, std::vector<vb::Variant> args = {}) {
    return vb::CallByName(obj, member, vb::VbGet, args);
}

// Every bar of each host's CommandBars and every control on it, pop-ups'
// items too, walked by name over Count and Item: what the typed members hold.
TEST(OfficeCommandBars, EveryBarAndControlIsReadByMemberName) {
    platform::Machine machine;
    long controls = 0;
    std::function<void(const CommandBarPtr&, const vb::ObjectPtr&)> walkBar = [&](const CommandBarPtr& bar,
                                                                                  const vb::ObjectPtr& late) {
        EXPECT_EQ(vb::CStr(commandBarsByName(late, "Name")), bar->Name());
        EXPECT_EQ(vb::CLng(commandBarsByName(late, "Type")), bar->Type());
        EXPECT_EQ(vb::CBool(commandBarsByName(late, "Visible")), bar->Visible());
        const auto list = commandBarsByName(late, "Controls").object();
        ASSERT_EQ(vb::CLng(commandBarsByName(list, "Count")), bar->Controls()->Count()) << bar->Name();
        for (long i = 1; i <= bar->Controls()->Count(); ++i) {
            const auto control = bar->Controls()->Item(i);
            const auto item = commandBarsByName(list, "Item", {i}).object();
            ASSERT_EQ(item, control);
            ++controls;
            EXPECT_EQ(vb::CStr(commandBarsByName(item, "Caption")), control->Caption());
            EXPECT_EQ(vb::CLng(commandBarsByName(item, "Id")), control->Id());
            EXPECT_EQ(vb::CLng(commandBarsByName(item, "Type")), control->Type());
            EXPECT_EQ(vb::CLng(commandBarsByName(item, "Index")), i);
            EXPECT_EQ(commandBarsByName(item, "Parent").object(), bar);
            if (auto popup = std::dynamic_pointer_cast<CommandBarPopup>(control)) {
                const auto sub = commandBarsByName(item, "CommandBar").object();
                ASSERT_EQ(sub, popup->CommandBar());
                // A menu of the menu bar shares its bar with a listed bar,
                // walked as that; a sub-menu's bar is walked here.
                if (popup->CommandBar()->Index() == 0) walkBar(popup->CommandBar(), sub);
            }
        }
    };
    for (auto host : {OfficeHost::Access, OfficeHost::Word, OfficeHost::Excel}) {
        auto bars = makeOfficeCommandBars(host);
        const vb::ObjectPtr late = bars;
        ASSERT_EQ(vb::CLng(commandBarsByName(late, "Count")), bars->Count());
        for (long i = 1; i <= bars->Count(); ++i) walkBar(bars->Item(i), commandBarsByName(late, "Item", {i}).object());
        EXPECT_EQ(commandBarsByName(late, "ActiveMenuBar").object(), bars->ActiveMenuBar());
        EXPECT_EQ(errorOf([&] { commandBarsByName(late, "Item", {0L}); }), 5);
        EXPECT_EQ(errorOf([&] { commandBarsByName(late, "Item", {bars->Count() + 1}); }), 5);
    }
    EXPECT_GT(controls, 30);
}

// Members of one kind of control are read by name on that kind; on another
// kind they are missing (438), as late binding on Office's controls finds.
TEST_F(CommandBarsTest, AssignedByNameAsTheTypedMembersAre) {
    auto bar = bars->Add("Mine");
    auto button = std::dynamic_pointer_cast<CommandBarButton>(bar->Controls()->Add(msoControlButton));
    auto combo = std::dynamic_pointer_cast<CommandBarComboBox>(bar->Controls()->Add(msoControlComboBox));
    combo->AddItem("One");
    combo->AddItem("Two");
    auto let = [](const vb::ObjectPtr& object, const std::string& member, vb::Variant value) {
        std::vector<vb::Variant> args{std::move(value)};
        vb::CallByName(object, member, vb::VbLet, args);
    };
    let(bar, "Visible", true);
    let(bar, "Name", "Ours");
    let(button, "Caption", "&Run");
    let(button, "Enabled", false);
    let(button, "FaceId", 59L);
    let(button, "BeginGroup", "True");  // converted as VB converts it
    let(combo, "ListIndex", 2L);
    EXPECT_TRUE(bar->Visible());
    EXPECT_EQ(bar->Name(), "Ours");
    EXPECT_EQ(button->Caption(), "&Run");
    EXPECT_FALSE(button->Enabled());
    EXPECT_EQ(button->FaceId(), 59);
    EXPECT_TRUE(button->BeginGroup());
    EXPECT_EQ(combo->Text(), "Two");
    // A value that does not convert, and a read-only member.
    EXPECT_EQ(errorOf([&] { let(button, "Enabled", "maybe"); }), 13);
    EXPECT_EQ(errorOf([&] { let(button, "Id", 5L); }), 438);
}

TEST_F(CommandBarsTest, KindMembersAreReadByNameOnTheirKindOnly) {
    auto bar = bars->Add("Mine");
    auto button = std::dynamic_pointer_cast<CommandBarButton>(bar->Controls()->Add(msoControlButton));
    button->Caption("&Go");
    button->FaceId(59);
    button->State(msoButtonDown);
    auto combo = std::dynamic_pointer_cast<CommandBarComboBox>(bar->Controls()->Add(msoControlComboBox));
    combo->AddItem("One");
    combo->AddItem("Two");
    combo->Text("Two");
    auto popup = std::dynamic_pointer_cast<CommandBarPopup>(bar->Controls()->Add(msoControlPopup));
    popup->Controls()->Add(msoControlButton)->Caption("Inner");
    const auto mine = commandBarsByName(bars, "Item", {"MINE"}).object();
    EXPECT_EQ(mine, bar);
    const auto list = commandBarsByName(mine, "Controls").object();
    EXPECT_EQ(commandBarsByName(list, "Item", {"go"}).object(), button);  // by caption, "&" and case ignored
    EXPECT_EQ(commandBarsByName(list, "Parent").object(), bar);
    struct Case {
        vb::ObjectPtr control;
        const char* member;
        std::vector<vb::Variant> args;
        std::string expected;  // "438": the kind lacks it
    };
    const Case cases[] = {
        {button, "FaceId", {}, "59"},
        {button, "State", {}, std::to_string(msoButtonDown)},
        {button, "Style", {}, std::to_string(msoButtonAutomatic)},
        {button, "ListCount", {}, "438"},
        {combo, "ListCount", {}, "2"},
        {combo, "List", {2L}, "Two"},
        {combo, "ListIndex", {}, "2"},
        {combo, "Text", {}, "Two"},
        {combo, "FaceId", {}, "438"},
        {popup, "Controls", {}, "object"},
        {popup, "Text", {}, "438"},
        {button, "Controls", {}, "438"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control->TypeName()) + "." + c.member);
        if (c.expected == "438") {
            EXPECT_EQ(errorOf([&] { commandBarsByName(c.control, c.member, c.args); }), 438);
            continue;
        }
        const auto value = commandBarsByName(c.control, c.member, c.args);
        EXPECT_EQ(value.isObject() ? std::string("object") : vb::CStr(value), c.expected);
    }
    EXPECT_EQ(vb::CStr(commandBarsByName(
                  commandBarsByName(commandBarsByName(popup, "Controls").object(), "Item", {1L}).object(), "Caption")),
              "Inner");
    // A deleted control's Index fails as the typed member does.
    button->Delete();
    EXPECT_EQ(errorOf([&] { commandBarsByName(button, "Index"); }), E_FAIL);
}

}  // namespace
