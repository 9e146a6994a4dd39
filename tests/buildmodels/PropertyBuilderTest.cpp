// The property builder model: the member variable's name, the property
// procedures by kind of type and with their options (pinned by golden
// files), and writing a property with its member variable into a module.

#include <gtest/gtest.h>

#include <string>

#include "platform/vb/Strings.h"
#include "src/buildmodels/basGlobal_propcode.h"
#include "src/buildmodels/clsProperty.h"
#include "src/buildmodels/colProperties.h"
#include "tests/buildmodels/BuilderTestSupport.h"
#include "tests/model/ModelTestSupport.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/Golden.h"
#include "tests/support/ui/ScriptedUser.h"

using namespace quorvix;

namespace {

class PropertyBuilder : public qvtest::BuilderTest {};

struct PropertyOptions {
    const char* golden = "";
    std::string name = {}, type = {};
    long category = 0;  // DataType2
    std::string scope = {};
    bool get = true, set = true;
    bool isStatic = false, header = false, nameConst = false, moduleConst = false, handler = false, hourglass = false;
};

std::shared_ptr<clsProperty> propertyOf(const PropertyOptions& o) {
    auto p = std::make_shared<clsProperty>();
    p->Name(o.name);
    p->datatype(o.type);
    p->DataType2(o.category);
    p->AccessibleType(o.scope);
    p->GetPart(o.get);
    p->SetPart(o.set);
    p->IsStatic(o.isStatic);
    p->IncludeHeader(o.header);
    p->Description("The order's caption.");
    p->ProcedureNameConstant(o.nameConst);
    p->ModuleNameConstant(o.moduleConst);
    p->IncludeErrorHandler(o.handler);
    p->ErrorHandler(qvtest::kErrorHandler);
    p->IncludeHourglass(o.hourglass);
    p->ModuleName("clsOrder");
    return p;
}

TEST_F(PropertyBuilder, MemberVariableName) {
    const struct {
        const char* type;
        const char* name;
        const char* member;
    } cases[] = {
        {"String", "Caption", "mstrCaption"},
        {"String", "strCaption", "mstrCaption"},  // the name already carries the type's prefix
        {"String", "sCaption", "msCaption"},      // any of the type's prefixes counts
        {"Long", "strTotal", "mlngstrTotal"},     // another type's prefix does not
        {"OrderStatus", "Status", "mvarStatus"},  // a type without prefixes
        {"", "Tag", "mvarTag"},
    };
    clsProperty p;
    for (const auto& c : cases) EXPECT_EQ(p.PrivPropVarName(c.type, c.name), c.member) << c.type << " " << c.name;

    // The scope prefix is setting 11, read at each call.
    basGlobal::globals().gSettings[11] = vb::Variant(std::string("m_"));
    EXPECT_EQ(p.PrivPropVarName("Long", "Total"), "m_lngTotal");
}

TEST_F(PropertyBuilder, PropertyProcedures) {
    const PropertyOptions cases[] = {
        // Long Total, Get and Let, no scope and no options.
        {.golden = "prop_simple_long", .name = "Total", .type = "Long", .category = 3},
        {.golden = "prop_object_collection",
         .name = "Lines",
         .type = "Collection",
         .category = 10009,
         .scope = "Public"},
        {.golden = "prop_variant_notype", .name = "Tag", .scope = "Public"},
        // An enumeration is written like a simple type: no Set, no IsObject test.
        {.golden = "prop_enum", .name = "Status", .type = "OrderStatus", .category = 10003, .scope = "Public"},
        {.golden = "prop_string_all_options",
         .name = "Caption",
         .type = "String",
         .category = 8,
         .scope = "Public",
         .isStatic = true,
         .header = true,
         .nameConst = true,
         .moduleConst = true,
         .handler = true,
         .hourglass = true},
        // One error handler per procedure: three for a Variant.
        {.golden = "prop_variant_errorhandlers", .name = "Value", .type = "Variant", .category = 12, .handler = true},
        {.golden = "prop_object_get_only_static",
         .name = "Parent",
         .type = "clsOrders",
         .category = 10009,
         .set = false,
         .isStatic = true},
    };
    host("Access");
    for (const auto& o : cases) {
        SCOPED_TRACE(o.golden);
        auto t = qvtest::TestVbe().withClassModule("clsOrder", "Option Explicit");
        qvtest::connect(t);
        auto p = propertyOf(o);
        const std::string code = p->PropertyProceduresCodeCreate(p->GetPart(), p->SetPart());
        qvtest::expectBlocksClosed(code);
        qvtest::expectGolden(code, std::string("tests/golden/buildmodels/") + o.golden + ".expected.bas");
    }
    qvtest::expectNoReport();
}

TEST_F(PropertyBuilder, KindOfTypeDecidesTheProcedures) {
    const struct {
        const char* type;
        long category;
        bool get, set;
        const char* declarations;  // the Property lines, one per procedure
    } cases[] = {
        // Type names are compared exactly: "string" is not String.
        {"string", 8, true, true, "Property Get X() As string|Property Set X(rData As string)|"},
        {"Date", 7, false, true, "Property Let X(rData As Date)|"},
        {"Recordset", 10009, true, false, "Property Get X() As Recordset|"},
        {"Point", 10004, true, true, "Property Get X() As Point|Property Let X(rData As Point)|"},
        {"", 0, false, true, "Property Let X(rData)|Property Set X(rData)|"},
        {"Long", 3, false, false, ""},
    };
    for (const auto& c : cases) {
        clsProperty p;
        p.Name("X");
        p.datatype(c.type);
        p.DataType2(c.category);
        const std::string code = p.PropertyProceduresCodeCreate(c.get, c.set);
        std::string declarations;
        for (const auto& line : vb::Split(code, "\r\n"))
            if (line.rfind("Property ", 0) == 0) declarations += line + "|";
        EXPECT_EQ(declarations, c.declarations) << c.type;
    }
}

TEST_F(PropertyBuilder, PropertyListKeepsTheFirstOfAName) {
    colProperties list;
    auto a = std::make_shared<clsProperty>(), b = std::make_shared<clsProperty>();
    a->Name("Caption");
    b->Name("CAPTION");
    list.Add(a);
    list.Add(b);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item("caption"), a);
    EXPECT_EQ(a->ID(), "Caption");
    EXPECT_TRUE(a->GetPart() && a->SetPart());  // a new property wants both parts
}

