#include "platform/win/Profile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <list>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Registry.h"
#include "platform/win/System.h"
#include "platform/win/TextBuffer.h"

namespace win {

namespace {

struct Section {
    std::string name;
    bool hasHeader = false;  // false only for the lines before the first header
    std::string headerLine;
    std::vector<std::string> lines;
};

// How a file was read, and so how it is written back.
enum class FileEncoding { Cp1252, Utf8, Utf16 };

struct IniFile {
    std::vector<Section> sections;
    FileEncoding encoding = FileEncoding::Cp1252;
};

std::string_view trimView(std::string_view s) {
    auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

std::string trim(std::string_view s) {
    return std::string(trimView(s));
}

// The full Windows path of a profile file: a name without a full path lives
// in the Windows folder.
std::string profilePath(const std::string& fileName) {
    std::string p = fileName;
    const bool full = (p.size() >= 3 && p[1] == ':' && (p[2] == '\\' || p[2] == '/')) ||
                      (!p.empty() && (p[0] == '\\' || p[0] == '/'));
    if (full) return p;
    return windowsFolder() + "\\" + p;
}

IniFile parse(const std::string& text) {
    IniFile f;
    f.sections.push_back({});
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end;
        if (pos < text.size()) {
            const bool cr = text[pos] == '\r';
            ++pos;
            if (cr && pos < text.size() && text[pos] == '\n') ++pos;
        }
        const std::string_view t = trimView(line);
        if (!t.empty() && t[0] == '[') {
            Section s;
            auto close = t.find(']');
            s.name = trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            s.hasHeader = true;
            s.headerLine = line;
            f.sections.push_back(std::move(s));
        } else {
            f.sections.back().lines.push_back(std::move(line));
        }
    }
    return f;
}

std::string serialize(const IniFile& f) {
    std::string out;
    for (auto& s : f.sections) {
        if (s.hasHeader) out += (s.headerLine.empty() ? "[" + s.name + "]" : s.headerLine) + "\r\n";
        for (auto& l : s.lines) {
            out += l;
            out += "\r\n";
        }
    }
    return out;
}

// The key of a line: what comes before its first "=", trimmed.
std::string_view keyOf(std::string_view line) {
    return trimView(line.substr(0, line.find('=')));
}

// The UTF-16 byte-order mark (little-endian), which Notepad writes at the
// start of a file saved as "Unicode".
const std::string kUtf16Bom = "\xFF\xFE";

// The text of a file that starts with the UTF-16 byte-order mark; nullopt for
// any other file (and for one that cannot be read).
std::optional<std::string> utf16Text(const std::filesystem::path& native) {
    std::ifstream in(native, std::ios::binary);
    std::string bom(2, '\0');
    if (!in || !in.read(bom.data(), 2) || bom != kUtf16Bom) return std::nullopt;
    const std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return vb::fromUtf16Le(rest);
}

// A file's text as the profile functions read it, and the encoding it is
// written back in.
struct FileText {
    std::string text;
    FileEncoding encoding = FileEncoding::Cp1252;
    bool operator==(const FileText&) const = default;
};

// The file's text, or nullopt when it cannot be read (missing). Windows
// reads a file that starts with the UTF-16 byte-order mark as UTF-16 and
// writes it back so; any other file is ANSI text (here: UTF-8 when it is).
std::optional<FileText> readText(const std::string& fullPath) {
    try {
        const auto native = platform::Machine::current().resolve(fullPath);
        if (native)
            if (auto text = utf16Text(*native)) return FileText{std::move(*text), FileEncoding::Utf16};
        bool utf8 = false;
        std::string text = vb::readTextFile(fullPath, &utf8);
        return FileText{std::move(text), utf8 ? FileEncoding::Utf8 : FileEncoding::Cp1252};
    } catch (const vb::Error&) {
        return std::nullopt;
    }
}

std::optional<IniFile> load(const std::string& fullPath) {
    auto text = readText(fullPath);
    if (!text) return std::nullopt;
    IniFile f = parse(text->text);
    f.encoding = text->encoding;
    return f;
}

// ---- the files read, kept parsed ---------------------------------------------
// The add-in reads its settings one section at a time, each call naming the
// file again (a settings file of 10,000 sections is 10,000 calls): reading and
// parsing the file for each would cost its size for every section. The parsed
// file is kept, with its sections and keys found by name, under the path it
// was asked for by, and used while that path leads to the file parsed: the
// drive stands on the same folder, and the file found there has the same
// size, modification and change times and is the same file (inode). A file
// changed within the clock tick of its reading could keep all of these (file
// times advance in ticks of a few milliseconds): while its times are that
// recent, its text is read again and compared before the parse is used. The
// functions' own writes drop it.

// What tells a file on disk from the one read before.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileStamp& o) const {
        auto same = [](const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
        return device == o.device && inode == o.inode && size == o.size && same(modified, o.modified) &&
               same(changed, o.changed);
    }
};

std::optional<FileStamp> stampOf(const std::filesystem::path& native) {
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// Whether the stamp's times lie so close to now that a change in the same
// tick could leave them as they are.
bool recent(const FileStamp& stamp) {
    constexpr long long kTickNs = 50'000'000;  // file time ticks are 10 ms at most; kept well clear of that
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    auto ns = [](const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; };
    return ns(now) - std::max(ns(stamp.modified), ns(stamp.changed)) < kTickNs;
}

using NameIndex = std::unordered_map<std::string_view, std::size_t, vb::TextHash, vb::TextEqual>;

struct ParsedFile {
    std::string fullPath;                            // as asked for
    std::optional<std::filesystem::path> driveRoot;  // the folder its drive stood on
    std::filesystem::path native;                    // where it led
    FileStamp stamp;
    // The text parsed, kept only while the stamp's times are recent.
    std::optional<FileText> unsure;
    IniFile file;
    // Whether the text is valid UTF-8 (and so is every part of it a list holds).
    bool validUtf8 = false;
    NameIndex sections;  // the first section of each name
    // Per section, made when a key of it is first asked for: the first line
    // of each key.
    std::unordered_map<std::size_t, NameIndex> keys;
};

// The files read last, most recent first; a few are kept (the add-in reads its
// settings from two files and its named lists from a third).
struct ProfileCache {
    static constexpr std::size_t kFiles = 4;
    std::list<ParsedFile> files;
};

ProfileCache& cache() {
    return platform::Machine::current().state<ProfileCache>();
}

// The drive a full path lies on (a path from the root is on C:, as the
// Machine takes it).
std::optional<std::filesystem::path> driveRootOf(const std::string& fullPath) {
    const char letter = fullPath.size() >= 2 && fullPath[1] == ':' ? fullPath[0] : 'C';
    return platform::Machine::current().driveRoot(letter);
}

// After a write: the file is read again when next asked for, by any path.
void forget(const std::string& fullPath) {
    const auto native = platform::Machine::current().resolve(fullPath);
    cache().files.remove_if(
        [&](const ParsedFile& p) { return p.fullPath == fullPath || (native && p.native == *native); });
}

// The file parsed, for reading; nullptr when it cannot be read (missing).
ParsedFile* loadRead(const std::string& fullPath) {
    auto& files = cache().files;
    const auto root = driveRootOf(fullPath);
    auto it = std::find_if(files.begin(), files.end(), [&](const ParsedFile& p) { return p.fullPath == fullPath; });
    if (it != files.end()) {
        const auto stamp = it->driveRoot == root ? stampOf(it->native) : std::nullopt;
        const bool same = stamp && *stamp == it->stamp;
        // Times too recent to vouch for the text: the text decides.
        if (same && it->unsure) {
            auto text = readText(fullPath);
            if (text && *text == *it->unsure) {
                if (!recent(*stamp)) it->unsure.reset();
            } else {
                it->unsure.reset();
                it->stamp = {};  // read again below
            }
        }
        if (same && it->stamp == *stamp) {
            files.splice(files.begin(), files, it);
            return &files.front();
        }
        files.erase(it);
    }
    const auto native = platform::Machine::current().resolve(fullPath);
    const auto stamp = native ? stampOf(*native) : std::nullopt;
    if (!stamp) return nullptr;
    auto text = readText(fullPath);
    if (!text) return nullptr;
    ParsedFile& made = files.emplace_front();
    made.fullPath = fullPath;
    made.driveRoot = root;
    made.native = *native;
    made.stamp = *stamp;
    made.file = parse(text->text);
    made.file.encoding = text->encoding;
    made.validUtf8 = vb::isValidUtf8(text->text);
    if (recent(*stamp)) made.unsure = std::move(*text);
    for (std::size_t i = 0; i < made.file.sections.size(); ++i)
        if (made.file.sections[i].hasHeader) made.sections.emplace(made.file.sections[i].name, i);
    if (files.size() > ProfileCache::kFiles) files.pop_back();
    return &made;
}

Section* findSection(IniFile& f, const std::string& name) {
    for (auto& s : f.sections)
        if (s.hasHeader && vb::textEquals(s.name, name)) return &s;
    return nullptr;
}

// The first section of that name in a file read: its index, or nullopt.
std::optional<std::size_t> sectionOf(const ParsedFile* p, const std::string& name) {
    if (!p) return std::nullopt;
    auto it = p->sections.find(std::string_view(name));
    if (it == p->sections.end()) return std::nullopt;
    return it->second;
}

// The section's first line of that key, nullptr when none.
const std::string* keyLine(ParsedFile& p, std::size_t section, std::string_view key) {
    auto [index, made] = p.keys.try_emplace(section);
    const auto& lines = p.file.sections[section].lines;
    if (made)
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!trimView(lines[i]).empty()) index->second.emplace(keyOf(lines[i]), i);
    auto it = index->second.find(key);
    return it == index->second.end() ? nullptr : &lines[it->second];
}

// Calls each(line) for every non-blank line of the section, trimmed.
template <class Each>
void forContentLines(const Section& s, Each each) {
    for (auto& l : s.lines)
        if (auto t = trimView(l); !t.empty()) each(t);
}

// Where new lines go: before the blank lines that close the section.
std::size_t insertPoint(const Section& s) {
    std::size_t n = s.lines.size();
    while (n > 0 && trimView(s.lines[n - 1]).empty()) --n;
    return n;
}

// Writes a list into the buffer by the list contract, the items given one by
// one by items(add). A list read again with a buffer twice as large (as the
// callers grow theirs) costs what the buffer holds, not the whole list each
// time. valid: whether the items are all valid UTF-8, when known; a cut list
// ends on a character boundary then (text::fitPrefix).
template <class Items>
DWORD listOut(Items items, char* buffer, DWORD size, std::optional<bool> valid) {
    if (!buffer || size == 0) return 0;
    // The list's bytes go in while they fit, the NULs included; past the
    // buffer, the list is only known to be cut.
    std::size_t at = 0;
    bool any = false, cut = false;
    items([&](std::string_view item) {
        any = true;
        if (cut) return;
        const std::size_t room = size - at;
        if (!item.empty()) std::memcpy(buffer + at, item.data(), std::min(item.size(), room));
        if (item.size() >= room) {
            cut = true;
            at = size;
            return;
        }
        at += item.size();
        buffer[at++] = '\0';
        if (at == size) cut = true;
    });
    if (size == 1 || !any) {
        buffer[0] = '\0';
        return 0;
    }
    if (!cut) {
        buffer[at] = '\0';  // the list's final NUL (at < size here)
        return static_cast<DWORD>(at);
    }
    // Cut: as much as fits, then two NULs; the count is size - 2.
    if (!valid) {
        bool all = true;
        items([&](std::string_view item) { all = all && vb::isValidUtf8(item); });
        valid = all;
    }
    std::size_t keep = size - 2;
    if (*valid)
        while (keep > 0 && (static_cast<unsigned char>(buffer[keep]) & 0xC0) == 0x80) --keep;
    std::memset(buffer + keep, 0, size - keep);
    return size - 2;
}

DWORD valueOut(std::string_view value, char* buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    return static_cast<DWORD>(text::copyOut(value, buffer, static_cast<long>(size)));
}

// Writes the file back; false with the last error set on failure.
bool store(const std::string& fullPath, const IniFile& f) {
    forget(fullPath);
    try {
        // In the encoding the file was read in: a UTF-8 file written in Windows-1252 would lose the
        // characters the code page lacks, and could read back differently.
        switch (f.encoding) {
            case FileEncoding::Utf16:
                // writeUtf8File writes the bytes it is given as they are.
                vb::writeUtf8File(fullPath, kUtf16Bom + vb::toUtf16Le(serialize(f)));
                break;
            case FileEncoding::Utf8:
                vb::writeUtf8File(fullPath, serialize(f));
                break;
            case FileEncoding::Cp1252:
                vb::writeTextFile(fullPath, serialize(f));
                break;
        }
        return true;
    } catch (const vb::Error& e) {
        SetLastError(e.Number() == 76 ? ERROR_PATH_NOT_FOUND : e.Number() == 52 ? 123 : ERROR_ACCESS_DENIED);
        return false;
    }
}

// The file to change: its sections, or none yet when it is missing.
IniFile loadForWrite(const std::string& fullPath) {
    auto f = load(fullPath);
    if (f) return *f;
    IniFile fresh;
    fresh.sections.push_back({});
    return fresh;
}

bool fileExists(const std::string& fullPath) {
    return PathFileExistsA(fullPath) != 0;
}

BOOL removeSection(const std::string& appName, const std::string& fileName) {
    auto path = profilePath(fileName);
    if (!fileExists(path)) return 1;  // nothing to remove, and no file is made for it
    IniFile f = loadForWrite(path);
    std::erase_if(f.sections, [&](const Section& s) { return s.hasHeader && vb::textEquals(s.name, appName); });
    return store(path, f) ? 1 : 0;
}

}  // namespace

