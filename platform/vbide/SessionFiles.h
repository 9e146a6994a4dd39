#pragma once
// What the editor's session read from and last wrote to each file of its
// projects (their module files, a form's .frx, the project file), kept as a
// fingerprint of the bytes and the project that read or wrote them. The
// project's save replaces or removes a file only while it holds what the
// session left there for that project (ProjectFolder.cpp, notTheProjects): a
// file the user wrote since (an export, a copy, a file dialog, by hand) holds
// other bytes, or was forgotten as the editor wrote it for the user (Export),
// and is the user's, as a version-control checkout tells a file it put in
// place from one the user changed. One per editor (VBE::sessionFiles).

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vbide {

class VBProject;

class SessionFiles {
public:
    // The project read these bytes from the file, or its save put them there.
    void note(const std::filesystem::path& file, std::string_view bytes, const std::shared_ptr<VBProject>& project);
    // The file is no longer any project's: the editor wrote it for the user.
    void forget(const std::filesystem::path& file);
    // Whether the file holds, byte for byte, what the project read from it or
    // last put there (false for a file that is not there, or the session
    // never read or wrote for that project).
    bool holdsWhatProjectLeft(const std::filesystem::path& file, const VBProject& project) const;

private:
    // The bytes, and each project that read or wrote them there (a folder
    // opened twice is read by both).
    struct Entry {
        std::uint64_t fingerprint = 0;
        std::uint64_t size = 0;
        std::vector<std::weak_ptr<VBProject>> projects;
    };
    static std::string keyOf(const std::filesystem::path& file);
    std::map<std::string, Entry> m_files;  // by the file it is, links followed
};

}  // namespace vbide
