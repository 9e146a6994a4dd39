#include "src/commands/basQuorvan.h"

#include "platform/vb/ErrorTrap.h"
#include "platform/vbide/VBE.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"

namespace quorvix::basQuorvan {

void QuorvanHandle(const std::string& command, std::string& dataType) {
    vb::trapReport("basQuorvan.QuorvanHandle", basErrHandler::reporter(), [&] {
        auto& g = basGlobal::globals();
        if (!g.gVBE) return;
        auto window = g.gVBE->ActiveWindow();
        if (!window || window->Type() != vbide::vbext_wt_CodeWindow) return;
        g.gCurrentCommand = command + "." + dataType;
    });
}

void AccessObjectInventory() {}

}  // namespace quorvix::basQuorvan
