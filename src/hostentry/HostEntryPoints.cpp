/*
 * Lends the add-in the running editor for the length of one call, and passes the session's error
 * reports to a C caller.
 */
#include "src/hostentry/HostEntryPoints.h"

#include <algorithm>

#include "platform/vbide/VBE.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"

namespace quorvix::hostentry {

EditorLoan::EditorLoan() {
    auto& vbe = basGlobal::globals().gVBE;
    if (vbe) return;
    vbe = vbide::runningVBE();
    // Set only when an editor was found, so the destructor clears nothing it did not lend.
    m_lent = vbe != nullptr;
}

EditorLoan::~EditorLoan() {
    if (m_lent) basGlobal::globals().gVBE.reset();
}

}  // namespace quorvix::hostentry

extern "C" long QuorvixReports(long from, quorvix::hostentry::Emit emit, void* context) {
    // Nothing may cross the C boundary.
    try {
        const auto& entries = quorvix::basErrHandler::reportLog();
        // With 3 reports, from = -1 emits all three and from = 3 none; both return 3.
        if (emit)
            for (auto i = static_cast<std::size_t>(std::max(from, 0L)); i < entries.size(); ++i)
                emit(entries[i].c_str(), context);
        return static_cast<long>(entries.size());
    } catch (...) {
        return 0;
    }
}
