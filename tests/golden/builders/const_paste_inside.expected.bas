Option Explicit

Public Sub Main()
    Const cstrGreeting As String = "Hi"
    Debug.Print cstrGreeting 
End Sub
