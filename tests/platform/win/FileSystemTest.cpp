#include "platform/win/FileSystem.h"

#include "platform/win/FileCheck.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#include "WinTestSupport.h"
#include "tests/support/FileSizeLimit.h"

namespace {

using namespace vb;
using qvtest::errorOf;

class FileSystemTest : public wintest::MachineTest {
protected:
    void SetUp() override {
        for (const char* f :
             {"b.bas", "A.bas", "_z.bas", "a_b.txt", "ab.txt", "noext", "x.html", "hidden.bas", "sys.bas"})
            putBytes(std::string("C:\\d\\") + f, "x");
        MkDir("C:\\d\\Sub");
        SetAttr("C:\\d\\hidden.bas", vbHidden);
        SetAttr("C:\\d\\sys.bas", vbSystem | vbArchive);
    }

    void mapDriveD() {
        std::filesystem::create_directories(machine.home() / "D");
        machine.mapDrive('D', machine.home() / "D");
    }

    std::vector<std::string> dirAll(const std::string& pattern, int attrs = vbNormal) {
        std::vector<std::string> out;
        for (auto n = Dir(pattern, attrs); !n.empty(); n = Dir()) out.push_back(n);
        return out;
    }
};

using Names = std::vector<std::string>;

TEST_F(FileSystemTest, DirListsInFolderOrderWithWindowsWildcards) {
    struct Case {
        const char* pattern;
        int attrs;
        Names expected;
    } cases[] = {
        // Upper-cased order: "_" sorts after the letters, "." before them.
        {"C:\\d\\*.bas", vbNormal, {"A.bas", "b.bas", "_z.bas"}},
        {"c:\\D\\*.BAS", vbHidden, {"A.bas", "b.bas", "hidden.bas", "_z.bas"}},
        {"C:\\d\\*.bas", vbHidden | vbSystem, {"A.bas", "b.bas", "hidden.bas", "sys.bas", "_z.bas"}},
        {"C:\\d\\*.*", vbNormal, {"A.bas", "ab.txt", "a_b.txt", "b.bas", "noext", "x.html", "_z.bas"}},
        {"C:\\d\\*",
         vbDirectory,
         {".", "..", "A.bas", "ab.txt", "a_b.txt", "b.bas", "noext", "Sub", "x.html", "_z.bas"}},
        {"C:\\d\\*.", vbDirectory, {".", "..", "noext", "Sub"}},
        {"C:\\d\\?.bas", vbNormal, {"A.bas", "b.bas"}},
        {"C:\\d\\*.htm", vbNormal, {}},
        {"C:\\d\\sub", vbNormal, {}},
        {"C:\\d\\sub", vbDirectory, {"Sub"}},
        {"C:\\d\\", vbNormal, {"A.bas", "ab.txt", "a_b.txt", "b.bas", "noext", "x.html", "_z.bas"}},
        {"C:\\", vbDirectory, {"d"}},  // a drive's root has no "." and ".."
        {"C:\\nowhere\\*.*", vbNormal, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(dirAll(c.pattern, c.attrs), c.expected) << c.pattern;
}

TEST_F(FileSystemTest, DirWithoutAnEnumerationRaises) {
    EXPECT_EQ(errorOf([] { Dir(); }), 5);
    EXPECT_EQ(Dir("C:\\d\\b.bas"), "b.bas");
    EXPECT_EQ(Dir(), "");
    EXPECT_EQ(errorOf([] { Dir(); }), 5);
    EXPECT_EQ(errorOf([] { Dir("C:\\d\\a|b"); }), 52);
    EXPECT_EQ(errorOf([] { Dir("Q:\\*.*"); }), 52);
}

TEST(FilePatternTest, WindowsRules) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"abc", "*.*", true},          {".profile", "*.*", true},  {"abc", "*.", true},
        {"a.b", "*.", false},          {"A.TXT", "*.txt", true},   {"a.b.txt", "*.txt", true},
        {"a.txt.bak", "*.txt", false}, {"a", "a?", true},          {"ab", "a?", true},
        {"abc", "a?", false},          {"a.txt", "a?.txt", true},  {"ab.txt", "a?.txt", true},
        {"a.b", "a?b", false},         {"x.html", "*.htm", false}, {"Caf\xc3\xa9.bas", "CAF\xc3\x89.*", true},
        {"abc", "abc.", true},         {"abc", "a*c", true},       {"ac", "a*c", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchesFilePattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST_F(FileSystemTest, AttributesAreKeptAndPersist) {
    EXPECT_EQ(GetAttr("C:\\d\\b.bas"), vbArchive);
    EXPECT_EQ(GetAttr("c:\\D\\HIDDEN.BAS"), vbHidden);
    EXPECT_EQ(GetAttr("C:\\d\\sys.bas"), vbSystem | vbArchive);
    EXPECT_EQ(GetAttr("C:\\d\\Sub\\"), vbDirectory);
    SetAttr("C:\\d\\Sub", vbHidden);
    EXPECT_EQ(GetAttr("C:\\d\\Sub"), vbDirectory | vbHidden);
    EXPECT_EQ(errorOf([] { GetAttr("C:\\d\\none"); }), 53);
    EXPECT_EQ(errorOf([] { SetAttr("C:\\d\\b.bas", vbDirectory); }), 5);

    // Another session on the same home sees them.
    auto home = machine.home() / "session";
    {
        platform::Machine first(home);
        writeTextFile("C:\\f.txt", "x");
        SetAttr("C:\\f.txt", vbHidden | vbReadOnly);
    }
    platform::Machine second(home);
    EXPECT_EQ(GetAttr("C:\\f.txt"), vbHidden | vbReadOnly);
}

TEST_F(FileSystemTest, FolderAndFileErrors) {
    mapDriveD();
    struct Case {
        const char* what;
        std::function<void()> call;
        long error;
    } cases[] = {
        {"MkDir existing", [] { MkDir("C:\\d\\SUB"); }, 75},
        {"MkDir over a file", [] { MkDir("C:\\d\\b.bas"); }, 75},
        {"MkDir two levels", [] { MkDir("C:\\no\\x"); }, 76},
        // CreateDirectory leaves room for a file of an 8.3 name: no folder
        // past 248 characters, though a file's path may be 259.
        {"MkDir of 249 characters", [] { MkDir("C:\\" + std::string(246, 'f')); }, 52},
        {"MkDir of 250 characters", [] { MkDir("C:\\d\\" + std::string(245, 'f')); }, 52},
        {"RmDir missing", [] { RmDir("C:\\no"); }, 76},
        {"RmDir not empty", [] { RmDir("C:\\d"); }, 75},
        {"Kill no match", [] { Kill("C:\\d\\*.zzz"); }, 53},
        {"Kill hidden only", [] { Kill("C:\\d\\hidden.bas"); }, 53},
        {"Kill missing folder", [] { Kill("C:\\no\\*.*"); }, 76},
        {"Name missing", [] { Name("C:\\d\\none", "C:\\d\\x"); }, 53},
        {"Name onto existing", [] { Name("C:\\d\\b.bas", "C:\\d\\A.BAS"); }, 58},
        {"Name across drives", [] { Name("C:\\d\\b.bas", "D:\\b.bas"); }, 74},
        {"Name into missing folder", [] { Name("C:\\d\\b.bas", "C:\\no\\b.bas"); }, 76},
        {"Name folder into itself", [] { Name("C:\\d", "C:\\d\\Sub\\d"); }, 75},
        {"FileLen missing", [] { FileLen("C:\\d\\none"); }, 53},
        {"FileCopy missing", [] { FileCopy("C:\\d\\none", "C:\\d\\x"); }, 53},
        {"FileCopy into missing folder", [] { FileCopy("C:\\d\\b.bas", "C:\\no\\x"); }, 76},
        {"ChDir missing", [] { ChDir("C:\\no"); }, 76},
        {"ChDrive unmapped", [] { ChDrive("Q"); }, 68},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.call), c.error) << c.what;
    EXPECT_FALSE(std::filesystem::exists(machine.home() / "C" / std::string(246, 'f')));
    MkDir("C:\\" + std::string(245, 'f'));
    EXPECT_EQ(GetAttr("C:\\" + std::string(245, 'f')), vbDirectory);
}

TEST_F(FileSystemTest, KillNameAndCopyChangeFilesAndTheirAttributes) {
    SetAttr("C:\\d\\A.bas", vbReadOnly);
    EXPECT_EQ(errorOf([] { Kill("C:\\d\\a.bas"); }), 75);
    SetAttr("C:\\d\\A.bas", vbNormal);
    Kill("C:\\d\\*.bas");
    EXPECT_EQ(dirAll("C:\\d\\*.bas", vbHidden | vbSystem), (Names{"hidden.bas", "sys.bas"}));

    Name("C:\\d\\hidden.bas", "C:\\d\\Sub\\moved.bas");
    EXPECT_EQ(GetAttr("C:\\d\\Sub\\moved.bas"), vbHidden);
    Name("C:\\d\\Sub", "C:\\d\\Folder");
    EXPECT_EQ(GetAttr("C:\\d\\Folder\\moved.bas"), vbHidden);
    Name("C:\\d\\noext", "C:\\d\\NoExt");  // only the letter case changes
    EXPECT_EQ(Dir("C:\\d\\noext"), "NoExt");
    // The new spelling as Windows takes the name: without trailing dots and blanks.
    Name("C:\\d\\NoExt", "C:\\d\\NOEXT. .");
    EXPECT_EQ(Dir("C:\\d\\noext"), "NOEXT");
    Name("C:\\d\\x.html", "C:\\d\\X.HTML.");
    EXPECT_EQ(Dir("C:\\d\\x.html"), "X.HTML");

    FileCopy("C:\\d\\sys.bas", "C:\\d\\copy.bas");
    EXPECT_EQ(GetAttr("C:\\d\\copy.bas"), vbSystem | vbArchive);
    EXPECT_EQ(FileLen("C:\\d\\copy.bas"), 1);
}

// A Linux folder of a drive may hold two names that differ only in letter
// case; Windows names one file by a name, so every file function takes the
// one the drive's lookup finds (the exact spelling first) and never the other.
TEST_F(FileSystemTest, ANameWithoutWildcardsIsOneFileOfTwoSpellings) {
    const auto folder = machine.home() / "C" / "twins";
    auto contents = [&](const char* name) -> std::string {
        if (!std::filesystem::exists(folder / name)) return "(gone)";
        std::ifstream in(folder / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* upper;  // Case.bas afterwards
        const char* lower;  // case.bas afterwards
    } cases[] = {
        {"Kill the one", [] { Kill("C:\\twins\\Case.bas"); }, "(gone)", "lower!"},
        {"Kill the other", [] { Kill("C:\\twins\\case.bas"); }, "upper", "(gone)"},
        {"Kill a wildcard takes both", [] { Kill("C:\\twins\\*.bas"); }, "(gone)", "(gone)"},
        {"Open for Output", [] { writeTextFile("C:\\twins\\case.bas", "new"); }, "upper", "new"},
        {"Name", [] { Name("C:\\twins\\case.bas", "C:\\twins\\moved.bas"); }, "upper", "(gone)"},
        {"FileCopy onto the other", [] { FileCopy("C:\\twins\\case.bas", "C:\\twins\\Case.bas"); }, "lower!", "lower!"},
        {"SetAttr", [] { SetAttr("C:\\twins\\case.bas", vbReadOnly); }, "upper", "lower!"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Case.bas", std::ios::binary) << "upper";
        std::ofstream(folder / "case.bas", std::ios::binary) << "lower!";
        c.call();
        EXPECT_EQ(contents("Case.bas"), c.upper) << c.what;
        EXPECT_EQ(contents("case.bas"), c.lower) << c.what;
    }
    // The read-only bit SetAttr gave is the one file's only.
    EXPECT_EQ(GetAttr("C:\\twins\\case.bas"), vbReadOnly);
    EXPECT_EQ(GetAttr("C:\\twins\\Case.bas"), vbArchive);
    SetAttr("C:\\twins\\case.bas", vbNormal);
    EXPECT_EQ(FileLen("C:\\twins\\Case.bas"), 5);
    EXPECT_EQ(FileLen("C:\\twins\\case.bas"), 6);
    EXPECT_EQ(readTextFile("C:\\twins\\case.bas"), "lower!");
    EXPECT_EQ(dirAll("C:\\twins\\case.bas"), (Names{"case.bas"}));
    EXPECT_EQ(dirAll("C:\\twins\\Case.bas"), (Names{"Case.bas"}));
    EXPECT_EQ(dirAll("C:\\twins\\*.bas"), (Names{"Case.bas", "case.bas"}));
    // A spelling of neither is one of them, never both.
    EXPECT_EQ(dirAll("C:\\twins\\CASE.BAS").size(), 1u);
    Kill("C:\\twins\\CASE.BAS");
    EXPECT_EQ(dirAll("C:\\twins\\*.bas").size(), 1u);
}

TEST_F(FileSystemTest, RelativePathsUseTheCurrentFolder) {
    EXPECT_EQ(CurDir(), "C:\\");
    ChDir("c:\\d\\sub");
    EXPECT_EQ(CurDir(), "C:\\d\\sub");
    writeTextFile("here.txt", "x");
    EXPECT_EQ(Dir("..\\*.txt"), "ab.txt");
    EXPECT_EQ(GetAttr("C:\\d\\Sub\\here.txt"), vbArchive);
}

TEST_F(FileSystemTest, FileDateTimeIsTheLastWrite) {
    auto p = onDisk("C:\\d\\b.bas");
    std::chrono::sys_seconds when =
        std::chrono::sys_days(std::chrono::year(2024) / 3 / 15) + std::chrono::hours(13) + std::chrono::minutes(30);
    std::filesystem::last_write_time(p, std::chrono::file_clock::from_sys(when));
    EXPECT_DOUBLE_EQ(FileDateTime("C:\\d\\b.bas").serial, platform::daysFromCivil(2024, 3, 15) + 13.5 / 24);
}

TEST_F(FileSystemTest, TextFilesAreWindowsOneTwoFiveTwoAndReadUtf8Too) {
    writeTextFile("C:\\t\\..\\a.txt", "caf\xc3\xa9\r\n");
    EXPECT_EQ(errorOf([] { writeTextFile("C:\\none\\a.txt", "x"); }), 76);
    putBytes("C:\\a.txt", "caf\xe9\r\n");
    appendTextFile("C:\\a.txt", "\xe2\x82\xac");  // the euro sign is 0x80 in the code page
    EXPECT_EQ(bytesOf("C:\\a.txt"), "caf\xe9\r\n\x80");
    EXPECT_EQ(readTextFile("C:\\A.TXT"), "caf\xc3\xa9\r\n\xe2\x82\xac");
    putBytes("C:\\u.txt",
             "\xef\xbb\xbf"
             "caf\xc3\xa9");
    EXPECT_EQ(readTextFile("C:\\u.txt"), "caf\xc3\xa9");
    EXPECT_EQ(errorOf([] { readTextFile("C:\\none.txt"); }), 53);
}

// Line Input ends a line at CR or CR LF, as VB's does; a lone LF is part of
// the line.
TEST_F(FileSystemTest, ChannelsReadLinesEndedByCrOrCrLf) {
    putBytes("C:\\in.txt", "one\r\ntwo\rthree\nfour\r\n\r\nlast");
    int n = FreeFile();
    EXPECT_EQ(n, 1);
    Open("C:\\in.txt", OpenMode::Input, n);
    EXPECT_EQ(FreeFile(), 2);
    EXPECT_EQ(errorOf([&] { Open("C:\\other.txt", OpenMode::Output, n); }), 55);
    EXPECT_EQ(errorOf([] { Open("C:\\in.txt", OpenMode::Output, 2); }), 55);
    Names lines;
    while (!Eof(n)) lines.push_back(LineInput(n));
    EXPECT_EQ(lines, (Names{"one", "two", "three\nfour", "", "last"}));
    EXPECT_EQ(errorOf([&] { LineInput(n); }), 62);
    EXPECT_EQ(errorOf([&] { Print(n, "x"); }), 54);
    Close(n);
    Close(n);  // closing a closed number is no error

    Open("C:\\out.txt", OpenMode::Output, 3);
    EXPECT_EQ(errorOf([] { Open("C:\\OUT.TXT", OpenMode::Input, 4); }), 55);
    EXPECT_EQ(errorOf([] { Kill("C:\\out.txt"); }), 55);
    Print(3, "caf\xc3\xa9");
    Print(3, "a", false);
    Print(3, "b");
    EXPECT_EQ(LOF(3), 10);
    Close();
    Open("C:\\out.txt", OpenMode::Append, 3);
    Print(3, "c");
    Close(3);
    EXPECT_EQ(bytesOf("C:\\out.txt"), "caf\xe9\r\nab\r\nc\r\n");
    EXPECT_EQ(errorOf([] { Open("C:\\none.txt", OpenMode::Input, 1); }), 53);
    EXPECT_EQ(errorOf([] { Open("C:\\x.txt", OpenMode::Output, 512); }), 52);
}

// VB reads a file's bytes as characters of the ANSI code page and Print
// writes them back as those bytes: a file of any encoding read with Line
// Input and written with Print keeps every byte, where a UTF-8 file once came
// back in Windows-1252 with '?' for what the code page lacks. A character
// the code page lacks is refused in words, never written as '?'.
TEST_F(FileSystemTest, LineInputThenPrintKeepsEveryByte) {
    std::string every;
    for (int b = 0; b < 256; ++b)
        if (b != '\r') every += static_cast<char>(b);
    const std::string files[] = {
        "\xEF\xBB\xBF' Omega \xCE\xA9 caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\r\nSub A()\r\n",  // UTF-8, a byte-order mark
        "' caf\xE9 \x80\x81\r\n",                                                            // Windows-1252
        "x = 1\ny = 2\r\n",                                                                  // a lone LF inside a line
        every + "\r\n",
    };
    for (const auto& bytes : files) {
        putBytes("C:\\in.txt", bytes);
        Open("C:\\in.txt", OpenMode::Input, 1);
        Open("C:\\out.txt", OpenMode::Output, 2);
        while (!Eof(1)) Print(2, LineInput(1));
        Close();
        EXPECT_EQ(bytesOf("C:\\out.txt"), bytes);
    }
    putBytes("C:\\in.txt", "caf\xC3\xA9\r\n");
    Open("C:\\in.txt", OpenMode::Input, 1);
    EXPECT_EQ(LineInput(1), "caf\xC3\x83\xC2\xA9");  // the bytes' characters, as VB shows them
    Close(1);

    Open("C:\\out.txt", OpenMode::Output, 2);
    Print(2, "before");
    std::string refused;
    EXPECT_EQ(errorOf([] { Print(2, "' Omega \xCE\xA9"); }, &refused), 5);
    EXPECT_NE(refused.find("\"\xCE\xA9\" cannot be written in Windows-1252 to 'C:\\out.txt'"), std::string::npos)
        << refused;
    Close(2);
    EXPECT_EQ(bytesOf("C:\\out.txt"), "before\r\n");
}

// A path whose components are dots and spaces never reads or writes a file
// outside its drive: C: is <home>/C, and the session's own files lie in
// <home>. Each way in (text files, channels, copies, listing, attributes) is
// refused with the error of a path that is not there.
TEST_F(FileSystemTest, DotsNeverLeadOutOfTheDrive) {
    const auto home = machine.home();
    std::ofstream(home / "secret.txt", std::ios::binary) << "secret\r\n";
    const std::string shapes[] = {"...",       "....",        ".. .", ". .", "...\\...", "a\\...\\..\\...",
                                  ". .\\.. .", ". .\\..\\..."};
    for (const auto& dots : shapes) {
        const std::string secret = "C:\\" + dots + "\\secret.txt";
        const std::string written = "C:\\" + dots + "\\written.txt";
        SCOPED_TRACE(dots);
        EXPECT_NE(errorOf([&] { readTextFile(secret); }), 0);
        EXPECT_NE(errorOf([&] { FileLen(secret); }), 0);
        EXPECT_NE(errorOf([&] { FileCopy(secret, "C:\\copy.txt"); }), 0);
        std::string listed;
        errorOf([&] { listed = Dir(secret); });
        EXPECT_EQ(listed, "");
        EXPECT_NE(errorOf([&] { GetAttr(secret); }), 0);
        EXPECT_NE(errorOf([&] { writeTextFile(written, "x"); }), 0);
        EXPECT_NE(errorOf([&] { appendTextFile(written, "x"); }), 0);
        EXPECT_NE(errorOf([&] { FileCopy("C:\\d\\b.bas", written); }), 0);
        EXPECT_NE(errorOf([&] { Name("C:\\d\\b.bas", written); }), 0);
        EXPECT_NE(errorOf([&] { Kill(secret); }), 0);
        EXPECT_NE(errorOf([&] { MkDir("C:\\" + dots + "\\made"); }), 0);
        const int n = FreeFile();
        EXPECT_NE(errorOf([&] { Open(secret, OpenMode::Input, n); }), 0);
        EXPECT_NE(errorOf([&] { Open(written, OpenMode::Output, n); }), 0);
        Close();
    }
    // Nothing was made beside the drive's folder (the attribute table of the
    // session may be there).
    std::vector<std::string> beside;
    for (const auto& e : std::filesystem::directory_iterator(home))
        if (e.path().filename() != "attributes.txt") beside.push_back(e.path().filename().string());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"C", "secret.txt"}));
    EXPECT_FALSE(exists("C:\\copy.txt"));
}

// Windows makes no file or folder of a device's name (CON, PRN, AUX, NUL,
// COM1-9, LPT1-9, with an extension or without, in any component) and none
// past MAX_PATH; every file function refuses such a path with VB's 52 and
// makes nothing on the disk.
TEST_F(FileSystemTest, DeviceNamesAndPathsPastMaxPathAreRefusedByEveryFunction) {
    namespace fs = std::filesystem;
    // The Linux path a Windows path of drive C: would have, were it a file.
    const auto linuxOf = [&](std::string path) {
        std::replace(path.begin(), path.end(), '\\', '/');
        return machine.home() / "C" / path.substr(3);
    };
    const auto longPath = [](std::size_t length) { return "C:\\d\\" + std::string(length - 5, 'x'); };
    const std::string refused[] = {
        "C:\\d\\CON",      "C:\\d\\nul",         "C:\\d\\COM1",
        "C:\\d\\aux.bas",  "C:\\d\\lpt1",        "C:\\CON.cls",
        "C:\\d\\Prn .txt", "C:\\d\\com9.tar.gz", "C:\\d\\LPT3.",
        "C:\\NUL\\x",      "C:\\d\\con\\y.bas",  longPath(260),
        longPath(265),     longPath(275),        "C:\\d\\" + std::string(200, 'y') + "\\" + std::string(60, 'z'),
    };
    struct Operation {
        const char* what;
        std::function<void(const std::string&)> call;
    };
    const Operation operations[] = {
        {"writeTextFile", [](const std::string& p) { writeTextFile(p, "x"); }},
        {"appendTextFile", [](const std::string& p) { appendTextFile(p, "x"); }},
        {"Open For Output",
         [](const std::string& p) {
             Open(p, OpenMode::Output, 1);
             Close(1);
         }},
        {"Open For Append",
         [](const std::string& p) {
             Open(p, OpenMode::Append, 1);
             Close(1);
         }},
        {"Open For Input", [](const std::string& p) { Open(p, OpenMode::Input, 1); }},
        {"readTextFile", [](const std::string& p) { readTextFile(p); }},
        {"MkDir", [](const std::string& p) { MkDir(p); }},
        {"Name as", [](const std::string& p) { Name("C:\\d\\b.bas", p); }},
        {"Name from", [](const std::string& p) { Name(p, "C:\\d\\renamed.bas"); }},
        {"FileCopy to", [](const std::string& p) { FileCopy("C:\\d\\b.bas", p); }},
        {"FileCopy from", [](const std::string& p) { FileCopy(p, "C:\\d\\copied.bas"); }},
        {"Kill", [](const std::string& p) { Kill(p); }},
        {"GetAttr", [](const std::string& p) { GetAttr(p); }},
        {"SetAttr", [](const std::string& p) { SetAttr(p, vbHidden); }},
        {"FileLen", [](const std::string& p) { FileLen(p); }},
        {"Dir", [](const std::string& p) { Dir(p); }},
        {"ChDir", [](const std::string& p) { ChDir(p); }},
        // The platform's own writers (a project's save) by the Linux path.
        {"checkFileToWrite", [&](const std::string& p) { checkFileToWrite(linuxOf(p)); }},
    };
    auto onDiskNow = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(machine.home() / "C"))
            names.push_back(e.path().lexically_relative(machine.home()).string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = onDiskNow();
    for (const auto& path : refused) {
        EXPECT_EQ(machine.resolve(path), std::nullopt) << path;
        for (const auto& op : operations) EXPECT_EQ(errorOf([&] { op.call(path); }), 52) << op.what << " " << path;
    }
    Close();
    EXPECT_EQ(onDiskNow(), before);

    // Names that only look like one, and a path of 259 characters, are files.
    for (const auto& path :
         {std::string("C:\\d\\CONSOLE.bas"), std::string("C:\\d\\com10"), std::string("C:\\d\\lpt0.txt"),
          std::string("C:\\d\\xnul"), std::string("C:\\d\\a.con"), longPath(259)}) {
        EXPECT_EQ(errorOf([&] { writeTextFile(path, "x"); }), 0) << path;
        EXPECT_EQ(FileLen(path), 1) << path;
    }
}

// Windows replaces no hidden file with a new one: CopyFile is denied over a
// hidden destination, and a file created anew (Open For Output) over a
// hidden or system one; the file keeps its bytes and its attributes.
TEST_F(FileSystemTest, AHiddenFileIsNotReplaced) {
    struct Case {
        const char* what;
        const char* target;
        std::function<void(const std::string&)> call;
        long error;
    } cases[] = {
        {"FileCopy over hidden", "C:\\d\\hidden.bas", [](const std::string& p) { FileCopy("C:\\d\\b.bas", p); }, 75},
        {"Open For Output over hidden", "C:\\d\\hidden.bas",
         [](const std::string& p) {
             Open(p, OpenMode::Output, 1);
             Close(1);
         },
         75},
        {"Open For Output over system", "C:\\d\\sys.bas",
         [](const std::string& p) {
             Open(p, OpenMode::Output, 1);
             Close(1);
         },
         75},
        {"writeTextFile over hidden", "C:\\d\\hidden.bas", [](const std::string& p) { writeTextFile(p, "new"); }, 75},
        {"writeUtf8File over system", "C:\\d\\sys.bas", [](const std::string& p) { writeUtf8File(p, "new"); }, 75},
        // The platform's own writers (a project's save) check a file as Open
        // For Output does, over read-only files too.
        {"checkFileToWrite over hidden", "C:\\d\\hidden.bas",
         [&](const std::string&) { checkFileToWrite(machine.home() / "C/d/hidden.bas"); }, 75},
        {"checkFileToWrite over system", "C:\\d\\sys.bas",
         [&](const std::string&) { checkFileToWrite(machine.home() / "C/d/sys.bas"); }, 75},
        {"checkFileToWrite over read-only", "C:\\d\\ro.bas",
         [&](const std::string&) { checkFileToWrite(machine.home() / "C/d/ro.bas"); }, 75},
    };
    putBytes("C:\\d\\ro.bas", "x");
    SetAttr("C:\\d\\ro.bas", vbReadOnly);
    putBytes("C:\\d\\b.bas", "copied");
    for (const auto& c : cases) {
        const int attributes = GetAttr(c.target);
        EXPECT_EQ(errorOf([&] { c.call(c.target); }), c.error) << c.what;
        EXPECT_EQ(bytesOf(c.target), "x") << c.what;
        EXPECT_EQ(GetAttr(c.target), attributes) << c.what;
    }
    // Append opens the file that is there: that Windows allows.
    appendTextFile("C:\\d\\hidden.bas", "y");
    EXPECT_EQ(bytesOf("C:\\d\\hidden.bas"), "xy");
    EXPECT_EQ(GetAttr("C:\\d\\hidden.bas"), vbHidden | vbArchive);
    // Over a system file that is not hidden, CopyFile goes ahead.
    FileCopy("C:\\d\\b.bas", "C:\\d\\sys.bas");
    EXPECT_EQ(bytesOf("C:\\d\\sys.bas"), "copied");
}

// Windows refuses to write, replace, rename or remove a file in use: a
// loaded library (its image is mapped from its file) and a file another
// program holds open (a host's document, the journal its database engine
// keeps beside it, though not there yet) alike. Every writer and file
// function answers 70 "Permission denied" (the platform's writers naming the
// file), whatever the letter case or trailing dot of the name; the file keeps
// its bytes. Once the program lets the file go it is written as any other,
// and the program itself writes the file it holds in place.
TEST_F(FileSystemTest, AFileInUseIsNeitherWrittenReplacedRenamedNorRemoved) {
    namespace fs = std::filesystem;
    const std::string elf =
        "\x7F"
        "ELF";
    putBytes("C:\\d\\Loaded.so", elf);
    putBytes("C:\\d\\Shop.sqlite", "SQLite format 3");
    putBytes("C:\\d\\b.bas", "copied");
    const fs::path d = machine.home() / "C" / "d";
    libraryInUseMark(d / "Loaded.so");
    auto held = std::make_unique<FilesHeldOpen>(std::vector<fs::path>{d / "Shop.sqlite", d / "Shop.sqlite-journal"});
    for (const std::string file : {"C:\\d\\Loaded.so", "C:\\d\\SHOP.sqlite", "C:\\d\\Shop.sqlite-Journal."}) {
        const bool there = file != "C:\\d\\Shop.sqlite-Journal.";
        const std::string before = there ? bytesOf(file) : "";
        const auto native = there ? *machine.resolve(file) : d / "Shop.sqlite-journal";
        const struct {
            const char* what;
            std::function<void()> call;
            int only;  // 1: a file that is there, 2: one that is not
        } doors[] = {
            {"writeTextFile", [&] { writeTextFile(file, "[Prefix]"); }, 0},
            {"writeFileBytes", [&] { writeFileBytes(file, "x"); }, 0},
            {"appendTextFile", [&] { appendTextFile(file, "x"); }, 0},
            {"Open For Output", [&] { Open(file, OpenMode::Output, 1); }, 0},
            {"FileCopy", [&] { FileCopy("C:\\d\\b.bas", file); }, 0},
            {"Name onto", [&] { Name("C:\\d\\b.bas", file); }, 2},
            {"Name", [&] { Name(file, "C:\\d\\moved"); }, 1},
            {"Kill", [&] { Kill(file); }, 1},
            {"checkFileToWrite", [&] { checkFileToWrite(native); }, 0},
            {"checkFileToRemove", [&] { checkFileToRemove(native); }, 1},
            {"removeFile", [&] { removeFile(native); }, 1},
            {"WholeFiles",
             [&] {
                 WholeFiles files;
                 files.write(native, "x");
                 files.commit();
             },
             0},
        };
        for (const auto& door : doors) {
            if ((door.only == 1 && !there) || (door.only == 2 && there)) continue;
            SCOPED_TRACE(file + " " + door.what);
            EXPECT_EQ(errorOf(door.call), 70);
            EXPECT_EQ(there ? bytesOf(file) : std::string(), before);
            EXPECT_EQ(fs::exists(native), there);
        }
        // The platform's writers name the file.
        try {
            checkFileToWrite(native);
            ADD_FAILURE() << file;
        } catch (const Error& e) {
            EXPECT_EQ(e.Description(), "Permission denied: '" + machine.windowsNameOf(native.string()) + "'");
        }
        EXPECT_TRUE(InUse(file));
    }
    EXPECT_EQ(bytesOf("C:\\d\\b.bas"), "copied");
    // Nor is the folder that holds them renamed.
    EXPECT_EQ(errorOf([] { Name("C:\\d", "C:\\e"); }), 70);
    // The database engine writes its own file in place.
    checkFileToWrite(d / "Shop.sqlite", true, false);
    // Another file of the folder is written as ever; the document once let go too.
    writeTextFile("C:\\d\\Other.so", "x");
    EXPECT_EQ(bytesOf("C:\\d\\Other.so"), "x");
    held.reset();
    EXPECT_FALSE(InUse("C:\\d\\Shop.sqlite"));
    writeTextFile("C:\\d\\Shop.sqlite-journal", "mine");
    Kill("C:\\d\\Shop.sqlite");
    EXPECT_EQ(bytesOf("C:\\d\\Shop.sqlite-journal"), "mine");
}

// Windows writes through a link, but no write, replace or remove leaves the
// session's drives through one: a link on drive C: to a file outside it, or a
// folder of C: that is a link to one outside, is refused as a path off the
// drives is (76, naming the file by its Windows path), by VB's file functions
// and the platform's own writers alike, and what lies outside stays as it
// was. A link whose target stays on the drives, or in a folder the user
// named, is written through as before.
TEST_F(FileSystemTest, NoWriteLeavesTheDrivesThroughALink) {
    namespace fs = std::filesystem;
    const fs::path c = machine.home() / "C";
    const fs::path outside = machine.home() / "outside";
    fs::create_directories(outside / "sub");
    std::ofstream(machine.home() / "victim.txt", std::ios::binary) << "theirs";
    std::ofstream(outside / "x.txt", std::ios::binary) << "theirs";
    const auto linuxBytes = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // What lies outside drive C:, with its bytes.
    auto outsideNow = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(machine.home()))
            if (e.path().lexically_relative(machine.home()).begin()->string() != "C")
                names.push_back(e.path().lexically_relative(machine.home()).string() + "=" +
                                (fs::is_regular_file(e.path()) ? linuxBytes(e.path()) : std::string("<folder>")));
        std::sort(names.begin(), names.end());
        return names;
    };
    fs::create_symlink("../../victim.txt", c / "d" / "out.txt");     // relative, to a file outside
    fs::create_symlink(outside, c / "d" / "away");                   // a folder outside
    fs::create_symlink(c / "d" / "out.txt", c / "d" / "twice.txt");  // a link to the link
    putBytes("C:\\d\\b.bas", "copied");
    const struct {
        const char* what;
        std::function<void()> call;
        const char* named;
    } cases[] = {
        {"writeTextFile", [] { writeTextFile("C:\\d\\out.txt", "new"); }, "C:\\d\\out.txt"},
        {"writeTextFile, two links", [] { writeTextFile("C:\\d\\twice.txt", "new"); }, "C:\\d\\twice.txt"},
        {"appendTextFile", [] { appendTextFile("C:\\d\\out.txt", "new"); }, "C:\\d\\out.txt"},
        {"writeFileBytes in a linked folder", [] { writeFileBytes("C:\\d\\away\\x.txt", "new"); },
         "C:\\d\\away\\x.txt"},
        {"Open For Output",
         [] {
             Open("C:\\d\\out.txt", OpenMode::Output, 1);
             Close(1);
         },
         "C:\\d\\out.txt"},
        {"Open For Append",
         [] {
             Open("C:\\d\\away\\x.txt", OpenMode::Append, 1);
             Close(1);
         },
         "C:\\d\\away\\x.txt"},
        {"FileCopy", [] { FileCopy("C:\\d\\b.bas", "C:\\d\\out.txt"); }, "C:\\d\\out.txt"},
        {"Kill", [] { Kill("C:\\d\\away\\x.txt"); }, "C:\\d\\away\\x.txt"},
        {"Name from", [] { Name("C:\\d\\away\\x.txt", "C:\\d\\taken.txt"); }, "C:\\d\\away\\x.txt"},
        {"Name as", [] { Name("C:\\d\\b.bas", "C:\\d\\away\\new.bas"); }, "C:\\d\\away\\new.bas"},
        {"MkDir", [] { MkDir("C:\\d\\away\\made"); }, "C:\\d\\away\\made"},
        {"RmDir", [] { RmDir("C:\\d\\away\\sub"); }, "C:\\d\\away\\sub"},
        {"writeFileWhole", [&] { writeFileWhole(c / "d" / "out.txt", "new"); }, "C:\\d\\out.txt"},
        {"WholeFiles",
         [&] {
             WholeFiles files;
             files.write(c / "d" / "new.bas", "new");
             files.write(c / "d" / "away" / "x.txt", "new");
             files.commit();
         },
         "C:\\d\\away\\x.txt"},
        {"checkFileToWrite", [&] { checkFileToWrite(c / "d" / "away" / "made.bas", false); }, "C:\\d\\away\\made.bas"},
        {"removeFile", [&] { removeFile(c / "d" / "away" / "x.txt"); }, "C:\\d\\away\\x.txt"},
    };
    const auto before = outsideNow();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        std::string said;
        EXPECT_EQ(errorOf(test.call, &said), 76);
        EXPECT_EQ(said, std::string("Path not found: '") + test.named + "'");
        EXPECT_EQ(outsideNow(), before);
        EXPECT_FALSE(exists("C:\\d\\new.bas"));
    }
    Close();
    // A link is itself removed or renamed: what it leads to stays.
    Kill("C:\\d\\twice.txt");
    Name("C:\\d\\out.txt", "C:\\d\\moved.txt");
    EXPECT_EQ(outsideNow(), before);

    // A link that stays on the drives is written through.
    putBytes("C:\\e\\target.txt", "old");
    fs::create_symlink(c / "e" / "target.txt", c / "d" / "inside.txt");
    writeTextFile("C:\\d\\inside.txt", "new");
    EXPECT_EQ(bytesOf("C:\\e\\target.txt"), "new");
    // So is one into a folder the user named for the session.
    machine.addUserFolder(outside);
    writeTextFile("C:\\d\\away\\x.txt", "new");
    EXPECT_EQ(linuxBytes(outside / "x.txt"), "new");
}

