#pragma once
// frmSelectTableAndFields ("Select Table and Fields"): the tables of the
// database open in Access and the fields of the one chosen, for the class
// builder's copy from a table. Shown modally; OK hides it (the caller reads
// OK, cboTables' text and lstFields' rows, then unloads it), Cancel unloads.
//
// A database file is read through DAO (CurrentDb's TableDefs, Access's own
// "MSys*" and "~TMPCLP*" tables left out, matched with case, so "msysLog" is
// listed); an Access data project through an ADOX catalogue on
// CurrentProject.Connection (its "TABLE"s; views and system tables are not).
// A field row holds the field's name, all rows start selected, and its item
// data is the field type code:
//   DAO:  the field's Type, + 10000 for an auto-number field (Attributes 16);
//   ADOX: the column's Type + 1000 (no auto-number test).
// Outside Access the dialog unloads itself while loading.

#include <memory>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vb/Object.h"

namespace quorvix {

class clsHtmlHelpForForm;

class frmSelectTableAndFields : public ui::Form {
public:
    frmSelectTableAndFields();
    ~frmSelectTableAndFields() override;

    // True once the dialog was closed with OK.
    bool OK() const { return m_ok; }

    ui::Label& lblTables = add<ui::Label>("lblTables", [](ui::Label& c) {
        c.Caption("&Tables");
        c.Move(120, 120, 3495, 255);
    });
    ui::ComboBox& cboTables = add<ui::ComboBox>("cboTables", [](ui::ComboBox& c) {
        c.Style(ui::vbComboDropdownList);
        c.Move(120, 390, 3495, 315);
    });
    ui::Label& lblFields = add<ui::Label>("lblFields", [](ui::Label& c) {
        c.Caption("&Fields");
        c.Move(120, 810, 3495, 255);
    });
    ui::ListBox& lstFields = add<ui::ListBox>("lstFields", [](ui::ListBox& c) {
        c.MultiSelect(ui::vbMultiSelectExtended);
        c.Move(120, 1080, 3495, 2790);
    });
    ui::CommandButton& cmdSelectAll = add<ui::CommandButton>("cmdSelectAll", [](ui::CommandButton& c) {
        c.Caption("Select All");
        c.Move(120, 3990, 1695, 375);
    });
    ui::CommandButton& cmdUnSelectAll = add<ui::CommandButton>("cmdUnSelectAll", [](ui::CommandButton& c) {
        c.Caption("Unselect All");
        c.Move(1920, 3990, 1695, 375);
    });
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK", [](ui::CommandButton& c) {
        c.Caption("OK");
        c.Default(true);
        c.Move(3780, 390, 1215, 375);
    });
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", [](ui::CommandButton& c) {
        c.Caption("Cancel");
        c.Cancel(true);
        c.Move(3780, 870, 1215, 375);
    });
    ui::CommandButton& cmdHelp = add<ui::CommandButton>("cmdHelp", [](ui::CommandButton& c) {
        c.Caption("Help");
        c.Move(3780, 1350, 1215, 375);
    });

private:
    void Form_Load();
    void Form_Unload();
    // Fill cboTables from the database's table definitions or the project's
    // catalogue; errors are reported ("frmSelectTableAndFields.GetMdbTables",
    // "...GetAdpTables") and leave the tables listed so far.
    void GetMdbTables();
    void GetAdpTables();
    // Fills lstFields with the fields of the table named in cboTables; a
    // step that fails is passed over.
    void GetTableFields();
    void cboTables_Click();
    void SelectAllSet(bool selected);

    bool m_ok = false;
    bool m_isAdp = false;
    vb::ObjectPtr m_tableSource;  // the DAO database or the ADOX catalogue
    std::shared_ptr<clsHtmlHelpForForm> m_help;
};

}  // namespace quorvix
