#include "src/editor/basGlobal_settingcheck.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/basGlobal_text.h"
#include "src/base/clsFolder.h"
#include "src/base/clsPrefix.h"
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

using platform::Machine;

// The path a file or folder setting's text stands for, its folder tokens
// taken as folders for the checks of what is left around them.
struct SettingPath {
    std::string rest;  // the text with each token as "\\"
    std::string full;  // the full path the setting stands for
    bool tokens;       // whether the setting's tokens are expanded
    bool file;         // a file setting
};

SettingPath settingPath(long item, const std::string& text) {
    const SettingCheck check = modIniVarsQuorvan::SettingCheckOf(item);
    SettingPath path{text, {}, check != SettingCheck::BaseFolder, check == SettingCheck::File};
    // The base folder is what the tokens stand for: it holds none.
    if (path.tokens)
        for (const char* token : kFolderTokens)
            for (auto at = path.rest.find(token); at != std::string::npos; at = path.rest.find(token))
                path.rest.replace(at, std::string(token).size(), "\\");
    path.full = modCodeFolders::SettingPathFull(item, text);
    return path;
}

// Why the path lies where this machine cannot reach now (a share, a drive it
// does not have); empty when it can. Such a place may be there on another
// day (the network back, the drive plugged in).
std::string pathUnreachable(const std::string& full) {
    if (full.rfind("\\\\", 0) == 0)
        return "It lies on a network share (" + full + "), which this machine cannot reach.";
    if (full.size() >= 2 && full[1] == ':') {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(full[0])));
        if (!Machine::current().driveRoot(letter))
            return "This machine has no drive " + std::string(1, letter) + ": (" + full + ").";
    }
    return {};
}

// Why the text is no path the add-in can use for file or folder setting
// item on any day. Any path Windows takes is one: a full one ("C:\Code\"),
// one below the add-in's folder ("\vbcode\", "vbcode\", or "" for the
// folder itself) and, where tokens are expanded, one with folder tokens
// ("<code>\Lib"). What no path can be is refused: a character Windows takes
// in no name, a device name, a full path past what Windows takes, and a
// folder for a file. (A place this machine cannot reach now is
// pathUnreachable's.)
std::string pathRefusal(long item, const std::string& text) {
    if (text.empty()) return {};
    const SettingPath path = settingPath(item, text);
    if (path.tokens && !path.file && text.find("<library>") != std::string::npos)
        return "The token <library> stands for this very folder.";
    const std::string& rest = path.rest;
    const bool drive =
        rest.size() >= 3 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':' && rest[2] == '\\';
    for (std::size_t i = drive ? 2 : 0; i < rest.size(); ++i)
        if (rest[i] != '\\' && Machine::refusedInNames(rest[i]))
            return "It holds a character Windows takes in no file or folder name (< > : \" | ? * or a control "
                   "character).";
    const std::string& full = path.full;
    std::size_t start = 0;
    while (start <= full.size()) {
        const auto end = std::min(full.find('\\', start), full.size());
        const std::string component = full.substr(start, end - start);
        if (!component.empty() && Machine::refusedPath(component) == Machine::PathRefusal::DeviceName)
            return "\"" + component + "\" is a name Windows keeps for a device, never a file or folder.";
        start = end + 1;
    }
    // The base folder holds the folders the add-in keeps its files in; the
    // deepest, the error handlers' folder, is listed at every start.
    const std::string longest =
        path.tokens ? full : modCodeFolders::PathCombine({full, "Fragments", "ErrorHandlers", "*.bas"});
    if (Machine::refusedPath(longest) == Machine::PathRefusal::TooLong)
        return "Windows takes paths of at most " + std::to_string(Machine::kMaxPathLength) +
               " characters, and the full path " + longest + " is longer.";
    // Where this machine cannot look now, nothing more can be told.
    if (!pathUnreachable(full).empty()) return {};
    if (!Machine::current().resolve(full)) return "Windows takes " + full + " for no path.";
    if (path.file && (full.back() == '\\' || clsFolder::FolderExists(full))) return "It names a folder, not a file.";
    return {};
}

// Why an error-handler text can name no template on any day: a character no
// file name holds, or a device name, would be in the template's name.
std::string handlerNameRefusal(const std::string& text) {
    for (char c : text)
        if (Machine::refusedInNames(c))
            return "It holds a character Windows takes in no file name (< > : \" | ? * or a control character), so no "
                   "template of the error-handlers folder can have its name.";
    if (Machine::refusedPath(text + ".bas") == Machine::PathRefusal::DeviceName)
        return "\"" + text + "\" is a name Windows keeps for a device, never a template's.";
    return {};
}

