// The builders' checks of what the user types beside a name, each a table of
// texts VBA takes and texts it refuses: a type name, array bounds, a String's
// length; and the check of code against VBA's limits on lines, which says
// which line breaks them.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/vb/App.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/Enums.h"
#include "src/base/basGlobal.h"
#include "src/editor/basGlobal_checks.h"
#include "src/editor/basGlobal_names.h"
#include "src/model/Vx_ProcArguments.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/Vx_ProcDefs.h"
#include "src/model/basGlobal_area.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsVariable.h"
#include "src/model/modelText.h"
#include "src/resources/Resources.h"
#include "tests/support/RealCode.h"
#include "tests/support/TestVbe.h"
#include "tests/support/ui/ScriptedUser.h"

using namespace quorvix;
namespace bg = quorvix::basGlobal;
namespace mt = quorvix::modelText;

namespace {

class Checks : public ::testing::Test {
protected:
    void SetUp() override {
        resources::install();
        bg::KeywordsInit();
    }
    platform::Machine machine;
};

struct TypedCase {
    std::string text;
    bool taken;
};

TEST_F(Checks, TypeNames) {
    const std::vector<TypedCase> cases = {
        {"", true},
        {"Long", true},
        {"long", true},  // the editor writes VBA's own types in their case
        {"String", true},
        {"LongPtr", true},
        {"Variant", true},
        {"Object", true},
        {"Collection", true},
        {"clsOrder", true},
        {"Excel.Range", true},
        {"ADODB.Recordset", true},
        {"VBA.Collection", true},
        {"Lib.String", true},  // after a dot a reserved word is a member's name
        {std::string(255, 'T'), true},
        {"Not A Type", false},
        {"String * 10", false},
        {"Long()", false},
        {"New Collection", false},
        {"Dim", false},
        {"Any", false},  // a Declare's argument only
        {"Decimal", false},
        {"Dim.Range", false},
        {"Excel.", false},
        {".Range", false},
        {"Excel..Range", false},
        {"1abc", false},
        {"_Hidden", false},
        {"a-b", false},
        {" Long", false},  // the builders trim the box's text first
        {"Ωmega", false},
        {std::string(256, 'T'), false},
        {"Lib." + std::string(256, 'T'), false},
    };
    for (const auto& c : cases) EXPECT_EQ(bg::TypeNameIsValid(c.text), c.taken) << c.text.substr(0, 30);
}

TEST_F(Checks, ArrayBounds) {
    const std::vector<TypedCase> cases = {
        {"", true},  // a dynamic array
        {"  ", true},
        {"10", true},
        {"0", true},
        {"1 To 12", true},
        {"1 to 12", true},
        {"-5 To -1", true},
        {"1 To 12, 0 To 3", true},
        {"5, 6, 7", true},
        {"kMax", true},
        {"1 To kMax", true},
        {"basMain.kMax - 1", true},
        {"(kRows + 1) * 2", true},
        {"kMax \\ 2 Mod 3", true},
        {"2 ^ 3 - 1", true},
        {"2 ^ -1 + 1", true},
        {"&H10", true},
        {"&HFFFF To 3", true},  // an Integer literal VBA reads as -1
        {"10&", true},
        {"1.5", true},  // rounded, as VBA rounds a bound
        {"1E3", true},
        {"kLow To kHigh", true},
        {"5 To kLow", true},
        {"(((", false},
        {"1 To", false},
        {"To 5", false},
        {"1 To 2 To 3", false},
        {"1,", false},
        {", 1", false},
        {"1,,2", false},
        {"5 To 1", false},  // a range without values
        {"-1", false},
        {"3000000000", false},
        {"1 / 0", false},
        {"kMax Mod 0", false},
        {"Len(s)", false},  // no function call in a constant
        {"Dim", false},
        {"Next To 3", false},
        {"a b", false},
        {"1 +", false},
        {"\"5\"", false},
        {"1; 2", false},
        {"&HZZ", false},
        {"1.2.3", false},
        {"kMax.", false},
        {"(1", false},
        {"1)", false},
        {"x(1)", false},
        {"&H10", true},
        {"&HFFFF", false},              // an Integer: -1
        {"&HFFFF&", true},              // a Long: 65535
        {"4294967296 / 4", true},       // a Double, then a Long
        {"65536 * 65536 \\ 4", false},  // Longs multiplied overflow
        {"200 * 200", false},           // and so do Integers past an Integer
        {"200& * 200", true},
    };
    // The constants the declaration sees, as the builders' lookup answers.
    const bg::BoundsConstantKnown known = [](const std::string& name) {
        for (const char* constant : {"kMax", "basMain.kMax", "kRows", "kLow", "kHigh"})
            if (name == constant) return true;
        return false;
    };
    for (const auto& c : cases) EXPECT_EQ(bg::ArrayBoundsAreValid(c.text, known), c.taken) << c.text;
    // Sixty dimensions at most.
    std::string sixty = "1";
    for (int i = 1; i < 60; ++i) sixty += ", 1";
    EXPECT_TRUE(bg::ArrayBoundsAreValid(sixty, known));
    EXPECT_FALSE(bg::ArrayBoundsAreValid(sixty + ", 1", known));
    // A name that is no constant it sees: VBA wants a constant expression.
    for (const char* unknown : {"x", "1 To x", "kMax + n", "basOther.kMax", "(kRows) * count"}) {
        EXPECT_FALSE(bg::ArrayBoundsAreValid(unknown, known)) << unknown;
        EXPECT_NE(bg::ArrayBoundsRefusal(unknown, known).find("is no constant this declaration sees"),
                  std::string::npos)
            << unknown;
    }
    EXPECT_FALSE(bg::ArrayBoundsAreValid("kMax", {}));
    EXPECT_EQ(bg::ArrayBoundsRefusal("(((", known).rfind("\"(((\" are not array dimensions VBA takes.", 0), 0u);
    // A constant declared without a type from an Integer's value is an
    // Integer: its product with another Integer overflows as a literal's.
    const bg::BoundsConstantKnown cI = [](const std::string& name) { return name == "cI" || name == "cL"; };
    const bg::ConstantLongOf values = [](const std::string& name) -> std::optional<bg::ConstantNumber> {
        if (name == "cI") return bg::ConstantNumber(200, true);
        if (name == "cL") return bg::ConstantNumber(200, false);
        return std::nullopt;
    };
    for (const auto& [text, taken] : std::vector<std::pair<std::string, bool>>{
             {"cI * 200", false}, {"cI * 200&", true}, {"cL * 200", true}, {"cI + 1", true}, {"1 Or 2", true}}) {
        EXPECT_EQ(bg::ArrayBoundsAreValid(text, cI, values), taken) << text;
    }
    EXPECT_TRUE(bg::ArrayBoundsAreValid("cI * 200", cI));  // of no given value: VBA's to work out
    EXPECT_EQ(bg::ArrayBoundsRefusal("cI * 200", cI, values).rfind("\"cI * 200\" overflows: VBA holds", 0), 0u);
}

// A constant expression held in a Long, worked out as VBA works it out: a
// whole number a Long holds is a Long and + - * of Longs stays a Long; a
// number past a Long, with a point or an exponent, and what / and ^ give, is
// a Double, rounded half to even into the Long at the end; \ and Mod take
// Longs; &H and &O give an Integer or a Long by their digits. A name of no
// given value leaves the value unknown; text that is no constant expression
// (a string, a function call, an operator without its operand) is unreadable.
TEST_F(Checks, ConstantExpressionsHeldInALong) {
    using State = bg::ConstantLong::State;
    const struct {
        std::string text;
        State state;
        long value = 0;
    } cases[] = {
        {"2147483647", State::value, 2147483647L},
        {"-2147483648", State::value, -2147483647L - 1},
        {"2147483648", State::overflow},
        {"65536 * 65536", State::overflow},
        {"65536 * 32767", State::value, 2147418112L},
        {"2147483647 + 1", State::overflow},
        {"-2147483647 - 2", State::overflow},
        {"(kMax + 1) * 2", State::overflow},
        {"kMax - 1", State::value, 2147483646L},
        {"-kMin", State::overflow},
        {"kMin \\ -1", State::overflow},
        {"4294967296 / 2", State::overflow},
        {"4294967296 / 2 - 1", State::value, 2147483647L},
        {"5 / 2", State::value, 2},  // 2.5 to the even 2
        {"7 / 2", State::value, 4},
        {"7 \\ 2", State::value, 3},
        {"-7 Mod 3", State::value, -1},
        {"2 ^ 31", State::overflow},
        {"2 ^ 31 - 1", State::value, 2147483647L},
        {"1.5", State::value, 2},
        {"&HFFFF", State::value, -1},
        {"&HFFFF&", State::value, 65535},
        {"&H8000", State::value, -32768},
        {"&H7FFFFFFF", State::value, 2147483647L},
        {"&HFFFFFFFF", State::value, -1},
        {"&H100000000", State::overflow},
        {"&O177777", State::value, -1},
        // Literals from -32768 to 32767 are Integers, and VBA's arithmetic of
        // two Integers overflows past an Integer; so do constants declared
        // without a type from one.
        {"200 * 200", State::integerOverflow},
        {"32767 + 1", State::integerOverflow},
        {"&H7FFF + 1", State::integerOverflow},
        {"cI * 200", State::integerOverflow},
        {"cI * 200&", State::value, 40000},
        {"cI% + 1", State::value, 201},
        {"[cI] * 2", State::value, 400},
        {"cL * 200", State::value, 40000},
        {"200& * 200", State::value, 40000},
        {"32767 + 1&", State::value, 32768},
        {"40000 - 1", State::value, 39999},
        {"-32768", State::value, -32768},
        {"(kMin \\ 65536) * 2", State::value, -65536},
        {"1 \\ 0", State::divisionByZero},
        {"1 / 0", State::divisionByZero},
        {"1 Mod 0.4", State::divisionByZero},
        {"kOther + 1", State::unknown},
        {"kOther + 65536 * 65536", State::overflow},  // the Longs overflow before kOther comes in
        {"", State::unknown},
        // True and False, comparisons and the logical operators, as VBA
        // works them out: Booleans are -1 and 0, And ... Imp are bitwise.
        {"True", State::value, -1},
        {"false", State::value, 0},
        {"1 = 1", State::value, -1},
        {"2 < 1", State::value, 0},
        {"1 <> 2", State::value, -1},
        {"3 >= 3", State::value, -1},
        {"1 Or 2", State::value, 3},
        {"6 And 3", State::value, 2},
        {"5 Xor 1", State::value, 4},
        {"Not 0", State::value, -1},
        {"Not 1 = 2", State::value, -1},  // Not binds looser than =
        {"1 Or 2 And 0", State::value, 1},
        {"0 Eqv 0", State::value, -1},
        {"0 Imp 0", State::value, -1},
        {"&H8000& Or 1", State::value, 32769},
        {"True * 40000", State::value, -40000},
        {"True + True", State::value, -2},
        // No constant expression at all: VBA refuses it.
        {"(1", State::unreadable},
        {"1 +", State::unreadable},
        {"1 =", State::unreadable},
        {"\"x\"", State::unreadable},
        {"CLng(5)", State::unreadable},
        {"Len(\"ab\")", State::unreadable},
        {"Calc(1)", State::unreadable},
        {"1 & 2", State::unreadable},
        {"1 Like 2", State::unreadable},
        // A Byte's arithmetic stays a Byte's; with an Integer it is one.
        {"cB + cB", State::byteOverflow},
        {"cB + 55", State::value, 255},
        {"cB * 100", State::value, 20000},  // 100 is an Integer: cB goes with it
        {"-cB", State::value, -200},
        {"40000%", State::integerOverflow},
        // Names the lookup says are no number VBA takes there.
        {"vText", State::stringConstant},
        {"mV + 1", State::noConstant},
        {"Size.[_First] + 1", State::value, 202},
        // Nested past what VBA reads, or longer than a line: not read on.
        {std::string(101, '(') + "1" + std::string(101, ')'), State::tooComplex},
        {std::string(101, '-') + "1", State::tooComplex},
        {std::string(1024, ' ') + "1", State::tooComplex},
    };
    const bg::ConstantLongOf valueOf = [](const std::string& name) -> std::optional<bg::ConstantNumber> {
        using Is = bg::ConstantNumber::Is;
        if (name == "cB") return bg::ConstantNumber::byteOf(200);
        if (name == "vText") return bg::ConstantNumber::of(Is::string);
        if (name == "mV") return bg::ConstantNumber::of(Is::noConstant);
        if (name == "Size.[_First]") return bg::ConstantNumber(201, false);
        if (name == "kMax") return bg::ConstantNumber(2147483647L);
        if (name == "kMin") return bg::ConstantNumber(-2147483647L - 1);
        if (name == "cI" || name == "[cI]") return bg::ConstantNumber(200, true);
        if (name == "cL") return bg::ConstantNumber(200, false);
        return std::nullopt;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const bg::ConstantLong worked = bg::ConstantExpressionLong(c.text, valueOf);
        EXPECT_EQ(worked.state, c.state);
        if (c.state == State::value) {
            EXPECT_EQ(worked.value, c.value);
        }
    }
}

// The one check of a whole-number constant's value, for a Const of each
// type and for an Enum's member (a Long): "" where VBA takes the value, else
// the start of what is said.
TEST_F(Checks, ConstantValuesOfEachWholeType) {
    const struct {
        const char* type;
        std::string value;
        const char* said;  // "" taken
        bool enumMember = false;
    } cases[] = {
        {"Long", "40000 * 2", ""},
        {"Long", "1&", ""},
        {"Long", "True", ""},
        {"Long", "Not 0", ""},
        {"Long", "&H80000000", ""},
        {"Long", "Size.[_Last] + 1", ""},
        {"Long", "Unknown * 2", ""},  // VBA's to know
        {"Long", "-&H80000000", "-&H80000000 is no Long: the value of a constant declared As Long is a whole number"},
        {"Long", "vText", "\"vText\" is a String constant: the value of a constant declared As Long"},
        {"Long", "mV + 1", "\"mV\" is no constant the module sees: the value of a constant declared As Long"},
        {"Long", "kOwn + 1", "kOwn cannot be its own value: VBA takes no constant whose value names the constant"},
        {"Long", "1 \\ 0", "1 \\ 0 divides by zero"},
        {"Long", "\"5\"", "\"5\" is no value VBA reads for a constant declared As Long"},
        {"Integer", "60 * 10", ""},
        {"integer", "-32768", ""},
        {"Integer", "40000 * 2",
         "40000 * 2 is no Integer: the value of a constant declared As Integer is a whole "
         "number from -32768 to 32767."},
        {"Integer", "32767.6", "32767.6 is no Integer"},
        {"Integer", "cI * 200", "cI * 200 overflows: VBA holds a whole number from -32768 to 32767"},
        {"Byte", "cB \\ 2 + 55", ""},
        {"Byte", "256", "256 is no Byte: the value of a constant declared As Byte is a whole number from 0 to 255."},
        {"Byte", "-cB", "-cB is no Byte"},
        {"Byte", "cB + cB", "cB + cB overflows: VBA holds a constant declared As Byte"},
        // An Enum's member is a Long, in the words of the Enum doors.
        {"Integer", "40000 * 2", "", true},
        {"Long", "2147483648", "2147483648 is no Long: an Enum member's value is a whole number", true},
        {"Long", "kOwn", "kOwn cannot be its own value: VBA takes no member whose value names the member", true},
    };
    const bg::ConstantLongOf valueOf = [](const std::string& name) -> std::optional<bg::ConstantNumber> {
        using Is = bg::ConstantNumber::Is;
        if (name == "cB") return bg::ConstantNumber::byteOf(200);
        if (name == "cI") return bg::ConstantNumber(200, true);
        if (name == "vText") return bg::ConstantNumber::of(Is::string);
        if (name == "mV") return bg::ConstantNumber::of(Is::noConstant);
        if (name == "Size.[_Last]") return bg::ConstantNumber(3, false);
        return std::nullopt;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        EXPECT_TRUE(bg::ConstantTypeIsWhole(c.type));
        const std::string why = bg::ConstantValueRefusal("kOwn", c.value, c.type, valueOf, c.enumMember);
        if (*c.said == '\0')
            EXPECT_EQ(why, "");
        else
            EXPECT_EQ(why.rfind(c.said, 0), 0u) << why;
    }
    for (const char* type : {"Double", "Currency", "Boolean", "String", "LongPtr", ""})
        EXPECT_FALSE(bg::ConstantTypeIsWhole(type)) << type;
}

// What a module sees under a name, read from the project's code: its own
// constants, variables and procedures, the Public ones of the project's
// standard modules, another module's Private names, an object module's
// members and a procedure's constants, which it does not see; a name no one
// declares is VBA's to know.
TEST_F(Checks, TheConstantsAModuleSeesAndWhatIsNoConstant) {
    const qvtest::TestVbe t =
        qvtest::TestVbe()
            .withStdModule("basMain",
                           "Option Explicit\r\nPrivate Const cI = 200\r\nPrivate mV As Long\r\n"
                           "Dim dA As Long, dB(1 To 2) As String\r\nPrivate Declare PtrSafe Function "
                           "GetTickCount Lib \"kernel32\" () As Long\r\nPublic Enum Size\r\n    szA = 2\r\n"
                           "    [_Last]\r\nEnd Enum\r\n\r\nSub Main()\r\n    Const cLocal = 1\r\nEnd Sub\r\n"
                           "Private Property Get Count() As Long\r\nEnd Property")
            .withStdModule("basOther",
                           "Option Explicit\r\nPrivate Const cHidden = 5\r\nPublic Const cShared = 7\r\n"
                           "Public gShared As Long\r\nGlobal gArr() As Long\r\n"
                           "Function Shared() As Long\r\nEnd Function")
            .withClassModule("clsThing", "Option Explicit\r\nPublic Amount As Long\r\nPrivate Const cClass = 3");
    bg::globals().gVBE = t.vbe();
    const bg::ConstantLongOf seen = bg::ModuleConstantsSeen("basMain");
    using Is = bg::ConstantNumber::Is;
    const struct {
        const char* name;
        std::optional<long> value;  // a number; else nullopt with `is` below, or VBA's to know
        Is is = Is::number;
        bool known = true;
    } cases[] = {
        {"cI", 200},
        {"basMain.cI", 200},
        {"Size.[_Last]", 3},
        {"cShared", 7},
        {"basOther.cShared", 7},
        {"mV", {}, Is::noConstant},
        {"dB", {}, Is::noConstant},
        {"GetTickCount", {}, Is::noConstant},
        {"Main", {}, Is::noConstant},
        {"Count", {}, Is::noConstant},
        {"gShared", {}, Is::noConstant},
        {"gArr", {}, Is::noConstant},
        {"Shared", {}, Is::noConstant},
        {"cHidden", {}, Is::noConstant},
        {"basOther.cHidden", {}, Is::noConstant},
        {"basOther.Nothing2", {}, Is::noConstant},
        {"Size.szB", {}, Is::noConstant},
        {"Amount", {}, Is::noConstant},
        {"cClass", {}, Is::noConstant},
        {"cLocal", {}, Is::noConstant},  // a procedure's own, not the module's
        {"xlUp", {}, Is::number, false},
        {"Excel.xlNone", {}, Is::number, false},
        {"Nope", {}, Is::number, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<bg::ConstantNumber> found = seen(c.name);
        if (!c.known) {
            EXPECT_FALSE(found.has_value());
            continue;
        }
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->is, c.is);
        if (c.value) {
            EXPECT_EQ(found->value, *c.value);
        }
    }
}

// The one check of a constant's value for every other type of VBA's own:
// numbers with their type characters, strings, dates, constants and every
// operator but Is, as VBA types them; a String where a number, a Date or a
// Boolean goes, a name that is no constant, a function call, an overflow,
// a value past what the type holds are refused.
TEST_F(Checks, ConstantValuesOfEveryType) {
    const struct {
        const char* type;
        const char* value;
        const char* said;  // "" taken, else the start of what is said
    } cases[] = {
        {"Single", "-9.99999E+14!", ""},
        {"Single", "1! / 255!", ""},
        {"Single", "0.5", ""},
        {"Single", "cD * 60", ""},
        {"Single", "1E39", "1E39 is no Single: the value of a constant declared As Single is a number from"},
        {"Single", "1E39!", "1E39! overflows"},
        {"Single", "vText", "vText is a String: the value of a constant declared As Single is a number."},
        {"Double", "1# / 3", ""},
        {"Double", "-1.5E3", ""},
        {"Double", "2 ^ -0.5", ""},
        {"Double", "10^-3", ""},
        {"Double", "cD * 60 + cI", ""},
        {"Double", "200 * 200", "200 * 200 overflows: VBA holds a whole number from -32768 to 32767"},
        {"Double", "1 / 0", "1 / 0 divides by zero"},
        {"Double", "Sqr(2)", "Sqr(2) is no value VBA reads for a constant declared As Double"},
        {"Double", "mV * 2", "\"mV\" is no constant the module sees"},
        {"Double", "1,5", "1,5 is no value VBA reads"},
        {"Double", "\"1\"", "\"1\" is a String"},
        {"Currency", "1.5@", ""},
        {"Currency", "cD * 60", ""},
        {"Currency", "922337203685477@", ""},
        {"Currency", "1E15", "1E15 is no Currency"},
        {"Currency", "1E16@", "1E16@ overflows"},
        {"LongLong", "0^", ""},
        {"LongLong", "&H6FFFFFFFFFFFFFFF^", ""},
        {"LongLong", "&H8000000000000000^", ""},
        {"LongLong", "&H7F7F7F7F7F7F7F7F^ Or &H8000000000000000^", ""},
        {"LongLong", "PTR_SIZE * 3", ""},
        {"LongLong", "2147483647 + 1", "2147483647 + 1 overflows"},
        {"LongLong", "&H10000000000000000^", "&H10000000000000000^ overflows"},
        {"LongLong", "1E19", "1E19 is no LongLong"},
        {"LongPtr", "0", ""},
        {"LongPtr", "&HFFFFFFFF", ""},
        {"Decimal", "1.5", ""},
        {"Date", "#1/1/2000#", ""},
        {"Date", "#1/1/100#", ""},
        {"Date", "#12/31/9999#", ""},
        {"Date", "#12:30:00 PM#", ""},
        {"Date", "cD * 60", ""},
        {"Date", "#1/1/2000# + 1", ""},
        {"Date", "0", ""},
        {"Date", "#someday#", "#someday# is no value VBA reads"},
        {"Date", "\"1/1/2000\"", "\"1/1/2000\" is a String: the value of a constant declared As Date"},
        {"Date", "3000000", "3000000 is no Date"},
        {"Boolean", "True", ""},
        {"Boolean", "Not False", ""},
        {"Boolean", "cI > 100 And cD < 1", ""},
        {"Boolean", "vText = \"x\"", ""},
        {"Boolean", "vText", "vText is a String: the value of a constant declared As Boolean is True, False"},
        {"String", "\"a\" & vbCrLf & \"b\"", ""},
        {"String", "vText & cI", ""},
        {"String", "\"a\" + \"b\"", ""},
        {"String", "\"say \"\"hi\"\"\"", ""},
        {"String", "\"a\" & Chr(34)", "\"a\" & Chr(34) is no value VBA reads"},
        {"String", "\"a\"b\"", "\"a\"b\" is no value VBA reads"},
        {"Variant", "\"text\"", ""},
        {"Variant", "Null", ""},
        {"Variant", "Empty", ""},
        {"Variant", "#1/1/2000#", ""},
        {"Variant", "\"ab\" Like \"a*\"", ""},
        {"Variant", "Unknown * 2", ""},  // a library's, VBA's to know
        {"Variant", "o Is Nothing", "o Is Nothing is no value VBA reads"},
        {"Variant", "mV", "\"mV\" is no constant the module sees"},
        {"Variant", "kOwn & \"x\"", "kOwn cannot be its own value"},
    };
    const bg::ConstantLongOf valueOf = [](const std::string& name) -> std::optional<bg::ConstantNumber> {
        using Is = bg::ConstantNumber::Is;
        if (name == "cI") return bg::ConstantNumber(200, true);
        if (name == "vText") return bg::ConstantNumber::of(Is::string);
        if (name == "mV") return bg::ConstantNumber::of(Is::noConstant);
        if (name == "PTR_SIZE") return bg::ConstantNumber(8, true);
        return std::nullopt;  // cD: a Double, of no whole value worked out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        EXPECT_TRUE(bg::ConstantTypeIsChecked(c.type));
        EXPECT_FALSE(bg::ConstantTypeIsWhole(c.type));
        const std::string why = bg::ConstantValueRefusal("kOwn", c.value, c.type, valueOf, false);
        if (*c.said == '\0')
            EXPECT_EQ(why, "");
        else
            EXPECT_EQ(why.rfind(c.said, 0), 0u) << why;
    }
    for (const char* type : {"clsOrder", "Object", "OrderState", ""}) EXPECT_FALSE(bg::ConstantTypeIsChecked(type));
}

// Every Const line of the real code in ../shared/realcode (beside the
// repository) compiles: the one check takes each value with what its module
// (and, for a local, its procedure) sees, whatever the type; and each
// fixed-length String's length there.
TEST_F(Checks, EveryRealConstantLineIsTaken) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto root = qvtest::realCodeRoot();
    if (!fs::is_directory(root, ec)) GTEST_SKIP() << "no ../shared/realcode beside " << QV_SOURCE_DIR;
    std::size_t checked = 0, lengthsChecked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
        const std::string ext = vb::LCase(entry.path().extension().string());
        if (!entry.is_regular_file() || (ext != ".bas" && ext != ".cls" && ext != ".frm" && ext != ".ctl")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream read;
        read << in.rdbuf();
        std::string code;
        for (char ch : read.str())
            if (ch != '\r') code += ch;
        // The module's statements, each with the procedure it stands in (0:
        // the module's level).
        struct Statement {
            std::string text;
            int procedure;
        };
        std::vector<Statement> statements;
        std::vector<std::string> lengths;
        int procedure = 0, procedures = 0;
        std::string logical;
        std::stringstream lines(code);
        for (std::string line; std::getline(lines, line);) {
            if (mt::endsInContinuation(line)) {
                const std::string kept = mt::blankTrimmed(line);
                logical += kept.substr(0, kept.size() - 1) + " ";
                continue;
            }
            logical += line;
            for (std::string statement : bg::LineStatements(logical)) {
                statement = mt::blankTrimmed(statement);
                std::string bare = statement;
                while (mt::beginsWithAnyKeyword(bare, {"Public", "Private", "Friend", "Static", "Global"}))
                    bare = mt::blankTrimmed(bare.substr(bare.find_first_of(" \t")));
                if (procedure == 0 && mt::beginsWithAnyKeyword(bare, {"Sub", "Function", "Property"}))
                    procedure = ++procedures;
                else if (mt::beginsWithAnyKeyword(bare, {"End Sub", "End Function", "End Property"}))
                    procedure = 0;
                else if (mt::startsWithKeyword(bare, "Const"))
                    statements.push_back({bare.substr(5), procedure});
                // A fixed-length String's length ("s As String * 8").
                static const std::regex kLength(R"(\bAs\s+String\s*\*\s*([\w.\[\]]+))", std::regex::icase);
                for (std::sregex_iterator at(statement.begin(), statement.end(), kLength), none; at != none; ++at)
                    lengths.push_back((*at)[1].str());
            }
            logical.clear();
        }
        if (statements.empty() && lengths.empty()) continue;
        std::string crlf;
        std::stringstream again(code);
        for (std::string line; std::getline(again, line);) crlf += line + "\r\n";
        const qvtest::TestVbe t = qvtest::TestVbe().withStdModule("basReal", crlf);
        bg::globals().gVBE = t.vbe();
        std::map<int, std::shared_ptr<ConstantList>> locals;
        for (const Statement& s : statements)
            if (s.procedure > 0)
                for (const std::string& item : mt::declarationItems(s.text)) {
                    auto constant = std::make_shared<clsConstant>();
                    constant->init(item);
                    auto& list = locals[s.procedure];
                    if (!list) list = std::make_shared<ConstantList>();
                    if (!list->contains(constant->Name())) list->Add(constant, constant->Name());
                }
        for (const Statement& s : statements) {
            const bg::ConstantLongOf seen =
                bg::ModuleConstantsSeen("basReal", s.procedure > 0 ? locals[s.procedure].get() : nullptr);
            for (const std::string& item : mt::declarationItems(s.text)) {
                clsConstant constant;
                constant.init(item);
                const std::string type = constant.TypeDeclared() ? constant.Type_() : "Variant";
                ++checked;
                EXPECT_EQ(bg::ConstantValueRefusal(constant.Name(), constant.Value(), type, seen, false), "")
                    << entry.path().string() << ": Const " << item;
            }
        }
        for (const std::string& length : lengths) {
            ++lengthsChecked;
            EXPECT_EQ(bg::StringLengthRefusalOf(length, bg::ModuleConstantsSeen("basReal")), "")
                << entry.path().string() << ": String * " << length;
        }
        bg::globals().gVBE.reset();
    }
    EXPECT_GT(checked, 1000u);
    EXPECT_GT(lengthsChecked, 0u);
}

