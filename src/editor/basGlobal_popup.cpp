#include "src/editor/basGlobal_popup.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Math.h"
#include "platform/win/WindowManager.h"
#include "src/base/basErrHandler.h"
#include "src/editor/frmList.h"

namespace quorvix::basGlobal {

namespace {

// SelLength of the text box or rich-text box the pop-up belongs to (438 for
// any other control, as late binding would answer).
long selLength(ui::Control& textCtl) {
    if (auto* t = dynamic_cast<ui::TextBox*>(&textCtl)) return t->SelLength();
    if (auto* r = dynamic_cast<ui::RichTextBox*>(&textCtl)) return r->SelLength();
    throw vb::Error(438);
}
void selLength(ui::Control& textCtl, long v) {
    if (auto* t = dynamic_cast<ui::TextBox*>(&textCtl)) return t->SelLength(v);
    if (auto* r = dynamic_cast<ui::RichTextBox*>(&textCtl)) return r->SelLength(v);
    throw vb::Error(438);
}

int whole(double v) {
    return static_cast<int>(vb::Round(v));
}

// Places popUp below the caret (belowCaret pixels down, 4 right) and shows it.
void popUp(ui::Form& form, ui::Form& owner, ui::Control& textCtl, double belowCaret) {
    // With nothing selected the caret stands at the selection's start, which
    // is where the pop-up belongs; the selection comes back afterwards.
    const long kept = selLength(textCtl);
    selLength(textCtl, 0);
    win::POINT caret;
    win::GetCaretPos(&caret);
    selLength(textCtl, kept);

    owner.ScaleMode(ui::vbPixels);
    const double tppX = ui::Screen().TwipsPerPixelX(), tppY = ui::Screen().TwipsPerPixelY();
    // The frame around the owner's inside: a border on each side and the
    // caption bar above.
    const int border = whole((owner.Width() / tppX - owner.ScaleWidth()) / 2);
    const int caption = whole(owner.Height() / tppY - owner.ScaleHeight() - 2 * border);
    const int x = whole(owner.Left() / tppX + border + textCtl.Left() + caret.x + 4);
    const int y = whole(owner.Top() / tppY + border + caption + textCtl.Top() + caret.y + belowCaret);
    win::SetWindowPos(form.hWnd(), 0, x, y, 0, 0, win::SWP_NOSIZE | win::SWP_NOZORDER);
    form.Show(vb::vbModal, &owner);
}

}  // namespace

void ShowPopUpForm(ui::Form& form, ui::Form& owner, ui::Control& textCtl) {
    vb::trapReport("basGlobal.ShowPopUpForm", basErrHandler::reporter(), [&] { popUp(form, owner, textCtl, 16); });
}

void ShowListForm(ui::Form& owner, ui::Control& textCtl) {
    vb::trapReport("basGlobal.ShowListForm", basErrHandler::reporter(), [&] {
        // The list goes below the line the caret is on: the font's point size
        // taken as pixels is about the line's height.
        popUp(ui::defaultInstance<frmList>(), owner, textCtl, textCtl.Font().Size + 8);
    });
}

}  // namespace quorvix::basGlobal
