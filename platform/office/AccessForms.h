#pragma once
// Access's forms, reports, macros, modules and data access pages: each kept as
// the text Application.SaveAsText writes (AccessText.h), listed in
// CurrentProject.AllForms / AllReports / AllMacros / AllModules /
// AllDataAccessPages, and, for forms and reports, opened into an
// AccessDocument whose controls are read from that text.
//
// A document's Controls hold every control of every section, the pages of a
// tab control and the controls on them, an option group's controls and the
// controls' attached labels included, 0-based, in the order of the text (the
// control types' default blocks and a layout's empty cells are no controls). A subform control's Form (or Report) is
// the form it shows, opened with it. Edits in design view (CreateControl, DeleteControl, a control's properties, a tab
// control's Pages) change the document; saving it (DoCmd.Close with acSaveYes) writes its text back to the entry.
//
// A control's attached label (a label made by CreateControl with the control
// as its parent) is one of the form's Controls and the only member of the
// control's own Controls; the text form nests it in the control's block.
//
// The module behind a form or report (the code after CodeBehindForm) is its
// form module: HasModule and moduleCode() give it.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/office/AccessText.h"
#include "platform/vb/Object.h"

namespace office {

// AcObjectType.
enum class AccessObjectType { Table = 0, Query = 1, Form = 2, Report = 3, Macro = 4, Module = 5, DataAccessPage = 6 };

// AcControlType numbers and the kinds the text form names them by.
int controlTypeOfKind(const std::string& kind);
std::string kindOfControlType(int controlType);  // "" for a number Access does not know

class AccessDocument;
class AccessControls;
class AccessPages;

class AccessControl : public vb::Object {
public:
    AccessControl(TextBlock block, int section);
    std::string TypeName() const override;
    std::string Name() const { return m_block.text("Name"); }
    // Access's naming rules (at most 64 characters, none of . ! ` [ ] nor a
    // control character, no leading blank): 2123 for a name that breaks
    // them; 2104 for one another control of the form has.
    void Name(const std::string& name);
    int ControlType() const { return controlTypeOfKind(m_block.kind); }
    int Section() const { return m_section; }
    // Twips.
    long Left() const { return number("Left"); }
    long Top() const { return number("Top"); }
    long Width() const { return number("Width"); }
    long Height() const { return number("Height"); }
    void Left(long v) { setNumber("Left", v); }
    void Top(long v) { setNumber("Top", v); }
    void Width(long v) { setNumber("Width", v); }
    void Height(long v) { setNumber("Height", v); }
    std::string Caption() const { return m_block.text("Caption"); }
    void Caption(const std::string& text) { m_block.setText("Caption", text); }
    bool Visible() const;
    void Visible(bool v);
    long BackStyle() const;
    void BackStyle(long v) { setNumber("BackStyle", v); }
    long BackColor() const;
    void BackColor(long v) { setNumber("BackColor", v); }
    bool InSelection() const { return m_inSelection; }
    void InSelection(bool v) { m_inSelection = v; }
    // A subform control's form or report (Nothing for other controls and
    // when it shows none); 2455 on a control of another kind.
    std::shared_ptr<AccessDocument> Form() const;
    std::shared_ptr<AccessDocument> Report() const;
    std::string SourceObject() const { return m_block.text("SourceObject"); }
    // A tab control's pages (438 on another kind).
    std::shared_ptr<AccessPages> Pages() const;
    // A page's or an option group's controls, or a control's attached label
    // (438 on a control that has none of these).
    std::shared_ptr<AccessControls> Controls() const;
    // A page's tab control's name ("" for other controls).
    const std::string& ControlName() const { return m_parentName; }

