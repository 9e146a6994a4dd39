#include "platform/vbide/ProjectGroup.h"

#include <algorithm>
#include <set>
#include <string>

#include "platform/core/Machine.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vbide/Enums.h"
#include "platform/vbide/ModuleFiles.h"
#include "platform/vbide/ProjectFileText.h"
#include "platform/vbide/ProjectFolderParts.h"
#include "platform/vbide/TextUtil.h"
#include "platform/win/FileCheck.h"
#include "platform/win/FileSystem.h"

namespace vbide {

namespace {

namespace fs = std::filesystem;

using projectfolder::extensionOf;
using projectfolder::shownName;

fs::path absoluteNormal(const fs::path& p) {
    std::error_code ec;
    auto named = fs::absolute(p, ec).lexically_normal();
    if (!named.has_filename() && named != named.root_path()) named = named.parent_path();
    return named;
}

// The deepest folder holding both.
fs::path commonFolder(const fs::path& a, const fs::path& b) {
    fs::path out;
    for (auto i = a.begin(), j = b.begin(); i != a.end() && j != b.end() && *i == *j; ++i, ++j) out /= *i;
    return out;
}

// Why bytes are no project file ("" when they may be one).
const char* notAProjectFile(std::string_view bytes) {
    const auto first = bytes.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && text::startsWithNoCase(bytes.substr(first), "VBGROUP"))
        return "a group file";
    // Text holds no control character but a tab, the line ends, a form feed
    // and the end-of-file mark old editors leave.
    const bool binary = std::any_of(bytes.begin(), bytes.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != 0x1A;
    });
    return binary ? "binary bytes" : "";
}

}  // namespace

void checkProjectFileBytes(std::string_view bytes, const fs::path& file) {
    if (const char* why = notAProjectFile(bytes); *why)
        throw vb::Error(errInvalidFileFormat,
                        "Invalid file format: '" + shownName(file) + "' is not a project file (it holds " + why + ")");
}

bool isGroupFile(const fs::path& path) {
    std::error_code ec;
    return extensionOf(path) == "vbg" && !fs::is_directory(path, ec);
}

void reachProjectFiles(const std::vector<fs::path>& projectFiles) {
    auto* machine = platform::Machine::tryCurrent();
    if (!machine || projectFiles.empty()) return;
    const auto first = absoluteNormal(projectFiles.front()).parent_path();
    if (!machine->toWindowsPath(first).empty()) return;
    // The drive stands at least on the project folder's parent, as for a
    // folder without a project file.
    fs::path top = first.has_parent_path() ? first.parent_path() : first;
    for (const auto& projectFile : projectFiles) {
        const auto folder = absoluteNormal(projectFile).parent_path();
        top = commonFolder(top, folder.has_parent_path() ? folder.parent_path() : folder);
        std::string bytes;
        try {
            bytes = readFileBytes(projectFile, shownName(projectFile));
        } catch (const vb::Error&) {
            continue;  // said when it opens
        }
        if (*notAProjectFile(bytes)) continue;
        for (const auto& line : readProjectFileText(bytes).lines) {
            if (!line.mainSection) continue;
            std::string named;
            if (projectfolder::isComponentKey(line.key))
                named = projectfolder::listedFile(line.value);
            else if (text::iequals(line.key, "ResFile32") || text::iequals(line.key, "RelatedDoc"))
                named = text::unquote(line.value);
            // Only a way out of the folder can lead above it; a drive path
            // lies on its drive.
            if (named.find("..") == std::string::npos || (named.size() >= 2 && named[1] == ':')) continue;
            const auto file = vb::resolveFrom(folder, named);
            std::error_code ec;
            if (fs::exists(file, ec)) top = commonFolder(top, absoluteNormal(file).parent_path());
        }
    }
    if (top.empty()) top = first.root_path();
    machine->reachWindowsPath(first, top);
}

ProjectGroup readGroupFile(const fs::path& groupFile) {
    ProjectGroup group;
    const auto folder = absoluteNormal(groupFile).parent_path();
    const auto text = readProjectFileText(readFileBytes(groupFile, shownName(groupFile)));
    std::vector<fs::path> named;
    for (const auto& line : text.lines)
        if (line.mainSection && !line.value.empty() &&
            (text::iequals(line.key, "Project") || text::iequals(line.key, "StartupProject")))
            named.push_back(vb::resolveFrom(folder, line.value));
    // The drive first, so that every project and every message is named by it.
    std::vector<fs::path> reach{groupFile};
    for (const auto& file : named)
        if (isProjectFile(file)) reach.push_back(file);
    reachProjectFiles(reach);
    std::set<fs::path> seen;
    for (const auto& file : named) {
        const auto identity = vb::fileIdentity(file);
        if (!seen.insert(identity.path).second) continue;
        auto problem = [&](long number, const std::string& description) {
            group.problems.push_back({file, false, number, description});
        };
        std::error_code ec;
        if (!identity.there) {
            problem(errFileNotFound, "File not found: '" + shownName(file) + "'");
            continue;
        }
        if (!isProjectFile(file) || !fs::is_regular_file(file, ec)) {
            problem(errInvalidFileFormat, "Invalid file format: '" + shownName(file) + "' is not a project file");
            continue;
        }
        try {
            checkProjectFileBytes(readFileBytes(file, shownName(file)), file);
        } catch (const vb::Error& e) {
            problem(e.Number(), e.Description());
            continue;
        }
        group.projects.push_back(file);
    }
    return group;
}

}  // namespace vbide
