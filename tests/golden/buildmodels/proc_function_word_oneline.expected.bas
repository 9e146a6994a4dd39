Friend Function OrderText(ByVal strCustomer As String, dtmFrom As Date, Optional lngLimit As Long = 100) As String
    On Error GoTo HandleError
    System.Cursor=wdCursorWait


    OrderText = Empty
HandleExit:
    System.Cursor=wdCursorNormal
    Exit Function
HandleError:
    MsgBox Err.Description, vbCritical, "basOrders.OrderText"
    Resume HandleExit
End Function
