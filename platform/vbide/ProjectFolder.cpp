#include "platform/vbide/ProjectFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/core/Machine.h"
#include "platform/core/ScopeGuard.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/ModuleFiles.h"
#include "platform/vbide/TextUtil.h"
#include "platform/vbide/VBE.h"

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

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw vb::Error(errPathFileAccess, "Path/File access error: '" + file.string() + "'");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

// A module file that did not open, saved with the project to another folder:
// copied as it is, with the .frx files its lines name that lie beside it.
void copyUnopened(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::equivalent(file.parent_path(), folder, ec)) return;
    const auto bytes = readBytes(file);
    std::vector<std::string> names = {file.filename().string()};
    for (const auto& line : splitModuleLines(decodeModuleBytes(bytes))) {
        const auto place = frxNamePlace(line, false);
        if (!place) continue;
        const auto name = frxFileName(std::string_view(line).substr(place->at, place->length));
        const auto onDisk = platform::Machine::entryNamed(file.parent_path(), name).filename().string();
        if (std::find(names.begin(), names.end(), onDisk) == names.end() &&
            std::filesystem::is_regular_file(file.parent_path() / onDisk, ec))
            names.push_back(onDisk);
    }
    for (const auto& name : names) {
        const auto from = file.parent_path() / name;
        const auto copy = readBytes(from);
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        if (out) out.write(copy.data(), static_cast<std::streamsize>(copy.size()));
        if (!out) throw vb::Error(errPathFileAccess, "Path/File access error: '" + (folder / name).string() + "'");
    }
}

}  // namespace

std::string FolderProblem::message() const {
    return file.string() + (opened ? ": opened without its binary properties" : ": not opened") + ": error " +
           std::to_string(number) + ": " + description;
}

