#pragma once
// frmClass: the class builder ("Class Builder"). It collects one class module
// (name, description, an optional collection class, properties and methods)
// into a clsClass model and on OK has the model write the class, and the
// collection class when asked for, into the active project. The model writes
// only while the project is in design mode: outside it OK says so and the
// dialog stays open with everything typed.
//
// The dialog edits no member itself: New and Change open the property builder
// or the procedure builder in class mode. Those read, by member name, what
// this dialog offers them: txtClassName (its text), Class (the model),
// SelectedProperty / SelectedMethod (the member to change, Nothing for a new
// one); they add their result to Class and call PropertiesList /
// MethodsList back. The procedure builder also selects the last row of
// lvMethods after adding a method, and finds this dialog through the form
// opener by its class name ("frmClass", the default instance).
//
// The rows of lvProperties and lvMethods carry the member's key in the
// collection (their Tag): a property's name, a method's name followed by a
// random number. Change and Delete find the member by it.
//
// All state is set afresh in Form_Load; closing with input made and nothing
// created asks first.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CommonControls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "src/builders/classes/frmClass_fromtable.h"
#include "src/editor/basGlobal_names.h"

namespace quorvix {

class clsClass;
class clsHtmlHelpForForm;
class clsProcedure;
class clsProperty;

class frmClass : public ui::Form {
public:
    frmClass();
    ~frmClass() override;

    // For the form opener; its argument is ignored and it does nothing.
    void init() {}

    // The class being built (a new one at every load).
    const std::shared_ptr<clsClass>& Class() const { return m_class; }
    // The member the builders are to change; null for a new one.
    const std::shared_ptr<clsProperty>& SelectedProperty() const { return m_selectedProperty; }
    const std::shared_ptr<clsProcedure>& SelectedMethod() const { return m_selectedMethod; }

    // Rebuild the lists from the model, keeping the selected position.
    void PropertiesList();
    void MethodsList();

    // What the copy from a table leaves for OK: the chosen field names, the
    // matching property names and the table name.
    const frmClassFromTable::TableCopy& TableCopied() const { return m_table; }

