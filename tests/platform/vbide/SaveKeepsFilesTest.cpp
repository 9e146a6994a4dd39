// A project's save keeps the user's files whole: a module that did not change
// is written back byte for byte, one that changed in its file's encoding,
// byte-order mark and line ends; the .frx files a form names go with it; a
// module that did not open stays the project's.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/vbide/CodeModule.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/ProjectFolder.h"
#include "platform/vbide/TextUtil.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/FileSystem.h"
#include "tests/platform/vbide/VbideTestSupport.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestVbe.h"

using namespace vbide;
using vbidetest::errorOf;
using vbidetest::readBytes;
using vbidetest::writeBytes;

namespace {

class SaveKeepsFiles : public ::testing::Test {
protected:
    qvtest::TestVbe t;
    std::filesystem::path folder = t.machine().home() / "Project";
    std::filesystem::path elsewhere = t.machine().home() / "Elsewhere";

    void SetUp() override { std::filesystem::create_directories(elsewhere); }

    std::shared_ptr<VBProject> open(std::vector<FolderProblem>* problems = nullptr) {
        return openProjectFolder(*t.vbe(), folder, "", problems);
    }
    // A form file that does not open (its designer block has no End), named
    // frmBroken.frm, and the .frx it names as `frxAsNamed`, written as
    // frmBroken.frx. Gives the form file's bytes.
    std::string writeBrokenForm(const std::string& frxAsNamed) {
        const std::string broken =
            "VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} frmBroken \r\n"
            "   OleObjectBlob   =   \"" +
            frxAsNamed + "\":0000\r\n";
        writeBytes(folder / "frmBroken.frm", broken);
        writeBytes(folder / "frmBroken.frx", "FRX");
        return broken;
    }
    // The names of a folder's entries.
    static std::set<std::string> listing(const std::filesystem::path& dir) {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
        return names;
    }
    static std::string message(const std::function<void()>& call) {
        try {
            call();
        } catch (const vb::Error& e) {
            return std::to_string(e.Number()) + ": " + e.Description();
        }
        return "";
    }
};

// How modules come from other tools than the editor: other line ends, UTF-8
// with or without its mark, attributes spaced otherwise, no line end at the
// end; and Windows-1252 whose bytes happen to read as UTF-8 ("Ã©").
const std::map<std::string, std::string> kAsFound = {
    {"lf.bas", "Attribute VB_Name = \"lf\"\nSub A()\n    Debug.Print 1\nEnd Sub\n"},
    {"cr.bas", "Attribute VB_Name = \"cr\"\rSub A()\r    Debug.Print 1\rEnd Sub\r"},
    {"mixed.bas", "Attribute VB_Name=\"mixed\"\r\nSub A()\n' one\r' two\r\nEnd Sub"},
    {"bom.bas",
     "\xEF\xBB\xBF"
     "Attribute VB_Name = \"bom\"\r\n' caf\xC3\xA9 \xE2\x98\x83\r\n"},
    {"utf8.bas", "Attribute VB_Name = \"utf8\"\n' na\xC3\xAFve \xE2\x82\xAC\n"},
    {"ansi.bas", "Attribute VB_Name = \"ansi\"\r\n' caf\xE9 \x80\r\n"},
    {"accident.bas", "Attribute VB_Name = \"accident\"\r\n' \xC3\xA9t\xC3\xA9\r\n"},
    {"clsLf.cls",
     "VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\nAttribute VB_Name = \"clsLf\"\n"
     "Attribute VB_GlobalNameSpace = False\nAttribute VB_Creatable = False\nAttribute VB_PredeclaredId = False\n"
     "Attribute VB_Exposed = False\nPublic Property Get Item() As Long\nAttribute Item.VB_UserMemId = 0\n"
     "End Property\n"},
    {"frmLf.frm",
     "VERSION 5.00\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} frmLf \n   Caption = \"Lf\"\n"
     "   OleObjectBlob   =   \"frmLf.frx\":0000\nEnd\nAttribute VB_Name = \"frmLf\"\nAttribute VB_PredeclaredId = "
     "True\n"},
    {"frmLf.frx", std::string("\x00\x01\xFF frx", 8)},
};

TEST_F(SaveKeepsFiles, UnchangedModulesAreWrittenBackByteForByte) {
    for (const auto& [name, bytes] : kAsFound) writeBytes(folder / name, bytes);
    auto p = open();
    for (const auto& to : {elsewhere, folder}) {
        saveProjectFolder(*p, to);
        for (const auto& [name, bytes] : kAsFound) EXPECT_EQ(readBytes(to / name), bytes) << to / name;
    }
}

TEST_F(SaveKeepsFiles, ChangedModulesKeepTheirFilesEncodingAndLineEnds) {
    for (const auto& [name, bytes] : kAsFound) writeBytes(folder / name, bytes);
    auto p = open();
    // A line added at the top of each module's code ("ü" is in every encoding).
    const struct {
        const char* module;
        const char* file;
        std::string saved;
    } cases[] = {
        // A file of ASCII only is Windows-1252, as the editor writes it.
        {"lf", "lf.bas", "Attribute VB_Name = \"lf\"\n' \xFC\nSub A()\n    Debug.Print 1\nEnd Sub\n"},
        {"cr", "cr.bas", "Attribute VB_Name = \"cr\"\r' \xFC\rSub A()\r    Debug.Print 1\rEnd Sub\r"},
        // The attribute is written as the editor writes it; the file's first
        // line break is its line break; no line end after the last line stays so.
        {"mixed", "mixed.bas", "Attribute VB_Name = \"mixed\"\r\n' \xFC\r\nSub A()\r\n' one\r\n' two\r\nEnd Sub"},
        {"bom", "bom.bas",
         "\xEF\xBB\xBF"
         "Attribute VB_Name = \"bom\"\r\n' \xC3\xBC\r\n' caf\xC3\xA9 \xE2\x98\x83\r\n"},
        {"utf8", "utf8.bas", "Attribute VB_Name = \"utf8\"\n' \xC3\xBC\n' na\xC3\xAFve \xE2\x82\xAC\n"},
        {"ansi", "ansi.bas", "Attribute VB_Name = \"ansi\"\r\n' \xFC\r\n' caf\xE9 \x80\r\n"},
        // Read as UTF-8 (its bytes are valid UTF-8): its own bytes come back
        // as they were.
        {"accident", "accident.bas", "Attribute VB_Name = \"accident\"\r\n' \xC3\xBC\r\n' \xC3\xA9t\xC3\xA9\r\n"},
        {"clsLf", "clsLf.cls",
         "VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\nAttribute VB_Name = \"clsLf\"\n"
         "Attribute VB_GlobalNameSpace = False\nAttribute VB_Creatable = False\nAttribute VB_PredeclaredId = False\n"
         "Attribute VB_Exposed = False\n' \xFC\nPublic Property Get Item() As Long\nAttribute Item.VB_UserMemId = 0\n"
         "End Property\n"},
        {"frmLf", "frmLf.frm",
         "VERSION 5.00\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} frmLf \n   Caption = \"Lf\"\n"
         "   OleObjectBlob   =   \"frmLf.frx\":0000\nEnd\nAttribute VB_Name = \"frmLf\"\n"
         "Attribute VB_PredeclaredId = True\n' \xFC\n"},
    };
    for (const auto& c : cases) p->VBComponents()->Item(c.module)->CodeModule()->InsertLines(1, "' \xC3\xBC");
    saveProjectFolder(*p, elsewhere);
    for (const auto& c : cases) EXPECT_EQ(readBytes(elsewhere / c.file), c.saved) << c.file;
    EXPECT_EQ(readBytes(elsewhere / "frmLf.frx"), kAsFound.at("frmLf.frx"));
    // Saved, the new file is the one the module keeps: saved again unchanged,
    // it is that file again.
    saveProjectFolder(*p, folder);
    for (const auto& c : cases) EXPECT_EQ(readBytes(folder / c.file), c.saved) << c.file;
}

// A character the file's encoding cannot hold is never written as '?': that
// module's save fails, naming the module, and its file stays as it was; the
// other modules are saved.
TEST_F(SaveKeepsFiles, ACharacterTheEncodingCannotHoldFailsThatModulesSave) {
    for (const auto& [name, bytes] : kAsFound) writeBytes(folder / name, bytes);
    auto p = open();
    p->VBComponents()->Item("ansi")->CodeModule()->InsertLines(2, "' \xCE\xA9 omega");
    p->VBComponents()->Item("utf8")->CodeModule()->InsertLines(2, "' \xCE\xA9 omega");
    auto fresh = p->VBComponents()->Add(vbext_ct_StdModule);  // a module of no file's: as the editor writes it
    fresh->CodeModule()->AddFromString("' \xE4\xB8\xAD");
    const auto failed = message([&] { saveProjectFolder(*p, folder); });
    EXPECT_EQ(failed.rfind("5: ", 0), 0u) << failed;
    for (const char* named : {"\"\xCE\xA9\"", "line 3", "ansi", "Windows-1252", "\"\xE4\xB8\xAD\"", "Module1"})
        EXPECT_NE(failed.find(named), std::string::npos) << named << " in " << failed;
    EXPECT_EQ(failed.find('?'), std::string::npos) << failed;
    EXPECT_EQ(readBytes(folder / "ansi.bas"), kAsFound.at("ansi.bas"));
    EXPECT_FALSE(std::filesystem::exists(folder / "Module1.bas"));
    EXPECT_EQ(readBytes(folder / "utf8.bas"),
              "Attribute VB_Name = \"utf8\"\n' na\xC3\xAFve \xE2\x82\xAC\n' \xCE\xA9 omega\n");
    EXPECT_FALSE(p->Saved());

    // Export writes in the encoding of the module's file: the same refusal,
    // and no file.
    EXPECT_EQ(errorOf([&] { p->VBComponents()->Item("ansi")->Export("C:\\ansi.bas"); }), errInvalidCall);
    EXPECT_FALSE(std::filesystem::exists(vbidetest::driveC() / "ansi.bas"));
    p->VBComponents()->Item("cr")->Export("C:\\cr.bas");
    EXPECT_EQ(readBytes(vbidetest::driveC() / "cr.bas"),
              "Attribute VB_Name = \"cr\"\r\nSub A()\r\n    Debug.Print 1\r\nEnd Sub\r\n");
}

// The editor reads a file's bytes as characters of the ANSI code page and
// Export writes them back as those bytes: a module read from a UTF-8 file
// (the code library's, imported) goes out in UTF-8 with its byte-order mark,
// where it once came back in Windows-1252 or was refused; one read from
// Windows-1252, or made in the editor, in Windows-1252. The line ends are
// the editor's CRLF.
TEST_F(SaveKeepsFiles, ExportKeepsTheEncodingOfTheModulesFile) {
    for (const auto& [name, bytes] : kAsFound) writeBytes(folder / name, bytes);
    auto p = open();
    auto exported = [&](const std::string& module) {
        p->VBComponents()->Item(module)->Export("C:\\" + module + ".bas");
        return readBytes(vbidetest::driveC() / (module + ".bas"));
    };
    EXPECT_EQ(exported("bom"), kAsFound.at("bom.bas"));
    EXPECT_EQ(exported("utf8"), "Attribute VB_Name = \"utf8\"\r\n' na\xC3\xAFve \xE2\x82\xAC\r\n");
    EXPECT_EQ(exported("ansi"), kAsFound.at("ansi.bas"));
    p->VBComponents()->Item("utf8")->CodeModule()->InsertLines(2, "' \xCE\xA9 omega");
    EXPECT_EQ(exported("utf8"), "Attribute VB_Name = \"utf8\"\r\n' na\xC3\xAFve \xE2\x82\xAC\r\n' \xCE\xA9 omega\r\n");
    // Imported from the library and exported over its file: the same bytes.
    const auto library = vbidetest::driveC() / "Library";
    std::filesystem::create_directories(library);
    writeBytes(library / "Shared.bas",
               "\xEF\xBB\xBF"
               "Attribute VB_Name = \"modShared\"\r\n' \xE6\x97\xA5\xE6\x9C\xAC\r\n");
    auto shared = p->VBComponents()->Import("C:\\Library\\Shared.bas");
    shared->Export("C:\\Library\\Shared.bas");
    EXPECT_EQ(readBytes(library / "Shared.bas"),
              "\xEF\xBB\xBF"
              "Attribute VB_Name = \"modShared\"\r\n' \xE6\x97\xA5\xE6\x9C\xAC\r\n");
    auto fresh = p->VBComponents()->Add(vbext_ct_StdModule);
    fresh->CodeModule()->AddFromString("' caf\xC3\xA9");
    fresh->Export("C:\\fresh.bas");
    EXPECT_EQ(readBytes(vbidetest::driveC() / "fresh.bas"),
              "Attribute VB_Name = \"" + fresh->Name() + "\"\r\n' caf\xE9\r\n");
}

// Every .frx a form names goes with it: its own (named by its OleObjectBlob,
// or after the form's file as a VB form's icon and lists are), and another
// one a control names.
TEST_F(SaveKeepsFiles, EveryFrxAFormNamesGoesWithIt) {
    const std::string form =
        "VERSION 5.00\r\n"
        "Begin VB.Form Form1 \r\n"
        "   Caption         =   \"Orders\"\r\n"
        "   ClientHeight    =   3015\r\n"
        "   ClientWidth     =   4560\r\n"
        "   Icon            =   \"Form1.frx\":0000\r\n"
        "   Begin VB.ListBox lstItems \r\n"
        "      ItemData        =   \"Form1.frx\":0005\r\n"
        "      List            =   \"Form1.frx\":0009\r\n"
        "   End\r\n"
        "   Begin VB.Image imgLogo \r\n"
        "      Picture         =   \"Logo.frx\":0000\r\n"
        "   End\r\n"
        "End\r\n"
        "Attribute VB_Name = \"Form1\"\r\n";
    writeBytes(folder / "Form1.frm", form);
    writeBytes(folder / "Form1.frx", "ICON AND LIST");
    writeBytes(folder / "Logo.frx", "LOGO");
    auto p = open();
    // Saved into another folder, every .frx it names goes beside it named
    // after its file: its own under the file's name, the control's next.
    saveProjectFolder(*p, elsewhere);
    auto saved = form;
    saved.replace(saved.find("Logo.frx"), 8, "Form1.2.frx");
    EXPECT_EQ(readBytes(elsewhere / "Form1.frm"), saved);
    EXPECT_EQ(readBytes(elsewhere / "Form1.frx"), "ICON AND LIST");
    EXPECT_EQ(readBytes(elsewhere / "Form1.2.frx"), "LOGO");
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "Logo.frx"));

    // Exported under another name, every line follows the file's name.
    auto comp = p->VBComponents()->Item("Form1");
    comp->Export("C:\\Copy.frm");
    auto copy = form;
    for (auto at = copy.find("Form1.frx"); at != std::string::npos; at = copy.find("Form1.frx"))
        copy.replace(at, 9, "Copy.frx");
    copy.replace(copy.find("Logo.frx"), 8, "Copy.2.frx");
    EXPECT_EQ(readBytes(vbidetest::driveC() / "Copy.frm"), copy);
    EXPECT_EQ(readBytes(vbidetest::driveC() / "Copy.frx"), "ICON AND LIST");
    EXPECT_EQ(readBytes(vbidetest::driveC() / "Copy.2.frx"), "LOGO");

    // A changed designer writes its block afresh, still naming both.
    comp->Designer()->Caption("Orders!");
    auto again = t.machine().home() / "Again";
    std::filesystem::create_directories(again);
    saveProjectFolder(*p, again);
    const auto written = readBytes(again / "Form1.frm");
    EXPECT_NE(written.find("Caption         =   \"Orders!\""), std::string::npos) << written;
    for (const char* named : {"\"Form1.frx\":0000", "\"Form1.frx\":0005", "\"Form1.frx\":0009", "\"Form1.2.frx\":0000"})
        EXPECT_NE(written.find(named), std::string::npos) << named;
    EXPECT_EQ(readBytes(again / "Form1.frx"), "ICON AND LIST");
    EXPECT_EQ(readBytes(again / "Form1.2.frx"), "LOGO");

    // Without one of them the form opens without it, and says so.
    t.vbe()->VBProjects()->Remove(p);
    std::filesystem::remove(folder / "Logo.frx");
    std::vector<FolderProblem> problems;
    open(&problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].opened);
    EXPECT_EQ(problems[0].number, errFileNotFound);
    EXPECT_NE(problems[0].description.find("Logo.frx"), std::string::npos);
}

