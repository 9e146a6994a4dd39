#pragma once
// basQuorvan: the declarations the name dialog writes, and where a
// declaration (or a whole Enum or Type block) goes in a module.
//
// VarConstCodeInsert turns a name, a data type and a value into a Dim line, a
// constant, an Enum member, a Type member or a property, and AddCodeLine
// places it: into the Enum or Type block at the caret, into the procedure at
// the caret, on the caret line in the declarations section, or after the
// module's declarations.

#include <string>

#include "src/model/ModelLists.h"

namespace quorvix::basQuorvan {

// What a constant's door says of a value it cannot write.
inline constexpr const char* kConstantValueIncorrect = "Missing or incorrect value of Constant.";

// The one check of the value typed for a Const outside an Enum block (the
// Constant Builder, the quick Constant dialog), "" when VBA takes it: of a
// Long, Integer or Byte, the value as VBA works it out with what `module`
// of the active project (and, for a local, the procedure's constants
// procConsts) sees, as every Enum door checks a member
// (basGlobal::ConstantValueRefusal: "40000 * 2", "Color.Red", "True" and
// "Not 0" are taken; a String constant, a variable, an overflow refused); of
// any other type, a value the type holds (basGlobal::ValueFitsType with the
// constants the dialog knows). An empty value of a whole-number type is
// kConstantValueIncorrect, and so begins every refusal, followed on a line of
// its own by what VBA refuses. module "" or "<New Module>": a module of nothing
// of its own.
// A local's procedure's variables and arguments (procVars) are no constants.
std::string ConstantValueRefusalAt(const std::string& name, const std::string& value, const std::string& typeName,
                                   const std::string& module, const ConstantList* procConsts,
                                   const ConstantList* moduleConsts, const VariableList* procVars = nullptr);

// Writes the declaration of kind (kItemVariable, kItemConstant or
// kItemProperty) into the active code pane's module:
//   variable   "Dim name As type", or "name As type" inside a Type block
//              (" As Variant" there when no data type was given);
//   constant   "[Public ]Const name As type = literal" (Public in a standard
//              module), or the member "name[ = value]" when the type is Long
//              and the caret stands in an Enum block;
//   property   its member variable and procedures (BuildPropCodeLines).
// " As type" is left out when no data type was given. A constant declared
// outside a block joins the project's constants once it has been written.
// The name is then typed at the caret where a name fits there (the placement
// rule's PlaceKind::Name: a blank line of a body, behind a ":", where an
// expression or a call's first argument goes; never outside a body, where the
// declaration is all that is written), unless the caret stands in the new
// declaration or in a block (AddCodeLine's caretInDeclaration). True when written; False for other kinds,
// when the placement failed and after a reported error
// ("basQuorvan.VarConstCodeInsert").
bool VarConstCodeInsert(const std::string& name, const std::string& dataType, long kind, const std::string& value);

// Whether the declaration VarConstCodeInsert would write for a variable or a
// constant keeps within VBA's limits on a line (basGlobal::CodeLinesFit), said
// in a message box when not: the name dialog asks before it closes, so that a
// value too long stays in it. True for other kinds.
bool VarConstCodeFits(const std::string& name, const std::string& dataType, long kind, const std::string& value);

// Places code (one line or several joined by CRLF) in the module whose open
// code pane moduleName names (letter case ignored; "" for the active pane):
//   line > 0 (a member of the Enum or Type block at the caret): one indent
//     step in, on that line when it is blank, else below it; the caret goes
//     to the end of that line;
//   a Dim with the caret in a procedure: that procedure's declaration area;
//   anything else with the caret in a procedure: after the module's
//     declarations;
//   the caret above the first procedure: on the caret line when it is
//     blank or holds just the selected name (mSelectedName), else (and
//     between or below procedures) after the module's declarations; always after them when the caret stands in an
//     Enum or Type block (a line there is no place for other declarations).
// The caret's rules (and block lines) hold only when the target pane is the
// active one; in another module the code goes after its declarations.
// Unless noClipboard, a non-empty name is put on the clipboard after the
// write. Returns whether the code was written; caretInDeclaration (optional)
// tells whether the caret now stands in a declaration or block, where typing
// the name would break it: the code took the caret line's place or went into
// the block at the caret, or the caret stands in a block. Errors are reported
// ("basQuorvan.AddCodeLine"); what was inserted before stays.
bool AddCodeLine(const std::string& code, const std::string& name, bool noClipboard, long line,
                 const std::string& moduleName, bool* caretInDeclaration = nullptr);

}  // namespace quorvix::basQuorvan
