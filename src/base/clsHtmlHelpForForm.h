#pragma once
// clsHtmlHelpForForm: a dialog's context help. The dialog makes one in its
// load handler and calls init with itself, its Help button and an empty file
// (the add-in's help file). From then on F1 anywhere in the dialog (the form
// sees keys first: KeyPreview) and the Help button show the topic of the
// dialog's HelpContextID (0: the contents), after CustomOpenHelp has let the
// dialog change the context number or cancel. Closing the dialog closes the
// help windows opened from it, and only those.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vb/Event.h"

namespace quorvix {

class clsHtmlHelpForForm {
public:
    clsHtmlHelpForForm() = default;
    ~clsHtmlHelpForForm();
    clsHtmlHelpForForm(const clsHtmlHelpForForm&) = delete;
    clsHtmlHelpForForm& operator=(const clsHtmlHelpForForm&) = delete;

    // helpButton may be null for a dialog whose only way to help is F1.
    void init(ui::Form& form, ui::CommandButton* helpButton, const std::string& file);
    // Closes the dialog's help windows and lets go of the dialog and the
    // button; once only (QueryUnload calls it when the dialog closes).
    void Terminate();
    // The help of context (-1: the dialog's own HelpContextID), without
    // CustomOpenHelp.
    void OpenHelpEx(long context);

    // Raised before a Help-button press or F1 shows help: (owner window, help
    // file, context number, cancel). A handler may change the context or set
    // cancel to show nothing.
    vb::Event<long /*owner*/, const std::string& /*file*/, long& /*context*/, bool& /*cancel*/> CustomOpenHelp;

    const std::string& helpFile() const { return m_file; }
    win::HWND ownerWindow() const { return m_owner; }

private:
    void mcmdHelp_Click();
    void mfrm_KeyDown(int& keyCode, int shift);
    void mfrm_QueryUnload(int& cancel, int unloadMode);
    void ShowHelp();
    void unhook();
    // Connects handler to the object's event until unhook (or the object's end).
    template <class T, class C, class... A, class F>
    void hook(const std::shared_ptr<T>& object, vb::Event<A...> C::*event, F handler) {
        const int id = ((*object).*event).connect(std::move(handler));
        std::weak_ptr<T> weak = object;
        m_unhook.push_back([weak, event, id] {
            if (auto o = weak.lock()) ((*o).*event).disconnect(id);
        });
    }

    std::weak_ptr<ui::Form> mfrm;
    std::weak_ptr<ui::CommandButton> mcmdHelp;
    std::vector<std::function<void()>> m_unhook;
    std::string m_file;
    win::HWND m_owner = 0;
    bool m_ended = true;
};

}  // namespace quorvix