// A form names its .frx as Windows finds files, without regard to letter
// case: "FORM1.FRX" is the "Form1.frx" beside it, when the project opens,
// when a form is imported, when it is saved (over that file, not beside it)
// and when a form that did not open is taken along.
TEST_F(SaveKeepsFiles, AFormFindsItsFrxWithoutRegardToCase) {
    const std::string form =
        "VERSION 5.00\r\n"
        "Begin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} Form1 \r\n"
        "   Caption         =   \"Orders\"\r\n"
        "   Icon            =   \"FORM1.FRX\":0000\r\n"
        "   Picture         =   \"logo.FRX\":0000\r\n"
        "   OleObjectBlob   =   \"form1.frx\":0008\r\n"
        "End\r\n"
        "Attribute VB_Name = \"Form1\"\r\n";
    writeBytes(folder / "Form1.frm", form);
    writeBytes(folder / "Form1.frx", "ICON AND BLOB");
    writeBytes(folder / "Logo.frx", "LOGO");
    writeBrokenForm("FRMBROKEN.FRX");
    std::vector<FolderProblem> problems;
    auto p = open(&problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, folder / "frmBroken.frm");

    saveProjectFolder(*p, elsewhere);
    auto saved = form;
    saved.replace(saved.find("logo.FRX"), 8, "Form1.2.frx");
    EXPECT_EQ(readBytes(elsewhere / "Form1.frm"), saved);
    EXPECT_EQ(readBytes(elsewhere / "Form1.frx"), "ICON AND BLOB");
    EXPECT_EQ(readBytes(elsewhere / "Form1.2.frx"), "LOGO");
    EXPECT_EQ(readBytes(elsewhere / "frmBroken.frx"), "FRX");

    // Saved where it came from after a change: over the files there.
    p->VBComponents()->Item("Form1")->Designer()->Caption("Orders!");
    saveProjectFolder(*p, folder);
    std::vector<std::string> frx;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (vbide::text::iequals(e.path().extension().string(), ".frx")) frx.push_back(e.path().filename().string());
    std::sort(frx.begin(), frx.end());
    EXPECT_EQ(frx, (std::vector<std::string>{"Form1.frx", "Logo.frx", "frmBroken.frx"}));
    EXPECT_EQ(readBytes(folder / "Form1.frx"), "ICON AND BLOB");

    // Imported through the editor from a folder of drive C:.
    const auto imports = vbidetest::driveC() / "Import";
    std::filesystem::create_directories(imports);
    writeBytes(imports / "Form1.frm", form);
    writeBytes(imports / "Form1.frx", "ICON AND BLOB");
    writeBytes(imports / "Logo.frx", "LOGO");
    auto imported = p->VBComponents()->Import("C:\\Import\\Form1.frm");
    imported->Export("C:\\Copy.frm");
    EXPECT_EQ(readBytes(vbidetest::driveC() / "Copy.frx"), "ICON AND BLOB");
    EXPECT_EQ(readBytes(vbidetest::driveC() / "Copy.2.frx"), "LOGO");
}

