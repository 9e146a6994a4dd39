#include "platform/ui/Control.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/UiState.h"

namespace ui {

Control::Control() = default;
Control::~Control() = default;

int Control::Index() const {
    if (m_index < 0) throw vb::Error(343, "Object not an array");
    return m_index;
}

Control* Control::Container() const {
    touch();
    return m_common.container;
}

void Control::Container(Control& container) {
    touch();
    if (!container.isContainer() || &container.Parent() != m_form || &container == this) throw vb::Error(5);
    for (Control* p = &container; p; p = p->m_common.container)
        if (p == this) throw vb::Error(5);  // a container inside itself
    m_common.container = &container;
    m_common.sstabTab = -1;
    if (auto* tabs = dynamic_cast<SSTab*>(&container)) m_common.sstabTab = tabs->Tab();
    if (m_hwnd) {
        // Windows cannot re-parent here; the window keeps its parent and only
        // its position follows.
        syncWindowRect();
    }
}

void Control::placeOnTab(SSTab& tabs, int tab) {
    m_common.container = &tabs;
    m_common.sstabTab = tab;
}

// ---- geometry ------------------------------------------------------------------

double Control::scaleX() const {
    for (Control* p = m_common.container; p; p = p->m_common.container)
        if (auto* pic = dynamic_cast<PictureBox*>(p)) return pic->twipsPerUnitX();
    return m_form->twipsPerUnitX();
}

double Control::scaleY() const {
    for (Control* p = m_common.container; p; p = p->m_common.container)
        if (auto* pic = dynamic_cast<PictureBox*>(p)) return pic->twipsPerUnitY();
    return m_form->twipsPerUnitY();
}

int Control::pixelsOf(double twips) const {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

double Control::Left() const {
    touch();
    return m_common.left / scaleX();
}
void Control::Left(double v) {
    touch();
    m_common.left = v * scaleX();
    syncWindowRect();
}
double Control::Top() const {
    touch();
    return m_common.top / scaleY();
}
void Control::Top(double v) {
    touch();
    m_common.top = v * scaleY();
    syncWindowRect();
}
double Control::Width() const {
    touch();
    return m_common.width / scaleX();
}
void Control::Width(double v) {
    touch();
    if (v < 0) throw vb::Error(380);
    m_common.width = v * scaleX();
    syncWindowRect();
}
double Control::Height() const {
    touch();
    return m_common.height / scaleY();
}
void Control::Height(double v) {
    touch();
    if (v < 0) throw vb::Error(380);
    m_common.height = v * scaleY();
    syncWindowRect();
}

void Control::Move(double left, std::optional<double> top, std::optional<double> width, std::optional<double> height) {
    touch();
    if ((width && *width < 0) || (height && *height < 0)) throw vb::Error(380);
    m_common.left = left * scaleX();
    if (top) m_common.top = *top * scaleY();
    if (width) m_common.width = *width * scaleX();
    if (height) m_common.height = *height * scaleY();
    syncWindowRect();
}

void Control::syncWindowRect() {
    if (!m_hwnd) return;
    auto& wm = win::windowManager();
    if (!wm.exists(m_hwnd)) return;
    int l = pixelsOf(m_common.left), t = pixelsOf(m_common.top);
    wm.setRect(m_hwnd, {l, t, l + pixelsOf(m_common.width), t + pixelsOf(m_common.height)});
}

// ---- state -------------------------------------------------------------------------

bool Control::Visible() const {
    touch();
    return m_common.visible;
}
void Control::Visible(bool v) {
    touch();
    if (m_common.visible == v) return;
    m_common.visible = v;
    if (m_hwnd && win::windowManager().exists(m_hwnd)) {
        auto& wm = win::windowManager();
        wm.setVisible(m_hwnd, v);
        // A hidden window cannot keep the focus; Windows hands it on.
        if (!v && wm.focus() && (wm.focus() == m_hwnd)) {
            Control* next = FocusLogic::nextTabStop(*m_form, this, false);
            if (next && next != this)
                FocusLogic::moveFocus(*next);
            else
                wm.setFocus(m_form->windowHandle());
        }
    }
}

bool Control::Enabled() const {
    touch();
    return m_common.enabled;
}
void Control::Enabled(bool v) {
    touch();
    if (m_common.enabled == v) return;
    m_common.enabled = v;
    if (m_hwnd && win::windowManager().exists(m_hwnd)) {
        auto& wm = win::windowManager();
        bool hadFocus = wm.focus() == m_hwnd;
        wm.setEnabled(m_hwnd, v);
        if (!v && hadFocus) {
            Control* next = FocusLogic::nextTabStop(*m_form, this, false);
            if (next && next != this) FocusLogic::moveFocus(*next);
        }
    }
    enabledChanged();
}

int Control::TabIndex() const {
    touch();
    if (!hasTabIndex()) throw vb::Error(438);
    auto& order = m_form->m_tabOrder;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == this) return static_cast<int>(i);
    return 0;
}

void Control::TabIndex(int v) {
    touch();
    if (!hasTabIndex()) throw vb::Error(438);
    if (v < 0) throw vb::Error(380);
    auto& order = m_form->m_tabOrder;
    order.erase(std::remove(order.begin(), order.end(), this), order.end());
    std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(v), order.size());
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), this);
}

