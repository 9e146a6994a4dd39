#include "platform/ui/CommonControls.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Form.h"
#include "platform/vb/Encoding.h"

namespace ui {

namespace {
const char* kOutOfBounds = "Index out of bounds";
const char* kNotFound = "Element not found";
const char* kNotUnique = "Key is not unique in collection";
const char* kDeleted = "Control has been deleted";
const char* kNoImageList = "ImageList must be initialized before it can be used";

bool lessText(const std::string& a, const std::string& b) {
    return vb::toLowerText(a) < vb::toLowerText(b);
}

void checkImageRef(const ImageList* list, const KeyOrIndex& image) {
    if (!image.given() || (!image.isKey() && image.index() == 0)) return;
    if (!list) throw vb::Error(35613, kNoImageList);
    list->checkImage(image);
}
}  // namespace

// ---- ItemList ---------------------------------------------------------------------

namespace detail {
template <class T>
std::size_t ItemList<T>::position(const KeyOrIndex& which) const {
    if (!which.given()) throw vb::Error(5);
    if (which.isKey()) {
        if (m_hashed) {
            if (const T* item = find(which.key())) return static_cast<std::size_t>(item->m_index - 1);
            throw vb::Error(35601, kNotFound);
        }
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (!which.key().empty() && m_items[i]->m_key == which.key()) return i;
        throw vb::Error(35601, kNotFound);
    }
    if (which.index() < 1 || which.index() > Count()) throw vb::Error(35600, kOutOfBounds);
    return static_cast<std::size_t>(which.index() - 1);
}

template <class T>
void ItemList<T>::checkKey(const std::string& key, const T* self) const {
    if (key.empty()) return;
    if (m_hashed) {
        const T* other = find(key);
        if (other && other != self) throw vb::Error(35602, kNotUnique);
        return;
    }
    for (auto& i : m_items)
        if (i.get() != self && i->m_key == key) throw vb::Error(35602, kNotUnique);
}

template class ItemList<ListImage>;
template class ItemList<Node>;
template class ItemList<ColumnHeader>;
template class ItemList<ListItem>;
template class ItemList<Button>;
template class ItemList<Tab>;
}  // namespace detail

namespace {
// Where an Add with an optional 1-based index puts the new item.
template <class List>
std::size_t insertPosition(const List& list, const KeyOrIndex& index) {
    if (!index.given()) return static_cast<std::size_t>(list.Count());
    if (index.isKey() || index.index() < 1 || index.index() > list.Count() + 1) throw vb::Error(35600, kOutOfBounds);
    return static_cast<std::size_t>(index.index() - 1);
}
}  // namespace

// ---- ImageList ----------------------------------------------------------------------

void ListImage::Key(const std::string& v) {
    if (m_owner) m_owner->checkKey(v, this);
    m_key = v;
}

ListImage& ListImagesCollection::Add(const KeyOrIndex& index, const std::string& key, vb::PicturePtr picture) {
    if (!picture) throw vb::Error(481);
    checkKey(key);
    auto at = insertPosition(*this, index);
    auto img = std::make_shared<ListImage>();
    img->m_owner = this;
    img->m_key = key;
    img->m_picture = std::move(picture);
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), img);
    renumber();
    return *img;
}

void ListImagesCollection::Remove(const KeyOrIndex& which) {
    auto at = position(which);
    m_items[at]->m_owner = nullptr;
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(at));
    renumber();
}

void ListImagesCollection::Clear() {
    for (auto& i : m_items) i->m_owner = nullptr;
    m_items.clear();
}

ImageList::ImageList() = default;

void ImageList::resetState() {
    Control::resetState();
    m_images.Clear();
    m_imageWidth = m_imageHeight = 16;
    m_maskColor = 0xC0C0C0;
    m_useMaskColor = true;
}
ListImagesCollection& ImageList::ListImages() {
    touch();
    return m_images;
}
int ImageList::ImageWidth() const {
    touch();
    return m_imageWidth;
}
void ImageList::ImageWidth(int v) {
    touch();
    m_imageWidth = v;
}
int ImageList::ImageHeight() const {
    touch();
    return m_imageHeight;
}
void ImageList::ImageHeight(int v) {
    touch();
    m_imageHeight = v;
}
OLE_COLOR ImageList::MaskColor() const {
    touch();
    return m_maskColor;
}
void ImageList::MaskColor(OLE_COLOR v) {
    touch();
    m_maskColor = v;
}
bool ImageList::UseMaskColor() const {
    touch();
    return m_useMaskColor;
}
void ImageList::UseMaskColor(bool v) {
    touch();
    m_useMaskColor = v;
}
void ImageList::checkImage(const KeyOrIndex& image) const {
    if (!image.given()) return;
    if (image.isKey()) {
        if (!m_images.find(image.key())) throw vb::Error(35601, kNotFound);
    } else if (image.index() < 1 || image.index() > m_images.Count()) {
        throw vb::Error(35600, kOutOfBounds);
    }
}

