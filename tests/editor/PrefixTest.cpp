// The naming convention's prefixes: the type-prefix table read from the
// prefix standards file, the variable and constant maps built from it,
// prefix recognition, NameWithPrefix in its apply and detect modes, and the
// two text helpers StrTrimToken and LowerPrefixStrip.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/clsPrefix.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/connect/basGlobal_connect.h"
#include "src/editor/basGlobal_prefix.h"
#include "src/resources/Resources.h"
#include "tests/base/ShellTestSupport.h"

using namespace quorvix;
namespace bg = quorvix::basGlobal;

namespace {

// "key scope type" of every entry, in order.
std::vector<std::string> entries(const std::shared_ptr<bg::PrefixMap>& map) {
    std::vector<std::string> out;
    if (!map) return out;
    for (long i = 1; i <= map->Count(); ++i) {
        const auto& e = map->Item(i);
        out.push_back(map->KeyOf(i) + " " + std::to_string(e->Scope) + " " + e->datatype);
    }
    return out;
}

// The lists are looked up through their windows, so they sit on a form.
class frmTypes : public ui::Form {
public:
    frmTypes() : ui::Form("frmTypes") {}
    ui::ComboBox& cboDataType = add<ui::ComboBox>("cboDataType");
    ui::ListBox& lstDataType = add<ui::ListBox>("lstDataType");
};

class Prefixes : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        modIniVarsQuorvan::SettingsDefaultsSet();  // m, g, r, v; tag "c" before the type
        setting(46) = 1L;
        setting(21) = 0L;
    }
    vb::Variant& setting(int slot) { return g().gSettings[static_cast<std::size_t>(slot)]; }
    // The table of the convention's own example, and the maps built from it.
    void exampleTable() {
        auto& table = bg::prefixGlobals().gTypePrefixes;
        table.Clear();
        table.AddRow({"String", "str", "s", "", ""});
        table.AddRow({"Long", "lng", "", "", ""});
        table.AddRow({"Integer", "int", "", "", ""});
        table.AddRow({"Variant", "v", "var", "", ""});
        bg::PrefixesCollectionsCreate();
    }
    std::string reportLog() { return g().gImmediateLog; }
};

TEST_F(Prefixes, MapsOfTheConventionsOwnExample) {
    auto& table = bg::prefixGlobals().gTypePrefixes;
    table.AddRow({"String", "str", "s", "", ""});
    bg::PrefixesCollectionsCreate();
    const auto& pg = bg::prefixGlobals();
    // The empty row 0 comes first: the bare scope prefixes and the bare tag.
    EXPECT_EQ(entries(pg.gVarPrefixMap),
              (std::vector<std::string>{"m 2 ", "g 1 ", "r 4 ", "v 5 ", "str 3 String", "mstr 2 String",
                                        "gstr 1 String", "rstr 4 String", "vstr 5 String", "s 3 String", "ms 2 String",
                                        "gs 1 String", "rs 4 String", "vs 5 String"}));
    EXPECT_EQ(entries(pg.gConstPrefixMap),
              (std::vector<std::string>{"c 3 ", "mc 2 ", "gc 1 ", "cstr 3 String", "mcstr 2 String", "gcstr 1 String",
                                        "cs 3 String", "mcs 2 String", "gcs 1 String"}));
    EXPECT_EQ(pg.gVarPrefixMap->Item("mstr")->Key, "mstr");

    // The tag after the type prefix; a type that is not simple gets no
    // constant entries; without a tag there are none at all.
    setting(23) = "False";
    table.AddRow({"Variant", "var", "", "", ""});
    bg::PrefixesCollectionsCreate();
    EXPECT_EQ(entries(pg.gConstPrefixMap),
              (std::vector<std::string>{"c 3 ", "mc 2 ", "gc 1 ", "strc 3 String", "mstrc 2 String", "gstrc 1 String",
                                        "sc 3 String", "msc 2 String", "gsc 1 String"}));
    setting(22) = "";
    setting(11) = "";
    bg::PrefixesCollectionsCreate();
    EXPECT_TRUE(entries(pg.gConstPrefixMap).empty());
    EXPECT_FALSE(pg.gVarPrefixMap->contains("mstr"));
    EXPECT_TRUE(pg.gVarPrefixMap->contains("gvar"));
    EXPECT_TRUE(reportLog().empty());
}