// ---- writing a property into a module ---------------------------------------

const char* const kClass =
    "Option Explicit\r\n"
    "Private mlngCount As Long\r\n"
    "\r\n"
    "Public Sub Clear()\r\n"
    "    mlngCount = 0\r\n"
    "End Sub\r\n"
    "%\r\n"
    "' Adds one.\r\n"
    "Public Sub Increment()\r\n"
    "    mlngCount = mlngCount + 1\r\n"
    "End Sub";

TEST_F(PropertyBuilder, WrittenWithItsMemberVariable) {
    const struct {
        const char* golden;
        const char* caret;  // put in place of "%"
        bool appendAtEnd;
        bool get;
    } cases[] = {
        {"prop_write_at_end", "|", true, true},
        // On the blank line above a procedure: the procedures go below the caret line.
        {"prop_write_above_procedure", "|", false, true},
        // A selection over the blank and the comment line: below its start line
        // with the Get part, below its end line without it.
        {"prop_write_selection_get", "[[\r\n' Adds one.]]", false, true},
        {"prop_write_selection_let", "[[\r\n' Adds one.]]", false, false},
        // The caret inside a procedure's body: one block after the declarations.
        {"prop_write_block", "", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        std::string code = kClass;
        std::string caret = c.caret;
        if (caret.rfind("[[", 0) == 0)
            code.replace(code.find("%\r\n' Adds one."), 14, caret);
        else
            code.replace(code.find('%'), 1, caret);
        if (caret.empty()) code.replace(code.find("= 0"), 3, "= 0|");
        auto t = qvtest::TestVbe().withClassModule("clsOrder", code);
        qvtest::connect(t);
        PropertyOptions o{.name = "Total", .type = "Long", .category = 3, .scope = "Public", .get = c.get};
        EXPECT_TRUE(basGlobal::BuildPropCodeLines(propertyOf(o), c.appendAtEnd));
        const std::string text = t.code("clsOrder");
        qvtest::expectBlocksClosed(text);
        qvtest::expectGolden(text, std::string("tests/golden/buildmodels/") + c.golden + ".expected.bas");
    }
    qvtest::expectNoReport();
}

// The member variable a property makes may be declared in its module
// already: as a variable of the property's type it serves as it stands (a
// second declaration would not compile); as anything else the property is
// refused, said in words, and nothing is written.
TEST_F(PropertyBuilder, AMemberVariableTheModuleHasServesOrRefusesTheProperty) {
    const struct {
        const char* declaration;
        const char* takenAs;  // "" when it serves
    } cases[] = {
        {"Private mlngTotal As Long", ""},
        {"Dim mlngTotal As long", ""},
        {"Public x As String, mlngTotal As Long", ""},
        {"Private mlngTotal&", ""},
        {"Private mlngTotal As String", "a String variable"},
        {"Private mlngTotal", "a Variant variable"},
        {"Private mlngTotal(1 To 3) As Long", "an array"},
        {"Private Const mlngTotal As Long = 1", "a constant"},
        {"Private Declare PtrSafe Function mlngTotal Lib \"kernel32\" () As Long",
         "a procedure or another declaration"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declaration);
        const std::string before = std::string("Option Explicit\r\n") + c.declaration + "\r\n|";
        auto t = qvtest::TestVbe().withClassModule("clsOrder", before);
        qvtest::connect(t);
        auto p = propertyOf({.name = "Total", .type = "Long", .category = 3, .scope = "Public"});
        ScriptedUser user;
        EXPECT_EQ(basGlobal::PropMemberTakenAs(*p, "clsOrder"), c.takenAs);
        if (std::string(c.takenAs).empty()) {
            EXPECT_TRUE(basGlobal::BuildPropCodeLines(p, true));
            const std::string text = t.code("clsOrder");
            // The module's own declaration and nothing else above the procedures.
            const std::string head = text.substr(0, text.find("Public Property Get Total"));
            EXPECT_EQ(head.find("mlngTotal"), head.rfind("mlngTotal")) << text;
            EXPECT_NE(text.find("    mlngTotal = rData\r\n"), std::string::npos) << text;
            qvtest::expectBlocksClosed(text);
        } else {
            user.expectMsgBox(std::string("The member variable mlngTotal of property Total is declared in "
                                          "module clsOrder already, as ") +
                              c.takenAs + ".");
            EXPECT_FALSE(basGlobal::BuildPropCodeLines(p, true));
            EXPECT_EQ(t.code("clsOrder"), vb::Replace(before, "|", ""));
        }
    }
    qvtest::expectNoReport();
}

TEST_F(PropertyBuilder, WritingIntoAMissingModuleIsReported) {
    auto t = qvtest::TestVbe().withClassModule("clsOrder", "Option Explicit|");
    qvtest::connect(t);
    auto p = propertyOf({.name = "Total", .type = "Long", .category = 3});
    p->ModuleName("clsMissing");
    EXPECT_FALSE(basGlobal::BuildPropCodeLines(p, true));
    ASSERT_EQ(basErrHandler::reportLog().size(), 1u);
    EXPECT_NE(basErrHandler::reportLog()[0].find("basGlobal.BuildPropCodeLines"), std::string::npos);
    EXPECT_EQ(t.code("clsOrder"), "Option Explicit");
}

}  // namespace
