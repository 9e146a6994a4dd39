#pragma once
// The control kinds of VB's toolbox the product uses (TextBox, ComboBox,
// ListBox, CheckBox, OptionButton, CommandButton, Label, Frame, PictureBox,
// Image, Timer, Line, Menu). The common controls (TreeView, ListView,
// ImageList, Toolbar, TabStrip), the tabbed dialog and the rich-text box are
// in their own headers, included at the end so that this one header gives
// every kind.
//
// Events fire as VB fires them, also when code sets a value:
//   TextBox.Text / SelText        -> Change (only when the text differs)
//   ComboBox.ListIndex, ListBox.ListIndex -> Click (when the index changes)
//   ComboBox.Text (Style 0)       -> Change; on a drop-down list (Style 2)
//                                    Text selects the entry or raises 383
//   CheckBox.Value                -> Click (when the value changes)
//   OptionButton.Value = True     -> Click, and the other options of the same
//                                    container become False
//   CommandButton.Value = True    -> Click
// Window messages sent to a list or combo box (SendMessageA) are answered with
// Windows' rules and raise no VB events, as on Windows.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/ui/Control.h"
#include "platform/ui/EditField.h"

namespace ui {

namespace detail {
// The entries of a list or combo box. A list of many thousand entries is
// filled one AddItem (or LB_/CB_INSERTSTRING after a FINDSTRINGEXACT that
// skips a text already there) at a time, so each step costs little however
// long the list is: the entries stand in runs of a few hundred, so that one
// goes in or out anywhere without moving the others, each with its text in
// lower case beside it; a sorted insert and an exact search from the top
// bisect while the entries stand in their sorted order, and otherwise the
// search asks an index of each text's first entry (kept while entries are
// only added at the end, made again on the next search after any other change).
class ListEntries {
public:
    struct Entry {
        std::string text;
        long itemData = 0;
        bool selected = false;
    };
    bool sorted = false;

    int count() const { return m_count; }
    bool empty() const { return m_count == 0; }
    // The entry at a 0-based index; 381 "Invalid property array index" outside.
    // A text changes only through setText (the runs keep it in lower case).
    Entry& at(int index);
    const Entry& at(int index) const { return const_cast<ListEntries*>(this)->at(index); }
    // The same without the check: the index is in the list.
    Entry& operator[](int index) { return slotAt(index).entry; }
    const Entry& operator[](int index) const { return const_cast<ListEntries*>(this)->slotAt(index).entry; }
    // Every entry, first to last.
    template <class F>
    void forEach(F&& f) {
        for (auto& run : m_runs)
            for (auto& slot : run) f(slot.entry);
    }
    template <class F>
    void forEach(F&& f) const {
        for (const auto& run : m_runs)
            for (const auto& slot : run) f(slot.entry);
    }
    // Where a new entry goes: at index, or at the end, or in sorted order.
    // The sorted order is the list control's: letter case ignored, and an
    // entry that begins with "<" ("<All>", "<New Variable>") before every
    // other, as the system's word sort puts such marks before digits and
    // letters; an entry goes after those equal to it.
    int insert(const std::string& text, int index);
    void erase(int index);
    void clear();
    void setText(int index, const std::string& text);
    // Sorted = True: the entries in the order of their texts in lower case,
    // entries of one such text as they stood.
    void sortByText();
    // Windows' find rules: start is the index after which the search begins
    // (-1 or out of range: from the top); it wraps around and ends with the
    // start entry. Case-insensitive; prefix or whole text. -1 when none.
    int find(const std::string& text, int start, bool exact) const;

private:
    struct Slot {
        Entry entry;
        std::string lower;  // the text in lower case (vb::toLowerText)
    };
    static constexpr std::size_t kRunLength = 256;
    Slot& slotAt(int index);
    // Whether a's text goes before b's in the sorted order.
    static bool keyLess(const Slot& a, const Slot& b);
    // Puts the slot at index (0 .. count) and keeps the order and the index.
    void place(int index, Slot slot);
    void endsFrom(std::size_t run);
    bool inOrderAround(int index) const;

    std::vector<std::vector<Slot>> m_runs;  // none empty
    std::vector<int> m_ends;                // the index after each run's last entry
    int m_count = 0;
    bool m_inOrder = true;                                 // every entry's sort key at most the next one's
    mutable std::unordered_map<std::string, int> m_first;  // lower-case text -> its first entry
    mutable bool m_firstKnown = true;
};
}  // namespace detail

// ---- TextBox -------------------------------------------------------------------
class TextBox : public Control {
public:
    TextBox();
    std::string TypeName() const override { return "TextBox"; }

