Property Get Value() As Variant
    On Error GoTo HandleError
    If IsObject(mvarValue) Then
        Set Value = mvarValue
    Else
        Value = mvarValue
    End if

HandleExit:
    Exit Property
HandleError:
    MsgBox Err.Description, vbCritical, "clsOrder.Value"
    Resume HandleExit
End Property
Property Let Value(rData As Variant)
    On Error GoTo HandleError
    mvarValue = rData
HandleExit:
    Exit Property
HandleError:
    MsgBox Err.Description, vbCritical, "clsOrder.Value"
    Resume HandleExit
End Property
Property Set Value(rData As Variant)
    On Error GoTo HandleError
    Set mvarValue = rData
HandleExit:
    Exit Property
HandleError:
    MsgBox Err.Description, vbCritical, "clsOrder.Value"
    Resume HandleExit
End Property
