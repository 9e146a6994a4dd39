#include "src/windows/docCodeExplorer.h"
#include "src/base/basGlobal_lists.h"

#include <unordered_set>

#include "platform/core/ScopeGuard.h"
#include "platform/office/CommandBarEvents.h"
#include "platform/office/CommandBars.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Like.h"
#include "platform/vb/Picture.h"
#include "platform/vb/PropertyMembers.h"
#include "platform/vb/Resources.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/Events.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/WindowManager.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/commands/basCommands.h"
#include "src/model/ProcSpan.h"
#include "src/windows/Convert2HTML.h"

namespace quorvix {

namespace {

constexpr long kExplorerTick = 100;
constexpr const char* kExplorerPopupName = "CodeExplorerPopUp";
constexpr const char* kExplorerDeclaration = "(Declaration)";

// The pictures of the image list, in their order.
const char* const kExplorerIconKeys[] = {
    "FolderClosed", "FolderOpen", "Project", "Class Modules",  "Designers",     "Forms",
    "MDIChildForm", "MDIForm",    "Modules", "Property Pages", "User Controls", "User Documents",
    "CodeItem",     "Code",       "Object",  "Worksheet",      "Workbook",      "Chart",
    "WordDocument", "ReportLite", "Report",  "Procedure",      "Property",      "Add Procedure",
    "Add Property", "HTML"};

// The button faces of the add-in that stand for some of the pictures.
long explorerIconFace(const std::string& key) {
    if (key == "Code") return 3002;
    if (key == "Object") return 3001;
    if (key == "Add Procedure") return 101;
    if (key == "Add Property") return 105;
    if (key == "Class Modules") return 104;
    return 0;
}

// One pop-up item: the caption's resource, where it goes, its picture, and
// the handler its click runs ("" for the sub-menu).
struct ExplorerMenuItem {
    int captionId;
    long type;
    bool inInsert;
    bool beginGroup;
    int bitmapId;
    long faceId;
    const char* handler;
};

const ExplorerMenuItem kExplorerMenu[] = {
    {3001, office::msoControlButton, false, false, 3001, 0, "mnuhViewObject"},
    {3002, office::msoControlButton, false, false, 3002, 0, "mnuhViewCode"},
    {3006, office::msoControlButton, false, true, 3006, 0, "mnuhProperties"},
    {3009, office::msoControlPopup, false, true, 0, 0, ""},
    {3004, office::msoControlButton, false, false, 0, 0, "mnuhImport"},
    {3005, office::msoControlButton, false, false, 0, 0, "mnuhExport"},
    {3003, office::msoControlButton, false, false, 0, 0, "mnuhRemove"},
    {3007, office::msoControlButton, false, true, 3007, 0, "mnuhPrint"},
    {3008, office::msoControlButton, false, true, 0, 0, "mnuhHide"},
    {3023, office::msoControlButton, false, true, 0, 0, "mnuhConvert2HTML"},
    {3020, office::msoControlButton, true, false, 0, 0, "mnuhAddProperty"},
    {3021, office::msoControlButton, true, false, 0, 0, "mnuhAddProcedure"},
    {3022, office::msoControlButton, true, false, 0, 0, "mnuhAddConstant"},
    {3012, office::msoControlButton, true, true, 0, 3039, "mnuhAddModule"},
    {3013, office::msoControlButton, true, false, 104, 0, "mnuhAddClassModule"},
    {3017, office::msoControlButton, true, false, 0, 512, "mnuhAddUserForm"},
};

// A key split into its project key, component name and item text. The
// project key itself may hold ".." (a file name such as "My..Book.xls"), so
// it is found by matching the keys of the open projects, not by splitting.
struct ExplorerKeyParts {
    vb::Ref<vbide::VBProject> project;
    std::string projectKey;
    std::vector<std::string> rest;  // the parts after the project key
};

ExplorerKeyParts explorerKeySplit(const std::shared_ptr<vbide::VBE>& vbe, const std::string& key) {
    ExplorerKeyParts parts;
    if (!vbe) return parts;
    for (const auto& p : *vbe->VBProjects()) {
        const std::string pk = docCodeExplorer::ProjectKey(*p);
        if (pk.size() <= parts.projectKey.size() || key.size() < pk.size()) continue;
        if (!vb::textEquals(key.substr(0, pk.size()), pk)) continue;
        if (key.size() != pk.size() && key.compare(pk.size(), 2, "..") != 0) continue;
        parts.project = p;
        parts.projectKey = pk;
    }
    if (!parts.project) return parts;
    std::string rest = key.size() > parts.projectKey.size() ? key.substr(parts.projectKey.size() + 2) : "";
    if (key.size() == parts.projectKey.size()) return parts;
    // A component's name holds no full stop, so the next ".." ends it; the
    // item text is the remainder.
    auto at = rest.find("..");
    parts.rest.push_back(rest.substr(0, at));
    if (at != std::string::npos) parts.rest.push_back(rest.substr(at + 2));
    return parts;
}

std::string explorerItemText(const std::string& name, long kind) {
    if (name.empty()) return kExplorerDeclaration;
    switch (kind) {
        case vbide::vbext_pk_Let:
            return name + " (Property Let)";
        case vbide::vbext_pk_Set:
            return name + " (Property Set)";
        case vbide::vbext_pk_Get:
            return name + " (Property Get)";
        default:
            return name;
    }
}

}  // namespace

std::pair<std::string, long> explorerItemProc(const std::string& text) {
    if (text == kExplorerDeclaration) return {std::string(), vbide::vbext_pk_Proc};
    struct Suffix {
        const char* text;
        long kind;
    };
    for (Suffix s : {Suffix{" (Property Get)", vbide::vbext_pk_Get}, Suffix{" (Property Let)", vbide::vbext_pk_Let},
                     Suffix{" (Property Set)", vbide::vbext_pk_Set}}) {
        std::string suffix = s.text;
        if (text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0)
            return {text.substr(0, text.size() - suffix.size()), s.kind};
    }
    return {text, vbide::vbext_pk_Proc};
}

namespace {

// The item texts of a module: one per run of lines of one procedure and kind,
// the declarations section as "(Declaration)".
std::vector<std::string> explorerCodeItemsGet(const vbide::VBComponent& component) {
    std::vector<std::string> texts;
    std::unordered_set<std::string, vb::TextHash, vb::TextEqual> seen;
    try {
        auto module = component.CodeModule();
        const long count = module->CountOfLines();
        std::string lastName;
        long lastKind = 0;
        bool first = true;
        for (long line = 1; line <= count; ++line) {
            long kind = 0;
            std::string name = module->ProcOfLine(line, kind);
            if (name.empty()) {
                name = kExplorerDeclaration;
                kind = 0;
            }
            if (!first && name == lastName && kind == lastKind) continue;
            first = false;
            lastName = name;
            lastKind = kind;
            std::string text = name == kExplorerDeclaration ? name : explorerItemText(name, kind);
            // The list is keyed by its texts. A text comes back when one
            // procedure is written in each branch of an #If (for 64 and for 32
            // bits): it is listed once and the walk goes on, so that the
            // procedures below it are listed too.
            if (!seen.insert(text).second) continue;
            texts.push_back(std::move(text));
        }
    } catch (const vb::Error&) {
    }
    return texts;
}

std::string explorerTag(const ui::Node& node) {
    return node.Tag().isEmpty() ? std::string() : vb::CStr(node.Tag());
}

}  // namespace

docCodeExplorer::docCodeExplorer() : ui::Form("docCodeExplorer") {
    designForm([this] { Caption("Code Explorer"); });
    Load.connect([this] { UserDocument_Initialize(); });
    timer1.Timer.connect([this] { timer1_Timer(); });
    tvProject.Expand.connect([this](ui::Node& n) { tvProject_Expand(n); });
    tvProject.NodeClick.connect([this](ui::Node& n) { tvProject_NodeClick(n); });
    tvProject.MouseDown.connect([this](int button, int, double x, double y) {
        tvProject_MouseDown(button);
        // A right-click acts on the node under the mouse: the commands and the
        // captions of the menu follow that node, not the one selected before.
        if (button == ui::vbRightButton) {
            if (auto hit = tvProject.HitTest(x, y); hit && hit != tvProject.SelectedItem()) {
                tvProject.SelectedItem(hit);
                tvProject_NodeClick(*hit);
            }
        }
    });
    tvProject.Click.connect([this] { tvProject_Click(); });
    tvProject.DblClick.connect([this] { tvProject_DblClick(); });
    tbView.ButtonClick.connect([this](ui::Button& b) { tbView_ButtonClick(b); });
    Click.connect([this] { RightButtonDown = false; });
    MouseDown.connect([this](int, int, double, double) { RightButtonDown = false; });

    auto method = [this](const char* name, int minArgs, int maxArgs, auto fn) {
        RegisterMember(name, vb::VbMethod, fn, minArgs, maxArgs);
    };
    method("Initialize", 0, 1, [this](std::vector<vb::Variant>& args) {
        Initialize(args.empty() || vb::IsMissing(args[0]) ? false : vb::CBool(args[0]));
        return vb::Variant();
    });
    vb::registerGet(*this, "Initialized", [this] { return Initialized(); });
    vb::registerGet(*this, "OnceOpened", [this] { return OnceOpened(); });
    method("VBComponentGet", 1, 1, [this](std::vector<vb::Variant>& args) {
        auto c = VBComponentGet(vb::CStr(args[0]));
        return vb::Variant(c);
    });
    method("VBProjectAdd", 1, 1, [this](std::vector<vb::Variant>& args) {
        VBProjectAdd(std::dynamic_pointer_cast<vbide::VBProject>(args[0].object()));
        return vb::Variant();
    });
    method("VBProjectRemove", 1, 1, [this](std::vector<vb::Variant>& args) {
        VBProjectRemove(vb::CStr(args[0]));
        return vb::Variant();
    });
    method("VBComponentAdd", 1, 1, [this](std::vector<vb::Variant>& args) {
        VBComponentAdd(std::dynamic_pointer_cast<vbide::VBComponent>(args[0].object()));
        return vb::Variant();
    });
    method("VBComponentRemove", 2, 2, [this](std::vector<vb::Variant>& args) {
        VBComponentRemove(vb::CStr(args[0]), vb::CStr(args[1]));
        return vb::Variant();
    });
}

docCodeExplorer::~docCodeExplorer() {
    for (auto& [events, id] : m_hooks)
        if (events) events->Click.disconnect(id);
}

// ---- creation and layout ---------------------------------------------------------

void docCodeExplorer::UserDocument_Initialize() {
    if (m_loaded) return;
    m_loaded = true;
    vb::ResumeNext skip;
    skip([&] {
        for (const char* key : kExplorerIconKeys) {
            vb::PicturePtr picture;
            if (long face = explorerIconFace(key)) {
                vb::trapSilent([&] { picture = vb::LoadResPicture(face, vb::vbResBitmap); });
            }
            if (!picture)
                picture = std::make_shared<vb::StdPicture>(vb::vbPicTypeBitmap, 16, 16,
                                                           std::vector<uint32_t>(256, 0xFFC0C0C0u));
            ilIcons.ListImages().Add({}, key, picture);
        }
    });
    skip([&] { ilIcons.MaskColor(0xC0C0C0); });
    skip([&] {
        tbView.ImageList(&ilIcons);
        struct Btn {
            const char* key;
            const char* tip;
            const char* picture;
        };
        for (Btn b : {Btn{"View Code", "View Code", "Code"}, Btn{"View Object", "View Object", "Object"},
                      Btn{"Add Procedure", "Add Procedure", "Add Procedure"},
                      Btn{"Add Property", "Add Property", "Add Property"}, Btn{"HTML", "Convert to HTML", "HTML"}}) {
            auto& button = tbView.Buttons().Add({}, b.key, "", ui::tbrDefault, b.picture);
            button.ToolTipText(b.tip);
            button.Enabled(false);
        }
    });
    skip([&] { tvProject.ImageList(&ilIcons); });
    PopupMenuCreate();
    UserDocument_Resize();
}

void docCodeExplorer::UserDocument_Resize() {
    if (!isLoaded()) ui::Load(*this);
    vb::trapSilent([&] {
        if (!hostWindow()) return;
        const double width = vbide::ToolWindowDocument::ScaleWidth() - 2 * tvProject.Left();
        const double height = vbide::ToolWindowDocument::ScaleHeight() - tvProject.Top();
        if (width > 0) tvProject.Width(width);
        if (height > 0) tvProject.Height(height);
    });
}

void docCodeExplorer::UserDocument_Show() {
    if (!isLoaded()) ui::Load(*this);
    if (IsInitialized) timerSet(kExplorerTick);
    ++ShowCount;
}

void docCodeExplorer::UserDocument_Hide() {
    if (!isLoaded()) ui::Load(*this);
    timerSet(0);
}

void docCodeExplorer::timerSet(long interval) {
    timer1.Interval(interval);
}

// ---- the tree ------------------------------------------------------------------------

std::string docCodeExplorer::ProjectKey(const vbide::VBProject& project) {
    std::string file;
    vb::trapSilent([&] { file = project.FileName(); });
    return project.Name() + "(" + file + ")";
}

std::string docCodeExplorer::ProjectText(const vbide::VBProject& project) {
    std::string file;
    vb::trapSilent([&] { file = project.FileName(); });
    if (file.empty()) return project.Name();
    auto slash = file.rfind('\\');
    return project.Name() + " (" + (slash == std::string::npos ? file : file.substr(slash + 1)) + ")";
}

bool docCodeExplorer::ProjectIsShown(const vbide::VBProject& project) {
    if (project.Protection() == vbide::vbext_pp_locked) return false;
    std::string file;
    vb::trapSilent([&] { file = project.FileName(); });
    return !(file.size() >= 4 && vb::textEquals(file.substr(file.size() - 4), ".tmp"));
}

vb::Ptr<ui::Node> docCodeExplorer::nodeByKey(const std::string& key) const {
    return const_cast<ui::TreeView&>(tvProject).Nodes().find(key);
}

void docCodeExplorer::Initialize(bool fForce) {
    if (!isLoaded()) ui::Load(*this);
    auto& g = basGlobal::globals();
    if (!g.gVBE || g.gVBE->VBProjects()->Count() == 0) return;
    if (!fForce && IsInitialized) return;
    if (!ProjectsChanged()) return;

    // The polling timer must not tick into a half-built tree.
    std::function<void()> resume;
    if (auto& hold = g.pollingHold) resume = hold();
    const int pointer = ui::Screen().MousePointer();
    platform::ScopeGuard restored([&] {
        ui::Screen().MousePointer(pointer);
        if (resume) resume();
    });
    ui::Screen().MousePointer(ui::vbHourglass);
    vb::trapReport("docCodeExplorer.Initialize", basErrHandler::reporter(), [&] {
        ProjectCache = std::make_unique<vb::Collection<std::shared_ptr<clsProject>>>();
        tvProject.Nodes().Clear();
        tvProject.Indentation(ui::Screen().TwipsPerPixelX() / 19);
        tvProject.ImageList(&ilIcons);
        for (const auto& project : *g.gVBE->VBProjects()) {
            if (!ProjectIsShown(*project)) continue;
            // A project whose node cannot be made (two unsaved projects of one
            // name share a key) is left out; the others are shown.
            vb::Ptr<ui::Node> node = nullptr;
            vb::trapSilent([&] {
                node = &tvProject.Nodes().Add({}, ui::tvwLast, ProjectKey(*project), ProjectText(*project), "Project");
            });
            if (!node) continue;
            node->Tag(vb::Variant("Project"));
            node->Bold(true);
            ProjectToTreeView(*node, project);
            node->Expanded(true);
        }
        IsInitialized = true;
        timerSet(kExplorerTick);
    });
}

bool docCodeExplorer::ProjectsChanged() const {
    if (!ProjectCache) return true;
    bool changed = false;
    vb::trapSilent([&] {
        auto& g = basGlobal::globals();
        std::unordered_set<std::string, vb::TextHash, vb::TextEqual> openKeys;
        long shown = 0;
        for (const auto& p : *g.gVBE->VBProjects()) {
            openKeys.insert(ProjectKey(*p));
            if (!ProjectIsShown(*p)) continue;
            ++shown;
            if (!ProjectCache->contains(ProjectKey(*p))) changed = true;
        }
        if (shown != ProjectCache->Count()) changed = true;
        for (long i = 1; i <= ProjectCache->Count(); ++i)
            if (!openKeys.count(ProjectCache->Item(i)->Name)) changed = true;
    });
    return changed;
}

void docCodeExplorer::ProjectToTreeView(ui::Node&, const std::shared_ptr<vbide::VBProject>& project) {
    auto record = std::make_shared<clsProject>();
    record->Name = ProjectKey(*project);
    auto step = [&](const std::function<void()>& fn) {
        try {
            fn();
        } catch (const vb::Error& err) {
            if (err.Number() != 457) basErrHandler::ErrorReport(err, 0, "docCodeExplorer.ProjectToTreeView");
        }
    };
    for (const auto& component : *project->VBComponents()) {
        step([&] { NodeVBComponentAdd(project, component); });
        step([&] { record->VBComponents.Add(component->Name(), component->Name()); });
    }
    step([&] { ProjectCache->Add(record, record->Name); });
    step([&] { FoldersSort(project); });
}

std::string docCodeExplorer::HostFolderText() const {
    auto& g = basGlobal::globals();
    std::string host = g.gHostName;
    if (host.empty()) vb::trapSilent([&] { host = g.gVBE->ActiveVBProject()->References()->Item(2)->Name(); });
    return host == "Access" ? "Microsoft Access Class Objects" : "Microsoft " + host + " Objects";
}

void docCodeExplorer::NodeVBComponentAdd(const std::shared_ptr<vbide::VBProject>& project,
                                         const std::shared_ptr<vbide::VBComponent>& component) {
    vb::trapReport("docCodeExplorer.NodeVBComponentAdd", basErrHandler::reporter(), [&] {
        const std::string projectKey = ProjectKey(*project);
        vb::Ptr<ui::Node> projectNode = nodeByKey(projectKey);
        if (!projectNode) throw vb::Error(35601);
        const std::string name = component->Name();
        std::string folder, picture;
        switch (component->Type()) {
            case vbide::vbext_ct_StdModule:
                folder = picture = "Modules";
                break;
            case vbide::vbext_ct_ClassModule:
                folder = picture = "Class Modules";
                break;
            case vbide::vbext_ct_MSForm:
                folder = "MSForms";
                picture = "Object";
                break;
            case 5:
                folder = picture = "Forms";
                break;
            case 6:
                folder = "Forms";
                picture = "MDIForm";
                break;
            case 7:
                folder = picture = "Property Pages";
                break;
            case 8:
                folder = picture = "User Controls";
                break;
            case 9:
                folder = picture = "User Documents";
                break;
            case 11:
                folder = picture = "Designers";
                break;
            case vbide::vbext_ct_Document:
                folder = HostFolderText();
                picture = vb::Like(name, "Report_*") ? "Report"
                          : vb::Like(name, "Sheet*") ? "Worksheet"
                          : vb::Like(name, "Chart*") ? "Chart"
                          : name == "ThisWorkbook"   ? "Workbook"
                          : name == "ThisDocument"   ? "WordDocument"
                                                     : "Object";
                break;
            default:
                return;
        }
        ComponentNodeAdd(*projectNode, projectKey + ".." + folder, folder, projectKey + ".." + name, component,
                         picture);
    });
}

void docCodeExplorer::ComponentNodeAdd(ui::Node& projectNode, const std::string& folderKey,
                                       const std::string& folderText, const std::string& componentKey,
                                       const std::shared_ptr<vbide::VBComponent>& component, std::string pictureKey) {
    vb::trapSilent([&] {
        if (pictureKey.empty()) pictureKey = folderText;
        vb::Ptr<ui::Node> folder = nodeByKey(folderKey);
        if (!folder) {
            folder = &tvProject.Nodes().Add(projectNode, ui::tvwChild, folderKey, folderText, "FolderClosed");
            folder->ExpandedImage("FolderOpen");
            folder->Tag(vb::Variant("Folder"));
        }
        folder->Sorted(false);
        auto& node = tvProject.Nodes().Add(*folder, ui::tvwChild, componentKey, component->Name(), pictureKey);
        node.Tag(vb::Variant("CodeModule"));
        if (component->CodeModule()->CountOfLines() >= 1)
            tvProject.Nodes().Add(node, ui::tvwChild, componentKey + ".(Declaration)", kExplorerDeclaration,
                                  "CodeItem");
    });
}

void docCodeExplorer::FoldersSort(const std::shared_ptr<vbide::VBProject>& project) {
    vb::ResumeNext skip;
    vb::Ptr<ui::Node> projectNode = nodeByKey(ProjectKey(*project));
    if (!projectNode) return;
    for (vb::Ptr<ui::Node> child = projectNode->Child(); child; child = child->Next())
        skip([&] { child->Sorted(true); });
}

vb::Ref<vbide::VBProject> docCodeExplorer::VBProjectGet(const std::string& key) const {
    vb::Ref<vbide::VBProject> project;
    vb::trapSilent([&] { project = explorerKeySplit(basGlobal::globals().gVBE, key).project; });
    return project;
}

vb::Ref<vbide::VBComponent> docCodeExplorer::VBComponentGet(const std::string& key) const {
    vb::Ref<vbide::VBComponent> component;
    vb::trapSilent([&] {
        auto parts = explorerKeySplit(basGlobal::globals().gVBE, key);
        if (!parts.project || parts.rest.empty()) return;
        component = parts.project->VBComponents()->Item(parts.rest[0]);
    });
    return component;
}

void docCodeExplorer::tvProject_Expand(ui::Node& node) {
    if (explorerTag(node) == "CodeModule") CodeItemsFill(node);
}

void docCodeExplorer::CodeItemsFill(ui::Node& node) {
    vb::ResumeNext skip;
    vb::Ref<vbide::VBComponent> component;
    skip([&] { component = basGlobal::notNothing(VBProjectGet(node.Key()))->VBComponents()->Item(node.Text()); });
    skip([&] { node.Sorted(false); });
    skip([&] {
        while (vb::Ptr<ui::Node> child = node.Child()) tvProject.Nodes().Remove(child->Index());
    });
    if (component) {
        const std::string key = node.Key();
        for (const auto& text : explorerCodeItemsGet(*component)) {
            skip([&] {
                tvProject.Nodes()
                    .Add(node, ui::tvwChild, key + ".." + text, text, "CodeItem")
                    .Tag(vb::Variant("CodeItem"));
            });
        }
    }
    skip([&] { node.Sorted(true); });
}

// ---- keeping in step ---------------------------------------------------------------

void docCodeExplorer::timer1_Timer() {
    auto& g = basGlobal::globals();
    if (!g.gVBE) {
        timerSet(0);
        return;
    }
    vb::trapSilent([&] {
        // Only while the editor (or a window it owns) is in front.
        const win::HWND front = win::GetForegroundWindow();
        const win::HWND main = g.gVBE->MainWindow()->hWnd();
        if (main != front && main != win::GetParent(front)) return;
        if (IsInitialized) ProjectsSync();
        if (CodeWindowActiveGet()) CursorNodeSelect();
    });
}

void docCodeExplorer::ProjectsSync() {
    auto& g = basGlobal::globals();
    if (!ProjectCache) return;
    vb::ResumeNext skip;
    // The open projects and their keys, read once a tick.
    std::vector<std::shared_ptr<vbide::VBProject>> projects;
    std::unordered_set<std::string, vb::TextHash, vb::TextEqual> openKeys;
    skip([&] {
        for (const auto& p : *g.gVBE->VBProjects()) projects.push_back(p);
    });
    for (const auto& p : projects) skip([&] { openKeys.insert(ProjectKey(*p)); });
    // At most one project comes or goes a tick.
    for (long i = 1; i <= ProjectCache->Count(); ++i) {
        const std::string name = ProjectCache->Item(i)->Name;
        if (!openKeys.count(name)) {
            VBProjectRemove(name);
            return;
        }
    }
    for (const auto& project : projects) {
        bool shown = false;
        skip([&] { shown = ProjectIsShown(*project); });
        if (!shown) continue;
        if (!ProjectCache->contains(ProjectKey(*project))) {
            VBProjectAdd(project);
            return;
        }
        ComponentsSync(project);
    }
}

void docCodeExplorer::ComponentsSync(vb::Ref<vbide::VBProject> project) {
    vb::ResumeNext skip;
    if (!project) skip([&] { project = basGlobal::globals().gVBE->ActiveVBProject(); });
    if (!project || !ProjectIsShown(*project)) return;
    std::shared_ptr<clsProject> record;
    skip([&] { record = ProjectCache->Item(ProjectKey(*project)); });
    if (!record) return;
    auto components = project->VBComponents();
    for (const auto& component : *components) {
        if (!record->VBComponents.contains(component->Name())) {
            VBComponentAdd(component);
            return;
        }
    }
    for (long i = 1; i <= record->VBComponents.Count(); ++i) {
        const std::string name = record->VBComponents.Item(i);
        bool there = false;
        skip([&] { there = components->Item(name) != nullptr; });
        if (!there) {
            VBComponentRemove(ProjectKey(*project), name);
            return;
        }
    }
}

void docCodeExplorer::VBProjectAdd(const std::shared_ptr<vbide::VBProject>& project) {
    vb::trapSilent([&] {
        if (!project || !ProjectIsShown(*project)) return;
        tvProject.Sorted(false);
        auto& node = tvProject.Nodes().Add({}, ui::tvwLast, ProjectKey(*project), ProjectText(*project), "Project");
        node.Tag(vb::Variant("Project"));
        node.Bold(true);
        tvProject.Sorted(true);
        node.Expanded(true);
        auto record = std::make_shared<clsProject>();
        record->Name = ProjectKey(*project);
        for (const auto& component : *project->VBComponents()) {
            record->VBComponents.Add(component->Name(), component->Name());
            NodeVBComponentAdd(project, component);
        }
        if (!ProjectCache) ProjectCache = std::make_unique<vb::Collection<std::shared_ptr<clsProject>>>();
        ProjectCache->Add(record, record->Name);
    });
}

void docCodeExplorer::VBProjectRemove(const std::string& projectKey) {
    vb::trapSilent([&] {
        if (projectKey.empty()) return;
        if (tvProject.Nodes().Count() > 0) {
            if (vb::Ptr<ui::Node> node = nodeByKey(projectKey)) tvProject.Nodes().Remove(node->Index());
        }
        if (ProjectCache && ProjectCache->Count() > 0) ProjectCache->Remove(projectKey);
    });
}

void docCodeExplorer::VBComponentAdd(const std::shared_ptr<vbide::VBComponent>& component) {
    vb::trapSilent([&] {
        auto project = component->Collection()->Parent();
        if (!nodeByKey(ProjectKey(*project))) return;
        NodeVBComponentAdd(project, component);
        FoldersSort(project);
        ProjectCache->Item(ProjectKey(*project))->VBComponents.Add(component->Name(), component->Name());
    });
}

void docCodeExplorer::VBComponentRemove(const std::string& projectKey, const std::string& componentName) {
    vb::trapSilent([&] {
        if (vb::Ptr<ui::Node> node = nodeByKey(projectKey + ".." + componentName))
            tvProject.Nodes().Remove(node->Index());
        ProjectCache->Item(projectKey)->VBComponents.Remove(componentName);
    });
}

bool docCodeExplorer::CodeWindowActiveGet() const {
    bool active = false;
    vb::trapSilent([&] {
        auto& vbe = basGlobal::globals().gVBE;
        if (vbe->VBProjects()->Count() == 0) return;
        auto window = vbe->ActiveWindow();
        active = window && window->Type() == vbide::vbext_wt_CodeWindow;
    });
    return active;
}

void docCodeExplorer::CursorNodeSelect() {
    auto& g = basGlobal::globals();
    auto pane = g.gVBE->ActiveCodePane();
    if (!pane) return;
    auto module = pane->CodeModule();
    auto component = module->Parent();
    const std::string componentKey = ProjectKey(*component->Collection()->Parent()) + ".." + component->Name();
    vb::Ptr<ui::Node> selected = tvProject.SelectedItem();
    if (module->CountOfLines() == 0) {
        if (!selected || !vb::textEquals(selected->Key(), componentKey)) {
            if (vb::Ptr<ui::Node> node = nodeByKey(componentKey)) {
                node->Selected(true);
                node->EnsureVisible();
            }
        }
    } else {
        long startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
        pane->GetSelection(startLine, startColumn, endLine, endColumn);
        long kind = 0;
        const std::string name = module->ProcOfLine(endLine, kind);
        const std::string wanted = componentKey + ".." + explorerItemText(name, kind);
        if (!selected || !vb::textEquals(selected->Key(), wanted)) {
            // Looked up and filled without redrawing; redrawing comes back on
            // whatever fails on the way.
            const win::HWND tree = tvProject.hWnd();
            win::SendMessageA(tree, win::WM_SETREDRAW, 0, 0);
            platform::ScopeGuard redraw([&] { win::SendMessageA(tree, win::WM_SETREDRAW, 1, 0); });
            vb::ResumeNext skip;
            vb::Ptr<ui::Node> node = nodeByKey(wanted);
            if (node) {
                skip([&] {
                    // Opening the component node (when it is closed) reads its
                    // items again and so replaces the node: it is opened first
                    // and the node looked up afresh, so that the item is
                    // selected in this tick.
                    node->EnsureVisible();
                    node = nodeByKey(wanted);
                    if (!node) throw vb::Error(35601);
                    node->Selected(true);
                });
                skip([&] {
                    if (vb::Ptr<ui::Node> parent = node ? node->Parent() : nullptr)
                        CodeItemsRefresh(component, *parent);
                });
            } else {
                // The item shows at the next tick, once its module's items are there.
                skip([&] {
                    if (vb::Ptr<ui::Node> componentNode = nodeByKey(componentKey)) tvProject_Expand(*componentNode);
                });
            }
        }
    }
    if (vb::Ptr<ui::Node> now = tvProject.SelectedItem()) tvProject_NodeClick(*now);
}

void docCodeExplorer::CodeItemsRefresh(const std::shared_ptr<vbide::VBComponent>& component, ui::Node& node) {
    if (static_cast<int>(explorerCodeItemsGet(*component).size()) != node.Children()) tvProject_Expand(node);
}

// ---- the pop-up menu ---------------------------------------------------------------

void docCodeExplorer::PopupMenuCreate() {
    auto& g = basGlobal::globals();
    if (!g.gVBE || !g.menuCommandAdd) return;
    vb::ResumeNext skip;
    auto bars = g.gVBE->CommandBars();
    // A bar of this name left over from a connection that ended without
    // cleaning up holds items nobody listens to any more: it goes, and the
    // menu is made again with its items hooked.
    skip([&] { bars->Item(kExplorerPopupName)->Delete(); });
    PopupBar.reset();
    skip([&] { PopupBar = bars->Add(std::string(kExplorerPopupName), office::msoBarPopup, false, true); });
    if (!PopupBar) return;
    m_items.assign(std::size(kExplorerMenu), nullptr);
    auto addItem = [&](std::size_t i) {
        const auto& row = kExplorerMenu[i];
        skip([&] {
            m_items[i] = g.menuCommandAdd(PopupBar, row.captionId, row.type, row.beginGroup, row.bitmapId,
                                          row.inInsert ? m_items[3] : nullptr, "", false, row.faceId);
        });
    };
    for (std::size_t i = 0; i < 13; ++i) addItem(i);
    skip([&] { m_items[3]->Caption("I&nsert"); });
    for (std::size_t i = 13; i < std::size(kExplorerMenu); ++i) addItem(i);
    PopupMenuHook();
}

void docCodeExplorer::PopupMenuHook() {
    auto& g = basGlobal::globals();
    std::weak_ptr<vb::Object> weakSelf = shared_from_this();
    vb::ResumeNext skip;
    for (const char* unused :
         {"mnuhAddForm", "mnuhAddMDIForm", "mnuhAddUserControl", "mnuhAddPropertyPage", "mnuhAddUserDocument"})
        mnuh[unused] = nullptr;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const std::string handler = kExplorerMenu[i].handler;
        if (handler.empty() || !m_items[i]) continue;
        skip([&] {
            auto events = g.gVBE->Events()->CommandBarEvents(m_items[i]);
            int id = events->Click.connect([weakSelf, handler](std::shared_ptr<vb::Object>, bool&, bool&) {
                if (auto self = std::dynamic_pointer_cast<docCodeExplorer>(weakSelf.lock())) self->commandRun(handler);
            });
            m_hooks.emplace_back(events, id);
            mnuh[handler] = events;
        });
    }
}

