// The picker window: which host it serves, binding the Excel enumerator by
// ProgID with one silent registration that is waited for before the retry,
// the messages when the library is missing, the members callers reach by
// name, the balloon tip of the notation box, and the timer that makes the
// window follow the editor.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "platform/com/Process.h"
#include "platform/core/Machine.h"
#include "platform/office/Application.h"
#include "platform/ui/Form.h"
#include "platform/vb/App.h"
#include "platform/vb/Object.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/vbide/Window.h"
#include "platform/win/HtmlHelp.h"
#include "platform/win/WindowManager.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/picker/frmObjectName.h"
#include "src/picker/modToolTipTextExt.h"
#include "tests/picker/PickerTestSupport.h"
#include "tests/support/TestVbe.h"
#include "tests/support/ui/ScriptedUser.h"

namespace {

using namespace quorvix;

// The add-in folder doubles as App.Path and as the place where the tests put Tabrimel.dll. The
// expected command line further down spells the folder out as a literal, so a change here has to
// be made there too.
constexpr const char* kAddin = "C:\\Program Files\\Quorvix";
// The scripted program is registered under this full path, and the expected process record
// contains it twice: once as the program and once as the quoted first word of the command line.
constexpr const char* kRegsvr32 = "C:\\Windows\\System32\\regsvr32.exe";

// SetUp provides an Excel host but leaves the enumerator class unregistered, so each test decides
// whether binding works at once, after a registration, or not at all. The machine is declared
// first and so destroyed last, after the picker that runs on it.
class PickerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        vb::App().Path = kAddin;
        std::filesystem::create_directories(*machine.resolve(kAddin));
        basGlobal::globals().HostExcelApp = std::make_shared<office::Application>(office::OfficeHost::Excel);
    }
    // The content is no real library. The class comes from registerInProcClass, and the file just
    // has to be on disk to be found.
    void placeLibrary() { std::ofstream(*machine.resolve(std::string(kAddin) + "\\Tabrimel.dll")) << "library"; }
    // A registration program that registers the enumerator class when it has
    // run; after `ticks` waits it has ended (never with nullopt).
    void registrationProgram(std::optional<int> ticks) {
        // The return value stands for the process state: nullopt means still running, a number is
        // the exit code of a finished one. With empty ticks the class is not registered either, so
        // a retry could not bind.
        win::registerProgram(kRegsvr32, [this, ticks](const std::string& commandLine) -> std::optional<win::DWORD> {
            commandLines.push_back(commandLine);
            if (!ticks) return std::nullopt;
            com::registerInProcClass("Tabrimel.CExcel",
                                     [] { return std::make_shared<pickertest::FakeExcelEnumerator>(); });
            return 0;
        });
    }

    platform::Machine machine;
    ScriptedUser user;
    std::vector<std::string> commandLines;
    std::shared_ptr<frmObjectName> picker = std::make_shared<frmObjectName>();
};

TEST_F(PickerWindow, WithoutAnOfficeHostTheWindowUnloadsAtOnce) {
    // SetUp has set an Excel host, so it is taken away again before the load. The fixture's
    // pointer keeps the form object alive after the unload, which is why mHostMode can still be
    // read.
    basGlobal::globals().HostExcelApp.reset();
    ui::Load(*picker);
    EXPECT_FALSE(picker->isLoaded());
    EXPECT_EQ(picker->mHostMode, hostNone);
}

// The registration is waited for before the one retry, which then binds the
// library: the user is told nothing.
TEST_F(PickerWindow, AnUnregisteredLibraryIsRegisteredOnceAndBound) {
    // File and program must both be in place before the load, because binding, registration and
    // retry all happen inside it.
    placeLibrary();
    registrationProgram(1);
    ui::Load(*picker);
    ASSERT_TRUE(picker->isLoaded());
    ASSERT_TRUE(picker->mEnumerator);
    EXPECT_EQ(picker->mEnumerator->TypeName(), "CExcel");
    // A record is the program, a bar and the command line. The library path is quoted because
    // "Program Files" contains a blank, and /s keeps regsvr32 from showing its own message boxes.
    // Comparing the whole vector also proves that there was no second start.
    EXPECT_EQ(win::startedProcesses(),
              (std::vector<std::string>{std::string(kRegsvr32) + "|\"" + kRegsvr32 +
                                        "\" /s \"C:\\Program Files\\Quorvix\\Tabrimel.dll\""}));
    EXPECT_TRUE(picker->tvObjects.Nodes().find("Workbooks"));
    EXPECT_TRUE(user.msgBoxes().empty());
}

