#pragma once
// colTypes: a keyed list of user-defined types, the twin of colEnums (with
// Add's errors going to the caller and without Items).

#include <memory>
#include <string>

#include "platform/vb/Object.h"
#include "src/model/ModelLists.h"
#include "src/model/clsType.h"

namespace quorvix {

class colTypes : public RecordList<clsType> {
public:
    std::string TypeName() const override { return "colTypes"; }

    std::string LibName() const { return m_libName; }
    void LibName(const std::string& v) { m_libName = v; }
    void Add(std::shared_ptr<clsType> item, const std::string& key = {}) { m_items.Add(std::move(item), key); }

private:
    std::string m_libName;
};

}  // namespace quorvix
