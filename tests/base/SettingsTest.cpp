// The settings: control names, yes/no texts, the first start (every key
// written with its default), the later starts' questions, and values or files
// the loader cannot take, which must leave the user's files alone.

#include <gtest/gtest.h>

#include <sstream>

#include "src/base/basGlobal_shell.h"
#include "src/base/modIniVarsQuorvan.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/support/Golden.h"
#include "tests/support/ui/ScriptedUser.h"

using namespace quorvix;

namespace {

class Settings : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The connection hands the settings model the dialog; here each
        // showing is only counted.
        g().settingsDialogShow = [this] { ++dialogShows; };
    }
    void load(bool ask = true) { modIniVarsQuorvan::InitializeGlobalVars(ask); }
    int dialogShows = 0;
    std::string setting(int n) { return vb::CStr(g().gSettings[static_cast<size_t>(n)]); }
};

TEST_F(Settings, ControlNamesFollowTheKeys) {
    std::istringstream expected(
        "txtDeveloper txtInitials txtOrganization txtCopyright cboDefaultErrorHandle txtErrorHandleProcedure "
        "txtErrorHandleModule txtErrorHandler txtExitHandler chkMakeProcedureConstantTrue "
        "chkMakeModuleConstantTrue txtPrefixModule txtPrefixGlobal txtPrefixByRef txtPrefixByVal "
        "cboAddErrorHandlingProperty chkAddPropertyConstant chkAddModuleConstantProperty chkSetPickedUpNameUCASE "
        "txtConstTag chkConstTagBeforeTypeTag cboAddErrorHandlingMethod chkAddHeaderMethod chkAddMethodConstant "
        "chkAddModuleConstantMethod chkAddHourglassMethod cboAddErrorHandlingProcedure chkAddHeaderProcedure "
        "chkAddProcedureConstant chkAddModuleConstantProcedure chkAddHourglassProcedure chkArgumentsonSeparateLines "
        "chkAddReturnStatement chkOpenOnCurrentProject chkIncludeComment chkExplicitArguments "
        "chkEachArgumentonaNewLine chkAddCaseElse chkInsertReturnValues txtCodeCaseElse chkDeclarationIndented "
        "txtModuleNameConstant txtProcedureNameConstant cboAutoPrefixVariableName chkViewQuorvanWindow "
        "chkViewCodeExplorerWindow chkViewTipOfTheDay txtErrorHandleFile txtCollectionClassTemplate "
        "txtProcedureHeaderFile txtModuleHeaderFile txtPrefixStandardsFile txtLibraryFolder txtBaseFolder");
    const int* numbers = modIniVarsQuorvan::settingNumbers();
    for (int i = 0; i < modIniVarsQuorvan::kSettingCount; ++i) {
        std::string name;
        expected >> name;
        EXPECT_EQ(modIniVarsQuorvan::ControlNameGet(numbers[i]), name) << numbers[i];
    }
    EXPECT_EQ(numbers[modIniVarsQuorvan::kSettingCount - 1], 57);
}

TEST_F(Settings, BoolFromText) {
    struct Case {
        const char* text;
        int result;
    } cases[] = {{"true", -1}, {"TRUE", -1}, {"Yes", -1}, {"-1", -1}, {"1", -1},
                 {"true ", 0}, {"0", 0},     {"no", 0},   {"", 0},    {"2", 0}};
    for (auto& c : cases) {
        EXPECT_EQ(basGlobal::BoolFromText(c.text), c.result) << c.text;
        EXPECT_EQ(basGlobal::BoolFromText(c.text, true), c.result ? 1 : 0) << c.text;
    }
}

// A folder path made ready to have a file name appended: trimmed, one backslash at its end.
TEST_F(Settings, PathWithBackslash) {
    struct Case {
        const char* path;
        const char* result;
    } cases[] = {{"C:\\Code", "C:\\Code\\"},
                 {"  C:\\Code\\  ", "C:\\Code\\"},
                 {"\\\\srv\\share\\", "\\\\srv\\share\\"},
                 {"", "\\"}};
    for (auto& c : cases) EXPECT_EQ(basGlobal::PathWithBackslash(c.path), c.result) << c.path;
}

TEST_F(Settings, FirstStartWritesEveryDefaultAndOpensTheDialogOnce) {
    ScriptedUser user;
    load();
    qvtest::expectGolden(get(inAddin("qrnusr.ini")), "tests/golden/base/first_start_qrnusr.expected.ini");
    qvtest::expectGolden(get(inAddin("qrntp.ini")), "tests/golden/base/first_start_qrntp.expected.ini");
    EXPECT_EQ(dialogShows, 1);
    EXPECT_EQ(g().gSettings[9], vb::Variant(true));
    EXPECT_EQ(g().gSettings[46], vb::Variant(2));

    // Loaded again, the texts take their kinds; nothing is missing any more.
    std::string before = get(inAddin("qrnusr.ini"));
    user.expectMsgBox("Code Explorer", vb::vbYes)
        .expectMsgBox("Shortcuts and Search", vb::vbNo)
        .expectMsgBox("Don't forget to dock it");
    load();
    EXPECT_EQ(g().gSettings[25], vb::Variant(true));
    EXPECT_EQ(g().gSettings[46], vb::Variant("2"));
    EXPECT_EQ(setting(19), "");
    // Developer data still empty: the dialog again, then the two questions.
    EXPECT_EQ(dialogShows, 2);
    EXPECT_EQ(user.msgBoxes()[0].buttons, 36);
    EXPECT_EQ(user.msgBoxes()[0].title, "Quorvix");
    EXPECT_EQ(user.msgBoxes()[0].prompt.substr(0, 113),
              "Quorvan Code Explorer is a replacement of the VB Project Explorer\r\nwhich let's you find procedures "
              "more easily.\r\n");
    EXPECT_EQ(g().gSettings[48], vb::Variant(-1));
    std::string after = get(inAddin("qrnusr.ini"));
    EXPECT_EQ(after, [&] {
        std::string s = before;
        auto at = s.find("View Code Explorer Window=0");
        return s.replace(at, 27, "View Code Explorer Window=-1");
    }());
}

