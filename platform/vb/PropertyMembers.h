#pragma once
// Short forms of vb::Object::RegisterMember for the commonest members a form
// offers by name: a property Get, a property Let of a String, Boolean or
// Long, and the pair of both over a field. They register exactly what the
// long form would (a Get takes no argument, a Let one), so a caller sees the
// same 450 on a wrong argument count and 438 for the half not registered.

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/vb/Object.h"
#include "platform/vb/Variant.h"

namespace vb {

namespace detail {
// The value a property Let of T receives, converted as VB does on the way in.
template <class T>
T letValue(const Variant& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return CBool(value);
    } else if constexpr (std::is_same_v<T, long>) {
        return CLng(value);
    } else {
        static_assert(std::is_same_v<T, std::string>, "a property Let takes a String, Boolean or Long");
        return CStr(value);
    }
}
}  // namespace detail

// A property Get: hands out what get() returns, as a Variant.
template <class Get>
void registerGet(Object& object, const std::string& name, Get get) {
    object.RegisterMember(
        name, CallType::Get, [get = std::move(get)](std::vector<Variant>&) { return Variant(get()); }, 0, 0);
}

// A property Let of a String, Boolean or Long (T: std::string, bool, long):
// let gets the value as CStr, CBool or CLng make it; their error (13 for a
// value that does not convert) is raised before let runs.
template <class T, class Let>
void registerLet(Object& object, const std::string& name, Let let) {
    object.RegisterMember(
        name, CallType::Let,
        [let = std::move(let)](std::vector<Variant>& args) {
            let(detail::letValue<T>(args[0]));
            return Variant();
        },
        1, 1);
}

// Get and Let of a String, Boolean or Long field; the field must live as
// long as the object.
template <class T>
void registerProperty(Object& object, const std::string& name, T& field) {
    registerGet(object, name, [&field] { return field; });
    registerLet<T>(object, name, [&field](T value) { field = std::move(value); });
}

}  // namespace vb
