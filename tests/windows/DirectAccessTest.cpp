// The "Shortcuts and Search" window: the shortcut file, its rows at each
// context level, running a row, and the search over library members,
// project procedures and fragments with the hits opening their builders.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>

#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "platform/com/Extensibility.h"
#include "platform/office/Application.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/vbide/Window.h"
#include "platform/win/Shell.h"
#include "src/base/basErrHandler.h"
#include "src/base/modCodeFolders.h"
#include "src/connect/Connect.h"
#include "src/connect/frmTimer.h"
#include "src/picker/frmObjectName.h"
#include "src/windows/docCodeExplorer.h"
#include "src/windows/docDirectAccess.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/support/TestVbe.h"

using namespace quorvix;

namespace {

// A builder as the window sees it: a form with init and
// OpenedFromShortcutWindow by name; it notes what it was given.
class DirectAccessTestBuilder : public ui::Form {
public:
    DirectAccessTestBuilder(std::string name, std::vector<std::string>& log) : ui::Form(name), m_log(log) {
        RegisterMember(
            "init", vb::VbMethod,
            [this](std::vector<vb::Variant>& args) {
                std::string line = Name() + " init";
                for (auto& a : args)
                    if (!vb::IsMissing(a)) line += " [" + vb::CStr(a) + "]";
                m_log.push_back(line);
                return vb::Variant();
            },
            0, 2);
        RegisterMember(
            "OpenedFromShortcutWindow", vb::VbLet,
            [this](std::vector<vb::Variant>& args) {
                m_log.push_back(Name() + " OpenedFromShortcutWindow=" + vb::CStr(args.at(0)));
                return vb::Variant();
            },
            1, 1);
        Activate.connect([this] { m_log.push_back(Name() + " shown"); });
    }

private:
    std::vector<std::string>& m_log;
};

class DirectAccess : public shelltest::ShellTest {
protected:
    void connect(qvtest::TestVbe& t) {
        shelltest::cancelFirstStart(user);
        com::registerInProcClass("Quorvix.docCodeExplorer", [] { return std::make_shared<docCodeExplorer>(); });
        com::registerInProcClass("Quorvix.docDirectAccess", [] { return std::make_shared<docDirectAccess>(); });
        addin = std::make_shared<Connect>();
        std::vector<vb::Variant> custom;
        addin->OnConnection(t.vbe(), com::ext_cm_Startup, addin, custom);
        g().gTimerForm->timer1.Interval(0);
        if (g().gExplorerDoc) std::dynamic_pointer_cast<docCodeExplorer>(g().gExplorerDoc)->timer1.Interval(0);
        doc = std::dynamic_pointer_cast<docDirectAccess>(g().gSearchDoc);
        ASSERT_TRUE(doc);
        g().gFormShowStyle = 0;
        g().formMake = [this](const std::string& name, bool) -> std::shared_ptr<ui::Form> {
            if (name == "frmObjectName") {
                if (!withPicker) return nullptr;
                auto picker = std::make_shared<frmObjectName>();
                made.push_back(picker);
                return picker;
            }
            auto form = std::make_shared<DirectAccessTestBuilder>(name, opened);
            made.push_back(form);
            return form;
        };
        t.vbe()->MainWindow()->SetFocus();
    }
    void TearDown() override {
        for (auto& f : made) vb::trapSilent([&] { ui::Unload(*f); });
        if (addin) {
            std::vector<vb::Variant> custom;
            addin->OnDisconnection(com::ext_dm_HostShutdown, custom);
        }
    }
    void show() {
        g().gSearchWindow->Visible(true);
        machine.advance(100);
    }
    std::vector<std::string> rows(const ui::ListBox& list) const {
        std::vector<std::string> out;
        for (int i = 0; i < list.ListCount(); ++i) out.push_back(list.List(i));
        return out;
    }
    std::vector<std::string> search(const std::string& text) {
        doc->cboSearchData.Text(text);
        doc->cmdSearch_Click();
        return rows(doc->lstSearchResult);
    }
    void choose(ui::ListBox& list, const std::string& text) {
        for (int i = 0; i < list.ListCount(); ++i)
            if (list.List(i) == text) {
                list.ListIndex(i);
                return;
            }
        FAIL() << "no row " << text;
    }
    std::vector<std::string> reports() const { return basErrHandler::reportLog(); }

