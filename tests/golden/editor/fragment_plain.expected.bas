Option Explicit

Public Sub ListOrders(ByVal lngCustomer As Long)
    ' Lists the orders of one customer.
    Const clngLimit As Long = 100
    Dim rst As Object
    Dim lngCount As Long
    Dim strName As String
    lngCount = 0

    Set rst = OrdersOpen(lngCustomer)
    Do While Not rst.EOF
        lngCount = lngCount + 1
        strName = rst!Name
        Debug.Print Format$(lngCount, "{0}") & ": " & strName|
        If lngCount >= clngLimit Then Exit Do
        rst.MoveNext
    Loop
    Debug.Print "done"
    Debug.Print lngCount & " orders"
End Sub

Private Function OrdersOpen(ByVal lngCustomer As Long) As Object
End Function