// vbehost commands for the add-in's "Shortcuts and Search" tool window, read
// through its document's controls as a user sees them:
//   shortcuts     the shortcut list at the editor's current context level,
//                 one row a line (the list's last row is the empty one the
//                 shortcut file's last line break gives). The window is
//                 shown first when it is not, as its menu command shows it,
//                 and its timer takes one look at the editor.
//   search TEXT   types TEXT into the search box and presses Enter, then
//                 prints the result rows, one a line, in the list's order.
// Both show the window first; a window that hides itself at once (its
// shortcut file is missing) fails the line. The window's own controls are
// reached with `dialog docDirectAccess` (Host::dialog).

#include <ostream>
#include <string>

#include "host/Host.h"
#include "platform/ui/CommonControls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vb/Error.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/Window.h"

namespace vbehost {

namespace {

constexpr const char* kDirectAccessWindowCaption = "Shortcuts and Search";

struct DirectAccessWindow {
    std::shared_ptr<vbide::Window> window;
    std::shared_ptr<ui::Form> form;
};

DirectAccessWindow directAccessWindow(Host& host, const ScriptLine& line) {
    if (!host.vbe()) throw ScriptError(line.where, "no editor is running");
    for (const auto& window : *host.vbe()->Windows()) {
        if (window->Caption() != kDirectAccessWindowCaption) continue;
        if (auto form = std::dynamic_pointer_cast<ui::Form>(window->document())) return {window, form};
        break;
    }
    throw ScriptError(line.where, "no Shortcuts and Search window (is the add-in connected?)");
}

template <class T>
T& directAccessControl(ui::Form& form, const char* name, const ScriptLine& line) {
    try {
        if (auto* control = dynamic_cast<T*>(&form.Controls().Item(name))) return *control;
    } catch (const vb::Error&) {
    }
    throw ScriptError(line.where, std::string("the Shortcuts and Search window has no ") + name);
}

void directAccessRows(std::ostream& out, const ui::ListBox& list) {
    for (int i = 0; i < list.ListCount(); ++i) out << list.List(i) << "\n";
}

// The window as its menu command shows it; a window that hides itself at
// once (its shortcut file is missing) cannot be used.
DirectAccessWindow shownDirectAccessWindow(Host& host, const ScriptLine& line) {
    auto found = directAccessWindow(host, line);
    if (!found.window->Visible()) found.window->Visible(true);
    if (!found.window->Visible())
        throw ScriptError(line.where,
                          "the Shortcuts and Search window hid itself: no DirectAccess.txt beside the add-in");
    return found;
}

void shortcuts(Host& host, const ScriptLine& line) {
    auto found = shownDirectAccessWindow(host, line);
    auto& timer = directAccessControl<ui::TimerControl>(*found.form, "timer1", line);
    if (timer.Interval() > 0) timer.Timer.raise();
    directAccessRows(host.out(), directAccessControl<ui::ListBox>(*found.form, "lstDirectAccess", line));
}

void search(Host& host, const ScriptLine& line) {
    auto found = shownDirectAccessWindow(host, line);
    auto& tabs = directAccessControl<ui::TabStrip>(*found.form, "tabMode", line);
    if (tabs.Tabs().Count() >= 2) tabs.SelectedItem(&tabs.Tabs().Item(2));
    auto& box = directAccessControl<ui::ComboBox>(*found.form, "cboSearchData", line);
    box.Text(line.words[1]);
    int enter = 13;
    box.KeyPress.raise(enter);
    directAccessRows(host.out(), directAccessControl<ui::ListBox>(*found.form, "lstSearchResult", line));
}

const HostCommand shortcutsCommand({"shortcuts",
                                    "prints the Shortcuts and Search window's shortcut list at the editor's context "
                                    "level, one row a line",
                                    0, 0, false, shortcuts});
const HostCommand searchCommand({"search TEXT",
                                 "types TEXT into the Shortcuts and Search window's search box, presses Enter and "
                                 "prints the result rows",
                                 1, 1, false, search});

}  // namespace

}  // namespace vbehost