// ---- Node ----------------------------------------------------------------------------

void Node::check() const {
    if (!m_tree) throw vb::Error(35605, kDeleted);
}
const std::string& Node::Text() const {
    check();
    return m_text;
}
void Node::Text(const std::string& v) {
    check();
    m_text = v;
    bool sorted = m_parent ? m_parent->m_sorted : m_tree->m_sorted;
    if (sorted) m_tree->sortLevel(m_tree->levelOf(this));
}
const std::string& Node::Key() const {
    check();
    return m_key;
}
void Node::Key(const std::string& v) {
    check();
    m_tree->m_nodes.checkKey(v, this);
    m_tree->m_nodes.unkeyed(this);
    m_key = v;
    m_tree->m_nodes.keyed(this);
}
const vb::Variant& Node::Tag() const {
    check();
    return m_tag;
}
void Node::Tag(vb::Variant v) {
    check();
    m_tag = std::move(v);
}
long Node::Index() const {
    check();
    return m_index;
}
bool Node::Expanded() const {
    check();
    return m_expanded;
}
void Node::Expanded(bool v) {
    check();
    // A node without children has nothing to open.
    if (v == m_expanded || (v && m_children.empty())) return;
    m_expanded = v;
    if (v)
        m_tree->fire(m_tree->Expand, *this);
    else
        m_tree->fire(m_tree->Collapse, *this);
}
int Node::Children() const {
    check();
    return static_cast<int>(m_children.size());
}
vb::Ptr<Node> Node::Child() const {
    check();
    return m_children.empty() ? nullptr : m_children.front();
}
vb::Ptr<Node> Node::Parent() const {
    check();
    return m_parent;
}
vb::Ptr<Node> Node::Next() const {
    check();
    auto& level = m_tree->levelOf(const_cast<Node*>(this));
    auto it = std::find(level.begin(), level.end(), this);
    return it != level.end() && it + 1 != level.end() ? *(it + 1) : nullptr;
}
vb::Ptr<Node> Node::Previous() const {
    check();
    auto& level = m_tree->levelOf(const_cast<Node*>(this));
    auto it = std::find(level.begin(), level.end(), this);
    return it != level.end() && it != level.begin() ? *(it - 1) : nullptr;
}
vb::Ptr<Node> Node::FirstSibling() const {
    check();
    return m_tree->levelOf(const_cast<Node*>(this)).front();
}
vb::Ptr<Node> Node::LastSibling() const {
    check();
    return m_tree->levelOf(const_cast<Node*>(this)).back();
}
vb::Ptr<Node> Node::Root() const {
    check();
    const Node* n = this;
    while (n->m_parent) n = n->m_parent;
    return const_cast<Node*>(n);
}
bool Node::Selected() const {
    check();
    return m_tree->m_selected == this;
}
void Node::Selected(bool v) {
    check();
    if (v)
        m_tree->m_selected = this;
    else if (m_tree->m_selected == this)
        m_tree->m_selected = nullptr;
}
KeyOrIndex Node::Image() const {
    check();
    return m_image;
}
void Node::Image(const KeyOrIndex& v) {
    check();
    checkImageRef(m_tree->m_imageList, v);
    m_image = v;
}
KeyOrIndex Node::SelectedImage() const {
    check();
    return m_selectedImage;
}
void Node::SelectedImage(const KeyOrIndex& v) {
    check();
    checkImageRef(m_tree->m_imageList, v);
    m_selectedImage = v;
}
KeyOrIndex Node::ExpandedImage() const {
    check();
    return m_expandedImage;
}
void Node::ExpandedImage(const KeyOrIndex& v) {
    check();
    checkImageRef(m_tree->m_imageList, v);
    m_expandedImage = v;
}
std::string Node::FullPath() const {
    check();
    std::string path = m_text;
    for (Node* p = m_parent; p; p = p->m_parent) path = p->m_text + m_tree->m_pathSeparator + path;
    return path;
}
OLE_COLOR Node::ForeColor() const {
    check();
    return m_foreColor;
}
void Node::ForeColor(OLE_COLOR v) {
    check();
    m_foreColor = v;
}
OLE_COLOR Node::BackColor() const {
    check();
    return m_backColor;
}
void Node::BackColor(OLE_COLOR v) {
    check();
    m_backColor = v;
}
bool Node::Bold() const {
    check();
    return m_bold;
}
void Node::Bold(bool v) {
    check();
    m_bold = v;
}
bool Node::Checked() const {
    check();
    return m_checked;
}
void Node::Checked(bool v) {
    check();
    m_checked = v;
}
bool Node::Sorted() const {
    check();
    return m_sorted;
}
void Node::Sorted(bool v) {
    check();
    m_sorted = v;
    if (v) m_tree->sortLevel(m_children);
}
bool Node::Visible() const {
    check();
    for (Node* p = m_parent; p; p = p->m_parent)
        if (!p->m_expanded) return false;
    return true;
}
bool Node::EnsureVisible() {
    check();
    std::vector<Node*> chain;
    for (Node* p = m_parent; p; p = p->m_parent) chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Expanded(true);
    return true;
}
TreeView& Node::treeView() const {
    check();
    return *m_tree;
}

