#include "src/fragments/frmFragments.h"

#include <algorithm>
#include <optional>

#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Lexer.h"
#include "platform/vb/Like.h"
#include "platform/vb/PropertyMembers.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "platform/win/FileSystem.h"
#include "platform/win/WindowManager.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/basGlobal_text.h"
#include "src/base/clsFile.h"
#include "src/base/clsFolder.h"
#include "src/base/clsHtmlHelp.h"
#include "src/base/clsHtmlHelpForForm.h"
#include "src/base/frmTip.h"
#include "src/base/modCodeFolders.h"
#include "src/builders/declarations/initArguments.h"
#include "src/editor/basGlobal_checks.h"
#include "src/editor/basGlobal_decl.h"
#include "src/editor/basGlobal_errcode.h"
#include "src/editor/basGlobal_fragment.h"
#include "src/editor/basGlobal_popup.h"
#include "src/editor/basGlobal_prefix.h"
#include "src/editor/basGlobal_templates.h"
#include "src/editor/basGlobal_typelists.h"
#include "src/editor/frmList.h"
#include "src/editor/frmTextInput.h"
#include "src/fragments/Colorize.h"
#include "src/fragments/FragmentFiles.h"
#include "src/fragments/clsSplitter.h"
#include "src/fragments/frmFragmentEditor.h"
#include "src/model/ParentForm.h"
#include "src/model/StatementPlace.h"
#include "src/model/basGlobal_literal.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsScanModule.h"
#include "src/model/clsScanProc.h"
#include "src/model/modelText.h"

