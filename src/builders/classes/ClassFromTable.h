#pragma once
// The class builder's copy from an Access table: ClassFromTableRun lets the
// user pick a table and its fields, adds one property per field to the
// builder's class and leaves the field and property names in its TableFields,
// TableProperties and TableName; ClassMethodsFromTable, run once by the
// builder's OK, adds the data-access methods for those names.

#include <string>

namespace quorvix {

class frmClass;

// "Copy from table" on the properties page.
void ClassFromTableRun(frmClass& builder);

// The data-access methods of the copied table (fields and properties:
// ";"-separated, in the same order).
void ClassMethodsFromTable(frmClass& builder, const std::string& fields, const std::string& properties);

}  // namespace quorvix
