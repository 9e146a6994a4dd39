#include <gtest/gtest.h>

#include <functional>

#include "platform/vb/Encoding.h"
#include "platform/vb/Like.h"
#include "platform/vb/Strings.h"
#include "tests/support/ErrorOf.h"

using namespace vb;

namespace {
using qvtest::errorOf;
}  // namespace

TEST(Strings, PositionsCountCharactersNotBytes) {
    const std::string s = "Grüße, Ärger";
    EXPECT_EQ(Len(s), 12);
    EXPECT_EQ(Left(s, 4), "Grüß");
    EXPECT_EQ(Right(s, 5), "Ärger");
    EXPECT_EQ(Mid(s, 3, 3), "üße");
    EXPECT_EQ(Mid(s, 8), "Ärger");
    EXPECT_EQ(Mid(s, 40), "");
    EXPECT_EQ(Left(s, 99), s);
    EXPECT_EQ(InStr(s, "Ä"), 8);
    EXPECT_EQ(InStr(s, "ä", vbTextCompare), 8);
    EXPECT_EQ(StrReverse("aé€"), "€éa");
    EXPECT_EQ(errorOf([] { Mid("abc", 0); }), 5);
    EXPECT_EQ(errorOf([] { Left("abc", -1); }), 5);

    std::string t = "abcdef";
    MidReplace(t, 2, "XYZ", 2);
    EXPECT_EQ(t, "aXYdef");
    MidReplace(t, 5, "123456");  // never grows the text
    EXPECT_EQ(t, "aXYd12");
    std::string u = "Grüße";
    MidReplace(u, 3, "ue");
    EXPECT_EQ(u, "Gruee");
}

TEST(Strings, InStrAndInStrRevWithBinaryAndTextCompare) {
    struct Case {
        long start;
        const char *s1, *s2;
        Compare cmp;
        long inStr;
    };
    const Case inStr[] = {
        {1, "abcABC", "B", vbBinaryCompare, 5}, {1, "abcABC", "B", vbTextCompare, 2},
        {3, "abcabc", "a", vbBinaryCompare, 4}, {1, "abc", "", vbBinaryCompare, 1},
        {3, "abc", "", vbBinaryCompare, 3},     {4, "abc", "", vbBinaryCompare, 0},
        {1, "", "", vbBinaryCompare, 0},        {5, "abc", "c", vbBinaryCompare, 0},
        {1, "ÉCOLE", "é", vbTextCompare, 1},
    };
    for (auto& c : inStr) EXPECT_EQ(InStr(c.start, c.s1, c.s2, c.cmp), c.inStr) << c.s1 << " / " << c.s2;
    EXPECT_EQ(errorOf([] { InStr(0, "a", "a"); }), 5);

    const Case inStrRev[] = {
        {-1, "C:\\a\\b.bas", "\\", vbBinaryCompare, 5},
        {4, "C:\\a\\b.bas", "\\", vbBinaryCompare, 3},
        {-1, "x) As Long) As", ") AS", vbTextCompare, 11},
        {-1, "x) As Long) As", ") AS", vbBinaryCompare, 0},
        {-1, "abc", "", vbBinaryCompare, 3},
        {2, "abab", "ab", vbBinaryCompare, 1},
        {9, "abc", "a", vbBinaryCompare, 0},
    };
    for (auto& c : inStrRev) EXPECT_EQ(InStrRev(c.s1, c.s2, c.start, c.cmp), c.inStr) << c.s1 << " / " << c.s2;
}

