#include "platform/win/Profile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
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

std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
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
        std::string t = trim(line);
        if (!t.empty() && t[0] == '[') {
            Section s;
            auto close = t.find(']');
            s.name = trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            s.hasHeader = true;
            s.headerLine = line;
            f.sections.push_back(std::move(s));
        } else {
            f.sections.back().lines.push_back(line);
        }
    }
    return f;
}

std::string serialize(const IniFile& f) {
    std::string out;
    for (auto& s : f.sections) {
        if (s.hasHeader) out += (s.headerLine.empty() ? "[" + s.name + "]" : s.headerLine) + "\r\n";
        for (auto& l : s.lines) out += l + "\r\n";
    }
    return out;
}

std::string keyOf(const std::string& line) {
    auto eq = line.find('=');
    return trim(eq == std::string::npos ? line : line.substr(0, eq));
}

// The UTF-16 byte-order mark (little-endian), which Notepad writes at the
// start of a file saved as "Unicode".
const std::string kUtf16Bom = "\xFF\xFE";

// The text of a file that starts with the UTF-16 byte-order mark; nullopt for
// any other file (and for one that cannot be read).
std::optional<std::string> utf16Text(const std::string& fullPath) {
    auto p = platform::Machine::current().resolve(fullPath);
    if (!p) return std::nullopt;
    std::ifstream in(*p, std::ios::binary);
    std::string bom(2, '\0');
    if (!in || !in.read(bom.data(), 2) || bom != kUtf16Bom) return std::nullopt;
    const std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return vb::fromUtf16Le(rest);
}

// The file's sections, or nullopt when it cannot be read (missing). Windows
// reads a file that starts with the UTF-16 byte-order mark as UTF-16 and
// writes it back so; any other file is ANSI text (here: UTF-8 when it is).
std::optional<IniFile> load(const std::string& fullPath) {
    try {
        if (auto text = utf16Text(fullPath)) {
            IniFile f = parse(*text);
            f.encoding = FileEncoding::Utf16;
            return f;
        }
        bool utf8 = false;
        IniFile f = parse(vb::readTextFile(fullPath, &utf8));
        f.encoding = utf8 ? FileEncoding::Utf8 : FileEncoding::Cp1252;
        return f;
    } catch (const vb::Error&) {
        return std::nullopt;
    }
}

Section* findSection(IniFile& f, const std::string& name) {
    for (auto& s : f.sections)
        if (s.hasHeader && vb::textEquals(s.name, name)) return &s;
    return nullptr;
}

std::vector<std::string> contentLines(const Section& s) {
    std::vector<std::string> out;
    for (auto& l : s.lines)
        if (!trim(l).empty()) out.push_back(trim(l));
    return out;
}

// Where new lines go: before the blank lines that close the section.
std::size_t insertPoint(const Section& s) {
    std::size_t n = s.lines.size();
    while (n > 0 && trim(s.lines[n - 1]).empty()) --n;
    return n;
}

DWORD listOut(const std::vector<std::string>& items, char* buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    if (size == 1 || items.empty()) {
        buffer[0] = '\0';
        return 0;
    }
    std::string list;
    for (auto& i : items) list += i + '\0';
    list += '\0';
    if (list.size() <= size) {
        std::memcpy(buffer, list.data(), list.size());
        return static_cast<DWORD>(list.size() - 1);
    }
    // Cut: as much as fits, then two NULs; the count is size - 2.
    std::size_t keep = text::fitPrefix(list, size - 2);
    std::memcpy(buffer, list.data(), keep);
    std::memset(buffer + keep, 0, size - keep);
    return size - 2;
}

DWORD valueOut(const std::string& value, char* buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    return static_cast<DWORD>(text::copyOut(value, buffer, static_cast<long>(size)));
}

// Writes the file back; false with the last error set on failure.
bool store(const std::string& fullPath, const IniFile& f) {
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
    std::vector<std::string> names;
    if (auto f = load(profilePath(fileName)))
        for (auto& s : f->sections)
            if (s.hasHeader) names.push_back(s.name);
    return listOut(names, buffer, size);
}

DWORD GetPrivateProfileSectionA(const std::string& appName, char* buffer, DWORD size, const std::string& fileName) {
    std::vector<std::string> lines;
    if (auto f = load(profilePath(fileName)))
        if (auto* s = findSection(*f, appName)) lines = contentLines(*s);
    return listOut(lines, buffer, size);
}

DWORD GetPrivateProfileStringA(const char* appName, const char* keyName, const char* defaultValue, char* buffer,
                               DWORD size, const std::string& fileName) {
    if (!appName) return GetPrivateProfileSectionNamesA(buffer, size, fileName);
    auto f = load(profilePath(fileName));
    Section* s = f ? findSection(*f, appName) : nullptr;
    if (!keyName) {
        std::vector<std::string> keys;
        if (s)
            for (auto& l : contentLines(*s)) keys.push_back(keyOf(l));
        return listOut(keys, buffer, size);
    }
    if (s) {
        for (auto& l : s->lines) {
            if (trim(l).empty() || !vb::textEquals(keyOf(l), keyName)) continue;
            auto eq = l.find('=');
            std::string v = eq == std::string::npos ? "" : trim(l.substr(eq + 1));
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

BOOL WritePrivateProfileSectionA(const std::string& appName, const std::string& text, const std::string& fileName) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\0', pos);
        if (end == std::string::npos) end = text.size();
        if (end == pos) break;  // the double NUL that ends the list
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    auto path = profilePath(fileName);
    IniFile f = loadForWrite(path);
    if (Section* s = findSection(f, appName)) {
        std::vector<std::string> closing(s->lines.begin() + static_cast<long>(insertPoint(*s)), s->lines.end());
        s->lines = lines;
        s->lines.insert(s->lines.end(), closing.begin(), closing.end());
    } else {
        Section made;
        made.name = appName;
        made.hasHeader = true;
        made.lines = lines;
        f.sections.push_back(std::move(made));
    }
    return store(path, f) ? 1 : 0;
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
    auto it = std::find_if(s->lines.begin(), s->lines.end(),
                           [&](const std::string& l) { return !trim(l).empty() && vb::textEquals(keyOf(l), keyName); });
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
