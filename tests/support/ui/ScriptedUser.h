#pragma once
// ScriptedUser: the user at the keyboard in a test. It installs itself on the
// current Machine and answers whatever hands control to the user (message
// boxes, input boxes, forms shown modal or modeless, common dialogs, pop-up
// menus) from a queue of expectations, in order. Anything it was not told to
// expect fails the test (ADD_FAILURE) and gets the answer that backs out:
// Cancel (or No, or OK for a box that only has OK), Cancel for an input box or
// a dialog, a modal form closed with its control box. Expectations still
// queued when it is destroyed fail the test too.
//
//   platform::Machine machine;
//   ScriptedUser user;
//   user.expectMsgBox("Create module", vb::vbOK)
//       .onForm("frmVar", [](ui::Form& f, ui::UserActions& u) {
//           u.setText(u.control(f, "txtName"), "mlngCount");
//           u.click(u.control(f, "cmdOK"));
//       });
//
// A modeless form is run by its onForm script when that script is next in the
// queue; otherwise showing it is only recorded (tests drive a modeless form
// later with ui::UserActions directly).

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/User.h"
#include "platform/ui/UserActions.h"
#include "platform/vb/Interaction.h"

namespace platform {
class Machine;
}

class ScriptedUser : public platform::User {
public:
    using FormScript = std::function<void(ui::Form&, ui::UserActions&)>;

    ScriptedUser();
    ~ScriptedUser() override;
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    // The next prompt is a message box whose text contains textContains;
    // answer is the button pressed (vbOK, vbYes ...; it must be one of the
    // box's buttons).
    ScriptedUser& expectMsgBox(std::string textContains, int answer = vb::vbOK);
    // The next prompt is an input box (whose prompt contains promptContains,
    // when given), answered with OK and the text, or with Cancel.
    ScriptedUser& expectInputBox(std::string answer, std::string promptContains = {});
    ScriptedUser& expectInputBoxCancel(std::string promptContains = {});
    // The next form shown (modal or modeless) is formName (its Name, without
    // regard to case); the script acts on it. A modal form must be hidden or
    // unloaded when the script returns.
    ScriptedUser& onForm(std::string formName, FormScript script);
    template <class F>
    ScriptedUser& onForm(std::string formName, std::function<void(F&, ui::UserActions&)> script) {
        return onForm(formName, [formName, script](ui::Form& f, ui::UserActions& u) {
            auto* typed = dynamic_cast<F*>(&f);
            if (!typed) throw std::logic_error("the form " + formName + " is not of the type the script expects");
            script(*typed, u);
        });
    }
    // The next common dialog (open or save) picks these files (Windows paths).
    ScriptedUser& expectFileDialog(std::vector<std::string> files, int filterIndex = 1);
    ScriptedUser& expectFileDialog(std::string file) { return expectFileDialog(std::vector<std::string>{file}); }
    ScriptedUser& expectFileDialogCancel();
    // The next folder browser picks this folder (a Windows path), or is cancelled.
    ScriptedUser& expectFolderDialog(std::string path);
    ScriptedUser& expectFolderDialogCancel();
    // The next pop-up menu: the item with this caption is chosen ("" dismisses it).
    ScriptedUser& expectPopupMenu(std::string itemCaption);
    // From now on, whatever comes up with nothing left in the queue gets the
    // answer that backs out (as above) without failing the test: for tests
    // that run commands in states where any prompt may come and only a crash
    // or a stray exception is a fault. The log still records everything.
    ScriptedUser& backOutOfAnythingUnexpected() {
        m_backOutQuietly = true;
        return *this;
    }
    // The same, but a message box with nothing left in the queue gets Yes
    // (or OK) when it offers it: the careless user who agrees to whatever is
    // asked, for tests that check that what comes of it is sound.
    ScriptedUser& agreeToAnythingUnexpected() {
        m_backOutQuietly = true;
        m_agree = true;
        return *this;
    }

    // ---- what was shown -----------------------------------------------------------
    // The text of every message box and input box prompt and the title of
    // every common dialog, in order.
    const std::vector<std::string>& prompts() const { return m_prompts; }
    // Everything handed to the user, in order: "MsgBox: <prompt>",
    // "InputBox: <prompt>", "Form: frmX (modal)", "Form: frmX (modeless)",
    // "FileDialog: <title>", "FolderDialog: <title>", "PopupMenu: mnuX".
    const std::vector<std::string>& log() const { return m_log; }
    const std::vector<platform::MsgBoxRequest>& msgBoxes() const { return m_msgBoxes; }
    const std::vector<platform::InputBoxRequest>& inputBoxes() const { return m_inputBoxes; }
    const std::vector<platform::FileDialogRequest>& fileDialogs() const { return m_fileDialogs; }
    const std::vector<platform::FolderDialogRequest>& folderDialogs() const { return m_folderDialogs; }
    // Expectations not yet met.
    std::size_t pending() const { return m_queue.size(); }
    ui::UserActions& actions() { return m_actions; }

    // ---- platform::User ----------------------------------------------------------------
    int msgBox(const platform::MsgBoxRequest& request) override;
    std::optional<std::string> inputBox(const platform::InputBoxRequest& request) override;
    void modalForm(ui::Form& form) override;
    void modelessForm(ui::Form& form) override;
    std::optional<platform::FileDialogResult> fileDialog(const platform::FileDialogRequest& request) override;
    std::optional<std::string> folderDialog(const platform::FolderDialogRequest& request) override;
    void popupMenu(ui::Menu& menu) override;

private:
    enum class Kind { MsgBox, InputBox, Form, FileDialog, FolderDialog, PopupMenu };
    struct Expectation {
        Kind kind;
        std::string text;  // text to find, form name, folder, menu caption
        int answer = 0;
        std::optional<std::string> reply;  // input box answer (nullopt: Cancel)
        FormScript script;
        std::vector<std::string> files;
        bool cancel = false;
    };
    static std::string describe(const Expectation& e);
    // The next expectation when it is of this kind, else nullopt after a
    // failure naming what came instead.
    std::optional<Expectation> take(Kind kind, const std::string& what);

    platform::Machine* m_machine = nullptr;
    platform::User* m_previous = nullptr;
    std::deque<Expectation> m_queue;
    std::vector<std::string> m_prompts, m_log;
    std::vector<platform::MsgBoxRequest> m_msgBoxes;
    std::vector<platform::InputBoxRequest> m_inputBoxes;
    std::vector<platform::FileDialogRequest> m_fileDialogs;
    std::vector<platform::FolderDialogRequest> m_folderDialogs;
    ui::UserActions m_actions;
    bool m_backOutQuietly = false;
    bool m_agree = false;
};
