// The declared-element records and the catalogue records parsed from text.

#include <gtest/gtest.h>

#include "platform/core/Machine.h"
#include "src/model/Vx_ProcArguments.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/clsVariable.h"
#include "src/model/colEnums.h"
#include "tests/model/ModelTestSupport.h"

using namespace quorvix;

namespace {

TEST(clsVariable, ParsesDeclarationTexts) {
    platform::Machine m;
    const struct {
        const char *text, *name, *type;
        bool isArray;
        const char* bounds;
    } cases[] = {
        {"i As Integer", "i", "Integer", false, ""},
        {"arr(1 To 10) As String", "arr", "String", true, "(1 To 10)"},
        {"buf() As Byte", "buf", "Byte", true, ""},
        {"s$", "s", "String", false, ""},
        {"n&(5)", "n", "Long", true, "(5)"},
        {"v", "v", "Variant", false, ""},
        {"n As Long ' counter", "n", "Long", false, ""},
        {"col As New Collection", "col", "New Collection", false, ""},
        {"f As String * 10", "f", "String * 10", false, ""},
        {"grid(1 To 3, 1 To 4) As Double", "grid", "Double", true, "(1 To 3, 1 To 4)"},
        {"open(", "open", "Variant", true, ""},
    };
    for (const auto& c : cases) {
        clsVariable v;
        v.init(c.text);
        EXPECT_EQ(v.Name(), c.name) << c.text;
        EXPECT_EQ(v.Type_(), c.type) << c.text;
        EXPECT_EQ(v.IsArray(), c.isArray) << c.text;
        EXPECT_EQ(v.Bounds(), c.bounds) << c.text;
    }
    // A text without a name is left unread, without a report.
    clsVariable unnamed;
    unnamed.init("(1) As Long");
    EXPECT_EQ(unnamed.Name(), "");
    qvtest::expectNoReport();
}

TEST(clsConstant, ParsesNameTypeAndValue) {
    platform::Machine m;
    const struct {
        const char *text, *name, *type, *value;
    } cases[] = {
        {"MAX_ROWS As Long = 100", "MAX_ROWS", "Long", "100"},
        {"PI = 3.14159 ' circle", "PI", "Variant", "3.14159"},
        {"TITLE$ = \"Report\" & \"s\"", "TITLE", "String", "\"Report\""},
        {"MSG = \"it's\" ' note", "MSG", "Variant", "\"it's\""},
        {"SEP As String = \"a, b\"", "SEP", "String", "\"a, b\""},
        {"N As Long =5", "N", "Long", "5"},
        {"Q = \"say \"\"hi\"\"\" & x", "Q", "Variant", "\"say \"\"hi\"\"\""},
        {"BARE", "BARE", "Variant", ""},
        {"E As Integer", "E", "Integer", ""},
    };
    for (const auto& c : cases) {
        clsConstant k;
        k.init(c.text);
        EXPECT_EQ(k.Name(), c.name) << c.text;
        EXPECT_EQ(k.Type_(), c.type) << c.text;
        EXPECT_EQ(k.Value(), c.value) << c.text;
    }
    clsConstant member;
    member.EnumName("Colors");
    EXPECT_TRUE(member.EnumMember());
    member.EnumName("");
    EXPECT_FALSE(member.EnumMember());
}

TEST(Vx_ProcArgument, ParsesArgumentTexts) {
    const struct {
        const char* text;
        bool optional, byVal;
        const char* passedBy;
        bool paramArray;
        const char* name;
        bool isArray;
        const char *type, *defaultValue;
    } cases[] = {
        {"Optional ByVal nCount As Long = 10", true, true, "ByVal", false, "nCount", false, "Long", "10"},
        {"ParamArray vItems() As Variant", false, false, "ByRef", true, "vItems", true, "Variant", ""},
        {"sText", false, false, "ByRef", false, "sText", false, "Variant", ""},
        {"ByRef x As Long", false, false, "ByRef", false, "x", false, "Long", ""},
        {"x As Long", false, false, "ByRef", false, "x", false, "Long", ""},
        {"x As Long =5", false, false, "ByRef", false, "x", false, "Long", "5"},
        {"x As Long =", false, false, "ByRef", false, "x", false, "Long", ""},
        {"Optional s As String = \"a, b\"", true, false, "ByRef", false, "s", false, "String", "\"a, b\""},
        {"Optional v = Empty", true, false, "ByRef", false, "v", false, "Variant", "Empty"},
        {"arr() As Long", false, false, "ByRef", false, "arr", true, "Long", ""},
        {"ByVal s$", false, true, "ByVal", false, "s", false, "String", ""},
        {"Optional ByVal n% = 3", true, true, "ByVal", false, "n", false, "Integer", "3"},
        {"x", false, false, "ByRef", false, "x", false, "Variant", ""},
        // The words in any letter case, as whole words; VBA's types as the
        // editor writes them.
        {"optional byval nCount as long = 10", true, true, "ByVal", false, "nCount", false, "Long", "10"},
        {"Paramarray v() as variant", false, false, "ByRef", true, "v", true, "Variant", ""},
        {"PARAMARRAY V() AS VARIANT", false, false, "ByRef", true, "V", true, "Variant", ""},
        {"byref c as collection", false, false, "ByRef", false, "c", false, "Collection", ""},
        {"byval r as excel.range", false, true, "ByVal", false, "r", false, "excel.range", ""},
        {"Optionality As Long", false, false, "ByRef", false, "Optionality", false, "Long", ""},
        {"ByValue As Long", false, false, "ByRef", false, "ByValue", false, "Long", ""},
        {"ParamArrays() As Variant", false, false, "ByRef", false, "ParamArrays", true, "Variant", ""},
    };
    for (const auto& c : cases) {
        Vx_ProcArgument a;
        a.init(c.text);
        EXPECT_EQ(a.ArgDef(), c.text);
        EXPECT_EQ(a.IsOptional(), c.optional) << c.text;
        EXPECT_EQ(a.IsPassedByVal(), c.byVal) << c.text;
        EXPECT_EQ(a.PassedBy(), c.passedBy) << c.text;
        EXPECT_EQ(a.IsParamArray(), c.paramArray) << c.text;
        EXPECT_EQ(a.Name(), c.name) << c.text;
        EXPECT_EQ(a.IsArray(), c.isArray) << c.text;
        EXPECT_EQ(a.Type_(), c.type) << c.text;
        EXPECT_EQ(a.DefaultValue(), c.defaultValue) << c.text;
    }
}

TEST(Vx_ProcArguments, ReadsTheListBetweenTheOuterBrackets) {
    const struct {
        const char *definition, *stringOfArguments, *shortString;
        long count;
    } cases[] = {
        {"Sub f(x)", "x", "x", 1},
        {"Sub f()", "", "", 0},
        {"Sub f", "", "", 0},
        {"Function F(a As Long, Optional b As String = \"x, (y)\") As Long",
         "a As Long, Optional b As String = \"x, (y)\"", "a, [b]", 2},
        {"Function Items(n As Long) As String()", "n As Long", "n", 1},
        {"Sub S(a, b) ' see (c, d)", "a, b", "a, b", 2},
        {"Sub M(arr() As Long, ParamArray rest())", "arr() As Long, ParamArray rest()", "arr, rest", 2},
        {"Declare Function GetDC Lib \"user32\" (ByVal hwnd As Long) As Long", "ByVal hwnd As Long", "hwnd", 1},
    };
    for (const auto& c : cases) {
        Vx_ProcArguments args;
        args.init(c.definition);
        EXPECT_EQ(args.StringOfArguments, c.stringOfArguments) << c.definition;
        EXPECT_EQ(args.ShortStringOfArguments, c.shortString) << c.definition;
        EXPECT_EQ(args.Count(), c.count) << c.definition;
    }
    Vx_ProcArguments twice;
    EXPECT_THROW(twice.init("Sub f(a, a)"), vb::Error);
}

TEST(Vx_ProcDef, Init2ReadsDefinitionsOfCodeText) {
    platform::Machine m;
    const struct {
        const char* code;
        const char *name, *oneLine;
        long defLines;
        bool isFunction, isPublic, isStatic;
        const char* returnType;
    } cases[] = {
        {"Public Function Total$(a As Long)\r\nEnd Function", "Total", "Public Function Total$(a As Long)", 1, true,
         true, false, "String"},
        {"Function F() As Long\r\nEnd Function", "F", "Function F() As Long", 1, true, true, false, "Long"},
        {"Private Sub A(x As Long, _\r\n    y As Long, _\r\n    z As Long)\r\nEnd Sub", "A",
         "Private Sub A(x As Long,y As Long,z As Long)", 3, false, false, false, ""},
        {"Static Function F()\r\nEnd Function", "F", "Static Function F()", 1, true, false, true, ""},
        {"Friend Sub S()\r\nEnd Sub", "S", "Friend Sub S()", 1, false, true, false, ""},
        {"Private Static Sub P()\r\nEnd Sub", "P", "Private Static Sub P()", 1, false, false, false, ""},
        // The kind is the declaration's word, not a word of its comment.
        {"Sub N(x) ' a Function of sorts\r\nEnd Sub", "N", "Sub N(x) ' a Function of sorts", 1, false, true, false, ""},
        {"Function G(): G = 1: End Function", "G", "Function G()", 1, true, true, false, ""},
    };
    for (const auto& c : cases) {
        Vx_ProcDef d;
        d.Init2(c.code, "basLib");
        EXPECT_EQ(d.Name(), c.name) << c.code;
        EXPECT_EQ(d.OneLineProcDef(), c.oneLine) << c.code;
        EXPECT_EQ(d.ProcDefCountOfLines(), c.defLines) << c.code;
        EXPECT_EQ(d.ProcIsFunction(), c.isFunction) << c.code;
        EXPECT_EQ(d.ProcIsPublic(), c.isPublic) << c.code;
        EXPECT_EQ(d.ProcIsStatic(), c.isStatic) << c.code;
        EXPECT_EQ(d.ProcReturnType(), c.returnType) << c.code;
        EXPECT_EQ(d.Project(), "Library");
        EXPECT_EQ(d.GroupName(), "basLib");
        EXPECT_TRUE(d.IsLibraryProcedure());
    }
    Vx_ProcDef continued;
    continued.Init2("Sub A(x As Long, _\r\n  y As Long, _\r\n  z As Long)\r\nEnd Sub", "basLib");
    EXPECT_EQ(continued.ProcDef(), "Sub A(x As Long, _\r\n  y As Long, _\r\n  z As Long)");
    EXPECT_EQ(continued.ProcArguments()->ShortStringOfArguments, "x, y, z");
    // Arguments the editor would not compile keep the record (the first one stays).
    Vx_ProcDef doubled;
    doubled.Init2("Sub D(a, a)\r\nEnd Sub", "basLib");
    EXPECT_EQ(doubled.Name(), "D");
    EXPECT_EQ(doubled.ProcArguments()->Count(), 1);
    qvtest::expectNoReport();
}

TEST(EnumRecords, FirstOfANameStaysAndItemsIsLive) {
    auto lib1 = std::make_shared<clsEnum>();
    lib1->Name("Align");
    lib1->Project("LibOne");
    auto lib2 = std::make_shared<clsEnum>();
    lib2->Name("align");
    lib2->Project("LibTwo");
    auto other = std::make_shared<clsEnum>();
    other->Name("Border");
    colEnums all;
    all.Add(lib1, lib1->Name());
    EXPECT_NO_THROW(all.Add(lib2, lib2->Name()));
    all.Add(other, other->Name());
    ASSERT_EQ(all.Count(), 2);
    EXPECT_EQ(all.Item("ALIGN")->Project(), "LibOne");
    std::vector<std::string> order;
    for (const auto& e : all) order.push_back(e->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"Align", "Border"}));

    auto member = std::make_shared<clsConstant>();
    member->Name("alLeft");
    lib1->Add(member, "Align.alLeft");
    EXPECT_EQ(lib1->Items().Count(), 1);
    EXPECT_EQ(lib1->Items().Item(1), member);
    EXPECT_THROW(lib1->Add(member, "align.ALLEFT"), vb::Error);
}

}  // namespace
