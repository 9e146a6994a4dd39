#pragma once
// colArguments: the arguments of a procedure being built, an ordered keyed
// list (keys without regard to letter case). A key already present leaves
// the list as it is, without an error.

#include <memory>
#include <string>

#include "platform/vb/Collection.h"
#include "platform/vb/Object.h"
#include "src/model/ModelLists.h"

namespace quorvix {

class clsArgument;

class colArguments : public RecordList<clsArgument> {
public:
    std::string TypeName() const override { return "colArguments"; }

    // Makes an argument with these values and appends it under key; an empty
    // key becomes the name (written back into key, as VB's ByRef argument
    // is). ID is the key. A key already in the list leaves the list
    // unchanged; the new argument is returned all the same.
    std::shared_ptr<clsArgument> Add(const std::string& name, const std::string& valueType, bool isOptional,
                                     const std::string& defaultValue, bool isArray, bool isParamArray, long number,
                                     bool isByVal, std::string& key);
    std::shared_ptr<clsArgument> Add(const std::string& name, const std::string& valueType = {},
                                     bool isOptional = false, const std::string& defaultValue = {},
                                     bool isArray = false, bool isParamArray = false, long number = 0,
                                     bool isByVal = false, const std::string& key = {});
};

}  // namespace quorvix
