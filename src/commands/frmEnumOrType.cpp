#include "src/commands/frmEnumOrType.h"

#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/basGlobal_text.h"
#include "src/base/clsHtmlHelpForForm.h"
#include "src/commands/basQuorvan.h"
#include "src/commands/basQuorvan_enum.h"
#include "src/editor/basGlobal_decl.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_popup.h"
#include "src/editor/basGlobal_typelists.h"
#include "src/editor/frmList.h"
#include "src/model/basGlobal_parse.h"

namespace quorvix {

frmEnumOrType::frmEnumOrType() : ui::Form("frmEnumOrType") {
    designForm([this] {
        Caption("Enum Builder ");
        Width(5265);
        Height(4260);
        BorderStyle(ui::vbFixedDialog);
        KeyPreview(true);
    });
    Load.connect([this] { Form_Load(); });
    // Chosen from the list, not typed: a name half typed is no module, and
    // every keystroke would report it.
    cboModule.Click.connect([this] { cboModule_Click(); });
    txtItems.KeyPress.connect([this](int& keyAscii) { txtItems_KeyPress(keyAscii); });
    // Enter in the members box starts a new line: OK is not the default
    // button while the box has the focus.
    txtItems.GotFocus.connect([this] { cmdOK.Default(false); });
    txtItems.LostFocus.connect([this] { cmdOK.Default(true); });
    cmdOK.Click.connect([this] { cmdOK_Click(); });
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });
    RegisterMember(
        "init", vb::VbMethod,
        [this](std::vector<vb::Variant>& a) {
            init(vb::CLng(a[0]));
            return vb::Variant();
        },
        1, 1);
    RegisterSub("cboModule_Click", [this] { cboModule_Click(); });
}

frmEnumOrType::~frmEnumOrType() = default;

void frmEnumOrType::Form_Load() {
    // The name box's place as designed: a Type's dialog widens it over the
    // prefix, an Enum's gives it back.
    m_nameLeft = txtName.Left();
    m_nameWidth = txtName.Width();
    vb::trapSilent([&] {
        m_help = std::make_shared<clsHtmlHelpForForm>();
        m_help->init(*this, &cmdHelp, "");
    });
}

void frmEnumOrType::init(long kind) {
    m_kind = kind;
    m_isEnum = kind == basQuorvan::kItemEnum;
    txtPrefix.Visible(m_isEnum);
    lblPrefix.Visible(m_isEnum);
    basGlobal::qrnModulesList(&cboModule, 1, "", true, false);
    if (m_isEnum) {
        txtName.Move(m_nameLeft, txtName.Top(), m_nameWidth);
        Caption("New enum");
    } else {
        txtName.Move(txtItems.Left(), txtName.Top(), txtItems.Width());
        Caption("New User-Defined Data Type");
    }
    lblName.Move(txtName.Left(), lblName.Top(), txtName.Width());
    // Default first, then the module's rule: a Type in a class module must
    // end up Private, not on a Default that the rule has just disabled.
    optAccessibility(0).Value(true);
    cboModule_Click();
}

namespace {

// The component of the active project that the module box names (letter
// case ignored, as the editor names components), or nothing: "<New Module>"
// names none.
vb::Ref<vbide::VBComponent> enumTypeModuleOf(const std::string& name) {
    const auto& vbe = basGlobal::globals().gVBE;
    if (!vbe) throw vb::Error(91);
    for (const auto& component : *basGlobal::notNothing(vbe->ActiveVBProject())->VBComponents())
        if (component && vb::textEquals(component->Name(), name)) return component;
    return nullptr;
}

}  // namespace

void frmEnumOrType::accessibilityRule(const vbide::VBComponent& component) {
    const bool open = component.Type() == vbide::vbext_ct_StdModule || m_isEnum;
    optAccessibility(0).Enabled(open);
    optAccessibility(1).Enabled(open);
    if (!open) optAccessibility(2).Value(true);
}

void frmEnumOrType::cboModule_Click() {
    vb::trapReport("frmEnumOrType.cboModule_Click", basErrHandler::reporter(), [&] {
        // No module of that name: the options stay as they are; OK says why
        // nothing can be written there.
        if (const auto component = enumTypeModuleOf(cboModule.Text())) accessibilityRule(*component);
    });
}

void frmEnumOrType::txtItems_KeyPress(int& keyAscii) {
    if (keyAscii != ' ') return;
    const long caret = txtItems.SelStart();
    if (caret < 3) return;
    if (!vb::textEquals(vb::Mid(txtItems.Text(), caret - 2, 3), " As")) return;
    // The space is typed first; the list then comes up behind it.
    txtItems.SelText(" ");
    keyAscii = 0;
    ShowList();
}

void frmEnumOrType::ShowList() {
    auto& list = ui::defaultInstance<frmList>();
    vb::trapReport("frmEnumOrType.ShowList", basErrHandler::reporter(), [&] {
        // An enumeration's members can only be of a simple type's values;
        // a Type's members may be of any type.
        basGlobal::DataTypeList(list.lstList, false, "", m_isEnum, false, true);
        basGlobal::ShowPopUpForm(list, *this, txtItems);
        const std::string chosen = list.ReturnKeyCode == 13 ? list.ReturnValue : std::string();
        ui::Unload(list);
        if (!chosen.empty()) txtItems.SelText(chosen);
        txtItems.SetFocus();
    });
}

