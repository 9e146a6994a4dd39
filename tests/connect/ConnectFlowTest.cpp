// The add-in as the editor meets it: the built library registered like
// regsvr32 does, connected at the editor's start-up, disconnected at its end;
// and the real vbehost doing the same from its command line.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/com/AddinRegistration.h"
#include "platform/com/Com.h"
#include "platform/office/Application.h"
#include "platform/office/CommandBarUser.h"
#include "platform/office/CommandBars.h"
#include "platform/vb/Encoding.h"
#include "platform/vbide/Addins.h"
#include "platform/vbide/VBE.h"
#include "platform/win/Registry.h"
#include "platform/win/VbSettings.h"
#include "src/base/basErrHandler.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/connect/frmTimer.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/support/ZipFixture.h"
#include "tests/support/ui/ScriptedUser.h"

using namespace quorvix;
namespace fs = std::filesystem;

namespace {

class ConnectFlow : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        fs::copy_file(fs::path(QV_BIN_DIR) / "Quorvix.so", linux(inAddin("Quorvix.so")));
        ASSERT_EQ(com::registerServer(inAddin("Quorvix.so")), com::S_OK);
        vbe = vbide::startVBE();
    }
    void TearDown() override {
        vbe.reset();
        vbide::stopVBE();
    }
    // The editor destroys an add-in's tool windows when it disconnects it.
    void disconnect() {
        std::vector<const vbide::Window*> windows{g().gSearchWindow.get(), g().gExplorerWindow.get()};
        vbide::disconnectAll(*vbe);
        for (auto* w : windows)
            if (w) vbe->Windows()->remove(w);
    }
    void connect() {
        vbide::connectStartupAddins(*vbe);
        for (auto& f : com::addinFailures()) ADD_FAILURE() << f.stage << " " << f.number << " " << f.description;
    }
    std::shared_ptr<vbide::VBE> vbe;
};

TEST_F(ConnectFlow, RegistersConnectsAndReleases) {
    auto& reg = win::registry();
    auto editor = reg.getValue(com::editorAddinsBaseKey() + "\\Addins\\Quorvix.Connect", "LoadBehavior");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->number, 1u);
    for (auto [host, name] :
         {std::pair{"Access", "Quorvix2Access"}, {"Word", "Quorvix2Word"}, {"Excel", "Quorvix2Excel"}}) {
        auto addins = com::officeAddins(host);
        ASSERT_EQ(addins.size(), 1u) << host;
        EXPECT_EQ(addins[0].FriendlyName, name);
        EXPECT_EQ(addins[0].Description, "Add-In Project Template");
        EXPECT_EQ(addins[0].LoadBehavior, 3);
    }
    EXPECT_FALSE(com::clsidFromProgId("Quorvix.docCodeExplorer").empty());

    ScriptedUser user;
    shelltest::cancelFirstStart(user);
    connect();
    EXPECT_EQ(vb::App().Path, shelltest::kAddinFolder);
    EXPECT_EQ(g().gVBE, vbe);
    EXPECT_FALSE(g().gTestMode);
    EXPECT_EQ(g().gFormShowStyle, 1);
    EXPECT_EQ(get(inAddin("qrntp.ini")).substr(0, 14), "[Scope Prefix]");
    EXPECT_NE(get(inAddin("qrnusr.ini")).find("Base Folder=\\vbcode\\"), std::string::npos);
    for (auto* f : {"vbcode", "vbcode\\Library", "vbcode\\Fragments", "vbcode\\Classes", "vbcode\\Templates",
                    "vbcode\\Fragments\\ErrorHandlers"})
        EXPECT_TRUE(exists(inAddin(f))) << f;
    ASSERT_TRUE(g().gSearchWindow && g().gExplorerWindow);
    EXPECT_EQ(g().gSearchWindow->Caption(), "Shortcuts and Search");
    EXPECT_EQ(g().gExplorerWindow->Caption(), "Code Explorer");
    EXPECT_EQ(g().gExplorerWindow->guidPosition(), "CodeExplorerQuorvix");
    EXPECT_EQ(com::TypeName(g().gExplorerDoc), "docCodeExplorer");
    EXPECT_FALSE(g().gExplorerWindow->Visible());
    EXPECT_TRUE(g().gTimerForm && g().gTimerForm->isLoaded());
    EXPECT_TRUE(vbe->CommandBars()->Item("Quorvan")->Visible());
    EXPECT_NE(g().gImmediateHwnd, 0);
    EXPECT_EQ(vbe->immediateText(), "");

    vbide::disconnectAll(*vbe);
    EXPECT_FALSE(g().gVBE || g().gConnect || g().gSearchWindow || g().gSearchDoc || g().gExplorerWindow ||
                 g().gExplorerDoc);
    EXPECT_TRUE(g().gTimerForm && !g().gTimerForm->isLoaded());
    EXPECT_THROW(vbe->CommandBars()->Item("Quorvan"), vb::Error);
    EXPECT_EQ(vb::GetSetting("Quorvan", "Quorvix", "ToolbarPos"), "1");
}

TEST_F(ConnectFlow, TestModeStaysOnForTheProcess) {
    ScriptedUser user;
    shelltest::cancelFirstStart(user);
    connect();
    disconnect();
    put(inAddin("testing.txt"), "");
    // Developer data is still empty: the dialog and the window questions come
    // at every start.
    shelltest::cancelFirstStart(user)
        .expectMsgBox("Code Explorer", vb::vbNo)
        .expectMsgBox("Shortcuts and Search", vb::vbNo);
    connect();
    EXPECT_TRUE(g().gTestMode);
    EXPECT_EQ(g().gFormShowStyle, 0);
    disconnect();
    fs::remove(linux(inAddin("testing.txt")));
    shelltest::cancelFirstStart(user)
        .expectMsgBox("Code Explorer", vb::vbNo)
        .expectMsgBox("Shortcuts and Search", vb::vbNo);
    connect();
    EXPECT_TRUE(g().gTestMode);
    EXPECT_EQ(g().gFormShowStyle, 1);
    disconnect();
}

