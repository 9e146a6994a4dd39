// The procedure builder model: argument texts and order, the generated
// procedure text with its options (pinned by golden files), the method list's
// keys, and writing a procedure into a module with the caret placed.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/vb/Math.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "src/buildmodels/clsArgument.h"
#include "src/buildmodels/clsProcedure.h"
#include "src/buildmodels/colArguments.h"
#include "src/buildmodels/colProcedures.h"
#include "tests/buildmodels/BuilderTestSupport.h"
#include "tests/model/ModelTestSupport.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/Golden.h"

using namespace quorvix;

namespace {

struct Arg {
    std::string name = {}, type = {};
    long number = 0;
    bool optional = false, byVal = false, array = false, paramArray = false;
    std::string defaultValue = {};
};

void addArguments(clsProcedure& p, const std::vector<Arg>& args) {
    for (const auto& a : args)
        p.Arguments()->Add(a.name, a.type, a.optional, a.defaultValue, a.array, a.paramArray, a.number, a.byVal);
}

class ProcedureBuilder : public qvtest::BuilderTest {};

TEST_F(ProcedureBuilder, ArgumentStrings) {
    const struct {
        Arg arg;
        const char* text;
    } cases[] = {
        {{"n", "", 1}, "n"},
        {{"n", "Long", 1, false, true}, "ByVal n As Long"},
        {{"a", "String", 1, false, false, true}, "a() As String"},
        {{"x", "Long", 1, true, true, false, false, "0"}, "Optional ByVal x As Long = 0"},
        {{"x", "Variant", 1, true}, "Optional x As Variant"},
        // a default is written only for an optional argument
        {{"x", "Long", 1, false, false, false, false, "5"}, "x As Long"},
        // a ParamArray is "ParamArray name()" whatever else is set
        {{"rest", "Variant", 1, true, true, false, true, "1"}, "ParamArray rest()"},
    };
    for (const auto& c : cases) {
        clsProcedure p;
        addArguments(p, {c.arg});
        EXPECT_EQ(p.Arguments()->Item(1)->ArgumentString(), c.text);
    }
}

TEST_F(ProcedureBuilder, ArgumentListKeysAndNumbers) {
    colArguments list;
    std::string key;
    auto a = list.Add("nCount", "Long", false, "", false, false, 1, true, key);
    EXPECT_EQ(key, "nCount");  // an empty key becomes the name, also in the caller's variable
    EXPECT_EQ(a->ID(), "nCount");
    // A second argument under a key already there is returned but not listed.
    auto b = list.Add("NCOUNT", "String");
    EXPECT_EQ(b->Name(), "NCOUNT");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item("ncount"), a);

    clsProcedure p;
    addArguments(p, {{"a", "", 1}, {"b", "", 2}, {"c", "", 3}});
    p.Arguments()->Remove("b");
    p.ArgumentsRenumber(2);
    EXPECT_EQ(p.GetArgString(0), "a, c");
}

TEST_F(ProcedureBuilder, ArgumentListText) {
    clsProcedure p;
    // Written in Number order, not in the order they were added.
    addArguments(p, {{"c", "Long", 3}, {"a", "Long", 1}, {"b", "Long", 2}});
    EXPECT_EQ(p.GetArgString(0), "a As Long, b As Long, c As Long");
    p.ArgumentsOnSeparateLine(true);
    EXPECT_EQ(p.GetArgString(0), "a As Long, b As Long, c As Long");  // 0: one line all the same
    const std::string pad(16, ' ');                                   // "Public Sub Calc(" is 16 long
    EXPECT_EQ(p.GetArgString(16), "a As Long, _\r\n" + pad + "b As Long, _\r\n" + pad + "c As Long");

    clsProcedure none;
    EXPECT_EQ(none.GetArgString(10), "");

    // Two arguments of one Number leave an empty place.
    clsProcedure twice;
    addArguments(twice, {{"a", "", 1}, {"b", "", 1}, {"c", "", 3}});
    EXPECT_EQ(twice.GetArgString(0), "b, , c");
    qvtest::expectNoReport();

    // A Number outside 1..Count is a reported failure: no text.
    clsProcedure outside;
    addArguments(outside, {{"a", "", 1}, {"b", "", 5}});
    EXPECT_EQ(outside.GetArgString(0), "");
    ASSERT_EQ(basErrHandler::reportLog().size(), 1u);
    EXPECT_NE(basErrHandler::reportLog()[0].find("clsProcedure.GetArgString"), std::string::npos);
}

