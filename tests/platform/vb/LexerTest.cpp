#include "platform/vb/Lexer.h"
#include "tests/support/RealCode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vb::lex::Kind;

char letter(Kind k) {
    switch (k) {
        case Kind::Word:
            return 'W';
        case Kind::Bracketed:
            return 'B';
        case Kind::Number:
            return 'N';
        case Kind::String:
            return 'S';
        case Kind::Date:
            return 'D';
        case Kind::Operator:
            return 'O';
        case Kind::Punct:
            return 'P';
        case Kind::Separator:
            return ':';
        case Kind::Continuation:
            return '_';
        case Kind::LineBreak:
            return 'L';
        case Kind::Comment:
            return 'C';
        case Kind::Invalid:
            return '?';
        case Kind::End:
            return 'E';
    }
    return '!';
}

// Each token as its kind's letter and its text, "|" between them.
std::string shown(std::string_view text) {
    std::string out;
    for (const vb::lex::Token& t : vb::lex::tokenize(text)) {
        if (!out.empty()) out += '|';
        out += letter(t.kind);
        if (t.kind != Kind::Continuation && t.kind != Kind::LineBreak && t.kind != Kind::Separator) out += t.text(text);
        if (t.typeChar) out += std::string("~") + t.typeChar;
        if (t.unclosed) out += "~open";
    }
    return out;
}

