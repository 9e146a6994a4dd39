// The code explorer: its tree of projects, folders, components and code items,
// the tick that keeps it in step with the editor, and the commands of its
// pop-up menu, with the add-in connected as the editor connects it.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "platform/com/Com.h"
#include "platform/com/Extensibility.h"
#include "platform/office/CommandBarEvents.h"
#include "platform/office/CommandBarUser.h"
#include "platform/vb/Object.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/Shell.h"
#include "platform/win/WindowManager.h"
#include "src/base/basErrHandler.h"
#include "src/connect/Connect.h"
#include "src/connect/frmTimer.h"
#include "src/windows/docCodeExplorer.h"
#include "src/windows/docDirectAccess.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/support/CompileCheck.h"
#include "tests/support/Golden.h"
#include "tests/support/TestVbe.h"

using namespace quorvix;

namespace {

const char* const kOrdersCode =
    "Option Explicit\r\n"
    "Private mTotal As Currency\r\n"
    "\r\n"
    "' Adds one order.\r\n"
    "Public Sub OrderAdd(ByVal amount As Currency)\r\n"
    "    mTotal = mTotal + amount\r\n"
    "End Sub\r\n"
    "\r\n"
    "Public Property Get Total() As Currency\r\n"
    "    Total = mTotal\r\n"
    "End Property\r\n"
    "\r\n"
    "Public Property Let Total(ByVal v As Currency)\r\n"
    "    mTotal = v\r\n"
    "End Property\r\n"
    "\r\n"
    "Function Average() As Double\r\n"
    "End Function\r\n";

// Every node of the tree, indented by depth: expanded state ("-" open, "+"
// closed with children), text, key and tag.
void explorerPrint(std::ostream& out, const ui::Node* node, int depth) {
    for (; node; node = node->Next()) {
        const char* mark = node->Children() == 0 ? " " : node->Expanded() ? "-" : "+";
        out << std::string(depth * 2, ' ') << mark << node->Text() << "  [" << node->Key() << "]";
        if (!node->Tag().isEmpty()) out << " " << vb::CStr(node->Tag());
        out << "\n";
        explorerPrint(out, node->Child(), depth + 1);
    }
}

class CodeExplorer : public shelltest::ShellTest {
protected:
    void connect(qvtest::TestVbe& t) {
        shelltest::cancelFirstStart(user);
        // The tool windows' documents, as the registered library makes them.
        com::registerInProcClass("Quorvix.docCodeExplorer", [] { return std::make_shared<docCodeExplorer>(); });
        com::registerInProcClass("Quorvix.docDirectAccess", [] { return std::make_shared<docDirectAccess>(); });
        addin = std::make_shared<Connect>();
        std::vector<vb::Variant> custom;
        addin->OnConnection(t.vbe(), com::ext_cm_Startup, addin, custom);
        g().gTimerForm->timer1.Interval(0);  // the timer form's own polling stands still
        explorer = std::dynamic_pointer_cast<docCodeExplorer>(g().gExplorerDoc);
        ASSERT_TRUE(explorer) << ::testing::PrintToString(basErrHandler::reportLog());
        bars = t.vbe()->CommandBars();
        // The user works in the editor: its main window is in front.
        t.vbe()->MainWindow()->SetFocus();
    }
    void TearDown() override {
        if (addin) {
            std::vector<vb::Variant> custom;
            addin->OnDisconnection(com::ext_dm_HostShutdown, custom);
        }
    }
    std::string tree() const {
        std::ostringstream out;
        const ui::Node* first = nullptr;
        for (auto& n : explorer->tvProject.Nodes())
            if (!n.Parent()) {
                first = n.FirstSibling();
                break;
            }
        explorerPrint(out, first, 0);
        return out.str();
    }
    ui::Node& node(const std::string& key) {
        ui::Node* n = explorer->tvProject.Nodes().find(key);
        if (!n) throw std::logic_error("no node " + key + "\n" + tree());
        return *n;
    }
    // The explorer's timer, as the message loop runs it.
    void ticks(int n) { machine.advance(100L * n); }
    // A right-click on the node and a click on the menu item with that caption.
    void popup(const std::string& key, const std::string& caption) {
        ui::Node& n = node(key);
        n.EnsureVisible();
        auto shown = explorer->tvProject.displayOrder();
        long row = static_cast<long>(std::find(shown.begin(), shown.end(), &n) - shown.begin());
        bars->setPopupHandler([&](office::CommandBar&, long, long) {
            if (!caption.empty()) office::clickByPath(*bars, std::string("CodeExplorerPopUp/") + caption);
        });
        const double y = (row * ui::TreeView::kRowPixels + 8) * 15.0;
        explorer->tvProject.MouseDown.raise(ui::vbRightButton, 0, 30.0, y);
        explorer->tvProject.MouseUp.raise(ui::vbRightButton, 0, 30.0, y);
        explorer->tvProject.Click.raise();
        bars->setPopupHandler(nullptr);
    }
    std::shared_ptr<office::CommandBarControl> item(const std::string& caption) {
        return office::findByPath(*bars, "CodeExplorerPopUp/" + caption);
    }
    std::vector<std::string> reports() const { return basErrHandler::reportLog(); }