DWORD GetPrivateProfileSectionNamesA(char* buffer, DWORD size, const std::string& fileName) {
    const auto* f = loadRead(profilePath(fileName));
    return listOut(
        [&](auto add) {
            if (f)
                for (auto& s : f->file.sections)
                    if (s.hasHeader) add(s.name);
        },
        buffer, size, f && f->validUtf8 ? std::optional(true) : std::nullopt);
}

DWORD GetPrivateProfileSectionA(const std::string& appName, char* buffer, DWORD size, const std::string& fileName) {
    const auto* f = loadRead(profilePath(fileName));
    const auto s = sectionOf(f, appName);
    return listOut(
        [&](auto add) {
            if (s) forContentLines(f->file.sections[*s], add);
        },
        buffer, size, f && f->validUtf8 ? std::optional(true) : std::nullopt);
}

DWORD GetPrivateProfileStringA(const char* appName, const char* keyName, const char* defaultValue, char* buffer,
                               DWORD size, const std::string& fileName) {
    if (!appName) return GetPrivateProfileSectionNamesA(buffer, size, fileName);
    auto* f = loadRead(profilePath(fileName));
    const auto s = sectionOf(f, appName);
    if (!keyName) {
        return listOut(
            [&](auto add) {
                if (s) forContentLines(f->file.sections[*s], [&](std::string_view l) { add(keyOf(l)); });
            },
            buffer, size, f && f->validUtf8 ? std::optional(true) : std::nullopt);
    }
    if (s) {
        if (const std::string* l = keyLine(*f, *s, keyName)) {
            auto eq = l->find('=');
            std::string_view v =
                eq == std::string::npos ? std::string_view() : trimView(std::string_view(*l).substr(eq + 1));
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            return valueOut(v, buffer, size);
        }
    }
    std::string def = text::fromBuffer(defaultValue);
    while (!def.empty() && def.back() == ' ') def.pop_back();
    return valueOut(def, buffer, size);
}

