#pragma once
// basQuorvan: the statements the code-insert commands write at the caret of
// the active code pane, and the lookup of the Enum or Type block the caret
// stands in.
//
// CodeInsert puts a short statement (or a name) into the caret line or on a
// new line below it, by the rule of its kind. The block writers indent a
// With, If or loop block to the indentation at the caret and leave the caret
// in the block's header, where the developer types the condition, element or
// counter.

#include <string>

namespace quorvix::basQuorvan {

// Writes code at the caret. kind picks the rule that lets it go into the
// caret line ("Debug.Print ", "Exit", "GoTo", "Insert Objectname"); any other
// kind, or allowInline False, writes it on a new line one indent step deep
// below the caret line; a blank caret line is replaced by it. addBlank keeps
// inline code from touching the text left of the caret. False after an error.
bool CodeInsert(const std::string& code, const std::string& kind, bool allowInline, bool addBlank);

// Writes a With block for objectName at the caret. False when the name is
// empty or after an error (reported).
bool WithCodeInsert(const std::string& objectName);

// Writes the If block of "If Then", "If Then Else", "If Then Else If" or
// "If Then ElseIf Else"; the last two ask for the number of ElseIf branches.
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
