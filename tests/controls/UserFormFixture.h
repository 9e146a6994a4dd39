#pragma once
// The control builder's tests on UserForms: the add-in connected in test
// mode to an editor with a standard module and the form "UserForm1", so that
// its menu has the builder's command, and the dialogs shown modeless as test
// mode shows them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UserActions.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "src/controls/frmControlBuilder.h"
#include "tests/commands/QuorvanFixture.h"
#include "tests/controls/ControlsTestSupport.h"

namespace controlstest {

class UserFormBuild : public quorvantest::QuorvanTest {
protected:
    // The add-in connected in test mode, so that its menu has the command,
    // with the dialogs shown modeless as test mode shows them.
    void SetUp() override {
        QuorvanTest::SetUp();
        put(inAddin("testing.txt"), "");
        t.emplace(qvtest::TestVbe().withStdModule("Module1", "Sub Main()\r\n|End Sub").withUserForm("UserForm1"));
        // Test mode shows every report: here the tool windows cannot be made
        // (no add-in instance), which is all that fails.
        shelltest::cancelFirstStart(user)
            .expectMsgBox("Connect.DirectAccessToolWindowCreate")
            .expectMsgBox("Connect.CodeExplorerToolWindowCreate")
            .expectMsgBox("AddinInstance_OnConnection");
        addin = std::make_shared<quorvix::Connect>();
        std::vector<vb::Variant> custom;
        addin->OnConnection(t->vbe(), com::ext_cm_Startup, nullptr, custom);
        g().gTimerForm->timer1.Interval(0);  // no polling in between
        g().gTestMode = false;               // from here reports go to the log only
        clearReports();
    }
    void TearDown() override {
        if (auto dialog = openDialog()) ui::Unload(*dialog);
        QuorvanTest::TearDown();
    }
    // The menu command with the form selected in the project window.
    std::shared_ptr<quorvix::frmControlBuilder> openOn(const std::string& component) {
        t->vbe()->selectComponent(t->component(component));
        click("mnuhQRNAddControl");
        auto dialog = openDialog();
        EXPECT_TRUE(dialog && dialog->isShown());
        return dialog;
    }
    ui::UserActions& u() { return user.actions(); }
    std::shared_ptr<vbide::Designer> designer(const std::string& form = "UserForm1") {
        return t->component(form)->Designer();
    }
    // Moves the focus on, so that the box left checks itself (Validate).
    void leave(quorvix::frmControlBuilder& f) { u().focus(f.txtName); }
};

}  // namespace controlstest
