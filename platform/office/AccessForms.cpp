#include "platform/office/AccessForms.h"

#include <algorithm>
#include <cstdlib>

#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"

namespace office {

namespace {

struct ControlKind {
    const char* kind;      // as the text form names it
    int type;              // AcControlType
    const char* typeName;  // VB's TypeName of the control
    const char* stem;      // what Access names a new one ("Text" + number)
};

constexpr ControlKind kKinds[] = {
    {"Label", 100, "Label", "Label"},
    {"Rectangle", 101, "Rectangle", "Box"},
    {"Line", 102, "Line", "Line"},
    {"Image", 103, "Image", "Image"},
    {"CommandButton", 104, "CommandButton", "Command"},
    {"OptionButton", 105, "OptionButton", "Option"},
    {"CheckBox", 106, "CheckBox", "Check"},
    {"OptionGroup", 107, "OptionGroup", "Frame"},
    {"BoundObjectFrame", 108, "BoundObjectFrame", "OLEBound"},
    {"TextBox", 109, "TextBox", "Text"},
    {"ListBox", 110, "ListBox", "List"},
    {"ComboBox", 111, "ComboBox", "Combo"},
    {"Subform", 112, "SubForm", "Child"},
    {"Subreport", 112, "SubReport", "Child"},
    {"UnboundObjectFrame", 114, "ObjectFrame", "OLEUnbound"},
    {"PageBreak", 118, "PageBreak", "PageBreak"},
    {"CustomControl", 119, "CustomControl", "ActiveXCtl"},
    {"ToggleButton", 122, "ToggleButton", "Toggle"},
    {"Tab", 123, "TabControl", "TabCtl"},
    {"Page", 124, "Page", "Page"},
};

const ControlKind* kindEntry(const std::string& kind) {
    for (const auto& k : kKinds)
        if (vb::textEquals(k.kind, kind)) return &k;
    return nullptr;
}

bool isSectionKind(const std::string& k) {
    return k == "Section" || k == "FormHeader" || k == "FormFooter" || k == "PageHeader" || k == "PageFooter" ||
           k == "BreakHeader" || k == "BreakFooter";
}

// The block whose blocks are the sections. Access writes them inside the
// root's unnamed Begin list, after one block of defaults for each control
// type ("Begin Label" without a Name: not a control) and a report's
// BreakLevel blocks; a text with its sections right under the root (as
// earlier versions of this program wrote a new form) reads too.
template <class Block>
Block& sectionHolder(Block& root) {
    for (auto& child : root.blocks)
        if (child.kind.empty() && std::any_of(child.blocks.begin(), child.blocks.end(),
                                              [](const TextBlock& b) { return isSectionKind(b.kind); }))
            return child;
    return root;
}

// The section number of each block of the section holder; -1 for other
// blocks. Detail 0, header 1, footer 2, page header 3, page footer 4, then a
// report's group sections in their order.
std::vector<int> sectionNumbers(const TextBlock& holder) {
    std::vector<int> out;
    int next = 5;
    for (const auto& block : holder.blocks) {
        const std::string& k = block.kind;
        if (k == "Section")
            out.push_back(0);
        else if (k == "FormHeader")
            out.push_back(1);
        else if (k == "FormFooter")
            out.push_back(2);
        else if (k == "PageHeader")
            out.push_back(3);
        else if (k == "PageFooter")
            out.push_back(4);
        else if (k == "BreakHeader" || k == "BreakFooter")
            out.push_back(next++);
        else
            out.push_back(-1);
    }
    return out;
}

// A block of a control list that is no control: a layout's empty cell, a
// list inside a list.
bool isControlBlock(const TextBlock& block) {
    return !block.kind.empty() && block.kind != "EmptyCell";
}

// A control's block less its own lists (the controls it holds, its attached
// label): those are made again from the objects when the text is written.
TextBlock ownBlock(const TextBlock& block) {
    TextBlock own = block;
    own.blocks.erase(
        std::remove_if(own.blocks.begin(), own.blocks.end(), [](const TextBlock& b) { return b.kind.empty(); }),
        own.blocks.end());
    return own;
}

// The bare Begin list of a block (its controls), or nullptr.
const TextBlock* controlList(const TextBlock& block) {
    for (const auto& child : block.blocks)
        if (child.kind.empty()) return &child;
    return nullptr;
}

[[noreturn]] void raiseNoControl(const std::string& name) {
    throw vb::Error(2465, "Microsoft Access can't find the field '" + name + "' referred to in your expression.");
}

[[noreturn]] void raiseBadIndex() {
    throw vb::Error(2456, "The number you used to refer to the control is invalid.");
}

void eraseFrom(std::vector<std::shared_ptr<AccessControl>>& list, const std::shared_ptr<AccessControl>& control) {
    list.erase(std::remove(list.begin(), list.end(), control), list.end());
}

}  // namespace

int controlTypeOfKind(const std::string& kind) {
    const auto* k = kindEntry(kind);
    return k ? k->type : 119;
}

std::string kindOfControlType(int controlType) {
    for (const auto& k : kKinds)
        if (k.type == controlType) return k.kind;
    return {};
}

// ---- AccessControl ---------------------------------------------------------------

AccessControl::AccessControl(TextBlock block, int section) : m_block(std::move(block)), m_section(section) {
    bindMembers();
}

std::string AccessControl::TypeName() const {
    const auto* k = kindEntry(m_block.kind);
    return k ? k->typeName : "CustomControl";
}

long AccessControl::number(const char* name) const {
    const auto* p = m_block.find(name);
    return p ? std::strtol(p->value.c_str(), nullptr, 10) : 0;
}

void AccessControl::Name(const std::string& name) {
    bool legal = !name.empty() && name.size() <= 64 && name.front() != ' ';
    for (const unsigned char c : name)
        if (c < 32 || c == '.' || c == '!' || c == '`' || c == '[' || c == ']') legal = false;
    if (!legal) throw vb::Error(2123, "The name '" + name + "' doesn't follow Microsoft Access object-naming rules.");
    if (const auto owner = m_owner.lock())
        if (const auto other = owner->Controls()->find(name); other && other.get() != this)
            throw vb::Error(2104, "You entered the control name '" + name + "', which is already in use.");
    m_block.setText("Name", name);
    // What the control holds knows it by name (a tab control's pages, a
    // page's or a group's controls, an attached label): they follow the new
    // one, as Access's own do.
    if (m_pages) {
        m_pages->setTabName(name);
        for (const auto& page : *m_pages) page->setParentName(name);
    }
    if (m_pageControls)
        for (const auto& child : *m_pageControls) child->setParentName(name);
}

bool AccessControl::Visible() const {
    // The text form writes a property only where it differs from the
    // default, and Visible's default is True.
    const auto* p = m_block.find("Visible");
    if (!p) return true;
    const std::string value = m_block.text("Visible");
    return !(value == "NotDefault" || value == "0");
}

void AccessControl::Visible(bool v) {
    auto& props = m_block.properties;
    props.erase(std::remove_if(props.begin(), props.end(),
                               [](const TextProperty& p) { return vb::textEquals(p.name, "Visible"); }),
                props.end());
    if (!v) m_block.set("Visible", " NotDefault");
}

long AccessControl::BackStyle() const {
    // Labels are transparent unless set otherwise; other controls normal.
    if (!m_block.find("BackStyle")) return m_block.kind == "Label" ? 0 : 1;
    return number("BackStyle");
}

long AccessControl::BackColor() const {
    return m_block.find("BackColor") ? number("BackColor") : 16777215;
}

std::shared_ptr<AccessDocument> AccessControl::Form() const {
    if (ControlType() != 112)
        throw vb::Error(2455, "You entered an expression that has an invalid reference to the property Form/Report.");
    return m_subform;
}

std::shared_ptr<AccessDocument> AccessControl::Report() const {
    return Form();
}

std::shared_ptr<AccessPages> AccessControl::Pages() const {
    if (!m_pages) throw vb::Error(438);
    return m_pages;
}

std::shared_ptr<AccessControls> AccessControl::Controls() const {
    if (!m_pageControls) throw vb::Error(438);
    return m_pageControls;
}

// ---- AccessControls --------------------------------------------------------------

std::shared_ptr<AccessControl> AccessControls::Item(long index) const {
    if (index < 0 || index >= Count()) raiseBadIndex();
    return m_items[static_cast<std::size_t>(index)];
}

std::shared_ptr<AccessControl> AccessControls::find(const std::string& name) const {
    for (const auto& c : m_items)
        if (vb::textEquals(c->Name(), name)) return c;
    return nullptr;
}

std::shared_ptr<AccessControl> AccessControls::Item(const std::string& name) const {
    auto control = find(name);
    if (!control) raiseNoControl(name);
    return control;
}

void AccessControls::add(const std::string& name) {
    TextBlock block{"TextBox"};
    block.setText("Name", name);
    add(std::make_shared<AccessControl>(std::move(block), 0));
}

void AccessControls::remove(const std::shared_ptr<AccessControl>& control) {
    eraseFrom(m_items, control);
}

// ---- AccessPages -----------------------------------------------------------------

std::shared_ptr<AccessControl> AccessPages::Item(long index) const {
    if (index < 0 || index >= Count()) raiseBadIndex();
    return m_items[static_cast<std::size_t>(index)];
}

std::shared_ptr<AccessDocument> AccessPages::owner() const {
    auto owner = m_owner.lock();
    if (!owner)
        throw vb::Error(2467, "The expression you entered refers to an object that is closed or doesn't exist.");
    return owner;
}

std::shared_ptr<AccessControl> AccessPages::Add() {
    return owner()->addPage(m_tabName);
}

void AccessPages::Remove(long index) {
    auto page = Item(index);
    owner()->removePage(page);
    eraseFrom(m_items, page);
}

// ---- AccessDocument --------------------------------------------------------------

AccessDocument::AccessDocument(std::string kind, std::string name, AccessText text, const SubformOpener& openSubform)
    : m_kind(std::move(kind)), m_name(std::move(name)), m_text(std::move(text)) {
    bindMembers();
    const auto& holder = sectionHolder(m_text.root);
    const auto sections = sectionNumbers(holder);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (sections[i] < 0) continue;
        if (const auto* list = controlList(holder.blocks[i]))
            readControls(*list, sections[i], "", nullptr, openSubform);
    }
}

