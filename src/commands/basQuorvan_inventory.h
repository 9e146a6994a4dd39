#pragma once
// basQuorvan: the Access object inventory (AccessObjectInventory in
// basQuorvan.h), and its parts.
//
// The command writes the standard module "basObjectInventory" into the VBA
// project of the database open in Access: one Public string constant for
// each table, each column of a table, each query and each form, valued with
// the object's name, so that code names Access objects through identifiers
// the compiler checks:
//
//   'Tables
//   Public Const OrderDetails As String = "Order Details"
//   Public Const fldUnitPrice As String = "Unit Price"
//   'Queries
//   'Forms
//
// One identifier set serves the whole run: identifiers are compared without
// regard to case, as VBA compares them, and an object whose identifier is
// there already gets no line. Access's own objects are skipped by name with
// case ("MSys*", "~TMPCLP*", and for queries "~sq_*"), so "msysNotes" is
// listed.

#include <memory>
#include <string>

#include "platform/vb/Collection.h"

namespace quorvix::basQuorvan {

// An entry of the identifier set: the identifier, which is also its key.
struct InventoryName {
    std::string name;
    const std::string& Name() const { return name; }
};
using InventoryIds = vb::Collection<InventoryName>;

// Append a heading and the constant lines of one kind of object to text,
// adding their identifiers to ids (made when null). Errors are reported
// ("basQuorvan.addTables" ...) and end that section with what it appended.
void addTables(std::string& text, std::shared_ptr<InventoryIds>& ids);
void addQueries(std::string& text, std::shared_ptr<InventoryIds>& ids);
void addForms(std::string& text, std::shared_ptr<InventoryIds>& ids);

// An identifier of an object's name (basGlobal::IdentifierFromText): leading
// characters up to the first letter dropped, then letters, digits and "_"
// kept (letters of the ANSI code page, accented ones too), cut to 255
// characters; "" when the name holds no letter. "Order Details" ->
// OrderDetails, "2009 Sales" -> Sales.
std::string IdentifierMake(const std::string& name);

// The identifier of an object whose name gives none: the kind's letter (0
// tables "t", 1 queries "q", 2 forms "f", others "o") followed by 1, 2, 3 ...,
// the first that names no object of that kind and is not in ids. "" outside
// Access. Quiet.
std::string FallbackNameGet(long kind, const InventoryIds* ids = nullptr);

// The identifier an object of that kind gets: IdentifierMake, else the
// fallback; a reserved word ("Select", "Date") gets 1, 2 ... appended until it
// is neither reserved nor in ids, as generated names are made valid.
std::string InventoryIdentifier(const std::string& name, long kind, const InventoryIds* ids);

}  // namespace quorvix::basQuorvan
