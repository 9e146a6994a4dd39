#include "src/base/modClipboard.h"

#include "platform/vb/ErrorTrap.h"
#include "platform/win/Clipboard.h"

namespace quorvix::modClipboard {

namespace {

enum class Kept { RichText, Text, Picture, DataObject };

struct FormatRule {
    int code;
    Kept kept;
};

// The order in which formats are tried: the first one present is kept.
constexpr FormatRule kFormats[] = {
    {vb::vbCFRTF, Kept::RichText},    {vb::vbCFText, Kept::Text},         {vb::vbCFBitmap, Kept::Picture},
    {vb::vbCFDIB, Kept::Picture},     {vb::vbCFEMetafile, Kept::Picture}, {vb::vbCFFiles, Kept::DataObject},
    {vb::vbCFLink, Kept::DataObject}, {vb::vbCFMetafile, Kept::Picture},  {vb::vbCFPalette, Kept::DataObject},
};

const FormatRule* ruleOf(long code) {
    for (auto& r : kFormats)
        if (r.code == code) return &r;
    return nullptr;
}

}  // namespace

void ClipboardSave(long& format, vb::Variant& data, std::string& text) {
    vb::trapSilent([&] {
        auto& cb = vb::Clipboard();
        for (auto& rule : kFormats) {
            if (!cb.GetFormat(rule.code)) continue;
            switch (rule.kept) {
                case Kept::RichText:
                    data = cb.GetText(vb::vbCFRTF);
                    text = cb.GetText(vb::vbCFText);
                    break;
                case Kept::Text:
                    data = cb.GetText(vb::vbCFText);
                    break;
                case Kept::Picture: {
                    auto picture = cb.GetData(rule.code);
                    ui::defaultInstance<frmImageStorage>().imgStorage.Picture(
                        std::dynamic_pointer_cast<vb::StdPicture>(picture));
                    data = picture;
                    break;
                }
                case Kept::DataObject:
                    data = cb.GetData(rule.code);
                    break;
            }
            format = rule.code;
            return;
        }
        data = vb::Null;
        format = 0;
    });
}

void ClipboardRestore(long format, const vb::Variant& data, const std::string& text) {
    vb::trapSilent([&] {
        const FormatRule* rule = ruleOf(format);
        if (format == 0 || !rule) return;
        auto& cb = vb::Clipboard();
        cb.Clear();
        switch (rule->kept) {
            case Kept::Text:
                cb.SetText(data.str(), vb::vbCFText);
                break;
            case Kept::RichText:
                cb.SetText(data.str(), vb::vbCFRTF);
                cb.SetText(text, vb::vbCFText);
                break;
            case Kept::Picture:
            case Kept::DataObject:
                cb.SetData(data.object(), static_cast<int>(format));
                break;
        }
    });
    // Every restore frees the picture store, whatever was kept.
    vb::trapSilent([] {
        auto& store = ui::defaultInstance<frmImageStorage>();
        if (store.isLoaded()) ui::Unload(store);
    });
}

}  // namespace quorvix::modClipboard
