#include "platform/win/System.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/core/Machine.h"
#include "platform/vb/Error.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Strings.h"
#include "platform/win/FileCheck.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Registry.h"
#include "platform/win/Shell.h"
#include "platform/win/TextBuffer.h"

namespace win {

namespace {

struct LastError {
    DWORD code = 0;
};

namespace fs = std::filesystem;

// Makes a Windows folder (and those above it) on the Machine's drive, by
// the rule every folder the session makes meets: one a link takes off the
// drives is refused (76 naming it), and nothing is made or changed there.
void ensureFolder(const std::string& winPath, bool privateToOwner) {
    auto p = platform::Machine::current().resolve(winPath);
    if (!p) return;
    // One a link takes off the drives raises (76 naming it) before anything
    // is made; one that could not be made (a file in its place) is the
    // caller's to find.
    vb::checkFileToWrite(*p, false);
    vb::trapSilent([&] { vb::makeFolders(*p, privateToOwner); });
}

// Windows' contract for the folder functions.
DWORD folderOut(const std::string& path, char* buffer, DWORD size) {
    if (!buffer || size < path.size() + 1) return static_cast<DWORD>(path.size() + 1);
    text::copyOut(path, buffer, static_cast<long>(size));
    return static_cast<DWORD>(path.size());
}

// Numbers handed out so far in this session: two calls in the same
// millisecond start from different numbers.
struct TempNames {
    UINT calls = 0;
};

// The Windows path of a folder as the Machine's drive sees it: a relative path
// is taken from the current folder, as Windows takes it.
std::optional<fs::path> folderOnDisk(const std::string& winPath) {
    std::string p = winPath.empty() ? std::string(".") : winPath;
    const bool absolute = (p.size() >= 3 && p[1] == ':' && (p[2] == '\\' || p[2] == '/')) || p[0] == '\\';
    if (!absolute) p = vb::CurDir() + "\\" + p;
    return platform::Machine::current().resolve(p);
}

}  // namespace

DWORD GetTickCount() {
    return static_cast<DWORD>(static_cast<std::uint64_t>(platform::Machine::current().clockMs()));
}

void Sleep(DWORD ms) {
    platform::Machine::current().advance(ms);
}

DWORD GetLastError() {
    return platform::Machine::current().state<LastError>().code;
}
void SetLastError(DWORD code) {
    platform::Machine::current().state<LastError>().code = code;
}

std::string windowsFolder() {
    ensureFolder("C:\\Windows", false);
    return "C:\\Windows";
}

std::string systemFolder() {
    ensureFolder("C:\\Windows\\System32", false);
    return "C:\\Windows\\System32";
}

std::string tempFolder() {
    ensureFolder("C:\\Users\\User\\AppData\\Local\\Temp", true);
    return "C:\\Users\\User\\AppData\\Local\\Temp\\";
}

DWORD GetTempPathA(DWORD bufferLength, char* buffer) {
    return folderOut(tempFolder(), buffer, bufferLength);
}
UINT GetSystemDirectoryA(char* buffer, UINT size) {
    return folderOut(systemFolder(), buffer, size);
}
UINT GetWindowsDirectoryA(char* buffer, UINT size) {
    return folderOut(windowsFolder(), buffer, size);
}

UINT GetTempFileNameA(const std::string& pathName, const std::string& prefixString, UINT unique, char* tempFileName) {
    if (pathName.size() > MAX_PATH - 14) {
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return 0;
    }
    std::string folder = pathName;
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    const std::string prefix = vb::Left(prefixString, 3);
    if (prefix.find_first_of("\\/:*?\"<>|") != std::string::npos) {
        // The prefix is part of one file name: it may not lead elsewhere.
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    auto nameOf = [&](UINT n) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%X", n & 0xFFFFu);
        return folder + prefix + hex + ".tmp";
    };
    if (unique != 0) {
        // A caller-chosen number: the name only, nothing is made or checked.
        text::copyOut(nameOf(unique), tempFileName, MAX_PATH);
        return unique & 0xFFFFu;
    }

    auto disk = folderOnDisk(pathName);
    std::error_code ec;
    if (!disk || !fs::is_directory(*disk, ec)) {
        SetLastError(ERROR_DIRECTORY);
        return 0;
    }
    auto& names = platform::Machine::current().state<TempNames>();
    const UINT start = static_cast<UINT>(platform::Machine::current().clockMs()) + static_cast<UINT>(::getpid()) +
                       7919u * names.calls++;
    for (UINT i = 0; i < 0x10000u; ++i) {
        const UINT n = (start + i) & 0xFFFFu;
        if (n == 0) continue;
        const std::string name = nameOf(n);
        const fs::path file = *disk / (name.substr(folder.size()));
        // O_EXCL: the name is ours only when this call made the file; one
        // that exists (made by anybody, even a moment ago) is passed over.
        // A folder a link takes off the drives is written nothing.
        try {
            if (vb::createFileAnew(file)) {
                text::copyOut(name, tempFileName, MAX_PATH);
                return n;
            }
        } catch (const vb::Error& e) {
            SetLastError(e.Number() == 76 ? ERROR_PATH_NOT_FOUND : static_cast<DWORD>(ERROR_ACCESS_DENIED));
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

BOOL PathFileExistsA(const std::string& path) {
    if (path.empty()) return 0;
    try {
        // GetAttr resolves the path as VB does and raises 53 when it is missing.
        vb::GetAttr(path);
        return 1;
    } catch (const vb::Error&) {
        return 0;
    }
}

BOOL IsCharAlphaA(int ch) {
    const unsigned c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return 1;
    switch (c) {
        case 0x83:  // ƒ
        case 0x8A:  // Š
        case 0x8C:  // Œ
        case 0x8E:  // Ž
        case 0x9A:  // š
        case 0x9C:  // œ
        case 0x9E:  // ž
        case 0x9F:  // Ÿ
        case 0xAA:  // ª
        case 0xB5:  // µ
        case 0xBA:  // º
            return 1;
        default:
            break;
    }
    // À..ÿ without × (0xD7) and ÷ (0xF7).
    return c >= 0xC0 && c != 0xD7 && c != 0xF7 ? 1 : 0;
}

BOOL IsCharAlphaNumericA(int ch) {
    const unsigned c = static_cast<unsigned char>(ch);
    return (c >= '0' && c <= '9') || IsCharAlphaA(ch) ? 1 : 0;
}

}  // namespace win
