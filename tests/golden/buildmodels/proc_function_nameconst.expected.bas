Public Function GetTotal(ByVal nCount As Long) As Long
    Const cstrProcedure = "GetTotal"

End Function
