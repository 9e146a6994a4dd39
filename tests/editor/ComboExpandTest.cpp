// Type-ahead in the builders' combo boxes, key by key: what the combo shows,
// what is selected, and whether the dialog heard of it by name.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "src/editor/clsComboExpand.h"
#include "tests/support/ui/ScriptedUser.h"

using namespace quorvix;

namespace {

// A builder with the combos type-ahead serves. Only cboDataType has a public
// Click handler; the dialog hands the combo that gets the focus to its one
// type-ahead object, as the builders do.
class frmBuilder : public ui::Form {
public:
    frmBuilder() : ui::Form("frmBuilder") {
        RegisterSub("cboDataType_Click", [this] { clicks.push_back(cboDataType.Text()); });
        for (ui::ComboBox* c : {&cboDataType, &cboModule, &cboScope})
            c->GotFocus.connect([this, c] { typeAhead.init(*c); });
    }
    ui::ComboBox& cboDataType = add<ui::ComboBox>("cboDataType");
    ui::ComboBox& cboModule = add<ui::ComboBox>("cboModule");
    ui::ComboBox& cboScope = add<ui::ComboBox>("cboScope");
    clsComboExpand typeAhead;
    // The combo's text each time cboDataType_Click ran: after a completion,
    // the completed entry; after a key passed on, the text before the key.
    std::vector<std::string> clicks;
};

TEST(ComboExpand, KeyByKey) {
    platform::Machine machine;
    ScriptedUser user;
    const std::vector<std::string> types = {"Byte", "Boolean", "Single", "String", "Long", "LongLong"};
    struct Case {
        const char* combo;
        const char* keys;  // "\b" Backspace, "\n" Enter
        std::string text;
        long selStart, selLength;
        std::vector<std::string> clicks;
    } cases[] = {
        // The first entry that begins with the text, its rest selected.
        {"cboDataType", "b", "Byte", 1, 3, {"Byte"}},
        {"cboDataType", "bo", "Boolean", 2, 5, {"Byte", "Boolean"}},
        // Letter case: the entry's own spelling; Single stands before String.
        {"cboDataType", "s", "Single", 1, 5, {"Single"}},
        // From the middle of the list on: the selected entry is tried first.
        {"cboDataType", "st", "String", 2, 4, {"Single", "String"}},
        {"cboDataType", "longl", "LongLong", 5, 3, {"Long", "Long", "Long", "Long", "LongLong"}},
        // No entry begins with the text: the key is typed as usual, and the
        // dialog still hears of it, before the key reaches the combo.
        {"cboDataType", "x", "x", 1, 0, {""}},
        {"cboDataType", "bx", "Bx", 2, 0, {"Byte", "Byte"}},
        // Backspace over a completed tail: no entry is "Bo", so the tail goes.
        {"cboDataType", "bo\b", "Bo", 2, 0, {"Byte", "Boolean", "Boolean"}},
        // Backspace back to a whole entry selects it.
        {"cboDataType", "longl\b\b", "Long", 4, 0, {"Long", "Long", "Long", "Long", "LongLong", "LongLong", "Long"}},
        // Backspace that empties the text clears the selection.
        {"cboDataType", "s\b\b", "", 0, 0, {"Single", "Single", ""}},
        // Enter neither searches nor calls.
        {"cboDataType", "b\n", "Byte", 1, 3, {"Byte"}},
        // A dialog without the Click handler, and a combo type-ahead knows no
        // handler for: completed all the same.
        {"cboModule", "lo", "Long", 2, 2, {}},
        {"cboScope", "lo", "Long", 2, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.combo) + " \"" + c.keys + "\"");
        auto dlg = std::make_shared<frmBuilder>();
        dlg->Show();
        auto& combo = static_cast<ui::ComboBox&>(user.actions().control(*dlg, c.combo));
        for (const auto& t : types) combo.AddItem(t);
        user.actions().type(combo, c.keys);
        EXPECT_EQ(combo.Text(), c.text);
        EXPECT_EQ(combo.SelStart(), c.selStart);
        EXPECT_EQ(combo.SelLength(), c.selLength);
        EXPECT_EQ(dlg->clicks, c.clicks);
        ui::Unload(*dlg);
    }
}

TEST(ComboExpand, FollowsOnlyTheComboThatGotTheFocusLast) {
    platform::Machine machine;
    ScriptedUser user;
    auto dlg = std::make_shared<frmBuilder>();
    dlg->Show();
    for (auto* c : {&dlg->cboDataType, &dlg->cboModule}) c->AddItem("Boolean");
    user.actions().focus(dlg->cboDataType);
    user.actions().focus(dlg->cboModule);
    // Typed into cboDataType without it taking the focus (as code would send
    // the keys): the type-ahead no longer listens there.
    int b = 'b';
    dlg->cboDataType.KeyPress.raise(b);
    EXPECT_EQ(b, 'b');
    EXPECT_EQ(dlg->cboDataType.Text(), "");
    user.actions().type(dlg->cboModule, "b");
    EXPECT_EQ(dlg->cboModule.Text(), "Boolean");
    ui::Unload(*dlg);
}

}  // namespace
