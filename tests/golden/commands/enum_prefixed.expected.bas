Option Explicit
Private mlngCount As Long
Public Enum clColors
    clRed
      clGreen = 5
    clBlue
End Enum

Public Sub Calc()
    Dim x As Long
End Sub
