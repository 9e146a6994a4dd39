#pragma once
// Office command bars: the toolbars, menu bars and context menus that the
// editor and every Office application keep, and the controls on them.
//
// The object model is the one VBA code sees: CommandBars holds the bars,
// each CommandBar has its Controls, a control is a button, an edit box, a
// drop-down or combo box, or a pop-up whose own CommandBar holds its items.
// Numbering is 1-based, look-up by name or caption ignores letter case, and
// look-up by caption also ignores the "&" that marks an access key, so
// Controls("Reset") finds "&Reset". Errors carry the numbers VBA sees: 5 for
// an argument the collection rejects, 438 for a member the object lacks, and
// -2147467259 ("Method '...' of object '...' failed") when a method refuses.
//
// Members written in PascalCase are the real ones; lowerCamel members are
// this stand-in's own hooks for the editor, the tests and vbehost.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/vb/Error.h"
#include "platform/vb/Event.h"
#include "platform/vb/Nothing.h"
#include "platform/vb/Object.h"
#include "platform/vb/Picture.h"

namespace office {

// MsoControlType (the kinds Controls.Add accepts).
constexpr long msoControlCustom = 0;
constexpr long msoControlButton = 1;
constexpr long msoControlEdit = 2;
constexpr long msoControlDropdown = 3;
constexpr long msoControlComboBox = 4;
constexpr long msoControlPopup = 10;

// MsoBarPosition.
constexpr long msoBarLeft = 0;
constexpr long msoBarTop = 1;
constexpr long msoBarRight = 2;
constexpr long msoBarBottom = 3;
constexpr long msoBarFloating = 4;
constexpr long msoBarPopup = 5;
constexpr long msoBarMenuBar = 6;

// MsoBarType.
constexpr long msoBarTypeNormal = 0;
constexpr long msoBarTypeMenuBar = 1;
constexpr long msoBarTypePopup = 2;

// MsoBarRow: the values RowIndex also accepts besides a row number.
constexpr long msoBarRowFirst = 0;
constexpr long msoBarRowLast = -1;

// MsoBarProtection (flags).
constexpr long msoBarNoProtection = 0;
constexpr long msoBarNoCustomize = 1;
constexpr long msoBarNoResize = 2;
constexpr long msoBarNoMove = 4;
constexpr long msoBarNoChangeVisible = 8;
constexpr long msoBarNoChangeDock = 16;
constexpr long msoBarNoVerticalDock = 32;
constexpr long msoBarNoHorizontalDock = 64;

// MsoButtonStyle.
constexpr long msoButtonAutomatic = 0;
constexpr long msoButtonIcon = 1;
constexpr long msoButtonCaption = 2;
constexpr long msoButtonIconAndCaption = 3;
constexpr long msoButtonIconAndWrapCaption = 7;
constexpr long msoButtonIconAndCaptionBelow = 11;
constexpr long msoButtonWrapCaption = 14;
constexpr long msoButtonIconAndWrapCaptionBelow = 15;

// MsoButtonState.
constexpr long msoButtonUp = 0;
constexpr long msoButtonDown = -1;
constexpr long msoButtonMixed = 2;

// MsoComboStyle.
constexpr long msoComboNormal = 0;
constexpr long msoComboLabel = 1;

// Ids of built-in controls of the editor's bars. Custom controls all have
// Id 1. The first three are the editor's own; the rest are numbers of this
// stand-in for the commands the add-in runs by caption, so that the editor
// object model can attach their actions (CommandBars::setBuiltInAction).
namespace editorId {
constexpr long InsertUserForm = 512;
constexpr long ProjectProperties = 2578;
constexpr long InsertModule = 3039;
constexpr long InsertClassModule = 41001;
constexpr long InsertProcedure = 41002;
constexpr long InsertFile = 41003;
constexpr long ImportFile = 41004;
constexpr long ExportFile = 41005;
constexpr long RemoveComponent = 41006;
constexpr long Print = 41007;
constexpr long ViewCode = 41010;
constexpr long ViewObject = 41011;
constexpr long ObjectBrowser = 41012;
constexpr long ImmediateWindow = 41013;
constexpr long LocalsWindow = 41014;
constexpr long WatchWindow = 41015;
constexpr long ProjectExplorer = 41016;
constexpr long PropertiesWindow = 41017;
constexpr long Toolbox = 41018;
constexpr long RunSub = 41020;
constexpr long Break = 41021;
constexpr long Reset = 41022;
constexpr long DesignMode = 41023;
constexpr long ContextHelp = 41030;
}  // namespace editorId

// The Office applications that carry their own command bars.
enum class OfficeHost { Access, Word, Excel };

class CommandBars;
class CommandBar;
class CommandBarControls;
class CommandBarControl;
class CommandBarButton;
class CommandBarPopup;
class CommandBarComboBox;
class CommandBarEvents;
struct ControlBlueprint;
struct BarBlueprint;

using CommandBarsPtr = std::shared_ptr<CommandBars>;
using CommandBarPtr = std::shared_ptr<CommandBar>;
using CommandBarControlsPtr = std::shared_ptr<CommandBarControls>;
using CommandBarControlPtr = std::shared_ptr<CommandBarControl>;
using CommandBarButtonPtr = std::shared_ptr<CommandBarButton>;
using CommandBarPopupPtr = std::shared_ptr<CommandBarPopup>;
using CommandBarComboBoxPtr = std::shared_ptr<CommandBarComboBox>;

// The error an Office method raises when it refuses (E_FAIL as VBA shows it):
// "Method 'Delete' of object 'CommandBar' failed".
vb::Error methodFailed(const std::string& member, const std::string& object);

// Looks captions up the way Controls(name) does: letter case is ignored (the
// text folded by vb::textFold) and a single "&" (an access-key marker) is
// dropped; "&&" stands for one "&".
std::string captionKey(const std::string& caption);

// ---------------------------------------------------------------------------
// CommandBars: every bar of one application.
class CommandBars : public vb::Object {
public:
    CommandBars();
    ~CommandBars() override;
    std::string TypeName() const override { return "CommandBars"; }