    const std::string& Text() const;
    void Text(const std::string& v);
    // Selection, in characters (0-based start).
    long SelStart() const;
    void SelStart(long v);
    long SelLength() const;
    void SelLength(long v);
    std::string SelText() const;
    void SelText(const std::string& v);
    bool MultiLine() const;
    void MultiLine(bool v);
    // A locked box takes the focus but the user cannot change its text.
    bool Locked() const;
    void Locked(bool v);
    // The most characters the user can type (0: no limit); code is not limited.
    long MaxLength() const;
    void MaxLength(long v);
    const std::string& PasswordChar() const;
    void PasswordChar(const std::string& v);
    int Alignment() const;
    void Alignment(int v);
    bool HideSelection() const;
    void HideSelection(bool v);

    vb::Event<> Change;

protected:
    void resetState() override;
    std::string windowClass() const override { return "ThunderRT6TextBox"; }
    std::string windowText() const override { return m_edit.text(); }
    win::LRESULT windowProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;
    void defaultKeyDown(int keyCode, int shift) override;
    void defaultKeyPress(int keyAscii) override;
    win::POINT caretPoint() const override;

private:
    friend class UserActions;
    void setTextRaw(const std::string& v, bool fireChange);
    EditField::Rules rules() const;
    // Makes a key's edit; Change when the text changed.
    void userEdit(const std::optional<EditField::Edit>& edit);
    EditField m_edit;
    bool m_multiLine = false, m_locked = false, m_hideSelection = true;
    long m_maxLength = 0;
    std::string m_passwordChar;
    int m_alignment = vbLeftJustify;
};

// ---- ComboBox and ListBox: the list they share ------------------------------------
// Ours: the entries, the selected index and what VB and Windows' messages do
// to them alike. The kinds differ in what selecting an entry does (select).
class ListControl : public Control {
public:
    // Adds at index (0 .. ListCount; 5 otherwise) or, without one, at the end
    // or in sorted order. NewIndex is the new entry's index.
    void AddItem(const std::string& item, std::optional<int> index = {});
    int ListCount() const;
    // -1 for none. Setting it selects the entry and raises Click when the
    // index changes; 380 outside -1 .. ListCount - 1.
    int ListIndex() const;
    void ListIndex(int v);
    // 381 for an index outside the list.
    long ItemData(int index) const;
    void ItemData(int index, long v);
    int NewIndex() const;
    bool Sorted() const;
    void Sorted(bool v);
    int TopIndex() const;
    void TopIndex(int v);

    int findEntry(const std::string& text, bool exact) const { return m_list.find(text, -1, exact); }

protected:
    // The numbers of one kind's messages (CB_... or LB_...).
    struct ListMessages {
        win::UINT findString, findStringExact, insertString, addString, deleteString, getCount, getItemData, getText,
            getTextLength, getCurSel;
    };
    virtual void select(int index, bool fireClick) = 0;
    // Empties the list and the selection (a form's design values).
    void resetList();
    // Removes an entry (5 outside the list); true when it was the selected one.
    bool removeEntry(int index);
    // Answers the messages both kinds answer alike; nullopt for any other.
    std::optional<win::LRESULT> listMessage(const ListMessages& numbers, win::UINT msg, win::WPARAM wParam,
                                            win::LPARAM lParam);

    detail::ListEntries m_list;
    int m_listIndex = -1, m_newIndex = -1, m_topIndex = 0;
};

// ---- ComboBox ------------------------------------------------------------------
class ComboBox : public ListControl {
public:
    ComboBox();
    std::string TypeName() const override { return "ComboBox"; }

    // 0 drop-down combo (an edit field and a list), 1 simple combo, 2
    // drop-down list (no edit field: Text is always an entry or "").
    int Style() const;
    void Style(int v);
    // 5 for an index outside the list.
    void RemoveItem(int index);
    // Removes every entry and the text.
    void Clear();
    // "" past the end; 381 for an index below -1.
    std::string List(int index) const;
    void List(int index, const std::string& v);
    // Selecting an entry (ListIndex) makes its text Text.
    std::string Text() const;
    void Text(const std::string& v);
    bool Locked() const;
    void Locked(bool v);
    long SelStart() const;
    void SelStart(long v);
    long SelLength() const;
    void SelLength(long v);
    std::string SelText() const;
    void SelText(const std::string& v);