// A String's length: a number, or a constant the declaration sees whose
// value is one; a String constant, a variable, an expression, a name no one
// knows (with a check of names) are refused.
TEST_F(Checks, StringLengthsOfConstants) {
    const bg::ConstantLongOf valueOf = [](const std::string& name) -> std::optional<bg::ConstantNumber> {
        using Is = bg::ConstantNumber::Is;
        if (name == "MAX_PATH" || name == "basApi.MAX_PATH") return bg::ConstantNumber(260, false);
        if (name == "cZero") return bg::ConstantNumber(0, true);
        if (name == "cHuge") return bg::ConstantNumber(70000, false);
        if (name == "vText") return bg::ConstantNumber::of(Is::string);
        if (name == "k") return bg::ConstantNumber::of(Is::noConstant);
        return std::nullopt;
    };
    const bg::BoundsConstantKnown known = [](const std::string& name) { return name == "dbLibLength"; };
    const struct {
        const char* text;
        const char* said;  // "" taken
    } cases[] = {
        {"20", ""},
        {" MAX_PATH ", ""},
        {"basApi.MAX_PATH", ""},
        {"dbLibLength", ""},
        {"0", "\"0\" is not the length of a String."},
        {"cZero", "\"cZero\" (0) is not the length of a String."},
        {"cHuge", "\"cHuge\" (70000) is not the length of a String."},
        {"vText", "\"vText\" is a String constant"},
        {"k", "\"k\" is no constant the declaration sees"},
        {"MAX_PATH + 1", "\"MAX_PATH + 1\" is not the length of a String."},
        {"abc", "\"abc\" is not the length of a String."},
        {"Long", "\"Long\" is not the length of a String."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string why = bg::StringLengthRefusalOf(c.text, valueOf, known);
        if (*c.said == '\0')
            EXPECT_EQ(why, "");
        else
            EXPECT_EQ(why.rfind(c.said, 0), 0u) << why;
    }
    // Without a check of names, a name of no value is VBA's to know (a
    // library's constant the add-in does not describe).
    EXPECT_EQ(bg::StringLengthRefusalOf("abc", valueOf), "");
}

// A procedure's locals and arguments are no constants in a bound or a
// value; its own Const stays one, and hides a variable of the module.
TEST_F(Checks, LocalsAndArgumentsAreNoConstants) {
    const qvtest::TestVbe t = qvtest::TestVbe().withStdModule(
        "basMain",
        "Option Explicit\r\nPrivate Const cTop = 10\r\nPrivate mCount As Long\r\n\r\nSub Main(ByVal n As Long)\r\n"
        "    Dim k As Long\r\n    Const cLocal = 5\r\nEnd Sub");
    bg::globals().gVBE = t.vbe();
    ConstantList consts;
    auto local = std::make_shared<clsConstant>();
    local->init("cLocal = 5");
    consts.Add(local, "cLocal");
    VariableList variables;
    for (const char* name : {"k", "n"}) {
        auto variable = std::make_shared<clsVariable>();
        variable->Name(name);
        variables.Add(variable, name);
    }
    const bg::ConstantLongOf seen = bg::ModuleConstantsSeen("basMain", &consts, &variables);
    const bg::BoundsConstantKnown any = [](const std::string&) { return true; };
    for (const char* bounds : {"k", "1 To n", "cTop + k", "mCount"}) {
        SCOPED_TRACE(bounds);
        EXPECT_FALSE(bg::ArrayBoundsAreValid(bounds, any, seen));
        EXPECT_NE(bg::ArrayBoundsRefusal(bounds, any, seen).find("Constant expression required"), std::string::npos);
    }
    for (const char* bounds : {"cLocal", "1 To cTop", "cTop * cLocal"})
        EXPECT_TRUE(bg::ArrayBoundsAreValid(bounds, any, seen)) << bounds;
    EXPECT_NE(bg::ConstantValueRefusal("cTwice", "k * 2", "Double", seen, false), "");
    bg::globals().gVBE.reset();
}

TEST_F(Checks, StringLengths) {
    const std::vector<TypedCase> cases = {
        {"1", true},      {"20", true},   {" 20 ", true}, {"65526", true}, {"020", true},
        {"", false},      {"0", false},   {"-1", false},  {"abc", false},  {"2x", false},
        {"65527", false}, {"1.5", false}, {"+3", false},  {"1 0", false},  {"99999999999", false},
    };
    for (const auto& c : cases) EXPECT_EQ(bg::StringLengthIsValid(c.text), c.taken) << c.text;
}

// An object module (a class, a form, a document) takes no constant, Declare,
// fixed-length String, array or user-defined type as a Public member; a
// standard module takes each, and an object module any other member.
TEST_F(Checks, PublicMembersOfObjectModules) {
    const struct {
        long componentType;
        bg::PublicMemberShape member;
        const char* refusedAs;  // "" when taken
    } cases[] = {
        {vbide::vbext_ct_ClassModule, {.constant = true}, "a constant"},
        {vbide::vbext_ct_MSForm, {.declare = true}, "a Declare statement"},
        {vbide::vbext_ct_Document, {.fixedLengthString = true}, "a fixed-length String"},
        {vbide::vbext_ct_ClassModule, {.array = true}, "an array"},
        {vbide::vbext_ct_ClassModule, {.userDefinedType = true}, "a user-defined type"},
        {vbide::vbext_ct_ClassModule, {}, ""},
        {vbide::vbext_ct_StdModule, {.constant = true, .array = true, .userDefinedType = true}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusedAs);
        const std::string why = bg::PublicMemberRefusal(c.componentType, c.member);
        if (*c.refusedAs)
            EXPECT_EQ(
                why.rfind(std::string("VBA takes ") + c.refusedAs + " as a Public member of a standard module only", 0),
                0u)
                << why;
        else
            EXPECT_EQ(why, "");
    }
}

// Code within VBA's limits passes without a word; a line over 1,023
// characters or a statement of 25 continuations is refused with a message
// that names the line by its start.
TEST_F(Checks, CodeLinesFitSaysWhichLineBreaksVbasLimits) {
    ScriptedUser user;
    EXPECT_TRUE(bg::CodeLinesFit(""));
    EXPECT_TRUE(bg::CodeLinesFit("Dim a As Long\r\n' " + std::string(1021, 'x')));
    EXPECT_TRUE(user.msgBoxes().empty());

    user.expectMsgBox("VBA takes at most 1023 characters on a line; this line would hold 1024:\r\n' " +
                      std::string(58, 'x') + "...");
    EXPECT_FALSE(bg::CodeLinesFit("Dim a As Long\r\n' " + std::string(1022, 'x') + "\r\nDim b As Long"));

    std::string continued = "Call Report(a, _";
    for (int i = 1; i < 24; ++i) continued += "\r\n    a, _";  // 24 continuations
    EXPECT_TRUE(bg::CodeLinesFit("Sub S()\r\n" + continued + "\r\n    a)\r\nEnd Sub"));
    user.expectMsgBox(
        "VBA takes at most 24 line continuations in one statement; this statement would need more:\r\n"
        "Call Report(a, _\r\n");
    EXPECT_FALSE(bg::CodeLinesFit("Sub S()\r\n" + continued + "\r\n    a, _\r\n    a)\r\nEnd Sub"));
    EXPECT_EQ(user.pending(), 0u);
}

// A module holds the editor's code page, Windows-1252, and nothing else: a
// line of code (a literal, a comment) with another character is said, with
// the character and its code point, before anything is written. The guard
// of a command puts such a line back unless the module held the character
// before (a line of the user's own that the command moved).
TEST_F(Checks, CodeLinesFitSaysACharacterAModuleCannotHold) {
    ScriptedUser user;
    EXPECT_TRUE(bg::CodeLinesFit("Const s = \"K\xC3\xA4se \xE2\x82\xAC\" ' \xE2\x80\x9Cquoted\xE2\x80\x9D"));
    EXPECT_EQ(bg::UnwritableCharacterRefusal("K\xC3\xA4se"), "");
    user.expectMsgBox(
        "The character \"\xF0\x9F\x98\x80\" (U+1F600) cannot be written into a module: VBA keeps its "
        "code in the Windows-1252 code page, which has no such character. This line would hold it:\r\n"
        "Const s = \"\xF0\x9F\x98\x80\"\r\nPlease leave that character out of the text.");
    EXPECT_FALSE(bg::CodeLinesFit("Option Explicit\r\nConst s = \"\xF0\x9F\x98\x80\""));
    user.expectMsgBox("(U+58F2)");
    EXPECT_FALSE(bg::CodeLinesFit("' \xE5\xA3\xB2", "Nothing was written."));
    EXPECT_EQ(user.pending(), 0u);

    qvtest::TestVbe vbe = qvtest::TestVbe().withStdModule("Module1", "' mine \xF0\x9F\x98\x80\r\nSub A()\r\nEnd Sub");
    auto module = vbe.module("Module1");
    {
        bg::CodeLinesGuard guard(module);
        module->InsertLines(2, "' moved \xF0\x9F\x98\x80");
        EXPECT_TRUE(guard.check());
    }
    const std::string held = vbe.code("Module1");
    user.expectMsgBox("(U+1F44D) cannot be written into a module");
    {
        bg::CodeLinesGuard guard(module);
        module->InsertLines(2, "' new \xF0\x9F\x91\x8D");
        EXPECT_FALSE(guard.check());
    }
    EXPECT_EQ(vbe.code("Module1"), held);
    EXPECT_EQ(user.pending(), 0u);
}

// The guard follows each edit of a command: a line replaced by one (where it
// stands), by two, lines deleted above. A line written back as it is, the
// user's own too long line among them, stops nothing; a line a command makes
// too long puts the module's text back.
TEST_F(Checks, CodeLinesGuardFollowsReplacedLines) {
    ScriptedUser user;
    const std::string longLine = "' " + std::string(1100, 'x');
    qvtest::TestVbe vbe =
        qvtest::TestVbe().withStdModule("Module1", "Sub A()\r\n" + longLine + "\r\n    a = 1\r\nEnd Sub");
    auto module = vbe.module("Module1");
    const std::string before = vbe.code("Module1");
    const std::string tooLong = std::string(1100, 'y');
    const struct {
        const char* what;
        std::function<void()> edit;
        bool fits;
    } cases[] = {
        {"every line written back as it is",
         [&] {
             for (long l = 1; l <= module->CountOfLines(); ++l) module->ReplaceLine(l, module->Lines(l, 1));
         },
         true},
        {"a short line made too long", [&] { module->ReplaceLine(3, "    a = 1 ' " + tooLong); }, false},
        {"a line replaced by two, the second too long", [&] { module->ReplaceLine(3, "    a = 1\r\n' " + tooLong); },
         false},
        {"a line deleted above one made too long",
         [&] {
             module->DeleteLines(1, 1);
             module->ReplaceLine(2, "    a = 1 ' " + tooLong);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.fits) user.expectMsgBox("Nothing was written");
        {
            bg::CodeLinesGuard guard(module);
            c.edit();
            EXPECT_EQ(guard.check(), c.fits);
        }
        EXPECT_EQ(vbe.code("Module1"), before);
        EXPECT_EQ(user.pending(), 0u);
    }
}

}  // namespace

// Read where it goes: a For of a variable a loop around the line counts
// with, and a line number behind a one-line If's Then or Else that the
// procedure lacks ("If i Then 30": VBA's GoTo 30).
TEST(BodyLine, ReadsTheLoopsAndLabelsAroundIt) {
    basGlobal::BodyLinePlace place;
    place.known = true;
    place.kindWord = "Sub";
    place.blocks = {basGlobal::BlockKind::For, basGlobal::BlockKind::Select};
    place.forNames = {"i"};
    place.labels = {"10", "Done"};
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"For i = 1 To 2: Next i", "\"For i = 1 To 2\" counts with i, and a For loop around it counts with it already"},
        {"For I% = 1 To 2: Next", "a For loop around it counts with it already"},
        {"For Each i In c: Next", "a For loop around it counts with it already"},
        {"For j = 1 To 2: Next j", ""},
        {"Exit For", ""},
        {"If i Then 30", "it jumps to \"30\", a label the procedure does not have"},
        {"If i Then Beep Else 40", "it jumps to \"40\""},
        {"If i Then 010", ""},
        {"If i Then 10 Else GoTo Done", ""},
        {"If i Then Done", ""},  // a call of Done, no jump
        {"Debug.Print \"Then 30\"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string why = basGlobal::BodyLineRefusal(c.line, place);
        if (*c.why == '\0')
            EXPECT_EQ(why, "");
        else
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

// A procedure of VBA's library is called as any procedure: one the library
// declares with no parameter takes no argument ("Beep Beep", "Call Beep(1)":
// "Wrong number of arguments"), one with parameters is not judged here, and a
// procedure of that name the code declares is the one called. Read over every
// procedure of the library the add-in describes.
TEST_F(Checks, ALibraryProcedureWithoutParametersTakesNoArguments) {
    vb::App().Path = "C:\\Program Files\\Quorvix";
    auto t = qvtest::TestVbe().withStdModule("Module1", "Option Explicit\r\n", false);
    bg::globals().gVBE = t.vbe();
    bg::ProjectInitialize(true);
    ASSERT_TRUE(bg::symbolTables().gLibProcs);
    const auto& procs = *bg::symbolTables().gLibProcs->Items();
    ASSERT_TRUE(procs.contains("VBA.Beep"));
    for (const auto& def : procs) {
        const std::string name = def->Name();
        if (def->Project() != "VBA" || !std::isalpha(static_cast<unsigned char>(name.front())) ||
            !mt::isNameByte(name.back()))
            continue;
        SCOPED_TRACE(name);
        const bool takesNone = def->ProcArguments()->Count() == 0;
        for (const std::string& call : {name + " 1", name + " 1, 2", "Call " + name + "(1)", "10 " + name + " x"}) {
            EXPECT_EQ(bg::LibraryCallArgumentsRefusal(call, {}).empty(), !takesNone) << call;
            EXPECT_EQ(bg::LibraryCallArgumentsRefusal(call, {vb::LCase(name)}), "") << call;
        }
        for (const std::string& call : {name, "Call " + name, name + "()", name + " ' 1", "x = " + name + ": y = 1",
                                        "If x Then " + name + " Else y = 1"})
            EXPECT_EQ(bg::LibraryCallArgumentsRefusal(call, {}), "") << call;
    }
    EXPECT_NE(bg::LibraryCallArgumentsRefusal("beep beep", {}).find("\"beep beep\" calls Beep of VBA's library"),
              std::string::npos);
    EXPECT_NE(bg::LibraryCallArgumentsRefusal("i = 1: Beep Beep", {"i"}), "");
    // Where the Case Else line goes: the procedure's and module's names are known.
    bg::BodyLinePlace place;
    place.known = true;
    place.kindWord = "Sub";
    EXPECT_NE(bg::BodyLineRefusal("Beep Beep", place).find("takes none"), std::string::npos);
    place.names = {"Beep"};
    EXPECT_EQ(bg::BodyLineRefusal("Beep Beep", place), "");
    bg::globals().gVBE.reset();
}

// Over real code that compiles (../shared/realcode beside the repository,
// skipped without it): no statement calls a procedure of VBA's library that
// takes no argument with arguments, the names each project declares (its
// procedures, variables, constants, all of them taken) hiding VBA's.
TEST_F(Checks, NoRealStatementGivesArgumentsToALibraryProcedureWithoutParameters) {
    namespace fs = std::filesystem;
    const fs::path root = qvtest::realCodeRoot();
    if (root.empty()) GTEST_SKIP() << "no ../shared/realcode beside " << QV_SOURCE_DIR;
    vb::App().Path = "C:\\Program Files\\Quorvix";
    auto t = qvtest::TestVbe().withStdModule("Module1", "Option Explicit\r\n", false);
    bg::globals().gVBE = t.vbe();
    bg::ProjectInitialize(true);
    // Each project's files (a folder below the root) and the names they declare.
    std::map<std::string, std::vector<fs::path>> projects;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".bas" && ext != ".cls" && ext != ".frm" && ext != ".ctl")) continue;
        projects[fs::relative(entry.path(), root).begin()->string()].push_back(entry.path());
    }
    const auto logicalLines = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> lines;
        std::string line;
        std::istringstream stream(text);
        for (std::string part; std::getline(stream, part);) {
            if (!part.empty() && part.back() == '\r') part.pop_back();
            line += part;
            if (mt::endsInContinuation(line)) {
                line = line.substr(0, line.find_last_of('_')) + " ";
                continue;
            }
            lines.push_back(line);
            line.clear();
        }
        return lines;
    };
    std::size_t statements = 0;
    for (const auto& [project, files] : projects) {
        std::vector<std::string> names;
        for (const fs::path& file : files) {
            for (const std::string& line : logicalLines(file)) {
                const std::string code = mt::blankTrimmed(line);
                bool declares = false;
                for (const char* word : {"Dim", "Public", "Private", "Global", "Const", "Static", "Sub", "Function",
                                         "Property", "Declare", "Friend", "Type", "Enum", "Event"})
                    declares = declares || mt::startsWithKeyword(code, word);
                if (!declares) continue;
                std::string word;
                for (const char c : code + " ") {
                    if (mt::isNameByte(c)) {
                        word += c;
                    } else if (!word.empty()) {
                        names.push_back(word);
                        word.clear();
                    }
                }
            }
        }
        for (const fs::path& file : files) {
            for (const std::string& line : logicalLines(file)) {
                ++statements;
                EXPECT_EQ(bg::LibraryCallArgumentsRefusal(line, names), "") << file << ": " << line;
            }
        }
    }
    EXPECT_GT(statements, 10000u);
    bg::globals().gVBE.reset();
}

