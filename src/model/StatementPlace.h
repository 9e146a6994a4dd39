#pragma once
// Where the code a command writes at the caret goes: one rule for every
// command that writes a statement, a block or a call there (the Error menu's
// statements, Exit, GoTo, Debug.Print, the If, loop, Select Case and With
// blocks, the line-of-code builder, the fragments, the quick name dialog and
// the explicit argument names). The rule reads the procedure's statements as
// VBA reads them, not the text at the caret:
//
// - A statement is a logical line: a line with the lines its " _" continues
//   onto. Nothing ever goes between those lines.
// - In a statement's leading blanks the new line goes above it; anywhere else
//   in it (its middle, behind its last token, in its comment) below its last
//   line. Either way at the statement's indent. A blank line takes the new
//   line itself.
// - Into the caret line only where VBA takes a statement at that spot (behind
//   a ":" or behind the Else of a one-line If, with nothing behind the caret)
//   or, for a call, where an expression goes (behind an operator, "(", ",",
//   or a word such as And, To or Case), and for a name also where a call's
//   first argument goes ("MsgBox |"): a block If's header becomes no
//   one-line If, no word is split, no comment swallows the statement.
// - Only in a procedure's body: below its declaration with the lines it
//   continues onto (and, when the declaration stands in #If branches, below
//   their #End If), above its End line. The End line's leading blanks belong
//   to the body: the new line goes above it there. A procedure whose End
//   stands on its declaration's line ("Private Sub A_Click(): Beep: End Sub")
//   has no line of body: nothing goes into it, nor above or below its line,
//   which would be between two procedures.
// - Never between Select Case and its first Case, the blank lines there
//   included: VBA takes nothing there.
//
// Keywords are read without regard to letter case ("end sub", "select case").

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vbide {
class CodeModule;
}

namespace quorvix {

// What is written.
enum class PlaceKind {
    Line,        // a statement or block that stands on lines of its own
    Statement,   // one statement, also behind a ":" or a one-line If's Else
    Expression,  // a call: also continues the statement where an expression goes
    Name,        // a name typed at the caret: as a call, and as a call's first
                 // argument ("MsgBox |", "Debug.Print |")
};

enum class PlaceWhere {
    Refused,
    Inline,     // into the caret line at the caret
    BlankLine,  // in place of the blank caret line
    Above,      // on new lines above `line`
    Below,      // on new lines below `line`
};

enum class PlaceRefusal {
    None,
    OutsideProcedure,  // the declarations, between procedures, below the last End line
    ProcedureLine,     // a procedure's declaration (its #If branches included) or its End line
    BeforeFirstCase,   // between Select Case and its first Case
    OneLineProcedure,  // a procedure whose declaration and End share a line
                       // ("Private Sub A_Click(): Beep: End Sub"): it has no
                       // line of body a statement or a declaration could go on
};

struct StatementPlace {
    PlaceWhere where = PlaceWhere::Refused;
    PlaceRefusal refusal = PlaceRefusal::OutsideProcedure;
    long line = 0;       // see PlaceWhere
    long column = 0;     // Inline: the caret's column
    std::string indent;  // BlankLine, Above, Below: the indent of the new lines
    long statement = 0;  // the first line of the caret's statement (the blank caret line): the code goes no higher

    bool refused() const { return where == PlaceWhere::Refused; }
    // The caret stands in a procedure's body (a place there may still be
    // refused: before a Select Case's first Case).
    bool inBody() const { return refusal == PlaceRefusal::None || refusal == PlaceRefusal::BeforeFirstCase; }
};

// A procedure's frame in its module's lines (1-based numbers).
struct ProcFrame {
    long header = 0;     // the declaration line (the first of twin #If headers); 0: no procedure
    long headerEnd = 0;  // its last line: continuation lines, and the #End If of twin headers
    long endLine = 0;    // the End line; 0 while the procedure has none
    long spanEnd = 0;    // the last line of the procedure's span

