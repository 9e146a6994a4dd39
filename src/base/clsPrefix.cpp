#include "src/base/clsPrefix.h"

#include "platform/core/Machine.h"
#include "platform/vb/Error.h"

namespace quorvix::basGlobal {

const std::string& TypePrefixTable::Cell(long row, int column) const {
    if (row < 0 || row > LastRow() || column < 1 || column > 5) throw vb::Error(9);
    return m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column - 1)];
}

PrefixGlobals& prefixGlobals() {
    return platform::Machine::current().state<PrefixGlobals>();
}

}  // namespace quorvix::basGlobal
