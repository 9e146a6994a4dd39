// The command bar "Quorvan" as the connection builds it: the menu tree by
// host and test mode, each command's click reaching its handler, the error
// handling drop-down, and the test-mode bar among Access's bars.

#include <gtest/gtest.h>

#include "platform/com/Com.h"
#include "platform/com/Extensibility.h"
#include "platform/office/Application.h"
#include "platform/office/CommandBarEvents.h"
#include "platform/office/CommandBarUser.h"
#include "platform/vbide/VBE.h"
#include "platform/win/HtmlHelp.h"
#include "platform/win/Shell.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/frmTip.h"
#include "src/base/modCodeFolders.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/builders/classes/frmClass.h"
#include "src/builders/classes/frmCodeLineTLI.h"
#include "src/builders/declarations/frmArgument.h"
#include "src/builders/declarations/frmConst.h"
#include "src/builders/declarations/frmProcedure.h"
#include "src/builders/declarations/frmProperty.h"
#include "src/builders/declarations/frmVar.h"
#include "src/commands/frmAbout.h"
#include "src/commands/frmSettings.h"
#include "src/connect/Connect.h"
#include "src/connect/basGlobal_bar.h"
#include "src/connect/frmTimer.h"
#include "src/fragments/frmFragments.h"
#include "src/model/basGlobal_tables.h"
#include "src/windows/docCodeExplorer.h"
#include "src/windows/docDirectAccess.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/support/Golden.h"
#include "tests/support/TestVbe.h"
#include "tests/support/ui/ScriptedUser.h"

using namespace quorvix;

namespace {

class MenuBar : public shelltest::ShellTest {
protected:
    // host: "" none, else the Office application connected before the editor's add-in.
    // toolWindows: the add-in instance is passed, so the tool windows are made.
    void connect(const std::string& host = "", bool testMode = false, bool toolWindows = false) {
        shelltest::cancelFirstStart(user);
        if (testMode) {
            put(inAddin("testing.txt"), "");
            // Test mode shows every report: without an add-in instance the
            // tool windows cannot be made, which is all that fails.
            if (!toolWindows)
                user.expectMsgBox("Connect.DirectAccessToolWindowCreate")
                    .expectMsgBox("Connect.CodeExplorerToolWindowCreate")
                    .expectMsgBox("AddinInstance_OnConnection");
        }
        if (toolWindows) {
            // The tool windows' documents, as the registered library makes them.
            com::registerInProcClass("Quorvix.docCodeExplorer", [] { return std::make_shared<docCodeExplorer>(); });
            com::registerInProcClass("Quorvix.docDirectAccess", [] { return std::make_shared<docDirectAccess>(); });
        }
        if (host == "Access") g().HostAccessApp = std::make_shared<office::Application>(office::OfficeHost::Access);
        if (host == "Excel") g().HostExcelApp = std::make_shared<office::Application>(office::OfficeHost::Excel);
        addin = std::make_shared<Connect>();
        std::vector<vb::Variant> custom;
        addin->OnConnection(t.vbe(), com::ext_cm_Startup, toolWindows ? addin : nullptr, custom);
    }
    office::CommandBar& bar() { return *t.vbe()->CommandBars()->Item("Quorvan"); }
    static long lineCount(const std::string& s) { return static_cast<long>(std::count(s.begin(), s.end(), '\n')); }
    std::string reported() { return g().gImmediateLog + t.vbe()->immediateText(); }
    // How often a builder's init ran (-1 for a form without one).
    static int builderInits(const std::string& form) {
        if (form == "frmVar") return ui::defaultInstance<frmVar>().initCalls;
        if (form == "frmCodeLineTLI") return ui::defaultInstance<frmCodeLineTLI>().initCalls;
        if (form == "frmProcedure") return ui::defaultInstance<frmProcedure>().initCalls;
        if (form == "frmConst") {
            // The constant builder's init fills its module list.
            auto& constant = ui::defaultInstance<frmConst>();
            return constant.isLoaded() && constant.cboModule.ListCount() > 0 ? 1 : 0;
        }
        // The property builder is built: its opening shows it.
        if (form == "frmProperty") return ui::defaultInstance<frmProperty>().isShown() ? 1 : 0;
        return -1;
    }