// A file is written whole or not at all: every writer that replaces a file
// writes its new bytes beside it and puts them in place only once they are
// whole. A write that fails part-way (a full disk; here a file-size limit)
// leaves the file that was there, byte for byte, with its attributes, names
// the file, and leaves no scratch file behind.
TEST_F(FileSystemTest, AWriteThatFailsPartWayLeavesTheFileThatWasThere) {
    namespace fs = std::filesystem;
    const std::string old = "the old text\r\n";
    const std::string big(64 * 1024, 'n');
    putBytes("C:\\d\\big.bas", big);
    const struct {
        const char* what;
        std::function<void()> call;
        std::string says;  // what the failure says after "61: "
    } cases[] = {
        {"writeTextFile", [&] { writeTextFile("C:\\d\\t.txt", big); }, "Disk full: 'C:\\d\\t.txt'"},
        {"writeFileBytes", [&] { writeFileBytes("C:\\d\\t.txt", big); }, "Disk full: 'C:\\d\\t.txt'"},
        {"writeUtf8File", [&] { writeUtf8File("C:\\d\\t.txt", big); }, "Disk full: 'C:\\d\\t.txt'"},
        {"FileCopy", [&] { FileCopy("C:\\d\\big.bas", "C:\\d\\t.txt"); }, "Disk full: 'C:\\d\\t.txt'"},
        {"writeFileWhole", [&] { writeFileWhole(machine.home() / "C/d/t.txt", big); }, "Disk full: 'C:\\d\\t.txt'"},
        // Of files put in place together, none is until all are whole.
        {"WholeFiles",
         [&] {
             WholeFiles files;
             files.write(machine.home() / "C/d/b.bas", "new b");
             files.write(machine.home() / "C/d/t.txt", big);
             files.commit();
         },
         "Disk full: 'C:\\d\\t.txt'"},
        // Outside every drive the file is named by its Linux path.
        {"writeFileWhole outside the drives", [&] { writeFileWhole(machine.home() / "t.txt", big); },
         "Disk full: '" + (machine.home() / "t.txt").string() + "'"},
    };
    auto listing = [&](const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        putBytes("C:\\d\\t.txt", old);
        putBytes("C:\\d\\b.bas", "x");
        std::ofstream(machine.home() / "t.txt", std::ios::binary) << old;
        SetAttr("C:\\d\\t.txt", vbArchive);
        const auto before = listing(machine.home() / "C" / "d");
        EXPECT_EQ(qvtest::underFileSizeLimit(16 * 1024, c.call), "61: " + c.says);
        EXPECT_EQ(bytesOf("C:\\d\\t.txt"), old);
        EXPECT_EQ(bytesOf("C:\\d\\b.bas"), "x");
        EXPECT_EQ(GetAttr("C:\\d\\t.txt"), vbArchive);
        EXPECT_EQ(listing(machine.home() / "C" / "d"), before);
    }
    // Without the limit each writes the file whole.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf(c.call), 0);
        EXPECT_EQ(bytesOf("C:\\d\\t.txt").size(), big.size());
    }
}

