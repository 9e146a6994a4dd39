#include "src/buildmodels/colArguments.h"

#include "src/buildmodels/clsArgument.h"
#include "src/model/ModelLists.h"

namespace quorvix {

std::shared_ptr<clsArgument> colArguments::Add(const std::string& name, const std::string& valueType, bool isOptional,
                                               const std::string& defaultValue, bool isArray, bool isParamArray,
                                               long number, bool isByVal, std::string& key) {
    auto argument = std::make_shared<clsArgument>();
    argument->Name(name);
    argument->ValueType(valueType);
    argument->IsOptional(isOptional);
    argument->DefaultValue(defaultValue);
    argument->IsArray(isArray);
    argument->IsParamArray(isParamArray);
    argument->Number(number);
    argument->IsByVal(isByVal);
    if (key.empty()) key = name;
    argument->ID(key);
    // A second argument of one name is the dialog's to refuse; the list keeps the first.
    addSkippingDuplicate(m_items, argument, key);
    return argument;
}

std::shared_ptr<clsArgument> colArguments::Add(const std::string& name, const std::string& valueType, bool isOptional,
                                               const std::string& defaultValue, bool isArray, bool isParamArray,
                                               long number, bool isByVal, const std::string& key) {
    std::string keyCopy = key;
    return Add(name, valueType, isOptional, defaultValue, isArray, isParamArray, number, isByVal, keyCopy);
}

}  // namespace quorvix
