// A project's save, planned whole and then carried out (ProjectFolder.h).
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

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/LetterCase.h"
#include "platform/core/Machine.h"
#include "platform/core/ScopeGuard.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vbide/ComponentBinaries.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/DocumentModules.h"
#include "platform/vbide/ModuleFiles.h"
#include "platform/vbide/ProjectFileText.h"
#include "platform/vbide/ProjectFolderParts.h"
#include "platform/vbide/SavePlanRules.h"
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

namespace projectfolder {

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

}  // namespace projectfolder

namespace {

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

}  // namespace

namespace projectfolder {

FilePlan planFiles(VBProject& project, const std::filesystem::path& folder, const Held& held) {
    FilePlan plan;
    plan.folder = folder;
    // With a project file a component keeps its file whatever its name.
    const bool keepsFiles = !project.projectFile().fileName.empty();
    std::map<const VBComponent*, std::filesystem::path> besideAt;  // the folder of the file it goes beside
    std::map<std::string, const VBComponent*> owner;               // by fileKey
    std::map<const VBComponent*, bool> named;                      // whether its file there names it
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
    // A module of no file's kind, or one its host keeps in its document, is
    // in no file of the folder's.
    auto inAFile = [&](const VBComponent& c) {
        return !moduleFileExtension(c.Type()).empty() && !keptInDocument(project, c);
    };
    for (const auto& c : *project.components()) {
        if (!held.has(*c) || !inAFile(*c)) continue;
        if (const auto* place = c->placeIn(folder)) {
            settle(c.get(), place->file, true);
        } else if (const auto* home = c->placeIn(project.sourceFolder())) {
            plan.heldThere[c.get()] = sameWayIn(folder, project.sourceFolder(), home->file);
        } else {
            plan.heldThere[c.get()] =
                platform::Machine::entryNamed(folder, c->name() + "." + moduleFileExtension(c->Type()));
        }
    }
    for (const auto& c : *project.components()) {
        if (held.has(*c) || !inAFile(*c)) continue;
        std::optional<std::pair<std::filesystem::path, bool>> lives;
        if (const auto* place = c->placeIn(folder)) {
            if (keepsFiles || iequals(place->name, c->name())) lives.emplace(place->file, place->named);
        } else if (const auto* home = c->placeIn(project.sourceFolder());
                   home && (keepsFiles || iequals(home->name, c->name()))) {
            lives.emplace(sameWayIn(folder, project.sourceFolder(), home->file), home->named);
        }
        if (lives && held.besideTheirFile.count(c.get())) {
            besideAt[c.get()] = lives->first.parent_path();
            lives.reset();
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
        const auto at = besideAt.count(c) ? besideAt.at(c) : folder;
        const auto own = platform::Machine::entryNamed(at, c->name() + ext);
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
            const auto numbered = platform::Machine::entryNamed(at, c->name() + std::to_string(n) + ext);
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

}  // namespace projectfolder

namespace {

// Whether a module that did not open has its file among the project's own:
// a module file of the folder the project was opened from (not one the
// project file names elsewhere, nor a file of another kind).
bool ownFileOf(VBProject& project, const VBProject::UnopenedModule& module) {
    std::error_code ec;
    const auto ext = extensionOf(module.file);
    return (ext == "bas" || ext == "cls" || ext == "frm") && std::filesystem::is_regular_file(module.file, ec) &&
           std::filesystem::equivalent(module.file.parent_path(), project.sourceFolder(), ec);
}

// The binaries a form file's bytes name (ComponentBinaries.h), each as the
// folder spells it (Windows finds "FORM1.FRX" as Form1.frx); a name the
// folder lacks stays as written. Only the file's designer block is looked
// at, not a parsed one: the file may be one of a module that did not open.
std::vector<std::string> frxNamedByOnDisk(const std::filesystem::path& file, const std::string& moduleBytes) {
    std::vector<std::string> names;
    const auto folder = file.parent_path();
    for (const auto& name : binariesOfModuleFile(moduleBytes, file)) {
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
        return frxNamedByOnDisk(file, readBytes(file));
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
    for (const auto& name : frxNamedByOnDisk(file, bytes))
        if (name != fileName && std::filesystem::is_regular_file(file.parent_path() / name, ec)) frx.push_back(name);
    files.write(folder / fileName, bytes);
    for (const auto& name : frx) files.write(folder / name, readBytes(file.parent_path() / name));
}

// A changed module of another open project that lives in the file: "" when
// none does, else that project as the messages name it.
std::string otherProjectChanging(VBProject& project, const std::filesystem::path& file) {
    auto vbe = project.VBE();
    if (!vbe) return {};
    for (const auto& other : *vbe->VBProjects()) {
        if (other.get() == &project) continue;
        for (const auto& c : *other->components())
            if (!c->Saved() && std::any_of(c->places().begin(), c->places().end(),
                                           [&](const auto& place) { return sameFile(place.file, file); }))
                return "the project " + other->Name() + (other->hasFileName() ? " ('" + other->FileName() + "')" : "");
    }
    return {};
}

}  // namespace

namespace projectfolder {

Unchanged whatChanged(VBProject& project, VBComponent& c, const std::filesystem::path& file, std::string& holds) {
    // Bytes that name the module otherwise reopen as this module only while
    // the editor gives such bytes this name beside the project's other
    // modules ("A1" for a copy naming A beside A, "A11" beside A and A1:
    // VBComponents::freeNameFor); once the name they give is free, or for a
    // name the editor reached past a free one ("A11" once "A1" is renamed),
    // they would reopen as another, and the module is written with its own
    // name.
    const auto& namesAs = c.nameInFile();
    const bool otherNameHolds = !isValidIdentifier(namesAs, 31) || iequals(namesAs, c.name()) ||
                                iequals(c.name(), VBComponents::freeNameFor(namesAs, [&](const std::string& n) {
                                            return project.components()->nameTaken(n, &c);
                                        }));
    if (const auto bytes = c.unchangedBytesIn(file, otherNameHolds)) {
        holds = std::string(*bytes);
        return Unchanged::HoldsIt;
    }
    // Nobody changed it: its file is left as it is, whatever it holds now
    // while it names the module (another project's or session's save of it).
    if (c.leavesItsFile(file, otherNameHolds)) return Unchanged::LeftAsItIs;
    // The module's own file holding what its Export would write now
    // (exported over it) holds the module already: written again it would
    // change only its line ends.
    if (sameFile(c.homeFile(), file) && c.holdsItsExport(file)) {
        holds = readBytes(file);
        return Unchanged::HoldsItsExport;
    }
    return Unchanged::No;
}

std::optional<std::string> questionFor(VBProject& project, const std::filesystem::path& file, std::string_view bytes) {
    std::error_code none;
    if (!std::filesystem::exists(file, none)) return std::nullopt;
    try {
        if (readBytes(file) == bytes) return std::nullopt;
    } catch (const vb::Error&) {
        // Not read: it is replaced only as the rule allows.
    }
    if (const auto changing = otherProjectChanging(project, file); !changing.empty())
        return changing + " has changes of its own to it";
    const auto vbe = project.VBE();
    if (vbe && vbe->sessionFiles().holdsWhatProjectLeft(file, project)) return std::nullopt;
    if (const auto other = otherProjectNaming(project, file); !other.empty())
        return other + " names it too, and it was written since this project read it";
    return std::string();
}

std::vector<Going> filesThatGo(VBProject& project, const std::filesystem::path& folder, const FilePlan& plan,
                               GoingState& state, std::map<const VBComponent*, std::size_t>& moveOf) {
    std::vector<Going> going;
    moveOf.clear();
    if (!project.projectFile().fileName.empty()) return going;
    std::error_code ec;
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
    for (const auto& c : *project.components()) {
        const auto leaves = plan.leaves.find(c.get());
        if (leaves == plan.leaves.end() || kept(leaves->second) ||
            !std::filesystem::is_regular_file(leaves->second, ec) || state.leftBehind.count(c.get()))
            continue;
        // The place a renamed module leaves stays when it is no longer
        // the project's: one the user wrote since is theirs; one another
        // open project names stays for it, and the save says so (the
        // folder would open with the module under its old name too).
        if (const auto why = notTheProjects(project, leaves->second); !why.empty()) {
            if (!otherProjectNaming(project, leaves->second).empty() &&
                !std::any_of(state.renamedStaying.begin(), state.renamedStaying.end(),
                             [&](const auto& f) { return sameFile(f, leaves->second); })) {
                state.notes.push_back("'" + shownName(leaves->second) + "': " + why + ": " + c->name() +
                                      " is saved, but its file before the rename is not removed");
                state.renamedStaying.push_back(leaves->second);
            }
            continue;
        }
        moveOf[c.get()] = going.size();
        going.push_back({leaves->second, c, {}});
    }
    for (const auto& file : project.removedFiles()) {
        const bool listed =
            std::any_of(going.begin(), going.end(), [&](const Going& g) { return sameFile(g.file, file); });
        const bool staying = std::any_of(state.removedStaying.begin(), state.removedStaying.end(),
                                         [&](const auto& f) { return sameFile(f, file); });
        if (listed || staying || !inFolder(file) || !std::filesystem::is_regular_file(file, ec) || kept(file)) continue;
        // A removed module's file that is no longer the project's
        // stays: one the user wrote since is theirs (a copy exported
        // over it), and is no longer the removed module's; one another
        // open project names stays, and the save says so.
        if (const auto why = notTheProjects(project, file); !why.empty()) {
            if (otherProjectNaming(project, file).empty()) {
                state.usersNow.push_back(file);
            } else {
                state.notes.push_back("'" + shownName(file) + "': " + why +
                                      ": the file of a module removed from the project is not removed");
                state.removedStaying.push_back(file);
            }
            continue;
        }
        going.push_back({file, nullptr, {}});
    }
    // The .frx files of the forms that go, but those a form file that
    // stays (or a module that did not open) names.
    if (std::any_of(going.begin(), going.end(), [](const Going& g) { return extensionOf(g.file) == "frm"; })) {
        const FrxNamed named(project, folder, [&](const std::filesystem::path& file) {
            return std::any_of(going.begin(), going.end(), [&](const Going& g) { return sameFile(g.file, file); });
        });
        for (auto& g : going) {
            if (extensionOf(g.file) != "frm") continue;
            for (const auto& n : frxNamedByFile(g.file)) {
                const auto frx = g.file.parent_path() / n;
                if (!named.holds(frx) && !kept(frx) && std::filesystem::is_regular_file(frx, ec) &&
                    notTheProjects(project, frx).empty())
                    g.frx.push_back(frx);
            }
        }
    }
    return going;
}

}  // namespace projectfolder

namespace {

// The module files of a folder saved without a project file that the save
// neither writes nor keeps (nor removes), and which open with the project
// from there: each said once.
std::vector<std::string> moduleFilesOpeningToo(VBProject& project, const std::filesystem::path& folder,
                                               const FilePlan& plan, const std::vector<Going>& going,
                                               const GoingState& state) {
    std::vector<std::string> notes;
    if (!project.projectFile().fileName.empty()) return notes;
    std::error_code ec;
    auto among = [&](const std::vector<std::filesystem::path>& files, const std::filesystem::path& file) {
        return std::any_of(files.begin(), files.end(), [&](const auto& f) { return sameFile(f, file); });
    };
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const auto name = entry.path().filename().string();
        std::error_code kind;
        if (name.empty() || name[0] == '.' || entry.is_directory(kind) || !moduleFileType(extensionOf(entry.path())))
            continue;
        const auto& file = entry.path();
        if (plan.takes(file) || among(state.renamedStaying, file) || among(state.removedStaying, file) ||
            std::any_of(plan.leaves.begin(), plan.leaves.end(),
                        [&](const auto& l) { return sameFile(l.second, file); }) ||
            std::any_of(going.begin(), going.end(), [&](const Going& g) { return sameFile(g.file, file); }) ||
            std::any_of(project.unopenedModules().begin(), project.unopenedModules().end(),
                        [&](const auto& u) { return sameFile(u.file, file); }))
            continue;
        found.push_back(file);
    }
    std::sort(found.begin(), found.end());
    for (const auto& file : found)
        notes.push_back("'" + shownName(file) +
                        "': a module file this save did not write, which opens with the project");
    return notes;
}

}  // namespace

void checkProjectSave(VBProject& project, const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    const auto plan = planFiles(project, folder, Held{folder, {}, {}});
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
    // The project file by its name: one that cannot be written for what
    // stands there (read-only) is the save's to say, and only when its lines
    // change.
    vb::checkFileToWrite(platform::Machine::entryNamed(folder, project.projectFile().fileName), false);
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
    // Files that go once the saved ones are in place (filesThatGo).
    std::vector<Going> going;
    // Files of modules nobody changed, left as they are whatever they hold
    // (another's save of the module), and the module's name.
    std::vector<std::pair<std::filesystem::path, std::string>> left;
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
    // A file Windows would refuse by its name stops the save before any file
    // is written or removed; a file refused for what stands there (a
    // read-only file) fails on its own, as a failed write does.
    checkProjectSave(project, folder);
    SavePlan result;
    result.work = std::make_shared<SavePlan::Work>();
    auto& work = *result.work;
    Held held{folder, {}, {}};
    // A file the save would replace that asks Windows' question
    // (questionFor) is replaced only when the user says Yes, asked once a
    // save for each file; after No what was to go there is not saved, and
    // the line names the file. A question not answered yet is planned as
    // Yes, and listed.
    std::vector<std::filesystem::path> asked;
    std::vector<std::string> askedWhy;
    auto mayReplace = [&](const vb::WholeFiles& staged, const std::string& what) {
        for (const auto& w : staged.written()) {
            const auto question = questionFor(project, w.file, w.bytes);
            if (!question) continue;
            const auto answer = answers.find(vb::fileIdentity(w.file));
            if (answer == answers.end()) {
                if (std::none_of(asked.begin(), asked.end(), [&](const auto& f) { return sameFile(f, w.file); })) {
                    asked.push_back(w.file);
                    askedWhy.push_back(*question);
                }
                continue;
            }
            if (!answer->second)
                throw vb::Error(errFileAlreadyExists,
                                vb::standardErrorText(errFileAlreadyExists) + ": '" + shownName(w.file) +
                                    "': " + (what.empty() ? "" : what + " is not saved, as ") +
                                    (question->empty() ? "it holds what was written there since the project read "
                                                         "or saved it"
                                                       : *question));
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
    const bool keepsFiles = !project.projectFile().fileName.empty();
    FilePlan plan;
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
    // What stands in a save's way, each once: a held module's error under
    // that module, and the rest in the order met.
    std::map<const VBComponent*, vb::Error> heldBy;
    std::vector<vb::Error> otherFailures;
    // What goes and stays, and what a completed save leaves, said as
    // information (filesThatGo).
    GoingState state;
    // Renamed components saved beside their own file, and why.
    std::map<const VBComponent*, std::string> besideWhy;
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
        work.left.clear();
        stagedFor.clear();
        asked.clear();
        askedWhy.clear();
        plan = planFiles(project, folder, held);
        std::map<const VBComponent*, std::size_t> moveOf;  // index in `going`
        work.going = filesThatGo(project, folder, plan, state, moveOf);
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
                state.removedStaying.push_back(g.file);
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
                if (const auto m = moveOf.find(c.get()); m != moveOf.end() && !state.leftBehind.count(c.get())) {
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
                            state.leftBehind[c.get()] = e.Description() + ": " + c->name() + " is saved to '" +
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
                std::string holds;
                const auto unchanged = whatChanged(project, *c, file, holds);
                if (unchanged == Unchanged::HoldsIt || unchanged == Unchanged::HoldsItsExport) {
                    work.unwritten.push_back({file, std::move(holds)});
                    work.saved.push_back(
                        {c, file, unchanged == Unchanged::HoldsItsExport || iequals(c->nameInFile(), c->name())});
                    continue;
                }
                if (unchanged == Unchanged::LeftAsItIs) {
                    work.left.push_back({file, c->name()});
                    work.saved.push_back({c, file, iequals(c->nameInFile(), c->name())});
                    continue;
                }
                // A renamed component keeps its file with a project file,
                // while the save may write it: one it cannot write
                // (read-only), or that no longer holds what the project put
                // there (another module exported over it), is saved to a
                // file of its new name beside it, and the save says so.
                if (const auto* place = c->placeIn(folder);
                    keepsFiles && place && !held.besideTheirFile.count(c.get()) && !iequals(place->name, c->name()) &&
                    sameFile(place->file, file)) {
                    std::string why;
                    try {
                        vb::checkFileToWrite(file);
                    } catch (const vb::Error& e) {
                        why = e.Description();
                    }
                    const auto vbe = project.VBE();
                    if (why.empty() && std::filesystem::exists(file, ec) &&
                        !(vbe && vbe->sessionFiles().holdsWhatProjectLeft(file, project)))
                        why = "'" + shownName(file) +
                              "' holds what was written there since the project read or "
                              "saved it";
                    if (!why.empty()) {
                        held.besideTheirFile.insert(c.get());
                        besideWhy[c.get()] = why;
                        settled = false;
                        continue;
                    }
                }
                // What the module would write, told from what its files hold
                // before any is staged: a module (a form too) whose files hold
                // it already writes nothing, and so needs none it could write
                // (a read-only .frm or .frx of a form nobody changed).
                const auto& namesAs = c->nameInFile();
                const bool otherNameHolds =
                    !isValidIdentifier(namesAs, 31) || iequals(namesAs, c->name()) ||
                    iequals(c->name(), VBComponents::freeNameFor(namesAs, [&](const std::string& n) {
                                return project.components()->nameTaken(n, c.get());
                            }));
                auto out = c->saveOut(file, otherNameHolds);
                std::vector<vb::WholeFiles::Written> outFiles;
                for (auto& f : out.files) outFiles.push_back({std::move(f.file), std::move(f.bytes)});
                if (holdsAlready(outFiles)) {
                    for (auto& w : outFiles) work.unwritten.push_back(std::move(w));
                } else {
                    vb::WholeFiles mine;
                    std::vector<std::filesystem::path> staged;
                    for (const auto& w : outFiles) {
                        // A file that holds its bytes already (a form's .frx
                        // nobody changed) is not written.
                        if (holdsAlready({w})) {
                            work.unwritten.push_back(w);
                            continue;
                        }
                        staged.push_back(w.file);
                        // A subfolder of the folder saved to the project's
                        // file names it in ("src\Util.bas") is made there.
                        if (std::error_code none; !std::filesystem::exists(w.file.parent_path(), none))
                            vb::makeFolders(w.file.parent_path());
                        mine.write(w.file, w.bytes);
                    }
                    if (out.whenInPlace) mine.whenInPlace(std::move(out.whenInPlace));
                    mayReplace(mine, c->name());
                    for (const auto& f : staged) stagedFor.emplace_back(f, c->name());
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
    auto notes = std::move(state.notes);
    for (const auto& c : *project.components()) {
        if (const auto left = state.leftBehind.find(c.get()); left != state.leftBehind.end())
            notes.push_back(left->second);
        if (const auto beside = besideWhy.find(c.get()); beside != besideWhy.end() && plan.file.count(c.get()))
            notes.push_back(beside->second + ": " + c->name() + " is saved to '" + shownName(plan.file.at(c.get())) +
                            "' beside it");
    }
    if (!work.home) {
        auto opening = moduleFilesOpeningToo(project, folder, plan, work.going, state);
        notes.insert(notes.end(), opening.begin(), opening.end());
    }
    result.notes = std::move(notes);
    work.renamedStaying = state.renamedStaying;
    work.usersNow = state.usersNow;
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
    if (keepsFiles) {
        std::string bytes;
        std::function<void()> recorded;
        try {
            recorded = saveProjectFile(project, folder, plan, held, state.removedStaying, removedGoing, bytes);
        } catch (const vb::Error& e) {
            // A line it cannot hold: the folder would not open as the
            // project saved, and nothing is put in place.
            throw vb::Error(e.Number(), "The project is not saved: " + e.Description() +
                                            (result.failures.empty() ? "" : "; " + joined(result.failures)));
        }
        const auto vbp = folder / project.projectFile().fileName;
        for (const auto& line : readProjectFileText(bytes).lines) result.projectFileLines.push_back(line.text);
        std::vector<vb::WholeFiles::Written> written{{vbp, bytes}};
        if (holdsAlready(written)) {
            // Written only when its lines change.
            work.unwritten.push_back({vbp, std::move(bytes)});
            if (recorded) work.files.whenInPlace(std::move(recorded));
        } else {
            try {
                vb::WholeFiles mine;
                mine.write(vbp, bytes);
                mayReplace(mine, "");
                stagedFor.emplace_back(vbp, "");
                work.files.take(std::move(mine));
                if (recorded) work.files.whenInPlace(std::move(recorded));
            } catch (const vb::Error& e) {
                // In the project's own folder the project file that cannot
                // be written stays as it was, and stops no module's save: the
                // save says which file and why. Elsewhere, without its
                // project file the folder would not open as the project
                // saved: nothing is put in place.
                if (!work.home || e.Number() == errFileAlreadyExists)
                    throw vb::Error(e.Number(), "The project is not saved: " + e.Description() +
                                                    (result.failures.empty() ? "" : "; " + joined(result.failures)));
                addFailure(result, vb::Error(e.Number(), e.Description() + ": the project file is not saved"));
            }
        }
    }
    work.taken = plan.taken;
    result.questions = std::move(asked);
    result.questionsWhy = std::move(askedWhy);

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
    for (const auto& [file, module] : work.left)
        result.steps.push_back({SavePlan::Act::Leave, file, module, "nobody changed the module"});
    for (const auto& g : work.going) {
        result.steps.push_back({SavePlan::Act::Remove, g.file, g.component ? g.component->name() : std::string(), {}});
        for (const auto& frx : g.frx) result.steps.push_back({SavePlan::Act::Remove, frx, {}, {}});
    }
    for (const auto& f : work.renamedStaying)
        result.steps.push_back({SavePlan::Act::Leave, f, {}, "another open project names it"});
    for (const auto& f : state.removedStaying)
        result.steps.push_back({SavePlan::Act::Leave, f, {}, "a removed module's file that cannot go"});
    for (const auto& f : work.usersNow)
        result.steps.push_back({SavePlan::Act::Leave, f, {}, "a removed module's file the user wrote since"});
    return result;
}

// The lock every session of the Machine's home takes to plan and carry out
// a save (the home folder's own, which every session shares, as for the
// registry file; nothing is written for it): two sessions saving files of
// one project never both check a file and then replace it. Held until
// released or destroyed; without a Machine there is nothing to share.
class SessionsSaveLock {
public:
    SessionsSaveLock() {
        auto* machine = platform::Machine::tryCurrent();
        if (!machine) return;
        m_fd = ::open(machine->home().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0) return;
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    SessionsSaveLock(const SessionsSaveLock&) = delete;
    SessionsSaveLock& operator=(const SessionsSaveLock&) = delete;
    ~SessionsSaveLock() { release(); }
    void release() {
        if (m_fd < 0) return;
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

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
    // With a project file a removed module's file is never removed: once its
    // line is gone it is no longer the project's.
    if (!project.projectFile().fileName.empty()) project.removedFiles().clear();
    if (work.home) {
        // A module that did not open and whose file a saved module now
        // writes (one of its name was added) is that module's file now: the
        // next save writes it again instead of refusing to take it.
        std::erase_if(project.unopenedModules(), [&](const VBProject::UnopenedModule& u) {
            return std::any_of(work.saved.begin(), work.saved.end(),
                               [&](const auto& s) { return sameFile(s.file, u.file); });
        });
    }
    // The modules the host keeps in its documents go there once the files are in place.
    saveDocumentModules(project, [&](const vb::Error& e) { addFailure(plan, e); });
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
    // go there is held where it is). The last plan is made and carried out
    // under the sessions' save lock: no other session's save puts a file in
    // place between this one's check of what a file holds and its replace.
    ReplaceAnswers answers;
    for (;;) {
        SessionsSaveLock lock;
        auto plan = makeSavePlan(project, folder, answers);
        if (plan.questions.empty()) return carryOut(project, std::move(plan));
        lock.release();
        for (std::size_t i = 0; i < plan.questions.size(); ++i) {
            const auto& file = plan.questions[i];
            answers.emplace(vb::fileIdentity(file),
                            win::replaceConfirmed(file.filename().string(),
                                                  i < plan.questionsWhy.size() ? plan.questionsWhy[i] : ""));
        }
    }
}

}  // namespace vbide
