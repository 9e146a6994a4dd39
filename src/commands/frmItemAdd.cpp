/*
 * Collects one new member line, tests it in stages and hands it to basQuorvan to be written into
 * the chosen block. init has to run first: it empties the lists, sets the captions and sets
 * m_isEnum, on which the tests and the write in ItemAddPress depend. Both OK buttons run
 * ItemAddPress and differ only in whether the dialog closes after a successful write.
 */
#include "src/commands/frmItemAdd.h"

#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/clsHtmlHelpForForm.h"
#include "src/commands/basQuorvan.h"
#include "src/commands/basQuorvan_enum.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/clsComboExpand.h"

namespace quorvix {

frmItemAdd::frmItemAdd() : ui::Form("frmItemAdd") {
    designForm([this] {
        Caption("Add Const To Enum");
        Width(5040);
        Height(2700);
        BorderStyle(ui::vbFixedDialog);
    });
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](int&) { Form_Unload(); });
    // The helper exists only between Form_Load and Form_Unload, so the pointer is tested before
    // use.
    cboList.GotFocus.connect([this] {
        if (m_comboExpand) m_comboExpand->init(cboList);
    });
    cmdOK.Click.connect([this] { ItemAddPress(true); });
    cmdNext.Click.connect([this] { ItemAddPress(false); });
    cmdCancel.Click.connect([this] { ui::Unload(*this); });
    RegisterMember(
        "init", vb::VbMethod,
        [this](std::vector<vb::Variant>& a) {
            init(vb::CLng(a[0]));
            return vb::Variant();
        },
        1, 1);
}

frmItemAdd::~frmItemAdd() = default;

void frmItemAdd::Form_Load() {
    m_comboExpand = std::make_unique<clsComboExpand>();
    vb::trapSilent([&] {
        m_help = std::make_shared<clsHtmlHelpForForm>();
        m_help->init(*this, &cmdHelp, "");
    });
}

void frmItemAdd::Form_Unload() {
    m_comboExpand.reset();
}

void frmItemAdd::init(long kind) {
    basGlobal::FormListsClear(*this);
    // Any kind other than kItemEnum counts as a Type from here on; a kind that is neither leaves
    // the captions as they were.
    m_isEnum = kind == basQuorvan::kItemEnum;
    if (kind == basQuorvan::kItemEnum) {
        Caption("Add const to enum");
        lblList.Caption("&List of Enums");
        lblName.Caption("&Name of Const");
    } else if (kind == basQuorvan::kItemType) {
        Caption("Add Item to User-Defined Data Type");
        lblList.Caption("&List of Types");
        lblName.Caption("&Name of Item");
    }
}

// Nothing is written until the block choice, the member line and the name have passed, in that
// order.
void frmItemAdd::ItemAddPress(bool closeAfterwards) {
    vb::trapSilent([&] {
        if (cboList.Text().empty()) {
            vb::MsgBox("Choose Object Name.", vb::vbCritical | vb::vbOKOnly);
            cboList.SetFocus();
            return;
        }
        // The box holds the whole member as it is written ("Red = 1",
        // "Count As Long"): what VBA would refuse there is refused here,
        // with no offer to keep it.
        const std::string name = vb::Trim(txtName.Text());
        std::string memberName;
        // The constants of the module that holds the block go into the test of the line;
        // memberName comes back from it for the name check below.
        const std::string module = basQuorvan::BlockModuleGet(cboList.Text(), m_isEnum);
        if (const std::string why =
                basQuorvan::MemberLineRefusal(name, m_isEnum, memberName, basQuorvan::ModuleConstantKnown(module),
                                              basQuorvan::ModuleConstantValues(module));
            !why.empty()) {
            vb::MsgBox("\"" + name + "\": " + why, vb::vbExclamation | vb::vbOKOnly);
            txtName.SetFocus();
            return;
        }
        // An Enum's member may be a name in square brackets ("[_Last]"); a
        // Type's member may be a reserved word VBA takes there: asked about.
        basGlobal::NameScope members;
        members.typeMembers = !m_isEnum;
        members.enumMembers = m_isEnum;
        const long answer = basGlobal::CheckNewNameIsOK(memberName, false, false, {}, members);
        if (answer == vb::vbCancel) {
            ui::Unload(*this);
            return;
        }
        if (answer == vb::vbNo || answer == basQuorvan::kNameMissingResult) {
            txtName.SetFocus();
            return;
        }
        std::string item = name;
        // With "Red = 1" and the description "Stop" the item becomes Red = 1, one indent unit and
        // 'Stop, the apostrophe starting a VBA comment.
        if (!txtDescription.Text().empty()) item += basGlobal::IndentUnitGet() + "'" + txtDescription.Text();
        // A write that fails leaves both boxes filled and the dialog open.
        if (!basQuorvan::EnumItemAdd(cboList.Text(), item, m_isEnum)) return;
        txtName.Text("");
        txtDescription.Text("");
        // This step has a trap of its own so that a failed SetFocus does not skip the close that
        // follows.
        vb::trapSilent([&] { txtName.SetFocus(); });
        if (closeAfterwards) ui::Unload(*this);
    });
}

}  // namespace quorvix
