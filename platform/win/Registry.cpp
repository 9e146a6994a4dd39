#include "platform/win/Registry.h"

#include <unistd.h>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <system_error>

#include "platform/core/Machine.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/win/FileCheck.h"
#include "platform/win/TextBuffer.h"

namespace win {

// ---- RegValue --------------------------------------------------------------------

RegValue RegValue::sz(std::string text) {
    RegValue v;
    v.type = REG_SZ;
    v.text = std::move(text);
    return v;
}

RegValue RegValue::expandSz(std::string text) {
    RegValue v;
    v.type = REG_EXPAND_SZ;
    v.text = std::move(text);
    return v;
}

RegValue RegValue::dword(DWORD number) {
    RegValue v;
    v.type = REG_DWORD;
    v.number = number;
    return v;
}

RegValue RegValue::binary(std::vector<BYTE> bytes) {
    RegValue v;
    v.type = REG_BINARY;
    v.bytes = std::move(bytes);
    return v;
}

std::vector<BYTE> RegValue::data() const {
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        std::vector<BYTE> out(text.begin(), text.end());
        out.push_back(0);
        return out;
    }
    if (type == REG_DWORD)
        return {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8), static_cast<BYTE>(number >> 16),
                static_cast<BYTE>(number >> 24)};
    return bytes;
}

std::optional<RegValue> RegValue::fromData(DWORD type, const BYTE* data, DWORD size) {
    if (size && !data) return std::nullopt;
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        const char* p = reinterpret_cast<const char*>(data);
        std::size_t n = 0;
        while (n < size && p[n] != '\0') ++n;
        RegValue v;
        v.type = type;
        v.text.assign(p ? p : "", n);
        return v;
    }
    if (type == REG_DWORD) {
        if (size != 4) return std::nullopt;
        return dword(static_cast<DWORD>(data[0]) | static_cast<DWORD>(data[1]) << 8 |
                     static_cast<DWORD>(data[2]) << 16 | static_cast<DWORD>(data[3]) << 24);
    }
    RegValue v;
    v.type = type;
    if (size) v.bytes.assign(data, data + size);
    return v;
}

// ---- the tree --------------------------------------------------------------------------

namespace {

// Where a subkey sorts among its siblings: the registry lists them in the order
// of their upper-case names (so "_x" after "Zeta", where a lower-case order
// would put it first). Upper and lower case pair the same letters, so two names
// share a key exactly when vb::textEquals calls them equal.
std::string orderKey(std::string_view name) {
    return vb::toUpperText(vb::textFold(name));
}

struct Key {
    std::string name;
    std::map<std::string, std::unique_ptr<Key>> subs;  // by orderKey: the registry's own order
    std::vector<std::pair<std::string, RegValue>> values;

    std::vector<std::pair<std::string, RegValue>>::iterator findValue(const std::string& n) {
        return std::find_if(values.begin(), values.end(), [&](auto& p) { return vb::textEquals(p.first, n); });
    }
};

const char* const kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};
const char* const kRootShort[] = {"HKCR", "HKCU", "HKLM"};

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '\\') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

int rootIndex(const std::string& name) {
    for (int i = 0; i < 3; ++i)
        if (vb::textEquals(name, kRootNames[i]) || vb::textEquals(name, kRootShort[i])) return i;
    return -1;
}

[[noreturn]] void badPath(const std::string& path) {
    throw vb::Error(5, "Invalid registry key path '" + path + "'");
}

// Windows keeps keys at most 512 levels below a root. The tree is taken down
// and written out by recursion, so a path deeper than that (a registry file
// of nobody's making) is refused before it is made.
constexpr std::size_t kMaxKeyLevels = 512;

std::string tooDeepText() {
    return "a key path more than " + std::to_string(kMaxKeyLevels) + " levels deep";
}

// ---- UTF-16LE, for the hex(1)/hex(2) data and UTF-16 .reg files ----
std::vector<BYTE> toUtf16Le(const std::string& utf8, bool withNul) {
    const std::string bytes = vb::toUtf16Le(utf8);
    std::vector<BYTE> out(bytes.begin(), bytes.end());
    if (withNul) out.insert(out.end(), {0, 0});
    return out;
}

