/*
 * Hands out the one Globals object kept in the current Machine's state, so a different Machine
 * means different globals.
 */
#include "src/base/basGlobal.h"

#include "platform/core/Machine.h"
#include "platform/vb/Object.h"
#include "platform/vbide/VBE.h"

namespace quorvix::basGlobal {

Globals& globals() {
    return platform::Machine::current().state<Globals>();
}

}  // namespace quorvix::basGlobal
