#include "src/base/basGlobal_shell.h"

#include <set>

#include "platform/core/Machine.h"
#include "platform/vb/App.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "platform/win/FileCheck.h"
#include "platform/win/FileSystem.h"
#include "platform/win/VbSettings.h"
#include "platform/win/WindowManager.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/modCodeFolders.h"

namespace quorvix::basGlobal {

std::string AppTitleGet() {
    return vb::App().Title;
}

std::string AppVersionGet() {
    auto& app = vb::App();
    return std::to_string(app.Major) + "." + std::to_string(app.Minor) + "." + std::to_string(app.Revision);
}

std::string AppTitleVersionGet() {
    return AppTitleGet() + " v." + AppVersionGet();
}

std::string HelpFileNameGet() {
    return vb::App().EXEName + ".chm";
}

std::string HelpFilePathGet() {
    return modCodeFolders::PathCombine({modCodeFolders::AppFolder(), HelpFileNameGet()});
}

namespace {

// What was already said in this session: a value read at every opening of a
// dialog, or a file every start opens, is said once, not at every reading.
struct ThingsSaid {
    std::set<std::string> said;
};

// The longest text a report quotes whole: a path Windows takes fits.
constexpr long kQuotedChars = 260;

}  // namespace

bool FirstSaying(const std::string& what) {
    return platform::Machine::current().state<ThingsSaid>().said.insert(what).second;
}

std::string TextCut(const std::string& text, long chars) {
    if (vb::Len(text) <= chars) return text;
    return vb::Left(text, chars) + "...";
}

std::string QuotedValue(const std::string& text) {
    const long length = vb::Len(text);
    if (length <= kQuotedChars) return "\"" + text + "\"";
    return "\"" + TextCut(text, kQuotedChars) + "\" (" + std::to_string(length) + " characters)";
}

void StoredValueSay(const std::string& where, const std::string& value, const std::string& text, const std::string& why,
                    const std::string& used, const std::string& source, const std::string& after) {
    if (!FirstSaying(vb::LCase(where) + '\0' + vb::LCase(value) + '\0' + text)) return;
    // A reason that repeats the text (a path, a name) is cut short as the quote is.
    std::string message = "The value " + QuotedValue(value) + " in " + where + " holds " + QuotedValue(text) + ", " +
                          TextCut(why, 2 * kQuotedChars) + (used.empty() ? "." : "; " + used + " is used instead.");
    if (!after.empty()) message += " " + after;
    // 13: the text is not of the kind the value takes.
    basErrHandler::ErrorReport(vb::Error(13, message), 0, source);
}

std::string StoredSettingPlace(const std::string& app, const std::string& section) {
    return "HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\" + app + "\\" + section;
}

long StoredNumberGet(const std::string& app, const std::string& section, const std::string& value, long fallback,
                     long low, long high, const std::string& meaning, const std::string& source) {
    // A marker no stored text is: a missing value is no fault.
    const std::string missing(1, '\x01');
    const std::string text = vb::GetSetting(app, section, value, missing);
    if (text == missing) return fallback;
    long number = 0;
    bool whole = false;
    vb::trapSilent([&] {
        const vb::Variant v(text);
        if (!vb::IsNumeric(v)) return;
        const double d = vb::CDbl(v);
        if (!(d >= static_cast<double>(low) && d <= static_cast<double>(high))) return;
        if (d != static_cast<double>(static_cast<long long>(d))) return;
        number = static_cast<long>(d);
        whole = true;
    });
    if (whole) return number;
    // The default goes back into the store, so that the next start finds a
    // value it can use and says nothing.
    std::string after;
    vb::trapSilent([&] {
        vb::SaveSetting(app, section, value, std::to_string(fallback));
        after = "It is written there.";
    });
    StoredValueSay(
        StoredSettingPlace(app, section), value, text,
        "which is no " + meaning + " (a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ")",
        std::to_string(fallback), source, after);
    return fallback;
}

int BoolFromText(const std::string& text, bool checkBoxMode) {
    std::string t = vb::LCase(text);
    if (t == "true" || t == "yes" || t == "-1" || t == "1") return checkBoxMode ? 1 : -1;
    return 0;
}

std::string PathWithBackslash(const std::string& path) {
    std::string p = vb::Trim(path);
    if (vb::Right(p, 1) != "\\") p += "\\";
    return p;
}

bool FileExists(const std::string& path) {
    bool exists = false;
    vb::trapSilent([&] {
        if (vb::GetAttr(path) & vb::vbDirectory) return;
        exists = vb::FileLen(path) >= 0;
    });
    return exists;
}

