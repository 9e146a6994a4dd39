Option Explicit
Private Const cstrModule As String = "basOrders"
Public Const glngMaxRows As Long = 100
Private Const mstrTitle As String = "Orders"
Function Total(ByVal Rate As Double, ParamArray Amounts()) As Double
'----------------------------------------------------------------------
' Total: 
' Written by Pat Doe () on 12/1/2026
'----------------------------------------------------------------------
    
    Const cstrProcedure = "Total"
    On Error GoTo HandleError


    Total = Empty
HandleExit:
    Exit Function

HandleError:
    ErrorHandle Err.Number, Err.Description, cstrModule & "." & cstrProcedure
    Resume HandleExit
End Function


Public Sub OrdersPrint()
    Debug.Print mstrTitle
End Sub
