#pragma once
// The common controls: TreeView (Nodes/Node), ListView (ListItems/ListItem,
// ColumnHeaders/ColumnHeader), ImageList (ListImages/ListImage), Toolbar
// (Buttons/Button) and TabStrip (Tabs/Tab). Their collections are 1-based and
// keyed; the errors are theirs: 35600 "Index out of bounds", 35601 "Element
// not found", 35602 "Key is not unique in collection", 35603 "Invalid key".
// Keys are compared with letter case, as these controls do.
//
// Item objects (Node, ListItem ...) are vb::Objects owned by their
// collection; a pointer to one stays valid while it is in the collection.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/vb/Nothing.h"
#include "platform/vb/Variant.h"

namespace ui {

class ImageList;
class ListImagesCollection;
class TreeView;
class ListView;
class Toolbar;
class TabStrip;

// A key or a 1-based index, as the common controls' Item, Add and image
// arguments take them. Default: not given.
class KeyOrIndex {
public:
    KeyOrIndex() = default;
    KeyOrIndex(int index) : m_index(index), m_given(true) {}
    KeyOrIndex(long index) : m_index(index), m_given(true) {}
    KeyOrIndex(const char* key) : m_key(key ? key : ""), m_isKey(true), m_given(true) {}
    KeyOrIndex(std::string key) : m_key(std::move(key)), m_isKey(true), m_given(true) {}
    bool given() const { return m_given; }
    bool isKey() const { return m_isKey; }
    long index() const { return m_index; }
    const std::string& key() const { return m_key; }
    bool operator==(const KeyOrIndex&) const = default;

private:
    long m_index = 0;
    std::string m_key;
    bool m_isKey = false;
    bool m_given = false;
};

namespace detail {
// The shared part of the keyed, 1-based item collections.
template <class T>
class ItemList {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    // 35600 for a bad index, 35601 for a missing key (5 when nothing given).
    T& Item(const KeyOrIndex& which) const { return *m_items[position(which)]; }
    T& operator()(const KeyOrIndex& which) const { return Item(which); }
    // Ours: the item with that key, or nullptr.
    T* find(const std::string& key) const {
        if (key.empty()) return nullptr;
        if (m_hashed) {
            auto f = m_byKey.find(key);
            return f == m_byKey.end() ? nullptr : f->second;
        }
        for (auto& i : m_items)
            if (i->m_key == key) return i.get();
        return nullptr;
    }
    struct Iterator {
        std::vector<std::shared_ptr<T>> items;  // a snapshot: removal inside a loop is safe
        std::size_t i;
        T& operator*() const { return *items[i]; }
        Iterator& operator++() {
            ++i;
            return *this;
        }
        bool operator!=(const Iterator& o) const { return i != o.i; }
    };
    Iterator begin() const { return {m_items, 0}; }
    Iterator end() const { return {{}, m_items.size()}; }

protected:
    std::size_t position(const KeyOrIndex& which) const;
    // Checks a new key: 35602 when another item has it.
    void checkKey(const std::string& key, const T* self = nullptr) const;
    void renumber() {
        for (std::size_t i = 0; i < m_items.size(); ++i) m_items[i]->m_index = static_cast<long>(i) + 1;
    }
    // A list that may grow large (a tree's nodes) keeps its keys in a hash
    // index, so that adding and finding by key do not walk every item; the
    // list sets m_hashed and calls keyed/unkeyed wherever a key comes or goes.
    void keyed(T* item) {
        if (m_hashed && !item->m_key.empty()) m_byKey[item->m_key] = item;
    }
    void unkeyed(const T* item) {
        if (!m_hashed || item->m_key.empty()) return;
        auto f = m_byKey.find(item->m_key);
        if (f != m_byKey.end() && f->second == item) m_byKey.erase(f);
    }
    std::vector<std::shared_ptr<T>> m_items;
    bool m_hashed = false;
    std::unordered_map<std::string, T*> m_byKey;
};
}  // namespace detail

// ---- ImageList ------------------------------------------------------------------
class ListImage : public vb::Object {
public:
    std::string TypeName() const override { return "ListImage"; }
    long Index() const { return m_index; }
    const std::string& Key() const { return m_key; }
    void Key(const std::string& v);
    const vb::Variant& Tag() const { return m_tag; }
    void Tag(vb::Variant v) { m_tag = std::move(v); }
    vb::PicturePtr Picture() const { return m_picture; }

private:
    friend class detail::ItemList<ListImage>;
    friend class ListImagesCollection;
    ListImagesCollection* m_owner = nullptr;
    long m_index = 0;
    std::string m_key;
    vb::Variant m_tag;
    vb::PicturePtr m_picture;
};

class ListImagesCollection : public detail::ItemList<ListImage> {
public:
    // index: where to insert (1-based; not given: at the end).
    ListImage& Add(const KeyOrIndex& index = {}, const std::string& key = {}, vb::PicturePtr picture = {});
    void Remove(const KeyOrIndex& which);
    void Clear();

private:
    friend class ListImage;
    friend class ImageList;
};

class ImageList : public Control {
public:
    ImageList();
    std::string TypeName() const override { return "ImageList"; }
    ListImagesCollection& ListImages();
    int ImageWidth() const;
    void ImageWidth(int v);
    int ImageHeight() const;
    void ImageHeight(int v);
    OLE_COLOR MaskColor() const;
    void MaskColor(OLE_COLOR v);
    bool UseMaskColor() const;
    void UseMaskColor(bool v);