TEST_F(Prefixes, TableAndMapsFromThePrefixStandardsFile) {
    put(inAddin("qrntp.ini"),
        "[Scope Prefix]\r\nPrefix Module=m\r\n"
        "[Prefix]\r\n"
        "String Prefix=str, s\r\n"
        "Prefix Long = lng\r\n"
        "Currency=cur\r\n"
        "Long Prefix Var=a, b ,c,d,e,f\r\n"
        "Variant Prefix=v, var\r\n");
    bg::TypePrefixFromIniFile();
    const auto& table = bg::prefixGlobals().gTypePrefixes;
    ASSERT_EQ(table.LastRow(), 5);
    const std::vector<std::vector<std::string>> expected = {
        {"", "", "", "", ""},
        {"String", "str", "s", "", ""},
        {"Long", "lng", "", "", ""},
        {"Currency", "cur", "", "", ""},  // a key without the word keeps it whole
        {"LongVar", "a", "b", "c", "d"},  // only the first four prefixes
        {"Variant", "v", "var", "", ""},
    };
    for (long row = 0; row <= table.LastRow(); ++row)
        for (int column = 1; column <= 5; ++column)
            EXPECT_EQ(table.Cell(row, column), expected[row][column - 1]) << row << "," << column;

    // The ByVal prefix "v" came first from row 0, so "v" stays a bare scope
    // prefix: vName is a ByVal name of no type, not a Variant.
    std::string type = "?", prefix = "?", rest = "?";
    long scope = -1;
    bg::PrefixesCheck("vName", type, scope, prefix, false, rest);
    EXPECT_EQ(scope, 5);
    EXPECT_EQ(type, "");
    EXPECT_EQ(prefix, "v");

    // A missing file leaves the table without rows and the maps as they were.
    const auto before = entries(bg::prefixGlobals().gVarPrefixMap);
    setting(55) = "\\nowhere\\qrntp.ini";
    bg::TypePrefixFromIniFile();
    EXPECT_EQ(table.LastRow(), 0);
    EXPECT_EQ(entries(bg::prefixGlobals().gVarPrefixMap), before);

    // Disconnection releases the maps: no prefix is recognised any more.
    bg::GlobalsRelease();
    EXPECT_FALSE(bg::prefixGlobals().gVarPrefixMap);
    EXPECT_FALSE(bg::prefixGlobals().gConstPrefixMap);
    type = prefix = rest = "?";
    bg::PrefixesCheck("mstrName", type, scope, prefix, false, rest);
    EXPECT_EQ(prefix, "?");
    EXPECT_TRUE(reportLog().empty());
}

// A type prefix no name can start with would go into every name proposed
// for the type ("l'ngCount"): it is left out and said, naming the key and
// the file; the type's other prefixes stay.
TEST_F(Prefixes, APrefixNoNameCanStartWithIsLeftOutAndSaid) {
    resources::install();  // the name check's words
    put(inAddin("qrntp.ini"), "[Prefix]\r\nLong Prefix=l'ng, lng\r\nString Prefix=str\r\n");
    bg::TypePrefixFromIniFile();
    const auto& table = bg::prefixGlobals().gTypePrefixes;
    ASSERT_EQ(table.LastRow(), 2);
    EXPECT_EQ(table.Cell(1, 2), "");
    EXPECT_EQ(table.Cell(1, 3), "lng");
    EXPECT_FALSE(bg::prefixGlobals().gVarPrefixMap->contains("l'ng"));
    EXPECT_TRUE(bg::prefixGlobals().gVarPrefixMap->contains("lng"));
    EXPECT_NE(reportLog().find("\"Long Prefix\" in section [Prefix] of C:\\Program Files\\Quorvix\\qrntp.ini "
                               "holds \"l'ng, lng\", whose prefix \"l'ng\" the add-in cannot take"),
              std::string::npos)
        << reportLog();
}

