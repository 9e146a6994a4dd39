// The Apply button of a dialog is enabled by the first change of a watched
// field, whatever its kind; other kinds of control are not watched.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "src/base/clsApply.h"
#include "tests/support/ui/ScriptedUser.h"

using namespace quorvix;

namespace {

class frmFields : public ui::Form {
public:
    frmFields() : ui::Form("frmFields") {
        Load.connect([this] {
            for (ui::Control* c : controlList()) {
                if (c == &cmdApply) continue;
                watchers.push_back(std::make_unique<clsApply>());
                watchers.back()->init(*c, cmdApply);
            }
        });
        Unload.connect([this](int&) { watchers.clear(); });
    }
    ui::TextBox& txtAuthor = add<ui::TextBox>("txtAuthor");
    ui::ComboBox& cboType = add<ui::ComboBox>("cboType", [](ui::ComboBox& c) {
        c.AddItem("Long");
        c.AddItem("String");
    });
    ui::CheckBox& chkHeader = add<ui::CheckBox>("chkHeader");
    ui::OptionButton& optPublic = add<ui::OptionButton>("optPublic");
    ui::ListBox& lstScope = add<ui::ListBox>("lstScope", [](ui::ListBox& c) { c.AddItem("Public"); });
    ui::CommandButton& cmdApply = add<ui::CommandButton>("cmdApply", [](auto& c) { c.Enabled(false); });
    std::vector<std::unique_ptr<clsApply>> watchers;
};

TEST(ApplyWatcher, EachWatchedKindEnablesTheApplyButton) {
    platform::Machine machine;
    ScriptedUser user;
    using Act = std::function<void(frmFields&, ui::UserActions&)>;
    struct Case {
        const char* what;
        Act act;
        bool enables;
    } cases[] = {
        {"typing in a text box", [](frmFields& f, ui::UserActions& u) { u.type(f.txtAuthor, "J"); }, true},
        {"text set from code", [](frmFields& f, ui::UserActions&) { f.txtAuthor.Text("Jo"); }, true},
        {"choosing in a combo box", [](frmFields& f, ui::UserActions& u) { u.choose(f.cboType, "String"); }, true},
        {"typing in a combo box", [](frmFields& f, ui::UserActions& u) { u.type(f.cboType, "V"); }, true},
        {"ticking a check box", [](frmFields& f, ui::UserActions& u) { u.tick(f.chkHeader, 1); }, true},
        {"clicking an option", [](frmFields& f, ui::UserActions& u) { u.click(f.optPublic); }, false},
        {"choosing in a list box", [](frmFields& f, ui::UserActions& u) { u.choose(f.lstScope, "Public"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto form = std::make_shared<frmFields>();
        form->Show();
        ASSERT_FALSE(form->cmdApply.Enabled());
        c.act(*form, user.actions());
        EXPECT_EQ(form->cmdApply.Enabled(), c.enables);
        // Once the watchers are gone, a change enables nothing.
        form->watchers.clear();
        form->cmdApply.Enabled(false);
        form->txtAuthor.Text("again");
        form->chkHeader.Value(form->chkHeader.Value() ? 0 : 1);
        EXPECT_FALSE(form->cmdApply.Enabled());
        ui::Unload(*form);
    }
}

}  // namespace
