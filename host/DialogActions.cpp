#include "host/DialogActions.h"

#include "host/AddinLibrary.h"
#include "host/FormPrint.h"
#include "platform/ui/UserActions.h"
#include "platform/vb/Interaction.h"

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
    {"form", 0, "form", "prints the dialog as it stands at this step, as the command form does"},
};
}  // namespace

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
            throw ScriptError(line.where, "unknown dialog action '" + line.words[0] +
                                              "' (set, choose, tick, click, key, close, outside, form)");
        if (line.words[0] == "tick" && line.words[2] != "0" && line.words[2] != "1")
            throw ScriptError(line.where, "tick takes 0 or 1");
        if (line.words[0] == "key") {
            try {
                ui::parseKey(line.words[2]);
            } catch (const std::invalid_argument&) {
                throw ScriptError(line.where, "unknown key '" + line.words[2] + "'");
            }
        }
    }
}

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
                }
            }
        } catch (const ui::UserActionError& e) {
            throw ScriptError(line.where, e.what());
        }
        watch.check(line.where);
    }
}

}  // namespace vbehost
