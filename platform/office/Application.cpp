#include "platform/office/Application.h"

#include <algorithm>
#include <system_error>

#include "platform/core/Machine.h"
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

std::vector<std::filesystem::path> Application::filesHeldOpen() const {
    std::vector<std::filesystem::path> files;
    if (m_currentProject) files = m_currentProject->filesHeldOpen();
    // The documents and the files they name, by the Windows paths they are
    // known by. One that is not there (a template Word fell back from, a
    // workbook never saved) is held by nobody.
    std::vector<std::string> named;
    if (m_workbooks)
        for (const auto& book : *m_workbooks) named.push_back(book->FullName());
    if (m_word) named = m_word->filesNamed();
    const auto& machine = platform::Machine::current();
    for (const auto& name : named) {
        const auto native = machine.resolve(name);
        std::error_code ec;
        if (!native || !std::filesystem::is_regular_file(*native, ec)) continue;
        if (std::find(files.begin(), files.end(), *native) == files.end()) files.push_back(*native);
    }
    return files;
}

void Application::documentsChanged() {
    // The new set is held before the old one is let go: a file in both is
    // never free in between.
    auto held = std::make_unique<vb::FilesHeldOpen>(filesHeldOpen());
    m_heldOpen = std::move(held);
}

}  // namespace office