TEST_F(ConnectFlow, TheSettingsDialogShowsAndHidesTheToolWindows) {
    ScriptedUser user;
    shelltest::cancelFirstStart(user);
    connect();
    ASSERT_TRUE(g().gSearchWindow && g().gExplorerWindow);
    EXPECT_FALSE(g().gExplorerWindow->Visible());
    user.onForm("frmSettings", [](ui::Form& f, ui::UserActions& u) {
        u.setValue(u.control(f, "tabOptions"), "5");
        u.setValue(u.control(f, "chkViewCodeExplorerWindow"), "1");
        u.click(u.control(f, "cmdApply"));
        u.click(u.control(f, "cmdOK"));
    });
    office::clickByPath(*vbe->CommandBars(), "Quorvan/Hel&p/&Settings...");
    EXPECT_TRUE(g().gExplorerWindow->Visible());
    EXPECT_FALSE(g().gSearchWindow->Visible());
    EXPECT_NE(get(inAddin("qrnusr.ini")).find("View Code Explorer Window=-1"), std::string::npos);
    disconnect();
}

// The text with every from replaced by to.
std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A settings file's text with the key's value replaced.
std::string replaced(std::string text, const std::string& key, const std::string& value) {
    const auto at = text.find("\r\n" + key + "=");
    const auto end = text.find("\r\n", at + 2);
    return text.replace(at + 2, end - at - 2, key + "=" + value);
}

// Where the add-in keeps the bar's place and the tip options, and where the
// editor keeps its options.
const std::string kStore = "HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Quorvan\\Quorvix";
const std::string kEditorOptions = "HKEY_CURRENT_USER\\Software\\Microsoft\\VBA\\6.0\\Common";

// What a start does with a damaged value it names: mends it in the store
// (a settings file kept beside it as it was), or leaves the file as it is:
// a value that may be right on another day (a share away, a handler's
// template not there), or one whose default is the stored value itself (a
// file a setting names replaced by a folder).
enum class Outcome { Mended, Kept };

// One stored value damaged on its own.
struct DamagedValue {
    const char* what;
    const char* stored;                 // registry value name; empty: a settings file
    std::string text;                   // the registry value's text, or the settings file's bytes
    const char* file;                   // the settings file
    int setting;                        // the setting that takes its default (-1: none)
    const char* named;                  // what the report names ("" for no report)
    std::string key = kStore;           // the registry key of a registry value
    const char* mended = "";            // the registry value's text once mended ("": an option never written)
    Outcome outcome = Outcome::Mended;  // what becomes of a settings file's value
    const char* folder = "";            // a file below the add-in's folder replaced by a folder
};

