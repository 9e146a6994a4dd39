#include "src/connect/basGlobal_bar.h"

#include "platform/office/CommandBars.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Resources.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "platform/win/Clipboard.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"

namespace quorvix::basGlobal {

std::shared_ptr<office::CommandBarControl> AddMenuCommand(const std::shared_ptr<office::CommandBar>& bar, int captionId,
                                                          long controlType, bool beginGroup, int bitmapId,
                                                          const std::shared_ptr<office::CommandBarControl>& parent,
                                                          const std::string& tooltip, bool showCaption, long faceId) {
    std::string caption;
    long part = 0;
    try {
        // Whatever is pending (timer ticks among it) runs before each control.
        vb::DoEvents();
        caption = vb::LoadResString(captionId);
        part = 30;
        // A bar that was never made holds no control.
        if (!parent && !bar) throw vb::Error(91);
        auto controls = parent ? parent->Controls() : bar->Controls();
        auto control = controls->Add(controlType);
        if (bitmapId != 0) {
            // Some hosts' controls have no Picture property; there the face
            // goes through the clipboard. A face that cannot be set is no
            // reason to lose the command.
            vb::ResumeNext skip;
            std::string probe;
            skip([&] { probe = control->Picture() ? control->Picture()->TypeName() : std::string("Nothing"); });
            vb::Err().Clear();
            bool pasted = probe.empty();
            if (!pasted) {
                pasted = !skip([&] {
                    control->Picture(vb::LoadResPicture(bitmapId, vb::vbResBitmap));
                    control->Mask(vb::LoadResPicture(std::to_string(bitmapId) + "m", vb::vbResBitmap));
                });
            }
            if (pasted) {
                vb::Err().Clear();
                skip([&] {
                    vb::Clipboard().Clear();
                    vb::Clipboard().SetData(vb::LoadResPicture(bitmapId, vb::vbResBitmap));
                    control->PasteFace();
                });
            }
        }
        if (faceId != 0) {
            vb::ResumeNext skip;
            skip([&] {
                vb::Clipboard().Clear();
                auto vbe = globals().gVBE;
                if (!vbe) throw vb::Error(91);
                auto source = vbe->CommandBars()->FindControl(std::nullopt, faceId);
                if (!source) throw vb::Error(91);
                source->CopyFace();
                control->PasteFace();
            });
            vb::Err().Clear();
        }
        part = 50;
        control->BeginGroup(beginGroup);
        control->Caption(caption);
        if ((parent || showCaption) && (bitmapId != 0 || faceId != 0))
            control->Style(office::msoButtonIconAndCaption);
        else if (!parent && !showCaption && bitmapId != 0)
            control->Style(office::msoButtonIcon);
        control->Tag(parent ? parent->Tag() + " " + caption : caption);
        part = 60;
        if (!tooltip.empty())
            control->TooltipText(vb::IsNumeric(vb::Variant(tooltip)) ? vb::LoadResString(vb::CLng(vb::Variant(tooltip)))
                                                                     : tooltip);
        return control;
    } catch (const vb::Error& err) {
        vb::Err().set(err, part);
        basErrHandler::ErrorReport(err, part, "basGlobal.AddMenuCommand  " + caption);
        vb::Err().Clear();
        return nullptr;
    }
}

void CommandBarsEnable(bool enable) {
    vb::ResumeNext skip;
    auto vbe = globals().gVBE;
    skip([&] {
        if (!vbe) throw vb::Error(91);
        vbe->CommandBars()->Item("Quorvan")->Enabled(enable);
    });
    skip([&] {
        if (!vbe) throw vb::Error(91);
        vbe->CommandBars()->Item("Code Window")->Controls()->Item("Quorvan Insert")->Enabled(enable);
    });
}

}  // namespace quorvix::basGlobal
