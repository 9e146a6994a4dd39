#pragma once
// vb::Object: the base of every COM-like object of the platform and the
// product (forms, controls, editor objects, tool-window documents ...). It
// carries VB's TypeName and a member registry for late binding: an object
// that VB code calls by member name (CallByName, or a call through an Object
// variable) registers its public members here.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/Error.h"
#include "platform/vb/Nothing.h"
#include "platform/vb/Variant.h"

namespace vb {

// VbCallType: the kind of call, as CallByName takes it.
enum class CallType { Method = 1, Get = 2, Let = 4, Set = 8 };
inline constexpr CallType VbMethod = CallType::Method;
inline constexpr CallType VbGet = CallType::Get;
inline constexpr CallType VbLet = CallType::Let;
inline constexpr CallType VbSet = CallType::Set;

class Object : public std::enable_shared_from_this<Object> {
public:
    // A member gets the call's arguments; a property Let or Set gets the new
    // value as the last argument. ByRef arguments: the member may write into
    // args and the caller sees the change.
    using Member = std::function<Variant(std::vector<Variant>& args)>;

    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // VB's TypeName for the object: its class name.
    virtual std::string TypeName() const { return "Object"; }

    // Names are matched without regard to letter case, as IDispatch does.
    // minArgs/maxArgs: the argument counts the member accepts (maxArgs -1:
    // any number). A call outside them raises 450; optional arguments left
    // out are passed as Missing() up to maxArgs, so the member always sees
    // maxArgs arguments. Registering a name and type again replaces it.
    void RegisterMember(const std::string& name, CallType type, Member fn, int minArgs = 0, int maxArgs = -1);
    // A Sub without arguments, callable by name (CallByName name, VbMethod).
    void RegisterSub(const std::string& name, std::function<void()> body) {
        RegisterMember(
            name, CallType::Method,
            [body = std::move(body)](std::vector<Variant>&) {
                body();
                return Variant();
            },
            0, 0);
    }
    bool HasMember(const std::string& name, CallType type) const;
    void UnregisterMember(const std::string& name, CallType type);

    // Registers members on the object's first use by name rather than at
    // once: for objects made in their hundreds and seldom called by name
    // (command bar controls), whose tables would cost more than all the rest
    // of their making. A constructor hands over what it would have run; the
    // binders run in the order they were given (a base class's first), before
    // any registration, look-up or call, so the table is the one the eager
    // registrations would have made.
    void RegisterMembersLater(std::function<void()> binder);

    // Runs a registered member (what CallByName does once it has the object).
    Variant Invoke(const std::string& name, CallType type, std::vector<Variant>& args);

private:
    struct Entry {
        Member fn;
        int minArgs = 0;
        int maxArgs = -1;
    };
    const Entry* find(const std::string& name, CallType type) const;
    // Runs the binders RegisterMembersLater was given, once.
    void bindPending() const;
    std::map<std::pair<std::string, int>, Entry> m_members;  // (folded name, CallType)
    mutable std::vector<std::function<void()>> m_pendingBinders;
};

using ObjectPtr = std::shared_ptr<Object>;

// VB's CallByName. Raises 91 on Nothing and 438 when the object has no such
// member. A Method call also reaches a property Get and a Get call a method
// of that name, since VB sends both kinds through IDispatch together.
// The first form writes ByRef arguments back into the caller's vector.
Variant CallByName(const ObjectPtr& obj, const std::string& name, CallType type, std::vector<Variant>& args);
Variant CallByName(const ObjectPtr& obj, const std::string& name, CallType type, std::vector<Variant>&& args = {});

// An argument declared As a class (ByVal shp As Shape): VB refuses a value
// that is no object, or an object that does not support the class's
// interface, with 13 (Type mismatch) before the procedure runs. Nothing
// passes (a member called through it raises 91). T is the C++ class of the object; typeName,
// when given, narrows it to the objects of that TypeName (one C++ class may
// stand for several of the host's classes).
template <class T>
Ref<T> argumentAs(const Variant& value, std::string_view typeName = {}) {
    if (!value.isObject()) throw Error(13);
    ObjectPtr obj = value.object();
    if (!obj) return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(obj);
    if (!typed || (!typeName.empty() && obj->TypeName() != typeName)) throw Error(13);
    return typed;
}

}  // namespace vb
