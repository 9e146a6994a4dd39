#pragma once
// frmFragments, the "Fragment Builder": the folder tree of the fragment
// library on the left, the fragments of the selected folder (and of the
// folders below it) in the middle, the selected fragment on the right with
// its header placeholders filled and its code coloured. The user fills the
// fragment's fields in place from pick lists and inserts it at the caret of
// the active code pane; New, Edit and Delete go through the Fragment Editor,
// and a fragment can be given a shortcut in a second folder.
//
// Field filling: putting the caret into a field ("{STRING:strName}") or
// moving to it with Tab selects it and pops up a list of the names of its
// type in scope, with "<Start Typing>", "<New Variable>", "<New Constant>"
// and, in an Office host for text fields, "<Object Name>". The child builders
// declare the new name and hand it back through ArgInsert, AddNewVar and
// AddNewConst, called by name; every occurrence of the field is filled.
//
// One instance serves (ui::defaultInstance); it is opened through
// basCommands::FormOpen, which calls init by name.

#include <memory>
#include <string>

#include "platform/ui/CommonControls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/RichTextBox.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Variant.h"
#include "src/model/ModelLists.h"

namespace quorvix {

class clsFile;
class clsFolder;
class clsHtmlHelpForForm;
class clsScanProc;
class clsSplitter;

class frmFragments : public ui::Form {
public:
    frmFragments();
    ~frmFragments() override;

    ui::TreeView& tvFiles = add<ui::TreeView>("tvFiles", [](ui::TreeView& c) { c.Move(60, 60, 2625, 4920); });
    ui::ListView& lvList = add<ui::ListView>("lvList", [](ui::ListView& c) {
        c.Move(2745, 60, 2715, 4920);
        c.View(ui::lvwReport);
        c.HideColumnHeaders(true);
        c.LabelEdit(ui::lvwManual);
    });
    ui::RichTextBox& rtxtContent =
        add<ui::RichTextBox>("rtxtContent", [](ui::RichTextBox& c) { c.Move(5520, 60, 6780, 4920); });
    ui::Image& imgSplitter = add<ui::Image>("imgSplitter", [](ui::Image& c) { c.Move(2685, 60, 60, 4920); });
    ui::PictureBox& picSplitter = add<ui::PictureBox>("picSplitter", [](ui::PictureBox& c) {
        c.Move(2685, 60, 30, 4920);
        c.BorderStyle(0);
        c.BackColor(0x808080);
        c.TabStop(false);
        c.Visible(false);
    });
    ui::Image& imgSplitter2 = add<ui::Image>("imgSplitter2", [](ui::Image& c) { c.Move(5460, 60, 60, 4920); });
    ui::PictureBox& picSplitter2 = add<ui::PictureBox>("picSplitter2", [](ui::PictureBox& c) {
        c.Move(5460, 60, 30, 4920);
        c.BorderStyle(0);
        c.BackColor(0x808080);
        c.TabStop(false);
        c.Visible(false);
    });
    ui::CommandButton& cmdNew = add<ui::CommandButton>("cmdNew", [](ui::CommandButton& c) {
        c.Caption("&New");
        c.Move(60, 5100, 1095, 375);
    });
    ui::CommandButton& cmdEdit = add<ui::CommandButton>("cmdEdit", [](ui::CommandButton& c) {
        c.Caption("&Edit");
        c.Move(1215, 5100, 1095, 375);
    });
    ui::CommandButton& cmdDel = add<ui::CommandButton>("cmdDel", [](ui::CommandButton& c) {
        c.Caption("&Delete");
        c.Move(2370, 5100, 1095, 375);
    });
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK", [](ui::CommandButton& c) {
        c.Caption("&Insert");
        c.Move(8925, 5100, 1095, 375);
    });
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", [](ui::CommandButton& c) {
        c.Caption("Cancel");
        c.Cancel(true);
        c.Move(10080, 5100, 1095, 375);
    });
    ui::CommandButton& cmdHelp = add<ui::CommandButton>("cmdHelp", [](ui::CommandButton& c) {
        c.Caption("Help");
        c.Move(11235, 5100, 1095, 375);
    });
    ui::Menu& mnuLvPopUp = add<ui::Menu>("mnuLvPopUp", [](ui::Menu& c) {
        c.Caption("PopUpMenu");
        c.Visible(false);
    });
    ui::Menu& mnuCopyForShortcut =
        add<ui::Menu>(mnuLvPopUp, "mnuCopyForShortcut", [](ui::Menu& c) { c.Caption("Copy for Shortcut"); });
    ui::Menu& mnuSep1 = add<ui::Menu>(mnuLvPopUp, "mnuSep1", [](ui::Menu& c) { c.Caption("-"); });
    ui::Menu& mnuRename = add<ui::Menu>(mnuLvPopUp, "mnuRename", [](ui::Menu& c) { c.Caption("Rename"); });
    ui::Menu& mnuSep2 = add<ui::Menu>(mnuLvPopUp, "mnuSep2", [](ui::Menu& c) { c.Caption("-"); });
    ui::Menu& mnuDelete = add<ui::Menu>(mnuLvPopUp, "mnuDelete", [](ui::Menu& c) { c.Caption("Delete"); });
    ui::Menu& mnuMove = add<ui::Menu>(mnuLvPopUp, "mnuMove", [](ui::Menu& c) {
        c.Caption("Move");
        c.Visible(false);
    });
    ui::Menu& mnuTvPopUp = add<ui::Menu>("mnuTvPopUp", [](ui::Menu& c) {
        c.Caption("PopUpMenu");
        c.Visible(false);
    });
    ui::Menu& mnuCreateShortcut =
        add<ui::Menu>(mnuTvPopUp, "mnuCreateShortcut", [](ui::Menu& c) { c.Caption("Create Shortcut"); });

    // Public state (the parent side of the child builders last).
    std::string mstrFilePredefined;
    std::string mstrFile;
    std::shared_ptr<VariableList> ModuleVars;
    std::shared_ptr<ConstantList> ModuleConsts;
    std::shared_ptr<ProcDefList> ModuleProcs;  // never set here
    std::shared_ptr<EnumList> ModuleEnums;
    std::shared_ptr<TypeList> ModuleTypes;
    std::shared_ptr<VariableList> ProcVars;
    std::shared_ptr<ConstantList> ProcConsts;

    // Builds the tree and the list and selects a folder (absolute, relative
    // to the fragments folder or with folder tokens) and a fragment (a full
    // path); either may be empty.
    void init(const std::string& vstrSelectedDir = {}, const std::string& vstrSelectedFragment = {});
    // The list's column follows the list's width.
    void AfterSplitting();
    // The child builders' call-backs. ArgInsert fills every occurrence of the
    // selected field with vstrVar (a quoted literal for a String with
    // vfUseQuotes); nothing happens when no field text is selected.
    void ArgInsert(const std::string& vstrVar, const std::string& vType = {}, bool vfUseQuotes = false);
    void AddNewVar(const std::shared_ptr<clsVariable>& robjVar, bool vblnModuleLevel);
    void AddNewConst(const std::shared_ptr<clsConstant>& robjConst, bool vblnModuleLevel);

    // Ours, for tests: the folder listed.
    const std::string& currentFolder() const { return m_currentFolder; }