    long Count() const;
    // By position (1-based) or by Name or NameLocal without regard to case;
    // anything else raises 5.
    CommandBarPtr Item(long index) const;
    CommandBarPtr Item(const std::string& name) const;
    // Adds a custom bar at the end. A missing name becomes "Custom N"; a name
    // some bar already has raises 5. Position 0..5 (5 makes a pop-up bar,
    // shown only by ShowPopup), default floating; MenuBar True makes a menu
    // bar (not with a pop-up position). Temporary bars go when the host
    // closes (dropTemporary).
    CommandBarPtr Add(std::optional<std::string> Name = {}, std::optional<long> Position = {},
                      std::optional<bool> MenuBar = {}, bool Temporary = false);
    // The first control of any bar, menus included, that has the type, id and
    // tag given (each optional); with Visible True only controls the user can
    // see on a visible bar. Nothing (null) when none.
    vb::Ref<CommandBarControl> FindControl(std::optional<long> Type = {}, std::optional<long> Id = {},
                                           std::optional<std::string> Tag = {}, bool Visible = false) const;
    // Every such control, each once; Nothing (null) when none.
    CommandBarControlsPtr FindControls(std::optional<long> Type = {}, std::optional<long> Id = {},
                                       std::optional<std::string> Tag = {}, bool Visible = false) const;
    // The menu bar in use: the last visible menu bar in collection order.
    CommandBarPtr ActiveMenuBar() const;

    std::vector<CommandBarPtr>::const_iterator begin() const { return m_bars.begin(); }
    std::vector<CommandBarPtr>::const_iterator end() const { return m_bars.end(); }

    // ---- ours -----------------------------------------------------------------
    // Whether controls have the Picture and Mask properties. Some hosts lack
    // them; reaching them there raises 438 as late binding would.
    bool pictureSupported() const { return m_pictureSupported; }
    void setPictureSupported(bool supported) { m_pictureSupported = supported; }

    // What a built-in control does when it is executed and no listener
    // cancelled the default: the action for its Id (every copy of the control
    // shares it). Executing a built-in control is always logged (builtInLog).
    using BuiltInAction = std::function<void(CommandBarControl& control)>;
    void setBuiltInAction(long id, BuiltInAction action);
    const std::vector<long>& builtInLog() const { return m_builtInLog; }

