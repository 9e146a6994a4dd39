#include "platform/vb/Object.h"

#include "platform/core/ScopeGuard.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"

namespace vb {

Object::~Object() = default;

void Object::RegisterMember(const std::string& name, CallType type, Member fn, int minArgs, int maxArgs) {
    bindPending();
    m_members[{textFold(name), static_cast<int>(type)}] = Entry{std::move(fn), minArgs, maxArgs};
}

void Object::RegisterMembersLater(std::function<void()> binder) {
    m_pendingBinders.push_back(std::move(binder));
}

void Object::bindPending() const {
    if (m_pendingBinders.empty()) return;
    // Taken out first: the binders register, which comes back here.
    std::vector<std::function<void()>> binders;
    binders.swap(m_pendingBinders);
    for (auto& bind : binders) bind();
}

bool Object::HasMember(const std::string& name, CallType type) const {
    bindPending();
    return m_members.count({textFold(name), static_cast<int>(type)}) != 0;
}

void Object::UnregisterMember(const std::string& name, CallType type) {
    bindPending();
    m_members.erase({textFold(name), static_cast<int>(type)});
}

const Object::Entry* Object::find(const std::string& name, CallType type) const {
    bindPending();
    auto it = m_members.find({textFold(name), static_cast<int>(type)});
    return it == m_members.end() ? nullptr : &it->second;
}

Variant Object::Invoke(const std::string& name, CallType type, std::vector<Variant>& args) {
    const Entry* e = find(name, type);
    // VB sends a method call and a property read through IDispatch as one
    // (DISPATCH_METHOD | DISPATCH_PROPERTYGET), so either finds the other.
    if (!e && type == CallType::Method) e = find(name, CallType::Get);
    if (!e && type == CallType::Get) e = find(name, CallType::Method);
    if (!e) throw Error(438);
    int n = static_cast<int>(args.size());
    if (n < e->minArgs || (e->maxArgs >= 0 && n > e->maxArgs)) throw Error(450);
    // Copy the member out: it may unregister itself (or its object may go)
    // while it runs.
    Member fn = e->fn;
    size_t given = args.size();
    if (e->maxArgs > n) args.resize(static_cast<size_t>(e->maxArgs), Missing());
    // The caller's arguments get their own count back (ByRef values written
    // back stay), also when the member fails.
    platform::ScopeGuard restored([&] { args.resize(given); });
    return fn(args);
}

Variant CallByName(const ObjectPtr& obj, const std::string& name, CallType type, std::vector<Variant>& args) {
    if (!obj) throw Error(91);
    ObjectPtr keep = obj;  // the object stays alive for the whole call
    return keep->Invoke(name, type, args);
}

Variant CallByName(const ObjectPtr& obj, const std::string& name, CallType type, std::vector<Variant>&& args) {
    std::vector<Variant> local = std::move(args);
    return CallByName(obj, name, type, local);
}

}  // namespace vb