void docCodeExplorer::PopupMenuStateSet(ui::Node& node) {
    vb::ResumeNext skip;
    auto item = [&](int n) -> office::CommandBarControl& {
        if (n < 1 || n > static_cast<int>(m_items.size()) || !m_items[n - 1]) throw vb::Error(91);
        return *m_items[n - 1];
    };
    skip([&] { item(1).Enabled(tbView.Buttons().Item("View Object").Enabled()); });
    skip([&] { item(2).Enabled(tbView.Buttons().Item("View Code").Enabled()); });
    const std::string tag = explorerTag(node);
    if (tag == "Project" || tag == "Folder") {
        skip([&] { item(3).Caption(basGlobal::notNothing(VBProjectGet(node.Key()))->Name() + " Prop&erties..."); });
        skip([&] { item(6).Enabled(false); });
        skip([&] { item(7).Caption("&Remove"); });
        skip([&] { item(7).Enabled(false); });
        skip([&] { item(10).Visible(false); });
    } else if (tag == "CodeModule" || tag == "CodeItem") {
        skip([&] { item(6).Enabled(true); });
        skip([&] { item(3).Caption(basGlobal::notNothing(VBComponentGet(node.Key()))->Name() + " Prop&erties"); });
        if (tag == "CodeModule") {
            skip([&] {
                item(7).Caption("&Remove " + basGlobal::notNothing(VBComponentGet(node.Key()))->Name() + "...");
            });
            skip([&] {
                item(7).Enabled(basGlobal::notNothing(VBComponentGet(node.Key()))->Type() != vbide::vbext_ct_Document);
            });
        } else {
            skip([&] { item(7).Caption("&Remove " + node.Text()); });
            skip([&] { item(7).Enabled(true); });
        }
        skip([&] { item(10).Visible(true); });
        skip([&] { item(10).Enabled(true); });
    }
    skip([&] { item(16).Visible(basGlobal::globals().gHostName != "Access"); });
}