// An attribute belongs to its file: it goes when the file goes, and a later
// file of that name starts without it, however the first one went (Name,
// the platform's removeFile, or a program outside the session). A
// read-only file is not removed: Windows refuses to delete it.
TEST_F(FileSystemTest, AnAttributeGoesWithItsFile) {
    namespace fs = std::filesystem;
    const fs::path d = machine.home() / "C" / "d";
    const struct {
        const char* what;
        std::function<void()> remove;
    } ways[] = {
        {"Name", [] { Name("C:\\d\\gone.bas", "C:\\d\\Sub\\moved.bas"); }},
        {"removeFile", [&] { removeFile(d / "gone.bas"); }},
        {"outside the session", [&] { fs::remove(d / "gone.bas"); }},
    };
    const struct {
        const char* what;
        std::function<void()> make;
    } newFiles[] = {
        {"writeTextFile", [] { writeTextFile("C:\\d\\gone.bas", "new"); }},
        {"Open For Append",
         [] {
             Open("C:\\d\\gone.bas", OpenMode::Append, 1);
             Close(1);
         }},
        {"FileCopy", [] { FileCopy("C:\\d\\b.bas", "C:\\d\\gone.bas"); }},
        {"writeFileWhole", [&] { writeFileWhole(d / "gone.bas", "new"); }},
        {"Name onto it",
         [] {
             writeTextFile("C:\\d\\other.bas", "new");
             Name("C:\\d\\other.bas", "C:\\d\\gone.bas");
         }},
    };
    for (const auto& way : ways) {
        for (const auto& make : newFiles) {
            SCOPED_TRACE(std::string(way.what) + " then " + make.what);
            putBytes("C:\\d\\gone.bas", "old");
            SetAttr("C:\\d\\gone.bas", vbHidden | vbArchive);
            way.remove();
            EXPECT_FALSE(exists("C:\\d\\gone.bas"));
            make.make();
            EXPECT_EQ(GetAttr("C:\\d\\gone.bas"), vbArchive);
            Kill("C:\\d\\gone.bas");
            if (exists("C:\\d\\Sub\\moved.bas")) {
                SetAttr("C:\\d\\Sub\\moved.bas", vbNormal);
                Kill("C:\\d\\Sub\\moved.bas");
            }
        }
    }
    // Windows deletes no read-only file: it stays with its attribute.
    putBytes("C:\\d\\ro.bas", "mine");
    SetAttr("C:\\d\\ro.bas", vbReadOnly);
    std::string said;
    EXPECT_EQ(errorOf([&] { removeFile(d / "ro.bas"); }, &said), 75);
    EXPECT_EQ(said, "Path/File access error: 'C:\\d\\ro.bas'");
    EXPECT_EQ(errorOf([&] { checkFileToRemove(d / "ro.bas"); }), 75);
    EXPECT_EQ(errorOf([&] { checkFileToRemove(d / "Sub"); }), 75);
    EXPECT_EQ(errorOf([&] { checkFileToRemove(d / "none.bas"); }), 0);
    EXPECT_EQ(bytesOf("C:\\d\\ro.bas"), "mine");
    EXPECT_EQ(GetAttr("C:\\d\\ro.bas"), vbReadOnly);
}

}  // namespace

