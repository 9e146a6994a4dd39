#include "src/controls/frmControlBuilder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/office/Application.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/vbide/Window.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/basGlobal_text.h"
#include "src/base/clsHtmlHelp.h"
#include "src/base/clsHtmlHelpForForm.h"
#include "src/controls/clsFormBuilderVBA.h"
#include "src/editor/basGlobal_checks.h"
#include "src/model/basGlobal_literal.h"

namespace quorvix {

namespace {

using basGlobal::notNothing;
using ObjectPtr = std::shared_ptr<vb::Object>;
using namespace controlbuilder;

constexpr int kTopLeft = 4, kBelow = 2;
// VB's "Overflow", which Val raises for a number past a Double's range.
constexpr long kBoxValueOverflow = 6;

// A position box's value as Val reads it; none for a number past a Double's
// range ("1E+400"), which the box keeps as typed until OK refuses it.
std::optional<double> boxValue(const std::string& text) {
    try {
        return vb::Val(text);
    } catch (const vb::Error& e) {
        if (e.Number() != kBoxValueOverflow) throw;
        return std::nullopt;
    }
}

// The caption box: enabled always, never, or as the attached-label box is ticked.
enum class CaptionBox { Yes, No, AsCheck };

struct TypeRow {
    const char* text;
    const char* prefix;
    bool labelEditor;  // the attached-label box ticked and enabled (else cleared and disabled)
    bool labelAccess;
    CaptionBox captionEditor;
    CaptionBox captionAccess;
};

// By type code 1 to 11.
constexpr std::array<TypeRow, 11> kTypes = {{
    {"CheckBox", "chk", false, true, CaptionBox::Yes, CaptionBox::AsCheck},
    {"CommandButton", "cmd", false, false, CaptionBox::Yes, CaptionBox::Yes},
    {"ComboBox", "cbo", true, true, CaptionBox::AsCheck, CaptionBox::AsCheck},
    {"ListBox", "lst", true, true, CaptionBox::AsCheck, CaptionBox::AsCheck},
    {"Frame", "fra", false, true, CaptionBox::Yes, CaptionBox::AsCheck},
    {"Image", "img", false, false, CaptionBox::AsCheck, CaptionBox::AsCheck},
    {"Label", "lbl", false, false, CaptionBox::Yes, CaptionBox::Yes},
    {"MultiPage", "tab", false, false, CaptionBox::No, CaptionBox::No},
    {"Page", "pg", false, false, CaptionBox::Yes, CaptionBox::Yes},
    {"TextBox", "txt", true, true, CaptionBox::AsCheck, CaptionBox::AsCheck},
    {"OptionButton", "opt", false, true, CaptionBox::Yes, CaptionBox::AsCheck},
}};

const TypeRow* rowOf(long type) {
    return type >= 1 && type <= 11 ? &kTypes[static_cast<std::size_t>(type - 1)] : nullptr;
}

// ---- the designer's objects, UserForm or Access, by what they are --------------------------

std::shared_ptr<vbide::Control> formControl(const ObjectPtr& o) {
    return std::dynamic_pointer_cast<vbide::Control>(o);
}
std::shared_ptr<office::AccessControl> accessControl(const ObjectPtr& o) {
    return std::dynamic_pointer_cast<office::AccessControl>(o);
}

std::string nameOf(const ObjectPtr& o) {
    if (auto c = formControl(o)) return c->Name();
    if (auto c = accessControl(o)) return c->Name();
    if (auto p = std::dynamic_pointer_cast<vbide::Page>(o)) return p->Name();
    if (auto f = std::dynamic_pointer_cast<vbide::VBComponent>(o)) return f->Name();
    if (auto f = std::dynamic_pointer_cast<office::AccessDocument>(o)) return f->Name();
    throw vb::Error(o ? 438 : 91);
}

struct Geometry {
    double left, top, width, height;
};

Geometry geometryOf(const ObjectPtr& o) {
    if (auto c = formControl(o)) return {c->Left(), c->Top(), c->Width(), c->Height()};
    if (auto c = accessControl(o))
        return {static_cast<double>(c->Left()), static_cast<double>(c->Top()), static_cast<double>(c->Width()),
                static_cast<double>(c->Height())};
    throw vb::Error(o ? 438 : 91);
}

bool inSelection(const ObjectPtr& o) {
    if (auto c = formControl(o)) return c->InSelection();
    if (auto c = accessControl(o)) return c->InSelection();
    throw vb::Error(o ? 438 : 91);
}

void inSelection(const ObjectPtr& o, bool selected) {
    if (auto c = formControl(o)) return c->InSelection(selected);
    if (auto c = accessControl(o)) return c->InSelection(selected);
    throw vb::Error(o ? 438 : 91);
}

// The target's controls: the UserForm designer's (every control on it) or
// the Access form's.
std::vector<ObjectPtr> controlsOf(const ObjectPtr& target) {
    std::vector<ObjectPtr> out;
    if (auto component = std::dynamic_pointer_cast<vbide::VBComponent>(target)) {
        for (const auto& c : *notNothing(component->Designer())->Controls()) out.push_back(c);
    } else if (auto form = std::dynamic_pointer_cast<office::AccessDocument>(target)) {
        for (const auto& c : *form->Controls()) out.push_back(c);
    } else {
        throw vb::Error(target ? 438 : 91);
    }
    return out;
}

struct PageText {
    std::string name, caption;
};

std::vector<PageText> pagesOf(const ObjectPtr& tab) {
    std::vector<PageText> out;
    if (auto multiPage = formControl(tab)) {
        for (const auto& p : *multiPage->Pages()) out.push_back({p->Name(), p->Caption()});
    } else if (auto tabControl = accessControl(tab)) {
        for (const auto& p : *tabControl->Pages()) out.push_back({p->Name(), p->Caption()});
    } else {
        throw vb::Error(tab ? 438 : 91);
    }
    return out;
}

// Controls(tabName).Pages(index).Controls of the target.
std::vector<ObjectPtr> pageControlsOf(const ObjectPtr& target, const std::string& tabName, long index) {
    std::vector<ObjectPtr> out;
    if (auto component = std::dynamic_pointer_cast<vbide::VBComponent>(target)) {
        auto page = notNothing(component->Designer())->Controls()->Item(tabName)->Pages()->Item(index);
        for (const auto& c : *page->Controls()) out.push_back(c);
    } else if (auto form = std::dynamic_pointer_cast<office::AccessDocument>(target)) {
        auto page = form->Controls()->Item(tabName)->Pages()->Item(index);
        for (const auto& c : *page->Controls()) out.push_back(c);
    } else {
        throw vb::Error(target ? 438 : 91);
    }
    return out;
}

// A number as a text box shows it (VB's CStr of a Double: "65", "12.75").
std::string numberText(double value) {
    return vb::CStr(vb::Variant(value));
}

// Moving the focus is a courtesy: a dialog not shown yet cannot take it.
void focusTo(ui::Control& control) {
    vb::trapSilent([&] { control.SetFocus(); });
}

void errorBox(const std::string& text) {
    vb::MsgBox(text, vb::vbCritical, "Error");
}

// 16 x 16 icons of our own: a frame with a mark that differs by type.
vb::PicturePtr typeIcon(int type) {
    constexpr int kSize = 16;
    constexpr uint32_t kBack = 0xFFC0C0C0, kInk = 0xFF000080, kWhite = 0xFFFFFFFF;
    std::vector<uint32_t> pixels(kSize * kSize, kBack);
    auto at = [&](int x, int y) -> uint32_t& { return pixels[static_cast<std::size_t>(y * kSize + x)]; };
    for (int i = 1; i < kSize - 1; ++i) at(i, 1) = at(i, kSize - 2) = at(1, i) = at(kSize - 2, i) = kInk;
    for (int y = 2; y < kSize - 2; ++y)
        for (int x = 2; x < kSize - 2; ++x) at(x, y) = kWhite;
    // The type number in bars, so that no two icons are alike.
    for (int bar = 0; bar < type; ++bar) at(3 + bar, 7) = at(3 + bar, 8) = kInk;
    return std::make_shared<vb::StdPicture>(vb::vbPicTypeBitmap, kSize, kSize, std::move(pixels));
}

}  // namespace

void frmControlBuilder::designImages(ui::ImageList& list) {
    list.ImageWidth(16);
    list.ImageHeight(16);
    for (int type = 1; type <= 11; ++type) list.ListImages().Add({}, {}, typeIcon(type));
}

std::string frmControlBuilder::CtrlTypePrefix(long type) {
    const auto* row = rowOf(type);
    return row ? row->prefix : "";
}

frmControlBuilder::frmControlBuilder() : ui::Form("frmControlBuilder") {
    designForm([this] {
        Caption("Control Builder");
        HelpContextID(basHTMLHelp::HelpContextOf("frmControlBuilder"));
        BorderStyle(ui::vbFixedDialog);
        Width(7920);
        Height(6120);
    });
    RegisterSub("cboForm_Click", [this] { cboForm_Click(); });
    RegisterSub("FillFormList", [this] { FillFormList(); });
    RegisterMember(
        "FormActivate", vb::VbMethod, [this](std::vector<vb::Variant>&) { return vb::Variant(FormActivate()); }, 0, 0);
    RegisterMember(
        "AccessFormActivate", vb::VbMethod,
        [this](std::vector<vb::Variant>&) { return vb::Variant(AccessFormActivate()); }, 0, 0);

    Load.connect([this] { Form_Load(); });
    Unload.connect([this](int&) { Form_Unload(); });
    lvwCtrlTypes.ItemClick.connect([this](ui::ListItem& item) { lvwCtrlTypes_ItemClick(item); });
    chkAttachedLabel.Click.connect([this] { chkAttachedLabel_Click(); });
    chkOnTab.Click.connect([this] { chkOnTab_Click(); });
    txtName.GotFocus.connect([this] { txtName_GotFocus(); });
    txtName.Change.connect([this] { txtName_Change(); });
    txtName.LostFocus.connect([this] { txtName_LostFocus(); });
    cboForm.Click.connect([this] { cboForm_Click(); });
    cboForm.LostFocus.connect([this] { cboForm_LostFocus(); });
    cboTab.Click.connect([this] { cboTab_Click(); });
    cboPage.Click.connect([this] { cboPage_Click(); });
    cboPage.Change.connect([this] { cboPage_Change(); });
    cboLastCtrlName.Click.connect([this] { cboLastCtrlName_Click(); });
    cboPosition.Click.connect([this] { cboPosition_Click(); });
    cboALPosition.Click.connect([this] { cboALPosition_Click(); });
    txtPS.on(&ui::TextBox::GotFocus, [this](int index) { txtPS_GotFocus(index); });
    txtPS.on(&ui::TextBox::Validate, [this](int index, bool& cancel) { txtPS_Validate(index, cancel); });
    cmdOK.Click.connect([this] { cmdOK_Click(); });
    cmdAdd.Click.connect([this] { cmdAdd_Click(); });
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });
}

