#pragma once
// clsSplitter: a thin image between two side-by-side controls of a dialog
// made into a vertical splitter. While the mouse button is held on the strip
// a bar follows the mouse within limits (two strip widths right of the left
// control's left edge, three strip widths left of the right control's right
// edge); on release the left control ends at the bar, the right control
// starts after the strip and keeps its right edge, and the form's public
// AfterSplitting is called by name so it can lay out what depends on the
// split. Coordinates are in the form's scale units.
//
// The form makes one instance per splitter in its load handler and drops it
// in its unload handler; the instance holds the form weakly (the form owns
// it) and lets go of the strip's events when it is dropped.

#include <memory>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace quorvix {

class clsSplitter {
public:
    clsSplitter() = default;
    clsSplitter(const clsSplitter&) = delete;
    clsSplitter& operator=(const clsSplitter&) = delete;
    ~clsSplitter();

    // Keeps the controls and hooks the strip's mouse events; places nothing.
    void init(const std::shared_ptr<ui::Form>& frm, ui::Control& LControl, ui::Control& RControl,
              ui::Image& ImageSplitter, ui::PictureBox& PictureBoxSplitter, bool fRunCodeAfterSplitting);

    // Places the left control, the strip and the right control for a split at
    // X; each placement that the controls refuse is skipped.
    void SizeControls(double X);

    // The strip's handlers (X in twips relative to the strip).
    void imgSplitter_MouseDown(int Button, int Shift, double X, double Y);
    void imgSplitter_MouseMove(int Button, int Shift, double X, double Y);
    void imgSplitter_MouseUp(int Button, int Shift, double X, double Y);

    bool dragging() const { return m_dragging; }

private:
    void unhook();

    ui::PictureBox* m_bar = nullptr;
    std::weak_ptr<ui::Form> m_form;
    ui::Control* m_left = nullptr;
    ui::Control* m_right = nullptr;
    bool m_dragging = false;
    bool m_callBack = false;
    ui::Image* m_imgSplitter = nullptr;
    int m_downId = 0, m_moveId = 0, m_upId = 0;
};

}  // namespace quorvix
