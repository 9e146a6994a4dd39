#pragma once
// basGlobal: where a finished declaration line goes, and the small writers
// around it.
//
// Every builder that declares something hands its line to VarConstCodeAdd,
// which writes it into the declaration area of the procedure at the caret, into
// the declarations section of a module (creating the module when the user asks
// for "<New Module>" or names one that is not there yet), or at a line the
// caller chose. ModuleCreate adds a standard or class module with the module
// header; ModuleNameConstEnsure puts the module-name constant (setting 44, by
// default "cstrModule") at the top of a module; InstanceAdd types a name into
// the code at the caret a dialog was opened on.
//
// Settings read: 43 "Declaration Indented" (a yes/no text: local declarations
// get one indent unit) and 44 "Module Name Constant".

#include <cstddef>
#include <memory>
#include <string>

#include "src/model/CompiledLines.h"

namespace vbide {
class CodeModule;
class CodePane;
}  // namespace vbide

namespace quorvix::basGlobal {

// The pseudo-entry of the module lists that stands for a module the user
// wants created.
inline constexpr const char* kNewModuleEntry = "<New Module>";

// Writes one declaration line; True when it was written.
//   insertLine > 0: at that line of the active code module (one indent unit
//     put in front of the declaration): the line is replaced when it is blank
//     or equals `replaceable` (any letter case), else the declaration goes
//     below it; the caret goes to column 1 of that line.
//   !moduleLevel && useProcAdd: after the existing local declarations of the
//     procedure at the caret (qrnProcVariableAdd).
//   !moduleLevel: at the top of the declaration area of the procedure at the
//     caret (right below its declaration statement when it has none); indented
//     by one unit when setting 43 says so. False when the caret is in no
//     procedure.
//   Either way a local declaration goes no lower than the statement at the
//     caret, where the code that uses it is written, and none goes into a
//     procedure written on one line (no line of body: said in a message
//     box, False).
//   moduleLevel: on the caret line when it is a blank (or `replaceable`) line
//     outside any procedure of the target module; else into the target
//     module's declarations section, after its leading Option and comment
//     lines (atTop) or after the whole section. moduleName "<New Module>"
//     asks for a name; a module that does not exist is created after an
//     OK/Cancel question; Cancel or an empty name gives False. moduleName
//     receives the name of a module created here.
// A write that fails is reported ("basGlobal.VarConstCodeAdd") and gives
// False. declaration receives the indented line in the insertLine case.
bool VarConstCodeAdd(std::string& declaration, std::string& moduleName, bool moduleLevel, bool useProcAdd,
                     const std::string& replaceable = {}, long insertLine = 0, bool atTop = false);

// The line (0-based) VarConstCodeAdd writes a module-level declaration for
// `moduleName` on from the caret as it stands (kPlaceOutsideBlocks where it
// cannot tell: a module not made yet): what the check for a second
// declaration of its name reads the module's #If blocks against
// (DeclarationsConflict).
std::size_t ModuleDeclarationPlace(const std::string& moduleName, const std::string& replaceable = {},
                                   bool atTop = false);

// Whether a local declaration for the procedure whose span holds `line` has
// no place, said in a message box when so: a procedure written on one line
// ("Private Sub A_Click(): Beep: End Sub") has no line of body, and above or
// below its line a Dim would stand between two procedures.
bool LocalDeclarationRefused(vbide::CodeModule& module, long line);

// Writes a local declaration below the existing ones of the procedure at the
// caret (above a blank line that ends the area), indented by one unit when
// setting 43 says so. Nothing happens without a code pane or outside a
// procedure, nor, said in a message box, in a procedure written on one line. Errors are reported
// ("basGlobal.qrnProcVariableAdd"). Returns whether the line was written.
bool qrnProcVariableAdd(const std::string& declaration);

// Adds a module to the active project: componentKind 1 standard module, 2
// class module. It is given moduleName (a refused name is told to the user in
// a message box and the editor's own name kept), gets the module header of
// the header template, loses the first blank line, and with hideWindow its
// code window is hidden. Returns the name the module really has; "" when it
// could not be added (reported, "basGlobal.ModuleCreate").
std::string ModuleCreate(const std::string& moduleName, long componentKind, bool hideWindow);

// True when the declarations of the named module hold "Const " followed by
// the name of setting 44 (any letter case). Otherwise, unless checkOnly, writes
//   Private Const cstrModule As String = "<moduleName>"
// at the top of its declarations section and gives whether that was written;
// never when the module declares that name as something else (a variable, a
// procedure ...), which a second declaration would clash with (False).
// Errors give False, silently.
bool ModuleNameConstEnsure(const std::string& moduleName, bool checkOnly);
// The words why the module-name constant cannot go into the named module
// (it declares the constant's name as something other than a constant); ""
// when it can. ModuleNameConstRefused says them (exclamation, OK) and gives
// true then: the callers check before they write anything.
std::string ModuleNameConstRefusal(const std::string& moduleName);
bool ModuleNameConstRefused(const std::string& moduleName);

// Types `name` over the selection of `pane` (a selection within one line;
// without insertWithoutSelection an empty selection does nothing), with a
// space put before it unless the text before ends with "(" or a space (or the
// name begins with one) and a space after it unless the text after begins
// with ")" or a space (or the name ends with one). The caret goes after the
// name; `name` receives it with the spaces added. With sendKeys the keys
// " {BACKSPACE}" go to the editor afterwards (so the editor rechecks the
// line). Errors are reported ("basGlobal.InstanceAdd").
void InstanceAdd(const std::shared_ptr<vbide::CodePane>& pane, std::string& name, bool insertWithoutSelection,
                 bool sendKeys);

// Types a name a builder has just declared at the caret of `pane`, as
// InstanceAdd does, but only where a name fits (nameFitsAt of the placement
// rule, src/model/StatementPlace.h): on a blank line of a procedure's body,
// behind a ":", where an expression or a call's first argument goes, or over
// a selection within one line that stands in such a place or is an
// assignment's target. Elsewhere (outside a body, in a word, behind a
// statement, before a Select Case's first Case, between twin #If headers)
// nothing is typed: the declaration is written and the name is on the
// clipboard. Without insertWithoutSelection only a selection is replaced.
// Every builder and the quick name dialog type their names through it.
// Returns whether the name was typed; errors are reported
// ("basGlobal.NameAtCaretType").
bool NameAtCaretType(const std::shared_ptr<vbide::CodePane>& pane, std::string& name, bool insertWithoutSelection);

}  // namespace quorvix::basGlobal
