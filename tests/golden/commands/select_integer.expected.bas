Option Explicit
Private Const cstrDone As String = "done"

Public Sub Check(ByVal strName As String)
    Dim blnDone As Boolean
    Dim intCount As Integer
    Dim colItems As Collection
    Select Case intCount
    Case 5
        
    Case 10
        
    Case "x"
        
    End Select
End Sub