namespace {

// A failure of the C++ library's file functions, as VB code and vbehost's
// messages hear of it: VB's number for the cause and the file's Windows path;
// never the Linux folder drive C: stands on.
TEST_F(FileSystemTest, FailuresOfTheLibrarysFileFunctionsAreVbsFileErrors) {
    namespace fs = std::filesystem;
    const fs::path c = machine.home() / "C";
    const std::string tooLong(300, 'x');
    auto failureOf = [](const std::function<void()>& run) -> vb::Error {
        try {
            run();
        } catch (const std::exception& e) {
            return vb::errorOf(e);
        }
        return vb::Error(0, "no failure");
    };
    struct Case {
        const char* what;
        std::function<void()> run;
        long number;
        std::string says;
    };
    const Case cases[] = {
        {"a name too long", [&] { (void)fs::is_directory(c / tooLong); }, 52,
         "Bad file name or number: C:\\" + tooLong},
        {"a file missing in a folder", [&] { (void)fs::file_size(c / "d" / "none.txt"); }, 53,
         "File not found: C:\\d\\none.txt"},
        {"a missing folder", [&] { (void)fs::file_size(c / "none" / "x.txt"); }, 76, "Path not found: C:\\none\\x.txt"},
        {"a folder read as a file",
         [&] {
             std::ifstream in(c / "d");
             in.exceptions(std::ios::badbit);
             std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
         },
         75, "Path/File access error"},
        {"a file that exists", [&] { fs::create_directory(c / "d" / "b.bas", c / "d"); }, 58,
         "File already exists: C:\\d\\b.bas"},
        {"anything else", [&] { throw std::runtime_error("cannot use " + (c / "d" / "x").string()); }, 51,
         "Internal error: cannot use C:\\d\\x"},
        {"VB's own error", [&] { throw vb::Error(55); }, 55, "File already open"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const auto error = failureOf(test.run);
        EXPECT_EQ(error.Number(), test.number);
        EXPECT_EQ(error.Description(), test.says);
        EXPECT_EQ(error.Description().find(machine.home().string()), std::string::npos);
    }
}

}  // namespace
