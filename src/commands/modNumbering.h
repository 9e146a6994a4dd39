#pragma once
// modNumbering: line numbers in front of the statements of the selected lines
// of the active code pane ("Line Numbers/Add"), and taken away again
// ("Line Numbers/Remove"). A numbered line is the number, a 0, one space and
// the line as it was: with start 0 each line carries its own module line
// number followed by a 0 (line 12 becomes "120 ...").
//
// VBA allows a line number only on a statement inside a procedure's body, and
// never on a continuation line, a conditional-compilation line ("#If") or a
// line that already begins with a label; the module no longer compiles
// otherwise. So only body lines are numbered (the declarations section, the
// lines between procedures, headers and End lines keep none), and of those
// not: blank lines, comments, continuation lines, "#" lines, label lines
// (indented ones too, and a label followed by a statement), lines that begin
// with one of the block or declaration words (Dim, Const, Static, Case, Else,
// End, Next, Exit, Resume, GoTo, GoSub, Return, With, Wend, DoEvents; compared
// over the word's length only, so "EndDate = 1" and "NextRow" keep none
// either), the line above a line that reads like a procedure header and that
// line itself ("Subtotal = 1" reads like one: any word beginning with Sub,
// Function or Property).
//
// A line number a jump of its procedure names is a label the code needs,
// also on an Exit or End line ("10 Exit Sub", "20 End Sub"): taking the
// numbers away keeps it, and numbering gives that line its new number with
// every jump to it.

#include <memory>
#include <string>
#include <vector>

namespace vbide {
class CodeModule;
class CodePane;
}  // namespace vbide

namespace quorvix::modNumbering {

// Numbers the selected lines of the active code pane (numbers already there
// are taken away first, so numbering twice equals numbering once). start 0:
// the first selected line's own line number; it receives that value. The
// selection is the same afterwards. Errors: reported
// ("modNumbering.ReplaceLines"); lines already changed stay changed.
void ReplaceLines(long& start);

// Takes the numbers away from the selected lines. Only a line that begins
// with a number is written (a line that held nothing but its number becomes a
// line holding one space); every other line, a blank one too, stays as it is,
// so numbering and taking the numbers away gives the text back byte for byte.
// Continuation lines are left as they are (a continued expression may begin
// with a digit).
// Errors: reported ("modNumbering.UnReplaceLines").
void UnReplaceLines();

// The same over lines first to last of a module, without a pane: numbers
// start + (line - first) followed by "0"; with start 0, start is first.
// numberLines gives "" when it numbered, or why it wrote nothing: no numbers
// keep what a comparison of Erl answers (see NumberedTargets).
std::string numberLines(vbide::CodeModule& module, long first, long last, long start = 0);
void unnumberLines(vbide::CodeModule& module, long first, long last);

// The text without its leading line number: leading digits, then one ":"
// and then one space when they follow. A line without a leading digit comes
// back unchanged, indentation included.
std::string GetLineWithoutNumber(const std::string& text);

// 1-based position of the apostrophe that begins the line's comment (outside
// a string literal); 0 when there is none.
long BeginComment(const std::string& text);

// Whether the line reads as a procedure header for a scope: 0 no scope word,
// 1 and 4 "Private", 2 "Global", 3 "Public". 0: it begins with the scope word
// (none for scope 0) directly followed by Function, Property or Sub (no word
// boundary needed); 1: the scope word occurs in it but no header follows; 2:
// the scope word does not occur.
long FindISFunction(const std::string& text, long scope);

// Whether the line reads as a procedure header: any run of Public, Private,
// Friend, Global and Static, then Sub, Function or Property.
bool IsProcedureHeader(const std::string& text);

// Whether a line begins with a label: "Name:" alone, or "Name:" followed by a
// statement or a comment (a named argument's ":=" is not a label), indented or
// not.
bool IsLabelLine(const std::string& text);

// The label a line begins with ("HandleError" of "  HandleError: Beep"); ""
// when it begins with none.
std::string LabelOf(const std::string& text);

// A jump of a line to a line number: GoTo, GoSub, On Error GoTo, Resume, the
// lists of On ... GoTo and On ... GoSub, and a bare number after Then or Else
// of a single-line If. `at` is the byte where the number stands in the line.
struct NumberedJump {
    std::size_t at = 0;
    std::string target;
};
std::vector<NumberedJump> NumberedJumps(const std::string& line);

// The numbers the code of a module names as lines, line by line (index 0 is
// line 1): the jumps (NumberedJumps) and the numbers Erl is compared with,
// which name the line an error came from as a jump names its target: "Erl =
// 10", "10 = Erl", "Erl <> 10", "Erl < 10" (also >, <=, >=; "VBA.Erl" too),
// and in the Case lists of a "Select Case Erl" each number that is an item
// ("Case 10, 20"), a range's end ("Case 10 To 20") or an Is comparison's
// ("Case Is > 10"). A number inside an expression ("Erl = 10 + 5") names no
// line. A statement continued with " _" is read whole ("If Erl = _" and "10
// Then" on the next line).
//
// Taking the numbers away changes what Erl gives for the lines that lose
// theirs: the number of the last numbered line above. So, where a procedure
// compares Erl, a line also keeps its number where, without it, a
// comparison would give another answer for it than it gave (the line below
// "10 x = 1" keeps its "20" while "If Erl = 10" is asked: without it an
// error there would be taken for line 10's); a comparison with 0 alone
// ("If Erl <> 0 Then"), which asks whether the error came from a numbered
// line at all, keeps none and is not held to its answers.
//
// Numbering keeps every comparison's answer for an error on every line of
// its procedure: each of its numbers takes the value that does (the new
// number of the line it names; else the number as written while it still
// does; else one mapped between the new numbers of the lines around it:
// "Case 10 To 15" over lines 10 and 20 numbered 60 and 70 becomes "Case 60
// To 65"), and a line below the one "Erl = 10" names, which gave 10 too,
// takes no number of its own. Where no value keeps every answer, nothing is
// numbered and numberLines says which comparison.
std::vector<std::vector<NumberedJump>> NumberedTargets(const std::vector<std::string>& lines);

}  // namespace quorvix::modNumbering
