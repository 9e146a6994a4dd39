#include "src/builders/classes/ClassFromTable.h"

#include "platform/vb/Error.h"
#include "src/base/basErrHandler.h"

namespace quorvix {

// Until the table picker is built, the copy says so (429) and adds nothing.
void ClassFromTableRun(frmClass&) {
    basErrHandler::ErrorReport(vb::Error(429, "Copy from table is not available"), 0, "cmdFromTable_Click");
}

// Nothing was copied, so there is nothing to add.
void ClassMethodsFromTable(frmClass&, const std::string&, const std::string&) {}

}  // namespace quorvix
