#include "platform/win/ShellLink.h"

#include <liblnk.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/ScopeGuard.h"
#include "platform/vb/Encoding.h"

namespace win {

namespace {

// The header's size and the link's class ID, 00021401-0000-0000-C000-000000000046.
constexpr std::uint32_t kHeaderSize = 0x4C;
constexpr std::array<unsigned char, 16> kLinkClsid = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                      0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

enum LinkFlags : std::uint32_t {
    HasLinkTargetIDList = 0x1,
    HasLinkInfo = 0x2,
    HasName = 0x4,
    HasRelativePath = 0x8,
    HasWorkingDir = 0x10,
    HasArguments = 0x20,
    HasIconLocation = 0x40,
    IsUnicode = 0x80,
};
constexpr std::uint32_t kFileAttributeArchive = 0x20;
constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x1;
constexpr std::uint32_t kDriveFixed = 3;
constexpr std::size_t kMaxCount = 0xFFFF;

void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void set32(std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string untilNul(const std::string& s) {
    return s.substr(0, s.find('\0'));
}

// "C:\..." (a drive letter, a colon and a backslash): a path of a volume.
bool isDrivePath(const std::string& p) {
    return p.size() >= 3 && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) && p[1] == ':' &&
           (p[2] == '\\' || p[2] == '/');
}

std::string linkInfo(const std::string& localPath) {
    bool ansiOnly = true;
    const std::string ansi = vb::toCp1252(localPath, &ansiOnly);
    // The five bytes code page 1252 leaves undefined are not read back alike
    // by every reader: a path holding one is written in UTF-16 as well.
    if (ansi.find_first_of(std::string_view("\x81\x8D\x8F\x90\x9D", 5)) != std::string::npos) ansiOnly = false;
    const std::uint32_t headerSize = ansiOnly ? 0x1C : 0x24;
    // The volume: a fixed drive with no serial number and an empty label.
    std::string volume;
    put32(volume, 0);  // size, set below
    put32(volume, kDriveFixed);
    put32(volume, 0);     // serial number
    put32(volume, 0x10);  // label offset
    volume += '\0';       // label
    set32(volume, 0, static_cast<std::uint32_t>(volume.size()));

    std::string out;
    put32(out, 0);  // size, set below
    put32(out, headerSize);
    put32(out, kVolumeIdAndLocalBasePath);
    const std::size_t volumeAt = headerSize;
    const std::size_t baseAt = volumeAt + volume.size();
    const std::size_t suffixAt = baseAt + ansi.size() + 1;
    put32(out, static_cast<std::uint32_t>(volumeAt));
    put32(out, static_cast<std::uint32_t>(baseAt));
    put32(out, 0);  // no network link
    put32(out, static_cast<std::uint32_t>(suffixAt));
    std::string wide;
    if (!ansiOnly) {
        wide = vb::toUtf16Le(localPath);
        const std::size_t wideBaseAt = suffixAt + 1;
        put32(out, static_cast<std::uint32_t>(wideBaseAt));
        put32(out, static_cast<std::uint32_t>(wideBaseAt + wide.size() + 2));
    }
    out += volume;
    out += ansi;
    out += '\0';
    out += '\0';  // empty common path suffix
    if (!ansiOnly) {
        out += wide;
        out += std::string(2, '\0');
        out += std::string(2, '\0');  // empty suffix, UTF-16
    }
    set32(out, 0, static_cast<std::uint32_t>(out.size()));
    return out;
}

// One counted UTF-16 string; false when it is too long.
bool putString(std::string& out, const std::string& utf8) {
    const std::string wide = vb::toUtf16Le(untilNul(utf8));
    if (wide.size() / 2 > kMaxCount) return false;
    put16(out, static_cast<std::uint32_t>(wide.size() / 2));
    out += wide;
    return true;
}

// A value liblnk hands out as UTF-16 (size in units, the last the NUL).
using SizeFn = int (*)(liblnk_file_t*, size_t*, liblnk_error_t**);
using ValueFn = int (*)(liblnk_file_t*, uint16_t*, size_t, liblnk_error_t**);

std::optional<std::string> stringOf(liblnk_file_t* file, SizeFn sizeFn, ValueFn valueFn) {
    liblnk_error_t* error = nullptr;
    size_t size = 0;
    if (sizeFn(file, &size, &error) != 1 || size == 0) {
        liblnk_error_free(&error);
        return std::nullopt;
    }
    std::vector<uint16_t> units(size);
    if (valueFn(file, units.data(), size, &error) != 1) {
        liblnk_error_free(&error);
        return std::nullopt;
    }
    std::string bytes;
    for (uint16_t u : units) {
        if (u == 0) break;
        put16(bytes, u);
    }
    return vb::fromUtf16Le(bytes);
}

const char* const kKeyModifiers[] = {"Shift", "Ctrl", "Alt"};  // HOTKEYF_ bits 1, 2, 4

// The little-endian number of `width` bytes at `at` (the caller keeps it within the bytes).
std::uint32_t littleEndianAt(std::string_view bytes, std::size_t at, int width) {
    std::uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

// Whether every part of a shell link whose size its bytes declare (the item
// ID list, the link information, the strings, each extra data block) ends
// within them: a size past the file's end is no link's, and the reader would
// otherwise take it at its word and ask for that much memory.
bool partsWithinBytes(std::string_view bytes) {
    const auto at = [&](std::size_t p, int width) { return littleEndianAt(bytes, p, width); };
    if (bytes.size() < kHeaderSize) return false;
    const std::uint32_t flags = at(0x14, 4);
    std::size_t p = kHeaderSize;
    const auto take = [&](std::size_t n) {
        if (n > bytes.size() - p) return false;
        p += n;
        return true;
    };
    if (flags & HasLinkTargetIDList) {
        if (!take(2)) return false;
        if (!take(at(p - 2, 2))) return false;
    }
    if (flags & HasLinkInfo) {
        if (bytes.size() - p < 4) return false;
        const std::uint32_t size = at(p, 4);
        if (size < 4 || !take(size)) return false;
    }
    for (const std::uint32_t flag : {HasName, HasRelativePath, HasWorkingDir, HasArguments, HasIconLocation}) {
        if (!(flags & flag)) continue;
        if (!take(2)) return false;
        if (!take(std::size_t{at(p - 2, 2)} * ((flags & IsUnicode) ? 2 : 1))) return false;
    }
    // Extra data blocks, each led by its size; one below 4 ends them.
    while (bytes.size() - p >= 4) {
        const std::uint32_t size = at(p, 4);
        if (size < 4) break;
        if (!take(size)) return false;
    }
    return true;
}

}  // namespace

bool looksLikeShellLink(std::string_view bytes) {
    return bytes.size() >= 20 && static_cast<unsigned char>(bytes[0]) == kHeaderSize && bytes[1] == 0 &&
           bytes[2] == 0 && bytes[3] == 0 && std::memcmp(bytes.data() + 4, kLinkClsid.data(), kLinkClsid.size()) == 0;
}

std::optional<ShellLinkData> readShellLink(std::string_view bytes) {
    if (!looksLikeShellLink(bytes) || !partsWithinBytes(bytes)) return std::nullopt;
    // liblnk reads files: hand it the bytes as an anonymous one.
    const int fd = memfd_create("shell-link", MFD_CLOEXEC);
    if (fd < 0) return std::nullopt;
    platform::ScopeGuard closeFd([fd] { ::close(fd); });
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return std::nullopt;
        done += static_cast<std::size_t>(n);
    }
    liblnk_error_t* error = nullptr;
    liblnk_file_t* file = nullptr;
    if (liblnk_file_initialize(&file, &error) != 1) {
        liblnk_error_free(&error);
        return std::nullopt;
    }
    platform::ScopeGuard freeFile([&file] {
        liblnk_error_t* e = nullptr;
        liblnk_file_free(&file, &e);
        liblnk_error_free(&e);
    });
    liblnk_file_set_ascii_codepage(file, LIBLNK_CODEPAGE_WINDOWS_1252, &error);
    liblnk_error_free(&error);
    const std::string name = "/proc/self/fd/" + std::to_string(fd);
    if (liblnk_file_open(file, name.c_str(), LIBLNK_OPEN_READ, &error) != 1) {
        liblnk_error_free(&error);
        return std::nullopt;
    }
    platform::ScopeGuard closeFile([&file] {
        liblnk_error_t* e = nullptr;
        liblnk_file_close(file, &e);
        liblnk_error_free(&e);
    });

