#pragma once
// ui::UserActions: what a person does to forms and controls, for the scripted
// user of the tests and for vbehost's dialog scripts. Every action goes
// through the events a person's would (focus with Validate, MouseDown/
// MouseUp/Click, KeyDown/KeyPress/KeyUp with KeyPreview, Enter and Escape on
// the Default and Cancel buttons ...), and afterwards lets pending timers run
// once, as the message loop of a shown form does.
//
// The user can only reach what Windows would let them: a control that is
// invisible or disabled, inside an invisible or disabled container, on a tab
// of a tabbed dialog that is not the current one, on a form that is not shown
// or lies behind a modal form, cannot be used. Such an action throws
// UserActionError naming the form, the control and the reason.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace ui {

class UserActionError : public std::runtime_error {
public:
    UserActionError(std::string form, std::string control, std::string reason);
    const std::string& form() const { return m_form; }
    const std::string& control() const { return m_control; }
    const std::string& reason() const { return m_reason; }

private:
    std::string m_form, m_control, m_reason;
};

// What a script could have written where it named something that is not
// there: "there are \"A\", \"B\"" (each text quoted, in the order given), or
// "there is nothing". The one wording of every "no such ..." a user's action
// meets: a control, a list's entry, a tree's node, a list view's item, a module.
std::string thereAre(const std::vector<std::string>& there);

// "Enter" -> {13, 0}; "Shift+Tab" -> {9, vbShiftMask}; "Ctrl+Alt+A"; "F1";
// "Esc"/"Escape"; "Down"; "Space"; "a" or "A" -> {65, 0}; "5"; a number is a
// key code. Names without regard to case. std::invalid_argument for an
// unknown name.
std::pair<int, int> parseKey(const std::string& name);

class UserActions {
public:
    // ---- focus and keys ------------------------------------------------------------
    // The user clicks into the control (or tabs to it). False when the control
    // losing the focus kept it (its Validate cancelled).
    bool focus(Control& c);
    // Presses a key on the control, giving it the focus first: the dialog keys
    // (Tab moves the focus, Enter clicks the Default button or the focused
    // button, Escape the Cancel button), else KeyDown, KeyPress for a key that
    // makes a character, KeyUp, the form seeing each first with KeyPreview.
    void pressKey(Control& c, int keyCode, int shift = 0);
    void pressKey(Control& c, const std::string& keyName);
    // The same on a form that has no control with the focus.
    void pressKey(Form& f, int keyCode, int shift = 0);

    // ---- text ------------------------------------------------------------------------
    // Types each character into the control that takes typing (text box, rich
    // text box, drop-down combo), at its selection: KeyDown, KeyPress (the
    // handler may change or swallow it), the text changing (Change), KeyUp.
    // "\n" presses Enter, "\t" Tab, "\b" Backspace.
    void type(Control& c, const std::string& text);
    // Replaces the whole text: selects it, then types (or presses Delete for
    // an empty text).
    void setText(Control& c, const std::string& text);

    // ---- lists -----------------------------------------------------------------------
    // Chooses the entry with that text (exactly, else without regard to case)
    // in a list box or combo box: a combo drops down first (DropDown), then the
    // entry is selected (Click). No such entry: UserActionError.
    void choose(Control& listOrCombo, const std::string& entryText);
    void chooseIndex(Control& listOrCombo, int index);
    // Ticks or clears an entry of a list box with check boxes (ItemCheck, Click).
    void tickEntry(ListBox& list, const std::string& entryText, bool ticked);
    // Double-clicks an entry: chooses it, then DblClick.
    void doubleClickEntry(Control& listOrCombo, const std::string& entryText);