void AccessDocument::readControls(const TextBlock& list, int section, const std::string& parentName,
                                  const std::shared_ptr<AccessControls>& pageControls,
                                  const SubformOpener& openSubform) {
    for (const auto& child : list.blocks) {
        if (!isControlBlock(child)) continue;  // kept as it is in the text
        auto control = std::make_shared<AccessControl>(ownBlock(child), section);
        control->setSource(&child);
        m_readBlocks.insert(&child);
        control->setParentName(parentName);
        m_controls->add(control);
        if (pageControls) pageControls->add(control);
        const auto* inner = controlList(child);
        if (child.kind == "Tab") {
            auto pages = std::make_shared<AccessPages>(control->Name());
            control->setPages(pages);
            if (inner)
                for (const auto& pageBlock : inner->blocks) {
                    if (pageBlock.kind != "Page") continue;
                    auto page = std::make_shared<AccessControl>(ownBlock(pageBlock), section);
                    page->setSource(&pageBlock);
                    m_readBlocks.insert(&pageBlock);
                    page->setParentName(control->Name());
                    auto onPage = std::make_shared<AccessControls>();
                    page->setPageControls(onPage);
                    m_controls->add(page);
                    pages->add(page);
                    if (const auto* pageList = controlList(pageBlock))
                        readControls(*pageList, section, page->Name(), onPage, openSubform);
                }
        } else if (child.kind == "OptionGroup" || child.kind == "Page" || inner) {
            auto inGroup = std::make_shared<AccessControls>();
            control->setPageControls(inGroup);
            if (inner) readControls(*inner, section, control->Name(), inGroup, openSubform);
        }
        if (control->ControlType() == 112 && openSubform) control->setSubform(openSubform(control->SourceObject()));
    }
}

