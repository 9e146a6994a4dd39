// Module files: import and export as the editor writes them.

#include "platform/vbide/ModuleFiles.h"

#include <gtest/gtest.h>

#include "platform/vb/Encoding.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/ProjectFolder.h"
#include "tests/platform/vbide/VbideTestSupport.h"
#include "tests/support/TestVbe.h"

using namespace vbide;
using vbidetest::driveC;
using vbidetest::errorOf;
using vbidetest::readBytes;
using vbidetest::writeBytes;

namespace {

const std::string kBas =
    "Attribute VB_Name = \"basTools\"\r\n"
    "Option Explicit\r\n"
    "\r\n"
    "' Says hello.\r\n"
    "Public Sub Hello()\r\n"
    "    Debug.Print \"caf\xe9\"\r\n"  // Windows-1252 e acute
    "End Sub\r\n";

const std::string kCls =
    "VERSION 1.0 CLASS\r\n"
    "BEGIN\r\n"
    "  MultiUse = -1  'True\r\n"
    "END\r\n"
    "Attribute VB_Name = \"clsItems\"\r\n"
    "Attribute VB_GlobalNameSpace = False\r\n"
    "Attribute VB_Creatable = False\r\n"
    "Attribute VB_PredeclaredId = False\r\n"
    "Attribute VB_Exposed = True\r\n"
    "Attribute VB_Description = \"A list of items.\"\r\n"
    "Option Explicit\r\n"
    "Private WithEvents mSource As clsSource\r\n"
    "Attribute mSource.VB_VarHelpID = -1\r\n"
    "Private mItems As Collection\r\n"
    "\r\n"
    "Public Property Get Item(ByVal Index As Variant) _\r\n"
    "        As Variant\r\n"
    "Attribute Item.VB_UserMemId = 0\r\n"
    "    Item = mItems(Index)\r\n"
    "End Property\r\n"
    "\r\n"
    "Public Function NewEnum() As IUnknown\r\n"
    "Attribute NewEnum.VB_UserMemId = -4\r\n"
    "Attribute NewEnum.VB_MemberFlags = \"40\"\r\n"
    "    Set NewEnum = mItems.[_NewEnum]\r\n"
    "End Function\r\n";

const std::string kFrm =
    "VERSION 5.00\r\n"
    "Begin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} frmAsk \r\n"
    "   Caption         =   \"Ask\"\r\n"
    "   ClientHeight    =   3015\r\n"
    "   ClientLeft      =   120\r\n"
    "   ClientTop       =   465\r\n"
    "   ClientWidth     =   4560\r\n"
    "   OleObjectBlob   =   \"frmAsk.frx\":0000\r\n"
    "   StartUpPosition =   1  'CenterOwner\r\n"
    "End\r\n"
    "Attribute VB_Name = \"frmAsk\"\r\n"
    "Attribute VB_GlobalNameSpace = False\r\n"
    "Attribute VB_Creatable = False\r\n"
    "Attribute VB_PredeclaredId = True\r\n"
    "Attribute VB_Exposed = False\r\n"
    "Private Sub UserForm_Click()\r\n"
    "End Sub\r\n";

class ModuleFiles : public ::testing::Test {
protected:
    qvtest::TestVbe t;
    std::shared_ptr<VBComponents> comps() { return t.project()->VBComponents(); }
};

TEST_F(ModuleFiles, ImportThenExportGivesBackTheSameBytes) {
    struct Case {
        const char* file;
        const std::string* bytes;
        vbext_ComponentType type;
        const char* name;
    };
    for (const auto& c : {Case{"basTools.bas", &kBas, vbext_ct_StdModule, "basTools"},
                          Case{"clsItems.cls", &kCls, vbext_ct_ClassModule, "clsItems"}}) {
        SCOPED_TRACE(c.file);
        writeBytes(driveC() / "in" / c.file, *c.bytes);
        auto comp = comps()->Import(std::string("C:\\in\\") + c.file);
        EXPECT_EQ(comp->Name(), c.name);
        EXPECT_EQ(comp->Type(), c.type);
        EXPECT_EQ(errorOf([&] { comp->Export(std::string("C:\\nowhere\\") + c.file); }), errPathNotFound);
        std::filesystem::create_directories(driveC() / "out");
        comp->Export(std::string("c:\\OUT\\") + c.file);
        EXPECT_EQ(readBytes(driveC() / "out" / c.file), *c.bytes);
    }
}

TEST_F(ModuleFiles, AttributeLinesAreNotCode) {
    writeBytes(driveC() / "clsItems.cls", kCls);
    auto code = comps()->Import("C:\\clsItems.cls")->CodeModule();
    EXPECT_EQ(code->CountOfLines(), 12);
    EXPECT_EQ(code->Lines(1, 2), "Option Explicit\r\nPrivate WithEvents mSource As clsSource");
    EXPECT_EQ(code->Lines(7, 2), "    Item = mItems(Index)\r\nEnd Property");
    for (const auto& line : code->lineVector()) EXPECT_EQ(line.rfind("Attribute", 0), std::string::npos) << line;
    // The .bas read as Windows-1252 is UTF-8 inside.
    writeBytes(driveC() / "basTools.bas", kBas);
    EXPECT_EQ(comps()->Import("C:\\basTools.bas")->CodeModule()->Lines(5, 1), "    Debug.Print \"caf\u00e9\"");
}

TEST_F(ModuleFiles, MemberAttributesFollowTheirMembersAfterEdits) {
    writeBytes(driveC() / "clsItems.cls", kCls);
    auto comp = comps()->Import("C:\\clsItems.cls");
    auto code = comp->CodeModule();
    code->InsertLines(1, "' Items, in order.\r\n");
    code->DeleteLines(code->ProcStartLine("NewEnum", 0), code->ProcCountLines("NewEnum", 0));
    comp->Export("C:\\edited.cls");
    auto out = vb::decodeText(readBytes(driveC() / "edited.cls"));
    EXPECT_NE(out.find("Private WithEvents mSource As clsSource\r\nAttribute mSource.VB_VarHelpID = -1\r\n"),
              std::string::npos);
    EXPECT_NE(out.find("        As Variant\r\nAttribute Item.VB_UserMemId = 0\r\n    Item ="), std::string::npos);
    EXPECT_EQ(out.find("NewEnum"), std::string::npos) << "the attributes of a deleted procedure go with it";
}

TEST_F(ModuleFiles, FormKeepsItsDesignerBlockAndBinaryPart) {
    writeBytes(driveC() / "in" / "frmAsk.frm", kFrm);
    writeBytes(driveC() / "in" / "frmAsk.frx", std::string("\x00\x01\xff binary", 10));
    auto comp = comps()->Import("C:\\in\\frmAsk.frm");
    EXPECT_EQ(comp->Type(), vbext_ct_MSForm);
    ASSERT_TRUE(comp->Designer());
    EXPECT_EQ(comp->Designer()->Caption(), "Ask");
    EXPECT_DOUBLE_EQ(comp->Designer()->Width(), 240);
    EXPECT_DOUBLE_EQ(comp->Designer()->Height(), 180);
    EXPECT_EQ(comp->CodeModule()->CountOfLines(), 2);

    comp->Export("C:\\frmAsk.frm");
    EXPECT_EQ(readBytes(driveC() / "frmAsk.frm"), kFrm);
    EXPECT_EQ(readBytes(driveC() / "frmAsk.frx"), std::string("\x00\x01\xff binary", 10));

    // Exported under another name, the binary part follows the file's name.
    comp->Export("C:\\Copy.frm");
    EXPECT_NE(readBytes(driveC() / "Copy.frm").find("OleObjectBlob   =   \"Copy.frx\":0000"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(driveC() / "Copy.frx"));

    // A form without its .frx cannot be read; the .frx is looked for where
    // its line names it, a way from the form's folder too.
    writeBytes(driveC() / "lone" / "frmAsk.frm", kFrm);
    EXPECT_EQ(errorOf([&] { comps()->Import("C:\\lone\\frmAsk.frm"); }), errFileNotFound);
    auto elsewhere = kFrm;
    elsewhere.replace(elsewhere.find("\"frmAsk.frx\""), 12, "\"..\\IN\\frmAsk.frx\"");
    writeBytes(driveC() / "lone" / "frmAsk.frm", elsewhere);
    auto found = comps()->Import("C:\\lone\\frmAsk.frm");
    found->Export("C:\\Found.frm");
    EXPECT_EQ(readBytes(driveC() / "Found.frx"), std::string("\x00\x01\xff binary", 10));
    comps()->Remove(found);
    // A name that leads to a folder is no binary part either.
    for (const char* name : {"\".\"", "\"sub\""}) {
        auto toFolder = kFrm;
        toFolder.replace(toFolder.find("\"frmAsk.frx\""), 12, name);
        std::filesystem::create_directories(driveC() / "lone" / "sub");
        writeBytes(driveC() / "lone" / "frmAsk.frm", toFolder);
        EXPECT_EQ(errorOf([&] { comps()->Import("C:\\lone\\frmAsk.frm"); }), errPathFileAccess) << name;
    }
}

// Written outside the folder it was read from, every .frx a form names
// follows the name of the file it is written to: its own (the one its
// OleObjectBlob names) first, a control's after it.
TEST_F(ModuleFiles, EveryFrxFollowsTheFilesNameWrittenElsewhere) {
    auto form = [](bool ownBlob) {
        return std::string(
                   "VERSION 5.00\r\n"
                   "Begin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} frmPic \r\n"
                   "   Caption         =   \"Pic\"\r\n"
                   "   Begin Forms.Image.1 imgLogo \r\n"
                   "      OleObjectBlob   =   \"logo.frx\":0000\r\n"
                   "   End\r\n") +
               (ownBlob ? "   OleObjectBlob   =   \"frmPic.frx\":0000\r\n" : "") +
               "End\r\nAttribute VB_Name = \"frmPic\"\r\n";
    };
    writeBytes(driveC() / "in" / "logo.frx", "LOGO");
    // Without a blob of its own the control's takes the file's name.
    writeBytes(driveC() / "in" / "frmPic.frm", form(false));
    auto comp = comps()->Import("C:\\in\\frmPic.frm");
    comp->Designer()->markChanged();
    comp->Export("C:\\frmPic.frm");
    EXPECT_FALSE(std::filesystem::exists(driveC() / "logo.frx"));
    EXPECT_NE(readBytes(driveC() / "frmPic.frm").find("\"frmPic.frx\":0000"), std::string::npos);
    EXPECT_EQ(readBytes(driveC() / "frmPic.frx"), "LOGO");
    comps()->Remove(comp);
    comps()->Remove(comps()->Import("C:\\frmPic.frm"));

    // With one, exported under another name, its own line takes the file's
    // name and the control's the next.
    writeBytes(driveC() / "in" / "frmPic.frm", form(true));
    writeBytes(driveC() / "in" / "frmPic.frx", "FRX");
    comp = comps()->Import("C:\\in\\frmPic.frm");
    comp->Export("C:\\Copy.frm");
    auto copy = form(true);
    copy.replace(copy.find("\"frmPic.frx\""), 12, "\"Copy.frx\"");
    copy.replace(copy.find("\"logo.frx\""), 10, "\"Copy.2.frx\"");
    EXPECT_EQ(readBytes(driveC() / "Copy.frm"), copy);
    EXPECT_EQ(readBytes(driveC() / "Copy.frx"), "FRX");
    EXPECT_EQ(readBytes(driveC() / "Copy.2.frx"), "LOGO");
    EXPECT_FALSE(std::filesystem::exists(driveC() / "logo.frx"));
}

// A changed form writes its numbers so that they read back as written; a
// number too big for a 32-bit quantity is taken as the biggest.
TEST_F(ModuleFiles, ChangedFormWritesItsNumbersAsTheyRead) {
    writeBytes(driveC() / "big.frm",
               "VERSION 5.00\r\nBegin VB.Form frmBig \r\n   ClientWidth     =   4.56055555555E+63\r\nEnd\r\n"
               "Attribute VB_Name = \"frmBig\"\r\n");
    std::string written[2];
    for (int pass = 0; pass < 2; ++pass) {
        auto comp = comps()->Import(pass == 0 ? "C:\\big.frm" : "C:\\out0.frm");
        comp->Designer()->markChanged();
        comp->Export("C:\\out" + std::to_string(pass) + ".frm");
        written[pass] = readBytes(driveC() / ("out" + std::to_string(pass) + ".frm"));
        comps()->Remove(comp);
    }
    EXPECT_NE(written[0].find("ClientWidth     =   2147483647\r\n"), std::string::npos) << written[0];
    EXPECT_EQ(written[1], written[0]);
}

TEST_F(ModuleFiles, NewComponentsExportAsTheEditorWritesThem) {
    auto cls = comps()->Add(vbext_ct_ClassModule);
    cls->CodeModule()->AddFromString("Public Name As String");
    cls->Export("C:\\Class1.cls");
    EXPECT_EQ(readBytes(driveC() / "Class1.cls"),
              "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
              "Attribute VB_Name = \"Class1\"\r\nAttribute VB_GlobalNameSpace = False\r\n"
              "Attribute VB_Creatable = False\r\nAttribute VB_PredeclaredId = False\r\n"
              "Attribute VB_Exposed = False\r\nPublic Name As String\r\n");

    auto form = comps()->Add(vbext_ct_MSForm);
    form->Designer()->Caption("Pick one");
    auto button = form->Designer()->Controls()->Add("Forms.CommandButton.1");
    button->Left(12);
    button->Top(6.5);
    form->Export("C:\\UserForm1.frm");
    EXPECT_EQ(readBytes(driveC() / "UserForm1.frm"),
              "VERSION 5.00\r\n"
              "Begin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} UserForm1 \r\n"
              "   Caption         =   \"Pick one\"\r\n"
              "   ClientHeight    =   3015\r\n"
              "   ClientLeft      =   120\r\n"
              "   ClientTop       =   465\r\n"
              "   ClientWidth     =   4560\r\n"
              "   StartUpPosition =   1  'CenterOwner\r\n"
              "   Begin Forms.CommandButton.1 CommandButton1 \r\n"
              "      Caption         =   \"CommandButton1\"\r\n"
              "      Height          =   24\r\n"
              "      Left            =   12\r\n"
              "      Top             =   6.5\r\n"
              "      Width           =   72\r\n"
              "   End\r\n"
              "End\r\n"
              "Attribute VB_Name = \"UserForm1\"\r\nAttribute VB_GlobalNameSpace = False\r\n"
              "Attribute VB_Creatable = False\r\nAttribute VB_PredeclaredId = True\r\n"
              "Attribute VB_Exposed = False\r\n");

    // ... and read back, the form has its control again.
    comps()->Remove(form);
    auto again = comps()->Import("C:\\UserForm1.frm");
    ASSERT_EQ(again->Designer()->Controls()->Count(), 1);
    EXPECT_EQ(again->Designer()->Controls()->Item(0L)->Name(), "CommandButton1");
    EXPECT_DOUBLE_EQ(again->Designer()->Controls()->Item("commandbutton1")->Top(), 6.5);
}

TEST_F(ModuleFiles, ImportNamesAndTypes) {
    struct Case {
        const char* text;
        const char* name;
        vbext_ComponentType type;
    };
    const Case cases[] = {
        {"Attribute VB_Name = \"Module1\"\r\nSub A()\r\nEnd Sub\r\n", "Module11",
         vbext_ct_StdModule},                                   // taken: "1" added
        {"Sub A()\nEnd Sub\n", "Module2", vbext_ct_StdModule},  // no name: the next default one
        {"VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"Thing\"\r\n", "Thing",
         vbext_ct_ClassModule},
        {"VERSION 5.00\r\nBegin VB.Form frmOld \r\n   Caption = \"Old\"\r\nEnd\r\nAttribute VB_Name = \"frmOld\"\r\n",
         "frmOld", vbext_ct_VBForm},
    };
    comps()->Add(vbext_ct_StdModule);  // Module1
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(driveC() / "x.txt", c.text);
        auto comp = comps()->Import("C:\\x.txt");
        EXPECT_EQ(comp->Name(), c.name);
        EXPECT_EQ(comp->Type(), c.type);
    }
    writeBytes(driveC() / "bad.cls", "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\n");
    EXPECT_EQ(errorOf([&] { comps()->Import("C:\\bad.cls"); }), errInvalidFileFormat);
    EXPECT_EQ(errorOf([&] { comps()->Import("C:\\missing.bas"); }), errFileNotFound);
}

// The form's name stands after the class id on the Begin line, whatever
// blanks separate them; a Begin line that names no form gets the
// component's name there, and the file then reads back as written.
TEST_F(ModuleFiles, FormBeginLineKeepsItsClassWhenNamed) {
    struct Case {
        const char* beginLine;
        const char* exported;
        vbext_ComponentType type;
    };
    const Case cases[] = {
        {"Begin VB.Form", "Begin VB.Form frmOld", vbext_ct_VBForm},
        {"Begin VB.Form ", "Begin VB.Form frmOld", vbext_ct_VBForm},
        {"Begin VB.Form\tfrmOld ", "Begin VB.Form\tfrmOld ", vbext_ct_VBForm},
        {"Begin VB.MDIForm\tfrmNew", "Begin VB.MDIForm\tfrmOld", vbext_ct_VBMDIForm},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beginLine);
        auto file = [](const std::string& begin) {
            return "VERSION 5.00\r\n" + begin + "\r\n   Caption = \"Old\"\r\nEnd\r\nAttribute VB_Name = \"frmOld\"\r\n";
        };
        writeBytes(driveC() / "in.frm", file(c.beginLine));
        auto comp = comps()->Import("C:\\in.frm");
        EXPECT_EQ(comp->Type(), c.type);
        comp->Export("C:\\out.frm");
        EXPECT_EQ(readBytes(driveC() / "out.frm"), file(c.exported));
        comps()->Remove(comp);

        auto again = comps()->Import("C:\\out.frm");
        again->Export("C:\\again.frm");
        EXPECT_EQ(readBytes(driveC() / "again.frm"), file(c.exported));
        comps()->Remove(again);
    }
}