    // The user's part while a pop-up bar is shown by ShowPopup: the handler
    // may click one of its controls (clickByPath) or nothing. Without a
    // handler the pop-up is dismissed at once.
    using PopupHandler = std::function<void(CommandBar& bar, long x, long y)>;
    void setPopupHandler(PopupHandler handler) { m_popupHandler = std::move(handler); }

    // The host closing: bars and controls added as temporary are dropped.
    void dropTemporary();

    // Builds built-in bars from their blueprints (makeEditorCommandBars ...).
    void addBuiltIn(const std::vector<BarBlueprint>* bars);

    // Internal plumbing shared by the bar classes.
    void runBuiltIn(CommandBarControl& control);
    const PopupHandler& popupHandler() const { return m_popupHandler; }
    void removeBar(const CommandBar* bar);
    long indexOf(const CommandBar* bar) const;
    // The built-in pop-up bar of that name (a menu's bar), listed or not.
    CommandBarPtr builtInPopupBar(const std::string& name) const;
    // Fills a built-in bar with its blueprint's controls.
    void fillBuiltIn(const CommandBarPtr& bar, const BarBlueprint& blueprint);
    // A built-in control with that Id on any bar (null when none).
    CommandBarControlPtr findBuiltIn(long id) const;
    long nextPopupNumber() { return ++m_popupCounter; }

private:
    void bindMembers();  // the late-bound members (CommandBarMembers.cpp)
    std::vector<CommandBarPtr> m_bars;
    std::map<std::string, CommandBarPtr> m_popupBarsByName;  // built-in pop-up bars by folded name
    std::vector<CommandBarPtr> m_builtInBars;                // every built-in bar, listed or not
    bool m_pictureSupported = true;
    std::map<long, BuiltInAction> m_actions;
    std::vector<long> m_builtInLog;
    PopupHandler m_popupHandler;
    long m_popupCounter = 0;
};

// ---------------------------------------------------------------------------
// CommandBar: a toolbar, a menu bar or a pop-up menu.
class CommandBar : public vb::Object {
public:
    // Use create: the bar's Controls need the bar's own shared pointer.
    CommandBar(const CommandBarsPtr& bars, std::string name, long position, long type, bool builtIn, bool temporary);
    static CommandBarPtr create(const CommandBarsPtr& bars, std::string name, long position, long type, bool builtIn,
                                bool temporary);
    ~CommandBar() override;
    std::string TypeName() const override { return "CommandBar"; }

    // Renaming a built-in bar fails; a name another bar has raises 5.
    std::string Name() const { return m_name; }
    void Name(const std::string& v);
    std::string NameLocal() const { return m_name; }
    void NameLocal(const std::string& v) { Name(v); }
    // Position in CommandBars (1-based); 0 for the bar of a custom pop-up,
    // which is not in the collection.
    long Index() const;
    // msoBarLeft .. msoBarFloating for a toolbar or menu bar; a pop-up bar
    // stays msoBarPopup and refuses to move, and no bar becomes a pop-up.
    long Position() const { return m_position; }
    void Position(long v);
    long Type() const { return m_type; }
    // The docking row. Kept as set (msoBarRowFirst, msoBarRowLast or a row
    // number); the stand-in lays out no rows.
    long RowIndex() const { return m_rowIndex; }
    void RowIndex(long v);
    long Left() const { return m_left; }
    void Left(long v);
    long Top() const { return m_top; }
    void Top(long v);
    // Width and Height follow the controls until set.
    long Width() const;
    void Width(long v);
    long Height() const;
    void Height(long v);
    // A pop-up bar is shown only by ShowPopup: setting its Visible fails.
    bool Visible() const { return m_visible; }
    void Visible(bool v);
    // A disabled bar's controls cannot be clicked.
    bool Enabled() const { return m_enabled; }
    void Enabled(bool v) { m_enabled = v; }
    bool BuiltIn() const { return m_builtIn; }
    // msoBarProtection flags; msoBarNoMove, msoBarNoChangeVisible and
    // msoBarNoChangeDock make Left/Top, Visible and Position refuse.
    long Protection() const { return m_protection; }
    void Protection(long v);
    CommandBarControlsPtr Controls() const { return m_controls; }
    // Removes a custom bar from CommandBars; a built-in bar cannot go.
    void Delete();
    // Shows a pop-up bar at (x, y) (screen pixels; the mouse position when
    // left out) and lets the user pick from it (CommandBars::setPopupHandler).
    // Any other bar raises.
    void ShowPopup(std::optional<long> x = {}, std::optional<long> y = {});
    // A built-in bar gets its built-in controls back (custom ones go); a
    // custom bar is left as it is.
    void Reset();
    // The first control of this bar (and with Recursive of its pop-ups) that
    // has the type, id and tag given; Nothing (null) when none.
    vb::Ref<CommandBarControl> FindControl(std::optional<long> Type = {}, std::optional<long> Id = {},
                                           std::optional<std::string> Tag = {}, bool Visible = false,
                                           bool Recursive = false) const;

