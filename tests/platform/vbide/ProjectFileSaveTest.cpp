// The project file (.vbp) a save writes: the user's file as it was when the
// project did not change, and otherwise the user's lines in their order,
// encoding and line ends with only the lines a change calls for written
// again, a new line beside the last one of its kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/vbide/ProjectFolder.h"
#include "platform/vbide/VBE.h"
#include "platform/win/Registry.h"
#include "tests/platform/vbide/VbideTestSupport.h"
#include "tests/support/TestVbe.h"

using namespace vbide;
using vbidetest::readBytes;
using vbidetest::writeBytes;

namespace {

// A project file as the editor writes one: its references, an ActiveX
// control, the components in the order they were added, the settings, and
// a section of its own after them.
const std::vector<std::string> kProjectLines = {
    "Type=Exe",
    "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#..\\..\\..\\..\\Windows\\SysWOW64\\stdole2.tlb#OLE "
    "Automation",
    "Reference=*\\G{420B2830-E718-11CF-893D-00A0C9054228}#1.0#0#..\\..\\..\\..\\Windows\\SysWOW64\\scrrun.dll#"
    "Microsoft Scripting Runtime",
    "Object={831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0; MSCOMCTL.OCX",
    "Form=frmMain.frm",
    "Module=basMain; basMain.bas",
    "Class=clsOrder; clsOrder.cls",
    "Module=basText; basText.bas",
    "IconForm=\"frmMain\"",
    "Startup=\"Sub Main\"",
    "HelpFile=\"\"",
    "Title=\"Orders\"",
    "ExeName32=\"Orders.exe\"",
    "Command32=\"\"",
    "Name=\"Orders\"",
    "HelpContextID=\"0\"",
    "CompatibleMode=\"0\"",
    "MajorVer=1",
    "MinorVer=0",
    "RevisionVer=0",
    "AutoIncrementVer=0",
    "ServerSupportFiles=0",
    "VersionCompanyName=\"Soci\xC3\xA9t\xC3\xA9 Orders\"",
    "VersionCompatible32=\"1\"",
    "CompilationType=0",
    "OptimizationType=0",
    "FavorPentiumPro(tm)=0",
    "CodeViewDebugInfo=0",
    "NoAliasing=0",
    "BoundsCheck=0",
    "OverflowCheck=0",
    "FlPointCheck=0",
    "FDIVCheck=0",
    "UnroundedFP=0",
    "StartMode=0",
    "Unattended=0",
    "Retained=0",
    "ThreadPerObject=0",
    "MaxNumberOfThreads=1",
    "",
    "[MS Transaction Server]",
    "AutoRefresh=1",
};

const std::vector<std::pair<std::string, std::string>> kModules = {
    {"basMain.bas", "Attribute VB_Name = \"basMain\"\r\nOption Explicit\r\nSub Main()\r\nEnd Sub\r\n"},
    {"basText.bas", "Attribute VB_Name = \"basText\"\r\nOption Explicit\r\n"},
    {"clsOrder.cls",
     "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"clsOrder\"\r\n"
     "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = True\r\n"
     "Attribute VB_PredeclaredId = False\r\nAttribute VB_Exposed = False\r\nOption Explicit\r\n"},
    {"frmMain.frm",
     "VERSION 5.00\r\nBegin VB.Form frmMain \r\n   Caption         =   \"Orders\"\r\n   ClientHeight    =   3195\r\n"
     "End\r\nAttribute VB_Name = \"frmMain\"\r\nAttribute VB_GlobalNameSpace = False\r\n"
     "Attribute VB_Creatable = False\r\nAttribute VB_PredeclaredId = True\r\nAttribute VB_Exposed = False\r\n"
     "Option Explicit\r\n"},
};

// How the file holds its lines.
struct FileForm {
    const char* name;
    const char* lineEnd;
    bool byteOrderMark;  // UTF-8 with a byte-order mark; else Windows-1252
    bool finalNewline;
};

const FileForm kForms[] = {
    {"Windows1252Crlf", "\r\n", false, true},
    {"Windows1252Lf", "\n", false, true},
    {"Utf8WithBomCr", "\r", true, true},
    {"NoLastLineEnd", "\r\n", false, false},
};

std::string bytesOf(const std::vector<std::string>& lines, const FileForm& form) {
    std::string out = form.byteOrderMark ? "\xEF\xBB\xBF" : "";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (!form.byteOrderMark)
            for (std::size_t at; (at = line.find("\xC3\xA9")) != std::string::npos;) line.replace(at, 2, "\xE9");
        out += line;
        if (i + 1 < lines.size() || form.finalNewline) out += form.lineEnd;
    }
    return out;
}

