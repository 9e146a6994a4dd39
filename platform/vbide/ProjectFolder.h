#pragma once
// A project as vbehost opens and saves it: a project file (*.vbp) in the VB
// project format and the files its lines name, wherever they lie; a folder
// without one is every module file it holds (.bas, .cls, .frm, .ctl, .pag,
// .dob, .dsr, each designed one with its binary file beside it).
//     Type=Exe
//     Reference=*\G{000204EF-0000-0000-C000-000000000046}#4.2#0#C:\...\VBE6.DLL#Visual Basic For Applications
//     Module=basOrders; basOrders.bas
//     Class=clsOrder; Classes\clsOrder.cls
//     Form=frmMain.frm
//     UserControl=..\Controls\ctlButton.ctl
//     Name="Orders"
// Name gives the project's name (else the folder's name does), Reference lines
// its references (versions are hexadecimal, as the format writes them), and
// the component lines (Module, Class, Form, UserControl, PropertyPage,
// UserDocument, Designer) the components and their files, in order; only the
// lines before the file's first "[Section]" are the project's
// (ProjectFileText.h), and lines the editor does not act on (Object,
// ResFile32, RelatedDoc, the settings) are kept as they are.
//
// The opening is ProjectOpen.cpp, the project file's lines as read and
// written ProjectFile.cpp, the save's plan SavePlan.cpp (what they share:
// ProjectFolderParts.h). Paths here are Linux paths (the folder need not lie
// on a drive of the Machine).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vbide {

class VBE;
class VBProject;

// A file of the folder that did not go into the project whole.
struct FolderProblem {
    std::filesystem::path file;
    // true: the module is in the project without what the error names (a
    // form whose .frx cannot be read has its binary properties empty);
    // false: the file was left out.
    bool opened = false;
    long number = 0;
    std::string description;
    // How the messages name the file when not by its Windows path: a file a
    // project file's line names outside the session's drives (a server's
    // share, a way out of the project's drive), as the line writes it.
    std::string named = {};

    // One line for a log: "<file>: not opened: error 321: <description>".
    std::string message() const;
};

// Whether the path names a project file (*.vbp, any letter case; not a
// folder of that name), which openProjectFolder opens as the project.
bool isProjectFile(const std::filesystem::path& path);

// The project files (*.vbp) a folder holds, in name order (letter case
// aside): openProjectFolder takes the first.
std::vector<std::filesystem::path> projectFilesIn(const std::filesystem::path& folder);

// Opens the folder as a new project of the editor. host: the Office host the
// project belongs to ("Access", "Excel", "Word"); "" makes a stand-alone
// project (a project file makes one too). A missing folder raises 76, a
// project file with an invalid Name 380; nothing is added to the editor then.
// `folder` may name a project file (*.vbp) instead: its folder opens as the
// project that file names; a folder of several takes the first by name
// (projectFilesIn). With a project file the project is what it lists: each
// component from the file its line names, wherever that lies (a subfolder,
// "..\..\src\cAsyncSocket.cls", a drive path, in any letter case), within
// the session's drives (a file outside them does not open: 75); a module file
// of the folder it does not list is not the project's. A folder without one
// opens every module file it holds (.bas, .cls, .frm, .ctl, .pag, .dob,
// .dsr). Files that are no module are left alone and not said.
// One bad file never stops the others: a module file
// that cannot be read or parsed, is left out, and a form whose .frx cannot be
// read opens with its binary properties empty; each such file is added to
// `problems` (when given) in the order the files were opened.
std::shared_ptr<VBProject> openProjectFolder(VBE& vbe, const std::filesystem::path& folder,
                                             const std::string& host = "",
                                             std::vector<FolderProblem>* problems = nullptr);

// Whether saveProjectFolder may write into the folder (which need not be
// there yet): every file it is to write (the modules' files, a form's .frx,
// the files of modules that did not open copied from another folder, the
// project file) passes the name check of VB's file functions
// (vb::checkFileToWrite), else the first one refused raises 52 naming it.
void checkProjectSave(VBProject& project, const std::filesystem::path& folder);

// Saves every component into the folder, each into the file it lives in
// there (the file it was read from or last saved to, until it is renamed; a
// new, renamed or imported module's file is its name + ".bas" / ".cls" /
// ".frm"; no two modules share a file, links followed), first planning the
// whole save and checking it, then carrying it out. A module whose files
// already hold what it would write is not written. The project file is
// written back when the project was opened with one: the file as it was
// read, but for the lines the project's changes since call for (its name,
// references added or removed, components added, removed or renamed). A
// missing folder raises 76; a file checkProjectSave refuses, 52 before
// anything is written or removed. Every file is written as VB's file
// functions write one: a read-only, hidden or system file is not written
// over (75), and the others are saved; a form that opened without a .frx it
// names is not saved (its error, naming the .frx); a module whose own file
// another module lives in is not saved (58, naming both). A module not saved
// moves nothing: it keeps its file, which no other module takes, and no
// other module leaves a file because of it. In every folder, a renamed
// module's old file and a removed module's file (VBProject::removedFiles) go
// once the saved files are in place, while they hold what the project put
// there. A renamed module's old file that cannot be removed (read-only), or
// one another open project names, stays: the module is saved all the same.
// The project then counts as saved.
// Gives what the save left as it was, as information (a file another open
// project names; a renamed module's old file that cannot be removed, the
// module saved to its new file all the same).
std::vector<std::string> saveProjectFolder(VBProject& project, const std::filesystem::path& folder);

// A save's plan, made whole before any file is put in place: what happens to
// each file, each question Windows is to ask, the project file's lines, and
// what stops a module (or a file) from being saved as asked. Making it
// stages every file to write beside its place (a file that cannot be written
// whole fails its module there, as a refused name does); carrying it out
// puts them in place, then removes the files that go.
struct SavePlan {
    enum class Act {
        Write,    // a file that is not there yet
        Replace,  // a file there that holds other bytes
        Remove,   // a file that goes once the saved ones are in place
        Leave,    // a file there that stays as it is (it holds the bytes already, or may not go)
    };
    struct Step {
        Act act = Act::Leave;
        std::filesystem::path file;
        std::string module;  // the module it is for ("" for the project file or a removed module's file)
        std::string why;     // a file left or not written: why
    };
    std::vector<Step> steps;
    // Files the save replaces that are not the project's
    // (Windows' "... already exists. Do you want to replace it?"), each once,
    // not answered yet: the plan is made again once they are.
    std::vector<std::filesystem::path> questions;
    // What each question adds to Windows' words ("" for nothing): another
    // open project that names the file, and why.
    std::vector<std::string> questionsWhy;
    // The project file's lines as it is to be written (none without one).
    std::vector<std::string> projectFileLines;
    // What the save does not do as asked (a module not saved and why, a file
    // that cannot go), in the order said; the save then ends with the first's
    // number naming them all.
    std::vector<std::string> failures;
    long failedNumber = 0;
    // What a completed save leaves as it was, said as information.
    std::vector<std::string> notes;

    // What carrying the plan out needs beyond what it says.
    struct Work;
    std::shared_ptr<Work> work;

    // The step for a file (its name, any letter case), if any.
    const Step* stepFor(const std::string& fileName) const;
};

// The plan saveProjectFolder makes and carries out, with no question asked:
// the files whose question is unanswered are in `questions` and planned as if
// the user said Yes. Raises what saveProjectFolder raises before anything is
// written (76, 50289, 52, a project file that cannot be written); nothing is
// put in place.
SavePlan planProjectSave(VBProject& project, const std::filesystem::path& folder);

}  // namespace vbide
