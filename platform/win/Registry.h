#pragma once
// The registry of the Machine: the HKEY_CLASSES_ROOT, HKEY_CURRENT_USER and
// HKEY_LOCAL_MACHINE trees, in memory. Key and value names are found without
// regard to case and keep the spelling they were made with. vbehost keeps the
// registry in a text file of the .reg format in its home (load/save); tests
// start from an empty one.
//
// Two ways in: our C++ API on `registry()` with whole paths
// ("HKEY_CURRENT_USER\Software\Microsoft\VBA\6.0\Common"), and the Win32
// functions with key handles, as the product's declared functions use them.
// Text is the project's UTF-8; REG_SZ sizes count its bytes and the NUL.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace win {

using HKEY = std::intptr_t;
using LONG = std::int32_t;
using DWORD = std::uint32_t;
using BYTE = std::uint8_t;
using REGSAM = DWORD;

constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_NO_MORE_ITEMS = 259;
constexpr LONG ERROR_KEY_DELETED = 1018;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// One value. REG_SZ and REG_EXPAND_SZ use text, REG_DWORD uses number, every
// other type keeps its bytes.
struct RegValue {
    DWORD type = REG_SZ;
    std::string text;
    DWORD number = 0;
    std::vector<BYTE> bytes;

    static RegValue sz(std::string text);
    static RegValue expandSz(std::string text);
    static RegValue dword(DWORD number);
    static RegValue binary(std::vector<BYTE> bytes);
    // The value's data as the Win32 functions hand it out (REG_SZ with its NUL,
    // REG_DWORD as four little-endian bytes).
    std::vector<BYTE> data() const;
    // The inverse of data(); false for a REG_DWORD that is not four bytes.
    static std::optional<RegValue> fromData(DWORD type, const BYTE* data, DWORD size);
    bool operator==(const RegValue&) const = default;
};

class Registry {
public:
    Registry();
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Paths start with a root: HKEY_CLASSES_ROOT, HKEY_CURRENT_USER,
    // HKEY_LOCAL_MACHINE (or HKCR, HKCU, HKLM). An unknown root raises
    // vb::Error 5.
    bool keyExists(const std::string& keyPath) const;
    // Makes the key and any missing key above it.
    void createKey(const std::string& keyPath);
    // Removes the key with everything below it; false when it was not there.
    // A root itself cannot be removed (vb::Error 5).
    bool deleteKey(const std::string& keyPath);
    // Sets a value, making the key as needed. name "" is the key's default value.
    void setValue(const std::string& keyPath, const std::string& name, const RegValue& value);
    std::optional<RegValue> getValue(const std::string& keyPath, const std::string& name) const;
    bool deleteValue(const std::string& keyPath, const std::string& name);
    // Sub-key names sorted without regard to case, as the registry lists them.
    std::vector<std::string> subKeys(const std::string& keyPath) const;
    // Values in the order they were first set.
    std::vector<std::pair<std::string, RegValue>> values(const std::string& keyPath) const;
    void clear();

    // The .reg text ("Windows Registry Editor Version 5.00", CRLF lines) of
    // the whole registry, or of one key and everything below it.
    std::string exportText(const std::string& keyPath = "") const;
    // Merges .reg text into the registry: [key] makes a key, [-key] removes a
    // tree, "name"=- removes a value, @ is the default value. Accepts both
    // "Windows Registry Editor Version 5.00" and "REGEDIT4". A malformed line
    // raises vb::Error 5 naming its line number; nothing is changed then.
    void importText(const std::string& text);
    // The .reg text of what this registry changed from `before`: imported
    // into `before` (or into a registry others changed since in other keys
    // and values), it makes each key made, removed or given other values here
    // as it is here, and leaves every other key and value alone.
    std::string changesFrom(const Registry& before) const;
    // File forms of the above. load() reads UTF-8 (with or without BOM) or
    // UTF-16LE with BOM and replaces the whole registry; a missing file gives an
    // empty registry. save() writes UTF-8 through a temporary file beside the
    // target, then renames it, so a crash never leaves half a registry.
    void load(const std::filesystem::path& file);
    void save(const std::filesystem::path& file) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The current Machine's registry.
Registry& registry();

// ---- Win32 -------------------------------------------------------------------------
// subKey "" opens (a new handle to) hKey itself. Handles are closed with RegCloseKey.
LONG RegOpenKeyA(HKEY hKey, const std::string& subKey, HKEY* result);
LONG RegOpenKeyExA(HKEY hKey, const std::string& subKey, DWORD options, REGSAM samDesired, HKEY* result);
LONG RegCreateKeyA(HKEY hKey, const std::string& subKey, HKEY* result);
LONG RegCreateKeyExA(HKEY hKey, const std::string& subKey, DWORD reserved, char* className, DWORD options,
                     REGSAM samDesired, void* securityAttributes, HKEY* result, DWORD* disposition);
LONG RegCloseKey(HKEY hKey);
// The size-query form: data null and size given returns the size needed (with
// the NUL for REG_SZ). A size too small returns ERROR_MORE_DATA with the size
// needed and leaves the buffer alone. valueName "" is the default value.
LONG RegQueryValueExA(HKEY hKey, const std::string& valueName, DWORD* reserved, DWORD* type, void* data, DWORD* size);
// REG_SZ data is read up to its first NUL within size; REG_DWORD needs size 4.
LONG RegSetValueExA(HKEY hKey, const std::string& valueName, DWORD reserved, DWORD type, const void* data, DWORD size);
// As on Windows NT: a key that still has sub-keys is not removed (ERROR_ACCESS_DENIED).
LONG RegDeleteKeyA(HKEY hKey, const std::string& subKey);
LONG RegDeleteValueA(HKEY hKey, const std::string& valueName);
// Sub-key names by 0-based index in the order of subKeys(); ERROR_NO_MORE_ITEMS
// past the end, ERROR_MORE_DATA when the name and its NUL do not fit.
LONG RegEnumKeyA(HKEY hKey, DWORD index, char* name, DWORD nameSize);

}  // namespace win
