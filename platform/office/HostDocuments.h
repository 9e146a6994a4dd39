#pragma once
// What the add-in reads of an Office host's open document: an Excel
// workbook's defined names, and an Access database's forms and reports with
// their controls. Only these members are there; the hosts' full object models
// build on them.
//
// Excel: Application.ActiveWorkbook (Nothing while no workbook is open) with
// Name, FullName and Names; Application.Names is the active workbook's
// (1004 without one). Names are 1-based.
// Access: Application.CurrentProject.AllForms / AllReports list every form
// and report of the database by name, open or not (IsLoaded); the open ones
// are in Application.Forms / Reports (2450 / 2451 for one that is not open).
// A form's or report's Controls are 0-based. Access opens a closed form in
// design view when the code of its module is edited; the stand-in does that
// when told of the edit (documentModuleEdited).

#include <memory>
#include <string>
#include <vector>

#include "platform/office/AccessAdo.h"
#include "platform/vb/Object.h"

namespace office {

// ---- Excel -----------------------------------------------------------------------
class ExcelName : public vb::Object {
public:
    ExcelName(std::string name, std::string refersTo) : m_name(std::move(name)), m_refersTo(std::move(refersTo)) {}
    std::string TypeName() const override { return "Name"; }
    const std::string& Name() const { return m_name; }
    const std::string& RefersTo() const { return m_refersTo; }

private:
    std::string m_name, m_refersTo;
};

class ExcelNames : public vb::Object {
public:
    std::string TypeName() const override { return "Names"; }
    long Count() const { return static_cast<long>(m_items.size()); }
    // 1-based; 1004 outside the list.
    std::shared_ptr<ExcelName> Item(long index) const;
    // A name already there (any letter case) gets the new reference.
    std::shared_ptr<ExcelName> Add(const std::string& name, const std::string& refersTo);

private:
    std::vector<std::shared_ptr<ExcelName>> m_items;
};

class Workbook : public vb::Object {
public:
    // fullName: "" for a workbook never saved (FullName is then its Name).
    Workbook(std::string name, std::string fullName);
    std::string TypeName() const override { return "Workbook"; }
    const std::string& Name() const { return m_name; }
    std::string FullName() const { return m_fullName.empty() ? m_name : m_fullName; }
    const std::shared_ptr<ExcelNames>& Names() const { return m_names; }

private:
    std::string m_name, m_fullName;
    std::shared_ptr<ExcelNames> m_names = std::make_shared<ExcelNames>();
};

// ---- Access ----------------------------------------------------------------------
class AccessControl : public vb::Object {
public:
    explicit AccessControl(std::string name) : m_name(std::move(name)) {}
    std::string TypeName() const override { return "Control"; }
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
};

class AccessControls : public vb::Object {
public:
    std::string TypeName() const override { return "Controls"; }
    long Count() const { return static_cast<long>(m_items.size()); }
    // 0-based; 2456 outside the list.
    std::shared_ptr<AccessControl> Item(long index) const;
    void add(const std::string& name) { m_items.push_back(std::make_shared<AccessControl>(name)); }

private:
    std::vector<std::shared_ptr<AccessControl>> m_items;
};

// An open form or report (TypeName "Form_Orders", "Report_Sales" as Access gives it).
class AccessDocument : public vb::Object {
public:
    AccessDocument(std::string kind, std::string name) : m_kind(std::move(kind)), m_name(std::move(name)) {}
    std::string TypeName() const override { return m_kind + "_" + m_name; }
    const std::string& Name() const { return m_name; }
    const std::shared_ptr<AccessControls>& Controls() const { return m_controls; }

private:
    std::string m_kind, m_name;
    std::shared_ptr<AccessControls> m_controls = std::make_shared<AccessControls>();
};

// An entry of AllForms or AllReports.
class AccessObject : public vb::Object {
public:
    explicit AccessObject(std::string name) : m_name(std::move(name)) {}
    std::string TypeName() const override { return "AccessObject"; }
    const std::string& Name() const { return m_name; }
    bool IsLoaded() const { return m_open != nullptr; }

private:
    friend class AccessObjects;
    std::string m_name;
    std::vector<std::string> m_controlNames;
    std::shared_ptr<AccessDocument> m_open;
};

// AllForms or AllReports together with the open ones (Forms or Reports).
class AccessObjects : public vb::Object {
public:
    explicit AccessObjects(std::string kind) : m_kind(std::move(kind)) {}
    std::string TypeName() const override { return "AllObjects"; }
    long Count() const { return static_cast<long>(m_items.size()); }
    // By name without regard to case; 2467 for a name the database lacks.
    std::shared_ptr<AccessObject> Item(const std::string& name) const;
    // 0-based; 2456 outside the list.
    std::shared_ptr<AccessObject> Item(long index) const;
    // The open one of that name: 2450 (forms) or 2451 (reports) when it is not open.
    std::shared_ptr<AccessDocument> open(const std::string& name) const;

    // ---- ours: the database's contents -----------------------------------------
    void add(const std::string& name, std::vector<std::string> controlNames);
    // Opens (loads) the form or report; nothing when it is open or missing.
    void load(const std::string& name);
    void close(const std::string& name);

private:
    std::shared_ptr<AccessObject> find(const std::string& name) const;
    std::string m_kind;
    std::vector<std::shared_ptr<AccessObject>> m_items;
};

// AcProjectType.
enum class ProjectType { None = 0, DataProject = 1, Database = 2 };

class CurrentProject : public vb::Object {
public:
    std::string TypeName() const override { return "CurrentProject"; }
    const std::shared_ptr<AccessObjects>& AllForms() const { return m_forms; }
    const std::shared_ptr<AccessObjects>& AllReports() const { return m_reports; }
    int ProjectType() const { return static_cast<int>(m_projectType); }
    // The ADO connection to the open database; Nothing while none is open.
    const std::shared_ptr<AdoConnection>& Connection() const { return m_connection; }
    // The file's name, its folder and both ("" while no database is open).
    std::string Name() const;
    std::string Path() const;
    std::string FullName() const;

    // ---- ours -----------------------------------------------------------------
    void open(std::shared_ptr<DatabaseFile> file, office::ProjectType type);
    void close();
    const std::shared_ptr<DatabaseFile>& file() const { return m_file; }

private:
    std::shared_ptr<AccessObjects> m_forms = std::make_shared<AccessObjects>("Form");
    std::shared_ptr<AccessObjects> m_reports = std::make_shared<AccessObjects>("Report");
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
    std::shared_ptr<AccessObjects> m_tables = std::make_shared<AccessObjects>("Table");
    std::shared_ptr<AccessObjects> m_queries = std::make_shared<AccessObjects>("Query");
};

}  // namespace office
