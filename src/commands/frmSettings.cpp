#include "src/commands/frmSettings.h"

#include "platform/ui/SSTab.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/Window.h"
#include "platform/win/VbSettings.h"
#include "src/base/ComDlg.h"
#include "src/base/Vx_IniFile.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/basGlobal_text.h"
#include "src/base/clsApply.h"
#include "src/base/clsHtmlHelp.h"
#include "src/base/clsHtmlHelpForForm.h"
#include "src/base/frmTip.h"
#include "src/base/modCodeFolders.h"
#include "src/base/modFolderChoose.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/editor/basGlobal_errcode.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_prefix.h"

namespace quorvix {

namespace {

constexpr const char* kTypePrefixesSection = "Prefix";

bool windowSettingOn(int item) {
    return basGlobal::BoolFromText(vb::CStr(basGlobal::globals().gSettings[static_cast<size_t>(item)])) != 0;
}

// The prefix standards file as the type-prefix table reads it, so that the
// dialog shows and writes the same file (also when the setting holds a path
// outside the add-in's folder).
std::string prefixStandardsFile() {
    return modCodeFolders::PrefixStandardsFile();
}

}  // namespace

frmSettings::frmSettings() : ui::Form("frmSettings") {
    designForm([this] {
        Caption("Settings");
        HelpContextID(basHTMLHelp::HelpContextOf("frmSettings"));
        Width(8160);
        Height(5880);
        BorderStyle(ui::vbFixedDialog);
    });
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    Unload.connect([this](int&) { Form_Unload(); });
    cmdApply.Click.connect([this] { cmdApply_Click(); });
    cmdOK.Click.connect([this] { cmdOK_Click(); });
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });
    cmdGetPath.on(&ui::CommandButton::Click, [this](int index) { cmdGetPath_Click(index); });
    txtTypePrefix.GotFocus.connect([this] { txtTypePrefix_GotFocus(); });
    txtTypePrefix.LostFocus.connect([this] { txtTypePrefix_LostFocus(); });
}

frmSettings::~frmSettings() = default;

void frmSettings::FirstStartShow() {
    auto& dialog = ui::defaultInstance<frmSettings>();
    dialog.FirstUse = true;
    dialog.Show(vb::vbModal);
}

void frmSettings::Form_Load() {
    vb::ResumeReporting step("frmSettings.Form_Load", basErrHandler::reporter());
    step(0, [&] {
        m_help = std::make_shared<clsHtmlHelpForForm>();
        m_help->init(*this, &cmdHelp, "");
    });
    step(0, [&] { tabOptions.Tab(0); });
    step(0, [&] { modIniVarsQuorvan::Form_Load_Settings(*this); });
    step(0, [&] {
        for (const auto& name : basGlobal::ErrorHandlersList())
            for (ui::ComboBox* combo : {&cboAddErrorHandlingMethod, &cboAddErrorHandlingProcedure,
                                        &cboAddErrorHandlingProperty, &cboDefaultErrorHandle})
                combo->AddItem(name);
    });
    step(0, [&] { LoadTypePrefix(); });
    step(0, [&] {
        m_watchers.clear();
        for (auto& control : Controls()) {
            if (!dynamic_cast<ui::ComboBox*>(&control) && !dynamic_cast<ui::TextBox*>(&control) &&
                !dynamic_cast<ui::CheckBox*>(&control))
                continue;
            auto watcher = std::make_shared<clsApply>();
            watcher->init(control, cmdApply);
            m_watchers.push_back(watcher);
        }
        m_loadSignature = Signature();
    });
    step(0, [&] {
        const std::string fallback = vb::CStr(vb::CLng(basGlobal::globals().gSettings[49]));
        const long atStartup = vb::CLng(
            vb::Variant(vb::GetSetting(tipsetting::kApp, tipsetting::kSection, tipsetting::kAtStartup, fallback)));
        const long atBuilderOpen = vb::CLng(
            vb::Variant(vb::GetSetting(tipsetting::kApp, tipsetting::kSection, tipsetting::kAtBuilderOpen, fallback)));
        chkViewTipOfTheDay.Value(atStartup == 0 && atBuilderOpen == 0 ? ui::vbUnchecked : ui::vbChecked);
    });
}

