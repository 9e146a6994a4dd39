#pragma once
// colEnums: the enumerations of the referenced libraries (one instance,
// gLibEnums). Add never raises: when two libraries define an enumeration of
// one name, the first one stays and the second is dropped.

#include <memory>
#include <string>

#include "platform/vb/Object.h"
#include "src/model/ModelLists.h"
#include "src/model/clsEnum.h"

namespace quorvix {

class colEnums : public RecordList<clsEnum> {
public:
    std::string TypeName() const override { return "colEnums"; }

    std::string LibName() const { return m_libName; }
    void LibName(const std::string& v) { m_libName = v; }
    void Add(std::shared_ptr<clsEnum> item, const std::string& key = {}) {
        try {
            m_items.Add(std::move(item), key);
        } catch (const vb::Error&) {
            // Every error of Add is dropped here: a name already listed keeps its first enumeration.
        }
    }

private:
    std::string m_libName;
};

}  // namespace quorvix
