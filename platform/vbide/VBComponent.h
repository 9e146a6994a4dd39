#pragma once
// The components of a project (modules, classes, forms, host documents) and
// their Properties.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/Nothing.h"
#include "platform/vb/Object.h"
#include "platform/vb/Variant.h"
#include "platform/vbide/Enums.h"
#include "platform/vbide/ModuleFiles.h"

namespace vb {
class WholeFiles;
struct FileIdentity;
}  // namespace vb

namespace vbide {

class VBE;
class VBProject;
class VBComponent;
class VBComponents;
class CodeModule;
class CodePane;
class Designer;
class Window;
class Properties;

// ---- Properties ------------------------------------------------------------------------
// What the Properties window shows for a component. Each component type has its
// own list: a standard module only "Name"; a class "Name" and "Instancing"; a
// form "Name", "Caption", "Width", "Height" ...; a host document "Name".

class Property : public vb::Object {
public:
    std::string TypeName() const override { return "Property"; }
    std::string Name() const { return m_name; }
    vb::Variant Value() const;
    // Setting "Name" renames the component (same checks as VBComponent.Name).
    void Value(const vb::Variant& v);
    long NumIndices() const { return 0; }
    std::shared_ptr<vbide::Properties> Parent() const { return m_parent.lock(); }
    std::shared_ptr<vbide::VBE> VBE() const;

    // ---- ours ----
    Property(std::string name, std::weak_ptr<vbide::Properties> parent) : m_name(std::move(name)), m_parent(parent) {}

private:
    std::string m_name;
    std::weak_ptr<vbide::Properties> m_parent;
};

class Properties : public vb::Object {
public:
    std::string TypeName() const override { return "Properties"; }
    long Count() const;
    // 1-based; 9 outside.
    std::shared_ptr<Property> Item(long index) const;
    // By name without regard to case; 5 when the component has no such property.
    std::shared_ptr<Property> Item(const std::string& name) const;
    std::shared_ptr<VBComponent> Parent() const { return m_component.lock(); }
    std::shared_ptr<vbide::VBE> VBE() const;

    std::vector<std::shared_ptr<Property>>::const_iterator begin() const;
    std::vector<std::shared_ptr<Property>>::const_iterator end() const;

    // ---- ours ----
    explicit Properties(std::weak_ptr<VBComponent> component) : m_component(std::move(component)) {}

private:
    const std::vector<std::shared_ptr<Property>>& items() const;
    std::weak_ptr<VBComponent> m_component;
    mutable std::vector<std::shared_ptr<Property>> m_items;
    mutable std::vector<std::string> m_namesBuiltFor;
};

// ---- components ------------------------------------------------------------------------

class VBComponent : public vb::Object {
public:
    std::string TypeName() const override { return "VBComponent"; }

    std::string Name() const;
    // A valid identifier of at most 31 characters (380), not taken by another
    // component, the project or a referenced library (32813). On failure the
    // component keeps its name.
    void Name(const std::string& name);
    vbext_ComponentType Type() const { return m_type; }
    std::shared_ptr<vbide::CodeModule> CodeModule() const;
    // The form's designer, or Nothing for modules and documents.
    vb::Ref<vbide::Designer> Designer() const;
    bool HasOpenDesigner() const;
    // The designer's window, opened on first use (not activated). A component
    // without a designer raises 5.
    std::shared_ptr<vbide::Window> DesignerWindow();
    // Shows the component in its window (designer for forms, code otherwise),
    // activates it and selects it in the project window.
    void Activate();
    // Writes the module file (Windows path) as the editor writes it: .bas for a
    // standard module, .cls for classes and documents, .frm (and .frx) for forms.
    void Export(const std::string& fileName);
    std::shared_ptr<vbide::Properties> Properties();
    bool Saved() const;
    std::string DesignerID() const;
    std::shared_ptr<vbide::VBComponents> Collection() const { return m_collection.lock(); }
    std::shared_ptr<vbide::VBE> VBE() const;