// ---- Nodes -------------------------------------------------------------------------------

Node& NodesCollection::Add(const KeyOrIndex& relative, std::optional<int> relationship, const std::string& key,
                           const std::string& text, const KeyOrIndex& image, const KeyOrIndex& selectedImage) {
    Node* rel = relative.given() ? &Item(relative) : nullptr;
    int how = relationship.value_or(rel ? tvwNext : tvwLast);
    return insert(rel, how, key, text, image, selectedImage);
}

Node& NodesCollection::Add(Node& relative, int relationship, const std::string& key, const std::string& text,
                           const KeyOrIndex& image, const KeyOrIndex& selectedImage) {
    if (relative.m_tree != m_tree) throw vb::Error(35601, kNotFound);
    return insert(&relative, relationship, key, text, image, selectedImage);
}

Node& NodesCollection::insert(Node* relative, int relationship, const std::string& key, const std::string& text,
                              const KeyOrIndex& image, const KeyOrIndex& selectedImage) {
    if (relationship < tvwFirst || relationship > tvwChild) throw vb::Error(5);
    checkKey(key);
    checkImageRef(m_tree->m_imageList, image);
    checkImageRef(m_tree->m_imageList, selectedImage);
    auto node = std::make_shared<Node>();
    node->m_tree = m_tree;
    node->m_key = key;
    node->m_text = text;
    node->m_image = image;
    node->m_selectedImage = selectedImage;

    Node* parent = nullptr;
    std::vector<Node*>* level = &m_tree->m_roots;
    std::size_t at = level->size();
    if (!relative) {
        if (relationship == tvwFirst) at = 0;
    } else if (relationship == tvwChild) {
        parent = relative;
        level = &relative->m_children;
        at = level->size();
    } else {
        parent = relative->m_parent;
        level = &m_tree->levelOf(relative);
        auto here = static_cast<std::size_t>(std::find(level->begin(), level->end(), relative) - level->begin());
        at = relationship == tvwFirst  ? 0
             : relationship == tvwLast ? level->size()
             : relationship == tvwNext ? here + 1
                                       : here;
    }
    if (parent ? parent->m_sorted : m_tree->m_sorted) {
        at = 0;
        while (at < level->size() && !lessText(text, (*level)[at]->m_text)) ++at;
    }
    level->insert(level->begin() + static_cast<std::ptrdiff_t>(at), node.get());
    node->m_parent = parent;
    m_items.push_back(node);
    node->m_index = Count();
    keyed(node.get());
    return *node;
}

void NodesCollection::Remove(const KeyOrIndex& which) {
    Node* node = &Item(which);
    std::vector<Node*> doomed{node};
    for (std::size_t i = 0; i < doomed.size(); ++i)
        for (Node* c : doomed[i]->m_children) doomed.push_back(c);
    auto& level = m_tree->levelOf(node);
    level.erase(std::remove(level.begin(), level.end(), node), level.end());
    for (Node* n : doomed) {
        unkeyed(n);
        if (m_tree->m_selected == n) m_tree->m_selected = nullptr;
        if (m_tree->m_editing == n) m_tree->m_editing = nullptr;
        n->m_tree = nullptr;
        n->m_parent = nullptr;
        n->m_children.clear();
    }
    std::erase_if(m_items, [](const std::shared_ptr<Node>& n) { return n->m_tree == nullptr; });
    renumber();
}

void NodesCollection::Clear() {
    m_byKey.clear();
    for (auto& n : m_items) {
        n->m_tree = nullptr;
        n->m_parent = nullptr;
        n->m_children.clear();
    }
    m_items.clear();
    if (m_tree) {
        m_tree->m_roots.clear();
        m_tree->m_selected = nullptr;
        m_tree->m_editing = nullptr;
    }
}

// ---- TreeView ------------------------------------------------------------------------------

TreeView::TreeView() {
    m_nodes.m_tree = this;
}

