#pragma once
// The class builder's copy from an Access table: a data class whose
// properties are a table's fields, bound to the current record of a
// recordset on that table.
//
// The copy (cmdFromTable_Click) shows the table and field picker
// (frmSelectTableAndFields) modally; for each chosen field whose name gives
// an identifier it adds a Public property to the class (its type from the
// field type code, read-only for an auto-number field), then a Private
// "Recordset" and a Private flag "Loaded". At the class builder's OK,
// MethodsFromTable adds the methods Load, Update, AddNew, FindFirst,
// Class_Initialize and Class_Terminate as finished texts, written for ADO in
// an Access data project and for DAO otherwise:
//
//   Private Sub Load()
//       With Recordset
//           mlngID = Nz(.Fields("ID").Value)
//           Me.LastName = Nz(.Fields("Last Name").Value)
//       End With
//       mblnLoaded = True
//   End Sub
//
// Field and table names are written as whole string literals (inner double
// quotes doubled), so a name cannot end the literal or add code. A field
// whose identifier is a reserved word ("Date", "Type") takes a number
// ("Date1"), as generated names do, and a name that starts with digits
// loses them all ("12 Month" -> Month), so every property name compiles.
//
// The class builder keeps a TableCopy between the copy and OK and calls
// these with its class model; they do not touch its lists on screen
// (the caller rebuilds its properties and methods lists).

#include <string>
#include <vector>

namespace ui {
class Form;
}

namespace quorvix {

class clsClass;
class frmSelectTableAndFields;

namespace frmClassFromTable {

// What the copy hands on to OK: the chosen field names and the property
// made of each, in the same order, and the table's name. Kept as lists (not
// ";"-joined texts): a field name may hold a ";".
struct TableCopy {
    std::vector<std::string> TableFields;
    std::vector<std::string> TableProperties;
    std::string TableName;
};

// The VBA type of a field type code (frmSelectTableAndFields): above 10000
// an auto-number field (the mark is taken off), above 1000 an ADOX column
// type, else a DAO field type; "Variant" for a type of neither table.
std::string FieldTypeToVBType(long code);

// cmdFromTable_Click: shows the picker modally (over owner) and, when it was
// closed with OK, adds the chosen fields' properties, "Recordset" and
// "Loaded" to the class and replaces kept. True when the picker's OK was
// pressed and the copy went through. A property name the class has already
// as a property or a method (a field's, or "Recordset" / "Loaded" on a
// second copy) stops the copy before anything is added: the user is told
// which name is used and kept is left as it was. The picker is unloaded in
// every case.
bool cmdFromTable_Click(clsClass& cls, TableCopy& kept, ui::Form* owner = nullptr);

// The same from a picker already closed with OK (loaded, hidden); the picker
// is not unloaded. False when its OK was not pressed or the copy failed.
bool CopyFromPicker(clsClass& cls, frmSelectTableAndFields& picker, TableCopy& kept);

// Adds the six methods for the kept fields (nothing when none was chosen).
// ADO when the open Access project is a data project (ProjectType 1). A
// property deleted from the class since the copy is left out of Load and
// Update; a property made read-only since is loaded into its member
// variable and not written back. Errors (the class has no "Loaded", no
// Access) are reported ("MethodsFromTable") and stop the generation; the
// methods added so far stay.
void MethodsFromTable(clsClass& cls, const TableCopy& kept);

}  // namespace frmClassFromTable
}  // namespace quorvix