// The refused prefix is said once and left out of the file too, once the
// file as it was is kept beside it: the type keeps its other prefixes, or
// the usual ones when none is left, and the next reading says nothing.
TEST_F(Prefixes, ARefusedPrefixIsMendedInTheFile) {
    resources::install();  // the name check's words
    const std::string file = "[Prefix]\r\nLong Prefix=abc xyz\r\nString Prefix=str, s t, s\r\nMy Prefix=a b\r\n";
    put(inAddin("qrntp.ini"), file);
    bg::TypePrefixFromIniFile();
    const std::string said = reportLog();
    for (const char* part :
         {"\"Long Prefix\" in section [Prefix] of C:\\Program Files\\Quorvix\\qrntp.ini holds \"abc xyz\", whose "
          "prefix \"abc xyz\" the add-in cannot take",
          "\"lng\" is written there; the file as it was is kept as C:\\Program Files\\Quorvix\\qrntp (damaged).ini.",
          "\"String Prefix\" in section [Prefix]", "\"str, s\" is written there", "\"My Prefix\" in section [Prefix]",
          "\"\" is written there"})
        EXPECT_NE(said.find(part), std::string::npos) << part << "\n" << said;
    EXPECT_EQ(get(inAddin("qrntp (damaged).ini")), file);
    EXPECT_EQ(get(inAddin("qrntp.ini")), "[Prefix]\r\nLong Prefix=lng\r\nString Prefix=str, s\r\nMy Prefix=\r\n");
    g().gImmediateLog.clear();
    bg::TypePrefixFromIniFile();
    EXPECT_EQ(reportLog(), "");
    EXPECT_EQ(bg::prefixGlobals().gTypePrefixes.Cell(1, 2), "lng");
    EXPECT_EQ(bg::prefixGlobals().gTypePrefixes.Cell(2, 3), "s");
}

TEST_F(Prefixes, PrefixesCheckTakesTheLongestKnownPrefix) {
    exampleTable();
    struct Case {
        std::string name;
        bool constant;
        std::string prefix, rest, type;  // "?" untouched
        long scope;                      // -1 untouched
    };
    const std::vector<Case> cases = {
        {"mstrName", false, "mstr", "Name", "String", 2},
        {"strname", false, "str", "name", "String", 3},
        {"MSTRName", false, "?", "?", "?", -1},  // only lower-case letters are read
        {"varTotal", false, "var", "Total", "Variant", 3},
        {"gintMax", false, "gint", "Max", "Integer", 1},
        {"rlngCount", false, "rlng", "Count", "Long", 4},
        {"Name", false, "?", "?", "?", -1},
        {"xyz", false, "?", "?", "?", -1},
        {"", false, "?", "?", "?", -1},
        {"gcintMAX", true, "gcint", "MAX", "Integer", 1},
        {"cName", true, "c", "Name", "", 3},
        {"cvarName", true, "c", "varName", "", 3},  // no constant entries for Variant
        {"mcName", true, "mc", "Name", "", 2},
        {"mstrName", true, "?", "?", "?", -1},  // the constant map knows no "m" alone
        // A word of lower-case letters alone is no bare tag or scope prefix
        // and the rest of the word; a type's prefix it may begin with.
        {"count", true, "?", "?", "?", -1},
        {"mcount", true, "?", "?", "?", -1},
        {"max", false, "?", "?", "?", -1},
        {"cstrname", true, "cstr", "name", "String", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + (c.constant ? " const" : ""));
        std::string type = "?", prefix = "?", rest = "?";
        long scope = -1;
        bg::PrefixesCheck(c.name, type, scope, prefix, c.constant, rest);
        EXPECT_EQ(prefix, c.prefix);
        EXPECT_EQ(rest, c.rest);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(scope, c.scope);
    }
}

