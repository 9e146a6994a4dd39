// vbehost's picture of a form: tab order, containers, what each kind shows,
// and the nodes and items of the common controls; the dialog action prints
// the form as it stands at its step.

#include <gtest/gtest.h>

#include <sstream>

#include "host/DialogActions.h"
#include "host/FormPrint.h"
#include "host/HostUser.h"
#include "platform/core/Machine.h"
#include "platform/ui/CommonControls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace {

class frmPick : public ui::Form {
public:
    frmPick() : ui::Form("frmPick") {
        designForm([this] { Caption("Pick \"one\""); });
        Load.connect([this] {
            auto& root = tvwItems.Nodes().Add({}, {}, "p", "Project");
            tvwItems.Nodes().Add(root, ui::tvwChild, "m", "Module1");
            tvwItems.Nodes().Add(root, ui::tvwChild, "c", "Class1").Selected(true);
            tvwItems.Nodes().Add({}, {}, "q", "Other").Expanded(false);
            tvwItems.Nodes().Add(*tvwItems.Nodes().find("q"), ui::tvwChild, "x", "Hidden child");
            root.Expanded(true);
            lvwItems.ColumnHeaders().Add({}, "n", "Name");
            lvwItems.ColumnHeaders().Add({}, "t", "Type");
            lvwItems.ListItems().Add({}, "a", "Alpha").SubItems(1, "Long");
            lvwItems.ListItems().Add({}, "b", "Beta").SubItems(1, "String");
            lstKinds.AddItem("Sub");
            lstKinds.AddItem("Function");
            lstKinds.ListIndex(1);
        });
        cmdOK.Click.connect([this] { Hide(); });
    }
    ui::Frame& fraMain = add<ui::Frame>("fraMain", [](ui::Frame& f) { f.Caption("Main"); });
    ui::TreeView& tvwItems = add<ui::TreeView>(fraMain, "tvwItems");
    ui::ListView& lvwItems = add<ui::ListView>(fraMain, "lvwItems", [](ui::ListView& l) { l.View(ui::lvwReport); });
    ui::ListBox& lstKinds = add<ui::ListBox>("lstKinds");
    ui::TextBox& txtNote = add<ui::TextBox>("txtNote", [](ui::TextBox& t) {
        t.MultiLine(true);
        t.Text("two\r\nlines");
    });
    ui::TextBox& txtHidden = add<ui::TextBox>("txtHidden", [](ui::TextBox& t) { t.Visible(false); });
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK", [](ui::CommandButton& b) {
        b.Caption("OK");
        b.TabIndex(0);
    });
};

TEST(FormPrint, ShowsWhatTheUserSeesInTabOrder) {
    platform::Machine machine;
    vbehost::HostUser user;
    std::ostringstream out;
    user.setOutput(&out);
    platform::setCurrentUser(&user);
    auto lines =
        vbehost::parseScript("dialog frmPick\n  form\n  choose lstKinds Sub\n  form\n  click cmdOK\n", "t.vbh", false);
    vbehost::checkDialogActions(lines[0]);
    user.queueDialog("frmPick", lines[0]);
    auto form = std::make_shared<frmPick>();
    form->Show(vb::vbModal);
    platform::setCurrentUser(nullptr);
    const std::string first =
        "Pick \"one\"\n"
        "  cmdOK CommandButton \"OK\"\n"
        "  fraMain Frame \"Main\"\n"
        "    tvwItems TreeView\n"
        "      - \"Project\"\n"
        "          \"Module1\"\n"
        "         *\"Class1\"\n"
        "      + \"Other\"\n"
        "    lvwItems ListView\n"
        "       \"Alpha\" \"Long\"\n"
        "       \"Beta\" \"String\"\n"
        "  lstKinds ListBox list \"Sub\" | *\"Function\"\n"
        "  txtNote TextBox \"two\\nlines\"\n";
    EXPECT_EQ(out.str(), first + first.substr(0, first.find("  lstKinds")) +
                             "  lstKinds ListBox list *\"Sub\" | \"Function\"\n  txtNote TextBox \"two\\nlines\"\n");
    ui::Unload(*form);
}

}  // namespace