    // ---- ours -----------------------------------------------------------------
    TextBlock& block() { return m_block; }
    const TextBlock& block() const { return m_block; }
    void setParentName(std::string name) { m_parentName = std::move(name); }
    void setSubform(std::shared_ptr<AccessDocument> form) { m_subform = std::move(form); }
    void setPages(std::shared_ptr<AccessPages> pages) { m_pages = std::move(pages); }
    void setPageControls(std::shared_ptr<AccessControls> controls) { m_pageControls = std::move(controls); }
    bool hasControls() const { return m_pageControls != nullptr; }
    // The form the control is on (for the name checks).
    void setOwner(std::weak_ptr<AccessDocument> owner) { m_owner = std::move(owner); }
    // The block of the document's text it was read from (nullptr for a new one).
    const TextBlock* source() const { return m_source; }
    void setSource(const TextBlock* block) { m_source = block; }

private:
    void bindMembers();  // the late-bound members (AccessMembers.cpp)
    long number(const char* name) const;
    void setNumber(const char* name, long v) { m_block.set(name, std::to_string(v)); }
    TextBlock m_block;  // the control's properties (its own blocks are rebuilt on save)
    int m_section;
    bool m_inSelection = false;
    std::string m_parentName;
    std::shared_ptr<AccessDocument> m_subform;
    std::shared_ptr<AccessPages> m_pages;
    std::shared_ptr<AccessControls> m_pageControls;
    std::weak_ptr<AccessDocument> m_owner;
    const TextBlock* m_source = nullptr;
};

class AccessControls : public vb::Object {
public:
    AccessControls() { bindMembers(); }
    std::string TypeName() const override { return "Controls"; }
    long Count() const { return static_cast<long>(m_items.size()); }
    // 0-based; 2456 outside the list.
    std::shared_ptr<AccessControl> Item(long index) const;
    // By name without regard to case; 2465 for a name the form lacks.
    std::shared_ptr<AccessControl> Item(const std::string& name) const;
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // ---- ours -----------------------------------------------------------------
    void add(const std::string& name);
    void add(std::shared_ptr<AccessControl> control) { m_items.push_back(std::move(control)); }
    void remove(const std::shared_ptr<AccessControl>& control);
    std::shared_ptr<AccessControl> find(const std::string& name) const;

private:
    void bindMembers();  // the late-bound members (AccessMembers.cpp)
    std::vector<std::shared_ptr<AccessControl>> m_items;
};

// A tab control's pages: 0-based; Add() makes "PageN" with the next free number.
class AccessPages : public vb::Object {
public:
    explicit AccessPages(std::string tabName) : m_tabName(std::move(tabName)) { bindMembers(); }
    std::string TypeName() const override { return "Pages"; }
    long Count() const { return static_cast<long>(m_items.size()); }
    // 2456 outside the list (0-based).
    std::shared_ptr<AccessControl> Item(long index) const;
    std::shared_ptr<AccessControl> Add();
    // Removes the page and the controls on it; 2456 outside the list.
    void Remove(long index);

    // ---- ours -----------------------------------------------------------------
    void add(std::shared_ptr<AccessControl> page) { m_items.push_back(std::move(page)); }
    void setOwner(std::weak_ptr<AccessDocument> owner) { m_owner = std::move(owner); }
    // The tab control was renamed: Add() finds it under its new name.
    void setTabName(std::string tabName) { m_tabName = std::move(tabName); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    void bindMembers();  // the late-bound members (AccessMembers.cpp)
    std::shared_ptr<AccessDocument> owner() const;
    std::weak_ptr<AccessDocument> m_owner;  // the document owns the tab control that owns this
    std::string m_tabName;
    std::vector<std::shared_ptr<AccessControl>> m_items;
};

// The text of a new form or report: its detail section, without controls,
// in the root's list of sections as Access writes it.
AccessText newDocumentText(const std::string& kind);

// An open form or report (TypeName "Form_Orders", "Report_Sales" as Access gives it).
class AccessDocument : public vb::Object {
public:
    // Reads the controls of the text. openSubform gives the document a
    // subform control shows (nullptr when there is none).
    using SubformOpener = std::function<std::shared_ptr<AccessDocument>(const std::string& sourceObject)>;
    AccessDocument(std::string kind, std::string name, AccessText text, const SubformOpener& openSubform = {});
    std::string TypeName() const override { return m_kind + "_" + m_name; }
    const std::string& Name() const { return m_name; }
    // The form's own Caption (its Properties("Caption")); "" when it has none.
    std::string Caption() const { return m_text.root.text("Caption"); }
    void Caption(const std::string& text);
    const std::shared_ptr<AccessControls>& Controls() const { return m_controls; }
    bool Visible() const { return m_visible; }
    void Visible(bool v) { m_visible = v; }
    // AcCurrentView: 0 design, 1 form view.
    int CurrentView() const { return m_view; }
    // Whether the form or report has a module behind it.
    bool HasModule() const { return !m_text.codeKeyword.empty(); }

    // ---- ours -----------------------------------------------------------------
    // The code of its module (moduleCodeOf): "" when it has none.
    std::string moduleCode() const { return moduleCodeOf(m_text); }
    // The module's code saved from the editor (setModuleCode): the design,
    // saved later, carries it.
    void replaceModuleCode(std::string_view code) { setModuleCode(m_text, code); }

