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

// The statements of one line: when the line holds ": ", its statements as
// VBA's lexer splits them (at each ":" between statements: none inside a
// string, a date or a bracketed name, nor ":="), its comment left out and
// no statement empty ("a: : b" gives "a" and "b"); otherwise the whole line.
int LineDisjunction(const std::string& line, std::vector<std::string>& parts);
// The items of a list, split at the commas VBA's lexer reads (none inside a
// string literal, a date or a bracketed name; round brackets do not protect
// a comma).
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

// One statement of a module as VBA may compile it (cleaned as
// DeclarationStatementsGet cleans them): one VBA surely compiles (`choice`
// -1, `declares`), one of branch `branch` of the undecided choice `choice`
// (UndecidedChoicesRead; `declares` for the branch's own lines, not for a
// block inside it), or one of another undecided branch (`choice` -1, not
// `declares`). A statement that does not declare still opens and closes
// blocks and procedures for the reader: a procedure's header in such a
// branch opens its body below it all the same.
struct ChoiceStatement {
    std::string text;
    long line = 0;  // its first line, 1-based
    int choice = -1;
    int branch = -1;
    bool declares = true;
};
struct ModuleStatements {
    std::vector<ChoiceStatement> statements;
    std::vector<std::size_t> branchCounts;  // of each choice
};
// In one pass over the lines.
ModuleStatements ModuleStatementsRead(const std::vector<std::string>& lines, const CompileArguments& arguments = {});

// The names a module's statements surely declare, read by one reader for
// every scope: `read(statement, state, names)` reads one statement in the
// block state `state` (which it carries on), appending the names it
// declares. Each branch of a choice is read from the state the choice began
// in, and below the choice the reading goes on from its first branch's end
// state. A name is surely declared where a statement VBA surely compiles
// declares it, or every branch of a choice does (`same` tells two names
// alike).
template <class State, class Name, class Read, class Same>
std::vector<Name> SurelyDeclaredNames(const ModuleStatements& module, State state, Read read, Same same) {
    std::vector<Name> sure, scratch;
    std::vector<std::vector<std::vector<Name>>> inBranch(module.branchCounts.size());
    for (std::size_t c = 0; c < inBranch.size(); ++c) inBranch[c].resize(module.branchCounts[c]);
    int choice = -1, branch = -1;
    State start = state, firstEnd = state;
    bool firstEnded = false;
    for (const auto& statement : module.statements) {
        if (statement.choice != choice) {
            if (choice >= 0) state = branch == 0 ? state : firstEnded ? firstEnd : start;
            choice = statement.choice;
            branch = -1;
            start = state;
            firstEnded = false;
        }
        if (choice >= 0 && statement.branch != branch) {
            if (branch == 0) firstEnd = state, firstEnded = true;
            if (branch >= 0) state = start;
            branch = statement.branch;
        }
        std::vector<Name>& names = !statement.declares ? scratch
                                   : choice < 0
                                       ? sure
                                       : inBranch[static_cast<std::size_t>(choice)][static_cast<std::size_t>(branch)];
        read(statement, state, names);
        scratch.clear();
    }
    for (const auto& branches : inBranch) {
        if (branches.empty()) continue;
        for (const Name& name : branches.front()) {
            bool every = true;
            for (std::size_t b = 1; b < branches.size() && every; ++b) {
                every = false;
                for (const Name& other : branches[b]) every = every || same(name, other);
            }
            if (every) sure.push_back(name);
        }
    }
    return sure;
}

// Every statement of a module, wherever its #If branches put it (cleaned
// as DeclarationStatementsGet cleans them), with its first line (0-based),
// and the turns of the #If blocks between them: what a check reads that
// asks, for each declaration of a name, whether it compiles together with a
// new one (DeclarationsConflict).
struct PlacedStatement {
    enum class Turn { none, blockOpens, branchTurns, blockCloses };
    std::string text;
    std::size_t line = 0;
    Turn turn = Turn::none;
    bool compiled = false;  // a line the session's host surely compiles
};
std::vector<PlacedStatement> ModuleStatementsPlaced(const std::vector<std::string>& lines,
                                                    const std::vector<LineCompiled>& states);

// The names a module's statements declare, each with its statement's line,
// read by one reader for every scope (as SurelyDeclaredNames reads them):
// each branch of a block is read from the state the block began in, and
// below the block the reading goes on from the end of the branch the
// session compiles (the first where it compiles none).
template <class State, class Name, class Read>
std::vector<std::pair<Name, std::size_t>> PlacedDeclaredNames(const std::vector<PlacedStatement>& statements,
                                                              State state, Read read) {
    struct Open {
        State start, end;
        bool ended = false, endCompiled = false, branchCompiled = false;
    };
    std::vector<Open> open;
    std::vector<std::pair<Name, std::size_t>> out;
    std::vector<Name> names;
    const auto branchEnds = [&](Open& block) {
        if (!block.ended || (block.branchCompiled && !block.endCompiled)) {
            block.end = state;
            block.endCompiled = block.branchCompiled;
            block.ended = true;
        }
        block.branchCompiled = false;
    };
    for (const auto& statement : statements) {
        switch (statement.turn) {
            case PlacedStatement::Turn::blockOpens:
                open.push_back({state, state});
                break;
            case PlacedStatement::Turn::branchTurns:
                if (!open.empty()) {
                    branchEnds(open.back());
                    state = open.back().start;
                }
                break;
            case PlacedStatement::Turn::blockCloses:
                if (!open.empty()) {
                    branchEnds(open.back());
                    state = open.back().end;
                    open.pop_back();
                }
                break;
            case PlacedStatement::Turn::none:
                if (statement.compiled && !open.empty()) open.back().branchCompiled = true;
                names.clear();
                read(statement, state, names);
                for (auto& name : names) out.emplace_back(std::move(name), statement.line);
                break;
        }
    }
    return out;
}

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
