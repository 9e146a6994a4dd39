#pragma once
// What the add-in reads of an Office host's open document: an Excel
// workbook's defined names, and an Access database's forms and reports with
// their controls. Only these members are there; the hosts' full object models
// build on them.
//
// Excel: Application.ActiveWorkbook (Nothing while no workbook is open) with
// Name, FullName and Names; Application.Names is the active workbook's
// (1004 without one). Names are 1-based. The workbook's other members are in
// ExcelObjects.h.
// Access: Application.CurrentProject.AllForms / AllReports (and AllMacros,
// AllModules, AllDataAccessPages) list every object of the database by name,
// open or not (IsLoaded); the open forms and reports are in
// Application.Forms / Reports (2450 / 2451 for one that is not open). Their
// text, controls and design are in AccessForms.h; the database file, DAO,
// ADOX and ADODB in AccessDatabase.h and AccessAdo.h. Access opens a closed
// form in design view when the code of its module is edited; the stand-in
// does that when told of the edit (documentModuleEdited).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/office/AccessAdo.h"
#include "platform/office/AccessForms.h"
#include "platform/office/ExcelObjects.h"
#include "platform/vb/Object.h"

namespace office {

// ---- Access ----------------------------------------------------------------------
// AcProjectType.
enum class ProjectType { None = 0, DataProject = 1, Database = 2 };

class CurrentProject : public vb::Object {
public:
    CurrentProject();
    ~CurrentProject() override;
    std::string TypeName() const override { return "CurrentProject"; }
    const std::shared_ptr<AccessObjects>& AllForms() const { return m_forms; }
    const std::shared_ptr<AccessObjects>& AllReports() const { return m_reports; }
    const std::shared_ptr<AccessObjects>& AllMacros() const { return m_macros; }
    const std::shared_ptr<AccessObjects>& AllModules() const { return m_modules; }
    const std::shared_ptr<AccessObjects>& AllDataAccessPages() const { return m_pages; }
    int ProjectType() const { return static_cast<int>(m_projectType); }
    // The ADO connection to the open database; Nothing while none is open.
    const std::shared_ptr<AdoConnection>& Connection() const { return m_connection; }
    // The file's name, its folder and both ("" while no database is open);
    // the folder and full name as Windows paths when the file lies on one of
    // the session's drives.
    std::string Name() const;
    std::string Path() const;
    std::string FullName() const;
    // The project's own properties (AccessObjectProperties): those a program
    // added with Properties.Add. A database of ours keeps none, so the list is
    // empty (Count 0).
    std::shared_ptr<DaoProperties> Properties() const;

    // ---- ours -----------------------------------------------------------------
    // Opens the database and reads the forms, reports ... kept in it.
    void open(std::shared_ptr<DatabaseFile> file, office::ProjectType type);
    // What Access holds open while the database is: the file, and the
    // engine's journal beside it (the file's name and "-journal", "-wal",
    // "-shm"), so that no file the user writes is taken for part of the
    // database (Application::filesHeldOpen).
    std::vector<std::filesystem::path> filesHeldOpen() const;
    void close();
    const std::shared_ptr<DatabaseFile>& file() const { return m_file; }
    // The list of that object type (2487 for a type without one).
    const std::shared_ptr<AccessObjects>& objects(AccessObjectType type) const;
    // Writes an object's text into the database file (opened for writing
    // for this alone), or removes or renames it there. The objects live in
    // the system table MSysAccessObjects; names are bound parameters.
    void store(AccessObjectType type, const std::string& name, const std::string& text);
    void unstore(AccessObjectType type, const std::string& name);
    void renameStored(AccessObjectType type, const std::string& oldName, const std::string& newName);

private:
    void bindMembers();  // the late-bound members (AccessMembers.cpp)
    std::shared_ptr<AccessObjects> m_forms = std::make_shared<AccessObjects>("Form");
    std::shared_ptr<AccessObjects> m_reports = std::make_shared<AccessObjects>("Report");
    std::shared_ptr<AccessObjects> m_macros = std::make_shared<AccessObjects>("Macro");
    std::shared_ptr<AccessObjects> m_modules = std::make_shared<AccessObjects>("Module");
    std::shared_ptr<AccessObjects> m_pages = std::make_shared<AccessObjects>("DataAccessPage");
    office::ProjectType m_projectType = office::ProjectType::None;
    std::shared_ptr<DatabaseFile> m_file;
    std::shared_ptr<AdoConnection> m_connection;
};

// CurrentData: the database's tables and queries (views), read from the file
// at each call, in the file's order.
class CurrentData : public vb::Object {
public:
    explicit CurrentData(const std::shared_ptr<DatabaseFile>& file);
    std::string TypeName() const override { return "CurrentData"; }
    const std::shared_ptr<AccessObjects>& AllTables() const { return m_tables; }
    const std::shared_ptr<AccessObjects>& AllQueries() const { return m_queries; }

private:
    void bindMembers();  // the late-bound members (AccessMembers.cpp)
    std::shared_ptr<AccessObjects> m_tables = std::make_shared<AccessObjects>("Table");
    std::shared_ptr<AccessObjects> m_queries = std::make_shared<AccessObjects>("Query");
};

}  // namespace office
