#include "host/OfficeHost.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "host/Host.h"
#include "platform/core/Machine.h"
#include "platform/office/Application.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBProject.h"

namespace vbehost {

namespace {

std::map<std::string, OfficeHostKind>& kinds() {
    static std::map<std::string, OfficeHostKind> table;
    return table;
}

}  // namespace

void addOfficeHostKind(OfficeHostKind kind) {
    std::string key = vb::textFold(kind.kind);
    kinds()[key] = std::move(kind);
}

const OfficeHostKind* findOfficeHostKind(const std::string& kind) {
    auto it = kinds().find(vb::textFold(kind));
    return it == kinds().end() ? nullptr : &it->second;
}

std::vector<std::string> officeHostKindNames() {
    std::vector<std::string> names;
    for (const auto& [key, kind] : kinds()) names.push_back(kind.kind);
    return names;
}

void addHostDocument(vbide::VBProject& project, const std::string& name, const std::string& code) {
    try {
        project.components()->addDocument(name, code);
    } catch (const vb::Error& e) {
        reportFailure("document module " + name + " not added: error " + std::to_string(e.Number()) + ": " +
                      e.Description());
    }
}

namespace {

class UnwrittenDocumentModules : public vbide::DocumentModuleHome {
public:
    UnwrittenDocumentModules(std::vector<std::string> names, std::string document, std::string kind)
        : m_names(std::move(names)), m_document(std::move(document)), m_kind(std::move(kind)) {}
    bool keeps(const std::string& componentName) const override {
        return std::any_of(m_names.begin(), m_names.end(),
                           [&](const std::string& n) { return vb::textEquals(n, componentName); });
    }
    void save(const std::string&, const std::string&) override {
        throw vb::Error(75, vb::standardErrorText(75) + " (this editor writes no code into " + m_kind + ")");
    }
    std::string documentOf(const std::string&) const override { return m_document; }

private:
    std::vector<std::string> m_names;
    std::string m_document;
    std::string m_kind;
};

}  // namespace

std::shared_ptr<vbide::DocumentModuleHome> unwrittenDocumentModules(std::vector<std::string> names,
                                                                    std::string document, std::string kind) {
    return std::make_shared<UnwrittenDocumentModules>(std::move(names), std::move(document), std::move(kind));
}

void openEachDocument(const std::vector<std::string>& files, const std::function<void(const std::string&)>& open) {
    for (const auto& file : files) {
        try {
            open(file);
        } catch (const vb::Error& e) {
            reportFailure(file + ": not opened: error " + std::to_string(e.Number()) + ": " + e.Description());
        }
    }
}

std::string sessionPathOf(const std::string& argument) {
    if (argument.size() >= 3 && std::isalpha(static_cast<unsigned char>(argument[0])) && argument[1] == ':' &&
        (argument[2] == '\\' || argument[2] == '/'))
        return argument;
    const auto path = std::filesystem::absolute(argument);
    std::string windows = platform::Machine::current().reachWindowsPath(path, path.parent_path());
    if (!windows.empty()) return windows;
    throw std::runtime_error("no free drive letter for " + argument);
}

// `host`: what the Office application holds.
const HostCommand hostCommand({"host", "prints what the Office host of --host holds, one item a line, indented", 0, 0,
                               false, [](Host& h, const ScriptLine& line) {
                                   if (!h.officeHost())
                                       throw ScriptError(line.where, "no Office host: start with --host");
                                   h.officeHostKind()->print(*h.officeHost(), h.out());
                               }});

}  // namespace vbehost
