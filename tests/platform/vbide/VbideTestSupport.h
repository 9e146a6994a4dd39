#pragma once
// Helpers shared by the editor object model's tests.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/core/Machine.h"
#include "platform/vb/Error.h"
#include "tests/support/ErrorOf.h"

namespace vbidetest {

using qvtest::errorOf;

inline std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The Linux folder of the Machine's drive C: (files for Windows paths "C:\...").
inline std::filesystem::path driveC() {
    return *platform::Machine::current().driveRoot('C');
}

}  // namespace vbidetest
