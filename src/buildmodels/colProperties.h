#pragma once
// colProperties: the properties of a class being built, an ordered list keyed
// by name (without regard to letter case). A name already present leaves the
// list as it is, without an error.

#include <memory>
#include <string>

#include "platform/vb/Collection.h"
#include "platform/vb/Object.h"
#include "src/model/ModelLists.h"

namespace quorvix {

class clsProperty;

class colProperties : public RecordList<clsProperty> {
public:
    std::string TypeName() const override { return "colProperties"; }

    // Sets the property's ID to its Name and appends it under that name.
    void Add(const std::shared_ptr<clsProperty>& property);
};

}  // namespace quorvix
