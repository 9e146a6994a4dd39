#pragma once
// clsItem: a general tree node, a name and a value with child nodes. Other
// parts copy INI contents (item lists, fragment references) into such trees.

#include <memory>
#include <string>

#include "platform/vb/Collection.h"
#include "platform/vb/Object.h"

namespace quorvix {

// A tree node with a name, a value and child nodes (filled from INI sections).
class clsItem : public vb::Object {
public:
    std::string TypeName() const override { return "clsItem"; }

    std::string Name() const { return m_name; }
    void Name(const std::string& v) { m_name = v; }
    const vb::Variant& Value() const { return m_value; }
    void Value(const vb::Variant& v) { m_value = v; }
    // nullptr until ItemInit.
    std::shared_ptr<vb::Collection<std::shared_ptr<clsItem>>> SubItems() const { return m_subItems; }
    void SubItems(std::shared_ptr<vb::Collection<std::shared_ptr<clsItem>>> v) { m_subItems = std::move(v); }
    // A new, empty SubItems list.
    void ItemInit() { m_subItems = std::make_shared<vb::Collection<std::shared_ptr<clsItem>>>(); }

private:
    std::string m_name;
    vb::Variant m_value;
    std::shared_ptr<vb::Collection<std::shared_ptr<clsItem>>> m_subItems;
};

// A keyed list of items, and one of texts.
using ItemList = vb::Collection<std::shared_ptr<clsItem>>;
using TextList = vb::Collection<std::string>;

}  // namespace quorvix
