#include "platform/office/HostDocuments.h"

#include <filesystem>

#include "platform/office/Application.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/win/FileCheck.h"

namespace office {

// ---- Access ----------------------------------------------------------------------

namespace {
constexpr const char* kObjectTable = "MSysAccessObjects";
}  // namespace

CurrentProject::CurrentProject() {
    for (const auto* list : {&m_forms, &m_reports}) (*list)->setSources(m_forms, m_reports);
    bindMembers();
}

CurrentProject::~CurrentProject() = default;

const std::shared_ptr<AccessObjects>& CurrentProject::objects(AccessObjectType type) const {
    switch (type) {
        case AccessObjectType::Form:
            return m_forms;
        case AccessObjectType::Report:
            return m_reports;
        case AccessObjectType::Macro:
            return m_macros;
        case AccessObjectType::Module:
            return m_modules;
        case AccessObjectType::DataAccessPage:
            return m_pages;
        default:
            throw vb::Error(2487, "The Object Type argument for the action or method is blank or invalid.");
    }
}

void CurrentProject::open(std::shared_ptr<DatabaseFile> file, office::ProjectType type) {
    if (file->hasRelation(kObjectTable)) {
        const auto rows = file->query(std::string("SELECT Type, Name, Text FROM ") +
                                          DatabaseFile::quoteIdentifier(kObjectTable) + " ORDER BY rowid",
                                      {}, 2239);
        for (const auto& row : rows.rows) {
            // Rows this table would never hold are passed over.
            if (!row[0].isNumber() || !row[1].isString() || !row[2].isString()) continue;
            const double objectType = vb::CDbl(row[0]);
            if (!(objectType >= 2 && objectType <= 6)) continue;  // not a kind this table keeps
            objects(static_cast<AccessObjectType>(static_cast<int>(objectType)))->put(row[1].str(), row[2].str());
        }
    }
    m_file = std::move(file);
    m_projectType = type;
    m_connection = std::make_shared<AdoConnection>(m_file, type == office::ProjectType::DataProject);
}

void CurrentProject::close() {
    if (m_connection) m_connection->Close();
    m_connection.reset();
    m_file.reset();
    m_projectType = office::ProjectType::None;
    for (const auto* list : {&m_forms, &m_reports, &m_macros, &m_modules, &m_pages}) (*list)->clear();
}

std::vector<std::filesystem::path> CurrentProject::filesHeldOpen() const {
    if (!m_file) return {};
    const std::string& path = m_file->path();
    return {path, path + "-journal", path + "-wal", path + "-shm"};
}

void CurrentProject::store(AccessObjectType type, const std::string& name, const std::string& text) {
    if (!m_file) throw vb::Error(2046, "The command or action isn't available now.");
    auto writable = DatabaseFile::open(m_file->path(), true);
    const std::string table = DatabaseFile::quoteIdentifier(kObjectTable);
    writable->execute("CREATE TABLE IF NOT EXISTS " + table +
                      " (Type INTEGER NOT NULL, Name TEXT NOT NULL COLLATE NOCASE, Text TEXT NOT NULL, "
                      "PRIMARY KEY (Type, Name))");
    writable->execute("INSERT INTO " + table +
                          " (Type, Name, Text) VALUES (?1, ?2, ?3) "
                          "ON CONFLICT (Type, Name) DO UPDATE SET Name = excluded.Name, Text = excluded.Text",
                      {vb::Variant(static_cast<int>(type)), vb::Variant(name), vb::Variant(text)});
}

void CurrentProject::unstore(AccessObjectType type, const std::string& name) {
    if (!m_file) return;
    if (!m_file->hasRelation(kObjectTable)) return;
    auto writable = DatabaseFile::open(m_file->path(), true);
    writable->execute("DELETE FROM " + DatabaseFile::quoteIdentifier(kObjectTable) + " WHERE Type = ?1 AND Name = ?2",
                      {vb::Variant(static_cast<int>(type)), vb::Variant(name)});
}

void CurrentProject::renameStored(AccessObjectType type, const std::string& oldName, const std::string& newName) {
    if (!m_file) return;
    if (!m_file->hasRelation(kObjectTable)) return;
    auto writable = DatabaseFile::open(m_file->path(), true);
    writable->execute(
        "UPDATE " + DatabaseFile::quoteIdentifier(kObjectTable) + " SET Name = ?3 WHERE Type = ?1 AND Name = ?2",
        {vb::Variant(static_cast<int>(type)), vb::Variant(oldName), vb::Variant(newName)});
}

// The file's path as VB code sees it: its Windows spelling when it lies on
// one of the session's drives, else the path it was opened by.
std::string CurrentProject::FullName() const {
    if (!m_file) return {};
    return windowsNameOf(m_file->path());
}

std::shared_ptr<DaoProperties> CurrentProject::Properties() const {
    return std::make_shared<DaoProperties>("AccessObjectProperties", std::vector<std::shared_ptr<DaoProperty>>{});
}

std::string CurrentProject::Name() const {
    return std::filesystem::path(m_file ? m_file->path() : std::string()).filename().string();
}

std::string CurrentProject::Path() const {
    if (!m_file) return {};
    const std::string full = FullName();
    if (full != m_file->path()) {
        std::string folder = full.substr(0, full.find_last_of('\\'));
        return folder.size() == 2 ? folder + "\\" : folder;  // a drive's root: "C:\"
    }
    return std::filesystem::absolute(full).parent_path().string();
}

CurrentData::CurrentData(const std::shared_ptr<DatabaseFile>& file) {
    bindMembers();
    if (!file) return;
    for (const auto& relation : file->relations()) (relation.isView ? m_queries : m_tables)->add(relation.name, {});
}

// ---- the Application's members ---------------------------------------------------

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

namespace {

// The form or report a document module belongs to ("Form_Orders" is form
// Orders'): its list and name; nullptr when the name is no such module's.
std::pair<std::shared_ptr<AccessObjects>, std::string> documentOf(const office::CurrentProject& project,
                                                                  const std::string& componentName) {
    const auto bar = componentName.find('_');
    if (bar == std::string::npos || !project.file()) return {};
    const std::string kind = componentName.substr(0, bar);
    const std::string name = componentName.substr(bar + 1);
    const auto& list = vb::textEquals(kind, "Form")     ? project.AllForms()
                       : vb::textEquals(kind, "Report") ? project.AllReports()
                                                        : nullptr;
    if (!list || !list->find(name)) return {};
    return {list, list->find(name)->Name()};
}

}  // namespace

bool Application::keepsDocumentModule(const std::string& componentName) const {
    return m_host == OfficeHost::Access && documentOf(*m_currentProject, componentName).first != nullptr;
}

void Application::saveDocumentModule(const std::string& componentName, const std::string& code) {
    const auto [list, name] = documentOf(*CurrentProject(), componentName);
    if (!list) throw vb::Error(2467, "The expression you entered refers to an object that is closed or doesn't exist.");
    const auto entry = list->find(name);
    AccessText text = parseAccessText(entry->text());
    // The module's attribute lines are the text's own: the editor keeps them
    // apart from the code it shows.
    std::string saved;
    for (const auto& line : text.code)
        if (line.rfind("Attribute VB_", 0) == 0) saved += line + "\r\n";
    saved += code;
    if (saved == moduleCodeOf(text)) return;  // it holds that code already
    setModuleCode(text, saved);
    const std::string written = writeAccessText(text);
    // Stored first: a database that takes nothing (a read-only file) keeps
    // the form as it was.
    const auto type = list == m_currentProject->AllForms() ? AccessObjectType::Form : AccessObjectType::Report;
    m_currentProject->store(type, name, written);
    list->put(name, written);
    if (entry->IsLoaded()) list->open(name)->replaceModuleCode(saved);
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
    documentsChanged();
}

void Application::CloseCurrentDatabase() {
    CurrentProject()->close();
    documentsChanged();
}

vb::Ref<DaoDatabase> Application::CurrentDb() const {
    const auto& file = CurrentProject()->file();
    if (!file) return nullptr;
    return std::make_shared<DaoDatabase>(file);
}

std::shared_ptr<office::CurrentData> Application::CurrentData() const {
    return std::make_shared<office::CurrentData>(CurrentProject()->file());
}

}  // namespace office