// A module that did not open stays the project's: its line of the project
// file is kept, its file is never written over, and a project saved to
// another folder takes it along as it is.
TEST_F(SaveKeepsFiles, AModuleThatDidNotOpenKeepsItsLine) {
    const std::string vbp =
        "Type=Exe\r\n"
        "Reference=*\\G{000204EF-0000-0000-C000-000000000046}#4.2#0#C:\\VBA\\VBE6.DLL#Visual Basic For "
        "Applications\r\n"
        "Module=basMain; basMain.bas\r\n"
        "Form=frmBroken.frm\r\n"
        "Module=basGone; basGone.bas\r\n"
        "Name=\"Project\"\r\n";
    writeBytes(folder / "Project.vbp", vbp);
    writeBytes(folder / "basMain.bas", "Attribute VB_Name = \"basMain\"\r\n");
    const auto broken = writeBrokenForm("frmBroken.frx");
    std::vector<FolderProblem> problems;
    auto p = open(&problems);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[1].file, folder / "frmBroken.frm");
    EXPECT_FALSE(problems[1].opened);
    EXPECT_EQ(problems[1].number, errInvalidFileFormat);
    EXPECT_EQ(problems[0].file, folder / "basGone.bas");
    EXPECT_FALSE(problems[0].opened);
    EXPECT_EQ(problems[0].number, errFileNotFound);
    // Named by the Windows path of the drive the folder is reached through,
    // as the project's file is.
    EXPECT_EQ(problems[0].message(),
              "D:\\Project\\basGone.bas: not opened: error 53: File not found: 'D:\\Project\\basGone.bas'");

    const std::string kept = vbp;
    for (const auto& to : {folder, elsewhere}) {
        saveProjectFolder(*p, to);
        EXPECT_EQ(readBytes(to / "Project.vbp"), kept) << to;
        EXPECT_EQ(readBytes(to / "frmBroken.frm"), broken) << to;
        EXPECT_EQ(readBytes(to / "frmBroken.frx"), "FRX") << to;
    }

    // A component that would take its file is not saved over it.
    auto form = p->VBComponents()->Add(vbext_ct_MSForm);
    form->Name("frmBroken");
    const auto refused = message([&] { saveProjectFolder(*p, folder); });
    EXPECT_EQ(refused.rfind("75: ", 0), 0u) << refused;
    EXPECT_NE(refused.find("frmBroken.frm"), std::string::npos) << refused;
    EXPECT_EQ(readBytes(folder / "frmBroken.frm"), broken);
    EXPECT_EQ(readBytes(folder / "Project.vbp"), kept);

    // A module whose file was not there, made again, takes the place of the
    // line.
    p->VBComponents()->Remove(form);
    p->VBComponents()->Add(vbext_ct_StdModule)->Name("basGone");
    saveProjectFolder(*p, folder);
    const auto vbpNow = readBytes(folder / "Project.vbp");
    auto count = [&](const std::string& line) {
        std::size_t n = 0;
        for (auto at = vbpNow.find(line); at != std::string::npos; at = vbpNow.find(line, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Module=basGone; basGone.bas\r\n"), 1u) << vbpNow;
    EXPECT_EQ(count("Form=frmBroken.frm\r\n"), 1u) << vbpNow;
    // Its file is its own from then on: the next save writes it again.
    p->VBComponents()->Item("basGone")->CodeModule()->AddFromString("' again");
    EXPECT_EQ(message([&] { saveProjectFolder(*p, folder); }), "");
    EXPECT_NE(readBytes(folder / "basGone.bas").find("' again"), std::string::npos);
    EXPECT_EQ(readBytes(folder / "Project.vbp"), vbpNow);
}

// A module lives in the file it was read from, named after it or not
// ("Module=modUtil; Utilities.bas"), renamed too: the line names its new
// name and the same file; a file named in another letter case is written
// over, not beside.
TEST_F(SaveKeepsFiles, AModuleLivesInAFileNotNamedAfterItUntilRenamed) {
    const std::string vbp =
        "Type=Exe\r\nModule=modUtil; Utilities.bas\r\nModule=basMain; BASMAIN.BAS\r\nName=\"Project\"\r\n";
    const std::string util = "Attribute VB_Name = \"modUtil\"\r\nSub A()\r\nEnd Sub\r\n";
    writeBytes(folder / "Project.vbp", vbp);
    writeBytes(folder / "Utilities.bas", util);
    writeBytes(folder / "BASMAIN.BAS", "Attribute VB_Name = \"basMain\"\r\n");
    auto p = open();
    const std::set<std::string> files = {"Project.vbp", "Utilities.bas", "BASMAIN.BAS"};
    saveProjectFolder(*p, folder);
    EXPECT_EQ(listing(folder), files);
    EXPECT_EQ(readBytes(folder / "Project.vbp"), vbp);
    EXPECT_EQ(readBytes(folder / "Utilities.bas"), util);
    p->VBComponents()->Item("modUtil")->Name("modTools");
    p->VBComponents()->Item("basMain")->CodeModule()->AddFromString("' more");
    saveProjectFolder(*p, folder);
    EXPECT_EQ(listing(folder), files);
    EXPECT_EQ(readBytes(folder / "Project.vbp"),
              "Type=Exe\r\nModule=modTools; Utilities.bas\r\nModule=basMain; BASMAIN.BAS\r\nName=\"Project\"\r\n");
    EXPECT_NE(readBytes(folder / "Utilities.bas").find("\"modTools\""), std::string::npos);
    EXPECT_NE(readBytes(folder / "BASMAIN.BAS").find("' more"), std::string::npos);
}

// A module renamed in the editor and saved into the folder it came from moves
// to its new file: once that is written its old file goes (a form's with the
// .frx files no form names any more), so that the folder opens again as the
// project that was saved, not with the module twice. A file another module now
// writes stays, as does the old file of a module whose write failed, a file
// of another folder the module was imported from, and every file of the
// folder when the project is saved into another one.
TEST_F(SaveKeepsFiles, ARenamedModuleSavedWhereItCameFromMovesToItsNewFile) {
    const std::string vbp =
        "Type=Exe\r\nForm=frmOld.frm\r\nModule=basOld; basOld.bas\r\nClass=clsOld; clsOld.cls\r\n"
        "Module=basKeep; basKeep.bas\r\nName=\"Orders\"\r\n";
    const std::map<std::string, std::string> files = {
        {"basOld.bas", "Attribute VB_Name = \"basOld\"\r\nSub Main()\r\nEnd Sub\r\n"},
        {"basKeep.bas", "Attribute VB_Name = \"basKeep\"\r\n' keep\r\n"},
        {"clsOld.cls",
         "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"clsOld\"\r\n"},
        {"frmOld.frm",
         "VERSION 5.00\r\nBegin VB.Form frmOld \r\n   Caption         =   \"Orders\"\r\n"
         "   Icon            =   \"FRMOLD.FRX\":0000\r\n   Begin VB.Image imgLogo \r\n"
         "      Picture         =   \"Logo.frx\":0000\r\n   End\r\nEnd\r\nAttribute VB_Name = \"frmOld\"\r\n"},
        {"frmOld.frx", "ICON"},
        {"Logo.frx", "LOGO"},
    };
    const std::string imported = "Attribute VB_Name = \"basOut\"\r\n";
    writeBytes(vbidetest::driveC() / "Imported" / "basOut.bas", imported);
    using Names = std::set<std::string>;
    const Names moved = {"basNew.bas", "basKeep.bas", "clsNew.cls", "frmNew.frm",
                         "frmNew.frx", "Logo.frx",    "basIn.bas"};
    const Names components = {"basNew", "basKeep", "clsNew", "frmNew", "basIn"};
    auto with = [](Names names, std::initializer_list<const char*> more, std::initializer_list<const char*> less) {
        names.insert(more.begin(), more.end());
        for (const char* n : less) names.erase(n);
        return names;
    };
    const Names kept = {"basOld.bas", "basKeep.bas", "clsOld.cls", "frmOld.frm",
                        "frmOld.frx", "Logo.frx",    "basIn.bas",  "Orders.vbp"};
    const std::string keptVbp =
        "Type=Exe\r\nForm=frmOld.frm\r\nModule=basNew; basOld.bas\r\nClass=clsNew; clsOld.cls\r\n"
        "Module=basKeep; basKeep.bas\r\nModule=basIn; basIn.bas\r\nName=\"Orders\"\r\n";
    const struct {
        const char* name;
        bool projectFile;
        bool intoAnotherFolder;
        std::function<void(VBProject&)> more;  // after the renames
        Names saved;                           // the folder saved to, after the save
        Names opened;                          // the components when it opens again
        std::string projectFileSaved;
    } cases[] = {
        // With a project file each renamed component keeps its file.
        {"WithProjectFile", true, false, nullptr, kept, components, keptVbp},
        {"WithoutProjectFile", false, false, nullptr, moved, components, ""},
        // Into another folder the control's .frx is named after the form's file too.
        {"IntoAnotherFolder", false, true, nullptr, with(moved, {"frmNew.2.frx"}, {"Logo.frx"}), components, ""},
        // basKeep takes the name basOld gave up: basOld.bas is its file now.
        {"AnotherTakesTheOldName", false, false,
         [](VBProject& p) { p.VBComponents()->Item("basKeep")->Name("basOld"); },
         with(moved, {"basOld.bas"}, {"basKeep.bas"}), with(components, {"basOld"}, {"basKeep"}), ""},
        // A character Windows-1252 cannot hold: basNew is not written.
        {"AFailedWriteKeepsTheOldFile",
         false,
         false,
         [](VBProject& p) { p.VBComponents()->Item("basNew")->CodeModule()->InsertLines(2, "' \xE4\xB8\xAD"); },
         with(moved, {"basOld.bas"}, {"basNew.bas"}),
         {},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = t.machine().home() / c.name / "Orders";
        const auto to = c.intoAnotherFolder ? t.machine().home() / c.name / "Copy" : source;
        std::filesystem::create_directories(to);
        if (c.projectFile) writeBytes(source / "Orders.vbp", vbp);
        for (const auto& [name, bytes] : files) writeBytes(source / name, bytes);
        auto p = openProjectFolder(*t.vbe(), source);
        p->VBComponents()->Import("C:\\Imported\\basOut.bas")->Name("basIn");
        for (const auto& [from, name] : {std::pair{"basOld", "basNew"}, {"clsOld", "clsNew"}, {"frmOld", "frmNew"}})
            p->VBComponents()->Item(from)->Name(name);
        if (c.more) c.more(*p);
        const bool fails = c.opened.empty();
        EXPECT_EQ(errorOf([&] { saveProjectFolder(*p, to); }), fails ? errInvalidCall : 0);
        EXPECT_EQ(listing(to), c.saved);
        EXPECT_EQ(readBytes(vbidetest::driveC() / "Imported" / "basOut.bas"), imported);
        if (c.intoAnotherFolder) {
            Names all;
            for (const auto& [name, bytes] : files) all.insert(name);
            EXPECT_EQ(listing(source), all);
            for (const auto& [name, bytes] : files) EXPECT_EQ(readBytes(source / name), bytes) << name;
        }
        if (fails) {
            EXPECT_EQ(readBytes(source / "basOld.bas"), files.at("basOld.bas"));
        } else {
            if (c.projectFile) {
                EXPECT_EQ(readBytes(to / "Orders.vbp"), c.projectFileSaved);
            }
            EXPECT_EQ(readBytes(to / (c.projectFile ? "frmOld.frx" : "frmNew.frx")), "ICON");
            EXPECT_EQ(readBytes(to / (c.intoAnotherFolder ? "frmNew.2.frx" : "Logo.frx")), "LOGO");
            std::vector<FolderProblem> problems;
            auto again = openProjectFolder(*t.vbe(), to, "", &problems);
            EXPECT_TRUE(problems.empty());
            Names opened;
            for (const auto& comp : *again->VBComponents()) opened.insert(comp->Name());
            EXPECT_EQ(opened, c.opened);
            t.vbe()->VBProjects()->Remove(again);
        }
        t.vbe()->VBProjects()->Remove(p);
    }
}

// The editor gives a module a name or kind of its own when its file does not
// say them as the editor writes them: a name already taken gets "1" (B.bas
// names itself "A" after A.bas), a file without a name gets a default name
// (Widget.cls has no lines of a header at all and opens as the standard module
// Module1), and a file's extension need not be its module's kind (Shape.bas
// holds a class, Gadget.cls a standard module). Such a module lives in its
// file with its .vbp line: nobody changed it, it is not written (the folder
// reopens as it opened); changed, it is written there with its own name in
// its name line, as Export writes it. Renamed, it keeps its file, as any
// other module of a project file does.
TEST_F(SaveKeepsFiles, AModuleTheEditorNamedOrKindedKeepsItsFile) {
    const std::string vbp =
        "Type=Exe\r\nClass=Widget; Widget.cls\r\nModule=A; A.bas\r\nModule=A; B.bas\r\nClass=clsShape; Shape.bas\r\n"
        "Class=Gadget; Gadget.cls\r\nName=\"Project\"\r\n";
    const std::map<std::string, std::string> files = {
        {"Widget.cls", "Option Explicit\r\nSub W()\r\nEnd Sub\r\n"},
        {"A.bas", "Attribute VB_Name = \"A\"\r\nSub One()\r\nEnd Sub\r\n"},
        {"B.bas", "Attribute VB_Name = \"A\"\r\nSub Two()\r\nEnd Sub\r\n"},
        {"Shape.bas",
         "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"clsShape\"\r\n"
         "Public Side As Long\r\n"},
        {"Gadget.cls", "Attribute VB_Name = \"Gadget\"\r\nPublic Sub G()\r\nEnd Sub\r\n"},
    };
    using Names = std::set<std::string>;
    Names all = {"Project.vbp"};
    for (const auto& [name, bytes] : files) all.insert(name);
    auto edit = [](VBProject& p) {
        for (const char* name : {"Module1", "A1", "clsShape", "Gadget"})
            p.VBComponents()->Item(name)->CodeModule()->AddFromString("' more");
    };
    // The files of the modules the editor named, once changed: with their names.
    const std::map<std::string, std::string> named = {
        {"Widget.cls", "Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n' more\r\nSub W()\r\nEnd Sub\r\n"},
        {"B.bas", "Attribute VB_Name = \"A1\"\r\n' more\r\nSub Two()\r\nEnd Sub\r\n"},
    };
    const std::vector<std::string> asOpened = {"Module1", "A", "A1", "clsShape", "Gadget"};
    const struct {
        const char* name;
        bool intoAnotherFolder;
        std::function<void(VBProject&)> change;
        Names saved;                      // the folder saved to, after the save
        Names unchanged;                  // its files as they were
        std::vector<std::string> opened;  // the components when it opens again
        std::string projectFileSaved;
    } cases[] = {
        {"Unchanged", false, nullptr, all, all, asOpened, vbp},
        {"UnchangedIntoAnotherFolder", true, nullptr, all, all, asOpened, vbp},
        {"Changed", false, edit, all, {"A.bas"}, asOpened, vbp},
        {"Renamed",
         false,
         [](VBProject& p) {
             for (const auto& [from, to] : {std::pair{"Module1", "Helpers"}, {"A1", "Second"}, {"Gadget", "Gizmo"}})
                 p.VBComponents()->Item(from)->Name(to);
         },
         // With a project file each keeps its file, its line naming the new name.
         all,
         {"A.bas", "Shape.bas"},
         {"Helpers", "A", "Second", "clsShape", "Gizmo"},
         "Type=Exe\r\nModule=Helpers; Widget.cls\r\nModule=A; A.bas\r\nModule=Second; B.bas\r\nClass=clsShape; "
         "Shape.bas\r\nModule=Gizmo; Gadget.cls\r\nName=\"Project\"\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = t.machine().home() / c.name / "Project";
        const auto to = c.intoAnotherFolder ? t.machine().home() / c.name / "Copy" : source;
        std::filesystem::create_directories(to);
        writeBytes(source / "Project.vbp", vbp);
        for (const auto& [name, bytes] : files) writeBytes(source / name, bytes);
        auto p = openProjectFolder(*t.vbe(), source);
        std::vector<std::string> names;
        for (const auto& comp : *p->VBComponents()) names.push_back(comp->Name());
        ASSERT_EQ(names, (std::vector<std::string>{"Module1", "A", "A1", "clsShape", "Gadget"}));
        ASSERT_EQ(p->VBComponents()->Item("Module1")->Type(), vbext_ct_StdModule);
        if (c.change) c.change(*p);
        saveProjectFolder(*p, to);
        EXPECT_EQ(listing(to), c.saved);
        for (const auto& name : c.unchanged)
            EXPECT_EQ(readBytes(to / name), name == "Project.vbp" ? vbp : files.at(name)) << name;
        if (std::string(c.name) == "Changed") {
            for (const auto& [name, bytes] : named) EXPECT_EQ(readBytes(to / name), bytes) << name;
        }
        EXPECT_EQ(readBytes(to / "Project.vbp"), c.projectFileSaved);
        if (c.intoAnotherFolder) {
            for (const auto& [name, bytes] : files) EXPECT_EQ(readBytes(source / name), bytes) << name;
        }
        auto opensAs = [&](const std::vector<std::string>& expected) {
            auto again = openProjectFolder(*t.vbe(), to);
            std::vector<std::string> opened;
            for (const auto& comp : *again->VBComponents()) opened.push_back(comp->Name());
            EXPECT_EQ(opened, expected);
            t.vbe()->VBProjects()->Remove(again);
        };
        opensAs(c.opened);
        if (!c.intoAnotherFolder) {
            // Changed further and saved again, each module still reopens
            // once, as it was saved.
            for (int twice = 0; twice < 2; ++twice) {
                for (const auto& comp : *p->VBComponents()) comp->CodeModule()->AddFromString("' again");
                saveProjectFolder(*p, to);
            }
            opensAs(c.opened);
        }
        t.vbe()->VBProjects()->Remove(p);
    }
}

// What a changed module of a file that was not the editor's is written as:
// its file's kind of module under its own name, in that file.
TEST_F(SaveKeepsFiles, AChangedModuleIsWrittenAsItNowIs) {
    writeBytes(folder / "Widget.cls", "Option Explicit\r\nSub W()\r\nEnd Sub\r\n");
    writeBytes(folder / "Gadget.cls", "Attribute VB_Name = \"Gadget\"\r\nPublic Sub G()\r\nEnd Sub\r\n");
    auto p = open();
    for (const char* name : {"Module1", "Gadget"}) p->VBComponents()->Item(name)->CodeModule()->AddFromString("' more");
    saveProjectFolder(*p, folder);
    EXPECT_EQ(readBytes(folder / "Widget.cls"),
              "Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n' more\r\nSub W()\r\nEnd Sub\r\n");
    EXPECT_EQ(readBytes(folder / "Gadget.cls"),
              "Attribute VB_Name = \"Gadget\"\r\n' more\r\nPublic Sub G()\r\nEnd Sub\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "Module1.bas"));
}
// The project's save writes its files as VB's file functions write one: a
// file Windows refuses by its name (a device name, a character it never takes
// in a name, a path past MAX_PATH) stops the save before any file is written
// or removed, with 52 naming the file by its Windows path; a read-only, hidden
// or system file is not written over (75 naming it) and keeps its bytes.
TEST_F(SaveKeepsFiles, FilesWindowsRefusesAreNeitherWrittenNorRemoved) {
    const auto home = vbidetest::driveC() / "P";
    const std::string vbp = "Type=Exe\r\nModule=Units; Units.bas\r\nName=\"P\"\r\n";
    const std::string units = "Attribute VB_Name = \"Units\"\r\n' units\r\n";
    auto fresh = [&](bool withProjectFile = true) {
        std::filesystem::remove_all(vbidetest::driveC());
        if (withProjectFile) writeBytes(home / "P.vbp", vbp);
        writeBytes(home / "Units.bas", units);
        return openProjectFolder(*t.vbe(), home);
    };
    auto tree = [&] {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(vbidetest::driveC()))
            names.insert(e.path().lexically_relative(vbidetest::driveC()).string());
        return names;
    };
    // A module renamed to a device's name (without a project file, where
    // a renamed module goes to a file of its name).
    for (const char* device : {"CON", "aux", "Com1", "LPT9", "nul", "Prn"}) {
        auto p = fresh(false);
        p->VBComponents()->Item("Units")->Name(device);
        const auto before = tree();
        EXPECT_EQ(message([&] { saveProjectFolder(*p, home); }),
                  std::string("52: Bad file name or number: 'C:\\P\\") + device + ".bas'");
        EXPECT_EQ(tree(), before) << device;
        EXPECT_EQ(readBytes(home / "Units.bas"), units) << device;
        t.vbe()->VBProjects()->Remove(p);
    }
    // Saved into a folder short enough whose files' paths pass 259 characters.
    {
        auto p = fresh();
        const std::string name(250, 'o');
        const auto to = vbidetest::driveC() / name;
        std::filesystem::create_directories(to);
        EXPECT_EQ(message([&] { saveProjectFolder(*p, to); }),
                  "52: Bad file name or number: 'C:\\" + name + "\\Units.bas'");
        EXPECT_TRUE(std::filesystem::is_empty(to));
        t.vbe()->VBProjects()->Remove(p);
    }
    // A module file marked read-only, hidden or system, in the project's own
    // folder or in the folder it is saved to.
    for (const int attribute : {vb::vbReadOnly, vb::vbHidden, vb::vbSystem}) {
        for (const bool intoAnother : {false, true}) {
            auto p = fresh();
            p->VBComponents()->Item("Units")->CodeModule()->AddFromString("' changed");
            const auto to = intoAnother ? vbidetest::driveC() / "o" : home;
            const std::string windows = intoAnother ? "C:\\o" : "C:\\P";
            writeBytes(to / "Units.bas", "theirs");
            vb::SetAttr(windows + "\\Units.bas", attribute);
            EXPECT_EQ(message([&] { saveProjectFolder(*p, to); }),
                      "75: Path/File access error: '" + windows + "\\Units.bas'")
                << attribute << " " << intoAnother;
            EXPECT_EQ(readBytes(to / "Units.bas"), "theirs") << attribute << " " << intoAnother;
            EXPECT_EQ(vb::GetAttr(windows + "\\Units.bas"), attribute) << attribute << " " << intoAnother;
            t.vbe()->VBProjects()->Remove(p);
        }
    }
}

// A save leaves each file whole or as it was, and the .vbp naming what the
// folder holds. Every file is written beside its place and put there only
// once whole, the .vbp last: a write that fails part-way (a full disk, here
// a file-size limit) leaves the module's file that was there.
// What the save would write or
// remove is checked before the first file is touched. A .vbp that cannot be
// written (read-only, hidden, system, a full disk) stops no module's save:
// the save says which file it could not write, and the .vbp stays as it was.
TEST_F(SaveKeepsFiles, ASaveLeavesEachFileWholeOrAsItWas) {
    namespace fs = std::filesystem;
    const auto home = vbidetest::driveC() / "P";
    const std::string vbp = "Type=Exe\r\nModule=Units; Units.bas\r\nModule=Other; Other.bas\r\nName=\"P\"\r\n";
    const std::string units = "Attribute VB_Name = \"Units\"\r\n' units\r\n";
    const std::string other = "Attribute VB_Name = \"Other\"\r\n' other\r\n";
    const std::string big(40 * 1024, 'x');
    // Renamed, Units stays in its file.
    const std::string movedVbp = "Type=Exe\r\nModule=Moved; Units.bas\r\nModule=Other; Other.bas\r\nName=\"P\"\r\n";
    using Files = std::map<std::string, std::string>;
    const Files asWas = {{"P.vbp", vbp}, {"Units.bas", units}, {"Other.bas", other}};
    auto folderNow = [&] {
        Files files;
        for (const auto& e : fs::directory_iterator(home))
            files[e.path().filename().string()] = fs::is_directory(e.path()) ? "<folder>" : readBytes(e.path());
        return files;
    };
    auto bigComment = [&](VBProject& p, const char* module) {
        p.VBComponents()->Item(module)->CodeModule()->InsertLines(2, "' " + big);
    };
    auto renameUnits = [](VBProject& p) { p.VBComponents()->Item("Units")->Name("Moved"); };
    auto changeOther = [](VBProject& p) { p.VBComponents()->Item("Other")->CodeModule()->InsertLines(2, "' more"); };
    const std::string otherChanged = "Attribute VB_Name = \"Other\"\r\n' other\r\n' more\r\n";
    const std::string moved = "Attribute VB_Name = \"Moved\"\r\n' units\r\n";
    const std::string notSaved = ": the project file is not saved";
    const struct {
        const char* what;
        std::function<void()> before;  // on the disk, before the project opens
        std::function<void(VBProject&)> change;
        bool fullDisk;  // under a limit of 16 KB a file
        std::string says;
        Files after;  // the folder after the save
    } cases[] = {
        {"a module's write fails part-way", nullptr, [&](VBProject& p) { bigComment(p, "Units"); }, true,
         "61: Disk full: 'C:\\P\\Units.bas'", asWas},
        {"a renamed module's write fails part-way", nullptr,
         [&](VBProject& p) {
             bigComment(p, "Units");
             renameUnits(p);
         },
         true, "61: Disk full: 'C:\\P\\Units.bas'", asWas},
        {"one module's write fails part-way, another's rename is saved",
         nullptr,
         [&](VBProject& p) {
             bigComment(p, "Other");
             renameUnits(p);
         },
         true,
         "61: Disk full: 'C:\\P\\Other.bas'",
         {{"P.vbp", movedVbp}, {"Units.bas", moved}, {"Other.bas", other}}},
        // A project file that cannot be written stops no module's save.
        {"the .vbp's write fails part-way",
         [&] { writeBytes(home / "P.vbp", vbp + "\r\n[Notes]\r\nText=" + big + "\r\n"); },
         renameUnits,
         true,
         "61: Disk full: 'C:\\P\\P.vbp'" + notSaved,
         {{"P.vbp", vbp + "\r\n[Notes]\r\nText=" + big + "\r\n"}, {"Units.bas", moved}, {"Other.bas", other}}},
        {"a read-only .vbp",
         [] { vb::SetAttr("C:\\P\\P.vbp", vb::vbReadOnly); },
         [&](VBProject& p) {
             renameUnits(p);
             changeOther(p);
         },
         false,
         "75: Path/File access error: 'C:\\P\\P.vbp'" + notSaved,
         {{"P.vbp", vbp}, {"Units.bas", moved}, {"Other.bas", otherChanged}}},
        {"a hidden .vbp",
         [] { vb::SetAttr("C:\\P\\P.vbp", vb::vbHidden); },
         renameUnits,
         false,
         "75: Path/File access error: 'C:\\P\\P.vbp'" + notSaved,
         {{"P.vbp", vbp}, {"Units.bas", moved}, {"Other.bas", other}}},
        {"a system .vbp",
         [] { vb::SetAttr("C:\\P\\P.vbp", vb::vbSystem); },
         renameUnits,
         false,
         "75: Path/File access error: 'C:\\P\\P.vbp'" + notSaved,
         {{"P.vbp", vbp}, {"Units.bas", moved}, {"Other.bas", other}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(vbidetest::driveC());
        for (const auto& [name, bytes] : asWas) writeBytes(home / name, bytes);
        for (const char* name : {"P.vbp", "Units.bas", "Other.bas"}) vb::SetAttr(std::string("C:\\P\\") + name, 0);
        if (c.before) c.before();
        auto p = openProjectFolder(*t.vbe(), home);
        c.change(*p);
        const auto said = c.fullDisk ? qvtest::underFileSizeLimit(16 * 1024, [&] { saveProjectFolder(*p, home); })
                                     : message([&] { saveProjectFolder(*p, home); });
        EXPECT_EQ(said, c.says);
        EXPECT_EQ(folderNow(), c.after);
        if (!c.fullDisk) {
            // The project is unsaved, and a later save once the obstacle is
            // gone saves it whole.
            EXPECT_FALSE(p->Saved());
            for (const char* name : {"P.vbp", "Units.bas"}) vb::SetAttr(std::string("C:\\P\\") + name, 0);
            fs::remove_all(home / "Moved.bas");
            EXPECT_EQ(message([&] { saveProjectFolder(*p, home); }), "");
            EXPECT_EQ(readBytes(home / "P.vbp"), movedVbp);
            EXPECT_EQ(readBytes(home / "Units.bas"), moved);
        }
        std::vector<FolderProblem> problems;
        auto again = openProjectFolder(*t.vbe(), home, "", &problems);
        EXPECT_TRUE(problems.empty());
        t.vbe()->VBProjects()->Remove(again);
        t.vbe()->VBProjects()->Remove(p);
    }
}

// A module's old file a rename removes takes its attributes along: a later
// file of that name is born without them.
TEST_F(SaveKeepsFiles, AFileTheSaveRemovesTakesItsAttributesAlong) {
    const auto home = vbidetest::driveC() / "P";
    // (A folder without a project file: a renamed module leaves its file.)
    writeBytes(home / "Units.bas", "Attribute VB_Name = \"Units\"\r\n");
    vb::SetAttr("C:\\P\\Units.bas", vb::vbHidden | vb::vbSystem);
    auto p = openProjectFolder(*t.vbe(), home);
    p->VBComponents()->Item("Units")->Name("Moved");
    saveProjectFolder(*p, home);
    EXPECT_FALSE(std::filesystem::exists(home / "Units.bas"));
    vb::writeTextFile("C:\\P\\Units.bas", "Attribute VB_Name = \"Units\"\r\n");
    EXPECT_EQ(vb::GetAttr("C:\\P\\Units.bas"), vb::vbArchive);
}

// A folder of Linux files whose names Windows refuses, saved to drive C:, is
// refused before any file of it is copied there, naming the file.
TEST_F(SaveKeepsFiles, ALinuxFolderOfNamesWindowsRefusesIsNotCopiedToADrive) {
    writeBytes(folder / "CON.bas", "Attribute VB_Name = \"CON\"\r\n");
    writeBytes(folder / "we<ird.bas", "Attribute VB_Name = \"weird\"\r\n");
    writeBytes(folder / "a:b.bas", "Attribute VB_Name = \"ab\"\r\n");
    writeBytes(folder / "basFine.bas", "Attribute VB_Name = \"basFine\"\r\n");
    auto p = open();
    const auto to = vbidetest::driveC() / "o";
    std::filesystem::create_directories(to);
    const auto said = message([&] { saveProjectFolder(*p, to); });
    EXPECT_EQ(said.rfind("52: Bad file name or number: 'C:\\o\\", 0), 0u) << said;
    EXPECT_TRUE(std::filesystem::is_empty(to));
}
// A module removed from the project leaves the folder with the next save
// into it, a form with the .frx files no form that stays names; a save into
// another folder takes none of it along and removes nothing. Files that are
// not the removed module's stay: one another module now writes (a new module
// of the removed one's name), one it was imported from elsewhere, a .frx
// another form names.
TEST_F(SaveKeepsFiles, ARemovedModulesFilesGoWithTheSaveIntoItsFolder) {
    const std::map<std::string, std::string> files = {
        {"basA.bas", "Attribute VB_Name = \"basA\"\r\n"},
        {"basB.bas", "Attribute VB_Name = \"basB\"\r\n' the old one\r\n"},
        {"frmF.frm",
         "VERSION 5.00\r\nBegin VB.Form frmF \r\n   Icon            =   \"frmF.frx\":0000\r\n"
         "   Begin VB.Image imgLogo \r\n      Picture         =   \"Shared.frx\":0000\r\n   End\r\nEnd\r\n"
         "Attribute VB_Name = \"frmF\"\r\n"},
        {"frmF.frx", "ICON"},
        {"frmG.frm",
         "VERSION 5.00\r\nBegin VB.Form frmG \r\n   Begin VB.Image imgLogo \r\n"
         "      Picture         =   \"Shared.frx\":0000\r\n   End\r\nEnd\r\nAttribute VB_Name = \"frmG\"\r\n"},
        {"Shared.frx", "LOGO"},
    };
    for (const auto& [name, bytes] : files) writeBytes(folder / name, bytes);
    const std::string imported = "Attribute VB_Name = \"basX\"\r\n";
    writeBytes(elsewhere / "basX.bas", imported);
    auto p = open();
    auto components = p->VBComponents();
    auto x = components->importFrom(elsewhere / "basX.bas");
    for (const char* name : {"basA", "basB", "frmF"}) components->Remove(components->Item(name));
    components->Remove(x);
    auto b = components->Add(vbext_ct_StdModule);
    b->Name("basB");
    b->CodeModule()->InsertLines(1, "' the new one");

    const auto copy = t.machine().home() / "Copy";
    std::filesystem::create_directories(copy);
    saveProjectFolder(*p, copy);
    EXPECT_EQ(listing(copy), (std::set<std::string>{"basB.bas", "frmG.frm", "frmG.frx"}));
    EXPECT_EQ(listing(folder),
              (std::set<std::string>{"basA.bas", "basB.bas", "frmF.frm", "frmF.frx", "frmG.frm", "Shared.frx"}));

    saveProjectFolder(*p, folder);
    EXPECT_EQ(listing(folder), (std::set<std::string>{"basB.bas", "frmG.frm", "Shared.frx"}));
    EXPECT_EQ(readBytes(folder / "basB.bas"), "Attribute VB_Name = \"basB\"\r\n' the new one\r\n");
    EXPECT_EQ(readBytes(folder / "Shared.frx"), "LOGO");
    EXPECT_EQ(readBytes(elsewhere / "basX.bas"), imported);
    EXPECT_TRUE(p->removedFiles().empty());
    std::vector<FolderProblem> problems;
    auto again = openProjectFolder(*t.vbe(), folder, "", &problems);
    EXPECT_TRUE(problems.empty());
    std::set<std::string> names;
    for (const auto& c : *again->VBComponents()) names.insert(c->Name());
    EXPECT_EQ(names, (std::set<std::string>{"basB", "frmG"}));
}
// A module whose save fails stays in its file, and no other module takes
// that file: modUtil lives in Utilities.bas, basMain is renamed Utilities,
// and modUtil cannot be written (a character Windows-1252 cannot hold).
// Written over, its file would be the only copy of modUtil gone: it stays as
// it was, and Utilities is saved beside it.
TEST_F(SaveKeepsFiles, ANoFileOfAModuleNotSavedIsTakenByAnother) {
    const std::map<std::string, std::string> files = {
        {"Utilities.bas", "Attribute VB_Name = \"modUtil\"\r\n' the utilities\r\n"},
        {"basMain.bas", "Attribute VB_Name = \"basMain\"\r\n"},
    };
    for (const auto& [name, bytes] : files) writeBytes(folder / name, bytes);
    auto p = open();
    p->VBComponents()->Item("modUtil")->CodeModule()->InsertLines(1, "' \xE4\xB8\xAD");
    p->VBComponents()->Item("basMain")->Name("Utilities");
    const auto said = message([&] { saveProjectFolder(*p, folder); });
    EXPECT_EQ(said.rfind("5: The character", 0), 0u) << said;
    EXPECT_EQ(said.find("Utilities is not saved"), std::string::npos) << said;
    // modUtil keeps its file as it was; the renamed module goes to a
    // numbered file of its name (a folder without a project file).
    EXPECT_EQ(listing(folder), (std::set<std::string>{"Utilities.bas", "Utilities1.bas"}));
    EXPECT_EQ(readBytes(folder / "Utilities.bas"), files.at("Utilities.bas"));
    EXPECT_EQ(readBytes(folder / "Utilities1.bas"), "Attribute VB_Name = \"Utilities\"\r\n");
}
// A form carries every .frx its lines name, in each way a line can name one:
// quoted with an offset as the editor writes it, the form's own blob without
// an offset, without the quotes, and as a text too long for its line
// ($"..."), kept in the .frx. An own blob without an offset and an offset
// past the .frx's end are said as the folder opens; the form opens with the
// .frx it names all the same. (A line that names no file ("":0000) leaves
// the form without its binary part: FormFrxScript in tests/host.) The same
// .frx files go with it when the project is saved elsewhere, when the form
// is imported and exported, and, exported under another name, its own .frx
// takes that name.
TEST_F(SaveKeepsFiles, AFormCarriesTheFrxItsLinesNameInEveryForm) {
    const std::string blob("FRX\0\x01\xA4", 6);
    const struct {
        const char* what;
        std::vector<std::string> lines;   // the designer block's properties
        std::vector<std::string> frx;     // the files that go with the form
        std::string said;                 // what the folder's opening says, "" for nothing
        std::vector<std::string> copied;  // the files an export as Copy.frm writes
        // Written elsewhere, a .frx not named after the form's file takes the
        // file's name and this after it.
        std::vector<std::pair<std::string, std::string>> renamed = {};
    } cases[] = {
        {"quoted", {"   OleObjectBlob   =   \"frmCase.frx\":0000"}, {"frmCase.frx"}, "", {"Copy.frx"}},
        {"no offset",
         {"   OleObjectBlob   =   \"frmCase.frx\""},
         {"frmCase.frx"},
         "the property OleObjectBlob names \"frmCase.frx\" without an offset into it (line 3: 'OleObjectBlob   =   "
         "\"frmCase.frx\"')",
         {"Copy.frx"}},
        {"no quotes", {"   OleObjectBlob   =   frmCase.frx:0000"}, {"frmCase.frx"}, "", {"Copy.frx"}},
        {"long text",
         {"   Caption         =   $\"Texts.frx\":0000", "   OleObjectBlob   =   \"frmCase.frx\":0004"},
         {"Texts.frx", "frmCase.frx"},
         "",
         {"Copy.2.frx", "Copy.frx"},
         {{"Texts.frx", ".2.frx"}}},
        {"long text of its own .frx, a picture without quotes",
         {"   Caption         =   $\"frmCase.frx\":0000", "   Picture         =   Logo.frx:0000",
          "   OleObjectBlob   =   \"frmCase.frx\":0004"},
         {"frmCase.frx", "Logo.frx"},
         "",
         {"Copy.frx", "Copy.2.frx"},
         {{"Logo.frx", ".2.frx"}}},
        {"past the end",
         {"   OleObjectBlob   =   \"frmCase.frx\":FFFF"},
         {"frmCase.frx"},
         "the property OleObjectBlob names \"frmCase.frx\" at offset FFFF, past the end of its 6 bytes (line 3: "
         "'OleObjectBlob   =   \"frmCase.frx\":FFFF')",
         {"Copy.frx"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& dir : {folder, elsewhere, vbidetest::driveC() / "In", vbidetest::driveC() / "Out"}) {
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
        }
        std::string form = "VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} frmCase \r\n";
        for (const auto& line : c.lines) form += line + "\r\n";
        form += "End\r\nAttribute VB_Name = \"frmCase\"\r\nPrivate Sub UserForm_Click()\r\nEnd Sub\r\n";
        for (const auto& dir : {folder, vbidetest::driveC() / "In"}) {
            writeBytes(dir / "frmCase.frm", form);
            for (const char* name : {"frmCase.frx", "Texts.frx", "Logo.frx"}) writeBytes(dir / name, blob);
        }

        // Opened as a folder and saved into another.
        std::vector<FolderProblem> problems;
        auto p = open(&problems);
        ASSERT_EQ(problems.size(), c.said.empty() ? 0u : 1u);
        if (!c.said.empty()) {
            EXPECT_TRUE(problems[0].opened);
            EXPECT_EQ(problems[0].number, errInvalidFileFormat);
            EXPECT_EQ(problems[0].description, "Invalid file format: " + c.said);
        }
        saveProjectFolder(*p, elsewhere);
        std::set<std::string> saved{"frmCase.frm"};
        auto savedForm = form;
        for (auto name : c.frx) {
            for (const auto& [from, suffix] : c.renamed)
                if (name == from) {
                    for (auto at = savedForm.find(from); at != std::string::npos; at = savedForm.find(from))
                        savedForm.replace(at, from.size(), "frmCase" + suffix);
                    name = "frmCase" + suffix;
                }
            saved.insert(name);
            EXPECT_EQ(readBytes(elsewhere / name), blob) << name;
        }
        EXPECT_EQ(listing(elsewhere), saved);
        EXPECT_EQ(readBytes(elsewhere / "frmCase.frm"), savedForm);
        t.vbe()->VBProjects()->Remove(p);

        // Imported (Import File) and exported (Export File), under its name
        // and under another.
        const auto blank = t.machine().home() / "Blank";
        std::filesystem::create_directories(blank);
        auto project = openProjectFolder(*t.vbe(), blank);
        auto imported = project->VBComponents()->Import("C:\\In\\frmCase.frm");
        imported->Export("C:\\Out\\frmCase.frm");
        EXPECT_EQ(listing(vbidetest::driveC() / "Out"), saved);
        EXPECT_EQ(readBytes(vbidetest::driveC() / "Out" / "frmCase.frm"), savedForm);
        imported->Export("C:\\Out\\Copy.frm");
        for (const auto& name : c.copied) EXPECT_EQ(readBytes(vbidetest::driveC() / "Out" / name), blob) << name;
        const auto copy = readBytes(vbidetest::driveC() / "Out" / "Copy.frm");
        if (std::find(c.copied.begin(), c.copied.end(), "Copy.frx") != c.copied.end()) {
            EXPECT_EQ(copy.find("frmCase.frx"), std::string::npos) << copy;
        }
        t.vbe()->VBProjects()->Remove(project);
    }
}
// Found by the module-file fuzz program: a long text names the .frx of the
// form's file's name while the OleObjectBlob line names none it can read.
// That .frx is not the form's own, so a designer written afresh writes the
// same block on every export.
TEST_F(SaveKeepsFiles, ALongTextDoesNotMakeAnUnreadableBlobTheFormsOwn) {
    const std::string form =
        "VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} Form \r\n"
        "   Caption         =   $\"Form.frx\":0000\r\n   OleObjectBlob   =  Form.frx\":0002\r\nEnd\r\n"
        "Attribute VB_Name = \"Form\"\r\n";
    const auto in = vbidetest::driveC() / "In";
    std::filesystem::create_directories(in);
    writeBytes(in / "Form.frm", form);
    writeBytes(in / "Form.frx", "FRX");
    std::filesystem::create_directories(elsewhere / "first");
    std::filesystem::create_directories(elsewhere / "second");
    auto p = openProjectFolder(*t.vbe(), folder.parent_path() / "Elsewhere");
    auto first = p->VBComponents()->Import("C:\\In\\Form.frm");
    first->Designer()->markChanged();
    first->exportTo(elsewhere / "first" / "Form.frm");
    p->VBComponents()->Remove(first);
    auto second = p->VBComponents()->importFrom(elsewhere / "first" / "Form.frm");
    second->Designer()->markChanged();
    second->exportTo(elsewhere / "second" / "Form.frm");
    EXPECT_EQ(readBytes(elsewhere / "second" / "Form.frm"), readBytes(elsewhere / "first" / "Form.frm"));
}

// A caption kept in the .frx as a long text stays that reference when the
// designer is written anew (a control added): written as a quoted text it
// would become the caption "$"Form.frx":0000". A caption set since is text.
TEST_F(SaveKeepsFiles, ALongTextCaptionStaysItsFrxReferenceWhenTheDesignerIsWrittenAnew) {
    const std::string form =
        "VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} Form \r\n"
        "   Caption         =   $\"Form.frx\":0000\r\n   OleObjectBlob   =   \"Form.frx\":0004\r\n"
        "   Begin Forms.Label.1 lblNote \r\n      Caption         =   $\"Form.frx\":0002\r\n   End\r\nEnd\r\n"
        "Attribute VB_Name = \"Form\"\r\n";
    const auto in = vbidetest::driveC() / "In";
    std::filesystem::create_directories(in);
    writeBytes(in / "Form.frm", form);
    writeBytes(in / "Form.frx", "FRX-BLOB");
    std::filesystem::create_directories(elsewhere);
    auto p = openProjectFolder(*t.vbe(), folder.parent_path() / "Elsewhere");
    auto component = p->VBComponents()->Import("C:\\In\\Form.frm");
    component->Designer()->Controls()->Add("Forms.TextBox.1", "txtName");
    component->exportTo(elsewhere / "Form.frm");
    const std::string written = readBytes(elsewhere / "Form.frm");
    EXPECT_NE(written.find("   Caption         =   $\"Form.frx\":0000\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("      Caption         =   $\"Form.frx\":0002\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("txtName"), std::string::npos) << written;
}
}  // namespace

namespace {

// Exported beside a binary another component owns, a form's binary takes the
// next name after the file's: Odd's New.frx (which Odd names, though not
// after its own file) stays Odd's; the binary frmA names by a way goes along
// beside the export, and the project's own files are as they were.
TEST_F(SaveKeepsFiles, AnExportNeverReplacesAnotherComponentsBinary) {
    const std::string odd =
        "VERSION 5.00\r\nBegin VB.Form Odd \r\n   Icon            =   \"New.frx\":0000\r\nEnd\r\n"
        "Attribute VB_Name = \"Odd\"\r\n";
    const std::string form =
        "VERSION 5.00\r\nBegin VB.Form frmA \r\n   Icon            =   \"..\\res\\Tip.frx\":0000\r\n"
        "   Picture         =   \"New.bin\":0000\r\nEnd\r\nAttribute VB_Name = \"frmA\"\r\n";
    writeBytes(folder / "Odd.frm", odd);
    writeBytes(folder / "New.frx", "ODD");
    writeBytes(folder / "frmA.frm", form);
    writeBytes(folder / "New.bin", "PICTURE");
    writeBytes(folder.parent_path() / "res" / "Tip.frx", "TIP");
    auto p = open();
    p->VBComponents()->Item("frmA")->exportTo(folder / "New.frm");
    auto exported = form;
    exported.replace(exported.find("..\\res\\Tip.frx"), 14, "New.2.frx");
    EXPECT_EQ(readBytes(folder / "New.frm"), exported);
    EXPECT_EQ(readBytes(folder / "New.2.frx"), "TIP");
    EXPECT_EQ(readBytes(folder / "New.frx"), "ODD");
    // Its own New.bin, named after the file already, is written over with its bytes.
    EXPECT_EQ(readBytes(folder / "New.bin"), "PICTURE");
    EXPECT_EQ(readBytes(folder / "Odd.frm"), odd);
    EXPECT_EQ(readBytes(folder.parent_path() / "res" / "Tip.frx"), "TIP");
}

}  // namespace