    bool windowed() const override { return false; }
    bool canTakeFocus() const override { return false; }
    bool hasTabIndex() const override { return false; }
    bool hasTabStop() const override { return false; }
    // Ours: checks an image reference of a control that uses this list
    // (35601 for a key or index it does not hold).
    void checkImage(const KeyOrIndex& image) const;

protected:
    void resetState() override;
    std::string windowClass() const override { return {}; }

private:
    ListImagesCollection m_images;
    int m_imageWidth = 16, m_imageHeight = 16;
    OLE_COLOR m_maskColor = 0xC0C0C0;
    bool m_useMaskColor = true;
};

// ---- TreeView -------------------------------------------------------------------
class Node : public vb::Object {
public:
    std::string TypeName() const override { return "Node"; }
    const std::string& Text() const;
    void Text(const std::string& v);
    // Unique in the tree (35602); "" for none.
    const std::string& Key() const;
    void Key(const std::string& v);
    const vb::Variant& Tag() const;
    void Tag(vb::Variant v);
    long Index() const;
    // Setting it raises the tree's Expand or Collapse when it changes.
    bool Expanded() const;
    void Expanded(bool v);
    // The number of children, and the relatives (nullptr: Nothing).
    int Children() const;
    vb::Ptr<Node> Child() const;
    vb::Ptr<Node> Parent() const;
    vb::Ptr<Node> Next() const;
    vb::Ptr<Node> Previous() const;
    vb::Ptr<Node> FirstSibling() const;
    vb::Ptr<Node> LastSibling() const;
    vb::Ptr<Node> Root() const;
    // Setting True makes it the tree's SelectedItem (no NodeClick).
    bool Selected() const;
    void Selected(bool v);
    KeyOrIndex Image() const;
    void Image(const KeyOrIndex& v);
    KeyOrIndex SelectedImage() const;
    void SelectedImage(const KeyOrIndex& v);
    KeyOrIndex ExpandedImage() const;
    void ExpandedImage(const KeyOrIndex& v);
    // The texts from the root down, joined by the tree's PathSeparator.
    std::string FullPath() const;
    OLE_COLOR ForeColor() const;
    void ForeColor(OLE_COLOR v);
    OLE_COLOR BackColor() const;
    void BackColor(OLE_COLOR v);
    bool Bold() const;
    void Bold(bool v);
    bool Checked() const;
    void Checked(bool v);
    // Keeps the children in text order.
    bool Sorted() const;
    void Sorted(bool v);
    // All its ancestors are expanded.
    bool Visible() const;
    // Expands its ancestors (raising Expand for each that opens).
    bool EnsureVisible();
    TreeView& treeView() const;  // ours

private:
    friend class detail::ItemList<Node>;
    friend class NodesCollection;
    friend class TreeView;
    friend class UserActions;
    void check() const;
    TreeView* m_tree = nullptr;
    long m_index = 0;
    std::string m_text, m_key;
    vb::Variant m_tag;
    bool m_expanded = false, m_bold = false, m_checked = false, m_sorted = false;
    OLE_COLOR m_foreColor = vbWindowText, m_backColor = vbWindowBackground;
    KeyOrIndex m_image, m_selectedImage, m_expandedImage;
    Node* m_parent = nullptr;
    std::vector<Node*> m_children;
};

class NodesCollection : public detail::ItemList<Node> {
public:
    NodesCollection() { m_hashed = true; }
    // VB's Nodes.Add(Relative, Relationship, Key, Text, Image, SelectedImage).
    // Without a relative the node goes to the top level (first with tvwFirst,
    // else last); with one, relationship says where (tvwNext when not given).
    // A sorted level puts the node in text order instead.
    Node& Add(const KeyOrIndex& relative = {}, std::optional<int> relationship = {}, const std::string& key = {},
              const std::string& text = {}, const KeyOrIndex& image = {}, const KeyOrIndex& selectedImage = {});
    Node& Add(Node& relative, int relationship, const std::string& key = {}, const std::string& text = {},
              const KeyOrIndex& image = {}, const KeyOrIndex& selectedImage = {});
    // Removes the node and everything below it.
    void Remove(const KeyOrIndex& which);
    void Clear();

private:
    friend class TreeView;
    friend class Node;
    Node& insert(Node* relative, int relationship, const std::string& key, const std::string& text,
                 const KeyOrIndex& image, const KeyOrIndex& selectedImage);
    TreeView* m_tree = nullptr;
};

class TreeView : public Control {
public:
    TreeView();
    std::string TypeName() const override { return "TreeView"; }
    NodesCollection& Nodes();
    // Setting it selects the node without NodeClick; nullptr selects none.
    vb::Ptr<Node> SelectedItem() const;
    void SelectedItem(Node* v);
    // Keeps the top level in text order.
    bool Sorted() const;
    void Sorted(bool v);
    int LabelEdit() const;
    void LabelEdit(int v);
    double Indentation() const;
    void Indentation(double v);
    ui::ImageList* ImageList() const;
    void ImageList(ui::ImageList* v);
    bool HideSelection() const;
    void HideSelection(bool v);
    int LineStyle() const;
    void LineStyle(int v);
    int Style() const;
    void Style(int v);
    const std::string& PathSeparator() const;
    void PathSeparator(const std::string& v);
    bool Checkboxes() const;
    void Checkboxes(bool v);
    // The node at a point (container scale units, relative to the tree), or
    // nullptr. Rows are 16 pixels high, top to bottom in display order.
    vb::Ptr<Node> HitTest(double x, double y) const;
    void StartLabelEdit();

