#pragma once
// clsFormBuilderVBA: the builder the Control Builder dialog holds while the
// developer adds controls to one form. It knows the design grid and the
// default control sizes, finds or makes the target form, adds a control to it
// with its caption or attached label, and grows the form (and a MultiPage
// around a page) until every control fits.
//
// Two modes, decided afresh by each operation: Access mode while the Access
// application (HostAccessApp) is set, where the form is a form of the open
// database handled in design view and sizes are twips; UserForm mode
// otherwise, where the form is a UserForm of the editor's active project,
// handled through its designer, and sizes are points. The grid follows the
// host name instead: Access's is a fixed 60 x 60 twips, the editor's comes
// from its own form-grid options in the registry.
//
// Control types (shared with the dialog): 1 CheckBox, 2 CommandButton,
// 3 ComboBox, 4 ListBox, 5 Frame, 6 Image, 7 Label, 8 MultiPage (Access: tab
// control), 9 Page, 10 TextBox, 11 OptionButton.
//
// Errors: Create, CreateAccessForm, GetHeight, GetWidth and the two size
// corrections report through the error reporter ("clsFormBuilderVBA.<name>")
// and leave; ControlExist ignores every failure; CreateControl and
// CreateAccessControl skip their failing steps silently, except a refused
// name, which sets the status to 1 (UserForm mode with a message).

#include <memory>
#include <string>

#include "platform/vb/Variant.h"

namespace vb {
class Object;
}
namespace office {
class Application;
}

namespace quorvix {

// What the builder and its dialog share.
namespace controlbuilder {
// The control types by their codes (above).
inline constexpr long kCheckBox = 1, kFrame = 5, kLabel = 7, kMultiPage = 8, kPage = 9, kTextBox = 10,
                      kOptionButton = 11;
// The characters a page's name drops from its caption: what a control name
// cannot hold.
inline const std::string kPageNameStrip = "\" `~!@#$%^&*()-+={}[]?<>,.";
// The Access application the builder works in (HostAccessApp): 91 when there
// is none, 438 when it is no Access.
std::shared_ptr<office::Application> accessApp();
// The nearest whole multiple of the grid step, an exact half to the even
// multiple (VB's CInt, which also limits the quotient to 16 bits: 6 beyond).
double snapped(double value, long step);
}  // namespace controlbuilder

class clsFormBuilderVBA {
public:
    // Reads the grid options (the class's initialisation).
    clsFormBuilderVBA();

    bool AlignToGrid() const { return m_alignToGrid; }
    long GridWidth() const { return m_gridWidth; }
    long GridHeight() const { return m_gridHeight; }
    // The current UserForm's "Width" / "Height" property; untrapped (91
    // without a current form, 438 for an Access form).
    long Width() const;
    void Width(long value);
    long Height() const;
    void Height(long value);

    // Finds the form of that name (exact letters) or adds it, sets its caption
    // when one is given and makes it the current form. status 1 (passed in,
    // or set when the name is refused) means no form: nothing is returned and
    // a form added for it is taken away again.
    std::shared_ptr<vb::Object> Create(const std::string& formName, const std::string& caption, long& status);
    std::shared_ptr<vb::Object> CreateAccessForm(const std::string& formName, const std::string& caption, long& status);

    // Adds a control to the current form (a page for type 9): name without
    // its prefix; -1 for a position or size not given (the last control's
    // is taken); tabName the MultiPage (tab control) to hold it, made when
    // missing, and pageCaption its page, made when missing; caption the
    // control's own, its attached label's or a new page's; labelPosition 0
    // default, 1 left, 2 right, 3 below, 4 above; positionOption 4 means
    // left and top are relative to the page (Access). status becomes 1 when
    // the name is refused.
    std::shared_ptr<vb::Object> CreateControl(const std::string& name, long ctrlType, long left, long top, long width,
                                              long height, const std::string& tabName, const std::string& pageCaption,
                                              const std::string& caption, long labelPosition, const std::string& prefix,
                                              long positionOption, long& status);
    std::shared_ptr<vb::Object> CreateAccessControl(const std::string& name, long ctrlType, long left, long top,
                                                    long width, long height, const std::string& tabName,
                                                    const std::string& pageCaption, const std::string& caption,
                                                    long labelPosition, const std::string& prefix, long positionOption,
                                                    long& status);

    // True when the UserForm component's designer (or the Access form) has a
    // control of that name (its own lookup, letter case ignored), or with
    // tabName, when that MultiPage (tab control) has a page of exactly that
    // name; otherwise Empty, never False (callers test its truth).
    vb::Variant ControlExist(const std::string& controlName, const std::shared_ptr<vb::Object>& formComponent,
                             const std::string& tabName);

    // The type's default size in the mode's units; 0 outside 1 to 11.
    long GetControlDefaultHeight(long ctrlType) const;
    long GetControlDefaultWidth(long ctrlType) const;
    // The extent the container's controls need (lowest bottom / rightmost
    // right edge) plus one grid step. The container is a UserForm designer,
    // a page or an Access form.
    long GetHeight(const std::shared_ptr<vb::Object>& container);
    long GetWidth(const std::shared_ptr<vb::Object>& container);
    // Grows the current UserForm until its inside holds its controls; never
    // shrinks it.
    void CorrectMSFormSize();
    // The same for the MultiPage around a page.
    void CorrectMSFormControlSize(const std::shared_ptr<vb::Object>& container);

    // ---- ours ----
    // The current form: the UserForm's component or the Access form; null
    // before Create.
    const std::shared_ptr<vb::Object>& currentForm() const { return m_form; }
    // The last control's geometry and the label room, as kept for the next.
    long lastLeft() const { return m_lastLeft; }
    long lastTop() const { return m_lastTop; }
    long lastWidth() const { return m_lastWidth; }
    long lastHeight() const { return m_lastHeight; }
    long labelRoom() const { return m_labelRoom; }

private:
    void GridSettingsRead();
    bool accessMode() const;
    long extent(const std::shared_ptr<vb::Object>& container, bool vertical);

    bool m_alignToGrid = false;
    long m_gridWidth = 0;
    long m_gridHeight = 0;
    std::shared_ptr<vb::Object> m_form;
    long m_lastLeft = 0;
    long m_lastTop = 0;
    long m_lastWidth = 0;
    long m_lastHeight = 0;
    long m_labelRoom = 0;
};

}  // namespace quorvix
