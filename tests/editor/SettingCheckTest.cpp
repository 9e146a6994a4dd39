// The check of the file and folder settings: every path Windows takes is
// one (full, below the add-in's folder with or without its leading "\",
// empty for the folder itself, with folder tokens); what no path can be is
// refused in words; a place this machine cannot reach now (a share, a drive
// it lacks) is one the session cannot use, which may be right another day.
// The names the error handler's code uses, the developer's data and the
// handler texts.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Machine.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/modCodeFolders.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/editor/basGlobal_settingcheck.h"
#include "src/resources/Resources.h"
#include "tests/base/ShellTestSupport.h"

using namespace quorvix;

namespace {

class SettingCheck : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        modIniVarsQuorvan::SettingsDefaultsSet();
    }
};

TEST_F(SettingCheck, PathsAreRefusedOnlyWhereNoPathCanBe) {
    constexpr long kHandlerFile = 51, kProcedureHeader = 53, kModuleHeader = 54, kLibrary = 56, kBase = 57;
    // The add-in's folder, "C:\Program Files\Quorvix\", is 25 characters.
    const std::string app = shelltest::kAddinFolder + std::string("\\");
    ASSERT_EQ(app.size(), 25u);
    machine.mapDrive('D', machine.home() / "D");
    put(inAddin("vbcode\\Fragments\\x.bas"), "");
    const struct Case {
        long item;
        std::string text;
        std::string refusal;  // a piece of the reason; "" where the path is taken
        bool now = false;     // the reason is that this session cannot use it (it is kept)
    } cases[] = {
        // Relative paths lie below the add-in's folder; an empty one is that folder.
        {kBase, "\\vbcode\\", ""},
        {kBase, "vbcode\\", ""},
        {kBase, "MyCode\\", ""},
        {kBase, "", ""},
        {kLibrary, "vbcode\\Library\\", ""},
        {kLibrary, "", ""},
        {kLibrary, "<code>\\Lib", ""},
        {kHandlerFile, "", ""},
        {kHandlerFile, "vbcode\\ErrorHandlers\\basErrorHandle.bas", ""},
        {kModuleHeader, "<fragments>\\Headers And Comments\\ModuleHeader.bas", ""},
        // Full paths on the drives of this machine.
        {kBase, "C:\\Code\\", ""},
        {kBase, "d:\\code\\", ""},
        {kHandlerFile, "D:\\x.bas", ""},
        // As long as Windows takes: the base folder with its error handlers'
        // folder and the pattern listing it, the others by themselves.
        {kBase, "C:\\" + std::string(226, 'b'), ""},
        {kProcedureHeader, "C:\\" + std::string(252, 'h') + ".bas", ""},
        {kProcedureHeader, std::string(230, 'h') + ".bas", ""},
        // Characters no name holds; a token where none is expanded or where it
        // would name the folder itself.
        {kBase, "\\<code>\\", "character Windows takes in no file or folder name"},
        {kHandlerFile, "a|b.bas", "character Windows takes in no file or folder name"},
        {kBase, "C:code", "character Windows takes in no file or folder name"},
        {kLibrary, "<library>\\x", "The token <library> stands for this very folder."},
        // Device names, relative or full.
        {kBase, "CON", "\"CON\" is a name Windows keeps for a device"},
        {kLibrary, "vbcode\\nul\\", "\"nul\" is a name Windows keeps for a device"},
        {kLibrary, "D:\\Code\\com1\\", "\"com1\" is a name Windows keeps for a device"},
        {kHandlerFile, "\\CON.bas", "\"CON.bas\" is a name Windows keeps for a device"},
        // Places this machine cannot reach.
        {kBase, "\\\\srv\\share\\code\\", "It lies on a network share (\\\\srv\\share\\code\\)", true},
        {kHandlerFile, "\\\\srv\\share\\x.bas", "network share", true},
        {kBase, "E:\\code\\", "This machine has no drive E: (E:\\code\\).", true},
        {kLibrary, "q:\\Library\\", "This machine has no drive Q:", true},
        {kProcedureHeader, "\\\\fileserver\\vba\\ProcedureHeader.bas", "network share", true},
        // What can never be right stays refused there too.
        {kLibrary, "E:\\" + std::string(300, 'l') + "\\", "at most 259 characters"},
        {kLibrary, "\\\\srv\\share\\AUX\\", "\"AUX\" is a name Windows keeps for a device"},
        // Longer than Windows takes: the full path counts, relative ones too.
        {kBase, "C:\\" + std::string(227, 'b'),
         "Windows takes paths of at most 259 characters, and the full path C:\\"},
        {kBase, "C:\\" + std::string(300, 'b'), "\\Fragments\\ErrorHandlers\\*.bas is longer."},
        {kBase, std::string(230, 'b'), "the full path " + app},
        {kLibrary, "D:\\" + std::string(257, 'l'), "at most 259 characters"},
        {kHandlerFile, "C:\\" + std::string(253, 'e') + ".bas", "at most 259 characters"},
        {kProcedureHeader, std::string(231, 'h') + ".bas", "the full path " + app},
        // Names Windows takes for no path.
        {kBase, "\\vbcode\\...\\", "Windows takes " + app + "vbcode\\...\\ for no path."},
        // A folder for a file.
        {kModuleHeader, "\\vbcode\\", "It names a folder, not a file."},
        {kModuleHeader, "vbcode\\Fragments", "It names a folder, not a file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " \"" + c.text + "\"");
        const std::string why = basGlobal::SettingRefusal(c.item, c.text);
        const std::string now = basGlobal::SettingUnusableNow(c.item, c.text);
        if (c.refusal.empty()) {
            EXPECT_EQ(why, "");
            EXPECT_EQ(now, "");
        } else if (c.now) {
            EXPECT_EQ(why, "");
            EXPECT_NE(now.find(c.refusal), std::string::npos) << now;
        } else {
            EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
        }
    }
}

