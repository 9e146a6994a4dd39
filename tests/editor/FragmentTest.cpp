// Code fragments put into procedures: fill-in fields, the top, middle and
// bottom parts written into the procedure at the caret, fragments spliced
// into procedure text, indenting, and fragment folders tied to references.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/vb/Strings.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/clsPrefix.h"
#include "src/base/modCodeFolders.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/editor/basGlobal_fragment.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_prefix.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsScanProc.h"
#include "src/resources/Resources.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/Golden.h"
#include "tests/support/TestVbe.h"

using namespace quorvix;

namespace {

std::string lines(std::initializer_list<const char*> ls) {
    std::string s;
    for (const char* l : ls) s += (s.empty() ? "" : "\r\n") + std::string(l);
    return s;
}

// The add-in as a connection leaves it: default settings, the data-type
// prefixes String "str", Long "lng", Currency "cur", Integer "int", the
// keyword table. Automatic prefixes are on before a capital (setting 46 = 2),
// constants get the tag "c" before the type prefix, local declarations one
// indent unit.
class Fragments : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        resources::install();
        modIniVarsQuorvan::SettingsDefaultsSet();
        auto& table = basGlobal::prefixGlobals().gTypePrefixes;
        table.Clear();
        table.AddRow({"String", "str", "s", "", ""});
        table.AddRow({"Long", "lng", "", "", ""});
        table.AddRow({"Currency", "cur", "", "", ""});
        table.AddRow({"Integer", "int", "", "", ""});
        basGlobal::PrefixesCollectionsCreate();
        basGlobal::KeywordsInit();
        basErrHandler::reportLogClear();
    }
    void setting(int slot, const vb::Variant& v) { g().gSettings[static_cast<size_t>(slot)] = v; }
    ScriptedUser user;

    // An editor with Module1 holding `code` ("|" the caret), given to the add-in.
    qvtest::TestVbe editor(const std::string& code) {
        auto t = qvtest::TestVbe().withStdModule("Module1", code);
        g().gVBE = t.vbe();
        return t;
    }
    static std::shared_ptr<clsScanProc> scanAtCaret() {
        auto scan = std::make_shared<clsScanProc>();
        scan->init(true);
        return scan;
    }
    // The fragment written at the caret; the module with its caret afterwards.
    std::string insert(const std::string& code, std::string fragment) {
        auto t = editor(code);
        basGlobal::FragmentToProcedureAdd(fragment, scanAtCaret());
        qvtest::expectBlocksClosed(t.code("Module1"));
        return t.codeWithSelection("Module1");
    }
    static void expectNoReport() {
        const auto& log = basErrHandler::reportLog();
        EXPECT_TRUE(log.empty()) << (log.empty() ? "" : log.front());
    }
};

// ---------------------------------------------------------------- fields

TEST_F(Fragments, FragmentVarParse) {
    const struct {
        const char* field;
        long autoPrefix;  // setting 46
        bool constant, constantFromValue;
        const char* result;
        const char* type;  // "?" / "!" / "#": the outputs were not touched
        const char* name;
        const char* value;
    } cases[] = {
        {"{STRING:Name}", 2, false, true, "STRING:Name", "String", "strName", ""},
        {"{STRING}", 2, false, true, "STRING", "String", "str", ""},
        {"{STRING1}", 2, false, true, "STRING1", "String", "varSTRING1", ""},
        {"{STRING2}", 2, false, true, "STRING2", "String", "varSTRING2", ""},
        {"{STRING}", 0, false, true, "STRING", "String", "varSTRING", ""},
        {"{STRING:name}", 2, false, true, "STRING:name", "String", "name", ""},
        {"{LONG: Max = 10 }", 2, false, true, "LONG: Max = 10 ", "Long", "clngMax", "10"},
        {"{LONG:Max}", 2, true, false, "LONG:Max", "Long", "clngMax", ""},
        {"{LONG:Max=10}", 2, false, false, "LONG:Max=10", "Long", "lngMax", "10"},
        {"{EXCEL.RANGE:Target}", 2, false, true, "EXCEL.RANGE:Target", "Excel.range", "Target", ""},
        {"{EXCEL.RANGE}", 2, false, true, "EXCEL.RANGE", "Excel.range", "varRANGE", ""},
        // Generated names never collide with a reserved word.
        {"{LONG:Next}", 0, false, true, "LONG:Next", "Long", "Next1", ""},
        // A type without a letter is no field; nor are empty braces.
        {"{0}", 2, false, true, "0", "?", "!", "#"},
        {"{1:2}", 2, false, true, "1:2", "?", "!", "#"},
        {"{}", 2, false, true, "", "?", "!", "#"},
        {"{", 2, false, true, "", "?", "!", "#"},
    };
    for (const auto& c : cases) {
        setting(46, c.autoPrefix);
        std::string type = "?", name = "!", value = "#";
        if (std::string(c.name) != "!") name.clear();
        EXPECT_EQ(basGlobal::FragmentVarParse(c.field, type, name, value, c.constant, c.constantFromValue), c.result)
            << c.field;
        EXPECT_EQ(type, c.type) << c.field;
        EXPECT_EQ(name, c.name) << c.field;
        EXPECT_EQ(value, c.value) << c.field;
    }
    expectNoReport();
}

