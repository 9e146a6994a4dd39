// Opening projects through vbehost as a user does: a project file opens every
// file its lines name by whichever path it is opened (a Linux path, a drive
// path), a way climbing past a drive's root stops there as in Windows, a
// .vbp that is no project file is refused and never written, and a group
// file opens what it names that is there, saying what is not.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/host/VbehostProcess.h"
#include "tests/support/RealCode.h"

namespace {

namespace fs = std::filesystem;

fs::path realCode() {
    std::error_code ec;
    const auto root = qvtest::realCodeRoot();
    return root;
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string module(const std::string& name) {
    return "Attribute VB_Name = \"" + name + "\"\r\nPublic Sub " + name + "Here()\r\nEnd Sub\r\n";
}

// The module names `modules` prints, sorted.
std::vector<std::string> namesIn(const std::string& out) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at < out.size();) {
        const auto end = out.find('\n', at);
        const auto line = out.substr(at, end - at);
        names.push_back(line.substr(0, line.find('\t')));
        at = end == std::string::npos ? out.size() : end + 1;
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The count of a project file's component lines.
std::size_t componentLines(const std::string& bytes) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const auto end = std::min(bytes.find('\n', at), bytes.size());
        const auto key = bytes.substr(at, std::min(bytes.find('=', at), end) - at);
        for (const char* k : {"Module", "Class", "Form", "UserControl", "PropertyPage", "UserDocument", "Designer"})
            count += key == k;
        at = end + 1;
    }
    return count;
}

class ProjectOpening : public qvtest::VbehostProcess {};

// Every project file of the real VbAsyncSocket tree opens every component it
// lists (by "..\..\src", "..\ctxWinsock.ctl") by its Linux path as by a
// drive path, with nothing said; saved into another folder from the Linux
// path it reopens there as itself; its group file opens both projects.
TEST_F(ProjectOpening, EveryRealProjectFileOpensWholeByItsLinuxPathAndByADrivePath) {
    const auto real = realCode() / "VbAsyncSocket";
    std::error_code ec;
    if (!fs::is_directory(real, ec)) GTEST_SKIP() << "no VbAsyncSocket in ../shared/realcode";
    const auto linux = m_dir / "linux" / "VbAsyncSocket";
    const auto drive = m_home / "C" / "VbAsyncSocket";
    fs::create_directories(linux.parent_path());
    fs::create_directories(drive.parent_path());
    fs::copy(real, linux, fs::copy_options::recursive);
    fs::copy(real, drive, fs::copy_options::recursive);
    std::vector<fs::path> projectFiles;
    for (const auto& e : fs::recursive_directory_iterator(linux))
        if (e.path().extension() == ".vbp") projectFiles.push_back(e.path().lexically_relative(linux));
    std::sort(projectFiles.begin(), projectFiles.end());
    ASSERT_GE(projectFiles.size(), 20u);
    for (const auto& vbp : projectFiles) {
        SCOPED_TRACE(vbp.string());
        std::string windows = vbp.string();
        std::replace(windows.begin(), windows.end(), '/', '\\');
        const auto byDrive = runScript("open C:\\VbAsyncSocket\\" + windows + "\nmodules\n");
        ASSERT_EQ(byDrive.code, 0) << byDrive.err;
        EXPECT_EQ(byDrive.err, "");
        EXPECT_EQ(namesIn(byDrive.out).size(), componentLines(bytesOf(linux / vbp))) << byDrive.out;

        const auto byLinux = runScript("open " + (linux / vbp).string() + "\nmodules\n");
        ASSERT_EQ(byLinux.code, 0) << byLinux.err;
        EXPECT_EQ(byLinux.err, "");
        EXPECT_EQ(byLinux.out, byDrive.out);
    }
    // Saved elsewhere from its Linux path, every file it names goes with it.
    const auto project2 = linux / "test" / "Basic" / "Project2.vbp";
    const auto saved = runScript("open " + project2.string() +
                                 "\nmodules\nsave C:\\Out\nproject close\nopen C:\\Out\\Project2.vbp\nmodules\n");
    ASSERT_EQ(saved.code, 0) << saved.err;
    EXPECT_EQ(saved.err, "");
    const auto half = saved.out.size() / 2;
    EXPECT_EQ(saved.out.substr(0, half), saved.out.substr(half));
    EXPECT_EQ(namesIn(saved.out.substr(0, half)).size(), 8u) << saved.out;

    const auto group = runScript("open " + (linux / "test" / "Winsock" / "Group3.vbg").string() +
                                 "\nmodules\nproject close\nmodules\n");
    EXPECT_EQ(group.code, 0) << group.err;
    EXPECT_EQ(group.err, "");
    EXPECT_NE(group.out.find("ctxWinsock\t8\t"), std::string::npos) << group.out;
}

