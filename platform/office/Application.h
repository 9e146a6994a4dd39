#pragma once
// office::Application: the Application object of an Office host (Access,
// Word, Excel) as an add-in sees it. Its TypeName is "Application" whatever
// the host, and Name tells them apart. Each has its own CommandBars and, when
// the editor runs inside it, the editor's VBE. The hosts' full object models
// build on this class.

#include <memory>
#include <string>

#include "platform/office/CommandBars.h"
#include "platform/office/HostDocuments.h"
#include "platform/vb/Object.h"

namespace office {

class WordSession;

class Application : public vb::Object {
public:
    explicit Application(OfficeHost host);
    ~Application() override;
    std::string TypeName() const override { return "Application"; }

    // "Microsoft Access", "Microsoft Word", "Microsoft Excel".
    std::string Name() const;
    std::string Version() const { return "11.0"; }
    // The application's own bars (not the editor's).
    std::shared_ptr<office::CommandBars> CommandBars() const { return m_commandBars; }
    // The editor running in this host; Nothing (null) until one is attached.
    vb::ObjectPtr VBE() const { return m_vbe; }
    bool Visible() const { return m_visible; }
    void Visible(bool v) { m_visible = v; }

    // Excel (438 in another host): the active workbook, Nothing while none is
    // open or only hidden ones are; the active workbook's names (1004 without
    // one); the open workbooks, hidden ones too; the session's add-ins and
    // recent files (ExcelObjects.h says where they come from).
    std::shared_ptr<Workbook> ActiveWorkbook() const;
    std::shared_ptr<ExcelNames> Names() const;
    std::shared_ptr<office::Workbooks> Workbooks() const;
    std::shared_ptr<ExcelItems> AddIns() const;
    std::shared_ptr<ExcelItems> RecentFiles() const;
    // Access (438 in another host): the database's forms and reports, and the
    // open form or report of that name (2450 / 2451 when it is not open).
    std::shared_ptr<office::CurrentProject> CurrentProject() const;
    std::shared_ptr<AccessDocument> Forms(const std::string& name) const;
    std::shared_ptr<AccessDocument> Reports(const std::string& name) const;

    // Word (438 in another host): its documents, templates and application
    // collections, also registered by name on this object (platform/office/Word.h).
    WordSession& word() const;

    // ---- ours -----------------------------------------------------------------
    OfficeHost host() const { return m_host; }
    void setVBE(vb::ObjectPtr vbe) { m_vbe = std::move(vbe); }
    // Excel: opens a workbook and makes it the active one (fullName "" for
    // one never saved).
    std::shared_ptr<Workbook> openWorkbook(const std::string& name, const std::string& fullName);
    // Excel: opens the workbook file at a Windows path of the session's drives
    // (.xlsx, .xlsm, .xltx, .xltm) and makes it the active one unless its
    // window is hidden. 1004 naming the file when it cannot be read; a
    // workbook of that name already open is handed back as it is.
    std::shared_ptr<Workbook> openWorkbookFile(const std::string& path);
    // Access: the code of a document module ("Form_Orders", "Report_Sales")
    // was edited in the editor; Access opens that form or report in design
    // view when it is closed. Other names and hosts: nothing.
    void documentModuleEdited(const std::string& componentName);

private:
    OfficeHost m_host;
    std::shared_ptr<office::CommandBars> m_commandBars;
    vb::ObjectPtr m_vbe;
    bool m_visible = true;
    void registerExcelMembers();
    std::shared_ptr<Workbook> addWorkbook(std::shared_ptr<Workbook> book);
    std::shared_ptr<Workbook> m_activeWorkbook;
    std::shared_ptr<office::Workbooks> m_workbooks;
    std::shared_ptr<office::CurrentProject> m_currentProject;
    std::unique_ptr<WordSession> m_word;
};

}  // namespace office