std::shared_ptr<Reference> referenceNamed(VBProject& p, const std::string& name) {
    for (const auto& r : *p.References())
        if (r->Name() == name) return r;
    return nullptr;
}

// A change to the project and the project file's lines it calls for.
struct Change {
    const char* name;
    std::function<void(VBProject&)> make;
    std::function<void(std::vector<std::string>&)> expect;
};

void insertAfter(std::vector<std::string>& lines, const std::string& line, const std::string& added) {
    lines.insert(std::find(lines.begin(), lines.end(), line) + 1, added);
}
void replaceLine(std::vector<std::string>& lines, const std::string& line, const std::string& by) {
    *std::find(lines.begin(), lines.end(), line) = by;
}
void removeLine(std::vector<std::string>& lines, const std::string& line) {
    lines.erase(std::find(lines.begin(), lines.end(), line));
}

const std::vector<Change>& changes() {
    static const std::vector<Change> list = {
        {"Nothing", [](VBProject&) {}, [](std::vector<std::string>&) {}},
        {"ModuleAdded", [](VBProject& p) { p.VBComponents()->Add(vbext_ct_StdModule); },
         [](auto& l) { insertAfter(l, "Module=basText; basText.bas", "Module=Module1; Module1.bas"); }},
        {"ClassAdded", [](VBProject& p) { p.VBComponents()->Add(vbext_ct_ClassModule); },
         [](auto& l) { insertAfter(l, "Class=clsOrder; clsOrder.cls", "Class=Class1; Class1.cls"); }},
        {"FormAdded", [](VBProject& p) { p.VBComponents()->Add(vbext_ct_MSForm); },
         [](auto& l) {
             insertAfter(l, "Form=frmMain.frm", "Form=UserForm1.frm");
             // A UserForm brings its library, as the editor adds it.
             insertAfter(l, kProjectLines[2],
                         "Reference=*\\G{0D452EE1-E08F-101A-852E-02608C4D0BB4}#2.0#0#C:\\Windows\\System32\\FM20.DLL#"
                         "Microsoft Forms 2.0 Object Library");
         }},
        {"ModuleRemoved", [](VBProject& p) { p.VBComponents()->Remove(p.VBComponents()->Item("basText")); },
         [](auto& l) { removeLine(l, "Module=basText; basText.bas"); }},
        {"ModuleRenamed", [](VBProject& p) { p.VBComponents()->Item("basMain")->Name("basStart"); },
         [](auto& l) { replaceLine(l, "Module=basMain; basMain.bas", "Module=basStart; basMain.bas"); }},
        // A renamed component keeps its file (a form's line names no name);
        // the line naming the form whose icon the project takes follows it.
        {"FormRenamed", [](VBProject& p) { p.VBComponents()->Item("frmMain")->Name("frmStart"); },
         [](auto& l) { replaceLine(l, "IconForm=\"frmMain\"", "IconForm=\"frmStart\""); }},
        {"ReferenceAdded",
         [](VBProject& p) { p.References()->AddFromGuid("{00025E01-0000-0000-C000-000000000046}", 5, 0); },
         [](auto& l) {
             insertAfter(l, kProjectLines[2],
                         "Reference=*\\G{00025E01-0000-0000-C000-000000000046}#5.0#0#C:\\Program Files\\Common "
                         "Files\\DAO\\DAO360.DLL#Microsoft DAO 3.6 Object Library");
         }},
        {"ReferenceRemoved", [](VBProject& p) { p.References()->Remove(referenceNamed(p, "Scripting")); },
         [](auto& l) { removeLine(l, kProjectLines[2]); }},
        {"ProjectRenamed", [](VBProject& p) { p.Name("Shop"); },
         [](auto& l) { replaceLine(l, "Name=\"Orders\"", "Name=\"Shop\""); }},
    };
    return list;
}

struct Shape {
    std::string name;
    std::set<std::string> references, components;
    bool operator==(const Shape&) const = default;
};
Shape shapeOf(VBProject& p) {
    Shape s{p.Name(), {}, {}};
    for (const auto& r : *p.References()) s.references.insert(r->Guid());
    for (const auto& c : *p.VBComponents()) s.components.insert(c->Name());
    return s;
}

