#pragma once
// basGlobal: the naming convention's prefixes. A name is made of a scope
// prefix (setting 12 public, 11 module level, 13 ByRef argument, 14 ByVal
// argument), for a constant the constant tag (setting 22, before or after the
// type prefix by setting 23), a data-type prefix from the section "Prefix" of
// the prefix standards file ("String Prefix=str, s"), and the rest ("mstrName",
// "gcintMax").
//
// TypePrefixFromIniFile reads the data-type prefixes into gTypePrefixes
// (clsPrefix.h); PrefixesCollectionsCreate derives gVarPrefixMap and
// gConstPrefixMap from it and the settings: every complete prefix, scope
// prefix, tag and type prefix run together, as a key. The bare scope prefixes
// and the bare tag come first (from the table's empty row 0), so a type row
// can never take such a key over: the first entry of a key stays.
//
// Scope codes: 1 public, 2 module level, 3 procedure level (no scope prefix),
// 4 ByRef argument, 5 ByVal argument.

#include <string>

namespace ui {
class Control;
}

namespace quorvix::basGlobal {

// Reads the section "Prefix" of the prefix standards file (setting 55) into
// gTypePrefixes and rebuilds the maps. Without the file or the section the
// table is left without rows and the maps keep what they held. Errors are
// reported ("basGlobal.TypePrefixFromIniFile").
void TypePrefixFromIniFile();

// Replaces gVarPrefixMap and gConstPrefixMap by maps built from gTypePrefixes
// (rows 0 to the last) and settings 11 to 14, 22 and 23. Only the simple types
// (Byte ... String) get constant entries. A key already present is dropped;
// other errors are reported ("basGlobal.PrefixesCollectionsCreate") and the
// building goes on.
void PrefixesCollectionsCreate();

// Recognises the longest prefix in the name's leading run of lower-case
// letters that is a key of the constant map (isConstant) or the variable map:
// prefix receives it as the name has it, rest the name after it, scope and
// dataType the entry's. When none is found no output is touched.
void PrefixesCheck(const std::string& name, std::string& dataType, long& scope, std::string& prefix, bool isConstant,
                   std::string& rest);

// Which prefix of gTypePrefixes the word begins with (letter case counts).
// With typeName empty: the longest matching prefix over all rows (the first
// row wins a tie; with simpleTypesOnly only the simple types' rows count);
// typeName then receives that row's type ("" when none). With a typeName:
// whether the word begins with one of that type's prefixes; prefix receives
// the matching prefix (the last of the row in column order) or, when none
// matches, the type's first prefix. Errors are reported
// ("basGlobal.WordHasTypePrefix") and leave the outputs unwritten.
bool WordHasTypePrefix(const std::string& word, std::string& typeName, std::string& prefix, bool simpleTypesOnly);

// The name head a builder's name box keeps (its first five characters) for
// the prefix analysis of txtName_Change: typing on behind it changes nothing
// the prefix says, so the analysis runs again only when the head changed.
std::string NameHead(const std::string& name);
// Whether the name goes on behind the head read last: longer than five
// characters and beginning with that head, compared as text, letter for
// letter (a "[", "?", "*" or "#" typed is a character, never a pattern).
bool NameHeadKept(const std::string& name, const std::string& head);

// Applies the naming convention (setting 46: 0 off, 1 always, 2 only when
// the name's rest starts with a capital).
// Detect mode (listControl a ComboBox or ListBox): reads the name's prefix;
// with scope <= 0 the recognised scope is written into scope and the prefix
// into prefixFound, and, when typeName is empty, the type the prefix stands
// for is selected in the list (exact text, any case). The name comes back
// unchanged.
// Apply mode (no list control, typeName given): the recognised old prefix is
// dropped; the type prefix (the old one when it is one of the type's, else
// the type's first), for a constant with the tag, and the scope prefix go in
// front ("Name", "String", scope 2 -> "mstrName"). With an empty typeName and
// no list control the name comes back unchanged.
// Errors are reported ("basGlobal.NameWithPrefix"); the result so far returns.
std::string NameWithPrefix(const std::string& name, const std::string& typeName, ui::Control* listControl, long& scope,
                           bool isConstant, std::string& prefixFound);
// The same when the caller wants no outputs back (apply mode, mostly).
std::string NameWithPrefix(const std::string& name, const std::string& typeName, ui::Control* listControl = nullptr,
                           long scope = 0, bool isConstant = false);

// Removes repetitions of token (letter case counts) at the start (mode 0),
// both ends (1) or the end (2). A text made only of the token is returned
// unchanged.
std::string StrTrimToken(const std::string& text, const std::string& token, long mode);

// The name without its leading run of lower-case letters, when the run is at
// most maxPrefix characters long; otherwise the name unchanged ("vbYes", 3 ->
// "Yes"). A name of lower-case letters alone, short enough, gives "".
std::string LowerPrefixStrip(const std::string& name, int maxPrefix);

}  // namespace quorvix::basGlobal
