#pragma once
// basGlobal: access to the code pane the user works in. Nothing is kept:
// every call asks the editor (gVBE) again for the active code pane and its
// module. The caret is the end of the pane's selection. Lines and columns are
// the editor's: 1-based, a column a character position.

#include <memory>
#include <string>

#include "platform/vb/Nothing.h"

namespace vbide {
class CodeModule;
class CodePane;
class VBComponent;
}  // namespace vbide

namespace quorvix::basGlobal {

// The editor's active code pane; Nothing when there is none (or no editor).
vb::Ref<vbide::CodePane> activeCodePane();

// The name of the active code pane's module (its component's); "" when there
// is no code pane (or no editor). An error reading the name (a locked
// project, a module of no component) reaches the caller.
std::string activeModuleName();

// One indent step: as many spaces as the editor's "TabWidth" option says
// (4 when the option is not set). Read on every call.
std::string IndentUnitGet();

// The text of the selection's end line (or, with useStart, its start line);
// line and column receive that end's position. Errors: silent, "".
std::string SelectionLineGet(long& line, long& column, bool useStart);

// Leading spaces of a line of the active module (a tab ends the count). A
// blank or unindented line takes the indent of a non-blank line above it.
long LineIndentGet(long line);

// The indent for code inserted at the caret: the caret line's indent, the
// caret's column on a blank line when that is further right, and one indent
// step rather than none.
int CursorIndentGet();

// The first prefix of a data type in the type-prefix table (gTypePrefixes):
// the first row whose type name equals typeName without regard to case gives
// its preferred prefix; "" when no row matches or the table has no rows.
std::string TypePrefixGet(const std::string& typeName);

// The selected word: a selection within one line, with blanks, operators,
// brackets, quotes and the like removed; "" for anything else or for a word
// of 32 characters or more. selected receives the selection's text.
std::string CurrentWordGet(std::string& selected);

// Removes every "<cursor>" marker (any letter case) of the module from
// startLine on; unless keepCaret, the caret ends where the last marker stood.
// component: the module to work on; null for the active code pane's. A
// module of a locked project is left alone.
void SetCursor(long& startLine, bool keepCaret, const std::shared_ptr<vbide::VBComponent>& component = nullptr);

// SetCursor's work on a module alone, no pane involved: removes every
// "<cursor>" marker (any letter case) from startLine on. False when there was
// none; otherwise startLine and column receive where the last one stood.
bool cursorMarkersRemove(vbide::CodeModule& module, long& startLine, long& column);

// Puts text (lines joined by CRLF) below the caret line, or in its place when
// the caret line is blank; with caretColumn > 0 the caret goes to that column
// of the first inserted line.
void CurrentLineReplace(const std::string& text, long caretColumn);

// A project is open and the active window is a code window (False with no
// active window). Errors reach the caller.
bool CodeWindowIsActive();

// Replaces the selection with code; code receives the whole new line and the
// caret stands right after the inserted code.
void CodeReplace(std::string& code);

}  // namespace quorvix::basGlobal