frmControlBuilder::~frmControlBuilder() = default;

std::string frmControlBuilder::tabTypeWord() const {
    return accessMode() ? "TabControl" : "MultiPage";
}

bool frmControlBuilder::isTabControl(const ObjectPtr& control) const {
    return vb::InStr(1, control->TypeName(), tabTypeWord(), vb::vbTextCompare) > 0;
}

// ---- loading and closing -------------------------------------------------------------------

void frmControlBuilder::Form_Load() {
    vb::trapReport("frmControlBuilder.Form_Load", basErrHandler::reporter(), [&] {
        HelpLink = std::make_shared<clsHtmlHelpForForm>();
        HelpLink->init(*this, &cmdHelp, "");
        FormBuilder = std::make_shared<clsFormBuilderVBA>();
        HostMode = basGlobal::globals().gHostName == "Access" ? 200 : 3;
        CtrlType = 0;
        FillFormList();
        FillCtrlTypes();
        auto& textBox = lvwCtrlTypes.ListItems().Item(static_cast<int>(kTextBox));
        lvwCtrlTypes.SelectedItem(&textBox);
        lvwCtrlTypes_ItemClick(textBox);
        Init();
        if (cboForm.Text().empty()) cboForm.Text("NewForm");
    });
}

void frmControlBuilder::Form_Unload() {
    // A form the dialog opened hidden in design view is closed, and saved.
    if (accessMode() && TargetForm) {
        vb::trapSilent([&] {
            auto form = std::dynamic_pointer_cast<office::AccessDocument>(TargetForm);
            if (!form) return;
            auto access = accessApp();
            auto entry = access->CurrentProject()->AllForms()->Item(form->Name());
            if (entry->IsLoaded() && !form->Visible()) access->DoCmd()->Close(2, form->Name(), office::ac::acSaveYes);
        });
    }
    FormBuilder.reset();
}

