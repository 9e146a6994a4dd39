#include "src/connect/Connect.h"

#include "platform/office/Application.h"
#include "platform/office/CommandBarEvents.h"
#include "platform/office/CommandBars.h"
#include "platform/ui/Form.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/Events.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/System.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/clsHtmlHelp.h"
#include "src/base/frmTip.h"
#include "src/base/modClipboard.h"
#include "src/base/modCodeFolders.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/builders/classes/frmClass.h"
#include "src/builders/classes/frmCodeLineTLI.h"
#include "src/builders/declarations/frmArgument.h"
#include "src/builders/declarations/frmConst.h"
#include "src/builders/declarations/frmProcedure.h"
#include "src/builders/declarations/frmProperty.h"
#include "src/builders/declarations/frmVar.h"
#include "src/commands/basCommands.h"
#include "src/commands/basQuorvan.h"
#include "src/commands/frmAbout.h"
#include "src/commands/frmSelectFromList.h"
#include "src/commands/frmSettings.h"
#include "src/connect/basGlobal_bar.h"
#include "src/connect/basGlobal_connect.h"
#include "src/connect/frmTimer.h"
#include "src/controls/frmControlBuilder.h"
#include "src/editor/basGlobal_errcode.h"
#include "src/editor/basGlobal_settingcheck.h"
#include "src/fragments/frmFragments.h"
#include "src/picker/frmObjectName.h"
#include "src/resources/Resources.h"

