#include "platform/vbide/DocumentModules.h"

#include "platform/vb/Error.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBProject.h"

namespace vbide {

bool keptInDocument(const VBProject& project, const VBComponent& component) {
    const auto& home = project.documentModuleHome();
    return component.Type() == vbext_ct_Document && home && component.places().empty() && home->keeps(component.name());
}

void saveDocumentModules(VBProject& project, const std::function<void(const vb::Error&)>& failed) {
    const auto home = project.documentModuleHome();
    if (!home) return;
    for (const auto& c : *project.components()) {
        if (c->Saved() || !keptInDocument(project, *c)) continue;
        const auto& code = c->codeModule();
        const long count = code->CountOfLines();
        try {
            home->save(c->name(), count > 0 ? code->Lines(1, count) : std::string());
            c->markCodeSaved();
        } catch (const vb::Error& e) {
            const auto document = home->documentOf(c->name());
            failed(vb::Error(e.Number(), e.Description() + ": " + c->name() + " is not saved" +
                                             (document.empty() ? "" : " into '" + document + "'")));
        }
    }
}

}  // namespace vbide