void frmControlBuilder::FillCtrlTypes() {
    lvwCtrlTypes.ListItems().Clear();
    for (int type = 1; type <= 11; ++type)
        lvwCtrlTypes.ListItems().Add({}, {}, kTypes[static_cast<std::size_t>(type - 1)].text, type, type);
}

void frmControlBuilder::Init() {
    vb::trapReport("frmControlBuilder.Init", basErrHandler::reporter(), [&] {
        FillTabList();
        FillLastCtrlList();
        GetActiveCtrl();
        PositionDefaultSet();
        cboALPosition.ListIndex(0);
        txtName.Text("");
        txtALCaption.Text("");
    });
}

void frmControlBuilder::FrameEnable(ui::Frame& frame, bool enabled) {
    for (auto& control : Controls()) {
        vb::trapSilent([&] {
            if (control.Container() == &frame) control.Enabled(enabled);
        });
    }
}

// ---- the choices -------------------------------------------------------------------------

void frmControlBuilder::lvwCtrlTypes_ItemClick(ui::ListItem& item) {
    vb::trapReport("frmControlBuilder.lvwCtrlTypes_ItemClick", basErrHandler::reporter(), [&] {
        CtrlType = item.Index();
        if (CtrlType == kPage) {
            chkOnTab.Value(ui::vbChecked);
            chkOnTab.Enabled(false);
            cboPage.Enabled(false);
        } else if (CtrlType == kMultiPage) {
            chkOnTab.Value(ui::vbUnchecked);
            chkOnTab.Enabled(false);
        } else {
            chkOnTab.Enabled(true);
            chkOnTab.Value(ui::vbUnchecked);
            cboPage.Enabled(chkOnTab.Value() == ui::vbChecked);
        }
        lblPage.Enabled(cboPage.Enabled());

        fraPosition.Enabled(CtrlType != kPage);
        FrameEnable(fraPosition, fraPosition.Enabled());
        PositionDefaultSet();

        const auto* row = rowOf(CtrlType);
        const bool label = row && (accessMode() ? row->labelAccess : row->labelEditor);
        chkAttachedLabel.Value(label ? ui::vbChecked : ui::vbUnchecked);
        chkAttachedLabel.Enabled(label);
        txtPrefix.Text(CtrlTypePrefix(CtrlType));
        if (TargetForm) {
            txtPS(3).Text(numberText(static_cast<double>(FormBuilder->GetControlDefaultHeight(CtrlType))));
            txtPS(2).Text(numberText(static_cast<double>(FormBuilder->GetControlDefaultWidth(CtrlType))));
        }
        chkAttachedLabel_Click();
    });
}

