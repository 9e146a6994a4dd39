Option Explicit

Private mlngCount As Long
Public Const gcstrTitle As String = "Order list"
Public Enum OrderState
    osOpen = 1
    osClosed = 2
End Enum

Public Sub Main()
    Dim strName As String

    strName = ""
End Sub
