#include "src/base/modCodeFolders.h"

#include "platform/core/ScopeGuard.h"
#include "platform/vb/App.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Like.h"
#include "platform/vb/Strings.h"
#include "platform/win/FileSystem.h"
#include "platform/win/System.h"
#include "src/base/DefaultFiles.h"
#include "src/base/basGlobal.h"
#include "src/base/modIniVarsQuorvan.h"

namespace quorvix::modCodeFolders {

namespace {

const char* const kTokens[] = {"<root>",    "<code>",      "<library>",      "<fragments>",
                               "<classes>", "<templates>", "<errorhandlers>"};
constexpr int kTokenCount = 7;

using modIniVarsQuorvan::settingText;

bool isAbsolute(const std::string& path) {
    return vb::Like(path, "?:\\*") || vb::Like(path, "\\\\*\\*");
}

constexpr int kBaseFolder = 57;
constexpr int kLibraryFolder = 56;
constexpr int kPrefixStandardsFile = 55;
constexpr int kModuleHeaderFile = 54;
constexpr int kProcedureHeaderFile = 53;
constexpr int kCollectionClassTemplate = 52;
constexpr int kErrorHandleFile = 51;

// A file or folder setting made full: relative ones lie below the add-in's folder.
std::string resolvedSetting(int n) {
    return SettingPathFull(n, settingText(n));
}

}  // namespace

std::string SettingPathFull(long item, const std::string& text) {
    if (isAbsolute(text)) return text;
    return item == kBaseFolder ? PathCombine({AppFolder(), text}) : PathResolve(text, "");
}

std::string AppFolder() {
    return vb::App().Path;
}

std::string CodeFolder() {
    return resolvedSetting(kBaseFolder);
}

std::string LibraryFolder() {
    // The token "<library>" stands for this very folder, so the setting that
    // names the folder cannot use it: expanding it would ask for the folder
    // being worked out, over and over, until the stack gives out. Inside the
    // setting the token is kept as written (a folder that does not exist,
    // so the code library is simply found empty).
    static bool resolving = false;
    if (resolving) return "<library>";
    resolving = true;
    platform::ScopeGuard done([] { resolving = false; });
    return resolvedSetting(kLibraryFolder);
}
std::string FragmentsFolder() {
    return PathCombine({CodeFolder(), "Fragments"});
}
std::string ClassesFolder() {
    return PathCombine({CodeFolder(), "Classes"});
}
std::string TemplatesFolder() {
    return PathCombine({CodeFolder(), "Templates"});
}
std::string ErrorHandlersFolder() {
    return PathCombine({FragmentsFolder(), "ErrorHandlers"});
}

std::string PrefixStandardsFile() {
    return resolvedSetting(kPrefixStandardsFile);
}
bool PrefixStandardsFileGiven() {
    return !vb::Trim(settingText(kPrefixStandardsFile)).empty();
}
std::string ModuleHeaderFile() {
    return resolvedSetting(kModuleHeaderFile);
}
std::string ProcedureHeaderFile() {
    return resolvedSetting(kProcedureHeaderFile);
}
std::string ErrorHandleFile() {
    return resolvedSetting(kErrorHandleFile);
}
std::string CollectionClassTemplateFile() {
    return resolvedSetting(kCollectionClassTemplate);
}

vb::Variant FolderTokens() {
    std::vector<vb::Variant> items;
    for (auto* t : kTokens) items.emplace_back(std::string(t));
    return vb::MakeArray(std::move(items));
}

std::string FolderTokenPath(int index) {
    switch (index) {
        case 0:
            return AppFolder();
        case 1:
            return CodeFolder();
        case 2:
            return LibraryFolder();
        case 3:
            return FragmentsFolder();
        case 4:
            return ClassesFolder();
        case 5:
            return TemplatesFolder();
        case 6:
            return ErrorHandlersFolder();
        default:
            return "";
    }
}

std::string PathBackslashEnsure(const std::string& path) {
    if (path.empty() || path.back() == '\\') return path;
    return path + "\\";
}

std::string PathCombine(const std::vector<std::string>& parts) {
    if (parts.empty()) return "";
    std::string result = PathBackslashEnsure(parts[0]);
    for (size_t i = 1; i < parts.size(); ++i) {
        result = PathBackslashEnsure(result);
        std::string part = parts[i];
        size_t lead = part.find_first_not_of('\\');
        result += lead == std::string::npos ? std::string() : part.substr(lead);
    }
    return result;
}

std::string PathTokensExpand(const std::string& path) {
    std::string result = path;
    for (int i = 0; i < kTokenCount; ++i) {
        std::string token = kTokens[i];
        size_t at = result.find(token);
        if (at == std::string::npos) continue;
        std::string before = result.substr(0, at);
        std::string after = result.substr(at + token.size());
        std::string folder = FolderTokenPath(i);
        if (before.empty() && folder.rfind("\\\\", 0) == 0) {
            // Joining an empty start with a share would strip its "\\".
            result = PathCombine({folder, after});
        } else {
            result = PathCombine({before, folder, after});
        }
    }
    return result;
}

std::string PathResolve(const std::string& path, const std::string& base) {
    std::string expanded = PathTokensExpand(path);
    std::string b = base.empty() ? AppFolder() : base;
    bool holdsBase = vb::InStr(expanded, b, vb::vbTextCompare) > 0;
    if (!holdsBase && !vb::Like(expanded, "\\\\*") && !vb::Like(expanded, "?:\\*")) return PathCombine({b, expanded});
    return expanded;
}

std::string PathFolderPart(const std::string& path) {
    size_t last = path.rfind('\\');
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string PathAppRelative(const std::string& path) {
    std::string app = AppFolder();
    if (!app.empty() && vb::StrComp(vb::Left(path, vb::Len(app)), app, vb::vbTextCompare) == 0)
        return vb::Mid(path, vb::Len(app) + 1);
    return path;
}

bool CodeFoldersCreate() {
    return vb::trapSilent([] {
        // The default library belongs to the install: it is written when the
        // base folder is made (a fresh install's first start, or a base
        // folder named anew), never at a later start, so that a file or
        // folder the user deleted or renamed in it stays deleted or renamed.
        const bool fresh = !win::PathFileExistsA(CodeFolder());
        for (const std::string& folder : {CodeFolder(), LibraryFolder(), FragmentsFolder(), ClassesFolder(),
                                          TemplatesFolder(), ErrorHandlersFolder()}) {
            if (!win::PathFileExistsA(folder)) vb::MkDir(folder);
        }
        if (fresh) DefaultFiles::DefaultFilesInstall();
    });
}

}  // namespace quorvix::modCodeFolders
