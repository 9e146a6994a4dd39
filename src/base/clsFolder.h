#pragma once
// clsFolder: one folder read into memory as a tree: the files that match a
// list of patterns ("*.bas;*.cls") and every sub-folder, each read with the
// same patterns, depth first. Both lists are ordered by name without regard
// to case (a file's name without its extension); names that compare equal
// keep the order they were found in, so the pattern order matters. A file
// matched by an earlier pattern is not listed twice.
//
// Reading is linear in the entries: each list is gathered, then sorted once.
// An entry Windows would not open (a device's name such as "Nul.bas", a
// path past MAX_PATH, so a tree nested deeper ends there) is passed by, and
// so is a folder link that leads back to a folder above it: what a loop
// holds is listed once, where it is.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Object.h"
#include "platform/win/FileCheck.h"
#include "src/base/clsFile.h"

namespace quorvix {

class clsFolder : public vb::Object {
public:
    using FileList = vb::Collection<std::shared_ptr<clsFile>>;
    using FolderList = vb::Collection<std::shared_ptr<clsFolder>>;

    std::string TypeName() const override { return "clsFolder"; }

    // nullptr until the folder has been read.
    std::shared_ptr<FileList> Files() const { return m_files; }
    std::shared_ptr<FolderList> Folders() const { return m_folders; }
    std::string Name() const;
    std::string FullPath() const { return m_fullPath; }
    // Reads the folder; False (and nothing read) when it is not a folder.
    bool InitFolder(const std::string& path, const std::string& patterns);

    // The longest path Windows opens (MAX_PATH less its NUL).
    static constexpr long kMaxPath = static_cast<long>(platform::Machine::kMaxPathLength);
    // Whether the path names an existing folder; any failure gives False.
    static bool FolderExists(const std::string& path);

private:
    // above: what the folders above this one are (links followed).
    bool initFolder(const std::string& path, const std::string& patterns, std::vector<vb::FileIdentity>& above);
    bool GetFiles(const std::string& patterns);
    bool GetFolders(std::vector<vb::FileIdentity>& above);

    std::string m_fullPath;
    std::string m_patterns;
    std::shared_ptr<FileList> m_files;
    std::shared_ptr<FolderList> m_folders;
};

}  // namespace quorvix