bool Control::TabStop() const {
    touch();
    if (!hasTabStop()) throw vb::Error(438);
    return m_common.tabStop;
}
void Control::TabStop(bool v) {
    touch();
    if (!hasTabStop()) throw vb::Error(438);
    m_common.tabStop = v;
}

const std::string& Control::Tag() const {
    touch();
    return m_common.tag;
}
void Control::Tag(const std::string& v) {
    touch();
    m_common.tag = v;
}
const std::string& Control::ToolTipText() const {
    touch();
    return m_common.toolTipText;
}
void Control::ToolTipText(const std::string& v) {
    touch();
    m_common.toolTipText = v;
}
long Control::HelpContextID() const {
    touch();
    return m_common.helpContextID;
}
void Control::HelpContextID(long v) {
    touch();
    m_common.helpContextID = v;
}
bool Control::CausesValidation() const {
    touch();
    return m_common.causesValidation;
}
void Control::CausesValidation(bool v) {
    touch();
    m_common.causesValidation = v;
}
StdFont& Control::Font() {
    touch();
    return m_common.font;
}
const StdFont& Control::Font() const {
    touch();
    return m_common.font;
}
void Control::Font(const StdFont& v) {
    touch();
    m_common.font = v;
}
OLE_COLOR Control::ForeColor() const {
    touch();
    return m_common.foreColor;
}
void Control::ForeColor(OLE_COLOR v) {
    touch();
    m_common.foreColor = v;
}
OLE_COLOR Control::BackColor() const {
    touch();
    return m_common.backColor;
}
void Control::BackColor(OLE_COLOR v) {
    touch();
    m_common.backColor = v;
}
int Control::MousePointer() const {
    touch();
    return m_common.mousePointer;
}
void Control::MousePointer(int v) {
    touch();
    if ((v < 0 || v > 15) && v != vbCustom) throw vb::Error(380);
    m_common.mousePointer = v;
}
vb::PicturePtr Control::MouseIcon() const {
    touch();
    return m_common.mouseIcon;
}
void Control::MouseIcon(vb::PicturePtr v) {
    touch();
    m_common.mouseIcon = std::move(v);
}

// ---- window ------------------------------------------------------------------------

win::HWND Control::hWnd() const {
    touch();
    if (!windowed()) throw vb::Error(438);
    return m_hwnd;
}

void Control::SetFocus() {
    touch();
    if (!canTakeFocus()) throw vb::Error(438);
    if (!FocusLogic::canFocusNow(*this)) throw vb::Error(5);
    FocusLogic::moveFocus(*this);
}

