// frmObjectName's Access fillers: the controls of a form or report. An object
// the user has open is read where it is and left alone; one that is not open
// is opened hidden in design view for the listing and closed without saving.

#include <memory>
#include <string>

#include "platform/office/AccessAdo.h"
#include "platform/office/AccessApplication.h"
#include "platform/office/AccessDatabase.h"
#include "platform/office/Application.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Like.h"
#include "platform/vb/Strings.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/picker/frmObjectName.h"

namespace quorvix {

namespace {

using picker::source;

constexpr int acSubform = 112;

std::shared_ptr<office::Application> accessApp() {
    auto app = std::dynamic_pointer_cast<office::Application>(basGlobal::globals().HostAccessApp);
    if (!app) throw vb::Error(438);
    return app;
}

// Access's own temporary clipboard objects never show.
bool isClipboardObject(const std::string& name) {
    return vb::Like(name, "~TMPCLP*");
}

// CurrentDb: Nothing while no database is open.
std::shared_ptr<office::DaoDatabase> currentDb() {
    auto db = accessApp()->CurrentDb();
    if (!db) throw vb::Error(91);
    return db;
}

std::shared_ptr<office::AccessObjects> objectsOf(bool report) {
    auto project = accessApp()->CurrentProject();
    return report ? project->AllReports() : project->AllForms();
}

std::shared_ptr<office::CurrentProject> projectOf(const vb::ObjectPtr& project) {
    auto typed = std::dynamic_pointer_cast<office::CurrentProject>(project);
    if (!typed) throw vb::Error(91);
    return typed;
}

std::shared_ptr<office::AdoxCatalog> catalogOf(const vb::ObjectPtr& catalog) {
    auto typed = std::dynamic_pointer_cast<office::AdoxCatalog>(catalog);
    if (!typed) throw vb::Error(91);
    return typed;
}

// Rows of a read-only text query on the project's connection, one column.
template <class F>
void eachRow(const std::shared_ptr<office::AdoConnection>& connection, const std::string& sql, F&& row) {
    office::AdoRecordset rs;
    rs.Source(sql);
    rs.Open("", connection, office::ado::adOpenForwardOnly, office::ado::adLockReadOnly, office::ado::adCmdText);
    for (; !rs.Eof(); rs.MoveNext()) row(*rs.Fields());
    rs.Close();
}

}  // namespace

// ---- the tree ----------------------------------------------------------------------

void frmObjectName::getAccessObjects() {
    vb::ResumeNext step;
    step([&] { lvNames.ListItems().Clear(); });
    step([&] { tvObjects.Nodes().Clear(); });
    step([&] { GetProjectObjects(); });
    step([&] { AddCollectionNode("References", nkReferences, nullptr); });
    step([&] { AddCollectionNode("CommandBars", nkCommandBars, nullptr); });
    if (!mIsADP) {
        step([&] {
            if (currentDb()->Properties()->Count() > 0)
                AddCollectionNode("CurrentDb.Properties", nkCurrentDbProperties, nullptr);
        });
    }
    step([&] {
        const auto properties = vb::CallByName(mCurrentProject, "Properties", vb::VbGet).object();
        if (vb::CLng(vb::CallByName(properties, "Count", vb::VbGet)) > 0)
            AddCollectionNode("CurrentProject.Properties", nkCurrentProjectProperties, nullptr);
    });
    step([&] {
        if (tvObjects.Nodes().Count() == 0) return;
        ui::Node& first = tvObjects.Nodes().Item(1);
        tvObjects.SelectedItem(&first);
        first.EnsureVisible();
        tvObjects_NodeClick(&first);
        first.Expanded(false);
    });
    ui::Screen().MousePointer(0);
}

void frmObjectName::GetProjectObjects() {
    vb::ResumeNext step;
    if (mIsADP) {
        step([&] { GetTables(); });
        step([&] { GetADPQueries(); });
    } else {
        step([&] { GetMDBTables(); });
        step([&] { GetMDBQueries(); });
    }
    step([&] { GetForms(); });
    step([&] { GetReports(); });
    step([&] { GetMacros(); });
    step([&] { GetModules(); });
    step([&] { GetDataAccessPages(); });
}

void frmObjectName::addAccessMembers(const std::string& collection, long collectionKind, long memberKind,
                                     const std::vector<std::string>& names, vb::Collection<std::string>& list,
                                     const char* marker, long markerKind) {
    list = {};
    vb::Ptr<ui::Node> parent = AddCollectionNode(collection, collectionKind, nullptr);
    if (!parent) throw vb::Error(35602);
    for (const auto& name : names) {
        ui::Node& node = addChild(*parent, collection + KeyDelimiter + name, name);
        node.Tag(vb::Variant(memberKind));
        list.Add(name, name);
        if (marker) {
            ui::Node& child = tvObjects.Nodes().Add(node, ui::tvwChild, "", marker);
            FormatCollectionNode(child);
            child.Tag(vb::Variant(markerKind));
        }
    }
}

void frmObjectName::GetMDBTables() {
    vb::trapReport(source("GetMDBTables"), basErrHandler::reporter(), [&] {
        const auto tables = currentDb()->TableDefs();
        if (tables->Count() == 0) return;
        std::vector<std::string> names;
        mTableObjects.clear();
        for (const auto& table : *tables)
            if (!isClipboardObject(table->Name()) && !vb::Like(table->Name(), "MSys*")) {
                names.push_back(table->Name());
                mTableObjects.emplace(table->Name(), table);
            }
        addAccessMembers("AllTables", nkAllTables, nkAccessTable, names, mTableNames, "Fields", nkFields);
    });
}

void frmObjectName::GetTables() {
    vb::trapReport(source("GetTables"), basErrHandler::reporter(), [&] {
        if (!mCurrentProject) return;
        const auto tables = catalogOf(mCatalog)->Tables();
        if (tables->Count() == 0) return;
        std::vector<std::string> names;
        mTableObjects.clear();
        for (const auto& table : *tables)
            if (vb::UCase(table->Type()) == "TABLE") {
                names.push_back(table->Name());
                mTableObjects.emplace(table->Name(), table);
            }
        addAccessMembers("AllTables", nkAllTables, nkAccessTable, names, mTableNames, "Fields", nkFields);
    });
}

void frmObjectName::GetMDBQueries() {
    vb::trapReport(source("GetMDBQueries"), basErrHandler::reporter(), [&] {
        const auto queries = currentDb()->QueryDefs();
        if (queries->Count() == 0) return;
        std::vector<std::string> names;
        // "~sq_" queries are the hidden ones Access keeps behind forms and
        // controls.
        for (const auto& query : *queries)
            if (!isClipboardObject(query->Name()) && !vb::Like(query->Name(), "~sq_*")) names.push_back(query->Name());
        addAccessMembers("AllQueries", nkAllQueries, nkAccessQuery, names, mQueryNames, "Fields", nkFields);
    });
}

void frmObjectName::GetADPQueries() {
    vb::trapReport(source("GetADPQueries"), basErrHandler::reporter(), [&] {
        if (!mCurrentProject) return;
        // Views and stored procedures of the server, as queries; their
        // columns are read by id when one is clicked.
        std::vector<std::pair<std::string, std::string>> rows;
        eachRow(projectOf(mCurrentProject)->Connection(),
                "SELECT Name, id FROM SYSOBJECTS WHERE (Type = 'V' OR Type = 'P') AND Category = 0",
                [&](office::AdoFields& fields) {
                    const std::string name = vb::CStr(fields.Item("Name")->Value());
                    if (!name.empty()) rows.emplace_back(name, vb::CStr(fields.Item("ID")->Value()));
                });
        if (rows.empty()) return;
        mQueryNames = {};
        vb::Ptr<ui::Node> parent = AddCollectionNode("AllQueries", nkAllQueries, nullptr);
        if (!parent) throw vb::Error(35602);
        for (const auto& [name, id] : rows) {
            ui::Node& node = addChild(*parent, std::string("AllQueries") + KeyDelimiter + id, name);
            node.Tag(vb::Variant(static_cast<long>(nkAccessQuery)));
            mQueryNames.Add(name, name);
        }
    });
}

void frmObjectName::GetForms() {
    vb::trapReport(source("GetForms"), basErrHandler::reporter(), [&] {
        const auto forms = projectOf(mCurrentProject)->AllForms();
        if (forms->Count() == 0) return;
        std::vector<std::string> names;
        for (const auto& form : *forms)
            if (!isClipboardObject(form->Name())) names.push_back(form->Name());
        addAccessMembers("AllForms", nkAllForms, nkAccessForm, names, mFormNames, "Controls", nkControls);
    });
}

void frmObjectName::GetReports() {
    vb::trapReport(source("GetReports"), basErrHandler::reporter(), [&] {
        const auto reports = projectOf(mCurrentProject)->AllReports();
        if (reports->Count() == 0) return;
        std::vector<std::string> names;
        for (const auto& report : *reports)
            if (!isClipboardObject(report->Name())) names.push_back(report->Name());
        addAccessMembers("AllReports", nkAllReports, nkAccessReport, names, mReportNames, "Controls", nkControls);
    });
}

void frmObjectName::GetMacros() {
    vb::trapReport(source("GetMacros"), basErrHandler::reporter(), [&] {
        if (projectOf(mCurrentProject)->AllMacros()->Count() != 0) AddCollectionNode("AllMacros", nkAllMacros, nullptr);
    });
}

void frmObjectName::GetModules() {
    vb::trapReport(source("GetModules"), basErrHandler::reporter(), [&] {
        if (projectOf(mCurrentProject)->AllModules()->Count() != 0)
            AddCollectionNode("AllModules", nkAllModules, nullptr);
    });
}

void frmObjectName::GetDataAccessPages() {
    vb::trapReport(source("GetDataAccessPages"), basErrHandler::reporter(), [&] {
        if (projectOf(mCurrentProject)->AllDataAccessPages()->Count() != 0)
            AddCollectionNode("AllDataAccessPages", nkAllDataAccessPages, nullptr);
    });
}

std::vector<vb::Variant> frmObjectName::accessNames(long kind) const {
    std::vector<vb::Variant> names;
    auto addAll = [&](const auto items) {
        for (const auto& item : *items) names.emplace_back(item->Name());
    };
    switch (kind) {
        case nkReferences: {
            const auto refs = accessApp()->References();
            for (long i = 1; i <= refs->Count(); ++i) names.emplace_back(refs->Item(i)->Name());
            break;
        }
        case nkAllMacros:
            addAll(projectOf(mCurrentProject)->AllMacros());
            break;
        case nkAllModules:
            addAll(projectOf(mCurrentProject)->AllModules());
            break;
        case nkAllDataAccessPages:
            addAll(projectOf(mCurrentProject)->AllDataAccessPages());
            break;
        case nkCurrentDbProperties:
            addAll(currentDb()->Properties());
            break;
        case nkCurrentProjectProperties: {
            // The project's own properties, read by name (the host raises 438
            // where it keeps none).
            const auto properties = vb::CallByName(mCurrentProject, "Properties", vb::VbGet).object();
            const long count = vb::CLng(vb::CallByName(properties, "Count", vb::VbGet));
            for (long i = 0; i < count; ++i) {
                const auto property = vb::CallByName(properties, "Item", vb::VbGet, {vb::Variant(i)}).object();
                names.push_back(vb::CallByName(property, "Name", vb::VbGet));
            }
        } break;
        default:
            break;
    }
    return names;
}

// ---- fields ------------------------------------------------------------------------

vb::ObjectPtr frmObjectName::listedTable(const std::string& tableName) const {
    const auto found = mTableObjects.find(tableName);
    return found == mTableObjects.end() ? nullptr : found->second;
}

void frmObjectName::GetMDBTableFields(const std::string& tableName) {
    if (tableName.empty()) return;
    vb::trapSilent([&] {
        auto table = std::dynamic_pointer_cast<office::DaoTableDef>(listedTable(tableName));
        if (!table) table = currentDb()->TableDefs()->Item(tableName);
        const auto fields = table->Fields();
        for (const auto& field : *fields) addAccessItem(field->Name());
    });
}

void frmObjectName::GetTableFields(const std::string& tableName) {
    if (tableName.empty()) return;
    vb::trapSilent([&] {
        auto table = std::dynamic_pointer_cast<office::AdoxTable>(listedTable(tableName));
        if (!table) table = catalogOf(mCatalog)->Tables()->Item(tableName);
        const auto columns = table->Columns();
        for (const auto& column : *columns) addAccessItem(column->Name());
    });
}

void frmObjectName::GetMDBQueryFields(const std::string& queryName) {
    if (queryName.empty()) return;
    vb::trapSilent([&] {
        const auto query = currentDb()->QueryDefs()->Item(queryName);
        // Pass-through queries run on the server: their fields are unknown.
        if (query->Type() == 112 || query->Type() == 144) return;
        const auto fields = query->Fields();
        for (const auto& field : *fields) addAccessItem(field->Name());
    });
}

void frmObjectName::GetADPQueryFields(long objectId) {
    if (objectId == 0) return;
    vb::trapSilent([&] {
        // The id is a number, written in digits: nothing of the user's text
        // reaches the query.
        eachRow(projectOf(mCurrentProject)->Connection(),
                "SELECT Name FROM SYSCOLUMNS WHERE ID = " + std::to_string(objectId),
                [&](office::AdoFields& fields) { addAccessItem(vb::CStr(fields.Item("Name")->Value())); });
    });
}

void frmObjectName::addAccessItem(const std::string& name) {
    if (name.empty()) return;
    vb::trapSilent([&] { lvNames.ListItems().Add({}, "key:" + name, name); });
}

// ---- controls ----------------------------------------------------------------------

void frmObjectName::addOpenSubdocuments(const vb::ObjectPtr& document, bool report,
                                        vb::Collection<vb::ObjectPtr>& open) {
    auto doc = std::dynamic_pointer_cast<office::AccessDocument>(document);
    if (!doc) return;
    const auto& controls = doc->Controls();
    for (long i = 0; i < controls->Count(); ++i) {
        // One control at a time: a subform control that shows nothing (or
        // cannot be read) is passed over, so the forms after it are still
        // found. A form missing from this list would be opened in design
        // view and closed under the user's hands.
        vb::trapSilent([&] {
            const auto control = controls->Item(i);
            if (control->ControlType() != acSubform) return;
            const auto sub = report ? control->Report() : control->Form();
            if (!sub) throw vb::Error(2455);
            // The first one of a name wins; the walk ends below a name seen.
            if (open.contains(sub->Name())) return;
            open.Add(sub, sub->Name());
            addOpenSubdocuments(sub, report, open);
        });
    }
}

vb::Collection<vb::ObjectPtr> frmObjectName::GetOpenForms() {
    vb::Collection<vb::ObjectPtr> open;
    vb::trapSilent([&] {
        for (const auto& doc : objectsOf(false)->openDocuments()) {
            if (open.contains(doc->Name())) continue;
            open.Add(doc, doc->Name());
            addOpenSubdocuments(doc, false, open);
        }
    });
    return open;
}

vb::Collection<vb::ObjectPtr> frmObjectName::GetOpenReports() {
    vb::Collection<vb::ObjectPtr> open;
    vb::trapSilent([&] {
        for (const auto& doc : objectsOf(true)->openDocuments()) {
            if (open.contains(doc->Name())) continue;
            open.Add(doc, doc->Name());
            addOpenSubdocuments(doc, true, open);
        }
    });
    return open;
}

void frmObjectName::listAccessControls(const std::string& name, bool report) {
    if (name.empty()) return;
    const auto open = report ? GetOpenReports() : GetOpenForms();
    std::shared_ptr<office::AccessDocument> doc;
    bool loadedBefore = open.contains(name);
    vb::ResumeNext step;
    if (loadedBefore) {
        doc = std::dynamic_pointer_cast<office::AccessDocument>(open.Item(name));
    } else {
        // The host's own flag as well: an object it holds open is never
        // opened in design view nor closed here.
        step([&] { loadedBefore = objectsOf(report)->Item(name)->IsLoaded(); });
    }
    bool openedHere = false;
    if (!doc && !loadedBefore) {
        step([&] {
            auto app = accessApp();
            if (report) {
                if (vb::CDbl(app->SysCmd(office::ac::acSysCmdAccessVer)) > 9)
                    app->DoCmd()->OpenReport(name, office::ac::acDesign, office::ac::acHidden);
                else
                    app->DoCmd()->OpenReport(name, office::ac::acDesign);
            } else {
                app->DoCmd()->OpenForm(name, office::ac::acDesign, office::ac::acHidden);
            }
            openedHere = true;
        });
    }
    if (!doc) step([&] { doc = objectsOf(report)->open(name); });
    if (doc) {
        const auto& controls = doc->Controls();
        for (long i = 0; i < controls->Count(); ++i) {
            step([&] {
                const std::string controlName = controls->Item(i)->Name();
                if (!controlName.empty()) lvNames.ListItems().Add({}, "key:" + controlName, controlName);
            });
        }
    }
    if (!report) vb::DoEvents();
    if (openedHere) step([&] { accessApp()->DoCmd()->Close(report ? 3 : 2, name, office::ac::acSaveNo); });
    if (report) vb::DoEvents();
}

void frmObjectName::GetFormControls(const std::string& formName) {
    listAccessControls(formName, false);
}

void frmObjectName::GetReportControls(const std::string& reportName) {
    listAccessControls(reportName, true);
}

}  // namespace quorvix