TEST_F(Fragments, FieldsBecomeNamesDeclaredOnce) {
    const struct {
        const char* what;
        std::string code;      // "|" the caret
        std::string fragment;  // written at the caret
        std::string expected;  // the module afterwards
    } cases[] = {
        {"same field twice: one name, one Dim", lines({"Sub Work()", "    |", "End Sub"}),
         "    {LONG:Count} = {long:count} + 1",
         lines({"Sub Work()", "    Dim lngCount As Long", "    |lngCount = lngCount + 1", "End Sub"})},
        {"already declared in another letter case",
         lines({"Sub Work()", "    Dim LNGCOUNT As Long", "    |", "End Sub"}), "    {LONG:Count} = 1",
         lines({"Sub Work()", "    Dim LNGCOUNT As Long", "    |lngCount = 1", "End Sub"})},
        {"an argument of that name", lines({"Sub Work(strText As String)", "    |", "End Sub"}),
         "    {STRING:Text} = \"\"", lines({"Sub Work(strText As String)", "    |strText = \"\"", "End Sub"})},
        {"a value makes a constant", lines({"Sub Work()", "    Dim x As Long", "    |", "End Sub"}),
         "    x = {LONG:Max=10}",
         lines({"Sub Work()", "    Const clngMax As Long = 10", "    Dim x As Long", "    |x = clngMax", "End Sub"})},
        {"a string value makes a constant", lines({"Sub Work()", "    |", "End Sub"}),
         "    MsgBox {STRING:Title=\"Orders\"}",
         lines({"Sub Work()", "    Const cstrTitle As String = \"Orders\"", "    |MsgBox cstrTitle", "End Sub"})},
        {"a format string's braces stay and declare nothing", lines({"Sub Work()", "    |", "End Sub"}),
         "    Debug.Print Replace(\"{0} of {1} {}\", \"{0}\", {STRING:Name})",
         lines({"Sub Work()", "    Dim strName As String",
                "    |Debug.Print Replace(\"{0} of {1} {}\", \"{0}\", strName)", "End Sub"})},
        // Braces inside a string literal are text, as the fragment editor
        // shows them: no field, no declaration.
        {"JSON in a literal", lines({"Sub Work()", "    |", "End Sub"}), "    j = \"{\"\"id\"\": 1}\"",
         lines({"Sub Work()", "    |j = \"{\"\"id\"\": 1}\"", "End Sub"})},
        {"a field's text in a literal", lines({"Sub Work()", "    |", "End Sub"}), "    MsgBox \"{notafield}\"",
         lines({"Sub Work()", "    |MsgBox \"{notafield}\"", "End Sub"})},
        {"a field beside its own text in a literal", lines({"Sub Work()", "    |", "End Sub"}),
         "    {STRING:Name} = \"{STRING:Name}\" & \"{\"",
         lines({"Sub Work()", "    Dim strName As String", "    |strName = \"{STRING:Name}\" & \"{\"", "End Sub"})},
        {"a literal over two lines of the fragment", lines({"Sub Work()", "    |", "End Sub"}),
         "    s = \"{a}\" & _\r\n        \"{b}\": n = {LONG:Count}",
         lines({"Sub Work()", "    Dim lngCount As Long", "    |s = \"{a}\" & _", "        \"{b}\": n = lngCount",
                "End Sub"})},
        {"fields do not nest", lines({"Sub Work()", "    |", "End Sub"}), "    ' { {LONG:Count}\r\n    x = 1",
         lines({"Sub Work()", "    Dim lngCount As Long", "    |' { lngCount", "    x = 1", "End Sub"})},
        // Braces around text that has no field's form are the code's text.
        {"braces around words or a lone brace are text", lines({"Sub Work()", "    |", "End Sub"}),
         "    ' {a note} { see {LONG:Count}\r\n    x = {LONG:Count}",
         lines({"Sub Work()", "    Dim lngCount As Long", "    |' {a note} { see lngCount", "    x = lngCount",
                "End Sub"})},
        {"a field without a type declares a Variant", lines({"Sub Work()", "    |", "End Sub"}), "    {:Item} = 1",
         lines({"Sub Work()", "    Dim Item", "    |Item = 1", "End Sub"})},
        // A Let's arguments are its own, also below the Get of its name.
        {"the value argument of a Property Let",
         lines({"Property Get Item() As Variant", "End Property", "Property Let Item(ByVal value As Variant)", "    |",
                "End Property"}),
         "    {:value} = 1",
         lines({"Property Get Item() As Variant", "End Property", "Property Let Item(ByVal value As Variant)",
                "    |value = 1", "End Property"})},
    };
    for (const auto& c : cases) {
        basErrHandler::reportLogClear();
        EXPECT_EQ(insert(c.code, c.fragment), c.expected) << c.what;
        expectNoReport();
    }
}

