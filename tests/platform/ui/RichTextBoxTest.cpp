#include <gtest/gtest.h>

#include "platform/core/Machine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/UserActions.h"
#include "platform/vb/Encoding.h"
#include "platform/win/FileSystem.h"
#include "platform/win/WindowManager.h"
#include "tests/support/ui/ScriptedUser.h"

namespace {

class frmFragment : public ui::Form {
public:
    frmFragment() : ui::Form("frmFragment") {
        rtxtContent.Change.connect([this] { ++changes; });
        rtxtContent.KeyDown.connect([](int& keyCode, int) {
            if (keyCode == ui::vbKeyTab) keyCode = 0;  // swallowed, character and all
        });
    }
    ui::RichTextBox& rtxtContent = add<ui::RichTextBox>("rtxtContent", [](ui::RichTextBox& c) {
        c.Font().Name = "Courier New";
        c.Font().Size = 10;
    });
    ui::RichTextBox& rtxtCopy = add<ui::RichTextBox>("rtxtCopy", [](ui::RichTextBox& c) {
        c.Font().Name = "Courier New";
        c.Font().Size = 10;
    });
    int changes = 0;
};

class RichTextBoxTest : public ::testing::Test {
protected:
    platform::Machine machine;
    std::shared_ptr<frmFragment> f = std::make_shared<frmFragment>();
    ui::RichTextBox& rtb() { return f->rtxtContent; }
};

TEST_F(RichTextBoxTest, GetCaretPosFollowsTheCaretOfTheFocusedBox) {
    f->Show();
    rtb().Text("Ret = Left(String, Length)\r\nsecond");
    rtb().SetFocus();
    win::POINT home{}, slot{}, below{};
    rtb().SelStart(0);
    ASSERT_TRUE(win::GetCaretPos(&home));
    // A slot selected by code: the caret shows at its start once the length
    // is 0, as a dialog reads it to place a list under the slot.
    rtb().SelStart(11);
    rtb().SelLength(6);
    rtb().SelLength(0);
    ASSERT_TRUE(win::GetCaretPos(&slot));
    EXPECT_EQ(slot.y, home.y);
    EXPECT_GT(slot.x, home.x);
    rtb().SelStart(30);  // on the second line
    ASSERT_TRUE(win::GetCaretPos(&below));
    EXPECT_GT(below.y, home.y);
    // Another box taking the focus takes the caret.
    f->rtxtCopy.SetFocus();
    win::POINT other{};
    ASSERT_TRUE(win::GetCaretPos(&other));
    EXPECT_EQ(other.y, home.y);
    EXPECT_EQ(other.x, home.x);
}

// A click into the text: the caret is at the clicked character when the
// mouse events come, on the second line for a position past the line break,
// and a position outside the text is refused.
TEST_F(RichTextBoxTest, ClickIntoTheTextMovesTheCaretBeforeTheMouseEvents) {
    f->Show();
    rtb().Text("If x Then\r\n{STRING:text}");
    long caretAtDown = -1, clicks = 0;
    double yAtDown = -1;
    rtb().MouseDown.connect([&](int, int, double, double y) {
        caretAtDown = rtb().SelStart();
        yAtDown = y;
    });
    rtb().Click.connect([&] { ++clicks; });
    ui::UserActions user;
    user.clickText(rtb(), 3);
    EXPECT_EQ(caretAtDown, 3);
    const double firstLine = yAtDown;
    user.clickText(rtb(), 15);
    EXPECT_EQ(caretAtDown, 15);
    EXPECT_EQ(rtb().SelLength(), 0);
    EXPECT_GT(yAtDown, firstLine);
    EXPECT_EQ(clicks, 2);
    EXPECT_THROW(user.clickText(rtb(), 40), ui::UserActionError);
    EXPECT_THROW(user.clickText(f->rtxtCopy, -1), ui::UserActionError);
}

TEST_F(RichTextBoxTest, FormattingSurvivesTheRtfRoundTrip) {
    rtb().Text("Dim x\r\nx = {1}\\ caf\xC3\xA9");
    rtb().SelStart(0);
    rtb().SelLength(3);
    rtb().SelColor(ui::RGB(0, 0, 128));
    rtb().SelBold(true);
    rtb().SelStart(7);
    rtb().SelLength(1);
    rtb().SelProtected(true);
    std::string rtf = rtb().TextRTF();
    EXPECT_NE(rtf.find("\\par"), std::string::npos);
    EXPECT_NE(rtf.find("\\'e9"), std::string::npos);

    auto& copy = f->rtxtCopy;
    copy.TextRTF(rtf);
    EXPECT_EQ(copy.Text(), rtb().Text());
    for (long i = 0; i < static_cast<long>(rtb().Text().size()) - 1; ++i)
        EXPECT_EQ(copy.formatAt(i), rtb().formatAt(i)) << "at " << i;
    EXPECT_EQ(copy.formatAt(0).color, ui::RGB(0, 0, 128));
    EXPECT_TRUE(copy.formatAt(7).protect);
}

TEST_F(RichTextBoxTest, ReadsThePlainRtfSubset) {
    rtb().TextRTF(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Courier New;}}{\\colortbl ;\\red255\\green0\\blue0;}"
        "\\cf1 Red\\cf0  plain\\par\\b bold\\b0  caf\\'e9 \\{x\\}\\tab\\u8364?}");
    EXPECT_EQ(rtb().Text(), "Red plain\r\nbold caf\xC3\xA9 {x}\t\xE2\x82\xAC");
    EXPECT_EQ(rtb().formatAt(0).color, ui::vbRed);
    EXPECT_EQ(rtb().formatAt(3).color, 0);
    EXPECT_TRUE(rtb().formatAt(11).bold);
    EXPECT_FALSE(rtb().formatAt(15).bold);
    // A mixed selection reads as Null.
    rtb().SelStart(0);
    rtb().SelLength(5);
    EXPECT_EQ(rtb().SelColor(), std::nullopt);
    rtb().SelLength(3);
    EXPECT_EQ(rtb().SelColor(), ui::vbRed);
    EXPECT_EQ(rtb().SelFontName(), "Courier New");
}

