// Every command the add-in puts on a bar (its menu bar, the code explorer's
// pop-up menu, and any control it adds to a bar of the editor or of the
// Office host, such as its test bar among Access's bars), run in each state a
// user leaves the editor in: no project, an empty project, no code window,
// the code window just closed, an empty module, a class and a form module,
// run and break mode, and inside Access, Excel and Word; each state once as
// the add-in usually runs and once in its test mode (with its test-mode
// commands); and a project locked for viewing while the bar is still
// enabled, once. A session per state runs in this process; before each command
// the editor is put back into the state, the command runs (even where the bar
// hides it: a shortcut reaches it too) with a user who backs out of whatever
// comes up, and the timers get their turn after it. A command may do nothing
// or say why in a message; it fails the walk when it ends the editor or
// leaves a report of a run-time error in the add-in's log, which tells the
// user nothing in words.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "host/AddinLibrary.h"
#include "host/Host.h"
#include "host/Script.h"
#include "platform/office/Application.h"
#include "platform/office/CommandBars.h"
#include "platform/ui/Form.h"
#include "platform/vb/Error.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "tests/support/ZipFixture.h"
#include "tests/support/ui/ScriptedUser.h"

namespace {

namespace fs = std::filesystem;

// A state: where the editor runs, what is open, and where the caret stands.
struct WalkState {
    const char* name;
    const char* host;     // "" for the editor alone, else the Office host's kind
    const char* project;  // "" none, "Empty" a project without modules, else the walk's project
    const char* mode;     // "" design, else "run" or "break"
    const char* module;   // the module whose code window has the caret ("" no code window)
    long line = 1;
    long column = 1;
    bool closed = false;  // that code window was closed again just before the command
    // The project was locked for viewing (vbehost's `project lock`) after the
    // caret was set, just before the command: the half second in which the
    // timer's poll has not yet greyed the bar out.
    bool locked = false;
};

const WalkState kStates[] = {
    {"NoProject", "", "", "", ""},
    {"EmptyProject", "", "Empty", "", ""},
    {"NoCodeWindow", "", "Walk", "", ""},
    {"CodeWindowJustClosed", "", "Walk", "", "basMain", 4, 5, true},
    {"EmptyModule", "", "Walk", "", "basEmpty"},
    {"ClassModule", "", "Walk", "", "clsItem", 7, 5},
    {"FormModule", "", "Walk", "", "frmAsk", 3, 5},
    {"RunMode", "", "Walk", "run", "basMain", 4, 5},
    {"BreakMode", "", "Walk", "break", "basMain", 4, 5},
    {"InsideAccess", "access", "Walk", "", "basMain", 4, 5},
    {"InsideExcel", "excel", "Walk", "", "basMain", 4, 5},
    {"InsideWord", "word", "Walk", "", "basMain", 4, 5},
};

// Run once, in test mode (with every command): the commands that change the
// project are the same in every host.
const WalkState kLockedState = {"LockedProject", "", "Walk", "", "basMain", 4, 5, false, true};

// The commands that leave the project alone work on a locked project too:
// the help menu's (contents, tips, settings, web site, about), the two tool
// windows and the explorer's Hide. Each is known by its path of captions.
bool walkLeavesProjectAlone(const std::string& path) {
    auto endsWith = [&](const std::string& end) {
        return path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0;
    };
    return path.find("/Hel&p/") != std::string::npos || endsWith("/View &Shortcuts and Search\xE2\x80\xA6") ||
           endsWith("/View Code &Explorer\xE2\x80\xA6") || endsWith("/&Hide");
}

// The walk's project: a standard module with a procedure, an empty one, a
// class and a form with code.
void writeWalkProject(const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream(folder / "basMain.bas", std::ios::binary) << "Attribute VB_Name = \"basMain\"\r\n"
                                                               "Option Explicit\r\n"
                                                               "Public Sub Main()\r\n"
                                                               "    Dim lngCount As Long\r\n"
                                                               "    lngCount = 1\r\n"
                                                               "End Sub\r\n";
    std::ofstream(folder / "basEmpty.bas", std::ios::binary) << "Attribute VB_Name = \"basEmpty\"\r\n";
    std::ofstream(folder / "clsItem.cls", std::ios::binary) << "VERSION 1.0 CLASS\r\n"
                                                               "BEGIN\r\n"
                                                               "  MultiUse = -1  'True\r\n"
                                                               "END\r\n"
                                                               "Attribute VB_Name = \"clsItem\"\r\n"
                                                               "Option Explicit\r\n"
                                                               "Private mName As String\r\n"
                                                               "Public Property Get Name() As String\r\n"
                                                               "    Name = mName\r\n"
                                                               "End Property\r\n"
                                                               "Public Sub Clear()\r\n"
                                                               "    mName = \"\"\r\n"
                                                               "End Sub\r\n";
    std::ofstream(folder / "frmAsk.frm", std::ios::binary) << "VERSION 5.00\r\n"
                                                              "Begin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} frmAsk \r\n"
                                                              "   Caption         =   \"Ask\"\r\n"
                                                              "End\r\n"
                                                              "Attribute VB_Name = \"frmAsk\"\r\n"
                                                              "Option Explicit\r\n"
                                                              "Private Sub UserForm_Click()\r\n"
                                                              "    Me.Hide\r\n"
                                                              "End Sub\r\n";
}

// A Word document with one paragraph.
qvtest::ZipParts walkDocument() {
    return {
        {"_rels/.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
         R"(</Relationships>)"},
        {"word/document.xml", R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
                              R"(<w:body><w:p><w:r><w:t>Hello</w:t></w:r></w:p><w:sectPr/></w:body></w:document>)"},
    };
}

// A command of the walk: its path of captions and its control.
struct WalkCommand {
    std::string path;
    std::shared_ptr<office::CommandBarControl> control;
};

// The add-in's controls among `controls` and the pop-ups below them: every
// control that is not built in, on a bar of its own or on one of the
// editor's or the host's bars ("Code Window", a menu of the menu bar). A
// menu's pop-up shares its controls with the bar of the same name, so each
// control is taken once.
void walkCommandsOf(const office::CommandBarControls& controls, const std::string& prefix,
                    std::vector<WalkCommand>& out, std::set<const office::CommandBarControl*>& seen) {
    for (const auto& c : controls) {
        if (!seen.insert(c.get()).second) continue;
        const std::string path = prefix + "/" + c->Caption();
        if (auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(c))
            walkCommandsOf(*popup->Controls(), path, out, seen);
        else if (!c->BuiltIn())
            out.push_back({path, c});
    }
}

// Every command the add-in put on a bar of the editor (its bar "Quorvan",
// the code explorer's pop-up menu, any control it adds to the editor's own
// bars) and of the Office host (the test bar among Access's bars).
std::vector<WalkCommand> walkCommands(const vbehost::Host& host) {
    std::vector<WalkCommand> out;
    std::set<const office::CommandBarControl*> seen;
    auto walkBars = [&](const office::CommandBars& bars, const std::string& owner) {
        for (const auto& bar : bars) walkCommandsOf(*bar->Controls(), owner + bar->Name(), out, seen);
    };
    walkBars(*host.vbe()->CommandBars(), "");
    if (host.officeHost()) walkBars(*host.officeHost()->CommandBars(), host.officeHost()->Name() + ": ");
    return out;
}

// Puts the editor into the state: no code window open but the state's, in
// the mode, the caret where the state says (or that window closed again).
void walkEnter(vbehost::Host& host, const WalkState& state) {
    auto& vbe = *host.vbe();
    // A locked project's components cannot be reached: the state is entered
    // unlocked, and the project locked just before the command.
    if (state.locked) vbe.ActiveVBProject()->setProtection(vbide::vbext_pp_none);
    std::vector<std::shared_ptr<vbide::Window>> open;
    for (const auto& w : *vbe.Windows())
        if (w->Type() == vbide::vbext_wt_CodeWindow || w->Type() == vbide::vbext_wt_Designer) open.push_back(w);
    for (const auto& w : open) w->Close();
    if (*state.module) {
        auto project = vbe.ActiveVBProject();
        auto pane = project->VBComponents()->Item(state.module)->CodeModule()->CodePane();
        pane->Show();
        pane->SetSelection(state.line, state.column, state.line, state.column);
        if (state.closed) pane->Window()->Close();
    } else {
        // The user works in the project window.
        vbe.Windows()->ofType(vbide::vbext_wt_ProjectWindow)->SetFocus();
    }
}

// What a command left behind goes again: the forms it showed, the
// components and projects it added.
struct WalkSnapshot {
    std::set<ui::Form*> forms;
    std::set<const vbide::VBProject*> projects;
    std::set<const vbide::VBComponent*> components;

