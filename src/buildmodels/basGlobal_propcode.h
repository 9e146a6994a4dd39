#pragma once
// basGlobal: writing a property with its member variable into a module.

#include <memory>
#include <string>

namespace quorvix {
class clsProperty;
}

namespace quorvix::basGlobal {

// The declaration of the property's member variable: "Private " +
// PrivPropVarName of its datatype and Name [+ " As " + datatype].
std::string PropMemberDeclaration(const clsProperty& property);

// How the module that receives a property stands to its member variable
// (PrivPropVarName): not declared there (declare it), declared there as a
// variable of the property's type, no array (the property's procedures use
// it and nothing is declared: a second declaration would not compile), or
// declared as something else (taken: a constant, a variable of another type,
// a procedure ...), which the property cannot have.
enum class PropMemberState { declare, reuse, taken };
PropMemberState PropMemberInModule(const clsProperty& property, const std::string& moduleName);
// What the module has under the member variable's name when it is taken,
// in words for a message ("a constant", "a String variable"); "" otherwise.
std::string PropMemberTakenAs(const clsProperty& property, const std::string& moduleName);
// Says (exclamation, OK) that the member variable's name is taken in the
// module and gives true then; false when the property may be written there.
bool PropMemberRefused(const clsProperty& property, const std::string& moduleName);

// Writes the property's member variable ("Private " + PrivPropVarName
// [+ " As " + datatype]) and its property procedures
// (PropertyProceduresCodeCreate of GetPart and SetPart) into the module
// named by its ModuleName:
//  - appendAtEnd: the variable after the declarations section, the
//    procedures after the module's last line;
//  - else, when the caret of the active pane stands in that module on the
//    comment or blank lines above a procedure: the variable after the
//    declarations section, the procedures below the caret line (the
//    selection's start line when the Get part is wanted, its end line
//    otherwise);
//  - else the variable, a line break and the procedures as one block after
//    the declarations section.
// A member variable the module declares already as a variable of the
// property's type is not declared again; one it has as something else is
// said (PropMemberRefused) and nothing is written (False). True when
// written; a failure is reported ("basGlobal.BuildPropCodeLines") and gives
// False.
bool BuildPropCodeLines(const std::shared_ptr<clsProperty>& property, bool appendAtEnd);

}  // namespace quorvix::basGlobal
