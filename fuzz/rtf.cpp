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

bool sameContent(const ui::RichTextBox& a, const ui::RichTextBox& b) {
    if (a.Text() != b.Text()) return false;
    const long n = static_cast<long>(vb::toU32(a.Text()).size());
    for (long i = 0; i < n; ++i)
        if (!(a.formatAt(i) == b.formatAt(i))) return false;
    return true;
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
    const std::string written = form->first.TextRTF();
    form->second.TextRTF(written);
    check(sameContent(form->first, form->second), "written RTF reads back the same", written);
    check(form->second.TextRTF() == written, "RTF read back writes the same", written);

    const long length = static_cast<long>(vb::toU32(form->first.Text()).size());
    const long start = steer.ConsumeIntegralInRange<long>(0, length);
    form->first.SelStart(start);
    form->first.SelLength(steer.ConsumeIntegralInRange<long>(0, length - start));
    const std::string selection = form->first.SelRTF();
    form->first.SelRTF(selection);
    check(sameContent(form->first, form->second), "a selection's RTF put back changes nothing", selection);
    return 0;
}
