Option Explicit

Public Sub Main()
    Const cstrOrders As String = "Orders"
    Debug.Print cstrOrders 
End Sub
