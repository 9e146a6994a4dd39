Option Explicit
Private Const cstrGreeting As String = "Hi"


Public Sub Main()
End Sub
