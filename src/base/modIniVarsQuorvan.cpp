#include "src/base/modIniVarsQuorvan.h"
#include "src/base/SettingsDialogStore.h"

#include <map>
#include <memory>
#include <vector>
#include "platform/core/Machine.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/Window.h"
#include "src/base/DefaultFiles.h"
#include "src/base/Vx_IniFile.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/modCodeFolders.h"

namespace quorvix::modIniVarsQuorvan {

namespace {

struct SettingRow {
    int number;
    const char* key;
    long section;
    long kind;
};

// Sections: 0 Developer, 1 Error Handling, 2 File Locations, 3 Other,
// 5 Scope Prefix, 6 Argument Prefix, 7 Procedure Builder, 9 Property Builder,
// 10 Method Builder, 11 Lines Of Code Builder, 12 Select Case From Enum
// Builder, 13 Const Builder.
constexpr SettingRow kSettings[kSettingCount] = {
    {0, "Developer", 0, iitText},
    {1, "Initials", 0, iitText},
    {2, "Organization", 0, iitText},
    {3, "Copyright", 0, iitText},
    {4, "Default Error Handle", 1, iitText},
    {5, "ErrorHandle Procedure", 1, iitText},
    {6, "ErrorHandle Module", 1, iitText},
    {7, "ErrorHandler", 1, iitText},
    {8, "ExitHandler", 1, iitText},
    {9, "Make Procedure Constant True", 1, iitBoolean},
    {10, "Make Module Constant True", 1, iitBoolean},
    {11, "Prefix Module", 5, iitText},
    {12, "Prefix Global", 5, iitText},
    {13, "Prefix ByRef", 6, iitText},
    {14, "Prefix ByVal", 6, iitText},
    {18, "Add Error Handling Property", 9, iitText},
    {19, "Add Property Constant", 9, iitBoolean},
    {20, "Add Module Constant Property", 9, iitBoolean},
    {21, "Set Picked Up Name UCASE", 13, iitBoolean},
    {22, "Const Tag", 13, iitText},
    {23, "Const Tag Before Type Tag", 13, iitBoolean},
    {24, "Add Error Handling Method", 10, iitText},
    {25, "Add Header Method", 10, iitBoolean},
    {26, "Add Method Constant", 10, iitBoolean},
    {27, "Add Module Constant Method", 10, iitBoolean},
    {28, "Add Hourglass Method", 10, iitBoolean},
    {29, "Add Error Handling Procedure", 7, iitText},
    {30, "Add Header Procedure", 7, iitBoolean},
    {31, "Add Procedure Constant", 7, iitBoolean},
    {32, "Add Module Constant Procedure", 7, iitBoolean},
    {33, "Add Hourglass Procedure", 7, iitBoolean},
    {34, "Arguments on Separate Lines", 7, iitBoolean},
    {35, "Add Return Statement", 7, iitBoolean},
    {36, "Open On Current Project", 11, iitBoolean},
    {37, "Include Comment", 11, iitBoolean},
    {38, "Explicit Arguments", 11, iitBoolean},
    {39, "Each Argument on a New Line", 11, iitBoolean},
    {40, "Add Case Else", 12, iitBoolean},
    {41, "Insert Return Values", 12, iitBoolean},
    {42, "Code Case Else", 12, iitText},
    {43, "Declaration Indented", 3, iitBoolean},
    {44, "Module Name Constant", 3, iitText},
    {45, "Procedure Name Constant", 3, iitText},
    {46, "Auto Prefix Variable Name", 3, iitText},
    {47, "View Quorvan Window", 3, iitBoolean},
    {48, "View Code Explorer Window", 3, iitBoolean},
    {49, "View Tip Of The Day", 3, iitBoolean},
    {51, "ErrorHandle File", 2, iitFile},
    {52, "Collection Class Template", 2, iitFile},
    {53, "Procedure Header File", 2, iitFile},
    {54, "Module Header File", 2, iitFile},
    {55, "Prefix Standards File", 2, iitFile},
    {56, "Library Folder", 2, iitFolder},
    {57, "Base Folder", 2, iitFolder},
};

const int* numbers() {
    static const auto list = [] {
        std::vector<int> v;
        for (auto& r : kSettings) v.push_back(r.number);
        return v;
    }();
    return list.data();
}

const SettingRow* rowOf(long item) {
    for (auto& r : kSettings)
        if (r.number == item) return &r;
    return nullptr;
}

void missingCase(const std::string& message) {
    vb::MsgBox(message, vb::vbOKOnly, basGlobal::AppTitleGet());
}

vb::Variant& setting(int item) {
    return basGlobal::globals().gSettings[static_cast<size_t>(item)];
}

constexpr const char* kSource = "modIniVarsQuorvan.InitializeGlobalVars";
// Why a value a NUL byte stood in is refused (the byte itself is left out as
// the file is read).
constexpr const char* kNulHeld = "which held a NUL byte, which is no text";
// The most of a refused text the report's source repeats (its message quotes it).
constexpr long kQuotedInSource = 60;

const char* const kExplorerQuestion =
    "Quorvan Code Explorer is a replacement of the VB Project Explorer\r\n"
    "which let's you find procedures more easily.\r\n"
    "It is best docked to the left side of the code pane.\r\n"
    "\r\n"
    "Availability of the Code Explorer can be set on the Settings dialog (Other)\r\n"
    "The Code Explorer can also be activated from menu: Quorvan > Tools\r\n"
    "\r\n"
    "Do you want the Code Explorer dockable window opened?";

const char* const kSearchQuestion =
    "Quorvan Shortcuts and Search is a dockable window to give fast access\r\n"
    "to Quorvan code builders and procedures and fragments.\r\n"
    "It is best docked to the right side of the code pane.\r\n"
    "\r\n"
    "Availability of the Shortcuts and Search can be set on the Settings dialog (Other)\r\n"
    "Shortcuts and Search can also be activated from menu: Quorvan > Tools\r\n"
    "\r\n"
    "Do you want the Shortcuts and Search dockable window opened?";

constexpr const char* kTypePrefixSection = "Prefix";

std::string iniFileOf(int item) {
    return IniFile2Name(Section2IniFile(ItemInSection(item)));
}

// The Settings dialog with its first-use flag, shown modally.
void settingsDialogShow() {
    auto& show = basGlobal::globals().settingsDialogShow;
    if (show) show();
}

void firstStartQuestions(bool firstStart) {
    vb::ResumeNext skip;
    if (firstStart) {
        skip(settingsDialogShow);
        return;
    }
    bool developerEmpty = true;
    skip([&] {
        for (int i = 0; i <= 3; ++i)
            if (!settingText(i).empty()) developerEmpty = false;
    });
    if (!developerEmpty) return;
    skip(settingsDialogShow);
    bool anyYes = false;
    struct Question {
        int item;
        const char* text;
    };
    for (auto q : {Question{48, kExplorerQuestion}, Question{47, kSearchQuestion}}) {
        skip([&] {
            if (vb::CBool(setting(q.item))) return;
            if (vb::MsgBox(q.text, vb::vbYesNo | vb::vbQuestion, basGlobal::AppTitleGet()) != vb::vbYes) return;
            anyYes = true;
            setting(q.item) = -1;
            auto ini = std::make_shared<Vx_IniFile>();
            ini->Name(modCodeFolders::PathCombine({modCodeFolders::AppFolder(), "qrnusr.ini"}));
            ini->Value("Other", Item2Name(q.item), "-1");
            ini->Save();
            auto& g = basGlobal::globals();
            auto window = q.item == 48 ? g.gExplorerWindow : g.gSearchWindow;
            if (window) window->Visible(true);
        });
    }
    if (anyYes) skip([] { vb::MsgBox("Don't forget to dock it", vb::vbOKOnly, basGlobal::AppTitleGet()); });
}

}  // namespace

SettingChecks& settingChecks() {
    return platform::Machine::current().state<SettingChecks>();
}

namespace {

// The values stored that the session goes without (setting number, text).
struct KeptValues {
    std::map<int, std::string> byItem;
};

std::map<int, std::string>& keptValues() {
    return platform::Machine::current().state<KeptValues>().byItem;
}

}  // namespace

const int* settingNumbers() {
    return numbers();
}

std::string IniFile2Name(long iniIndex) {
    switch (iniIndex) {
        case 0:
            return "qrnusr.ini";
        case 2:
            return "qrntp.ini";
        case 3:
            return "qrnrefra.ini";
        case 4:
            return "qrnvars.ini";
        default:
            missingCase("Missing Case in IniFile2Name for IniFile");
            return "";
    }
}

std::string Section2Name(long section) {
    switch (section) {
        case 0:
            return "Developer";
        case 1:
            return "Error Handling";
        case 2:
            return "File Locations";
        case 3:
            return "Other";
        case 5:
            return "Scope Prefix";
        case 6:
            return "Argument Prefix";
        case 7:
            return "Procedure Builder";
        case 8:
            return "Class Builder";
        case 9:
            return "Property Builder";
        case 10:
            return "Method Builder";
        case 11:
            return "Lines Of Code Builder";
        case 12:
            return "Select Case From Enum Builder";
        case 13:
            return "Const Builder";
        case 14:
            return "fragments/reference";
        default:
            missingCase("Missing Case in Section2Name for Section " + std::to_string(section));
            return "";
    }
}

long Section2IniFile(long section) {
    switch (section) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
            return 0;
        case 5:
        case 6:
            return 2;
        case 14:
            return 3;
        default:
            missingCase("Missing Case in Section2IniFile for Section " + Section2Name(section));
            return 0;
    }
}

