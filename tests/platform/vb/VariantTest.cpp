/*
 * Checks the conversions, type queries, array bounds and comparison of Variant, mostly by walking
 * tables of inputs and expected results. Where a table holds Variants, the C++ type written in a
 * row picks the subtype under test, so int16_t(1) and 1 are different cases. Failures are compared
 * as error numbers: errorOf runs a callable and gives back the number it raised. The tests share
 * no state, and the date test alone sets up a Machine, for its clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "platform/core/Machine.h"
#include "platform/vb/Error.h"
#include "platform/vb/Object.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "tests/support/ErrorOf.h"

using namespace vb;

namespace {
using qvtest::errorOf;
}  // namespace

// Text must be a trimmed True or False or read as a number, while a number is true when it is not
// zero: 0.1 gives true, so nothing is rounded first.
TEST(Variant, CBoolAcceptsTrueFalseInAnyCaseAndNumbersButNoOtherText) {
    struct Case {
        Variant in;
        std::optional<bool> out;  // nullopt: raises 13
    };
    const Case cases[] = {
        {"true", true},     {"FALSE", false}, {" True ", true},    {"0", false}, {"-1", true},
        {"2", true},        {"0.0", false},   {"abc", {}},         {"yes", {}},  {"", {}},
        {Variant(), false}, {0.1, true},      {int16_t(0), false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(TypeName(c.in) + " " + (c.in.isString() ? c.in.str() : ""));
        if (c.out)
            EXPECT_EQ(CBool(c.in), *c.out);
        else
            EXPECT_EQ(errorOf([&] { CBool(c.in); }), 13);
    }
    EXPECT_EQ(errorOf([] { CBool(Null); }), 94);
}

TEST(Variant, IntegerConversionsRoundHalfToEvenAndOverflow) {
    struct Case {
        Variant in;
        long cint;  // 6 / 13 below mean the error
        bool cintErr;
        long clng;
        bool clngErr;
    };
    const Case cases[] = {
        {2.5, 2, false, 2, false},
        {3.5, 4, false, 4, false},
        {-2.5, -2, false, -2, false},
        {"12.5", 12, false, 12, false},
        {32767.4, 32767, false, 32767, false},
        {32767.5, 6, true, 32768, false},
        {-32768.5, -32768, false, -32768, false},
        {2147483647.5, 6, true, 6, true},
        {-2147483648.5, 6, true, -2147483648L, false},
        {"1e3", 1000, false, 1000, false},
        {"1,000", 1000, false, 1000, false},
        {"&HFFFF", -1, false, -1, false},
        {true, -1, false, -1, false},
        {"abc", 13, true, 13, true},
        {"", 13, true, 13, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(CStr(c.in));
        if (c.cintErr)
            EXPECT_EQ(errorOf([&] { CInt(c.in); }), c.cint);
        else
            EXPECT_EQ(CInt(c.in), c.cint);
        if (c.clngErr)
            EXPECT_EQ(errorOf([&] { CLng(c.in); }), c.clng);
        else
            EXPECT_EQ(CLng(c.in), c.clng);
    }
    EXPECT_EQ(errorOf([] { CByte(256); }), 6);
    EXPECT_EQ(errorOf([] { CByte(-1); }), 6);
    // Currency holds the value times 10000 as an integer: 12345.6 is rounded to 12346.
    EXPECT_EQ(CCur(1.23456).scaled, 12346);
    EXPECT_EQ(errorOf([] { CSng(1e300); }), 6);
    EXPECT_EQ(errorOf([] { CLng(Null); }), 94);
}

// A Double shows at most 15 significant digits, which turns 0.1 + 0.2 into 0.3. A Date leaves out
// a midnight time or a zero day, and shows the time when both are zero. In Date{-1.25} the whole
// part goes one day back from 12/30/1899 and the fraction still counts forward, a quarter of a
// day, to 6 AM.
TEST(Variant, CStrGivesVbsTextForEachSubtype) {
    struct Case {
        Variant in;
        const char* out;
    };
    const Case cases[] = {
        {true, "True"},
        {false, "False"},
        {0.5, "0.5"},
        {1e20, "1E+20"},
        {1e-5, "1E-05"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {-0.0, "0"},
        {-1.5, "-1.5"},
        {0.1f, "0.1"},
        {int16_t(-7), "-7"},
        {Currency{15000}, "1.5"},
        {Currency{-123450000}, "-12345"},
        {Date{46027.375}, "1/5/2026 9:00:00 AM"},
        {Date{46027}, "1/5/2026"},
        {Date{46027.75}, "1/5/2026 6:00:00 PM"},
        {Date{0.375}, "9:00:00 AM"},
        {Date{0}, "12:00:00 AM"},
        {Date{-1.25}, "12/29/1899 6:00:00 AM"},
        {Variant(), ""},
    };
    for (auto& c : cases) EXPECT_EQ(CStr(c.in), c.out);
    EXPECT_EQ(errorOf([] { CStr(Null); }), 94);
    EXPECT_EQ(Str(5), " 5");
    EXPECT_EQ(Str(-5), "-5");
}

// Blanks inside the number are skipped, reading stops at the first character that cannot continue
// it, and text without a number gives 0, not an error. So "1e" is 1 and "12.5.6" is 12.5. &HFFFF
// is read as a signed 16-bit value, &H10000 as a wider one.
TEST(Variant, ValReadsTheLeadingNumber) {
    struct Case {
        const char* in;
        double out;
    };
    const Case cases[] = {
        {"  12abc", 12}, {"&H1F", 31},     {"&HFFFF", -1}, {"&H10000", 65536}, {"&O17", 15},
        {"1 2 3", 123},  {"-.5", -0.5},    {"1e3", 1000},  {"2d2", 200},       {"abc", 0},
        {"", 0},         {"12.5.6", 12.5}, {" - 4", -4},   {"1e", 1},          {"\t7\n", 7},
    };
    for (auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.in), c.out) << c.in;
}

// The whole text has to be a number, unlike Val: 12abc fails here. An Empty Variant counts as
// numeric although empty text does not, and a Date does not although it holds a serial number.
TEST(Variant, IsNumericFollowsEnUsTextRules) {
    struct Case {
        Variant in;
        bool out;
    };
    const Case cases[] = {
        {"", false},       {"1e3", true}, {" 12 ", true}, {"$1", true},     {"1,000", true},  {"abc", false},
        {".", false},      {"-", false},  {"&H10", true}, {"12abc", false}, {"-1.5", true},   {"(3)", true},
        {Variant(), true}, {Null, false}, {true, true},   {Date{1}, false}, {nullptr, false},
    };
    for (auto& c : cases) EXPECT_EQ(IsNumeric(c.in), c.out) << (c.in.isString() ? c.in.str() : TypeName(c.in));
}

TEST(Variant, CDateAndIsDateReadEnUsDates) {
    platform::Machine m;  // a date without a year takes the clock's (2026)
    struct Case {
        const char* in;
        // -1 can mark a failure because no row expects a date before day 0, 12/30/1899. The
        // fraction is the time of day: 9:00 is 9 / 24 = 0.375.
        double serial;  // -1: not a date
    };
    const Case cases[] = {
        {"1/5/2026", 46027},
        {"2026-01-05", 46027},
        {"January 5, 2026", 46027},
        {"5 Jan 2026", 46027},
        {"Monday, January 5, 2026", 46027},
        {"1/5", 46027},
        {"1/5/26", 46027},
        {"13/1/2026", 46035},  // no 13th month: read as day/month
        {"9:00 AM", 0.375},
        {"21:00", 0.875},
        {"12:00:00 AM", 0},
        {"1/5/2026 9:00:00 AM", 46027.375},
        {"2/30/2026", -1},
        {"25:00", -1},
        {"abc", -1},
        {"12", -1},
        {"", -1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(IsDate(c.in), c.serial >= 0);
        if (c.serial >= 0)
            EXPECT_DOUBLE_EQ(CDate(c.in).serial, c.serial);
        else
            EXPECT_EQ(errorOf([&] { CDate(c.in); }), 13);
    }
    EXPECT_DOUBLE_EQ(CDate(46027.5).serial, 46027.5);
    EXPECT_EQ(errorOf([] { CDate(1e10); }), 6);
}

// An int64_t that fits 32 bits becomes a Long; 1 << 40 does not and becomes a Double. An array's
// VarType is vbArray plus the code of its element type, and an object's type name comes from its
// own override.
TEST(Variant, VarTypeAndTypeName) {
    class Widget : public Object {
    public:
        std::string TypeName() const override { return "Widget"; }
    };
    struct Case {
        Variant in;
        int varType;
        const char* typeName;
    };
    const Case cases[] = {
        {Variant(), vbEmpty, "Empty"},
        {Null, vbNull, "Null"},
        {true, vbBoolean, "Boolean"},
        {uint8_t(1), vbByte, "Byte"},
        {int16_t(1), vbInteger, "Integer"},
        {1, vbLong, "Long"},
        {int64_t(5), vbLong, "Long"},
        {int64_t(1) << 40, vbDouble, "Double"},
        {1.5f, vbSingle, "Single"},
        {1.5, vbDouble, "Double"},
        {Currency{1}, vbCurrency, "Currency"},
        {Date{1}, vbDate, "Date"},
        {"x", vbString, "String"},
        {nullptr, vbObject, "Nothing"},
        {std::make_shared<Widget>(), vbObject, "Widget"},
        {CVErr(5), vbError, "Error"},
        {SplitArray("a b"), vbArray + vbString, "String()"},
        {MakeArray({1, "x"}), vbArray + vbVariant, "Variant()"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(VarType(c.in), c.varType) << c.typeName;
        EXPECT_EQ(TypeName(c.in), c.typeName);
    }
    EXPECT_TRUE(IsMissing(Missing()));
    EXPECT_FALSE(IsMissing(CVErr(5)));
}

TEST(Variant, ArraysAreValuesWithBounds) {
    // MakeArray's second argument is the lower bound, so three items from 1 end at 3 and index 4
    // raises 9.
    Variant a = MakeArray({1, 2, 3}, 1);
    EXPECT_EQ(LBound(a), 1);
    EXPECT_EQ(UBound(a), 3);
    Variant b = a;  // assignment copies, as in VB
    b.array()(1) = 10;
    EXPECT_EQ(CLng(a.array()(1)), 1);
    EXPECT_EQ(errorOf([&] { a.array()(4); }), 9);
    EXPECT_EQ(UBound(SplitArray("")), -1);
    EXPECT_EQ(errorOf([] { UBound(Variant(1)); }), 13);
}

// Operator == gives false for two Nulls where compareVariants raises 94. Empty equals both "" and
// 0, and objects are equal by identity.
TEST(Variant, ComparisonFollowsVbRules) {
    EXPECT_TRUE(Variant(1) == Variant(1.0));
    EXPECT_TRUE(Variant(int16_t(2)) == Variant(Currency{20000}));
    EXPECT_TRUE(Variant("1") == Variant(1));
    EXPECT_TRUE(Variant(true) == Variant("True"));
    EXPECT_TRUE(Variant() == Variant(""));
    EXPECT_TRUE(Variant() == Variant(0));
    EXPECT_FALSE(Variant(Null) == Variant(Null));
    EXPECT_FALSE(Variant("a") == Variant("A"));
    EXPECT_EQ(compareVariants("a", "A", true), 0);
    EXPECT_EQ(compareVariants("é", "É", true), 0);
    EXPECT_EQ(compareVariants(5, "abc"), -1);  // a number sorts before text that is no number
    EXPECT_EQ(compareVariants("abc", 5), 1);
    // Compared as numbers; as text, "10" would sort before "9".
    EXPECT_EQ(compareVariants("10", 9), 1);
    EXPECT_EQ(errorOf([] { compareVariants(Null, 1); }), 94);
    auto o = std::make_shared<Object>();
    EXPECT_TRUE(Variant(o) == Variant(o));
    EXPECT_FALSE(Variant(o) == Variant(nullptr));
}
