#pragma once
// The compile check: the rules VBA enforces when it compiles a module that the
// tests can read from the text alone.
//
//   auto problems = qvtest::compileCheck(module->text());
//
// Rules (each problem names one, see ruleName):
// - reserved-name: no reserved word of the language (statement and marker
//   keywords, operators, reserved names, special forms, reserved type names,
//   literal names, Rem and the words kept for the implementation or the
//   future) names a procedure, variable, constant, argument, label, Declare,
//   Event, enumeration or user type, or an enumeration's member. Members of a
//   user type may use them, but for the type names (Integer, Long ...). A name
//   in brackets ([Do]) is never a keyword.
// - duplicate-name: no name defined twice in one scope: the module
//   (variables, constants, procedures, Declares, Events, enumerations, user
//   types and every enumeration's members, VBA's "Ambiguous name detected";
//   but a member of one enumeration and a member of another, which VBA takes
//   and finds ambiguous only where code names one unqualified;
//   the Get, Let and Set procedures of one name are one property, so only
//   two of one kind clash), the members of one user type, and each procedure
//   (arguments, locals, constants, labels, and the name of a Function or
//   Property Get, its return value). Definitions in different branches of one
//   #If never clash.
// - object-module: an object module (class, form, document) declares no
//   Public constant, fixed-length string, array, variable of a user type the
//   module declares, Declare or user type (a Declare or Type without Private
//   is Public); a standard module declares no Event, WithEvents variable or
//   Implements. Checked when the kind is known.
// - event-handler: the handler of an event of the object itself
//   (Class_Initialize, Class_Terminate, UserForm_Initialize ...,
//   Form_Load, Form_Open, Report_Open ...) is a Sub with the event's number
//   of arguments. A control's, a WithEvents variable's or an interface's
//   event is declared in another module and is not checked.
// - argument-order: an Optional argument is followed only by Optional ones
//   (the value of a Property Let/Set excepted); a ParamArray is the last
//   argument and never in a list with an Optional one.
// - option-first: the Option statements (Option Explicit, Option Compare ...)
//   stand before every other declaration of the module.
// - outside-procedure: before the first procedure only declarations (Option,
//   Def..., variables, constants, Declare, Enum and Type blocks, Implements,
//   Event), conditional compilation and Attribute lines; after it only
//   comments. The header of a module file (VERSION, BEGIN ... END, Object
//   lines) is accepted at the top.
// - in-procedure: a procedure's body holds no statement VBA takes only at
//   module level: one with a scope word (Public, Private, Friend, Global),
//   Declare, Event, Implements, Option, a Def statement, an Enum or Type
//   block ("Invalid attribute in Sub or Function").
// - jump-target: GoTo, GoSub, On ... GoTo/GoSub, On Error GoTo, Resume and a
//   line number after Then or Else name a label (line label or line number) of
//   their own procedure. On Error GoTo 0 / -1, Resume, Resume Next and
//   Resume 0 jump nowhere.
// - const-expression: a constant's value calls no function (Chr$(10),
//   Len(x)): VBA takes only literals, constants and operators there.
// - declared-before-use: a procedure's local variable or constant is not
//   read above its Dim, Static or Const (VBA reads the body from its top: a
//   name used before its declaration is an undeclared one).
// - directives: every #Else, #ElseIf and #End If belongs to an open #If,
//   and every #If is closed by its #End If.
// - line-limits: no physical line holds more than 1,023 characters, no
//   statement goes on over more than 24 line continuations, no name is
//   longer than 255 characters.
// - code-page: no character the editor's code page (Windows-1252) lacks,
//   in code, a literal or a comment: the module would not be saved.
// - blocks: the block check (tests/support/BlockCheck.h).
//
// The text is read as the editor reads it: continued lines (" _") joined, a
// comment ending in " _" going on to the next line, string literals and
// comments (' and Rem) left out, statements split at ":" (not ":="), labels
// and line numbers at the start of a line. Caret markers ("|") that tests put
// into their texts are ignored.

#include <string>
#include <vector>

namespace qvtest {

struct CompileProblem {
    int line = 0;        // 1-based, the first physical line of the statement
    std::string rule;    // one of the rule names above
    std::string reason;  // readable, naming the word or statement at fault
};

// The kind of module a text is, for the rules that hold in one kind only
// (object-module, event-handler). Unknown takes the kind from the module
// file's header when the text has one, else leaves those rules out.
enum class ModuleKind { Unknown, Standard, Class, UserForm, Document };

// Every problem of the module text, in the order of their lines; empty when
// the text passes. The block check's fault, when it finds one, comes last.
std::vector<CompileProblem> compileCheck(const std::string& code, ModuleKind kind = ModuleKind::Unknown);

// The problems as lines "line N: [rule] reason".
std::string describe(const std::vector<CompileProblem>& problems);

// A statement of a module as the checks read it: comments left out, string
// literals blanked (the quotes stay), continued lines joined; line is the
// first physical line. Shared by the block check.
struct CodeStatement {
    std::string text;
    int line = 0;
    bool lineStart = false;    // the first statement of its line
    bool endsInColon = false;  // ended by ":" (a label when it is one word)
};
std::vector<CodeStatement> codeStatements(const std::string& code);

// Text helpers of the checks: lower case, blanks and tabs trimmed, a
// character of an identifier.
std::string lower(std::string s);
std::string trim(const std::string& s);
bool isIdentChar(char c);

}  // namespace qvtest