namespace quorvix {

namespace {

constexpr int kWmSetRedraw = 11;

vb::Reporter reportAs(const std::string& procedure) {
    return [procedure](const vb::Error& err, long line, const std::string&) {
        basErrHandler::ErrorReport(err, line, "frmFragments." + procedure, "", "");
    };
}

// Whether the caret of the active code pane (the selection's start, where
// the fragment goes) stands on one of a procedure's own lines, from its
// declaration to its End line (procFrameHoldsLine). Errors: none named.
bool caretProcedureNamed() {
    bool named = false;
    vb::trapSilent([&] {
        auto pane = basGlobal::activeCodePane();
        if (!pane) return;
        long line = 0, column = 0, endLine = 0, endColumn = 0;
        pane->GetSelection(line, column, endLine, endColumn);
        auto module = pane->CodeModule();
        named = procFrameHoldsLine(module->lineVector(), procFrameOf(*module, line), line);
    });
    return named;
}

// Whether a fragment path may be shown in the active project (its folders'
// references present).
bool pathShown(const std::string& path) {
    std::string relative = path;
    return basGlobal::FragmentPathReferencesPresent(relative);
}

// A name typed for a fragment as Windows keeps it: without the blanks and
// dots at its end ("" for a name of blanks only).
std::string fragmentNameTrimmed(std::string name) {
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
    return name;
}

// The box's text as one byte a character, so positions in it are the box's.
std::string boxText(const ui::RichTextBox& box) {
    return vb::toCp1252(box.Text());
}

}  // namespace

frmFragments::frmFragments() : ui::Form("frmFragments") {
    designForm([this] {
        Caption("Fragment Builder");
        HelpContextID(basHTMLHelp::HelpContextOf("frmFragments"));
        KeyPreview(true);
        Width(12420);
        Height(5580);
    });
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    Deactivate.connect([this] { Form_Deactivate(); });
    Resize.connect([this] { Form_Resize(); });
    Unload.connect([this](int&) { Form_Unload(); });
    tvFiles.NodeClick.connect([this](ui::Node& node) { tvFiles_NodeClick(node); });
    tvFiles.MouseUp.connect([this](int button, int, double x, double y) { tvFiles_MouseUp(button, x, y); });
    lvList.ItemClick.connect([this](ui::ListItem& item) { lvList_ItemClick(item); });
    lvList.MouseUp.connect([this](int button, int, double x, double y) { lvList_MouseUp(button, x, y); });
    lvList.AfterLabelEdit.connect([this](int& cancel, std::string& text) { lvList_AfterLabelEdit(cancel, text); });
    cmdNew.Click.connect([this] { cmdNew_Click(); });
    cmdEdit.Click.connect([this] { cmdEdit_Click(); });
    cmdDel.Click.connect([this] { cmdDel_Click(); });
    cmdOK.Click.connect([this] { cmdOK_Click(); });
    cmdCancel.Click.connect([this] { ui::Unload(*this); });
    mnuCopyForShortcut.Click.connect([this] { mnuCopyForShortcut_Click(); });
    mnuCreateShortcut.Click.connect([this] { mnuCreateShortcut_Click(); });
    mnuRename.Click.connect([this] { mnuRename_Click(); });
    mnuDelete.Click.connect([this] { cmdDel_Click(); });
    rtxtContent.KeyDown.connect([this](int& keyCode, int shift) { rtxtContent_KeyDown(keyCode, shift); });
    rtxtContent.KeyUp.connect([this](int& keyCode, int shift) { rtxtContent_KeyUp(keyCode, shift); });
    rtxtContent.MouseUp.connect([this](int, int, double, double) { rtxtContent_MouseUp(); });
    rtxtContent.GotFocus.connect([this] { rtxtContent_GotFocus(); });
    rtxtContent.LostFocus.connect([this] { rtxtContent_LostFocus(); });

    RegisterMember(
        "init", vb::VbMethod,
        [this](std::vector<vb::Variant>& a) {
            init(optionalText(a[0]), optionalText(a[1]));
            return vb::Variant();
        },
        0, 2);
    RegisterSub("AfterSplitting", [this] { AfterSplitting(); });
    RegisterMember(
        "ArgInsert", vb::VbMethod,
        [this](std::vector<vb::Variant>& a) {
            ArgInsert(vb::CStr(a[0]), optionalText(a[1]), optionalBool(a[3]));
            return vb::Variant();
        },
        1, 4);
    registerAddNew(*this);
    // The parent side for the child builders: the lists a child reads in
    // its init, the very ones AddNewVar and AddNewConst extend. There is no
    // ModuleProcs here; a child takes its absence for an empty list.
    offerList(*this, "ModuleVars", ModuleVars);
    offerList(*this, "ModuleConsts", ModuleConsts);
    offerList(*this, "ModuleTypes", ModuleTypes);
    offerList(*this, "ModuleEnums", ModuleEnums);
    offerList(*this, "ProcVars", ProcVars);
    offerList(*this, "ProcConsts", ProcConsts);
    vb::registerProperty(*this, "mstrFilePredefined", mstrFilePredefined);
}

frmFragments::~frmFragments() = default;

// ---------------------------------------------------------------- loading

void frmFragments::Form_Load() {
    vb::ResumeReporting step("frmFragments.Form_Load", reportAs("Form_Load"));
    step(1, [&] {
        m_help = std::make_shared<clsHtmlHelpForForm>();
        m_help->init(*this, &cmdHelp, "");
    });
    step(2, [&] {
        m_rightMargin = ScaleWidth() - cmdOK.Left();
        m_bottomMargin = ScaleHeight() - cmdOK.Top();
        m_heightLeft = ScaleHeight() - rtxtContent.Height();
    });
    step(3, [&] { basGlobal::ProjectRefresh(true); });
    step(4, [&] {
        clsScanModule scan;
        scan.init("");
        ModuleVars = scan.ModuleVars;
        ModuleConsts = scan.ModuleConsts;
        ModuleEnums = scan.ModuleEnums;
        ModuleTypes = scan.ModuleTypes;
    });
    step(5, [&] {
        m_scanProc.reset();
        ProcVars.reset();
        ProcConsts.reset();
        // The procedure the fragment goes into is the one whose fields fill
        // it: one decision, made here. It is the procedure whose own lines
        // hold the caret (its declaration to its End line, as Add Error
        // Handling names it); the comment and blank lines above a
        // declaration stand between two procedures and name none.
        if (caretProcedureNamed()) {
            m_scanProc = std::make_shared<clsScanProc>();
            m_scanProc->init(true);
            ProcVars = m_scanProc->ProcVars;
            ProcConsts = m_scanProc->ProcConsts;
        }
    });
    step(6, [&] {
        lvList.Icons(nullptr);
        lvList.SmallIcons(nullptr);
        lvList.ListItems().Clear();
        if (lvList.ColumnHeaders().Count() == 0) lvList.ColumnHeaders().Add();
    });
    step(7, [&] {
        auto self = std::static_pointer_cast<ui::Form>(shared_from_this());
        m_splitter1 = std::make_shared<clsSplitter>();
        m_splitter1->init(self, tvFiles, lvList, imgSplitter, picSplitter, true);
        m_splitter2 = std::make_shared<clsSplitter>();
        m_splitter2->init(self, lvList, rtxtContent, imgSplitter2, picSplitter2, true);
    });
    m_firstTime = true;
}

void frmFragments::init(const std::string& vstrSelectedDir, const std::string& vstrSelectedFragment) {
    // Resumes after each failing step; a folder or item that is not in the
    // tree or list (35601) is no news.
    vb::ResumeReporting step("frmFragments.init", [](const vb::Error& err, long line, const std::string&) {
        if (err.Number() != 35601) basErrHandler::ErrorReport(err, line, "frmFragments.init", "", "");
    });
    m_reload = true;
    auto root = std::make_shared<clsFolder>();
    step(1, [&] { basGlobal::SetFont(rtxtContent); });
    bool read = false;
    step(2, [&] { read = root->InitFolder(modCodeFolders::FragmentsFolder(), "*.bas;*.lnk"); });
    // No library to show (its folder replaced by a file, or gone): said, not
    // an empty window without a word.
    if (!read)
        step(2, [&] {
            vb::MsgBox("The fragment library cannot be shown: " +
                           basGlobal::FolderPathRefusal(modCodeFolders::FragmentsFolder()) +
                           ". Check the Base Folder in the Settings.",
                       vb::vbExclamation | vb::vbOKOnly, Caption());
        });
    if (read) {
        vb::Ptr<ui::Node> rootNode = nullptr;
        step(3, [&] {
            tvFiles.Nodes().Clear();
            tvFiles.Indentation(250);
        });
        step(4, [&] {
            rootNode = &tvFiles.Nodes().Add({}, {}, root->FullPath(), root->Name());
            rootNode->Tag(vb::Variant("Folder"));
            rootNode->Expanded(true);
        });
        step(5, [&] {
            m_files = std::make_shared<FileList>();
            if (rootNode) FolderToTreeView(*root, *rootNode);
        });
        step(6, [&] {
            if (m_currentFolder.empty())
                m_currentFolder = vstrSelectedDir.empty()
                                      ? root->FullPath()
                                      : modCodeFolders::PathResolve(vstrSelectedDir, modCodeFolders::FragmentsFolder());
        });
        step(7, [&] {
            ui::Node& node = tvFiles.Nodes().Item(m_currentFolder);
            tvFiles.SelectedItem(&node);
            node.Expanded(true);
            node.EnsureVisible();
            tvFiles_NodeClick(node);
        });
        step(8, [&] {
            if (!vstrSelectedFragment.empty()) mstrFilePredefined = vstrSelectedFragment;
        });
        step(9, [&] {
            if (mstrFilePredefined.empty()) return;
            const std::string key = mstrFilePredefined;
            mstrFilePredefined.clear();
            selectItem(key);
        });
    }
    vb::resumeNext({
        [&] {
            if (!m_firstTime) return;
            auto& g = basGlobal::globals();
            if (vstrSelectedDir.empty() && !g.gFragmentFolderKey.empty()) {
                ui::Node& node = tvFiles.Nodes().Item(g.gFragmentFolderKey);
                tvFiles.SelectedItem(&node);
                tvFiles_NodeClick(node);
                selectItem(g.gFragmentItemKey);
            }
        },
        [&] { m_firstTime = false; },
        [&] { buttonsEnable(); },
        [&] { mstrFile.clear(); },
    });
    m_firstTime = false;
}

void frmFragments::selectItem(const std::string& key) {
    ui::ListItem& item = lvList.ListItems().Item(key);
    lvList.SelectedItem(&item);
    item.EnsureVisible();
    lvList_ItemClick(item);
}

void frmFragments::buttonsEnable() {
    cmdDel.Enabled(m_fragment != nullptr);
    cmdEdit.Enabled(m_fragment != nullptr);
    cmdOK.Enabled(!rtxtContent.Text().empty());
}

void frmFragments::FolderToTreeView(clsFolder& folder, ui::Node& node) {
    vb::ResumeReporting step("frmFragments.FolderToTreeView", reportAs("FolderToTreeView"));
    if (auto folders = folder.Folders()) {
        for (auto& sub : *folders) {
            step(1, [&] {
                if (!pathShown(sub->FullPath())) return;
                ui::Node& child = tvFiles.Nodes().Add(node, ui::tvwChild, sub->FullPath(), sub->Name());
                child.Tag(vb::Variant("Folder"));
                FolderToTreeView(*sub, child);
            });
        }
    }
    if (auto files = folder.Files()) {
        for (auto& file : *files) step(2, [&] { m_files->Add(file, file->FullName()); });
    }
}

std::string frmFragments::ShortcutTargetGet(const clsFile& link) {
    // The fragment at the end of the link's chain; "" for a link to itself
    // (or a chain that comes back), which would show the link file as code.
    return FragmentFiles::ShortCutFragmentPath(link.FullName());
}

bool frmFragments::isShortcut(const ui::ListItem& item) {
    return item.ForeColor() == FragmentFiles::kShortcutColor;
}

void frmFragments::tvFiles_NodeClick(ui::Node& node) {
    vb::ResumeReporting step("frmFragments.tvFiles_NodeClick", reportAs("tvFiles_NodeClick"));
    step(1, [&] {
        if (node.Key() == m_currentFolder && !m_reload) return;
        m_currentFolder = node.Key();
        ItemsAdd(m_currentFolder);
    });
    m_reload = false;
}

void frmFragments::ItemsAdd(const std::string& folder) {
    vb::trapReport("frmFragments.ItemsAdd", reportAs("ItemsAdd"), [&] {
        m_fragment.reset();
        lvList.ListItems().Clear();
        // The items are new: none of them is the last one clicked.
        m_lastItemSet = false;
        std::vector<std::shared_ptr<clsFile>> links;
        if (m_files) {
            for (auto& file : *m_files) {
                const std::string path = file->Path();
                // Case counts, and the folder must end where the path does
                // or at a backslash: "Str" does not take in "Strings".
                const bool inside = folder.empty() || path == folder || path.rfind(folder + "\\", 0) == 0;
                if (!inside || !pathShown(path)) continue;
                if (FragmentFiles::IsShortcutName(file->NameWithExtension())) {
                    links.push_back(file);
                } else {
                    vb::trapSilent([&] { lvList.ListItems().Add({}, file->FullName(), file->Name()); });
                }
            }
        }
        for (auto& link : links) {
            const std::string target = ShortcutTargetGet(*link);
            if (target.empty()) continue;  // a missing or looping target
            // A target listed already (itself, or through another link) keeps
            // its first place: the key is taken (35602).
            vb::Ptr<ui::ListItem> item = nullptr;
            vb::trapSilent([&] {
                item = &lvList.ListItems().Add({}, target, FragmentFiles::ListName(link->NameWithExtension()));
            });
            if (!item) continue;
            item->Tag(vb::Variant(link->FullName()));
            item->ForeColor(FragmentFiles::kShortcutColor);
        }
        if (lvList.ListItems().Count() > 0) {
            ui::ListItem& first = lvList.ListItems().Item(1);
            lvList.SelectedItem(&first);
            lvList_ItemClick(first);
        } else {
            mstrFile.clear();
            rtxtContent.Text("");
        }
        buttonsEnable();
    });
}

void frmFragments::lvList_ItemClick(ui::ListItem& item) {
    vb::ResumeReporting step("frmFragments.lvList_ItemClick", reportAs("lvList_ItemClick"));
    if (m_lastItemSet && m_lastItemKey == item.Key() && !m_reload) {
        m_reload = false;
        return;
    }
    m_lastItemSet = true;
    m_lastItemKey = item.Key();
    mstrFile = item.Key();
    std::string text;
    step(3, [&] {
        if (!m_fragment) m_fragment = std::make_shared<clsFile>();
        m_fragment->FullName(item.Key());
        // A file that cannot be read (a broken link, no access) is the
        // user's news, not a fault of the add-in: said in plain words, and
        // the preview stays empty.
        m_fragment->Silent(true);
        text = m_fragment->Contents();
        if (const long failure = m_fragment->Error(); failure != 0)
            FragmentFiles::UnreadableSay(item.Text(), failure, Caption());
        // Bytes a module cannot hold (a UTF-16 file, a NUL) would be
        // inserted as they stand: said, and nothing is shown to insert.
        if (const std::string why = basGlobal::ModuleTextRefusal(text); !why.empty()) {
            text.clear();
            vb::MsgBox(basGlobal::TextUnusableMessage("The fragment \"" + item.Text() + "\" (" + item.Key() + ")", why),
                       vb::vbExclamation | vb::vbOKOnly, Caption());
        }
    });
    step(4, [&] {
        // A fragment of more lines than a module holds is shown as it is:
        // filled, it would be refused as a text past a module's size. It is
        // said when it is inserted, as every write past what VBA holds.
        if (modelText::lineCount(text) > modelText::kMaxModuleLines) return;
        // The procedure the fragment goes into (Form_Load) fills its names;
        // without one the caret names none either.
        std::string moduleName, procName, procType;
        if (m_scanProc) {
            procName = m_scanProc->ProcName();
            procType = m_scanProc->ProcTypeStr();
        }
        basGlobal::Substitute(text, moduleName, procName, procType);
    });
    step(5, [&] {
        rtxtContent.Text(text);
        win::SendMessageA(rtxtContent.hWnd(), kWmSetRedraw, 0, 0);
        // Redrawing comes back on also when the colouring fails.
        vb::trapReport("frmFragments.lvList_ItemClick", reportAs("lvList_ItemClick"),
                       [&] { Colorize::ColorizeCode(rtxtContent); });
        win::SendMessageA(rtxtContent.hWnd(), kWmSetRedraw, 1, 0);
        rtxtContent.Refresh();
    });
    step(6, [&] { buttonsEnable(); });
    m_reload = false;
}

// ---------------------------------------------------------------- commands

void frmFragments::cmdNew_Click() {
    vb::trapSilent([&] {
        auto& editor = ui::defaultInstance<frmFragmentEditor>();
        editor.init(m_currentFolder, "");
        editor.Move(Left() + Width() / 10, Top() + Height() / 10);
        editor.Show(basGlobal::globals().gFormShowStyle);
        init();
    });
}

void frmFragments::cmdEdit_Click() {
    vb::trapSilent([&] {
        if (!m_fragment) return;
        auto& editor = ui::defaultInstance<frmFragmentEditor>();
        editor.init(m_fragment->Path(), m_fragment->NameWithExtension());
        editor.Move(Left() + Width() / 10, Top() + Height() / 10);
        editor.Show(basGlobal::globals().gFormShowStyle);
        m_reload = true;
        if (vb::Ptr<ui::ListItem> item = lvList.SelectedItem()) lvList_ItemClick(*item);
    });
}

void frmFragments::cmdDel_Click() {
    vb::trapReport("frmFragments.cmdDel_Click", reportAs("cmdDel_Click"), [&] {
        vb::Ptr<ui::ListItem> item = lvList.SelectedItem();
        if (!item) {
            init();
            return;
        }
        const bool shortcut = isShortcut(*item);
        auto file = m_files->Item(shortcut ? vb::CStr(item->Tag()) : item->Key());
        const std::string prompt = shortcut ? "Do you want to delete the shortcut to the fragment '"
                                            : "Do you want to delete the original fragment '";
        if (vb::MsgBox(prompt + file->Name() + "'?", vb::vbYesNo | vb::vbDefaultButton2 | vb::vbQuestion, Caption()) !=
            vb::vbYes)
            return;
        if (!file->Delete()) {
            // The file is still there: the user hears why.
            vb::MsgBox("The fragment '" + file->Name() + "' was not deleted: " + file->Refusal() + ".",
                       vb::vbExclamation | vb::vbOKOnly, Caption());
            init();
            return;
        }
        m_fragment.reset();
        init();
    });
}

// ---------------------------------------------------------------- pop-up menus

void frmFragments::folderPopUpPrepare() {
    mnuCreateShortcut.Caption("Paste shortcut to ");
    mnuCreateShortcut.Enabled(false);
    if (!m_copied) return;
    vb::Ptr<ui::Node> node = tvFiles.SelectedItem();
    if (!node) return;
    const std::string folder = basGlobal::PathWithBackslash(node->Key());
    const std::string name = m_copied->NameWithExtension();
    if (basGlobal::FileExists(folder + name) || basGlobal::FileExists(folder + name + ".lnk")) return;
    mnuCreateShortcut.Caption("Paste shortcut to " + m_copied->Name());
    mnuCreateShortcut.Enabled(true);
}

void frmFragments::lvList_MouseUp(int button, double x, double y) {
    vb::trapSilent([&] {
        if (button != ui::vbRightButton) return;
        if (lvList.HitTest(x, y)) {
            vb::Ptr<ui::ListItem> selected = lvList.SelectedItem();
            mnuCopyForShortcut.Enabled(!(selected && isShortcut(*selected)));
            PopupMenu(mnuLvPopUp);
        } else {
            folderPopUpPrepare();
            PopupMenu(mnuTvPopUp);
        }
    });
}

void frmFragments::tvFiles_MouseUp(int button, double x, double y) {
    vb::trapSilent([&] {
        if (button != ui::vbRightButton) return;
        vb::Ptr<ui::Node> selected = tvFiles.SelectedItem();
        if (!selected || tvFiles.HitTest(x, y) != selected) return;
        folderPopUpPrepare();
        PopupMenu(mnuTvPopUp);
    });
}

void frmFragments::mnuCopyForShortcut_Click() {
    vb::trapSilent([&] {
        m_copied.reset();
        vb::Ptr<ui::ListItem> item = lvList.SelectedItem();
        if (item && m_files && m_files->contains(item->Key())) m_copied = m_files->Item(item->Key());
    });
}

void frmFragments::mnuCreateShortcut_Click() {
    vb::trapReport("frmFragments.mnuCreateShortcut_Click", reportAs("mnuCreateShortcut_Click"), [&] {
        if (!m_copied) return;
        vb::Ptr<ui::Node> node = tvFiles.SelectedItem();
        if (!node) return;
        const std::string folder = node->Key();
        bool done = false;
        FragmentFiles::CreateShortCut(m_copied->FullName(), folder, done);
        if (!done) return;
        init();
        ui::Node& again = tvFiles.Nodes().Item(folder);
        tvFiles.SelectedItem(&again);
        again.EnsureVisible();
        tvFiles_NodeClick(again);  // lists that folder, when it was not the one listed
        // The pasted shortcut is the fragment shown and inserted, not the
        // folder's first one that init showed.
        selectItem(m_copied->FullName());
        m_copied.reset();
    });
}

void frmFragments::mnuRename_Click() {
    vb::trapReport("frmFragments.mnuRename_Click", reportAs("mnuRename_Click"), [&] {
        if (ActiveControl() == &lvList) lvList.StartLabelEdit();
    });
}

void frmFragments::lvList_AfterLabelEdit(int& cancel, std::string& newString) {
    vb::trapReport("frmFragments.lvList_AfterLabelEdit", reportAs("lvList_AfterLabelEdit"), [&] {
        vb::Ptr<ui::ListItem> item = lvList.SelectedItem();
        if (!item) return;
        // Windows drops blanks and dots at the end of a name; the label shows
        // the name the file gets.
        newString = fragmentNameTrimmed(newString);
        // Letter case aside, as the folder compares names: the same name.
        if (vb::textEquals(newString, item->Text())) return;
        bool done = false;
        std::string newPath = newString, refusal;
        FragmentFileRename(*item, newPath, done, refusal);
        if (!done) {
            // The label goes back to the name the file keeps; the user hears why.
            cancel = 1;
            vb::MsgBox("The fragment \"" + item->Text() + "\" keeps its name: " + refusal + ".",
                       vb::vbExclamation | vb::vbOKOnly, Caption());
            return;
        }
        if (isShortcut(*item)) {
            item->Tag(vb::Variant(newPath));
        } else {
            item->Key(newPath);
            mstrFile = newPath;
            m_lastItemKey = newPath;
            if (m_fragment) m_fragment->FullName(newPath);
        }
    });
}

void frmFragments::FragmentFileRename(ui::ListItem& item, std::string& newName, bool& done, std::string& refusal) {
    done = false;
    refusal.clear();
    vb::trapSilent([&] {
        if (newName.empty()) {
            refusal = "a name cannot be empty, nor blanks and dots only";
            return;
        }
        // The label is a name, never a path: a separator or ".." would move
        // the file out of its folder. Nor does Windows take the characters
        // it keeps for paths and patterns.
        if (newName.find_first_of("\\/:*?\"<>|") != std::string::npos || newName.find("..") != std::string::npos) {
            refusal = "a name cannot hold \\ / : * ? \" < > | nor \"..\"";
            return;
        }
        const std::string oldKey = isShortcut(item) ? vb::CStr(item.Tag()) : item.Key();
        auto file = m_files->Item(oldKey);
        const std::string extension = file->Extension();
        const std::string newPath = basGlobal::PathWithBackslash(file->Path()) + newName + "." + extension;
        if (basGlobal::FileExists(newPath)) {
            refusal = "this folder holds a file named \"" + newName + "." + extension + "\" already";
            return;
        }
        try {
            vb::Name(oldKey, newPath);
        } catch (const vb::Error& e) {
            refusal = "the file could not be renamed (" + e.Description() + ")";
            return;
        }
        if (!basGlobal::FileExists(newPath)) return;
        FileEntryReplace(oldKey, newPath);
        newName = newPath;
        done = true;
    });
    if (!done && refusal.empty()) refusal = "the file could not be renamed";
}

void frmFragments::FileEntryReplace(const std::string& oldKey, const std::string& newKey) {
    auto file = std::make_shared<clsFile>();
    file->FullName(newKey);
    m_files->Add(file, newKey, oldKey);
    m_files->Remove(oldKey);
}

// ---------------------------------------------------------------- window

void frmFragments::Form_Activate() {
    vb::trapReport("frmFragments.Form_Activate", reportAs("Form_Activate"),
                   [&] { ui::defaultInstance<frmTip>().init(3, false); });
}

void frmFragments::Form_Deactivate() {
    mstrFilePredefined = mstrFile;
}

void frmFragments::Form_Resize() {
    vb::resumeNext({
        [&] {
            const double minWidth = m_rightMargin + cmdDel.Left() + cmdDel.Width() + 120;
            if (ScaleWidth() < minWidth) Width(minWidth);
        },
        [&] {
            const double height = ScaleHeight() - m_heightLeft;
            for (ui::Control* c : std::initializer_list<ui::Control*>{&tvFiles, &lvList, &rtxtContent, &imgSplitter,
                                                                      &imgSplitter2, &picSplitter, &picSplitter2})
                vb::resumeNext({[&] { c->Height(height); }});
        },
        [&] { rtxtContent.Width(ScaleWidth() - rtxtContent.Left() - 60); },
        [&] {
            const double top = ScaleHeight() - m_bottomMargin;
            const double shift = ScaleWidth() - m_rightMargin - cmdOK.Left();
            for (ui::CommandButton* b : {&cmdOK, &cmdCancel, &cmdHelp}) {
                b->Left(b->Left() + shift);
                b->Top(top);
            }
            for (ui::CommandButton* b : {&cmdNew, &cmdEdit, &cmdDel}) b->Top(top);
        },
        [&] { AfterSplitting(); },
    });
}

void frmFragments::AfterSplitting() {
    vb::trapSilent([&] {
        if (lvList.ColumnHeaders().Count() > 0) lvList.ColumnHeaders().Item(1).Width(lvList.Width() * 96 / 100);
    });
}

void frmFragments::Form_Unload() {
    vb::resumeNext({
        [&] {
            m_currentFolder.clear();
            mstrFile.clear();
            mstrFilePredefined.clear();
        },
        [&] {
            m_splitter1.reset();
            m_splitter2.reset();
            m_files.reset();
            m_copied.reset();
            m_fragment.reset();
            m_lastItemSet = false;
            m_lastItemKey.clear();
        },
        [&] {
            if (vb::Ptr<ui::Node> node = tvFiles.SelectedItem()) basGlobal::globals().gFragmentFolderKey = node->Key();
        },
        [&] {
            if (vb::Ptr<ui::ListItem> item = lvList.SelectedItem()) basGlobal::globals().gFragmentItemKey = item->Key();
        },
    });
}

// ---------------------------------------------------------------- field filling

void frmFragments::rtxtContent_KeyUp(int& keyCode, int) {
    if (keyCode != ui::vbKeyEscape) CurrentWord(keyCode);
}

void frmFragments::rtxtContent_MouseUp() {
    if (m_escape) {
        m_escape = false;
        return;
    }
    CurrentWord(0);
}

void frmFragments::rtxtContent_KeyDown(int& keyCode, int shift) {
    vb::trapSilent([&] {
        m_selection = rtxtContent.SelLength() > 0;
        if (keyCode != ui::vbKeyTab) return;
        long start = 0, end = 0;
        bool found = false;
        if ((shift & ui::vbShiftMask) != 0) {
            NextWordBounds(start, end, true, found);
            if (!found) return;
        } else {
            NextWordBounds(start, end, false, found);
            if (!found) {
                rtxtContent.SelLength(0);
                return;
            }
        }
        rtxtContent.SelStart(start);
        rtxtContent.SelLength(0);
        keyCode = 0;
    });
}

void frmFragments::rtxtContent_GotFocus() {
    vb::ResumeReporting step("frmFragments.rtxtContent_GotFocus", reportAs("rtxtContent_GotFocus"));
    step(1, [&] {
        if (rtxtContent.SelStart() == 0 && !m_list) {
            int tab = ui::vbKeyTab;
            rtxtContent_KeyDown(tab, 0);
        }
    });
    m_list = false;
}

void frmFragments::rtxtContent_LostFocus() {
    vb::ResumeReporting step("frmFragments.rtxtContent_LostFocus", reportAs("rtxtContent_LostFocus"));
    step(1, [&] {
        if (!m_list && !m_child) {
            rtxtContent.SelStart(0);
            rtxtContent.SelLength(0);
        }
    });
    step(2, [&] {
        if (ui::Screen().ActiveForm() == this) m_child = false;
    });
}

void frmFragments::CurrentWord(int keyCode) {
    vb::trapReport("frmFragments.CurrentWord", reportAs("CurrentWord"), [&] {
        if ((keyCode == ui::vbKeyLeft || keyCode == ui::vbKeyRight) && m_selection) return;
        if (m_skip) return;
        if (vb::Like(rtxtContent.SelText(), "*{*}*")) return;
        const std::string text = boxText(rtxtContent);
        if (text.empty()) return;
        const long caret = rtxtContent.SelStart();
        const long n = static_cast<long>(text.size());
        // 1-based positions: the character before the caret is `caret`.
        long start = 0;
        for (long p = caret; p >= 1; --p) {
            const char c = text[static_cast<size_t>(p - 1)];
            if ((c == '}' || c == '{') && !basGlobal::IsInsideString(text, p)) {
                if (c == '{') start = p;
                break;
            }
        }
        if (start == 0) return;
        long end = 0;
        for (long p = caret + 1; p <= n; ++p) {
            const char c = text[static_cast<size_t>(p - 1)];
            if ((c == '}' || c == '{') && !basGlobal::IsInsideString(text, p)) {
                if (c == '}') end = p;
                break;
            }
        }
        if (end == 0) return;
        std::string field = text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(end - start + 1));
        if (!vb::Like(field, "{?*}")) return;
        rtxtContent.SelStart(start - 1);
        rtxtContent.SelLength(end - start + 1);
        ShowList(field);
    });
    m_skip = false;
}

