#include "src/hostentry/HostEntryPoints.h"

#include "platform/vbide/VBE.h"
#include "src/base/basGlobal.h"

namespace quorvix::hostentry {

EditorLoan::EditorLoan() {
    auto& vbe = basGlobal::globals().gVBE;
    if (vbe) return;
    vbe = vbide::runningVBE();
    m_lent = vbe != nullptr;
}

EditorLoan::~EditorLoan() {
    if (m_lent) basGlobal::globals().gVBE.reset();
}

}  // namespace quorvix::hostentry
