#pragma once
// basGlobal, the check of a setting's text: one check for each kind of
// setting (modIniVarsQuorvan::SettingCheckOf), made when the settings are read
// at start (through basGlobal::globals().settingRefusal) and when the Settings
// dialog stores them. What it refuses would go into code VBA refuses (a label
// "-5", a constant without a name, a prefix "m'"), or make the add-in look
// for its files where none can be (a device name, a share or drive this
// machine lacks, a path longer than Windows takes, a folder for a file).
// A path relative to the add-in's folder and an empty one are paths.

#include <string>

namespace quorvix::basGlobal {

// The most characters each of the developer's data (Developer, Initials,
// Organization, Copyright) may have: a header line holds several of them
// and its own words, within VBA's 1,023 characters.
inline constexpr long kMaxDeveloperTextLength = 255;

// Why the text cannot be setting item's, as a sentence ("Name is invalid.");
// empty when it can.
std::string SettingRefusal(long item, const std::string& text);
// Why the text cannot be a prefix or tag (which goes before a name: "" adds
// none; any other text must be the start of a name); empty when it can. The
// scope and argument prefixes, the constant tag and each type prefix.
std::string PrefixRefusal(const std::string& text);
// Why the two settings of a pair of modIniVarsQuorvan::kSettingPairs cannot
// hold these texts ("ErrorHandler and ExitHandler are both "X": ..."); empty
// when they differ.
std::string SettingPairRefusal(long first, long second, const std::string& firstText, const std::string& secondText);

}  // namespace quorvix::basGlobal
