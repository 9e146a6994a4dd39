// GetTempFileNameA: a new empty file whose name nobody else holds.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "WinTestSupport.h"
#include "platform/vb/Strings.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Shell.h"
#include "platform/win/System.h"

namespace {

using namespace win;

class TempFileTest : public wintest::MachineTest {
protected:
    UINT make(const std::string& folder, const std::string& prefix, UINT unique, std::string& name) {
        std::string buffer(MAX_PATH, 'x');
        UINT n = GetTempFileNameA(folder, prefix, unique, buffer.data());
        name = n ? std::string(buffer.c_str()) : std::string();
        return n;
    }
};

TEST_F(TempFileTest, MakesNewEmptyFilesWithNamesOfTheirOwn) {
    const std::string temp = tempFolder();
    std::set<std::string> names;
    for (int i = 0; i < 40; ++i) {
        std::string name;
        const UINT n = make(temp, "quorvix", 0, name);
        ASSERT_NE(n, 0u);
        char hex[8];
        std::snprintf(hex, sizeof hex, "%X", n);
        EXPECT_EQ(name, temp + "quo" + hex + ".tmp");
        EXPECT_TRUE(exists(name));
        EXPECT_EQ(bytesOf(name), "");
        names.insert(vb::LCase(name));
    }
    EXPECT_EQ(names.size(), 40u);  // never a name handed out before

    // The folder's own spelling is kept; a missing backslash is added; a
    // relative folder is the current one's.
    std::string name;
    ASSERT_NE(make("C:\\Users\\User\\AppData\\Local\\Temp", "", 0, name), 0u);
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(C:\\Users\\User\\AppData\\Local\\Temp\\[0-9A-F]{1,4}\.tmp)")))
        << name;
    vb::MkDir("C:\\Work");
    vb::ChDir("C:\\Work");
    ASSERT_NE(make(".", "ab", 0, name), 0u);
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(\.\\ab[0-9A-F]{1,4}\.tmp)"))) << name;
    EXPECT_TRUE(exists("C:\\Work\\" + name.substr(2)));
}

TEST_F(TempFileTest, ANameThatIsTakenIsNeverHandedOut) {
    // Every name of the prefix is taken but one: that one is the answer.
    putBytes("C:\\Full\\q1.tmp", "theirs");
    const auto folder = onDisk("C:\\Full");
    for (unsigned n = 2; n <= 0xFFFF; ++n) {
        if (n == 0xBEEF) continue;
        char leaf[16];
        std::snprintf(leaf, sizeof leaf, "q%X.tmp", n);
        std::ofstream(folder / leaf);
    }
    std::string name;
    EXPECT_EQ(make("C:\\Full", "q", 0, name), 0xBEEFu);
    EXPECT_EQ(name, "C:\\Full\\qBEEF.tmp");
    EXPECT_EQ(bytesOf("C:\\Full\\q1.tmp"), "theirs");
    // Now none is free.
    EXPECT_EQ(make("C:\\Full", "q", 0, name), 0u);
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
}

TEST_F(TempFileTest, AGivenNumberOnlyNamesTheFile) {
    std::string name;
    EXPECT_EQ(make("C:\\Nowhere\\", "tm", 0x1A2B, name), 0x1A2Bu);
    EXPECT_EQ(name, "C:\\Nowhere\\tm1A2B.tmp");
    EXPECT_FALSE(exists("C:\\Nowhere"));
    EXPECT_EQ(make("C:\\x", "", 0x12345, name), 0x2345u);  // the low 16 bits
    EXPECT_EQ(name, "C:\\x\\2345.tmp");
}

TEST_F(TempFileTest, FailuresSetTheLastError) {
    std::string name;
    EXPECT_EQ(make("C:\\Nowhere\\", "tm", 0, name), 0u);
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    EXPECT_EQ(make("C:\\" + std::string(MAX_PATH, 'a'), "tm", 0, name), 0u);
    EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(make(tempFolder(), "..\\", 0, name), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
    putBytes("C:\\file.txt", "");
    EXPECT_EQ(make("C:\\file.txt", "tm", 0, name), 0u);
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
}

}  // namespace
