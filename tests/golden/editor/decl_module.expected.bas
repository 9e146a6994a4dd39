Option Explicit
' Data access.
Private Const cstrModule As String = "modData"
Private mstrPath As String
Dim mlngRows As Long
Private mblnOpen As Boolean

Public Sub Load()
    mlngRows = 0
End Sub