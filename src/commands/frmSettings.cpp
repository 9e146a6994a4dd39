#include "src/commands/frmSettings.h"

#include <algorithm>
#include <iterator>

#include "platform/core/ScopeGuard.h"
#include "platform/ui/SSTab.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/Window.h"
#include "platform/win/VbSettings.h"
#include "src/base/ComDlg.h"
#include "src/base/SettingsDialogStore.h"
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
#include "src/editor/basGlobal_checks.h"
#include "src/editor/basGlobal_errcode.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_prefix.h"
#include "src/editor/basGlobal_settingcheck.h"

namespace quorvix {

namespace {

constexpr const char* kTypePrefixesSection = "Prefix";

// The type prefixes of the file as the box shows them: a line "type = prefixes" each.
std::string typePrefixText(Vx_IniFile& ini) {
    std::string text;
    if (ini.SectionExists(kTypePrefixesSection)) {
        if (const IniItems* items = ini.Sections().Item(kTypePrefixesSection)->Items())
            for (const auto& item : *items) text += item->Name() + " = " + item->Value() + "\r\n";
    }
    return text;
}

// The setting a control of the dialog shows, by its name; -1 for none.
long settingOfControl(const std::string& name) {
    const int* numbers = modIniVarsQuorvan::settingNumbers();
    for (int i = 0; i < modIniVarsQuorvan::kSettingCount; ++i)
        if (modIniVarsQuorvan::ControlNameGet(numbers[i]) == name) return numbers[i];
    return -1;
}

bool windowSettingOn(int item) {
    return basGlobal::BoolFromText(vb::CStr(basGlobal::globals().gSettings[static_cast<size_t>(item)])) != 0;
}

// The prefix standards file as the type-prefix table reads it, so that the
// dialog shows and writes the same file (also when the setting holds a path
// outside the add-in's folder).
std::string prefixStandardsFile() {
    return modCodeFolders::PrefixStandardsFile();
}

// The tab a control stands on, also inside a frame on it; -1 for none.
int tabHolding(const ui::SSTab& tabs, const ui::Control& control) {
    for (int tab = 0; tab < tabs.Tabs(); ++tab)
        for (const ui::Control* on : tabs.controlsOnTab(tab))
            for (const ui::Control* c = &control; c; c = c->Container())
                if (c == on) return tab;
    return -1;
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
    // The settings as stored now: another session may have stored some
    // since this one read them.
    step(0, [&] {
        if (!FirstUse) {
            bool ask = false;
            modIniVarsQuorvan::InitializeGlobalVars(ask);
        }
    });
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
        m_shown = modIniVarsQuorvan::Form_Settings_Texts(*this);
    });
    step(0, [&] {
        const long atStartup = tipsetting::StoredOption(tipsetting::kAtStartup, "frmSettings.Form_Load");
        const long atBuilderOpen = tipsetting::StoredOption(tipsetting::kAtBuilderOpen, "frmSettings.Form_Load");
        chkViewTipOfTheDay.Value(atStartup == 0 && atBuilderOpen == 0 ? ui::vbUnchecked : ui::vbChecked);
        m_shownTips = chkViewTipOfTheDay.Value();
        // Options stored otherwise than the box shows them (one on, one off;
        // a value that is no 0 or 1) are stored as shown at the next Apply.
        m_tipsStoredAsShown = atStartup == m_shownTips && atBuilderOpen == m_shownTips;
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
    // The settings the add-in writes into code as names (the error-handling
    // procedure and module, the two labels of the error handler, the name
    // constants: "On Error GoTo 1 bad", "Const  = ..." or a call "Next
    // Err.Number" would not compile in any procedure they went into), puts
    // before the names it proposes (the prefixes and the constant tag), or
    // looks for its files in (the paths): checked as the settings model
    // checks them when it reads them.
    enum Use { asName, asPrefix, asPath, asComment };
    const struct {
        int item;
        ui::TextBox* box;
        ui::Label* label;
        int tab;
        Use use;
    } checked[] = {
        {0, &txtDeveloper, &lblDeveloper, 0, asComment},
        {1, &txtInitials, &lblInitials, 0, asComment},
        {2, &txtOrganization, &lblOrganization, 0, asComment},
        {3, &txtCopyright, &lblCopyright, 0, asComment},
        {5, &txtErrorHandleProcedure, &lblErrorHandleProcedure, 1, asName},
        {6, &txtErrorHandleModule, &lblErrorHandleModule, 1, asName},
        {7, &txtErrorHandler, &lblErrorHandler, 1, asName},
        {8, &txtExitHandler, &lblExitHandler, 1, asName},
        {57, &txtBaseFolder, &lblBaseFolder, 2, asPath},
        {56, &txtLibraryFolder, &lblLibraryFolder, 2, asPath},
        {55, &txtPrefixStandardsFile, &lblPrefixStandardsFile, 2, asPath},
        {54, &txtModuleHeaderFile, &lblModuleHeaderFile, 2, asPath},
        {52, &txtCollectionClassTemplate, &lblCollectionClassTemplate, 2, asPath},
        {53, &txtProcedureHeaderFile, &lblProcedureHeaderFile, 2, asPath},
        {51, &txtErrorHandleFile, &lblErrorHandleFile, 2, asPath},
        {11, &txtPrefixModule, &lblPrefixModule, 3, asPrefix},
        {12, &txtPrefixGlobal, &lblPrefixGlobal, 3, asPrefix},
        {14, &txtPrefixByVal, &lblPrefixByVal, 3, asPrefix},
        {13, &txtPrefixByRef, &lblPrefixByRef, 3, asPrefix},
        {22, &txtConstTag, &lblConstTag, 4, asPrefix},
        {modIniVarsQuorvan::kSettingModuleNameConstant, &txtModuleNameConstant, &lblModuleNameConstant, 5, asName},
        {modIniVarsQuorvan::kSettingProcedureNameConstant, &txtProcedureNameConstant, &lblProcedureNameConstant, 5,
         asName},
    };
    // A value the session cannot use now (a share away, a handler whose
    // template is not there) is refused as the user types it; stored
    // before, it is shown and kept, and never keeps the other settings
    // from being applied.
    const auto refusal = [](int item, const std::string& text) { return basGlobal::SettingStoreRefusal(item, text); };
    auto refuse = [&](int tab, ui::TextBox& box, const std::string& message) {
        vb::MsgBox(message, vb::vbExclamation | vb::vbOKOnly, basGlobal::AppTitleGet());
        tabOptions.Tab(tab);
        box.SetFocus();
        box.SelStart(0);
        box.SelLength(vb::Len(box.Text()));
        return true;
    };
    // Every text of the dialog is kept in the settings files and written
    // into code (headers, names, Case Else lines) in the Windows-1252 code
    // page: a character it lacks would be stored as '?'. What the session
    // read from the settings file and took or kept is stored again as it is
    // (the file holds it already): the check is of what the user typed.
    for (auto& control : Controls()) {
        auto* text = dynamic_cast<ui::TextBox*>(&control);
        auto* combo = dynamic_cast<ui::ComboBox*>(&control);
        // The type prefixes are checked line by line below.
        if ((!text && !combo) || &control == &txtTypePrefix) continue;
        const std::string typed = text ? text->Text() : combo->Text();
        if (const long item = settingOfControl(control.Name()); item >= 0 && basGlobal::SettingReadAtStart(item, typed))
            continue;
        const std::string why = basGlobal::UnwritableCharacterRefusal(typed);
        if (why.empty()) continue;
        const auto* label = dynamic_cast<const ui::Label*>(findControl("lbl" + control.Name().substr(3)));
        vb::MsgBox((label ? label->Caption() + " " : std::string()) + "\"" + typed + "\": " + why + vb::vbCrLf +
                       "The settings are kept in that code page. Nothing was stored.",
                   vb::vbExclamation | vb::vbOKOnly, basGlobal::AppTitleGet());
        if (const int tab = tabHolding(tabOptions, control); tab >= 0) tabOptions.Tab(tab);
        control.SetFocus();
        if (text) {
            text->SelStart(0);
            text->SelLength(vb::Len(typed));
        }
        return true;
    }
    for (const auto& c : checked) {
        // Blanks around a name are layout, never part of it.
        if (c.use != asPath && c.use != asComment)
            if (const std::string trimmed = vb::Trim(c.box->Text()); trimmed != c.box->Text()) c.box->Text(trimmed);
        const std::string why = refusal(c.item, c.box->Text());
        if (why.empty()) continue;
        const char* use = c.use == asName      ? "The add-in writes it into code as a name."
                          : c.use == asPrefix  ? "The add-in puts it before the names it proposes."
                          : c.use == asComment ? "The add-in writes it into the header comments of the code."
                                               : "The add-in reads and writes its files there.";
        return refuse(c.tab, *c.box, c.label->Caption() + " \"" + c.box->Text() + "\": " + why + vb::vbCrLf + use);
    }
    // The error handlers the builders and Add Error Handling write: each a
    // template of the error-handlers folder (of the base folder in its box).
    {
        auto& base = basGlobal::globals().gSettings[57];
        const vb::Variant held = base;
        base = vb::Variant(txtBaseFolder.Text());
        platform::ScopeGuard back([&] { base = held; });
        const struct {
            int item;
            ui::ComboBox* box;
            ui::Label* label;
            int tab;
        } handlers[] = {
            {4, &cboDefaultErrorHandle, &lblDefaultErrorHandle, 1},
            {29, &cboAddErrorHandlingProcedure, &lblAddErrorHandlingProcedure, 6},
            {18, &cboAddErrorHandlingProperty, &lblAddErrorHandlingProperty, 7},
            {24, &cboAddErrorHandlingMethod, &lblAddErrorHandlingMethod, 8},
        };
        for (const auto& h : handlers) {
            const std::string why = refusal(h.item, h.box->Text());
            if (why.empty()) continue;
            vb::MsgBox(h.label->Caption() + " \"" + h.box->Text() + "\": " + why, vb::vbExclamation | vb::vbOKOnly,
                       basGlobal::AppTitleGet());
            tabOptions.Tab(h.tab);
            h.box->SetFocus();
            h.box->SelStart(0);
            h.box->SelLength(vb::Len(h.box->Text()));
            return true;
        }
    }
    // Names that meet in the code the add-in writes and must differ there.
    for (const auto& pair : modIniVarsQuorvan::kSettingPairs) {
        ui::TextBox* first = nullptr;
        ui::TextBox* second = nullptr;
        int tab = 0;
        for (const auto& c : checked) {
            if (c.item == pair.first) first = c.box;
            if (c.item == pair.second) {
                second = c.box;
                tab = c.tab;
            }
        }
        if (!first || !second) continue;
        // Two names the session read together and kept are stored again.
        if (basGlobal::SettingReadAtStart(pair.first, first->Text()) &&
            basGlobal::SettingReadAtStart(pair.second, second->Text()))
            continue;
        const std::string why = basGlobal::SettingPairRefusal(pair.first, pair.second, first->Text(), second->Text());
        if (!why.empty()) return refuse(tab, *second, why);
    }

    // The type prefixes: each line a type, "=" and its prefix. A line of
    // the file as the session read it (said as it started, when it could not
    // be taken) is stored again as it is: only a line typed anew is checked.
    const auto lines = vb::Split(txtTypePrefix.Text(), vb::vbCrLf);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (vb::Trim(lines[i]).empty()) continue;
        const long equals = vb::InStr(lines[i], "=");
        const std::string type = equals > 0 ? vb::Left(lines[i], equals - 1) : lines[i];
        const std::string prefixes = equals > 0 ? vb::Mid(lines[i], equals + 1) : std::string();
        if (equals > 0 && basGlobal::TypePrefixLineReadAtStart(type, prefixes)) continue;
        auto refuseLine = [&](const std::string& why, const std::string& use) {
            vb::MsgBox("Type Prefixes, line " + std::to_string(i + 1) + " \"" + vb::Trim(lines[i]) + "\": " + why +
                           vb::vbCrLf + use,
                       vb::vbExclamation | vb::vbOKOnly, basGlobal::AppTitleGet());
            tabOptions.Tab(3);
            basGlobal::TextBoxLineSelect(txtTypePrefix, static_cast<long>(i));
            return true;
        };
        if (const std::string why = basGlobal::UnwritableCharacterRefusal(lines[i]); !why.empty())
            return refuseLine(why, "The settings are kept in that code page. Nothing was stored.");
        if (equals > 0 && !vb::Trim(type).empty()) {
            // Each prefix the table reads (the part before a second "=" is
            // stored, its pieces split at commas) must be one a name can
            // start with: the check the prefix standards file is read with.
            const std::string stored = prefixes.substr(0, prefixes.find('='));
            const std::string why = basGlobal::TypePrefixLineRefusal(type, stored);
            if (why.empty()) continue;
            return refuseLine(why, "The add-in puts it before the names it proposes.");
        }
        return refuseLine(equals > 0 ? "no type before \"=\"." : "no \"=\".",
                          "Each line is a type, \"=\" and its prefix, as \"String Prefix = str\".");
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
            auto unstored = modIniVarsQuorvan::Form_Save_Settings(*this, m_shown);
            if (const std::string why = SaveTypePrefix(); !why.empty()) {
                const std::string file = prefixStandardsFile();
                auto at = std::find_if(unstored.begin(), unstored.end(),
                                       [&](const auto& u) { return vb::textEquals(u.file, file); });
                if (at == unstored.end()) {
                    unstored.push_back({file, why, {}});
                    at = std::prev(unstored.end());
                }
                at->keys.emplace_back("Type Prefixes");
            }
            // A settings file the add-in cannot write (read-only, hidden, in
            // use, a link off the drives ...) keeps its values: said, naming
            // it, why, and the settings that keep theirs; the rest is stored.
            for (const auto& u : unstored)
                vb::MsgBox("The settings file " + u.file + u.why + ": " + vb::Join(u.keys, ", ") +
                               (u.keys.size() == 1 ? " keeps its" : " keep their") +
                               " old value there. Nothing was written into it.",
                           vb::vbExclamation | vb::vbOKOnly, basGlobal::AppTitleGet());
            // What is stored now is what a later Apply compares with, so that
            // taking an edit back is stored too.
            m_loadSignature = signature;
            m_shown = modIniVarsQuorvan::Form_Settings_Texts(*this);
        }
        auto& g = basGlobal::globals();
        if (g.gSearchWindow && g.gSearchWindow->Visible() != windowSettingOn(47))
            g.gSearchWindow->Visible(windowSettingOn(47));
        if (g.gExplorerWindow && g.gExplorerWindow->Visible() != windowSettingOn(48))
            g.gExplorerWindow->Visible(windowSettingOn(48));
        if (chkViewTipOfTheDay.Value() != m_shownTips || !m_tipsStoredAsShown) {
            const std::string tips = std::to_string(chkViewTipOfTheDay.Value());
            vb::SaveSetting(tipsetting::kApp, tipsetting::kSection, tipsetting::kAtStartup, tips);
            vb::SaveSetting(tipsetting::kApp, tipsetting::kSection, tipsetting::kAtBuilderOpen, tips);
            m_shownTips = chkViewTipOfTheDay.Value();
            m_tipsStoredAsShown = true;
        }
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
    txtTypePrefix.Text(typePrefixText(*ini));
}

std::string frmSettings::SaveTypePrefix() {
    vb::ResumeReporting step("frmSettings.SaveTypePrefix", basErrHandler::reporter());
    const std::string path = prefixStandardsFile();
    if (path.empty() || !basGlobal::FileExists(path)) return {};
    auto ini = std::make_shared<Vx_IniFile>();
    ini->Name(path);
    // The lines as the file holds them are no change: the file is not
    // written (a team's own file stays byte for byte as its team wrote it).
    if (vb::Trim(txtTypePrefix.Text()) == vb::Trim(typePrefixText(*ini))) return {};
    if (std::string why = ini->writeRefusal(); !why.empty()) return why;
    if (ini->SectionExists(kTypePrefixesSection)) {
        auto section = ini->Sections().Item(kTypePrefixesSection);
        if (section->Items())
            for (long i = section->Count(); i >= 1; --i) section->Remove(i);
    }
    // An emptied box leaves the file and the table as they were.
    const std::string text = txtTypePrefix.Text();
    if (text.empty()) return {};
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
    return {};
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
