#pragma once
// VB raises 91 ("Object variable or With block variable not set") when code
// reads a member through a variable holding Nothing. In C++ that would be a
// null dereference, so a call through an object that may be Nothing goes
// through notNothing: the object itself, or VB's 91, which the caller's error
// trap handles as VB's would.

#include "platform/vb/Error.h"

namespace vb {

template <class P>
const P& notNothing(const P& object) {
    if (!object) throw Error(91);
    return object;
}

}  // namespace vb
