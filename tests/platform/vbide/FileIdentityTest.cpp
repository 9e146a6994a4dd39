// One file, however it is named: a drive path, a way from another folder,
// another letter case, a link to it or to its folder, a second hard link.
// Every question about a file gets the same answer by each of its names:
// whether it is the project's to replace or remove (the session's record),
// whether another open project names it, its attributes, and whether it is
// open or in use.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/vbide/ProjectFolder.h"
#include "platform/vbide/SessionFiles.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/FileCheck.h"
#include "platform/win/FileSystem.h"
#include "tests/platform/vbide/VbideTestSupport.h"
#include "tests/support/TestVbe.h"

using namespace vbide;
using vbidetest::readBytes;
using vbidetest::writeBytes;

namespace {

namespace fs = std::filesystem;

const std::string kBasText = "Attribute VB_Name = \"basText\"\r\nSub Hello()\r\nEnd Sub\r\n";
const std::string kBasMain = "Attribute VB_Name = \"basMain\"\r\nSub Main()\r\nEnd Sub\r\n";

// The ways to name C:\Orders\basText.bas: as a Windows path the user gives,
// and as a project file's line in C:\Other writes it.
struct Way {
    const char* what;
    const char* windows;
    const char* fromOther;
};
const Way kWays[] = {
    {"its own name", "C:\\Orders\\basText.bas", "..\\Orders\\basText.bas"},
    {"a drive path", "C:\\Orders\\basText.bas", "C:\\Orders\\basText.bas"},
    {"other letter case", "C:\\ORDERS\\BASTEXT.BAS", "..\\ORDERS\\BASTEXT.BAS"},
    {"other letter case from the root", "\\orders\\BasText.Bas", "\\orders\\BasText.Bas"},
    {"a link to it", "C:\\lnk.bas", "..\\lnk.bas"},
    {"a second hard link", "C:\\hard.bas", "C:\\HARD.BAS"},
    {"a link to its folder", "C:\\OrdersLink\\basText.bas", "..\\orderslink\\basText.bas"},
};

class FileIdentity : public ::testing::Test {
protected:
    qvtest::TestVbe t;
    fs::path c = vbidetest::driveC();
    fs::path orders = c / "Orders";
    fs::path other = c / "Other";
    fs::path file = orders / "basText.bas";

    void SetUp() override {
        writeBytes(file, kBasText);
        writeBytes(orders / "basMain.bas", kBasMain);
        fs::create_directories(other);
        fs::create_symlink(file, c / "lnk.bas");
        fs::create_hard_link(file, c / "hard.bas");
        fs::create_directory_symlink(orders, c / "OrdersLink");
    }
    // The Linux path of a way, as the platform finds it.
    fs::path linuxPath(const Way& way) { return vb::resolveFrom(other, way.fromOther); }
    static std::string failure(const std::function<void()>& call) {
        try {
            call();
        } catch (const vb::Error& e) {
            return std::to_string(e.Number()) + ": " + e.Description();
        }
        return "";
    }
};

TEST_F(FileIdentity, EveryWayToAFileIsThatFile) {
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.what);
        const auto path = linuxPath(way);
        EXPECT_TRUE(vb::sameFile(path, file)) << path;
        EXPECT_TRUE(vb::sameFile(*t.machine().resolve(way.windows), file));
    }
    // A file not yet there is known by its place, links followed.
    EXPECT_TRUE(vb::sameFile(c / "OrdersLink" / "new.bas", orders / "new.bas"));
    EXPECT_FALSE(vb::sameFile(orders / "new.bas", orders / "other.bas"));
    // A copy is another file.
    fs::copy_file(file, c / "copy.bas");
    EXPECT_FALSE(vb::sameFile(c / "copy.bas", file));
}

// What the session read for the project is the project's by every name of
// the file; forgotten by one name (the editor wrote it for the user), it is
// no longer the project's by any.
TEST_F(FileIdentity, TheSessionsRecordKnowsTheFileByEveryName) {
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.what);
        auto project = openProjectFolder(*t.vbe(), orders);
        auto& record = t.vbe()->sessionFiles();
        EXPECT_TRUE(record.holdsWhatProjectLeft(linuxPath(way), *project));
        record.forget(linuxPath(way));
        EXPECT_FALSE(record.holdsWhatProjectLeft(file, *project));
        t.vbe()->VBProjects()->Remove(project);
    }
}

// A file the project read, moved by the user to another name, is theirs
// there: the project knew it by none of its names now.
TEST_F(FileIdentity, AFileMovedAwayFromItsNameIsNoLongerTheProjects) {
    auto project = openProjectFolder(*t.vbe(), orders);
    fs::rename(orders / "basMain.bas", orders / "basMoved.bas");
    EXPECT_FALSE(t.vbe()->sessionFiles().holdsWhatProjectLeft(orders / "basMoved.bas", *project));
    fs::rename(orders / "basMoved.bas", orders / "basMain.bas");
    EXPECT_TRUE(t.vbe()->sessionFiles().holdsWhatProjectLeft(orders / "basMain.bas", *project));
}

