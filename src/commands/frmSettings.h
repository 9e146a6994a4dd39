#pragma once
// frmSettings: the Settings dialog. Eleven tabs show every setting; each
// setting's control is named after its INI key (modIniVarsQuorvan's
// ControlNameGet), which is how the settings model fills and reads them. The
// dialog also edits the type prefixes (the section "Prefix" of the prefix
// standards file), lets the user pick the files and folders of the path
// settings, and stores everything when the user applies.
//
// Apply stores only when some text, combo or check box differs from what the
// dialog showed when it loaded (or last stored): the contents of all of them,
// in the order of the form's controls, are its signature. The per-user tip
// options and the tool windows' visibility follow at every Apply.
//
// OK applies first when Apply is enabled. When applying fails (reported), the
// dialog stays open with Apply still enabled, so that the user's edits are not
// thrown away unsaved; Cancel closes it without storing. Nothing is stored
// while a box holds what the add-in would write into code as something VBA
// refuses (the names and labels of the error handling, the name constants)
// or a type-prefix line that cannot be read: a message says which, and the
// dialog stays open on that tab with the text. Only what the user typed anew
// is checked (basGlobal::SettingReadAtStart, TypePrefixLineReadAtStart): what
// the session read from its files and said as it started stays said, and is
// stored again as it is, also where the file cannot be mended.
//
// It sits above the editor services because it lists the error-handler
// templates and reloads the type-prefix table after saving; the settings
// model, below, shows it at a first start through
// basGlobal::globals().settingsDialogShow (FirstStartShow).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace quorvix {

class clsApply;
class clsHtmlHelpForForm;

class frmSettings : public ui::Form {
public:
    frmSettings();
    ~frmSettings() override;

    // Set before a first-start showing; cleared once the dialog has asked for
    // the user's personal data.
    bool FirstUse = false;

    // The type-prefix box from, and back to, the section "Prefix" of the
    // prefix standards file. Saving reloads the type-prefix table.
    void LoadTypePrefix();
    // Why the type prefixes were not stored, said after the file's name
    // (Vx_IniFile::writeRefusal: " is read-only", " is hidden" ...), when the
    // prefix standards file cannot be written and the box holds other type
    // prefixes than the file: nothing is written. Empty when stored.
    std::string SaveTypePrefix();

    // The first start's showing: the default instance, FirstUse set, modal.
    static void FirstStartShow();

    // ---- controls ------------------------------------------------------------------
    ui::SSTab& tabOptions = add<ui::SSTab>("tabOptions", [](ui::SSTab& t) {
        t.Tabs(11);
        t.TabsPerRow(6);
        const char* captions[] = {"Developer",        "Error Handling", "Files and Folders", "Prefixes",
                                  "Constant Builder", "Other",          "Procedure Builder", "Property Builder",
                                  "Method Builder",   "Lines of Code",  "Select Case"};
        for (int i = 0; i < 11; ++i) t.TabCaption(i, captions[i]);
        t.Move(120, 120, 7800, 4800);
    });

    // Developer
    ui::Label& lblDeveloper = label(0, "lblDeveloper", "Developer");
    ui::TextBox& txtDeveloper = add<ui::TextBox>(tabOptions, 0, "txtDeveloper");
    ui::Label& lblInitials = label(0, "lblInitials", "Initials");
    ui::TextBox& txtInitials = add<ui::TextBox>(tabOptions, 0, "txtInitials");
    ui::Label& lblOrganization = label(0, "lblOrganization", "Organization");
    ui::TextBox& txtOrganization = add<ui::TextBox>(tabOptions, 0, "txtOrganization");
    ui::Label& lblCopyright = label(0, "lblCopyright", "Copyright");
    ui::TextBox& txtCopyright = add<ui::TextBox>(tabOptions, 0, "txtCopyright");

