#pragma once
// basGlobal: reading VBA declarations as text, without a compiler. The rules
// are textual on purpose and exact, because the records they fill are what
// the builders later write back into code:
//  - a line is split into statements only when it holds ": " (a colon and a
//    blank); a line without it is one statement and keeps its comment;
//  - in a declarations section everything from the first apostrophe on is
//    dropped, even an apostrophe inside a string literal;
//  - " _" continuations are joined with one blank.
//
// Text arrays: the element n of VB's 1-based array is parts[n - 1]; the
// routines empty the vector and fill it, and return the count.

#include <memory>
#include <string>
#include <vector>

#include "src/model/CompiledLines.h"
#include "src/model/ModelLists.h"

namespace vbide {
class CodeModule;
}

namespace quorvix::basGlobal {

// The statements of one line: split at colons outside string literals when
// the line holds ": ", a comment ending the scan; otherwise the whole line.
// Elements may be empty ("a: : b" gives "a", "" and "b").
int LineDisjunction(const std::string& line, std::vector<std::string>& parts);
// The items of a list, split at commas outside double quotes (brackets do not
// protect a comma).
int CommaSplit(const std::string& list, std::vector<std::string>& parts);
// Appends the trimmed piece as the next element and empties the piece.
void SplitPartAdd(int& count, std::string& piece, std::vector<std::string>& parts);

// The clean statements of the module's declarations section, appended in
// order (comments cut, continuations joined, colons split, never empty), as
// VBA compiles them (CompiledLines.h): a line of an #If branch that is off
// is none of them, nor a directive; a branch the reader cannot decide is
// left out (`undecided` dropped: the declarations VBA surely compiles, for
// the checks that refuse a name declared already) or read (kept: what the
// module may declare, with the directives of such a block).
void DeclarationStatementsGet(const std::shared_ptr<vbide::CodeModule>& module, StatementList& statements,
                              UndecidedLines undecided = UndecidedLines::dropped);

// The statements (as DeclarationStatementsGet cleans them) of each branch of
// each #If block of the module of which VBA compiles exactly one undecided
// branch (UndecidedChoicesRead): one list a branch, one entry a block. A
// branch may hold whole procedures, their bodies' statements included.
std::vector<std::vector<StatementList>> UndecidedChoiceStatementsGet(const vbide::CodeModule& module);

// The name of the procedure a clean statement opens ("Private Static
// Function Calc(x)" gives "Calc"; "Property Get Items() As Variant"
// "Items"), "" for any other statement; and whether a statement closes one
// ("End Sub", "End Function", "End Property").
std::string ProcedureOpenedBy(const std::string& statement);
bool ProcedureClosedBy(const std::string& statement);

// The lines of the module's declarations section as VBA compiles it: up to
// its first procedure VBA compiles. The editor's CountOfDeclarationLines
// stops at the first procedure it lists, also one in an #If branch that is
// off ("#If Mac Then / Private Sub Placeholder(): End Sub / #End If"), below
// which VBA still reads the Enums, Types and constants of the section.
long CompiledDeclarationLines(const vbide::CodeModule& module);

// "!" Single, "#" Double, "$" String, "%" Integer, "&" Long, "@" Currency;
// "" for anything else.
std::string TypeCharTypeGet(const std::string& character);

// An Enum block: `text` is what follows the word Enum; position is the Enum
// statement's 1-based place in `statements`. Adds one clsEnum to `enums` and
// its members (type Long) to `constants`.
void EnumAdd(const std::string& text, const StatementList& statements, long position, EnumList& enums,
             ConstantList& constants, const std::string& moduleName, bool isPrivate);
// One line of an Enum or Type block split as the block builders read it:
// blank and comment lines (an apostrophe, or Rem as a word of its own,
// first) hold no member and give False; otherwise the code up to a comment
// (an apostrophe outside a string literal), blanks trimmed, gives the name
// (up to the first blank, tab, "(" or "="; a name in square brackets to its
// "]") and the rest after it, trimmed ("x=5" is x and "=5").
bool BlockLineHoldsNoMember(const std::string& trimmed);
bool BlockMemberSplit(const std::string& line, std::string& name, std::string& rest);

// Whether a line (or a statement) of an Enum block is a member as VBA reads
// one: a name (a letter first, or a name in square brackets), alone or
// followed by "=" and a value, a comment after either. name receives the
// member's name alone. Directives ("#If False Then", "#End If"), statements
// ("Dim Red", which the idiom that keeps a member's letter case puts into an
// "#If False" branch) and blank or comment lines are no members.
bool EnumMemberRead(const std::string& line, std::string& name);

// Where the statements of a declarations section stand against its Enum and
// Type blocks, read from the first in order: `in` carries the block the
// statements above opened (start with none). A block's header ("Private Type
// Info", "Enum Colors") gives False and opens its block; every statement up to
// its End line and that line give True: a member line is never a statement of
// its own ("Type As Long", "Public As Long", "sUB As Long" and "End As Long"
// in a Type are members named Type, Public, sUB and End; "Type As Long" opens
// no block anywhere). The one reading of the blocks for the module scanners,
// the module-level scope and the block at the caret (EnumOrTypeBlockFind).
enum class DeclarationBlock { none, enumBlock, typeBlock };
bool StatementInBlock(const std::string& statement, DeclarationBlock& in);

// A Type block (its members are not read).
void TypeAdd(const std::string& text, TypeList& types, const std::string& moduleName, bool isPrivate);
// A Declare statement: `text` follows the word Declare ("Function Name Lib ...").
// Keyed project name & "." & procedure name.
void DeclaredProcAdd(const std::string& text, ProcDefList& procs, const std::string& moduleName, bool isPublic);
// The name that follows the kind word ("Dim", "Const", "Property", "Enum",
// "Type", "Sub", "Function") and one blank in the line; "" when none.
std::string KindNameGet(const std::string& kindWord, const std::string& line);

}  // namespace quorvix::basGlobal
