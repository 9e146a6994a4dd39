#include "host/DialogActions.h"

#include "host/AddinLibrary.h"
#include "host/FormPrint.h"
#include "host/Host.h"
#include "host/HostUser.h"
#include "platform/core/User.h"
#include "platform/ui/CommonControls.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/UserActions.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Strings.h"

namespace vbehost {

namespace {
struct ActionForm {
    const char* name;
    size_t args;
    const char* usage;
    const char* does;
};
const ActionForm kActions[] = {
    {"set", 2, "set CONTROL VALUE",
     "as a user would: types into a text box, picks a list's entry, a tab, a tree node (by key or path of texts) or a "
     "list-view item, ticks 0|1"},
    {"choose", 2, "choose CONTROL TEXT", "chooses the entry TEXT of a list box or combo box"},
    {"tick", 2, "tick CONTROL 0|1", "clears or ticks a check box"},
    {"click", 1, "click CONTROL", "clicks the control (a button runs its Click)"},
    {"key", 2, "key CONTROL KEY", "presses KEY on the control (\"Enter\", \"Shift+Tab\", \"F1\", \"a\" ...)"},
    {"close", 0, "close", "closes the form with its control box"},
    {"outside", 0, "outside", "clicks the screen outside the form (a pop-up that holds the mouse takes it)"},
    {"dblclick", 2, "dblclick CONTROL ITEM",
     "double-clicks the entry ITEM of a list or combo box, the node ITEM of a tree or the item ITEM of a list view"},
    {"popup", 3, "popup CONTROL ITEM CAPTION",
     "picks the node or list-view item ITEM, right-clicks it and clicks CAPTION (\"Move/Forms\" for a sub-menu's item) "
     "in the pop-up menu that opens"},
    {"label", 3, "label CONTROL ITEM TEXT",
     "edits the label of the node or list-view item ITEM to TEXT and presses Enter (the one a pop-up's Rename opened, "
     "or a second click opens it)"},
    {"clickat", 2, "clickat CONTROL TEXT",
     "clicks into a rich text box or text box in the middle of the first TEXT it holds (the caret lands there)"},
    {"drag", 3, "drag CONTROL DX DY",
     "presses the mouse on the control's middle, moves it by DX, DY twips and lets go (a splitter bar)"},
    {"form", 0, "form", "prints the dialog as it stands at this step, as the command form does"},
};
}  // namespace

namespace {
std::string actionNames() {
    std::string out;
    for (const auto& a : kActions) out += (out.empty() ? "" : ", ") + std::string(a.name);
    return out;
}
}  // namespace

ControlReach controlReach(const ui::Control& c) {
    using Actions = std::vector<std::string>;
    auto is = [&c](const auto* kind) { return dynamic_cast<decltype(kind)>(&c) != nullptr; };
    if (is(static_cast<const ui::Menu*>(nullptr)) || is(static_cast<const ui::TimerControl*>(nullptr)) ||
        is(static_cast<const ui::ImageList*>(nullptr)))
        return {false, {}};
    if (is(static_cast<const ui::TextBox*>(nullptr)) || is(static_cast<const ui::RichTextBox*>(nullptr)))
        return {true, Actions{"set", "key", "clickat"}};
    if (is(static_cast<const ui::ComboBox*>(nullptr)) || is(static_cast<const ui::ListBox*>(nullptr)))
        return {true, Actions{"set", "choose", "dblclick", "key"}};
    if (is(static_cast<const ui::CheckBox*>(nullptr))) return {true, Actions{"tick", "set", "click"}};
    if (is(static_cast<const ui::OptionButton*>(nullptr))) return {true, Actions{"set", "click"}};
    if (is(static_cast<const ui::CommandButton*>(nullptr))) return {true, Actions{"click", "key"}};
    if (is(static_cast<const ui::SSTab*>(nullptr)) || is(static_cast<const ui::TabStrip*>(nullptr)) ||
        is(static_cast<const ui::Toolbar*>(nullptr)))
        return {true, Actions{"set"}};
    if (is(static_cast<const ui::TreeView*>(nullptr)) || is(static_cast<const ui::ListView*>(nullptr)))
        return {true, Actions{"set", "dblclick", "popup", "label", "key"}};
    if (is(static_cast<const ui::Label*>(nullptr)) || is(static_cast<const ui::Frame*>(nullptr)) ||
        is(static_cast<const ui::Image*>(nullptr)) || is(static_cast<const ui::PictureBox*>(nullptr)) ||
        is(static_cast<const ui::Line*>(nullptr))) {
        // Only looked at, unless the form listens to its clicks or the mouse
        // on it (a splitter bar).
        ControlReach r{false, {}};
        if (!c.Click.empty()) r = {true, {"click"}};
        if (!c.MouseDown.empty() || !c.MouseMove.empty() || !c.MouseUp.empty()) {
            r.used = true;
            r.actions.push_back("drag");
        }
        if (!c.DblClick.empty()) r.used = true;  // no action double-clicks one
        return r;
    }
    return {true, {}};  // a kind no action knows
}

bool isDialogAction(const std::string& word) {
    for (const auto& a : kActions)
        if (word == a.name) return true;
    return false;
}

std::string dialogActionHint(const ScriptLine& line) {
    const std::string action = line.words[0] + (line.rest.empty() ? "" : " " + line.rest);
    return "dialog actions go indented under \"dialog FORM\": \"dialog FORM\", then \"  " + action +
           "\" on the next line";
}

std::vector<std::pair<std::string, std::string>> dialogActionHelp() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& a : kActions) out.emplace_back(a.usage, a.does);
    return out;
}

