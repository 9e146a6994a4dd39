 Static Property Get Parent() As clsOrders
    Set Parent = mvarParent
End Property