std::shared_ptr<VBProject> openProjectFolder(VBE& vbe, const std::filesystem::path& folder, const std::string& host,
                                             std::vector<FolderProblem>* problems) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        throw vb::Error(errPathNotFound, "Path not found: '" + folder.string() + "'");

    std::vector<FolderProblem> found;
    std::vector<std::filesystem::path> modules, others;
    std::filesystem::path projectFile;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        auto name = entry.path().filename().string();
        if (name.empty() || name[0] == '.' || entry.is_directory(ec)) continue;
        auto ext = extensionOf(entry.path());
        if (ext == "bas" || ext == "cls" || ext == "frm")
            modules.push_back(entry.path());
        else if (ext == "vbp") {
            if (projectFile.empty() || lower(name) < lower(projectFile.filename().string())) projectFile = entry.path();
        } else if (ext == "frx" || ext == "vbw") {
            // A form's binary part is read with the form; the workspace file is the IDE's own.
        } else {
            others.push_back(entry.path());
        }
    }
    if (ec) throw vb::Error(errPathFileAccess, "Path/File access error: '" + folder.string() + "'");
    auto byName = [](const auto& a, const auto& b) {
        return lower(a.filename().string()) < lower(b.filename().string());
    };
    std::sort(modules.begin(), modules.end(), byName);
    std::sort(others.begin(), others.end(), byName);
    for (const auto& file : others)
        found.push_back({file, false, errInvalidFileFormat, "Not a module file: '" + file.string() + "'"});

    std::string name = projectNameFrom(folder.filename().empty() ? folder.parent_path().filename().string()
                                                                 : folder.filename().string());
    std::vector<std::string> vbpLines;
    ModuleFileForm vbpForm;
    std::vector<Reference::Info> references;
    // The module files in the order they open, each with its line of the
    // project file ("" when it lists none).
    std::vector<std::pair<std::filesystem::path, std::string>> ordered;
    std::vector<VBProject::UnopenedModule> unopened;
    // Inside an Office host the folder is that host's project, project file
    // or not: the file gives its name, components and further references.
    const bool standAlone = host.empty() || iequals(host, "VBRUN");
    if (!projectFile.empty()) {
        bool finalNewline = true;
        const auto bytes = readBytes(projectFile);
        vbpForm = moduleFileFormOf(bytes);
        vbpLines = splitModuleLines(decodeModuleBytes(bytes), &finalNewline);
        for (const auto& line : vbpLines) {
            auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            auto key = std::string(trim(std::string_view(line).substr(0, eq)));
            auto value = std::string(trim(std::string_view(line).substr(eq + 1)));
            if (iequals(key, "Name")) {
                name = text::unquote(value);
                if (!isValidIdentifier(name, 128))
                    throw vb::Error(errInvalidPropertyValue,
                                    "Invalid project name '" + name + "' in '" + projectFile.string() + "'");
            } else if (iequals(key, "Reference")) {
                Reference::Info info;
                if (parseReference(value, info)) references.push_back(info);
            } else if (iequals(key, "Module") || iequals(key, "Class") || iequals(key, "Form")) {
                const auto file = listedFile(value);
                if (file.empty()) continue;
                auto relative = file;
                std::replace(relative.begin(), relative.end(), '\\', '/');
                const auto path = folder / relative;
                // The folder's module file it names: by its name, else by
                // another way to the same file ("..\Orders\basMain.bas").
                auto named = [&](const std::filesystem::path& p) { return iequals(p.filename().string(), file); };
                auto same = [&](const std::filesystem::path& p) {
                    std::error_code none;
                    return std::filesystem::equivalent(p, path, none);
                };
                auto it = std::find_if(modules.begin(), modules.end(), named);
                if (it == modules.end() && std::filesystem::exists(path, ec))
                    it = std::find_if(modules.begin(), modules.end(), same);
                if (it != modules.end()) {
                    ordered.emplace_back(*it, line);
                    modules.erase(it);
                    continue;
                }
                if (std::any_of(ordered.begin(), ordered.end(),
                                [&](const auto& o) { return named(o.first) || same(o.first); }))
                    continue;  // listed twice
                // A module the project lists that is no module file of the
                // folder: it does not open, and its line stays the project's.
                unopened.push_back({path, line});
                if (std::any_of(others.begin(), others.end(), named)) continue;  // reported above
                if (!std::filesystem::exists(path, ec))
                    found.push_back({path, false, errFileNotFound, "File not found: '" + path.string() + "'"});
                else
                    found.push_back({path, false, errPathFileAccess,
                                     "Only the module files of the project's folder open: '" + path.string() + "'"});
            }
        }
    }
    for (const auto& file : modules) ordered.emplace_back(file, "");

    auto project = vbe.VBProjects()->addProject(name, standAlone ? "VBRUN" : host);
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
        for (const auto& [file, line] : ordered) {
            std::vector<vb::Error> lost;
            try {
                project->components()->importFrom(file, &lost);
            } catch (const vb::Error& e) {
                auto desc = e.Description();
                if (desc.find(file.filename().string()) == std::string::npos) desc += " ('" + file.string() + "')";
                found.push_back({file, false, e.Number(), desc});
                unopened.push_back({file, line});
            }
            for (const auto& e : lost) found.push_back({file, true, e.Number(), e.Description()});
        }
    }
    // In the order the project file lists them (those it does not list last).
    auto listedAt = [&vbpLines](const VBProject::UnopenedModule& u) {
        return u.projectFileLine.empty()
                   ? vbpLines.size()
                   : static_cast<std::size_t>(std::find(vbpLines.begin(), vbpLines.end(), u.projectFileLine) -
                                              vbpLines.begin());
    };
    std::stable_sort(unopened.begin(), unopened.end(),
                     [&](const auto& a, const auto& b) { return listedAt(a) < listedAt(b); });
    project->unopenedModules() = std::move(unopened);
    project->setSourceFolder(folder);
    project->setFileName(shownFileName(folder, projectFile.empty() ? folder : projectFile));
    if (!projectFile.empty()) {
        project->projectFileLines() = vbpLines;
        project->projectFileName() = projectFile.filename().string();
        project->projectFileForm() = vbpForm;
    }
    project->markSaved();
    if (problems) problems->insert(problems->end(), found.begin(), found.end());
    return project;
}