// A way from the project's folder is taken as Windows takes it: ".." past
// the drive's root stays at the root, and a name before ".." need not be
// there. Each opens; a file truly missing is named by its Windows path.
TEST_F(ProjectOpening, AWayClimbingPastTheDrivesRootStopsThere) {
    const auto p = m_home / "C" / "p";
    put(m_home / "C" / "outside.bas", module("Outside"));
    put(p / "Util.bas", module("Util"));
    put(p / "Sub" / "Deep.bas", module("Deep"));
    struct Case {
        const char* line;
        const char* opens;  // the module, or "" when missing
        const char* said;
    };
    const Case cases[] = {
        {"Module=Outside; ..\\..\\..\\outside.bas", "Outside", ""},
        {"Module=Outside; ..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\OUTSIDE.BAS", "Outside", ""},
        {"Module=Util; gone\\..\\Util.bas", "Util", ""},
        {"Module=Util; Sub\\..\\Util.bas", "Util", ""},
        {"Module=Deep; ..\\..\\p\\Sub\\.\\Deep.bas", "Deep", ""},
        {"Module=Lost; ..\\..\\..\\lost.bas", "", "File not found: 'C:\\lost.bas'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        put(p / "P.vbp", std::string("Type=Exe\r\n") + c.line + "\r\nName=\"P\"\r\n");
        const auto r = runScript("open C:\\p\\P.vbp\nmodules\n");
        if (*c.opens) {
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(namesIn(r.out), std::vector<std::string>{c.opens});
        } else {
            EXPECT_EQ(r.code, 2);
            EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
            EXPECT_EQ(r.out, "");
        }
    }
}

// A .vbp holding a group file's text or binary bytes is no project file:
// opened by its name or as its folder's, it is refused saying so, and no
// save can write into it.
TEST_F(ProjectOpening, AProjectFileThatIsNoneIsRefusedAndNeverWritten) {
    const auto p = m_home / "C" / "p";
    put(p / "Util.bas", module("Util"));
    const std::string kinds[] = {
        "VBGROUP 5.0\r\nStartupProject=Other.vbp\r\n",
        std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
        std::string("Type=Exe\r\nModule=Util; Util.bas\r\n\0\0\x01\x02", 35),
    };
    for (const auto& bytes : kinds) {
        put(p / "P.vbp", bytes);
        for (const char* open : {"open C:\\p\\P.vbp\nmodules\nsave\n", "open C:\\p\nmodules\nsave\n"}) {
            SCOPED_TRACE(open);
            const auto r = runScript(open);
            EXPECT_EQ(r.code, 1);
            EXPECT_NE(r.err.find("error 321: Invalid file format: 'C:\\p\\P.vbp' is not a project file"),
                      std::string::npos)
                << r.err;
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(bytesOf(p / "P.vbp"), bytes);
        }
    }
}

