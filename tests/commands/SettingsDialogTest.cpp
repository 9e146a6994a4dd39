// The Settings dialog as a user drives it: fields on several tabs changed and
// applied, the dialog opened again on what was stored; Cancel storing
// nothing; the type-prefix editor and the table it reloads; an edit of letter
// case only; the per-user tip options; the first start showing the dialog;
// and OK when applying fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/ui/SSTab.h"
#include "platform/vb/Strings.h"
#include "platform/win/FileSystem.h"
#include "platform/win/HtmlHelp.h"
#include "platform/win/VbSettings.h"
#include "src/base/Vx_IniFile.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/modCodeFolders.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/commands/frmSettings.h"
#include "src/editor/basGlobal_errcode.h"
#include "src/editor/basGlobal_prefix.h"
#include "src/editor/basGlobal_settingcheck.h"
#include "src/resources/Resources.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/support/ui/ScriptedUser.h"

using namespace quorvix;

namespace {

using Script = std::function<void(frmSettings&, ui::UserActions&)>;

class SettingsDialog : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        resources::install();  // the name checks' words
        bool ask = false;
        modIniVarsQuorvan::InitializeGlobalVars(ask);
        modCodeFolders::CodeFoldersCreate();
        basGlobal::TypePrefixFromIniFile();
    }
    // Opens the dialog modally; the user acts on it with the script and sees
    // the messages, in that order, while it is open.
    void open(const Script& script, const std::vector<std::string>& messages = {}) {
        user.onForm<frmSettings>("frmSettings", script);
        for (const auto& message : messages) user.expectMsgBox(message);
        ui::defaultInstance<frmSettings>().Show(vb::vbModal);
        EXPECT_EQ(user.pending(), 0u);
    }
    std::string setting(int n) { return vb::CStr(g().gSettings[static_cast<size_t>(n)]); }
    std::string tipOption(const char* value) { return vb::GetSetting("Quorvan", "Quorvix", value, "missing"); }

    ScriptedUser user;
};

// Ticks, types or chooses, as the control asks for.
void setValue(ui::UserActions& u, frmSettings& f, int tab, const char* control, const std::string& value) {
    u.pickTab(f.tabOptions, tab);
    u.setValue(u.control(f, control), value);
}

TEST_F(SettingsDialog, AppliedFieldsAreStoredAndShownAgain) {
    const struct {
        int tab;
        const char* control;
        const char* value;
        int setting;
        const char* file;
        const char* line;
    } fields[] = {
        {0, "txtDeveloper", "Ann Smith", 0, "qrnusr.ini", "Developer=Ann Smith"},
        {1, "cboDefaultErrorHandle", "Message Box", 4, "qrnusr.ini", "Default Error Handle=Message Box"},
        {9, "chkIncludeComment", "1", 37, "qrnusr.ini", "Include Comment=-1"},
        {3, "cboAutoPrefixVariableName", "Always Auto Prefix", 46, "qrnusr.ini", "Auto Prefix Variable Name=1"},
        {3, "txtPrefixGlobal", "gbl", 12, "qrntp.ini", "Prefix Global=gbl"},
    };
    open([&](frmSettings& f, ui::UserActions& u) {
        EXPECT_FALSE(f.cmdApply.Enabled());
        for (const auto& c : fields) setValue(u, f, c.tab, c.control, c.value);
        EXPECT_TRUE(f.cmdApply.Enabled());
        u.click(f.cmdApply);
        EXPECT_FALSE(f.cmdApply.Enabled());
        u.click(f.cmdOK);
    });
    EXPECT_FALSE(ui::defaultInstance<frmSettings>().isLoaded());
    for (const auto& c : fields) {
        EXPECT_NE(get(inAddin(c.file)).find(std::string("\r\n") + c.line + "\r\n"), std::string::npos) << c.line;
        const std::string stored = c.line;
        EXPECT_EQ(setting(c.setting) == "True" ? "-1" : setting(c.setting), stored.substr(stored.find('=') + 1))
            << c.control;
    }
    // Opened again, the dialog shows what was stored.
    open([&](frmSettings& f, ui::UserActions& u) {
        EXPECT_EQ(f.txtDeveloper.Text(), "Ann Smith");
        EXPECT_EQ(f.cboDefaultErrorHandle.Text(), "Message Box");
        EXPECT_EQ(f.chkIncludeComment.Value(), 1);
        EXPECT_EQ(f.cboAutoPrefixVariableName.Text(), "Always Auto Prefix");
        EXPECT_EQ(f.txtPrefixGlobal.Text(), "gbl");
        // The error-handler templates are offered beside the stored text.
        EXPECT_GE(f.cboAddErrorHandlingProperty.findEntry("On Error GoTo ExitLabel", true), 0);
        EXPECT_FALSE(f.cmdApply.Enabled());
        u.click(f.cmdCancel);
    });
}

TEST_F(SettingsDialog, CancelAndUnchangedFieldsStoreNothing) {
    const std::string usr = get(inAddin("qrnusr.ini")), tp = get(inAddin("qrntp.ini"));
    open([&](frmSettings& f, ui::UserActions& u) {
        setValue(u, f, 0, "txtDeveloper", "Ann");
        setValue(u, f, 5, "chkDeclarationIndented", "0");
        u.click(f.cmdCancel);
    });
    EXPECT_EQ(get(inAddin("qrnusr.ini")), usr);
    EXPECT_EQ(setting(0), "");
    EXPECT_EQ(tipOption("Show Tips at Startup"), "missing");

    // A change taken back: Apply stores no setting, nor the tip options the
    // user left as they were shown.
    open([&](frmSettings& f, ui::UserActions& u) {
        setValue(u, f, 0, "txtDeveloper", "Ann");
        setValue(u, f, 0, "txtDeveloper", "");
        u.click(f.cmdApply);
        u.click(f.cmdOK);
    });
    EXPECT_EQ(get(inAddin("qrnusr.ini")), usr);
    EXPECT_EQ(get(inAddin("qrntp.ini")), tp);
    EXPECT_EQ(tipOption("Show Tips at Startup"), "missing");
    EXPECT_EQ(tipOption("Show Tips at Builder Open"), "missing");
}

