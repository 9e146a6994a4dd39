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
// True when written; a failure is reported ("basGlobal.BuildPropCodeLines")
// and gives False.
bool BuildPropCodeLines(const std::shared_ptr<clsProperty>& property, bool appendAtEnd);

}  // namespace quorvix::basGlobal
