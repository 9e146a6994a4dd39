#pragma once
// A shell link (".lnk") as Windows writes one, for tests that read shortcut
// files a user made on Windows: built byte by byte from the documented
// layout, apart from the product's own writer.

#include <cstdint>
#include <string>

namespace qvtest {

// Little-endian bytes, as a shell link holds its numbers.
inline std::string le(std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

inline std::string utf16(const std::string& ascii) {
    std::string out;
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
}

inline std::string counted(const std::string& ascii) {
    return le(static_cast<std::uint32_t>(ascii.size()), 2) + utf16(ascii);
}

// A shortcut laid out as Windows' shell writes one for a file on a drive: the
// header with times, size and attributes, the item ID list (the computer,
// the drive, the folder, the file), the link information (volume with its
// label and serial number, the local base path in ANSI, an empty suffix),
// the relative path and working folder in UTF-16, and a tracker block.
inline std::string windowsShortcut(const std::string& target, const std::string& workingDirectory) {
    const std::string clsid("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);
    std::string header = le(0x4C, 4) + clsid;
    header += le(0x1 | 0x2 | 0x8 | 0x10 | 0x80, 4);  // IDList, LinkInfo, relative path, working dir, Unicode
    header += le(0x20, 4);                           // archive
    const std::string time = le(0xD53E8000, 4) + le(0x01D2A3B4, 4);
    header += time + time + time;
    header += le(1234, 4) + le(0, 4) + le(1, 4) + le(0, 2) + std::string(10, '\0');

    const auto item = [](const std::string& body) { return le(static_cast<std::uint32_t>(body.size() + 2), 2) + body; };
    std::string ids =
        item("\x1F\x50" + std::string("\xE0\x4F\xD0\x20\xEA\x3A\x69\x10\xA2\xD8\x08\x00\x2B\x30\x30\x9D", 16));
    ids += item("\x2F" + target.substr(0, 3) + std::string(19, '\0'));
    ids += item(std::string("\x31\x00", 2) + le(0, 4) + le(0, 4) + le(0x10, 2) + "Team" + std::string(2, '\0'));
    ids += item(std::string("\x32\x00", 2) + le(1234, 4) + le(0, 4) + le(0x20, 2) + "Other.bas" + std::string(1, '\0'));
    ids += le(0, 2);
    const std::string idList = le(static_cast<std::uint32_t>(ids.size()), 2) + ids;

    const std::string label = "Data";
    const std::string volume = le(static_cast<std::uint32_t>(16 + label.size() + 1), 4) + le(3, 4) + le(0x1C2B3A49, 4) +
                               le(0x10, 4) + label + std::string(1, '\0');
    const std::string& base = target;
    const std::uint32_t volumeAt = 0x1C, baseAt = volumeAt + static_cast<std::uint32_t>(volume.size());
    const std::uint32_t suffixAt = baseAt + static_cast<std::uint32_t>(base.size() + 1);
    std::string info = le(0x1C, 4) + le(0x1, 4) + le(volumeAt, 4) + le(baseAt, 4) + le(0, 4) + le(suffixAt, 4) +
                       volume + base + std::string(1, '\0') + std::string(1, '\0');
    info = le(static_cast<std::uint32_t>(info.size() + 4), 4) + info;

    const std::string strings = counted(".\\" + target.substr(target.rfind('\\') + 1)) + counted(workingDirectory);
    const std::string tracker = le(0x60, 4) + le(0xA0000003, 4) + le(0x58, 4) + le(0, 4) + "teampc" +
                                std::string(10, '\0') + std::string(64, '\x5A');
    return header + idList + info + strings + tracker + le(0, 4);
}

}  // namespace qvtest