TEST_F(SettingsDialog, EditsOfLetterCaseAndEditsTakenBackAreStored) {
    open([&](frmSettings& f, ui::UserActions& u) {
        setValue(u, f, 3, "txtPrefixModule", "M");
        u.click(f.cmdApply);
        EXPECT_EQ(setting(11), "M");
        // Back to what the dialog first showed: stored too.
        setValue(u, f, 3, "txtPrefixModule", "m");
        u.click(f.cmdApply);
        EXPECT_EQ(setting(11), "m");
        // Text moved from one box into the next is a change as well.
        setValue(u, f, 3, "txtPrefixModule", "mg");
        setValue(u, f, 3, "txtPrefixGlobal", "");
        u.click(f.cmdOK);
    });
    EXPECT_NE(get(inAddin("qrntp.ini")).find("Prefix Module=mg\r\nPrefix Global=\r\n"), std::string::npos)
        << get(inAddin("qrntp.ini"));
}

TEST_F(SettingsDialog, TheTypePrefixEditorWritesTheSectionAndReloadsTheTable) {
    EXPECT_EQ(basGlobal::NameWithPrefix("Name", "String", nullptr, 2), "mstrName");
    const std::string tpBefore = get(inAddin("qrntp.ini"));
    open(
        [&](frmSettings& f, ui::UserActions& u) {
            u.pickTab(f.tabOptions, 3);
            EXPECT_NE(f.txtTypePrefix.Text().find("String Prefix = str\r\n"), std::string::npos);
            // Enter in the box starts a new line instead of pressing OK.
            u.focus(f.txtTypePrefix);
            EXPECT_FALSE(f.cmdOK.Default());
            const std::string typed =
                "String Prefix = s, str\r\n\r\n   \r\nLong Prefix= l =ignored\r\nno equals sign\r\n = x\r\n";
            u.setText(f.txtTypePrefix, typed);
            u.focus(f.txtPrefixModule);
            EXPECT_TRUE(f.cmdOK.Default());
            // A line that is no type, "=" and prefix is refused: nothing is
            // stored, the dialog stays open on the line with what was typed.
            u.pickTab(f.tabOptions, 0);
            u.click(f.cmdOK);
            EXPECT_TRUE(f.isShown());
            EXPECT_EQ(f.tabOptions.Tab(), 3);
            EXPECT_EQ(f.ActiveControl(), &f.txtTypePrefix);
            EXPECT_EQ(f.txtTypePrefix.Text(), typed);
            EXPECT_EQ(f.txtTypePrefix.SelText(), "no equals sign");
            EXPECT_EQ(get(inAddin("qrntp.ini")), tpBefore);
            u.setText(f.txtTypePrefix, vb::Replace(typed, "no equals sign\r\n", ""));
            u.click(f.cmdApply);
            EXPECT_TRUE(f.cmdApply.Enabled());
            EXPECT_EQ(f.txtTypePrefix.SelText(), " = x");
            // A prefix no name can start with would go into every name proposed.
            u.setText(f.txtTypePrefix, "String Prefix = s, str\r\nLong Prefix = lng, l'g\r\n");
            u.click(f.cmdApply);
            EXPECT_EQ(f.txtTypePrefix.SelText(), "Long Prefix = lng, l'g");
            u.setText(f.txtTypePrefix, "String Prefix = s, str\r\n\r\n   \r\nLong Prefix= l =ignored\r\n");
            u.click(f.cmdOK);
        },
        {"Type Prefixes, line 5 \"no equals sign\": no \"=\".\r\nEach line is a type, \"=\" and its prefix",
         "Type Prefixes, line 5 \"= x\": no type before \"=\".",
         "Type Prefixes, line 2 \"Long Prefix = lng, l'g\": A prefix goes before a name"});
    const std::string tp = get(inAddin("qrntp.ini"));
    EXPECT_NE(tp.find("[Prefix]\r\nString Prefix=s, str\r\nLong Prefix=l\r\n"), std::string::npos) << tp;
    EXPECT_EQ(tp.find("Boolean Prefix"), std::string::npos) << tp;
    EXPECT_EQ(g().gImmediateLog.find("frmSettings.SaveTypePrefix"), std::string::npos) << g().gImmediateLog;
    // A name built afterwards takes the new prefix.
    EXPECT_EQ(basGlobal::NameWithPrefix("Name", "String", nullptr, 2), "msName");

    // An emptied box leaves the file and the table as they were.
    open([&](frmSettings& f, ui::UserActions& u) {
        setValue(u, f, 3, "txtTypePrefix", "");
        u.click(f.cmdOK);
    });
    EXPECT_EQ(get(inAddin("qrntp.ini")), tp);
    EXPECT_EQ(basGlobal::NameWithPrefix("Name", "String", nullptr, 2), "msName");
}