    // Error Handling
    ui::Label& lblDefaultErrorHandle = label(1, "lblDefaultErrorHandle", "Default ErrorHandle");
    ui::ComboBox& cboDefaultErrorHandle = add<ui::ComboBox>(tabOptions, 1, "cboDefaultErrorHandle");
    ui::Label& lblErrorHandleProcedure = label(1, "lblErrorHandleProcedure", "ErrorHandle Procedure");
    ui::TextBox& txtErrorHandleProcedure = add<ui::TextBox>(tabOptions, 1, "txtErrorHandleProcedure");
    ui::Label& lblErrorHandleModule = label(1, "lblErrorHandleModule", "ErrorHandle Module");
    ui::TextBox& txtErrorHandleModule = add<ui::TextBox>(tabOptions, 1, "txtErrorHandleModule");
    ui::Label& lblErrorHandler = label(1, "lblErrorHandler", "ErrorHandler");
    ui::TextBox& txtErrorHandler = add<ui::TextBox>(tabOptions, 1, "txtErrorHandler");
    ui::Label& lblExitHandler = label(1, "lblExitHandler", "ExitHandler");
    ui::TextBox& txtExitHandler = add<ui::TextBox>(tabOptions, 1, "txtExitHandler");
    ui::CheckBox& chkMakeProcedureConstantTrue =
        check(1, "chkMakeProcedureConstantTrue", "Make Procedure Constant True");
    ui::CheckBox& chkMakeModuleConstantTrue = check(1, "chkMakeModuleConstantTrue", "Make Module Constant True");

    // Files and Folders: the boxes and their path buttons share a frame, as
    // a control array lies in one container.
    ui::Frame& fraPaths = add<ui::Frame>(tabOptions, 2, "fraPaths", [](ui::Frame& f) {
        f.BorderStyle(0);
        f.Move(120, 480, 7560, 4200);
    });
    ui::Label& lblBaseFolder = add<ui::Label>(fraPaths, "lblBaseFolder", caption<ui::Label>("Base Folder"));
    ui::TextBox& txtBaseFolder = add<ui::TextBox>(fraPaths, "txtBaseFolder");
    ui::Label& lblLibraryFolder = add<ui::Label>(fraPaths, "lblLibraryFolder", caption<ui::Label>("Library Folder"));
    ui::TextBox& txtLibraryFolder = add<ui::TextBox>(fraPaths, "txtLibraryFolder");
    ui::Label& lblPrefixStandardsFile =
        add<ui::Label>(fraPaths, "lblPrefixStandardsFile", caption<ui::Label>("Prefix Standards File"));
    ui::TextBox& txtPrefixStandardsFile = add<ui::TextBox>(fraPaths, "txtPrefixStandardsFile");
    ui::Label& lblModuleHeaderFile =
        add<ui::Label>(fraPaths, "lblModuleHeaderFile", caption<ui::Label>("Module Header File"));
    ui::TextBox& txtModuleHeaderFile = add<ui::TextBox>(fraPaths, "txtModuleHeaderFile");
    ui::Label& lblCollectionClassTemplate =
        add<ui::Label>(fraPaths, "lblCollectionClassTemplate", caption<ui::Label>("Collection Class Template"));
    ui::TextBox& txtCollectionClassTemplate = add<ui::TextBox>(fraPaths, "txtCollectionClassTemplate");
    ui::Label& lblProcedureHeaderFile =
        add<ui::Label>(fraPaths, "lblProcedureHeaderFile", caption<ui::Label>("Procedure Header File"));
    ui::TextBox& txtProcedureHeaderFile = add<ui::TextBox>(fraPaths, "txtProcedureHeaderFile");
    ui::Label& lblErrorHandleFile =
        add<ui::Label>(fraPaths, "lblErrorHandleFile", caption<ui::Label>("Global ErrorHandle File"));
    ui::TextBox& txtErrorHandleFile = add<ui::TextBox>(fraPaths, "txtErrorHandleFile");
    ui::ControlArray<ui::CommandButton>& cmdGetPath = addArray<ui::CommandButton>(
        fraPaths, "cmdGetPath", {0, 1, 3, 4, 5, 6, 7}, [](ui::CommandButton& b, int) { b.Caption("..."); });