void TreeView::resetState() {
    Control::resetState();
    m_common.backColor = vbWindowBackground;
    m_common.foreColor = vbWindowText;
    m_nodes.Clear();
    m_sorted = m_checkboxes = false;
    m_hideSelection = true;
    m_labelEdit = tvwAutomatic;
    m_lineStyle = 0;
    m_style = 7;
    m_indentation = 566.9;
    m_imageList = nullptr;
    m_pathSeparator = "\\";
}
NodesCollection& TreeView::Nodes() {
    touch();
    return m_nodes;
}
vb::Ptr<Node> TreeView::SelectedItem() const {
    touch();
    return m_selected;
}
void TreeView::SelectedItem(Node* v) {
    touch();
    if (v && v->m_tree != this) throw vb::Error(35601, kNotFound);
    m_selected = v;
}
bool TreeView::Sorted() const {
    touch();
    return m_sorted;
}
void TreeView::Sorted(bool v) {
    touch();
    m_sorted = v;
    if (v) sortLevel(m_roots);
}
int TreeView::LabelEdit() const {
    touch();
    return m_labelEdit;
}
void TreeView::LabelEdit(int v) {
    touch();
    m_labelEdit = v;
}
double TreeView::Indentation() const {
    touch();
    return m_indentation / scaleX();
}
void TreeView::Indentation(double v) {
    touch();
    m_indentation = v * scaleX();
}
ui::ImageList* TreeView::ImageList() const {
    touch();
    return m_imageList;
}
void TreeView::ImageList(ui::ImageList* v) {
    touch();
    m_imageList = v;
}
bool TreeView::HideSelection() const {
    touch();
    return m_hideSelection;
}
void TreeView::HideSelection(bool v) {
    touch();
    m_hideSelection = v;
}
int TreeView::LineStyle() const {
    touch();
    return m_lineStyle;
}
void TreeView::LineStyle(int v) {
    touch();
    m_lineStyle = v;
}
int TreeView::Style() const {
    touch();
    return m_style;
}
void TreeView::Style(int v) {
    touch();
    m_style = v;
}
const std::string& TreeView::PathSeparator() const {
    touch();
    return m_pathSeparator;
}
void TreeView::PathSeparator(const std::string& v) {
    touch();
    m_pathSeparator = v;
}
bool TreeView::Checkboxes() const {
    touch();
    return m_checkboxes;
}
void TreeView::Checkboxes(bool v) {
    touch();
    m_checkboxes = v;
}

void TreeView::sortLevel(std::vector<Node*>& level) {
    std::stable_sort(level.begin(), level.end(), [](Node* a, Node* b) { return lessText(a->m_text, b->m_text); });
}

std::vector<Node*> TreeView::displayOrder() const {
    std::vector<Node*> out;
    std::function<void(const std::vector<Node*>&)> walk = [&](const std::vector<Node*>& level) {
        for (Node* n : level) {
            out.push_back(n);
            if (n->m_expanded) walk(n->m_children);
        }
    };
    walk(m_roots);
    return out;
}

vb::Ptr<Node> TreeView::HitTest(double x, double y) const {
    touch();
    double tx = x * scaleX(), ty = y * scaleY();
    if (tx < 0 || ty < 0 || tx >= m_common.width) return nullptr;
    auto rows = displayOrder();
    auto row = static_cast<std::size_t>(ty / (kRowPixels * kTwipsPerPixel));
    return row < rows.size() ? rows[row] : nullptr;
}

void TreeView::StartLabelEdit() {
    touch();
    if (!m_selected) return;
    int cancel = 0;
    fire(BeforeLabelEdit, cancel);
    if (!cancel) m_editing = m_selected;
}

void TreeView::selectByUser(Node* node) {
    if (!node) return;
    m_selected = node;
    fire(NodeClick, *node);
}

void TreeView::defaultKeyDown(int keyCode, int) {
    auto rows = displayOrder();
    if (rows.empty()) return;
    auto it = std::find(rows.begin(), rows.end(), m_selected);
    std::ptrdiff_t i = it == rows.end() ? -1 : it - rows.begin();
    auto last = static_cast<std::ptrdiff_t>(rows.size()) - 1;
    switch (keyCode) {
        case vbKeyDown:
            if (i < last) selectByUser(rows[static_cast<std::size_t>(i + 1)]);
            break;
        case vbKeyUp:
            if (i > 0) selectByUser(rows[static_cast<std::size_t>(i - 1)]);
            break;
        case vbKeyHome:
            selectByUser(rows.front());
            break;
        case vbKeyEnd:
            selectByUser(rows.back());
            break;
        case vbKeyRight:
            if (m_selected && !m_selected->m_expanded) m_selected->Expanded(true);
            break;
        case vbKeyLeft:
            if (m_selected && m_selected->m_expanded)
                m_selected->Expanded(false);
            else if (m_selected && m_selected->m_parent)
                selectByUser(m_selected->m_parent);
            break;
        default:
            break;
    }
}

// ---- ListView ------------------------------------------------------------------------

