#include "host/HostUser.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <utility>

#include "host/DialogActions.h"
#include "platform/core/Machine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/UserActions.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/CommonDialog.h"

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
    for (auto& a : m_fileDialogs)
        out.push_back(a.where + ": " + (a.save ? "save" : "open") + " dialog answer never asked for");
    for (auto& a : m_folderDialogs) out.push_back(a.where + ": folder browser answer never asked for");
    for (auto& [form, blocks] : m_dialogs)
        for (auto& b : blocks) out.push_back(b.where + ": dialog " + form + " never shown");
    return out;
}

ScriptError HostUser::unanswered(const std::string& what, const std::string& add) {
    if (m_where != kStartUp) return ScriptError(m_where, what + " (add: " + add + ")");
    // The add-in asks its first questions while it connects, before the
    // script's first command runs: their answers go above that command.
    ScriptError error(m_where, what + " (answers to start-up questions come before the first command: " + add + ")");
    m_startUpQuestion = {what, error.what()};
    return error;
}

int HostUser::msgBox(const platform::MsgBoxRequest& request) {
    if (m_msgBoxes.empty())
        throw unanswered("unanswered message box \"" + request.prompt + "\"", "answer msgbox BUTTON");
    auto a = m_msgBoxes.front();
    m_msgBoxes.pop_front();
    if (!a.says.empty() && request.prompt.find(a.says) == std::string::npos)
        throw ScriptError(
            m_where, "the message box says \"" + request.prompt + "\"; " + a.where + " expects \"" + a.says + "\"");
    return a.button;
}

std::optional<std::string> HostUser::inputBox(const platform::InputBoxRequest& request) {
    if (m_inputBoxes.empty())
        throw unanswered("unanswered input box \"" + request.prompt + "\"", "answer inputbox TEXT|cancel");
    auto a = m_inputBoxes.front();
    m_inputBoxes.pop_front();
    return a.text;
}

bool HostUser::actOnForm(ui::Form& form) {
    if (m_formShown) m_formShown(form);
    auto it = m_dialogs.find(lower(form.Name()));
    if (it == m_dialogs.end() || it->second.empty()) return false;
    ScriptLine block = std::move(it->second.front());
    it->second.pop_front();
    runDialogActions(form, block, m_out ? *m_out : std::cout);
    return true;
}

void HostUser::actNow(ui::Form& form, const ScriptLine& block) {
    if (m_formShown) m_formShown(form);
    runDialogActions(form, block, m_out ? *m_out : std::cout);
}

void HostUser::choosePopupItem(std::string path) {
    m_popupChoice = std::move(path);
    m_popupOutcome = {};
}

