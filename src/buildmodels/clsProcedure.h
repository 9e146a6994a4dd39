#pragma once
// clsProcedure: a new procedure as a builder dialog has decided it (scope,
// kind, name, return type, options, arguments), rendered as VBA text by
// GenerateCode and written into a module by Create. The class builder keeps
// its methods as clsProcedure records (colProcedures), and the property
// builder borrows one to splice error handling and busy-cursor lines into
// property procedures (AddErrorHandler, AddHourglass).
//
// The generated text, lines joined by CRLF, indented by the editor's indent
// unit (basGlobal::IndentUnitGet):
//
//   Public Function GetTotal(ByVal nCount As Long) As Long
//   <procedure header, when IncludeComment>
//       Const cstrProcedure = "GetTotal"      (ProcedureNameConstant)
//
//   End Function
//
// then the error handler, the return line and the busy-cursor lines spliced
// in, each as a code fragment (basGlobal::FragmentToTextOfProcedureAdd).
// Only Create and the caret placement after it read the editor.
//
// A new object holds empty texts, 0 and False.

#include <memory>
#include <string>

#include "platform/vb/Object.h"

namespace vbide {
class VBProject;
}

namespace quorvix {

class colArguments;

class clsProcedure : public vb::Object {
public:
    std::string TypeName() const override { return "clsProcedure"; }

    std::string Name() const { return m_name; }
    void Name(const std::string& v) { m_name = v; }
    // Its key in a colProcedures (set by colProcedures::Add).
    std::string ID() const { return m_id; }
    void ID(const std::string& v) { m_id = v; }
    // "Public", "Private", "Friend" or "" for none.
    std::string AccessibleType() const { return m_accessibleType; }
    void AccessibleType(const std::string& v) { m_accessibleType = v; }
    // "Sub", "Function" or "Property".
    std::string ProcType() const { return m_procType; }
    void ProcType(const std::string& v) { m_procType = v; }
    // "Get", "Let" or "Set"; read only when ProcType is "Property".
    std::string PropertyType() const { return m_propertyType; }
    void PropertyType(const std::string& v) { m_propertyType = v; }
    // Whether it has a value to return (a Function, a Property Get): its
    // name is then also a local of its own, the return value.
    bool ReturnsValue() const {
        return m_procType == "Function" || (m_procType == "Property" && m_propertyType == "Get");
    }
    // Written after " As "; "" for none.
    std::string ReturnValueType() const { return m_returnValueType; }
    void ReturnValueType(const std::string& v) { m_returnValueType = v; }
    bool IsStatic() const { return m_isStatic; }
    void IsStatic(bool v) { m_isStatic = v; }
    // The module that receives the procedure.
    std::string ModuleName() const { return m_moduleName; }
    void ModuleName(const std::string& v) { m_moduleName = v; }
    // Kept for the dialogs; the model does not read it.
    long ModuleType() const { return m_moduleType; }
    void ModuleType(long v) { m_moduleType = v; }
    // Insert the procedure header template below the declaration.
    bool IncludeComment() const { return m_includeComment; }
    void IncludeComment(bool v) { m_includeComment = v; }
    // Splice in the error handler ErrorHandler.
    bool IncludeErrorHandler() const { return m_includeErrorHandler; }
    void IncludeErrorHandler(bool v) { m_includeErrorHandler = v; }
    // The chosen error-handler entry's name; kept for the dialogs only.
    std::string ErrorHandlerFile() const { return m_errorHandlerFile; }
    void ErrorHandlerFile(const std::string& v) { m_errorHandlerFile = v; }
    // The chosen error handler's code, placeholders not yet filled.
    std::string ErrorHandler() const { return m_errorHandler; }
    void ErrorHandler(const std::string& v) { m_errorHandler = v; }
    // Wrap the body in the host's busy-cursor statements.
    bool IncludeHourglass() const { return m_includeHourglass; }
    void IncludeHourglass(bool v) { m_includeHourglass = v; }
    // Handed to the header template.
    std::string Description() const { return m_description; }
    void Description(const std::string& v) { m_description = v; }
    // The error handler names the module through the module-name constant.
    bool ModuleNameConstant() const { return m_moduleNameConstant; }
    void ModuleNameConstant(bool v) { m_moduleNameConstant = v; }
    // Write the procedure-name constant line (and let the error handler use it).
    bool ProcedureNameConstant() const { return m_procedureNameConstant; }
    void ProcedureNameConstant(bool v) { m_procedureNameConstant = v; }
    // Splice in the line that sets the return value to Empty / Nothing.
    bool AddReturnStatement() const { return m_addReturnStatement; }
    void AddReturnStatement(bool v) { m_addReturnStatement = v; }
    // Every argument after the first on a continuation line of its own.
    bool ArgumentsOnSeparateLine() const { return m_argumentsOnSeparateLine; }
    void ArgumentsOnSeparateLine(bool v) { m_argumentsOnSeparateLine = v; }

