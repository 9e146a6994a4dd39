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
    std::vector<Reference::Info> references;
    std::vector<std::filesystem::path> ordered;
    // Inside an Office host the folder is that host's project, project file
    // or not: the file gives its name, components and further references.
    const bool standAlone = host.empty() || iequals(host, "VBRUN");
    if (!projectFile.empty()) {
        bool finalNewline = true;
        vbpLines = splitModuleLines(decodeModuleBytes(readBytes(projectFile)), &finalNewline);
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
                auto file = listedFile(value);
                for (auto it = modules.begin(); it != modules.end(); ++it) {
                    if (iequals(it->filename().string(), file)) {
                        ordered.push_back(*it);
                        modules.erase(it);
                        break;
                    }
                }
            }
        }
    }
    ordered.insert(ordered.end(), modules.begin(), modules.end());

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
        for (const auto& file : ordered) {
            std::vector<vb::Error> lost;
            try {
                project->components()->importFrom(file, &lost);
            } catch (const vb::Error& e) {
                auto desc = e.Description();
                if (desc.find(file.filename().string()) == std::string::npos) desc += " ('" + file.string() + "')";
                found.push_back({file, false, e.Number(), desc});
            }
            for (const auto& e : lost) found.push_back({file, true, e.Number(), e.Description()});
        }
    }
    project->setSourceFolder(folder);
    project->setFileName(shownFileName(folder, projectFile.empty() ? folder : projectFile));
    if (!projectFile.empty()) {
        project->projectFileLines() = vbpLines;
        project->projectFileName() = projectFile.filename().string();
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
    for (const auto& c : *project.components()) {
        auto ext = moduleFileExtension(c->Type());
        if (ext.empty()) continue;
        c->exportTo(folder / (c->name() + "." + ext));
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
        out.insert(out.end(), rest.begin(), rest.end());
        out.push_back("Name=" + text::quote(project.Name()));
        std::string textOut;
        for (const auto& l : out) textOut += l + "\r\n";
        auto bytes = vb::toCp1252(textOut);
        std::ofstream f(folder / project.projectFileName(), std::ios::binary | std::ios::trunc);
        if (f) f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!f) throw vb::Error(errPathFileAccess, "Path/File access error: '" + project.projectFileName() + "'");
    }
    project.markSaved();
}

}  // namespace vbide