// The names the error handler's code uses, the developer's data and the
// handler texts: what can never be right is refused; a handler whose
// template is not in the folder is one the session cannot use now.
TEST_F(SettingCheck, NamesDeveloperDataAndHandlers) {
    resources::install();
    modCodeFolders::CodeFoldersCreate();
    constexpr long kDeveloper = 0, kCopyright = 3, kDefaultHandler = 4, kProcedure = 5, kModule = 6, kMethod = 24;
    constexpr long kModuleConstant = 44;
    const struct Case {
        long item;
        std::string text;
        std::string refusal;  // a piece of the reason; "" where it is taken
        bool now = false;     // the reason is that this session cannot use it (it is kept)
    } cases[] = {
        // Any length: a header line too long is refused where it is written.
        {kDeveloper, std::string(300, 'd'), ""},
        {kCopyright, std::string(100000, 'c'), ""},
        {kCopyright, "\xE2\x98\x95", "cannot be written into a module"},
        // A control character as a template's text holds none.
        {kCopyright, "(c)\x07 2026", "the control character U+0007"},
        // The error-handling module is saved as a file of its name.
        {kModule, "CON", "\"CON\" is a name Windows keeps for a device"},
        {kModule, "nul", "\"nul\" is a name Windows keeps for a device"},
        {kModule, "Aux", "device"},
        {kModule, "PRN", "device"},
        {kModule, "com1", "device"},
        {kModule, "LPT1", "device"},
        {kModule, "CONSOLE", ""},
        // Err is VBA's own object. Error and Reset name the procedure: the
        // handler calls it with Call, where VBA would read its statement.
        {kProcedure, "Error", ""},
        {kProcedure, "Reset", ""},
        {kProcedure, "ERR", "Err is VBA's own error object"},
        {kModule, "Err", "Err is VBA's own error object"},
        {kModuleConstant, "err", "Err is VBA's own error object"},
        // Error is a name VBA takes: of a constant, a label, a module.
        {kModuleConstant, "Error", ""},
        {45, "error", ""},
        {kModule, "Error", ""},
        {7, "Error", ""},
        {8, "ERROR", ""},
        // The keywords VBA takes as names stay settings' names.
        {kModuleConstant, "Step", ""},
        {7, "Time", ""},
        {7, "Err", ""},
        {kProcedure, "ErrorHandle", ""},
        // Handlers: "" writes none; a template not in the folder may be there another day.
        {kDefaultHandler, "", ""},
        {kDefaultHandler, "On Error GoTo HandleError", ""},
        {kMethod, "Team Handler", "The error handler \"Team Handler\" is missing or empty", true},
        {kMethod, "CON", "\"CON\" is a name Windows keeps for a device"},
        {kMethod, "a|b", "character Windows takes in no file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " \"" + basGlobal::TextCut(c.text, 20) + "\"");
        const std::string why = basGlobal::SettingRefusal(c.item, c.text);
        const std::string now = basGlobal::SettingUnusableNow(c.item, c.text);
        if (c.refusal.empty()) {
            EXPECT_EQ(why, "");
            EXPECT_EQ(now, "");
        } else if (c.now) {
            EXPECT_EQ(why, "");
            EXPECT_NE(now.find(c.refusal), std::string::npos) << now;
        } else {
            EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
        }
    }
}

}  // namespace