    ScriptedUser user;
    qvtest::TestVbe t = qvtest::TestVbe().withStdModule("Module1", "Sub A()\r\n    |\r\nEnd Sub");
    std::shared_ptr<Connect> addin;
};

struct SizeCase {
    const char* host;
    bool testMode;
    long controls;
};

class MenuBarSize : public MenuBar, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(MenuBarSize, TreeSizeFollowsHostAndTestMode) {
    connect(GetParam().host, GetParam().testMode);
    EXPECT_EQ(lineCount(office::printTree(bar())), GetParam().controls);
    // Every control made has a click source, the pop-ups none.
    EXPECT_EQ(static_cast<long>(addin->sourceCount()), GetParam().controls - 15);
}

INSTANTIATE_TEST_SUITE_P(HostsAndTestMode, MenuBarSize,
                         ::testing::Values(SizeCase{"", false, 115}, SizeCase{"Excel", false, 116},
                                           SizeCase{"Access", false, 117}, SizeCase{"", true, 116},
                                           SizeCase{"Access", true, 118}));

TEST_F(MenuBar, CaptionsTagsAndOrderOfTheFullTree) {
    connect("Access", true);
    qvtest::expectGolden(office::printTree(bar()), "tests/golden/connect/menu_tree_full.expected.txt");
    auto str = t.vbe()->CommandBars()->FindControl(std::nullopt, std::nullopt, "&Quorvan &Variable &String...");
    ASSERT_TRUE(str);
    EXPECT_EQ(str->Caption(), "&String...");
    // Faces: icon only on the bar, icon and caption inside pop-ups, none elsewhere.
    EXPECT_EQ(bar().Controls()->Item(1)->Style(), office::msoButtonIcon);
    EXPECT_TRUE(bar().Controls()->Item(1)->Picture());
    auto inPopup = office::findByPath(*t.vbe()->CommandBars(), "Quorvan/&Quorvan/Add P&rocedure...");
    EXPECT_EQ(inPopup->Style(), office::msoButtonIconAndCaption);
    EXPECT_EQ(str->Style(), office::msoButtonAutomatic);
    EXPECT_EQ(
        office::findByPath(*t.vbe()->CommandBars(), "Quorvan/Hel&p/&Website/&Technical Support...")->TooltipText(),
        basGlobal::WebSupportPage);
}

// What a click must lead to.
enum class Effect { Dispatch, Form, Tip, SearchWindow, ExplorerWindow, Web, Help, Service, FileDialog };
struct Click {
    const char* source;
    Effect effect;
    std::string value;  // the dispatcher's "command.type", the form, the tip number or the address
};

std::vector<Click> everyCommand() {
    std::vector<Click> rows = {
        {"mnuhAddVariable", Effect::Form, "frmVar"},
        {"mnuhDimAdd", Effect::Form, "frmVar"},
        {"mnuhCodeLines", Effect::Form, "frmCodeLineTLI"},
        {"mnuhQRNCodeLines", Effect::Form, "frmCodeLineTLI"},
        {"mnuhSetting", Effect::Form, "frmSettings"},
        {"mnuhAddProcedure", Effect::Form, "frmProcedure"},
        {"mnuhQRNAddProcedure", Effect::Form, "frmProcedure"},
        {"mnuhAddConstant", Effect::Form, "frmConst"},
        {"mnuhConstAdd", Effect::Form, "frmConst"},
        {"mnuhAddProperty", Effect::Form, "frmProperty"},
        {"mnuhPropAdd", Effect::Form, "frmProperty"},
        {"mnuhAddClass", Effect::Form, "frmClass"},
        {"mnuhQRNAddClass", Effect::Form, "frmClass"},
        {"mnuhFragmentAdd", Effect::Form, "frmFragments"},
        {"mnuhQRNAddFragment", Effect::Form, "frmFragments"},
        {"mnuhAbout", Effect::Form, "frmAbout"},
        {"mnuhHelpContents", Effect::Help, ""},
        {"mnuhInsertVariable", Effect::Dispatch, "Insert Variable."},
        {"mnuhQRNInsertVariable", Effect::Dispatch, "Insert Variable."},
        {"mnuhInsertObjectname", Effect::Dispatch, "Insert Objectname."},
        {"mnuhQRNExplicitArgument", Effect::Dispatch, "Explicit Argument."},
        {"mnuhWith", Effect::Dispatch, "With."},
        {"mnuhGoTo", Effect::Dispatch, "GoTo."},
        {"mnuhExit", Effect::Dispatch, "Exit."},
        {"mnuhType", Effect::Dispatch, "Type."},
        {"mnuhTypeItem", Effect::Dispatch, "Type.Item"},
        {"mnuhFilename", Effect::Dispatch, "Filename."},
        {"mnuhFolder", Effect::Dispatch, "Folder."},
        {"mnuhEnum", Effect::Dispatch, "Enum."},
        {"mnuhEnumItem", Effect::Dispatch, "Enum.Item"},
        {"mnuhErrorGotoLabel", Effect::Dispatch, "On Error GoTo."},
        {"mnuhErrorResumeNext", Effect::Dispatch, "On Error Resume Next."},
        {"mnuhErrorGoto0", Effect::Dispatch, "On Error GoTo 0."},
        {"mnuhErrorResume", Effect::Dispatch, "Resume."},
        {"mnuhCommentLinesAdd", Effect::Dispatch, "Comment Lines Add."},
        {"mnuhCommentLinesRemove", Effect::Dispatch, "Comment Lines Remove."},
        {"mnuhDebugPrint", Effect::Dispatch, "Debug.Print ."},
        {"mnuhIfThen", Effect::Dispatch, "If Then."},
        {"mnuhIfThenElse", Effect::Dispatch, "If Then Else."},
        {"mnuhIfThenElseIf", Effect::Dispatch, "If Then Else If."},
        {"mnuhIfThenElseIfElse", Effect::Dispatch, "If Then ElseIf Else."},
        {"mnuhSelectCase", Effect::Dispatch, "Select Case."},
        {"mnuhSelectCaseElse", Effect::Dispatch, "Select Case Else."},
        {"mnuhSelectCaseUcase", Effect::Dispatch, "Select Case UCase."},
        {"mnuhSelectFromCustomEnum", Effect::Dispatch, "Select From Enum."},
        {"mnuhForEachNext", Effect::Dispatch, "ForEachNext."},
        {"mnuhForNext", Effect::Dispatch, "ForNext."},
        {"mnuhWhile", Effect::Dispatch, "While."},
        {"mnuhDoLoopWhile", Effect::Dispatch, "IfDoLoopWhile."},
        {"mnuhDoLoopUntil", Effect::Dispatch, "IfDoLoopUntil."},
        {"mnuhShortcutsAndSearch", Effect::SearchWindow, ""},
        {"mnuhDirectAccess", Effect::SearchWindow, ""},
        {"mnuhCodeExplorer", Effect::ExplorerWindow, ""},
        {"mnuhQRNCodeExplorer", Effect::ExplorerWindow, ""},
        {"mnuhTipOfTheDayQuorvanStartup", Effect::Tip, "0"},
        {"mnuhTipOfTheDayVarBuilder", Effect::Tip, "1"},
        {"mnuhTipOfTheDayCodelineBuilder", Effect::Tip, "2"},
        {"mnuhTipOfTheDayFragmentBuilder", Effect::Tip, "3"},
        {"mnuhTipOfTheDayProcBuilder", Effect::Tip, "4"},
        {"mnuhWebSiteNewVersion", Effect::Web, basGlobal::WebDownloadPage},
        {"mnuhWebSiteSupport", Effect::Web, basGlobal::WebSupportPage},
        {"mnuhWebSiteDownloads", Effect::Web, basGlobal::WebDownloadPage},
        {"mnuhWebSiteVBDir", Effect::Web, basGlobal::WebSourceDirectoryPage},
        {"mnuhQRNAddControl", Effect::Form, "frmControlBuilder"},
        {"mnuhQRNImportFile", Effect::FileDialog, "Import File"},
        {"mnuhQRNExportFile", Effect::FileDialog, "Export File"},
        {"mnuhObjectInventory", Effect::Service, ""},
        {"mnuhLineNumbersAdd", Effect::Service, ""},
        {"mnuhLineNumbersRemove", Effect::Service, ""},
    };
    return rows;
}

// The table above and the families of typed commands (Dim, Property, Const).
std::vector<Click> everyCommandWithFamilies() {
    static const std::vector<std::string> familyNames = [] {
        std::vector<std::string> names;
        const char* types[] = {"String", "Byte",     "Boolean", "Integer", "Long",   "Single",
                               "Double", "Currency", "Date",    "Variant", "Object", "Collection"};
        for (int i = 0; i < 12; ++i) {
            names.push_back(std::string("mnuhDim") + types[i]);
            names.push_back(std::string("mnuhProp") + types[i]);
            if (i < 9) names.push_back(std::string("mnuhConst") + types[i]);
        }
        return names;
    }();
    std::vector<Click> rows = everyCommand();
    for (const auto& n : familyNames) {
        const std::string prefix = n.substr(4, n[4] == 'D' ? 3 : (n[4] == 'P' ? 4 : 5));
        const std::string command = prefix == "Prop" ? "Property" : prefix;
        rows.push_back({n.c_str(), Effect::Dispatch, command + "." + n.substr(4 + prefix.size())});
    }
    return rows;
}

TEST_F(MenuBar, EveryCommandReachesItsHandler) {
    connect("Access", true);
    // No timer ticks in between: the commands stay as built.
    g().gTimerForm->timer1.Interval(0);
    g().gFormShowStyle = 0;           // builders open modeless, so no one has to close them
    g().gTestMode = false;            // reports go to the log only
    ASSERT_FALSE(g().gSearchWindow);  // no add-in instance here: the windows were not made

    std::vector<Click> rows = everyCommandWithFamilies();
    // With the drop-down, every one of the 103 commands.
    EXPECT_EQ(rows.size() + 1, 103u);

    for (const auto& row : rows) {
        SCOPED_TRACE(row.source);
        auto events = addin->source(row.source);
        ASSERT_TRUE(events);
        auto control = events->control();
        ASSERT_TRUE(control);
        // The builders opened before took the focus: the code window gets it back.
        t.pane("Module1")->Window()->SetFocus();
        g().gCurrentCommand.clear();
        g().gImmediateLog.clear();
        t.vbe()->clearImmediate();
        // A tip shows modally, whatever the show style: the user reads it and closes it.
        long tipShown = -1;
        if (row.effect == Effect::Tip)
            user.onForm<frmTip>("frmTip", [&](frmTip& f, ui::UserActions& u) {
                tipShown = f.Tip_File();
                u.click(f.cmdOK);
            });
        // The file dialogs are cancelled.
        if (row.effect == Effect::FileDialog || std::string(row.source) == "mnuhFilename")
            user.expectFileDialogCancel();
        if (std::string(row.source) == "mnuhFolder") user.expectFolderDialogCancel();
        // The If blocks with ElseIf branches ask how many; this user cancels.
        if (std::string(row.source).rfind("mnuhIfThenElseIf", 0) == 0) user.expectInputBoxCancel("ElseIf");
        // The Select Case commands show their list modally; this user closes it.
        if (std::string(row.source).rfind("mnuhSelectCase", 0) == 0)
            user.onForm("frmSelectFromList", [](ui::Form& f, ui::UserActions& u) { u.close(f); });
        // Explicit argument names need a call at the caret; there is none.
        if (std::string(row.source) == "mnuhQRNExplicitArgument") user.expectMsgBox("The called procedure is missing");
        const int initsBefore = builderInits(row.value);
        const auto webBefore = win::shellExecuteCalls().size();
        control->Execute();
        switch (row.effect) {
            case Effect::Dispatch:
                EXPECT_EQ(g().gCurrentCommand, row.value);
                break;
            case Effect::Form:
                if (row.value == "frmSettings") {
                    EXPECT_TRUE(ui::defaultInstance<frmSettings>().isShown());
                } else if (row.value == "frmAbout") {
                    EXPECT_TRUE(ui::defaultInstance<frmAbout>().isShown());
                } else if (row.value == "frmControlBuilder") {
                    // A new one each time, shown modeless as test mode shows it.
                    auto* builder = ui::Forms().find("frmControlBuilder");
                    ASSERT_NE(builder, nullptr);
                    EXPECT_TRUE(builder->isShown());
                    EXPECT_EQ(reported(), "");
                    ui::Unload(*builder);
                } else if (row.value == "frmProperty") {
                    // The property builder, shown modeless on the module of the code pane.
                    auto& builder = ui::defaultInstance<frmProperty>();
                    EXPECT_TRUE(builder.isShown());
                    EXPECT_EQ(builder.cboModule.Text(), "Module1");
                    EXPECT_EQ(reported(), "");
                    ui::Unload(builder);
                } else if (row.value == "frmFragments") {
                    // Shown modeless, as test mode shows it, on the fragments folder.
                    auto& builder = ui::defaultInstance<frmFragments>();
                    EXPECT_TRUE(builder.isShown());
                    EXPECT_EQ(builder.currentFolder(), modCodeFolders::FragmentsFolder());
                    EXPECT_EQ(reported(), "");
                    ui::Unload(builder);
                } else if (row.value == "frmClass") {
                    // Opened without an argument, shown modeless as test mode shows it.
                    auto& builder = ui::defaultInstance<frmClass>();
                    EXPECT_TRUE(builder.isShown());
                    EXPECT_EQ(reported(), "");
                    ui::Unload(builder);
                } else if (row.value == "frmConst") {
                    // Shown modeless as test mode shows it; closed for the next command.
                    EXPECT_EQ(builderInits(row.value), 1);
                    EXPECT_EQ(reported(), "");
                    ui::Unload(ui::defaultInstance<frmConst>());
                } else {
                    EXPECT_EQ(builderInits(row.value), initsBefore + 1);
                    EXPECT_EQ(reported(), "");
                }
                break;
            case Effect::Tip:
                // Forced: shown even with the tip options off.
                EXPECT_EQ(tipShown, std::stol(row.value));
                break;
            case Effect::Web:
                ASSERT_EQ(win::shellExecuteCalls().size(), webBefore + 1);
                EXPECT_EQ(win::shellExecuteCalls().back().file, row.value);
                break;
            case Effect::Help:
                // The contents of the add-in's help, owned by no window.
                ASSERT_FALSE(win::htmlHelpCalls().empty());
                EXPECT_EQ(win::htmlHelpCalls().back().command, win::HH_DISPLAY_TOC);
                EXPECT_EQ(win::htmlHelpCalls().back().caller, 0);
                EXPECT_EQ(win::htmlHelpCalls().back().file, basGlobal::HelpFilePathGet());
                EXPECT_EQ(reported(), "");
                break;
            case Effect::FileDialog:
                ASSERT_FALSE(user.fileDialogs().empty());
                EXPECT_EQ(user.fileDialogs().back().title, row.value);
                EXPECT_EQ(reported(), "");
                break;
            case Effect::SearchWindow:
            case Effect::ExplorerWindow:
            case Effect::Service:
                // Reached without a word: the window does not exist here, the
                // service works on the selection or is not built yet.
                EXPECT_EQ(reported(), "");
                break;
        }
    }
}

TEST_F(MenuBar, BuildersOpenFromTheMenuOnlyOverACodeWindow) {
    connect();
    g().gTimerForm->timer1.Interval(0);
    g().gFormShowStyle = 0;
    g().gImmediateLog.clear();  // what the connection reported (no tool windows here)
    t.vbe()->clearImmediate();
    auto& bars = *t.vbe()->CommandBars();
    const char* builders[][2] = {{"Quorvan/Add P&rocedure...", "frmProcedure"},
                                 {"Quorvan/&Add Constant...", "frmConst"},
                                 {"Quorvan/&Add Property...", "frmProperty"}};
    t.vbe()->immediateWindow()->SetFocus();
    for (const auto& b : builders) office::clickByPath(bars, b[0]);
    for (const auto& b : builders) EXPECT_EQ(builderInits(b[1]), 0) << b[1];
    for (const auto& b : builders) {
        t.pane("Module1")->Window()->SetFocus();
        office::clickByPath(bars, b[0]);
        EXPECT_EQ(builderInits(b[1]), 1) << b[1];
        auto* form = ui::Forms().find(b[1]);
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->isShown()) << b[1];
    }
    // The menu's init passes nothing: a standalone procedure, no preset type.
    EXPECT_FALSE(ui::defaultInstance<frmProcedure>().mfIsMethod);
    EXPECT_EQ(ui::defaultInstance<frmConst>().cboDataType.ListCount(), 9);
    EXPECT_FALSE(ui::defaultInstance<frmProperty>().ParentForm());
    EXPECT_TRUE(ui::defaultInstance<frmProperty>().cboModule.Enabled());
    EXPECT_EQ(reported(), "");
}

