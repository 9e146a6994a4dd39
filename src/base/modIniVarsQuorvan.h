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

#include <string>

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
void Form_Save_Settings(ui::Form& form);

// The text a setting is written with: "True"/"False", a number in decimal, a text as it is.
std::string settingText(int item);

}  // namespace quorvix::modIniVarsQuorvan