    // A ready text: when not empty, GenerateCode returns it as it is.
    void ProcContent(const std::string& text) { m_content = text; }

    // Writes strCode into the module ModuleName of the project: after its
    // last line (blnToEndOfModule) or through AddFromString (before the first
    // procedure). With blnSetCursor, when the active code pane shows that
    // module, the caret goes to the new procedure's first free body line, or
    // to a "<cursor>" marker of the code. Every "<cursor>" marker is removed
    // from the module in any case. Nothing happens for an empty code or a
    // project without components. Failures are reported
    // ("clsProcedure.Create").
    void Create(const std::string& strCode, const std::shared_ptr<vbide::VBProject>& objVBProject,
                bool blnToEndOfModule, bool blnSetCursor);

    // The argument list; the first read makes an empty one.
    std::shared_ptr<colArguments> Arguments();
    void Arguments(const std::shared_ptr<colArguments>& v) { m_arguments = v; }
    // After the dialog removed the argument at lngDeletedNumber: the ones
    // behind it move up one place.
    void ArgumentsRenumber(long lngDeletedNumber);
    // 0 the order is valid; 1 a required argument follows an optional one;
    // 2 an argument follows a ParamArray; 3 a ParamArray stands beside optional
    // arguments. Arguments are taken in Number order.
    // A Number outside 1..Count is reported ("clsProcedure.ArgumentsOrderIsBad")
    // and gives what was found so far (0).
    long ArgumentsOrderIsBad();

    // With ProcedureNameConstant, an argument named as the constant (setting
    // 45), which the procedure would then declare twice, said in words; ""
    // when the names differ or no constant is asked for.
    std::string NameConstantClash();

    // The procedure's text (see the top of this file); "" after a reported
    // failure ("clsProcedure.GenerateCode").
    std::string GenerateCode();
    // The text between the parentheses, arguments in Number order joined by
    // ", ". lngStartPosition: the declaration's length up to and including
    // "("; when above 0 and ArgumentsOnSeparateLine, each argument after the
    // first goes on a continuation line, indented to line up under the first.
    // 0 gives one line. "" after a reported failure (a Number outside
    // 1..Count: "clsProcedure.GetArgString").
    std::string GetArgString(long lngStartPosition);

    // Splice a fragment into a procedure text (through
    // basGlobal::FragmentToTextOfProcedureAdd for ProcType):
    // the error handler ErrorHandler, filled for this procedure;
    void AddErrorHandler(std::string& text);
    // the line that sets the return value (Name = Empty, or Set Name = Nothing
    // for an object type), before the exit label;
    void AddReturnLine(std::string& text);
    // the host's busy-cursor statements at the top and the bottom of the body.
    void AddHourglass(std::string& text);

private:
    // The host's busy-cursor statement (on or off), indented, with its line
    // break; only the line break for a host without one.
    std::string BuildHourglass(bool on);
    // After Create: the caret onto the first empty body line of the procedure
    // whose declaration GenerateCode remembered.
    void CursorPositionSet();

    std::string m_name;
    std::string m_id;
    std::string m_accessibleType;
    std::string m_procType;
    std::string m_propertyType;
    std::string m_returnValueType;
    bool m_isStatic = false;
    std::string m_moduleName;
    long m_moduleType = 0;
    bool m_includeComment = false;
    bool m_includeErrorHandler = false;
    std::string m_errorHandlerFile;
    std::string m_errorHandler;
    bool m_includeHourglass = false;
    std::string m_description;
    bool m_moduleNameConstant = false;
    bool m_procedureNameConstant = false;
    bool m_addReturnStatement = false;
    bool m_argumentsOnSeparateLine = false;

    std::string m_content;          // ProcContent
    std::string m_declarationLine;  // of the last GenerateCode
    std::shared_ptr<colArguments> m_arguments;
};

}  // namespace quorvix