ColumnHeader& ColumnHeadersCollection::Add(const KeyOrIndex& index, const std::string& key, const std::string& text,
                                           std::optional<double> width, int alignment) {
    checkKey(key);
    auto at = insertPosition(*this, index);
    auto col = std::make_shared<ColumnHeader>();
    col->m_key = key;
    col->m_text = text;
    if (width) col->m_width = *width;
    col->m_alignment = alignment;
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), col);
    renumber();
    return *col;
}
void ColumnHeadersCollection::Remove(const KeyOrIndex& which) {
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(position(which)));
    renumber();
}
void ColumnHeadersCollection::Clear() {
    m_items.clear();
}

void ListItem::check() const {
    if (!m_list) throw vb::Error(35605, kDeleted);
}
const std::string& ListItem::Text() const {
    check();
    return m_text;
}
void ListItem::Text(const std::string& v) {
    check();
    m_text = v;
    if (m_list->m_sortKey == 0) m_list->resort();
}
const std::string& ListItem::Key() const {
    check();
    return m_key;
}
void ListItem::Key(const std::string& v) {
    check();
    m_list->m_items.checkKey(v, this);
    m_list->m_items.unkeyed(this);
    m_key = v;
    m_list->m_items.keyed(this);
}
const vb::Variant& ListItem::Tag() const {
    check();
    return m_tag;
}
void ListItem::Tag(vb::Variant v) {
    check();
    m_tag = std::move(v);
}
long ListItem::Index() const {
    check();
    return m_index;
}
std::string ListItem::SubItems(int index) const {
    check();
    if (index < 1) throw vb::Error(380);
    if (index >= std::max(1, m_list->m_columns.Count())) throw vb::Error(35600, kOutOfBounds);
    auto i = static_cast<std::size_t>(index - 1);
    return i < m_subItems.size() ? m_subItems[i] : std::string();
}
void ListItem::SubItems(int index, const std::string& v) {
    check();
    if (index < 1) throw vb::Error(380);
    if (index >= std::max(1, m_list->m_columns.Count())) throw vb::Error(35600, kOutOfBounds);
    auto i = static_cast<std::size_t>(index - 1);
    if (m_subItems.size() <= i) m_subItems.resize(i + 1);
    m_subItems[i] = v;
    if (m_list->m_sortKey == index) m_list->resort();
}
bool ListItem::Selected() const {
    check();
    return m_selected;
}
void ListItem::Selected(bool v) {
    check();
    if (!v) {
        // Only the mark goes: the list's SelectedItem stays on the item.
        m_selected = false;
        return;
    }
    if (!m_list->m_multiSelect)
        for (auto& i : m_list->m_items.m_items) i->m_selected = false;
    m_selected = true;
    m_list->m_selected = this;
}
KeyOrIndex ListItem::Icon() const {
    check();
    return m_icon;
}
void ListItem::Icon(const KeyOrIndex& v) {
    check();
    checkImageRef(m_list->m_icons, v);
    m_icon = v;
}
KeyOrIndex ListItem::SmallIcon() const {
    check();
    return m_smallIcon;
}
void ListItem::SmallIcon(const KeyOrIndex& v) {
    check();
    checkImageRef(m_list->m_smallIcons, v);
    m_smallIcon = v;
}
OLE_COLOR ListItem::ForeColor() const {
    check();
    return m_foreColor;
}
void ListItem::ForeColor(OLE_COLOR v) {
    check();
    m_foreColor = v;
}
bool ListItem::Bold() const {
    check();
    return m_bold;
}
void ListItem::Bold(bool v) {
    check();
    m_bold = v;
}
const std::string& ListItem::ToolTipText() const {
    check();
    return m_toolTipText;
}
void ListItem::ToolTipText(const std::string& v) {
    check();
    m_toolTipText = v;
}
bool ListItem::Checked() const {
    check();
    return m_checked;
}
void ListItem::Checked(bool v) {
    check();
    m_checked = v;
}
bool ListItem::Ghosted() const {
    check();
    return m_ghosted;
}
void ListItem::Ghosted(bool v) {
    check();
    m_ghosted = v;
}
bool ListItem::EnsureVisible() {
    check();
    return true;
}
ListView& ListItem::listView() const {
    check();
    return *m_list;
}