// The settings the add-in writes into code as names (the error-handling
// procedure and module, the two labels, the name constants) must be names
// VBA takes: "On Error GoTo 1 bad" or "Const  = ..." would not compile; the
// two of a pair (the labels, the procedure and its module, the constants)
// differ. A
// refused one stores nothing; the dialog stays open on its tab with the box
// focused and its text kept. Blanks around a name are dropped.
TEST_F(SettingsDialog, NameSettingsVbaWouldRefuseKeepTheDialogOpen) {
    const struct {
        int tab;
        const char* control;
        std::string value;
        std::string message;
    } refused[] = {
        {1, "txtErrorHandler", "1 bad", "ErrorHandler \"1 bad\": Name is invalid."},
        {1, "txtExitHandler", "Next", "ExitHandler \"Next\": Name coincides with VB keyword."},
        {1, "txtExitHandler", "handleerror",
         "ErrorHandler and ExitHandler are both \"handleerror\": a procedure cannot hold two labels of one name."},
        {1, "txtErrorHandleProcedure", "Next", "ErrorHandle Procedure \"Next\": Name coincides with VB keyword."},
        {1, "txtErrorHandleModule", "bas Errors", "ErrorHandle Module \"bas Errors\": Name is invalid."},
        {1, "txtErrorHandleModule", "basErrorHandlingOfTheWholeProject",
         "ErrorHandle Module \"basErrorHandlingOfTheWholeProject\": a module's name has at most 31 characters."},
        // Two settings of one name meet in the code the add-in writes.
        {1, "txtErrorHandleModule", "errorhandle",
         "ErrorHandle Procedure and ErrorHandle Module are both \"errorhandle\": every error handler's call of the "
         "procedure would name the module instead."},
        {5, "txtProcedureNameConstant", "cstrModule",
         "Module Name Constant and Procedure Name Constant are both \"cstrModule\": errors would be reported with "
         "the procedure's name in place of the module's."},
        // Every two names the handler's code uses differ: "cstrModule Err.Number, ..." calls nothing.
        {5, "txtModuleNameConstant", "ErrorHandle",
         "ErrorHandle Procedure and Module Name Constant are both \"ErrorHandle\": every error handler's call of "
         "the procedure would name the module-name constant instead."},
        {5, "txtProcedureNameConstant", "errorhandle",
         "ErrorHandle Procedure and Procedure Name Constant are both \"errorhandle\": every error handler's call of "
         "the procedure would name the procedure-name constant instead."},
        {1, "txtExitHandler", "ErrorHandle",
         "ErrorHandle Procedure and ExitHandler are both \"ErrorHandle\": every procedure with the error handler "
         "would use one name for the procedure the handler calls and the exit label."},
        {1, "txtErrorHandler", "cstrModule",
         "Module Name Constant and ErrorHandler are both \"cstrModule\": every procedure with the error handler "
         "would use one name for the module-name constant and the error label."},
        {1, "txtErrorHandler", "CSTRPROCEDURE",
         "Procedure Name Constant and ErrorHandler are both \"CSTRPROCEDURE\": every procedure with the error "
         "handler would use one name for the procedure-name constant and the error label."},
        // The error-handling module is saved as a file of its name; Err is
        // VBA's own object.
        {1, "txtErrorHandleModule", "CON",
         "ErrorHandle Module \"CON\": \"CON\" is a name Windows keeps for a device: the project could not be saved "
         "with a module of that name."},
        {1, "txtErrorHandleModule", "com1", "ErrorHandle Module \"com1\": \"com1\" is a name Windows keeps"},
        {1, "txtErrorHandleProcedure", "Err", "ErrorHandle Procedure \"Err\": Err is VBA's own error object"},
        // The developer's data goes into the header comments of the code.
        {0, "txtOrganization", "Caf\xC3\xA9 \xE2\x98\x95",
         "Organization \"Caf\xC3\xA9 \xE2\x98\x95\": The character \"\xE2\x98\x95\" (U+2615) cannot be written into "
         "a module"},
        {5, "txtModuleNameConstant", "", "Module Name Constant \"\": Name is missing."},
        {5, "txtProcedureNameConstant", "cstr.Proc", "Procedure Name Constant \"cstr.Proc\": Name is invalid."},
        // Prefixes and tags go before names: what no name can start with is refused.
        {3, "txtPrefixModule", "m'",
         "Prefix Module \"m'\": A prefix goes before a name: it begins with a letter and holds only letters, digits "
         "and _.\r\nThe add-in puts it before the names it proposes."},
        {3, "txtPrefixGlobal", "1", "Prefix Global \"1\": A prefix goes before a name"},
        {3, "txtPrefixByVal", "v-", "Prefix ByVal \"v-\": A prefix goes before a name"},
        {4, "txtConstTag", "c x", "Const Tag \"c x\": A prefix goes before a name"},
        // Paths the add-in could not keep its files in.
        {2, "txtBaseFolder", "\\\\srv\\share\\code\\",
         "Base Folder \"\\\\srv\\share\\code\\\": It lies on a network share (\\\\srv\\share\\code\\), which this "
         "machine cannot reach.\r\nThe add-in reads and writes its files there."},
        {2, "txtBaseFolder", "D:\\code\\", "Base Folder \"D:\\code\\\": This machine has no drive D: (D:\\code\\)."},
        {2, "txtBaseFolder", "C:\\" + std::string(256, 'b') + "\\",
         "Base Folder \"C:\\" + std::string(256, 'b') + "\\\": Windows takes paths of at most 259 characters"},
        {2, "txtErrorHandleFile", std::string(240, 'e') + ".bas",
         "Global ErrorHandle File \"" + std::string(240, 'e') + ".bas\": Windows takes paths of at most 259"},
        {2, "txtProcedureHeaderFile", "\\\\srv\\share\\ProcedureHeader.bas", "network share"},
        {2, "txtBaseFolder", "\\<code>\\", "Base Folder \"\\<code>\\\": It holds a character Windows takes in no"},
        {2, "txtLibraryFolder", "D:\\Code\\com1\\",
         "Library Folder \"D:\\Code\\com1\\\": \"com1\" is a name Windows keeps for a device"},
        {2, "txtErrorHandleFile", "\\CON.bas",
         "Global ErrorHandle File \"\\CON.bas\": \"CON.bas\" is a name Windows keeps for a device"},
        {2, "txtModuleHeaderFile", "\\vbcode\\", "Module Header File \"\\vbcode\\\": It names a folder, not a file."},
    };
    const std::string usr = get(inAddin("qrnusr.ini"));
    for (const auto& c : refused) {
        SCOPED_TRACE(c.control + std::string(" '") + c.value + "'");
        open(
            [&](frmSettings& f, ui::UserActions& u) {
                setValue(u, f, c.tab, c.control, c.value);
                setValue(u, f, 0, "txtDeveloper", "Ann");
                u.click(f.cmdOK);
                EXPECT_TRUE(f.isShown());
                EXPECT_TRUE(f.cmdApply.Enabled());
                EXPECT_EQ(f.tabOptions.Tab(), c.tab);
                EXPECT_EQ(f.ActiveControl(), &u.control(f, c.control));
                EXPECT_EQ(dynamic_cast<ui::TextBox&>(u.control(f, c.control)).Text(), c.value);
                u.click(f.cmdCancel);
            },
            {c.message});
        EXPECT_EQ(get(inAddin("qrnusr.ini")), usr);
        EXPECT_EQ(setting(0), "");
    }
    open([&](frmSettings& f, ui::UserActions& u) {
        setValue(u, f, 1, "txtExitHandler", " ExitHere ");
        u.click(f.cmdOK);
    });
    EXPECT_EQ(setting(8), "ExitHere");
}

