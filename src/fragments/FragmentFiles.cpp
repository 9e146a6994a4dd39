#include "src/fragments/FragmentFiles.h"

#include <unordered_set>

#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Strings.h"
#include "platform/win/WshShell.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/clsFolder.h"
#include "src/base/modCodeFolders.h"

namespace quorvix::FragmentFiles {

namespace {

std::string fileNamePart(const std::string& path) {
    const long slash = vb::InStrRev(path, "\\");
    return slash > 0 ? path.substr(static_cast<size_t>(slash)) : path;
}

bool endsWithText(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && vb::LCase(s.substr(s.size() - tail.size())) == vb::LCase(tail);
}

}  // namespace

void CreateShortCut(const std::string& target, const std::string& folder, bool& done) {
    done = false;
    vb::trapReport("frmFragments.CreateShortCut", basErrHandler::reporter(), [&] {
        if (!basGlobal::FileExists(target) || !clsFolder::FolderExists(folder)) return;
        const std::string link = basGlobal::PathWithBackslash(folder) + fileNamePart(target) + ".lnk";
        win::WshShell shell;
        auto shortcut = shell.CreateShortcut(link);
        shortcut->TargetPath(target);
        shortcut->Save();
        done = true;
    });
}

std::string ShortCutTargetPath(const std::string& linkPath) {
    std::string target;
    const bool ok = vb::trapReport("frmFragments.ShortCutTargetPath", basErrHandler::reporter(), [&] {
        if (!basGlobal::FileExists(linkPath)) return;
        win::WshShell shell;
        auto shortcut = shell.CreateShortcut(linkPath);
        target = shortcut->TargetPath();
        const std::string root = modCodeFolders::FragmentsFolder();
        // A plain prefix test: a target below "...\FragmentsOld" counts as
        // inside the library and is left alone.
        if (vb::LCase(target.substr(0, root.size())) == vb::LCase(root)) return;
        bool done = false;
        FragmentsPathReroot(target, done);
        if (done) {
            shortcut->TargetPath(target);
            shortcut->Save();
        }
    });
    return ok ? target : std::string();
}

std::string ShortCutFragmentPath(const std::string& linkPath) {
    // Windows follows no more links than this either; the set of the links
    // passed finds a chain that comes back sooner.
    constexpr int kMaxLinks = 32;
    std::unordered_set<std::string, vb::TextHash, vb::TextEqual> passed;
    std::string path = linkPath;
    for (int i = 0; i < kMaxLinks; ++i) {
        if (!passed.insert(path).second) return {};
        path = ShortCutTargetPath(path);
        if (path.empty() || !basGlobal::FileExists(path)) return {};
        if (!IsShortcutName(path)) return path;
    }
    return {};
}

void FragmentsPathReroot(std::string& path, bool& done) {
    done = false;
    std::string result;
    const bool ok = vb::trapSilent([&] {
        const std::string marker = "\\Fragments\\";
        const long at = vb::InStrRev(path, marker, -1, vb::vbTextCompare);
        if (at <= 0) return;
        result = basGlobal::PathWithBackslash(modCodeFolders::FragmentsFolder()) +
                 path.substr(static_cast<size_t>(at - 1) + marker.size());
        done = true;
    });
    if (ok && done)
        path = result;
    else
        done = false;
}

bool IsShortcutName(const std::string& fileNameWithExtension) {
    return endsWithText(fileNameWithExtension, ".lnk");
}

std::string ListName(const std::string& fileNameWithExtension) {
    std::string name = fileNameWithExtension;
    if (IsShortcutName(name)) {
        name.resize(name.size() - 4);
        if (endsWithText(name, ".bas")) name.resize(name.size() - 4);
        return name;
    }
    const long dot = vb::InStrRev(name, ".");
    return dot > 0 ? name.substr(0, static_cast<size_t>(dot - 1)) : name;
}

void UnreadableSay(const std::string& listName, long errorNumber, const std::string& title) {
    vb::MsgBox("The fragment \"" + listName + "\" cannot be read (" + vb::standardErrorText(errorNumber) +
                   "). Check that its file is there and that you may read it.",
               vb::vbExclamation | vb::vbOKOnly, title);
}

}  // namespace quorvix::FragmentFiles
