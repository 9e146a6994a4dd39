#include "src/windows/docCodeExplorer.h"

#include "platform/core/ScopeGuard.h"
#include "src/base/basGlobal.h"

namespace quorvix {

docCodeExplorer::docCodeExplorer() {
    RegisterMember(
        "Initialize", vb::VbMethod,
        [this](std::vector<vb::Variant>& args) {
            Initialize(vb::IsMissing(args[0]) ? false : vb::CBool(args[0]));
            return vb::Variant();
        },
        0, 1);
    RegisterMember(
        "OnceOpened", vb::VbGet, [this](std::vector<vb::Variant>&) { return vb::Variant(OnceOpened()); }, 0, 0);
}

void docCodeExplorer::Initialize(bool) {
    ++m_initializeCalls;
    // The polling timer must not tick into a half-built tree.
    std::function<void()> resume;
    if (auto& hold = basGlobal::globals().pollingHold) resume = hold();
    platform::ScopeGuard resumed([&] {
        if (resume) resume();
    });
}

}  // namespace quorvix
