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
#include "platform/vbide/TextUtil.h"
#include "platform/vbide/VBE.h"
#include "platform/win/CommonDialog.h"
#include "platform/win/FileCheck.h"
#include "platform/win/FileSystem.h"

namespace vbide {

using text::iequals;
using text::startsWithNoCase;
using text::trim;

namespace {

std::string lower(const std::string& s) {
    return vb::toLowerText(s);
}

std::string extensionOf(const std::filesystem::path& p) {
    auto e = p.extension().string();
    return e.empty() ? e : lower(e.substr(1));
}

// A file as the editor's messages name it: its Windows path when it lies on
// one of the session's drives, never the Linux folder a drive stands on.
std::string shownName(const std::filesystem::path& file) {
    auto* machine = platform::Machine::tryCurrent();
    return machine ? machine->windowsNameOf(file) : file.string();
}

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

// A folder's name as a project name: what is not a letter, digit or
// underscore becomes an underscore.
std::string projectNameFrom(const std::string& folderName) {
    std::string name;
    for (char c : folderName) name += (std::isalnum(static_cast<unsigned char>(c)) || c == '_') ? c : '_';
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) name = "P" + name;
    if (!isValidIdentifier(name, 128)) name = "VBAProject";
    return name;
}

// The name a folder gives a project opened without a project file's Name.
std::string folderProjectName(const std::filesystem::path& folder) {
    return projectNameFrom(folder.filename().empty() ? folder.parent_path().filename().string()
                                                     : folder.filename().string());
}

// "Reference=*\G{GUID}#4.2#0#path#Description"
bool parseReference(const std::string& value, Reference::Info& info) {
    if (!startsWithNoCase(value, "*\\G")) return false;
    std::vector<std::string> parts;
    std::size_t b = 3;
    for (int i = 0; i < 4; ++i) {
        auto hash = value.find('#', b);
        if (hash == std::string::npos) return false;
        parts.push_back(value.substr(b, hash - b));
        b = hash + 1;
    }
    parts.push_back(value.substr(b));
    // A reference without its library's GUID is none (nor could it be saved).
    if (parts[0].empty()) return false;
    info.guid = parts[0];
    // A version part is a word: what lies outside 0 to FFFF is taken as the
    // nearest end, so that it is written back as it reads.
    auto word = [](const std::string& hex) { return std::clamp(std::strtol(hex.c_str(), nullptr, 16), 0L, 0xFFFFL); };
    auto dot = parts[1].find('.');
    info.major = word(parts[1].substr(0, dot));
    info.minor = dot == std::string::npos ? 0 : word(parts[1].substr(dot + 1));
    info.fullPath = parts[3];
    info.description = parts[4];
    if (isKnownLibrary(info.guid)) {
        info.name = knownLibrary(info.guid).name;
    } else {
        auto file = info.fullPath.substr(info.fullPath.find_last_of("\\/") + 1);
        info.name = file.substr(0, file.find('.'));
    }
    return true;
}

std::string formatReference(const Reference& r) {
    char version[40];
    std::snprintf(version, sizeof version, "%lx.%lx", r.Major(), r.Minor());
    return "Reference=*\\G" + r.Guid() + "#" + version + "#0#" + r.FullPath() + "#" + r.Description();
}

// The file a Module=/Class=/Form= line names ("Name; file" or "file").
std::string listedFile(const std::string& value) {
    auto semi = value.find(';');
    return std::string(trim(semi == std::string::npos ? value : value.substr(semi + 1)));
}

// Where a file a component line lists (listedFile) lies, as the editor finds
// it: a name of the folder, a way from it ("..\Orders\basMain.bas"), a full
// path ("D:\Orders\basMain.bas"), in any letter case.
std::filesystem::path listedPath(const std::filesystem::path& folder, const std::string& listed) {
    return vb::resolveFrom(folder, listed);
}

// A reference as a project file tells one apart: "{GUID}#major.minor".
std::string referenceKey(const std::string& guid, long major, long minor) {
    return vb::toUpperText(guid) + "#" + std::to_string(major) + "." + std::to_string(minor);
}

// The project file's keys the project is read from.
// Each names a component's file: "Module=Name; File.bas", "Class=Name;
// File.cls", "Form=File.frm" (forms and MDI forms), "UserControl=File.ctl",
// "PropertyPage=File.pag", "UserDocument=File.dob", "Designer=File.dsr".
bool isComponentKey(const std::string& key) {
    for (const char* k : {"Module", "Class", "Form", "UserControl", "PropertyPage", "UserDocument", "Designer"})
        if (iequals(key, k)) return true;
    return false;
}

// A component's line as the editor writes it, naming its module file ("" for
// a kind the project file does not list: a host's document).
std::string componentLineOf(const VBComponent& c, const std::string& fileName) {
    if (fileName.empty()) return "";
    switch (c.Type()) {
        case vbext_ct_StdModule:
            return "Module=" + c.name() + "; " + fileName;
        case vbext_ct_ClassModule:
            return "Class=" + c.name() + "; " + fileName;
        case vbext_ct_MSForm:
        case vbext_ct_VBForm:
        case vbext_ct_VBMDIForm:
            return "Form=" + fileName;
        case vbext_ct_UserControl:
            return "UserControl=" + fileName;
        case vbext_ct_PropPage:
            return "PropertyPage=" + fileName;
        case vbext_ct_DocObject:
            return "UserDocument=" + fileName;
        case vbext_ct_ActiveXDesigner:
            return "Designer=" + fileName;
        default:
            return "";
    }
}

// Whether a component line names the file `fileName` of the folder, as
// opening the folder finds it: by its name, or by another way to it. Called
// once the file is written.
bool lineNamesFile(const ProjectFileLine& line, const std::filesystem::path& folder, const std::string& fileName) {
    const auto listed = listedFile(line.value);
    if (listed.empty()) return false;
    if (iequals(listed, fileName)) return true;
    std::error_code ec;
    return std::filesystem::equivalent(listedPath(folder, listed), listedPath(folder, fileName), ec);
}

// A file the project's folder listed (or the save just found there): one
// that has gone since is no "File not found" of the user's naming.
std::string readBytes(const std::filesystem::path& file) {
    return readFileBytes(file, shownName(file), MissingFile::AccessError);
}

// A file as a save's plan tells files apart: the file it is (links
// followed), its name without regard to letter case, as Windows finds it.
// The file need not be there.
std::string fileKey(const std::filesystem::path& file) {
    std::error_code ec;
    const auto known = std::filesystem::weakly_canonical(file, ec);
    return vb::toLowerText((ec ? file.lexically_normal() : known).string());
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

// A file as a project file's line in `folder` names it: its name when it
// lies there, else the way to it from there, as the editor writes one
// ("Modules\Colors.bas", "..\..\src\cAsyncSocket.cls"), or its
// Windows path where no way leads (another drive).
std::string wayFromFolder(const std::filesystem::path& folder, const std::filesystem::path& file) {
    if (file.parent_path() == folder) return file.filename().string();
    std::error_code ec;
    const auto real = [&](const std::filesystem::path& p) {
        const auto known = std::filesystem::weakly_canonical(std::filesystem::absolute(p, ec), ec);
        return ec ? p.lexically_normal() : known;
    };
    const auto from = real(folder), to = real(file);
    if (to.parent_path() == from) return to.filename().string();
    const auto way = to.lexically_relative(from);
    auto* machine = platform::Machine::tryCurrent();
    const auto windowsFrom = machine ? machine->toWindowsPath(from) : std::string();
    const auto windowsTo = machine ? machine->toWindowsPath(to) : std::string();
    // Another drive (or none) is named by its full path.
    if (way.empty() || (!windowsTo.empty() && !windowsFrom.empty() && windowsTo[0] != windowsFrom[0]))
        return windowsTo.empty() ? to.string() : windowsTo;
    std::string written;
    for (const auto& part : way) written += (written.empty() ? "" : "\\") + part.string();
    return written;
}

// The components a save leaves where they are, in the folder saved to: one
// whose save failed (or would take the file of another such) is not written,
// and the file it has there stays its own, as it was.
struct Held {
    std::filesystem::path folder;
    std::set<const VBComponent*> components;

    bool has(const VBComponent& c) const { return components.count(&c) != 0; }
};

// Where each module of the project goes in a save into a folder: the one
// model of where a module lives.
//  - A module lives in its place there (VBComponent::places: the file it
//    was read from, or the one a save last put it in) until it is renamed;
//    in a folder where it has none, in a file of the name of the one it
//    lives in where the project came from (the project saved elsewhere as
//    the user keeps it). So a copy "A - Copy.bas" naming A, which opened as
//    A1, stays A1's file, and the folder reopens as it was.
//  - A new, renamed or imported module goes to a file of its own name (name
//    and its kind's extension, as Export names it).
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

    // The component's file as the project file's line names it: its name,
    // or the way to it from the folder ("Modules\Colors.bas") for one that
    // lies elsewhere ("" for one of no module file).
    std::string nameOf(const VBComponent& c) const {
        const auto f = file.find(&c);
        return f == file.end() ? std::string() : wayFromFolder(folder, f->second);
    }
    bool takes(const std::filesystem::path& f) const { return taken.count(fileKey(f)) != 0; }
};

// Where a module's file goes in a folder the project is saved into: the same
// way from it as from the project's folder ("src\Util.bas" goes to
// "<folder>\src\Util.bas"), so the folder saved to opens as the project; a
// file from outside the project's folder (by "..", on another drive) goes
// into the folder itself. Only ever inside the folder saved to.
std::filesystem::path sameWayIn(const std::filesystem::path& folder, const std::filesystem::path& projectFolder,
                                const std::filesystem::path& file) {
    std::error_code ec;
    const auto real = [&](const std::filesystem::path& p) {
        const auto known = std::filesystem::weakly_canonical(std::filesystem::absolute(p, ec), ec);
        return ec ? p.lexically_normal() : known;
    };
    const auto way = real(file).lexically_relative(real(projectFolder));
    const bool inside = !way.empty() && way.begin()->string() != ".." && way.is_relative();
    if (!inside || way.parent_path().empty()) return platform::Machine::entryNamed(folder, file.filename().string());
    auto at = folder;
    for (const auto& part : way.parent_path()) at = platform::Machine::entryNamed(at, part.string());
    return platform::Machine::entryNamed(at, way.filename().string());
}

FilePlan planFiles(VBProject& project, const std::filesystem::path& folder, const Held& held) {
    FilePlan plan;
    plan.folder = folder;
    std::map<std::string, const VBComponent*> owner;  // by fileKey
    std::map<const VBComponent*, bool> named;         // whether its file there names it
    std::deque<const VBComponent*> homeless;
    auto settle = [&](const VBComponent* c, const std::filesystem::path& f, bool isNamed) {
        plan.file[c] = f;
        owner[fileKey(f)] = c;
        named[c] = isNamed;
    };
    auto unsettle = [&](const VBComponent* c) {
        owner.erase(fileKey(plan.file[c]));
        plan.file.erase(c);
        homeless.push_back(c);
    };
    for (const auto& c : *project.components())
        if (held.has(*c) && !moduleFileExtension(c->Type()).empty())
            if (const auto* place = c->placeIn(folder)) settle(c.get(), place->file, true);
    for (const auto& c : *project.components()) {
        if (held.has(*c) || moduleFileExtension(c->Type()).empty()) continue;
        std::optional<std::pair<std::filesystem::path, bool>> lives;
        if (const auto* place = c->placeIn(folder)) {
            if (iequals(place->name, c->name())) lives.emplace(place->file, place->named);
        } else if (const auto* home = c->placeIn(project.sourceFolder()); home && iequals(home->name, c->name())) {
            lives.emplace(sameWayIn(folder, project.sourceFolder(), home->file), home->named);
        }
        if (!lives) {
            homeless.push_back(c.get());
            continue;
        }
        const auto other = owner.find(fileKey(lives->first));
        if (other == owner.end()) {
            settle(c.get(), lives->first, lives->second);
        } else if (!held.has(*other->second) && lives->second && !named[other->second]) {
            unsettle(other->second);
            settle(c.get(), lives->first, true);
        } else {
            homeless.push_back(c.get());
        }
    }
    while (!homeless.empty()) {
        const auto* c = homeless.front();
        homeless.pop_front();
        const auto ext = "." + moduleFileExtension(c->Type());
        const auto own = platform::Machine::entryNamed(folder, c->name() + ext);
        if (!owner.count(fileKey(own))) {
            settle(c, own, true);
            continue;
        }
        // The file of its name is another module's, which lives there and is
        // not moved for it (a save writes no file whose module nobody
        // changed): this one goes to the first file of its name with a number
        // that neither a module of the plan takes nor the folder holds
        // ("Gamma1.bas"), and the project file's line names it there.
        for (unsigned long n = 1;; ++n) {
            const auto numbered = platform::Machine::entryNamed(folder, c->name() + std::to_string(n) + ext);
            std::error_code none;
            if (owner.count(fileKey(numbered)) ||
                std::filesystem::exists(std::filesystem::symlink_status(numbered, none)))
                continue;
            settle(c, numbered, true);
            break;
        }
    }
    for (const auto& [c, f] : plan.file) {
        plan.taken.insert(fileKey(f));
        if (held.has(*c)) continue;
        if (const auto* place = c->placeIn(folder); place && fileKey(place->file) != fileKey(f))
            plan.leaves[c] = place->file;
    }
    return plan;
}

// Whether a module that did not open has its file among the project's own:
// a module file of the folder the project was opened from (not one the
// project file names elsewhere, nor a file of another kind).
bool ownFileOf(VBProject& project, const VBProject::UnopenedModule& module) {
    std::error_code ec;
    const auto ext = extensionOf(module.file);
    return (ext == "bas" || ext == "cls" || ext == "frm") && std::filesystem::is_regular_file(module.file, ec) &&
           std::filesystem::equivalent(module.file.parent_path(), project.sourceFolder(), ec);
}

// The .frx files a module file names, each once, in the order it names them:
// the form's own (its OleObjectBlob), an icon's, a picture's, a list's items.
// Every line of the file is looked at, not a parsed designer block: the file
// may be one of a module that did not open.
std::vector<std::string> frxNamedBy(const std::string& moduleBytes) {
    std::vector<std::string> names;
    forEachFrxName(splitModuleLines(decodeModuleBytes(moduleBytes)),
                   [&](std::size_t, const FrxNamePlace&, std::string name) {
                       if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
                           names.push_back(std::move(name));
                   });
    return names;
}

// The .frx files a form file's bytes name, each as the folder spells it
// (Windows finds "FORM1.FRX" as Form1.frx); a name the folder lacks stays as
// written.
std::vector<std::string> frxNamedByOnDisk(const std::filesystem::path& folder, const std::string& moduleBytes) {
    std::vector<std::string> names;
    for (const auto& name : frxNamedBy(moduleBytes)) {
        // One named by a way ("res\F.frx") is the form's alone, saved with it.
        if (frxNamedByPath(name)) continue;
        auto onDisk = platform::Machine::entryNamed(folder, name).filename().string();
        if (std::find(names.begin(), names.end(), onDisk) == names.end()) names.push_back(std::move(onDisk));
    }
    return names;
}

// What frxNamedByOnDisk gives for a file, nothing when it cannot be read.
std::vector<std::string> frxNamedByFile(const std::filesystem::path& file) {
    try {
        return frxNamedByOnDisk(file.parent_path(), readBytes(file));
    } catch (const vb::Error&) {
        return {};
    }
}

// Whether two paths lead to one file: the same file by any way to it, or the
// same name in the same folder for one that is not there (vb::fileIdentity).
using vb::sameFile;

// Whether another open project names the file: a module of it lives there,
// or it is a module of that project that did not open, or its project file
// lists it ("Module=basText; ..\p\basText.bas"). "" when none does, else
// that project as the messages name it.
std::string otherProjectNaming(VBProject& project, const std::filesystem::path& file) {
    auto vbe = project.VBE();
    if (!vbe) return {};
    for (const auto& other : *vbe->VBProjects()) {
        if (other.get() == &project) continue;
        bool names = false;
        for (const auto& c : *other->components())
            for (const auto& place : c->places()) names = names || sameFile(place.file, file);
        for (const auto& u : other->unopenedModules()) names = names || sameFile(u.file, file);
        if (!names && !other->projectFile().bytes.empty())
            for (const auto& line : readProjectFileText(other->projectFile().bytes).lines)
                if (line.mainSection && isComponentKey(line.key) && !listedFile(line.value).empty() &&
                    sameFile(listedPath(other->sourceFolder(), listedFile(line.value)), file))
                    names = true;
        if (names)
            return "the project " + other->Name() + (other->hasFileName() ? " ('" + other->FileName() + "')" : "");
    }
    return {};
}

// The one rule for every file a save replaces or removes, as a
// version-control checkout keeps it: a file there is the project's to replace
// or remove only while it holds, byte for byte, what the project read from it
// or last saved there (VBE::sessionFiles, which Export forgets a file for:
// the user's copy) and no other open project names it. Any other file at
// that place is the user's: a save asks before it replaces one, as Windows
// asks, and never removes one. "" when the file is the project's (or is not
// there), else why it is not, for the message that names it.
std::string notTheProjects(VBProject& project, const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    if (const auto other = otherProjectNaming(project, file); !other.empty()) return "it is named by " + other + " too";
    const auto vbe = project.VBE();
    if (vbe && vbe->sessionFiles().holdsWhatProjectLeft(file, project)) return {};
    return "it holds what was written there since the project read or saved it";
}

// The .frx files still named in the folder: by its form files (but those
// `going` takes) and by the modules that did not open, whose files are the
// only copy of them.
class FrxNamed {
public:
    FrxNamed(VBProject& project, const std::filesystem::path& folder,
             const std::function<bool(const std::filesystem::path&)>& going) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (extensionOf(entry.path()) == "frm" && !going(entry.path())) nameAll(entry.path());
        for (const auto& u : project.unopenedModules()) nameAll(u.file);
    }
    bool holds(const std::filesystem::path& frx) const {
        return std::any_of(m_named.begin(), m_named.end(), [&](const auto& f) { return sameFile(f, frx); });
    }

private:
    void nameAll(const std::filesystem::path& file) {
        for (const auto& n : frxNamedByFile(file)) m_named.push_back(file.parent_path() / n);
    }
    std::vector<std::filesystem::path> m_named;
};

