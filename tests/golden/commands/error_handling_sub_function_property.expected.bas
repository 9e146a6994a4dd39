Option Explicit
Private Const cstrModule As String = "basMain"

Public Sub Save()
    Const cstrProcedure = "Save"
    Dim x As Long
    On Error GoTo HandleError
    x = 1
HandleExit:
    Exit Sub

HandleError:
    ErrorHandle Err.Number, Err.Description, cstrModule & "." & cstrProcedure
    Resume HandleExit
End Sub

Public Function Calc(ByVal a As Long) As Long
    Const cstrProcedure = "Calc"
    On Error GoTo HandleError
    Calc = a * 2
HandleExit:
    Exit Function

HandleError:
    ErrorHandle Err.Number, Err.Description, cstrModule & "." & cstrProcedure
    Resume HandleExit
End Function

Public Property Get Name() As String
    Const cstrProcedure = "Name"
    On Error GoTo HandleError
    Name = "x"
HandleExit:
    Exit Property

HandleError:
    ErrorHandle Err.Number, Err.Description, cstrModule & "." & cstrProcedure
    Resume HandleExit
End Property

Public Sub Handled()
    On Error GoTo handleerror
    x = 2
    Exit Sub
HandleError:
    Resume Next
End Sub