long ItemInSection(long item) {
    if (auto r = rowOf(item)) return r->section;
    missingCase("Missing Case in ItemInSection " + Item2Name(item));
    return 0;
}

std::string Item2Name(long item) {
    if (auto r = rowOf(item)) return r->key;
    missingCase("Missing Case in Item2Name" + std::to_string(item));
    return "";
}

long Item2IniItemType(long item) {
    if (auto r = rowOf(item)) return r->kind;
    missingCase("Missing Case in Item2IniItemType " + Item2Name(item));
    return 0;
}

SettingCheck SettingCheckOf(long item) {
    switch (item) {
        case 5:
        case 7:
        case 8:
        case kSettingModuleNameConstant:
        case kSettingProcedureNameConstant:
            return SettingCheck::Name;
        case kSettingErrorHandleModule:
            return SettingCheck::ModuleName;
        case 11:
        case 12:
        case 13:
        case 14:
        case 22:
            return SettingCheck::Prefix;
        case 51:
        case 52:
        case 53:
        case 54:
        case 55:
            return SettingCheck::File;
        case 56:
            return SettingCheck::Folder;
        case 57:
            return SettingCheck::BaseFolder;
        case 46:
            return SettingCheck::Mode;
        case 4:
        case 18:
        case 24:
        case 29:
            return SettingCheck::Handler;
        case 0:
        case 1:
        case 2:
        case 3:
            return SettingCheck::Developer;
        case 42:
            return SettingCheck::Code;
        default:
            return SettingCheck::Text;
    }
}