    // ---- ours ----
    // The name without the lock check (the editor's own use).
    const std::string& name() const { return m_name; }
    static std::shared_ptr<VBComponent> create(const std::shared_ptr<vbide::VBComponents>& collection,
                                               vbext_ComponentType type, const std::string& name);
    // The component as the parts of a module file (without its name line).
    void loadModuleFile(ModuleFileData data);
    ModuleFileData moduleFile() const;
    // Export to a Linux path (no drive resolution), as the editor writes a
    // module file: CRLF line ends, the form's own .frx named after the file;
    // in the encoding (and byte-order mark) of the file the module was read
    // from, Windows-1252 for a module of no file. A character that encoding
    // cannot hold raises 5 and writes nothing.
    void exportTo(const std::filesystem::path& file);
    // The project's save of the module to a Linux path. A module that did not
    // change since its file was read (or last saved) writes that file's bytes
    // again, so long as they go to a file of that file's name: bytes that
    // name the module otherwise (the editor named it as it read them: a copy
    // "A - Copy.bas" naming A opens as A1) reopen as the same module only
    // there, and anywhere else the module is written with its own name in its
    // name line, as Export writes it. One that changed is written in its
    // file's encoding, byte-order mark and line ends (a module of no file's
    // as Export writes it). A character that encoding cannot hold raises 5
    // and writes nothing. The .frx files the form names go with it. The files
    // are written into `files` (beside their places) and are the module's
    // once it puts them in place. Gives whether the bytes written name the
    // module by its own name.
    // otherNameHolds: the name those bytes give is still another module's
    // (else reopened they would be that name's module: written anew).
    bool saveTo(const std::filesystem::path& file, vb::WholeFiles& files, bool otherNameHolds = true);
    // What saveTo would write, not staged yet: each file (the module's, then
    // each .frx beside it) with its bytes, whether they name the module by its
    // own name, and what makes the files the module's once they are in place
    // (none for bytes as read). A save compares them with what the files
    // hold before it stages any: a form nobody changed writes nothing and so
    // needs no file it could write (a read-only .frm or .frx).
    struct SaveOut {
        struct File {
            std::filesystem::path file;
            std::string bytes;
        };
        std::vector<File> files;
        bool named = true;
        std::function<void()> whenInPlace;
    };
    SaveOut saveOut(const std::filesystem::path& file, bool otherNameHolds);
    // The bytes the file already holds when a save of the module into it
    // would write them again (not changed since read or saved, the file
    // holding those very bytes, and they may go there: saveTo's rule); a
    // save then leaves the file alone and writes nothing, not even a check
    // of a file it need not write. Never for a form (its .frx go with it).
    std::optional<std::string_view> unchangedBytesIn(const std::filesystem::path& file, bool otherNameHolds) const;
    // Whether a save into the file has nothing of the module's to write,
    // whatever else the file holds now: the module did not change since its
    // file was read or last saved, the file is that very file, still there,
    // and it still names the module (another open project, or another
    // session, saved its own edit of the module there since). A file that
    // names another module now (one exported over it) is no longer the
    // module's: false. Bytes that name the module otherwise stay only while
    // otherNameHolds, as in saveOut.
    bool leavesItsFile(const std::filesystem::path& file, bool otherNameHolds) const;
    // Whether the file holds, byte for byte, what Export would write for the
    // module now (the module exported over its own file: the same code in
    // the editor's line ends). Never for a form (its .frx go with it).
    bool holdsItsExport(const std::filesystem::path& file) const;
    // The name the bytes of the module's file give it ("" when they name
    // none), for a save to tell whether they still reopen as this module.
    const std::string& nameInFile() const { return m_fileNamesAs; }
    // The module's file as read: its bytes, for a later save, and where it
    // lies. Called once the module is loaded from them; nameInFile: the name
    // its VB_Name gives.
    // folder: the project's folder the file is the module's place in ("":
    // the folder the file lies in; a project file's line may name a file in a
    // subfolder, or by "..").
    void rememberFile(std::string bytes, const std::string& nameInFile, const std::filesystem::path& file,
                      const std::filesystem::path& folder = {});
    // Where the module lives: in each folder its project was read from or
    // saved into, the one file that is the module there, the name the
    // module had when it came to live there, and whether the file names it
    // by that name. A module lives in its place until it is renamed (then a
    // save gives it a file of its own name) or removed (then a save removes
    // the file, while it is the project's).
    struct Place {
        std::filesystem::path file;
        std::string name;
        bool named = true;
        // A save put it there (else it was read from there: an import's
        // file elsewhere is no place of the project's to remove).
        bool saved = false;
        // The folder of the project the place is in: the file's own, or the
        // folder of a project file that names the file elsewhere
        // ("Modules\Colors.bas", "..\..\src\cAsyncSocket.cls").
        std::filesystem::path folder;
    };
    const std::vector<Place>& places() const { return m_places; }
    // The module's place in the folder (nullptr: none there).
    const Place* placeIn(const std::filesystem::path& folder) const;
    // The save put the module in the file, under its name now: its place in
    // that folder from now on. named: the file names it so.
    void settleIn(const std::filesystem::path& file, bool named);
    // The file the module was read from, or first saved to ("" for a module
    // of no file).
    std::filesystem::path homeFile() const {
        return m_places.empty() ? std::filesystem::path() : m_places.front().file;
    }
    // The module's code is saved where it lives outside any module file
    // (its host's document): Saved from now on, until it changes again.
    void markCodeSaved();
    // The project, also when it is locked.
    std::shared_ptr<VBProject> project() const;
    // The code module without the lock check.
    const std::shared_ptr<vbide::CodeModule>& codeModule() const { return m_codeModule; }
    // The pane of the component's code window; open: open the window (not
    // activated) when it is closed, else give Nothing then.
    std::shared_ptr<vbide::CodePane> codePane(bool open = true);
    std::shared_ptr<vbide::Window> designerWindow() const { return m_designerWindow; }
    // Closes the component's windows (removal).
    void closeWindows();
    // Raises 50289 while the project is locked for viewing.
    void checkNotLocked() const;
    // Called by the Properties collection for a form's geometry and the class
    // Instancing.
    vb::Variant propertyValue(const std::string& name) const;
    void propertyValue(const std::string& name, const vb::Variant& value);
    std::vector<std::string> propertyNames() const;

private:
    friend class VBComponents;
    void rename(const std::string& name, bool checkOnly);
    // The module file's text (UTF-8, CRLF) and the .frx files to write beside
    // it. ownFrxAs: the name the form's own .frx takes ("" keeps the name it
    // was read with, as does a name another .frx of the form has). into:
    // the folder the form is written to (nullptr: the text as read), from
    // which a .frx its line names by a way leads to its file, or which the
    // .frx goes into, beside the form, its line naming it so.
    struct FileOut {
        std::string text;
        std::vector<std::pair<std::string, std::string>> frx;  // file name (as the text names it), bytes
        std::string ownFrxAs;                                  // the name the own .frx took ("" kept)
    };
    // Into a folder other than the one the form was read from, every binary
    // goes beside it named after the file (stemThere, else ownFrxAs's stem:
    // ComponentBinaries.h).
    // elsewhere: the file written is not the one the form was read from
    // (an export to another file), wherever its folder.
    FileOut fileOut(const std::string& ownFrxAs, const std::filesystem::path* into = nullptr,
                    const std::string& stemThere = {}, bool elsewhere = false) const;
    // Whether the file there is one another component of an open project
    // reads or names as its binary, or is that component's file: no binary
    // this component writes replaces it.
    bool binaryOfAnother(const std::filesystem::path& file) const;
    // 75 (or the error the .frx raised) for a form that opened without a
    // binary part it names: it is not `notDone` ("saved", "exported").
    void checkWholeForm(const char* notDone) const;
    // The module file and its .frx files, each beside its place in `files`.
    void writeOut(const std::filesystem::path& file, const std::string& bytes, const FileOut& out,
                  vb::WholeFiles& files) const;
    // The bytes of the text in the form, or 5 naming the character it cannot hold.
    std::string encodeFor(const std::filesystem::path& file, const std::string& text, const ModuleFileForm& form) const;
    void setAttribute(const std::string& name, const std::string& value);
    std::string attribute(const std::string& name) const;