// Why a name the error handler's code uses cannot be Err: Err is VBA's own
// object, which a procedure, module or constant of that name hides from the
// code around it (every "Err.Number" then stops compiling). A name VBA reads
// at a statement's start as its own statement (Error, Reset, Name) may name
// the procedure: the handler's call of it is written with Call
// (CallStatementsWritten). (A label Err hides nothing: labels are names of
// their own kind.)
std::string errNameRefusal(long item, const std::string& text) {
    if (item == 7 || item == 8) return {};
    if (vb::textEquals(text, "Err"))
        return "Err is VBA's own error object: a name Err hides it, and every Err.Number in the project would stop "
               "compiling.";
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
            if (auto why = errNameRefusal(item, text); !why.empty()) return why;
            return NameRefusal(text);
        case SettingCheck::ModuleName:
            if (auto why = errNameRefusal(item, text); !why.empty()) return why;
            if (auto why = NameRefusal(text); !why.empty()) return why;
            // The module is saved as a file of its name: the editor fails
            // to save a project holding a module named for a device.
            if (Machine::refusedPath(text + ".bas") == Machine::PathRefusal::DeviceName)
                return "\"" + text +
                       "\" is a name Windows keeps for a device: the project could not be saved with a "
                       "module of that name.";
            // The editor names a module with at most so many characters: a
            // longer one could not be added when the error handler is first
            // written.
            if (vb::Len(text) > static_cast<long>(kMaxComponentNameLength))
                return "a module's name has at most " + std::to_string(kMaxComponentNameLength) + " characters.";
            return {};
        case SettingCheck::Prefix:
            return PrefixRefusal(text);
        case SettingCheck::File:
        case SettingCheck::Folder:
        case SettingCheck::BaseFolder:
            return pathRefusal(item, text);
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
        case SettingCheck::Handler:
            // "" writes no handler; whether another text's template is there
            // is SettingUnusableNow's.
            return handlerNameRefusal(text);
        case SettingCheck::Developer:
            // Filled into the header comments of every procedure and module
            // written: a module holds only Windows-1252 text, and no control
            // character, as a template's text is held. (A header line too
            // long for VBA is refused where it is written.)
            if (auto why = UnwritableCharacterRefusal(text); !why.empty()) return why;
            if (const std::string why = ModuleTextRefusal(text); !why.empty())
                return "Its text cannot go into a header comment: " + why + ".";
            return {};
        case SettingCheck::Code:
            // Written as a line of code (Case Else): a module holds only
            // Windows-1252 text. What VBA takes on the line is checked where
            // it is written.
            return UnwritableCharacterRefusal(text);
        case SettingCheck::Text:
            return {};
    }
    return {};
}

std::string SettingUnusableNow(long item, const std::string& text) {
    switch (modIniVarsQuorvan::SettingCheckOf(item)) {
        case SettingCheck::File:
        case SettingCheck::Folder:
        case SettingCheck::BaseFolder:
            if (text.empty()) return {};
            return pathUnreachable(settingPath(item, text).full);
        case SettingCheck::Handler: {
            // Another text than "" names a template of the error-handlers
            // folder that a builder can write; the default stands even when
            // its template is gone, as nothing better can. Before the code
            // folders are made (a first start) there is nothing yet to tell
            // a name by.
            if (text.empty() || !FolderPathRefusal(modCodeFolders::ErrorHandlersFolder()).empty()) return {};
            const std::string why = ErrorHandlerRefusal(text);
            if (why.empty() || vb::textEquals(text, modIniVarsQuorvan::settingDefaultText(static_cast<int>(item))))
                return {};
            return why;
        }
        default:
            return {};
    }
}

std::string TypePrefixLineRefusal(const std::string& type, const std::string& prefixes) {
    if (vb::Trim(type).empty()) return "no type before \"=\".";
    const auto pieces = vb::Split(prefixes, ",");
    for (std::size_t i = 0; i < pieces.size() && i < kTypePrefixesRead; ++i)
        if (std::string why = PrefixRefusal(vb::Trim(pieces[i])); !why.empty()) return why;
    return {};
}

bool SettingReadAtStart(long item, const std::string& text) {
    return text == modIniVarsQuorvan::storedText(static_cast<int>(item));
}

bool TypePrefixLineReadAtStart(const std::string& type, const std::string& prefixes) {
    // Stored, a line keeps the text between its first and second "=": that
    // is the part compared, as it is the part checked.
    const auto stored = [](const std::string& text) { return vb::Trim(text.substr(0, text.find('='))); };
    const std::string name = vb::Trim(type);
    const std::string kept = stored(prefixes);
    for (const auto& [readName, readValue] : prefixGlobals().typePrefixLinesRead)
        if (vb::Trim(readName) == name && stored(readValue) == kept) return true;
    return false;
}

std::string SettingStoreRefusal(long item, const std::string& text) {
    // What the session read and took, kept in the file, or went without (a
    // default file replaced by a folder since: the session said so as it
    // started) is stored again as it is: it is never a reason to refuse the
    // user's other changes. Only a text typed anew is checked.
    if (SettingReadAtStart(item, text)) return {};
    if (std::string why = SettingRefusal(item, text); !why.empty()) return why;
    return SettingUnusableNow(item, text);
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