UINT GetPrivateProfileIntA(const std::string& appName, const std::string& keyName, int defaultValue,
                           const std::string& fileName) {
    std::string buf(64, '\0');
    const char* marker = "\x01";  // a default no value can hold
    DWORD n = GetPrivateProfileStringA(appName.c_str(), keyName.c_str(), marker, buf.data(), 64, fileName);
    buf.resize(n);
    if (buf == marker) return static_cast<UINT>(defaultValue);
    std::size_t i = 0;
    bool neg = false;
    if (i < buf.size() && (buf[i] == '-' || buf[i] == '+')) neg = buf[i++] == '-';
    long long v = 0;
    while (i < buf.size() && buf[i] >= '0' && buf[i] <= '9' && v < 0x100000000LL) v = v * 10 + (buf[i++] - '0');
    return static_cast<UINT>(neg ? -v : v);
}

namespace {

// The lines of a section's text: each ended by a NUL, the list by a further
// NUL (or the end of the string).
std::vector<std::string> sectionLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\0', pos);
        if (end == std::string::npos) end = text.size();
        if (end == pos) break;  // the double NUL that ends the list
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

// The section's lines replaced by the text's, the blank lines that close it
// kept; a section missing is added at the end of the file. first: the first
// section of each name (its index), kept up to date.
void sectionReplace(IniFile& f, std::unordered_map<std::string, std::size_t, vb::TextHash, vb::TextEqual>& first,
                    const std::string& appName, const std::string& text) {
    std::vector<std::string> lines = sectionLines(text);
    if (const auto at = first.find(std::string_view(appName)); at != first.end()) {
        Section& s = f.sections[at->second];
        std::vector<std::string> closing(s.lines.begin() + static_cast<long>(insertPoint(s)), s.lines.end());
        s.lines = std::move(lines);
        s.lines.insert(s.lines.end(), closing.begin(), closing.end());
        return;
    }
    Section made;
    made.name = appName;
    made.hasHeader = true;
    made.lines = std::move(lines);
    f.sections.push_back(std::move(made));
    first.emplace(appName, f.sections.size() - 1);
}

BOOL sectionsWrite(const std::vector<std::pair<std::string, std::string>>& sections, const std::string& fileName) {
    auto path = profilePath(fileName);
    IniFile f = loadForWrite(path);
    std::unordered_map<std::string, std::size_t, vb::TextHash, vb::TextEqual> first;
    for (std::size_t i = 0; i < f.sections.size(); ++i)
        if (f.sections[i].hasHeader) first.emplace(f.sections[i].name, i);
    for (const auto& [name, text] : sections) sectionReplace(f, first, name, text);
    return store(path, f) ? 1 : 0;
}

}  // namespace

