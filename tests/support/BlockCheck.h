#pragma once
// The block check: every block statement of a VBA text is closed, in order.
//
//   qvtest::expectBlocksClosed(module->text());
//
// Checked pairs: block If (If ... Then with nothing after Then) / ElseIf /
// Else / End If, For / Next (Next a, b closes two), Do / Loop, While / Wend,
// With / End With, Select Case / Case / End Select, Sub, Function and Property
// / End Sub, End Function, End Property (procedures do not nest), Enum / End
// Enum, Type / End Type. Continued lines are joined, comments and string
// literals left out, statements split at ":" outside strings, a leading line
// number skipped; "#If" lines, Attribute lines and Declare statements are not
// blocks. Lines "<cursor>"-style markers may stand anywhere.

#include <string>

namespace qvtest {

// "" when every block is closed in order, else a message naming the
// (1-based) line of the first fault.
std::string blockCheck(const std::string& code);

// A gtest expectation over blockCheck (fails with the message and the text).
void expectBlocksClosed(const std::string& code);

}  // namespace qvtest