// A module file that did not open, saved with the project to another folder:
// copied as it is, with the .frx files its lines name that lie beside it.
void copyUnopened(const std::filesystem::path& file, const std::filesystem::path& folder, vb::WholeFiles& files) {
    std::error_code ec;
    if (std::filesystem::equivalent(file.parent_path(), folder, ec)) return;
    const auto bytes = readBytes(file);
    const auto fileName = file.filename().string();
    std::vector<std::string> frx;
    for (const auto& name : frxNamedByOnDisk(file.parent_path(), bytes))
        if (name != fileName && std::filesystem::is_regular_file(file.parent_path() / name, ec)) frx.push_back(name);
    files.write(folder / fileName, bytes);
    for (const auto& name : frx) files.write(folder / name, readBytes(file.parent_path() / name));
}

// The project file written to the folder as the project now stands, the
// file as it was read changed only where the project changed since: the
// Name line of a renamed project, the Reference lines of references added
// or removed, the component lines of modules added, removed or renamed (or
// whose line no longer leads to the file they are saved to). Every other
// line stays as it was, where it was, in the file's encoding and with its
// line end; a new line goes beside the last one of its kind. A file whose
// project did not change is written back byte for byte. plan: the file each
// component goes to. unsaved:
// the components whose files the save does not write; the file names what
// the folder holds of them: in the project's own folder their lines stay as
// they were (a renamed one's old file stays), in another they go, and one
// that had none gets none. removedStaying, removedGoing: the files of
// modules removed from the project that the save leaves (they cannot be
// removed) or removes: a line that names one stays or goes with it. The
// file is written into `files`, and is the next save's starting point once
// in place.
std::function<void()> saveProjectFile(VBProject& project, const std::filesystem::path& folder, const FilePlan& plan,
                                      const Held& unsaved, const std::vector<std::filesystem::path>& removedStaying,
                                      const std::vector<std::filesystem::path>& removedGoing, vb::WholeFiles& files) {
    auto& record = project.projectFile();
    const auto read = readProjectFileText(record.bytes);
    const auto& lines = read.lines;
    using Component = std::shared_ptr<VBComponent>;
    // Each line as it is to be written (nullopt: left out) and the component
    // it names; the new lines after each line (key -1: before the first).
    std::vector<std::optional<ProjectFileLine>> kept(lines.begin(), lines.end());
    std::vector<Component> owner(lines.size());
    std::map<std::ptrdiff_t, std::vector<std::pair<ProjectFileLine, Component>>> added;
    auto lineOf = [&](const std::string& text) { return newProjectFileLine(read, text, record.fileName); };
    auto replace = [&](std::size_t at, const std::string& text) {
        auto line = lineOf(text);
        line.lineEnd = lines[at].lineEnd;
        kept[at] = std::move(line);
    };
    // The last line of the main section that `which` takes (-1: none).
    auto lastWhere = [&](const auto& which) {
        for (std::size_t i = lines.size(); i-- > 0;)
            if (lines[i].mainSection && which(lines[i])) return static_cast<std::ptrdiff_t>(i);
        return std::ptrdiff_t{-1};
    };
    auto lastOf = [&](std::initializer_list<const char*> keys) {
        return lastWhere([&](const ProjectFileLine& l) {
            return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return iequals(l.key, k); });
        });
    };
    auto present = [&](const Component& c) {
        return c &&
               std::find(project.components()->begin(), project.components()->end(), c) != project.components()->end();
    };
    auto fileNameOf = [&](const VBComponent& c) { return plan.nameOf(c); };
    std::error_code ec;
    const bool home = std::filesystem::equivalent(folder, project.sourceFolder(), ec);

    // References: those of a library the project has as it had them keep
    // their lines; a line of a library removed, or now of another version,
    // goes; one the project did not have gets a line after the last one. A
    // line the project was not read from (the host gives that library) stays.
    std::map<std::string, std::string> then, now;  // GUID -> key
    for (const auto& key : record.references) then[key.substr(0, key.find('#'))] = key;
    std::vector<std::shared_ptr<Reference>> newReferences;
    long index = 0;
    for (const auto& r : *project.References()) {
        ++index;
        // A library without its GUID cannot be read back.
        if (r->Guid().empty()) continue;
        const auto key = referenceKey(r->Guid(), r->Major(), r->Minor());
        const auto guid = key.substr(0, key.find('#'));
        now[guid] = key;
        // The host's library is implied by the project's type.
        if (index == 2 && r->BuiltIn()) continue;
        if (then.count(guid) == 0 || then[guid] != key) newReferences.push_back(r);
    }
    std::set<std::string> listedKeys;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Reference::Info info;
        if (!lines[i].mainSection || !iequals(lines[i].key, "Reference") || !parseReference(lines[i].value, info))
            continue;
        const auto key = referenceKey(info.guid, info.major, info.minor);
        const auto guid = key.substr(0, key.find('#'));
        const bool changed = then.count(guid) && (now.count(guid) == 0 || now[guid] != then[guid]);
        if (changed && (now.count(guid) == 0 || now[guid] != key))
            kept[i].reset();
        else
            listedKeys.insert(key);
    }
    const auto referencesAt = lastOf({"Reference"}) >= 0 ? lastOf({"Reference"}) : lastOf({"Type"});
    for (const auto& r : newReferences)
        if (!listedKeys.count(referenceKey(r->Guid(), r->Major(), r->Minor())))
            added[referencesAt].emplace_back(lineOf(formatReference(*r)), nullptr);

    // Components: one as it was keeps its lines; a renamed one (or one whose
    // line no longer leads to its file) has its first line written again; a
    // removed one's lines go. A new one takes a line that leads to the file
    // it is saved to and no component has (a module that did not open, one
    // removed), else gets one after the last line of its kind.
    std::set<const VBComponent*> known;
    std::vector<bool> orphan(lines.size(), false);
    for (const auto& was : record.components) {
        const auto c = was.component.lock();
        if (!present(c)) {
            for (auto i : was.lines) orphan[i] = true;
            continue;
        }
        if (unsaved.has(*c)) {
            // Its file in the project's folder is the one it had; another
            // folder holds none of it.
            known.insert(c.get());
            for (auto i : was.lines) {
                if (home)
                    owner[i] = c;
                else
                    orphan[i] = true;
            }
            continue;
        }
        known.insert(c.get());
        if (was.lines.empty()) continue;  // a module file the project file does not list
        const auto first = was.lines.front();
        for (auto i : was.lines) owner[i] = c;
        const auto fileName = fileNameOf(*c);
        if (c->name() == was.name && !fileName.empty() && lineNamesFile(lines[first], folder, fileName)) {
            // A further line naming its file by another way (a drive path
            // into the folder it was read from) goes where it does not lead
            // to the file there: in another folder it would name the old file,
            // which would open beside it as a second module.
            for (auto i : was.lines)
                if (i != first && !lineNamesFile(lines[i], folder, fileName)) kept[i].reset();
            continue;
        }
        const auto text = componentLineOf(*c, fileName);
        if (!text.empty()) replace(first, text);
        for (auto i : was.lines)
            if (i != first) kept[i].reset();
    }
    auto unowned = [&](std::size_t i) {
        return lines[i].mainSection && isComponentKey(lines[i].key) && !owner[i] && kept[i];
    };
    for (const auto& c : *project.components()) {
        if (known.count(c.get()) || unsaved.has(*c)) continue;
        const auto fileName = fileNameOf(*c);
        const auto text = componentLineOf(*c, fileName);
        if (fileName.empty()) continue;
        std::size_t i = 0;
        while (i < lines.size() && !(unowned(i) && lineNamesFile(lines[i], folder, fileName))) ++i;
        if (i < lines.size()) {
            owner[i] = c;
            orphan[i] = false;
            const auto keyOfText = text.substr(0, text.find('='));
            const auto nameOfLine = lines[i].value.substr(0, lines[i].value.find(';'));
            const bool asWritten =
                iequals(lines[i].key, keyOfText) && (iequals(keyOfText, "Form") || text::trim(nameOfLine) == c->name());
            if (!text.empty() && !asWritten) replace(i, text);
            continue;
        }
        if (text.empty()) continue;
        const auto key = text.substr(0, text.find('='));
        auto at = lastOf({key.c_str()});
        if (at < 0) at = lastOf({"Module", "Class", "Form", "UserControl", "PropertyPage", "UserDocument", "Designer"});
        if (at < 0) at = lastOf({"Object", "Reference"});
        if (at < 0) at = lastOf({"Type"});
        added[at].emplace_back(lineOf(text), c);
    }
    auto namesOneOf = [&](std::size_t i, const std::vector<std::filesystem::path>& removed) {
        return std::any_of(removed.begin(), removed.end(),
                           [&](const auto& file) { return lineNamesFile(lines[i], folder, file.filename().string()); });
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A removed module whose file stays keeps its line: the folder still
        // holds it, and would open it.
        if (orphan[i] && !namesOneOf(i, removedStaying)) kept[i].reset();
        if (unowned(i) && namesOneOf(i, removedGoing)) kept[i].reset();
        // A line no component has that leads to a component's file (a module
        // that was not there when the project opened): that component has its line.
        if (!unowned(i)) continue;
        for (const auto& c : *project.components()) {
            if (unsaved.has(*c)) continue;
            const auto fileName = fileNameOf(*c);
            if (!fileName.empty() && lineNamesFile(lines[i], folder, fileName)) {
                kept[i].reset();
                break;
            }
        }
    }

    // The project's name: its line written again when the project was
    // renamed; without a Name line the folder names the project, and a
    // project the folder it goes to would misname gets one.
    if (const auto at = lastOf({"Name"}); at >= 0) {
        if (text::unquote(lines[static_cast<std::size_t>(at)].value) != project.Name())
            replace(static_cast<std::size_t>(at), "Name=" + text::quote(project.Name()));
    } else if (folderProjectName(folder) != project.Name()) {
        const auto end = lastWhere([](const ProjectFileLine& l) { return !text::trim(l.text).empty(); });
        added[end].emplace_back(lineOf("Name=" + text::quote(project.Name())), nullptr);
    }

    ProjectFileText written;
    written.form = read.form;
    written.finalNewline = read.finalNewline;
    std::vector<Component> writtenOwner;
    auto take = [&](std::ptrdiff_t after) {
        for (auto& [line, c] : added[after]) {
            written.lines.push_back(line);
            writtenOwner.push_back(c);
        }
    };
    take(-1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (kept[i]) {
            written.lines.push_back(*kept[i]);
            writtenOwner.push_back(owner[i]);
        }
        take(static_cast<std::ptrdiff_t>(i));
    }
    const auto bytes = projectFileBytes(written);
    files.write(folder / record.fileName, bytes);
    // Saved where it came from, the file written is the one the next save
    // starts from.
    if (!home) return {};
    // A component not saved is named in the file as it was: under the name
    // it had then, so that the next save sees its rename; a new one is new
    // to the next save too.
    std::map<const VBComponent*, std::string> nameThen;
    for (const auto& was : record.components)
        if (const auto c = was.component.lock(); c && unsaved.has(*c)) nameThen[c.get()] = was.name;
    std::vector<VBProject::ProjectFileRecord::Component> components;
    for (const auto& c : *project.components()) {
        const auto old = nameThen.find(c.get());
        if (unsaved.has(*c) && old == nameThen.end()) continue;
        VBProject::ProjectFileRecord::Component entry{c, old == nameThen.end() ? c->name() : old->second, {}};
        for (std::size_t i = 0; i < writtenOwner.size(); ++i)
            if (writtenOwner[i] == c) entry.lines.push_back(i);
        components.push_back(std::move(entry));
    }
    std::vector<std::string> references;
    for (const auto& [guid, key] : now) references.push_back(key);
    return [&record, bytes, name = project.Name(), references = std::move(references),
            components = std::move(components)]() mutable {
        record.bytes = std::move(bytes);
        record.name = std::move(name);
        record.references = std::move(references);
        record.components = std::move(components);
    };
}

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