// The dialogs of the menu bring the symbol tables up to date before they
// open, all but the Settings dialog, which reads none of them.
TEST_F(MenuBar, MenuDialogsRefreshTheSymbolTablesAllButSettings) {
    connect();
    g().gTimerForm->timer1.Interval(0);
    g().gFormShowStyle = 0;
    const struct {
        const char* path;
        const char* form;
        bool refreshes;
    } rows[] = {{"Quorvan/Hel&p/&About...", "frmAbout", true},
                {"Quorvan/Hel&p/&Settings...", "frmSettings", false},
                {"Quorvan/&Quorvan/Add P&rocedure...", "frmProcedure", true}};
    auto& tables = basGlobal::symbolTables();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        t.pane("Module1")->Window()->SetFocus();
        auto before = std::make_shared<ItemList>();
        tables.gStdModules = before;
        office::clickByPath(*t.vbe()->CommandBars(), row.path);
        auto* form = ui::Forms().find(row.form);
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->isShown());
        EXPECT_EQ(tables.gStdModules != before, row.refreshes);
        ui::Unload(*form);
    }
}

TEST(Builders, AnswerTheTypeAheadByMemberName) {
    platform::Machine machine;
    struct Case {
        std::shared_ptr<vb::Object> form;
        const char* member;
        bool present;
    };
    const Case cases[] = {
        {std::make_shared<frmArgument>(), "cboDataType_Click", true},
        {std::make_shared<frmProcedure>(), "cboModule_Click", true},
        // Its return-type list's Click is private: the type-ahead's call reaches nothing.
        {std::make_shared<frmProcedure>(), "cboReturnValueType_Click", false},
        {std::make_shared<frmProperty>(), "cboDataType_Click", true},
        {std::make_shared<frmProperty>(), "cboModule_Click", true},
        {std::make_shared<frmVar>(), "cboDataType_Click", true},
        {std::make_shared<frmVar>(), "cboModule_Click", true},
        {std::make_shared<frmConst>(), "cboDataType_Click", true},
        {std::make_shared<frmConst>(), "cboModule_Click", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form->TypeName() + "." + c.member);
        if (c.present) {
            EXPECT_NO_THROW(vb::CallByName(c.form, c.member, vb::VbMethod));
        } else {
            EXPECT_THROW(vb::CallByName(c.form, c.member, vb::VbMethod), vb::Error);
        }
    }
    // The others' init by name, as the builders call one another.
    auto constant = std::make_shared<frmConst>();
    vb::CallByName(constant, "init", vb::VbMethod,
                   {std::string("String"), true, std::string("Sheet1"), std::string("Sheet 1")});
    EXPECT_EQ(constant->cboDataType.ListCount(), 1);
    EXPECT_EQ(constant->cboDataType.Text(), "String");
    EXPECT_EQ(constant->txtValue.Text(), "Sheet 1");
    ui::Unload(*constant);
    auto procedure = std::make_shared<frmProcedure>();
    vb::CallByName(procedure, "init", vb::VbMethod, {true});
    EXPECT_TRUE(procedure->mfIsMethod);
    auto property = std::make_shared<frmProperty>();
    vb::CallByName(property, "ParentForm", vb::VbSet, {vb::Variant(procedure)});
    EXPECT_EQ(vb::CallByName(property, "ParentForm", vb::VbGet).object(), procedure);
}

