// The command module: the form opener (when a dialog may open, which init it
// gets, how it shows, the markers it clears and the one error it keeps to
// itself), the control builder's opener, the shell, import and export of
// module files through the Open and Save As dialogs (an export that fails
// leaves the file that was there), and the line-number commands.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/vbide/Window.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Shell.h"
#include "src/base/basErrHandler.h"
#include "src/base/modCodeFolders.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/commands/basCommands.h"
#include "src/model/basGlobal_tables.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/support/TestVbe.h"
#include "tests/support/ui/ScriptedUser.h"

using namespace quorvix;

namespace {

// A dialog as FormOpen sees it: a public init taking up to two arguments,
// which it records. It can be told to unload itself in init or in its Load
// handler, as a dialog with nothing to offer does.
class frmOpenProbe : public ui::Form {
public:
    frmOpenProbe() : ui::Form("frmOpenProbe") {
        designForm([this] { Caption("Probe"); });
        Load.connect([this] {
            if (unloadOnLoad) ui::Unload(*this);
        });
        RegisterMember(
            "init", vb::VbMethod,
            [this](std::vector<vb::Variant>& args) {
                ++initCalls;
                initArgs.clear();
                for (const auto& a : args)
                    if (!vb::IsMissing(a)) initArgs.push_back(a);
                if (unloadInInit) {
                    // Looks at its lists (which loads it), finds nothing to
                    // offer and goes; it stays unwilling while it loads again.
                    lblInfo.Caption("nothing to offer");
                    unloadOnLoad = true;
                    ui::Unload(*this);
                }
                return vb::Variant(true);  // ignored by FormOpen
            },
            0, 2);
    }
    ui::Label& lblInfo = add<ui::Label>("lblInfo");
    int initCalls = 0;
    std::vector<vb::Variant> initArgs;
    bool unloadOnLoad = false;
    bool unloadInInit = false;
};

// A dialog without an init.
class frmWithoutInit : public ui::Form {
public:
    frmWithoutInit() : ui::Form("frmWithoutInit") {}
};

// What ControlsAddFormOpen relies on of the control builder: its form combo
// box and the public cboForm_Click, called by name.
class frmControlBuilderProbe : public ui::Form {
public:
    frmControlBuilderProbe() : ui::Form("frmControlBuilder") {
        RegisterSub("cboForm_Click", [this] { clickedWith.push_back(cboForm.Text()); });
    }
    ui::ComboBox& cboForm = add<ui::ComboBox>("cboForm");
    std::vector<std::string> clickedWith;
};

const std::string kCommandsLibrary = "C:\\Code\\Library";

class Commands : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        modIniVarsQuorvan::SettingsDefaultsSet();
        g().gSettings[56] = vb::Variant(kCommandsLibrary + "\\");
        std::filesystem::create_directories(linux(kCommandsLibrary));
        basErrHandler::reportLogClear();
    }
    void TearDown() override {
        if (probe && probe->isLoaded()) ui::Unload(*probe);
        g().gVBE.reset();
        g().formMake = nullptr;
    }
    void use(qvtest::TestVbe& editor) { g().gVBE = editor.vbe(); }
    static std::string reports() {
        std::string all;
        for (const auto& r : basErrHandler::reportLog()) all += r + "\n";
        return all;
    }
    // Closes a modal dialog as its user would.
    ScriptedUser& closeNextDialog(const std::string& name = "frmOpenProbe") {
        return user.onForm(name, [](ui::Form& f, ui::UserActions&) {
            if (f.isModal()) ui::Unload(f);
        });
    }
    std::string library(const std::string& name) const { return kCommandsLibrary + "\\" + name; }
    // The names in a folder of drive C:, sorted.
    std::vector<std::string> folderNames(const std::string& winPath) const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(linux(winPath)))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    ScriptedUser user;
    qvtest::TestVbe t = qvtest::TestVbe().withStdModule("Module1", "Public Sub Alpha()\r\n    x = 1|\r\nEnd Sub");
    std::shared_ptr<frmOpenProbe> probe = std::make_shared<frmOpenProbe>();
};

// ---- FormOpen -----------------------------------------------------------------

