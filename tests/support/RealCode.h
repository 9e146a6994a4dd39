#pragma once
// Where the public VBA and VB6 code the sweeps read lies: shared/realcode
// beside the repository's clone (CI) or beside the folder of its work trees;
// empty when neither holds it.

#include <filesystem>
#include <system_error>

namespace qvtest {

inline std::filesystem::path realCodeRoot() {
    std::error_code ec;
    for (const char* up : {"..", "../.."})
        if (const auto root = std::filesystem::path(QV_SOURCE_DIR) / up / "shared" / "realcode";
            std::filesystem::is_directory(root, ec))
            return root;
    return {};
}

}  // namespace qvtest
