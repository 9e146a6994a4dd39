#include "src/picker/modToolTipTextExt.h"

#include "platform/core/Machine.h"

namespace quorvix::modToolTipTextExt {

namespace {

struct TipState {
    win::HWND last = 0;
};

TipState& state() {
    return platform::Machine::current().state<TipState>();
}

}  // namespace

win::HWND ToolTipCreate(win::HWND hwnd, const std::string& text, win::HINSTANCE instance) {
    using namespace win;
    const HWND tip =
        CreateWindowExA(WS_EX_TOPMOST, "tooltips_class32", "", WS_POPUP | TTS_BALLOON | TTS_NOPREFIX, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd, 0, instance, nullptr);
    state().last = tip;
    SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(hwnd, &client);
    TOOLINFOA info;
    info.uFlags = TTF_SUBCLASS | TTF_CENTERTIP;
    info.hwnd = hwnd;
    info.uId = 0;
    info.rect = client;
    info.hinst = instance;
    info.lpszText = text.c_str();
    SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    // With a maximum width the tip shows the text's line breaks.
    SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, 80);
    SendMessageA(tip, TTM_SETTIPBKCOLOR, 0xCBFCF7, 0);  // pale yellow
    SendMessageA(tip, TTM_SETTIPTEXTCOLOR, 0, 0);
    SendMessageA(tip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
    return tip;
}

win::HWND lastToolTip() {
    return state().last;
}

}  // namespace quorvix::modToolTipTextExt
