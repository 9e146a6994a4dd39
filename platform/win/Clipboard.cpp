#include "platform/win/Clipboard.h"

#include <algorithm>
#include <map>

#include "platform/core/Machine.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/Picture.h"
#include "platform/win/TextBuffer.h"

namespace win {

namespace {

constexpr UINT kRtfFormat = 0xBF01;   // vbCFRTF as an unsigned clipboard format
constexpr UINT kLinkFormat = 0xBF00;  // vbCFLink

struct RegisteredFormats {
    std::map<std::string, UINT> byName;  // folded name
    UINT next = 0xC000;
};

}  // namespace

UINT RegisterClipboardFormatA(const std::string& formatName) {
    if (formatName.empty()) return 0;
    if (vb::textEquals(formatName, "Rich Text Format")) return kRtfFormat;
    if (vb::textEquals(formatName, "Link")) return kLinkFormat;
    auto& reg = platform::Machine::current().state<RegisteredFormats>();
    auto key = vb::textFold(formatName);
    auto it = reg.byName.find(key);
    if (it != reg.byName.end()) return it->second;
    return reg.byName[key] = reg.next++;
}

void ClipboardStore::clear() {
    m_entries.clear();
}

bool ClipboardStore::has(int format) const {
    return get(format) != nullptr;
}

std::vector<int> ClipboardStore::formats() const {
    std::vector<int> out;
    for (auto& [f, _] : m_entries) out.push_back(f);
    return out;
}

const ClipboardStore::Entry* ClipboardStore::get(int format) const {
    for (auto& [f, e] : m_entries)
        if (f == format) return &e;
    return nullptr;
}

void ClipboardStore::set(int format, Entry entry) {
    for (auto& [f, e] : m_entries)
        if (f == format) {
            e = std::move(entry);
            return;
        }
    m_entries.emplace_back(format, std::move(entry));
}

ClipboardStore& clipboard() {
    return platform::Machine::current().state<ClipboardStore>();
}

std::string clipboardText() {
    auto* e = clipboard().get(CF_TEXT);
    return e ? e->text : std::string();
}

void setClipboardText(const std::string& text) {
    auto& cb = clipboard();
    cb.clear();
    cb.set(CF_TEXT, {text, nullptr});
}

}  // namespace win

namespace vb {

namespace {

// VB's format code to the clipboard's format number.
int storeFormat(int vbFormat) {
    if (vbFormat == vbCFRTF) return static_cast<int>(win::RegisterClipboardFormatA("Rich Text Format"));
    if (vbFormat == vbCFLink) return static_cast<int>(win::RegisterClipboardFormatA("Link"));
    return vbFormat;
}

bool isTextFormat(int f) {
    return f == vbCFText || f == vbCFRTF || f == vbCFLink;
}

bool isDataFormat(int f) {
    switch (f) {
        case vbCFBitmap:
        case vbCFMetafile:
        case vbCFDIB:
        case vbCFPalette:
        case vbCFEMetafile:
        case vbCFFiles:
        case vbCFLink:
            return true;
        default:
            return false;
    }
}

// The formats VB's GetData and SetData take: the file list and the link
// data are the clipboard's, but not VB's to read or write as a picture.
bool isPictureFormat(int f) {
    return isDataFormat(f) && f != vbCFFiles && f != vbCFLink;
}

bool isKnownFormat(int f) {
    return isTextFormat(f) || isDataFormat(f);
}

// Another program holding the clipboard open: VB's "Can't open Clipboard".
win::ClipboardStore& openStore() {
    auto& cb = win::clipboard();
    if (cb.heldByOtherProgram()) throw Error(521, "Can't open Clipboard");
    return cb;
}

}  // namespace

void ClipboardObject::Clear() {
    openStore().clear();
}

bool ClipboardObject::GetFormat(int format) const {
    if (!isKnownFormat(format)) throw Error(5);
    return openStore().has(storeFormat(format));
}

std::string ClipboardObject::GetText(int format) const {
    if (!isTextFormat(format)) throw Error(5);
    auto* e = openStore().get(storeFormat(format));
    return e ? e->text : std::string();
}

void ClipboardObject::SetText(const std::string& text, int format) {
    if (!isTextFormat(format)) throw Error(5);
    auto& cb = openStore();
    auto* old = cb.get(storeFormat(format));
    cb.set(storeFormat(format), {text, old ? old->data : nullptr});
}

vb::ObjectPtr ClipboardObject::GetData(int format) const {
    auto& cb = openStore();
    if (format == 0) {
        for (int f : {vbCFBitmap, vbCFDIB, vbCFMetafile, vbCFEMetafile})
            if (auto* e = cb.get(f); e && e->data) return e->data;
        return nullptr;
    }
    if (!isDataFormat(format)) throw Error(5);
    if (!isPictureFormat(format)) throw Error(461, "Specified format doesn't match format of data");
    auto* e = cb.get(storeFormat(format));
    return e ? e->data : nullptr;
}

void ClipboardObject::SetData(const vb::ObjectPtr& picture, int format) {
    if (!picture) throw Error(5);
    if (format == 0) {
        // VB takes the format from the picture's type.
        format = vbCFBitmap;
        if (auto pic = std::dynamic_pointer_cast<StdPicture>(picture)) {
            if (pic->Type() == vbPicTypeMetafile) format = vbCFMetafile;
            if (pic->Type() == vbPicTypeEMetafile) format = vbCFEMetafile;
        }
    }
    if (!isDataFormat(format)) throw Error(5);
    if (!isPictureFormat(format)) throw Error(461, "Specified format doesn't match format of data");
    auto& cb = openStore();
    auto* old = cb.get(storeFormat(format));
    cb.set(storeFormat(format), {old ? old->text : std::string(), picture});
}

ClipboardObject& Clipboard() {
    return platform::Machine::current().state<ClipboardObject>();
}

}  // namespace vb