void frmFragments::AddItemToCollection(vb::Collection<std::string>& names, const VariableList* vars,
                                       const ConstantList* consts, const std::string& typeName) {
    vb::trapReport("frmFragments.AddItemToCollection", reportAs("AddItemToCollection"), [&] {
        auto take = [&](const std::string& name, const std::string& type) {
            bool wanted = false;
            if (typeName == "Variant")
                wanted = true;
            else if (typeName == "Object")
                wanted = basGlobal::TypeIsObject(type, ModuleEnums.get(), ModuleTypes.get());
            else
                wanted = vb::LCase(type) == vb::LCase(typeName);
            // The first source that has a name gives its place.
            if (wanted && !names.contains(name)) names.Add(name, name);
        };
        if (vars)
            for (auto& v : *vars) take(v->Name(), v->Type_());
        if (consts)
            for (auto& c : *consts) take(c->Name(), c->Type_());
    });
}

void frmFragments::ShowList(std::string& field) {
    vb::trapReport("frmFragments.ShowList", reportAs("ShowList"), [&] {
        std::string type, name, value;
        basGlobal::FragmentVarParse(field, type, name, value, false, true);
        if (type.empty()) return;
        auto& list = ui::defaultInstance<frmList>();
        list.lstList.Clear();
        for (const char* entry : {"<Start Typing>", "<New Variable>", "<New Constant>"}) list.lstList.AddItem(entry);
        const auto& g = basGlobal::globals();
        if ((g.HostAccessApp || g.HostWordApp || g.HostExcelApp) && (type == "String" || type == "Variant"))
            list.lstList.AddItem("<Object Name>");
        vb::Collection<std::string> names;
        const auto& tables = basGlobal::symbolTables();
        AddItemToCollection(names, tables.gProjVariables.get(), nullptr, type);
        AddItemToCollection(names, ModuleVars.get(), nullptr, type);
        AddItemToCollection(names, ProcVars.get(), nullptr, type);
        if (!basGlobal::TypeIsObject(type, ModuleEnums.get(), ModuleTypes.get())) {
            AddItemToCollection(names, nullptr, tables.gProjConstants.get(), type);
            AddItemToCollection(names, nullptr, ModuleConsts.get(), type);
            AddItemToCollection(names, nullptr, ProcConsts.get(), type);
        }
        for (auto& n : names) list.lstList.AddItem(n);
        basGlobal::HostObjectsList(list.lstList, type);
        m_list = true;
        m_skip = true;
        basGlobal::ShowListForm(*this, rtxtContent);
        if (list.ReturnKeyCode == ui::vbKeyEscape) m_escape = true;
        const int key = list.ReturnKeyCode;
        const int shift = list.ReturnShift;
        const std::string choice = list.ReturnValue;
        ListTabMove(key, shift);
        int keyCode = key;
        ListKeyPress(keyCode, choice);
        ui::Unload(list);
    });
}

