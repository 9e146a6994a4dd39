#include "src/buildmodels/colProperties.h"

#include "platform/vb/Error.h"
#include "src/buildmodels/clsProperty.h"
#include "src/model/ModelLists.h"

namespace quorvix {

void colProperties::Add(const std::shared_ptr<clsProperty>& property) {
    property->ID(property->Name());
    addSkippingDuplicate(m_items, property, property->ID());
}

void colProperties::Rekey(const std::shared_ptr<clsProperty>& property) {
    const std::string name = property->Name();
    if (m_items.contains(name) && m_items.Item(name) != property) throw vb::Error(457);
    long position = 0;
    for (long i = 1; i <= m_items.Count() && position == 0; ++i)
        if (m_items.Item(i) == property) position = i;
    if (position == 0) throw vb::Error(5);
    m_items.Remove(position);
    property->ID(name);
    if (position <= m_items.Count())
        m_items.Add(property, name, position);
    else
        m_items.Add(property, name);
}

}  // namespace quorvix