TEST(Strings, ReplaceWithStartCountAndCompare) {
    struct Case {
        const char *in, *find, *with;
        long start, count;
        Compare cmp;
        const char* out;
    };
    const Case cases[] = {
        {"a,b,c", ",", ";", 1, -1, vbBinaryCompare, "a;b;c"},
        {"a,b,c", ",", ";", 1, 1, vbBinaryCompare, "a;b,c"},
        {"a,b,c", ",", ";", 3, -1, vbBinaryCompare, "b;c"},  // VB drops what lies before start
        {"Fragments\\x FRAGMENTS\\y", "fragments\\", "", 1, -1, vbTextCompare, "x y"},
        {"Fragments\\x FRAGMENTS\\y", "fragments\\", "", 1, -1, vbBinaryCompare, "Fragments\\x FRAGMENTS\\y"},
        {"aaa", "a", "aa", 1, -1, vbBinaryCompare, "aaaaaa"},
        {"abc", "", "x", 1, -1, vbBinaryCompare, "abc"},
        {"abc", "b", "x", 9, -1, vbBinaryCompare, ""},
        {"Größe", "ö", "oe", 1, -1, vbBinaryCompare, "Groeße"},
    };
    for (auto& c : cases) EXPECT_EQ(Replace(c.in, c.find, c.with, c.start, c.count, c.cmp), c.out) << c.in;
}

