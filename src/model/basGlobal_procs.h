#pragma once
// basGlobal: the procedures of a module for the scanners and builders.

#include <memory>
#include <string>
#include <vector>

#include "src/model/CompiledLines.h"
#include "src/model/ModelLists.h"

namespace vbide {
class VBComponent;
}

namespace quorvix::basGlobal {

// The procedures of one module of the active project, keyed by name, in the
// order of their first lines. `component` nullptr means the component of the
// active code pane, which is then handed back through it. With `all` every
// procedure (the first of a property's procedures stands for the property);
// without it a standard module's private procedures (its public ones are
// the project's, in gProjProcs) and another module's Subs and Functions.
// A procedure no choice of the conditions compiles (its declaration in an
// #If branch that is off, "#If False Then / Sub Placeholder()") declares
// nothing and is left out; one a choice the session cannot decide compiles
// is listed.
std::shared_ptr<ProcDefList> ModuleProperProcsGet(std::shared_ptr<vbide::VBComponent>& component, bool all);

// Whether some choice of the conditions compiles the procedure whose
// declaration begins on line `bodyLine` (1-based) of `lines`: one of its
// declarations (each branch's of twin "#If VBA7 Then" headers) stands on a
// line `states` (CompiledLinesRead of the lines) gives as compiled or
// undecided. What lists what exists asks (the project's public procedures,
// the module's, the Code Explorer).
bool ProcDeclarationCompiled(const std::vector<std::string>& lines, const std::vector<LineCompiled>& states,
                             long bodyLine);

// The procedure at the caret. With checkInside False: True when the caret
// lies anywhere in a procedure's span (the comments and blank lines above its
// declaration included). With checkInside True the caret must lie from the
// declaration line to the End line (the last non-blank line of the span);
// otherwise the result is False and the name is emptied. bodyLine,
// onDeclaration (the caret on the declaration's lines, continuations
// included) and the kind (0 Sub/Function, 1 Let, 2 Set, 3 Get) are set on
// the way. The procedure is the one whose lines hold the caret (procLinesAt),
// not the first of its name. Errors end it silently with what was found so far.
bool CursorProcGet(bool checkInside, std::string& procName, long& bodyLine, bool& onDeclaration, long& procKind);

// The catalogue's record of the procedure at the caret of the active code
// pane, found by its name and its kind: in a Property Let or Set it is that
// accessor (its own arguments, the value last), never the Get of the same
// name. nullptr when the caret is not inside a procedure.
std::shared_ptr<Vx_ProcDef> CaretProcDefGet();

// The arguments of the procedure at the caret (CaretProcDefGet) as catalogue
// records, or nullptr when the caret is not inside a procedure. For a
// Function the two outputs get its name and return type.
std::shared_ptr<ArgumentList> qrnCurProcArgsGet(std::string& functionName, std::string& returnType);

}  // namespace quorvix::basGlobal