// Values stored before that this session cannot use (a library on a drive
// the machine lacks, a header on a share, a handler whose template is not in
// the folder) and developer's data of any length: the dialog shows them as
// stored and keeps them, and applying another change is never refused for
// them.
TEST_F(SettingsDialog, StoredValuesTheSessionGoesWithoutAreShownAndKept) {
    std::string usr = get(inAddin("qrnusr.ini"));
    const auto replaceValue = [&](const std::string& key, const std::string& value) {
        const auto at = usr.find("\r\n" + key + "=");
        ASSERT_NE(at, std::string::npos) << key;
        const auto end = usr.find("\r\n", at + 2);
        usr.replace(at + 2, end - at - 2, key + "=" + value);
    };
    const std::string copyright(327, 'c');
    replaceValue("Library Folder", "E:\\Team\\Library\\");
    replaceValue("Procedure Header File", "\\\\fileserver\\vba\\ProcedureHeader.bas");
    replaceValue("Add Error Handling Method", "Team Handler");
    replaceValue("Copyright", copyright);
    put(inAddin("qrnusr.ini"), usr);
    // The checks the connection gives the settings model.
    modIniVarsQuorvan::settingChecks() = {&basGlobal::SettingRefusal, &basGlobal::SettingPairRefusal,
                                          &basGlobal::SettingUnusableNow};
    bool ask = false;
    modIniVarsQuorvan::InitializeGlobalVars(ask);
    // The session goes with the defaults, said once each.
    EXPECT_EQ(setting(56), "\\vbcode\\Library\\");
    EXPECT_EQ(setting(24), "On Error GoTo HandleError");
    EXPECT_EQ(setting(3), copyright);
    EXPECT_EQ(basErrHandler::reportLog().size(), 3u);
    open([&](frmSettings& f, ui::UserActions& u) {
        EXPECT_EQ(f.txtLibraryFolder.Text(), "E:\\Team\\Library\\");
        EXPECT_EQ(f.txtProcedureHeaderFile.Text(), "\\\\fileserver\\vba\\ProcedureHeader.bas");
        EXPECT_EQ(f.cboAddErrorHandlingMethod.Text(), "Team Handler");
        EXPECT_EQ(f.txtCopyright.Text(), copyright);
        setValue(u, f, 0, "txtDeveloper", "Ann");
        u.click(f.cmdOK);
        EXPECT_FALSE(f.isShown());
    });
    EXPECT_EQ(setting(0), "Ann");
    const std::string stored = get(inAddin("qrnusr.ini"));
    for (const char* line : {"\r\nLibrary Folder=E:\\Team\\Library\\\r\n",
                             "\r\nProcedure Header File=\\\\fileserver\\vba\\ProcedureHeader.bas\r\n",
                             "\r\nAdd Error Handling Method=Team Handler\r\n", "\r\nDeveloper=Ann\r\n"})
        EXPECT_NE(stored.find(line), std::string::npos) << line;
    EXPECT_NE(stored.find("\r\nCopyright=" + copyright + "\r\n"), std::string::npos);
    EXPECT_FALSE(exists(inAddin("qrnusr (damaged).ini")));
    // Said once in the session, however often the settings are read again.
    EXPECT_EQ(basErrHandler::reportLog().size(), 3u);
    // Typed anew, a place the machine cannot reach is refused.
    open(
        [&](frmSettings& f, ui::UserActions& u) {
            setValue(u, f, 2, "txtLibraryFolder", "F:\\Other\\");
            u.click(f.cmdOK);
            EXPECT_TRUE(f.isShown());
            u.click(f.cmdCancel);
        },
        {"Library Folder \"F:\\Other\\\": This machine has no drive F: (F:\\Other\\)."});
}