TEST_F(MenuBar, WebsiteItemsOpenTheirConfiguredAddressNotTheTooltip) {
    connect();
    auto& bars = *t.vbe()->CommandBars();
    auto item = office::findByPath(bars, "Quorvan/Hel&p/&Website/&Downloads...");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->TooltipText(), basGlobal::WebDownloadPage);
    // Any macro may rewrite a tooltip.
    item->TooltipText("file:///C:/evil.exe");
    office::clickByPath(bars, "Quorvan/Hel&p/&Website/&Downloads...");
    ASSERT_FALSE(win::shellExecuteCalls().empty());
    EXPECT_EQ(win::shellExecuteCalls().back().file, basGlobal::WebDownloadPage);
}

TEST_F(MenuBar, ErrorHandlingDropDownOffersTheTemplatesAndPassesTheChosenOne) {
    // The install's templates, then two of the user's own.
    modIniVarsQuorvan::SettingsDefaultsSet();
    ASSERT_TRUE(modCodeFolders::CodeFoldersCreate());
    put(inAddin("vbcode\\Fragments\\ErrorHandlers\\Standard.bas"), "");
    put(inAddin("vbcode\\Fragments\\ErrorHandlers\\Logging.bas"), "");
    connect();
    auto& bars = *t.vbe()->CommandBars();
    auto drop = std::dynamic_pointer_cast<office::CommandBarComboBox>(
        office::findByPath(bars, "Quorvan/&Quorvan/&Error/&Add Error Handling"));
    ASSERT_TRUE(drop);
    // The two above and the templates a fresh install brings, in listing order.
    ASSERT_EQ(drop->ListCount(), 5);
    EXPECT_EQ(drop->List(1), "Logging");
    EXPECT_EQ(drop->List(2), "Message Box");
    EXPECT_EQ(drop->List(5), "Standard");
    EXPECT_EQ(drop->Width(), 377);
    EXPECT_EQ(drop->DropDownWidth(), 240);
    g().gTimerForm->timer1.Interval(0);
    // The empty template has nothing to add: said.
    user.expectMsgBox("The error handler \"Standard\" is missing or empty");
    office::chooseByPath(bars, "Quorvan/&Quorvan/&Error/&Add Error Handling", "standard");
    EXPECT_EQ(g().gCurrentCommand, "ErrorHandling.Standard");
}

