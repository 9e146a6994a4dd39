// A project opened as its project file names it, through vbehost as a user
// runs it: each component from the file its line names wherever that lies (a
// subfolder, "..", any letter case), every kind of component the editor
// knows, the project file, a folder of several or a group file named to
// `open` and `--project`; the module files the project file does not list
// and the files that are no module are left alone, unsaid.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/host/VbehostProcess.h"

namespace {

namespace fs = std::filesystem;

// A binary file of a designed component: bytes no text reader keeps.
const std::string kBinary = std::string("lt\0\0\x01\xFF\r\n\x80 binary", 15);

class ProjectFileScript : public qvtest::VbehostProcess {
protected:
    void SetUp() override {
        qvtest::VbehostProcess::SetUp();
        m_shop = m_home / "C" / "Shop";
        const std::map<std::string, std::string> files = {
            {"Shop.vbp",
             "Type=Exe\r\n"
             "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#C:\\Windows\\System32\\stdole2.tlb#OLE "
             "Automation\r\n"
             "Object={831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0; MSCOMCTL.OCX\r\n"
             "Module=Colors; Modules\\Colors.bas\r\n"
             "Class=cLayer; CLASSES\\clayer.CLS\r\n"
             "Class=cShared; ..\\Shared\\cShared.cls\r\n"
             "Form=Forms\\MainWindow.frm\r\n"
             "Form=Forms\\mdiMain.frm\r\n"
             "UserControl=Controls\\ctlButton.ctl\r\n"
             "PropertyPage=Controls\\ppgButton.pag\r\n"
             "UserDocument=Docs\\docHome.dob\r\n"
             "Designer=Designers\\deData.dsr\r\n"
             "ResFile32=\"Shop.res\"\r\n"
             "RelatedDoc=..\\Manual.htm\r\n"
             "Startup=\"frmMain\"\r\n"
             "Name=\"Shop\"\r\n"
             "HelpContextID=\"0\"\r\n"
             "CompatibleMode=\"0\"\r\n"
             "\r\n"
             "[MS Transaction Server]\r\n"
             "AutoRefresh=1\r\n"},
            {"Modules/Colors.bas", "Attribute VB_Name = \"Colors\"\r\nOption Explicit\r\nPublic Const Red = 255\r\n"},
            {"Classes/cLayer.cls",
             "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"cLayer\"\r\n"
             "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = False\r\n"
             "Attribute VB_PredeclaredId = False\r\nAttribute VB_Exposed = False\r\nOption Explicit\r\n"},
            {"../Shared/cShared.cls",
             "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"cShared\"\r\n"
             "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = False\r\n"
             "Attribute VB_PredeclaredId = False\r\nAttribute VB_Exposed = False\r\nOption Explicit\r\n"},
            {"Forms/MainWindow.frm",
             "VERSION 5.00\r\nBegin VB.Form frmMain \r\n   Caption         =   \"Shop\"\r\n"
             "   ClientHeight    =   3000\r\n   ClientWidth     =   4000\r\n"
             "   Icon            =   \"MainWindow.frx\":0000\r\nEnd\r\n"
             "Attribute VB_Name = \"frmMain\"\r\nAttribute VB_GlobalNameSpace = False\r\n"
             "Attribute VB_Creatable = False\r\nAttribute VB_PredeclaredId = True\r\nAttribute VB_Exposed = False\r\n"
             "Option Explicit\r\n"},
            {"Forms/MainWindow.frx", kBinary},
            {"Forms/mdiMain.frm",
             "VERSION 5.00\r\nBegin VB.MDIForm mdiMain \r\n   Caption         =   \"Shop\"\r\n"
             "   ClientHeight    =   3000\r\n   ClientWidth     =   4000\r\nEnd\r\n"
             "Attribute VB_Name = \"mdiMain\"\r\nAttribute VB_GlobalNameSpace = False\r\n"
             "Attribute VB_Creatable = False\r\nAttribute VB_PredeclaredId = True\r\nAttribute VB_Exposed = False\r\n"
             "Option Explicit\r\n"},
            {"Controls/ctlButton.ctl",
             "VERSION 5.00\r\nBegin VB.UserControl ctlButton \r\n   ClientHeight    =   600\r\n"
             "   ClientWidth     =   1200\r\n   Picture         =   \"ctlButton.ctx\":0000\r\n"
             "   Begin VB.Label labCaption \r\n      Caption         =   \"OK\"\r\n      Height          =   255\r\n"
             "      Left            =   0\r\n      TabIndex        =   0\r\n      Top             =   0\r\n"
             "      Width           =   1215\r\n   End\r\nEnd\r\n"
             "Attribute VB_Name = \"ctlButton\"\r\nAttribute VB_GlobalNameSpace = False\r\n"
             "Attribute VB_Creatable = True\r\nAttribute VB_PredeclaredId = False\r\nAttribute VB_Exposed = True\r\n"
             "Option Explicit\r\nPublic Event Click()\r\n"},
            {"Controls/ctlButton.ctx", kBinary},
            {"Controls/ppgButton.pag",
             "VERSION 5.00\r\nBegin VB.PropertyPage ppgButton \r\n   Caption         =   \"Button\"\r\n"
             "   ClientHeight    =   3000\r\n   ClientWidth     =   4000\r\n"
             "   PaletteMode     =   0  'Halftone\r\n   Picture         =   \"ppgButton.pgx\":0000\r\nEnd\r\n"
             "Attribute VB_Name = \"ppgButton\"\r\nAttribute VB_GlobalNameSpace = False\r\n"
             "Attribute VB_Creatable = True\r\nAttribute VB_PredeclaredId = False\r\nAttribute VB_Exposed = True\r\n"
             "Option Explicit\r\n"},
            {"Controls/ppgButton.pgx", kBinary},
            {"Docs/docHome.dob",
             "VERSION 5.00\r\nBegin VB.UserDocument docHome \r\n   ClientHeight    =   3000\r\n"
             "   ClientWidth     =   4000\r\n   Picture         =   \"docHome.dox\":0000\r\nEnd\r\n"
             "Attribute VB_Name = \"docHome\"\r\nAttribute VB_GlobalNameSpace = False\r\n"
             "Attribute VB_Creatable = True\r\nAttribute VB_PredeclaredId = False\r\nAttribute VB_Exposed = True\r\n"
             "Option Explicit\r\n"},
            {"Docs/docHome.dox", kBinary},
            {"Designers/deData.dsr",
             "VERSION 5.00\r\nBegin {C0E45035-5775-11D0-B388-00A0C9055D8E} deData \r\n"
             "   ClientHeight    =   3000\r\n   ClientWidth     =   4000\r\n   _ExtentX        =   7056\r\n"
             "   FolderFlags     =   1\r\n   TypeLibGuid     =   \"{8C2A3D02-6E3A-4B1B-9D9C-1E2F3A4B5C6D}\"\r\n"
             "   _Version        =   393216\r\n   NumConnections  =   0\r\n   NumRecordsets   =   0\r\nEnd\r\n"
             "Attribute VB_Name = \"deData\"\r\nAttribute VB_GlobalNameSpace = False\r\n"
             "Attribute VB_Creatable = True\r\nAttribute VB_PredeclaredId = True\r\nAttribute VB_Exposed = False\r\n"
             "Option Explicit\r\n"},
            {"Designers/deData.dca", kBinary},
            // Beside the project, what it does not list: a retired class, a
            // backup, notes and keys. None is the project's.
            {"Old.bas", "Attribute VB_Name = \"Old\"\r\nPublic Sub Gone()\r\nEnd Sub\r\n"},
            {"Colors.bas", "Attribute VB_Name = \"Colors\"\r\n' an earlier copy\r\n"},
            {"README.md", "# Shop\n"},
            {"LICENSE", "MIT\n"},
            {".gitignore", "*.exe\n"},
            {"server.pem", "-----BEGIN CERTIFICATE-----\n"},
            {"Modules/Colors.bas.bak", "Attribute VB_Name = \"Colors\"\r\n"},
            {"Modules/Colors.bas.orig", "Attribute VB_Name = \"Colors\"\r\n"},
            {"Classes/cLayer.cls~", "VERSION 1.0 CLASS\r\n"},
        };
        for (const auto& [name, bytes] : files) {
            const auto file = (m_shop / name).lexically_normal();
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << bytes;
            m_before[file] = bytes;
        }
    }