TEST_F(Commands, FormOpenCallsInitWithTheArgumentsThatAreNotEmpty) {
    use(t);
    g().gFormShowStyle = 0;
    struct Case {
        const char* what;
        vb::Variant arg1, arg2;
        std::vector<std::string> expected;  // TypeName: text of each argument init gets
    };
    const Case cases[] = {
        {"both empty", vb::Variant(""), vb::Variant(""), {}},
        {"first empty, second given", vb::Variant(""), vb::Variant("X"), {}},
        {"first Empty, second given", vb::Variant(), vb::Variant("X"), {}},
        {"first Null", vb::Variant(vb::Null), vb::Variant(""), {}},
        {"False and empty", vb::Variant(false), vb::Variant(""), {"Boolean:False"}},
        {"a type and empty", vb::Variant("Long"), vb::Variant(""), {"String:Long"}},
        {"a type and Empty", vb::Variant("Long"), vb::Variant(), {"String:Long"}},
        {"zero and a text", vb::Variant(int16_t{0}), vb::Variant("X"), {"Integer:0", "String:X"}},
        {"a type and False", vb::Variant("Long"), vb::Variant(false), {"String:Long", "Boolean:False"}},
        {"two texts", vb::Variant("Long"), vb::Variant("mlngCount"), {"String:Long", "String:mlngCount"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = probe->initCalls;
        basCommands::FormOpen(probe, false, true, c.arg1, false, c.arg2);
        ASSERT_EQ(probe->initCalls, before + 1);
        std::vector<std::string> got;
        for (const auto& a : probe->initArgs) got.push_back(vb::TypeName(a) + ":" + vb::CStr(a));
        EXPECT_EQ(got, c.expected);
        EXPECT_TRUE(probe->isShown());
    }
    // The defaults: no init at all; and an init with none of the arguments.
    const int before = probe->initCalls;
    basCommands::FormOpen(probe);
    EXPECT_EQ(probe->initCalls, before);
    basCommands::FormOpen(probe, false, true);
    EXPECT_EQ(probe->initCalls, before + 1);
    EXPECT_TRUE(probe->initArgs.empty());
    EXPECT_EQ(reports(), "");
}

TEST_F(Commands, FormOpenShowsWithItsStyleOrTheGlobalOne) {
    use(t);
    struct Case {
        int showStyle, global;
        const char* shown;
    };
    // -1 follows gFormShowStyle; the object-name picker passes 0 (modeless
    // even when builders are modal), the code explorer 1 (modal even in test mode).
    const Case cases[] = {{-1, 1, "modal"}, {-1, 0, "modeless"}, {0, 1, "modeless"}, {1, 0, "modal"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.showStyle) + " with " + std::to_string(c.global));
        g().gFormShowStyle = c.global;
        closeNextDialog();
        basCommands::FormOpen(probe, false, false, vb::Variant(""), false, vb::Variant(""), false, c.showStyle);
        EXPECT_EQ(user.log().back(), std::string("Form: frmOpenProbe (") + c.shown + ")");
        if (probe->isLoaded()) ui::Unload(*probe);
    }
    EXPECT_EQ(reports(), "");
}

TEST_F(Commands, FormOpenWithACodeWindowRequiredOpensNothingElsewhere) {
    g().gFormShowStyle = 0;
    struct Case {
        const char* active;
        bool needCodeWindow, opens;
    };
    const Case cases[] = {{"code", true, true},        {"immediate", true, false}, {"designer", true, false},
                          {"no project", true, false}, {"immediate", false, true}, {"designer", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.active) + (c.needCodeWindow ? ", code window required" : ""));
        g().gVBE.reset();
        vbide::stopVBE();
        qvtest::TestVbe editor =
            qvtest::TestVbe().withStdModule("Module1", "Sub A()\r\n|End Sub").withUserForm("UserForm1");
        const std::string active = c.active;
        if (active == "immediate") editor.vbe()->immediateWindow()->SetFocus();
        if (active == "designer") editor.component("UserForm1")->DesignerWindow()->SetFocus();
        if (active == "no project") editor.vbe()->VBProjects()->Remove(editor.project());
        use(editor);
        const int inits = probe->initCalls;
        const auto shown = user.log().size();
        basCommands::FormOpen(probe, c.needCodeWindow, true);
        EXPECT_EQ(probe->initCalls, inits + (c.opens ? 1 : 0));
        EXPECT_EQ(probe->isShown(), c.opens);
        EXPECT_EQ(user.log().size(), shown + (c.opens ? 1 : 0));
        ui::Unload(*probe);
    }
    EXPECT_EQ(reports(), "");
}