std::string fromUtf16Le(const BYTE* p, std::size_t n, bool stopAtNul) {
    std::string_view bytes(reinterpret_cast<const char*>(p), n);
    if (stopAtNul)
        for (std::size_t i = 0; i + 1 < n; i += 2)
            if (p[i] == 0 && p[i + 1] == 0) {
                bytes = bytes.substr(0, i);
                break;
            }
    return vb::fromUtf16Le(bytes);
}

std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string hexList(const std::vector<BYTE>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i) out += ',';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

std::string valueLine(const std::string& name, const RegValue& v) {
    std::string out = name.empty() ? "@" : quote(name);
    out += '=';
    const bool plainText = v.text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
    if (v.type == REG_SZ && plainText) {
        out += quote(v.text);
    } else if (v.type == REG_DWORD) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<unsigned>(v.number));
        out += buf;
    } else if (v.type == REG_BINARY) {
        out += "hex:" + hexList(v.bytes);
    } else if (v.type == REG_SZ || v.type == REG_EXPAND_SZ) {
        // Text the quoted form cannot hold (line breaks), and every expandable
        // string, go as UTF-16 bytes with their NUL, as the editor writes them.
        out += "hex(" + std::to_string(v.type) + "):" + hexList(toUtf16Le(v.text, true));
    } else {
        char buf[16];
        std::snprintf(buf, sizeof buf, "hex(%x):", static_cast<unsigned>(v.type));
        out += buf + hexList(v.bytes);
    }
    return out;
}

}  // namespace

struct Registry::Impl {
    Key roots[3];

    Impl() {
        for (int i = 0; i < 3; ++i) roots[i].name = kRootNames[i];
    }

    // The key of a path, or null; with create, makes what is missing.
    Key* walk(const std::string& path, bool create) {
        auto parts = splitPath(path);
        if (parts.empty()) badPath(path);
        int r = rootIndex(parts[0]);
        if (r < 0) badPath(path);
        if (create && parts.size() - 1 > kMaxKeyLevels)
            throw vb::Error(5, "Invalid registry key path: " + tooDeepText());
        Key* k = &roots[r];
        for (std::size_t i = 1; i < parts.size(); ++i) {
            auto folded = orderKey(parts[i]);
            auto it = k->subs.find(folded);
            if (it == k->subs.end()) {
                if (!create) return nullptr;
                auto made = std::make_unique<Key>();
                made->name = parts[i];
                it = k->subs.emplace(folded, std::move(made)).first;
            }
            k = it->second.get();
        }
        return k;
    }
};

Registry::Registry() : m_impl(std::make_unique<Impl>()) {}
Registry::~Registry() = default;

bool Registry::keyExists(const std::string& keyPath) const {
    return m_impl->walk(keyPath, false) != nullptr;
}

void Registry::createKey(const std::string& keyPath) {
    m_impl->walk(keyPath, true);
}

bool Registry::deleteKey(const std::string& keyPath) {
    auto parts = splitPath(keyPath);
    if (parts.size() < 2) {
        if (parts.empty() || rootIndex(parts[0]) < 0) badPath(keyPath);
        throw vb::Error(5, "A registry root cannot be deleted");
    }
    std::string parentPath;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) parentPath += (i ? "\\" : "") + parts[i];
    Key* parent = m_impl->walk(parentPath, false);
    if (!parent) return false;
    return parent->subs.erase(orderKey(parts.back())) != 0;
}

void Registry::setValue(const std::string& keyPath, const std::string& name, const RegValue& value) {
    Key* k = m_impl->walk(keyPath, true);
    auto it = k->findValue(name);
    if (it != k->values.end()) {
        it->second = value;
    } else {
        k->values.emplace_back(name, value);
    }
}

std::optional<RegValue> Registry::getValue(const std::string& keyPath, const std::string& name) const {
    Key* k = m_impl->walk(keyPath, false);
    if (!k) return std::nullopt;
    auto it = k->findValue(name);
    if (it == k->values.end()) return std::nullopt;
    return it->second;
}

bool Registry::deleteValue(const std::string& keyPath, const std::string& name) {
    Key* k = m_impl->walk(keyPath, false);
    if (!k) return false;
    auto it = k->findValue(name);
    if (it == k->values.end()) return false;
    k->values.erase(it);
    return true;
}

