Option Explicit

Public Sub Calc()
    ' Adds up the orders.
    Dim strName As String
    Dim lngTotal As Long
    Dim lngCount As Long
    Dim blnDone As Boolean

    lngTotal = lngCount
End Sub

Public Function Describe(ByVal lngId As Long) _
        As String
    Dim strText As String
    ' Describes one order.
    Describe = "Order " & lngId
End Function