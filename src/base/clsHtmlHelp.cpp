#include "src/base/clsHtmlHelp.h"

#include <charconv>
#include <utility>

#include "platform/core/Machine.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"

namespace quorvix {

namespace {

// The viewer's own initialise and uninitialise calls name no help file.
constexpr const char* kNoFile = "0";

// "owner_help" -> (owner, help); (0, 0) for text that is not such a pair.
std::pair<win::HWND, win::HWND> splitEntry(const std::string& entry) {
    win::HWND owner = 0, help = 0;
    const auto bar = entry.find('_');
    if (bar == std::string::npos) return {0, 0};
    std::from_chars(entry.data(), entry.data() + bar, owner);
    std::from_chars(entry.data() + bar + 1, entry.data() + entry.size(), help);
    return {owner, help};
}

}  // namespace

clsHtmlHelp::clsHtmlHelp() {
    vb::trapSilent(
        [&] { win::HtmlHelpA(0, kNoFile, win::HH_INITIALIZE, reinterpret_cast<win::DWORD_PTR>(&m_cookie)); });
}

clsHtmlHelp::~clsHtmlHelp() {
    if (m_ended) return;
    vb::trapSilent([&] {
        CloseAll();
        if (m_cookie != 0) win::HtmlHelpA(0, kNoFile, win::HH_UNINITIALIZE, m_cookie);
    });
    m_ended = true;
}

void clsHtmlHelp::SetFile(const std::string& file) {
    m_defaultFile = file;
}

void clsHtmlHelp::open(const std::string& file, win::HWND owner, win::UINT command, win::DWORD_PTR data) {
    vb::trapSilent([&] {
        const std::string& helpFile = file.empty() ? m_defaultFile : file;
        const win::HWND helpWindow = win::HtmlHelpA(owner, helpFile.c_str(), command, data);
        if (!helpWindow) return;
        WindowTopMost(helpWindow);
        HelpWindowAdd(owner, helpWindow);
    });
}

void clsHtmlHelp::OpenTOC(const std::string& file, win::HWND owner) {
    open(file, owner, win::HH_DISPLAY_TOC, 0);
}

void clsHtmlHelp::OpenTopic(const std::string& topic, const std::string& file, win::HWND owner) {
    open(file, owner, win::HH_DISPLAY_TOPIC, reinterpret_cast<win::DWORD_PTR>(topic.c_str()));
}

void clsHtmlHelp::OpenContext(long context, const std::string& file, win::HWND owner) {
    if (context == 0)
        open(file, owner, win::HH_DISPLAY_TOC, 0);
    else
        open(file, owner, win::HH_HELP_CONTEXT, static_cast<win::DWORD_PTR>(context));
}

void clsHtmlHelp::OpenIndex(const std::string& file, win::HWND owner) {
    open(file, owner, win::HH_DISPLAY_INDEX, 0);
}

void clsHtmlHelp::OpenSearch(const std::string& file, win::HWND owner) {
    win::HH_FTS_QUERY query;
    query.cbStruct = 32;
    query.fUniCodeStrings = 1;
    query.pszSearchQuery = "";
    query.iProximity = 0;
    query.fStemmedSearch = 0;
    query.fTitleOnly = 0;
    query.fExecute = 1;
    query.pszWindow = "";
    open(file, owner, win::HH_DISPLAY_SEARCH, reinterpret_cast<win::DWORD_PTR>(&query));
}

void clsHtmlHelp::CloseHelpWindows(win::HWND owner) {
    vb::trapSilent([&] {
        for (auto i = m_helpWindows.size(); i-- > 0;) {
            if (i >= m_helpWindows.size()) continue;  // a pending event closed some meanwhile
            const auto [entryOwner, helpWindow] = splitEntry(m_helpWindows[i]);
            if (owner != 0 && entryOwner != owner) continue;
            if (win::IsWindow(helpWindow)) {
                win::SendMessageA(helpWindow, win::WM_CLOSE, 0, 0);
                // Let the window finish closing before the next one.
                vb::DoEvents();
            }
            if (i < m_helpWindows.size()) m_helpWindows.erase(m_helpWindows.begin() + static_cast<long>(i));
        }
    });
}

void clsHtmlHelp::CloseAll() {
    CloseHelpWindows(0);
}

void clsHtmlHelp::HelpWindowAdd(win::HWND owner, win::HWND helpWindow) {
    if (helpWindow < 1) return;
    m_helpWindows.push_back(std::to_string(owner) + "_" + std::to_string(helpWindow));
}

void clsHtmlHelp::WindowTopMost(win::HWND window) {
    win::SetWindowPos(window, win::HWND_TOPMOST, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
}

namespace basHTMLHelp {

namespace {

// gHtmlHelp lives in the session, as the library's globals do, and ends with
// it: the viewer and the window table it talks to are made first, so they are
// still there when it closes its windows at the end.
struct HtmlHelpGlobals {
    std::unique_ptr<clsHtmlHelp> gHtmlHelp;
};

struct DialogContext {
    const char* dialog;
    long context;
};

constexpr DialogContext kContexts[] = {
    {"frmAbout", 30},
    {"frmItemAdd", 40},
    {"frmArgument", 50},
    {"frmClass", 60},
    {"frmInputBox", 70},
    {"frmConst", 80},
    {"frmControlBuilder", 90},
    {"frmEnumOrType", 100},
    {"frmObjectName", 3190},
    {"frmFragments", 120},
    {"frmFragmentEditor", 130},
    {"frmCodeLineTLI", 160},
    {"frmProcedure", 170},
    {"frmProperty", 180},
    {"frmSelectFromList", 190},
    {"frmSettings", 200},
    {"frmVar", 210},
    {"frmSelectTableAndFields", 0},
};

}  // namespace

clsHtmlHelp& HtmlHelpGet() {
    auto& machine = platform::Machine::current();
    if (!machine.hasState<HtmlHelpGlobals>()) {
        win::htmlHelpCalls();
        win::windowManager();
        vb::Err();
    }
    auto& g = machine.state<HtmlHelpGlobals>();
    if (!g.gHtmlHelp) g.gHtmlHelp = std::make_unique<clsHtmlHelp>();
    return *g.gHtmlHelp;
}

long HelpContextOf(std::string_view dialogName) {
    for (const auto& c : kContexts)
        if (vb::textEquals(c.dialog, dialogName)) return c.context;
    return 0;
}

}  // namespace basHTMLHelp
}  // namespace quorvix
