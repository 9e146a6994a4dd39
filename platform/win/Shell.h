#pragma once
// Shell functions: ShellExecuteA (recorded on the Machine, never run) and the
// folder browser SHBrowseForFolderA with SHGetPathFromIDListA, answered by the
// user at the keyboard (platform::currentUser().folderDialog).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/WindowManager.h"

namespace win {

using HINSTANCE = std::intptr_t;
using PIDLIST_ABSOLUTE = std::intptr_t;  // an item list handle; 0 is none

constexpr UINT MAX_PATH = 260;

// ---- ShellExecuteA ----------------------------------------------------------------
// What the product asked the shell to open. The stand-in never starts
// anything: tests read the list, and vbehost may pass a call on when told to.
struct ShellExecuteCall {
    HWND hwnd = 0;
    std::string verb;  // "" for a null verb: the file's default action
    std::string file;
    std::string parameters;
    std::string directory;
    int showCommand = 0;
    HINSTANCE result = 0;
};

constexpr HINSTANCE SE_ERR_FNF = 2;  // file not found
constexpr HINSTANCE SE_ERR_PNF = 3;  // path not found
constexpr HINSTANCE SE_ERR_NOASSOC = 31;

// Returns 42 (a value above 32 is success) for a document or address; a
// local file or folder that does not exist gives SE_ERR_FNF, an empty file
// SE_ERR_FNF. Every call is recorded with its result.
HINSTANCE ShellExecuteA(HWND hwnd, const char* verb, const char* file, const char* parameters, const char* directory,
                        int showCommand);
// The calls recorded on the current Machine, oldest first.
std::vector<ShellExecuteCall>& shellExecuteCalls();
// Called after each successful call is recorded (vbehost); empty by default.
void setShellExecuteObserver(std::function<void(const ShellExecuteCall&)> observer);

// ---- the folder browser ------------------------------------------------------------
// The callback, VB's AddressOf BrowseCallbackProc: (dialog window, message,
// lParam of the message, the lParam of BROWSEINFOA). It gets BFFM_INITIALIZED
// before the user acts and may send the dialog BFFM_SETSELECTIONA (wParam 1,
// lParam a path) to choose the folder the dialog starts on.
using BFFCALLBACK = std::function<int(HWND hwnd, UINT msg, LPARAM lParam, LPARAM data)>;

constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_DONTGOBELOWDOMAIN = 0x0002;
constexpr UINT BIF_STATUSTEXT = 0x0004;
constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;

struct BROWSEINFOA {
    HWND hwndOwner = 0;
    PIDLIST_ABSOLUTE pidlRoot = 0;
    char* pszDisplayName = nullptr;  // MAX_PATH bytes, as Windows assumes
    const char* lpszTitle = nullptr;
    UINT ulFlags = 0;
    BFFCALLBACK lpfn;
    LPARAM lParam = 0;
    int iImage = 0;
};

// Shows the folder browser (a dialog window of class "#32770" while it is up)
// and returns an item list for the chosen folder, 0 on Cancel. With
// BIF_RETURNONLYFSDIRS only an existing folder of the drives is a choice: the
// browser goes on asking the user until one is chosen or the user cancels.
PIDLIST_ABSOLUTE SHBrowseForFolderA(BROWSEINFOA* bi);
// The folder path of an item list into path, which Windows assumes holds
// MAX_PATH bytes: a path that does not fit, or an unknown list, gives 0 and
// an empty text.
BOOL SHGetPathFromIDListA(PIDLIST_ABSOLUTE pidl, char* path);
// Frees an item list (anything else is ignored).
void CoTaskMemFree(PIDLIST_ABSOLUTE pv);

}  // namespace win
