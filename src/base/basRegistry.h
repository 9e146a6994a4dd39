#pragma once
// basRegistry: reads the editor's own options ("TabWidth", "FontFace" ...)
// from the registry, never writing them. A value comes back as text: a string
// as it is, a 32-bit number (or raw bytes) as the signed decimal of its low
// 16 bits; "" when the key or the value cannot be read.

#include <string>

#include "platform/win/Registry.h"

namespace quorvix::basRegistry {

// The editor's options key below HKEY_CURRENT_USER.
inline constexpr const char* kEditorOptionsKey = "Software\\Microsoft\\VBA\\6.0\\Common";

std::string RegistryValueGet(win::HKEY root, const std::string& subKey, const std::string& valueName);
std::string RegistryValueQuery(win::HKEY key, const std::string& valueName);

}  // namespace quorvix::basRegistry
