#include "src/editor/basGlobal_settingcheck.h"

#include <cctype>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/modCodeFolders.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/editor/basGlobal_checks.h"
#include "src/editor/basGlobal_errcode.h"
#include "src/editor/basGlobal_names.h"

namespace quorvix::basGlobal {

namespace {

using modIniVarsQuorvan::SettingCheck;

const char* const kFolderTokens[] = {"<root>",    "<code>",      "<library>",      "<fragments>",
                                     "<classes>", "<templates>", "<errorhandlers>"};

// A name Windows keeps for a device, with or without an extension: no file
// or folder can have it.
bool isDeviceName(const std::string& component) {
    std::string stem = component.substr(0, component.find('.'));
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.')) stem.pop_back();
    const std::string upper = vb::UCase(stem);
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
    return upper.size() == 4 && (upper.rfind("COM", 0) == 0 || upper.rfind("LPT", 0) == 0) && upper[3] >= '1' &&
           upper[3] <= '9';
}

// Why the text is no path the add-in can use for a file or folder setting.
// Such a setting is a full path (a drive "C:\..." or a share "\\srv\share\..."),
// a path below the add-in's folder ("\vbcode\"), or, where tokens are
// expanded, one that starts with a folder token ("<code>\Lib").
std::string pathRefusal(const std::string& text, bool file, bool tokens) {
    if (vb::Trim(text).empty()) return "No path is given.";
    std::string rest = text;
    // Tokens stand for folders; what is left around them is checked.
    bool startsWithToken = false;
    if (tokens) {
        if (text.find("<library>") != std::string::npos && !file)
            return "The token <library> stands for this very folder.";
        for (const char* token : kFolderTokens) {
            if (rest.rfind(token, 0) == 0) startsWithToken = true;
            for (auto at = rest.find(token); at != std::string::npos; at = rest.find(token))
                rest.replace(at, std::string(token).size(), "\\");
        }
    }
    std::string path;
    if (rest.size() >= 3 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':' && rest[2] == '\\')
        path = rest.substr(2);
    else if (rest.rfind("\\\\", 0) == 0)
        path = rest.substr(1);
    else if (rest.rfind("\\", 0) == 0 || startsWithToken)
        path = rest;
    else
        return "It is no full path (such as C:\\Code\\ or \\\\server\\share\\) and does not begin with \\ (a path "
               "below the add-in's folder).";
    for (char c : path)
        if (c != '\\' && platform::Machine::refusedInNames(c))
            return "It holds a character Windows takes in no file or folder name (< > : \" | ? * or a control "
                   "character).";
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto end = std::min(path.find('\\', start), path.size());
        const std::string component = path.substr(start, end - start);
        if (!component.empty() && isDeviceName(component))
            return "\"" + component + "\" is a name Windows keeps for a device, never a file or folder.";
        start = end + 1;
    }
    if (file && path.back() == '\\') return "It names a folder, not a file.";
    return {};
}

}  // namespace

std::string PrefixRefusal(const std::string& text) {
    if (text.empty()) return {};
    try {
        NameSyntaxCheck(text);
    } catch (const vb::Error& e) {
        if (e.Number() != kNameInvalid) throw;
        return "A prefix goes before a name: it begins with a letter and holds only letters, digits and _.";
    }
    return {};
}

