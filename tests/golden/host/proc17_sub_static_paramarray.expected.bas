Private Const cstrModule As String = "basTools"
'======================================================================
' Module : basTools
' Purpose: 
' Author : Tester (), 
' Created: 1/5/2026
' 
'======================================================================

Sub ResetAll()
'----------------------------------------------------------------------
' ResetAll: 
' Written by Tester () on 1/5/2026
'----------------------------------------------------------------------
    
    Const cstrProcedure = "ResetAll"
    On Error GoTo HandleError

HandleExit:
    Exit Sub

HandleError:
    ErrorHandle Err.Number, Err.Description, cstrModule & "." & cstrProcedure
    Resume HandleExit
End Sub

Option Explicit
Public Function Total(ByVal Rate As Double, ParamArray Amounts()) As Currency
'----------------------------------------------------------------------
' Total: 
' Written by Tester () on 1/5/2026
'----------------------------------------------------------------------
    
    Const cstrProcedure = "Total"
    On Error GoTo HandleError

HandleExit:
    Exit Function

HandleError:
    ErrorHandle Err.Number, Err.Description, "basText." & cstrProcedure
    Resume HandleExit
End Function

Private Static Sub Tidy()

End Sub


' Text helpers used by the order reports.

' Pads a text on the right to the given width.
Public Function PadRight(ByVal Text As String, ByVal Width As Integer) As String
    If Len(Text) >= Width Then
        PadRight = Left$(Text, Width)
    Else
        PadRight = Text & Space$(Width - Len(Text))
    End If
End Function

' Joins the customers' names: "Ann, Bob: and Cy"
Public Function NamesJoin(Names() As String) As String
    Dim i As Long
    Dim s As String

    For i = LBound(Names) To UBound(Names)
        If i > LBound(Names) Then s = s & ", "
        s = s & Names(i)
    Next i
    NamesJoin = s
End Function