std::string AutoPrefixModeText(long mode) {
    switch (mode) {
        case 0:
            return "No Auto Prefix";
        case 1:
            return "Always Auto Prefix";
        case 2:
            return "Auto Prefix before capital char";
        default:
            return "";
    }
}

std::string ControlNameGet(long item) {
    static const std::string removed = " `~!@#$%^&*()-+={}[]?<>,.\"";
    long kind = Item2IniItemType(item);
    std::string prefix = "txt";
    if (kind == iitBoolean)
        prefix = "chk";
    else if (item == 4 || item == 18 || item == 24 || item == 29 || item == 46)
        prefix = "cbo";
    else if (kind == iitList)
        prefix = "lst";
    std::string name;
    for (char c : Item2Name(item))
        if (removed.find(c) == std::string::npos) name += c;
    return prefix + name;
}

void SettingsDefaultsSet() {
    auto& s = basGlobal::globals().gSettings;
    s = {};
    s[0] = "";
    s[1] = "";
    s[2] = "";
    s[3] = "";
    s[4] = "On Error GoTo HandleError";
    s[5] = "ErrorHandle";
    s[6] = "basErrorHandle";
    s[7] = "HandleError";
    s[8] = "HandleExit";
    s[9] = true;
    s[10] = true;
    s[11] = "m";
    s[12] = "g";
    s[13] = "r";
    s[14] = "v";
    s[18] = "On Error GoTo ExitLabel";
    s[19] = "";
    s[20] = "";
    s[21] = 0;
    s[22] = "c";
    s[23] = -1;
    s[24] = "On Error GoTo HandleError";
    s[25] = -1;
    s[26] = -1;
    s[27] = -1;
    s[28] = 0;
    s[29] = "On Error GoTo HandleError";
    s[30] = -1;
    s[31] = -1;
    s[32] = -1;
    s[33] = 0;
    s[34] = -1;
    s[35] = 0;
    s[36] = -1;
    s[37] = 0;
    s[38] = 0;
    s[39] = 0;
    s[40] = -1;
    s[41] = 0;
    s[42] = "Msgbox \"Missing Case\"";
    s[43] = -1;
    s[44] = "cstrModule";
    s[45] = "cstrProcedure";
    s[46] = 2;
    s[47] = 0;
    s[48] = 0;
    s[49] = 0;
    s[51] = "\\vbcode\\ErrorHandlers\\basErrorHandle.bas";
    s[52] = "\\vbcode\\Templates\\CollectionClass\\CollectionClass.cls";
    s[53] = "\\vbcode\\Fragments\\Headers And Comments\\ProcedureHeader.bas";
    s[54] = "\\vbcode\\Fragments\\Headers And Comments\\ModuleHeader.bas";
    s[55] = "\\qrntp.ini";
    s[56] = "\\vbcode\\Library\\";
    s[57] = "\\vbcode\\";
}

