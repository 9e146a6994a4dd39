#pragma once
// colProperties: the properties of a class being built, an ordered list keyed
// by name (without regard to letter case). A name already present leaves the
// list as it is, without an error.

#include <memory>
#include <string>

#include "platform/vb/Collection.h"
#include "platform/vb/Object.h"

namespace quorvix {

class clsProperty;

using PropertyItems = vb::Collection<std::shared_ptr<clsProperty>>;

class colProperties : public vb::Object {
public:
    std::string TypeName() const override { return "colProperties"; }

    // Sets the property's ID to its Name and appends it under that name.
    void Add(const std::shared_ptr<clsProperty>& property);

    const std::shared_ptr<clsProperty>& Item(long index) const { return m_items.Item(index); }
    const std::shared_ptr<clsProperty>& Item(int index) const { return m_items.Item(index); }
    const std::shared_ptr<clsProperty>& Item(const std::string& key) const { return m_items.Item(key); }
    const std::shared_ptr<clsProperty>& Item(const char* key) const { return m_items.Item(key); }
    long Count() const { return m_items.Count(); }
    void Remove(long index) { m_items.Remove(index); }
    void Remove(int index) { m_items.Remove(index); }
    void Remove(const std::string& key) { m_items.Remove(key); }
    void Remove(const char* key) { m_items.Remove(key); }

    // For Each, in list order.
    PropertyItems::const_iterator begin() const { return m_items.begin(); }
    PropertyItems::const_iterator end() const { return m_items.end(); }

private:
    PropertyItems m_items;
};

}  // namespace quorvix