// One rule for what start-up reads and what Apply stores: for every kind of
// text setting, a value start-up took without a word, kept in the file while
// the session goes without it, or mended (its default written over it) is
// stored again unchanged by an Apply of an unrelated change; the same for
// the type-prefix lines start-up reads, keeps or mends.
TEST_F(SettingsDialog, WhatStartUpTookKeptOrMendedPassesApplyUnchanged) {
    modIniVarsQuorvan::settingChecks() = {&basGlobal::SettingRefusal, &basGlobal::SettingPairRefusal,
                                          &basGlobal::SettingUnusableNow};
    const std::string usr = get(inAddin("qrnusr.ini")), tp = get(inAddin("qrntp.ini"));
    const std::string tick = "\xE2\x9C\x93";
    const struct {
        int item;
        std::string text;
    } cases[] = {
        {0, "Ann " + tick},  // mended: header comments are code-page text
        {3, std::string(400, 'c')},
        {4, "Gone Handler"},  // kept: no such template
        {24, "Gone " + tick},
        {29, ""},
        {5, "1bad"},  // mended
        {6, "CON"},
        {7, "Done"},
        {45, "cstrModule"},  // mended: one name with setting 44
        {11, "m'"},
        {13, ""},
        {22, "c c"},
        {42, "Msgbox \"" + tick + "\""},  // mended: written into code
        {42, "Beep"},
        {46, "7"},
        {46, "1"},
        {51, "\\vbcode\\"},                       // mended: a folder for a file
        {53, "\\\\fileserver\\vba\\Header.bas"},  // kept: a share away
        {55, "E:\\Team\\qrntp.ini"},
        {56, "D\xC3\xA1na " + tick},  // taken: a folder name of any characters
        {56, "CON\\"},
        {57, "Code\\"},
    };
    const auto valueOf = [&](int item) {
        auto ini = std::make_shared<Vx_IniFile>();
        ini->Name(inAddin(modIniVarsQuorvan::IniFile2Name(
            modIniVarsQuorvan::Section2IniFile(modIniVarsQuorvan::ItemInSection(item)))));
        return ini->Value(modIniVarsQuorvan::Section2Name(modIniVarsQuorvan::ItemInSection(item)),
                          modIniVarsQuorvan::Item2Name(item));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(modIniVarsQuorvan::Item2Name(c.item) + " '" + c.text + "'");
        put(inAddin("qrnusr.ini"), usr);
        put(inAddin("qrntp.ini"), tp);
        auto ini = std::make_shared<Vx_IniFile>();
        ini->Name(inAddin(modIniVarsQuorvan::IniFile2Name(
            modIniVarsQuorvan::Section2IniFile(modIniVarsQuorvan::ItemInSection(c.item)))));
        ini->Value(modIniVarsQuorvan::Section2Name(modIniVarsQuorvan::ItemInSection(c.item)),
                   modIniVarsQuorvan::Item2Name(c.item), c.text);
        ini->Save();
        bool ask = false;
        modIniVarsQuorvan::InitializeGlobalVars(ask);
        const std::string loaded = valueOf(c.item);
        // Twice: the Apply after the first stores again what it found.
        for (const char* organization : {"Acme", "Acme Two"}) {
            open([&](frmSettings& f, ui::UserActions& u) {
                setValue(u, f, 0, "txtOrganization", organization);
                u.click(f.cmdOK);
                EXPECT_FALSE(f.isShown());
                if (f.isShown()) u.click(f.cmdCancel);
            });
            EXPECT_EQ(setting(2), organization);
            EXPECT_EQ(valueOf(c.item), loaded);
        }
    }

    // The type prefixes: a fifth prefix (never read) of any text, and the
    // line start-up mends, stored again as they are; a line of no type is
    // left out at start.
    put(inAddin("qrnusr.ini"), usr);
    std::string types = tp;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\r\nString Prefix=str\r\n",
                                                                       "\r\nString Prefix=str, s, t, u, v w\r\n=x\r\n"},
                                   {"\r\nLong Prefix=lng\r\n", "\r\nLong Prefix=1s, ,,,,,x y\r\n"}}) {
        const auto at = types.find(from);
        ASSERT_NE(at, std::string::npos) << from << types;
        types.replace(at, from.size(), to);
    }
    put(inAddin("qrntp.ini"), types);
    bool ask = false;
    modIniVarsQuorvan::InitializeGlobalVars(ask);
    basGlobal::TypePrefixFromIniFile();
    const std::string mended = get(inAddin("qrntp.ini"));
    EXPECT_NE(mended.find("\r\nLong Prefix=, , , , , x y\r\n"), std::string::npos) << mended;
    EXPECT_EQ(mended.find("\r\n=x\r\n"), std::string::npos) << mended;
    open([&](frmSettings& f, ui::UserActions& u) {
        setValue(u, f, 0, "txtOrganization", "Types");
        u.click(f.cmdOK);
        EXPECT_FALSE(f.isShown());
        if (f.isShown()) u.click(f.cmdCancel);
    });
    const std::string applied = get(inAddin("qrntp.ini"));
    EXPECT_NE(applied.find("\r\nString Prefix=str, s, t, u, v w\r\n"), std::string::npos) << applied;
    EXPECT_NE(applied.find("\r\nLong Prefix=, , , , , x y\r\n"), std::string::npos) << applied;
}

// What start-up kept in a file it cannot mend (read-only here) passes Apply
// every session, as what it mends does: two names of a pair it read alike
// (its ErrorHandler and ExitHandler both "Fail") and the type-prefix lines
// it read and said (a prefix no name starts with, a line of no type). Only
// what the user types anew is checked: a pair made anew is still refused.
TEST_F(SettingsDialog, WhatStartUpKeptInAFileItCannotMendPassesApply) {
    modIniVarsQuorvan::settingChecks() = {&basGlobal::SettingRefusal, &basGlobal::SettingPairRefusal,
                                          &basGlobal::SettingUnusableNow};
    std::string usr = get(inAddin("qrnusr.ini")), tp = get(inAddin("qrntp.ini"));
    for (auto [text, from, to] : {std::tuple<std::string*, std::string, std::string>{
                                      &usr, "\r\nErrorHandler=HandleError\r\n", "\r\nErrorHandler=Fail\r\n"},
                                  {&usr, "\r\nExitHandler=HandleExit\r\n", "\r\nExitHandler=Fail\r\n"},
                                  {&tp, "\r\nLong Prefix=lng\r\n", "\r\nLong Prefix=1s, x\r\n=x\r\n"}}) {
        const auto at = text->find(from);
        ASSERT_NE(at, std::string::npos) << from << *text;
        text->replace(at, from.size(), to);
    }
    put(inAddin("qrnusr.ini"), usr);
    put(inAddin("qrntp.ini"), tp);
    for (const char* file : {"qrnusr.ini", "qrntp.ini"}) {
        vb::SetAttr(inAddin(file), vb::vbReadOnly);
        bool ask = false;
        modIniVarsQuorvan::InitializeGlobalVars(ask);
        basGlobal::TypePrefixFromIniFile();
        const std::string other = std::string(file) == "qrnusr.ini" ? "qrntp.ini" : "qrnusr.ini";
        for (const char* organization : {"Acme", "Acme Two"}) {
            open([&](frmSettings& f, ui::UserActions& u) {
                // A change of the file that can be written.
                if (other == "qrntp.ini")
                    setValue(u, f, 3, "txtPrefixModule", organization == std::string("Acme") ? "mm" : "m");
                else
                    setValue(u, f, 0, "txtOrganization", organization);
                u.click(f.cmdOK);
                EXPECT_FALSE(f.isShown());
                if (f.isShown()) u.click(f.cmdCancel);
            });
            // The file kept stays byte for byte; the other takes the change.
            EXPECT_EQ(get(inAddin(file)), std::string(file) == "qrnusr.ini" ? usr : tp);
            const std::string changed =
                other == "qrntp.ini"
                    ? (organization == std::string("Acme") ? "\r\nPrefix Module=mm\r\n" : "\r\nPrefix Module=m\r\n")
                    : std::string("\r\nOrganization=") + organization + "\r\n";
            EXPECT_NE(get(inAddin(other)).find(changed), std::string::npos) << get(inAddin(other));
        }
        vb::SetAttr(inAddin(file), vb::vbNormal);
        put(inAddin("qrnusr.ini"), usr);
        put(inAddin("qrntp.ini"), tp);
    }

    // Typed anew, the same texts are refused.
    vb::SetAttr(inAddin("qrntp.ini"), vb::vbReadOnly);
    bool ask = false;
    modIniVarsQuorvan::InitializeGlobalVars(ask);
    basGlobal::TypePrefixFromIniFile();
    open(
        [&](frmSettings& f, ui::UserActions& u) {
            setValue(u, f, 5, "txtModuleNameConstant", "Fail");
            u.click(f.cmdApply);
            setValue(u, f, 5, "txtModuleNameConstant", "cstrModule");
            setValue(u, f, 3, "txtTypePrefix", f.txtTypePrefix.Text() + "Byte Prefix = 1b\r\n");
            u.click(f.cmdApply);
            EXPECT_TRUE(f.cmdApply.Enabled());
            u.click(f.cmdCancel);
        },
        {"Module Name Constant and ErrorHandler are both \"Fail\"",
         "\"Byte Prefix = 1b\": A prefix goes before a name"});
    vb::SetAttr(inAddin("qrntp.ini"), vb::vbNormal);
    EXPECT_EQ(get(inAddin("qrntp.ini")), tp);
}

