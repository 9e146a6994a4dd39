Sub DoIt()

End Sub