    ScriptedUser user;
    std::shared_ptr<Connect> addin;
    std::shared_ptr<docDirectAccess> doc;
    std::vector<std::string> opened;
    std::vector<std::shared_ptr<ui::Form>> made;
    bool withPicker = false;
};

const char* const kShortcutFile =
    "; the add-in's shortcuts\r\n"
    "Builders\r\n"
    "Variable, procOpenBuilder, Variable\r\n"
    "Class,procOpenBuilder,Class\r\n"
    "class lower,procOpenBuilder,class\r\n"
    "Folder,procQuorvan,Folder\r\n"
    "Dim,procQuorvan,Dim\r\n"
    "Code line,procCodeLine,Range\r\n"
    "Objects,procQuorvan,Insert Objectname\r\n"
    "Tables,procObjectName,AllTables\r\n"
    "----------,procOpenBuilder,Class\r\n"
    "Variable,procOpenBuilder,Constant\r\n"
    "Shouting,PROCCODELINE,Range\r\n"
    " ; not a comment\r\n"
    "Strings,procFragmentBuilder,Strings";

const char* const kDirectCode =
    "Option Explicit\r\n"
    "\r\n"
    "Public Sub OrderAdd()\r\n"
    "    x = 1|\r\n"
    "End Sub\r\n"
    "\r\n"
    "Public Function OrderTotal() As Long\r\n"
    "End Function\r\n";

TEST_F(DirectAccess, TheShortcutListAtEachContextLevel) {
    put(inAddin("DirectAccess.txt"), kShortcutFile);
    auto t = qvtest::TestVbe().withStdModule("basOrders", kDirectCode);
    connect(t);
    // The user works in the code window.
    t.vbe()->ActiveCodePane()->Window()->SetFocus();
    show();
    // Caret inside a procedure: level 2.
    EXPECT_EQ(doc->ContextLevel, 2);
    const std::vector<std::string> level0 = {"Builders", "Class", "----------", "; not a comment", ""};
    EXPECT_EQ(rows(doc->lstDirectAccess),
              (std::vector<std::string>{"Builders", "Variable", "Class", "class lower", "Folder", "Dim", "Code line",
                                        "----------", "Shouting", "; not a comment", "Strings", ""}));
    // The caret in the declarations: level 1.
    t.vbe()->ActiveCodePane()->SetSelection(1, 1, 1, 1);
    machine.advance(100);
    EXPECT_EQ(doc->ContextLevel, 1);
    EXPECT_EQ(rows(doc->lstDirectAccess), (std::vector<std::string>{"Builders", "Variable", "Class", "class lower",
                                                                    "Folder", "----------", "; not a comment", ""}));
    // The Immediate window active: level 0.
    t.vbe()->Windows()->Item("Immediate")->SetFocus();
    machine.advance(100);
    EXPECT_EQ(doc->ContextLevel, 0);
    EXPECT_EQ(rows(doc->lstDirectAccess), level0);
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

TEST_F(DirectAccess, RunningARowOpensItsBuilderOrDoesNothing) {
    put(inAddin("DirectAccess.txt"), kShortcutFile);
    auto t = qvtest::TestVbe().withStdModule("basOrders", kDirectCode);
    connect(t);
    t.vbe()->ActiveCodePane()->Window()->SetFocus();
    show();
    const auto run = [&](const std::string& row) {
        choose(doc->lstDirectAccess, row);
        doc->lstDirectAccess_DblClick();
    };
    run("Variable");
    run("Code line");
    run("class lower");
    // Headings, separators, empty rows and a keyword in other letter case run nothing.
    for (const char* row : {"Builders", "----------", "", "Shouting"}) run(row);
    // Enter runs the row as a double-click does.
    choose(doc->lstDirectAccess, "Class");
    int enter = 13;
    doc->lstDirectAccess.KeyPress.raise(enter);
    EXPECT_EQ(opened,
              (std::vector<std::string>{"frmVar init", "frmVar shown", "frmCodeLineTLI OpenedFromShortcutWindow=True",
                                        "frmCodeLineTLI init [Range] [False]", "frmCodeLineTLI shown", "frmClass init",
                                        "frmClass shown", "frmClass init", "frmClass shown"}));
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// The window hides itself at its next tick once the active project is
// locked; a row or a hit used before that says that the project is locked
// and opens nothing (the builders read and write the project's code, which
// the editor refuses).
TEST_F(DirectAccess, OnALockedProjectARowAndAHitSaySoAndOpenNothing) {
    put(inAddin("DirectAccess.txt"), kShortcutFile);
    auto t = qvtest::TestVbe().withStdModule("basOrders", kDirectCode);
    connect(t);
    t.vbe()->ActiveCodePane()->Window()->SetFocus();
    show();
    search("current total");
    choose(doc->lstSearchResult, "OrderTotal (Current Project)");
    choose(doc->lstDirectAccess, "Variable");
    t.project()->setProtection(vbide::vbext_pp_locked);
    user.expectMsgBox("is locked for viewing").expectMsgBox("is locked for viewing");
    doc->lstDirectAccess_DblClick();
    doc->lstSearchResult_DblClick();
    EXPECT_EQ(opened, std::vector<std::string>{});
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

TEST_F(DirectAccess, AMissingShortcutFileHidesTheWindowAnEmptyOneListsNothing) {
    auto t = qvtest::TestVbe().withStdModule("basOrders", kDirectCode);
    connect(t);
    // The first start wrote the add-in's own list; the user took it away.
    std::filesystem::remove(linux(inAddin("DirectAccess.txt")));
    g().gSearchWindow->Visible(true);
    EXPECT_FALSE(g().gSearchWindow->Visible());
    put(inAddin("DirectAccess.txt"), "");
    g().gSearchWindow->Visible(true);
    EXPECT_TRUE(g().gSearchWindow->Visible());
    machine.advance(300);
    EXPECT_EQ(doc->lstDirectAccess.ListCount(), 0);
    EXPECT_EQ(doc->timer1.Interval(), 0);
}

// A folder in place of the shortcut list, or a file in place of the
// fragments folder, left the window empty or the search short without a
// word: each is said.
TEST_F(DirectAccess, AFolderInPlaceOfTheListOrAFileInPlaceOfTheFragmentsIsSaid) {
    auto t = qvtest::TestVbe().withStdModule("basOrders", kDirectCode);
    connect(t);
    std::filesystem::remove(linux(inAddin("DirectAccess.txt")));
    std::filesystem::create_directories(linux(inAddin("DirectAccess.txt")));
    user.expectMsgBox("The shortcut list cannot be read: " + inAddin("DirectAccess.txt") + " is a folder, not a file.");
    g().gSearchWindow->Visible(true);
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_FALSE(g().gSearchWindow->Visible());

    std::filesystem::remove(linux(inAddin("DirectAccess.txt")));
    put(inAddin("DirectAccess.txt"), kShortcutFile);
    show();
    std::filesystem::remove_all(linux(modCodeFolders::FragmentsFolder()));
    put(modCodeFolders::FragmentsFolder(), "a file where the fragments were");
    user.expectMsgBox("The fragments were not searched: " + modCodeFolders::FragmentsFolder() +
                      " is a file, not a folder.");
    const auto rows = search("order");
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "OrderAdd (Current Project)"), rows.end());
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

TEST_F(DirectAccess, SearchFindsEveryWordInProceduresAndFragmentsAndHitsOpenTheirBuilders) {
    put(inAddin("DirectAccess.txt"), kShortcutFile);
    auto t = qvtest::TestVbe().withStdModule("basOrders", kDirectCode);
    connect(t);
    const std::string fragments = modCodeFolders::FragmentsFolder();
    put(fragments + "\\Strings\\Advanced\\Trim.bas", "Sub Trim()\r\nEnd Sub\r\n");
    put(fragments + "\\Strings\\Left Part.bas", "x\r\n");
    put(fragments + "\\Orders.bas", "x\r\n");
    show();

    // One word over the project's procedures and the fragments; two words
    // in any order, letter case ignored; the row text is searched whole.
    const auto orders = search("order");
    EXPECT_NE(std::find(orders.begin(), orders.end(), "OrderAdd (Current Project)"), orders.end());
    EXPECT_NE(std::find(orders.begin(), orders.end(), "OrderTotal (Current Project)"), orders.end());
    EXPECT_EQ(search("advanced TRIM"), (std::vector<std::string>{"Trim (Strings Advanced)"}));
    EXPECT_EQ(search("current total"), (std::vector<std::string>{"OrderTotal (Current Project)"}));
    // A library member with its group.
    const auto left = search("left strings");
    EXPECT_NE(std::find(left.begin(), left.end(), "Left Part (Strings)"), left.end());
    EXPECT_TRUE(std::any_of(left.begin(), left.end(), [](const std::string& r) { return r.rfind("Left (", 0) == 0; }))
        << ::testing::PrintToString(left);
    // Rows are sorted; an empty box finds nothing; blanks find everything.
    EXPECT_TRUE(std::is_sorted(left.begin(), left.end(), [](const std::string& a, const std::string& b) {
        return vb::toLowerText(a) < vb::toLowerText(b);
    }));
    EXPECT_EQ(search(""), std::vector<std::string>{});
    EXPECT_GT(search("  ").size(), left.size());
    // The history: most recent first, blanks and repeats in other letter
    // case left out, ten at most.
    search("ORDER");
    EXPECT_EQ(doc->cboSearchData.List(0), "left strings");
    EXPECT_EQ(doc->cboSearchData.List(3), "order");
    for (int i = 0; i < 12; ++i) search("word" + std::to_string(i));
    EXPECT_EQ(doc->cboSearchData.ListCount(), 10);
    EXPECT_EQ(doc->cboSearchData.List(0), "word11");

    // Using a hit: a procedure opens the line-of-code builder at it, a
    // fragment the Fragment Builder at its file.
    search("current total");
    EXPECT_FALSE(doc->cmdShowInfo.Enabled());
    choose(doc->lstSearchResult, "OrderTotal (Current Project)");
    EXPECT_TRUE(doc->cmdShowInfo.Enabled());
    // Show Info on a project procedure puts the caret on its declaration.
    t.vbe()->ActiveCodePane()->SetSelection(1, 1, 1, 1);
    doc->cmdShowInfo_Click();
    long sl = 0, sc = 0, el = 0, ec = 0;
    t.vbe()->ActiveCodePane()->GetSelection(sl, sc, el, ec);
    EXPECT_EQ((std::vector<long>{sl, sc, el, ec}), (std::vector<long>{7, 1, 7, 1}));
    doc->lstSearchResult_DblClick();
    search("advanced trim");
    choose(doc->lstSearchResult, "Trim (Strings Advanced)");
    int enter = 13;
    doc->lstSearchResult.KeyPress.raise(enter);
    EXPECT_EQ(opened, (std::vector<std::string>{"frmCodeLineTLI OpenedFromShortcutWindow=True",
                                                "frmCodeLineTLI init [OrderTotal] [False]", "frmCodeLineTLI shown",
                                                "frmFragments init [" + fragments + "\\Strings\\Advanced] [" +
                                                    fragments + "\\Strings\\Advanced\\Trim.bas]",
                                                "frmFragments shown"}));
    // Show Info on a fragment opens its folder's help page.
    win::shellExecuteCalls().clear();
    doc->cmdShowInfo_Click();
    ASSERT_EQ(win::shellExecuteCalls().size(), 1u);
    EXPECT_EQ(win::shellExecuteCalls()[0].file, modCodeFolders::PathBackslashEnsure(modCodeFolders::CodeFolder()) +
                                                    "Help\\Fragments\\Strings_Advanced.htm");
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// The lists are filled at a tick: a code window closed or the project gone
// since then leaves rows that need them. Running such a row does nothing.
TEST_F(DirectAccess, RowsLeftByAClosedCodeWindowOrProjectRunNothing) {
    put(inAddin("DirectAccess.txt"), kShortcutFile);
    auto t = qvtest::TestVbe().withStdModule("basOrders", kDirectCode);
    connect(t);
    t.vbe()->ActiveCodePane()->Window()->SetFocus();
    show();
    ASSERT_EQ(doc->ContextLevel, 2);
    // A row of the code level, with the code window closed since the tick.
    t.vbe()->ActiveCodePane()->Window()->Close();
    ASSERT_FALSE(t.vbe()->ActiveCodePane());
    choose(doc->lstDirectAccess, "Code line");
    doc->lstDirectAccess_DblClick();
    // A project procedure and a library member's help, with the project gone
    // since the search (blanks find everything).
    const auto all = search("  ");
    const auto library =
        std::find_if(all.begin(), all.end(), [](const std::string& r) { return r.rfind("Left (", 0) == 0; });
    ASSERT_NE(library, all.end());
    t.vbe()->VBProjects()->Remove(t.project());
    for (const std::string& row : {std::string("OrderTotal (Current Project)"), *library}) {
        choose(doc->lstSearchResult, row);
        doc->cmdShowInfo_Click();
    }
    EXPECT_EQ(opened, std::vector<std::string>{});
    EXPECT_EQ(reports(), std::vector<std::string>{});
    EXPECT_TRUE(g().gSearchWindow->Visible());
}

TEST_F(DirectAccess, SearchFindsTheHostsObjectNamesAndAHitOpensThePickerAtIt) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qvsearch-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::filesystem::path dir = tmpl;
    const std::string path = (dir / "Shop.sqlite").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE Customers (CustomerID INTEGER PRIMARY KEY, Name TEXT(50));"
                           "CREATE TABLE Orders (OrderID COUNTER, CustomerID LONG, Total REAL);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto access = std::make_shared<office::Application>(office::OfficeHost::Access);
    access->OpenCurrentDatabase(path);
    access->CurrentProject()->AllForms()->add("frmCustomers", {"txtCustomerID"});

    put(inAddin("DirectAccess.txt"), kShortcutFile);
    auto t = qvtest::TestVbe().hostedIn("Access").withStdModule("basOrders", kDirectCode);
    connect(t);
    g().HostAccessApp = access;
    g().gHostName = "Access";
    withPicker = true;
    t.vbe()->ActiveCodePane()->Window()->SetFocus();
    show();

    // A field is listed with its table: the Fields node gives way to it.
    const auto found = search("customerid");
    EXPECT_NE(std::find(found.begin(), found.end(), "CustomerID (Customers)"), found.end())
        << ::testing::PrintToString(found);
    EXPECT_NE(std::find(found.begin(), found.end(), "CustomerID (Orders)"), found.end());
    EXPECT_EQ(search("customers orders"), std::vector<std::string>{});
    // The hidden picker is gone again; using the hit opens one at the table.
    for (auto& form : ui::Forms()) EXPECT_FALSE(vb::textEquals(form.Name(), "frmObjectName"));
    search("customerid");
    choose(doc->lstSearchResult, "CustomerID (Orders)");
    doc->lstSearchResult_DblClick();
    ui::Form* shown = ui::Forms().find("frmObjectName");
    ASSERT_TRUE(shown);
    auto* picker = dynamic_cast<frmObjectName*>(shown);
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->tvObjects.SelectedItem());
    EXPECT_EQ(picker->tvObjects.SelectedItem()->Text(), "Orders");
    ASSERT_TRUE(picker->lvNames.SelectedItem());
    EXPECT_EQ(picker->lvNames.SelectedItem()->Text(), "CustomerID");
    // Shortcuts for the host: "Insert Objectname" from level 1, the tables'
    // node while the database has tables.
    const auto listed = this->rows(doc->lstDirectAccess);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Objects"), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Tables"), listed.end());
    // Nothing of the window's own is reported. (The picker's lists of the
    // "CommandBars" and "CurrentDb.Properties" nodes report 438 and 3265 in
    // this host, also when a user clicks them: the picker's to mend.)
    for (const auto& report : reports())
        EXPECT_NE(report.find("| frmObjectName.ListObjects"), std::string::npos) << report;
    std::filesystem::remove_all(dir);
}

