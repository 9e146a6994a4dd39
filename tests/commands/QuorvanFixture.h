#pragma once
// What the dispatcher and name-dialog tests share: the add-in connected to an
// editor built for the test (settings, prefixes, keywords and symbol tables as
// a connection makes them), the polling timer stopped, and the menu's
// commands clicked by their source names.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/Extensibility.h"
#include "platform/office/CommandBarEvents.h"
#include "platform/office/CommandBars.h"
#include "platform/vbide/VBE.h"
#include "src/base/basErrHandler.h"
#include "src/connect/Connect.h"
#include "src/connect/frmTimer.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/support/TestVbe.h"
#include "tests/support/ui/ScriptedUser.h"

namespace quorvantest {

class QuorvanTest : public shelltest::ShellTest {
protected:
    void TearDown() override {
        if (addin) {
            std::vector<vb::Variant> custom;
            addin->OnDisconnection(com::ext_dm_UserClosed, custom);
        }
    }
    // Connects the add-in to the editor of t (its first start cancelled).
    void start(qvtest::TestVbe vbe) {
        t.emplace(std::move(vbe));
        shelltest::cancelFirstStart(user);
        addin = std::make_shared<quorvix::Connect>();
        std::vector<vb::Variant> custom;
        addin->OnConnection(t->vbe(), com::ext_cm_Startup, nullptr, custom);
        g().gTimerForm->timer1.Interval(0);  // no polling in between
        g().gTestMode = false;               // reports go to the log only
        g().gFormShowStyle = 1;
        clearReports();  // the tool windows cannot be made here (no add-in instance)
    }
    // Clicks a command of the bar by its click source's name ("mnuhDimLong").
    void click(const std::string& source) {
        auto events = addin->source(source);
        ASSERT_TRUE(events) << source;
        events->control()->Execute();
    }
    std::string reported() { return quorvix::basErrHandler::reportLog().empty() ? "" : joinedReports(); }
    void clearReports() { quorvix::basErrHandler::reportLogClear(); }
    std::string code(const std::string& module) { return t->codeWithSelection(module); }

    ScriptedUser user;
    std::optional<qvtest::TestVbe> t;
    std::shared_ptr<quorvix::Connect> addin;

private:
    static std::string joinedReports() {
        std::string all;
        for (const auto& r : quorvix::basErrHandler::reportLog()) all += r + "\n";
        return all;
    }
};

}  // namespace quorvantest
