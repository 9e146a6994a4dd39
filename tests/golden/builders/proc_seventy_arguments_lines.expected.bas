Option Explicit
Function Seventy(Amount01 As Long, Amount02 As Long, Amount03 As Long, _
                 Amount04 As Long, Amount05 As Long, Amount06 As Long, _
                 Amount07 As Long, Amount08 As Long, Amount09 As Long, _
                 Amount10 As Long, Amount11 As Long, Amount12 As Long, _
                 Amount13 As Long, Amount14 As Long, Amount15 As Long, _
                 Amount16 As Long, Amount17 As Long, Amount18 As Long, _
                 Amount19 As Long, Amount20 As Long, Amount21 As Long, _
                 Amount22 As Long, Amount23 As Long, Amount24 As Long, _
                 Amount25 As Long, Amount26 As Long, Amount27 As Long, _
                 Amount28 As Long, Amount29 As Long, Amount30 As Long, _
                 Amount31 As Long, Amount32 As Long, Amount33 As Long, _
                 Amount34 As Long, Amount35 As Long, Amount36 As Long, _
                 Amount37 As Long, Amount38 As Long, Amount39 As Long, _
                 Amount40 As Long, Amount41 As Long, Amount42 As Long, _
                 Amount43 As Long, Amount44 As Long, Amount45 As Long, _
                 Amount46 As Long, Amount47 As Long, Amount48 As Long, _
                 Amount49 As Long, Amount50 As Long, Amount51 As Long, _
                 Amount52 As Long, Amount53 As Long, Amount54 As Long, _
                 Amount55 As Long, Amount56 As Long, Amount57 As Long, _
                 Amount58 As Long, Amount59 As Long, Amount60 As Long, _
                 Amount61 As Long, Amount62 As Long, Amount63 As Long, _
                 Amount64 As Long, Amount65 As Long, Amount66 As Long, _
                 Amount67 As Long, Amount68 As Long, Amount69 As Long, _
                 Amount70 As Long) As Long

End Function


Public Sub OrdersPrint()
    Debug.Print
End Sub
