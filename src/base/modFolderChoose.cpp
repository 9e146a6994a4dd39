#include "src/base/modFolderChoose.h"

#include "platform/core/Machine.h"
#include "platform/core/ScopeGuard.h"
#include "platform/vb/ErrorTrap.h"
#include "src/base/basErrHandler.h"

namespace quorvix::modFolderChoose {

namespace {

// The start folder, NUL-ended, from BrowseForFolder to its callback. One
// browser is up at a time (it is modal), so one text serves.
struct FolderChooseState {
    std::string startFolder;
};

std::string& startFolderKept() {
    return platform::Machine::current().state<FolderChooseState>().startFolder;
}

}  // namespace

int BrowseCallbackProc(win::HWND hwnd, win::UINT msg, win::LPARAM, win::LPARAM) {
    vb::trapSilent([&] {
        if (msg != win::BFFM_INITIALIZED) return;
        // wParam 1: the long parameter is a path, not an item list.
        win::SendMessageA(hwnd, win::BFFM_SETSELECTIONA, 1, reinterpret_cast<win::LPARAM>(startFolderKept().c_str()));
    });
    return 0;
}

std::string BrowseForFolder(const std::string& title, const std::string& startFolder, win::HWND owner) {
    std::string chosen;
    vb::trapReport("modFolderChoose.BrowseForFolder", basErrHandler::reporter(), [&] {
        startFolderKept() = startFolder + '\0';
        win::BROWSEINFOA bi;
        bi.hwndOwner = owner;
        bi.pidlRoot = 0;  // the desktop
        bi.lpszTitle = title.c_str();
        bi.ulFlags = win::BIF_RETURNONLYFSDIRS;
        bi.lpfn = BrowseCallbackProc;
        bi.lParam = 0;
        const win::PIDLIST_ABSOLUTE pidl = win::SHBrowseForFolderA(&bi);
        if (!pidl) return;
        platform::ScopeGuard release([pidl] { win::CoTaskMemFree(pidl); });
        std::string path(512, ' ');
        win::SHGetPathFromIDListA(pidl, path.data());
        chosen = path.substr(0, path.find('\0'));
    });
    return chosen;
}

}  // namespace quorvix::modFolderChoose