void frmControlBuilder::chkAttachedLabel_Click() {
    const bool checked = chkAttachedLabel.Value() == ui::vbChecked;
    cboALPosition.Enabled(checked);
    const auto* row = rowOf(CtrlType);
    const CaptionBox rule = row ? (accessMode() ? row->captionAccess : row->captionEditor) : CaptionBox::No;
    txtALCaption.Enabled(rule == CaptionBox::Yes || (rule == CaptionBox::AsCheck && checked));
    if (accessMode() && CtrlType == kFrame) {
        // An option group's label sits on its border: no place to choose.
        cboALPosition.Enabled(false);
        cboALPosition.ListIndex(0);
    }
    if (!checked)
        txtALCaption.Text("");
    else if (txtALCaption.Text().empty())
        txtALCaption.Text(txtName.Text());
    lblALPosition.Enabled(cboALPosition.Enabled());
    lblALCaption.Enabled(txtALCaption.Enabled());
    CalculateControlPosition(false);
}

void frmControlBuilder::chkOnTab_Click() {
    if (CtrlType == kPage && chkOnTab.Value() != ui::vbChecked) chkOnTab.Value(ui::vbChecked);
    if (CtrlType == kMultiPage && chkOnTab.Value() != ui::vbUnchecked) chkOnTab.Value(ui::vbUnchecked);
    const bool onTab = chkOnTab.Value() == ui::vbChecked;
    cboTab.Enabled(onTab);
    lblTab.Enabled(onTab);
    cboPage.Enabled(onTab && CtrlType != kPage);
    lblPage.Enabled(cboPage.Enabled());
    FillLastCtrlList();
}

void frmControlBuilder::txtName_GotFocus() {
    CaptionWasEmpty = txtALCaption.Text().empty();
}

void frmControlBuilder::txtName_Change() {
    if (txtALCaption.Enabled() && CaptionWasEmpty) txtALCaption.Text(txtName.Text());
}

void frmControlBuilder::txtName_LostFocus() {
    if (txtALCaption.Enabled() && txtALCaption.Text().empty()) txtALCaption.Text(txtName.Text());
}

void frmControlBuilder::cboForm_Click() {
    vb::trapReport("frmControlBuilder.cboForm_Click", basErrHandler::reporter(), [&] {
        if (!GetActiveForm()) return;
        Init();
        vb::trapSilent([&] { SetFocus(); });
    });
}

void frmControlBuilder::cboForm_LostFocus() {
    vb::trapReport("frmControlBuilder.cboForm_LostFocus", basErrHandler::reporter(), [&] {
        if (TargetForm && vb::StrComp(cboForm.Text(), nameOf(TargetForm), vb::vbTextCompare) == 0) return;
        if (GetActiveForm()) Init();
    });
}

void frmControlBuilder::cboTab_Click() {
    FillPageList();
}

void frmControlBuilder::cboPage_Click() {
    FillLastCtrlList();
}

void frmControlBuilder::cboPage_Change() {
    // The typed text picks the entry it names exactly (the last such).
    int match = -1;
    for (int i = 0; i < cboPage.ListCount(); ++i)
        if (cboPage.List(i) == cboPage.Text()) match = i;
    if (match >= 0) cboPage.ListIndex(match);
}

void frmControlBuilder::cboLastCtrlName_Click() {
    GetActiveCtrl();
    CalculateControlPosition(false);
}

void frmControlBuilder::cboPosition_Click() {
    CalculateControlPosition(false);
}

void frmControlBuilder::cboALPosition_Click() {
    CalculateControlPosition(false);
}

void frmControlBuilder::cmdCancel_Click() {
    ui::Unload(*this);
}

// ---- the checks ----------------------------------------------------------------------------

bool frmControlBuilder::FormNameCheck() {
    if (!vb::Trim(cboForm.Text()).empty()) return true;
    errorBox("Give form name.");
    return false;
}

