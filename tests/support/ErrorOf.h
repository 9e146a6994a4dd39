#pragma once
// The VB error a call raises, for tests that check which error a case gives
// (a table of cases with 0 for "raises none" reads better than a try block
// per case).

#include <functional>
#include <string>

#include "platform/vb/Error.h"

namespace qvtest {

// The number of the vb::Error fn raises, 0 when it raises none; description,
// when given, receives the error's text. Any other exception goes through.
inline long errorOf(const std::function<void()>& fn, std::string* description = nullptr) {
    try {
        fn();
    } catch (const vb::Error& e) {
        if (description) *description = e.Description();
        return e.Number();
    }
    return 0;
}

}  // namespace qvtest