std::shared_ptr<ui::Form> frmFragments::childMake(const std::string& name) {
    const auto& make = basGlobal::globals().formMake;
    auto form = make ? make(name, false) : nullptr;
    if (!form) throw vb::Error(429, name + " is not available");
    return form;
}

void frmFragments::ListKeyPress(int& keyCode, const std::string& choice) {
    vb::trapReport("frmFragments.ListKeyPress", reportAs("ListKeyPress"), [&] {
        m_defaultValue.clear();
        if (keyCode != ui::vbKeyReturn) return;
        m_child = true;
        const std::string field = vb::toCp1252(rtxtContent.SelText());
        std::string type, name, value;
        basGlobal::FragmentVarParse(field, type, name, value, choice == "<New Constant>", true);
        auto self = shared_from_this();
        const int style = basGlobal::globals().gFormShowStyle;
        if (choice.empty()) {
        } else if (choice == "<Start Typing>") {
            auto& input = ui::defaultInstance<frmTextInput>();
            input.init();
            input.txtInput.Text(value);
            basGlobal::ShowPopUpForm(input, *this, rtxtContent);
            if (input.ReturnKey == ui::vbKeyReturn) ArgInsert(input.ReturnValue);
        } else if (choice == "<New Constant>") {
            auto child = childMake("frmConst");
            vb::CallByName(child, "ParentForm", vb::VbSet, {vb::Variant(self)});
            if (auto* paste = child->findControl("cmdOKAndPaste")) paste->Enabled(false);
            vb::CallByName(child, "init", vb::VbMethod, {vb::Variant(type)});
            if (auto* txt = dynamic_cast<ui::TextBox*>(child->findControl("txtName")); txt && !name.empty())
                txt->Text(name);
            if (auto* txt = dynamic_cast<ui::TextBox*>(child->findControl("txtValue"))) txt->Text(value);
            child->Show(style);
        } else if (choice == "<New Variable>") {
            m_defaultValue = value;
            auto child = childMake("frmVar");
            vb::CallByName(child, "ParentForm", vb::VbSet, {vb::Variant(self)});
            vb::CallByName(child, "init", vb::VbMethod, {vb::Variant(type)});
            if (auto* txt = dynamic_cast<ui::TextBox*>(child->findControl("txtName")); txt && !name.empty())
                txt->Text(name);
            child->Show(style);
        } else if (choice == "<Object Name>") {
            auto child = childMake("frmObjectName");
            vb::CallByName(child, "ParentForm", vb::VbSet, {vb::Variant(self)});
            if (auto* constant = child->findControl("cmdConstant")) constant->Enabled(false);
            child->Show(style);
        } else {
            ArgInsert(choice);
        }
    });
    m_skip = true;
    if (!basGlobal::globals().gTestMode) m_child = false;
}