    // The declaration and the End share a line ("Sub A(): Beep: End Sub"):
    // endLine is the declaration's last line and the body has no line.
    bool oneLine() const { return header > 0 && endLine > 0 && endLine <= headerEnd; }
};

// The last line (0-based index) of the declaration that begins at index
// `header`: its continuation lines, and, when the declaration stands in
// branches of an #If (the next line that is no comment is an #Else or
// #ElseIf: "#If VBA7 Then / Function Ptr() As LongPtr / #Else / Function
// Ptr() As Long / #End If"), the #End If that closes them. Lines past `limit`
// (an index) are not read.
std::size_t procHeaderLastIndex(const std::vector<std::string>& lines, std::size_t header, std::size_t limit);

// Each declaration of the procedure whose declaration begins at index
// `header`: that one and, when it stands in #If branches, the one of every
// other branch, as the first and last line of each (0-based indexes,
// continuation lines included) in their order. A change to the procedure's
// declaration (a new argument) goes into each, or the other build compiles
// another procedure.
std::vector<std::pair<std::size_t, std::size_t>> procHeaderDeclarations(const std::vector<std::string>& lines,
                                                                        std::size_t header, std::size_t limit);

// The first line (0-based index) of the declaration that begins at index
// `header`: `header` itself, or, when the declaration stands in #If branches
// (procHeaderLastIndex ends at their #End If), the #If above it (over comment
// and blank lines, and a #Const in that branch). Such a procedure's own text
// starts there: without the #If its #Else and #End If stand alone.
std::size_t procHeaderFirstIndex(const std::vector<std::string>& lines, std::size_t header, std::size_t limit);

// How deep lines[index] stands in the #If directives of lines[from] up to it
// (0-based indexes): 0 outside every #If ... #End If opened there.
long directiveDepthAt(const std::vector<std::string>& lines, std::size_t from, std::size_t index);

// The frame of the procedure whose declaration is line `header` and whose
// span ends at `spanEnd`. A declaration whose line holds the End too (behind a
// ":") gives a one-line frame (ProcFrame::oneLine).
ProcFrame procFrameRead(const std::vector<std::string>& lines, long header, long spanEnd);

// Where a procedure's End statement begins on a physical line: the offset of
// its "End", also behind statements, a label or a line number before it
// ("    Debug.Print 1: End Sub", "L1: End Sub", "10 End Sub"); npos when the
// line's code (outside string literals and the comment) holds none.
std::size_t procEndStatementAt(std::string_view line);

// The procedure whose span holds `line` (1-based) of the module, found by
// its lines: its name and kind (the editor's ProcOfLine), its span's first
// and last lines and its declaration line. The editor finds a procedure by
// its name, and so the first of that name: one declared in each branch of an
// #If ("#If Win64 Then / Sub A() ... End Sub / #Else / Sub A() ... End Sub /
// #End If") has a span for each, and a line of the second is the second's
// here. Every command that acts on the procedure at a line takes it through
// this (procFrameOf, the caret's scan, CursorProcGet), never by its name.
// name "" in the declarations section or out of the module's lines; errors
// of the module reach the caller.
struct ProcLines {
    std::string name;
    long kind = 0;
    long start = 0;  // the span's first line (the comments above the declaration)
    long body = 0;   // the declaration line
    long end = 0;    // the span's last line
};
ProcLines procLinesAt(const vbide::CodeModule& module, long line);

// A logical line as written (its physical lines joined by CRLF) cut behind
// its first statement's code: the statement, and what stands behind it on the
// line as written: the ":" and the statements after it ("Public Sub
// OneLine(): mCount = 1: End Sub" gives ": mCount = 1: End Sub"), a comment,
// the blanks before either. A door that writes a statement of the user's
// anew (a declaration given one more argument) writes the rest behind it as
// it was, and so keeps every statement of the line.
std::pair<std::string, std::string> statementAndRest(const std::string& written);

// Why code about to be written would not mean what it says ("" when it
// does): it uses a name of VBA's library or of a referenced library's global
// members (Err in "Err.Number", Screen in "Screen.MousePointer = 11", Nz in
// "Nz(rs!City, \"\")": a word not behind a ".", followed by ".", "!" or "("
// in a statement that declares nothing) that the code itself declares (a
// procedure or property of its own) or that `declared` names (arguments): the
// declaration would hide the library's name there. The name is said, with
// the statement that uses it.
std::string LibraryNameHiddenRefusal(const std::string& code, const std::vector<std::string>& declared = {});

// The frame of the procedure whose span holds `line` in the module
// (procLinesAt); header 0 in the declarations.
ProcFrame procFrameOf(vbide::CodeModule& module, long line);

// Whether `line` is one of the procedure's own lines in its frame, the lines
// that name it for a command on the whole procedure: from its declaration
// (the #If above a declaration written in #If branches, the continuation
// lines) to its End line. The comment and blank lines above the declaration
// are in the editor's span of the procedure but stand between two
// procedures: they name none. frame: read from these lines (procFrameRead,
// procFrameOf).
bool procFrameHoldsLine(const std::vector<std::string>& lines, const ProcFrame& frame, long line);

// Where a module-level declaration the add-in writes goes (a variable, a
// constant, an Enum or Type block, a property's member variable, the
// module-name constant): into the declarations section (its first
// `declarationLines` lines, the editor's CountOfDeclarationLines), below the
// last Option statement. VBA takes Option Explicit and the other Option
// statements only before every statement that declares something, and a
// module's header often puts comment and blank lines above them:
//   ' header comment
//
//   Option Explicit
//
// The first line a declaration may stand on: the one below the last Option
// statement of the section (and the lines it continues onto); 1 without one.
long moduleDeclarationsFirstLine(const std::vector<std::string>& lines, long declarationLines);

// The line a declaration wanted at the top of the declarations section goes
// on: below the Option statements and the comment lines directly below them;
// without Option statements below the comment lines the module begins with;
// line 1 of a module without declarations.
long moduleDeclarationsTopLine(const std::vector<std::string>& lines, long declarationLines);

// Whether a declaration may go at `line` (on it when it is blank, or on new
// lines pushing it down): not above moduleDeclarationsFirstLine, not inside
// an Enum or Type block (walking up, a block's header comes before its End),
// not below a line that continues onto the next. Whether the line lies above
// the first procedure is the caller's to ask (the editor's procedure index).
bool moduleDeclarationFitsAt(const std::vector<std::string>& lines, long declarationLines, long line);

// What a text of code holds, read as module text (outside a procedure), as a
// command that writes it outside every procedure's body must know: code that
// VBA takes only in a procedure's body is written nowhere else.
enum class CodeTextKind {
    Nothing,       // blank and comment lines, directives
    Declarations,  // declarations only (Dim, Private, Const, Declare, Type and Enum blocks, Option ...)
    Procedures,    // whole procedures, with or without declarations
    Statements,    // a statement only a procedure's body takes ("For i = 1 To 10", "Beep", a label)
};
CodeTextKind codeTextKind(const std::string& text);

// The first statement of a text of code that VBA takes only outside every
// procedure's body, as its logical line reads (comment cut off): a
// declaration with a scope word ("Private mlngCount As Long", "Public Const
// ..."), Declare, Event, Implements, Option, a Def statement, an Enum or Type
// block, a procedure. "" when every statement of the text may stand in a
// body (Dim, Static and Const lines, statements, labels, directives).
std::string codeTextModuleOnly(const std::string& text);

// The labels the logical lines of code define, in their order: a name and
// its colon at a line's start ("HandleExit:") and a line number ("10 Beep"),
// as VBA reads them; a line a " _" continues onto defines none.
std::vector<std::string> codeLabels(const std::vector<std::string>& lines);

// The labels the "On Error GoTo" statements of the code jump to, in their
// order, as VBA reads the statements (outside comments and string literals,
// first on a line, behind a ":" or in a one-line If); "On Error GoTo 0"
// jumps to none.
std::vector<std::string> codeErrorJumpLabels(const std::vector<std::string>& lines);

// The labels the jumps of the code go to (GoTo, GoSub, On Error GoTo, "On i
// GoTo a, b", Resume, and a line number alone behind a one-line If's Then or
// Else: "If i Then 30 Else 40"), as VBA reads the statements; "GoTo 0" and
// "Resume Next" go to none.
std::vector<std::string> codeJumpTargets(const std::vector<std::string>& lines);

// Whether two labels are one for VBA: names without regard to letter case,
// line numbers by their value ("010" is 10).
bool codeLabelEquals(std::string_view a, std::string_view b);

// The place for code of `kind` with the caret at line, column (the editor's:
// 1-based, columns counted in characters) in the procedure `frame`.
// stepWidth: one indent step, for a blank line with nothing to line up with.
StatementPlace statementPlaceIn(const std::vector<std::string>& lines, const ProcFrame& frame, long line, long column,
                                PlaceKind kind, long stepWidth);

// The place at the caret of the active code pane: the selection's start; a
// selection over several lines must end in the same body. Refused when there
// is no code pane.
StatementPlace statementPlaceAtCaret(PlaceKind kind);

// The place at the caret for a block a command writes below the caret line
// when the line is not blank (the Select Case blocks): with the caret on a
// procedure's declaration (its continuation lines, its twin #If
// declarations), the block goes below the declaration and the local
// declarations at the body's top (the block may name them), one indent step
// in from the declaration. Elsewhere as statementPlaceAtCaret.
StatementPlace statementPlaceBelowDeclarationAtCaret(PlaceKind kind);

// Whether a name typed at the caret fits there (a variable's or constant's
// name a builder types after writing its declaration): the place for a name
// (PlaceKind::Name) is in the caret line (behind a ":", where an expression
// or a call's first argument goes) or the blank caret line. With a
// selection within the line (endColumn beyond column) the name replaces
// the selected text: the place is read with that text taken out, and the
// target of an assignment ("[[total]] = 0", "Set [[obj]] = ...") fits too.
// Nowhere outside a procedure's body, in a word, behind a statement, between
// Select Case and its first Case.
bool nameFitsAt(const std::vector<std::string>& lines, const ProcFrame& frame, long line, long column, long endColumn,
                long stepWidth);

// A place refused for `why`: what a command that writes into a procedure's
// body gives where the rule has no place (statementPlaceRefused says it).
StatementPlace statementPlaceRefusal(PlaceRefusal why);

// When the place is refused, says why in a message box ("<subject> goes into
// the body of a procedure: place the caret there and <retry>."; for a
// procedure written on one line, that it has no line of body) and returns
// true; false otherwise.
bool statementPlaceRefused(const StatementPlace& place, const std::string& subject = "A statement",
                           const std::string& retry = "run the command again");

// Writes text (lines joined by CRLF, each with its indent) at a place that is
// BlankLine, Above or Below; returns the number of its first line.
long statementPlaceWrite(vbide::CodeModule& module, const StatementPlace& place, const std::string& text);

// The code of the statement at the caret: from its start (the logical line's
// start or the ":" before the caret) to the caret, and from the caret to its
// end (a ":", the comment or the logical line's end). Continued lines are
// joined without their "_" and their leading blanks; string literals stay as
// written. inComment / inLiteral: the caret stands in the comment or in a
// string literal (before and after are then empty). In a literal,
// beforeLiteral holds the statement's code up to the literal's opening quote:
// what the literal is part of ("Const cTable As String = "). A caret between
// the two quotes of a doubled "" stands in the literal too (inDoubledQuote):
// the pair is one double quote of its text, which nothing may split. inEnum:
// the statement is a member of an Enum block.
struct CaretCode {
    std::string before, after;
    std::string beforeLiteral;
    bool inComment = false;
    bool inLiteral = false;
    bool inDoubledQuote = false;
    bool inEnum = false;
};
CaretCode caretCodeRead(const std::vector<std::string>& lines, long line, long column);

// What VBA takes where the caret stands, for a text written there as a
// string (in a string literal the same holds for the literal: it is part of
// what stands before it):
//   Expression  any expression: a text is written with what it needs joined
//               on (vbTab, ChrW(...));
//   Constant    a constant expression, which VBA evaluates when it compiles
//               and which takes no call (ChrW, Chr$) but VBA's constants
//               (vbTab): the value of a Const, the default of an Optional
//               argument in a procedure's declaration;
//   Literal     a literal as it stands, nothing joined on: a Declare's
//               library and alias names, which VBA takes only as literals;
//               an #If, #ElseIf and #Const, where conditional compilation
//               knows no vbTab (an unknown name there is Empty); an Enum
//               member's value, a Long.
enum class CaretTakes { Expression, Constant, Literal };
CaretTakes caretTakes(const CaretCode& code);

// Whether caretTakes is more than an expression.
bool caretWantsConstant(const CaretCode& code);

}  // namespace quorvix
