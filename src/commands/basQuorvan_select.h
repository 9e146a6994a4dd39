#pragma once
// basQuorvan: the commands that go through the list dialog (frmSelectFromList)
// and what they write: the lists of each mode, the Select Case block, the
// two type lookups it uses, and the explicit argument names of a call.

#include <string>
#include <vector>

namespace quorvix {
class frmSelectFromList;
}

namespace quorvix::basQuorvan {

// Item data of the list dialog's entries.
constexpr long kEnumOfModule = 1;     // enumeration of the active module
constexpr long kEnumOfProject = 2;    // gProjEnums
constexpr long kEnumOfLibrary = 3;    // gLibEnums
constexpr long kExprNewVariable = 1;  // "<New Variable>" in the test-expression box
constexpr long kExprProjectVariable = 1001;
constexpr long kExprModuleVariable = 1002;
constexpr long kExprProcVariable = 1003;
constexpr long kExprLibraryFunction = 2001;
constexpr long kExprProjectProcedure = 2002;
constexpr long kExprModuleProcedure = 2003;

// Fills the dialog's lists for its mode from the command context (after
// init; "Explicit Argument" is filled by ExplicitArgumentAdd), hands it the
// context's collections and selects the first entry. Errors go to the caller.
void SelectListsFill(frmSelectFromList& dialog, const std::string& mode);

// Whether the mode is one of the three Select Case commands ("Select Case",
// "Select Case Else", "Select Case UCase").
bool IsSelectCaseMode(const std::string& mode);

// Writes a Select Case block at the caret (in place of a blank caret line,
// else below it) and leaves the caret after "Select Case ". The cases come
// from the test expression's type (modes "Select Case", "Select Case Else",
// "Select Case UCase": True/False for a Boolean, else values asked for one
// by one) or from an enumeration (mode "Select From Enum": enumName found by
// enumItemData 1 module, 2 project, 3 library). An expression still to be
// made (expressionItemData 1: a new variable; above 2000: a call of that
// function) is left out of the block and its builder opens a moment later at
// the caret. Then the keys for the developer's next step go to the editor.
// True once written; errors are reported ("basQuorvan.SelectCodeInsert").
bool SelectCodeInsert(const std::string& mode, const std::string& enumName, long enumItemData, std::string& expression,
                      long expressionItemData, bool addCaseElse, bool returnValues, bool compact, bool singleCase,
                      const std::string& caseElseCode);

// The type of the variable of that name (the caret procedure's, else the
// module's, else the project's public one), "" when none. The symbol tables
// and the command context are refreshed first. Errors give "".
std::string VariableTypeGet(const std::string& name);

// The return type of the function of that name (the project's public one,
// else the active module's, else a referenced library's member, references
// in order), "" when none. Refreshes like VariableTypeGet.
std::string FunctionReturnTypeGet(const std::string& name);

// The arguments of the call behind the caret (CaretCode.after: from the
// caret to the statement's end): the names of those given by name go into
// named; true when one is positional, which no named argument may precede.
// The argument at the caret itself (up to the first comma of the call's
// level) is the one being named; an empty last part is a comma still being
// typed after.
bool ExplicitArgumentsBehind(const std::string& after, std::vector<std::string>& named);

// Whether the caret stands where an argument's name goes: nothing of its
// argument typed before it (rest: the call's text from its first argument up
// to the caret; what follows the last comma of the call's level is blank)
// and no name given to that argument behind it (after: from the caret to the
// statement's end). A name typed into an argument ("Prompt:= Buttons:= s",
// "str strVia:=") or in front of a named one is code VBA refuses.
bool ExplicitArgumentStartAtCaret(const std::string& rest, const std::string& after);

// The identifiers of a statement in order: words of letters, digits and "_"
// (the Windows-1252 letters) that start with a letter; string literals are
// passed over; a word the text ends in is not taken (it is still being typed).
std::vector<std::string> ExplicitArgumentIdentifiers(const std::string& statement);

// Offers the argument names of the call being typed at the caret in the list
// dialog (mode "Explicit Argument"); the name chosen is typed with ":= ".
// Names given before or behind the caret are not offered again; nothing is
// offered when positional arguments stand before the caret, and a message
// says why when they stand behind it. "The called procedure is missing" when
// the call's procedure is not known (or the caret stands in a comment or a
// literal); outside a procedure's body the command says so.
// Errors are reported ("basQuorvan.ExplicitArgumentAdd").
void ExplicitArgumentAdd();

}  // namespace quorvix::basQuorvan
