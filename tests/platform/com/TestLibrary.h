#pragma once
// The small COM library the platform's tests register and load (built from
// tests/fixtures/testlib beside the test programs).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace qvtest {

inline std::string testLibrary() {
    const auto path = (std::filesystem::path(QV_BIN_DIR) / "qvtestlib.so").lexically_normal();
    EXPECT_TRUE(std::filesystem::exists(path)) << path << " was not built";
    return path.string();
}

}  // namespace qvtest