namespace quorvix {

namespace {

bool settingOn(int item) {
    return vb::CBool(basGlobal::globals().gSettings[static_cast<size_t>(item)]);
}

using Handler = void (Connect::*)(const std::shared_ptr<vb::Object>&, bool&, bool&);

// Controls that exist only with a host application connected before the
// editor's add-in, or in test mode.
enum class Condition { None, HostA, HostB, TestMode };

// What a click on a command does: its handler; or, for a code-insert command
// that only hands a command and a data type to the dispatcher
// (basQuorvan.QuorvanHandle), that pair.
struct Click {
    Handler handler = nullptr;
    const char* command = nullptr;
    const char* dataType = nullptr;
    // The command works on the active project: on a locked one it is refused.
    bool touchesProject = true;
    constexpr Click(Handler h = nullptr) : handler(h) {}
};

// The click of a command that leaves the project alone (help, tips,
// settings, the web site, the tool windows): it works on a locked project too.
constexpr Click projectAlone(Handler h) {
    Click click(h);
    click.touchesProject = false;
    return click;
}

// The click of a code-insert command.
constexpr Click codeInsert(const char* command, const char* dataType) {
    Click click;
    click.command = command;
    click.dataType = dataType;
    return click;
}

// One control of the menu tree: its parent pop-up by caption number (0: the
// bar itself), caption number, control type, begin group, bitmap, condition,
// click source (nullptr for a pop-up), what its click does and tooltip. A
// command is found by its source's name whether its row names a handler or
// a dispatcher pair.
struct MenuRow {
    int parent;
    int captionId;
    long type;
    bool beginGroup;
    int bitmap;
    Condition condition;
    const char* source;
    Click click;
    const char* tooltip;
};

using basGlobal::WebDownloadPage;
using basGlobal::WebSourceDirectoryPage;
using basGlobal::WebSupportPage;

// The whole tree, in the order the controls are made. The type items of
// "&Variable", "&Constant" and "&Property" are captions 127 (String) to 138
// (Collection).
const MenuRow kMenu[] = {
    {0, 103, office::msoControlButton, false, 103, Condition::None, "mnuhAddVariable", &Connect::mnuhAddVariable_Click,
     nullptr},
    {0, 102, office::msoControlButton, false, 102, Condition::None, "mnuhAddConstant", &Connect::mnuhAddConstant_Click,
     nullptr},
    {0, 105, office::msoControlButton, false, 105, Condition::None, "mnuhAddProperty", &Connect::mnuhAddProperty_Click,
     nullptr},
    {0, 182, office::msoControlButton, false, 182, Condition::None, "mnuhInsertVariable",
     codeInsert("Insert Variable", ""), nullptr},
    {0, 101, office::msoControlButton, true, 101, Condition::None, "mnuhAddProcedure", &Connect::mnuhAddProcedure_Click,
     nullptr},
    {0, 104, office::msoControlButton, false, 104, Condition::None, "mnuhAddClass", &Connect::mnuhAddClass_Click,
     nullptr},
    {0, 106, office::msoControlButton, true, 106, Condition::None, "mnuhCodeLines", &Connect::mnuhCodeLines_Click,
     nullptr},
    {0, 181, office::msoControlButton, false, 181, Condition::None, "mnuhFragmentAdd", &Connect::mnuhFragmentAdd_Click,
     nullptr},
    {0, 194, office::msoControlButton, true, 194, Condition::None, "mnuhShortcutsAndSearch",
     projectAlone(&Connect::mnuhShortcutsAndSearch_Click), nullptr},
    {0, 195, office::msoControlButton, false, 195, Condition::None, "mnuhCodeExplorer",
     projectAlone(&Connect::mnuhCodeExplorer_Click), nullptr},
    {0, 122, office::msoControlPopup, true, 0, Condition::None, nullptr, nullptr, nullptr},
    {0, 110, office::msoControlPopup, true, 0, Condition::None, nullptr, nullptr, nullptr},
    {110, 111, office::msoControlButton, false, 111, Condition::None, "mnuhHelpContents",
     projectAlone(&Connect::mnuhHelpContents_Click), nullptr},
    {110, 196, office::msoControlPopup, false, 0, Condition::None, nullptr, nullptr, nullptr},
    {196, 197, office::msoControlButton, false, 0, Condition::None, "mnuhTipOfTheDayQuorvanStartup",
     projectAlone(&Connect::mnuhTipOfTheDayQuorvanStartup_Click), nullptr},
    {196, 198, office::msoControlButton, false, 0, Condition::None, "mnuhTipOfTheDayVarBuilder",
     projectAlone(&Connect::mnuhTipOfTheDayVarBuilder_Click), nullptr},
    {196, 199, office::msoControlButton, false, 0, Condition::None, "mnuhTipOfTheDayCodelineBuilder",
     projectAlone(&Connect::mnuhTipOfTheDayCodelineBuilder_Click), nullptr},
    {196, 200, office::msoControlButton, false, 0, Condition::None, "mnuhTipOfTheDayFragmentBuilder",
     projectAlone(&Connect::mnuhTipOfTheDayFragmentBuilder_Click), nullptr},
    {196, 401, office::msoControlButton, false, 0, Condition::None, "mnuhTipOfTheDayProcBuilder",
     projectAlone(&Connect::mnuhTipOfTheDayProcBuilder_Click), nullptr},
    {110, 109, office::msoControlButton, false, 0, Condition::None, "mnuhSetting",
     projectAlone(&Connect::mnuhSetting_Click), nullptr},
    {110, 115, office::msoControlPopup, true, 0, Condition::None, nullptr, nullptr, nullptr},
    {110, 116, office::msoControlButton, false, 0, Condition::None, "mnuhAbout",
     projectAlone(&Connect::mnuhAbout_Click), nullptr},
    {115, 117, office::msoControlButton, false, 0, Condition::None, "mnuhWebSiteNewVersion",
     projectAlone(&Connect::mnuhWebSiteNewVersion_Click), WebDownloadPage},
    {115, 119, office::msoControlButton, false, 0, Condition::None, "mnuhWebSiteSupport",
     projectAlone(&Connect::mnuhWebSiteSupport_Click), WebSupportPage},
    {115, 120, office::msoControlButton, false, 0, Condition::None, "mnuhWebSiteDownloads",
     projectAlone(&Connect::mnuhWebSiteDownloads_Click), WebDownloadPage},
    {115, 121, office::msoControlButton, false, 0, Condition::None, "mnuhWebSiteVBDir",
     projectAlone(&Connect::mnuhWebSiteVBDir_Click), WebSourceDirectoryPage},
    {122, 123, office::msoControlPopup, false, 0, Condition::None, nullptr, nullptr, nullptr},
    {122, 124, office::msoControlPopup, false, 0, Condition::None, nullptr, nullptr, nullptr},
    {122, 125, office::msoControlPopup, false, 0, Condition::None, nullptr, nullptr, nullptr},
    {122, 182, office::msoControlButton, true, 182, Condition::None, "mnuhQRNInsertVariable",
     codeInsert("Insert Variable", ""), nullptr},
    {122, 179, office::msoControlButton, false, 0, Condition::HostA, "mnuhInsertObjectname",
     codeInsert("Insert Objectname", ""), nullptr},
    {122, 193, office::msoControlButton, false, 0, Condition::None, "mnuhQRNExplicitArgument",
     codeInsert("Explicit Argument", ""), nullptr},
    {122, 139, office::msoControlButton, false, 0, Condition::None, "mnuhWith", codeInsert("With", ""), nullptr},
    {122, 106, office::msoControlButton, true, 106, Condition::None, "mnuhQRNCodeLines",
     &Connect::mnuhQRNCodeLines_Click, nullptr},
    {122, 101, office::msoControlButton, false, 101, Condition::None, "mnuhQRNAddProcedure",
     &Connect::mnuhQRNAddProcedure_Click, nullptr},
    {122, 104, office::msoControlButton, false, 104, Condition::None, "mnuhQRNAddClass",
     &Connect::mnuhQRNAddClass_Click, nullptr},
    {122, 183, office::msoControlButton, false, 183, Condition::TestMode, "mnuhQRNAddControl",
     &Connect::mnuhQRNAddControl_Click, nullptr},
    {122, 140, office::msoControlPopup, true, 0, Condition::None, nullptr, nullptr, nullptr},
    {122, 141, office::msoControlPopup, false, 0, Condition::None, nullptr, nullptr, nullptr},
    {122, 142, office::msoControlPopup, false, 0, Condition::None, nullptr, nullptr, nullptr},
    {122, 153, office::msoControlButton, false, 0, Condition::None, "mnuhGoTo", codeInsert("GoTo", ""), nullptr},
    {122, 149, office::msoControlPopup, false, 0, Condition::None, nullptr, nullptr, nullptr},
    {122, 166, office::msoControlButton, false, 0, Condition::None, "mnuhExit", codeInsert("Exit", ""), nullptr},
    {122, 181, office::msoControlButton, true, 181, Condition::None, "mnuhQRNAddFragment",
     &Connect::mnuhQRNAddFragment_Click, nullptr},
    {122, 184, office::msoControlButton, false, 0, Condition::None, "mnuhQRNImportFile",
     &Connect::mnuhQRNImportFile_Click, nullptr},
    {122, 185, office::msoControlButton, false, 0, Condition::None, "mnuhQRNExportFile",
     &Connect::mnuhQRNExportFile_Click, nullptr},
    {122, 186, office::msoControlPopup, true, 0, Condition::None, nullptr, nullptr, nullptr},
    {123, 127, office::msoControlButton, false, 0, Condition::None, "mnuhDimString", codeInsert("Dim", "String"),
     nullptr},
    {123, 128, office::msoControlButton, false, 0, Condition::None, "mnuhDimByte", codeInsert("Dim", "Byte"), nullptr},
    {123, 129, office::msoControlButton, false, 0, Condition::None, "mnuhDimBoolean", codeInsert("Dim", "Boolean"),
     nullptr},
    {123, 130, office::msoControlButton, false, 0, Condition::None, "mnuhDimInteger", codeInsert("Dim", "Integer"),
     nullptr},
    {123, 131, office::msoControlButton, false, 0, Condition::None, "mnuhDimLong", codeInsert("Dim", "Long"), nullptr},
    {123, 132, office::msoControlButton, false, 0, Condition::None, "mnuhDimSingle", codeInsert("Dim", "Single"),
     nullptr},
    {123, 133, office::msoControlButton, false, 0, Condition::None, "mnuhDimDouble", codeInsert("Dim", "Double"),
     nullptr},
    {123, 134, office::msoControlButton, false, 0, Condition::None, "mnuhDimCurrency", codeInsert("Dim", "Currency"),
     nullptr},
    {123, 135, office::msoControlButton, false, 0, Condition::None, "mnuhDimDate", codeInsert("Dim", "Date"), nullptr},
    {123, 136, office::msoControlButton, false, 0, Condition::None, "mnuhDimVariant", codeInsert("Dim", "Variant"),
     nullptr},
    {123, 137, office::msoControlButton, false, 0, Condition::None, "mnuhDimObject", codeInsert("Dim", "Object"),
     nullptr},
    {123, 138, office::msoControlButton, false, 0, Condition::None, "mnuhDimCollection",
     codeInsert("Dim", "Collection"), nullptr},
    {123, 145, office::msoControlButton, false, 0, Condition::None, "mnuhType", codeInsert("Type", ""), nullptr},
    {123, 146, office::msoControlButton, false, 0, Condition::None, "mnuhTypeItem", codeInsert("Type", "Item"),
     nullptr},
    {123, 103, office::msoControlButton, true, 103, Condition::None, "mnuhDimAdd", &Connect::mnuhDimAdd_Click, nullptr},
    {124, 127, office::msoControlButton, false, 0, Condition::None, "mnuhConstString", codeInsert("Const", "String"),
     nullptr},
    {124, 128, office::msoControlButton, false, 0, Condition::None, "mnuhConstByte", codeInsert("Const", "Byte"),
     nullptr},
    {124, 129, office::msoControlButton, false, 0, Condition::None, "mnuhConstBoolean", codeInsert("Const", "Boolean"),
     nullptr},
    {124, 130, office::msoControlButton, false, 0, Condition::None, "mnuhConstInteger", codeInsert("Const", "Integer"),
     nullptr},
    {124, 131, office::msoControlButton, false, 0, Condition::None, "mnuhConstLong", codeInsert("Const", "Long"),
     nullptr},
    {124, 132, office::msoControlButton, false, 0, Condition::None, "mnuhConstSingle", codeInsert("Const", "Single"),
     nullptr},
    {124, 133, office::msoControlButton, false, 0, Condition::None, "mnuhConstDouble", codeInsert("Const", "Double"),
     nullptr},
    {124, 134, office::msoControlButton, false, 0, Condition::None, "mnuhConstCurrency",
     codeInsert("Const", "Currency"), nullptr},
    {124, 135, office::msoControlButton, false, 0, Condition::None, "mnuhConstDate", codeInsert("Const", "Date"),
     nullptr},
    {124, 170, office::msoControlButton, false, 0, Condition::None, "mnuhFilename", codeInsert("Filename", ""),
     nullptr},
    {124, 171, office::msoControlButton, false, 0, Condition::None, "mnuhFolder", codeInsert("Folder", ""), nullptr},
    {124, 147, office::msoControlButton, false, 0, Condition::None, "mnuhEnum", codeInsert("Enum", ""), nullptr},
    {124, 148, office::msoControlButton, false, 0, Condition::None, "mnuhEnumItem", codeInsert("Enum", "Item"),
     nullptr},
    {124, 102, office::msoControlButton, true, 102, Condition::None, "mnuhConstAdd", &Connect::mnuhConstAdd_Click,
     nullptr},
    {124, 172, office::msoControlButton, true, 0, Condition::HostB, "mnuhObjectInventory",
     &Connect::mnuhObjectInventory_Click, nullptr},
    {125, 127, office::msoControlButton, false, 0, Condition::None, "mnuhPropString", codeInsert("Property", "String"),
     nullptr},
    {125, 128, office::msoControlButton, false, 0, Condition::None, "mnuhPropByte", codeInsert("Property", "Byte"),
     nullptr},
    {125, 129, office::msoControlButton, false, 0, Condition::None, "mnuhPropBoolean",
     codeInsert("Property", "Boolean"), nullptr},
    {125, 130, office::msoControlButton, false, 0, Condition::None, "mnuhPropInteger",
     codeInsert("Property", "Integer"), nullptr},
    {125, 131, office::msoControlButton, false, 0, Condition::None, "mnuhPropLong", codeInsert("Property", "Long"),
     nullptr},
    {125, 132, office::msoControlButton, false, 0, Condition::None, "mnuhPropSingle", codeInsert("Property", "Single"),
     nullptr},
    {125, 133, office::msoControlButton, false, 0, Condition::None, "mnuhPropDouble", codeInsert("Property", "Double"),
     nullptr},
    {125, 134, office::msoControlButton, false, 0, Condition::None, "mnuhPropCurrency",
     codeInsert("Property", "Currency"), nullptr},
    {125, 135, office::msoControlButton, false, 0, Condition::None, "mnuhPropDate", codeInsert("Property", "Date"),
     nullptr},
    {125, 136, office::msoControlButton, false, 0, Condition::None, "mnuhPropVariant",
     codeInsert("Property", "Variant"), nullptr},
    {125, 137, office::msoControlButton, false, 0, Condition::None, "mnuhPropObject", codeInsert("Property", "Object"),
     nullptr},
    {125, 138, office::msoControlButton, false, 0, Condition::None, "mnuhPropCollection",
     codeInsert("Property", "Collection"), nullptr},
    {125, 105, office::msoControlButton, true, 105, Condition::None, "mnuhPropAdd", &Connect::mnuhPropAdd_Click,
     nullptr},
    {149, 150, office::msoControlButton, false, 0, Condition::None, "mnuhErrorGotoLabel",
     codeInsert("On Error GoTo", ""), nullptr},
    {149, 151, office::msoControlButton, false, 0, Condition::None, "mnuhErrorResumeNext",
     codeInsert("On Error Resume Next", ""), nullptr},
    {149, 152, office::msoControlButton, false, 0, Condition::None, "mnuhErrorGoto0", codeInsert("On Error GoTo 0", ""),
     nullptr},
    {149, 168, office::msoControlButton, false, 0, Condition::None, "mnuhErrorResume", codeInsert("Resume", ""),
     nullptr},
    {149, 167, office::msoControlDropdown, true, 0, Condition::None, "mnuhErrorHandling",
     &Connect::mnuhErrorHandling_Click, nullptr},
    {149, 188, office::msoControlPopup, true, 0, Condition::None, nullptr, nullptr, nullptr},
    {188, 177, office::msoControlButton, false, 0, Condition::None, "mnuhLineNumbersAdd",
     &Connect::mnuhLineNumbersAdd_Click, nullptr},
    {188, 178, office::msoControlButton, false, 0, Condition::None, "mnuhLineNumbersRemove",
     &Connect::mnuhLineNumbersRemove_Click, nullptr},
    {149, 189, office::msoControlPopup, true, 0, Condition::None, nullptr, nullptr, nullptr},
    {189, 177, office::msoControlButton, false, 0, Condition::None, "mnuhCommentLinesAdd",
     codeInsert("Comment Lines Add", ""), nullptr},
    {189, 178, office::msoControlButton, false, 0, Condition::None, "mnuhCommentLinesRemove",
     codeInsert("Comment Lines Remove", ""), nullptr},
    {149, 190, office::msoControlButton, true, 0, Condition::None, "mnuhDebugPrint", codeInsert("Debug.Print ", ""),
     nullptr},
    {140, 154, office::msoControlButton, false, 0, Condition::None, "mnuhIfThen", codeInsert("If Then", ""), nullptr},
    {140, 155, office::msoControlButton, false, 0, Condition::None, "mnuhIfThenElse", codeInsert("If Then Else", ""),
     nullptr},
    {140, 156, office::msoControlButton, false, 0, Condition::None, "mnuhIfThenElseIf",
     codeInsert("If Then Else If", ""), nullptr},
    {140, 157, office::msoControlButton, false, 0, Condition::None, "mnuhIfThenElseIfElse",
     codeInsert("If Then ElseIf Else", ""), nullptr},
    {141, 158, office::msoControlButton, false, 0, Condition::None, "mnuhSelectCase", codeInsert("Select Case", ""),
     nullptr},
    {141, 159, office::msoControlButton, false, 0, Condition::None, "mnuhSelectCaseElse",
     codeInsert("Select Case Else", ""), nullptr},
    {141, 169, office::msoControlButton, false, 0, Condition::None, "mnuhSelectCaseUcase",
     codeInsert("Select Case UCase", ""), nullptr},
    {141, 160, office::msoControlButton, false, 0, Condition::None, "mnuhSelectFromCustomEnum",
     codeInsert("Select From Enum", ""), nullptr},
    {142, 163, office::msoControlButton, false, 0, Condition::None, "mnuhForEachNext", codeInsert("ForEachNext", ""),
     nullptr},
    {142, 164, office::msoControlButton, false, 0, Condition::None, "mnuhForNext", codeInsert("ForNext", ""), nullptr},
    {142, 143, office::msoControlButton, false, 0, Condition::None, "mnuhWhile", codeInsert("While", ""), nullptr},
    {142, 144, office::msoControlPopup, false, 0, Condition::None, nullptr, nullptr, nullptr},
    {144, 161, office::msoControlButton, false, 0, Condition::None, "mnuhDoLoopWhile", codeInsert("IfDoLoopWhile", ""),
     nullptr},
    {144, 162, office::msoControlButton, false, 0, Condition::None, "mnuhDoLoopUntil", codeInsert("IfDoLoopUntil", ""),
     nullptr},
    {186, 194, office::msoControlButton, false, 194, Condition::None, "mnuhDirectAccess",
     projectAlone(&Connect::mnuhDirectAccess_Click), nullptr},
    {186, 195, office::msoControlButton, false, 195, Condition::None, "mnuhQRNCodeExplorer",
     projectAlone(&Connect::mnuhQRNCodeExplorer_Click), nullptr},
};

// The dialogs above the commands that the commands open by class name
// (basGlobal::globals().formMake): VB's default instance, or a new one.
template <class F>
std::shared_ptr<ui::Form> dialogInstance(bool defaultInstance) {
    if (!defaultInstance) return std::make_shared<F>();
    return std::static_pointer_cast<ui::Form>(ui::defaultInstance<F>().shared_from_this());
}

struct DialogMaker {
    const char* name;
    std::shared_ptr<ui::Form> (*make)(bool defaultInstance);
};

const DialogMaker kDialogs[] = {
    {"frmVar", &dialogInstance<frmVar>},
    {"frmConst", &dialogInstance<frmConst>},
    {"frmProcedure", &dialogInstance<frmProcedure>},
    {"frmProperty", &dialogInstance<frmProperty>},
    {"frmArgument", &dialogInstance<frmArgument>},
    {"frmCodeLineTLI", &dialogInstance<frmCodeLineTLI>},
    {"frmClass", &dialogInstance<frmClass>},
    {"frmControlBuilder", &dialogInstance<frmControlBuilder>},
    {"frmFragments", &dialogInstance<frmFragments>},
    {"frmObjectName", &dialogInstance<frmObjectName>},
    {"frmSelectFromList", &dialogInstance<frmSelectFromList>},
};

// nullptr for a dialog that is not built (yet).
std::shared_ptr<ui::Form> dialogMake(const std::string& name, bool defaultInstance) {
    for (const auto& dialog : kDialogs)
        if (vb::textEquals(name, dialog.name)) return dialog.make(defaultInstance);
    return nullptr;
}

std::string applicationName(const std::shared_ptr<vb::Object>& app) {
    auto office = std::dynamic_pointer_cast<office::Application>(app);
    if (!office) throw vb::Error(438);
    return office->Name();
}

bool conditionHolds(Condition condition) {
    const auto& g = basGlobal::globals();
    auto isAccess = [&] { return vb::textEquals(applicationName(g.HostAccessApp), "Microsoft Access"); };
    switch (condition) {
        case Condition::None:
            return true;
        case Condition::HostA:
            return g.HostAccessApp ? isAccess() : (g.HostExcelApp || g.HostWordApp);
        case Condition::HostB:
            return g.HostAccessApp && isAccess();
        case Condition::TestMode:
            return g.gTestMode;
    }
    return false;
}

}  // namespace

void Connect::OnConnection(std::shared_ptr<vb::Object> Application, com::ext_ConnectMode ConnectMode,
                           std::shared_ptr<vb::Object> AddInInst, std::vector<vb::Variant>&) {
    auto& g = basGlobal::globals();
    // The library starts serving: its string table and button faces become
    // what LoadResString and LoadResPicture read.
    resources::install();
    long clipFormat = 0;
    vb::Variant clipData;
    std::string clipText;
    // One trap for every step: each failure is reported with its step number
    // and the next step runs; "path not found" is passed over in silence.
    vb::ResumeReporting step("AddinInstance_OnConnection",
                             [](const vb::Error& err, long line, const std::string& source) {
                                 if (err.Number() == 76) return;
                                 basErrHandler::ErrorReport(err, line, source);
                             });
    step(0, [&] { m_connectMode = ConnectMode; });
    step(0, [&] {
        g.gConnect = shared_from_this();
        // The symbol tables' rebuild puts the test bar up in test mode; the
        // result of AccessToolBarCreate is not used there.
        g.testBarCreate = [] {
            if (auto connect = std::dynamic_pointer_cast<Connect>(basGlobal::globals().gConnect))
                connect->AccessToolBarCreate();
        };
        // A first start shows the Settings dialog from the settings model.
        g.settingsDialogShow = &frmSettings::FirstStartShow;
        // The settings are checked as they are read, as the dialog checks them.
        modIniVarsQuorvan::settingChecks() = {&basGlobal::SettingRefusal, &basGlobal::SettingPairRefusal,
                                              &basGlobal::SettingUnusableNow};
        // The commands reach the dialogs above them by class name.
        g.formMake = &dialogMake;
        // The code explorer adds its pop-up menu's items as the bar's are added.
        g.menuCommandAdd = &basGlobal::AddMenuCommand;
    });
    step(0, [&] {
        g.gVBE = std::dynamic_pointer_cast<vbide::VBE>(Application);
        if (!g.gVBE) throw vb::Error(13);
    });
    step(0, [&] { modClipboard::ClipboardSave(clipFormat, clipData, clipText); });
    step(10, [&] {
        if (win::PathFileExistsA(modCodeFolders::PathCombine({modCodeFolders::AppFolder(), "testing.txt"}))) {
            g.gTestMode = true;
            g.gFormShowStyle = 0;
        } else {
            g.gFormShowStyle = 1;
        }
    });
    step(20, [&] { g.gImmediateHwnd = basGlobal::ImmediateWindowHwndGet(); });
    step(24, [&] { basGlobal::AddInInitialize(); });
    step(26, [&] {
        g.gCurrentProject.clear();
        g.gTimerForm = std::make_shared<frmTimer>();
        ui::Load(*g.gTimerForm);
    });
    step(40, [&] { basGlobal::ToolBarCreate(g.gVBE, ""); });
    step(70, [&] {
        if (!g.gVBE) throw vb::Error(91);
        m_bar = g.gVBE->CommandBars()->Item("Quorvan");
    });
    step(80, [&] { menuBuild(); });
    step(100, [&] { menuHook(); });
    step(200, [&] { DirectAccessToolWindowCreate(AddInInst); });
    step(210, [&] { CodeExplorerToolWindowCreate(AddInInst); });
    step(240, [&] {
        if (!g.gSearchWindow) throw vb::Error(91);
        g.gSearchWindow->Visible(settingOn(47));
    });
    step(250, [&] { ui::defaultInstance<frmTip>().init(0, false); });
    step(270, [&] { modClipboard::ClipboardRestore(clipFormat, clipData, clipText); });
}

void Connect::menuBuild() {
    m_controls.clear();
    std::map<int, std::shared_ptr<office::CommandBarControl>> popups;
    vb::ResumeReporting step("AddinInstance_OnConnection", basErrHandler::reporter());
    for (const auto& row : kMenu) {
        step(80, [&] {
            if (!conditionHolds(row.condition)) return;
            std::shared_ptr<office::CommandBarControl> parent;
            if (row.parent != 0) {
                // A pop-up that could not be made takes its items with it
                // (they must not land on the bar itself).
                parent = popups[row.parent];
                if (!parent) throw vb::Error(91);
            }
            auto control = basGlobal::AddMenuCommand(m_bar, row.captionId, row.type, row.beginGroup, row.bitmap, parent,
                                                     row.tooltip ? row.tooltip : "");
            if (!control) throw vb::Error(91);
            if (row.type == office::msoControlPopup) popups[row.captionId] = control;
            if (row.source) m_controls[row.source] = control;
            if (row.type == office::msoControlDropdown) {
                auto combo = std::dynamic_pointer_cast<office::CommandBarComboBox>(control);
                if (!combo) throw vb::Error(13);
                ErrorHandlerList(*combo);
            }
        });
    }
}

void Connect::menuHook() {
    menuUnhook();
    auto& g = basGlobal::globals();
    std::weak_ptr<vb::Object> weakSelf = shared_from_this();
    vb::ResumeReporting step("AddinInstance_OnConnection", basErrHandler::reporter());
    for (const auto& row : kMenu) {
        if (!row.source) continue;
        step(100, [&] {
            if (!conditionHolds(row.condition)) return;
            auto found = m_controls.find(row.source);
            if (found == m_controls.end()) return;
            if (!g.gVBE) throw vb::Error(91);
            auto events = g.gVBE->Events()->CommandBarEvents(found->second);
            const Click click = row.click;
            int id = events->Click.connect(
                [weakSelf, click](std::shared_ptr<vb::Object> control, bool& handled, bool& cancelDefault) {
                    auto self = std::static_pointer_cast<Connect>(weakSelf.lock());
                    if (!self) return;
                    // A handler without a trap of its own: what fails ends the
                    // click, as the editor does with an add-in's event.
                    try {
                        // One check for every command: a locked project's code
                        // can be neither read nor written.
                        if (click.touchesProject && basCommands::ProjectLockedSaid()) return;
                        if (click.handler)
                            (self.get()->*click.handler)(control, handled, cancelDefault);
                        else
                            self->dispatch(click.command, click.dataType);
                    } catch (const vb::Error&) {
                    }
                });
            m_sources[row.source] = Hook{events, id};
        });
    }
}

void Connect::menuUnhook() {
    for (auto& [name, hook] : m_sources)
        if (hook.events) hook.events->Click.disconnect(hook.connection);
    m_sources.clear();
}

std::shared_ptr<office::CommandBarEvents> Connect::source(const std::string& name) const {
    auto found = m_sources.find(name);
    return found == m_sources.end() ? nullptr : found->second.events;
}

void Connect::ErrorHandlerList(office::CommandBarComboBox& control) {
    vb::trapReport("Connect.ErrorHandlerList", basErrHandler::reporter(), [&] {
        const std::string current = vb::CStr(basGlobal::globals().gSettings[29]);
        long selected = 0;
        for (const auto& name : basGlobal::ErrorHandlersList()) {
            if (vb::textEquals(name, current)) selected = control.ListCount() + 1;
            control.AddItem(name, control.ListCount() + 1);
        }
        control.ListIndex(selected);
        control.Width(377);
        control.DropDownWidth(240);
    });
}

bool Connect::AccessToolBarCreate() {
    return vb::trapSilent([&] {
        auto& g = basGlobal::globals();
        if (!g.gVBE) throw vb::Error(91);
        auto project = g.gVBE->ActiveVBProject();
        if (project && vb::textEquals(project->References()->Item(2)->Name(), "Access")) {
            const std::string suffix = applicationName(g.HostAccessApp);
            basGlobal::ToolBarCreate(g.HostAccessApp, suffix);
            auto bars = basGlobal::commandBarsOf(g.HostAccessApp);
            if (!bars) throw vb::Error(438);
            auto button = basGlobal::AddMenuCommand(bars->Item("Quorvan"), 183, office::msoControlButton, false, 183,
                                                    nullptr, "");
            if (!button) throw vb::Error(91);
            m_accessButtons.push_back(button);
        }
    });
}

// ---- handlers -----------------------------------------------------------------

void Connect::dispatch(const std::string& command, std::string dataType) {
    basQuorvan::QuorvanHandle(command, dataType);
}

namespace {

template <class F>
std::shared_ptr<ui::Form> formOf() {
    return std::static_pointer_cast<ui::Form>(ui::defaultInstance<F>().shared_from_this());
}

}  // namespace

void Connect::mnuhAddProcedure_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    basCommands::FormOpen(formOf<frmProcedure>(), true, true, std::string(), true, std::string(), false, -1);
}
void Connect::mnuhAddConstant_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    basCommands::FormOpen(formOf<frmConst>(), true, true, std::string(), true, std::string(), false, -1);
}
void Connect::mnuhAddVariable_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    basCommands::FormOpen(formOf<frmVar>(), true, true, std::string(), true, std::string(), false, -1);
}
void Connect::mnuhAddClass_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    basCommands::FormOpen(formOf<frmClass>(), false, false, std::string(), true, std::string(), false, -1);
}
void Connect::mnuhAddProperty_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    basCommands::FormOpen(formOf<frmProperty>(), true, true, std::string(), true, std::string(), false, -1);
}
void Connect::mnuhCodeLines_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    basCommands::FormOpen(formOf<frmCodeLineTLI>(), true, true, std::string(), true, std::string(), false, -1);
}
void Connect::mnuhFragmentAdd_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    basCommands::FormOpen(formOf<frmFragments>(), true, true, std::string(), true, std::string(), false, -1);
}
void Connect::mnuhQRNAddFragment_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    basCommands::FormOpen(formOf<frmFragments>(), true, true, std::string(), true, std::string(), false, -1);
}
void Connect::mnuhSetting_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    vb::trapSilent([] {
        basCommands::FormOpen(formOf<frmSettings>(), false, false, std::string(), false, std::string(), false, -1);
    });
}
void Connect::mnuhAbout_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    basCommands::FormOpen(formOf<frmAbout>(), false, false, std::string(), true, std::string(), false, -1);
}

