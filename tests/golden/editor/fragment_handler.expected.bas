Public Function OrderTotal(ByVal lngOrder As Long) As Currency
    Dim rst As Object
    Dim curTotal As Currency
    On Error GoTo HandleError
    curTotal = 0

    Set rst = OrdersOpen(lngOrder)
    Do While Not rst.EOF
        curTotal = curTotal + rst!Amount
        rst.MoveNext
    Loop|
    OrderTotal = curTotal

HandleExit:
    If Not rst Is Nothing Then rst.Close
    Exit Function
HandleError:
    MsgBox Err.Description
    Resume HandleExit
End Function