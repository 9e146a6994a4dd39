// The symbol tables as the running add-in keeps them: built by the polling
// timer's first tick after the connection, brought up to date module by
// module and reference by reference.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/Extensibility.h"
#include "platform/core/Machine.h"
#include "platform/office/Application.h"
#include "platform/tli/Tli.h"
#include "platform/vb/App.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "src/base/clsItem.h"
#include "src/connect/Connect.h"
#include "src/connect/frmTimer.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/Vx_ProcDefs.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsVariable.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/model/ModelTestSupport.h"

using namespace quorvix;
using quorvix::basGlobal::symbolTables;

namespace {

const std::string kAddinFolder = "C:\\Program Files\\Quorvix";

// Each test fills a TestVbe with modules, hands it to connect(), and then moves the tables on
// through machine.advance() or by calling basGlobal functions directly. The tables and flags are
// reached through the shared globals() and symbolTables(), so the tests look at the same state the
// add-in works on. TearDown disconnects whatever connect() attached.
class TablesFlow : public ::testing::Test {
protected:
    void SetUp() override {
        // The path must be set before connect() runs. The machine's home holds drive C as a plain
        // folder named C, so the directory made next is the same place as kAddinFolder.
        vb::App().Path = kAddinFolder;
        std::filesystem::create_directories(machine.home() / "C" / "Program Files" / "Quorvix");
        basErrHandler::reportLogClear();
    }
    void TearDown() override {
        // addin is still null when a test ends before it reaches connect().
        if (addin) {
            std::vector<vb::Variant> custom;
            addin->OnDisconnection(com::ext_dm_HostShutdown, custom);
        }
    }
    void connect(const qvtest::TestVbe& t) {
        shelltest::cancelFirstStart(user);
        addin = std::make_shared<Connect>();
        std::vector<vb::Variant> custom;
        addin->OnConnection(t.vbe(), com::ext_cm_Startup, nullptr, custom);
        // Without an add-in instance the editor makes no tool windows, which
        // the connection reports (and then that it cannot show the search
        // window); that is the fixture's doing, not the tables'.
        const std::vector<std::string> toolWindows = {
            "5: Invalid procedure call or argument | Connect.DirectAccessToolWindowCreate",
            "5: Invalid procedure call or argument | Connect.CodeExplorerToolWindowCreate",
            "91: Object variable or With block variable not set | in  line 240 | AddinInstance_OnConnection"};
        // The whole list is compared, so an additional, missing or reordered report fails here.
        // Clearing it afterwards leaves only what the test itself causes.
        EXPECT_EQ(basErrHandler::reportLog(), toolWindows);
        basErrHandler::reportLogClear();
    }