// The second copies of a command run the first one's handler.
void Connect::mnuhDimAdd_Click(const std::shared_ptr<vb::Object>& c, bool& h, bool& d) {
    mnuhAddVariable_Click(c, h, d);
}
void Connect::mnuhConstAdd_Click(const std::shared_ptr<vb::Object>& c, bool& h, bool& d) {
    mnuhAddConstant_Click(c, h, d);
}
void Connect::mnuhPropAdd_Click(const std::shared_ptr<vb::Object>& c, bool& h, bool& d) {
    mnuhAddProperty_Click(c, h, d);
}
void Connect::mnuhQRNCodeLines_Click(const std::shared_ptr<vb::Object>& c, bool& h, bool& d) {
    mnuhCodeLines_Click(c, h, d);
}
void Connect::mnuhQRNAddProcedure_Click(const std::shared_ptr<vb::Object>& c, bool& h, bool& d) {
    mnuhAddProcedure_Click(c, h, d);
}
void Connect::mnuhQRNAddClass_Click(const std::shared_ptr<vb::Object>& c, bool& h, bool& d) {
    mnuhAddClass_Click(c, h, d);
}

// The error-handling drop-down hands the chosen template to the dispatcher.
void Connect::mnuhErrorHandling_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool&, bool&) {
    auto control = std::dynamic_pointer_cast<office::CommandBarControl>(CommandBarControl);
    if (!control) throw vb::Error(91);
    dispatch("ErrorHandling", control->Text());
}

