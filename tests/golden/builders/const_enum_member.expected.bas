Option Explicit

Public Enum OrderState
    osOpen = 1
    osClosed = 2
    osArchived
End Enum

Public Sub Main()
End Sub