std::string AccessDocument::freeName(const std::string& stem) const {
    for (long n = m_controls->Count();; ++n) {
        const std::string name = stem + std::to_string(n);
        if (!m_controls->find(name)) return name;
    }
}

void AccessDocument::requireDesignView() const {
    if (m_view != 0) throw vb::Error(2147, "You must be in Design view to create or delete controls.");
}

std::shared_ptr<AccessControl> AccessDocument::createControl(int controlType, int section, const std::string& parent,
                                                             const std::string& columnName, long left, long top,
                                                             long width, long height) {
    requireDesignView();
    const std::string kind = kindOfControlType(controlType);
    if (kind.empty() || kind == "Page") throw vb::Error(5);
    const auto sections = sectionNumbers(sectionHolder(m_text.root));
    if (std::find(sections.begin(), sections.end(), section) == sections.end())
        throw vb::Error(2462, "The section number you entered is invalid.");
    std::shared_ptr<AccessControl> container;
    if (!parent.empty()) {
        container = m_controls->find(parent);
        if (!container) raiseNoControl(parent);
        if (container->ControlType() == 123 && container->Pages()->Count() > 0)
            container = container->Pages()->Item(0L);
        const bool holdsControls = container->ControlType() == 124 || container->ControlType() == 107;
        // A label for another control is its attached label; a control has one at most.
        const bool attaches = !holdsControls && kind == "Label" && container->ControlType() != 100 &&
                              container->ControlType() != 123 &&
                              (!container->hasControls() || container->Controls()->Count() == 0);
        if (!holdsControls && !attaches) throw vb::Error(5);
        if (attaches && !container->hasControls()) container->setPageControls(std::make_shared<AccessControls>());
    }
    TextBlock block{kind};
    block.setText("Name", freeName(kindEntry(kind)->stem));
    if (!columnName.empty()) block.setText(kind == "Label" ? "Caption" : "ControlSource", columnName);
    auto control = std::make_shared<AccessControl>(std::move(block), section);
    control->setOwner(std::static_pointer_cast<AccessDocument>(shared_from_this()));
    // -1 (or left out): Access's place and size for a new control.
    control->Left(left >= 0 ? left : 0);
    control->Top(top >= 0 ? top : 0);
    control->Width(width >= 0 ? width : 1701);
    control->Height(height >= 0 ? height : 315);
    m_controls->add(control);
    if (container) {
        control->setParentName(container->Name());
        container->Controls()->add(control);
    }
    if (kind == "Tab") {
        auto pages = std::make_shared<AccessPages>(control->Name());
        pages->setOwner(std::static_pointer_cast<AccessDocument>(shared_from_this()));
        control->setPages(pages);
        // A new tab control has two pages.
        addPage(control->Name());
        addPage(control->Name());
    } else if (kind == "OptionGroup") {
        control->setPageControls(std::make_shared<AccessControls>());
    }
    m_dirty = true;
    return control;
}

