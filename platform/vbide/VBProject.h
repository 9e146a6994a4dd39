#pragma once
// Projects and their references, as the editor's object model shows them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/Event.h"
#include "platform/vb/Object.h"
#include "platform/vbide/Enums.h"
#include "platform/vbide/ModuleFiles.h"

namespace vbide {

class VBE;
class VBProject;
class VBProjects;
class VBComponent;
class VBComponents;
class References;

// ---- references ------------------------------------------------------------------------

class Reference : public vb::Object {
public:
    std::string TypeName() const override { return "Reference"; }

    std::string Name() const { return m_name; }
    std::string FullPath() const { return m_fullPath; }
    bool IsBroken() const { return m_isBroken; }
    std::string Guid() const { return m_guid; }
    long Major() const { return m_major; }
    long Minor() const { return m_minor; }
    // VBA and the host's library: always there, never removable.
    bool BuiltIn() const { return m_builtIn; }
    vbext_RefKind Type() const { return m_type; }
    std::string Description() const { return m_description; }
    std::shared_ptr<vbide::References> Collection() const { return m_collection.lock(); }
    std::shared_ptr<vbide::VBE> VBE() const;

    // ---- ours ----
    struct Info {
        std::string name;
        std::string guid;
        long major = 0;
        long minor = 0;
        std::string fullPath;
        std::string description;
        bool builtIn = false;
        bool isBroken = false;
        vbext_RefKind type = vbext_rk_TypeLib;
    };
    explicit Reference(const Info& info);
    Info info() const;
    // A library that went missing after the reference was made (tests, vbehost).
    void setBroken(bool broken) { m_isBroken = broken; }

private:
    friend class References;
    void assign(const Info& info);
    std::string m_name, m_guid, m_fullPath, m_description;
    long m_major = 0, m_minor = 0;
    bool m_builtIn = false, m_isBroken = false;
    vbext_RefKind m_type = vbext_rk_TypeLib;
    std::weak_ptr<vbide::References> m_collection;
};

// What Events.ReferencesEvents hands out: raised after a reference is added to
// or removed from a project (or any project, for the editor-wide source).
class ReferencesEvents : public vb::Object {
public:
    std::string TypeName() const override { return "ReferencesEvents"; }
    vb::Event<std::shared_ptr<Reference>> ItemAdded;
    vb::Event<std::shared_ptr<Reference>> ItemRemoved;
};

class References : public vb::Object {
public:
    std::string TypeName() const override { return "References"; }

    long Count() const { return static_cast<long>(m_items.size()); }
    // 1-based; index 1 is VBA, index 2 the host's library.
    std::shared_ptr<Reference> Item(long index) const;
    // By Name, without regard to case.
    std::shared_ptr<Reference> Item(const std::string& name) const;
    // A type library file (Windows path). 53 when it does not exist; 32813 when
    // a reference of that name is already there. The name is the file's base
    // name unless the library is one the editor knows by GUID.
    std::shared_ptr<Reference> AddFromFile(const std::string& fileName);
    // A registered type library: HKEY_CLASSES_ROOT\TypeLib\{guid}\<major>.<minor>
    // (its default value the description) with 0\win32 holding the file.
    // -2147319779 "Library not registered" when absent.
    std::shared_ptr<Reference> AddFromGuid(const std::string& guid, long major, long minor);
    // Built-in references raise 5.
    void Remove(const std::shared_ptr<Reference>& reference);
    std::shared_ptr<VBProject> Parent() const { return m_parent.lock(); }
    std::shared_ptr<vbide::VBE> VBE() const;

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // ---- ours ----
    explicit References(std::weak_ptr<VBProject> parent) : m_parent(std::move(parent)) {}
    // Adds without checks or events (building a project). Replaces an existing
    // reference with the same GUID (or name when it has no GUID).
    std::shared_ptr<Reference> addReference(const Reference::Info& info);
    // The project's host library becomes index 2 (replacing the old one).
    void setHostLibrary(const Reference::Info& info);

private:
    void raiseAdded(const std::shared_ptr<Reference>& ref);
    void raiseRemoved(const std::shared_ptr<Reference>& ref);
    std::shared_ptr<Reference> add(const Reference::Info& info);
    std::vector<std::shared_ptr<Reference>> m_items;
    std::weak_ptr<VBProject> m_parent;
};

// Libraries the editor knows: VBA, the host libraries ("Access", "Excel",
// "Word", "VBRUN" for a stand-alone project) and a few common ones, by name or
// GUID. Unknown names give an Info with just the name.
Reference::Info knownLibrary(const std::string& nameOrGuid);
bool isKnownLibrary(const std::string& nameOrGuid);
// What an Office host ("Access", "Excel", "Word") refers a new project of its
// own to besides VBA and its object library: OLE Automation, and in Access
// its data library (DAO). None for a stand-alone project ("" or "VBRUN").
std::vector<Reference::Info> hostProjectReferences(const std::string& host);

// ---- projects ------------------------------------------------------------------------

// Where an Office host keeps the code of its documents' modules (ours): in
// Access a form's or report's module lives in the form or report, in the
// database; in Excel a workbook's and a sheet's in the workbook; in Word a
// document's in the document. The host the project plays registers it
// (VBProject::setDocumentModuleHome); a save hands it each document module
// (vbext_ct_Document) it keeps that has no module file of the project's
// own and changed, and writes no file for one (DocumentModules.h).
class DocumentModuleHome {
public:
    virtual ~DocumentModuleHome() = default;
    virtual bool keeps(const std::string& componentName) const = 0;
    // Saves the module's code (as the editor shows it) into its document,
    // as the host saves it (nothing when the document holds that code
    // already); the host's error when the document does not take it.
    virtual void save(const std::string& componentName, const std::string& code) = 0;
    // The document's file as the messages name it ("" when it has none).
    virtual std::string documentOf(const std::string& componentName) const = 0;
};

class VBProject : public vb::Object {
public:
    std::string TypeName() const override { return "VBProject"; }

