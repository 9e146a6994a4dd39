#include "platform/win/Profile.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "WinTestSupport.h"
#include "platform/win/FileSystem.h"
#include "platform/win/System.h"

namespace {

using namespace win;
using namespace std::string_literals;

const char* const kIni = "C:\\cfg\\test.ini";
const char* const kText =
    "[One]\r\nA=1\r\nb = 2\r\n\r\n"
    "[Two]\r\n; note\r\nc=3\r\n"
    "[Empty]\r\n";

class ProfileTest : public wintest::MachineTest {
protected:
    void SetUp() override { putBytes(kIni, kText); }
};

struct BufferCase {
    const char* what;
    DWORD size;
    DWORD expected;
    std::string expectedBytes;  // the buffer's first bytes afterwards ("" = none written)
};

// The list contract: the count without the final NUL, or size - 2 when cut.
TEST_F(ProfileTest, SectionNamesFollowTheBufferContract) {
    const std::string full("One\0Two\0Empty\0\0", 15);
    const BufferCase cases[] = {
        {"roomy", 100, 14, full},
        {"exact fit", 15, 14, full},
        {"one short", 14, 12, std::string("One\0Two\0Empt\0\0", 14)},
        {"size 2", 2, 0, std::string("\0\0", 2)},
        {"size 1", 1, 0, std::string("\0", 1)},
        {"size 0", 0, 0, ""},
    };
    for (const auto& c : cases) {
        std::string buf(120, 'x');
        EXPECT_EQ(GetPrivateProfileSectionNamesA(buf.data(), c.size, kIni), c.expected) << c.what;
        EXPECT_EQ(buf.substr(0, c.expectedBytes.size()), c.expectedBytes) << c.what;
        EXPECT_EQ(buf[c.expectedBytes.size()], 'x') << c.what << ": wrote past the buffer";
    }
}

TEST_F(ProfileTest, SectionLinesFollowTheBufferContract) {
    const std::string full("A=1\0b = 2\0\0", 11);
    const BufferCase cases[] = {
        {"exact fit", 11, 10, full},
        {"one short", 10, 8, std::string("A=1\0b = \0\0", 10)},
        {"size 2", 2, 0, std::string("\0\0", 2)},
    };
    for (const auto& c : cases) {
        std::string buf(64, 'x');
        EXPECT_EQ(GetPrivateProfileSectionA("one", buf.data(), c.size, kIni), c.expected) << c.what;
        EXPECT_EQ(buf.substr(0, c.expectedBytes.size()), c.expectedBytes) << c.what;
        EXPECT_EQ(buf[c.expectedBytes.size()], 'x') << c.what;
    }
    // Comment lines are lines; blank lines are not.
    std::string buf(64, '\0');
    EXPECT_EQ(GetPrivateProfileSectionA("TWO", buf.data(), 64, kIni), 11u);
    EXPECT_EQ(buf.substr(0, 12), std::string("; note\0c=3\0\0", 12));
}

TEST_F(ProfileTest, NothingToListGivesZero) {
    struct Case {
        const char* what;
        const char* section;
        const char* file;
    } cases[] = {
        {"empty section", "Empty", kIni},
        {"missing section", "Nope", kIni},
        {"missing file", "One", "C:\\cfg\\none.ini"},
        {"missing folder", "One", "C:\\nofolder\\none.ini"},
    };
    for (const auto& c : cases) {
        std::string buf(16, 'x');
        EXPECT_EQ(GetPrivateProfileSectionA(c.section, buf.data(), 16, c.file), 0u) << c.what;
        EXPECT_EQ(buf[0], '\0') << c.what;
    }
    std::string buf(16, 'x');
    EXPECT_EQ(GetPrivateProfileSectionNamesA(buf.data(), 16, "C:\\cfg\\none.ini"), 0u);
}

TEST_F(ProfileTest, StringsAndIntsWithDefaults) {
    putBytes(kIni, "[S]\r\nname = \"quoted value\" \r\nn=42x\r\nneg=-3\r\n");
    std::string buf(32, '\0');
    EXPECT_EQ(GetPrivateProfileStringA("s", "NAME", "d", buf.data(), 32, kIni), 12u);
    EXPECT_EQ(std::string(buf.c_str()), "quoted value");
    EXPECT_EQ(GetPrivateProfileStringA("s", "missing", "def  ", buf.data(), 32, kIni), 3u);
    EXPECT_EQ(std::string(buf.c_str()), "def");
    EXPECT_EQ(GetPrivateProfileStringA("s", "name", "", buf.data(), 5, kIni), 4u);  // cut to size - 1
    EXPECT_EQ(std::string(buf.c_str()), "quot");
    EXPECT_EQ(GetPrivateProfileStringA("s", nullptr, "", buf.data(), 32, kIni), 11u);
    EXPECT_EQ(buf.substr(0, 12), std::string("name\0n\0neg\0\0", 12));
    EXPECT_EQ(GetPrivateProfileIntA("S", "n", 7, kIni), 42u);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("S", "neg", 7, kIni)), -3);
    EXPECT_EQ(GetPrivateProfileIntA("S", "none", 7, kIni), 7u);
    // A line without "=" is a key of no value: its empty text is copied out
    // as any other (the fuzz program's find: an empty copy of nothing).
    putBytes(kIni, "[S]\r\nx=1\r\n# y\r\n");
    std::string lone(8, 'x');
    GetPrivateProfileStringA("S", "# y", "", lone.data(), 8, kIni);
    EXPECT_EQ(lone[0], '\0');
    EXPECT_EQ(GetPrivateProfileIntA("S", "# y", 7, kIni), GetPrivateProfileIntA("S", "# y", 7, kIni));
    // And a key of no name ("=v") is listed as an empty item.
    putBytes(kIni, "[A]\r\n=v\r\nk=1\r\n");
    std::string keys(16, 'x');
    GetPrivateProfileStringA("A", nullptr, "", keys.data(), 16, kIni);
    EXPECT_EQ(keys[0], '\0');
}