void Connect::mnuhQRNAddControl_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    basCommands::ControlsAddFormOpen();
}
void Connect::mnuhQRNImportFile_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    basCommands::ImportFile();
}
void Connect::mnuhQRNExportFile_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    basCommands::ExportFile();
}
void Connect::mnuhObjectInventory_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    basQuorvan::AccessObjectInventory();
}
void Connect::mnuhLineNumbersAdd_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    basCommands::LineNumbers(0);
}
void Connect::mnuhLineNumbersRemove_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    basCommands::LineNumbers(1);
}
// The website items open their configured address. The tooltip shows the same
// address, but any macro can rewrite a control's tooltip, so it is never what
// gets opened.
void Connect::mnuhWebSiteNewVersion_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    basCommands::WebPageOpen(WebDownloadPage);
}
void Connect::mnuhWebSiteSupport_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    basCommands::WebPageOpen(WebSupportPage);
}
void Connect::mnuhWebSiteDownloads_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    basCommands::WebPageOpen(WebDownloadPage);
}
void Connect::mnuhWebSiteVBDir_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    basCommands::WebPageOpen(WebSourceDirectoryPage);
}
// A tool window that was not made at connection fails here, without a word.
void Connect::mnuhShortcutsAndSearch_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    if (!basGlobal::globals().gSearchWindow) throw vb::Error(91);
    basGlobal::globals().gSearchWindow->Visible(true);
}
void Connect::mnuhDirectAccess_Click(const std::shared_ptr<vb::Object>& c, bool& h, bool& d) {
    mnuhShortcutsAndSearch_Click(c, h, d);
}
void Connect::mnuhCodeExplorer_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    if (!basGlobal::globals().gExplorerWindow) throw vb::Error(91);
    basGlobal::globals().gExplorerWindow->Visible(true);
}
void Connect::mnuhQRNCodeExplorer_Click(const std::shared_ptr<vb::Object>& c, bool& h, bool& d) {
    mnuhCodeExplorer_Click(c, h, d);
}
// The contents belong to no dialog: they stay open until the session ends.
void Connect::mnuhHelpContents_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    basHTMLHelp::HtmlHelpGet().OpenTOC(basGlobal::HelpFilePathGet(), 0);
}
void Connect::mnuhTipOfTheDayQuorvanStartup_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    ui::defaultInstance<frmTip>().init(0, true);
}
void Connect::mnuhTipOfTheDayVarBuilder_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    ui::defaultInstance<frmTip>().init(1, true);
}
void Connect::mnuhTipOfTheDayCodelineBuilder_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    ui::defaultInstance<frmTip>().init(2, true);
}
void Connect::mnuhTipOfTheDayFragmentBuilder_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    ui::defaultInstance<frmTip>().init(3, true);
}
void Connect::mnuhTipOfTheDayProcBuilder_Click(const std::shared_ptr<vb::Object>&, bool&, bool&) {
    ui::defaultInstance<frmTip>().init(4, true);
}

