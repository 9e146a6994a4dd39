// The procedure catalogue read from the editor's code modules.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Machine.h"
#include "platform/vbide/CodeModule.h"
#include "src/model/SharedModuleReads.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/Vx_ProcDefs.h"
#include "src/model/basGlobal_parse.h"
#include "src/model/basGlobal_procs.h"
#include "tests/model/ModelTestSupport.h"
#include "tests/support/RealCode.h"

using namespace quorvix;

namespace {

const char* const kProcs =
    "Option Explicit\r\n"
    "Private mTotal As Long\r\n"
    "\r\n"
    "' Adds to the total.\r\n"
    "Public Sub Add(ByVal n As Long, _\r\n"  // 5
    "               Optional ByVal times As Long = 1)\r\n"
    "    mTotal = mTotal + n * times\r\n"
    "End Sub\r\n"
    "Private Function Twice%(x)\r\n"  // 9
    "    Twice = x * 2\r\n"
    "End Function\r\n"
    "Public Property Get Total() As Long\r\n"  // 12
    "    Total = mTotal\r\n"
    "End Property\r\n"
    "Public Property Let Total(ByVal v As Long)\r\n"  // 15
    "    mTotal = v\r\n"
    "End Property\r\n"
    "Sub Plain()\r\n"
    "End Sub";

std::vector<std::string> keys(const ProcDefList& list) {
    std::vector<std::string> out;
    for (long i = 1; i <= list.Count(); ++i) out.push_back(list.KeyOf(i));
    return out;
}

TEST(Vx_ProcDef, InitReadsTheCodeModule) {
    platform::Machine m;
    auto t = qvtest::TestVbe().named("Calc").withStdModule("basCalc", kProcs, false);
    qvtest::connect(t);
    Vx_ProcDef d;
    d.init("Calc", t.module("basCalc"), "Add", 0);
    EXPECT_EQ(d.GroupName(), "Calc");
    EXPECT_EQ(d.ModuleName(), "basCalc");
    EXPECT_EQ(d.ProcKindStr(), "Sub/Function");
    EXPECT_EQ(d.ProcStartLine(), 3);
    EXPECT_EQ(d.ProcBodyLine(), 5);
    EXPECT_EQ(d.ProcDefStartLine(), 5);
    EXPECT_EQ(d.ProcDefCountOfLines(), 2);
    EXPECT_EQ(d.OneLineProcDef(), "Public Sub Add(ByVal n As Long,Optional ByVal times As Long = 1)");
    EXPECT_EQ(d.ProcArguments()->ShortStringOfArguments, "n, [times]");
    EXPECT_TRUE(d.ProcIsPublic());
    EXPECT_FALSE(d.ProcIsFunction());
    EXPECT_EQ(d.ProcCode().substr(0, 15), "Public Sub Add(");

    Vx_ProcDef let;
    let.init("Other", t.module("basCalc"), "Total", 1);
    EXPECT_EQ(let.ProcKindStr(), "Property Let");
    EXPECT_EQ(let.GroupName(), "");  // another project's record gets no group here
    qvtest::expectNoReport();
}

TEST(ModuleProperProcsGet, WhichProceduresEachModuleKindGives) {
    platform::Machine m;
    auto t = qvtest::TestVbe()
                 .withStdModule("basCalc", kProcs, false)
                 .withClassModule("clsCalc", kProcs, false)
                 .withStdModule("basEmpty", "", false);
    qvtest::connect(t);
    const struct {
        const char* module;
        bool all;
        std::vector<std::string> keys;
    } cases[] = {
        {"basCalc", true, {"Add", "Twice", "Total", "Plain"}},
        {"basCalc", false, {"Twice"}},
        {"clsCalc", false, {"Add", "Twice", "Plain"}},
        {"basEmpty", true, {}},
    };
    for (const auto& c : cases) {
        auto component = t.component(c.module);
        auto procs = basGlobal::ModuleProperProcsGet(component, c.all);
        EXPECT_EQ(keys(*procs), c.keys) << c.module << " all=" << c.all;
    }
    auto all = t.component("basCalc");
    auto procs = basGlobal::ModuleProperProcsGet(all, true);
    EXPECT_EQ(procs->Item("Total")->ProcKind(), 3);                // the Get comes first in the module
    EXPECT_EQ(procs->Item("Twice")->ProcReturnType(), "Integer");  // from its type character
    EXPECT_TRUE(procs->Item("Twice")->ProcIsFunction());

    // Without a component: the active code pane's, handed back.
    t.pane("clsCalc")->Show();
    std::shared_ptr<vbide::VBComponent> none;
    basGlobal::ModuleProperProcsGet(none, true);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Name(), "clsCalc");
    qvtest::expectNoReport();
}

