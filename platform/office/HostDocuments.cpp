#include "platform/office/HostDocuments.h"

#include "platform/office/Application.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"

namespace office {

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