TEST_F(Prefixes, WordHasTypePrefix) {
    exampleTable();
    struct Case {
        std::string word, type;
        bool simpleOnly;
        bool result;
        std::string prefix, typeAfter;
    };
    const std::vector<Case> cases = {
        {"strName", "", false, true, "str", "String"},
        {"sName", "", false, true, "s", "String"},
        {"varX", "", false, true, "var", "Variant"},  // the longest over all rows
        {"vX", "", false, true, "v", "Variant"},
        {"varX", "", true, false, "", ""},      // Variant is not a simple type
        {"StrName", "", false, false, "", ""},  // letter case counts
        {"Name", "", false, false, "", ""},
        {"sName", "String", false, true, "s", "String"},
        {"strName", "string", false, true, "s", "string"},  // the row's last matching prefix
        {"lngX", "String", false, false, "str", "String"},  // none: the type's first prefix
        {"", "Long", false, false, "lng", "Long"},
        {"lngX", "Widget", false, false, "", "Widget"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word + "/" + c.type);
        std::string type = c.type, prefix = "?";
        EXPECT_EQ(bg::WordHasTypePrefix(c.word, type, prefix, c.simpleOnly), c.result);
        EXPECT_EQ(prefix, c.prefix);
        EXPECT_EQ(type, c.typeAfter);
    }
}

TEST_F(Prefixes, NameWithPrefixAppliesTheConvention) {
    exampleTable();
    struct Case {
        long mode;  // setting 46
        std::string name, type;
        long scope;
        bool constant;
        std::string expected;
    };
    const std::vector<Case> cases = {
        // The convention's own examples.
        {1, "Name", "String", 2, false, "mstrName"},
        {1, "sName", "String", 2, false, "msName"},  // keeps a prefix of the type
        {1, "mstrTotal", "Long", 2, false, "mlngTotal"},
        {1, "Max", "Integer", 1, true, "gcintMax"},
        {2, "total", "Long", 2, false, "total"},
        // Scopes, the prefixes alone, an unknown type.
        {1, "Name", "Long", 3, false, "lngName"},
        {1, "Name", "Long", 4, false, "rlngName"},
        {1, "Name", "Long", 5, false, "vlngName"},
        {1, "Name", "Long", 7, false, "lngName"},
        {1, "", "String", 2, false, "mstr"},
        {1, "Name", "Widget", 2, false, "mName"},
        {1, "Max", "Variant", 2, true, "mcvMax"},  // not simple: tagged all the same
        // No scope given: the recognised one chooses the scope prefix.
        {1, "mstrName", "Long", 0, false, "mlngName"},
        {1, "Name", "Long", 0, false, "lngName"},
        // Mode 0 is off; mode 2 wants a capital after the prefix.
        {0, "Name", "String", 2, false, "Name"},
        {2, "cnt", "Long", 2, false, "cnt"},
        {2, "Count", "Long", 2, false, "mlngCount"},
        {2, "mstrTotal", "Long", 2, false, "mlngTotal"},
        {2, "strtotal", "Long", 2, false, "strtotal"},
        {2, "_x", "Long", 3, false, "lng_x"},
        // Nothing to apply: no name and no type, or no type.
        {1, "", "", 2, false, ""},
        {1, "mstrName", "", 2, false, "mstrName"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.name + "/" + c.type + "/" + std::to_string(c.scope));
        setting(46) = c.mode;
        EXPECT_EQ(bg::NameWithPrefix(c.name, c.type, nullptr, c.scope, c.constant), c.expected);
    }
}

TEST_F(Prefixes, NameWithPrefixConstantSettings) {
    exampleTable();
    struct Case {
        vb::Variant tagFirst, upper, mode;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {-1L, 0L, 1L, "gcintMax"},    {false, 0L, 1L, "gintcMax"},
        {true, true, 1L, "gcintMAX"}, {-1L, 0L, "1", "gcintMax"},  // setting 46 as saved by the Settings dialog
        {-1L, 0L, "", "gcintMax"},                                 // neither 0 nor 2
    };
    for (const auto& c : cases) {
        setting(23) = c.tagFirst;
        setting(21) = c.upper;
        setting(46) = c.mode;
        EXPECT_EQ(bg::NameWithPrefix("Max", "Integer", nullptr, 1, true), c.expected);
    }
    // The upper-casing applies to constants only.
    setting(21) = true;
    EXPECT_EQ(bg::NameWithPrefix("Max", "Integer", nullptr, 1, false), "gintMax");
    EXPECT_TRUE(reportLog().empty());
}