    ShellLinkData link;
    auto target = stringOf(file, liblnk_file_get_utf16_local_path_size, liblnk_file_get_utf16_local_path);
    if (!target) target = stringOf(file, liblnk_file_get_utf16_network_path_size, liblnk_file_get_utf16_network_path);
    if (!target) target = stringOf(file, liblnk_file_get_utf16_relative_path_size, liblnk_file_get_utf16_relative_path);
    link.targetPath = target.value_or("");
    link.arguments =
        stringOf(file, liblnk_file_get_utf16_command_line_arguments_size, liblnk_file_get_utf16_command_line_arguments)
            .value_or("");
    link.workingDirectory =
        stringOf(file, liblnk_file_get_utf16_working_directory_size, liblnk_file_get_utf16_working_directory)
            .value_or("");
    link.description =
        stringOf(file, liblnk_file_get_utf16_description_size, liblnk_file_get_utf16_description).value_or("");
    const std::string icon =
        stringOf(file, liblnk_file_get_utf16_icon_location_size, liblnk_file_get_utf16_icon_location).value_or("");
    // The header's numbers are read from its fixed places (the version of
    // liblnk Debian ships hands out the show command and the hot key from
    // the wrong fields).
    if (bytes.size() < kHeaderSize) return std::nullopt;
    const auto at32 = [&](std::size_t at) { return littleEndianAt(bytes, at, 4); };
    link.iconLocation = icon + "," + std::to_string(static_cast<std::int32_t>(at32(0x38)));
    link.windowStyle = static_cast<int>(at32(0x3C));
    link.hotkey = hotkeyText(at32(0x40) & 0xFFFF);
    return link;
}

std::optional<std::string> writeShellLink(const ShellLinkData& link) {
    const std::string target = untilNul(link.targetPath);
    const bool onVolume = isDrivePath(target);
    std::string icon = untilNul(link.iconLocation);
    std::int32_t iconIndex = 0;
    if (const auto comma = icon.rfind(','); comma != std::string::npos) {
        iconIndex = static_cast<std::int32_t>(std::atol(icon.c_str() + comma + 1));
        icon.erase(comma);
    }

    std::uint32_t flags = IsUnicode;
    if (onVolume) flags |= HasLinkInfo;
    if (!onVolume && !target.empty()) flags |= HasRelativePath;
    if (!untilNul(link.description).empty()) flags |= HasName;
    if (!untilNul(link.workingDirectory).empty()) flags |= HasWorkingDir;
    if (!untilNul(link.arguments).empty()) flags |= HasArguments;
    if (!icon.empty()) flags |= HasIconLocation;

    std::string out;
    put32(out, kHeaderSize);
    out.append(reinterpret_cast<const char*>(kLinkClsid.data()), kLinkClsid.size());
    put32(out, flags);
    put32(out, kFileAttributeArchive);
    out += std::string(24, '\0');  // creation, access and write times: not known
    put32(out, 0);                 // file size
    put32(out, static_cast<std::uint32_t>(iconIndex));
    put32(out, static_cast<std::uint32_t>(link.windowStyle));
    put16(out, hotkeyValue(link.hotkey));
    out += std::string(10, '\0');  // reserved
    if (flags & HasLinkInfo) out += linkInfo(target);
    if ((flags & HasName) && !putString(out, link.description)) return std::nullopt;
    if ((flags & HasRelativePath) && !putString(out, target)) return std::nullopt;
    if ((flags & HasWorkingDir) && !putString(out, link.workingDirectory)) return std::nullopt;
    if ((flags & HasArguments) && !putString(out, link.arguments)) return std::nullopt;
    if ((flags & HasIconLocation) && !putString(out, icon)) return std::nullopt;
    put32(out, 0);  // the terminal block: no extra data
    return out;
}

std::string hotkeyText(unsigned value) {
    const unsigned key = value & 0xFF;
    const unsigned modifiers = (value >> 8) & 0xFF;
    std::string name;
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
        name = std::string(1, static_cast<char>(key));
    } else if (key >= 0x70 && key <= 0x87) {
        name = "F" + std::to_string(key - 0x70 + 1);
    } else {
        return "";
    }
    std::string text;
    for (int bit : {1, 2, 0})  // Ctrl, Alt, Shift
        if (modifiers & (1u << bit)) text += std::string(kKeyModifiers[bit]) + "+";
    return text + name;
}