    vb::Event<Node&> NodeClick;
    vb::Event<Node&> NodeCheck;
    vb::Event<Node&> Expand;
    vb::Event<Node&> Collapse;
    vb::Event<int& /*Cancel*/> BeforeLabelEdit;
    vb::Event<int& /*Cancel*/, std::string& /*NewString*/> AfterLabelEdit;

    // Ours: the visible nodes top to bottom (children of collapsed nodes left out).
    std::vector<Node*> displayOrder() const;
    // The node whose label is being edited (StartLabelEdit or a user's
    // second click with automatic label editing), or nullptr.
    Node* editingNode() const { return m_editing; }
    static constexpr int kRowPixels = 16;

protected:
    void resetState() override;
    std::string windowClass() const override { return "TreeView20WndClass"; }
    void defaultKeyDown(int keyCode, int shift) override;

private:
    friend class Node;
    friend class NodesCollection;
    friend class UserActions;
    void sortLevel(std::vector<Node*>& level);
    std::vector<Node*>& levelOf(Node* node) { return node->m_parent ? node->m_parent->m_children : m_roots; }
    void selectByUser(Node* node);
    NodesCollection m_nodes;
    std::vector<Node*> m_roots;
    Node* m_selected = nullptr;
    Node* m_editing = nullptr;
    bool m_sorted = false, m_hideSelection = true, m_checkboxes = false;
    int m_labelEdit = tvwAutomatic, m_lineStyle = 0, m_style = 7;
    double m_indentation = 566.9;
    ui::ImageList* m_imageList = nullptr;
    std::string m_pathSeparator = "\\";
};

// ---- ListView -------------------------------------------------------------------
class ColumnHeader : public vb::Object {
public:
    std::string TypeName() const override { return "ColumnHeader"; }
    const std::string& Text() const { return m_text; }
    void Text(const std::string& v) { m_text = v; }
    const std::string& Key() const { return m_key; }
    long Index() const { return m_index; }
    // In the list's scale units (twips by default).
    double Width() const { return m_width; }
    void Width(double v) { m_width = v; }
    int Alignment() const { return m_alignment; }
    void Alignment(int v) { m_alignment = v; }
    const vb::Variant& Tag() const { return m_tag; }
    void Tag(vb::Variant v) { m_tag = std::move(v); }
    // The SubItems index that shows in this column (0 for the first column).
    long SubItemIndex() const { return m_index - 1; }

private:
    friend class detail::ItemList<ColumnHeader>;
    friend class ColumnHeadersCollection;
    long m_index = 0;
    std::string m_text, m_key;
    double m_width = 1440;
    int m_alignment = lvwColumnLeft;
    vb::Variant m_tag;
};

class ColumnHeadersCollection : public detail::ItemList<ColumnHeader> {
public:
    ColumnHeader& Add(const KeyOrIndex& index = {}, const std::string& key = {}, const std::string& text = {},
                      std::optional<double> width = {}, int alignment = lvwColumnLeft);
    void Remove(const KeyOrIndex& which);
    void Clear();
};

class ListItem : public vb::Object {
public:
    std::string TypeName() const override { return "ListItem"; }
    const std::string& Text() const;
    void Text(const std::string& v);
    const std::string& Key() const;
    void Key(const std::string& v);
    const vb::Variant& Tag() const;
    void Tag(vb::Variant v);
    long Index() const;
    // SubItems(1 ..): the texts of the further columns (380 for index < 1;
    // 35600 past the columns).
    std::string SubItems(int index) const;
    void SubItems(int index, const std::string& v);
    // The item's own selection mark. It is kept apart from the list's
    // SelectedItem: clearing it does not change SelectedItem.
    bool Selected() const;
    void Selected(bool v);
    KeyOrIndex Icon() const;
    void Icon(const KeyOrIndex& v);
    KeyOrIndex SmallIcon() const;
    void SmallIcon(const KeyOrIndex& v);
    OLE_COLOR ForeColor() const;
    void ForeColor(OLE_COLOR v);
    bool Bold() const;
    void Bold(bool v);
    const std::string& ToolTipText() const;
    void ToolTipText(const std::string& v);
    bool Checked() const;
    void Checked(bool v);
    bool Ghosted() const;
    void Ghosted(bool v);
    bool EnsureVisible();
    ListView& listView() const;  // ours

private:
    friend class detail::ItemList<ListItem>;
    friend class ListItemsCollection;
    friend class ListView;
    friend class UserActions;
    void check() const;
    ListView* m_list = nullptr;
    long m_index = 0;
    std::string m_text, m_key, m_toolTipText;
    vb::Variant m_tag;
    std::vector<std::string> m_subItems;
    bool m_selected = false, m_bold = false, m_checked = false, m_ghosted = false;
    KeyOrIndex m_icon, m_smallIcon;
    OLE_COLOR m_foreColor = vbWindowText;
};

class ListItemsCollection : public detail::ItemList<ListItem> {
public:
    // VB's ListItems.Add(Index, Key, Text, Icon, SmallIcon). A sorted list
    // puts the item in order.
    ListItem& Add(const KeyOrIndex& index = {}, const std::string& key = {}, const std::string& text = {},
                  const KeyOrIndex& icon = {}, const KeyOrIndex& smallIcon = {});
    void Remove(const KeyOrIndex& which);
    void Clear();

private:
    friend class ListView;
    friend class ListItem;
    ListView* m_list = nullptr;
};

class ListView : public Control {
public:
    ListView();
    std::string TypeName() const override { return "ListView"; }
    ListItemsCollection& ListItems();
    ColumnHeadersCollection& ColumnHeaders();
    // Setting it selects the item (its Selected becomes True; in a single
    // selection list the others' becomes False) without ItemClick.
    vb::Ptr<ListItem> SelectedItem() const;
    void SelectedItem(ListItem* v);
    int View() const;
    void View(int v);
    // With Sorted the items stay in the order of column SortKey (0: Text),
    // SortOrder ascending or descending, without regard to case.
    bool Sorted() const;
    void Sorted(bool v);
    int SortKey() const;
    void SortKey(int v);
    int SortOrder() const;
    void SortOrder(int v);
    bool MultiSelect() const;
    void MultiSelect(bool v);
    int LabelEdit() const;
    void LabelEdit(int v);
    bool FullRowSelect() const;
    void FullRowSelect(bool v);
    bool HideColumnHeaders() const;
    void HideColumnHeaders(bool v);
    bool HideSelection() const;
    void HideSelection(bool v);
    bool Checkboxes() const;
    void Checkboxes(bool v);
    bool GridLines() const;
    void GridLines(bool v);
    ui::ImageList* Icons() const;
    void Icons(ui::ImageList* v);
    ui::ImageList* SmallIcons() const;
    void SmallIcons(ui::ImageList* v);
    // The first item from index (1-based; not given: 1) whose text (or
    // sub-item, or tag) matches: lvwWholeWord the whole text or its first
    // words, lvwPartial a prefix; without regard to case. nullptr when none.
    vb::Ptr<ListItem> FindItem(const std::string& text, int where = lvwText, const KeyOrIndex& index = {},
                               int match = lvwWholeWord) const;
    // The item at a point (scale units, relative to the list), or nullptr.
    // Report view: a 18-pixel header (unless hidden) and 16-pixel rows.
    vb::Ptr<ListItem> HitTest(double x, double y) const;
    vb::Ptr<ListItem> GetFirstVisible() const;
    void StartLabelEdit();

