// Rich text (RichTextBox.TextRTF and SelRTF) over arbitrary RTF.
//
// Input: the RTF text, then (after a NUL) steering bytes: a selection to
// read and replace as RTF.
//
// Invariants: the RTF the control writes reads back into the same text with
// the same formatting, and is written again the same; a selection's RTF put
// back over the selection leaves text and formatting as they were.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/RichTextBox.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"

namespace {

using qvfuzz::check;

class frmRtf : public ui::Form {
public:
    frmRtf() : ui::Form("frmRtf") {}
    ui::RichTextBox& first = add<ui::RichTextBox>("rtxtFirst", [](ui::RichTextBox& c) {
        c.Font().Name = "Courier New";
        c.Font().Size = 10;
    });
    ui::RichTextBox& second = add<ui::RichTextBox>("rtxtSecond", [](ui::RichTextBox& c) {
        c.Font().Name = "Courier New";
        c.Font().Size = 10;
    });
};

std::string formatText(const ui::RichTextBox::CharFormat& f) {
    return "color " + std::to_string(f.color) + (f.bold ? " bold" : "") + (f.italic ? " italic" : "") +
           (f.underline ? " underline" : "") + (f.strike ? " strike" : "") + (f.protect ? " protect" : "") + " font '" +
           f.fontName + "' size " + std::to_string(f.fontSize);
}

// "" when both hold the same text with the same formatting, else where they part.
std::string contentDifference(const ui::RichTextBox& a, const ui::RichTextBox& b) {
    if (a.Text() != b.Text()) return "text:\n" + qvfuzz::difference(a.Text(), b.Text());
    const long n = static_cast<long>(vb::toU32(a.Text()).size());
    for (long i = 0; i < n; ++i)
        if (!(a.formatAt(i) == b.formatAt(i)))
            return "format at " + std::to_string(i) + ": " + formatText(a.formatAt(i)) + "\n---- against:\n" +
                   formatText(b.formatAt(i));
    return "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::machine();
    static auto form = std::make_shared<frmRtf>();
    auto in = qvfuzz::splitAtNul(data, size);
    FuzzedDataProvider steer(reinterpret_cast<const uint8_t*>(in.steering.data()), in.steering.size());
    try {
        form->first.TextRTF(in.text);
    } catch (const vb::Error&) {
        return 0;
    }
    // A line break is written as \par, which reads as CRLF: a lone CR or LF
    // cannot come back as it was.
    const std::string text = form->first.Text();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        else if (text[i] == '\r' || text[i] == '\n')
            return 0;
    }
    const std::string written = form->first.TextRTF();
    form->second.TextRTF(written);
    check(contentDifference(form->first, form->second).empty(), "written RTF reads back the same",
          contentDifference(form->first, form->second) + "\n---- the RTF:\n" + written);
    check(form->second.TextRTF() == written, "RTF read back writes the same", written);

    const std::u32string chars = vb::toU32(form->first.Text());
    const long length = static_cast<long>(chars.size());
    const long start = steer.ConsumeIntegralInRange<long>(0, length);
    const long count = steer.ConsumeIntegralInRange<long>(0, length - start);
    // A selection that splits a line break holds a lone CR or LF.
    auto splits = [&](long at) { return at > 0 && at < length && chars[at - 1] == U'\r' && chars[at] == U'\n'; };
    if (splits(start) || splits(start + count)) return 0;
    form->first.SelStart(start);
    form->first.SelLength(count);
    const std::string selection = form->first.SelRTF();
    form->first.SelRTF(selection);
    check(contentDifference(form->first, form->second).empty(), "a selection's RTF put back changes nothing",
          contentDifference(form->first, form->second) + "\n---- the selection's RTF:\n" + selection);
    return 0;
}