// Font names are written as text is (escaped, Windows-1252), and a run back in
// the control's own size says so, so that the RTF reads back the same.
TEST_F(RichTextBoxTest, FontNamesAndSizesSurviveTheRtfRoundTrip) {
    rtb().Text("big café normal");
    rtb().SelStart(0);
    rtb().SelLength(3);
    rtb().SelFontSize(14);
    rtb().SelStart(4);
    rtb().SelLength(4);
    rtb().SelFontName("Caf\xc3\xa9 {Sans}\t2");
    rtb().SelFontSize(10);  // the control's own size
    auto& copy = f->rtxtCopy;
    copy.TextRTF(rtb().TextRTF());
    EXPECT_EQ(copy.Text(), rtb().Text());
    for (long i = 0; i < static_cast<long>(vb::toU32(rtb().Text()).size()); ++i)
        EXPECT_EQ(copy.formatAt(i), rtb().formatAt(i)) << "at " << i;
    EXPECT_EQ(copy.formatAt(5).fontName, "Caf\xc3\xa9 {Sans}\t2");
    EXPECT_EQ(copy.formatAt(12).fontSize, 0);
    EXPECT_EQ(copy.TextRTF(), rtb().TextRTF());
}

// Numbers longer than a control word's parameter, \u outside 16 bits, a size
// that is none; a character beyond 16 bits is a pair of surrogates, and a
// half alone no character.
TEST_F(RichTextBoxTest, OutOfRangeParametersAndSurrogatesAreTamed) {
    rtb().TextRTF("{\\rtf1 a \\fs99999999999999999999999 b\\u99999999999? c\\fs-20 d}");
    EXPECT_EQ(rtb().Text(), "a b\xef\xbf\xbd cd");
    EXPECT_EQ(rtb().formatAt(6).fontSize, 0);
    rtb().TextRTF("{\\rtf1 \\u-10179?\\u-8704?|\\u-10179?x|\\u-8704?}");
    EXPECT_EQ(rtb().Text(), "\xf0\x9f\x98\x80|\xef\xbf\xbdx|\xef\xbf\xbd");
    auto& copy = f->rtxtCopy;
    copy.TextRTF(rtb().TextRTF());
    EXPECT_EQ(copy.Text(), rtb().Text());
}