// The form's text, as its designer keeps it and the form file holds it, is
// Windows-1252: a name, caption or page text with a character that code page
// lacks would keep the form from being saved or exported.
bool frmControlBuilder::TextsWritable() {
    std::vector<std::pair<ui::Control*, std::string>> boxes = {
        {&cboForm, cboForm.Text()}, {&txtPrefix, txtPrefix.Text()}, {&txtName, txtName.Text()}};
    if (txtALCaption.Enabled()) boxes.emplace_back(&txtALCaption, txtALCaption.Text());
    if (chkOnTab.Value() == ui::vbChecked) {
        boxes.emplace_back(&cboTab, cboTab.Text());
        if (cboPage.Enabled()) boxes.emplace_back(&cboPage, cboPage.Text());
    }
    for (const auto& [box, text] : boxes) {
        const std::string why = basGlobal::UnwritableCharacterRefusal(text);
        if (why.empty()) continue;
        errorBox("\"" + text + "\": " + why + vb::vbCrLf +
                 "A form keeps its names and captions in that code page too. Nothing was added.");
        focusTo(*box);
        return false;
    }
    return true;
}

bool frmControlBuilder::NameValidate() {
    const std::string name = vb::Trim(txtName.Text());
    if (name.empty()) {
        errorBox("Give control name.");
        focusTo(txtName);
        return false;
    }
    const std::string fullName = txtPrefix.Text() + name;
    if (CtrlType != kPage) {
        if (vb::CBool(FormBuilder->ControlExist(fullName, TargetForm, ""))) {
            errorBox("Control " + fullName + " already exist");
            focusTo(txtName);
            return false;
        }
    } else if (vb::CBool(FormBuilder->ControlExist(fullName, TargetForm, cboTab.Text()))) {
        errorBox("Page " + fullName + " already exist");
        return false;
    }
    return true;
}

bool frmControlBuilder::TabPageNameCheck() {
    if (vb::Trim(cboTab.Text()).empty()) {
        errorBox("Give Tab Control name.");
        return false;
    }
    if (!cboPage.Enabled()) return true;
    if (basGlobal::CharsRemove(cboPage.Text(), kPageNameStrip).empty()) {
        errorBox("Give Page name.");
        return false;
    }
    return true;
}

// A page goes on a tab control: a name of another kind of control would make
// the builder add nothing at all.
bool frmControlBuilder::PageTabCheck(const std::string& tabName) {
    if (CtrlType != kPage || !TargetForm) return true;
    std::vector<ObjectPtr> controls;
    vb::trapSilent([&] { controls = controlsOf(TargetForm); });
    for (const auto& control : controls) {
        if (!vb::textEquals(nameOf(control), tabName)) continue;
        if (isTabControl(control)) return true;
        errorBox("A page goes on a " + tabTypeWord() + ", and " + nameOf(control) + " is none. Choose a " +
                 tabTypeWord() + ", or type a new name to make one.");
        focusTo(cboTab);
        return false;
    }
    return true;
}

// The four boxes as whole numbers (halves to even), each checked as a number
// typed for a Long is anywhere in the add-in: a box left with no number in it
// (Enter pressed in it, so that it never checked itself) or with one too large
// stops the command before anything is made.
bool frmControlBuilder::PositionsCheck(std::array<long, 4>& box) {
    static const char* const names[] = {"Left", "Top", "Width", "Height"};
    for (int i = 0; i < 4; ++i) {
        const std::string text = vb::Trim(txtPS(i).Text());
        if (!basGlobal::ValueFitsType(text, "Long", nullptr, nullptr)) {
            errorBox(std::string("The ") + names[i] + " box must hold a number from -2147483648 to 2147483647.");
            focusTo(txtPS(i));
            return false;
        }
        box[static_cast<std::size_t>(i)] = vb::CLng(vb::Variant(text));
    }
    return true;
}

// ---- creating ------------------------------------------------------------------------------

void frmControlBuilder::cmdOK_Click() {
    CreateRun(false);
}

void frmControlBuilder::cmdAdd_Click() {
    CreateRun(true);
}

