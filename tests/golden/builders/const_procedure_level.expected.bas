Option Explicit

Public Sub Main()
    Const cstrHelloWorld As String = "Hello World"
    Dim strName As String

    strName = cstrHelloWorld 
End Sub
