#pragma once
// docCodeExplorer: the document of the "Code Explorer" tool window. It shows
// every open project of the editor as a tree: the project, a folder per kind
// of component, the components, and below each component its code items (the
// declarations section and each procedure), read only when the component is
// expanded. The editor tells an add-in nothing about added, removed or renamed
// projects and components, so a 100 ms timer compares the editor with the
// project cache and changes the tree one project or component a tick, and it
// follows the caret to the item under it.
//
// Node keys join their parts with "..": "Proj(C:\Data\Book1.xls)..Module1..Sub1".
// A project is known by its name and file name ("Name()" while unsaved); a
// component by its project's key and its name. Keys are compared without
// regard to case, as the editor names things.
//
// The connection and the timer form reach the document by member name
// (Initialize, Initialized, OnceOpened, VBComponentGet, VBProjectAdd ...). The
// pop-up menu "CodeExplorerPopUp" is a temporary bar of the editor, made with
// the document; a bar of that name left over from an earlier connection is
// deleted and made again, so that its items are ours and hooked.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/CommonControls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Nothing.h"
#include "platform/vbide/Window.h"

namespace office {
class CommandBar;
class CommandBarControl;
class CommandBarEvents;
}  // namespace office
namespace vbide {
class VBProject;
class VBComponent;
class CodePane;
}  // namespace vbide

namespace quorvix {

// The procedure name and kind a code item's text stands for: "Total (Property
// Get)" is Total of kind vbext_pk_Get, a text without such a suffix a Sub or
// Function; the declarations item "(Declaration)" is "" (procSpan's name for
// the declarations section).
std::pair<std::string, long> explorerItemProc(const std::string& text);

// A project as it was last put into the tree.
struct clsProject {
    std::string Name;                          // the project key
    vb::Collection<std::string> VBComponents;  // component names, each under itself
};

class docCodeExplorer : public ui::Form, public vbide::ToolWindowDocument {
public:
    docCodeExplorer();
    ~docCodeExplorer() override;

    ui::ImageList& ilIcons = add<ui::ImageList>("ilIcons");
    ui::Toolbar& tbView = add<ui::Toolbar>("tbView", [](ui::Toolbar& c) {
        c.Left(0);
        c.Top(0);
        c.Width(3600);
        c.Height(360);
    });
    ui::TreeView& tvProject = add<ui::TreeView>("tvProject", [](ui::TreeView& c) {
        c.Left(30);
        c.Top(390);
        c.Width(3495);
        c.Height(3555);
        c.LabelEdit(ui::tvwManual);
        c.PathSeparator("/");
    });
    ui::Timer& timer1 = add<ui::Timer>("timer1", [](ui::Timer& t) { t.Interval(0); });

    // ---- members the shell calls by name ----------------------------------------
    void Initialize(bool fForce = false);
    bool Initialized() const { return IsInitialized; }
    bool OnceOpened() const { return ShowCount >= 1; }
    // The component of a component's, folder's or item's key; null when none.
    vb::Ref<vbide::VBComponent> VBComponentGet(const std::string& key) const;
    void VBProjectAdd(const std::shared_ptr<vbide::VBProject>& project);
    void VBProjectRemove(const std::string& projectKey);
    void VBComponentAdd(const std::shared_ptr<vbide::VBComponent>& component);
    void VBComponentRemove(const std::string& projectKey, const std::string& componentName);

    void UserDocument_Show() override;
    void UserDocument_Hide() override;
    void UserDocument_Resize() override;

    // The click sources of the pop-up menu's items, by the handler's name
    // without "_Click" ("mnuhViewCode"); the five the menu does not offer in
    // VBA stay empty.
    std::map<std::string, std::shared_ptr<office::CommandBarEvents>> mnuh;
    std::shared_ptr<office::CommandBar> PopupBar;

    // ---- the tick and the commands (public for the tests and vbehost) ----------
    void timer1_Timer();
    void PopupMenuStateSet(ui::Node& node);
    // Runs the command of a pop-up item by its handler's name ("mnuhRemove").
    void commandRun(const std::string& handler);

    // Ours: the key of a project, the text of its node, and whether it is one
    // the explorer leaves out (locked, or a temporary ".tmp" project).
    static std::string ProjectKey(const vbide::VBProject& project);
    static std::string ProjectText(const vbide::VBProject& project);
    static bool ProjectIsShown(const vbide::VBProject& project);
    // The cache as the tests see it.
    const vb::Collection<std::shared_ptr<clsProject>>* projectCache() const { return ProjectCache.get(); }

private:
    void UserDocument_Initialize();
    bool ProjectsChanged() const;
    void ProjectToTreeView(ui::Node& projectNode, const std::shared_ptr<vbide::VBProject>& project);
    void NodeVBComponentAdd(const std::shared_ptr<vbide::VBProject>& project,
                            const std::shared_ptr<vbide::VBComponent>& component);
    void ComponentNodeAdd(ui::Node& projectNode, const std::string& folderKey, const std::string& folderText,
                          const std::string& componentKey, const std::shared_ptr<vbide::VBComponent>& component,
                          std::string pictureKey);
    void FoldersSort(const std::shared_ptr<vbide::VBProject>& project);
    void CodeItemsFill(ui::Node& componentNode);
    vb::Ref<vbide::VBProject> VBProjectGet(const std::string& key) const;
    std::string HostFolderText() const;

    void ProjectsSync();
    void ComponentsSync(vb::Ref<vbide::VBProject> project);
    bool CodeWindowActiveGet() const;
    void CursorNodeSelect();
    void CodeItemsRefresh(const std::shared_ptr<vbide::VBComponent>& component, ui::Node& componentNode);

    void PopupMenuCreate();
    void PopupMenuHook();
    void tvProject_Expand(ui::Node& node);
    void tvProject_MouseDown(int button);
    void tvProject_Click();
    void tvProject_DblClick();
    void tvProject_NodeClick(ui::Node& node);
    void tbView_ButtonClick(ui::Button& button);
    void NodeCodeShow(ui::Node& node, bool focus);
    void ComponentInsert(long controlId);
    void CodeItemRemove(ui::Node& node);
    void BuilderAdd(const char* builder, const char* source, bool toEndOfModule, bool openNode);
    void ClassModuleAdd();
    void ViewObject();
    void PropertiesShow();
    void ImportRun();
    void ExportRun();
    void RemoveRun();
    void PrintRun();
    void Convert2HTMLRun();
    void editorControlRun(const std::string& bar, const std::string& menu, const std::string& caption);
    vb::Ptr<ui::Node> nodeByKey(const std::string& key) const;
    void timerSet(long interval);

    std::unique_ptr<vb::Collection<std::shared_ptr<clsProject>>> ProjectCache;
    bool IsInitialized = false;
    long ShowCount = 0;
    bool RightButtonDown = false;
    bool PrintPending = false;
    // The items of the pop-up menu in table order (1 to 16).
    std::vector<std::shared_ptr<office::CommandBarControl>> m_items;
    std::vector<std::pair<std::shared_ptr<office::CommandBarEvents>, int>> m_hooks;
    bool m_loaded = false;
};

}  // namespace quorvix
