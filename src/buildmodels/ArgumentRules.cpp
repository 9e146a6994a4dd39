#include "src/buildmodels/ArgumentRules.h"

namespace quorvix {

ArgumentRules argumentRulesAt(const std::vector<ArgumentShape>& arguments, std::size_t place) {
    ArgumentRules rules;
    if (place > arguments.size()) place = arguments.size();
    bool anyOptional = false;
    bool anyParamArray = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const ArgumentShape& argument = arguments[i];
        anyOptional = anyOptional || argument.optional;
        anyParamArray = anyParamArray || argument.paramArray;
        if (i < place && argument.paramArray) rules.afterParamArray = true;
        // A required argument after the place keeps the new one required.
        if (i >= place && !argument.optional && !argument.paramArray) rules.optionalAllowed = false;
    }
    if (place > 0 && arguments[place - 1].optional) rules.optionalRequired = true;
    if (anyParamArray) rules.optionalAllowed = false;
    rules.paramArrayAllowed = place == arguments.size() && !anyOptional && !anyParamArray;
    return rules;
}

}  // namespace quorvix
