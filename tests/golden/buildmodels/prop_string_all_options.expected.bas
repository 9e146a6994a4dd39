Public  Static Property Get Caption() As String
'------------------------------------------------------------
' Procedure : Caption
' Author    : Pat Doe
' Purpose   : The order's caption.
'------------------------------------------------------------
    
    Const cstrProcedure = "Caption"
    On Error GoTo HandleError
    Screen.MousePointer = 11
    Caption = mstrCaption
HandleExit:
    Screen.MousePointer = 0
    Exit Property
HandleError:
    MsgBox Err.Description, vbCritical, cstrModule & "." & cstrProcedure
    Resume HandleExit
End Property
Public  Static Property Let Caption(rData As String)
'------------------------------------------------------------
' Procedure : Caption
' Author    : Pat Doe
' Purpose   : The order's caption.
'------------------------------------------------------------
    
    Const cstrProcedure = "Caption"
    On Error GoTo HandleError
    Screen.MousePointer = 11
    mstrCaption = rData
HandleExit:
    Screen.MousePointer = 0
    Exit Property
HandleError:
    MsgBox Err.Description, vbCritical, cstrModule & "." & cstrProcedure
    Resume HandleExit
End Property