TEST(ProjectFileSave, KeepsTheUsersFileAndChangesOnlyTheLinesAChangeCallsFor) {
    qvtest::TestVbe t;
    int n = 0;
    for (const auto& form : kForms) {
        for (const auto& change : changes()) {
            SCOPED_TRACE(std::string(form.name) + " " + change.name);
            const auto folder = t.machine().home() / std::to_string(++n) / "Orders";
            writeBytes(folder / "Orders.vbp", bytesOf(kProjectLines, form));
            for (const auto& [file, bytes] : kModules) writeBytes(folder / file, bytes);
            auto p = openProjectFolder(*t.vbe(), folder);
            change.make(*p);
            auto lines = kProjectLines;
            change.expect(lines);
            const auto expected = bytesOf(lines, form);
            // Saved where it came from, twice: the second save starts from
            // the file the first wrote.
            for (int save = 1; save <= 2; ++save) {
                saveProjectFolder(*p, folder);
                EXPECT_EQ(readBytes(folder / "Orders.vbp"), expected) << "save " << save;
            }
            // And to another folder.
            const auto other = folder.parent_path() / "Copy";
            std::filesystem::create_directories(other);
            saveProjectFolder(*p, other);
            EXPECT_EQ(readBytes(other / "Orders.vbp"), expected);
            // Opened again, it is the same project.
            const auto shape = shapeOf(*p);
            t.vbe()->VBProjects()->Remove(p);
            auto again = openProjectFolder(*t.vbe(), other);
            EXPECT_EQ(shapeOf(*again).components, shape.components);
            EXPECT_EQ(shapeOf(*again).references, shape.references);
            EXPECT_EQ(again->Name(), shape.name);
            t.vbe()->VBProjects()->Remove(again);
        }
    }
}

// Keys of a section belong to whoever wrote the section: a Name there names
// no project, and a project without a Name line of its own keeps the name its
// folder gives it; saved to a folder that gives another, its Name line is
// added at the end of the project's own lines, before the sections.
TEST(ProjectFileSave, ASectionsKeysAreNotTheProjects) {
    qvtest::TestVbe t;
    const std::string file =
        "Type=Exe\r\nModule=basMain; basMain.bas\r\n\r\n[Add-in Settings]\r\nName=\"Other\"\r\nModule=x; x.bas\r\n";
    const auto folder = t.machine().home() / "Orders";
    writeBytes(folder / "Orders.vbp", file);
    writeBytes(folder / "basMain.bas", kModules[0].second);
    auto p = openProjectFolder(*t.vbe(), folder);
    EXPECT_EQ(p->Name(), "Orders");
    EXPECT_EQ(p->unopenedModules().size(), 0u);
    saveProjectFolder(*p, folder);
    EXPECT_EQ(readBytes(folder / "Orders.vbp"), file);
    const auto other = t.machine().home() / "Copy";
    std::filesystem::create_directories(other);
    saveProjectFolder(*p, other);
    EXPECT_EQ(
        readBytes(other / "Orders.vbp"),
        "Type=Exe\r\nModule=basMain; basMain.bas\r\nName=\"Orders\"\r\n\r\n[Add-in Settings]\r\nName=\"Other\"\r\n"
        "Module=x; x.bas\r\n");
    t.vbe()->VBProjects()->Remove(p);
    EXPECT_EQ(openProjectFolder(*t.vbe(), other)->Name(), "Orders");
}