// The damaged values, made from the user's two settings files as a later
// start finds them.
std::vector<DamagedValue> damagedValues(const std::string& usr, const std::string& tp) {
    auto utf16 = [](const std::string& text) {
        std::string bytes = "\xFF\xFE";
        for (char c : text) bytes += std::string{c, '\0'};
        return bytes;
    };
    const std::string huge(100000, 'x');
    return {
        {"row not a number", "ToolbarIndex", "abc", "", -1, "\"ToolbarIndex\"", kStore, "0"},
        {"position empty", "ToolbarPos", "", "", -1, "\"ToolbarPos\"", kStore, "1"},
        {"position not a number", "ToolbarPos", "abc", "", -1, "\"ToolbarPos\"", kStore, "1"},
        {"position -1", "ToolbarPos", "-1", "", -1, "\"ToolbarPos\"", kStore, "1"},
        {"position of a pop-up", "ToolbarPos", "5", "", -1, "\"ToolbarPos\"", kStore, "1"},
        {"position 7", "ToolbarPos", "7", "", -1, "\"ToolbarPos\"", kStore, "1"},
        {"position past a Double", "ToolbarPos", "1e400", "", -1, "\"ToolbarPos\"", kStore, "1"},
        {"left not a number", "ToolbarLeft", "x", "", -1, "\"ToolbarLeft\"", kStore, "0"},
        {"left a letter after a digit", "ToolbarLeft", "x1", "", -1, "\"ToolbarLeft\"", kStore, "0"},
        {"left past a Long", "ToolbarLeft", "2147483648", "", -1, "\"ToolbarLeft\"", kStore, "0"},
        {"left of 100,000 characters", "ToolbarLeft", huge, "", -1, "\"ToolbarLeft\"", kStore, "0"},
        {"top past a Long", "ToolbarTop", "2147483648", "", -1, "\"ToolbarTop\"", kStore, "0"},
        {"start-up tip option", "Show Tips at Startup", "maybe", "", -1, "\"Show Tips at Startup\"", kStore, "0"},
        {"builder tip option", "Show Tips at Builder Open", "maybe", "", -1, "\"Show Tips at Builder Open\"", kStore,
         "0"},
        {"editor font height", "FontHeight", "big", "", -1, "\"FontHeight\"", kEditorOptions, ""},
        {"NUL at the start", "", std::string(1, '\0') + usr, "qrnusr.ini", -1, "NUL"},
        {"NUL in the middle", "", usr.substr(0, 40) + std::string(1, '\0') + usr.substr(40), "qrnusr.ini", -1, "NUL"},
        {"saved as UTF-16", "", utf16(usr), "qrnusr.ini", -1, ""},
        {"label a number", "", replaced(usr, "ErrorHandler", "-5"), "qrnusr.ini", 7, "\"ErrorHandler\""},
        {"label not a name", "", replaced(usr, "ExitHandler", "1 bad-name"), "qrnusr.ini", 8, "\"ExitHandler\""},
        {"label of 100,000 characters", "", replaced(usr, "ExitHandler", huge), "qrnusr.ini", 8, "\"ExitHandler\""},
        {"procedure with signs", "", replaced(usr, "ErrorHandle Procedure", "a<>|\"*?b"), "qrnusr.ini", 5,
         "\"ErrorHandle Procedure\""},
        {"constant empty", "", replaced(usr, "Module Name Constant", ""), "qrnusr.ini", 44, "\"Module Name Constant\""},
        {"constant a path", "", replaced(usr, "Procedure Name Constant", "C:\\x\\y"), "qrnusr.ini", 45,
         "\"Procedure Name Constant\""},
        {"labels alike", "", replaced(usr, "ExitHandler", "HandleError"), "qrnusr.ini", 8, "\"ExitHandler\""},
        {"handler file a device", "", replaced(usr, "ErrorHandle File", "CON"), "qrnusr.ini", 51,
         "\"ErrorHandle File\""},
        {"base folder a device", "", replaced(usr, "Base Folder", "\\vbcode\\AUX\\"), "qrnusr.ini", 57,
         "\"Base Folder\""},
        {"library a device", "", replaced(usr, "Library Folder", "\\vbcode\\NUL\\"), "qrnusr.ini", 56,
         "\"Library Folder\""},
        {"auto-prefix mode", "", replaced(usr, "Auto Prefix Variable Name", "7"), "qrnusr.ini", 46,
         "\"Auto Prefix Variable Name\""},
        {"yes/no of 100,000 characters", "", replaced(usr, "Declaration Indented", huge), "qrnusr.ini", -1,
         "\"Declaration Indented\""},
        {"tag with a blank", "", replaced(usr, "Const Tag", "c x"), "qrnusr.ini", 22, "\"Const Tag\""},
        // The names the error handler's code uses differ from one another.
        {"procedure as the module constant", "", replaced(usr, "ErrorHandle Procedure", "cstrModule"), "qrnusr.ini", 5,
         "\"ErrorHandle Procedure\""},
        {"module constant as the procedure", "", replaced(usr, "Module Name Constant", "ErrorHandle"), "qrnusr.ini", 44,
         "\"Module Name Constant\""},
        {"label as a constant", "", replaced(usr, "ErrorHandler", "cstrProcedure"), "qrnusr.ini", 7,
         "\"ErrorHandler\""},
        // The handlers written by default are templates of the error-handlers folder.
        // A handler whose template is not in the folder may be there another
        // day: the session goes with the default, the file keeps it.
        {"procedure builder's handler", "", replaced(usr, "Add Error Handling Procedure", "abc xyz"), "qrnusr.ini", 29,
         "\"Add Error Handling Procedure\"", kStore, "", Outcome::Kept},
        {"method builder's handler", "", replaced(usr, "Add Error Handling Method", "Team Handler"), "qrnusr.ini", 24,
         "\"Add Error Handling Method\"", kStore, "", Outcome::Kept},
        {"property builder's handler", "", replaced(usr, "Add Error Handling Property", "abc xyz"), "qrnusr.ini", 18,
         "\"Add Error Handling Property\"", kStore, "", Outcome::Kept},
        {"default handler", "", replaced(usr, "Default Error Handle", "abc xyz"), "qrnusr.ini", 4,
         "\"Default Error Handle\"", kStore, "", Outcome::Kept},
        {"handler a device", "", replaced(usr, "Default Error Handle", "CON"), "qrnusr.ini", 4,
         "\"Default Error Handle\""},
        // A place this machine cannot reach now.
        {"library on a drive this machine lacks", "", replaced(usr, "Library Folder", "E:\\Team\\Library\\"),
         "qrnusr.ini", 56, "\"Library Folder\"", kStore, "", Outcome::Kept},
        {"header on a share", "", replaced(usr, "Procedure Header File", "\\\\fileserver\\vba\\ProcedureHeader.bas"),
         "qrnusr.ini", 53, "\"Procedure Header File\"", kStore, "", Outcome::Kept},
        // The error-handling module is saved as a file of its name; Err is VBA's own object.
        {"handler module a device", "", replaced(usr, "ErrorHandle Module", "CON"), "qrnusr.ini", 6,
         "\"ErrorHandle Module\""},
        {"handler module a device in lower case", "", replaced(usr, "ErrorHandle Module", "lpt1"), "qrnusr.ini", 6,
         "\"ErrorHandle Module\""},
        {"handler procedure Err", "", replaced(usr, "ErrorHandle Procedure", "err"), "qrnusr.ini", 5,
         "\"ErrorHandle Procedure\""},
        {"NUL in the handler procedure", "", replaced(usr, "ErrorHandle Procedure", std::string("Err\0orHandle", 12)),
         "qrnusr.ini", 5, "\"ErrorHandle Procedure\""},
        {"NUL as the exit label", "", replaced(usr, "ExitHandler", std::string(1, '\0')), "qrnusr.ini", 8,
         "\"ExitHandler\""},
        // The developer's data the headers write: any length (a header line
        // too long is refused where it is written).
        {"initials of 100,000 characters", "", replaced(usr, "Initials", std::string(100000, 'x')), "qrnusr.ini", -1,
         ""},
        {"copyright of 327 characters", "", replaced(usr, "Copyright", std::string(327, 'c')), "qrnusr.ini", -1, ""},
        {"all four past 255 characters", "",
         replaced(replaced(replaced(replaced(usr, "Developer", "Tester" + std::string(300, 'd')), "Initials",
                                    std::string(300, 'i')),
                           "Organization", std::string(300, 'o')),
                  "Copyright", std::string(300, 'c')),
         "qrnusr.ini", -1, ""},
        {"initials outside the code page", "", "\xFF\xFE" + vb::toUtf16Le(replaced(usr, "Initials", "\xE2\x98\x95")),
         "qrnusr.ini", 1, "\"Initials\""},
        {"prefix with a quote", "", replaced(tp, "Prefix Module", "m'"), "qrntp.ini", 11, "\"Prefix Module\""},
        {"prefix a digit", "", replaced(tp, "Prefix Global", "1"), "qrntp.ini", 12, "\"Prefix Global\""},
        {"type prefix with a blank", "", replaced(tp, "Long Prefix", "abc xyz"), "qrntp.ini", -1, "\"Long Prefix\""},
        {"type prefix of 100,000 characters", "", replaced(tp, "String Prefix", "str, " + huge), "qrntp.ini", -1,
         "\"String Prefix\""},
        // A file a setting names by default replaced by a folder: nothing to
        // mend, said once in the session.
        {"collection-class template a folder", "", usr, "qrnusr.ini", 52, "\"Collection Class Template\"", kStore, "",
         Outcome::Kept, "vbcode\\Templates\\CollectionClass\\CollectionClass.cls"},
        {"procedure header a folder", "", usr, "qrnusr.ini", 53, "\"Procedure Header File\"", kStore, "", Outcome::Kept,
         "vbcode\\Fragments\\Headers And Comments\\ProcedureHeader.bas"},
        {"handler file a folder", "", usr, "qrnusr.ini", 51, "\"ErrorHandle File\"", kStore, "", Outcome::Kept,
         "vbcode\\ErrorHandlers\\basErrorHandle.bas"},
        {"prefix standards file a folder", "", usr, "qrnusr.ini", 55, "\"Prefix Standards File\"", kStore, "",
         Outcome::Kept, "qrntp.ini"},
    };
}

