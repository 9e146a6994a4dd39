#pragma once
// What the editor's session read from and last wrote to each file of its
// projects (their module files, a form's .frx, the project file), kept as a
// fingerprint of the bytes and the project that read or wrote them. The
// project's save replaces or removes a file only while it holds what the
// session left there for that project (SavePlan.cpp, notTheProjects): a
// file the user wrote since (an export elsewhere, a copy, a file dialog, by
// hand) holds other bytes, or was forgotten as the editor wrote it for the
// user (Export), and is the user's, as a version-control checkout tells a
// file it put in place from one the user changed. One per editor
// (VBE::sessionFiles).
//
// A file is known by what it is (vb::fileIdentity: device and inode, every
// link followed), not by the name it was read or asked by: the same file
// reached by another spelling of its folder, a link or a second hard link
// is one entry. It is the project's only while a name it was read or
// written by still leads to it: a file the user moved away is theirs.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/FileCheck.h"

namespace vbide {

class VBComponent;
class VBProject;

class SessionFiles {
public:
    // The project read these bytes from the file, or its save put them there.
    // identity: the file's, when the caller has just looked it up.
    void note(const std::filesystem::path& file, std::string_view bytes, const std::shared_ptr<VBProject>& project,
              const vb::FileIdentity* identity = nullptr);
    // The project's Export wrote these bytes for the module, to whatever
    // file (the add-in's Export File makes the file whole in a folder of its
    // own and moves it into place): the module's own file (its homeFile)
    // holding them is the project's while the module is one of its
    // components, as after a save (a module removed, its export is the
    // user's copy).
    void noteExport(std::string_view bytes, const std::shared_ptr<VBProject>& project,
                    const std::shared_ptr<VBComponent>& module);
    // The file is no longer any project's: the editor wrote it for the user.
    void forget(const std::filesystem::path& file);
    // Whether the file holds, byte for byte, what the project read from it or
    // last put there, or what its Export wrote for the module that lives
    // there (false for a file that is not there, or the session never read
    // or wrote for that project).
    bool holdsWhatProjectLeft(const std::filesystem::path& file, const VBProject& project) const;

private:
    // The bytes, and each project that read or wrote them there (a folder
    // opened twice is read by both), by the names it did so.
    struct Entry {
        std::uint64_t fingerprint = 0;
        std::uint64_t size = 0;
        std::vector<std::weak_ptr<VBProject>> projects;
        std::set<std::filesystem::path> names;  // links followed
    };
    struct Exported {
        std::weak_ptr<VBProject> project;
        std::weak_ptr<VBComponent> module;
        std::uint64_t fingerprint = 0;
        std::uint64_t size = 0;
    };
    bool holdsAnExportOfItsModule(const std::filesystem::path& file, const VBProject& project) const;
    std::map<vb::FileIdentity, Entry> m_files;  // by the file it is
    std::vector<Exported> m_exports;
};

}  // namespace vbide