    std::string Name() const { return m_name; }
    // Must be a valid identifier (380).
    void Name(const std::string& name);
    // The project's file. A project never saved raises 76 "Path not found", as
    // the editor does; callers that want "" trap it.
    std::string FileName() const;
    std::string BuildFileName() const { return m_buildFileName; }
    void BuildFileName(const std::string& v) { m_buildFileName = v; }
    std::string Description() const { return m_description; }
    void Description(const std::string& v) { m_description = v; }
    std::string HelpFile() const { return m_helpFile; }
    void HelpFile(const std::string& v) { m_helpFile = v; }
    long HelpContextID() const { return m_helpContextId; }
    void HelpContextID(long v) { m_helpContextId = v; }
    vbext_ProjectProtection Protection() const { return m_protection; }
    vbext_VBAMode Mode() const { return m_mode; }
    vbext_ProjectType Type() const { return m_type; }
    // False once anything in the project changed since it was opened or saved.
    bool Saved() const;
    std::shared_ptr<vbide::References> References() const { return m_references; }
    // A locked project raises 50289.
    std::shared_ptr<vbide::VBComponents> VBComponents() const;
    std::shared_ptr<VBProjects> Collection() const { return m_collection.lock(); }
    std::shared_ptr<vbide::VBE> VBE() const { return m_vbe.lock(); }

    // ---- ours ----
    // A new project of the editor `vbe`, with the references VBA and the host
    // library ("Access", "Excel", "Word"; "" or "VBRUN" make a stand-alone
    // project). Use VBProjects::addProject.
    static std::shared_ptr<VBProject> create(const std::shared_ptr<vbide::VBE>& vbe, const std::string& name,
                                             const std::string& host);
    // "Access", "Excel", "Word" or "VBRUN".
    std::string hostName() const { return m_host; }
    void setHost(const std::string& host);
    // Locks (1) or unlocks (0) the project for viewing.
    void setProtection(vbext_ProjectProtection protection);
    void setMode(vbext_VBAMode mode) { m_mode = mode; }
    // "" makes the project unsaved again.
    void setFileName(const std::string& fileName) { m_fileName = fileName; }
    bool hasFileName() const { return !m_fileName.empty(); }
    // The components, also of a locked project (for the editor's own use).
    const std::shared_ptr<vbide::VBComponents>& components() const { return m_components; }
    // The project's conditional compilation arguments, as its properties
    // hold them and a project file writes them ("DEBUGX = 1 : FEATURE = -1",
    // the CondComp line): VBA reads every #If of the project with them, and
    // a name none of them sets as Empty. The editor's object model shows no
    // such property; the stand-in keeps them for its own readers. None
    // (nullopt) where the stand-in does not know them (a project opened
    // without a project file, a document's project); a project file without
    // a CondComp line sets none ("").
    const std::optional<std::string>& conditionalCompilationArguments() const { return m_condComp; }
    void setConditionalCompilationArguments(std::optional<std::string> arguments) { m_condComp = std::move(arguments); }
    // Marks the project saved as it now stands / changed.
    void markSaved();
    void markChanged() { m_structureChanged = true; }

