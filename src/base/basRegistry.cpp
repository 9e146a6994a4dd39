#include "src/base/basRegistry.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace quorvix::basRegistry {

std::string RegistryValueGet(win::HKEY root, const std::string& subKey, const std::string& valueName) {
    win::HKEY key = 0;
    if (win::RegOpenKeyA(root, subKey, &key) != win::ERROR_SUCCESS) return "";
    std::string value = RegistryValueQuery(key, valueName);
    win::RegCloseKey(key);
    return value;
}

std::string RegistryValueQuery(win::HKEY key, const std::string& valueName) {
    win::DWORD type = 0;
    win::DWORD size = 0;
    if (win::RegQueryValueExA(key, valueName, nullptr, &type, nullptr, &size) != win::ERROR_SUCCESS) return "";
    if (type == win::REG_SZ) {
        std::string text(size, '\0');
        if (win::RegQueryValueExA(key, valueName, nullptr, &type, text.data(), &size) != win::ERROR_SUCCESS) return "";
        if (auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
        return text;
    }
    if (type == win::REG_DWORD || type == win::REG_BINARY) {
        // The value is read whole into a buffer of its own size and only its
        // first four bytes go into the 32-bit field: a raw value longer than
        // four bytes must not be written over whatever lies beside the field.
        std::vector<win::BYTE> bytes(size < 4 ? 4 : size, 0);
        win::DWORD got = static_cast<win::DWORD>(bytes.size());
        if (win::RegQueryValueExA(key, valueName, nullptr, &type, bytes.data(), &got) != win::ERROR_SUCCESS) return "";
        std::uint32_t field = 0;
        std::memcpy(&field, bytes.data(), 4);
        auto low = static_cast<std::int16_t>(field & 0xFFFFu);
        return std::to_string(low);
    }
    return "";
}

}  // namespace quorvix::basRegistry
