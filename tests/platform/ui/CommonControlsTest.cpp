/*
 * Drives one form that carries a tree, a list view, two kinds of tab control, a toolbar and a
 * popup menu, and checks what code and a simulated user can do with them. The form's event
 * handlers write short texts into one shared log. Tests of events show the form, empty the log,
 * act on the controls directly or through UserActions, and compare the log with the expected
 * order. Errors raised to code are compared by their VB numbers, while a step the user could not
 * perform shows up as a UserActionError.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Machine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/UserActions.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ui/ScriptedUser.h"

namespace {

using qvtest::errorOf;

class frmExplorer : public ui::Form {
public:
    // The members below are initialised in their declared order before this body runs, so the
    // controls and the events list exist when the handlers are connected. The order matters among
    // them too: ilIcons before the tree that uses it, tabOptions before txtPrefix, mnuTvPopUp
    // before mnuRename.
    frmExplorer() : ui::Form("frmExplorer") {
        tvProject.NodeClick.connect([this](ui::Node& n) { log("NodeClick " + n.Key()); });
        tvProject.Expand.connect([this](ui::Node& n) { log("Expand " + n.Key()); });
        tvProject.Collapse.connect([this](ui::Node& n) { log("Collapse " + n.Key()); });
        tvProject.MouseDown.connect(
            [this](int button, int, double, double) { log("MouseDown " + std::to_string(button)); });
        tvProject.Click.connect([this] { log("Click"); });
        tvProject.DblClick.connect([this] { log("DblClick"); });
        lvList.ItemClick.connect([this](ui::ListItem& i) { log("ItemClick " + i.Text()); });
        tabOptions.Click.connect([this](int previous) { log("tabOptions_Click " + std::to_string(previous)); });
        tabMode.Click.connect([this] { log("tabMode_Click " + tabMode.SelectedItem()->Key()); });
        tbView.ButtonClick.connect([this](ui::Button& b) { log("ButtonClick " + b.Key()); });
        mnuRename.Click.connect([this] { log("mnuRename_Click"); });
    }
    ui::ImageList& ilIcons = add<ui::ImageList>("ilIcons", [](ui::ImageList& c) {
        auto pic = std::make_shared<vb::StdPicture>(vb::vbPicTypeBitmap, 1, 1, std::vector<uint32_t>{0});
        c.ListImages().Add({}, "FolderClosed", pic);
        c.ListImages().Add({}, "Fragment", pic);
    });
    ui::TreeView& tvProject = add<ui::TreeView>("tvProject", [this](ui::TreeView& c) { c.ImageList(&ilIcons); });
    // Two columns leave room for one sub-item in a row, which is why SubItems(2) raises 35600 in
    // the list test.
    ui::ListView& lvList = add<ui::ListView>("lvList", [](ui::ListView& c) {
        c.View(ui::lvwReport);
        c.ColumnHeaders().Add({}, {}, "Name", 2000);
        c.ColumnHeaders().Add({}, {}, "Kind", 1000);
    });
    ui::SSTab& tabOptions = add<ui::SSTab>("tabOptions", [](ui::SSTab& c) { c.Tabs(2); });
    // Tabs count from 0, so this box sits on the second tab and is hidden until that tab is
    // picked.
    ui::TextBox& txtPrefix = add<ui::TextBox>(tabOptions, 1, "txtPrefix");
    ui::TabStrip& tabMode = add<ui::TabStrip>("tabMode", [](ui::TabStrip& c) {
        c.Tabs().Add({}, "search", "Search");
        c.Tabs().Add({}, "direct", "&Direct");
    });
    ui::Toolbar& tbView = add<ui::Toolbar>("tbView", [](ui::Toolbar& c) {
        c.Buttons().Add({}, "refresh", "Refresh");
        c.Buttons().Add({}, "sort", "Sort", ui::tbrCheck);
    });
    ui::Menu& mnuTvPopUp = add<ui::Menu>("mnuTvPopUp", [](ui::Menu& c) { c.Visible(false); });
    ui::Menu& mnuRename = add<ui::Menu>(mnuTvPopUp, "mnuRename", [](ui::Menu& c) { c.Caption("&Rename"); });

    void log(const std::string& e) { events.push_back(e); }
    // Hands over the log and leaves it empty, so the next comparison sees just what came after.
    std::vector<std::string> take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

class CommonControlsTest : public ::testing::Test {
protected:
    platform::Machine machine;
    ScriptedUser user;
    ui::UserActions u;
    std::shared_ptr<frmExplorer> f = std::make_shared<frmExplorer>();
};

TEST_F(CommonControlsTest, TreeNodesKeepUniqueKeysAndTheirPlaces) {
    auto& nodes = f->tvProject.Nodes();
    auto& project = nodes.Add({}, {}, "P", "Project", "FolderClosed");
    nodes.Add("P", ui::tvwChild, "M2", "Module2");
    nodes.Add("P", ui::tvwChild, "M1", "Module1");
    // The children of P grow in this order: M2; then M2 M1; then C1 M2 M1, as C1 goes before M2;
    // then F C1 M2 M1, as tvwFirst puts F ahead of the siblings of M1.
    nodes.Add("M2", ui::tvwPrevious, "C1", "Class1");
    nodes.Add("M1", ui::tvwFirst, "F", "First");
    nodes.Add(project, ui::tvwNext, "Q", "Other");
    // 35602 is a key already in use, 35601 a key not found, 35600 an index out of range. An Add
    // that fails must leave no node behind: a stray root Z would spoil the count after the
    // removal.
    EXPECT_EQ(errorOf([&] { nodes.Add("P", ui::tvwChild, "M1", "Again"); }), 35602);
    EXPECT_EQ(errorOf([&] { nodes.Add("nope", ui::tvwChild, "X", "X"); }), 35601);
    EXPECT_EQ(errorOf([&] { nodes.Item("nope"); }), 35601);
    EXPECT_EQ(errorOf([&] { nodes.Item(99); }), 35600);
    EXPECT_EQ(errorOf([&] { nodes.Item("Q").Key("P"); }), 35602);
    EXPECT_EQ(errorOf([&] { nodes.Add({}, {}, "Z", "Z", "NoSuchImage"); }), 35601);
    EXPECT_EQ(errorOf([&] { nodes.Add({}, {}, "m1", "Keys are case-sensitive"); }), 0);

    std::vector<std::string> children;
    for (auto n = project.Child(); n; n = n->Next()) children.push_back(n->Text());
    EXPECT_EQ(children, (std::vector<std::string>{"First", "Class1", "Module2", "Module1"}));
    EXPECT_EQ(nodes.Item("M1").FullPath(), "Project\\Module1");
    EXPECT_EQ(nodes.Item("M1").Parent(), &project);
    EXPECT_EQ(project.Next()->Key(), "Q");
    EXPECT_EQ(nodes.Item("C1").Index(), 4);  // Index is the order of adding

    // Removing a node takes its subtree; the others are numbered again. A
    // node kept beyond its removal (as VB code keeps one in a variable)
    // raises 35605 when used.
    auto kept = std::static_pointer_cast<ui::Node>(project.shared_from_this());
    nodes.Remove("P");
    // P takes F, C1, M2 and M1 with it, so of seven nodes Q and m1 are left, numbered 1 and 2.
    EXPECT_EQ(nodes.Count(), 2);
    EXPECT_EQ(nodes.Item(1).Key(), "Q");
    EXPECT_EQ(errorOf([&] { nodes.Item("C1"); }), 35601);
    EXPECT_EQ(errorOf([&] { (void)kept->Text(); }), 35605);

    // Keys found by the tree's key index: a key given up (by a new key, a
    // removal or Clear) is free again, and the new one finds its node.
    nodes.Item("Q").Key("R");
    EXPECT_EQ(errorOf([&] { nodes.Item("Q"); }), 35601);
    EXPECT_EQ(nodes.Item("R").Text(), "Other");
    // A key that exists gives the same node either way. For a missing key find gives null, while
    // Item raises 35601.
    EXPECT_EQ(&nodes.Item("m1"), nodes.find("m1"));
    EXPECT_EQ(nodes.Item("m1").Index(), 2);
    nodes.Add({}, {}, "Q", "Q again");
    nodes.Add({}, {}, "M1", "M1 again");
    EXPECT_EQ(nodes.Item("M1").Text(), "M1 again");
    nodes.Clear();
    EXPECT_EQ(nodes.find("R"), nullptr);
    EXPECT_EQ(errorOf([&] { nodes.Add({}, {}, "R", "R again"); }), 0);
}

// What a tree, a list view or a tab strip hands out may be Nothing (no
// selection, no parent, nothing under the mouse): a member called through it
// raises 91 as VBA does, which an error trap catches.
TEST_F(CommonControlsTest, ItemsThatMayBeNothingRaise91WhenUsed) {
    auto& project = f->tvProject.Nodes().Add({}, {}, "P", "Project");
    // Each call goes through a result that is Nothing, as the tree holds one unselected node and
    // the list no items. The last one uses * instead of ->, which must raise 91 too.
    const std::function<void()> calls[] = {
        [&] { f->tvProject.SelectedItem()->Key(); },
        [&] { project.Parent()->Text(); },
        [&] { project.Child()->Text(); },
        [&] { f->tvProject.HitTest(0, 100000)->Key(); },
        [&] { f->lvList.SelectedItem()->Text(); },
        [&] { (*f->lvList.FindItem("none")).Text(); },
    };
    for (const auto& call : calls) EXPECT_EQ(errorOf(call), 91);
    EXPECT_FALSE(f->tvProject.SelectedItem());
    EXPECT_TRUE(project.Parent() == nullptr);
    f->tvProject.SelectedItem(&project);
    EXPECT_EQ(f->tvProject.SelectedItem()->Key(), "P");
}

TEST_F(CommonControlsTest, SortedLevelsPlaceNodesByText) {
    auto& nodes = f->tvProject.Nodes();
    // Sorted on the tree governs the root nodes, on a node its own children. Both are set before
    // the nodes concerned are added, so Add itself must find the place by text: Alpha goes ahead
    // of beta though it is added later.
    f->tvProject.Sorted(true);
    auto& root = nodes.Add({}, {}, "b", "beta");
    nodes.Add({}, {}, "a", "Alpha");
    root.Sorted(true);
    nodes.Add("b", ui::tvwChild, "z", "zulu");
    nodes.Add("b", ui::tvwChild, "y", "Yankee");
    EXPECT_EQ(root.FirstSibling()->Text(), "Alpha");
    EXPECT_EQ(root.Child()->Text(), "Yankee");
}

TEST_F(CommonControlsTest, TheUserPicksOnlyNodesThatShow) {
    auto& nodes = f->tvProject.Nodes();
    nodes.Add({}, {}, "P", "Project");
    nodes.Add("P", ui::tvwChild, "M", "Modules");
    nodes.Add("M", ui::tvwChild, "M1", "Module1");
    f->Show();
    f->take();
    EXPECT_THROW(u.pickNode(f->tvProject, "M1"), ui::UserActionError);
    u.expandNode(f->tvProject, nodes.Item("P"));
    u.pickNodePath(f->tvProject, "Project\\Modules");
    EXPECT_EQ(f->take(), (Events{"Expand P", "MouseDown 1", "NodeClick M", "Click"}));
    EXPECT_EQ(f->tvProject.SelectedItem(), &nodes.Item("M"));
    // A right click leaves the selection where it is.
    u.pickNode(f->tvProject, "P", ui::vbRightButton);
    EXPECT_EQ(f->take(), (Events{"MouseDown 2", "Click"}));
    EXPECT_EQ(f->tvProject.SelectedItem()->Key(), "M");
    // Code's selection raises no NodeClick; a double click opens the node.
    f->tvProject.SelectedItem(&nodes.Item("P"));
    u.doubleClickNode(f->tvProject, nodes.Item("M"));
    EXPECT_EQ(f->take(), (Events{"MouseDown 1", "NodeClick M", "Click", "DblClick", "Expand M"}));
    // The checks take a row as 240 high. With P and M open, 2.5 * 240 = 600 falls in the third
    // row, M1, while 3.5 * 240 = 840 lies below the last row and gives null.
    EXPECT_EQ(f->tvProject.HitTest(100, 2.5 * 240), &nodes.Item("M1"));
    EXPECT_EQ(f->tvProject.HitTest(100, 3.5 * 240), nullptr);
}

TEST_F(CommonControlsTest, ListViewSelectedItemOutlivesTheItemsSelectedMark) {
    auto& items = f->lvList.ListItems();
    items.Add({}, "key:b", "beta").SubItems(1, "Sub");
    items.Add({}, "key:a", "alpha");
    EXPECT_EQ(errorOf([&] { items.Add({}, "key:a", "again"); }), 35602);
    EXPECT_EQ(errorOf([&] { items.Item(1).SubItems(2, "x"); }), 35600);
    f->lvList.SelectedItem(&items.Item("key:b"));
    EXPECT_TRUE(items.Item("key:b").Selected());
    // Clearing the mark on the item does not clear the list's SelectedItem; setting the mark on
    // another item does move it.
    items.Item("key:b").Selected(false);
    EXPECT_EQ(f->lvList.SelectedItem(), &items.Item("key:b"));
    items.Item("key:a").Selected(true);
    EXPECT_EQ(f->lvList.SelectedItem(), &items.Item("key:a"));

    f->lvList.Sorted(true);
    EXPECT_EQ(items.Item(1).Text(), "alpha");
    EXPECT_EQ(items.Item("key:a").Index(), 1);
    // Without lvwPartial the whole text must match, so BET finds nothing; with it BET matches the
    // start of beta, ignoring case.
    EXPECT_EQ(f->lvList.FindItem("BET"), nullptr);
    EXPECT_EQ(f->lvList.FindItem("BET", ui::lvwText, {}, ui::lvwPartial), &items.Item("key:b"));
    EXPECT_EQ(f->lvList.FindItem("sub", ui::lvwSubItem), &items.Item("key:b"));

    f->Show();
    f->take();
    u.pickItem(f->lvList, "beta");
    EXPECT_EQ(f->take(), (Events{"ItemClick beta"}));
    // The height 270 + 300 = 570 must land on the second row, which after sorting is beta.
    EXPECT_EQ(f->lvList.HitTest(100, 18 * 15 + 20 * 15), &items.Item(2));
}

TEST_F(CommonControlsTest, ControlsOnAnotherTabOfATabbedDialogCannotBeUsed) {
    f->Show();
    f->take();
    // EXPECT_THROW gives no access to the exception's reason, hence the try block. ADD_FAILURE is
    // reached when the typing was wrongly accepted.
    try {
        u.type(f->txtPrefix, "x");
        ADD_FAILURE() << "typed into a hidden tab";
    } catch (const ui::UserActionError& e) {
        EXPECT_EQ(e.reason(), "it is on tab 1 of tabOptions, which is not the current tab");
    }
    EXPECT_EQ(errorOf([&] { f->txtPrefix.SetFocus(); }), 5);
    u.pickTab(f->tabOptions, 1);
    EXPECT_EQ(f->take(), (Events{"tabOptions_Click 0"}));
    u.type(f->txtPrefix, "x");
    EXPECT_EQ(f->txtPrefix.Text(), "x");
    f->tabOptions.TabEnabled(0, false);
    EXPECT_THROW(u.pickTab(f->tabOptions, 0), ui::UserActionError);
    f->tabOptions.Tab(0);  // code may still go there
    EXPECT_EQ(f->take(), (Events{"tabOptions_Click 1"}));
    EXPECT_EQ(f->ActiveControl(), &f->tabOptions);  // the focus left the hidden tab
}

TEST_F(CommonControlsTest, TabStripToolbarAndPopupMenu) {
    f->Show();
    f->take();
    EXPECT_EQ(f->tabMode.SelectedItem()->Key(), "search");
    u.pickTab(f->tabMode, "Direct");  // by caption, access key ignored
    // Setting the tab in code raises Click just as the user's pick does, unlike the tree, where
    // code's selection raises no NodeClick.
    f->tabMode.SelectedItem(&f->tabMode.Tabs().Item(1));
    u.clickButton(f->tbView, "sort");
    // The button was added as tbrCheck, so one click leaves it pressed.
    EXPECT_EQ(f->tbView.Buttons().Item("sort").Value(), ui::tbrPressed);
    f->tbView.Buttons().Item("refresh").Enabled(false);
    EXPECT_THROW(u.clickButton(f->tbView, "refresh"), ui::UserActionError);
    // The two replies are used in order, one for each PopupMenu call: the first picks Rename, the
    // empty one picks nothing. That is why the log ends with a single mnuRename_Click.
    user.expectPopupMenu("Rename").expectPopupMenu("");
    f->PopupMenu(f->mnuTvPopUp);
    f->PopupMenu(f->mnuTvPopUp);
    EXPECT_EQ(f->take(),
              (Events{"tabMode_Click direct", "tabMode_Click search", "ButtonClick sort", "mnuRename_Click"}));
}

}  // namespace