    vb::Event<ListItem&> ItemClick;
    vb::Event<ListItem&> ItemCheck;
    vb::Event<ColumnHeader&> ColumnClick;
    vb::Event<int& /*Cancel*/> BeforeLabelEdit;
    vb::Event<int& /*Cancel*/, std::string& /*NewString*/> AfterLabelEdit;

    ListItem* editingItem() const { return m_editing; }  // ours
    static constexpr int kRowPixels = 16;
    static constexpr int kHeaderPixels = 18;

protected:
    void resetState() override;
    std::string windowClass() const override { return "ListView20WndClass"; }
    void defaultKeyDown(int keyCode, int shift) override;

private:
    friend class ListItem;
    friend class ListItemsCollection;
    friend class UserActions;
    void resort();
    void selectByUser(ListItem* item);
    ListItemsCollection m_items;
    ColumnHeadersCollection m_columns;
    ListItem* m_selected = nullptr;
    ListItem* m_editing = nullptr;
    int m_view = lvwIcon, m_sortKey = 0, m_sortOrder = lvwAscending, m_labelEdit = lvwAutomatic;
    bool m_sorted = false, m_multiSelect = false, m_fullRowSelect = false, m_hideColumnHeaders = false,
         m_hideSelection = true, m_checkboxes = false, m_gridLines = false;
    ui::ImageList* m_icons = nullptr;
    ui::ImageList* m_smallIcons = nullptr;
};

// ---- Toolbar --------------------------------------------------------------------
class Button : public vb::Object {
public:
    std::string TypeName() const override { return "Button"; }
    const std::string& Key() const { return m_key; }
    long Index() const { return m_index; }
    const std::string& Caption() const { return m_caption; }
    void Caption(const std::string& v) { m_caption = v; }
    bool Enabled() const { return m_enabled; }
    void Enabled(bool v) { m_enabled = v; }
    bool Visible() const { return m_visible; }
    void Visible(bool v) { m_visible = v; }
    const std::string& ToolTipText() const { return m_toolTipText; }
    void ToolTipText(const std::string& v) { m_toolTipText = v; }
    KeyOrIndex Image() const { return m_image; }
    void Image(const KeyOrIndex& v);
    int Style() const { return m_style; }
    void Style(int v) { m_style = v; }
    // tbrUnpressed 0 / tbrPressed 1 (check and group buttons).
    int Value() const { return m_value; }
    void Value(int v);
    const std::string& Tag() const { return m_tag; }
    void Tag(const std::string& v) { m_tag = v; }
    const std::string& Description() const { return m_description; }
    void Description(const std::string& v) { m_description = v; }
    Toolbar& toolbar() const { return *m_toolbar; }  // ours

private:
    friend class detail::ItemList<Button>;
    friend class ButtonsCollection;
    friend class UserActions;
    Toolbar* m_toolbar = nullptr;
    long m_index = 0;
    std::string m_key, m_caption, m_toolTipText, m_tag, m_description;
    bool m_enabled = true, m_visible = true;
    KeyOrIndex m_image;
    int m_style = tbrDefault, m_value = tbrUnpressed;
};

class ButtonsCollection : public detail::ItemList<Button> {
public:
    Button& Add(const KeyOrIndex& index = {}, const std::string& key = {}, const std::string& caption = {},
                int style = tbrDefault, const KeyOrIndex& image = {});
    void Remove(const KeyOrIndex& which);
    void Clear();

private:
    friend class Toolbar;
    Toolbar* m_toolbar = nullptr;
};

class Toolbar : public Control {
public:
    Toolbar();
    std::string TypeName() const override { return "Toolbar"; }
    ButtonsCollection& Buttons();
    ui::ImageList* ImageList() const;
    void ImageList(ui::ImageList* v);
    bool ShowTips() const;
    void ShowTips(bool v);
    int Style() const;
    void Style(int v);
    bool Wrappable() const;
    void Wrappable(bool v);

