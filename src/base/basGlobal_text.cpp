#include "src/base/basGlobal_text.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/Control.h"
#include "platform/ui/Controls.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Like.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/basRegistry.h"

namespace quorvix::basGlobal {

std::string CharsRemove(const std::string& text, const std::string& chars) {
    const std::u32string set = vb::toU32(chars);
    std::u32string kept;
    for (char32_t c : vb::toU32(text))
        if (set.find(c) == std::u32string::npos) kept += c;
    return vb::fromU32(kept);
}

namespace {

std::string codePointText(char32_t c) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
    return hex;
}

// Whether the bytes hold a well-formed UTF-8 sequence of two bytes or more.
bool holdsUtf8Sequence(const std::string& bytes) {
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = b >= 0xC2 && b <= 0xDF   ? 2
                                   : b >= 0xE0 && b <= 0xEF ? 3
                                   : b >= 0xF0 && b <= 0xF4 ? 4
                                                            : 0;
        if (length == 0 || i + length > bytes.size()) continue;
        if (vb::isValidUtf8(std::string_view(bytes).substr(i, length))) return true;
    }
    return false;
}

}  // namespace

std::string ModuleTextRefusal(const std::string& text, const std::string& subject) {
    // A UTF-16 file read as Windows-1252 begins with its byte order mark as
    // two letters: "\xFF\xFE" (little-endian) or "\xFE\xFF".
    if (text.rfind("\xC3\xBF\xC3\xBE", 0) == 0 || text.rfind("\xC3\xBE\xC3\xBF", 0) == 0)
        return "the file is UTF-16 text (it begins with a UTF-16 byte order mark), and a module holds Windows-1252 "
               "text: save it as ANSI text";
    long line = 1;
    for (const char32_t c : vb::toU32(text)) {
        if (c == '\n') ++line;
        if (c == '\t' || c == '\r' || c == '\n') continue;
        const std::string where = (subject.empty() ? "line " + std::to_string(line) : subject) + " holds ";
        if (c == 0) return where + "a NUL character, which no module holds (is it UTF-16 text or no text at all?)";
        if (c < 0x20 || c == 0x7F)
            return where + "the control character " + codePointText(c) + ", which no module holds";
        // The five bytes Windows-1252 leaves undefined read as U+0081 ...
        if (c >= 0x80 && c <= 0x9F) return where + "a byte Windows-1252 does not define (" + codePointText(c) + ")";
        if (vb::cp1252FromCodePoint(c) < 0)
            return where + "the character " + vb::utf8Encode(c) + " (" + codePointText(c) +
                   "), which Windows-1252, the character set of a module, does not have";
    }
    // Every character is one of the code page now: these are the file's
    // bytes when it was read as Windows-1252.
    const std::string bytes = vb::toCp1252(text);
    if (!vb::isValidUtf8(bytes) && holdsUtf8Sequence(bytes)) {
        // A file that is UTF-8 but for a few bytes: read as Windows-1252, its
        // UTF-8 letters would be written as two or three characters each.
        return "the file mixes UTF-8 with bytes that are no UTF-8; save it as ANSI (Windows-1252) or UTF-8 text "
               "throughout";
    }
    return {};
}

int EditorFontSize(const std::string& source) {
    // A height that is no font size (a text, a number no font has) is said
    // once in the session and the editor's own default used; the add-in never
    // writes the editor's options.
    constexpr int kDefaultHeight = 10;
    constexpr int kLargestHeight = 1638;  // the largest point size Windows' fonts take
    const std::string height =
        basRegistry::RegistryValueGet(win::HKEY_CURRENT_USER, basRegistry::kEditorOptionsKey, "FontHeight");
    if (height.empty()) return kDefaultHeight;
    int size = kDefaultHeight;
    bool fits = false;
    vb::trapSilent([&] {
        const vb::Variant v(height);
        if (!vb::IsNumeric(v)) return;
        const double d = vb::CDbl(v);
        if (!(d >= 1 && d <= kLargestHeight)) return;
        size = vb::CInt(v);
        fits = true;
    });
    if (fits) return size;
    StoredValueSay("HKEY_CURRENT_USER\\" + std::string(basRegistry::kEditorOptionsKey), "FontHeight", height,
                   "which is no font size (1 to " + std::to_string(kLargestHeight) + ")",
                   std::to_string(kDefaultHeight), source);
    return kDefaultHeight;
}

void SetFont(ui::Control& control) {
    vb::ResumeReporting steps("basGlobal.SetFont", basErrHandler::reporter());
    steps(0, [&] {
        std::string face =
            basRegistry::RegistryValueGet(win::HKEY_CURRENT_USER, basRegistry::kEditorOptionsKey, "FontFace");
        if (face.empty() || vb::Like(face, "Courier New*")) face = "Courier New";
        control.Font().Name = face;
    });
    steps(0, [&] { control.Font().Size = EditorFontSize("basGlobal.SetFont"); });
}

void TextBoxLineSelect(ui::TextBox& box, long line) {
    const auto lines = vb::Split(box.Text(), vb::vbCrLf);
    long start = 0;
    for (long i = 0; i < line && i < static_cast<long>(lines.size()); ++i) start += vb::Len(lines[i]) + 2;
    box.SetFocus();
    box.SelStart(std::min(start, static_cast<long>(vb::Len(box.Text()))));
    box.SelLength(line < static_cast<long>(lines.size()) ? vb::Len(lines[line]) : 0);
}

}  // namespace quorvix::basGlobal