std::string settingText(int item) {
    return vb::CStr(setting(item));
}

std::string storedText(int item) {
    const auto& kept = keptValues();
    if (const auto at = kept.find(item); at != kept.end()) return at->second;
    return settingText(item);
}

std::string settingDefaultText(int item) {
    auto& s = basGlobal::globals().gSettings;
    const auto held = s;
    SettingsDefaultsSet();
    const std::string text = settingText(item);
    s = held;
    return text;
}

namespace {

// The setting's default, put back into gSettings.
void defaultOf(long item) {
    auto& s = basGlobal::globals().gSettings;
    const auto held = s;
    SettingsDefaultsSet();
    const vb::Variant value = s[static_cast<size_t>(item)];
    s = held;
    s[static_cast<size_t>(item)] = value;
}

// The clause a refusal's reason is said in ("Name is invalid." gives "which
// the add-in cannot take: Name is invalid"); empty for none.
std::string cannotTake(std::string reason, const std::string& lead = "which the add-in cannot take: ") {
    if (reason.empty()) return reason;
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) reason.pop_back();
    return lead + reason;
}

// A setting's key and section as the note of a file not written names them.
std::string quotedKey(long item) {
    return "\"" + Item2Name(item) + "\" of [" + Section2Name(ItemInSection(item)) + "]";
}