// A field nothing fills would go into the code in braces, beside the
// fields that were filled, and the procedure would no longer compile: the
// fragment is refused before anything of it is written, with one message
// that names the field and why.
TEST_F(Fragments, FieldsNothingFillsAreRefused) {
    const std::string code = lines({"Sub Work()", "    |", "End Sub"});
    const struct {
        const char* what;
        std::string fragment;
        std::vector<std::string> said;  // what the one message holds
    } cases[] = {
        {"a type nothing here defines",
         "    x = {LONG:Count}\r\n    Set y = {FOO:bar}",
         {"its field {FOO:bar} cannot be filled", "its type FOO is none that VBA knows in this project"}},
        {"a library the project does not reference",
         "    {EXCEL.RANGE}.Value = {LONG:Count}",
         {"{EXCEL.RANGE}", "its type EXCEL.RANGE is none"}},
        {"an include that was not read",
         "    {INCLUDE outside.txt}\r\n    x = {LONG:Count}",
         {"{INCLUDE outside.txt}", "there is no file C:\\Program Files\\Quorvix\\outside.txt"}},
        {"an include below a file",
         "    {INCLUDE Parts\\missing}",
         {"{INCLUDE Parts\\missing}", "Parts is a file, not a folder"}},
        {"a field in code before a comment", "    x = {FOO} ' {BAR}", {"{FOO}", "FOO"}},
        {"a quote's apostrophe in a field's value is no comment", "    x = {FOO:bar='a'}", {"{FOO:bar='a'}", "FOO"}},
        {"a field without its closing brace",
         "    x = {LONG:Count\r\n    y = {LONG:Count}",
         {"its field {LONG cannot be filled: it has no closing brace on its line"}},
    };
    put(inAddin("Parts"), "a file where a folder was");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        basErrHandler::reportLogClear();
        user.expectMsgBox("The fragment cannot be used: ");
        EXPECT_EQ(insert(code, c.fragment), code);
        ASSERT_FALSE(user.msgBoxes().empty());
        for (const auto& part : c.said)
            EXPECT_NE(user.msgBoxes().back().prompt.find(part), std::string::npos) << user.msgBoxes().back().prompt;
        EXPECT_NE(user.msgBoxes().back().prompt.find("Nothing was written."), std::string::npos);
        expectNoReport();
    }
}

