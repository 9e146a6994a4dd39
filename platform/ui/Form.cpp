/*
 * Runs the life of a form: it loads on first use, is shown, activated and hidden, and is unloaded
 * again, with the VB events raised at each stage. Nearly every property goes through touch(),
 * which loads an unloaded form; Load resets the state, runs the design functions, creates the
 * windows and then raises the Load event. Window messages come back through windowProc, which
 * passes activation to FormLogic and keys to FocusLogic. The session's UiState holds what forms
 * share: the loaded list that keeps them alive, the active form, the modal stack and the key
 * state. Handlers may hide or unload a form at almost any point, so code holds a shared_ptr to it
 * and tests isShown() again after raising events.
 */
#include "platform/ui/Form.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Machine.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/User.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/UiState.h"
#include "platform/vb/Encoding.h"

namespace ui {

// ---- session state ------------------------------------------------------------------

UiState::~UiState() {
    // The forms go with the session. They do not reach back into the Machine
    // while they die (other areas' state may already be gone).
    defaults.clear();
    // A default instance that is also loaded outlives the first clear, because this list still
    // holds a reference to it.
    loaded.clear();
}

UiState& uiState() {
    return platform::Machine::current().state<UiState>();
}
// Goes through the machine the form was built under, where uiState() asks for the current one.
UiState& uiStateOf(const Form& form) {
    return form.machine()->state<UiState>();
}

namespace {

// Counts instead of setting a flag, so nested scopes work: the outer one stays in force when the
// inner one ends. It serves both m_muted and UiState::focusing.
struct Muted {
    explicit Muted(int& n) : count(n) { ++count; }
    ~Muted() { --count; }
    int& count;
};

}  // namespace

// ---- Form -------------------------------------------------------------------------

Form::Form(std::string className) : m_className(std::move(className)) {
    // The machine is taken once, at construction. uiStateOf dereferences it without a test, which
    // is why a form without one is refused here.
    m_machine = platform::Machine::tryCurrent();
    if (!m_machine) throw std::logic_error("a form needs a running platform::Machine");
}

// Raises no QueryUnload or Unload. A loaded form is also held by UiState::loaded, so dropping the
// other references to it does not bring it here.
Form::~Form() = default;

// The conversion to the base class compiles only where SSTab's full definition is visible.
Control* Form::asControl(SSTab& tabs) {
    return &tabs;
}

// Ownership ends up in m_decls; m_controls and m_tabOrder keep plain pointers into it, so an entry
// must stay there as long as they are used. The pointers are taken before c is moved from. The
// design function is only stored here; resetState runs it at each load.
void Form::registerControl(std::shared_ptr<Control> c, const std::string& name, int index, Control* container, int tab,
                           std::function<void(Control&)> design) {
    c->m_form = this;
    c->m_name = name;
    c->m_index = index;
    c->resetState();
    c->m_common.container = container;
    c->m_common.sstabTab = tab;
    m_controls.push_back(c.get());
    if (c->hasTabIndex()) m_tabOrder.push_back(c.get());
    m_decls.push_back({std::move(c), container, tab, std::move(design)});
}

// Only the Unloaded state triggers a load. While a form is Loading or Unloading, its properties
// can be used without starting another load.
void Form::touch() const {
    if (m_state == State::Unloaded) ui::Load(const_cast<Form&>(*this));
}

// Also true while the form is Loading or Unloading.
bool Form::isLoaded() const {
    return m_state != State::Unloaded;
}
// The test to repeat after raising an event: it turns false when a handler has hidden the form,
// unloaded it or is in the middle of unloading it.
bool Form::isShown() const {
    return isLoaded() && m_state != State::Unloading && m_visible;
}

// Load calls this once the state is Loading, so the property setters used by the design functions
// find touch() doing nothing. Values from an earlier load stay in place until this runs, not just
// until the unload.
void Form::resetState() {
    Muted muted(m_muted);
    m_props = Props{};
    m_visible = false;
    m_shownSinceLoad = false;
    m_activeControl = nullptr;
    m_owner = nullptr;
    m_focusBeforeShow = 0;
    if (m_formDesign) m_formDesign();
    // Rebuilt in declaration order, which drops any order left from the previous load.
    m_tabOrder.clear();
    for (auto& d : m_decls) {
        d.control->resetState();
        d.control->m_common.container = d.container;
        d.control->m_common.sstabTab = d.tab;
        d.control->m_hwnd = 0;
        if (d.control->hasTabIndex()) m_tabOrder.push_back(d.control.get());
    }
    // A second pass, so that a design function may set something on another control without a
    // later resetState wiping it out.
    for (auto& d : m_decls)
        if (d.design) d.design(*d.control);
}

// Names compare without regard to case, but the index must match exactly. A control outside any
// array is looked up with index -1.
Control* Form::findControl(const std::string& name, int index) const {
    auto folded = vb::toLowerText(name);
    for (Control* c : m_controls)
        if (vb::toLowerText(c->m_name) == folded && c->m_index == index) return c;
    return nullptr;
}

// The first match in declaration order wins. Whether the button can be used is not tested here;
// keyDown does that before clicking it.
Control* Form::defaultButton() const {
    for (Control* c : m_controls)
        if (auto* b = dynamic_cast<CommandButton*>(c); b && b->Default()) return b;
    return nullptr;
}

Control* Form::cancelButton() const {
    for (Control* c : m_controls)
        if (auto* b = dynamic_cast<CommandButton*>(c); b && b->Cancel()) return b;
    return nullptr;
}

// ---- properties ---------------------------------------------------------------------

std::string Form::Caption() const {
    touch();
    return m_props.caption;
}
void Form::Caption(const std::string& v) {
    touch();
    m_props.caption = v;
    // The stored caption is enough before a window exists, since createWindows passes it on.
    // WM_SETTEXT writes to the same field when the change comes from the window side.
    if (m_hwnd && win::windowManager().exists(m_hwnd)) win::windowManager().setText(m_hwnd, v);
}

// Size is rounded apart from position, so moving a form does not change its pixel width. At 15
// twips per pixel, left 100 and width 1500 become 7 and 100, giving a right edge of 107.
void Form::syncRect() {
    if (!m_hwnd || !win::windowManager().exists(m_hwnd)) return;
    auto px = [](double t) { return static_cast<int>(std::lround(t / kTwipsPerPixel)); };
    int l = px(m_props.left), t = px(m_props.top);
    win::windowManager().setRect(m_hwnd, {l, t, l + px(m_props.width), t + px(m_props.height)});
}

double Form::Left() const {
    touch();
    return m_props.left;
}
void Form::Left(double v) {
    touch();
    m_props.left = v;
    syncRect();
}
double Form::Top() const {
    touch();
    return m_props.top;
}
void Form::Top(double v) {
    touch();
    m_props.top = v;
    syncRect();
}
double Form::Width() const {
    touch();
    return m_props.width;
}
void Form::Width(double v) {
    // Goes through Move so that a negative width is refused and a real change raises Resize.
    Move(Left(), Top(), v, Height());
}
double Form::Height() const {
    touch();
    return m_props.height;
}
void Form::Height(double v) {
    Move(Left(), Top(), Width(), v);
}

// Omitted arguments keep their present values.
void Form::Move(double left, std::optional<double> top, std::optional<double> width, std::optional<double> height) {
    touch();
    // Checked before anything is stored, so a refused call leaves the form where it was. Error 380
    // is VB's invalid property value.
    if ((width && *width < 0) || (height && *height < 0)) throw vb::Error(380);
    // Must be worked out before the assignments below, or old and new would compare equal.
    bool resized = (width && *width != m_props.width) || (height && *height != m_props.height);
    m_props.left = left;
    if (top) m_props.top = *top;
    if (width) m_props.width = *width;
    if (height) m_props.height = *height;
    syncRect();
    // Before the first showing no Resize is raised here; Show raises one then. The new size is
    // already stored when the window moves, so a WM_SIZE caused by syncRect finds nothing changed
    // and does not raise the event twice.
    if (resized && m_shownSinceLoad && !eventsMuted()) Resize.raise();
}

bool Form::Visible() const {
    touch();
    return m_visible;
}
void Form::Visible(bool v) {
    if (v)
        Show(vb::vbModeless);
    else
        Hide();
}

bool Form::Enabled() const {
    touch();
    return m_props.enabled;
}
void Form::Enabled(bool v) {
    touch();
    m_props.enabled = v;
    if (m_hwnd && win::windowManager().exists(m_hwnd)) win::windowManager().setEnabled(m_hwnd, v);
}

// Twips in one unit of a scale mode. Character units differ by direction: 120 twips across, 240
// down. The default case takes vbUser to the form's own scale; this does not recurse endlessly,
// because twipsPerUnitX and twipsPerUnitY work out vbUser themselves and the other modes that
// ScaleMode accepts have a case here.
double Form::unitTwips(int mode, bool vertical) const {
    switch (mode) {
        case vbTwips:
            return 1;
        case vbPoints:
            return 20;
        case vbPixels:
            return kTwipsPerPixel;
        case vbCharacters:
            return vertical ? 240 : 120;
        case vbInches:
            return 1440;
        case vbMillimeters:
            return 1440 / 25.4;
        case vbCentimeters:
            return 1440 / 2.54;
        case vbHimetric:
            return 1440 / 2540.0;
        default:
            return vertical ? twipsPerUnitY() : twipsPerUnitX();
    }
}

double Form::twipsPerUnitX() const {
    // A user scale spreads scaleWidth units over the form's width: 3000 twips and a scaleWidth of
    // 100 give 30 twips per unit. A zero scale counts as 1 to avoid dividing by it.
    if (m_props.scaleMode == vbUser) return m_props.scaleWidth != 0 ? m_props.width / m_props.scaleWidth : 1;
    return unitTwips(m_props.scaleMode, false);
}
double Form::twipsPerUnitY() const {
    if (m_props.scaleMode == vbUser) return m_props.scaleHeight != 0 ? m_props.height / m_props.scaleHeight : 1;
    return unitTwips(m_props.scaleMode, true);
}

int Form::ScaleMode() const {
    touch();
    return m_props.scaleMode;
}
void Form::ScaleMode(int v) {
    touch();
    if (v < vbUser || v > vbCentimeters) throw vb::Error(380);
    // Entering user mode freezes the present extent as the custom scale, so the unit keeps its
    // size: 2880 twips in inches gives a scaleWidth of 2, and 2880 / 2 is again 1440. It has to
    // happen while scaleMode still holds the old mode.
    if (v == vbUser && m_props.scaleMode != vbUser) {
        m_props.scaleWidth = m_props.width / twipsPerUnitX();
        m_props.scaleHeight = m_props.height / twipsPerUnitY();
    }
    // A shifted origin belongs to user mode only, so any standard mode puts it back to 0.
    if (v != vbUser) m_props.scaleLeft = m_props.scaleTop = 0;
    m_props.scaleMode = v;
}
double Form::ScaleWidth() const {
    touch();
    return m_props.width / twipsPerUnitX();
}
void Form::ScaleWidth(double v) {
    touch();
    // Zero is refused because twipsPerUnitX divides by this value; a negative one is accepted.
    if (v == 0) throw vb::Error(380);
    // Switching first fills both extents from the old mode, so the height keeps its scale when
    // only the width is set.
    ScaleMode(vbUser);
    m_props.scaleWidth = v;
}
double Form::ScaleHeight() const {
    touch();
    return m_props.height / twipsPerUnitY();
}
void Form::ScaleHeight(double v) {
    touch();
    if (v == 0) throw vb::Error(380);
    ScaleMode(vbUser);
    m_props.scaleHeight = v;
}
double Form::ScaleLeft() const {
    touch();
    return m_props.scaleLeft;
}
void Form::ScaleLeft(double v) {
    touch();
    ScaleMode(vbUser);
    m_props.scaleLeft = v;
}
double Form::ScaleTop() const {
    touch();
    return m_props.scaleTop;
}
void Form::ScaleTop(double v) {
    touch();
    ScaleMode(vbUser);
    m_props.scaleTop = v;
}
// Converts a distance by way of twips; ScaleLeft plays no part. Two inches to points is 2 * 1440 /
// 20 = 144. A negative toScale means the form's own mode.
double Form::ScaleX(double width, int fromScale, int toScale) const {
    touch();
    double twips = width * unitTwips(fromScale, false);
    return twips / unitTwips(toScale < 0 ? m_props.scaleMode : toScale, false);
}
double Form::ScaleY(double height, int fromScale, int toScale) const {
    touch();
    double twips = height * unitTwips(fromScale, true);
    return twips / unitTwips(toScale < 0 ? m_props.scaleMode : toScale, true);
}

// Just reading the handle loads the form, as the window is created by the load.
win::HWND Form::hWnd() const {
    touch();
    return m_hwnd;
}
long Form::HelpContextID() const {
    touch();
    return m_props.helpContextID;
}
void Form::HelpContextID(long v) {
    touch();
    m_props.helpContextID = v;
}
vb::PicturePtr Form::Icon() const {
    touch();
    return m_props.icon;
}
void Form::Icon(vb::PicturePtr v) {
    touch();
    m_props.icon = std::move(v);
}
int Form::MousePointer() const {
    touch();
    return m_props.mousePointer;
}
void Form::MousePointer(int v) {
    touch();
    // vbCustom lies outside the 0 to 15 range and is let through separately.
    if ((v < 0 || v > 15) && v != vbCustom) throw vb::Error(380);
    m_props.mousePointer = v;
}
vb::PicturePtr Form::MouseIcon() const {
    touch();
    return m_props.mouseIcon;
}
void Form::MouseIcon(vb::PicturePtr v) {
    touch();
    m_props.mouseIcon = std::move(v);
}
int Form::BorderStyle() const {
    touch();
    return m_props.borderStyle;
}
void Form::BorderStyle(int v) {
    touch();
    if (v < vbBSNone || v > vbSizableToolWindow) throw vb::Error(380);
    m_props.borderStyle = v;
}
int Form::StartUpPosition() const {
    touch();
    return m_props.startUpPosition;
}
void Form::StartUpPosition(int v) {
    touch();
    if (v < vbStartUpManual || v > vbStartUpWindowsDefault) throw vb::Error(380);
    m_props.startUpPosition = v;
}
int Form::WindowState() const {
    touch();
    return m_props.windowState;
}
void Form::WindowState(int v) {
    touch();
    if (v < vbNormal || v > vbMaximized) throw vb::Error(380);
    m_props.windowState = v;
    // The window is told only whether it is minimised; normal and maximised look the same to it
    // and differ only in the stored property.
    if (m_hwnd && win::windowManager().exists(m_hwnd)) win::windowManager().setIconic(m_hwnd, v == vbMinimized);
}
bool Form::ControlBox() const {
    touch();
    return m_props.controlBox;
}
void Form::ControlBox(bool v) {
    touch();
    m_props.controlBox = v;
}
const std::string& Form::Tag() const {
    touch();
    return m_props.tag;
}
void Form::Tag(const std::string& v) {
    touch();
    m_props.tag = v;
}
bool Form::KeyPreview() const {
    touch();
    return m_props.keyPreview;
}
void Form::KeyPreview(bool v) {
    touch();
    m_props.keyPreview = v;
}
OLE_COLOR Form::BackColor() const {
    touch();
    return m_props.backColor;
}
void Form::BackColor(OLE_COLOR v) {
    touch();
    m_props.backColor = v;
}
OLE_COLOR Form::ForeColor() const {
    touch();
    return m_props.foreColor;
}
void Form::ForeColor(OLE_COLOR v) {
    touch();
    m_props.foreColor = v;
}
StdFont& Form::Font() {
    touch();
    return m_props.font;
}
void Form::Font(const StdFont& v) {
    touch();
    m_props.font = v;
}
Control* Form::ActiveControl() const {
    touch();
    return m_activeControl;
}
FormControls Form::Controls() const {
    touch();
    return FormControls(*this);
}

// ---- methods -----------------------------------------------------------------------

namespace {
// Keeps the form on the modal stack and its depth raised while the user works with it, and undoes
// both when the scope ends, also by an exception.
struct ModalGuard {
    ModalGuard(UiState& s, Form& f, int& depth) : st(s), form(f), d(depth) {
        st.modalStack.push_back(&form);
        ++d;
    }
    ~ModalGuard() {
        // Searches from the top, so that if the form is on the stack more than once the latest
        // entry goes.
        auto it = std::find(st.modalStack.rbegin(), st.modalStack.rend(), &form);
        // A reverse iterator's base() is one place past its element, hence the std::next: with {A,
        // B} and form B, rbegin().base() is the end, while next(rbegin()).base() is B.
        if (it != st.modalStack.rend()) st.modalStack.erase(std::next(it).base());
        --d;
    }
    UiState& st;
    Form& form;
    int& d;
};
}  // namespace

void Form::Show(int modal, Form* owner) {
    // Tested before touch(), so a bad argument does not load the form.
    if (modal != vb::vbModeless && modal != vb::vbModal) throw vb::Error(5);
    touch();
    // The Load event that touch() may have raised can unload the form again, which leaves nothing
    // to show.
    if (m_state == State::Unloaded) throw vb::Error(364);
    if (modal == vb::vbModal && m_visible) throw vb::Error(400);
    // The handlers run below can unload the form and drop the last other reference to it.
    auto keep = shared_from_this();
    auto& st = uiStateOf(*this);
    auto& wm = win::windowManager();
    // A form cannot own itself. When no owner is given, the one from an earlier Show stays.
    if (owner && owner != this) m_owner = owner;
    bool appearing = !m_visible;
    if (appearing) {
        // Remembered before this form takes the focus, so moveActivationAway can hand it back
        // later.
        m_focusBeforeShow = wm.focus();
        // Set before any event, so handlers see the form as visible and a nested Show does not go
        // through the appearing steps again.
        m_visible = true;
        // A rising number for each appearance; moveActivationAway uses it to find the form shown
        // last.
        m_showSeq = ++st.showSeq;
        if (!m_shownSinceLoad) {
            // The first showing after a Load places the form as its
            // StartUpPosition asks (centred on the owner or the screen).
            int place = m_props.startUpPosition;
            // Centring on an owner at left 1000 and 6000 wide puts a 4000 wide form at 1000 +
            // (6000 - 4000) / 2 = 2000. Without a loaded owner the form falls to the screen
            // branch.
            if (place == vbStartUpOwner && m_owner && m_owner->isLoaded()) {
                m_props.left = m_owner->m_props.left + (m_owner->m_props.width - m_props.width) / 2;
                m_props.top = m_owner->m_props.top + (m_owner->m_props.height - m_props.height) / 2;
            } else if (place == vbStartUpScreen || place == vbStartUpOwner) {
                m_props.left = (Screen().Width() - m_props.width) / 2;
                m_props.top = (Screen().Height() - m_props.height) / 2;
            }
            syncRect();
        }
        if (m_hwnd && wm.exists(m_hwnd)) wm.setVisible(m_hwnd, true);
        if (!m_shownSinceLoad) {
            // Set before the event, so a handler that changes the size gets its own Resize from
            // Move.
            m_shownSinceLoad = true;
            if (!eventsMuted()) Resize.raise();
        }
        // The Resize handler may have closed the form. If it was unloaded the caller gets error
        // 364; if it was only hidden, Show ends quietly.
        if (!isShown()) {
            if (m_state == State::Unloaded) throw vb::Error(364);
            return;
        }
    }
    // Activating leads through WM_ACTIVATE to FormLogic::activated, which raises Activate and
    // places the focus. A form that is already active gets no such message, so its focus is set
    // directly when it lies elsewhere.
    if (wm.active() != m_hwnd)
        wm.setActive(m_hwnd);  // Activate, and the focus into the form
    else if (!wm.focus() || wm.topLevel(wm.focus()) != m_hwnd)
        FocusLogic::focusForm(*this);
    // Activate or the focus events may have closed the form. A modeless Show accepts that; a modal
    // one reports an unload, since there is nothing left to wait for.
    if (!isShown()) {
        if (m_state == State::Unloaded && modal == vb::vbModal) throw vb::Error(364);
        return;
    }
    if (appearing && !eventsMuted()) Paint.raise();
    if (modal == vb::vbModal) {
        {
            // The inner block takes the form off the modal stack before the check that follows.
            ModalGuard guard(st, *this, m_modalDepth);
            platform::currentUser().modalForm(*this);
        }
        if (isShown())
            throw std::logic_error("the modal form " + m_className +
                                   " is still shown after the user returned from it (a modal Show returns only "
                                   "once the form is hidden or unloaded)");
    } else if (auto* user = platform::tryCurrentUser()) {
        user->modelessForm(*this);
    }
}

// The form stays loaded with its state kept. Hiding an unloaded form still loads it, through
// touch().
void Form::Hide() {
    touch();
    if (!m_visible) return;
    auto keep = shared_from_this();
    m_visible = false;
    auto& wm = win::windowManager();
    if (m_hwnd && wm.exists(m_hwnd)) wm.setVisible(m_hwnd, false);
    FormLogic::moveActivationAway(*this);
}

void Form::SetFocus() {
    touch();
    // VB's error 5, invalid procedure call, for a form that is hidden or disabled.
    if (!m_visible || !m_props.enabled) throw vb::Error(5);
    auto& wm = win::windowManager();
    if (wm.active() != m_hwnd)
        wm.setActive(m_hwnd);
    else
        FocusLogic::focusForm(*this);
}

void Form::Refresh() {
    touch();
}

void Form::ZOrder(int position) {
    touch();
    if (!m_hwnd) return;
    // Any position other than vbBringToFront sends the form to the back; the flags there keep its
    // place, size and activation as they are.
    if (position == vbBringToFront)
        win::windowManager().bringToTop(m_hwnd);
    else
        win::SetWindowPos(m_hwnd, win::HWND_BOTTOM, 0, 0, 0, 0,
                          win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
}

void Form::PopupMenu(Menu& menu) {
    touch();
    // A menu belonging to another form is refused. With no user present the call does nothing
    // more.
    if (&menu.Parent() != this) throw vb::Error(5);
    if (auto* user = platform::tryCurrentUser()) user->popupMenu(menu);
}

win::LRESULT Form::windowProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
    // A message can end in Unload, which takes the form off the loaded list while this method is
    // still running.
    auto keep = shared_from_this();
    switch (msg) {
        case win::WM_ACTIVATE:
            // On deactivation lParam names the window being activated; deactivated() needs it to
            // tell the program's own forms from other windows.
            if (wParam == win::WA_INACTIVE)
                FormLogic::deactivated(*this, static_cast<win::HWND>(lParam));
            else
                FormLogic::activated(*this);
            return 0;
        case win::WM_CLOSE:
            // Not passed to DefWindowProcA, which answers WM_CLOSE by destroying the window; here
            // QueryUnload and Unload may still cancel.
            ui::Unload(*this, vbFormControlMenu);
            return 0;
        case win::WM_SETTEXT:
            m_props.caption = lParam ? reinterpret_cast<const char*>(lParam) : "";
            return win::DefWindowProcA(m_hwnd, msg, wParam, lParam);
        case win::WM_MOVE:
        case win::WM_SIZE: {
            // Compared in pixels so that twips lost in rounding survive. At 15 twips per pixel a
            // left of 100 shows at pixel 7, and a message reporting 7 leaves it at 100 instead of
            // making it 105.
            auto r = win::windowManager().rect(m_hwnd);
            auto px = [](double t) { return static_cast<int>(std::lround(t / kTwipsPerPixel)); };
            bool resized = false;
            if (px(m_props.left) != r.left) m_props.left = r.left * double(kTwipsPerPixel);
            if (px(m_props.top) != r.top) m_props.top = r.top * double(kTwipsPerPixel);
            if (px(m_props.width) != r.right - r.left) {
                m_props.width = (r.right - r.left) * double(kTwipsPerPixel);
                resized = true;
            }
            if (px(m_props.height) != r.bottom - r.top) {
                m_props.height = (r.bottom - r.top) * double(kTwipsPerPixel);
                resized = true;
            }
            if (resized && m_shownSinceLoad && !eventsMuted()) Resize.raise();
            return 0;
        }
        case win::WM_ENABLE:
            // Writes the field directly, since the window already has this state and needs no call
            // back.
            m_props.enabled = wParam != 0;
            return 0;
        case win::WM_SHOWWINDOW:
            m_visible = wParam != 0;
            return 0;
        case win::WM_SETFOCUS:
        case win::WM_KILLFOCUS:
        case win::WM_DESTROY:
            return 0;
        case win::WM_KEYDOWN:
        case win::WM_CHAR:
        case win::WM_KEYUP: {
            // The form itself has the focus (it has no control that can take it).
            auto& st = uiStateOf(*this);
            int code = static_cast<int>(wParam);
            // Shift, Ctrl and Alt only update the session's key mask here. They raise no KeyDown
            // or KeyUp while the form itself has the focus.
            int mask = code == vbKeyShift     ? vbShiftMask
                       : code == vbKeyControl ? vbCtrlMask
                       : code == vbKeyMenu    ? vbAltMask
                                              : 0;
            if (msg == win::WM_KEYDOWN) {
                if (mask)
                    st.keyShift |= mask;
                else
                    st.swallowChar = !FocusLogic::keyDown(*this, nullptr, code, st.keyShift);
            } else if (msg == win::WM_KEYUP) {
                if (mask)
                    st.keyShift &= ~mask;
                else
                    FocusLogic::keyUp(*this, nullptr, code, st.keyShift);
            } else if (st.swallowChar) {
                // keyDown returned false for the key behind this character, so it is dropped once.
                // Enter that clicked the default button, for example, must not arrive as a
                // KeyPress of 13 too.
                st.swallowChar = false;
            } else {
                FocusLogic::keyPress(*this, nullptr, code);
            }
            return 0;
        }
        default:
            return win::DefWindowProcA(m_hwnd, msg, wParam, lParam);
    }
}

// ---- Load and Unload -------------------------------------------------------------

void Load(Form& f) {
    // Also returns while Loading, so a property read in the Load handler does not start a second
    // load.
    if (f.m_state != Form::State::Unloaded) return;
    std::shared_ptr<Form> self;
    // The loaded list will share ownership, which works only if a shared_ptr already owns the
    // form; the bare exception is turned into one that names it.
    try {
        self = std::static_pointer_cast<Form>(f.shared_from_this());
    } catch (const std::bad_weak_ptr&) {
        throw std::logic_error("the form " + f.Name() +
                               " must be owned by a std::shared_ptr (std::make_shared or ui::defaultInstance)");
    }
    if (!f.m_initialized) {
        // Initialize comes once per instance, not once per load. The flag is set first because the
        // handler may touch the form and so re-enter Load.
        f.m_initialized = true;
        f.Initialize.raise();
        if (f.m_state != Form::State::Unloaded) return;  // Initialize used the form, which loaded it
    }
    auto& st = uiStateOf(f);
    // Has to come before resetState: the design functions set properties, and each setter calls
    // touch().
    f.m_state = Form::State::Loading;
    st.loaded.push_back(self);
    // Loaded however the loading ends, a failing Load event included.
    platform::ScopeGuard loaded([&f] {
        // Tests for Loading because the Load handler may have unloaded the form, and that must not
        // be overwritten.
        if (f.m_state == Form::State::Loading) f.m_state = Form::State::Loaded;
    });
    // The order matters: the design values must be in place before createWindows reads the
    // caption, rectangle and enabled state, and the windows must exist before the Load event runs.
    f.resetState();
    FormLogic::createWindows(f);
    for (Control* c : f.m_controls) c->onLoaded();
    f.Load.raise();
}

// Returns true when the form ends up unloaded or already was, and false when a handler, or a form
// it owns, refused.
bool Unload(Form& f, int unloadMode) {
    if (f.m_state == Form::State::Unloaded) return true;
    // A handler of this same unload asked for it again; the outer call carries on.
    if (f.m_state == Form::State::Unloading) return false;
    auto keep = std::static_pointer_cast<Form>(f.shared_from_this());
    auto& st = uiStateOf(f);
    // Forms it owns go first; one that refuses keeps its owner too.
    std::vector<std::shared_ptr<Form>> owned;
    // Collected first, because each nested Unload erases from st.loaded, which would upset a loop
    // running over it.
    for (auto& g : st.loaded)
        if (g.get() != &f && g->m_owner == &f) owned.push_back(g);
    // Owned forms that have already gone stay unloaded even when a later one refuses.
    for (auto& g : owned)
        if (!Unload(*g, vbFormOwner)) return false;

    // Either Loaded or Loading, as a form may unload itself from its own Load event.
    auto before = f.m_state;
    // From here isShown() is false, yet touch() does not load the form again, so the handlers can
    // still read its properties.
    f.m_state = Form::State::Unloading;
    {
        // A handler that fails leaves the form as it was.
        platform::FailureGuard restored([&] { f.m_state = before; });
        int cancel = 0;
        f.QueryUnload.raise(cancel, unloadMode);
        if (cancel) {
            f.m_state = before;
            return false;
        }
        // Raised only if QueryUnload left cancel at 0, and able to stop the unload in its turn.
        f.Unload.raise(cancel);
        if (cancel) {
            f.m_state = before;
            return false;
        }
    }

    auto& wm = win::windowManager();
    if (f.m_visible) {
        // Cleared only after both events, so their handlers still see the form as it was.
        f.m_visible = false;
        if (f.m_hwnd && wm.exists(f.m_hwnd)) wm.setVisible(f.m_hwnd, false);
    }
    // Must precede destroying the window and clearing m_owner: it returns early without a window,
    // and it prefers the owner as the next active form.
    FormLogic::moveActivationAway(f);
    if (st.activeForm == &f) st.activeForm = nullptr;
    for (Control* c : f.m_controls) c->onUnload();
    if (f.m_hwnd && wm.exists(f.m_hwnd)) wm.destroy(f.m_hwnd);
    f.m_hwnd = 0;
    for (Control* c : f.m_controls) c->m_hwnd = 0;
    f.m_activeControl = nullptr;
    f.m_owner = nullptr;
    // Set once the handles are cleared. From here on any touch() loads the form afresh.
    f.m_state = Form::State::Unloaded;
    // keep still holds a reference, so the form outlives its removal from the list until this
    // function returns.
    st.loaded.erase(std::remove(st.loaded.begin(), st.loaded.end(), keep), st.loaded.end());
    return true;
}

// ---- activation --------------------------------------------------------------------

void FormLogic::createWindows(Form& f) {
    auto& wm = win::windowManager();
    // The window's callback holds a weak pointer, so the window does not keep the form alive; a
    // message arriving after the form has gone is answered with 0.
    std::weak_ptr<vb::Object> weak = f.weak_from_this();
    f.m_hwnd = wm.create("ThunderRT6FormDC", f.m_props.caption, 0,
                         [weak](win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) -> win::LRESULT {
                             auto self = weak.lock();
                             if (!self) return 0;
                             return static_cast<Form*>(self.get())->windowProc(msg, wParam, lParam);
                         });
    f.syncRect();
    wm.setEnabled(f.m_hwnd, f.m_props.enabled);
    for (Control* c : f.m_controls) c->createWindow();
}

void FormLogic::activated(Form& f) {
    if (f.m_state == Form::State::Unloaded || f.m_state == Form::State::Unloading) return;
    auto& st = uiStateOf(f);
    if (st.activeForm != &f) {
        // Recorded before the event, so a repeated activation during the handler does not raise
        // Activate again.
        st.activeForm = &f;
        if (!f.eventsMuted()) f.Activate.raise();
    }
    // While moveFocus or focusForm is at work the focus target is already chosen, and picking one
    // here would compete with it. The Activate handler may also have hidden the form.
    if (st.focusing || !f.isShown()) return;
    auto& wm = win::windowManager();
    win::HWND focus = wm.focus();
    // A focus already inside the form is left where it is.
    if (!focus || !wm.exists(focus) || wm.topLevel(focus) != f.m_hwnd) FocusLogic::focusForm(f);
}

void FormLogic::deactivated(Form& f, win::HWND newActive) {
    if (f.m_state != Form::State::Loaded && f.m_state != Form::State::Loading) return;
    // VB raises Deactivate only when another of the program's forms becomes
    // active, not when the user goes to another window.
    Form* other = FocusLogic::formOfWindow(newActive);
    if (!other || other == &f) return;
    auto& st = uiStateOf(f);
    // Nothing is raised for a form that is not the recorded active one, which is how a form being
    // hidden goes without Deactivate.
    if (st.activeForm == &f) {
        st.activeForm = nullptr;
        if (!f.eventsMuted()) f.Deactivate.raise();
    }
}

void FormLogic::moveActivationAway(Form& f) {
    auto& wm = win::windowManager();
    auto& st = uiStateOf(f);
    // Cleared before setActive below, so the deactivation it causes finds another state and raises
    // no Deactivate for this form.
    if (st.activeForm == &f) st.activeForm = nullptr;
    if (!f.m_hwnd || !wm.exists(f.m_hwnd)) return;
    win::HWND focus = wm.focus();
    bool focusInside = focus && wm.exists(focus) && wm.topLevel(focus) == f.m_hwnd;
    // A form that is neither active nor holds the focus gives up nothing, so the user's present
    // window is left alone.
    if (wm.active() != f.m_hwnd && !focusInside) return;
    // Activation goes to the owner, else to the window that was active when the
    // form came up, else to the form shown last.
    win::HWND next = 0;
    // The remembered window may have been destroyed since, hence the test.
    win::HWND before = f.m_focusBeforeShow && wm.exists(f.m_focusBeforeShow) ? f.m_focusBeforeShow : 0;
    if (f.m_owner && f.m_owner->isShown()) {
        next = f.m_owner->m_hwnd;
    } else if (before && wm.topLevel(before) != f.m_hwnd && wm.visible(wm.topLevel(before))) {
        next = wm.topLevel(before);
    } else {
        Form* best = nullptr;
        for (auto& g : st.loaded)
            if (g.get() != &f && g->isShown() && (!best || g->m_showSeq > best->m_showSeq)) best = g.get();
        if (best) next = best->m_hwnd;
    }
    if (next) {
        wm.setActive(next);
        // Activation may put the focus on another control of that window; this returns it to the
        // exact one that had it before the form came up.
        if (before && wm.exists(before) && wm.topLevel(before) == next && wm.focus() != before) wm.setFocus(before);
    } else {
        wm.setActive(0);
    }
}

// ---- focus and keys ---------------------------------------------------------------

Form* FocusLogic::formOfWindow(win::HWND hwnd) {
    if (!hwnd) return nullptr;
    auto& wm = win::windowManager();
    if (!wm.exists(hwnd)) return nullptr;
    win::HWND top = wm.topLevel(hwnd);
    for (auto& f : uiState().loaded)
        if (f->m_hwnd == top) return f.get();
    return nullptr;
}

// Needs an exact handle match. The form's own window therefore gives nullptr, which the key
// methods take to mean that no control has the focus.
Control* FocusLogic::controlOfWindow(win::HWND hwnd) {
    if (!hwnd) return nullptr;
    Form* f = formOfWindow(hwnd);
    if (!f) return nullptr;
    for (Control* c : f->m_controls)
        if (c->m_hwnd == hwnd) return c;
    return nullptr;
}

Control* FocusLogic::focusedControl() {
    return controlOfWindow(win::windowManager().focus());
}

bool FocusLogic::canFocusNow(const Control& c) {
    return c.canTakeFocus() && c.windowed() && c.m_hwnd && c.whyUnreachable(false).empty();
}

bool FocusLogic::moveFocus(Control& target) {
    auto& wm = win::windowManager();
    if (!target.m_hwnd || !wm.exists(target.m_hwnd)) return false;
    // Checked before validation, so staying on the same control does not fire Validate.
    if (wm.focus() == target.m_hwnd) return true;
    auto keep = target.m_form->shared_from_this();
    Control* old = focusedControl();
    // Validate goes to the control being left, but the target's CausesValidation decides whether
    // it fires at all. Moving to another form skips it.
    if (old && old != &target && old->m_form == target.m_form && target.m_common.causesValidation) {
        bool cancel = false;
        old->fire(old->Validate, cancel);
        if (cancel) return false;
    }
    auto& st = uiStateOf(*target.m_form);
    // Keeps activated() from choosing a focus of its own if setFocus activates the form.
    Muted focusing(st.focusing);
    wm.setFocus(target.m_hwnd);
    // Read back because handlers run by the move may have sent the focus elsewhere.
    return wm.focus() == target.m_hwnd;
}

void FocusLogic::focusForm(Form& f) {
    auto& wm = win::windowManager();
    Control* target = nullptr;
    // The control last active is preferred and need not be a tab stop; the search through the tab
    // order does require that. If neither yields one, the form's own window takes the focus. No
    // Validate is fired on this path.
    if (f.m_activeControl && canFocusNow(*f.m_activeControl)) {
        target = f.m_activeControl;
    } else {
        for (Control* c : f.m_tabOrder)
            if (c->m_common.tabStop && canFocusNow(*c)) {
                target = c;
                break;
            }
    }
    auto& st = uiStateOf(f);
    Muted focusing(st.focusing);
    if (target)
        wm.setFocus(target->m_hwnd);
    else if (f.m_hwnd && wm.focus() != f.m_hwnd)
        wm.setFocus(f.m_hwnd);
}

Control* FocusLogic::nextTabStop(Form& f, Control* from, bool backwards) {
    auto& order = f.m_tabOrder;
    int n = static_cast<int>(order.size());
    if (n == 0) return nullptr;
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (order[i] == from) start = i;
    // With no starting control, the start is placed so that the first step lands on an end of the
    // order: forwards from n - 1 to 0, backwards from 0 to n - 1.
    if (start < 0) start = backwards ? 0 : n - 1;
    // Running up to n includes the starting control itself, so the result may equal from; keyDown
    // tests for that.
    for (int k = 1; k <= n; ++k) {
        // The second modulo repairs negative remainders: with n = 4, one step back from 0 gives -1
        // % 4 = -1, then (-1 + 4) % 4 = 3.
        int i = ((start + (backwards ? -k : k)) % n + n) % n;
        Control* c = order[i];
        if (c->m_common.tabStop && canFocusNow(*c)) return c;
    }
    return nullptr;
}

// The character a key would type on a US keyboard, or 0 for none. Caps Lock is not considered.
int FocusLogic::charOfKey(int keyCode, int shift) {
    if (shift & vbAltMask) return 0;
    bool shifted = shift & vbShiftMask;
    if (keyCode >= 'A' && keyCode <= 'Z') {
        // Ctrl with a letter gives its control code: C is 67, so Ctrl+C gives 3.
        if (shift & vbCtrlMask) return keyCode - 64;
        return shifted ? keyCode : keyCode + 32;
    }
    // Every other key gives no character with Ctrl, Enter and Tab included.
    if (shift & vbCtrlMask) return 0;
    // The string is indexed by digit and starts at 0, so Shift+2 picks '@'.
    if (keyCode >= '0' && keyCode <= '9') return shifted ? ")!@#$%^&*("[keyCode - '0'] : keyCode;
    if (keyCode >= 96 && keyCode <= 105) return '0' + (keyCode - 96);  // number pad
    switch (keyCode) {
        case vbKeySpace:
        case vbKeyReturn:
        case vbKeyEscape:
        case vbKeyBack:
        case vbKeyTab:
            return keyCode;
        case 106:
            return '*';
        case 107:
            return '+';
        case 109:
            return '-';
        case 110:
            return '.';
        case 111:
            return '/';
        case 186:
            return shifted ? ':' : ';';
        case 187:
            return shifted ? '+' : '=';
        case 188:
            return shifted ? '<' : ',';
        case 189:
            return shifted ? '_' : '-';
        case 190:
            return shifted ? '>' : '.';
        case 191:
            return shifted ? '?' : '/';
        case 192:
            return shifted ? '~' : '`';
        case 219:
            return shifted ? '{' : '[';
        case 220:
            return shifted ? '|' : '\\';
        case 221:
            return shifted ? '}' : ']';
        case 222:
            return shifted ? '"' : '\'';
        default:
            return 0;
    }
}

void FocusLogic::clickButton(Control& button) {
    button.fire(button.Click);
}

// Returns whether the character that goes with the key may follow; on false, windowProc drops the
// next WM_CHAR. c is null when the form itself has the focus.
bool FocusLogic::keyDown(Form& f, Control* c, int keyCode, int shift) {
    auto keep = f.shared_from_this();
    bool plain = (shift & (vbCtrlMask | vbAltMask)) == 0;
    // A rich-text box asks for the Tab key: its KeyDown sees Tab first, and
    // only a key it leaves alone (KeyCode not set to 0) moves the focus on.
    if (keyCode == vbKeyTab && plain && dynamic_cast<RichTextBox*>(c)) {
        int code = keyCode;
        if (f.m_props.keyPreview && !f.eventsMuted()) f.KeyDown.raise(code, shift);
        if (code != 0 && f.isShown()) c->fire(c->KeyDown, code, shift);
        if (code == 0 || !f.isShown()) return false;
    }
    // The dialog keys are taken before any event sees them.
    if (keyCode == vbKeyTab && plain) {
        // With no other tab stop the search yields nothing or c itself, and Tab then goes on as an
        // ordinary key.
        Control* next = nextTabStop(f, c, (shift & vbShiftMask) != 0);
        if (next && next != c) {
            moveFocus(*next);
            return false;
        }
    }
    if (keyCode == vbKeyReturn && shift == 0) {
        // A focused button takes Enter ahead of the form's default button.
        if (auto* b = dynamic_cast<CommandButton*>(c)) {
            clickButton(*b);
            return false;
        }
        // A default button that cannot be used is passed over, and the key goes on to the focused
        // control.
        if (Control* d = f.defaultButton(); d && d->whyUnusable().empty()) {
            clickButton(*d);
            return false;
        }
    }
    if (keyCode == vbKeyEscape && shift == 0) {
        if (Control* x = f.cancelButton(); x && x->whyUnusable().empty()) {
            clickButton(*x);
            return false;
        }
    }
    // A copy, passed by reference, so that each handler can change the key for the next one or
    // cancel it with 0.
    int code = keyCode;
    if (f.m_props.keyPreview && !f.eventsMuted()) f.KeyDown.raise(code, shift);
    if (!f.isShown()) return false;
    if (c) {
        if (code != 0) c->fire(c->KeyDown, code, shift);
        // The built-in action comes after the event, so a handler can suppress it, and it is
        // skipped if the handler closed the form.
        if (code != 0 && f.isShown()) c->defaultKeyDown(code, shift);
        // A cancelled KeyDown stops the character only for controls that ask for it; for others
        // KeyPress still follows.
        if (code == 0 && c->keyDownSwallowsChar()) return false;
    } else if (!f.m_props.keyPreview && !f.eventsMuted()) {
        // With KeyPreview on, the form had this event above already, so it is raised here only
        // when that is off.
        f.KeyDown.raise(code, shift);
    }
    return true;
}

void FocusLogic::keyPress(Form& f, Control* c, int keyAscii) {
    auto keep = f.shared_from_this();
    // Handlers may substitute another character, which is then what the control types; setting 0
    // discards it. The form's preview comes before the control.
    int a = keyAscii;
    if (f.m_props.keyPreview && !f.eventsMuted()) f.KeyPress.raise(a);
    if (a == 0 || !f.isShown()) return;
    if (c) {
        c->fire(c->KeyPress, a);
        if (a != 0 && f.isShown()) c->defaultKeyPress(a);
    } else if (!f.m_props.keyPreview && !f.eventsMuted()) {
        f.KeyPress.raise(a);
    }
}

void FocusLogic::keyUp(Form& f, Control* c, int keyCode, int shift) {
    auto keep = f.shared_from_this();
    int code = keyCode;
    if (f.m_props.keyPreview && !f.eventsMuted()) f.KeyUp.raise(code, shift);
    if (code == 0 || !f.isShown()) return;
    if (c)
        c->fire(c->KeyUp, code, shift);
    else if (!f.m_props.keyPreview && !f.eventsMuted())
        f.KeyUp.raise(code, shift);
}

// ---- Controls collection ----------------------------------------------------------

int FormControls::Count() const {
    return static_cast<int>(m_form->m_controls.size());
}

Control& FormControls::Item(int index) const {
    // Counts from 0 in declaration order; error 9 is VB's subscript out of range.
    if (index < 0 || index >= Count()) throw vb::Error(9);
    return *m_form->m_controls[static_cast<std::size_t>(index)];
}

Control& FormControls::Item(const std::string& name) const {
    auto folded = vb::toLowerText(name);
    for (Control* c : m_form->m_controls) {
        if (vb::toLowerText(c->Name()) != folded) continue;
        // A name alone is ambiguous for a control array, so this raises an error instead of
        // returning the first element.
        if (c->isArrayElement())
            throw vb::Error(343, "'" + c->Name() + "' is a control array: give the element's index");
        return *c;
    }
    throw vb::Error(730, "Control '" + name + "' not found");
}

// The failures are told apart in turn: 343 when the name is a single control, 340 when the array
// exists but lacks this element, 730 when the name is unknown.
Control& FormControls::Item(const std::string& name, int index) const {
    if (Control* c = m_form->findControl(name, index)) return *c;
    if (m_form->findControl(name, -1)) throw vb::Error(343, "Object not an array");
    for (Control* c : m_form->m_controls)
        if (vb::toLowerText(c->Name()) == vb::toLowerText(name))
            throw vb::Error(340, "Control array element '" + std::to_string(index) + "' doesn't exist");
    throw vb::Error(730, "Control '" + name + "' not found");
}

FormControls::Iterator FormControls::begin() const {
    return {&m_form->m_controls, 0};
}
FormControls::Iterator FormControls::end() const {
    return {&m_form->m_controls, m_form->m_controls.size()};
}

// ---- Forms, default instances, Screen ---------------------------------------------------

std::vector<Form*> FormsCollection::list() const {
    std::vector<Form*> out;
    auto* m = platform::Machine::tryCurrent();
    if (!m) return out;
    for (auto& f : m->state<UiState>().loaded) out.push_back(f.get());
    return out;
}
int FormsCollection::Count() const {
    return static_cast<int>(list().size());
}
Form& FormsCollection::Item(int index) const {
    auto l = list();
    if (index < 0 || index >= static_cast<int>(l.size())) throw vb::Error(9);
    return *l[static_cast<std::size_t>(index)];
}
// Searches loaded forms only and does not load one.
Form* FormsCollection::find(const std::string& name) const {
    auto folded = vb::toLowerText(name);
    for (Form* f : list())
        if (vb::toLowerText(f->Name()) == folded) return f;
    return nullptr;
}
FormsCollection Forms() {
    return {};
}

namespace detail {
Form& defaultInstanceOf(std::type_index type, const std::function<std::shared_ptr<Form>()>& make) {
    auto& st = uiState();
    auto it = st.defaults.find(type);
    // make() runs only when the session has no instance of this type yet. The form is not loaded
    // here; its first touch() does that.
    if (it == st.defaults.end()) it = st.defaults.emplace(type, make()).first;
    return *it->second;
}
void dropDefaultInstance(std::type_index type) {
    // If the form is loaded, the loaded list still keeps it alive.
    uiState().defaults.erase(type);
}
}  // namespace detail

int ScreenObject::MousePointer() const {
    return uiState().screenMousePointer;
}
void ScreenObject::MousePointer(int v) {
    if ((v < 0 || v > 15) && v != vbCustom) throw vb::Error(380);
    uiState().screenMousePointer = v;
}
vb::PicturePtr ScreenObject::MouseIcon() const {
    return uiState().screenMouseIcon;
}
void ScreenObject::MouseIcon(vb::PicturePtr v) {
    uiState().screenMouseIcon = std::move(v);
}
Form* ScreenObject::ActiveForm() const {
    return uiState().activeForm;
}
Control* ScreenObject::ActiveControl() const {
    Form* f = uiState().activeForm;
    // The isLoaded test matters because ActiveControl() calls touch(), which would load an
    // unloaded form.
    return f && f->isLoaded() ? f->ActiveControl() : nullptr;
}

namespace {
const char* const kFonts[] = {"Arial", "Courier New", "MS Sans Serif", "Tahoma", "Times New Roman", "Wingdings"};
}
int ScreenObject::FontCount() const {
    return static_cast<int>(std::size(kFonts));
}
std::string ScreenObject::Fonts(int index) const {
    // An index out of range gives an empty string, where the collections above raise error 9.
    if (index < 0 || index >= FontCount()) return {};
    return kFonts[index];
}

ScreenObject& Screen() {
    // One object can serve every session, since the pointer, icon and active form are read from
    // uiState().
    static ScreenObject screen;
    return screen;
}

}  // namespace ui
