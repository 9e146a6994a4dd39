// frmObjectName's Word fillers that are not built yet: they list
// nothing.

#include "src/picker/frmObjectName.h"

namespace quorvix {

void frmObjectName::ListDocumentNames(const vb::ObjectPtr&) {}
void frmObjectName::ListTemplateNames(const vb::ObjectPtr&) {}
void frmObjectName::ListDialogs() {}
void frmObjectName::ListFontNames(const vb::Variant&, const std::string&) {}

}  // namespace quorvix