void HostUser::popupMenu(ui::Menu& menu) {
    if (m_popupShown) m_popupShown(menu);
    if (m_popupChoice.empty()) return;  // nobody chose: the menu is dismissed
    m_popupOutcome.shown = true;
    const std::string path = std::exchange(m_popupChoice, "");
    // The item by its captions, one a level, access keys and letter case aside.
    ui::Menu* item = &menu;
    std::string walked;
    for (size_t start = 0; item;) {
        const size_t slash = path.find('/', start);
        const std::string caption = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        walked += (walked.empty() ? "" : "/") + caption;
        ui::Menu* found = nullptr;
        for (ui::Menu* sub : item->items())
            if (sub->Caption() != "-" &&
                vb::textEquals(vb::Replace(sub->Caption(), "&", ""), vb::Replace(caption, "&", "")))
                found = sub;
        if (!found) {
            std::string captions;
            for (ui::Menu* sub : item->items())
                if (sub->Caption() != "-") captions += (captions.empty() ? "\"" : ", \"") + sub->Caption() + "\"";
            m_popupOutcome.failure = "the pop-up menu has no item \"" + walked + "\" (it has " + captions + ")";
            return;
        }
        item = found;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    try {
        ui::UserActions().clickMenu(*item);
    } catch (const ui::UserActionError& e) {
        m_popupOutcome.failure = e.what();
    }
}

void HostUser::modalForm(ui::Form& form) {
    if (!actOnForm(form))
        throw unanswered("dialog " + form.Name() + " was shown and nobody answered it",
                         "dialog " + form.Name() + " with its actions");
}

void HostUser::modelessForm(ui::Form& form) {
    // A modeless form stays open; the script acts on it only when told to.
    actOnForm(form);
}

namespace {

const char* const kAnswerUsage =
    "answer msgbox BUTTON [TEXT], inputbox TEXT|cancel, open PATH...|cancel, save PATH|cancel "
    "or folder PATH|cancel";

// The one word "cancel", written without quotes, presses Cancel; "\"cancel\""
// is the text or the name cancel.
bool isCancel(const ScriptLine& line) {
    return line.words.size() == 3 && line.words[2] == "cancel" && line.rest.find('"') == std::string::npos;
}

// A name typed into the dialog without a folder is taken in the folder the
// dialog shows.
std::string inFolder(const std::string& path, const std::string& folder) {
    const bool full = (path.size() >= 2 && path[1] == ':') || (!path.empty() && path[0] == '\\');
    if (full || folder.empty()) return path;
    return folder.back() == '\\' ? folder + path : folder + "\\" + path;
}

}  // namespace

void HostUser::checkAnswer(const ScriptLine& line) {
    const std::string kind = line.words.size() > 1 ? line.words[1] : "";
    const size_t whats = line.words.size() > 2 ? line.words.size() - 2 : 0;
    if (kind == "open"     ? whats < 1
        : kind == "msgbox" ? whats < 1 || whats > 2
                           : (kind != "inputbox" && kind != "save" && kind != "folder") || whats != 1)
        throw ScriptError(line.where, kAnswerUsage);
    if (kind == "msgbox") parseButton(line.words[2], line.where);
}

void HostUser::queueAnswer(const ScriptLine& line) {
    checkAnswer(line);
    const std::string& kind = line.words[1];
    if (kind == "msgbox") {
        queueMsgBox({line.where, parseButton(line.words[2], line.where), line.words.size() > 3 ? line.words[3] : ""});
    } else if (kind == "inputbox") {
        queueInputBox({line.where, isCancel(line) ? std::nullopt : std::optional<std::string>(line.words[2])});
    } else if (kind == "folder") {
        queueFolderDialog({line.where, isCancel(line) ? std::nullopt : std::optional<std::string>(line.words[2])});
    } else {
        FileDialogAnswer a{line.where, kind == "save", {}};
        if (!isCancel(line)) a.files.assign(line.words.begin() + 2, line.words.end());
        queueFileDialog(std::move(a));
    }
}

void requireSessionPath(const std::string& path, const std::string& where, const std::string& taker,
                        bool relativeLinux) {
    auto& machine = platform::Machine::current();
    const bool linuxPath = (!path.empty() && path[0] == '/') ||
                           (relativeLinux && path.find('/') != std::string::npos &&
                            path.find('\\') == std::string::npos && !(path.size() >= 2 && path[1] == ':'));
    const auto letters = machine.driveLetters();
    const bool driveMissing = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])) &&
                              std::none_of(letters.begin(), letters.end(), [&](char letter) {
                                  return std::toupper(static_cast<unsigned char>(letter)) ==
                                         std::toupper(static_cast<unsigned char>(path[0]));
                              });
    if (!linuxPath && !driveMissing) return;
    std::string message = taker + " takes a Windows path of the session, not " + path;
    if (linuxPath)
        if (const auto windows = machine.toWindowsPath(std::filesystem::absolute(path)); !windows.empty())
            throw ScriptError(where, message + " (write it " + windows + ")");
    std::string folders;
    if (auto vbe = vbide::runningVBE())
        for (const auto& project : *vbe->VBProjects())
            if (project->hasFileName() && project->FileName().size() > 1 && project->FileName()[1] == ':')
                folders += (folders.empty() ? "" : ", ") + project->Name() + " on " + project->FileName().substr(0, 2) +
                           " (" + project->FileName() + ")";
    std::string drives;
    for (char letter : letters) drives += (drives.empty() ? "" : " ") + std::string{letter, ':'};
    message += " (the session's drives: " + drives + (folders.empty() ? "" : "; the project " + folders) + ")";
    throw ScriptError(where, message);
}

std::optional<platform::FileDialogResult> HostUser::fileDialog(const platform::FileDialogRequest& request) {
    const std::string kind = request.save ? "save" : "open";
    if (m_fileDialogs.empty())
        throw unanswered("unanswered " + kind + " dialog \"" + request.title + "\"",
                         "answer " + kind + (request.save ? " PATH" : " PATH...") + "|cancel");
    auto a = m_fileDialogs.front();
    m_fileDialogs.pop_front();
    if (a.save != request.save)
        throw ScriptError(m_where, "the " + kind + " dialog \"" + request.title + "\" came up; " + a.where +
                                       " answers " + (a.save ? "a save" : "an open") + " dialog");
    if (a.files.empty()) return std::nullopt;
    const bool several = !request.save && (request.flags & static_cast<long>(win::OFN_ALLOWMULTISELECT));
    if (a.files.size() > 1 && !several)
        throw ScriptError(a.where, "the " + kind + " dialog \"" + request.title + "\" takes one file");
    platform::FileDialogResult result;
    for (const auto& f : a.files) {
        requireSessionPath(f, a.where, "the " + kind + " dialog \"" + request.title + "\"");
        result.files.push_back(inFolder(f, request.initialDir));
    }
    result.filterIndex = request.filterIndex;
    return result;
}

std::optional<std::string> HostUser::folderDialog(const platform::FolderDialogRequest& request) {
    if (m_folderDialogs.empty())
        throw unanswered("unanswered folder browser \"" + request.title + "\"", "answer folder PATH|cancel");
    auto a = m_folderDialogs.front();
    m_folderDialogs.pop_front();
    if (a.folder) requireSessionPath(*a.folder, a.where, "the folder browser \"" + request.title + "\"");
    return a.folder;
}

}  // namespace vbehost
