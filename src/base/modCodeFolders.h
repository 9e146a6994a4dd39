#pragma once
// modCodeFolders: the code-folder tree (base folder, library, fragments,
// classes, templates, error handlers) and the folder tokens that stand for
// its folders in settings and shortcut files, so that a settings file stays
// valid when the add-in lies elsewhere. Nothing is kept here: every result
// follows from the current settings and the add-in's folder.
//
// Tokens are matched exactly (case counts): "<root>", "<code>", "<library>",
// "<fragments>", "<classes>", "<templates>", "<errorhandlers>". A path is
// absolute when it is Like "?:\*" or "\\*\*" (a share).

#include <string>
#include <vector>

#include "platform/vb/Variant.h"

namespace quorvix::modCodeFolders {

// The add-in's folder (App.Path), without a trailing "\".
std::string AppFolder();
std::string CodeFolder();
// Setting 56 as it stands when absolute, else resolved (PathResolve). A
// "<library>" token in that setting is not expanded (it would name itself).
std::string LibraryFolder();
std::string FragmentsFolder();
std::string ClassesFolder();
std::string TemplatesFolder();
std::string ErrorHandlersFolder();

// The full path a file or folder setting (51 to 57) stands for when it holds
// the text: the base folder as it stands when absolute, else joined to the
// add-in's folder (its tokens kept); the others as they stand when absolute,
// else resolved (PathResolve), so that "" is the add-in's folder.
std::string SettingPathFull(long item, const std::string& text);

std::string PrefixStandardsFile();
// False when the prefix standards file setting is empty: it then stands for
// the add-in's folder, and no file of prefixes is read.
bool PrefixStandardsFileGiven();
std::string ModuleHeaderFile();
std::string ProcedureHeaderFile();
std::string ErrorHandleFile();
std::string CollectionClassTemplateFile();

// The seven tokens, index 0 to 6.
vb::Variant FolderTokens();
// The folder a token stands for; "" outside 0 to 6.
std::string FolderTokenPath(int index);

// Joins the parts: each later part loses its leading "\"s and follows a "\";
// the last part's own trailing "\" stays.
std::string PathCombine(const std::vector<std::string>& parts);
std::string PathBackslashEnsure(const std::string& path);
// Replaces the first occurrence of each token, in table order.
std::string PathTokensExpand(const std::string& path);
// Tokens expanded; a path that neither holds the base (ignoring case) nor is
// absolute is joined to the base (empty base: the add-in's folder).
std::string PathResolve(const std::string& path, const std::string& base = {});
// The path up to and including its last "\".
std::string PathFolderPart(const std::string& path);
// The rest after the add-in's folder (starting with "\") when the path lies
// below it; else the path unchanged.
std::string PathAppRelative(const std::string& path);

// Makes the missing folders: base, library, fragments, classes, templates,
// error handlers. False (silently) at the first folder that cannot be made.
// When all are there, the missing default template files are written
// (DefaultFiles.h); that step never changes the result.
bool CodeFoldersCreate();

}  // namespace quorvix::modCodeFolders
