#pragma once
// Small helpers shared by the command bar tests.

#include <functional>

#include "platform/vb/Error.h"
#include "tests/support/ErrorOf.h"

namespace office_test {

using qvtest::errorOf;

// What a refusing Office method raises ("Method '...' of object '...' failed").
constexpr long E_FAIL = -2147467259;

}  // namespace office_test