void saveProjectFolder(VBProject& project, const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        throw vb::Error(errPathNotFound, "Path not found: '" + folder.string() + "'");
    if (project.Protection() == vbext_pp_locked) throw vb::Error(errProjectLocked);
    auto fileOf = [&folder](const VBComponent& c) {
        const auto ext = moduleFileExtension(c.Type());
        return ext.empty() ? std::filesystem::path() : folder / (c.name() + "." + ext);
    };
    // A module that did not open is still the project's, and its file is the
    // only copy of it: nothing is saved over it, and a project saved to
    // another folder takes it along as it is.
    auto writer = [&](const std::filesystem::path& file) {
        return std::find_if(project.components()->begin(), project.components()->end(), [&](const auto& c) {
            return iequals(fileOf(*c).filename().string(), file.filename().string());
        });
    };
    // Its line of the project file stays, but for a module whose file was
    // not there and that a component now writes.
    std::vector<std::string> unopenedLines;
    for (const auto& u : project.unopenedModules()) {
        const bool taken = std::filesystem::equivalent(u.file.parent_path(), project.sourceFolder(), ec) &&
                           writer(u.file) != project.components()->end();
        if (ownFileOf(project, u) && taken)
            throw vb::Error(errPathFileAccess, "The project is not saved: " + (*writer(u.file))->name() +
                                                   " would take the file '" + u.file.filename().string() +
                                                   "' of a module that did not open");
        if (!u.projectFileLine.empty() && (std::filesystem::exists(u.file, ec) || !taken))
            unopenedLines.push_back(u.projectFileLine);
    }
    // Each module is saved on its own: one that cannot be leaves its file as
    // it was and does not keep the others from being saved.
    long failedNumber = 0;
    std::string failures;
    for (const auto& c : *project.components()) {
        const auto file = fileOf(*c);
        if (file.empty()) continue;
        try {
            c->saveTo(file);
        } catch (const vb::Error& e) {
            if (!failedNumber) failedNumber = e.Number();
            failures += (failures.empty() ? "" : "; ") + e.Description();
        }
    }
    for (const auto& u : project.unopenedModules()) {
        if (!ownFileOf(project, u)) continue;
        try {
            copyUnopened(u.file, folder);
        } catch (const vb::Error& e) {
            if (!failedNumber) failedNumber = e.Number();
            failures += (failures.empty() ? "" : "; ") + e.Description();
        }
    }
    if (!project.projectFileName().empty()) {
        // The project file again, with the project's name, references and
        // components as they now are; its other lines as they were.
        std::vector<std::string> head, rest;
        for (const auto& line : project.projectFileLines()) {
            auto eq = line.find('=');
            auto key =
                eq == std::string::npos ? std::string() : std::string(trim(std::string_view(line).substr(0, eq)));
            if (iequals(key, "Name") || iequals(key, "Reference") || iequals(key, "Module") || iequals(key, "Class") ||
                iequals(key, "Form"))
                continue;
            (iequals(key, "Type") && head.empty() ? head : rest).push_back(line);
        }
        std::vector<std::string> out = head;
        long index = 0;
        for (const auto& r : *project.References()) {
            ++index;
            if (index == 2 && r->BuiltIn()) continue;  // the host's library is implied by the project's type
            if (!r->Guid().empty()) out.push_back(formatReference(*r));
        }
        for (const auto& c : *project.components()) {
            switch (c->Type()) {
                case vbext_ct_StdModule:
                    out.push_back("Module=" + c->name() + "; " + c->name() + ".bas");
                    break;
                case vbext_ct_ClassModule:
                    out.push_back("Class=" + c->name() + "; " + c->name() + ".cls");
                    break;
                case vbext_ct_MSForm:
                case vbext_ct_VBForm:
                case vbext_ct_VBMDIForm:
                    out.push_back("Form=" + c->name() + ".frm");
                    break;
                default:
                    break;
            }
        }
        out.insert(out.end(), unopenedLines.begin(), unopenedLines.end());
        out.insert(out.end(), rest.begin(), rest.end());
        out.push_back("Name=" + text::quote(project.Name()));
        std::string textOut;
        for (const auto& l : out) textOut += l + "\r\n";
        // In the encoding and with the line ends the file had.
        std::string character;
        const auto bytes = encodeModuleText(textOut, project.projectFileForm(), &character);
        if (!bytes)
            throw vb::Error(errInvalidCall, "The character \"" + character + "\" cannot be written in " +
                                                encodingName(project.projectFileForm().encoding) + ": '" +
                                                project.projectFileName() + "' was not written");
        std::ofstream f(folder / project.projectFileName(), std::ios::binary | std::ios::trunc);
        if (f) f.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
        if (!f) throw vb::Error(errPathFileAccess, "Path/File access error: '" + project.projectFileName() + "'");
    }
    if (failedNumber) throw vb::Error(failedNumber, failures);
    project.markSaved();
}

}  // namespace vbide
