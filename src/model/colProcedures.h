#pragma once
// colProcedures: the methods of a class being built, an ordered keyed list
// of clsProcedure. Each procedure is keyed by its name followed by a random
// whole number (vb::Rnd), so the same name can be added more than once.

#include <memory>
#include <string>

#include "platform/vb/Collection.h"
#include "platform/vb/Object.h"

namespace quorvix {

class clsProcedure;

using ProcedureItems = vb::Collection<std::shared_ptr<clsProcedure>>;

class colProcedures : public vb::Object {
public:
    std::string TypeName() const override { return "colProcedures"; }

    // Sets the procedure's ID to Name & CLng(Rnd * 2^31) and appends it
    // under that key (a key already present raises 457, as VB's Add does).
    void Add(const std::shared_ptr<clsProcedure>& procedure);

    const std::shared_ptr<clsProcedure>& Item(long index) const { return m_items.Item(index); }
    const std::shared_ptr<clsProcedure>& Item(int index) const { return m_items.Item(index); }
    const std::shared_ptr<clsProcedure>& Item(const std::string& key) const { return m_items.Item(key); }
    const std::shared_ptr<clsProcedure>& Item(const char* key) const { return m_items.Item(key); }
    long Count() const { return m_items.Count(); }
    void Remove(long index) { m_items.Remove(index); }
    void Remove(int index) { m_items.Remove(index); }
    void Remove(const std::string& key) { m_items.Remove(key); }
    void Remove(const char* key) { m_items.Remove(key); }

    // For Each, in list order.
    ProcedureItems::const_iterator begin() const { return m_items.begin(); }
    ProcedureItems::const_iterator end() const { return m_items.end(); }

private:
    ProcedureItems m_items;
};

}  // namespace quorvix
