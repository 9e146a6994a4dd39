#pragma once
// Small text helpers shared by the editor's object model (not part of its API).

#include <string>
#include <string_view>

#include "platform/vb/Encoding.h"

namespace vbide::text {

// The editor compares names and keywords with VB's text compare (vb::textEquals).
inline bool iequals(std::string_view a, std::string_view b) {
    return vb::textEquals(a, b);
}

// Letters, digits and the underscore make words; so do the letters beyond ASCII.
inline bool isWordChar(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

inline bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    return vb::textStartsWith(s, prefix);
}

inline std::string_view trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

inline std::string_view trimRight(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0 && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(0, e);
}

// The text between the first pair of double quotes ("" inside stands for one).
inline std::string unquote(std::string_view s) {
    auto b = s.find('"');
    if (b == std::string_view::npos) return std::string(trim(s));
    std::string out;
    for (std::size_t i = b + 1; i < s.size(); ++i) {
        if (s[i] == '"') {
            if (i + 1 < s.size() && s[i + 1] == '"') {
                out += '"';
                ++i;
                continue;
            }
            break;
        }
        out += s[i];
    }
    return out;
}

inline std::string quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace vbide::text
