#include "platform/win/WindowManager.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "platform/core/Machine.h"
#include "platform/core/ScopeGuard.h"
#include "platform/vb/Encoding.h"
#include "platform/win/TextBuffer.h"

namespace win {

namespace {

struct Window {
    HWND hwnd = 0;
    std::string className;
    std::string text;
    HWND parent = 0;
    HWND owner = 0;
    WindowProc proc;
    bool visible = false;
    bool enabled = true;
    bool iconic = false;
    bool topmost = false;
    bool redraw = true;
    bool destroying = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect;
    std::vector<HWND> children;  // front first
};

LPARAM makeLong(int lo, int hi) {
    return static_cast<LPARAM>((static_cast<std::uint32_t>(lo) & 0xFFFF) |
                               ((static_cast<std::uint32_t>(hi) & 0xFFFF) << 16));
}

// The message loop's share of the Machine's pump: posted messages are
// delivered whenever timers get their turn (DoEvents, modal loops, advance).
class PostedPump : public platform::TimerSource {
public:
    PostedPump(WindowManager& wm, platform::Machine& machine) : m_wm(wm), m_machine(machine) {}
    std::optional<int64_t> nextDue() const override {
        if (!m_pending) return std::nullopt;
        return m_machine.clockMs();
    }
    void fireDue(int64_t) override { m_wm.deliverPosted(); }
    bool m_pending = false;

private:
    WindowManager& m_wm;
    platform::Machine& m_machine;
};

}  // namespace

struct WindowManager::Impl {
    std::map<HWND, Window> windows;
    std::vector<HWND> topLevel;  // front first, topmost band before the rest
    HWND next = 0x10010;
    HWND desktop = 0;
    HWND focus = 0;
    HWND active = 0;
    HWND foreground = 0;
    HWND capture = 0;
    HWND caretOwner = 0;
    POINT caretPos;
    HWND locked = 0;
    bool focusing = false;  // SetFocus is activating the target's top-level window
    struct Posted {
        HWND hwnd;
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Posted> posted;
    platform::Machine* machine = nullptr;
    std::unique_ptr<PostedPump> pump;