TEST_F(Commands, FormOpenBringsTheSymbolTablesUpToDateWhenAsked) {
    use(t);
    g().gFormShowStyle = 0;
    auto& tables = basGlobal::symbolTables();
    struct Case {
        bool refresh, reload;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.refresh) + std::to_string(c.reload));
        tables.gProjProcs.reset();
        tables.gStdModules.reset();
        auto folderItems = std::make_shared<ItemList>();
        tables.gFolderItems = folderItems;
        basCommands::FormOpen(probe, false, false, vb::Variant(""), c.refresh, vb::Variant(""), c.reload);
        EXPECT_EQ(tables.gProjProcs && tables.gProjProcs->contains("Alpha"), c.refresh);
        // Reloading the named item lists makes them anew.
        EXPECT_EQ(tables.gFolderItems != folderItems, c.reload);
        ui::Unload(*probe);
    }
    EXPECT_EQ(reports(), "");
}

TEST_F(Commands, FormOpenClearsTheCursorMarkersAndKeepsTheCaret) {
    qvtest::TestVbe editor = qvtest::TestVbe().withStdModule(
        "Module1", "Sub A()\r\n    Dim x As Long<cursor>\r\n    x = 1|\r\n    <cursor>Debug.Print x\r\nEnd Sub");
    use(editor);
    g().gFormShowStyle = 1;
    closeNextDialog();
    basCommands::FormOpen(probe, true, true);
    EXPECT_EQ(editor.codeWithSelection("Module1"),
              "Sub A()\r\n    Dim x As Long\r\n    x = 1|\r\n    Debug.Print x\r\nEnd Sub");
    EXPECT_EQ(reports(), "");
}

TEST_F(Commands, ADialogThatUnloadsItselfEndsFormOpenSilentlyWithTheMarkersLeft) {
    const std::string code = "Sub A()\r\n    x = 1<cursor>|\r\nEnd Sub";
    struct Case {
        const char* where;
        bool inInit;
    };
    for (const Case c : {Case{"in init", true}, Case{"in its Load handler", false}}) {
        SCOPED_TRACE(c.where);
        qvtest::TestVbe editor = qvtest::TestVbe().withStdModule("Module1", code);
        use(editor);
        g().gFormShowStyle = 1;
        auto dialog = std::make_shared<frmOpenProbe>();
        dialog->unloadInInit = c.inInit;
        dialog->unloadOnLoad = !c.inInit;
        basCommands::FormOpen(dialog, true, true);
        EXPECT_FALSE(dialog->isLoaded());
        EXPECT_EQ(editor.codeWithSelection("Module1"), code);
        EXPECT_EQ(reports(), "");
    }
    // Any other failure is reported, and the steps after it are not run.
    qvtest::TestVbe editor = qvtest::TestVbe().withStdModule("Module1", code);
    use(editor);
    basCommands::FormOpen(std::make_shared<frmWithoutInit>(), true, true);
    EXPECT_NE(reports().find("438: "), std::string::npos) << reports();
    EXPECT_NE(reports().find("| basCommands.FormOpen"), std::string::npos) << reports();
    EXPECT_EQ(editor.codeWithSelection("Module1"), code);
}

// ---- the control builder --------------------------------------------------------