// Another open project whose project file names the file by any way keeps
// it: a module removed in the first leaves it and the save says which
// project names it; one renamed is saved to its new file, the old one left,
// and the save says so too. The other project opens the module from that
// file (its line names it outside its own folder), never "File not found".
TEST_F(FileIdentity, AFileAnotherProjectNamesByAnyWayIsNeverRemoved) {
    for (const bool rename : {false, true}) {
        for (const auto& way : kWays) {
            SCOPED_TRACE(std::string(way.what) + (rename ? ", renamed" : ", removed"));
            writeBytes(other / "Other.vbp",
                       std::string("Type=Exe\r\nModule=basText; ") + way.fromOther + "\r\nName=\"Other\"\r\n");
            auto first = openProjectFolder(*t.vbe(), orders);
            std::vector<FolderProblem> problems;
            auto second = openProjectFolder(*t.vbe(), other, "", &problems);
            // The other project opens the module from the file its line names.
            EXPECT_TRUE(problems.empty()) << problems.front().message();
            ASSERT_EQ(second->VBComponents()->Count(), 1);
            EXPECT_TRUE(vb::sameFile(second->VBComponents()->Item(1)->homeFile(), file));

            auto basText = first->VBComponents()->Item("basText");
            if (rename)
                basText->Name("basNotes");
            else
                first->VBComponents()->Remove(basText);
            // A removed module's file stays and the save, which completes,
            // says so naming the project; so does a renamed module's old
            // file, the module saved to a file of its new name.
            std::string said;
            for (const auto& note : saveProjectFolder(*first, orders)) said += note + "\n";
            EXPECT_NE(said.find("it is named by the project Other"), std::string::npos) << said;
            EXPECT_EQ(
                said.find("basNotes is saved, but its file before the rename is not removed") != std::string::npos,
                rename)
                << said;
            EXPECT_EQ(readBytes(file), kBasText);
            EXPECT_EQ(fs::exists(orders / "basNotes.bas"), rename);
            if (rename) fs::remove(orders / "basNotes.bas");
            EXPECT_EQ(readBytes(orders / "basMain.bas"), kBasMain);
            t.vbe()->VBProjects()->Remove(second);
            t.vbe()->VBProjects()->Remove(first);
        }
    }
}

// An attribute is the file's: set by one name, every other name has it, and
// the write rule refuses the file by each (a second hard link of a read-only
// file is read-only: Export and the text-file writers never write over it).
TEST_F(FileIdentity, AttributesBelongToTheFile) {
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.what);
        vb::SetAttr("C:\\Orders\\basText.bas", vb::vbReadOnly);
        EXPECT_EQ(vb::GetAttr(way.windows), vb::vbReadOnly);
        EXPECT_EQ(failure([&] { vb::checkFileToWrite(linuxPath(way)); }).rfind("75: ", 0), 0u);
        EXPECT_EQ(failure([&] { vb::writeFileWhole(linuxPath(way), "over"); }).rfind("75: ", 0), 0u);
        EXPECT_EQ(failure([&] { vb::writeTextFile(way.windows, "over"); }).rfind("75: ", 0), 0u);
        EXPECT_EQ(failure([&] { vb::Kill(way.windows); }).rfind("75", 0), 0u);
        EXPECT_EQ(readBytes(file), kBasText);
        // Taken off by another name, it is off for the file.
        vb::SetAttr(way.windows, vb::vbNormal);
        EXPECT_EQ(vb::GetAttr("C:\\Orders\\basText.bas"), vb::vbNormal);
    }
}

// A file open on a channel or held open by a program is so by every name.
TEST_F(FileIdentity, AFileOpenOrInUseIsSoByEveryName) {
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.what);
        {
            vb::FilesHeldOpen held({file});
            EXPECT_TRUE(vb::fileInUse(linuxPath(way)));
            EXPECT_TRUE(vb::InUse(way.windows));
            EXPECT_EQ(failure([&] { vb::checkFileToWrite(linuxPath(way)); }).rfind("70: ", 0), 0u);
        }
        EXPECT_FALSE(vb::fileInUse(linuxPath(way)));
        vb::Open("C:\\Orders\\basText.bas", vb::OpenMode::Input, 1);
        EXPECT_EQ(failure([&] { vb::checkFileToWrite(linuxPath(way)); }).rfind("55: ", 0), 0u);
        EXPECT_EQ(failure([&] { vb::Open(way.windows, vb::OpenMode::Output, 2); }).rfind("55", 0), 0u);
        vb::Close();
        EXPECT_EQ(readBytes(file), kBasText);
    }
}

// A name of a file removed, the file its other hard link keeps keeps its
// attributes; a file made anew under the name gone has none of them.
TEST_F(FileIdentity, AFileKeepsItsAttributesWhileANameOfItStays) {
    vb::SetAttr("C:\\hard.bas", vb::vbSystem);
    vb::removeFile(file);
    EXPECT_EQ(vb::GetAttr("C:\\hard.bas"), vb::vbSystem);
    vb::writeFileWhole(file, kBasText);
    EXPECT_EQ(vb::GetAttr("C:\\Orders\\basText.bas"), vb::vbArchive);
    EXPECT_EQ(vb::GetAttr("C:\\hard.bas"), vb::vbSystem);
}

}  // namespace
