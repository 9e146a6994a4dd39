Option Explicit

Public Enum OrderState
    osOpen = 1
    osClosed = 2
    osArchived = 3
End Enum

Public Sub Main()
End Sub
