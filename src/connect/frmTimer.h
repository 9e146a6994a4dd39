#pragma once
// frmTimer: the hidden form whose timers watch the editor. It is never shown;
// loading it starts timer1.
//
// timer1 (500 ms) polls the editor: it disables the bar "Quorvan" while no
// project is open or the active one is locked, shows and hides commands by
// the kind of the active window and by whether the caret is inside a
// procedure, and rebuilds the symbol tables and the code explorer when the
// active project changes. Timer2 is the one-shot that opens a builder a
// moment after an insert command (mstrForm, mstrParam; armed at 50 ms).
// Timer3 retries the Immediate-window log once a second until a paste
// succeeds. A timer with Interval 0 does not tick.

#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace quorvix {

class frmTimer : public ui::Form {
public:
    frmTimer();

    ui::Timer& timer1 = add<ui::Timer>("timer1", [](ui::Timer& t) { t.Interval(500); });
    ui::Timer& Timer2 = add<ui::Timer>("Timer2", [](ui::Timer& t) { t.Interval(0); });
    ui::Timer& Timer3 = add<ui::Timer>("Timer3", [](ui::Timer& t) { t.Interval(0); });

    // The builder Timer2 opens ("frmVar" or "frmCodeLineTLI") and its argument.
    std::string mstrForm;
    std::string mstrParam;

    void timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();

    // Ours: how often a change of the active project started a rebuild.
    int projectRebuilds = 0;

private:
    void CommandBarVisibilityUpdate();
};

}  // namespace quorvix
