#include "platform/win/WshShell.h"

#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/win/FileSystem.h"
#include "platform/win/ShellLink.h"
#include "platform/win/System.h"
#include "platform/win/TextBuffer.h"

namespace win {

namespace {

constexpr long E_FAIL = -2147467259;            // 0x80004005
constexpr long E_PATH_NOT_FOUND = -2147024893;  // 0x80070003
// The first line of the text form earlier versions wrote for a ".lnk".
const char* const kLegacyLinkHeader = "ShellLink 1";

bool endsWithNoCase(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && vb::textEquals(s.substr(s.size() - tail.size()), tail);
}

std::string unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == '\n') {
            if (!cur.empty() && cur.back() == '\r') cur.pop_back();
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

}  // namespace

WshShortcut::WshShortcut(std::string fullName) : m_fullName(std::move(fullName)) {
    m_url = endsWithNoCase(m_fullName, ".url");
    registerMembers();
}

void WshShortcut::registerMembers() {
    auto prop = [this](const char* name, std::string WshShortcut::*field) {
        RegisterMember(
            name, vb::VbGet, [this, field](std::vector<vb::Variant>&) { return vb::Variant(this->*field); }, 0, 0);
        RegisterMember(
            name, vb::VbLet,
            [this, field](std::vector<vb::Variant>& a) {
                this->*field = vb::CStr(a.back());
                return vb::Variant();
            },
            1, 1);
    };
    prop("TargetPath", &WshShortcut::m_targetPath);
    prop("Arguments", &WshShortcut::m_arguments);
    prop("WorkingDirectory", &WshShortcut::m_workingDirectory);
    prop("Description", &WshShortcut::m_description);
    prop("IconLocation", &WshShortcut::m_iconLocation);
    prop("Hotkey", &WshShortcut::m_hotkey);
    RegisterMember(
        "FullName", vb::VbGet, [this](std::vector<vb::Variant>&) { return vb::Variant(m_fullName); }, 0, 0);
    RegisterMember(
        "WindowStyle", vb::VbGet, [this](std::vector<vb::Variant>&) { return vb::Variant(m_windowStyle); }, 0, 0);
    RegisterMember(
        "WindowStyle", vb::VbLet,
        [this](std::vector<vb::Variant>& a) {
            m_windowStyle = vb::CLng(a.back());
            return vb::Variant();
        },
        1, 1);
    RegisterMember(
        "Save", vb::VbMethod,
        [this](std::vector<vb::Variant>&) {
            Save();
            return vb::Variant();
        },
        0, 0);
}

void WshShortcut::load() {
    // (Not Dir: that would end an enumeration the caller may be walking.)
    if (!PathFileExistsA(m_fullName)) return;  // a new shortcut
    const std::string bytes = vb::readFileBytes(m_fullName);
    const auto notShortcut = [this] {
        return vb::Error(E_FAIL, "The file '" + m_fullName + "' is not a shortcut", "WshShortcut");
    };
    if (!m_url && looksLikeShellLink(bytes)) {
        const auto link = readShellLink(bytes);
        if (!link) throw notShortcut();
        m_targetPath = link->targetPath;
        m_arguments = link->arguments;
        m_workingDirectory = link->workingDirectory;
        m_description = link->description;
        m_iconLocation = link->iconLocation;
        m_windowStyle = link->windowStyle;
        m_hotkey = link->hotkey;
        return;
    }
    // A ".url" file, or a ".lnk" in the text form earlier versions wrote.
    auto ls = lines(vb::decodeText(bytes));
    const char* header = m_url ? "[InternetShortcut]" : kLegacyLinkHeader;
    if (ls.empty() || ls[0] != header) throw notShortcut();
    for (std::size_t i = 1; i < ls.size(); ++i) {
        auto eq = ls[i].find('=');
        if (eq == std::string::npos) continue;
        std::string name = ls[i].substr(0, eq);
        std::string value = m_url ? ls[i].substr(eq + 1) : unescape(ls[i].substr(eq + 1));
        if (m_url) {
            if (vb::textEquals(name, "URL")) m_targetPath = value;
            continue;
        }
        if (name == "TargetPath") m_targetPath = value;
        if (name == "Arguments") m_arguments = value;
        if (name == "WorkingDirectory") m_workingDirectory = value;
        if (name == "Description") m_description = value;
        if (name == "IconLocation") m_iconLocation = value;
        if (name == "Hotkey") m_hotkey = value;
        if (name == "WindowStyle") m_windowStyle = std::atoi(value.c_str());
    }
}

void WshShortcut::Save() {
    const auto unable = [this] {
        return vb::Error(E_PATH_NOT_FOUND, "Unable to save shortcut \"" + m_fullName + "\".", "WshShortcut");
    };
    try {
        if (m_url) {
            vb::writeUtf8File(m_fullName, "[InternetShortcut]\r\nURL=" + m_targetPath + "\r\n");
            return;
        }
        const auto bytes = writeShellLink(
            {m_targetPath, m_arguments, m_workingDirectory, m_description, m_iconLocation, m_windowStyle, m_hotkey});
        if (!bytes) throw unable();
        vb::writeFileBytes(m_fullName, *bytes);
    } catch (const vb::Error&) {
        throw unable();
    }
}

WshShell::WshShell() {
    RegisterMember(
        "CreateShortcut", vb::VbMethod,
        [this](std::vector<vb::Variant>& a) { return vb::Variant(CreateShortcut(vb::CStr(a[0]))); }, 1, 1);
}

std::shared_ptr<WshShortcut> WshShell::CreateShortcut(const std::string& pathLink) {
    if (!endsWithNoCase(pathLink, ".lnk") && !endsWithNoCase(pathLink, ".url"))
        throw vb::Error(5, "The shortcut pathname must end with .lnk or .url.", "WshShell.CreateShortcut");
    auto link = std::make_shared<WshShortcut>(pathLink);
    link->load();
    return link;
}

}  // namespace win
