// Keeping the user's clipboard, and reading the editor's options.

#include <gtest/gtest.h>

#include "platform/vb/Picture.h"
#include "platform/win/Clipboard.h"
#include "src/base/basRegistry.h"
#include "src/base/modClipboard.h"
#include "tests/base/ShellTestSupport.h"

using namespace quorvix;

namespace {

class Keeping : public shelltest::ShellTest {};

std::shared_ptr<vb::StdPicture> picture(uint32_t colour) {
    return std::make_shared<vb::StdPicture>(vb::vbPicTypeBitmap, 1, 1, std::vector<uint32_t>{colour});
}

TEST_F(Keeping, TheFirstPresentFormatIsKeptAndPutBack) {
    auto& cb = vb::Clipboard();
    struct Case {
        std::function<void()> fill;
        long format;
    } cases[] = {
        {[&] { cb.SetText("{\\rtf x}", vb::vbCFRTF), cb.SetText("x"), cb.SetData(picture(1), vb::vbCFBitmap); },
         vb::vbCFRTF},
        {[&] { cb.SetText("plain"); }, vb::vbCFText},
        {[&] { cb.SetData(picture(2), vb::vbCFDIB), cb.SetData(picture(3), vb::vbCFMetafile); }, vb::vbCFDIB},
        {[&] { cb.SetData(picture(4), vb::vbCFPalette); }, vb::vbCFPalette},
        {[] {}, 0},
    };
    for (auto& c : cases) {
        cb.Clear();
        c.fill();
        auto before = win::clipboard().formats();
        long format = 0;
        vb::Variant data;
        std::string text;
        modClipboard::ClipboardSave(format, data, text);
        EXPECT_EQ(format, c.format);
        cb.Clear();
        cb.SetText("the add-in's own use");
        modClipboard::ClipboardRestore(format, data, text);
        if (format == vb::vbCFRTF) {
            EXPECT_EQ(cb.GetText(vb::vbCFRTF), "{\\rtf x}");
            EXPECT_EQ(cb.GetText(vb::vbCFText), "x");
            EXPECT_FALSE(cb.GetFormat(vb::vbCFBitmap));  // only the kept format comes back
        } else if (format == 0) {
            EXPECT_EQ(cb.GetText(), "the add-in's own use");
        } else {
            EXPECT_TRUE(cb.GetFormat(static_cast<int>(format)));
            EXPECT_EQ(win::clipboard().formats().size(), 1u);
        }
        EXPECT_FALSE(ui::defaultInstance<frmImageStorage>().isLoaded());
    }
}

// A file list (Explorer's Copy) or link data is no data VB's Clipboard
// reads (461): the save ends there silently with nothing kept, as on
// Windows, and the restore leaves the clipboard as the add-in's use left it.
TEST_F(Keeping, AFileListOrLinkDataIsNotKept) {
    for (const int format : {win::CF_HDROP, static_cast<int>(win::RegisterClipboardFormatA("Link"))}) {
        win::clipboard().clear();
        win::clipboard().set(format, {"", picture(5)});
        long kept = 0;
        vb::Variant data;
        std::string text;
        modClipboard::ClipboardSave(kept, data, text);
        EXPECT_EQ(kept, 0) << format;
        win::setClipboardText("the add-in's own use");
        modClipboard::ClipboardRestore(kept, data, text);
        EXPECT_EQ(vb::Clipboard().GetText(), "the add-in's own use") << format;
        EXPECT_EQ(win::clipboard().formats(), std::vector<int>{win::CF_TEXT}) << format;
    }
}

TEST_F(Keeping, NestedSavesKeepTheirOwnPictures) {
    auto& cb = vb::Clipboard();
    cb.Clear();
    auto users = picture(0xFF0000);
    cb.SetData(users, vb::vbCFBitmap);
    long outerFormat = 0, innerFormat = 0;
    vb::Variant outerData, innerData;
    std::string outerText, innerText;
    modClipboard::ClipboardSave(outerFormat, outerData, outerText);
    cb.Clear();
    cb.SetData(picture(0x00FF00), vb::vbCFBitmap);  // a button face
    modClipboard::ClipboardSave(innerFormat, innerData, innerText);
    modClipboard::ClipboardRestore(innerFormat, innerData, innerText);
    modClipboard::ClipboardRestore(outerFormat, outerData, outerText);
    auto back = std::dynamic_pointer_cast<vb::StdPicture>(cb.GetData(vb::vbCFBitmap));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->samePicture(*users));
}

TEST_F(Keeping, AClipboardHeldByAnotherProgramIsLeftAlone) {
    win::setClipboardText("x");
    win::clipboard().setHeldByOtherProgram(true);
    long format = 0;
    vb::Variant data;
    std::string text;
    modClipboard::ClipboardSave(format, data, text);
    EXPECT_EQ(format, 0);
    win::clipboard().setHeldByOtherProgram(false);
}

TEST_F(Keeping, RegistryValuesReadAsText) {
    const std::string key = "HKEY_CURRENT_USER\\Software\\Microsoft\\VBA\\6.0\\Common";
    auto& reg = win::registry();
    reg.setValue(key, "TabWidth", win::RegValue::dword(4));
    reg.setValue(key, "FontFace", win::RegValue::sz("Courier New"));
    reg.setValue(key, "Big", win::RegValue::dword(70000));
    reg.setValue(key, "Raw", win::RegValue::binary({0x05, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE}));
    reg.setValue(key, "Short", win::RegValue::binary({0xFF, 0xFF}));
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {{"TabWidth", "4"}, {"FontFace", "Courier New"}, {"Big", "4464"}, {"Raw", "5"}, {"Short", "-1"},
                 {"Missing", ""}};
    for (auto& c : cases)
        EXPECT_EQ(basRegistry::RegistryValueGet(win::HKEY_CURRENT_USER, basRegistry::kEditorOptionsKey, c.name), c.text)
            << c.name;
    EXPECT_EQ(basRegistry::RegistryValueGet(win::HKEY_CURRENT_USER, "Software\\Nothing", "TabWidth"), "");
}

}  // namespace
