#pragma once
// The common Open and Save As dialogs, GetOpenFileNameA and GetSaveFileNameA,
// answered by the user at the keyboard (platform::currentUser().fileDialog).
// The record is Windows' OPENFILENAMEA with the same fields and rules: the
// filter is NUL-separated description and pattern pairs ending with a further
// NUL; the caller's lpstrFile buffer (nMaxFile bytes) holds the initial file
// name and receives the choice.

#include <cstdint>
#include <string>

#include "platform/win/WindowManager.h"

namespace win {

using WORD = std::uint16_t;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_LONGNAMES = 0x00200000;

constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

struct OPENFILENAMEA {
    DWORD lStructSize = 76;
    HWND hwndOwner = 0;
    HINSTANCE hInstance = 0;
    const char* lpstrFilter = nullptr;
    char* lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0;
    char* lpstrFile = nullptr;
    DWORD nMaxFile = 0;
    char* lpstrFileTitle = nullptr;
    DWORD nMaxFileTitle = 0;
    const char* lpstrInitialDir = nullptr;
    const char* lpstrTitle = nullptr;
    DWORD Flags = 0;
    WORD nFileOffset = 0;
    WORD nFileExtension = 0;
    const char* lpstrDefExt = nullptr;
    LPARAM lCustData = 0;
    void* lpfnHook = nullptr;
    const char* lpTemplateName = nullptr;
};

// Nonzero when the user chose; 0 on Cancel (CommDlgExtendedError 0) or
// failure. One file: its full path and NUL in lpstrFile, nFileOffset at its
// name, nFileExtension after its last dot (at the NUL when it has none), its
// name in lpstrFileTitle. Several files with OFN_ALLOWMULTISELECT and
// OFN_EXPLORER: "folder\0name1\0name2\0\0" (a file from another folder by its
// full path) and an empty lpstrFileTitle; without OFN_EXPLORER the names are
// separated by spaces. When the result does not fit in nMaxFile the call
// fails with FNERR_BUFFERTOOSMALL and the first two bytes of lpstrFile hold
// the size needed. Save As adds lpstrDefExt to a name without an extension
// and, as Windows' dialog does, stays open for another choice (the user is
// asked again) when the name's folder is not there ("<path>\nPath does not
// exist.\nCheck the path and try again.", OK), when it names a folder, or,
// with OFN_OVERWRITEPROMPT, when the file is there and the user answers No
// to "<name> already exists.\nDo you want to replace it?" (title "Confirm
// Save As", Yes and No). A file that is there comes back spelt as on disk.
BOOL GetOpenFileNameA(OPENFILENAMEA* ofn);
// Windows' question before a file that is there is replaced, as Save As asks
// it: "<name> already exists.\nDo you want to replace it?" (title "Confirm
// Save As", Yes and No). true when the user answers Yes. why: a sentence
// the caller adds before the question ("" for none).
bool replaceConfirmed(const std::string& name, const std::string& why = "");
BOOL GetSaveFileNameA(OPENFILENAMEA* ofn);
DWORD CommDlgExtendedError();

}  // namespace win