    std::string m_name;
    vbext_ComponentType m_type = vbext_ct_StdModule;
    std::shared_ptr<vbide::CodeModule> m_codeModule;
    std::shared_ptr<vbide::Designer> m_designer;
    std::shared_ptr<vbide::CodePane> m_codePane;
    std::shared_ptr<vbide::Window> m_designerWindow;
    std::shared_ptr<vbide::Properties> m_properties;
    std::weak_ptr<vbide::VBComponents> m_collection;
    ModuleFileData m_file;  // what the module file keeps besides the code (attributes, header ...)
    // The file the module was read from or last saved to: its bytes, the
    // text fileOut("") gave then (the same text means no change since), how
    // it holds text, and the name its own .frx took in those bytes.
    bool m_fileKnown = false;
    std::string m_fileBytes;
    std::string m_fileText;
    ModuleFileForm m_fileForm;
    std::string m_fileOwnFrxAs;
    // The folder of that file, from which its .frx names lead.
    std::filesystem::path m_fileFolder;
    uint64_t m_fileCodeChange = 0;
    std::vector<Place> m_places;
    // The name of the file m_fileBytes were read from or last written to,
    // and whether they name the module otherwise, which a save writes again
    // only into a file of that name.
    std::string m_fileName;
    std::string m_fileNamesAs;
    bool m_fileBytesNamedOtherwise = false;
    bool m_fileCodeValid = false;
    uint64_t m_savedChange = 0;
    bool m_renamedSinceSave = false;
};

class VBComponents : public vb::Object {
public:
    std::string TypeName() const override { return "VBComponents"; }