// A comment takes any text: what a fragment has there in braces and nothing
// fills (a note, an include of no file, a brace without its end) stays as
// written, and the rest of the fragment goes in with its fields filled.
TEST_F(Fragments, TextInCommentsStaysAsWritten) {
    const std::string code = lines({"Sub Work()", "    |", "End Sub"});
    const struct {
        const char* what;
        const char* fragment;
        std::string expected;
    } cases[] = {
        {"a note behind code", "    x = 1 ' see {docs}\r\n    y = 2",
         lines({"Sub Work()", "    |x = 1 ' see {docs}", "    y = 2", "End Sub"})},
        {"an include of no file", "    '{INCLUDE Missing.bas}\r\n    x = {LONG:Count}",
         lines(
             {"Sub Work()", "    Dim lngCount As Long", "    |'{INCLUDE Missing.bas}", "    x = lngCount", "End Sub"})},
        {"a brace without its end", "    ' {HANDLEERRORLABEL\r\n    x = 1",
         lines({"Sub Work()", "    |' {HANDLEERRORLABEL", "    x = 1", "End Sub"})},
        {"Rem, continued onto the next line", "    Rem {FOO} _\r\n        {BAR}\r\n    x = 1",
         lines({"Sub Work()", "    |Rem {FOO} _", "        {BAR}", "    x = 1", "End Sub"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        basErrHandler::reportLogClear();
        EXPECT_EQ(insert(code, c.fragment), c.expected);
        EXPECT_TRUE(user.msgBoxes().empty()) << user.msgBoxes().front().prompt;
        expectNoReport();
    }
}

// With "Set Picked Up Name UCASE" a constant's name is upper-cased behind
// its prefix; a name that only begins with the constant tag's letter keeps
// that letter ("count" is no "c" and "ount").
TEST_F(Fragments, UpperCasedConstantNamesKeepTheirFirstLetter) {
    setting(21, true);
    for (const long mode : {1L, 2L}) {
        SCOPED_TRACE(mode);
        setting(46, mode);
        EXPECT_EQ(insert(lines({"Sub Work()", "    |", "End Sub"}), "    x = {LONG:count=10}"),
                  lines({"Sub Work()", "    Const clngCOUNT As Long = 10", "    |x = clngCOUNT", "End Sub"}));
        expectNoReport();
    }
}

// ---------------------------------------------------- into the code pane

// A wrapping fragment with top, middle and bottom parts, fields (one of them a
// constant) and a format string, into a Sub without an error handler.
TEST_F(Fragments, WrappingFragmentIntoPlainProcedure) {
    const std::string code = lines({
        "Option Explicit",
        "",
        "Public Sub ListOrders(ByVal lngCustomer As Long)",
        "    ' Lists the orders of one customer.",
        "    Dim rst As Object",
        "",
        "    Set rst = OrdersOpen(lngCustomer)",
        "    |",
        "    Debug.Print \"done\"",
        "End Sub",
        "",
        "Private Function OrdersOpen(ByVal lngCustomer As Long) As Object",
        "End Function",
    });
    const std::string fragment = lines({
        "    {LONG:Count} = 0",
        "<end_of_top>",
        "    Do While Not rst.EOF",
        "        {LONG:Count} = {LONG:Count} + 1",
        "        {STRING:Name} = rst!Name",
        "        Debug.Print Format$({LONG:Count}, \"{0}\") & \": \" & {STRING:Name}<cursor>",
        "        If {LONG:Count} >= {LONG:Limit=100} Then Exit Do",
        "        rst.MoveNext",
        "    Loop",
        "<begin_of_bottom>",
        "    Debug.Print {LONG:Count} & \" orders\"",
        "",
    });
    const std::string result = insert(code, fragment);
    qvtest::expectGolden(result, "tests/golden/editor/fragment_plain.expected.bas");
    expectNoReport();
}

// The same kind of fragment into a Function with an error handler: the
// declarations go above the On Error line, the top part below it, the bottom
// part after the exit label, before the Exit Function line.
TEST_F(Fragments, WrappingFragmentIntoProcedureWithErrorHandler) {
    const std::string code = lines({
        "Public Function OrderTotal(ByVal lngOrder As Long) As Currency",
        "    Dim rst As Object",
        "    On Error GoTo HandleError",
        "",
        "    Set rst = OrdersOpen(lngOrder)",
        "    |",
        "",
        "HandleExit:",
        "    Exit Function",
        "HandleError:",
        "    MsgBox Err.Description",
        "    Resume HandleExit",
        "End Function",
    });
    const std::string fragment = lines({
        "    {CURRENCY:Total} = 0",
        "<end_of_top>",
        "    Do While Not rst.EOF",
        "        {CURRENCY:Total} = {CURRENCY:Total} + rst!Amount",
        "        rst.MoveNext",
        "    Loop<cursor>",
        "    OrderTotal = {CURRENCY:Total}",
        "<begin_of_bottom>",
        "    If Not rst Is Nothing Then rst.Close",
    });
    const std::string result = insert(code, fragment);
    qvtest::expectGolden(result, "tests/golden/editor/fragment_handler.expected.bas");
    expectNoReport();
}

// An End that shares its line with the procedure's last statement or label
// gets a line of its own, and the bottom part goes above it: inside the
// procedure, below that statement. A part that ends in a line continuation
// would join the line below it: refused, nothing written.
TEST_F(Fragments, TheBottomPartGoesAboveAnEndThatSharesItsLine) {
    const std::string fragment =
        lines({"    Debug.Print \"in\"", "<end_of_top>", "<begin_of_bottom>", "    Debug.Print \"out\""});
    const struct {
        const char* last;
        const char* expected;
    } cases[] = {
        {"    Debug.Print 1: End Sub", "    Debug.Print 1\r\n    Debug.Print \"out\"\r\nEnd Sub\r\n"},
        {"L1: End Sub", "L1:\r\n    Debug.Print \"out\"\r\nEnd Sub\r\n"},
        {": End Sub ' done", "    Debug.Print 1\r\n    Debug.Print \"out\"\r\nEnd Sub ' done\r\n"},
        {"10 End Sub", "10\r\n    Debug.Print \"out\"\r\nEnd Sub\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        const bool lone = std::string(c.last).rfind(": ", 0) == 0;
        const std::string code = lines({"Option Explicit", "", "Public Sub A()", "    |Debug.Print 0",
                                        lone ? "    Debug.Print 1" : "", c.last, "", "Public Sub B()", "End Sub"});
        std::string text = fragment;
        const std::string result = insert(code, text);
        EXPECT_NE(result.find(c.expected), std::string::npos) << result;
        EXPECT_LT(result.find("Public Sub A()"), result.find("Debug.Print \"out\"")) << result;
    }
    for (const char* edge : {"    On Error Resume Next _", "    Debug.Print \"out\" ' last _"}) {
        SCOPED_TRACE(edge);
        const std::string code = lines({"Public Sub A()", "    |Debug.Print 0", "End Sub"});
        auto t = editor(code);
        std::string text = std::string(edge).find("Resume") != std::string::npos
                               ? lines({edge, "<end_of_top>", "<begin_of_bottom>", "    Beep"})
                               : lines({"    Beep", "<end_of_top>", "<begin_of_bottom>", edge});
        user.expectMsgBox("ends in a line continuation");
        EXPECT_FALSE(basGlobal::FragmentToProcedureAdd(text, scanAtCaret()));
        EXPECT_EQ(t.code("Module1"), lines({"Public Sub A()", "    Debug.Print 0", "End Sub"}));
    }
}

TEST_F(Fragments, MiddlePartAtTheCaret) {
    const struct {
        const char* what;
        std::string code;
        std::string fragment;
        std::string expected;
    } cases[] = {
        {"no markers, blank caret line: replaced", lines({"Sub A()", "    x = 1", "    |", "End Sub"}),
         "\r\n    Beep\r\n    Beep\r\n", lines({"Sub A()", "    x = 1", "    |Beep", "    Beep", "End Sub"})},
        {"one line, caret after text: typed at the caret", lines({"Sub A()", "    x = |", "End Sub"}), "Len(s)",
         lines({"Sub A()", "    x = Len(s)|", "End Sub"})},
        {"several lines, caret on text: below the caret line", lines({"Sub A()", "    x = 1|", "End Sub"}),
         "    Beep\r\n    Beep", lines({"Sub A()", "    x = 1|", "    Beep", "    Beep", "End Sub"})},
        // The selection starts in the leading blanks of x = 1: above it.
        {"the caret line is the start of the selection", lines({"Sub A()", "    [[x = 1", "    y = 2]]", "End Sub"}),
         "    Beep\r\n    Beep", lines({"Sub A()", "    Beep", "    Beep", "    [[x = 1", "    y = 2]]", "End Sub"})},
        {"a selection starting behind x = 1: below it", lines({"Sub A()", "    x = 1[[", "    y = 2]]", "End Sub"}),
         "    Beep\r\n    Beep", lines({"Sub A()", "    x = 1[[", "    Beep", "    Beep", "    y = 2]]", "End Sub"})},
        // Several lines go below a continued statement's last line, one line
        // behind a statement's last token too, at its indent.
        {"several lines on a continued statement's first line",
         lines({"Sub A()", "    msg = \"a\" & _|", "        \"b\"", "End Sub"}), "    Beep\r\n    Beep",
         lines({"Sub A()", "    msg = \"a\" & _|", "        \"b\"", "    Beep", "    Beep", "End Sub"})},
        {"one line behind a statement's last token", lines({"Sub A()", "        x = 1|", "End Sub"}), "Beep",
         lines({"Sub A()", "        x = 1|", "        Beep", "End Sub"})},
        {"one line in a comment", lines({"Sub A()", "    x = 1 ' no|te", "End Sub"}), "Beep",
         lines({"Sub A()", "    x = 1 ' no|te", "    Beep", "End Sub"})},
        {"no Exit Function: bottom before End Function", lines({"Function F() As Long", "    F = 1|", "End Function"}),
         "    Screen.MousePointer = 11\r\n<end_of_top>\r\n<begin_of_bottom>\r\n    Screen.MousePointer = 0",
         lines({"Function F() As Long", "    Screen.MousePointer = 11", "    F = 1|", "    Screen.MousePointer = 0",
                "End Function"})},
        {"last Exit Sub on a single-line If: bottom before End Sub",
         lines({"Sub A()", "    |", "    If x Then Exit Sub", "End Sub"}), "<begin_of_bottom>\r\n    Beep",
         lines({"Sub A()", "    |", "    If x Then Exit Sub", "    Beep", "End Sub"})},
        {"markers in another letter case", lines({"Sub A()", "    x = 1|", "    Exit Sub", "End Sub"}),
         "    Top\r\n<END_OF_TOP><Begin_Of_Bottom>\r\n    Bottom",
         lines({"Sub A()", "    Top", "    x = 1|", "    Bottom", "    Exit Sub", "End Sub"})},
        {"caret on the declaration line: top part below it", lines({"Sub A()|", "    x = 1", "End Sub"}),
         "    Top\r\n<end_of_top>", lines({"Sub A()|", "    Top", "    x = 1", "End Sub"})},
        // The part for the caret goes in first; the top part stays above it,
        // at the top of the body, also where the declarations go on below the
        // caret.
        {"caret in a Dim's leading blanks: top part above the caret's part",
         lines({"Sub A()", "    Dim a As Long", "|    Dim b As Long", "    Dim c As Long", "    a = 1", "End Sub"}),
         "    Top\r\n<end_of_top>\r\n    Beep\r\n    Beep",
         lines({"Sub A()", "    Dim a As Long", "    Top", "    Beep", "    Beep", "|    Dim b As Long",
                "    Dim c As Long", "    a = 1", "End Sub"})},
        {"caret behind a Dim: top part right above the caret's part",
         lines({"Sub A()", "    Dim a As Long", "    Dim b As Long|", "    Dim c As Long", "    a = 1", "End Sub"}),
         "    Top\r\n<end_of_top>\r\n    Beep\r\n    Beep\r\n<begin_of_bottom>\r\n    Bottom",
         lines({"Sub A()", "    Dim a As Long", "    Dim b As Long|", "    Top", "    Beep", "    Beep",
                "    Dim c As Long", "    a = 1", "    Bottom", "End Sub"})},
        {"caret on a blank line among the Dims",
         lines({"Sub A()", "    Dim a As Long", "    |", "    Dim c As Long", "    a = 1", "End Sub"}),
         "    Top\r\n<end_of_top>\r\n    Beep\r\n    Beep",
         lines({"Sub A()", "    Dim a As Long", "    Top", "    |Beep", "    Beep", "    Dim c As Long", "    a = 1",
                "End Sub"})},
        {"one line into a Dim's line: top part above that statement",
         lines({"Sub A()", "    Dim a As Long: |", "    Dim c As Long", "    a = 1", "End Sub"}),
         "    Top\r\n<end_of_top>\r\nBeep",
         lines({"Sub A()", "    Top", "    Dim a As Long: Beep |", "    Dim c As Long", "    a = 1", "End Sub"})},
        // On the End line's leading blanks the part for the caret ends the
        // body; the bottom part still goes right before the exit.
        {"caret in the End line's leading blanks: the caret's part above the bottom part",
         lines({"Sub A()", "    x = 1", "|End Sub"}), "    Beep\r\n    Beep\r\n<begin_of_bottom>\r\n    Bottom",
         lines({"Sub A()", "    x = 1", "    Beep", "    Beep", "    Bottom", "|End Sub"})},
    };
    for (const auto& c : cases) {
        basErrHandler::reportLogClear();
        EXPECT_EQ(insert(c.code, c.fragment), c.expected) << c.what;
        expectNoReport();
    }
}

TEST_F(Fragments, NothingIsWrittenOutsideAProcedureOrWithoutAScanner) {
    const std::string code = lines({"Option Explicit|", "", "Sub A()", "    x = 1", "End Sub"});
    auto t = editor(code);
    std::string fragment = "{LONG:Count} = 1\r\n<end_of_top>\r\nBeep\r\n<begin_of_bottom>\r\nBeep";
    basGlobal::FragmentToProcedureAdd(fragment, nullptr);
    EXPECT_EQ(t.codeWithSelection("Module1"), code);
    basGlobal::FragmentToProcedureAdd(fragment, scanAtCaret());
    EXPECT_EQ(t.codeWithSelection("Module1"), code);
    expectNoReport();
}

// Whatever writes a fragment into a procedure (the Fragment Builder, Add
// Error Handling): a statement only the module level takes, or a label the
// procedure has already, would not compile there. Said, and nothing is
// written.
TEST_F(Fragments, NoModuleStatementNorSecondLabelGoesIntoAProcedure) {
    const struct {
        const char* fragment;
        const char* said;
    } cases[] = {
        {"Private mlngCount As Long\r\n", "\"Private mlngCount As Long\" stands only outside every procedure"},
        {"#If VBA7 Then\r\nPrivate Declare PtrSafe Sub Sleep Lib \"kernel32\" (ByVal n As Long)\r\n#End If\r\n",
         "\"Private Declare PtrSafe Sub Sleep Lib \"kernel32\" (ByVal n As Long)\" stands only outside every "
         "procedure"},
        {"On Error GoTo HandleError\r\n<end_of_top>\r\n<begin_of_bottom>\r\nHandleExit:\r\n    Exit Sub\r\n"
         "HandleError:\r\n    Resume HandleExit\r\n",
         "The procedure \"A\" has the label \"HandleExit:\" already, which the fragment would add again."},
        {"10 Beep\r\n", "The procedure \"A\" has the line number 10 already"},
    };
    const std::string code = lines({"Sub A()", "    On Error GoTo HandleError", "10  x = 1", "    |",
                                    "HandleExit:", "    Exit Sub", "HandleError:", "    Resume HandleExit", "End Sub"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fragment);
        auto t = editor(code);
        std::string fragment = c.fragment;
        user.expectMsgBox(c.said);
        EXPECT_FALSE(basGlobal::FragmentToProcedureAdd(fragment, scanAtCaret()));
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_EQ(t.codeWithSelection("Module1"), code);
        expectNoReport();
    }
}

// ------------------------------------------------ into procedure text

TEST_F(Fragments, FragmentToTextOfProcedureAdd) {
    const struct {
        const char* what;
        std::string procText;
        std::string kind;
        std::string fragment;
        std::string expected;
    } cases[] = {
        {"top and bottom around the body, bottom before the Exit Sub",
         lines({"Sub Work()", "    Dim i As Long", "    i = 1", "    Exit Sub", "End Sub"}), "Sub",
         "    A = 1\r\n<begin_of_bottom>\r\n    B = 2\r\n",
         lines({"Sub Work()", "    Dim i As Long", "    A = 1", "    i = 1", "    B = 2", "    Exit Sub", "End Sub",
                ""})},
        {"an error handler into a new procedure",
         lines({"Sub Work()", "    Const cstrProcedure = \"Work\"", "", "End Sub", ""}), "Sub",
         lines({"    On Error GoTo HandleError", "<end_of_top>", "<begin_of_bottom>", "HandleExit:", "    Exit Sub",
                "HandleError:", "    MsgBox Err.Description", "    Resume HandleExit", ""}),
         lines({"Sub Work()", "    Const cstrProcedure = \"Work\"", "    On Error GoTo HandleError", "", "HandleExit:",
                "    Exit Sub", "HandleError:", "    MsgBox Err.Description", "    Resume HandleExit", "End Sub", ""})},
        {"a return line before the exit label",
         lines({"Function Work()", "    On Error GoTo HandleError", "", "HandleExit:", "    Exit Function",
                "HandleError:", "    Resume HandleExit", "End Function"}),
         "Function", "<BeforeHandleExitLabel>    Work = Empty\r\n",
         lines({"Function Work()", "    On Error GoTo HandleError", "", "", "    Work = Empty",
                "HandleExit:", "    Exit Function", "HandleError:", "    Resume HandleExit", "End Function", ""})},
        {"before the exit label and a bottom part",
         lines({"Function Work()", "    On Error GoTo HandleError", "    Work = 1", "HandleExit:", "    Exit Function",
                "HandleError:", "    Resume HandleExit", "End Function"}),
         "Function", "    Top\r\n<BeforeHandleExitLabel>\r\n    Before\r\n<begin_of_bottom>\r\n    Bottom\r\n",
         lines({"Function Work()", "    On Error GoTo HandleError", "    Top", "    Work = 1", "    Before", "",
                "HandleExit:", "    Bottom", "    Exit Function", "HandleError:", "    Resume HandleExit",
                "End Function", ""})},
        {"no exit label: the part after the marker becomes the bottom part",
         lines({"Function Work() As Object", "    Set Work = New Collection", "End Function"}), "Function",
         "<BeforeHandleExitLabel>    Set Work = Nothing\r\n",
         lines({"Function Work() As Object", "", "    Set Work = New Collection", "    Set Work = Nothing",
                "End Function", ""})},
        {"hourglass in a Function without Exit Function", lines({"Function F() As Long", "", "End Function", ""}),
         "Function", "    Screen.MousePointer = 11\r\n<end_of_top><begin_of_bottom>    Screen.MousePointer = 0\r\n",
         lines({"Function F() As Long", "    Screen.MousePointer = 11", "", "    Screen.MousePointer = 0",
                "End Function", ""})},
        {"a fragment without a final line break keeps the next line apart", lines({"Sub A()", "    x = 1", "End Sub"}),
         "Sub", "    Beep", lines({"Sub A()", "    Beep", "    x = 1", "End Sub", ""})},
        {"the label named in an opening comment is not the label line",
         lines({"Sub A()", "'   Leaves through HandleExit", "    x = 1", "End Sub"}), "Sub",
         "<BeforeHandleExitLabel>    Beep\r\n",
         lines({"Sub A()", "'   Leaves through HandleExit", "", "    x = 1", "    Beep", "End Sub", ""})},
        {"line breaks around the procedure text",
         "\r\n" + lines({"Sub A()", "    Dim x", "    x = 1", "End Sub"}) + "\r\n\r\n", "Sub",
         "    Top\r\n<end_of_top>", lines({"Sub A()", "    Dim x", "    Top", "    x = 1", "End Sub", ""})},
    };
    for (const auto& c : cases) {
        basErrHandler::reportLogClear();
        std::string fragment = c.fragment, text = c.procText;
        basGlobal::FragmentToTextOfProcedureAdd(fragment, text, c.kind);
        EXPECT_EQ(text, c.expected) << c.what;
        qvtest::expectBlocksClosed(text);
        expectNoReport();
    }
    std::string empty, text = "Sub A()\r\nEnd Sub";
    basGlobal::FragmentToTextOfProcedureAdd(empty, text, "Sub");
    EXPECT_EQ(text, "Sub A()\r\nEnd Sub");
}

// ------------------------------------------------------------ indenting

TEST_F(Fragments, IndentAddToFragment) {
    const struct {
        std::string text;
        short width;
        std::string expected;
    } cases[] = {
        {"a\r\nb\r\nc\r\n", 4, "    a\r\n    b\r\n    c"},
        {"a\r\n\r\nb", 2, "  a\r\n  \r\n  b"},
        {"x", 0, "x"},
        {"", 4, ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        basGlobal::IndentAddToFragment(text, c.width);
        EXPECT_EQ(text, c.expected) << c.text;
    }
    expectNoReport();

    auto t = editor(lines({"Sub A()", "        x = 1", "        |", "End Sub"}));
    std::string text = "If x Then\r\n    Beep\r\nEnd If\r\n";
    basGlobal::IndentAddToFragment(text, -1);
    EXPECT_EQ(text, "        If x Then\r\n            Beep\r\n        End If");

    text = "x";
    basGlobal::IndentAddToFragment(text, -2);
    EXPECT_EQ(text, "x");
    EXPECT_EQ(basErrHandler::reportLog().size(), 1u);
}

// ------------------------------------------------- folders and references

TEST_F(Fragments, FragmentPathReferencesPresent) {
    const std::string ini = inAddin("qrnrefra.ini");
    const std::string fragments = modCodeFolders::FragmentsFolder();
    auto& refs = basGlobal::symbolTables().gLibRefs;
    refs = std::make_shared<TextList>();
    refs->Add("VBA", "VBA");
    refs->Add("Excel", "Excel");

    // No references file: no folder needs a reference.
    std::string path = fragments + "\\Word\\Tables.bas";
    EXPECT_TRUE(basGlobal::FragmentPathReferencesPresent(path));
    EXPECT_EQ(path, "Word\\Tables.bas");

    put(ini, "[fragments/reference]\r\n# folders of the host libraries\r\nExcel Ranges=Excel\r\nWord=Word\r\n");
    const struct {
        std::string path;
        bool present;
        std::string relative;
    } cases[] = {
        {fragments, true, ""},
        {fragments + "\\", true, "\\"},
        {fragments + "\\Excel Ranges\\Sum.bas", true, "Excel Ranges\\Sum.bas"},
        {fragments + "\\Word\\Tables", false, "Word\\Tables"},
        {fragments + "\\General\\word\\Tables.bas", false, "General\\word\\Tables.bas"},
        {vb::UCase(fragments) + "\\Strings\\Trim.bas", true, "Strings\\Trim.bas"},
        {"Word\\", false, "Word"},
        // Beside the fragments folder, not inside it: the path stays whole.
        {fragments + "Old\\Sum.bas", true, fragments + "Old\\Sum.bas"},
    };
    for (const auto& c : cases) {
        std::string p = c.path;
        EXPECT_EQ(basGlobal::FragmentPathReferencesPresent(p), c.present) << c.path;
        EXPECT_EQ(p, c.relative) << c.path;
    }

    // Before the symbol tables are built no reference counts as present.
    refs.reset();
    path = fragments + "\\Excel Ranges";
    EXPECT_FALSE(basGlobal::FragmentPathReferencesPresent(path));
    expectNoReport();
}

}  // namespace
