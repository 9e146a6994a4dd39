// Projects and components: default names, renaming rules, removal, Properties,
// protection.

#include <gtest/gtest.h>

#include "platform/vbide/VBE.h"
#include "tests/platform/vbide/VbideTestSupport.h"
#include "tests/support/TestVbe.h"

using namespace vbide;
using vbidetest::errorOf;

namespace {

TEST(Components, AddGivesTheNextFreeDefaultName) {
    auto t = qvtest::TestVbe().withStdModule("Module2", "").withClassModule("class1", "");
    auto comps = t.project()->VBComponents();
    struct Case {
        vbext_ComponentType type;
        const char* name;
    };
    for (auto c : {Case{vbext_ct_StdModule, "Module1"}, Case{vbext_ct_StdModule, "Module3"},
                   Case{vbext_ct_ClassModule, "Class2"}, Case{vbext_ct_MSForm, "UserForm1"}}) {
        auto added = comps->Add(c.type);
        EXPECT_EQ(added->Name(), c.name);
        EXPECT_EQ(added->Type(), c.type);
        EXPECT_EQ(added->CodeModule()->CountOfLines(), 0);
    }
    EXPECT_EQ(comps->Count(), 6);
    EXPECT_EQ(errorOf([&] { comps->Add(vbext_ct_Document); }), errInvalidCall);
    // The first UserForm brings in the forms library.
    EXPECT_EQ(t.project()->References()->Item("MSForms")->Name(), "MSForms");
    // Items by index and by name without regard to case; iteration in project order.
    EXPECT_EQ(comps->Item(1)->Name(), "Module2");
    EXPECT_EQ(comps->Item("MODULE3")->Name(), "Module3");
    EXPECT_EQ(errorOf([&] { comps->Item(7); }), errSubscript);
    EXPECT_EQ(errorOf([&] { comps->Item("Nope"); }), errSubscript);
    std::vector<std::string> names;
    for (const auto& c : *comps) names.push_back(c->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Module2", "class1", "Module1", "Module3", "Class2", "UserForm1"}));
}

// A host's document modules come first, under the host's names (Access
// keeps a form's blanks); a class of that name, the document's code exported
// and read back, becomes the document with its code.
TEST(Components, HostDocumentsComeFirstAndTakeTheirExportedCode) {
    auto t = qvtest::TestVbe()
                 .withStdModule("basMain", "Sub Main()\r\nEnd Sub", false)
                 .withClassModule("ThisWorkbook", "Private Sub Workbook_Open()\r\nEnd Sub", false);
    auto comps = t.project()->components();
    comps->addDocument("ThisWorkbook", "' not used: the exported code wins");
    comps->addDocument("Sheet1");
    comps->addDocument("Form_Order Details", "Option Compare Database");
    std::vector<std::string> seen;
    for (const auto& c : *comps) seen.push_back(c->Name() + " " + std::to_string(static_cast<long>(c->Type())));
    EXPECT_EQ(seen,
              (std::vector<std::string>{"ThisWorkbook 100", "Sheet1 100", "Form_Order Details 100", "basMain 1"}));
    EXPECT_EQ(comps->Item("ThisWorkbook")->CodeModule()->Lines(1, 2), "Private Sub Workbook_Open()\r\nEnd Sub");
    EXPECT_EQ(comps->Item("Form_Order Details")->CodeModule()->Lines(1, 1), "Option Compare Database");
    // A name taken by a module that is no class, or by the project: refused, nothing lost.
    EXPECT_EQ(errorOf([&] { comps->addDocument("basMain"); }), errNameConflict);
    EXPECT_EQ(errorOf([&] { comps->addDocument(t.project()->Name()); }), errNameConflict);
    EXPECT_EQ(errorOf([&] { comps->addDocument(""); }), errInvalidPropertyValue);
    EXPECT_EQ(comps->Count(), 4);
    EXPECT_EQ(errorOf([&] { comps->Remove(comps->Item("Sheet1")); }), errInvalidCall);
}

TEST(Components, NewModulesGetWhatTheEditorWritesIntoThem) {
    auto t = qvtest::TestVbe().hostedIn("Access");
    t.vbe()->setRequireVariableDeclaration(true);
    auto m = t.project()->VBComponents()->Add(vbext_ct_StdModule);
    EXPECT_EQ(m->CodeModule()->text(), "Option Compare Database\r\nOption Explicit");
}

TEST(Components, RenamingChecksTheName) {
    auto t = qvtest::TestVbe().named("Orders").withStdModule("basMain", "").withClassModule("clsOrder", "");
    auto order = t.project()->VBComponents()->Item("clsOrder");
    struct Case {
        const char* name;
        long error;
    };
    const Case cases[] = {
        {"clsOrder2", 0},
        {"CLSORDER2", 0},  // another letter case of its own name
        {"basmain", errNameConflict},
        {"orders", errNameConflict},  // the project's name
        {"VBA", errNameConflict},     // a referenced library
        {"2nd", errInvalidPropertyValue},
        {"my class", errInvalidPropertyValue},
        {"Sub", errInvalidPropertyValue},
        // Every reserved word of the language, and only those.
        {"open", errInvalidPropertyValue},
        {"Close", errInvalidPropertyValue},
        {"Int", errInvalidPropertyValue},
        {"LBound", errInvalidPropertyValue},
        {"Decimal", errInvalidPropertyValue},
        {"Step", 0},
        {"Time", 0},
        {"Error", 0},  // a name VBA takes, though a statement's keyword
        {"", errInvalidPropertyValue},
        {"A234567890123456789012345678901", 0},  // 31 characters
        {"A2345678901234567890123456789012", errInvalidPropertyValue},
        {"\u00c9t\u00e9", 0},  // accented letters are letters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto before = order->Name();
        EXPECT_EQ(errorOf([&] { order->Name(c.name); }), c.error);
        EXPECT_EQ(order->Name(), c.error ? before : std::string(c.name));
    }
    // Properties("Name") renames the same way.
    auto prop = order->Properties()->Item("name");
    EXPECT_EQ(errorOf([&] { prop->Value(vb::Variant("basMain")); }), errNameConflict);
    prop->Value(vb::Variant("clsOrder"));
    EXPECT_EQ(vb::CStr(prop->Value()), "clsOrder");
    EXPECT_EQ(order->Name(), "clsOrder");
    EXPECT_EQ(errorOf([&] { order->Properties()->Item("Caption"); }), errInvalidCall);
}

// As when the user inserts one, a component made by VBComponents.Add is the
// one selected in the Project window afterwards (a UserForm, a module, a class).
TEST(Components, AddSelectsTheNewComponent) {
    auto t = qvtest::TestVbe().withStdModule("Module1", "");
    auto vbe = t.vbe();
    for (const auto type : {vbext_ct_MSForm, vbext_ct_StdModule, vbext_ct_ClassModule}) {
        SCOPED_TRACE(static_cast<int>(type));
        auto made = t.project()->VBComponents()->Add(type);
        EXPECT_EQ(vbe->SelectedVBComponent(), made);
        EXPECT_EQ(vbe->ActiveVBProject(), t.project());
    }
}

TEST(Components, RemoveTakesTheComponentAndItsWindows) {
    auto t = qvtest::TestVbe().withDocumentModule("ThisWorkbook").withStdModule("Module1", "Sub A()\r\n|End Sub");
    auto vbe = t.vbe();
    auto comps = t.project()->VBComponents();
    auto m = comps->Item("Module1");
    ASSERT_EQ(vbe->SelectedVBComponent(), m);
    long windows = vbe->Windows()->Count();
    comps->Remove(m);
    EXPECT_EQ(comps->Count(), 1);
    EXPECT_EQ(vbe->Windows()->Count(), windows - 1);
    EXPECT_EQ(vbe->CodePanes()->Count(), 0);
    EXPECT_EQ(vbe->ActiveCodePane(), nullptr);
    EXPECT_EQ(vbe->SelectedVBComponent(), nullptr);
    EXPECT_EQ(errorOf([&] { comps->Remove(comps->Item("ThisWorkbook")); }), errInvalidCall);
    EXPECT_EQ(errorOf([&] { comps->Remove(m); }), errSubscript);
}

TEST(Components, LockedProjectHidesItsComponents) {
    auto t = qvtest::TestVbe().withStdModule("Module1", "Sub A()\r\nEnd Sub").locked();
    auto p = t.project();
    EXPECT_EQ(p->Protection(), vbext_pp_locked);
    EXPECT_EQ(errorOf([&] { p->VBComponents(); }), errProjectLocked);
    auto m = t.component("Module1");
    EXPECT_EQ(errorOf([&] { m->Name(); }), errProjectLocked);
    EXPECT_EQ(errorOf([&] { m->CodeModule(); }), errProjectLocked);
    EXPECT_EQ(errorOf([&] { m->codeModule()->Lines(1, 1); }), errProjectLocked);
    EXPECT_EQ(errorOf([&] { m->Export("C:\\Module1.bas"); }), errProjectLocked);
    // Its name and references stay readable.
    EXPECT_EQ(p->Name(), "VBAProject");
    EXPECT_EQ(p->References()->Item(1)->Name(), "VBA");
    p->setProtection(vbext_pp_none);
    EXPECT_EQ(p->VBComponents()->Item(1)->CodeModule()->Lines(1, 1), "Sub A()");
}

TEST(Projects, NameFileNameModeAndSaved) {
    auto t = qvtest::TestVbe().withStdModule("Module1", "");
    auto p = t.project();
    EXPECT_EQ(errorOf([&] { p->FileName(); }), errPathNotFound);  // never saved
    t.savedAs("C:\\Docs\\Orders.xls");
    EXPECT_EQ(p->FileName(), "C:\\Docs\\Orders.xls");
    EXPECT_EQ(errorOf([&] { p->Name("Bad Name"); }), errInvalidPropertyValue);
    EXPECT_EQ(p->Mode(), vbext_vm_Design);
    EXPECT_EQ(p->Type(), vbext_pt_StandAlone);
    EXPECT_TRUE(p->Saved());
    p->VBComponents()->Item(1)->CodeModule()->InsertLines(1, "' changed");
    EXPECT_FALSE(p->Saved());

    auto vbe = t.vbe();
    auto second = t.withProject("Other", "Word").project();
    EXPECT_EQ(second->Type(), vbext_pt_HostProject);
    EXPECT_EQ(vbe->VBProjects()->Count(), 2);
    EXPECT_EQ(vbe->ActiveVBProject(), p);  // the first stays active
    vbe->ActiveVBProject(second);
    EXPECT_EQ(vbe->ActiveVBProject()->Name(), "Other");
    EXPECT_EQ(vbe->VBProjects()->Item("other"), second);
}

TEST(Designer, ControlsOfAUserForm) {
    auto t = qvtest::TestVbe().withUserForm("frmMain");
    auto designer = t.component("frmMain")->Designer();
    auto controls = designer->Controls();
    auto frame = controls->Add("Forms.Frame.1", "fraOptions");
    auto opt = frame->Controls()->Add("Forms.OptionButton.1");
    auto pages = controls->Add("Forms.MultiPage.1")->Pages();
    EXPECT_EQ(pages->Count(), 2);  // a new MultiPage has two pages
    EXPECT_EQ(pages->Item(1L)->Name(), "Page2");
    auto onPage = pages->Item(0L)->Controls()->Add("Forms.TextBox.1", "txtName");

    EXPECT_EQ(opt->Name(), "OptionButton1");
    EXPECT_EQ(opt->Caption(), "OptionButton1");
    EXPECT_EQ(opt->Parent(), frame);
    EXPECT_EQ(controls->Count(), 4);  // the form lists every control
    EXPECT_EQ(frame->Controls()->Count(), 1);
    EXPECT_EQ(onPage->TypeName(), "TextBox");
    EXPECT_EQ(errorOf([&] { onPage->Caption(); }), 438);
    EXPECT_EQ(errorOf([&] { controls->Add("Forms.Label.1", "txtname"); }), errDesignerControlName);
    EXPECT_EQ(errorOf([&] { controls->Add("Forms.Label.1", "1st"); }), errDesignerControlName);
    EXPECT_EQ(errorOf([&] { controls->Add("Forms.Nothing.1"); }), errInvalidClassString);
    controls->Remove("fraOptions");
    EXPECT_EQ(controls->Count(), 2);  // the frame's option button went with it
    pages->Remove(0L);
    EXPECT_EQ(controls->Count(), 1);
}

}  // namespace
