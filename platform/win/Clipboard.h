#pragma once
// The clipboard of the Machine: one entry per format, as Windows keeps it, and
// VB's Clipboard object on top of it. Text formats hold text (UTF-8); picture
// and data formats (bitmap, DIB, metafiles, palette, file list, link) hold an
// object, usually a vb::StdPicture.
//
// As in VB, putting data in one format leaves the other formats alone; only
// Clear empties the clipboard. So code that puts rich text and plain text
// calls Clear first, then SetText twice.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/vb/Object.h"

namespace win {

using UINT = std::uint32_t;

// Standard clipboard formats.
constexpr int CF_TEXT = 1;
constexpr int CF_BITMAP = 2;
constexpr int CF_METAFILEPICT = 3;
constexpr int CF_DIB = 8;
constexpr int CF_PALETTE = 9;
constexpr int CF_UNICODETEXT = 13;
constexpr int CF_ENHMETAFILE = 14;
constexpr int CF_HDROP = 15;

// Registered formats get numbers from RegisterClipboardFormatA. "Rich Text
// Format" and "Link" have the numbers VB knows them by (vbCFRTF &HBF01 and
// vbCFLink &HBF00, which VB shows as the Integers -16639 and -16640); any
// other name gets the next number from &HC000, the same number for the same
// name (compared without regard to case).
UINT RegisterClipboardFormatA(const std::string& formatName);

// The clipboard store kept in the Machine (`clipboard()`).
class ClipboardStore {
public:
    struct Entry {
        std::string text;    // text formats
        vb::ObjectPtr data;  // picture and data formats
    };

    void clear();
    bool has(int format) const;
    // Formats present, in the order they were put on the clipboard.
    std::vector<int> formats() const;
    const Entry* get(int format) const;
    void set(int format, Entry entry);

    // Another program holding the clipboard open: every use of VB's Clipboard
    // object then fails with error 521 "Can't open Clipboard". Tests set this.
    bool heldByOtherProgram() const { return m_held; }
    void setHeldByOtherProgram(bool held) { m_held = held; }

private:
    std::vector<std::pair<int, Entry>> m_entries;
    bool m_held = false;
};

ClipboardStore& clipboard();

// The plain text on the clipboard ("" when there is none): for tests and vbehost.
std::string clipboardText();
// Empties the clipboard and puts plain text on it: for tests and vbehost.
void setClipboardText(const std::string& text);

}  // namespace win

namespace vb {

// ClipboardConstants. Format codes VB uses; the registered ones as VB shows them.
constexpr int vbCFText = 1;
constexpr int vbCFBitmap = 2;
constexpr int vbCFMetafile = 3;
constexpr int vbCFDIB = 8;
constexpr int vbCFPalette = 9;
constexpr int vbCFEMetafile = 14;
constexpr int vbCFFiles = 15;
constexpr int vbCFLink = -16640;
constexpr int vbCFRTF = -16639;

// VB's Clipboard object (`vb::Clipboard()`), acting on the current Machine's
// clipboard. Formats are VB's codes; the negative ones map onto the registered
// formats "Rich Text Format" and "Link".
class ClipboardObject {
public:
    void Clear();
    bool GetFormat(int format) const;
    // Text formats: vbCFText, vbCFRTF, vbCFLink ("" when absent); any other
    // format raises 5.
    std::string GetText(int format = vbCFText) const;
    void SetText(const std::string& text, int format = vbCFText);
    // Picture formats (vbCFBitmap, vbCFMetafile, vbCFDIB, vbCFPalette,
    // vbCFEMetafile); format 0 takes the first picture present of bitmap,
    // DIB, metafile, enhanced metafile. Nothing (null) when absent; a text
    // format raises 5. VB takes no other format here: vbCFFiles and vbCFLink
    // raise 461 "Specified format doesn't match format of data", even when
    // the clipboard holds them.
    vb::ObjectPtr GetData(int format = 0) const;
    // format 0 puts the picture as a bitmap. Nothing raises 5. A text format
    // raises 5; vbCFFiles and vbCFLink raise 461, as for GetData.
    void SetData(const vb::ObjectPtr& picture, int format = 0);
};

ClipboardObject& Clipboard();

}  // namespace vb
