#pragma once
// How a builder dialog and the dialog it opens for one value talk to each
// other. The builder that opens another (the parent) and the one it opens
// (the child) know nothing of each other's class: every call goes by member
// name on the form object (vb::CallByName), as VB's late binding does.
//
// A parent offers its name lists (ModuleVars, ModuleConsts, ModuleProcs,
// ProcVars, ProcConsts, and for its own use ModuleTypes and ModuleEnums) as
// property Gets that hand out the list itself, wrapped in a ListObject: the
// child holds the very list the parent holds, so what the parent adds later
// through AddNewVar / AddNewConst is seen by the next child it opens. A list
// the parent does not offer, or that is Nothing (the procedure's lists with
// the caret outside a procedure), counts as empty for the child.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vb/Object.h"
#include "platform/vb/PropertyMembers.h"
#include "platform/vb/Variant.h"

namespace quorvix {

// A name list of the code model as an object that a Variant can carry.
template <class List>
class ListObject : public vb::Object {
public:
    explicit ListObject(std::shared_ptr<List> items) : list(std::move(items)) {}
    std::string TypeName() const override { return "Collection"; }
    std::shared_ptr<List> list;
};

// The value of a list member: the list wrapped, or Nothing.
template <class List>
vb::Variant listVariant(const std::shared_ptr<List>& list) {
    if (!list) return vb::Variant(nullptr);
    return vb::Variant(std::make_shared<ListObject<List>>(list));
}

// Registers a property Get `member` on a parent form that hands out the list
// the field holds at the time of the call (the parent may replace it on a
// fresh scan). The field must live as long as the form.
template <class List>
void offerList(vb::Object& form, const std::string& member, const std::shared_ptr<List>& field) {
    form.RegisterMember(
        member, vb::VbGet, [&field](std::vector<vb::Variant>&) { return listVariant(field); }, 0, 0);
}

// The list a parent offers under `member`; nullptr (an empty list to the
// child) when there is no parent, the parent has no such member, or it is
// Nothing or not a list of that kind.
template <class List>
std::shared_ptr<List> parentList(const vb::ObjectPtr& parent, const std::string& member) {
    if (!parent || !parent->HasMember(member, vb::VbGet)) return nullptr;
    const vb::Variant value = vb::CallByName(parent, member, vb::VbGet);
    if (!value.isObject()) return nullptr;
    auto holder = std::dynamic_pointer_cast<ListObject<List>>(value.object());
    return holder ? holder->list : nullptr;
}

// Registers a parent's AddNewVar and AddNewConst, the members Form has by
// those names: a child builder hands back by name the variable or constant it
// declared and whether it went to the module's declarations.
template <class Form>
void registerAddNew(Form& form) {
    form.RegisterMember(
        "AddNewVar", vb::VbMethod,
        [&form](std::vector<vb::Variant>& a) {
            form.AddNewVar(std::dynamic_pointer_cast<clsVariable>(a[0].object()), vb::CBool(a[1]));
            return vb::Variant();
        },
        2, 2);
    form.RegisterMember(
        "AddNewConst", vb::VbMethod,
        [&form](std::vector<vb::Variant>& a) {
            form.AddNewConst(std::dynamic_pointer_cast<clsConstant>(a[0].object()), vb::CBool(a[1]));
            return vb::Variant();
        },
        2, 2);
}

// A child's ParentForm where the first assignment wins: a second Set while a
// parent is held is ignored; release() at unload lets the next use (of a
// shared default instance) start without a parent.
class ParentFormSlot {
public:
    const vb::ObjectPtr& get() const { return m_parent; }
    void set(const vb::ObjectPtr& parent) {
        if (!m_parent) m_parent = parent;
    }
    void release() { m_parent.reset(); }
    explicit operator bool() const { return static_cast<bool>(m_parent); }

private:
    vb::ObjectPtr m_parent;
};

// Registers a child's ParentForm property (Get and Set) over its slot. A Set
// with a value that is no object passes Nothing, which changes nothing while
// the slot holds a parent. The slot must live as long as the form.
inline void registerParentForm(vb::Object& form, ParentFormSlot& slot) {
    vb::registerGet(form, "ParentForm", [&slot] { return slot.get(); });
    form.RegisterMember(
        "ParentForm", vb::VbSet,
        [&slot](std::vector<vb::Variant>& a) {
            slot.set(a[0].isObject() ? a[0].object() : nullptr);
            return vb::Variant();
        },
        1, 1);
}

}  // namespace quorvix
