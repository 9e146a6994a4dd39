// Every form of the add-in, every control in it (on every tab and in every
// frame, whether the form's state shows it at the moment or not) and every
// item of every pop-up menu it shows must be within a script's reach: a
// session runs in this process, its user watches each form it is shown and
// each pop-up menu that opens, and the walk fails for a control the form
// uses (the user types, clicks or drags on it) that no dialog action acts on,
// for a pop-up menu no right-click opened, and for a form of the add-in the
// session never showed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/DialogActions.h"
#include "host/Host.h"
#include "host/Script.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "tests/host/VbehostProcess.h"

namespace {

class ReachEveryControl : public qvtest::VbehostProcess {
protected:
    void SetUp() override {
        qvtest::VbehostProcess::SetUp();
        registerAddin();
        std::filesystem::create_directories(m_home / "C" / "Program Files" / "Quorvix");
        std::ofstream(m_home / "C" / "Program Files" / "Quorvix" / "DirectAccess.txt", std::ios::binary)
            << "Builders\r\nVariable,procOpenBuilder,Variable\r\n";
    }
};

// The form classes of the add-in, from its sources: "class frmX : public ui::Form".
std::set<std::string> addinForms() {
    std::set<std::string> out;
    const std::regex declared(R"(class\s+(\w+)\s*:\s*public\s+ui::Form\b)");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(QV_SOURCE_DIR) + "/src")) {
        if (entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), declared), end; it != end; ++it) out.insert((*it)[1]);
    }
    return out;
}

// Forms of the add-in no user ever sees: the hidden form that carries the
// connection's timer and the one that keeps the pictures of the menus.
const std::set<std::string> kNeverShown = {"frmTimer", "frmImageStorage"};

// A session that opens every dialog of the add-in the way a user does, right-
// clicks where the forms have pop-up menus, and closes each again.
const char* const kWalk = R"(testmode on
answer msgbox ok
dialog frmSettings
  set txtDeveloper Tester
  click cmdOK
open examples/Orders
advance 600
dialog docDirectAccess
  form
dialog docCodeExplorer
  form
caret basOrders 44 5
advance 600
dialog frmFragments
  set tvFiles Fragments\Strings
  popup lvList "Contains Text" "Copy for Shortcut"
  popup tvFiles Fragments\Loops "Paste shortcut to Contains Text"
  set tvFiles Fragments\Strings
  set lvList "Contains Text"
  clickat rtxtContent {STRING:
  click cmdNew
  close
dialog frmFragmentEditor
  close
dialog frmList
  choose lstList "<Start Typing>"
  key lstList Enter
dialog frmTextInput
  set txtInput o.Customer
  key txtInput Enter
click "Quorvan/Insert Fragme&nt..."
dialog frmProcedure
  click cmdNewArg
  click cmdCancel
dialog frmArgument
  click cmdCancel
click "Quorvan/Add P&rocedure..."
dialog frmProperty
  click cmdCancel
click "Quorvan/&Add Property..."
dialog frmVar
  click cmdCancel
click "Quorvan/&Add Variable..."
dialog frmConst
  click cmdCancel
click "Quorvan/&Add Constant..."
dialog frmClass
  set TabMain &Properties
  click cmdFromTable
  click cmdCancel
dialog frmSelectTableAndFields
  close
click "Quorvan/Add Cl&ass..."
caret basOrders 13 1
advance 600
dialog frmEnumOrType
  click cmdCancel
click "Quorvan/&Quorvan/&Constant/New &Enum..."
caret basOrders 44 5
advance 600
dialog frmSelectFromList
  click cmdCancel
click "Quorvan/&Quorvan/&Error/&Debug.Print... "
dialog frmCodeLineTLI
  click cmdCancel
click "Quorvan/Insert &Line Of Code..."
dialog frmInputBox
  click cmdCancel
click "Quorvan/&Quorvan/&Variable/&Long..."
dialog frmItemAdd
  close
click "Quorvan/&Quorvan/&Variable/Add Item to User-Defined Data Ty&pe..."
dialog frmObjectName
  close
click "Quorvan/&Quorvan/Insert &Objectname..."
dialog frmControlBuilder
  close
click "Quorvan/&Quorvan/Add C&ontrol..."
dialog frmAbout
  close
click "Quorvan/Hel&p/&About..."
dialog frmTip
  close
click "Quorvan/Hel&p/&Tip of the Day/&Quorvan..."
)";