// A settings file the write rule refuses (read-only, hidden, in use, a link
// off the drives ...: Vx_IniFile::writeRefusal) that the session would have
// written (a key missing, a value mended): said once in the session, naming
// the file, why, and what is not stored, which the session uses all the same.
void unwrittenSay(const Vx_IniFile& ini, const std::string& why, const std::vector<std::string>& unstored) {
    if (unstored.empty() || !basGlobal::FirstSaying("INI file unwritten\n" + vb::LCase(ini.Name()))) return;
    basErrHandler::ErrorReport(vb::Error(75, "The settings file " + ini.Name() + why +
                                                 ": the add-in writes nothing into it and keeps no copy "
                                                 "of it. Not stored there, used in this session only: " +
                                                 vb::Join(unstored, "; ") + "."),
                               0, kSource);
}

// A stored text the setting cannot take: said in words (the key, its
// section and file, the text, why, the default used), and the default
// written over it once the file as it was is kept beside it. The setting
// already holds its default. Where the default is the stored text itself
// (a template's file replaced by a folder) writing changes nothing: the
// file is left as it is and what the add-in does without it is said. True
// when the file was changed. A file that cannot be written is left as it
// is: the key goes into unstored, which the file's note names.
bool refuse(Vx_IniFile& ini, long item, const std::string& text, const std::string& why,
            std::vector<std::string>& unstored) {
    const std::string key = Item2Name(item);
    const std::string section = Section2Name(ItemInSection(item));
    const std::string where = "section [" + section + "] of " + ini.Name();
    const std::string source = kSource + key + ":" + basGlobal::TextCut(text, kQuotedInSource);
    if (text == settingText(item)) {
        // A NUL byte left out as the file was read leaves the default: the
        // file was mended then.
        if (why == kNulHeld) {
            basGlobal::StoredValueSay(where, key, text, why + std::string(": it was left out"), "", source,
                                      "The file as it was is kept as " + ini.DamagedCopyKeep() + ".");
            return false;
        }
        // A settings file of the add-in's standing there is said once in
        // the session, by whichever reads it first.
        if (Item2IniItemType(item) == iitFile &&
            !Vx_IniFile::FolderFirstSaying(modCodeFolders::SettingPathFull(item, text)))
            return false;
        basGlobal::StoredValueSay(where, key, text, why, "", source,
                                  "The add-in goes on without it; what needs it says so when used.");
        return false;
    }
    const std::string used = "its default \"" + settingText(item) + "\"";
    std::string after;
    bool written = false;
    if (!ini.writeRefusal().empty()) {
        unstored.push_back(quotedKey(item) + " (its default in place of " + basGlobal::QuotedValue(text) + ")");
    } else {
        const std::string copy = ini.DamagedCopyKeep();
        if (!copy.empty()) {
            ini.Value(section, key, settingText(item));
            written = true;
            after = "The default is written there; the file as it was is kept as " + copy + ".";
        }
    }
    basGlobal::StoredValueSay(where, key, text, why, used, source, after);
    return written;
}

// A stored text the session cannot use now, which may be right on another
// day: said once in the session (key, section and file, text, why, the
// default used) and left in the file as it is; the Settings dialog shows it.
void goWithout(Vx_IniFile& ini, long item, const std::string& text, const std::string& why) {
    keptValues()[static_cast<int>(item)] = text;
    const std::string key = Item2Name(item);
    basGlobal::StoredValueSay(
        "section [" + Section2Name(ItemInSection(item)) + "] of " + ini.Name(), key, text,
        cannotTake(why, "which the add-in cannot use in this session: "), "its default \"" + settingText(item) + "\"",
        kSource + key + ":" + basGlobal::TextCut(text, kQuotedInSource), "The file is left as it is.");
}

}  // namespace

