Option Explicit
Public Const glngMaxRows As Long = 100
Private Const mstrTitle As String = "Orders"
Private Static Sub Tidy()

End Sub


Public Sub OrdersPrint()
    Debug.Print mstrTitle
End Sub