    long Count() const { return static_cast<long>(m_items.size()); }
    // 1-based (9 outside).
    std::shared_ptr<VBComponent> Item(long index) const;
    // By name without regard to case (9 when absent).
    std::shared_ptr<VBComponent> Item(const std::string& name) const;
    // A standard module, class or UserForm with the editor's next free default
    // name ("Module1", "Class1", "UserForm1" ...). Other types raise 5.
    std::shared_ptr<VBComponent> Add(vbext_ComponentType componentType);
    // Host documents cannot be removed (5). A module's files (its places) are
    // noted in the project's removedFiles, for its saves to take along.
    void Remove(const std::shared_ptr<VBComponent>& component);
    // Reads a module file (Windows path); its "Attribute VB_Name" names the
    // component (a name already taken gets "1" appended until it is free), its
    // header decides the type (class, form; anything else is a standard module).
    std::shared_ptr<VBComponent> Import(const std::string& fileName);
    std::shared_ptr<VBProject> Parent() const { return m_project.lock(); }
    std::shared_ptr<vbide::VBE> VBE() const;

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // ---- ours ----
    explicit VBComponents(std::weak_ptr<VBProject> project) : m_project(std::move(project)) {}
    // Adds any type under a given name (host documents, tests); the name is
    // checked as by Name.
    std::shared_ptr<VBComponent> addComponent(vbext_ComponentType type, const std::string& name,
                                              const std::string& code = "");
    // The module of a host document (type 100: Access's "Form_Orders",
    // Excel's "ThisWorkbook" and "Sheet1", Word's "ThisDocument"), as the
    // host gives it to its project. Its name is the host's: Access keeps a
    // form's blanks in it, so only a free name is required (32813, nothing
    // added). A class module of that name, the document's code exported and
    // read back, gives the document its code and goes; code is used when
    // there is none.
    std::shared_ptr<VBComponent> addDocument(const std::string& name, const std::string& code = "");
    // Import from a Linux path. partsLost: when given, a form whose .frx
    // cannot be read is loaded with its binary part empty and the error is
    // added there (as opening a project does); else the error is raised.
    // projectsFile: the file is one of the project's (its folder opening),
    // whose bytes the session notes as the project's; a file the user
    // imports stays theirs.
    // projectFolder: the folder of the project whose file names it (its place
    // is there, wherever the file lies); "": the file's own folder.
    // identity: the file's, when the caller has just looked it up.
    // keptFor: a name kept for another file of the folder that names its
    // module after itself (A.bas naming A keeps A from its copies).
    std::shared_ptr<VBComponent> importFrom(const std::filesystem::path& file,
                                            std::vector<vb::Error>* partsLost = nullptr, bool projectsFile = false,
                                            const std::filesystem::path& projectFolder = {},
                                            const vb::FileIdentity* identity = nullptr,
                                            const std::function<bool(const std::string&)>& keptFor = {});
    // The name the editor gives a module whose file names it `name` while
    // `taken` says a name is another's: the name itself when free, else "1"
    // put to it while it is taken; a name that would grow past the 31
    // characters VBA takes is instead cut short for a number ("A2", "A3" ...),
    // so that no name VBA refuses is ever given.
    static std::string freeNameFor(const std::string& name, const std::function<bool(const std::string&)>& taken);
    // The next free default name for a type ("Module3").
    std::string defaultName(vbext_ComponentType type) const;
    // Whether `name` is taken by a component other than `except`, the project
    // or a referenced library.
    bool nameTaken(const std::string& name, const VBComponent* except) const;

private:
    friend class VBComponent;
    // A new component at the end, its name already checked.
    std::shared_ptr<VBComponent> append(vbext_ComponentType type, const std::string& name, const std::string& code);
    // The components' names, letter case aside: a project opened from a folder of thousands of modules asks for each
    // one's name whether another holds it. Kept while components are only
    // added; made again on the next question after one goes or is renamed.
    void namesChanged() const;
    void nameAdded(const std::string& name) const;
    std::vector<std::shared_ptr<VBComponent>> m_items;
    std::weak_ptr<VBProject> m_project;
    mutable std::unordered_set<std::string, vb::TextHash, vb::TextEqual> m_names;
    mutable bool m_namesKnown = false;
};

}  // namespace vbide