void InitializeGlobalVars(bool& askFirstStart) {
    bool firstStart = false;
    std::string detail;
    bool loaded = vb::trapReport(
        kSource,
        [&](const vb::Error& err, long line, const std::string& source) {
            basErrHandler::ErrorReport(err, line, source + detail);
        },
        [&] {
            SettingsDefaultsSet();
            keptValues().clear();
            std::vector<std::string> files;
            for (auto& r : kSettings) {
                std::string f = iniFileOf(r.number);
                bool seen = false;
                for (auto& x : files) seen = seen || vb::StrComp(x, f, vb::vbTextCompare) == 0;
                if (!seen) files.push_back(f);
            }
            for (auto& file : files) {
                detail = modCodeFolders::AppFolder() + "\\" + file;
                auto ini = std::make_shared<Vx_IniFile>();
                // A value a NUL byte stood in is said below, naming its key.
                ini->NulValuesNamedByReader(true);
                ini->Name(file);
                auto nulValues = ini->nulValues();
                const auto heldNul = [&](const std::string& section, const std::string& key) {
                    for (auto at = nulValues.begin(); at != nulValues.end(); ++at)
                        if (vb::textEquals(at->section, section) && vb::textEquals(at->key, key)) {
                            nulValues.erase(at);
                            return true;
                        }
                    return false;
                };
                // Without the file's folder there is nothing to read or write;
                // a file that could not be read was reported and must be left
                // as it is: its settings keep their defaults.
                if (ini->Name().empty()) {
                    basErrHandler::ErrorReport(vb::Error(76), 0, kSource + detail);
                    continue;
                }
                if (ini->readFailed()) {
                    // The developer's data cannot be read (nor what the
                    // first start asks be kept): it is not asked for.
                    if (vb::StrComp(iniFileOf(0), file, vb::vbTextCompare) == 0) askFirstStart = false;
                    continue;
                }
                // A file the write rule refuses (read-only, hidden, in use, a
                // link off the drives ...) is read and never written: what
                // the session would write is said once instead, and a key
                // missing there makes no first start (nothing the dialog asks
                // could be kept, so the developer's file asks nothing).
                const std::string unwritten = ini->writeRefusal();
                const bool unwritable = !unwritten.empty();
                std::vector<std::string> unstored;
                if (unwritable && vb::StrComp(iniFileOf(0), file, vb::vbTextCompare) == 0) askFirstStart = false;
                bool changed = false;
                const bool fresh = ini->Sections().Count() == 0;
                // The error-handler names are looked up in the folder the
                // base folder (read in the first pass) gives: they are read
                // in the second (a missing key is written in the first, in
                // its place among the others).
                for (int pass = 0; pass < 2; ++pass)
                    for (auto& r : kSettings) {
                        if (vb::StrComp(iniFileOf(r.number), file, vb::vbTextCompare) != 0) continue;
                        std::string section = Section2Name(r.section);
                        std::string key = r.key;
                        const bool exists = ini->ValueExists(section, key);
                        const bool late = SettingCheckOf(r.number) == SettingCheck::Handler && exists;
                        if (late != (pass == 1)) continue;
                        if (!exists && unwritable) {
                            unstored.push_back(quotedKey(r.number) + " (not there: its default)");
                            continue;
                        }
                        if (!exists) {
                            ini->Value(section, key, settingText(r.number));
                            changed = true;
                            firstStart = true;
                            continue;
                        }
                        std::string text = ini->Value(section, key);
                        // What the setting's kind cannot hold, or the add-in could not
                        // use (a label "-5", a folder "CON"), keeps the default.
                        std::string why;
                        if (heldNul(section, key)) {
                            changed = refuse(*ini, r.number, text, kNulHeld, unstored) || changed;
                            continue;
                        }
                        try {
                            switch (r.kind) {
                                case iitBoolean:
                                    if (!text.empty()) setting(r.number) = vb::CBool(text);
                                    break;
                                case iitLong:
                                    if (!text.empty()) setting(r.number) = vb::CLng(text);
                                    break;
                                case iitDate:
                                    if (!text.empty()) setting(r.number) = vb::CDate(text);
                                    break;
                                default: {
                                    if (auto& refusal = settingChecks().refusal)
                                        why = cannotTake(refusal(r.number, text));
                                    std::string now;
                                    if (auto& unusable = settingChecks().unusable; unusable && why.empty())
                                        now = unusable(r.number, text);
                                    if (!now.empty())
                                        goWithout(*ini, r.number, text, now);
                                    else if (why.empty())
                                        setting(r.number) = text;
                                    break;
                                }
                            }
                        } catch (const vb::Error&) {
                            why = r.kind == iitBoolean ? "which is no yes/no value"
                                  : r.kind == iitDate  ? "which is no date"
                                                       : "which is no number";
                        }
                        if (!why.empty()) changed = refuse(*ini, r.number, text, why, unstored) || changed;
                    }
                // A NUL byte in a value no setting holds (a type's prefixes)
                // was left out: said, naming the key.
                for (const auto& v : nulValues)
                    basGlobal::StoredValueSay("section [" + v.section + "] of " + ini->Name(), v.key,
                                              ini->Value(v.section, v.key), std::string(kNulHeld) + ": it was left out",
                                              "", kSource + v.key,
                                              "The file as it was is kept as " + ini->DamagedCopyKeep() + ".");
                // Two settings of a pair that meet in one piece of code must
                // differ there: the second gives way (and the first, when the
                // second's default is what the first holds). A default taken
                // may meet a pair checked before: the pairs go again until
                // none gives way (the defaults all differ).
                for (bool gaveWay = true; gaveWay;) {
                    gaveWay = false;
                    for (const auto& pair : kSettingPairs) {
                        if (vb::StrComp(iniFileOf(pair.first), file, vb::vbTextCompare) != 0) continue;
                        auto& clash = settingChecks().pairRefusal;
                        if (!clash) break;
                        for (int item : {pair.second, pair.first}) {
                            const std::string why = cannotTake(
                                clash(pair.first, pair.second, settingText(pair.first), settingText(pair.second)));
                            if (why.empty()) break;
                            const std::string text = settingText(item);
                            defaultOf(item);
                            if (vb::textEquals(text, settingText(item))) continue;
                            gaveWay = true;
                            changed = refuse(*ini, item, text, why, unstored) || changed;
                        }
                    }
                }
                // A prefix standards file made now starts with the usual data-type
                // prefixes, so that new names get them before anyone edits the list.
                if (fresh && vb::StrComp(file, IniFile2Name(2), vb::vbTextCompare) == 0) {
                    if (unwritable) {
                        unstored.push_back("the usual type prefixes of [" + std::string(kTypePrefixSection) + "]");
                    } else {
                        for (const auto& [key, value] : DefaultFiles::defaultTypePrefixes())
                            ini->Value(kTypePrefixSection, key, value);
                        changed = true;
                    }
                }
                if (unwritable)
                    unwrittenSay(*ini, unwritten, unstored);
                else if (changed)
                    ini->Save();
            }
            detail.clear();
        });
    if (!loaded) return;
    if (!askFirstStart) return;
    askFirstStart = false;
    firstStartQuestions(firstStart);
}

