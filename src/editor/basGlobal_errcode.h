#pragma once
// basGlobal: error-handler code. The user keeps error handlers as template
// files ("*.bas" in the error-handlers folder); a builder, the command bar's
// drop-down or the Settings dialog picks one by name. This module lists and
// reads them and turns a template into the code of one procedure. It also
// holds the small code-text tests the error-handling command and the code
// scanners use.

#include <string>
#include <vector>

#include "src/editor/basGlobal_names.h"

namespace quorvix::basGlobal {

// The names of the error handler templates: the "*.bas" files of the error
// handlers folder, each less its last four characters, in the folder's
// listing order. Empty when the folder is missing; empty after a reported
// error ("basGlobal.ErrorHandlersList").
std::vector<std::string> ErrorHandlersList();

// The whole text of one template; the name may end in ".bas" (any letter
// case) or not. "" for a missing file. Errors reach the caller.
std::string ErrorHandlerTextGet(const std::string& handlerName);

// Why the error handler template of that name cannot go into a procedure,
// as a whole message ("" when it can). The message for a handler that is
// not there or holds nothing is the one Add Error Handling has always
// given (ErrorHandlerMissingMessage); a folder of its path that a file has
// replaced, a file that cannot be read or is no text a module holds
// (ModuleTextRefusal), a field left once its placeholders are filled (an
// unknown placeholder, "{HANDLEERRORLABEL" without its "}", an include that
// cannot be read or includes itself), lines, its includes' too, that VBA
// refuses or no module holds (SubstituteTemplateRefusal), and a GoTo or Resume to a label it
// does not define (its own On Error GoTo without the label's line) are said
// in TextUnusableMessage's words. Every writer of a handler asks this before
// it writes: Add Error Handling, the procedure and property builders.
std::string ErrorHandlerRefusal(const std::string& handlerName);
std::string ErrorHandlerMissingMessage(const std::string& handlerName);

// Turns template code into the code of one procedure: Substitute with the
// given names (so {PROCEDURENAME} is procName, not the procedure at the
// caret); then, with moduleConst, the module name at either end of a string
// literal becomes a concatenation with the module-name constant (setting 44),
// with procConst the same for the procedure name (setting 45), and the empty
// strings that leaves at the ends are dropped:
//   "basMain.Calc"  ->  cstrModule & "." & cstrProcedure
// Names are matched without regard to letter case, also where they begin a
// longer word. Errors: reported ("basGlobal.NormalizeErrorHandlerCode"),
// the code keeps the changes made so far.
void NormalizeErrorHandlerCode(std::string& code, const std::string& moduleName, const std::string& procName,
                               const std::string& procType, bool moduleConst, bool procConst);

// A procedure (a Sub, Function or property, a class's method) the builders
// would write under the name of the procedure the error handlers call
// (setting 5), in a module other than the error-handling module (setting
// 6): every handler of that module would call it, and not the error-handling
// procedure, with the handler's arguments. The words why ("" when the name
// is free); ErrorHandleNameRefused says them (exclamation, OK) and gives
// true then. The names of the module-name and procedure-name constants
// (settings 44 and 45) are refused too, in any module: a procedure of the
// module constant's name beside that constant, or a Function whose own
// constant bears its name, is a second declaration of one name.
std::string ErrorHandleNameRefusal(const std::string& name, const std::string& moduleName);
bool ErrorHandleNameRefused(const std::string& name, const std::string& moduleName);

// Whether code calls the procedure the error handlers call (setting 5): its
// name as a word of its own ("ErrorHandler" does not call "ErrorHandle").
bool CodeCallsErrorHandle(const std::string& code);

// The handler's call of that procedure by its bare name reaches the nearest
// declaration VBA sees: the procedure's own locals and arguments
// (`procedureNames`), then whatever moduleName declares of that name at its
// level (a variable, a constant, a procedure of its own), then a Public one
// of another standard module, before (or beside: "Ambiguous name detected")
// the one of the error-handling module (setting 6). The words why code about
// to be written into moduleName would call something else ("" when it calls
// no such procedure, or reaches the right one); ErrorHandleCallRefused says
// them (exclamation, OK) and gives true then. A call written so that VBA
// reads its own statement (basGlobal::CallReadAsStatement: a template's
// "{ERRORHANDLEPROCEDURE}(Err.Number)" with Mid in the Settings) calls
// nothing either, and is said too. Every writer of error-handling code asks
// it before anything is written.
std::string ErrorHandleCallRefusal(const std::string& code, const std::string& moduleName,
                                   const std::vector<NameList>& procedureNames = {});
bool ErrorHandleCallRefused(const std::string& code, const std::string& moduleName,
                            const std::vector<NameList>& procedureNames = {});

// How often part occurs in text (exact compare): the pieces of a split at
// part, less one. "" gives 0. (An empty part counts 0.)
long OccurrenceCount(const std::string& text, const std::string& part);

// Whether the 1-based character position of a line lies inside a string
// literal: the quotes up to and including it are odd in number and another
// quote stands at or after it. Position 0 or less: False.
bool IsInsideString(const std::string& line, long position);

// Whether the token (any letter case) occurs in live code: on some line its
// first occurrence stands outside a comment (an apostrophe, or "Rem" in any
// case, even inside a word, before it) and outside a string literal. Lines
// are joined by CRLF; a string left open ends with its line. Errors end it
// quietly with what was found so far.
bool CodeHasToken(const std::string& code, const std::string& token);

}  // namespace quorvix::basGlobal