std::string SettingRefusal(long item, const std::string& text) {
    switch (modIniVarsQuorvan::SettingCheckOf(item)) {
        case SettingCheck::Name:
            return NameRefusal(text);
        case SettingCheck::ModuleName:
            if (auto why = NameRefusal(text); !why.empty()) return why;
            // The editor names a module with at most so many characters: a
            // longer one could not be added when the error handler is first
            // written.
            if (vb::Len(text) > static_cast<long>(kMaxComponentNameLength))
                return "a module's name has at most " + std::to_string(kMaxComponentNameLength) + " characters.";
            return {};
        case SettingCheck::Prefix:
            return PrefixRefusal(text);
        case SettingCheck::File:
            return pathRefusal(text, true, true);
        case SettingCheck::Folder:
            return pathRefusal(text, false, true);
        case SettingCheck::BaseFolder:
            // The base folder is what the tokens stand for: it holds none.
            return pathRefusal(text, false, false);
        case SettingCheck::Mode: {
            bool mode = false;
            vb::trapSilent([&] {
                const vb::Variant v(text);
                if (!vb::IsNumeric(v)) return;
                const double d = vb::CDbl(v);
                mode = d == 0 || d == 1 || d == 2;
            });
            if (mode) return {};
            return "It is no auto-prefix mode (0 " + modIniVarsQuorvan::AutoPrefixModeText(0) + ", 1 " +
                   modIniVarsQuorvan::AutoPrefixModeText(1) + ", 2 " + modIniVarsQuorvan::AutoPrefixModeText(2) + ").";
        }
        case SettingCheck::Handler: {
            // "" writes no handler. Another text names a template of the
            // error-handlers folder that a builder can write; the default
            // stands even when its template is gone, as nothing better can.
            // Before the code folders are made (a first start) there is
            // nothing yet to tell a name by.
            if (text.empty() || !FolderPathRefusal(modCodeFolders::ErrorHandlersFolder()).empty()) return {};
            const std::string why = ErrorHandlerRefusal(text);
            if (why.empty() || vb::textEquals(text, modIniVarsQuorvan::settingDefaultText(static_cast<int>(item))))
                return {};
            return why;
        }
        case SettingCheck::Developer:
            // Filled into the header comments of every procedure and module
            // written: a module holds only Windows-1252 text, and a line at
            // most 1,023 characters, of which the header's words take some.
            if (auto why = UnwritableCharacterRefusal(text); !why.empty()) return why;
            if (vb::Len(text) > kMaxDeveloperTextLength)
                return "It has " + std::to_string(vb::Len(text)) + " characters; the add-in writes at most " +
                       std::to_string(kMaxDeveloperTextLength) + " into the header comments.";
            return {};
        case SettingCheck::Text:
            return {};
    }
    return {};
}

std::string SettingPairRefusal(long first, long second, const std::string& firstText, const std::string& secondText) {
    if (!vb::textEquals(firstText, secondText)) return {};
    // Names that meet in the code the add-in writes and must differ there: a
    // procedure with the error handler holds both labels; the handler's call
    // "ErrorHandle Err..." would name the module, not its procedure, if the
    // two had one name; and the handler's "cstrModule & "." & cstrProcedure"
    // would say the module twice ("Calc.Calc"), the one constant shadowing
    // the other.
    const auto is = [&](long a, long b) { return first == a && second == b; };
    const auto isLabel = [](long item) { return item == 7 || item == 8; };
    const auto role = [](long item) -> std::string {
        switch (item) {
            case 7:
                return "the error label";
            case 8:
                return "the exit label";
            case modIniVarsQuorvan::kSettingErrorHandleProcedure:
                return "the procedure the handler calls";
            case modIniVarsQuorvan::kSettingModuleNameConstant:
                return "the module-name constant";
            case modIniVarsQuorvan::kSettingProcedureNameConstant:
                return "the procedure-name constant";
            default:
                return modIniVarsQuorvan::Item2Name(item);
        }
    };
    std::string why;
    if (is(7, 8))
        why = "a procedure cannot hold two labels of one name.";
    else if (is(modIniVarsQuorvan::kSettingErrorHandleProcedure, modIniVarsQuorvan::kSettingErrorHandleModule))
        why = "every error handler's call of the procedure would name the module instead.";
    else if (is(modIniVarsQuorvan::kSettingModuleNameConstant, modIniVarsQuorvan::kSettingProcedureNameConstant))
        why = "errors would be reported with the procedure's name in place of the module's.";
    else if (first == modIniVarsQuorvan::kSettingErrorHandleProcedure && !isLabel(second))
        // "cstrModule Err.Number, ..." calls no procedure: VBA refuses it.
        why = "every error handler's call of the procedure would name " + role(second) + " instead.";
    else if (isLabel(first) || isLabel(second))
        why = "every procedure with the error handler would use one name for " + role(first) + " and " + role(second) +
              ".";
    else
        return {};
    return modIniVarsQuorvan::Item2Name(first) + " and " + modIniVarsQuorvan::Item2Name(second) + " are both \"" +
           secondText + "\": " + why;
}

}  // namespace quorvix::basGlobal