TEST(Strings, SplitJoinAndFilter) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Split(""), V{});
    EXPECT_EQ(Split("a,,b", ","), (V{"a", "", "b"}));
    EXPECT_EQ(Split("a,b,c", ",", 2), (V{"a", "b,c"}));
    EXPECT_EQ(Split("a,b", ",", 0), V{});
    EXPECT_EQ(Split("abc", ""), V{"abc"});
    EXPECT_EQ(Split("1x2X3", "X", -1, vbTextCompare), (V{"1", "2", "3"}));
    EXPECT_EQ(Split("l1\r\nl2\r\n", vbCrLf), (V{"l1", "l2", ""}));
    EXPECT_EQ(Split("a..b", ".."), (V{"a", "b"}));
    EXPECT_EQ(Join(V{"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(Join(SplitArray("x;y", ";"), "+"), "x+y");
    EXPECT_EQ(Filter(V{"Alpha", "beta", "ALPS"}, "al", true, vbTextCompare), (V{"Alpha", "ALPS"}));
    EXPECT_EQ(Filter(V{"Alpha", "beta", "ALPS"}, "al", false), (V{"Alpha", "beta", "ALPS"}));
}

TEST(Strings, CaseTrimAndCompare) {
    EXPECT_EQ(UCase("straße à la ÿ"), "STRAßE À LA Ÿ");
    EXPECT_EQ(LCase("ÀÉÎ ŠŒ ABC"), "àéî šœ abc");
    EXPECT_EQ(Trim("  \ta b\t  "), "\ta b\t");  // spaces only
    EXPECT_EQ(LTrim("  x  "), "x  ");
    EXPECT_EQ(RTrim("  x  "), "  x");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(StrComp("abc", "ABC"), 1);
    EXPECT_EQ(StrComp("abc", "ABC", vbTextCompare), 0);
    EXPECT_EQ(StrComp("a", "b", vbTextCompare), -1);
    EXPECT_EQ(StrComp("B", "a", vbTextCompare), 1);
    EXPECT_EQ(StrComp("B", "a", vbBinaryCompare), -1);
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(String(3, "ab"), "aaa");
    EXPECT_EQ(String(2, "€"), "€€");
    EXPECT_EQ(String(2, 0), std::string(2, '\0'));
    EXPECT_EQ(String(2, 321), "AA");  // codes above a byte wrap, as VB's do
    EXPECT_EQ(errorOf([] { Space(-1); }), 5);
    EXPECT_EQ(errorOf([] { String(1, ""); }), 5);
}

TEST(Strings, AscAndChrUseWindows1252) {
    struct Case {
        const char* ch;
        int asc;
        int ascW;
    };
    const Case cases[] = {{"A", 65, 65},     {"€", 128, 8364},         {"é", 233, 233}, {"Š", 138, 352},
                          {"日", 63, 26085}, {"\xEF\xBF\xBF", 63, -1}, {"abc", 97, 97}};
    for (auto& c : cases) {
        EXPECT_EQ(Asc(c.ch), c.asc) << c.ch;
        EXPECT_EQ(AscW(c.ch), c.ascW) << c.ch;
    }
    EXPECT_EQ(Chr(128), "€");
    EXPECT_EQ(Chr(34), "\"");
    EXPECT_EQ(Chr(0), std::string(1, '\0'));
    EXPECT_EQ(Chr(0x81), "\xC2\x81");
    EXPECT_EQ(ChrW(8364), "€");
    EXPECT_EQ(ChrW(-1), "\xEF\xBF\xBF");
    for (long n : {-1L, 256L}) EXPECT_EQ(errorOf([n] { Chr(n); }), 5);
    EXPECT_EQ(errorOf([] { Asc(""); }), 5);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(Asc(Chr(i)), i);
}

TEST(Like, MatchesVbPatterns) {
    struct Case {
        const char *s, *pattern;
        bool binary;  // result with binary compare
        bool text;    // result with text compare
    };
    const Case cases[] = {
        {"End Sub", "*End *", true, true},
        {"If x Then", "If *", true, true},
        {"'x = 1:", "[!']*:", false, false},
        {"x = 1:", "[!']*:", true, true},
        {"Option Explicit", "Option *", true, true},
        {"abc", "a?c", true, true},
        {"a1c", "a#c", true, true},
        {"abc", "a#c", false, false},
        {"{STRING}", "*{*}*", true, true},
        {"{?x}", "{?*}", true, true},
        {"#12#", "[#]*[#]", true, true},
        {"application", "Application", false, true},
        {"C:\\vbcode", "?:\\*", true, true},
        {"\\\\server\\share", "\\\\*\\*", true, true},
        {"a*b", "a[*]b", true, true},
        {"axb", "a[*]b", false, false},
        {"b", "[a-c]", true, true},
        {"B", "[a-c]", false, true},
        {"d", "[!a-c]", true, true},
        {"-", "[a-]", true, true},
        {"[", "[[]", true, true},
        {"ab", "[]ab", true, true},
        {"", "*", true, true},
        {"", "?", false, false},
        {"MSysObjects", "MSys*", true, true},
        {"msysObjects", "MSys*", false, true},
        {"~TMPCLP123", "~TMPCLP*", true, true},
        {"Élan", "élan", false, true},
        {"aXbXc", "*X*X*", true, true},
        {"aXbc", "*X*X*", false, false},
        {"über", "?ber", true, true},
        {"Courier New CE", "Courier New*", true, true},
    };
    for (auto& c : cases) {
        EXPECT_EQ(Like(c.s, c.pattern), c.binary) << c.s << " Like " << c.pattern;
        EXPECT_EQ(Like(c.s, c.pattern, vbTextCompare), c.text) << c.s << " Like " << c.pattern << " (text)";
    }
    for (auto* bad : {"[a-", "x[", "[z-a]"}) EXPECT_EQ(errorOf([bad] { Like("x", bad); }), 93) << bad;
}

TEST(Encoding, Windows1252RoundTripsAndUtf8Detection) {
    bool lossless = true;
    EXPECT_EQ(toCp1252("€é", &lossless), "\x80\xE9");
    EXPECT_TRUE(lossless);
    EXPECT_EQ(toCp1252("a日b", &lossless), "a?b");
    EXPECT_FALSE(lossless);
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
    EXPECT_TRUE(isValidUtf8(fromCp1252(all)));
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));      // overlong
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));  // a surrogate
    EXPECT_FALSE(isValidUtf8("caf\xE9"));
    EXPECT_EQ(decodeText("caf\xE9"), "café");
    EXPECT_EQ(decodeText("\xEF\xBB\xBF"
                         "café"),
              "café");
    EXPECT_EQ(charCount("caf\xE9!"), 5u);  // a stray byte is one character
    EXPECT_EQ(nthChar("a€b", 1), "€");
    EXPECT_EQ(charSubstr("a€bc", 1, 2), "€b");
}