    const std::string& kind() const { return m_kind; }
    void setName(std::string name) { m_name = std::move(name); }
    void setView(int view) { m_view = view; }
    // Design view: a new control of the type (section 0 detail ...), on the
    // page or tab control named parent when given; 2147 outside design view.
    // A label whose parent is another kind of control becomes that control's
    // attached label; a label's column name is its caption.
    std::shared_ptr<AccessControl> createControl(int controlType, int section, const std::string& parent,
                                                 const std::string& columnName, long left, long top, long width,
                                                 long height);
    // 2465 for a name the form lacks; 2147 outside design view.
    void deleteControl(const std::string& name);
    // A new page of the tab control (its own name "PageN" free in the form).
    std::shared_ptr<AccessControl> addPage(const std::string& tabName);
    void removePage(const std::shared_ptr<AccessControl>& page);
    // Lets the tab controls' Pages reach the document (after it is made).
    void bindPages();
    // The text of the document as it now is.
    AccessText text() const;
    bool dirty() const { return m_dirty; }

private:
    void bindMembers();  // the late-bound members (AccessMembers.cpp)
    void readControls(const TextBlock& list, int section, const std::string& parentName,
                      const std::shared_ptr<AccessControls>& pageControls, const SubformOpener& openSubform);
    std::string freeName(const std::string& stem) const;
    void requireDesignView() const;
    // A list of controls of the text as it now is: read is the list as read
    // (nullptr when there was none), members the controls it now holds.
    TextBlock listOf(const TextBlock* read, const std::vector<std::shared_ptr<AccessControl>>& members) const;
    TextBlock blockOf(const std::shared_ptr<AccessControl>& control) const;
    std::string m_kind, m_name;
    // As read, never changed but for the root's own properties: the controls
    // point into it (AccessControl::source), and text() makes the lists of
    // controls again from the objects.
    AccessText m_text;
    std::set<const TextBlock*> m_readBlocks;  // the blocks of m_text read as controls
    std::shared_ptr<AccessControls> m_controls = std::make_shared<AccessControls>();
    bool m_visible = true;
    int m_view = 1;
    bool m_dirty = false;
};

// An entry of AllForms, AllReports, AllMacros, AllModules or AllDataAccessPages.
class AccessObject : public vb::Object {
public:
    AccessObject(std::string name, std::string text) : m_name(std::move(name)), m_text(std::move(text)) {
        bindMembers();
    }
    std::string TypeName() const override { return "AccessObject"; }
    const std::string& Name() const { return m_name; }
    bool IsLoaded() const { return m_open != nullptr; }
    // The text SaveAsText writes for it (UTF-8).
    const std::string& text() const { return m_text; }
    // A form's or report's module behind it, without opening it (false and
    // "" for a text that does not read).
    bool hasModule() const;
    std::string moduleCode() const;

private:
    void bindMembers();  // the late-bound members (AccessMembers.cpp)
    friend class AccessObjects;
    std::string m_name;
    std::string m_text;
    std::shared_ptr<AccessDocument> m_open;
};

// AllForms, AllReports ... together with the open ones (Forms or Reports).
class AccessObjects : public vb::Object {
public:
    explicit AccessObjects(std::string kind) : m_kind(std::move(kind)) { bindMembers(); }
    std::string TypeName() const override { return "AllObjects"; }
    long Count() const { return static_cast<long>(m_items.size()); }
    // By name without regard to case; 2467 for a name the database lacks.
    std::shared_ptr<AccessObject> Item(const std::string& name) const;
    // 0-based; 2456 outside the list.
    std::shared_ptr<AccessObject> Item(long index) const;
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    // The open one of that name: 2450 (forms) or 2451 (reports) when it is not open.
    std::shared_ptr<AccessDocument> open(const std::string& name) const;
    // The open ones, in the order they were opened.
    std::vector<std::shared_ptr<AccessDocument>> openDocuments() const;

    // ---- ours: the database's contents -----------------------------------------
    const std::string& kind() const { return m_kind; }
    // A form or report with a detail section holding text boxes of those names.
    void add(const std::string& name, std::vector<std::string> controlNames);
    // An entry with its text; one of that name already there gets the new text.
    void put(const std::string& name, std::string text);
    // Opens (loads) the form or report; nothing when it is open or missing.
    // 2128 when its text does not read.
    void load(const std::string& name, int view = 1, bool visible = true);
    void close(const std::string& name);
    void remove(const std::string& name);
    // Closes and forgets every entry (the database was closed).
    void clear() {
        m_items.clear();
        m_openOrder.clear();
    }
    void rename(const std::string& oldName, const std::string& newName);
    std::shared_ptr<AccessObject> find(const std::string& name) const;
    // Makes a document of the text, opening the subforms its controls show.
    std::shared_ptr<AccessDocument> makeDocument(const std::string& name, const std::string& text,
                                                 std::size_t depth = 0) const;
    // Where subform controls find their forms (the project's AllForms / AllReports).
    void setSources(std::weak_ptr<const AccessObjects> forms, std::weak_ptr<const AccessObjects> reports) {
        m_forms = std::move(forms);
        m_reports = std::move(reports);
    }

private:
    void bindMembers();  // the late-bound members (AccessMembers.cpp)
    std::string m_kind;
    std::vector<std::shared_ptr<AccessObject>> m_items;
    std::vector<std::shared_ptr<AccessObject>> m_openOrder;
    std::weak_ptr<const AccessObjects> m_forms, m_reports;
};

}  // namespace office
