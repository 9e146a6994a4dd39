#pragma once
// basQuorvan: the statements the code-insert commands write at the caret of
// the active code pane, and the lookup of the Enum or Type block the caret
// stands in.
//
// Every statement and block goes where the one placement rule of
// src/model/StatementPlace.h puts it (its leading blanks: above a statement;
// elsewhere in it: below its last line; into the line only where VBA takes a
// statement), and only into a procedure's body; elsewhere the command says so
// and writes nothing. The block writers indent a With, If or loop block to
// that place's indent and leave the caret in the block's header, where the
// developer types the condition, element or counter.

#include <string>

namespace quorvix::basQuorvan {

// Writes a statement at the caret by the placement rule. kind "Debug.Print ",
// "Exit" or "GoTo" with allowInline also goes into the line where VBA takes a
// statement there (behind a ":" or a one-line If's Else); any other kind
// never does. "Insert Objectname" is a name, not a statement: it goes into
// the caret line at the caret wherever that stands (a blank line takes it at
// the caret's column). addBlank keeps inline code from touching the text left
// of the caret. False when the place was refused (said in a message) and
// after an error.
bool CodeInsert(const std::string& code, const std::string& kind, bool allowInline, bool addBlank);

// Writes a With block for objectName at the caret. False when the name is
// empty or after an error (reported).
bool WithCodeInsert(const std::string& objectName);

// Writes the If block of "If Then", "If Then Else", "If Then Else If" or
// "If Then ElseIf Else"; the last two ask for the number of ElseIf branches
// (a whole number up to 50, empty for none; anything else is refused with a
// message and asked for again with what was typed; Cancel writes nothing).
// Errors are reported.
void IfCodeInsert(const std::string& command);

// Writes the loop block of "IfDoLoopWhile", "IfDoLoopUntil", "ForEachNext",
// "ForNext" or "While". Errors reach the caller.
void LoopCodeInsert(const std::string& command);

// The Enum (isEnum) or Type block of the declarations section the caret
// stands in: the line a new member goes below, 0 when the caret is not in
// such a block. blockName receives the name of the block header met on the
// way up, also when the result is 0.
long EnumOrTypeBlockFind(bool isEnum, std::string& blockName);

}  // namespace quorvix::basQuorvan
