#include "tests/support/ui/ScriptedUser.h"

#include <gtest/gtest.h>

#include "platform/core/Machine.h"
#include "platform/vb/Encoding.h"

namespace {

bool sameName(const std::string& a, const std::string& b) {
    return vb::textEquals(a, b);
}

// The buttons a message box style offers.
std::vector<int> buttonsOf(int style) {
    switch (style & 7) {
        case vb::vbOKCancel:
            return {vb::vbOK, vb::vbCancel};
        case vb::vbAbortRetryIgnore:
            return {vb::vbAbort, vb::vbRetry, vb::vbIgnore};
        case vb::vbYesNoCancel:
            return {vb::vbYes, vb::vbNo, vb::vbCancel};
        case vb::vbYesNo:
            return {vb::vbYes, vb::vbNo};
        case vb::vbRetryCancel:
            return {vb::vbRetry, vb::vbCancel};
        default:
            return {vb::vbOK};
    }
}

// The answer that backs out of a box the script did not expect.
int backOut(int style) {
    switch (style & 7) {
        case vb::vbOKCancel:
        case vb::vbYesNoCancel:
        case vb::vbRetryCancel:
            return vb::vbCancel;
        case vb::vbAbortRetryIgnore:
            return vb::vbAbort;
        case vb::vbYesNo:
            return vb::vbNo;
        default:
            return vb::vbOK;
    }
}

std::string plainCaption(const std::string& caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] != '&') continue;
        if (caption[i] == '&') ++i;
        out += caption[i];
    }
    return out;
}

ui::Menu* findMenuItem(ui::Menu& menu, const std::string& caption) {
    for (ui::Menu* item : menu.items()) {
        if (item->Caption() == caption || plainCaption(item->Caption()) == caption) return item;
        if (ui::Menu* inner = findMenuItem(*item, caption)) return inner;
    }
    return nullptr;
}

}  // namespace

ScriptedUser::ScriptedUser() {
    m_machine = &platform::Machine::current();
    m_previous = platform::tryCurrentUser();
    platform::setCurrentUser(this);
}

ScriptedUser::~ScriptedUser() {
    for (const auto& e : m_queue) ADD_FAILURE() << "expected but never shown: " << describe(e);
    if (platform::Machine::tryCurrent() == m_machine && platform::tryCurrentUser() == this)
        platform::setCurrentUser(m_previous);
}

std::string ScriptedUser::describe(const Expectation& e) {
    switch (e.kind) {
        case Kind::MsgBox:
            return "a message box containing \"" + e.text + "\"";
        case Kind::InputBox:
            return "an input box" + (e.text.empty() ? std::string() : " asking \"" + e.text + "\"");
        case Kind::Form:
            return "the form " + e.text;
        case Kind::FileDialog:
            return "a file dialog";
        case Kind::FolderDialog:
            return "a folder dialog";
        case Kind::PopupMenu:
            return "a pop-up menu";
    }
    return "?";
}

std::optional<ScriptedUser::Expectation> ScriptedUser::take(Kind kind, const std::string& what) {
    if (m_queue.empty()) {
        if (!m_backOutQuietly) ADD_FAILURE() << "unexpected " << what << " (nothing more was expected)";
        return std::nullopt;
    }
    if (m_queue.front().kind != kind) {
        ADD_FAILURE() << "unexpected " << what << "; expected " << describe(m_queue.front());
        return std::nullopt;
    }
    auto e = std::move(m_queue.front());
    m_queue.pop_front();
    return e;
}

ScriptedUser& ScriptedUser::expectMsgBox(std::string textContains, int answer) {
    m_queue.push_back({Kind::MsgBox, std::move(textContains), answer, {}, {}, {}, false});
    return *this;
}

ScriptedUser& ScriptedUser::expectInputBox(std::string answer, std::string promptContains) {
    m_queue.push_back({Kind::InputBox, std::move(promptContains), 0, std::move(answer), {}, {}, false});
    return *this;
}

ScriptedUser& ScriptedUser::expectInputBoxCancel(std::string promptContains) {
    m_queue.push_back({Kind::InputBox, std::move(promptContains), 0, std::nullopt, {}, {}, true});
    return *this;
}

ScriptedUser& ScriptedUser::onForm(std::string formName, FormScript script) {
    m_queue.push_back({Kind::Form, std::move(formName), 0, {}, std::move(script), {}, false});
    return *this;
}

ScriptedUser& ScriptedUser::expectFileDialog(std::vector<std::string> files, int filterIndex) {
    m_queue.push_back({Kind::FileDialog, {}, filterIndex, {}, {}, std::move(files), false});
    return *this;
}

ScriptedUser& ScriptedUser::expectFileDialogCancel() {
    m_queue.push_back({Kind::FileDialog, {}, 0, {}, {}, {}, true});
    return *this;
}

ScriptedUser& ScriptedUser::expectFolderDialog(std::string path) {
    m_queue.push_back({Kind::FolderDialog, std::move(path), 0, {}, {}, {}, false});
    return *this;
}