TEST_F(ProcedureBuilder, ArgumentOrder) {
    const struct {
        const char* what;
        std::vector<Arg> args;
        long result;
    } cases[] = {
        {"none", {}, 0},
        {"required, optional", {{"a", "", 1}, {"b", "", 2, true}}, 0},
        {"required, optional, required", {{"a", "", 1}, {"b", "", 2, true}, {"c", "", 3}}, 1},
        {"by Number: optional is first", {{"a", "", 2}, {"b", "", 1, true}}, 1},
        {"ParamArray, then another", {{"p", "", 1, false, false, false, true}, {"a", "", 2}}, 2},
        {"required, then ParamArray", {{"a", "", 1}, {"p", "", 2, false, false, false, true}}, 0},
        {"optional, then ParamArray", {{"a", "", 1, true}, {"p", "", 2, false, false, false, true}}, 3},
        {"both faults: the first walk wins",
         {{"o", "", 1, true}, {"r", "", 2}, {"p", "", 3, false, false, false, true}, {"x", "", 4}},
         1},
    };
    for (const auto& c : cases) {
        clsProcedure p;
        addArguments(p, c.args);
        EXPECT_EQ(p.ArgumentsOrderIsBad(), c.result) << c.what;
    }
    qvtest::expectNoReport();

    clsProcedure outside;
    addArguments(outside, {{"a", "", 1, true}, {"b", "", 0}});
    EXPECT_EQ(outside.ArgumentsOrderIsBad(), 0);
    ASSERT_EQ(basErrHandler::reportLog().size(), 1u);
    EXPECT_NE(basErrHandler::reportLog()[0].find("clsProcedure.ArgumentsOrderIsBad"), std::string::npos);
}

// ---- generated text -------------------------------------------------------

struct Options {
    const char* golden = "";
    const char* host = "";
    std::string scope = {}, kind = {}, propertyType = {}, name = {}, returnType = {};
    std::vector<Arg> args = {};
    bool isStatic = false, header = false, nameConst = false, moduleConst = false, handler = false, hourglass = false,
         returnLine = false, separateLines = false;
};

std::shared_ptr<clsProcedure> procedureOf(const Options& o) {
    auto p = std::make_shared<clsProcedure>();
    p->AccessibleType(o.scope);
    p->ProcType(o.kind);
    p->PropertyType(o.propertyType);
    p->Name(o.name);
    p->ReturnValueType(o.returnType);
    p->ModuleName("basOrders");
    addArguments(*p, o.args);
    p->IsStatic(o.isStatic);
    p->IncludeComment(o.header);
    p->Description("Adds up the open orders.");
    p->ProcedureNameConstant(o.nameConst);
    p->ModuleNameConstant(o.moduleConst);
    p->IncludeErrorHandler(o.handler);
    p->ErrorHandler(qvtest::kErrorHandler);
    p->IncludeHourglass(o.hourglass);
    p->AddReturnStatement(o.returnLine);
    p->ArgumentsOnSeparateLine(o.separateLines);
    return p;
}

const std::vector<Arg> kLongArgs = {{"strCustomer", "String", 1, false, true},
                                    {"dtmFrom", "Date", 2},
                                    {"lngLimit", "Long", 3, true, false, false, false, "100"}};