// A type typed with "=" and no prefix after it ("Long Prefix =") is a line
// the table reads as a type without prefixes: stored as it is.
TEST_F(SettingsDialog, ATypeWithNoPrefixIsStored) {
    open([&](frmSettings& f, ui::UserActions& u) {
        setValue(u, f, 3, "txtTypePrefix", "String Prefix = str\r\nLong Prefix =\r\n");
        u.click(f.cmdOK);
        EXPECT_FALSE(f.isShown());
        if (f.isShown()) u.click(f.cmdCancel);
    });
    const std::string tp = get(inAddin("qrntp.ini"));
    EXPECT_NE(tp.find("[Prefix]\r\nString Prefix=str\r\nLong Prefix=\r\n"), std::string::npos) << tp;
}

// A path below the add-in's folder may be written without its leading "\",
// and an empty one stands for that folder: the dialog stores them as typed.
TEST_F(SettingsDialog, PathsRelativeToTheAddinOrEmptyAreStoredAsTyped) {
    const struct {
        const char* control;
        const char* value;
        int setting;
        const char* key;
    } paths[] = {
        {"txtBaseFolder", "vbcode\\", 57, "Base Folder"},
        {"txtBaseFolder", "MyCode\\", 57, "Base Folder"},
        {"txtBaseFolder", "", 57, "Base Folder"},
        {"txtLibraryFolder", "vbcode\\Library\\", 56, "Library Folder"},
        {"txtLibraryFolder", "", 56, "Library Folder"},
        {"txtModuleHeaderFile", "", 54, "Module Header File"},
    };
    for (const auto& c : paths) {
        SCOPED_TRACE(c.control + std::string(" '") + c.value + "'");
        open([&](frmSettings& f, ui::UserActions& u) {
            setValue(u, f, 0, "txtDeveloper", "Ann");
            setValue(u, f, 2, c.control, c.value);
            u.click(f.cmdOK);
            EXPECT_FALSE(f.isShown());
        });
        EXPECT_EQ(setting(c.setting), c.value);
        EXPECT_NE(get(inAddin("qrnusr.ini")).find("\r\n" + std::string(c.key) + "=" + c.value + "\r\n"),
                  std::string::npos);
    }
}

