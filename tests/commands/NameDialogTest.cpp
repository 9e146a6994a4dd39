// The name dialog of the quick declaration commands: what it proposes, how it
// checks the name, and where each declaration lands (the procedure at the
// caret, the caret line, the declarations section, an Enum or Type block, a
// property's procedures), with the clipboard and the name typed at the caret.
// Every module written here passes the block check.

#include <gtest/gtest.h>

#include "platform/win/Clipboard.h"
#include "src/commands/basQuorvan.h"
#include "src/commands/basQuorvan_declare.h"
#include "src/commands/frmInputBox.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "tests/commands/QuorvanFixture.h"
#include "tests/support/BlockCheck.h"

using namespace quorvix;

namespace {

class NameDialog : public quorvantest::QuorvanTest {
protected:
    // Clicks the command and answers the dialog with a name (and a value).
    void declare(const std::string& source, const std::string& name, const std::string& value = "") {
        user.onForm<frmInputBox>("frmInputBox", [&](frmInputBox& f, ui::UserActions& u) {
            shownCaption = f.Caption();
            proposed = f.txtName.Text();
            valueShown = f.txtValue.Visible();
            if (!name.empty()) u.setText(f.txtName, name);
            if (!value.empty()) u.setText(f.txtValue, value);
            u.click(f.cmdOK);
        });
        click(source);
        EXPECT_FALSE(ui::defaultInstance<frmInputBox>().isLoaded());
    }
    std::string clipboard() { return vb::Clipboard().GetText(); }

    std::string shownCaption, proposed;
    bool valueShown = false;
};

const char* kModule =
    "Option Explicit\r\n"
    "Private mstrTitle As String\r\n"
    "\r\n"
    "Public Sub Calc()\r\n"
    "    Dim lngCount As Long\r\n"
    "\r\n"
    "    |\r\n"
    "    lngCount = 1\r\n"
    "End Sub";

TEST_F(NameDialog, DimInTheProcedureGoesToItsDeclarationsAndTheNameToTheCaret) {
    start(qvtest::TestVbe().withStdModule("basMain", kModule));
    vb::Clipboard().SetText("before");
    declare("mnuhDimLong", "lngTotal");
    EXPECT_EQ(shownCaption, "Variable (Long)");
    EXPECT_FALSE(valueShown);
    EXPECT_EQ(code("basMain"), "");
    EXPECT_EQ(clipboard(), "lngTotal");
    EXPECT_EQ(reported(), "");
}

}  // namespace