TEST_F(ProcedureBuilder, GeneratedText) {
    const Options cases[] = {
        {.golden = "proc_sub_plain", .host = "Access", .kind = "Sub", .name = "DoIt"},
        // A Function with the name constant only.
        {.golden = "proc_function_nameconst",
         .host = "Access",
         .scope = "Public",
         .kind = "Function",
         .name = "GetTotal",
         .returnType = "Long",
         .args = {{"nCount", "Long", 1, false, true}},
         .nameConst = true},
        // Every option (a Sub has no return line to write).
        {.golden = "proc_sub_all_access",
         .host = "Access",
         .scope = "Public",
         .kind = "Sub",
         .name = "PostOrders",
         .args = kLongArgs,
         .isStatic = true,
         .header = true,
         .nameConst = true,
         .moduleConst = true,
         .handler = true,
         .hourglass = true,
         .returnLine = true,
         .separateLines = true},
        {.golden = "proc_function_all_excel",
         .host = "Excel",
         .scope = "Private",
         .kind = "Function",
         .name = "OpenOrders",
         .returnType = "Collection",
         .args = kLongArgs,
         .isStatic = true,
         .header = true,
         .nameConst = true,
         .moduleConst = true,
         .handler = true,
         .hourglass = true,
         .returnLine = true,
         .separateLines = true},
        // Long arguments stay on one line when separate lines are off; no constants.
        {.golden = "proc_function_word_oneline",
         .host = "Word",
         .scope = "Friend",
         .kind = "Function",
         .name = "OrderText",
         .returnType = "String",
         .args = kLongArgs,
         .handler = true,
         .hourglass = true,
         .returnLine = true},
        // A host without a busy cursor: only line breaks are spliced in.
        {.golden = "proc_function_otherhost",
         .host = "Outlook",
         .kind = "Function",
         .name = "Ratio",
         .returnType = "Double",
         .hourglass = true,
         .returnLine = true},
        {.golden = "proc_property_get",
         .host = "VBRUN",
         .scope = "Public",
         .kind = "Property",
         .propertyType = "Get",
         .name = "Caption",
         .returnType = "String",
         .header = true,
         .nameConst = true,
         .handler = true,
         .hourglass = true,
         .returnLine = true},
    };
    for (const auto& o : cases) {
        SCOPED_TRACE(o.golden);
        host(o.host);
        auto t = qvtest::TestVbe().withStdModule("basOrders", "Option Explicit");
        qvtest::connect(t);
        const std::string code = procedureOf(o)->GenerateCode();
        qvtest::expectBlocksClosed(code);
        qvtest::expectGolden(code, std::string("tests/golden/buildmodels/") + o.golden + ".expected.bas");
    }
    qvtest::expectNoReport();
}

TEST_F(ProcedureBuilder, BusyCursorStatementPerHost) {
    const struct {
        const char* host;
        const char* on;
        const char* off;
    } cases[] = {
        {"Access", "Screen.MousePointer = 11", "Screen.MousePointer = 0"},
        {"VBRUN", "Screen.MousePointer = 11", "Screen.MousePointer = 0"},
        {"Excel", "Application.Cursor=xlWait", "Application.Cursor=xlDefault"},
        {"Word", "System.Cursor=wdCursorWait", "System.Cursor=wdCursorNormal"},
        {"excel", nullptr, nullptr},  // host names are compared exactly
    };
    for (const auto& c : cases) {
        host(c.host);
        Options o{.host = c.host, .kind = "Sub", .name = "Busy"};
        o.hourglass = true;
        const std::string code = procedureOf(o)->GenerateCode();
        if (c.on) {
            EXPECT_EQ(code, std::string("Sub Busy()\r\n    ") + c.on + "\r\n\r\n    " + c.off + "\r\nEnd Sub\r\n")
                << c.host;
        } else {
            // Each side's fragment is a lone line break, which trimming leaves
            // as it is: two empty lines at the top and two at the bottom.
            EXPECT_EQ(code, "Sub Busy()\r\n\r\n\r\n\r\n\r\n\r\nEnd Sub\r\n") << c.host;
        }
    }
}

