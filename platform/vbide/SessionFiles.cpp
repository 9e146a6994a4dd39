#include "platform/vbide/SessionFiles.h"

#include <algorithm>
#include <functional>

#include "platform/vb/Error.h"
#include "platform/vbide/ModuleFiles.h"

namespace vbide {

namespace {

std::uint64_t fingerprintOf(std::string_view bytes) {
    return static_cast<std::uint64_t>(std::hash<std::string_view>{}(bytes));
}

}  // namespace

std::string SessionFiles::keyOf(const std::filesystem::path& file) {
    // A file is known by what it is: the same file reached through a link,
    // or by another spelling of its folder, is one entry.
    std::error_code ec;
    auto known = std::filesystem::weakly_canonical(file, ec);
    return (ec ? file.lexically_normal() : known).string();
}

void SessionFiles::note(const std::filesystem::path& file, std::string_view bytes,
                        const std::shared_ptr<VBProject>& project) {
    const auto fingerprint = fingerprintOf(bytes);
    auto& entry = m_files[keyOf(file)];
    if (entry.fingerprint != fingerprint || entry.size != bytes.size()) entry = {fingerprint, bytes.size(), {}};
    std::erase_if(entry.projects, [&](const auto& p) { return p.expired() || p.lock() == project; });
    entry.projects.push_back(project);
}

void SessionFiles::forget(const std::filesystem::path& file) {
    m_files.erase(keyOf(file));
}

bool SessionFiles::holdsWhatProjectLeft(const std::filesystem::path& file, const VBProject& project) const {
    const auto entry = m_files.find(keyOf(file));
    if (entry == m_files.end() || std::none_of(entry->second.projects.begin(), entry->second.projects.end(),
                                               [&](const auto& p) { return p.lock().get() == &project; }))
        return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) != entry->second.size)
        return false;
    try {
        return fingerprintOf(readFileBytes(file, file.string())) == entry->second.fingerprint;
    } catch (const vb::Error&) {
        return false;  // a file that cannot be read is no longer known to hold it
    }
}

}  // namespace vbide