void checkProjectSave(VBProject& project, const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    const auto plan = planFiles(project, folder, Held{folder, {}});
    for (const auto& c : *project.components()) {
        const auto planned = plan.file.find(c.get());
        if (planned == plan.file.end()) continue;
        const auto& file = planned->second;
        files.push_back(file);
        // A form's own .frx (a user control's .ctx ...) goes beside it under its file's name.
        if (isDesignedType(c->Type()))
            files.push_back(file.parent_path() / (file.stem().string() + "." + binaryFileExtension(c->Type())));
    }
    std::error_code ec;
    for (const auto& u : project.unopenedModules()) {
        if (!ownFileOf(project, u) || std::filesystem::equivalent(u.file.parent_path(), folder, ec)) continue;
        files.push_back(folder / u.file.filename());
        for (const auto& name : frxNamedByFile(u.file)) files.push_back(folder / name);
    }
    for (const auto& file : files) vb::checkFileToWrite(file, false);
    // The project file names every module's file: one that cannot be written
    // (read-only, hidden, system, a folder of its name) stops the save
    // before any module is written or removed, which it would misname.
    if (!project.projectFile().fileName.empty())
        vb::checkFileToWrite(platform::Machine::entryNamed(folder, project.projectFile().fileName));
}

// What carrying out a save's plan needs beyond what the plan says.
struct SavePlan::Work {
    // Every file the save writes, staged beside its place, the project file
    // last (its record of what the file holds runs once it is in place).
    vb::WholeFiles files;
    // What the modules (and the project file) not written again already hold
    // there: the project's, as after a save.
    std::vector<vb::WholeFiles::Written> unwritten;
    struct Saved {
        std::shared_ptr<VBComponent> component;
        std::filesystem::path file;
        bool named = false;
    };
    // Each saved module's file there, where it lives once the save is done.
    std::vector<Saved> saved;
    // Files that go once the saved ones are in place: the place a renamed
    // module leaves, a removed module's file, and the .frx files a form that
    // goes names and no form file that stays.
    struct Going {
        std::filesystem::path file;
        std::shared_ptr<VBComponent> component;  // the renamed module (none: a removed one's file)
        std::vector<std::filesystem::path> frx;  // the .frx files that may go with it
    };
    std::vector<Going> going;
    // Places renamed modules leave that another open project names: tried
    // again by the next save into the folder.
    std::vector<std::filesystem::path> renamedStaying;
    // Removed modules' files the user wrote since: theirs, no longer noted.
    std::vector<std::filesystem::path> usersNow;
    // fileKey of each file a module is saved to or keeps.
    std::set<std::string> taken;
    std::filesystem::path folder;
    bool home = false;
};

