// CommandBars, CommandBar and CommandBarControls.

#include "platform/office/CommandBars.h"

#include <algorithm>
#include <set>

#include "platform/office/CommandBarEvents.h"
#include "platform/vb/Encoding.h"

namespace office {

vb::Error methodFailed(const std::string& member, const std::string& object) {
    // E_FAIL from an Office object reaches VBA as this number and text.
    return vb::Error(-2147467259, "Method '" + member + "' of object '" + object + "' failed");
}

std::string captionKey(const std::string& caption) {
    std::string out;
    out.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return vb::textFold(out);
}

namespace {

bool matches(const CommandBarControl& c, const std::optional<long>& type, const std::optional<long>& id,
             const std::optional<std::string>& tag) {
    if (type && c.Type() != *type) return false;
    if (id && c.Id() != *id) return false;
    if (tag && c.Tag() != *tag) return false;
    return true;
}

// Walks a bar's controls depth-first (into pop-ups when recursive), each bar
// once, collecting matches; stops at the first when only one is wanted.
struct Finder {
    Finder(std::optional<long> t, std::optional<long> i, std::optional<std::string> g, bool visible, bool rec = true)
        : type(t), id(i), tag(std::move(g)), visibleOnly(visible), recursive(rec) {}
    std::optional<long> type;
    std::optional<long> id;
    std::optional<std::string> tag;
    bool visibleOnly = false;
    bool recursive = true;
    bool firstOnly = true;
    std::set<const CommandBar*> seenBars;
    std::set<const CommandBarControl*> seenControls;
    std::vector<CommandBarControlPtr> found;

    bool done() const { return firstOnly && !found.empty(); }