void Form_Load_Settings(ui::Form& form) {
    vb::ResumeReporting step("modIniVarsQuorvan.Form_Load_Settings", basErrHandler::reporter());
    for (auto& r : kSettings) {
        ui::Control* control = form.findControl(ControlNameGet(r.number));
        if (!control) continue;
        step(0, [&] {
            if (auto* check = dynamic_cast<ui::CheckBox*>(control)) {
                check->Value(basGlobal::BoolFromText(settingText(r.number), true));
            } else if (auto* combo = dynamic_cast<ui::ComboBox*>(control); combo && r.number == 46) {
                for (int mode = 0; mode <= 2; ++mode) combo->AddItem(AutoPrefixModeText(mode), mode);
                combo->ListIndex(vb::CLng(setting(r.number)));
            } else if (auto* combo2 = dynamic_cast<ui::ComboBox*>(control)) {
                combo2->Text(storedText(r.number));
            } else if (auto* text = dynamic_cast<ui::TextBox*>(control)) {
                text->Text(storedText(r.number));
            } else {
                throw vb::Error(438);
            }
        });
    }
}

namespace {

// The text a setting's control holds, as it is stored; nullopt when the form
// has no such control.
std::optional<std::string> controlText(ui::Form& form, int item) {
    ui::Control* control = form.findControl(ControlNameGet(item));
    if (!control) return std::nullopt;
    if (auto* check = dynamic_cast<ui::CheckBox*>(control)) return check->Value() != 0 ? "-1" : "0";
    if (auto* combo = dynamic_cast<ui::ComboBox*>(control); combo && item == 46)
        return std::to_string(combo->ListIndex());
    if (auto* combo2 = dynamic_cast<ui::ComboBox*>(control)) return combo2->Text();
    if (auto* box = dynamic_cast<ui::TextBox*>(control)) return box->Text();
    throw vb::Error(438);
}

}  // namespace

