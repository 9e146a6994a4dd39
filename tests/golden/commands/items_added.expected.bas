Option Explicit
' Public Type tPoint is kept here.
Public Type tPoint
    X As Long
    Y As Long
    Z As Long    'depth
End Type

Public Enum OrderState
    osOpen = 0
    osShipped = 1
    osClosed
End Enum

Public Sub Other()
End Sub
