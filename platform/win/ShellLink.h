#pragma once
// Windows' shell link files (".lnk"), the binary format Windows writes and
// reads for a shortcut: a 76-byte header, an optional item ID list, the
// link information (the target's volume and local path), then the counted
// strings (description, relative path, working folder, arguments, icon) and
// the extra data blocks.
//
// Reading is liblnk's; writing is ours, since liblnk only reads: a header,
// the link information with the target's local path (in the ANSI code page
// and, where a character is beyond it, in UTF-16 as well) and the strings
// in UTF-16, which every Windows since 2000 reads. A target that is no full
// path of a drive ("..\Trim.bas", "\\server\share\x.bas") is written as the
// relative path, as Windows keeps a link it cannot place on a volume.

#include <optional>
#include <string>
#include <string_view>

namespace win {

struct ShellLinkData {
    std::string targetPath;
    std::string arguments;
    std::string workingDirectory;
    std::string description;
    std::string iconLocation = ",0";  // "path,index", as WScript shows it
    int windowStyle = 1;              // SW_SHOWNORMAL
    std::string hotkey;               // "Ctrl+Alt+F", "" for none

    bool operator==(const ShellLinkData&) const = default;
};

// Whether the bytes start as a shell link does (header size and class ID).
bool looksLikeShellLink(std::string_view bytes);
// The link's properties; nullopt when liblnk does not take the bytes for a
// shell link. The target is the local path (base path and suffix), else the
// network path, else the relative path as stored.
std::optional<ShellLinkData> readShellLink(std::string_view bytes);
// The file's bytes; nullopt when a string is longer than the format can hold
// (65,535 UTF-16 units). Text stops at a NUL, as Windows' strings do.
std::optional<std::string> writeShellLink(const ShellLinkData& link);

// The hot key word of the header (low byte a virtual key, high byte
// HOTKEYF_SHIFT 1, HOTKEYF_CONTROL 2, HOTKEYF_ALT 4) as WScript shows it,
// and back; a key outside letters, digits and F1-F24 is none ("", 0).
std::string hotkeyText(unsigned value);
unsigned hotkeyValue(std::string_view text);

}  // namespace win
