Private Static Function OpenOrders(ByVal strCustomer As String, _
                                   dtmFrom As Date, _
                                   Optional lngLimit As Long = 100) As Collection
'------------------------------------------------------------
' Procedure : OpenOrders
' Author    : Pat Doe
' Purpose   : Adds up the open orders.
'------------------------------------------------------------
    
    Const cstrProcedure = "OpenOrders"
    On Error GoTo HandleError
    Application.Cursor=xlWait


    Set OpenOrders = Nothing
HandleExit:
    Application.Cursor=xlDefault
    Exit Function
HandleError:
    MsgBox Err.Description, vbCritical, cstrModule & "." & cstrProcedure
    Resume HandleExit
End Function