void frmSettings::Form_Activate() {
    if (!FirstUse) return;
    vb::MsgBox("Please enter your personal data", vb::vbOKOnly | vb::vbInformation, basGlobal::AppTitleGet());
    FirstUse = false;
}

void frmSettings::Form_Unload() {
    m_watchers.clear();
    m_loadSignature.clear();
}

std::string frmSettings::Signature() const {
    // Each control's part ends with a NUL, which no box holds, so that text
    // moved from one box into the next is a change too.
    std::string signature;
    for (auto& control : Controls()) {
        if (auto* combo = dynamic_cast<ui::ComboBox*>(&control))
            signature += vb::Trim(combo->Text());
        else if (auto* text = dynamic_cast<ui::TextBox*>(&control))
            signature += vb::Trim(text->Text());
        else if (auto* box = dynamic_cast<ui::CheckBox*>(&control))
            signature += std::to_string(box->Value());
        else
            continue;
        signature += '\0';
    }
    return signature;
}

bool frmSettings::InputRefused() {
    // The settings the add-in writes into code as names: the error-handling
    // procedure and module, the two labels of the error handler, and the
    // name constants. "On Error GoTo 1 bad", "Const  = ..." or a call
    // "Next Err.Number" would not compile in any procedure they went into.
    const struct {
        ui::TextBox* box;
        ui::Label* label;
        int tab;
    } names[] = {
        {&txtErrorHandleProcedure, &lblErrorHandleProcedure, 1},
        {&txtErrorHandleModule, &lblErrorHandleModule, 1},
        {&txtErrorHandler, &lblErrorHandler, 1},
        {&txtExitHandler, &lblExitHandler, 1},
        {&txtModuleNameConstant, &lblModuleNameConstant, 5},
        {&txtProcedureNameConstant, &lblProcedureNameConstant, 5},
    };
    auto refuse = [&](int tab, ui::TextBox& box, const std::string& message) {
        vb::MsgBox(message, vb::vbExclamation | vb::vbOKOnly, basGlobal::AppTitleGet());
        tabOptions.Tab(tab);
        box.SetFocus();
        box.SelStart(0);
        box.SelLength(vb::Len(box.Text()));
        return true;
    };
    for (const auto& n : names) {
        // Blanks around a name are layout, never part of it.
        if (const std::string trimmed = vb::Trim(n.box->Text()); trimmed != n.box->Text()) n.box->Text(trimmed);
        const std::string why = basGlobal::NameRefusal(n.box->Text());
        if (!why.empty())
            return refuse(n.tab, *n.box,
                          n.label->Caption() + " \"" + n.box->Text() + "\": " + why + vb::vbCrLf +
                              "The add-in writes it into code as a name.");
    }
    // The editor names a module with at most kMaxComponentNameLength
    // characters: a longer one could not be added when the error handler is
    // first written.
    if (vb::Len(txtErrorHandleModule.Text()) > static_cast<long>(basGlobal::kMaxComponentNameLength))
        return refuse(1, txtErrorHandleModule,
                      lblErrorHandleModule.Caption() + " \"" + txtErrorHandleModule.Text() +
                          "\": a module's name has at most " + std::to_string(basGlobal::kMaxComponentNameLength) +
                          " characters.");
    // Names that meet in the code the add-in writes and must differ there:
    // a procedure with the error handler holds both labels; the handler's
    // call "ErrorHandle Err..." would name the module, not its procedure,
    // if the two had one name; and the handler's "cstrModule & "." &
    // cstrProcedure" would say the module twice ("Calc.Calc"), the one
    // constant shadowing the other.
    const struct {
        ui::TextBox* first;
        ui::TextBox* second;
        const char* names;
        int tab;
        const char* why;
    } pairs[] = {
        {&txtErrorHandler, &txtExitHandler, "ErrorHandler and ExitHandler", 1,
         "a procedure cannot hold two labels of one name."},
        {&txtErrorHandleProcedure, &txtErrorHandleModule, "ErrorHandle Procedure and ErrorHandle Module", 1,
         "every error handler's call of the procedure would name the module instead."},
        {&txtModuleNameConstant, &txtProcedureNameConstant, "Module Name Constant and Procedure Name Constant", 5,
         "errors would be reported with the procedure's name in place of the module's."},
    };
    for (const auto& pair : pairs)
        if (vb::textEquals(pair.first->Text(), pair.second->Text()))
            return refuse(pair.tab, *pair.second,
                          std::string(pair.names) + " are both \"" + pair.second->Text() + "\": " + pair.why);

    // The type prefixes: each line a type, "=" and its prefix.
    const auto lines = vb::Split(txtTypePrefix.Text(), vb::vbCrLf);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (vb::Trim(lines[i]).empty()) continue;
        const long equals = vb::InStr(lines[i], "=");
        if (equals > 0 && !vb::Trim(vb::Left(lines[i], equals - 1)).empty()) continue;
        vb::MsgBox("Type Prefixes, line " + std::to_string(i + 1) + " \"" + vb::Trim(lines[i]) +
                       "\": " + (equals > 0 ? "no type before \"=\"." : "no \"=\".") + vb::vbCrLf +
                       "Each line is a type, \"=\" and its prefix, as \"String Prefix = str\".",
                   vb::vbExclamation | vb::vbOKOnly, basGlobal::AppTitleGet());
        tabOptions.Tab(3);
        basGlobal::TextBoxLineSelect(txtTypePrefix, static_cast<long>(i));
        return true;
    }
    return false;
}

