// The project file's lines as the opening reads them and a save writes them.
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

std::string moduleNameIn(const std::filesystem::path& file) {
    try {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) return {};
        return parseModuleText(decodeModuleBytes(readBytes(file))).name;
    } catch (const vb::Error&) {
        return {};
    }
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

std::function<void()> saveProjectFile(VBProject& project, const std::filesystem::path& folder, const FilePlan& plan,
                                      const Held& unsaved, const std::vector<std::filesystem::path>& removedStaying,
                                      const std::vector<std::filesystem::path>& removedGoing, std::string& bytes) {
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

    // The resource file and a related document are not saved with the
    // project: in another folder their lines lead to the files where they
    // are, by the way from there (as the editor writes a file it does not
    // save there), quoted as they were.
    for (std::size_t i = 0; !home && i < lines.size(); ++i) {
        const auto& l = lines[i];
        if (!l.mainSection || !(iequals(l.key, "ResFile32") || iequals(l.key, "RelatedDoc"))) continue;
        const auto named = text::unquote(l.value);
        if (named.empty()) continue;
        const auto file = listedPath(project.sourceFolder(), named);
        std::error_code there;
        if (!std::filesystem::is_regular_file(file, there) ||
            std::filesystem::equivalent(listedPath(folder, named), file, there))
            continue;
        const auto way = wayFromFolder(folder, file);
        replace(i, l.key + "=" + (!l.value.empty() && l.value.front() == '"' ? "\"" + way + "\"" : way));
    }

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
    std::map<std::string, std::string> renamedForms;  // by the name it had (lower case)
    for (const auto& was : record.components) {
        const auto c = was.component.lock();
        if (!present(c)) {
            for (auto i : was.lines) orphan[i] = true;
            continue;
        }
        if (unsaved.has(*c)) {
            // Its file in the project's folder is the one it had; in another
            // its line stays while the file it would have there is its own
            // (an earlier save's), else the folder holds none of it.
            known.insert(c.get());
            std::string there;
            if (!home && !was.lines.empty()) {
                const auto planned = plan.file.count(c.get())        ? plan.file.at(c.get())
                                     : plan.heldThere.count(c.get()) ? plan.heldThere.at(c.get())
                                                                     : std::filesystem::path();
                if (!planned.empty() && iequals(moduleNameIn(planned), c->name()))
                    there = wayFromFolder(folder, planned);
            }
            for (auto i : was.lines) {
                if (home || (!there.empty() && i == was.lines.front()))
                    owner[i] = c;
                else
                    orphan[i] = true;
            }
            if (!there.empty() && !lineNamesFile(lines[was.lines.front()], folder, there))
                if (const auto text = componentLineOf(*c, there); !text.empty()) replace(was.lines.front(), text);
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
        // A renamed one's line keeps naming its file as the line wrote it.
        const bool stillLeads = !fileName.empty() && lineNamesFile(lines[first], folder, fileName);
        const auto text = componentLineOf(*c, stillLeads ? listedFile(lines[first].value) : fileName);
        if (!text.empty() && text != lines[first].text) replace(first, text);
        if (c->name() != was.name && isDesignedType(c->Type())) renamedForms[vb::toLowerText(was.name)] = c->name();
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

    // The form the project starts with, and the one whose icon it takes,
    // follow the form's rename.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].mainSection || !kept[i] ||
            !(iequals(lines[i].key, "Startup") || iequals(lines[i].key, "IconForm")))
            continue;
        const auto renamed = renamedForms.find(vb::toLowerText(text::unquote(lines[i].value)));
        if (renamed != renamedForms.end()) replace(i, lines[i].key + "=" + text::quote(renamed->second));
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
    bytes = projectFileBytes(written);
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

}  // namespace projectfolder

}  // namespace vbide