// The value's damage as the user's files and registry hold it before a start.
void damage(win::Registry& reg, const DamagedValue& c) {
    for (const auto& [value, text] :
         {std::pair{"ToolbarPos", "1"}, {"ToolbarIndex", "0"}, {"ToolbarLeft", "0"}, {"ToolbarTop", "0"}})
        reg.setValue(kStore, value, win::RegValue::sz(text));
    for (const char* value : {"Show Tips at Startup", "Show Tips at Builder Open"}) reg.deleteValue(kStore, value);
    reg.deleteValue(kEditorOptions, "FontHeight");
    if (*c.stored) reg.setValue(c.key, c.stored, win::RegValue::sz(c.text));
}

// Whatever the stored settings hold, the add-in connects with its bar: each
// value damaged on its own (the bar's place and the tip options in the
// per-user store, the editor's font, bytes and texts of the two settings
// files) is said once, in words that name the value and where it is kept,
// quoting a long text cut short; its default is used and written back (a
// damaged settings file is kept beside it before it is written over), so
// that the next start says nothing. An option of the editor's, which the
// add-in never writes, is said once in each session.
TEST_F(ConnectFlow, EveryStoredValueIsOneTheAddinStartsWith) {
    ScriptedUser user;
    shelltest::cancelFirstStart(user);
    connect();
    disconnect();
    // The user's files as a later start finds them (no first-start question).
    const std::string usr0 = get(inAddin("qrnusr.ini"));
    const auto at = usr0.find("\r\nDeveloper=");
    const std::string usr = usr0.substr(0, at) + "\r\nDeveloper=Tester" + usr0.substr(usr0.find("\r\n", at + 2));
    const std::string tp = get(inAddin("qrntp.ini"));
    for (const auto& c : damagedValues(usr, tp)) {
        SCOPED_TRACE(c.what);
        put(inAddin("qrnusr.ini"), usr);
        put(inAddin("qrntp.ini"), tp);
        for (const auto& n : {"qrnusr (damaged).ini", "qrntp (damaged).ini"}) fs::remove(linux(inAddin(n)));
        damage(win::registry(), c);
        if (!*c.stored) put(inAddin(c.file), c.text);
        const fs::path folder = *c.folder ? linux(inAddin(c.folder)) : fs::path();
        if (*c.folder) {
            fs::remove(folder);
            fs::create_directories(folder);
        }
        basErrHandler::reportLogClear();
        connect();
        // Connected, with its bar where a fresh install puts it.
        auto bar = vbe->CommandBars()->Item("Quorvan");
        EXPECT_TRUE(bar->Visible());
        EXPECT_EQ(bar->Controls()->Count(), 12);
        EXPECT_EQ(bar->Position(), office::msoBarTop);
        EXPECT_TRUE(g().gSearchWindow && g().gExplorerWindow && g().gTimerForm);
        // Said once, naming the value and where it is kept, a long text cut short.
        const auto& log = basErrHandler::reportLog();
        if (*c.named) {
            ASSERT_EQ(log.size(), 1u) << (log.empty() ? "" : log[0]);
            EXPECT_NE(log[0].find(c.named), std::string::npos) << log[0];
            EXPECT_NE(log[0].find(*c.stored ? c.key : inAddin(c.file)), std::string::npos) << log[0];
            EXPECT_LT(log[0].size(), 1500u);
        } else {
            EXPECT_TRUE(log.empty()) << log[0];
        }
        // The user's own values still count; the refused one has its default.
        EXPECT_EQ(vb::CStr(g().gSettings[0]).substr(0, 6), "Tester");
        if (c.setting >= 0) {
            const auto held = g().gSettings;
            modIniVarsQuorvan::SettingsDefaultsSet();
            EXPECT_EQ(vb::CStr(held[static_cast<size_t>(c.setting)]),
                      vb::CStr(g().gSettings[static_cast<size_t>(c.setting)]));
            g().gSettings = held;
        }
        // A value that harms nothing, or may be right on another day, stays
        // in the file: nothing is written, no copy made.
        const bool kept =
            !*c.stored && (!*c.named || c.outcome == Outcome::Kept) && std::string(c.text).rfind("\xFF\xFE", 0) != 0;
        if (kept) {
            EXPECT_EQ(get(inAddin(c.file)), c.text);
            EXPECT_FALSE(exists(inAddin("qrnusr (damaged).ini")));
            EXPECT_FALSE(exists(inAddin("qrntp (damaged).ini")));
        }
        // A settings file that was written over is kept as it was beside it.
        if (!*c.stored && *c.named && c.outcome == Outcome::Mended) {
            const std::string stem = std::string(c.file).substr(0, std::string(c.file).size() - 4);
            EXPECT_EQ(get(inAddin(stem + " (damaged).ini")), c.text);
            EXPECT_NE(get(inAddin(c.file)), c.text);
            // (One saved as UTF-16 stays so.)
            if (c.text.rfind("\xFF\xFE", 0) != 0) {
                EXPECT_EQ(get(inAddin(c.file)).find('\0'), std::string::npos);
            }
        }
        // A value of the store holds its default now; the editor's option is as it was.
        if (*c.stored) {
            const auto held = win::registry().getValue(c.key, c.stored);
            ASSERT_TRUE(held);
            EXPECT_EQ(held->text, *c.mended ? std::string(c.mended) : c.text);
        }
        disconnect();
        // The next start finds nothing to say (what the session goes
        // without was said in it); a kept value is still there.
        basErrHandler::reportLogClear();
        connect();
        EXPECT_TRUE(basErrHandler::reportLog().empty()) << basErrHandler::reportLog()[0];
        disconnect();
        if (kept) {
            EXPECT_EQ(get(inAddin(c.file)), c.text);
            EXPECT_FALSE(exists(inAddin("qrnusr (damaged).ini")));
            EXPECT_FALSE(exists(inAddin("qrntp (damaged).ini")));
        }
        if (*c.folder) fs::remove_all(folder);
    }
}

