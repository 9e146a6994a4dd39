#include "src/commands/frmInputBox.h"

#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/clsHtmlHelp.h"
#include "src/base/clsHtmlHelpForForm.h"
#include "src/buildmodels/basGlobal_propcode.h"
#include "src/buildmodels/clsProperty.h"
#include "src/commands/basQuorvan.h"
#include "src/commands/basQuorvan_declare.h"
#include "src/commands/basQuorvan_enum.h"
#include "src/commands/basQuorvan_insert.h"
#include "src/editor/basGlobal_errcode.h"
#include "src/editor/basGlobal_prefix.h"
#include "src/model/basGlobal_literal.h"
#include "src/model/basGlobal_procs.h"
#include "src/model/clsConstant.h"
#include "src/model/clsScanModule.h"

namespace quorvix {

frmInputBox::frmInputBox() : ui::Form("frmInputBox") {
    designForm([this] {
        Caption("Constant");
        HelpContextID(basHTMLHelp::HelpContextOf("frmInputBox"));
        Width(4695);
        Height(kConstantHeight);
        BorderStyle(ui::vbFixedDialog);
    });
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    txtName.GotFocus.connect([this] { txtName_GotFocus(); });
    cmdOK.Click.connect([this] { cmdOK_Click(); });
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });
}

frmInputBox::~frmInputBox() = default;

void frmInputBox::init(long kind, std::string& name, const std::string& dataType, const std::string& value) {
    vb::ResumeNext skip;
    long scope = 0;
    std::string qualifier;
    skip([&] {
        txtValue.Text("");
        m_kind = kind;
        m_dataType = dataType;
    });
    skip([&] { qualifier = dataType.empty() ? std::string() : " (" + dataType + ")"; });
    // The layout is set from the design values, not moved from where it
    // stands: the shared instance may still be loaded from an earlier use.
    auto layout = [&](bool withValue) {
        lblValue.Visible(withValue);
        txtValue.Visible(withValue);
        Height(withValue ? kConstantHeight : kNameOnlyHeight);
        const double top = withValue ? kButtonsTop : kButtonsTop - kValueRowHeight;
        cmdOK.Top(top);
        cmdCancel.Top(top);
        cmdHelp.Top(top);
    };
    if (kind == basQuorvan::kItemVariable || kind == basQuorvan::kItemProperty) {
        skip([&] { Caption((kind == basQuorvan::kItemVariable ? "Variable" : "Property") + qualifier); });
        skip([&] { layout(false); });
        if (kind == basQuorvan::kItemVariable) {
            skip([&] {
                std::string procName;
                long bodyLine = 0, procKind = 0;
                bool onDeclaration = false;
                // Outside every procedure the variable is a module-level one.
                if (!basGlobal::CursorProcGet(true, procName, bodyLine, onDeclaration, procKind)) scope = 2;
            });
        }
    } else if (kind == basQuorvan::kItemConstant) {
        skip([&] { Caption("Constant" + qualifier); });
        skip([&] { layout(true); });
        scope = 1;
        skip([&] {
            if (value.empty()) return;
            if (dataType.empty() || basGlobal::ValueTypeCheck(value, dataType)) txtValue.Text(value);
        });
    }
    skip([&] {
        const bool prefixing = vb::CLng(basGlobal::globals().gSettings[46]) != 0;
        if (prefixing && kind != basQuorvan::kItemProperty)
            name = basGlobal::NameWithPrefix(name, dataType, nullptr, scope, kind == basQuorvan::kItemConstant);
    });
    skip([&] { txtName.Text(name); });
}

void frmInputBox::Form_Load() {
    vb::trapReport("frmInputBox.Form_Load", basErrHandler::reporter(), [&] {
        m_help = std::make_shared<clsHtmlHelpForForm>();
        m_help->init(*this, &cmdHelp, "");
    });
}

void frmInputBox::Form_Activate() {
    vb::trapSilent([&] { txtName.SetFocus(); });
}

void frmInputBox::txtName_GotFocus() {
    // The caret after the proposed name, nothing selected: the developer
    // usually adds to it.
    txtName.SelStart(static_cast<long>(vb::Len(txtName.Text())));
    txtName.SelLength(0);
}