void docCodeExplorer::tvProject_MouseDown(int button) {
    RightButtonDown = button == ui::vbRightButton;
}

void docCodeExplorer::tvProject_Click() {
    vb::Ptr<ui::Node> node = tvProject.SelectedItem();
    if (node && RightButtonDown) {
        PopupMenuStateSet(*node);
        vb::trapSilent([&] {
            if (PopupBar) PopupBar->ShowPopup();
        });
    }
    RightButtonDown = false;
}

void docCodeExplorer::tvProject_NodeClick(ui::Node& node) {
    vb::trapReport("docCodeExplorer.tvProject_NodeClick", basErrHandler::reporter(), [&] {
        auto& buttons = tbView.Buttons();
        const std::string tag = explorerTag(node);
        if (tag != "CodeItem" && tag != "CodeModule") {
            for (auto& b : buttons) b.Enabled(false);
            return;
        }
        vb::Ptr<ui::Node> folder = tag == "CodeModule" ? node.Parent()
                                   : node.Parent()     ? node.Parent()->Parent()
                                                       : nullptr;
        for (const char* key : {"View Code", "Add Procedure", "Add Property", "HTML"}) buttons.Item(key).Enabled(true);
        const std::string folderText = folder ? folder->Text() : "";
        buttons.Item("View Object").Enabled(folderText != "Modules" && folderText != "Class Modules");
    });
}