ListItem& ListItemsCollection::Add(const KeyOrIndex& index, const std::string& key, const std::string& text,
                                   const KeyOrIndex& icon, const KeyOrIndex& smallIcon) {
    checkKey(key);
    checkImageRef(m_list->m_icons, icon);
    checkImageRef(m_list->m_smallIcons, smallIcon);
    auto at = insertPosition(*this, index);
    auto item = std::make_shared<ListItem>();
    item->m_list = m_list;
    item->m_key = key;
    item->m_text = text;
    item->m_icon = icon;
    item->m_smallIcon = smallIcon;
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), item);
    // Only the items from the new one on move: an item added at the end
    // costs the same however long the list is.
    for (std::size_t i = at; i < m_items.size(); ++i) m_items[i]->m_index = static_cast<long>(i) + 1;
    keyed(item.get());
    m_list->resort();
    return *item;
}
void ListItemsCollection::Remove(const KeyOrIndex& which) {
    auto at = position(which);
    ListItem* item = m_items[at].get();
    if (m_list->m_selected == item) m_list->m_selected = nullptr;
    if (m_list->m_editing == item) m_list->m_editing = nullptr;
    unkeyed(item);
    item->m_list = nullptr;
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(at));
    renumber();
}
void ListItemsCollection::Clear() {
    for (auto& i : m_items) i->m_list = nullptr;
    m_items.clear();
    m_byKey.clear();
    if (m_list) {
        m_list->m_selected = nullptr;
        m_list->m_editing = nullptr;
    }
}

ListView::ListView() {
    m_items.m_list = this;
    // A list may hold a folder's thousands of files: keys are hashed.
    m_items.m_hashed = true;
}

void ListView::resetState() {
    Control::resetState();
    m_common.backColor = vbWindowBackground;
    m_common.foreColor = vbWindowText;
    m_items.Clear();
    m_columns.Clear();
    m_view = lvwIcon;
    m_sortKey = 0;
    m_sortOrder = lvwAscending;
    m_labelEdit = lvwAutomatic;
    m_sorted = m_multiSelect = m_fullRowSelect = m_hideColumnHeaders = m_checkboxes = m_gridLines = false;
    m_hideSelection = true;
    m_icons = m_smallIcons = nullptr;
}
ListItemsCollection& ListView::ListItems() {
    touch();
    return m_items;
}
ColumnHeadersCollection& ListView::ColumnHeaders() {
    touch();
    return m_columns;
}
vb::Ptr<ListItem> ListView::SelectedItem() const {
    touch();
    return m_selected;
}
void ListView::SelectedItem(ListItem* v) {
    touch();
    if (!v) {
        m_selected = nullptr;
        return;
    }
    if (v->m_list != this) throw vb::Error(35601, kNotFound);
    v->Selected(true);
}
int ListView::View() const {
    touch();
    return m_view;
}
void ListView::View(int v) {
    touch();
    if (v < lvwIcon || v > lvwReport) throw vb::Error(380);
    m_view = v;
}
bool ListView::Sorted() const {
    touch();
    return m_sorted;
}
void ListView::Sorted(bool v) {
    touch();
    m_sorted = v;
    resort();
}
int ListView::SortKey() const {
    touch();
    return m_sortKey;
}
void ListView::SortKey(int v) {
    touch();
    if (v < 0) throw vb::Error(380);
    m_sortKey = v;
    resort();
}
int ListView::SortOrder() const {
    touch();
    return m_sortOrder;
}
void ListView::SortOrder(int v) {
    touch();
    if (v != lvwAscending && v != lvwDescending) throw vb::Error(380);
    m_sortOrder = v;
    resort();
}
bool ListView::MultiSelect() const {
    touch();
    return m_multiSelect;
}
void ListView::MultiSelect(bool v) {
    touch();
    m_multiSelect = v;
}
int ListView::LabelEdit() const {
    touch();
    return m_labelEdit;
}
void ListView::LabelEdit(int v) {
    touch();
    m_labelEdit = v;
}
bool ListView::FullRowSelect() const {
    touch();
    return m_fullRowSelect;
}
void ListView::FullRowSelect(bool v) {
    touch();
    m_fullRowSelect = v;
}
bool ListView::HideColumnHeaders() const {
    touch();
    return m_hideColumnHeaders;
}
void ListView::HideColumnHeaders(bool v) {
    touch();
    m_hideColumnHeaders = v;
}
bool ListView::HideSelection() const {
    touch();
    return m_hideSelection;
}
void ListView::HideSelection(bool v) {
    touch();
    m_hideSelection = v;
}
bool ListView::Checkboxes() const {
    touch();
    return m_checkboxes;
}
void ListView::Checkboxes(bool v) {
    touch();
    m_checkboxes = v;
}
bool ListView::GridLines() const {
    touch();
    return m_gridLines;
}
void ListView::GridLines(bool v) {
    touch();
    m_gridLines = v;
}
ui::ImageList* ListView::Icons() const {
    touch();
    return m_icons;
}
void ListView::Icons(ui::ImageList* v) {
    touch();
    m_icons = v;
}
ui::ImageList* ListView::SmallIcons() const {
    touch();
    return m_smallIcons;
}
void ListView::SmallIcons(ui::ImageList* v) {
    touch();
    m_smallIcons = v;
}