void AccessDocument::bindPages() {
    const auto self = std::static_pointer_cast<AccessDocument>(shared_from_this());
    for (const auto& control : *m_controls) {
        control->setOwner(self);
        if (control->ControlType() == 123) control->Pages()->setOwner(self);
    }
}

void AccessDocument::Caption(const std::string& text) {
    m_text.root.setText("Caption", text);
    m_dirty = true;
}

std::shared_ptr<AccessControl> AccessDocument::addPage(const std::string& tabName) {
    requireDesignView();
    auto tab = m_controls->Item(tabName);
    TextBlock block{"Page"};
    const std::string name = freeName("Page");
    block.setText("Name", name);
    auto page = std::make_shared<AccessControl>(std::move(block), tab->Section());
    page->setOwner(std::static_pointer_cast<AccessDocument>(shared_from_this()));
    page->Left(tab->Left() + 60);
    page->Top(tab->Top() + 360);
    page->Width(std::max(0L, tab->Width() - 120));
    page->Height(std::max(0L, tab->Height() - 420));
    page->setParentName(tab->Name());
    page->setPageControls(std::make_shared<AccessControls>());
    m_controls->add(page);
    tab->Pages()->add(page);
    m_dirty = true;
    return page;
}

void AccessDocument::removePage(const std::shared_ptr<AccessControl>& page) {
    requireDesignView();
    const auto onPage = page->Controls();
    std::vector<std::shared_ptr<AccessControl>> gone(onPage->begin(), onPage->end());
    for (const auto& c : gone) deleteControl(c->Name());
    m_controls->remove(page);
    m_dirty = true;
}