void Connect::DirectAccessToolWindowCreate(const std::shared_ptr<vb::Object>& AddInInst) {
    vb::trapReport("Connect.DirectAccessToolWindowCreate", basErrHandler::reporter(), [&] {
        auto& g = basGlobal::globals();
        if (!g.gVBE) throw vb::Error(91);
        std::shared_ptr<vb::Object> doc;
        auto window = g.gVBE->Windows()->CreateToolWindow(AddInInst, "Quorvix.docDirectAccess", "Shortcuts and Search",
                                                          "DirectAccessQuorvix", doc);
        g.gSearchWindow = window;
        g.gSearchDoc = doc;
    });
}

void Connect::CodeExplorerToolWindowCreate(const std::shared_ptr<vb::Object>& AddInInst) {
    vb::trapReport("Connect.CodeExplorerToolWindowCreate", basErrHandler::reporter(), [&] {
        auto& g = basGlobal::globals();
        if (!g.gVBE) throw vb::Error(91);
        std::shared_ptr<vb::Object> doc;
        auto window = g.gVBE->Windows()->CreateToolWindow(AddInInst, "Quorvix.docCodeExplorer", "Code Explorer",
                                                          "CodeExplorerQuorvix", doc);
        g.gExplorerWindow = window;
        g.gExplorerDoc = doc;
        vb::CallByName(doc, "Initialize", vb::VbMethod, {vb::Variant(true)});
        // Once the user has had the explorer open, the editor keeps where and
        // whether it is shown; until then the setting decides.
        if (!vb::CBool(vb::CallByName(doc, "OnceOpened", vb::VbGet))) window->Visible(settingOn(48));
    });
}

void Connect::OnAddInsUpdate(std::vector<vb::Variant>&) {
    if (m_connectMode != com::ext_cm_AfterStartup) return;
    auto& g = basGlobal::globals();
    if (!g.gSearchWindow || !g.gExplorerWindow) throw vb::Error(91);
    g.gSearchWindow->Visible(settingOn(47));
    g.gExplorerWindow->Visible(settingOn(48));
    ui::defaultInstance<frmTip>().init(0, false);
}

void Connect::OnDisconnection(com::ext_DisconnectMode, std::vector<vb::Variant>&) {
    auto& g = basGlobal::globals();
    vb::ResumeNext skip;
    skip([&] { basGlobal::ToolBarRemove(g.gVBE, ""); });
    skip([&] {
        if (g.gTimerForm) ui::Unload(*g.gTimerForm);
    });
    skip([&] { basGlobal::GlobalsRelease(); });
    menuUnhook();
    m_controls.clear();
    m_bar.reset();
}

}  // namespace quorvix