std::vector<std::string> Registry::subKeys(const std::string& keyPath) const {
    std::vector<std::string> out;
    if (Key* k = m_impl->walk(keyPath, false))
        for (auto& [_, sub] : k->subs) out.push_back(sub->name);
    return out;
}

std::vector<std::pair<std::string, RegValue>> Registry::values(const std::string& keyPath) const {
    if (Key* k = m_impl->walk(keyPath, false)) return k->values;
    return {};
}

void Registry::clear() {
    for (auto& r : m_impl->roots) {
        r.subs.clear();
        r.values.clear();
    }
}

std::string Registry::exportText(const std::string& keyPath) const {
    std::string out = "Windows Registry Editor Version 5.00\r\n";
    std::function<void(const Key&, const std::string&, bool)> emit = [&](const Key& k, const std::string& path,
                                                                         bool isRoot) {
        if (!isRoot || !k.values.empty()) {
            out += "\r\n[" + path + "]\r\n";
            for (auto& [n, v] : k.values) out += valueLine(n, v) + "\r\n";
        }
        for (auto& [_, sub] : k.subs) emit(*sub, path + "\\" + sub->name, false);
    };
    if (keyPath.empty()) {
        for (auto& r : m_impl->roots) emit(r, r.name, true);
    } else {
        Key* k = m_impl->walk(keyPath, false);
        if (k) {
            // Spell the path as the keys are spelt.
            auto parts = splitPath(keyPath);
            std::string path = kRootNames[rootIndex(parts[0])];
            Key* cur = &m_impl->roots[rootIndex(parts[0])];
            for (std::size_t i = 1; i < parts.size(); ++i) {
                cur = cur->subs.at(orderKey(parts[i])).get();
                path += "\\" + cur->name;
            }
            emit(*k, path, false);
        }
    }
    return out + "\r\n";
}

