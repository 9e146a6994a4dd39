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
    // Files a property of the list, renamed since it was added, under its
    // current Name in the same place, and sets its ID to it: the old key
    // would let a later property of the new name in a second time. 457 when
    // another property has that name; the list then stays as it was.
    void Rekey(const std::shared_ptr<clsProperty>& property);
};

}  // namespace quorvix