bool frmSettings::cmdApply_Click() {
    bool refused = false;
    const bool applied = vb::trapReport("frmSettings.cmdApply_Click", basErrHandler::reporter(), [&] {
        const std::string signature = Signature();
        // Compared exactly: "m" changed to "M" is an edit the user wants kept.
        if (signature != m_loadSignature) {
            // Nothing is stored while a box holds what would break the code
            // written from it: the dialog stays open on that box.
            if (InputRefused()) {
                refused = true;
                return;
            }
            modIniVarsQuorvan::Form_Save_Settings(*this);
            SaveTypePrefix();
            // What is stored now is what a later Apply compares with, so that
            // taking an edit back is stored too.
            m_loadSignature = signature;
        }
        auto& g = basGlobal::globals();
        if (g.gSearchWindow && g.gSearchWindow->Visible() != windowSettingOn(47))
            g.gSearchWindow->Visible(windowSettingOn(47));
        if (g.gExplorerWindow && g.gExplorerWindow->Visible() != windowSettingOn(48))
            g.gExplorerWindow->Visible(windowSettingOn(48));
        const std::string tips = std::to_string(chkViewTipOfTheDay.Value());
        vb::SaveSetting(tipsetting::kApp, tipsetting::kSection, tipsetting::kAtStartup, tips);
        vb::SaveSetting(tipsetting::kApp, tipsetting::kSection, tipsetting::kAtBuilderOpen, tips);
        cmdApply.Enabled(false);
        tabOptions.SetFocus();
    });
    return applied && !refused;
}

void frmSettings::cmdOK_Click() {
    // A failed Apply keeps the dialog open: closing it would drop the edits.
    if (cmdApply.Enabled() && !cmdApply_Click()) return;
    ui::Unload(*this);
}

void frmSettings::cmdCancel_Click() {
    ui::Unload(*this);
}

void frmSettings::txtTypePrefix_GotFocus() {
    // Enter starts a new line in the type prefixes instead of pressing OK.
    cmdOK.Default(false);
}

void frmSettings::txtTypePrefix_LostFocus() {
    cmdOK.Default(true);
}

void frmSettings::LoadTypePrefix() {
    const std::string path = prefixStandardsFile();
    if (path.empty() || !basGlobal::FileExists(path)) return;
    auto ini = std::make_shared<Vx_IniFile>();
    ini->Name(path);
    std::string text;
    if (ini->SectionExists(kTypePrefixesSection)) {
        if (const IniItems* items = ini->Sections().Item(kTypePrefixesSection)->Items())
            for (const auto& item : *items) text += item->Name() + " = " + item->Value() + "\r\n";
    }
    txtTypePrefix.Text(text);
}