std::map<int, std::string> Form_Settings_Texts(ui::Form& form) {
    std::map<int, std::string> texts;
    for (auto& r : kSettings)
        vb::trapSilent([&] {
            if (auto text = controlText(form, r.number)) texts[r.number] = *text;
        });
    return texts;
}

std::vector<UnstoredSettings> Form_Save_Settings(ui::Form& form) {
    return Form_Save_Settings(form, {});
}

std::vector<UnstoredSettings> Form_Save_Settings(ui::Form& form, const std::map<int, std::string>& shown) {
    std::vector<UnstoredSettings> unstored;
    std::shared_ptr<Vx_IniFile> ini;
    std::string unwritten;  // why the file is not written, found once a file
    bool changed = false;   // whether a value of the file was set
    for (auto& r : kSettings) {
        vb::trapSilent([&] {
            std::string target = modCodeFolders::PathCombine({modCodeFolders::AppFolder(), iniFileOf(r.number)});
            if (!ini || vb::StrComp(target, ini->Name(), vb::vbTextCompare) != 0) {
                if (ini && !ini->Name().empty() && unwritten.empty() && changed) ini->Save();
                changed = false;
                unwritten.clear();
                ini = std::make_shared<Vx_IniFile>();
                ini->Name(target);
                unwritten = ini->writeRefusal();
            }
            const auto shownText = controlText(form, r.number);
            if (!shownText) throw vb::Error(730);
            const std::string text = *shownText;
            // A setting the user left as the dialog showed it is not
            // written: another session may have stored it meanwhile.
            if (const auto at = shown.find(r.number); at != shown.end() && at->second == text) return;
            auto* check = dynamic_cast<ui::CheckBox*>(form.findControl(ControlNameGet(r.number)));
            const std::string section = Section2Name(r.section);
            // A file the write rule refuses (or that could not be read)
            // keeps what it holds: a value the user changed from the one the
            // session holds is named, for the dialog to say; what start-up
            // took, kept or went without is no change.
            if (!unwritten.empty()) {
                const std::string held = storedText(r.number);
                const bool same = check ? (basGlobal::BoolFromText(held) != 0) == (check->Value() != 0) : held == text;
                if (same) return;
                if (unstored.empty() || !vb::textEquals(unstored.back().file, ini->Name()))
                    unstored.push_back({ini->Name(), unwritten, {}});
                unstored.back().keys.push_back(r.key);
                return;
            }
            ini->Value(section, r.key, text);
            changed = true;
        });
    }
    if (ini && !ini->Name().empty() && unwritten.empty() && changed) ini->Save();
    ini.reset();
    bool ask = false;
    InitializeGlobalVars(ask);
    return unstored;
}

}  // namespace quorvix::modIniVarsQuorvan