// Every box of the dialog the user types into, on every tab: a text with a
// character the Windows-1252 code page lacks is refused in words with its box
// shown and selected, and nothing is stored (it would be stored as "?" and
// written into headers and code so).
TEST_F(SettingsDialog, TextOutsideTheCodePageIsRefusedInEveryBox) {
    const std::string usr = get(inAddin("qrnusr.ini")), tp = get(inAddin("qrntp.ini"));
    const std::string texts[] = {"\xE5\x90\x8D\xE5\x89\x8D", "Ann \xF0\x9F\x98\x80"};
    // The boxes and the tab each stands on.
    std::vector<std::pair<std::string, int>> boxes;
    open([&](frmSettings& f, ui::UserActions& u) {
        for (int tab = 0; tab < f.tabOptions.Tabs(); ++tab)
            for (ui::Control* on : f.tabOptions.controlsOnTab(tab))
                for (auto& control : f.Controls()) {
                    auto* combo = dynamic_cast<ui::ComboBox*>(&control);
                    if (!dynamic_cast<ui::TextBox*>(&control) && !(combo && combo->Style() != ui::vbComboDropdownList))
                        continue;
                    for (const ui::Control* c = &control; c; c = c->Container())
                        if (c == on) boxes.emplace_back(control.Name(), tab);
                }
        u.click(f.cmdCancel);
    });
    for (const char* named : {"txtDeveloper", "txtInitials", "txtOrganization", "txtCopyright", "txtCodeCaseElse",
                              "txtBaseFolder", "cboDefaultErrorHandle", "txtTypePrefix"})
        EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const auto& b) { return b.first == named; })) << named;
    for (const auto& entry : boxes) {
        // (Named apart: a lambda takes no structured binding in C++20.)
        const std::string& name = entry.first;
        const int tab = entry.second;
        for (const std::string& text : texts) {
            SCOPED_TRACE(name + " '" + text + "'");
            open(
                [&](frmSettings& f, ui::UserActions& u) {
                    setValue(u, f, 0, "txtDeveloper", "Ann");
                    setValue(u, f, tab, name.c_str(), text);
                    u.click(f.cmdOK);
                    EXPECT_TRUE(f.isShown());
                    EXPECT_EQ(f.tabOptions.Tab(), tab);
                    EXPECT_EQ(f.ActiveControl(), &u.control(f, name));
                    if (auto* box = dynamic_cast<ui::TextBox*>(&u.control(f, name))) {
                        EXPECT_EQ(box->Text(), text);
                        EXPECT_EQ(box->SelLength(), vb::Len(text));
                    }
                    ASSERT_FALSE(user.msgBoxes().empty());
                    EXPECT_NE(user.msgBoxes().back().prompt.find("\"" + text + "\": The character"), std::string::npos);
                    EXPECT_NE(user.msgBoxes().back().prompt.find("Nothing was stored."), std::string::npos);
                    u.click(f.cmdCancel);
                },
                {"cannot be written"});
            EXPECT_EQ(get(inAddin("qrnusr.ini")), usr);
            EXPECT_EQ(get(inAddin("qrntp.ini")), tp);
            EXPECT_EQ(setting(0), "");
        }
    }
    // The letters of the code page are stored as typed.
    open([&](frmSettings& f, ui::UserActions& u) {
        setValue(u, f, 0, "txtDeveloper", "J\xC3\xBCrgen M\xC3\xBCller");
        setValue(u, f, 0, "txtCopyright", "\xC2\xA9 2026");
        u.click(f.cmdOK);
    });
    EXPECT_EQ(setting(0), "J\xC3\xBCrgen M\xC3\xBCller");
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
}

// The error handlers the builders and Add Error Handling write by default
// name templates of the error-handlers folder ("" writes none): a name of no
// template would make every builder's OK ask about a handler that is not
// there. Refused as a name is, the dialog open on it.
TEST_F(SettingsDialog, HandlerSettingsNameATemplate) {
    const struct {
        int tab;
        const char* control;
        int setting;
    } combos[] = {{1, "cboDefaultErrorHandle", 4},
                  {6, "cboAddErrorHandlingProcedure", 29},
                  {7, "cboAddErrorHandlingProperty", 18},
                  {8, "cboAddErrorHandlingMethod", 24}};
    const std::string usr = get(inAddin("qrnusr.ini"));
    for (const auto& c : combos) {
        SCOPED_TRACE(c.control);
        open(
            [&](frmSettings& f, ui::UserActions& u) {
                setValue(u, f, c.tab, c.control, "abc xyz");
                u.click(f.cmdOK);
                EXPECT_TRUE(f.isShown());
                EXPECT_EQ(f.tabOptions.Tab(), c.tab);
                EXPECT_EQ(f.ActiveControl(), &u.control(f, c.control));
                EXPECT_EQ(dynamic_cast<ui::ComboBox&>(u.control(f, c.control)).Text(), "abc xyz");
                u.click(f.cmdCancel);
            },
            {"\"abc xyz\": The error handler \"abc xyz\" is missing or empty"});
        EXPECT_EQ(get(inAddin("qrnusr.ini")), usr);
    }
    // A template of the folder, or none, is stored.
    const auto handlers = basGlobal::ErrorHandlersList();
    ASSERT_FALSE(handlers.empty());
    open([&](frmSettings& f, ui::UserActions& u) {
        setValue(u, f, 6, "cboAddErrorHandlingProcedure", "");
        setValue(u, f, 7, "cboAddErrorHandlingProperty", handlers.back());
        u.click(f.cmdOK);
    });
    EXPECT_EQ(setting(29), "");
    EXPECT_EQ(setting(18), handlers.back());
}

TEST_F(SettingsDialog, TheTipBoxFollowsBothPerUserOptions) {
    const struct {
        const char* atStartup;
        const char* atBuilderOpen;
        int shown;
        const char* said;  // the report of a value that is no number
    } cases[] = {{"0", "1", 1, ""},
                 {"0", "0", 0, ""},
                 {"2", "0", 1, ""},
                 // No yes/no value: said in words, the default (setting 49, on since
                 // the Apply before) used.
                 {"maybe", "0", 1, "\"Show Tips at Startup\""},
                 {"1", "", 1, "\"Show Tips at Builder Open\""}};
    for (const auto& c : cases) {
        vb::SaveSetting("Quorvan", "Quorvix", "Show Tips at Startup", c.atStartup);
        vb::SaveSetting("Quorvan", "Quorvix", "Show Tips at Builder Open", c.atBuilderOpen);
        basErrHandler::reportLogClear();
        open([&](frmSettings& f, ui::UserActions& u) {
            const auto& log = basErrHandler::reportLog();
            if (*c.said) {
                ASSERT_EQ(log.size(), 1u);
                EXPECT_NE(log[0].find(c.said), std::string::npos) << log[0];
                EXPECT_NE(log[0].find("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Quorvan\\Quorvix"),
                          std::string::npos)
                    << log[0];
                EXPECT_NE(log[0].find("which is no yes/no value"), std::string::npos) << log[0];
            } else {
                EXPECT_TRUE(log.empty()) << log[0];
            }
            EXPECT_EQ(f.chkViewTipOfTheDay.Value(), c.shown) << c.atStartup << c.atBuilderOpen;
            u.pickTab(f.tabOptions, 5);
            if (!f.cmdApply.Enabled()) {
                // The box shows what the dialog loaded: the user ticks it again to store it.
                u.setValue(f.chkViewTipOfTheDay, std::to_string(1 - c.shown));
                u.setValue(f.chkViewTipOfTheDay, std::to_string(c.shown));
            }
            u.click(f.cmdApply);
            u.click(f.cmdOK);
        });
        EXPECT_EQ(tipOption("Show Tips at Startup"), std::to_string(c.shown));
        EXPECT_EQ(tipOption("Show Tips at Builder Open"), std::to_string(c.shown));
    }
}