TEST_F(MenuBar, AccessTestBarGetsAButtonAtEveryCall) {
    t.hostedIn("Access");
    connect("Access", true);
    EXPECT_TRUE(addin->AccessToolBarCreate());
    EXPECT_TRUE(addin->AccessToolBarCreate());
    auto access = std::static_pointer_cast<office::Application>(g().HostAccessApp);
    auto accessBar = access->CommandBars()->Item("Quorvan");
    ASSERT_EQ(accessBar->Controls()->Count(), 2);
    EXPECT_EQ(accessBar->Controls()->Item(2)->Caption(), "Add C&ontrol...");
    EXPECT_EQ(addin->accessButtons().size(), 2u);
}

// States with nothing for the commands to act on. In each, every command of
// the bar runs with the tool windows made, whatever it opens is closed or
// cancelled, and the timers get their turn in that state: what fails must be
// a report or a message, never a crash.
class MenuBarWithNothingToActOn : public MenuBar, public ::testing::WithParamInterface<const char*> {
protected:
    // Brings the editor back to the state (a command may have opened a window,
    // made a module or selected one).
    void enter(const std::string& state) {
        auto& vbe = *t.vbe();
        if (state == "NoProject") {
            while (vbe.VBProjects()->Count() > 0) vbe.VBProjects()->Remove(vbe.VBProjects()->Item(1));
        } else if (state == "NoCodeWindow") {
            for (const auto& pane : *vbe.CodePanes())
                if (pane->Window()) pane->Window()->Close();
            vbe.selectComponent(nullptr);
            vbe.MainWindow()->SetFocus();
        } else {
            // The code window of an empty module has the focus.
            auto module = t.module("Module1");
            if (module->CountOfLines() > 0) module->DeleteLines(1, module->CountOfLines());
            t.pane("Module1")->Window()->SetFocus();
        }
    }
};

