#include "platform/win/Clipboard.h"

#include "WinTestSupport.h"
#include "platform/vb/Picture.h"

namespace {

using namespace vb;
using qvtest::errorOf;

class ClipboardTest : public wintest::MachineTest {
protected:
    PicturePtr picture(int type = vbPicTypeBitmap) {
        return std::make_shared<StdPicture>(type, 1, 1, std::vector<uint32_t>{0xFF00FF00});
    }
};

TEST_F(ClipboardTest, FormatsStayUntilClear) {
    auto& cb = Clipboard();
    cb.SetText("{\\rtf1 x}", vbCFRTF);
    cb.SetText("x");
    auto pic = picture();
    cb.SetData(pic, vbCFDIB);
    EXPECT_TRUE(cb.GetFormat(vbCFRTF));
    EXPECT_TRUE(cb.GetFormat(vbCFText));
    EXPECT_TRUE(cb.GetFormat(vbCFDIB));
    EXPECT_FALSE(cb.GetFormat(vbCFBitmap));
    EXPECT_EQ(cb.GetText(vbCFRTF), "{\\rtf1 x}");
    EXPECT_EQ(cb.GetText(), "x");
    EXPECT_EQ(cb.GetData(vbCFDIB), pic);
    EXPECT_EQ(cb.GetData(), pic);  // format 0: the first picture there is
    EXPECT_EQ(win::clipboardText(), "x");
    // Registered formats carry VB's codes as unsigned numbers.
    EXPECT_EQ(win::clipboard().formats(), (std::vector<int>{0xBF01, win::CF_TEXT, win::CF_DIB}));
    cb.Clear();
    for (int f : {vbCFRTF, vbCFText, vbCFDIB}) EXPECT_FALSE(cb.GetFormat(f)) << f;
    EXPECT_EQ(cb.GetText(), "");
    EXPECT_EQ(cb.GetData(vbCFBitmap), nullptr);
}

TEST_F(ClipboardTest, DataFormatsAndTheirChecks) {
    auto& cb = Clipboard();
    cb.SetData(picture(vbPicTypeMetafile));  // the format follows the picture
    EXPECT_TRUE(cb.GetFormat(vbCFMetafile));
    auto palette = picture();
    cb.SetData(palette, vbCFPalette);
    cb.SetData(picture(vbPicTypeEMetafile), vbCFEMetafile);
    // A file list and link data, as another program (Explorer's Copy, a DDE
    // server) puts them there.
    win::clipboard().set(win::CF_HDROP, {"", picture()});
    win::clipboard().set(static_cast<int>(win::RegisterClipboardFormatA("Link")), {"", picture()});
    for (int f : {vbCFFiles, vbCFLink, vbCFPalette, vbCFEMetafile}) EXPECT_TRUE(cb.GetFormat(f)) << f;
    EXPECT_EQ(cb.GetData(vbCFPalette), palette);
    // VB reads and writes pictures there, and no file list or link data.
    std::string said;
    for (int f : {vbCFFiles, vbCFLink}) {
        EXPECT_EQ(errorOf([&] { cb.GetData(f); }, &said), 461) << f;
        EXPECT_EQ(said, "Specified format doesn't match format of data");
        EXPECT_EQ(errorOf([&] { cb.SetData(palette, f); }), 461) << f;
    }

    EXPECT_EQ(errorOf([&] { cb.GetText(vbCFBitmap); }), 5);
    EXPECT_EQ(errorOf([&] { cb.SetText("x", vbCFDIB); }), 5);
    EXPECT_EQ(errorOf([&] { cb.GetData(vbCFText); }), 5);
    EXPECT_EQ(errorOf([&] { cb.SetData(nullptr); }), 5);
    EXPECT_EQ(errorOf([&] { cb.GetFormat(12345); }), 5);
}

TEST_F(ClipboardTest, HeldByAnotherProgram) {
    win::setClipboardText("mine");
    win::clipboard().setHeldByOtherProgram(true);
    EXPECT_EQ(errorOf([] { Clipboard().GetFormat(vbCFText); }), 521);
    EXPECT_EQ(errorOf([] { Clipboard().Clear(); }), 521);
    win::clipboard().setHeldByOtherProgram(false);
    EXPECT_EQ(Clipboard().GetText(), "mine");
}

TEST_F(ClipboardTest, RegisteredFormatNumbers) {
    EXPECT_EQ(win::RegisterClipboardFormatA("rich text format"), 0xBF01u);
    EXPECT_EQ(win::RegisterClipboardFormatA("Link"), 0xBF00u);
    auto a = win::RegisterClipboardFormatA("HTML Format");
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(win::RegisterClipboardFormatA("html format"), a);
    EXPECT_NE(win::RegisterClipboardFormatA("Other"), a);
}

}  // namespace
