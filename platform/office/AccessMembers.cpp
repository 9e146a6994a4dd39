// The late-bound members of Access's objects: what VB code reaches by member
// name (CallByName, or a call through an Object variable) on the Access
// Application, CurrentProject, CurrentData, the All... lists, the open forms
// and reports with their controls, DoCmd, Screen, References, DAO, ADODB and
// ADOX. Each forwards to the typed member of the same name, so the errors are
// the ones documented there. Optional arguments left out arrive as Missing
// and take the member's default. Files are named as VB code names them, by
// Windows paths of the session's drives (the typed members take Linux paths).

#include "platform/core/Machine.h"
#include "platform/office/Application.h"
#include "platform/office/LateBound.h"
#include "platform/vb/Error.h"

namespace office {

namespace {

using namespace latebound;

// Application.Forms / Reports: the open ones, 0-based in the order they
// were opened, or by name; 2456 / 2457 for an index outside them, 2450 /
// 2451 for a name that is not open.
class OpenDocuments : public vb::Object {
public:
    explicit OpenDocuments(std::shared_ptr<AccessObjects> list) : m_list(std::move(list)) {
        get(*this, "Count", [this] { return static_cast<long>(m_list->openDocuments().size()); });
        RegisterMember(
            "Item", vb::CallType::Get, [this](Args& args) { return vb::Variant(Item(args[0])); }, 1, 1);
    }
    std::string TypeName() const override { return m_list->kind() == "Report" ? "Reports" : "Forms"; }
    std::shared_ptr<AccessDocument> Item(const vb::Variant& key) const {
        if (key.isString()) return m_list->open(key.str());
        const auto open = m_list->openDocuments();
        const long index = vb::CLng(key);
        if (index < 0 || index >= static_cast<long>(open.size())) {
            if (m_list->kind() == "Report")
                throw vb::Error(2457, "The number you used to refer to the report is invalid.");
            throw vb::Error(2456, "The number you used to refer to the form is invalid.");
        }
        return open[static_cast<std::size_t>(index)];
    }

private:
    std::shared_ptr<AccessObjects> m_list;
};

// The Linux file of a Windows path of the session's drives; a path on none
// of them (relative, UNC, an unmapped drive) raises the error, its text
// naming the path where it has '%'.
std::string sessionFile(const std::string& windowsPath, long error, const std::string& text) {
    if (auto native = platform::Machine::current().resolve(windowsPath)) return native->string();
    const auto mark = text.find('%');
    throw vb::Error(error, text.substr(0, mark) + windowsPath + text.substr(mark + 1));
}

std::shared_ptr<AdoConnection> connectionOf(const vb::Variant& value) {
    auto connection = value.isObject() ? std::dynamic_pointer_cast<AdoConnection>(value.object()) : nullptr;
    if (!connection)
        throw vb::Error(3001,
                        "Arguments are of the wrong type, are out of acceptable range, or are in conflict with "
                        "one another.");
    return connection;
}

}  // namespace

// ---- the Application -----------------------------------------------------------------

void Application::registerAccessMembers() {
    get(*this, "Name", [this] { return Name(); });
    get(*this, "Version", [this] { return Version(); });
    property(
        *this, "Visible", [this] { return Visible(); }, [this](const vb::Variant& v) { Visible(vb::CBool(v)); });
    get(*this, "VBE", [this] { return VBE(); });
    get(*this, "CommandBars", [this] { return CommandBars(); });
    get(*this, "CurrentProject", [this] { return CurrentProject(); });
    get(*this, "CurrentData", [this] { return CurrentData(); });
    method(*this, "CurrentDb", 0, 0, [this](Args&) { return CurrentDb(); });
    get(*this, "DoCmd", [this] { return DoCmd(); });
    get(*this, "Screen", [this] { return Screen(); });
    get(*this, "References", [this] { return References(); });
    // Forms is the collection of open forms, Forms(name) one of them: VB
    // sends both through the one property.
    for (const char* kind : {"Forms", "Reports"}) {
        const bool forms = kind[0] == 'F';
        RegisterMember(
            kind, vb::CallType::Get,
            [this, forms](Args& args) {
                auto list = forms ? CurrentProject()->AllForms() : CurrentProject()->AllReports();
                auto open = std::make_shared<OpenDocuments>(list);
                if (vb::IsMissing(args[0])) return vb::Variant(open);
                return vb::Variant(open->Item(args[0]));
            },
            0, 1);
    }
    // VB code names files by their Windows paths on the session's drives.
    sub(*this, "OpenCurrentDatabase", 1, 3, [this](Args& a) {
        OpenCurrentDatabase(sessionFile(vb::CStr(a[0]), 7866,
                                        "Microsoft Access can't open the database because it is missing, or opened "
                                        "exclusively by another user: '%'."));
    });
    sub(*this, "CloseCurrentDatabase", 0, 0, [this](Args&) { CloseCurrentDatabase(); });
    sub(*this, "LoadFromText", 3, 3, [this](Args& a) {
        LoadFromText(vb::CLng(a[0]), vb::CStr(a[1]),
                     sessionFile(vb::CStr(a[2]), 2220, "Microsoft Access can't open the file '%'."));
    });
    sub(*this, "SaveAsText", 3, 3, [this](Args& a) {
        SaveAsText(vb::CLng(a[0]), vb::CStr(a[1]),
                   sessionFile(vb::CStr(a[2]), 2285, "Microsoft Access can't create the output file '%'."));
    });
    // CreateForm(Database, FormTemplate) and CreateReport take no part of
    // their arguments here: the form is made in the current database.
    method(*this, "CreateForm", 0, 2, [this](Args&) { return CreateForm(); });
    method(*this, "CreateReport", 0, 2, [this](Args&) { return CreateReport(); });
    method(*this, "CreateControl", 2, 9, [this](Args& a) {
        return CreateControl(vb::CStr(a[0]), vb::CLng(a[1]), number(a[2], 0), text(a[3]), text(a[4]), number(a[5], -1),
                             number(a[6], -1), number(a[7], -1), number(a[8], -1));
    });
    sub(*this, "DeleteControl", 2, 2, [this](Args& a) { DeleteControl(vb::CStr(a[0]), vb::CStr(a[1])); });
    method(*this, "SysCmd", 1, 3, [this](Args& a) { return SysCmd(vb::CLng(a[0])); });
    sub(*this, "Echo", 1, 2, [this](Args& a) { Echo(vb::CBool(a[0])); });
}

// ---- CurrentProject, CurrentData and their lists --------------------------------------

void CurrentProject::bindMembers() {
    get(*this, "AllForms", [this] { return AllForms(); });
    get(*this, "AllReports", [this] { return AllReports(); });
    get(*this, "AllMacros", [this] { return AllMacros(); });
    get(*this, "AllModules", [this] { return AllModules(); });
    get(*this, "AllDataAccessPages", [this] { return AllDataAccessPages(); });
    get(*this, "ProjectType", [this] { return ProjectType(); });
    get(*this, "Connection", [this] { return Connection(); });
    get(*this, "Name", [this] { return Name(); });
    get(*this, "Path", [this] { return Path(); });
    get(*this, "FullName", [this] { return FullName(); });
    get(*this, "Properties", [this] { return Properties(); });
}

void CurrentData::bindMembers() {
    get(*this, "AllTables", [this] { return AllTables(); });
    get(*this, "AllQueries", [this] { return AllQueries(); });
}

void AccessObjects::bindMembers() {
    get(*this, "Count", [this] { return Count(); });
    RegisterMember(
        "Item", vb::CallType::Get, [this](Args& args) { return itemOf(*this, args[0]); }, 1, 1);
}

void AccessObject::bindMembers() {
    get(*this, "Name", [this] { return Name(); });
    get(*this, "IsLoaded", [this] { return IsLoaded(); });
}

// ---- forms, reports and controls ------------------------------------------------------

void AccessDocument::bindMembers() {
    get(*this, "Name", [this] { return Name(); });
    get(*this, "Controls", [this] { return Controls(); });
    property(
        *this, "Visible", [this] { return Visible(); }, [this](const vb::Variant& v) { Visible(vb::CBool(v)); });
    get(*this, "CurrentView", [this] { return CurrentView(); });
    get(*this, "HasModule", [this] { return HasModule(); });
}

void AccessControls::bindMembers() {
    get(*this, "Count", [this] { return Count(); });
    RegisterMember(
        "Item", vb::CallType::Get, [this](Args& args) { return itemOf(*this, args[0]); }, 1, 1);
}

void AccessControl::bindMembers() {
    property(
        *this, "Name", [this] { return Name(); }, [this](const vb::Variant& v) { Name(vb::CStr(v)); });
    get(*this, "ControlType", [this] { return ControlType(); });
    get(*this, "Section", [this] { return Section(); });
    property(
        *this, "Left", [this] { return Left(); }, [this](const vb::Variant& v) { Left(vb::CLng(v)); });
    property(
        *this, "Top", [this] { return Top(); }, [this](const vb::Variant& v) { Top(vb::CLng(v)); });
    property(
        *this, "Width", [this] { return Width(); }, [this](const vb::Variant& v) { Width(vb::CLng(v)); });
    property(
        *this, "Height", [this] { return Height(); }, [this](const vb::Variant& v) { Height(vb::CLng(v)); });
    property(
        *this, "Caption", [this] { return Caption(); }, [this](const vb::Variant& v) { Caption(vb::CStr(v)); });
    property(
        *this, "Visible", [this] { return Visible(); }, [this](const vb::Variant& v) { Visible(vb::CBool(v)); });
    property(
        *this, "BackStyle", [this] { return BackStyle(); }, [this](const vb::Variant& v) { BackStyle(vb::CLng(v)); });
    property(
        *this, "BackColor", [this] { return BackColor(); }, [this](const vb::Variant& v) { BackColor(vb::CLng(v)); });
    property(
        *this, "InSelection", [this] { return InSelection(); },
        [this](const vb::Variant& v) { InSelection(vb::CBool(v)); });
    get(*this, "Form", [this] { return Form(); });
    get(*this, "Report", [this] { return Report(); });
    get(*this, "SourceObject", [this] { return SourceObject(); });
    get(*this, "Pages", [this] { return Pages(); });
    get(*this, "Controls", [this] { return Controls(); });
    get(*this, "ControlName", [this] { return ControlName(); });
}

void AccessPages::bindMembers() {
    get(*this, "Count", [this] { return Count(); });
    RegisterMember(
        "Item", vb::CallType::Get, [this](Args& args) { return vb::Variant(Item(vb::CLng(args[0]))); }, 1, 1);
    // Add(Before) and Remove(Item): the page goes at the end, and Remove
    // takes the page's index.
    method(*this, "Add", 0, 1, [this](Args&) { return Add(); });
    sub(*this, "Remove", 0, 1, [this](Args& a) { Remove(number(a[0], Count() - 1)); });
}

// ---- DoCmd, Screen, References --------------------------------------------------------

void DoCmd::bindMembers() {
    // OpenForm(FormName, View, FilterName, WhereCondition, DataMode, WindowMode, OpenArgs)
    sub(*this, "OpenForm", 1, 7,
        [this](Args& a) { OpenForm(vb::CStr(a[0]), number(a[1], ac::acNormal), number(a[5], ac::acWindowNormal)); });
    // OpenReport(ReportName, View, FilterName, WhereCondition, WindowMode, OpenArgs)
    sub(*this, "OpenReport", 1, 6, [this](Args& a) {
        OpenReport(vb::CStr(a[0]), number(a[1], ac::acViewPreview), number(a[4], ac::acWindowNormal));
    });
    sub(*this, "Close", 0, 3, [this](Args& a) { Close(number(a[0], 2), text(a[1]), number(a[2], ac::acSavePrompt)); });
    sub(*this, "Rename", 3, 3, [this](Args& a) { Rename(vb::CStr(a[0]), vb::CLng(a[1]), vb::CStr(a[2])); });
    sub(*this, "DeleteObject", 2, 2, [this](Args& a) { DeleteObject(vb::CLng(a[0]), vb::CStr(a[1])); });
}

void Screen::bindMembers() {
    get(*this, "ActiveForm", [this] { return ActiveForm(); });
}

void AccessReference::bindMembers() {
    get(*this, "Name", [this] { return Name(); });
    get(*this, "FullPath", [this] { return FullPath(); });
}

void AccessReferences::bindMembers() {
    get(*this, "Count", [this] { return Count(); });
    RegisterMember(
        "Item", vb::CallType::Get, [this](Args& args) { return itemOf(*this, args[0]); }, 1, 1);
}

// ---- DAO -------------------------------------------------------------------------------

void DaoField::bindMembers() {
    get(*this, "Name", [this] { return Name(); });
    get(*this, "Type", [this] { return static_cast<int16_t>(Type()); });
    get(*this, "Size", [this] { return Size(); });
    get(*this, "Attributes", [this] { return Attributes(); });
    get(*this, "Required", [this] { return Required(); });
    get(*this, "OrdinalPosition", [this] { return static_cast<int16_t>(OrdinalPosition()); });
    get(*this, "Properties", [this] { return Properties(); });
}

void DaoProperty::bindMembers() {
    get(*this, "Name", [this] { return Name(); });
    get(*this, "Value", [this] { return Value(); });
    get(*this, "Type", [this] { return static_cast<int16_t>(Type()); });
}

void DaoTableDef::bindMembers() {
    get(*this, "Name", [this] { return Name(); });
    get(*this, "Attributes", [this] { return Attributes(); });
    get(*this, "Updatable", [this] { return Updatable(); });
    get(*this, "RecordCount", [this] { return RecordCount(); });
    get(*this, "Fields", [this] { return Fields(); });
    get(*this, "Properties", [this] { return Properties(); });
}

void DaoQueryDef::bindMembers() {
    get(*this, "Name", [this] { return Name(); });
    get(*this, "Type", [this] { return static_cast<int16_t>(Type()); });
    get(*this, "SQL", [this] { return SQL(); });
    get(*this, "Fields", [this] { return Fields(); });
    get(*this, "Properties", [this] { return Properties(); });
}

void DaoDatabase::bindMembers() {
    get(*this, "Name", [this] { return Name(); });
    get(*this, "Updatable", [this] { return Updatable(); });
    get(*this, "TableDefs", [this] { return TableDefs(); });
    get(*this, "QueryDefs", [this] { return QueryDefs(); });
    get(*this, "Properties", [this] { return Properties(); });
}

// ---- ADODB and ADOX --------------------------------------------------------------------

void AdoConnection::bindMembers() {
    get(*this, "Provider", [this] { return Provider(); });
    get(*this, "ConnectionString", [this] { return ConnectionString(); });
    get(*this, "State", [this] { return State(); });
    sub(*this, "Close", 0, 0, [this](Args&) { Close(); });
    // Execute(CommandText, RecordsAffected, Options)
    method(*this, "Execute", 1, 3, [this](Args& a) { return Execute(vb::CStr(a[0])); });
}

void AdoField::bindMembers() {
    get(*this, "Name", [this] { return Name(); });
    get(*this, "Value", [this] { return Value(); });
}

void AdoRecordset::bindMembers() {
    property(
        *this, "Source", [this] { return Source(); }, [this](const vb::Variant& v) { Source(vb::CStr(v)); });
    // Open(Source, ActiveConnection, CursorType, LockType, Options)
    sub(*this, "Open", 0, 5, [this](Args& a) {
        Open(text(a[0]), connectionOf(a[1]), number(a[2], ado::adOpenForwardOnly), number(a[3], ado::adLockReadOnly),
             number(a[4], ado::adCmdUnknown));
    });
    sub(*this, "Close", 0, 0, [this](Args&) { Close(); });
    get(*this, "State", [this] { return State(); });
    get(*this, "EOF", [this] { return Eof(); });
    get(*this, "BOF", [this] { return BOF(); });
    get(*this, "RecordCount", [this] { return RecordCount(); });
    sub(*this, "MoveNext", 0, 0, [this](Args&) { MoveNext(); });
    sub(*this, "MoveFirst", 0, 0, [this](Args&) { MoveFirst(); });
    get(*this, "Fields", [this] { return Fields(); });
}

void AdoxColumn::bindMembers() {
    get(*this, "Name", [this] { return Name(); });
    get(*this, "Type", [this] { return Type(); });
}

void AdoxTable::bindMembers() {
    get(*this, "Name", [this] { return Name(); });
    get(*this, "Type", [this] { return Type(); });
    get(*this, "Columns", [this] { return Columns(); });
}

void AdoxCatalog::bindMembers() {
    get(*this, "ActiveConnection", [this] { return ActiveConnection(); });
    // `cat.ActiveConnection = conn` (Let of an object) and `Set cat.ActiveConnection = conn` alike.
    for (auto type : {vb::CallType::Let, vb::CallType::Set})
        RegisterMember(
            "ActiveConnection", type,
            [this](Args& args) {
                ActiveConnection(connectionOf(args.back()));
                return vb::Variant();
            },
            1, 1);
    get(*this, "Tables", [this] { return Tables(); });
}

std::vector<std::pair<std::string, std::function<std::shared_ptr<vb::Object>()>>> adoClasses() {
    return {{"ADODB.Recordset", [] { return std::make_shared<AdoRecordset>(); }},
            {"ADOX.Catalog", [] { return std::make_shared<AdoxCatalog>(); }}};
}

}  // namespace office