namespace {

struct RegOp {
    enum Kind { MakeKey, DropKey, SetValue, DropValue } kind;
    std::string key;
    std::string name;
    RegValue value;
};

[[noreturn]] void badLine(int line, const std::string& why) {
    throw vb::Error(5, "Registry text, line " + std::to_string(line) + ": " + why);
}

// "name" with \\ and \" escapes, starting at s[pos] == '"'; pos ends after the closing quote.
std::string unquote(const std::string& s, std::size_t& pos, int line) {
    std::string out;
    ++pos;
    while (pos < s.size()) {
        char c = s[pos++];
        if (c == '"') return out;
        if (c == '\\' && pos < s.size()) c = s[pos++];
        out += c;
    }
    badLine(line, "missing closing quote");
}

std::vector<BYTE> parseHex(const std::string& s, int line) {
    std::vector<BYTE> out;
    std::string cur;
    auto flush = [&] {
        if (cur.empty()) return;
        if (cur.size() > 2) badLine(line, "bad hex byte '" + cur + "'");
        out.push_back(static_cast<BYTE>(std::stoul(cur, nullptr, 16)));
        cur.clear();
    };
    for (char c : s) {
        if (c == ',') {
            if (cur.empty()) badLine(line, "empty hex byte");
            flush();
        } else if (std::isxdigit(static_cast<unsigned char>(c))) {
            cur += c;
        } else if (c != ' ' && c != '\t') {
            badLine(line, "bad hex data");
        }
    }
    flush();
    return out;
}

std::vector<RegOp> parseRegText(const std::string& textIn) {
    std::vector<std::pair<int, std::string>> lines;
    {
        std::string cur;
        int n = 1;
        for (std::size_t i = 0; i <= textIn.size(); ++i) {
            if (i == textIn.size() || textIn[i] == '\n') {
                if (!cur.empty() && cur.back() == '\r') cur.pop_back();
                lines.emplace_back(n++, cur);
                cur.clear();
            } else {
                cur += textIn[i];
            }
        }
    }
    std::vector<RegOp> ops;
    bool header = false;
    bool unicode = true;
    std::string key;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        int lineNo = lines[li].first;
        std::string s = lines[li].second;
        auto trimLeft = [](std::string& x) { x.erase(0, x.find_first_not_of(" \t")); };
        trimLeft(s);
        if (!header) {
            if (s.empty()) continue;
            if (s == "Windows Registry Editor Version 5.00") {
                unicode = true;
            } else if (s == "REGEDIT4") {
                unicode = false;
            } else {
                badLine(lineNo, "not a registry file");
            }
            header = true;
            continue;
        }
        if (s.empty() || s[0] == ';') continue;
        if (s[0] == '[') {
            auto close = s.rfind(']');
            if (close == std::string::npos) badLine(lineNo, "missing ']'");
            std::string path = s.substr(1, close - 1);
            bool drop = !path.empty() && path[0] == '-';
            if (drop) path.erase(0, 1);
            auto parts = splitPath(path);
            if (parts.empty() || rootIndex(parts[0]) < 0) badLine(lineNo, "unknown key '" + path + "'");
            if (parts.size() - 1 > kMaxKeyLevels) badLine(lineNo, tooDeepText());
            ops.push_back({drop ? RegOp::DropKey : RegOp::MakeKey, path, "", {}});
            key = drop ? "" : path;
            continue;
        }
        if (key.empty()) badLine(lineNo, "value outside a key");
        std::string name;
        std::size_t pos = 0;
        if (s[0] == '@') {
            pos = 1;
        } else if (s[0] == '"') {
            name = unquote(s, pos, lineNo);
        } else {
            badLine(lineNo, "expected a value name");
        }
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
        if (pos >= s.size() || s[pos] != '=') badLine(lineNo, "expected '='");
        ++pos;
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
        std::string data = s.substr(pos);
        while (!data.empty() && (data.back() == ' ' || data.back() == '\t')) data.pop_back();
        if (data == "-") {
            ops.push_back({RegOp::DropValue, key, name, {}});
            continue;
        }
        if (!data.empty() && data[0] == '"') {
            std::size_t p = 0;
            std::string v = unquote(data, p, lineNo);
            if (data.find_first_not_of(" \t", p) != std::string::npos) badLine(lineNo, "text after the value");
            // REG_SZ data ends at its first NUL, in the quoted form as in the hex ones.
            ops.push_back({RegOp::SetValue, key, name, RegValue::sz(v.substr(0, v.find('\0')))});
            continue;
        }
        std::string lower = vb::toLowerText(data);
        if (lower.rfind("dword:", 0) == 0) {
            std::string digits = data.substr(6);
            if (digits.empty() || digits.size() > 8 ||
                digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                badLine(lineNo, "bad dword");
            ops.push_back({RegOp::SetValue, key, name, RegValue::dword(std::stoul(digits, nullptr, 16))});
            continue;
        }
        DWORD type;
        std::size_t colon = data.find(':');
        if (lower.rfind("hex:", 0) == 0) {
            type = REG_BINARY;
        } else if (lower.rfind("hex(", 0) == 0 && colon != std::string::npos && data[colon - 1] == ')') {
            std::string t = data.substr(4, colon - 5);
            if (t.empty() || t.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                badLine(lineNo, "bad value type");
            type = static_cast<DWORD>(std::stoul(t, nullptr, 16));
        } else {
            badLine(lineNo, "unknown value data");
        }
        std::string hex = data.substr(colon + 1);
        // Long hex data continues on the next lines after a trailing backslash.
        while (!hex.empty() && hex.back() == '\\') {
            hex.pop_back();
            if (++li >= lines.size()) badLine(lineNo, "continuation past the end");
            std::string more = lines[li].second;
            trimLeft(more);
            while (!more.empty() && (more.back() == ' ' || more.back() == '\t')) more.pop_back();
            hex += more;
        }
        auto bytes = parseHex(hex, lineNo);
        RegValue v;
        if (type == REG_SZ || type == REG_EXPAND_SZ) {
            v.type = type;
            if (unicode) {
                v.text = fromUtf16Le(bytes.data(), bytes.size(), true);
            } else {
                std::string raw(bytes.begin(), bytes.end());
                v.text = vb::decodeText(raw.substr(0, raw.find('\0')));
            }
        } else if (type == REG_DWORD && bytes.size() == 4) {
            v = *RegValue::fromData(type, bytes.data(), 4);
        } else {
            v.type = type;
            v.bytes = bytes;
        }
        ops.push_back({RegOp::SetValue, key, name, v});
    }
    if (!header) badLine(1, "not a registry file");
    return ops;
}

}  // namespace

std::string Registry::changesFrom(const Registry& before) const {
    std::string out = "Windows Registry Editor Version 5.00\r\n";
    std::function<void(const Key*, const Key&, const std::string&)> walk = [&](const Key* was, const Key& now,
                                                                               const std::string& path) {
        std::string lines;
        for (auto& value : now.values) {
            const auto& n = value.first;
            const auto old = was ? std::find_if(was->values.begin(), was->values.end(),
                                                [&](auto& p) { return vb::textEquals(p.first, n); })
                                 : now.values.end();
            if (!was || old == was->values.end() || !(old->second == value.second))
                lines += valueLine(n, value.second) + "\r\n";
        }
        if (was)
            for (auto& value : was->values) {
                const auto& n = value.first;
                if (std::none_of(now.values.begin(), now.values.end(),
                                 [&](auto& p) { return vb::textEquals(p.first, n); }))
                    lines += (n.empty() ? std::string("@") : quote(n)) + "=-\r\n";
            }
        // A key made here is named even without values, so that it is made.
        if (!lines.empty() || (!was && path.find('\\') != std::string::npos)) out += "\r\n[" + path + "]\r\n" + lines;
        if (was)
            for (auto& [folded, sub] : was->subs)
                if (!now.subs.count(folded)) out += "\r\n[-" + path + "\\" + sub->name + "]\r\n";
        for (auto& [folded, sub] : now.subs) {
            const Key* old = nullptr;
            if (was)
                if (auto it = was->subs.find(folded); it != was->subs.end()) old = it->second.get();
            walk(old, *sub, path + "\\" + sub->name);
        }
    };
    for (int r = 0; r < 3; ++r) walk(&before.m_impl->roots[r], m_impl->roots[r], kRootNames[r]);
    return out + "\r\n";
}

void Registry::importText(const std::string& text) {
    auto ops = parseRegText(text);  // all or nothing: parse first
    for (auto& op : ops) {
        switch (op.kind) {
            case RegOp::MakeKey:
                createKey(op.key);
                break;
            case RegOp::DropKey:
                if (splitPath(op.key).size() > 1) deleteKey(op.key);
                break;
            case RegOp::SetValue:
                setValue(op.key, op.name, op.value);
                break;
            case RegOp::DropValue:
                deleteValue(op.key, op.name);
                break;
        }
    }
}

void Registry::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        clear();
        return;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        text = fromUtf16Le(reinterpret_cast<const BYTE*>(bytes.data()) + 2, bytes.size() - 2, false);
    else
        text = vb::decodeText(bytes);
    parseRegText(text);  // raises before anything is lost
    clear();
    importText(text);
}