    // Prefixes
    ui::Label& lblAutoPrefixVariableName = label(3, "lblAutoPrefixVariableName", "Auto Prefix Variable Name");
    ui::ComboBox& cboAutoPrefixVariableName = add<ui::ComboBox>(
        tabOptions, 3, "cboAutoPrefixVariableName", [](ui::ComboBox& c) { c.Style(ui::vbComboDropdownList); });
    ui::Label& lblTypePrefix = label(3, "lblTypePrefix", "Type Prefixes");
    ui::TextBox& txtTypePrefix = add<ui::TextBox>(tabOptions, 3, "txtTypePrefix", [](ui::TextBox& t) {
        t.MultiLine(true);
        t.Move(120, 1200, 3600, 3000);
    });
    ui::Frame& fraScopePrefixes =
        add<ui::Frame>(tabOptions, 3, "fraScopePrefixes", caption<ui::Frame>("Scope Prefixes"));
    ui::Label& lblPrefixModule =
        add<ui::Label>(fraScopePrefixes, "lblPrefixModule", caption<ui::Label>("Prefix Module"));
    ui::TextBox& txtPrefixModule = add<ui::TextBox>(fraScopePrefixes, "txtPrefixModule");
    ui::Label& lblPrefixGlobal =
        add<ui::Label>(fraScopePrefixes, "lblPrefixGlobal", caption<ui::Label>("Prefix Global"));
    ui::TextBox& txtPrefixGlobal = add<ui::TextBox>(fraScopePrefixes, "txtPrefixGlobal");
    ui::Frame& fraArgumentPrefixes =
        add<ui::Frame>(tabOptions, 3, "fraArgumentPrefixes", caption<ui::Frame>("Argument Prefixes"));
    ui::Label& lblPrefixByVal =
        add<ui::Label>(fraArgumentPrefixes, "lblPrefixByVal", caption<ui::Label>("Prefix ByVal"));
    ui::TextBox& txtPrefixByVal = add<ui::TextBox>(fraArgumentPrefixes, "txtPrefixByVal");
    ui::Label& lblPrefixByRef =
        add<ui::Label>(fraArgumentPrefixes, "lblPrefixByRef", caption<ui::Label>("Prefix ByRef"));
    ui::TextBox& txtPrefixByRef = add<ui::TextBox>(fraArgumentPrefixes, "txtPrefixByRef");

    // Constant Builder
    ui::CheckBox& chkSetPickedUpNameUCASE = check(4, "chkSetPickedUpNameUCASE", "Set Picked Up Name Uppercase");
    ui::Label& lblConstTag = label(4, "lblConstTag", "Const Tag");
    ui::TextBox& txtConstTag = add<ui::TextBox>(tabOptions, 4, "txtConstTag");
    ui::CheckBox& chkConstTagBeforeTypeTag = check(4, "chkConstTagBeforeTypeTag", "Const Tag Before Type Tag");

    // Other
    ui::CheckBox& chkViewTipOfTheDay = check(5, "chkViewTipOfTheDay", "View Tip of the Day on Startup");
    ui::CheckBox& chkViewCodeExplorerWindow = check(5, "chkViewCodeExplorerWindow", "View Code Explorer Window");
    ui::CheckBox& chkViewQuorvanWindow = check(5, "chkViewQuorvanWindow", "View Shortcuts and Search Window");
    ui::CheckBox& chkDeclarationIndented = check(5, "chkDeclarationIndented", "Declaration Indented");
    ui::Label& lblModuleNameConstant = label(5, "lblModuleNameConstant", "Module Name Constant");
    ui::TextBox& txtModuleNameConstant = add<ui::TextBox>(tabOptions, 5, "txtModuleNameConstant");
    ui::Label& lblProcedureNameConstant = label(5, "lblProcedureNameConstant", "Procedure Name Constant");
    ui::TextBox& txtProcedureNameConstant = add<ui::TextBox>(tabOptions, 5, "txtProcedureNameConstant");

    // Procedure Builder
    ui::Label& lblAddErrorHandlingProcedure = label(6, "lblAddErrorHandlingProcedure", "Add Error Handling");
    ui::ComboBox& cboAddErrorHandlingProcedure = add<ui::ComboBox>(tabOptions, 6, "cboAddErrorHandlingProcedure");
    ui::CheckBox& chkAddHeaderProcedure = check(6, "chkAddHeaderProcedure", "Add Header Procedure");
    ui::CheckBox& chkAddProcedureConstant = check(6, "chkAddProcedureConstant", "Add Procedure Constant");
    ui::CheckBox& chkAddModuleConstantProcedure =
        check(6, "chkAddModuleConstantProcedure", "Add Module Constant Procedure");
    ui::CheckBox& chkAddHourglassProcedure = check(6, "chkAddHourglassProcedure", "Add Hourglass Procedure");
    ui::CheckBox& chkArgumentsonSeparateLines = check(6, "chkArgumentsonSeparateLines", "Arguments on Separate Lines");
    ui::CheckBox& chkAddReturnStatement = check(6, "chkAddReturnStatement", "Add Return Statement");

    // Property Builder
    ui::Label& lblAddErrorHandlingProperty = label(7, "lblAddErrorHandlingProperty", "Add Error Handling");
    ui::ComboBox& cboAddErrorHandlingProperty = add<ui::ComboBox>(tabOptions, 7, "cboAddErrorHandlingProperty");
    ui::CheckBox& chkAddPropertyConstant = check(7, "chkAddPropertyConstant", "Add Property Constant");
    ui::CheckBox& chkAddModuleConstantProperty = check(7, "chkAddModuleConstantProperty", "Add Module Constant");

