#pragma once
// The check every file the platform writes meets, whichever writer: VB's file
// functions (platform/win/FileSystem.h) make it of a file they are to write,
// and the writers that name their files by Linux path call it.

#include <filesystem>

namespace vb {

// Ours: the check VB's file functions make of a file about to be written anew
// (Open For Output), for the platform's writers that name their files by
// Linux path (a project's module files, their .frx and the project file), so
// that every file the platform writes meets one rule. The file is named by
// its Windows path (Machine::windowsNameOf). 52 "Bad file name or number" for
// a name Windows refuses: a device name (CON, aux.bas, Com1, LPT9 ...), a
// character Windows never takes in a name (<>:"|?* and control characters),
// a path past MAX_PATH (a file outside every drive: its name only). With
// attributes true also 75 "Path/File access error" for a folder or a
// read-only, hidden or system file there (the session's attribute table), and
// 55 for a file open on a channel; a missing folder is the writer's to say.
// A file written in place (replacing false: a database file opened for
// writing) may be hidden or system, as Windows opens one that is there.
void checkFileToWrite(const std::filesystem::path& file, bool attributes = true, bool replacing = true);

// Ours: a library the process has loaded (the COM loader marks each, by its
// Linux path). Windows maps a loaded library's image from its file and
// refuses to write it, or copy another file onto it, while it is loaded: the
// platform's writers then raise 70 "Permission denied" (checkFileToWrite and
// VB's file functions). Libraries stay loaded for the life of the process.
void libraryInUseMark(const std::filesystem::path& file);

}  // namespace vb
