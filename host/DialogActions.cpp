#include "host/DialogActions.h"

#include "host/AddinLibrary.h"
#include "platform/ui/UserActions.h"

namespace vbehost {

namespace {
struct ActionForm {
    const char* name;
    size_t args;
};
const ActionForm kActions[] = {{"set", 2}, {"choose", 2}, {"tick", 2}, {"click", 1}, {"key", 2}, {"close", 0}};
}  // namespace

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
            throw ScriptError(line.where,
                              "unknown dialog action '" + line.words[0] + "' (set, choose, tick, click, key, close)");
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

void runDialogActions(ui::Form& form, const ScriptLine& block) {
    ui::UserActions user;
    for (auto& line : block.block) {
        // An action runs the form's code: what the add-in reports there is
        // the action's failure.
        ReportWatch watch;
        try {
            const auto& verb = line.words[0];
            if (verb == "close") {
                // The control box: QueryUnload with vbFormControlMenu, then Unload.
                user.close(form);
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