// A file or folder setting holds any path Windows takes, relative to the
// add-in's folder or empty too. One on a share or a drive this machine lacks
// may be reachable on another day: the session goes with the default, says
// so once naming key, value and file, and leaves the file as it is. One no
// path can be (longer than Windows takes, a folder for a file) is said once
// at start, naming the key and the file, and its default is written back
// with the file as it was kept beside it: the next start is clean.
TEST_F(ConnectFlow, StoredPathsAreTakenWhereverWindowsTakesThem) {
    ScriptedUser user;
    shelltest::cancelFirstStart(user);
    connect();
    disconnect();
    const std::string usr = replaced(get(inAddin("qrnusr.ini")), "Developer", "Tester");
    enum Fate { Taken, Kept, Mended };
    const struct Case {
        const char* key;
        std::string value;
        Fate fate;
    } cases[] = {
        {"Base Folder", "vbcode\\", Taken},
        {"Base Folder", "MyCode\\", Taken},
        {"Base Folder", "", Taken},
        {"Library Folder", "vbcode\\Library\\", Taken},
        {"Library Folder", "", Taken},
        {"Procedure Header File", "", Taken},
        {"Prefix Standards File", "", Taken},
        {"ErrorHandle File", "", Taken},
        {"Base Folder", "\\\\srv\\share\\code\\", Kept},
        {"Base Folder", "D:\\code\\", Kept},
        {"Library Folder", "\\\\srv\\share\\Library\\", Kept},
        {"Library Folder", "E:\\Team\\Library\\", Kept},
        {"Procedure Header File", "\\\\fileserver\\vba\\ProcedureHeader.bas", Kept},
        {"Base Folder", "C:\\" + std::string(300, 'b') + "\\", Mended},
        {"Base Folder", "C:\\" + std::string(240, 'b') + "\\", Mended},
        {"ErrorHandle File", "C:\\" + std::string(300, 'e') + ".bas", Mended},
        {"Procedure Header File", std::string(240, 'h') + ".bas", Mended},
        {"Module Header File", "\\vbcode\\", Mended},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        const std::string text = replaced(usr, c.key, c.value);
        put(inAddin("qrnusr.ini"), text);
        fs::remove(linux(inAddin("qrnusr (damaged).ini")));
        basErrHandler::reportLogClear();
        connect();
        const auto& log = basErrHandler::reportLog();
        const int* numbers = modIniVarsQuorvan::settingNumbers();
        const auto* found = std::find_if(numbers, numbers + modIniVarsQuorvan::kSettingCount,
                                         [&](int n) { return modIniVarsQuorvan::Item2Name(n) == c.key; });
        ASSERT_NE(found, numbers + modIniVarsQuorvan::kSettingCount);
        const long item = *found;
        if (c.fate == Taken) {
            EXPECT_TRUE(log.empty()) << log[0];
            EXPECT_EQ(vb::CStr(g().gSettings[static_cast<size_t>(item)]), c.value);
            EXPECT_EQ(get(inAddin("qrnusr.ini")), text);
            EXPECT_FALSE(exists(inAddin("qrnusr (damaged).ini")));
        } else {
            ASSERT_EQ(log.size(), 1u) << (log.empty() ? "" : log[0] + " | " + log.back());
            EXPECT_NE(log[0].find("\"" + std::string(c.key) + "\""), std::string::npos) << log[0];
            EXPECT_NE(log[0].find(inAddin("qrnusr.ini")), std::string::npos) << log[0];
            const auto held = g().gSettings;
            modIniVarsQuorvan::SettingsDefaultsSet();
            const std::string fallback = vb::CStr(g().gSettings[static_cast<size_t>(item)]);
            g().gSettings = held;
            EXPECT_EQ(vb::CStr(g().gSettings[static_cast<size_t>(item)]), fallback);
            if (c.fate == Kept) {
                EXPECT_NE(log[0].find("cannot use in this session"), std::string::npos) << log[0];
                EXPECT_NE(log[0].find("The file is left as it is."), std::string::npos) << log[0];
                EXPECT_EQ(get(inAddin("qrnusr.ini")), text);
                EXPECT_FALSE(exists(inAddin("qrnusr (damaged).ini")));
            } else {
                EXPECT_EQ(get(inAddin("qrnusr.ini")), replaced(text, c.key, fallback));
                EXPECT_EQ(get(inAddin("qrnusr (damaged).ini")), text);
            }
        }
        EXPECT_EQ(vb::CStr(g().gSettings[0]), "Tester");
        disconnect();
        // The next start finds nothing to say.
        basErrHandler::reportLogClear();
        connect();
        EXPECT_TRUE(basErrHandler::reportLog().empty()) << basErrHandler::reportLog()[0];
        if (c.fate == Kept) {
            EXPECT_EQ(get(inAddin("qrnusr.ini")), text);
        }
        disconnect();
    }
}