    // Controls.
    ui::TabStrip& TabMain = add<ui::TabStrip>("TabMain", [](ui::TabStrip& c) {
        c.Move(120, 120, 6255, 4095);
        c.Tabs().Add({}, "Info", "Class &Info");
        c.Tabs().Add({}, "Properties", "&Properties");
        c.Tabs().Add({}, "Methods", "&Methods");
    });
    ui::ControlArray<ui::Frame>& fraMain = addArray<ui::Frame>("fraMain", {0, 1, 2}, [](ui::Frame& c, int) {
        c.BorderStyle(0);
        c.Move(240, 540, 6015, 3555);
    });
    // Page 0: the class information.
    ui::Label& lblClassName = add<ui::Label>(fraMain(0), "lblClassName", [](ui::Label& c) {
        c.Caption("Class &Name");
        c.Move(0, 60, 1800, 255);
    });
    ui::TextBox& txtClassName =
        add<ui::TextBox>(fraMain(0), "txtClassName", [](ui::TextBox& c) { c.Move(1920, 0, 4095, 315); });
    ui::Label& lblDescription = add<ui::Label>(fraMain(0), "lblDescription", [](ui::Label& c) {
        c.Caption("Class &Description");
        c.Move(0, 480, 1800, 255);
    });
    ui::TextBox& txtDescription = add<ui::TextBox>(fraMain(0), "txtDescription", [](ui::TextBox& c) {
        c.MultiLine(true);
        c.Move(1920, 420, 4095, 1335);
    });
    ui::Frame& fraColClass =
        add<ui::Frame>(fraMain(0), "fraColClass", [](ui::Frame& c) { c.Move(0, 1920, 6015, 1215); });
    ui::CheckBox& chkMakeColClass = add<ui::CheckBox>(fraColClass, "chkMakeColClass", [](ui::CheckBox& c) {
        c.Caption("&Also make Collection Class");
        c.Move(120, 240, 3000, 255);
    });
    ui::Label& lblColClassName = add<ui::Label>(fraColClass, "lblColClassName", [](ui::Label& c) {
        c.Caption("Collection Cla&ss Name");
        c.Enabled(false);
        c.Move(120, 720, 1680, 255);
    });
    ui::TextBox& txtColClassName = add<ui::TextBox>(fraColClass, "txtColClassName", [](ui::TextBox& c) {
        c.Enabled(false);
        c.Move(1920, 660, 3975, 315);
    });
    // Page 1: the properties.
    ui::ListView& lvProperties = add<ui::ListView>(fraMain(1), "lvProperties", [](ui::ListView& c) {
        c.View(ui::lvwReport);
        c.FullRowSelect(true);
        c.HideSelection(false);
        c.LabelEdit(ui::lvwManual);
        c.Move(0, 0, 4815, 3555);
    });
    ui::PictureBox& picPropBtns =
        add<ui::PictureBox>(fraMain(1), "picPropBtns", [](ui::PictureBox& c) { c.Move(4935, 0, 1080, 3555); });
    ui::CommandButton& cmdFromTable = add<ui::CommandButton>(picPropBtns, "cmdFromTable", [](ui::CommandButton& c) {
        c.Caption("Copy from &table");
        c.Move(0, 0, 1080, 495);
    });
    ui::CommandButton& cmdNewProp = add<ui::CommandButton>(picPropBtns, "cmdNewProp", [](ui::CommandButton& c) {
        c.Caption("&New");
        c.Move(0, 600, 1080, 375);
    });
    ui::CommandButton& cmdEditProp = add<ui::CommandButton>(picPropBtns, "cmdEditProp", [](ui::CommandButton& c) {
        c.Caption("Chan&ge");
        c.Move(0, 1080, 1080, 375);
    });
    ui::CommandButton& cmdDelProp = add<ui::CommandButton>(picPropBtns, "cmdDelProp", [](ui::CommandButton& c) {
        c.Caption("&Delete");
        c.Move(0, 1560, 1080, 375);
    });
    // Page 2: the methods.
    ui::ListView& lvMethods = add<ui::ListView>(fraMain(2), "lvMethods", [](ui::ListView& c) {
        c.View(ui::lvwReport);
        c.FullRowSelect(true);
        c.HideSelection(false);
        c.LabelEdit(ui::lvwManual);
        c.Move(0, 0, 4815, 3555);
    });
    ui::PictureBox& picMethodBtns =
        add<ui::PictureBox>(fraMain(2), "picMethodBtns", [](ui::PictureBox& c) { c.Move(4935, 0, 1080, 3555); });
    ui::CommandButton& cmdNewMethod = add<ui::CommandButton>(picMethodBtns, "cmdNewMethod", [](ui::CommandButton& c) {
        c.Caption("&New");
        c.Move(0, 0, 1080, 375);
    });
    ui::CommandButton& cmdEditMethod = add<ui::CommandButton>(picMethodBtns, "cmdEditMethod", [](ui::CommandButton& c) {
        c.Caption("Chan&ge");
        c.Move(0, 480, 1080, 375);
    });
    ui::CommandButton& cmdDelMethod = add<ui::CommandButton>(picMethodBtns, "cmdDelMethod", [](ui::CommandButton& c) {
        c.Caption("&Delete");
        c.Move(0, 960, 1080, 375);
    });
    // On every page.
    ui::CommandButton& cmdCreate = add<ui::CommandButton>("cmdCreate", [](ui::CommandButton& c) {
        c.Caption("OK");
        c.Default(true);
        c.Move(2760, 4320, 1095, 375);
    });
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", [](ui::CommandButton& c) {
        c.Caption("Cancel");
        c.Cancel(true);
        c.Move(3960, 4320, 1095, 375);
    });
    ui::CommandButton& cmdHelp = add<ui::CommandButton>("cmdHelp", [](ui::CommandButton& c) {
        c.Caption("Help");
        c.Move(5160, 4320, 1095, 375);
    });

    // Event handlers (public: the table copy and tests reach them too).
    void TabMain_Click();
    void txtClassName_Change();
    void txtColClassName_Change();
    void txtDescription_Change();
    void chkMakeColClass_Click();
    void cmdFromTable_Click();
    void cmdNewProp_Click();
    void cmdEditProp_Click();
    void cmdDelProp_Click();
    void cmdNewMethod_Click();
    void cmdEditMethod_Click();
    void cmdDelMethod_Click();
    void lvProperties_DblClick();
    void lvMethods_DblClick();
    void cmdCreate_Click();
    void cmdCancel_Click();

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void lvSetUp();
    void markChanged() { m_isChanged = true; }
    // The New / Change / Delete work shared by the two lists.
    void propertyBuilderOpen(bool owned);
    void methodBuilderOpen();
    bool memberDelete(ui::ListView& list, bool properties);
    // Checks one name as OK does: 0 go on, 1 stop (focus to box), 2 closed.
    // The used-name check also searches lists. A name the user chose to keep
    // is then checked as the editor checks a module's name (alsoTaken: names
    // of modules about to be added); a refusal is said and stops.
    int nameCheck(ui::TextBox& box, const std::vector<NameList>& lists = {},
                  const std::vector<std::string>& alsoTaken = {});
    // Stops with the focus in the box (bringing its page forward).
    void nameBoxFocus(ui::TextBox& box);

    std::shared_ptr<clsClass> m_class;
    std::shared_ptr<clsProperty> m_selectedProperty;
    std::shared_ptr<clsProcedure> m_selectedMethod;
    std::shared_ptr<clsHtmlHelpForForm> m_help;
    frmClassFromTable::TableCopy m_table;
    bool m_itemHit = false;
    bool m_clickOnItem = false;
    bool m_isChanged = false;
    bool m_isCreated = false;
};

}  // namespace quorvix
