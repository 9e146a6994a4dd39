// The late-bound members of the command bars: what VB code and the add-in's
// object-name picker read by member name on CommandBars, a CommandBar, its
// Controls and each control. The members are the properties a user browses
// (read by name; the typed members set them); a member of one kind of control
// is registered on that kind only, so asking a button for ListCount raises
// 438 as late binding on the real object does. Each forwards to the typed
// member of the same name, so the errors are the ones documented there.

#include "platform/office/CommandBars.h"
#include "platform/office/LateBound.h"

namespace office {

namespace {

// The late-bound forms of the typed properties VB code also assigns: the
// value converted as VB converts it on the way in (13 when it cannot be).
template <class Get, class Set>
void textProperty(vb::Object& object, const char* name, Get read, Set write) {
    latebound::property(object, name, read, [write](const vb::Variant& v) { write(vb::CStr(v)); });
}
template <class Get, class Set>
void numberProperty(vb::Object& object, const char* name, Get read, Set write) {
    latebound::property(object, name, read, [write](const vb::Variant& v) { write(static_cast<long>(vb::CLng(v))); });
}
template <class Get, class Set>
void flagProperty(vb::Object& object, const char* name, Get read, Set write) {
    latebound::property(object, name, read, [write](const vb::Variant& v) { write(vb::CBool(v)); });
}

}  // namespace

void CommandBars::bindMembers() {
    using latebound::get;
    latebound::countAndItem(*this);
    get(*this, "ActiveMenuBar", [this] { return ActiveMenuBar(); });
}

void CommandBar::bindMembers() {
    using latebound::get;
    textProperty(
        *this, "Name", [this] { return Name(); }, [this](auto v) { Name(v); });
    get(*this, "NameLocal", [this] { return NameLocal(); });
    get(*this, "Index", [this] { return Index(); });
    numberProperty(
        *this, "Position", [this] { return Position(); }, [this](auto v) { Position(v); });
    get(*this, "Type", [this] { return Type(); });
    numberProperty(
        *this, "RowIndex", [this] { return RowIndex(); }, [this](auto v) { RowIndex(v); });
    numberProperty(
        *this, "Left", [this] { return Left(); }, [this](auto v) { Left(v); });
    numberProperty(
        *this, "Top", [this] { return Top(); }, [this](auto v) { Top(v); });
    numberProperty(
        *this, "Width", [this] { return Width(); }, [this](auto v) { Width(v); });
    get(*this, "Height", [this] { return Height(); });
    flagProperty(
        *this, "Visible", [this] { return Visible(); }, [this](auto v) { Visible(v); });
    flagProperty(
        *this, "Enabled", [this] { return Enabled(); }, [this](auto v) { Enabled(v); });
    get(*this, "BuiltIn", [this] { return BuiltIn(); });
    numberProperty(
        *this, "Protection", [this] { return Protection(); }, [this](auto v) { Protection(v); });
    get(*this, "Controls", [this] { return Controls(); });
}

void CommandBarControls::bindMembers() {
    using latebound::get;
    latebound::countAndItem(*this);
    get(*this, "Parent", [this] { return Parent(); });
}

void CommandBarControl::bindMembers() {
    using latebound::get;
    get(*this, "Type", [this] { return Type(); });
    get(*this, "Id", [this] { return Id(); });
    get(*this, "BuiltIn", [this] { return BuiltIn(); });
    get(*this, "Parent", [this] { return Parent(); });
    get(*this, "Index", [this] { return Index(); });
    textProperty(
        *this, "Caption", [this] { return Caption(); }, [this](auto v) { Caption(v); });
    textProperty(
        *this, "Tag", [this] { return Tag(); }, [this](auto v) { Tag(v); });
    textProperty(
        *this, "TooltipText", [this] { return TooltipText(); }, [this](auto v) { TooltipText(v); });
    textProperty(
        *this, "DescriptionText", [this] { return DescriptionText(); }, [this](auto v) { DescriptionText(v); });
    textProperty(
        *this, "Parameter", [this] { return Parameter(); }, [this](auto v) { Parameter(v); });
    textProperty(
        *this, "OnAction", [this] { return OnAction(); }, [this](auto v) { OnAction(v); });
    flagProperty(
        *this, "BeginGroup", [this] { return BeginGroup(); }, [this](auto v) { BeginGroup(v); });
    flagProperty(
        *this, "Visible", [this] { return Visible(); }, [this](auto v) { Visible(v); });
    flagProperty(
        *this, "Enabled", [this] { return Enabled(); }, [this](auto v) { Enabled(v); });
    numberProperty(
        *this, "Priority", [this] { return Priority(); }, [this](auto v) { Priority(v); });
    numberProperty(
        *this, "Width", [this] { return Width(); }, [this](auto v) { Width(v); });
    get(*this, "Height", [this] { return Height(); });
    get(*this, "Left", [this] { return Left(); });
    get(*this, "Top", [this] { return Top(); });
}

void CommandBarButton::bindMembers() {
    using latebound::get;
    numberProperty(
        *this, "Style", [this] { return Style(); }, [this](auto v) { Style(v); });
    numberProperty(
        *this, "FaceId", [this] { return FaceId(); }, [this](auto v) { FaceId(v); });
    numberProperty(
        *this, "State", [this] { return State(); }, [this](auto v) { State(v); });
    textProperty(
        *this, "ShortcutText", [this] { return ShortcutText(); }, [this](auto v) { ShortcutText(v); });
}

void CommandBarPopup::bindMembers() {
    using latebound::get;
    get(*this, "Controls", [this] { return Controls(); });
    get(*this, "CommandBar", [this] { return CommandBar(); });
}

void CommandBarComboBox::bindMembers() {
    using latebound::get;
    numberProperty(
        *this, "Style", [this] { return Style(); }, [this](auto v) { Style(v); });
    textProperty(
        *this, "Text", [this] { return Text(); }, [this](auto v) { Text(v); });
    get(*this, "ListCount", [this] { return ListCount(); });
    numberProperty(
        *this, "ListIndex", [this] { return ListIndex(); }, [this](auto v) { ListIndex(v); });
    get(*this, "DropDownWidth", [this] { return DropDownWidth(); });
    get(*this, "DropDownLines", [this] { return DropDownLines(); });
    get(*this, "ListHeaderCount", [this] { return ListHeaderCount(); });
    // List(Index): one entry of the list, 1-based.
    RegisterMember(
        "List", vb::CallType::Get,
        [this](latebound::Args& args) { return vb::Variant(List(static_cast<long>(vb::CLng(args[0])))); }, 1, 1);
}

}  // namespace office