    // Every file of the project's tree on the test's drive C: as it is now
    // (the project's tree: Shop and Shared; the add-in keeps files of its own elsewhere).
    std::map<fs::path, std::string> driveFiles() const {
        std::map<fs::path, std::string> now;
        for (const auto* folder : {"Shop", "Shared"})
            for (const auto& e : fs::recursive_directory_iterator(m_home / "C" / folder))
                if (e.is_regular_file()) now[e.path()] = fileText(e.path());
        return now;
    }

    fs::path m_shop;
    std::map<fs::path, std::string> m_before;
};

// Each component opens from the file its line names, as the kind its line
// and file make it; the module files the project does not list and the files
// that are no module are not opened and not said. A save with nothing
// changed writes no byte, and one after the add-in changed each component's
// code writes each back to the file it came from, its binary file byte for
// byte, the project file's lines as they were, and nothing beside them.
TEST_F(ProjectFileScript, EveryComponentOpensFromItsFileAndIsSavedThere) {
    const auto opened = runScript("open C:\\Shop\\Shop.vbp\nmodules\nsave\n");
    ASSERT_EQ(opened.code, 0) << opened.err;
    EXPECT_EQ(opened.err, "");
    EXPECT_EQ(opened.out,
              "Colors\t1\t2\n"
              "cLayer\t2\t1\n"
              "cShared\t2\t1\n"
              "frmMain\t5\t1\n"
              "mdiMain\t6\t1\n"
              "ctlButton\t8\t2\n"
              "ppgButton\t7\t1\n"
              "docHome\t9\t1\n"
              "deData\t11\t1\n");
    EXPECT_EQ(driveFiles(), m_before) << "an unchanged save wrote a file";

    ASSERT_NO_FATAL_FAILURE(registerAddin());
    std::string script = std::string(kFirstStart) + "open C:\\Shop\\Shop.vbp\n";
    for (const char* m :
         {"Colors", "cLayer", "cShared", "frmMain", "mdiMain", "ctlButton", "ppgButton", "docHome", "deData"})
        script += std::string("build procedure ModuleName=") + m + " Name=Refresh" + m +
                  " ProcType=Sub AccessibleType=Public\n";
    script += "save\nmodules\n";
    const auto built = runScript(script);
    ASSERT_EQ(built.code, 0) << built.err;
    EXPECT_EQ(built.err, "");
    const auto now = driveFiles();
    for (const auto& [file, bytes] : m_before) {
        const auto ext = file.extension().string();
        const auto name = file.lexically_relative(m_home / "C").generic_string();
        ASSERT_TRUE(now.count(file)) << name << " is gone";
        if (ext == ".bas" || ext == ".cls" || ext == ".frm" || ext == ".ctl" || ext == ".pag" || ext == ".dob" ||
            ext == ".dsr") {
            if (name == "Shop/Old.bas" || name == "Shop/Colors.bas")
                EXPECT_EQ(now.at(file), bytes) << name << ", which the project does not list, was written";
            else
                EXPECT_NE(now.at(file).find("Public Sub Refresh"), std::string::npos) << name << ":\n" << now.at(file);
        } else {
            EXPECT_EQ(now.at(file), bytes) << name << " changed";
        }
    }
    // Nothing was written beside the files the project file names.
    for (const auto& [file, bytes] : now)
        EXPECT_TRUE(m_before.count(file)) << file.lexically_relative(m_home / "C") << " was written";
    // The designer blocks went back as they were read.
    EXPECT_NE(now.at(m_shop / "Controls" / "ctlButton.ctl")
                  .find("Begin VB.UserControl ctlButton \r\n   ClientHeight    =   600\r\n"),
              std::string::npos);

    // Open, save, open: the same project, and the second save writes nothing.
    const auto before = driveFiles();
    const auto again = runScript("open C:\\Shop\\Shop.vbp\nmodules\nsave\n");
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(again.out, built.out.substr(built.out.find("Colors\t1\t")));
    EXPECT_EQ(driveFiles(), before);
}

// The code explorer shows each kind of component in the folder of its kind.
TEST_F(ProjectFileScript, TheCodeExplorerShowsEveryKindInItsFolder) {
    ASSERT_NO_FATAL_FAILURE(registerAddin());
    const auto r = runScript(std::string(kFirstStart) + "open C:\\Shop\\Shop.vbp\nadvance 600\nexplorer\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* folder :
         {"Modules", "Class Modules", "Forms", "User Controls", "Property Pages", "User Documents", "Designers"})
        EXPECT_NE(r.out.find(" " + std::string(folder) + "  ["), std::string::npos) << folder << "\n" << r.out;
    EXPECT_EQ(r.out.find("Old"), std::string::npos) << r.out;
}

// open and --project take a folder, a project file and a group file; a
// folder of several project files opens the first and says which.
TEST_F(ProjectFileScript, OpenTakesAProjectFileAFolderOfSeveralAndAGroupFile) {
    const auto basic = m_home / "C" / "Basic";
    fs::create_directories(basic);
    std::ofstream(basic / "Project1.vbp", std::ios::binary) << "Type=Exe\r\nModule=One; One.bas\r\nName=\"First\"\r\n";
    std::ofstream(basic / "Project2.vbp", std::ios::binary)
        << "Type=Exe\r\nModule=Two; Two.bas\r\nClass=cShared; ..\\Shop\\..\\Shared\\cShared.cls\r\nName=\"Second\"\r\n";
    std::ofstream(basic / "One.bas", std::ios::binary) << "Attribute VB_Name = \"One\"\r\n";
    std::ofstream(basic / "Two.bas", std::ios::binary) << "Attribute VB_Name = \"Two\"\r\n";
    std::ofstream(basic / "Both.vbg", std::ios::binary)
        << "VBGROUP 5.0\r\nStartupProject=Project2.vbp\r\nProject=..\\SHOP\\shop.vbp\r\n";

    const auto folder = runScript("open C:\\Basic\nmodules\n");
    EXPECT_EQ(folder.code, 0) << folder.err;
    EXPECT_EQ(folder.out, "One\t1\t0\n");
    EXPECT_EQ(
        folder.err,
        "vbehost: C:\\Basic: holds 2 project files: opened Project1.vbp, not Project2.vbp (open PROJECTFILE opens "
        "another)\n");

    const auto second = runScript("open C:\\Basic\\Project2.vbp\nmodules\n");
    EXPECT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(second.err, "");
    EXPECT_EQ(second.out, "Two\t1\t0\ncShared\t2\t1\n");

    const auto linux = run("--project '" + (basic / "Project2.vbp").string() + "' -e modules");
    EXPECT_EQ(linux.code, 0) << linux.err;
    EXPECT_EQ(linux.err, "");
    EXPECT_EQ(linux.out, second.out);

    // The group's projects open together, the first it lists active; the
    // class both name is one file, each project's.
    const auto group = runScript("open C:\\Basic\\Both.vbg\nmodules\nproject close\nmodules\n");
    EXPECT_EQ(group.code, 0) << group.err;
    EXPECT_EQ(group.err, "");
    EXPECT_EQ(group.out.substr(0, second.out.size()), second.out);
    EXPECT_NE(group.out.find("ctlButton\t8\t"), std::string::npos) << group.out;

    const auto missing = runScript("open C:\\Basic\\Project3.vbp\n");
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("no project file C:\\Basic\\Project3.vbp (error 53: File not found)"), std::string::npos)
        << missing.err;
}

// A folder without a project file opens every module file it holds; files
// that are no module are left alone and not said, the run ends in 0.
TEST_F(ProjectFileScript, FilesThatAreNoModuleAreLeftAloneSilently) {
    fs::remove(m_shop / "Shop.vbp");
    m_before.erase(m_shop / "Shop.vbp");
    const auto r = runScript("open C:\\Shop\nmodules\nsave\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "Colors\t1\t1\nOld\t1\t2\n");
    EXPECT_EQ(driveFiles(), m_before);
}

}  // namespace