void frmInputBox::cmdCancel_Click() {
    ui::Unload(*this);
}

// Why VBA would refuse a constant's value, the Constant Builder's check
// (basQuorvan::ConstantValueRefusalAt, with what the active module sees); ""
// when it takes it. No value is written as the type's empty one, and a
// member of the Enum block at the caret is enumMemberRefusal's.
std::string frmInputBox::constantValueRefusal(const std::string& name, const std::string& value,
                                              const std::string& dataType) {
    if (value.empty()) return {};
    std::string blockName;
    if (vb::textEquals(dataType, "Long") && basQuorvan::EnumOrTypeBlockFind(true, blockName) > 0) return {};
    clsScanModule scan;
    scan.init(std::string());
    // In a procedure the constant is the procedure's, and sees its constants
    // (the command's scan of the procedure at the caret).
    const ConstantList* procConsts = basQuorvan::quorvanState().mProcConsts.get();
    return basQuorvan::ConstantValueRefusalAt(name, value, dataType, basGlobal::activeModuleName(), procConsts,
                                              scan.ModuleConsts.get(), basQuorvan::quorvanState().mProcVars.get());
}

// Why VBA would refuse the constant as a member of the Enum block at the
// caret, where the dialog writes a Long constant (basQuorvan's
// declareTextOf); "" elsewhere and when it takes it.
std::string frmInputBox::enumMemberRefusal(const std::string& name, const std::string& value,
                                           const std::string& dataType, long kind) {
    if (kind != basQuorvan::kItemConstant || !vb::textEquals(dataType, "Long")) return {};
    std::string blockName;
    const long at = basQuorvan::EnumOrTypeBlockFind(true, blockName);
    const auto pane = basGlobal::activeCodePane();
    if (at <= 0 || !pane) return {};
    return basQuorvan::EnumMemberPlacedRefusal(pane->CodeModule()->lineVector(), at,
                                               value.empty() ? name : name + " = " + value, pane->CodeModule()->Name());
}

void frmInputBox::cmdOK_Click() {
    vb::trapReport("frmInputBox.cmdOK_Click", basErrHandler::reporter(), [&] {
        const std::string name = vb::Trim(txtName.Text());
        const std::string value = vb::Trim(txtValue.Text());
        const long kind = m_kind;
        const std::string dataType = m_dataType;
        if (const std::string why =
                kind == basQuorvan::kItemConstant ? constantValueRefusal(name, value, dataType) : std::string();
            !why.empty()) {
            vb::MsgBox(why, vb::vbExclamation | vb::vbOKOnly);
            txtValue.SetFocus();
            return;
        }
        // A member of the Enum block at the caret: the check of every door
        // that writes one.
        if (std::string why = enumMemberRefusal(name, value, dataType, kind); !why.empty()) {
            vb::MsgBox(why, vb::vbExclamation | vb::vbOKOnly);
            txtValue.SetFocus();
            return;
        }
        // A value (or name) that makes the line longer than VBA takes stays
        // in the dialog to be shortened.
        if (!basQuorvan::VarConstCodeFits(name, dataType, kind, value)) {
            (kind == basQuorvan::kItemConstant ? txtValue : txtName).SetFocus();
            return;
        }
        const long answer = basQuorvan::NewNameIsOK(name, kind, "", dataType);
        if (answer == vb::vbNo || answer == basQuorvan::kNameMissingResult) {
            txtName.SetFocus();
            return;
        }
        if (answer == vb::vbCancel) {
            ui::Unload(*this);
            return;
        }
        // A property named as the procedure the error handlers call would be
        // called by them; its member variable that the module declares
        // already serves when it is a variable of the property's type, as
        // anything else it would be declared a second time.
        if (kind == basQuorvan::kItemProperty) {
            clsProperty property;
            property.Name(name);
            property.datatype(dataType);
            const std::string module = basGlobal::activeModuleName();
            if (basGlobal::ErrorHandleNameRefused(name, module) || basGlobal::PropMemberRefused(property, module)) {
                txtName.SetFocus();
                return;
            }
        }
        ui::Unload(*this);
        // Written once the dialog has gone, into the code pane it was opened on.
        basQuorvan::VarConstCodeInsert(name, dataType, kind, value);
    });
}

}  // namespace quorvix
