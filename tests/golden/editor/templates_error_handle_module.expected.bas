'======================================================================
' Module : basErrorHandle
' Purpose: 
' Author : Ada Lovelace (AL), Engines Ltd
' Created: 1/5/2026
' (c) 2026
'======================================================================
    
Option Explicit

' Every error handler of VBAProject reports here: the error goes to the
' Immediate window and to the user. strSource names the module and the
' procedure that trapped it.
Public Sub ErrorHandle(ByVal lngNumber As Long, ByVal strDescription As String, ByVal strSource As String)
    Dim strMessage As String

    strMessage = "Error " & lngNumber & " in " & strSource & ":" & vbCrLf & strDescription
    Debug.Print Format$(Now, "yyyy-mm-dd hh:nn:ss") & "  " & strMessage
    MsgBox strMessage, vbExclamation, "VBAProject"
End Sub