    // ---- ours -----------------------------------------------------------------
    bool temporary() const { return m_temporary; }
    // The CommandBars the bar belongs to (null once that is gone).
    CommandBarsPtr bars() const { return m_bars.lock(); }
    // For the bar of a pop-up control: that control.
    CommandBarControlPtr popupControl() const { return m_popupOf.lock(); }
    void setPopupControl(const CommandBarControlPtr& control) { m_popupOf = control; }
    // Whether ShowPopup is showing the bar right now.
    bool popupShown() const { return m_popupShown; }
    const BarBlueprint* blueprint() const { return m_blueprint; }
    void setBlueprint(const BarBlueprint* blueprint) { m_blueprint = blueprint; }
    void setVisibleFlag(bool v) { m_visible = v; }
    void detach() { m_removed = true; }
    bool removed() const { return m_removed; }

private:
    void bindMembers();  // the late-bound members (CommandBarMembers.cpp)
    std::weak_ptr<CommandBars> m_bars;
    std::string m_name;
    long m_position;
    long m_type;
    long m_rowIndex = 0;
    long m_left = 0;
    long m_top = 0;
    std::optional<long> m_width;
    std::optional<long> m_height;
    bool m_visible = false;
    bool m_enabled = true;
    bool m_builtIn;
    bool m_temporary;
    bool m_removed = false;
    bool m_popupShown = false;
    long m_protection = msoBarNoProtection;
    CommandBarControlsPtr m_controls;
    std::weak_ptr<CommandBarControl> m_popupOf;
    const BarBlueprint* m_blueprint = nullptr;
};

// ---------------------------------------------------------------------------
// CommandBarControls: the controls of one bar, in order; also the detached
// list FindControls returns.
class CommandBarControls : public vb::Object {
public:
    explicit CommandBarControls(const CommandBarPtr& bar = nullptr);
    std::string TypeName() const override { return "CommandBarControls"; }

    long Count() const { return static_cast<long>(m_items.size()); }
    // By position (1-based), or by caption (case and "&" ignored, see
    // captionKey); anything else raises 5.
    CommandBarControlPtr Item(long index) const;
    CommandBarControlPtr Item(const std::string& caption) const;
    // Adds a control of Type (msoControlButton, msoControlEdit,
    // msoControlDropdown, msoControlComboBox, msoControlPopup; others raise
    // 5) before position Before (1 .. Count + 1; default: at the end). An Id
    // other than 1 adds a copy of that built-in control (an unknown Id raises
    // 5). Parameter sets the control's Parameter.
    CommandBarControlPtr Add(long Type = msoControlButton, std::optional<long> Id = {},
                             std::optional<std::string> Parameter = {}, std::optional<long> Before = {},
                             bool Temporary = false);
    // The bar that holds them (null for a FindControls list).
    CommandBarPtr Parent() const { return m_bar.lock(); }

    std::vector<CommandBarControlPtr>::const_iterator begin() const { return m_items.begin(); }
    std::vector<CommandBarControlPtr>::const_iterator end() const { return m_items.end(); }

