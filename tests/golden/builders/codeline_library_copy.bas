
Public Function Twice(ByVal lngValue As Long) As Long
    Twice = lngValue * 2
End Function