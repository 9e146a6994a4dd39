#include "platform/win/Shell.h"

#include <filesystem>
#include <map>

#include "platform/core/Machine.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/User.h"
#include "platform/win/System.h"
#include "platform/win/TextBuffer.h"

namespace win {

namespace {

struct ShellState {
    std::vector<ShellExecuteCall> calls;
    std::function<void(const ShellExecuteCall&)> observer;
    std::map<PIDLIST_ABSOLUTE, std::string> pidls;
    PIDLIST_ABSOLUTE nextPidl = 0x2000;
};

ShellState& shell() {
    return platform::Machine::current().state<ShellState>();
}

// An address or a document the shell would hand to its program: only local
// paths can be checked here.
bool isAddress(const std::string& s) {
    auto colon = s.find(':');
    return colon != std::string::npos && colon > 1;  // "http:", "mailto:", not "C:"
}

}  // namespace

HINSTANCE ShellExecuteA(HWND hwnd, const char* verb, const char* file, const char* parameters, const char* directory,
                        int showCommand) {
    ShellExecuteCall call{hwnd,
                          text::fromBuffer(verb),
                          text::fromBuffer(file),
                          text::fromBuffer(parameters),
                          text::fromBuffer(directory),
                          showCommand,
                          42};
    if (call.file.empty()) {
        call.result = SE_ERR_FNF;
    } else if (!isAddress(call.file)) {
        std::string path = call.file;
        const bool full = (path.size() >= 2 && path[1] == ':') || path[0] == '\\' || path[0] == '/';
        if (!full && !call.directory.empty()) path = call.directory + "\\" + path;
        if (!PathFileExistsA(path)) call.result = SE_ERR_FNF;
    }
    auto& st = shell();
    st.calls.push_back(call);
    if (call.result > 32 && st.observer) st.observer(call);
    return call.result;
}

std::vector<ShellExecuteCall>& shellExecuteCalls() {
    return shell().calls;
}

void setShellExecuteObserver(std::function<void(const ShellExecuteCall&)> observer) {
    shell().observer = std::move(observer);
}

PIDLIST_ABSOLUTE SHBrowseForFolderA(BROWSEINFOA* bi) {
    if (!bi) return 0;
    auto& wm = windowManager();
    // The dialog is a real window while it is up, so the callback can talk to it.
    std::string startPath;
    HWND dlg = 0;
    dlg = wm.create(
        "#32770", "Browse For Folder", 0,
        [&startPath, &dlg](UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (msg == BFFM_SETSELECTIONA) {
                // wParam TRUE: lParam is a path; FALSE would be an item list.
                if (wParam) {
                    startPath = text::fromBuffer(reinterpret_cast<const char*>(lParam));
                } else {
                    auto& pidls = shell().pidls;
                    auto it = pidls.find(static_cast<PIDLIST_ABSOLUTE>(lParam));
                    if (it != pidls.end()) startPath = it->second;
                }
                return 0;
            }
            if (msg == BFFM_SETSTATUSTEXTA || msg == BFFM_ENABLEOK) return 0;
            return DefWindowProcA(dlg, msg, wParam, lParam);
        },
        bi->hwndOwner);
    wm.setVisible(dlg, true);
    std::optional<std::string> chosen;
    {
        platform::ScopeGuard closed([&] { wm.destroy(dlg); });
        if (bi->lpfn) bi->lpfn(dlg, BFFM_INITIALIZED, 0, bi->lParam);
        platform::FolderDialogRequest request;
        request.title = text::fromBuffer(bi->lpszTitle);
        request.initialPath = startPath;
        // With BIF_RETURNONLYFSDIRS the OK button stays disabled on anything
        // but a folder of the file system: a file, or a folder that is not
        // there, is no choice, and the browser waits for another.
        for (;;) {
            chosen = platform::currentUser().folderDialog(request);
            if (!chosen || chosen->empty() || !(bi->ulFlags & BIF_RETURNONLYFSDIRS)) break;
            std::error_code ec;
            const auto onDisk = platform::Machine::current().resolve(*chosen);
            if (onDisk && std::filesystem::is_directory(*onDisk, ec)) break;
        }
    }
    if (!chosen || chosen->empty()) return 0;
    std::string path = *chosen;
    // A folder's path has no trailing backslash, except a drive's root.
    while (path.size() > 3 && path.back() == '\\') path.pop_back();
    if (bi->pszDisplayName) {
        auto pos = path.find_last_of('\\');
        std::string display = path.size() <= 3 ? path : path.substr(pos == std::string::npos ? 0 : pos + 1);
        text::copyOut(display, bi->pszDisplayName, MAX_PATH);
    }
    auto& st = shell();
    PIDLIST_ABSOLUTE id = st.nextPidl;
    st.nextPidl += 8;
    st.pidls[id] = path;
    return id;
}

BOOL SHGetPathFromIDListA(PIDLIST_ABSOLUTE pidl, char* path) {
    if (!path) return 0;
    auto& pidls = shell().pidls;
    auto it = pidls.find(pidl);
    if (it == pidls.end() || it->second.size() + 1 > MAX_PATH) {
        path[0] = '\0';
        return 0;
    }
    text::copyOut(it->second, path, MAX_PATH);
    return 1;
}

void CoTaskMemFree(PIDLIST_ABSOLUTE pv) {
    if (auto* m = platform::Machine::tryCurrent()) m->state<ShellState>().pidls.erase(pv);
}

}  // namespace win