void docCodeExplorer::tbView_ButtonClick(ui::Button& button) {
    vb::trapSilent([&] {
        const std::string& key = button.Key();
        if (key == "View Code")
            commandRun("mnuhViewCode");
        else if (key == "View Object")
            commandRun("mnuhViewObject");
        else if (key == "Add Procedure")
            commandRun("mnuhAddProcedure");
        else if (key == "Add Property")
            commandRun("mnuhAddProperty");
        else if (key == "HTML")
            commandRun("mnuhConvert2HTML");
    });
}

void docCodeExplorer::commandRun(const std::string& handler) {
    // One check for every command but Hide: the selected node's project (the
    // active one without a node) must not be locked, its code could be
    // neither read nor written.
    if (handler != "mnuhHide") {
        vb::Ptr<ui::Node> node = tvProject.SelectedItem();
        if (basCommands::ProjectLockedSaid(node ? VBProjectGet(node->Key()) : nullptr)) return;
    }
    if (handler == "mnuhViewCode")
        tvProject_DblClick();
    else if (handler == "mnuhViewObject")
        ViewObject();
    else if (handler == "mnuhProperties")
        PropertiesShow();
    else if (handler == "mnuhImport")
        ImportRun();
    else if (handler == "mnuhExport")
        ExportRun();
    else if (handler == "mnuhRemove")
        RemoveRun();
    else if (handler == "mnuhPrint")
        PrintRun();
    else if (handler == "mnuhHide") {
        vb::trapSilent([&] { basGlobal::globals().gExplorerWindow->Visible(false); });
    } else if (handler == "mnuhConvert2HTML")
        Convert2HTMLRun();
    else if (handler == "mnuhAddProperty")
        BuilderAdd("frmProperty", "docCodeExplorer.PropertyAdd", true, false);
    else if (handler == "mnuhAddProcedure")
        BuilderAdd("frmProcedure", "docCodeExplorer.ProcedureAdd", true, false);
    else if (handler == "mnuhAddConstant")
        BuilderAdd("frmConst", "docCodeExplorer.ConstantAdd", false, true);
    else if (handler == "mnuhAddModule")
        ComponentInsert(office::editorId::InsertModule);
    else if (handler == "mnuhAddClassModule")
        ClassModuleAdd();
    else if (handler == "mnuhAddUserForm")
        ComponentInsert(office::editorId::InsertUserForm);
}