    Window* find(HWND h) {
        auto it = windows.find(h);
        return it == windows.end() || h == desktop ? nullptr : &it->second;
    }
    const Window* find(HWND h) const {
        auto it = windows.find(h);
        return it == windows.end() || h == desktop ? nullptr : &it->second;
    }
    Window& get(HWND h) {
        auto* w = find(h);
        if (!w) throw std::invalid_argument("not a window: " + std::to_string(h));
        return *w;
    }
    const Window& get(HWND h) const {
        auto* w = find(h);
        if (!w) throw std::invalid_argument("not a window: " + std::to_string(h));
        return *w;
    }
    std::vector<HWND>& siblings(const Window& w) { return w.parent ? get(w.parent).children : topLevel; }
    HWND topOf(HWND h) const {
        const Window* w = find(h);
        while (w && w->parent) w = find(w->parent);
        return w ? w->hwnd : 0;
    }
    bool isInside(HWND h, HWND ancestor) const {
        for (const Window* w = find(h); w; w = find(w->parent))
            if (w->hwnd == ancestor) return true;
        return false;
    }
    // Puts w at the front of its siblings; top-level windows stay in their band.
    void toFront(Window& w) {
        auto& sib = siblings(w);
        sib.erase(std::remove(sib.begin(), sib.end(), w.hwnd), sib.end());
        auto pos = sib.begin();
        if (!w.parent && !w.topmost)
            pos = std::find_if(sib.begin(), sib.end(), [&](HWND h) { return !get(h).topmost; });
        sib.insert(pos, w.hwnd);
    }
    void toBack(Window& w) {
        auto& sib = siblings(w);
        sib.erase(std::remove(sib.begin(), sib.end(), w.hwnd), sib.end());
        if (!w.parent && w.topmost) {
            auto pos = std::find_if(sib.begin(), sib.end(), [&](HWND h) { return !get(h).topmost; });
            sib.insert(pos, w.hwnd);
        } else {
            sib.push_back(w.hwnd);
        }
    }
    void placeAfter(Window& w, HWND after) {
        auto& sib = siblings(w);
        if (std::find(sib.begin(), sib.end(), after) == sib.end() || after == w.hwnd) return;
        sib.erase(std::remove(sib.begin(), sib.end(), w.hwnd), sib.end());
        auto pos = std::find(sib.begin(), sib.end(), after);
        sib.insert(pos + 1, w.hwnd);
    }
    // Everything destroyed with h: owned windows, h, its children, depth first.
    void collect(HWND h, std::vector<HWND>& out) {
        if (std::find(out.begin(), out.end(), h) != out.end()) return;
        for (auto& [oh, ow] : windows)
            if (ow.owner == h) collect(oh, out);
        out.push_back(h);
        auto kids = get(h).children;
        for (HWND c : kids) collect(c, out);
    }
};

WindowManager::WindowManager() : m_impl(std::make_unique<Impl>()) {
    m_impl->desktop = m_impl->next;
    m_impl->next += 0x10;
    Window d;
    d.hwnd = m_impl->desktop;
    d.className = "#32769";
    d.visible = true;
    d.rect = {0, 0, 1920, 1080};
    m_impl->windows.emplace(d.hwnd, d);
    // Posted messages wait for a message-loop turn of the Machine that keeps
    // this window manager (the current one while it is made).
    m_impl->machine = platform::Machine::tryCurrent();
    if (m_impl->machine) {
        m_impl->pump = std::make_unique<PostedPump>(*this, *m_impl->machine);
        m_impl->machine->addTimerSource(m_impl->pump.get());
    }
}

WindowManager::~WindowManager() {
    if (m_impl->machine && m_impl->pump) m_impl->machine->removeTimerSource(m_impl->pump.get());
}

HWND WindowManager::create(const std::string& className, const std::string& text, HWND parent, WindowProc proc,
                           HWND owner) {
    auto& im = *m_impl;
    if (parent == im.desktop) parent = 0;
    if (parent && !im.find(parent)) throw std::invalid_argument("parent is not a window");
    if (owner && !im.find(owner)) owner = 0;
    if (parent) owner = 0;  // only top-level windows have owners
    Window w;
    w.hwnd = im.next;
    im.next += 0x10;
    w.className = className;
    w.text = text;
    w.parent = parent;
    w.owner = owner ? im.topOf(owner) : 0;
    w.proc = std::move(proc);
    HWND h = w.hwnd;
    im.windows.emplace(h, std::move(w));
    im.toFront(im.get(h));
    send(h, WM_CREATE, 0, 0);
    return h;
}

bool WindowManager::destroy(HWND hwnd) {
    auto& im = *m_impl;
    Window* w = im.find(hwnd);
    if (!w || w->destroying) return false;
    std::vector<HWND> doomed;
    im.collect(hwnd, doomed);
    for (HWND h : doomed) im.get(h).destroying = true;
    // WM_DESTROY goes to each window while it is still whole.
    for (HWND h : doomed)
        if (im.find(h)) send(h, WM_DESTROY, 0, 0);
    HWND ownerOfDestroyed = im.find(hwnd) ? im.get(hwnd).owner : 0;
    auto gone = [&](HWND h) { return std::find(doomed.begin(), doomed.end(), h) != doomed.end(); };
    for (HWND h : doomed) {
        Window* d = im.find(h);
        if (!d) continue;
        auto& sib = im.siblings(*d);
        sib.erase(std::remove(sib.begin(), sib.end(), h), sib.end());
    }
    for (HWND h : doomed) im.windows.erase(h);
    if (gone(im.capture)) im.capture = 0;
    if (gone(im.caretOwner)) im.caretOwner = 0;
    if (gone(im.locked)) im.locked = 0;
    if (gone(im.focus)) im.focus = 0;
    if (gone(im.foreground)) im.foreground = 0;
    if (gone(im.active)) {
        im.active = 0;
        // Windows hands activation to the owner of a closed window.
        if (ownerOfDestroyed && im.find(ownerOfDestroyed)) setActive(ownerOfDestroyed);
    }
    return true;
}

bool WindowManager::exists(HWND hwnd) const {
    return m_impl->find(hwnd) != nullptr;
}
void WindowManager::setProc(HWND hwnd, WindowProc proc) {
    m_impl->get(hwnd).proc = std::move(proc);
}
HWND WindowManager::desktop() const {
    return m_impl->desktop;
}
std::string WindowManager::className(HWND hwnd) const {
    if (hwnd == m_impl->desktop) return "#32769";
    return m_impl->get(hwnd).className;
}
std::string WindowManager::text(HWND hwnd) const {
    return m_impl->get(hwnd).text;
}
void WindowManager::setText(HWND hwnd, const std::string& text) {
    m_impl->get(hwnd).text = text;
}
HWND WindowManager::parent(HWND hwnd) const {
    return m_impl->get(hwnd).parent;
}
HWND WindowManager::owner(HWND hwnd) const {
    return m_impl->get(hwnd).owner;
}
HWND WindowManager::topLevel(HWND hwnd) const {
    return m_impl->topOf(hwnd);
}
std::vector<HWND> WindowManager::children(HWND hwnd) const {
    if (hwnd == m_impl->desktop) return m_impl->topLevel;
    return m_impl->get(hwnd).children;
}
std::vector<HWND> WindowManager::topLevelWindows() const {
    return m_impl->topLevel;
}

bool WindowManager::visible(HWND hwnd) const {
    return m_impl->get(hwnd).visible;
}
void WindowManager::setVisible(HWND hwnd, bool visible) {
    m_impl->get(hwnd).visible = visible;
}
bool WindowManager::enabled(HWND hwnd) const {
    return m_impl->get(hwnd).enabled;
}
void WindowManager::setEnabled(HWND hwnd, bool enabled) {
    auto& im = *m_impl;
    im.get(hwnd).enabled = enabled;
    // A disabled window cannot keep the keyboard focus.
    if (!enabled && im.focus && im.isInside(im.focus, hwnd)) setFocus(0);
}
bool WindowManager::iconic(HWND hwnd) const {
    return m_impl->get(hwnd).iconic;
}
void WindowManager::setIconic(HWND hwnd, bool iconic) {
    m_impl->get(hwnd).iconic = iconic;
}
bool WindowManager::topmost(HWND hwnd) const {
    return m_impl->get(hwnd).topmost;
}
void WindowManager::setTopmost(HWND hwnd, bool topmost) {
    auto& w = m_impl->get(hwnd);
    if (w.parent) return;  // only top-level windows can be topmost
    w.topmost = topmost;
    if (topmost) {
        w.exStyle |= WS_EX_TOPMOST;
    } else {
        w.exStyle &= ~WS_EX_TOPMOST;
    }
    m_impl->toFront(w);
}
bool WindowManager::redraw(HWND hwnd) const {
    return m_impl->get(hwnd).redraw;
}
void WindowManager::setRedraw(HWND hwnd, bool redraw) {
    m_impl->get(hwnd).redraw = redraw;
}
DWORD WindowManager::style(HWND hwnd) const {
    return m_impl->get(hwnd).style;
}
DWORD WindowManager::exStyle(HWND hwnd) const {
    return m_impl->get(hwnd).exStyle;
}
RECT WindowManager::rect(HWND hwnd) const {
    if (hwnd == m_impl->desktop) return m_impl->windows.at(hwnd).rect;
    return m_impl->get(hwnd).rect;
}
void WindowManager::setRect(HWND hwnd, const RECT& rect) {
    m_impl->get(hwnd).rect = rect;
}
void WindowManager::bringToTop(HWND hwnd) {
    m_impl->toFront(m_impl->get(hwnd));
}

HWND WindowManager::focus() const {
    return m_impl->focus;
}

HWND WindowManager::setFocus(HWND hwnd) {
    auto& im = *m_impl;
    HWND old = im.focus;
    if (hwnd == 0) {
        im.focus = 0;
        if (old && im.find(old)) send(old, WM_KILLFOCUS, 0, 0);
        return old;
    }
    Window* w = im.find(hwnd);
    if (!w) return 0;
    for (const Window* a = w; a; a = im.find(a->parent))
        if (!a->enabled) return 0;
    if (hwnd == old) return old;
    const HWND previous = old;  // what SetFocus reports, even when activation moved the focus first
    HWND top = im.topOf(hwnd);
    if (top != im.active) {
        // Activation first, without the default handling's own focusing.
        im.focusing = true;
        {
            platform::ScopeGuard focused([&im] { im.focusing = false; });
            setActive(top);
        }
        old = im.focus;
        if (old == hwnd) return previous;
    }
    im.focus = hwnd;
    if (old && im.find(old)) send(old, WM_KILLFOCUS, static_cast<WPARAM>(hwnd), 0);
    if (im.find(hwnd) && im.focus == hwnd) send(hwnd, WM_SETFOCUS, static_cast<WPARAM>(old), 0);
    return previous;
}

HWND WindowManager::active() const {
    return m_impl->active;
}

HWND WindowManager::setActive(HWND hwnd) {
    auto& im = *m_impl;
    HWND old = im.active;
    if (hwnd) {
        if (!im.find(hwnd)) return 0;
        hwnd = im.topOf(hwnd);
    }
    if (hwnd == old) {
        if (hwnd) im.toFront(im.get(hwnd));
        return old;
    }
    im.active = hwnd;
    if (hwnd) {
        im.foreground = hwnd;
        im.toFront(im.get(hwnd));
    }
    // The focus cannot stay in a window that is no longer active.
    if (im.focus && (!hwnd || !im.isInside(im.focus, hwnd))) {
        HWND f = im.focus;
        im.focus = 0;
        if (im.find(f)) send(f, WM_KILLFOCUS, 0, 0);
    }
    if (old && im.find(old)) send(old, WM_ACTIVATE, WA_INACTIVE, static_cast<LPARAM>(hwnd));
    if (hwnd && im.find(hwnd) && im.active == hwnd) send(hwnd, WM_ACTIVATE, WA_ACTIVE, static_cast<LPARAM>(old));
    return old;
}

HWND WindowManager::foreground() const {
    return m_impl->foreground;
}

bool WindowManager::setForeground(HWND hwnd) {
    if (!exists(hwnd)) return false;
    setActive(hwnd);
    m_impl->foreground = m_impl->topOf(hwnd);
    return true;
}

HWND WindowManager::capture() const {
    return m_impl->capture;
}
HWND WindowManager::setCapture(HWND hwnd) {
    HWND old = m_impl->capture;
    if (hwnd && !exists(hwnd)) return old;
    m_impl->capture = hwnd;
    return old;
}
void WindowManager::releaseCapture() {
    m_impl->capture = 0;
}

HWND WindowManager::caretOwner() const {
    return m_impl->caretOwner;
}
POINT WindowManager::caretPos() const {
    return m_impl->caretPos;
}
void WindowManager::setCaret(HWND owner, POINT pos) {
    m_impl->caretOwner = owner;
    m_impl->caretPos = pos;
}

LRESULT WindowManager::send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = m_impl->find(hwnd);
    if (!w) return 0;
    // Copy the procedure: the window may be destroyed while it runs.
    WindowProc proc = w->proc;
    if (proc) return proc(msg, wParam, lParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

bool WindowManager::post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!exists(hwnd)) return false;
    m_impl->posted.push_back({hwnd, msg, wParam, lParam});
    if (m_impl->pump) m_impl->pump->m_pending = true;
    return true;
}

int WindowManager::deliverPosted() {
    auto queue = std::move(m_impl->posted);
    m_impl->posted.clear();
    if (m_impl->pump) m_impl->pump->m_pending = false;
    int n = 0;
    for (auto& p : queue) {
        if (!exists(p.hwnd)) continue;
        send(p.hwnd, p.msg, p.wParam, p.lParam);
        ++n;
    }
    if (m_impl->pump) m_impl->pump->m_pending = !m_impl->posted.empty();
    return n;
}

HWND WindowManager::lockedUpdate() const {
    return m_impl->locked;
}

bool WindowManager::lockUpdate(HWND hwnd) {
    auto& im = *m_impl;
    if (hwnd == 0) {
        im.locked = 0;
        return true;
    }
    // Only one window can be locked at a time.
    if (im.locked || !exists(hwnd)) return false;
    im.locked = hwnd;
    return true;
}

WindowManager& windowManager() {
    return platform::Machine::current().state<WindowManager>();
}

// ---- tooltips ---------------------------------------------------------------

namespace {

struct Tooltip {
    std::vector<std::pair<std::pair<HWND, std::uintptr_t>, std::string>> tools;
    int maxWidth = -1;
    COLORREF back = 0xE1FFFF;
    COLORREF fore = 0;
};

struct Tooltips {
    std::map<HWND, Tooltip> byWindow;
};

LRESULT tooltipProc(HWND self, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto& all = platform::Machine::current().state<Tooltips>().byWindow;
    auto& tip = all[self];
    auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
    switch (msg) {
        case TTM_ADDTOOLA: {
            if (!info) return 0;
            tip.tools.push_back({{info->hwnd, info->uId}, text::fromBuffer(info->lpszText)});
            return 1;
        }
        case TTM_UPDATETIPTEXTA: {
            if (!info) return 0;
            for (auto& t : tip.tools)
                if (t.first == std::make_pair(info->hwnd, info->uId)) t.second = text::fromBuffer(info->lpszText);
            return 0;
        }
        case TTM_SETMAXTIPWIDTH: {
            int old = tip.maxWidth;
            tip.maxWidth = static_cast<int>(lParam);
            return old;
        }
        case TTM_SETTIPBKCOLOR:
            tip.back = static_cast<COLORREF>(wParam);
            return 0;
        case TTM_SETTIPTEXTCOLOR:
            tip.fore = static_cast<COLORREF>(wParam);
            return 0;
        case WM_DESTROY:
            all.erase(self);
            return 0;
        default:
            return DefWindowProcA(self, msg, wParam, lParam);
    }
}

}  // namespace

std::string tooltipText(HWND tooltip) {
    auto& all = platform::Machine::current().state<Tooltips>().byWindow;
    auto it = all.find(tooltip);
    if (it == all.end() || it->second.tools.empty()) return "";
    return it->second.tools.front().second;
}

// ---- Win32 --------------------------------------------------------------------------

HWND GetDesktopWindow() {
    return windowManager().desktop();
}

HWND CreateWindowExA(DWORD exStyle, const std::string& className, const std::string& windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU, HINSTANCE, void*) {
    auto& wm = windowManager();
    if (parent && parent != wm.desktop() && !wm.exists(parent)) return 0;
    const bool child = (style & WS_CHILD) != 0 && parent && parent != wm.desktop();
    // For a pop-up or overlapped window the "parent" argument is its owner.
    HWND h = wm.create(className, windowName, child ? parent : 0, {}, child ? 0 : parent);
    if (vb::textEquals(className, "tooltips_class32"))
        wm.setProc(h, [h](UINT m, WPARAM w, LPARAM l) { return tooltipProc(h, m, w, l); });
    auto val = [](int v) { return v == CW_USEDEFAULT ? 0 : v; };
    wm.setRect(h, {val(x), val(y), val(x) + val(width), val(y) + val(height)});
    if (exStyle & WS_EX_TOPMOST) wm.setTopmost(h, true);
    if (style & WS_DISABLED) wm.setEnabled(h, false);
    if (style & WS_VISIBLE) wm.setVisible(h, true);
    return h;
}

BOOL DestroyWindow(HWND hwnd) {
    return windowManager().destroy(hwnd) ? 1 : 0;
}
BOOL IsWindow(HWND hwnd) {
    return windowManager().exists(hwnd) ? 1 : 0;
}

BOOL IsWindowVisible(HWND hwnd) {
    auto& wm = windowManager();
    if (hwnd == wm.desktop()) return 1;
    if (!wm.exists(hwnd)) return 0;
    for (HWND h = hwnd; h; h = wm.parent(h))
        if (!wm.visible(h)) return 0;
    return 1;
}

BOOL IsWindowEnabled(HWND hwnd) {
    auto& wm = windowManager();
    return wm.exists(hwnd) && wm.enabled(hwnd) ? 1 : 0;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    auto& wm = windowManager();
    if (!wm.exists(hwnd)) return 0;
    BOOL wasDisabled = wm.enabled(hwnd) ? 0 : 1;
    if (wm.enabled(hwnd) != (enable != 0)) {
        wm.setEnabled(hwnd, enable != 0);
        wm.send(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    }
    return wasDisabled;
}

BOOL IsIconic(HWND hwnd) {
    auto& wm = windowManager();
    return wm.exists(hwnd) && wm.iconic(hwnd) ? 1 : 0;
}

namespace {

// The next window to activate when the active one is minimised or hidden:
// the frontmost other visible, not minimised top-level window.
void activateNext(WindowManager& wm, HWND leaving) {
    if (wm.active() != leaving) return;
    for (HWND h : wm.topLevelWindows())
        if (h != leaving && wm.visible(h) && !wm.iconic(h)) {
            wm.setActive(h);
            return;
        }
    wm.setActive(0);
}

}  // namespace

BOOL ShowWindow(HWND hwnd, int cmdShow) {
    auto& wm = windowManager();
    if (!wm.exists(hwnd)) return 0;
    BOOL wasVisible = wm.visible(hwnd) ? 1 : 0;
    const bool topLevel = wm.parent(hwnd) == 0;
    bool activate = false;
    switch (cmdShow) {
        case SW_HIDE:
            wm.setVisible(hwnd, false);
            if (topLevel) activateNext(wm, hwnd);
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            wm.setVisible(hwnd, true);
            wm.setIconic(hwnd, true);
            if (topLevel) activateNext(wm, hwnd);
            break;
        case SW_SHOWNOACTIVATE:
        case SW_SHOWNA:
            wm.setVisible(hwnd, true);
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
        case SW_SHOWMAXIMIZED:
        case SW_SHOWDEFAULT:
            wm.setIconic(hwnd, false);
            wm.setVisible(hwnd, true);
            activate = true;
            break;
        default:  // SW_SHOW and anything else shows the window as it is
            wm.setVisible(hwnd, true);
            activate = true;
            break;
    }
    if (wasVisible != (wm.visible(hwnd) ? 1 : 0)) wm.send(hwnd, WM_SHOWWINDOW, wm.visible(hwnd) ? 1 : 0, 0);
    if (activate && topLevel) wm.setActive(hwnd);
    return wasVisible;
}

BOOL CloseWindow(HWND hwnd) {
    auto& wm = windowManager();
    if (!wm.exists(hwnd)) return 0;
    wm.setIconic(hwnd, true);
    if (wm.parent(hwnd) == 0) activateNext(wm, hwnd);
    return 1;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    auto& wm = windowManager();
    if (!wm.exists(hwnd)) return 0;
    RECT r = wm.rect(hwnd);
    RECT was = r;
    if (!(flags & SWP_NOMOVE)) {
        r.right += x - r.left;
        r.bottom += y - r.top;
        r.left = x;
        r.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + cx;
        r.bottom = r.top + cy;
    }
    wm.setRect(hwnd, r);
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST) {
            wm.setTopmost(hwnd, true);
        } else if (insertAfter == HWND_NOTOPMOST) {
            if (wm.topmost(hwnd)) wm.setTopmost(hwnd, false);
        } else if (insertAfter == HWND_TOP) {
            wm.bringToTop(hwnd);
        } else {
            // HWND_BOTTOM or a sibling to go behind.
            auto sib = wm.parent(hwnd) ? wm.children(wm.parent(hwnd)) : wm.topLevelWindows();
            if (insertAfter == HWND_BOTTOM || std::find(sib.begin(), sib.end(), insertAfter) != sib.end()) {
                // Walk from the front: restack by bringing every window after
                // the insertion point forward in reverse order.
                std::vector<HWND> order;
                for (HWND h : sib)
                    if (h != hwnd) order.push_back(h);
                auto pos =
                    insertAfter == HWND_BOTTOM ? order.end() : std::find(order.begin(), order.end(), insertAfter) + 1;
                order.insert(pos, hwnd);
                for (auto it = order.rbegin(); it != order.rend(); ++it) wm.bringToTop(*it);
            }
        }
    }
    if (flags & SWP_SHOWWINDOW) wm.setVisible(hwnd, true);
    if (flags & SWP_HIDEWINDOW) wm.setVisible(hwnd, false);
    if (r.left != was.left || r.top != was.top) wm.send(hwnd, WM_MOVE, 0, makeLong(r.left, r.top));
    if (r.right - r.left != was.right - was.left || r.bottom - r.top != was.bottom - was.top)
        wm.send(hwnd, WM_SIZE, 0, makeLong(r.right - r.left, r.bottom - r.top));
    if (!(flags & SWP_NOACTIVATE) && wm.exists(hwnd) && wm.parent(hwnd) == 0 && wm.visible(hwnd)) wm.setActive(hwnd);
    return 1;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
    return SetWindowPos(hwnd, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    auto& wm = windowManager();
    if (!rect || (hwnd != wm.desktop() && !wm.exists(hwnd))) return 0;
    RECT r = wm.rect(hwnd);
    if (hwnd != wm.desktop()) {
        for (HWND p = wm.parent(hwnd); p; p = wm.parent(p)) {
            RECT pr = wm.rect(p);
            r.left += pr.left;
            r.right += pr.left;
            r.top += pr.top;
            r.bottom += pr.top;
        }
    }
    *rect = r;
    return 1;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    auto& wm = windowManager();
    if (!rect || (hwnd != wm.desktop() && !wm.exists(hwnd))) return 0;
    RECT r = wm.rect(hwnd);
    *rect = {0, 0, r.right - r.left, r.bottom - r.top};
    return 1;
}

HWND GetFocus() {
    return windowManager().focus();
}
HWND SetFocus(HWND hwnd) {
    return windowManager().setFocus(hwnd);
}
HWND GetActiveWindow() {
    return windowManager().active();
}
HWND SetActiveWindow(HWND hwnd) {
    return windowManager().setActive(hwnd);
}
HWND GetForegroundWindow() {
    return windowManager().foreground();
}
BOOL SetForegroundWindow(HWND hwnd) {
    return windowManager().setForeground(hwnd) ? 1 : 0;
}

HWND GetParent(HWND hwnd) {
    auto& wm = windowManager();
    if (!wm.exists(hwnd)) return 0;
    HWND p = wm.parent(hwnd);
    return p ? p : wm.owner(hwnd);
}

HWND SetCapture(HWND hwnd) {
    return windowManager().setCapture(hwnd);
}
BOOL ReleaseCapture() {
    windowManager().releaseCapture();
    return 1;
}
HWND GetCapture() {
    return windowManager().capture();
}

BOOL GetCaretPos(POINT* point) {
    if (!point) return 0;
    *point = windowManager().caretPos();
    return 1;
}

BOOL LockWindowUpdate(HWND hwnd) {
    return windowManager().lockUpdate(hwnd) ? 1 : 0;
}

HWND FindWindowA(const std::string& className, const std::string& windowName) {
    auto& wm = windowManager();
    for (HWND h : wm.topLevelWindows()) {
        if (!className.empty() && !vb::textEquals(wm.className(h), className)) continue;
        if (!windowName.empty() && !vb::textEquals(wm.text(h), windowName)) continue;
        return h;
    }
    return 0;
}

int GetWindowTextA(HWND hwnd, char* buffer, int maxCount) {
    auto& wm = windowManager();
    if (!wm.exists(hwnd)) {
        if (buffer && maxCount > 0) buffer[0] = '\0';
        return 0;
    }
    return text::copyOut(wm.text(hwnd), buffer, maxCount);
}

int GetWindowTextLengthA(HWND hwnd) {
    auto& wm = windowManager();
    return wm.exists(hwnd) ? static_cast<int>(wm.text(hwnd).size()) : 0;
}

BOOL SetWindowTextA(HWND hwnd, const std::string& text) {
    auto& wm = windowManager();
    if (!wm.exists(hwnd)) return 0;
    return wm.send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())) ? 1 : 0;
}