    // ---- ours -----------------------------------------------------------------
    void insert(const CommandBarControlPtr& control, std::optional<long> before);
    void remove(const CommandBarControl* control);
    long indexOf(const CommandBarControl* control) const;
    void clear() { m_items.clear(); }

private:
    void bindMembers();  // the late-bound members (CommandBarMembers.cpp)
    std::weak_ptr<CommandBar> m_bar;
    std::vector<CommandBarControlPtr> m_items;
};

// ---------------------------------------------------------------------------
// CommandBarControl: what every control has. Members of one kind of control
// only (a button's face, a pop-up's Controls) are declared here as late
// binding reaches them; on a control of another kind they raise 438.
class CommandBarControl : public vb::Object {
public:
    CommandBarControl(long type, long id, bool builtIn);
    ~CommandBarControl() override;
    std::string TypeName() const override { return "CommandBarControl"; }

    long Type() const { return m_type; }
    long Id() const { return m_id; }
    bool BuiltIn() const { return m_builtIn; }
    // The bar that holds the control (for an item of a pop-up: the pop-up's
    // own bar). Null once the control is deleted.
    CommandBarPtr Parent() const { return m_parent.lock(); }
    // Position among the bar's controls, from 1.
    long Index() const;

    std::string Caption() const { return m_caption; }
    void Caption(const std::string& v) { m_caption = v; }
    std::string Tag() const { return m_tag; }
    void Tag(const std::string& v) { m_tag = v; }
    std::string TooltipText() const { return m_tooltip; }
    void TooltipText(const std::string& v) { m_tooltip = v; }
    std::string DescriptionText() const { return m_description; }
    void DescriptionText(const std::string& v) { m_description = v; }
    std::string Parameter() const { return m_parameter; }
    void Parameter(const std::string& v) { m_parameter = v; }
    std::string OnAction() const { return m_onAction; }
    void OnAction(const std::string& v) { m_onAction = v; }
    bool BeginGroup() const { return m_beginGroup; }
    void BeginGroup(bool v) { m_beginGroup = v; }
    bool Visible() const { return m_visible; }
    void Visible(bool v) { m_visible = v; }
    bool Enabled() const { return m_enabled; }
    void Enabled(bool v) { m_enabled = v; }
    // 0 (automatic) or 1 .. 7; others raise 5.
    long Priority() const { return m_priority; }
    void Priority(long v);
    long Width() const { return m_width; }
    void Width(long v);
    long Height() const { return m_height; }
    void Height(long v);
    // Where the control sits on its bar (bar-relative layout of the visible
    // controls before it; read-only as in Office).
    long Left() const;
    long Top() const;

    // Removes the control from its bar. Later calls to Execute, Delete or
    // Index on it fail; so does Execute on a control of a deleted bar.
    void Delete(bool Temporary = false);
    // Runs the control as a click does: the click events in connection order
    // (a button's own Click first, then the editor's CommandBarEvents), then,
    // unless a listener set CancelDefault, the built-in action. A disabled
    // control refuses. A pop-up does nothing.
    void Execute();
    // A built-in control gets its built-in caption, face and state back.
    void Reset();
    // Copies or moves the control onto Bar (default: its own bar) before
    // position Before (default: the end); returns the control there.
    CommandBarControlPtr Copy(const CommandBarPtr& Bar = nullptr, std::optional<long> Before = {});
    CommandBarControlPtr Move(const CommandBarPtr& Bar = nullptr, std::optional<long> Before = {});

    // Members of one kind of control.
    virtual long Style() const;
    virtual void Style(long v);
    virtual long FaceId() const;
    virtual void FaceId(long v);
    virtual std::shared_ptr<vb::StdPicture> Picture() const;
    virtual void Picture(const std::shared_ptr<vb::StdPicture>& v);
    virtual std::shared_ptr<vb::StdPicture> Mask() const;
    virtual void Mask(const std::shared_ptr<vb::StdPicture>& v);
    virtual void CopyFace();
    virtual void PasteFace();
    virtual long State() const;
    virtual void State(long v);
    virtual std::string ShortcutText() const;
    virtual void ShortcutText(const std::string& v);
    virtual CommandBarControlsPtr Controls() const;
    virtual std::string Text() const;
    virtual void Text(const std::string& v);