// A group file opens every project it names that is there and is a project
// file, saying each that is not (missing, a group file, a module file), exit
// 2 as for a missing component; a folder whose one group file names its
// projects opens as the group.
TEST_F(ProjectOpening, AGroupFileOpensWhatItNamesAndSaysWhatIsNot) {
    const auto g = m_home / "C" / "g";
    put(g / "A" / "A.vbp", "Type=Exe\r\nModule=basA; basA.bas\r\nName=\"A\"\r\n");
    put(g / "A" / "basA.bas", module("basA"));
    put(g / "B" / "B.vbp", "Type=Exe\r\nModule=basB; basB.bas\r\nName=\"B\"\r\n");
    put(g / "B" / "basB.bas", module("basB"));
    put(g / "Other.vbg", "VBGROUP 5.0\r\nStartupProject=A\\A.vbp\r\n");
    put(g / "All.vbg",
        "VBGROUP 5.0\r\nStartupProject=A\\A.vbp\r\nProject=Gone\\Gone.vbp\r\nProject=Other.vbg\r\n"
        "Project=A\\basA.bas\r\nProject=b\\b.VBP\r\n");
    const auto r = runScript("open C:\\g\\All.vbg\nmodules\nproject close\nmodules\n");
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_EQ(r.out, "basA\t1\t2\nbasB\t1\t2\n");
    for (const char* said : {"error 53: File not found: 'C:\\g\\Gone\\Gone.vbp'",
                             "error 321: Invalid file format: 'C:\\g\\Other.vbg' is not a project file",
                             "error 321: Invalid file format: 'C:\\g\\A\\basA.bas' is not a project file"})
        EXPECT_NE(r.err.find(said), std::string::npos) << said << "\n" << r.err;

    // Nothing there to open: said, exit 1.
    put(g / "None.vbg", "VBGROUP 5.0\r\nStartupProject=Gone\\Gone.vbp\r\n");
    const auto none = runScript("open C:\\g\\None.vbg\n");
    EXPECT_EQ(none.code, 1);
    EXPECT_NE(none.err.find("opens no project"), std::string::npos) << none.err;

    // A folder of one group file opens as the group, by a drive or a Linux path.
    const auto only = m_home / "C" / "only";
    put(only / "Both.vbg", "VBGROUP 5.0\r\nStartupProject=..\\g\\A\\A.vbp\r\nProject=..\\g\\B\\B.vbp\r\n");
    for (const auto& open : {std::string("C:\\only"), only.string()}) {
        const auto folder = runScript("open " + open + "\nmodules\nproject close\nmodules\n");
        EXPECT_EQ(folder.code, 0) << folder.err;
        EXPECT_EQ(folder.err, "");
        EXPECT_EQ(folder.out, "basA\t1\t2\nbasB\t1\t2\n");
    }
}

// Saved into another folder, the resource file's and a related document's
// lines lead to those files where they are (they are not copied); saved in
// place they stay as written.
TEST_F(ProjectOpening, ResourceAndRelatedDocumentLinesSavedElsewhereLeadToTheirFiles) {
    const auto p = m_home / "C" / "P";
    const std::string vbp =
        "Type=Exe\r\nModule=Util; Util.bas\r\nResFile32=\"Resources\\App.RES\"\r\nRelatedDoc=..\\Manual.htm\r\n"
        "Name=\"P\"\r\n";
    put(p / "P.vbp", vbp);
    put(p / "Util.bas", module("Util"));
    put(p / "Resources" / "App.RES", std::string("\0\0res", 5));
    put(m_home / "C" / "Manual.htm", "<p>manual</p>");
    const auto r = runScript("open C:\\P\\P.vbp\nsave\nsave C:\\Out\nsave C:\\Deep\\Out\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(bytesOf(p / "P.vbp"), vbp);
    const struct {
        const char* folder;
        const char* res;
        const char* doc;
    } cases[] = {
        {"Out", "ResFile32=\"..\\P\\Resources\\App.RES\"\r\n", "RelatedDoc=..\\Manual.htm\r\n"},
        {"Deep/Out", "ResFile32=\"..\\..\\P\\Resources\\App.RES\"\r\n", "RelatedDoc=..\\..\\Manual.htm\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const auto saved = bytesOf(m_home / "C" / c.folder / "P.vbp");
        EXPECT_NE(saved.find(c.res), std::string::npos) << saved;
        EXPECT_NE(saved.find(c.doc), std::string::npos) << saved;
    }
}

}  // namespace