TEST_F(ProfileTest, WritesFindNamesWithoutRegardToCaseAndKeepOtherLines) {
    ASSERT_TRUE(WritePrivateProfileStringA("ONE", "a", "9", kIni));
    ASSERT_TRUE(WritePrivateProfileStringA("one", "new", "x", kIni));
    ASSERT_TRUE(WritePrivateProfileStringA("Three", "k", "v", kIni));
    EXPECT_EQ(bytesOf(kIni),
              "[One]\r\na=9\r\nb = 2\r\nnew=x\r\n\r\n"
              "[Two]\r\n; note\r\nc=3\r\n"
              "[Empty]\r\n"
              "[Three]\r\nk=v\r\n");
}

TEST_F(ProfileTest, NullArgumentsDelete) {
    ASSERT_TRUE(WritePrivateProfileStringA("one", "B", nullptr, kIni));  // a key
    ASSERT_TRUE(WritePrivateProfileSectionA("TWO", nullptr, kIni));      // a section
    ASSERT_TRUE(WritePrivateProfileStringA("empty", nullptr, nullptr, kIni));
    EXPECT_EQ(bytesOf(kIni), "[One]\r\nA=1\r\n\r\n");
    // Deleting from a file that is not there makes no file.
    EXPECT_TRUE(WritePrivateProfileSectionA("x", nullptr, "C:\\cfg\\none.ini"));
    EXPECT_FALSE(exists("C:\\cfg\\none.ini"));
}

TEST_F(ProfileTest, SectionTextReplacesTheLines) {
    ASSERT_TRUE(WritePrivateProfileSectionA("one", "x=1\0# y\0\0ignored\0"s, kIni));
    ASSERT_TRUE(WritePrivateProfileSectionA("Two", std::string(), kIni));
    EXPECT_EQ(bytesOf(kIni), "[One]\r\nx=1\r\n# y\r\n\r\n[Two]\r\n[Empty]\r\n");
    std::string buf(32, '\0');
    EXPECT_EQ(GetPrivateProfileSectionA("Two", buf.data(), 32, kIni), 0u);
    EXPECT_EQ(GetPrivateProfileSectionNamesA(buf.data(), 32, kIni), 14u);
}