void checkDialogActions(const ScriptLine& block) {
    for (auto& line : block.block) {
        bool known = false;
        for (auto& a : kActions) {
            if (line.words[0] != a.name) continue;
            known = true;
            if (line.words.size() - 1 != a.args)
                throw ScriptError(line.where,
                                  "'" + line.words[0] + "' takes " + std::to_string(a.args) + " argument(s)");
        }
        if (!known)
            throw ScriptError(line.where, "unknown dialog action '" + line.words[0] + "' (" + actionNames() + ")");
        if (line.words[0] == "tick" && line.words[2] != "0" && line.words[2] != "1")
            throw ScriptError(line.where, "tick takes 0 or 1");
        if (line.words[0] == "drag") {
            parseNumber(line.words[2], line.where);
            parseNumber(line.words[3], line.where);
        }
        if (line.words[0] == "key") {
            try {
                ui::parseKey(line.words[2]);
            } catch (const std::invalid_argument&) {
                throw ScriptError(line.where, "unknown key '" + line.words[2] + "'");
            }
        }
    }
}

namespace {

[[noreturn]] void refuse(const ui::Control& c, const std::string& reason) {
    throw ui::UserActionError(c.Parent().Name(), c.Name(), reason);
}

void doubleClick(ui::UserActions& user, ui::Control& c, const std::string& item) {
    if (auto* tree = dynamic_cast<ui::TreeView*>(&c)) {
        ui::Node& node = user.node(*tree, item);
        user.doubleClickNode(*tree, node);
    } else if (auto* list = dynamic_cast<ui::ListView*>(&c)) {
        user.doubleClickItem(*list, user.item(*list, item));
    } else if (dynamic_cast<ui::ListBox*>(&c) || dynamic_cast<ui::ComboBox*>(&c)) {
        user.doubleClickEntry(c, item);
    } else {
        refuse(c, "it has no entries, nodes or items to double-click");
    }
}

// A right-click on a node or item of a tree or list view (picked first, as a
// right-click alone leaves a tree's selection where it was), then the item of
// the pop-up menu the form shows.
void popup(ui::UserActions& user, ui::Control& c, const ScriptLine& line) {
    auto* hostUser = dynamic_cast<HostUser*>(platform::tryCurrentUser());
    if (!hostUser) throw ScriptError(line.where, "no script user to choose in a pop-up menu");
    hostUser->choosePopupItem(line.words[3]);
    struct Forget {
        HostUser& user;
        ~Forget() { user.choosePopupItem(""); }
    } forget{*hostUser};
    if (auto* tree = dynamic_cast<ui::TreeView*>(&c)) {
        ui::Node& node = user.node(*tree, line.words[2]);
        user.pickNode(*tree, node);
        user.pickNode(*tree, node, ui::vbRightButton);
    } else if (auto* list = dynamic_cast<ui::ListView*>(&c)) {
        ui::ListItem& item = user.item(*list, line.words[2]);
        user.pickItem(*list, item);
        user.pickItem(*list, item, ui::vbRightButton);
    } else {
        refuse(c, "it has no nodes or items to right-click");
    }
    const auto outcome = hostUser->popupOutcome();
    if (!outcome.shown) throw ScriptError(line.where, "no pop-up menu opened on " + line.words[2]);
    if (!outcome.failure.empty()) throw ScriptError(line.where, outcome.failure);
}

void editLabel(ui::UserActions& user, ui::Control& c, const std::string& item, const std::string& text) {
    if (auto* tree = dynamic_cast<ui::TreeView*>(&c)) {
        ui::Node& node = user.node(*tree, item);
        user.editLabel(*tree, node, text);
    } else if (auto* list = dynamic_cast<ui::ListView*>(&c)) {
        user.editLabel(*list, user.item(*list, item), text);
    } else {
        refuse(c, "it has no labels to edit");
    }
}

void clickAt(ui::UserActions& user, ui::Control& c, const std::string& text) {
    std::string held;
    if (auto* rich = dynamic_cast<ui::RichTextBox*>(&c))
        held = rich->Text();
    else if (auto* box = dynamic_cast<ui::TextBox*>(&c))
        held = box->Text();
    else
        refuse(c, "it holds no text to click into");
    const long at = vb::InStr(1, held, text, vb::vbBinaryCompare);
    if (text.empty() || at == 0) refuse(c, "its text holds no \"" + text + "\"");
    user.clickText(c, at - 1 + vb::Len(text) / 2);
}

}  // namespace

