#include "platform/win/CommonDialog.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/core/User.h"
#include "platform/win/TextBuffer.h"

namespace win {

namespace {

struct DialogState {
    DWORD lastError = 0;
};

DWORD& lastError() {
    return platform::Machine::current().state<DialogState>().lastError;
}

// "Text\0*.txt\0All\0*.*\0\0" -> "Text|*.txt|All|*.*"
std::string filterText(const char* filter) {
    std::string out;
    if (!filter) return out;
    const char* p = filter;
    while (*p) {
        if (!out.empty()) out += '|';
        out += p;
        p += std::strlen(p) + 1;
    }
    return out;
}

std::string folderOf(const std::string& path) {
    auto pos = path.rfind('\\');
    if (pos == std::string::npos) return "";
    if (pos == 2 && path.size() > 1 && path[1] == ':') return path.substr(0, 3);  // a drive's root keeps its "\"
    return path.substr(0, pos);
}

std::string nameOf(const std::string& path) {
    auto pos = path.rfind('\\');
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

// What the Save As dialog makes of a name the user chose: the name to hand
// back, or nullopt when the dialog stays open for another choice (the user
// answered a message, or named a folder, which the dialog opens instead).
// A folder that is not there is refused with Windows' message; a file that
// is there is, with OFN_OVERWRITEPROMPT, replaced only when the user says
// Yes to Windows' question. The name of a file that is there comes back as
// the disk spells it, as the dialog takes a typed name for the item it
// names: a replace of "Contains Text.bas" chosen as "contains text.bas"
// writes over that file, which keeps its name, as NTFS keeps it.
std::optional<std::string> saveChoice(const std::string& chosen, DWORD flags, const std::string& title) {
    auto& machine = platform::Machine::current();
    const std::string folder = folderOf(chosen);
    const std::string name = nameOf(chosen);
    auto ask = [&](const std::string& prompt, int buttons, const std::string& caption) {
        machine.pump();  // a message box runs a modal loop: timers get their turn
        return platform::currentUser().msgBox({prompt, caption, buttons});
    };
    constexpr int kOkOnly = 0, kExclamation = 48;
    std::error_code ec;
    const auto folderOnDisk = folder.empty() ? std::nullopt : machine.resolve(folder);
    if (!folderOnDisk || !std::filesystem::is_directory(*folderOnDisk, ec)) {
        ask(chosen + "\nPath does not exist.\nCheck the path and try again.", kOkOnly | kExclamation, title);
        return std::nullopt;
    }
    const auto existing = platform::Machine::findEntry(*folderOnDisk, platform::Machine::windowsLeafName(name));
    if (!existing) return chosen;
    if (std::filesystem::is_directory(*existing, ec)) return std::nullopt;
    if ((flags & OFN_OVERWRITEPROMPT) && !replaceConfirmed(name)) return std::nullopt;
    return folder + (folder.back() == '\\' ? "" : "\\") + existing->filename().string();
}

BOOL showDialog(OPENFILENAMEA* ofn, bool save) {
    lastError() = 0;
    if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) {
        lastError() = 0x0002;  // CDERR_INITIALIZATION
        return 0;
    }
    platform::FileDialogRequest request;
    request.save = save;
    // Without a title of the caller's the dialog shows its own, "Save As"
    // or "Open", and that is the title the user sees in its bar.
    request.title = text::fromBuffer(ofn->lpstrTitle);
    if (request.title.empty()) request.title = save ? "Save As" : "Open";
    request.filter = filterText(ofn->lpstrFilter);
    request.filterIndex = ofn->nFilterIndex ? static_cast<int>(ofn->nFilterIndex) : 1;
    request.initialDir = text::fromBuffer(ofn->lpstrInitialDir);
    request.fileName = std::string(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
    request.defaultExt = text::fromBuffer(ofn->lpstrDefExt);
    request.flags = static_cast<long>(ofn->Flags);
    std::optional<platform::FileDialogResult> answer;
    std::vector<std::string> files;
    // The dialog stays up until the user cancels or makes a choice it takes.
    for (;;) {
        answer = platform::currentUser().fileDialog(request);
        if (!answer || answer->files.empty()) return 0;  // Cancel
        files = answer->files;
        if (save || !(ofn->Flags & OFN_ALLOWMULTISELECT) || files.size() == 1) files.resize(1);
        if (!save) break;
        if (!request.defaultExt.empty() && nameOf(files[0]).find('.') == std::string::npos)
            files[0] += "." + request.defaultExt;
        if (auto taken = saveChoice(files[0], ofn->Flags, request.title)) {
            files[0] = *taken;
            break;
        }
    }
    const bool multi = files.size() > 1;

    std::string result;
    WORD offset = 0;
    WORD extension = 0;
    std::string title;
    if (!multi) {
        result = files[0];
        offset = static_cast<WORD>(result.size() - nameOf(result).size());
        auto dot = nameOf(result).rfind('.');
        extension = static_cast<WORD>(dot == std::string::npos ? result.size() : offset + dot + 1);
        title = nameOf(result);
        result += '\0';
    } else {
        const std::string folder = folderOf(files[0]);
        const char sep = (ofn->Flags & OFN_EXPLORER) ? '\0' : ' ';
        result = folder + sep;
        offset = static_cast<WORD>(result.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            // A file from another folder comes with its whole path.
            result += folderOf(files[i]) == folder ? nameOf(files[i]) : files[i];
            if (sep == '\0' || i + 1 == files.size()) {
                result += '\0';
            } else {
                result += sep;
            }
        }
        if (sep == '\0') result += '\0';
    }
    if (result.size() > ofn->nMaxFile) {
        // Windows tells the size needed in the buffer's first two bytes.
        if (ofn->nMaxFile >= 2) {
            const auto needed = static_cast<WORD>(result.size() > 0xFFFF ? 0xFFFF : result.size());
            std::memcpy(ofn->lpstrFile, &needed, 2);
        }
        lastError() = FNERR_BUFFERTOOSMALL;
        return 0;
    }
    std::memcpy(ofn->lpstrFile, result.data(), result.size());
    if (result.size() < ofn->nMaxFile) ofn->lpstrFile[result.size()] = '\0';
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) text::copyOut(title, ofn->lpstrFileTitle, ofn->nMaxFileTitle);
    ofn->nFileOffset = offset;
    ofn->nFileExtension = multi ? 0 : extension;
    ofn->nFilterIndex = static_cast<DWORD>(answer->filterIndex);
    return 1;
}

}  // namespace

bool replaceConfirmed(const std::string& name, const std::string& why) {
    constexpr int kYesNo = 4, kExclamation = 48, kYes = 6;
    platform::Machine::current().pump();  // a message box runs a modal loop: timers get their turn
    std::string added;
    if (!why.empty())
        added = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0]))) + why.substr(1) + ".\n";
    return platform::currentUser().msgBox({name + " already exists.\n" + added + "Do you want to replace it?",
                                           "Confirm Save As", kYesNo | kExclamation}) == kYes;
}

BOOL GetOpenFileNameA(OPENFILENAMEA* ofn) {
    return showDialog(ofn, false);
}
BOOL GetSaveFileNameA(OPENFILENAMEA* ofn) {
    return showDialog(ofn, true);
}
DWORD CommDlgExtendedError() {
    return lastError();
}

}  // namespace win
