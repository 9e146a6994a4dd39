Private Const cstrModule As String = "basTools"
'======================================================================
' Module : basTools
' Purpose: 
' Author : Pat Doe (), 
' Created: 12/1/2026
' 
'======================================================================

Sub ResetAll()
'----------------------------------------------------------------------
' ResetAll: 
' Written by Pat Doe () on 12/1/2026
'----------------------------------------------------------------------
    
    Const cstrProcedure = "ResetAll"
    On Error GoTo HandleError

HandleExit:
    Exit Sub

HandleError:
    ErrorHandle Err.Number, Err.Description, cstrModule & "." & cstrProcedure
    Resume HandleExit
End Sub
