#include "src/windows/Convert2HTML.h"

#include "platform/vb/Error.h"
#include "src/base/basErrHandler.h"

namespace quorvix {

// Until the page writer is there, the command says so rather than doing
// nothing.
void Convert2HTML(docCodeExplorer&, ui::Node&) {
    basErrHandler::ErrorReport(vb::Error(429, "Convert2HTML is not available"), 0, "docCodeExplorer.Convert2HTML");
}

}  // namespace quorvix
