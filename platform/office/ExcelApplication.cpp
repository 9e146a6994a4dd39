// Excel's members of office::Application: the open workbooks, the active
// one, and the session's add-ins and recent files.

#include <filesystem>

#include "platform/core/Machine.h"
#include "platform/office/Application.h"
#include "platform/vb/Error.h"
#include "platform/win/FileCheck.h"

namespace office {

namespace {

[[noreturn]] void notFound(const std::string& path) {
    throw vb::Error(1004,
                    "'" + path +
                        "' could not be found. Check the spelling of the file name, and verify that the file "
                        "location is correct.",
                    "Microsoft Office Excel");
}

}  // namespace

void Application::registerExcelMembers() {
    m_workbooks = std::make_shared<office::Workbooks>("Workbooks", kExcelNoItem);
    auto get = [this](const std::string& name, std::function<vb::Variant()> fn) {
        RegisterMember(
            name, vb::CallType::Get, [fn = std::move(fn)](std::vector<vb::Variant>&) { return fn(); }, 0, 0);
    };
    get("Name", [this] { return vb::Variant(Name()); });
    get("Version", [this] { return vb::Variant(Version()); });
    get("Workbooks", [this] { return vb::Variant(Workbooks()); });
    get("ActiveWorkbook", [this] { return vb::Variant(ActiveWorkbook()); });
    get("Names", [this] { return vb::Variant(Names()); });
    get("AddIns", [this] { return vb::Variant(AddIns()); });
    get("RecentFiles", [this] { return vb::Variant(RecentFiles()); });
    get("CommandBars", [this] { return vb::Variant(CommandBars()); });
}

vb::Ref<Workbook> Application::ActiveWorkbook() const {
    if (m_host != OfficeHost::Excel) throw vb::Error(438);
    return m_activeWorkbook;
}

std::shared_ptr<ExcelNames> Application::Names() const {
    auto workbook = ActiveWorkbook();
    if (!workbook) throw vb::Error(1004, "Application-defined or object-defined error");
    return workbook->Names();
}

std::shared_ptr<office::Workbooks> Application::Workbooks() const {
    if (m_host != OfficeHost::Excel) throw vb::Error(438);
    return m_workbooks;
}

std::shared_ptr<ExcelItems> Application::AddIns() const {
    if (m_host != OfficeHost::Excel) throw vb::Error(438);
    return readExcelAddIns(Version());
}

std::shared_ptr<ExcelItems> Application::RecentFiles() const {
    if (m_host != OfficeHost::Excel) throw vb::Error(438);
    return readExcelRecentFiles(Version());
}

std::shared_ptr<Workbook> Application::addWorkbook(std::shared_ptr<Workbook> book) {
    m_workbooks->add(book);
    if (!book->hidden()) m_activeWorkbook = book;
    return book;
}

std::shared_ptr<Workbook> Application::openWorkbook(const std::string& name, const std::string& fullName) {
    if (m_host != OfficeHost::Excel) throw vb::Error(438);
    return addWorkbook(std::make_shared<Workbook>(name, fullName));
}

std::shared_ptr<Workbook> Application::openWorkbookFile(const std::string& path) {
    if (m_host != OfficeHost::Excel) throw vb::Error(438);
    auto& machine = platform::Machine::current();
    auto native = machine.resolve(path);
    std::error_code ec;
    if (!native || !std::filesystem::is_regular_file(*native, ec)) notFound(path);
    std::string fullName = machine.toWindowsPath(*native);
    if (fullName.empty()) fullName = path;
    for (const auto& open : *m_workbooks) {
        if (vb::textEquals(open->FullName(), fullName)) {
            if (!open->hidden()) m_activeWorkbook = open;
            return open;
        }
    }
    auto book = readWorkbook(native->string(), fullName);
    for (const auto& open : *m_workbooks)
        if (vb::textEquals(open->Name(), book->Name()))
            throw vb::Error(1004,
                            "A document with the name '" + book->Name() +
                                "' is already open. You cannot open two documents with the same name, even if the "
                                "documents are in different folders.",
                            "Microsoft Office Excel");
    auto added = addWorkbook(std::move(book));
    documentsChanged();
    return added;
}

}  // namespace office
