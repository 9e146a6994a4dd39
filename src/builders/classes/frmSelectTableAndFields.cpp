#include "src/builders/classes/frmSelectTableAndFields.h"

#include "platform/office/AccessAdo.h"
#include "platform/office/AccessDatabase.h"
#include "platform/office/Application.h"
#include "platform/office/HostDocuments.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Like.h"
#include "platform/vb/Strings.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/clsHtmlHelpForForm.h"

namespace quorvix {

namespace {

// The flag of an auto-number field in a DAO field's Attributes, and the
// marks the field type codes carry (the class builder reads them back).
constexpr long kSelectTableAutoNumberMark = 10000;
constexpr long kSelectTableAdoxMark = 1000;

std::shared_ptr<office::Application> selectTableAccess() {
    return std::dynamic_pointer_cast<office::Application>(basGlobal::globals().HostAccessApp);
}

}  // namespace

frmSelectTableAndFields::frmSelectTableAndFields() : ui::Form("frmSelectTableAndFields") {
    designForm([this] {
        Caption("Select Table and Fields");
        Width(5235);
        Height(4905);
        BorderStyle(ui::vbFixedDialog);
    });
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](int&) { Form_Unload(); });
    cboTables.Click.connect([this] { cboTables_Click(); });
    cboTables.Change.connect([this] { cboTables_Click(); });
    cmdSelectAll.Click.connect([this] { SelectAllSet(true); });
    cmdUnSelectAll.Click.connect([this] { SelectAllSet(false); });
    cmdOK.Click.connect([this] {
        m_ok = true;
        Hide();
    });
    cmdCancel.Click.connect([this] { ui::Unload(*this); });
    RegisterMember(
        "OK", vb::VbGet, [this](std::vector<vb::Variant>&) { return vb::Variant(m_ok); }, 0, 0);
}

frmSelectTableAndFields::~frmSelectTableAndFields() = default;

void frmSelectTableAndFields::Form_Load() {
    const auto access = selectTableAccess();
    if (!access) {
        ui::Unload(*this);
        return;
    }
    m_ok = false;
    vb::trapSilent([&] {
        m_help = std::make_shared<clsHtmlHelpForForm>();
        m_help->init(*this, &cmdHelp, "");
    });
    cboTables.Clear();
    m_tableSource.reset();
    vb::trapReport("frmSelectTableAndFields.Form_Load", basErrHandler::reporter(), [&] {
        const auto project = access->CurrentProject();
        m_isAdp = project->ProjectType() == static_cast<int>(office::ProjectType::DataProject);
        if (m_isAdp) {
            auto catalog = std::make_shared<office::AdoxCatalog>();
            catalog->ActiveConnection(project->Connection());
            m_tableSource = catalog;
            GetAdpTables();
        } else {
            m_tableSource = access->CurrentDb();
            GetMdbTables();
        }
    });
    if (cboTables.ListCount() > 0) cboTables.ListIndex(0);
}

void frmSelectTableAndFields::Form_Unload() {
    m_tableSource.reset();
}

void frmSelectTableAndFields::GetMdbTables() {
    vb::trapReport("frmSelectTableAndFields.GetMdbTables", basErrHandler::reporter(), [&] {
        const auto db = std::dynamic_pointer_cast<office::DaoDatabase>(m_tableSource);
        if (!db) return;
        const auto tables = db->TableDefs();
        for (const auto& table : *tables) {
            // Access's own tables, matched with case as Access names them.
            if (vb::Like(table->Name(), "MSys*") || vb::Like(table->Name(), "~TMPCLP*")) continue;
            cboTables.AddItem(table->Name());
        }
    });
}

void frmSelectTableAndFields::GetAdpTables() {
    vb::trapReport("frmSelectTableAndFields.GetAdpTables", basErrHandler::reporter(), [&] {
        const auto catalog = std::dynamic_pointer_cast<office::AdoxCatalog>(m_tableSource);
        if (!catalog) return;
        const auto tables = catalog->Tables();
        for (const auto& table : *tables)
            if (vb::textEquals(table->Type(), "TABLE")) cboTables.AddItem(table->Name());
    });
}

void frmSelectTableAndFields::cboTables_Click() {
    lstFields.Clear();
    GetTableFields();
}

void frmSelectTableAndFields::GetTableFields() {
    const std::string tableName = cboTables.Text();
    if (tableName.empty() || !m_tableSource) return;
    // Each step of a field on its own: one that fails is passed over.
    vb::ResumeNext step;
    if (const auto db = std::dynamic_pointer_cast<office::DaoDatabase>(m_tableSource)) {
        std::shared_ptr<office::DaoFields> fields;
        step([&] { fields = db->TableDefs()->Item(tableName)->Fields(); });
        if (!fields) return;
        for (const auto& field : *fields) {
            step([&] { lstFields.AddItem(field->Name()); });
            step([&] {
                long code = field->Type();
                if (field->Attributes() & office::dao::dbAutoIncrField) code += kSelectTableAutoNumberMark;
                lstFields.ItemData(lstFields.NewIndex(), code);
            });
            step([&] { lstFields.Selected(lstFields.NewIndex(), true); });
        }
    } else if (const auto catalog = std::dynamic_pointer_cast<office::AdoxCatalog>(m_tableSource)) {
        std::shared_ptr<office::AdoxColumns> columns;
        step([&] { columns = catalog->Tables()->Item(tableName)->Columns(); });
        if (!columns) return;
        for (const auto& column : *columns) {
            step([&] { lstFields.AddItem(column->Name()); });
            step([&] { lstFields.ItemData(lstFields.NewIndex(), column->Type() + kSelectTableAdoxMark); });
            step([&] { lstFields.Selected(lstFields.NewIndex(), true); });
        }
    }
}

void frmSelectTableAndFields::SelectAllSet(bool selected) {
    for (int i = 0; i < lstFields.ListCount(); ++i) lstFields.Selected(i, selected);
    vb::trapSilent([&] { lstFields.SetFocus(); });
}

}  // namespace quorvix
