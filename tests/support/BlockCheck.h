#pragma once
// The block check: every block statement of a VBA text is closed, in order.
//
//   qvtest::expectBlocksClosed(module->text());   // and the compile rules
//
// Checked pairs: block If (If ... Then with nothing after Then) / ElseIf /
// Else / End If, For / Next (Next a, b closes two), Do / Loop, While / Wend,
// With / End With, Select Case / Case / End Select, Sub, Function and Property
// / End Sub, End Function, End Property (procedures do not nest), Enum / End
// Enum, Type / End Type. Continued lines are joined, comments and string
// literals left out, statements split at ":" outside strings, a leading line
// number skipped; "#If" lines, Attribute lines and Declare statements are not
// blocks, and each branch of an #If starts from the blocks open at the #If.
// Lines "<cursor>"-style markers may stand anywhere.

#include <string>

#include "tests/support/CompileCheck.h"

namespace qvtest {

// "" when every block is closed in order, else a message naming the
// (1-based) line of the first fault.
std::string blockCheck(const std::string& code);

// The tests' one check of a module they write: a gtest expectation that the
// text passes the block check and the compile check (CompileCheck.h), less
// the known faults of KnownCompileFaults.h for where the module comes from
// (by default the running test); it fails with every problem and the text.
// Given a where, it also fails for a known fault of that place that no longer
// shows.
// kind names the module's kind for the rules of one kind (CompileCheck.h).
void expectBlocksClosed(const std::string& code, const std::string& where = "", ModuleKind kind = ModuleKind::Unknown);

}  // namespace qvtest
