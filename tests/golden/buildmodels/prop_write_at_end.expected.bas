Option Explicit
Private mlngCount As Long
Private mlngTotal As Long

Public Sub Clear()
    mlngCount = 0
End Sub

' Adds one.
Public Sub Increment()
    mlngCount = mlngCount + 1
End Sub
Public Property Get Total() As Long
    Total = mlngTotal
End Property

Public Property Let Total(rData As Long)
    mlngTotal = rData
End Property

