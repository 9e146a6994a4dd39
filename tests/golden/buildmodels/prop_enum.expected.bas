Public Property Get Status() As OrderStatus
    Status = mvarStatus
End Property

Public Property Let Status(rData As OrderStatus)
    mvarStatus = rData
End Property

