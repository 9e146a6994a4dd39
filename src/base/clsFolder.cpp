#include "src/base/clsFolder.h"

#include <vector>

#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Strings.h"
#include "platform/win/FileSystem.h"
#include "src/base/basErrHandler.h"

namespace quorvix {

namespace {

// The 1-based position before which an entry named name goes: before the
// first entry whose name is greater (ignoring case); 0 to append.
template <class List, class NameOf>
long insertPosition(const List& list, const std::string& name, NameOf nameOf) {
    for (long i = 1; i <= list.Count(); ++i)
        if (vb::StrComp(nameOf(list.Item(i)), name, vb::vbTextCompare) > 0) return i;
    return 0;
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
    if (!FolderExists(path)) return false;
    m_fullPath = vb::Right(path, 1) == "\\" ? vb::Left(path, vb::Len(path) - 1) : path;
    m_patterns = patterns;
    GetFiles(patterns);
    GetFolders();
    return true;
}

bool clsFolder::GetFiles(const std::string& givenPatterns) {
    std::string patterns = givenPatterns.empty() ? "*.*" : givenPatterns;
    m_files = std::make_shared<FileList>();
    return vb::trapReport("clsFolder.GetFiles", basErrHandler::reporter(), [&] {
        for (auto& raw : vb::Split(patterns, ";")) {
            std::string pattern = vb::Trim(raw);
            std::vector<std::string> found;
            for (std::string f = vb::Dir(m_fullPath + "\\" + pattern, vb::vbNormal); !f.empty(); f = vb::Dir())
                found.push_back(f);
            for (auto& f : found) {
                auto file = std::make_shared<clsFile>();
                file->FullName(m_fullPath + "\\" + f);
                if (m_files->contains(file->FullName())) continue;
                long before = insertPosition(*m_files, file->Name(), [](auto& x) { return x->Name(); });
                if (before)
                    m_files->Add(file, file->FullName(), before);
                else
                    m_files->Add(file, file->FullName());
            }
        }
    });
}

bool clsFolder::GetFolders() {
    m_folders = std::make_shared<FolderList>();
    return vb::trapReport("clsFolder.GetFolders", basErrHandler::reporter(), [&] {
        // The names are taken first: reading a sub-folder starts a Dir walk of
        // its own, which would end this one.
        std::vector<std::string> names;
        for (std::string e = vb::Dir(m_fullPath + "\\", vb::vbDirectory); !e.empty(); e = vb::Dir()) {
            if (e == "." || e == "..") continue;
            if ((vb::GetAttr(m_fullPath + "\\" + e) & vb::vbDirectory) == 0) continue;
            names.push_back(e);
        }
        for (auto& name : names) {
            std::string path = m_fullPath + "\\" + name;
            if (vb::Len(path) > kMaxPath) continue;
            auto folder = std::make_shared<clsFolder>();
            folder->InitFolder(path, m_patterns);
            long before = insertPosition(*m_folders, folder->Name(), [](auto& x) { return x->Name(); });
            if (before)
                m_folders->Add(folder, folder->Name(), before);
            else
                m_folders->Add(folder, folder->Name());
        }
    });
}

}  // namespace quorvix