    // ---- ours -----------------------------------------------------------------
    bool temporary() const { return m_temporary; }
    void setTemporary(bool v) { m_temporary = v; }
    void setParent(const CommandBarPtr& bar) { m_parent = bar; }
    const ControlBlueprint* blueprint() const { return m_blueprint; }
    void setBlueprint(const ControlBlueprint* blueprint) { m_blueprint = blueprint; }
    // The CommandBars the control belongs to (null when detached).
    CommandBarsPtr bars() const;
    // The editor's click-event source for this control, made on first use
    // (CommandBarEvents::forControl).
    std::shared_ptr<CommandBarEvents> events(bool create);
    // Whether the control still lies on a bar of its CommandBars (not deleted,
    // nor on a deleted bar or pop-up).
    bool attached() const;
    // Raises the click events and runs the default, without Execute's check.
    void fireClick();
    // A new control of the same kind with the same settings.
    virtual CommandBarControlPtr clone(const CommandBarsPtr& bars) const = 0;

protected:
    void copySettingsTo(CommandBarControl& other) const;
    void applyBlueprintBase();
    virtual void applyBlueprint() { applyBlueprintBase(); }
    std::shared_ptr<CommandBarControl> self();

private:
    void bindMembers();  // the late-bound members (CommandBarMembers.cpp)
    long m_type;
    long m_id;
    bool m_builtIn;
    bool m_temporary = false;
    bool m_deleted = false;
    std::weak_ptr<CommandBar> m_parent;
    std::string m_caption;
    std::string m_tag;
    std::string m_tooltip;
    std::string m_description;
    std::string m_parameter;
    std::string m_onAction;
    bool m_beginGroup = false;
    bool m_visible = true;
    bool m_enabled = true;
    long m_priority = 0;
    long m_width = 23;
    long m_height = 22;
    std::shared_ptr<CommandBarEvents> m_events;
    const ControlBlueprint* m_blueprint = nullptr;
};

// ---------------------------------------------------------------------------
// CommandBarButton: a button or menu item, with a face (FaceId, or a picture
// with its mask) and its own Click event.
class CommandBarButton : public CommandBarControl {
public:
    explicit CommandBarButton(long id = 1, bool builtIn = false);
    std::string TypeName() const override { return "CommandBarButton"; }

    // msoButtonAutomatic, msoButtonIcon, msoButtonCaption,
    // msoButtonIconAndCaption and the wrapped forms; others raise 5.
    long Style() const override { return m_style; }
    void Style(long v) override;
    // A built-in face by number (0: none). A face set by Picture or PasteFace
    // reads as 0.
    long FaceId() const override { return m_faceId; }
    void FaceId(long v) override;
    // The face as a picture (empty when the button has none) and its mask
    // (black where the face shows). 438 on a host without them.
    std::shared_ptr<vb::StdPicture> Picture() const override;
    void Picture(const std::shared_ptr<vb::StdPicture>& v) override;
    std::shared_ptr<vb::StdPicture> Mask() const override;
    void Mask(const std::shared_ptr<vb::StdPicture>& v) override;
    // Puts the face on the clipboard as a bitmap (the clipboard is emptied
    // first); a button without a face refuses.
    void CopyFace() override;
    // Takes the clipboard's bitmap as the face; refuses when there is none.
    void PasteFace() override;
    // msoButtonUp, msoButtonDown, msoButtonMixed.
    long State() const override { return m_state; }
    void State(long v) override;
    std::string ShortcutText() const override { return m_shortcut; }
    void ShortcutText(const std::string& v) override { m_shortcut = v; }

    // Click(Ctrl, CancelDefault), raised before the editor's CommandBarEvents.
    vb::Event<CommandBarButtonPtr, bool&> Click;

    // ---- ours -----------------------------------------------------------------
    // The face the button shows (null when none): the pasted or set picture,
    // else the drawing of its FaceId.
    std::shared_ptr<vb::StdPicture> face() const;
    CommandBarControlPtr clone(const CommandBarsPtr& bars) const override;

protected:
    void applyBlueprint() override;

private:
    void bindMembers();  // the late-bound members (CommandBarMembers.cpp)
    void requirePicture() const;
    long m_style = msoButtonAutomatic;
    long m_faceId = 0;
    std::shared_ptr<vb::StdPicture> m_picture;
    std::shared_ptr<vb::StdPicture> m_mask;
    long m_state = msoButtonUp;
    std::string m_shortcut;
};

// ---------------------------------------------------------------------------
// CommandBarPopup: a menu whose items live on its own CommandBar.
class CommandBarPopup : public CommandBarControl {
public:
    explicit CommandBarPopup(long id = 1, bool builtIn = false);
    std::string TypeName() const override { return "CommandBarPopup"; }

