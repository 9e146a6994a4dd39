#include "platform/office/HostDocuments.h"

#include <filesystem>

#include "platform/office/Application.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"

namespace office {

// ---- Excel -----------------------------------------------------------------------

std::shared_ptr<ExcelName> ExcelNames::Item(long index) const {
    if (index < 1 || index > Count()) throw vb::Error(1004, "Application-defined or object-defined error");
    return m_items[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<ExcelName> ExcelNames::Add(const std::string& name, const std::string& refersTo) {
    for (auto& item : m_items) {
        if (vb::textEquals(item->Name(), name)) {
            item = std::make_shared<ExcelName>(item->Name(), refersTo);
            return item;
        }
    }
    m_items.push_back(std::make_shared<ExcelName>(name, refersTo));
    return m_items.back();
}

Workbook::Workbook(std::string name, std::string fullName) : m_name(std::move(name)), m_fullName(std::move(fullName)) {}

// ---- Access ----------------------------------------------------------------------

std::shared_ptr<AccessControl> AccessControls::Item(long index) const {
    if (index < 0 || index >= Count()) throw vb::Error(2456, "The number you used to refer to the control is invalid.");
    return m_items[static_cast<std::size_t>(index)];
}

std::shared_ptr<AccessObject> AccessObjects::find(const std::string& name) const {
    for (const auto& item : m_items)
        if (vb::textEquals(item->Name(), name)) return item;
    return nullptr;
}

std::shared_ptr<AccessObject> AccessObjects::Item(const std::string& name) const {
    auto item = find(name);
    if (!item) throw vb::Error(2467, "The expression you entered refers to an object that is closed or doesn't exist.");
    return item;
}

std::shared_ptr<AccessObject> AccessObjects::Item(long index) const {
    if (index < 0 || index >= Count()) throw vb::Error(2456, "The number you used to refer to the object is invalid.");
    return m_items[static_cast<std::size_t>(index)];
}

std::shared_ptr<AccessDocument> AccessObjects::open(const std::string& name) const {
    auto item = find(name);
    if (!item || !item->m_open) {
        if (m_kind == "Report")
            throw vb::Error(2451, "The report name '" + name +
                                      "' you entered is misspelled or refers to a report that "
                                      "isn't open or doesn't exist.");
        throw vb::Error(2450, "Microsoft Access can't find the form '" + name +
                                  "' referred to in a macro expression or Visual Basic code.");
    }
    return item->m_open;
}

void AccessObjects::add(const std::string& name, std::vector<std::string> controlNames) {
    auto item = find(name);
    if (!item) {
        item = std::make_shared<AccessObject>(name);
        m_items.push_back(item);
    }
    item->m_controlNames = std::move(controlNames);
}

void AccessObjects::load(const std::string& name) {
    auto item = find(name);
    if (!item || item->m_open) return;
    auto doc = std::make_shared<AccessDocument>(m_kind, item->Name());
    for (const auto& control : item->m_controlNames) doc->Controls()->add(control);
    item->m_open = std::move(doc);
}

void AccessObjects::close(const std::string& name) {
    if (auto item = find(name)) item->m_open.reset();
}

void CurrentProject::open(std::shared_ptr<DatabaseFile> file, office::ProjectType type) {
    m_file = std::move(file);
    m_projectType = type;
    m_connection = std::make_shared<AdoConnection>(m_file, type == office::ProjectType::DataProject);
}

void CurrentProject::close() {
    if (m_connection) m_connection->Close();
    m_connection.reset();
    m_file.reset();
    m_projectType = office::ProjectType::None;
}

std::string CurrentProject::FullName() const {
    return m_file ? m_file->path() : std::string();
}

std::string CurrentProject::Name() const {
    return std::filesystem::path(FullName()).filename().string();
}

std::string CurrentProject::Path() const {
    if (!m_file) return {};
    return std::filesystem::absolute(FullName()).parent_path().string();
}

CurrentData::CurrentData(const std::shared_ptr<DatabaseFile>& file) {
    if (!file) return;
    for (const auto& relation : file->relations()) (relation.isView ? m_queries : m_tables)->add(relation.name, {});
}

// ---- the Application's members ---------------------------------------------------

std::shared_ptr<Workbook> Application::ActiveWorkbook() const {
    if (m_host != OfficeHost::Excel) throw vb::Error(438);
    return m_activeWorkbook;
}

std::shared_ptr<ExcelNames> Application::Names() const {
    auto workbook = ActiveWorkbook();
    if (!workbook) throw vb::Error(1004, "Application-defined or object-defined error");
    return workbook->Names();
}

std::shared_ptr<Workbook> Application::openWorkbook(const std::string& name, const std::string& fullName) {
    if (m_host != OfficeHost::Excel) throw vb::Error(438);
    m_activeWorkbook = std::make_shared<Workbook>(name, fullName);
    return m_activeWorkbook;
}

std::shared_ptr<office::CurrentProject> Application::CurrentProject() const {
    if (!m_currentProject) throw vb::Error(438);
    return m_currentProject;
}

std::shared_ptr<AccessDocument> Application::Forms(const std::string& name) const {
    return CurrentProject()->AllForms()->open(name);
}

std::shared_ptr<AccessDocument> Application::Reports(const std::string& name) const {
    return CurrentProject()->AllReports()->open(name);
}

void Application::documentModuleEdited(const std::string& componentName) {
    if (m_host != OfficeHost::Access) return;
    const auto bar = componentName.find('_');
    if (bar == std::string::npos) return;
    const std::string kind = componentName.substr(0, bar);
    const std::string name = componentName.substr(bar + 1);
    if (kind == "Form") CurrentProject()->AllForms()->load(name);
    if (kind == "Report") CurrentProject()->AllReports()->load(name);
}

}  // namespace office

namespace office {

void Application::OpenCurrentDatabase(const std::string& path) {
    auto project = CurrentProject();
    if (project->file()) throw vb::Error(7867, "You already have the database open.");
    // A data project's file carries the .adp extension, as Access tells the two apart.
    const std::string extension = std::filesystem::path(path).extension().string();
    const auto type = vb::textEquals(extension, ".adp") ? ProjectType::DataProject : ProjectType::Database;
    project->open(DatabaseFile::open(path), type);
}

void Application::CloseCurrentDatabase() {
    CurrentProject()->close();
}

std::shared_ptr<DaoDatabase> Application::CurrentDb() const {
    const auto& file = CurrentProject()->file();
    if (!file) return nullptr;
    return std::make_shared<DaoDatabase>(file);
}

std::shared_ptr<office::CurrentData> Application::CurrentData() const {
    return std::make_shared<office::CurrentData>(CurrentProject()->file());
}

}  // namespace office
