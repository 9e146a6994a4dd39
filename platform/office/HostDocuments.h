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
// Access: Application.CurrentProject.AllForms / AllReports list every form
// and report of the database by name, open or not (IsLoaded); the open ones
// are in Application.Forms / Reports (2450 / 2451 for one that is not open).
// A form's or report's Controls are 0-based. Access opens a closed form in
// design view when the code of its module is edited; the stand-in does that
// when told of the edit (documentModuleEdited).

#include <memory>
#include <string>
#include <vector>

#include "platform/office/ExcelObjects.h"
#include "platform/vb/Object.h"

namespace office {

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

class CurrentProject : public vb::Object {
public:
    std::string TypeName() const override { return "CurrentProject"; }
    const std::shared_ptr<AccessObjects>& AllForms() const { return m_forms; }
    const std::shared_ptr<AccessObjects>& AllReports() const { return m_reports; }

private:
    std::shared_ptr<AccessObjects> m_forms = std::make_shared<AccessObjects>("Form");
    std::shared_ptr<AccessObjects> m_reports = std::make_shared<AccessObjects>("Report");
};

}  // namespace office