TEST_F(ReachEveryControl, EveryControlAndPopUpItemOfEveryFormHasAnAction) {
    std::ostringstream out;
    std::map<std::string, std::vector<std::string>> unreachable;  // form -> what no action reaches
    std::set<std::string> walked, popupsOpened;
    std::map<std::string, std::set<std::string>> popups;  // form -> its pop-up menus
    {
        vbehost::Host host(m_home, out);
        host.machine().setClock(2026, 1, 5, 9, 0, 0);
        // Inside Access, where the class builder copies a table's fields.
        const auto shop = m_dir / "Shop.sqlite";
        std::filesystem::copy_file(std::filesystem::path(QV_SOURCE_DIR) / "examples" / "Shop.sqlite", shop);
        host.setOfficeHost("access", {shop.string()});
        host.user().watch(
            [&](ui::Form& form) {
                if (!walked.insert(form.Name()).second) return;
                for (ui::Control* c : form.controlList()) {
                    if (auto* menu = dynamic_cast<ui::Menu*>(c)) {
                        // A menu of the form's own (not on a bar: invisible) with items is a pop-up.
                        if (!menu->Container() && !menu->Visible() && !menu->items().empty())
                            popups[form.Name()].insert(menu->Name());
                        continue;
                    }
                    const auto reach = vbehost::controlReach(*c);
                    if (reach.used && reach.actions.empty())
                        unreachable[form.Name()].push_back(c->Name() + " (" + c->TypeName() + ")");
                }
            },
            [&](ui::Menu& menu) { popupsOpened.insert(menu.Parent().Name() + "." + menu.Name()); });
        try {
            // The sample project wherever the test runs from.
            std::string walk = kWalk;
            const std::string sample = "open examples/Orders";
            walk.replace(walk.find(sample), sample.size(),
                         std::string("open \"") + QV_SOURCE_DIR + "/examples/Orders\"");
            const int code = host.run({}, vbehost::parseScript(walk, "walk", false));
            ASSERT_EQ(code, 0) << out.str();
        } catch (const vbehost::ScriptError& e) {
            FAIL() << e.what() << "\n" << out.str();
        }
    }
    for (const auto& [form, controls] : unreachable)
        for (const auto& control : controls) ADD_FAILURE() << form << "." << control << ": no dialog action reaches it";
    for (const auto& [form, menus] : popups)
        for (const auto& menu : menus)
            EXPECT_TRUE(popupsOpened.count(form + "." + menu)) << form << "." << menu << ": no right-click opened it";
    for (const auto& form : addinForms()) {
        if (kNeverShown.count(form)) continue;
        EXPECT_TRUE(walked.count(form)) << form << " was never shown to the walk";
    }
}

// The rule itself: a control the form uses but no action knows is reported;
// a label nobody clicks is only looked at; a splitter bar is dragged.
TEST(ControlReach, UsedControlsHaveActionsAndDisplaysNeedNone) {
    ui::Label label;
    EXPECT_FALSE(vbehost::controlReach(label).used);
    label.Click.connect([] {});
    EXPECT_EQ(vbehost::controlReach(label).actions, std::vector<std::string>{"click"});
    ui::Image splitter;
    splitter.MouseDown.connect([](int, int, double, double) {});
    EXPECT_EQ(vbehost::controlReach(splitter).actions, std::vector<std::string>{"drag"});
    ui::Image picture;
    picture.DblClick.connect([] {});
    const auto reach = vbehost::controlReach(picture);
    EXPECT_TRUE(reach.used);
    EXPECT_TRUE(reach.actions.empty());
}

}  // namespace
