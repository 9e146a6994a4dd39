Public Property Get Tag()
    If IsObject(mvarTag) Then
        Set Tag = mvarTag
    Else
        Tag = mvarTag
    End if

End Property

Public Property Let Tag(rData)
    mvarTag = rData
End Property

Public Property Set Tag(rData)
    Set mvarTag = rData
End Property

