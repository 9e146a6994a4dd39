#pragma once
// basQuorvan: writing Enum and Type blocks and adding members to them. The
// dispatcher's "Enum" and "Type" commands open frmEnumOrType (a new block)
// or, with a data type ("Item" from the menu), frmItemAdd (one member into a
// block chosen from a list); these are the routines behind their OK.

#include <string>

namespace ui {
class ComboBox;
}

namespace quorvix::basQuorvan {

// The name with the prefix in front, unless the prefix is empty or the name
// already begins with it (letter case ignored): ("Colors", "cl") ->
// "clColors", ("CLColors", "cl") -> "CLColors".
std::string PrefixAdd(const std::string& name, const std::string& prefix);

// Writes a new block into `module` (AddCodeLine: placed by the caret when it
// is the active module, else after that module's declarations):
//   [accessibility ]Enum|Type PrefixAdd(name, prefix)
//   one indent unit and each non-blank line of items, prefixed
//   End Enum|End Type
// An item line keeps its leading blanks in front of the prefix ("  Red" ->
// "  clRed"). With no items the block holds one line of an indent unit.
// Once written, the block's record (clsEnum or clsType) joins gProjEnums or
// gProjTypes (a name already there is skipped). False when nothing was
// written; errors are reported ("basQuorvan.TypeEnumCodeInsert").
bool TypeEnumCodeInsert(const std::string& name, bool isEnum, const std::string& items, const std::string& module,
                        const std::string& prefix, const std::string& accessibility);

// Fills the list with the names of the project's and the active module's
// enumerations (kItemEnum) or user-defined types (kItemType), each once, in
// that order. Reported ("basQuorvan.ItemsAdd").
void ItemsAdd(long kind, ui::ComboBox& list);

// Adds one member line (one indent unit and itemText) to the Enum or Type
// block named blockName: on the blank line at the caret or below the caret's
// member line when the caret stands in that block of the active module, else
// just before its End line. "Item exist." when the enumeration holds the
// member already. A member added to a project enumeration joins its record
// and gProjConstants. With the caret in a procedure the clipboard gets the
// member (enumeration) or "Block.member" (type). True when written; errors
// are reported ("basQuorvan.EnumItemAdd").
bool EnumItemAdd(const std::string& blockName, const std::string& itemText, bool isEnum);

}  // namespace quorvix::basQuorvan
