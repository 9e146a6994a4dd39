#pragma once
// The Office applications vbehost can start the editor inside:
// `--host KIND FILE...` makes KIND's Application with the documents open,
// hands it to the add-ins registered for that host (their host connection
// runs as when the real application starts), then starts the editor and its
// add-ins. The script command `host` prints what the application holds.
// Each kind registers itself from its own file with an OfficeHostKindEntry.

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace office {
class Application;
}
namespace vbide {
class DocumentModuleHome;
class VBProject;
}  // namespace vbide

namespace vbehost {

struct OfficeHostKind {
    std::string kind;      // as the option names it: "excel"
    std::string hostName;  // the host the add-ins and projects know: "Excel"
    // The application with the files open (Windows paths of the session's
    // drives); raises the host's error when a file cannot be read.
    std::function<std::shared_ptr<office::Application>(const std::vector<std::string>& files)> open;
    // What the application holds, one item a line, indented by two blanks a level.
    std::function<void(const office::Application& app, std::ostream& out)> print;
    // A project opened in this host (first: the session's first project);
    // none for a host that leaves its projects as they are.
    std::function<void(office::Application& app, vbide::VBProject& project, bool first)> projectOpened;
    // The session ends as the user closes the application: what it asks then
    // (a changed design to save) is asked; none for a host that asks nothing.
    std::function<void(office::Application& app)> sessionEnd;
};

// The indent of a level of `host`'s listing: two blanks a level.
inline std::string hostIndent(int level) {
    return std::string(static_cast<std::size_t>(level) * 2, ' ');
}

void addOfficeHostKind(OfficeHostKind kind);
// The kind of that name (any letter case), nullptr when there is none.
const OfficeHostKind* findOfficeHostKind(const std::string& kind);
// Every kind's name, sorted.
std::vector<std::string> officeHostKindNames();

// Registers a kind at namespace scope: `const OfficeHostKindEntry excel({...});`
struct OfficeHostKindEntry {
    explicit OfficeHostKindEntry(OfficeHostKind kind) { addOfficeHostKind(std::move(kind)); }
};

// Gives the project the module of one of the host's documents (type 100,
// VBComponents::addDocument); one that cannot be added is said on stderr and
// the others go on.
void addHostDocument(vbide::VBProject& project, const std::string& name, const std::string& code = "");

// Where a host keeps its documents' modules whose document files this
// editor reads but writes no code into (a workbook's or a Word document's
// own VBA project): `names` are the modules of the document `document`
// (its file as the messages name it). They live there, never in a module
// file of the project's, and a save of one that changed fails, naming it
// and its document, with its code still in the session.
std::shared_ptr<vbide::DocumentModuleHome> unwrittenDocumentModules(std::vector<std::string> names,
                                                                    std::string document, std::string kind);

// Opens each document of the command line with `open` (Windows paths). One
// the host cannot open (its error raised) is reported as a failure the run
// goes on after, naming the file, and the others are opened, as the
// application reports a damaged file among several and opens the rest.
void openEachDocument(const std::vector<std::string>& files, const std::function<void(const std::string&)>& open);

// A document named on the command line as a Windows path of the session's
// drives. A Linux path (absolute, or relative to the working folder) below a
// drive's root takes that drive's spelling; one outside every drive is
// reached through the first free drive letter from D:, mapped to its folder.
std::string sessionPathOf(const std::string& argument);

}  // namespace vbehost
