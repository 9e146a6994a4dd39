// VB's text compare (platform/vb/Encoding.h): the one comparison of names
// without regard to case.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <unordered_map>

#include "platform/vb/Encoding.h"
#include "platform/vb/Strings.h"

using namespace vb;

namespace {

// Windows' case pairs within the code page, written out by hand: A..Z, Š Œ Ž Ÿ,
// À..Ö and Ø..Þ. Everything else (ß µ ƒ ª º × ÷, the marks) has no partner.
std::set<std::pair<int, int>> windows1252CasePairs() {
    std::set<std::pair<int, int>> pairs;
    for (int b = 'A'; b <= 'Z'; ++b) pairs.insert({b, b + 32});
    for (auto [upper, lower] : {std::pair{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}})
        pairs.insert({upper, lower});
    for (int b = 0xC0; b <= 0xDE; ++b)
        if (b != 0xD7) pairs.insert({b, b + 32});
    return pairs;
}

}  // namespace

// Every two characters of Windows-1252, as UTF-8: equal exactly when they
// are one letter or a case pair; the fold, the hash, the order and StrComp
// all agree with that.
TEST(TextCompare, FoldsTheWindows1252CasePairsAndNothingElse) {
    const auto pairs = windows1252CasePairs();
    std::string text[256];
    for (int b = 0; b < 256; ++b) text[b] = utf8Encode(codePointFromCp1252(static_cast<unsigned char>(b)));
    for (int x = 1; x < 256; ++x) {
        for (int y = 1; y < 256; ++y) {
            const bool same = x == y || pairs.count({x, y}) || pairs.count({y, x});
            const std::string& a = text[x];
            const std::string& b = text[y];
            if (textEquals(a, b) != same) ADD_FAILURE() << std::hex << "0x" << x << " and 0x" << y;
            if ((textFold(a) == textFold(b)) != same) ADD_FAILURE() << std::hex << "fold 0x" << x << " 0x" << y;
            if ((textCompare(a, b) == 0) != same) ADD_FAILURE() << std::hex << "order 0x" << x << " 0x" << y;
            if ((StrComp(a, b, vbTextCompare) == 0) != same) ADD_FAILURE() << std::hex << "StrComp 0x" << x;
            if (same && textHash(a) != textHash(b)) ADD_FAILURE() << std::hex << "hash 0x" << x << " 0x" << y;
        }
    }
}

TEST(TextCompare, NamesOfEveryShape) {
    struct Case {
        std::string a, b;
        bool equal;
    };
    const Case cases[] = {
        {"Ändern", "ändern", true},
        {"ÄNDERN", "ändern", true},
        {"Ändern", "Andern", false},
        {"Module1", "MODULE1", true},
        {"Größe", "GRÖßE", true},
        {"Größe", "GRÖSSE", false},  // ß has no upper case of its own
        {"Œuvre", "œUVRE", true},
        {"Šarža", "šARŽA", true},
        {"Ÿpsilon", "ÿpsilon", true},
        {"a", "ab", false},
        {"ab", "a", false},
        {"é", "éé", false},
        {"", "", true},
        {"", "é", false},
        {"Zählerstand_2", "ZÄHLERSTAND_2", true},
        // Beyond the code page: Windows' pairs hold too (Latin Extended-A,
        // Greek, Cyrillic); the Turkish i stays itself.
        {"Łódź", "łÓDŹ", true},
        {"ΣΩ", "σω", true},
        {"Привет", "пРИВЕТ", true},
        {"İ", "i", false},
        {"ı", "I", false},
        // A byte that is no UTF-8 is its Windows-1252 character.
        {"\xC4ndern", "ändern", true},
        {"\xE4ndern", "Ändern", true},
        {"x\xC4", "x\xE4", true},
        {"\xC3", "\xC3\xA3", true},        // a lone lead byte (Ã) and ã
        {"ab\xC3", "AB\xC3\x83", true},    // Ã, once a lone byte, once a sequence
        {"\xC3\x89", "\xC3X", false},      // É against Ã and X
        {"\xC3\x89x", "\xC3\xA9X", true},  // É and é share their first byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(textEquals(c.a, c.b), c.equal);
        EXPECT_EQ(textEquals(c.b, c.a), c.equal);
        EXPECT_EQ(textFold(c.a) == textFold(c.b), c.equal);
        EXPECT_EQ(textCompare(c.a, c.b) == 0, c.equal);
        EXPECT_EQ(StrComp(c.a, c.b, vbTextCompare) == 0, c.equal);
        if (c.equal) {
            EXPECT_EQ(textHash(c.a), textHash(c.b));
            EXPECT_EQ(textHash(c.a, 7), textHash(c.b, 7));
            EXPECT_TRUE(textStartsWith(c.a + "Tail", c.b));
        }
        EXPECT_TRUE(isValidUtf8(textFold(c.a)));
    }
    EXPECT_EQ(textFold("ÄnDERN_Größe"), "ändern_größe");
}

TEST(TextCompare, PrefixesAndOrder) {
    EXPECT_TRUE(textStartsWith("ÄndernUndSpeichern", "ändern"));
    EXPECT_TRUE(textStartsWith("Attribute VB_Name", "ATTRIBUTE "));
    EXPECT_TRUE(textStartsWith("abc", ""));
    EXPECT_FALSE(textStartsWith("Änd", "ändern"));
    EXPECT_FALSE(textStartsWith("Andern", "ändern"));
    EXPECT_FALSE(textStartsWith("", "a"));

    EXPECT_EQ(textCompare("apple", "BANANA"), -1);
    EXPECT_EQ(textCompare("Banana", "apple"), 1);
    EXPECT_EQ(textCompare("ab", "ABC"), -1);  // a text before the longer text it starts
    EXPECT_EQ(textCompare("ÉCOLE", "école"), 0);
    EXPECT_EQ(StrComp("ab", "ABC", vbTextCompare), -1);
}

// The hash keys unordered containers: a name found whatever its case.
TEST(TextCompare, HashedContainersFindNamesInAnyCase) {
    std::unordered_map<std::string, int, TextHash, TextEqual> byName;
    byName["Ändern"] = 1;
    byName["Module1"] = 2;
    byName["ÄNDERN"] = 3;  // the same name
    EXPECT_EQ(byName.size(), 2u);
    EXPECT_EQ(byName.at("ändern"), 3);
    EXPECT_EQ(byName.at("MODULE1"), 2);
    EXPECT_EQ(byName.count("Andern"), 0u);
}