TEST_F(SettingsDialog, AFirstStartShowsTheDialogAndAsksForPersonalDataOnce) {
    std::filesystem::remove(linux(inAddin("qrnusr.ini")));
    g().settingsDialogShow = &frmSettings::FirstStartShow;
    user.expectMsgBox("Please enter your personal data")
        .onForm<frmSettings>("frmSettings", [](frmSettings& f, ui::UserActions& u) {
            EXPECT_FALSE(f.FirstUse);
            u.setText(f.txtDeveloper, "Ann");
            // Another activation in the same showing asks nothing.
            f.Activate.raise();
            u.click(f.cmdOK);
        });
    bool ask = true;
    modIniVarsQuorvan::InitializeGlobalVars(ask);
    EXPECT_EQ(user.msgBoxes().size(), 1u);
    EXPECT_EQ(user.msgBoxes()[0].buttons, 64);
    EXPECT_EQ(user.msgBoxes()[0].title, "Quorvix");
    EXPECT_NE(get(inAddin("qrnusr.ini")).find("\r\nDeveloper=Ann\r\n"), std::string::npos);
    // With the developer's name given, the next start asks nothing.
    ask = true;
    modIniVarsQuorvan::InitializeGlobalVars(ask);
    EXPECT_EQ(user.log().size(), 2u);
}

TEST_F(SettingsDialog, PathButtonsAskForAFileOrFolderAndKeepItRelativeToTheAddin) {
    const std::string app = shelltest::kAddinFolder;
    const struct {
        int index;
        const char* box;
        const char* pick;  // "" cancels
        const char* shown;
        const char* title;
        const char* filter;  // "" for a folder
        std::string startFolder;
    } cases[] = {
        {0, "txtBaseFolder", "C:\\Program Files\\Quorvix\\Code", "\\Code\\", "Base Folder", "", ""},
        {1, "txtLibraryFolder", "", "\\vbcode\\Library\\", "Library Folder", "", ""},
        {3, "txtPrefixStandardsFile", "C:\\Program Files\\Quorvix\\team.ini", "\\team.ini", "Prefix Standards File",
         "*.ini|*.ini", app},
        {4, "txtModuleHeaderFile", "C:\\Shared\\Head.bas", "C:\\Shared\\Head.bas", "Module Header File", "*.bas|*.bas",
         app + "\\vbcode\\Fragments\\Headers And Comments\\"},
        {5, "txtCollectionClassTemplate", "", "\\vbcode\\Templates\\CollectionClass\\CollectionClass.cls",
         "Collection Class Template", "*.cls|*.cls", app + "\\vbcode\\Templates\\CollectionClass\\"},
        {7, "txtErrorHandleFile", "C:\\Program Files\\Quorvix\\eh.bas", "\\eh.bas", "ErrorHandle File", "*.bas|*.bas",
         app + "\\vbcode\\ErrorHandlers\\"},
    };
    // The folder browser chooses only a folder that is there.
    std::filesystem::create_directories(*platform::Machine::current().resolve("C:\\Program Files\\Quorvix\\Code"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        user.onForm<frmSettings>("frmSettings", [&](frmSettings& f, ui::UserActions& u) {
            u.pickTab(f.tabOptions, 2);
            const bool folder = std::string(c.filter).empty();
            if (std::string(c.pick).empty() && folder)
                user.expectFolderDialogCancel();
            else if (std::string(c.pick).empty())
                user.expectFileDialogCancel();
            else if (folder)
                user.expectFolderDialog(c.pick);
            else
                user.expectFileDialog(std::string(c.pick));
            const auto files = user.fileDialogs().size();
            u.click(f.cmdGetPath(c.index));
            EXPECT_EQ(dynamic_cast<ui::TextBox&>(u.control(f, c.box)).Text(), c.shown);
            EXPECT_EQ(user.prompts().back(), c.title);
            if (!folder) {
                ASSERT_EQ(user.fileDialogs().size(), files + 1);
                EXPECT_EQ(user.fileDialogs().back().filter, c.filter);
                EXPECT_EQ(user.fileDialogs().back().initialDir, c.startFolder);
                EXPECT_EQ(user.fileDialogs().back().defaultExt, std::string(c.filter).substr(2, 3));
            }
            u.click(f.cmdCancel);
        });
        ui::defaultInstance<frmSettings>().Show(vb::vbModal);
    }
    EXPECT_EQ(user.pending(), 0u);
}

TEST_F(SettingsDialog, HelpShowsTheDialogsTopic) {
    open([](frmSettings& f, ui::UserActions& u) {
        u.click(f.cmdHelp);
        u.pressKey(f.txtDeveloper, "F1");
        u.click(f.cmdCancel);
    });
    long topics = 0;
    for (const auto& call : win::htmlHelpCalls())
        if (call.command == win::HH_HELP_CONTEXT) {
            ++topics;
            EXPECT_EQ(call.number, 200u);
            EXPECT_NE(call.file.find("Quorvix.chm"), std::string::npos) << call.file;
        }
    EXPECT_EQ(topics, 2);
}

TEST_F(SettingsDialog, OKKeepsTheDialogOpenWhenApplyingFails) {
    open([&](frmSettings& f, ui::UserActions& u) {
        setValue(u, f, 0, "txtDeveloper", "Ann");
        // Applying ends by giving the tabs the focus; tabs that cannot take
        // it make the Apply steps fail.
        f.tabOptions.Enabled(false);
        u.click(f.cmdOK);
        EXPECT_TRUE(f.isShown());
        EXPECT_NE(g().gImmediateLog.find("frmSettings.cmdApply_Click"), std::string::npos) << g().gImmediateLog;
        u.click(f.cmdCancel);
    });
    EXPECT_FALSE(ui::defaultInstance<frmSettings>().isLoaded());
}

}  // namespace
