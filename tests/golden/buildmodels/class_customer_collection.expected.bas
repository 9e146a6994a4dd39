'======================================================================
' Module : colCustomers
' Purpose: 
'   Collection Class for clsCustomer

' Author : Pat Doe (), 
' Created: 1/5/2026
' 
'======================================================================
    
Option Explicit

' The items, each a clsCustomer.
Private mcolItems As Collection

Private Sub Class_Initialize()
    Set mcolItems = New Collection
End Sub

Private Sub Class_Terminate()
    Set mcolItems = Nothing
End Sub

' Adds an item at the end, under strKey when one is given.
Public Function Add(ByVal objItem As clsCustomer, Optional ByVal strKey As String) As clsCustomer
    If Len(strKey) = 0 Then
        mcolItems.Add objItem
    Else
        mcolItems.Add objItem, strKey
    End If
    Set Add = objItem
End Function

Public Property Get Count() As Long
    Count = mcolItems.Count
End Property

' An item by its position (from 1) or its key.
Public Property Get Item(ByVal varIndex As Variant) As clsCustomer
    Set Item = mcolItems(varIndex)
End Property

Public Sub Remove(ByVal varIndex As Variant)
    mcolItems.Remove varIndex
End Sub

' Lets For Each walk the items.
Public Property Get NewEnum() As IUnknown
    Set NewEnum = mcolItems.[_NewEnum]
End Property