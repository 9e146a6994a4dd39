// Projects opened from and saved to folders of module files.

#include "platform/vbide/ProjectFolder.h"

#include <gtest/gtest.h>

#include "platform/vbide/VBE.h"
#include "tests/platform/vbide/VbideTestSupport.h"
#include "tests/support/TestVbe.h"

using namespace vbide;
using vbidetest::errorOf;
using vbidetest::readBytes;
using vbidetest::writeBytes;

namespace {

const std::map<std::string, std::string> kFiles = {
    {"Orders.vbp",
     "Type=Exe\r\n"
     "Reference=*\\G{000204EF-0000-0000-C000-000000000046}#4.2#0#C:\\VBA\\VBE6.DLL#Visual Basic For Applications\r\n"
     "Reference=*\\G{420B2830-E718-11CF-893D-00A0C9054228}#1.0#0#C:\\Windows\\System32\\scrrun.dll#Scripting "
     "Runtime\r\n"
     "Reference=*\\G{12345678-0000-0000-0000-00000000000A}#1.a#0#C:\\Libs\\OrderLib.tlb#Order Library\r\n"
     "Module=basMain; basMain.bas\r\n"
     "Class=clsOrder; clsOrder.cls\r\n"
     "Startup=\"Sub Main\"\r\n"
     "Name=\"Orders\"\r\n"},
    {"basMain.bas", "Attribute VB_Name = \"basMain\"\r\nSub Main()\r\nEnd Sub\r\n"},
    {"aHelpers.bas", "Attribute VB_Name = \"aHelpers\"\r\n' helpers\r\n"},
    {"clsOrder.cls",
     "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"clsOrder\"\r\n"
     "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = False\r\n"
     "Attribute VB_PredeclaredId = False\r\nAttribute VB_Exposed = False\r\nPublic Amount As Currency\r\n"},
};

class ProjectFolder : public ::testing::Test {
protected:
    qvtest::TestVbe t;
    std::filesystem::path folder = t.machine().home() / "Orders";
    void SetUp() override {
        for (const auto& [name, bytes] : kFiles) writeBytes(folder / name, bytes);
    }
};

TEST_F(ProjectFolder, OpensNameReferencesAndComponents) {
    auto p = openProjectFolder(*t.vbe(), folder);
    EXPECT_EQ(p->Name(), "Orders");
    EXPECT_EQ(p->Type(), vbext_pt_StandAlone);
    std::vector<std::string> refs, comps;
    for (const auto& r : *p->References()) refs.push_back(r->Name() + " " + r->FullPath());
    EXPECT_EQ(refs, (std::vector<std::string>{"VBA C:\\VBA\\VBE6.DLL", "VBRUN C:\\Windows\\System32\\MSVBVM60.DLL\\3",
                                              "Scripting C:\\Windows\\System32\\scrrun.dll",
                                              "OrderLib C:\\Libs\\OrderLib.tlb"}));
    EXPECT_EQ(p->References()->Item(4)->Minor(), 10);
    // What the project file lists, in its order: aHelpers.bas beside it,
    // which it does not list, is not the project's.
    for (const auto& c : *p->VBComponents()) comps.push_back(c->Name());
    EXPECT_EQ(comps, (std::vector<std::string>{"basMain", "clsOrder"}));
    // The editor shows a Windows path, on a drive mapped for the folder
    // when it lies outside every drive.
    EXPECT_EQ(p->FileName().substr(1), ":\\Orders\\Orders.vbp");
    EXPECT_EQ(t.machine().resolve(p->FileName()), folder / "Orders.vbp");
    EXPECT_TRUE(p->Saved());
}

TEST_F(ProjectFolder, SavesBackTheSameFiles) {
    auto p = openProjectFolder(*t.vbe(), folder);
    auto out = t.machine().home() / "saved";
    std::filesystem::create_directories(out);
    saveProjectFolder(*p, out);
    for (const auto& [name, bytes] : kFiles) {
        if (name == "Orders.vbp") continue;
        // A module file the project file does not list is not the project's.
        if (name == "aHelpers.bas")
            EXPECT_FALSE(std::filesystem::exists(out / name));
        else
            EXPECT_EQ(readBytes(out / name), bytes) << name;
    }
    // Nothing changed: the project file too is as it was.
    EXPECT_EQ(readBytes(out / "Orders.vbp"), kFiles.at("Orders.vbp"));

    // Changes are saved: a new module, a renamed project.
    p->VBComponents()->Add(vbext_ct_StdModule)->CodeModule()->AddFromString("' new");
    p->Name("Orders2");
    EXPECT_FALSE(p->Saved());
    saveProjectFolder(*p, out);
    EXPECT_TRUE(p->Saved());
    EXPECT_EQ(readBytes(out / "Module1.bas"), "Attribute VB_Name = \"Module1\"\r\n' new\r\n");
    auto vbp = readBytes(out / "Orders.vbp");
    EXPECT_NE(vbp.find("Module=basMain; basMain.bas\r\nModule=Module1; Module1.bas\r\nClass=clsOrder; "
                       "clsOrder.cls\r\nStartup=\"Sub Main\"\r\nName=\"Orders2\"\r\n"),
              std::string::npos)
        << vbp;
}

// A version part outside a word's range is taken as the nearest end, and a
// reference line without its library's GUID is none, so that the project
// saves and opens again as it opened.
TEST_F(ProjectFolder, ReferencesReadAsTheyAreWrittenBack) {
    writeBytes(folder / "Orders.vbp",
               "Type=Exe\r\n"
               "Reference=*\\G{12345678-0000-0000-0000-00000000000A}#1.-2#0#C:\\Libs\\OrderLib.tlb#Order Library\r\n"
               "Reference=*\\G{12345678-0000-0000-0000-00000000000B}#123456#0#C:\\Libs\\Big.tlb#Big\r\n"
               "Reference=*\\G#1.0#0#C:\\Libs\\NoGuid.tlb#No GUID\r\n"
               "Name=\"Orders\"\r\n");
    auto versions = [](VBProject& p) {
        std::vector<std::string> out;
        for (const auto& r : *p.References())
            out.push_back(r->Name() + " " + std::to_string(r->Major()) + "." + std::to_string(r->Minor()));
        return out;
    };
    auto p = openProjectFolder(*t.vbe(), folder);
    const std::vector<std::string> expected = {"VBA 4.2", "VBRUN 6.0", "OrderLib 1.0", "Big 65535.0"};
    EXPECT_EQ(versions(*p), expected);
    auto out = t.machine().home() / "saved";
    std::filesystem::create_directories(out);
    saveProjectFolder(*p, out);
    t.vbe()->VBProjects()->Remove(p);
    EXPECT_EQ(versions(*openProjectFolder(*t.vbe(), out)), expected);
}

TEST_F(ProjectFolder, AMissingFolderAddsNothing) {
    auto vbe = t.vbe();
    long before = vbe->VBProjects()->Count();
    EXPECT_EQ(errorOf([&] { openProjectFolder(*vbe, folder / "none"); }), errPathNotFound);
    EXPECT_EQ(vbe->VBProjects()->Count(), before);
    EXPECT_EQ(errorOf([&] { saveProjectFolder(*t.project(), folder / "none"); }), errPathNotFound);
}

// One bad file never keeps the other modules out: a form without its .frx opens with its binary
// properties empty, a module file that cannot be parsed stays out; each is reported. A file that
// is no module is the user's: left alone, and not said.
TEST_F(ProjectFolder, BadFilesAreReportedAndTheOthersOpen) {
    std::filesystem::remove(folder / "Orders.vbp");
    const std::string form =
        "VERSION 5.00\r\n"
        "Begin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} frmAsk \r\n"
        "   Caption         =   \"Ask\"\r\n"
        "   OleObjectBlob   =   \"frmAsk.frx\":0000\r\n"
        "End\r\n"
        "Attribute VB_Name = \"frmAsk\"\r\n"
        "Private Sub UserForm_Click()\r\nEnd Sub\r\n";
    writeBytes(folder / "frmAsk.frm", form);
    writeBytes(folder / "notes.txt", "not a module");
    writeBytes(folder / "broken.frm", "VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} broken \r\n");

    std::vector<FolderProblem> problems;
    auto p = openProjectFolder(*t.vbe(), folder, "", &problems);
    std::vector<std::string> comps;
    for (const auto& c : *p->VBComponents()) comps.push_back(c->Name());
    EXPECT_EQ(comps, (std::vector<std::string>{"aHelpers", "basMain", "clsOrder", "frmAsk"}));
    auto frm = p->VBComponents()->Item("frmAsk");
    EXPECT_EQ(frm->Type(), vbext_ct_MSForm);
    ASSERT_TRUE(frm->Designer());
    EXPECT_EQ(frm->Designer()->Caption(), "Ask");
    EXPECT_EQ(frm->CodeModule()->ProcBodyLine("UserForm_Click", vbext_pk_Proc), 1);

    struct Want {
        const char* file;
        bool opened;
        long number;
        const char* named;  // what the description names
    };
    const Want want[] = {{"broken.frm", false, errInvalidFileFormat, "broken.frm"},
                         {"frmAsk.frm", true, errFileNotFound, "frmAsk.frx"}};
    ASSERT_EQ(problems.size(), std::size(want));
    for (std::size_t i = 0; i < problems.size(); ++i) {
        const FolderProblem& got = problems[i];
        SCOPED_TRACE(want[i].file);
        EXPECT_EQ(got.file, folder / want[i].file);
        EXPECT_EQ(got.opened, want[i].opened);
        EXPECT_EQ(got.number, want[i].number);
        EXPECT_NE(got.description.find(want[i].named), std::string::npos) << got.description;
        // Named as the project's file is: by the Windows path of the drive
        // the folder is reached through.
        EXPECT_EQ(got.message().rfind(std::string("D:\\Orders\\") + want[i].file + ": ", 0), 0u) << got.message();
    }

    // Without its binary part the form is no whole form to save: its save
    // fails naming the .frx, and the other modules are saved.
    auto out = t.machine().home() / "saved";
    std::filesystem::create_directories(out);
    EXPECT_EQ(errorOf([&] { saveProjectFolder(*p, out); }), errFileNotFound);
    EXPECT_FALSE(std::filesystem::exists(out / "frmAsk.frm"));
    EXPECT_FALSE(std::filesystem::exists(out / "frmAsk.frx"));
    EXPECT_TRUE(std::filesystem::exists(out / "basMain.bas"));
}

// Inside an Office host the folder is the host's project, project file or
// not: the host's references, then those the file adds (a stand-alone run
// time has no place there).
TEST_F(ProjectFolder, InsideAHostTheProjectFileMakesNoStandAloneProject) {
    writeBytes(folder / "Orders.vbp",
               kFiles.at("Orders.vbp") +
                   "Reference=*\\G{EA544A21-C82D-11D1-A3E4-00A0C90AEA82}#6.0#0#C:\\VB\\MSVBVM60.DLL\\3#VB run "
                   "time\r\n"
                   "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#C:\\Elsewhere\\stdole2.tlb#OLE "
                   "Automation\r\n");
    struct Case {
        const char* host;
        std::vector<std::string> refs;
    } cases[] = {
        {"Access",
         {"VBA C:\\Program Files\\Common Files\\VBA\\VBE6.DLL", "Access C:\\Program Files\\Office\\MSACC9.OLB",
          "stdole C:\\Windows\\System32\\stdole2.tlb", "DAO C:\\Program Files\\Common Files\\DAO\\DAO360.DLL",
          "Scripting C:\\Windows\\System32\\scrrun.dll", "OrderLib C:\\Libs\\OrderLib.tlb"}},
        {"Excel",
         {"VBA C:\\Program Files\\Common Files\\VBA\\VBE6.DLL", "Excel C:\\Program Files\\Office\\EXCEL9.OLB",
          "stdole C:\\Windows\\System32\\stdole2.tlb", "Scripting C:\\Windows\\System32\\scrrun.dll",
          "OrderLib C:\\Libs\\OrderLib.tlb"}},
    };
    for (const auto& c : cases) {
        auto p = openProjectFolder(*t.vbe(), folder, c.host);
        EXPECT_EQ(p->hostName(), c.host);
        EXPECT_EQ(p->Type(), vbext_pt_HostProject) << c.host;
        EXPECT_EQ(p->Name(), "Orders");
        std::vector<std::string> refs;
        for (const auto& r : *p->References()) refs.push_back(r->Name() + " " + r->FullPath());
        EXPECT_EQ(refs, c.refs) << c.host;
        EXPECT_TRUE(p->References()->Item(2)->BuiltIn());
        t.vbe()->VBProjects()->Remove(p);
    }
}

TEST_F(ProjectFolder, WithoutAProjectFileTheFolderNamesTheProject) {
    auto plain = t.machine().home() / "my-tools";
    writeBytes(plain / "basMain.bas", kFiles.at("basMain.bas"));
    auto p = openProjectFolder(*t.vbe(), plain, "Excel");
    EXPECT_EQ(p->Name(), "my_tools");
    EXPECT_EQ(p->References()->Item(2)->Name(), "Excel");
    EXPECT_EQ(p->VBComponents()->Count(), 1);
}

}  // namespace

namespace {

// The sample project of the README opens, and saving it writes every file back unchanged.
TEST(SampleProject, OpensAndSavesBackUnchanged) {
    qvtest::TestVbe t;
    auto sample = std::filesystem::path(QV_SOURCE_DIR) / "examples" / "Orders";
    if (!std::filesystem::is_directory(sample)) GTEST_SKIP() << "no sample project";
    auto p = openProjectFolder(*t.vbe(), sample);
    EXPECT_GT(p->VBComponents()->Count(), 0);
    auto out = t.machine().home() / "saved";
    std::filesystem::create_directories(out);
    saveProjectFolder(*p, out);
    for (const auto& entry : std::filesystem::directory_iterator(sample))
        EXPECT_EQ(readBytes(out / entry.path().filename()), readBytes(entry.path())) << entry.path().filename();
}

}  // namespace
