#pragma once
// basGlobal: where VBA takes a declaration: what a Public member of an
// object module may not be.

#include <string>

namespace quorvix::basGlobal {

// What a member declared Public is, for the rule of object modules below.
struct PublicMemberShape {
    bool constant = false;
    bool declare = false;
    bool fixedLengthString = false;
    bool array = false;
    bool userDefinedType = false;
};

// VBA takes no constant, Declare, fixed-length String, array or user-defined
// type as a Public member of an object module (a class, a form, a document
// module): what it says to such a member in a module of that component type
// (vbide::vbext_ComponentType), "" when the member may be Public there. The
// one rule of the builders that declare a Public member: the Constant
// Builder offers no Public then, the Variable Builder refuses it at OK.
std::string PublicMemberRefusal(long componentType, const PublicMemberShape& member);

}  // namespace quorvix::basGlobal
