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

void CommandBars::bindMembers() {
    using latebound::get;
    latebound::countAndItem(*this);
    get(*this, "ActiveMenuBar", [this] { return ActiveMenuBar(); });
}

void CommandBar::bindMembers() {
    using latebound::get;
    get(*this, "Name", [this] { return Name(); });
    get(*this, "NameLocal", [this] { return NameLocal(); });
    get(*this, "Index", [this] { return Index(); });
    get(*this, "Position", [this] { return Position(); });
    get(*this, "Type", [this] { return Type(); });
    get(*this, "RowIndex", [this] { return RowIndex(); });
    get(*this, "Left", [this] { return Left(); });
    get(*this, "Top", [this] { return Top(); });
    get(*this, "Width", [this] { return Width(); });
    get(*this, "Height", [this] { return Height(); });
    get(*this, "Visible", [this] { return Visible(); });
    get(*this, "Enabled", [this] { return Enabled(); });
    get(*this, "BuiltIn", [this] { return BuiltIn(); });
    get(*this, "Protection", [this] { return Protection(); });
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
    get(*this, "Caption", [this] { return Caption(); });
    get(*this, "Tag", [this] { return Tag(); });
    get(*this, "TooltipText", [this] { return TooltipText(); });
    get(*this, "DescriptionText", [this] { return DescriptionText(); });
    get(*this, "Parameter", [this] { return Parameter(); });
    get(*this, "OnAction", [this] { return OnAction(); });
    get(*this, "BeginGroup", [this] { return BeginGroup(); });
    get(*this, "Visible", [this] { return Visible(); });
    get(*this, "Enabled", [this] { return Enabled(); });
    get(*this, "Priority", [this] { return Priority(); });
    get(*this, "Width", [this] { return Width(); });
    get(*this, "Height", [this] { return Height(); });
    get(*this, "Left", [this] { return Left(); });
    get(*this, "Top", [this] { return Top(); });
}

void CommandBarButton::bindMembers() {
    using latebound::get;
    get(*this, "Style", [this] { return Style(); });
    get(*this, "FaceId", [this] { return FaceId(); });
    get(*this, "State", [this] { return State(); });
    get(*this, "ShortcutText", [this] { return ShortcutText(); });
}

void CommandBarPopup::bindMembers() {
    using latebound::get;
    get(*this, "Controls", [this] { return Controls(); });
    get(*this, "CommandBar", [this] { return CommandBar(); });
}

void CommandBarComboBox::bindMembers() {
    using latebound::get;
    get(*this, "Style", [this] { return Style(); });
    get(*this, "Text", [this] { return Text(); });
    get(*this, "ListCount", [this] { return ListCount(); });
    get(*this, "ListIndex", [this] { return ListIndex(); });
    get(*this, "DropDownWidth", [this] { return DropDownWidth(); });
    get(*this, "DropDownLines", [this] { return DropDownLines(); });
    get(*this, "ListHeaderCount", [this] { return ListHeaderCount(); });
    // List(Index): one entry of the list, 1-based.
    RegisterMember(
        "List", vb::CallType::Get,
        [this](latebound::Args& args) { return vb::Variant(List(static_cast<long>(vb::CLng(args[0])))); }, 1, 1);
}

}  // namespace office
