#include "platform/office/AccessApplication.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/User.h"
#include "platform/office/Application.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/Interaction.h"
#include "platform/win/FileCheck.h"

namespace office {

namespace {

// DoCmd's Rename and DeleteObject say 7874 for any kind; opening or
// exporting a form or report names the kind.
[[noreturn]] void raiseMissing(AccessObjectType type, const std::string& name, bool anyKind = false) {
    if (anyKind) throw vb::Error(7874, "Microsoft Access can't find the object '" + name + "'.");
    if (type == AccessObjectType::Form)
        throw vb::Error(2102, "The form name '" + name + "' is misspelled or refers to a form that doesn't exist.");
    if (type == AccessObjectType::Report)
        throw vb::Error(2103, "The report name '" + name +
                                  "' you entered in either the property sheet or macro is misspelled or refers to a "
                                  "report that doesn't exist.");
    throw vb::Error(7874, "Microsoft Access can't find the object '" + name + "'.");
}

AccessObjectType objectTypeOf(int objectType) {
    if (objectType < 2 || objectType > 6)
        throw vb::Error(2487, "The Object Type argument for the action or method is blank or invalid.");
    return static_cast<AccessObjectType>(objectType);
}

std::shared_ptr<AccessObject> entryOf(const CurrentProject& project, AccessObjectType type, const std::string& name,
                                      bool anyKind = false) {
    auto entry = project.objects(type)->find(name);
    if (!entry) raiseMissing(type, name, anyKind);
    return entry;
}

// The text a form's or report's file holds, read and written again so that
// what is kept is regular; 2128 when it does not read, or when it is the
// other kind's ("Begin Report" loaded as a form): Access imports an object
// only as the kind its text describes.
std::string regularText(AccessObjectType type, const std::string& text) {
    if (type != AccessObjectType::Form && type != AccessObjectType::Report) return text;
    const AccessText parsed = parseAccessText(text);
    const bool form = type == AccessObjectType::Form;
    if (!vb::textEquals(parsed.root.kind, form ? "Form" : "Report"))
        throw vb::Error(2128,
                        form ? "The file does not hold a form's text." : "The file does not hold a report's text.");
    return writeAccessText(parsed);
}

[[noreturn]] void raiseCannotOpen(const std::string& file) {
    throw vb::Error(2220, "Microsoft Access can't open the file '" + windowsNameOf(file) + "'.");
}

[[noreturn]] void raiseCannotCreate(const std::string& file) {
    throw vb::Error(2285, "Microsoft Access can't create the output file '" + windowsNameOf(file) + "'.");
}

}  // namespace

// ---- DoCmd -----------------------------------------------------------------------

void DoCmd::OpenForm(const std::string& name, int view, int windowMode) {
    auto project = m_access.CurrentProject();
    auto entry = entryOf(*project, AccessObjectType::Form, name);
    const int currentView = view == ac::acDesign ? 0 : 1;
    if (entry->IsLoaded()) {
        auto doc = project->AllForms()->open(name);
        doc->setView(currentView);
        if (windowMode != ac::acHidden) doc->Visible(true);
        return;
    }
    project->AllForms()->load(entry->Name(), currentView, windowMode != ac::acHidden);
}

void DoCmd::OpenReport(const std::string& name, int view, int windowMode) {
    auto project = m_access.CurrentProject();
    auto entry = entryOf(*project, AccessObjectType::Report, name);
    // A report's CurrentView: 0 design, 5 print preview.
    const int currentView = view == ac::acDesign ? 0 : 5;
    if (entry->IsLoaded()) {
        project->AllReports()->open(name)->setView(currentView);
        return;
    }
    project->AllReports()->load(entry->Name(), currentView, windowMode != ac::acHidden);
}

void DoCmd::Close(int objectType, const std::string& name, int save) {
    auto project = m_access.CurrentProject();
    const auto type = objectTypeOf(objectType);
    if (type != AccessObjectType::Form && type != AccessObjectType::Report) return;
    auto list = project->objects(type);
    std::string target = name;
    if (target.empty()) {
        const auto open = list->openDocuments();
        if (open.empty()) return;
        target = open.back()->Name();
    }
    auto entry = list->find(target);
    if (!entry || !entry->IsLoaded()) return;
    auto doc = list->open(target);
    // Access asks before it closes a changed design; Cancel leaves it open.
    if (save == ac::acSavePrompt && doc->dirty()) {
        platform::MsgBoxRequest ask;
        ask.prompt = "Do you want to save changes to the design of " +
                     std::string(type == AccessObjectType::Form ? "form" : "report") + " '" + entry->Name() + "'?";
        ask.title = "Microsoft Access";
        ask.buttons = vb::vbYesNoCancel | vb::vbExclamation;
        const int answer = platform::currentUser().msgBox(ask);
        if (answer == vb::vbCancel) throw vb::Error(2501, "The Close action was canceled.");
        save = answer == vb::vbYes ? ac::acSaveYes : ac::acSaveNo;
    }
    if (save == ac::acSaveYes) {
        const std::string text = writeAccessText(doc->text());
        project->store(type, entry->Name(), text);
        list->put(entry->Name(), text);
    }
    list->close(target);
    // A new form never saved is gone.
    if (entry->text().empty()) list->remove(entry->Name());
}

void DoCmd::Rename(const std::string& newName, int objectType, const std::string& oldName) {
    auto project = m_access.CurrentProject();
    const auto type = objectTypeOf(objectType);
    auto entry = entryOf(*project, type, oldName, true);
    auto list = project->objects(type);
    if (auto other = list->find(newName); other && other != entry)
        throw vb::Error(3012, "Object '" + newName + "' already exists.");
    if (!entry->text().empty()) project->renameStored(type, entry->Name(), newName);
    list->rename(entry->Name(), newName);
}

void DoCmd::DeleteObject(int objectType, const std::string& name) {
    auto project = m_access.CurrentProject();
    const auto type = objectTypeOf(objectType);
    auto entry = entryOf(*project, type, name, true);
    project->unstore(type, entry->Name());
    project->objects(type)->remove(entry->Name());
}

// ---- Screen ----------------------------------------------------------------------

std::shared_ptr<AccessDocument> Screen::ActiveForm() const {
    const auto open = m_access.CurrentProject()->AllForms()->openDocuments();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->Visible()) return *it;
    throw vb::Error(2475, "You entered an expression that requires a form to be the active window.");
}

