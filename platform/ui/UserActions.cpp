#include "platform/ui/UserActions.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Machine.h"
#include "platform/ui/UiState.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Strings.h"

namespace ui {

namespace {

std::string lower(const std::string& s) {
    return vb::toLowerText(s);
}

[[noreturn]] void fail(const Control& c, const std::string& reason) {
    throw UserActionError(c.Parent().Name(), c.displayName(), reason);
}

[[noreturn]] void fail(const Form& f, const std::string& reason) {
    throw UserActionError(f.Name(), {}, reason);
}

// "it has no WHAT \"NAME\"" and what there is instead: the texts the user
// could have written at that step, each quoted ("it holds nothing" when
// there is none), so that a slip of the script shows what to write.
std::string notThere(const std::string& what, const std::vector<std::string>& there) {
    return "it has no " + what + "; " + (there.empty() ? "it holds nothing there" : thereAre(there));
}

std::vector<std::string> entryTexts(const detail::ListEntries& list) {
    std::vector<std::string> texts;
    list.forEach([&](const auto& e) { texts.push_back(e.text); });
    return texts;
}

// The key (and Shift) that types a character on a US keyboard; {0, 0} for a
// character no key makes.
std::pair<int, int> keyOfChar(char32_t ch) {
    if (ch >= U'a' && ch <= U'z') return {static_cast<int>(ch - U'a' + 'A'), 0};
    if (ch >= U'A' && ch <= U'Z') return {static_cast<int>(ch), vbShiftMask};
    if (ch >= U'0' && ch <= U'9') return {static_cast<int>(ch), 0};
    if (ch == U' ') return {vbKeySpace, 0};
    static const std::string shiftedDigits = ")!@#$%^&*(";
    if (ch < 128) {
        auto pos = shiftedDigits.find(static_cast<char>(ch));
        if (pos != std::string::npos) return {static_cast<int>('0' + pos), vbShiftMask};
    }
    struct Oem {
        int vk;
        char plain, shifted;
    };
    static const Oem oem[] = {{186, ';', ':'},  {187, '=', '+'}, {188, ',', '<'}, {189, '-', '_'},
                              {190, '.', '>'},  {191, '/', '?'}, {192, '`', '~'}, {219, '[', '{'},
                              {220, '\\', '|'}, {221, ']', '}'}, {222, '\'', '"'}};
    for (const auto& o : oem) {
        if (ch == static_cast<char32_t>(o.plain)) return {o.vk, 0};
        if (ch == static_cast<char32_t>(o.shifted)) return {o.vk, vbShiftMask};
    }
    return {0, 0};
}

// Runs one key press on the form's focused control (or c when given).
void runKey(Form& f, Control* c, int keyCode, int shift) {
    auto keep = f.shared_from_this();
    bool charFollows = FocusLogic::keyDown(f, c, keyCode, shift);
    if (charFollows && f.isShown()) {
        if (int a = FocusLogic::charOfKey(keyCode, shift)) FocusLogic::keyPress(f, c, a);
    }
    if (!f.isShown()) return;
    // The key goes up on whatever has the focus now (Tab may have moved it).
    Control* now = FocusLogic::focusedControl();
    if (now && &now->Parent() != &f) now = nullptr;
    FocusLogic::keyUp(f, now ? now : c, keyCode, shift);
}

bool truthy(const std::string& v) {
    auto l = lower(v);
    if (l == "true" || l == "1" || l == "-1" || l == "yes") return true;
    if (l == "false" || l == "0" || l == "no" || l.empty()) return false;
    throw std::invalid_argument("not a yes/no value: " + v);
}

std::string withoutAccessKeys(const std::string& caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

}  // namespace

std::string thereAre(const std::vector<std::string>& there) {
    if (there.empty()) return "there is nothing";
    std::string out = "there are ";
    for (std::size_t i = 0; i < there.size(); ++i) out += (i ? ", \"" : "\"") + there[i] + "\"";
    return out;
}

UserActionError::UserActionError(std::string form, std::string control, std::string reason)
    : std::runtime_error("the user cannot use " + (control.empty() ? "the form " + form : form + "." + control) + ": " +
                         reason),
      m_form(std::move(form)),
      m_control(std::move(control)),
      m_reason(std::move(reason)) {}

std::pair<int, int> parseKey(const std::string& name) {
    int shift = 0;
    std::string rest = name;
    for (;;) {
        auto plus = rest.find('+');
        if (plus == std::string::npos || plus + 1 == rest.size()) break;
        auto mod = lower(rest.substr(0, plus));
        if (mod == "shift")
            shift |= vbShiftMask;
        else if (mod == "ctrl" || mod == "control")
            shift |= vbCtrlMask;
        else if (mod == "alt")
            shift |= vbAltMask;
        else
            throw std::invalid_argument("unknown key modifier: " + mod);
        rest = rest.substr(plus + 1);
    }
    auto key = lower(rest);
    static const std::pair<const char*, int> names[] = {
        {"enter", vbKeyReturn}, {"return", vbKeyReturn},     {"esc", vbKeyEscape},     {"escape", vbKeyEscape},
        {"tab", vbKeyTab},      {"space", vbKeySpace},       {"backspace", vbKeyBack}, {"back", vbKeyBack},
        {"bksp", vbKeyBack},    {"delete", vbKeyDelete},     {"del", vbKeyDelete},     {"insert", vbKeyInsert},
        {"ins", vbKeyInsert},   {"home", vbKeyHome},         {"end", vbKeyEnd},        {"pageup", vbKeyPageUp},
        {"pgup", vbKeyPageUp},  {"pagedown", vbKeyPageDown}, {"pgdn", vbKeyPageDown},  {"left", vbKeyLeft},
        {"up", vbKeyUp},        {"right", vbKeyRight},       {"down", vbKeyDown},      {"shift", vbKeyShift},
        {"ctrl", vbKeyControl}, {"alt", vbKeyMenu},
    };
    for (const auto& [n, code] : names)
        if (key == n) return {code, shift};
    if (key.size() >= 2 && key[0] == 'f' && std::all_of(key.begin() + 1, key.end(), ::isdigit)) {
        int k = std::stoi(key.substr(1));
        if (k >= 1 && k <= 12) return {vbKeyF1 + k - 1, shift};
    }
    if (rest.size() == 1) {
        auto [vk, s] = keyOfChar(static_cast<unsigned char>(rest[0]));
        if (vk) return {vk, shift | (std::isalpha(static_cast<unsigned char>(rest[0])) ? 0 : s)};
    }
    if (!key.empty() && std::all_of(key.begin(), key.end(), ::isdigit)) return {std::stoi(key), shift};
    throw std::invalid_argument("unknown key: " + name);
}

// ---- checks -------------------------------------------------------------------------

void UserActions::requireUsable(const Control& c) {
    auto why = c.whyUnusable();
    if (!why.empty()) fail(c, why);
}

void UserActions::requireUsable(const Form& f) {
    if (!f.isLoaded()) fail(f, "it is not loaded");
    if (!f.isShown()) fail(f, "it is not shown");
    auto& st = uiStateOf(f);
    if (!st.modalStack.empty()) {
        Form* top = st.modalStack.back();
        if (top != &f && f.m_showSeq < top->m_showSeq) fail(f, "the modal form " + top->Name() + " is in front of it");
    }
}

void UserActions::pump() {
    if (auto* m = platform::Machine::tryCurrent()) m->pump();
}

// ---- focus and keys -------------------------------------------------------------------

bool UserActions::focus(Control& c) {
    requireUsable(c);
    if (!c.canTakeFocus() || !c.windowed()) return true;
    bool moved = FocusLogic::moveFocus(c);
    return moved;
}

void UserActions::pressKey(Control& c, int keyCode, int shift) {
    requireUsable(c);
    if (c.canTakeFocus() && !focus(c)) fail(c, "it cannot take the focus (Validate kept it elsewhere)");
    Form& f = c.Parent();
    runKey(f, &c, keyCode, shift);
    pump();
}

void UserActions::pressKey(Control& c, const std::string& keyName) {
    auto [code, shift] = parseKey(keyName);
    pressKey(c, code, shift);
}

void UserActions::pressKey(Form& f, int keyCode, int shift) {
    requireUsable(f);
    Control* c = FocusLogic::focusedControl();
    if (c && &c->Parent() != &f) c = nullptr;
    runKey(f, c, keyCode, shift);
    pump();
}

// ---- text -------------------------------------------------------------------------

void UserActions::typeChar(Control& c, char32_t ch) {
    Form& f = c.Parent();
    auto [vk, shift] = keyOfChar(ch);
    // A character no key of the layout makes (typed through an input method
    // or sent as Unicode input) still comes with a KeyDown and a KeyUp, of
    // the packet key (VK_PACKET), before its KeyPress.
    constexpr int kPacketKey = 0xE7;
    if (!vk) vk = kPacketKey;
    bool charFollows = FocusLogic::keyDown(f, &c, vk, shift);
    if (charFollows && f.isShown()) {
        int code = vb::cp1252FromCodePoint(ch);
        FocusLogic::keyPress(f, &c, code >= 0 ? code : static_cast<int>(ch));
    }
    if (f.isShown()) FocusLogic::keyUp(f, &c, vk, shift);
}

void UserActions::type(Control& c, const std::string& text) {
    requireUsable(c);
    if (!c.canTakeFocus()) fail(c, "it does not take typing");
    if (!focus(c)) fail(c, "it cannot take the focus (Validate kept it elsewhere)");
    Form& f = c.Parent();
    auto keep = f.shared_from_this();
    auto chars = vb::toU32(text);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (!f.isShown()) break;
        // The keys go where the focus is (Tab or Enter may have moved it).
        Control* target = FocusLogic::focusedControl();
        if (!target || &target->Parent() != &f) break;
        char32_t ch = chars[i];
        if (ch == U'\r' && i + 1 < chars.size() && chars[i + 1] == U'\n') continue;
        if (ch == U'\n' || ch == U'\r')
            runKey(f, target, vbKeyReturn, 0);
        else if (ch == U'\t')
            runKey(f, target, vbKeyTab, 0);
        else if (ch == U'\b')
            runKey(f, target, vbKeyBack, 0);
        else
            typeChar(*target, ch);
    }
    pump();
}

void UserActions::setText(Control& c, const std::string& text) {
    requireUsable(c);
    if (auto* combo = dynamic_cast<ComboBox*>(&c); combo && combo->m_style == vbComboDropdownList) {
        choose(c, text);
        return;
    }
    if (!focus(c)) fail(c, "it cannot take the focus (Validate kept it elsewhere)");
    if (auto* t = dynamic_cast<TextBox*>(&c)) {
        if (t->m_locked) fail(c, "it is locked");
        t->m_edit.selectAll();
    } else if (auto* r = dynamic_cast<RichTextBox*>(&c)) {
        if (r->m_locked) fail(c, "it is locked");
        r->m_edit.selectAll();
        r->selectionChanged();
    } else if (auto* cb = dynamic_cast<ComboBox*>(&c)) {
        if (cb->m_locked) fail(c, "it is locked");
        cb->m_edit.selectAll();
    } else {
        fail(c, "it has no text to type into");
    }
    if (text.empty()) {
        runKey(c.Parent(), &c, vbKeyDelete, 0);
        pump();
        return;
    }
    type(c, text);
}

// ---- lists ---------------------------------------------------------------------------

namespace {
int entryIndex(const detail::ListEntries& list, const std::string& text) {
    for (int i = 0; i < list.count(); ++i)
        if (list[i].text == text) return i;
    return list.find(text, -1, true);
}
}  // namespace

void UserActions::chooseIndex(Control& c, int index) {
    requireUsable(c);
    auto middle = [&](int) { return std::pair<double, double>{c.Width() / 2, c.Height() / 2}; };
    if (auto* list = dynamic_cast<ListBox*>(&c)) {
        if (index < 0 || index >= list->m_list.count()) fail(c, "it has no entry " + std::to_string(index));
        if (!focus(c)) fail(c, "it cannot take the focus (Validate kept it elsewhere)");
        auto [x, y] = middle(index);
        list->fire(list->MouseDown, vbLeftButton, 0, x, y);
        if (list->m_multiSelect == vbMultiSelectSimple) {
            list->Selected(index, !list->m_list[index].selected);
        } else if (list->m_multiSelect == vbMultiSelectExtended) {
            list->m_list.forEach([](auto& e) { e.selected = false; });
            list->m_list[index].selected = true;
            list->m_listIndex = index;
            list->fire(list->Click);
        } else {
            list->select(index, true);
        }
        if (list->loaded()) list->fire(list->MouseUp, vbLeftButton, 0, x, y);
    } else if (auto* combo = dynamic_cast<ComboBox*>(&c)) {
        if (index < 0 || index >= combo->m_list.count()) fail(c, "it has no entry " + std::to_string(index));
        if (!focus(c)) fail(c, "it cannot take the focus (Validate kept it elsewhere)");
        combo->dropDown(true);
        if (combo->loaded()) combo->select(index, true);
        combo->m_dropped = false;
    } else {
        fail(c, "it is not a list or combo box");
    }
    pump();
}

void UserActions::choose(Control& c, const std::string& entryText) {
    requireUsable(c);
    int index = -1;
    if (auto* list = dynamic_cast<ListBox*>(&c))
        index = entryIndex(list->m_list, entryText);
    else if (auto* combo = dynamic_cast<ComboBox*>(&c))
        index = entryIndex(combo->m_list, entryText);
    else
        fail(c, "it is not a list or combo box");
    if (index < 0) {
        auto* list = dynamic_cast<ListBox*>(&c);
        fail(c, notThere("entry \"" + entryText + "\"",
                         entryTexts(list ? list->m_list : dynamic_cast<ComboBox&>(c).m_list)));
    }
    chooseIndex(c, index);
}

void UserActions::tickEntry(ListBox& list, const std::string& entryText, bool ticked) {
    requireUsable(list);
    if (list.m_style != vbListBoxCheckbox) fail(list, "its entries have no check boxes");
    int index = entryIndex(list.m_list, entryText);
    if (index < 0) fail(list, notThere("entry \"" + entryText + "\"", entryTexts(list.m_list)));
    if (!focus(list)) fail(list, "it cannot take the focus (Validate kept it elsewhere)");
    list.select(index, true);
    if (list.loaded() && list.m_list[index].selected != ticked) list.Selected(index, ticked);
    pump();
}

void UserActions::doubleClickEntry(Control& c, const std::string& entryText) {
    choose(c, entryText);
    if (!c.Parent().isShown()) return;
    c.fire(c.DblClick);
    if (c.Parent().isShown()) c.fire(c.MouseUp, vbLeftButton, 0, c.Width() / 2, c.Height() / 2);
    pump();
}

// ---- clicks ------------------------------------------------------------------------------

void UserActions::tick(CheckBox& c, int value) {
    requireUsable(c);
    if (value != vbUnchecked && value != vbChecked) fail(c, "a user can only tick (1) or clear (0) a check box");
    if (c.m_value == value) return;
    click(c);
}

void UserActions::click(Control& c, int button) {
    requireUsable(c);
    if (dynamic_cast<ListBox*>(&c) || dynamic_cast<ComboBox*>(&c))
        fail(c, "choose one of its entries instead of clicking it");
    if (auto* menu = dynamic_cast<Menu*>(&c)) {
        clickMenu(*menu);
        return;
    }
    Form& f = c.Parent();
    auto keep = f.shared_from_this();
    if (button == vbLeftButton && c.canTakeFocus() && !focus(c)) return;  // Validate kept the focus
    double x = c.Width() / 2, y = c.Height() / 2;
    c.fire(c.MouseDown, button, 0, x, y);
    if (!f.isShown()) return pump();
    c.fire(c.MouseUp, button, 0, x, y);
    if (!f.isShown() || button != vbLeftButton) return pump();
    if (auto* check = dynamic_cast<CheckBox*>(&c))
        check->userToggle();
    else if (auto* option = dynamic_cast<OptionButton*>(&c))
        option->choose(true);
    else if (auto* tabs = dynamic_cast<SSTab*>(&c))
        (void)tabs;  // a click on the dialog's face picks no tab; see pickTab
    else
        c.fire(c.Click);
    pump();
}

void UserActions::clickForm(Form& f, int button) {
    requireUsable(f);
    auto keep = f.shared_from_this();
    auto& wm = win::windowManager();
    if (wm.active() != f.windowHandle()) wm.setActive(f.windowHandle());
    if (!f.isShown()) return pump();
    f.MouseDown.raise(button, 0, f.m_props.width / 2, f.m_props.height / 2);
    if (f.isShown()) f.MouseUp.raise(button, 0, f.m_props.width / 2, f.m_props.height / 2);
    if (f.isShown() && button == vbLeftButton) f.Click.raise();
    pump();
}

void UserActions::doubleClick(Control& c) {
    if (dynamic_cast<CommandButton*>(&c)) {
        // A button has no DblClick: the second click is another Click.
        click(c);
        if (c.Parent().isShown()) click(c);
        return;
    }
    if (auto* list = dynamic_cast<ListBox*>(&c)) {
        if (list->m_listIndex < 0) fail(c, "no entry is selected to double-click");
        doubleClickEntry(c, list->m_list[list->m_listIndex].text);
        return;
    }
    if (auto* tree = dynamic_cast<TreeView*>(&c)) {
        if (!tree->m_selected) fail(c, "no node is selected to double-click");
        doubleClickNode(*tree, *tree->m_selected);
        return;
    }
    if (auto* lv = dynamic_cast<ListView*>(&c)) {
        if (!lv->m_selected) fail(c, "no item is selected to double-click");
        doubleClickItem(*lv, *lv->m_selected);
        return;
    }
    click(c);
    if (!c.Parent().isShown()) return;
    c.fire(c.DblClick);
    if (c.Parent().isShown()) c.fire(c.MouseUp, vbLeftButton, 0, c.Width() / 2, c.Height() / 2);
    pump();
}

void UserActions::clickText(Control& c, long position) {
    requireUsable(c);
    auto* rich = dynamic_cast<RichTextBox*>(&c);
    auto* box = dynamic_cast<TextBox*>(&c);
    if (!rich && !box) fail(c, "it holds no text to click into");
    const long length = vb::Len(rich ? rich->Text() : box->Text());
    if (position < 0 || position > length)
        fail(c, "its text has no position " + std::to_string(position) + " (it is " + std::to_string(length) +
                    " characters long)");
    Form& f = c.Parent();
    auto keep = f.shared_from_this();
    if (!focus(c)) return;
    // The button goes down on the character: the caret moves there first,
    // then the control tells of the mouse at the caret's place.
    if (rich) {
        rich->SelStart(position);
        rich->SelLength(0);
    } else {
        box->SelStart(position);
        box->SelLength(0);
    }
    const win::POINT at = c.caretPoint();
    const double x = at.x * kTwipsPerPixel / c.scaleX(), y = at.y * kTwipsPerPixel / c.scaleY();
    c.fire(c.MouseDown, vbLeftButton, 0, x, y);
    if (!f.isShown()) return pump();
    c.fire(c.MouseUp, vbLeftButton, 0, x, y);
    if (f.isShown()) c.fire(c.Click);
    pump();
}

void UserActions::mouseDown(Control& c, int button, int shift, double x, double y) {
    requireUsable(c);
    if (button == vbLeftButton && c.canTakeFocus() && !focus(c)) return;
    c.fire(c.MouseDown, button, shift, x, y);
    pump();
}

void UserActions::mouseUp(Control& c, int button, int shift, double x, double y) {
    requireUsable(c);
    c.fire(c.MouseUp, button, shift, x, y);
    pump();
}

void UserActions::mouseMove(Control& c, int button, int shift, double x, double y) {
    requireUsable(c);
    c.fire(c.MouseMove, button, shift, x, y);
    pump();
}

void UserActions::clickOutside(Form& f, int button) {
    requireUsable(f);
    auto keep = f.shared_from_this();
    auto& wm = win::windowManager();
    const win::HWND captured = wm.capture();
    Form* form = FocusLogic::formOfWindow(captured);
    if (!form) return pump();
    // The point, in screen pixels, and where it lies from the captured window.
    win::RECT formRect, capturedRect;
    win::GetWindowRect(f.windowHandle(), &formRect);
    win::GetWindowRect(captured, &capturedRect);
    const double px = formRect.left - 10 - capturedRect.left, py = formRect.top - 10 - capturedRect.top;
    auto keepTarget = form->shared_from_this();
    if (Control* c = FocusLogic::controlOfWindow(captured)) {
        const double x = px * kTwipsPerPixel / c->scaleX(), y = py * kTwipsPerPixel / c->scaleY();
        c->fire(c->MouseDown, button, 0, x, y);
        if (wm.capture() == captured && c->Parent().isShown()) c->fire(c->MouseUp, button, 0, x, y);
    } else if (captured == form->windowHandle()) {
        const double x = px * kTwipsPerPixel / form->twipsPerUnitX(), y = py * kTwipsPerPixel / form->twipsPerUnitY();
        form->MouseDown.raise(button, 0, x, y);
        if (wm.capture() == captured && form->isShown()) form->MouseUp.raise(button, 0, x, y);
    }
    pump();
}

// ---- common controls ----------------------------------------------------------------------

namespace {
double rowMiddle(const TreeView& tree, const Node& node) {
    auto rows = tree.displayOrder();
    auto it = std::find(rows.begin(), rows.end(), &node);
    double row = it == rows.end() ? 0 : static_cast<double>(it - rows.begin());
    return (row + 0.5) * TreeView::kRowPixels * kTwipsPerPixel;
}
}  // namespace

void UserActions::pickNode(TreeView& tree, Node& node, int button) {
    requireUsable(tree);
    if (&node.treeView() != &tree) fail(tree, "the node is not in this tree");
    if (!node.Visible()) fail(tree, "the node \"" + node.Text() + "\" is not showing (a parent is collapsed)");
    Form& f = tree.Parent();
    auto keep = f.shared_from_this();
    if (!focus(tree)) return;
    double x = 120, y = rowMiddle(tree, node);
    tree.fire(tree.MouseDown, button, 0, x, y);
    if (!f.isShown()) return pump();
    if (button == vbLeftButton) tree.selectByUser(&node);
    if (!f.isShown()) return pump();
    tree.fire(tree.MouseUp, button, 0, x, y);
    if (f.isShown()) tree.fire(tree.Click);
    pump();
}

void UserActions::pickNode(TreeView& tree, const std::string& key, int button) {
    requireUsable(tree);
    Node* node = tree.m_nodes.find(key);
    if (!node) fail(tree, "it has no node with the key \"" + key + "\"");
    pickNode(tree, *node, button);
}

Node& UserActions::nodeByPath(TreeView& tree, const std::string& path) {
    const std::string& sep = tree.m_pathSeparator;
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        auto at = sep.empty() ? std::string::npos : path.find(sep, start);
        parts.push_back(path.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + sep.size();
    }
    const std::vector<Node*>* level = &tree.m_roots;
    Node* node = nullptr;
    std::string way;
    for (auto& part : parts) {
        node = nullptr;
        for (Node* n : *level)
            if (n->m_text == part) {
                node = n;
                break;
            }
        if (!node) {
            std::vector<std::string> texts;
            for (const Node* n : *level) texts.push_back(n->m_text);
            fail(tree, notThere("node \"" + path + "\" (its nodes' texts are joined by \"" + sep + "\")", texts) +
                           (way.empty() ? " at its top" : " below \"" + way + "\""));
        }
        way += (way.empty() ? "" : sep) + part;
        level = &node->m_children;
    }
    return *node;
}

Node& UserActions::node(TreeView& tree, const std::string& keyOrPath) {
    if (Node* n = tree.m_nodes.find(keyOrPath)) return *n;
    return nodeByPath(tree, keyOrPath);
}

ListItem& UserActions::item(ListView& list, const std::string& textOrKey) {
    if (ListItem* i = list.m_items.find(textOrKey)) return *i;
    for (auto& i : list.m_items)
        if (i.m_text == textOrKey) return i;
    std::vector<std::string> texts;
    for (const auto& i : list.m_items) texts.push_back(i.m_text);
    fail(list, notThere("item \"" + textOrKey + "\"", texts));
}

void UserActions::pickNodePath(TreeView& tree, const std::string& path, int button) {
    requireUsable(tree);
    pickNode(tree, nodeByPath(tree, path), button);
}

void UserActions::doubleClickNode(TreeView& tree, Node& node) {
    pickNode(tree, node);
    Form& f = tree.Parent();
    if (!f.isShown()) return;
    tree.fire(tree.DblClick);
    // A double click also opens or closes the node.
    if (f.isShown() && node.m_tree && !node.m_children.empty()) node.Expanded(!node.m_expanded);
    if (f.isShown()) tree.fire(tree.MouseUp, vbLeftButton, 0, 120.0, rowMiddle(tree, node));
    pump();
}

void UserActions::expandNode(TreeView& tree, Node& node, bool expand) {
    requireUsable(tree);
    if (&node.treeView() != &tree) fail(tree, "the node is not in this tree");
    if (!node.Visible()) fail(tree, "the node \"" + node.Text() + "\" is not showing (a parent is collapsed)");
    if (node.m_children.empty()) fail(tree, "the node \"" + node.Text() + "\" has no children to show");
    node.Expanded(expand);
    pump();
}

void UserActions::editLabel(TreeView& tree, Node& node, const std::string& newText) {
    requireUsable(tree);
    if (tree.m_editing != &node) {
        if (tree.m_labelEdit == tvwManual) fail(tree, "its labels are edited only after StartLabelEdit");
        pickNode(tree, node);
        int cancel = 0;
        tree.fire(tree.BeforeLabelEdit, cancel);
        if (cancel) return pump();
    }
    tree.m_editing = nullptr;
    int cancel = 0;
    std::string text = newText;
    tree.fire(tree.AfterLabelEdit, cancel, text);
    if (!cancel && node.m_tree) node.Text(text);
    pump();
}

void UserActions::pickItem(ListView& list, ListItem& item, int button) {
    requireUsable(list);
    if (&item.listView() != &list) fail(list, "the item is not in this list");
    Form& f = list.Parent();
    auto keep = f.shared_from_this();
    if (!focus(list)) return;
    double x = 120, y = ((item.m_index - 1) + 0.5) * ListView::kRowPixels * kTwipsPerPixel;
    if (list.m_view == lvwReport && !list.m_hideColumnHeaders) y += ListView::kHeaderPixels * kTwipsPerPixel;
    list.fire(list.MouseDown, button, 0, x, y);
    if (!f.isShown()) return pump();
    if (button == vbLeftButton) list.selectByUser(&item);
    if (!f.isShown()) return pump();
    list.fire(list.MouseUp, button, 0, x, y);
    if (f.isShown()) list.fire(list.Click);
    pump();
}

void UserActions::pickItem(ListView& list, const std::string& textOrKey, int button) {
    requireUsable(list);
    pickItem(list, item(list, textOrKey), button);
}

void UserActions::doubleClickItem(ListView& list, ListItem& item) {
    pickItem(list, item);
    if (!list.Parent().isShown()) return;
    list.fire(list.DblClick);
    pump();
}

void UserActions::clickColumn(ListView& list, ColumnHeader& column) {
    requireUsable(list);
    if (list.m_view != lvwReport || list.m_hideColumnHeaders) fail(list, "it shows no column headers");
    list.fire(list.ColumnClick, column);
    pump();
}

void UserActions::editLabel(ListView& list, ListItem& item, const std::string& newText) {
    requireUsable(list);
    if (list.m_editing != &item) {
        if (list.m_labelEdit == lvwManual) fail(list, "its labels are edited only after StartLabelEdit");
        pickItem(list, item);
        int cancel = 0;
        list.fire(list.BeforeLabelEdit, cancel);
        if (cancel) return pump();
    }
    list.m_editing = nullptr;
    int cancel = 0;
    std::string text = newText;
    list.fire(list.AfterLabelEdit, cancel, text);
    if (!cancel && item.m_list) item.Text(text);
    pump();
}

void UserActions::clickButton(Toolbar& bar, const KeyOrIndex& which) {
    requireUsable(bar);
    Button* b = nullptr;
    try {
        b = &bar.Buttons().Item(which);
    } catch (const vb::Error&) {
        fail(bar, "it has no button " + (which.isKey() ? "\"" + which.key() + "\"" : std::to_string(which.index())));
    }
    if (!b->Visible()) fail(bar, "its button " + b->Key() + " is invisible");
    if (!b->Enabled()) fail(bar, "its button " + b->Key() + " is disabled");
    if (b->Style() == tbrSeparator || b->Style() == tbrPlaceholder) fail(bar, "a separator cannot be clicked");
    if (b->Style() == tbrCheck)
        b->Value(b->Value() == tbrPressed ? tbrUnpressed : tbrPressed);
    else if (b->Style() == tbrButtonGroup)
        b->Value(tbrPressed);
    bar.fire(bar.ButtonClick, *b);
    pump();
}

void UserActions::pickTab(TabStrip& strip, const KeyOrIndex& which) {
    requireUsable(strip);
    Tab* tab = nullptr;
    if (which.isKey()) {
        tab = strip.m_tabs.find(which.key());
        if (!tab)
            for (auto& t : strip.m_tabs)
                if (withoutAccessKeys(t.Caption()) == withoutAccessKeys(which.key()) || t.Caption() == which.key()) {
                    tab = &t;
                    break;
                }
    } else if (which.index() >= 1 && which.index() <= strip.m_tabs.Count()) {
        tab = &strip.m_tabs.Item(which);
    }
    if (!tab) fail(strip, "it has no such tab");
    if (!focus(strip)) return;
    strip.select(tab);
    pump();
}

void UserActions::pickTab(SSTab& tabs, int tab) {
    requireUsable(tabs);
    if (tab < 0 || tab >= static_cast<int>(tabs.m_tabs.size())) fail(tabs, "it has no tab " + std::to_string(tab));
    if (!tabs.m_tabs[static_cast<std::size_t>(tab)].visible)
        fail(tabs, "its tab " + std::to_string(tab) + " is hidden");
    if (!tabs.m_tabs[static_cast<std::size_t>(tab)].enabled)
        fail(tabs, "its tab " + std::to_string(tab) + " is disabled");
    if (!focus(tabs)) return;
    tabs.Tab(tab);
    pump();
}

void UserActions::clickMenu(Menu& item) {
    if (!item.Parent().isLoaded()) fail(item, "its form is not loaded");
    // A pop-up's own top menu is usually invisible (it is not on the menu
    // bar); PopupMenu shows it all the same.
    for (Control* c = &item; c && (c == &item || c->m_common.container); c = c->m_common.container) {
        if (!c->m_common.visible)
            fail(item, c == &item ? "it is invisible" : "its menu " + c->displayName() + " is invisible");
        if (!c->m_common.enabled)
            fail(item, c == &item ? "it is disabled" : "its menu " + c->displayName() + " is disabled");
    }
    item.fire(item.Click);
    pump();
}

// ---- forms -------------------------------------------------------------------------------

bool UserActions::close(Form& f) {
    requireUsable(f);
    if (!f.m_props.controlBox) fail(f, "it has no control box to close it with");
    bool gone = ui::Unload(f, vbFormControlMenu);
    pump();
    return gone;
}

// ---- by name ----------------------------------------------------------------------------

Control& UserActions::control(Form& f, const std::string& name) {
    std::string base = name;
    int index = -1;
    auto open = name.find('(');
    if (open != std::string::npos && name.back() == ')') {
        base = name.substr(0, open);
        try {
            index = std::stoi(name.substr(open + 1, name.size() - open - 2));
        } catch (const std::exception&) {
            throw UserActionError(f.Name(), name, "not a control name");
        }
    }
    if (Control* c = f.findControl(base, index)) return *c;
    std::vector<std::string> names;
    for (const Control* c : f.controlList())
        if (!dynamic_cast<const Menu*>(c)) names.push_back(c->displayName());
    throw UserActionError(f.Name(), name, "the form has no such control; " + thereAre(names));
}

void UserActions::setValue(Control& c, const std::string& value) {
    if (dynamic_cast<TextBox*>(&c) || dynamic_cast<RichTextBox*>(&c)) {
        setText(c, value);
    } else if (auto* combo = dynamic_cast<ComboBox*>(&c)) {
        if (combo->m_style == vbComboDropdownList)
            choose(c, value);
        else
            setText(c, value);
    } else if (dynamic_cast<ListBox*>(&c)) {
        choose(c, value);
    } else if (auto* check = dynamic_cast<CheckBox*>(&c)) {
        bool on = false;
        try {
            on = truthy(value);
        } catch (const std::invalid_argument&) {
            fail(c, "a check box takes 0 or 1, not \"" + value + "\"");
        }
        tick(*check, on ? vbChecked : vbUnchecked);
    } else if (dynamic_cast<OptionButton*>(&c)) {
        bool on = false;
        try {
            on = truthy(value);
        } catch (const std::invalid_argument&) {
            fail(c, "an option button takes True, not \"" + value + "\"");
        }
        if (!on) fail(c, "a user clears an option button by choosing another one");
        click(c);
    } else if (auto* tabs = dynamic_cast<SSTab*>(&c)) {
        int tab = 0;
        try {
            tab = std::stoi(value);
        } catch (const std::exception&) {
            fail(c, "a tabbed dialog takes a tab number, not \"" + value + "\"");
        }
        pickTab(*tabs, tab);
    } else if (auto* strip = dynamic_cast<TabStrip*>(&c)) {
        bool number = !value.empty() && std::all_of(value.begin(), value.end(), ::isdigit);
        pickTab(*strip, number ? KeyOrIndex(std::stoi(value)) : KeyOrIndex(value));
    } else if (auto* tree = dynamic_cast<TreeView*>(&c)) {
        if (tree->m_nodes.find(value))
            pickNode(*tree, value);
        else
            pickNodePath(*tree, value);
    } else if (auto* list = dynamic_cast<ListView*>(&c)) {
        pickItem(*list, value);
    } else if (auto* bar = dynamic_cast<Toolbar*>(&c)) {
        clickButton(*bar, KeyOrIndex(value));
    } else {
        fail(c, "it takes no value");
    }
}

}  // namespace ui