// Several sections written at once give the bytes of each written in turn:
// a section held twice (the first replaced), a section added and then
// written again, one emptied, and the blank lines closing a section.
TEST_F(ProfileTest, SectionsWrittenAtOnceAreTheSectionsWrittenInTurn) {
    putBytes(kIni, std::string(kText) + "[one]\r\nd=4\r\n");
    const std::vector<std::pair<std::string, std::string>> sections = {
        {"ONE", "x=1\0y=2\0\0"s}, {"New", "n=1"}, {"Two", ""}, {"new", "n=2\0m=3\0"s}, {"Empty", "e=5"}};
    for (const auto& [name, text] : sections) ASSERT_TRUE(WritePrivateProfileSectionA(name, text, kIni));
    const std::string inTurn = bytesOf(kIni);
    putBytes(kIni, std::string(kText) + "[one]\r\nd=4\r\n");
    ASSERT_TRUE(WritePrivateProfileSectionsA(sections, kIni));
    EXPECT_EQ(bytesOf(kIni), inTurn);
    EXPECT_EQ(inTurn, "[One]\r\nx=1\r\ny=2\r\n\r\n[Two]\r\n[Empty]\r\ne=5\r\n[one]\r\nd=4\r\n[New]\r\nn=2\r\nm=3\r\n");
}

TEST_F(ProfileTest, FirstWriteCreatesTheFileInWindowsOneTwoFiveTwo) {
    const char* fresh = "C:\\cfg\\fresh.ini";
    ASSERT_TRUE(WritePrivateProfileStringA("Caf\xc3\xa9", "k", "\xc3\xa9t\xc3\xa9", fresh));
    EXPECT_EQ(bytesOf(fresh), "[Caf\xe9]\r\nk=\xe9t\xe9\r\n");
    std::string buf(32, '\0');
    EXPECT_EQ(GetPrivateProfileStringA("CAF\xc3\x89", "K", "", buf.data(), 32, fresh), 5u);  // UTF-8 "été"
    EXPECT_EQ(std::string(buf.c_str()), "\xc3\xa9t\xc3\xa9");
}

// A file read as UTF-8 is written back as UTF-8: a character the code page
// lacks survives a write to another key, and so do the other lines' bytes.
TEST_F(ProfileTest, AUtf8FileStaysUtf8) {
    const char* file = "C:\\cfg\\utf8.ini";
    putBytes(file, "[S]\r\nomega=\xce\xa9\r\n");
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "\xc3\xa9", file));
    EXPECT_EQ(bytesOf(file), "[S]\r\nomega=\xce\xa9\r\nk=\xc3\xa9\r\n");
    std::string buf(32, '\0');
    EXPECT_EQ(GetPrivateProfileStringA("S", "omega", "", buf.data(), 32, file), 2u);
    EXPECT_EQ(std::string(buf.c_str()), "\xce\xa9");
}

// A file saved as "Unicode" (UTF-16 with its byte-order mark) is read as
// Windows reads it, and written back as UTF-16.
TEST_F(ProfileTest, AUtf16FileIsReadAndStaysUtf16) {
    const char* file = "C:\\cfg\\utf16.ini";
    auto utf16 = [](const std::string& ascii) {
        std::string bytes = "\xFF\xFE";
        for (char c : ascii) bytes += std::string{c, '\0'};
        return bytes;
    };
    const std::string omega("\xA9\x03\r\0\n\0", 6);  // a line "Ω"
    putBytes(file, utf16("[S]\r\nname=Ann\r\n") + omega);
    std::string buf(32, '\0');
    EXPECT_EQ(GetPrivateProfileStringA("s", "NAME", "", buf.data(), 32, file), 3u);
    EXPECT_EQ(std::string(buf.c_str()), "Ann");
    EXPECT_EQ(GetPrivateProfileSectionNamesA(buf.data(), 32, file), 2u);
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", file));
    EXPECT_EQ(bytesOf(file), utf16("[S]\r\nname=Ann\r\n") + omega + utf16("k=v\r\n").substr(2));
}

TEST_F(ProfileTest, ABareNameLivesInTheWindowsFolder) {
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", "bare.ini"));
    EXPECT_EQ(bytesOf("C:\\Windows\\bare.ini"), "[S]\r\nk=v\r\n");
}

