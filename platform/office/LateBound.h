#pragma once
// The shapes in which the Office stand-ins register their late-bound members
// (what VB code reaches by name through CallByName or an Object variable):
// read-only properties, properties VB code also assigns, methods and Subs,
// and the Item argument of a collection. Each registered member forwards to
// the typed member of the same name, so its errors are the typed member's.

#include <string>
#include <utility>
#include <vector>

#include "platform/vb/Object.h"
#include "platform/vb/PropertyMembers.h"
#include "platform/vb/Variant.h"

namespace office::latebound {

using Args = std::vector<vb::Variant>;

// A read-only property.
template <class Fn>
void get(vb::Object& object, const char* name, Fn fn) {
    vb::registerGet(object, name, std::move(fn));
}

// A property VB code also assigns (the value is the last argument).
template <class Get, class Let>
void property(vb::Object& object, const char* name, Get read, Let write) {
    get(object, name, read);
    object.RegisterMember(
        name, vb::CallType::Let,
        [write](Args& args) {
            write(args.back());
            return vb::Variant();
        },
        1, 1);
}

// A method; the arguments past minArgs may be Missing.
template <class Fn>
void method(vb::Object& object, const char* name, int minArgs, int maxArgs, Fn fn) {
    object.RegisterMember(
        name, vb::CallType::Method, [fn](Args& args) { return vb::Variant(fn(args)); }, minArgs, maxArgs);
}

// A Sub: a method that gives nothing back.
template <class Fn>
void sub(vb::Object& object, const char* name, int minArgs, int maxArgs, Fn fn) {
    object.RegisterMember(
        name, vb::CallType::Method,
        [fn](Args& args) {
            fn(args);
            return vb::Variant();
        },
        minArgs, maxArgs);
}

// An optional argument: its value, or the member's default when left out.
inline std::string text(const vb::Variant& v, const std::string& otherwise = "") {
    return vb::IsMissing(v) ? otherwise : vb::CStr(v);
}
inline long number(const vb::Variant& v, long otherwise) {
    return vb::IsMissing(v) ? otherwise : static_cast<long>(vb::CLng(v));
}

// An index (a number) or a name (text), as VB passes Item's argument.
template <class List>
vb::Variant itemOf(const List& list, const vb::Variant& key) {
    if (key.isString()) return vb::Variant(list.Item(key.str()));
    return vb::Variant(list.Item(static_cast<long>(vb::CLng(key))));
}

// A collection's Count and Item(index or name), Item being a property Get
// with one argument (Bars(1) and Bars.Item(1) alike).
template <class List>
void countAndItem(List& list) {
    get(list, "Count", [&list] { return list.Count(); });
    list.RegisterMember(
        "Item", vb::CallType::Get, [&list](Args& args) { return itemOf(list, args[0]); }, 1, 1);
}

}  // namespace office::latebound