void frmControlBuilder::CreateRun(bool andNew) {
    const std::string keptForm = andNew ? vb::Trim(cboForm.Text()) : std::string();
    vb::trapReport(
        andNew ? "frmControlBuilder.cmdAdd_Click" : "frmControlBuilder.cmdOK_Click", basErrHandler::reporter(), [&] {
            if (!FormNameCheck()) return;
            if (!TextsWritable()) return;
            if (!NameValidate()) return;
            std::string tabName, pageText;
            if (chkOnTab.Value() == ui::vbChecked) {
                if (!TabPageNameCheck()) return;
                tabName = andNew ? vb::Trim(cboTab.Text()) : cboTab.Text();
                pageText = cboPage.Text();
            }
            if (!PageTabCheck(tabName)) return;
            const std::string caption = txtALCaption.Enabled() ? txtALCaption.Text() : std::string();
            // A page has no place of its own on its tab control: its boxes
            // are not used.
            std::array<long, 4> box{};
            if (CtrlType != kPage && !PositionsCheck(box)) return;

            const std::string formName = vb::Trim(cboForm.Text());
            long status = 0;
            TargetForm = FormBuilder->Create(formName, formName, status);
            if (status == 1) {
                focusTo(cboForm);
                return;
            }
            if (andNew && TargetForm) {
                const std::string madeName = nameOf(TargetForm);
                if (vb::Trim(cboForm.Text()) != madeName) cboForm.Text(madeName);
            }
            // The name once more, on the form the control goes on: the one
            // the builder took may not be the one the dialog found (in Access
            // the builder works on the database's forms while the dialog, in
            // editor mode until the add-in has learnt its host, looked for a
            // UserForm), and Access refuses a taken name without a word.
            if (!NameValidate()) return;
            RefCtrl = FormBuilder->CreateControl(vb::Trim(txtName.Text()), CtrlType, box[0], box[1], box[2], box[3],
                                                 tabName, pageText, caption, cboALPosition.ListIndex(),
                                                 vb::Trim(txtPrefix.Text()), cboPosition.ListIndex(), status);
            if (!RefCtrl) {
                if (status == 1)
                    focusTo(txtName);
                else if (CtrlType == kPage)
                    errorBox("The page " + vb::Trim(txtPrefix.Text()) + vb::Trim(txtName.Text()) +
                             " could not be added to " + tabName + ".");
                return;
            }
            if (!andNew) {
                ClearSelection();
                if (CtrlType != kPage) inSelection(RefCtrl, true);
                FormActivate();
                ui::Unload(*this);
                return;
            }
            LastCtrlName = nameOf(RefCtrl);
            if (CtrlType != kPage) inSelection(RefCtrl, true);
            Init();
            focusTo(txtName);
        });
    if (andNew && isLoaded()) {
        FillFormList();
        cboForm.Text(keptForm);
    }
}

// ---- the target form and the designer lists ---------------------------------------------------

void frmControlBuilder::FillFormList() {
    vb::trapReport("frmControlBuilder.FillFormList", basErrHandler::reporter(), [&] {
        cboForm.Clear();
        const auto& g = basGlobal::globals();
        if (!accessMode()) {
            const auto& vbe = notNothing(g.gVBE);
            for (const auto& component : *notNothing(vbe->ActiveVBProject())->VBComponents())
                if (component->Type() == vbide::vbext_ct_VBForm || component->Type() == vbide::vbext_ct_MSForm)
                    cboForm.AddItem(component->Name());
            auto selected = vbe->SelectedVBComponent();
            if (selected && selected->Designer()) cboForm.Text(selected->Name());
        } else if (g.HostAccessApp) {
            auto access = accessApp();
            for (const auto& form : *access->CurrentProject()->AllForms()) cboForm.AddItem(form->Name());
            // No form is active: Access says so with 2475.
            try {
                auto active = access->Screen()->ActiveForm();
                if (active->CurrentView() == 0) cboForm.Text(active->Name());
            } catch (const vb::Error& e) {
                if (e.Number() != 2475) throw;
            }
        }
        GetActiveForm();
    });
}

bool frmControlBuilder::GetActiveForm() {
    bool found = false;
    vb::trapReport("frmControlBuilder.GetActiveForm", basErrHandler::reporter(), [&] {
        TargetForm = nullptr;
        found = accessMode() ? AccessFormActivate() : FormActivate();
    });
    return found;
}

bool frmControlBuilder::FormActivate() {
    bool found = false;
    vb::ResumeReporting step("frmControlBuilder.FormActivate", basErrHandler::reporter());
    vb::Ref<vbide::VBComponent> match;
    step(10, [&] {
        const std::string wanted = vb::Trim(cboForm.Text());
        for (const auto& component :
             *notNothing(notNothing(basGlobal::globals().gVBE)->ActiveVBProject())->VBComponents())
            if ((component->Type() == vbide::vbext_ct_VBForm || component->Type() == vbide::vbext_ct_MSForm) &&
                vb::StrComp(component->Name(), wanted, vb::vbTextCompare) == 0) {
                match = component;
                break;
            }
    });
    if (!match) return false;
    step(20, [&] { match->Activate(); });
    step(30, [&] { match->DesignerWindow()->Visible(true); });
    step(40, [&] { match->DesignerWindow()->SetFocus(); });
    vb::trapSilent([&] { SetFocus(); });
    TargetForm = match;
    found = true;
    return found;
}

