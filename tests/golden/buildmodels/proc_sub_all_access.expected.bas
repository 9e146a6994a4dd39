Public Static Sub PostOrders(ByVal strCustomer As String, _
                             dtmFrom As Date, _
                             Optional lngLimit As Long = 100)
'------------------------------------------------------------
' Procedure : PostOrders
' Author    : Pat Doe
' Purpose   : Adds up the open orders.
'------------------------------------------------------------
    
    Const cstrProcedure = "PostOrders"
    On Error GoTo HandleError
    Screen.MousePointer = 11

HandleExit:
    Screen.MousePointer = 0
    Exit Sub
HandleError:
    MsgBox Err.Description, vbCritical, cstrModule & "." & cstrProcedure
    Resume HandleExit
End Sub
