#pragma once
// The template files a fresh install starts with: the procedure and module
// header comments, the error-handling module, the error-handler templates,
// the collection-class template, a small fragment library, the tip files and the shortcut list. The add-in writes
// them into the code-folder tree it creates (the tips and the shortcut list beside the add-in), where the settings
// look for them; a file already there (the user's own, or an edited default) is never overwritten.

#include <string>
#include <utility>
#include <vector>

namespace quorvix::DefaultFiles {

// One default file: where it goes and what it holds (lines ending with CRLF).
struct DefaultFile {
    std::string path;  // full Windows path
    std::string text;
};

// The default files for the current settings: the header templates at the
// paths of settings 53 and 54, the error-handling module at setting 51's, the
// collection-class template at setting 52's, the error-handler templates in
// the error-handlers folder, the fragments in the fragments folder, the tip files in the add-in's folder.
std::vector<DefaultFile> defaultFiles();

// The texts themselves.
std::string procedureHeaderText();
std::string moduleHeaderText();
std::string errorHandleModuleText();
std::string collectionClassText();
// Error-handler templates: file name ("Standard.bas") and text, in order.
std::vector<std::pair<std::string, std::string>> errorHandlerTemplates();

// The fragment library a fresh install starts with: path below the
// fragments folder ("Loops\Count Up.bas") and text.
std::vector<std::pair<std::string, std::string>> defaultFragments();

// The tip files of the tip window (frmTip), which lie in the add-in's
// folder: base name ("VarBuilder") and text, one tip a line.
std::vector<std::pair<std::string, std::string>> defaultTips();

// The shortcut list of the Shortcuts and Search window ("DirectAccess.txt",
// in the add-in's folder): one entry a line, "Caption,Procedure,Argument".
std::string defaultShortcutsText();

// The section "Prefix" a new prefix standards file starts with: one key per
// data type ("String Prefix") and its prefixes, the preferred one first.
std::vector<std::pair<std::string, std::string>> defaultTypePrefixes();

// Writes every default file that is missing. A missing folder is made when it
// lies inside the base code folder (which must exist); a file elsewhere is
// written only into an existing folder. Failures are silent: the file is
// left out. Returns how many files were written.
int DefaultFilesInstall();

}  // namespace quorvix::DefaultFiles