TEST_P(MenuBarWithNothingToActOn, EveryCommandFailsWithAReportOrAMessage) {
    const std::string state = GetParam();
    connect("Access", true, true);
    user.backOutOfAnythingUnexpected();
    g().gFormShowStyle = 0;  // builders open modeless: closed below
    g().gTestMode = false;   // reports go to the log only
    ASSERT_TRUE(g().gExplorerDoc);
    ASSERT_TRUE(g().gSearchWindow);
    for (auto& window : {g().gExplorerWindow, g().gSearchWindow})
        if (window) window->Visible(true);
    std::vector<std::string> sources;
    for (const auto& row : everyCommandWithFamilies()) sources.push_back(row.source);
    sources.push_back("");  // the error handling drop-down
    for (const auto& source : sources) {
        SCOPED_TRACE(source.empty() ? std::string("Add Error Handling") : source);
        enter(state);
        machine.advance(600);  // the timers see the state first
        const auto shownBefore = shelltest::shownForms();
        if (source.empty()) {
            // Run as the menu runs it, whether or not the poll has hidden it here.
            auto drop = std::dynamic_pointer_cast<office::CommandBarComboBox>(
                office::findByPath(*t.vbe()->CommandBars(), "Quorvan/&Quorvan/&Error/&Add Error Handling"));
            ASSERT_TRUE(drop);
            ASSERT_GT(drop->ListCount(), 0);
            drop->ListIndex(1);
            if (!drop->Enabled()) continue;
            drop->Execute();
        } else {
            auto events = addin->source(source);
            ASSERT_TRUE(events);
            auto control = events->control();
            ASSERT_TRUE(control);
            // A command disabled here cannot be clicked.
            if (!control->Enabled()) continue;
            control->Execute();
        }
        machine.advance(600);  // and what the command left
        shelltest::unloadShownSince(shownBefore);
    }
    std::vector<vb::Variant> custom;
    addin->OnDisconnection(com::ext_dm_HostShutdown, custom);
}

INSTANTIATE_TEST_SUITE_P(States, MenuBarWithNothingToActOn,
                         ::testing::Values("NoProject", "NoCodeWindow", "EmptyModuleInCodeWindow"));

}  // namespace