    platform::Machine machine;
    ScriptedUser user;
    std::shared_ptr<Connect> addin;
};

TEST_F(TablesFlow, FirstTickBuildsRefreshRescansOnlyTheEditedModule) {
    auto t = qvtest::TestVbe()
                 .withStdModule("Orders",
                                "Option Explicit\r\nPublic gOrderCount As Long\r\n\r\n"
                                "Public Function OrderTotal(ByVal id As Long) As Currency\r\n"
                                "End Function",
                                false)
                 .withStdModule("Stock", "Public Sub Restock(item As String)\r\nEnd Sub", false);
    connect(t);
    auto& g = basGlobal::globals();
    auto& s = symbolTables();
    ASSERT_TRUE(g.gTimerForm && g.gTimerForm->isLoaded());
    EXPECT_EQ(g.gTimerForm->projectRebuilds, 0);
    EXPECT_EQ(s.gProjProcs, nullptr);  // nothing is built before the timer runs

    // 499 and then 1 make 500: the tables are still null one step before the tick and built on it.
    machine.advance(499);
    EXPECT_EQ(s.gProjProcs, nullptr);
    machine.advance(1);
    EXPECT_EQ(g.gTimerForm->projectRebuilds, 1);
    // Stops the test here if a table is missing, as the lines below dereference them.
    ASSERT_TRUE(s.gProjProcs && s.gProjVariables && s.gLibProcs && s.gStdModules);
    EXPECT_TRUE(s.gProjProcs->contains("OrderTotal"));
    EXPECT_TRUE(s.gProjProcs->contains("Restock"));
    EXPECT_TRUE(s.gProjVariables->contains("gOrderCount"));
    // Library procedures are keyed with their library's name in front, project procedures by the
    // bare name.
    EXPECT_TRUE(s.gLibProcs->Items()->contains("VBA.Left"));
    EXPECT_EQ(s.gStdModules->Count(), 2);

    // Later ticks see the same project and build nothing again.
    const auto built = s.gProjProcs;
    // Kept to compare identity later: an equal pointer means the record was left alone, a
    // different one that it was made again.
    const auto orderTotal = s.gProjProcs->Item("OrderTotal");
    const auto orderCount = s.gProjVariables->Item("gOrderCount");
    machine.advance(1500);
    EXPECT_EQ(g.gTimerForm->projectRebuilds, 1);
    EXPECT_EQ(s.gProjProcs, built);

    // Edit one module: only its records are made again.
    const auto restock = s.gProjProcs->Item("Restock");
    t.module("Stock")->ReplaceLine(1, "Public Sub Restock(item As String, Optional count As Long = 1)");
    t.module("Stock")->InsertLines(3, "Public Sub Reorder()\r\nEnd Sub");
    // Called directly, without advancing the machine, so the timer's rebuild count stays at 1 to
    // the end of the test.
    basGlobal::ProjectRefresh(false);
    EXPECT_EQ(s.gProjProcs, built);
    EXPECT_EQ(s.gProjProcs->Item("OrderTotal"), orderTotal);
    EXPECT_EQ(s.gProjVariables->Item("gOrderCount"), orderCount);
    EXPECT_NE(s.gProjProcs->Item("Restock"), restock);
    EXPECT_EQ(s.gProjProcs->Item("Restock")->ProcArguments()->ShortStringOfArguments, "item, [count]");
    EXPECT_TRUE(s.gProjProcs->contains("Reorder"));
    // The value kept for a module equals the length of its current text, here all four lines after
    // the edit.
    EXPECT_EQ(vb::CLng(s.gStdModules->Item("Stock")->Value()), vb::Len(t.module("Stock")->Lines(1, 4)));

    // Nothing changed since: a refresh keeps every record.
    const auto reorder = s.gProjProcs->Item("Reorder");
    basGlobal::ProjectRefresh(false);
    EXPECT_EQ(s.gProjProcs->Item("Reorder"), reorder);
    EXPECT_EQ(s.gProjProcs->Item("OrderTotal"), orderTotal);

    // A reference added, then removed: its library comes and goes, the project's records stay.
    std::filesystem::create_directories(machine.home() / "C" / "Lib");
    // The library description is copied under the DLL's name, so the path given to AddFromFile
    // leads to an existing file in the machine's drive C.
    std::filesystem::copy_file(tli::LibraryFolder() / "office.json", machine.home() / "C" / "Lib" / "MSO9.DLL");
    t.project()->References()->AddFromFile("C:\\Lib\\MSO9.DLL");
    basGlobal::ProjectRefresh(false);
    EXPECT_TRUE(s.gLibRefs->contains("Office"));
    EXPECT_TRUE(s.gLibClasses->contains("Office.CommandBars"));
    EXPECT_EQ(s.gProjProcs->Item("OrderTotal"), orderTotal);

    t.project()->References()->Remove(t.project()->References()->Item("Office"));
    basGlobal::ProjectRefresh(false);
    EXPECT_FALSE(s.gLibRefs->contains("Office"));
    EXPECT_FALSE(s.gLibClasses->contains("Office.CommandBars"));
    // gLibProcs holds the procedures of several libraries in one list, so every entry is checked
    // for leftovers; VBA.Left then shows that the other libraries' entries stayed.
    for (const auto& p : *s.gLibProcs->Items()) EXPECT_NE(p->Project(), "Office");
    EXPECT_TRUE(s.gLibProcs->Items()->contains("VBA.Left"));
    EXPECT_EQ(s.gProjProcs->Item("Reorder"), reorder);
    EXPECT_EQ(g.gTimerForm->projectRebuilds, 1);
    qvtest::expectNoReport();
}

}  // namespace

namespace {

TEST_F(TablesFlow, TestModeBuildPutsTheTestBarAmongAccessBars) {
    auto t = qvtest::TestVbe().hostedIn("Access").withStdModule("Orders", "Public Sub A()\r\nEnd Sub", false);
    connect(t);
    auto& g = basGlobal::globals();
    g.HostAccessApp = std::make_shared<office::Application>(office::OfficeHost::Access);
    // The pass without test mode comes first, so its count of 0 is taken before any build has
    // added the button.
    for (bool testMode : {false, true}) {
        g.gTestMode = testMode;
        basGlobal::ProjectInitialize(false);
        EXPECT_EQ(addin->accessButtons().size(), testMode ? 1u : 0u) << testMode;
    }
    // g refers to the shared globals, which would otherwise hold on to this Application after the
    // test.
    g.HostAccessApp.reset();
}

}  // namespace