ScriptedUser& ScriptedUser::expectFolderDialogCancel() {
    m_queue.push_back({Kind::FolderDialog, {}, 0, {}, {}, {}, true});
    return *this;
}

ScriptedUser& ScriptedUser::expectPopupMenu(std::string itemCaption) {
    m_queue.push_back({Kind::PopupMenu, std::move(itemCaption), 0, {}, {}, {}, false});
    return *this;
}

int ScriptedUser::msgBox(const platform::MsgBoxRequest& request) {
    m_log.push_back("MsgBox: " + request.prompt);
    m_prompts.push_back(request.prompt);
    m_msgBoxes.push_back(request);
    auto e = take(Kind::MsgBox, "message box \"" + request.prompt + "\"");
    if (!e && m_agree) {
        const auto offered = buttonsOf(request.buttons);
        for (int agree : {vb::vbYes, vb::vbOK})
            if (std::find(offered.begin(), offered.end(), agree) != offered.end()) return agree;
    }
    if (!e) return backOut(request.buttons);
    if (request.prompt.find(e->text) == std::string::npos)
        ADD_FAILURE() << "the message box says \"" << request.prompt << "\"; expected it to contain \"" << e->text
                      << "\"";
    auto offered = buttonsOf(request.buttons);
    if (std::find(offered.begin(), offered.end(), e->answer) == offered.end()) {
        ADD_FAILURE() << "the message box \"" << request.prompt << "\" (style " << request.buttons << ") has no button "
                      << e->answer;
        return backOut(request.buttons);
    }
    return e->answer;
}

std::optional<std::string> ScriptedUser::inputBox(const platform::InputBoxRequest& request) {
    m_log.push_back("InputBox: " + request.prompt);
    m_prompts.push_back(request.prompt);
    m_inputBoxes.push_back(request);
    auto e = take(Kind::InputBox, "input box \"" + request.prompt + "\"");
    if (!e) return std::nullopt;
    if (request.prompt.find(e->text) == std::string::npos)
        ADD_FAILURE() << "the input box asks \"" << request.prompt << "\"; expected it to contain \"" << e->text
                      << "\"";
    return e->reply;
}

void ScriptedUser::modalForm(ui::Form& form) {
    m_log.push_back("Form: " + form.Name() + " (modal)");
    // The dialog's message loop gives the timers a turn as it comes up.
    m_machine->pump();
    auto e = take(Kind::Form, "modal form " + form.Name());
    if (e && !sameName(e->text, form.Name())) {
        ADD_FAILURE() << "the modal form " << form.Name() << " came up; expected " << e->text;
        e.reset();
    }
    if (e && e->script) e->script(form, m_actions);
    if (!e) {
        // Back out: close it as a user would with the control box.
        try {
            if (form.isShown()) m_actions.close(form);
        } catch (const ui::UserActionError&) {
        }
    } else if (form.isShown()) {
        ADD_FAILURE() << "the modal form " << form.Name() << " is still shown after its script";
    }
    if (form.isShown()) form.Hide();
}

void ScriptedUser::modelessForm(ui::Form& form) {
    m_log.push_back("Form: " + form.Name() + " (modeless)");
    if (m_queue.empty() || m_queue.front().kind != Kind::Form || !sameName(m_queue.front().text, form.Name())) return;
    auto e = std::move(m_queue.front());
    m_queue.pop_front();
    if (e.script) e.script(form, m_actions);
}

std::optional<platform::FileDialogResult> ScriptedUser::fileDialog(const platform::FileDialogRequest& request) {
    m_log.push_back("FileDialog: " + request.title);
    m_prompts.push_back(request.title);
    m_fileDialogs.push_back(request);
    auto e = take(Kind::FileDialog, std::string(request.save ? "save" : "open") + " dialog \"" + request.title + "\"");
    if (!e || e->cancel) return std::nullopt;
    return platform::FileDialogResult{e->files, e->answer};
}

std::optional<std::string> ScriptedUser::folderDialog(const platform::FolderDialogRequest& request) {
    m_log.push_back("FolderDialog: " + request.title);
    m_folderDialogs.push_back(request);
    m_prompts.push_back(request.title);
    auto e = take(Kind::FolderDialog, "folder dialog \"" + request.title + "\"");
    if (!e || e->cancel) return std::nullopt;
    return e->text;
}

void ScriptedUser::popupMenu(ui::Menu& menu) {
    m_log.push_back("PopupMenu: " + menu.Name());
    auto e = take(Kind::PopupMenu, "pop-up menu " + menu.Name());
    if (!e || e->text.empty()) return;
    ui::Menu* item = findMenuItem(menu, e->text);
    if (!item) {
        ADD_FAILURE() << "the pop-up menu " << menu.Name() << " has no item \"" << e->text << "\"";
        return;
    }
    m_actions.clickMenu(*item);
}