void frmSettings::SaveTypePrefix() {
    vb::ResumeReporting step("frmSettings.SaveTypePrefix", basErrHandler::reporter());
    const std::string path = prefixStandardsFile();
    if (path.empty() || !basGlobal::FileExists(path)) return;
    auto ini = std::make_shared<Vx_IniFile>();
    ini->Name(path);
    if (ini->SectionExists(kTypePrefixesSection)) {
        auto section = ini->Sections().Item(kTypePrefixesSection);
        if (section->Items())
            for (long i = section->Count(); i >= 1; --i) section->Remove(i);
    }
    // An emptied box leaves the file and the table as they were.
    const std::string text = txtTypePrefix.Text();
    if (text.empty()) return;
    for (const std::string& line : vb::Split(text, "\r\n")) {
        if (vb::Trim(line).empty()) continue;
        step(0, [&] {
            const auto parts = vb::Split(line, "=");
            if (parts.size() < 2) throw vb::Error(9);
            ini->Value(kTypePrefixesSection, vb::Trim(parts[0]), vb::Trim(parts[1]));
        });
    }
    ini->Save();
    ini.reset();
    basGlobal::TypePrefixFromIniFile();
}

void frmSettings::cmdGetPath_Click(int index) {
    vb::trapReport("frmSettings.cmdGetPath_Click", basErrHandler::reporter(), [&] {
        const std::string app = modCodeFolders::AppFolder();
        // The folder of the file a box names, or else the fallback.
        auto boxFolder = [](ui::TextBox& box, const std::string& fallback) {
            if (box.Text().empty()) return fallback;
            return modCodeFolders::PathFolderPart(modCodeFolders::PathResolve(box.Text()));
        };
        auto pickFile = [&](ui::TextBox& box, int item, const std::string& ext, const std::string& start) {
            const std::string file =
                SelectFile(modIniVarsQuorvan::Item2Name(item), ext, "*." + ext + "|*." + ext, start);
            if (!file.empty()) box.Text(modCodeFolders::PathAppRelative(file));
        };
        auto orApp = [&](const std::string& folder) { return folder.empty() ? app : folder; };
        switch (index) {
            case 0:
                FolderSelect(txtBaseFolder, modCodeFolders::CodeFolder(), 57);
                break;
            case 1:
                FolderSelect(txtLibraryFolder, modCodeFolders::LibraryFolder(), 56);
                break;
            case 3:
                pickFile(txtPrefixStandardsFile, 55, "ini", app);
                break;
            case 4:
                pickFile(txtModuleHeaderFile, 54, "bas",
                         boxFolder(txtModuleHeaderFile, modCodeFolders::FragmentsFolder()));
                break;
            case 5:
                pickFile(
                    txtCollectionClassTemplate, 52, "cls",
                    boxFolder(txtCollectionClassTemplate,
                              orApp(modCodeFolders::PathFolderPart(modCodeFolders::CollectionClassTemplateFile()))));
                break;
            case 6:
                pickFile(txtProcedureHeaderFile, 53, "bas",
                         boxFolder(txtProcedureHeaderFile, modCodeFolders::FragmentsFolder()));
                break;
            case 7:
                pickFile(txtErrorHandleFile, 51, "bas",
                         boxFolder(txtErrorHandleFile,
                                   orApp(modCodeFolders::PathFolderPart(modCodeFolders::ErrorHandleFile()))));
                break;
            default:
                break;
        }
    });
}

std::string frmSettings::SelectFile(const std::string& title, const std::string& defaultExt, const std::string& filter,
                                    const std::string& startFolder) {
    std::string chosen;
    vb::trapReport("frmSettings.SelectFile", basErrHandler::reporter(), [&] {
        ComDlg dialog;
        dialog.DialogTitle(title);
        dialog.Extension(defaultExt);
        dialog.Filter(filter);
        dialog.Directory(startFolder);
        if (dialog.ShowOpen()) chosen = dialog.FileName();
    });
    return chosen;
}

void frmSettings::FolderSelect(ui::TextBox& box, const std::string& startFolder, int item) {
    std::string start = !box.Text().empty() ? modCodeFolders::PathResolve(box.Text()) : startFolder;
    if (start.empty()) start = modCodeFolders::AppFolder();
    const std::string folder = modFolderChoose::BrowseForFolder(modIniVarsQuorvan::Item2Name(item), start, hWnd());
    if (folder.empty()) return;
    box.Text(modCodeFolders::PathBackslashEnsure(modCodeFolders::PathAppRelative(folder)));
}

}  // namespace quorvix