    // ---- clicks ------------------------------------------------------------------------
    // A check box to 0 or 1: one click when it differs (Click), else nothing.
    void tick(CheckBox& c, int value);
    // Clicks a control: focus (for a kind that takes it), MouseDown, MouseUp,
    // Click; a check box toggles, an option button is chosen (its group's
    // others cleared), a command button runs its Click.
    void click(Control& c, int button = vbLeftButton);
    void clickForm(Form& f, int button = vbLeftButton);
    // MouseDown, MouseUp, Click, DblClick, MouseUp, as VB raises them.
    void doubleClick(Control& c);
    // Clicks into the text of a text box or rich text box at the 0-based
    // character position (before that character): focus, the caret moves
    // there (SelChange), MouseDown and MouseUp at the caret's point, Click.
    void clickText(Control& c, long position);
    void mouseDown(Control& c, int button, int shift, double x, double y);
    void mouseUp(Control& c, int button, int shift, double x, double y);
    void mouseMove(Control& c, int button, int shift, double x, double y);
    // Clicks the screen just outside the form, above and left of its corner.
    // A window of the session's forms that holds the mouse capture gets the
    // click, as Windows sends it every mouse message: MouseDown at that point
    // in its own coordinates (negative), and MouseUp when it still holds the
    // capture afterwards. Without such a capture the click falls on a window
    // of another program and none of the session's forms hears of it.
    void clickOutside(Form& f, int button = vbLeftButton);

    // ---- common controls -----------------------------------------------------------------
    // Picks a node (it must be showing: its parents expanded): MouseDown,
    // NodeClick, MouseUp, Click. With the right button the selection stays and
    // only the mouse events and Click run.
    void pickNode(TreeView& tree, Node& node, int button = vbLeftButton);
    void pickNode(TreeView& tree, const std::string& key, int button = vbLeftButton);
    // A node by its path of texts ("Project\Modules\Module1"), the tree's separator.
    void pickNodePath(TreeView& tree, const std::string& path, int button = vbLeftButton);
    void doubleClickNode(TreeView& tree, Node& node);
    // Opens or closes a node with its plus/minus box (Expand / Collapse).
    void expandNode(TreeView& tree, Node& node, bool expand = true);
    // Edits a node's label: BeforeLabelEdit, AfterLabelEdit (either may cancel).
    void editLabel(TreeView& tree, Node& node, const std::string& newText);
    // Picks an item of a list view: MouseDown, ItemClick, MouseUp, Click.
    void pickItem(ListView& list, ListItem& item, int button = vbLeftButton);
    void pickItem(ListView& list, const std::string& textOrKey, int button = vbLeftButton);
    void doubleClickItem(ListView& list, ListItem& item);
    void clickColumn(ListView& list, ColumnHeader& column);
    void editLabel(ListView& list, ListItem& item, const std::string& newText);
    // Clicks a toolbar button by key or 1-based index (it must be enabled and
    // visible): check and group buttons change their Value, then ButtonClick.
    void clickButton(Toolbar& bar, const KeyOrIndex& button);
    // Picks a tab by 1-based index, key or caption (BeforeClick, Click).
    void pickTab(TabStrip& strip, const KeyOrIndex& tab);
    // Picks a tab (0-based) of a tabbed dialog; it must be visible and enabled.
    void pickTab(SSTab& tabs, int tab);
    // Chooses an item of a menu shown by PopupMenu (or of the form's menu bar).
    void clickMenu(Menu& item);

    // ---- forms ---------------------------------------------------------------------------
    // Closes the form with its control box (or Alt+F4): QueryUnload with
    // vbFormControlMenu, then Unload. Returns whether the form went.
    bool close(Form& f);

    // ---- by name (vbehost's scripts) --------------------------------------------------------
    // "txtName" or "cmdGetPath(1)", without regard to case; UserActionError
    // when the form has none.
    Control& control(Form& f, const std::string& name);
    // The script's `set CONTROL VALUE`: a text box, rich text box or drop-down
    // combo gets the text typed (setText); a list or drop-down list has the
    // entry chosen; a check box is ticked (0/1); an option button "True"/"1"
    // is clicked; a tabbed dialog or tab strip picks the tab; a tree view picks
    // the node of that key, or else of that path of texts; a list view the item
    // of that text or key; a toolbar clicks the button of that key.
    void setValue(Control& c, const std::string& value);
    // A tree's node by key, or else by its path of texts (the tree's
    // separator); a list view's item by key, or else by text.
    // UserActionError when there is none.
    Node& node(TreeView& tree, const std::string& keyOrPath);
    ListItem& item(ListView& list, const std::string& textOrKey);

    // Ours: throws UserActionError unless the user can reach the control.
    static void requireUsable(const Control& c);
    static void requireUsable(const Form& f);

private:
    Node& nodeByPath(TreeView& tree, const std::string& path);
    void pump();
    void typeChar(Control& c, char32_t ch);
};

}  // namespace ui
