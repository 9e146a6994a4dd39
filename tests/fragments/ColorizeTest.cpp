// Colouring code in the rich-text box: each case gives the text, the text
// after colouring, and a colour map with one letter per character: "k" a
// keyword (dark blue), "c" a comment (green), "f" a fill-in field (dark red),
// "m" a marker (black with the marker attribute), "." black.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/Machine.h"
#include "platform/ui/RichTextBox.h"
#include "platform/vb/Strings.h"
#include "src/fragments/Colorize.h"

using namespace quorvix;

namespace {

std::string colourMap(const ui::RichTextBox& box, long length) {
    std::string map;
    for (long i = 0; i < length; ++i) {
        const auto& f = box.formatAt(i);
        char c = '?';
        if (f.protect)
            c = f.color == Colorize::kBlack ? 'm' : '!';
        else if (f.color == Colorize::kBlack)
            c = '.';
        else if (f.color == Colorize::kKeywordColor)
            c = 'k';
        else if (f.color == Colorize::kCommentColor)
            c = 'c';
        else if (f.color == Colorize::kFieldColor)
            c = 'f';
        map += c;
    }
    return map;
}

struct ColourCase {
    const char* text;
    const char* coloured;
    const char* map;
};

TEST(ColorizeTest, TextsAndTheirColourRuns) {
    platform::Machine machine;
    const ColourCase cases[] = {
        {"dim x as string", "Dim x As String", "kkk...kk.kkkkkk"},
        {"debug.print x", "debug.Print x", "......kkkkk.."},
        // Digits end a word: Str and 2; Str is a function word, black.
        {"y = str2", "y = Str2", "........"},
        {"x = 1 ' note it\r\nEnd", "x = 1 ' note it\r\nEnd", "......ccccccccc..kkk"},
        {"' last line", "' last line", "ccccccccccc"},
        // A Rem comment is coloured and its text left as written.
        {"REM Check This", "REM Check This", "cccccccccccccc"},
        {"x = 1: Rem Dim it\r\ndim y", "x = 1: Rem Dim it\r\nDim y", ".......cccccccccc..kkk.."},
        // Inside a string literal nothing counts, across line ends too.
        {"s = \"it's dim\" & dim", "s = \"it's dim\" & Dim", ".................kkk"},
        {"s = \"a\r\n'b\" & x", "s = \"a\r\n'b\" & x", "..............."},
        {"t = \"never closed 'x", "t = \"never closed 'x", "...................."},
        // Fields: both braces; a "}" in a string inside a field does not close it.
        {"{STRING:strName} = 1", "{STRING:strName} = 1", "ffffffffffffffff...."},
        {"{STRING:s=\"}\"} x", "{STRING:s=\"}\"} x", "ffffffffffffff.."},
        // A brace whose line ends first: the words after it are handled as words.
        {"x = {dim\r\n}", "x = {Dim\r\n}", ".....kkk..."},
        {"{}", "{}", "ff"},
        // Markers, in capitals too; the bare word is no marker.
        {"<cursor> <END_OF_TOP>\r\n<begin_of_bottom>", "<cursor> <END_OF_TOP>\r\n<begin_of_bottom>",
         "mmmmmmmm.mmmmmmmmmmmm..mmmmmmmmmmmmmmmmm"},
        {"cursor <cursor", "cursor <cursor", ".............."},
        // A word at the very end, and "#If" colours only If.
        {"x = 1 to", "x = 1 To", "......kk"},
        {"#if x then", "#If x Then", ".kk...kkkk"},
        {"exit_sub x", "exit_sub x", ".........."},
        // A line continuation: the underscore ends nothing by itself.
        {"call a _\r\n  ,b", "Call a _\r\n  ,b", "kkkk.........."},
        // A name in brackets is one token to its "]": no keyword, string or
        // comment in it, its letter case kept; fields and markers still count.
        {"x.[a \" b] = dim", "x.[a \" b] = Dim", "............kkk"},
        {"rs![line is like] = 1", "rs![line is like] = 1", "....................."},
        {"[rem x]'c", "[rem x]'c", ".......cc"},
        {"rs![{STRING:f}]", "rs![{STRING:f}]", "....ffffffffff."},
        {
            "[<cursor> x]",
            "[<cursor> x]",
            ".mmmmmmmm...",
        },
        // Without its "]" on the line a "[" is a character like any other.
        {"x = [a\r\ndim]", "x = [a\r\nDim]", "........kkk."},
        {"[[dim", "[[Dim", "..kkk"},
        {"", "", ""},
    };
    for (const ColourCase& c : cases) {
        ui::RichTextBox box;
        box.Text(c.text);
        box.SelStart(3 < static_cast<long>(std::string(c.text).size()) ? 3 : 0);
        Colorize::ColorizeCode(box);
        EXPECT_EQ(box.Text(), c.coloured) << c.text;
        EXPECT_EQ(colourMap(box, static_cast<long>(std::string(c.text).size())), c.map) << c.text;
        EXPECT_EQ(box.SelStart(), 0) << c.text;
        EXPECT_EQ(box.SelLength(), 0) << c.text;
    }
}

TEST(ColorizeTest, RecolouringStartsFromBlack) {
    platform::Machine machine;
    ui::RichTextBox box;
    box.Text("dim x ' old");
    Colorize::ColorizeCode(box);
    box.Text("x = 1");
    box.SelStart(0);
    box.SelLength(5);
    box.SelColor(Colorize::kCommentColor);
    Colorize::ColorizeCode(box);
    EXPECT_EQ(colourMap(box, 5), ".....");
}

TEST(ColorizeTest, WordListsHoldEachWordOnce) {
    auto words = [](const std::string& list) {
        std::vector<std::string> out;
        std::string w;
        for (char ch : list.substr(1)) {
            if (ch == '*') {
                out.push_back(vb::LCase(w));
                w.clear();
            } else {
                w += ch;
            }
        }
        return out;
    };
    const auto functions = words(Colorize::ColorFunctionList());
    const auto keywords = words(Colorize::ColorKeywordList());
    EXPECT_EQ(functions.size(), 127u);
    EXPECT_EQ(keywords.size(), 123u);
    std::set<std::string> all(functions.begin(), functions.end());
    EXPECT_EQ(all.size(), functions.size());
    all.insert(keywords.begin(), keywords.end());
    EXPECT_EQ(all.size(), functions.size() + keywords.size());
    EXPECT_EQ(Colorize::KeywordListed("BYVAL"), "ByVal");
    EXPECT_EQ(Colorize::KeywordListed("Va"), "");
    EXPECT_EQ(Colorize::KeywordListed(""), "");
}

}  // namespace
