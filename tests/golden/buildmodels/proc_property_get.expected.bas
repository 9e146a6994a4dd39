Public Property Get Caption() As String
'------------------------------------------------------------
' Procedure : Caption
' Author    : Pat Doe
' Purpose   : Adds up the open orders.
'------------------------------------------------------------
    
    Const cstrProcedure = "Caption"
    On Error GoTo HandleError
    Screen.MousePointer = 11


    Caption = Empty
HandleExit:
    Screen.MousePointer = 0
    Exit Property
HandleError:
    MsgBox Err.Description, vbCritical, "basOrders." & cstrProcedure
    Resume HandleExit
End Property