    explicit WalkSnapshot(const vbide::VBE& vbe) {
        for (ui::Form* form : ui::Forms().list()) forms.insert(form);
        for (const auto& p : *vbe.VBProjects()) {
            projects.insert(p.get());
            for (const auto& c : *p->VBComponents()) components.insert(c.get());
        }
    }
    void restore(const vbide::VBE& vbe) const {
        for (ui::Form* form : ui::Forms().list())
            if (!forms.count(form)) ui::Unload(*form);
        std::vector<std::shared_ptr<vbide::VBProject>> newProjects;
        for (const auto& p : *vbe.VBProjects()) {
            if (!projects.count(p.get())) {
                newProjects.push_back(p);
                continue;
            }
            std::vector<std::shared_ptr<vbide::VBComponent>> added;
            for (const auto& c : *p->VBComponents())
                if (!components.count(c.get())) added.push_back(c);
            for (const auto& c : added) p->VBComponents()->Remove(c);
        }
        for (const auto& p : newProjects) vbe.VBProjects()->Remove(p);
    }
};

// The text of every module of the project, each under its name.
std::string walkProjectText(const vbide::VBProject& project) {
    std::string text;
    for (const auto& c : *project.VBComponents()) {
        auto module = c->CodeModule();
        const long count = module->CountOfLines();
        text += c->Name() + ":\n" + (count > 0 ? module->Lines(1, count) : std::string()) + "\n";
    }
    return text;
}

// The add-in's reports made since it began, one a line ("" for none).
std::string walkReportsSince(const vbehost::ReportWatch& watch, const std::string& where) {
    try {
        watch.check(where);
    } catch (const vbehost::ScriptError& e) {
        return e.what();
    }
    return "";
}

// A state, and whether the add-in runs in its test mode (with its test-mode
// commands and, inside Access, its test bar among Access's bars).
using WalkParam = std::tuple<WalkState, bool>;

class CommandWalk : public ::testing::TestWithParam<WalkParam> {
protected:
    static void SetUpTestSuite() {
        std::string tmpl = (fs::temp_directory_path() / "qvwalk-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        s_dir = tmpl;
        writeWalkProject(s_dir / "Walk");
        fs::create_directories(s_dir / "Empty");
        fs::copy_file(fs::path(QV_SOURCE_DIR) / "examples" / "Shop.sqlite", s_dir / "Shop.sqlite");
        fs::copy_file(fs::path(QV_SOURCE_DIR) / "examples" / "Sales.xlsm", s_dir / "Sales.xlsm");
        qvtest::writeZip(s_dir / "Memo.docx", walkDocument());
        // One home for every state: the add-in registered once, its first
        // start answered once.
        std::ostringstream out;
        {
            vbehost::Host host(s_dir / "home", out);
            ASSERT_EQ(host.registerLibrary(std::string(QV_BIN_DIR) + "/Quorvix.so", true), 0);
        }
        vbehost::Host host(s_dir / "home", out);
        const char* firstStart =
            "answer msgbox ok\n"
            "dialog frmSettings\n"
            "  set txtDeveloper Tester\n"
            "  click cmdOK\n";
        ASSERT_EQ(host.run({}, vbehost::parseScript(firstStart, "first start", false)), 0) << out.str();
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    static fs::path s_dir;
};

fs::path CommandWalk::s_dir;

TEST_P(CommandWalk, EveryCommandDoesNothingOrSaysWhy) {
    const WalkState& state = std::get<0>(GetParam());
    const bool testMode = std::get<1>(GetParam());
    std::vector<std::string> failures;
    std::vector<std::string> walked;
    vbehost::Host::addCommand(
        {"walk", "", 0, 0, false, [&](vbehost::Host& host, const vbehost::ScriptLine&) {
             auto& vbe = *host.vbe();
             for (const auto& command : walkCommands(host)) {
                 walkEnter(host, state);
                 // A disabled command cannot be clicked.
                 if (!command.control->Enabled()) continue;
                 const WalkSnapshot before(vbe);
                 const vbehost::ReportWatch watch;
                 const auto project = vbe.ActiveVBProject();
                 const std::string content = project && state.locked ? walkProjectText(*project) : "";
                 const std::string immediate = vbe.immediateText();
                 std::string raised;
                 std::vector<std::string> shown;
                 {
                     ScriptedUser user;
                     user.backOutOfAnythingUnexpected();
                     // As vbehost's `project lock` does.
                     if (project && state.locked) project->setProtection(vbide::vbext_pp_locked);
                     try {
                         auto& control = *command.control;
                         if (auto drop = std::dynamic_pointer_cast<office::CommandBarComboBox>(command.control);
                             drop && drop->ListCount() > 0)
                             drop->ListIndex(1);
                         control.Execute();
                         host.machine().advance(600);
                     } catch (const vb::Error& e) {
                         raised = "raised " + std::to_string(e.Number()) + ": " + e.Description();
                     }
                     shown = user.log();
                     if (project && state.locked) project->setProtection(vbide::vbext_pp_none);
                 }
                 // On a locked project a command writes nothing, logs nothing
                 // in the Immediate window and tells the user why.
                 if (state.locked) {
                     const WalkSnapshot after(vbe);
                     if (after.projects != before.projects || after.components != before.components ||
                         (project && walkProjectText(*project) != content))
                         failures.push_back(command.path + ": changed the locked project");
                     if (const std::string now = vbe.immediateText(); now != immediate)
                         failures.push_back(command.path + ": wrote in the Immediate window: " +
                                            (now.size() > immediate.size() ? now.substr(immediate.size()) : now));
                     const bool told = std::any_of(shown.begin(), shown.end(), [](const std::string& s) {
                         return s.rfind("MsgBox: ", 0) == 0 && s.find("locked") != std::string::npos;
                     });
                     if (!told && !walkLeavesProjectAlone(command.path))
                         failures.push_back(command.path + ": did not say that the project is locked (" +
                                            (shown.empty() ? std::string("nothing shown") : shown.front()) + ")");
                     if (told && walkLeavesProjectAlone(command.path))
                         failures.push_back(command.path + ": refused on a locked project though it leaves it alone");
                 }
                 before.restore(vbe);
                 walked.push_back(command.path);
                 const std::string reports = walkReportsSince(watch, command.path);
                 if (!raised.empty()) failures.push_back(command.path + ": " + raised);
                 if (!reports.empty()) failures.push_back(reports);
             }
         }});
    struct Unregister {
        ~Unregister() { vbehost::Host::removeCommand("walk"); }
    } unregister;

    // Test mode is read as the add-in connects, before the script's first line.
    std::string script = testMode ? "testmode on\n" : "testmode off\n";
    if (std::string(state.project) == "Empty")
        script += "open \"" + (s_dir / "Empty").string() + "\"\n";
    else if (*state.project)
        script += "open \"" + (s_dir / "Walk").string() + "\"\n";
    if (*state.mode) script += std::string("mode ") + state.mode + "\n";
    // The timers see the project first, as they would before a user's first click.
    script += "advance 600\nwalk\n";

    std::ostringstream out;
    {
        vbehost::Host host(s_dir / "home", out);
        if (*state.host) {
            const std::map<std::string, std::string> documents = {
                {"access", "Shop.sqlite"}, {"excel", "Sales.xlsm"}, {"word", "Memo.docx"}};
            host.setOfficeHost(state.host, {(s_dir / documents.at(state.host)).string()});
        }
        try {
            EXPECT_EQ(host.run({}, vbehost::parseScript(script, state.name, false)), 0) << out.str();
        } catch (const vbehost::ScriptError& e) {
            // The walk's own list says more about its reports.
            if (failures.empty()) failures.push_back(e.what());
        }
    }
    EXPECT_GT(walked.size(), 100u);
    // The add-in's controls on bars not its own are walked too: in test mode
    // its test bar among Access's bars.
    if (testMode && std::string(state.host) == "access") {
        EXPECT_TRUE(std::any_of(walked.begin(), walked.end(), [](const std::string& path) {
            return path.rfind("Microsoft Access: Quorvan/", 0) == 0;
        })) << "no command of Access's bars was walked";
    }
    for (const auto& f : failures) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(States, CommandWalk, ::testing::Combine(::testing::ValuesIn(kStates), ::testing::Bool()),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param).name) +
                                    (std::get<1>(test.param) ? "InTestMode" : "");
                         });

// The locked project once, in test mode: every command, the test-mode ones too.
INSTANTIATE_TEST_SUITE_P(Locked, CommandWalk,
                         ::testing::Combine(::testing::Values(kLockedState), ::testing::Values(true)),
                         [](const auto& test) { return std::string(std::get<0>(test.param).name) + "InTestMode"; });

}  // namespace
