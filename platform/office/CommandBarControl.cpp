// The controls: CommandBarControl and its button, pop-up and combo box kinds.

#include <algorithm>

#include "platform/office/CommandBarEvents.h"
#include "platform/office/CommandBars.h"
#include "platform/vb/Encoding.h"
#include "platform/win/Clipboard.h"

namespace office {

namespace {
// The object name Office puts in "Method '...' of object '...' failed": the
// dual interfaces of buttons and combo boxes carry a leading underscore.
std::string objectName(const CommandBarControl& c) {
    std::string t = c.TypeName();
    return (t == "CommandBarButton" || t == "CommandBarComboBox") ? "_" + t : t;
}

// Runtime error 438 is Visual Basic's "Object doesn't support this property or method". The base
// class throws it for members that only some kinds of control have, and the kinds that have them
// override those members. Being noreturn, it lets the value-returning stubs below end without a
// return statement.
[[noreturn]] void notSupported() {
    throw vb::Error(438);
}
}  // namespace

// ---------------------------------------------------------------------------
// CommandBarControl

CommandBarControl::CommandBarControl(long type, long id, bool builtIn) : m_type(type), m_id(id), m_builtIn(builtIn) {
    RegisterMembersLater([this] { bindMembers(); });
}

CommandBarControl::~CommandBarControl() = default;

// Needs the control to be owned by a shared_ptr already, so it can't be used from a constructor.
std::shared_ptr<CommandBarControl> CommandBarControl::self() {
    return std::static_pointer_cast<CommandBarControl>(shared_from_this());
}

// Null when the control sits on no bar or its bar is gone, so callers test the result before using
// it.
CommandBarsPtr CommandBarControl::bars() const {
    auto bar = m_parent.lock();
    return bar ? bar->bars() : nullptr;
}

long CommandBarControl::Index() const {
    auto bar = m_parent.lock();
    if (m_deleted || !bar) throw methodFailed("Index", objectName(*this));
    return bar->Controls()->indexOf(this);
}

void CommandBarControl::Priority(long v) {
    if (v < 0 || v > 7) throw vb::Error(5);
    m_priority = v;
}

void CommandBarControl::Width(long v) {
    if (v < 0) throw vb::Error(5);
    m_width = v;
}

void CommandBarControl::Height(long v) {
    if (v < 0) throw vb::Error(5);
    m_height = v;
}

// Controls on a vertical bar or pop-up share one left edge; otherwise the visible controls ahead
// of this one push it along. With the bar at 10 and visible controls of width 20 and 30 before it,
// the result is 10 + 2 + 20 + 30 = 62. Hidden controls take no room. Without a bar the answer is 0
// rather than an error, unlike Index.
long CommandBarControl::Left() const {
    auto bar = m_parent.lock();
    if (!bar) return 0;
    long pos = bar->Left() + 2;
    bool across = !(bar->Position() == msoBarLeft || bar->Position() == msoBarRight || bar->Position() == msoBarPopup);
    if (!across) return pos;
    for (const auto& c : *bar->Controls()) {
        if (c.get() == this) break;
        if (c->Visible()) pos += c->Width();
    }
    return pos;
}

// The mirror of Left: heights add up on vertical bars and pop-ups, while controls on other bars
// share one top edge.
long CommandBarControl::Top() const {
    auto bar = m_parent.lock();
    if (!bar) return 0;
    long pos = bar->Top() + 2;
    bool across = !(bar->Position() == msoBarLeft || bar->Position() == msoBarRight || bar->Position() == msoBarPopup);
    if (across) return pos;
    for (const auto& c : *bar->Controls()) {
        if (c.get() == this) break;
        if (c->Visible()) pos += c->Height();
    }
    return pos;
}

void CommandBarControl::Delete(bool /*Temporary*/) {
    auto bar = m_parent.lock();
    if (m_deleted || !bar) throw methodFailed("Delete", objectName(*this));
    // The collection may hold the last reference, so this one keeps the object alive for the
    // writes to its members after remove.
    auto keep = self();
    bar->Controls()->remove(this);
    m_parent.reset();
    m_deleted = true;
}

bool CommandBarControl::attached() const {
    // Up through the pop-ups that hold it to a bar of the collection that has
    // not been deleted.
    auto bar = m_parent.lock();
    // The limit of 64 levels ends the walk even if the chain of pop-ups were to loop; a control
    // nested deeper than that counts as detached.
    for (int depth = 0; bar && depth < 64; ++depth) {
        if (bar->removed()) return false;
        // A bar with a nonzero index settles the question. One with index 0 counts only through
        // the pop-up that owns it, so the walk goes on from the bar holding that pop-up.
        if (bar->Index() != 0) return true;
        auto popup = bar->popupControl();
        if (!popup) return false;
        bar = popup->Parent();
    }
    return false;
}

// A deleted, detached or disabled control fails here before any event is raised. Visibility is not
// tested, so a hidden control can still be executed.
void CommandBarControl::Execute() {
    if (m_deleted || !attached() || !m_enabled) throw methodFailed("Execute", objectName(*this));
    fireClick();
}

// The order is fixed: the control's own event, then the one on its CommandBarEvents object, then
// the built-in action. Both Click events get the same cancelDefault, so the second handler sees
// and can change what the first one chose. A combo box's Change has no such flag. Pop-ups raise
// nothing. The local shared pointers keep the control and its events object alive if a handler
// deletes the control.
void CommandBarControl::fireClick() {
    if (m_type == msoControlPopup) return;
    auto me = self();
    bool cancelDefault = false;
    if (auto button = std::dynamic_pointer_cast<CommandBarButton>(me)) {
        button->Click.raise(button, cancelDefault);
    } else if (auto combo = std::dynamic_pointer_cast<CommandBarComboBox>(me)) {
        combo->Change.raise(combo);
    }
    if (auto events = m_events) {
        bool handled = false;
        events->Click.raise(me, handled, cancelDefault);
    }
    if (!cancelDefault && m_builtIn) {
        if (auto b = bars()) b->runBuiltIn(*this);
    }
}

// The events object is made on first request and then reused. With create false the result may be
// null, and nothing is allocated.
std::shared_ptr<CommandBarEvents> CommandBarControl::events(bool create) {
    if (!m_events && create) m_events = std::make_shared<CommandBarEvents>(self());
    return m_events;
}

// Visible and enabled go back to true whatever they were. Tag, tooltip, action, width and the
// other shared settings are left as they are.
void CommandBarControl::applyBlueprintBase() {
    if (!m_blueprint) return;
    m_caption = m_blueprint->caption;
    m_beginGroup = m_blueprint->beginGroup;
    m_visible = true;
    m_enabled = true;
}

// Does nothing for custom controls or for a built-in one without a blueprint.
void CommandBarControl::Reset() {
    if (m_builtIn && m_blueprint) applyBlueprint();
}

// Type, id and the built-in flag are not copied here because clone passes them to the constructor.
// Parent and events object are left out too, so a copy starts on no bar and without the handlers
// of the original's events object. The blueprint goes along so that Reset works on a built-in
// copy. A new setting common to all kinds has to be added here or copies lose it.
void CommandBarControl::copySettingsTo(CommandBarControl& other) const {
    other.m_caption = m_caption;
    other.m_tag = m_tag;
    other.m_tooltip = m_tooltip;
    other.m_description = m_description;
    other.m_parameter = m_parameter;
    other.m_onAction = m_onAction;
    other.m_beginGroup = m_beginGroup;
    other.m_visible = m_visible;
    other.m_enabled = m_enabled;
    other.m_priority = m_priority;
    other.m_width = m_width;
    other.m_height = m_height;
    other.m_blueprint = m_blueprint;
}

namespace {
// Whether the bar lies inside the control (the control is a pop-up that holds
// the bar, directly or further down): no control can go into itself.
bool holds(const CommandBarControl& control, CommandBarPtr bar) {
    // Climbs from the bar to its owning pop-up and on to that pop-up's bar, ending at a bar no
    // pop-up owns. There is no depth limit, so it relies on the chain having no loop.
    while (bar) {
        auto popup = bar->popupControl();
        if (!popup) return false;
        if (popup.get() == &control) return true;
        bar = popup->Parent();
    }
    return false;
}
}  // namespace

// Without a Bar the copy goes to the control's own bar. Before runs from 1 to Count + 1, the last
// meaning after the final control. All checks come before the clone is made, so a refused call
// changes nothing.
CommandBarControlPtr CommandBarControl::Copy(const CommandBarPtr& Bar, std::optional<long> Before) {
    auto target = Bar ? Bar : m_parent.lock();
    if (m_deleted || !target) throw methodFailed("Copy", objectName(*this));
    if (Before && (*Before < 1 || *Before > target->Controls()->Count() + 1)) throw vb::Error(5);
    if (holds(*this, target)) throw methodFailed("Copy", objectName(*this));
    auto copy = clone(target->bars());
    target->Controls()->insert(copy, Before);
    return copy;
}

CommandBarControlPtr CommandBarControl::Move(const CommandBarPtr& Bar, std::optional<long> Before) {
    auto from = m_parent.lock();
    auto target = Bar ? Bar : from;
    if (m_deleted || !target || !from) throw methodFailed("Move", objectName(*this));
    if (Before && (*Before < 1 || *Before > target->Controls()->Count() + 1)) throw vb::Error(5);
    if (holds(*this, target)) throw methodFailed("Move", objectName(*this));
    // Held across the removal, when the bar may have given up the last reference.
    auto me = self();
    // Before counts positions as they are before the move.
    long at = Before.value_or(target->Controls()->Count() + 1);
    // Removing the control shifts later positions down by one. On a bar of four, moving control 2
    // before 4 gives 3 after the removal, which is still just ahead of the old fourth. With no
    // Before, 5 becomes 4, the end of the three that remain. Index must be read before remove,
    // while the control is still on the bar.
    if (from == target && Index() < at) --at;
    from->Controls()->remove(this);
    target->Controls()->insert(me, at);
    return me;
}

// The members of other kinds of control, as late binding finds them missing.
long CommandBarControl::Style() const {
    notSupported();
}
void CommandBarControl::Style(long) {
    notSupported();
}
long CommandBarControl::FaceId() const {
    notSupported();
}
void CommandBarControl::FaceId(long) {
    notSupported();
}
std::shared_ptr<vb::StdPicture> CommandBarControl::Picture() const {
    notSupported();
}
void CommandBarControl::Picture(const std::shared_ptr<vb::StdPicture>&) {
    notSupported();
}
std::shared_ptr<vb::StdPicture> CommandBarControl::Mask() const {
    notSupported();
}
void CommandBarControl::Mask(const std::shared_ptr<vb::StdPicture>&) {
    notSupported();
}
void CommandBarControl::CopyFace() {
    notSupported();
}
void CommandBarControl::PasteFace() {
    notSupported();
}
long CommandBarControl::State() const {
    notSupported();
}
void CommandBarControl::State(long) {
    notSupported();
}
std::string CommandBarControl::ShortcutText() const {
    notSupported();
}
void CommandBarControl::ShortcutText(const std::string&) {
    notSupported();
}
CommandBarControlsPtr CommandBarControl::Controls() const {
    notSupported();
}
std::string CommandBarControl::Text() const {
    notSupported();
}
void CommandBarControl::Text(const std::string&) {
    notSupported();
}

// ---------------------------------------------------------------------------
// CommandBarButton

CommandBarButton::CommandBarButton(long id, bool builtIn) : CommandBarControl(msoControlButton, id, builtIn) {
    RegisterMembersLater([this] { bindMembers(); });
}

void CommandBarButton::Style(long v) {
    static constexpr long styles[] = {msoButtonAutomatic,
                                      msoButtonIcon,
                                      msoButtonCaption,
                                      msoButtonIconAndCaption,
                                      msoButtonIconAndWrapCaption,
                                      msoButtonIconAndCaptionBelow,
                                      msoButtonWrapCaption,
                                      msoButtonIconAndWrapCaptionBelow};
    // Only the listed styles pass, so a new style must be added to the array too.
    if (std::find(std::begin(styles), std::end(styles), v) == std::end(styles)) throw vb::Error(5);
    m_style = v;
}

// A face number and a custom picture exclude each other. The picture has to go because face()
// prefers it and would otherwise hide the new number; its mask goes with it.
void CommandBarButton::FaceId(long v) {
    if (v < 0) throw vb::Error(5);
    m_faceId = v;
    m_picture.reset();
    m_mask.reset();
}

// A button that belongs to no collection passes, since there is nothing to ask about picture
// support.
void CommandBarButton::requirePicture() const {
    auto b = bars();
    if (b && !b->pictureSupported()) throw vb::Error(438);
}

// The custom picture wins over the face number; null means the button has neither.
std::shared_ptr<vb::StdPicture> CommandBarButton::face() const {
    if (m_picture) return m_picture;
    if (m_faceId != 0) return builtInFace(m_faceId);
    return nullptr;
}

std::shared_ptr<vb::StdPicture> CommandBarButton::Picture() const {
    requirePicture();
    auto f = face();
    // A button without a face gives an empty picture object, so callers never get null.
    return f ? f : vb::StdPicture::empty();
}

// Null raises error 91, an unset object, while an empty picture fails as a method error. The mask
// is kept, so Mask may be set before or after Picture.
void CommandBarButton::Picture(const std::shared_ptr<vb::StdPicture>& v) {
    requirePicture();
    if (!v) throw vb::Error(91);
    if (v->isEmpty()) throw methodFailed("Picture", objectName(*this));
    m_picture = v;
    m_faceId = 0;
}

std::shared_ptr<vb::StdPicture> CommandBarButton::Mask() const {
    requirePicture();
    return m_mask ? m_mask : vb::StdPicture::empty();
}

void CommandBarButton::Mask(const std::shared_ptr<vb::StdPicture>& v) {
    requirePicture();
    if (!v) throw vb::Error(91);
    if (v->isEmpty()) throw methodFailed("Mask", objectName(*this));
    m_mask = v;
}

void CommandBarButton::CopyFace() {
    auto f = face();
    // Tested before the clipboard is cleared, so a button without a face leaves its contents
    // alone.
    if (!f) throw methodFailed("CopyFace", objectName(*this));
    vb::Clipboard().Clear();
    vb::Clipboard().SetData(f, vb::vbCFBitmap);
}

void CommandBarButton::PasteFace() {
    // A bitmap or a device-independent bitmap will do.
    auto data = vb::Clipboard().GetData(vb::vbCFBitmap);
    if (!data) data = vb::Clipboard().GetData(vb::vbCFDIB);
    // The cast gives null both for an empty clipboard and for data of another kind, so one test
    // covers both. The button is changed only after it.
    auto picture = std::dynamic_pointer_cast<vb::StdPicture>(data);
    if (!picture || picture->isEmpty()) throw methodFailed("PasteFace", objectName(*this));
    m_picture = picture;
    m_mask.reset();
    m_faceId = 0;
}

void CommandBarButton::State(long v) {
    if (v != msoButtonUp && v != msoButtonDown && v != msoButtonMixed) throw vb::Error(5);
    m_state = v;
}

// Clears a custom face, mask and state, but leaves the shortcut text as it is.
void CommandBarButton::applyBlueprint() {
    applyBlueprintBase();
    m_style = msoButtonAutomatic;
    m_faceId = blueprint() ? blueprint()->faceId : 0;
    m_picture.reset();
    m_mask.reset();
    m_state = msoButtonUp;
}

// The copy shares the picture and mask objects with the original. The setters replace these
// pointers instead of altering the pictures, so giving one button a new face does not affect the
// other. Handlers of the Click event are not carried over.
CommandBarControlPtr CommandBarButton::clone(const CommandBarsPtr&) const {
    auto c = std::make_shared<CommandBarButton>(Id(), BuiltIn());
    copySettingsTo(*c);
    c->m_style = m_style;
    c->m_faceId = m_faceId;
    c->m_picture = m_picture;
    c->m_mask = m_mask;
    c->m_state = m_state;
    c->m_shortcut = m_shortcut;
    return c;
}

// ---------------------------------------------------------------------------
// CommandBarPopup

CommandBarPopup::CommandBarPopup(long id, bool builtIn) : CommandBarControl(msoControlPopup, id, builtIn) {
    RegisterMembersLater([this] { bindMembers(); });
}

// Needs m_bar to be set; the constructor here doesn't do it, so whoever creates a pop-up must, as
// clone does.
CommandBarControlsPtr CommandBarPopup::Controls() const {
    return m_bar->Controls();
}

CommandBarControlPtr CommandBarPopup::clone(const CommandBarsPtr& bars) const {
    auto c = std::make_shared<CommandBarPopup>(Id(), BuiltIn());
    copySettingsTo(*c);
    // Sharing the bar means that a control added under one copy appears under the other as well.
    if (BuiltIn()) {
        // A built-in menu is the same menu wherever it is shown.
        c->m_bar = m_bar;
        return c;
    }
    // A custom pop-up gets a bar of its own with a numbered name, such as "Custom Popup 3", and
    // its items are cloned into it, nested pop-ups included. Without a collection the number is 0.
    auto sub = office::CommandBar::create(bars, "Custom Popup " + std::to_string(bars ? bars->nextPopupNumber() : 0),
                                          msoBarPopup, msoBarTypePopup, false, false);
    c->m_bar = sub;
    // The link back to the pop-up is what attached() and holds() follow upwards; without it,
    // controls on this bar would count as detached.
    sub->setPopupControl(c);
    for (const auto& item : *m_bar->Controls()) sub->Controls()->insert(item->clone(bars), std::nullopt);
    return c;
}

// ---------------------------------------------------------------------------
// CommandBarComboBox

CommandBarComboBox::CommandBarComboBox(long type, long id, bool builtIn) : CommandBarControl(type, id, builtIn) {
    // Only a starting width: in a clone, copySettingsTo replaces it with the original's.
    CommandBarControl::Width(100);
    RegisterMembersLater([this] { bindMembers(); });
}

void CommandBarComboBox::requireList(const char* member) const {
    // An edit box is a combo box without a list.
    if (Type() == msoControlEdit) throw methodFailed(member, "_CommandBarComboBox");
}

// Positions count from 1, and ListCount() + 1 appends. The selection follows its entry: with B
// selected in A, B, C, adding at 2 moves the index from 2 to 3, while adding at 3 leaves it. An
// index of 0, no selection, never shifts because the position is at least 1.
void CommandBarComboBox::AddItem(const std::string& Text, std::optional<long> Index) {
    requireList("AddItem");
    long at = Index.value_or(ListCount() + 1);
    if (at < 1 || at > ListCount() + 1) throw vb::Error(5);
    m_items.insert(m_items.begin() + (at - 1), Text);
    if (m_listIndex >= at) ++m_listIndex;
}

void CommandBarComboBox::RemoveItem(long Index) {
    requireList("RemoveItem");
    if (Index < 1 || Index > ListCount()) throw vb::Error(5);
    m_items.erase(m_items.begin() + (Index - 1));
    // Removing the selected entry deselects it. A drop-down list loses its text as well, since its
    // text must be an entry; other kinds keep theirs. Removing an earlier entry moves the index
    // down, say from 3 to 2, so that it stays on the same entry.
    if (m_listIndex == Index) {
        m_listIndex = 0;
        if (Type() == msoControlDropdown) m_text.clear();
    } else if (m_listIndex > Index) {
        --m_listIndex;
    }
}

void CommandBarComboBox::Clear() {
    requireList("Clear");
    m_items.clear();
    m_listIndex = 0;
    if (Type() == msoControlDropdown) m_text.clear();
}

std::string CommandBarComboBox::List(long Index) const {
    requireList("List");
    if (Index < 1 || Index > ListCount()) throw vb::Error(5);
    return m_items[static_cast<size_t>(Index - 1)];
}

void CommandBarComboBox::List(long Index, const std::string& v) {
    requireList("List");
    if (Index < 1 || Index > ListCount()) throw vb::Error(5);
    m_items[static_cast<size_t>(Index - 1)] = v;
    // Keeps the displayed text in step when the selected entry is rewritten.
    if (m_listIndex == Index) m_text = v;
}

long CommandBarComboBox::ListCount() const {
    return static_cast<long>(m_items.size());
}

// Zero clears both the selection and the text. Neither this nor Text raises Change; that happens
// in fireClick.
void CommandBarComboBox::ListIndex(long v) {
    requireList("ListIndex");
    if (v < 0 || v > ListCount()) throw vb::Error(5);
    m_listIndex = v;
    m_text = v == 0 ? std::string() : m_items[static_cast<size_t>(v - 1)];
}

void CommandBarComboBox::Text(const std::string& v) {
    // The entry equal to the text: an exact match first, then one without
    // regard to case.
    long found = 0;
    // With entries "Red" and "red", the text "red" selects 2 by the exact pass, while "RED" falls
    // through to the second pass and selects 1.
    for (long i = 1; i <= ListCount() && !found; ++i) {
        if (m_items[static_cast<size_t>(i - 1)] == v) found = i;
    }
    for (long i = 1; i <= ListCount() && !found; ++i) {
        if (vb::textEquals(m_items[static_cast<size_t>(i - 1)], v)) found = i;
    }
    // A drop-down list takes only its own entries, or an empty text to deselect. Going through
    // ListIndex gives it the entry's spelling, so "RED" is stored as "Red". The other kinds keep
    // the text as typed and have index 0 when nothing matches.
    if (Type() == msoControlDropdown) {
        if (v.empty()) {
            m_listIndex = 0;
            m_text.clear();
            return;
        }
        if (!found) throw vb::Error(5);
        ListIndex(found);
        return;
    }
    m_text = v;
    m_listIndex = found;
}

void CommandBarComboBox::DropDownWidth(long v) {
    if (v < -1) throw vb::Error(5);
    m_dropDownWidth = v;
}

void CommandBarComboBox::DropDownLines(long v) {
    if (v < 0) throw vb::Error(5);
    m_dropDownLines = v;
}

void CommandBarComboBox::ListHeaderCount(long v) {
    // The upper bound is the list's present length, so the entries have to be added before the
    // header count is set.
    if (v < -1 || v > ListCount()) throw vb::Error(5);
    m_listHeaderCount = v;
}

void CommandBarComboBox::Style(long v) {
    if (v != msoComboNormal && v != msoComboLabel) throw vb::Error(5);
    m_style = v;
}

// The fields are copied directly because the setters would get in the way: ListIndex refuses an
// edit box, and setting it to 0 would wipe text that matches no entry.
CommandBarControlPtr CommandBarComboBox::clone(const CommandBarsPtr&) const {
    auto c = std::make_shared<CommandBarComboBox>(Type(), Id(), BuiltIn());
    copySettingsTo(*c);
    c->m_items = m_items;
    c->m_listIndex = m_listIndex;
    c->m_text = m_text;
    c->m_dropDownWidth = m_dropDownWidth;
    c->m_dropDownLines = m_dropDownLines;
    c->m_listHeaderCount = m_listHeaderCount;
    c->m_style = m_style;
    return c;
}

}  // namespace office
