#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/UserActions.h"
#include "platform/vb/Strings.h"
#include "platform/win/WindowManager.h"
#include "tests/support/ui/ScriptedUser.h"

namespace {

class frmLists : public ui::Form {
public:
    frmLists() : ui::Form("frmLists") {
        cboType.Click.connect([this] { ++clicks; });
        cboType.Change.connect([this] { ++changes; });
        lstNames.Click.connect([this] { ++clicks; });
    }
    ui::ComboBox& cboType = add<ui::ComboBox>("cboType");
    ui::ListBox& lstNames = add<ui::ListBox>("lstNames");
    int clicks = 0, changes = 0;
};

class ListMessagesTest : public ::testing::Test {
protected:
    platform::Machine machine;
    std::shared_ptr<frmLists> f = std::make_shared<frmLists>();

    void SetUp() override {
        for (const char* s : {"Byte", "Boolean", "String", "Single", "byte array"}) {
            f->cboType.AddItem(s);
            f->lstNames.AddItem(s);
        }
    }
};

TEST_F(ListMessagesTest, FindStringFollowsWindowsRules) {
    struct Case {
        bool exact;
        int start;
        const char* text;
        int expected;
    };
    // Entries: 0 Byte, 1 Boolean, 2 String, 3 Single, 4 byte array.
    const Case cases[] = {
        {false, -1, "b", 0},         // -1: the whole list from the top
        {false, 0, "b", 1},          // the search starts after the given entry
        {false, 1, "BY", 4},         // without regard to case
        {false, 4, "b", 0},          // and wraps around to the top
        {false, 2, "STRING", 2},     // ending with the start entry itself
        {false, 2, "s", 3},          //
        {false, 3, "s", 2},          //
        {false, 99, "boo", 1},       // a start past the end searches the whole list
        {false, -1, "x", -1},        // none
        {false, -1, "", 0},          // every entry begins with ""
        {true, -1, "BYTE", 0},       // exact: the whole text, any case
        {true, 0, "byte", 0},        // found last, after wrapping
        {true, -1, "Byt", -1},       // a prefix is not enough
        {true, 0, "byte ARRAY", 4},  //
    };
    for (const auto& c : cases) {
        auto cb = win::SendMessageA(f->cboType.hWnd(), c.exact ? win::CB_FINDSTRINGEXACT : win::CB_FINDSTRING,
                                    static_cast<win::WPARAM>(c.start), std::string(c.text));
        auto lb = win::SendMessageA(f->lstNames.hWnd(), c.exact ? win::LB_FINDSTRINGEXACT : win::LB_FINDSTRING,
                                    static_cast<win::WPARAM>(c.start), std::string(c.text));
        EXPECT_EQ(cb, c.expected) << (c.exact ? "exact " : "") << c.start << " " << c.text;
        EXPECT_EQ(lb, c.expected) << (c.exact ? "exact " : "") << c.start << " " << c.text;
    }
}

TEST_F(ListMessagesTest, SetCurSelSelectsWithoutClick) {
    auto h = f->cboType.hWnd();
    EXPECT_EQ(win::SendMessageA(h, win::CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(f->cboType.ListIndex(), 2);
    EXPECT_EQ(f->cboType.Text(), "String");
    EXPECT_EQ(win::SendMessageA(h, win::CB_GETCURSEL, 0, 0), 2);
    // -1 clears the selection and the text and answers CB_ERR.
    EXPECT_EQ(win::SendMessageA(h, win::CB_SETCURSEL, static_cast<win::WPARAM>(-1), 0), win::CB_ERR);
    EXPECT_EQ(f->cboType.ListIndex(), -1);
    EXPECT_EQ(f->cboType.Text(), "");
    EXPECT_EQ(f->clicks, 0);
    EXPECT_EQ(f->changes, 0);
}

TEST_F(ListMessagesTest, SortedListPutsAngleBracketEntriesFirstAndIgnoresCase) {
    f->lstNames.Clear();
    f->lstNames.Sorted(true);
    for (const char* s : {"strName", "<New Variable>", "1st", "_x", "Beta", "<All>", "alpha", "ALPHA", "<current>"})
        f->lstNames.AddItem(s);
    std::vector<std::string> listed;
    for (int i = 0; i < f->lstNames.ListCount(); ++i) listed.push_back(f->lstNames.List(i));
    // "<" entries first in their own case-insensitive order, then the rest;
    // equal texts keep the order they came in.
    EXPECT_EQ(listed, (std::vector<std::string>{"<All>", "<current>", "<New Variable>", "1st", "_x", "alpha", "ALPHA",
                                                "Beta", "strName"}));
    // An entry at an explicit index stays where it was put.
    f->lstNames.AddItem("<Start Typing>", f->lstNames.ListCount());
    EXPECT_EQ(f->lstNames.List(f->lstNames.ListCount() - 1), "<Start Typing>");
}

TEST_F(ListMessagesTest, InsertStringAppendsUnsortedAndItemDataFollows) {
    f->lstNames.Clear();
    f->lstNames.Sorted(true);
    for (const char* s : {"beta", "alpha", "Gamma"}) f->lstNames.AddItem(s);
    EXPECT_EQ(f->lstNames.List(0), "alpha");
    EXPECT_EQ(f->lstNames.List(2), "Gamma");
    EXPECT_EQ(f->lstNames.NewIndex(), 2);
    auto h = f->lstNames.hWnd();
    auto at = win::SendMessageA(h, win::LB_INSERTSTRING, static_cast<win::WPARAM>(-1), std::string("aardvark"));
    EXPECT_EQ(at, 3);  // at the end, not in sorted order
    EXPECT_EQ(win::SendMessageA(h, win::LB_SETITEMDATA, 3, 10003), 1);
    EXPECT_EQ(f->lstNames.ItemData(3), 10003);
    EXPECT_EQ(win::SendMessageA(h, win::LB_GETITEMDATA, 3, 0), 10003);
    EXPECT_EQ(win::SendMessageA(h, win::LB_SETITEMDATA, 9, 1), win::LB_ERR);
    auto cb = win::SendMessageA(f->cboType.hWnd(), win::CB_INSERTSTRING, 1, std::string("Long"));
    EXPECT_EQ(cb, 1);
    EXPECT_EQ(f->cboType.List(1), "Long");
    EXPECT_EQ(win::SendMessageA(f->cboType.hWnd(), win::CB_SETITEMDATA, 1, 3), 1);
    EXPECT_EQ(f->cboType.ItemData(1), 3);
    // Code's AddItem at an index, and its limits.
    f->cboType.AddItem("(none)", 0);
    EXPECT_EQ(f->cboType.NewIndex(), 0);
    EXPECT_THROW(f->cboType.AddItem("x", 99), vb::Error);
    EXPECT_EQ(f->clicks, 0);
}

TEST_F(ListMessagesTest, RemovingEntriesKeepsTheSelectionOnItsEntry) {
    f->lstNames.ListIndex(3);  // Single
    f->lstNames.RemoveItem(0);
    EXPECT_EQ(f->lstNames.ListIndex(), 2);
    EXPECT_EQ(f->lstNames.Text(), "Single");
    f->lstNames.RemoveItem(2);
    EXPECT_EQ(f->lstNames.ListIndex(), -1);
    f->cboType.Style(ui::vbComboDropdownList);
    f->cboType.ListIndex(4);
    f->cboType.Clear();
    EXPECT_EQ(f->cboType.ListCount(), 0);
    EXPECT_EQ(f->cboType.Text(), "");
}

// A list of thousands of entries is kept in runs and searched through an
// index; whatever is done to it, its entries, their order and what an exact
// search from the top finds are what the plain rules give: a sorted add goes
// after the entries of its key or a lower one ("<" entries first, letter case
// aside), an add at an index or by LB_INSERTSTRING goes there, a search finds
// the first entry of that text in any case. A long run of mixed steps (adds
// sorted and not, at the top and in the middle, removals, texts set, Sorted
// set again, the list emptied) is checked against those rules after each one.
TEST_F(ListMessagesTest, LongListsKeepThePlainRulesThroughEveryChange) {
    auto& list = f->lstNames;
    list.Clear();
    std::vector<std::string> model;
    bool sorted = false;
    std::unordered_map<std::string, std::string> lowered;
    const auto lower = [&](const std::string& t) -> const std::string& {
        auto it = lowered.find(t);
        if (it == lowered.end()) it = lowered.emplace(t, vb::LCase(t)).first;
        return it->second;
    };
    const auto keyLess = [&](const std::string& a, const std::string& b) {
        const bool aMark = !a.empty() && a[0] == '<', bMark = !b.empty() && b[0] == '<';
        return aMark != bMark ? aMark : lower(a) < lower(b);
    };
    const auto modelFind = [&](const std::string& t) {
        for (std::size_t i = 0; i < model.size(); ++i)
            if (lower(model[i]) == lower(t)) return static_cast<int>(i);
        return -1;
    };
    // Few distinct texts in many letter cases: most adds meet their text.
    std::mt19937 random(68);
    const auto someText = [&] {
        static const char* stems[] = {"alpha", "Beta", "<New Variable>", "gamma", "<All>", "delta", "", "Zeta"};
        std::string t = stems[random() % 8] + std::to_string(random() % 150);
        if (random() % 3 == 0) t = vb::UCase(t);
        return t;
    };
    const auto h = list.hWnd();
    for (int step = 0; step < 6000; ++step) {
        const int n = static_cast<int>(model.size());
        const unsigned what = step < 1500 ? random() % 3 : random() % 100;
        const std::string text = someText();
        if (what < 45) {
            list.AddItem(text);
            std::size_t pos = model.size();
            if (sorted) {
                pos = 0;
                while (pos < model.size() && !keyLess(text, model[pos])) ++pos;
            }
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(pos), text);
        } else if (what < 70) {
            // The fill of a list that skips a text it has: search, then add at the end.
            if (win::SendMessageA(h, win::LB_FINDSTRINGEXACT, static_cast<win::WPARAM>(-1), text) == -1) {
                win::SendMessageA(h, win::LB_INSERTSTRING, static_cast<win::WPARAM>(-1), text);
                model.push_back(text);
            }
        } else if (what < 78) {
            const int at = n == 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(n + 1));
            list.AddItem(text, at);
            model.insert(model.begin() + at, text);
        } else if (what < 88 && n > 0) {
            const int at = static_cast<int>(random() % static_cast<unsigned>(n));
            list.RemoveItem(at);
            model.erase(model.begin() + at);
        } else if (what < 95 && n > 0) {
            const int at = static_cast<int>(random() % static_cast<unsigned>(n));
            list.List(at, text);
            model[static_cast<std::size_t>(at)] = text;
        } else if (what < 99) {
            sorted = !sorted;
            list.Sorted(sorted);
            if (sorted)
                std::stable_sort(model.begin(), model.end(),
                                 [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
        } else {
            list.Clear();
            model.clear();
        }
        ASSERT_EQ(list.ListCount(), static_cast<int>(model.size())) << "step " << step;
        if (step % 50 == 0 || step > 5900) {
            for (int i = 0; i < list.ListCount(); ++i)
                ASSERT_EQ(list.List(i), model[static_cast<std::size_t>(i)]) << "step " << step << " entry " << i;
        }
        for (int probe = 0; probe < 4; ++probe) {
            const std::string wanted = someText();
            ASSERT_EQ(win::SendMessageA(h, win::LB_FINDSTRINGEXACT, static_cast<win::WPARAM>(-1), wanted),
                      modelFind(wanted))
                << "step " << step << " text " << wanted;
        }
    }
}

// The type-ahead the builder dialogs attach to a combo's KeyPress: find the
// entry that begins with the typed text, select it with CB_SETCURSEL, select
// the completed tail and swallow the key.
TEST_F(ListMessagesTest, AKeyPressHandlerCanCompleteTheTypedTextThroughMessages) {
    ScriptedUser user;
    auto& cbo = f->cboType;
    cbo.KeyPress.connect([&cbo](int& keyAscii) {
        if (keyAscii < 32) return;
        std::string text = vb::Left(cbo.Text(), cbo.SelStart()) + std::string(1, static_cast<char>(keyAscii)) +
                           vb::Mid(cbo.Text(), cbo.SelStart() + cbo.SelLength() + 1);
        auto start = static_cast<win::WPARAM>(std::max(cbo.ListIndex() - 1, -1));
        auto found = win::SendMessageA(cbo.hWnd(), win::CB_FINDSTRING, start, text);
        if (found < 0) return;
        win::SendMessageA(cbo.hWnd(), win::CB_SETCURSEL, static_cast<win::WPARAM>(found), 0);
        cbo.SelStart(static_cast<long>(vb::Len(text)));
        cbo.SelLength(static_cast<long>(vb::Len(cbo.Text()) - vb::Len(text)));
        keyAscii = 0;
    });
    f->Show();
    ui::UserActions u;
    u.type(cbo, "b");
    EXPECT_EQ(cbo.Text(), "Byte");
    EXPECT_EQ(cbo.SelText(), "yte");
    u.type(cbo, "o");
    EXPECT_EQ(cbo.Text(), "Boolean");
    EXPECT_EQ(cbo.SelStart(), 2);
    EXPECT_EQ(cbo.SelLength(), 5);
    u.type(cbo, "x");  // no entry: the key goes into the text as usual
    EXPECT_EQ(cbo.Text(), "Box");
    EXPECT_EQ(cbo.ListIndex(), -1);
    EXPECT_EQ(f->changes, 1);
    EXPECT_EQ(f->clicks, 0);
}

}  // namespace
