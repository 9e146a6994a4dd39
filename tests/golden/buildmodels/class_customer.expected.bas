'======================================================================
' Module : clsCustomer
' Purpose: 
'   One customer of the shop with the orders placed so
'   far, the address they go to and the notes kept by
'   the sales team.

' Author : Pat Doe (), 
' Created: 1/5/2026
' 
'======================================================================
    
Private Const cstrModule As String = "clsCustomer"
Private mstrCustomerName As String
Private mcolOrders As Collection
Private mvarNotes
Private mvarState As CustomerState
Private mlngRating As Long
Public Property Get CustomerName() As String
    CustomerName = mstrCustomerName
End Property

Public Property Let CustomerName(rData As String)
    mstrCustomerName = rData
End Property

Public Property Get Orders() As Collection
    Set Orders = mcolOrders
End Property

Public Property Set Orders(rData As Collection)
    Set mcolOrders = rData
End Property

Public Property Get Notes()
    If IsObject(mvarNotes) Then
        Set Notes = mvarNotes
    Else
        Notes = mvarNotes
    End if

End Property

Public Property Let Notes(rData)
    mvarNotes = rData
End Property

Public Property Set Notes(rData)
    Set mvarNotes = rData
End Property

Public Property Get State() As CustomerState
    State = mvarState
End Property

Public Property Let State(rData As CustomerState)
    mvarState = rData
End Property

Public Property Get Rating() As Long
    Rating = mlngRating
End Property

Public Function Total(ByVal dblRate As Double, Optional bTax As Boolean = True) As Currency
    Const cstrProcedure = "Total"
    On Error GoTo HandleError

HandleExit:
    Exit Function
HandleError:
    MsgBox Err.Description, vbCritical, "clsCustomer." & cstrProcedure
    Resume HandleExit
End Function

Public Sub Refresh()

End Sub