// The Case Else line the user keeps in the settings goes into a procedure's
// body as it stands: held to what VBA takes there.
TEST(BodyLine, RefusesWhatVbaRefusesInAProceduresBody) {
    const struct {
        const char* line;
        const char* why;  // "" for a line that goes in
    } cases[] = {
        {"MsgBox \"Missing Case\"", ""},
        {"Debug.Assert False", ""},
        {"Err.Raise 5: Exit Sub ' no case", ""},
        {"End", ""},
        {"If x Then y = 1", ""},
        {"Debug.Print \"End Sub: Next\"", ""},
        {"Beep: Rem For each: Next", ""},
        {"MsgBox \"Missing", "a string literal of it is not closed"},
        {"End Sub", "\"End Sub\" ends a block or the procedure"},
        {"x = 1: End Function", "\"End Function\" ends a block"},
        {"Next", "\"Next\" ends a block"},
        {"End Select", "\"End Select\" ends a block"},
        {"If x Then", "\"If x Then\" opens a block"},
        {"For i = 1 To 2", "opens a block"},
        {"10 For i = 1 To 2", "\"For i = 1 To 2\" opens a block"},
        {"Select Case \"a:b\"", "\"Select Case \"a:b\"\" opens a block"},
        {"Private x As Long", "stands only outside every procedure"},
        {"Beep\x07", "the control character U+0007"},
        {"a\r\nb", "more than one line"},
        {"Debug.Print 1 _", "line continuation"},
        // Blocks opened and closed on the line are VBA's; a one-line If
        // ("Then:" too) holds the rest of the line, and closes nothing.
        {"For i = 1 To 2: Next", ""},
        {"Do: Loop While False", ""},
        {"With o: End With", ""},
        {"Select Case 1: Case 1: End Select", ""},
        {"Do While i < 2: i = i + 1: Loop", ""},
        {"If a Then For i = 1 To 2: Next", ""},
        {"For i = 1 To 2: Loop", "\"Loop\" ends a block"},
        {"If a Then: End If", "\"End If\" ends a block"},
        {"Case 1", "\"Case 1\" ends a block"},
        {"Do: For i = 1 To 2: Loop", "\"Loop\" ends a block"},
        {"i = 1 _ + 2", "stands inside the line"},
        // A directive pairs with the module's own; a Next names its loop.
        {"#End If", "\"#End If\" is a directive"},
        {"#Else", "\"#Else\" is a directive"},
        {"#If Win64 Then", "\"#If Win64 Then\" is a directive"},
        {"#Const Debugging = 1", "is a directive"},
        {"Beep: #End If", "\"#End If\" is a directive"},
        {"For i = 1 To 2: Next j", "\"Next j\" names j, and the loop it closes counts with i"},
        {"For Each v In c: Next w", "\"Next w\" names w, and the loop it closes counts with v"},
        {"For i = 1 To 2: For j = 1 To 2: Next i, j", "\"Next i, j\" names i, and the loop it closes counts with j"},
        {"If a Then For i = 1 To 2: Next k", "\"Next k\" names k"},
        {"For i = 1 To 2: Next i", ""},
        {"for I% = 1 to 2: next i", ""},
        {"For Each v In c: Next V", ""},
        {"For i = 1 To 2: For j = 1 To 2: Next j, i", ""},
        {"For i = 1 To 2: For j = 1 To 2: Next: Next", ""},
        {"Debug.Print \"#End If\"", ""},
        // The statement grammar: brackets pair, an expression is not cut
        // short, a For counts with no variable of a loop around it.
        {"Debug.Print (1", "\"Debug.Print (1\" opens a bracket it does not close"},
        {"i = 1)", "\"i = 1)\" closes a bracket it did not open"},
        {"If (a Then b = (1)", "opens a bracket it does not close"},
        {"i =", "\"i =\" ends in \"=\" with no value behind it"},
        {"MsgBox Prompt:=", "ends in \"=\""},
        {"s = s & ", "ends in \"&\""},
        {"s = \"a\"&", "ends in \"&\""},
        {"x = a Mod", "ends in \"Mod\""},
        {"x = Not", "ends in \"Not\""},
        {"For i = 1 To 2: For i = 1 To 3: Next: Next", "a For loop around it counts with it already"},
        {"For Each v In c: For Each V In d: Next: Next", "a For loop around it counts with it already"},
        {"For i = 1 To 2: Next: For i = 1 To 3: Next", ""},
        {"Debug.Print (\"(\")", ""},
        {"Debug.Print [a(b]", ""},
        {"n = n + 1&", ""},
        {"d = d ^ 2^", ""},
        {"Debug.Print x;", ""},
        {"Print #1, s,", ""},
        {"x = rs!Not", ""},
        {"x = o.Is", ""},
        {"Debug.Print #1/1/2000#", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string why = basGlobal::BodyLineRefusal(c.line);
        if (*c.why == '\0')
            EXPECT_EQ(why, "");
        else
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    // A line past VBA's 1,023 characters.
    EXPECT_NE(
        basGlobal::BodyLineRefusal("Debug.Print \"" + std::string(1100, 'a') + "\"").find("longer than VBA takes"),
        std::string::npos);
}