TEST_F(Prefixes, NameWithPrefixDetectsTheTypeInAList) {
    exampleTable();
    auto form = std::make_shared<frmTypes>();
    ui::ComboBox& combo = form->cboDataType;
    for (const char* type : {"Integer", "Long", "String", "Variant"}) combo.AddItem(type);
    ui::ListBox& list = form->lstDataType;
    for (const char* type : {"string", "long"}) list.AddItem(type);

    struct Case {
        std::string name, type;
        long scope;
        long scopeAfter;
        std::string found;  // "?" untouched
        int comboIndex;
    };
    const std::vector<Case> cases = {
        {"mstrName", "", 0, 2, "mstr", 2},
        {"rlngCount", "", -1, 4, "rlng", 1},
        {"varTotal", "", 0, 3, "var", 3},
        {"vName", "", 0, 5, "v", -1},            // a bare ByVal prefix: no type
        {"mstrName", "Long", 0, 2, "mstr", -1},  // a type is given: nothing selected
        {"mstrName", "", 2, 2, "?", -1},         // a scope is given: nothing written
        {"Name", "", 0, 0, "?", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        combo.ListIndex(-1);
        long scope = c.scope;
        std::string found = "?";
        EXPECT_EQ(bg::NameWithPrefix(c.name, c.type, &combo, scope, false, found), c.name);
        EXPECT_EQ(scope, c.scopeAfter);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(combo.ListIndex(), c.comboIndex);
    }
    // A list box too; the entry is found in any letter case.
    long scope = 0;
    std::string found;
    bg::NameWithPrefix("lngCount", "", &list, scope, false, found);
    EXPECT_EQ(list.ListIndex(), 1);
    // With mode 2 a rest without a capital ends before the list is looked at.
    setting(46) = 2L;
    combo.ListIndex(-1);
    scope = 0;
    bg::NameWithPrefix("strname", "", &combo, scope, false, found);
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_TRUE(reportLog().empty());
}

TEST_F(Prefixes, StrTrimToken) {
    struct Case {
        std::string text, token;
        long mode;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"  x", " ", 0, "x"},
        {"   ", " ", 0, "   "},  // only the token: unchanged
        {"   ", " ", 1, "   "},
        {"\r\n\r\nA\r\nB\r\n\r\n", "\r\n", 1, "A\r\nB"},
        {"\r\n\r\nA\r\n", "\r\n", 0, "A\r\n"},
        {"\r\n\r\nA\r\n", "\r\n", 2, "\r\n\r\nA"},
        {"\r\n\r\nA\r\n", "\r\n", 3, "\r\n\r\nA\r\n"},
        {"\r\n\r", "\r\n", 1, "\r"},
        {"\\Sub\\Folder\\\\", "\\", 1, "Sub\\Folder"},
        {"xAX", "x", 1, "AX"},  // letter case counts
        {"abab", "ab", 2, "abab"},
        {"ab", "", 1, "ab"},  // an empty token removes nothing
        {"", "x", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bg::StrTrimToken(c.text, c.token, c.mode), c.expected) << c.text << " mode " << c.mode;
}

TEST_F(Prefixes, LowerPrefixStrip) {
    struct Case {
        std::string name;
        int longest;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"vbYes", 3, "Yes"}, {"vbYes", 2, "Yes"},  {"vbYes", 1, "vbYes"}, {"xlNone", 3, "None"},
        {"abc", 3, ""},      {"abcd", 3, "abcd"},  {"", 3, ""},           {"Yes", 3, "Yes"},
        {"db1", 3, "1"},     {"éCole", 1, "Cole"}, {"ab_c", 3, "_c"},
    };
    for (const auto& c : cases) EXPECT_EQ(bg::LowerPrefixStrip(c.name, c.longest), c.expected) << c.name;
}

}  // namespace