// A character the project file's encoding cannot hold is never written as
// '?': the save fails naming it and the file, and the file stays as it was.
// A module that could not be saved either is named in the same error.
TEST(ProjectFileSave, ACharacterTheFileCannotHoldFailsTheSaveAndKeepsTheFile) {
    qvtest::TestVbe t;
    const auto folder = t.machine().home() / "Orders";
    const auto before = bytesOf(kProjectLines, kForms[0]);
    writeBytes(folder / "Orders.vbp", before);
    for (const auto& [file, bytes] : kModules) writeBytes(folder / file, bytes);
    auto p = openProjectFolder(*t.vbe(), folder);
    const std::string guid = "{11111111-2222-3333-4444-555555555555}";
    win::registry().setValue("HKEY_CLASSES_ROOT\\TypeLib\\" + guid + "\\1.0", "",
                             win::RegValue::sz("\xCE\x92\xCE\xB9\xCE\xB2\xCE\xBB\xCE\xAF\xCE\xBF Orders"));
    win::registry().setValue("HKEY_CLASSES_ROOT\\TypeLib\\" + guid + "\\1.0\\0\\win32", "",
                             win::RegValue::sz("C:\\Libs\\Orders.tlb"));
    p->References()->AddFromGuid(guid, 1, 0);
    p->VBComponents()->Item("basText")->CodeModule()->InsertLines(2, "' \xE4\xB8\xAD");
    std::string failed;
    EXPECT_EQ(qvtest::errorOf([&] { saveProjectFolder(*p, folder); }, &failed), errInvalidCall);
    for (const char* named : {"\"\xCE\x92\"", "Orders.vbp", "\"\xE4\xB8\xAD\"", "basText", "Windows-1252"})
        EXPECT_NE(failed.find(named), std::string::npos) << named << " in " << failed;
    EXPECT_EQ(readBytes(folder / "Orders.vbp"), before);
    EXPECT_FALSE(p->Saved());
}

// A save's plan is a value made before anything is put in place: each file
// written, replaced, removed or left (with the module it is for), each
// question Windows is to ask, and the project file's lines. Made, it changes
// no file; carried out by the save, the folder is what it said.
TEST(ProjectFileSave, TheSavesPlanSaysWhatTheSaveDoes) {
    qvtest::TestVbe t;
    const auto folder = t.machine().home() / "Orders";
    writeBytes(folder / "Orders.vbp", bytesOf(kProjectLines, kForms[0]));
    for (const auto& [file, bytes] : kModules) writeBytes(folder / file, bytes);
    auto p = openProjectFolder(*t.vbe(), folder);
    p->VBComponents()->Item("basText")->Name("basNotes");
    const auto plan = planProjectSave(*p, folder);
    using Act = SavePlan::Act;
    auto act = [&](const SavePlan& of, const std::string& file) {
        const auto* step = of.stepFor(file);
        return step ? std::optional<Act>(step->act) : std::nullopt;
    };
    // Renamed, it keeps its file; nothing goes.
    EXPECT_EQ(act(plan, "basText.bas"), Act::Replace);
    ASSERT_TRUE(plan.stepFor("basText.bas"));
    EXPECT_EQ(plan.stepFor("basText.bas")->module, "basNotes");
    EXPECT_EQ(act(plan, "basNotes.bas"), std::nullopt);
    for (const auto& step : plan.steps) EXPECT_NE(step.act, Act::Remove) << step.file;
    for (const char* unchanged : {"basMain.bas", "clsOrder.cls", "frmMain.frm"})
        EXPECT_EQ(act(plan, unchanged), Act::Leave) << unchanged;
    EXPECT_EQ(act(plan, "Orders.vbp"), Act::Replace);
    auto lines = kProjectLines;
    replaceLine(lines, "Module=basText; basText.bas", "Module=basNotes; basText.bas");
    EXPECT_EQ(plan.projectFileLines, lines);
    EXPECT_TRUE(plan.questions.empty());
    EXPECT_TRUE(plan.failures.empty());
    // Nothing is put in place by making it.
    EXPECT_EQ(readBytes(folder / "basText.bas"), kModules[1].second);
    // Its file written over by the user since: it goes to a file of its new
    // name beside it, asking nothing, and the save says so.
    writeBytes(folder / "basText.bas", "the user's");
    const auto beside = planProjectSave(*p, folder);
    EXPECT_EQ(act(beside, "basNotes.bas"), Act::Write);
    EXPECT_EQ(act(beside, "basText.bas"), std::nullopt);
    EXPECT_TRUE(beside.questions.empty());
    ASSERT_EQ(beside.notes.size(), 1u);
    EXPECT_NE(beside.notes[0].find("basNotes is saved to"), std::string::npos) << beside.notes[0];
    writeBytes(folder / "basText.bas", kModules[1].second);
    // Carried out.
    EXPECT_TRUE(saveProjectFolder(*p, folder).empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "basNotes.bas"));
    EXPECT_EQ(readBytes(folder / "basText.bas").rfind("Attribute VB_Name = \"basNotes\"", 0), 0u);
    // Saved again: every file is left as it is.
    for (const auto& step : planProjectSave(*p, folder).steps) EXPECT_EQ(step.act, Act::Leave) << step.file;
}

}  // namespace