TEST_F(PickerWindow, ARegistrationThatDoesNotEndOrALibraryThatIsMissingIsReported) {
    struct Case {
        const char* what;
        bool library;
        std::optional<int> ticks;
        std::size_t started;
    };
    // With the file present the registration is started once and hangs; without it nothing is
    // started, although the program would have ended. Both cases finish with the same message and
    // an unloaded window.
    for (const Case& c : {Case{"hangs", true, std::nullopt, 1}, Case{"no file", false, 1, 0}}) {
        // Each case runs in its own session, with path, folder and host set again as in SetUp. The
        // second case expects 0 started processes after the first has had 1, so nothing may carry
        // over.
        platform::Machine session;
        ScriptedUser sessionUser;
        vb::App().Path = kAddin;
        std::filesystem::create_directories(*session.resolve(kAddin));
        basGlobal::globals().HostExcelApp = std::make_shared<office::Application>(office::OfficeHost::Excel);
        if (c.library) std::ofstream(*session.resolve(std::string(kAddin) + "\\Tabrimel.dll")) << "library";
        win::registerProgram(kRegsvr32, [&](const std::string&) -> std::optional<win::DWORD> {
            if (!c.ticks) return std::nullopt;
            return 0;
        });
        // The expected box has to be announced before the load that raises it. The text here is
        // the second line of the prompt; the full prompt is compared afterwards.
        sessionUser.expectMsgBox("The file \"Tabrimel.dll\" is missing or corrupted.");
        auto window = std::make_shared<frmObjectName>();
        ui::Load(*window);
        EXPECT_FALSE(window->isLoaded()) << c.what;
        EXPECT_EQ(win::startedProcesses().size(), c.started) << c.what;
        ASSERT_EQ(sessionUser.msgBoxes().size(), 1u) << c.what;
        EXPECT_EQ(sessionUser.msgBoxes()[0].prompt,
                  "It was not possible to collect Microsoft Excel ObjectNames.\r\nThe file \"Tabrimel.dll\" is "
                  "missing or corrupted.");
        EXPECT_EQ(sessionUser.msgBoxes()[0].buttons, vb::vbCritical);
    }
}

TEST_F(PickerWindow, MembersByNameAndTheBalloonTip) {
    com::registerInProcClass("Tabrimel.CExcel", [] { return std::make_shared<pickertest::FakeExcelEnumerator>(); });
    auto parent = std::make_shared<vb::Object>();
    auto other = std::make_shared<vb::Object>();
    vb::CallByName(picker, "ParentForm", vb::VbSet, {vb::Variant(parent)});
    vb::CallByName(picker, "ParentForm", vb::VbSet, {vb::Variant(other)});  // the first one stays
    EXPECT_EQ(vb::CallByName(picker, "ParentForm", vb::VbGet).object(), parent);
    EXPECT_EQ(vb::CStr(vb::CallByName(picker, "KeyDelimiter", vb::VbGet)), "_");
    // 1447446 is 0x161616 (22 * 65536 + 22 * 256 + 22), the colour by which treeListing marks a
    // node as "coll". The two must change together.
    EXPECT_EQ(vb::CLng(vb::CallByName(picker, "CollectionForeColor", vb::VbGet)), 1447446);

    ui::Load(*picker);
    // lastToolTip gives the window made last, so it is read straight after the load that creates
    // the balloon.
    const win::HWND tip = modToolTipTextExt::lastToolTip();
    ASSERT_NE(tip, 0);
    EXPECT_EQ(
        win::tooltipText(tip),
        "Use:\r\n( > (x)\r\n[ > [x]\r\n\"[ > \"[x]\"\r\n(\" > (\"x\")\r\n&\" > & \"x\"\r\n' > 'x'\r\n,' > ,'x'\r\n"
        ".[ > .[x]\r\n. > .x\r\n! > !x\r\n![ > ![x]");
    // With a parent, the follow timer stops at its first tick.
    picker->tmrPopUpWindow_Timer();
    EXPECT_EQ(picker->tmrPopUpWindow.Interval(), 0);
}