TEST_F(Commands, TheControlBuilderOpensNewOnTheSelectedDesigner) {
    qvtest::TestVbe editor =
        qvtest::TestVbe().withStdModule("Module1", "Sub A()\r\n|End Sub").withUserForm("UserForm1");
    use(editor);
    // Not there (the connection did not make it): said so, as the menu says it.
    basCommands::ControlsAddFormOpen();
    EXPECT_NE(reports().find("429: frmControlBuilder is not available | basCommands.ControlsAddFormOpen"),
              std::string::npos)
        << reports();
    basErrHandler::reportLogClear();

    std::vector<std::shared_ptr<frmControlBuilderProbe>> made;
    std::vector<std::string> asked;
    g().formMake = [&](const std::string& name, bool defaultInstance) -> std::shared_ptr<ui::Form> {
        asked.push_back(name + (defaultInstance ? " (default)" : " (new)"));
        if (name != "frmControlBuilder") return nullptr;
        made.push_back(std::make_shared<frmControlBuilderProbe>());
        return made.back();
    };
    g().gFormShowStyle = 0;

    // A form selected, its code window active: the builder follows the form,
    // and the form's designer comes up with the focus.
    editor.pane("Module1")->Window()->SetFocus();
    editor.vbe()->selectComponent(editor.component("UserForm1"));
    basCommands::ControlsAddFormOpen();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->cboForm.Text(), "UserForm1");
    EXPECT_EQ(made[0]->clickedWith, std::vector<std::string>{"UserForm1"});
    EXPECT_TRUE(made[0]->isShown());
    EXPECT_EQ(user.log().back(), "Form: frmControlBuilder (modeless)");
    auto designer = editor.component("UserForm1")->DesignerWindow();
    EXPECT_TRUE(designer->Visible());
    EXPECT_EQ(editor.vbe()->ActiveWindow(), designer);

    // A standard module selected: the builder opens on no form.
    editor.pane("Module1")->Window()->SetFocus();
    basCommands::ControlsAddFormOpen();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NE(made[1], made[0]);
    EXPECT_EQ(made[1]->cboForm.Text(), "");
    EXPECT_TRUE(made[1]->clickedWith.empty());
    EXPECT_TRUE(made[1]->isShown());
    EXPECT_EQ(asked, (std::vector<std::string>{"frmControlBuilder (new)", "frmControlBuilder (new)"}));
    EXPECT_EQ(reports(), "");
    for (auto& f : made) ui::Unload(*f);
}

// ---- the shell -----------------------------------------------------------------

TEST_F(Commands, AddressesGoToTheShellAndOnlyWebPageOpenSwallowsItsFailure) {
    basCommands::WebPageOpen("http://www.quorvix.example/download");
    basCommands::ShellOpen("C:\\Code\\readme.txt");
    ASSERT_EQ(win::shellExecuteCalls().size(), 2u);
    for (const auto& call : win::shellExecuteCalls()) {
        EXPECT_EQ(call.hwnd, 0);
        EXPECT_EQ(call.verb, "");
        EXPECT_EQ(call.parameters, "");
        EXPECT_EQ(call.directory, "");
        EXPECT_EQ(call.showCommand, 1);
    }
    EXPECT_EQ(win::shellExecuteCalls()[0].file, "http://www.quorvix.example/download");
    EXPECT_EQ(win::shellExecuteCalls()[1].file, "C:\\Code\\readme.txt");

    win::setShellExecuteObserver([](const win::ShellExecuteCall&) { throw vb::Error(453); });
    EXPECT_NO_THROW(basCommands::WebPageOpen("http://www.quorvix.example"));
    EXPECT_THROW(basCommands::ShellOpen("http://www.quorvix.example"), vb::Error);
    win::setShellExecuteObserver({});
    EXPECT_EQ(reports(), "");
}

// ---- import and export -----------------------------------------------------------