bool frmControlBuilder::AccessFormActivate() {
    bool found = false;
    vb::trapReport("frmControlBuilder.AccessFormActivate", basErrHandler::reporter(), [&] {
        if (!basGlobal::globals().HostAccessApp) return;
        auto access = accessApp();
        std::shared_ptr<office::AccessObject> entry;
        for (const auto& form : *access->CurrentProject()->AllForms())
            if (vb::StrComp(form->Name(), cboForm.Text(), vb::vbTextCompare) == 0) {
                entry = form;
                break;
            }
        if (!entry) return;
        // Opened hidden in design view; one the user has open is taken as it is.
        if (!entry->IsLoaded()) access->DoCmd()->OpenForm(entry->Name(), office::ac::acDesign, office::ac::acHidden);
        vb::trapSilent([&] { SetFocus(); });
        TargetForm = access->Forms(entry->Name());
        found = true;
    });
    return found;
}

void frmControlBuilder::FillTabList() {
    vb::ResumeNext skip;
    const std::string kept = cboTab.Text();
    cboTab.Clear();
    if (TargetForm) {
        skip([&] {
            for (const auto& control : controlsOf(TargetForm))
                if (isTabControl(control)) cboTab.AddItem(nameOf(control));
        });
    }
    int match = -1;
    for (int i = 0; i < cboTab.ListCount(); ++i)
        if (vb::StrComp(cboTab.List(i), kept, vb::vbTextCompare) == 0) match = i;
    if (match >= 0) skip([&] { cboTab.ListIndex(match); });
    if (cboTab.ListCount() == 0 && cboTab.Text().empty())
        cboTab.Text("New" + tabTypeWord());
    else if (cboTab.ListCount() > 0 && cboTab.Text().empty())
        skip([&] { cboTab.ListIndex(0); });
    FillPageList();
}

void frmControlBuilder::FillPageList() {
    vb::trapReport("frmControlBuilder.FillPageList", basErrHandler::reporter(), [&] {
        const std::string kept = cboPage.Text();
        cboPage.Clear();
        if (TargetForm) {
            for (const auto& control : controlsOf(TargetForm)) {
                if (nameOf(control) != cboTab.Text() || !isTabControl(control)) continue;
                const auto pages = pagesOf(control);
                for (std::size_t i = 0; i < pages.size(); ++i) {
                    const std::string entry = pages[i].caption.empty() ? pages[i].name : pages[i].caption;
                    cboPage.AddItem(entry);
                    cboPage.ItemData(cboPage.NewIndex(), static_cast<long>(i));
                    if (vb::StrComp(entry, kept, vb::vbTextCompare) == 0) cboPage.Text(kept);
                }
            }
        }
        // Captions may repeat: the last entry of that text.
        int match = -1;
        for (int i = 0; i < cboPage.ListCount(); ++i)
            if (vb::StrComp(cboPage.List(i), kept, vb::vbTextCompare) == 0) match = i;
        if (match >= 0) cboPage.ListIndex(match);
        if (cboPage.ListCount() == 0 && cboPage.Text().empty())
            cboPage.Text("NewPage");
        else if (cboPage.ListCount() > 0 && cboPage.Text().empty())
            cboPage.ListIndex(0);
    });
}

void frmControlBuilder::FillLastCtrlList() {
    vb::ResumeNext skip;
    cboLastCtrlName.Clear();
    std::vector<ObjectPtr> listed;
    if (TargetForm) {
        skip([&] {
            listed = cboTab.Enabled() ? pageControlsOf(TargetForm, cboTab.Text(), cboPage.ListIndex())
                                      : controlsOf(TargetForm);
        });
        for (const auto& control : listed) skip([&] { cboLastCtrlName.AddItem(nameOf(control)); });
        if (cboLastCtrlName.ListCount() > 0) {
            if (!LastCtrlName.empty())
                for (int i = 0; i < cboLastCtrlName.ListCount(); ++i)
                    if (cboLastCtrlName.List(i) == LastCtrlName) skip([&] { cboLastCtrlName.ListIndex(i); });
            if (cboLastCtrlName.ListIndex() == -1 && !listed.empty()) {
                // The first control becomes the reference, selected in the designer.
                skip([&] { cboLastCtrlName.ListIndex(0); });
                skip([&] { inSelection(listed.front(), true); });
                RefCtrl = listed.front();
            }
        }
    }
    PositionDefaultSet();
}

void frmControlBuilder::GetActiveCtrl() {
    vb::trapReport("frmControlBuilder.GetActiveCtrl", basErrHandler::reporter(), [&] {
        RefCtrl = nullptr;
        if (!TargetForm) return;
        const std::string wanted = cboLastCtrlName.Text();
        for (const auto& control : controlsOf(TargetForm)) {
            if (!accessMode()) {
                // Only the reference stays selected in the designer.
                inSelection(control, false);
                if (nameOf(control) == wanted) {
                    inSelection(control, true);
                    RefCtrl = control;
                }
            } else if (nameOf(control) == wanted) {
                RefCtrl = control;
            }
        }
    });
}

void frmControlBuilder::ClearSelection() {
    vb::trapReport("frmControlBuilder.ClearSelection", basErrHandler::reporter(), [&] {
        for (const auto& control : controlsOf(TargetForm))
            if (inSelection(control)) inSelection(control, false);
    });
}