    void walk(const CommandBar& bar) {
        if (!seenBars.insert(&bar).second) return;
        for (const auto& c : *bar.Controls()) {
            if (done()) return;
            if (visibleOnly && !c->Visible()) continue;
            if (matches(*c, type, id, tag) && seenControls.insert(c.get()).second) found.push_back(c);
            if (done()) return;
            if (recursive) {
                // With Visible, a menu's items count only while it is open.
                if (auto popup = std::dynamic_pointer_cast<CommandBarPopup>(c)) {
                    auto sub = popup->CommandBar();
                    if (sub && (!visibleOnly || sub->popupShown())) walk(*sub);
                }
            }
        }
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// CommandBars

CommandBars::CommandBars() {
    bindMembers();
}
CommandBars::~CommandBars() = default;

long CommandBars::Count() const {
    return static_cast<long>(m_bars.size());
}

CommandBarPtr CommandBars::Item(long index) const {
    if (index < 1 || index > Count()) throw vb::Error(5);
    return m_bars[static_cast<size_t>(index - 1)];
}

CommandBarPtr CommandBars::Item(const std::string& name) const {
    for (const auto& b : m_bars) {
        if (vb::textEquals(b->Name(), name) || vb::textEquals(b->NameLocal(), name)) return b;
    }
    throw vb::Error(5);
}

CommandBarPtr CommandBars::Add(std::optional<std::string> Name, std::optional<long> Position,
                               std::optional<bool> MenuBar, bool Temporary) {
    std::string name = Name.value_or("");
    if (name.empty()) {
        for (long n = 1;; ++n) {
            name = "Custom " + std::to_string(n);
            bool taken = std::any_of(m_bars.begin(), m_bars.end(),
                                     [&](const CommandBarPtr& b) { return vb::textEquals(b->Name(), name); });
            if (!taken) break;
        }
    } else {
        for (const auto& b : m_bars) {
            if (vb::textEquals(b->Name(), name)) throw vb::Error(5);
        }
    }
    long position = Position.value_or(msoBarFloating);
    // msoBarMenuBar is a Macintosh position; Windows hosts refuse it.
    if (position < msoBarLeft || position > msoBarPopup) throw vb::Error(5);
    bool menuBar = MenuBar.value_or(false);
    if (menuBar && position == msoBarPopup) throw vb::Error(5);
    long type = position == msoBarPopup ? msoBarTypePopup : (menuBar ? msoBarTypeMenuBar : msoBarTypeNormal);
    auto self = std::static_pointer_cast<CommandBars>(shared_from_this());
    auto bar = CommandBar::create(self, name, position, type, false, Temporary);
    m_bars.push_back(bar);
    return bar;
}

vb::Ref<CommandBarControl> CommandBars::FindControl(std::optional<long> Type, std::optional<long> Id,
                                                    std::optional<std::string> Tag, bool Visible) const {
    Finder f(Type, Id, Tag, Visible);
    for (const auto& b : m_bars) {
        // With Visible, only bars on screen count; a pop-up bar is on screen
        // only while it is shown.
        if (Visible && !(b->Visible() || b->popupShown())) continue;
        f.walk(*b);
        if (f.done()) break;
    }
    return f.found.empty() ? nullptr : f.found.front();
}

CommandBarControlsPtr CommandBars::FindControls(std::optional<long> Type, std::optional<long> Id,
                                                std::optional<std::string> Tag, bool Visible) const {
    Finder f(Type, Id, Tag, Visible);
    f.firstOnly = false;
    for (const auto& b : m_bars) {
        if (Visible && !(b->Visible() || b->popupShown())) continue;
        f.walk(*b);
    }
    if (f.found.empty()) return nullptr;
    auto list = std::make_shared<CommandBarControls>();
    for (const auto& c : f.found) list->insert(c, std::nullopt);
    return list;
}

CommandBarPtr CommandBars::ActiveMenuBar() const {
    CommandBarPtr active;
    for (const auto& b : m_bars) {
        if (b->Type() == msoBarTypeMenuBar && b->Visible()) active = b;
    }
    return active;
}

void CommandBars::setBuiltInAction(long id, BuiltInAction action) {
    m_actions[id] = std::move(action);
}

void CommandBars::runBuiltIn(CommandBarControl& control) {
    m_builtInLog.push_back(control.Id());
    auto it = m_actions.find(control.Id());
    if (it != m_actions.end() && it->second) {
        auto action = it->second;  // the action may replace itself while it runs
        action(control);
    }
}

namespace {
void dropTemporaryControls(const CommandBar& bar, std::set<const CommandBar*>& seen) {
    if (!seen.insert(&bar).second) return;
    std::vector<CommandBarControlPtr> items(bar.Controls()->begin(), bar.Controls()->end());
    for (const auto& c : items) {
        if (c->temporary()) {
            c->Delete();
            continue;
        }
        if (auto popup = std::dynamic_pointer_cast<CommandBarPopup>(c)) {
            if (auto sub = popup->CommandBar()) dropTemporaryControls(*sub, seen);
        }
    }
}
}  // namespace

void CommandBars::dropTemporary() {
    std::vector<CommandBarPtr> keep;
    for (const auto& b : m_bars) {
        if (b->temporary()) {
            b->detach();
        } else {
            keep.push_back(b);
        }
    }
    m_bars = keep;
    std::set<const CommandBar*> seen;
    for (const auto& b : m_bars) dropTemporaryControls(*b, seen);
    for (const auto& b : m_builtInBars) dropTemporaryControls(*b, seen);
}

void CommandBars::removeBar(const CommandBar* bar) {
    auto it = std::find_if(m_bars.begin(), m_bars.end(), [bar](const CommandBarPtr& b) { return b.get() == bar; });
    if (it != m_bars.end()) m_bars.erase(it);
}

long CommandBars::indexOf(const CommandBar* bar) const {
    for (size_t i = 0; i < m_bars.size(); ++i) {
        if (m_bars[i].get() == bar) return static_cast<long>(i + 1);
    }
    return 0;
}

CommandBarPtr CommandBars::builtInPopupBar(const std::string& name) const {
    auto it = m_popupBarsByName.find(vb::textFold(name));
    return it == m_popupBarsByName.end() ? nullptr : it->second;
}

CommandBarControlPtr CommandBars::findBuiltIn(long id) const {
    Finder f(std::nullopt, id, std::nullopt, false);
    for (const auto& b : m_builtInBars) {
        f.walk(*b);
        if (f.done()) break;
    }
    for (const auto& c : f.found) {
        if (c->BuiltIn()) return c;
    }
    return nullptr;
}

void CommandBars::addBuiltIn(const std::vector<BarBlueprint>* blueprints) {
    auto self = std::static_pointer_cast<CommandBars>(shared_from_this());
    std::vector<std::pair<CommandBarPtr, const BarBlueprint*>> made;
    for (const auto& bp : *blueprints) {
        auto bar = CommandBar::create(self, bp.name, bp.position, bp.type, true, false);
        bar->setVisibleFlag(bp.visible);
        bar->setBlueprint(&bp);
        if (bp.listed) m_bars.push_back(bar);
        if (bp.type == msoBarTypePopup) m_popupBarsByName[vb::textFold(bp.name)] = bar;
        m_builtInBars.push_back(bar);
        made.emplace_back(bar, &bp);
    }
    for (const auto& [bar, bp] : made) fillBuiltIn(bar, *bp);
}

namespace {
CommandBarControlPtr makeControl(long type, long id, bool builtIn) {
    switch (type) {
        case msoControlButton:
            return std::make_shared<CommandBarButton>(id, builtIn);
        case msoControlEdit:
        case msoControlDropdown:
        case msoControlComboBox:
            return std::make_shared<CommandBarComboBox>(type, id, builtIn);
        case msoControlPopup:
            return std::make_shared<CommandBarPopup>(id, builtIn);
        default:
            throw vb::Error(5);
    }
}
}  // namespace

void CommandBars::fillBuiltIn(const CommandBarPtr& bar, const BarBlueprint& blueprint) {
    for (const auto& cb : blueprint.controls) {
        auto control = makeControl(cb.type, cb.id, true);
        control->setBlueprint(&cb);
        control->Reset();
        if (auto popup = std::dynamic_pointer_cast<CommandBarPopup>(control)) {
            auto sub = cb.popupBar ? builtInPopupBar(cb.popupBar) : nullptr;
            if (!sub) {
                auto self = std::static_pointer_cast<CommandBars>(shared_from_this());
                sub = CommandBar::create(self, cb.caption, msoBarPopup, msoBarTypePopup, true, false);
            }
            popup->setCommandBar(sub);
            sub->setPopupControl(popup);
        }
        bar->Controls()->insert(control, std::nullopt);
    }
}

// ---------------------------------------------------------------------------
// CommandBar

CommandBar::CommandBar(const CommandBarsPtr& bars, std::string name, long position, long type, bool builtIn,
                       bool temporary)
    : m_bars(bars),
      m_name(std::move(name)),
      m_position(position),
      m_type(type),
      m_builtIn(builtIn),
      m_temporary(temporary) {
    RegisterMembersLater([this] { bindMembers(); });
}

CommandBarPtr CommandBar::create(const CommandBarsPtr& bars, std::string name, long position, long type, bool builtIn,
                                 bool temporary) {
    auto bar = std::make_shared<CommandBar>(bars, std::move(name), position, type, builtIn, temporary);
    bar->m_controls = std::make_shared<CommandBarControls>(bar);
    return bar;
}

CommandBar::~CommandBar() = default;

void CommandBar::Name(const std::string& v) {
    if (m_builtIn) throw methodFailed("Name", "CommandBar");
    if (v.empty()) throw vb::Error(5);
    if (auto bars = m_bars.lock()) {
        for (const auto& b : *bars) {
            if (b.get() != this && vb::textEquals(b->Name(), v)) throw vb::Error(5);
        }
    }
    m_name = v;
}

long CommandBar::Index() const {
    auto bars = m_bars.lock();
    return bars ? bars->indexOf(this) : 0;
}

void CommandBar::Position(long v) {
    if (m_type == msoBarTypePopup) throw methodFailed("Position", "CommandBar");
    if (v < msoBarLeft || v > msoBarFloating) throw vb::Error(5);
    if (m_protection & msoBarNoChangeDock) throw methodFailed("Position", "CommandBar");
    m_position = v;
}

void CommandBar::RowIndex(long v) {
    if (v < msoBarRowLast) throw vb::Error(5);
    m_rowIndex = v;
}

void CommandBar::Left(long v) {
    if (m_protection & msoBarNoMove) throw methodFailed("Left", "CommandBar");
    m_left = v;
}

void CommandBar::Top(long v) {
    if (m_protection & msoBarNoMove) throw methodFailed("Top", "CommandBar");
    m_top = v;
}

namespace {
bool vertical(long position) {
    return position == msoBarLeft || position == msoBarRight || position == msoBarPopup;
}
}  // namespace

long CommandBar::Width() const {
    if (m_width) return *m_width;
    long sum = 0, widest = 0;
    for (const auto& c : *m_controls) {
        if (!c->Visible()) continue;
        sum += c->Width();
        widest = std::max(widest, c->Width());
    }
    return 4 + (vertical(m_position) ? widest : sum);
}

void CommandBar::Width(long v) {
    if (v < 0) throw vb::Error(5);
    m_width = v;
}

long CommandBar::Height() const {
    if (m_height) return *m_height;
    long sum = 0, tallest = 0;
    for (const auto& c : *m_controls) {
        if (!c->Visible()) continue;
        sum += c->Height();
        tallest = std::max(tallest, c->Height());
    }
    return 4 + (vertical(m_position) ? sum : tallest);
}

void CommandBar::Height(long v) {
    if (v < 0) throw vb::Error(5);
    m_height = v;
}

void CommandBar::Visible(bool v) {
    // A pop-up is made visible only by ShowPopup.
    if (m_type == msoBarTypePopup) throw methodFailed("Visible", "CommandBar");
    if (m_protection & msoBarNoChangeVisible) throw methodFailed("Visible", "CommandBar");
    m_visible = v;
}

void CommandBar::Protection(long v) {
    if (v < 0 || v > 127) throw vb::Error(5);
    m_protection = v;
}

void CommandBar::Delete() {
    if (m_builtIn || m_removed || Index() == 0) throw methodFailed("Delete", "CommandBar");
    auto keep = std::static_pointer_cast<CommandBar>(shared_from_this());
    if (auto bars = m_bars.lock()) bars->removeBar(this);
    m_removed = true;
    m_visible = false;
}

void CommandBar::ShowPopup(std::optional<long> x, std::optional<long> y) {
    if (m_type != msoBarTypePopup || m_removed) throw methodFailed("ShowPopup", "CommandBar");
    auto bars = m_bars.lock();
    if (!bars) throw methodFailed("ShowPopup", "CommandBar");
    auto keep = std::static_pointer_cast<CommandBar>(shared_from_this());
    // The menu stays up until the user picks an item or dismisses it.
    struct Shown {
        bool& flag;
        explicit Shown(bool& f) : flag(f) { flag = true; }
        ~Shown() { flag = false; }
    } shown(m_popupShown);
    if (const auto& handler = bars->popupHandler()) {
        auto copy = handler;
        copy(*this, x.value_or(0), y.value_or(0));
    }
}

void CommandBar::Reset() {
    if (!m_builtIn || !m_blueprint) return;
    auto bars = m_bars.lock();
    if (!bars) return;
    std::vector<CommandBarControlPtr> old(m_controls->begin(), m_controls->end());
    for (const auto& c : old) c->Delete();
    bars->fillBuiltIn(std::static_pointer_cast<CommandBar>(shared_from_this()), *m_blueprint);
}

vb::Ref<CommandBarControl> CommandBar::FindControl(std::optional<long> Type, std::optional<long> Id,
                                                   std::optional<std::string> Tag, bool Visible, bool Recursive) const {
    Finder f(Type, Id, Tag, Visible, Recursive);
    f.walk(*this);
    return f.found.empty() ? nullptr : f.found.front();
}

// ---------------------------------------------------------------------------
// CommandBarControls

CommandBarControls::CommandBarControls(const CommandBarPtr& bar) : m_bar(bar) {
    RegisterMembersLater([this] { bindMembers(); });
}

CommandBarControlPtr CommandBarControls::Item(long index) const {
    if (index < 1 || index > Count()) throw vb::Error(5);
    return m_items[static_cast<size_t>(index - 1)];
}

CommandBarControlPtr CommandBarControls::Item(const std::string& caption) const {
    auto key = captionKey(caption);
    for (const auto& c : m_items) {
        if (captionKey(c->Caption()) == key) return c;
    }
    throw vb::Error(5);
}

CommandBarControlPtr CommandBarControls::Add(long Type, std::optional<long> Id, std::optional<std::string> Parameter,
                                             std::optional<long> Before, bool Temporary) {
    auto bar = m_bar.lock();
    if (!bar) throw methodFailed("Add", "CommandBarControls");
    auto bars = bar->bars();
    if (!bars) throw methodFailed("Add", "CommandBarControls");
    if (Before && (*Before < 1 || *Before > Count() + 1)) throw vb::Error(5);

    CommandBarControlPtr control;
    if (Id && *Id != 1 && *Id != 0) {
        // A built-in control by Id: a copy of it, with its caption, face and
        // command.
        auto original = bars->findBuiltIn(*Id);
        if (!original) throw vb::Error(5);
        control = original->clone(bars);
    } else {
        switch (Type) {
            case msoControlButton:
                control = std::make_shared<CommandBarButton>();
                break;
            case msoControlEdit:
            case msoControlDropdown:
            case msoControlComboBox:
                control = std::make_shared<CommandBarComboBox>(Type);
                break;
            case msoControlPopup: {
                auto popup = std::make_shared<CommandBarPopup>();
                auto sub = CommandBar::create(bars, "Custom Popup " + std::to_string(bars->nextPopupNumber()),
                                              msoBarPopup, msoBarTypePopup, false, Temporary);
                popup->setCommandBar(sub);
                sub->setPopupControl(popup);
                control = popup;
                break;
            }
            default:
                throw vb::Error(5);
        }
    }
    control->setTemporary(Temporary);
    if (Parameter) control->Parameter(*Parameter);
    insert(control, Before);
    return control;
}

void CommandBarControls::insert(const CommandBarControlPtr& control, std::optional<long> before) {
    size_t at = m_items.size();
    if (before) at = static_cast<size_t>(std::clamp<long>(*before - 1, 0, Count()));
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), control);
    if (auto bar = m_bar.lock()) control->setParent(bar);
}

void CommandBarControls::remove(const CommandBarControl* control) {
    auto it = std::find_if(m_items.begin(), m_items.end(),
                           [control](const CommandBarControlPtr& c) { return c.get() == control; });
    if (it != m_items.end()) m_items.erase(it);
}

long CommandBarControls::indexOf(const CommandBarControl* control) const {
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].get() == control) return static_cast<long>(i + 1);
    }
    return 0;
}

}  // namespace office