TEST_F(Commands, ImportTakesTheChosenFileIntoTheActiveProject) {
    use(t);
    put(library("Helpers.bas"),
        "Attribute VB_Name = \"Helpers\"\r\nPublic Function Twice(n As Long) As Long\r\n"
        "    Twice = 2 * n\r\nEnd Function\r\n");
    user.expectFileDialog(library("Helpers.bas"));
    EXPECT_TRUE(basCommands::ImportFile());
    ASSERT_EQ(user.fileDialogs().size(), 1u);
    const auto& asked = user.fileDialogs()[0];
    EXPECT_FALSE(asked.save);
    EXPECT_EQ(asked.title, "Import File");
    EXPECT_EQ(asked.initialDir, modCodeFolders::LibraryFolder());
    EXPECT_EQ(asked.filter,
              "VB Files (*.bas, *.frm, *.cls)|*.bas;*.frm;*.cls|Basic Files (*.bas)|*.bas|Form Files (*.frm)|*.frm|"
              "Class Files (*.cls)|*.cls|All Files (*.*)|*.*");
    EXPECT_EQ(t.code("Helpers"), "Public Function Twice(n As Long) As Long\r\n    Twice = 2 * n\r\nEnd Function");

    // Cancelled: nothing changes.
    const long count = t.project()->VBComponents()->Count();
    user.expectFileDialogCancel();
    EXPECT_FALSE(basCommands::ImportFile());
    EXPECT_EQ(t.project()->VBComponents()->Count(), count);

    // A file that is not there: the editor's error, reported.
    user.expectFileDialog(library("Gone.bas"));
    EXPECT_FALSE(basCommands::ImportFile());
    EXPECT_NE(reports().find("| basCommands.ImportFile"), std::string::npos) << reports();
    EXPECT_EQ(t.project()->VBComponents()->Count(), count);
}

// What stops an import is said in our words, not reported: a form whose
// .frx (its controls' data, written beside it) is missing, and no project
// to import into (said before a file is chosen in vain). Nothing comes in.
TEST_F(Commands, AnImportThatCannotBeDoneIsSaidInPlainWords) {
    use(t);
    put(library("frmAsk.frm"),
        "VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} frmAsk \r\n"
        "   Caption         =   \"Ask\"\r\n   OleObjectBlob   =   \"frmAsk.frx\":0000\r\nEnd\r\n"
        "Attribute VB_Name = \"frmAsk\"\r\nPrivate Sub UserForm_Click()\r\nEnd Sub\r\n");
    const long count = t.project()->VBComponents()->Count();
    const std::string noFrx = "The form \"" + library("frmAsk.frm") +
                              "\" cannot be imported: the .frx file with the data of its controls, which the editor "
                              "exports beside the form, is missing. Put it back in the same folder, then import the "
                              "form again.";
    user.expectFileDialog(library("frmAsk.frm")).expectMsgBox(noFrx);
    EXPECT_FALSE(basCommands::ImportFile());
    ASSERT_EQ(user.msgBoxes().size(), 1u);
    EXPECT_EQ(user.msgBoxes()[0].prompt, noFrx);
    EXPECT_EQ(user.msgBoxes()[0].buttons, vb::vbExclamation | vb::vbOKOnly);
    EXPECT_EQ(t.project()->VBComponents()->Count(), count);

    const std::string noProject = "No project is open. Open the project the file goes into, then import it.";
    t.vbe()->VBProjects()->Remove(t.project());
    user.expectMsgBox(noProject);
    EXPECT_FALSE(basCommands::ImportFile());
    ASSERT_EQ(user.msgBoxes().size(), 2u);
    EXPECT_EQ(user.msgBoxes()[1].prompt, noProject);
    EXPECT_EQ(user.fileDialogs().size(), 1u);  // none asked the second time
    EXPECT_EQ(reports(), "");
}