TEST_F(ProcedureBuilder, ReturnLine) {
    const struct {
        const char* kind;
        const char* propertyType;
        const char* type;
        const char* line;  // nullptr: no return line
    } cases[] = {
        {"Function", "", "Long", "    Total = Empty\r\n"},
        {"Function", "", "", "    Total = Empty\r\n"},
        {"Function", "", "Variant", "    Total = Empty\r\n"},
        {"Function", "", "Collection", "    Set Total = Nothing\r\n"},
        {"Function", "", "long", "    Set Total = Nothing\r\n"},  // type names compared exactly
        {"Property", "Get", "String", "    Total = Empty\r\n"},
        // A Sub, a Let and a Set return nothing: no line that would not compile.
        {"Sub", "", "", nullptr},
        {"Property", "Let", "", nullptr},
    };
    for (const auto& c : cases) {
        Options o{.kind = c.kind, .propertyType = c.propertyType, .name = "Total", .returnType = c.type};
        o.returnLine = true;
        const std::string code = procedureOf(o)->GenerateCode();
        if (c.line)
            EXPECT_NE(code.find(c.line), std::string::npos) << code;
        else
            EXPECT_EQ(code.find("Total ="), std::string::npos) << code;
    }
}

TEST_F(ProcedureBuilder, ReadyContentIsReturnedAsItIs) {
    Options o{.scope = "Public", .kind = "Function", .name = "F", .returnType = "Long"};
    o.nameConst = o.handler = o.hourglass = true;
    auto p = procedureOf(o);
    p->ProcContent("Sub Given()\r\nEnd Sub\r\n");
    EXPECT_EQ(p->GenerateCode(), "Sub Given()\r\nEnd Sub\r\n");
}

TEST_F(ProcedureBuilder, MethodKeysAreNameAndRandomNumber) {
    auto expectedKey = [](const std::string& name) {
        return name + std::to_string(std::llround(static_cast<double>(vb::Rnd()) * 2147483648.0));
    };
    vb::Rnd(-1);
    vb::Randomize(7);
    const std::string first = expectedKey("Calc"), second = expectedKey("Calc");
    ASSERT_NE(first, second);

    vb::Rnd(-1);
    vb::Randomize(7);
    colProcedures methods;
    auto a = std::make_shared<clsProcedure>(), b = std::make_shared<clsProcedure>();
    a->Name("Calc");
    b->Name("Calc");
    methods.Add(a);
    methods.Add(b);  // one name twice: two entries
    EXPECT_EQ(a->ID(), first);
    EXPECT_EQ(b->ID(), second);
    ASSERT_EQ(methods.Count(), 2);
    EXPECT_EQ(methods.Item(second), b);
    methods.Remove(first);
    EXPECT_EQ(methods.Item(1), b);
}

// ---- writing into a module --------------------------------------------------

const char* const kModule =
    "Option Explicit\r\n"
    "\r\n"
    "Sub Existing()\r\n"
    "    x = 1|\r\n"
    "End Sub";

TEST_F(ProcedureBuilder, CreateAtTheEndPlacesTheCaretOnTheFirstEmptyBodyLine) {
    host("Access");
    auto t = qvtest::TestVbe().withStdModule("basOrders", kModule);
    qvtest::connect(t);
    Options o{.host = "Access",
              .scope = "Public",
              .kind = "Function",
              .name = "GetTotal",
              .returnType = "Long",
              .args = {{"nCount", "Long", 1, false, true}}};
    o.nameConst = o.header = true;
    auto p = procedureOf(o);
    p->Create(p->GenerateCode(), t.project(), true, true);
    const std::string text = t.codeWithSelection("basOrders");
    qvtest::expectBlocksClosed(text);
    qvtest::expectGolden(text, "tests/golden/buildmodels/proc_create_end_caret.expected.bas");
    qvtest::expectNoReport();
}