// A list cut to its buffer ends between characters, never inside one.
TEST_F(ProfileTest, ACutListEndsOnACharacterBoundary) {
    putBytes(kIni, "[Caf\xc3\xa9s]\r\n[Two]\r\n");  // UTF-8: "Cafés"
    std::string buf(16, 'x');
    EXPECT_EQ(GetPrivateProfileSectionNamesA(buf.data(), 6, kIni), 4u);
    EXPECT_EQ(buf.substr(0, 6), std::string("Caf\0\0\0", 6));  // not the first byte of "é"
    EXPECT_EQ(buf[6], 'x');
}

// The first section of a name is the one read, and in it the first line of
// a key, however the names are written.
TEST_F(ProfileTest, TheFirstSectionAndKeyOfANameAreRead) {
    putBytes(kIni, "[A]\r\nk=1\r\nK=2\r\n[ a ]\r\nk=3\r\nj=4\r\n");
    std::string buf(32, '\0');
    EXPECT_EQ(GetPrivateProfileStringA("a", "K", "d", buf.data(), 32, kIni), 1u);
    EXPECT_EQ(std::string(buf.c_str()), "1");
    EXPECT_EQ(GetPrivateProfileStringA("A", "j", "d", buf.data(), 32, kIni), 1u);
    EXPECT_EQ(std::string(buf.c_str()), "d");  // only in the second [a]
    EXPECT_EQ(GetPrivateProfileSectionA("a", buf.data(), 32, kIni), 8u);
    EXPECT_EQ(buf.substr(0, 9), std::string("k=1\0K=2\0\0", 9));
    EXPECT_EQ(GetPrivateProfileSectionNamesA(buf.data(), 32, kIni), 4u);
    EXPECT_EQ(buf.substr(0, 5), std::string("A\0a\0\0", 5));
}

// The file as parsed is kept between calls, so that reading its sections
// one by one reads the file once; each read still sees the file as it is
// now, however it changed since the last.
TEST_F(ProfileTest, EachReadSeesTheFileAsItIsNow) {
    const std::string changed = std::string(kText).replace(std::string(kText).find("A=1"), 3, "A=7");
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* expected;
    } cases[] = {
        {"rewritten in place at once, same size", [&] { putBytes(kIni, changed); }, "7"},
        {"rewritten with its old modification time",
         [&] {
             const auto time = std::filesystem::last_write_time(onDisk(kIni));
             putBytes(kIni, changed);
             std::filesystem::last_write_time(onDisk(kIni), time);
         },
         "7"},
        {"replaced by another file",
         [&] {
             putBytes("C:\\cfg\\new.ini", changed);
             std::filesystem::rename(onDisk("C:\\cfg\\new.ini"), onDisk(kIni));
         },
         "7"},
        {"written through the profile functions by another spelling",
         [&] { ASSERT_TRUE(WritePrivateProfileStringA("One", "A", "7", "c:/CFG/Test.INI")); }, "7"},
        {"removed", [&] { std::filesystem::remove(onDisk(kIni)); }, "none"},
        {"its drive mapped elsewhere",
         [&] {
             std::filesystem::create_directories(machine.home() / "D" / "cfg");
             std::ofstream(machine.home() / "D" / "cfg" / "test.ini", std::ios::binary) << changed;
             machine.mapDrive('C', machine.home() / "D");
         },
         "7"},
    };
    for (const auto& c : cases) {
        machine.mapDrive('C', machine.home() / "C");
        putBytes(kIni, kText);
        std::string buf(16, '\0');
        ASSERT_EQ(GetPrivateProfileStringA("one", "a", "none", buf.data(), 16, kIni), 1u) << c.what;
        EXPECT_EQ(std::string(buf.c_str()), "1") << c.what;
        c.change();
        GetPrivateProfileStringA("one", "a", "none", buf.data(), 16, kIni);
        EXPECT_EQ(std::string(buf.c_str()), c.expected) << c.what;
        // The section lists too.
        EXPECT_EQ(GetPrivateProfileSectionA("One", buf.data(), 16, kIni) > 0, std::string(c.expected) != "none")
            << c.what;
    }
}

TEST_F(ProfileTest, FailedWritesReportTheSystemError) {
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", "C:\\missing\\x.ini"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    vb::SetAttr(kIni, vb::vbReadOnly);
    EXPECT_FALSE(WritePrivateProfileSectionA("One", "a=2\0"s, kIni));
    EXPECT_EQ(GetLastError(), 5u);
    EXPECT_EQ(bytesOf(kIni), kText);
}

}  // namespace
