Sub Work()
    Dim curPrice As Currency
    Dim curSum As Currency
    Dim curPrice1 As Currency
    curSum = Total(lngQty:=curPrice, curPrice:=curPrice1)
End Sub