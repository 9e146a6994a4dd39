#pragma once
// Zip archives for the tests of the Open XML readers: a document's parts are
// written as the test lists them (name, text), so each fixture is built in
// code and shows exactly what the reader gets. Links libzip (the office area
// brings it).

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

using ZipParts = std::vector<std::pair<std::string, std::string>>;

// Writes the parts, in order, to a new zip file at path.
inline void writeZip(const std::filesystem::path& path, const ZipParts& parts) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) throw std::runtime_error("cannot create " + path.string());
    for (const auto& [name, text] : parts) {
        zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (source) zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name);
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path.string());
    }
}

// The same archive as bytes.
inline std::string zipBytes(const ZipParts& parts) {
    auto path = std::filesystem::temp_directory_path() /
                ("qv-zipfixture-" + std::to_string(reinterpret_cast<std::uintptr_t>(&parts)) + ".zip");
    writeZip(path, parts);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::filesystem::remove(path);
    return bytes;
}

}  // namespace qvtest
