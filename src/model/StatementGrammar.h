#pragma once
// VBA's statement grammar over its tokens (platform/vb/Lexer.h): whether
// VBA's parser takes a line of a procedure's body. Each statement form is
// read with its parts (Dim, Const, ReDim, Erase, Set, Let, LSet, RSet,
// Call, If and its one-line form, ElseIf, Else, End, Select Case, Case,
// For, For Each, Next, Do, Loop, While, Wend, With, Exit, GoTo, GoSub,
// Return, On Error, On ... GoTo/GoSub, Resume, Error, Stop, RaiseEvent,
// Mid assignment, the file statements Open, Close, Reset, Print #, Write #,
// Input #, Line Input #, Get, Put, Seek, Lock, Unlock, Width #, Name ...
// As, an assignment and a call of a procedure without Call); every
// expression by VBA's operators and operands. A library procedure (Beep,
// Kill, SendKeys, Randomize ...) is read as any procedure's call. What only
// stands outside procedures (declarations, Sub, Type ...) and directives
// are left to the checks that say so.

#include <string>
#include <string_view>
#include <vector>

namespace quorvix::basGlobal {

// Why VBA's parser refuses the logical line (continued lines joined or
// with their " _" and line breaks), in words; "" when it takes it. Only
// what is known to be wrong is refused: a part a statement needs missing
// ("Set i", "Exit", "Const x"), one it has no place for ("Stop 1", "Exit
// Select", "i = 1 Then"), an operator without its operand ("i = i + * 2"),
// two values without an operator between them ("i = 1 2"), brackets that
// do not pair, a string literal not closed, a token VBA has none of
// ("&H", "?").
std::string LineGrammarRefusal(std::string_view line);

// The names the line's Dim, Static and Const statements declare, in order,
// without type characters ("i", "s", "a" of "Dim i As Long, s$, a(3)").
std::vector<std::string> LineDeclaredNames(std::string_view line);

}  // namespace quorvix::basGlobal
