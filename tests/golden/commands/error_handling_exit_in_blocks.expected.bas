Option Explicit

Public Function G(ByVal a As Boolean) As Boolean
    Const cstrProcedure = "G"
    On Error GoTo HandleError
    If a Then
        G = False
        Exit Function
    End If
    G = True
HandleExit:
    Exit Function

HandleError:
    ErrorHandle Err.Number, Err.Description, "basMain." & cstrProcedure
    Resume HandleExit
End Function

Public Sub Scan(ByVal n As Long)
    Const cstrProcedure = "Scan"
    Dim i As Long
    On Error GoTo HandleError
    For i = 1 To n
        Select Case i
            Case 3: Exit Sub
        End Select
    Next i
HandleExit:
    Exit Sub

HandleError:
    ErrorHandle Err.Number, Err.Description, "basMain." & cstrProcedure
    Resume HandleExit
End Sub

Public Sub B(ByVal a As Boolean)
    Const cstrProcedure = "B"
    On Error GoTo HandleError
    If a Then
        Beep
    End If
HandleExit:
    Exit Sub

HandleError:
    ErrorHandle Err.Number, Err.Description, "basMain." & cstrProcedure
    Resume HandleExit
    Exit Sub
End Sub