// The module the block goes into: the one the module box names, or one made
// for it as the other builders make theirs ("<New Module>" asks for a name, a
// name that is no module of the project is made after a question). Nothing
// when the user cancels or the editor would not take the name; the user has
// been told why.
std::shared_ptr<vbide::VBComponent> frmEnumOrType::targetModule() {
    std::string module = vb::Trim(cboModule.Text());
    if (const auto component = vb::textEquals(module, basGlobal::kNewModuleEntry) ? nullptr : enumTypeModuleOf(module))
        return component;
    if (module.empty()) {
        vb::MsgBox("Choose a module of the project to write into.", vb::vbExclamation | vb::vbOKOnly);
        cboModule.SetFocus();
        return nullptr;
    }
    if (vb::textEquals(module, basGlobal::kNewModuleEntry)) {
        module = vb::Trim(vb::InputBox("Name of Module", "Quorvan"));
        if (module.empty()) return nullptr;
    } else if (vb::MsgBox("Create module " + module + "?", vb::vbOKCancel | vb::vbQuestion) == vb::vbCancel) {
        return nullptr;
    }
    // The editor's rule for a module's name, checked before anything is
    // made: a refused name would leave the block in a module of the editor's
    // own naming.
    if (basGlobal::ComponentNameRefused(module)) {
        cboModule.SetFocus();
        return nullptr;
    }
    const std::string made = basGlobal::ModuleCreate(module, vbide::vbext_ct_StdModule, false);
    const auto component = made.empty() ? nullptr : enumTypeModuleOf(made);
    if (!component) return nullptr;
    // The block is written through the module's code window, which a new
    // module opens as the editor shows one the user inserts.
    (void)component->CodeModule()->CodePane();
    // The module is there now, whatever happens next: the box names it.
    cboModule.Text(component->Name());
    return component;
}

bool frmEnumOrType::typeMembersKept() {
    basGlobal::NameScope members;
    members.typeMembers = true;
    const auto lines = vb::Split(txtItems.Text(), "\r\n");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string member, rest;
        if (!basGlobal::BlockMemberSplit(lines[i], member, rest)) continue;
        const long answer = basGlobal::CheckNewNameIsOK(member, false, false, {}, members);
        if (answer == vb::vbCancel) {
            ui::Unload(*this);
            return false;
        }
        if (answer == vb::vbNo || answer == basQuorvan::kNameMissingResult) {
            basGlobal::TextBoxLineSelect(txtItems, static_cast<long>(i));
            return false;
        }
    }
    return true;
}

void frmEnumOrType::cmdOK_Click() {
    vb::trapReport("frmEnumOrType.cmdOk_Click", basErrHandler::reporter(), [&] {
        const std::string name = vb::Trim(txtName.Text());
        const std::string prefix = vb::Trim(txtPrefix.Text());
        // The block's name as it is written: what VBA refuses there is not
        // offered to be kept.
        const std::string blockName = basQuorvan::PrefixAdd(name, prefix);
        if (!name.empty()) {
            if (const std::string why = basGlobal::NameRefusal(blockName); !why.empty()) {
                vb::MsgBox("\"" + blockName + "\": " + why, vb::vbExclamation | vb::vbOKOnly);
                txtName.SetFocus();
                return;
            }
        }
        // The block's and (for an Enum) its members' names are names of the
        // module's level: checked against the module the block goes into.
        const std::string module = vb::Trim(cboModule.Text());
        const long answer = basQuorvan::NewNameIsOK(blockName, m_kind, module);
        if (answer == vb::vbCancel) {
            ui::Unload(*this);
            return;
        }
        if (answer == vb::vbNo || answer == basQuorvan::kNameMissingResult) {
            txtName.SetFocus();
            return;
        }
        long refusedLine = -1;
        if (const std::string why = basQuorvan::BlockItemsRefusal(
                txtItems.Text(), prefix, m_isEnum, refusedLine,
                basGlobal::EnumMemberScope(module, {}, basGlobal::ModuleDeclarationPlace(module)),
                basQuorvan::ModuleConstantKnown(module), basQuorvan::ModuleConstantValues(module));
            !why.empty()) {
            vb::MsgBox(why, vb::vbExclamation | vb::vbOKOnly);
            if (refusedLine >= 0) {
                basGlobal::TextBoxLineSelect(txtItems, refusedLine);
            } else {
                txtItems.SetFocus();
                txtItems.SelLength(0);
            }
            return;
        }
        // A Type's member named by a keyword VBA takes there ("Type As
        // Long", "Error As ErrorInfo") is asked about, as every builder asks.
        if (!m_isEnum && !typeMembersKept()) return;
        const auto component = targetModule();
        if (!component) return;
        // A module name typed rather than chosen is held to the rule here.
        accessibilityRule(*component);
        const std::string accessibility = optAccessibility(1).Value()   ? "Public"
                                          : optAccessibility(2).Value() ? "Private"
                                                                        : "";
        // The dialog stays open with what was typed when the block could not
        // be written (the write reported why).
        if (!basQuorvan::TypeEnumCodeInsert(name, m_isEnum, txtItems.Text(), component->Name(), prefix, accessibility))
            return;
        ui::Unload(*this);
    });
}

void frmEnumOrType::cmdCancel_Click() {
    ui::Unload(*this);
}

}  // namespace quorvix
