#pragma once
// basGlobal, the check of a setting's text: one check for each kind of
// setting (modIniVarsQuorvan::SettingCheckOf), made when the settings are read
// at start (through basGlobal::globals().settingRefusal) and when the Settings
// dialog stores them. What it refuses would go into code VBA refuses (a label
// "-5", a constant without a name, a prefix "m'"), or make the add-in look
// for its files where none can be (a device name, a path longer than Windows
// takes, a folder for a file).
// A path relative to the add-in's folder and an empty one are paths.

#include <cstddef>
#include <string>

namespace quorvix::basGlobal {

// Why the text cannot be setting item's on any day, as a sentence ("Name is
// invalid."); empty when it can.
std::string SettingRefusal(long item, const std::string& text);
// Why a text SettingRefusal takes cannot be used in this session, though it
// may be right on another day: a path on a share or a drive this machine
// does not have now, an error handler whose template is not (or not whole)
// in the error-handlers folder. Empty when it can be used. Such a stored
// value stays stored: the session goes on with the default.
std::string SettingUnusableNow(long item, const std::string& text);
// The one rule of the Settings dialog's checks: it checks only what the user
// typed anew. What the session holds as it read its file (what start-up
// took, kept or went without, and said once; what it mended and wrote) is
// stored again unchanged and never keeps Apply from storing the user's other
// changes: a file the add-in cannot write (read-only, hidden, a link off the
// drives) or never mends (a team's own prefix standards file) keeps it every
// session. SettingReadAtStart: the text is the one the session holds for the
// setting (modIniVarsQuorvan::storedText). TypePrefixLineReadAtStart: a
// type-prefix line (its type, the text after "=" that is stored) is one of
// the section "Prefix" as the type-prefix table last read it.
bool SettingReadAtStart(long item, const std::string& text);
bool TypePrefixLineReadAtStart(const std::string& type, const std::string& prefixes);
// The Settings dialog's check of a setting's text before it stores it: for
// a text typed anew (not SettingReadAtStart), SettingRefusal's reason (the
// settings model's as it reads the file) and SettingUnusableNow's. Empty
// when the text can be stored.
std::string SettingStoreRefusal(long item, const std::string& text);
// Why the text cannot be a prefix or tag (which goes before a name: "" adds
// none; any other text must be the start of a name); empty when it can. The
// scope and argument prefixes, the constant tag and each type prefix.
std::string PrefixRefusal(const std::string& text);
// The prefixes of a type the type-prefix table reads: the first so many
// pieces of its value (split at commas, blanks around each dropped); later
// pieces are never read and are kept as they are.
constexpr std::size_t kTypePrefixesRead = 4;
// Why a line of the type prefixes (its type, the text after "=") cannot be
// read or stored: no type ("no type before "="."), or a prefix read that
// PrefixRefusal refuses (its reason). The one check of such a line, made as
// the prefix standards file is read and when the Settings dialog stores the
// lines. Empty when it can be.
std::string TypePrefixLineRefusal(const std::string& type, const std::string& prefixes);
// Why the two settings of a pair of modIniVarsQuorvan::kSettingPairs cannot
// hold these texts ("ErrorHandler and ExitHandler are both "X": ..."); empty
// when they differ.
std::string SettingPairRefusal(long first, long second, const std::string& firstText, const std::string& secondText);

}  // namespace quorvix::basGlobal
