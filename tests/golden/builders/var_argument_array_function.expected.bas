Option Explicit

Private Type tPoint
    X As Long

End Type
Private mOrder As clsOrder
Public gstrUser As String

Public Function Total(ByVal a As Long, _
                      strUnit As String, _
                      Optional ByVal b As Long = 0, _
                      Optional ByVal vlngMax As Long = 10) As Long
    Dim lngSum As Long

    lngSum = a + b
    Total = lngSum
End Function

Public Function Values(n As Long, lngFirst As Long) As Long() ' returns (n) values
|    Dim v() As Long
    Values = v
End Function

Public Sub Calc(ByVal a As Long, rstrName As String)
'rstrName: who asks
    Dim lngCount As Long
    Dim strTitle As String    'the title
    Set mOrder = New clsOrder
    With mOrder
        mOrder 
    End With

    lngCount = a
    Set mOrder = Nothing
End Sub
