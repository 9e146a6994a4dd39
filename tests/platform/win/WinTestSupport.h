#pragma once
// Shared bits of the Windows-function tests: a Machine per test and raw file
// access below its drive C:.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Machine.h"
#include "platform/vb/Error.h"
#include "tests/support/ErrorOf.h"

namespace wintest {

class MachineTest : public ::testing::Test {
protected:
    platform::Machine machine;

    std::filesystem::path onDisk(const std::string& winPath) { return *machine.resolve(winPath); }
    void putBytes(const std::string& winPath, const std::string& bytes) {
        auto p = onDisk(winPath);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string bytesOf(const std::string& winPath) {
        std::ifstream in(onDisk(winPath), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& winPath) { return std::filesystem::exists(onDisk(winPath)); }
};

}  // namespace wintest
