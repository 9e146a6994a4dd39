Option Explicit
Public gstrUser As String
'---------------------------------------------------------------
' Module    : modSession
' Author    : A. Developer
' Purpose   : 
'---------------------------------------------------------------