TEST_F(RichTextBoxTest, FindAndSpanSelectText) {
    rtb().Text("Sub Main()\r\n    Dim Total As Long\r\nEnd Sub");
    EXPECT_EQ(rtb().Find("total"), 20);
    EXPECT_EQ(rtb().SelText(), "Total");
    EXPECT_EQ(rtb().Find("total", 0, std::nullopt, ui::rtfMatchCase), -1);
    EXPECT_EQ(rtb().Find("Sub", 1), 39);
    EXPECT_EQ(rtb().Find("Su", 0, std::nullopt, ui::rtfWholeWord), -1);
    EXPECT_EQ(rtb().Find("Main", 0, std::nullopt, ui::rtfNoHighlight), 4);
    EXPECT_EQ(rtb().SelStart(), 39);  // no highlight: the selection stays
    rtb().SelStart(22);
    rtb().Span("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", false);
    rtb().Span("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", true);
    EXPECT_EQ(rtb().SelText(), "Total");
    EXPECT_EQ(rtb().GetLineFromChar(22), 1);
}

TEST_F(RichTextBoxTest, EachCharacterKeepsItsFormatOverManyFormatsAndEdits) {
    // Far more colours than the box keeps before letting go of those no
    // character holds: each character keeps its own, the text replaced as a
    // whole and in part, and a change of the same text fires no Change.
    rtb().Text(std::string(300, 'x'));
    for (int round = 0; round < 3; ++round) {
        for (long i = 0; i < 300; ++i) {
            rtb().SelStart(i);
            rtb().SelLength(1);
            rtb().SelColor(static_cast<ui::OLE_COLOR>(round * 1000 + i));
        }
        for (long i = 0; i < 300; ++i) ASSERT_EQ(rtb().formatAt(i).color, round * 1000 + i) << round << " " << i;
    }
    rtb().SelStart(10);
    rtb().SelLength(5);
    rtb().SelText("ab");
    EXPECT_EQ(rtb().formatAt(10).color, 2010u);
    EXPECT_EQ(rtb().formatAt(12).color, 2015u);
    const std::string rtf = rtb().TextRTF();
    f->changes = 0;
    rtb().TextRTF(rtf);
    EXPECT_EQ(f->changes, 0);
    rtb().Text(rtb().Text());
    EXPECT_EQ(f->changes, 1);
    EXPECT_EQ(rtb().formatAt(299 - 3).color, 0u);
}

TEST_F(RichTextBoxTest, TypingTakesTheFormatAtTheCaretAndKeyCodeZeroSwallowsTheKey) {
    ScriptedUser user;
    f->rtxtCopy.TabStop(false);  // so that Tab reaches the box's KeyDown
    f->Show();
    rtb().Text("ab");
    rtb().SelStart(0);
    rtb().SelLength(2);
    rtb().SelColor(ui::vbBlue);
    rtb().SelStart(2);
    f->changes = 0;
    ui::UserActions u;
    u.type(rtb(), "c\td");
    EXPECT_EQ(rtb().Text(), "abcd");
    EXPECT_EQ(rtb().formatAt(3).color, ui::vbBlue);
    EXPECT_EQ(f->changes, 2);
}

TEST_F(RichTextBoxTest, LoadAndSaveFiles) {
    rtb().Text("one\r\ntwo");
    rtb().SelStart(0);
    rtb().SelLength(3);
    rtb().SelBold(true);
    rtb().SaveFile("C:\\frag.rtf");
    rtb().SaveFile("C:\\frag.txt", ui::rtfText);
    f->rtxtCopy.LoadFile("c:\\FRAG.RTF");
    EXPECT_EQ(f->rtxtCopy.Text(), "one\r\ntwo");
    EXPECT_TRUE(f->rtxtCopy.formatAt(0).bold);
    f->rtxtCopy.LoadFile("C:\\frag.txt", ui::rtfText);
    EXPECT_FALSE(f->rtxtCopy.formatAt(0).bold);
    try {
        f->rtxtCopy.LoadFile("C:\\missing.rtf");
        ADD_FAILURE() << "loaded a missing file";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), 75);
    }
    // A read-only, hidden or system file is not written over, as by every
    // writer of the platform.
    for (const int attribute : {vb::vbReadOnly, vb::vbHidden, vb::vbSystem}) {
        vb::SetAttr("C:\\frag.txt", attribute);
        try {
            rtb().SaveFile("C:\\frag.txt", ui::rtfText);
            ADD_FAILURE() << "wrote over a file of attributes " << attribute;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), 75);
        }
        vb::SetAttr("C:\\frag.txt", vb::vbNormal);
        f->rtxtCopy.LoadFile("C:\\frag.txt", ui::rtfText);
        EXPECT_EQ(f->rtxtCopy.Text(), "one\r\ntwo");
    }
}

}  // namespace