const SavePlan::Step* SavePlan::stepFor(const std::string& fileName) const {
    for (const auto& s : steps)
        if (iequals(s.file.filename().string(), fileName)) return &s;
    return nullptr;
}

namespace {

// Windows' question's answers in one save, by the file, whatever names it.
using ReplaceAnswers = std::map<vb::FileIdentity, bool>;

// Each failure once (two modules may fail for one file), in the order given.
void addFailure(SavePlan& plan, const vb::Error& e) {
    if (!plan.failedNumber) plan.failedNumber = e.Number();
    if (std::find(plan.failures.begin(), plan.failures.end(), e.Description()) == plan.failures.end())
        plan.failures.push_back(e.Description());
}

std::string joined(const std::vector<std::string>& failures) {
    std::string all;
    for (const auto& f : failures) all += (all.empty() ? "" : "; ") + f;
    return all;
}

SavePlan makeSavePlan(VBProject& project, const std::filesystem::path& folder, const ReplaceAnswers& answers) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        throw vb::Error(errPathNotFound, "Path not found: '" + shownName(folder) + "'");
    if (project.Protection() == vbext_pp_locked) throw vb::Error(errProjectLocked);
    // A file Windows would refuse by its name, or a project file that cannot
    // be written, stops the save before any file is written or removed; a
    // module file refused for what stands there (a read-only file) fails on
    // its own, as a failed write does.
    checkProjectSave(project, folder);
    SavePlan result;
    result.work = std::make_shared<SavePlan::Work>();
    auto& work = *result.work;
    Held held{folder, {}};
    // A file the save would replace that is not the project's (notTheProjects)
    // is replaced only when the user says Yes to Windows' question, asked once
    // a save for each file; after No what was to go there is not saved, and
    // the line names the file. A file that already holds the bytes is not
    // replaced, and asks nothing. A question not answered yet is planned as
    // Yes, and listed.
    std::vector<std::filesystem::path> asked;
    auto mayReplace = [&](const vb::WholeFiles& staged, const std::string& what) {
        for (const auto& w : staged.written()) {
            std::error_code none;
            if (!std::filesystem::exists(w.file, none)) continue;
            try {
                if (readBytes(w.file) == w.bytes) continue;
            } catch (const vb::Error&) {
                // Not read: it is replaced only as the rule allows.
            }
            const auto why = notTheProjects(project, w.file);
            if (why.empty()) continue;
            const auto answer = answers.find(vb::fileIdentity(w.file));
            if (answer == answers.end()) {
                if (std::none_of(asked.begin(), asked.end(), [&](const auto& f) { return sameFile(f, w.file); }))
                    asked.push_back(w.file);
                continue;
            }
            if (!answer->second)
                throw vb::Error(errFileAlreadyExists,
                                vb::standardErrorText(errFileAlreadyExists) + ": '" + shownName(w.file) +
                                    "': " + (what.empty() ? "" : what + " is not saved, as ") + why);
        }
    };
    // A module that did not open is still the project's, and its file is the
    // only copy of it: nothing is saved over it, and a project saved to
    // another folder takes it along as it is.
    {
        const auto first = planFiles(project, folder, held);
        for (const auto& u : project.unopenedModules()) {
            if (!ownFileOf(project, u) ||
                !std::filesystem::equivalent(u.file.parent_path(), project.sourceFolder(), ec))
                continue;
            for (const auto& c : *project.components())
                if (iequals(first.nameOf(*c), u.file.filename().string()))
                    throw vb::Error(errPathFileAccess, "The project is not saved: " + c->name() +
                                                           " would take the file '" + u.file.filename().string() +
                                                           "' of a module that did not open");
        }
    }
    // The project's own folder: where its project file is the one read.
    work.home = std::filesystem::equivalent(folder, project.sourceFolder(), ec);
    work.folder = folder;
    FilePlan plan;
    // A file a module of the project is saved to (or keeps) there, or a
    // module's that did not open (the only copy of it), is neither moved nor
    // removed.
    auto kept = [&](const std::filesystem::path& file) {
        if (plan.takes(file)) return true;
        for (const auto& u : project.unopenedModules())
            if (sameFile(u.file, file)) return true;
        return false;
    };
    auto inFolder = [&](const std::filesystem::path& file) {
        return std::filesystem::equivalent(file.parent_path(), folder, ec);
    };
    // Whether every file a module would write already holds what it would
    // write there: a module nobody changed is not written again.
    auto holdsAlready = [&](const std::vector<vb::WholeFiles::Written>& staged) {
        for (const auto& w : staged) {
            std::error_code none;
            if (!std::filesystem::is_regular_file(w.file, none)) return false;
            try {
                if (readBytes(w.file) != w.bytes) return false;
            } catch (const vb::Error&) {
                return false;
            }
        }
        return true;
    };
    using Going = SavePlan::Work::Going;
    // Files that go once the saved ones are in place: the place a module
    // leaves (renamed, it is saved to a file of its new name), else opening
    // the folder again would bring the module back under its old name beside
    // the new one; the file of a module removed from the project, for the
    // same reason; and the .frx files a form that goes names and no form file
    // that stays. Only a file that is the project's goes (notTheProjects):
    // one the user wrote since, or another open project names, stays as it is.
    // What stands in a save's way, each once: a held module's error under
    // that module, and the rest in the order met.
    std::map<const VBComponent*, vb::Error> heldBy;
    std::vector<vb::Error> otherFailures;
    std::vector<std::filesystem::path> removedStaying;
    // What a completed save leaves, said as information: a file another
    // open project names, and a renamed module's old file that cannot be
    // removed (the module is saved to its new file all the same; its old
    // place stays as it is, and with a project file that lists only the
    // new one it is no longer the project's).
    std::vector<std::string> notes;
    std::map<const VBComponent*, std::string> leftBehind;
    // The modules' files in the order staged, each with its module's name.
    std::vector<std::pair<std::filesystem::path, std::string>> stagedFor;
    // A refused save moves nothing: a module whose files cannot be written
    // (or whose old files cannot be removed) is held where it is, which may
    // change where the others go (a module that would have left a file the
    // held one's new name called for now stays there), so the plan is made
    // again, from nothing written, until every module left in it is staged.
    for (bool settled = false; !settled;) {
        settled = true;
        work.files = vb::WholeFiles();
        work.going.clear();
        work.saved.clear();
        work.unwritten.clear();
        stagedFor.clear();
        asked.clear();
        plan = planFiles(project, folder, held);
        std::map<const VBComponent*, std::size_t> moveOf;  // index in `going`
        for (const auto& c : *project.components()) {
            const auto leaves = plan.leaves.find(c.get());
            if (leaves == plan.leaves.end() || kept(leaves->second) ||
                !std::filesystem::is_regular_file(leaves->second, ec) || leftBehind.count(c.get()))
                continue;
            // The place a renamed module leaves stays when it is no longer
            // the project's: one the user wrote since is theirs; one another
            // open project names stays for it, and the save says so (the
            // folder would open with the module under its old name too).
            if (const auto why = notTheProjects(project, leaves->second); !why.empty()) {
                if (!otherProjectNaming(project, leaves->second).empty() &&
                    !std::any_of(work.renamedStaying.begin(), work.renamedStaying.end(),
                                 [&](const auto& f) { return sameFile(f, leaves->second); })) {
                    notes.push_back("'" + shownName(leaves->second) + "': " + why + ": " + c->name() +
                                    " is saved, but its file before the rename is not removed");
                    work.renamedStaying.push_back(leaves->second);
                }
                continue;
            }
            moveOf[c.get()] = work.going.size();
            work.going.push_back({leaves->second, c, {}});
        }
        for (const auto& file : project.removedFiles()) {
            const bool listed = std::any_of(work.going.begin(), work.going.end(),
                                            [&](const Going& g) { return sameFile(g.file, file); });
            const bool staying = std::any_of(removedStaying.begin(), removedStaying.end(),
                                             [&](const auto& f) { return sameFile(f, file); });
            if (listed || staying || !inFolder(file) || !std::filesystem::is_regular_file(file, ec) || kept(file))
                continue;
            // A removed module's file that is no longer the project's
            // stays: one the user wrote since is theirs (a copy exported
            // over it), and is no longer the removed module's; one another
            // open project names stays with its line, and the save says so.
            if (const auto why = notTheProjects(project, file); !why.empty()) {
                if (otherProjectNaming(project, file).empty()) {
                    work.usersNow.push_back(file);
                } else {
                    notes.push_back("'" + shownName(file) + "': " + why +
                                    ": the file of a module removed from the project is not removed");
                    removedStaying.push_back(file);
                }
                continue;
            }
            work.going.push_back({file, nullptr, {}});
        }
        // The .frx files of the forms that go, but those a form file that
        // stays (or a module that did not open) names.
        if (std::any_of(work.going.begin(), work.going.end(),
                        [](const Going& g) { return extensionOf(g.file) == "frm"; })) {
            const FrxNamed named(project, folder, [&](const std::filesystem::path& file) {
                return std::any_of(work.going.begin(), work.going.end(),
                                   [&](const Going& g) { return sameFile(g.file, file); });
            });
            for (auto& g : work.going) {
                if (extensionOf(g.file) != "frm") continue;
                for (const auto& n : frxNamedByFile(g.file)) {
                    const auto frx = g.file.parent_path() / n;
                    if (!named.holds(frx) && !kept(frx) && std::filesystem::is_regular_file(frx, ec) &&
                        notTheProjects(project, frx).empty())
                        g.frx.push_back(frx);
                }
            }
        }
        // A removed module's file that cannot go stays whole, with its .frx
        // files: the project file keeps its line, and the save says so.
        for (const auto& g : work.going) {
            if (g.component) continue;
            try {
                vb::checkFileToRemove(g.file);
                for (const auto& frx : g.frx) vb::checkFileToRemove(frx);
            } catch (const vb::Error& e) {
                otherFailures.emplace_back(e.Number(), e.Description() +
                                                           ": the file of a module removed from the "
                                                           "project cannot be removed");
                removedStaying.push_back(g.file);
                settled = false;
                break;
            }
        }
        if (!settled) continue;
        // Every module the plan refuses is held at once, and the plan made
        // again: a save of many refused modules (a folder of read-only
        // files) is planned a few times, not once for each.
        for (const auto& c : *project.components()) {
            const auto planned = plan.file.find(c.get());
            if (held.has(*c) || planned == plan.file.end()) continue;
            const auto& file = planned->second;
            try {
                // The place a renamed module leaves goes once its new file is
                // there; one that cannot (read-only) stays, and the module is
                // saved to its new file all the same (its rename and every
                // later edit would otherwise live only in the session): the
                // save says which file it left and why.
                if (const auto m = moveOf.find(c.get()); m != moveOf.end() && !leftBehind.count(c.get())) {
                    const auto& g = work.going[m->second];
                    auto removable = [&](const std::filesystem::path& old, const char* what) {
                        try {
                            vb::checkFileToRemove(old);
                            return true;
                        } catch (const vb::Error& e) {
                            // DeleteFile's refusals: a read-only file (or a
                            // folder), one open on a channel, one in use.
                            const char* why = e.Number() == 55   ? "it is open"
                                              : e.Number() == 70 ? "it is in use"
                                                                 : "it is read-only";
                            leftBehind[c.get()] = e.Description() + ": " + c->name() + " is saved to '" +
                                                  shownName(file) + "', but its " + what +
                                                  " before the rename stays, as " + why;
                            return false;
                        }
                    };
                    if (!removable(g.file, "file") || !std::all_of(g.frx.begin(), g.frx.end(), [&](const auto& frx) {
                            return removable(frx, ".frx");
                        })) {
                        // It is planned again without its old files going.
                        settled = false;
                        continue;
                    }
                }
                // Bytes that name the module otherwise reopen as this module
                // only while the editor gives such bytes this name beside the
                // project's other modules ("A1" for a copy naming A beside A,
                // "A11" beside A and A1: VBComponents::freeNameFor); once the
                // name they give is free, or for a name the editor reached
                // past a free one ("A11" once "A1" is renamed), they would
                // reopen as another, and the module is written with its own
                // name.
                const auto& namesAs = c->nameInFile();
                const bool otherNameHolds =
                    !isValidIdentifier(namesAs, 31) || iequals(namesAs, c->name()) ||
                    iequals(c->name(), VBComponents::freeNameFor(namesAs, [&](const std::string& n) {
                                return project.components()->nameTaken(n, c.get());
                            }));
                if (const auto bytes = c->unchangedBytesIn(file, otherNameHolds)) {
                    work.unwritten.push_back({file, std::string(*bytes)});
                    work.saved.push_back({c, file, iequals(c->nameInFile(), c->name())});
                    continue;
                }
                // The module's own file holding what its Export would write
                // now (exported over it) holds the module already: written
                // again it would change only its line ends.
                if (sameFile(c->homeFile(), file) && c->holdsItsExport(file)) {
                    work.unwritten.push_back({file, readBytes(file)});
                    work.saved.push_back({c, file, true});
                    continue;
                }
                // What the module would write, told from what its files hold
                // before any is staged: a module (a form too) whose files hold
                // it already writes nothing, and so needs none it could write
                // (a read-only .frm or .frx of a form nobody changed).
                auto out = c->saveOut(file, otherNameHolds);
                std::vector<vb::WholeFiles::Written> outFiles;
                for (auto& f : out.files) outFiles.push_back({std::move(f.file), std::move(f.bytes)});
                if (holdsAlready(outFiles)) {
                    for (auto& w : outFiles) work.unwritten.push_back(std::move(w));
                } else {
                    vb::WholeFiles mine;
                    for (const auto& w : outFiles) {
                        // A subfolder of the folder saved to the project's
                        // file names it in ("src\Util.bas") is made there.
                        if (std::error_code none; !std::filesystem::exists(w.file.parent_path(), none))
                            vb::makeFolders(w.file.parent_path());
                        mine.write(w.file, w.bytes);
                    }
                    if (out.whenInPlace) mine.whenInPlace(std::move(out.whenInPlace));
                    mayReplace(mine, c->name());
                    for (const auto& w : outFiles) stagedFor.emplace_back(w.file, c->name());
                    work.files.take(std::move(mine));
                }
                work.saved.push_back({c, file, out.named});
            } catch (const vb::Error& e) {
                held.components.insert(c.get());
                heldBy.emplace(c.get(), e);
                settled = false;
            }
        }
    }
    for (const auto& c : *project.components())
        if (const auto e = heldBy.find(c.get()); e != heldBy.end()) addFailure(result, e->second);
    for (const auto& e : otherFailures) addFailure(result, e);
    for (const auto& c : *project.components())
        if (const auto left = leftBehind.find(c.get()); left != leftBehind.end()) notes.push_back(left->second);
    result.notes = std::move(notes);
    for (const auto& u : project.unopenedModules()) {
        if (!ownFileOf(project, u)) continue;
        try {
            vb::WholeFiles mine;
            copyUnopened(u.file, folder, mine);
            mayReplace(mine, u.file.filename().string());
            for (const auto& w : mine.written()) stagedFor.emplace_back(w.file, u.file.stem().string());
            work.files.take(std::move(mine));
        } catch (const vb::Error& e) {
            addFailure(result, e);
        }
    }
    std::vector<std::filesystem::path> removedGoing;
    for (const auto& g : work.going)
        if (!g.component) removedGoing.push_back(g.file);
    if (!project.projectFile().fileName.empty()) {
        try {
            vb::WholeFiles mine;
            auto recorded = saveProjectFile(project, folder, plan, held, removedStaying, removedGoing, mine);
            for (const auto& w : mine.written())
                for (const auto& line : readProjectFileText(w.bytes).lines)
                    result.projectFileLines.push_back(line.text);
            if (holdsAlready(mine.written())) {
                for (auto& w : mine.written()) work.unwritten.push_back(std::move(w));
            } else {
                mayReplace(mine, "");
                for (const auto& w : mine.written()) stagedFor.emplace_back(w.file, "");
                work.files.take(std::move(mine));
            }
            if (recorded) work.files.whenInPlace(std::move(recorded));
        } catch (const vb::Error& e) {
            // Without its project file the folder would not open as the
            // project saved: nothing is put in place.
            throw vb::Error(e.Number(), "The project is not saved: " + e.Description() +
                                            (result.failures.empty() ? "" : "; " + joined(result.failures)));
        }
    }
    work.taken = plan.taken;
    result.questions = std::move(asked);

