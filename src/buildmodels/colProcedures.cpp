#include "src/buildmodels/colProcedures.h"

#include "platform/vb/Math.h"
#include "src/buildmodels/clsProcedure.h"

namespace quorvix {

void colProcedures::Add(const std::shared_ptr<clsProcedure>& procedure) {
    // Name & CLng(Rnd * 2 ^ 31): a class may hold several methods of one
    // name while the dialog edits them, so the name alone cannot be the key.
    const double scaled = static_cast<double>(vb::Rnd()) * 2147483648.0;
    const auto number = static_cast<long long>(vb::Round(scaled));
    procedure->ID(procedure->Name() + std::to_string(number));
    m_items.Add(procedure, procedure->ID());
}

}  // namespace quorvix