// ---- the commands ------------------------------------------------------------------

void docCodeExplorer::tvProject_DblClick() {
    timerSet(0);
    platform::ScopeGuard last([&] {
        timerSet(kExplorerTick);
        PrintPending = false;
    });
    vb::trapSilent([&] {
        vb::Ptr<ui::Node> node = tvProject.SelectedItem();
        if (!node) return;
        const std::string tag = explorerTag(*node);
        if (tag == "CodeItem") {
            NodeCodeShow(*node, true);
        } else if (tag == "CodeModule") {
            NodeCodeShow(*node, PrintPending);
        } else if (tag == "Project" || tag == "Folder") {
            auto& vbe = basGlobal::globals().gVBE;
            auto project = VBProjectGet(node->Key());
            if (project && vbe->ActiveVBProject() != project) vbe->ActiveVBProject(project);
        }
    });
}

void docCodeExplorer::NodeCodeShow(ui::Node& node, bool focus) {
    vb::trapSilent([&] {
        auto& vbe = basGlobal::globals().gVBE;
        auto component = VBComponentGet(node.Key());
        if (!component) return;
        auto pane = component->CodeModule()->CodePane();
        pane->Show();
        if (!focus) {
            vb::trapSilent([&] {
                auto selected = vbe->SelectedVBComponent();
                const std::string key = ProjectKey(*vbe->ActiveVBProject()) + (selected ? ".." + selected->Name() : "");
                if (vb::Ptr<ui::Node> n = nodeByKey(key)) n->Selected(true);
            });
            return;
        }
        auto parts = explorerKeySplit(vbe, node.Key());
        if (parts.rest.size() >= 2) {
            const std::string& text = parts.rest[1];
            long line = 1;
            if (auto [name, kind] = explorerItemProc(text); !name.empty())
                line = component->CodeModule()->ProcBodyLine(name, kind);
            pane->SetSelection(line, 1, line, 1);
        }
        timerSet(0);
        auto window = pane->Window();
        window->Visible(false);
        window->Visible(true);
        timerSet(kExplorerTick);
        window->SetFocus();
    });
}

