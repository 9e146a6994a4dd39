#pragma once
// modFolderChoose: the system's folder browser (SHBrowseForFolderA) opened on
// a folder of the caller's choosing. Only file-system folders can be chosen.

#include <string>

#include "platform/win/Shell.h"

namespace quorvix::modFolderChoose {

// The chosen folder's full path, or "" when the user cancelled. The browser
// opens with startFolder selected. Callers without a title or an owner window
// pass "" and 0. A failure is reported ("modFolderChoose.BrowseForFolder")
// and gives "".
std::string BrowseForFolder(const std::string& title, const std::string& startFolder, win::HWND owner);

// The browser's callback: on BFFM_INITIALIZED it selects the start folder
// kept by BrowseForFolder. Its own errors are ignored; it returns 0.
int BrowseCallbackProc(win::HWND hwnd, win::UINT msg, win::LPARAM lParam, win::LPARAM data);

}  // namespace quorvix::modFolderChoose