void Registry::save(const std::filesystem::path& file) const {
    // Written whole or not at all, by the rule every file of the session
    // meets: a failed write leaves the registry file as it was.
    try {
        vb::writeFileWhole(file, exportText());
    } catch (const vb::Error&) {
        throw vb::Error(75, "Cannot write the registry file " + file.string());
    }
}

Registry& registry() {
    return platform::Machine::current().state<Registry>();
}

// ---- Win32 --------------------------------------------------------------------------------

namespace {

struct RegHandles {
    std::map<HKEY, std::string> open;
    HKEY next = 0x1000;
};

// The path of a handle (predefined or opened), or nullopt for a bad handle.
std::optional<std::string> handlePath(HKEY h) {
    if (h == HKEY_CLASSES_ROOT) return std::string(kRootNames[0]);
    if (h == HKEY_CURRENT_USER) return std::string(kRootNames[1]);
    if (h == HKEY_LOCAL_MACHINE) return std::string(kRootNames[2]);
    auto& hs = platform::Machine::current().state<RegHandles>();
    auto it = hs.open.find(h);
    if (it == hs.open.end()) return std::nullopt;
    return it->second;
}

// The path of hKey\subKey, with the status of the base handle.
LONG childPath(HKEY h, const std::string& subKey, std::string& out) {
    auto base = handlePath(h);
    if (!base) return ERROR_INVALID_HANDLE;
    if (!registry().keyExists(*base)) return ERROR_KEY_DELETED;
    out = *base;
    for (auto& part : splitPath(subKey)) out += "\\" + part;
    return ERROR_SUCCESS;
}

HKEY newHandle(const std::string& path) {
    auto& hs = platform::Machine::current().state<RegHandles>();
    HKEY h = hs.next;
    hs.next += 4;
    hs.open[h] = path;
    return h;
}

LONG openKey(HKEY hKey, const std::string& subKey, HKEY* result, bool sameHandleForEmpty) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = 0;
    std::string path;
    if (LONG rc = childPath(hKey, subKey, path)) return rc;
    if (!registry().keyExists(path)) return ERROR_FILE_NOT_FOUND;
    *result = sameHandleForEmpty && splitPath(subKey).empty() ? hKey : newHandle(path);
    return ERROR_SUCCESS;
}

