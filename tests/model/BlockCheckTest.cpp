// The tests' block check itself: it must catch what it claims to.

#include <gtest/gtest.h>

#include "tests/support/BlockCheck.h"

namespace {

struct BlockCase {
    const char* code;
    const char* fault;  // "" when the text is well formed; else the start of the message
};

TEST(BlockCheck, FindsUnclosedAndMisplacedBlocks) {
    const BlockCase cases[] = {
        {"Public Function F(ByVal a As Long) As String\r\n"
         "    If a > 0 Then Exit Function ' one-line If\r\n"
         "    If a Then\r\n"
         "        For i = 1 To 2: Next i\r\n"
         "    ElseIf a < 0 Then\r\n"
         "        Do While x: Loop\r\n"
         "    Else\r\n"
         "        Select Case a\r\n"
         "        Case 1: With Me: End With\r\n"
         "        End Select\r\n"
         "    End If\r\n"
         "    s = \"End If\" ' End Sub\r\n"
         "    While a: Wend\r\n"
         "End Function\r\n",
         ""},
        {"Private Enum E\r\n    eA = 1\r\nEnd Enum\r\nType T\r\n    Name As String\r\nEnd Type\r\n"
         "Private Declare Function GetTickCount Lib \"kernel32\" () As Long\r\n"
         "Property Get P() As Long\r\nEnd Property\r\n",
         ""},
        {"Sub A()\r\n    If x _\r\n        Then\r\n    End If\r\nEnd Sub", ""},
        {"Sub A()\r\n10  For i = 1 To 2\r\n20  For j = 1 To 2\r\n30  Next j, i\r\nEnd Sub", ""},
        // One procedure begun in each branch of an #If.
        {"#If Win64 Then\r\nFunction F() As LongPtr\r\n#Else\r\nFunction F() As Long\r\n#End If\r\n"
         "    If x Then\r\n#If A Then\r\n    Else\r\n#End If\r\n    End If\r\nEnd Function\r\n",
         ""},
        {"Sub A()\r\n    If x Then\r\nEnd Sub", "line 3: \"End Sub\" without an open sub (open: if of line 2)"},
        {"Sub A()\r\n    For i = 1 To 2\r\n", "line 2: for is not closed"},
        {"Sub A()\r\nSub B()\r\nEnd Sub\r\nEnd Sub", "line 2: a procedure inside sub"},
        {"Sub A()\r\n    Case 1\r\nEnd Sub", "line 2: Case outside"},
        {"Sub A()\r\n    Else\r\nEnd Sub", "line 2: \"Else\" outside an If"},
        {"Function F()\r\nEnd Sub", "line 2: \"End Sub\" without"},
        {"Sub A()\r\n    Loop\r\nEnd Sub", "line 2: \"Loop\" without"},
    };
    for (const auto& c : cases) {
        std::string message = qvtest::blockCheck(c.code);
        EXPECT_EQ(message.substr(0, std::string(c.fault).size()), c.fault) << c.code << "\n=> " << message;
        EXPECT_EQ(message.empty(), std::string(c.fault).empty()) << c.code;
    }
}

}  // namespace