    vb::Event<Button&> ButtonClick;

    bool canTakeFocus() const override { return false; }
    bool hasTabStop() const override { return false; }

protected:
    void resetState() override;
    std::string windowClass() const override { return "msvb_lib_toolbar"; }

private:
    ButtonsCollection m_buttons;
    ui::ImageList* m_imageList = nullptr;
    bool m_showTips = true, m_wrappable = true;
    int m_style = 0;
};

// ---- TabStrip -------------------------------------------------------------------
class Tab : public vb::Object {
public:
    std::string TypeName() const override { return "Tab"; }
    const std::string& Caption() const { return m_caption; }
    void Caption(const std::string& v) { m_caption = v; }
    const std::string& Key() const { return m_key; }
    long Index() const { return m_index; }
    // Setting True selects the tab (the strip's Click runs).
    bool Selected() const;
    void Selected(bool v);
    const vb::Variant& Tag() const { return m_tag; }
    void Tag(vb::Variant v) { m_tag = std::move(v); }
    const std::string& ToolTipText() const { return m_toolTipText; }
    void ToolTipText(const std::string& v) { m_toolTipText = v; }
    KeyOrIndex Image() const { return m_image; }
    void Image(const KeyOrIndex& v) { m_image = v; }

private:
    friend class detail::ItemList<Tab>;
    friend class TabsCollection;
    friend class TabStrip;
    TabStrip* m_strip = nullptr;
    long m_index = 0;
    std::string m_caption, m_key, m_toolTipText;
    vb::Variant m_tag;
    KeyOrIndex m_image;
};

class TabsCollection : public detail::ItemList<Tab> {
public:
    // The first tab added becomes the selected one (without Click).
    Tab& Add(const KeyOrIndex& index = {}, const std::string& key = {}, const std::string& caption = {},
             const KeyOrIndex& image = {});
    void Remove(const KeyOrIndex& which);
    void Clear();

private:
    friend class TabStrip;
    TabStrip* m_strip = nullptr;
};

class TabStrip : public Control {
public:
    TabStrip();
    std::string TypeName() const override { return "TabStrip"; }
    TabsCollection& Tabs();
    // Setting it selects the tab: BeforeClick (which may cancel), then Click,
    // when the selection changes.
    vb::Ptr<Tab> SelectedItem() const;
    void SelectedItem(Tab* v);
    ui::ImageList* ImageList() const;
    void ImageList(ui::ImageList* v);
    bool MultiRow() const;
    void MultiRow(bool v);
    int Style() const;
    void Style(int v);

    vb::Event<int& /*Cancel*/> BeforeClick;

protected:
    void resetState() override;
    std::string windowClass() const override { return "TabStrip20WndClass"; }
    void defaultKeyDown(int keyCode, int shift) override;

private:
    friend class Tab;
    friend class TabsCollection;
    friend class UserActions;
    bool select(Tab* tab);
    TabsCollection m_tabs;
    Tab* m_selected = nullptr;
    ui::ImageList* m_imageList = nullptr;
    bool m_multiRow = false;
    int m_style = 0;
};

}  // namespace ui
