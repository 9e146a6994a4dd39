#pragma once
// modIniVarsQuorvan: the settings. Each setting has a fixed number (its slot
// in gSettings), an INI key, a section, the INI file of that section and a
// kind; the defaults, the loading from "qrnusr.ini" and "qrntp.ini" in the
// add-in's folder (missing keys are written back with their defaults), the
// first-start questions, and the binding to the Settings dialog's controls by
// a name made from the key.
//
// A stored text that does not fit its kind (a yes/no key holding "abc") is
// reported with its key and text; that setting keeps its default and the
// others still load, so a later save cannot write defaults over the user's
// values.

#include <functional>
#include <string>
#include <vector>

namespace ui {
class Form;
}

namespace quorvix::modIniVarsQuorvan {

// Kinds (Item2IniItemType).
enum IniItemType : long {
    iitText = 0,
    iitLong = 1,
    iitBoolean = 2,
    iitDate = 3,
    iitFile = 4,
    iitFolder = 5,
    iitList = 6,
};

// The 54 setting numbers in ascending order (0 to 57 without 15, 16, 17, 50).
const int* settingNumbers();
constexpr int kSettingCount = 54;

// The settings the code writers read by number: the procedure the error
// handlers call and its module, and the names of the module-name and
// procedure-name constants.
constexpr int kSettingErrorHandleProcedure = 5;
constexpr int kSettingErrorHandleModule = 6;
constexpr int kSettingModuleNameConstant = 44;
constexpr int kSettingProcedureNameConstant = 45;

// What a setting's text must be beyond its kind, when it is read and when the
// Settings dialog stores it (basGlobal::SettingRefusal makes the check):
// a name the add-in writes into code (the error-handling module also a module's
// name), the start of a name (a prefix or tag, which may be empty), a path
// to a file or folder (the base folder without folder tokens), the
// auto-prefix mode, the name of an error-handler template ("" for none), the
// developer's data the header templates write into comments, a line of code
// written as it is (the Case Else line), or any text.
enum class SettingCheck { Text, Name, ModuleName, Prefix, File, Folder, BaseFolder, Mode, Handler, Developer, Code };
SettingCheck SettingCheckOf(long item);
// The pairs of settings that must differ (first, second), in the order the
// checks go: the error and exit labels, the error-handling procedure and its
// module, the module- and procedure-name constants; then every other two of
// the names the error handler's code uses (the procedure it calls, the two
// constants, the two labels), which would stand for two things in one
// procedure.
struct SettingPair {
    int first;
    int second;
};
inline constexpr SettingPair kSettingPairs[] = {{7, 8}, {5, 6},  {44, 45}, {5, 44}, {5, 45}, {5, 7},
                                                {5, 8}, {44, 7}, {44, 8},  {45, 7}, {45, 8}};

// Ours: a call up. The settings model as it reads a stored setting asks the
// one check the Settings dialog makes too (basGlobal::SettingRefusal and
// SettingPairRefusal, src/editor/basGlobal_settingcheck.h, which know VBA's
// names): why a text cannot be the setting's, why two settings of a pair
// cannot hold theirs; empty when they can. Set by the connection before the
// settings load, per session; while unset, only the kinds are checked.
// unusable (basGlobal::SettingUnusableNow): why a text refusal takes cannot
// be used in this session (a share away, a handler's template not there),
// though it may be right on another day.
struct SettingChecks {
    std::function<std::string(long item, const std::string& text)> refusal;
    std::function<std::string(long first, long second, const std::string& firstText, const std::string& secondText)>
        pairRefusal;
    std::function<std::string(long item, const std::string& text)> unusable;
};
SettingChecks& settingChecks();

std::string IniFile2Name(long iniIndex);
std::string Section2Name(long section);
long Section2IniFile(long section);
long ItemInSection(long item);
std::string Item2Name(long item);
long Item2IniItemType(long item);
std::string AutoPrefixModeText(long mode);
std::string ControlNameGet(long item);

void SettingsDefaultsSet();
// askFirstStart: ask the first-start questions (set to False once asked).
void InitializeGlobalVars(bool& askFirstStart);
void Form_Load_Settings(ui::Form& form);
// The settings of a file the dialog could not store: the file, why (said
// after its name: Vx_IniFile::writeRefusal), and the keys of the values
// changed, which keep the file's.
struct UnstoredSettings {
    std::string file;
    std::string why;
    std::vector<std::string> keys;
};
// Stores every setting from the dialog's controls and loads them again; a
// file the write rule refuses (read-only, hidden, in use, a link off the
// drives ...) or that could not be read is left as it is and named, with the
// keys it kept.
std::vector<UnstoredSettings> Form_Save_Settings(ui::Form& form);

// The text a setting is written with: "True"/"False", a number in decimal, a text as it is.
std::string settingText(int item);
// The text of the setting's default, as settingText gives it.
std::string settingDefaultText(int item);
// The text the settings file holds for the setting as last read: settingText,
// but for a value the session cannot use now and goes without (a path on a
// share away), which stays in the file and is what the Settings dialog shows
// and keeps.
std::string storedText(int item);

}  // namespace quorvix::modIniVarsQuorvan