// Help and F1 open the picker's own topic, not the help's contents.
TEST_F(PickerWindow, HelpOpensThePickersTopic) {
    com::registerInProcClass("Tabrimel.CExcel", [] { return std::make_shared<pickertest::FakeExcelEnumerator>(); });
    picker->Show();
    // The HH_INITIALIZE calls open no topic and are left out, which leaves one pair of command and
    // context number for each request.
    auto topics = [] {
        std::vector<std::pair<win::UINT, win::DWORD_PTR>> out;
        for (const auto& call : win::htmlHelpCalls())
            if (call.command != win::HH_INITIALIZE) out.emplace_back(call.command, call.number);
        return out;
    };
    // The button and the key are separate ways to the same topic, so the expected list holds the
    // same pair twice, first from the click and then from F1.
    user.actions().click(picker->cmdHelp);
    user.actions().pressKey(picker->txtUse, "F1");
    EXPECT_EQ(topics(), (std::vector<std::pair<win::UINT, win::DWORD_PTR>>{{win::HH_HELP_CONTEXT, 3190},
                                                                           {win::HH_HELP_CONTEXT, 3190}}));
}

TEST_F(PickerWindow, HiddenModeNeverShowsTheWindow) {
    com::registerInProcClass("Tabrimel.CExcel", [] { return std::make_shared<pickertest::FakeExcelEnumerator>(); });
    // The mode is set before the load, so that neither the load nor the first tick brings the
    // window up.
    vb::CallByName(picker, "HiddenMode", vb::VbLet, {vb::Variant(true)});
    ui::Load(*picker);
    picker->tmrPopUpWindow_Timer();
    EXPECT_FALSE(picker->Visible());
    EXPECT_EQ(picker->tmrPopUpWindow.Interval(), 0);
}

// Without a code pane to insert into, the window goes.
TEST_F(PickerWindow, TheFollowTimerUnloadsWithoutAnOpenProject) {
    com::registerInProcClass("Tabrimel.CExcel", [] { return std::make_shared<pickertest::FakeExcelEnumerator>(); });
    auto t = qvtest::TestVbe().hostedIn("Excel").withStdModule("Module1", "Sub A()\r\n|\r\nEnd Sub");
    t.pane("Module1")->Window()->Visible(true);
    t.vbe()->ActiveCodePane(t.pane("Module1"));
    // Each call loads a fresh window, because a tick may have unloaded the one before. The loaded
    // state is read before the clean-up unload, which would otherwise turn the result into false
    // every time.
    auto tick = [&] {
        auto window = std::make_shared<frmObjectName>();
        ui::Load(*window);
        window->tmrPopUpWindow_Timer();
        const bool loaded = window->isLoaded();
        if (loaded) ui::Unload(*window);
        return loaded;
    };
    basGlobal::globals().gVBE = t.vbe();
    EXPECT_TRUE(tick());
    // The same pane is still the active one; the project's lock is all that has changed since the
    // tick that kept the window.
    t.vbe()->ActiveVBProject()->setProtection(vbide::vbext_pp_locked);
    EXPECT_FALSE(tick());
    // The fixture object t still holds the VBE. Emptying the global alone covers the case where
    // the picker has no editor to ask.
    basGlobal::globals().gVBE.reset();
    EXPECT_FALSE(tick());
}

}  // namespace
