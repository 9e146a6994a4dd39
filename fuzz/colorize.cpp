// Code colouring (Colorize) over arbitrary text in a rich-text box.
//
// Input: the text.
//
// Invariants: colouring changes no character but the letter case of listed
// words (the text folds to what it was, character for character); every
// character ends up in one of the four colours; nothing is selected and the
// caret is at 0.

#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/RichTextBox.h"
#include "platform/vb/Encoding.h"
#include "src/fragments/Colorize.h"

namespace {

using qvfuzz::check;

class frmColour : public ui::Form {
public:
    frmColour() : ui::Form("frmColour") {}
    ui::RichTextBox& box = add<ui::RichTextBox>("rtxtContent", [](ui::RichTextBox& c) {
        c.Font().Name = "Courier New";
        c.Font().Size = 10;
    });
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::machine();
    static auto form = std::make_shared<frmColour>();
    namespace C = quorvix::Colorize;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto& box = form->box;
    box.Text(text);
    const std::string before = box.Text();  // as the box keeps it (valid UTF-8)
    C::ColorizeCode(box);
    const std::string after = box.Text();
    check(vb::toU32(after).size() == vb::toU32(before).size(), "colouring keeps the count of characters",
          qvfuzz::difference(before, after));
    check(vb::textFold(after) == vb::textFold(before), "colouring changes letter case only",
          qvfuzz::difference(before, after));
    const long n = static_cast<long>(vb::toU32(after).size());
    for (long i = 0; i < n; ++i) {
        const auto colour = box.formatAt(i).color;
        check(
            colour == C::kBlack || colour == C::kKeywordColor || colour == C::kCommentColor || colour == C::kFieldColor,
            "every character takes one of the four colours", std::to_string(i));
    }
    check(box.SelLength() == 0 && box.SelStart() == 0, "nothing is selected and the caret is at 0", "");
    return 0;
}
