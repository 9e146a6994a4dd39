// Opening a project folder (ProjectFolder.h, openProjectFolder).
#include "platform/vbide/ProjectFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include <sys/stat.h>

#include <cerrno>

#include "platform/core/LetterCase.h"
#include "platform/core/Machine.h"
#include "platform/core/ScopeGuard.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/ModuleFiles.h"
#include "platform/vbide/ProjectFileText.h"
#include "platform/vbide/ProjectFolderParts.h"
#include "platform/vbide/ProjectGroup.h"
#include "platform/vbide/TextUtil.h"
#include "platform/vbide/VBE.h"
#include "platform/win/CommonDialog.h"
#include "platform/win/FileCheck.h"
#include "platform/win/FileSystem.h"

namespace vbide {

using text::iequals;
using text::startsWithNoCase;
using text::trim;
using namespace projectfolder;

namespace {

// A file a project file's line leads to, named as the messages name it: a
// way from the project's folder by the Windows path it reaches when that lies
// on one of the session's drives (the project's own folder is reached through
// one); a full path ("\server\share\x.bas", "C:\..\x.bas"), or a way out of
// every drive, as the line writes it. Never a Linux path, nor a drive the
// line does not name.
std::string listedName(const std::filesystem::path& file, const std::string& written) {
    const bool full =
        (!written.empty() && (written[0] == '\\' || written[0] == '/')) || (written.size() >= 2 && written[1] == ':');
    const auto windows = full ? std::string() : platform::Machine::current().toWindowsPath(file.lexically_normal());
    return windows.empty() ? written : windows;
}

// The project's file as the editor shows it: a Windows path, on a drive
// mapped to the folder's parent when the folder lies outside every drive.
std::string shownFileName(const std::filesystem::path& folder, const std::filesystem::path& file) {
    auto w = platform::Machine::current().reachWindowsPath(file, folder.parent_path());
    return w.empty() ? file.string() : w;
}

// vb::fileIdentity for the many files one open looks at, each with one look
// at the disk (lstat): a file that is no link is the file its folder's real
// path names, so each folder is made real (weakly_canonical) once. A link,
// or a name that is not plainly a file's, is looked up as vb::fileIdentity
// does. Its path, in lower case, is the file's fileKey.
class FileIdentities {
public:
    vb::FileIdentity of(const std::filesystem::path& file) {
        const auto name = file.filename();
        const auto parent = file.parent_path();
        struct stat st {};
        const bool listed = ::lstat(file.c_str(), &st) == 0;
        if (name.empty() || name == "." || name == ".." || parent.empty() ||
            (listed ? S_ISLNK(st.st_mode) : errno != ENOENT))
            return vb::fileIdentity(file);
        const auto& real = realFolder(parent);
        if (!real) return vb::fileIdentity(file);
        vb::FileIdentity id;
        id.path = listed ? *real / name : (*real / name).lexically_normal();
        if (listed) {
            id.there = true;
            id.device = static_cast<std::uint64_t>(st.st_dev);
            id.inode = static_cast<std::uint64_t>(st.st_ino);
        }
        return id;
    }

private:
    const std::optional<std::filesystem::path>& realFolder(const std::filesystem::path& folder) {
        auto [at, added] = m_real.try_emplace(folder.native());
        if (added) {
            std::error_code ec;
            auto real = std::filesystem::weakly_canonical(folder, ec);
            if (!ec) at->second = std::move(real);
        }
        return at->second;
    }
    std::unordered_map<std::string, std::optional<std::filesystem::path>> m_real;  // by the folder as named
};

// The project's folder as listed once when it opens, so that a line naming a
// file there ("Module=basMain; BASMAIN.BAS") is found as vb::resolveFrom
// (Machine::findEntry) finds it, without listing the folder again for each
// line: the name itself when it is there, else the first name of the listing
// equal to it in Windows' letter case; a link counts only while it leads to
// a file.
class FolderListing {
public:
    explicit FolderListing(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    void add(std::string name, bool link) {
        m_byFold[vb::toLowerText(name)].push_back(m_names.size());
        m_names.push_back({std::move(name), link});
    }
    // Where a line's file lies when the line names it by a plain name of the
    // folder (nullopt: a way, a drive, or a name Windows trims or refuses:
    // vb::resolveFrom finds it).
    std::optional<std::filesystem::path> find(const std::string& listed) const {
        if (listed.empty() || listed.find_first_of("\\/") != std::string::npos ||
            listed.find_first_not_of(". ") == std::string::npos || listed.back() == '.' || listed.back() == ' ' ||
            std::any_of(listed.begin(), listed.end(), platform::Machine::refusedInNames))
            return std::nullopt;
        const auto bucket = m_byFold.find(vb::toLowerText(listed));
        const Entry* exact = nullptr;
        const Entry* first = nullptr;
        if (bucket != m_byFold.end())
            for (const auto i : bucket->second) {
                const auto& e = m_names[i];
                if (e.name == listed && !exact) exact = &e;
                if (!first && platform::namesEqualNoCase(e.name, listed)) first = &e;
            }
        std::error_code ec;
        auto leads = [&](const Entry& e) { return !e.link || std::filesystem::exists(m_folder / e.name, ec); };
        const Entry* found = exact && leads(*exact) ? exact : first && leads(*first) ? first : nullptr;
        return m_folder / (found ? found->name : listed);
    }

private:
    struct Entry {
        std::string name;
        bool link;
    };
    std::filesystem::path m_folder;
    std::vector<Entry> m_names;
    std::unordered_map<std::string, std::vector<std::size_t>> m_byFold;
};

}  // namespace

bool isProjectFile(const std::filesystem::path& path) {
    std::error_code ec;
    return extensionOf(path) == "vbp" && !std::filesystem::is_directory(path, ec);
}

std::vector<std::filesystem::path> projectFilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const auto name = entry.path().filename().string();
        std::error_code kind;
        if (!name.empty() && name[0] != '.' && extensionOf(entry.path()) == "vbp" && !entry.is_directory(kind))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return lower(a.filename().string()) < lower(b.filename().string()); });
    return files;
}

