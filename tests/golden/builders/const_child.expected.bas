Option Explicit
Private Const mclngMaxRows As Long = 50

Public Sub Main()
    Dim strName As String

    strName = "Hello World"
End Sub
