#include "platform/win/HtmlHelp.h"

#include <map>

#include "platform/core/Machine.h"
#include "platform/vb/Encoding.h"
#include "platform/win/System.h"
#include "platform/win/TextBuffer.h"

namespace win {

namespace {

struct HelpState {
    std::vector<HtmlHelpCall> calls;
    std::map<std::pair<HWND, std::string>, HWND> windows;  // (owner, folded file) -> help window
    DWORD nextCookie = 0x4848;
};

HelpState& helpState() {
    return platform::Machine::current().state<HelpState>();
}

// "help.chm::/topic.htm>main" names the file "help.chm".
std::string helpFileOf(const std::string& file) {
    std::string f = file;
    auto pos = f.find("::");
    if (pos != std::string::npos) f.resize(pos);
    pos = f.find('>');
    if (pos != std::string::npos) f.resize(pos);
    return f;
}

HWND showHelpWindow(HWND caller, const std::string& file) {
    const std::string path = helpFileOf(file);
    if (path.empty() || !PathFileExistsA(path)) return 0;
    auto& wm = windowManager();
    auto& st = helpState();
    auto key = std::make_pair(caller, vb::textFold(path));
    auto it = st.windows.find(key);
    if (it != st.windows.end() && wm.exists(it->second)) return it->second;
    std::string title = path.substr(path.find_last_of('\\') == std::string::npos ? 0 : path.find_last_of('\\') + 1);
    if (auto dot = title.rfind('.'); dot != std::string::npos) title.resize(dot);
    HWND h = wm.create("HH Parent", title, 0, {}, wm.exists(caller) ? caller : 0);
    wm.setVisible(h, true);
    st.windows[key] = h;
    return h;
}

}  // namespace

HWND HtmlHelpA(HWND caller, const char* file, UINT command, DWORD_PTR data) {
    HtmlHelpCall call;
    call.caller = caller;
    call.file = text::fromBuffer(file);
    call.command = command;
    call.number = data;
    switch (command) {
        case HH_DISPLAY_TOPIC:
            call.topic = text::fromBuffer(reinterpret_cast<const char*>(data));
            call.number = 0;
            call.result = showHelpWindow(caller, call.file);
            break;
        case HH_DISPLAY_SEARCH: {
            call.number = 0;
            if (auto* q = reinterpret_cast<const HH_FTS_QUERY*>(data)) {
                call.searchQuery = text::fromBuffer(q->pszSearchQuery);
                call.searchExecute = q->fExecute;
            }
            call.result = showHelpWindow(caller, call.file);
            break;
        }
        case HH_DISPLAY_TOC:
        case HH_DISPLAY_INDEX:
        case HH_HELP_CONTEXT:
            call.result = showHelpWindow(caller, call.file);
            break;
        case HH_INITIALIZE: {
            auto* cookie = reinterpret_cast<DWORD*>(data);
            call.number = 0;
            if (cookie) {
                *cookie = helpState().nextCookie++;
                call.number = *cookie;
            }
            break;
        }
        case HH_CLOSE_ALL: {
            auto& wm = windowManager();
            auto wins = helpState().windows;
            for (auto& [_, h] : wins)
                if (wm.exists(h)) wm.destroy(h);
            helpState().windows.clear();
            break;
        }
        default:
            break;
    }
    helpState().calls.push_back(call);
    return call.result;
}

std::vector<HtmlHelpCall>& htmlHelpCalls() {
    return helpState().calls;
}

}  // namespace win
