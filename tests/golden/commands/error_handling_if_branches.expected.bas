Option Explicit
Private Const cstrModule As String = "basMain"

#If VBA7 Then
Public Function Ptr() As LongPtr
#Else
Public Function Ptr() As Long
#End If
    Const cstrProcedure = "Ptr"
    On Error GoTo HandleError
    Ptr = 0
HandleExit:
    Exit Function

HandleError:
    ErrorHandle Err.Number, Err.Description, cstrModule & "." & cstrProcedure
    Resume HandleExit
End Function

Public Sub Run(ByVal a As Boolean)
    Const cstrProcedure = "Run"
    On Error GoTo HandleError
    #If DEBUG_ Then
    If a Then Beep
    Exit Sub
    #End If
    Beep
HandleExit:
    Exit Sub

HandleError:
    ErrorHandle Err.Number, Err.Description, cstrModule & "." & cstrProcedure
    Resume HandleExit
End Sub