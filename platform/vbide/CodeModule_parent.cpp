// The members of CodeModule that reach its component.

#include "platform/vb/Error.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBComponent.h"

namespace vbide {

vb::Ref<VBComponent> CodeModule::Parent() const {
    if (m_locked) throw vb::Error(errProjectProtected);
    return m_parent.lock();
}

std::string CodeModule::Name() const {
    if (m_locked) throw vb::Error(errProjectProtected);
    auto parent = m_parent.lock();
    return parent ? parent->name() : std::string();
}

// The pane of the component's code window; asking for it opens the window
// (without activating it), as the editor does. A module of no component has none.
vb::Ref<vbide::CodePane> CodeModule::CodePane() const {
    if (m_locked) throw vb::Error(errProjectProtected);
    auto parent = m_parent.lock();
    return parent ? parent->codePane(true) : nullptr;
}

}  // namespace vbide