void ListView::resort() {
    if (!m_sorted) return;
    auto keyOf = [this](const ListItem& i) -> std::string {
        if (m_sortKey == 0) return vb::toLowerText(i.m_text);
        auto k = static_cast<std::size_t>(m_sortKey - 1);
        return k < i.m_subItems.size() ? vb::toLowerText(i.m_subItems[k]) : std::string();
    };
    bool down = m_sortOrder == lvwDescending;
    std::stable_sort(m_items.m_items.begin(), m_items.m_items.end(),
                     [&](const std::shared_ptr<ListItem>& a, const std::shared_ptr<ListItem>& b) {
                         return down ? keyOf(*b) < keyOf(*a) : keyOf(*a) < keyOf(*b);
                     });
    for (std::size_t i = 0; i < m_items.m_items.size(); ++i) m_items.m_items[i]->m_index = static_cast<long>(i) + 1;
}

vb::Ptr<ListItem> ListView::FindItem(const std::string& text, int where, const KeyOrIndex& index, int match) const {
    touch();
    auto needle = vb::toLowerText(text);
    auto matches = [&](const std::string& s) {
        auto hay = vb::toLowerText(s);
        if (hay.compare(0, needle.size(), needle) != 0) return false;
        if (match == lvwPartial || hay.size() == needle.size()) return true;
        return hay[needle.size()] == ' ';
    };
    std::size_t start = index.given() ? m_items.position(index) : 0;
    for (std::size_t i = start; i < m_items.m_items.size(); ++i) {
        ListItem& item = *m_items.m_items[i];
        bool hit = false;
        if (where == lvwText) {
            hit = matches(item.m_text);
        } else if (where == lvwSubItem) {
            for (auto& s : item.m_subItems) hit = hit || matches(s);
        } else if (where == lvwTag && item.m_tag.isString()) {
            hit = matches(item.m_tag.str());
        }
        if (hit) return &item;
    }
    return nullptr;
}

vb::Ptr<ListItem> ListView::HitTest(double x, double y) const {
    touch();
    double tx = x * scaleX(), ty = y * scaleY();
    if (tx < 0 || ty < 0 || tx >= m_common.width) return nullptr;
    double top = (m_view == lvwReport && !m_hideColumnHeaders) ? kHeaderPixels * kTwipsPerPixel : 0;
    if (ty < top) return nullptr;
    auto row = static_cast<std::size_t>((ty - top) / (kRowPixels * kTwipsPerPixel));
    return row < m_items.m_items.size() ? m_items.m_items[row].get() : nullptr;
}

vb::Ptr<ListItem> ListView::GetFirstVisible() const {
    touch();
    return m_items.m_items.empty() ? nullptr : m_items.m_items.front().get();
}

void ListView::StartLabelEdit() {
    touch();
    if (!m_selected) return;
    int cancel = 0;
    fire(BeforeLabelEdit, cancel);
    if (!cancel) m_editing = m_selected;
}

void ListView::selectByUser(ListItem* item) {
    if (!item) return;
    item->Selected(true);
    fire(ItemClick, *item);
}

void ListView::defaultKeyDown(int keyCode, int) {
    auto& items = m_items.m_items;
    if (items.empty()) return;
    long i = m_selected ? m_selected->m_index - 1 : -1;
    long last = static_cast<long>(items.size()) - 1;
    switch (keyCode) {
        case vbKeyDown:
            if (i < last) selectByUser(items[static_cast<std::size_t>(i + 1)].get());
            break;
        case vbKeyUp:
            if (i > 0) selectByUser(items[static_cast<std::size_t>(i - 1)].get());
            break;
        case vbKeyHome:
            selectByUser(items.front().get());
            break;
        case vbKeyEnd:
            selectByUser(items.back().get());
            break;
        default:
            break;
    }
}

// ---- Toolbar -------------------------------------------------------------------------

void Button::Image(const KeyOrIndex& v) {
    if (m_toolbar) checkImageRef(m_toolbar->ImageList(), v);
    m_image = v;
}

void Button::Value(int v) {
    if (v != tbrUnpressed && v != tbrPressed) throw vb::Error(380);
    m_value = v;
    // Pressing one button of a group releases the others of the group.
    if (v == tbrPressed && m_style == tbrButtonGroup && m_toolbar)
        for (auto& b : m_toolbar->Buttons())
            if (&b != this && b.m_style == tbrButtonGroup) b.m_value = tbrUnpressed;
}

Button& ButtonsCollection::Add(const KeyOrIndex& index, const std::string& key, const std::string& caption, int style,
                               const KeyOrIndex& image) {
    checkKey(key);
    if (m_toolbar) checkImageRef(m_toolbar->ImageList(), image);
    auto at = insertPosition(*this, index);
    auto b = std::make_shared<Button>();
    b->m_toolbar = m_toolbar;
    b->m_key = key;
    b->m_caption = caption;
    b->m_style = style;
    b->m_image = image;
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), b);
    renumber();
    return *b;
}
void ButtonsCollection::Remove(const KeyOrIndex& which) {
    auto at = position(which);
    m_items[at]->m_toolbar = nullptr;
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(at));
    renumber();
}
void ButtonsCollection::Clear() {
    for (auto& b : m_items) b->m_toolbar = nullptr;
    m_items.clear();
}