    // The plan as a test reads it, in the order it is carried out.
    for (const auto& [file, module] : stagedFor) {
        std::error_code none;
        result.steps.push_back(
            {std::filesystem::exists(file, none) ? SavePlan::Act::Replace : SavePlan::Act::Write, file, module, {}});
    }
    // (Each saved module's file by the path the plan gave it: the files left
    // are those very paths, or the .frx beside one.)
    std::map<std::filesystem::path, std::string> moduleOfFile;
    for (const auto& saved : work.saved) moduleOfFile.emplace(saved.file, saved.component->name());
    for (const auto& w : work.unwritten) {
        const auto module = moduleOfFile.find(w.file);
        result.steps.push_back({SavePlan::Act::Leave, w.file,
                                module == moduleOfFile.end() ? std::string() : module->second,
                                "it holds what the save would write"});
    }
    for (const auto& g : work.going) {
        result.steps.push_back({SavePlan::Act::Remove, g.file, g.component ? g.component->name() : std::string(), {}});
        for (const auto& frx : g.frx) result.steps.push_back({SavePlan::Act::Remove, frx, {}, {}});
    }
    for (const auto& f : work.renamedStaying)
        result.steps.push_back({SavePlan::Act::Leave, f, {}, "another open project names it"});
    for (const auto& f : removedStaying)
        result.steps.push_back({SavePlan::Act::Leave, f, {}, "a removed module's file that cannot go"});
    for (const auto& f : work.usersNow)
        result.steps.push_back({SavePlan::Act::Leave, f, {}, "a removed module's file the user wrote since"});
    return result;
}