void AccessDocument::deleteControl(const std::string& name) {
    requireDesignView();
    auto control = m_controls->find(name);
    if (!control) raiseNoControl(name);
    if (control->ControlType() == 123) {
        auto pages = control->Pages();
        while (pages->Count() > 0) pages->Remove(0);
    } else if (control->ControlType() == 124) {
        // A page goes through its tab control's Pages.
        auto tab = m_controls->find(control->ControlName());
        if (tab) {
            for (long i = 0; i < tab->Pages()->Count(); ++i)
                if (tab->Pages()->Item(i) == control) {
                    tab->Pages()->Remove(i);
                    return;
                }
        }
    } else if (control->hasControls()) {
        // An option group's controls, or a control's attached label, go with it.
        const auto inside = control->Controls();
        std::vector<std::shared_ptr<AccessControl>> gone(inside->begin(), inside->end());
        for (const auto& c : gone) deleteControl(c->Name());
    }
    if (!control->ControlName().empty())
        if (auto container = m_controls->find(control->ControlName()); container && container->ControlType() != 123)
            container->Controls()->remove(control);
    m_controls->remove(control);
    m_dirty = true;
}

TextBlock AccessDocument::listOf(const TextBlock* read,
                                 const std::vector<std::shared_ptr<AccessControl>>& members) const {
    TextBlock list;
    std::vector<bool> written(members.size());
    if (read) {
        list = *read;
        list.blocks.clear();
        for (const auto& child : read->blocks) {
            const auto at = std::find_if(members.begin(), members.end(),
                                         [&](const auto& control) { return control->source() == &child; });
            if (at != members.end()) {
                list.blocks.push_back(blockOf(*at));
                written[static_cast<std::size_t>(at - members.begin())] = true;
            } else if (!m_readBlocks.count(&child)) {
                list.blocks.push_back(child);  // no control: an empty cell ... as it was
            }                                  // else a control deleted since
        }
    }
    for (std::size_t i = 0; i < members.size(); ++i)
        if (!written[i]) list.blocks.push_back(blockOf(members[i]));
    return list;
}

TextBlock AccessDocument::blockOf(const std::shared_ptr<AccessControl>& control) const {
    TextBlock block = control->block();
    std::vector<std::shared_ptr<AccessControl>> children;
    if (control->ControlType() == 123)
        children.assign(control->Pages()->begin(), control->Pages()->end());
    else if (control->hasControls())
        children.assign(control->Controls()->begin(), control->Controls()->end());
    const TextBlock* read = control->source() ? controlList(*control->source()) : nullptr;
    TextBlock list = listOf(read, children);
    if (!list.blocks.empty() || (read && read->blocks.empty())) block.blocks.push_back(std::move(list));
    return block;
}

AccessText AccessDocument::text() const {
    AccessText out = m_text;
    // Each section's list of controls made again from the objects: their
    // blocks as they now are (pages, a page's or a group's controls, an
    // attached label), in the order read, new ones last; what is no control
    // stays where it was.
    const auto& readHolder = sectionHolder(m_text.root);
    auto& holder = sectionHolder(out.root);
    const auto sections = sectionNumbers(readHolder);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (sections[i] < 0) continue;
        std::vector<std::shared_ptr<AccessControl>> members;
        for (const auto& control : *m_controls)
            if (control->Section() == sections[i] && control->ControlName().empty()) members.push_back(control);
        const TextBlock* read = controlList(readHolder.blocks[i]);
        TextBlock list = listOf(read, members);
        const bool keep = !list.blocks.empty() || (read && read->blocks.empty());
        auto& blocks = holder.blocks[i].blocks;
        const auto at = std::find_if(blocks.begin(), blocks.end(), [](const TextBlock& b) { return b.kind.empty(); });
        if (at != blocks.end()) {
            if (keep)
                *at = std::move(list);
            else
                blocks.erase(at);
        } else if (keep) {
            blocks.push_back(std::move(list));
        }
    }
    return out;
}

// ---- AccessObject ---------------------------------------------------------------

bool AccessObject::hasModule() const {
    try {
        return !parseAccessText(m_text).codeKeyword.empty();
    } catch (const vb::Error&) {
        return false;
    }
}

std::string AccessObject::moduleCode() const {
    try {
        return moduleCodeOf(parseAccessText(m_text));
    } catch (const vb::Error&) {
        return {};
    }
}

// ---- AccessObjects ---------------------------------------------------------------

std::shared_ptr<AccessObject> AccessObjects::find(const std::string& name) const {
    for (const auto& item : m_items)
        if (vb::textEquals(item->Name(), name)) return item;
    return nullptr;
}

std::shared_ptr<AccessObject> AccessObjects::Item(const std::string& name) const {
    auto item = find(name);
    if (!item) throw vb::Error(2467, "The expression you entered refers to an object that is closed or doesn't exist.");
    return item;
}

