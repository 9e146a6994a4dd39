#include "src/base/clsFolder.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Strings.h"
#include "platform/win/FileCheck.h"
#include "platform/win/FileSystem.h"
#include "src/base/basErrHandler.h"

namespace quorvix {

namespace {

// An entry of a folder Windows would not open: a device's name ("Nul.bas",
// "CON") or a path past MAX_PATH. Such an entry is passed by.
bool refusedEntry(const std::string& path) {
    return platform::Machine::refusedPath(path) != platform::Machine::PathRefusal::None;
}

// What a folder is, links followed; nothing there when it cannot be told.
vb::FileIdentity identityOf(const std::string& path) {
    const auto onDisk = platform::Machine::current().resolve(path);
    return onDisk ? vb::fileIdentity(*onDisk) : vb::FileIdentity{};
}

// Orders entries by name without regard to case, keeping the order they
// were found in among equal names.
template <class T>
void sortByName(std::vector<std::shared_ptr<T>>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return vb::StrComp(a->Name(), b->Name(), vb::vbTextCompare) < 0;
    });
}

}  // namespace

std::string clsFolder::Name() const {
    size_t last = m_fullPath.rfind('\\');
    return last == std::string::npos ? m_fullPath : m_fullPath.substr(last + 1);
}

bool clsFolder::FolderExists(const std::string& path) {
    bool exists = false;
    vb::trapSilent([&] { exists = (vb::GetAttr(path) & vb::vbDirectory) != 0; });
    return exists;
}

bool clsFolder::InitFolder(const std::string& path, const std::string& patterns) {
    std::vector<vb::FileIdentity> above;
    return initFolder(path, patterns, above);
}

bool clsFolder::initFolder(const std::string& path, const std::string& patterns, std::vector<vb::FileIdentity>& above) {
    if (!FolderExists(path)) return false;
    m_fullPath = vb::Right(path, 1) == "\\" ? vb::Left(path, vb::Len(path) - 1) : path;
    m_patterns = patterns;
    GetFiles(patterns);
    above.push_back(identityOf(m_fullPath));
    GetFolders(above);
    above.pop_back();
    return true;
}

bool clsFolder::GetFiles(const std::string& givenPatterns) {
    std::string patterns = givenPatterns.empty() ? "*.*" : givenPatterns;
    m_files = std::make_shared<FileList>();
    return vb::trapReport("clsFolder.GetFiles", basErrHandler::reporter(), [&] {
        std::vector<std::shared_ptr<clsFile>> files;
        std::unordered_set<std::string> seen;  // a file matched by an earlier pattern
        for (auto& raw : vb::Split(patterns, ";")) {
            std::string pattern = vb::Trim(raw);
            // A folder so deep that Windows would not list it.
            if (refusedEntry(m_fullPath + "\\" + pattern)) continue;
            std::vector<std::string> found;
            for (std::string f = vb::Dir(m_fullPath + "\\" + pattern, vb::vbNormal); !f.empty(); f = vb::Dir())
                found.push_back(f);
            for (auto& f : found) {
                const std::string full = m_fullPath + "\\" + f;
                if (refusedEntry(full) || !seen.insert(vb::textFold(full)).second) continue;
                auto file = std::make_shared<clsFile>();
                file->FullName(full);
                files.push_back(file);
            }
        }
        sortByName(files);
        for (auto& file : files)
            if (!m_files->contains(file->FullName())) m_files->Add(file, file->FullName());
    });
}

bool clsFolder::GetFolders(std::vector<vb::FileIdentity>& above) {
    m_folders = std::make_shared<FolderList>();
    return vb::trapReport("clsFolder.GetFolders", basErrHandler::reporter(), [&] {
        // The names are taken first: reading a sub-folder starts a Dir walk of
        // its own, which would end this one.
        std::vector<std::string> names;
        if (refusedEntry(m_fullPath + "\\*")) return;
        for (std::string e = vb::Dir(m_fullPath + "\\", vb::vbDirectory); !e.empty(); e = vb::Dir()) {
            if (e == "." || e == "..") continue;
            const std::string path = m_fullPath + "\\" + e;
            if (refusedEntry(path)) continue;
            bool folder = false;
            vb::trapSilent([&] { folder = (vb::GetAttr(path) & vb::vbDirectory) != 0; });
            if (folder) names.push_back(e);
        }
        std::vector<std::shared_ptr<clsFolder>> folders;
        for (auto& name : names) {
            std::string path = m_fullPath + "\\" + name;
            // A folder link back to a folder above (a loop) is passed by:
            // what it holds is listed once, where it is.
            const auto id = identityOf(path);
            if (id.there && std::find(above.begin(), above.end(), id) != above.end()) continue;
            auto folder = std::make_shared<clsFolder>();
            if (folder->initFolder(path, m_patterns, above)) folders.push_back(folder);
        }
        sortByName(folders);
        for (auto& folder : folders)
            if (!m_folders->contains(folder->Name())) m_folders->Add(folder, folder->Name());
    });
}

}  // namespace quorvix