    vb::Event<> Change;
    vb::Event<> DropDown;
    vb::Event<> Scroll;

    // Ours: the list is dropped down (CB_SHOWDROPDOWN or the user); its width
    // in pixels (CB_SETDROPPEDWIDTH; 0 = the control's).
    bool droppedDown() const { return m_dropped; }
    int droppedWidth() const { return m_droppedWidth; }

protected:
    void resetState() override;
    std::string windowClass() const override { return "ThunderRT6ComboBox"; }
    std::string windowText() const override { return m_edit.text(); }
    win::LRESULT windowProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;
    void defaultKeyDown(int keyCode, int shift) override;
    void defaultKeyPress(int keyAscii) override;
    win::POINT caretPoint() const override;

private:
    friend class UserActions;
    void select(int index, bool fireClick) override;
    void setTextRaw(const std::string& v, bool fireChange);
    EditField::Rules rules() const;
    // Makes a key's (or code's SelText) edit of the edit portion; Change when
    // the text changed.
    void userEdit(const std::optional<EditField::Edit>& edit);
    void dropDown(bool show);
    EditField m_edit;
    int m_style = vbComboDropdown, m_droppedWidth = 0;
    bool m_locked = false, m_dropped = false;
};

// ---- ListBox -------------------------------------------------------------------
class ListBox : public ListControl {
public:
    ListBox();
    std::string TypeName() const override { return "ListBox"; }

    void RemoveItem(int index);
    void Clear();
    std::string List(int index) const;
    void List(int index, const std::string& v);
    // ListIndex is the selected entry (single selection) or the focus entry
    // (multi-select).
    // The text of the ListIndex entry; setting it selects the first entry with
    // that text (case-insensitive) or none.
    std::string Text() const;
    void Text(const std::string& v);
    // 0 standard, 1 check boxes (Selected is the tick).
    int Style() const;
    void Style(int v);
    int MultiSelect() const;
    void MultiSelect(int v);
    // Selecting an entry by code raises Click (and ItemCheck with check boxes).
    bool Selected(int index) const;
    void Selected(int index, bool v);
    int SelCount() const;

    vb::Event<int /*Item*/> ItemCheck;
    vb::Event<> Scroll;

    int horizontalExtent() const { return m_horizontalExtent; }

protected:
    void resetState() override;
    std::string windowClass() const override { return "ThunderRT6ListBox"; }
    win::LRESULT windowProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;
    void defaultKeyDown(int keyCode, int shift) override;
    void defaultKeyPress(int keyAscii) override;

private:
    friend class UserActions;
    void select(int index, bool fireClick) override;
    int selectedCount() const;
    int m_style = vbListBoxStandard, m_multiSelect = vbMultiSelectNone, m_horizontalExtent = 0;
};

// ---- CheckBox ------------------------------------------------------------------
class CheckBox : public Control {
public:
    CheckBox();
    std::string TypeName() const override { return "CheckBox"; }
    const std::string& Caption() const;
    void Caption(const std::string& v);
    // vbUnchecked 0, vbChecked 1, vbGrayed 2 (380 otherwise). Raises Click
    // when it changes.
    int Value() const;
    void Value(int v);
    int Alignment() const;
    void Alignment(int v);

protected:
    void resetState() override;
    std::string windowClass() const override { return "ThunderRT6CheckBox"; }
    std::string windowText() const override { return m_caption; }
    void defaultKeyPress(int keyAscii) override;

private:
    friend class UserActions;
    void userToggle();
    std::string m_caption;
    int m_value = vbUnchecked, m_alignment = vbLeftJustify;
};

// ---- OptionButton ----------------------------------------------------------------
class OptionButton : public Control {
public:
    OptionButton();
    std::string TypeName() const override { return "OptionButton"; }
    const std::string& Caption() const;
    void Caption(const std::string& v);
    // True selects this option: Click, and the other options of the same
    // container become False (without Click).
    bool Value() const;
    void Value(bool v);

protected:
    void resetState() override;
    std::string windowClass() const override { return "ThunderRT6OptionButton"; }
    std::string windowText() const override { return m_caption; }

private:
    friend class UserActions;
    void choose(bool alwaysClick);
    std::string m_caption;
    bool m_value = false;
};

// ---- CommandButton ----------------------------------------------------------------
class CommandButton : public Control {
public:
    CommandButton();
    std::string TypeName() const override { return "CommandButton"; }
    const std::string& Caption() const;
    void Caption(const std::string& v);
    // One Default and one Cancel button per form: setting True clears the
    // others'. Enter clicks the Default button, Escape the Cancel button.
    bool Default() const;
    void Default(bool v);
    bool Cancel() const;
    void Cancel(bool v);
    // Value = True clicks the button (Click runs); it reads False.
    bool Value() const;
    void Value(bool v);
    int Style() const;
    void Style(int v);
    vb::PicturePtr Picture() const;
    void Picture(vb::PicturePtr v);

protected:
    void resetState() override;
    std::string windowClass() const override { return "ThunderRT6CommandButton"; }
    std::string windowText() const override { return m_caption; }
    void defaultKeyPress(int keyAscii) override;

private:
    std::string m_caption;
    bool m_default = false, m_cancel = false;
    int m_style = 0;
    vb::PicturePtr m_picture;
};

// ---- Label ------------------------------------------------------------------------
class Label : public Control {
public:
    Label();
    std::string TypeName() const override { return "Label"; }
    const std::string& Caption() const;
    void Caption(const std::string& v);
    int Alignment() const;
    void Alignment(int v);
    bool AutoSize() const;
    void AutoSize(bool v);
    int BackStyle() const;
    void BackStyle(int v);
    int BorderStyle() const;
    void BorderStyle(int v);
    bool WordWrap() const;
    void WordWrap(bool v);
    bool UseMnemonic() const;
    void UseMnemonic(bool v);

