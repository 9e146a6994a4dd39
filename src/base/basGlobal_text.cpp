#include "src/base/basGlobal_text.h"

#include <algorithm>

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

void SetFont(ui::Control& control) {
    vb::ResumeReporting steps("basGlobal.SetFont", basErrHandler::reporter());
    auto option = [](const char* name) {
        return basRegistry::RegistryValueGet(win::HKEY_CURRENT_USER, basRegistry::kEditorOptionsKey, name);
    };
    steps(0, [&] {
        std::string face = option("FontFace");
        if (face.empty() || vb::Like(face, "Courier New*")) face = "Courier New";
        control.Font().Name = face;
    });
    steps(0, [&] {
        // A height that is no font size (a text, a number no font has) is
        // said once and the editor's own default used.
        constexpr int kDefaultHeight = 10;
        constexpr int kLargestHeight = 1638;  // the largest point size Windows' fonts take
        const std::string height = option("FontHeight");
        int size = kDefaultHeight;
        if (!height.empty()) {
            bool fits = false;
            vb::trapSilent([&] {
                const vb::Variant v(height);
                if (!vb::IsNumeric(v)) return;
                const double d = vb::CDbl(v);
                if (!(d >= 1 && d <= kLargestHeight)) return;
                size = vb::CInt(v);
                fits = true;
            });
            if (!fits) {
                size = kDefaultHeight;
                StoredValueSay("HKEY_CURRENT_USER\\" + std::string(basRegistry::kEditorOptionsKey), "FontHeight",
                               height, "which is no font size (1 to " + std::to_string(kLargestHeight) + ")",
                               std::to_string(kDefaultHeight), "basGlobal.SetFont");
            }
        }
        control.Font().Size = size;
    });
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