private:
    using FileList = vb::Collection<std::shared_ptr<clsFile>>;

    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Resize();
    void Form_Unload();
    void FolderToTreeView(clsFolder& folder, ui::Node& node);
    void ItemsAdd(const std::string& folder);
    std::string ShortcutTargetGet(const clsFile& link);
    void tvFiles_NodeClick(ui::Node& node);
    void tvFiles_MouseUp(int button, double x, double y);
    void lvList_ItemClick(ui::ListItem& item);
    void lvList_MouseUp(int button, double x, double y);
    void lvList_AfterLabelEdit(int& cancel, std::string& newString);
    // Renames the item's file; when it does not (done False), refusal says
    // why in words that finish "keeps its name: ".
    void FragmentFileRename(ui::ListItem& item, std::string& newName, bool& done, std::string& refusal);
    void FileEntryReplace(const std::string& oldKey, const std::string& newKey);
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDel_Click();
    void cmdOK_Click();
    // The selected fragment as a message names it: "The fragment "Trim"
    // (its path)", or "The fragment".
    std::string fragmentNamed();
    void mnuCopyForShortcut_Click();
    void mnuCreateShortcut_Click();
    void mnuRename_Click();
    void folderPopUpPrepare();
    void buttonsEnable();
    void selectItem(const std::string& key);
    static bool isShortcut(const ui::ListItem& item);

    // Field filling.
    void rtxtContent_KeyDown(int& keyCode, int shift);
    void rtxtContent_KeyUp(int& keyCode, int shift);
    void rtxtContent_MouseUp();
    void rtxtContent_GotFocus();
    void rtxtContent_LostFocus();
    void CurrentWord(int keyCode);
    void ShowList(std::string& field);
    void AddItemToCollection(vb::Collection<std::string>& names, const VariableList* vars, const ConstantList* consts,
                             const std::string& typeName);
    void NextWordBounds(long& start, long& end, bool backward, bool& found);
    void ListKeyPress(int& keyCode, const std::string& choice);
    void ListTabMove(int keyCode, int shift);
    // A child builder by class name; 429 when it is not available.
    std::shared_ptr<ui::Form> childMake(const std::string& name);

    std::string m_currentFolder;
    std::shared_ptr<FileList> m_files;
    std::shared_ptr<clsFile> m_fragment;
    std::shared_ptr<clsScanProc> m_scanProc;
    std::shared_ptr<clsFile> m_copied;
    std::string m_lastItemKey;
    bool m_lastItemSet = false;
    bool m_reload = false;
    bool m_firstTime = false;
    std::shared_ptr<clsSplitter> m_splitter1, m_splitter2;
    std::shared_ptr<clsHtmlHelpForForm> m_help;
    double m_rightMargin = 0, m_bottomMargin = 0, m_heightLeft = 0;
    // Field filling's flags and the default of a field given to a new variable.
    bool m_skip = false, m_selection = false, m_escape = false, m_list = false, m_child = false;
    std::string m_defaultValue;
};

}  // namespace quorvix