TEST_F(Commands, ExportOffersTheFilterAndExtensionOfTheComponentsType) {
    use(t);
    struct Case {
        vbide::vbext_ComponentType type;
        const char* name;
        const char* filter;  // "" for no dialog at all
        const char* extension;
    };
    const Case cases[] = {
        {vbide::vbext_ct_StdModule, "basTools", "Basic Files (*.bas)|*.bas|All Files (*.*)|*.*", "bas"},
        {vbide::vbext_ct_ClassModule, "Person", "Class Files (*.cls)|*.cls|All Files (*.*)|*.*", "cls"},
        {vbide::vbext_ct_Document, "Report_Orders", "Class Files (*.cls)|*.cls|All Files (*.*)|*.*", "cls"},
        {vbide::vbext_ct_MSForm, "UserForm1", "Form Files (*.frm)|*.frm|All Files (*.*)|*.*", "frm"},
        {vbide::vbext_ct_VBForm, "Form1", "Form Files (*.frm)|*.frm|All Files (*.*)|*.*", "frm"},
        {vbide::vbext_ct_VBMDIForm, "MDIForm1", "Form Files (*.frm)|*.frm|All Files (*.*)|*.*", "frm"},
        {vbide::vbext_ct_ActiveXDesigner, "Designer1", "Designer Files (*.dsr)|*.dsr|All Files (*.*)|*.*", "dsr"},
        {vbide::vbext_ct_PropPage, "PropertyPage1", "", ""},
        {vbide::vbext_ct_UserControl, "UserControl1", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto component = t.project()->VBComponents()->addComponent(c.type, c.name);
        t.vbe()->selectComponent(component);
        const auto dialogs = user.fileDialogs().size();
        if (*c.filter) user.expectFileDialogCancel();
        EXPECT_FALSE(basCommands::ExportFile());
        if (!*c.filter) {
            EXPECT_EQ(user.fileDialogs().size(), dialogs);
            continue;
        }
        ASSERT_EQ(user.fileDialogs().size(), dialogs + 1);
        const auto& asked = user.fileDialogs().back();
        EXPECT_TRUE(asked.save);
        EXPECT_EQ(asked.title, "Export File");
        EXPECT_EQ(asked.filter, c.filter);
        EXPECT_EQ(asked.defaultExt, c.extension);
        EXPECT_EQ(asked.fileName, c.name);
        EXPECT_EQ(asked.initialDir, modCodeFolders::LibraryFolder());
    }
    // Cancel wrote nothing anywhere, not even under the name the dialog
    // started with (the dialog keeps that name after a Cancel).
    EXPECT_TRUE(folderNames(kCommandsLibrary).empty());
    EXPECT_FALSE(exists("C:\\basTools"));
    EXPECT_FALSE(exists("C:\\Person"));
    // Nothing selected: no dialog.
    t.vbe()->selectComponent(nullptr);
    EXPECT_FALSE(basCommands::ExportFile());
    EXPECT_EQ(reports(), "");
}

TEST_F(Commands, AModuleGoesOutAndComesBackThroughTheFileDialogs) {
    qvtest::TestVbe editor = qvtest::TestVbe().withClassModule("Person",
                                                               "Public Name As String\r\n\r\n"
                                                               "Public Function Greeting() As String\r\n"
                                                               "    Greeting = \"Hello, \" & Name\r\n"
                                                               "End Function");
    use(editor);
    const std::string code = editor.code("Person");
    editor.vbe()->selectComponent(editor.component("Person"));
    // An older export is there; the user agrees to replace it.
    put(library("Person.cls"), "old text\r\n");
    user.expectFileDialog(library("Person.cls")).expectMsgBox("Person.cls already exists.", vb::vbYes);
    EXPECT_TRUE(basCommands::ExportFile());
    EXPECT_NE(get(library("Person.cls")).find("Greeting = \"Hello, \" & Name"), std::string::npos);
    EXPECT_EQ(folderNames(kCommandsLibrary), std::vector<std::string>{"Person.cls"});  // nothing left beside it

    // Removed from the project and imported again: the same class.
    editor.project()->VBComponents()->Remove(editor.component("Person"));
    user.expectFileDialog(library("Person.cls"));
    EXPECT_TRUE(basCommands::ImportFile());
    EXPECT_EQ(editor.component("Person")->Type(), vbide::vbext_ct_ClassModule);
    EXPECT_EQ(editor.code("Person"), code);
    EXPECT_EQ(reports(), "");
}

// A user who, while the Save As dialog is up, does something that makes the
// editor's export fail (here: the project gets locked for viewing).
class ProjectLockingUser : public ScriptedUser {
public:
    std::shared_ptr<vbide::VBProject> lockOnSave;
    std::optional<platform::FileDialogResult> fileDialog(const platform::FileDialogRequest& request) override {
        auto result = ScriptedUser::fileDialog(request);
        if (request.save && lockOnSave) lockOnSave->setProtection(vbide::vbext_pp_locked);
        return result;
    }
};

TEST_F(Commands, AFailedExportLeavesTheOldFileAsItWas) {
    const std::string target = library("basTools.bas");
    struct Case {
        const char* why;
        bool lockDuringDialog;
        int targetAttributes;
        const char* reported;
        const char* chosen = nullptr;  // the name typed into the dialog, when not the old file's
    };
    const Case cases[] = {
        {"the editor's export fails", true, vb::vbNormal, "50289: "},
        {"the old file is read-only", false, vb::vbReadOnly,
         "75: Path/File access error: 'C:\\Code\\Library\\basTools.bas' is read-only | basCommands.ExportFile"},
        {"the old file is hidden", false, vb::vbHidden,
         "75: Path/File access error: 'C:\\Code\\Library\\basTools.bas' is hidden | basCommands.ExportFile"},
        {"the old file is a system file", false, vb::vbSystem,
         "75: Path/File access error: 'C:\\Code\\Library\\basTools.bas' is a system file | "
         "basCommands.ExportFile"},
        // Names Windows makes no file of, a bad file name as Windows says:
        // nothing is written.
        {"the name holds a wildcard", false, vb::vbNormal,
         "52: Bad file name or number: 'C:\\Code\\Library\\bas*Tools.bas' | basCommands.ExportFile",
         "C:\\Code\\Library\\bas*Tools.bas"},
        {"the name holds a pipe", false, vb::vbNormal,
         "52: Bad file name or number: 'C:\\Code\\Library\\bas|Tools.bas' | basCommands.ExportFile",
         "C:\\Code\\Library\\bas|Tools.bas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        basErrHandler::reportLogClear();
        g().gVBE.reset();
        vbide::stopVBE();
        qvtest::TestVbe editor = qvtest::TestVbe().withStdModule("basTools", "Public Sub Tidy()\r\nEnd Sub");
        use(editor);
        editor.vbe()->selectComponent(editor.component("basTools"));
        const std::string old = "Attribute VB_Name = \"basTools\"\r\n' the version that works\r\n";
        put(target, old);
        vb::SetAttr(target, c.targetAttributes);
        {
            ProjectLockingUser locking;
            if (c.lockDuringDialog) locking.lockOnSave = editor.project();
            locking.expectFileDialog(c.chosen ? c.chosen : target);
            // Windows' Save As asks before the old file is replaced.
            if (!c.chosen) locking.expectMsgBox("basTools.bas already exists.", vb::vbYes);
            EXPECT_FALSE(basCommands::ExportFile());
        }
        EXPECT_EQ(get(target), old);
        // Nothing is left beside it.
        EXPECT_EQ(folderNames(kCommandsLibrary), std::vector<std::string>{"basTools.bas"});
        ASSERT_EQ(basErrHandler::reportLog().size(), 1u) << reports();
        EXPECT_EQ(basErrHandler::reportLog()[0].rfind(c.reported, 0), 0u) << reports();
        EXPECT_NE(reports().find("| basCommands.ExportFile"), std::string::npos) << reports();
        vb::SetAttr(target, vb::vbNormal);
        vb::Kill(target);
    }
}

// ---- line numbers ------------------------------------------------------------------

TEST_F(Commands, LineNumbersRunOnlyForAddOrRemoveOverACodePane) {
    use(t);
    t.pane("Module1")->SetSelection(1, 1, 3, 8);
    const std::string plain = "Public Sub Alpha()\r\n    x = 1\r\nEnd Sub";
    const std::string numbered = "Public Sub Alpha()\r\n20     x = 1\r\nEnd Sub";
    struct Case {
        long mode;
        const std::string& code;  // the module afterwards
    };
    for (const Case c : {Case{0, numbered}, Case{2, numbered}, Case{-1, numbered}, Case{1, plain}, Case{5, plain}}) {
        SCOPED_TRACE(c.mode);
        basErrHandler::reportLogClear();
        basCommands::LineNumbers(c.mode);
        EXPECT_EQ(reports(), "");
        EXPECT_EQ(t.code("Module1"), c.code);
    }
    // No code pane at all: nothing.
    t.vbe()->VBProjects()->Remove(t.project());
    ASSERT_FALSE(t.vbe()->ActiveCodePane());
    basErrHandler::reportLogClear();
    basCommands::LineNumbers(0);
    EXPECT_EQ(reports(), "");
}

}  // namespace