std::shared_ptr<AccessObject> AccessObjects::Item(long index) const {
    if (index < 0 || index >= Count()) throw vb::Error(2456, "The number you used to refer to the object is invalid.");
    return m_items[static_cast<std::size_t>(index)];
}

std::shared_ptr<AccessDocument> AccessObjects::open(const std::string& name) const {
    auto item = find(name);
    if (!item || !item->m_open) {
        if (m_kind == "Report")
            throw vb::Error(2451, "The report name '" + name +
                                      "' you entered is misspelled or refers to a report that "
                                      "isn't open or doesn't exist.");
        throw vb::Error(2450, "Microsoft Access can't find the form '" + name +
                                  "' referred to in a macro expression or Visual Basic code.");
    }
    return item->m_open;
}

std::vector<std::shared_ptr<AccessDocument>> AccessObjects::openDocuments() const {
    std::vector<std::shared_ptr<AccessDocument>> out;
    for (const auto& item : m_openOrder)
        if (item->m_open) out.push_back(item->m_open);
    return out;
}

AccessText newDocumentText(const std::string& kind) {
    AccessText text;
    text.header = {"Version =20", "VersionRequired =20"};
    text.root.kind = kind;
    TextBlock detail{"Section"};
    detail.setText("Name", "Detail");
    TextBlock sections;
    sections.blocks.push_back(std::move(detail));
    text.root.blocks.push_back(std::move(sections));
    return text;
}

void AccessObjects::add(const std::string& name, std::vector<std::string> controlNames) {
    AccessText text = newDocumentText(m_kind);
    TextBlock list;
    for (const auto& control : controlNames) {
        TextBlock box{"TextBox"};
        box.setText("Name", control);
        list.blocks.push_back(std::move(box));
    }
    if (!list.blocks.empty()) text.root.blocks.front().blocks.front().blocks.push_back(std::move(list));
    put(name, writeAccessText(text));
}

void AccessObjects::put(const std::string& name, std::string text) {
    if (auto item = find(name)) {
        item->m_text = std::move(text);
        return;
    }
    m_items.push_back(std::make_shared<AccessObject>(name, std::move(text)));
}

std::shared_ptr<AccessDocument> AccessObjects::makeDocument(const std::string& name, const std::string& text,
                                                            std::size_t depth) const {
    // A form that shows itself, or forms that show each other, stop here.
    constexpr std::size_t kMaxSubformDepth = 8;
    auto opener = [this, depth](const std::string& source) -> std::shared_ptr<AccessDocument> {
        if (depth >= kMaxSubformDepth || source.empty()) return nullptr;
        const auto forms = m_forms.lock();
        const auto reports = m_reports.lock();
        const AccessObjects* list = forms ? forms.get() : this;
        std::string target = source;
        if (source.rfind("Form.", 0) == 0) {
            target = source.substr(5);
        } else if (source.rfind("Report.", 0) == 0) {
            target = source.substr(7);
            list = reports ? reports.get() : this;
        }
        auto entry = list->find(target);
        if (!entry) return nullptr;
        return list->makeDocument(entry->Name(), entry->text(), depth + 1);
    };
    auto doc = std::make_shared<AccessDocument>(m_kind, name, parseAccessText(text), opener);
    doc->bindPages();
    return doc;
}

void AccessObjects::load(const std::string& name, int view, bool visible) {
    auto item = find(name);
    if (!item || item->m_open) return;
    auto doc = makeDocument(item->Name(), item->text());
    doc->setView(view);
    doc->Visible(visible);
    item->m_open = std::move(doc);
    m_openOrder.push_back(item);
}

void AccessObjects::close(const std::string& name) {
    if (auto item = find(name)) {
        item->m_open.reset();
        m_openOrder.erase(std::remove(m_openOrder.begin(), m_openOrder.end(), item), m_openOrder.end());
    }
}

void AccessObjects::remove(const std::string& name) {
    auto item = find(name);
    if (!item) return;
    close(name);
    m_items.erase(std::remove(m_items.begin(), m_items.end(), item), m_items.end());
}

void AccessObjects::rename(const std::string& oldName, const std::string& newName) {
    auto item = find(oldName);
    if (!item) return;
    item->m_name = newName;
    if (item->m_open) item->m_open->setName(newName);
}

}  // namespace office
