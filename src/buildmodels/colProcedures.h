#pragma once
// colProcedures: the methods of a class being built, an ordered keyed list
// of clsProcedure. Each procedure is keyed by its name followed by a random
// whole number (vb::Rnd), so the same name can be added more than once.

#include <memory>
#include <string>

#include "platform/vb/Collection.h"
#include "platform/vb/Object.h"
#include "src/model/ModelLists.h"

namespace quorvix {

class clsProcedure;

class colProcedures : public RecordList<clsProcedure> {
public:
    std::string TypeName() const override { return "colProcedures"; }

    // Sets the procedure's ID to Name & CLng(Rnd * 2^31) and appends it
    // under that key (a key already present raises 457, as VB's Add does).
    void Add(const std::shared_ptr<clsProcedure>& procedure);
};

}  // namespace quorvix
