#pragma once
// basGlobal: the constants a module sees, the values the constant-expression
// reader (basGlobal_checks_values) is given for the names it reads.

#include <string>

#include "src/editor/basGlobal_checks_values.h"
#include "src/model/ModelLists.h"

namespace quorvix::basGlobal {

// What code in `module` (of the active project) sees under a name in a
// constant expression, worked out as VBA works it out as it compiles: the
// module's constants of any accessibility and its Enums' members, the
// project's Public constants (of standard modules) and the members of its
// Enums that are not Private, each constant's value read from its
// declaration with VBA's typing (a type given by As or a type character, else
// the value's own: "Const cI = 200" an Integer, "Const pB = 40000" a Long,
// "Const cChain = cI" an Integer), a member without a value one more than the
// member above; VBA's own constants (vbObjectError; its String constants);
// the referenced libraries' enumeration members. A name qualified by a
// module, an Enum or a library ("basMain.kMax", "Size.[_First]",
// "VBA.vbYes") is looked up there; square brackets around a name and a
// type character after it are no part of it. `narrower` (a procedure's
// constants) comes first. A name declared in more than one place of a module
// (the branches of an #If) is a constant of no value worked out here. A name
// found nowhere is no constant, unless the project references a library the
// platform cannot describe (DAO in an Access session) or another project,
// whose names the add-in cannot look up: then its value is VBA's to know.
ConstantLongOf ModuleConstantsSeen(const std::string& module, const ConstantList* narrower = nullptr);

}  // namespace quorvix::basGlobal
