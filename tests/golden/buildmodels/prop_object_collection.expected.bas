Public Property Get Lines() As Collection
    Set Lines = mcolLines
End Property

Public Property Set Lines(rData As Collection)
    Set mcolLines = rData
End Property

