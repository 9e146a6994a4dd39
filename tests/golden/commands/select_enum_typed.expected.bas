Option Explicit

Public Enum Answer
    ansYes = 1
    ansNo = 2
    ansMaybe = 3
End Enum

Public Enum FontConstants
    fcBold = 1
End Enum

Public Enum Size
    szSmall = 1
End Enum

Public Function Reply(ByVal ansGiven As Answer) As String
    Select Case ansGiven
    Case ansYes
        
    Case Answer.ansNo
        
    Case ansmaybe, ansNo
        
    Case 3
        
    Case "maybe"
        
    End Select
End Function

Public Function Pick(ByVal strText As String) As Answer
    
End Function

Public Sub Show()
    
End Sub