int GetClassNameA(HWND hwnd, char* buffer, int maxCount) {
    auto& wm = windowManager();
    if (hwnd != wm.desktop() && !wm.exists(hwnd)) return 0;
    return text::copyOut(wm.className(hwnd), buffer, maxCount);
}

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return windowManager().send(hwnd, msg, wParam, lParam);
}

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, const std::string& text) {
    std::string copy = text;  // the receiver may keep writing into it
    return windowManager().send(hwnd, msg, wParam, reinterpret_cast<LPARAM>(copy.c_str()));
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return windowManager().post(hwnd, msg, wParam, lParam) ? 1 : 0;
}

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto& wm = windowManager();
    if (!wm.exists(hwnd)) return 0;
    switch (msg) {
        case WM_SETTEXT:
            wm.setText(hwnd, text::fromBuffer(reinterpret_cast<const char*>(lParam)));
            return 1;
        case WM_GETTEXT:
            return text::copyOut(wm.text(hwnd), reinterpret_cast<char*>(lParam), static_cast<long>(wParam));
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(wm.text(hwnd).size());
        case WM_SETREDRAW:
            wm.setRedraw(hwnd, wParam != 0);
            return 0;
        case WM_CLOSE:
            wm.destroy(hwnd);
            return 0;
        case WM_ACTIVATE:
            // An activated window takes the focus unless it already holds it.
            // (SetFocus on a window inside it does its own focusing.)
            if (wParam != WA_INACTIVE && wm.enabled(hwnd) && !wm.m_impl->focusing) {
                HWND f = wm.focus();
                if (!f || wm.topLevel(f) != hwnd) wm.setFocus(hwnd);
            }
            return 0;
        default:
            return 0;
    }
}

}  // namespace win