unsigned hotkeyValue(std::string_view text) {
    unsigned modifiers = 0;
    for (;;) {
        const auto plus = text.find('+');
        if (plus == std::string_view::npos || plus + 1 == text.size()) break;
        const std::string_view part = text.substr(0, plus);
        bool known = false;
        for (unsigned bit = 0; bit < 3; ++bit) {
            if (vb::textEquals(part, kKeyModifiers[bit]) || (bit == 1 && vb::textEquals(part, "Control"))) {
                modifiers |= 1u << bit;
                known = true;
            }
        }
        if (!known) return 0;
        text.remove_prefix(plus + 1);
    }
    unsigned key = 0;
    if (text.size() == 1 && ((text[0] >= '0' && text[0] <= '9') || std::isalpha(static_cast<unsigned char>(text[0])))) {
        key = static_cast<unsigned>(std::toupper(static_cast<unsigned char>(text[0])));
    } else if (text.size() >= 2 && text.size() <= 3 && (text[0] == 'F' || text[0] == 'f')) {
        unsigned n = 0;
        for (char c : text.substr(1)) {
            if (c < '0' || c > '9') return 0;
            n = n * 10 + static_cast<unsigned>(c - '0');
        }
        if (n < 1 || n > 24) return 0;
        key = 0x70 + n - 1;
    } else {
        return 0;
    }
    return (modifiers << 8) | key;
}

}  // namespace win
