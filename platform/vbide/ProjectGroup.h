#pragma once
// What a project file and a group file lead to, before a project opens: the
// check that a .vbp is a project file at all, the drive that reaches every
// file a project file opened by a Linux path names, and the projects a group
// file (.vbg) names.

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/vbide/ProjectFolder.h"

namespace vbide {

// Raises 321 naming the file (`file`, as the messages name it) when bytes
// read from a .vbp are no project file: a group file's text ("VBGROUP 5.0")
// or binary bytes (a NUL or another control character no text holds). Such
// a file is never opened as a project, so nothing is ever written into it.
void checkProjectFileBytes(std::string_view bytes, const std::filesystem::path& file);

// Project files opened by a Linux path (their folder on none of the session's
// drives): a drive is mapped on the folder that holds each project's folder,
// its parent, and every file their lines name that is there (components,
// "ResFile32=", "RelatedDoc="), so that each line leads to its file as it
// does from a drive path ("..\..\src\cAsyncSocket.cls") and every message
// names it by a Windows path. A project whose folder lies on a drive already
// changes nothing: there a line stops at the drive's root, as in Windows.
void reachProjectFiles(const std::vector<std::filesystem::path>& projectFiles);

// The projects a group file names ("StartupProject=", "Project="), each a way
// from the group's folder or a drive path in any letter case, in the order
// it lists them, each once. A line leading to no file (53), or to one that
// is no project file (a group file, a module file, a folder, binary bytes:
// 321), is a problem of its own; the other projects stand. The drive of the
// group is reached first (reachProjectFiles).
struct ProjectGroup {
    std::vector<std::filesystem::path> projects;
    std::vector<FolderProblem> problems;
};
ProjectGroup readGroupFile(const std::filesystem::path& groupFile);

// Whether the path names a group file (*.vbg, any letter case; not a folder).
bool isGroupFile(const std::filesystem::path& path);

}  // namespace vbide
