Option Explicit
Private Const cstrModule As String = "basOrders"
Public Const glngMaxRows As Long = 100
Private Const mstrTitle As String = "Orders"
Function RowsCount(ByVal Title As String, Optional Rows As Long = glngMaxRows, Optional Sheet As Long) As Long
'----------------------------------------------------------------------
' RowsCount: Counts the rows to print
' Written by Pat Doe () on 12/1/2026
'----------------------------------------------------------------------
    
    Const cstrProcedure = "RowsCount"
    On Error GoTo HandleError


    RowsCount = Empty
HandleExit:
    Exit Function

HandleError:
    ErrorHandle Err.Number, Err.Description, cstrModule & "." & cstrProcedure
    Resume HandleExit
End Function


Public Sub OrdersPrint()
    Debug.Print mstrTitle
End Sub