TEST(Vx_ProcDefs, KeysByNameAndKindAndPublicOnly) {
    platform::Machine m;
    auto t = qvtest::TestVbe().withStdModule("basCalc", kProcs, false);
    qvtest::connect(t);
    auto module = t.module("basCalc");
    Vx_ProcDefs defs;
    defs.init("VBAProject", module);
    EXPECT_EQ(defs.ModuleType(), 0);
    EXPECT_EQ(defs.ModuleTypeStr(), "Standard module");
    for (long line = 1; line <= module->CountOfLines(); ++line) defs.Add(module, line, true);
    EXPECT_EQ(keys(*defs.Items()), (std::vector<std::string>{"Add*0", "Total*3", "Total*1", "Plain*0"}));
    auto extra = std::make_shared<Vx_ProcDef>();
    defs.AddProc(extra, "Add*0");  // a key already there: left as it was, no report
    defs.AddProc(extra, "");
    EXPECT_EQ(defs.Count(), 5);
    qvtest::expectNoReport();
}

// A walk that asks for each procedure at its span's first line finds what
// one asking at every line finds, twin #If headers, two procedures of one
// name and a module of declarations only included.
TEST(Vx_ProcDefs, WalkBySpansFindsWhatEveryLineFinds) {
    const char* const modules[] = {
        kProcs,
        "Option Explicit\r\n#If VBA7 Then\r\nPublic Sub Twin(ByVal p As LongPtr)\r\n#Else\r\n"
        "Public Sub Twin(ByVal p As Long)\r\n#End If\r\nEnd Sub\r\nSub After()\r\nEnd Sub",
        "Sub Foo()\r\nEnd Sub\r\nSub Bar()\r\nEnd Sub\r\nSub Foo()\r\nEnd Sub\r\n\r\n' tail\r\nSub Last()\r\nEnd Sub",
        "Option Explicit\r\n' Sub Commented()\r\n' End Sub",
        "Sub Unended()\r\n    x = 1\r\nSub Next1()\r\nEnd Sub",
    };
    for (const char* text : modules) {
        platform::Machine m;
        auto t = qvtest::TestVbe().withStdModule("basWalk", text, false);
        qvtest::connect(t);
        auto module = t.module("basWalk");
        for (const bool onlyPublic : {false, true}) {
            Vx_ProcDefs everyLine, bySpans;
            everyLine.init("VBAProject", module);
            bySpans.init("VBAProject", module);
            for (long line = 1; line <= module->CountOfLines(); ++line) everyLine.Add(module, line, onlyPublic);
            long asked = 0;
            for (long line = 1; line <= module->CountOfLines(); line = Vx_ProcDefs::LineAfterSpan(*module, line)) {
                bySpans.Add(module, line, onlyPublic);
                ++asked;
            }
            EXPECT_EQ(keys(*bySpans.Items()), keys(*everyLine.Items())) << text << " onlyPublic=" << onlyPublic;
            EXPECT_LE(asked, everyLine.Count() + 3) << text;  // a line or two a procedure, not every line
        }
        qvtest::expectNoReport();
    }
}

