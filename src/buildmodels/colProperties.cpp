#include "src/buildmodels/colProperties.h"

#include "src/buildmodels/clsProperty.h"
#include "src/model/ModelLists.h"

namespace quorvix {

void colProperties::Add(const std::shared_ptr<clsProperty>& property) {
    property->ID(property->Name());
    addSkippingDuplicate(m_items, property, property->ID());
}

}  // namespace quorvix