void docCodeExplorer::editorControlRun(const std::string& bar, const std::string& menu, const std::string& caption) {
    auto bars = basGlobal::globals().gVBE->CommandBars();
    auto controls = bars->Item(bar)->Controls();
    if (!menu.empty()) {
        auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(controls->Item(menu));
        if (!popup) throw vb::Error(13);
        controls = popup->Controls();
    }
    controls->Item(caption)->Execute();
}

void docCodeExplorer::ViewObject() {
    vb::trapSilent([&] {
        tvProject_DblClick();
        editorControlRun("Menu Bar", "View", "Object");
    });
}

void docCodeExplorer::PropertiesShow() {
    vb::trapSilent([&] {
        vb::Ptr<ui::Node> node = tvProject.SelectedItem();
        if (!node) return;
        tvProject_DblClick();
        const std::string tag = explorerTag(*node);
        if (tag == "Project" || tag == "Folder") {
            auto control = basGlobal::globals().gVBE->CommandBars()->FindControl(std::nullopt,
                                                                                 office::editorId::ProjectProperties);
            if (!control) throw vb::Error(91);
            control->Execute();
        } else {
            editorControlRun("View", "", "Properties Window");
        }
    });
}

void docCodeExplorer::ImportRun() {
    vb::trapSilent([&] {
        tvProject_DblClick();
        basCommands::ImportFile();
    });
}