// ---- References ------------------------------------------------------------------

AccessReferences::AccessReferences() {
    // What a new database refers to.
    m_items = {
        std::make_shared<AccessReference>("VBA",
                                          "C:\\Program Files\\Common Files\\Microsoft Shared\\VBA\\VBA6\\VBE6.DLL"),
        std::make_shared<AccessReference>("Access", "C:\\Program Files\\Microsoft Office\\OFFICE11\\MSACC.OLB"),
        std::make_shared<AccessReference>("stdole", "C:\\WINDOWS\\system32\\stdole2.tlb"),
        std::make_shared<AccessReference>("DAO", "C:\\Program Files\\Common Files\\Microsoft Shared\\DAO\\dao360.dll"),
    };
    bindMembers();
}

std::shared_ptr<AccessReference> AccessReferences::Item(long index) const {
    if (index < 1 || index > Count()) throw vb::Error(9);
    return m_items[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<AccessReference> AccessReferences::Item(const std::string& name) const {
    for (const auto& r : m_items)
        if (vb::textEquals(r->Name(), name)) return r;
    throw vb::Error(9);
}

// ---- the Application's Access members ----------------------------------------------

void Application::LoadFromText(int objectType, const std::string& name, const std::string& file) {
    auto project = CurrentProject();
    const auto type = objectTypeOf(objectType);
    if (!project->file()) throw vb::Error(2046, "The command or action 'LoadFromText' isn't available now.");
    // A folder opens as a stream on Linux and fails only when read.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) raiseCannotOpen(file);
    std::ifstream in(file, std::ios::binary);
    if (!in) raiseCannotOpen(file);
    std::string bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        raiseCannotOpen(file);
    }
    if (in.bad()) raiseCannotOpen(file);
    std::string text;
    try {
        text = regularText(type, decodeAccessTextFile(bytes));
    } catch (const vb::Error& e) {
        // Access names the object it was importing; where the text went
        // wrong follows in brackets (Access writes that to a file of its own).
        if (e.Number() != 2128) throw;
        throw vb::Error(2128,
                        "Microsoft Access encountered errors while importing " + name + ". (" + e.Description() + ")");
    }
    auto list = project->objects(type);
    const std::string kept = list->find(name) ? list->find(name)->Name() : name;
    // Stored first: a database that takes nothing (a read-only file) leaves
    // the form as it was, open or not.
    project->store(type, kept, text);
    list->close(kept);
    list->put(kept, text);
}

void Application::SaveAsText(int objectType, const std::string& name, const std::string& file) {
    auto project = CurrentProject();
    const auto type = objectTypeOf(objectType);
    auto entry = entryOf(*project, type, name);
    const std::string bytes =
        type == AccessObjectType::Module ? vb::toCp1252(entry->text()) : encodeAccessTextFile(entry->text());
    // Access creates the file anew, as Windows creates one: never under a
    // name Windows refuses, nor over a folder or a read-only, hidden or
    // system file, which keeps its bytes and attributes.
    try {
        vb::checkFileToWrite(file);
    } catch (const vb::Error& e) {
        throw vb::Error(
            2302, "Microsoft Access can't save the output data to the file you've selected. (" + e.Description() + ")");
    }
    // Written whole or not at all: a failed write leaves the old file.
    try {
        vb::writeFileWhole(file, bytes);
    } catch (const vb::Error&) {
        raiseCannotCreate(file);
    }
}

std::shared_ptr<AccessDocument> Application::CreateForm() {
    auto forms = CurrentProject()->AllForms();
    std::string name;
    for (int n = 1; forms->find(name = "Form" + std::to_string(n)); ++n) {
    }
    const AccessText text = newDocumentText("Form");
    forms->put(name, writeAccessText(text));
    forms->load(name, 0, true);
    // An entry without text: the form exists only until it is saved.
    forms->put(name, "");
    return forms->open(name);
}

std::shared_ptr<AccessDocument> Application::CreateReport() {
    auto reports = CurrentProject()->AllReports();
    std::string name;
    for (int n = 1; reports->find(name = "Report" + std::to_string(n)); ++n) {
    }
    const AccessText text = newDocumentText("Report");
    reports->put(name, writeAccessText(text));
    reports->load(name, 0, true);
    reports->put(name, "");
    return reports->open(name);
}

std::shared_ptr<AccessControl> Application::CreateControl(const std::string& formName, int controlType, int section,
                                                          const std::string& parent, const std::string& columnName,
                                                          long left, long top, long width, long height) {
    return Forms(formName)->createControl(controlType, section, parent, columnName, left, top, width, height);
}

void Application::DeleteControl(const std::string& formName, const std::string& controlName) {
    Forms(formName)->deleteControl(controlName);
}

vb::Variant Application::SysCmd(int action) const {
    CurrentProject();  // Access's alone
    if (action == ac::acSysCmdAccessVer) return vb::Variant(Version());
    throw vb::Error(5);
}

}  // namespace office