    bool windowed() const override { return false; }
    bool canTakeFocus() const override { return false; }
    bool hasTabStop() const override { return false; }

protected:
    void resetState() override;
    std::string windowClass() const override { return {}; }

private:
    std::string m_caption;
    int m_alignment = vbLeftJustify, m_backStyle = 1, m_borderStyle = 0;
    bool m_autoSize = false, m_wordWrap = false, m_useMnemonic = true;
};

// ---- Frame ------------------------------------------------------------------------
// A container: a disabled or hidden frame makes the controls in it unusable
// while their own Enabled and Visible stay True.
class Frame : public Control {
public:
    Frame();
    std::string TypeName() const override { return "Frame"; }
    const std::string& Caption() const;
    void Caption(const std::string& v);
    int BorderStyle() const;
    void BorderStyle(int v);

    bool canTakeFocus() const override { return false; }
    bool hasTabStop() const override { return false; }
    bool isContainer() const override { return true; }

protected:
    void resetState() override;
    std::string windowClass() const override { return "ThunderRT6Frame"; }
    std::string windowText() const override { return m_caption; }

private:
    std::string m_caption;
    int m_borderStyle = 1;
};

// ---- PictureBox -------------------------------------------------------------------
class PictureBox : public Control {
public:
    PictureBox();
    std::string TypeName() const override { return "PictureBox"; }
    vb::PicturePtr Picture() const;
    void Picture(vb::PicturePtr v);
    bool AutoRedraw() const;
    void AutoRedraw(bool v);
    bool AutoSize() const;
    void AutoSize(bool v);
    int BorderStyle() const;
    void BorderStyle(int v);
    // The scale of the controls inside it (see Form).
    int ScaleMode() const;
    void ScaleMode(int v);
    double ScaleWidth() const;
    void ScaleWidth(double v);
    double ScaleHeight() const;
    void ScaleHeight(double v);
    double ScaleX(double width, int fromScale = vbHimetric, int toScale = -1) const;
    double ScaleY(double height, int fromScale = vbHimetric, int toScale = -1) const;
    // Clears what was drawn (the Picture stays).
    void Cls();

    vb::Event<> Change;
    vb::Event<> Resize;
    vb::Event<> Paint;

    bool isContainer() const override { return true; }
    double twipsPerUnitX() const;
    double twipsPerUnitY() const;

protected:
    void resetState() override;
    std::string windowClass() const override { return "ThunderRT6PictureBox"; }

private:
    vb::PicturePtr m_picture;
    bool m_autoRedraw = false, m_autoSize = false;
    int m_borderStyle = 1, m_scaleMode = vbTwips;
    double m_scaleWidth = 0, m_scaleHeight = 0;
};

// ---- Image --------------------------------------------------------------------------
class Image : public Control {
public:
    Image();
    std::string TypeName() const override { return "Image"; }
    vb::PicturePtr Picture() const;
    void Picture(vb::PicturePtr v);
    bool Stretch() const;
    void Stretch(bool v);
    int BorderStyle() const;
    void BorderStyle(int v);