    ScriptedUser user;
    std::shared_ptr<Connect> addin;
    std::shared_ptr<docCodeExplorer> explorer;
    std::shared_ptr<office::CommandBars> bars;
};

qvtest::TestVbe ordersProject() {
    auto t = qvtest::TestVbe()
                 .hostedIn("Excel")
                 .savedAs("C:\\Data\\Orders.xlsm")
                 .withDocumentModule("ThisWorkbook")
                 .withDocumentModule("Sheet1", "Option Explicit\r\n")
                 .withStdModule("basOrders", kOrdersCode, false)
                 .withClassModule("clsOrder", "Public Name As String\r\n")
                 .withUserForm("frmOrder")
                 .withStdModule("basEmpty", "", false)
                 .withDocumentModule("Chart1");
    return t;
}

TEST_F(CodeExplorer, TreeOfProjectsFoldersComponentsAndItems) {
    auto t = ordersProject();
    // A second project unsaved, a locked one and a temporary one: the last two
    // are left out.
    t.withProject("Tools", "Excel").withStdModule("basTools", "Sub Helper()\r\nEnd Sub\r\n", false);
    t.withProject("Secret", "Excel").savedAs("C:\\Data\\Secret.xlam").locked();
    t.withProject("Scratch", "Excel").savedAs("C:\\Temp\\~Book.TMP");
    connect(t);
    // Expanding a component reads its items (the placeholder goes).
    node("VBAProject(C:\\Data\\Orders.xlsm)..basOrders").Expanded(true);
    qvtest::expectGolden(tree(), "tests/golden/windows/explorer_tree.txt");
    EXPECT_TRUE(explorer->Initialized());
    ASSERT_TRUE(explorer->projectCache());
    EXPECT_EQ(explorer->projectCache()->Count(), 2);
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

TEST_F(CodeExplorer, KeysLeadBackToTheirComponentsAlsoThroughDotsInAPath) {
    auto t = qvtest::TestVbe().savedAs("C:\\My..Data\\Book..1.xls").withStdModule("Module1", kOrdersCode, false);
    connect(t);
    const std::string key = "VBAProject(C:\\My..Data\\Book..1.xls)..Module1";
    node(key).Expanded(true);
    for (const std::string& k :
         {key, key + "..Total (Property Get)", std::string("vbaproject(c:\\my..data\\book..1.xls)..module1")}) {
        auto c = explorer->VBComponentGet(k);
        ASSERT_TRUE(c) << k;
        EXPECT_EQ(c->Name(), "Module1");
    }
    EXPECT_FALSE(explorer->VBComponentGet("VBAProject(C:\\Other.xls)..Module1"));
    EXPECT_FALSE(explorer->VBComponentGet(key + "x"));
    // The command works on such a node: removing an item deletes its code.
    user.expectMsgBox("Remove the code of \"Average\"?", vb::vbOK);
    popup(key + "..Average", "&Remove Average");
    EXPECT_EQ(t.code("Module1").find("Average"), std::string::npos);
}

TEST_F(CodeExplorer, RebuildOnlyWhenTheProjectsChanged) {
    auto t = ordersProject();
    connect(t);
    ui::Node* before = &node("VBAProject(C:\\Data\\Orders.xlsm)");
    explorer->Initialize(true);  // the same projects: nothing is rebuilt
    EXPECT_EQ(&node("VBAProject(C:\\Data\\Orders.xlsm)"), before);
    t.vbe()->VBProjects()->Remove(t.project());
    explorer->Initialize(true);  // no project at all: the tree keeps its nodes
    EXPECT_EQ(explorer->tvProject.Nodes().Count() > 0, true);
}

// A module added, removed and renamed in the editor, and projects opened and
// closed, reach the tree one change a tick.
TEST_F(CodeExplorer, TickFollowsTheEditorOneChangeATick) {
    auto t = ordersProject();
    connect(t);
    const std::string pk = "VBAProject(C:\\Data\\Orders.xlsm)";
    auto components = t.project()->VBComponents();

    components->Add(vbide::vbext_ct_StdModule)->Name("basNew");
    ticks(1);
    EXPECT_EQ(node(pk + "..basNew").Parent()->Text(), "Modules");

    components->Item("basNew")->Name("basRenamed");
    ticks(1);  // first the new name comes ...
    EXPECT_TRUE(explorer->tvProject.Nodes().find(pk + "..basRenamed"));
    EXPECT_TRUE(explorer->tvProject.Nodes().find(pk + "..basNew"));
    ticks(1);  // ... then the old one goes
    EXPECT_FALSE(explorer->tvProject.Nodes().find(pk + "..basNew"));

    components->Remove(components->Item("basRenamed"));
    ticks(1);
    EXPECT_FALSE(explorer->tvProject.Nodes().find(pk + "..basRenamed"));
    // The folders stay sorted after an addition; an emptied folder stays.
    EXPECT_EQ(node(pk + "..Modules").Children(), 2);

    auto other = t.vbe()->VBProjects()->addProject("Other", "Excel");
    ticks(1);
    EXPECT_TRUE(explorer->tvProject.Nodes().find("Other()"));
    t.vbe()->VBProjects()->Remove(other);
    ticks(1);
    EXPECT_FALSE(explorer->tvProject.Nodes().find("Other()"));
    EXPECT_EQ(explorer->projectCache()->Count(), 1);
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

TEST_F(CodeExplorer, NothingChangesWhileAnotherWindowIsInFront) {
    auto t = ordersProject();
    connect(t);
    t.project()->VBComponents()->Add(vbide::vbext_ct_StdModule)->Name("basNew");
    auto other = std::make_shared<ui::Form>("frmOther");
    ui::Load(*other);
    other->Show();  // another program's window takes the front
    ticks(3);
    EXPECT_FALSE(explorer->tvProject.Nodes().find("VBAProject(C:\\Data\\Orders.xlsm)..basNew"));
    ui::Unload(*other);
    t.vbe()->MainWindow()->SetFocus();
    ticks(1);
    EXPECT_TRUE(explorer->tvProject.Nodes().find("VBAProject(C:\\Data\\Orders.xlsm)..basNew"));
}

TEST_F(CodeExplorer, TheCaretIsFollowedToItsItem) {
    auto t = ordersProject();
    connect(t);
    const std::string bas = "VBAProject(C:\\Data\\Orders.xlsm)..basOrders";
    auto pane = t.pane("basOrders");
    pane->Show();
    pane->Window()->SetFocus();
    ASSERT_EQ(t.vbe()->ActiveWindow()->Type(), vbide::vbext_wt_CodeWindow);
    ASSERT_EQ(win::GetForegroundWindow(), t.vbe()->MainWindow()->hWnd());
    pane->SetSelection(2, 1, 14, 3);  // a selection over three items: its last line counts
    ticks(1);                         // the items are read ...
    ticks(1);                         // ... and the item is selected
    ASSERT_TRUE(explorer->tvProject.SelectedItem());
    EXPECT_EQ(explorer->tvProject.SelectedItem()->Key(), bas + "..Total (Property Let)");
    // A procedure typed at the end shows at the next ticks.
    t.module("basOrders")->InsertLines(19, "Sub Added()\r\nEnd Sub");
    pane->SetSelection(20, 1, 20, 1);
    ticks(2);
    ASSERT_TRUE(explorer->tvProject.SelectedItem());
    EXPECT_EQ(explorer->tvProject.SelectedItem()->Key(), bas + "..Added");
    // An empty module selects its component node.
    t.pane("basEmpty")->Show();
    ticks(1);
    EXPECT_EQ(explorer->tvProject.SelectedItem()->Key(), "VBAProject(C:\\Data\\Orders.xlsm)..basEmpty");
    // The toolbar follows: a standard module has no object to view.
    EXPECT_TRUE(explorer->tbView.Buttons().Item("View Code").Enabled());
    EXPECT_FALSE(explorer->tbView.Buttons().Item("View Object").Enabled());
}

// A procedure written in both branches of an #If (a declaration for 64 and
// for 32 bits) is one item: the walk over the module's lines goes on past the
// second one, and with the caret below it the item is found and stays
// selected, the module not read again at every tick.
TEST_F(CodeExplorer, AProcedureInBothBranchesOfAnIfIsOneItem) {
    auto t = qvtest::TestVbe()
                 .hostedIn("Excel")
                 .savedAs("C:\\Data\\Orders.xlsm")
                 .withStdModule("basApi",
                                "Option Explicit\r\n"
                                "#If Win64 Then\r\n"
                                "Private Function Handle() As LongPtr\r\n"
                                "    Handle = 1\r\n"
                                "End Function\r\n"
                                "Private Sub Helper64()\r\n"
                                "End Sub\r\n"
                                "#Else\r\n"
                                "Private Function Handle() As Long\r\n"
                                "    Handle = 2\r\n"
                                "End Function\r\n"
                                "#End If\r\n"
                                "\r\n"
                                "Public Sub Later()\r\n"
                                "End Sub\r\n"
                                "\r\n"
                                "Public Function Last() As Long\r\n"
                                "End Function\r\n",
                                false);
    connect(t);
    const std::string bas = "VBAProject(C:\\Data\\Orders.xlsm)..basApi";
    node(bas).Expanded(true);
    std::string items;
    for (const ui::Node* n = node(bas).Child(); n; n = n->Next()) items += n->Text() + "|";
    EXPECT_EQ(items, "(Declaration)|Handle|Helper64|Last|Later|");
    auto pane = t.pane("basApi");
    pane->Show();
    pane->Window()->SetFocus();
    pane->SetSelection(17, 1, 17, 1);
    ticks(2);
    ui::Node* selected = explorer->tvProject.SelectedItem();
    ASSERT_TRUE(selected) << tree();
    EXPECT_EQ(selected->Key(), bas + "..Last");
    ticks(3);
    EXPECT_EQ(explorer->tvProject.SelectedItem(), selected) << "the module's items were read again";
    EXPECT_EQ(node(bas).Children(), 5);
}

// Remove takes a procedure's own lines: the editor's span of it starts after
// the procedure above and takes in conditional-compilation lines that pair
// with other code. The module left must compile.
TEST_F(CodeExplorer, RemoveLeavesEveryConditionalCompilationLineThatPairsWithOtherCode) {
    const struct {
        const char* item;
        const char* left;
    } cases[] = {
        // After the twin: its #End If stays.
        {"Later",
         "Option Explicit\r\n#If Win64 Then\r\nPrivate Function Handle() As LongPtr\r\n    Handle = 1\r\nEnd "
         "Function\r\n"
         "Private Sub Helper64()\r\nEnd Sub\r\n#Else\r\nPrivate Function Handle() As Long\r\n    Handle = 2\r\n"
         "End Function\r\n#End If\r\n' Handle of the window.\r\n#If VBA7 Then\r\nPublic Function Window() As "
         "LongPtr\r\n"
         "#Else\r\nPublic Function Window() As Long\r\n#End If\r\n    Window = 0\r\nEnd Function\r\n"},
        // The first twin: the #If stays with its #Else.
        {"Handle",
         "Option Explicit\r\n#If Win64 Then\r\nPrivate Sub Helper64()\r\nEnd Sub\r\n#Else\r\nPrivate Function Handle() "
         "As Long\r\n"
         "    Handle = 2\r\nEnd Function\r\n#End If\r\n\r\n' Later.\r\nPublic Sub Later()\r\nEnd Sub\r\n"
         "' Handle of the window.\r\n#If VBA7 Then\r\nPublic Function Window() As LongPtr\r\n#Else\r\n"
         "Public Function Window() As Long\r\n#End If\r\n    Window = 0\r\nEnd Function\r\n"},
        // A header in each branch: the block around the headers is the procedure's.
        {"Window",
         "Option Explicit\r\n#If Win64 Then\r\nPrivate Function Handle() As LongPtr\r\n    Handle = 1\r\nEnd "
         "Function\r\n"
         "Private Sub Helper64()\r\nEnd Sub\r\n#Else\r\nPrivate Function Handle() As Long\r\n    Handle = 2\r\n"
         "End Function\r\n#End If\r\n\r\n' Later.\r\nPublic Sub Later()\r\nEnd Sub\r\n"},
    };
    const std::string code =
        "Option Explicit\r\n"
        "#If Win64 Then\r\n"
        "Private Function Handle() As LongPtr\r\n"
        "    Handle = 1\r\n"
        "End Function\r\n"
        "Private Sub Helper64()\r\n"
        "End Sub\r\n"
        "#Else\r\n"
        "Private Function Handle() As Long\r\n"
        "    Handle = 2\r\n"
        "End Function\r\n"
        "#End If\r\n"
        "\r\n"
        "' Later.\r\n"
        "Public Sub Later()\r\n"
        "End Sub\r\n"
        "' Handle of the window.\r\n"
        "#If VBA7 Then\r\n"
        "Public Function Window() As LongPtr\r\n"
        "#Else\r\n"
        "Public Function Window() As Long\r\n"
        "#End If\r\n"
        "    Window = 0\r\n"
        "End Function\r\n";
    ASSERT_EQ(qvtest::describe(qvtest::compileCheck(code)), "");
    auto t = qvtest::TestVbe().savedAs("C:\\Data\\Api.xlsm").withStdModule("basApi", code, false);
    connect(t);
    const std::string bas = "VBAProject(C:\\Data\\Api.xlsm)..basApi";
    for (const auto& c : cases) {
        t.component("basApi")->CodeModule()->DeleteLines(1, t.component("basApi")->CodeModule()->CountOfLines());
        t.component("basApi")->CodeModule()->AddFromString(code);
        node(bas).Expanded(false);
        node(bas).Expanded(true);
        user.expectMsgBox(std::string("Remove the code of \"") + c.item + "\"?", vb::vbOK);
        popup(bas + ".." + c.item, std::string("&Remove ") + c.item);
        const std::string left = t.code("basApi");
        EXPECT_EQ(left, c.left) << c.item;
        EXPECT_EQ(qvtest::describe(qvtest::compileCheck(left)), "") << c.item << "\n" << left;
    }
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// A command of the pop-up menu works on the selected node's project: on one
// locked for viewing since the tree was filled (its nodes stay until the next
// tick) it says so and changes nothing; on another project it runs, though
// the active project is locked.
TEST_F(CodeExplorer, ACommandOnALockedProjectSaysSoAndOneOnAnotherProjectRuns) {
    auto t =
        qvtest::TestVbe().savedAs("C:\\Data\\Api.xlsm").withStdModule("basApi", "Sub Main()\r\nEnd Sub\r\n", false);
    const auto api = t.project();
    t.withProject("Tools", "Excel")
        .savedAs("C:\\Data\\Tools.xlam")
        .withStdModule("basTools", "Sub Helper()\r\nEnd Sub\r\n", false);
    connect(t);
    const std::string apiKey = "VBAProject(C:\\Data\\Api.xlsm)..basApi";
    const std::string toolsKey = "Tools(C:\\Data\\Tools.xlam)..basTools";
    node(apiKey).Expanded(true);
    node(toolsKey).Expanded(true);
    auto module = api->VBComponents()->Item("basApi")->CodeModule();
    const std::string before = module->Lines(1, module->CountOfLines());
    api->setProtection(vbide::vbext_pp_locked);
    t.vbe()->ActiveVBProject(api);

    user.expectMsgBox("The project VBAProject is locked for viewing");
    popup(apiKey + "..Main", "&Remove Main");
    user.expectMsgBox("Remove the code of \"Helper\"?", vb::vbOK);
    popup(toolsKey + "..Helper", "&Remove Helper");
    EXPECT_EQ(t.code("basTools"), "");
    api->setProtection(vbide::vbext_pp_none);
    EXPECT_EQ(module->Lines(1, module->CountOfLines()), before);
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

TEST_F(CodeExplorer, PopupMenuItemsFollowTheNode) {
    auto t = ordersProject();
    connect(t);
    g().gHostName = "Excel";
    const std::string pk = "VBAProject(C:\\Data\\Orders.xlsm)";
    node(pk + "..basOrders").Expanded(true);
    struct Case {
        std::string key, properties, remove;
        bool removeEnabled, exportEnabled, htmlVisible;
    };
    for (const Case& c : {
             Case{pk, "VBAProject Prop&erties...", "&Remove", false, false, false},
             Case{pk + "..Modules", "VBAProject Prop&erties...", "&Remove", false, false, false},
             Case{pk + "..basOrders", "basOrders Prop&erties", "&Remove basOrders...", true, true, true},
             Case{pk + "..Sheet1", "Sheet1 Prop&erties", "&Remove Sheet1...", false, true, true},
             Case{pk + "..basOrders..Total (Property Let)", "basOrders Prop&erties", "&Remove Total (Property Let)",
                  true, true, true},
         }) {
        popup(c.key, "");
        // The right-click chose the node under the mouse.
        ASSERT_TRUE(explorer->tvProject.SelectedItem());
        EXPECT_EQ(explorer->tvProject.SelectedItem()->Key(), c.key);
        auto& menu = *bars->Item("CodeExplorerPopUp")->Controls();
        EXPECT_EQ(menu.Item(3)->Caption(), c.properties) << c.key;
        EXPECT_EQ(menu.Item(7)->Caption(), c.remove) << c.key;
        EXPECT_EQ(menu.Item(7)->Enabled(), c.removeEnabled) << c.key;
        EXPECT_EQ(menu.Item(6)->Enabled(), c.exportEnabled) << c.key;
        EXPECT_EQ(menu.Item(10)->Visible(), c.htmlVisible) << c.key;
    }
    EXPECT_TRUE(item("Insert/UserForm")->Visible());
    g().gHostName = "Access";
    popup(pk + "..basOrders", "");
    EXPECT_FALSE(item("Insert/UserForm")->Visible());
}

// A pop-up bar left from a connection that ended without its clean-up had
// items nobody listened to: it is made anew, and its items work.
TEST_F(CodeExplorer, LeftOverPopupBarIsMadeAnewAndHooked) {
    auto t = ordersProject();
    auto stale = t.vbe()->CommandBars()->Add(std::string("CodeExplorerPopUp"), office::msoBarPopup, false, true);
    stale->Controls()->Add(office::msoControlButton)->Caption("View &Code");
    connect(t);
    auto bar = bars->Item("CodeExplorerPopUp");
    EXPECT_NE(bar, stale);
    EXPECT_EQ(bar->Controls()->Count(), 10);
    EXPECT_EQ(bar->Controls()->Item("Insert")->Type(), office::msoControlPopup);
    auto insert = std::dynamic_pointer_cast<office::CommandBarPopup>(bar->Controls()->Item("Insert"));
    ASSERT_TRUE(insert);
    EXPECT_EQ(insert->Controls()->Count(), 6);
    node("VBAProject(C:\\Data\\Orders.xlsm)..basOrders").Expanded(true);
    popup("VBAProject(C:\\Data\\Orders.xlsm)..basOrders..Average", "View &Code");
    auto pane = t.vbe()->ActiveCodePane();
    ASSERT_TRUE(pane);
    long sl = 0, sc = 0, el = 0, ec = 0;
    pane->GetSelection(sl, sc, el, ec);
    EXPECT_EQ(sl, 17);  // the caret on Average's declaration line
    EXPECT_EQ(sc, 1);
}

// Every command of the pop-up menu once.
TEST_F(CodeExplorer, ClassModuleWithNoComponentSelectedInTheEditor) {
    // No code window was opened, so the editor has no selected component:
    // after the class builder is closed there is no pane to show, and the
    // explorer skips that as every failing step of this command.
    auto t = ordersProject();
    connect(t);
    ASSERT_EQ(t.vbe()->SelectedVBComponent(), nullptr);
    const std::string pk = "VBAProject(C:\\Data\\Orders.xlsm)";
    user.onForm("frmClass", [](ui::Form& f, ui::UserActions& u) { u.close(f); });
    popup(pk + "..basOrders", "Insert/Class Module");
    EXPECT_TRUE(reports().empty()) << ::testing::PrintToString(reports());
}

TEST_F(CodeExplorer, EveryCommandRunsFromTheMenu) {
    auto t = ordersProject();
    connect(t);
    const std::string pk = "VBAProject(C:\\Data\\Orders.xlsm)";
    const std::string bas = pk + "..basOrders";
    node(bas).Expanded(true);
    auto vbe = t.vbe();
    // Builders made by name record what they were told.
    std::vector<std::string> opened;
    auto make = g().formMake;
    g().formMake = [&](const std::string& name, bool defaultInstance) -> std::shared_ptr<ui::Form> {
        auto form = std::make_shared<ui::Form>(name);
        form->RegisterMember(
            "AddProcedureToEndOfModule", vb::VbLet,
            [&opened, name](std::vector<vb::Variant>& a) {
                opened.push_back(name + " AddProcedureToEndOfModule=" + vb::CStr(a[0]));
                return vb::Variant();
            },
            1, 1);
        form->RegisterMember(
            "init", vb::VbMethod,
            [&opened, name, defaultInstance](std::vector<vb::Variant>&) {
                opened.push_back(name + std::string(defaultInstance ? " shared" : " new") + " init");
                return vb::Variant();
            },
            0, 2);
        return form;
    };
    auto shows = [&](const char* name) {
        user.onForm(name, [name, &opened](ui::Form& f, ui::UserActions&) {
            opened.push_back(std::string(name) + " shown");
            f.Hide();
        });
    };

    popup(bas, "View &Code");
    EXPECT_EQ(vbe->ActiveCodePane()->CodeModule()->Name(), "basOrders");

    popup(pk + "..frmOrder", "View O&bject");
    EXPECT_EQ(vbe->commandLog().back(), "View Object");

    popup(pk, "VBAProject Prop&erties...");
    EXPECT_EQ(vbe->commandLog().back(), "Project Properties");
    popup(bas, "basOrders Prop&erties");
    EXPECT_EQ(vbe->commandLog().back(), "Properties Window");

    user.expectFileDialogCancel();
    popup(bas, "&Import File");
    user.expectFileDialogCancel();
    popup(bas, "E&xport File");
    EXPECT_EQ(user.fileDialogs().size(), 2u);

    const auto printed = vbe->CommandBars()->builtInLog().size();
    popup(bas, "&Print...");
    EXPECT_GT(vbe->CommandBars()->builtInLog().size(), printed);

    // A code item: Cancel keeps it, OK deletes only the Let procedure.
    user.expectMsgBox("Remove the code of \"Total (Property Let)\"?", vb::vbCancel);
    popup(bas + "..Total (Property Let)", "&Remove Total (Property Let)");
    EXPECT_NE(t.code("basOrders").find("Property Let Total"), std::string::npos);
    user.expectMsgBox("Remove the code of \"Total (Property Let)\"?", vb::vbOK);
    popup(bas + "..Total (Property Let)", "&Remove Total (Property Let)");
    EXPECT_EQ(t.code("basOrders").find("Property Let Total"), std::string::npos);
    EXPECT_NE(t.code("basOrders").find("Property Get Total"), std::string::npos);
    EXPECT_FALSE(explorer->tvProject.Nodes().find(bas + "..Total (Property Let)"));
    // "(Declaration)" takes the declarations section.
    user.expectMsgBox("Remove the code of \"(Declaration)\"?", vb::vbOK);
    popup(bas + "..(Declaration)", "&Remove (Declaration)");
    EXPECT_EQ(t.code("basOrders").find("mTotal As Currency"), std::string::npos);

    // A component goes through the editor's own Remove, with its question.
    user.expectMsgBox("Do you want to export clsOrder before removing it?", vb::vbNo);
    popup(pk + "..clsOrder", "&Remove clsOrder...");
    EXPECT_THROW(t.project()->VBComponents()->Item("clsOrder"), vb::Error);

    const long before = t.project()->VBComponents()->Count();
    popup(bas, "Insert/Module");
    popup(bas, "Insert/UserForm");
    EXPECT_EQ(t.project()->VBComponents()->Count(), before + 2);
    ticks(2);
    EXPECT_EQ(node(pk + "..Modules").Children(), 3);

    shows("frmProcedure");
    popup(bas, "Insert/Procedure...");
    shows("frmProperty");
    popup(bas, "Insert/Property...");
    shows("frmConst");
    popup(bas, "Insert/Constant...");
    shows("frmClass");
    popup(bas, "Insert/Class Module");
    EXPECT_EQ(opened, (std::vector<std::string>{"frmProcedure AddProcedureToEndOfModule=True", "frmProcedure new init",
                                                "frmProcedure shown", "frmProperty AddProcedureToEndOfModule=True",
                                                "frmProperty new init", "frmProperty shown", "frmConst new init",
                                                "frmConst shown", "frmClass shown"}));
    g().formMake = make;

    // The HTML view writes the module's page and has the shell open it.
    win::shellExecuteCalls().clear();
    popup(bas, "Convert to HTML");
    ASSERT_EQ(win::shellExecuteCalls().size(), 1u);
    EXPECT_EQ(win::shellExecuteCalls()[0].verb, "open");
    EXPECT_NE(win::shellExecuteCalls()[0].file.find("\\vb2html.htm"), std::string::npos);

    g().gExplorerWindow->Visible(true);
    popup(bas, "&Hide");
    EXPECT_FALSE(g().gExplorerWindow->Visible());
}

// Every item of the pop-up menu on every kind of node (project, folder,
// component, code item) with nothing selected in the editor and no code window
// open: whatever opens is closed or cancelled, and what fails is a report or a
// message, never a crash.
TEST_F(CodeExplorer, EveryPopupItemOnEveryNodeKindWithNothingSelected) {
    auto t = ordersProject();
    connect(t);
    user.backOutOfAnythingUnexpected();
    g().gFormShowStyle = 0;  // builders open modeless: closed below
    const std::string pk = "VBAProject(C:\\Data\\Orders.xlsm)";
    auto nothingSelected = [&] {
        for (const auto& pane : *t.vbe()->CodePanes())
            if (pane->Window()) pane->Window()->Close();
        t.vbe()->selectComponent(nullptr);
        t.vbe()->MainWindow()->SetFocus();
    };
    // The items of the menu as a node shows them, by path below the bar.
    std::function<void(office::CommandBarControls&, const std::string&, std::vector<std::string>&)> leaves =
        [&](office::CommandBarControls& controls, const std::string& prefix, std::vector<std::string>& out) {
            for (const auto& control : controls) {
                if (auto inner = std::dynamic_pointer_cast<office::CommandBarPopup>(control))
                    leaves(*inner->Controls(), prefix + control->Caption() + "/", out);
                else
                    out.push_back(prefix + control->Caption());
            }
        };
    // tick: whether the explorer's timer runs after each click (it would take
    // a node that no longer stands for anything out of the tree).
    auto everyItemOn = [&](const std::string& key, bool tick) {
        nothingSelected();
        popup(key, "");
        std::vector<std::string> items;
        leaves(*bars->Item("CodeExplorerPopUp")->Controls(), "", items);
        long clicked = 0;
        for (const auto& caption : items) {
            SCOPED_TRACE(key + " / " + caption);
            nothingSelected();
            auto control = item(caption);
            ASSERT_TRUE(control);
            // What the user cannot click on this node is left alone.
            if (!control->Enabled() || !control->Visible()) continue;
            const auto shownBefore = shelltest::shownForms();
            popup(key, caption);
            ++clicked;
            if (tick) ticks(6);
            shelltest::unloadShownSince(shownBefore);
        }
        EXPECT_GT(clicked, 0) << key;
    };
    node(pk + "..basOrders").Expanded(true);
    for (const std::string& key : {pk, pk + "..Modules", pk + "..basOrders", pk + "..basOrders..Average"})
        everyItemOn(key, true);
    // A module removed behind the explorer's back: its node stays until the
    // next tick, and the explorer finds no component for it.
    t.project()->VBComponents()->Remove(t.component("basEmpty"));
    everyItemOn(pk + "..basEmpty", false);
    // A code item of a module removed so: asked to remove it, the user agrees;
    // the module's node opened again finds nothing to list.
    node(pk + "..clsOrder").Expanded(true);
    t.project()->VBComponents()->Remove(t.component("clsOrder"));
    user.expectMsgBox("Remove the code of", vb::vbOK);
    popup(pk + "..clsOrder..(Declaration)", "&Remove (Declaration)");
    EXPECT_EQ(user.pending(), 0u);
    node(pk + "..clsOrder").Expanded(false);
    node(pk + "..clsOrder").Expanded(true);
}

}  // namespace
