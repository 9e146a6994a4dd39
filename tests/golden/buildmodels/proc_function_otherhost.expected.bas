Function Ratio() As Double




    Ratio = Empty


End Function
