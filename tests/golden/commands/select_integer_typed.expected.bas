Option Explicit
Private Const cstrDone As String = "done"

Public Sub Check(ByVal strName As String)
    Dim blnDone As Boolean
    Dim intCount As Integer
    Dim colItems As Collection
    Select Case intCount
    Case "1,000"
        
    Case "1,5"
        
    Case "$5"
        
    Case -2
        
    Case &H10
        
    End Select
End Sub