    CommandBarControlsPtr Controls() const override;
    CommandBarPtr CommandBar() const { return m_bar; }

    // ---- ours -----------------------------------------------------------------
    void setCommandBar(const CommandBarPtr& bar) { m_bar = bar; }
    CommandBarControlPtr clone(const CommandBarsPtr& bars) const override;

private:
    void bindMembers();  // the late-bound members (CommandBarMembers.cpp)
    CommandBarPtr m_bar;
};

// ---------------------------------------------------------------------------
// CommandBarComboBox: an edit box (msoControlEdit), a drop-down list
// (msoControlDropdown: Text is always one of the entries) or a combo box
// (msoControlComboBox: any text). List positions are 1-based; ListIndex 0 is
// no selection.
class CommandBarComboBox : public CommandBarControl {
public:
    explicit CommandBarComboBox(long type, long id = 1, bool builtIn = false);
    std::string TypeName() const override { return "CommandBarComboBox"; }

    // Index 1 .. ListCount + 1 (left out: the end); others raise 5. An edit
    // box has no list: the list members refuse there.
    void AddItem(const std::string& Text, std::optional<long> Index = {});
    void RemoveItem(long Index);
    void Clear();
    std::string List(long Index) const;
    void List(long Index, const std::string& v);
    long ListCount() const;
    long ListIndex() const { return m_listIndex; }
    void ListIndex(long v);
    // A drop-down takes only the text of an entry (found without regard to
    // case; others raise 5); the other kinds take any text, and ListIndex
    // follows the entry equal to it.
    std::string Text() const override { return m_text; }
    void Text(const std::string& v) override;
    long DropDownWidth() const { return m_dropDownWidth; }
    void DropDownWidth(long v);
    long DropDownLines() const { return m_dropDownLines; }
    void DropDownLines(long v);
    long ListHeaderCount() const { return m_listHeaderCount; }
    void ListHeaderCount(long v);
    // msoComboNormal or msoComboLabel.
    long Style() const override { return m_style; }
    void Style(long v) override;

    // Change(Ctrl): the user picked an entry or typed a text.
    vb::Event<CommandBarComboBoxPtr> Change;

    // ---- ours -----------------------------------------------------------------
    CommandBarControlPtr clone(const CommandBarsPtr& bars) const override;

private:
    void bindMembers();  // the late-bound members (CommandBarMembers.cpp)
    void requireList(const char* member) const;
    std::vector<std::string> m_items;
    long m_listIndex = 0;
    std::string m_text;
    long m_dropDownWidth = -1;
    long m_dropDownLines = 0;
    long m_listHeaderCount = -1;
    long m_style = msoComboNormal;
};

// ---------------------------------------------------------------------------
// Built-in bars.

// Blueprint of a built-in control: a pop-up names the bar that holds its
// items (a menu of the menu bar shares its bar with the listed bar of that
// name, as "File" is both a menu and CommandBars("File")).
struct ControlBlueprint {
    long type;
    long id;
    const char* caption;
    bool beginGroup = false;
    long faceId = 0;
    const char* popupBar = nullptr;
};

struct BarBlueprint {
    const char* name;
    long position;
    long type;
    bool visible;
    bool listed;  // in CommandBars; false for a sub-menu's own bar
    std::vector<ControlBlueprint> controls;
};

// The editor's CommandBars, with its menu bar, toolbars, context menus and
// the bars of its menus.
CommandBarsPtr makeEditorCommandBars();
// An Office application's CommandBars.
CommandBarsPtr makeOfficeCommandBars(OfficeHost host);

// The drawing of a built-in face: 16 x 16 pixels of our own making, the same
// for the same number.
std::shared_ptr<vb::StdPicture> builtInFace(long faceId);

}  // namespace office