    // Method Builder
    ui::Label& lblAddErrorHandlingMethod = label(8, "lblAddErrorHandlingMethod", "Add Error Handling");
    ui::ComboBox& cboAddErrorHandlingMethod = add<ui::ComboBox>(tabOptions, 8, "cboAddErrorHandlingMethod");
    ui::CheckBox& chkAddHeaderMethod = check(8, "chkAddHeaderMethod", "Add Header");
    ui::CheckBox& chkAddMethodConstant = check(8, "chkAddMethodConstant", "Add Method Constant");
    ui::CheckBox& chkAddModuleConstantMethod = check(8, "chkAddModuleConstantMethod", "Add Module Constant");
    ui::CheckBox& chkAddHourglassMethod = check(8, "chkAddHourglassMethod", "Add Hourglass");

    // Lines of Code
    ui::CheckBox& chkOpenOnCurrentProject = check(9, "chkOpenOnCurrentProject", "Open On Current Project");
    ui::CheckBox& chkIncludeComment = check(9, "chkIncludeComment", "Include Comment");
    ui::CheckBox& chkExplicitArguments = check(9, "chkExplicitArguments", "Explicit Arguments");
    ui::CheckBox& chkEachArgumentonaNewLine = check(9, "chkEachArgumentonaNewLine", "Each Argument on a New Line");

    // Select Case
    ui::CheckBox& chkAddCaseElse = check(10, "chkAddCaseElse", "Add Case Else");
    ui::CheckBox& chkInsertReturnValues = check(10, "chkInsertReturnValues", "Insert Return Values");
    ui::Label& lblCodeCaseElse = label(10, "lblCodeCaseElse", "Code Case");
    ui::TextBox& txtCodeCaseElse = add<ui::TextBox>(tabOptions, 10, "txtCodeCaseElse");

    // The buttons under the tabs. Apply is enabled by the first change.
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK", [](ui::CommandButton& b) {
        b.Caption("OK");
        b.Default(true);
        b.Move(3600, 5040, 1000, 375);
    });
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", [](ui::CommandButton& b) {
        b.Caption("Cancel");
        b.Cancel(true);
        b.Move(4680, 5040, 1000, 375);
    });
    ui::CommandButton& cmdApply = add<ui::CommandButton>("cmdApply", [](ui::CommandButton& b) {
        b.Caption("&Apply");
        b.Enabled(false);
        b.Move(5760, 5040, 1000, 375);
    });
    ui::CommandButton& cmdHelp = add<ui::CommandButton>("cmdHelp", [](ui::CommandButton& b) {
        b.Caption("Help");
        b.Move(6840, 5040, 1000, 375);
    });

    // Ours: what the watchers and the last store saw, for tests.
    const std::string& loadSignature() const { return m_loadSignature; }

private:
    template <class T>
    static std::function<void(T&)> caption(const char* text) {
        return [text](T& c) { c.Caption(text); };
    }
    ui::Label& label(int tab, const char* name, const char* text) {
        return add<ui::Label>(tabOptions, tab, name, caption<ui::Label>(text));
    }
    ui::CheckBox& check(int tab, const char* name, const char* text) {
        return add<ui::CheckBox>(tabOptions, tab, name, caption<ui::CheckBox>(text));
    }

    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    // False when applying failed (reported) or was refused (InputRefused).
    bool cmdApply_Click();
    // Whether a box holds what the add-in cannot write into code: a name
    // setting that is no identifier or a reserved word, the two labels of one
    // name, a type-prefix line without a type and "=". The user is told, and
    // the box at fault shown with its text selected.
    bool InputRefused();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdGetPath_Click(int index);
    void txtTypePrefix_GotFocus();
    void txtTypePrefix_LostFocus();
    std::string SelectFile(const std::string& title, const std::string& defaultExt, const std::string& filter,
                           const std::string& startFolder);
    void FolderSelect(ui::TextBox& box, const std::string& startFolder, int item);

    // The contents of every text, combo and check box, in control order.
    std::string Signature() const;

    // One Apply watcher per text, combo and check box, while loaded.
    std::vector<std::shared_ptr<clsApply>> m_watchers;
    std::string m_loadSignature;
    // What each setting's control showed when the dialog opened or last
    // stored: Apply stores only what the user changed from it.
    std::map<int, std::string> m_shown;
    long m_shownTips = 0;
    bool m_tipsStoredAsShown = true;
    std::shared_ptr<clsHtmlHelpForForm> m_help;
};

}  // namespace quorvix
