Option Explicit
Private Const cstrModule As String = "basOrders"

' Orders kept while the workbook is open.
Private mOrders As clsOrders
Public Const APP_NAME As String = "Orders"
Private Declare Function GetTickCount Lib "kernel32" () As Long

Public Enum OrderState
    osOpen = 0
    osShipped = 1
    osCancelled = 2
End Enum

Private Type OrderTotals
    Count As Long
    Amount As Currency
End Type
Function OrdersReport(ByVal Customer As String, Optional Title As String = APP_NAME, Optional Copies As Long) As Long
'----------------------------------------------------------------------
' OrdersReport: Prints the report for one customer
' Written by Tester () on 1/5/2026
'----------------------------------------------------------------------
    
    Const cstrProcedure = "OrdersReport"
    On Error GoTo HandleError


    OrdersReport = Empty
HandleExit:
    Exit Function

HandleError:
    ErrorHandle Err.Number, Err.Description, cstrModule & "." & cstrProcedure
    Resume HandleExit
End Function


' Makes the collection on first use.
Public Function Orders() As clsOrders
    If mOrders Is Nothing Then Set mOrders = New clsOrders
    Set Orders = mOrders
End Function

' Adds an order and returns it.
' The amount must not be negative.
Public Function OrderAdd(ByVal Customer As String, _
                         ByVal Amount As Currency, _
                         Optional ByVal State As OrderState = osOpen) As clsOrder
    Dim o As clsOrder

    If Amount < 0 Then Err.Raise 5, "basOrders.OrderAdd", "Amount must not be negative"
    Set o = New clsOrder
    o.Customer = Customer
    o.Amount = Amount
    o.State = State
    Orders.Add o
    Set OrderAdd = o
End Function

Public Sub OrdersPrint()
    Dim o As clsOrder
    Dim t As OrderTotals

    For Each o In Orders
        Debug.Print o.Customer, Format$(o.Amount, "#,##0.00")
        t.Count = t.Count + 1
        t.Amount = t.Amount + o.Amount
    Next o
    Debug.Print t.Count & " orders, " & Format$(t.Amount, "#,##0.00") ' total line
End Sub
