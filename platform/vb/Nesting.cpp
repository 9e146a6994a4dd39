#include "platform/vb/Nesting.h"

namespace vb {

std::string nestingTooDeepText() {
    return "Invalid file format: nested more than " + std::to_string(kMaxNesting) + " levels deep";
}

}  // namespace vb