TEST_F(DirectAccess, TheTickHidesTheWindowWithoutAUsableProjectAndShowsItAgain) {
    put(inAddin("DirectAccess.txt"), kShortcutFile);
    auto t = qvtest::TestVbe().withStdModule("basOrders", kDirectCode);
    t.withProject("Secret").savedAs("C:\\Data\\Secret.xlam").locked();
    connect(t);
    t.vbe()->ActiveCodePane()->Window()->SetFocus();
    show();
    EXPECT_TRUE(g().gSearchWindow->Visible());
    EXPECT_TRUE(doc->WindowActive);
    // The locked project active: hidden, the timer keeps looking.
    auto first = t.vbe()->ActiveVBProject();
    t.vbe()->ActiveVBProject(t.project());
    machine.advance(100);
    EXPECT_FALSE(g().gSearchWindow->Visible());
    EXPECT_FALSE(doc->WindowActive);
    EXPECT_EQ(doc->timer1.Interval(), 100);
    // A usable project again: shown, the file read again, the list refilled.
    t.vbe()->ActiveVBProject(first);
    t.vbe()->MainWindow()->SetFocus();
    machine.advance(200);
    EXPECT_TRUE(g().gSearchWindow->Visible());
    EXPECT_TRUE(doc->WindowActive);
    EXPECT_GT(doc->lstDirectAccess.ListCount(), 0);
    // The user closes the window: the timer stops.
    g().gSearchWindow->Visible(false);
    EXPECT_EQ(doc->timer1.Interval(), 0);
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

}  // namespace