TEST_F(ProcedureBuilder, CreateThroughAddFromStringGoesBeforeTheFirstProcedure) {
    auto t = qvtest::TestVbe().withStdModule("basOrders", kModule);
    qvtest::connect(t);
    Options o{.kind = "Sub", .name = "First"};
    auto p = procedureOf(o);
    p->Create(p->GenerateCode(), t.project(), false, false);
    EXPECT_EQ(t.codeWithSelection("basOrders"),
              "Option Explicit\r\nSub First()\r\n\r\nEnd Sub\r\n\r\n\r\nSub Existing()\r\n    x = 1|\r\nEnd Sub");
}

TEST_F(ProcedureBuilder, CursorMarkersNeverStayInTheModule) {
    const std::string code = "Sub Marked()\r\n    <cursor>x = 1\r\n    y = 2<CURSOR>\r\nEnd Sub\r\n";
    const struct {
        const char* what;
        bool placeCaret;
        bool otherPaneActive;
        const char* caretModule;  // the module text as the builder reads it afterwards
    } cases[] = {
        // The caret goes to the last marker.
        {"shown, caret placed", true, false,
         "Option Explicit\r\n\r\nSub Existing()\r\n    x = 1\r\nEnd Sub\r\nSub Marked()\r\n    x = 1\r\n    y = 2|\r\n"
         "End Sub\r\n"},
        // The caret stays where it was.
        {"shown, caret kept", false, false,
         "Option Explicit\r\n\r\nSub Existing()\r\n    x = 1|\r\nEnd Sub\r\nSub Marked()\r\n    x = 1\r\n    y = 2\r\n"
         "End Sub\r\n"},
        // Another module is shown: nothing to place the caret in, markers removed all the same.
        {"another module shown", true, true,
         "Option Explicit\r\n\r\nSub Existing()\r\n    x = 1|\r\nEnd Sub\r\nSub Marked()\r\n    x = 1\r\n    y = 2\r\n"
         "End Sub\r\n"},
        {"another module shown, caret kept", false, true,
         "Option Explicit\r\n\r\nSub Existing()\r\n    x = 1|\r\nEnd Sub\r\nSub Marked()\r\n    x = 1\r\n    y = 2\r\n"
         "End Sub\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = qvtest::TestVbe()
                     .withStdModule("Other", "Sub O()\r\n    <cursor>\r\nEnd Sub", false)
                     .withStdModule("basOrders", kModule);
        qvtest::connect(t);
        if (c.otherPaneActive) {
            t.pane("Other")->SetSelection(1, 1, 1, 1);
            t.pane("Other")->Show();
        }
        clsProcedure p;
        p.ModuleName("basOrders");
        p.Create(code, t.project(), true, c.placeCaret);
        std::string text = t.code("basOrders");
        EXPECT_EQ(vb::InStr(text, "<cursor>", vb::vbTextCompare), 0) << text;
        EXPECT_EQ(t.codeWithSelection("basOrders"), c.caretModule);
        if (c.otherPaneActive) {
            // The module shown is neither searched nor its caret moved.
            EXPECT_EQ(t.codeWithSelection("Other"), "|Sub O()\r\n    <cursor>\r\nEnd Sub");
        }
    }
    qvtest::expectNoReport();
}

TEST_F(ProcedureBuilder, CreateDoesNothingForEmptyCodeAndReportsAMissingModule) {
    auto t = qvtest::TestVbe().withStdModule("basOrders", kModule);
    qvtest::connect(t);
    const std::string before = t.code("basOrders");
    clsProcedure p;
    p.ModuleName("basOrders");
    p.Create("", t.project(), true, true);
    EXPECT_EQ(t.code("basOrders"), before);
    qvtest::expectNoReport();

    p.ModuleName("basMissing");
    p.Create("Sub A()\r\nEnd Sub\r\n", t.project(), true, true);
    ASSERT_EQ(basErrHandler::reportLog().size(), 1u);
    EXPECT_NE(basErrHandler::reportLog()[0].find("clsProcedure.Create"), std::string::npos);
}

}  // namespace
