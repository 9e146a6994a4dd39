#pragma once
// VB raises 91 ("Object variable or With block variable not set") when code
// reads a member through a variable holding Nothing. In C++ that would be a
// null dereference, which no error trap catches and which ends the process.
//
// vb::Ref<T> is an object reference that may hold Nothing: a shared_ptr whose
// `->` and `*` raise 91 when it is empty, so that the caller's trap (On Error
// Resume Next, a handler that reports) acts as VB's would. The members of the
// object models that may give Nothing (the editor's active window, code pane,
// project and selected component, a closed code pane's window, a module's
// designer, a host's active workbook ...) return one, and so do the add-in's
// object variables: a forgotten check costs a reported 91, never the editor.
// It is a shared_ptr in every other respect: it tests as a Boolean, compares
// with nullptr and with other references, and converts to a shared_ptr (and
// to one of a base class) where a caller keeps or passes the object on.
//
//   vb::Ref<vbide::CodePane> pane = vbe->ActiveCodePane();
//   if (!pane) return;            // no code window: as before
//   pane->GetSelection(...);      // 91 rather than a crash when it is Nothing
//
// vb::Ptr<T> is its kind for objects held by plain pointer (below).
//
// notNothing(object) is the same check for any pointer, where the object is
// held as a plain shared_ptr: the object itself, or VB's 91.

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/vb/Error.h"

namespace vb {

template <class T>
class Ref : public std::shared_ptr<T> {
public:
    using Base = std::shared_ptr<T>;
    using Base::Base;
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(Base object) noexcept : Base(std::move(object)) {}

    // VB's 91 when the reference holds Nothing.
    T* operator->() const {
        if (!Base::get()) throw Error(91);
        return Base::get();
    }
    T& operator*() const { return *operator->(); }
};

// vb::Ptr<T> is the same for an object another one owns and hands out by
// plain pointer (a tree's node, a list view's item, a tab): a T* that may be
// Nothing, whose `->` and `*` raise 91 when it is.
template <class T>
class Ptr {
public:
    Ptr() noexcept = default;
    Ptr(std::nullptr_t) noexcept {}
    Ptr(T* object) noexcept : m_object(object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ptr(const Ptr<U>& other)
    noexcept : m_object(other.get()) {}

    operator T*() const noexcept { return m_object; }
    T* get() const noexcept { return m_object; }
    T* operator->() const {
        if (!m_object) throw Error(91);
        return m_object;
    }
    T& operator*() const { return *operator->(); }

private:
    T* m_object = nullptr;
};

template <class P>
const P& notNothing(const P& object) {
    if (!object) throw Error(91);
    return object;
}

}  // namespace vb
