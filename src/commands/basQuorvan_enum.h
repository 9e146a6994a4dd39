#pragma once
// basQuorvan: writing Enum and Type blocks and adding members to them. The
// dispatcher's "Enum" and "Type" commands open frmEnumOrType (a new block)
// or, with a data type ("Item" from the menu), frmItemAdd (one member into a
// block chosen from a list); these are the routines behind their OK.

#include <string>
#include <vector>

#include "src/editor/basGlobal_checks.h"
#include "src/editor/basGlobal_names.h"

namespace ui {
class ComboBox;
}

namespace quorvix::basQuorvan {

// The name with the prefix in front, unless the prefix is empty or the name
// already begins with it (letter case ignored): ("Colors", "cl") ->
// "clColors", ("CLColors", "cl") -> "CLColors".
std::string PrefixAdd(const std::string& name, const std::string& prefix);

// Why VBA would refuse one line of an Enum or Type block as the builders
// write it, or "" when it takes the line. The builders write what the user
// typed as it stands (neither "= value" nor " As type" is added), so the
// line is the whole member: for an Enum a name, or a name, "=" and a value
// ("Red", "Green = 5"); for a Type a name, bounds in brackets if an array,
// "As" and a type ("Count As Long", "Days(1 To 7) As String"). The name is
// held to the one name check (basGlobal::NameRefusal: an identifier, no
// reserved word, but for a Type's member that VBA takes: "Type As Long"; the
// dialogs ask about a keyword as every builder does), as a whole ("a'b" is
// no name with a comment after it); a Type member's bounds, type and String
// length to the Variable Builder's checks (basGlobal_checks: ArrayBoundsAreValid with constantKnown, by
// default the project's and the libraries' constants, and the values
// constantValue gives: "a(cI * 200)" overflows; TypeNameIsValid;
// StringLengthIsValid). An Enum member is a Long: its value is held to the
// one check of a whole-number constant's value (basGlobal::ConstantValueRefusal,
// which the Constant Builder's and the quick dialog's Const doors share), a
// value of one name must be a constant code there sees (constantKnown), and no value names the
// member itself ("One = One", "One = One + 1"). A comment may follow after a blank; a blank or
// comment line is no member and passes. name receives the member's name (""
// for no member).
// An Enum member's value must be a constant expression VBA reads
// (basGlobal::ConstantExpressionLong: no string, no function call, no
// operator without its operand, nothing nested past what VBA reads), and what
// it works out of numbers and of the constants constantValue gives values for
// must not overflow ("cI * 200" with "Const cI = 200" overflows an Integer)
// nor name what constantValue says is a String constant or no constant. An
// Enum's member may be a name in square brackets ("[_Last]"), and a line of
// the block a directive (#If ... Then, #ElseIf ... Then, #Else, #End If,
// #Const). A line longer than VBA takes is refused before it is read.
std::string MemberLineRefusal(const std::string& line, bool isEnum, std::string& name,
                              const basGlobal::BoundsConstantKnown& constantKnown = {},
                              const basGlobal::ConstantLongOf& constantValue = {});

// The check of names that goes with ModuleConstantValues: every name it
// does not refuse (a name it gives no value is VBA's to work out).
basGlobal::BoundsConstantKnown ModuleConstantKnown(const std::string& module);
// What the named module sees under a name in a constant expression
// (basGlobal::ModuleConstantsSeen): every constant of the module and the
// project worked out with VBA's typing, a String constant or no constant
// said so. "" or "<New Module>": a module of nothing of its own.
basGlobal::ConstantLongOf ModuleConstantValues(const std::string& module);

// Why VBA would refuse the members of one Enum block (its lines between the
// header and End Enum) for their values, "" when it takes them: each value
// worked out as VBA does where it is made of numbers and the block's members
// (basGlobal::ConstantExpressionLong), a member without a value one more
// than the member above (the first 0), and none past a Long ("sA =
// 2147483647" and then "sB"; "sA = 65536 * 65536"). A value VBA alone can
// work out (another constant's, a member below a directive) is left to it.
// The message quotes the line at fault; refusedLine receives its 0-based
// number among the lines. A line may hold several members ("A = 1: B = 2").
// `outside` gives the other constants the block's module sees.
std::string EnumValuesRefusal(const std::vector<std::string>& lines, long& refusedLine,
                              const basGlobal::ConstantLongOf& outside = {});

// The one check of a member written into an existing Enum block of
// `module` (Add Constant to Enum, the Constant Builder and the quick
// Constant dialog in an Enum): the member's line as MemberLineRefusal reads
// it with what the module sees (ModuleConstantValues), then EnumValuesRefusal
// for the block (the module's lines, 1-based `at`) that holds line `at` once
// memberLine stands there: on that line when it is blank or holds the
// member's name alone, else below it (at the header line: first in the
// block). "" when VBA takes it; the message quotes the line at fault.
std::string EnumMemberPlacedRefusal(const std::vector<std::string>& moduleLines, long at, const std::string& memberLine,
                                    const std::string& module);

// Checks the members box of a new block as TypeEnumCodeInsert writes it,
// each line with the prefix: every line a member VBA takes
// (MemberLineRefusal), no name twice (letter case ignored), an Enum's member
// no name `moduleScope` declares (the level of the module the block goes
// into, basGlobal::ModuleLevelScope: VBA reads an Enum's members as the
// module's constants), an Enum's member's value of one name either such a
// constant or another member of the block (one below it too), no ring of
// members whose values name each other ("A = B", "B = A"), no value past a
// Long (EnumValuesRefusal), and at least one member, as VBA takes no block
// without one. Returns "" or the message to show; refusedLine receives the
// 0-based number of the line at fault in the box (the line split at CRLF),
// -1 for a block without a member.
std::string BlockItemsRefusal(const std::string& items, const std::string& prefix, bool isEnum, long& refusedLine,
                              const basGlobal::NameScope& moduleScope = {},
                              const basGlobal::BoundsConstantKnown& constantKnown = {},
                              const basGlobal::ConstantLongOf& constantValue = {});

// Writes a new block into `module` (AddCodeLine: placed by the caret when it
// is the active module, else after that module's declarations):
//   [accessibility ]Enum|Type PrefixAdd(name, prefix)
//   one indent unit and each non-blank line of items, prefixed
//   End Enum|End Type
// An item line keeps its leading blanks in front of the prefix ("  Red" ->
// "  clRed"); a comment line takes no prefix. With no items the block holds
// one line of an indent unit (the dialog refuses that: BlockItemsRefusal).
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
// just before its End line. "Item exist." when the block holds a member of
// that name already (its record's members, or a member line of the block:
// "Red = 1" is refused beside "Red"); an Enum's member that the level of the
// block's module declares already (basGlobal::ModuleLevelScope: a variable,
// a procedure, a member of another Enum) is refused with what
// CheckNewNameIsOK says of it; a line the module cannot hold (CodeLinesFit: a
// description of characters its code page lacks) and, in an Enum, a value
// VBA would refuse where the member goes (EnumMemberPlacedRefusal) are said
// before anything is written. A member added to a project enumeration joins its record
// and gProjConstants. With the caret in a procedure the clipboard gets the
// member (enumeration) or "Block.member" (type); the member's name is the
// one MemberLineRefusal reads ("x" of "x=5"). True when written; errors
// are reported ("basQuorvan.EnumItemAdd").
bool EnumItemAdd(const std::string& blockName, const std::string& itemText, bool isEnum);

// The module of the Enum or Type block named blockName, as EnumItemAdd finds
// its record (the active module's list first, then the project's); "" for
// none.
std::string BlockModuleGet(const std::string& blockName, bool isEnum);

}  // namespace quorvix::basQuorvan