TEST(Lexer, ReadsEachKindOfTokenAsVbaDoes) {
    const struct {
        const char* text;
        const char* tokens;
    } cases[] = {
        // Strings: a doubled quote stays inside; an unclosed one ends at its line.
        {R"(s = "it's ""x"": y")", R"(Ws|O=|S"it's ""x"": y")"},
        {R"(s = "open)", R"(Ws|O=|S"open~open)"},
        // Date literals where a value is expected; a file number's "#" elsewhere.
        {"d = ConvertToIsoTime(#6/15/2024 2:30:00 PM#)", "Wd|O=|WConvertToIsoTime|P(|D#6/15/2024 2:30:00 PM#|P)"},
        {"Case #1/1/2000# To #12:00#", "WCase|D#1/1/2000#|WTo|D#12:00#"},
        {"Print #1, a#, #1/2/2000#", "WPrint|P#|N1|P,|Wa#~#|P,|D#1/2/2000#"},
        {"Close #1, #2", "WClose|P#|N1|P,|P#|N2"},
        {"#If Win64 Then", "P#|WIf|WWin64|WThen"},
        // Bracketed names hold any character but "]".
        {R"(i = [A1:B2].Count: sb.[symbols like " ' #])", R"(Wi|O=|B[A1:B2]|P.|WCount|:|Wsb|P.|B[symbols like " ' #])"},
        // Comments: ' anywhere in code, Rem at a statement's start, both to the logical line's end.
        {"x = 1 ' it's: y = 2", "Wx|O=|N1|C' it's: y = 2"},
        {"x = 1: Rem a: b", "Wx|O=|N1|:|CRem a: b"},
        {"10 Rem numbered", "N10|CRem numbered"},
        {"If a Then Rem x", "WIf|Wa|WThen|CRem x"},
        {"Remark = 1", "WRemark|O=|N1"},
        {"' a _\r\n  b", "C' a _\r\n  b"},
        // Continuations and line breaks.
        {"x = 1 + _\r\n    2\r\ny = 3", "Wx|O=|N1|O+|_|N2|L|Wy|O=|N3"},
        {"a_b = 1: x = _", "Wa_b|O=|N1|:|Wx|O=|_"},
        // Type characters, and the same marks as operators.
        {"s$ = Mid$(t$, 1%): n& = 2&: c@ = 1@: d# = 1#: f! = 1!: q^ = 2^",
         "Ws$~$|O=|WMid$~$|P(|Wt$~$|P,|N1%~%|P)|:|Wn&~&|O=|N2&~&|:|Wc@~@|O=|N1@~@|:|Wd#~#|O=|N1#~#|:|Wf!~!|O=|N1!~!|:|"
         "Wq^~^|O=|N2^~^"},
        {"x = a^2 & b & \"c\" & rs!Name & d^(2)", "Wx|O=|Wa|O^|N2|O&|Wb|O&|S\"c\"|O&|Wrs|P!|WName|O&|Wd|O^|P(|N2|P)"},
        {"Private Function RefToIID$(a)", "WPrivate|WFunction|WRefToIID$~$|P(|Wa|P)"},
        // Numbers: hex, octal, exponents, a leading point; cut short or run into letters they are none.
        {"x = &HFF& + &o17 + &17 + 1.5E+3 + .5 + 2D2", "Wx|O=|N&HFF&~&|O+|N&o17|O+|N&17|O+|N1.5E+3|O+|N.5|O+|N2D2"},
        {"x = &H", "Wx|O=|?&H"},
        {"x = 1.2.3", "Wx|O=|N1.2|P.|N3"},
        // Operators of two characters, the named argument's ":=", and what is no token.
        {"If a <= b Or a <> c Or a >= d Then f x:=1", "WIf|Wa|O<=|Wb|WOr|Wa|O<>|Wc|WOr|Wa|O>=|Wd|WThen|Wf|Wx|O:=|N1"},
        {"i = 1 ? {x}", "Wi|O=|N1|??|?{|Wx|?}"},
        {"With a: .b = .5: End With", "WWith|Wa|:|P.|Wb|O=|N.5|:|WEnd|WWith"},
        {"Café = 1", "WCafé|O=|N1"},
    };
    for (const auto& c : cases) EXPECT_EQ(shown(c.text), c.tokens) << c.text;
}

TEST(Lexer, FindsStatementsAndCommentsOutsideLiterals) {
    const std::string line = R"(L1: s = "a:b'c" : d = #1:02# : x = [p:q] ' note: here)";
    const auto spans = vb::lex::statementSpans(line);
    std::vector<std::string> texts;
    for (const auto& s : spans) texts.push_back(line.substr(s.at, s.length));
    EXPECT_EQ(texts, (std::vector<std::string>{"L1", R"(s = "a:b'c")", "d = #1:02#", "x = [p:q]"}));
    EXPECT_EQ(vb::lex::codeOf(line), line.substr(0, line.find(" '")));
    EXPECT_EQ(vb::lex::commentStart(R"(Private Const Q3 As String = "it's", R3 = 3)"), std::string::npos);
    EXPECT_TRUE(vb::lex::insideText(R"(x = "{LONG}" & y)", 6));
    EXPECT_FALSE(vb::lex::insideText(R"(x = "a" & {LONG})", 11));
    // Every byte belongs to a token or a blank between tokens, in order.
    const std::string mixed = "a$=\"x\"\"\"#1/1#[b]&H1_ 'c";
    std::size_t at = 0;
    for (const auto& t : vb::lex::tokenize(mixed)) {
        EXPECT_GE(t.at, at);
        at = t.end();
    }
    EXPECT_EQ(at, mixed.size());
}

// Real code that compiles, ../shared/realcode beside the repository
// (skipped without it): every line of every module's code reads as tokens
// VBA has, each literal and bracketed name closed on its line.
TEST(Lexer, ReadsEveryLineOfRealCode) {
    namespace fs = std::filesystem;
    const fs::path root = qvtest::realCodeRoot();
    if (root.empty()) GTEST_SKIP() << "no ../shared/realcode";
    std::size_t lines = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".bas" && ext != ".cls" && ext != ".frm" && ext != ".ctl")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The code begins below the header's last Attribute line.
        std::size_t from = 0;
        for (std::size_t at = text.find("Attribute VB_"); at != std::string::npos;
             at = text.find("Attribute VB_", at + 1))
            if (at == 0 || text[at - 1] == '\n') from = text.find('\n', at) + 1;
        const std::string_view code = std::string_view(text).substr(std::min(from, text.size()));
        for (const vb::lex::Token& t : vb::lex::tokenize(code)) {
            lines += t.kind == Kind::LineBreak ? 1 : 0;
            EXPECT_FALSE(t.kind == Kind::Invalid || t.unclosed)
                << entry.path() << ": " << t.text(code) << " in "
                << code.substr(code.rfind('\n', t.at) == std::string_view::npos ? 0 : code.rfind('\n', t.at) + 1, 120);
        }
    }
    EXPECT_GT(lines, 10000u);
}

}  // namespace
