#pragma once
// frmTip: the tip of the day. The connection asks for the start-up tip with
// init(0, False). The tips themselves (tip files, per-user options, random
// pick) come with the tip window; until then init shows nothing.

#include "platform/ui/Form.h"

namespace quorvix {

class frmTip : public ui::Form {
public:
    frmTip() : ui::Form("frmTip") {
        designForm([this] { Caption("Tip of the Day"); });
    }
    // tipNo 0 is the start-up tip, 1 to 5 the builders'; force shows it even
    // when its option is off.
    void init(int tipNo, bool force) {
        lastTip = tipNo;
        lastForce = force;
        ++initCalls;
    }
    int lastTip = -1;
    bool lastForce = false;
    int initCalls = 0;
};

}  // namespace quorvix
