Option Explicit

Private mlngCount As Long
Private Const mclngMaxRows As Long = 100    'rows on one page
Public Enum OrderState
    osOpen = 1
    osClosed = 2
End Enum

Public Sub Main()
    Dim strName As String

    strName = ""
End Sub
