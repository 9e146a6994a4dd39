// `--host access FILE`: the editor runs inside Access with the database FILE
// open as the current database. `host` prints its tables with their fields
// and DAO type codes, its queries (one that does not open marked so), forms
// and reports with their controls (and whether a module lies behind them),
// macros and modules; `loadfromtext` and `saveastext` move a form's or
// report's text in and out as Application.LoadFromText / SaveAsText do.

#include <iostream>
#include <ostream>
#include <stdexcept>

#include "host/Host.h"
#include "host/OfficeHost.h"
#include "platform/com/Com.h"
#include "platform/core/Machine.h"
#include "platform/office/AccessText.h"
#include "platform/office/Application.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBProject.h"

namespace vbehost {
namespace {

// A file of the session's drives as the Access objects take it (its Linux
// path); a path that is on none of them ("out.txt", "\\server\x") is refused.
std::string nativePath(const ScriptLine& line, const std::string& windowsPath) {
    auto native = platform::Machine::current().resolve(windowsPath);
    if (!native) throw ScriptError(line.where, "not a path of the session's drives: " + windowsPath);
    return native->string();
}

void printFields(std::ostream& out, const office::DaoFields& fields, int depth) {
    for (const auto& field : fields) {
        out << hostIndent(depth) << field->Name() << " (Type " << field->Type()
            << ((field->Attributes() & office::dao::dbAutoIncrField) ? ", auto-number" : "")
            << (field->Required() ? ", required" : "") << ")\n";
    }
}

void printDocuments(std::ostream& out, const std::string& title, const office::AccessObjects& list, int depth) {
    out << hostIndent(depth) << title << ": " << list.Count() << '\n';
    for (const auto& entry : list) {
        // "(open, HasModule)": loaded, and with a module behind it.
        std::string marks;
        if (entry->IsLoaded()) marks = "open";
        if (entry->hasModule()) marks += (marks.empty() ? "" : ", ") + std::string("HasModule");
        out << hostIndent(depth + 1) << entry->Name() << (marks.empty() ? "" : " (" + marks + ")") << '\n';
        if (entry->text().empty()) continue;
        try {
            const auto doc = list.makeDocument(entry->Name(), entry->text());
            // Every control, those on a tab control's page, in an option
            // group or attached to another control naming that one.
            for (const auto& control : *doc->Controls())
                out << hostIndent(depth + 2) << control->Name() << " ("
                    << office::kindOfControlType(control->ControlType()) << ' ' << control->ControlType()
                    << ", section " << control->Section()
                    << (control->ControlName().empty() ? "" : ", in " + control->ControlName()) << ")\n";
        } catch (const vb::Error& e) {
            out << hostIndent(depth + 2) << "(error " << e.Number() << ": " << e.Description() << ")\n";
        }
    }
}

void printNames(std::ostream& out, const std::string& title, const office::AccessObjects& list, int depth) {
    out << hostIndent(depth) << title << ": " << list.Count() << '\n';
    for (const auto& entry : list) out << hostIndent(depth + 1) << entry->Name() << '\n';
}

void printAccess(const office::Application& app, std::ostream& out) {
    out << app.Name() << '\n';
    const auto project = app.CurrentProject();
    if (!project->file()) {
        out << hostIndent(1) << "CurrentProject: none\n";
        return;
    }
    out << hostIndent(1) << "CurrentProject: " << project->Name() << " (" << project->FullName() << ", ProjectType "
        << project->ProjectType() << ")\n";
    const auto db = app.CurrentDb();
    const auto tables = db->TableDefs();
    out << hostIndent(1) << "TableDefs: " << tables->Count() << '\n';
    for (const auto& table : *tables) {
        // Access's own tables hold the database's objects, not its data.
        if (table->Attributes() & office::dao::dbSystemObject) {
            out << hostIndent(2) << table->Name() << " (system)\n";
            continue;
        }
        out << hostIndent(2) << table->Name() << '\n';
        printFields(out, *table->Fields(), 3);
    }
    const auto queries = db->QueryDefs();
    out << hostIndent(1) << "QueryDefs: " << queries->Count() << '\n';
    for (const auto& query : *queries) {
        // A query whose SQL names a table that is not there is listed as
        // Access lists it; only opening it fails, which its line says.
        std::shared_ptr<office::DaoFields> fields;
        std::string fault;
        try {
            fields = query->Fields();
        } catch (const vb::Error& e) {
            fault = ", does not open: error " + std::to_string(e.Number()) + ": " + e.Description();
        }
        out << hostIndent(2) << query->Name() << " (Type " << query->Type() << fault << ")\n";
        if (fields) printFields(out, *fields, 3);
    }
    printDocuments(out, "AllForms", *project->AllForms(), 1);
    printDocuments(out, "AllReports", *project->AllReports(), 1);
    printNames(out, "AllMacros", *project->AllMacros(), 1);
    printNames(out, "AllModules", *project->AllModules(), 1);
    printNames(out, "AllDataAccessPages", *project->AllDataAccessPages(), 1);
}

std::shared_ptr<office::Application> openAccess(const std::vector<std::string>& files) {
    if (files.size() != 1) throw std::runtime_error("--host access opens one database");
    // ADO's classes are there for CreateObject, as on any machine Access runs on.
    for (const auto& [progId, make] : office::adoClasses()) com::registerInProcClass(progId, make);
    auto app = std::make_shared<office::Application>(office::OfficeHost::Access);
    const auto native = platform::Machine::current().resolve(files.front());
    if (!native)
        throw vb::Error(7866,
                        "Microsoft Access can't open the database because it is missing, or opened "
                        "exclusively by another user: '" +
                            files.front() + "'.");
    app->OpenCurrentDatabase(native->string());
    return app;
}

// In Access the VBA project is the database's own: it is saved as the
// database file, and that is how code finds the project of the open
// database (CurrentProject's path and name). The session's first project
// plays it.
// A form or report with a module (HasModule) gives the database's project
// its document module, "Form_" or "Report_" and the object's name, holding
// the code its text carries after CodeBehindForm / CodeBehindReport (without
// the module's attribute lines, which the editor keeps apart).
void addDocumentModules(vbide::VBProject& project, const std::string& prefix, const office::AccessObjects& list) {
    for (const auto& entry : list) {
        if (!entry->hasModule()) continue;
        std::string code;
        for (const auto& line : vb::Split(entry->moduleCode(), "\r\n")) {
            if (line.rfind("Attribute VB_", 0) == 0) continue;
            code += (code.empty() ? "" : "\r\n") + line;
        }
        addHostDocument(project, prefix + entry->Name(), code);
    }
}

// Access keeps a form's or report's module in the form or report: a save of
// the database's project stores it there, never in a module file.
class AccessDocumentModules : public vbide::DocumentModuleHome {
public:
    explicit AccessDocumentModules(std::weak_ptr<office::Application> app) : m_app(std::move(app)) {}
    bool keeps(const std::string& componentName) const override {
        const auto app = m_app.lock();
        return app && app->keepsDocumentModule(componentName);
    }
    void save(const std::string& componentName, const std::string& code) override {
        if (const auto app = m_app.lock()) app->saveDocumentModule(componentName, code);
    }
    std::string documentOf(const std::string&) const override {
        const auto app = m_app.lock();
        return app ? app->CurrentProject()->FullName() : std::string();
    }

private:
    std::weak_ptr<office::Application> m_app;
};

void accessProjectOpened(office::Application& app, vbide::VBProject& project, bool first) {
    if (!first) return;
    const auto current = app.CurrentProject();
    if (!current->file()) return;
    project.setDocumentModuleHome(
        std::make_shared<AccessDocumentModules>(std::static_pointer_cast<office::Application>(app.shared_from_this())));
    project.setFileName(current->FullName());
    addDocumentModules(project, "Form_", *current->AllForms());
    addDocumentModules(project, "Report_", *current->AllReports());
}

// Closing Access closes every form and report still open; each one whose
// design changed asks whether to keep it (Yes stores it in the database). A
// Cancel would keep Access open; the session ends anyway, without saving.
void accessSessionEnd(office::Application& app) {
    const auto project = app.CurrentProject();
    if (!project->file()) return;
    for (const auto type : {office::AccessObjectType::Form, office::AccessObjectType::Report})
        for (const auto& doc : project->objects(type)->openDocuments()) {
            try {
                app.DoCmd()->Close(static_cast<int>(type), doc->Name(), office::ac::acSavePrompt);
            } catch (const vb::Error& e) {
                if (e.Number() != 2501) throw;
            }
        }
}

const OfficeHostKindEntry accessKind({"access", "Access", openAccess, printAccess, accessProjectOpened,
                                      accessSessionEnd});

// `loadfromtext form|report NAME FILE` / `saveastext form|report NAME FILE`.
int objectTypeOf(const ScriptLine& line) {
    if (vb::textEquals(line.words[1], "form")) return static_cast<int>(office::AccessObjectType::Form);
    if (vb::textEquals(line.words[1], "report")) return static_cast<int>(office::AccessObjectType::Report);
    throw ScriptError(line.where, "form or report expected, not '" + line.words[1] + "'");
}

office::Application& accessOf(Host& h, const ScriptLine& line) {
    if (!h.officeHost() || h.officeHost()->host() != office::OfficeHost::Access)
        throw ScriptError(line.where, "no Access host: start with --host access");
    return *h.officeHost();
}

const HostCommand loadFromText({"loadfromtext form|report NAME FILE",
                                "Application.LoadFromText: keeps the form's or report's text from FILE in the database",
                                3, 3, false,
                                [](Host& h, const ScriptLine& line) {
                                    accessOf(h, line).LoadFromText(objectTypeOf(line), line.words[2],
                                                                   nativePath(line, line.words[3]));
                                },
                                [](const ScriptLine& line) { objectTypeOf(line); }});

const HostCommand saveAsText({"saveastext form|report NAME FILE",
                              "Application.SaveAsText: writes the form's or report's text to FILE", 3, 3, false,
                              [](Host& h, const ScriptLine& line) {
                                  accessOf(h, line).SaveAsText(objectTypeOf(line), line.words[2],
                                                               nativePath(line, line.words[3]));
                              },
                              [](const ScriptLine& line) { objectTypeOf(line); }});

}  // namespace
}  // namespace vbehost
