// frmObjectName's Access fillers: the controls of a form or report. An object
// the user has open is read where it is and left alone; one that is not open
// is opened hidden in design view for the listing and closed without saving.

#include <memory>
#include <string>

#include "platform/office/AccessApplication.h"
#include "platform/office/Application.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "src/base/basGlobal.h"
#include "src/picker/frmObjectName.h"

namespace quorvix {

namespace {

constexpr int acSubform = 112;

std::shared_ptr<office::Application> accessApp() {
    auto app = std::dynamic_pointer_cast<office::Application>(basGlobal::globals().HostAccessApp);
    if (!app) throw vb::Error(438);
    return app;
}

std::shared_ptr<office::AccessObjects> objectsOf(bool report) {
    auto project = accessApp()->CurrentProject();
    return report ? project->AllReports() : project->AllForms();
}

}  // namespace

void frmObjectName::addOpenSubdocuments(const vb::ObjectPtr& document, bool report,
                                        vb::Collection<vb::ObjectPtr>& open) {
    auto doc = std::dynamic_pointer_cast<office::AccessDocument>(document);
    if (!doc) return;
    const auto& controls = doc->Controls();
    for (long i = 0; i < controls->Count(); ++i) {
        // One control at a time: a subform control that shows nothing (or
        // cannot be read) is passed over, so the forms after it are still
        // found. A form missing from this list would be opened in design
        // view and closed under the user's hands.
        vb::trapSilent([&] {
            const auto control = controls->Item(i);
            if (control->ControlType() != acSubform) return;
            const auto sub = report ? control->Report() : control->Form();
            if (!sub) throw vb::Error(2455);
            // The first one of a name wins; the walk ends below a name seen.
            if (open.contains(sub->Name())) return;
            open.Add(sub, sub->Name());
            addOpenSubdocuments(sub, report, open);
        });
    }
}

vb::Collection<vb::ObjectPtr> frmObjectName::GetOpenForms() {
    vb::Collection<vb::ObjectPtr> open;
    vb::trapSilent([&] {
        for (const auto& doc : objectsOf(false)->openDocuments()) {
            if (open.contains(doc->Name())) continue;
            open.Add(doc, doc->Name());
            addOpenSubdocuments(doc, false, open);
        }
    });
    return open;
}

vb::Collection<vb::ObjectPtr> frmObjectName::GetOpenReports() {
    vb::Collection<vb::ObjectPtr> open;
    vb::trapSilent([&] {
        for (const auto& doc : objectsOf(true)->openDocuments()) {
            if (open.contains(doc->Name())) continue;
            open.Add(doc, doc->Name());
            addOpenSubdocuments(doc, true, open);
        }
    });
    return open;
}

void frmObjectName::listAccessControls(const std::string& name, bool report) {
    if (name.empty()) return;
    const auto open = report ? GetOpenReports() : GetOpenForms();
    std::shared_ptr<office::AccessDocument> doc;
    bool loadedBefore = open.contains(name);
    vb::ResumeNext step;
    if (loadedBefore) {
        doc = std::dynamic_pointer_cast<office::AccessDocument>(open.Item(name));
    } else {
        // The host's own flag as well: an object it holds open is never
        // opened in design view nor closed here.
        step([&] { loadedBefore = objectsOf(report)->Item(name)->IsLoaded(); });
    }
    bool openedHere = false;
    if (!doc && !loadedBefore) {
        step([&] {
            auto app = accessApp();
            if (report) {
                if (vb::CDbl(app->SysCmd(office::ac::acSysCmdAccessVer)) > 9)
                    app->DoCmd()->OpenReport(name, office::ac::acDesign, office::ac::acHidden);
                else
                    app->DoCmd()->OpenReport(name, office::ac::acDesign);
            } else {
                app->DoCmd()->OpenForm(name, office::ac::acDesign, office::ac::acHidden);
            }
            openedHere = true;
        });
    }
    if (!doc) step([&] { doc = objectsOf(report)->open(name); });
    if (doc) {
        const auto& controls = doc->Controls();
        for (long i = 0; i < controls->Count(); ++i) {
            step([&] {
                const std::string controlName = controls->Item(i)->Name();
                if (!controlName.empty()) lvNames.ListItems().Add({}, "key:" + controlName, controlName);
            });
        }
    }
    if (!report) vb::DoEvents();
    if (openedHere) step([&] { accessApp()->DoCmd()->Close(report ? 3 : 2, name, office::ac::acSaveNo); });
    if (report) vb::DoEvents();
}

void frmObjectName::GetFormControls(const std::string& formName) {
    listAccessControls(formName, false);
}

void frmObjectName::GetReportControls(const std::string& reportName) {
    listAccessControls(reportName, true);
}

}  // namespace quorvix