FileRefusal FileToWriteRefusal(const std::string& path) {
    using platform::Machine;
    // The characters of the names after the drive ("C:\"); the colon of a
    // drive is the one place Windows takes one.
    const bool drive = path.size() >= 2 && path[1] == ':';
    for (std::size_t i = drive ? 2 : 0; i < path.size(); ++i)
        if (path[i] != '\\' && Machine::refusedInNames(path[i])) return {52, ""};
    if (Machine::refusedPath(path) != Machine::PathRefusal::None) return {52, ""};
    if (vb::InUse(path)) return {70, " is in use"};
    int attributes = 0;
    if (vb::trapSilent([&] { attributes = vb::GetAttr(path); })) {
        if (attributes & vb::vbDirectory) return {75, " is a folder"};
        if (attributes & vb::vbReadOnly) return {75, " is read-only"};
        if (attributes & vb::vbHidden) return {75, " is hidden"};
        if (attributes & vb::vbSystem) return {75, " is a system file"};
    }
    // What the name does not show the platform's rule knows: where a link
    // leads (off the drives: the file there is never written), and whatever
    // stands at the end of one.
    const auto file = Machine::current().resolve(path);
    if (!file) return {};
    try {
        vb::checkFileToWrite(*file);
    } catch (const vb::Error& e) {
        switch (e.Number()) {
            case 76:
                return {76, " leads off the session's drives through a link"};
            case 70:
                return {70, " is in use"};
            case 55:
                return {55, " is open"};
            case 75:
                return {75, " cannot be written"};
            default:
                return {e.Number(), ""};
        }
    }
    return {};
}

void FileToWriteCheck(const std::string& path) {
    if (const FileRefusal refused = FileToWriteRefusal(path); refused.number != 0)
        throw vb::Error(refused.number, vb::Error(refused.number).Description() + ": '" + path + "'" + refused.why);
}

namespace {

enum class PathKind { Nothing, File, Folder };

PathKind pathKind(const std::string& path) {
    PathKind kind = PathKind::Nothing;
    vb::trapSilent([&] { kind = (vb::GetAttr(path) & vb::vbDirectory) ? PathKind::Folder : PathKind::File; });
    return kind;
}

std::string withoutTrailingBackslash(std::string path) {
    while (path.size() > 1 && path.back() == '\\' && path[path.size() - 2] != ':') path.pop_back();
    return path;
}

// The first folder above the path that is a file, or "".
std::string fileAbove(const std::string& path) {
    std::string at = withoutTrailingBackslash(path);
    for (;;) {
        const std::string parent = withoutTrailingBackslash(modCodeFolders::PathFolderPart(at));
        if (parent.empty() || parent == at) return {};
        switch (pathKind(parent)) {
            case PathKind::File:
                return parent;
            case PathKind::Folder:
                return {};
            case PathKind::Nothing:
                break;
        }
        at = parent;
    }
}

}  // namespace

namespace {

// Why the path is not of the kind wanted ("" when it is): the other kind in
// its place, a file standing where a folder above it should be, or nothing.
std::string pathRefusal(const std::string& path, PathKind wanted) {
    const char* const wantedWord = wanted == PathKind::Folder ? "folder" : "file";
    switch (const PathKind kind = pathKind(path)) {
        case PathKind::Nothing:
            break;
        default:
            if (kind == wanted) return {};
            return path + " is a " + (kind == PathKind::Folder ? "folder" : "file") + ", not a " + wantedWord;
    }
    if (const std::string file = fileAbove(path); !file.empty()) return file + " is a file, not a folder";
    return std::string("there is no ") + wantedWord + " " + path;
}

}  // namespace

std::string FolderPathRefusal(const std::string& path) {
    return pathRefusal(withoutTrailingBackslash(path), PathKind::Folder);
}

std::string FilePathRefusal(const std::string& path) {
    return pathRefusal(path, PathKind::File);
}

bool VBEMainWindowIsActive() {
    bool active = false;
    vb::trapSilent([&] {
        auto vbe = globals().gVBE;
        if (!vbe) throw vb::Error(91);
        win::HWND hwnd = win::GetActiveWindow();
        if (vbe->MainWindow()->hWnd() == hwnd) {
            active = true;
            return;
        }
        std::string title(255, '\0');
        int n = win::GetWindowTextA(hwnd, title.data(), 255);
        title.resize(static_cast<size_t>(n));
        if (auto nul = title.find('\0'); nul != std::string::npos) title.resize(nul);
        for (auto& w : *vbe->Windows()) {
            if (w->Visible() && w->Caption() == title) {
                active = true;
                return;
            }
        }
    });
    return active;
}

void OutlookWindowMinimize() {
    if (globals().gHostName != "Outlook") return;
    vb::ResumeNext skip;
    win::HWND outlook = 0;
    skip([&] { outlook = win::FindWindowA("rctrl_renwnd32", ""); });
    skip([&] { win::CloseWindow(outlook); });
    skip([&] { globals().gVBE->Windows()->Item(1)->SetFocus(); });
}

long ImmediateWindowHwndGet() {
    win::HWND focused = win::GetFocus();
    long result = 0;
    vb::ResumeNext skip;
    vb::Ref<vbide::Window> immediate;
    skip([&] {
        for (auto& w : *globals().gVBE->Windows())
            if (w->Type() == vbide::vbext_wt_Immediate) {
                immediate = w;
                break;
            }
    });
    if (immediate) {
        skip([&] {
            if (!immediate->Visible()) immediate->Visible(true);
        });
        skip([&] { immediate->SetFocus(); });
        skip([&] {
            auto active = globals().gVBE->ActiveWindow();
            if (active && active->Type() == vbide::vbext_wt_Immediate) result = static_cast<long>(win::GetFocus());
        });
    }
    skip([&] { win::SetFocus(focused); });
    return result;
}

}  // namespace quorvix::basGlobal
