#pragma once
// The editor for the fuzz programs that need one: started once on the run's
// Machine with a user who backs out of whatever comes up; each input gets a
// fresh project "FuzzProject" (the one before is removed), so no component
// of an earlier input is left.

#include <memory>
#include <optional>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/core/User.h"
#include "platform/ui/Form.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"

namespace qvfuzz {

// Nobody is at the keyboard: a message box gets the answer that backs out
// (Cancel, No, or OK when it has only OK), an input box or a dialog Cancel,
// a modal form is closed.
class BackingOutUser : public platform::User {
public:
    int msgBox(const platform::MsgBoxRequest& r) override {
        switch (r.buttons & 7) {
            case 0:
                return 1;  // vbOK
            case 2:
                return 3;  // vbAbort
            case 4:
                return 7;  // vbNo
            default:
                return 2;  // vbCancel
        }
    }
    std::optional<std::string> inputBox(const platform::InputBoxRequest&) override { return std::nullopt; }
    void modalForm(ui::Form& form) override {
        if (form.isShown()) form.Hide();
    }
    void modelessForm(ui::Form&) override {}
    std::optional<platform::FileDialogResult> fileDialog(const platform::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> folderDialog(const platform::FolderDialogRequest&) override { return std::nullopt; }
};

inline const std::shared_ptr<vbide::VBE>& vbe() {
    static BackingOutUser user;
    static const std::shared_ptr<vbide::VBE> editor = (machine(), platform::setCurrentUser(&user), vbide::startVBE());
    return editor;
}

// host: "" for a stand-alone project, else "Access", "Excel", "Word".
inline std::shared_ptr<vbide::VBProject> freshProject(const std::string& host = "") {
    auto projects = vbe()->VBProjects();
    while (projects->Count() > 0) projects->Remove(projects->Item(1));
    return projects->addProject("FuzzProject", host);
}

// A module of the fresh project holding `code`, shown in the active code pane
// with the caret on (line, column) when line > 0 (clipped to the code).
inline std::shared_ptr<vbide::VBComponent> moduleWithCaret(const std::shared_ptr<vbide::VBProject>& project,
                                                           vbide::vbext_ComponentType type, const std::string& name,
                                                           const std::string& code, long line, long column) {
    auto c = project->components()->addComponent(type, name, code);
    auto pane = c->codePane(true);
    pane->Show();
    const long lines = c->codeModule()->CountOfLines();
    if (line > 0 && lines > 0) {
        if (line > lines) line = lines;
        if (column < 1) column = 1;
        pane->SetSelection(line, column, line, column);
    }
    return c;
}

}  // namespace qvfuzz
