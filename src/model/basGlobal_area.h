#pragma once
// basGlobal: the two places inside a procedure where generated code goes.
//
// ProcDeclAreaGet finds the declaration area: the run of Dim, Static and
// Const lines after the declaration statement and its opening comments
// (blank lines and continued lines included, an "On Error" line directly
// after it on request). ProcExitLineGet finds the line of the procedure's
// last real Exit statement of its kind, or its End line.
//
// Both work on a procedure of the active code module ("line mode") or on a
// procedure held as text, lines joined by CRLF ("text mode": body line or
// start line 0 or less, lines numbered from 1).

#include <string>
#include <vector>

namespace quorvix::basGlobal {

// areaStart/areaEnd: the area's first and last line; areaEnd < areaStart for
// an empty area. declLineCount: the lines of the declaration statement.
// includeOnError: an "On Error" line right after the declarations ends the
// area. In line mode procText receives the procedure's text.
void ProcDeclAreaGet(long& areaStart, long& areaEnd, long bodyLine, long& declLineCount, bool includeOnError,
                     std::string& procText);

// kindWord: "Sub", "Function" or "Property". The last Exit of the kind is
// read as VBA reads the statements (one in a string literal or a comment is
// none); its line is taken only where nothing of the user's stands before it
// on its line ("x = 10: Exit Sub" keeps the End line: code put above the
// line would stop x = 10 from running). With checkIf, a last Exit inside a
// block (a one-line If, also behind a statement or label; a block If, loop,
// Select Case or With, also opened on its own line; an #If branch) keeps the
// End line. procText leaves holding the text without leading and trailing
// line breaks.
long ProcExitLineGet(long startLine, long endLine, const std::string& kindWord, std::string& procText, bool checkIf);

// Line mode: gives the procedure's End statement a line of its own where code
// stands before it on its line ("    Debug.Print 1: End Sub", "L1: End Sub",
// "Exit Sub: End Sub"), as the editor writes an End line: the code before it
// keeps the line (without the ":" that joined the End, but a label keeps its
// own; a line of nothing but blanks and ":" before the End keeps the End
// alone), the End goes on the line below it. Code written before the End line (a handler's bottom part) then goes
// below the user's last statement, inside the procedure. endLine: the line
// holding the End (clsScanProc::ProcRealEndLine). True when the module
// changed: the caller scans the procedure again.
bool ProcEndLineOwn(long endLine);

// Line mode: gives the procedure's last Exit statement of its kind a line of
// its own where it shares its line with code before it ("    x = 10: Exit
// Sub", "L9: Exit Sub", "10 Exit Sub", the last line of a continued
// statement), by ProcEndLineOwn's rule, at the indent of the statement it
// came from: code written before the Exit line then goes below that code.
// An Exit inside a block or a one-line If is left alone (ProcExitLineGet
// gives the End line then). startLine/endLine: the procedure's first and End
// line. True when the module changed: the caller scans the procedure again.
bool ProcExitLineOwn(long startLine, long endLine, const std::string& kindWord);

// The statements of one logical line of code as VBA reads them: its comment
// (' or Rem) cut off, split at each ":" outside a string literal that names
// no argument (":="), each as written without its blanks and a leading line
// number ("10 Beep" is "Beep"; a label "L1:" is a statement of its own).
std::vector<std::string> LineStatements(const std::string& line);
// How a statement of LineStatements changes the depth of blocks: +1 for one
// that opens a block (block If, Select Case, For, Do, While, With), -1 for
// each block it closes (End If, End Select, End With, Loop, Wend, Next; "Next
// a, b" closes two), 0 otherwise (ElseIf, Else and Case stay inside).
long StatementBlockStep(const std::string& statement);

// The blocks of VBA's statements.
enum class BlockKind { None, If, Select, For, Do, While, With };

// One statement of a logical line as VBA reads it with its blocks.
struct LineStatement {
    std::string text;       // as LineStatements gives it
    std::size_t at = 0;     // where it begins in the line
    bool inLineIf = false;  // a one-line If begun before it on the line holds it
    // The block it opens: an "If ... Then" only as the line's last statement
    // (behind Then, even behind "Then:", the line is a one-line If's); a
    // one-line If opens and closes what the statements behind its Then and
    // Else do ("If a Then For i = 1 To 2").
    BlockKind opens = BlockKind::None;
    std::vector<BlockKind> closes;       // innermost first ("Next a, b": two For)
    BlockKind within = BlockKind::None;  // Case stands only in a Select, Else and ElseIf only in an If
    // A For's control variable ("i" of "For i = 1 To 2", "v" of "For Each v
    // In c"), and for each block of `closes` the variable its Next names
    // ("a", "b" of "Next a, b"; "" for a bare Next and the other closes): a
    // Next that names another variable than its For's is VBA's "Invalid Next
    // control variable reference". Names without a type character ("i%").
    std::string opensName;
    std::vector<std::string> closesNames;
};
std::vector<LineStatement> LineStatementsRead(const std::string& line);

// The blocks open below lines[from, to) (0-based; the lines of a
// procedure's body, continued lines joined), outermost first. names, when
// given, receives each open block's For control variable beside it ("" for
// the other blocks): VBA takes no For of a variable a For around it counts
// with ("For control variable already in use").
std::vector<BlockKind> BlocksOpenAt(const std::vector<std::string>& lines, std::size_t from, std::size_t to,
                                    std::vector<std::string>* names = nullptr);

// Where each "Exit <word>" of a statement's code stands (its byte offset)
// with its word ("Sub", "For" ...): string literals are no code.
std::vector<std::pair<std::size_t, std::string>> StatementExits(const std::string& statement);

// "Function", "Property" or "Sub" for a declaration line: its word behind
// the scope words (Public, Private, Friend, Global, Static); a line that
// opens no Function or Property gives "Sub".
std::string ProcedureTypeGet(const std::string& declarationLine);

}  // namespace quorvix::basGlobal
