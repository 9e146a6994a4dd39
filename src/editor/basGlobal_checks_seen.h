#pragma once
// basGlobal: the constants a module sees, the values the constant-expression
// reader (basGlobal_checks_values) is given for the names it reads.

#include <string>

#include "src/editor/basGlobal_checks_values.h"
#include "src/model/ModelLists.h"

namespace vbide {
class VBProject;
}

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
// constants) comes first; `variables` (a procedure's locals and arguments)
// are no constants ("Dim a(k)" with k a local: VBA says "Constant expression
// required"), where no constant of `narrower` has the name. A name declared in more than one place of a module
// (the branches of an #If) is a constant of no value worked out here.
// What is known to be no constant is said so (ConstantNumber::Is::noConstant):
// a variable, a procedure or a Declare the module sees, a name a module or an
// Enum of the project qualifies and does not declare for this module, and a
// name only declared where this module does not see it (another module's
// Private name, a class's member, a procedure's constant) that no library
// lists. A name no declaration of the project explains and no library the
// platform describes lists is VBA's to know (nullopt), whatever the project
// references: the platform describes some libraries only in part (Excel's,
// Office's enumerations) and others not at all (DAO).
// Whether every reference of the project is a library the add-in describes
// whole (VBA's): then a name no scope the module sees declares is none VBA
// finds, whatever it is asked of; any other reference may hold it.
bool ReferencesDescribedWhole(const vbide::VBProject& project);

ConstantLongOf ModuleConstantsSeen(const std::string& module, const ConstantList* narrower = nullptr,
                                   const VariableList* variables = nullptr);

}  // namespace quorvix::basGlobal
