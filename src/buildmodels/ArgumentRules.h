#pragma once
// What VBA lets a new argument be at one place of a procedure's argument
// list. VBA takes the arguments in this order only: the required ones, then
// either Optional ones or a single ParamArray, never both, and nothing after
// the ParamArray. The argument builder (which appends to the procedure it
// builds) and the variable builder at the "Interface" level (which writes the
// argument straight into a declaration, before a chosen argument or after
// the last) ask this one rule; each reads its own argument records into the
// shapes.

#include <cstddef>
#include <vector>

namespace quorvix {

// What the rule needs to know of one argument already in the list.
struct ArgumentShape {
    bool optional = false;
    bool paramArray = false;
};

struct ArgumentRules {
    // A ParamArray stands before the place: no argument may go there at all.
    bool afterParamArray = false;
    // An Optional argument stands right before the place: the new one must
    // be Optional too.
    bool optionalRequired = false;
    // The new one may be Optional: no required argument follows it and the
    // list has no ParamArray.
    bool optionalAllowed = true;
    // The new one may be a ParamArray: it goes last, into a list without an
    // Optional argument or a ParamArray.
    bool paramArrayAllowed = true;
};

// The rules for a new argument that goes before arguments[place] (0-based);
// place arguments.size() (or beyond) appends it after the last.
ArgumentRules argumentRulesAt(const std::vector<ArgumentShape>& arguments, std::size_t place);

}  // namespace quorvix
