    On Error GoTo HandleError
<end_of_top>
<begin_of_bottom>
HandleExit:
    Exit Function

HandleError:
    ErrorHandle Err.Number, Err.Description, cstrModule & "." & cstrProcedure
    Resume HandleExit
