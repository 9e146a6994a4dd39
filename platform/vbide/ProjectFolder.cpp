// The pieces the opening and the saving of a project folder share.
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

}  // namespace projectfolder

}  // namespace vbide