    // The folder it was opened from, kept to save it back there (ProjectFolder.h).
    const std::filesystem::path& sourceFolder() const { return m_sourceFolder; }
    void setSourceFolder(const std::filesystem::path& folder) { m_sourceFolder = folder; }
    // Its project file (.vbp) as it was read (or last saved to that folder),
    // and what the project was then: a save changes only the lines that what
    // changed since calls for, and writes an unchanged file back as it was.
    struct ProjectFileRecord {
        std::string fileName;  // "" when the project has none
        std::string bytes;
        std::string name;                     // the project's name then
        std::vector<std::string> references;  // each reference then, as "{GUID}#major.minor"
        // Each component then, with the Module=/Class=/Form= lines that named
        // it (several when the file names its file twice) or none (a module
        // file of the folder the project file does not list).
        struct Component {
            std::weak_ptr<VBComponent> component;
            std::string name;
            std::vector<std::size_t> lines;
        };
        std::vector<Component> components;
    };
    ProjectFileRecord& projectFile() { return m_projectFile; }
    // The module files of that folder that did not open (or that its project
    // file names and the folder lacks), with their line of the project file
    // ("" when it has none): the project still counts them as its own.
    struct UnopenedModule {
        std::filesystem::path file;
        std::string projectFileLine;
    };
    std::vector<UnopenedModule>& unopenedModules() { return m_unopenedModules; }
    // The files of the modules removed from the project (their places in
    // every folder the project was read from or saved into;
    // VBComponents.Remove notes each): the next save into a folder removes
    // those there with the .frx files no other form names, unless a module of
    // the project now writes it, so that the folder opens as the project saved. A file that cannot be removed stays
    // here for the save after, and its line stays in the project file.
    std::vector<std::filesystem::path>& removedFiles() { return m_removedFiles; }
    // Where the host keeps its documents' modules; nullptr (a stand-alone
    // project, a host that keeps none) saves every module to a file.
    const std::shared_ptr<DocumentModuleHome>& documentModuleHome() const { return m_documentHome; }
    void setDocumentModuleHome(std::shared_ptr<DocumentModuleHome> home) { m_documentHome = std::move(home); }

private:
    friend class VBProjects;
    uint64_t contentSignature() const;

    std::string m_name;
    std::string m_fileName, m_buildFileName, m_description, m_helpFile, m_host;
    long m_helpContextId = 0;
    vbext_ProjectProtection m_protection = vbext_pp_none;
    vbext_VBAMode m_mode = vbext_vm_Design;
    vbext_ProjectType m_type = vbext_pt_StandAlone;
    std::shared_ptr<vbide::References> m_references;
    std::shared_ptr<vbide::VBComponents> m_components;
    std::weak_ptr<VBProjects> m_collection;
    std::weak_ptr<vbide::VBE> m_vbe;
    bool m_structureChanged = false;
    uint64_t m_savedSignature = 0;
    ProjectFileRecord m_projectFile;
    std::filesystem::path m_sourceFolder;
    std::vector<UnopenedModule> m_unopenedModules;
    std::vector<std::filesystem::path> m_removedFiles;
    std::optional<std::string> m_condComp;
    std::shared_ptr<DocumentModuleHome> m_documentHome;
};

class VBProjects : public vb::Object {
public:
    std::string TypeName() const override { return "VBProjects"; }

    long Count() const { return static_cast<long>(m_items.size()); }
    // 1-based (9 outside).
    std::shared_ptr<VBProject> Item(long index) const;
    // By Name, without regard to case (9 when absent).
    std::shared_ptr<VBProject> Item(const std::string& name) const;
    // A new stand-alone project "Project<n>" (a host project cannot be made
    // here: 5).
    std::shared_ptr<VBProject> Add(vbext_ProjectType type);
    void Remove(const std::shared_ptr<VBProject>& project);
    std::shared_ptr<vbide::VBE> Parent() const { return m_vbe.lock(); }
    std::shared_ptr<vbide::VBE> VBE() const { return m_vbe.lock(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // ---- ours ----
    explicit VBProjects(std::weak_ptr<vbide::VBE> vbe) : m_vbe(std::move(vbe)) {}
    // Adds a project; the first project becomes the active one.
    std::shared_ptr<VBProject> addProject(const std::string& name, const std::string& host = "");

private:
    std::vector<std::shared_ptr<VBProject>> m_items;
    std::weak_ptr<vbide::VBE> m_vbe;
};

// VBA's rule for the names of projects, components and controls: a letter
// first, then letters, digits and underscores, at most maxLength characters,
// and no reserved word of the language (platform/vb/ReservedWords.h). Letters include the accented ones of
// Windows-1252.
bool isValidIdentifier(const std::string& name, std::size_t maxLength = 31);

}  // namespace vbide