std::string FolderProblem::message() const {
    return (named.empty() ? shownName(file) : named) +
           (opened ? ": opened without its binary properties" : ": not opened") + ": error " + std::to_string(number) +
           ": " + description;
}

std::shared_ptr<VBProject> openProjectFolder(VBE& vbe, const std::filesystem::path& where, const std::string& host,
                                             std::vector<FolderProblem>* problems) {
    std::error_code ec;
    // A project file names the project, its folder the folder it lies in.
    std::filesystem::path folder = where, chosenProjectFile;
    if (isProjectFile(where)) {
        chosenProjectFile = where;
        folder = where.parent_path().empty() ? std::filesystem::path(".") : where.parent_path();
    }
    if (!std::filesystem::is_directory(folder, ec))
        throw vb::Error(errPathNotFound, "Path not found: '" + shownName(folder) + "'");
    // A project file opened by a Linux path opens every file its lines name,
    // as from a drive path: its drive reaches them all.
    if (!chosenProjectFile.empty()) {
        reachProjectFiles({chosenProjectFile});
    } else if (auto* machine = platform::Machine::tryCurrent();
               machine && machine->toWindowsPath(std::filesystem::absolute(folder, ec)).empty()) {
        if (const auto files = projectFilesIn(folder); !files.empty()) reachProjectFiles({files.front()});
    }

    // A folder outside the session's drives is reached through a drive of
    // its own, as the project's FileName shows it: every message names its
    // files by that drive too.
    shownFileName(folder, folder);
    std::vector<FolderProblem> found;
    // Files that are no module (a README, a backup "basText.bas.bak",
    // "clsOrder.cls~", a key) are the user's: left alone, and not said.
    std::vector<std::filesystem::path> modules, projectFiles;
    FolderListing listing(folder);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        auto name = entry.path().filename().string();
        // A link whose target is gone is no folder: it opens as the file it
        // names, which is not there (said, as for a file a line names).
        std::error_code kind;
        listing.add(name, entry.is_symlink(kind));
        if (name.empty() || name[0] == '.' || entry.is_directory(kind)) continue;
        auto ext = extensionOf(entry.path());
        if (moduleFileType(ext))
            modules.push_back(entry.path());
        else if (ext == "vbp")
            projectFiles.push_back(entry.path());
    }
    if (ec) throw vb::Error(errPathFileAccess, "Path/File access error: '" + shownName(folder) + "'");
    auto byName = [](const auto& a, const auto& b) {
        return lower(a.filename().string()) < lower(b.filename().string());
    };
    std::filesystem::path projectFile = chosenProjectFile;
    if (projectFile.empty() && !projectFiles.empty())
        projectFile = *std::min_element(projectFiles.begin(), projectFiles.end(), byName);

    std::string name = folderProjectName(folder);
    std::string vbpBytes;
    ProjectFileText vbp;
    std::vector<Reference::Info> references;
    // The conditional compilation arguments a project file sets (none
    // without its CondComp line); unknown without a project file.
    std::optional<std::string> condComp;
    // The module files in the order they open, each with the project file's
    // lines that name it (none when it lists none) and what it is: each file
    // is looked up once, and known by that as the session's record of it too.
    struct Listed {
        std::filesystem::path file;
        std::vector<std::size_t> lines;
        vb::FileIdentity identity;
        std::string key;  // fileKey
    };
    std::vector<Listed> ordered;
    FileIdentities identities;
    std::vector<VBProject::UnopenedModule> unopened;
    // Inside an Office host the folder is that host's project, project file
    // or not: the file gives its name, components and further references.
    const bool standAlone = host.empty() || iequals(host, "VBRUN");
    if (projectFile.empty()) {
        // A folder without a project file: every module file it holds.
        std::sort(modules.begin(), modules.end(), byName);
        for (const auto& m : modules) {
            auto identity = identities.of(m);
            auto key = vb::toLowerText(identity.path.string());
            ordered.push_back({m, {}, std::move(identity), std::move(key)});
        }
    } else {
        // With a project file the project is what it lists, as the editor
        // opens it: each component from the file its line names, wherever
        // that lies (a subfolder, "..\..\src\cAsyncSocket.cls", a drive
        // path, any letter case), so long as the session's drives reach it.
        // A module file of the folder it does not list is not the project's.
        // The files by what they are (fileKey), each opened once.
        std::unordered_map<std::string, std::size_t> orderedAt;
        // The session's drives bound where a line may lead, once they reach
        // the project's own folder (a folder no drive letter was left for is
        // named by its Linux path, and so are its files).
        auto* machine = platform::Machine::tryCurrent();
        std::error_code none;
        if (machine && !machine->withinReach(std::filesystem::absolute(folder, none))) machine = nullptr;
        // What lies below the folder lies within the drives that reach it.
        auto folderNamed = std::filesystem::absolute(folder, none).lexically_normal().native();
        if (folderNamed.size() > 1 && folderNamed.back() == '/') folderNamed.pop_back();
        if (folderNamed != "/") folderNamed += '/';
        auto reached = [&](const std::filesystem::path& path) {
            const auto named = std::filesystem::absolute(path, none).lexically_normal();
            return named.native().starts_with(folderNamed) || machine->withinReach(named);
        };
        vbpBytes = readBytes(projectFile);
        checkProjectFileBytes(vbpBytes, projectFile);
        vbp = readProjectFileText(vbpBytes);
        condComp = std::string();
        for (std::size_t index = 0; index < vbp.lines.size(); ++index) {
            const auto& line = vbp.lines[index];
            // A section's keys are its writer's, not the project's.
            if (!line.mainSection || line.key.empty()) continue;
            const auto& key = line.key;
            const auto& value = line.value;
            if (iequals(key, "Name")) {
                name = text::unquote(value);
                if (!isValidIdentifier(name, 128))
                    throw vb::Error(errInvalidPropertyValue,
                                    "Invalid project name '" + name + "' in '" + shownName(projectFile) + "'");
            } else if (iequals(key, "CondComp")) {
                condComp = text::unquote(value);
            } else if (iequals(key, "Reference")) {
                Reference::Info info;
                if (parseReference(value, info)) references.push_back(info);
            } else if (isComponentKey(key)) {
                const auto file = listedFile(value);
                if (file.empty()) continue;
                // A plain name of the folder is found in its listing, any
                // other way as vb::resolveFrom finds it.
                const auto plain = listing.find(file);
                const auto path = plain ? *plain : listedPath(folder, file);
                auto identity = identities.of(path);
                auto fileKeyOf = vb::toLowerText(identity.path.string());
                const auto at = orderedAt.emplace(fileKeyOf, ordered.size());
                if (!at.second) {
                    // Listed twice (or by two ways to one file): one module.
                    if (at.first->second != std::string::npos) ordered[at.first->second].lines.push_back(index);
                    continue;
                }
                // The message names the file between `before` and `after`.
                auto notOpened = [&](long number, const char* before, const char* after) {
                    // A module the project lists that does not open: its line
                    // stays the project's.
                    at.first->second = std::string::npos;
                    unopened.push_back({path, line.text});
                    const auto written = listedName(path, file);
                    found.push_back({path, false, number, before + written + after, written});
                };
                if (!identity.there)
                    notOpened(errFileNotFound, "File not found: '", "'");
                else if (machine && !reached(path))
                    notOpened(errPathFileAccess, "Path/File access error: '", "' lies outside the session's drives");
                else if (!moduleFileType(extensionOf(path)))
                    notOpened(errInvalidFileFormat, "Not a module file: '", "'");
                else
                    ordered.push_back({path, {index}, std::move(identity), std::move(fileKeyOf)});
            }
        }
    }

    auto project = vbe.VBProjects()->addProject(name, standAlone ? "VBRUN" : host);
    std::vector<VBProject::ProjectFileRecord::Component> listed;
    {
        // A project that could not be read whole is not left open.
        platform::FailureGuard closed([&] { vbe.VBProjects()->Remove(project); });
        if (!standAlone)
            for (const auto& info : hostProjectReferences(host)) project->References()->addReference(info);
        for (const auto& info : references) {
            auto ref = info;
            if (!standAlone) {
                // What the host gives its project stays as the host gives it,
                // and the stand-alone run time has no place there.
                bool given = iequals(ref.guid, knownLibrary("VBRUN").guid);
                for (const auto& r : *project->References()) given = given || iequals(r->Guid(), ref.guid);
                if (given) continue;
            } else if (iequals(ref.guid, knownLibrary("VBA").guid)) {
                ref.builtIn = true;
            } else if (project->References()->Count() >= 2 &&
                       iequals(ref.guid, project->References()->Item(2)->Guid())) {
                continue;
            }
            project->References()->addReference(ref);
        }
        // A file reached by two names (a link to another module file of the
        // folder) is one file, and so one module: it opens once, under the
        // first name, and lives in that file.
        std::map<std::string, std::size_t> openedFiles;  // by fileKey: its entry in `listed`
        // In a folder without a project file, a module file named after the
        // module it holds ("A.bas" naming A) keeps that name from the copies
        // beside it ("A - Copy.bas" naming A, which folder order opens
        // first): a copy gets the name the editor gives it, and the user's
        // own file stays A. Only a file not opened
        // yet keeps a name; each is read for its name at most once.
        std::map<std::size_t, bool> namesItself;  // by index in `modules`
        std::unordered_map<std::string, std::vector<std::size_t>, vb::TextHash, vb::TextEqual> moduleNamed;
        if (projectFile.empty())
            for (std::size_t m = 0; m < modules.size(); ++m) moduleNamed[modules[m].filename().string()].push_back(m);
        auto keptFor = [&](const std::string& wanted) {
            for (const char* ext : {".bas", ".cls", ".frm"}) {
                const auto files = moduleNamed.find(wanted + ext);
                if (files == moduleNamed.end()) continue;
                for (const auto m : files->second) {
                    if (openedFiles.count(fileKey(modules[m]))) continue;
                    auto known = namesItself.find(m);
                    if (known == namesItself.end()) {
                        bool itself = false;
                        try {
                            itself = iequals(parseModuleText(decodeModuleBytes(readBytes(modules[m]))).name, wanted);
                        } catch (const vb::Error&) {
                            // Not read: it keeps no name.
                        }
                        known = namesItself.emplace(m, itself).first;
                    }
                    if (known->second) return true;
                }
            }
            return false;
        };
        for (const auto& [file, lines, identity, key] : ordered) {
            if (const auto opened = openedFiles.find(key); opened != openedFiles.end()) {
                // The project file's lines that name it by the other name are that module's.
                if (opened->second < listed.size()) {
                    auto& named = listed[opened->second].lines;
                    named.insert(named.end(), lines.begin(), lines.end());
                    std::sort(named.begin(), named.end());
                }
                continue;
            }
            auto& opened = openedFiles.emplace(key, std::string::npos).first->second;
            std::vector<vb::Error> lost;
            try {
                // With a project file, its lines name the project's files.
                auto component = project->components()->importFrom(
                    file, &lost, true, folder, &identity,
                    projectFile.empty() ? std::function<bool(const std::string&)>(keptFor) : nullptr);
                if (component) {
                    opened = listed.size();
                    listed.push_back({component, component->name(), lines});
                }
            } catch (const vb::Error& e) {
                auto desc = e.Description();
                if (desc.find(file.filename().string()) == std::string::npos) desc += " ('" + shownName(file) + "')";
                found.push_back({file, false, e.Number(), desc});
                unopened.push_back({file, lines.empty() ? std::string() : vbp.lines[lines.front()].text});
            }
            for (const auto& e : lost) found.push_back({file, true, e.Number(), e.Description()});
        }
    }
    // In the order the project file lists them (those it does not list last).
    std::unordered_map<std::string, std::size_t> lineOfText;
    for (std::size_t i = 0; i < vbp.lines.size(); ++i) lineOfText.emplace(vbp.lines[i].text, i);
    auto listedAt = [&](const VBProject::UnopenedModule& u) {
        const auto line = u.projectFileLine.empty() ? lineOfText.end() : lineOfText.find(u.projectFileLine);
        return line == lineOfText.end() ? vbp.lines.size() : line->second;
    };
    // Each one's place looked up once, not at each comparison.
    std::vector<std::pair<std::size_t, std::size_t>> places;  // listedAt, index in `unopened`
    for (std::size_t i = 0; i < unopened.size(); ++i) places.emplace_back(listedAt(unopened[i]), i);
    std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto& kept = project->unopenedModules();
    kept.clear();
    for (const auto& [at, i] : places) kept.push_back(std::move(unopened[i]));
    project->setSourceFolder(folder);
    project->setConditionalCompilationArguments(condComp);
    project->setFileName(shownFileName(folder, projectFile.empty() ? folder : projectFile));
    if (!projectFile.empty()) {
        auto& record = project->projectFile();
        record.fileName = projectFile.filename().string();
        record.bytes = std::move(vbpBytes);
        record.name = project->Name();
        for (const auto& r : *project->References())
            if (!r->Guid().empty()) record.references.push_back(referenceKey(r->Guid(), r->Major(), r->Minor()));
        record.components = std::move(listed);
        if (auto editor = project->VBE()) editor->sessionFiles().note(projectFile, record.bytes, project);
    }
    project->markSaved();
    if (problems) problems->insert(problems->end(), found.begin(), found.end());
    return project;
}

}  // namespace vbide
