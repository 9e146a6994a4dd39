#include "platform/vbide/SessionFiles.h"

#include <algorithm>
#include <functional>

#include "platform/vb/Error.h"
#include "platform/vbide/ModuleFiles.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBProject.h"

namespace vbide {

namespace {

std::uint64_t fingerprintOf(std::string_view bytes) {
    return static_cast<std::uint64_t>(std::hash<std::string_view>{}(bytes));
}

}  // namespace

void SessionFiles::note(const std::filesystem::path& file, std::string_view bytes,
                        const std::shared_ptr<VBProject>& project, const vb::FileIdentity* identity) {
    const auto id = identity ? *identity : vb::fileIdentity(file);
    if (!id.there) return;
    const auto fingerprint = fingerprintOf(bytes);
    auto& entry = m_files[id];
    if (entry.fingerprint != fingerprint || entry.size != bytes.size()) entry = {fingerprint, bytes.size(), {}, {}};
    std::erase_if(entry.projects, [&](const auto& p) { return p.expired() || p.lock() == project; });
    entry.projects.push_back(project);
    entry.names.insert(id.path);
}

void SessionFiles::noteExport(std::string_view bytes, const std::shared_ptr<VBProject>& project,
                              const std::shared_ptr<VBComponent>& module) {
    std::erase_if(m_exports, [](const Exported& e) { return e.module.expired() || e.project.expired(); });
    const auto fingerprint = fingerprintOf(bytes);
    for (const auto& e : m_exports)
        if (e.module.lock() == module && e.fingerprint == fingerprint && e.size == bytes.size()) return;
    m_exports.push_back({project, module, fingerprint, bytes.size()});
}

void SessionFiles::forget(const std::filesystem::path& file) {
    m_files.erase(vb::fileIdentity(file));
}

bool SessionFiles::holdsWhatProjectLeft(const std::filesystem::path& file, const VBProject& project) const {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    const auto id = vb::fileIdentity(file);
    const auto found = m_files.find(id);
    if (found == m_files.end()) return holdsAnExportOfItsModule(file, project);
    const auto& entry = found->second;
    // Read or written for this project, and still there by a name it was
    // so by: a file the user moved away from every one of them is theirs.
    if (std::none_of(entry.projects.begin(), entry.projects.end(),
                     [&](const auto& p) { return p.lock().get() == &project; }) ||
        std::none_of(entry.names.begin(), entry.names.end(),
                     [&](const auto& name) { return vb::fileIdentity(name) == id; }) ||
        std::filesystem::file_size(file, ec) != entry.size)
        return holdsAnExportOfItsModule(file, project);
    try {
        return fingerprintOf(readFileBytes(file, file.string())) == entry.fingerprint ||
               holdsAnExportOfItsModule(file, project);
    } catch (const vb::Error&) {
        return false;  // a file that cannot be read is no longer known to hold it
    }
}

bool SessionFiles::holdsAnExportOfItsModule(const std::filesystem::path& file, const VBProject& project) const {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return false;
    const auto& components = project.components();
    std::vector<std::uint64_t> fingerprints;
    for (const auto& e : m_exports) {
        const auto module = e.module.lock();
        if (!module || e.size != size || e.project.lock().get() != &project || module->homeFile().empty() ||
            !components ||
            std::none_of(components->begin(), components->end(), [&](const auto& c) { return c == module; }) ||
            !vb::sameFile(module->homeFile(), file))
            continue;
        fingerprints.push_back(e.fingerprint);
    }
    if (fingerprints.empty()) return false;
    try {
        const auto fingerprint = fingerprintOf(readFileBytes(file, file.string()));
        return std::find(fingerprints.begin(), fingerprints.end(), fingerprint) != fingerprints.end();
    } catch (const vb::Error&) {
        return false;
    }
}

}  // namespace vbide
