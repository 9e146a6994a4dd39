#pragma once
// colArguments: the arguments of a procedure being built, an ordered keyed
// list (keys without regard to letter case). A key already present leaves
// the list as it is, without an error.

#include <memory>
#include <string>

#include "platform/vb/Collection.h"
#include "platform/vb/Object.h"

namespace quorvix {

class clsArgument;

using ArgumentItems = vb::Collection<std::shared_ptr<clsArgument>>;

class colArguments : public vb::Object {
public:
    std::string TypeName() const override { return "colArguments"; }

    // Makes an argument with these values and appends it under key; an empty
    // key becomes the name (written back into key, as VB's ByRef argument
    // is). ID is the key. A key already in the list leaves the list
    // unchanged; the new argument is returned all the same.
    std::shared_ptr<clsArgument> Add(const std::string& name, const std::string& valueType, bool isOptional,
                                     const std::string& defaultValue, bool isArray, bool isParamArray, long number,
                                     bool isByVal, std::string& key);
    std::shared_ptr<clsArgument> Add(const std::string& name, const std::string& valueType = {},
                                     bool isOptional = false, const std::string& defaultValue = {},
                                     bool isArray = false, bool isParamArray = false, long number = 0,
                                     bool isByVal = false, const std::string& key = {});

    // By 1-based index or by key (VB's errors 9 and 5 otherwise).
    const std::shared_ptr<clsArgument>& Item(long index) const { return m_items.Item(index); }
    const std::shared_ptr<clsArgument>& Item(int index) const { return m_items.Item(index); }
    const std::shared_ptr<clsArgument>& Item(const std::string& key) const { return m_items.Item(key); }
    const std::shared_ptr<clsArgument>& Item(const char* key) const { return m_items.Item(key); }
    // The underlying list.
    ArgumentItems& Items() { return m_items; }
    const ArgumentItems& Items() const { return m_items; }
    long Count() const { return m_items.Count(); }
    void Remove(long index) { m_items.Remove(index); }
    void Remove(int index) { m_items.Remove(index); }
    void Remove(const std::string& key) { m_items.Remove(key); }
    void Remove(const char* key) { m_items.Remove(key); }

    // For Each, in list order.
    ArgumentItems::const_iterator begin() const { return m_items.begin(); }
    ArgumentItems::const_iterator end() const { return m_items.end(); }

private:
    ArgumentItems m_items;
};

}  // namespace quorvix
