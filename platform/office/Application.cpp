#include "platform/office/Application.h"

#include "platform/office/Word.h"
#include "platform/vb/Error.h"
#include "platform/win/FileCheck.h"

namespace office {

Application::Application(OfficeHost host) : m_host(host), m_commandBars(makeOfficeCommandBars(host)) {
    if (host == OfficeHost::Access) {
        m_currentProject = std::make_shared<office::CurrentProject>();
        registerAccessMembers();
    }
    if (host == OfficeHost::Excel) registerExcelMembers();
    if (host == OfficeHost::Word) m_word = std::make_unique<WordSession>(*this);
}

WordSession& Application::word() const {
    if (!m_word) throw vb::Error(438);
    return *m_word;
}

Application::~Application() = default;

std::string Application::Name() const {
    switch (m_host) {
        case OfficeHost::Access:
            return "Microsoft Access";
        case OfficeHost::Word:
            return "Microsoft Word";
        case OfficeHost::Excel:
            return "Microsoft Excel";
    }
    return {};
}

}  // namespace office
