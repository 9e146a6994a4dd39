// The procedure scanner at the caret, and the arguments of the procedure at
// the caret.

#include <gtest/gtest.h>

#include "platform/core/Machine.h"
#include "src/hostentry/ScanListing.h"
#include "src/model/Vx_ProcArgument.h"
#include "src/model/basGlobal_procs.h"
#include "src/model/clsScanProc.h"
#include "tests/model/ModelTestSupport.h"

using namespace quorvix;

namespace {

std::string scan(const std::string& code, bool addArguments) {
    auto t = qvtest::TestVbe().withStdModule("Module1", code);
    qvtest::connect(t);
    clsScanProc s;
    s.init(addArguments);
    return scanProcListing(s, false);
}

// The list lines of a listing (those after the scalar members).
std::string lists(const std::string& listing) {
    std::string out;
    std::size_t pos = 0;
    while (pos < listing.size()) {
        const std::size_t next = listing.find('\n', pos);
        const std::string line = listing.substr(pos, next - pos + 1);
        if (line.rfind("ProcVars ", 0) == 0 || line.rfind("ProcConsts ", 0) == 0 || line.rfind("ProcLabels ", 0) == 0)
            out += line;
        pos = next + 1;
    }
    return out;
}

TEST(clsScanProc, DeclarationsAndLabelsOfTheProcedure) {
    const struct {
        const char* what;
        std::string body;
        std::string keys;    // the lists' lines of the listing
        std::string detail;  // a part of the detailed listing ("" for none)
    } cases[] = {
        {"two variables in one Dim, one Static, two constants",
         "    Dim a As Long, b As String\r\n    Static n As Integer\r\n    Const C1 = 1, C2 As String = \"x, y\"\r\n",
         "ProcVars a\nProcVars b\nProcVars n\nProcConsts C1\nProcConsts C2\n",
         "ProcConsts C2 : Type_=String Value=\"x, y\""},
        {"WithEvents", "    Dim WithEvents src As Collection\r\n", "ProcVars src\n", "ProcVars src : Type_=Collection"},
        {"continued declaration", "    Dim p As Long, _\r\n        q As Long\r\n", "ProcVars p\nProcVars q\n", ""},
        {"Dim after a statement and a colon", "    x = 1: Dim late As Long\r\n", "ProcVars late\n", ""},
        {"line numbers first", "10    Dim numbered As Long\r\n20 Dim also\r\n", "ProcVars numbered\nProcVars also\n",
         ""},
        {"labels and Return", "Top:\r\n    x = 1\r\nSub1:\r\n    Return\r\n", "ProcLabels Top\nProcLabels Sub1\n",
         "ProcLabels Top : HasReturn=False\nProcLabels Sub1 : HasReturn=True"},
        {"same name twice: the first",
         "    Dim d As Long\r\n    If x Then\r\n        Dim d As String\r\n    End If\r\n", "ProcVars d\n",
         "ProcVars d : Type_=Long"},
        {"label then Dim, Const then Return", "Lbl:\r\n    Dim z\r\n    Const K = 1\r\n    Return\r\n",
         "ProcVars z\nProcConsts K\nProcLabels Lbl\n", "ProcLabels Lbl : HasReturn=True"},
        // VBA takes a name and a colon at a line's start for a label, also
        // with a statement or a comment behind it.
        {"labels with a statement or a comment behind them",
         "Done: s = \"d\"\r\nAgain: Return\r\n  Indented: Dim w As Long ' w\r\nNoted: ' the end\r\n    x = 1: y = "
         "2\r\n",
         "ProcVars w\nProcLabels Done\nProcLabels Again\nProcLabels Indented\nProcLabels Noted\n",
         "ProcLabels Again : HasReturn=True"},
        {"a named argument and an Else are no labels",
         "    MsgBox Prompt:=\"a: b\"\r\n    If x Then\r\n        y = 1\r\n    Else: y = 2\r\n    End If\r\n", "", ""},
        {"comment with a comma", "    Dim i As Long ' rows, columns\r\n", "ProcVars i\n", "ProcVars i : Type_=Long"},
        {"strings with colons, quotes and apostrophes",
         "    s = \"a: b \"\" 'c: d\": Dim after As Long ' note: x\r\n    Const Q As String = \"it's: \"\"q\"\"\"\r\n",
         "ProcVars after\nProcConsts Q\n", "ProcConsts Q : Type_=String Value=\"it's: \"\"q\"\"\""},
        {"a very long line", "    s = \"" + std::string(20000, 'x') + ": '\": Dim longer As Long\r\n",
         "ProcVars longer\n", ""},
    };
    for (const auto& c : cases) {
        platform::Machine m;
        auto t = qvtest::TestVbe().withStdModule("Module1", "Sub Work()\r\n" + c.body + "    |y = 2\r\nEnd Sub");
        qvtest::connect(t);
        clsScanProc s;
        s.init(false);
        EXPECT_EQ(lists(scanProcListing(s, false)), c.keys) << c.what;
        if (!c.detail.empty()) {
            EXPECT_NE(scanProcListing(s, true).find(c.detail), std::string::npos) << c.what << scanProcListing(s, true);
        }
        qvtest::expectNoReport();
    }
}

TEST(clsScanProc, LinesAreaAndExitOfTheProcedure) {
    platform::Machine m;
    const std::string listing = scan(
        "Option Explicit\r\n"
        "\r\n"
        "' header comment\r\n"                           // 3 (the span starts after the declarations: 2)
        "Public Function Calc(ByVal s As String, _\r\n"  // 4
        "                     arr() As Long) As Long\r\n"
        "    ' opening comment\r\n"
        "    Dim i As Long\r\n"       // 7
        "    On Error GoTo Fail\r\n"  // 8
        "    If i = 0 Then Exit Function\r\n"
        "    i = 1|\r\n"
        "    Exit Function\r\n"  // 11
        "Fail:\r\n"
        "End Function\r\n"  // 13
        "\r\n"
        "' the last line of the span",  // 15
        true);
    EXPECT_EQ(listing,
              "ProcName Calc\n"
              "ProcTypeStr Function\n"
              "ProcType 0\n"
              "ProcStartLine 2\n"
              "ProcRealStartLine 4\n"
              "ProcEndLine 15\n"
              "ProcRealEndLine 13\n"
              "ProcDefLineCount 2\n"
              "ProcDeclAreaStartLine 7\n"
              "ProcDeclAreaEndLine 8\n"
              "ProcDeclAreaLineCount 2\n"
              "ProcExitLine 11\n"
              "ProcVars i\n"
              "ProcVars s\n"
              "ProcVars arr\n"
              "ProcLabels Fail\n");
    qvtest::expectNoReport();
}

// A procedure still being typed has no End line; the lines above its
// declaration (a blank, a comment with "End " in it) belong to its span and
// are not taken for its end.
TEST(clsScanProc, AProcedureWithoutItsEndLine) {
    platform::Machine m;
    for (const char* above : {"\r\n", "' the End of the list\r\n"}) {
        SCOPED_TRACE(above);
        auto t = qvtest::TestVbe().withStdModule(
            "Module1", std::string("Option Explicit\r\n") + above + "Public Sub Run()\r\n    Dim s As String|");
        qvtest::connect(t);
        clsScanProc s;
        s.init(true);
        EXPECT_EQ(s.ProcName(), "Run");
        EXPECT_EQ(s.ProcRealStartLine(), 3);
        EXPECT_EQ(s.ProcRealEndLine(), 3);
        ASSERT_EQ(s.ProcVars->Count(), 1);
        EXPECT_EQ(s.ProcVars->Item(1)->Name(), "s");
        qvtest::expectNoReport();
    }
}

TEST(clsScanProc, ArgumentsAsVariablesAndOutsideAProcedure) {
    platform::Machine m;
    {
        auto t = qvtest::TestVbe().withStdModule(
            "Module1",
            "Function F(ByVal t As String, a() As Long, t2$) As Long\r\n    Dim t2\r\n    |F = 1\r\nEnd Function");
        qvtest::connect(t);
        clsScanProc s;
        s.init(true);
        ASSERT_EQ(s.ProcVars->Count(), 3);
        EXPECT_EQ(s.ProcVars->Item(2)->Name(), "t");
        EXPECT_EQ(s.ProcVars->Item(2)->Type_(), "String");
        EXPECT_EQ(s.ProcVars->Item(3)->Name(), "a");
        EXPECT_TRUE(s.ProcVars->Item(3)->IsArray());
        EXPECT_EQ(s.ProcVars->Item(3)->Type_(), "Long");
        EXPECT_EQ(s.ProcVars->Item(3)->ModuleName(), "");
        EXPECT_EQ(s.ProcDeclAreaLineCount(), "1");

        std::string name, returnType;
        auto args = basGlobal::qrnCurProcArgsGet(name, returnType);
        ASSERT_TRUE(args);
        EXPECT_EQ(args->Count(), 3);
        EXPECT_EQ(name, "F");
        EXPECT_EQ(returnType, "Long");
    }
    {
        auto t = qvtest::TestVbe().withStdModule("Module1", "Option Explicit\r\nPrivate x|\r\nSub A()\r\nEnd Sub");
        qvtest::connect(t);
        clsScanProc s;
        s.init(true);
        EXPECT_EQ(s.ProcName(), "");
        ASSERT_TRUE(s.ProcVars && s.ProcConsts && s.ProcLabels);
        EXPECT_EQ(s.ProcVars->Count() + s.ProcConsts->Count() + s.ProcLabels->Count(), 0);
        std::string name, returnType;
        EXPECT_FALSE(basGlobal::qrnCurProcArgsGet(name, returnType));
    }
    {
        auto t = qvtest::TestVbe().withStdModule("Module1", "Sub A()\r\n    Dim x\r\n|End Sub").locked();
        qvtest::connect(t);
        clsScanProc s;
        s.init(false);
        EXPECT_EQ(s.ProcName(), "");
    }
    {
        // An argument whose text gives no name (code being typed) is no variable.
        auto t = qvtest::TestVbe().withStdModule(
            "Module1", "Function F(ByVal t As String, (a) As Long) As Long\r\n    |F = 1\r\nEnd Function");
        qvtest::connect(t);
        clsScanProc s;
        s.init(true);
        ASSERT_EQ(s.ProcVars->Count(), 1);
        EXPECT_EQ(s.ProcVars->Item(1)->Name(), "t");
    }
    {
        // A property's Let: its own arguments, the value last, not those of
        // the Get above it.
        auto t = qvtest::TestVbe().withClassModule("Class1",
                                                   "Property Get V() As Long\r\nEnd Property\r\nProperty Let V(ByVal n "
                                                   "As Long)\r\n    |x = n\r\nEnd Property");
        qvtest::connect(t);
        clsScanProc s;
        s.init(true);
        EXPECT_EQ(s.ProcType(), 1);
        EXPECT_EQ(s.ProcTypeStr(), "Property");
        ASSERT_EQ(s.ProcVars->Count(), 1);
        EXPECT_EQ(s.ProcVars->Item(1)->Name(), "n");
        EXPECT_EQ(s.ProcDeclAreaLineCount(), "0");
    }
    qvtest::expectNoReport();
}

}  // namespace