    bool windowed() const override { return false; }
    bool canTakeFocus() const override { return false; }
    bool hasTabIndex() const override { return false; }
    bool hasTabStop() const override { return false; }

protected:
    void resetState() override;
    std::string windowClass() const override { return {}; }
    void onUnload() override;

private:
    vb::PicturePtr m_picture;
    bool m_stretch = false;
    int m_borderStyle = 0;
};

// ---- Timer --------------------------------------------------------------------------
// Ticks every Interval milliseconds of the Machine's clock while Enabled,
// Interval > 0 and its form loaded; but a tick runs only when messages are
// pumped (Machine::pump/advance: DoEvents, a modal form, a message box), and
// never while the timer's own handler is still running (a tick that falls due
// then is dropped). Setting Interval restarts the count; Interval 0 stops it.
// (The class is TimerControl because its event has VB's name, Timer, and a
// C++ class cannot have a member of its own name; ui::Timer names it too.)
class TimerControl : public Control, public platform::TimerSource {
public:
    TimerControl();
    ~TimerControl() override;
    std::string TypeName() const override { return "Timer"; }
    // 0 .. 65535 (380 otherwise).
    long Interval() const;
    void Interval(long v);

    vb::Event<> Timer;  // the tick (VB's Timer event)

    bool windowed() const override { return false; }
    bool canTakeFocus() const override { return false; }
    bool hasTabIndex() const override { return false; }
    bool hasTabStop() const override { return false; }

    // TimerSource.
    std::optional<int64_t> nextDue() const override;
    void fireDue(int64_t now) override;
    bool running() const { return m_running; }  // ours: the handler is running

protected:
    void resetState() override;
    std::string windowClass() const override { return {}; }
    void onUnload() override;
    void onLoaded() override;
    void enabledChanged() override { update(true); }

private:
    void update(bool restart);
    long m_interval = 0;
    std::optional<int64_t> m_due;
    bool m_running = false;
    platform::Machine* m_registeredOn = nullptr;
};
using Timer = TimerControl;

// ---- Line ---------------------------------------------------------------------------
class Line : public Control {
public:
    Line();
    std::string TypeName() const override { return "Line"; }
    double X1() const;
    void X1(double v);
    double Y1() const;
    void Y1(double v);
    double X2() const;
    void X2(double v);
    double Y2() const;
    void Y2(double v);
    OLE_COLOR BorderColor() const;
    void BorderColor(OLE_COLOR v);
    int BorderWidth() const;
    void BorderWidth(int v);
    int BorderStyle() const;
    void BorderStyle(int v);

    bool windowed() const override { return false; }
    bool canTakeFocus() const override { return false; }
    bool hasTabIndex() const override { return false; }
    bool hasTabStop() const override { return false; }

protected:
    void resetState() override;
    std::string windowClass() const override { return {}; }

private:
    double m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    OLE_COLOR m_borderColor = vbWindowText;
    int m_borderWidth = 1, m_borderStyle = 1;
};

// ---- Menu ---------------------------------------------------------------------------
// A menu item. Items of a pop-up are declared with the pop-up menu as their
// container: add<ui::Menu>(mnuPopUp, "mnuRename", ...). Form::PopupMenu shows
// one to the user.
class Menu : public Control {
public:
    Menu();
    std::string TypeName() const override { return "Menu"; }
    const std::string& Caption() const;
    void Caption(const std::string& v);
    bool Checked() const;
    void Checked(bool v);
    // The items whose container is this menu, in declaration order.
    std::vector<Menu*> items() const;

    bool windowed() const override { return false; }
    bool canTakeFocus() const override { return false; }
    bool hasTabIndex() const override { return false; }
    bool hasTabStop() const override { return false; }
    bool isContainer() const override { return true; }

protected:
    void resetState() override;
    std::string windowClass() const override { return {}; }

private:
    std::string m_caption;
    bool m_checked = false;
};

}  // namespace ui

#include "platform/ui/CommonControls.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/SSTab.h"
