#include "src/controls/clsFormBuilderVBA.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/core/ScopeGuard.h"
#include "platform/office/Application.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/basGlobal_text.h"
#include "src/base/basRegistry.h"

namespace quorvix {

std::shared_ptr<office::Application> controlbuilder::accessApp() {
    auto app =
        std::dynamic_pointer_cast<office::Application>(basGlobal::notNothing(basGlobal::globals().HostAccessApp));
    if (!app) throw vb::Error(438);
    return app;
}

double controlbuilder::snapped(double value, long step) {
    return static_cast<double>(vb::CInt(vb::Variant(value / static_cast<double>(step)))) * static_cast<double>(step);
}

namespace {

using basGlobal::notNothing;
using namespace controlbuilder;

// The page of a MultiPage or tab control with that caption. A page that
// already has the name wanted for a new one makes that name longer, and the
// walk starts again.
template <class Pages, class Page>
void pageFind(const Pages& pages, const std::string& caption, std::string& name, Page& page) {
    for (long i = 0; i < pages->Count(); ++i) {
        auto candidate = pages->Item(i);
        if (candidate->Caption() == caption) {
            page = candidate;
            return;
        }
        if (candidate->Name() == name) {
            name += "1";
            i = -1;
        }
    }
}

// Access names a refused control name 2123 when it breaks the naming rules
// and 2104 when another control of the form has it. Either way the control
// would stay on the form under the name Access made up, so both are refusals.
constexpr long kAccessIllegalName = 2123;
constexpr long kAccessNameTaken = 2104;

// The system colour of button faces, VB's &H8000000F: a negative Long.
constexpr long kButtonFace = static_cast<long>(static_cast<int32_t>(0x8000000Fu));

struct DefaultSize {
    long formHeight, formWidth, accessHeight, accessWidth;
};
// By type code 1 to 11: UserForm points, Access twips.
constexpr std::array<DefaultSize, 11> kDefaultSizes = {{
    {18, 108, 240, 260},     // CheckBox
    {18, 47, 283, 1701},     // CommandButton
    {18, 47, 240, 1701},     // ComboBox
    {90, 90, 1417, 1701},    // ListBox
    {90, 90, 1701, 1701},    // Frame
    {54, 54, 1701, 1701},    // Image
    {18, 47, 240, 1701},     // Label
    {126, 126, 3402, 5115},  // MultiPage / tab control
    {126, 126, 3402, 5115},  // Page
    {18, 47, 240, 1701},     // TextBox
    {18, 108, 240, 260},     // OptionButton
}};

// The designer's class names by type (9, a page, is made through Pages).
std::string classIdOf(long type) {
    switch (type) {
        case 1:
            return "Forms.CheckBox.1";
        case 2:
            return "Forms.CommandButton.1";
        case 3:
            return "Forms.ComboBox.1";
        case 4:
            return "Forms.ListBox.1";
        case 5:
            return "Forms.Frame.1";
        case 6:
            return "Forms.Image.1";
        case 7:
            return "Forms.Label.1";
        case 8:
            return "Forms.MultiPage.1";
        case 10:
            return "Forms.TextBox.1";
        case 11:
            return "Forms.OptionButton.1";
        default:
            return "";
    }
}

// Access's control types by type (a frame is an option group).
int accessTypeOf(long type) {
    switch (type) {
        case 1:
            return 106;
        case 2:
            return 104;
        case 3:
            return 111;
        case 4:
            return 110;
        case 5:
            return 107;
        case 6:
            return 103;
        case 7:
            return 100;
        case 8:
            return 123;
        case 10:
            return 109;
        case 11:
            return 105;
        default:
            return 0;
    }
}

template <class T>
std::shared_ptr<T> as(const std::shared_ptr<vb::Object>& object) {
    auto typed = std::dynamic_pointer_cast<T>(notNothing(object));
    if (!typed) throw vb::Error(438);
    return typed;
}

long wholeNumber(double value) {
    return vb::CLng(vb::Variant(value));
}

// The controls a container holds: a UserForm's designer (all of them), a
// page's or an Access form's.
template <class F>
void forEachControl(const std::shared_ptr<vb::Object>& container, F&& f) {
    if (auto designer = std::dynamic_pointer_cast<vbide::Designer>(container)) {
        for (const auto& c : *designer->Controls()) f(c->Left(), c->Top(), c->Width(), c->Height());
    } else if (auto page = std::dynamic_pointer_cast<vbide::Page>(container)) {
        for (const auto& c : *page->Controls()) f(c->Left(), c->Top(), c->Width(), c->Height());
    } else if (auto frame = std::dynamic_pointer_cast<vbide::Control>(container)) {
        for (const auto& c : *frame->Controls()) f(c->Left(), c->Top(), c->Width(), c->Height());
    } else if (auto form = std::dynamic_pointer_cast<office::AccessDocument>(container)) {
        for (const auto& c : *form->Controls())
            f(static_cast<double>(c->Left()), static_cast<double>(c->Top()), static_cast<double>(c->Width()),
              static_cast<double>(c->Height()));
    } else {
        throw vb::Error(container ? 438 : 91);
    }
}

vb::Variant propertyOf(const std::shared_ptr<vbide::VBComponent>& component, const std::string& name) {
    return component->Properties()->Item(name)->Value();
}

void propertySet(const std::shared_ptr<vbide::VBComponent>& component, const std::string& name,
                 const vb::Variant& value) {
    component->Properties()->Item(name)->Value(value);
}

}  // namespace

clsFormBuilderVBA::clsFormBuilderVBA() {
    vb::trapReport("clsFormBuilderVBA.Class_Initialize", basErrHandler::reporter(), [&] { GridSettingsRead(); });
}

bool clsFormBuilderVBA::accessMode() const {
    return basGlobal::globals().HostAccessApp != nullptr;
}

void clsFormBuilderVBA::GridSettingsRead() {
    if (basGlobal::globals().gHostName == "Access") {
        m_alignToGrid = true;
        m_gridWidth = 60;
        m_gridHeight = 60;
        return;
    }
    // The editor's own form-grid options, read, never written.
    auto read = [](const char* name) {
        return basRegistry::RegistryValueGet(win::HKEY_CURRENT_USER, basRegistry::kEditorOptionsKey, name);
    };
    const std::string align = read("AlignToGrid");
    m_alignToGrid = align.empty() || vb::Val(align) == 1;
    const std::string height = read("GridHeight");
    m_gridHeight = height.empty() ? 6 : wholeNumber(vb::Val(height));
    const std::string width = read("GridWidth");
    m_gridWidth = width.empty() ? 6 : wholeNumber(vb::Val(width));
}

long clsFormBuilderVBA::Width() const {
    return vb::CLng(propertyOf(as<vbide::VBComponent>(m_form), "Width"));
}
void clsFormBuilderVBA::Width(long value) {
    propertySet(as<vbide::VBComponent>(m_form), "Width", vb::Variant(value));
}
long clsFormBuilderVBA::Height() const {
    return vb::CLng(propertyOf(as<vbide::VBComponent>(m_form), "Height"));
}
void clsFormBuilderVBA::Height(long value) {
    propertySet(as<vbide::VBComponent>(m_form), "Height", vb::Variant(value));
}

// ---- the form ---------------------------------------------------------------------------

std::shared_ptr<vb::Object> clsFormBuilderVBA::Create(const std::string& formName, const std::string& caption,
                                                      long& status) {
    if (accessMode()) return CreateAccessForm(formName, caption, status);
    std::shared_ptr<vb::Object> result;
    vb::trapReport("clsFormBuilderVBA.Create", basErrHandler::reporter(), [&] {
        const auto& vbe = notNothing(basGlobal::globals().gVBE);
        auto components = notNothing(notNothing(vbe->ActiveVBProject())->VBComponents());
        vb::Ref<vbide::VBComponent> component;
        // A form name is found as VBA finds names: without regard to case.
        for (const auto& c : *components)
            if (vb::textEquals(c->Name(), formName) && c->Type() == vbide::vbext_ct_MSForm) {
                component = c;
                break;
            }
        if (!component) {
            component = components->Add(vbide::vbext_ct_MSForm);
            try {
                component->Name(formName);
            } catch (const vb::Error&) {
                // Not an identifier, or the name of another component.
                vb::MsgBox("Not a legal form name: '" + formName + "'.", vb::vbCritical);
                status = 1;
            }
            if (status == 1) {
                components->Remove(component);
                return;
            }
        }
        if (!caption.empty()) propertySet(component, "Caption", vb::Variant(caption));
        m_form = component;
        result = component;
    });
    return result;
}

std::shared_ptr<vb::Object> clsFormBuilderVBA::CreateAccessForm(const std::string& formName, const std::string& caption,
                                                                long& status) {
    std::shared_ptr<vb::Object> result;
    std::shared_ptr<office::Application> access;
    // Screen updating comes back on however this ends.
    platform::ScopeGuard echoOn([&] {
        if (access) vb::trapSilent([&] { access->Echo(true); });
    });
    vb::trapReport("clsFormBuilderVBA.CreateAccessForm", basErrHandler::reporter(), [&] {
        access = accessApp();
        bool found = false;
        for (const auto& entry : *access->CurrentProject()->AllForms())
            found = found || vb::textEquals(entry->Name(), formName);
        // From the renaming on a failing step only marks the status, and the
        // steps after it are still tried.
        auto step = [&](const std::function<void()>& statement) {
            try {
                statement();
            } catch (const vb::Error& e) {
                vb::Err().set(e);
                status = 1;
            }
        };
        if (!found) {
            access->Echo(false);
            std::string current = access->CreateForm()->Name();
            access->DoCmd()->Close(2, current, office::ac::acSaveYes);
            step([&] {
                access->DoCmd()->Rename(formName, 2, current);
                current = formName;
            });
            if (status == 1) {
                // Under the name it has now: a failed renaming left Access's.
                vb::trapSilent([&] { access->DoCmd()->DeleteObject(2, current); });
                return;
            }
            step([&] { access->DoCmd()->OpenForm(formName, office::ac::acDesign); });
        }
        std::shared_ptr<office::AccessDocument> form;
        step([&] { form = access->Forms(formName); });
        step([&] {
            if (!notNothing(form)->Visible()) form->Visible(true);
        });
        step([&] {
            if (!caption.empty()) notNothing(form)->Caption(caption);
        });
        if (!form) return;
        m_form = form;
        result = form;
    });
    return result;
}

vb::Variant clsFormBuilderVBA::ControlExist(const std::string& controlName,
                                            const std::shared_ptr<vb::Object>& formComponent,
                                            const std::string& tabName) {
    vb::Variant exists;
    vb::trapSilent([&] {
        // An Access form: its Controls hold every control of it, the pages
        // and what stands on them too, by name without regard to case.
        if (auto form = std::dynamic_pointer_cast<office::AccessDocument>(formComponent)) {
            if (!tabName.empty()) {
                const auto pages = form->Controls()->Item(tabName)->Pages();
                for (const auto& page : *pages)
                    if (page->Name() == controlName) exists = vb::Variant(true);
            } else if (form->Controls()->find(controlName)) {
                exists = vb::Variant(true);
            }
            return;
        }
        auto designer = notNothing(as<vbide::VBComponent>(formComponent)->Designer());
        if (!tabName.empty()) {
            auto pages = designer->Controls()->Item(tabName)->Pages();
            for (const auto& page : *pages)
                if (page->Name() == controlName) exists = vb::Variant(true);
        } else {
            designer->Controls()->Item(controlName)->Name();
            exists = vb::Variant(true);
        }
    });
    return exists;
}

long clsFormBuilderVBA::GetControlDefaultHeight(long ctrlType) const {
    if (ctrlType < 1 || ctrlType > 11) return 0;
    const auto& size = kDefaultSizes[static_cast<std::size_t>(ctrlType - 1)];
    return accessMode() ? size.accessHeight : size.formHeight;
}

long clsFormBuilderVBA::GetControlDefaultWidth(long ctrlType) const {
    if (ctrlType < 1 || ctrlType > 11) return 0;
    const auto& size = kDefaultSizes[static_cast<std::size_t>(ctrlType - 1)];
    return accessMode() ? size.accessWidth : size.formWidth;
}

long clsFormBuilderVBA::extent(const std::shared_ptr<vb::Object>& container, bool vertical) {
    long largest = 0;
    forEachControl(container, [&](double left, double top, double width, double height) {
        const double end = vertical ? top + height : left + width;
        if (end > static_cast<double>(largest)) largest = wholeNumber(end);
    });
    return largest + (vertical ? m_gridHeight : m_gridWidth);
}

long clsFormBuilderVBA::GetHeight(const std::shared_ptr<vb::Object>& container) {
    long result = 0;
    vb::trapReport("clsFormBuilderVBA.GetHeight", basErrHandler::reporter(), [&] { result = extent(container, true); });
    return result;
}

long clsFormBuilderVBA::GetWidth(const std::shared_ptr<vb::Object>& container) {
    long result = 0;
    vb::trapReport("clsFormBuilderVBA.GetWidth", basErrHandler::reporter(), [&] { result = extent(container, false); });
    return result;
}

void clsFormBuilderVBA::CorrectMSFormSize() {
    vb::trapReport("clsFormBuilderVBA.CorrectMSFormSize", basErrHandler::reporter(), [&] {
        auto component = as<vbide::VBComponent>(m_form);
        auto designer = notNothing(component->Designer());
        // Grown by exactly what brings the inside to the needed size.
        const long neededHeight = GetHeight(designer);
        if (static_cast<double>(neededHeight) > designer->InsideHeight())
            propertySet(component, "Height",
                        vb::Variant(static_cast<double>(neededHeight) +
                                    (vb::CDbl(propertyOf(component, "Height")) - designer->InsideHeight())));
        const long neededWidth = GetWidth(designer);
        if (static_cast<double>(neededWidth) > designer->InsideWidth())
            propertySet(component, "Width",
                        vb::Variant(static_cast<double>(neededWidth) +
                                    (vb::CDbl(propertyOf(component, "Width")) - designer->InsideWidth())));
    });
}

void clsFormBuilderVBA::CorrectMSFormControlSize(const std::shared_ptr<vb::Object>& container) {
    vb::trapReport("clsFormBuilderVBA.CorrectMSFormControlSize", basErrHandler::reporter(), [&] {
        auto page = as<vbide::Page>(container);
        auto multiPage = notNothing(page->Parent());
        const long neededHeight = GetHeight(page);
        if (static_cast<double>(neededHeight) > page->InsideHeight())
            multiPage->Height(static_cast<double>(neededHeight) + (multiPage->Height() - page->InsideHeight()));
        const long neededWidth = GetWidth(page);
        if (static_cast<double>(neededWidth) > page->InsideWidth())
            multiPage->Width(static_cast<double>(neededWidth) + (multiPage->Width() - page->InsideWidth()));
    });
}

// ---- a control ---------------------------------------------------------------------------

std::shared_ptr<vb::Object> clsFormBuilderVBA::CreateControl(const std::string& name, long ctrlType, long left,
                                                             long top, long width, long height,
                                                             const std::string& tabName, const std::string& pageCaption,
                                                             const std::string& caption, long labelPosition,
                                                             const std::string& prefix, long positionOption,
                                                             long& status) {
    if (accessMode())
        return CreateAccessControl(name, ctrlType, left, top, width, height, tabName, pageCaption, caption,
                                   labelPosition, prefix, positionOption, status);
    // Every step but the naming of the new control may fail without a word;
    // the next one then works on what there is.
    vb::ResumeNext skip;
    const std::string fullName = prefix + name;
    vb::Ref<vbide::Designer> designer;
    skip([&] { designer = notNothing(as<vbide::VBComponent>(m_form)->Designer()); });

    // 1. The MultiPage, made when it is missing, and the page on it.
    std::shared_ptr<vbide::Control> multiPage;
    std::shared_ptr<vbide::Page> page;
    if (!tabName.empty() && ctrlType != kMultiPage) {
        skip([&] { multiPage = notNothing(designer)->Controls()->Item(tabName); });
        if (!multiPage) {
            // Below the lowest control; a refused name is told, but it is
            // not the caller's control.
            long tabStatus = 0;
            const auto made =
                CreateControl(tabName, kMultiPage, m_gridWidth, GetHeight(designer), GetControlDefaultWidth(kMultiPage),
                              GetControlDefaultHeight(kMultiPage), "", "", "", 0, "", 0, tabStatus);
            multiPage = std::dynamic_pointer_cast<vbide::Control>(made);
            if (!multiPage) return nullptr;
        }
        std::string pageName = basGlobal::CharsRemove(pageCaption, kPageNameStrip);
        if (ctrlType != kPage && multiPage->TypeName() == "MultiPage") {
            skip([&] { pageFind(multiPage->Pages(), pageCaption, pageName, page); });
            if (!page && !fullName.empty()) {
                CreateControl(pageName, kPage, -1, -1, -1, -1, tabName, "", pageCaption, 0, "", 0, status);
                skip([&] { page = multiPage->Pages()->Item(pageName); });
            }
        }
    }

    // 2. and 3. The control on its container.
    std::shared_ptr<vbide::Controls> controls;
    std::shared_ptr<vbide::Pages> pages;
    if (page) {
        skip([&] { controls = page->Controls(); });
    } else if (ctrlType == kPage && multiPage) {
        skip([&] { pages = multiPage->Pages(); });
    } else if (designer) {
        controls = designer->Controls();
    }
    std::shared_ptr<vbide::Control> control;
    std::shared_ptr<vbide::Page> newPage;
    if (ctrlType != kPage) {
        try {
            control = notNothing(controls)->Add(classIdOf(ctrlType), fullName, true);
        } catch (const vb::Error& e) {
            if (e.Number() == vbide::errDesignerControlName) {
                vb::MsgBox("Not a legal control name: '" + fullName + "'", vb::vbCritical);
                status = 1;
                return nullptr;
            }
            vb::Err().set(e);
        }
        // A new MultiPage's two pages go; the first page comes with the
        // first control put on it.
        if (ctrlType == kMultiPage) {
            skip([&] { notNothing(control)->Pages()->Remove(0); });
            skip([&] { notNothing(control)->Pages()->Remove(0); });
        }
        skip([&] { notNothing(control)->Visible(true); });
    } else {
        if (!pages) return nullptr;
        bool taken = false;
        skip([&] {
            for (const auto& p : *pages) taken = taken || p->Name() == fullName;
        });
        if (!taken) skip([&] { newPage = pages->Add(fullName, caption); });
    }

    if (control) {
        // 4. Position and size: what was given, else the last control's.
        skip([&] {
            if (left != -1)
                control->Left(left);
            else if (m_lastLeft != 0)
                control->Left(m_lastLeft);
        });
        skip([&] {
            if (top != -1)
                control->Top(top);
            else if (m_lastTop != 0)
                control->Top(m_lastTop + m_lastHeight + m_labelRoom);
        });
        skip([&] {
            if (width != -1)
                control->Width(width);
            else if (m_lastWidth != 0)
                control->Width(m_lastWidth);
        });
        skip([&] {
            if (height != -1)
                control->Height(height);
            else if (m_lastHeight != 0)
                control->Height(m_lastHeight);
        });
        skip([&] {
            if (control->Left() < 0) control->Left(0);
        });
        skip([&] {
            if (control->Top() < 0) control->Top(0);
        });

        // 5. The caption: the control's own, or an attached label's.
        if (!caption.empty()) {
            switch (ctrlType) {
                case 1:
                case 2:
                case 5:
                case 7:
                case 11:
                    skip([&] { control->Caption(caption); });
                    break;
                case 3:
                case 4:
                case 6:
                case 10: {
                    std::shared_ptr<vbide::Control> label;
                    skip([&] { label = notNothing(controls)->Add("Forms.Label.1", "lbl" + name, true); });
                    skip([&] {
                        notNothing(label)->Visible(true);
                        label->Height(GetControlDefaultHeight(kLabel));
                        label->Width(GetControlDefaultWidth(kLabel));
                    });
                    skip([&] {
                        const auto& c = *control;
                        auto& l = *notNothing(label);
                        switch (labelPosition == 0 ? 1 : labelPosition) {
                            case 1:
                                l.Left(c.Left() - l.Width() - m_gridWidth);
                                l.Top(c.Top());
                                break;
                            case 2:
                                l.Left(c.Left() + c.Width() + m_gridWidth);
                                l.Top(c.Top());
                                break;
                            case 3:
                                l.Top(c.Top() + c.Height() + m_gridHeight);
                                l.Left(c.Left());
                                m_labelRoom += wholeNumber(l.Height());
                                break;
                            case 4:
                                l.Top(c.Top() - l.Height() - m_gridHeight);
                                l.Left(c.Left());
                                m_labelRoom = m_gridHeight + wholeNumber(l.Height());
                                break;
                            default:
                                break;
                        }
                    });
                    // A label the designer refused (its name taken) is
                    // Nothing: each step on it fails as in VB and is skipped.
                    skip([&] { notNothing(label)->Caption(caption); });
                    if (m_alignToGrid) {
                        skip([&] { notNothing(label)->Left(snapped(label->Left(), m_gridWidth)); });
                        skip([&] { notNothing(label)->Top(snapped(label->Top(), m_gridHeight)); });
                    }
                    skip([&] {
                        if (notNothing(label)->Left() < 0) label->Left(m_gridWidth);
                    });
                    skip([&] {
                        if (notNothing(label)->Top() < 0) label->Top(m_gridHeight);
                    });
                    skip([&] { notNothing(label)->Visible(true); });
                    break;
                }
                default:  // MultiPage, Page: nothing
                    break;
            }
        }

        // 6. Kept for the next control given without a place.
        skip([&] {
            m_lastLeft = wholeNumber(control->Left());
            m_lastTop = wholeNumber(control->Top());
            m_lastWidth = wholeNumber(control->Width());
            m_lastHeight = wholeNumber(control->Height());
        });
    }

    // 7. and 8. The MultiPage around the page, then the form.
    if (!tabName.empty() && ctrlType != kPage && page && page->Parent() && page->Parent()->TypeName() == "MultiPage")
        CorrectMSFormControlSize(page);
    CorrectMSFormSize();
    if (ctrlType == kPage) return newPage;
    return control;
}

std::shared_ptr<vb::Object> clsFormBuilderVBA::CreateAccessControl(
    const std::string& name, long ctrlType, long left, long top, long width, long height, const std::string& tabName,
    const std::string& pageCaption, const std::string& caption, long labelPosition, const std::string& prefix,
    long positionOption, long& status) {
    vb::ResumeNext skip;
    const std::string fullName = prefix + name;
    std::shared_ptr<office::Application> access;
    std::shared_ptr<office::AccessDocument> form;
    skip([&] {
        access = accessApp();
        form = as<office::AccessDocument>(m_form);
    });
    if (!access || !form) return nullptr;
    const std::string formName = form->Name();

    // 1. The tab control, made when it is missing, and the page on it.
    std::shared_ptr<office::AccessControl> tab;
    std::shared_ptr<office::AccessControl> page;
    if (!tabName.empty() && ctrlType != kMultiPage) {
        std::string pageName = basGlobal::CharsRemove(pageCaption, kPageNameStrip);
        skip([&] { tab = form->Controls()->Item(tabName); });
        if (!tab) {
            long tabStatus = 0;
            const auto made = CreateAccessControl(tabName, kMultiPage, m_gridWidth, GetHeight(form),
                                                  GetControlDefaultWidth(kMultiPage),
                                                  GetControlDefaultHeight(kMultiPage), "", "", "", 0, "", 0, tabStatus);
            tab = std::dynamic_pointer_cast<office::AccessControl>(made);
            if (!tab) return nullptr;
            // The page a new tab control keeps is the one asked for.
            skip([&] { tab->Pages()->Item(0L)->Name(pageName); });
            skip([&] { tab->Pages()->Item(0L)->Caption(pageCaption); });
        }
        if (ctrlType != kPage && tab->TypeName() == "TabControl") {
            skip([&] { pageFind(tab->Pages(), pageCaption, pageName, page); });
            if (!page && !fullName.empty()) {
                CreateAccessControl(pageName, kPage, -1, -1, -1, -1, tabName, "", pageCaption, 0, "", 0, status);
                skip([&] {
                    for (const auto& p : *tab->Pages())
                        if (!page && vb::textEquals(p->Name(), pageName)) page = p;
                });
            }
        }
    }

    // 2. The parent: the page, or the form.
    std::string parentName;
    long offsetLeft = 0, offsetTop = 0;
    if (page && ctrlType != kPage) {
        skip([&] {
            parentName = page->Name();
            if (positionOption == 4) {
                offsetLeft = page->Left();
                offsetTop = page->Top();
            }
        });
    }

    std::shared_ptr<office::AccessControl> control;
    if (ctrlType != kPage) {
        // 3. Position and size: given (on the page's place), else the last
        // control's, else 0; the place snapped to the grid.
        long l = left != -1 ? left + offsetLeft : m_lastLeft;
        long t = top != -1 ? top + offsetTop : (m_lastTop != 0 ? m_lastTop + m_lastHeight + m_labelRoom : 0);
        const long w = width != -1 ? width : m_lastWidth;
        const long h = height != -1 ? height : m_lastHeight;
        if (m_alignToGrid) {
            skip([&] { l = wholeNumber(snapped(static_cast<double>(l), m_gridWidth)); });
            skip([&] { t = wholeNumber(snapped(static_cast<double>(t), m_gridHeight)); });
        }
        l = std::max(l, 0L);
        t = std::max(t, 0L);

        // 4. The control.
        skip([&] { control = access->CreateControl(formName, accessTypeOf(ctrlType), 0, parentName, "", l, t, w, h); });
        // A control Access refused to make is Nothing: the steps on it fail
        // and are skipped.
        if (ctrlType == 1 || ctrlType == 11) skip([&] { notNothing(control)->Width(control->Height()); });
        if (ctrlType == kMultiPage) skip([&] { notNothing(control)->Pages()->Remove(1); });

        // 5. Its name: a refused one takes the new control away again.
        if (control) {
            try {
                control->Name(fullName);
            } catch (const vb::Error& e) {
                if (e.Number() == kAccessIllegalName || e.Number() == kAccessNameTaken) {
                    status = 1;
                    const std::string made = control->Name();
                    vb::trapSilent([&] { access->DeleteControl(formName, made); });
                    return nullptr;
                }
                vb::Err().set(e);
            }
            skip([&] { control->Visible(true); });
        }
    } else {
        if (!tab) return nullptr;
        bool taken = false;
        skip([&] {
            for (const auto& p : *tab->Pages()) taken = taken || p->Name() == fullName;
        });
        if (taken) return nullptr;
        std::shared_ptr<office::AccessControl> newPage;
        skip([&] { newPage = tab->Pages()->Add(); });
        skip([&] { notNothing(newPage)->Name(fullName); });
        skip([&] { notNothing(newPage)->Caption(caption); });
        return newPage;
    }
    if (!control) return nullptr;

    // 6. The caption: a command button's and a label's own; the others get
    // an attached label.
    if (!caption.empty()) {
        switch (ctrlType) {
            case 2:
            case 7:
                skip([&] { control->Caption(caption); });
                break;
            case kMultiPage:
                break;
            default: {
                std::shared_ptr<office::AccessControl> label;
                skip([&] {
                    label = access->CreateControl(formName, 100, 0, control->Name(), caption, control->Left(),
                                                  control->Top(), GetControlDefaultWidth(kLabel),
                                                  GetControlDefaultHeight(kLabel));
                });
                if (!label) break;
                skip([&] { label->Name("lbl" + name); });
                const bool checkLike = ctrlType == 1 || ctrlType == 11;
                skip([&] {
                    const auto& c = *control;
                    auto& lbl = *label;
                    if (ctrlType == 5) {
                        // An option group's label sits on its border.
                        lbl.Top(c.Top() - 120);
                        lbl.Left(c.Left() + 120);
                        lbl.BackStyle(1);
                        lbl.BackColor(kButtonFace);
                        return;
                    }
                    switch (labelPosition == 0 ? (checkLike ? 2 : 1) : labelPosition) {
                        case 1:
                            lbl.Left(c.Left() - 1701);
                            lbl.Top(c.Top());
                            break;
                        case 2:
                            if (checkLike) {
                                lbl.Left(c.Left() + c.Width() - 30);
                                lbl.Top(c.Top() - 30);
                            } else {
                                lbl.Left(c.Left() + c.Width() + m_gridWidth);
                                lbl.Top(c.Top());
                            }
                            break;
                        case 3:
                            lbl.Top(c.Top() + c.Height() + m_gridHeight);
                            lbl.Left(c.Left());
                            m_labelRoom += lbl.Height();
                            break;
                        case 4:
                            lbl.Top(c.Top() - lbl.Height() - m_gridHeight);
                            lbl.Left(c.Left());
                            m_labelRoom = m_gridHeight + lbl.Height();
                            break;
                        default:
                            break;
                    }
                });
                skip([&] {
                    if (label->Left() < 0) label->Left(m_gridWidth);
                });
                skip([&] {
                    if (label->Top() < 0) label->Top(m_gridHeight);
                });
                skip([&] { label->Visible(true); });
                break;
            }
        }
    }

    // 7. Kept for the next control; the form keeps its size.
    skip([&] {
        m_lastLeft = control->Left();
        m_lastTop = control->Top();
        m_lastWidth = control->Width();
        m_lastHeight = control->Height();
    });
    return control;
}

}  // namespace quorvix
