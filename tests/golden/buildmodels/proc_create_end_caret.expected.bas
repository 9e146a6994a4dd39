Option Explicit

Sub Existing()
    x = 1
End Sub
Public Function GetTotal(ByVal nCount As Long) As Long
'------------------------------------------------------------
' Procedure : GetTotal
' Author    : Pat Doe
' Purpose   : Adds up the open orders.
'------------------------------------------------------------
    
    Const cstrProcedure = "GetTotal"
    |
End Function