TEST_F(Settings, OnlyANewPrefixFileGetsTheDefaultTypePrefixes) {
    // The user's file without type prefixes keeps having none; its missing keys are still added.
    put(inAddin("qrntp.ini"), "[Scope Prefix]\r\nPrefix Module=m\r\n");
    load(false);
    const std::string text = get(inAddin("qrntp.ini"));
    EXPECT_EQ(text.find("[Prefix]"), std::string::npos) << text;
    EXPECT_NE(text.find("Prefix ByVal=v"), std::string::npos) << text;
}

TEST_F(Settings, AValueOfTheWrongKindIsReportedAndTheRestStillLoad) {
    load(false);
    std::string text = get(inAddin("qrnusr.ini"));
    auto set = [&](const std::string& key, const std::string& value) {
        auto at = text.find(key + "=");
        auto end = text.find("\r\n", at);
        text.replace(at, end - at, key + "=" + value);
    };
    set("Developer", "Ann");
    set("View Quorvan Window", "abc");
    set("View Code Explorer Window", "-1");
    set("Base Folder", "D:\\Code");
    put(inAddin("qrnusr.ini"), text);
    g().gImmediateLog.clear();
    load(false);
    // Said in words naming the key, its section and file; its default used
    // and written there once the file as it was is kept beside it.
    EXPECT_NE(g().gImmediateLog.find(
                  "13: The value \"View Quorvan Window\" in section [Other] of C:\\Program Files\\Quorvix\\qrnusr.ini "
                  "holds \"abc\", which is no yes/no value; its default \"0\" is used instead. The default is "
                  "written there; the file as it was is kept as C:\\Program Files\\Quorvix\\qrnusr (damaged).ini."
                  "\r\nmodIniVarsQuorvan.InitializeGlobalVarsView Quorvan Window:abc"),
              std::string::npos)
        << g().gImmediateLog;
    EXPECT_EQ(setting(0), "Ann");
    EXPECT_EQ(g().gSettings[47], vb::Variant(0));  // its default
    EXPECT_EQ(g().gSettings[48], vb::Variant(true));
    EXPECT_EQ(setting(57), "D:\\Code");
    EXPECT_EQ(get(inAddin("qrnusr (damaged).ini")), text);
    set("View Quorvan Window", "0");
    EXPECT_EQ(get(inAddin("qrnusr.ini")), text);
}

TEST_F(Settings, UnreadableFilesAndAMissingFolderAreReportedAndLeftAlone) {
    // NUL bytes: the file as it was is kept beside it, and what the user
    // typed is read without them.
    const std::string damaged = std::string("[Developer]\r\nDeveloper=Ann\r\n\0\0", 31);
    put(inAddin("qrnusr.ini"), damaged);
    load(false);
    EXPECT_EQ(get(inAddin("qrnusr (damaged).ini")), damaged);
    EXPECT_EQ(get(inAddin("qrnusr.ini")).substr(0, 30), "[Developer]\r\nDeveloper=Ann\r\nIn");
    EXPECT_EQ(setting(0), "Ann");
    EXPECT_NE(g().gImmediateLog.find("held NUL bytes"), std::string::npos);
    EXPECT_TRUE(exists(inAddin("qrntp.ini")));  // the other file still loads

    // A file that cannot be read at all (a folder holds its name) is said and
    // left alone; its settings keep their defaults.
    std::filesystem::remove(linux(inAddin("qrnusr.ini")));
    std::filesystem::create_directories(linux(inAddin("qrnusr.ini")));
    g().gImmediateLog.clear();
    load(false);
    EXPECT_TRUE(std::filesystem::is_directory(linux(inAddin("qrnusr.ini"))));
    EXPECT_EQ(setting(0), "");
    std::filesystem::remove(linux(inAddin("qrnusr.ini")));

    g().gImmediateLog.clear();
    vb::App().Path = "C:\\Gone\\Quorvix";
    load(false);
    EXPECT_NE(g().gImmediateLog.find("76: Path not found\r\nmodIniVarsQuorvan.InitializeGlobalVarsC:\\Gone\\Quorvix\\"
                                     "qrnusr.ini"),
              std::string::npos)
        << g().gImmediateLog;
    EXPECT_FALSE(exists("C:\\Gone"));
    EXPECT_EQ(setting(5), "ErrorHandle");
}

TEST_F(Settings, LookupsOutOfRangeSayWhichCaseIsMissing) {
    ScriptedUser user;
    user.expectMsgBox("Missing Case in IniFile2Name for IniFile").expectMsgBox("Missing Case in Item2Name15");
    EXPECT_EQ(modIniVarsQuorvan::IniFile2Name(1), "");
    EXPECT_EQ(modIniVarsQuorvan::Item2Name(15), "");
    EXPECT_EQ(modIniVarsQuorvan::AutoPrefixModeText(2), "Auto Prefix before capital char");
    EXPECT_EQ(modIniVarsQuorvan::AutoPrefixModeText(3), "");
}

}  // namespace