// Puts the plan's files in place, then removes those that go; what the plan
// could not do (and a file that then cannot go) raises the first failure's
// number, naming them all, once the rest is done.
std::vector<std::string> carryOut(VBProject& project, SavePlan plan) {
    auto& work = *plan.work;
    std::error_code ec;
    auto attempt = [&](const std::function<void()>& step) {
        try {
            step();
        } catch (const vb::Error& e) {
            addFailure(plan, e);
        }
    };
    const auto written = work.files.written();
    work.files.commit();
    // What the save put in place is the project's: the next save may
    // replace or remove it while it still holds these bytes.
    if (auto vbe = project.VBE()) {
        const auto self = std::static_pointer_cast<VBProject>(project.shared_from_this());
        for (const auto& w : written) vbe->sessionFiles().note(w.file, w.bytes, self);
        for (const auto& w : work.unwritten) vbe->sessionFiles().note(w.file, w.bytes, self);
    }
    // Each saved module lives in its file there from now on.
    for (const auto& s : work.saved) s.component->settleIn(s.file, s.named);
    // A file that cannot be removed stays, and the save says so.
    for (const auto& g : work.going) attempt([&] { vb::removeFile(g.file); });
    // A form's .frx files go unless a form file of the folder (its new
    // one, another's) or a module that did not open still names them.
    if (std::any_of(work.going.begin(), work.going.end(), [](const auto& g) { return !g.frx.empty(); })) {
        const FrxNamed named(project, work.folder, [](const std::filesystem::path&) { return false; });
        for (const auto& g : work.going)
            for (const auto& frx : g.frx)
                if (!named.holds(frx) && std::filesystem::is_regular_file(frx, ec))
                    attempt([&] { vb::removeFile(frx); });
    }
    auto kept = [&](const std::filesystem::path& file) {
        if (work.taken.count(fileKey(file))) return true;
        for (const auto& u : project.unopenedModules())
            if (sameFile(u.file, file)) return true;
        return false;
    };
    // The place a renamed module left that another open project names is
    // tried again by the next save into its folder, as a removed one's is.
    for (const auto& f : work.renamedStaying)
        if (std::none_of(project.removedFiles().begin(), project.removedFiles().end(),
                         [&](const auto& r) { return sameFile(r, f); }))
            project.removedFiles().push_back(f);
    // A removed module's file that went, or that a module of the project
    // now writes, is no longer the removed one's; one that stayed is tried
    // again by the next save into its folder.
    std::erase_if(project.removedFiles(), [&](const std::filesystem::path& file) {
        return !std::filesystem::exists(file, ec) || kept(file) ||
               std::any_of(work.usersNow.begin(), work.usersNow.end(),
                           [&](const auto& f) { return sameFile(f, file); });
    });
    if (work.home) {
        // A module that did not open and whose file a saved module now
        // writes (one of its name was added) is that module's file now: the
        // next save writes it again instead of refusing to take it.
        std::erase_if(project.unopenedModules(), [&](const VBProject::UnopenedModule& u) {
            return std::any_of(work.saved.begin(), work.saved.end(),
                               [&](const auto& s) { return sameFile(s.file, u.file); });
        });
    }
    if (plan.failedNumber) throw vb::Error(plan.failedNumber, joined(plan.failures));
    project.markSaved();
    return std::move(plan.notes);
}

}  // namespace

SavePlan planProjectSave(VBProject& project, const std::filesystem::path& folder) {
    return makeSavePlan(project, folder, {});
}

std::vector<std::string> saveProjectFolder(VBProject& project, const std::filesystem::path& folder) {
    // Windows' question is asked for each file the plan lists, once a save;
    // the plan is then made again with the answers (after No, what was to
    // go there is held where it is).
    ReplaceAnswers answers;
    auto plan = makeSavePlan(project, folder, answers);
    while (!plan.questions.empty()) {
        for (const auto& file : plan.questions)
            answers.emplace(vb::fileIdentity(file), win::replaceConfirmed(file.filename().string()));
        plan = makeSavePlan(project, folder, answers);
    }
    return carryOut(project, std::move(plan));
}

}  // namespace vbide