void Control::ZOrder(int position) {
    touch();
    if (!m_hwnd || !win::windowManager().exists(m_hwnd)) return;
    if (position == vbBringToFront)
        win::windowManager().bringToTop(m_hwnd);
    else
        win::SetWindowPos(m_hwnd, win::HWND_BOTTOM, 0, 0, 0, 0,
                          win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
}

void Control::Refresh() {
    touch();
}

void Control::syncWindowText() {
    if (!m_hwnd) return;
    auto& wm = win::windowManager();
    if (wm.exists(m_hwnd)) wm.setText(m_hwnd, windowText());
}

void Control::updateCaret() {
    if (!m_hwnd) return;
    auto& wm = win::windowManager();
    if (wm.focus() == m_hwnd) wm.setCaret(m_hwnd, caretPoint());
}

// ---- helpers ----------------------------------------------------------------------

void Control::touch() const {
    if (m_form) m_form->touch();
}

bool Control::eventsMuted() const {
    return m_form && m_form->eventsMuted();
}

bool Control::loaded() const {
    return m_form && m_form->isLoaded();
}

std::string Control::displayName() const {
    return m_index >= 0 ? m_name + "(" + std::to_string(m_index) + ")" : m_name;
}

void Control::resetState() {
    m_common = Common{};
}

std::string Control::whyUnusable() const {
    return whyUnreachable(true);
}

std::string Control::whyUnreachable(bool checkModal) const {
    const Form& f = *m_form;
    if (!f.isLoaded()) return "its form is not loaded";
    if (!f.m_visible) return "its form is not shown";
    if (!f.m_props.enabled) return "its form is disabled";
    auto& st = uiStateOf(f);
    if (checkModal && !st.modalStack.empty()) {
        Form* top = st.modalStack.back();
        if (top != &f && f.m_showSeq < top->m_showSeq) return "the modal form " + top->Name() + " is in front of it";
    }
    if (!m_common.visible) return "it is invisible";
    if (!m_common.enabled) return "it is disabled";
    const Control* c = this;
    for (Control* p = m_common.container; p; c = p, p = p->m_common.container) {
        if (!p->m_common.visible) return "its container " + p->displayName() + " is invisible";
        if (!p->m_common.enabled) return "its container " + p->displayName() + " is disabled";
        if (auto* tabs = dynamic_cast<SSTab*>(p);
            tabs && c->m_common.sstabTab >= 0 && c->m_common.sstabTab != tabs->Tab())
            return "it is on tab " + std::to_string(c->m_common.sstabTab) + " of " + p->displayName() +
                   ", which is not the current tab";
    }
    return {};
}

void Control::createWindow() {
    if (!windowed() || m_hwnd) return;
    win::HWND parent = m_form->m_hwnd;
    for (Control* p = m_common.container; p; p = p->m_common.container) {
        if (p->windowed()) {
            p->createWindow();
            parent = p->m_hwnd;
            break;
        }
    }
    std::weak_ptr<vb::Object> weak = weak_from_this();
    auto proc = [weak](win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) -> win::LRESULT {
        auto self = weak.lock();
        if (!self) return 0;
        return static_cast<Control*>(self.get())->dispatch(msg, wParam, lParam);
    };
    auto& wm = win::windowManager();
    m_hwnd = wm.create(windowClass(), windowText(), parent, proc);
    wm.setVisible(m_hwnd, m_common.visible);
    wm.setEnabled(m_hwnd, m_common.enabled);
    syncWindowRect();
}

win::LRESULT Control::dispatch(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
    // Keep the control (and its form) alive while it handles the message.
    auto keepForm = m_form->shared_from_this();
    return windowProc(msg, wParam, lParam);
}

namespace {
int shiftMaskOfKey(int vk) {
    if (vk == vbKeyShift) return vbShiftMask;
    if (vk == vbKeyControl) return vbCtrlMask;
    if (vk == vbKeyMenu) return vbAltMask;
    return 0;
}
}  // namespace

win::LRESULT Control::windowProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
    switch (msg) {
        case win::WM_SETFOCUS: {
            // VB raises GotFocus and LostFocus for moves between the controls
            // of one form. Coming back from another window to the form's
            // active control raises nothing; leaving for another window
            // neither (the forms get Activate and Deactivate instead).
            bool sameForm = FocusLogic::formOfWindow(static_cast<win::HWND>(wParam)) == m_form;
            bool returning = !sameForm && m_form->m_activeControl == this;
            m_form->m_activeControl = this;
            updateCaret();
            if (!returning) fire(GotFocus);
            return 0;
        }
        case win::WM_KILLFOCUS:
            if (FocusLogic::formOfWindow(static_cast<win::HWND>(wParam)) == m_form) fire(LostFocus);
            return 0;
        case win::WM_KEYDOWN: {
            auto& st = uiStateOf(*m_form);
            int vk = static_cast<int>(wParam);
            if (int m = shiftMaskOfKey(vk)) {
                st.keyShift |= m;
                return 0;
            }
            st.swallowChar = !FocusLogic::keyDown(*m_form, this, vk, st.keyShift);
            return 0;
        }
        case win::WM_CHAR: {
            auto& st = uiStateOf(*m_form);
            if (st.swallowChar) {
                st.swallowChar = false;
                return 0;
            }
            FocusLogic::keyPress(*m_form, this, static_cast<int>(wParam));
            return 0;
        }
        case win::WM_KEYUP: {
            auto& st = uiStateOf(*m_form);
            int vk = static_cast<int>(wParam);
            if (int m = shiftMaskOfKey(vk)) {
                st.keyShift &= ~m;
                return 0;
            }
            FocusLogic::keyUp(*m_form, this, vk, st.keyShift);
            return 0;
        }
        case win::WM_MOVE:
        case win::WM_SIZE: {
            // Someone moved the window (SetWindowPos): the control follows in
            // whole pixels, as VB reads its position back from the window.
            auto r = win::windowManager().rect(m_hwnd);
            if (pixelsOf(m_common.left) != r.left) m_common.left = r.left * double(kTwipsPerPixel);
            if (pixelsOf(m_common.top) != r.top) m_common.top = r.top * double(kTwipsPerPixel);
            if (pixelsOf(m_common.width) != r.right - r.left)
                m_common.width = (r.right - r.left) * double(kTwipsPerPixel);
            if (pixelsOf(m_common.height) != r.bottom - r.top)
                m_common.height = (r.bottom - r.top) * double(kTwipsPerPixel);
            return 0;
        }
        case win::WM_ENABLE:
            m_common.enabled = wParam != 0;
            return 0;
        case win::WM_SHOWWINDOW:
            m_common.visible = wParam != 0;
            return 0;
        case win::WM_DESTROY:
            return 0;
        default:
            return win::DefWindowProcA(m_hwnd, msg, wParam, lParam);
    }
}

void Control::defaultKeyDown(int, int) {}
void Control::defaultKeyPress(int) {}

}  // namespace ui
