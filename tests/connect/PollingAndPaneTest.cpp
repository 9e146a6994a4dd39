// The timer form's editor polling (bar state, command visibility, project
// change) and the code-pane services it and the builders rely on.

#include <gtest/gtest.h>

#include <optional>

#include "platform/com/Extensibility.h"
#include "platform/office/CommandBarUser.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/Registry.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/clsPrefix.h"
#include "src/builders/classes/frmCodeLineTLI.h"
#include "src/builders/declarations/frmVar.h"
#include "src/connect/Connect.h"
#include "src/connect/frmTimer.h"
#include "src/model/basGlobal_area.h"
#include "src/model/basGlobal_procs.h"
#include "src/model/basGlobal_tables.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/support/TestVbe.h"

using namespace quorvix;

namespace {

// Closed: the last code window was closed, and no window is active.
enum class Window { Code, Immediate, Closed, NoProject };

struct PollCase {
    const char* name;
    Window window;
    bool insideProc;
    bool locked;
};

class Polling : public shelltest::ShellTest, public ::testing::WithParamInterface<PollCase> {
protected:
    void connect(qvtest::TestVbe& t) {
        shelltest::cancelFirstStart(user);
        addin = std::make_shared<Connect>();
        std::vector<vb::Variant> custom;
        addin->OnConnection(t.vbe(), com::ext_cm_Startup, nullptr, custom);
        g().gTimerForm->timer1.Interval(0);  // the test ticks by hand
    }
    std::shared_ptr<office::CommandBarControl> at(qvtest::TestVbe& t, const std::string& path) {
        auto c = office::findByPath(*t.vbe()->CommandBars(), path);
        if (!c) ADD_FAILURE() << "no control " << path;
        return c;
    }
    std::shared_ptr<Connect> addin;
    ScriptedUser user;
};

TEST_P(Polling, CommandsFollowWindowCaretAndLock) {
    const auto& c = GetParam();
    auto t = qvtest::TestVbe().withStdModule(
        "Module1", c.insideProc ? "Sub A()\r\n    x = 1|\r\nEnd Sub" : "Option Explicit|\r\n\r\nSub A()\r\nEnd Sub");
    connect(t);
    if (c.locked) t.locked();
    if (c.window == Window::Immediate) t.vbe()->immediateWindow()->SetFocus();
    if (c.window == Window::Closed) {
        t.pane("Module1")->Show();
        t.pane("Module1")->Window()->Close();
        ASSERT_FALSE(t.vbe()->ActiveWindow());
        EXPECT_FALSE(basGlobal::CodeWindowIsActive());
    }
    if (c.window == Window::NoProject) {
        g().gCurrentProject = "C:\\Work\\Orders.xls";
        t.vbe()->VBProjects()->Remove(t.project());
    }
    g().gTimerForm->timer1_Timer();

    auto bar = t.vbe()->CommandBars()->Item("Quorvan");
    EXPECT_EQ(bar->Enabled(), !c.locked && c.window != Window::NoProject);
    if (c.window == Window::NoProject) {
        EXPECT_EQ(g().gCurrentProject, "");
        return;
    }
    auto lineOfCode = at(t, "Quorvan/Insert &Line Of Code...");
    auto addVariable = at(t, "Quorvan/&Add Variable...");
    auto with = at(t, "Quorvan/&Quorvan/&With...");
    auto variable = at(t, "Quorvan/&Quorvan/&Variable");
    auto exportFile = at(t, "Quorvan/&Quorvan/Export File...");
    auto help = at(t, "Quorvan/Hel&p");
    if (c.locked) {
        // Nothing is shown or hidden while the project is locked.
        for (auto& ctl : {lineOfCode, addVariable, with, variable, exportFile}) EXPECT_TRUE(ctl->Visible());
        return;
    }
    EXPECT_TRUE(help->Visible());
    if (c.window == Window::Code) {
        EXPECT_EQ(lineOfCode->Visible(), c.insideProc);
        EXPECT_TRUE(addVariable->Visible());
        EXPECT_EQ(with->Visible(), c.insideProc);
        EXPECT_TRUE(variable->Visible());  // the pop-up's first three entries stay
        EXPECT_TRUE(exportFile->Visible());
        EXPECT_EQ(at(t, "Quorvan/&Quorvan/&Error/On Error Resume &Next")->Enabled(), c.insideProc);
        EXPECT_TRUE(at(t, "Quorvan/&Quorvan/&Error/&Comment Lines")->Enabled());
    } else {
        EXPECT_FALSE(lineOfCode->Visible());
        EXPECT_FALSE(addVariable->Visible());
        EXPECT_TRUE(at(t, "Quorvan/View Code &Explorer…")->Visible());
        EXPECT_FALSE(with->Visible());
        EXPECT_FALSE(variable->Visible());
        EXPECT_TRUE(at(t, "Quorvan/&Quorvan/&Tools")->Visible());
        // "Export File..." follows the project window's selection.
        EXPECT_EQ(exportFile->Visible(), t.vbe()->SelectedVBComponent() != nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowCaretLock, Polling,
                         ::testing::Values(PollCase{"CodeInside", Window::Code, true, false},
                                           PollCase{"CodeOutside", Window::Code, false, false},
                                           PollCase{"ImmediateInside", Window::Immediate, true, false},
                                           PollCase{"ImmediateOutside", Window::Immediate, false, false},
                                           PollCase{"CodeWindowClosed", Window::Closed, true, false},
                                           PollCase{"CodeLocked", Window::Code, true, true},
                                           PollCase{"NoProject", Window::NoProject, false, false}),
                         [](const auto& test) { return std::string(test.param.name); });

using PollingFlow = Polling;

TEST_F(PollingFlow, OnlyAChangeOfTheActiveProjectRebuilds) {
    auto t = qvtest::TestVbe().withStdModule("Module1", "Sub A()\r\n|End Sub");
    connect(t);
    auto& timer = *g().gTimerForm;
    timer.timer1_Timer();
    EXPECT_EQ(g().gCurrentProject, "NewProject");
    EXPECT_EQ(timer.projectRebuilds, 1);
    timer.timer1_Timer();
    EXPECT_EQ(timer.projectRebuilds, 1);
    // Locking alone changes nothing; saving under a name is a change.
    t.locked();
    timer.timer1_Timer();
    EXPECT_EQ(timer.projectRebuilds, 1);
    t.project()->setProtection(vbide::vbext_pp_none);
    t.savedAs("C:\\Work\\Orders.xls");
    timer.timer1_Timer();
    EXPECT_EQ(timer.projectRebuilds, 2);
    EXPECT_EQ(g().gCurrentProject, "C:\\Work\\Orders.xls");
    EXPECT_EQ(g().gHostName, "VBRUN");
}

TEST_F(PollingFlow, DeferredBuilderOpensOnceAndEndsDisarmed) {
    auto t = qvtest::TestVbe().withStdModule("Module1", "Sub A()\r\n|End Sub");
    connect(t);
    g().gFormShowStyle = 0;
    auto& timer = *g().gTimerForm;
    for (const std::string param : {"", "Long"}) {
        timer.mstrForm = "frmVar";
        timer.mstrParam = param;
        timer.Timer2.Interval(50);
        timer.Timer2_Timer();
        auto& form = ui::defaultInstance<frmVar>();
        // A type given is the only one offered, and locked; the name goes to
        // the caret afterwards.
        EXPECT_EQ(form.cboDataType.Text(), param.empty() ? "String" : param);
        EXPECT_EQ(form.cboDataType.Enabled(), param.empty());
        EXPECT_TRUE(form.insertInstance());
        ui::Unload(form);
        EXPECT_EQ(timer.Timer2.Interval(), 0);
        EXPECT_EQ(timer.mstrForm, "frmVar");  // left as it was
    }
}

TEST_F(PollingFlow, DeferredLineOfCodeBuilderOpensOnTheProcedureLocked) {
    // After a statement asked for a function, the timer opens the real
    // builder on it: the template written, both lists locked, the caret's
    // variable receiving the result.
    auto t = qvtest::TestVbe().withStdModule("Module1", "Sub A()\r\n    Dim s As String\r\n    s = |\r\nEnd Sub");
    connect(t);
    basGlobal::ProjectInitialize(true);
    g().gFormShowStyle = 0;
    auto& timer = *g().gTimerForm;
    timer.mstrForm = "frmCodeLineTLI";
    timer.mstrParam = "Left$";
    timer.Timer2.Interval(50);
    timer.Timer2_Timer();
    auto& form = ui::defaultInstance<frmCodeLineTLI>();
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.lstProcs.Text(), "Left$");
    EXPECT_EQ(form.txtProcLine.Text(), "s = Left$(String, Length)");
    EXPECT_FALSE(form.lstProcs.Enabled());
    EXPECT_FALSE(form.lstGroups.Enabled());
    EXPECT_EQ(timer.Timer2.Interval(), 0);
    ui::Unload(form);
}

// ---- code-pane services ---------------------------------------------------------

class Pane : public shelltest::ShellTest {
protected:
    void use(qvtest::TestVbe&& vbe) {
        t = std::move(vbe);
        g().gVBE = t.vbe();
    }
    qvtest::TestVbe t;
};

TEST_F(Pane, ProcedureAtTheCaret) {
    struct Case {
        const char* code;
        bool checkInside;
        bool result;
        const char* name;
        bool onDeclaration;
    };
    const Case cases[] = {
        {"' about A|\r\nSub A()\r\nEnd Sub", false, true, "A", false},
        {"' about A|\r\nSub A()\r\nEnd Sub", true, false, "", false},
        {"Sub A(ByVal x As Long, _\r\n      ByVal y As Long)|\r\n    x = 1\r\nEnd Sub", true, true, "A", true},
        {"Sub A()\r\n    x = 1|\r\nEnd Sub", true, true, "A", false},
        {"Sub A()\r\nEnd Sub\r\n|\r\n", true, false, "", false},
        {"Option Explicit|\r\n\r\nSub A()\r\nEnd Sub", false, false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        use(qvtest::TestVbe().withStdModule("Module1", c.code));
        std::string name = "?";
        long body = 0, kind = -1;
        bool onDecl = false;
        EXPECT_EQ(basGlobal::CursorProcGet(c.checkInside, name, body, onDecl, kind), c.result);
        if (c.result || c.checkInside) {
            EXPECT_EQ(name, c.name);
        }
        EXPECT_EQ(onDecl, c.onDeclaration);
    }
}

// With no code window open, the services that work on the active one change
// nothing: each fails quietly or with a report, as its trap says.
TEST_F(Pane, ServicesWithoutACodeWindowChangeNothing) {
    use(qvtest::TestVbe().withStdModule("Module1", "Sub A()\r\n    Dim x As Long\r\nEnd Sub", false));
    ASSERT_FALSE(t.vbe()->ActiveCodePane());
    basErrHandler::reportLogClear();
    basGlobal::CurrentLineReplace("    y = 2", 5);
    long areaStart = 0, areaEnd = 0, declLines = 0;
    std::string procText;
    basGlobal::ProcDeclAreaGet(areaStart, areaEnd, 1, declLines, false, procText);
    basGlobal::ProcExitLineGet(1, 3, "Sub", procText, false);
    EXPECT_EQ(t.code("Module1"), "Sub A()\r\n    Dim x As Long\r\nEnd Sub");
    const std::string notSet = "91: Object variable or With block variable not set | basGlobal.";
    EXPECT_EQ(basErrHandler::reportLog(),
              (std::vector<std::string>{notSet + "ProcDeclAreaGet", notSet + "ProcExitLineGet"}));
}

TEST_F(Pane, SetCursorRemovesEveryMarker) {
    use(qvtest::TestVbe().withStdModule(
        "Module1", "Sub A()|\r\n    <cursor>x = 1 <CURSOR>\r\n    y = 2\r\n    <Cursor>z = 3\r\nEnd Sub"));
    long line = 1;
    basGlobal::SetCursor(line, false);
    EXPECT_EQ(t.module("Module1")->Lines(1, 5), "Sub A()\r\n    x = 1 \r\n    y = 2\r\n    z = 3\r\nEnd Sub");
    long sl, sc, el, ec;
    t.vbe()->ActiveCodePane()->GetSelection(sl, sc, el, ec);
    EXPECT_EQ(std::vector<long>({sl, sc, el, ec}), std::vector<long>({4, 5, 4, 5}));
    EXPECT_EQ(line, 4);
}

TEST_F(Pane, CodeReplaceOverSeveralLines) {
    use(qvtest::TestVbe().withStdModule("Module1", "Sub A()\r\n    x[[ = 1\r\n    y = 2\r\n    z]] = 3\r\nEnd Sub"));
    std::string code = "Call Go";
    basGlobal::CodeReplace(code);
    EXPECT_EQ(t.module("Module1")->Lines(1, t.module("Module1")->CountOfLines()),
              "Sub A()\r\n    xCall Go = 3\r\nEnd Sub");
    EXPECT_EQ(code, "    xCall Go = 3");
    long sl, sc, el, ec;
    t.vbe()->ActiveCodePane()->GetSelection(sl, sc, el, ec);
    EXPECT_EQ(std::vector<long>({sl, sc, el, ec}), std::vector<long>({2, 13, 2, 13}));
}

TEST_F(Pane, TypePrefixIsTheFirstPrefixOfTheFirstMatchingRow) {
    auto& table = basGlobal::prefixGlobals().gTypePrefixes;
    // A table without rows knows no type.
    EXPECT_EQ(basGlobal::TypePrefixGet("String"), "");
    table.AddRow({"String", "str", "s", "", ""});
    table.AddRow({"Long", "", "lng", "", ""});
    table.AddRow({"string", "sz", "", "", ""});
    table.AddRow({"", "x", "", "", ""});
    EXPECT_EQ(basGlobal::TypePrefixGet("STRING"), "str");  // any case, first row wins
    EXPECT_EQ(basGlobal::TypePrefixGet("Long"), "");       // only the preferred column counts
    EXPECT_EQ(basGlobal::TypePrefixGet("Integer"), "");
    EXPECT_EQ(basGlobal::TypePrefixGet(""), "x");  // row 0 is never looked at
    table.Clear();
    EXPECT_EQ(basGlobal::TypePrefixGet("String"), "");
}

TEST_F(Pane, SelectedWordAndIndents) {
    struct Case {
        const char* code;
        const char* word;
    };
    for (const Case c :
         {Case{"Sub A()\r\n    x = [[(strName)]]\r\nEnd Sub", "strName"},
          Case{"Sub A()\r\n    [[Me.Name]] = 1\r\nEnd Sub", "MeName"}, Case{"Sub A()\r\n    x = [[1\r\n]]End Sub", ""},
          Case{"Sub A()\r\n    [[abcdefghijabcdefghijabcdefghijab]]\r\nEnd Sub", ""}}) {
        use(qvtest::TestVbe().withStdModule("Module1", c.code));
        std::string selected;
        EXPECT_EQ(basGlobal::CurrentWordGet(selected), c.word) << c.code;
    }
    use(qvtest::TestVbe().withStdModule("Module1", "Sub A()\r\n    x = 1\r\n            |\r\nEnd Sub"));
    EXPECT_EQ(basGlobal::CursorIndentGet(), 12);
    use(qvtest::TestVbe().withStdModule("Module1", "        x = 1\r\ny = 2|"));
    EXPECT_EQ(basGlobal::LineIndentGet(2), 8);
    std::string line = "Dim s As String";
    basGlobal::CurrentLineReplace(line, 0);
    EXPECT_EQ(t.module("Module1")->Lines(1, 3), "        x = 1\r\ny = 2\r\nDim s As String");
}

// The dispatcher asks for a code window before anything else; the builders
// read the caret line through SelectionLineGet and indent by IndentUnitGet.
TEST_F(Pane, CodeWindowSelectionLineAndIndentUnit) {
    use(qvtest::TestVbe().withStdModule("Module1", "Sub A()\r\n    x = [[1\r\n    y = 2]]\r\nEnd Sub"));
    EXPECT_TRUE(basGlobal::CodeWindowIsActive());
    long line = 0, column = 0;
    // The caret end gives its own line; the start end gives the start line.
    EXPECT_EQ(basGlobal::SelectionLineGet(line, column, false), "    y = 2");
    EXPECT_EQ(std::vector<long>({line, column}), std::vector<long>({3, 10}));
    EXPECT_EQ(basGlobal::SelectionLineGet(line, column, true), "    x = 1");
    EXPECT_EQ(std::vector<long>({line, column}), std::vector<long>({2, 9}));

    t.vbe()->immediateWindow()->SetFocus();
    EXPECT_FALSE(basGlobal::CodeWindowIsActive());
    t.vbe()->VBProjects()->Remove(t.project());
    EXPECT_FALSE(basGlobal::CodeWindowIsActive());

    const std::string key = "HKEY_CURRENT_USER\\Software\\Microsoft\\VBA\\6.0\\Common";
    struct Case {
        std::optional<win::RegValue> width;
        const char* unit;
    } cases[] = {
        {std::nullopt, "    "},          {win::RegValue::dword(2), "  "},     {win::RegValue::sz("8"), "        "},
        {win::RegValue::sz(""), "    "}, {win::RegValue::sz("wide"), "    "},  // no number: the usual four
    };
    for (const auto& c : cases) {
        auto& reg = win::registry();
        reg.deleteValue(key, "TabWidth");
        if (c.width) reg.setValue(key, "TabWidth", *c.width);
        EXPECT_EQ(basGlobal::IndentUnitGet(), c.unit);
    }
}

}  // namespace
