#pragma once
// Zip archives made from a fuzz input, for the programs that fuzz the Open
// XML readers: the input lists parts ("name NUL text NUL" ...), which are
// written into a zip here, stored and not compressed, so that what the
// fuzzer mutates is the parts' text rather than compressed bytes.

#include <zip.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qvfuzz {

using ZipPartList = std::vector<std::pair<std::string, std::string>>;

// The parts an input lists ("name NUL text NUL" ...), at most 32.
inline ZipPartList partsOf(std::string_view layout) {
    ZipPartList parts;
    while (!layout.empty() && parts.size() < 32) {
        auto nul = layout.find('\0');
        std::string name(layout.substr(0, nul));
        layout = nul == std::string_view::npos ? std::string_view() : layout.substr(nul + 1);
        nul = layout.find('\0');
        std::string text(layout.substr(0, nul));
        layout = nul == std::string_view::npos ? std::string_view() : layout.substr(nul + 1);
        parts.emplace_back(std::move(name), std::move(text));
    }
    return parts;
}

// At most 32 parts; parts receives them. "" when libzip refuses them.
inline std::string zipOfParts(std::string_view layout, ZipPartList& parts) {
    parts = partsOf(layout);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!buffer) return {};
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
    if (!archive) {
        zip_source_free(buffer);
        return {};
    }
    for (const auto& [name, text] : parts) {
        zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
        if (!source) continue;
        zip_int64_t index = zip_file_add(archive, name.c_str(), source, 0);
        if (index < 0) {
            zip_source_free(source);
            continue;
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    std::string bytes;
    if (zip_close(archive) != 0) {
        zip_discard(archive);
    } else if (zip_source_open(buffer) == 0) {
        char chunk[4096];
        zip_int64_t got;
        while ((got = zip_source_read(buffer, chunk, sizeof chunk)) > 0)
            bytes.append(chunk, static_cast<std::size_t>(got));
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return bytes;
}

}  // namespace qvfuzz