// A designer block is read by recursion: a form nests its frames and pages a
// few levels, and one nested deeper than 64 levels is refused as a file of
// an invalid format, also when it nests twenty thousand (which would run the
// reader out of stack); the other files of its project still open.
TEST_F(ModuleFiles, DesignerBlocksNestedTooDeepAreRefused) {
    auto form = [](int levels) {
        std::string text = "VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} frmDeep \r\n";
        for (int i = 1; i < levels; ++i) text += "Begin Forms.Frame.1 Frame" + std::to_string(i) + " \r\n";
        for (int i = 1; i < levels; ++i) text += "End\r\n";
        return text + "End\r\nAttribute VB_Name = \"frmDeep\"\r\n";
    };
    writeBytes(driveC() / "ok.frm", form(64));
    auto comp = comps()->Import("C:\\ok.frm");
    EXPECT_EQ(comp->Designer()->Controls()->Count(), 63);
    comp->Designer()->markChanged();
    comp->Export("C:\\ok2.frm");
    EXPECT_EQ(comps()->Import("C:\\ok2.frm")->Designer()->Controls()->Count(), 63);
    for (int levels : {65, 20000}) {
        SCOPED_TRACE(levels);
        writeBytes(driveC() / "deep.frm", form(levels));
        try {
            comps()->Import("C:\\deep.frm");
            ADD_FAILURE() << "imported";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), errInvalidFileFormat);
            EXPECT_EQ(e.Description(), "Invalid file format: nested more than 64 levels deep");
        }
        EXPECT_EQ(errorOf([&] { parseModuleText(form(levels)); }), errInvalidFileFormat);
        // The reader of a block by itself, too.
        auto lines = splitModuleLines(form(levels));
        lines.erase(lines.begin());
        std::size_t pos = 0;
        EXPECT_EQ(errorOf([&] { parseDesignerBlock(lines, pos); }), errInvalidFileFormat);
    }
    writeBytes(driveC() / "project" / "basMain.bas", "Attribute VB_Name = \"basMain\"\r\n");
    writeBytes(driveC() / "project" / "frmDeep.frm", form(20000));
    std::vector<FolderProblem> problems;
    auto p = openProjectFolder(*t.vbe(), driveC() / "project", "", &problems);
    EXPECT_EQ(p->VBComponents()->Count(), 1);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_FALSE(problems[0].opened);
    EXPECT_NE(problems[0].message().find("not opened: error 321: Invalid file format: nested more than 64 levels deep"),
              std::string::npos)
        << problems[0].message();
}