// ---- the position boxes --------------------------------------------------------------------

void frmControlBuilder::CalculateControlPosition(bool KeepEntries) {
    vb::trapReport("frmControlBuilder.CalculateControlPosition", basErrHandler::reporter(), [&] {
        const auto& builder = *notNothing(FormBuilder);
        const double gw = static_cast<double>(builder.GridWidth());
        const double gh = static_cast<double>(builder.GridHeight());
        const double dw = static_cast<double>(builder.GetControlDefaultWidth(CtrlType));
        const double dh = static_cast<double>(builder.GetControlDefaultHeight(CtrlType));
        const std::array<double, 4> defaults = {gw, gh, dw, dh};
        for (int i = 0; i < 4; ++i) {
            const std::string text = vb::Trim(txtPS(i).Text());
            if (!KeepEntries || text.empty() || boxValue(text) == 0.0)
                txtPS(i).Text(numberText(defaults[static_cast<std::size_t>(i)]));
        }
        const int option = cboPosition.ListIndex();
        if (TargetForm) {
            if (!RefCtrl) GetActiveCtrl();
            // A UserForm's page (the last one "OK && New" made) has no place
            // of its own: the boxes keep their defaults.
            if (RefCtrl && !std::dynamic_pointer_cast<vbide::Page>(RefCtrl)) {
                const auto ref = geometryOf(RefCtrl);
                switch (option) {
                    case 0:
                        if (const auto width = boxValue(txtPS(2).Text()))
                            txtPS(0).Text(numberText(ref.left - *width - gw));
                        txtPS(1).Text(numberText(ref.top));
                        break;
                    case 1:
                        txtPS(0).Text(numberText(ref.left + ref.width + gw));
                        txtPS(1).Text(numberText(ref.top));
                        break;
                    case 2:
                        txtPS(0).Text(numberText(ref.left));
                        txtPS(1).Text(numberText(ref.top + ref.height + gh));
                        break;
                    case 3:
                        // The type's default height, whatever the Height box holds.
                        txtPS(0).Text(numberText(ref.left));
                        txtPS(1).Text(numberText(ref.top - dh - gh));
                        break;
                    default:
                        break;
                }
            }
        }
        cboLastCtrlName.Enabled(option != kTopLeft);
        // At the top left corner the attached label needs room.
        if (option == kTopLeft && chkAttachedLabel.Value() == ui::vbChecked) {
            const double lw = static_cast<double>(builder.GetControlDefaultWidth(kLabel));
            const double lh = static_cast<double>(builder.GetControlDefaultHeight(kLabel));
            switch (cboALPosition.ListIndex()) {
                case 0:
                case 1:
                    if (accessMode() && (CtrlType == kCheckBox || CtrlType == kOptionButton)) break;
                    if (accessMode() && CtrlType == kFrame)
                        txtPS(1).Text(numberText(3 * gh));
                    else
                        txtPS(0).Text(numberText(snapped(2 * gw + lw, builder.GridWidth())));
                    break;
                case 4:
                    txtPS(1).Text(numberText(snapped(2 * gh + lh, builder.GridHeight())));
                    break;
                default:
                    break;
            }
        }
    });
}

void frmControlBuilder::PositionDefaultSet() {
    vb::trapReport("frmControlBuilder.PositionDefaultSet", basErrHandler::reporter(), [&] {
        int option = kBelow;
        if (!RefCtrl || cboLastCtrlName.ListCount() == 0) {
            option = kTopLeft;
            cboPosition.Enabled(false);
        } else {
            cboPosition.Enabled(fraPosition.Enabled());
        }
        // The choice works the boxes out, also when it is the one already made.
        if (cboPosition.ListIndex() == option)
            cboPosition_Click();
        else
            cboPosition.ListIndex(option);
    });
}

void frmControlBuilder::txtPS_GotFocus(int index) {
    txtPS(index).SelStart(0);
    txtPS(index).SelLength(255);
}

void frmControlBuilder::txtPS_Validate(int index, bool&) {
    auto& box = txtPS(index);
    const std::string text = vb::Trim(box.Text());
    // A number past what a Double holds has no value to write back.
    const auto read = boxValue(text);
    if (!read) return;
    const double value = *read;
    if (text.empty() || value < 0) {
        CalculateControlPosition(true);
    } else if (FormBuilder && FormBuilder->AlignToGrid() && index <= 1) {
        // Left and Top go to the grid. A step of 0, or a quotient past 16
        // bits, leaves the value as typed.
        const long step = index == 0 ? FormBuilder->GridWidth() : FormBuilder->GridHeight();
        if (step != 0) vb::trapSilent([&] { box.Text(numberText(snapped(value, step))); });
    }
    box.Text(numberText(vb::Val(box.Text())));
}

}  // namespace quorvix
