#pragma once
// Procedures whose declaration VBA fixes. An event handler ("Class_Initialize",
// "UserForm_Click", "cmdOK_Click", "mApp_NewWorkbook") and the implementation
// of an interface's member ("IShape_Draw" in a class with "Implements
// IShape") must be declared as the event or the member is: VBA compares their
// arguments and stops the build on any difference ("Procedure declaration does
// not match description of event or procedure having the same name"). A
// command that changes a procedure's declaration (a new argument) asks here
// first; the compile check may ask the same.
//
// The rule reads names: a procedure handles or implements when its name is
// "<source>_<member>" for a source of its module:
//   - the module's own object: "Class" in a class module, "UserForm" in a
//     UserForm, and in a host's document module "Class", "Form", "Report",
//     "Workbook", "Worksheet", "Chart" and "Document";
//   - a control of a form, a report or a UserForm (its name);
//   - a WithEvents variable of the module's declarations section;
//   - an interface the module implements ("Implements IShape": "IShape").
// Letter case is ignored, as VBA ignores it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vbide {
class VBComponent;
}

namespace quorvix {

// The names a module's procedures may handle the events of, and the
// interfaces it implements.
struct ModuleEventSources {
    std::vector<std::string> events;
    std::vector<std::string> interfaces;
};

// The sources of a module from its code (the declarations section's
// "Implements" and "WithEvents" lines, comments and continuations read as
// VBA reads them), its component type (vbide::vbext_ComponentType) and the
// names of its controls (none for a module without a designer).
ModuleEventSources moduleEventSourcesOf(const std::vector<std::string>& lines, long componentType,
                                        const std::vector<std::string>& controlNames);

// Why VBA fixes the declaration of the procedure of that name, in words for
// a message ("handles an event of btsInterface", "implements a member of the
// interface IFix"); "" when the declaration is the developer's own.
std::string procDeclarationFixedBy(const ModuleEventSources& sources, std::string_view procName);

// The same for a procedure of a component of the editor: its code, its type,
// and its controls (a UserForm's designer; inside Access, the controls of the
// form or report whose module it is, read as the object-name picker reads
// them: in place when it is open, else opened hidden in design view and
// closed without saving). Errors while the controls are read leave them out.
std::string ProcDeclarationFixedBy(const std::shared_ptr<vbide::VBComponent>& component, std::string_view procName);

// The count of arguments of the event a procedure of that name handles when
// it is an event of the module's own object whose declaration is known here
// (a class's Initialize and Terminate, a UserForm's, an Access form's or
// report's usual events; such a handler is a Sub), -1 for any other name: a
// control's, a WithEvents variable's or an interface's member is declared in
// a library this does not read.
int ownEventArgumentCount(long componentType, std::string_view procName);

}  // namespace quorvix