void docCodeExplorer::ExportRun() {
    vb::trapSilent([&] {
        tvProject_DblClick();
        vb::Ptr<ui::Node> node = tvProject.SelectedItem();
        if (node && explorerTag(*node) == "CodeModule")
            basGlobal::notNothing(VBComponentGet(node->Key()))->CodeModule()->CodePane()->Window()->SetFocus();
        basCommands::ExportFile();
        basGlobal::globals().gExplorerWindow->SetFocus();
    });
}

void docCodeExplorer::RemoveRun() {
    vb::trapSilent([&] {
        vb::Ptr<ui::Node> node = tvProject.SelectedItem();
        if (!node) return;
        tvProject_DblClick();
        const std::string tag = explorerTag(*node);
        if (tag == "CodeModule") {
            const std::string caption = m_items.at(6)->Caption();
            auto bar = basGlobal::globals().gVBE->CommandBars()->Item("Project Window");
            for (const auto& control : *bar->Controls()) {
                if (control->Caption() == caption) {
                    control->Execute();
                    return;
                }
            }
        } else if (tag == "CodeItem") {
            CodeItemRemove(*node);
        }
    });
}

void docCodeExplorer::PrintRun() {
    vb::trapSilent([&] {
        PrintPending = true;
        tvProject_DblClick();
        vb::Ptr<ui::Node> node = tvProject.SelectedItem();
        const std::string tag = node ? explorerTag(*node) : "";
        if (tag == "CodeModule" || tag == "CodeItem")
            basGlobal::notNothing(VBComponentGet(node->Key()))->CodeModule()->CodePane()->Window()->SetFocus();
        editorControlRun("File", "", "Print...");
        basGlobal::globals().gExplorerWindow->SetFocus();
    });
}

