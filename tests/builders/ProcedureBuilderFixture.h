#pragma once
// What the procedure and argument builder tests share: the add-in connected
// to an editor built for the test, its default files (error-handler
// templates, procedure header) installed, the clock fixed for the header's
// date, and the menu command "Add Procedure" clicked as the user does.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/UserActions.h"
#include "src/base/DefaultFiles.h"
#include "src/builders/declarations/frmArgument.h"
#include "src/builders/declarations/frmProcedure.h"
#include "tests/commands/QuorvanFixture.h"

namespace proctest {

using ProcScript = std::function<void(quorvix::frmProcedure&, ui::UserActions&)>;
using ArgScript = std::function<void(quorvix::frmArgument&, ui::UserActions&)>;

class ProcedureBuilderTest : public quorvantest::QuorvanTest {
protected:
    // A builder left open (modeless) is closed as the user would, which lets
    // its argument builder go with it.
    void TearDown() override {
        if (auto* form = ui::Forms().find("frmProcedure")) ui::Unload(*form);
        quorvantest::QuorvanTest::TearDown();
    }
    void open(qvtest::TestVbe vbe) {
        machine.setClock(2026, 12, 1, 9, 30);
        start(std::move(vbe));
        quorvix::DefaultFiles::DefaultFilesInstall();
        g().gSettings[0] = vb::Variant(std::string("Pat Doe"));
        clearReports();
    }
    // The next procedure builder / argument builder the user sees.
    void onProcedure(ProcScript script) { user.onForm<quorvix::frmProcedure>("frmProcedure", std::move(script)); }
    void onArgument(ArgScript script) { user.onForm<quorvix::frmArgument>("frmArgument", std::move(script)); }
    // "Quorvan / Add Procedure..." on the menu.
    void addProcedure() { click("mnuhAddProcedure"); }

    // The entries of a list box, in order.
    static std::vector<std::string> entries(const ui::ListBox& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.ListCount(); ++i) out.push_back(list.List(i));
        return out;
    }
};

// One argument typed in the argument builder as the user does: the name,
// the type chosen, ByVal clicked, the boxes ticked, the default value chosen.
struct ArgInput {
    std::string name;
    std::string type = {};
    bool byVal = false;
    bool optional = false;
    std::string defaultValue = {};
    bool array = false;
    bool paramArray = false;
};

inline void typeArgument(quorvix::frmArgument& f, ui::UserActions& u, const ArgInput& a) {
    u.setText(f.txtName, a.name);
    if (!a.type.empty()) u.choose(f.cboDataType, a.type);
    if (a.byVal) u.click(f.optByVal(0));
    if (a.optional) u.tick(f.chkOptional, 1);
    if (!a.defaultValue.empty()) u.choose(f.cboDefaultValue, a.defaultValue);
    if (a.array) u.tick(f.chkArray, 1);
    if (a.paramArray) u.tick(f.chkParamArray, 1);
}

}  // namespace proctest
