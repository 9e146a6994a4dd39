#include "src/model/colProperties.h"

#include "src/model/ModelLists.h"
#include "src/model/clsProperty.h"

namespace quorvix {

void colProperties::Add(const std::shared_ptr<clsProperty>& property) {
    property->ID(property->Name());
    addSkippingDuplicate(m_items, property, property->ID());
}

}  // namespace quorvix
