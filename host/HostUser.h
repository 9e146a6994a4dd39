#pragma once
// The user as vbehost's script plays it: answers queued by "answer" lines
// and "dialog" blocks are used, in order, the next time something asks.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/Script.h"
#include "platform/core/User.h"

namespace vbehost {

class HostUser : public platform::User {
public:
    struct MsgBoxAnswer {
        std::string where;
        int button;
        std::string says = {};  // what the message must hold ("" for anything)
    };
    struct InputBoxAnswer {
        std::string where;
        std::optional<std::string> text;  // nullopt: Cancel
    };
    struct FileDialogAnswer {
        std::string where;
        bool save = false;               // answers a Save As dialog, else an Open dialog
        std::vector<std::string> files;  // Windows paths; none: Cancel
    };
    struct FolderDialogAnswer {
        std::string where;
        std::optional<std::string> folder;  // nullopt: Cancel
    };

    void queueMsgBox(MsgBoxAnswer a) { m_msgBoxes.push_back(std::move(a)); }
    void queueInputBox(InputBoxAnswer a) { m_inputBoxes.push_back(std::move(a)); }
    void queueFileDialog(FileDialogAnswer a) { m_fileDialogs.push_back(std::move(a)); }
    void queueFolderDialog(FolderDialogAnswer a) { m_folderDialogs.push_back(std::move(a)); }
    // A script's "answer KIND WHAT..." line: checkAnswer before the script
    // runs (ScriptError for a bad one), queueAnswer when the line runs.
    static void checkAnswer(const ScriptLine& line);
    void queueAnswer(const ScriptLine& line);
    void queueDialog(const std::string& form, ScriptLine block) { m_dialogs[lower(form)].push_back(std::move(block)); }
    // The script line that is running (prompts nobody answered name it);
    // kStartUp while the add-ins connect.
    void setCurrentLine(const std::string& where) { m_where = where; }
    static constexpr const char* kStartUp = "start-up";
    // A question asked at start-up that the script did not answer there:
    // what went unanswered ("unanswered message box \"...\"") and the error
    // it gave (both "" when none did).
    struct StartUpQuestion {
        std::string what;
        std::string error;
    };
    const StartUpQuestion& startUpQuestion() const { return m_startUpQuestion; }
    // Where a dialog block's `form` action prints (standard output unless set).
    void setOutput(std::ostream* out) { m_out = out; }
    // Answers left unused when the script ends.
    std::vector<std::string> unused() const;
    // The item the next pop-up menu a form shows is answered with, by its
    // captions ("Move/Forms"; "" dismisses the menus again), and what became of it.
    struct PopupOutcome {
        bool shown = false;   // a pop-up menu opened
        std::string failure;  // the item was not there or could not be clicked
    };
    void choosePopupItem(std::string path);
    PopupOutcome popupOutcome() const { return m_popupOutcome; }
    // Runs a dialog block on a form that is shown already (a tool window's document).
    void actNow(ui::Form& form, const ScriptLine& block);
    // For tests: hears of every form shown and every pop-up menu opened,
    // before the script acts on them.
    void watch(std::function<void(ui::Form&)> formShown, std::function<void(ui::Menu&)> popupShown) {
        m_formShown = std::move(formShown);
        m_popupShown = std::move(popupShown);
    }

    int msgBox(const platform::MsgBoxRequest& request) override;
    std::optional<std::string> inputBox(const platform::InputBoxRequest& request) override;
    void modalForm(ui::Form& form) override;
    void modelessForm(ui::Form& form) override;
    std::optional<platform::FileDialogResult> fileDialog(const platform::FileDialogRequest& request) override;
    std::optional<std::string> folderDialog(const platform::FolderDialogRequest& request) override;
    void popupMenu(ui::Menu& menu) override;

    // A form name or an answer word as a key: VB's text compare (vb::textFold).
    static std::string lower(std::string s);

private:
    bool actOnForm(ui::Form& form);
    // The error of a prompt nobody answered, naming what would answer it.
    ScriptError unanswered(const std::string& what, const std::string& add);
    StartUpQuestion m_startUpQuestion;
    std::deque<MsgBoxAnswer> m_msgBoxes;
    std::deque<InputBoxAnswer> m_inputBoxes;
    std::deque<FileDialogAnswer> m_fileDialogs;
    std::deque<FolderDialogAnswer> m_folderDialogs;
    std::map<std::string, std::deque<ScriptLine>> m_dialogs;
    std::string m_where;
    std::ostream* m_out = nullptr;
    std::string m_popupChoice;
    PopupOutcome m_popupOutcome;
    std::function<void(ui::Form&)> m_formShown;
    std::function<void(ui::Menu&)> m_popupShown;
};

// A path a script gives for a file or folder of the session (a file or
// folder dialog's answer, the path of cat and ls) is a Windows path of the
// session's drives, as a Windows user types it. A Linux path, or one on a
// drive the session does not have, is refused: "TAKER takes a Windows path of
// the session, not PATH", with the path's Windows spelling when it lies on
// one of the drives, else the drives and the drive each project's folder
// stands on. A path with "/" and no "\" or drive is a Linux one too when
// `relativeLinux` says so (cat's "../proj/x.bas"); a dialog takes such a path
// as a name in its folder.
void requireSessionPath(const std::string& path, const std::string& where, const std::string& taker,
                        bool relativeLinux = false);

// "ok", "cancel", "yes", "no", "abort", "retry", "ignore" or the number.
int parseButton(const std::string& word, const std::string& where);

}  // namespace vbehost
