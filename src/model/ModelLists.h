#pragma once
// The ordered keyed lists of the code model (VB Collections of records):
// keys compare without regard to case, a key already present raises 457 and
// the scanners skip that error, so the first record of a name stays.

#include <memory>
#include <string>

#include "platform/vb/Collection.h"
#include "platform/vb/Object.h"

namespace quorvix {

class clsVariable;
class clsConstant;
class clsEnum;
class clsType;
class clsLabel;
class Vx_ProcDef;
class Vx_ProcArgument;

using VariableList = vb::Collection<std::shared_ptr<clsVariable>>;
using ConstantList = vb::Collection<std::shared_ptr<clsConstant>>;
using EnumList = vb::Collection<std::shared_ptr<clsEnum>>;
using TypeList = vb::Collection<std::shared_ptr<clsType>>;
using LabelList = vb::Collection<std::shared_ptr<clsLabel>>;
using ProcDefList = vb::Collection<std::shared_ptr<Vx_ProcDef>>;
using ArgumentList = vb::Collection<std::shared_ptr<Vx_ProcArgument>>;
// The clean statements of a declarations section, in order, without keys.
using StatementList = vb::Collection<std::string>;

// Adds a record under a key and swallows only error 457 (the key is already
// there): the scanners' way of keeping the first record of a name. Returns
// whether it was added.
template <class List, class Item>
bool addSkippingDuplicate(List& list, Item item, const std::string& key) {
    try {
        list.Add(std::move(item), key);
        return true;
    } catch (const vb::Error& e) {
        if (e.Number() != 457) throw;
        return false;
    }
}

// The list classes of the model (colArguments, colEnums ...): a keyed list of
// records with VB's Item (1-based index or key; errors 9 and 5), Count,
// Remove and For Each. Each class adds its own Add and TypeName.
template <class T>
class RecordList : public vb::Object {
public:
    using List = vb::Collection<std::shared_ptr<T>>;

    const std::shared_ptr<T>& Item(long index) const { return m_items.Item(index); }
    const std::shared_ptr<T>& Item(int index) const { return m_items.Item(index); }
    const std::shared_ptr<T>& Item(const std::string& key) const { return m_items.Item(key); }
    const std::shared_ptr<T>& Item(const char* key) const { return m_items.Item(key); }
    long Count() const { return m_items.Count(); }
    void Remove(long index) { m_items.Remove(index); }
    void Remove(int index) { m_items.Remove(index); }
    void Remove(const std::string& key) { m_items.Remove(key); }
    void Remove(const char* key) { m_items.Remove(key); }
    // The underlying list.
    List& Items() { return m_items; }
    const List& Items() const { return m_items; }

    // For Each, in list order.
    typename List::const_iterator begin() const { return m_items.begin(); }
    typename List::const_iterator end() const { return m_items.end(); }

protected:
    List m_items;
};

}  // namespace quorvix
