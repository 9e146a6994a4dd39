#pragma once
// basGlobal: code fragments put into procedures.
//
// A fragment is VBA text (lines joined by CRLF) from the user's fragment
// library or made by a builder. It may wrap a procedure's body: the text
// before "<end_of_top>" goes to the top of the body (after the local
// declarations), the text after "<begin_of_bottom>" goes before the
// procedure's exit, the rest goes at the caret. It may hold typed fill-in
// fields, "{TYPE}", "{TYPE:name}" or "{TYPE:name=value}": each becomes a
// variable (or, with a value, a constant) name, and the procedure gets a Dim
// or Const line for it unless it already declares that name.
//
// A "{...}" is a field when it has a field's form: "{" and "}" on one line,
// outside a string literal, around an include ("INCLUDE file") or a type of
// names joined by dots (none before a ":"), then optionally ":" name and
// "=" value. Other text in braces ("{0}" of a format string, "{}", "{a
// note}", JSON) is text of the code: it stays as written and declares
// nothing. Nothing the add-in writes holds a field in code: one it cannot
// fill there (a type nothing here defines, a name VBA refuses, an include it
// cannot read, a "{" and a name without its "}") stops the text going in,
// said in words that name the field and why. A comment (an apostrophe in
// code or a Rem statement, to the end of its line and on over continued
// lines) takes any text: what stands there and nothing fills stays as
// written.

#include <memory>
#include <string>

#include "src/base/clsItem.h"
#include "src/model/StatementPlace.h"

namespace quorvix {
class clsScanProc;
}