Toolbar::Toolbar() {
    m_buttons.m_toolbar = this;
}

void Toolbar::resetState() {
    Control::resetState();
    m_common.tabStop = false;
    m_buttons.Clear();
    m_imageList = nullptr;
    m_showTips = m_wrappable = true;
    m_style = 0;
}
ButtonsCollection& Toolbar::Buttons() {
    touch();
    return m_buttons;
}
ui::ImageList* Toolbar::ImageList() const {
    touch();
    return m_imageList;
}
void Toolbar::ImageList(ui::ImageList* v) {
    touch();
    m_imageList = v;
}
bool Toolbar::ShowTips() const {
    touch();
    return m_showTips;
}
void Toolbar::ShowTips(bool v) {
    touch();
    m_showTips = v;
}
int Toolbar::Style() const {
    touch();
    return m_style;
}
void Toolbar::Style(int v) {
    touch();
    m_style = v;
}
bool Toolbar::Wrappable() const {
    touch();
    return m_wrappable;
}
void Toolbar::Wrappable(bool v) {
    touch();
    m_wrappable = v;
}

// ---- TabStrip -------------------------------------------------------------------------

bool Tab::Selected() const {
    return m_strip && m_strip->m_selected == this;
}
void Tab::Selected(bool v) {
    if (v && m_strip) m_strip->select(this);
}

Tab& TabsCollection::Add(const KeyOrIndex& index, const std::string& key, const std::string& caption,
                         const KeyOrIndex& image) {
    checkKey(key);
    if (m_strip) checkImageRef(m_strip->m_imageList, image);
    auto at = insertPosition(*this, index);
    auto t = std::make_shared<Tab>();
    t->m_strip = m_strip;
    t->m_key = key;
    t->m_caption = caption;
    t->m_image = image;
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), t);
    renumber();
    if (m_strip && !m_strip->m_selected) m_strip->m_selected = t.get();
    return *t;
}
void TabsCollection::Remove(const KeyOrIndex& which) {
    auto at = position(which);
    Tab* t = m_items[at].get();
    t->m_strip = nullptr;
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(at));
    renumber();
    if (m_strip && m_strip->m_selected == t) m_strip->m_selected = m_items.empty() ? nullptr : m_items.front().get();
}
void TabsCollection::Clear() {
    for (auto& t : m_items) t->m_strip = nullptr;
    m_items.clear();
    if (m_strip) m_strip->m_selected = nullptr;
}

TabStrip::TabStrip() {
    m_tabs.m_strip = this;
}

void TabStrip::resetState() {
    Control::resetState();
    m_tabs.Clear();
    m_imageList = nullptr;
    m_multiRow = false;
    m_style = 0;
}
TabsCollection& TabStrip::Tabs() {
    touch();
    return m_tabs;
}
vb::Ptr<Tab> TabStrip::SelectedItem() const {
    touch();
    return m_selected;
}
void TabStrip::SelectedItem(Tab* v) {
    touch();
    if (!v || v->m_strip != this) throw vb::Error(35601, kNotFound);
    select(v);
}
ui::ImageList* TabStrip::ImageList() const {
    touch();
    return m_imageList;
}
void TabStrip::ImageList(ui::ImageList* v) {
    touch();
    m_imageList = v;
}
bool TabStrip::MultiRow() const {
    touch();
    return m_multiRow;
}
void TabStrip::MultiRow(bool v) {
    touch();
    m_multiRow = v;
}
int TabStrip::Style() const {
    touch();
    return m_style;
}
void TabStrip::Style(int v) {
    touch();
    m_style = v;
}

bool TabStrip::select(Tab* tab) {
    if (tab == m_selected) return true;
    int cancel = 0;
    fire(BeforeClick, cancel);
    if (cancel) return false;
    m_selected = tab;
    fire(Click);
    return true;
}

void TabStrip::defaultKeyDown(int keyCode, int shift) {
    bool next = keyCode == vbKeyRight || (keyCode == vbKeyTab && (shift & vbCtrlMask) && !(shift & vbShiftMask));
    bool prev = keyCode == vbKeyLeft || (keyCode == vbKeyTab && (shift & vbCtrlMask) && (shift & vbShiftMask));
    if ((!next && !prev) || m_tabs.Count() == 0) return;
    long i = m_selected ? m_selected->m_index : 1;
    long n = m_tabs.Count();
    long j = next ? (i % n) + 1 : ((i + n - 2) % n) + 1;
    select(&m_tabs.Item(j));
}

}  // namespace ui
