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
        const std::string height = option("FontHeight");
        control.Font().Size = height.empty() ? 10 : vb::CInt(vb::Variant(height));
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