void frmFragments::ArgInsert(const std::string& vstrVar, const std::string& vType, bool vfUseQuotes) {
    vb::ResumeNext next;
    std::string insert = vstrVar;
    if (vType == "String" && vfUseQuotes) next([&] { insert = basGlobal::LiteralFormat(vstrVar, "String"); });
    const std::string field = vb::toCp1252(rtxtContent.SelText());
    // Nothing selected (a modeless child calling back late): there is no field
    // to fill, and searching for "" would never end.
    if (field.empty()) return;
    const std::string insertCp = vb::toCp1252(insert);
    long caret = rtxtContent.SelStart();
    const long delta = static_cast<long>(insertCp.size()) - static_cast<long>(field.size());
    next([&] {
        std::string text = boxText(rtxtContent);
        long from = 1;
        while (true) {
            const long at = vb::InStr(from, text, field, vb::vbTextCompare);
            if (at <= 0) break;
            // The same text inside a string literal is the literal's, no field.
            if (vb::lex::insideLiteral(text, static_cast<std::size_t>(at - 1))) {
                from = at + static_cast<long>(field.size());
                continue;
            }
            if (at - 1 < caret) caret += delta;
            rtxtContent.SelStart(at - 1);
            rtxtContent.SelLength(static_cast<long>(field.size()));
            rtxtContent.SelColor(Colorize::kBlack);
            rtxtContent.SelText(insert);
            rtxtContent.SelLength(0);
            text = boxText(rtxtContent);
            from = at + static_cast<long>(insertCp.size());
        }
    });
    long lineLength = 0;
    next([&] {
        if (m_defaultValue.empty()) return;
        const std::string line = insert + " = " + m_defaultValue + "\r\n";
        rtxtContent.SelStart(0);
        rtxtContent.SelLength(0);
        rtxtContent.SelColor(Colorize::kBlack);
        rtxtContent.SelText(line);
        lineLength = static_cast<long>(vb::toCp1252(line).size());
    });
    next([&] {
        // The caret stood at the field's start (shifted by earlier fills); it
        // goes after the inserted text.
        rtxtContent.SelStart(caret + static_cast<long>(insertCp.size()) + lineLength);
        rtxtContent.SelLength(0);
    });
}

