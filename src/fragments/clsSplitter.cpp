#include "src/fragments/clsSplitter.h"

#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Object.h"

namespace quorvix {

clsSplitter::~clsSplitter() {
    unhook();
}

void clsSplitter::unhook() {
    if (!m_imgSplitter) return;
    // The form may be going away with its controls: only unhook while it lives.
    if (!m_form.expired()) {
        m_imgSplitter->MouseDown.disconnect(m_downId);
        m_imgSplitter->MouseMove.disconnect(m_moveId);
        m_imgSplitter->MouseUp.disconnect(m_upId);
    }
    m_imgSplitter = nullptr;
}

void clsSplitter::init(const std::shared_ptr<ui::Form>& frm, ui::Control& LControl, ui::Control& RControl,
                       ui::Image& ImageSplitter, ui::PictureBox& PictureBoxSplitter, bool fRunCodeAfterSplitting) {
    unhook();
    m_bar = &PictureBoxSplitter;
    m_form = frm;
    m_left = &LControl;
    m_right = &RControl;
    m_callBack = fRunCodeAfterSplitting;
    m_imgSplitter = &ImageSplitter;
    m_downId = ImageSplitter.MouseDown.connect(
        [this](int button, int shift, double x, double y) { imgSplitter_MouseDown(button, shift, x, y); });
    m_moveId = ImageSplitter.MouseMove.connect(
        [this](int button, int shift, double x, double y) { imgSplitter_MouseMove(button, shift, x, y); });
    m_upId = ImageSplitter.MouseUp.connect(
        [this](int button, int shift, double x, double y) { imgSplitter_MouseUp(button, shift, x, y); });
}

void clsSplitter::imgSplitter_MouseDown(int, int, double, double) {
    // Half the strip's width, as a fraction: a 50-twip strip gives a 25-twip bar.
    m_bar->Move(m_imgSplitter->Left(), m_imgSplitter->Top(), m_imgSplitter->Width() / 2, m_imgSplitter->Height());
    m_bar->Visible(true);
    m_dragging = true;
}

void clsSplitter::imgSplitter_MouseMove(int, int, double X, double) {
    if (!m_dragging) return;
    double position = 0;
    double lower = 0;
    double upper = 0;
    vb::resumeNext({
        [&] {
            auto form = m_form.lock();
            position = m_imgSplitter->Left() + (form ? form->ScaleX(X, ui::vbTwips) : X);
        },
        [&] { lower = m_left->Left() + 2 * m_imgSplitter->Width(); },
        [&] { upper = m_right->Left() + m_right->Width() - 3 * m_imgSplitter->Width(); },
        // Lower limit first: with controls so narrow that the limits cross,
        // every position at or past the lower limit ends at the upper one.
        [&] {
            if (position < lower)
                m_bar->Left(lower);
            else if (position > upper)
                m_bar->Left(upper);
            else
                m_bar->Left(position);
        },
    });
}

void clsSplitter::imgSplitter_MouseUp(int, int, double, double) {
    SizeControls(m_bar->Left());
    m_bar->Visible(false);
    m_dragging = false;
}

void clsSplitter::SizeControls(double X) {
    double rightEdge = 0;
    vb::resumeNext({
        [&] { m_left->Width(X - m_left->Left()); },
        [&] { m_imgSplitter->Left(X); },
        [&] { rightEdge = m_right->Left() + m_right->Width(); },
        [&] { m_right->Left(X + m_imgSplitter->Width()); },
        [&] { m_right->Width(rightEdge - m_right->Left()); },
        [&] {
            if (!m_callBack) return;
            if (auto form = m_form.lock()) vb::CallByName(form, "AfterSplitting", vb::VbMethod);
        },
    });
}

}  // namespace quorvix