LONG valueAt(HKEY hKey, const std::string& name, std::optional<RegValue>& out) {
    std::string path;
    if (LONG rc = childPath(hKey, "", path)) return rc;
    out = registry().getValue(path, name);
    return out ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

}  // namespace

LONG RegOpenKeyA(HKEY hKey, const std::string& subKey, HKEY* result) {
    return openKey(hKey, subKey, result, true);
}

LONG RegOpenKeyExA(HKEY hKey, const std::string& subKey, DWORD, REGSAM, HKEY* result) {
    return openKey(hKey, subKey, result, false);
}

LONG RegCreateKeyExA(HKEY hKey, const std::string& subKey, DWORD, char*, DWORD, REGSAM, void*, HKEY* result,
                     DWORD* disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = 0;
    std::string path;
    if (LONG rc = childPath(hKey, subKey, path)) return rc;
    bool existed = registry().keyExists(path);
    try {
        registry().createKey(path);
    } catch (const vb::Error&) {
        return ERROR_INVALID_PARAMETER;  // deeper than the registry keeps keys
    }
    if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *result = newHandle(path);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyA(HKEY hKey, const std::string& subKey, HKEY* result) {
    return RegCreateKeyExA(hKey, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, result, nullptr);
}

LONG RegCloseKey(HKEY hKey) {
    if (hKey == HKEY_CLASSES_ROOT || hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
    auto& hs = platform::Machine::current().state<RegHandles>();
    return hs.open.erase(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExA(HKEY hKey, const std::string& valueName, DWORD*, DWORD* type, void* data, DWORD* size) {
    if (data && !size) return ERROR_INVALID_PARAMETER;
    std::optional<RegValue> v;
    if (LONG rc = valueAt(hKey, valueName, v)) return rc;
    auto bytes = v->data();
    if (type) *type = v->type;
    if (!size) return ERROR_SUCCESS;
    const DWORD needed = static_cast<DWORD>(bytes.size());
    if (!data) {
        *size = needed;
        return ERROR_SUCCESS;
    }
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (needed) std::memcpy(data, bytes.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY hKey, const std::string& valueName, DWORD, DWORD type, const void* data, DWORD size) {
    std::string path;
    if (LONG rc = childPath(hKey, "", path)) return rc;
    auto v = RegValue::fromData(type, static_cast<const BYTE*>(data), size);
    if (!v) return ERROR_INVALID_PARAMETER;
    registry().setValue(path, valueName, *v);
    return ERROR_SUCCESS;
}

LONG RegDeleteKeyA(HKEY hKey, const std::string& subKey) {
    if (splitPath(subKey).empty()) return ERROR_INVALID_PARAMETER;
    std::string path;
    if (LONG rc = childPath(hKey, subKey, path)) return rc;
    if (!registry().keyExists(path)) return ERROR_FILE_NOT_FOUND;
    if (!registry().subKeys(path).empty()) return ERROR_ACCESS_DENIED;
    registry().deleteKey(path);
    return ERROR_SUCCESS;
}

LONG RegDeleteValueA(HKEY hKey, const std::string& valueName) {
    std::string path;
    if (LONG rc = childPath(hKey, "", path)) return rc;
    return registry().deleteValue(path, valueName) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG RegEnumKeyA(HKEY hKey, DWORD index, char* name, DWORD nameSize) {
    std::string path;
    if (LONG rc = childPath(hKey, "", path)) return rc;
    auto subs = registry().subKeys(path);
    if (index >= subs.size()) return ERROR_NO_MORE_ITEMS;
    const std::string& n = subs[index];
    if (!name || nameSize < n.size() + 1) return ERROR_MORE_DATA;
    text::copyOut(n, name, static_cast<long>(nameSize));
    return ERROR_SUCCESS;
}

}  // namespace win