// The prefix standards file may be any file: a team's shared one, or one
// that is no settings text at all (the add-in's own library, loaded as the
// editor runs). It is never rewritten: a file that cannot be read as
// settings text is said once and left as it is; a prefix the add-in refuses
// in a shared file is said and skipped. Only the add-in's own two settings
// files are mended, with their copy kept.
TEST_F(ConnectFlow, AMendWritesOnlyTheAddinsOwnSettingsFiles) {
    ScriptedUser user;
    shelltest::cancelFirstStart(user);
    connect();
    disconnect();
    const std::string usr = replaced(get(inAddin("qrnusr.ini")), "Developer", "Tester");
    put(inAddin("Other.so"), std::string("\x7F"
                                         "ELF\x02\x01\x01\0\0\0[Prefix]\r\nLong Prefix=lng\r\n",
                                         35));
    const std::string shared = "[Prefix]\r\nLong Prefix=lng, abc xyz\r\nString Prefix=str\r\n";
    put("C:\\Team\\Prefixes.ini", shared);
    const struct Case {
        const char* file;  // the setting's text
        std::string path;  // the file it names
        const char* said;  // a piece of what is said
    } cases[] = {
        {"\\Quorvix.so", inAddin("Quorvix.so"), "cannot be read as settings text"},
        {"Other.so", inAddin("Other.so"), "cannot be read as settings text"},
        {"C:\\Team\\Prefixes.ini", "C:\\Team\\Prefixes.ini", "\"Long Prefix\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = replaced(usr, "Prefix Standards File", c.file);
        put(inAddin("qrnusr.ini"), text);
        // (The add-in's library, too big to read whole twice, by its size and time.)
        const auto stamp = [&] {
            const fs::path file = linux(c.path);
            return std::to_string(fs::file_size(file)) + " " +
                   std::to_string(fs::last_write_time(file).time_since_epoch().count()) +
                   (fs::file_size(file) < 1000000 ? get(c.path) : std::string());
        };
        const std::string before = stamp();
        basErrHandler::reportLogClear();
        connect();
        const auto& log = basErrHandler::reportLog();
        ASSERT_EQ(log.size(), 1u) << (log.empty() ? "" : log[0] + " | " + log.back());
        EXPECT_NE(log[0].find(c.said), std::string::npos) << log[0];
        EXPECT_NE(log[0].find(c.path), std::string::npos) << log[0];
        EXPECT_TRUE(g().gTimerForm);
        disconnect();
        basErrHandler::reportLogClear();
        connect();
        EXPECT_TRUE(basErrHandler::reportLog().empty()) << basErrHandler::reportLog()[0];
        disconnect();
        // Nothing written, no copy beside it; the settings file as it was.
        EXPECT_EQ(stamp(), before);
        EXPECT_EQ(get(inAddin("qrnusr.ini")), text);
        for (const char* copy : {"Quorvix (damaged).so", "Other (damaged).so", "qrnusr (damaged).ini"})
            EXPECT_FALSE(exists(inAddin(copy))) << copy;
        EXPECT_FALSE(exists("C:\\Team\\Prefixes (damaged).ini"));
    }
}

TEST_F(ConnectFlow, OfficeHostsHandOverTheirApplication) {
    auto excel = std::make_shared<office::Application>(office::OfficeHost::Excel);
    vbide::connectOfficeAddins("Excel", excel);
    EXPECT_EQ(g().HostExcelApp, excel);
    EXPECT_FALSE(g().HostAccessApp);
    vbide::disconnectOfficeAddins("Excel");
    EXPECT_FALSE(g().HostExcelApp);
    // Anything but an object named exactly "Application" is not kept.
    vbide::connectOfficeAddins("Word", vbe);
    EXPECT_FALSE(g().HostWordApp);
    vbide::disconnectOfficeAddins("Word");
}

// ---- the real vbehost --------------------------------------------------------------

struct Run {
    int code = -1;
    std::string out;
};

Run vbehost(const fs::path& home, const std::string& args) {
    Run r;
    std::string cmd = std::string("cd '") + QV_SOURCE_DIR + "' && '" + QV_BIN_DIR + "/vbehost' --home '" +
                      home.string() + "' " + args + " 2>&1 </dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(Vbehost, RegisterConnectListDisconnect) {
    platform::Machine machine;  // only for its private home folder
    fs::path home = machine.home() / "session";
    auto r = vbehost(home, std::string("register '") + QV_BIN_DIR + "/Quorvix.so'");
    ASSERT_EQ(r.code, 0) << r.out;
    // The first start asks for the user's personal data; with a name given,
    // the next start asks nothing.
    r = vbehost(home,
                "-e 'answer msgbox ok' -e 'dialog frmSettings\n  set txtDeveloper Tester\n  click cmdOK' -e 'open "
                "examples/Orders' -e 'ls "
                "\"C:\\Program Files\\Quorvix\"' -e 'ls \"C:\\Program Files\\Quorvix\\vbcode\"' -e immediate");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out,
              // The add-in with the enumerator libraries that ship with it,
              // and the files its first start writes.
              "CodeLineBuilder.txt\nDirectAccess.txt\nDravelin.so\nFragmentBuilder.txt\nProcBuilder.txt\nqrntp."
              "ini\nqrnusr.ini\nQuorvix.so\nQuorvix_Startup.txt\nTabrimel.so\nVarBuilder.txt\nvbcode\\\nClasses\\\n"
              "ErrorHandlers\\\nFragments\\\nLibrary\\\nTemplates\\\n");
    EXPECT_TRUE(fs::exists(home / "C/Program Files/Quorvix/vbcode/Fragments/ErrorHandlers"));

    r = vbehost(home, "-e 'ls \"C:\\No Folder\"'");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("no folder C:\\No Folder"), std::string::npos) << r.out;
}