void runDialogActions(ui::Form& form, const ScriptLine& block, std::ostream& out) {
    ui::UserActions user;
    for (auto& line : block.block) {
        // An action runs the form's code: what the add-in reports there is
        // the action's failure.
        ReportWatch watch;
        try {
            // Keys the form's code sent reach it before the user acts again.
            vb::deliverSentKeys();
            const auto& verb = line.words[0];
            if (verb == "form") {
                printForm(out, form);
            } else if (verb == "close") {
                // The control box: QueryUnload with vbFormControlMenu, then Unload.
                user.close(form);
            } else if (verb == "outside") {
                user.clickOutside(form);
            } else {
                auto& c = user.control(form, line.words[1]);
                if (verb == "set") {
                    user.setValue(c, line.words[2]);
                } else if (verb == "choose") {
                    user.choose(c, line.words[2]);
                } else if (verb == "tick") {
                    auto* box = dynamic_cast<ui::CheckBox*>(&c);
                    if (!box) throw ScriptError(line.where, line.words[1] + " is no check box");
                    user.tick(*box, line.words[2] == "1" ? 1 : 0);
                } else if (verb == "click") {
                    user.click(c);
                } else if (verb == "key") {
                    user.pressKey(c, line.words[2]);
                } else if (verb == "dblclick") {
                    doubleClick(user, c, line.words[2]);
                } else if (verb == "popup") {
                    popup(user, c, line);
                } else if (verb == "label") {
                    editLabel(user, c, line.words[2], line.words[3]);
                } else if (verb == "clickat") {
                    clickAt(user, c, line.words[2]);
                } else if (verb == "drag") {
                    const double dx = static_cast<double>(parseNumber(line.words[2], line.where));
                    const double dy = static_cast<double>(parseNumber(line.words[3], line.where));
                    const double x = c.Width() / 2, y = c.Height() / 2;
                    user.mouseDown(c, ui::vbLeftButton, 0, x, y);
                    user.mouseMove(c, ui::vbLeftButton, 0, x + dx, y + dy);
                    user.mouseUp(c, ui::vbLeftButton, 0, x + dx, y + dy);
                }
            }
        } catch (const ui::UserActionError& e) {
            throw ScriptError(line.where, e.what());
        }
        watch.check(line.where);
    }
}

}  // namespace vbehost