// Lines a damaged layout leaves between a form's designer block and its
// attributes refuse the file, naming the form as its attribute (else its
// Begin line) does; blank lines there and a form without attributes read.
TEST(ModuleText, AFormsAttributesFollowItsDesignerBlock) {
    const std::string begin = "VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} frmForm20 \r\n";
    const struct {
        std::string after;  // the lines after the designer block's End
        const char* refused;
    } cases[] = {
        {"End\r\nEnd\r\nAttribute VB_Name = \"frmTwenty\"\r\n",
         "the form frmTwenty is followed by a line of no block "
         "(line 4: 'End')"},
        {"End\r\n", "the form frmForm20 is followed by a line of no block (line 4: 'End')"},
        {"   Caption = \"x\"\r\nAttribute VB_Name = \"frmForm20\"\r\n", "(line 4: 'Caption = \"x\"')"},
        {"Attribute VB_Name = \"frmForm20\"\r\nSub A()\r\nEnd\r\nEnd Sub\r\n", nullptr},
        {"\r\nAttribute VB_Name = \"frmForm20\"\r\n", nullptr},
        {"Sub A()\r\nEnd Sub\r\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        std::string message;
        const long error = errorOf([&] { parseModuleText(begin + "End\r\n" + c.after); }, &message);
        if (!c.refused) {
            EXPECT_EQ(error, 0) << message;
            continue;
        }
        EXPECT_EQ(error, errInvalidFileFormat);
        EXPECT_NE(message.find(c.refused), std::string::npos) << message;
    }
}

TEST(ModuleText, LineEndsAndFinalLine) {
    struct Case {
        const char* text;
        std::vector<std::string> code;
        bool finalNewline;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}, true},
        {"a\nb", {"a", "b"}, false},
        {"a\rb\r\n\r\n", {"a", "b", ""}, true},
        {"", {}, true},
    };
    for (const auto& c : cases) {
        bool finalNewline = false;
        EXPECT_EQ(splitModuleLines(c.text, &finalNewline), c.code) << c.text;
        EXPECT_EQ(finalNewline, c.finalNewline) << c.text;
    }
}

}  // namespace
