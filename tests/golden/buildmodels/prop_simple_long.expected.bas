Property Get Total() As Long
    Total = mlngTotal
End Property

Property Let Total(rData As Long)
    mlngTotal = rData
End Property

