Option Explicit

Public Enum OrderState
    osOpen = 1
    osClosed = 2
End Enum
Private Const osArchived As String = "archived"

Public Sub Main()
End Sub