// The same damaged values as a user meets them in vbehost: the add-in says
// each as it connects (on standard error, exit code 2) and the session goes
// on to run the script, a builder with the editor's font among it; what the
// session wrote is kept, so the next run is clean, but for an option of the
// editor's, which is said again.
TEST(Vbehost, EveryStoredValueIsSaidOnceAndTheSessionGoesOn) {
    platform::Machine machine;  // only for its private home folder
    const fs::path home = machine.home() / "session";
    auto r = vbehost(home, std::string("register '") + QV_BIN_DIR + "/Quorvix.so'");
    ASSERT_EQ(r.code, 0) << r.out;
    r = vbehost(home, "-e 'answer msgbox ok' -e 'dialog frmSettings\n  set txtDeveloper Tester\n  click cmdOK'");
    ASSERT_EQ(r.code, 0) << r.out;
    const fs::path addin = home / "C/Program Files/Quorvix";
    const fs::path registryFile = home / "registry.reg";
    auto read = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string usr = read(addin / "qrnusr.ini");
    const std::string tp = read(addin / "qrntp.ini");
    ASSERT_NE(usr.find("Developer=Tester"), std::string::npos);
    const std::string script =
        "-e 'open examples/Orders' -e 'caret basOrders 44 5' -e 'dialog frmFragments\n  close' -e 'click "
        "\"Quorvan/Insert Fragme&nt...\"' -e modules";
    auto reports = [](const std::string& out) {
        size_t n = 0;
        for (size_t at = out.find("start-up: the add-in reported"); at != std::string::npos;
             at = out.find("start-up: the add-in reported", at + 1))
            ++n;
        return n;
    };
    for (const auto& c : damagedValues(usr, tp)) {
        SCOPED_TRACE(c.what);
        std::ofstream(addin / "qrnusr.ini", std::ios::binary) << usr;
        std::ofstream(addin / "qrntp.ini", std::ios::binary) << tp;
        for (const char* n : {"qrnusr (damaged).ini", "qrntp (damaged).ini"}) fs::remove(addin / n);
        {
            win::Registry reg;
            reg.load(registryFile);
            damage(reg, c);
            reg.save(registryFile);
        }
        if (!*c.stored) std::ofstream(addin / c.file, std::ios::binary) << c.text;
        const fs::path folder = *c.folder ? addin / replacedAll(c.folder, "\\", "/") : fs::path();
        if (*c.folder) {
            fs::remove(folder);
            fs::create_directories(folder);
        }
        // A value kept in the file is said in every session, the file as it was.
        const bool kept = !*c.stored && c.outcome == Outcome::Kept;
        const auto fileKept = [&] {
            if (!kept) return;
            EXPECT_EQ(read(addin / c.file), c.text);
            for (const char* n : {"qrnusr (damaged).ini", "qrntp (damaged).ini"}) EXPECT_FALSE(fs::exists(addin / n));
        };
        r = vbehost(home, script);
        // The script ran to its end.
        EXPECT_NE(r.out.find("basOrders\t1\t"), std::string::npos) << r.out.substr(0, 2000);
        if (*c.named) {
            EXPECT_EQ(r.code, 2) << r.out.substr(0, 2000);
            EXPECT_EQ(reports(r.out), 1u) << r.out.substr(0, 2000);
            EXPECT_NE(r.out.find(c.named), std::string::npos) << r.out.substr(0, 2000);
            EXPECT_LT(r.out.size(), 3000u);
        } else {
            EXPECT_EQ(r.code, 0) << r.out.substr(0, 2000);
        }
        if (*c.stored) {
            win::Registry reg;
            reg.load(registryFile);
            const auto held = reg.getValue(c.key, c.stored);
            ASSERT_TRUE(held);
            if (!*c.mended) {
                EXPECT_EQ(held->text, c.text);
            } else if (std::string(c.stored).rfind("Toolbar", 0) != 0) {
                // (The bar's place is written as the bar stands when the add-in disconnects.)
                EXPECT_EQ(held->text, c.mended);
            }
        }
        fileKept();
        // The next run: nothing to say but an option of the editor's, or
        // what the session goes without.
        r = vbehost(home, script);
        const bool again = (*c.stored && !*c.mended) || kept;
        EXPECT_EQ(r.code, again ? 2 : 0) << r.out.substr(0, 2000);
        EXPECT_EQ(reports(r.out), again ? 1u : 0u) << r.out.substr(0, 2000);
        if (again) {
            EXPECT_NE(r.out.find(c.named), std::string::npos) << r.out.substr(0, 2000);
        }
        EXPECT_NE(r.out.find("basOrders\t1\t"), std::string::npos) << r.out.substr(0, 2000);
        fileKept();
        if (*c.folder) fs::remove_all(folder);
    }
}

