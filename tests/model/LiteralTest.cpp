// Value literals: what a value typed as plain text becomes in VBA code, the
// check of a value against a data type, and the literals of library default
// values (the type-library scanner writes them the same way).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Machine.h"
#include "platform/vb/App.h"
#include "platform/vb/DateTime.h"
#include "src/base/basGlobal.h"
#include "src/model/Vx_ProcArguments.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/Vx_ProcDefs.h"
#include "src/model/basGlobal_literal.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/colEnums.h"
#include "tests/support/TestVbe.h"

using namespace quorvix;

namespace {

std::shared_ptr<clsConstant> constant(const std::string& name, const std::string& type) {
    auto c = std::make_shared<clsConstant>();
    c->Name(name);
    c->Type_(type);
    return c;
}

class Literal : public ::testing::Test {
protected:
    platform::Machine machine;
};

TEST_F(Literal, LiteralFormatByType) {
    struct Case {
        const char* value;
        const char* type;
        const char* literal;
    } cases[] = {
        // Numbers stay numbers for other types; a String's value that reads
        // as a number is still text (bare, "007" would hold "7").
        {"12", "Long", "12"},
        {"-3.5", "Date", "-3.5"},
        {"12", "String", "\"12\""},
        {"007", "String", "\"007\""},
        {"&H10", "String", "\"&H10\""},
        {"1.50", "String", "\"1.50\""},
        {"1e3", "String", "\"1e3\""},
        {"+5", "String", "\"+5\""},
        {"007", "Long", "007"},
        {"&H10", "Integer", "&H10"},
        // Strings are quoted once; inner quotes are doubled.
        {"Hello", "String", "\"Hello\""},
        {"", "String", "\"\""},
        {"\"Hello\"", "String", "\"Hello\""},
        {"say \"hi\" now", "String", "\"say \"\"hi\"\" now\""},
        {"\"", "String", "\"\"\"\""},
        // Type names are compared exactly.
        {"Hello", "string", "Hello"},
        // Dates get number signs once; a non-date is left alone.
        {"1/31/2026", "Date", "#1/31/2026#"},
        {"#1/31/2026#", "Date", "#1/31/2026#"},
        {"tomorrow", "Date", "tomorrow"},
        // An empty value of any other type is 0.
        {"", "Long", "0"},
        {"", "Date", "0"},
        {"vbRed", "Long", "vbRed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(basGlobal::LiteralFormat(c.value, c.type), c.literal) << c.value << " / " << c.type;
}

TEST_F(Literal, DefaultValueCodeByTypeCode) {
    struct Case {
        vb::Variant value;
        long typeCode;
        const char* literal;
    } cases[] = {
        // Strings: VBA's constants in any letter case stay names; other text is quoted.
        {"vbcrlf", 8, "vbcrlf"},
        {"vbNullChar", 8, "vbNullChar"},
        {"vbCrLf & x", 8, "\"vbCrLf & x\""},
        {"Hello", 8, "\"Hello\""},
        {"a \"b\"", 8, "\"a \"\"b\"\"\""},
        // A String's value that reads as a number is text all the same.
        {"42", 8, "\"42\""},
        {"007", 8, "\"007\""},
        {"&H10", 8, "\"&H10\""},
        {"1.50", 8, "\"1.50\""},
        {"1e3", 8, "\"1e3\""},
        {"+5", 8, "\"+5\""},
        {"007", 3, "007"},
        // Dates without a time: month/day/year in full; with a time: as written.
        {"2026-01-05", 7, "#01/05/2026#"},
        {vb::DateSerial(2026, 12, 31), 7, "#12/31/2026#"},
        {"1/5/2026 9:30:00 AM", 7, "#1/5/2026 9:30:00 AM#"},
        {"no date", 7, ""},
        // Booleans by meaning: numbers, Boolean values, the words in any case.
        {"1", 11, "True"},
        {"-1", 11, "True"},
        {"0", 11, "False"},
        {"", 11, "False"},
        {true, 11, "True"},
        {false, 11, "False"},
        {"TRUE", 11, "True"},
        {"true", 11, "True"},
        {"False", 11, "False"},
        {" 2 apples", 11, "True"},
        {"maybe", 11, "False"},
        // Other codes: the text as it stands.
        {"vbRed", 3, "vbRed"},
        {"1.5", 5, "1.5"},
        // Code 0: the value's own type.
        {true, 0, "True"},
        {"text", 0, "\"text\""},
        // Text of no given type that is one number as code writes it stays
        // a number; what the run time alone reads as one is text ("1,000"
        // would be two values in a Case list, "$5" no code).
        {"42", 0, "42"},
        {" -1.5 ", 0, "-1.5"},
        {"&H10", 0, "&H10"},
        {"1,000", 0, "\"1,000\""},
        {"1,5", 0, "\"1,5\""},
        {"$5", 0, "\"$5\""},
        {"(5)", 0, "\"(5)\""},
        {vb::DateSerial(2026, 2, 3), 0, "#02/03/2026#"},
        {17, 0, "17"},
        {vb::Variant(), 0, ""},
        {vb::Null, 0, ""},
    };
    for (const auto& c : cases) {
        vb::Variant value = c.value;
        long code = c.typeCode;
        EXPECT_EQ(basGlobal::DefaultValueCode(value, code, nullptr, nullptr), c.literal)
            << vb::TypeName(c.value) << " " << (c.value.isString() ? c.value.str() : "") << " / " << c.typeCode;
        if (c.typeCode == 0) {
            EXPECT_EQ(code, vb::VarType(c.value));
        }
    }
}

TEST_F(Literal, DefaultValueCodeHandsBackTheReformattedDate) {
    vb::Variant value = "2026-03-04";
    long code = 7;
    EXPECT_EQ(basGlobal::DefaultValueCode(value, code, nullptr, nullptr), "#03/04/2026#");
    EXPECT_EQ(vb::CStr(value), "03/04/2026");
    vb::Variant withTime = "3/4/2026 10:00";
    EXPECT_EQ(basGlobal::DefaultValueCode(withTime, code, nullptr, nullptr), "#3/4/2026 10:00#");
    EXPECT_EQ(vb::CStr(withTime), "3/4/2026 10:00");
}

// A value naming a String constant is written as the name: the project's
// public constants first, then the caller's first list, then its second. The
// first list that holds the name decides, even when its entry is no String.
TEST_F(Literal, StringConstantsFromTheListsInOrder) {
    auto& tables = basGlobal::symbolTables();
    tables.gProjConstants = std::make_shared<ConstantList>();
    tables.gProjConstants->Add(constant("APP_NAME", "String"), "APP_NAME");
    tables.gProjConstants->Add(constant("MAX_ROWS", "Long"), "MAX_ROWS");
    ConstantList first, second;
    first.Add(constant("mcstrTitle", "String"), "mcstrTitle");
    first.Add(constant("Shadowed", "Long"), "Shadowed");
    second.Add(constant("Shadowed", "String"), "Shadowed");
    second.Add(constant("cstrOther", "String"), "cstrOther");

    struct Case {
        const char* value;
        const ConstantList* list1;
        const ConstantList* list2;
        const char* literal;
    } cases[] = {
        {"app_name", nullptr, nullptr, "app_name"},
        {"MAX_ROWS", &first, &second, "\"MAX_ROWS\""},
        {"mcstrTitle", &first, &second, "mcstrTitle"},
        {"Shadowed", &first, &second, "\"Shadowed\""},
        {"cstrOther", &first, &second, "cstrOther"},
        {"cstrOther", &first, nullptr, "\"cstrOther\""},
        // Without a first list the search ends at the project's constants.
        {"cstrOther", nullptr, &second, "\"cstrOther\""},
        {"", &first, &second, "\"\""},
    };
    for (const auto& c : cases) {
        vb::Variant value = c.value;
        long code = 8;
        EXPECT_EQ(basGlobal::DefaultValueCode(value, code, c.list1, c.list2), c.literal) << c.value;
    }
}

TEST_F(Literal, ValueTypeCheckByType) {
    struct Case {
        const char* value;
        const char* type;
        bool fits;
    } cases[] = {
        {"255", "Byte", true},         {"300", "Byte", false},        {"-1", "BYTE", false},
        {"32767", "Integer", true},    {"32768", "Integer", false},   {"abc", "Long", false},
        {"2147483648", "Long", false}, {"", "Long", false},           {"1.5", "Double", true},
        {"1e400", "Double", false},    {"12.3456", "Currency", true}, {"x", "Currency", false},
        {"1/31/2026", "Date", true},   {"31/31/2026", "Date", false}, {"3.4e39", "Single", false},
        {"1.5", "Decimal", true},      {"-1", "Boolean", true},       {"True", "Boolean", true},
        {"false", "boolean", true},    {"yes", "Boolean", false},     {"anything", "String", true},
        {"anything", "Variant", true}, {"", "MyType", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(basGlobal::ValueTypeCheck(c.value, c.type), c.fits) << c.value << " / " << c.type;
}

// What the builders may write as a value of a type: a number as code writes
// it, in the type's range (the run time's conversion alone takes "1,5" and
// "$5"), a constant that is no String by its name, a Boolean word, a date.
TEST_F(Literal, ValueFitsTypeAsCodeWritesIt) {
    auto& tables = basGlobal::symbolTables();
    tables.gProjConstants = std::make_shared<ConstantList>();
    tables.gProjConstants->Add(constant("MAX_ROWS", "Long"), "MAX_ROWS");
    tables.gProjConstants->Add(constant("APP_NAME", "String"), "APP_NAME");
    ConstantList module;
    module.Add(constant("mcblnOn", "Boolean"), "mcblnOn");
    struct Case {
        const char* value;
        const char* type;
        bool fits;
    } cases[] = {
        {"12", "Long", true},
        {"12abc", "Long", false},
        {"-12", "Long", true},
        {" 12 ", "Long", true},
        {"99999", "Integer", false},
        {"300", "Byte", false},
        {"255", "byte", true},
        {"1,5", "Currency", false},
        {"$5", "Currency", false},
        {"(5)", "Long", false},
        {"1.5", "Currency", true},
        {".5", "Double", true},
        {"1.5.5", "Single", false},
        {"1e3", "Single", true},
        {"1e", "Double", false},
        {"&HFF", "Long", true},
        {"&H8000&", "Long", true},
        {"&O17", "Integer", true},
        {"&HG", "Long", false},
        {"-&H10", "Integer", true},
        {"&H8000&", "Integer", false},
        {"&H8000", "Integer", true},
        {"", "Long", false},
        {"MAX_ROWS", "long", true},
        {"APP_NAME", "Long", false},
        {"mcblnOn", "Boolean", true},
        {"yes", "Boolean", false},
        {"True", "Boolean", true},
        {"-1", "Boolean", true},
        {"", "Boolean", true},
        {"tomorrow", "Date", false},
        {"1/31/2026", "Date", true},
        {"", "Date", false},
        {"12abc", "String", true},
        {"anything", "OrderState", true},
        // A Variant's value is written as typed: a literal or a constant.
        {"12abc", "Variant", false},
        {"abc", "variant", false},
        {"\"12abc\"", "Variant", true},
        {"\"a\"\"b\"", "Variant", true},
        {"\"a\"b\"", "Variant", false},
        {"12", "Variant", true},
        {"-1.5", "Variant", true},
        {"MAX_ROWS", "Variant", true},
        {"APP_NAME", "Variant", true},
        {"#1/31/2026#", "Variant", true},
        {"#someday#", "Variant", false},
        {"Null", "Variant", true},
        {"false", "Variant", true},
        {"", "Variant", false},
        // An Object's only constant is Nothing.
        {"Nothing", "Object", true},
        {"nothing", "object", true},
        {"abc", "Object", false},
        {"0", "Object", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(basGlobal::ValueFitsType(c.value, c.type, &module, nullptr), c.fits) << c.value << " / " << c.type;
    // An argument's default: none at all fits; a Date that is none is
    // dropped by the literal writer (no code), so it does not.
    EXPECT_TRUE(basGlobal::DefaultValueFits("", "Long", "", nullptr, nullptr));
    EXPECT_FALSE(basGlobal::DefaultValueFits("tomorrow", "Date", "", nullptr, nullptr));
    EXPECT_TRUE(basGlobal::DefaultValueFits("12", "Long", "12", nullptr, nullptr));
    // A Boolean constant chosen as the value keeps its name.
    vb::Variant named = "mcblnOn";
    long code = basGlobal::kTypeCodeBoolean;
    EXPECT_EQ(basGlobal::DefaultValueCode(named, code, &module, nullptr), "mcblnOn");
}

// The constants code sees by name: the caller's lists, the project's public
// ones, VBA's own, and the members of a library's enumerations, which the
// library table lists under the enumeration's name and theirs
// ("VbMsgBoxResult.vbYes"): a member is found by its own name too, as code
// writes it, also where a value must fit a type.
TEST_F(Literal, ConstantsCodeSeesByName) {
    auto& tables = basGlobal::symbolTables();
    tables.gProjConstants = std::make_shared<ConstantList>();
    tables.gProjConstants->Add(constant("MAX_ROWS", "Long"), "MAX_ROWS");
    tables.gLibEnums = std::make_shared<colEnums>();
    auto answers = std::make_shared<clsEnum>();
    answers->Name("VbMsgBoxResult");
    answers->Add(constant("vbYes", "Long"), "VbMsgBoxResult.vbYes");
    tables.gLibEnums->Add(answers, "VbMsgBoxResult");
    ConstantList module, procedure;
    module.Add(constant("kRows", "Long"), "kRows");
    procedure.Add(constant("kLocal", "Long"), "kLocal");
    for (const char* known : {"MAX_ROWS", "kRows", "kLocal", "basMain.kRows", "vbYes", "VbMsgBoxResult.vbYes",
                              "VBA.vbTab", "vbObjectError", "vbcrlf"})
        EXPECT_TRUE(basGlobal::ConstantIsKnown(known, &module, &procedure)) << known;
    for (const char* unknown : {"x", "kHidden", "Len", "vbNo", "basMain.", ""})
        EXPECT_FALSE(basGlobal::ConstantIsKnown(unknown, &module, &procedure)) << unknown;
    EXPECT_FALSE(basGlobal::ConstantIsKnown("kLocal", &module, nullptr));
    EXPECT_TRUE(basGlobal::ValueFitsType("vbYes", "Long", &module, nullptr));
    EXPECT_TRUE(basGlobal::ValueFitsType("VbMsgBoxResult.vbYes", "Long", &module, nullptr));
    EXPECT_FALSE(basGlobal::ValueFitsType("vbNo", "Long", &module, nullptr));
}

// The library scanner writes a parameter's default value as a builder would:
// a Boolean by its meaning, a string quoted with its inner quotes doubled.
TEST_F(Literal, LibraryDefaultsAreWrittenAsLiterals) {
    const std::string lib = R"json({
  "library": "LitLib",
  "types": [
    {"module": "Funcs", "members": [
      "Sub Opts([ByVal Flag As Boolean = True], [ByVal Off As Boolean = False], [Sep As String = \"say \"\"hi\"\"\"], [ByVal N As Long = 3])"
    ]}
  ]
})json";
    vb::App().Path = "C:\\Program Files\\Quorvix";
    const auto file = machine.home() / "C" / "Lib" / "litlib.tlb";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << lib;
    auto t = qvtest::TestVbe().withReference("LitLib", "C:\\Lib\\litlib.tlb");
    basGlobal::globals().gVBE = t.vbe();
    basGlobal::ProjectInitialize(true);
    const auto& procs = *basGlobal::symbolTables().gLibProcs->Items();
    ASSERT_TRUE(procs.contains("LitLib.Opts"));
    EXPECT_EQ(procs.Item("LitLib.Opts")->ProcArguments()->StringOfArguments,
              "[ByVal Flag As Boolean = True], [ByVal Off As Boolean = False], "
              "[Sep As String = \"say \"\"hi\"\"\"], [ByVal N As Long = 3]");
    basGlobal::globals().gVBE.reset();
}

}  // namespace