BOOL WritePrivateProfileSectionA(const std::string& appName, const std::string& text, const std::string& fileName) {
    return sectionsWrite({{appName, text}}, fileName);
}

BOOL WritePrivateProfileSectionsA(const std::vector<std::pair<std::string, std::string>>& sections,
                                  const std::string& fileName) {
    return sectionsWrite(sections, fileName);
}

BOOL WritePrivateProfileSectionA(const std::string& appName, std::nullptr_t, const std::string& fileName) {
    return removeSection(appName, fileName);
}

BOOL WritePrivateProfileStringA(const std::string& appName, const char* keyName, const char* value,
                                const std::string& fileName) {
    if (!keyName) return removeSection(appName, fileName);
    auto path = profilePath(fileName);
    if (!value && !fileExists(path)) return 1;
    IniFile f = loadForWrite(path);
    Section* s = findSection(f, appName);
    if (!s) {
        if (!value) return 1;
        Section made;
        made.name = appName;
        made.hasHeader = true;
        f.sections.push_back(std::move(made));
        s = &f.sections.back();
    }
    auto it = std::find_if(s->lines.begin(), s->lines.end(), [&](const std::string& l) {
        return !trimView(l).empty() && vb::textEquals(keyOf(l), keyName);
    });
    if (!value) {
        if (it == s->lines.end()) return 1;
        s->lines.erase(it);
    } else if (it != s->lines.end()) {
        *it = std::string(keyName) + "=" + value;
    } else {
        s->lines.insert(s->lines.begin() + static_cast<long>(insertPoint(*s)), std::string(keyName) + "=" + value);
    }
    return store(path, f) ? 1 : 0;
}

}  // namespace win