// The new name goes in under itself: the name checks of the next child look
// names up by key, and a record without one would let it declare the name
// again.
void frmFragments::AddNewVar(const std::shared_ptr<clsVariable>& robjVar, bool vblnModuleLevel) {
    vb::trapSilent([&] {
        auto& list = vblnModuleLevel ? ModuleVars : ProcVars;
        if (list && robjVar) addSkippingDuplicate(*list, robjVar, robjVar->Name());
    });
}

void frmFragments::AddNewConst(const std::shared_ptr<clsConstant>& robjConst, bool vblnModuleLevel) {
    vb::trapSilent([&] {
        auto& list = vblnModuleLevel ? ModuleConsts : ProcConsts;
        if (list && robjConst) addSkippingDuplicate(*list, robjConst, robjConst->Name());
    });
}

void frmFragments::NextWordBounds(long& start, long& end, bool backward, bool& found) {
    start = 0;
    end = 0;
    found = false;
    vb::trapReport("frmFragments.NextWordBounds", reportAs("NextWordBounds"), [&] {
        const std::string text = boxText(rtxtContent);
        const long caret = rtxtContent.SelStart();
        const long n = static_cast<long>(text.size());
        if (backward) {
            if (caret <= 0) return;
            const auto close = text.rfind('}', static_cast<size_t>(caret - 1));
            if (close == std::string::npos) return;
            const auto open = text.rfind('{', close);
            if (open == std::string::npos) return;
            end = static_cast<long>(close);
            start = static_cast<long>(open) + 1;
            found = true;
        } else {
            if (n - caret < 2) return;
            const auto open = text.find('{', static_cast<size_t>(caret + rtxtContent.SelLength()));
            if (open == std::string::npos) return;
            start = static_cast<long>(open) + 1;
            const auto close = text.find('}', static_cast<size_t>(start));
            if (close == std::string::npos) return;
            end = static_cast<long>(close);
            found = true;
        }
    });
}

