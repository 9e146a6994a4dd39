#pragma once
// office::Application: the Application object of an Office host (Access,
// Word, Excel) as an add-in sees it. Its TypeName is "Application" whatever
// the host, and Name tells them apart. Each has its own CommandBars and, when
// the editor runs inside it, the editor's VBE. The hosts' full object models
// build on this class.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/office/AccessApplication.h"
#include "platform/office/CommandBars.h"
#include "platform/office/HostDocuments.h"
#include "platform/vb/Nothing.h"
#include "platform/vb/Object.h"

namespace vb {
class FilesHeldOpen;
}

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
    vb::Ref<vb::Object> VBE() const { return m_vbe; }
    bool Visible() const { return m_visible; }
    void Visible(bool v) { m_visible = v; }

    // Excel (438 in another host): the active workbook, Nothing while none is
    // open or only hidden ones are; the active workbook's names (1004 without
    // one); the open workbooks, hidden ones too; the session's add-ins and
    // recent files (ExcelObjects.h says where they come from).
    vb::Ref<Workbook> ActiveWorkbook() const;
    std::shared_ptr<ExcelNames> Names() const;
    std::shared_ptr<office::Workbooks> Workbooks() const;
    std::shared_ptr<ExcelItems> AddIns() const;
    std::shared_ptr<ExcelItems> RecentFiles() const;
    // Access (438 in another host): the database's forms and reports, and the
    // open form or report of that name (2450 / 2451 when it is not open).
    std::shared_ptr<office::CurrentProject> CurrentProject() const;
    std::shared_ptr<AccessDocument> Forms(const std::string& name) const;
    std::shared_ptr<AccessDocument> Reports(const std::string& name) const;
    // Access: opens a database file (a data project when it is an .adp);
    // 7867 while one is open, 7866 / 2239 for a missing or unreadable file.
    // The file is read, never written, unless a method that saves is called.
    void OpenCurrentDatabase(const std::string& path);
    void CloseCurrentDatabase();
    // Access: a new DAO Database on each call (Nothing without a database).
    vb::Ref<DaoDatabase> CurrentDb() const;
    std::shared_ptr<office::CurrentData> CurrentData() const;
    // Access: a form's, report's, macro's, module's or data access page's
    // text from a file (UTF-16 with its mark, UTF-8 with or without), kept
    // in the database; an open one is closed first. 2128 for a form or
    // report whose text does not read, 2220 for a file that cannot be read,
    // 2046 without a database.
    void LoadFromText(int objectType, const std::string& name, const std::string& file);
    // Writes the text: UTF-16 with its mark (a module: Windows-1252), through
    // a new file renamed over the old. An open form's unsaved design is not
    // in it (Access saves first; here DoCmd.Close with acSaveYes does).
    void SaveAsText(int objectType, const std::string& name, const std::string& file);
    std::shared_ptr<office::DoCmd> DoCmd() { return std::make_shared<office::DoCmd>(*this); }
    std::shared_ptr<office::Screen> Screen() { return std::make_shared<office::Screen>(*this); }
    // A new form, open in design view, named "Form1", "Form2" ... (the first
    // name free); it is kept only when saved.
    std::shared_ptr<AccessDocument> CreateForm();
    std::shared_ptr<AccessDocument> CreateReport();
    // On a form or report open in design view (2450 when it is not open).
    std::shared_ptr<AccessControl> CreateControl(const std::string& formName, int controlType, int section = 0,
                                                 const std::string& parent = "", const std::string& columnName = "",
                                                 long left = -1, long top = -1, long width = -1, long height = -1);
    void DeleteControl(const std::string& formName, const std::string& controlName);
    // SysCmd(acSysCmdAccessVer) gives the version ("11.0"); other actions 5.
    vb::Variant SysCmd(int action) const;
    void Echo(bool on) { m_echo = on; }
    const std::shared_ptr<AccessReferences>& References() const { return m_references; }

    // Word (438 in another host): its documents, templates and application
    // collections, also registered by name on this object (platform/office/Word.h).
    WordSession& word() const;

    // ---- ours -----------------------------------------------------------------
    OfficeHost host() const { return m_host; }
    bool echo() const { return m_echo; }
    void setVBE(vb::ObjectPtr vbe) { m_vbe = std::move(vbe); }
    // Excel: opens a workbook and makes it the active one (fullName "" for
    // one never saved).
    std::shared_ptr<Workbook> openWorkbook(const std::string& name, const std::string& fullName);
    // Excel: opens the workbook file at a Windows path of the session's drives
    // (.xlsx, .xlsm, .xltx, .xltm, .xlam) and makes it the active one unless its
    // window is hidden. 1004 naming the file when it cannot be read; a
    // workbook of that name already open is handed back as it is.
    std::shared_ptr<Workbook> openWorkbookFile(const std::string& path);
    // Access: the code of a document module ("Form_Orders", "Report_Sales")
    // was edited in the editor; Access opens that form or report in design
    // view when it is closed. Other names and hosts: nothing.
    void documentModuleEdited(const std::string& componentName);
    // Access: whether a document module ("Form_Orders", "Report_Sales") is
    // one of the database's forms' or reports', whose code Access keeps in
    // the form or report itself; false in another host.
    bool keepsDocumentModule(const std::string& componentName) const;
    // Access: saves the module's code (as the editor shows it, without the
    // attribute lines, which the form's text keeps) into its form or report
    // in the database, as Access saves it; an open one takes it too.
    // Nothing is written when it holds that code already. 2467 for a name
    // keepsDocumentModule does not take; the database's own errors (3027
    // for a read-only one).
    void saveDocumentModule(const std::string& componentName, const std::string& code);
    // The files the application holds open (by Linux path), from its
    // documents and everything they name: Access's database and the side
    // files its engine keeps beside it; Excel's workbooks; Word's documents,
    // the template each is attached to and the data source of its mail
    // merge. Windows writes, replaces and removes none of them for another
    // program while the application runs (vb::FilesHeldOpen): every writer
    // of the session asks that one set through the write rule.
    std::vector<std::filesystem::path> filesHeldOpen() const;
    // Takes the set again after a document opened or closed.
    void documentsChanged();

private:
    OfficeHost m_host;
    std::shared_ptr<office::CommandBars> m_commandBars;
    vb::ObjectPtr m_vbe;
    bool m_visible = true;
    void registerExcelMembers();
    void registerAccessMembers();
    std::shared_ptr<Workbook> addWorkbook(std::shared_ptr<Workbook> book);
    std::shared_ptr<Workbook> m_activeWorkbook;
    std::shared_ptr<office::Workbooks> m_workbooks;
    std::shared_ptr<office::CurrentProject> m_currentProject;
    std::shared_ptr<AccessReferences> m_references = std::make_shared<AccessReferences>();
    bool m_echo = true;
    std::unique_ptr<WordSession> m_word;
    std::unique_ptr<vb::FilesHeldOpen> m_heldOpen;
};

}  // namespace office
