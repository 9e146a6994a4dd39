#include "host/HostUser.h"

#include <algorithm>
#include <cctype>
#include <iostream>

#include "host/DialogActions.h"
#include "platform/ui/Form.h"
#include "platform/vb/Encoding.h"

namespace vbehost {

std::string HostUser::lower(std::string s) {
    return vb::textFold(s);
}

int parseButton(const std::string& word, const std::string& where) {
    static const std::pair<const char*, int> names[] = {{"ok", 1},     {"cancel", 2}, {"abort", 3}, {"retry", 4},
                                                        {"ignore", 5}, {"yes", 6},    {"no", 7}};
    auto w = HostUser::lower(word);
    for (auto& [n, v] : names)
        if (w == n) return v;
    if (!w.empty() && std::all_of(w.begin(), w.end(), [](unsigned char c) { return std::isdigit(c); })) {
        int v = std::stoi(w);
        if (v >= 1 && v <= 7) return v;
    }
    throw ScriptError(where, "unknown message box button '" + word + "'");
}

std::vector<std::string> HostUser::unused() const {
    std::vector<std::string> out;
    for (auto& a : m_msgBoxes) out.push_back(a.where + ": message box answer never asked for");
    for (auto& a : m_inputBoxes) out.push_back(a.where + ": input box answer never asked for");
    for (auto& [form, blocks] : m_dialogs)
        for (auto& b : blocks) out.push_back(b.where + ": dialog " + form + " never shown");
    return out;
}

int HostUser::msgBox(const platform::MsgBoxRequest& request) {
    if (m_msgBoxes.empty())
        throw ScriptError(m_where, "unanswered message box \"" + request.prompt + "\" (add: answer msgbox BUTTON)");
    auto a = m_msgBoxes.front();
    m_msgBoxes.pop_front();
    return a.button;
}

std::optional<std::string> HostUser::inputBox(const platform::InputBoxRequest& request) {
    if (m_inputBoxes.empty())
        throw ScriptError(m_where,
                          "unanswered input box \"" + request.prompt + "\" (add: answer inputbox TEXT|cancel)");
    auto a = m_inputBoxes.front();
    m_inputBoxes.pop_front();
    return a.text;
}

bool HostUser::actOnForm(ui::Form& form) {
    auto it = m_dialogs.find(lower(form.Name()));
    if (it == m_dialogs.end() || it->second.empty()) return false;
    ScriptLine block = std::move(it->second.front());
    it->second.pop_front();
    runDialogActions(form, block, m_out ? *m_out : std::cout);
    return true;
}

void HostUser::modalForm(ui::Form& form) {
    if (!actOnForm(form))
        throw ScriptError(m_where, "dialog " + form.Name() + " was shown and nobody answered it (add: dialog " +
                                       form.Name() + " with its actions)");
}

void HostUser::modelessForm(ui::Form& form) {
    // A modeless form stays open; the script acts on it only when told to.
    actOnForm(form);
}

std::optional<platform::FileDialogResult> HostUser::fileDialog(const platform::FileDialogRequest& request) {
    throw ScriptError(m_where, "unanswered file dialog \"" + request.title + "\"");
}

std::optional<std::string> HostUser::folderDialog(const platform::FolderDialogRequest& request) {
    throw ScriptError(m_where, "unanswered folder dialog \"" + request.title + "\"");
}

}  // namespace vbehost