// The same over real code that compiles, the folders of ../shared/realcode
// beside the repository (skipped without them): each module file's text.
TEST(Vx_ProcDefs, WalkBySpansFindsWhatEveryLineFindsInRealCode) {
    namespace fs = std::filesystem;
    const fs::path root = qvtest::realCodeRoot();
    if (root.empty()) GTEST_SKIP() << "no ../shared/realcode beside " << QV_SOURCE_DIR;
    platform::Machine m;
    std::size_t modules = 0, procedures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".bas" && ext != ".cls" && ext != ".frm" && ext != ".ctl")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const auto module = std::make_shared<vbide::CodeModule>(
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        Vx_ProcDefs everyLine, bySpans;
        everyLine.init("VBAProject", module);
        bySpans.init("VBAProject", module);
        for (long line = 1; line <= module->CountOfLines(); ++line) everyLine.Add(module, line, false);
        for (long line = 1; line <= module->CountOfLines(); line = Vx_ProcDefs::LineAfterSpan(*module, line))
            bySpans.Add(module, line, false);
        EXPECT_EQ(keys(*bySpans.Items()), keys(*everyLine.Items())) << entry.path();
        ++modules;
        procedures += static_cast<std::size_t>(everyLine.Count());
    }
    EXPECT_GT(modules, 0U);
    EXPECT_GT(procedures, 0U);
}

// While a command's reads are shared, the module's procedures and
// declarations are read once for its text; a line written reads them anew,
// and without sharing every call reads its own.
TEST(SharedModuleReads, ReadOnceForATextAnewAfterAWrite) {
    platform::Machine m;
    auto t = qvtest::TestVbe().withStdModule("basCalc", kProcs, false);
    qvtest::connect(t);
    auto component = t.component("basCalc");
    auto module = t.module("basCalc");
    const auto statementsOf = [&] {
        StatementList statements;
        basGlobal::DeclarationStatementsGet(module, statements);
        std::vector<std::string> out;
        for (const auto& s : statements) out.push_back(s);
        return out;
    };
    {
        const basGlobal::SharedModuleReads shared;
        const auto first = basGlobal::ModuleProperProcsGet(component, true);
        const auto again = basGlobal::ModuleProperProcsGet(component, true);
        EXPECT_NE(first, again);  // each caller has a list of its own
        EXPECT_EQ(first->Item("Add"), again->Item("Add"));
        EXPECT_EQ(keys(*basGlobal::ModuleProperProcsGet(component, false)), (std::vector<std::string>{"Twice"}));
        EXPECT_EQ(statementsOf(), (std::vector<std::string>{"Option Explicit", "Private mTotal As Long"}));
        EXPECT_EQ(statementsOf(), (std::vector<std::string>{"Option Explicit", "Private mTotal As Long"}));

        module->InsertLines(3, "Private mCount As Long");
        module->InsertLines(module->CountOfLines() + 1, "Private Sub Later()\r\nEnd Sub");
        const auto written = basGlobal::ModuleProperProcsGet(component, true);
        EXPECT_EQ(keys(*written), (std::vector<std::string>{"Add", "Twice", "Total", "Plain", "Later"}));
        EXPECT_NE(written->Item("Add"), first->Item("Add"));
        EXPECT_EQ(written->Item("Add")->ProcBodyLine(), 6);
        EXPECT_EQ(keys(*basGlobal::ModuleProperProcsGet(component, false)),
                  (std::vector<std::string>{"Twice", "Later"}));
        EXPECT_EQ(statementsOf(),
                  (std::vector<std::string>{"Option Explicit", "Private mTotal As Long", "Private mCount As Long"}));
    }
    const auto first = basGlobal::ModuleProperProcsGet(component, true);
    const auto again = basGlobal::ModuleProperProcsGet(component, true);
    EXPECT_NE(first->Item("Add"), again->Item("Add"));
    qvtest::expectNoReport();
}

}  // namespace