void frmFragments::ListTabMove(int keyCode, int shift) {
    vb::trapSilent([&] {
        m_selection = rtxtContent.SelLength() > 0;
        if (keyCode != ui::vbKeyTab) return;
        long start = 0, end = 0;
        bool found = false;
        if ((shift & ui::vbShiftMask) != 0) {
            NextWordBounds(start, end, true, found);
            if (!found) {
                m_list = true;
                vb::SendKeys("+{Tab}");
                return;
            }
        } else {
            NextWordBounds(start, end, false, found);
            if (!found) {
                vb::SendKeys("{Tab}");
                return;
            }
        }
        rtxtContent.SelStart(start);
        rtxtContent.SelLength(0);
    });
}

// ---------------------------------------------------------------- inserting

std::string frmFragments::fragmentNamed() {
    vb::Ptr<ui::ListItem> item = lvList.SelectedItem();
    return item ? "The fragment \"" + item->Text() + "\" (" + item->Key() + ")" : std::string("The fragment");
}

void frmFragments::cmdOK_Click() {
    vb::ResumeReporting step("frmFragments.cmdOK_Click", reportAs("cmdOK_Click"));
    std::string text;
    vb::Ref<vbide::CodePane> pane;
    vb::Ref<vbide::CodeModule> module;
    long line = 0;
    step(1, [&] { text = rtxtContent.Text(); });
    step(2, [&] {
        pane = basGlobal::notNothing(basGlobal::globals().gVBE->ActiveCodePane());
        long startColumn = 0, endLine = 0, endColumn = 0;
        pane->GetSelection(line, startColumn, endLine, endColumn);
        module = pane->CodeModule();
    });
    // No code window to insert into (reported above): the dialog stays open.
    if (!module) return;
    // A fragment that would make the module hold more lines than VBA holds
    // goes in nowhere: said before anything else is read of it.
    if (const std::string why = basGlobal::ModuleLinesRefusal(
            module->Parent()->Name(), static_cast<std::size_t>(module->CountOfLines()), modelText::lineCount(text));
        !why.empty()) {
        vb::MsgBox(why + vb::vbCrLf + "Nothing was written.", vb::vbExclamation | vb::vbOKOnly, Caption());
        return;
    }
    // The part that goes at the caret follows the placement rule: into the
    // procedure the caret names (Form_Load), not into its declaration or End
    // line nor before a Select Case's first Case. Outside every procedure
    // only module text goes in: declarations where module-level declarations
    // go, procedures (or comments) as lines at the caret; statements are
    // refused there, as they are by every command that writes one. A
    // fragment of declarations VBA takes only above the procedures (a
    // Private variable, a Declare in #If branches) goes where module-level
    // declarations go from inside a procedure too; one that holds such a
    // statement beside code for the body, or a label the procedure has, is
    // refused in words.
    bool inProcedure = m_scanProc != nullptr;
    std::optional<StatementPlace> place;
    CodeTextKind outsideKind = CodeTextKind::Nothing;
    bool refused = false;
    step(3, [&] {
        if (inProcedure && !basGlobal::FragmentModuleOnlyStatement(text).empty() &&
            basGlobal::FragmentTextKind(text) == CodeTextKind::Declarations)
            inProcedure = false;
        if (inProcedure) {
            if (const std::string why = basGlobal::FragmentInProcedureRefusal(text, *m_scanProc, fragmentNamed());
                !why.empty()) {
                vb::MsgBox(why, vb::vbExclamation | vb::vbOKOnly, Caption());
                refused = true;
                return;
            }
        }
        if (!inProcedure) {
            outsideKind = basGlobal::FragmentTextKind(text);
            if (outsideKind == CodeTextKind::Statements)
                refused = statementPlaceRefused(statementPlaceRefusal(PlaceRefusal::OutsideProcedure), "A fragment",
                                                "press Insert again");
            return;
        }
        if (!basGlobal::FragmentHasCaretPart(text)) return;
        place = basGlobal::FragmentPlaceAtCaret(text);
        refused = statementPlaceRefused(*place, "A fragment", "press Insert again");
    });
    // A handler's call of the error-handling procedure must reach it from
    // this module and procedure.
    step(3, [&] {
        std::vector<NameList> local;
        if (m_scanProc) local.emplace_back(m_scanProc->ProcVars);
        refused = refused || basGlobal::ErrorHandleCallRefused(text, module->Parent()->Name(), local);
    });
    // Refused: the window stays open with its text.
    if (refused) return;
    // A field left in braces (one nothing here fills, an include not read)
    // would go into the code as it stands: said, and the window stays open
    // with its text. Outside a procedure no field is declared: each must be
    // filled first.
    {
        std::string why;
        std::string field = basGlobal::FragmentFieldLeft(text, why);
        if (field.empty() && !inProcedure) {
            field = basGlobal::TemplateFieldLeft(text, why);
            if (!field.empty()) why = "outside a procedure no variable is declared for a field: fill it first";
        }
        if (!field.empty()) {
            vb::MsgBox(basGlobal::TextUnusableMessage(fragmentNamed(), basGlobal::FieldLeftRefusal(field, why)),
                       vb::vbExclamation | vb::vbOKOnly, Caption());
            return;
        }
    }
    // Declarations go where every module-level declaration goes: on a free
    // line of the declarations section, below the Option statements, or
    // after the section (VarConstCodeAdd), without an indent.
    const bool declarations = !inProcedure && outsideKind == CodeTextKind::Declarations;
    std::string caretLine;
    step(4, [&] {
        if (line <= module->CountOfLines()) caretLine = module->Lines(line, 1);
        if (declarations) return;
        const std::string trimmed = basGlobal::StrTrimToken(text, "\r\n", 1);
        if (trimmed.find("\r\n") == std::string::npos && !vb::Trim(caretLine).empty()) return;
        // Lines beside a statement line up with it.
        const bool besideStatement =
            inProcedure && place && (place->where == PlaceWhere::Above || place->where == PlaceWhere::Below);
        basGlobal::IndentAddToFragment(text, besideStatement ? static_cast<short>(vb::Len(place->indent)) : -1);
    });
    // A fragment written into the caret line may make it longer than VBA
    // takes: then it goes out again and the window stays open with its text.
    basGlobal::CodeLinesGuard guard(module);
    step(5, [&] {
        if (module->CountOfLines() < line && caretLine.empty()) module->InsertLines(line, "");
    });
    bool handlerReady = true;
    step(6, [&] {
        // The preview filled the error-handling procedure's name only: its
        // module comes in now that code calling it is written (where it
        // cannot, that was said and no call goes in).
        handlerReady = basGlobal::ErrorHandleModuleEnsureFor(text);
        if (!handlerReady) return;
        if (inProcedure) {
            basGlobal::FragmentToProcedureAdd(text, m_scanProc);
        } else if (declarations) {
            basGlobal::FragmentDeclarationsAdd(text);
        } else if (outsideKind == CodeTextKind::Procedures && line <= module->CountOfDeclarationLines()) {
            // A procedure stands below every declaration (and the Option
            // statements): from the declarations section it goes after it.
            module->InsertLines(module->CountOfDeclarationLines() + 1, text);
        } else if (caretLine.empty()) {
            module->ReplaceLine(line, text);
        } else {
            module->InsertLines(line, text);
        }
    });
    if (!guard.check() || !handlerReady) return;
    step(7, [&] { ui::Unload(*this); });
    step(8, [&] {
        long first = 1;
        basGlobal::SetCursor(first, false);
    });
}

}  // namespace quorvix
