#pragma once
// The pieces the opening and the saving of a project folder share
// (ProjectFolder.h): how the messages name a file, how a file is told apart
// from another, the project file's component and Reference lines as read and
// as written, and where a save puts each module. Internal to those files.

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/vbide/ProjectFileText.h"
#include "platform/vbide/VBProject.h"

namespace vb {
class WholeFiles;
}

namespace vbide {

class VBComponent;

namespace projectfolder {

std::string lower(const std::string& s);

// A file's extension in lower case, without its dot ("" for none).
std::string extensionOf(const std::filesystem::path& p);

// A file as the editor's messages name it: its Windows path when it lies on
// one of the session's drives, never the Linux folder a drive stands on.
std::string shownName(const std::filesystem::path& file);

// A folder's name as a project name: what is not a letter, digit or
// underscore becomes an underscore.
std::string projectNameFrom(const std::string& folderName);

// The name a folder gives a project opened without a project file's Name.
std::string folderProjectName(const std::filesystem::path& folder);

// A file the project's folder listed (or the save just found there): one
// that has gone since is no "File not found" of the user's naming.
std::string readBytes(const std::filesystem::path& file);

// A file as a save's plan tells files apart: the file it is (links
// followed), its name without regard to letter case, as Windows finds it.
// The file need not be there.
std::string fileKey(const std::filesystem::path& file);

// "Reference=*\G{GUID}#4.2#0#path#Description"
bool parseReference(const std::string& value, Reference::Info& info);
std::string formatReference(const Reference& r);

// The file a Module=/Class=/Form= line names ("Name; file" or "file").
std::string listedFile(const std::string& value);

// Where a file a component line lists (listedFile) lies, as the editor finds
// it: a name of the folder, a way from it ("..\Orders\basMain.bas"), a full
// path ("D:\Orders\basMain.bas"), in any letter case.
std::filesystem::path listedPath(const std::filesystem::path& folder, const std::string& listed);

// A reference as a project file tells one apart: "{GUID}#major.minor".
std::string referenceKey(const std::string& guid, long major, long minor);

// The project file's keys naming a component's file: "Module=Name;
// File.bas", "Class=Name; File.cls", "Form=File.frm" (forms and MDI forms),
// "UserControl=File.ctl", "PropertyPage=File.pag", "UserDocument=File.dob",
// "Designer=File.dsr".
bool isComponentKey(const std::string& key);

// A component's line as the editor writes it, naming its module file ("" for
// a kind the project file does not list: a host's document).
std::string componentLineOf(const VBComponent& c, const std::string& fileName);

// Whether a component line names the file `fileName` of the folder, as
// opening the folder finds it: by its name, or by another way to it. Called
// once the file is written.
bool lineNamesFile(const ProjectFileLine& line, const std::filesystem::path& folder, const std::string& fileName);

// A file as a project file's line in `folder` names it: its name when it
// lies there, else the way to it from there, as the editor writes one
// ("Modules\Colors.bas", "..\..\src\cAsyncSocket.cls"), or its
// Windows path where no way leads (another drive).
std::string wayFromFolder(const std::filesystem::path& folder, const std::filesystem::path& file);

// The components a save leaves where they are, in the folder saved to: one
// whose save failed (or would take the file of another such) is not written,
// and the file it has there stays its own, as it was.
struct Held {
    std::filesystem::path folder;
    std::set<const VBComponent*> components;

    // Renamed components whose own file the save cannot write (read-only,
    // or no longer holding what the project put there): each goes to a file
    // of its new name beside it, its own file left as it is.
    std::set<const VBComponent*> besideTheirFile;

    bool has(const VBComponent& c) const { return components.count(&c) != 0; }
};

// Where each module of the project goes in a save into a folder: the one
// model of where a module lives.
//  - A module lives in its place there (VBComponent::places: the file it
//    was read from, or the one a save last put it in); in a folder where it
//    has none, in a file of the name of the one it lives in where the
//    project came from (the project saved elsewhere as the user keeps it).
//    So a copy "A - Copy.bas" naming A, which opened as A1, stays A1's file,
//    and the folder reopens as it was. With a project file a module keeps
//    its file when it is renamed, as the project file's line names it
//    ("Module=basB; Modules\basA.bas"); without one a renamed module leaves
//    it.
//  - A new, imported or (without a project file) renamed module goes to a
//    file of its own name (name and its kind's extension, as Export names
//    it); a module besideTheirFile to one of its name beside its own.
//  - No two modules share a file (links followed): of two that live in one
//    (a file imported twice), the one the file names keeps it, else the
//    first; the other goes to a file of its own name. A module whose own
//    file another module lives in ("Module1.bas" holding Beta, when a new
//    Module1 is saved) goes to the first free file of its name with a
//    number ("Module11.bas"): the one that lives there is not moved for it,
//    and neither loses its code.
//  - A held module keeps the file it has there (a module whose own file it
//    is goes to a numbered file too).
struct FilePlan {
    std::filesystem::path folder;                                // the folder saved to
    std::map<const VBComponent*, std::filesystem::path> file;    // each module's file there
    std::map<const VBComponent*, std::filesystem::path> leaves;  // the place there it leaves
    std::set<std::string> taken;                                 // fileKey of each file in `file`
    // A held module that has no place there: the file it would go to.
    std::map<const VBComponent*, std::filesystem::path> heldThere;

    // The component's file as the project file's line names it: its name,
    // or the way to it from the folder ("Modules\Colors.bas") for one that
    // lies elsewhere ("" for one of no module file).
    std::string nameOf(const VBComponent& c) const {
        const auto f = file.find(&c);
        return f == file.end() ? std::string() : wayFromFolder(folder, f->second);
    }
    bool takes(const std::filesystem::path& f) const { return taken.count(fileKey(f)) != 0; }
};

// The project file written to the folder as the project now stands, the
// file as it was read changed only where the project changed since: the
// Name line of a renamed project, the Reference lines of references added
// or removed, the component lines of modules added, removed or renamed (or
// whose line no longer leads to the file they are saved to; a renamed
// module's line keeps naming its file as it did), and the Startup and
// IconForm lines naming a renamed form. Every other line stays as it was,
// where it was, in the file's encoding and with its line end; a new line
// goes beside the last one of its kind. A file whose project did not change
// is the file as read, byte for byte. plan: the file each component goes
// to. unsaved: the components whose files the save does not write; the file
// names what the folder holds of them: in the project's own folder their
// lines stay as they were, in another a line stays while the file it names
// there is the component's (it names the component), and one that had none
// there gets none. removedStaying, removedGoing: the files of modules removed
// from the project that the save leaves (they cannot be removed) or
// removes: a line that names one stays or goes with it (with a project file
// no file goes, and a removed module's line goes). Gives the file's bytes
// (`bytes`) and what makes them the next save's starting point once they
// are in place.
std::function<void()> saveProjectFile(VBProject& project, const std::filesystem::path& folder, const FilePlan& plan,
                                      const Held& unsaved, const std::vector<std::filesystem::path>& removedStaying,
                                      const std::vector<std::filesystem::path>& removedGoing, std::string& bytes);

// The name a module file's bytes give their module ("" for none, or bytes
// that are no module file).
std::string moduleNameIn(const std::filesystem::path& file);

}  // namespace projectfolder
}  // namespace vbide
