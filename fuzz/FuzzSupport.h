#pragma once
// What the fuzz programs share: one Machine for the whole run (made on first
// use, so each program pays for it once), a scratch folder on its drive C:,
// and the checks a program makes.
//
// A fuzz program keeps nothing from one input to the next: whatever an input
// adds to the Machine (a project, files, registry keys) is taken away again
// before the next one, so a crash found by a run replays from its input alone.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Machine.h"

namespace qvfuzz {

// The run's Machine.
inline platform::Machine& machine() {
    static platform::Machine m;
    return m;
}

// An invariant the input broke: says which, and stops the run the way a
// sanitizer does, so that libFuzzer keeps the input as a crash.
[[noreturn]] inline void violated(const char* what, std::string_view detail = {}) {
    std::string shown;
    for (char c : detail) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n' || (u >= 0x20 && u < 0x7f)) {
            shown += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            shown += hex;
        }
    }
    std::fprintf(stderr, "\n==== invariant broken: %s\n%s\n", what, shown.c_str());
    std::abort();
}

inline void check(bool ok, const char* what, std::string_view detail = {}) {
    if (!ok) violated(what, detail);
}

inline std::string bytes(const uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// An input in two parts: the text before the first NUL, and the bytes after
// it that steer what is done with the text (edits, names, switches).
struct TextAndSteering {
    std::string text;
    std::string steering;
};
inline TextAndSteering splitAtNul(const uint8_t* data, std::size_t size) {
    std::string all = bytes(data, size);
    auto nul = all.find('\0');
    if (nul == std::string::npos) return {all, {}};
    return {all.substr(0, nul), all.substr(nul + 1)};
}

// A scratch folder on the Machine's drive C: (C:\fuzz), emptied on request.
inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        auto p = machine().home() / "C" / "fuzz";
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}
inline void emptyScratchFolder() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(scratchFolder(), ec))
        std::filesystem::remove_all(e.path(), ec);
}

inline void writeFile(const std::filesystem::path& file, std::string_view content) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) violated("the fuzz program could not write its scratch file", file.string());
}

// Lines split at CRLF, a lone CR or a lone LF; a break at the end starts no
// further line.
inline std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> out;
    std::size_t b = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        out.emplace_back(text.substr(b, i - b));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        b = i + 1;
    }
    if (b < text.size()) out.emplace_back(text.substr(b));
    return out;
}

// Where two texts part: the line they part on in each, with the line before
// it, for an invariant's report.
inline std::string difference(const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    std::size_t from = a.rfind('\n', at == 0 ? 0 : at - 1);
    from = from == std::string::npos || from == 0 ? 0 : a.rfind('\n', from - 1);
    from = from == std::string::npos ? 0 : from + 1;
    auto around = [from](const std::string& s) {
        std::size_t end = s.find('\n', s.find('\n', std::min(s.size(), from + 1)) + 1);
        end = s.find('\n', end == std::string::npos ? s.size() : end + 1);
        return s.substr(std::min(from, s.size()), end == std::string::npos ? std::string::npos : end - from);
    };
    return "at byte " + std::to_string(at) + " of " + std::to_string(a.size()) + " / " + std::to_string(b.size()) +
           ":\n" + around(a) + "\n---- against:\n" + around(b);
}

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace qvfuzz
