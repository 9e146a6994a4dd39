Sub Work()
    Dim curPrice As Currency
    Dim curSum As Currency
    Dim curPrice1 As Currency
    curSum = Total(curPrice, curPrice1)
End Sub