#include "platform/ui/SSTab.h"

#include "platform/ui/Form.h"
#include "platform/ui/UiState.h"

namespace ui {

SSTab::SSTab() = default;

void SSTab::resetState() {
    Control::resetState();
    // A new tabbed dialog has three tabs, "Tab 0" to "Tab 2".
    m_tabs.assign(3, TabInfo{});
    for (std::size_t i = 0; i < m_tabs.size(); ++i) m_tabs[i].caption = "Tab " + std::to_string(i);
    m_current = 0;
    m_tabsPerRow = 3;
    m_style = 0;
}

void SSTab::checkTab(int tab) const {
    if (tab < 0 || tab >= static_cast<int>(m_tabs.size())) throw vb::Error(380);
}

int SSTab::Tabs() const {
    touch();
    return static_cast<int>(m_tabs.size());
}
void SSTab::Tabs(int v) {
    touch();
    if (v < 1) throw vb::Error(380);
    auto old = m_tabs.size();
    m_tabs.resize(static_cast<std::size_t>(v));
    for (std::size_t i = old; i < m_tabs.size(); ++i) m_tabs[i].caption = "Tab " + std::to_string(i);
    if (m_current >= v) m_current = v - 1;
    syncWindowText();
}

int SSTab::Tab() const {
    touch();
    return m_current;
}
void SSTab::Tab(int v) {
    touch();
    checkTab(v);
    if (v == m_current) return;
    int previous = m_current;
    m_current = v;
    syncWindowText();
    // The focus cannot stay on a control the dialog has just put out of sight.
    if (Control* focused = FocusLogic::focusedControl(); focused && &focused->Parent() == &Parent()) {
        const Control* c = focused;
        for (Control* p = c->Container(); p; c = p, p = p->Container())
            if (p == this && c->containerTab() >= 0 && c->containerTab() != m_current) {
                if (FocusLogic::canFocusNow(*this)) FocusLogic::moveFocus(*this);
                break;
            }
    }
    fire(Click, previous);
}

std::string SSTab::TabCaption(int tab) const {
    touch();
    checkTab(tab);
    return m_tabs[static_cast<std::size_t>(tab)].caption;
}
void SSTab::TabCaption(int tab, const std::string& v) {
    touch();
    checkTab(tab);
    m_tabs[static_cast<std::size_t>(tab)].caption = v;
    syncWindowText();
}
bool SSTab::TabVisible(int tab) const {
    touch();
    checkTab(tab);
    return m_tabs[static_cast<std::size_t>(tab)].visible;
}
void SSTab::TabVisible(int tab, bool v) {
    touch();
    checkTab(tab);
    m_tabs[static_cast<std::size_t>(tab)].visible = v;
}
bool SSTab::TabEnabled(int tab) const {
    touch();
    checkTab(tab);
    return m_tabs[static_cast<std::size_t>(tab)].enabled;
}
void SSTab::TabEnabled(int tab, bool v) {
    touch();
    checkTab(tab);
    m_tabs[static_cast<std::size_t>(tab)].enabled = v;
}
int SSTab::TabsPerRow() const {
    touch();
    return m_tabsPerRow;
}
void SSTab::TabsPerRow(int v) {
    touch();
    if (v < 1) throw vb::Error(380);
    m_tabsPerRow = v;
}
int SSTab::Style() const {
    touch();
    return m_style;
}
void SSTab::Style(int v) {
    touch();
    m_style = v;
}
std::string SSTab::Caption() const {
    touch();
    return m_tabs[static_cast<std::size_t>(m_current)].caption;
}
void SSTab::Caption(const std::string& v) {
    touch();
    m_tabs[static_cast<std::size_t>(m_current)].caption = v;
    syncWindowText();
}

std::string SSTab::windowText() const {
    return m_tabs.empty() ? std::string() : m_tabs[static_cast<std::size_t>(m_current)].caption;
}

std::vector<Control*> SSTab::controlsOnTab(int tab) const {
    std::vector<Control*> out;
    for (Control* c : Parent().controlList())
        if (c->Container() == this && c->containerTab() == tab) out.push_back(c);
    return out;
}

void SSTab::defaultKeyDown(int keyCode, int shift) {
    bool next = keyCode == vbKeyRight || (keyCode == vbKeyTab && (shift & vbCtrlMask) && !(shift & vbShiftMask));
    bool prev = keyCode == vbKeyLeft || (keyCode == vbKeyTab && (shift & vbCtrlMask) && (shift & vbShiftMask));
    if (!next && !prev) return;
    int n = static_cast<int>(m_tabs.size());
    for (int k = 1; k < n; ++k) {
        int t = ((m_current + (next ? k : -k)) % n + n) % n;
        if (m_tabs[static_cast<std::size_t>(t)].visible && m_tabs[static_cast<std::size_t>(t)].enabled) {
            Tab(t);
            return;
        }
    }
}

}  // namespace ui