namespace quorvix::basGlobal {

// The first field of a fragment that would go into code unfilled, and why
// (words to follow "cannot be filled: "); "" when every field is filled or
// is text (in a comment or a string literal). A typed field is filled where its name and type are ones VBA
// takes here (TypeNameKnown).
std::string FragmentFieldLeft(const std::string& fragment, std::string& why);
// The same for a template whose placeholders were filled (Substitute,
// HeaderTemplateGet): every field still in it is one nothing fills.
std::string TemplateFieldLeft(const std::string& text, std::string& why);
// "its field <field> cannot be filled: <why>", "" for no field: the words
// TextUnusableMessage takes.
std::string FieldLeftRefusal(const std::string& field, const std::string& why);

// Writes the fragment into the procedure at the caret of the active code
// pane: fields first (FragmentUseDefaults), then the middle part at the caret
// (the START of the selection) by the placement rule (StatementPlace: one
// line may go into the line where an expression or a statement goes, several
// lines go on lines of their own), the top part after the declaration area
// but never below the middle part, the bottom part at the exit line, and
// finally the caret onto a "<cursor>" marker (all markers are removed). scanner: a scanner of the
// caret procedure; nothing happens without one. A middle part whose place is
// refused, a field it cannot fill (FragmentFieldLeft), or a fragment that
// cannot go into the procedure (FragmentInProcedureRefusal) is said in a
// message and stops it before anything is written. True once
// written. The fragment leaves holding its middle part. Errors are reported;
// what was written before stays.
bool FragmentToProcedureAdd(std::string& fragment, const std::shared_ptr<clsScanProc>& scanner);

// Whether the fragment has a part that goes at the caret (text outside its
// "<end_of_top>" top and its "<begin_of_bottom>" bottom).
bool FragmentHasCaretPart(const std::string& fragment);

// The place at the caret of the active code pane for that part.
StatementPlace FragmentPlaceAtCaret(const std::string& fragment);

// What a fragment holds read as module text (codeTextKind of the placement
// rule), for one written outside every procedure: a fragment with a top or a
// bottom part wraps a procedure's body (statements); "<cursor>" is no code.
CodeTextKind FragmentTextKind(const std::string& fragment);

// The first statement of a fragment that VBA takes only outside every
// procedure's body (codeTextModuleOnly: a Private variable, a Declare, an
// Enum block, a procedure), its markers read as line breaks; "" for none.
// A fragment of declarations that holds one (FragmentTextKind Declarations)
// goes where module-level declarations go (FragmentDeclarationsAdd),
// wherever the caret stands.
std::string FragmentModuleOnlyStatement(const std::string& fragment);

// Why a text written into a procedure in parts (a fragment, an error
// handler: the parts between "<end_of_top>", "<begin_of_bottom>" and
// "<BeforeHandleExitLabel>") cannot go in, in the words after "cannot be
// used: " ("" when it can): a part whose last line ends in a line
// continuation (" _") would join the line written below it, the user's next
// statement or the procedure's End line ("' last _" turns "End Function"
// into comment text). Its includes filled: their last line counts as the
// template's own.
std::string FragmentEdgeRefusal(const std::string& text);

// Why the fragment cannot go into the procedure scan holds (a scan of it as
// it is now), as the whole message: a statement VBA takes only outside a
// procedure, beside code for its body or in whole procedures
// (TextUnusableMessage's words); a label the procedure has already, or one
// the fragment defines twice (VBA's "Label already defined"), said as Add
// Error Handling says it. what: the fragment as the message names it, with a
// capital ("The fragment \"Trim\" (path)"). "" when it can go in.
std::string FragmentInProcedureRefusal(const std::string& fragment, const clsScanProc& scan, const std::string& what);

// Writes a fragment of declarations (FragmentTextKind Declarations, its
// fields filled) where every module-level declaration the add-in writes goes
// (VarConstCodeAdd at module level: a blank line of the active module's
// declarations section below its Option statements, else after the
// section), without an indent. True once written.
bool FragmentDeclarationsAdd(const std::string& fragment);

// Replaces every field of the fragment by its name (FragmentVarParse) and
// declares, in the procedure at the caret, each name the procedure does not
// already declare (as a local variable, argument or constant). Each field
// (letter case aside) is parsed and declared once. scanner: a scan of the
// procedure at the caret as it is now, which is not scanned again; without
// one, a scanner of its own scans it before the first declaration.
// Errors are reported; fields after the failing one stay as they are.
void FragmentUseDefaults(std::string& fragment, const std::shared_ptr<clsScanProc>& scanner);

// Parses one field, braces included ("{LONG:Max=10}"). type receives the
// type as written, then (when the type gives a bare type) the declared type
// ("Long"); name comes in as a name to start from and leaves as the name to
// use (prefixed by the naming convention, made unique); value receives the
// value ("10"). constant: whether the name is a constant's, used unless
// constantFromValue, when a non-empty value decides. Returns the field text
// without braces. A field without a letter, or with nothing between its
// braces, leaves the outputs as they are. Errors end it quietly.
std::string FragmentVarParse(const std::string& field, std::string& type, std::string& name, std::string& value,
                             bool constant, bool constantFromValue);

// Splices a fragment into the text of a procedure still being built (lines
// joined by CRLF; kindWord "Sub", "Function" or "Property"): top and middle
// part after the declaration area (an "On Error" line included), the bottom
// part before the exit line; with "<BeforeHandleExitLabel>" the part after
// that marker goes just before the line with the exit label (setting 8) or,
// without such a line, becomes the bottom part. procText leaves as the new
// text, each line ending with CRLF. Nothing happens when either text is
// empty. Errors are reported; procText is then unchanged.
void FragmentToTextOfProcedureAdd(std::string& fragment, std::string& procText, const std::string& kindWord);

// Puts indentWidth spaces in front of every line of text (empty lines
// included) and removes trailing line breaks. -1: the indent at the caret
// (CursorIndentGet). Errors are reported; text is then unchanged.
void IndentAddToFragment(std::string& text, short indentWidth);

// Whether a fragment (or fragment folder) path may be offered in the active
// project: every folder of the path below the fragments folder that the
// fragment references ("qrnrefra.ini", section "fragments/reference") ties
// to a library reference needs that reference among the project's scanned
// references (gLibRefs). path leaves as the path relative to the fragments
// folder. Errors are ignored; no references file means no folder needs one.
bool FragmentPathReferencesPresent(std::string& path);
// The same with the references file already read (FragmentReferencesGet;
// null when there is none), for a caller that tests many paths at once.
bool FragmentPathReferencesPresent(std::string& path, const std::shared_ptr<ItemList>& refs);

}  // namespace quorvix::basGlobal