// A prefix standards file naming a library the editor has loaded (the
// add-in's own, an enumerator library) is no settings text: each session
// says so once and goes on; the library is never written nor copied.
TEST(Vbehost, APrefixStandardsFileNamingALibraryIsLeftAsItIs) {
    platform::Machine machine;  // only for its private home folder
    const fs::path home = machine.home() / "session";
    auto r = vbehost(home, std::string("register '") + QV_BIN_DIR + "/Quorvix.so'");
    ASSERT_EQ(r.code, 0) << r.out;
    r = vbehost(home, "-e 'answer msgbox ok' -e 'dialog frmSettings\n  set txtDeveloper Tester\n  click cmdOK'");
    ASSERT_EQ(r.code, 0) << r.out;
    const fs::path addin = home / "C/Program Files/Quorvix";
    std::string usr;
    {
        std::ifstream in(addin / "qrnusr.ini", std::ios::binary);
        usr = std::string(std::istreambuf_iterator<char>(in), {});
    }
    for (const char* library : {"Quorvix.so", "Dravelin.so"}) {
        SCOPED_TRACE(library);
        std::ofstream(addin / "qrnusr.ini", std::ios::binary)
            << replaced(usr, "Prefix Standards File", std::string("\\") + library);
        const auto size = fs::file_size(addin / library);
        const auto time = fs::last_write_time(addin / library);
        for (int session = 0; session < 2; ++session) {
            r = vbehost(home, "-e 'open examples/Orders' -e modules");
            EXPECT_EQ(r.code, 2) << r.out.substr(0, 2000);
            EXPECT_NE(r.out.find("basOrders\t1\t"), std::string::npos) << r.out.substr(0, 2000);
            EXPECT_NE(r.out.find(std::string("'C:\\Program Files\\Quorvix\\") + library +
                                 "' cannot be read as settings text"),
                      std::string::npos)
                << r.out.substr(0, 2000);
            EXPECT_EQ(fs::file_size(addin / library), size);
            EXPECT_EQ(fs::last_write_time(addin / library), time);
        }
        for (const auto& entry : fs::directory_iterator(addin))
            EXPECT_EQ(entry.path().filename().string().find("(damaged"), std::string::npos) << entry.path();
    }
}

TEST(Vbehost, InsideWordTheAddinsWordPartConnects) {
    platform::Machine machine;  // only for its private home folder
    fs::path home = machine.home() / "session";
    auto r = vbehost(home, std::string("register '") + QV_BIN_DIR + "/Quorvix.so'");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto doc = machine.home() / "Memo.docx";
    qvtest::writeZip(
        doc, {{"_rels/.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
</Relationships>)"},
              {"word/document.xml", "<document><body/></document>"}});
    // Word connects its add-ins (the add-in's WordConnect keeps Word's
    // Application), then the editor connects the add-in itself; nothing fails.
    r = vbehost(home, "--host word '" + doc.string() +
                          "' -e 'answer msgbox ok' -e 'dialog frmSettings\n  set txtDeveloper Tester\n  click "
                          "cmdOK' -e 'open examples/Orders' -e host");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("failed"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Microsoft Word\n  Documents\n    Memo.docx\tD:\\Memo.docx\n"), std::string::npos) << r.out;
}

TEST(Vbehost, InsideAccessTheAddinsAccessPartConnects) {
    platform::Machine machine;  // only for its private home folder
    fs::path home = machine.home() / "session";
    auto r = vbehost(home, std::string("register '") + QV_BIN_DIR + "/Quorvix.so'");
    ASSERT_EQ(r.code, 0) << r.out;
    // Access opens the example database and connects its add-ins (the
    // add-in's AccessConnect keeps Access's Application and puts its bar
    // into Access), then the editor connects the add-in; nothing fails, and
    // the add-in's Access commands are on its bar.
    r = vbehost(home,
                "--host access examples/Shop.sqlite -e 'answer msgbox ok' -e 'dialog frmSettings\n  set "
                "txtDeveloper Tester\n  click cmdOK' -e 'open examples/Orders' -e 'bar Quorvan' -e host");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("failed"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"Insert &Objectname...\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Microsoft Access\n  CurrentProject: Shop.sqlite"), std::string::npos) << r.out;
}

}  // namespace