void docCodeExplorer::Convert2HTMLRun() {
    vb::trapSilent([&] {
        vb::Ptr<ui::Node> node = tvProject.SelectedItem();
        if (!node) return;
        const std::string tag = explorerTag(*node);
        if (tag == "CodeItem" || tag == "CodeModule") Convert2HTML(*this, *node);
    });
}

void docCodeExplorer::CodeItemRemove(ui::Node& node) {
    vb::ResumeNext skip;
    const std::string text = node.Text();
    int answer = vb::vbCancel;
    skip([&] { answer = vb::MsgBox("Remove the code of \"" + text + "\"?", vb::vbOKCancel | vb::vbQuestion); });
    if (answer != vb::vbOK) return;
    vb::Ref<vbide::CodeModule> module;
    skip([&] { module = basGlobal::notNothing(VBComponentGet(node.Key()))->CodeModule(); });
    if (!module || module->CountOfLines() == 0) return;
    // The item's own lines: never a conditional-compilation line that pairs
    // with code left standing (procSpan).
    std::vector<procSpan::LineRun> runs;
    skip([&] {
        auto [name, kind] = explorerItemProc(text);
        runs = procSpan::itemOwnLines(*module, name, kind);
    });
    if (runs.empty()) return;
    vb::Ptr<ui::Node> parent = node.Parent();
    skip([&] { procSpan::linesDelete(*module, runs); });
    skip([&] {
        if (parent) tvProject_Expand(*parent);
    });
}

void docCodeExplorer::BuilderAdd(const char* builder, const char* source, bool toEndOfModule, bool openNode) {
    vb::Ptr<ui::Node> node = tvProject.SelectedItem();
    if (!node) return;
    const std::string tag = explorerTag(*node);
    if (tag != "CodeModule" && tag != "CodeItem") return;
    vb::trapReport(source, basErrHandler::reporter(), [&] {
        auto& g = basGlobal::globals();
        auto remembered = g.gVBE->ActiveCodePane();
        if (openNode)
            tvProject_DblClick();
        else
            basGlobal::notNothing(VBComponentGet(node->Key()))->CodeModule()->CodePane()->Show();
        std::shared_ptr<ui::Form> form = g.formMake ? g.formMake(builder, false) : nullptr;
        if (!form) throw vb::Error(429, std::string(builder) + " is not available");
        if (toEndOfModule) vb::CallByName(form, "AddProcedureToEndOfModule", vb::VbLet, {vb::Variant(true)});
        basCommands::FormOpen(form, true, true, vb::Variant(""), true, vb::Variant(""), false, 1);
        // The component's items are read again, whichever of its nodes was
        // selected, so that what the builder wrote shows.
        vb::Ptr<ui::Node> componentNode = tag == "CodeItem" ? node->Parent() : node;
        if (componentNode) tvProject_Expand(*componentNode);
        if (remembered) remembered->Show();
    });
}

void docCodeExplorer::ClassModuleAdd() {
    auto& g = basGlobal::globals();
    vb::ResumeNext skip;
    skip([&] {
        auto project = VBProjectGet(tvProject.SelectedItem()->Key());
        if (project && g.gVBE->ActiveVBProject() != project) g.gVBE->ActiveVBProject(project);
    });
    std::shared_ptr<ui::Form> form = g.formMake ? g.formMake("frmClass", true) : nullptr;
    if (!form) {
        basErrHandler::ErrorReport(vb::Error(429, "frmClass is not available"), 0,
                                   "docCodeExplorer.mnuhAddClassModule_Click");
        return;
    }
    skip([&] { basCommands::FormOpen(form, false, false, vb::Variant(""), true, vb::Variant(""), false, 1); });
    skip([&] {
        // No component selected (nothing added, or the editor selected
        // none): VB's 91, skipped with the rest.
        auto pane = basGlobal::notNothing(g.gVBE->SelectedVBComponent())->CodeModule()->CodePane();
        pane->Show();
        auto window = pane->Window();
        window->Visible(false);
        window->Visible(true);
        window->SetFocus();
    });
}

void docCodeExplorer::ComponentInsert(long controlId) {
    vb::trapSilent([&] {
        auto& vbe = basGlobal::globals().gVBE;
        if (vb::Ptr<ui::Node> node = tvProject.SelectedItem()) {
            auto project = VBProjectGet(node->Key());
            if (project && vbe->ActiveVBProject() != project) vbe->ActiveVBProject(project);
        }
        auto control = vbe->CommandBars()->FindControl(std::nullopt, controlId);
        if (!control) throw vb::Error(91);
        control->Execute();
        vb::DoEvents();
        auto component = basGlobal::notNothing(vbe->SelectedVBComponent());
        if (!component->Designer()) {
            component->CodeModule()->CodePane()->Show();
            return;
        }
        component->DesignerWindow()->SetFocus();
        vb::Ptr<ui::Node> node = nodeByKey(ProjectKey(*component->Collection()->Parent()) + ".." + component->Name());
        if (!node) return;
        node->Selected(true);
        node->EnsureVisible();
    });
}

}  // namespace quorvix
